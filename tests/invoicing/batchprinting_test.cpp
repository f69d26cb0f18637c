// Batch invoice printing: the selection dialog and the invoices its
// conditions list, the runs each customer's output method makes, the
// invoices only marked printed, the ticked rows the grid's filter hides,
// and the invoices on paper through the demo company's invoice layouts.
#include "../app/documentprint.h"
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "core/standins.h"
#include "documents/selectionpage.h"
#include "invoicing/frmbatchinvprinting.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sets up two customers with one invoice each, so a default list has row 0 for 1001 of C1 and row
// 1 for 1002 of C2. C1 has an output method and three different addresses, which lets a test tell
// which address a run took. C2 has neither, and so covers the blank cases.
class BatchPrintingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below need its database.
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, CUSTOMEREMAIL, "
                             "INVOICEEMAIL, INVOICEEMAILCC) values ('C1', 'C1', 'Print Only', 'office@c1.example', "
                             "'accounts@c1.example', 'boss@c1.example')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('C2', 'C2')")});
        invoice("1001", "C1");
        invoice("1002", "C2");
        // Cleared after the data is in, so that messageTexts() in a test holds only what the test
        // itself brought up.
        ui::clearShownMessages();
        testsupport::setUpDone("BatchPrintingTest");
    }

    void TearDown() override
    {
        // The answerer is set through a free function and outlives the fixture object, so it is
        // emptied here; otherwise a "Yes" chosen in one test would go on answering the messages of
        // the next.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // Writes one invoice with a single line of 2 at 50, which gives the 100.00 that the list and
    // the printed page are checked for. The default date of today keeps the invoice inside the
    // selection's default "up to today".
    void invoice(const char *Number, const char *Customer, const QDate &Date = QDate::currentDate())
    {
        rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('%1', :D, '%2')")
                  .arg(QLatin1String(Number), QLatin1String(Customer)),
              QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, "
                             "LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE) "
                             "values ('%1', 1, 10, 'BOLT', 'Bolt', 2, 50, 100)")
                  .arg(QLatin1String(Number))});
        // The date is written by a statement of its own, so the header ends on Date whatever value
        // the insert bound to :D.
        exec(QStringLiteral("update SALESINVOICEHEADER set INVOICEDATE = :D where INVOICENUMBER = :N"),
             {{QStringLiteral("D"), Date}, {QStringLiteral("N"), QLatin1String(Number)}});
        refreshReads();
    }

    // Puts the statuses of the invoices in one string in number order, such as "1001:Printed
    // 1002:Not Printed", so that one comparison checks the marked and the unmarked ones together.
    // A null status would make its entry null, and list() leaves nulls out.
    QString printStatuses() const
    {
        return committed(QStringLiteral("select list(INVOICENUMBER || ':' || PRINTSTATUS, ' ') from "
                                        "(select INVOICENUMBER, PRINTSTATUS from SALESINVOICEHEADER order by 1)"))
            .toString();
    }

    // The screen over a selection record as the dialog leaves it.
    static void select(invoicing::TfrmBatchInvPrinting &f, const std::function<void(db::DataSet &)> &Change = {})
    {
        // An empty table gets the default selection. On a second call for the same screen the
        // existing record is edited instead, so conditions chosen earlier stay in force unless
        // Change alters them.
        db::MemTable &t = *f.tblNewInvoice_;
        if (t.isEmpty())
            invoicing::NewBatchPrintSelection(t);
        else
            t.edit();
        // Change runs while the record is open for writing, so it can set fields without calling
        // edit() itself.
        if (Change)
            Change(t);
        // The record is posted before the list is built, so that buildList() works from finished
        // values and not from an open edit.
        t.post();
        f.buildList();
    }

    // Reads by row index, which leaves the current record where it is. The order is that of the
    // table, so callers compare both the content and the order of the list.
    static QStringList listed(invoicing::TfrmBatchInvPrinting &f)
    {
        QStringList numbers;
        for (int r = 0; r < f.tblBatchPrinting_->recordCount(); ++r)
            numbers << db::variantText(f.tblBatchPrinting_->valueAt(r, QStringLiteral("INVOICENUMBER")));
        return numbers;
    }

    // Finds the column by the caption a user sees and returns the text the grid shows, so "100.00"
    // is checked as formatted. An unknown caption records a failure and returns a null string, and
    // the calling test then carries on.
    static QString cell(invoicing::TfrmBatchInvPrinting &f, int Row, const QString &Caption)
    {
        ui::TGridView *view = f.pnlList->view();
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->column(c)->caption() == Caption)
                return view->dataModel()->text(Row, c);
        ADD_FAILURE() << "no column " << Caption.toStdString();
        return {};
    }

    // Ten rounds with a short wait, about 50 ms in all, because handling one event can post
    // another or start a short timer that a single processEvents() would miss.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // Clicks six pixels from the left edge. A check box reacts only on its box and text, so a
    // click in the middle of a wide one could land on empty space; a push button takes the click
    // at this point just as well.
    static void click(QAbstractButton *Button)
    {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
        settle();
    }

    // Gives the same answer to each message until it is replaced or TearDown clears it. Button is
    // captured by value because the answerer is called after this function has returned.
    static void answer(int Button)
    {
        ui::setMessageAnswerer([Button](const ui::MessageRequest &) { return Button; });
    }
};

TEST_F(BatchPrintingTest, TheSelectionDialogStartsOnUnprintedUpToTodayAndHandsBackWhatWasChosen)
{
    // Left empty on purpose: the dialog has to supply the default record itself, and the single
    // record expected after OK shows that it was handed back here.
    db::MemTable selection;
    invoicing::TfrmBatchPrintSelection d(selection);
    activate(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Batch Invoice Printing Selection"));
    auto *status = d.findChild<QComboBox *>(QStringLiteral("cbxPrintStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentText(), QStringLiteral("Not Printed"));
    EXPECT_EQ(d.tblSelection_->fieldByName(QStringLiteral("INVDATETO")).asDateTime().date(), QDate::currentDate());
    EXPECT_FALSE(d.findChild<QWidget *>(QStringLiteral("edtSiteName"))->isEnabled());
    status->setFocus();
    // Two presses move the focused combo box two entries on. Real keys are used so that the change
    // passes through the control's own handling on its way to the record.
    QTest::keyClick(status, Qt::Key_Down);
    QTest::keyClick(status, Qt::Key_Down);
    settle();
    ASSERT_EQ(status->currentText(), QStringLiteral("Both"));
    click(d.findChild<QCheckBox *>(QStringLiteral("chbxExcludePOS")));
    click(d.findChild<QCheckBox *>(QStringLiteral("chbxSpecificSite")));
    EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("edtSiteName"))->isEnabled());
    click(d.btnOK);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    ASSERT_EQ(selection.recordCount(), 1);
    EXPECT_EQ(selection.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).asString(), QStringLiteral("Both"));
    EXPECT_TRUE(selection.fieldByName(QStringLiteral("EXCLUDEPOS")).asBool());
    EXPECT_TRUE(selection.fieldByName(QStringLiteral("SPECIFICSITE")).asBool());
    // The end date was not touched in the dialog, so this checks that untouched defaults come back
    // along with the changed fields.
    EXPECT_EQ(selection.fieldByName(QStringLiteral("INVDATETO")).asDateTime().date(), QDate::currentDate());

    // Opened again, it shows the caller's record; Cancel leaves it alone.
    invoicing::TfrmBatchPrintSelection again(selection);
    activate(&again);
    EXPECT_EQ(again.findChild<QComboBox *>(QStringLiteral("cbxPrintStatus"))->currentText(), QStringLiteral("Both"));
    // Gives Cancel something to discard. Without this change the last check would hold even if
    // Cancel wrote the record back.
    again.findChild<QComboBox *>(QStringLiteral("cbxPrintStatus"))->setCurrentIndex(0);
    click(again.btnCancel);
    EXPECT_EQ(selection.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).asString(), QStringLiteral("Both"));
}

TEST_F(BatchPrintingTest, EachConditionNarrowsTheListAndAnEmptyOneIsOff)
{
    // With the fixture's two, the invoices are: 1001 and 1002 unprinted, 1003 of C1 printed, 1004
    // of C2 from a POS order, and 1005 of C1 dated three days ahead. Each condition below is meant
    // to separate at least one of them from the others.
    invoice("1003", "C1");
    exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '1003'"));
    invoice("1004", "C2");
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, ORDERNUMBER) "
                        "values ('1004', 1, 'POS', '77')"));
    invoice("1005", "C1", QDate::currentDate().addDays(3));
    refreshReads();
    // GROUPORDERNUMBERS is not written by the test but follows in the database from the grouping
    // row. Asserting it here stops the test if 1004 is not a POS invoice, rather than letting the
    // POS case fail for an unclear reason.
    ASSERT_TRUE(committed(QStringLiteral("select GROUPORDERNUMBERS from SALESINVOICEHEADER where INVOICENUMBER = '1004'"))
                    .toString()
                    .startsWith(QStringLiteral("POS:")));
    // The same day that 1005 was given, so a range from this day to this day matches that invoice
    // alone.
    const QDate later = QDate::currentDate().addDays(3);
    // An empty change leaves the default selection as it is. The expected numbers are in list
    // order, because the whole list is compared at once.
    const struct {
        const char *what;
        std::function<void(db::DataSet &)> change;
        QStringList expected;
    } cases[] = {
        {"the defaults", {}, {"1001", "1002", "1004"}},
        {"Both", [](db::DataSet &s) { s.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).setValue(QStringLiteral("Both")); },
         {"1001", "1002", "1003", "1004"}},
        {"Printed", [](db::DataSet &s) { s.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).setValue(QStringLiteral("Printed")); },
         {"1003"}},
        {"Exclude POS Invoices",
         [](db::DataSet &s) {
             // "Both" is set as well so that the printed 1003 is listed; only 1004 may then be
             // missing, and only because of the POS condition.
             s.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).setValue(QStringLiteral("Both"));
             s.fieldByName(QStringLiteral("EXCLUDEPOS")).setValue(true);
         },
         {"1001", "1002", "1003"}},
        {"invoice numbers",
         [](db::DataSet &s) {
             // Both ends of the range belong to it. 1003 lies inside it but is printed, and the
             // status is still at its default, so the conditions are shown to work together.
             s.fieldByName(QStringLiteral("FROMINVNO")).setValue(QStringLiteral("1002"));
             s.fieldByName(QStringLiteral("TOINVNO")).setValue(QStringLiteral("1004"));
         },
         {"1002", "1004"}},
        {"a customer",
         [](db::DataSet &s) {
             // 1005 is also an invoice of C1 but stays out, since the end date is still today.
             s.fieldByName(QStringLiteral("INVOICEPRTSTATUS")).setValue(QStringLiteral("Both"));
             s.fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(QStringLiteral("C1"));
         },
         {"1001", "1003"}},
        {"dates after today",
         [later](db::DataSet &s) {
             s.fieldByName(QStringLiteral("INVDATEFROM")).setValue(later);
             s.fieldByName(QStringLiteral("INVDATETO")).setValue(later);
         },
         {"1005"}},
        {"a site not asked for",
         [](db::DataSet &s) { s.fieldByName(QStringLiteral("SITENAME")).setValue(QStringLiteral("NOWHERE")); },
         {"1001", "1002", "1004"}},
        {"a specific site",
         [](db::DataSet &s) {
             // The site name takes effect only with this flag. The case before sets the same
             // unknown site without the flag and still lists the default three, while here no
             // invoice matches.
             s.fieldByName(QStringLiteral("SPECIFICSITE")).setValue(true);
             s.fieldByName(QStringLiteral("SITENAME")).setValue(QStringLiteral("NOWHERE"));
         },
         {}},
    };
    // A new screen for each case, because select() on a used one would add the change to the
    // conditions already there.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        invoicing::TfrmBatchInvPrinting f;
        select(f, c.change);
        EXPECT_EQ(listed(f), c.expected);
    }
    invoicing::TfrmBatchInvPrinting f;
    select(f);
    EXPECT_EQ(cell(f, 0, QStringLiteral("Output Method")), QStringLiteral("Print Only"));
    // C2 has no output method, and the cell stays blank rather than showing a default.
    EXPECT_EQ(cell(f, 1, QStringLiteral("Output Method")), QString());
    EXPECT_EQ(cell(f, 0, QStringLiteral("Billing Customer")), QStringLiteral("C1"));
    EXPECT_EQ(cell(f, 0, QStringLiteral("Invoice Total")), QStringLiteral("100.00"));
}

TEST_F(BatchPrintingTest, EachOutputMethodMakesItsRuns)
{
    using invoicing::BatchInvoiceRow;
    // Device 2 is the printing run and 3 the e-mailing one. A blank method prints, "Print and
    // Email" prints first and then mails, and "Fax" makes no run. With preview on, "Email Only"
    // goes to device 2 but keeps the invoice e-mail address.
    const struct {
        const char *method;
        bool preview;
        QList<int> devices;
        QStringList addresses;
    } cases[] = {
        {"Print Only", false, {2}, {""}},
        {"", false, {2}, {""}},
        {"Email Only", false, {3}, {"accounts@c1.example"}},
        {"Email Only", true, {2}, {"accounts@c1.example"}},
        {"Print and Email", false, {2, 3}, {"office@c1.example", "accounts@c1.example"}},
        {"Fax", false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.preview ? " preview" : ""));
        // The row holds the invoice number, customer, customer type, customer e-mail and output
        // method. It carries office@ but not accounts@ or boss@, so those two must have been
        // looked up for customer C1. The first flag asks for a proforma, the second for a preview.
        const QList<core::OutputRunArgs> runs = invoicing::BatchInvoiceRuns(
            {QStringLiteral("1001"), QStringLiteral("C1"), QStringLiteral("Trade"), QStringLiteral("office@c1.example"),
             QLatin1String(c.method)},
            false, c.preview);
        // Asserted, not just expected, because the loop below uses the same index for the devices
        // and addresses of the case.
        ASSERT_EQ(runs.size(), c.devices.size());
        for (int i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].DeviceIndex, c.devices[i]);
            EXPECT_EQ(runs[i].EmailAddress, c.addresses[i]);
            EXPECT_EQ(runs[i].OutputName, QStringLiteral("Invoice"));
            EXPECT_EQ(runs[i].Preview, c.preview);
            EXPECT_EQ(runs[i].PrinterName, QStringLiteral("Default"));
            EXPECT_EQ(runs[i].Copies, 1);
            EXPECT_EQ(runs[i].ConditionValues, QStringLiteral("\"SCREENPARAM;1001\""));
            EXPECT_EQ(runs[i].SpecificFormConditions, QStringLiteral("\"Customer Type;Trade\",\"Customer;C1\""));
            // The e-mail run, the last of an e-mailing method, copies the
            // invoice's cc address.
            const bool mailed = QLatin1String(c.method).contains(QLatin1String("Email")) && i == runs.size() - 1;
            EXPECT_EQ(runs[i].CCAddress, mailed ? QStringLiteral("boss@c1.example") : QString());
        }
    }
    // A row with nothing but a number still makes one run. value(0) gives a default object if the
    // list were empty, so a missing run would show as a wrong name and not as a crash.
    EXPECT_EQ(invoicing::BatchInvoiceRuns({QStringLiteral("1001"), {}, {}, {}, {}}, true, false).value(0).OutputName,
              QStringLiteral("Proforma Invoice"));
}

TEST_F(BatchPrintingTest, NoPhysicalInvoiceMarksThemPrintedOnYesAndPrintsThemOnNo)
{
    QList<core::OutputRunArgs> runs;
    // Records the arguments of each run in place of real output, so the test can check what would
    // have been printed and in what order.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        // The first pass leaves both invoices printed. Without this reset the second pass would
        // open on an empty "Not Printed" list.
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Not Printed'"));
        refreshReads();
        runs.clear();
        ui::clearShownMessages();
        invoicing::TfrmBatchInvPrinting f;
        select(f);
        activate(&f);
        ASSERT_EQ(listed(f), (QStringList{"1001", "1002"}));
        click(f.btnSelectAll);
        click(f.chbxNoPhysical);
        // Set before the click because the question comes up, and is answered, while btnCreate is
        // still handling it.
        answer(yes ? ui::mrYes : ui::mrNo);
        click(f.btnCreate);
        EXPECT_EQ(messageTexts(), QStringList{invoicing::kNoPhysicalOutputQuestion});
        if (yes) {
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(printStatuses(), QStringLiteral("1001:Printed 1002:Printed"));
            // The rows on the screen show the new status at once, without the list being built
            // again.
            EXPECT_EQ(cell(f, 0, QStringLiteral("Status")), QStringLiteral("Printed"));
            EXPECT_EQ(cell(f, 1, QStringLiteral("Status")), QStringLiteral("Printed"));
        } else {
            ASSERT_EQ(runs.size(), 2);
            EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;1001\""));
            EXPECT_EQ(runs[1].ConditionValues, QStringLiteral("\"SCREENPARAM;1002\""));
            for (const core::OutputRunArgs &r : runs) {
                EXPECT_EQ(r.OutputName, QStringLiteral("Invoice"));
                EXPECT_EQ(r.DeviceIndex, 2);
            }
            // The statuses end up the same for both answers, so the recorded runs are what tells
            // "only marked" from "really printed".
            EXPECT_EQ(printStatuses(), QStringLiteral("1001:Printed 1002:Printed"));
        }
    }
}

TEST_F(BatchPrintingTest, PrintCurrentInvoiceLetsTheUserChooseWithTheCustomersPreference)
{
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    invoicing::TfrmBatchInvPrinting f;
    select(f);
    activate(&f);
    // btnCurrent works on the current record and not on the ticks; no row is ticked in this test.
    // Moving to the first record selects 1001 of C1.
    f.tblBatchPrinting_->first();
    click(f.btnCurrent);
    ASSERT_EQ(runs.size(), 1);
    // Device 0, unlike the 2 and 3 of the batch runs, leaves the choice to the user; the
    // customer's method is passed along only as a message, while both addresses are already filled
    // in.
    EXPECT_EQ(runs[0].DeviceIndex, 0);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Invoice"));
    EXPECT_EQ(runs[0].PrintOptionsMsg, QStringLiteral("Customer Preference: Print Only"));
    EXPECT_EQ(runs[0].EmailAddress, QStringLiteral("accounts@c1.example"));
    EXPECT_EQ(runs[0].CCAddress, QStringLiteral("boss@c1.example"));
    // The user looked at it on the screen: nothing is marked.
    EXPECT_EQ(printStatuses(), QStringLiteral("1001:Not Printed 1002:Not Printed"));
    // The user chose to print it and the printer took it: it is marked, and
    // its row says so.
    coretest::standIns().RunOutputResult = [](const core::OutputRunArgs &) {
        return core::OutputRunResult{core::OutputOutcome::Printed, {}};
    };
    click(f.btnCurrent);
    EXPECT_EQ(printStatuses(), QStringLiteral("1001:Printed 1002:Not Printed"));
    EXPECT_EQ(cell(f, 0, QStringLiteral("Status")), QStringLiteral("Printed"));
}

// Each ticked row is marked when one of its outputs reached the customer;
// a row whose outputs all failed stays "Not Printed", says why on its row
// and is offered again by the next "Not Printed" list; the rest of the run
// goes on. 1002 (no method) prints every time.
TEST_F(BatchPrintingTest, ARowIsMarkedOnlyWhenAnOutputReachedTheCustomerAndNamesWhatFailed)
{
    const QString mailRefused = QStringLiteral("The e-mail was not sent: Connection refused");
    using core::OutputOutcome;
    // print and mail are the results handed back for 1001, status is its PRINTSTATUS afterwards
    // and failure the text on its row. One delivered output is enough for "Printed". A single
    // method shows its bare reason, while "Print and Email" puts the channel in front and joins
    // two failures with "; ". A mail that fails without a reason gets the general text.
    const struct {
        const char *method;
        core::OutputRunResult print, mail;
        QString status, failure;
    } cases[] = {
        {"Print Only", {OutputOutcome::Nothing, reporting::kNoPrinter}, {}, QStringLiteral("Not Printed"),
         reporting::kNoPrinter},
        {"Email Only", {}, {OutputOutcome::Nothing, mailRefused}, QStringLiteral("Not Printed"), mailRefused},
        {"Email Only", {}, {OutputOutcome::Nothing, {}}, QStringLiteral("Not Printed"), invoicing::kBatchNotMailed},
        {"Print and Email", {OutputOutcome::Nothing, reporting::kNoPrinter}, {OutputOutcome::Mailed, {}},
         QStringLiteral("Printed"), QStringLiteral("Print: ") + reporting::kNoPrinter},
        {"Print and Email", {OutputOutcome::Printed, {}}, {OutputOutcome::Nothing, mailRefused},
         QStringLiteral("Printed"), QStringLiteral("Email: ") + mailRefused},
        {"Print and Email", {OutputOutcome::Nothing, reporting::kNoPrinter}, {OutputOutcome::Nothing, mailRefused},
         QStringLiteral("Not Printed"),
         QStringLiteral("Print: ") + reporting::kNoPrinter + QStringLiteral("; Email: ") + mailRefused},
    };
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.failure.toStdString());
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Not Printed'"));
        // Only C1 changes its method, so 1002 keeps printing as the control row in each case.
        exec(QStringLiteral("update CUSTOMERMASTER set OUTPUTFORINVOICE = :M where CUSTOMER = 'C1'"),
             {{QStringLiteral("M"), QLatin1String(c.method)}});
        refreshReads();
        runs.clear();
        // Set again in each pass because it refers to the current case. Results are picked by
        // invoice first and then by device: 1002 is reported as printed, and for 1001 device 3
        // gets the mail result and another device the print result.
        coretest::standIns().RunOutputResult = [&c](const core::OutputRunArgs &args) {
            if (!args.ConditionValues.contains(QLatin1String("1001")))
                return core::OutputRunResult{OutputOutcome::Printed, {}};
            return args.DeviceIndex == 3 ? c.mail : c.print;
        };
        invoicing::TfrmBatchInvPrinting f;
        select(f);
        activate(&f);
        ASSERT_EQ(listed(f), (QStringList{"1001", "1002"}));
        click(f.btnSelectAll);
        click(f.btnCreate);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Every run is a batch run: it answers its failure, shows none.
        for (const core::OutputRunArgs &r : runs)
            EXPECT_TRUE(r.IsBatch);
        EXPECT_EQ(printStatuses(), QStringLiteral("1001:") + c.status + QStringLiteral(" 1002:Printed"));
        // A row that did not go out reads "Planned" in the grid's Status column, although the
        // header's PRINTSTATUS says "Not Printed"; the two texts must not be mixed up when this
        // check is changed.
        EXPECT_EQ(cell(f, 0, QStringLiteral("Status")), c.status == QLatin1String("Printed") ? c.status : QString("Planned"));
        EXPECT_EQ(cell(f, 0, invoicing::kBatchOutputFailureCaption), c.failure);
        EXPECT_EQ(cell(f, 1, QStringLiteral("Status")), QStringLiteral("Printed"));
        EXPECT_TRUE(cell(f, 1, invoicing::kBatchOutputFailureCaption).isEmpty());
        // The next "Not Printed" list offers what did not go out.
        select(f);
        // 1002 was printed in each case, so the new list is either empty or holds just 1001.
        EXPECT_EQ(listed(f), c.status == QLatin1String("Printed") ? QStringList() : QStringList{"1001"});
    }
}

// Through the real output runner onto a PDF printer: a ticked row that the
// grid's filter hides stays unprinted; a proforma prints its own layout.
TEST_F(BatchPrintingTest, TheShownTickedInvoicesPrintOnPaperThroughTheInvoiceLayouts)
{
    // The output definitions come from the demo data and go into the database before a screen is
    // opened, one for the normal invoice and one for the proforma.
    for (const char *output : {"Invoice", "Proforma Invoice"}) {
        const QString insert = documentprint::demoOutputInsert(testsupport::schemaDir(), QLatin1String(output));
        ASSERT_FALSE(insert.isEmpty()) << output;
        exec(insert);
    }
    refreshReads();
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    for (const char *layout : {"InvoiceDocument.fr3", "ProformaInvoice.fr3"}) {
        // QFile::copy() does not overwrite, so a layout left by an earlier run has to go first.
        // The result is not checked because there may be no such file.
        QFile::remove(reports + QLatin1String(layout));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/") + QLatin1String(layout),
                                reports + QLatin1String(layout)));
    }
    documentprint::PdfPrinters printers(testsupport::scratchDir(), QStringLiteral("batch"));
    // A reference and not a copy: the list grows as files are printed, and the later size checks
    // have to see that.
    const QStringList &printed = printers.files;
    core::installOutputHost(&reporting::outputHost());
    // Takes the output host out again even when a failing ASSERT leaves the test early, so that
    // later tests do not print through it.
    const auto restore = qScopeGuard([] { core::installOutputHost(nullptr); });

    invoicing::TfrmBatchInvPrinting f;
    select(f);
    activate(&f);
    // Both rows are ticked before the filter is typed. That is how 1002 comes to be ticked and
    // hidden at the same time.
    click(f.btnSelectAll);
    // The grid's filter row: 1002 stays ticked but is no longer shown, and
    // Return there only filters.
    auto *filter = f.pnlList->view()->findChild<QLineEdit *>(QStringLiteral("fltINVOICENUMBER"));
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->isVisible());
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("1001"));
    QTest::keyClick(filter, Qt::Key_Return);
    settle();
    EXPECT_FALSE(f.pnlList->view()->isRowHidden(0));
    EXPECT_TRUE(f.pnlList->view()->isRowHidden(1));
    EXPECT_TRUE(db::variantBool(f.tblBatchPrinting_->valueAt(1, QStringLiteral("SelectLine"))));
    // Deselect All works on the shown rows only: it clears 1001, and the next check finds the
    // hidden 1002 still ticked.
    click(f.btnDeselectAll);
    EXPECT_TRUE(db::variantBool(f.tblBatchPrinting_->valueAt(1, QStringLiteral("SelectLine"))));
    // Return is pressed once more in the filter with 1001 unticked. If the key also reached the
    // grid and toggled the row, the tick would be back.
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Return);
    settle();
    EXPECT_FALSE(db::variantBool(f.tblBatchPrinting_->valueAt(0, QStringLiteral("SelectLine"))));
    click(f.btnSelectAll);
    click(f.btnCreate);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // One file although two rows are ticked, because the hidden 1002 is passed over.
    ASSERT_EQ(printed.size(), 1);
    ASSERT_TRUE(QFile::exists(printed[0]));
    const QString invoice = documentprint::pdfText(printed[0]);
    for (const char *word : {"1001", "BOLT", "100.00"})
        EXPECT_TRUE(invoice.contains(QLatin1String(word))) << word << "\n" << invoice.toStdString();
    EXPECT_FALSE(invoice.contains(QLatin1String("Proforma")));
    EXPECT_EQ(printStatuses(), QStringLiteral("1001:Printed 1002:Not Printed"));
    // If this environment variable holds a path, a picture of the screen is saved there. It has no
    // influence on the outcome of the test.
    const QString shot = QString::fromLocal8Bit(qgetenv("TARVANE_SCREENSHOT"));
    if (!shot.isEmpty())
        f.grab().save(shot);

    // The list has not been built again, so 1001 is still shown and ticked although it is now
    // printed. The same button therefore prints it a second time, now through the proforma layout.
    click(f.chbxProforma);
    click(f.btnCreate);
    ASSERT_EQ(printed.size(), 2) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString proforma = documentprint::pdfText(printed[1]);
    for (const char *word : {"Proforma Invoice", "1001"})
        EXPECT_TRUE(proforma.contains(QLatin1String(word))) << word << "\n" << proforma.toStdString();
}

// The open routine: the selection first, then the screen over what it
// chose; while either is up a second call opens nothing.
TEST_F(BatchPrintingTest, TheRoutineShowsTheSelectionThenTheListOnce)
{
    invoicing::RegisterBatchInvoicePrinting();
    QStringList shown;
    // Starts at a count that cannot occur, so a handler that never ran is not mistaken for a
    // dialog count.
    int dialogsAfterSecondCall = -1;
    // The handler has to be in place before the routine is called, because the dialog is modal and
    // the call at the end does not return while it is open.
    whenModal([&](QWidget *selection) {
        shown << selection->windowTitle();
        // The second call is made while the selection is still open, and the visible selection
        // dialogs are then counted; one means the call opened nothing.
        core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicePrinting"), {});
        const QWidgetList windows = QApplication::topLevelWidgets();
        dialogsAfterSecondCall = int(std::count_if(windows.cbegin(), windows.cend(), [](QWidget *w) {
            return qobject_cast<invoicing::TfrmBatchPrintSelection *>(w) && w->isVisible();
        }));
        // Registered before OK is pressed, since the list screen comes up as a result of that
        // click and needs its own handler to read and close it.
        whenModal([&](QWidget *screen) {
            auto *f = qobject_cast<invoicing::TfrmBatchInvPrinting *>(screen);
            ASSERT_NE(f, nullptr);
            shown << f->windowTitle() << listed(*f).join(QLatin1Char(','));
            f->btnClose->click();
        });
        qobject_cast<invoicing::TfrmBatchPrintSelection *>(selection)->btnOK->click();
    });
    core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicePrinting"), {});
    settle();
    EXPECT_EQ(shown, (QStringList{"Batch Invoice Printing Selection", "Batch Invoice Printing", "1001,1002"}));
    EXPECT_EQ(dialogsAfterSecondCall, 1);
}

} // namespace
