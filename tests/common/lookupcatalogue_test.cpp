// The lookup catalogue: what a sample of numbers from each range lists (the
// statement, its order, the field it returns), every entry's statement
// prepared against the company schema, the LookupIndexes list, and lists run
// over a few rows.
#include "lookuptest.h"

#include "common/lookupcatalogue.h"

namespace {

using common::FindLookupEntry;
using common::FindParamLookupEntry;
using common::LookupEntry;
using common::LookupKind;

// Supplies the rows the list tests count and a helper that runs one catalogue entry. The rows and
// the expected counts belong together: one more active location, for instance, breaks
// ListsFollowTheirConditionAndOrder.
class LookupCatalogueTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        // Each group holds rows to be listed and rows to be left out. Warehouses and locations are
        // inserted out of order, W2 before W1, so that a sorted result proves the statement's
        // order and not the insertion order. Stock is stored at two levels to show that entry 1264
        // lists it once, and Sales View has another output type, so that entry must drop it. CLERK
        // belongs to SOUTH, which leads to station P2 and not P1. JQ is a quote and JO an open
        // order, for the two variants of 1193.
        return {
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) values ('W2', 'NORTH', 'Active')"),
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) values ('W1', 'NORTH', 'Active')"),
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) values ('W3', 'SOUTH', 'Active')"),
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) values ('W4', 'NORTH', 'InActive')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W2', 'A1', 'Active')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W1', 'B1', 'Active')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W1', 'A1', 'Active')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W1', 'OLD', 'InActive')"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('S1', 'O''Brien', 'Open')"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('S2', 'O''Brien', 'Closed')"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('S3', 'Smith', 'Open')"),
            QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                           "values ('J1', 'T1', 1, 'Multiple Job Lines can be linked to this Task')"),
            QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                           "values ('J1', 'T2', 2, 'A Single Task Bill is Linked to this Task')"),
            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL) values ('Stock', 'Items', 0, 'System')"),
            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL) values ('Stock', 'Items', 0, 'Company')"),
            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE, OUTPUTLEVEL) values ('Sales View', 'Sales', 1, 'System')"),
            QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('P1', 'NORTH')"),
            QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('P2', 'SOUTH')"),
            QStringLiteral("insert into USERMASTER (USERNAME, DEFAULTPOSSITENAME) values ('CLERK', 'SOUTH')"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('JQ', 'Quote')"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('JO', 'Open')"),
        };
    }

    // The rows of the entry's list statement, first column first.
    QStringList listRows(const LookupEntry &e, const QString &paramOne = QString())
    {
        // Statement and parameters are taken from the same entry, so the named placeholders and
        // the bound values match. Each row comes back as one text with its columns joined by '|',
        // as in 'Stock|Items', which is why the tests below pick columns by section number,
        // counted from 0.
        return rows(common::LookupListStatement(e), common::LookupStatementParams(e, paramOne));
    }
};

// --- the entries as data, a sample of each range

TEST_F(LookupCatalogueTest, SampleEntriesByRange)
{
    struct Case {
        int number;
        bool parameterised;
        // Used for plain entries only; the search among parameterised entries takes just a number.
        const char *variant;
        const char *title;
        // A null pointer skips the comparison of the statement text, as for 1193 and 1244, while
        // the other fields are still checked.
        const char *statement; // as the pick list runs it
        // Several returned fields are separated by semicolons, unlike the commas of the select
        // list.
        const char *returns;
        // For the distinct and procedure lists, such as 1201 and 3031, the key is a listed column,
        // because those statements deliver no SYSUNIQUEID.
        const char *key;
    };
    // The texts are compared character by character, spaces and line breaks included. Entry 1000
    // has no condition, so its order follows ' \n' directly; 1003 has 'where' on a line of its
    // own; 1121 has neither and ends in a space. The number 1003 occurs twice, once plain and once
    // parameterised, with different conditions. 1003 and 1101 show the same columns, but one
    // returns the location code and the other the record's key.
    const Case cases[] = {
        {1000, false, "", "Select a Pricing Level",
         "Select SYSUNIQUEID,PRICELEVEL,LEVELDESCRIPTION from PRICELEVELS \n Order By PRICELEVEL", "PRICELEVEL",
         "SYSUNIQUEID"},
        {1003, false, "", "Select a Location",
         "Select SYSUNIQUEID,WAREHOUSECODE,LOCATIONCODE,LOCATIONDESCRIPTION from LOCATIONMASTER \n"
         "where LOCATIONSTATUS<>'InActive'\n Order By WAREHOUSECODE,LOCATIONCODE",
         "LOCATIONCODE", "SYSUNIQUEID"},
        // The key is among the columns already: nothing is put in front.
        {1040, false, "", "Select an Employee",
         "Select SYSUNIQUEID,RESOURCENAME,RESOURCESTATUS,EMPLOYEEFIRSTNAME,EMPLOYEELASTNAME,DEPARTMENTCODE from "
         "RESOURCEMASTER \nwhere RESOURCETYPE='Employee' and RESOURCESTATUS<>'InActive'\n Order By RESOURCETYPE,RESOURCENAME",
         "RESOURCENAME", "SYSUNIQUEID"},
        {1048, false, "", "Select a Delivery Order",
         "select SYSUNIQUEID,DELIVERYNO,ORDERNUMBER,REQUIREDDATE,DELIVERYSTATUS from SALESDELIVERYHEADER where "
         "SALESDELIVERYHEADER.DELIVERYSTATUS = 'Shipped' and (INVOICENUMBER = '' or INVOICENUMBER is null) Order By DELIVERYNO",
         "DELIVERYNO", "SYSUNIQUEID"},
        {1086, false, "", "Select a Cost Centre",
         "Select SYSUNIQUEID,COSTCENTRECODE,COSTCENTREDESCRIPTION from COSTCENTREMASTER \n"
         "where COSTCENTRESTATUS='Active'\n Order By COSTCENTRECODE",
         "COSTCENTRECODE", "SYSUNIQUEID"},
        {1101, false, "", "Select a Location",
         "Select SYSUNIQUEID,WAREHOUSECODE,LOCATIONCODE,LOCATIONDESCRIPTION from LOCATIONMASTER \n"
         "where LOCATIONSTATUS<>'InActive'\n Order By LOCATIONCODE",
         "SYSUNIQUEID", "SYSUNIQUEID"},
        {1121, false, "", "Select Service Confirmation Text",
         "Select SYSUNIQUEID,CONFIRMATIONTEXTCODE,CONFIRMATIONSUBJECT from SERVICECONFIRMTEXT ", "CONFIRMATIONTEXTCODE",
         "SYSUNIQUEID"},
        {1139, false, "", "Select a Station ID",
         "Select SYSUNIQUEID,STATIONID,STATIONDESCRIPTION from POSSTATIONIDS \nwhere POSSITENAME=:POSSITENAME\n"
         " Order By SYSDATECREATED",
         "STATIONID", "SYSUNIQUEID"},
        {1152, false, "Supplier", "Select a Supplier Email",
         "Select SYSUNIQUEID,SUPPLIER,SUPPLIEREMAIL from SUPPLIERMASTER \n Order By SUPPLIEREMAIL", "SUPPLIEREMAIL",
         "SYSUNIQUEID"},
        {1193, false, "QuoteCosts", "Select a Job Order", nullptr, "ORDERNUMBER", "SYSUNIQUEID"},
        {1201, false, "", "Select a Team", "select Distinct(TEAMNAME) from MOBILITYTEAMS", "TEAMNAME", "TEAMNAME"},
        {1244, false, "", "Select an API Security Record", nullptr,
         "DEVELOPERNAME;PRODUCTNAME;EXPIRYDATE;SQLALLOWED;APISTYLE", "SYSUNIQUEID"},
        {1263, false, "", "Select a Layout",
         "Select SYSUNIQUEID,OUTPUTNAME,LAYOUTDESCRIPTION,LAYOUTID from OUTPUTMASTERLAYOUTS \n Order By OUTPUTNAME",
         "LAYOUTID;LAYOUTDESCRIPTION", "SYSUNIQUEID"},
        {1264, false, "", "Select an Output", "select distinct OUTPUTNAME,OUTPUTGROUP from OUTPUTMASTER where OUTPUTTYPE=0",
         "OUTPUTNAME", "OUTPUTNAME"},
        {1003, true, "", "Select a Location",
         "Select SYSUNIQUEID,WAREHOUSECODE,LOCATIONCODE,LOCATIONDESCRIPTION from LOCATIONMASTER \n"
         "where WAREHOUSECODE=:PARAMONE and LOCATIONSTATUS<>'InActive'\n Order By WAREHOUSECODE,LOCATIONCODE",
         "LOCATIONCODE", "SYSUNIQUEID"},
        {1112, true, "", "Select an Item Revision",
         "Select SYSUNIQUEID,REVISIONNO,REVISIONDESCRIPTION from ITEMREVISIONS \n"
         "where REVISIONSTATUS<>'InActive' and ITEMCODE=:PARAMONE\n Order By REVISIONNO",
         "REVISIONNO", "SYSUNIQUEID"},
        {3000, true, "", "Select an Item Unit",
         "Select SYSUNIQUEID,TOUNIT,CONVERSIONFACTOR,DISCOUNTPERCENT from ITEMUNITS \n"
         "where ITEMUNITSTATUS<>'InActive' and ITEMCODE=:PARAMONE\n Order By TOUNIT",
         "TOUNIT", "SYSUNIQUEID"},
        {3028, true, "", "Select a Feature Group",
         "Select SYSUNIQUEID,GROUPSEQUENCE,FEATUREGROUP from BOMFEATUREGROUPS \nwhere ITEMCODE=:PARAMONE\n"
         " Order By GROUPSEQUENCE",
         "FEATUREGROUP", "SYSUNIQUEID"},
        {3031, true, "", "Select a Level", "select HIERARCHALKEY from RETURN_HIERARCHYLEVELS(:PARAMONE)", "HIERARCHALKEY",
         "HIERARCHALKEY"},
        {3035, true, "", "Select a Layout", "select REPORTNAME,LAYOUTDESCRIPTION,LAYOUTID from GET_REPORTLAYOUTS(:PARAMONE)",
         "LAYOUTID", "LAYOUTID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // Plain and parameterised entries are searched separately because they share numbers, so
        // the flag has to choose the search before the number means anything.
        const LookupEntry *e = c.parameterised ? FindParamLookupEntry(c.number)
                                               : FindLookupEntry(c.number, QString::fromLatin1(c.variant));
        // The lines below dereference the entry, so a missing one ends the whole test here, and
        // the cases after it go unchecked in that run.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Number, c.number);
        EXPECT_EQ(e->Parameterised, c.parameterised);
        EXPECT_EQ(e->Title, QString::fromUtf8(c.title));
        // The braces keep the macro's own if and else from pairing with this condition.
        if (c.statement) {
            EXPECT_EQ(common::LookupListStatement(*e), QString::fromUtf8(c.statement));
        }
        EXPECT_EQ(e->ReturnFields, QString::fromLatin1(c.returns));
        EXPECT_EQ(e->KeyFieldNames, QString::fromLatin1(c.key));
    }

    // 1068, 1086 and 1116 list the same, under their own numbers and names.
    EXPECT_EQ(common::LookupListStatement(*FindLookupEntry(1068)), common::LookupListStatement(*FindLookupEntry(1116)));
    // Name is what the LookupIndexes list offers, and Title is the heading of the pick list; for
    // 1086 the two differ.
    EXPECT_EQ(FindLookupEntry(1086)->Name, QStringLiteral("Cost Centre (All)"));
    // An entry with the same list as another still has to report the number it was asked for, not
    // that of its twin.
    EXPECT_EQ(FindLookupEntry(1116)->Number, 1116);
    // The two entries of 1152 and 1193; a blank variant gives the first.
    EXPECT_EQ(FindLookupEntry(1152)->Variant, common::kLookupVariantCustomer);
    // Without a variant the choice ignores the job rules. This condition has no 'Quote', so of the
    // fixture's two job orders it lists JO and leaves out JQ.
    EXPECT_EQ(FindLookupEntry(1193)->WhereClause,
              QStringLiteral("(ORDERSTATUS='Open' or ORDERSTATUS='InProgress' or ORDERSTATUS='Finished')"));
    // The dialogs of their own.
    EXPECT_EQ(FindLookupEntry(1153)->Kind, LookupKind::QueryBuilder);
    EXPECT_EQ(FindLookupEntry(1191)->Kind, LookupKind::ConditionType);
    EXPECT_EQ(FindLookupEntry(1226)->Kind, LookupKind::FieldName);
    // A FieldName entry offers the columns of a table, so it needs TableName where a pick list
    // needs a statement.
    EXPECT_EQ(FindLookupEntry(1226)->TableName, QStringLiteral("SALESDELIVERYHEADER"));
    EXPECT_EQ(FindParamLookupEntry(3014)->Kind, LookupKind::ViewOnly);
    // A view-only list hands nothing back, so there is no returned field for the schema test to
    // look for.
    EXPECT_TRUE(FindParamLookupEntry(3014)->ReturnFields.isEmpty());
    // Additional fields of a module; none for the parameterised entries.
    EXPECT_EQ(FindLookupEntry(1063)->AdditionalFieldsModule, QStringLiteral("Labour Codes"));
    for (const LookupEntry &e : common::ParamLookupEntries())
        EXPECT_TRUE(e.AdditionalFieldsModule.isEmpty()) << e.Number;

    // Numbers without an entry.
    for (int number : {0, 1024, 1050, 1051, 1076, 1102, 1215, 1219, 1265, 999, 3036})
        EXPECT_EQ(FindLookupEntry(number), nullptr) << number;
    // A number missing among the parameterised entries is simply null there; the search does not
    // fall back to the plain entries.
    EXPECT_EQ(FindParamLookupEntry(1001), nullptr);
    // Exact counts make an entry added or dropped by accident fail here, so a deliberate change to
    // the catalogue has to update them.
    EXPECT_EQ(common::LookupEntries().size(), 257);
    EXPECT_EQ(common::ParamLookupEntries().size(), 42);
}

// A parameter never sits in the text of a condition.
TEST_F(LookupCatalogueTest, ParentValueIsAlwaysANamedParameter)
{
    for (const LookupEntry &e : common::ParamLookupEntries()) {
        SCOPED_TRACE(e.Number);
        const QString sql = common::LookupListStatement(e);
        // The placeholder is required in the finished statement, and the next line requires a
        // value under the same name; either one without the other would fail only when the list is
        // run.
        EXPECT_TRUE(sql.contains(QLatin1String(":PARAMONE"))) << sql.toStdString();
        EXPECT_TRUE(common::LookupStatementParams(e, QStringLiteral("x")).contains(common::kLookupParamOne));
    }
    // Plain entries may still have parameters of their own, as 1139 has :POSSITENAME; only the
    // parent's placeholder is ruled out, since a plain lookup has no parent value to bind.
    for (const LookupEntry &e : common::LookupEntries())
        EXPECT_FALSE(common::LookupListStatement(e).contains(QLatin1String(":PARAMONE"))) << e.Number;
}

// Every entry's list statement prepares against the company schema and
// delivers its returned fields and its grid key: every table, view,
// procedure and column the catalogue names exists.
TEST_F(LookupCatalogueTest, EveryStatementPreparesAgainstTheSchema)
{
    // The pointers refer into the catalogue's own lists, so those lists have to outlive this loop;
    // accessors that returned temporary copies would leave them dangling.
    QList<const LookupEntry *> all;
    for (const LookupEntry &e : common::LookupEntries())
        all << &e;
    for (const LookupEntry &e : common::ParamLookupEntries())
        all << &e;
    int prepared = 0;
    for (const LookupEntry *e : all) {
        // The variant belongs in the trace because entries such as 1152 and 1193 exist twice under
        // one number.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(e->Number).arg(e->Variant).toStdString());
        // Pick lists and view-only lists prepare the statement they run. For a FieldName entry
        // 'select first 0 *' delivers the table's columns without reading a row. The remaining
        // kinds have no statement and are passed over.
        QString sql;
        if (e->Kind == LookupKind::PickList || e->Kind == LookupKind::ViewOnly)
            sql = common::LookupListStatement(*e);
        else if (e->Kind == LookupKind::FieldName)
            sql = QStringLiteral("select first 0 * from ") + e->TableName;
        else
            continue;
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        q.description = QStringLiteral("nodberror");
        // A failed prepare is recorded and the loop goes on, so one run reports every broken
        // statement and not just the first.
        try {
            q.prepare();
        } catch (const std::exception &error) {
            ADD_FAILURE() << sql.toStdString() << ": " << error.what();
            continue;
        }
        // Reached only after a prepare that succeeded, so failed and passed-over entries are not
        // counted.
        ++prepared;
        // 'LAYOUTID;LAYOUTDESCRIPTION' becomes two names to look up; an empty text gives none.
        QStringList wanted = e->ReturnFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The key is added whole, without splitting, so it has to be the name of a single column.
        // An entry without a key adds a blank, which the check below passes over.
        wanted << e->KeyFieldNames;
        for (const QString &field : wanted) {
            if (!field.trimmed().isEmpty()) {
                EXPECT_GE(q.columnIndex(field.trimmed()), 0) << field.toStdString() << " in " << sql.toStdString();
            }
        }
        // Preparing checks names, but a condition that compares a column with a value of the wrong
        // type can fail only when it is run. These lists are therefore opened as well, with an
        // empty parent value; what they return does not matter here.
        if (e->Kind == LookupKind::PickList && !e->WhereClause.isEmpty()) {
            EXPECT_NO_THROW(listRows(*e)) << sql.toStdString();
        }
    }
    // The two lists hold 257 + 42 = 299 entries, and some have no statement. The floor keeps the
    // test from passing when most entries are skipped, for instance after a change to the kinds.
    EXPECT_GT(prepared, 270);
}

// The table inquiries the screens open outside the catalogue read tables
// and columns the company has.
TEST_F(LookupCatalogueTest, EveryTableInquiryReadsATableOfTheCompany)
{
    // This list is kept by hand beside the screens' own calls, so a new inquiry, or a new column
    // in one, is covered only once it is entered here as well.
    const struct {
        const char *table;
        const char *fields;
    } inquiries[] = {
        {"SALESLINEPRICECHANGES",
         "SYSUNIQUEID,CODETYPE,LINECODE,LINEUNIT,OLDPRICE,NEWPRICE,SYSUSERCREATED,SYSDATECREATED"},
        {"SALESBOMQUESTIONS", "SYSUNIQUEID,QUESTIONTEXT,ANSWERVALUE,SALESLINESYSUNIQUEID"},
        {"ITEMSELLPRICES", "ITEMCODE,PRICELEVEL,BREAK1QTY,BREAK1PERCENT,BREAK5QTY,BREAK5PERCENT"},
        {"DESCRIPTORSELLPRICES", "DESCRIPTORCODE,PRICELEVEL,BREAK1QTY,BREAK1PERCENT,BREAK5QTY,BREAK5PERCENT"},
        {"POSSESSIONS", "SYSUNIQUEID,POSSITENAME,STATIONID,EMPLOYEENAME,TIMELOGGEDIN"},
    };
    for (const auto &i : inquiries) {
        // The field text goes into the select list unchanged, so a single unknown column makes the
        // prepare throw; 'first 0' means no rows are needed.
        const QString sql =
            QStringLiteral("select first 0 %1 from %2").arg(QLatin1String(i.fields), QLatin1String(i.table));
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        q.description = QStringLiteral("nodberror");
        EXPECT_NO_THROW(q.prepare()) << sql.toStdString();
    }
}

TEST_F(LookupCatalogueTest, LookupIndexesListsEditorKindsThenNamedLookups)
{
    // Each item reads 'number;name;kind'. The first eleven form a fixed block in an order of its
    // own, and the catalogue's named lookups follow from position 11.
    const QStringList items = common::LookupIndexes();
    // Stops the test before the fixed positions below are read, since at() must not be called past
    // the end of the list.
    ASSERT_GT(items.size(), 100);
    EXPECT_EQ(items.at(0), QStringLiteral("2001;Text;Editor"));
    EXPECT_EQ(items.at(7), QStringLiteral("3000;CheckList (From Table);Editor"));
    // This item sits in the fixed block but has the kind Lookup, so position and kind have to be
    // read separately.
    EXPECT_EQ(items.at(9), QStringLiteral("5000;User Defined Lookup;Lookup"));
    EXPECT_EQ(items.at(10), QStringLiteral("6000;User Defined Combo Values;Editor"));
    EXPECT_EQ(items.at(11), QStringLiteral("1000;PriceLevel;Lookup"));
    // 1076 is offered here although FindLookupEntry returns null for it, so code that takes a
    // number from this list has to check the entry before using it.
    EXPECT_TRUE(items.contains(QStringLiteral("1076;Contract Number;Lookup")));
    EXPECT_TRUE(items.contains(QStringLiteral("1140;Payment Method - POS;Lookup")));
    // Unnamed entries are not offered.
    EXPECT_FALSE(items.join(QLatin1Char('\n')).contains(QLatin1String("1026;")));
    // Starts at 11 because the fixed block ends at 6000 and the lookups begin again at 1000. The
    // numbers have to rise strictly, so an entry with two variants, such as 1152, may appear only
    // once. A text that is not a number turns into 0 and fails as well.
    int previous = 0;
    for (int i = 11; i < items.size(); ++i) {
        const int number = items.at(i).section(QLatin1Char(';'), 0, 0).toInt();
        EXPECT_GT(number, previous) << items.at(i).toStdString();
        previous = number;
    }
}

TEST_F(LookupCatalogueTest, ListColumnsPutTheHiddenKeyFirst)
{
    // The key is put in front of the entry's two columns, with the caption ID. The flags stop
    // after the key's 'F', so there can be fewer flags than columns, while the captions cover all
    // three.
    const common::LookupColumns plain = common::LookupListColumns(*FindLookupEntry(1002));
    EXPECT_EQ(plain.FieldList, QStringLiteral("SYSUNIQUEID,STANDARDUNIT,UNITDESCRIPTION"));
    EXPECT_EQ(plain.ColumnFlags, QStringLiteral("F,"));
    EXPECT_EQ(plain.ColumnCaptions, QStringLiteral("ID,Unit,Description,"));

    // Here the entry names its key among its own columns, so the six flags match the six columns
    // of its select list and no second key is added.
    const common::LookupColumns keyed = common::LookupListColumns(*FindLookupEntry(1040));
    EXPECT_EQ(keyed.ColumnFlags, QStringLiteral("F,T,T,T,T,T,"));

    // An entry may give no field list at all and still have flags, so the flags cannot be counted
    // against FieldList. A null and an empty QString compare equal here.
    const common::LookupColumns statement = common::LookupListColumns(*FindLookupEntry(1046));
    EXPECT_EQ(statement.FieldList, QString());
    EXPECT_EQ(statement.ColumnFlags, QStringLiteral("F,T,T,T,T,T,T,"));

    // An additional field goes to the end of all three texts: its name, a 'T' and its caption.
    // They have to grow together, or the captions would shift against the columns.
    const common::LookupColumns extra = common::LookupListColumns(*FindLookupEntry(1042), QStringLiteral("TVN_COLOUR"),
                                                                  QStringLiteral("Colour"));
    EXPECT_EQ(extra.FieldList, QStringLiteral("SYSUNIQUEID,DESCRIPTORCODE,DESCRIPTORDESCRIPTION,TVN_COLOUR"));
    EXPECT_EQ(extra.ColumnFlags, QStringLiteral("F,T,T,T,"));
    EXPECT_EQ(extra.ColumnCaptions, QStringLiteral("ID,Kitset,Description,Colour,"));
    // The statement needs the same additional field as the columns, in the same last place;
    // passing it to only one of the two calls would leave the grid and the query out of step.
    EXPECT_TRUE(common::LookupListStatement(*FindLookupEntry(1042), QStringLiteral("TVN_COLOUR"))
                    .startsWith(QLatin1String("Select SYSUNIQUEID,DESCRIPTORCODE,DESCRIPTORDESCRIPTION,TVN_COLOUR from")));
}

// --- lists over rows

TEST_F(LookupCatalogueTest, ListsFollowTheirConditionAndOrder)
{
    // Active locations only, by warehouse and location; the location alone
    // is returned.
    const LookupEntry &locations = *FindLookupEntry(1003);
    // Of the four locations OLD is inactive and drops out. The others were inserted as W2/A1,
    // W1/B1, W1/A1 and have to come back sorted by warehouse and then location.
    const QStringList all = listRows(locations);
    ASSERT_EQ(all.size(), 3);
    // The leading key is generated and cannot be predicted, so only the end of the row is
    // compared. The final '|' is followed by the description, which the fixture leaves empty.
    EXPECT_TRUE(all.at(0).endsWith(QLatin1String("|W1|A1|")));
    EXPECT_TRUE(all.at(1).endsWith(QLatin1String("|W1|B1|")));
    EXPECT_TRUE(all.at(2).endsWith(QLatin1String("|W2|A1|")));

    // With a warehouse: that warehouse's locations.
    EXPECT_EQ(listRows(*FindParamLookupEntry(1003), QStringLiteral("W2")).size(), 1);
    // 3024: a site narrows the warehouses, inactive ones left out.
    QStringList north;
    // Section 2 is the third column, the warehouse code. W3 belongs to the other site and W4 is
    // inactive, so two of the four warehouses remain.
    for (const QString &row : listRows(*FindParamLookupEntry(3024), QStringLiteral("NORTH")))
        north << row.section(QLatin1Char('|'), 2, 2);
    EXPECT_EQ(north, (QStringList{QStringLiteral("W1"), QStringLiteral("W2")}));

    // A parent value with a quote is a value, not statement text.
    QStringList obrien;
    // The value is passed with a single quote, not doubled as in the fixture's SQL, because it is
    // bound and never parsed. Section 1 is the order number, behind the key. The customer has two
    // orders, and S2 is left out because it is closed.
    for (const QString &row : listRows(*FindParamLookupEntry(3003), QStringLiteral("O'Brien")))
        obrien << row.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(obrien, QStringList{QStringLiteral("S1")});
    // An empty parent lists the rows whose column is empty: none.
    EXPECT_TRUE(listRows(*FindParamLookupEntry(3003), QString()).isEmpty());

    // 3023: only the tasks that take several job lines.
    const QStringList tasks = listRows(*FindParamLookupEntry(3023), QStringLiteral("J1"));
    // T2 belongs to the same job but takes a single task bill, so the parent value alone would
    // have given two rows.
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_TRUE(tasks.at(0).contains(QLatin1String("|T1|")));

    // 1264: each report once, though two levels store it.
    EXPECT_EQ(listRows(*FindLookupEntry(1264)), QStringList{QStringLiteral("Stock|Items")});
}

// Neither list takes a value from its caller: 1139 depends on who is signed in and 1193 on a
// stored job rule, so both have to be set before the list is run.
TEST_F(LookupCatalogueTest, RunValuesChooseTheListOf1139And1193)
{
    // The stations of the signed-in user's point-of-sale site.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    // The user name leads to DEFAULTPOSSITENAME, which is SOUTH for CLERK, and that site is bound
    // to :POSSITENAME. The name has to be in place by now, because the parameters are gathered
    // inside this call.
    const QStringList stations = listRows(*FindLookupEntry(1139));
    ASSERT_EQ(stations.size(), 1);
    EXPECT_TRUE(stations.at(0).contains(QLatin1String("|P2|")));

    // Job orders with quotes only when the job rules allow quote costs.
    EXPECT_EQ(listRows(*common::CurrentLookupEntry(1193)).size(), 1);
    // There is no where clause, so the rule changes in every JOBRULES row. The count taken just
    // before this line is the one without quotes.
    exec(QStringLiteral("update JOBRULES set ALLOWQUOTECOSTS = 1"));
    // Checked first, so that a rule that did not take effect shows up here and not as a wrong
    // variant or count below.
    EXPECT_TRUE(common::JobQuoteCostsAllowed());
    // The variant is chosen anew on each call. An entry fetched before the update would still be
    // the old one, so callers should ask again rather than keep the pointer.
    EXPECT_EQ(common::CurrentLookupEntry(1193)->Variant, common::kLookupVariantQuoteCosts);
    // JQ, the quote, now joins JO, which raises the count from one to two.
    EXPECT_EQ(listRows(*common::CurrentLookupEntry(1193)).size(), 2);
}

} // namespace
