// The statements an edit view derives from its two selects: the texts for
// the select shapes a firm writes, what is left unwritten (other tables,
// expressions, a column twice, computed columns, names the database does
// not know), and the header and lines datasets on a company copy with two
// user-defined tables: posts, the link of a new line, and a header deleted
// with its lines.
#include "../scripting/scripttest.h"

#include "customscreens/editview/editviewsql.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "setup/customisation/userdeftables.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using customscreens::EditViewStatements;

// A field as the database describes it: relation is the table it comes from, origin the column
// inside that table. Without an origin the column takes the field's own name, so the third
// argument matters just for a column selected under another name, as REGO2 is for REGO below.
db::FieldDef tableField(const QString &name, const QString &relation, const QString &origin = QString())
{
    db::FieldDef f;
    f.name = name;
    f.relation = relation;
    f.origin = origin.isEmpty() ? name : origin;
    return f;
}

// A field without relation and origin, as a cast or a concatenation yields. Nothing in it tells
// which column it reads, so a header can find that out just from the text of the select item.
db::FieldDef expressionField(const QString &name)
{
    db::FieldDef f;
    f.name = name;
    return f;
}

// The catalogue as the statements see it: the vehicles with a computed
// label, the services, and the customers.
QStringList fakeColumns(const QString &table)
{
    // QString compares with case, so a table has to be asked for in these capitals to be found.
    // The lists hold more columns than the tests select, which shows that the statements go by the
    // fields and not by the catalogue.
    if (table == QLatin1String("TVNDEF_VEHICLES"))
        return {"SYSUNIQUEID", "HEADERSYSUNIQUEID", "REGO", "ODOMETER", "ACTIVE", "CUSTOMER"};
    if (table == QLatin1String("TVNDEF_VEHICLESERVICES"))
        return {"SYSUNIQUEID", "HEADERSYSUNIQUEID", "SERVICE", "SERVICEDATE"};
    if (table == QLatin1String("CUSTOMERMASTER"))
        return {"CUSTOMER", "CUSTOMERINVOICENAME"};
    // An unknown table has no columns rather than raising an error.
    // ASelectOfNoTableOfTheDatabaseWritesNothing rests on this empty answer.
    return {};
}

// Three fields, though a star on this table would bring more. The expected insert and update name
// just these three, so the statements follow the field list that is handed in and not the star in
// the select.
const QVector<db::FieldDef> kVehicleFields{tableField("SYSUNIQUEID", "TVNDEF_VEHICLES"),
                                           tableField("REGO", "TVNDEF_VEHICLES"),
                                           tableField("ACTIVE", "TVNDEF_VEHICLES")};

// Whole texts are compared, so spaces and capitals count. The select's own words stay as typed,
// but its order clause comes back as ORDER BY in capitals even from "Order By", and an alias v is
// written V in the added condition. The key has to stand before the order clause because SQL takes
// no condition after it.
TEST(EditViewSql, HeaderRefreshJoinsTheKeyToTheSelectBeforeItsOrder)
{
    struct Case {
        const char *select;
        const char *refresh;
    };
    // With a WHERE of its own the select gets the key joined by "and", without one the key opens a
    // "where". The brackets around the OR are needed because AND binds tighter: ACTIVE=1 or
    // REGO='X' and the key would bring back each active vehicle instead of one row.
    const Case cases[] = {
        {"select * from TVNDEF_VEHICLES where ACTIVE=1",
         "select * from TVNDEF_VEHICLES where ACTIVE=1 and TVNDEF_VEHICLES.SYSUNIQUEID=:SYSUNIQUEID"},
        {"select * from TVNDEF_VEHICLES order by REGO",
         "select * from TVNDEF_VEHICLES where TVNDEF_VEHICLES.SYSUNIQUEID=:SYSUNIQUEID ORDER BY REGO"},
        {"select * from TVNDEF_VEHICLES", "select * from TVNDEF_VEHICLES where TVNDEF_VEHICLES.SYSUNIQUEID=:SYSUNIQUEID"},
        {"select * from TVNDEF_VEHICLES where ACTIVE=1 Order By REGO desc, ODOMETER",
         "select * from TVNDEF_VEHICLES where ACTIVE=1 and TVNDEF_VEHICLES.SYSUNIQUEID=:SYSUNIQUEID "
         "ORDER BY REGO desc, ODOMETER"},
        // An OR of its own would otherwise take the key into one branch only.
        {"select * from TVNDEF_VEHICLES where ACTIVE=1 or REGO='X'",
         "select * from TVNDEF_VEHICLES where (ACTIVE=1 or REGO='X') and TVNDEF_VEHICLES.SYSUNIQUEID=:SYSUNIQUEID"},
        // A WHERE inside a sub-select is not the select's own.
        {"select v.*, (select count(*) from TVNDEF_VEHICLESERVICES s where s.HEADERSYSUNIQUEID=v.SYSUNIQUEID) as N "
         "from TVNDEF_VEHICLES v",
         "select v.*, (select count(*) from TVNDEF_VEHICLESERVICES s where s.HEADERSYSUNIQUEID=v.SYSUNIQUEID) as N "
         "from TVNDEF_VEHICLES v where V.SYSUNIQUEID=:SYSUNIQUEID"},
        // An aliased table is named by its alias.
        {"select v.REGO, v.SYSUNIQUEID from TVNDEF_VEHICLES as v where v.ACTIVE=1",
         "select v.REGO, v.SYSUNIQUEID from TVNDEF_VEHICLES as v where v.ACTIVE=1 and V.SYSUNIQUEID=:SYSUNIQUEID"},
    };
    for (const Case &c : cases) {
        const EditViewStatements s =
            customscreens::DeriveHeaderStatements(QString::fromUtf8(c.select), kVehicleFields, fakeColumns);
        EXPECT_EQ(s.refreshSql, QString::fromUtf8(c.refresh)) << c.select;
        // The table is reported by its real name even where the select gives it the alias v; the
        // alias is used just inside the refresh condition.
        EXPECT_EQ(s.table, "TVNDEF_VEHICLES") << c.select;
    }
}

// The four texts a dataset needs to write a header, from the simplest select. The condition
// ACTIVE=1 limits what is read and must not turn up in a write statement, or a vehicle set to
// inactive could no longer be saved or deleted.
TEST(EditViewSql, HeaderWritesEveryPlainFieldOfItsTable)
{
    const EditViewStatements s = customscreens::DeriveHeaderStatements(
        "select * from TVNDEF_VEHICLES where ACTIVE=1", kVehicleFields, fakeColumns);
    EXPECT_EQ(s.insertSql, "Insert into TVNDEF_VEHICLES (SYSUNIQUEID,REGO,ACTIVE) Values (:SYSUNIQUEID,:REGO,:ACTIVE)");
    // The key is among the columns set, so the row is looked up by OLD_SYSUNIQUEID, the key as it
    // was read. Looking it up by :SYSUNIQUEID would miss the row once the key field held a new
    // value.
    EXPECT_EQ(s.updateSql, "Update TVNDEF_VEHICLES set SYSUNIQUEID =:SYSUNIQUEID,REGO =:REGO,ACTIVE =:ACTIVE "
                           "where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    EXPECT_EQ(s.deleteSql, "delete from TVNDEF_VEHICLES where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    // One pair for each written field, in field order. Both sides are the same here because no
    // field has a name other than its column's.
    EXPECT_EQ(s.columnMap, "SYSUNIQUEID=SYSUNIQUEID,REGO=REGO,ACTIVE=ACTIVE");
    EXPECT_TRUE(s.readOnlyFields.isEmpty());
}

// EditViewSelectItemColumn works on the text of the select alone: no catalogue is handed in, and
// the case with the made-up table T still yields QTY. An empty answer means that the item is no
// function of one column that it can follow.
TEST(EditViewSql, SelectItemsNameTheColumnTheirFunctionReads)
{
    // The position counts from zero and is that of the field in the dataset. It agrees with the
    // place of the item in the text as long as no star stands before it.
    struct Case {
        const char *select;
        const char *field;
        int position;
        const char *column;
    };
    // In "select *, CAST(ODOMETER as integer) as ODO" the field stands at position 9 but the item
    // is the second in the text, so the name has to win over the position. In the unnamed cast no
    // item is called CAST, and position 1 picks the second one. A prefix is kept, as in
    // v.ODOMETER. A plain column, a coalesce and a concatenation all give an empty text.
    const Case cases[] = {
        {"select SYSUNIQUEID, cast(ODOMETER as varchar(20)) as ODO from TVNDEF_VEHICLES", "ODO", 1, "ODOMETER"},
        // By position when the item has no name of its own.
        {"select SYSUNIQUEID, cast(ODOMETER as varchar(20)) from TVNDEF_VEHICLES", "CAST", 1, "ODOMETER"},
        // By name wherever it stands (a star takes many positions).
        {"select *, CAST(ODOMETER as integer) as ODO from TVNDEF_VEHICLES", "ODO", 9, "ODOMETER"},
        {"select HEADERSYSUNIQUEID, sum(QTY) as TOTAL from T group by HEADERSYSUNIQUEID", "TOTAL", 1, "QTY"},
        {"select Max(v.ODOMETER) as TOP from TVNDEF_VEHICLES v", "TOP", 0, "v.ODOMETER"},
        // The innermost function decides.
        {"select max(cast(ODOMETER as integer)) as TOP from TVNDEF_VEHICLES", "TOP", 0, "ODOMETER"},
        // A comma inside brackets does not end the item.
        {"select cast(ODOMETER as numeric(15, 2)) as ODO, REGO from TVNDEF_VEHICLES", "REGO", 1, ""},
        {"select cast(ODOMETER as numeric(15, 2)) as ODO, REGO from TVNDEF_VEHICLES", "ODO", 0, "ODOMETER"},
        {"select coalesce(REGO, '') as R from TVNDEF_VEHICLES", "R", 0, ""},
        {"select REGO || ' ' || CUSTOMER as LABEL from TVNDEF_VEHICLES", "LABEL", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(customscreens::EditViewSelectItemColumn(QString::fromUtf8(c.select), QString::fromUtf8(c.field),
                                                          c.position),
                  QString::fromUtf8(c.column))
            << c.select << " / " << c.field;
}

// Nine fields go in and three are written: SYSUNIQUEID, REGO and ODO. A column goes to the first
// field that claims it, so the order of the fields decides between ODO and ODOMETER, which both
// stand for the column ODOMETER.
TEST(EditViewSql, FieldsTheTableCannotTakeAreLeftOutAndReadOnly)
{
    // CUSTOMER is a column of both tables. The cast reads c.CUSTOMER, so the prefix has to be
    // looked at: going by the bare name would write a customer's value into the vehicle. BOGUS is
    // in neither table, which leaves the field B without a column.
    const QString select =
        "select v.SYSUNIQUEID, v.REGO, cast(v.ODOMETER as varchar(20)) as ODO, c.CUSTOMERINVOICENAME, "
        "v.REGO as REGO2, v.REGO || '!' as LABEL, cast(c.CUSTOMER as varchar(50)) as CUST, "
        "cast(BOGUS as integer) as B, v.ODOMETER "
        "from TVNDEF_VEHICLES v left join CUSTOMERMASTER c on c.CUSTOMER = v.CUSTOMER order by v.REGO";
    // The fields stand in the order of the select items, as the database would return them. ODO,
    // LABEL, CUST and B carry no relation, so the text of the item at the same name or position
    // has to decide about them.
    const QVector<db::FieldDef> fields{tableField("SYSUNIQUEID", "TVNDEF_VEHICLES"),
                                       tableField("REGO", "TVNDEF_VEHICLES"),
                                       expressionField("ODO"),
                                       tableField("CUSTOMERINVOICENAME", "CUSTOMERMASTER"),
                                       tableField("REGO2", "TVNDEF_VEHICLES", "REGO"),
                                       expressionField("LABEL"),
                                       expressionField("CUST"),
                                       expressionField("B"),
                                       // The column the cast already writes.
                                       tableField("ODOMETER", "TVNDEF_VEHICLES")};
    const EditViewStatements s = customscreens::DeriveHeaderStatements(select, fields, fakeColumns);
    // The column list has the table's name, ODOMETER, and the parameter has the field's name,
    // :ODO. They differ because the dataset fills parameters from its fields while the table knows
    // just its columns.
    EXPECT_EQ(s.insertSql, "Insert into TVNDEF_VEHICLES (SYSUNIQUEID,REGO,ODOMETER) Values (:SYSUNIQUEID,:REGO,:ODO)");
    EXPECT_EQ(s.updateSql, "Update TVNDEF_VEHICLES set SYSUNIQUEID =:SYSUNIQUEID,REGO =:REGO,ODOMETER =:ODO "
                           "where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    EXPECT_EQ(s.readOnlyFields, QStringList({"CUSTOMERINVOICENAME", "REGO2", "LABEL", "CUST", "B", "ODOMETER"}));
    // One entry for each field, in field order, and empty where the field is not written. The last
    // one is empty although it is the plain column ODOMETER, since ODO took that column at place
    // three.
    EXPECT_EQ(s.sourceColumns, QStringList({"SYSUNIQUEID", "REGO", "ODOMETER", "", "", "", "", "", ""}));
    // The refresh keeps the join and the computed items, so a header read back after a post also
    // shows what the write statements leave out. The key condition uses the alias V, because
    // SYSUNIQUEID alone could be ambiguous in a select of several tables.
    EXPECT_EQ(s.refreshSql, "select v.SYSUNIQUEID, v.REGO, cast(v.ODOMETER as varchar(20)) as ODO, "
                            "c.CUSTOMERINVOICENAME, v.REGO as REGO2, v.REGO || '!' as LABEL, "
                            "cast(c.CUSTOMER as varchar(50)) as CUST, cast(BOGUS as integer) as B, v.ODOMETER "
                            "from TVNDEF_VEHICLES v left join CUSTOMERMASTER c on c.CUSTOMER = v.CUSTOMER "
                            "where V.SYSUNIQUEID=:SYSUNIQUEID ORDER BY v.REGO");
}

TEST(EditViewSql, ASelectOfNoTableOfTheDatabaseWritesNothing)
{
    // An unknown table, a procedure with a parameter in the place of a table, and a table of the
    // database system. What they share is that fakeColumns returns no columns for the name after
    // "from".
    for (const QString &select : {QStringLiteral("select * from NOSUCHTABLE"),
                                 QStringLiteral("select * from GETSOMETHING(:A)"),
                                 QStringLiteral("select 1 as SYSUNIQUEID from RDB$DATABASE")}) {
        const EditViewStatements s = customscreens::DeriveHeaderStatements(
            select, {tableField("SYSUNIQUEID", "NOSUCHTABLE")}, fakeColumns);
        EXPECT_TRUE(s.table.isEmpty()) << select.toStdString();
        // The refresh is empty too, not just the three write statements. A dataset prepared from
        // such a select can show its rows but has no text with which to change one or read one
        // again.
        EXPECT_TRUE(s.insertSql.isEmpty() && s.updateSql.isEmpty() && s.deleteSql.isEmpty() && s.refreshSql.isEmpty())
            << select.toStdString();
        // Its relation does not help the field: with no table to write to it is read-only.
        EXPECT_EQ(s.readOnlyFields, QStringList{"SYSUNIQUEID"});
    }
}

// The link condition uses two different parameters. Opening the lines compares with :SYSUNIQUEID,
// the key of the header; the refresh of one line compares with :HEADERSYSUNIQUEID, the value in
// the line itself, and adds the line's old key so that a single row comes back.
TEST(EditViewSql, LinesAreLinkedToTheirHeaderBeforeTheirOrder)
{
    struct Case {
        const char *select;
        const char *linked;
        const char *refresh;
    };
    // In the refresh each condition has brackets of its own, and the select's condition comes
    // first: (SERVICE <> '') and ( link ) and ( key ). The opening select joins the same condition
    // without brackets. In both the order clause moves to the end.
    const Case cases[] = {
        {"select * from TVNDEF_VEHICLESERVICES",
         "select * from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=:SYSUNIQUEID",
         "select * from TVNDEF_VEHICLESERVICES WHERE ( HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID ) and "
         "( TVNDEF_VEHICLESERVICES.SYSUNIQUEID = :OLD_SYSUNIQUEID )"},
        {"select * from TVNDEF_VEHICLESERVICES order by SERVICEDATE",
         "select * from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=:SYSUNIQUEID ORDER BY SERVICEDATE",
         "select * from TVNDEF_VEHICLESERVICES WHERE ( HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID ) and "
         "( TVNDEF_VEHICLESERVICES.SYSUNIQUEID = :OLD_SYSUNIQUEID ) ORDER BY SERVICEDATE"},
        // A condition of its own stays, joined with the link.
        {"select * from TVNDEF_VEHICLESERVICES where SERVICE <> '' order by SERVICEDATE",
         "select * from TVNDEF_VEHICLESERVICES where SERVICE <> '' and HEADERSYSUNIQUEID=:SYSUNIQUEID "
         "ORDER BY SERVICEDATE",
         "select * from TVNDEF_VEHICLESERVICES WHERE (SERVICE <> '') and ( HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID ) "
         "and ( TVNDEF_VEHICLESERVICES.SYSUNIQUEID = :OLD_SYSUNIQUEID ) ORDER BY SERVICEDATE"},
    };
    // SERVICEDATE is in the catalogue but not among the fields, so it must be absent from the
    // expected insert and update.
    const QVector<db::FieldDef> fields{tableField("SYSUNIQUEID", "TVNDEF_VEHICLESERVICES"),
                                       tableField("HEADERSYSUNIQUEID", "TVNDEF_VEHICLESERVICES"),
                                       tableField("SERVICE", "TVNDEF_VEHICLESERVICES"),
                                       expressionField("DAYS")};
    for (const Case &c : cases) {
        // LinesSelectSql needs the text alone, so the lines can be opened with it before their
        // fields are known. DeriveLinesStatements, which needs the fields, has to arrive at the
        // same select.
        EXPECT_EQ(customscreens::LinesSelectSql(QString::fromUtf8(c.select)), QString::fromUtf8(c.linked));
        const EditViewStatements s =
            customscreens::DeriveLinesStatements(QString::fromUtf8(c.select), fields, fakeColumns);
        EXPECT_EQ(s.selectSql, QString::fromUtf8(c.linked));
        EXPECT_EQ(s.refreshSql, QString::fromUtf8(c.refresh));
        // The link column is written like a plain one. Without it a new line would be stored with
        // no header and would be missing from the linked select on the next open.
        EXPECT_EQ(s.insertSql, "Insert into TVNDEF_VEHICLESERVICES (SYSUNIQUEID,HEADERSYSUNIQUEID,SERVICE) "
                               "Values (:SYSUNIQUEID,:HEADERSYSUNIQUEID,:SERVICE)");
        EXPECT_EQ(s.updateSql, "Update TVNDEF_VEHICLESERVICES set SYSUNIQUEID =:SYSUNIQUEID,"
                               "HEADERSYSUNIQUEID =:HEADERSYSUNIQUEID,SERVICE =:SERVICE "
                               "where SYSUNIQUEID = :OLD_SYSUNIQUEID");
        // The line's own key is enough to delete it; neither the link nor the select's condition
        // is repeated here.
        EXPECT_EQ(s.deleteSql, "delete from TVNDEF_VEHICLESERVICES where SYSUNIQUEID = :OLD_SYSUNIQUEID");
        // A lines field without origin has no column, whatever its select item.
        EXPECT_EQ(s.readOnlyFields, QStringList{"DAYS"});
    }
    // Joined to another table, the link names the lines' own column.
    EXPECT_EQ(customscreens::LinesSelectSql("select s.*, v.REGO from TVNDEF_VEHICLESERVICES s "
                                            "join TVNDEF_VEHICLES v on v.SYSUNIQUEID = s.HEADERSYSUNIQUEID"),
              "select s.*, v.REGO from TVNDEF_VEHICLESERVICES s join TVNDEF_VEHICLES v on "
              "v.SYSUNIQUEID = s.HEADERSYSUNIQUEID where S.HEADERSYSUNIQUEID=:SYSUNIQUEID");
}

// ---------------------------------------------------------------- on a company

class EditViewSqlCompanyTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal failure in the base class ends just its own SetUp, not this one. Without this
        // check the code below would go on to a company that may not be there.
        if (HasFatalFailure())
            return;
        db::Database &database = core::companyDatabase();
        // The lists name just the user's own columns. The table is addressed with the prefix
        // TVNDEF_ afterwards, and it also has SYSUNIQUEID, HEADERSYSUNIQUEID and the SYS columns
        // the tests read.
        setup::CreateUserDefinedTable(database, "VEHICLES",
                                      {{"REGO", "VARCHAR", 20, {}}, {"ODOMETER", "INTEGER", 0, {}},
                                       {"ACTIVE", "INTEGER", 0, {}}, {"CUSTOMER", "VARCHAR", 50, {}}});
        setup::CreateUserDefinedTable(database, "VEHICLESERVICES",
                                      {{"SERVICE", "VARCHAR", 40, {}}, {"SERVICEDATE", "DATE", 0, {}}});
        // REGOLABEL is worked out by the database and refuses to be written, which the fake
        // catalogue cannot show. VAN2 has no customer, so its joined name is null; the left join
        // below keeps it in the list all the same.
        execOn(company, {"alter table TVNDEF_VEHICLES add REGOLABEL computed by ('Rego ' || REGO)",
                         "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERINVOICENAME) values ('ACME', 'Acme Ltd')",
                         "insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, ODOMETER, ACTIVE, CUSTOMER) "
                         "values (101, 'VAN1', 1200, 1, 'ACME')",
                         "insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, ODOMETER, ACTIVE) "
                         "values (102, 'VAN2', 800, 1)",
                         "insert into TVNDEF_VEHICLESERVICES (SYSUNIQUEID, HEADERSYSUNIQUEID, SERVICE, SERVICEDATE) "
                         "values (201, 101, 'Oil', '2027-01-05')",
                         "insert into TVNDEF_VEHICLESERVICES (SYSUNIQUEID, HEADERSYSUNIQUEID, SERVICE, SERVICEDATE) "
                         "values (202, 101, 'Tyres', '2027-02-05')"});
        // Parent of the three datasets, so that one reset in TearDown deletes them together.
        owner = std::make_unique<QObject>();
        list = new db::SqlDataSet(&database, owner.get());
        // The star already brings ODOMETER, and the cast reads it a second time as ODO. That order
        // matters for the first test, where just one of the two may write the column.
        list->setSelectSql("select v.*, cast(v.ODOMETER as varchar(20)) as ODO, c.CUSTOMERINVOICENAME "
                           "from TVNDEF_VEHICLES v left join CUSTOMERMASTER c on c.CUSTOMER = v.CUSTOMER "
                           "where v.ACTIVE = :ACTIVE order by v.REGO");
        list->setParam("ACTIVE", 1);
        list->setTransaction(core::companyReadTransaction());
        list->open();
        // The header and the lines are left empty here; PrepareEditViewHeader and
        // PrepareEditViewLines give them their statements in the tests.
        header = new db::SqlDataSet(&database, owner.get());
        header->setObjectName("qryMasterEntry_");
        lines = new db::SqlDataSet(&database, owner.get());
        lines->setObjectName("DC_1");
    }

    void TearDown() override
    {
        // The datasets hold a pointer to the company database, so they go before the base class
        // takes the company down. Left to the destructor of the fixture they would go after it.
        owner.reset();
        CompanyTest::TearDown();
    }

    // Asks the company itself and not the datasets under test, so a count shows what is stored
    // rather than what a dataset holds in memory. A null comes out as 0.
    int number(const QString &sql) const { return valueFrom(company, sql).toInt(); }

    std::unique_ptr<QObject> owner;
    // These three are deleted by owner. The list is the dataset a view was opened from; the header
    // takes over its select and its parameter values.
    db::SqlDataSet *list = nullptr;
    db::SqlDataSet *header = nullptr;
    db::SqlDataSet *lines = nullptr;
};

TEST_F(EditViewSqlCompanyTest, AHeaderPostWritesOnlyItsTablesPlainColumnsAndIsReadBack)
{
    // No open is called here: after preparing, the header already holds the rows of the list. Both
    // vans are active, so two rows also show that the value 1 for :ACTIVE was taken along.
    const EditViewStatements s = customscreens::PrepareEditViewHeader(*header, *list);
    ASSERT_EQ(header->recordCount(), 2);
    EXPECT_EQ(s.table, "TVNDEF_VEHICLES");
    // The computed label, the joined name and the second ODOMETER are not
    // written; the cast writes ODOMETER.
    for (const char *name : {"REGOLABEL", "CUSTOMERINVOICENAME"}) {
        EXPECT_TRUE(s.readOnlyFields.contains(name)) << name;
        EXPECT_TRUE(header->fieldByName(name).readOnly) << name;
    }
    // In v.* the plain ODOMETER comes before the cast and claims the column, so ODO is the one
    // left read-only. The value 55 set below goes through the field ODOMETER.
    EXPECT_TRUE(s.readOnlyFields.contains("ODO"));
    EXPECT_FALSE(s.insertSql.contains("REGOLABEL"));
    EXPECT_EQ(header->fieldByName("REGO").asString(), "VAN1");

    header->append();
    // Read before the post, since the lines of a new header need its key while it is still being
    // typed.
    const qint64 key = header->fieldByName("SYSUNIQUEID").asInt64();
    EXPECT_GT(key, 0) << "the key comes from the generator as the record starts";
    header->fieldByName("REGO").setValue("VAN3");
    header->fieldByName("ODOMETER").setValue(55);
    header->fieldByName("ACTIVE").setValue(1);
    header->post();
    EXPECT_EQ(number(QStringLiteral("select ODOMETER from TVNDEF_VEHICLES where SYSUNIQUEID=%1").arg(key)), 55);
    // Read back through the refresh: the trigger's values and the computed one.
    EXPECT_EQ(header->fieldByName("SYSUNIQUEID").asInt64(), key);
    // The test has set neither this field nor the next one. They can have a value just because the
    // post was followed by a read of the stored row: 'Rego ' and VAN3 are joined by the database.
    EXPECT_EQ(header->fieldByName("REGOLABEL").asString(), "Rego VAN3");
    EXPECT_EQ(header->fieldByName("SYSUSERCREATED").asString(), "ADMIN");

    ASSERT_TRUE(header->locate("REGO", "VAN1"));
    header->edit();
    header->fieldByName("REGO").setValue("VAN1A");
    header->post();
    EXPECT_EQ(valueFrom(company, "select REGO from TVNDEF_VEHICLES where SYSUNIQUEID=101").toString(), "VAN1A");
    // The customer's name comes from the other table. It survives the update because the refresh
    // runs the select with its join and not a read of the vehicles alone.
    EXPECT_EQ(header->fieldByName("CUSTOMERINVOICENAME").asString(), "Acme Ltd");
    EXPECT_EQ(header->fieldByName("REGO").asString(), "VAN1A");
}

TEST_F(EditViewSqlCompanyTest, TheCustomEntryCopyTakesTheSavedConditionsWhenTheListHasNone)
{
    // This dataset is not opened. Saving the selection needs its conditions and parameter values,
    // not its rows.
    db::SqlDataSet original(&core::companyDatabase());
    original.setSelectSql("select * from TVNDEF_VEHICLES order by REGO");
    original.addCondition("Rego", "REGO = :REGO");
    original.setParam("REGO", "VAN2");
    const customscreens::EditViewSavedSelection saved = customscreens::SaveEditViewSelection(original);
    // A condition is saved as its name, an equals sign and its text. The text has an equals sign
    // of its own, so whoever splits the entry must do it at the first one: Rego, then REGO =
    // :REGO.
    EXPECT_EQ(saved.conditions, QStringList{"Rego=REGO = :REGO"});

    // The same select as the original but with neither condition nor value, so what narrows the
    // header can come just from the saved selection.
    db::SqlDataSet copy(&core::companyDatabase());
    copy.setTransaction(core::companyReadTransaction());
    copy.setSelectSql("select * from TVNDEF_VEHICLES order by REGO");
    customscreens::PrepareEditViewHeader(*header, copy, saved);
    // Without the saved condition both vans would be here; with it and its value VAN2 one is left.
    ASSERT_EQ(header->recordCount(), 1);
    EXPECT_EQ(header->fieldByName("REGO").asString(), "VAN2");
}

TEST_F(EditViewSqlCompanyTest, ANewLineNamesItsHeaderBeforeTheNewLineEventAndStaysAfterItsPost)
{
    customscreens::PrepareEditViewHeader(*header, *list);
    QVariant seenByEvent;
    // The header is prepared first because the lines take their link value from it. The last
    // argument is the new-line event, here used to note what the line holds at the moment the
    // event runs.
    const EditViewStatements s =
        customscreens::PrepareEditViewLines(*lines, "select * from TVNDEF_VEHICLESERVICES order by SERVICEDATE",
                                            *header, [&](db::DataSet &l) {
                                                seenByEvent = l.fieldByName("HEADERSYSUNIQUEID").value();
                                            });
    ASSERT_TRUE(header->locate("SYSUNIQUEID", 101));
    // No delay has been set on the lines in this test, so they have followed the header by the
    // time locate returns.
    ASSERT_EQ(lines->recordCount(), 2);
    // The order of the select puts Oil, of 5 January, before Tyres, of 5 February.
    EXPECT_EQ(lines->fieldByName("SERVICE").asString(), "Oil");

    lines->append();
    // The test has not set the link itself. An event that ran before the link was filled in would
    // have noted an empty value, which turns into 0 and not 101.
    EXPECT_EQ(seenByEvent.toLongLong(), 101);
    lines->fieldByName("SERVICE").setValue("Brakes");
    lines->post();
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=101"), 3);
    // The refresh found the posted line again: it is still the one shown.
    EXPECT_EQ(lines->recordCount(), 3);
    // After the post the current row must still be Brakes. Its refresh looks for the link and the
    // key together, so a line posted without its link would not be found again.
    EXPECT_EQ(lines->fieldByName("SERVICE").asString(), "Brakes");
    EXPECT_EQ(lines->fieldByName("SYSUSERCREATED").asString(), "ADMIN");

    ASSERT_TRUE(header->locate("SYSUNIQUEID", 102));
    // Van 102 has no services. An empty set of lines is a normal state and not an error.
    EXPECT_EQ(lines->recordCount(), 0);
    EXPECT_EQ(s.table, "TVNDEF_VEHICLESERVICES");
}

TEST_F(EditViewSqlCompanyTest, TheLinesFollowAHeaderOnceItRests)
{
    customscreens::PrepareEditViewHeader(*header, *list);
    customscreens::PrepareEditViewLines(*lines, "select * from TVNDEF_VEHICLESERVICES", *header);
    ASSERT_TRUE(header->locate("SYSUNIQUEID", 101));
    ASSERT_EQ(lines->recordCount(), 2);
    // Set after the first locate, so that the two lines of van 101 are there at once and the delay
    // applies just to the moves that follow.
    lines->masterDelayMs = customscreens::kEditViewLinesDelayMs;
    int opens = 0;
    QObject::connect(lines, &db::DataSet::opened, owner.get(), [&opens] { ++opens; });

    // Scrolled back and forth: the lines wait, then are read once.
    header->next();
    header->prior();
    header->next();
    // From 101 the header went to 102, back and to 102 again, yet the lines still show the two of
    // 101. Until the delay is over, header and lines do not belong together.
    EXPECT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(opens, 0);
    // qWait keeps the event loop running, which a timer needs to fire; a plain sleep would let no
    // timer through. Three times the delay leaves room for a slow machine.
    QTest::qWait(customscreens::kEditViewLinesDelayMs * 3);
    // Three moves but one read: a further move has to start the wait anew or be absorbed by it,
    // not add a read of its own.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(header->fieldByName("SYSUNIQUEID").asInt64(), 102);
    EXPECT_EQ(lines->recordCount(), 0);

    // A header read again is followed at once.
    header->prior();
    // The move to 101 would leave the lines waiting again. The refresh has to end that wait, as
    // the next checks follow without running the event loop.
    header->refresh();
    EXPECT_EQ(header->fieldByName("SYSUNIQUEID").asInt64(), 101);
    EXPECT_EQ(lines->recordCount(), 2);
}

TEST_F(EditViewSqlCompanyTest, AHeaderDeletedTakesItsLinesOrKeepsThemAll)
{
    customscreens::PrepareEditViewHeader(*header, *list);
    customscreens::PrepareEditViewLines(*lines, "select * from TVNDEF_VEHICLESERVICES", *header);
    ASSERT_TRUE(header->locate("SYSUNIQUEID", 101));

    // A line the database refuses to delete keeps the van and both services.
    execOn(company, {"create exception TEST_KEEP 'This service is kept'",
                     "create trigger TEST_KEEP_SERVICE for TVNDEF_VEHICLESERVICES before delete as begin "
                     "if (OLD.SERVICE = 'Tyres') then exception TEST_KEEP; end"});
    // The trigger refuses Tyres but not Oil. If Oil is deleted first, that has to be undone when
    // Tyres is refused, so the count of 2 below shows that the deletes stand or fall together.
    EXPECT_ANY_THROW(header->deleteRecord());
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLES where SYSUNIQUEID=101"), 1);
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=101"), 2);

    // The failed delete must leave the header open and usable, with the van still among its rows.
    EXPECT_TRUE(header->locate("SYSUNIQUEID", 101));

    // A van with two services the database lets go: all three gone at once.
    execOn(company, {"insert into TVNDEF_VEHICLESERVICES (SYSUNIQUEID, HEADERSYSUNIQUEID, SERVICE) "
                     "values (203, 102, 'Wash')",
                     "insert into TVNDEF_VEHICLESERVICES (SYSUNIQUEID, HEADERSYSUNIQUEID, SERVICE) "
                     "values (204, 102, 'Wax')"});
    ASSERT_TRUE(header->locate("SYSUNIQUEID", 102));
    // The trigger is still in place, but it stops just a service called Tyres, so Wash and Wax can
    // go with their van.
    header->deleteRecord();
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLES where SYSUNIQUEID=102"), 0);
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLESERVICES where HEADERSYSUNIQUEID=102"), 0);
    // Counted without a condition: what remains are the two services of van 101, so the delete
    // took no line of another header.
    EXPECT_EQ(number("select count(*) from TVNDEF_VEHICLESERVICES"), 2);
}

TEST_F(EditViewSqlCompanyTest, TheCatalogueKnowsOnlyItsOwnWritableColumns)
{
    // EditViewTableColumns hands back a function from a table name to its columns. It takes the
    // place that fakeColumns has in the tests on texts alone.
    const customscreens::EditViewColumnsOf columnsOf = customscreens::EditViewTableColumns(core::companyDatabase());
    const QStringList vehicles = columnsOf("TVNDEF_VEHICLES");
    EXPECT_TRUE(vehicles.contains("REGO"));
    EXPECT_TRUE(vehicles.contains("SYSUNIQUEID"));
    EXPECT_FALSE(vehicles.contains("REGOLABEL"));
    EXPECT_TRUE(columnsOf("NOSUCHTABLE").isEmpty());
    // The whole text is looked up as one table name, and no table is called that. The answer is an
    // empty list, as for a name that does not exist.
    EXPECT_TRUE(columnsOf("TVNDEF_VEHICLES; drop table X").isEmpty());
}

} // namespace
