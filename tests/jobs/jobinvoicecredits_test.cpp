// A job's invoices beyond the writer: a schedule row's percentage and value,
// the 100 % rule the database holds for every writer, the reversal credit
// written whole or not at all, deletion, retention invoices, print lines,
// posting cost centres and printing.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "crm/customers/customerrecord.h"
#include "documents/creditstatus.h"
#include "core/workstation.h"
#include "documents/batchlines.h"
#include "common/rowreads.h"
#include "documents/jobvalues.h"
#include "jobs/jobinvoicecredits.h"
#include "jobs/jobinvoicerules.h"
#include "jobs/jobinvoicewriter.h"
#include "jobs/frminvoiceschedule.h"
#include "jobs/frmjobretentions.h"
#include "jobs/jobretentions.h"
#include "core/standins.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::JobInvoiceKind;

// SYSUNIQUEID of the schedule row that SetUp gives J80. It is a fixed number so that a test can
// hand the row to the writer, the credit and the print-line routines without looking it up. The
// deletion test spells 8001 out in its query, so that text has to change with this constant.
constexpr qint64 kJ80Row = 8001;

// Figures are parsed from text so that expected amounts such as 691.97 or 33.333333 are exact
// decimals. Going through a double would bring binary rounding into equality checks that are meant
// to hold to the last digit.
db::Decimal invDec(const char *text)
{
    return db::Decimal::parse(QLatin1String(text));
}

// Fixture around one customer, Harbour Marine, and job J80, worth 1000.00 with one planned row for
// all of it. The helpers add further jobs, lines and rows by SQL, drive the screens with real
// clicks and keys, and read results back with committed(). Program code reads through a read
// transaction that lives on between calls, so a test that writes by SQL or through the writer
// calls refreshReads before it relies on such a read again.
class JobInvoiceCreditsTest : public documentstest::DocumentsTest {
protected:
    // The base class prepares the company database first, since every insert here needs its
    // tables. JOBRULES is emptied and given one known row, automatic numbering with no approvals,
    // so the writer can number and write an invoice without an approval step. The descriptors D
    // and RET and the tax code GST15 must be there because the jobs and schedule rows built by the
    // helpers name them.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, OUTPUTFORINVOICE, CUSTOMERADDRESS1) "
                             "values ('Harbour Marine', 'Trade', 'Email Only', '1 Wharf Road')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('D', 'Progress claim', 'General Purpose', 'Active')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('RET', 'Retention held', 'General Purpose', 'Active')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED, JOBINVOICENUMBERING, INVOICEAPPROVALS) "
                             "values (0, 'Automatic', 0)"),
              QStringLiteral("alter sequence SALESINVOICENO restart with 6000")});
        job("J80", "From Schedule", "1000");
        // This row takes the whole 100 % of J80. A test that wants another row on J80 has to
        // delete this one, or credit its invoice, before the database will accept the new
        // percentage.
        scheduleRow(kJ80Row, "J80", 1, "100", "1000.00");
    }

    void TearDown() override
    {
        // Some tests install a lambda here that holds a reference to a list on their own stack. It
        // has to be dropped before the next test, since a later output run would otherwise write
        // into a list that is gone.
        coretest::standIns().RunOutputByName = {};
        DocumentsTest::TearDown();
    }

    void job(const char *number, const char *style, const char *amount, const char *status = "Open")
    {
        exec(QStringLiteral(
                 "insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, INVOICESTYLE, "
                 "ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEEXCHANGERATE, BILLINGCUSTOMER, "
                 "BILLINGADDRESS1, ORDERADDRESS1, TAXGROUP, CREDITTERM, RETENTIONTAXCODE, RETENTIONLINECODE, "
                 "RETENTIONLINENUMBER, RETENTIONLINEUNIT) values (:N, 'SERVICE', :S, 'Harbour Marine', 'Customer', "
                 ":Y, 'Boat shed', '2026-03-02', :A, 1, 'Harbour Marine', 'PO Box 9', '1 Wharf Road', 'LOCAL', "
                 "'30 Days', 'GST15', 'RET', 900, 'EA')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("Y"), QLatin1String(style)}, {QStringLiteral("A"), QLatin1String(amount)}});
        refreshReads();
    }

    // Adds a schedule row, planned when no invoice number is given and invoiced otherwise. The
    // sequence also serves as the line number. The one retention argument goes into both stages,
    // so "5" holds back 5 % on 2026-06-30 and another 5 % on 2026-12-31, 10 % in all; a test that
    // wants different stages updates the row afterwards. The percentage is subject to the
    // database's limit for the job.
    void scheduleRow(qint64 id, const char *order, int sequence, const char *percent, const char *planned,
                     const char *invoice = nullptr, const char *retention = "0")
    {
        exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                            "PLANNEDNETTVALUE, INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                            "TAXCODE, INVOICENUMBER, RETENTIONPERCENT1, RETENTIONPLANNEDDATE1, RETENTIONPERCENT2, "
                            "RETENTIONPLANNEDDATE2) values (:ID, :O, :SEQ, :PCT, :P, 1, :SEQ, 'Descriptor Code', 'D', "
                            "'Progress claim', 'EA', 'GST15', :INV, :R, '2026-06-30', :R, '2026-12-31')"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("SEQ"), sequence},
              {QStringLiteral("PCT"), QLatin1String(percent)}, {QStringLiteral("P"), QLatin1String(planned)},
              {QStringLiteral("INV"), invoice ? QVariant(QLatin1String(invoice)) : QVariant()},
              {QStringLiteral("R"), QLatin1String(retention)}});
        refreshReads();
    }

    // Reads one value as text. Tests join several columns with || and compare the whole string at
    // once, so a single null column would turn the entire result into null. That is why columns
    // that may be null are wrapped in coalesce in the queries.
    QString text(const QString &sql, const QVariantMap &params = {}) const
    {
        return db::variantText(committed(sql, params));
    }
    int count(const QString &sql, const QVariantMap &params = {}) const
    {
        return committed(sql, params).toInt();
    }
    // Marks an invoice printed straight in the table, without an output run. The print status is
    // what separates an invoice that is deleted from one that is credited, and it also decides
    // whether a retention may be billed, so this is the step that moves a test from one path to
    // the other.
    void printed(const QString &number)
    {
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }
    // The refusal a statement of the test's own attachment meets, or empty.
    QString refusalOf(const QString &sql)
    {
        // Only a database error counts as a refusal; any other exception leaves the helper and
        // fails the test. An empty answer means that the statement was carried out, so its row
        // stays and is counted by the statements that follow in the same test.
        try {
            exec(sql);
        } catch (const db::DbError &e) {
            return e.serverMessage();
        }
        return QString();
    }
    void answerAll(int result)
    {
        // Questions that offer Yes get the given result, and other messages get their default
        // button, so a plain notice does not receive an answer it has no button for. The texts are
        // kept in asked, emptied here, so that a test can check the wording of the first question
        // after this call.
        asked.clear();
        ui::setMessageAnswerer([this, result](const ui::MessageRequest &r) {
            asked << r.text;
            return r.buttons & ui::BtnYes ? result : ui::modalResultOf(r.defaultButton);
        });
    }
    QStringList asked;

    static void settle()
    {
        // Twelve rounds of about 10 ms let queued slots, short timers and focus changes finish,
        // including events that are posted while earlier ones are handled. A single processEvents
        // call would miss work that a timer starts a little later.
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // The open screen of that class, shown at the size of a small laptop.
    template <class Screen> static Screen *openScreen()
    {
        // The show functions hand nothing back, so the screen is looked up among the application's
        // top-level widgets once its events have run. If several of the class exist the last one
        // found is used, and without one the result is null, which callers check before they touch
        // it. The fixed size makes the layout the same on every machine.
        settle();
        Screen *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<Screen *>(w))
                found = s;
        if (found)
            found->resize(1366, 768);
        return found;
    }


    // Types into a box as the user does: focus, the keys, then Tab away.
    static void typeInto(QWidget *edit, const QString &typed)
    {
        // An ASSERT in a helper returns from the helper alone, so the calling test goes on after a
        // failure here. Selecting the old text makes the typed text replace it; this happens only
        // for a plain line edit, which is why callers pass the inner edit of a composite box when
        // the old content has to go.
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    // A click on a radio button's mark.
    static void chooseRadio(QAbstractButton *button)
    {
        // A radio button can be laid out wider than its mark and caption, and a click in the
        // middle may then land on empty space that does not toggle it. Eight pixels from the left
        // at half height hits the mark itself.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        settle();
    }
    // Types into a grid's cell through the cell's own editor.
    static void typeInCell(ui::TGridDBTableView *view, const char *field, const QString &typed)
    {
        // The field name is turned into a column position at run time, so a test does not depend
        // on the column order. The cell is taken from the current row, or from the first row when
        // none is current.
        const int column = int(view->columns().indexOf(view->columnByFieldName(QLatin1String(field))));
        ASSERT_GE(column, 0) << field;
        const QModelIndex at = view->model()->index(view->currentIndex().isValid() ? view->currentIndex().row() : 0,
                                                    column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        settle();
        // Depending on the column, the editor is found as the cell's own widget or as whatever
        // holds the focus, and the line edit may sit inside a composite editor. Return at the end
        // hands the text to the dataset, which stays in edit state: the row reaches the database
        // only with a save or when its page is left.
        QWidget *editor = view->indexWidget(at);
        if (!editor)
            editor = QApplication::focusWidget();
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line && editor)
            line = editor->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr) << "no editor in " << field;
        line->selectAll();
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }

    // The job's invoiced and still-to-invoice nett, tax and total.
    QString invoicedFigures(const char *order) const
    {
        // The text has two groups, invoiced first and still to invoice second. For M100 after its
        // first invoice it reads 212.50/31.88/244.38 637.50/95.62/733.12, and the groups add up to
        // the job's 850.00/127.50/977.50. Checking both together shows an amount that leaves one
        // side without arriving on the other.
        return text(QStringLiteral("select INVOICEDNETTAMOUNT || '/' || INVOICEDTAXAMOUNT || '/' || INVOICEDTOTALAMOUNT "
                                   "|| ' ' || TOBEINVOICEDNETTAMOUNT || '/' || TOBEINVOICEDTAXAMOUNT || '/' || "
                                   "TOBEINVOICEDTOTALAMOUNT from JOBHEADER where ORDERNUMBER = :O"),
                    {{QStringLiteral("O"), QLatin1String(order)}});
    }
    // A line of a job, its unit tax at 15 %.
    void jobLine(qint64 id, const char *order, int lineNo, const char *qty, const char *price, const char *unitTax)
    {
        // The unit tax is given by the caller and not worked out, so it must match the price: 850
        // takes 127.5 and 48.58 takes 7.287. The unrounded third decimal is kept on purpose, since
        // rounding is part of what the tests check. No amount is written to the job here; the
        // job's own value follows from its lines.
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, CUSTOMERCODE) "
                            "values (:ID, :O, :L, 'Descriptor Code', 'D', 'Work', 'EA', 'GST15', :Q, :P, :T, "
                            "'Harbour Marine')"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("Q"), QLatin1String(qty)}, {QStringLiteral("P"), QLatin1String(price)},
              {QStringLiteral("T"), QLatin1String(unitTax)}});
    }
    // The "Invoice Value" the Job Invoices list shows for the job, the
    // screen opened afresh.
    QString listedInvoiceValue(const char *order)
    {
        // The value is taken from the grid's model, so it is the text the user sees and not the
        // stored field. The column is found by its caption for the same reason. A missing screen
        // and a job or column that was not found give texts of their own, which then show in the
        // failed comparison. The screen is closed before returning, so the next call reads the
        // list anew.
        jobs::ShowJobInvoices(QString());
        jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
        if (!f)
            return QStringLiteral("no screen");
        QString shown = QStringLiteral("not listed");
        if (f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QLatin1String(order))) {
            settle();
            ui::TGridColumn *column = nullptr;
            for (ui::TGridColumn *c : f->DBView->columns())
                if (c->caption() == QLatin1String("Invoice Value"))
                    column = c;
            if (column)
                shown = f->DBView->model()
                            ->index(f->DBView->focusedRow(), int(f->DBView->columns().indexOf(column)))
                            .data()
                            .toString();
        }
        f->close();
        settle();
        return shown;
    }
    // "Create Pending Invoice" pressed on the job's Invoices page.
    void createPendingInvoice(const char *order)
    {
        // Goes through the button so that the screen's own enabling and page choice are part of
        // the test. Opening with a job number must land on the Invoices page. The new number is
        // not returned; callers read it from the schedule row or the invoice tables, and the
        // messages tell why if there is none.
        jobs::ShowJobInvoices(QLatin1String(order));
        jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
        ASSERT_TRUE(f->btnCreateInvoice->isEnabled());
        f->btnCreateInvoice->click();
        settle();
        f->close();
        settle();
        refreshReads();
    }

    QString invoiceJ80()
    {
        // The writer answers with an empty number when it refuses, and the reason is then in the
        // shown messages, which are added to the failure. EXPECT is used because an ASSERT cannot
        // stand in a function that returns a value; callers that cannot go on without a number
        // assert it themselves.
        const QString number = jobs::WriteJobInvoice(QStringLiteral("J80"), JobInvoiceKind::Schedule, kJ80Row);
        EXPECT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        refreshReads();
        return number;
    }
};

// Works both directions of the conversion. 33.333 % of 1000 is 333.33, and 333.33 of 1000 gives
// 33.333 back. 100 of 300 gives 33.333333, so the percentage keeps six decimals; with fewer, the
// value worked out again would drift on large jobs. A job total of 0 gives 0 either way instead of
// a division by zero.
TEST_F(JobInvoiceCreditsTest, PercentageAndValueFollowEachOther)
{
    struct Case {
        const char *percent, *total, *value;
    };
    // value from percentage
    for (const Case &c : {Case{"25", "1000", "250.00"}, Case{"33.333", "1000", "333.33"}, Case{"12.5", "0", "0.00"},
                          Case{"100", "999.99", "999.99"}})
        EXPECT_EQ(jobs::ScheduleValueFromPercent(invDec(c.percent), invDec(c.total)).rounded(2).toString(),
                  QLatin1String(c.value))
            << c.percent;
    // percentage from value
    for (const Case &c : {Case{"33.333", "1000", "333.33"}, Case{"0", "0", "250"}, Case{"0", "1000", "0"},
                          Case{"33.333333", "300", "100"}, Case{"100", "1000", "1000.00"}})
        EXPECT_EQ(jobs::SchedulePercentFromValue(invDec(c.value), invDec(c.total)), invDec(c.percent)) << c.value;
    // a fixed price counts for a schedule, never for actuals
    QVariantMap job{{QStringLiteral("FIXEDPRICEINVOICE"), 1}, {QStringLiteral("FIXEDPRICEAMOUNT"), QStringLiteral("800")},
                    {QStringLiteral("ORIGINALORDERAMOUNT"), QStringLiteral("1000")},
                    {QStringLiteral("INVOICESTYLE"), jobs::kFromSchedule}};
    // The same job gives two totals. As a schedule job its fixed price of 800 is the amount the
    // percentages are taken from; once the style is changed to actual entries the fixed price is
    // passed over and the order amount of 1000 counts, although the fixed-price flag is still set.
    EXPECT_EQ(jobs::JobInvoiceTotal(job), invDec("800"));
    job.insert(QStringLiteral("INVOICESTYLE"), jobs::kFromActualEntries);
    EXPECT_EQ(jobs::JobInvoiceTotal(job), invDec("1000"));
}

// The screen state is worked out from plain values, so its rules can be checked without opening a
// screen or reading a row. The row state carries what matters about the selected row: whether
// there are rows, its invoice number, whether that invoice is printed and whether actuals wait to
// be invoiced.
TEST_F(JobInvoiceCreditsTest, ScreenStateFollowsTheStyleAndTheRow)
{
    jobs::JobInvoiceRowState row;
    row.HasRows = true;
    // A planned row without an invoice: it can be invoiced, deleted and edited, and there is
    // nothing yet to print, display or credit. The Approved column appears here because the third
    // argument is true; the actuals call below passes true as well and still has no such column.
    jobs::JobInvoiceScreenState s = jobs::InvoiceScreenState(QStringLiteral("J80"), jobs::kFromSchedule, true, row);
    EXPECT_EQ(s.GroupCaption, QStringLiteral("Percentage Invoice Schedule (Order No: J80)"));
    EXPECT_EQ(s.ToBeInvoicedCaption, QStringLiteral("Un-Scheduled Job Value"));
    EXPECT_TRUE(s.CreateEnabled && s.AddEnabled && s.DeleteEnabled && s.ApprovedColumn && s.CellSelection);
    EXPECT_FALSE(s.PrintEnabled || s.DisplayInvoiceEnabled || s.CreditEnabled);
    EXPECT_EQ(s.CreditCaption, jobs::kDeleteCaption);

    // Giving the same row a printed invoice turns the state round. Creating, deleting and cell
    // editing close, printing and displaying open, and the caption changes from delete to credit,
    // since a printed invoice is reversed by a credit and not removed.
    row.InvoiceNumber = QStringLiteral("6000");
    row.InvoicePrinted = QStringLiteral("Printed");
    s = jobs::InvoiceScreenState(QStringLiteral("J80"), jobs::kFromSchedule, false, row);
    EXPECT_FALSE(s.CreateEnabled || s.DeleteEnabled || s.ApprovedColumn || s.CellSelection);
    EXPECT_TRUE(s.PrintEnabled && s.CreditEnabled && s.DisplayInvoiceEnabled);
    EXPECT_EQ(s.CreditCaption, QStringLiteral("Generate a Credit for the Selected Invoice"));

    // The row state is emptied first, because the printed invoice number set above would otherwise
    // carry over and keep the Create button closed for the actuals job.
    row = {};
    row.HasRows = true;
    row.HasUninvoicedActuals = true;
    s = jobs::InvoiceScreenState(QStringLiteral("J81"), jobs::kFromActualEntries, true, row);
    EXPECT_EQ(s.GroupCaption, QStringLiteral("Actual Invoice History (Order No: J81)"));
    EXPECT_EQ(s.ToBeInvoicedCaption, QStringLiteral("To Be Invoiced"));
    EXPECT_FALSE(s.ScheduleColumns || s.AddVisible || s.DeleteVisible || s.ApprovedColumn || s.AddEnabled);
    EXPECT_TRUE(s.CreateEnabled && s.NonChargeBoxes);
    // a style other than the two: a schedule, but no new rows
    s = jobs::InvoiceScreenState(QStringLiteral("J80"), QStringLiteral("No Invoice"), false, row);
    EXPECT_TRUE(s.ScheduleColumns);
    EXPECT_FALSE(s.AddEnabled);
}

// Each case stores its rows and then tries one more percentage. 60 + 30 + 15 is 105 and refused,
// 60 + 30 + 10 is exactly 100 and accepted, so the limit itself is allowed. The inserts go
// straight to the table, which shows that the database holds the rule and not only the screen.
TEST_F(JobInvoiceCreditsTest, TheHundredPercentRuleCountsEveryRowButReversalsAndCreditedOnes)
{
    exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> rows; // percentage, invoice number
        const char *added;
        bool refused;
    };
    const Case cases[] = {
        {"invoiced 60 and 30, 15 more", {{"60", "I1"}, {"30", "I2"}}, "15", true},
        {"invoiced 60 and 30, 10 more", {{"60", "I1"}, {"30", "I2"}}, "10", false},
        // planned rows count too (an invoiced-only count would take 75)
        {"planned 30, invoiced 60", {{"30", nullptr}, {"60", "I3"}}, "15", true},
        {"exactly 100", {{"40", nullptr}, {"50", "I1"}}, "10", false},
    };
    // The counter runs on through all cases, so each stored row has an id of its own that also
    // stays clear of J80's 8001. The sequence numbers start again for each case, since the
    // schedule is emptied there.
    qint64 id = 9000;
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
        int seq = 10;
        for (const auto &[percent, invoice] : c.rows)
            scheduleRow(++id, "J80", ++seq, percent, "0", invoice);
        const QString refusal = refusalOf(
            QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) values "
                           "('J80', 99, %1)")
                .arg(QLatin1String(c.added)));
        EXPECT_EQ(refusal.contains(jobs::kOverHundred), c.refused) << c.name << " " << refusal.toStdString();
    }

    // An edited row counts at its new percentage in place of its stored one.
    exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
    scheduleRow(9101, "J80", 1, "60", "600", "I1");
    scheduleRow(9102, "J80", 2, "30", "300");
    // With 60 on the other row, 40 makes exactly 100 and 41 makes 101. If the row's stored 30 were
    // counted beside its new value, the first update would come to 130 and be refused, and no row
    // of a fully planned job could be edited any more.
    EXPECT_TRUE(refusalOf(QStringLiteral("update JOBINVOICESCHEDULE set PLANNEDPERCENTAGE = 40 where SYSUNIQUEID = 9102"))
                    .isEmpty());
    EXPECT_TRUE(refusalOf(QStringLiteral("update JOBINVOICESCHEDULE set PLANNEDPERCENTAGE = 41 where SYSUNIQUEID = 9102"))
                    .contains(jobs::kOverHundred));
    // The routine holds the same rule.
    refreshReads();
    // Given the row's id the routine leaves that row's stored value out, so 60 + 40 passes.
    // Without an id the percentage is taken as a new row: 60 + 40 + 1 is 101 and is refused with
    // RecordRefused, the program's own exception, before anything is sent to the table.
    EXPECT_NO_THROW(documents::CheckSchedulePlannedPercentage(QStringLiteral("J80"), invDec("40"), 9102));
    EXPECT_THROW(documents::CheckSchedulePlannedPercentage(QStringLiteral("J80"), invDec("1")), core::RecordRefused);
    // A reversal row is never refused, and a credited row no longer counts.
    EXPECT_TRUE(refusalOf(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                                         "REVERSAL) values ('J80', 1, 60, 1)"))
                    .isEmpty());
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER) values ('I1')"));
    // Marking the group of row 9101 as having a credit takes its 60 out of the count. What is left
    // is the 40 of row 9102, and the next insert of 60 brings the job to 100. The reversal row's
    // 60, inserted above, is not counted either, or the total would be 160.
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE, "
                        "SCHEDULESYSUNIQUEID, GROUPINVOICEORIGIN) values ('I1', 1, 'J80', 'Job Orders', 9101, "
                        "'Has a Credit')"));
    EXPECT_TRUE(refusalOf(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) "
                                         "values ('J80', 3, 60)"))
                    .isEmpty());
    // An actuals job has no such rule.
    job("J81", "From Actual Entries", "1000");
    EXPECT_TRUE(refusalOf(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) "
                                         "values ('J81', 3, 160)"))
                    .isEmpty());
}

// Two open transactions cannot see each other's rows, so each would find room for its own 60 % if
// the rule only added up what it can read. The test needs two separate connections, because it is
// about what the second one is told while the first has not committed.
TEST_F(JobInvoiceCreditsTest, TwoWorkstationsCannotBothTakeTheJobPastAHundred)
{
    exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
    db::Database first;
    first.setDatabaseName(company);
    first.open();
    db::Database second;
    second.setDatabaseName(company);
    second.open();
    db::Transaction a(&first, db::TransactionParams::write());
    a.start();
    db::execSql(first,
                QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) "
                               "values ('J80', 1, 60)"),
                {}, &a);
    db::TransactionParams nowait = db::TransactionParams::write();
    // Without waiting, a conflict comes back at once as an error. A waiting transaction would hang
    // here for good, as the commit it waits for is made later by this same thread.
    nowait.wait = false;
    const auto secondRow = [&] {
        // Each try starts a transaction of its own. The first ends in a rollback, and the second
        // has to begin after the other side's commit to be able to see the committed 60 %.
        db::Transaction b(&second, nowait);
        b.start();
        try {
            db::execSql(second,
                        QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) "
                                       "values ('J80', 2, 60)"),
                        {}, &b);
            b.commit();
            return QStringLiteral("accepted");
        } catch (const db::DbError &e) {
            b.rollback();
            return e.isConflict() ? QStringLiteral("held") : e.serverMessage();
        }
    };
    // The two inserts write different rows, so the conflict shows that the rule makes both writers
    // of one job meet. After the commit the second try is no longer held but counted: 60 + 60 is
    // 120, and it is refused by the rule. One row is left in the end.
    EXPECT_EQ(secondRow(), QStringLiteral("held"));
    a.commit();
    EXPECT_TRUE(secondRow().contains(jobs::kOverHundred));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where ORDERNUMBER = 'J80'")), 1);
    first.close();
    second.close();
}

// Follows a credit through the tables it writes: the credit's own header, group and line, the
// marks on the invoice it reverses, and the extra schedule row. Then it shows that the job can be
// scheduled in full again and that neither document can be credited a second time.
TEST_F(JobInvoiceCreditsTest, APrintedInvoiceIsCreditedWholeAndOnce)
{
    const QString number = invoiceJ80();
    ASSERT_FALSE(number.isEmpty());
    printed(number);
    ui::clearShownMessages();
    ASSERT_TRUE(jobs::CreditOrDeleteJobInvoice(jobs::kCreditCaption, QStringLiteral("J80"), kJ80Row, number))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString credit = text(QStringLiteral("select INVOICENUMBER from SALESINVOICEGROUPING "
                                               "where GROUPINVOICEORIGIN = 'Reversal Credit'"));
    ASSERT_FALSE(credit.isEmpty());
    const QVariantMap c{{QStringLiteral("C"), credit}};
    // The minus sign sits on the quantity alone. The unit price of 1000.00 and the unit tax of
    // 150.00 are copied as they are, and -1 times each gives the extended -1000.00, -150.00 and
    // -1150.00, which cancel the invoice exactly.
    EXPECT_EQ(text(QStringLiteral("select cast(INVOICEQTY as integer) || '|' || cast(INVOICEUNITPRICE as numeric(18,2)) "
                                  "|| '|' || cast(INVOICEUNITTAX as numeric(18,2)) || '|' || EXTENDEDNETTPRICE || '/' || "
                                  "EXTENDEDTAX || '/' || EXTENDEDTOTALPRICE || '|' || ORDERNUMBER from SALESINVOICELINES "
                                  "where INVOICENUMBER = :C"),
                   c),
              QStringLiteral("-1|1000.00|150.00|-1000.00/-150.00/-1150.00|J80"));
    // The link number in the credit's group names the invoice it reverses, and the line must point
    // to the credit's own group, not to the copied one. The credit starts out planned and
    // unprinted like any new invoice. The trim is needed because iif gives both texts the width of
    // the longer one and pads the shorter with blanks.
    EXPECT_EQ(text(QStringLiteral("select G.GROUPORDERTYPE || '|' || G.GROUPLINKINVOICENUMBER || '|' || "
                                  "trim(iif(L.HEADERSYSUNIQUEID = G.SYSUNIQUEID, 'linked', 'unlinked')) || '|' || "
                                  "H.INVOICESTATUS || '|' || H.PRINTSTATUS || '|' || H.INVOICEREVERSED from "
                                  "SALESINVOICEGROUPING G join SALESINVOICELINES L on L.INVOICENUMBER = G.INVOICENUMBER "
                                  "join SALESINVOICEHEADER H on H.INVOICENUMBER = G.INVOICENUMBER "
                                  "where G.INVOICENUMBER = :C"),
                   c),
              QStringLiteral("Job|") + number + QStringLiteral("|linked|Planned|Not Printed|1"));
    EXPECT_EQ(text(QStringLiteral("select G.GROUPINVOICEORIGIN || '|' || H.INVOICEREVERSED from SALESINVOICEGROUPING G "
                                  "join SALESINVOICEHEADER H on H.INVOICENUMBER = G.INVOICENUMBER where G.INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("Has a Credit|1"));
    // The reversal row repeats the sequence number 1 and keeps its percentage positive at 100,
    // while value and quantity are negative. Only the REVERSAL flag tells it from a normal row, so
    // anything that adds up percentages has to look at that flag. The credit's group names this
    // new row and not the original one.
    EXPECT_EQ(text(QStringLiteral("select S.SEQUENCENO || '|' || cast(S.PLANNEDPERCENTAGE as integer) || '|' || "
                                  "S.PLANNEDNETTVALUE || '|' || cast(S.INVOICEQTY as integer) || '|' || S.ACTUALNETTVALUE "
                                  "|| '|' || S.INVOICENUMBER || '|' || S.PRINTSTATUS || '|' || S.REVERSAL || '|' || "
                                  "trim(iif(G.SCHEDULESYSUNIQUEID = S.SYSUNIQUEID, 'named', 'not named')) from "
                                  "JOBINVOICESCHEDULE S join SALESINVOICEGROUPING G on G.INVOICENUMBER = S.INVOICENUMBER "
                                  "where S.REVERSAL = 1"),
                   {}),
              QStringLiteral("1|100|-1000.00|-1|-1000.00|") + credit + QStringLiteral("|Not Printed|1|named"));
    // The job has its whole value to schedule again.
    refreshReads();
    // The credited row and its reversal both drop out, so the full 1000 remains to be scheduled,
    // and a new row of 100 % is accepted although the table already holds two rows of 100.
    EXPECT_EQ(documents::GetJobScheduleRemainingValue(QStringLiteral("J80"), invDec("1000")), invDec("1000"));
    EXPECT_TRUE(refusalOf(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE) "
                                         "values ('J80', 2, 100)"))
                    .isEmpty());

    // Neither the invoice again nor its credit.
    for (const QString &again : {number, credit}) {
        // The messages are cleared on each turn because the whole list is compared. The invoice is
        // refused since it has a credit, and the credit is refused since it is itself a reversal.
        // The header count after the loop stays at two, so neither refusal left a document behind.
        ui::clearShownMessages();
        EXPECT_FALSE(jobs::CreditOrDeleteJobInvoice(jobs::kCreditCaption, QStringLiteral("J80"), kJ80Row, again));
        EXPECT_EQ(messageTexts(), QStringList{jobs::kJobInvoiceAlreadyCredited});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 2);
}

// Shows that all writes of a credit stand or fall together. The failure is set at the line copy,
// so whatever the credit has written to other tables by then must be undone with it. The job must
// look as if no credit had been tried, or the retry would be refused as already credited.
TEST_F(JobInvoiceCreditsTest, ACreditThatFailsHalfWayLeavesNothingAndARetryWorks)
{
    const QString number = invoiceJ80();
    printed(number);
    // The credit's line copy refused through a table of the test's own, so
    // the refusal can be lifted without changing what the program writes.
    exec(QStringLiteral("create table TEST_REFUSE_CREDIT_LINES (FLAG integer)"));
    exec(QStringLiteral("insert into TEST_REFUSE_CREDIT_LINES values (1)"));
    exec(QStringLiteral("alter table SALESINVOICELINES add constraint TEST_NO_CREDIT_LINES check "
                        "(INVOICEQTY >= 0 or not exists (select 1 from TEST_REFUSE_CREDIT_LINES))"));
    refreshReads();
    // The writer is called directly here, so that the database error reaches the test. The checks
    // that follow look at each place a credit touches: one header is left, the original, there is
    // no reversal row, and the invoice carries neither the credit mark in its group nor the
    // reversed flag in its header.
    EXPECT_THROW(jobs::WriteJobInvoiceCredit(QStringLiteral("J80"), kJ80Row, number), db::DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where REVERSAL = 1")), 0);
    EXPECT_EQ(text(QStringLiteral("select coalesce(GROUPINVOICEORIGIN, 'unmarked') || '|' || "
                                  "(select coalesce(INVOICEREVERSED, 0) from SALESINVOICEHEADER) "
                                  "from SALESINVOICEGROUPING")),
              QStringLiteral("unmarked|0"));
    // Emptying the table lifts the refusal, since the constraint bars negative quantities only
    // while a row exists in it. The same call then succeeds, and one line with a negative quantity
    // shows that the failed try added none of its own.
    exec(QStringLiteral("delete from TEST_REFUSE_CREDIT_LINES"));
    refreshReads();
    EXPECT_FALSE(jobs::WriteJobInvoiceCredit(QStringLiteral("J80"), kJ80Row, number).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICELINES where INVOICEQTY < 0")), 1);
}

// An unprinted invoice leaves no trace when it is deleted: its header goes and the schedule row
// loses its number, which makes it a planned row again. The second half relies on this, as it
// invoices the same row 8001 once more.
TEST_F(JobInvoiceCreditsTest, AnUnprintedInvoiceIsDeletedAndItsRowPlannedAgain)
{
    const QString number = invoiceJ80();
    answerAll(ui::mrYes);
    EXPECT_TRUE(jobs::CreditOrDeleteJobInvoice(jobs::kDeleteCaption, QStringLiteral("J80"), kJ80Row, number));
    EXPECT_EQ(asked.value(0), QStringLiteral("Are you sure you wish to delete invoice: ") + number + QStringLiteral(" ?"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 0);
    EXPECT_EQ(text(QStringLiteral("select coalesce(INVOICENUMBER, 'planned') from JOBINVOICESCHEDULE where SYSUNIQUEID = 8001")),
              QStringLiteral("planned"));
    // An invoice that groups two orders is credited on the batch screen.
    const QString again = invoiceJ80();
    printed(again);
    // A second group for another order makes this a batch invoice. Crediting it from the job would
    // reverse the other order's part as well, so the job's routine turns it away with a message
    // and writes nothing.
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                        "values (:N, 2, 'S1', 'Sales Orders')"),
         {{QStringLiteral("N"), again}});
    refreshReads();
    ui::clearShownMessages();
    EXPECT_FALSE(jobs::CreditOrDeleteJobInvoice(jobs::kCreditCaption, QStringLiteral("J80"), kJ80Row, again));
    EXPECT_EQ(messageTexts(), QStringList{jobs::kCreditInBatch});
}

TEST_F(JobInvoiceCreditsTest, AnActualsCreditAddsNoScheduleRow)
{
    job("J81", "From Actual Entries", "1000");
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                        "LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, CUSTOMERCODE) values (8110, 'J81', 10, "
                        "'Descriptor Code', 'D', 'Work', 'EA', 'GST15', 10, 40, 6, 'Harbour Marine')"));
    exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, ACTUALQTY, "
                        "CHARGEABLEQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED) values (8111, 8110, 'J81', '2026-03-10', "
                        "2, 2, 0, 'Chargeable', 1)"));
    refreshReads();
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J81"), JobInvoiceKind::Actuals);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    printed(number);
    // Invoicing actuals leaves one history row in the schedule table, written by the writer. Its
    // id is read back because the credit asks for a row, as it does for a schedule job.
    const qint64 history = committed(QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where ORDERNUMBER = 'J81'"))
                               .toLongLong();
    ASSERT_FALSE(jobs::WriteJobInvoiceCredit(QStringLiteral("J81"), history, number).isEmpty());
    // The count stays at one: the credit of an actuals job has no reversal row, so its group
    // carries 0 as schedule id. The group's reference is the job's description, Boat shed, as
    // there is no schedule row to take a text from.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where ORDERNUMBER = 'J81'")), 1);
    EXPECT_EQ(text(QStringLiteral("select SCHEDULESYSUNIQUEID || '|' || GROUPREFERENCE from SALESINVOICEGROUPING "
                                  "where GROUPINVOICEORIGIN = 'Reversal Credit'")),
              QStringLiteral("0|Boat shed"));
}

// Takes one retention through its whole life: held back by an invoice, refused until that invoice
// is printed, billed once, reopened by a delete and billed again in another currency. The steps
// build on each other, so their order matters; the job's status in particular is changed on the
// way and stays Closed to the end.
TEST_F(JobInvoiceCreditsTest, RetentionInvoicesAreWrittenOnceAndReopenedByTheirDelete)
{
    // J70 of the writer: 1000 of a 4000 job, 5 % held back twice.
    job("J70", "From Schedule", "4000");
    scheduleRow(7001, "J70", 1, "25", "1000.00", nullptr, "5");
    const QString origin = jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, 7001);
    ASSERT_FALSE(origin.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    refreshReads();
    // 5 % of 1000.00 is 50.00, held back at two stages, so 100.00 is accumulated and all of it
    // still remains. The next date is that of the earlier stage.
    EXPECT_EQ(text(QStringLiteral("select RETENTIONACCUMULATEDVALUE || '|' || RETENTIONREMAININGVALUE || '|' || "
                                  "RETENTIONNEXTDATE from JOBHEADER where ORDERNUMBER = 'J70'")),
              QStringLiteral("100.00|100.00|2026-06-30"));
    // Ordered by plan date, so the first row is the June stage. It reads through the company's
    // read transaction, which is why refreshReads comes before it. An empty map comes back when
    // there are no rows.
    const auto retentionRow = [] {
        const QVector<QVariantMap> rows = common::ReadRows(
            *core::companyReadTransaction(),
            QStringLiteral("select * from JOBHEADERRETENTIONS where ORDERNUMBER = 'J70' order by RETENTIONPLANDATE"));
        return rows.value(0);
    };
    QVariantMap row = retentionRow();
    const qint64 id = db::variantInt64(row.value(QStringLiteral("SYSUNIQUEID")));
    // The same row map is asked twice, before and after the origin is printed, and the answer
    // changes. The print status is therefore looked up at the moment of asking and not taken from
    // the row.
    EXPECT_EQ(jobs::RetentionInvoiceRefusal(row), QStringLiteral("The Originating Invoice has not been Printed"));
    printed(origin);
    EXPECT_EQ(jobs::RetentionInvoiceRefusal(row), QString());
    // The code is blanked with an empty string and the tax code, further down, with a null; both
    // count as missing. Each blank starts from the good row, so only one field is wrong at a time
    // and the message can be tied to it.
    QVariantMap blank = row;
    blank.insert(QStringLiteral("RETENTIONLINECODE"), QString());
    EXPECT_EQ(jobs::RetentionInvoiceRefusal(blank), QStringLiteral("Please select the Code for the Retention Invoice"));
    blank = row;
    blank.insert(QStringLiteral("RETENTIONTAXCODE"), QVariant());
    EXPECT_EQ(jobs::RetentionInvoiceRefusal(blank), QStringLiteral("Please select the Tax Code for the Retention Invoice"));

    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'OnHold' where ORDERNUMBER = 'J70'"));
    refreshReads();
    ui::clearShownMessages();
    // A refusal gives an empty number and one message naming the status. Only the hold stops the
    // billing: the Closed status set next is let through, since a retention often falls due after
    // the work is finished.
    EXPECT_TRUE(jobs::WriteRetentionInvoice(id).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - this Job is OnHold")});
    // A closed job still bills its retention.
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'Closed' where ORDERNUMBER = 'J70'"));
    refreshReads();
    const QString number = jobs::WriteRetentionInvoice(id);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QVariantMap n{{QStringLiteral("N"), number}};
    // The percentage in the reference is the retention's share of the whole job, not of the
    // invoice: 50.00 of 4000 is 1.25 %. The group type Job Retention is what sets this invoice
    // apart from the job's ordinary ones.
    EXPECT_EQ(text(QStringLiteral("select H.INVOICETYPE || '|' || H.RETENTIONINVOICE || '|' || H.CUSTOMER || '|' || "
                                  "G.GROUPORDERTYPE || '|' || G.GROUPREFERENCE from SALESINVOICEHEADER H join "
                                  "SALESINVOICEGROUPING G on G.INVOICENUMBER = H.INVOICENUMBER where H.INVOICENUMBER = :N"),
                   n),
              QStringLiteral("Generated Invoice|1|Harbour Marine|Job Retention|Retention Invoice for 1.25 % of the Job"));
    EXPECT_EQ(text(QStringLiteral("select CODETYPE || '|' || LINECODE || '|' || LINENUMBER || '|' || "
                                  "cast(INVOICEQTY as integer) || ' x ' || cast(INVOICEUNITPRICE as numeric(18,2)) || '|' "
                                  "|| EXTENDEDNETTPRICE || '/' || EXTENDEDTAX || '/' || EXTENDEDTOTALPRICE from "
                                  "SALESINVOICELINES where INVOICENUMBER = :N"),
                   n),
              QStringLiteral("Descriptor Code|RET|900|1 x 50.00|50.00/7.50/57.50"));
    EXPECT_EQ(text(QStringLiteral("select RETENTIONSTATUS || '|' || RETENTIONINVOICENO from JOBHEADERRETENTIONS "
                                  "where SYSUNIQUEID = :ID"),
                   {{QStringLiteral("ID"), id}}),
              QStringLiteral("Closed|") + number);
    // Billing the first stage takes 50.00 off the remaining 100.00 and moves the next date on to
    // the December stage.
    EXPECT_EQ(text(QStringLiteral("select RETENTIONREMAININGVALUE || '|' || RETENTIONNEXTDATE from JOBHEADER "
                                  "where ORDERNUMBER = 'J70'")),
              QStringLiteral("50.00|2026-12-31"));
    // Once only.
    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteRetentionInvoice(id).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{jobs::kRetentionAlreadyInvoiced});

    // Its delete opens the row again, and it is invoiced again at rate 2.
    answerAll(ui::mrYes);
    refreshReads();
    EXPECT_TRUE(jobs::DeleteRetentionInvoice(QStringLiteral("J70"), number));
    EXPECT_EQ(text(QStringLiteral("select RETENTIONSTATUS || '|' || coalesce(RETENTIONINVOICENO, 'none') from "
                                  "JOBHEADERRETENTIONS where SYSUNIQUEID = :ID"),
                   {{QStringLiteral("ID"), id}}),
              QStringLiteral("Open|none"));
    // The retention is kept in the job's own money and multiplied by the rate when it is billed:
    // 50.00 at a rate of 2 becomes 100.00 with 15.00 tax. The change comes after the delete, so it
    // is the new invoice that picks it up.
    exec(QStringLiteral("update JOBHEADER set INVOICEEXCHANGERATE = 2 where ORDERNUMBER = 'J70'"));
    refreshReads();
    const QString again = jobs::WriteRetentionInvoice(id);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(text(QStringLiteral("select EXTENDEDNETTPRICE || '/' || EXTENDEDTAX from SALESINVOICELINES "
                                  "where INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), again}}),
              QStringLiteral("100.00/15.00"));
}

// M100, 850.00 at 15 %: a quarter invoiced with 5 % held back is what the
// job has invoiced; the retention invoice adds nothing, since its amount
// was counted on the invoice that held it back; the credit of the first
// takes it all back.
TEST_F(JobInvoiceCreditsTest, TheJobKeepsWhatItsInvoicesBilled)
{
    job("M100", "From Schedule", "850");
    jobLine(8200, "M100", 10, "1", "850", "127.5");
    // 2.5 % goes into both stages, which makes the 5 % held back in all. Each stage is 212.50
    // times 0.025, or 5.3125, and is stored as 5.31.
    scheduleRow(8201, "M100", 1, "25", "212.50", nullptr, "2.5");
    EXPECT_EQ(invoicedFigures("M100"), QStringLiteral("0.00/0.00/0.00 850.00/127.50/977.50"));

    createPendingInvoice("M100");
    const QString origin = text(QStringLiteral("select INVOICENUMBER from JOBINVOICESCHEDULE where SYSUNIQUEID = 8201"));
    ASSERT_FALSE(origin.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select EXTENDEDNETTPRICE || '/' || EXTENDEDTAX || '/' || EXTENDEDTOTALPRICE from "
                                  "SALESINVOICELINES where INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), origin}}),
              QStringLiteral("212.50/31.88/244.38"));
    // What is left is the job's figure less the invoiced one, not a fresh calculation. The tax on
    // 212.50 is 31.875 and rounds to 31.88, so 127.50 less 31.88 leaves 95.62. Taking 15 % of the
    // remaining 637.50 would give 95.63, and the parts would no longer add up to the job's tax.
    EXPECT_EQ(invoicedFigures("M100"), QStringLiteral("212.50/31.88/244.38 637.50/95.62/733.12"));
    EXPECT_EQ(listedInvoiceValue("M100"), QStringLiteral("244.38"));

    // 5.31 held back at each stage; the first stage invoiced.
    printed(origin);
    const qint64 retention =
        committed(QStringLiteral("select first 1 SYSUNIQUEID from JOBHEADERRETENTIONS where ORDERNUMBER = 'M100' "
                                 "order by RETENTIONPLANDATE"))
            .toLongLong();
    const QString held = jobs::WriteRetentionInvoice(retention);
    ASSERT_FALSE(held.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // 15 % of 5.31 is 0.7965, billed as 0.80. These amounts must not show up in the job's figures
    // below: the first invoice was counted with its full 212.50, the held-back part included, and
    // adding 5.31 again would count it twice.
    EXPECT_EQ(text(QStringLiteral("select EXTENDEDNETTPRICE || '/' || EXTENDEDTAX from SALESINVOICELINES "
                                  "where INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), held}}),
              QStringLiteral("5.31/0.80"));
    refreshReads();
    EXPECT_EQ(invoicedFigures("M100"), QStringLiteral("212.50/31.88/244.38 637.50/95.62/733.12"));

    ui::clearShownMessages();
    ASSERT_TRUE(jobs::CreditOrDeleteJobInvoice(jobs::kCreditCaption, QStringLiteral("M100"), 8201, origin))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    refreshReads();
    EXPECT_EQ(invoicedFigures("M100"), QStringLiteral("0.00/0.00/0.00 850.00/127.50/977.50"));
    EXPECT_EQ(listedInvoiceValue("M100"), QStringLiteral("0.00"));
}

// J1007's actuals invoiced from the screen: what the job invoiced is the
// invoice's lines, and the credit check counts it once, as an invoice,
// leaving the rest of the job's 1,730.47 as the open job.
TEST_F(JobInvoiceCreditsTest, AnInvoicedJobCountsOnceInTheCreditCheck)
{
    // The job is created with no amount, and the database builds its value from the lines: 425.00
    // + 97.16 + 249.56 + 733.04 is 1504.76. The check before invoicing makes sure that this has
    // happened, since every later figure starts from it.
    job("J1007", "From Actual Entries", "0");
    // 1,504.76 + 225.71 planned; 3, 2 and 4 of the first three booked.
    jobLine(8301, "J1007", 10, "5", "85", "12.75");
    jobLine(8302, "J1007", 20, "2", "48.58", "7.287");
    jobLine(8303, "J1007", 30, "4", "62.39", "9.3585");
    jobLine(8304, "J1007", 40, "1", "733.04", "109.956");
    for (const auto &[id, line, qty] : {std::tuple{8311, 8301, 3}, std::tuple{8312, 8302, 2}, std::tuple{8313, 8303, 4}})
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, "
                            "ACTUALUNIT, ACTUALDATE, ACTUALQTY, CHARGEABLEQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED, "
                            "NOINVENTORYTRANS) values (:ID, :L, 'J1007', 'Descriptor Code', 'D', 'EA', '2026-03-10', "
                            ":Q, :Q, 0, 'Chargeable', 1, 1)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("L"), line}, {QStringLiteral("Q"), qty}});
    exec(QStringLiteral("update CUSTOMERMASTER set CREDITLIMITAPPLIES = 1, CREDITLIMIT = 1730.47 "
                        "where CUSTOMER = 'Harbour Marine'"));
    refreshReads();
    EXPECT_EQ(text(QStringLiteral("select ORIGINALORDERAMOUNT || '/' || ORIGINALTAXAMOUNT || '/' || ORIGINALTOTALAMOUNT "
                                  "from JOBHEADER where ORDERNUMBER = 'J1007'")),
              QStringLiteral("1504.76/225.71/1730.47"));

    createPendingInvoice("J1007");
    // Three of the first line's five pieces and the whole of the next two are booked: 255.00 +
    // 97.16 + 249.56 is 601.72. Tax is rounded on each line, 38.25 + 14.57 + 37.43, which is
    // 90.25. Rounding only the sum of 90.258 would give 90.26.
    EXPECT_EQ(text(QStringLiteral("select sum(EXTENDEDNETTPRICE) || '/' || sum(EXTENDEDTAX) || '/' || "
                                  "sum(EXTENDEDTOTALPRICE) from SALESINVOICELINES")),
              QStringLiteral("601.72/90.25/691.97"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(invoicedFigures("J1007"), QStringLiteral("601.72/90.25/691.97 903.04/135.46/1038.50"));
    EXPECT_EQ(listedInvoiceValue("J1007"), QStringLiteral("691.97"));

    // The billed 691.97 appears under invoices and only the unbilled 1038.50 under open orders. If
    // the job still counted with its full value, the customer would stand at 2422.44 and be
    // stopped by work that was within the limit.
    const crm::CreditFigures figures = crm::CustomerCreditFigures(QStringLiteral("Harbour Marine"));
    EXPECT_EQ(figures.outstandingInvoices, invDec("691.97"));
    EXPECT_EQ(figures.openOrders, invDec("1038.50"));
    // 691.97 + 1,038.50 is the limit exactly; a cent less is exceeded.
    EXPECT_EQ(documents::ReturnCreditStatus(QStringLiteral("Harbour Marine")).StopCredit, 0);
    exec(QStringLiteral("update CUSTOMERMASTER set CREDITLIMIT = 1730.46 where CUSTOMER = 'Harbour Marine'"));
    EXPECT_EQ(documents::ReturnCreditStatus(QStringLiteral("Harbour Marine")).StopCredit, 2);
}

// A fixed-price job is still to invoice its price, taxed at the share of
// tax its lines carry; an invoice in another currency counts at its rate;
// what is still to invoice never goes below nothing.
TEST_F(JobInvoiceCreditsTest, AFixedPriceIsWhatIsStillToInvoiceAndNeverLessThanNothing)
{
    job("J90", "From Schedule", "0");
    jobLine(8400, "J90", 10, "1", "850", "127.5");
    exec(QStringLiteral("update JOBHEADER set FIXEDPRICEINVOICE = 1, FIXEDPRICEAMOUNT = 1000 where ORDERNUMBER = 'J90'"));
    // The figures are recalculated by calling the procedure, so that the check below rests on the
    // new fixed price. The lines give 127.50 tax on 850.00, a share of 0.15, and that share of the
    // price of 1000.00 is the 150.00 expected.
    exec(QStringLiteral("execute procedure JOBVALUES_RECALCULATE('J90')"));
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("0.00/0.00/0.00 1000.00/150.00/1150.00"));
    // 1,200.00 / 180.00 at a rate of 2: 600.00 / 90.00 of the job's money.
    const auto invoice = [this](const char *number, const char *rate, const char *nett, const char *tax) {
        // The header with its rate and the group that ties the invoice to the job come first, and
        // the line last. Writing the line is what moves the job's figures, with no recalculation
        // called by the test, and by then the rate has to be there to convert the amounts.
        const QVariantMap n{{QStringLiteral("N"), QLatin1String(number)}};
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, EXCHANGERATE) values (:N, "
                            "'Harbour Marine', :R)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("R"), QLatin1String(rate)}});
        exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                            "values (:N, 1, 'J90', 'Job Orders')"),
             n);
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, ORDERNUMBER, LINENUMBER, INVOICEQTY, "
                            "INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                            "values (:N, 1, 'J90', 10, 1, :A, :T, :A, :T, :S)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("A"), QLatin1String(nett)},
              {QStringLiteral("T"), QLatin1String(tax)},
              {QStringLiteral("S"), QVariant::fromValue(invDec(nett) + invDec(tax))}});
    };
    invoice("7001", "2", "1200", "180");
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("600.00/90.00/690.00 400.00/60.00/460.00"));
    // Billing 900.00 more brings the invoiced nett to 1500.00 against a price of 1000.00. The
    // remaining figures stop at zero instead of going to -500.00, while the invoiced side keeps
    // the true sum.
    invoice("7002", "1", "900", "135");
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("1500.00/225.00/1725.00 0.00/0.00/0.00"));
    // The second invoice deleted: its lines go, and the job follows.
    exec(QStringLiteral("delete from SALESINVOICELINES where INVOICENUMBER = '7002'"));
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("600.00/90.00/690.00 400.00/60.00/460.00"));
}

TEST_F(JobInvoiceCreditsTest, PrintLinesAndPostingCostCentresOfARow)
{
    const QVariantMap r{{QStringLiteral("R"), kJ80Row}};
    // The total follows the lines by difference; the extended price is the
    // database's.
    for (const char *line : {"(10, 1, 400)", "(20, 1, 500)", "(30, 3, 12.5)"})
        exec(QStringLiteral("insert into JOBINVOICESCHEDPRINTLINES (HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, "
                            "LINEQTY, LINEUNITPRICE) values %1")
                 .arg(QString::fromLatin1(line).replace(QLatin1String("("), QStringLiteral("(%1, 'J80', ").arg(kJ80Row))));
    // The insert gave only quantity and price; 3 times 12.5 was worked out by the database as
    // 37.50.
    EXPECT_EQ(text(QStringLiteral("select LINEEXTENDEDPRICE from JOBINVOICESCHEDPRINTLINES where LINENUMBER = 30")),
              QStringLiteral("37.50"));
    exec(QStringLiteral("delete from JOBINVOICESCHEDPRINTLINES where LINENUMBER = 30"));
    EXPECT_EQ(text(QStringLiteral("select PRINTLINESTOTAL || '|' || (PLANNEDNETTVALUE - PRINTLINESTOTAL) from "
                                  "JOBINVOICESCHEDULE where SYSUNIQUEID = :R"),
                   r),
              QStringLiteral("900.00|100.00"));
    exec(QStringLiteral("update JOBINVOICESCHEDPRINTLINES set LINEQTY = 2 where LINENUMBER = 10"));
    EXPECT_EQ(text(QStringLiteral("select PRINTLINESTOTAL from JOBINVOICESCHEDULE where SYSUNIQUEID = :R"), r),
              QStringLiteral("1300.00"));

    // Pre-filled from the job's lines, in line order, numbered by tens.
    for (const char *line : {"(8202, 20, 'Install', 2, 200)", "(8201, 10, 'Supply cabinets', 1, 600)"})
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, LINENUMBER, LINEDESCRIPTION, ORDERQTY, ORDERUNITPRICE, "
                            "ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT) values %1")
                 .arg(QString::fromLatin1(line).replace(QLatin1String(")"), QLatin1String(", 'J80', 'Descriptor Code', "
                                                                                          "'D', 'EA')"))));
    refreshReads();
    // Filling the print lines replaces what was there: the two typed lines are gone and only the
    // job's own remain. The job lines were inserted with 20 before 10, so the order of the result
    // comes from the line number and not from the order of entry. 1 times 600 and 2 times 200 make
    // the 1000.00 total.
    documents::CreateJobInvoiceSchedulePrintLines(QStringLiteral("J80"), kJ80Row);
    EXPECT_EQ(text(QStringLiteral("select list(LINENUMBER || ' ' || LINEDESCRIPTION || ' ' || LINEEXTENDEDPRICE, ', ') "
                                  "from (select * from JOBINVOICESCHEDPRINTLINES where HEADERSYSUNIQUEID = :R "
                                  "order by LINENUMBER)"),
                   r),
              QStringLiteral("10 Supply cabinets 600.00, 20 Install 400.00"));
    EXPECT_EQ(text(QStringLiteral("select PRINTLINESTOTAL from JOBINVOICESCHEDULE where SYSUNIQUEID = :R"), r),
              QStringLiteral("1000.00"));

    // The mapping from the job type's rules, one row each or, under the
    // separate style, an income and a cost-of-goods row each.
    exec(QStringLiteral("insert into JOBTYPECCTEMPLATE (JOBTYPE, INCOMECOSTCENTRE, COGSCOSTCENTRE, POSTINGRATIO) "
                        "values ('SERVICE', 'INC1', 'COGS1', 60)"));
    exec(QStringLiteral("insert into JOBTYPECCTEMPLATE (JOBTYPE, INCOMECOSTCENTRE, COGSCOSTCENTRE, POSTINGRATIO) "
                        "values ('SERVICE', 'INC2', 'COGS2', 40)"));
    refreshReads();
    // The second argument is the row's sequence number, which ends up in each mapping row as the
    // closing 1. Calling the routine again further down replaces the rows: under the separate
    // style there are four, not the earlier two plus four, and each half carries the full ratio of
    // its template row.
    core::ResetScheduleMapping(QStringLiteral("J80"), 1, kJ80Row);
    const QString mapping = QStringLiteral(
        "select list(coalesce(COSTORINCOME, '-') || ' ' || cast(POSTINGRATIO as integer) || ' ' || INCOMECOSTCENTRECODE "
        "|| '/' || COGSCOSTCENTRECODE || ' ' || SEQUENCENO, ', ') from (select * from JOBINVSCHEDULEMAPPING "
        "where HEADERSYSUNIQUEID = :R order by SYSUNIQUEID)");
    EXPECT_EQ(text(mapping, r), QStringLiteral("- 60 INC1/COGS1 1, - 40 INC2/COGS2 1"));
    exec(QStringLiteral("update JOBRULES set INVOICESCHEDULEPOSTINGSTYLE = 'Job Actuals Separate Income and COGS'"));
    refreshReads();
    core::ResetScheduleMapping(QStringLiteral("J80"), 1, kJ80Row);
    EXPECT_EQ(text(mapping, r),
              QStringLiteral("Income 60 INC1/COGS1 1, COGS 60 INC1/COGS1 1, Income 40 INC2/COGS2 1, COGS 40 INC2/COGS2 1"));

    // An invoiced row keeps both.
    invoiceJ80();
    // True only when the database refuses with this very text. A call that passes, or fails for
    // another reason, gives false and so fails the check.
    const auto refused = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const db::DbError &e) {
            return e.message().contains(
                QStringLiteral("The Posting Cost Centres and Print Lines of an invoiced schedule row cannot be changed"));
        } catch (...) {
        }
        return false;
    };
    EXPECT_TRUE(refused([] { documents::CreateJobInvoiceSchedulePrintLines(QStringLiteral("J80"), kJ80Row); }));
    // The routine replaces existing lines when it is allowed to, so the two that are still here
    // show that the refusal came without losing them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDPRINTLINES")), 2);
}

TEST_F(JobInvoiceCreditsTest, PrintingRunsTheInvoiceOutputForTheCustomer)
{
    const QString number = invoiceJ80();
    QList<core::OutputRunArgs> runs;
    // Takes the place of the real output run and keeps its arguments, so nothing is printed. The
    // list is held by reference and lives only as long as this test; TearDown removes the lambda.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    jobs::PrintJobInvoice(number, QStringLiteral("Harbour Marine"), 2);
    ASSERT_EQ(runs.size(), 1);
    const core::OutputRunArgs &a = runs.first();
    EXPECT_EQ(a.OutputName, QStringLiteral("Invoice"));
    EXPECT_EQ(a.OutputType, 0);
    EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
    // The preference and the customer type are not passed in by the test, which gives only the
    // invoice number, the customer and the device. Both are read from the customer's record set up
    // as Email Only and Trade. The type and the name go into the form conditions, by which a
    // special form can be picked for that customer.
    EXPECT_EQ(a.PrintOptionsMsg, QStringLiteral("Customer Preference: Email Only"));
    EXPECT_EQ(a.SpecificFormConditions, QStringLiteral("\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
    EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;") + number + QLatin1Char('"'));
    EXPECT_EQ(a.DeviceIndex, 2);
}

TEST_F(JobInvoiceCreditsTest, TheRetentionsScreenBillsARowFromItsButton)
{
    job("J70", "From Schedule", "4000");
    scheduleRow(7001, "J70", 1, "25", "1000.00", nullptr, "5");
    const QString origin = jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, 7001);
    ASSERT_FALSE(origin.isEmpty());
    refreshReads();
    jobs::ShowJobRetentions(QStringLiteral("J70"));
    jobs::TfrmJobRetentions *f = openScreen<jobs::TfrmJobRetentions>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Retentions"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // Two rows, one for each 5 % stage. Create is enabled although the origin has not been printed
    // yet: that reason is given as a message when the button is pressed, while Display stays
    // closed until the row has an invoice of its own.
    ASSERT_EQ(f->qryRetentions_->recordCount(), 2);
    EXPECT_FALSE(f->btnDisplayInvoice->isEnabled());
    EXPECT_TRUE(f->acCreateJobRetention->isEnabled());

    // The row's invoice line typed on its page: a code cleared is refused
    // with the page shown and what was typed kept; the row is stored when
    // the page is left.
    const QVariantMap first{{QStringLiteral("ID"), f->qryRetentions_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}};
    f->pcRetentionPages->setCurrentWidget(f->tsInvoiceLine);
    settle();
    typeInto(f->findChild<QWidget *>(QStringLiteral("edtRetentionDescription")), QStringLiteral("Held until handover"));
    auto *code = f->findChild<QWidget *>(QStringLiteral("edtRetentionLineCode"));
    ASSERT_NE(code, nullptr);
    // The box may be a line edit itself or a wrapper around one, and keys have to go to the inner
    // edit. Here they are sent by hand instead of with typeInto, as the code is to be emptied:
    // everything is selected and Backspace removes it.
    auto *codeLine = qobject_cast<QLineEdit *>(code) ? qobject_cast<QLineEdit *>(code) : code->findChild<QLineEdit *>();
    ASSERT_NE(codeLine, nullptr);
    codeLine->setFocus();
    codeLine->selectAll();
    QTest::keyClick(codeLine, Qt::Key_Backspace);
    QTest::keyClick(codeLine, Qt::Key_Tab);
    settle();
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(messageTexts(), QStringList{jobs::kLineDefaultsRequired});
    EXPECT_EQ(f->pcRetentionPages->currentWidget(), f->tsInvoiceLine);
    // A refused save must cost the user nothing. The row is still being edited, the typed
    // description is still in it and the page with the missing code stays in front, while the
    // table still holds the old code.
    EXPECT_TRUE(f->qryRetentions_->isEditing());
    EXPECT_EQ(db::variantText(f->qryRetentions_->fieldByName(QStringLiteral("RETENTIONDESCRIPTION")).value()),
              QStringLiteral("Held until handover"));
    EXPECT_EQ(text(QStringLiteral("select RETENTIONLINECODE from JOBHEADERRETENTIONS where SYSUNIQUEID = :ID"), first),
              QStringLiteral("RET"));
    // Entering a code fetches its description from the descriptor record, which overwrites the
    // text typed before. That is why the description has to be typed again afterwards, and why
    // code before description is the order that keeps a text of one's own.
    typeInto(codeLine, QStringLiteral("RET"));
    EXPECT_EQ(db::variantText(f->qryRetentions_->fieldByName(QStringLiteral("RETENTIONDESCRIPTION")).value()),
              QStringLiteral("Retention held"));
    typeInto(f->findChild<QWidget *>(QStringLiteral("edtRetentionDescription")), QStringLiteral("Held until handover"));
    auto *tax = f->findChild<QWidget *>(QStringLiteral("edtRetentionTaxCode"));
    ASSERT_NE(tax, nullptr);
    typeInto(qobject_cast<QLineEdit *>(tax) ? tax : tax->findChild<QLineEdit *>(), QStringLiteral("GST15"));
    f->pcRetentionPages->setCurrentWidget(f->tsRetentionRows);
    settle();
    EXPECT_FALSE(f->qryRetentions_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select RETENTIONDESCRIPTION || '|' || RETENTIONLINECODE from JOBHEADERRETENTIONS "
                                  "where SYSUNIQUEID = :ID"),
                   first),
              QStringLiteral("Held until handover|RET"));
    EXPECT_TRUE(f->pnlInvoiceLine->isEnabled());

    ui::clearShownMessages();
    f->btnCreateRetention->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The Originating Invoice has not been Printed")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);

    printed(origin);
    ui::clearShownMessages();
    // The second press works because only the origin's print status has changed. Once billed, the
    // row turns Closed, Create and the invoice line panel are shut so the billed details cannot
    // drift from the invoice, and Display and Delete open.
    f->btnCreateRetention->click();
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER where RETENTIONINVOICE = 1")), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db::variantText(f->qryRetentions_->fieldByName(QStringLiteral("RETENTIONSTATUS")).value()),
              QStringLiteral("Closed"));
    EXPECT_TRUE(f->btnDisplayInvoice->isEnabled());
    EXPECT_TRUE(f->btnDeleteInvoice->isEnabled());
    EXPECT_FALSE(f->acCreateJobRetention->isEnabled());
    EXPECT_FALSE(f->pnlInvoiceLine->isEnabled());
    // A picture of the screen is saved only when the environment variable names a file, so an
    // ordinary run writes nothing. The invoices test has a variable of its own.
    const QString shot = QString::fromLocal8Bit(qgetenv("TARVANE_SCREENSHOT"));
    if (!shot.isEmpty())
        f->grab().save(shot);

    // Deleted again from its button: the row open once more.
    answerAll(ui::mrYes);
    f->btnDeleteInvoice->click();
    settle();
    EXPECT_EQ(db::variantText(f->qryRetentions_->fieldByName(QStringLiteral("RETENTIONSTATUS")).value()),
              QStringLiteral("Open"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER where RETENTIONINVOICE = 1")), 0);
}

TEST_F(JobInvoiceCreditsTest, TheJobInvoicesScreenPlansInvoicesAndCreditsOne)
{
    exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
    refreshReads();
    jobs::ShowJobInvoices(QStringLiteral("J80"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Invoices"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    db::SqlDataSet &rows = *f->qryInvoicesSchedule_;

    // With the schedule empty, Add proposes all that is left: sequence 1, 1000 and 100 %. Nothing
    // is stored yet; the row exists only in the screen's dataset, which is where cell reads it
    // from.
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(rows.isEditing());
    const auto cell = [&rows](const char *name) { return db::variantText(rows.fieldByName(QLatin1String(name)).value()); };
    EXPECT_EQ(cell("SEQUENCENO"), QStringLiteral("1"));
    EXPECT_EQ(invDec(cell("PLANNEDNETTVALUE").toLatin1().constData()), invDec("1000"));
    EXPECT_EQ(invDec(cell("PLANNEDPERCENTAGE").toLatin1().constData()), invDec("100"));
    // Whichever of the two cells is typed drives the other: 25 % gives 250, and 333.33 gives
    // 33.333 %. The figures are compared as decimals and not as text, so trailing zeros do not
    // matter.
    typeInCell(f->DBScheduleView, "PLANNEDPERCENTAGE", QStringLiteral("25"));
    EXPECT_EQ(invDec(cell("PLANNEDNETTVALUE").toLatin1().constData()), invDec("250"));
    typeInCell(f->DBScheduleView, "PLANNEDNETTVALUE", QStringLiteral("333.33"));
    EXPECT_EQ(invDec(cell("PLANNEDPERCENTAGE").toLatin1().constData()), invDec("33.333"));

    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    // The save is refused because the row has no line code. It stays in edit with its figures, and
    // the table is still empty, so entering the code and saving again is all the user has to do.
    EXPECT_TRUE(rows.isEditing());
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(jobs::kLineDefaultsRequired))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE")), 0);

    typeInCell(f->DBScheduleView, "LINECODE", QStringLiteral("D"));
    EXPECT_EQ(cell("LINEDESCRIPTION"), QStringLiteral("Progress claim"));
    typeInCell(f->DBScheduleView, "PLANNEDNETTVALUE", QStringLiteral("1000.00"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(rows.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where PLANNEDPERCENTAGE = 100")), 1);

    ui::clearShownMessages();
    f->btnCreateInvoice->click();
    settle();
    const QString number = text(QStringLiteral("select INVOICENUMBER from SALESINVOICEHEADER"));
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell("INVOICENUMBER"), number);
    // The invoice has not been printed, so the button offers to delete it. The row can no longer
    // be invoiced, as it now carries the number.
    EXPECT_EQ(f->btnGenerateCredit->text(), QStringLiteral("Delete the Selected Invoice"));
    EXPECT_FALSE(f->acCreateJobInvoice->isEnabled());

    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    f->printActions.at(1)->trigger();
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().DeviceIndex, 2);
    // The output run is only recorded here and changes no print status, so it is set by hand. The
    // screen does not notice a change made behind its back; UpdateInvoiceButtons makes it look
    // again, and only then does the button offer a credit.
    printed(number);
    f->UpdateInvoiceButtons();
    EXPECT_EQ(f->btnGenerateCredit->text(), QStringLiteral("Generate a Credit for the Selected Invoice"));
    const QString shot = QString::fromLocal8Bit(qgetenv("TARVANE_SCREENSHOT_INVOICES"));
    if (!shot.isEmpty())
        f->grab().save(shot);
    f->btnGenerateCredit->click();
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where REVERSAL = 1")), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The credit added a reversal row beside the invoiced one, and the screen's dataset shows both
    // without being reopened by the test.
    EXPECT_EQ(rows.recordCount(), 2);
}

// J90, 1,200.00 with 10 % held back: its 40 % row invoiced at 480.00, 48.00
// of it retained. The retention is billed by the retention invoice, so
// what is left to schedule is 720.00, and the row Add proposes, 60 % at
// 720.00, is saved as proposed.
TEST_F(JobInvoiceCreditsTest, TheNextRowOfARetentionJobIsWhatIsLeftAndIsSaved)
{
    job("J90", "From Schedule", "1200");
    scheduleRow(9001, "J90", 1, "40", "480.00");
    // scheduleRow puts one percentage into both stages, and this job holds back once only, so the
    // two are set apart afterwards. The job's own default of 10 % is set as well, since the row
    // that Add proposes takes its retention from there.
    rows({QStringLiteral("update JOBHEADER set RETENTIONAPPLIES = 1, RETENTIONPERCENT = 10, RETENTIONPLANDATE = "
                         "'2026-09-30' where ORDERNUMBER = 'J90'"),
          QStringLiteral("update JOBINVOICESCHEDULE set RETENTIONPERCENT1 = 10, RETENTIONPERCENT2 = 0 "
                         "where SYSUNIQUEID = 9001")});
    ASSERT_FALSE(jobs::WriteJobInvoice(QStringLiteral("J90"), JobInvoiceKind::Schedule, 9001).isEmpty())
        << messageTexts().join(QLatin1Char('|')).toStdString();
    refreshReads();
    // The row splits the billed 480.00 into 432.00 actual and 48.00 retained. Both parts have to
    // be counted as used: 1200.00 less 480.00 leaves 720.00, while counting the actual part alone
    // would leave 768.00 and propose 64 %, which with the first 40 % goes past the hundred.
    EXPECT_EQ(text(QStringLiteral("select (ACTUALNETTVALUE + RETENTIONNETTVALUE) || '|' || RETENTIONNETTVALUE from "
                                  "JOBINVOICESCHEDULE where SYSUNIQUEID = 9001")),
              QStringLiteral("480.00|48.00"));

    jobs::ShowJobInvoices(QStringLiteral("J90"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    EXPECT_EQ(f->lblToBeInvoiced->text(), QStringLiteral("Un-Scheduled Job Value: 720.00"));
    // From here on rows is the screen's dataset and hides the fixture's helper of the same name,
    // which was used above.
    db::SqlDataSet &rows = *f->qryInvoicesSchedule_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(rows.state(), db::DataSetState::Insert);
    const auto cell = [&rows](const char *name) {
        return invDec(db::variantText(rows.fieldByName(QLatin1String(name)).value()).toLatin1().constData());
    };
    EXPECT_EQ(cell("PLANNEDNETTVALUE"), invDec("720"));
    EXPECT_EQ(cell("PLANNEDPERCENTAGE"), invDec("60"));
    EXPECT_EQ(cell("RETENTIONPERCENT1"), invDec("10"));
    typeInCell(f->DBScheduleView, "LINECODE", QStringLiteral("D"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(rows.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The saved row is the proposal unchanged, apart from the line code that had to be typed. 40 %
    // and 60 % make exactly 100, so the database accepts it, and the screen then has nothing left
    // to schedule.
    EXPECT_EQ(text(QStringLiteral("select SEQUENCENO || '|' || cast(PLANNEDPERCENTAGE as numeric(9,2)) || '|' || "
                                  "PLANNEDNETTVALUE || '|' || LINECODE from JOBINVOICESCHEDULE where ORDERNUMBER = 'J90' "
                                  "and INVOICENUMBER is null")),
              QStringLiteral("2|60.00|720.00|D"));
    EXPECT_EQ(f->lblToBeInvoiced->text(), QStringLiteral("Un-Scheduled Job Value: 0.00"));
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, TheSubPagesOfAScheduleRowAreTypedIntoAndStoredWithTheRow)
{
    jobs::ShowJobInvoices(QStringLiteral("J80"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    const QVariantMap r{{QStringLiteral("R"), kJ80Row}};

    // The invoice line: typed, chosen, and stored when the sub-page is left.
    f->pcInvoicePages->setCurrentWidget(f->tsInvoiceLine);
    settle();
    EXPECT_EQ(f->rgLinesToPrint->title(), QStringLiteral("What to Print on the Invoice (Order No: J80 Seq No: 1)"));
    EXPECT_FALSE(f->acAdd->isVisible());
    typeInto(f->findChild<QWidget *>(QStringLiteral("edtLineDescription")), QStringLiteral("Stage one claim"));
    // The buttons are taken by position: the third stands for Multiple Lines and the second,
    // chosen later, for Single and Contents. The stored texts are checked each time, so a change
    // in the order of the buttons would show up here.
    chooseRadio(f->rgLinesToPrint->buttons().at(2));
    settle();
    f->pcInvoicePages->setCurrentWidget(f->tsPrintLines);
    settle();
    ASSERT_EQ(f->pcInvoicePages->currentWidget(), f->tsPrintLines) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select LINEDESCRIPTION || '|' || LINESTOPRINTONINVOICE from JOBINVOICESCHEDULE "
                                  "where SYSUNIQUEID = :R"),
                   r),
              QStringLiteral("Stage one claim|Multiple Lines"));

    // Print lines numbered by tens, priced as typed, totalled against the
    // row's value.
    db::SqlDataSet &lines = *f->qryPrintLines_;
    // The new line is left in edit, so that the number and the extended price can be checked
    // before anything is stored. Each caller saves it with acSave when it is ready.
    const auto addLine = [&](const char *qty, const char *price) {
        f->acAdd->trigger();
        settle();
        typeInCell(f->DBPrintLinesView, "LINEQTY", QLatin1String(qty));
        typeInCell(f->DBPrintLinesView, "LINEUNITPRICE", QLatin1String(price));
    };
    addLine("1", "400");
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    f->acSave->trigger();
    settle();
    addLine("1", "500");
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    f->acSave->trigger();
    settle();
    // The totals follow the saved lines: 400 and 500 make 900.00, and 100.00 is missing to the
    // row's 1000.00. The next line's 3 times 12.5 shows as 37.50 while it is still being edited.
    EXPECT_EQ(f->lblLinesTotal->text(), QStringLiteral("Lines Total: 900.00"));
    EXPECT_EQ(f->lblBalanceTo->text(), QStringLiteral("Amount to Balance to: 1000.00"));
    EXPECT_EQ(f->lblDifference->text(), QStringLiteral("Difference: 100.00"));
    addLine("3", "12.5");
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 30);
    EXPECT_EQ(invDec(db::variantText(lines.fieldByName(QStringLiteral("LINEEXTENDEDPRICE")).value()).toLatin1()),
              invDec("37.50"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(lines.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDPRINTLINES where HEADERSYSUNIQUEID = :R"), r), 3);
    ASSERT_TRUE(lines.locate(QStringLiteral("LINENUMBER"), 30));
    answerAll(ui::mrYes);
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDPRINTLINES where HEADERSYSUNIQUEID = :R"), r), 2);
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 30);
    // The proposed line is given up, so that leaving the page below does not store it. After that
    // the dataset itself is told to cancel too, so no edit is left open for the page change.
    f->acCancel->trigger();
    settle();
    lines.cancel();

    // "Single and Contents": the breakdown shows no prices.
    f->pcInvoicePages->setCurrentWidget(f->tsInvoiceLine);
    settle();
    chooseRadio(f->rgLinesToPrint->buttons().at(1));
    settle();
    f->pcInvoicePages->setCurrentWidget(f->tsPrintLines);
    settle();
    EXPECT_EQ(text(QStringLiteral("select LINESTOPRINTONINVOICE from JOBINVOICESCHEDULE where SYSUNIQUEID = :R"), r),
              QStringLiteral("Single and Contents"));
    EXPECT_FALSE(f->DBPrintLinesView->columnByFieldName(QStringLiteral("LINEUNITPRICE"))->isVisible());
    EXPECT_FALSE(f->lblLinesTotal->isVisible());

    // Posting cost centres: a new row takes the row's sequence; once the
    // row is invoiced the mapping is read-only.
    f->pcInvoicePages->setCurrentWidget(f->tsCostCentreMapping);
    settle();
    // The column that tells income from cost is hidden, because the separate posting style is not
    // set in the rules; without it one row serves both sides and there is nothing to choose.
    EXPECT_FALSE(f->DBMappingView->columnByFieldName(QStringLiteral("COSTORINCOME"))->isVisible());
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryScheduleMapping_->isEditing());
    typeInCell(f->DBMappingView, "POSTINGRATIO", QStringLiteral("100"));
    typeInCell(f->DBMappingView, "POSTINGDETAIL", QStringLiteral("All to workshop"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(text(QStringLiteral("select SEQUENCENO || '|' || cast(POSTINGRATIO as integer) || '|' || POSTINGDETAIL "
                                  "from JOBINVSCHEDULEMAPPING where HEADERSYSUNIQUEID = :R"),
                   r),
              QStringLiteral("1|100|All to workshop"));
    EXPECT_TRUE(f->acAdd->isEnabled());
    invoiceJ80();
    // The invoice was written outside the screen, so its dataset still shows the row as planned.
    // It has to be reloaded before the buttons are worked out, or Add and Delete would stay open
    // on a mapping that may no longer change.
    common::RefreshDataSet(*f->qryInvoicesSchedule_, false, true, false);
    f->UpdateInvoiceButtons();
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    // Leaving the Invoices page brings the schedule back.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->pcInvoicePages->currentWidget(), f->tsSchedule);
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, TheListShowsClosedJobsOfTheArchivePeriodWhenAskedAndOpensOnOne)
{
    // Each job stands for one rule of the list: J82 was closed recently, J83 will be dated 40 days
    // back, J84 has a style without invoices, J85 was lost and J86 is a quote. J80 and J86 are
    // expected in every listing, J84 and J85 in none of them.
    job("J82", "From Schedule", "500", "Closed");
    job("J83", "From Schedule", "500", "Closed");
    job("J84", "No Invoice", "500");
    job("J85", "From Schedule", "500", "Lost");
    job("J86", "From Schedule", "500", "Quote");
    // The creation date as the audit trigger would have stored it then.
    exec(QStringLiteral("alter trigger JOBHEADER_BIU inactive"));
    exec(QStringLiteral("update JOBHEADER set SYSDATECREATED = dateadd(day, -40, current_timestamp) "
                        "where ORDERNUMBER = 'J83'"));
    exec(QStringLiteral("alter trigger JOBHEADER_BIU active"));
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    refreshReads();
    jobs::ShowJobInvoices(QString());
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    // Walks the dataset from the first record to the end and leaves it there, so a test has to
    // locate its job again before pressing keys on the list. The numbers are sorted, which keeps
    // the comparison free of the grid's own order.
    const auto listed = [f] {
        QStringList numbers;
        for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
            numbers << f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        numbers.sort();
        return numbers;
    };
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Closed Status"));
    EXPECT_EQ(listed(), (QStringList{"J80", "J86"}));
    // The list adds and deletes no job: its database buttons are hidden and
    // the delete key leaves the job where it is.
    for (ui::TAction *a : {f->acAdd, f->acSave, f->acCancel, f->acDelete})
        EXPECT_FALSE(a->isVisible()) << a->name().toStdString();
    EXPECT_FALSE(f->acDelete->isEnabled());
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J86")));
    f->DBView->setFocus();
    // Both ways to a deletion are tried, the key in the grid and the action itself, since hiding a
    // button closes neither of them.
    QTest::keyClick(f->DBView, Qt::Key_Delete, Qt::ControlModifier);
    f->acDelete->execute();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBHEADER where ORDERNUMBER = 'J86'")).toInt(), 1);
    // Enter on the list opens the job's own page, its retention defaults.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J80")));
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Return);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsRetention);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->chbxListStatus->setChecked(true);
    settle();
    // With 30 days the recently closed J82 joins the list, while J83 at 40 days is too old. With
    // the option at 0 there is no limit and J83 appears as well. The box is cleared and ticked
    // again after the option changes, because the list is read anew when the box is switched.
    EXPECT_EQ(listed(), (QStringList{"J80", "J82", "J86"}));
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("0"));
    f->chbxListStatus->setChecked(false);
    settle();
    EXPECT_EQ(listed(), (QStringList{"J80", "J86"}));
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(listed(), (QStringList{"J80", "J82", "J83", "J86"}));

    // Asked for a closed job from elsewhere: the box ticked, the job on the
    // Invoices page.
    f->chbxListStatus->setChecked(false);
    settle();
    // The screen is already open and the same one is used again. The box was cleared just before,
    // so a closed job would not be in the list; the screen has to tick the box itself to be able
    // to reach it. J83 has no schedule rows, so its full 500.00 is unscheduled.
    jobs::ShowJobInvoices(QStringLiteral("J83"));
    settle();
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringLiteral("J83"));
    EXPECT_EQ(f->qryInvoicesSchedule_->recordCount(), 0);
    EXPECT_EQ(f->lblToBeInvoiced->text(), QStringLiteral("Un-Scheduled Job Value: 500.00"));
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, TheJobIsSavedUnderItsLockWhenItsRetentionPageIsLeftAndARowByItsOwnSave)
{
    jobs::ShowJobInvoices(QStringLiteral("J80"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->tsRetention)), QStringLiteral("Retention"));
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->tsInvoices)), QStringLiteral("Invoices"));
    const QVariantMap r{{QStringLiteral("R"), kJ80Row}};
    const auto jobPercent = [this] {
        return text(QStringLiteral("select coalesce(cast(RETENTIONPERCENT as numeric(18,2)), 0) from JOBHEADER "
                                   "where ORDERNUMBER = 'J80'"));
    };
    const QString before = jobPercent();

    // The job's retention default typed on its page while another
    // workstation holds the job: turning to the invoices tells so, and the
    // typed default stays on the screen, unsaved.
    f->pcMaster->setCurrentWidget(f->tsRetention);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsRetention);
    EXPECT_FALSE(f->acDelete->isVisible());
    auto *percent = f->findChild<QWidget *>(QStringLiteral("edtRetentionPercent"));
    ASSERT_NE(percent, nullptr);
    typeInto(qobject_cast<QLineEdit *>(percent) ? percent : percent->findChild<QLineEdit *>(), QStringLiteral("2.5"));
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    db::Database other;
    other.setDatabaseName(company);
    other.open();
    db::Transaction held(&other, db::TransactionParams::write());
    held.start();
    // Setting a column to its own value changes nothing but makes the open transaction the holder
    // of the job's row, just as another workstation in the middle of a change would be. The
    // rollback further down lets it go again.
    db::execSql(other, QStringLiteral("update JOBHEADER set ORDERDESCRIPTION = ORDERDESCRIPTION where ORDERNUMBER = 'J80'"),
                {}, &held);
    ui::clearShownMessages();
    f->pcMaster->setCurrentWidget(f->tsInvoices);
    settle();
    // Turning the page is what saves the job, so a save that cannot get the lock also has to stop
    // the page change. The screen stays on the Retention page with the typed percentage still in
    // edit, and the stored value is unchanged. Once the lock is free the very same step goes
    // through and 2.50 is stored.
    EXPECT_EQ(messageTexts(), QStringList{documents::kDocumentBusyMessage});
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsRetention);
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(jobPercent(), before);
    held.rollback();
    f->pcMaster->setCurrentWidget(f->tsInvoices);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsInvoices) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(jobPercent(), QStringLiteral("2.50"));

    // A row's retention saved by the row's own Save.
    typeInCell(f->DBScheduleView, "RETENTIONPERCENT1", QStringLiteral("5"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(f->qryInvoicesSchedule_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select cast(RETENTIONPERCENT1 as integer) from JOBINVOICESCHEDULE "
                                  "where SYSUNIQUEID = :R"),
                   r),
              QStringLiteral("5"));

    // A row left in edit is stored when the page is left.
    typeInCell(f->DBScheduleView, "RETENTIONPERCENT2", QStringLiteral("3"));
    // Nothing has been saved at this point; the row is stored by leaving the page. The check makes
    // sure that the change of page has something to store, as the result below would otherwise
    // prove nothing.
    ASSERT_TRUE(f->qryInvoicesSchedule_->isEditing());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select cast(RETENTIONPERCENT2 as integer) from JOBINVOICESCHEDULE "
                                  "where SYSUNIQUEID = :R"),
                   r),
              QStringLiteral("3"));
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, TheRetentionPageStartsAPlannedRetentionAndFillsItsLineFromTheCode)
{
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                        "DESCRIPTORSTATUS, DESCRIPTORUNIT) values ('RH', 'Held back', 'General Purpose', 'Active', "
                        "'LOT')"));
    // The retention fields are cleared so that whatever appears after ticking the box was put
    // there by the screen. The required date is set because it is expected to come back as the
    // planned date of the retention.
    exec(QStringLiteral("update JOBHEADER set RETENTIONAPPLIES = 0, RETENTIONSTATUS = null, RETENTIONLINENUMBER = null, "
                        "RETENTIONPLANDATE = null, RETENTIONLINEUNIT = null, REQUIREDDATE = '2026-09-30' "
                        "where ORDERNUMBER = 'J80'"));
    refreshReads();
    jobs::ShowJobInvoices(QStringLiteral("J80"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsRetention);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsRetention);
    auto *applies = f->findChild<QCheckBox *>(QStringLiteral("chbxRetentionApplies"));
    ASSERT_NE(applies, nullptr);
    applies->setFocus();
    // The space bar toggles the box as a user would. That alone starts the retention: status
    // Planned, line number 10 in place of the cleared 900, and the date taken from the job's
    // required date, which can still be edited while the retention is only planned.
    QTest::keyClick(applies, Qt::Key_Space);
    settle();
    const auto entry = [f](const char *field) {
        return db::variantText(f->qryMasterEntry_->fieldByName(QLatin1String(field)).value()).trimmed();
    };
    EXPECT_EQ(entry("RETENTIONSTATUS"), QStringLiteral("Planned"));
    EXPECT_EQ(entry("RETENTIONLINENUMBER"), QStringLiteral("10"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONPLANDATE")).value().toDate(),
              QDate(2026, 9, 30));
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("edtRetentionPlanDate"))->isEnabled());
    auto *code = f->findChild<QWidget *>(QStringLiteral("edtRetentionLineCode"));
    ASSERT_NE(code, nullptr);
    typeInto(qobject_cast<QLineEdit *>(code) ? code : code->findChild<QLineEdit *>(), QStringLiteral("RH"));
    EXPECT_EQ(entry("RETENTIONLINEUNIT"), QStringLiteral("LOT"));
    auto *notes = f->findChild<QPlainTextEdit *>(QStringLiteral("memInvoiceNotes"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Held to handover"));
    // Moving the focus away from the notes ends their editing, so that their text is in the
    // dataset before the page is turned and the job is stored.
    applies->setFocus();
    settle();

    // Turning to the invoices stores what was typed.
    f->pcMaster->setCurrentWidget(f->tsInvoices);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select RETENTIONSTATUS || '|' || RETENTIONLINENUMBER || '|' || RETENTIONPLANDATE "
                                  "|| '|' || RETENTIONLINECODE || '|' || RETENTIONLINEUNIT || '|' || INVOICENOTES "
                                  "from JOBHEADER where ORDERNUMBER = 'J80'")),
              QStringLiteral("Planned|10|2026-09-30|RH|LOT|Held to handover"));

    // Once the retention is no longer only planned its date is fixed.
    exec(QStringLiteral("update JOBHEADER set RETENTIONSTATUS = 'Closed' where ORDERNUMBER = 'J80'"));
    // The status was changed behind the screen, so the test goes to the list and back to have the
    // job read again before it looks at the date box.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->pcMaster->setCurrentWidget(f->tsRetention);
    settle();
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtRetentionPlanDate"))->isEnabled());
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, AJobWithoutScheduleRowsStaysOnTheSchedule)
{
    exec(QStringLiteral("delete from JOBINVOICESCHEDULE"));
    refreshReads();
    jobs::ShowJobInvoices(QStringLiteral("J80"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    f->pcInvoicePages->setCurrentWidget(f->tsPrintLines);
    settle();
    // Print lines belong to a schedule row, and without one the sub-page would have nothing to
    // attach them to. The page change is therefore taken back and the schedule stays in front.
    EXPECT_EQ(f->pcInvoicePages->currentWidget(), f->tsSchedule);
    f->close();
    settle();
}

TEST_F(JobInvoiceCreditsTest, AnActualsJobShowsItsHistoryWithoutTheScheduleRowPages)
{
    job("J81", "From Actual Entries", "0");
    jobs::ShowJobInvoices(QStringLiteral("J81"));
    jobs::TfrmInvoiceSchedule *f = openScreen<jobs::TfrmInvoiceSchedule>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsInvoices);
    f->UpdateInvoiceButtons();
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("grpInvoices"))->title(),
              QStringLiteral("Actual Invoice History (Order No: J81)"));
    EXPECT_TRUE(f->lblToBeInvoiced->text().startsWith(QLatin1String("To Be Invoiced: ")))
        << f->lblToBeInvoiced->text().toStdString();
    EXPECT_EQ(f->lblNonCharge->text(), QStringLiteral("Non Charge: 0.00"));
    // isHidden tells whether the label itself was hidden, whatever its parents do. isVisible would
    // also be false for a shown label on a page that is not in front, so it could not tell the two
    // cases apart.
    EXPECT_FALSE(f->lblNonCharge->isHidden());
    EXPECT_FALSE(f->lblApprovedNonCharge->isHidden());
    EXPECT_TRUE(f->lblApprovedCharge->isHidden());
    for (QWidget *page : {f->tsInvoiceLine, f->tsPrintLines, f->tsCostCentreMapping})
        EXPECT_FALSE(f->pcInvoicePages->isTabVisible(f->pcInvoicePages->indexOf(page)));
    EXPECT_FALSE(f->acAdd->isVisible());
    f->close();
    settle();
}


// A transaction that names a job in TVN_JOBINVOICEDLATER (the job invoice
// writer, for its many lines) leaves that job's invoiced figures alone as
// its lines are written, and another job's lines still move theirs; the
// figures are worked out once at the end, as the last line would have.
TEST_F(JobInvoiceCreditsTest, AJobNamedForLaterHasItsInvoicedFiguresWorkedOutOnceAtTheEnd)
{
    job("J90", "From Schedule", "0");
    jobLine(8400, "J90", 10, "1", "850", "127.5");
    job("J91", "From Schedule", "0");
    jobLine(8401, "J91", 10, "1", "400", "60");
    exec(QStringLiteral("execute procedure JOBVALUES_RECALCULATE('J90')"));
    exec(QStringLiteral("execute procedure JOBVALUES_RECALCULATE('J91')"));
    for (const char *n : {"7101", "7102"})
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, EXCHANGERATE) values (:N, "
                            "'Harbour Marine', 1)"),
             {{QStringLiteral("N"), QLatin1String(n)}});
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                        "values ('7101', 1, 'J90', 'Job Orders')"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                        "values ('7102', 1, 'J91', 'Job Orders')"));
    // A select in brackets, so that it can be assigned to a variable inside the block and run at
    // two different moments. The %1 takes the job number, and the first %1 of the block around it
    // takes this whole text in turn.
    const QString figures = QStringLiteral(
        "(select INVOICEDNETTAMOUNT || '/' || INVOICEDTAXAMOUNT || '/' || INVOICEDTOTALAMOUNT || ' ' || "
        "TOBEINVOICEDNETTAMOUNT || '/' || TOBEINVOICEDTAXAMOUNT || '/' || TOBEINVOICEDTOTALAMOUNT "
        "from JOBHEADER where ORDERNUMBER = '%1')");
    const QString line = QStringLiteral(
        "insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, ORDERNUMBER, LINENUMBER, INVOICEQTY, "
        "INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
        "values ('%1', 1, '%2', %3, 1, %4, %5, %4, %5, %4 + %5); ");
    QString during90, during91, after90;
    db::Database &database = core::companyDatabase();
    // Everything happens in one block and one transaction, because the context variable belongs to
    // the transaction and no other one can see it. An ASSERT that fails in here leaves only the
    // lambda, and the empty strings then fail the comparisons below.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database,
                    QStringLiteral("execute block returns (D90 varchar(100), D91 varchar(100), A90 varchar(100)) as "
                                   "declare x integer; begin "
                                   "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', 'J90'); ")
                        + line.arg(QStringLiteral("7101"), QStringLiteral("J90"), QStringLiteral("10"),
                                   QStringLiteral("300"), QStringLiteral("45"))
                        + line.arg(QStringLiteral("7101"), QStringLiteral("J90"), QStringLiteral("20"),
                                   QStringLiteral("300"), QStringLiteral("45"))
                        + line.arg(QStringLiteral("7102"), QStringLiteral("J91"), QStringLiteral("10"),
                                   QStringLiteral("100"), QStringLiteral("15"))
                        + QStringLiteral("D90 = %1; D91 = %2; "
                                         "x = rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', null); "
                                         "execute procedure JOB_INVOICEDVALUESNOW('J90'); "
                                         "A90 = %1; suspend; end")
                              .arg(figures.arg(QStringLiteral("J90")), figures.arg(QStringLiteral("J91"))),
                    &t);
        q.execute();
        ASSERT_TRUE(q.next());
        during90 = q.value(0).toString();
        during91 = q.value(1).toString();
        after90 = q.value(2).toString();
        q.close();
    });
    // Two lines of 300 have been written for J90 by now and its figures have not moved, while the
    // one line of 100 for J91 has counted at once. Naming a job holds back that job alone.
    EXPECT_EQ(during90, QStringLiteral("0.00/0.00/0.00 850.00/127.50/977.50"));
    EXPECT_EQ(during91, QStringLiteral("100.00/15.00/115.00 300.00/45.00/345.00"));
    // After the name was cleared, one call of the procedure picks up both lines: 600.00 with 90.00
    // tax is invoiced, and 250.00 with 37.50 remains of 850.00. Leaving that call out would commit
    // the job with figures that miss all of its new lines.
    EXPECT_EQ(after90, QStringLiteral("600.00/90.00/690.00 250.00/37.50/287.50"));
    // Committed as worked out; a later line outside such a transaction
    // moves the job at once again.
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("600.00/90.00/690.00 250.00/37.50/287.50"));
    // The name ended with its transaction, so removing one line of 300 is followed at once,
    // without any call: 300.00 stays invoiced and 550.00 is open again.
    exec(QStringLiteral("delete from SALESINVOICELINES where INVOICENUMBER = '7101' and LINENUMBER = 20"));
    EXPECT_EQ(invoicedFigures("J90"), QStringLiteral("300.00/45.00/345.00 550.00/82.50/632.50"));
}

} // namespace
