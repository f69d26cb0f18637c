// The additional fields of the business tables: the module table, the next
// free column, adding a column to the shared database (refused while others
// are attached), clearing a deleted field's values with the rule triggers
// skipped only for the clear, datasets that get the columns, and the
// columns and rows the screens show, pick and check.
#include "documentstest.h"

#include "common/additionalfields.h"
#include "core/additionalfieldeditors.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "documents/additionalfields.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "support/testdb.h"

#include <QTest>

namespace {

using documentstest::DocumentsTest;

// Fixture for the tests that call the functions directly. It plants definitions with plain SQL and
// reads the database catalog back, so a test can set up a state the types editor would not let
// through and can see what was really written.
class AdditionalFieldsTest : public DocumentsTest {
protected:
    // Stores the definition row only: the column itself is not created and no editor check runs.
    // Callers must therefore pick a column that exists already if they mean to read or write
    // values in it.
    void define(const QString &module, const QString &field, const QString &type, const QString &caption,
                int sequence, const QString &values = QString())
    {
        // The key is drawn from the generator inside the statement, so a test may define as many
        // fields as it likes without handling ids. An empty values list is bound as null, not as
        // an empty string.
        exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                            "ADDFIELDCAPTION, SORTSEQUENCE, ADDFIELDVALUES) "
                            "values (gen_id(SYSUNIQUEID, 1), :M, :F, :T, :C, :S, :V)"),
             {{QStringLiteral("M"), module},
              {QStringLiteral("F"), field},
              {QStringLiteral("T"), type},
              {QStringLiteral("C"), caption},
              {QStringLiteral("S"), sequence},
              {QStringLiteral("V"), values.isEmpty() ? QVariant() : QVariant(values)}});
        // The row was written outside the program's own screens and functions, so the reads are
        // refreshed before the functions under test look for the new definition.
        refreshReads();
    }

    // Asks the Firebird catalog rather than a dataset, so the answer does not depend on field
    // lists the program has loaded. Names are compared as stored, so they have to be passed in
    // capitals. Table and column together are unique in the catalog, hence the count is 1 or 0.
    bool columnExists(const QString &table, const QString &column) const
    {
        return committed(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                                        "and RDB$FIELD_NAME = :C"),
                         {{QStringLiteral("T"), table}, {QStringLiteral("C"), column}})
                   .toInt()
            == 1;
    }

    // Counts the rows that are kept about added columns. Going from 0 to 1 and staying at 1 shows
    // that a repeated request records nothing twice.
    int recordedColumns() const
    {
        return committed(QStringLiteral("select count(*) from ADDITIONALFIELDCOLUMNS")).toInt();
    }
};

// The 37 modules and their tables, read both ways; the pick list of the
// definitions offers the same captions in alphabetical order.
TEST_F(AdditionalFieldsTest, ModuleTableBothWays)
{
    // A sample of the pairs. The entry in small letters shows that the module name is matched
    // without regard to case.
    const QList<std::pair<const char *, const char *>> cases{
        {"Assembly Orders", "ASSEMBLYHEADER"},     {"Sales Deliveries", "SALESDELIVERYHEADER"},
        {"items", "ITEMMASTER"},                   {"Supplier Cat Lines", "CATALOGUELINES"},
        {"Purchase Inv Lines", "PURCHASEINVOICELINES"}, {"Job Invoices", "JOBINVOICESCHEDULE"},
        {"BOM Header", "BOMMASTER"},               {"Company Assets", "RESOURCEMASTER"},
    };
    for (const auto &[module, table] : cases) {
        QString found;
        documents::GetTableOfModuleName(QLatin1String(module), found);
        EXPECT_EQ(found, QLatin1String(table)) << module;
    }
    // For an unknown module the result parameter is not written at all, so a caller has to preset
    // it to a value it can recognise afterwards.
    QString untouched = QStringLiteral("AS PASSED");
    documents::GetTableOfModuleName(QStringLiteral("Nothing"), untouched);
    EXPECT_EQ(untouched, QStringLiteral("AS PASSED"));

    // RESOURCEMASTER serves two modules, Employees and Company Assets, so the table name alone
    // cannot decide and the name of the surrounding screen is needed.
    QWidget assets, employees;
    assets.setObjectName(QStringLiteral("frmAssets"));
    employees.setObjectName(QStringLiteral("frmEmployees"));
    // The child has no name of its own. Passing it instead of the form shows that the lookup
    // climbs from the given widget to the screen that holds it.
    auto *assetGrid = new QWidget(&assets);
    QString module;
    documents::GetModuleNameOfTable(QStringLiteral("resourcemaster"), &employees, module);
    EXPECT_EQ(module, QStringLiteral("Employees"));
    // With no widget to ask, the shared table counts as Employees.
    documents::GetModuleNameOfTable(QStringLiteral("RESOURCEMASTER"), nullptr, module);
    EXPECT_EQ(module, QStringLiteral("Employees"));
    documents::GetModuleNameOfTable(QStringLiteral("RESOURCEMASTER"), assetGrid, module);
    EXPECT_EQ(module, QStringLiteral("Company Assets"));
    documents::GetModuleNameOfTable(QStringLiteral("jobtasks"), nullptr, module);
    EXPECT_EQ(module, QStringLiteral("Job Tasks"));
    // This direction behaves differently from the one above: a table without a module empties the
    // result, so the Job Tasks of the previous call does not linger.
    documents::GetModuleNameOfTable(QStringLiteral("USERMASTER"), nullptr, module);
    EXPECT_EQ(module, QString());

    core::RepositoryComboEditor *combo = core::dmModule()->Repository->findCombo(QStringLiteral("ModuleCombo"));
    ASSERT_NE(combo, nullptr);
    // Stops the test on a wrong size, since the checks below read the first and last entries.
    ASSERT_EQ(combo->items.size(), 37);
    EXPECT_EQ(combo->items.first(), QStringLiteral("Activity Events"));
    // Checks the order in the middle of the list. indexOf gives -1 for a missing entry, so the
    // comparison also fails if one of the two captions is absent.
    EXPECT_EQ(combo->items.indexOf(QStringLiteral("POS Lines")) + 1, combo->items.indexOf(QStringLiteral("Projects")));
    EXPECT_EQ(combo->items.last(), QStringLiteral("Timesheet Lines"));
}

// The lowest free number of each series, counted per module.
TEST_F(AdditionalFieldsTest, NextFreeNameOfEachSeries)
{
    // Starts at a number no field can have, so the 1 expected below must come from the call.
    int no = -1;
    QString name;
    documents::GetNextAdditionalFieldName(QStringLiteral("Customers"), no, name);
    EXPECT_EQ(name, QStringLiteral("ADDITIONALFIELD_1"));
    EXPECT_EQ(no, 1);

    // Leaves a gap: with 1, 2 and 4 taken the answer has to be 3. Counting the rows and adding one
    // would give 4, and taking the highest plus one would give 5.
    for (int n : {1, 2, 4})
        define(QStringLiteral("Customers"), QStringLiteral("ADDITIONALFIELD_%1").arg(n), QStringLiteral("Text"),
               QStringLiteral("F%1").arg(n), n);
    // Number 3 is in use for another module. It must not close the gap for Customers.
    define(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_3"), QStringLiteral("Text"), QStringLiteral("I"), 1);
    documents::GetNextAdditionalFieldName(QStringLiteral("Customers"), no, name);
    EXPECT_EQ(name, QStringLiteral("ADDITIONALFIELD_3"));
    EXPECT_EQ(no, 3);
    // The date series starts on its own.
    documents::GetNextAdditionalDateFieldName(QStringLiteral("Customers"), no, name);
    EXPECT_EQ(name, QStringLiteral("ADDITIONALDATEFIELD_1"));
    EXPECT_EQ(no, 1);

    // Fills the whole date series of one module, 1 to 200, which leaves no free number. The rows
    // are written directly because the functions would hand the names out one at a time.
    QStringList all;
    for (int n = 1; n <= 200; ++n)
        all << QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE) "
                              "values (gen_id(SYSUNIQUEID, 1), 'Suppliers', 'ADDITIONALDATEFIELD_%1', 'Date')")
                   .arg(n);
    rows(all);
    // A marker value: when the series is full the name comes back empty but the number keeps what
    // the caller had in it. The empty name is therefore the sign to test for, not the number.
    no = 77;
    documents::GetNextAdditionalDateFieldName(QStringLiteral("Suppliers"), no, name);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(no, 77);
    // The two series are limited separately, so a module with no date name left still gets its
    // first general name.
    documents::GetNextAdditionalFieldName(QStringLiteral("Suppliers"), no, name);
    EXPECT_EQ(name, QStringLiteral("ADDITIONALFIELD_1"));
}

// Adding a column: refused while a second attachment is open, done alone
// (column, trigger procedure, restart message), nothing when it is there.
TEST_F(AdditionalFieldsTest, AddingAColumnNeedsTheDatabaseAlone)
{
    // The table holds the first eight fields of each series already.
    // The test's own attachment is a second user.
    (void)committed(QStringLiteral("select 1 from RDB$DATABASE"));
    // Caught by hand instead of with EXPECT_THROW because the text shown to the user is checked as
    // well.
    try {
        documents::AddAdditionalFieldColumn(QStringLiteral("Sales Deliveries"), QStringLiteral("ADDITIONALFIELD_9"),
                                            QStringLiteral("VARCHAR(100)"), 9);
        ADD_FAILURE() << "not refused";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("You need exclusive access to database to add this field, please log "
                                           "out other users from Tarvane"));
    }
    // The refusal comes before anything is written: neither the column nor its record is there.
    EXPECT_FALSE(columnExists(QStringLiteral("SALESDELIVERYHEADER"), QStringLiteral("ADDITIONALFIELD_9")));
    EXPECT_EQ(recordedColumns(), 0);

    // Drops the test's own connection, which leaves the program as the only user. Any call of
    // committed() opens it again, so this has to stand directly before a step that needs the
    // database alone.
    testsupport::closeSharedAttachments();
    ui::clearShownMessages();
    EXPECT_TRUE(documents::AddAdditionalFieldColumn(QStringLiteral("Sales Deliveries"),
                                                    QStringLiteral("ADDITIONALFIELD_9"), QStringLiteral("VARCHAR(100)"),
                                                    9));
    EXPECT_EQ(lastMessageText(), QStringLiteral("A new field was added to the database, please re-start Tarvane"));
    ui::clearShownMessages();
    EXPECT_TRUE(columnExists(QStringLiteral("SALESDELIVERYHEADER"), QStringLiteral("ADDITIONALFIELD_9")));
    // RDB$RELATION_FIELDS holds only the name of the column's definition, so the type has to be
    // fetched from RDB$FIELDS. The length is taken in characters, which makes it independent of
    // the bytes a character set needs.
    EXPECT_EQ(committed(QStringLiteral("select F.RDB$FIELD_TYPE || '/' || F.RDB$CHARACTER_LENGTH "
                                       "from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                       "where R.RDB$RELATION_NAME = 'SALESDELIVERYHEADER' "
                                       "and R.RDB$FIELD_NAME = 'ADDITIONALFIELD_9'"))
                  .toString(),
              QStringLiteral("37/100")); // VARCHAR(100)
    // The record names the table, not the module, and keeps the kind of series and the number:
    // VARCHAR(100) with number 9 becomes TEXT and 9.
    EXPECT_EQ(committed(QStringLiteral("select TABLENAME || ',' || FIELDTYPE || ',' || FIELDNO from ADDITIONALFIELDCOLUMNS"))
                  .toString(),
              QStringLiteral("SALESDELIVERYHEADER,TEXT,9"));

    // There already (another attachment open again does not matter then).
    EXPECT_TRUE(documents::AddAdditionalFieldColumn(QStringLiteral("Sales Deliveries"),
                                                    QStringLiteral("ADDITIONALFIELD_9"), QStringLiteral("VARCHAR(100)"),
                                                    9));
    // The restart message belongs to a real change only. A column that is found in place returns
    // true silently and adds no second record.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(recordedColumns(), 1);

    // An unknown module has no table to extend. That is answered with false, without an exception
    // or a message, so callers have to look at the result.
    EXPECT_FALSE(documents::AddAdditionalFieldColumn(QStringLiteral("No Such Module"), QStringLiteral("ADDITIONALFIELD_9"),
                                                     QStringLiteral("VARCHAR(100)"), 9));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// Names and types outside the two series never reach a statement.
TEST_F(AdditionalFieldsTest, ForeignNamesAreRefusedBeforeAnyStatement)
{
    // The statement counter is taken first and compared at the end. An exception alone would not
    // show that the check came before the database was asked anything.
    const quint64 before = executed();
    // Begins with a valid name, so a check of the start alone would let it pass. The whole text
    // has to match.
    EXPECT_THROW(documents::ClearAdditionalFieldValues(QStringLiteral("Items"),
                                                       QStringLiteral("ADDITIONALFIELD_1; drop table X")),
                 db::UsageError);
    // One past the end of the series, which runs from 1 to 200.
    EXPECT_THROW(documents::ClearAdditionalFieldValues(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_201")),
                 db::UsageError);
    // ITEMCODE has no place in either series, although it is a column of the items table. Being a
    // real column is not enough.
    EXPECT_THROW(documents::AddAdditionalFieldColumn(QStringLiteral("Items"), QStringLiteral("ITEMCODE"),
                                                     QStringLiteral("VARCHAR(100)"), 1),
                 db::UsageError);
    // The name is valid here, so it is the type that gets refused. It too is compared as a whole,
    // since it starts like an allowed one.
    EXPECT_THROW(documents::AddAdditionalFieldColumn(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_9"),
                                                     QStringLiteral("VARCHAR(100)) ; drop table X"), 9),
                 db::UsageError);
    EXPECT_EQ(executed(), before);
}

// The clear empties the column on the module's rows only, and the rule
// triggers skip only in the clear's own transaction.
TEST_F(AdditionalFieldsTest, ClearingValuesOfADeletedField)
{
    // Both rows sit in the same table and carry a value in the same column. Only RESOURCETYPE
    // tells them apart, so a clear that went by table alone would also wipe 'a1'.
    rows({QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, ADDITIONALFIELD_2) "
                         "values (1, 'Ann', 'Employee', 'e1')"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, ADDITIONALFIELD_2) "
                         "values (2, 'Van', 'Asset', 'a1')")});
    documents::ClearAdditionalFieldValues(QStringLiteral("Employees"), QStringLiteral("ADDITIONALFIELD_2"));
    // The cleared value is null, not an empty string.
    EXPECT_TRUE(committed(QStringLiteral("select ADDITIONALFIELD_2 from RESOURCEMASTER where SYSUNIQUEID = 1")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select ADDITIONALFIELD_2 from RESOURCEMASTER where SYSUNIQUEID = 2")).toString(),
              QStringLiteral("a1"));

    // A clear that fails after the switch: every value stays, and the next
    // statement of this connection runs the rules again.
    rows({QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ADDITIONALFIELD_2) values (10, 'A', 'keep')"),
          QStringLiteral("alter table ITEMMASTER add constraint ITEM_ADD2_SET check (ADDITIONALFIELD_2 is not null)")});
    // The check constraint forbids null in the column, so the clear's own update is what fails and
    // surfaces as a database error.
    EXPECT_THROW(documents::ClearAdditionalFieldValues(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_2")),
                 db::DbError);
    EXPECT_EQ(committed(QStringLiteral("select ADDITIONALFIELD_2 from ITEMMASTER where ITEMCODE = 'A'")).toString(),
              QStringLiteral("keep"));
    // The program's own connection, the one on which the failed clear ran. A switch left on by it
    // would show up here.
    db::Database &own = *core::dmModule()->IBDatabase;
    db::runInOwnTransaction(own, [&](db::Transaction &t) {
        // EXCLUDEFROMWEB serves as the probe for the rules: with them running a null written here
        // is expected to end up as 0, and with them skipped the null stays.
        db::execSql(own, QStringLiteral("update ITEMMASTER set EXCLUDEFROMWEB = null where ITEMCODE = 'A'"), {}, &t);
    });
    EXPECT_EQ(committed(QStringLiteral("select EXCLUDEFROMWEB from ITEMMASTER where ITEMCODE = 'A'")).toInt(), 0);

    // While the switch is on in one transaction, another attachment's update
    // still runs the rules, and the switched transaction's does not.
    db::Transaction clearing(&own, db::TransactionParams::write());
    // The switch is given a table name and runs inside the transaction that is held open here, so
    // that other statements can be tried while it is on.
    db::executeProcedure(own, QStringLiteral("SPECIFIC_TRIGGERS_OFF"), {QStringLiteral("ITEMMASTER")}, &clearing);
    // Goes through the test's attachment and uses a new row, B. The open transaction touches only
    // row A, so the two do not compete for the same record.
    exec(QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ADDITIONALFIELD_2) values (11, 'B', 'b')"));
    EXPECT_EQ(committed(QStringLiteral("select EXCLUDEFROMWEB from ITEMMASTER where ITEMCODE = 'B'")).toInt(), 0);
    db::execSql(own, QStringLiteral("update ITEMMASTER set EXCLUDEFROMWEB = null where ITEMCODE = 'A'"), {}, &clearing);
    // Has to read through the same transaction, because the change is not committed and no other
    // transaction would see it.
    EXPECT_TRUE(db::selectValue(own, QStringLiteral("select EXCLUDEFROMWEB from ITEMMASTER where ITEMCODE = 'A'"), {},
                                &clearing)
                    .isNull());
    // Discards the null written to row A and ends the transaction that held the switch.
    clearing.rollback();
}

// The pick-list lists of a module without definitions, and with two.
TEST_F(AdditionalFieldsTest, PickListListsOfTheModule)
{
    // The three lists grow by appending to what the caller passes in, while the count is set
    // afresh: the 9 has to become 0.
    QString fields = QStringLiteral("UID,Name"), captions, flags;
    int count = 9;
    common::BuildAdditionalFieldLists(QStringLiteral("Customers"), fields, captions, QString(), count, flags);
    EXPECT_EQ(fields, QStringLiteral("UID,Name"));
    // Captions and flags end in a comma even when there is nothing to list. The field list gets no
    // such ending and stays as it was.
    EXPECT_EQ(captions, QStringLiteral(","));
    EXPECT_EQ(flags, QStringLiteral(","));
    EXPECT_EQ(count, 0);

    // Stored in reverse, the second field first, so the order One, Two in the result cannot come
    // from the order of the inserts.
    define(QStringLiteral("Customers"), QStringLiteral("ADDITIONALFIELD_2"), QStringLiteral("Text"), QStringLiteral("Two"), 2);
    define(QStringLiteral("Customers"), QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Text"), QStringLiteral("One"), 1);
    // Captions and flags start again in the form with a closing comma. The field list is carried
    // over from the first call and has none.
    captions = QStringLiteral("UID,Name,");
    flags = QStringLiteral("F,T,");
    common::BuildAdditionalFieldLists(QStringLiteral("Customers"), fields, captions, QStringLiteral("C"), count, flags);
    // The alias C is put before each added field, with a dot, but the entries already in the list
    // are left alone. With an empty alias the name would have no table to belong to in a join.
    EXPECT_EQ(fields, QStringLiteral("UID,Name,C.ADDITIONALFIELD_1,C.ADDITIONALFIELD_2"));
    EXPECT_EQ(captions, QStringLiteral("UID,Name,One,Two,"));
    // Each added field brings one T, so the flags stay in step with the captions: two old entries
    // plus two new ones.
    EXPECT_EQ(flags, QStringLiteral("F,T,T,T,"));
    EXPECT_EQ(count, 2);
}

// Lookups of one definition: type, values list, membership.
TEST_F(AdditionalFieldsTest, ValuesListLookups)
{
    // The allowed values are stored in one text, one to a line, parted by carriage return and line
    // feed.
    define(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Text"), QStringLiteral("Grade"), 1,
           QStringLiteral("Gold\r\nSilver"));
    // A name of the general series with the type Date: the lookup below has to return what the
    // definition says, not what the name suggests. Its values list consists of blanks only.
    define(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_2"), QStringLiteral("Date"), QStringLiteral("When"), 2,
           QStringLiteral("  "));
    QString type;
    documents::GetAdditionalFieldType(QStringLiteral("ADDITIONALFIELD_2"), QStringLiteral("Items"), type);
    EXPECT_EQ(type, QStringLiteral("Date"));
    // No such definition, so the Date left in the variable from the call before is replaced by an
    // empty text.
    documents::GetAdditionalFieldType(QStringLiteral("ADDITIONALFIELD_5"), QStringLiteral("Items"), type);
    EXPECT_EQ(type, QString());
    EXPECT_TRUE(documents::AdditionalFieldHasValues(QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Items")));
    // Blanks alone do not count as a values list.
    EXPECT_FALSE(documents::AdditionalFieldHasValues(QStringLiteral("ADDITIONALFIELD_2"), QStringLiteral("Items")));
    // " silver " matches Silver, so blanks around the value and the case of its letters are
    // ignored. An empty value is not a member.
    const QList<std::pair<const char *, bool>> cases{{"Gold", true}, {" silver ", true}, {"Bronze", false}, {"", false}};
    for (const auto &[value, in] : cases)
        EXPECT_EQ(documents::IsAdditionalFieldValueInList(QLatin1String(value), QStringLiteral("Items"),
                                                          QStringLiteral("ADDITIONALFIELD_1")),
                  in)
            << value;
}

// Datasets: the missing columns of a dataset that names its columns, the
// step tables' statements at their anchors, nothing for a join or a
// dataset as wide as its table.
TEST_F(AdditionalFieldsTest, DatasetsGetTheTablesColumns)
{
    db::Database *database = core::dmModule()->IBDatabase;
    db::SqlDataSet tasks(database);
    // Setting the statement splits it into clauses. The checks below read the part between select
    // and from as fieldsClause.
    tasks.setSelectSql(QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, TASKNAME from JOBTASKS"));
    tasks.insertSql = QStringLiteral("insert into JOBTASKS(SYSUNIQUEID, ORDERNUMBER) VALUES(:SYSUNIQUEID, :ORDERNUMBER)");
    tasks.updateSql = QStringLiteral("update JOBTASKS set SYSUNIQUEID = :SYSUNIQUEID, TASKNAME = :TASKNAME "
                                     "where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    // Which additional columns JOBTASKS has is read from the database instead of being written
    // down here, so the expectations follow the table when columns are added to it.
    const QStringList columns = core::GetTableColumnNames(QStringLiteral("JOBTASKS"));
    QStringList added;
    for (const QString &c : columns)
        if (c.contains(QLatin1String("ADDITIONALFIELD_")) || c.contains(QLatin1String("ADDITIONALDATEFIELD_")))
            added << c;
    documents::AddAdditionalFieldsToDataSet(&tasks);
    if (added.isEmpty()) {
        // A company whose job tasks carry none yet gets nothing.
        EXPECT_EQ(tasks.fieldsClause, QStringLiteral("SYSUNIQUEID, ORDERNUMBER, TASKNAME"));
    }
    for (const QString &c : added) {
        EXPECT_TRUE(tasks.fieldsClause.contains(c));
        // the columns open the column list, each on a line of its own
        EXPECT_TRUE(tasks.insertSql.contains(QStringLiteral("JOBTASKS(    ") + added.first() + QStringLiteral(",\n")));
        // New entries go in front of the existing ones, which is why each can end in a comma. For
        // a column X the insert gains X in the column list and :X in the values, and the update
        // gains X = :X.
        EXPECT_TRUE(tasks.insertSql.contains(QStringLiteral("    :") + c + QStringLiteral(",\n")));
        EXPECT_TRUE(tasks.updateSql.contains(QStringLiteral("    ") + c + QStringLiteral(" = :") + c + QStringLiteral(",\n")));
    }

    db::SqlDataSet items(database);
    // One additional field is already named here. It must not be added a second time, while the
    // others have to follow.
    items.setSelectSql(QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ADDITIONALFIELD_1 from ITEMMASTER"));
    documents::AddAdditionalFieldsToDataSet(&items);
    EXPECT_TRUE(items.fieldsClause.contains(QStringLiteral("ADDITIONALDATEFIELD_8")));
    // The name is searched with a comma or blank behind it, so that a longer name such as
    // ADDITIONALFIELD_10 is not counted. If the name closes the clause neither form matches, and
    // then 0 is expected instead of 1.
    EXPECT_EQ(items.fieldsClause.count(QStringLiteral("ADDITIONALFIELD_1,")) + items.fieldsClause.count(QStringLiteral("ADDITIONALFIELD_1 ")),
              items.fieldsClause.endsWith(QStringLiteral("ADDITIONALFIELD_1")) ? 0 : 1);
    // Opening the dataset lets the database judge the extended statement, which a comparison of
    // texts cannot do.
    items.open();
    EXPECT_NE(items.findField(QStringLiteral("ADDITIONALFIELD_8")), nullptr);
    items.close();

    db::SqlDataSet joined(database);
    // Both ways of writing a join, the comma and the keyword, have to be recognised. With two
    // tables the added names could be ambiguous.
    for (const char *from : {"ITEMMASTER I, CUSTOMERMASTER C", "ITEMMASTER I join CUSTOMERMASTER C on 1 = 1"}) {
        joined.setSelectSql(QStringLiteral("select I.ITEMCODE, C.CUSTOMERCODE from ") + QLatin1String(from));
        const QString before = joined.fieldsClause;
        documents::AddAdditionalFieldsToDataSet(&joined);
        EXPECT_EQ(joined.fieldsClause, before) << from;
    }

    // As many select entries as the table has columns (one of them no
    // column at all): nothing is added.
    QStringList wide(columns.size() - 1, QStringLiteral("ITEMCODE"));
    // Brings the list to exactly as many entries as the table has columns: for 12 columns, 11
    // times ITEMCODE and this one. The entries match none of the missing names, so it is the
    // number that decides. The statement is never opened and need not be valid for JOBTASKS.
    wide << QStringLiteral("1 as ONE");
    db::SqlDataSet full(database);
    full.setSelectSql(QStringLiteral("select ") + wide.join(QStringLiteral(", ")) + QStringLiteral(" from JOBTASKS"));
    const QString fullBefore = full.fieldsClause;
    documents::AddAdditionalFieldsToDataSet(&full);
    EXPECT_EQ(full.fieldsClause, fullBefore);
}

// Grid columns: found again by name, hidden and removed by name.
TEST_F(AdditionalFieldsTest, GridColumnsAreBuiltOnceAndHiddenByName)
{
    define(QStringLiteral("Items"), QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Text"), QStringLiteral("Grade"), 1,
           QStringLiteral("Gold\r\nSilver"));
    define(QStringLiteral("Items"), QStringLiteral("ADDITIONALDATEFIELD_1"), QStringLiteral("Date"), QStringLiteral("Made"), 2);
    db::SqlDataSet items(core::dmModule()->IBDatabase);
    items.setSelectSql(QStringLiteral("select * from ITEMMASTER"));
    ui::TGridDBTableView view(QStringLiteral("tvItems"));
    view.setDataSet(&items);
    view.addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item"));
    documents::ApplyAdditionalFieldsToTableView(&view, QString(), QStringLiteral("Items"), true);
    // A second run with the same arguments must find the columns of the first by their names. The
    // view then has three columns, ITEMCODE and the two defined ones, and not five.
    documents::ApplyAdditionalFieldsToTableView(&view, QString(), QStringLiteral("Items"), true);
    ASSERT_EQ(view.columns().size(), 3);
    ui::TGridColumn *grade = view.columns().at(1);
    // The name by which the column is found again: a fixed start, the module in capitals, then the
    // field. With the module in it, equal field names of two modules stay apart.
    EXPECT_EQ(grade->objectName(), QStringLiteral("CXCOLUMNITEMSADDITIONALFIELD_1"));
    EXPECT_EQ(grade->caption(), QStringLiteral("Grade"));
    // The values list of this definition gives the cell the button editor, through which a value
    // is picked. The date definition below gets a date editor.
    EXPECT_EQ(grade->properties.repositoryName, core::kAdditionalButtonEdit);
    ui::TGridColumn *made = view.columns().at(2);
    EXPECT_EQ(made->fieldName(), QStringLiteral("ADDITIONALDATEFIELD_1"));
    EXPECT_EQ(made->properties.kind, ui::EditorKind::Date);

    // Only the additional columns are hidden. The ordinary column has to stay visible.
    documents::HideAdditionalFieldColumns(&view);
    EXPECT_TRUE(view.columns().at(0)->isVisible());
    EXPECT_FALSE(grade->isVisible());
    EXPECT_FALSE(made->isVisible());
    // Takes the columns out of the view, so grade and made are not used after this point.
    documents::RemoveAdditionalFieldColumns(&view);
    ASSERT_EQ(view.columns().size(), 1);
    EXPECT_EQ(view.columns().first()->fieldName(), QStringLiteral("ITEMCODE"));
}

} // namespace

#include "common/screenprep.h"
#include "setup/typeseditor/frmeditdefault.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Works the types editor through its buttons and cells. It derives from the fixture above and so
// can also plant definitions and look into the catalog.
class AdditionalFieldTypesTest : public AdditionalFieldsTest {
protected:
    // Hands back a screen that is prepared and active, which the key presses and cell editors of
    // the tests rely on. The preparation has to come before the activation.
    setup::TfrmEditDefault *openTypes()
    {
        auto *f = new setup::TfrmEditDefault(78, false, QString());
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Chooses in a drop-down cell as the user does: opens its editor, picks
    // the entry and leaves it with Enter.
    static void chooseInCell(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        // The column is looked up by field name, so the tests do not depend on the order of the
        // columns in the grid.
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        // An ASSERT leaves only this helper, not the test that called it. The test then goes on
        // and fails at its next check.
        ASSERT_NE(combo, nullptr) << field.toStdString();
        const int index = combo->findText(text);
        // findText gives -1 for a text that is not offered, so a missing entry is reported here
        // and not chosen as an empty one.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Setting the index only changes the drop-down. It is the Enter key that hands the value
        // to the grid's data.
        QTest::keyClick(combo, Qt::Key_Return);
        // Leaving a cell editor may finish through queued events. They are run here so the value
        // is in place when the helper returns.
        QCoreApplication::processEvents();
    }
};

// A new definition takes the next free column and makes it exist before
// its caption is checked; saved with a caption it names that column.
// Deleting it clears the column's values.
TEST_F(AdditionalFieldTypesTest, TheTypesEditorAddsTheColumnOfANewDefinition)
{
    // A project holds no additional field yet, so the first
    // definition adds its column.
    setup::TfrmEditDefault *f = openTypes();
    // Saving will have to add a column, and that is refused while the test's own connection is
    // open.
    testsupport::closeSharedAttachments();
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // Only the module is chosen. Without a choice of type the new definition is treated as a
    // general field, hence the name ADDITIONALFIELD_1 further down.
    chooseInCell(f->DBView, f->qryTypes_->recNo(), QStringLiteral("MODULENAME"), QStringLiteral("Projects"));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // The order matters: the column is added first, and only then is the missing caption noticed.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("A new field was added to the database, please re-start Tarvane"),
                                           QStringLiteral("Please enter a Caption")}));
    // The refused definition stays open for correction and is not stored, but the column it caused
    // remains in the table.
    EXPECT_TRUE(f->qryTypes_->isEditing());
    EXPECT_TRUE(columnExists(QStringLiteral("PROJECTMASTER"), QStringLiteral("ADDITIONALFIELD_1")));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ADDITIONALFIELDS")).toInt(), 0);

    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("ADDFIELDCAPTION")),
                 QStringLiteral("Dock"));
    ui::clearShownMessages();
    // The checks above have opened the test's connection again. The save still succeeds without a
    // message, because the column is in place and nothing has to be added.
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(committed(QStringLiteral("select FIELDASSIGNEDTO from ADDITIONALFIELDS where MODULENAME='Projects'"))
                  .toString(),
              QStringLiteral("ADDITIONALFIELD_1"));

    // A values line of 101 characters is refused; 100 pass.
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("ADDFIELDVALUES")),
                 QString(101, QLatin1Char('v')));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // The limit is 100 characters for a line, so 101 is the first length that is turned away. The
    // row stays in editing, which lets the next step overwrite the same cell.
    EXPECT_EQ(lastMessageText(), QStringLiteral("You have a value that is more than 100 characters"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("ADDFIELDVALUES")),
                 QString(100, QLatin1Char('v')));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_FALSE(f->qryTypes_->isEditing());

    // Gives the field a stored value, so that the deletion has something to clear.
    exec(QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, SYSUNIQUEID, ADDITIONALFIELD_1) values ('AO1001', gen_id(SYSUNIQUEID, 1), 'Bay 4')"));
    testsupport::closeSharedAttachments();
    refreshReads();
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Searches the whole list of messages, because it still holds the one about the values line.
    // The question needs no click in this test, and the deletion goes ahead.
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Deleting this Additional Field will remove all historical data "
                                                       "saved against it, Do you wish to continue")));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ADDITIONALFIELDS")).toInt(), 0);
    EXPECT_TRUE(committed(QStringLiteral("select ADDITIONALFIELD_1 from PROJECTMASTER where PROJECTNAME = 'AO1001'")).isNull());
}

// The name limit: with all 200 general names of a module in use the
// definition is refused and nothing is written.
TEST_F(AdditionalFieldTypesTest, AModuleWithAllItsNamesTakenIsRefused)
{
    // Uses up all general names of the module directly in the table, so that the next definition
    // is the 201st.
    QStringList all;
    for (int n = 1; n <= 200; ++n)
        all << QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE) "
                              "values (gen_id(SYSUNIQUEID, 1), 'Items', 'ADDITIONALFIELD_%1', 'Text')")
                   .arg(n);
    rows(all);
    setup::TfrmEditDefault *f = openTypes();
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    chooseInCell(f->DBView, f->qryTypes_->recNo(), QStringLiteral("MODULENAME"), QStringLiteral("Items"));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessageText(), QStringLiteral("You have reached the maximum number of Additional General Fields"));
    // Still the 200 rows planted above: the refused definition left none of its own.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ADDITIONALFIELDS")).toInt(), 200);
}

// The screen that shows a module's fields lays them out afresh after a
// definition of the module is added or deleted: the user's stored layout
// of that screen goes, other layouts stay.
TEST_F(AdditionalFieldTypesTest, SavingOrDeletingADefinitionResetsItsScreensLayout)
{
    // Clears the table before filling it, so each call starts from the same three rows: the sales
    // order grid for two users and the job order grid for ADMIN.
    const auto storeLayouts = [this] {
        exec(QStringLiteral("delete from GRIDLAYOUTS"));
        for (const char *user : {"ADMIN", "CLERK"})
            exec(QStringLiteral("insert into GRIDLAYOUTS (SYSUNIQUEID, USERNAME, LAYOUTKEY) values "
                                "(gen_id(SYSUNIQUEID, 1), :U, 'frmSalesOrderscxGrid1DBViewLines')"),
                 {{QStringLiteral("U"), QLatin1String(user)}});
        exec(QStringLiteral("insert into GRIDLAYOUTS (SYSUNIQUEID, USERNAME, LAYOUTKEY) values "
                            "(gen_id(SYSUNIQUEID, 1), 'ADMIN', 'frmJobOrderscxGrid1DBViewLines')"));
        refreshReads();
    };
    const auto layouts = [this] {
        // The rows are sorted in the inner select because list() promises no order of its own. The
        // result is one text of USER:KEY entries with single blanks between them.
        return committed(QStringLiteral("select list(USERNAME || ':' || LAYOUTKEY, ' ') from (select USERNAME, "
                                        "LAYOUTKEY from GRIDLAYOUTS order by USERNAME, LAYOUTKEY)"))
            .toString();
    };
    // What has to be left after a reset: only ADMIN's layout of the sales order grid is gone.
    // CLERK has one with the same key and keeps it, so both user and key must match.
    const QString kept = QStringLiteral("ADMIN:frmJobOrderscxGrid1DBViewLines CLERK:frmSalesOrderscxGrid1DBViewLines");
    storeLayouts();
    setup::TfrmEditDefault *f = openTypes();
    testsupport::closeSharedAttachments();
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    chooseInCell(f->DBView, f->qryTypes_->recNo(), QStringLiteral("MODULENAME"), QStringLiteral("Sales Lines"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("ADDFIELDCAPTION")),
                 QStringLiteral("Bin"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // Stops here if the save was refused, since the layouts would then say nothing about a saved
    // definition. The messages are printed to show the reason.
    ASSERT_FALSE(f->qryTypes_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(layouts(), kept);

    // An edit of a stored definition keeps the layout.
    storeLayouts();
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("ADDFIELDCAPTION")),
                 QStringLiteral("Bin No"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    ASSERT_FALSE(f->qryTypes_->isEditing());
    // Three entries have two blanks between them, so a count of 2 means that no layout was
    // removed.
    EXPECT_EQ(layouts().count(QLatin1Char(' ')), 2);

    // The layouts need not be stored anew, because the edit left all three in place. Whatever is
    // missing afterwards was removed by the deletion.
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ADDITIONALFIELDS")).toInt(), 0);
    EXPECT_EQ(layouts(), kept);
}

// The order screens' line grids declare their additional columns
// themselves: the screen decides the module, and the button writes the
// chosen value into the screen's dataset of that module.
TEST_F(AdditionalFieldsTest, OrderScreenColumnsTakeTheirScreensModule)
{
    // One call and its expected answer: the name of the screen, the open page, whether the
    // question is asked for the button, and the module, which is empty for a screen without such
    // lines.
    struct Case {
        const char *form;
        int page;
        bool button;
        const char *module;
    };
    // The two rows of frmBillsofMaterial share a page and differ only in the button flag, which
    // there decides between BOM Steps and BOM Lines.
    const Case cases[] = {
        {"frmSalesOrders", 0, true, "Sales Lines"},          {"frmJobOrders", 0, true, "Job Lines"},
        {"frmBatchInvoicing", 0, true, "Sales Inv Lines"},   {"frmPurchaseOrders", 0, true, "Purchase Lines"},
        {"frmSalesDeliveries", 0, true, "Sales Deliveries"}, {"frmAssemblyOrders", 0, true, "Assembly Lines"},
        {"frmAssemblyOrders", 1, false, "Assembly Steps"},   {"frmBillsofMaterial", 1, true, "BOM Steps"},
        {"frmBillsofMaterial", 1, false, "BOM Lines"},       {"frmCustomerMaster", 0, true, ""},
    };
    for (const Case &c : cases) {
        // A bare widget is enough to stand for a screen, because the lookup goes by object names
        // and the open page.
        QWidget form;
        form.setObjectName(QLatin1String(c.form));
        auto *pages = new QTabWidget(&form);
        pages->setObjectName(QStringLiteral("pcMaster"));
        pages->addTab(new QWidget, QStringLiteral("List"));
        pages->addTab(new QWidget, QStringLiteral("Detail"));
        // Has to follow the adding of the pages, since a tab widget ignores an index it does not
        // have.
        pages->setCurrentIndex(c.page);
        EXPECT_EQ(core::OrderScreenAdditionalFieldModule(&form, c.button), QLatin1String(c.module))
            << c.form << " page " << c.page;
    }

    // The grid needs a row, otherwise there would be no cell to stand on when the key is pressed.
    exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER) values (9001, 'SO1', 10)"));
    define(QStringLiteral("Sales Lines"), QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Text"),
           QStringLiteral("Bay"), 1, QStringLiteral("Bay 1\r\nBay 2"));
    define(QStringLiteral("Sales Lines"), QStringLiteral("ADDITIONALDATEFIELD_1"), QStringLiteral("Date"),
           QStringLiteral("Due"), 2);
    testsupport::closeSharedAttachments();
    QWidget form;
    form.setObjectName(QStringLiteral("frmSalesOrders"));
    auto *lines = new db::SqlDataSet(core::dmModule()->IBDatabase, &form);
    lines->setObjectName(QStringLiteral("qryDetailLines_"));
    // The date field is left out of the select. Its editor is still found below, so the properties
    // come from the definition and not from the dataset.
    lines->setSelectSql(QStringLiteral("select SYSUNIQUEID, LINENUMBER, ADDITIONALFIELD_1 from SALESLINES"));
    lines->open();
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid1"), &form);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBViewLines"));
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->addColumn(QStringLiteral("LINENUMBER"), QStringLiteral("Line"));
    ui::TGridColumn *bay = view->addColumn(QStringLiteral("ADDITIONALFIELD_1"), QStringLiteral("Bay"));
    // Only the form and the field are passed in. The module, Sales Lines, follows from the name of
    // the form, and the definition's values list then leads to the button editor.
    bay->properties = core::GridGetPropertiesForEdit(&form, QStringLiteral("ADDITIONALFIELD_1"));
    EXPECT_EQ(bay->properties.repositoryName, core::kAdditionalButtonEdit);
    EXPECT_EQ(core::GridGetPropertiesForEdit(&form, QStringLiteral("ADDITIONALDATEFIELD_1")).kind, ui::EditorKind::Date);
    view->setDataSet(lines);
    ASSERT_TRUE(activate(&form));
    view->setFocus();
    // Row 0, column 1 is the Bay cell, as the line number was added first.
    view->setCurrentIndex(view->model()->index(0, 1));
    // Arranged before the key is sent, because the key opens the list and the choice has to be
    // ready by then.
    pickRowHolding(QStringLiteral("Bay 2"));
    QTest::keyClick(view, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Value"));
    // The picked value sits in the dataset's open edit and is not yet stored, which leaves the
    // user free to drop it. The cancel below does so.
    EXPECT_TRUE(lines->isEditing());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("ADDITIONALFIELD_1")).asString(), QStringLiteral("Bay 2"));
    lines->cancel();
}

} // namespace
