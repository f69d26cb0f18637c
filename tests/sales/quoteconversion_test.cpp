// A quote's life: the "Convert Quote" dialog typed as a user (its three
// refusals, which keep it open, and its answers), the change log that
// LOG_QUOTECHANGES writes on a small fixture worked out by hand, the
// "Quote Options" screen (binding, save and cancel, printing, closing) and
// the sales order screen's quote commands (to an order, lost and back, the
// change log offered, "Set Current").
#include "salestest.h"

#include "common/commontext.h"
#include "common/reportprocessing.h"
#include "core/standins.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "documents/quoteconversion.h"
#include "documents/deliveryops.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using documents::TfrmConvertQuote;
using documents::TfrmQuoteOptions;
using sales::TfrmSalesOrders;

const QString kNoReason = QStringLiteral("Please select a Reason for the Lost Quote");
const QString kNoPO = QStringLiteral("Please enter a Customer Purchase Order Number");
const QString kPOUsed = QStringLiteral("Sorry this Purchase Order exists");
const QString kBackToQuote = QStringLiteral("Are you sure you wish to convert this lost quote back to an active quote?");

class QuotesTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        sales::RegisterSalesScreens();
        sales::salesOrderState() = {};
        rows({QStringLiteral("insert into QUOTELOSTREASONS (REASONCODE, REASONDESCRIPTION) values ('PRICE', 'Too dear')"),
              QStringLiteral("update CUSTOMERMASTER set CUSTOMERTYPE='Trade', CUSTOMEREMAIL='accounts@acme.test' "
                             "where CUSTOMER='ACME'"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, PURCHASEORDERMANDATORY) "
                             "values ('POCO', 'POCO', 1)"),
              // A purchase order POCO has given before.
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, PURCHASEREFERENCE) "
                             "values ('SO-OLD', 'POCO', 'Closed', 'PO-77')"),
              QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE) "
                             "values ('DELIVERY', 'Manual', 'Open', 'Delivery')"),
              QStringLiteral("delete from SALESRULES where SYSUNIQUEID > (select min(SYSUNIQUEID) from SALESRULES)")});
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { outputs << a; };
    }

    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        sales::salesOrderState() = {};
        SalesTest::TearDown();
    }

    void quote(const char *number, const char *customer, const char *status, const char *reference = "")
    {
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER, ORDERSTYLE, ORDERSTATUS, "
                            "PURCHASEREFERENCE, ORDEREMAIL) values (:N, 'DELIVERY', :C, 'Delivery', :S, :P, '')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("C"), QLatin1String(customer)},
              {QStringLiteral("S"), QLatin1String(status)}, {QStringLiteral("P"), QLatin1String(reference)}});
        refreshReads();
    }

    // An item line as the line screens leave it: its base price and unit
    // cost kept, the extended values worked out by the database.
    void itemLine(const char *order, int lineNo, const char *code, const char *unit, double price, double cost,
                  const char *codeType = "Item Code")
    {
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                            "STANDARDUNITPRICE, ORDERUNITPRICE, ORDERUNITCOST) values (:N, :L, :T, :C, :U, 1, :P, :P, :K)"),
             {{QStringLiteral("N"), QLatin1String(order)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("T"), QLatin1String(codeType)}, {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("U"), QLatin1String(unit)}, {QStringLiteral("P"), price}, {QStringLiteral("K"), cost}});
        refreshReads();
    }

    void item(const char *code, double sell, double averageCost, const char *status = "Active")
    {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, AVERAGECOST, "
                            "ITEMSTATUS) values (:C, :C, 'EA', :S, :A, :T)"),
             {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("S"), sell},
              {QStringLiteral("A"), averageCost}, {QStringLiteral("T"), QLatin1String(status)}});
        refreshReads();
    }

    // The log rows of the order and log type, one "line|code|change|old|new"
    // each, in line order.
    QStringList logged(const char *orderClass, const char *order, const char *logType = "Convert") const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select LINENUMBER, LINECODE, CHANGETYPE, OLDVALUE, NEWVALUE, LOGDATE from "
                                   "QUOTECHANGELOG where ORDERCLASS=:K and ORDERNUMBER=:N and LOGTYPE=:T "
                                   "order by LINENUMBER, CHANGETYPE"),
                    &read);
        q.setParam(QStringLiteral("K"), QLatin1String(orderClass));
        q.setParam(QStringLiteral("N"), QLatin1String(order));
        q.setParam(QStringLiteral("T"), QLatin1String(logType));
        q.execute();
        QStringList out;
        while (q.next()) {
            EXPECT_FALSE(db::isNullValue(q.value(5))) << "a log row without its time";
            out << QStringList{db::variantText(q.value(0)), db::variantText(q.value(1)), db::variantText(q.value(2)),
                               db::variantText(q.value(3)), db::variantText(q.value(4))}
                       .join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return out;
    }

    static void settle()
    {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // A click on the radio button's mark.
    static void choose(QRadioButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QCoreApplication::processEvents();
    }

    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    static bool shown(const QString &text)
    {
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.text == text)
                return true;
        return false;
    }

    TfrmSalesOrders *openOrders(const QString &order)
    {
        sales::ShowSalesOrder(order);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSalesOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    static TfrmQuoteOptions *optionsScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmQuoteOptions *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    TfrmQuoteOptions *openOptions(bool job, const QString &order)
    {
        documents::ShowQuoteOptions(job, order);
        TfrmQuoteOptions *f = optionsScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // What the dialog answered.
    struct Answer {
        bool ok = false, toOrder = false;
        QString reason, po;
    };
    Answer ask(const QString &customer, bool askPO, std::function<void(TfrmConvertQuote *)> fill)
    {
        whenModal([fill](QWidget *modal) {
            auto *d = qobject_cast<TfrmConvertQuote *>(modal);
            ASSERT_TRUE(d) << "no Convert Quote dialog";
            fill(d);
            if (d->isVisible())
                d->reject();
        });
        Answer a;
        a.ok = documents::AskConvertQuote(customer, a.toOrder, a.reason, a.po, askPO);
        return a;
    }

    QList<core::OutputRunArgs> outputs;
};

// ------------------------------------------------------------ the dialog

TEST_F(QuotesTest, WithoutAMandatoryPurchaseOrderOKConvertsAtOnce)
{
    const Answer a = ask(QStringLiteral("ACME"), false, [](TfrmConvertQuote *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Convert Quote"));
        EXPECT_TRUE(d->rbOrder->isChecked());
        EXPECT_EQ(d->rbOrder->text(), QStringLiteral("Converting to Order"));
        EXPECT_EQ(d->rbLost->text(), QStringLiteral("Quotation is Lost"));
        EXPECT_FALSE(d->edtPO->isVisible());
        EXPECT_FALSE(d->lblPO->isVisible());
        EXPECT_FALSE(d->edtQLR->isEnabled());
        EXPECT_EQ(d->edtQLR->tag(), 1113);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.toOrder);
    EXPECT_EQ(a.po, QString());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(QuotesTest, AMandatoryPurchaseOrderIsAskedForAndMustBeNew)
{
    const Answer a = ask(QStringLiteral("POCO"), true, [](TfrmConvertQuote *d) {
        EXPECT_TRUE(d->edtPO->isVisible());
        EXPECT_EQ(d->lblPO->text(), QStringLiteral("Customer PO Number"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), kNoPO);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->edtPO->hasFocus());
        // Blanks are no number; one given before, in any letter case, is refused.
        type(d->edtPO, QStringLiteral("   "));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), kNoPO);
        type(d->edtPO, QStringLiteral("po-77"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), kPOUsed);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->edtPO->selectedText(), QStringLiteral("po-77"));
        type(d->edtPO, QStringLiteral("PO-78"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.toOrder);
    EXPECT_EQ(a.po, QStringLiteral("PO-78"));
    EXPECT_EQ(ui::shownMessages().size(), 3);
}

TEST_F(QuotesTest, ALostQuoteNeedsAReasonButNoPurchaseOrder)
{
    const Answer a = ask(QStringLiteral("POCO"), true, [](TfrmConvertQuote *d) {
        choose(d->rbLost);
        EXPECT_TRUE(d->edtQLR->isEnabled());
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), kNoReason);
        EXPECT_TRUE(d->isVisible());
        type(d->edtQLR, QStringLiteral("PRICE"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.ok);
    EXPECT_FALSE(a.toOrder);
    EXPECT_EQ(a.reason, QStringLiteral("PRICE"));
    EXPECT_EQ(ui::shownMessages().size(), 1);
    // Back to the order: the reason field is disabled again; Cancel answers false.
    const Answer cancelled = ask(QStringLiteral("ACME"), false, [](TfrmConvertQuote *d) {
        choose(d->rbLost);
        choose(d->rbOrder);
        EXPECT_FALSE(d->edtQLR->isEnabled());
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(cancelled.ok);
}

// ------------------------------------------------------------ the change log

// Rules: sell price beyond 5 %, cost beyond 8 %, any status but "Active";
// the company's costs are average costs. Worked by hand:
//   line 10, A: 10.00 quoted, 10.40 now: 4 % -> nothing; cost 6.00 = 6.00
//   line 20, B: 20.00 quoted, 22.00 now: 10 % -> "Sell Price"; cost 7.50
//               against 7.00: 6.7 % -> nothing
//   line 30, C by the BOX of 12: 120.00 = 12 x 10.00 -> nothing; cost 60.00
//               against 12 x 5.50 = 66.00: 10 % -> "Cost"
//   line 40, D "Obsolete" -> "Status"
//   line 50, a descriptor line of code B -> not an item line, nothing
TEST_F(QuotesTest, TheChangeLogHoldsTheChangesBeyondTheirTolerance)
{
    setOption(QStringLiteral("INVENTORYCOSTMETHOD"), QStringLiteral("Average"));
    item("A", 10.40, 6.00);
    item("B", 22.00, 7.00);
    item("C", 10.00, 5.50);
    item("D", 5.00, 0);
    exec(QStringLiteral("update ITEMMASTER set ITEMSTATUS='Obsolete' where ITEMCODE='D'"));
    rows({QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('C', 'BOX', 12)"),
          QStringLiteral("update SALESQUOTECHANGERULES set LOGSELLPRICECHANGES=1, SELLPRICETOLERANCE=5, "
                         "LOGCOSTCHANGES=1, COSTTOLERANCE=8, LOGSTATUSCHANGES=1, LOGBUYPRICECHANGES=1, "
                         "BUYPRICETOLERANCE=0, LOGREVISIONCHANGES=1, LOGSUPPLIERCHANGES=1")});
    quote("Q1", "ACME", "Quote");
    itemLine("Q1", 10, "A", "EA", 10.00, 6.00);
    itemLine("Q1", 20, "B", "EA", 20.00, 7.50);
    itemLine("Q1", 30, "C", "BOX", 120.00, 60.00);
    itemLine("Q1", 40, "D", "EA", 5.00, 0);
    itemLine("Q1", 50, "B", "EA", 1.00, 0, "Descriptor Code");
    // An earlier run of this log type goes; other log types and classes stay.
    rows({QStringLiteral("insert into QUOTECHANGELOG (ORDERCLASS, ORDERNUMBER, LINENUMBER, LINECODE, CHANGETYPE, "
                         "LOGTYPE, LOGDATE) values ('Sales', 'Q1', 10, 'A', 'Sell Price', 'Convert', '2026-01-01')"),
          QStringLiteral("insert into QUOTECHANGELOG (ORDERCLASS, ORDERNUMBER, LINENUMBER, LOGTYPE, LOGDATE) "
                         "values ('Sales', 'Q1', 10, 'Copy', '2026-01-01')"),
          QStringLiteral("insert into QUOTECHANGELOG (ORDERCLASS, ORDERNUMBER, LINENUMBER, LOGTYPE, LOGDATE) "
                         "values ('Job', 'Q1', 10, 'Convert', '2026-01-01')")});
    const QStringList expected{QStringLiteral("20|B|Sell Price|20.0000|22.0000"),
                               QStringLiteral("30|C|Cost|60.0000|66.0000"), QStringLiteral("40|D|Status||Obsolete")};
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(documents::LogQuoteChanges(QStringLiteral("Sales"), QStringLiteral("Q1"), QStringLiteral("Convert")), 3);
        EXPECT_EQ(logged("Sales", "Q1"), expected) << "run " << run;
    }
    EXPECT_EQ(logged("Sales", "Q1", "Copy").size(), 1);
    EXPECT_EQ(logged("Job", "Q1").size(), 1);
    // No rule on: nothing logged, and the earlier rows are gone all the same.
    exec(QStringLiteral("update SALESQUOTECHANGERULES set LOGSELLPRICECHANGES=0, LOGCOSTCHANGES=0, LOGSTATUSCHANGES=0"));
    EXPECT_EQ(documents::LogQuoteChanges(QStringLiteral("Sales"), QStringLiteral("Q1"), QStringLiteral("Convert")), 0);
    EXPECT_TRUE(logged("Sales", "Q1").isEmpty());
    EXPECT_EQ(documents::LogQuoteChanges(QStringLiteral("Purchase"), QStringLiteral("Q1"), QStringLiteral("Convert")), 0);
}

// A job quote in a foreign currency at 0.5: the item's 22.00 is 11.00 in
// it, as quoted; A's 10.40 is 5.20 against 4.00 quoted: 30 %, logged.
TEST_F(QuotesTest, AJobQuoteIsComparedInItsOwnCurrency)
{
    item("A", 10.40, 6.00);
    item("B", 22.00, 7.00);
    rows({QStringLiteral("update JOBQUOTECHANGERULES set LOGSELLPRICECHANGES=1, SELLPRICETOLERANCE=5"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, INVOICECURRENCYCODE, INVOICEEXCHANGERATE) "
                         "values ('J1', 'ACME', 'Quote', 'AUD', 0.5)"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                         "STANDARDUNITPRICE) values ('J1', 10, 'Item Code', 'B', 'EA', 1, 11)"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                         "STANDARDUNITPRICE) values ('J1', 20, 'Item Code', 'A', 'EA', 1, 4)")});
    EXPECT_EQ(documents::LogQuoteChanges(QStringLiteral("Job"), QStringLiteral("J1"), QStringLiteral("Convert")), 1);
    EXPECT_EQ(logged("Job", "J1"), QStringList{QStringLiteral("20|A|Sell Price|4.0000|5.2000")});
    EXPECT_TRUE(logged("Sales", "J1").isEmpty());
}

// ------------------------------------------------------------ quote options

TEST_F(QuotesTest, TheOptionsScreenEditsThePrintingOfTheQuote)
{
    quote("Q1", "ACME", "Quote");
    TfrmQuoteOptions *f = openOptions(false, QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales Quote Options"));
    EXPECT_EQ(f->header(), f->qryMasterEntrySales_);
    EXPECT_EQ(f->edtNettValue->dataLink().dataField(), QStringLiteral("ORIGINALORDERAMOUNT"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtOrderNumber"))->text(), QStringLiteral("Q1"));
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"))->isReadOnly());
    auto *style = f->findChild<QComboBox *>(QStringLiteral("cbxQuoteStyle"));
    auto *lines = f->findChild<QComboBox *>(QStringLiteral("cbxLinesToPrint"));
    ASSERT_TRUE(style && lines);
    // A new quote's own values are among those offered.
    EXPECT_EQ(style->currentText(), QStringLiteral("Formal"));
    EXPECT_NE(style->findText(QStringLiteral("Formal")), -1);
    EXPECT_EQ(lines->currentText(), QStringLiteral("Print Detail Lines"));
    EXPECT_NE(lines->findText(QStringLiteral("Print Detail Lines")), -1);
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());
    auto *single = f->findChild<QLineEdit *>(QStringLiteral("edtSingleLineDescription"));
    type(single, QStringLiteral("Supply and fit"));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    f->acSave->trigger();
    EXPECT_EQ(row(QStringLiteral("select QUOTESINGLELINEDESCRIPTION from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Supply and fit"));
    EXPECT_FALSE(f->acSave->isEnabled());
    type(single, QStringLiteral("Dropped"));
    f->acCancel->trigger();
    EXPECT_EQ(single->text(), QStringLiteral("Supply and fit"));
    EXPECT_FALSE(f->acCancel->isEnabled());
    // The notes offer the company's common texts while they are in use.
    auto *notes = f->findChild<QPlainTextEdit *>(QStringLiteral("memHeaderNotes"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    settle();
    EXPECT_NE(common::CommonTextButton(notes), nullptr);
    // Each memo sits under its caption and is named by it.
    for (const auto &[memo, caption] : {std::pair{"memHeaderNotes", "Header Notes"}, {"memFooterNotes", "Footer Notes"}}) {
        auto *m = f->findChild<QPlainTextEdit *>(QLatin1String(memo));
        ASSERT_NE(m, nullptr) << memo;
        EXPECT_EQ(m->accessibleName(), QLatin1String(caption));
        auto *box = qobject_cast<QGroupBox *>(m->parentWidget());
        ASSERT_NE(box, nullptr) << memo;
        EXPECT_EQ(box->title(), QLatin1String(caption));
        EXPECT_TRUE(box->isVisible());
    }
    QTest::keyClicks(notes, QStringLiteral("Valid 30 days"));
    settle();
    f->acSave->trigger();
    EXPECT_EQ(row(QStringLiteral("select QUOTEHEADERNOTES from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Valid 30 days"));
    // Open again: the same screen, brought to the front.
    documents::ShowQuoteOptions(false, QStringLiteral("Q2"));
    EXPECT_EQ(optionsScreen(), f);
    EXPECT_EQ(f->orderNumber(), QStringLiteral("Q1"));
    // Closing: not while its output runs, then pending changes on Yes.
    type(single, QStringLiteral("Kept"));
    {
        common::ActiveFormNameScope running(QStringLiteral("frmQuoteOptions"));
        EXPECT_FALSE(f->close());
        EXPECT_EQ(lastMessageText(), common::kReportStillProcessing);
    }
    const QString question = QStringLiteral("Do you wish to save pending changes?");
    answer(question, ui::mrYes);
    QPointer<TfrmQuoteOptions> alive(f);
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(lastMessageText(), question);
    EXPECT_EQ(row(QStringLiteral("select QUOTESINGLELINEDESCRIPTION from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Kept"));
}

TEST_F(QuotesTest, AFixedPriceJobShowsItsFixedAmountAsNettValue)
{
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORIGINALORDERAMOUNT, "
                         "FIXEDPRICEINVOICE, FIXEDPRICEAMOUNT) values ('J1', 'ACME', 'Quote', 420, 1, 500)"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORIGINALORDERAMOUNT, "
                         "FIXEDPRICEINVOICE, FIXEDPRICEAMOUNT) values ('J2', 'ACME', 'Quote', 420, 0, 500)")});
    const struct {
        const char *job;
        const char *field;
        const char *shown;
    } cases[] = {{"J1", "FIXEDPRICEAMOUNT", "500"}, {"J2", "ORIGINALORDERAMOUNT", "420"}};
    for (const auto &c : cases) {
        TfrmQuoteOptions *f = openOptions(true, QLatin1String(c.job));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Quote Options"));
        EXPECT_EQ(f->header(), f->qryMasterEntryJobs_);
        EXPECT_EQ(f->edtNettValue->dataLink().dataField(), QLatin1String(c.field)) << c.job;
        EXPECT_TRUE(f->edtNettValue->text().startsWith(QLatin1String(c.shown))) << f->edtNettValue->text().toStdString();
        EXPECT_TRUE(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The stored nett is out of step with the lines: they are written again
// (the line of 3 x 10.00 left at 20.00 becomes 30.00) before the report
// runs, and the report gets the quote, its three conditions and the
// order's or customer's address.
TEST_F(QuotesTest, PrintQuoteRecalculatesTheLinesFirst)
{
    quote("Q1", "ACME", "Quote");
    exec(QStringLiteral("alter trigger SALESLINES_RULES inactive"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, ORDERUNITPRICE, "
                        "EXTENDEDNETTPRICE) values ('Q1', 10, 'Descriptor Code', 'FIT', 3, 10, 20)"));
    exec(QStringLiteral("alter trigger SALESLINES_RULES active"));
    rows({QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT=99 where ORDERNUMBER='Q1'")});
    QString extendedAtRun;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        outputs << a;
        extendedAtRun = row(QStringLiteral("select EXTENDEDNETTPRICE from SALESLINES where ORDERNUMBER='Q1'"));
    };
    TfrmQuoteOptions *f = openOptions(false, QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnPrint, Qt::LeftButton);
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(extendedAtRun, QStringLiteral("30.00"));
    const core::OutputRunArgs &a = outputs.first();
    EXPECT_EQ(a.OutputName, QStringLiteral("Sales Quote"));
    EXPECT_EQ(a.OutputType, 0);
    EXPECT_EQ(a.DeviceIndex, 0);
    EXPECT_EQ(a.Copies, 1);
    EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;Q1\""));
    EXPECT_EQ(a.SpecificFormConditions,
              QStringLiteral("\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;ACME\""));
    EXPECT_EQ(a.EmailAddress, QStringLiteral("accounts@acme.test"));
    EXPECT_TRUE(f->close());
}

TEST_F(QuotesTest, ACompanyAssetJobQuoteIsPrintedWithoutAnAddress)
{
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, JOBTYPE, JOBSTYLE, ORDERSTATUS, ORDEREMAIL) "
                         "values ('J1', 'ACME', 'SERVICE', 'Company Asset', 'Quote', 'site@acme.test')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, JOBTYPE, JOBSTYLE, ORDERSTATUS, ORDEREMAIL) "
                         "values ('J2', 'ACME', 'SERVICE', 'Customer', 'Quote', 'site@acme.test')")});
    for (const char *job : {"J1", "J2"}) {
        TfrmQuoteOptions *f = openOptions(true, QLatin1String(job));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->btnPrint, Qt::LeftButton);
        EXPECT_TRUE(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(outputs.size(), 2);
    EXPECT_EQ(outputs[0].OutputName, QStringLiteral("Job Quote"));
    EXPECT_EQ(outputs[0].SpecificFormConditions,
              QStringLiteral("\"Job Type;SERVICE\",\"Customer Type;Trade\",\"Customer;ACME\""));
    EXPECT_EQ(outputs[0].EmailAddress, QString());
    EXPECT_EQ(outputs[1].EmailAddress, QStringLiteral("site@acme.test"));
}

// ------------------------------------------------------------ the order screen

TEST_F(QuotesTest, AQuoteBecomesAnOrderKeepingItsReferenceUnlessOneIsMandatory)
{
    quote("Q1", "ACME", "Quote", "REF-1");
    quote("Q2", "POCO", "Quote");
    TfrmSalesOrders *f = openOrders(QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_TRUE(f->btnQuoteOptions->isVisibleTo(f));
    auto *convert = f->findChild<QAction *>(QStringLiteral("mnuConvertQuote"));
    ASSERT_NE(convert, nullptr);
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmConvertQuote *>(modal);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->edtPO->isVisible());
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    convert->trigger();
    settle();
    EXPECT_EQ(row(QStringLiteral("select ORDERSTATUS, PURCHASEREFERENCE from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Open|REF-1"));
    EXPECT_FALSE(f->btnQuoteOptions->isVisibleTo(f));
    EXPECT_TRUE(f->btnDeliveries->isVisibleTo(f));
    EXPECT_TRUE(f->cbxOrderStatus->isEnabled());
    // Nothing changed on its items: no change log is offered.
    EXPECT_TRUE(outputs.isEmpty());
    // A customer who must give a purchase order: the number typed is kept.
    f->openOrder(QStringLiteral("Q2"));
    settle();
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmConvertQuote *>(modal);
        ASSERT_TRUE(d);
        type(d->edtPO, QStringLiteral("PO-90"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    convert->trigger();
    settle();
    EXPECT_EQ(row(QStringLiteral("select ORDERSTATUS, PURCHASEREFERENCE from SALESHEADER where ORDERNUMBER='Q2'")),
              QStringLiteral("Open|PO-90"));
    f->close();
}

TEST_F(QuotesTest, AQuoteIsLostWithItsReasonAndComesBack)
{
    quote("Q1", "ACME", "Quote");
    TfrmSalesOrders *f = openOrders(QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    f->chbxLost->setChecked(true);
    settle();
    f->openOrder(QStringLiteral("Q1"));
    settle();
    auto *convert = f->findChild<QAction *>(QStringLiteral("mnuConvertQuote"));
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmConvertQuote *>(modal);
        ASSERT_TRUE(d);
        choose(d->rbLost);
        type(d->edtQLR, QStringLiteral("PRICE"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    convert->trigger();
    settle();
    // (A quote not lost would open the dialog again below, with nobody to answer it.)
    ASSERT_EQ(row(QStringLiteral("select ORDERSTATUS, QUOTELOSTREASON from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Lost|PRICE"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // The lost quote back: only on Yes.
    f->openOrder(QStringLiteral("Q1"));
    settle();
    ASSERT_EQ(f->currentOrderNumber(), QStringLiteral("Q1"));
    answer(kBackToQuote, ui::mrNo);
    convert->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), kBackToQuote);
    ASSERT_EQ(row(QStringLiteral("select ORDERSTATUS from SALESHEADER where ORDERNUMBER='Q1'")), QStringLiteral("Lost"));
    answer(kBackToQuote, ui::mrYes);
    convert->trigger();
    settle();
    EXPECT_EQ(row(QStringLiteral("select ORDERSTATUS from SALESHEADER where ORDERNUMBER='Q1'")), QStringLiteral("Quote"));
    f->close();
}

TEST_F(QuotesTest, TheChangeLogIsOfferedAfterTheConversionAndRevisionsBecomeCurrent)
{
    item("B", 22.00, 7.00);
    rows({QStringLiteral("update SALESQUOTECHANGERULES set LOGSELLPRICECHANGES=1, SELLPRICETOLERANCE=5")});
    quote("Q1", "ACME", "Quote");
    itemLine("Q1", 10, "B", "EA", 20.00, 7.00);
    exec(QStringLiteral("update SALESHEADER set QUOTEREVISIONSTATUS='Non Current', QUOTEPARENTNUMBER='Q0' "
                        "where ORDERNUMBER='Q1'"));
    refreshReads();
    TfrmSalesOrders *f = openOrders(QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    // "Set Current" for the revision that is not current.
    ASSERT_TRUE(f->btnSetCurrent->isVisibleTo(f));
    QTest::mouseClick(f->btnSetCurrent, Qt::LeftButton);
    settle();
    EXPECT_EQ(row(QStringLiteral("select QUOTEREVISIONSTATUS from SALESHEADER where ORDERNUMBER='Q1'")),
              QStringLiteral("Current"));
    // The check on its own: one change, declined.
    const QString question = QStringLiteral(
        "There are 1 logged changes since this Quote was created \u2013 Do you wish to view these");
    answer(question, ui::mrNo);
    f->findChild<QAction *>(QStringLiteral("mnuQuoteChangesCheck"))->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), question);
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_EQ(logged("Sales", "Q1"), QStringList{QStringLiteral("10|B|Sell Price|20.0000|22.0000")});
    // Converted: the same question, and on Yes the change log.
    answer(question, ui::mrYes);
    whenModal([](QWidget *modal) {
        if (auto *d = qobject_cast<TfrmConvertQuote *>(modal))
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    f->findChild<QAction *>(QStringLiteral("mnuConvertQuote"))->trigger();
    settle();
    EXPECT_EQ(row(QStringLiteral("select ORDERSTATUS from SALESHEADER where ORDERNUMBER='Q1'")), QStringLiteral("Open"));
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].OutputName, QStringLiteral("Sales Quote Change Log"));
    EXPECT_EQ(outputs[0].DeviceIndex, 0);
    EXPECT_EQ(outputs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;Q1\""));
    EXPECT_TRUE(outputs[0].AllowPreviewChoice);
    f->close();
}

TEST_F(QuotesTest, QuoteOptionsOpenForTheOrderShown)
{
    quote("Q1", "ACME", "Quote");
    TfrmSalesOrders *f = openOrders(QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    f->findChild<QAction *>(QStringLiteral("mnuQuoteOptions"))->trigger();
    settle();
    TfrmQuoteOptions *o = optionsScreen();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->orderNumber(), QStringLiteral("Q1"));
    EXPECT_FALSE(o->isJobQuote());
    EXPECT_TRUE(o->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The screen's command of the Related menu, and the registered routine
    // without a number: the quote shown.
    ASSERT_TRUE(f->MasterActions->find(QStringLiteral("acSalesQuoteOptions")));
    f->MasterActions->find(QStringLiteral("acSalesQuoteOptions"))->trigger();
    settle();
    ASSERT_NE(optionsScreen(), nullptr);
    EXPECT_TRUE(optionsScreen()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::CallOpenRoutine(QStringLiteral("ShowQuoteOptions"), {false, QString()});
    settle();
    ASSERT_NE(optionsScreen(), nullptr);
    EXPECT_EQ(optionsScreen()->orderNumber(), QStringLiteral("Q1"));
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    EXPECT_TRUE(optionsScreen()->close());
    f->close();
}

} // namespace
