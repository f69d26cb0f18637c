// Requirements the database keeps for open order lines: made when a line
// sourced on demand is written, following its quantity, picking and
// dates, keeping the buyer's own supply quantity, and gone when the line,
// its order or its source no longer asks for anything.
#include "../items/itemstest.h"

#include <optional>

namespace {

// Shared ground for tests that change order tables with plain SQL and then read what the database
// itself has put in ORDERREQUIREMENTS; no test inserts there. The helpers chain by id: a line's
// SYSUNIQUEID leads sourceOf to its source row, and that row's SYSUNIQUEID leads requirementOf and
// requirementValue to the requirement. ORDERREQUIREMENTS.HEADERSYSUNIQUEID therefore holds the id
// of the source row, not of the order line, and passing a line id to the last two helpers would
// look up the wrong thing.
class OrderRequirementsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The two items differ where it matters: WIDGET is sourced on demand with a 5 day lead
        // time, a category and a buy price, while STOCKED is supplied from stock. The expected
        // dates, prices and names in the tests are worked out from these rows, so a change here
        // changes them too.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME, SOURCEDBY, "
                 "PRIMARYSUPPLIER, SUPPLYMETHOD, ITEMCATEGORY) "
                 "values ('WIDGET', 'Widget', 'EA', 'Active', 5, 'Purchasing', 'SUP', 'Source on Demand', 'PARTS')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, LEADTIME, SOURCEDBY, "
                 "PRIMARYSUPPLIER, SUPPLYMETHOD) "
                 "values ('STOCKED', 'Stocked', 'EA', 'Active', 2, 'Purchasing', 'SUP', 'Supply from Stock')",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                 "values ('WIDGET', 'SUP', 'EA', 4.5)",
                 "insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, CUSTOMER, ORDERDESCRIPTION) "
                 "values ('SO5', 'Open', 'S1', 'C1', 'Widgets for C1')",
                 "insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, CUSTOMER, REQUIREDDATE) "
                 "values ('J7', 'Open', 'S1', 'C1', '2026-07-20')",
                 "insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, REQUIREDDATE, ITEMCODE) "
                 "values ('A3', 'Open', 'S1', '2026-08-10', 'WIDGET')"})
            exec(QLatin1String(sql));
        testsupport::setUpDone("OrderRequirementsTest");
    }

    qint64 salesLine(const char *code, double qty)
    {
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, REQUIREDDATE, LINESTATUS) values ('SO5', 1, 'Item Code', :C, 'Line', "
                            "'EA', :Q, '2026-06-10', 'Open')"),
             {{QStringLiteral("C"), QString::fromLatin1(code)}, {QStringLiteral("Q"), qty}});
        // The id is not known from the insert, so the highest one in the table is taken; this
        // holds as long as the new line has the largest id.
        return committed(QStringLiteral("select max(SYSUNIQUEID) from SALESLINES")).toLongLong();
    }
    // Finds the source row through its HEADERSYSUNIQUEID, which points at the line or contents row
    // it serves. It expects one source row per parent. The table name is put into the text because
    // SQL parameters can stand for values but not for identifiers.
    qint64 sourceOf(const char *table, qint64 line) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from %1 where HEADERSYSUNIQUEID = :L").arg(QLatin1String(table)),
                         {{QStringLiteral("L"), line}})
            .toLongLong();
    }
    // The two quantities are kept apart because they can differ: demand follows the order line,
    // while supply may hold a figure set by the buyer.
    struct Row {
        double demand = 0;
        double supply = 0;
    };
    std::optional<Row> requirementOf(qint64 source) const
    {
        if (committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where HEADERSYSUNIQUEID = :S"),
                      {{QStringLiteral("S"), source}})
                .toInt() == 0)
            return std::nullopt;
        return Row{committed(QStringLiteral("select DEMANDQTY from ORDERREQUIREMENTS where HEADERSYSUNIQUEID = :S"),
                             {{QStringLiteral("S"), source}})
                       .toDouble(),
                   committed(QStringLiteral("select SUPPLYQTY from ORDERREQUIREMENTS where HEADERSYSUNIQUEID = :S"),
                             {{QStringLiteral("S"), source}})
                       .toDouble()};
    }
    // Reads one column as a QVariant, so the caller picks the type and can also test for null, as
    // the assembly test does with SUPPLYNAME. The column name goes into the text, so it must be a
    // literal from the test.
    QVariant requirementValue(qint64 source, const char *column) const
    {
        return committed(QStringLiteral("select %1 from ORDERREQUIREMENTS where HEADERSYSUNIQUEID = :S")
                             .arg(QLatin1String(column)),
                         {{QStringLiteral("S"), source}});
    }
};

// Only the sales line is written here; its source row and requirement both come from the database.
// The values checked are gathered from several tables: customer and site from the sales header,
// category, supplier and lead time from the item, the price from ITEMBUYPRICES and the required
// date from the line.
TEST_F(OrderRequirementsTest, SalesLineOnDemandMakesOneRequirementFilledFromOrderAndItem)
{
    const qint64 line = salesLine("WIDGET", 8);
    const qint64 source = sourceOf("SALESLINESOURCE", line);
    EXPECT_EQ(committed(QStringLiteral("select SOURCEDBY from SALESLINESOURCE where SYSUNIQUEID = :S"),
                        {{QStringLiteral("S"), source}})
                  .toString(),
              QStringLiteral("Purchasing"));
    // Counts the whole table rather than this source's rows, so a second requirement made under
    // another id would also fail the test.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS")).toInt(), 1);
    EXPECT_EQ(requirementValue(source, "DEMANDFROM").toString(), QStringLiteral("Order"));
    EXPECT_EQ(requirementValue(source, "DEMANDORDERTYPE").toString(), QStringLiteral("Sales"));
    EXPECT_EQ(requirementValue(source, "DEMANDORDERNUMBER").toString(), QStringLiteral("SO5"));
    EXPECT_EQ(requirementValue(source, "DEMANDCOMPANYNAME").toString(), QStringLiteral("C1"));
    EXPECT_EQ(requirementValue(source, "DEMANDCATEGORY").toString(), QStringLiteral("PARTS"));
    EXPECT_EQ(requirementValue(source, "SUPPLYFROM").toString(), QStringLiteral("Purchasing"));
    EXPECT_EQ(requirementValue(source, "SUPPLYNAME").toString(), QStringLiteral("SUP"));
    EXPECT_DOUBLE_EQ(requirementValue(source, "SUPPLYUNITPRICE").toDouble(), 4.5);
    EXPECT_EQ(requirementValue(source, "SITENAME").toString(), QStringLiteral("S1"));
    EXPECT_EQ(requirementValue(source, "PARENTORDERNUMBER").toString(), QStringLiteral("SO5"));
    EXPECT_EQ(requirementValue(source, "REQUIREDDATE").toDate(), QDate(2026, 6, 10));
    // Lead time 5 days before the required 10 June.
    EXPECT_EQ(requirementValue(source, "SUPPLYORDERDATE").toDate(), QDate(2026, 6, 5));
    EXPECT_EQ(requirementValue(source, "LINESELECTED").toInt(), 0);
    const auto row = requirementOf(source);
    // Stops the test when there is no row, since reading through an empty optional below would be
    // undefined.
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->demand, 8);
    EXPECT_DOUBLE_EQ(row->supply, 8);
}

// Each step is applied in turn to the same line; what the requirement is
// after it.
TEST_F(OrderRequirementsTest, RequirementFollowsTheLineAndGoesWithIt)
{
    const qint64 line = salesLine("WIDGET", 8);
    const qint64 source = sourceOf("SALESLINESOURCE", line);
    const QVariantMap lineKey{{QStringLiteral("L"), line}};
    // The demand and supply of a step are compared only when exists is true; the zeros in the
    // other steps are just fillers.
    struct Step {
        const char *what;
        const char *sql;
        bool exists;
        double demand;
        double supply;
    };
    // Supply follows demand to 10, but once set to 12 it stays there while demand goes to 11 and
    // then 8. Losing the order removes the row and the buyer's 12 with it, so reopening starts
    // again at 8 and 8. A source quantity above zero replaces the line's open quantity outright:
    // 20 gives 20, not 20 less the 3 picked. Set back to 0, it leaves the line's own figure to
    // decide, and 11 - 11 asks for nothing.
    const Step steps[] = {
        {"quantity to 10", "update SALESLINES set ORDERQTY = 10 where SYSUNIQUEID = :L", true, 10, 10},
        {"buyer's supply 12", "update ORDERREQUIREMENTS set SUPPLYQTY = 12 where DEMANDFROM = 'Order'", true, 10, 12},
        {"quantity to 11, buyer's stays", "update SALESLINES set ORDERQTY = 11 where SYSUNIQUEID = :L", true, 11, 12},
        {"3 picked", "update SALESLINES set TOTALPICKEDQTY = 3 where SYSUNIQUEID = :L", true, 8, 12},
        {"a price change costs nothing", "update SALESLINES set ORDERUNITPRICE = 99 where SYSUNIQUEID = :L", true, 8,
         12},
        {"order lost", "update SALESHEADER set ORDERSTATUS = 'Lost' where ORDERNUMBER = 'SO5'", false, 0, 0},
        {"order open again", "update SALESHEADER set ORDERSTATUS = 'Open' where ORDERNUMBER = 'SO5'", true, 8, 8},
        {"line closed", "update SALESLINES set LINESTATUS = 'Closed' where SYSUNIQUEID = :L", false, 0, 0},
        {"line open", "update SALESLINES set LINESTATUS = 'Open' where SYSUNIQUEID = :L", true, 8, 8},
        {"source quantity 20", "update SALESLINESOURCE set SOURCEQTY = 20 where HEADERSYSUNIQUEID = :L", true, 20, 20},
        {"supply from stock", "update SALESLINESOURCE set SUPPLYMETHOD = 'Supply from Stock' where HEADERSYSUNIQUEID = :L",
         false, 0, 0},
        {"on demand again", "update SALESLINESOURCE set SUPPLYMETHOD = 'Source on Demand' where HEADERSYSUNIQUEID = :L",
         true, 20, 20},
        {"generated", "update SALESLINESOURCE set REQUIREMENTGENERATED = 1 where HEADERSYSUNIQUEID = :L", false, 0, 0},
        {"not generated", "update SALESLINESOURCE set REQUIREMENTGENERATED = 0 where HEADERSYSUNIQUEID = :L", true,
         20, 20},
        {"all picked, no source quantity",
         "update SALESLINESOURCE set SOURCEQTY = 0 where HEADERSYSUNIQUEID = :L; update SALESLINES set "
         "TOTALPICKEDQTY = 11 where SYSUNIQUEID = :L",
         false, 0, 0},
    };
    for (const Step &step : steps) {
        // A step may hold two statements parted by a semicolon and a space, run one by one with
        // the result checked only after the last. The line id is bound only where the text has :L,
        // as the header updates and the buyer's update have no such parameter.
        for (const QString &sql : QString::fromLatin1(step.sql).split(QStringLiteral("; ")))
            exec(sql, sql.contains(QLatin1String(":L")) ? lineKey : QVariantMap{});
        const auto row = requirementOf(source);
        // A failed expectation here lets the later steps run, and the test below keeps a missing
        // row from being read.
        EXPECT_EQ(row.has_value(), step.exists) << step.what;
        if (row && step.exists) {
            EXPECT_DOUBLE_EQ(row->demand, step.demand) << step.what;
            EXPECT_DOUBLE_EQ(row->supply, step.supply) << step.what;
        }
    }
    // The last step left no requirement, so the picking is undone to bring one back, for 11 - 0 =
    // 11. Without it the count of zero after the delete would prove nothing.
    exec(QStringLiteral("update SALESLINES set TOTALPICKEDQTY = 0 where SYSUNIQUEID = :L"), lineKey);
    ASSERT_TRUE(requirementOf(source));
    exec(QStringLiteral("delete from SALESLINES where SYSUNIQUEID = :L"), lineKey);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS")).toInt(), 0);
}

TEST_F(OrderRequirementsTest, StockedItemsAndQuotesAskForNothing)
{
    const qint64 stocked = salesLine("STOCKED", 4);
    EXPECT_FALSE(requirementOf(sourceOf("SALESLINESOURCE", stocked)));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME) values ('SQ1', 'Quote', 'S1')"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY) "
                        "values ('SQ1', 1, 'Item Code', 'WIDGET', 'EA', 3)"));
    // Covers both lines at once: neither the stocked item on an open order nor the on demand item
    // on a quote has made a row.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS")).toInt(), 0);
    // The quote becomes an order: its line is now due, for today.
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = 'Open' where ORDERNUMBER = 'SQ1'"));
    // The quote line was written without a required date, so today's date has to come from the
    // database. Comparing with current_date inside the query uses the server's own clock rather
    // than the client's.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDORDERNUMBER = 'SQ1' "
                                       "and REQUIREDDATE = current_date and DEMANDQTY = 3"))
                  .toInt(),
              1);
}

// Unlike the sales line, these lines carry no required date of their own, and what reduces their
// demand is TOTALISSUEDQTY instead of TOTALPICKEDQTY.
TEST_F(OrderRequirementsTest, JobAndAssemblyLinesTakeTheirOrdersDatesAndStepsAndFollowIssues)
{
    exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                        "ORDERQTY, LINESTATUS) values ('J7', 2, 'Fit out', 'Item Code', 'WIDGET', 'EA', 6, 'Open')"));
    const qint64 jobLine = committed(QStringLiteral("select max(SYSUNIQUEID) from JOBLINES")).toLongLong();
    const qint64 jobSource = sourceOf("JOBLINESOURCE", jobLine);
    // The job line's source row already exists by now, so it is updated, not inserted, to name
    // Purchasing as the source.
    exec(QStringLiteral("update JOBLINESOURCE set SOURCEDBY = 'Purchasing' where SYSUNIQUEID = :S"),
         {{QStringLiteral("S"), jobSource}});
    auto row = requirementOf(jobSource);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->demand, 6);
    EXPECT_EQ(requirementValue(jobSource, "DEMANDORDERTYPE").toString(), QStringLiteral("Job"));
    EXPECT_EQ(requirementValue(jobSource, "DEMANDTASKORSTEP").toString(), QStringLiteral("Fit out"));
    EXPECT_EQ(requirementValue(jobSource, "REQUIREDDATE").toDate(), QDate(2026, 7, 20));
    // The job's 20 July less WIDGET's 5 days gives 15 July. Moving the header to 30 July below
    // must move this to 25 July, though neither the line nor its source is touched.
    EXPECT_EQ(requirementValue(jobSource, "SUPPLYORDERDATE").toDate(), QDate(2026, 7, 15));
    exec(QStringLiteral("update JOBHEADER set REQUIREDDATE = '2026-07-30' where ORDERNUMBER = 'J7'"));
    EXPECT_EQ(requirementValue(jobSource, "SUPPLYORDERDATE").toDate(), QDate(2026, 7, 25));
    exec(QStringLiteral("update JOBLINES set TOTALISSUEDQTY = 2 where SYSUNIQUEID = :L"), {{QStringLiteral("L"), jobLine}});
    row = requirementOf(jobSource);
    ASSERT_TRUE(row);
    // 6 ordered less 2 issued leaves 4.
    EXPECT_DOUBLE_EQ(row->demand, 4);
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'Closed' where ORDERNUMBER = 'J7'"));
    EXPECT_FALSE(requirementOf(jobSource));

    exec(QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, CODETYPE, LINECODE, LINEUNIT, "
                        "ORDERQTY, LINESTATUS) values ('A3', 1, 'Frame', 'Item Code', 'WIDGET', 'EA', 9, 'Open')"));
    const qint64 asmLine = committed(QStringLiteral("select max(SYSUNIQUEID) from ASSEMBLYLINES")).toLongLong();
    // Here the test writes the source row itself, drawing its id from the SYSUNIQUEID generator.
    // SOURCEQTY is 0, so the demand expected below is the line's full 9.
    exec(QStringLiteral("insert into ASSEMBLYLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, SUPPLYMETHOD, "
                        "SOURCEDBY, SOURCEQTY) values (gen_id(SYSUNIQUEID, 1), :L, 'A3', 'Source on Demand', "
                        "'Assembly', 0)"),
         {{QStringLiteral("L"), asmLine}});
    const qint64 asmSource = sourceOf("ASSEMBLYLINESOURCE", asmLine);
    row = requirementOf(asmSource);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->demand, 9);
    EXPECT_EQ(requirementValue(asmSource, "DEMANDORDERTYPE").toString(), QStringLiteral("Assembly"));
    EXPECT_EQ(requirementValue(asmSource, "DEMANDTASKORSTEP").toString(), QStringLiteral("Frame"));
    EXPECT_EQ(requirementValue(asmSource, "SUPPLYFROM").toString(), QStringLiteral("Assembly"));
    // WIDGET has SUP as its primary supplier, but a requirement met by Assembly is not bought, so
    // no supplier name may be carried over.
    EXPECT_TRUE(requirementValue(asmSource, "SUPPLYNAME").isNull());
    exec(QStringLiteral("delete from ASSEMBLYLINES where SYSUNIQUEID = :L"), {{QStringLiteral("L"), asmLine}});
    EXPECT_FALSE(requirementOf(asmSource));
}

// A job line's contents sourced on demand ask for what their requirement
// row still lacks, under the job's date less the component's lead time,
// and follow the issues, the job line's status and the row's deletion.
TEST_F(OrderRequirementsTest, JobLineContentsAskForWhatTheirRequirementStillLacks)
{
    // The job line is for the stocked item, so the on demand need under test comes from its
    // contents. The chain is one link longer here: requirement, contents source,
    // JOBLINEREQUIREMENTS row, job line.
    exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                        "ORDERQTY, LINESTATUS) values ('J7', 3, 'Wiring', 'Item Code', 'STOCKED', 'EA', 1, 'Open')"));
    const qint64 jobLine = committed(QStringLiteral("select max(SYSUNIQUEID) from JOBLINES")).toLongLong();
    // Line number 4 differs from the job line's 3, so the later check on LINENUMBER shows that it
    // was taken from this row.
    exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, "
                        "COMPONENTTYPE, COMPONENTCODE, COMPONENTDESCRIPTION, COMPONENTUNIT, PERLINEQTY, "
                        "TOTALREQUIREDQTY, TOTALISSUEDQTY, HEADERSYSUNIQUEID) values (gen_id(SYSUNIQUEID, 1), 'J7', "
                        "4, 'Wiring', 'Item Code', 'WIDGET', 'Widget', 'EA', 7, 7, 0, :L)"),
         {{QStringLiteral("L"), jobLine}});
    const qint64 contents = committed(QStringLiteral("select max(SYSUNIQUEID) from JOBLINEREQUIREMENTS")).toLongLong();
    exec(QStringLiteral("insert into JOBLINECONTENTSSOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, "
                        "SOURCEQTY) values (gen_id(SYSUNIQUEID, 1), :C, 'Source on Demand', 'Purchasing', 0)"),
         {{QStringLiteral("C"), contents}});
    const qint64 source = sourceOf("JOBLINECONTENTSSOURCE", contents);
    auto row = requirementOf(source);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->demand, 7);
    EXPECT_DOUBLE_EQ(row->supply, 7);
    EXPECT_EQ(requirementValue(source, "DEMANDORDERTYPE").toString(), QStringLiteral("Job"));
    EXPECT_EQ(requirementValue(source, "DEMANDTASKORSTEP").toString(), QStringLiteral("Wiring"));
    EXPECT_EQ(requirementValue(source, "DEMANDCODE").toString(), QStringLiteral("WIDGET"));
    EXPECT_EQ(requirementValue(source, "LINENUMBER").toInt(), 4);
    EXPECT_EQ(requirementValue(source, "SUPPLYNAME").toString(), QStringLiteral("SUP"));
    EXPECT_DOUBLE_EQ(requirementValue(source, "SUPPLYUNITPRICE").toDouble(), 4.5);
    EXPECT_EQ(requirementValue(source, "PARENTORDERNUMBER").toString(), QStringLiteral("J7"));
    EXPECT_EQ(requirementValue(source, "SUPPLYORDERDATE").toDate(), QDate(2026, 7, 15));

    exec(QStringLiteral("update JOBLINEREQUIREMENTS set TOTALISSUEDQTY = 5 where SYSUNIQUEID = :C"),
         {{QStringLiteral("C"), contents}});
    row = requirementOf(source);
    ASSERT_TRUE(row);
    // 7 required less 5 issued leaves 2.
    EXPECT_DOUBLE_EQ(row->demand, 2);
    // The job line's own progress is not its contents'.
    exec(QStringLiteral("update JOBLINES set TOTALISSUEDQTY = 1 where SYSUNIQUEID = :L"), {{QStringLiteral("L"), jobLine}});
    row = requirementOf(source);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->demand, 2);
    exec(QStringLiteral("update JOBLINES set LINESTATUS = 'Closed' where SYSUNIQUEID = :L"), {{QStringLiteral("L"), jobLine}});
    EXPECT_FALSE(requirementOf(source));
    exec(QStringLiteral("update JOBLINES set LINESTATUS = 'Open' where SYSUNIQUEID = :L"), {{QStringLiteral("L"), jobLine}});
    // Reopening the line has to bring the requirement back before the contents row is deleted, or
    // its absence afterwards could still be due to the closed line.
    ASSERT_TRUE(requirementOf(source));
    exec(QStringLiteral("delete from JOBLINEREQUIREMENTS where SYSUNIQUEID = :C"), {{QStringLiteral("C"), contents}});
    EXPECT_FALSE(requirementOf(source));
}

} // namespace
