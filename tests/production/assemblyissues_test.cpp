// Assembly order issues as the database keeps them: the stock an issue
// takes and gives back, the issued quantity and cost on its line and order,
// and an issue moved to another order's step.
#include "../documents/documentstest.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QString>
#include <QStringList>

namespace {

// Exercises the database's own handling of assembly issues, with no screen involved: rows are
// inserted, changed, deleted or moved by SQL, and the stock, movements and costs that follow are
// read back. SetUp seeds stock, orders, steps and lines with fixed ids; issue writes an issue and
// moveTo calls the stored procedure that shifts one. The reading helpers turn results into text,
// several figures joined by a bar, so that one comparison covers a whole set. Reads are refreshed
// after each change and before the figures are checked.
class AssemblyIssuesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The three insert prefixes are completed by the value lists below, whose columns must
        // keep the same order as the names here.
        const QString line = QStringLiteral(
            "insert into ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, STEPNAME, STEPSEQUENCE, LINENUMBER, CODETYPE, "
            "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS, RUNORSETUP) values ");
        const QString step = QStringLiteral(
            "insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION, STEPSTATUS) values ");
        const QString order = QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, "
                                             "ITEMDESCRIPTION, ITEMUNIT, ORDERQTY, ORDERDATE) values ");
        // The fixed line ids let the tests name a line directly. Bolt lines are "Run" and labour
        // lines "Setup", which decides the cost total an issue ends up in. AO1002's PACK step is
        // given a labour line and no bolt line, and AO1003 is closed, so that the move tests have
        // both a step without a match and an order that refuses.
        rows({QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('KIT-A', "
                             "'Bolt kit', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', "
                             "'Bolt M8', 'EA')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('SETUP', "
                             "'Set up the press', 'HR')"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT-M8', 'MAIN', 'A1', 'EA', 100)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT-M8', 'MAIN', 'A2', 'EA', 50)"),
              order + QStringLiteral("('AO1001', 'Open', 'KIT-A', 'Bolt kit', 'EA', 10, '2026-12-01')"),
              order + QStringLiteral("('AO1002', 'Open', 'KIT-A', 'Bolt kit', 'EA', 5, '2026-12-01')"),
              order + QStringLiteral("('AO1003', 'Closed', 'KIT-A', 'Bolt kit', 'EA', 5, '2026-12-01')"),
              step + QStringLiteral("('AO1001', 'ASSEMBLE', 10, 'Assemble', 'Planned')"),
              step + QStringLiteral("('AO1002', 'ASSEMBLE', 10, 'Assemble', 'Planned')"),
              step + QStringLiteral("('AO1002', 'PACK', 20, 'Pack', 'Planned')"),
              step + QStringLiteral("('AO1003', 'ASSEMBLE', 10, 'Assemble', 'Planned')"),
              line + QStringLiteral("(7010, 'AO1001', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
                                    "80, 'Open', 'Run')"),
              line + QStringLiteral("(7020, 'AO1001', 'ASSEMBLE', 10, 20, 'Labour Code', 'SETUP', 'Set up', 'HR', "
                                    "2, 'Open', 'Setup')"),
              line + QStringLiteral("(7110, 'AO1002', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
                                    "40, 'Open', 'Run')"),
              line + QStringLiteral("(7120, 'AO1002', 'PACK', 20, 20, 'Labour Code', 'SETUP', 'Set up', 'HR', 1, "
                                    "'Open', 'Setup')"),
              line + QStringLiteral("(7310, 'AO1003', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
                                    "40, 'Closed', 'Run')")});
    }

    // An issue on one of AO1001's lines (7010 the bolts, 7020 the labour).
    void issue(int Id, int Line, const QString &Qty, const QString &UnitCost, const QString &Location = QStringLiteral("A1"),
               int NoStock = 0)
    {
        // The line id alone chooses the component: 7020 gives the labour code in hours, and any
        // other id is written as bolts in EA. Labour gets no warehouse or location.
        const bool labour = Line == 7020;
        // The order number is fixed as AO1001, so the line passed in has to be one of that
        // order's. Quantity and cost are passed as text, which keeps an amount such as 0.18 exact
        // where a double could hold it just approximately.
        exec(QStringLiteral("insert into ASSEMBLYLINEISSUES (SYSUNIQUEID, ORDERNUMBER, HEADERSYSUNIQUEID, "
                            "COMPONENTTYPE, COMPONENTCODE, COMPONENTDESCRIPTION, COMPONENTUNIT, ISSUEQTY, ISSUEDATE, "
                            "ISSUEWAREHOUSE, ISSUELOCATION, ISSUEUNITCOST, NOINVENTORYTRANS) values (:ID, 'AO1001', "
                            ":LINE, :CT, :CODE, 'x', :UNIT, :QTY, '2026-12-09', :WH, :LOC, :COST, :NOSTOCK)"),
             {{QStringLiteral("ID"), Id},
              {QStringLiteral("LINE"), Line},
              {QStringLiteral("CT"), labour ? QStringLiteral("Labour Code") : QStringLiteral("Item Code")},
              {QStringLiteral("CODE"), labour ? QStringLiteral("SETUP") : QStringLiteral("BOLT-M8")},
              {QStringLiteral("UNIT"), labour ? QStringLiteral("HR") : QStringLiteral("EA")},
              {QStringLiteral("QTY"), Qty},
              {QStringLiteral("WH"), labour ? QString() : QStringLiteral("MAIN")},
              {QStringLiteral("LOC"), labour ? QString() : Location},
              {QStringLiteral("COST"), UnitCost},
              {QStringLiteral("NOSTOCK"), NoStock}});
    }

    // A null result becomes a visible marker, so a missing row or an empty sum cannot pass for an
    // empty text or a zero.
    QString value(const QString &sql) const
    {
        const QVariant v = committed(sql);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Money and quantities as text with two decimals.
    QString money(const QString &expr, const QString &fromWhere) const
    {
        // A null amount counts as 0, and the inner cast fixes the scale at two decimals, so a
        // quantity of 10 reads "10.00" and compares exactly as text.
        return value(QStringLiteral("select cast(cast(coalesce(%1, 0) as numeric(18,2)) as varchar(30)) %2")
                         .arg(expr, fromWhere));
    }
    // Sums the bolts at one location in MAIN. With no inventory row there the sum is null, and the
    // answer is the null marker rather than "0".
    QString onHand(const char *location) const
    {
        return value(QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = "
                                    "'BOLT-M8' and WAREHOUSECODE = 'MAIN' and LOCATIONCODE = '%1'")
                         .arg(QLatin1String(location)));
    }
    // Every stock movement of the assembly orders, oldest first.
    QString movements() const
    {
        // The inner select puts the rows in id order before list joins them with commas, as in
        // "ASSEMBLY ISSUE A1 -5,ASSEMBLY RETURN A1 2". The coalesce makes no movements an empty
        // text, which the cases compare against, instead of the null marker.
        return value(QStringLiteral(
            "select coalesce(list(ADJUSTTYPE || ' ' || LOCATIONCODE || ' ' || cast(INVENTORYQTY as integer), ','), "
            "'') from (select ADJUSTTYPE, LOCATIONCODE, INVENTORYQTY from INVENTORYTRANSACTIONS where "
            "ADJUSTSOURCE = 'ASSEMBLY' order by SYSUNIQUEID)"));
    }
    // The line's issued quantity and actual unit cost.
    QString lineTotals(int Line) const
    {
        // Both figures come from the line's stored columns, not from adding up the issues, so they
        // show what the database itself has kept up to date.
        const QString where = QStringLiteral("from ASSEMBLYLINES where SYSUNIQUEID = %1").arg(Line);
        return money(QStringLiteral("TOTALISSUEDQTY"), where) + QLatin1Char('|')
               + money(QStringLiteral("ACTUALUNITCOST"), where);
    }
    // The order's actual costs: total, setup, run, work in progress.
    QString orderTotals(const char *Order) const
    {
        const QString where =
            QStringLiteral("from ASSEMBLYHEADER where ORDERNUMBER = '%1'").arg(QLatin1String(Order));
        QStringList out;
        // The order of the columns fixes the order of the expected texts: "81.90|80.00|1.90|80.90"
        // is total, setup, run and work in progress.
        for (const char *c : {"ACTUALTOTALCOSTS", "ACTUALSETUPCOSTS", "ACTUALRUNCOSTS", "WIPVALUE"})
            out << money(QLatin1String(c), where);
        return out.join(QLatin1Char('|'));
    }
    // Issue 9001 moved to the order's step, committed: the line it is on now.
    qlonglong moveTo(const QString &Order, const QString &Step) const
    {
        // The procedure runs inside the transaction opened here, and the line id it returns is
        // carried out through the captured variant. A null id comes back as 0. If the procedure
        // throws, the exception leaves before the refresh, so a caller expecting a refusal must
        // refresh the reads itself.
        db::Database &d = testsupport::sharedAttachment(company);
        QVariant line;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            line = db::executeProcedure(d, QStringLiteral("MOVE_ASSEMBLYISSUE"), {9001, Order, Step}, &t)
                       .value(QStringLiteral("THEHEADERID"));
        });
        refreshReads();
        return line.toLongLong();
    }
};

// Each case starts from 100 bolts at MAIN/A1 and 50 at MAIN/A2, writes one
// issue, then changes or deletes it; the stock left and the movements the
// stock path recorded, as worked out by hand.
TEST_F(AssemblyIssuesTest, IssuesTakeAndGiveBackStock)
{
    // The expected stock is kept as text because onHand returns text, and the quantity is text
    // because issue takes it so.
    struct Case {
        const char *name;
        const char *qty;
        const char *location;
        int noStock;
        const char *change; // applied to the issue after it is written, or empty
        const char *a1;
        const char *a2;
        const char *moves;
    };
    // Each stock figure follows from its movements. For "less gives the difference back", A1 goes
    // 100 - 5 + 2 = 97. For "place and quantity at once", A1 goes 100 - 5 + 5 = 100 and A2 goes 50
    // - 7 = 43. Some changes have no where clause, which works because the table holds a single
    // issue during a case.
    const Case cases[] = {
        {"issue of 8", "8", "A1", 0, "", "92", "50", "ASSEMBLY ISSUE A1 -8"},
        {"delete gives 2 back", "2", "A1", 0, "delete from ASSEMBLYLINEISSUES where SYSUNIQUEID = 9001", "100", "50",
         "ASSEMBLY ISSUE A1 -2,ASSEMBLY RETURN A1 2"},
        {"more moves the difference", "5", "A1", 0, "update ASSEMBLYLINEISSUES set ISSUEQTY = 8", "92", "50",
         "ASSEMBLY ISSUE A1 -5,ASSEMBLY ISSUE A1 -3"},
        {"less gives the difference back", "5", "A1", 0, "update ASSEMBLYLINEISSUES set ISSUEQTY = 3", "97", "50",
         "ASSEMBLY ISSUE A1 -5,ASSEMBLY RETURN A1 2"},
        {"another place gives back whole, takes whole", "5", "A1", 0,
         "update ASSEMBLYLINEISSUES set ISSUELOCATION = 'A2'", "100", "45",
         "ASSEMBLY ISSUE A1 -5,ASSEMBLY RETURN A1 5,ASSEMBLY ISSUE A2 -5"},
        {"place and quantity at once", "5", "A1", 0,
         "update ASSEMBLYLINEISSUES set ISSUELOCATION = 'A2', ISSUEQTY = 7", "100", "43",
         "ASSEMBLY ISSUE A1 -5,ASSEMBLY RETURN A1 5,ASSEMBLY ISSUE A2 -7"},
        {"a negative issue returns", "-4", "A1", 0, "", "104", "50", "ASSEMBLY RETURN A1 4"},
        {"no stock movement wanted", "8", "A1", 1, "delete from ASSEMBLYLINEISSUES", "100", "50", ""},
        {"a new cost alone moves nothing", "6", "A2", 0, "update ASSEMBLYLINEISSUES set ISSUEUNITCOST = 0.25",
         "100", "44", "ASSEMBLY ISSUE A2 -6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the three statements matters. Deleting the last case's issue itself gives
        // stock back and records a return, so the movements are cleared after it and the
        // quantities are set last.
        rows({QStringLiteral("delete from ASSEMBLYLINEISSUES"), QStringLiteral("delete from INVENTORYTRANSACTIONS"),
              QStringLiteral("update INVENTORY set INVENTORYQTY = iif(LOCATIONCODE = 'A1', 100, 50) where ITEMCODE "
                             "= 'BOLT-M8'")});
        // Stops the test if the reset left a movement behind, since the expected lists below start
        // from none.
        ASSERT_EQ(movements(), QString());
        issue(9001, 7010, QLatin1String(c.qty), QStringLiteral("0.18"), QLatin1String(c.location), c.noStock);
        // An empty change text means the case ends with the insert.
        if (*c.change)
            exec(QLatin1String(c.change));
        refreshReads();
        EXPECT_EQ(onHand("A1"), QLatin1String(c.a1));
        EXPECT_EQ(onHand("A2"), QLatin1String(c.a2));
        EXPECT_EQ(movements(), QLatin1String(c.moves));
    }
    // A labour issue has no stock to move.
    issue(9002, 7020, QStringLiteral("2"), QStringLiteral("40.00"));
    refreshReads();
    // The last case drew its 6 bolts from A2, so A1 still stands at its reset 100, and the labour
    // issue has not altered it.
    EXPECT_EQ(onHand("A1"), QStringLiteral("100"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ITEMCODE = 'SETUP'")),
              QStringLiteral("0"));
    // The movement names its order.
    EXPECT_EQ(value(QStringLiteral("select first 1 ADJUSTREFERENCE || '|' || ORDERNUMBER from INVENTORYTRANSACTIONS "
                                   "where ADJUSTSOURCE = 'ASSEMBLY'")),
              QStringLiteral("Assembly Order AO1001|AO1001"));
}

// 8 bolts at 0.18 (1.44) and 2 at 0.23 (0.46) on the run line, 2 hours of
// set-up at 40.00 (80.00) on the setup line; the order has 1.00 received.
TEST_F(AssemblyIssuesTest, LineAndOrderTotalsFollowTheIssues)
{
    // Written before any issue, so the received amount is already there when the issues bring the
    // order's totals up to date.
    exec(QStringLiteral("update ASSEMBLYHEADER set RECEIPTCOSTS = 1.00 where ORDERNUMBER = 'AO1001'"));
    issue(9001, 7010, QStringLiteral("8"), QStringLiteral("0.18"));
    // A second cost on the same line makes the average depend on quantity. A plain mean of 0.18
    // and 0.23 would be 0.205, while weighting by 8 and 2 gives 0.19.
    issue(9002, 7010, QStringLiteral("2"), QStringLiteral("0.23"));
    issue(9003, 7020, QStringLiteral("2"), QStringLiteral("40.00"));
    refreshReads();
    // (1.44 + 0.46) / 10 = 0.19
    EXPECT_EQ(lineTotals(7010), QStringLiteral("10.00|0.19"));
    EXPECT_EQ(lineTotals(7020), QStringLiteral("2.00|40.00"));
    // 81.90 in all: 80.00 setup, 1.90 run; 81.90 - 1.00 received in progress
    EXPECT_EQ(orderTotals("AO1001"), QStringLiteral("81.90|80.00|1.90|80.90"));

    // Taking away the 2 bolts at 0.23 leaves 8 at 0.18, so both the quantity and the average must
    // go back. The labour change alters hours alone: 3 x 40.00 = 120.00, with the unit cost still
    // 40.00.
    exec(QStringLiteral("delete from ASSEMBLYLINEISSUES where SYSUNIQUEID = 9002"));
    exec(QStringLiteral("update ASSEMBLYLINEISSUES set ISSUEQTY = 3 where SYSUNIQUEID = 9003"));
    refreshReads();
    EXPECT_EQ(lineTotals(7010), QStringLiteral("8.00|0.18"));
    EXPECT_EQ(lineTotals(7020), QStringLiteral("3.00|40.00"));
    // 1.44 + 120.00 = 121.44, less 1.00 received
    EXPECT_EQ(orderTotals("AO1001"), QStringLiteral("121.44|120.00|1.44|120.44"));

    // A new cost on the bolts: 8 x 0.20 = 1.60
    exec(QStringLiteral("update ASSEMBLYLINEISSUES set ISSUEUNITCOST = 0.20 where SYSUNIQUEID = 9001"));
    refreshReads();
    EXPECT_EQ(lineTotals(7010), QStringLiteral("8.00|0.20"));
    EXPECT_EQ(orderTotals("AO1001"), QStringLiteral("121.60|120.00|1.60|120.60"));

    // With no issues left the quantity is zero, so the average has nothing to divide by and has to
    // read as 0.00. The received 1.00 stays on the order, which takes work in progress to 0 - 1.00
    // = -1.00.
    exec(QStringLiteral("delete from ASSEMBLYLINEISSUES"));
    refreshReads();
    EXPECT_EQ(lineTotals(7010), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(orderTotals("AO1001"), QStringLiteral("0.00|0.00|0.00|-1.00"));
}

// 8 bolts issued on AO1001 from MAIN/A1 moved to AO1002's ASSEMBLE step:
// onto AO1002's bolt line, the stock where the issue took it, both orders'
// costs following. Moved on to the PACK step, which has no bolt line, it
// gets a new "Open" one.
TEST_F(AssemblyIssuesTest, MoveToAnotherOrdersStep)
{
    issue(9001, 7010, QStringLiteral("8"), QStringLiteral("0.18"));
    refreshReads();
    // An assert, because the later checks that the stock stays at 92 mean nothing unless the issue
    // took its 8 first.
    ASSERT_EQ(onHand("A1"), QStringLiteral("92"));
    // The returned id is AO1002's existing bolt line on that step, so a line with the same code is
    // reused rather than added.
    EXPECT_EQ(moveTo(QStringLiteral("AO1002"), QStringLiteral("ASSEMBLE")), 7110);
    EXPECT_EQ(value(QStringLiteral("select ORDERNUMBER || '|' || HEADERSYSUNIQUEID from ASSEMBLYLINEISSUES where "
                                   "SYSUNIQUEID = 9001")),
              QStringLiteral("AO1002|7110"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ASSEMBLYLINEISSUES where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("0"));
    // A move changes which order bears the cost, not where the bolts are. The stock stays at 100 -
    // 8 = 92 and the single original movement remains, with no return and second issue.
    EXPECT_EQ(onHand("A1"), QStringLiteral("92"));
    EXPECT_EQ(movements(), QStringLiteral("ASSEMBLY ISSUE A1 -8"));
    EXPECT_EQ(lineTotals(7010), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(lineTotals(7110), QStringLiteral("8.00|0.18"));
    EXPECT_EQ(orderTotals("AO1001"), QStringLiteral("0.00|0.00|0.00|0.00"));
    EXPECT_EQ(orderTotals("AO1002"), QStringLiteral("1.44|0.00|1.44|1.44"));

    const qlonglong made = moveTo(QStringLiteral("AO1002"), QStringLiteral("PACK"));
    // moveTo gives 0 when no line id came back, and the id is put into the query below, so the
    // test stops here in that case.
    ASSERT_NE(made, 0);
    EXPECT_NE(made, 7110);
    // AO1002's lines are 10 and 20: the new one is 30, on PACK (20)
    EXPECT_EQ(value(QStringLiteral("select ORDERNUMBER || '|' || LINENUMBER || '|' || STEPNAME || '|' || "
                                   "STEPSEQUENCE || '|' || CODETYPE || '|' || LINECODE || '|' || LINEUNIT || '|' || "
                                   "LINESTATUS || '|' || cast(ORDERQTY as integer) || '|' || RUNORSETUP from "
                                   "ASSEMBLYLINES where SYSUNIQUEID = %1")
                        .arg(made)),
              QStringLiteral("AO1002|30|PACK|20|Item Code|BOLT-M8|EA|Open|0|Run"));
    EXPECT_EQ(lineTotals(7110), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(lineTotals(int(made)), QStringLiteral("8.00|0.18"));
    // Both lines belong to AO1002 and both are "Run", so the order's totals are the same as before
    // the second move.
    EXPECT_EQ(orderTotals("AO1002"), QStringLiteral("1.44|0.00|1.44|1.44"));
    EXPECT_EQ(onHand("A1"), QStringLiteral("92"));
}

TEST_F(AssemblyIssuesTest, MoveToAClosedOrderIsRefused)
{
    issue(9001, 7010, QStringLiteral("8"), QStringLiteral("0.18"));
    refreshReads();
    // Stays empty if the move goes through without an error, and the check on its text then fails.
    QString refusal;
    try {
        moveTo(QStringLiteral("AO1003"), QStringLiteral("ASSEMBLE"));
    } catch (const db::DbError &e) {
        // The text is searched for the refusal rather than compared whole, because a server error
        // can carry more around the message.
        refusal = e.serverMessage();
    }
    // The exception left moveTo before its own refresh, so it is done here.
    refreshReads();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Issues cannot be moved to a Closed Assembly Order")))
        << refusal.toStdString();
    // The refused move must leave nothing half done: the issue still names its old order and line,
    // and the figures below show its quantity and cost still on 7010.
    EXPECT_EQ(value(QStringLiteral("select ORDERNUMBER || '|' || HEADERSYSUNIQUEID from ASSEMBLYLINEISSUES where "
                                   "SYSUNIQUEID = 9001")),
              QStringLiteral("AO1001|7010"));
    EXPECT_EQ(lineTotals(7010), QStringLiteral("8.00|0.18"));
    // AO1003 has a matching bolt line, 7310, so it is the closed status and not a missing line
    // that stops the move. Neither that line nor its order has picked up any cost.
    EXPECT_EQ(lineTotals(7310), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(orderTotals("AO1003"), QStringLiteral("0.00|0.00|0.00|0.00"));
}

} // namespace
