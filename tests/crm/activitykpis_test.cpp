// The key-figure, statistics and information pages of the Operations
// Centre, the procedures that compute their figures, and the guard that
// lets a stored statement run only when it is one select.

#include "crmtest.h"

#include "common/storedselect.h"
#include "core/fieldlookups.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activitykpis.h"
#include "crm/centre/frmactivitycentre.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QDate>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Two customers form the ground of every test here: a statement that got through and deleted them
// would turn customers() from 2 to 0. The tests hand stored statements to
// common::OpenStoredSelect, directly or through the pages, then compare three things: the messages
// shown, the rows still on display and the rows in the database. KpiTest builds on this fixture
// and adds invoices for the same two customers, so their names and number must stay as they are
// for both.
class StoredSelectTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
    }

    int customers() const { return count(QStringLiteral("select count(*) from CUSTOMERMASTER")); }

    static bool refused()
    {
        // All messages shown so far are searched, not just the last, so an old refusal still
        // answers true. A test with several steps has to call ui::clearShownMessages() before the
        // step it wants to judge.
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.text == common::kOnlySelectStatement)
                return true;
        return false;
    }
};

TEST_F(StoredSelectTest, OnlyOneSelectRunsAndARefusalKeepsTheRows)
{
    // One data set serves the whole test on purpose: each refused or failing statement below must
    // leave it open on the row that this first select brought. A fresh data set for each case
    // could not show that.
    db::SqlDataSet shown(&core::companyDatabase());
    ASSERT_TRUE(common::OpenStoredSelect(
        shown, QStringLiteral("select CUSTOMER from CUSTOMERMASTER where CUSTOMER = :COMPANYNAME"),
        {{QStringLiteral("COMPANYNAME"), QStringLiteral("Harbour Marine")}}));
    ASSERT_EQ(shown.recordCount(), 1);
    EXPECT_FALSE(refused());

    // Each statement is turned down on different ground: plain writes, a block, a second statement
    // behind a semicolon, an insert that returns a row as a select would, and selects that lock
    // the rows they read.
    const struct {
        const char *sql;
    } refusals[] = {
        {"delete from CUSTOMERMASTER"},
        {"update CUSTOMERMASTER set CUSTOMERSTATUS = 'Closed'"},
        {"execute block as begin delete from CUSTOMERMASTER; end"},
        {"select CUSTOMER from CUSTOMERMASTER ; delete from CUSTOMERMASTER"},
        {"insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('Gone') returning CUSTOMERTYPE"},
        {"select CUSTOMER from CUSTOMERMASTER with lock"},
        {"select CUSTOMER from CUSTOMERMASTER for update"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.sql);
        // Without this, the refusal of the first statement would satisfy refused() for all the
        // later ones.
        ui::clearShownMessages();
        // The check and the opener are asked separately: the first shows how the text is judged,
        // the second that a statement so judged is not run.
        EXPECT_FALSE(common::IsSingleSelect(QLatin1String(c.sql)));
        EXPECT_FALSE(common::OpenStoredSelect(shown, QLatin1String(c.sql), {}));
        EXPECT_TRUE(refused());
        // The page still shows the row it showed, from the same statement.
        EXPECT_TRUE(shown.isActive());
        EXPECT_EQ(shown.recordCount(), 1);
        EXPECT_EQ(shown.fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    }
    // The rows on display could outlive a delete, so the tables themselves are counted. 'Gone' and
    // 'Closed' occur only in the refused insert and update, so a count of 0 for each shows that
    // neither took effect.
    EXPECT_EQ(customers(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERTYPES where CUSTOMERTYPE = 'Gone'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMERSTATUS = 'Closed'")), 0);

    // A select that fails, as the server prepares it or as it runs: the
    // database's error handler reports it and the rows stay.
    for (const char *failing : {"select NOSUCHCOLUMN from CUSTOMERMASTER",
                                "select CUSTOMER, 1 / (char_length(CUSTOMER) - char_length(CUSTOMER)) from CUSTOMERMASTER"}) {
        // The first statement names a column that does not exist and fails when prepared. The
        // second prepares well but divides by a length less itself, for "Quay Cafe" 9 - 9 = 0, and
        // so fails only once a row is computed. Both ways must end in false with the old row still
        // there.
        SCOPED_TRACE(failing);
        EXPECT_FALSE(common::OpenStoredSelect(shown, QLatin1String(failing), {}));
        EXPECT_TRUE(shown.isActive());
        EXPECT_EQ(shown.recordCount(), 1);
        EXPECT_EQ(shown.fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    }

    // The other side of the rule: a statement may begin with "with" and still be one select, so a
    // check of the first word alone would not do.
    EXPECT_TRUE(common::IsSingleSelect(QStringLiteral("select CUSTOMER from CUSTOMERMASTER")));
    EXPECT_TRUE(common::IsSingleSelect(
        QStringLiteral("with T as (select CUSTOMER from CUSTOMERMASTER) select count(*) from T")));
}

TEST_F(StoredSelectTest, ASelectThatWouldWriteRunsReadOnly)
{
    // A select over a procedure that deletes is a select to the server; the
    // read-only transaction stops the delete.
    exec(QStringLiteral("create procedure TEST_PURGE returns (N integer) as begin "
                        "delete from CUSTOMERMASTER; N = 1; suspend; end"));
    // TEST_PURGE deletes before its suspend gives out the row, so fetching a single row is enough
    // to set off the delete. That makes the next open a real trial of the transaction and not of
    // the statement's text.
    db::SqlDataSet shown(&core::companyDatabase());
    ASSERT_TRUE(common::OpenStoredSelect(shown, QStringLiteral("select CUSTOMER from CUSTOMERMASTER order by 1"), {}));
    ASSERT_EQ(shown.recordCount(), 2);
    EXPECT_FALSE(common::OpenStoredSelect(shown, QStringLiteral("select N from TEST_PURGE"), {}));
    // Both counts are needed: this one asks the database, the one below the data set, which must
    // still hold the two rows of its earlier select.
    EXPECT_EQ(customers(), 2);
    EXPECT_TRUE(shown.isActive());
    EXPECT_EQ(shown.recordCount(), 2);
}

// What the pages read of the centre: its selection bar, as a user left it.
class FakeCentre : public crm::IActivityCentre {
public:
    // The "List" tab takes index 0, so the pages that TActivityKpiPages adds come at 1 to 3, and
    // the tests count on those numbers. It also gives the tests a page to step back to. The form
    // owns the tab widget and its pages and deletes them when the centre goes.
    FakeCentre()
    {
        form.setObjectName(QStringLiteral("frmActivityCentre"));
        auto *layout = new QVBoxLayout(&form);
        pcMain = new QTabWidget(&form);
        pcMain->setObjectName(QStringLiteral("pcMain"));
        pcMain->addTab(new QWidget, QStringLiteral("List"));
        layout->addWidget(pcMain);
    }

    QWidget *centreForm() override { return &form; }
    QString companyType() const override { return type; }
    QString companyName() const override { return name; }
    QString statusChoice() const override { return QString(); }
    QDate dateFrom() const override { return from; }
    QDate dateTo() const override { return to; }
    void setDateFrom(const QDate &Date) override { from = Date; }
    void setDateTo(const QDate &Date) override { to = Date; }
    QString siteName() const override { return QString(); }
    // There is no list behind this centre: the current value and kind are empty as well. What the
    // pages show in these tests therefore comes from the type, the name, the two dates and the
    // database.
    db::SqlDataSet *activityList() const override { return nullptr; }
    QVariant currentValue(const QString &) const override { return QVariant(); }
    QString currentKind() const override { return QString(); }
    void refreshList() override {}
    void refreshKeepingRow() override {}
    void setReactivationRefresh() override {}
    void showAssetRelationship(const QString &) override {}
    void showMessageLine(const QString &) override {}
    void setPriorityState(bool, bool) override {}

    QWidget form;
    QTabWidget *pcMain = nullptr;
    QString type = QStringLiteral("Customer");
    QString name = QStringLiteral("Harbour Marine");
    // This span is the one written out in kpiResults() and the one the invoices of KpiTest are
    // dated by. Change one and the others have to follow, or the pages and the procedure are
    // tested on different figures.
    QDate from = QDate(2026, 3, 1);
    QDate to = QDate(2026, 4, 30);
};

// Adds four invoices and two ways to look at the figures. kpiResults() asks the procedure directly
// and gives its rows as text; the static helpers drive the pages in a FakeCentre and find their
// grids and data sets. A test may replace the stored indicators through addKpi() or keep those the
// database starts with.
class KpiTest : public StoredSelectTest {
protected:
    void SetUp() override
    {
        StoredSelectTest::SetUp();
        // In the selection (1 March to 30 April 2026): two invoices of
        // Harbour Marine, one of Quay Cafe; a year earlier one of Harbour
        // Marine.
        invoice("Harbour Marine", "INV1", QDate(2026, 3, 10), "100.00", "2", "30.00");
        invoice("Harbour Marine", "INV2", QDate(2026, 4, 20), "50.00", "1", "20.00");
        invoice("Harbour Marine", "INV0", QDate(2025, 3, 15), "120.00", "1", "100.00");
        // This amount must stay out of Harbour Marine's 150 but counts in the Sales area, where
        // all customers are added: 100 + 50 + 999 = 1149.
        invoice("Quay Cafe", "INV9", QDate(2026, 3, 12), "999.00", "1", "0");
        // The reads are renewed after the last insert. The tests that write more rows keep the
        // same order: write, refreshReads(), then open a page.
        refreshReads();
        testsupport::setUpDone("KpiTest");
    }

    // Writes a header and one line. Nett is the amount of the whole line, while UnitCost is for
    // one piece: INV1 earns 100 - 2 x 30 = 40. The header's total is not set here although the
    // indicators add up INVOICETOTALAMOUNT; the tests expect it to follow from the line's nett
    // price. Amounts travel as text and are cast in the statement, so no binary fraction comes in.
    void invoice(const char *Customer, const char *Number, const QDate &Date, const char *Nett, const char *Qty,
                 const char *UnitCost)
    {
        // The one :D fills both the invoice date and the due date.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER) "
                            "values (:N, :D, :D, :C)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("D"), Date},
              {QStringLiteral("C"), QLatin1String(Customer)}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, INVOICEQTY, "
                            "INVOICEUNITCOST, EXTENDEDNETTPRICE) values (:N, 1, 10, 'WIDGET', "
                            "cast(:Q as numeric(18,4)), cast(:U as numeric(18,4)), cast(:A as numeric(18,2)))"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("Q"), QLatin1String(Qty)},
              {QStringLiteral("U"), QLatin1String(UnitCost)},
              {QStringLiteral("A"), QLatin1String(Nett)}});
    }

    // Name|value|comparative|percent|colour per row, as the procedure
    // returns them.
    QStringList kpiResults(const QString &Type, const QString &Company) const
    {
        // Each row becomes one text, and list() joins the texts in the order of the inner select.
        // The coalesce calls are essential: in SQL a null joined to a text gives null, and list()
        // passes over nulls, so a row with no percent would vanish instead of showing "-". Rows
        // with the same sequence number come by name.
        const QString rows =
            committed(QStringLiteral(
                          "select list(R, '; ') from (select KPINAME || '|' || coalesce(cast(KPIVALUE as varchar(30)), '-') "
                          "|| '|' || coalesce(cast(KPICOMPARATIVEVALUE as varchar(30)), '-') || '|' || "
                          "coalesce(cast(KPICOMPARATIVEPERCENT as varchar(30)), '-') || '|' || "
                          "coalesce(cast(KPICOMPARATIVECOLOUR as varchar(30)), '-') as R "
                          "from RETURN_KPIRESULTS(:T, :C, '2026-03-01', '2026-04-30') order by SEQUENCENO, KPINAME)"),
                      {{QStringLiteral("T"), Type}, {QStringLiteral("C"), Company}})
                .toString();
        // With no rows the text is empty, and split() then gives a list of one empty string, not
        // an empty list. So first() is always possible, but a size of 1 does not prove that a row
        // came.
        return rows.split(QStringLiteral("; "));
    }

    // Without a CompanyValue the column is set to null, not to an empty text, so the indicator has
    // only its system statement. The thresholds are stored by name alone, without the type. The 26
    // lies just above the 25 so that a result of exactly 25.00 tells the two apart: it must take
    // colour 32768, and 1 would mean the next threshold was taken.
    void addKpi(const char *Type, const char *Name, int Sequence, const char *Value, const char *Comparative,
                const char *CompanyValue = nullptr)
    {
        exec(QStringLiteral("insert into OPCENTREKPIS (COMPANYTYPE, KPINAME, KPISEQUENCE, SYSTEMVALUESQL, "
                            "SYSTEMCOMPARATIVESQL, COMPANYVALUESQL, VALUEFIELDSFORMAT) values (:T, :N, :S, :V, :C, :O, "
                            "'Quantity')"),
             {{QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("N"), QLatin1String(Name)},
              {QStringLiteral("S"), Sequence},
              {QStringLiteral("V"), QLatin1String(Value)},
              {QStringLiteral("C"), QLatin1String(Comparative)},
              {QStringLiteral("O"), CompanyValue ? QVariant(QLatin1String(CompanyValue)) : QVariant()}});
        // Every indicator here colours from the same thresholds.
        for (const auto &[percent, colour] : {std::pair{-100, 255}, {0, 49151}, {25, 32768}, {26, 1}})
            exec(QStringLiteral("insert into KPIINDICATORS (KPINAME, PERCENTAGE, INDICATORCOLOUR) values (:N, :P, :C)"),
                 {{QStringLiteral("N"), QLatin1String(Name)},
                  {QStringLiteral("P"), percent},
                  {QStringLiteral("C"), colour}});
    }

    // Finds a grid by its object name anywhere below the centre's form, as dataSet() does for the
    // data sets. An unknown name gives null, which the tests rule out with an assertion before
    // they use the result. Renaming an object in the pages therefore breaks these tests.
    static ui::TGridDBTableView *view(FakeCentre &Centre, const char *Name)
    {
        return Centre.form.findChild<ui::TGridDBTableView *>(QLatin1String(Name));
    }
    static db::SqlDataSet *dataSet(FakeCentre &Centre, const char *Name)
    {
        return Centre.form.findChild<db::SqlDataSet *>(QLatin1String(Name));
    }
    // A tab widget announces a change only when the current page really changes. To have a page
    // read again while it is in front, a test must first bring another one forward, usually
    // widget(0), and then come back.
    static void bringForward(FakeCentre &Centre, QWidget *Page)
    {
        Centre.pcMain->setCurrentWidget(Page);
        QCoreApplication::processEvents();
    }
    // The screen's timers and deferred handlers run.
    static void settle()
    {
        // Twelve rounds of 10 ms give timers about 120 ms in all; a handler that waits longer will
        // not have run when this returns.
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    static bool moveTo(db::DataSet *DataSet, const QString &Field, const QString &Value)
    {
        // The answer is kept before events are processed, because it tells of the search, while
        // the events let whatever follows the new row, such as its drill-down, catch up before the
        // caller looks.
        const bool found = DataSet->locate(Field, Value);
        QCoreApplication::processEvents();
        return found;
    }
};

TEST_F(KpiTest, FiguresAreComparedAndColouredByTheHighestThresholdNotAbove)
{
    // The indicators the database starts with must go, as the test below compares the complete
    // list of rows; the thresholds go too, so that only those of addKpi() can colour a figure.
    exec(QStringLiteral("delete from OPCENTREKPIS"));
    exec(QStringLiteral("delete from KPIINDICATORS"));
    const char *inSpan = "select sum(INVOICETOTALAMOUNT) from SALESINVOICEHEADER where CUSTOMER = :COMPANYNAME "
                         "and INVOICEDATE between :PASSEDDATEFROM and :PASSEDDATETO";
    // The span is moved back a year, to 1 March to 30 April 2025, where INV0 gives 120. The
    // closing semicolon is part of the trial: it must not make this count as two statements. For
    // Quay Cafe no invoice matches and the sum is null, shown as "-", whereas "New" below has a
    // true 0, shown as 0.0000; neither leads to a percent.
    const char *yearEarlier = "select sum(INVOICETOTALAMOUNT) from SALESINVOICEHEADER where CUSTOMER = :COMPANYNAME "
                              "and INVOICEDATE between dateadd(-1 year to cast(:PASSEDDATEFROM as date)) "
                              "and dateadd(-1 year to cast(:PASSEDDATETO as date));";
    addKpi("Customer", "Sales", 1, inSpan, yearEarlier);
    // RDB$DATABASE is the server's table of exactly one row, so such a statement gives one fixed
    // figure whatever the company and the dates.
    addKpi("Customer", "Halved", 2, "select 60 from RDB$DATABASE", "select 120 from RDB$DATABASE");
    addKpi("Customer", "Third", 3, "select 100 from RDB$DATABASE", "select 300 from RDB$DATABASE");
    addKpi("Customer", "Flat", 4, "select 120 from RDB$DATABASE", "select 120 from RDB$DATABASE");
    addKpi("Customer", "New", 5, "select 40 from RDB$DATABASE", "select 0 from RDB$DATABASE");
    addKpi("Customer", "Own", 6, "select 1 from RDB$DATABASE", "select 1 from RDB$DATABASE",
           "select 2 from RDB$DATABASE");
    // Statements are judged one by one: here only the value is refused and the comparative 5 is
    // still shown, while the next indicator loses both. Neither row drops out of the list. Both
    // have sequence 7, so the name decides and "Also Refused" comes first.
    addKpi("Customer", "Refused", 7, "delete from CUSTOMERMASTER", "select 5 from RDB$DATABASE");
    addKpi("Customer", "Also Refused", 7, "select 1 from RDB$DATABASE; delete from CUSTOMERMASTER",
           "execute block as begin delete from CUSTOMERMASTER; end");
    // Has the name of the first Customer indicator but its own figures, so mixing up the types
    // would show as a second "Sales" row or as a 7 in the wrong list.
    addKpi("Supplier", "Sales", 1, "select 7 from RDB$DATABASE", "select 7 from RDB$DATABASE");
    addKpi("Customer", "Excluded", 4, "select 1 from RDB$DATABASE", "select 1 from RDB$DATABASE");
    // The signed-in user leaves one out; another user's exclusion is his.
    exec(QStringLiteral("insert into OPCENTRESECURITY (USERNAME, EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED) "
                        "values (TVN_USERNAME(), 'KPI', 'Excluded')"));
    exec(QStringLiteral("insert into OPCENTRESECURITY (USERNAME, EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED) "
                        "values ('SOMEONE', 'KPI', 'Halved')"));

    // 150 against 120: +25.00 %, exactly the 25 threshold (green, 32768);
    // 60 against 120: -50.00 % (the -100 threshold, red); 100 against 300:
    // -66.666… rounds to -66.67; 120 against 120: 0.00 (amber, 49151); a
    // comparative of 0 gives no percent and no colour; the company's own
    // statement (2) wins over the system's (1): +100.00 % (the 26
    // threshold); a statement that is no single select gives nothing.
    EXPECT_EQ(kpiResults(QStringLiteral("Customer"), QStringLiteral("Harbour Marine")),
              (QStringList{QStringLiteral("Sales|150.0000|120.0000|25.00|32768"),
                           QStringLiteral("Halved|60.0000|120.0000|-50.00|255"),
                           QStringLiteral("Third|100.0000|300.0000|-66.67|255"),
                           QStringLiteral("Flat|120.0000|120.0000|0.00|49151"),
                           QStringLiteral("New|40.0000|0.0000|-|-"),
                           QStringLiteral("Own|2.0000|1.0000|100.00|1"),
                           QStringLiteral("Also Refused|-|-|-|-"),
                           QStringLiteral("Refused|-|5.0000|-|-")}));
    // Three of the statements stored above would have deleted the customers had they run.
    EXPECT_EQ(customers(), 2);
    // Another company type's row of the same name is its own.
    EXPECT_EQ(kpiResults(QStringLiteral("Supplier"), QStringLiteral("Harbour Marine")),
              QStringList{QStringLiteral("Sales|7.0000|7.0000|0.00|49151")});
    // Quay Cafe's one invoice, nothing a year earlier.
    EXPECT_EQ(kpiResults(QStringLiteral("Customer"), QStringLiteral("Quay Cafe")).first(),
              QStringLiteral("Sales|999.0000|-|-|-"));
}

// Works on the indicators the database starts with; nothing is deleted first. The percent is the
// difference over the comparative: for the margin (70 - 20) / 20 = 250.00, for the Sales area
// (1149 - 120) / 120 = 857.50. The area is asked for with an empty company name.
TEST_F(KpiTest, EveryCompanyStartsWithCustomerAndAreaFigures)
{
    // Sales 100 + 50 against 120 a year earlier; margin (100 - 2 x 30) +
    // (50 - 20) = 70 against 120 - 100 = 20; 2 invoices against 1; an
    // average of 75 against 120. Red below 0 %, amber from 0, green from 10.
    EXPECT_EQ(kpiResults(QStringLiteral("Customer"), QStringLiteral("Harbour Marine")),
              (QStringList{QStringLiteral("Invoiced Sales|150.0000|120.0000|25.00|32768"),
                           QStringLiteral("Gross Margin|70.0000|20.0000|250.00|32768"),
                           QStringLiteral("Number of Invoices|2.0000|1.0000|100.00|32768"),
                           QStringLiteral("Average Invoice Value|75.0000|120.0000|-37.50|255"),
                           QStringLiteral("Sales Orders Taken|0.0000|0.0000|-|-")}));
    // The Sales area counts every customer: 1149 against 120.
    EXPECT_EQ(kpiResults(QStringLiteral("Sales"), QString()).first(),
              QStringLiteral("Invoiced Sales|1149.0000|120.0000|857.50|32768"));
    // Only the number of rows is checked for these types. Since an empty answer still splits into
    // one element, at least 3 shows that there are real rows.
    for (const char *type : {"Supplier", "Customer Asset", "Jobs", "Purchasing"}) {
        SCOPED_TRACE(type);
        EXPECT_GE(kpiResults(QLatin1String(type), QString()).size(), 3);
    }
    // A statistic the user excluded is left out.
    exec(QStringLiteral("insert into OPCENTRESECURITY (USERNAME, EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED) "
                        "values (TVN_USERNAME(), 'Statistic', 'Open Job Orders')"));
    // Nothing is paid: 100 + 50 + 120 are due.
    EXPECT_EQ(committed(QStringLiteral("select list(STATNAME || '=' || coalesce(STATVALUE, '-'), '; ') from "
                                       "RETURN_STATSRESULTS('Customer', 'Harbour Marine', '2026-03-01', '2026-04-30')"))
                  .toString(),
              QStringLiteral("Balance Due=270.00; Last Invoice Date=2026-04-20; Open Sales Orders=0"));
}

// Follows the page from the tab to the grid and on to the drill-down. The stored statements are
// changed first so that one indicator stands for each case: a company statement, a system
// statement, none at all, and one without rows. The rows are then visited one after the other on
// the same page, so each step also shows that nothing of the step before stays behind.
TEST_F(KpiTest, TheKpiPageShowsFormatsColoursAndTheDrillDownItsTypeKeeps)
{
    // The column name "Own Invoice" is given only here, so finding that field later proves that
    // the company's statement ran and not the system's.
    exec(QStringLiteral("update OPCENTREKPIS set COMPANYDRILLDOWNSQL = "
                        "'select INVOICENUMBER as \"Own Invoice\" from SALESINVOICEHEADER where CUSTOMER = :COMPANYNAME "
                        "and INVOICEDATE between :PASSEDDATEFROM and :PASSEDDATETO order by 1' "
                        "where COMPANYTYPE = 'Customer' and KPINAME = 'Invoiced Sales'"));
    // The same indicator name under another type, marked by a column of its own. If the drill-down
    // were looked up by name alone, the wrong one of the two could come up.
    exec(QStringLiteral("update OPCENTREKPIS set COMPANYDRILLDOWNSQL = 'select 1 as AREAONLY from RDB$DATABASE' "
                        "where COMPANYTYPE = 'Sales' and KPINAME = 'Invoiced Sales'"));
    // No drill-down at all, and one that finds nothing.
    exec(QStringLiteral("update OPCENTREKPIS set SYSTEMDRILLDOWNSQL = null where KPINAME = 'Gross Margin'"));
    exec(QStringLiteral("update OPCENTREKPIS set SYSTEMDRILLDOWNSQL = "
                        "'select ORDERNUMBER from SALESHEADER where CUSTOMER = :COMPANYNAME' "
                        "where KPINAME = 'Sales Orders Taken'"));
    refreshReads();

    FakeCentre centre;
    // Declared after the centre and so destroyed before it, while the centre and the tab widget it
    // was given still exist.
    crm::TActivityKpiPages pages(centre, *centre.pcMain);
    EXPECT_EQ(centre.pcMain->tabText(1), QStringLiteral("KPI"));
    EXPECT_EQ(centre.pcMain->tabText(2), QStringLiteral("Statistics"));
    EXPECT_EQ(centre.pcMain->tabText(3), QStringLiteral("Info"));
    // The spy listens from after the pages are built, so the one title expected below is that of
    // bringing the page forward.
    QSignalSpy titles(&pages, &crm::TActivityKpiPages::titleChanged);
    db::SqlDataSet *results = dataSet(centre, "qryKPIResults_");
    db::SqlDataSet *drill = dataSet(centre, "qryKPIDrillDown_");
    ui::TGridDBTableView *grid = view(centre, "DBViewKPI");
    ui::TGridDBTableView *drillGrid = view(centre, "DBViewKPIDrillDown");
    ASSERT_TRUE(results && drill && grid && drillGrid);
    EXPECT_FALSE(results->isActive()); // read only when brought forward

    bringForward(centre, pages.kpiPage());
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), QStringLiteral("Key Performance Indicators"));
    ASSERT_TRUE(results->isActive());
    EXPECT_EQ(results->recordCount(), 5);
    QStringList captions;
    for (ui::TGridColumn *c : grid->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Name"), QStringLiteral("Key Value"),
                                     QStringLiteral("Comparative Value"), QStringLiteral("Percentage")}));
    // The model is asked by column position. Looking the positions up by field name keeps the
    // checks valid if the columns change places.
    const int value = grid->columnByFieldName(QStringLiteral("KPIVALUE"))->position();
    const int percent = grid->columnByFieldName(QStringLiteral("KPICOMPARATIVEPERCENT"))->position();
    // Row 0 "Invoiced Sales" (Currency): +25.00 % on green; row 2 "Number
    // of Invoices" (Quantity) as it comes; row 4 no percent, no colour.
    EXPECT_EQ(grid->columnByFieldName(QStringLiteral("KPIVALUE"))->propertiesAt(0).kind, ui::EditorKind::Currency);
    // The kind of editor is asked for a row, not for the column: the format is stored with each
    // indicator, so one column holds both currency and plain quantities.
    EXPECT_EQ(grid->columnByFieldName(QStringLiteral("KPICOMPARATIVEVALUE"))->propertiesAt(0).kind,
              ui::EditorKind::Currency);
    EXPECT_NE(grid->columnByFieldName(QStringLiteral("KPIVALUE"))->propertiesAt(2).kind, ui::EditorKind::Currency);
    EXPECT_EQ(grid->dataModel()->text(0, percent), QStringLiteral("25.00 %"));
    // The threshold's 32768 is 0x008000, which is 128 in the middle byte and so the green 128 of
    // this colour.
    EXPECT_EQ(grid->dataModel()->data(grid->dataModel()->index(0, percent), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0, 128, 0));
    EXPECT_EQ(grid->dataModel()->text(3, percent), QStringLiteral("-37.50 %"));
    EXPECT_EQ(grid->dataModel()->text(4, percent), QString());
    // No colour means that the model gives no background at all, not a white one.
    EXPECT_FALSE(grid->dataModel()->data(grid->dataModel()->index(4, percent), Qt::BackgroundRole).isValid());
    // A count reads as the whole number it is, not with four places.
    EXPECT_EQ(grid->dataModel()->text(2, value), QStringLiteral("2"));

    // The focused "Invoiced Sales" drills down through the company's own
    // statement, not the system's.
    ASSERT_EQ(results->recNo(), 0);
    EXPECT_FALSE(drillGrid->isHidden());
    ASSERT_TRUE(drill->isActive());
    EXPECT_NE(drill->findField(QStringLiteral("Own Invoice")), nullptr);
    EXPECT_EQ(drill->recordCount(), 2);
    // The columns are read anew at each call, because the drill-down grid shows different columns
    // for different statements.
    const auto drillCaptions = [drillGrid] {
        QStringList shown;
        for (ui::TGridColumn *c : drillGrid->visibleColumns())
            shown << c->caption();
        return shown;
    };
    EXPECT_EQ(drillCaptions(), QStringList{QStringLiteral("Own Invoice")});

    // The order of the moves matters: hidden, shown, hidden. The middle one proves that the grid
    // comes back after an indicator without a statement, with the columns of the new one.
    const struct {
        const char *kpi;
        bool shown;
        const char *field;
    } moves[] = {
        {"Gross Margin", false, nullptr},       // no statement
        {"Number of Invoices", true, "Invoice"}, // the system's
        {"Sales Orders Taken", false, nullptr}, // no rows
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.kpi);
        ASSERT_TRUE(moveTo(results, QStringLiteral("KPINAME"), QLatin1String(m.kpi)));
        EXPECT_EQ(drillGrid->isHidden(), !m.shown);
        if (m.field) {
            EXPECT_NE(drill->findField(QLatin1String(m.field)), nullptr);
            // value(0) gives an empty text when the grid has no columns, so the check fails with a
            // message where an index would be out of range.
            EXPECT_EQ(drillCaptions().value(0), QLatin1String(m.field));
        }
    }

    // The Sales area's "Invoiced Sales" is a row of its own.
    centre.type = QStringLiteral("Sales");
    centre.name.clear();
    // The KPI page is still in front; without this step bringing it forward would change nothing,
    // and the new type would not be read.
    bringForward(centre, centre.pcMain->widget(0));
    bringForward(centre, pages.kpiPage());
    ASSERT_EQ(results->recNo(), 0);
    EXPECT_EQ(results->fieldByName(QStringLiteral("KPINAME")).asString(), QStringLiteral("Invoiced Sales"));
    EXPECT_EQ(results->fieldByName(QStringLiteral("KPIVALUE")).asString(), QStringLiteral("1149.0000"));
    // The area's own statement is used, so an indicator's drill-down is found by type and name
    // together.
    EXPECT_NE(drill->findField(QStringLiteral("AREAONLY")), nullptr);
    EXPECT_FALSE(drillGrid->isHidden());

    pages.setPagesVisible(false);
    // The tabs are hidden, not removed, so the indexes 1 to 3 stay valid; the centre's own tab at
    // 0 is left alone.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(centre.pcMain->isTabVisible(i));
    EXPECT_TRUE(centre.pcMain->isTabVisible(0));
}

// Differs from the indicators in one point: the list holds only the statistics of the chosen type,
// but the drill-down is looked up by name without it. The two "Shared" rows carry differently
// named columns to make the choice visible. Both have sequence 9, so that they do not disturb the
// order of the first rows, which are checked by number.
TEST_F(KpiTest, StatisticsShowTheirFormatsAndDrillDownByNameAlone)
{
    // A supplier's statistic of the same name, made first: the drill-down
    // is found by the name, whatever the type.
    exec(QStringLiteral("insert into OPCENTRESTATS (COMPANYTYPE, STATISTICSNAME, SYSTEMSTATISTICSSQL, "
                        "SYSTEMDRILLDOWNSQL, VALUEFIELDSFORMAT, STATISTICSSEQUENCE) values ('Supplier', 'Shared', "
                        "'select 1 from RDB$DATABASE', 'select 1 as SUPPLIERS_DRILLDOWN from RDB$DATABASE', 'Value', 9)"));
    exec(QStringLiteral("insert into OPCENTRESTATS (COMPANYTYPE, STATISTICSNAME, SYSTEMSTATISTICSSQL, "
                        "SYSTEMDRILLDOWNSQL, VALUEFIELDSFORMAT, STATISTICSSEQUENCE) values ('Customer', 'Shared', "
                        "'select 2 from RDB$DATABASE', 'select 2 as CUSTOMERS_DRILLDOWN from RDB$DATABASE', 'Value', 9)"));
    refreshReads();

    FakeCentre centre;
    crm::TActivityKpiPages pages(centre, *centre.pcMain);
    QSignalSpy titles(&pages, &crm::TActivityKpiPages::titleChanged);
    bringForward(centre, pages.statisticsPage());
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), QStringLiteral("Key Statistics"));
    db::SqlDataSet *results = dataSet(centre, "qryStatsResults_");
    db::SqlDataSet *drill = dataSet(centre, "qryStatsDrillDown_");
    ui::TGridDBTableView *grid = view(centre, "DBViewStats");
    ui::TGridDBTableView *drillGrid = view(centre, "DBViewStatsDrillDown");
    ASSERT_TRUE(results && drill && grid && drillGrid && results->isActive());
    ui::TGridColumn *value = grid->columnByFieldName(QStringLiteral("STATVALUE"));
    EXPECT_EQ(value->caption(), QStringLiteral("Statistic  Value"));
    // The format column is in the grid but hidden.
    EXPECT_FALSE(grid->columnByFieldName(QStringLiteral("STATVALUEFORMAT"))->isVisible());

    // Balance Due (Currency) 100 + 50 + 120 unpaid, Last Invoice Date
    // (Date) 20 April 2026, Open Sales Orders (Value) 0, then "Shared".
    ASSERT_EQ(results->recordCount(), 5);
    // The count of five is made up of the three statistics named above, "Open Job Orders", which
    // no one has excluded in this test, and the customer's "Shared"; the supplier's is not listed.
    EXPECT_EQ(value->propertiesAt(0).kind, ui::EditorKind::Currency);
    // Numbers and dates share the one column STATVALUE, and the row's format decides what is
    // shown. The amount is compared as an exact decimal.
    EXPECT_EQ(grid->dataModel()->shownValue(0, value->position()).value<db::Decimal>(), db::Decimal::parse("270.00"));
    EXPECT_EQ(value->propertiesAt(1).kind, ui::EditorKind::Date);
    EXPECT_EQ(grid->dataModel()->shownValue(1, value->position()).toDate(), QDate(2026, 4, 20));
    EXPECT_EQ(value->propertiesAt(2).kind, ui::EditorKind::Text);
    EXPECT_EQ(grid->dataModel()->text(2, value->position()), QStringLiteral("0"));

    // The focused first statistic drills down into the open invoices.
    EXPECT_FALSE(drillGrid->isHidden());
    // Three and not two: INV0 of March 2025 is unpaid and belongs to the balance, although it lies
    // before the first day of the selection.
    EXPECT_EQ(drill->recordCount(), 3);
    ASSERT_TRUE(moveTo(results, QStringLiteral("STATNAME"), QStringLiteral("Shared")));
    EXPECT_NE(drill->findField(QStringLiteral("SUPPLIERS_DRILLDOWN")), nullptr);
}

// One sheet goes through all the steps, and each builds on the one before: the same statement
// keeps the rows, another replaces them, a refused one leaves them, and none closes the data set.
// The steps cannot be moved about without changing what they prove.
TEST_F(KpiTest, TheInformationSheetFollowsTheTypesStatementAndKeepsItsRowsWhileItStays)
{
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
    // The customer's statement ends in a line break on purpose; such a tail must not keep it from
    // counting as a single select.
    exec(QStringLiteral("update OPCENTRERULES set "
                        "CUSTOMERINFOSQL = 'select CUSTOMER, CUSTOMERSTATUS from CUSTOMERMASTER where CUSTOMER = :COMPANYNAME' "
                        "|| ascii_char(13) || ascii_char(10), "
                        "SUPPLIERINFOSQL = 'select SUPPLIER from SUPPLIERMASTER where SUPPLIER = :COMPANYNAME'"));
    refreshReads();

    FakeCentre centre;
    crm::TActivityKpiPages pages(centre, *centre.pcMain);
    QSignalSpy titles(&pages, &crm::TActivityKpiPages::titleChanged);
    auto *sheet = centre.form.findChild<ui::TDBVerticalGrid *>(QStringLiteral("vgInfo"));
    db::SqlDataSet *info = dataSet(centre, "qryCompanyInfo_");
    ASSERT_TRUE(sheet && info);
    const auto fields = [sheet] {
        QStringList names;
        for (ui::TVerticalGridRow *r : sheet->rows())
            names << r->fieldName();
        return names;
    };

    bringForward(centre, pages.infoPage());
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), QStringLiteral("Information"));
    ASSERT_TRUE(info->isActive());
    EXPECT_EQ(info->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(fields(), (QStringList{QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERSTATUS")}));
    // These are the row objects themselves, not their names. The comparison further down holds
    // only if the sheet kept the very same objects, where equal field names would also fit rows
    // made anew. Once the sheet is laid out for another type, the pointers must not be followed
    // any more.
    const QList<ui::TVerticalGridRow *> customerRows = sheet->rows();

    // Brought forward again for the same statement: read again, the rows
    // as they were; for another customer too.
    centre.name = QStringLiteral("Quay Cafe");
    bringForward(centre, centre.pcMain->widget(0));
    bringForward(centre, pages.infoPage());
    EXPECT_EQ(info->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Quay Cafe"));
    EXPECT_EQ(sheet->rows(), customerRows);

    // A supplier's statement lays the sheet out anew.
    centre.type = QStringLiteral("Supplier");
    centre.name = QStringLiteral("Harbour Fasteners");
    bringForward(centre, centre.pcMain->widget(0));
    bringForward(centre, pages.infoPage());
    EXPECT_EQ(info->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    EXPECT_EQ(fields(), QStringList{QStringLiteral("SUPPLIER")});

    // A statement that would delete shows the refusal, deletes nothing and
    // the sheet keeps the supplier.
    exec(QStringLiteral("update OPCENTRERULES set SUPPLIERINFOSQL = 'delete from CUSTOMERMASTER'"));
    refreshReads();
    // Cleared just before the step, so that refused() can only answer for the statement stored
    // above.
    ui::clearShownMessages();
    bringForward(centre, centre.pcMain->widget(0));
    bringForward(centre, pages.infoPage());
    EXPECT_TRUE(refused());
    EXPECT_EQ(customers(), 2);
    ASSERT_TRUE(info->isActive());
    EXPECT_EQ(info->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    EXPECT_EQ(fields(), QStringList{QStringLiteral("SUPPLIER")});

    // No statement for the type: the sheet is closed.
    centre.type = QStringLiteral("Jobs");
    bringForward(centre, centre.pcMain->widget(0));
    bringForward(centre, pages.infoPage());
    // Unlike a refused statement, a type without one must not leave the last company on show, so
    // here the data set is closed.
    EXPECT_FALSE(info->isActive());
}

// The pages in the centre itself: the user picks the company and the
// dates, then clicks the pages' tabs.
TEST_F(KpiTest, TheCentresTabsShowTheFiguresOfItsSelection)
{
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('Harbour Fasteners', 'Active')"));
    exec(QStringLiteral("update OPCENTRERULES set "
                        "CUSTOMERINFOSQL = 'select CUSTOMER, CUSTOMERSTATUS from CUSTOMERMASTER where CUSTOMER = :COMPANYNAME', "
                        "SUPPLIERINFOSQL = 'select SUPPLIER from SUPPLIERMASTER where SUPPLIER = :COMPANYNAME'"));
    refreshReads();
    crm::ShowActivityCentre();
    settle();
    // The window is looked for among the visible top-level widgets, since the call that shows it
    // is not used for a result here.
    crm::TfrmActivityCentre *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<crm::TfrmActivityCentre *>(w); c && c->isVisible())
            f = c;
    ASSERT_NE(f, nullptr);
    // The window has to be active, as a field in an inactive window does not get the keyboard
    // focus that typeCompany() asks for.
    activate(f);
    // Clicks the middle of the tab itself, so the change of page goes through the tab bar as it
    // does for a user.
    const auto clickTab = [f](QWidget *Page) {
        QTabBar *bar = f->pcMain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(f->pcMain->indexOf(Page)).center());
        settle();
    };
    // The old name is selected and deleted first; otherwise the second call would add "Harbour
    // Fasteners" to what the field already holds. Return then confirms the entry.
    const auto typeCompany = [f](const QString &Name) {
        f->edtCompanyName->setFocus();
        f->edtCompanyName->selectAll();
        QTest::keyClick(f->edtCompanyName, Qt::Key_Delete);
        QTest::keyClicks(f->edtCompanyName, Name);
        QTest::keyClick(f->edtCompanyName, Qt::Key_Return);
        settle();
    };
    crm::TActivityKpiPages *pages = f->kpis();
    ASSERT_NE(pages, nullptr);
    typeCompany(QStringLiteral("Harbour Marine"));
    f->dteDateFrom->setTypedValue(QDate(2026, 3, 1));
    f->dteDateTo->setTypedValue(QDate(2026, 4, 30));
    // The selection has to be settled before a tab is clicked, because the pages read the company
    // and the dates when they are brought forward.
    settle();

    clickTab(pages->kpiPage());
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Key Performance Indicators"));
    auto *results = f->findChild<db::SqlDataSet *>(QStringLiteral("qryKPIResults_"));
    ASSERT_TRUE(results && results->isActive());
    ASSERT_TRUE(results->locate(QStringLiteral("KPINAME"), QStringLiteral("Invoiced Sales")));
    // The same 150 as from the procedure, INV1 and INV2, which shows that the typed company and
    // both dates reached the statement: INV0 is out by its date, INV9 by its customer.
    EXPECT_EQ(results->fieldByName(QStringLiteral("KPIVALUE")).asString(), QStringLiteral("150.0000"));

    clickTab(pages->statisticsPage());
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Key Statistics"));

    clickTab(pages->infoPage());
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Information"));
    auto *sheet = f->findChild<ui::TDBVerticalGrid *>(QStringLiteral("vgInfo"));
    ASSERT_NE(sheet, nullptr);
    // One row for each of the two columns of the customer's statement; text(0) is the value of the
    // first, CUSTOMER.
    ASSERT_EQ(sheet->rows().size(), 2);
    EXPECT_EQ(sheet->recordModel()->text(0), QStringLiteral("Harbour Marine"));

    // Another company type, another statement: the sheet is laid out anew.
    clickTab(f->tsList);
    const int supplier = f->cbxCompanyType->findText(QStringLiteral("Supplier"));
    // findText() gives -1 for a missing entry, and setting that index would clear the choice
    // instead of failing, so it is checked first.
    ASSERT_GE(supplier, 0);
    f->cbxCompanyType->setCurrentIndex(supplier);
    settle();
    typeCompany(QStringLiteral("Harbour Fasteners"));
    clickTab(pages->infoPage());
    // Down from two rows to one: the same sheet now has the single column of the supplier's
    // statement.
    ASSERT_EQ(sheet->rows().size(), 1);
    EXPECT_EQ(sheet->rows().first()->fieldName(), QStringLiteral("SUPPLIER"));
    EXPECT_EQ(sheet->recordModel()->text(0), QStringLiteral("Harbour Fasteners"));

    // "To Do" has no figures of a company.
    clickTab(f->tsList);
    // The list page is in front at this point, so the three tabs can go without the current page
    // being among them.
    f->cbxCompanyType->setCurrentIndex(f->cbxCompanyType->findText(QStringLiteral("To Do")));
    settle();
    for (QWidget *page : {pages->kpiPage(), pages->statisticsPage(), pages->infoPage()})
        EXPECT_FALSE(f->pcMain->isTabVisible(f->pcMain->indexOf(page)));
    f->close();
    settle();
}

} // namespace
