// Aging periods and their rule, the cut-off dates and where they refuse a
// date, and the customer aging run: its figures as at a date, its refusals,
// runs of two users side by side, and the "Customer Aging" output on paper.
#include "../app/documentprint.h"
#include "../documents/documentstest.h"

#include "core/standins.h"
#include "invoicing/frmagingperiods.h"
#include "invoicing/frmcustomeraging.h"
#include "invoicing/frmcutoffdates.h"
#include "invoicing/frmnewinvoice.h"
#include "invoicing/frmspecificemailtext.h"
#include "invoicing/paynow.h"
#include "invoicing/salescredits.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "reporting/emailroutines.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using invoicing::AgingPeriodLimits;

// Both the program's rule and its twin in the database, on the same cases.
TEST(AgingPeriodRule, PlacesEachAgeInItsPeriod)
{
    // The ages sit on both sides of each limit, so moving a limit by one day fails the test: 30 is
    // still period 1 and 31 is already period 2. A default AgingPeriodLimits therefore has to act
    // as 30, 60 and 90. Zero and negative ages both fall in period 0.
    const struct {
        int age;
        int period;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}, {400, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(invoicing::AgingPeriod(c.age, AgingPeriodLimits{}), c.period) << c.age;
    // As at 1 May 2026 on the invoice-date basis; on the due-date basis an
    // invoice due 31 May is not yet aged.
    const QDate asAt(2026, 5, 1);
    // Ages by hand as at 1 May: 1 April is 30 days back (period 1), 31 March is 31 days (period 2)
    // and 30 January is 91 days (period 4). The last two rows keep that 91-day-old invoice but
    // count from its due date. One is due after the as-at date and gets 0, the other was due 31
    // days ago and gets 2.
    const struct {
        QDate invoice;
        QDate due;
        const char *basis;
        int period;
    } dated[] = {{QDate(2026, 4, 1), QDate(2026, 4, 1), "Invoice Date", 1},
                 {QDate(2026, 3, 31), QDate(2026, 3, 31), "Invoice Date", 2},
                 {QDate(2026, 1, 30), QDate(2026, 1, 30), "Invoice Date", 4},
                 {QDate(2026, 5, 1), QDate(2026, 5, 1), "Invoice Date", 0},
                 {QDate(2026, 1, 30), QDate(2026, 5, 31), "Due Date", 0},
                 {QDate(2026, 1, 30), QDate(2026, 3, 31), "Due Date", 2}};
    for (const auto &d : dated)
        EXPECT_EQ(invoicing::AgingPeriodOf(asAt, d.invoice, d.due, QLatin1String(d.basis), AgingPeriodLimits{}),
                  d.period)
            << d.invoice.toString(Qt::ISODate).toStdString() << " " << d.basis;
    // The last period has no upper end, which its caption shows with a plus sign. The basis
    // decides the word in front of the number.
    EXPECT_EQ(invoicing::AgingPeriodCaption(QStringLiteral("Invoice Date"), 4), QStringLiteral("Period 4 +"));
    EXPECT_EQ(invoicing::AgingPeriodCaption(QStringLiteral("Due Date"), 1), QStringLiteral("Overdue 1"));
}

// Fixture with one customer, C1, and one row of aging periods. Its helpers write documents
// straight into the tables, so a test controls each date and amount. A run is then started either
// through the dialog, whose run number runOf recovers, or by runAs without a dialog. Both ways end
// in a run number that header turns into one comparable string.
class AgingTest : public documentstest::DocumentsTest {
protected:
    // The base set-up goes first because the rows below need its database. The figures expected in
    // the tests rest on the 30/60/90 limits and the invoice-date basis stored here. Shown messages
    // are cleared last, since tests compare the whole message list and not just its last entry.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterAgingScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('C1', 'C1')"),
              QStringLiteral("insert into AGINGPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                             "values ('Invoice Date', 30, 60, 90)")});
        ui::clearShownMessages();
        testsupport::setUpDone("AgingTest");
    }

    // Stores an invoice of C1 with a single line that carries the whole amount, and marks it
    // printed only once header and line are there. A negative amount makes a credit: the run lists
    // CR1, stored with -20, as "Credit". The amount goes into the SQL unquoted, so it must be a
    // plain number with a decimal point.
    void invoice(const char *number, const char *date, const char *amount)
    {
        rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('%1', '%2', 'C1')")
                  .arg(QLatin1String(number), QLatin1String(date)),
              QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                             "values ('%1', 1, 10, %2)")
                  .arg(QLatin1String(number), QLatin1String(amount)),
              QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'")
                  .arg(QLatin1String(number))});
    }

    // Stores only the payment itself. It counts as unapplied until a CUSTOMERPAYMENTTRANS row ties
    // it to an invoice, which customerC1 does for payment 1 and leaves out for payment 2.
    void payment(int number, const char *date, const char *amount)
    {
        rows({QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                             "PAYMENTSTYLE) values (%1, '%2', 'C1', %3, 'Received Payment')")
                  .arg(QString::number(number), QLatin1String(date), QLatin1String(amount))});
    }

    // C1 as at 1 May 2026: 100.00 of 21 April; 50.00 of 16 March with 20.00
    // of it paid on 1 April; a credit of 20.00 of 26 April; 15.00 paid on
    // 29 April and not applied.
    void customerC1()
    {
        // Ages as at 1 May: I1 is 10 days old, CR1 5 and payment 2 only 2, so all three belong to
        // period 1. I2 is 46 days old and belongs to period 2. A change of a date or amount here
        // changes the expected figures of three tests.
        invoice("I1", "2026-04-21", "100");
        invoice("I2", "2026-03-16", "50");
        invoice("CR1", "2026-04-26", "-20");
        payment(1, "2026-04-01", "20");
        // Applying the full 20 of payment 1 brings I2 down to 30 and leaves nothing of the payment
        // open. The applied date lies before the as-at date of the runs.
        rows({QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                             "values (1, 'I2', 20, '2026-04-01')")});
        payment(2, "2026-04-29", "15");
    }

    // Packs a run into one string, customer:period0/1/2/3/4=balance, so that one comparison covers
    // all figures. LIST over no rows gives null, which becomes an empty string; a test uses that
    // to show that a run is gone. LIST also skips nulls, so a customer with a null amount would
    // drop out of the string altogether.
    QString header(qint64 run) const
    {
        return committed(QStringLiteral("select list(CUSTOMER || ':' || PERIOD0AMOUNT || '/' || PERIOD1AMOUNT || '/' "
                                        "|| PERIOD2AMOUNT || '/' || PERIOD3AMOUNT || '/' || PERIOD4AMOUNT || '=' "
                                        "|| BALANCE, ' ') from CUSTOMERAGINGHEADER where AGINGSYSUNIQUEID = :R"),
                         {{QStringLiteral("R"), run}})
            .toString();
    }

    // T can be left out where a test asks only for something every widget has, such as isEnabled.
    // The result is null when no child has both that name and that type, and most callers use it
    // unchecked, so a renamed control stops the test there.
    template <class T = QWidget> static T *child(QWidget *f, const char *name)
    {
        return f->findChild<T *>(QLatin1String(name));
    }

    // Reads the run number out of the condition text handed to the output: "SCREENPARAM;42" in
    // double quotes gives 42. The prefix is removed with its opening quote, so it must go before
    // the remaining quotes are stripped. Text in another form converts to 0, a run for which
    // header finds nothing.
    static qint64 runOf(const core::OutputRunArgs &Args)
    {
        QString key = Args.ConditionValues;
        key.remove(QStringLiteral("\"SCREENPARAM;")).remove(QLatin1Char('"'));
        return key.toLongLong();
    }

    // Gives queued signals and short timers several rounds, about 50 ms in all, because handling
    // one event may post another. Checks made straight after a click or key could otherwise look
    // at the form too early.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // A click on the box itself (a wide box's middle may lie past its text).
    static void tick(QCheckBox *Box)
    {
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
        settle();
    }

    // Enters a date as a user would, as day/month/year, so 01/05/2026 is 1 May. Selecting
    // everything first makes the typed text replace the old date, and Tab ends the entry by
    // leaving the field.
    static void typeDate(ui::TDBDateEdit *Date, const QString &Text)
    {
        Date->setFocus();
        Date->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(Date, Text);
        QTest::keyClick(Date, Qt::Key_Tab);
        settle();
    }

    // One user's run through its own attachment, as the dialog runs it.
    static qint64 runAs(db::Database &Attachment, bool ExcludePayments)
    {
        // The run's row is written in a transaction of its own that ends before the aging is
        // created. CreateCustomerAgingBySite receives only the number, neither the date nor the
        // payments flag, so the row holding them has to be stored first.
        qint64 id = 0;
        db::runInOwnTransaction(Attachment, [&](db::Transaction &t) {
            // A Firebird generator works outside transaction control, so two attachments asking at
            // the same time still get different numbers. RDB$DATABASE serves as a table with
            // exactly one row.
            id = db::selectValue(Attachment, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t)
                     .toLongLong();
            db::execSql(Attachment,
                        QStringLiteral("insert into CUSTOMERAGING (SYSUNIQUEID, AGINGASATDATE, "
                                       "EXCLUDEUNAPPLIEDPAYMENTS) values (:ID, '2026-05-01', :X)"),
                        {{QStringLiteral("ID"), id}, {QStringLiteral("X"), ExcludePayments ? 1 : 0}}, &t);
        });
        invoicing::CreateCustomerAgingBySite(Attachment, id, 0, QString());
        return id;
    }

    // Gives the attachment a user name in its session context. USER_SESSION values last as long as
    // the attachment, so the name still holds in the later transactions of runAs and
    // ClearOwnCustomerAging. RDB$SET_CONTEXT is a function, hence the select.
    static void actAs(db::Database &Attachment, const char *User)
    {
        db::runInOwnTransaction(Attachment, [&](db::Transaction &t) {
            db::selectValue(Attachment,
                            QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', :U) from RDB$DATABASE"),
                            {{QStringLiteral("U"), QLatin1String(User)}}, &t);
        });
    }
};

TEST_F(AgingTest, TheRunAgesEachItemAsItStoodAtTheDate)
{
    customerC1();
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    // Each pass opens a new dialog and creates a new run, while the list of captured outputs keeps
    // growing. That is why the checks look at the last entry.
    for (const bool excludePayments : {false, true}) {
        SCOPED_TRACE(excludePayments);
        invoicing::TfrmCustomerAging f;
        activate(&f);
        typeDate(child<ui::TDBDateEdit>(&f, "dteAgingAsAt"), QStringLiteral("01/05/2026"));
        tick(child<QCheckBox>(&f, "chbxIncludeDetailTrans"));
        if (excludePayments)
            tick(child<QCheckBox>(&f, "chbxExcludeUnappliedPayments"));
        QTest::mouseClick(f.btnPrint, Qt::LeftButton);
        settle();
        ASSERT_FALSE(runs.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(runs.last().OutputName, QStringLiteral("Customer Aging"));
        const qint64 run = runOf(runs.last());
        // With unapplied payments, period 1 is 100 - 20 - 15 = 65 and the balance 65 + 30 = 95.
        // Without them the 15 stays out: period 1 is 80 and the balance 110. The credit counts
        // either way, since the option concerns payments only.
        EXPECT_EQ(header(run), excludePayments ? QStringLiteral("C1:0.00/80.00/30.00/0.00/0.00=110.00")
                                               : QStringLiteral("C1:0.00/65.00/30.00/0.00/0.00=95.00"));
        // The inner select sorts by date so that LIST joins the items in a known order. I2 appears
        // with its open 30, not its full 50, and payment 1 has no entry because it was applied in
        // full.
        EXPECT_EQ(committed(QStringLiteral("select list(TRANSACTIONTYPE || ' ' || TRANSACTIONBALANCE, ', ') from "
                                           "(select TRANSACTIONTYPE, TRANSACTIONBALANCE from CUSTOMERAGINGDETAIL "
                                           "where AGINGSYSUNIQUEID = :R order by TRANSACTIONDATE)"),
                            {{QStringLiteral("R"), run}})
                      .toString(),
                  excludePayments ? QStringLiteral("Invoice 30.00, Invoice 100.00, Credit -20.00")
                                  : QStringLiteral("Invoice 30.00, Invoice 100.00, Credit -20.00, Payment -15.00"));
        // The run stores its own captions, numbered from one while periods count from zero:
        // caption one belongs to period 0 and caption five to period 4.
        EXPECT_EQ(committed(QStringLiteral("select MONTHLYCAPTIONONE || '|' || MONTHLYCAPTIONFIVE from CUSTOMERAGING "
                                           "where SYSUNIQUEID = :R"),
                            {{QStringLiteral("R"), run}})
                      .toString(),
                  QStringLiteral("Current|Period 4 +"));
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AgingTest, ACustomerChoiceWithoutACustomerIsRefusedAndNoSiteIsKeptUnasked)
{
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    invoicing::TfrmCustomerAging f;
    activate(&f);
    EXPECT_FALSE(f.gbCustomer->isEnabled());
    QTest::mouseClick(f.chbxSpecificCustomer, Qt::LeftButton);
    EXPECT_TRUE(f.gbCustomer->isEnabled());
    // Choosing a specific customer opens the group, but the customer type range in it stays
    // closed.
    EXPECT_FALSE(child<QWidget>(&f, "edtCustomerTypeFrom")->isEnabled());
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a Specific Customer")});
    ui::clearShownMessages();
    // The radio button moves the requirement from the specific customer to the billing customer,
    // so the same click on Print must now name the other missing choice.
    f.rbBillingCustomer->click();
    EXPECT_FALSE(child<QWidget>(&f, "edtSpecificCustomer")->isEnabled());
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a Billing Customer")});
    EXPECT_TRUE(runs.isEmpty());

    // A site named and then "Specific Site" cleared: the run stores none.
    ui::clearShownMessages();
    // This second click unticks the customer choice, so its refusal no longer stops the run and
    // the site can be tested alone.
    QTest::mouseClick(f.chbxSpecificCustomer, Qt::LeftButton);
    auto *site = child<QCheckBox>(&f, "chbxSpecificSite");
    QTest::mouseClick(site, Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>(&f, "edtSiteName")->isEnabled());
    // The name is put into the dialog's record and not typed, so it is already there when the box
    // is cleared again.
    f.qryAging_->fieldByName(QStringLiteral("SITENAME")).setValue(QStringLiteral("NORTH"));
    QTest::mouseClick(site, Qt::LeftButton);
    EXPECT_FALSE(child<QWidget>(&f, "edtSiteName")->isEnabled());
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    settle();
    // Exactly one output also shows that the two refused clicks before it started none.
    ASSERT_EQ(runs.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The coalesce makes null visible as a dash. A stored empty name would come back as an empty
    // string and fail, so the site must really be null.
    EXPECT_EQ(committed(QStringLiteral("select coalesce(SITENAME, '-') from CUSTOMERAGING where SYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), runOf(runs[0])}})
                  .toString(),
              QStringLiteral("-"));
}

// Two users at once: each run fills and reads only its own rows, and one
// user opening the dialog again empties only that user's earlier runs.
TEST_F(AgingTest, TwoUsersRunningAtOnceEachKeepTheirOwnFigures)
{
    customerC1();
    // Two separate connections to the same database stand for the two users. The runs follow one
    // another, but Anna's rows are still there while Bruno's are filled, so figures that mixed the
    // runs would show up.
    db::Database &first = testsupport::sharedAttachment(company);
    db::Database second;
    second.setDatabaseName(company);
    second.open();
    actAs(first, "ANNA");
    actAs(second, "BRUNO");
    const qint64 anna = runAs(first, false);
    const qint64 bruno = runAs(second, true);
    EXPECT_EQ(header(anna), QStringLiteral("C1:0.00/65.00/30.00/0.00/0.00=95.00"));
    EXPECT_EQ(header(bruno), QStringLiteral("C1:0.00/80.00/30.00/0.00/0.00=110.00"));
    // Bruno opens the dialog again and cancels: Anna's run is untouched.
    invoicing::ClearOwnCustomerAging(second);
    EXPECT_EQ(header(anna), QStringLiteral("C1:0.00/65.00/30.00/0.00/0.00=95.00"));
    // Bruno's figures are gone, which header reports as an empty string. The count after it checks
    // the run rows themselves: only Anna's is left.
    EXPECT_EQ(header(bruno), QString());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERAGING")).toInt(), 1);
    second.close();
}

TEST_F(AgingTest, TheCustomerAgingOutputPrintsTheRun)
{
    customerC1();
    // The output's definition comes as an SQL insert from the demo data and must be stored before
    // printing by its name. The assert stops the test before an empty statement is executed.
    const QString output = documentprint::demoOutputInsert(testsupport::schemaDir(), invoicing::kCustomerAgingOutput);
    ASSERT_FALSE(output.isEmpty());
    exec(output);
    const qint64 run = runAs(testsupport::sharedAttachment(company), false);
    refreshReads();
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    // QFile::copy refuses to overwrite, so a report left by an earlier run has to be removed
    // first. Removing a file that is not there does no harm.
    QFile::remove(reports + QStringLiteral("CustomerAging.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/CustomerAging.fr3"),
                            reports + QStringLiteral("CustomerAging.fr3")));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/customeraging.pdf");
    ASSERT_TRUE(documentprint::printToPdf(invoicing::kCustomerAgingOutput, QString::number(run), pdf));
    const QString text = documentprint::pdfText(pdf);
    // The figures are those of customerC1 with the unapplied payment included. The check finds the
    // words anywhere in the text, so it proves that they are printed but not in which column.
    for (const char *word : {"Customer Aging", "C1", "Current", "Period 1", "Period 4 +", "65.00", "30.00", "95.00",
                             "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
}

TEST_F(AgingTest, PeriodCaptionsFollowTheBasisAndSaveOnlyWhileEditing)
{
    invoicing::TfrmAgingPeriods f;
    activate(&f);
    EXPECT_EQ(f.lblPeriod[1]->text(), QStringLiteral("Period 1"));
    EXPECT_EQ(f.lblPeriod[4]->text(), QStringLiteral("Period 4 +"));
    EXPECT_FALSE(f.btnSave->isEnabled());
    auto *basis = child<QComboBox>(&f, "cbxCalculatedFrom");
    ASSERT_NE(basis, nullptr);
    basis->setFocus();
    // One key press moves to the next entry of the list. The assert after it makes sure this
    // really is "Due Date", since all later checks depend on it.
    QTest::keyClick(basis, Qt::Key_Down);
    settle();
    ASSERT_EQ(basis->currentText(), QStringLiteral("Due Date"));
    // The captions follow the choice at once, before anything is saved.
    EXPECT_EQ(f.lblPeriod[1]->text(), QStringLiteral("Overdue 1"));
    EXPECT_EQ(f.lblPeriodNote->text(), QStringLiteral("(Each Overdue End is determined by the next Overdue Start)"));
    EXPECT_TRUE(f.btnSave->isEnabled());
    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    settle();
    EXPECT_FALSE(f.btnSave->isEnabled());
    // LIST would show a second row as well, so this also proves that saving changed the existing
    // row and added none.
    EXPECT_EQ(committed(QStringLiteral("select list(CALCULATEDFROM) from AGINGPERIODS")).toString(),
              QStringLiteral("Due Date"));
}

TEST_F(AgingTest, TheCutoffDialogCreatesItsRowAndTheCutoffRefusesEarlierDates)
{
    // Stored before any cut-off is set, because its February date would be refused later in this
    // test.
    invoice("I9", "2026-02-15", "40");
    {
        invoicing::TfrmCutoffDates f;
        activate(&f);
        // Opening the dialog is enough to store the row, with 1 January 2000 in all three dates.
        // Save stays disabled, as the user has changed nothing yet.
        EXPECT_EQ(committed(QStringLiteral("select ORDERINVENTORYDATE || ' ' || SUPPINVOICINGDATE || ' ' || "
                                           "CUSTINVOICINGDATE from FINANCIALCUTOFFS"))
                      .toString(),
                  QStringLiteral("2000-01-01 2000-01-01 2000-01-01"));
        EXPECT_FALSE(f.btnSave->isEnabled());
        // A changed date is offered for saving on close (the answer Yes).
        typeDate(child<ui::TDBDateEdit>(&f, "dteCustInvoicing"), QStringLiteral("15/03/2026"));
        EXPECT_TRUE(f.btnSave->isEnabled());
        QTest::mouseClick(f.btnClose, Qt::LeftButton);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Do you wish to save pending changes?")});
        EXPECT_EQ(committed(QStringLiteral("select CUSTINVOICINGDATE from FINANCIALCUTOFFS")).toDate(),
                  QDate(2026, 3, 15));
    }
    // Moves the cut-off from 15 back to 1 March, so that 28 February and 1 March lie on either
    // side of it in the checks below. The update bypasses the dialog, hence the refresh before the
    // program's own code looks at the date again.
    exec(QStringLiteral("update FINANCIALCUTOFFS set CUSTINVOICINGDATE = '2026-03-01'"));
    refreshReads();
    // The reversal of an invoice of the closed period is dated today.
    const invoicing::ReversalCredit credit = invoicing::CreateReversalCredit(QStringLiteral("I9"), false);
    // I9 is dated 15 February, before the cut-off of 1 March, so its credit cannot take over the
    // invoice's date.
    EXPECT_EQ(committed(QStringLiteral("select INVOICEDATE from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                        {{QStringLiteral("N"), credit.CreditNumber}})
                  .toDate(),
              QDate::currentDate());
    // The refusal is returned as text, and an empty string means the date is accepted. The cut-off
    // day is the first open day.
    EXPECT_EQ(invoicing::CustomerCutoffRefusal(QDate(2026, 2, 28)), invoicing::kCustomerCutoffRefused);
    EXPECT_EQ(invoicing::CustomerCutoffRefusal(QDate(2026, 3, 1)), QString());

    // Written straight to the database: refused with the message, nothing
    // stored; the cut-off day itself is accepted.
    const struct {
        // Each entry pairs two inserts that differ only in date and key, and the count reads the
        // table both write to. A refusal can therefore only come from the date.
        const char *refused;
        const char *accepted;
        const char *count;
    } writes[] = {
        {"insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('F1', '2026-02-28', 'C1')",
         "insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('M1', '2026-03-01', 'C1')",
         "select count(*) from SALESINVOICEHEADER"},
        {"insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT) values (7, '2026-02-28', 'C1', 5)",
         "insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT) values (8, '2026-03-01', 'C1', 5)",
         "select count(*) from CUSTOMERPAYMENTS"},
        {"insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITAMOUNT) values (7, '2026-02-28', 'C1', 5)",
         "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITAMOUNT) values (8, '2026-03-01', 'C1', 5)",
         "select count(*) from CUSTOMERDEPOSITS"}};
    for (const auto &w : writes) {
        SCOPED_TRACE(w.refused);
        const int before = committed(QLatin1String(w.count)).toInt();
        try {
            exec(QLatin1String(w.refused));
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError &e) {
            // Looks for the message inside the error text, as the database may put its own wording
            // around it.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(invoicing::kCustomerCutoffRefused)) << e.what();
        }
        // The refused insert must leave the count as it was, and the accepted one must raise it by
        // exactly one.
        EXPECT_EQ(committed(QLatin1String(w.count)).toInt(), before);
        exec(QLatin1String(w.accepted));
        EXPECT_EQ(committed(QLatin1String(w.count)).toInt(), before + 1);
    }
    // A dated invoice moved into the closed period is refused too.
    EXPECT_THROW(exec(QStringLiteral("update SALESINVOICEHEADER set INVOICEDATE = '2026-02-01' where INVOICENUMBER = 'M1'")),
                 db::DbError);

    // "Create Invoices" refuses a run dated before the cut-off and stays
    // open (its invoices are dated today: a cut-off of tomorrow closes it).
    exec(QStringLiteral("update FINANCIALCUTOFFS set CUSTINVOICINGDATE = :D"),
         {{QStringLiteral("D"), QDate::currentDate().addDays(1)}});
    refreshReads();
    {
        db::MemTable options;
        invoicing::TfrmNewInvoice d(options, false);
        d.setStart(QString(), QDate(), false, QString(), 0);
        activate(&d);
        ui::clearShownMessages();
        d.chbxIncSalesDeliverys->setChecked(true);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{invoicing::kCustomerCutoffRefused});
        EXPECT_TRUE(d.isVisible());
        // Zero is also Qt's result for a cancelled dialog, so it proves little alone. Together
        // with the visible window it shows that OK neither accepted nor closed the form, and the
        // empty options table shows that no choices were handed back.
        EXPECT_EQ(d.result(), 0);
        EXPECT_TRUE(options.isEmpty());
    }
    // Tomorrow's cut-off would also refuse the 1 March payment below, so the earlier date is
    // restored.
    exec(QStringLiteral("update FINANCIALCUTOFFS set CUSTINVOICINGDATE = '2026-03-01'"));
    refreshReads();

    // "Invoice Pay Now" refuses the date before anything is written.
    db::MemTable payNow;
    // The fields must be defined before the table is opened, and a record appended before values
    // can be set.
    invoicing::DefinePayNowTable(payNow);
    payNow.open();
    payNow.append();
    // Fills in the other payment details too, so that the date is the only thing left to refuse.
    // Changing just the date to 1 March below clears the refusal, which confirms it.
    for (const auto &[field, value] : std::initializer_list<std::pair<const char *, QVariant>>{
             {"PAYMENTMETHOD", QStringLiteral("Cash")}, {"BANKINGMETHOD", QStringLiteral("Cash")},
             {"ACCOUNTFORPAYMENT", QStringLiteral("BANK")}, {"PAYMENTAMOUNT", QVariant::fromValue(db::Money(10))},
             {"PAYMENTDATE", QDateTime(QDate(2026, 2, 28), QTime())}})
        payNow.fieldByName(QLatin1String(field)).setValue(value);
    EXPECT_EQ(invoicing::PayNowRefusal(payNow), invoicing::kCustomerCutoffRefused);
    payNow.fieldByName(QStringLiteral("PAYMENTDATE")).setValue(QDateTime(QDate(2026, 3, 1), QTime()));
    EXPECT_EQ(invoicing::PayNowRefusal(payNow), QString());
}

// A text needs its print form and its subject; saved, it fills the tags
// of the e-mailed invoice and keeps the form it was made for.
TEST_F(AgingTest, SpecificEmailTextsAreCheckedAndFillTheInvoicesTags)
{
    auto *f = new invoicing::TfrmSpecificEmailText;
    QPointer<invoicing::TfrmSpecificEmailText> guard(f);
    activate(f);
    f->acAdd->trigger();
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a Print Form Name")});
    ui::clearShownMessages();
    // The name is chosen from the grid's fixed list.
    f->qryMaster_->fieldByName(QStringLiteral("PRINTFORMNAME")).setValue(QStringLiteral("Invoice"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter Email Subject")});
    // A refused save leaves the record in edit mode, so the user can go on and fill in what is
    // missing.
    EXPECT_TRUE(f->qryMaster_->isEditing());
    ui::clearShownMessages();
    const int row = f->qryMaster_->recNo();
    // Finds a grid column by its field name, so the test does not depend on the column order.
    // Columns without a description are skipped, and -1 means the field is not shown.
    const auto columnOf = [f](const char *field) {
        for (int c = 0; c < f->DBView->model()->columnCount(); ++c)
            if (f->DBView->column(c) && f->DBView->column(c)->fieldName() == QLatin1String(field))
                return c;
        return -1;
    };
    typeIntoCell(f->DBView, row, columnOf("EMAILSUBJECT"), QStringLiteral("Invoice [INVOICENUMBER] from us"));
    typeIntoCell(f->DBView, row, columnOf("EMAILFILENAME"), QStringLiteral("Inv:[INVOICENUMBER]?"));
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The tags are stored as typed, and so are the colon and question mark in the file name. Both
    // are dealt with only when a text is made for a document.
    EXPECT_EQ(committed(QStringLiteral("select PRINTFORMNAME || '|' || EMAILSUBJECT || '|' || EMAILFILENAME "
                                       "from SPECIFICEMAILTEXT"))
                  .toString(),
              QStringLiteral("Invoice|Invoice [INVOICENUMBER] from us|Inv:[INVOICENUMBER]?"));
    f->close();
    settle();
    // The update raises no error, yet the form name stays "Invoice": the database keeps the old
    // value even when the dialog is bypassed.
    exec(QStringLiteral("update SPECIFICEMAILTEXT set PRINTFORMNAME = 'Statement'"));
    EXPECT_EQ(committed(QStringLiteral("select PRINTFORMNAME from SPECIFICEMAILTEXT")).toString(),
              QStringLiteral("Invoice"));

    invoice("1002", "2026-04-21", "100");
    // The tags are filled from the current record of this data set, so it must be open and on the
    // invoice before the templates are asked for.
    db::SqlDataSet document(&core::companyDatabase());
    document.setSelectSql(QStringLiteral("select * from SALESINVOICEHEADER where INVOICENUMBER = '1002'"));
    document.setTransaction(core::companyReadTransaction());
    document.open();
    // Both variables start with a text of their own, so a template that was not found would leave
    // "kept" behind and fail the checks.
    QString subject = QStringLiteral("kept");
    QString file = QStringLiteral("kept");
    reporting::GetEmailSubjectTemplate(QStringLiteral("Invoice"), &document, subject);
    // The form name is written in small letters here on purpose of the check: the text stored for
    // "Invoice" must be found regardless of case.
    reporting::GetEmailFileNameTemplate(QStringLiteral("invoice"), &document, file);
    EXPECT_EQ(subject, QStringLiteral("Invoice 1002 from us"));
    // The tag gives "Inv:1002?", and the colon and question mark, which Windows does not allow in
    // file names, are then dropped. The subject needs no such change and keeps its spaces.
    EXPECT_EQ(file, QStringLiteral("Inv1002"));
}

} // namespace
