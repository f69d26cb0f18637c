/*
 * Writes a small stock picture straight into the tables and gives derived tests helpers that add
 * open order lines to it. SetUp lays down items, units, warehouses and stock; a test then adds
 * orders, dating them with day() offsets from the one date SetUp reads. Most order helpers go
 * through header(), which creates or overwrites the order's header row before the rows below it
 * are inserted. Line keys and generated task and step names draw on one counter, so a helper can
 * be called repeatedly within a test. TearDown clears the inventory settings before the base class
 * takes down its own part.
 */
#pragma once
// What the stock availability tests share: a company with items, sites,
// warehouses and stock, and the open lines of each kind of order written
// as the order screens store them.

#include "../items/itemstest.h"

#include "core/settingsreaders.h"
#include "inventory/inventorysettings.h"

#include <QDate>

namespace availabilitytest {

// The helpers are protected because a TEST_F body is a class derived from the fixture; header()
// and lastId are private, so tests reach them only through the helpers.
class AvailabilityTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        // The base class sets up first and tears down last, so the rows below are written and used
        // within what it provides.
        ItemsTest::SetUp();
        // Read once per test, so offsets stay consistent with each other even when a test runs
        // past midnight.
        today = QDate::currentDate();
        // Has no where clause and inserts nothing: it needs an ITEMRULES row to be there already.
        exec(QStringLiteral("update ITEMRULES set DEFAULTAVAILABILITYPERIOD='Days'"));
        // A1 is batch tracked and A2 is not; otherwise they carry the same figures. These agree
        // with each other: 24 on hand + 16 supply - 9 demand = 31 available, and 24 - 9 = 15 free.
        for (const auto &[code, batch] : {std::pair{"A1", 1}, std::pair{"A2", 0}})
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED, "
                                "ONHANDQTY, SUPPLYQTY, DEMANDQTY, AVAILABLEQTY, FREEQTY) "
                                "values (:C, 'Widget', 'EA', 'Active', :B, 24, 16, 9, 31, 15)"),
                 {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("B"), batch}});
        for (const char *code : {"A1", "A2"})
            unit(QLatin1String(code), QStringLiteral("EA"), 1);
        // Only A1 gets a second unit, so a line in BOX makes sense for A1 alone; 2 BOX stand for
        // 24 EA.
        unit(QStringLiteral("A1"), QStringLiteral("BOX"), 12);
        exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'North')"));
        exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'South')"));
        // The three rows add up to the 24 on hand of the item row: 18 in W1 (North) and 6 in W2
        // (South). L1 occurs in both warehouses, so a location code alone does not name a place.
        stock(QStringLiteral("W1"), QStringLiteral("L1"), 12, QStringLiteral("B1"));
        stock(QStringLiteral("W1"), QStringLiteral("L2"), 6, QStringLiteral("B2"));
        stock(QStringLiteral("W2"), QStringLiteral("L1"), 6, QStringLiteral("B3"));
        testsupport::setUpDone("AvailabilityTest");
    }

    void TearDown() override
    {
        // The settings object outlives the fixture; without this, options changed by one test
        // would still hold in the next.
        inventory::inventorySettings() = {};
        ItemsTest::TearDown();
    }

    // The factor is how many of the item's own unit, EA here, make one of unitName.
    void unit(const QString &item, const QString &unitName, double factor)
    {
        exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values (:I, :U, :F)"),
             {{QStringLiteral("I"), item}, {QStringLiteral("U"), unitName}, {QStringLiteral("F"), factor}});
    }

    // Writes for A1 in EA only, which leaves A2 without stock rows. Each call inserts a new row
    // and never tops up an existing one.
    void stock(const QString &warehouse, const QString &location, double qty, const QString &batch)
    {
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "BATCHNO) values ('A1', :W, :L, 'EA', :Q, :B)"),
             {{QStringLiteral("W"), warehouse}, {QStringLiteral("L"), location}, {QStringLiteral("Q"), qty},
              {QStringLiteral("B"), batch}});
    }

    // The next key of the test's own rows.
    qint64 nextId() { return ++lastId; }

    // Negative offsets lie in the past: day(-3) is three days before today.
    QDate day(int offset) const { return today.addDays(offset); }

    // A sales order line whose requirement is the item.
    void salesLine(const QString &order, const QString &status, const QString &site, const QString &item,
                   double required, double issued, const QString &lineUnit, const QDate &due)
    {
        // A second call with the same order number adds a line to that order, and its status and
        // site replace those given earlier.
        header(QStringLiteral("SALESHEADER"), order, status, site);
        const qint64 line = nextId();
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINESTATUS, REQUIREDDATE) "
                            "values (:ID, :O, 'Open', :D)"),
             {{QStringLiteral("ID"), line}, {QStringLiteral("O"), order}, {QStringLiteral("D"), due}});
        // HEADERSYSUNIQUEID takes the key of the line, not of the order, so each requirement stays
        // with its own line. Required and issued are stored as given; nothing here subtracts one
        // from the other.
        exec(QStringLiteral("insert into SALESLINEREQUIREMENTS (ORDERNUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, "
                            "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) "
                            "values (:O, :L, 'Item Code', :I, :U, :R, :S)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("L"), line}, {QStringLiteral("I"), item},
              {QStringLiteral("U"), lineUnit}, {QStringLiteral("R"), required}, {QStringLiteral("S"), issued}});
    }

    // The sale header has its own key and column names, so this helper writes it itself instead of
    // calling header(). The due date goes into the line's FIRSTDATE.
    void posLine(const QString &sale, const QString &status, const QString &style, const QString &site,
                 const QString &item, double remaining, const QDate &due)
    {
        exec(QStringLiteral("update or insert into POSHEADER (SALENUMBER, SALESTATUS, ORDERSTYLE, COMPANYSITE) "
                            "values (:S, :T, :Y, :C) matching (SALENUMBER)"),
             {{QStringLiteral("S"), sale}, {QStringLiteral("T"), status}, {QStringLiteral("Y"), style},
              {QStringLiteral("C"), site}});
        const qint64 line = nextId();
        exec(QStringLiteral("insert into POSLINES (SYSUNIQUEID, SALENUMBER, FIRSTDATE) values (:ID, :S, :D)"),
             {{QStringLiteral("ID"), line}, {QStringLiteral("S"), sale}, {QStringLiteral("D"), due}});
        // One value is bound to both the total and the remaining quantity, so the line reads as
        // not yet delivered in any part.
        exec(QStringLiteral("insert into POSLINEREQUIREMENTS (SALENUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, "
                            "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALREMAININGQTY) "
                            "values (:S, :L, 'Item Code', :I, 'EA', :R, :R)"),
             {{QStringLiteral("S"), sale}, {QStringLiteral("L"), line}, {QStringLiteral("I"), item},
              {QStringLiteral("R"), remaining}});
    }

    // The date belongs to the task, not to the line, so each call creates a task of its own and
    // two lines of one job can start on different days.
    void jobLine(const QString &order, const QString &status, const QString &site, const QString &item,
                 double required, const QDate &taskStart)
    {
        header(QStringLiteral("JOBHEADER"), order, status, site);
        const qint64 line = nextId();
        // Built from the line's key to be unique: the first key of a test gives T900000001.
        const QString task = QStringLiteral("T%1").arg(line);
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSTARTDATE) values (:O, :T, :D)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("T"), task}, {QStringLiteral("D"), taskStart}});
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, LINESTATUS) "
                            "values (:ID, :O, :T, 'Open')"),
             {{QStringLiteral("ID"), line}, {QStringLiteral("O"), order}, {QStringLiteral("T"), task}});
        exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, HEADERSYSUNIQUEID, COMPONENTTYPE, "
                            "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) "
                            "values (:O, :T, :L, 'Item Code', :I, 'EA', :R, 0)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("T"), task}, {QStringLiteral("L"), line},
              {QStringLiteral("I"), item}, {QStringLiteral("R"), required}});
    }

    // A component the assembly uses up. It is dated by its step, and the line finds that step by
    // order number and step name together.
    void assemblyIssue(const QString &order, const QString &status, const QString &site, const QString &item,
                       double qty, const QDate &stepStart)
    {
        header(QStringLiteral("ASSEMBLYHEADER"), order, status, site);
        // The key serves only to make the step name unique; the line inserted below is given none.
        const QString step = QStringLiteral("S%1").arg(nextId());
        exec(QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSTARTDATE) values (:O, :S, :D)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), step}, {QStringLiteral("D"), stepStart}});
        exec(QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, STEPNAME, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, "
                            "ORDERQTY, TOTALISSUEDQTY) values (:O, :S, 'Item Code', :I, 'EA', 'Open', :Q, 0)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), step}, {QStringLiteral("I"), item},
              {QStringLiteral("Q"), qty}});
    }

    // The due date sits on the line itself, and nothing is received yet, so the whole quantity is
    // still to come.
    void purchaseLine(const QString &order, const QString &status, const QString &site, const QString &item,
                      double qty, const QDate &due)
    {
        header(QStringLiteral("PURCHASEHEADER"), order, status, site);
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, ORDERQTY, "
                            "TOTALRECEIPTQTY, REQUIREDDATE) values (:O, 'Item Code', :I, 'EA', 'Open', :Q, 0, :D)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("I"), item}, {QStringLiteral("Q"), qty},
              {QStringLiteral("D"), due}});
    }

    // The item the assembly produces, dated by the order's finish and not by a step. Used with the
    // same order number as assemblyIssue, it shares that header, and the later call decides status
    // and site.
    void assemblyReceipt(const QString &order, const QString &status, const QString &site, const QString &item,
                         double qty, const QDate &finish)
    {
        header(QStringLiteral("ASSEMBLYHEADER"), order, status, site);
        // header() writes only the columns its tables have in common, so the finish date needs
        // this update, and it must follow header(), which creates the row.
        exec(QStringLiteral("update ASSEMBLYHEADER set ORDERFINISHDATE=:D where ORDERNUMBER=:O"),
             {{QStringLiteral("O"), order}, {QStringLiteral("D"), finish}});
        exec(QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTCODE, OUTPUTSTYLE, OUTPUTUNIT, OUTPUTQTY, "
                            "OUTPUTREMAININGQTY) values (:O, :I, 'Output', 'EA', :Q, :Q)"),
             {{QStringLiteral("O"), order}, {QStringLiteral("I"), item}, {QStringLiteral("Q"), qty}});
    }

    // A rental has a sales header for its status and site but no sales line; quantity and both
    // dates sit in one availability row.
    void rental(const QString &order, const QString &status, const QString &site, const QString &item, double qty,
                const QDate &out, const QDate &in)
    {
        header(QStringLiteral("SALESHEADER"), order, status, site);
        exec(QStringLiteral("insert into RENTALAVAILABILITY (ITEMCODE, ORDERNUMBER, RENTALQTY, RENTALDATEOUT, RENTALDATEIN) "
                            "values (:I, :O, :Q, :A, :B)"),
             {{QStringLiteral("I"), item}, {QStringLiteral("O"), order}, {QStringLiteral("Q"), qty},
              {QStringLiteral("A"), out}, {QStringLiteral("B"), in}});
    }

    // The lines of the projection's worked example: 7 due three days ago,
    // 2 at the point of sale today, 12 bought and 4 assembled tomorrow, 5 for
    // a job in two days, 3 rented from day three to day five.
    void exampleLines(const QString &site = QStringLiteral("North"))
    {
        // SO1 and the rental's SO2 share the sales header table and so need different numbers.
        // Counted from the 24 on hand in both warehouses: 24 - 7 - 2 = 15 today, + 12 + 4 = 31
        // tomorrow, - 5 = 26 on day two, - 3 = 23 while the rental is out.
        salesLine(QStringLiteral("SO1"), QStringLiteral("Open"), site, QStringLiteral("A1"), 7, 0, QStringLiteral("EA"), day(-3));
        posLine(QStringLiteral("S1"), QStringLiteral("OnHold"), QStringLiteral("Order"), site, QStringLiteral("A1"), 2, day(0));
        purchaseLine(QStringLiteral("PO1"), QStringLiteral("Open"), site, QStringLiteral("A1"), 12, day(1));
        assemblyReceipt(QStringLiteral("AO1"), QStringLiteral("Open"), site, QStringLiteral("A1"), 4, day(1));
        jobLine(QStringLiteral("J1"), QStringLiteral("Open"), site, QStringLiteral("A1"), 5, day(2));
        rental(QStringLiteral("SO2"), QStringLiteral("Open"), site, QStringLiteral("A1"), 3, day(3), day(5));
    }

    // Signs the user in with the stock options of its row, as the log-in
    // reads them.
    void signInUser(const QString &user, bool forSite, bool siteChange, const QString &posSite)
    {
        // The row goes in before signIn so that the user exists by then.
        exec(QStringLiteral("insert into USERMASTER (USERNAME, INVENTORYFORSITE, ALLOWINVENTORYSITECHANGE, "
                            "DEFAULTPOSSITENAME, PWORD) values (:U, :F, :C, :S, '')"),
             {{QStringLiteral("U"), user}, {QStringLiteral("F"), forSite ? 1 : 0}, {QStringLiteral("C"), siteChange ? 1 : 0},
              {QStringLiteral("S"), posSite}});
        signIn(user, true);
        // Gets the same two flags as the row, so settings and table agree. posSite is not among
        // the values passed; it is stored in the row only.
        core::ReadUserSettings({{QStringLiteral("USERNAME"), user},
                                {QStringLiteral("INVENTORYFORSITE"), forSite ? 1 : 0},
                                {QStringLiteral("ALLOWINVENTORYSITECHANGE"), siteChange ? 1 : 0}});
    }

    QDate today;

private:
    // Needs a table with these three columns and ORDERNUMBER as the matching one. The table name
    // is put in as text because SQL parameters can stand for values only.
    void header(const QString &table, const QString &order, const QString &status, const QString &site)
    {
        exec(QStringLiteral("update or insert into %1 (ORDERNUMBER, ORDERSTATUS, SITENAME) values (:O, :S, :T) "
                            "matching (ORDERNUMBER)")
                 .arg(table),
             {{QStringLiteral("O"), order}, {QStringLiteral("S"), status}, {QStringLiteral("T"), site}});
    }
    // Incremented before use, so the first key is 900000001. The test framework builds a new
    // fixture for each test, so the numbering starts again each time.
    qint64 lastId = 900000000;
};

} // namespace availabilitytest
