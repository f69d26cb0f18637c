// The recurring contract screens as a user drives them: the creation
// wizard's starting values, cascades and checks in their order, and the
// contracts screen's state for a usage contract, its list's status box and
// the reading-name rule of contract lines.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "documents/document.h"
#include "invoicing/frmnewreccuringinvoice.h"
#include "invoicing/frmrecurringinvoicing.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using invoicing::TfrmNewReccuringInvoice;
using invoicing::TfrmRecurringInvoicing;

// Fixture for both recurring invoice screens. Its rows make the cascades traceable: customer C5 is
// billed through C6, and the two trade in different currencies, so a result in AUD can only have
// come from the billing customer.
class RecurringScreensTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterRecurringInvoiceScreens();
        // C6 goes in before C5, which names it as BILLINGCUSTOMER, and the asset before its
        // reading name. C5 itself carries NZD, a decoy: a wizard that took the currency from the
        // wrong customer would show NZD instead of AUD. The AUD rate of 0.91 has been in effect
        // since 2020, so it covers whatever day the test runs.
        rows({QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE) values ('AUD')"),
              QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                             "values ('AUD', 0.91, '2020-01-01')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CURRENCYCODE) values ('C6', 'AUD')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CURRENCYCODE) values ('C5', 'C6', 'NZD')"),
              QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER) values ('A1', 'C5')"),
              QStringLiteral("insert into CUSTASSETREADINGNAMES (CUSTASSETNAME, READINGNAME) values ('A1', 'Meter')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORSTATUS) values ('SERVICE', 'Monthly service', 'MTH', 'Active')")});
        testsupport::setUpDone("RecurringScreensTest");
    }

    // Gives queued signals, repaints and short timers time to finish: fifteen rounds of 10 ms, so
    // at least 150 ms. A check made straight after a key press or click could read the state from
    // before the screen reacted.
    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Types over the whole content of a box and leaves it with Tab, because the checks that follow
    // look at what the finished edit put in the record. An ASSERT in here ends only this helper;
    // the calling test carries on.
    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        // The named widget may be a line edit itself or a composite, such as a spin box, that
        // holds one inside. Keys have to reach the inner line edit.
        auto *line = qobject_cast<QLineEdit *>(edit);
        if (!line)
            line = edit->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        settle();
    }

    // A word of a drop-down chosen with the arrow keys, as a user does.
    static void choose(QWidget *Dialog, const char *Combo, const QString &Word)
    {
        auto *c = Dialog->findChild<ui::TDBComboBox *>(QLatin1String(Combo));
        ASSERT_NE(c, nullptr);
        // The index is looked up first so that a word missing from the list fails here. The loop
        // below ends only on the target and would never finish with an index of -1.
        const int target = c->findText(Word);
        ASSERT_GE(target, 0) << Word.toStdString();
        c->setFocus();
        // One key press at a time, with events handled in between, so the box also passes through
        // the entries that lie between the old word and the new one, and the screen reacts to them
        // too.
        while (c->currentIndex() != target) {
            QTest::keyClick(c, c->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(c, Qt::Key_Tab);
        settle();
    }

    // Reads a column as text, so comparisons depend on the scale the field delivers: an amount of
    // thirty is expected as "30.00", not "30".
    static QString field(db::DataSet *Row, const char *Name)
    {
        return db::variantText(Row->fieldByName(QLatin1String(Name)).value());
    }

    // A contract written as the wizard posts it.
    void contract(int no, const QString &status, const QString &style, const QString &type = QStringLiteral("Fixed Term"))
    {
        // The customers, asset, reading name and first line are the same for all styles, even a
        // financial one that needs no asset. The terms are two monthly invoices of 10 from 1
        // January 2025, and the line number is 10; the schedule and line tests build their
        // expected dates, totals and next number on these values.
        exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTTYPE, CONTRACTSTYLE, "
                            "INVOICEFREQUENCY, FREQUENCYTERM, NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, CONTRACTSTARTDATE, "
                            "CUSTOMER, RECURRINGCUSTOMER, ASSETNAME, READINGNAME, LINENUMBER, CODETYPE, LINECODE, "
                            "INVOICEQTY) values (:N, :S, :T, :Y, 1, 'Months', 2, 10, '2025-01-01', 'C6', 'C5', 'A1', "
                            "'Meter', 10, 'Descriptor Code', 'SERVICE', 1)"),
             {{QStringLiteral("N"), no}, {QStringLiteral("S"), status}, {QStringLiteral("T"), type},
              {QStringLiteral("Y"), style}});
        refreshReads();
    }

    // Opens the contracts screen through its registered routine, on one contract or, with 0, with
    // no argument at all. The routine's result isn't used; the screen is found among the visible
    // top-level windows. Null means none came up, so callers assert on it before going on.
    TfrmRecurringInvoicing *open(int contractNo = 0)
    {
        core::CallOpenRoutine(QStringLiteral("ShowRecurringInvoices"),
                              contractNo ? QVariantList{contractNo} : QVariantList{});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmRecurringInvoicing *>(w); s && s->isVisible()) {
                activate(s);
                settle();
                return s;
            }
        return nullptr;
    }
};

// Walks the wizard through its refusals one missing value at a time: customer, then asset, then
// reading name. Before each press the earlier gap has been filled, so the message shows which
// check comes next.
TEST_F(RecurringScreensTest, WizardStartsPlainRefusesInOrderAndCreatesTheNextFreeNumber)
{
    TfrmNewReccuringInvoice w;
    w.show();
    activate(&w);
    settle();
    db::DataSet *e = w.qryMasterEntry_;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recurring Invoice Creation"));
    // The quantity goes through a double so that it reads "1" whatever scale the column has; the
    // other values are compared as the record gives them.
    EXPECT_EQ(field(e, "CONTRACTSTATUS") + '|' + field(e, "CONTRACTTYPE") + '|' + field(e, "CONTRACTSTYLE") + '|'
                  + field(e, "CODETYPE") + '|' + QString::number(e->fieldByName(QStringLiteral("INVOICEQTY")).value().toDouble())
                  + '|' + field(e, "INVOICEFREQUENCY") + '|' + field(e, "FREQUENCYTERM") + '|'
                  + field(e, "NUMBEROFFIXEDINVOICES") + '|' + field(e, "LINENUMBER"),
              QStringLiteral("Open|Fixed Term|Financial|Descriptor Code|1|1|Months|1|10"));
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("edtAssetName"))->isVisible());

    // Old messages are dropped before each press, so the last message can only come from that
    // press and a silent button can't pass on an earlier text.
    ui::clearShownMessages();
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please Select a Customer"));
    EXPECT_TRUE(w.isVisible());

    type(w.findChild<QWidget *>(QStringLiteral("edtRecurringCustomer")), QStringLiteral("C5"));
    // Only the recurring customer was typed. The billing customer C6 follows from C5's master row,
    // and the currency is C6's AUD rather than C5's own NZD.
    EXPECT_EQ(field(e, "CUSTOMER") + '|' + field(e, "CURRENCYCODE"), QStringLiteral("C6|AUD"));
    type(w.findChild<QWidget *>(QStringLiteral("edtLineCode")), QStringLiteral("SERVICE"));
    EXPECT_EQ(field(e, "LINEDESCRIPTION") + '|' + field(e, "LINEUNIT"), QStringLiteral("Monthly service|MTH"));

    // Customer and line code are in place by now, so once the style calls for an asset, the asset
    // is the only thing left to refuse.
    choose(&w, "cbxContractStyle", QStringLiteral("Customer Asset Service"));
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("edtAssetName"))->isVisible());
    ui::clearShownMessages();
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please Select an Asset"));

    // Usage billing takes its quantity from readings: the reading name box appears and the
    // quantity box goes. A1 belongs to C5, the customer already chosen, so only the reading name
    // is still missing.
    choose(&w, "cbxContractStyle", QStringLiteral("Customer Usage Billing"));
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("edtReadingName"))->isVisible());
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("edtInvoiceQty"))->isVisible());
    type(w.findChild<QWidget *>(QStringLiteral("edtAssetName")), QStringLiteral("A1"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please Select a Reading Name"));
    // Read from committed data after three refused presses, so a contract stored behind a refusal
    // would be noticed here.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECURRINGINVOICES")).toInt(), 0);

    // A "Financial" contract needs no asset; the number passes over one in use.
    choose(&w, "cbxContractStyle", QStringLiteral("Financial"));
    // The sequence is set just short of contract 5, which the next line writes directly without
    // drawing a number. The wizard then has to step past 5, and the checks below look for its
    // contract under 6.
    exec(QStringLiteral("alter sequence INVOICECONTRACTNO restart with 4"));
    contract(5, QStringLiteral("Open"), QStringLiteral("Financial"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    // A1 was typed while the style was usage billing, yet the stored asset is expected to be null,
    // shown as "-". Going back to "Financial" must not carry the asset into the contract.
    EXPECT_EQ(committed(QStringLiteral("select RECURRINGCUSTOMER || '|' || CUSTOMER || '|' || CONTRACTSTYLE || '|' || "
                                       "coalesce(ASSETNAME, '-') from RECURRINGINVOICES where CONTRACTNO = 6"))
                  .toString(),
              QStringLiteral("C5|C6|Financial|-"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECURRINGINVOICELINES where CONTRACTNO = 6")).toInt(), 1);
}

// A count below zero is set to 0 by the wizard: once the user leaves the
// box, or steps it below zero, the box reads what the field holds.
TEST_F(RecurringScreensTest, ACountBelowZeroReadsZeroInItsBoxOnceTheEditEnds)
{
    TfrmNewReccuringInvoice w;
    w.show();
    activate(&w);
    settle();
    db::DataSet *e = w.qryMasterEntry_;
    for (const auto &[box, column] : {std::pair{"spnFrequency", "INVOICEFREQUENCY"},
                                      std::pair{"spnNumberOfTimes", "NUMBEROFFIXEDINVOICES"}}) {
        SCOPED_TRACE(box);
        auto *spin = w.findChild<ui::TDBSpinEdit *>(QLatin1String(box));
        ASSERT_NE(spin, nullptr);
        // Both the field and the box are checked because they can differ: the record may already
        // hold 0 while the editor still displays the typed -2.
        type(spin, QStringLiteral("-2"));
        EXPECT_EQ(field(e, column), QStringLiteral("0"));
        EXPECT_EQ(spin->text(), QStringLiteral("0"));
        EXPECT_EQ(spin->value(), 0);

        // A step below zero from the keyboard.
        spin->setFocus();
        // The value is 0 here, so one step down asks for -1. No Tab follows, which means the box
        // must correct itself while it still has the focus.
        QTest::keyClick(spin, Qt::Key_Down);
        settle();
        EXPECT_EQ(field(e, column), QStringLiteral("0"));
        EXPECT_EQ(spin->text(), QStringLiteral("0"));

        // A count the wizard takes shows as typed.
        type(spin, QStringLiteral("3"));
        EXPECT_EQ(field(e, column), QStringLiteral("3"));
        EXPECT_EQ(spin->text(), QStringLiteral("3"));
    }
}

// The reverse of the customer-first path: the asset alone leads to its owner C5, from there to the
// billing customer C6, and from C6 to the currency and its rate. The style comes first because the
// asset box is hidden for a financial contract.
TEST_F(RecurringScreensTest, ChoosingACustomersAssetFillsCustomerBillingCustomerCurrencyAndRate)
{
    TfrmNewReccuringInvoice w;
    w.show();
    activate(&w);
    settle();
    choose(&w, "cbxContractStyle", QStringLiteral("Customer Asset Service"));
    type(w.findChild<QWidget *>(QStringLiteral("edtAssetName")), QStringLiteral("A1"));
    db::DataSet *e = w.qryMasterEntry_;
    EXPECT_EQ(field(e, "RECURRINGCUSTOMER") + '|' + field(e, "CUSTOMER") + '|' + field(e, "CURRENCYCODE") + '|'
                  + field(e, "ASSETNAME"),
              QStringLiteral("C5|C6|AUD|A1"));
    // Compared as decimals, so trailing zeros from the column's scale don't matter.
    EXPECT_EQ(documents::decimalValue(e->fieldByName(QStringLiteral("EXCHANGERATE")).value()), db::Decimal::parse(QStringLiteral("0.91")));
}

TEST_F(RecurringScreensTest, UsageContractShowsItsReadingsAndNoScheduleCommands)
{
    contract(1, QStringLiteral("Open"), QStringLiteral("Customer Usage Billing"), QStringLiteral("Ongoing"));
    TfrmRecurringInvoicing *s = open(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Recurring Invoices"));
    EXPECT_EQ(s->contractNo(), 1);
    // The schedule page has to be current before the commands are checked, since the same Add and
    // Delete actions serve the other pages as well.
    s->pcMaster->setCurrentWidget(s->tsSchedule);
    settle();
    EXPECT_EQ(s->pcMaster->tabText(s->pcMaster->indexOf(s->tsSchedule)), QStringLiteral("Contract No: 1 [Open]"));
    EXPECT_FALSE(s->acAdd->isVisible());
    EXPECT_FALSE(s->acDelete->isVisible());
    EXPECT_TRUE(s->grpReadings->isVisible());
    EXPECT_TRUE(s->DBViewSchedule->columnByFieldName(QStringLiteral("ACTUALQTY"))->isVisible());
    EXPECT_TRUE(s->DBViewSchedule->columnByFieldName(QStringLiteral("READINGNAME"))->isVisible());
    EXPECT_TRUE(s->DBViewSchedule->columnByFieldName(QStringLiteral("PLANNEDDATE"))->readOnly);
}

TEST_F(RecurringScreensTest, StatusBoxOffHidesClosedContractsAndKeepsOnHoldOnes)
{
    contract(1, QStringLiteral("Open"), QStringLiteral("Financial"));
    contract(2, QStringLiteral("Closed"), QStringLiteral("Financial"));
    contract(3, QStringLiteral("OnHold"), QStringLiteral("Financial"));
    TfrmRecurringInvoicing *s = open();
    ASSERT_TRUE(s);
    // Lists the contract numbers in the order of the data set. All rows are fetched before they
    // are counted, so a list loaded only in part can't look like a filtered one.
    const auto listed = [s] {
        QStringList numbers;
        s->qryMaster_->fetchAll();
        for (int r = 0; r < s->qryMaster_->recordCount(); ++r)
            numbers << db::variantText(s->qryMaster_->valueAt(r, QStringLiteral("CONTRACTNO")));
        return numbers.join(QLatin1Char(','));
    };
    // Ticked explicitly first, so the test doesn't depend on the box's starting state and sees the
    // list change from 1,2,3 to 1,3 when it is cleared.
    s->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(listed(), QStringLiteral("1,2,3"));
    s->chbxListStatus->setChecked(false);
    settle();
    EXPECT_EQ(s->chbxListStatus->text(), QStringLiteral("Include Closed Status"));
    EXPECT_EQ(listed(), QStringLiteral("1,3"));
}

// Runs the same entry on a usage contract and on a financial one. Only the style decides whether
// the blank reading name is refused.
TEST_F(RecurringScreensTest, ALineOfAUsageContractNeedsAReadingNameAndAFinancialOneDoesNot)
{
    contract(1, QStringLiteral("Open"), QStringLiteral("Customer Usage Billing"), QStringLiteral("Ongoing"));
    contract(2, QStringLiteral("Open"), QStringLiteral("Financial"));
    for (int no : {1, 2}) {
        TfrmRecurringInvoicing *s = open(no);
        ASSERT_TRUE(s);
        s->pcDetail->setCurrentWidget(s->tsLineInfo);
        settle();
        s->acAdd->trigger();
        settle();
        ASSERT_TRUE(s->qryContractLines_->isEditing());
        // The contract's first line is number 10, so the new one is proposed as 20.
        EXPECT_EQ(field(s->qryContractLines_, "LINENUMBER"), QStringLiteral("20"));
        s->qryContractLines_->fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("SERVICE"));
        // Three spaces, not an empty value: a name made of blanks must count as missing.
        s->qryContractLines_->fieldByName(QStringLiteral("READINGNAME")).setValue(QStringLiteral("   "));
        ui::clearShownMessages();
        s->acSave->trigger();
        settle();
        if (no == 1) {
            EXPECT_EQ(lastMessageText(), QStringLiteral("Please Select a Reading Name"));
            EXPECT_TRUE(s->qryContractLines_->isEditing());
            // The refused line is still in edit. It is cancelled so that nothing is pending when
            // the next pass opens contract 2.
            s->acCancel->trigger();
            settle();
        } else {
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(s->qryContractLines_->isEditing());
        }
        EXPECT_EQ(committed(QStringLiteral("select count(*) from RECURRINGINVOICELINES where CONTRACTNO = %1").arg(no)).toInt(),
                  no == 1 ? 1 : 2);
        EXPECT_EQ(committed(QStringLiteral("select LINEDESCRIPTION from RECURRINGINVOICELINES where CONTRACTNO = 2 "
                                           "and LINENUMBER = 20"))
                      .toString(),
                  no == 1 ? QString() : QStringLiteral("Monthly service"));
    }
}

// On "Scheduled Invoices" the commands act on the entry: Add plans the next
// month of a fixed-term contract, is refused for another type, and closing
// with an entry in edit asks about it and stores it on Yes.
TEST_F(RecurringScreensTest, ScheduleCommandsActOnTheEntryAndClosingAsksAboutAnEditedOne)
{
    contract(1, QStringLiteral("Open"), QStringLiteral("Financial"));
    contract(2, QStringLiteral("Open"), QStringLiteral("Financial"), QStringLiteral("Ongoing"));
    TfrmRecurringInvoicing *s = open(1);
    ASSERT_TRUE(s);
    s->pcMaster->setCurrentWidget(s->tsSchedule);
    settle();
    ASSERT_TRUE(s->acAdd->isVisible());
    s->acAdd->trigger();
    settle();
    // The inner query sorts before the dates are joined, which fixes their order. Two months were
    // planned from the contract's two invoices; Add put March after them, and three times 10 gives
    // the 30.00 checked below.
    EXPECT_EQ(committed(QStringLiteral("select list(PLANNEDDATE, ',') from (select PLANNEDDATE from "
                                       "RECURRINGINVSCHEDULE where CONTRACTNO = 1 order by PLANNEDDATE)"))
                  .toString(),
              QStringLiteral("2025-01-01,2025-02-01,2025-03-01"));
    EXPECT_EQ(s->qrySchedule_->recordCount(), 3);
    EXPECT_EQ(field(s->qryMasterEntry_, "CONTRACTNETTAMOUNT"), QStringLiteral("30.00"));

    s->locateContract(2);
    settle();
    s->pcMaster->setCurrentWidget(s->tsSchedule);
    settle();
    ui::clearShownMessages();
    s->acAdd->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - You may add Invoices to a Fixed Term contract"));
    // An ongoing contract has twelve planned entries here. The count staying at twelve shows that
    // the refused Add planned nothing.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECURRINGINVSCHEDULE where CONTRACTNO = 2")).toInt(), 12);

    // The edit is left open on purpose: closing the screen has to find it unsaved. The first entry
    // is the one with the earliest date, which the last query reads back.
    s->qrySchedule_->first();
    s->qrySchedule_->edit();
    s->qrySchedule_->fieldByName(QStringLiteral("INVOICEVALUE")).setValue(QStringLiteral("12.50"));
    QStringList asked;
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    s->close();
    settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
    EXPECT_EQ(committed(QStringLiteral("select first 1 INVOICEVALUE from RECURRINGINVSCHEDULE where CONTRACTNO = 2 "
                                       "order by PLANNEDDATE"))
                  .toString(),
              QStringLiteral("12.50"));
}

// Add on the list opens the wizard; the contract it creates is shown on its
// detail page with the schedule the database planned.
TEST_F(RecurringScreensTest, AddOpensTheWizardAndTheNewContractIsShown)
{
    contract(1, QStringLiteral("Open"), QStringLiteral("Financial"));
    TfrmRecurringInvoicing *s = open();
    ASSERT_TRUE(s);
    // Set up before Add is triggered, because the wizard is modal and the trigger doesn't return
    // until it closes. The starting values already give a financial contract, so a customer, a
    // line code and a price are enough.
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmNewReccuringInvoice *>(w) != nullptr; },
                [](QWidget *w) {
                    auto *wizard = qobject_cast<TfrmNewReccuringInvoice *>(w);
                    activate(wizard);
                    settle();
                    type(wizard->findChild<QWidget *>(QStringLiteral("edtRecurringCustomer")), QStringLiteral("C5"));
                    type(wizard->findChild<QWidget *>(QStringLiteral("edtLineCode")), QStringLiteral("SERVICE"));
                    type(wizard->findChild<QWidget *>(QStringLiteral("edtPerInvoiceValue")), QStringLiteral("75"));
                    QTest::mouseClick(wizard->btnCreate, Qt::LeftButton);
                });
    s->acAdd->trigger();
    settle();
    // The number isn't known beforehand, so the highest one is read back; being above 1 proves it
    // isn't the contract the test inserted itself. One invoice of 75, the wizard's default count,
    // makes the net amount 75.00.
    const int created = committed(QStringLiteral("select max(CONTRACTNO) from RECURRINGINVOICES")).toInt();
    EXPECT_GT(created, 1);
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    EXPECT_EQ(s->contractNo(), created);
    EXPECT_EQ(field(s->qryMasterEntry_, "CONTRACTNETTAMOUNT"), QStringLiteral("75.00"));
}

} // namespace
