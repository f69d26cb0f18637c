// The additional fields of a module on a company database: whether it has
// any, their lists in sort sequence, their captions on an entry grid, and
// the additional-field columns of a table, copied by the generic writer.
#include "../core/coretest.h"

#include "common/additionalfields.h"
#include "common/sqlbuilders.h"
#include "platform/ui/verticalgrid.h"

namespace {

using coretest::CoreTest;

// Works on a fresh company database with two field definitions for one module and a small table
// that has additional-field columns of its own. The first test follows the definitions into the
// comma-separated lists and onto an entry grid. The second reads the column names from the table
// itself and copies their values from one row to another. Both rely on the module created in SetUp
// being connected.
class AdditionalFieldsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        const QString company = testsupport::freshCompanyDatabase();
        // The definitions are inserted against their sort sequence, "Due" with 2 before "Contract
        // Ref" with 1, so a list in insertion order would fail. In the table, NOTES stands between
        // the two additional columns, and XADDITIONALFIELD contains the prefix without starting
        // with it. Row A is filled and row B is empty, ready for the copy.
        execOn(company,
               {
                   QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, ADDFIELDTYPE, ADDFIELDCAPTION, "
                                  "FIELDASSIGNEDTO, SORTSEQUENCE) values ('Descriptors', 'DATE', 'Due', "
                                  "'ADDITIONALDATEFIELD_1', 2)"),
                   QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, ADDFIELDTYPE, ADDFIELDCAPTION, "
                                  "FIELDASSIGNEDTO, SORTSEQUENCE) values ('Descriptors', 'TEXT', 'Contract Ref', "
                                  "'ADDITIONALFIELD_2', 1)"),
                   QStringLiteral("CREATE TABLE TVNT_ORDERS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                  "ORDERNO VARCHAR(20), ADDITIONALDATEFIELD_2 DATE, NOTES VARCHAR(20), "
                                  "ADDITIONALFIELD_1 VARCHAR(50), XADDITIONALFIELD VARCHAR(5))"),
                   QStringLiteral("INSERT INTO TVNT_ORDERS VALUES (1, 'A', '2026-02-03', 'n', 'blue', 'x')"),
                   QStringLiteral("INSERT INTO TVNT_ORDERS VALUES (2, 'B', null, null, null, null)"),
               });
        core::setCipher(coretest::testCipher);
        dm = createFor(company);
        // The messages shown so far are printed on failure, since they may tell why the connection
        // was not made.
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    core::TdmModule *dm = nullptr;
};

TEST_F(AdditionalFieldsTest, AModulesFieldsInSortSequenceAndOnItsEntryGrid)
{
    EXPECT_TRUE(common::AdditionalFieldsExist(QStringLiteral("Descriptors")));
    EXPECT_FALSE(common::AdditionalFieldsExist(QStringLiteral("Items")));

    QString fields, captions, flags;
    // Starting from -1 shows that the count is set and not added to: two fields counted up from
    // here would give 1.
    int count = -1;
    ASSERT_TRUE(common::BuildAdditionalFieldLists(QStringLiteral("Descriptors"), fields, captions, QStringLiteral("D"),
                                                  count, flags));
    // The field list begins with a comma, ready to follow other columns in a select, and each name
    // carries the alias passed in. The captions and flags end with a comma instead.
    EXPECT_EQ(fields, QStringLiteral(",D.ADDITIONALFIELD_2,D.ADDITIONALDATEFIELD_1"));
    EXPECT_EQ(captions, QStringLiteral("Contract Ref,Due,"));
    EXPECT_EQ(flags, QStringLiteral("T,T,"));
    EXPECT_EQ(count, 2);
    // Only the field list is cleared. The captions still hold the first module's text when the
    // next call is made.
    fields.clear();
    ASSERT_TRUE(common::BuildAdditionalFieldLists(QStringLiteral("Items"), fields, captions, QString(), count, flags));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(fields.isEmpty());
    // The call appends to what it is given: a module without fields adds a lone comma, which turns
    // "Contract Ref,Due," into "Contract Ref,Due,,".
    EXPECT_EQ(captions, QStringLiteral("Contract Ref,Due,,"));

    // The entry grid gets a row per field of the module, in sort sequence,
    // edited as the field's type says; an undefined column gets none.
    ui::TDBVerticalGrid grid(QStringLiteral("AdditionalFieldsView"));
    common::ApplyAdditionalFieldsToCardView(&grid, QStringLiteral("Descriptors"));
    ASSERT_EQ(grid.rows().size(), 2);
    ui::TVerticalGridRow *ref = grid.rows().at(0);
    EXPECT_EQ(ref->fieldName(), QStringLiteral("ADDITIONALFIELD_2"));
    EXPECT_EQ(ref->caption(), QStringLiteral("Contract Ref"));
    EXPECT_EQ(ref->properties.kind, ui::EditorKind::Text);
    ui::TVerticalGridRow *due = grid.rows().at(1);
    EXPECT_EQ(due->fieldName(), QStringLiteral("ADDITIONALDATEFIELD_1"));
    EXPECT_EQ(due->caption(), QStringLiteral("Due"));
    EXPECT_EQ(due->properties.kind, ui::EditorKind::Date);
    // ADDITIONALFIELD_1 has no definition for this module, so looking up its row gives null.
    EXPECT_EQ(grid.rowByFieldName(QStringLiteral("ADDITIONALFIELD_1")), nullptr);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AdditionalFieldsTest, ATablesAdditionalFieldColumnsInColumnOrderAndCopied)
{
    QString names;
    common::GetAdditionalFieldNames(QStringLiteral("tvnt_orders"), names);
    // The order is that of the table's columns, so the date field comes first. The lower-case
    // table name finds the table as well.
    EXPECT_EQ(names, QStringLiteral(",ADDITIONALDATEFIELD_2,ADDITIONALFIELD_1"));
    names.clear();
    // A table name with a quote in it is refused with an exception and is not looked up.
    EXPECT_THROW(common::GetAdditionalFieldNames(QStringLiteral("TVNT_ORDERS\"--"), names), db::UsageError);

    // The arguments are the table, then key column and value of the source row, then those of the
    // target: A is copied to B.
    common::CopyAdditionalFieldValues(QStringLiteral("TVNT_ORDERS"), QStringLiteral("ORDERNO"), QStringLiteral("A"),
                                      QStringLiteral("ORDERNO"), QStringLiteral("B"));
    // A transaction of its own sees only committed work, so the copy must have been committed for
    // the values to appear here.
    db::Transaction t(dm->IBDatabase, db::TransactionParams::read());
    db::Query q(dm->IBDatabase,
                QStringLiteral("select ADDITIONALDATEFIELD_2, ADDITIONALFIELD_1, NOTES, XADDITIONALFIELD "
                               "from TVNT_ORDERS where ORDERNO='B'"),
                &t);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2026, 2, 3));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("blue"));
    // Row A holds 'n' and 'x' in these two columns. Null in row B shows that the copy kept to the
    // additional fields.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
}

} // namespace
