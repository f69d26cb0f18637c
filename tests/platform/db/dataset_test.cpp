// The dataset engine and SqlDataSet over real tables: slices, edits that
// write only what changed, failed posts, search, bookmarks, master/detail.
#include "dbfixture.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>
#include <limits>

using namespace db;
using dbtest::DbFixture;

TEST(SelectSplit, TopLevelClauses)
{
    SqlDataSet ds(nullptr);
    ds.setSelectSql(QStringLiteral(
        "SELECT FIRST 10 I.ID, (SELECT MAX(X) FROM Y WHERE Y.ID = I.ID) AS MX, EXTRACT(YEAR FROM I.D) YR, 'FROM' S "
        "FROM ITEMS I JOIN GROUPS G ON G.ID = I.GROUP_ID "
        "WHERE I.ACTIVE = 'T' AND I.NAME <> 'ORDER BY' GROUP BY 1, 2, 3, 4 HAVING COUNT(*) > 1 "
        "PLAN (I NATURAL) ORDER BY I.ID DESC ROWS 5;"));
    EXPECT_EQ(ds.fieldsClause, QStringLiteral("FIRST 10 I.ID, (SELECT MAX(X) FROM Y WHERE Y.ID = I.ID) AS MX, "
                                              "EXTRACT(YEAR FROM I.D) YR, 'FROM' S"));
    EXPECT_EQ(ds.fromClause, QStringLiteral("ITEMS I JOIN GROUPS G ON G.ID = I.GROUP_ID"));
    EXPECT_EQ(ds.whereClause, QStringLiteral("I.ACTIVE = 'T' AND I.NAME <> 'ORDER BY'"));
    EXPECT_EQ(ds.groupByClause, QStringLiteral("1, 2, 3, 4"));
    EXPECT_EQ(ds.havingClause, QStringLiteral("COUNT(*) > 1"));
    EXPECT_EQ(ds.planClause, QStringLiteral("(I NATURAL)"));
    EXPECT_EQ(ds.orderByClause, QStringLiteral("I.ID DESC"));
    EXPECT_TRUE(ds.selectSql().endsWith(QStringLiteral("ROWS 5")));

    // Conditions join the fixed WHERE with AND, each in parentheses.
    ds.setSelectSql(QStringLiteral("select a from t where x = 1 or y = 2 order by a"));
    ds.addCondition(QStringLiteral("cond1"), QStringLiteral("a > :MINA"));
    ds.addCondition(QStringLiteral("off"), QStringLiteral("b = 1"), false);
    EXPECT_EQ(ds.selectSql(), QStringLiteral("SELECT a\nFROM t\nWHERE (x = 1 or y = 2) AND (a > :MINA)\nORDER BY a"));
    ds.setConditionEnabled(QStringLiteral("OFF"), true);
    ds.setConditionText(QStringLiteral("cond1"), QStringLiteral("a > 0"));
    EXPECT_TRUE(ds.selectSql().contains(QStringLiteral("WHERE (x = 1 or y = 2) AND (a > 0) AND (b = 1)")));
    ds.removeCondition(QStringLiteral("cond1"));
    EXPECT_FALSE(ds.hasCondition(QStringLiteral("cond1")));
    EXPECT_TRUE(ds.conditionEnabled(QStringLiteral("off")));

    // A union stays whole in fromClause and is filtered as a derived table.
    ds.clearConditions();
    ds.setSelectSql(QStringLiteral("SELECT A FROM T1 WHERE A > 1 UNION ALL SELECT B FROM T2 WHERE B < 5 ORDER BY 1"));
    EXPECT_EQ(ds.fieldsClause, QStringLiteral("A"));
    EXPECT_EQ(ds.fromClause, QStringLiteral("T1 WHERE A > 1 UNION ALL SELECT B FROM T2 WHERE B < 5"));
    EXPECT_TRUE(ds.whereClause.isEmpty());
    EXPECT_EQ(ds.orderByClause, QStringLiteral("1"));
    EXPECT_EQ(ds.selectSql(), QStringLiteral("SELECT A\nFROM T1 WHERE A > 1 UNION ALL SELECT B FROM T2 WHERE B < 5\nORDER BY 1"));
    ds.addCondition(QStringLiteral("c"), QStringLiteral("A <> 3"));
    EXPECT_EQ(ds.selectSql(), QStringLiteral("SELECT * FROM (SELECT A FROM T1 WHERE A > 1 UNION ALL SELECT B FROM T2 "
                                             "WHERE B < 5) TV_UNION\nWHERE A <> 3\nORDER BY 1"));

    // A common table expression stays in front.
    ds.clearConditions();
    ds.setSelectSql(QStringLiteral("WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X WHERE A = 1"));
    EXPECT_EQ(ds.fieldsClause, QStringLiteral("A"));
    EXPECT_EQ(ds.fromClause, QStringLiteral("X"));
    EXPECT_TRUE(ds.selectSql().startsWith(QStringLiteral("WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A")));
}

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace datasettestdetail {

class DataSetFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec({QStringLiteral("CREATE TABLE GRP (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"),
              QStringLiteral("CREATE TABLE ITEM (ID BIGINT NOT NULL PRIMARY KEY, CODE VARCHAR(20) NOT NULL, "
                             "NAME VARCHAR(40), PRICE NUMERIC(15,4), QTY INTEGER DEFAULT 7, GRP_ID INTEGER, "
                             "TOTAL COMPUTED BY (PRICE * QTY), CONSTRAINT UQ_ITEM_CODE UNIQUE (CODE))"),
              QStringLiteral("CREATE SEQUENCE GEN_ITEM"),
              QStringLiteral("INSERT INTO GRP VALUES (1, 'Tools')"),
              QStringLiteral("INSERT INTO GRP VALUES (2, 'Parts')"),
              QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
                             "INSERT INTO ITEM (ID, CODE, NAME, PRICE, QTY, GRP_ID) VALUES (:I, 'C' || LPAD(:I, 4, '0'), "
                             "'Item ' || :I, :I * 1.5, :I, MOD(:I, 2) + 1); I = I + 1; END END"),
              QStringLiteral("ALTER SEQUENCE GEN_ITEM RESTART WITH 1000")});
    }

    std::unique_ptr<SqlDataSet> items()
    {
        auto ds = std::make_unique<SqlDataSet>(db.get());
        ds->setObjectName(QStringLiteral("qryItems"));
        ds->setSelectSql(QStringLiteral("SELECT I.ID, I.CODE, I.NAME, I.PRICE, I.QTY, I.GRP_ID, I.TOTAL, G.NAME AS GRP_NAME "
                                        "FROM ITEM I LEFT JOIN GRP G ON G.ID = I.GRP_ID ORDER BY I.ID"));
        ds->setUpdateTable(QStringLiteral("ITEM"));
        ds->setKeyFields({QStringLiteral("ID")});
        return ds;
    }

    QVariant itemValue(qint64 id, const QString &column)
    {
        read->commit();
        return selectValue(*db, QStringLiteral("SELECT %1 FROM ITEM WHERE ID = :ID").arg(column), {{"ID", id}});
    }
};

} // namespace datasettestdetail
using namespace datasettestdetail;

TEST_F(DataSetFixture, OpensInSlicesAndNavigates)
{
    auto ds = items();
    ds->fetchSize = 50;
    QSignalSpy fetched(ds.get(), &DataSet::rowsFetched);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 50);
    EXPECT_FALSE(ds->isAllFetched());
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("code")).asString(), QStringLiteral("C0001"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("PRICE")).value().value<Decimal>().toString(), QStringLiteral("1.5000"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("GRP_NAME")).asString(), QStringLiteral("Parts"));
    ds->moveTo(49);
    EXPECT_EQ(ds->recordCount(), 50);
    ds->next(); // past the slice: the next one arrives
    EXPECT_EQ(ds->recordCount(), 100);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt64(), 51);
    ASSERT_EQ(fetched.count(), 1);
    EXPECT_EQ(fetched.at(0).at(0).toInt(), 50);
    EXPECT_EQ(fetched.at(0).at(1).toInt(), 50);
    ds->last();
    EXPECT_TRUE(ds->isAllFetched());
    EXPECT_EQ(ds->recordCount(), 120);
    EXPECT_TRUE(ds->eof());
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 119);
    ds->first();
    EXPECT_EQ(ds->recNo(), 0);
    ds->prior();
    EXPECT_TRUE(ds->bof());

    int visited = 0;
    for (ds->first(); !ds->eof(); ds->next())
        ++visited;
    EXPECT_EQ(visited, 120);
    EXPECT_THROW(ds->fieldByName(QStringLiteral("NOPE")), UsageError);
    try {
        ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("x"));
        FAIL();
    } catch (const UsageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("qryItems: Dataset not in edit or insert mode"));
    }
}

TEST_F(DataSetFixture, PostWritesOnlyChangedFields)
{
    auto ds = items();
    QStringList statements;
    write->beforeExecute = [&](Query &q) { statements << q.sql(); };
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 5));
    // Meanwhile another user changes another column of the same row.
    {
        auto other = secondAttachment();
        Transaction t(other.get());
        execSql(*other, QStringLiteral("UPDATE ITEM SET QTY = 999 WHERE ID = 5"), {}, &t);
        t.commit();
    }
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Renamed"));
    ds->fieldByName(QStringLiteral("GRP_NAME")).setValue(QStringLiteral("not written: joined"));
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("NAME")).isChanged());
    EXPECT_FALSE(ds->fieldByName(QStringLiteral("CODE")).isChanged());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).oldValue().toString(), QStringLiteral("Item 5"));
    ds->post();
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    ASSERT_EQ(statements.size(), 1); // the write transaction sees the update alone
    const QString update = statements.first();
    EXPECT_TRUE(update.startsWith(QStringLiteral("UPDATE \"ITEM\" SET \"NAME\" = "))) << update.toStdString();
    EXPECT_FALSE(update.contains(QStringLiteral("QTY"))) << update.toStdString();
    EXPECT_FALSE(update.contains(QStringLiteral("GRP"))) << update.toStdString();
    EXPECT_FALSE(update.contains(QStringLiteral("TOTAL"))) << update.toStdString();
    EXPECT_EQ(itemValue(5, QStringLiteral("NAME")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(itemValue(5, QStringLiteral("QTY")).toInt(), 999); // the other user's change survived
    // The record was read again after the post: it shows the other change too.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("QTY")).asInt(), 999);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("GRP_NAME")).asString(), QStringLiteral("Parts"));
    EXPECT_FALSE(write->inTransaction()); // committed at once

    // Nothing changed: nothing written.
    statements.clear();
    ds->edit();
    ds->post();
    EXPECT_TRUE(statements.isEmpty());
}

TEST_F(DataSetFixture, FailedPostKeepsTheTypedValues)
{
    auto ds = items();
    ds->open();
    ds->edit();
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C0002")); // taken by ID 2
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Typed"));
    try {
        ds->post();
        FAIL() << "duplicate code posted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Unique);
        EXPECT_EQ(e.constraintName(), QStringLiteral("UQ_ITEM_CODE"));
    }
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("C0002"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Typed"));
    EXPECT_FALSE(write->inTransaction()); // rolled back, nothing half done
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("NEW1"));
    ds->post();
    EXPECT_EQ(itemValue(1, QStringLiteral("CODE")).toString(), QStringLiteral("NEW1"));
    EXPECT_EQ(itemValue(1, QStringLiteral("NAME")).toString(), QStringLiteral("Typed"));

    // The same for a conflict with another writer holding the row.
    auto other = secondAttachment();
    Transaction t(other.get());
    execSql(*other, QStringLiteral("UPDATE ITEM SET NAME = 'held' WHERE ID = 1"), {}, &t);
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Mine"));
    try {
        ds->post();
        FAIL() << "posted over a held row";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    }
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Mine"));
    t.rollback();
    ds->post(); // the retry the user is offered
    EXPECT_EQ(itemValue(1, QStringLiteral("NAME")).toString(), QStringLiteral("Mine"));
}

TEST_F(DataSetFixture, NumbersPastTheColumnAreRefusedAsTooLargeAndNothingIsStored)
{
    // PRICE is NUMERIC(15,4): at most 922337203685477.5807; QTY an INTEGER.
    // Item 1 holds PRICE 1.5 and QTY 1.
    auto ds = items();
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *field;
        QVariant value;
        ValueError::Expected expected;
    };
    const Case cases[] = {
        {"PRICE", 1e17, ValueError::Expected::SmallerNumber},
        {"PRICE", -1e15, ValueError::Expected::SmallerNumber},
        {"PRICE", QStringLiteral("99999999999999999999"), ValueError::Expected::SmallerNumber},
        {"PRICE", QStringLiteral("99999999999999999"), ValueError::Expected::SmallerNumber},
        {"PRICE", QVariant::fromValue(Decimal(99999999999999999LL, 0)), ValueError::Expected::SmallerNumber},
        {"PRICE", nan, ValueError::Expected::Number},
        {"PRICE", inf, ValueError::Expected::Number},
        {"PRICE", QStringLiteral("1.0000000000000000001"), ValueError::Expected::Number},
        {"PRICE", QStringLiteral("12abc"), ValueError::Expected::Number},
        {"QTY", 3e9, ValueError::Expected::SmallerNumber},
        {"QTY", QStringLiteral("3000000000"), ValueError::Expected::SmallerNumber},
        {"QTY", qlonglong(-3000000000LL), ValueError::Expected::SmallerNumber},
        {"QTY", QVariant::fromValue(Decimal(3000000000LL, 0)), ValueError::Expected::SmallerNumber},
        {"QTY", nan, ValueError::Expected::Number},
        {"ID", 1e19, ValueError::Expected::SmallerNumber},
    };
    ds->edit();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        Field &f = ds->fieldByName(QString::fromLatin1(c.field));
        const QVariant before = f.value();
        try {
            f.setValue(c.value);
            ADD_FAILURE() << "taken as " << f.asString().toStdString();
        } catch (const ValueError &e) {
            EXPECT_EQ(e.expected(), c.expected);
            EXPECT_EQ(e.userMessage().contains(QStringLiteral("too large")),
                      c.expected == ValueError::Expected::SmallerNumber)
                << e.userMessage().toStdString();
        }
        EXPECT_TRUE(sameValue(f.value(), before));
    }
    // The largest value the column holds is taken.
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Kept"));
    ds->post();
    EXPECT_EQ(itemValue(1, QStringLiteral("PRICE")).value<Decimal>(), Decimal::parse(QStringLiteral("1.5")));
    EXPECT_EQ(itemValue(1, QStringLiteral("QTY")).toInt(), 1);
    ds->edit();
    ds->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("922337203685477.5807"));
    ds->post();
    EXPECT_EQ(itemValue(1, QStringLiteral("PRICE")).value<Decimal>().toString(), QStringLiteral("922337203685477.5807"));
}

TEST_F(DataSetFixture, InsertWithGeneratorAndDelete)
{
    auto ds = items();
    ds->setKeyGenerator(QStringLiteral("GEN_ITEM"));
    ds->open();
    ds->moveTo(2);
    ds->insert();
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->recNo(), 3); // after the current record
    const qint64 newId = ds->fieldByName(QStringLiteral("ID")).asInt64();
    EXPECT_EQ(newId, 1001); // the sequence was restarted at 1000
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("NEWCODE"));
    ds->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("2.5"));
    ds->fieldByName(QStringLiteral("GRP_ID")).setValue(2);
    ds->post();
    // Read again after the insert: the default, the computed and the joined values.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("QTY")).asInt(), 7);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TOTAL")).asDouble(), 17.5);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("GRP_NAME")).asString(), QStringLiteral("Parts"));
    EXPECT_EQ(itemValue(newId, QStringLiteral("CODE")).toString(), QStringLiteral("NEWCODE"));

    // Cancelling an insert leaves nothing behind.
    const int count = ds->recordCount();
    ds->append();
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("GONE"));
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), count);
    EXPECT_EQ(ds->recNo(), 3);

    ds->deleteRecord();
    EXPECT_FALSE(itemValue(newId, QStringLiteral("ID")).isValid());
    EXPECT_EQ(ds->recordCount(), count - 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt64(), 4);
}

TEST_F(DataSetFixture, APlainSelectTakesItsRowFromTheWriteItself)
{
    // Every field a column of the update table, the computed one too: the
    // insert and the update return the row, and nothing reads it again.
    auto ds = items();
    ds->setSelectSql(QStringLiteral("SELECT I.ID, I.CODE, I.PRICE, I.QTY, I.TOTAL FROM ITEM I ORDER BY I.ID"));
    ds->setKeyGenerator(QStringLiteral("GEN_ITEM"));
    QStringList statements;
    write->beforeExecute = [&](Query &q) { statements << q.sql(); };
    ds->open();
    ds->append();
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("RET1"));
    ds->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("2.5"));
    statements.clear();
    ds->post();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("QTY")).asInt(), 7);          // the default
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TOTAL")).asString(), QStringLiteral("17.5000")); // 2.5 × 7
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements.first().contains(QStringLiteral("RETURNING"))) << statements.first().toStdString();
    ds->edit();
    ds->fieldByName(QStringLiteral("QTY")).setValue(2);
    statements.clear();
    ds->post();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TOTAL")).asString(), QStringLiteral("5.0000"));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements.first().startsWith(QStringLiteral("UPDATE"))) << statements.first().toStdString();

    // A word a hook adds to the end of the statement is refused by the
    // server, as it is after a statement that returns nothing.
    write->beforeExecute = [](Query &q) { q.setSql(q.sql() + QStringLiteral("\nREFUSED")); };
    ds->edit();
    ds->fieldByName(QStringLiteral("QTY")).setValue(3);
    EXPECT_THROW(ds->post(), DbError);
    ds->cancel();
    write->beforeExecute = [&](Query &q) { statements << q.sql(); };

    // A joined field is not in what the update returns: the row is read
    // again, by the read transaction once the write is committed.
    auto joined = items();
    joined->open();
    ASSERT_TRUE(joined->locate(QStringLiteral("ID"), 3));
    joined->edit();
    joined->fieldByName(QStringLiteral("GRP_ID")).setValue(1);
    statements.clear();
    joined->post();
    EXPECT_EQ(joined->fieldByName(QStringLiteral("GRP_NAME")).asString(), QStringLiteral("Tools"));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_FALSE(statements.first().contains(QStringLiteral("RETURNING"))) << statements.first().toStdString();
}

TEST_F(DataSetFixture, ExplicitStatementsUseOldAndNewValues)
{
    auto ds = items();
    ds->updateSql = QStringLiteral("UPDATE ITEM SET CODE = :CODE, NAME = :NAME WHERE ID = :OLD_ID AND CODE = :OLD_CODE");
    ds->deleteSql = QStringLiteral("DELETE FROM ITEM WHERE ID = :OLD_ID");
    ds->open();
    ds->edit();
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("X1"));
    ds->post();
    EXPECT_EQ(itemValue(1, QStringLiteral("CODE")).toString(), QStringLiteral("X1"));
    ds->deleteRecord();
    EXPECT_FALSE(itemValue(1, QStringLiteral("ID")).isValid());
}

TEST_F(DataSetFixture, EventsAndAbort)
{
    auto ds = items();
    QStringList log;
    ds->afterOpen = [&](DataSet &) { log << QStringLiteral("afterOpen"); };
    ds->beforeScroll = [&](DataSet &) { log << QStringLiteral("beforeScroll"); };
    ds->afterScroll = [&](DataSet &d) { log << QStringLiteral("afterScroll %1").arg(d.recNo()); };
    ds->onFieldChange = [&](DataSet &, Field &f) { log << QStringLiteral("change %1=%2").arg(f.name(), f.asString()); };
    ds->onNewRecord = [&](DataSet &d) { d.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("default")); };
    ds->open();
    EXPECT_EQ(log, (QStringList{"afterOpen", "afterScroll 0"}));
    log.clear();
    ds->first(); // no move, no events
    EXPECT_TRUE(log.isEmpty());
    ds->next();
    EXPECT_EQ(log, (QStringList{"beforeScroll", "afterScroll 1"}));

    ds->beforeEdit = [](DataSet &) { throw Abort(); };
    EXPECT_THROW(ds->edit(), Abort);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    ds->beforeEdit = nullptr;

    ds->edit();
    log.clear();
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("abc"));
    EXPECT_EQ(log, QStringList{"change NAME=abc"});
    ds->beforePost = [](DataSet &) { throw Abort(); };
    EXPECT_THROW(ds->post(), Abort);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("abc"));
    ds->beforePost = nullptr;
    ds->cancel();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Item 2"));

    ds->insert();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("default"));
    ds->cancel();

    // Typed values are converted to the field's type.
    ds->edit();
    ds->fieldByName(QStringLiteral("QTY")).setValue(QStringLiteral(" 12 "));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("QTY")).value().metaType().id(), QMetaType::Int);
    ds->fieldByName(QStringLiteral("PRICE")).setValue(2.25);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("PRICE")).value().value<Decimal>().toString(), QStringLiteral("2.2500"));
    EXPECT_THROW(ds->fieldByName(QStringLiteral("QTY")).setValue(QStringLiteral("many")), UsageError);
    ds->fieldByName(QStringLiteral("QTY")).setValue(QString());
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("QTY")).isNull());
    ds->cancel();
}

TEST_F(DataSetFixture, ControlsDisabledHoldViewSignals)
{
    auto ds = items();
    ds->open();
    QSignalSpy moved(ds.get(), &DataSet::currentRowChanged);
    QSignalSpy changed(ds.get(), &DataSet::dataChanged);
    QSignalSpy fetched(ds.get(), &DataSet::rowsFetched);
    ds->disableControls();
    ds->disableControls();
    ds->next();
    ds->last();
    ds->enableControls();
    EXPECT_EQ(changed.count(), 0);
    ds->enableControls();
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(fetched.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), -1);
    ds->prior();
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(DataSetFixture, LocateSearchesBeyondTheSlice)
{
    auto ds = items();
    ds->fetchSize = 20;
    ds->open();
    EXPECT_TRUE(ds->locate(QStringLiteral("NAME"), QStringLiteral("item 77"), LocateCaseInsensitive));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 77);
    EXPECT_GE(ds->recordCount(), 77);
    EXPECT_LT(ds->recordCount(), 120);
    EXPECT_FALSE(ds->locate(QStringLiteral("NAME"), QStringLiteral("item 77"))); // case matters without the option
    EXPECT_EQ(ds->recNo(), 76); // did not move
    EXPECT_TRUE(ds->locate(QStringLiteral("CODE"), QStringLiteral("c01"), LocateCaseInsensitive | LocatePartialKey));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 100);
    EXPECT_TRUE(ds->locate({QStringLiteral("GRP_ID"), QStringLiteral("PRICE")}, {1, QStringLiteral("3")}));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 2);
    EXPECT_TRUE(ds->locate(QStringLiteral("PRICE"), 4.5));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 3);
    EXPECT_FALSE(ds->locate(QStringLiteral("ID"), QStringLiteral("not a number")));
}

// A screen's entry dataset selects one record by its key; a record added
// while it stands on none is found again by its own key, not by the key
// the dataset was opened with.
TEST_F(DataSetFixture, ARecordAddedToADatasetOpenedOnNoKeyIsReadAgainByItsOwnKey)
{
    auto ds = std::make_unique<SqlDataSet>(db.get());
    ds->setObjectName(QStringLiteral("qryEntry"));
    ds->setSelectSql(QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID"));
    ds->setUpdateTable(QStringLiteral("ITEM"));
    ds->setKeyFields({QStringLiteral("ID")});
    ds->setParam(QStringLiteral("ID"), 0);
    ds->open();
    ASSERT_TRUE(ds->isEmpty());
    ds->append();
    ds->fieldByName(QStringLiteral("ID")).setValue(500);
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("NEW500"));
    ds->fieldByName(QStringLiteral("PRICE")).setValue(2);
    ds->post();
    {
        auto other = secondAttachment();
        Transaction t(other.get());
        execSql(*other, QStringLiteral("UPDATE ITEM SET NAME = 'totals moved', PRICE = 3 WHERE ID = 500"), {}, &t);
        t.commit();
    }
    read->commit();
    ds->refreshRecord();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("totals moved"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TOTAL")).asString(), QStringLiteral("21.0000")); // 3 x 7
    EXPECT_EQ(ds->param(QStringLiteral("ID")).toInt(), 0); // the dataset's own parameter stays
}

TEST_F(DataSetFixture, BookmarksAndRefreshKeepTheRecord)
{
    auto ds = items();
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("ID"), 10));
    const Bookmark b = ds->bookmark();
    EXPECT_EQ(b.row, 9);
    // Rows appear before it.
    {
        auto other = secondAttachment();
        Transaction t(other.get());
        execSql(*other, QStringLiteral("INSERT INTO ITEM (ID, CODE) VALUES (-1, 'N1')"), {}, &t);
        execSql(*other, QStringLiteral("INSERT INTO ITEM (ID, CODE) VALUES (-2, 'N2')"), {}, &t);
        execSql(*other, QStringLiteral("UPDATE ITEM SET NAME = 'changed' WHERE ID = 10"), {}, &t);
        t.commit();
    }
    ds->refresh();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 10);
    EXPECT_EQ(ds->recNo(), 11);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("changed"));
    ds->first();
    ds->gotoBookmark(b);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 10);

    // A single record read again.
    {
        auto other = secondAttachment();
        Transaction t(other.get());
        execSql(*other, QStringLiteral("UPDATE ITEM SET NAME = 'again' WHERE ID = 10"), {}, &t);
        t.commit();
    }
    read->commit();
    ds->refreshRecord();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("again"));
    EXPECT_EQ(ds->recordCount(), 50); // not reopened

    // GoFirst stands on the first record after a reopen.
    ds->description = QStringLiteral("list GoFirst");
    ds->addCondition(QStringLiteral("grp"), QStringLiteral("I.GRP_ID = :GRP"));
    ds->setParam(QStringLiteral("GRP"), 2);
    ds->applyConditions();
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 1);
    ds->description.clear();
    ds->moveTo(3);
    const qint64 id = ds->fieldByName(QStringLiteral("ID")).asInt64();
    ds->setConditionText(QStringLiteral("grp"), QStringLiteral("I.GRP_ID = :GRP OR I.ID < 0"));
    ds->applyConditions(); // the parameter is kept, so is the record
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt64(), id);
    EXPECT_EQ(ds->param(QStringLiteral("grp")).toInt(), 2);
}

namespace {

// The ID of every record in the order the dataset holds them.
QList<qint64> idsInOrder(DataSet &ds)
{
    QList<qint64> ids;
    for (int row = 0; row < ds.recordCount(); ++row)
        ids << ds.valueAt(row, QStringLiteral("ID")).toLongLong();
    return ids;
}

} // namespace

TEST_F(DataSetFixture, LastReadsOnlyTheEndAndTheGapFillsFromBothSides)
{
    auto ds = items();
    ds->fetchSize = 20;
    QSignalSpy fetched(ds.get(), &DataSet::rowsFetched);
    ds->open();
    ds->last();
    EXPECT_EQ(ds->recordCount(), 40);
    EXPECT_EQ(ds->gapRow(), 20);
    EXPECT_FALSE(ds->isAllFetched());
    EXPECT_EQ(ds->recNo(), 39);
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 120);
    EXPECT_EQ(ds->valueAt(20, QStringLiteral("ID")).toInt(), 101); // the last slice, in order
    ASSERT_EQ(fetched.count(), 1);
    EXPECT_EQ(fetched.at(0).at(0).toInt(), 20);
    EXPECT_EQ(fetched.at(0).at(1).toInt(), 20);

    // Going back from the first record read from the end reads the ones
    // before it; the current record stays the same record.
    ds->moveTo(20);
    ds->prior();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 100);
    EXPECT_EQ(ds->gapRow(), 20);
    EXPECT_EQ(ds->recordCount(), 60);

    // A record in the gap is found, reading forward into it.
    EXPECT_TRUE(ds->locate(QStringLiteral("ID"), 45));
    EXPECT_EQ(ds->recNo(), 44);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("C0045"));

    // Read to the end: every record once, in order, and the gap is gone.
    ds->fetchAll();
    EXPECT_EQ(ds->gapRow(), -1);
    EXPECT_TRUE(ds->isAllFetched());
    QList<qint64> expected;
    for (int i = 1; i <= 120; ++i)
        expected << i;
    EXPECT_EQ(idsInOrder(*ds), expected);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 45);
}

TEST_F(DataSetFixture, ReadingFromTheEndNeedsAnOrderThatDecides)
{
    // Ordered by a column many records share: a list that starts on its
    // last record has its key added to the order, so that no record is
    // read twice or missed where the two ends meet.
    auto ds = items();
    ds->fetchSize = 15;
    ds->orderByClause = QStringLiteral("I.GRP_ID DESC");
    ds->open();
    ds->last();
    EXPECT_GE(ds->gapRow(), 0);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("GRP_ID")).asInt(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 120);
    while (ds->gapRow() >= 0)
        ds->fetchBeforeTail(7);
    QList<qint64> ids = idsInOrder(*ds);
    EXPECT_EQ(ids.size(), 120);
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), 120);
    for (int row = 1; row < ds->recordCount(); ++row) {
        const int g0 = ds->valueAt(row - 1, QStringLiteral("GRP_ID")).toInt();
        const int g1 = ds->valueAt(row, QStringLiteral("GRP_ID")).toInt();
        ASSERT_TRUE(g0 > g1 || (g0 == g1 && ds->valueAt(row - 1, QStringLiteral("ID")).toInt()
                                                < ds->valueAt(row, QStringLiteral("ID")).toInt()))
            << row;
    }

    // A list that starts on its first record keeps its own order; asked for
    // its last record it reads them all.
    ds->close();
    ds->description = QStringLiteral("GoFirst");
    ds->open();
    ds->last();
    EXPECT_TRUE(ds->isAllFetched());
    EXPECT_EQ(ds->recordCount(), 120);
    EXPECT_EQ(ds->gapRow(), -1);

    // Without key fields nothing can be read from the end.
    ds->close();
    ds->description.clear();
    ds->setKeyFields({});
    ds->open();
    ds->last();
    EXPECT_TRUE(ds->isAllFetched());
    EXPECT_EQ(ds->recordCount(), 120);
}

TEST_F(DataSetFixture, EditingAndRefreshWhileTheMiddleIsUnread)
{
    auto ds = items();
    ds->fetchSize = 20;
    ds->open();
    ds->last();
    ASSERT_EQ(ds->gapRow(), 20);
    // A record posted at the end, and one deleted from the end.
    ds->append();
    ds->fieldByName(QStringLiteral("ID")).setValue(500);
    ds->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C0500"));
    ds->post();
    EXPECT_EQ(ds->gapRow(), 20);
    EXPECT_EQ(ds->recordCount(), 41);
    ds->moveTo(21);
    const int deleted = ds->fieldByName(QStringLiteral("ID")).asInt();
    ds->deleteRecord();
    EXPECT_EQ(ds->gapRow(), 20);
    EXPECT_EQ(ds->recordCount(), 40);
    // A refresh on a record of the end finds it among the last ones.
    ds->last();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 500);
    ds->refresh();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ID")).asInt(), 500);
    EXPECT_FALSE(ds->isAllFetched());
    EXPECT_LT(ds->recordCount(), 60);
    ds->fetchAll();
    QList<qint64> ids = idsInOrder(*ds);
    EXPECT_EQ(ids.size(), 120);
    EXPECT_FALSE(ids.contains(deleted));
    EXPECT_EQ(ids.last(), 500);
}

TEST_F(DataSetFixture, DetailFollowsMaster)
{
    SqlDataSet master(db.get());
    master.setSelectSql(QStringLiteral("SELECT ID, NAME FROM GRP ORDER BY ID"));
    SqlDataSet detail(db.get());
    detail.setSelectSql(QStringLiteral("SELECT ID, CODE FROM ITEM WHERE GRP_ID = :ID ORDER BY ID"));
    detail.setMasterSource(&master);
    master.open();
    detail.open();
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 2); // group 1 has the even items
    int reopened = 0;
    detail.afterOpen = [&](DataSet &) { ++reopened; };
    master.next();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 1);
    master.next(); // at the end: no move, no reopen
    EXPECT_EQ(reopened, 1);
    master.disableControls();
    master.first();
    EXPECT_EQ(reopened, 1);
    master.enableControls();
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 2);

    // A posted master record that kept its key has its details read again
    // in place: the same detail record stays current, showing what is
    // stored now.
    master.setUpdateTable(QStringLiteral("GRP"));
    master.setKeyFields({QStringLiteral("ID")});
    detail.next();
    ASSERT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 4);
    exec({QStringLiteral("UPDATE ITEM SET CODE = 'CHANGED' WHERE ID = 4")});
    master.edit();
    master.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Tools2"));
    master.post();
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(detail.recNo(), 1);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("CHANGED"));

    // Read again with its controls off (a search, a refresh): the details
    // follow once, when the master opens again, not first to no record.
    master.disableControls();
    master.close();
    EXPECT_EQ(reopened, 2);
    master.open();
    EXPECT_EQ(reopened, 3);
    master.enableControls();
    EXPECT_EQ(reopened, 3);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 2);
    // Left closed when its controls come back on: no details.
    master.disableControls();
    master.close();
    EXPECT_FALSE(detail.isEmpty());
    master.enableControls();
    EXPECT_EQ(reopened, 4);
    EXPECT_TRUE(detail.isEmpty());
    master.open();

    master.close();
    EXPECT_TRUE(detail.isActive());
    EXPECT_TRUE(detail.isEmpty()); // no master record, no details
}

// A detail following its master is read again as one change: its views
// see it opened on the new record, never closed in between; a read that
// fails leaves it closed, and says so.
TEST_F(DataSetFixture, DetailFollowsItsMasterAsOneChange)
{
    SqlDataSet master(db.get());
    master.setSelectSql(QStringLiteral("SELECT ID, NAME FROM GRP ORDER BY ID"));
    SqlDataSet detail(db.get());
    detail.setSelectSql(QStringLiteral("SELECT ID, CODE FROM ITEM WHERE GRP_ID = :ID ORDER BY ID"));
    detail.setMasterSource(&master);
    master.open();
    detail.open();
    int opened = 0, closed = 0, states = 0, rows = 0, beforeClose = 0, afterClose = 0;
    QObject::connect(&detail, &DataSet::opened, [&] { ++opened; });
    QObject::connect(&detail, &DataSet::closed, [&] { ++closed; });
    QObject::connect(&detail, &DataSet::stateChanged, [&] { ++states; });
    QObject::connect(&detail, &DataSet::currentRowChanged, [&] { ++rows; });
    detail.beforeClose = [&](DataSet &) { ++beforeClose; };
    detail.afterClose = [&](DataSet &) { ++afterClose; };
    master.next();
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID")).asInt(), 1);
    EXPECT_EQ(detail.recNo(), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(states, 0);
    // Its own handlers still see a close and an open.
    EXPECT_EQ(beforeClose, 1);
    EXPECT_EQ(afterClose, 1);

    detail.beforeOpen = [](DataSet &) { throw Abort(); };
    master.prior();
    EXPECT_FALSE(detail.isActive());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(states, 1);
    EXPECT_EQ(opened, 1);
}

// A detail that announces only changes (a document's header), read again
// because its master was (a search or a refresh of the list that stays on
// its record): when it finds what it held, its views and controls are not
// told of an open, and its own followers still read theirs again; when
// anything in it changed, it is announced as any open.
TEST_F(DataSetFixture, ADetailReadAgainUnchangedTellsOnlyItsFollowers)
{
    SqlDataSet master(db.get());
    master.setSelectSql(QStringLiteral("SELECT ID, NAME FROM GRP ORDER BY ID"));
    SqlDataSet header(db.get());
    header.setSelectSql(QStringLiteral("SELECT ID, NAME FROM GRP WHERE ID = :ID"));
    header.setMasterSource(&master);
    header.announceOnlyChanges = true;
    SqlDataSet lines(db.get());
    lines.setSelectSql(QStringLiteral("SELECT ID, CODE FROM ITEM WHERE GRP_ID = :ID ORDER BY ID"));
    lines.setMasterSource(&header);
    master.open();
    header.open();
    lines.open();
    int opened = 0, rows = 0, unchanged = 0, afterOpen = 0, linesRead = 0;
    QObject::connect(&header, &DataSet::opened, [&] { ++opened; });
    QObject::connect(&header, &DataSet::currentRowChanged, [&] { ++rows; });
    QObject::connect(&header, &DataSet::rereadUnchanged, [&] { ++unchanged; });
    header.afterOpen = [&](DataSet &) { ++afterOpen; };
    lines.afterOpen = [&](DataSet &) { ++linesRead; };
    const auto searchAgain = [&] {
        master.disableControls();
        master.close();
        master.open();
        master.enableControls();
    };

    // Another user changed a line, not the header.
    exec({QStringLiteral("UPDATE ITEM SET CODE = 'LINE CHANGED' WHERE ID = 2")});
    searchAgain();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(afterOpen, 1);
    EXPECT_EQ(header.recNo(), 0);
    EXPECT_EQ(header.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Tools"));
    EXPECT_EQ(linesRead, 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("LINE CHANGED"));

    // The header itself changed: told as an open, showing what is stored.
    exec({QStringLiteral("UPDATE GRP SET NAME = 'Tools and more' WHERE ID = 1")});
    master.reopen();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(header.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Tools and more"));
    EXPECT_EQ(linesRead, 2);

    // A dataset that does not ask for it is told of every open.
    header.announceOnlyChanges = false;
    master.reopen();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(unchanged, 1);

    // Being edited, it is not read again under the user's typing.
    header.announceOnlyChanges = true;
    header.edit();
    header.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Typed"));
    master.reopen();
    EXPECT_EQ(header.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Typed"));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(unchanged, 1);
    header.cancel();
}

TEST_F(DbFixture, LargeTableOpensWithItsFirstSliceOnly)
{
    exec({QStringLiteral("CREATE TABLE BIG (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, ITEMCODE VARCHAR(30), "
                         "PRICE NUMERIC(15,4))"),
          QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200000) DO BEGIN "
                         "INSERT INTO BIG VALUES (:I + 3000000000, 'I' || :I, :I * 0.0001); I = I + 1; END END")});
    SqlDataSet ds(db.get());
    ds.setSelectSql(QStringLiteral("SELECT * FROM BIG ORDER BY SYSUNIQUEID"));
    // Opening reads the first slice only: what was read, not how long it
    // took, shows it (a timing here fails on a loaded machine).
    ds.open();
    EXPECT_EQ(ds.recordCount(), 50);
    EXPECT_FALSE(ds.isAllFetched());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 3000000001LL); // past 2^31
    ds.moveTo(1234);
    EXPECT_GE(ds.recordCount(), 1235);
    EXPECT_LT(ds.recordCount(), 2000);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("I1235"));
    ds.last();
    EXPECT_TRUE(ds.isAllFetched());
    EXPECT_EQ(ds.recordCount(), 200000);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PRICE")).value().value<Decimal>().toString(), QStringLiteral("20.0000"));
}

TEST_F(DbFixture, ColumnDomainsOnRequest)
{
    exec({QStringLiteral("CREATE DOMAIN D_CODE AS VARCHAR(20)"),
          QStringLiteral("CREATE TABLE DOM (ID INTEGER NOT NULL, CODE D_CODE)")});
    Query q(db.get(), QStringLiteral("SELECT ID, CODE, ID + 1 AS NEXT_ID FROM DOM"));
    q.prepare();
    EXPECT_TRUE(q.columns().at(1).domain.isEmpty());
    q.loadDomains();
    EXPECT_EQ(q.columns().at(1).domain, QStringLiteral("D_CODE"));
    EXPECT_TRUE(q.columns().at(0).domain.startsWith(QStringLiteral("RDB$")));
    EXPECT_TRUE(q.columns().at(2).domain.isEmpty());
    EXPECT_EQ(q.columns().at(2).name, QStringLiteral("NEXT_ID"));
    EXPECT_TRUE(q.columns().at(2).relation.isEmpty());
    EXPECT_EQ(q.columns().at(1).field, QStringLiteral("CODE"));
    EXPECT_EQ(q.preparedSql(), QStringLiteral("SELECT ID, CODE, ID + 1 AS NEXT_ID FROM DOM"));

    // A dataset's fields keep their domains once asked for; the fields an
    // open makes again get them again when asked.
    SqlDataSet ds(db.get());
    ds.setSelectSql(QStringLiteral("SELECT ID, CODE FROM DOM"));
    ds.open();
    for (int open = 0; open < 2; ++open) {
        ds.loadFieldDomains();
        ds.loadFieldDomains();
        EXPECT_EQ(ds.fieldDefs().at(1).domain, QStringLiteral("D_CODE"));
        ds.reopen();
    }
}

TEST_F(DataSetFixture, OneTransactionForReadingAndWriting)
{
    auto ds = items();
    ds->setTransaction(write.get());
    ds->setUpdateTransaction(write.get());
    ds->fetchSize = 20;
    ds->open();
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("same transaction"));
    ds->post(); // commits, keeping the cursor of the same transaction open
    // The rest of the list is not read for the post, and still arrives.
    EXPECT_EQ(ds->recordCount(), 20);
    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 120);
    EXPECT_EQ(itemValue(1, QStringLiteral("NAME")).toString(), QStringLiteral("same transaction"));
}

TEST_F(DataSetFixture, ADatasetOpenedOnceForEachKeyReadsThatKeyAndHoldsNoStatementWhileClosed)
{
    exec({QStringLiteral("CREATE TABLE CODES (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(20))"),
          QStringLiteral("INSERT INTO CODES VALUES ('A', 'Alpha')"),
          QStringLiteral("INSERT INTO CODES VALUES ('B', 'Beta')")});
    SqlDataSet ds(db.get());
    ds.setSelectSql(QStringLiteral("SELECT CODE, NAME FROM CODES WHERE CODE = :CODE"));
    const int prepared = db->statementCache().preparedCount();
    struct Case {
        const char *code;
        const char *name; // null: no row
    };
    const Case cases[] = {{"A", "Alpha"}, {"B", "Beta"}, {"Z", nullptr}, {"A", "Alpha"}, {"b", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ds.close();
        ds.setParam(QStringLiteral("CODE"), QString::fromLatin1(c.code));
        ds.open();
        if (!c.name) {
            EXPECT_TRUE(ds.isEmpty());
            continue;
        }
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.fieldByName(QStringLiteral("NAME")).asString(), QString::fromLatin1(c.name));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("NAME")).oldValue().toString(), QString::fromLatin1(c.name));
    }
    // Every key read through one prepared statement, back in the cache
    // after each read to the end.
    EXPECT_EQ(db->statementCache().preparedCount(), prepared + 1);

    // A condition changed between two opens is the statement of the next.
    ds.close();
    ds.setParam(QStringLiteral("CODE"), QStringLiteral("A"));
    ds.addCondition(QStringLiteral("Named"), QStringLiteral("NAME = 'Beta'"));
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    ds.close();
    ds.setConditionEnabled(QStringLiteral("Named"), false);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Alpha"));

    // Closed before its last row, it keeps nothing that holds the table:
    // the table can be dropped, and the next open says it is gone.
    ds.close();
    ds.setConditionText(QStringLiteral("Named"), QStringLiteral("CODE <> :CODE"));
    ds.setConditionEnabled(QStringLiteral("Named"), true);
    ds.setSelectSql(QStringLiteral("SELECT CODE, NAME FROM CODES ORDER BY CODE"));
    ds.fetchSize = 1;
    ds.setParam(QStringLiteral("CODE"), QStringLiteral("Z"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    ASSERT_FALSE(ds.isAllFetched());
    ds.close();
    read->commit();
    exec({QStringLiteral("DROP TABLE CODES")});
    EXPECT_THROW(ds.open(), DbError);
    EXPECT_FALSE(ds.isActive());
}
