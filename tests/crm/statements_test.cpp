// Customer statement runs: what a run shows of each customer as at its
// date, the dialog's refusals, runs of several users and scopes side by
// side, the printing screen's output runs and the flags set afterwards for
// the statements that went out only, and one statement on paper and by
// e-mail through the real output runner.
#include "crmtest.h"

#include "../app/documentprint.h"
#include "core/runstate.h"
#include "support/mailserverslock.h"
#include "core/standins.h"
#include "crm/crmservices.h"
#include "crm/customers/frmbatchstatementprinting.h"
#include "crm/customers/frmstatementselection.h"
#include "crm/customers/statementruns.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/reportingservices.h"
#include "reporting/reportingsettings.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUuid>

#include <memory>

namespace {

// Fixture for the statement tests. Its helpers write customers, invoices and payments directly
// with SQL, generate a run either through the dialog or through the service calls, and flatten the
// stored run into short strings. A test can then compare a whole statement in one expectation, and
// a failure prints every figure at once.
class StatementsTest : public crmtest::CrmTest {
protected:
    // The base set-up must come first, as the inserts below need its company database. Messages
    // are cleared last because the tests compare the complete list of messages shown, not just the
    // latest one.
    void SetUp() override
    {
        CrmTest::SetUp();
        // Ageing counts from the invoice date with limits of 30, 60 and 90 days. As at 31 March
        // 2026, invoice A of 15 March is 16 days old and falls in period 1, while B of 10 February
        // is 49 days old and falls in period 2.
        exec(QStringLiteral("insert into STATEMENTPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                            "values ('Invoice Date', 30, 60, 90)"));
        // The two customers differ on purpose: this one has a separate statement address and takes
        // both outputs, while the next has no statement address and is printed only. Neither owes
        // anything until a test adds invoices.
        customer("Harbour Marine", "Print and Email", "accounts@harbour.example", "office@harbour.example");
        customer("Dockside Fisheries", "Print Only", "", "fish@dockside.example");
        refreshReads();
        ui::clearShownMessages();
        testsupport::setUpDone("StatementsTest");
    }

    // Each customer is its own billing customer, active and marked to receive statements. An empty
    // StatementEmail is stored as null, which is the case the fallback to the customer's own
    // address is tested with; an empty Email stays an empty string.
    void customer(const char *Name, const char *Method, const char *StatementEmail, const char *Email)
    {
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS, "
                            "PRINTSTATEMENT, OUTPUTFORSTATEMENT, STATEMENTEMAIL, CUSTOMEREMAIL, STATEMENTEMAILCC) "
                            "values (:C, :C, 'Trade', 'Active', 1, :M, nullif(:S, ''), :E, 'cc@tarvane.test')"),
             {{QStringLiteral("C"), QLatin1String(Name)},
              {QStringLiteral("M"), QLatin1String(Method)},
              {QStringLiteral("S"), QLatin1String(StatementEmail)},
              {QStringLiteral("E"), QLatin1String(Email)}});
    }

    // An invoice of one line, printed, as invoicing leaves it.
    void invoice(const char *Customer, const char *Number, const char *Date, const char *Amount)
    {
        const QVariantMap number{{QStringLiteral("N"), QLatin1String(Number)}};
        // The header goes in before its line, and the print status is set last, once the invoice
        // is complete. The amount travels as text and is cast in SQL, so "115" becomes exactly
        // 115.00 with no floating point in between.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values (:N, :D, :C)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("D"), QLatin1String(Date)},
              {QStringLiteral("C"), QLatin1String(Customer)}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                            "values (:N, 1, 10, cast(:A as numeric(18,2)))"),
             {{QStringLiteral("N"), QLatin1String(Number)}, {QStringLiteral("A"), QLatin1String(Amount)}});
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"), number);
    }

    // A payment received, applied to the invoices given on its own date.
    void payment(const char *Customer, int Number, const char *Date, const char *Amount,
                 std::initializer_list<std::pair<const char *, const char *>> Applied = {})
    {
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                            "PAYMENTSTYLE) values (:P, :D, :C, cast(:A as numeric(18,2)), 'Received Payment')"),
             {{QStringLiteral("P"), Number},
              {QStringLiteral("D"), QLatin1String(Date)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("A"), QLatin1String(Amount)}});
        // With no applied pairs the loop does nothing and the whole payment stays unapplied, as
        // with payment 3 of Harbour Marine.
        for (const auto &[invoiceNumber, amount] : Applied)
            exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                                "APPLIEDDATE) values (:P, :N, cast(:A as numeric(18,2)), :D)"),
                 {{QStringLiteral("P"), Number},
                  {QStringLiteral("N"), QLatin1String(invoiceNumber)},
                  {QStringLiteral("A"), QLatin1String(amount)},
                  {QStringLiteral("D"), QLatin1String(Date)}});
    }

    // Harbour Marine as at 31 March 2026: A (15 March) 115.00 open; B (10
    // February) 230.00 with 100.00 paid on 20 February by payment 1; C (2
    // March) 80.00 paid in full by payment Q (2) on 5 March; payment P (3) of
    // 25 March, 50.00 not applied.
    void harbourMarine()
    {
        // No two of these dates are equal, so ordering a statement by transaction date gives one
        // fixed sequence. Keep it that way when adding items, or the expected strings become
        // ambiguous.
        invoice("Harbour Marine", "A", "2026-03-15", "115");
        invoice("Harbour Marine", "B", "2026-02-10", "230");
        invoice("Harbour Marine", "C", "2026-03-02", "80");
        payment("Harbour Marine", 1, "2026-02-20", "100", {{"B", "100"}});
        payment("Harbour Marine", 2, "2026-03-05", "80", {{"C", "80"}});
        payment("Harbour Marine", 3, "2026-03-25", "50");
    }

    // A run row of the current user, filled by the procedure.
    qint64 run(db::Database &Attachment, const QDate &AsAt, const QDate &From, bool Site = false,
               const QString &SiteName = QString())
    {
        qint64 id = 0;
        // The row is committed in its own transaction before the service calls below run, since
        // they are handed the attachment and the id rather than this transaction.
        db::runInOwnTransaction(Attachment, [&](db::Transaction &t) {
            // The id is drawn from the generator up front because it is needed three times: for
            // the row, as the run to keep when older ones are deleted, and as the run to fill.
            id = db::selectValue(Attachment, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t)
                     .toLongLong();
            // An empty site name is stored as null, so a general run carries no site. The row
            // names no user; whose run it is depends on the attachment, see actAs.
            db::execSql(Attachment,
                        QStringLiteral("insert into CUSTOMERSTATEMENTS (SYSUNIQUEID, AGINGASATDATE, ASATSTARTDATE, "
                                       "SPECIFICSITE, SITENAME) values (:ID, :D, :F, :S, nullif(:N, ''))"),
                        {{QStringLiteral("ID"), id},
                         {QStringLiteral("D"), AsAt},
                         {QStringLiteral("F"), From},
                         {QStringLiteral("S"), Site ? 1 : 0},
                         {QStringLiteral("N"), SiteName}},
                        &t);
        });
        // Passing the new id spares this run while the same user's earlier run of the same scope
        // is removed.
        crm::DeleteOtherStatementSettings(Attachment, Site, SiteName, id);
        crm::StatementRunSettings s;
        s.AsAtDate = AsAt;
        s.FromDate = From;
        s.RunId = id;
        s.SiteName = SiteName;
        crm::CreateCustomerStatementsBySite(Attachment, s);
        return id;
    }

    // One entry per detail line, as type, number, balance and ageing period, so "Invoice B 130.00
    // p2" means 130.00 still open in period 2. The inner select sorts by date before list() joins
    // the rows. A run without lines for the customer gives an empty string.
    QString lines(qint64 Run, const QString &Customer = QStringLiteral("Harbour Marine")) const
    {
        return committed(QStringLiteral("select list(TRANSACTIONTYPE || ' ' || TRANSACTIONNUMBER || ' ' || "
                                        "TRANSACTIONBALANCE || ' p' || PERIODNUMBER, ', ') from (select * from "
                                        "CUSTOMERSTATEMENTDETAIL where STATEMENTSYSUNIQUEID = :R and CUSTOMER = :C "
                                        "order by TRANSACTIONDATE)"),
                         {{QStringLiteral("R"), Run}, {QStringLiteral("C"), Customer}})
            .toString();
    }

    // Gives the five period amounts, the total, the unapplied payments and deposits, the output
    // method and the tick. For Harbour Marine, period 1 is 115.00 for A less the unapplied 50.00,
    // so 65.00, and with B's 130.00 the total is 195.00. Without a header row the result is empty,
    // which tests use to show that no statement was made.
    QString header(qint64 Run, const QString &Customer = QStringLiteral("Harbour Marine")) const
    {
        return committed(QStringLiteral("select PERIOD0AMOUNT || '/' || PERIOD1AMOUNT || '/' || PERIOD2AMOUNT || '/' "
                                        "|| PERIOD3AMOUNT || '/' || PERIOD4AMOUNT || ' total ' || TOTALBALANCE || "
                                        "' unapplied ' || UNAPPLIEDPAYMENTS || '/' || UNAPPLIEDDEPOSITS || ' ' || "
                                        "OUTPUTFORSTATEMENT || ' ' || SELECTEDFORPRINT from CUSTOMERSTATEMENTHEADER "
                                        "where STATEMENTSYSUNIQUEID = :R and CUSTOMER = :C"),
                         {{QStringLiteral("R"), Run}, {QStringLiteral("C"), Customer}})
            .toString();
    }

    // Gives 0 when the customer has no statement in the run, so callers assert on it before using
    // the id.
    qint64 headerId(qint64 Run, const QString &Customer) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from CUSTOMERSTATEMENTHEADER where STATEMENTSYSUNIQUEID "
                                        "= :R and CUSTOMER = :C"),
                         {{QStringLiteral("R"), Run}, {QStringLiteral("C"), Customer}})
            .toLongLong();
    }

    // Ten rounds with short waits let queued and timer-driven work finish, including events that
    // are posted while earlier ones are being handled. A single pass could miss those.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // Enters a date as a user would: the old text is selected so that the typing replaces it, and
    // Tab takes the focus away so that the edit is finished before the test goes on.
    static void typeDate(QWidget *Form, const char *Name, const QString &Text)
    {
        auto *date = Form->findChild<ui::TDBDateEdit *>(QLatin1String(Name));
        // A fatal assertion returns from this helper only. The calling test carries on with the
        // date unset, so look for this failure first when later ones follow it.
        ASSERT_NE(date, nullptr) << Name;
        date->setFocus();
        date->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(date, Text);
        QTest::keyClick(date, Qt::Key_Tab);
        settle();
    }

    // The user name is a session variable of the attachment, so it outlasts this transaction and
    // applies to that attachment alone. Two attachments can therefore act as two users at the same
    // time.
    static void actAs(db::Database &Attachment, const char *User)
    {
        db::runInOwnTransaction(Attachment, [&](db::Transaction &t) {
            db::selectValue(Attachment,
                            QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', :U) from RDB$DATABASE"),
                            {{QStringLiteral("U"), QLatin1String(User)}}, &t);
        });
    }

    // The statement run generated through the dialog, as at 31 March 2026.
    qint64 generateThroughDialog()
    {
        crm::TfrmCustomerStatementSelection d;
        d.PrepareRun();
        activate(&d);
        typeDate(&d, "dteAgingAsAtDate", QStringLiteral("31/03/2026"));
        // Typing only the as-at date must also move the from date to the first of that month, here
        // 31 March to 1 March. The expected lines of the callers rest on this from date.
        EXPECT_EQ(d.qryStatements_->fieldByName(QStringLiteral("ASATSTARTDATE")).asDateTime().date(),
                  QDate(2026, 3, 1));
        QTest::mouseClick(d.btnGenerate, Qt::LeftButton);
        settle();
        // The helper returns a value, so it cannot use fatal assertions. On failure it prints the
        // messages the dialog showed and still returns the run's id.
        EXPECT_TRUE(d.generated()) << messageTexts().join(QLatin1Char('|')).toStdString();
        return d.runId();
    }

    // Covers the invoices of all customers, ordered by number, so a flag set on the wrong
    // customer's invoice shows up in the same comparison.
    QString invoiceFlags() const
    {
        return committed(QStringLiteral("select list(INVOICENUMBER || '=' || BEENPRINTEDONSTATEMENT, ' ') from "
                                        "(select * from SALESINVOICEHEADER order by INVOICENUMBER)"))
            .toString();
    }
    QString paymentFlags() const
    {
        return committed(QStringLiteral("select list(PAYMENTNUMBER || '=' || BEENPRINTEDONSTATEMENT, ' ') from "
                                        "(select * from CUSTOMERPAYMENTS order by PAYMENTNUMBER)"))
            .toString();
    }
    // A customer whose statement time was never set shows as "-". The time is cut to its date, so
    // the comparison does not depend on the hour.
    QString lastStatements() const
    {
        return committed(QStringLiteral("select list(CUSTOMER || '=' || coalesce(cast(cast(LASTSTATEMENTTIME as date) "
                                        "as varchar(10)), '-'), ' ') from (select * from CUSTOMERMASTER order by "
                                        "CUSTOMER)"))
            .toString();
    }
};

// Follows one customer's figures through two runs that differ in their from date, then fills the
// second run again with zero balances included. It goes through the dialog first and the service
// calls afterwards, so both ways are held to the same rules.
TEST_F(StatementsTest, TheRunShowsEachItemAsItStoodAndFullyAppliedOnesFromTheFromDate)
{
    harbourMarine();
    // Kept off statements, and a customer who takes none.
    invoice("Harbour Marine", "X", "2026-03-10", "999");
    // At 999.00 and dated inside the period, X would change both the lines and the period 1 amount
    // if the exclusion failed.
    exec(QStringLiteral("update SALESINVOICEHEADER set NOTONSTATEMENT = 1 where INVOICENUMBER = 'X'"));
    customer("Quay Cafe", "Print Only", "", "");
    // The customer helper marks everyone for statements, so this has to be switched off
    // afterwards. The invoice of 40.00 matters: without a debt the customer would be left out
    // anyway and the test would prove nothing.
    exec(QStringLiteral("update CUSTOMERMASTER set PRINTSTATEMENT = 0 where CUSTOMER = 'Quay Cafe'"));
    invoice("Quay Cafe", "Q1", "2026-03-20", "40");
    refreshReads();

    const qint64 id = generateThroughDialog();
    // B shows 130.00, its 230.00 less the 100.00 paid. C and payment 2 have nothing left but are
    // dated on or after 1 March, so they stay with 0.00. Payment 1, fully used and dated 20
    // February, is left out.
    EXPECT_EQ(lines(id), QStringLiteral("Invoice B 130.00 p2, Invoice C 0.00 p1, Payment 2 0.00 p1, "
                                        "Invoice A 115.00 p1, Payment 3 -50.00 p1"));
    EXPECT_EQ(header(id), QStringLiteral("0.00/65.00/130.00/0.00/0.00 total 195.00 unapplied 50.00/0.00 "
                                         "Print and Email 1"));
    // Nothing for the customer without statements, none for one who owes
    // nothing unless asked.
    EXPECT_EQ(committed(QStringLiteral("select list(CUSTOMER) from CUSTOMERSTATEMENTHEADER where "
                                       "STATEMENTSYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toString(),
              QStringLiteral("Harbour Marine"));
    // The row added in SetUp gives day limits and no captions. Captions one to five head the
    // period amounts 0 to 4, so caption five stands over everything past the last limit.
    EXPECT_EQ(committed(QStringLiteral("select MONTHLYCAPTIONONE || '|' || MONTHLYCAPTIONTWO || '|' || "
                                       "MONTHLYCAPTIONFIVE from CUSTOMERSTATEMENTS where SYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toString(),
              QStringLiteral("Current|Period 1|Period 4 +"));
    // The line points at the row it shows.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERSTATEMENTDETAIL D join SALESINVOICEHEADER H on "
                                       "H.SYSUNIQUEID = D.AGINGLINESYSUNIQUEID and H.INVOICENUMBER = "
                                       "D.TRANSACTIONNUMBER where D.STATEMENTSYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toInt(),
              3);

    // From 3 March: C (2 March, nothing left) goes, Q (5 March) stays. The
    // same user's general run replaces the dialog's.
    db::Database &own = testsupport::sharedAttachment(company);
    // The shared attachment takes the user the dialog ran as; under another name the dialog's run
    // would not be replaced and the counts at the end would fail.
    actAs(own, "ADMIN");
    const qint64 later = run(own, QDate(2026, 3, 31), QDate(2026, 3, 3));
    EXPECT_EQ(lines(later), QStringLiteral("Invoice B 130.00 p2, Payment 2 0.00 p1, Invoice A 115.00 p1, "
                                           "Payment 3 -50.00 p1"));
    // Dockside Fisheries owes nothing: only with zero balances asked for.
    EXPECT_EQ(header(later, QStringLiteral("Dockside Fisheries")), QString());
    // The wish for zero balances is set on the run row, as the settings passed to the procedure in
    // this test do not carry it. The same run is then filled a second time for it to take effect.
    exec(QStringLiteral("update CUSTOMERSTATEMENTS set INCLUDEZEROBALANCE = 1 where SYSUNIQUEID = :R"),
         {{QStringLiteral("R"), later}});
    crm::StatementRunSettings s;
    s.AsAtDate = QDate(2026, 3, 31);
    s.FromDate = QDate(2026, 3, 3);
    s.RunId = later;
    crm::CreateCustomerStatementsBySite(own, s);
    EXPECT_EQ(header(later, QStringLiteral("Dockside Fisheries")),
              QStringLiteral("0.00/0.00/0.00/0.00/0.00 total 0.00 unapplied 0.00/0.00 Print Only 1"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERSTATEMENTS where SYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toInt(),
              0);
    // Replacing a run must take its detail lines with it, not just the run row, or lines would be
    // left behind for a run that no longer exists.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERSTATEMENTDETAIL where STATEMENTSYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toInt(),
              0);
}

// Each refusal shows its message, keeps the dialog open with its button
// usable and generates nothing; equal dates are accepted.
TEST_F(StatementsTest, TheDialogRefusesAFromDateAfterTheAsAtDateAndAMissingCustomer)
{
    harbourMarine();
    refreshReads();
    // The first case breaks the date rule with 1 April against 31 March. The second has valid
    // dates and ticks the customer box without naming one, so each can be refused for one reason
    // only.
    struct Case {
        const char *from;
        bool customerBox;
        // The space at the end of the first message belongs to the text, as the messages are
        // compared exactly.
        const char *message;
    } cases[] = {{"01/04/2026", false, "Transactions from date must be less than Statements as at date "},
                 {"01/03/2026", true, "Please select a Specific Customer"}};
    // Each case gets a new dialog with its own prepared run, so the count of headers at the end
    // concerns that run alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ui::clearShownMessages();
        crm::TfrmCustomerStatementSelection d;
        d.PrepareRun();
        activate(&d);
        EXPECT_FALSE(d.findChild<QWidget *>(QStringLiteral("edtSpecificCustomer"))->isEnabled());
        typeDate(&d, "dteAgingAsAtDate", QStringLiteral("31/03/2026"));
        typeDate(&d, "dteAsAtStartDate", QLatin1String(c.from));
        if (c.customerBox) {
            // The click goes to the left end of the box, at half its height. The centre of a wide
            // check box can lie beyond its text, where a click does not toggle it.
            QTest::mouseClick(d.chbxSpecificCustomer, Qt::LeftButton, {}, QPoint(6, d.chbxSpecificCustomer->height() / 2));
            settle();
            // Ticking the box swaps the two customer fields: the specific customer opens for entry
            // and the billing customer closes.
            EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("edtSpecificCustomer"))->isEnabled());
            EXPECT_FALSE(d.findChild<QWidget *>(QStringLiteral("edtBillingCustomer"))->isEnabled());
        }
        QTest::mouseClick(d.btnGenerate, Qt::LeftButton);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.btnGenerate->isEnabled());
        EXPECT_FALSE(d.generated());
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERSTATEMENTHEADER where STATEMENTSYSUNIQUEID = :R"),
                            {{QStringLiteral("R"), d.runId()}})
                      .toInt(),
                  0);
        // Equal dates go through.
        if (!c.customerBox) {
            // The refused dialog is used again rather than a new one, which shows that a refusal
            // leaves it able to generate after a correction.
            ui::clearShownMessages();
            typeDate(&d, "dteAsAtStartDate", QStringLiteral("31/03/2026"));
            QTest::mouseClick(d.btnGenerate, Qt::LeftButton);
            settle();
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.generated());
            // With a from date of 31 March, both settled items, C of 2 March and payment 2 of 5
            // March, drop out. The open ones stay whatever their date.
            EXPECT_EQ(lines(d.runId()), QStringLiteral("Invoice B 130.00 p2, Invoice A 115.00 p1, Payment 3 -50.00 p1"));
        }
    }

    const auto isPrinting = [](QWidget *w) { return w->windowTitle() == QStringLiteral("Customer Statement Printing"); };
    // Cancelled from the main menu: no printing screen follows.
    bool printingShown = false;
    // The flag is shared with the predicate by value, so the predicate can still read it if the
    // watch outlasts this block. Once it is false the watch matches no window, and its handler no
    // longer touches the local printingShown.
    auto watching = std::make_shared<bool>(true);
    // The handler is registered before the action is executed, because the modal dialog keeps
    // control until it is closed and the test could not reach it from the lines below.
    whenModal([&](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Customer Statements"));
        // Waits for the printing window only, and only until the run below
        // starts: the selection itself is still the active modal window
        // until the click closes it, and the next run's printing window is
        // that run's own.
        whenModalUp([watching, isPrinting](QWidget *w) { return *watching && isPrinting(w); },
                    [&printingShown](QWidget *) { printingShown = true; }, [] {});
        modal->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acCustomerStatements"))->execute();
    settle();
    // That no window appears can only be judged after giving it time to do so; without the wait
    // the check could pass too early.
    QTest::qWait(300);
    EXPECT_FALSE(printingShown);
    *watching = false;

    // Generated from the main menu: the printing screen follows on the new
    // run, its statements listed.
    QStringList listed;
    // The handler for the printing screen is set up inside the one for the selection, before
    // Generate is clicked, as the second window opens in consequence of that click. The dates stay
    // as the dialog offers them.
    whenModal([&](QWidget *modal) {
        whenModalUp(isPrinting, [&](QWidget *printing) {
            // If the window is of another type the list stays empty and the comparison at the end
            // fails, instead of a bad cast being used.
            if (auto *screen = qobject_cast<crm::TfrmBatchStatementPrinting *>(printing))
                for (int r = 0; r < screen->qryStatements_->recordCount(); ++r)
                    listed << screen->qryStatements_->valueAt(r, QStringLiteral("CUSTOMER")).toString();
            // The screen has to be closed here, or the menu action would not come back to the
            // test.
            printing->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        modal->findChild<QPushButton *>(QStringLiteral("btnGenerate"))->click();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acCustomerStatements"))->execute();
    settle();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Harbour Marine")});
}

// Two statements, one ticked: only its runs go out, print first and then
// the e-mail to its statement address, and only what it showed is flagged
// on Yes; No changes nothing.
TEST_F(StatementsTest, OnlyTheTickedStatementIsOutputAndFlagged)
{
    harbourMarine();
    // Dockside owes 75.00 less the unapplied 20.00, so 55.00, which gives the run its second
    // statement. Without it there would be nothing unticked to leave alone.
    invoice("Dockside Fisheries", "D1", "2026-01-05", "75");
    payment("Dockside Fisheries", 4, "2026-03-30", "20");
    refreshReads();
    QList<core::OutputRunArgs> runs;
    // Output requests are recorded instead of carried out, so the test can inspect their arguments
    // without a printer or mail server.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    const qint64 id = generateThroughDialog();
    const qint64 harbour = headerId(id, QStringLiteral("Harbour Marine"));
    // Both statements must exist before anything is deselected. The sum of ticks below would also
    // read as 0 if there were no rows at all.
    ASSERT_NE(harbour, 0);
    ASSERT_NE(headerId(id, QStringLiteral("Dockside Fisheries")), 0);

    crm::TfrmBatchStatementPrinting f;
    f.ShowRun(id);
    activate(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Customer Statement Printing"));
    ui::clearShownMessages();
    QTest::mouseClick(f.btnDeselectAll, Qt::LeftButton);
    settle();
    // Reading the ticks from the database shows that the button stores its change and does not
    // just alter the grid.
    EXPECT_EQ(committed(QStringLiteral("select sum(SELECTEDFORPRINT) from CUSTOMERSTATEMENTHEADER "
                                       "where STATEMENTSYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), id}})
                  .toInt(),
              0);
    // With nothing ticked the button must stop at its message: no output run, and no question
    // about flags either.
    QTest::mouseClick(f.btnPrintSelected, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{crm::kSelectAStatement});
    EXPECT_TRUE(runs.isEmpty());

    ASSERT_TRUE(f.qryStatements_->locate(QStringLiteral("SYSUNIQUEID"), harbour));
    // The tick is set through the screen's own dataset, so the screen and the table agree when the
    // button reads the selection.
    f.qryStatements_->edit();
    f.qryStatements_->fieldByName(QStringLiteral("SELECTEDFORPRINT")).setValue(1);
    f.qryStatements_->post();
    // No has to come before Yes. The first pass checks that all flags are still clear, which would
    // be impossible once Yes had set them. The second pass ticks nothing again, so it also shows
    // that printing leaves the selection in place.
    for (const int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        SCOPED_TRACE(answer);
        ui::clearShownMessages();
        runs.clear();
        ui::setMessageAnswerer([answer](const ui::MessageRequest &) { return answer; });
        QTest::mouseClick(f.btnPrintSelected, Qt::LeftButton);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{crm::kFlagStatementsQuestion});
        // The method "Print and Email" gives one run for each output. The assertion is fatal
        // because both entries are read by index below.
        ASSERT_EQ(runs.size(), 2);
        for (const core::OutputRunArgs &r : runs) {
            EXPECT_EQ(r.OutputName, QStringLiteral("Statement"));
            // The parameter is the id of the customer's statement header, not of the run, which is
            // what limits the output to one customer.
            EXPECT_EQ(r.ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(harbour));
            EXPECT_EQ(r.SpecificFormConditions, QStringLiteral("\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
            EXPECT_TRUE(r.IsBatch);
            EXPECT_FALSE(r.Preview);
            EXPECT_EQ(r.Copies, 1);
            EXPECT_EQ(r.PrinterName, QStringLiteral("Default"));
        }
        EXPECT_EQ(runs[0].DeviceIndex, 2);
        EXPECT_EQ(runs[1].DeviceIndex, 3);
        EXPECT_EQ(runs[1].EmailAddress, QStringLiteral("accounts@harbour.example"));
        EXPECT_EQ(runs[1].CCAddress, QStringLiteral("cc@tarvane.test"));
        // The result of Yes is checked after the loop, so the flags are compared once in each
        // state.
        if (answer == ui::mrNo) {
            EXPECT_EQ(invoiceFlags(), QStringLiteral("A=0 B=0 C=0 D1=0"));
            EXPECT_EQ(lastStatements(), QStringLiteral("Dockside Fisheries=- Harbour Marine=-"));
        }
    }
    // Harbour Marine's invoices and its payments on the statement (not B's
    // earlier payment, which the statement did not show); none of Dockside's.
    EXPECT_EQ(invoiceFlags(), QStringLiteral("A=1 B=1 C=1 D1=0"));
    EXPECT_EQ(paymentFlags(), QStringLiteral("1=0 2=1 3=1 4=0"));
    // The date recorded is the as-at date of the run, not the day the statement was printed.
    EXPECT_EQ(lastStatements(), QStringLiteral("Dockside Fisheries=- Harbour Marine=2026-03-31"));

    // The statement address falls back on the customer's own.
    QString to, cc, bcc;
    crm::GetCustomerStatementEmails(QStringLiteral("Dockside Fisheries"), to, cc, bcc);
    EXPECT_EQ(to, QStringLiteral("fish@dockside.example"));
    // The same three strings are passed again while one still holds Dockside's address. They must
    // come back empty, so an unknown customer clears them and cannot inherit the previous
    // recipient.
    crm::GetCustomerStatementEmails(QStringLiteral("Nobody"), to, cc, bcc);
    EXPECT_EQ(to + cc + bcc, QString());
}

// Users and scopes side by side: a general run replaces only its user's
// earlier general run; a site's run only that user's earlier run of the
// site; a one-customer run only that user's earlier one-customer run.
TEST_F(StatementsTest, ARunReplacesOnlyItsOwnUsersEarlierRunOfTheSameScope)
{
    harbourMarine();
    db::Database &first = testsupport::sharedAttachment(company);
    // A second attachment to the same database is needed because the user name belongs to the
    // attachment. Switching the name on one attachment would not have both users present at once.
    db::Database second;
    second.setDatabaseName(company);
    second.open();
    actAs(first, "ANNA");
    actAs(second, "BRUNO");
    const QDate asAt(2026, 3, 31), from(2026, 3, 1);
    // These six runs cover three scopes for Anna and two for Bruno. Apart from the one-customer
    // run they share the same dates, so only user and site tell them apart.
    const qint64 anna = run(first, asAt, from);
    const qint64 annaNorth = run(first, asAt, from, true, QStringLiteral("NORTH"));
    const qint64 annaSouth = run(first, asAt, from, true, QStringLiteral("SOUTH"));
    const qint64 annaOne = crm::CreateSingleCustomerStatement(first, QStringLiteral("Harbour Marine"));
    const qint64 bruno = run(second, asAt, from);
    const qint64 brunoNorth = run(second, asAt, from, true, QStringLiteral("NORTH"));
    const auto runs = [this] {
        return committed(QStringLiteral("select list(SYSUNIQUEID, ' ') from (select SYSUNIQUEID from "
                                        "CUSTOMERSTATEMENTS order by SYSUNIQUEID)"))
            .toString();
    };
    // Ids come from an ascending generator, so listing the runs in the order they were made
    // matches the query sorted by id.
    const auto ids = [](std::initializer_list<qint64> list) {
        QStringList out;
        for (const qint64 i : list)
            out << QString::number(i);
        return out.join(QLatin1Char(' '));
    };
    // All six must still be there: neither a different scope nor a different user replaces a run.
    EXPECT_EQ(runs(), ids({anna, annaNorth, annaSouth, annaOne, bruno, brunoNorth}));
    EXPECT_EQ(header(anna), QStringLiteral("0.00/65.00/130.00/0.00/0.00 total 195.00 unapplied 50.00/0.00 "
                                           "Print and Email 1"));
    // The header text contains no run id, so two users' runs over the same data must give
    // identical strings.
    EXPECT_EQ(header(anna), header(bruno));
    // Anna again: her general and her northern run are replaced.
    const qint64 annaAgain = run(first, asAt, from);
    const qint64 annaNorthAgain = run(first, asAt, from, true, QStringLiteral("NORTH"));
    // Two runs go and two arrive, so the count stays at six. Comparing ids, not counts, is what
    // shows that the right two were replaced.
    EXPECT_EQ(runs(), ids({annaSouth, annaOne, bruno, brunoNorth, annaAgain, annaNorthAgain}));
    EXPECT_EQ(header(bruno), header(annaAgain));
    // Her next one-customer run replaces her earlier one only; it is as at
    // today from the first of the month.
    const qint64 annaOneAgain = crm::CreateSingleCustomerStatement(first, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(runs(), ids({annaSouth, bruno, brunoNorth, annaAgain, annaNorthAgain, annaOneAgain}));
    // The dates of a one-customer run follow the day of the test, so the expected text is built
    // from the current date and not written out.
    EXPECT_EQ(committed(QStringLiteral("select AGINGASATDATE || ' ' || ASATSTARTDATE || ' ' || SPECIFICCUSTOMER "
                                       "from CUSTOMERSTATEMENTS where SYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), annaOneAgain}})
                  .toString(),
              QStringLiteral("%1 %2 Harbour Marine")
                  .arg(QDate::currentDate().toString(Qt::ISODate),
                       crm::FirstOfMonth(QDate::currentDate()).toString(Qt::ISODate)));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERSTATEMENTHEADER where STATEMENTSYSUNIQUEID = :R"),
                        {{QStringLiteral("R"), annaOneAgain}})
                  .toInt(),
              1);
    second.close();
}

// One statement through the real runner: on paper (its PDF read back) and,
// where the test mail servers run, e-mailed to the SMTP sink.
TEST_F(StatementsTest, AStatementPrintsAndIsMailedThroughTheRealRunner)
{
    harbourMarine();
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERADDRESS1 = '14 Wharf Road', CUSTOMERCITY = 'Port Ellery' "
                        "where CUSTOMER = 'Harbour Marine'"));
    // The existing definition is removed first, so the seeded one is the sole entry of that name
    // and no earlier settings mix with it.
    exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTNAME = 'Statement'"));
    exec(testsupport::seedOutputStatement(crm::kStatementOutput));
    refreshReads();
    const qint64 id = run(testsupport::sharedAttachment(company), QDate(2026, 3, 31), QDate(2026, 3, 1));
    const qint64 harbour = headerId(id, QStringLiteral("Harbour Marine"));
    refreshReads();
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    // QFile::copy refuses to overwrite, so a report left by an earlier run would make the
    // assertion below fail.
    QFile::remove(reports + QStringLiteral("Statement.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/Statement.fr3"),
                            reports + QStringLiteral("Statement.fr3")));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/statement.pdf");
    // The document is addressed by the statement header's id, the same value the printing screen
    // passes as its parameter.
    ASSERT_TRUE(documentprint::printToPdf(crm::kStatementOutput, QString::number(harbour), pdf));
    const QString text = documentprint::pdfText(pdf);
    // Each call looks for words that stand together on one line, and prints the full text of the
    // page when they do not. It is not fatal, so one run reports every missing line.
    const auto holds = [&text](const QStringList &words) {
        EXPECT_TRUE(documentprint::lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << "\n"
                                                            << text.toStdString();
    };
    holds({QStringLiteral("Statement")});
    holds({QStringLiteral("Statement Run"), QString::number(id)});
    holds({QStringLiteral("As at"), QStringLiteral("31/03/2026")});
    holds({QStringLiteral("14 Wharf Road")});
    // For an invoice the line holds both the original amount, 230.00, and what is still open,
    // 130.00.
    holds({QStringLiteral("10/02/2026"), QStringLiteral("Invoice"), QStringLiteral("B"), QStringLiteral("230.00"),
           QStringLiteral("130.00")});
    // A payment prints as a negative amount. Both figures are -50.00 because none of it has been
    // applied.
    holds({QStringLiteral("25/03/2026"), QStringLiteral("Payment"), QStringLiteral("3"), QStringLiteral("-50.00"),
           QStringLiteral("-50.00")});
    holds({QStringLiteral("Current"), QStringLiteral("Period 1"), QStringLiteral("Period 2"), QStringLiteral("Period 3"),
           QStringLiteral("Period 4 +")});
    holds({QStringLiteral("0.00"), QStringLiteral("65.00"), QStringLiteral("130.00"), QStringLiteral("0.00"),
           QStringLiteral("0.00")});
    holds({QStringLiteral("Total Due"), QStringLiteral("195.00")});
    holds({QStringLiteral("Page 1 of 1")});

    // The e-mail: through the company's outgoing server to the sink.
    const QString smtp = qEnvironmentVariable("TVN_TEST_SMTP");
    const QString maildir = qEnvironmentVariable("TVN_TEST_MAILDIR");
    const QString credentials = qEnvironmentVariable("TVN_TEST_MAILCREDENTIALS_FILE");
    // The skip comes after the paper half, so those checks run everywhere, and a failure among
    // them still counts when the rest is skipped.
    if (smtp.isEmpty() || maildir.isEmpty() || credentials.isEmpty())
        GTEST_SKIP() << "the e-mail half needs the test mail servers: scripts/test-servers.sh mail-start, then "
                        "export what scripts/test-servers.sh env prints";
    // Kept in a local variable until the test ends, so it covers the search of the mail directory
    // as well as the sending.
    const testsupport::MailServersLock mailServers = testsupport::lockMailServers();
    QFile f(credentials);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the user on its first line and the password on the second. A missing line
    // reads as empty, and trimming removes a stray carriage return.
    const QStringList login = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MailCAFile"),
                         qEnvironmentVariable("TVN_TEST_CAFILE"));
    // Twelve digits of a fresh identifier make the address unique to this run, so its mail can be
    // told apart from others in the same directory.
    const QString to = QStringLiteral("statements-%1@harbour.example")
                           .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    // With the method changed to e-mail only, the real runner needs no printer here. The copy
    // address is removed, leaving the unique one as recipient.
    exec(QStringLiteral("update CUSTOMERMASTER set STATEMENTEMAIL = :T, OUTPUTFORSTATEMENT = 'Email Only', "
                        "STATEMENTEMAILCC = null where CUSTOMER = 'Harbour Marine'"),
         {{QStringLiteral("T"), to}});
    // The statement header keeps its own output method from the time of the run, so changing the
    // customer alone would not be enough. Harbour Marine is left as the one ticked statement.
    exec(QStringLiteral("update CUSTOMERSTATEMENTHEADER set OUTPUTFORSTATEMENT = 'Email Only', SELECTEDFORPRINT = "
                        "iif(CUSTOMER = 'Harbour Marine', 1, 0) where STATEMENTSYSUNIQUEID = :R"),
         {{QStringLiteral("R"), id}});
    exec(QStringLiteral("update USERMASTER set EMAILADDRESS = 'clerk@tarvane.test' where USERNAME = 'ADMIN'"));
    // Any other mail settings are cleared, so the row inserted next is the one available.
    exec(QStringLiteral("delete from QUEUEMASTER"));
    exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                        "DEFAULTUSESSL) values ('127.0.0.1', :PORT, 'statements@tarvane.test', :USR, :PASS, 1)"),
         {{QStringLiteral("PORT"), smtp.section(QLatin1Char(':'), 1).toInt()},
          {QStringLiteral("USR"), login.value(0).trimmed()},
          {QStringLiteral("PASS"), core::EncryptString(login.value(1).trimmed(), 0)}});
    refreshReads();
    reporting::reportingSettings() = {};
    core::installOutputHost(&reporting::outputHost());
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    {
        // The inner block destroys the screen before the output host is taken away beneath it.
        crm::TfrmBatchStatementPrinting screen;
        screen.ShowRun(id);
        activate(&screen);
        QTest::mouseClick(screen.btnPrintSelected, Qt::LeftButton);
        settle();
    }
    core::installOutputHost(nullptr);
    coretest::installStandIns();
    // The question about flags is the one message expected, so an error shown during sending would
    // fail here with its text.
    EXPECT_EQ(messageTexts(), QStringList{crm::kFlagStatementsQuestion});
    QString mail;
    // Delivery may lag behind the click, so the directory is searched up to a hundred times with
    // 50 ms between rounds, about five seconds of waiting at most. The loop ends as soon as the
    // mail is found.
    for (int i = 0; i < 100 && mail.isEmpty(); ++i) {
        QDirIterator it(maildir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile m(it.next());
            if (m.open(QIODevice::ReadOnly)) {
                const QString content = QString::fromUtf8(m.readAll());
                if (content.contains(to)) {
                    mail = content;
                    // Only the file that holds this run's address is removed; mail belonging to
                    // others stays where it is.
                    QFile::remove(m.fileName());
                }
            }
        }
        if (mail.isEmpty())
            QTest::qWait(50);
    }
    ASSERT_FALSE(mail.isEmpty()) << "the sink took no statement for " << to.toStdString();
    // The content type shows that the statement went along as a PDF. The start of the mail is
    // printed on failure, which is where its headers are.
    EXPECT_TRUE(mail.contains(QStringLiteral("application/pdf"))) << mail.left(2000).toStdString();
}

} // namespace
