// Assembly orders made in one call, as scripts and other programs make
// them: the refusals, the plan of start, duration and finish from the bill
// and the working week, the steps, resources and lines from the bill with
// its phantom sub-assemblies expanded by the database, the default step of
// an item without a bill, an order written whole or not at all, and the
// small writers of lines, steps and outputs.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "production/productionservices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Monday 1 March 2027; the template's week works Monday to Friday 08:00 to
// 12:00 and 13:00 to 17:00.
const QDate kMonday(2027, 3, 1);

// Gives midnight at the start of the day, for the date-time arguments of CreateAssemblyOrder.
QDateTime on(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The data covers three kinds of item: KIT with a bill, SUB as a phantom inside it, and LONE
// without a bill but with a lead time and unit of its own. Tests change the rules or the bill from
// this common start.
class AssemblyInOneCallTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // After this restart the first number drawn is 701. SETUPUSED is 0, so the set-up time
        // given to KIT below has no effect until a test turns it on.
        rows({QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Automatic', ORDERNUMBERPREFIX='AO', SETUPUSED=0"),
              QStringLiteral("alter sequence ASSEMBLYORDERNO restart with 700"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('KIT', 'Kit', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('SUB', 'Sub', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT', 'Nut', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, LEADTIME) values "
                             "('LONE', 'No bill', 'BX', 4)")});
        setOption(QStringLiteral("DEFAULTSTEPNAME"), QStringLiteral("GENERAL"));
        // KIT: the phantom SUB twice on step A and NUT four times on step B;
        // SUB: BOLT three times.
        bill("KIT", false);
        bill("SUB", true);
        // Run time is 2 hours for every 10 made, so an order of 25 takes 2 / 10 * 25 = 5 hours.
        exec(QStringLiteral("update BOMMASTER set ASSEMBLYLEADTIME=5, ASSEMBLYDURATION=2, ASSEMBLYDURATIONSCALE='Hours', "
                            "ASSEMBLYDURATIONPER=10, ASSEMBLYINSTRUCTIONS='Torque to spec', SETUPDURATION=9, "
                            "SETUPDURATIONSCALE='Hours' where ITEMCODE='KIT'"));
        exec(QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION, STEPINSTRUCTIONS) "
                            "values ('KIT', 'A', 10, 'Frame', 'Square it')"));
        exec(QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) "
                            "values ('KIT', 'B', 20, 'Pack')"));
        exec(QStringLiteral("insert into BOMRESOURCES (ITEMCODE, STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME) "
                            "values ('KIT', 'A', 10, 'Asset', 'PRESS1')"));
        // For 5 KITs these lines ask for 10 SUBs and 20 NUTs, and the 10 SUBs in turn for 30
        // BOLTs. SUB's own line sits on step Z, which must not reach the order.
        bomLine("KIT", 10, "A", 10, "SUB", 2);
        bomLine("KIT", 20, "B", 20, "NUT", 4);
        bomLine("SUB", 10, "Z", 10, "BOLT", 3);
        // Only SUB's line gets these texts, so a test can tell that they travel with the expanded
        // BOLT and that NUT stays without them.
        exec(QStringLiteral("update BOMLINES set LINEINSTRUCTIONS='Thread lock', POSITIONREFERENCE='P1', RUNORSETUP='Run' "
                            "where ITEMCODE='SUB'"));
        refreshReads();
    }

    // BATCHQTY is 1, so a line's PERBATCHQTY is also its quantity for one item until a test
    // changes the batch.
    void bill(const char *item, bool phantom)
    {
        exec(QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                            "ISAPHANTOM) values (:I, '', :I, 'Current', 1, :P)"),
             {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("P"), phantom ? 1 : 0}});
    }

    // The description is looked up in ITEMMASTER, so the component must be inserted before its
    // line or the line gets a null description.
    void bomLine(const char *item, int lineNo, const char *step, int stepSeq, const char *code, double perBatch)
    {
        exec(QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, PERBATCHQTY) values (:I, :L, :S, :Q, 'Item Code', :C, "
                            "(select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE=:C), 'EA', :P)"),
             {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("S"), QLatin1String(step)}, {QStringLiteral("Q"), stepSeq},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("P"), perBatch}});
    }

    // An order of Qty of Item required on Required, made on the module's
    // write transaction as the script host hands its own.
    QString make(const QString &item, double qty, const QDate &required, bool defaultStep = false,
                 const QString &number = QString())
    {
        // The last argument fixes today as kMonday, so plans that start "today" give the same
        // dates whenever the test runs. The order date is the same Monday.
        return production::CreateAssemblyOrder(number, on(kMonday), on(required), item, qty,
                                               QStringLiteral("Sales Order"), QStringLiteral("SO9"), 123,
                                               QStringLiteral("Harbour Marine"), defaultStep, transaction(), kMonday);
    }

    static db::Transaction *transaction() { return core::dmModule()->WriteTransaction; }

    // Runs a query on committed data with the order number as :N and returns its single value as
    // text. A null comes back as an empty string, so a null inside a concatenation makes the
    // comparison fail.
    QString of(const QString &number, const char *sql) const
    {
        return committed(QString::fromLatin1(sql), {{QStringLiteral("N"), number}}).toString();
    }

    // Adds up the rows of the five order tables, so a leftover in any of them shows as a changed
    // total. RDB$DATABASE is Firebird's one-row table, used here to select a bare expression.
    int orderRows() const
    {
        return committed(QStringLiteral("select (select count(*) from ASSEMBLYHEADER) + (select count(*) from "
                                        "ASSEMBLYSTEPS) + (select count(*) from ASSEMBLYRESOURCES) + (select count(*) "
                                        "from ASSEMBLYLINES) + (select count(*) from ASSEMBLYOUTPUTS) from RDB$DATABASE"))
            .toInt();
    }

    // Returns the text of a refusal, whether raised by the program or by the database, and an
    // empty string when the call went through. Other exceptions pass on and fail the test.
    static QString refusal(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const core::RecordRefused &e) {
            return e.text();
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(AssemblyInOneCallTest, RefusalsComeBeforeAnythingIsWritten)
{
    const int before = orderRows();
    EXPECT_EQ(refusal([&] { make(QStringLiteral("ZZZ"), 1, kMonday); }), QStringLiteral("No such Item Code"));
    rows({QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Manual'")});
    // Three spaces count as no number at all under manual numbering.
    EXPECT_EQ(refusal([&] { make(QStringLiteral("KIT"), 1, kMonday, false, QStringLiteral("   ")); }),
              QStringLiteral("An Order Number is required"));
    EXPECT_EQ(orderRows(), before);
    // A refused call must also leave no transaction open, since this one is shared by later calls.
    EXPECT_FALSE(transaction()->inTransaction());

    // Manual numbering takes the number as given; an item found only
    // ignoring case is still the item.
    EXPECT_EQ(make(QStringLiteral("lone"), 1, kMonday, false, QStringLiteral("M-1")), QStringLiteral("M-1"));
    // The order keeps the code as typed, "lone", while description and unit come from the LONE row
    // that was matched.
    EXPECT_EQ(of(QStringLiteral("M-1"), "select ITEMCODE || '|' || ITEMDESCRIPTION || '|' || ITEMUNIT from "
                                        "ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("lone|No bill|BX"));
}

TEST_F(AssemblyInOneCallTest, AutomaticNumbersSkipNumbersHeldInAnyCase)
{
    // The sequence gives 701 first. AO701 differs from this row only in case, so it counts as
    // taken and the next order gets AO702.
    exec(QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMCODE, ORDERQTY) values ('ao701', 'KIT', 1)"));
    refreshReads();
    // The number given is ignored under automatic numbering.
    EXPECT_EQ(make(QStringLiteral("LONE"), 1, kMonday, false, QStringLiteral("MINE")), QStringLiteral("AO702"));
    // The skipped number is used up: the next order continues with 703 and does not try 701 again.
    EXPECT_EQ(make(QStringLiteral("LONE"), 1, kMonday), QStringLiteral("AO703"));
}

TEST_F(AssemblyInOneCallTest, ThePlanFromTheBillAndTheWorkingWeek)
{
    // Start is the required date less the lead time, but not before today: 4 March less 5 days is
    // 27 February, so 1 March is used. Finish adds the run time within working hours. For 250 KITs
    // that is 50 hours at 8 a day: 40 fill Monday 8 to Friday 12 March, 8 more fill Monday 15, and
    // the last 2 fall on Tuesday 16. The 39 hours are four full days and 7 hours of Friday, ending
    // at 16:00.
    struct Case {
        const char *what;
        int lead;
        double duration, per;
        const char *scale;
        bool setupUsed;
        double qty;
        QDate required;
        const char *expected; // duration scale lead start finish setup
    } cases[] = {
        {"lead 5, required in 3 days: starts today", 5, 2, 10, "Hours", false, 5, kMonday.addDays(3),
         "1 Hours 5 2027-03-01 2027-03-01 -"},
        {"2 hours per 10 of 25: 300 working minutes, 08:00 to 14:00", 0, 2, 10, "Hours", false, 25, kMonday.addDays(7),
         "5 Hours 0 2027-03-08 2027-03-08 -"},
        {"50 working hours from Monday: Tuesday of the next week", 0, 2, 10, "Hours", false, 250, kMonday.addDays(7),
         "50 Hours 0 2027-03-08 2027-03-16 -"},
        {"lead 2 from a later date", 2, 30, 1, "Minutes", false, 10, kMonday.addDays(9),
         "300 Minutes 2 2027-03-08 2027-03-08 -"},
        {"39 hours end Friday 16:00", 0, 2, 10, "Hours", false, 195, kMonday.addDays(7),
         "39 Hours 0 2027-03-08 2027-03-12 -"},
        // The set-up is clock time: 9 hours after Friday 16:00 is Saturday.
        {"and a set-up of 9 hours by the clock", 0, 2, 10, "Hours", true, 195, kMonday.addDays(7),
         "39 Hours 0 2027-03-08 2027-03-13 9"},
        {"no quantity per duration: no run time", 0, 2, 0, "Hours", false, 25, kMonday.addDays(7),
         "0 Hours 0 2027-03-08 2027-03-08 -"},
    };
    // Every case sets the rule and all four plan fields of the bill, so nothing carries over from
    // the case before. The 9 hours of set-up stay as SetUp left them and count only where
    // setupUsed is true.
    for (const Case &c : cases) {
        rows({QStringLiteral("update ASSEMBLYRULES set SETUPUSED=%1").arg(c.setupUsed ? 1 : 0)});
        exec(QStringLiteral("update BOMMASTER set ASSEMBLYLEADTIME=:L, ASSEMBLYDURATION=:D, ASSEMBLYDURATIONPER=:P, "
                            "ASSEMBLYDURATIONSCALE=:S where ITEMCODE='KIT'"),
             {{QStringLiteral("L"), c.lead}, {QStringLiteral("D"), c.duration}, {QStringLiteral("P"), c.per},
              {QStringLiteral("S"), QLatin1String(c.scale)}});
        refreshReads();
        const QString n = make(QStringLiteral("KIT"), c.qty, c.required);
        // A set-up duration that was not used is expected to be null, shown as "-", and not 0.
        EXPECT_EQ(of(n, "select cast(ORDERDURATION as integer) || ' ' || DURATIONSCALE || ' ' || LEADTIME || ' ' || "
                        "ORDERSTARTDATE || ' ' || ORDERFINISHDATE || ' ' || coalesce(cast(cast(ORDERSETUPDURATION as "
                        "integer) as varchar(10)), '-') from ASSEMBLYHEADER where ORDERNUMBER=:N"),
                  QLatin1String(c.expected))
            << c.what;
    }
}

TEST_F(AssemblyInOneCallTest, FromTheBillHeaderStepsResourcesAndPhantomExpandedLines)
{
    const QString n = make(QStringLiteral("KIT"), 5, kMonday.addDays(7));
    // The six quantity and cost fields are added together and must give 0. A null in any one of
    // them would make the whole text null, so this also proves that each was filled.
    EXPECT_EQ(of(n, "select ITEMCODE || '|' || ITEMDESCRIPTION || '|' || ITEMUNIT || '|' || ORDERSTATUS || '|' || "
                    "ORDERDATE || '|' || REQUIREDDATE || '|' || SOURCETYPE || '|' || SOURCEREFERENCE || '|' || "
                    "cast(SOURCESYSUNIQUEID as integer) || '|' || SOURCENAME || '|' || cast(ORDERQTY as integer) || '|' "
                    "|| cast(COMPLETEQTY + QTYPERCENTAGE + PLANNEDCOSTS + ACTUALCOSTS + COSTPERCENTAGE + WIPVALUE as "
                    "integer) || '|' || cast(ORDERNOTES as varchar(100)) from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("KIT|Kit|EA|Open|2027-03-01|2027-03-08|Sales Order|SO9|123|Harbour Marine|5|0|"
                             "Torque to spec"));
    // Both steps of the bill are copied with their sequence and texts; B has no instructions and
    // must stay null, shown as "-".
    EXPECT_EQ(of(n, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || STEPDESCRIPTION || ' ' || "
                    "coalesce(cast(STEPINSTRUCTIONS as varchar(100)), '-'), '|') from (select * from ASSEMBLYSTEPS "
                    "where ORDERNUMBER=:N order by STEPSEQUENCE)"),
              QStringLiteral("10 A Frame Square it|20 B Pack -"));
    EXPECT_EQ(of(n, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || RESOURCETYPE || ' ' || RESOURCENAME) "
                    "from ASSEMBLYRESOURCES where ORDERNUMBER=:N"),
              QStringLiteral("10 A Asset PRESS1"));
    // SUB is a phantom: its BOLT takes its place, 3 for each of the 10 SUBs,
    // on the step SUB is on; the lines are numbered afresh.
    EXPECT_EQ(of(n, "select list(LINENUMBER || ' ' || STEPSEQUENCE || ' ' || STEPNAME || ' ' || CODETYPE || ' ' || "
                    "LINECODE || ' ' || LINEDESCRIPTION || ' ' || LINEUNIT || ' ' || cast(ORDERQTY as integer) || ' ' "
                    "|| LINESTATUS || ' ' || coalesce(RUNORSETUP, '-') || ' ' || coalesce(POSITIONREFERENCE, '-') || "
                    "' ' || coalesce(cast(LINENOTES as varchar(100)), '-'), '|') from (select * from ASSEMBLYLINES where ORDERNUMBER=:N "
                    "order by LINENUMBER)"),
              QStringLiteral("10 10 A Item Code BOLT Bolt EA 30 Open Run P1 Thread lock|"
                             "20 20 B Item Code NUT Nut EA 20 Open - - -"));
    // The joins hold only if each line carries its header's id and points to a bill line with the
    // same code. Both lines must pass, with their costs and issued quantity stored as 0 and not
    // null.
    EXPECT_EQ(of(n, "select count(*) from ASSEMBLYLINES L join ASSEMBLYHEADER H on H.SYSUNIQUEID = L.HEADERSYSUNIQUEID "
                    "join BOMLINES B on B.SYSUNIQUEID = L.ORIGINALBOMLINEID and B.LINECODE = L.LINECODE "
                    "where L.ORDERNUMBER=:N and H.ORDERNUMBER=:N and L.ORDERUNITCOST = 0 and L.TOTALISSUEDQTY = 0 "
                    "and L.ACTUALUNITCOST = 0"),
              QStringLiteral("2"));
    // The BOLT line must refer back to the line in SUB's bill where it was found, not to the KIT
    // line that named SUB.
    EXPECT_EQ(of(n, "select B.ITEMCODE from ASSEMBLYLINES L join BOMLINES B on B.SYSUNIQUEID = L.ORIGINALBOMLINEID "
                    "where L.ORDERNUMBER=:N and L.LINECODE='BOLT'"),
              QStringLiteral("SUB"));
    // The database's main product output comes with the header.
    EXPECT_EQ(of(n, "select list(OUTPUTSTYLE || ' ' || OUTPUTCODE) from ASSEMBLYOUTPUTS where ORDERNUMBER=:N"),
              QStringLiteral("MainProduct KIT"));

    // With a bill there is no default step, whatever is asked.
    const QString second = make(QStringLiteral("KIT"), 5, kMonday.addDays(7), true);
    // The bill's steps A and B make 2; a default step added on top would make 3.
    EXPECT_EQ(of(second, "select count(*) from ASSEMBLYSTEPS where ORDERNUMBER=:N"), QStringLiteral("2"));
}

TEST_F(AssemblyInOneCallTest, WithoutABillTheHeaderAndTheDefaultStepWhenAsked)
{
    // The item's own lead time, counted back even past today.
    const QString plain = make(QStringLiteral("LONE"), 3, kMonday.addDays(2));
    // Wednesday 3 March less 4 days is Saturday 27 February. Unlike an order with a bill, it is
    // neither moved up to today nor off the weekend, and with no run time the finish equals the
    // start. The brackets show that the notes are empty but not null, since a null would blank the
    // whole text.
    EXPECT_EQ(of(plain, "select LEADTIME || ' ' || cast(ORDERDURATION as integer) || ' ' || DURATIONSCALE || ' ' || "
                        "ORDERSTARTDATE || ' ' || ORDERFINISHDATE || ' ' || ITEMUNIT || ' [' || cast(ORDERNOTES as varchar(100)) || ']' "
                        "from ASSEMBLYHEADER where ORDERNUMBER=:N"),
              QStringLiteral("4 0 Hours 2027-02-27 2027-02-27 BX []"));
    EXPECT_EQ(of(plain, "select count(*) from ASSEMBLYSTEPS where ORDERNUMBER=:N"), QStringLiteral("0"));
    EXPECT_EQ(of(plain, "select count(*) from ASSEMBLYLINES where ORDERNUMBER=:N"), QStringLiteral("0"));

    // The default step takes its name from the DEFAULTSTEPNAME option, and its description is
    // built from the item code. No department is set, so that column stays null.
    const QString stepped = make(QStringLiteral("LONE"), 3, kMonday.addDays(2), true);
    EXPECT_EQ(of(stepped, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || STEPDESCRIPTION || ' ' || "
                          "coalesce(DEPARTMENTCODE, 'none')) from ASSEMBLYSTEPS where ORDERNUMBER=:N"),
              QStringLiteral("10 GENERAL Assembly of LONE none"));
}

TEST_F(AssemblyInOneCallTest, AnOrderIsWrittenWholeOrNotAtAll)
{
    const int before = orderRows();
    // A component line the database refuses: no header, step or resource
    // of the order stays.
    exec(QStringLiteral("alter table ASSEMBLYLINES add constraint ASSEMBLYLINES_NONUT check (LINECODE is distinct from "
                        "'NUT')"));
    refreshReads();
    // KIT's bill contains NUT, so the new constraint makes this order impossible to complete. Only
    // the presence of an error matters here, not its wording.
    EXPECT_FALSE(refusal([&] { make(QStringLiteral("KIT"), 5, kMonday); }).isEmpty());
    EXPECT_EQ(orderRows(), before);
    EXPECT_FALSE(transaction()->inTransaction());
    // The constraint has to go before the next part, which itself adds a NUT line.
    exec(QStringLiteral("alter table ASSEMBLYLINES drop constraint ASSEMBLYLINES_NONUT"));
    refreshReads();

    // Inside a unit the caller holds, the order joins it: the line added
    // next finds the uncommitted header, and the caller's rollback takes
    // both.
    {
        // The unit is opened on the same transaction that make() passes on, so CreateAssemblyOrder
        // finds it already running and must leave the commit to its holder.
        db::UnitOfWork unit(transaction());
        const QString n = make(QStringLiteral("LONE"), 1, kMonday);
        EXPECT_EQ(production::InsertAssemblyLine(n, 2, 10, QStringLiteral("Item Code"), QStringLiteral("NUT"),
                                                 QStringLiteral("Nut"), QStringLiteral("GENERAL"), QStringLiteral("EA"),
                                                 QString(), QStringLiteral("Run"), QString(), transaction()),
                  1);
        // The read takes the same transaction, as the rows are not visible outside it yet. Joining
        // on HEADERSYSUNIQUEID shows that the line picked up the id of the uncommitted header.
        EXPECT_EQ(db::selectValue(core::companyDatabase(),
                                  QStringLiteral("select count(*) from ASSEMBLYLINES L join ASSEMBLYHEADER H on "
                                                 "H.SYSUNIQUEID = L.HEADERSYSUNIQUEID where H.ORDERNUMBER=:N"),
                                  {{QStringLiteral("N"), n}}, transaction())
                      .toInt(),
                  1);
        EXPECT_EQ(orderRows(), before); // nothing committed yet
        unit.rollback();
    }
    // The rollback removes the order and the added line together, so the committed total is back
    // where it began.
    EXPECT_EQ(orderRows(), before);
}

TEST_F(AssemblyInOneCallTest, PhantomContentsOfTheDatabase)
{
    // Asks the database procedure directly, so its arithmetic is tested apart from the making of
    // an order. The answer gives line number, step, component and quantity.
    const QString contents = QStringLiteral(
        "select list(COMPONENTLINENUMBER || ' ' || PARENTSTEPNAME || ' ' || COMPONENTCODE || ' ' || COMPONENTQTY, "
        "'|') from GET_PHANTOMCONTENTS(:I, :Q)");
    auto contentsOf = [&](const char *item, double qty) {
        return committed(contents, {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("Q"), qty}}).toString();
    };
    // All cases ask for 5 KITs. With a SUB batch of 4, the 10 SUBs need 10 * 3 / 4 = 7.5 bolts. A
    // set-up line stays at 4 instead of growing to 20, and 10 percent scrap turns 20 nuts into 22.
    // With a KIT batch of 3, nuts are 5 * 4 / 3 = 6.6667, and 10/3 SUBs give exactly 10 bolts,
    // where the rounded 3.3333 would give 9.9999.
    struct Case {
        const char *what;
        QStringList change;
        const char *expected;
    } cases[] = {
        {"as the bill stands", {}, "10 A BOLT 30.0000|20 B NUT 20.0000"},
        {"the phantom's own batch: 3 bolts make 4 SUBs",
         {QStringLiteral("update BOMMASTER set BATCHQTY=4 where ITEMCODE='SUB'")},
         "10 A BOLT 7.5000|20 B NUT 20.0000"},
        {"a set-up line once per order",
         {QStringLiteral("update BOMLINES set RUNORSETUP='Setup' where ITEMCODE='KIT' and LINECODE='NUT'")},
         "10 A BOLT 30.0000|20 B NUT 4.0000"},
        {"scrap on top of the run",
         {QStringLiteral("update BOMLINES set LINESCRAPPERCENT=10 where ITEMCODE='KIT' and LINECODE='NUT'")},
         "10 A BOLT 30.0000|20 B NUT 22.0000"},
        // 2 SUBs for every 3 kits: 3.3333 SUBs shown, but the bolts of the
        // exact 10/3, not of the rounded figure.
        {"a batch of 3 kits", {QStringLiteral("update BOMMASTER set BATCHQTY=3 where ITEMCODE='KIT'")},
         "10 A BOLT 10.0000|20 B NUT 6.6667"},
        {"a SUB that is no phantom stays a line",
         {QStringLiteral("update BOMMASTER set ISAPHANTOM=0 where ITEMCODE='SUB'")}, "10 A SUB 10.0000|20 B NUT 20.0000"},
    };
    for (const Case &c : cases) {
        // Each change is tried on its own and undone.
        db::Database &d = testsupport::sharedAttachment(company);
        // The changes are never committed, so the query has to be given this transaction to see
        // them; contentsOf() reads committed data and would not.
        db::Transaction t(&d);
        t.start();
        for (const QString &sql : c.change)
            db::execSql(d, sql, {}, &t);
        const QString answer =
            db::selectValue(d, contents, {{QStringLiteral("I"), QStringLiteral("KIT")}, {QStringLiteral("Q"), 5}}, &t)
                .toString();
        // Rolled back before the comparison, so the bill is restored whatever the result.
        t.rollback();
        EXPECT_EQ(answer, QLatin1String(c.expected)) << c.what;
    }

    // Twenty phantom levels are expanded; one more is refused, and an order
    // of it leaves nothing.
    for (int i = 1; i <= 21; ++i) {
        const QByteArray code = "P" + QByteArray::number(i);
        // All 21 items and bills are inserted before any line, because bomLine() looks up the
        // description of the next item in the chain.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values (:I, :I, 'EA')"),
             {{QStringLiteral("I"), QLatin1String(code)}});
        bill(code.constData(), true);
    }
    for (int i = 1; i <= 21; ++i) {
        const QByteArray code = "P" + QByteArray::number(i);
        // Each phantom holds one of the next, P1 to P21, and the last holds a BOLT, so the chain
        // ends in a real component.
        const QByteArray next = i < 21 ? "P" + QByteArray::number(i + 1) : QByteArray("BOLT");
        bomLine(code.constData(), 10, "S", 10, next.constData(), 1);
    }
    for (const char *top : {"DEEP", "DEEPER"}) {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values (:I, :I, 'EA')"),
             {{QStringLiteral("I"), QLatin1String(top)}});
        bill(top, false);
    }
    // Starting at P2 passes through P2 to P21, exactly 20 phantoms; starting at P1 passes through
    // 21 and goes over the limit.
    bomLine("DEEP", 10, "T", 10, "P2", 2);
    bomLine("DEEPER", 10, "T", 10, "P1", 2);
    refreshReads();
    // 3 DEEPs with 2 of P2 each, and 1 at every level below, give 6 bolts. They stand on step T of
    // DEEP, not on the S of the phantoms.
    EXPECT_EQ(contentsOf("DEEP", 3), QStringLiteral("10 T BOLT 6.0000"));
    const int before = orderRows();
    // The limit is enforced in the database, and its message may come with other text around it,
    // so only the sentence itself is looked for.
    EXPECT_TRUE(refusal([&] { make(QStringLiteral("DEEPER"), 3, kMonday); })
                    .contains(QLatin1String("Phantom sub-assemblies nest more than 20 levels")));
    EXPECT_EQ(orderRows(), before);
}

TEST_F(AssemblyInOneCallTest, LinesStepsAndOutputsAddedToAnOrder)
{
    const QString n = make(QStringLiteral("LONE"), 1, kMonday);
    db::Transaction *t = transaction();
    rows({QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION) values ('WELD', 'Weld seams')")});

    // The order has no WELD step at this point; the line is accepted all the same, and the check
    // below expects its STEPSEQUENCE to be null.
    EXPECT_EQ(production::InsertAssemblyLine(n, 2.5, 30, QStringLiteral("Descriptor Code"), QStringLiteral("PAINT"),
                                             QStringLiteral("Paint"), QStringLiteral("WELD"), QStringLiteral("L"),
                                             QStringLiteral("R2"), QStringLiteral("Setup"), QStringLiteral("Blue"), t),
              1);
    // An unknown order number is not refused: the line is written and counted as 1, with a
    // HEADERSYSUNIQUEID of 0.
    EXPECT_EQ(production::InsertAssemblyLine(QStringLiteral("NOPE"), 1, 10, QStringLiteral("Item Code"),
                                             QStringLiteral("NUT"), QString(), QString(), QString(), QString(),
                                             QString(), QString(), t),
              1);
    EXPECT_FALSE(t->inTransaction()); // each committed at once
    // The join here is on the order number, so that iif can compare the two ids and report "lost"
    // if the line was not tied to its header. The three amounts must add up to 0, and a null among
    // them would blank the text.
    EXPECT_EQ(of(n, "select L.LINENUMBER || ' ' || L.CODETYPE || ' ' || L.LINECODE || ' ' || L.LINEDESCRIPTION || ' ' || "
                    "L.STEPNAME || ' ' || coalesce(cast(L.STEPSEQUENCE as varchar(10)), 'null') || ' ' || L.LINEUNIT || ' ' || L.ORDERQTY "
                    "|| ' ' || L.LINESTATUS || ' ' || L.POSITIONREFERENCE || ' ' || L.RUNORSETUP || ' ' || cast(L.LINENOTES as varchar(100)) "
                    "|| ' ' || cast(L.ORDERUNITCOST + L.TOTALISSUEDQTY + L.ACTUALUNITCOST as integer) || ' ' || "
                    "iif(L.HEADERSYSUNIQUEID = H.SYSUNIQUEID, 'keyed', 'lost') from ASSEMBLYLINES L join "
                    "ASSEMBLYHEADER H on H.ORDERNUMBER = L.ORDERNUMBER where L.ORDERNUMBER=:N"),
              QStringLiteral("30 Descriptor Code PAINT Paint WELD null L 2.5000 Open R2 Setup Blue 0 keyed"));
    EXPECT_EQ(of(QStringLiteral("NOPE"), "select HEADERSYSUNIQUEID from ASSEMBLYLINES where ORDERNUMBER=:N"),
              QStringLiteral("0"));

    // The description comes from STEPNAMES by exact name, so "weld" in lower case finds none and
    // stays null, shown as "-". Its instructions, given as a null QString, are stored as empty
    // text and not null, which is why the expected string ends in a space.
    EXPECT_EQ(production::AddAssemblyStep(n, QStringLiteral("WELD"), 20, QStringLiteral("Both sides"), t), 1);
    EXPECT_EQ(production::AddAssemblyStep(n, QStringLiteral("weld"), 30, QString(), t), 1);
    EXPECT_EQ(of(n, "select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || coalesce(STEPDESCRIPTION, '-') || ' ' || "
                    "coalesce(cast(STEPINSTRUCTIONS as varchar(100)), '-'), '|') from (select * from ASSEMBLYSTEPS "
                    "where ORDERNUMBER=:N order by STEPSEQUENCE)"),
              QStringLiteral("20 WELD Weld seams Both sides|30 weld - "));

    // The numbers are 8 to be made, 10 percent of the cost, 3 receipted and 1 scrapped.
    EXPECT_EQ(production::AddAssemblyOutput(n, QStringLiteral("ByProduct"), QStringLiteral("SCRAP"),
                                            QStringLiteral("Offcuts"), 8, QStringLiteral("KG"), 10, 3, 1, t),
              1);
    refreshReads();
    const production::AssemblyOutputQuantities got =
        production::GetAssemblyOutputQuantities(n, QStringLiteral("SCRAP"));
    // Remaining is 8 less the 3 receipted, 5; the 1 scrapped is not taken off, which would give 4.
    EXPECT_EQ(got.RemainingQty, 5);
    EXPECT_EQ(got.Description, QStringLiteral("Offcuts"));
    EXPECT_EQ(got.Unit, QStringLiteral("KG"));
    EXPECT_EQ(got.CostPercent, 10);
    EXPECT_EQ(got.OutputQty, 8);
    EXPECT_EQ(of(n, "select cast(RECEIPTEDQTY as integer) || ' ' || cast(SCRAPQTY as integer) || ' ' || OUTPUTSTYLE "
                    "from ASSEMBLYOUTPUTS where ORDERNUMBER=:N and OUTPUTCODE='SCRAP'"),
              QStringLiteral("3 1 ByProduct"));

    // An output the order does not have is no error: the result comes back with zeros and empty
    // texts, so a caller cannot tell it from an output with nothing in it by RemainingQty alone.
    const production::AssemblyOutputQuantities none =
        production::GetAssemblyOutputQuantities(n, QStringLiteral("NOSUCH"));
    EXPECT_EQ(none.RemainingQty, 0);
    EXPECT_EQ(none.OutputQty, 0);
    EXPECT_EQ(none.CostPercent, 0);
    EXPECT_TRUE(none.Description.isEmpty());
    EXPECT_TRUE(none.Unit.isEmpty());
}

} // namespace
