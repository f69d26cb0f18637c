// The sales invoicing screen driven as a user drives it: the list and its
// fully paid filter, going to an invoice, the header's refusals and freight,
// the customer and shipping method rules, "Pay Now", the delete action's
// caption and what the database refuses, printing "Invoice", closing, and
// the entry routines of the order and delivery screens.
#include "../documents/documentstest.h"

#include "common/reportprocessing.h"
#include "core/invoicinghost.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/outputhost.h"
#include "core/workstation.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/standins.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmbatchinvprinting.h"
#include "invoicing/frmnewinvoice.h"
#include "invoicing/invoicerun.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/db/sqlscript.h"
#include "platform/os/printers.h"
#include "platform/report/preview.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/popuppanel.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTcpServer>

namespace batchinvoicingtest {

using invoicing::TfrmBatchInvoicing;

// The refusal as the database words it. One test compares a message with it for equality to choose
// the answer, so a change of wording there has to be made here as well.
const QString kPrintedRefused =
    QStringLiteral("Only a Planned invoice can be changed; a printed or paid invoice can only be credited");

// Drives the invoicing screen over invoices written straight into the test company. A test makes
// its invoices with invoice(), printed() and paid(), opens the screen with open() or shown(),
// types and clicks through the real widgets and actions, and calls settle() before it looks. What
// the screen holds is read from its datasets; what was really stored is read with stored() and
// count(). Mode 0 is "Batch Invoicing" and mode 1 "Direct Invoicing". Several checks rest on the
// fixed amounts of invoice(), which come to 69.00 with its lines.
class BatchInvoicingTest : public documentstest::DocumentsTest {
protected:
    // The two tax codes have different rates, so a freight tax shows which one was used. The
    // customers differ in shipping method: "Van" has a freight row here (25.00, taxable),
    // "Courier" has none, which is what the customer change test relies on. Harbour Marine alone
    // has e-mail addresses, and these reappear in the print and mail tests.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterInvoicingScreens();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('FT', 12.5)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, CUSTOMERCITY, "
                             "CUSTOMERPHONE, SHIPPINGMETHOD, CREDITTERM, CUSTOMEREMAIL, INVOICEEMAILCC) values "
                             "('Harbour Marine', 'Trade', '14 Wharf Road', 'Port Ellery', '555 0300', 'Courier', "
                             "'30 Days', 'accounts@harbour-marine.example', 'copies@harbour-marine.example')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, SHIPPINGMETHOD) "
                             "values ('Quay Cafe', 'Retail', '2 Quay Lane', 'Van')"),
              QStringLiteral("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTAMOUNT, FREIGHTTAXABLE, "
                             "FREIGHTTAXCODE) values ('Van', 25, 1, 'GST')")});
        testsupport::setUpDone("BatchInvoicingTest");
    }
    void TearDown() override
    {
        core::installInvoicingHost(nullptr);
        coretest::installStandIns();
        DocumentsTest::TearDown();
    }

    // An invoice as the database keeps it: lines 3 x 10.00 and 2 x 10.00
    // (unit tax 1.50), header freight 10.00 charged at 15 %.
    void invoice(const QString &number, const QString &customer = QStringLiteral("Harbour Marine"),
                 bool withLines = true, const QString &type = QStringLiteral("Generated Invoice"))
    {
        // The freight is 10.00 with 15 % tax, so 1.50 and 11.50 in all. Amounts are given ready
        // worked out, since these rows do not pass through the screen.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                            "SHIPPINGMETHOD, CHARGEFREIGHT, FREIGHTTAXABLE, FREIGHTTAXCODE, FREIGHTNETTAMOUNT, "
                            "FREIGHTTAXAMOUNT, FREIGHTTOTALAMOUNT, EXCHANGERATE) values (:N, current_date, :T, :C, "
                            "'Courier', 1, 1, 'GST', 10, 1.5, 11.5, 1)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("C"), customer}, {QStringLiteral("T"), type}});
        // The one source group of the invoice. The lines below carry the same group number 1, and
        // "Delivery Details" edits this row.
        exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, ORDERNUMBER) "
                            "values (:N, 1, 'Sales Orders', 'SO1')"),
             {{QStringLiteral("N"), number}});
        // Each line is worked out from its quantity: ROPE 3 gives 30 nett, 4.50 tax and 34.50;
        // CHAIN 2 gives 20, 3 and 23.00. With the freight of 11.50 the invoice comes to 34.50 +
        // 23.00 + 11.50 = 69.00.
        if (withLines)
            for (const auto &[no, code, qty] : {std::tuple{10, "ROPE", 3}, std::tuple{20, "CHAIN", 2}})
                exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                                    "LINECODE, LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                    "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values (:N, 1, :L, "
                                    "'Descriptor Code', :C, :C, :Q, 10, 1.5, :E, :X, :T)"),
                     {{QStringLiteral("N"), number}, {QStringLiteral("L"), no}, {QStringLiteral("C"), QLatin1String(code)},
                      {QStringLiteral("Q"), qty}, {QStringLiteral("E"), qty * 10}, {QStringLiteral("X"), qty * 1.5},
                      {QStringLiteral("T"), qty * 11.5}});
        // Comes after the last write, so that what is read next includes the new invoice.
        refreshReads();
    }
    // Writes the print status and nothing else. The invoice status follows from it in the
    // database: the delete test asserts that it reads "Printed" after this call.
    void printed(const QString &number)
    {
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS='Printed' where INVOICENUMBER=:N"),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }
    // Adds a payment row, so calls for the same invoice add up: 46 and then 23 settle the 69.00.
    // The amount is put into the statement as text and must be a plain number; the balance and
    // "Fully Paid" are left to the database.
    void paid(const QString &number, const QString &amount)
    {
        exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                            "APPLIEDDATE) values (1, :N, %1, current_date)")
                 .arg(amount),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }

    // Fifteen turns of the event loop with a 10 ms wait in each, about 150 ms, for work the screen
    // queues or puts on a short timer.
    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Types as a user would, so that the control's own change and exit handling runs. The box may
    // be the line edit itself or a control with one inside. The old text is deleted first, so an
    // empty text leaves the box blank. A failed assert here ends the helper, not the test that
    // called it.
    static void type(QWidget *box, const QString &text)
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(box);
        if (!edit)
            edit = box->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
        // Leaving the box writes the field.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Opens the screen, or goes to the invoice on a screen that is already open. Null means that
    // no screen came up, and the tests assert on it.
    TfrmBatchInvoicing *open(int mode = 0, const QString &number = QString())
    {
        invoicing::ShowBatchInvoicing(mode, number);
        TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }
    // The invoice shown on "Detail" of the open screen.
    TfrmBatchInvoicing *shown(const QString &number, int mode = 0)
    {
        TfrmBatchInvoicing *f = open(mode, number);
        if (f) {
            // A further wait on top of the one in open(), because callers look at the header on
            // "Detail" straight away.
            QTest::qWait(150);
            settle();
        }
        return f;
    }
    // Finds a control at any depth by its object name. The result is null when the name is unknown
    // or the control is not a T, so a renamed control shows up here.
    template <class T = QWidget> static T *child(TfrmBatchInvoicing *f, const char *name)
    {
        return f->findChild<T *>(QLatin1String(name));
    }
    // Fetches everything first, so that the count covers the whole list and not just the rows read
    // so far, then reads by index without moving the current invoice.
    static QStringList listed(TfrmBatchInvoicing *f)
    {
        QStringList out;
        f->qryMaster_->fetchAll();
        for (int i = 0; i < f->qryMaster_->recordCount(); ++i)
            out << f->qryMaster_->valueAt(i, QStringLiteral("INVOICENUMBER")).toString();
        return out;
    }
    // Reads past the screen's own datasets, so an edit that was not posted does not show in it.
    QString stored(const QString &sql) const { return db::variantText(committed(sql)); }
    int count(const QString &table, const QString &where) const
    {
        return committed(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
};

// The list leaves fully paid invoices out unless asked, those of the
// archive period only; going to an invoice finds a fully paid one.
TEST_F(BatchInvoicingTest, TheListShowsFullyPaidInvoicesOnlyWhenAskedAndGoesToAnInvoice)
{
    // 1001 is unpaid, 1002 is fully paid and recent, and 1003 is fully paid and old. 69 is the
    // whole total of an invoice with its lines.
    invoice(QStringLiteral("1001"));
    invoice(QStringLiteral("1002"));
    paid(QStringLiteral("1002"), QStringLiteral("69"));
    invoice(QStringLiteral("1003"));
    paid(QStringLiteral("1003"), QStringLiteral("69"));
    // Made 40 days ago: the audit trigger keeps the creation date as stored.
    exec(QStringLiteral("alter trigger SALESINVOICEHEADER_BIU inactive"));
    // 40 days lie outside the archive period of 30 set below, so 1003 has to stay out of the list
    // even with the box ticked.
    exec(QStringLiteral("update SALESINVOICEHEADER set SYSDATECREATED = current_date - 40 where INVOICENUMBER='1003'"));
    exec(QStringLiteral("alter trigger SALESINVOICEHEADER_BIU active"));
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    // Makes sure the payment really settled the invoice; if it had not, the list checks below
    // would test something else.
    ASSERT_EQ(stored(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER='1002'")),
              QStringLiteral("Fully Paid"));

    TfrmBatchInvoicing *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("frmBatchInvoicing"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Invoicing"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Fully Paid Status"));
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("1001")});
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    // Unticked again, so that going to 1002 has to tick the box itself to bring the invoice into
    // the list.
    f->chbxListStatus->click();
    settle();

    // Going to the fully paid one: the box ticked, the invoice on Detail.
    invoicing::ShowBatchInvoicing(0, QStringLiteral("1002"));
    QTest::qWait(150);
    settle();
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVOICENUMBER")).asString(), QStringLiteral("1002"));

    // "Direct Invoicing" now brings this screen forward in its own mode.
    invoicing::ShowBatchInvoicing(1, QString());
    settle();
    EXPECT_EQ(invoicing::BatchInvoicingScreen(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Invoicing"));
    EXPECT_FALSE(f->directMode());
    f->close();
}

// Posting the header: no billing customer refuses and writes nothing; the
// freight tax and total follow the freight typed; a customer on credit
// stop refuses the post with its reason and the focus on the customer.
TEST_F(BatchInvoicingTest, PostingRefusesWithoutABillingCustomerAndWorksTheFreightOut)
{
    invoice(QStringLiteral("1002"), QStringLiteral("Harbour Marine"), false);
    TfrmBatchInvoicing *f = shown(QStringLiteral("1002"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    ASSERT_TRUE(child(f, "edtCustomer")->isEnabled());

    ui::clearShownMessages();
    // Blanks the customer in the box and leaves it. Save then has to refuse, stay in the edit and
    // leave the stored customer alone.
    type(child(f, "edtCustomer"), QString());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Billing Customer"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("select CUSTOMER from SALESINVOICEHEADER where INVOICENUMBER='1002'")),
              QStringLiteral("Harbour Marine"));
    // Drops the refused edit, so the freight cases start from the stored header.
    f->acCancel->trigger();
    settle();

    // Freight 80.00: taxed at 12.5 % 10.00 and 90.00; not taxed, or at an
    // unknown code, 0.00 and 80.00.
    struct Case {
        bool taxed;
        const char *code;
        const char *expected;
    };
    // The freight is 80.00 in each case: 12.5 % of it is 10.00, so 90.00 in all. "NOPE" is in no
    // tax code row and counts as no tax, not as an error.
    for (const Case &c : {Case{true, "FT", "10.00|90.00"}, Case{false, "FT", "0.00|80.00"}, Case{true, "NOPE", "0.00|80.00"}}) {
        SCOPED_TRACE(c.code);
        f->pnlFreightDetails->toggle(f->btnFreightDetails);
        settle();
        auto *taxable = child<QCheckBox>(f, "chkFreightTaxable");
        ASSERT_TRUE(taxable);
        // The box keeps its state from the case before, so it is clicked just when it differs:
        // left ticked for the first case, unticked for the second, ticked again for the third.
        if (taxable->isChecked() != c.taxed)
            QTest::mouseClick(taxable, Qt::LeftButton);
        settle();
        // The untaxed case leaves the code box alone.
        if (c.taxed)
            type(child(f, "edtFreightTaxCode"), QLatin1String(c.code));
        type(child(f, "edtFreightNett"), QStringLiteral("80"));
        f->pnlFreightDetails->hide();
        // Saves by the keyboard, where the other steps of this test trigger the action.
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        settle();
        EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // There is one invoice in this company, so no key is needed. The casts fix two decimals,
        // which makes the text comparable.
        EXPECT_EQ(stored(QStringLiteral("select cast(FREIGHTTAXAMOUNT as numeric(18,2)) || '|' || "
                                        "cast(FREIGHTTOTALAMOUNT as numeric(18,2)) from SALESINVOICEHEADER")),
                  QLatin1String(c.expected));
    }

    // On credit stop (the optional block off): its reason, no post, the
    // focus on the customer.
    exec(QStringLiteral("update CUSTOMERMASTER set ONCREDITSTOP=1, CREDITSTOPMESSAGE='Account on hold' "
                        "where CUSTOMER='Harbour Marine'"));
    refreshReads();
    ui::clearShownMessages();
    // A small change that puts the header into an edit, so that Save has something to post. The
    // stored value read below shows whether it got through.
    QTest::mouseClick(child(f, "chkNotOnStatement"), Qt::LeftButton);
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("Account on hold")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The focus may be on the control itself or on the editor inside it, and both count.
    EXPECT_TRUE(child(f, "edtCustomer")->hasFocus() || child(f, "edtCustomer")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(stored(QStringLiteral("select coalesce(NOTONSTATEMENT, 0) from SALESINVOICEHEADER")), QStringLiteral("0"));
    f->acCancel->trigger();
    settle();
    f->close();
}

// A new billing customer brings its terms and address; batch mode keeps
// the shipping method, direct mode takes the customer's, whose freight
// ticks "Charge Freight" and opens "Freight Details".
TEST_F(BatchInvoicingTest, ACustomerChangeKeepsTheMethodInBatchModeAndTakesItInDirectMode)
{
    // The same steps in both modes, on an invoice of the matching type, so that the mode accounts
    // for the differences in what is expected.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const QString number = QStringLiteral("C%1").arg(mode);
        invoice(number, QStringLiteral("Harbour Marine"), false, mode ? QStringLiteral("Direct Invoice")
                                                                      : QStringLiteral("Generated Invoice"));
        // invoice() charges freight; it is taken off here so that a charge seen later must come
        // from the new customer's shipping method.
        exec(QStringLiteral("update SALESINVOICEHEADER set CHARGEFREIGHT=0, FREIGHTNETTAMOUNT=0 where INVOICENUMBER=:N"),
             {{QStringLiteral("N"), number}});
        refreshReads();
        TfrmBatchInvoicing *f = shown(number, mode);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), mode ? QStringLiteral("Direct Invoicing") : QStringLiteral("Batch Invoicing"));
        EXPECT_FALSE(f->btnFreightDetails->isEnabled());
        // Quay Cafe ships by "Van", which has freight of 25.00, while the invoice says "Courier".
        // In direct mode that switches the charge on and enables the button; in batch mode neither
        // moves.
        type(child(f, "edtCustomer"), QStringLiteral("Quay Cafe"));
        settle();
        db::DataSet &h = *f->qryMasterEntry_;
        EXPECT_EQ(h.fieldByName(QStringLiteral("BILLINGADDRESS1")).asString(), QStringLiteral("2 Quay Lane"));
        EXPECT_EQ(h.fieldByName(QStringLiteral("SHIPPINGMETHOD")).asString(),
                  mode ? QStringLiteral("Van") : QStringLiteral("Courier"));
        EXPECT_EQ(h.fieldByName(QStringLiteral("CHARGEFREIGHT")).asBool(), mode == 1);
        EXPECT_EQ(f->btnFreightDetails->isEnabled(), mode == 1);
        f->acSave->trigger();
        settle();
        // Checked after the save as well, so the method and the freight were stored together and
        // not just shown.
        EXPECT_EQ(stored(QStringLiteral("select SHIPPINGMETHOD || '|' || cast(FREIGHTNETTAMOUNT as numeric(18,2)) "
                                        "from SALESINVOICEHEADER where INVOICENUMBER='%1'").arg(number)),
                  mode ? QStringLiteral("Van|25.00") : QStringLiteral("Courier|0.00"));
        f->close();
        settle();
    }
}

// "Delivery Details" stores the header first and shows the invoice's
// source; its delivery customer brings that customer's delivery address
// and method, and the source is stored when the panel closes.
TEST_F(BatchInvoicingTest, DeliveryDetailsTakeTheDeliveryCustomersAddressAndAreStoredOnClose)
{
    // Gives Quay Cafe a delivery address that differs from its main one ("2 Quay Lane"), so the
    // check can tell which of the two the panel took.
    exec(QStringLiteral("update CUSTOMERMASTER set DELIVERYADDRESS1='Back door', DELIVERYCITY='Port Ellery' "
                        "where CUSTOMER='Quay Cafe'"));
    invoice(QStringLiteral("1002"));
    TfrmBatchInvoicing *f = shown(QStringLiteral("1002"));
    ASSERT_TRUE(f);
    // Starts an edit of the header and leaves it unsaved. The button has to store it before the
    // panel opens, which the two checks after the click confirm.
    QTest::mouseClick(child(f, "chkNotOnStatement"), Qt::LeftButton);
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    QTest::mouseClick(f->btnDeliveryDetails, Qt::LeftButton);
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("select NOTONSTATEMENT from SALESINVOICEHEADER")), QStringLiteral("1"));
    ASSERT_TRUE(f->pnlDeliveryDetails->isVisible());
    type(f->pnlDeliveryDetails->findChild<QWidget *>(QStringLiteral("edtGroupCustomer")), QStringLiteral("Quay Cafe"));
    settle();
    EXPECT_EQ(f->qryInvoiceGrouping_->fieldByName(QStringLiteral("GROUPADDRESS1")).asString(), QStringLiteral("Back door"));
    EXPECT_EQ(f->qryInvoiceGrouping_->fieldByName(QStringLiteral("SHIPPINGMETHOD")).asString(), QStringLiteral("Van"));
    // Hiding the panel is the whole of the saving step: no Save is triggered between the typing
    // and the check of the stored source.
    f->pnlDeliveryDetails->hide();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select GROUPCUSTOMER || '|' || GROUPADDRESS1 || '|' || GROUPCITY "
                                    "from SALESINVOICEGROUPING")),
              QStringLiteral("Quay Cafe|Back door|Port Ellery"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    f->close();
}

// The lines of a Planned direct invoice are typed into the line form and
// stored with the invoice; a generated one offers no "Add" there and no
// line editing; the pending customer of a new direct invoice goes to the
// next "Add" once.
TEST_F(BatchInvoicingTest, TheLinesPageEditsThePlannedDirectInvoicesLines)
{
    // Both invoices have the same two lines and are Planned; the type is what sets them apart.
    invoice(QStringLiteral("D1"), QStringLiteral("Harbour Marine"), true, QStringLiteral("Direct Invoice"));
    invoice(QStringLiteral("G1"));
    TfrmBatchInvoicing *f = shown(QStringLiteral("D1"), 1);
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    QTest::qWait(150);
    settle();
    // The screen could have moved off the page again, and the checks below would then look at the
    // wrong one.
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_TRUE(f->acAdd->isVisible());
    auto *pages = child<QTabWidget>(f, "pcLineEntry");
    ASSERT_TRUE(pages);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    // Compares the first three captions and leaves room for further pages behind them.
    EXPECT_EQ(captions.mid(0, 3), (QStringList{QStringLiteral("Invoice Line"), QStringLiteral("Line Properties"),
                                               QStringLiteral("Line Variants")}));
    // Goes to the second line, so that the text typed next must reach the line chosen and not
    // simply the first one.
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("CHAIN")));
    settle();
    QWidget *description = child(f, "edtLineDescription");
    ASSERT_TRUE(description && description->isEnabled());
    type(description, QStringLiteral("Galvanised chain"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select LINEDESCRIPTION from SALESINVOICELINES where INVOICENUMBER='D1' "
                                    "and LINECODE='CHAIN'")),
              QStringLiteral("Galvanised chain"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    f->close();
    settle();

    // The first screen is closed by now, so this opens a new one in batch mode.
    f = shown(QStringLiteral("G1"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    QTest::qWait(150);
    settle();
    EXPECT_FALSE(f->acAdd->isVisible());
    // On a generated invoice the quantity is closed, but the description can still be changed.
    EXPECT_FALSE(child(f, "edtInvoiceQty")->isEnabled());
    EXPECT_TRUE(child(f, "edtLineDescription")->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();

    // "New Direct Invoice": the customer goes to the next Add's "Create
    // Invoices", once. The centre hands it over by the screen's property.
    ASSERT_TRUE(f->setProperty("PendingCustomer", QStringLiteral("Dockside Fisheries")));
    EXPECT_EQ(f->pendingCustomer(), QStringLiteral("Dockside Fisheries"));
    // Replaces the name set before it, so the dialog must propose the latest customer.
    f->setPendingCustomer(QStringLiteral("Quay Cafe"));
    ui::clearShownMessages();
    QString proposed;
    // Prepared before the action, because the dialog is modal and holds trigger() until it closes.
    // The proposed name is read first and the dialog then rejected, so no invoice is made.
    whenModal([&proposed](QWidget *modal) {
        auto *dialog = qobject_cast<invoicing::TfrmNewInvoice *>(modal);
        ASSERT_TRUE(dialog) << "no Create Invoices dialog";
        proposed = dialog->edtCreditBillingCustomer->text();
        dialog->reject();
    });
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(proposed, QStringLiteral("Quay Cafe"));
    // The name is used up by the one "Add", even though the dialog was cancelled.
    EXPECT_TRUE(f->pendingCustomer().isEmpty());
    f->close();
}

// "Pay Now" takes a balance above 0 at rate 1 with the payments right.
// The Lines page's cells hold their values whole: the line type's longest
// value, and the price with its tax (held to ten places) to four places.
TEST_F(BatchInvoicingTest, TheLinesPageShowsTheLineTypeAndInclusivePriceWhole)
{
    invoice(QStringLiteral("D1"), QStringLiteral("Harbour Marine"), true, QStringLiteral("Direct Invoice"));
    // invoice() does not fill this column, so the price with tax is set here: 10 + 1.50.
    exec(QStringLiteral("update SALESINVOICELINES set INVOICEUNITINCLPRICE = 11.5 where INVOICENUMBER = 'D1'"));
    refreshReads();
    TfrmBatchInvoicing *f = shown(QStringLiteral("D1"), 1);
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    QTest::qWait(150);
    settle();
    ui::TGridDBTableView *view = f->documentLinesView();
    ASSERT_TRUE(view);
    // The columns are found by field name rather than by a fixed position, so their order may
    // change. A field that has no column is caught by the two checks that follow.
    const auto columnOf = [view](const char *field) {
        return int(view->columns().indexOf(view->columnByFieldName(QLatin1String(field))));
    };
    ASSERT_GE(columnOf("CODETYPE"), 0);
    ASSERT_GE(columnOf("INVOICEUNITINCLPRICE"), 0);
    // Measured in the view's own font, with 8 pixels to spare, so the check holds on a computer
    // with other fonts.
    EXPECT_GE(view->columnWidth(columnOf("CODETYPE")),
              view->fontMetrics().horizontalAdvance(QStringLiteral("Descriptor Code")) + 8);
    // Reads the text the cell displays, not the field's value: 11.5 has to appear with four
    // decimals.
    EXPECT_EQ(view->model()->index(0, columnOf("INVOICEUNITINCLPRICE")).data(Qt::DisplayRole).toString(),
              QStringLiteral("11.5000"));
}

// "Pay Now" depends on three things: a balance, an exchange rate of 1, and the action for customer
// payments being enabled. Of the 69.00 invoice 46 is paid, which leaves 23.00. The first case
// meets all three conditions, and each case after it breaks a single one.
TEST_F(BatchInvoicingTest, PayNowNeedsABalanceAtRateOneAndThePaymentsRight)
{
    invoice(QStringLiteral("1002"));
    paid(QStringLiteral("1002"), QStringLiteral("46"));
    ASSERT_EQ(stored(QStringLiteral("select cast(BALANCEDUE as numeric(18,2)) from SALESINVOICEHEADER")),
              QStringLiteral("23.00"));
    // The main window's action stands for the right to payments. It belongs to the program and not
    // to this screen, so the test sets it back to enabled at the end.
    ui::TAction *payments = common::MainAction(QStringLiteral("acCustomerPayments"));
    ASSERT_TRUE(payments);
    TfrmBatchInvoicing *f = shown(QStringLiteral("1002"));
    ASSERT_TRUE(f);
    struct Case {
        const char *rate;
        bool right;
        const char *paidMore;
        bool enabled;
    };
    // The case that pays the last 23 must come last, since the payment stays in the database and
    // the balance would be 0 for whatever followed. Rate and right are set afresh each time.
    for (const Case &c : {Case{"1", true, nullptr, true}, Case{"1.25", true, nullptr, false},
                          Case{"1", false, nullptr, false}, Case{"1", true, "23", false}}) {
        SCOPED_TRACE(std::string(c.rate) + (c.right ? " right" : " no right") + (c.paidMore ? " paid" : ""));
        exec(QStringLiteral("update SALESINVOICEHEADER set EXCHANGERATE=%1").arg(QLatin1String(c.rate)));
        if (c.paidMore)
            paid(QStringLiteral("1002"), QLatin1String(c.paidMore));
        refreshReads();
        payments->setEnabled(c.right);
        // The changes were written past the screen, so it has to read the header again and then
        // apply its rules; the button would otherwise still show the previous case.
        f->rereadHeader();
        f->applyHeaderRules();
        EXPECT_EQ(f->btnPayNow->isEnabled(), c.enabled);
    }
    payments->setEnabled(true);
    ui::clearShownMessages();
    f->close();
}

// Printed with lines: "Credit" on the list, "Delete" on the lines, and the
// database keeps its lines; printed without lines it goes; a Planned one
// takes its groups, lines, variants and properties along.
TEST_F(BatchInvoicingTest, TheDeleteActionCreditsPrintedInvoicesAndDeletesTheRest)
{
    // P1 is printed and has lines, P2 is printed without lines, and D3 is Planned with everything
    // below it filled in. The three stand for credit, delete and delete with all that belongs to
    // it.
    invoice(QStringLiteral("P1"));
    printed(QStringLiteral("P1"));
    invoice(QStringLiteral("P2"), QStringLiteral("Harbour Marine"), false);
    printed(QStringLiteral("P2"));
    invoice(QStringLiteral("D3"));
    // Copies from the lines, so each variant points by HEADERSYSUNIQUEID at a line that exists.
    // The properties below are tied in the same way.
    exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, LINECODE, VARIANTQTY, HEADERSYSUNIQUEID) "
                        "select INVOICENUMBER, LINECODE, INVOICEQTY, SYSUNIQUEID from SALESINVOICELINES "
                        "where INVOICENUMBER='D3'"));
    exec(QStringLiteral("insert into SALESINVLINEPROPERTIES (INVOICENUMBER, LINECODE, PROPERTYNAME, PROPERTYVALUE, "
                        "HEADERSYSUNIQUEID) select INVOICENUMBER, LINECODE, 'Colour', 'Red', SYSUNIQUEID "
                        "from SALESINVOICELINES where INVOICENUMBER='D3'"));
    refreshReads();
    ASSERT_EQ(stored(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER='P1'")), QStringLiteral("Printed"));

    TfrmBatchInvoicing *f = open();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("INVOICENUMBER"), QStringLiteral("P1")));
    settle();
    f->updateDeleteCaption();
    EXPECT_EQ(f->acDelete->text(), QStringLiteral("Credit"));
    ui::clearShownMessages();
    // "Credit" asks how to credit; cancelled, nothing is made.
    QString asked;
    // Notes the title and closes the dialog without a choice, which is how a user cancels it.
    whenModal([&asked](QWidget *modal) {
        asked = modal->windowTitle();
        modal->close();
    });
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(asked, QStringLiteral("Credit Options"));
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER='P1'")), 1);
    // Three invoices went in, and a fourth would be a credit made in spite of the cancel.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("1=1")), 3);

    // On its lines the action deletes, and the database refuses.
    f->showEntryPage();
    QTest::qWait(150);
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_EQ(f->acDelete->text(), QStringLiteral("Delete"));
    auto *frame = f->tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), QStringLiteral("Invoice No: P1 [Printed]"));
    // Says yes to the question before the delete, so that the attempt really reaches the database,
    // and OK to the refusal that comes back.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == kPrintedRefused ? ui::mrOk : ui::mrYes;
    });
    f->acDelete->trigger();
    settle();
    // Taken off at once, so that the later steps do not get answers meant for this one.
    ui::setMessageAnswerer({});
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(kPrintedRefused)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES"), QStringLiteral("INVOICENUMBER='P1'")), 2);
    // The lines on the screen must still be there too, not just those in the database: the refused
    // delete may not leave a gap in the list.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    f->close();
    settle();

    // A printed invoice without lines, and a Planned one, are deleted.
    f = open();
    ASSERT_TRUE(f);
    // From here on each question is answered with yes, since both deletes are expected to go
    // through.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    for (const char *number : {"P2", "D3"}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("INVOICENUMBER"), QLatin1String(number)));
        settle();
        // Works the caption out for the invoice just located. P2 is printed too, yet it offers
        // "Delete" because it has no lines.
        f->updateDeleteCaption();
        EXPECT_EQ(f->acDelete->text(), QStringLiteral("Delete"));
        f->acDelete->trigger();
        settle();
        EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER='%1'").arg(QLatin1String(number))), 0)
            << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    ui::setMessageAnswerer({});
    // An invoice deleted without these would leave rows that belong to nothing.
    for (const char *table : {"SALESINVOICEGROUPING", "SALESINVOICELINES", "SALESINVLINEVARIANTS", "SALESINVLINEPROPERTIES"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("INVOICENUMBER='D3'")), 0) << table;
    f->close();
}

// Ctrl+P runs "Invoice" for the printer with the invoice's conditions and
// addresses; the real runner's PDF of the layout holds the invoice; the
// header is read again. Ctrl+S saves and prints nothing.
TEST_F(BatchInvoicingTest, CtrlPPrintsTheInvoiceAndCtrlSOnlySaves)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    useSeedOutput(QStringLiteral("Invoice"), QStringLiteral("Invoice.fr3"));
    invoice(QStringLiteral("1002"));
    QList<core::OutputRunArgs> runs;
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/invoice1002.pdf");
    // Removed first, so that the file found later can't be one from an earlier run.
    QFile::remove(pdf);
    // Keeps the arguments as the screen gave them and then runs the real runner with a changed
    // copy. The checks on device and addresses therefore see the screen's values, while the output
    // lands in a file.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) {
        runs << args;
        // The program's runner, to a PDF of its own.
        core::OutputRunArgs a = args;
        a.DeviceIndex = reporting::dcEmailDirect;
        a.EmailAddress = reporting::kExportOnly;
        a.CCAddress = pdf;
        reporting::RunOutputByName(a);
    };
    TfrmBatchInvoicing *f = shown(QStringLiteral("1002"));
    ASSERT_TRUE(f);
    // Sent as a key to the form, so the shortcut is tested along with the action behind it.
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    settle();
    ASSERT_EQ(runs.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // A reference into the list, good as long as no further run is added; the check at the end
    // that the size is still 1 covers that.
    const core::OutputRunArgs &a = runs.first();
    EXPECT_EQ(a.OutputName, QStringLiteral("Invoice"));
    EXPECT_EQ(a.DeviceIndex, 2);
    EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
    // Each condition is a quoted pair of name and value parted by a semicolon, and several are
    // joined by commas, as in the line below with the customer type and the customer.
    EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;1002\""));
    EXPECT_EQ(a.SpecificFormConditions, QStringLiteral("\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
    EXPECT_EQ(a.PrintOptionsMsg, QStringLiteral("Customer Preference: "));
    EXPECT_EQ(a.EmailAddress, QStringLiteral("accounts@harbour-marine.example"));
    EXPECT_EQ(a.CCAddress, QStringLiteral("copies@harbour-marine.example"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 69.00 is stored by no insert of this test; on the page it is the sum of the two lines and
    // the freight with their tax.
    for (const char *word : {"1002", "Harbour Marine", "ROPE", "CHAIN", "69.00"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
    // Sent to the printer, the invoice is marked printed, and the header
    // shows it.
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER='1002'")),
              QStringLiteral("Printed"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVOICESTATUS")).asString(), QStringLiteral("Printed"));

    // Ctrl+S on Detail saves, never previews.
    invoice(QStringLiteral("1003"));
    // Uses the screen that is still open, which has to change from 1002 to 1003.
    invoicing::ShowBatchInvoicing(0, QStringLiteral("1003"));
    QTest::qWait(150);
    settle();
    QTest::mouseClick(child(f, "chkNotOnStatement"), Qt::LeftButton);
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    // Pressed in the check box, where the focus would be after the click, and not on the form, so
    // the shortcut has to work from inside a control.
    QTest::keyClick(child(f, "chkNotOnStatement"), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // Still the one run from Ctrl+P.
    EXPECT_EQ(runs.size(), 1);
    EXPECT_EQ(stored(QStringLiteral("select NOTONSTATEMENT from SALESINVOICEHEADER where INVOICENUMBER='1003'")),
              QStringLiteral("1"));
    f->close();
}

// The screen's Reports lists the outputs named for "Batch Invoicing":
// "Invoice" is there, and its Screen previews the invoice on view. A
// company whose outputs still name "Sales Invoices" lists them once its
// database took the version step.
TEST_F(BatchInvoicingTest, ReportsListsTheInvoiceAndItsScreenPreviewsTheInvoiceShown)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    useSeedOutput(QStringLiteral("Invoice"), QStringLiteral("Invoice.fr3"));
    invoice(QStringLiteral("1002"));
    // A second invoice for another customer, so that a preview of the wrong one can be told by its
    // name.
    invoice(QStringLiteral("1003"), QStringLiteral("Quay Cafe"));
    QList<core::OutputRunArgs> runs;
    core::OutputRunResult ran;
    // Passes the arguments on unchanged, so the dialogs and the preview really come up. The result
    // is kept for the failure text further down.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) {
        runs << args;
        ran = reporting::RunOutputByName(args);
    };
    // The company's step of the update script, as the update program runs it.
    QFile updates(testsupport::schemaDir() + QStringLiteral("/DBUpdate.sql"));
    ASSERT_TRUE(updates.open(QIODevice::ReadOnly));
    QString step;
    // Found by what it does, so a renumbered step is still found.
    for (const core::UpdateScriptBlock &block : core::UpdateScriptBlocks(QString::fromUtf8(updates.readAll())))
        if (block.Text.contains(QLatin1String("SPECIFICSCREEN = 'Batch Invoicing'"))
            && block.Text.contains(QLatin1String("'Sales Invoices'")))
            step = block.Text;
    ASSERT_FALSE(step.isEmpty());
    // The new company comes first, because the second pass renames its output to the old screen
    // name and then runs the step on it. Everything after that is the same for both, so an updated
    // company must behave like a new one.
    for (const bool olderCompany : {false, true}) {
        SCOPED_TRACE(olderCompany ? "a company named for Sales Invoices, updated" : "a new company");
        if (olderCompany) {
            exec(QStringLiteral("update OUTPUTMASTER set SPECIFICSCREEN = 'Sales Invoices' "
                                "where OUTPUTNAME = 'Invoice'"));
            db::runSqlScript(core::companyDatabase(), step);
            refreshReads();
        }
        EXPECT_EQ(stored(QStringLiteral("select SPECIFICSCREEN from OUTPUTMASTER where OUTPUTNAME = 'Invoice'")),
                  QStringLiteral("Batch Invoicing"));
        TfrmBatchInvoicing *f = shown(QStringLiteral("1003"));
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->btnReports && f->btnReports->isVisible());
        QTest::mouseClick(f->btnReports, Qt::LeftButton);
        settle();
        QMenu *menu = f->reportsMenu;
        ASSERT_TRUE(menu);
        QStringList listed;
        QAction *invoiceReport = nullptr;
        // Goes through the whole menu rather than stopping at the match, so that a failure can say
        // what was listed.
        for (QAction *a : menu->actions()) {
            listed << a->text();
            if (a->text() == QLatin1String("Invoice"))
                invoiceReport = a;
        }
        ASSERT_TRUE(invoiceReport) << "Reports lists: " << listed.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(menu->isVisible());
        // The menu is closed first and the entry triggered directly below, so no open popup is in
        // the way of the dialogs.
        menu->hide();
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/reports-invoice.pdf");
        QFile::remove(pdf);
        bool asked = false, previewed = false;
        // The invoice, not the proforma, to the screen.
        whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmProforma *>(w) != nullptr; },
                    [&asked](QWidget *w) {
                        auto *d = static_cast<core::TfrmProforma *>(w);
                        asked = true;
                        d->rbInvoice->setChecked(true);
                        d->chbxPreview->setChecked(true);
                        d->btnOK->click();
                    });
        whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmPrintOption *>(w) != nullptr; },
                    [](QWidget *w) { static_cast<core::TfrmPrintOption *>(w)->btnScreen->click(); }, [] {});
        whenModalUp([](QWidget *w) { return qobject_cast<report::ReportPreviewDialog *>(w) != nullptr; },
                    [&previewed, &pdf](QWidget *w) {
                        auto *d = static_cast<report::ReportPreviewDialog *>(w);
                        previewed = true;
                        QString error;
                        // Writes the pages of the preview itself to a PDF, so that the text
                        // checked is what the user had on view.
                        EXPECT_TRUE(report::exportByKind(*d->preview()->pages(), QStringLiteral("PDF"), pdf, &error))
                            << error.toStdString();
                        // Closes the preview, which lets the trigger below return.
                        d->reject();
                    });
        // The list outlives the passes, and the second one would otherwise count the run of the
        // first.
        runs.clear();
        invoiceReport->trigger();
        settle();
        // Drops answers whose dialog did not come. They hold references to variables of this pass
        // and must not fire in the next one.
        modalTimers.reset();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs.first().OutputName, QStringLiteral("Invoice"));
        EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;1003\""));
        EXPECT_TRUE(asked) << int(ran.Outcome) << ran.Failure.toStdString();
        ASSERT_TRUE(previewed) << messageTexts().join(QLatin1Char('|')).toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QLatin1String("1003")) && text.contains(QLatin1String("Quay Cafe"))) << text.toStdString();
        // 1002 belongs to Harbour Marine, so this name on the page would mean that more than the
        // invoice shown was printed.
        EXPECT_FALSE(text.contains(QLatin1String("Harbour Marine"))) << text.toStdString();
        ui::clearShownMessages();
        f->close();
        settle();
    }
}

// An invoice whose output never left (no printer, the mail window closed,
// the mail server not there) is not the customer's copy: it stays "Not
// Printed" and "Planned" with its lines open, and the next batch of
// unprinted invoices offers it again. The program's own runner and mail
// window do the work.
TEST_F(BatchInvoicingTest, AnInvoiceThatNeverLeftStaysNotPrintedAndPlanned)
{
    useSeedOutput(QStringLiteral("Invoice"), QStringLiteral("Invoice.fr3"));
    invoice(QStringLiteral("D1"), QStringLiteral("Harbour Marine"), true, QStringLiteral("Direct Invoice"));
    // The outgoing server is a loopback port that nobody listens on.
    quint16 closedPort = 0;
    {
        // Listening without a port number makes the system pick a free one. The probe closes at
        // the end of the block, which leaves a port number with no listener behind it, so a
        // connection to it is refused at once.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    // Leaves the new row as the only mail setup, so the send can't use another server.
    exec(QStringLiteral("delete from QUEUEMASTER"));
    exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSESSL) "
                        "values ('127.0.0.1', :PORT, 'invoices@tarvane.test', 0)"),
         {{QStringLiteral("PORT"), closedPort}});
    refreshReads();
    const documentstest::ProgramOutputsWithoutPrinter noPrinter;

    // How the mail window is met in a case: not expected, closed straight away, or sent first and
    // then closed.
    enum Answer { NoWindow, CloseWindow, SendThenClose };
    const struct {
        const char *name;
        Qt::Key key;
        Answer answer;
        QString message; // how the message the user saw begins
    } cases[] = {
        {"Ctrl+P, no printer", Qt::Key_P, NoWindow, reporting::kNoPrinter},
        {"Ctrl+E, the mail window closed", Qt::Key_E, CloseWindow, QString()},
        {"Ctrl+E, the mail server not there", Qt::Key_E, SendThenClose, reporting::kMailNotSent},
    };
    TfrmBatchInvoicing *f = shown(QStringLiteral("D1"), 1);
    ASSERT_TRUE(f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::clearShownMessages();
        bool windowShown = false;
        // No answer is prepared for the printing case. The window is looked for by type, because
        // the progress window is modal as well and would otherwise take the answer.
        if (c.answer != NoWindow)
            // The progress of the report's preparing comes first.
            whenModalUp([](QWidget *modal) { return qobject_cast<reporting::TfrmComposeEmail *>(modal) != nullptr; },
                        [&windowShown, &c](QWidget *modal) {
                auto *window = qobject_cast<reporting::TfrmComposeEmail *>(modal);
                windowShown = true;
                EXPECT_EQ(window->edtTo->text(), QStringLiteral("accounts@harbour-marine.example"));
                ASSERT_EQ(window->lstAttachments->count(), 1);
                // The send fails and leaves the window open, so Cancel is clicked after it as
                // well; without that the shortcut's call would not come back.
                if (c.answer == SendThenClose)
                    QTest::mouseClick(window->btnSend, Qt::LeftButton);
                QTest::mouseClick(window->btnCancel, Qt::LeftButton);
            });
        // The case before ended on the Lines page, and each one is to start from "Detail".
        f->pcMaster->setCurrentWidget(f->tsDetail);
        activate(f);
        settle();
        QTest::keyClick(f, c.key, Qt::ControlModifier);
        settle();
        // True for the two mail cases and false for printing: the window must come when expected
        // and stay away when not.
        EXPECT_EQ(windowShown, c.answer != NoWindow);
        const QStringList shownTexts = messageTexts();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shownTexts.isEmpty()) << shownTexts.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(shownTexts.size(), 1) << shownTexts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(shownTexts.first().startsWith(c.message)) << shownTexts.first().toStdString();
            // The mail failure says what failed, not only that it did.
            if (c.message == reporting::kMailNotSent) {
                // More than three characters beyond the fixed opening, so a colon and a blank
                // alone would not pass for a reason.
                EXPECT_GT(shownTexts.first().size(), c.message.size() + 3) << shownTexts.first().toStdString();
            }
        }
        EXPECT_EQ(stored(QStringLiteral("select PRINTSTATUS || '|' || INVOICESTATUS from SALESINVOICEHEADER "
                                        "where INVOICENUMBER='D1'")),
                  QStringLiteral("Not Printed|Planned"));
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVOICESTATUS")).asString(), QStringLiteral("Planned"));
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(150);
        settle();
        // Status texts are not enough: the line form must be open too, as it is for a Planned
        // direct invoice.
        EXPECT_TRUE(child(f, "edtInvoiceQty")->isEnabled());
        EXPECT_TRUE(child(f, "edtLineDescription")->isEnabled());
        EXPECT_TRUE(f->acAdd->isVisible());
    }
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->close();
    settle();

    // Batch Invoice Printing's "Not Printed" offers it again.
    invoicing::TfrmBatchInvPrinting printing;
    invoicing::NewBatchPrintSelection(*printing.tblNewInvoice_);
    printing.tblNewInvoice_->post();
    printing.buildList();
    ASSERT_EQ(printing.tblBatchPrinting_->recordCount(), 1);
    EXPECT_EQ(printing.tblBatchPrinting_->valueAt(0, QStringLiteral("INVOICENUMBER")).toString(), QStringLiteral("D1"));
}

// An output still running keeps the screen open.
TEST_F(BatchInvoicingTest, ClosingWhileItsOutputRunsKeepsTheScreen)
{
    invoice(QStringLiteral("1002"));
    TfrmBatchInvoicing *f = open();
    ASSERT_TRUE(f);
    {
        // Makes an output appear to be running for this form by its object name. The mark goes at
        // the end of the block, and the same close() that was refused inside it then succeeds.
        common::ActiveFormNameScope running(f->objectName());
        ui::clearShownMessages();
        f->close();
        settle();
        EXPECT_EQ(lastMessageText(), common::kReportStillProcessing);
        EXPECT_TRUE(f->isVisible());
    }
    f->close();
    settle();
    EXPECT_EQ(invoicing::BatchInvoicingScreen(), nullptr);
}

// The delivery screen's invoicing reaches this screen and its run: a
// delivery that has nothing to invoice says so and the one-step screen
// closes again. While the screen edits, the call is ignored.
TEST_F(BatchInvoicingTest, TheDeliveryRoadReachesTheScreenAndAnEditKeepsItAsItIs)
{
    EXPECT_FALSE(invoicing::IsBatchInvoicingOpen());
    ui::clearShownMessages();
    // No delivery 41 was entered, so the run finds nothing to invoice. The call goes through the
    // host, as the delivery screen makes it.
    core::invoicingHost().InvoiceSalesDelivery(41, true);
    settle();
    EXPECT_EQ(lastMessageText(), invoicing::kNoInvoicesForOrder);
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Invoicing is not available yet")));
    // Starts as true, so that the false expected below must have been written by the call. The
    // return value tells that the question was answered, the variable holds the answer.
    bool open = true;
    EXPECT_TRUE(core::invoicingHost().IsBatchInvoicingOpen(open));
    EXPECT_FALSE(open);
    EXPECT_EQ(invoicing::BatchInvoicingScreen(), nullptr);

    invoice(QStringLiteral("1002"));
    TfrmBatchInvoicing *f = shown(QStringLiteral("1002"));
    ASSERT_TRUE(f);
    QTest::mouseClick(child(f, "chkNotOnStatement"), Qt::LeftButton);
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    ui::clearShownMessages();
    // Another delivery number than above, so that 42 in the options would prove this call got
    // through to them.
    core::invoicingHost().InvoiceSalesDelivery(42, true);
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    db::DataSet &options = *f->findChild<db::DataSet *>(QStringLiteral("tblNewInvoice_"));
    // The empty test comes first, so that no field is read from a table without a row.
    EXPECT_TRUE(options.isEmpty() || options.fieldByName(QStringLiteral("FROMDELNO")).asInt() != 42);
    f->acCancel->trigger();
    settle();
    f->close();
}


// A delivery shipped without a date (here by a bare status update, as any
// road writes it) is dated by the database, so "Create Invoices" with its
// defaults (invoices up to today) finds it; the invoice's source names the
// day it was shipped.
TEST_F(BatchInvoicingTest, CreateInvoicesWithItsDefaultsInvoicesADeliveryShippedWithoutADate)
{
    // Enters the order, its line, the delivery, its line and what was picked, in that order, since
    // each refers to those before it. The ids are given outright so that the links can name them:
    // 9001 is the order line, 9101 the delivery line. The delivery starts "InPicking" with no
    // date, and the last statement ships it without giving one.
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTYLE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, "
                         "CURRENCYCODE) values ('SO9', 'Delivery', 'Open', 'Harbour Marine', 'Harbour Marine', 'NZD')"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                         "ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, TAXCODE) values (9001, 'SO9', 10, 'Descriptor Code', "
                         "'ROPE', 'EA', 4, 10, 1.5, 'GST')"),
          QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS, "
                         "DELIVERYCUSTOMER, CHARGEFREIGHT) values (9100, 91, 'SO9', 'InPicking', 'Harbour Marine', 0)"),
          QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, LINENUMBER, CODETYPE, "
                         "LINECODE, LINEUNIT, REQUIREDQTY, SALESLINESYSID) values (9101, 91, 'SO9', 10, "
                         "'Descriptor Code', 'ROPE', 'EA', 4, 9001)"),
          QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKEDQTY, "
                         "HEADERSYSUNIQUEID, SALESLINESYSID) values ('SO9', 91, 'Descriptor Code', 'ROPE', 4, 9101, "
                         "9001)"),
          QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=91")});
    const QDate today = QDate::currentDate();
    // The premise of the test: had the database not filled in the date, the default date limit
    // could not find this delivery.
    EXPECT_EQ(stored(QStringLiteral("select DELIVERYDATE from SALESDELIVERYHEADER where DELIVERYNO=91")),
              today.toString(Qt::ISODate));

    TfrmBatchInvoicing *f = open();
    ASSERT_TRUE(f);
    bool asked = false;
    whenModal([&asked](QWidget *modal) {
        auto *d = qobject_cast<invoicing::TfrmNewInvoice *>(modal);
        ASSERT_TRUE(d) << "no Create Invoices";
        asked = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Create Invoices"));
        // Ticks sales deliveries and changes nothing else, so the dates stay at the dialog's
        // defaults.
        QTest::mouseClick(d->chbxIncSalesDeliverys, Qt::LeftButton);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    ui::clearShownMessages();
    f->acAdd->trigger();
    settle();
    // Without the dialog nothing was created, and this says so before the search for an invoice
    // fails.
    ASSERT_TRUE(asked);
    // The number is given by the run and not known beforehand, so it is looked up through the
    // order it came from.
    const QString invoice = stored(QStringLiteral("select INVOICENUMBER from SALESINVOICEGROUPING where ORDERNUMBER='SO9'"));
    ASSERT_FALSE(invoice.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The source text holds the date in the program's short format, or the system's when the
    // program has none. The expected text is built in the same way, so the test does not depend on
    // the computer's regional settings.
    QString format = core::run().RunFormatSettings.shortDateFormat;
    if (format.isEmpty())
        format = QLocale().dateFormat(QLocale::ShortFormat);
    EXPECT_EQ(stored(QStringLiteral("select GROUPREFERENCE from SALESINVOICEGROUPING where INVOICENUMBER='%1'").arg(invoice)),
              QStringLiteral("Sales Delivery: 91 (Shipped on %1)").arg(today.toString(format)));
    // Four at 10.00 plus 1.50 tax: 4 x 11.50 = 46.00.
    EXPECT_EQ(stored(QStringLiteral("select cast(INVOICEQTY as integer) || '|' || EXTENDEDTOTALPRICE from "
                                    "SALESINVOICELINES where INVOICENUMBER='%1'").arg(invoice)),
              QStringLiteral("4|46.00"));
    // After the run the screen has left the list for the entry page.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    f->close();
}

} // namespace
