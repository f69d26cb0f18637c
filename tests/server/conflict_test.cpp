// Lost updates on every field type, embedded and on the Firebird server:
// workstation A reads a record, B changes a field and commits, A changes the
// same field and saves. The save must meet the concurrent-update conflict,
// never overwrite B's change unseen; with nobody in between it must save
// (no false conflict from a time kept finer than it is read, a NaN, a
// blob). Memos and pictures are compared by content; the question and both
// of its answers; the save of a memo edited before the connection was
// lost. The server runs come from scripts/test-servers.sh (TVN_TEST_FBSERVER,
// TVN_TEST_FBDATA, TVN_TEST_FBPASSWORD_FILE); without them they skip.

#include "common/datasetops.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"
#include "serverdb.h"

#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using serverdb::ServerDatabase;
using serverdb::serverDatabase;
using serverdb::makeServerDatabase;

const QString kConflict = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");

enum class Where { Embedded, Server };

std::string whereName(const testing::TestParamInfo<Where> &info)
{
    return info.param == Where::Embedded ? "Embedded" : "Server";
}

// The columns of the test table, one per type, with the value the row
// starts with and the values A and B give it.
struct Column {
    const char *name;
    const char *type;
    QVariant mine, theirs;
};

QList<Column> columns()
{
    return {
        {"TXT", "VARCHAR(40)", QStringLiteral("mine"), QStringLiteral("theirs")},
        {"NUM", "NUMERIC(15,2)", 12, 13},
        {"DT", "DATE", QDate(2026, 5, 1), QDate(2026, 6, 1)},
        {"TM", "TIME", QTime(9, 30, 0), QTime(10, 45, 0)},
        {"TS", "TIMESTAMP", QDateTime(QDate(2026, 5, 1), QTime(9, 30)), QDateTime(QDate(2026, 6, 1), QTime(10, 45))},
        {"DBL", "DOUBLE PRECISION", 2.5, 3.75},
        {"MEMO", "BLOB SUB_TYPE TEXT", QStringLiteral("my notes"), QStringLiteral("their notes")},
        {"BIN", "BLOB SUB_TYPE BINARY", QByteArray("\x89PNG mine", 9), QByteArray("\x89PNG theirs", 11)},
    };
}

class ConflictTest : public ::testing::TestWithParam<Where> {
protected:
    static void TearDownTestSuite()
    {
        ServerDatabase &s = serverDatabase();
        if (s.path.isEmpty())
            return;
        try {
            db::Database database;
            database.setDatabaseName(s.path);
            database.open();
            database.dropDatabase();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "could not drop " << s.path.toStdString() << ": " << e.what();
        }
        s.path.clear();
    }

    void SetUp() override
    {
        ui::clearShownMessages();
        if (GetParam() == Where::Server) {
            ServerDatabase &s = serverDatabase();
            if (s.path.isEmpty() && s.why.isEmpty())
                s.path = makeServerDatabase(s.why);
            if (s.path.isEmpty()) {
                if (serverdb::mustRun())
                    FAIL() << "the server tests must run here, but " << s.why.toStdString();
                GTEST_SKIP() << s.why.toStdString();
            }
            path = s.path;
        } else {
            path = testsupport::freshCompanyDatabase();
        }
        table = QStringLiteral("TVTYPES") + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        QStringList defs{QStringLiteral("SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY")};
        for (const Column &c : columns())
            defs << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        run({QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")))});
        restoreRow();
        a.setDatabaseName(path);
        a.open();
        read = std::make_unique<db::Transaction>(&a, db::TransactionParams::read());
        write = std::make_unique<db::Transaction>(&a, db::TransactionParams::write());
    }

    void TearDown() override
    {
        ui::setMessageAnswerer(nullptr);
        ui::clearShownMessages();
        if (!a.isConnected())
            return;
        ds.reset();
        read.reset();
        write.reset();
        a.close(true);
        if (GetParam() == Where::Server)
            run({QStringLiteral("DROP TABLE %1").arg(table)});
    }

    // The row as it starts. Times with tenths of a millisecond, as the
    // server's own clock stores them: read to the millisecond, they must
    // not conflict.
    void restoreRow()
    {
        run({QStringLiteral("DELETE FROM %1").arg(table),
             QStringLiteral("INSERT INTO %1 VALUES (1, 'first', 10.5, '2026-01-02', '08:15:30.1234', "
                            "'2026-01-02 08:15:30.5678', 1.25, 'first notes', x'0102030405')")
                 .arg(table)});
    }

    // Statements of another workstation: its own attachment, committed.
    void run(const QStringList &statements, const QVariantMap &params = {})
    {
        db::Database other;
        other.setDatabaseName(path);
        other.open();
        for (const QString &sql : statements)
            db::runInOwnTransaction(other, [&](db::Transaction &t) { db::execSql(other, sql, params, &t); });
        other.close();
    }
    // B changes a column and commits; then reads the table, so that the
    // server may collect the version it replaced (and its blobs).
    void theyChange(const QString &column, const QVariant &value)
    {
        run({QStringLiteral("UPDATE %1 SET %2 = :V WHERE SYSUNIQUEID = 1").arg(table, column)},
            {{QStringLiteral("V"), value}});
        run({QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)});
    }
    QVariant stored(const QString &column)
    {
        db::Database other;
        other.setDatabaseName(path);
        other.open();
        db::Transaction t(&other, db::TransactionParams::read());
        const QVariant v = db::selectValue(other, QStringLiteral("SELECT %1 FROM %2 WHERE SYSUNIQUEID = 1")
                                                      .arg(column, table), {}, &t);
        t.commit();
        other.close();
        return v;
    }

    // A's dataset over the row, as an entry screen has it; the record is
    // shown (every field read) before anyone changes it.
    db::SqlDataSet &entry(const QString &select = QString(), const QString &updateTable = QString())
    {
        ds = std::make_unique<db::SqlDataSet>(&a);
        ds->setObjectName(QStringLiteral("qryMasterEntry_"));
        ds->setSelectSql(select.isEmpty() ? QStringLiteral("select * from %1 where SYSUNIQUEID = 1").arg(table)
                                          : select);
        ds->setUpdateTable(updateTable.isEmpty() ? table : updateTable);
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        ds->setTransaction(read.get());
        ds->setUpdateTransaction(write.get());
        ds->open();
        for (int i = 0; i < ds->fieldCount(); ++i)
            ds->field(i).value();
        return *ds;
    }

    // A's save: "conflict", "saved", or the error's text.
    std::string save()
    {
        try {
            ds->post();
            return "saved";
        } catch (const db::DbError &e) {
            if (ds->isEditing())
                ds->cancel();
            return e.isConflict() ? "conflict" : e.message().toStdString();
        }
    }

    int asked() const
    {
        int n = 0;
        for (const ui::MessageRequest &r : ui::shownMessages())
            n += r.text == kConflict;
        return n;
    }

    QString path;
    QString table;
    db::Database a;
    std::unique_ptr<db::Transaction> read, write;
    std::unique_ptr<db::SqlDataSet> ds;
};

TEST_P(ConflictTest, EveryFieldTypeMeetsAnotherUsersChangeAndSavesWhenNobodyChangedIt)
{
    for (const bool everyField : {false, true}) {
        for (const Column &c : columns()) {
            const QString name = QLatin1String(c.name);
            SCOPED_TRACE((name + (everyField ? QStringLiteral(", every field written") : QString())).toStdString());
            restoreRow();
            // Nobody in between: the save goes through.
            entry().updateChangedFieldsOnly = !everyField;
            ds->edit();
            ds->fieldByName(name).setValue(c.mine);
            EXPECT_EQ(save(), "saved");
            EXPECT_TRUE(db::sameValue(stored(name), c.mine)) << stored(name).toString().toStdString();

            // B changes the same field meanwhile: A's save (clearing it)
            // conflicts and B's value stays.
            entry().updateChangedFieldsOnly = !everyField;
            ds->edit();
            theyChange(name, c.theirs);
            ds->fieldByName(name).clear();
            EXPECT_EQ(save(), "conflict");
            EXPECT_TRUE(db::sameValue(stored(name), c.theirs)) << stored(name).toString().toStdString();
        }
    }
    // A dataset that writes every field also checks the fields A left alone.
    entry().updateChangedFieldsOnly = false;
    ds->edit();
    ds->fieldByName(QStringLiteral("TXT")).setValue(QStringLiteral("mine again"));
    theyChange(QStringLiteral("MEMO"), QStringLiteral("their memo"));
    EXPECT_EQ(save(), "conflict");
    EXPECT_EQ(stored(QStringLiteral("MEMO")).toString(), QStringLiteral("their memo"));
}

TEST_P(ConflictTest, AnItemsAdditionalDateChangedByAnotherUserConflicts)
{
    run({QStringLiteral("INSERT INTO ITEMMASTER (SYSUNIQUEID, ITEMCODE, ADDITIONALDATEFIELD_1) "
                        "VALUES (1, 'TVCONFLICT', '2026-01-02 08:15:30.1234')")});
    const QString select = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID = 1");
    entry(select, QStringLiteral("ITEMMASTER"));
    ds->edit();
    run({QStringLiteral("UPDATE ITEMMASTER SET ADDITIONALDATEFIELD_1 = '2026-02-03 10:00:00' WHERE SYSUNIQUEID = 1")});
    ds->fieldByName(QStringLiteral("ADDITIONALDATEFIELD_1")).setValue(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    EXPECT_EQ(save(), "conflict");

    // Read again, with nobody in between: saved, the trigger-set times of
    // the row (finer than a millisecond) no conflict either.
    entry(select, QStringLiteral("ITEMMASTER")).updateChangedFieldsOnly = false;
    ds->edit();
    ds->fieldByName(QStringLiteral("ADDITIONALDATEFIELD_1")).setValue(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    EXPECT_EQ(save(), "saved");
    run({QStringLiteral("DELETE FROM ITEMMASTER WHERE SYSUNIQUEID = 1")});
}

TEST_P(ConflictTest, AStoredNaNNeverMakesTheRecordUnsaveable)
{
    run({QStringLiteral("UPDATE %1 SET DBL = :V WHERE SYSUNIQUEID = 1").arg(table)},
        {{QStringLiteral("V"), std::numeric_limits<double>::quiet_NaN()}});
    for (const bool everyField : {false, true}) {
        SCOPED_TRACE(everyField ? "every field written" : "changed fields written");
        entry().updateChangedFieldsOnly = !everyField;
        ds->edit();
        ds->fieldByName(QStringLiteral("TXT")).setValue(everyField ? QStringLiteral("b") : QStringLiteral("a"));
        EXPECT_EQ(save(), "saved");
    }
    // The NaN itself replaced by a number: saved too.
    entry();
    ds->edit();
    ds->fieldByName(QStringLiteral("DBL")).setValue(4.5);
    EXPECT_EQ(save(), "saved");
    EXPECT_EQ(stored(QStringLiteral("DBL")).toDouble(), 4.5);
    // And back: a NaN B stores meanwhile is a change like any other.
    entry();
    ds->edit();
    run({QStringLiteral("UPDATE %1 SET DBL = :V WHERE SYSUNIQUEID = 1").arg(table)},
        {{QStringLiteral("V"), std::numeric_limits<double>::quiet_NaN()}});
    ds->fieldByName(QStringLiteral("DBL")).setValue(6.0);
    EXPECT_EQ(save(), "conflict");
}

TEST_P(ConflictTest, AMemoAndAPictureChangedMeanwhileAskAndBothAnswersKeepTheText)
{
    for (const QString &name : {QStringLiteral("MEMO"), QStringLiteral("BIN")}) {
        SCOPED_TRACE(name.toStdString());
        const bool memo = name == QLatin1String("MEMO");
        const QVariant mine = memo ? QVariant(QStringLiteral("A's notes")) : QVariant(QByteArray("A's picture"));
        const QVariant theirs = memo ? QVariant(QStringLiteral("B's notes")) : QVariant(QByteArray("B's picture"));

        // No: the question, then A's edit stays on screen, B's value stored.
        ui::clearShownMessages();
        entry();
        ds->edit();
        ds->fieldByName(name).setValue(mine);
        theyChange(name, theirs);
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        EXPECT_NO_THROW(common::PostDataSetWithRetry(*ds));
        EXPECT_EQ(asked(), 1) << ui::shownMessages().value(0).text.toStdString();
        EXPECT_EQ(ds->state(), db::DataSetState::Edit);
        EXPECT_TRUE(db::sameValue(ds->fieldByName(name).value(), mine));
        EXPECT_TRUE(db::sameValue(stored(name), theirs));

        // Yes: A's value is saved over B's, once asked.
        ui::clearShownMessages();
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
        EXPECT_NO_THROW(common::PostDataSetWithRetry(*ds));
        EXPECT_EQ(asked(), 1);
        EXPECT_EQ(ds->state(), db::DataSetState::Browse);
        EXPECT_TRUE(db::sameValue(stored(name), mine));
        ds->cancel();
    }
}

TEST_P(ConflictTest, AMemoEditedBeforeTheConnectionWasLostSavesOnTheNewOne)
{
    entry();
    ds->edit();
    ds->fieldByName(QStringLiteral("MEMO")).setValue(QStringLiteral("typed before the loss"));
    // The connection goes, its transactions with it unseen, and comes back
    // as Retry brings it: what the save compares with was read as values
    // at the start of the edit, not ids only the lost transaction could read.
    a.reportLostConnection();
    a.open();
    EXPECT_EQ(save(), "saved");
    EXPECT_EQ(stored(QStringLiteral("MEMO")).toString(), QStringLiteral("typed before the loss"));
    EXPECT_EQ(stored(QStringLiteral("BIN")).toByteArray(), QByteArray("\x01\x02\x03\x04\x05", 5));
}

TEST_P(ConflictTest, AnExplicitUpdateThatWritesNothingIsAConflict)
{
    entry();
    ds->updateSql = QStringLiteral("update %1 set TXT = :TXT where SYSUNIQUEID = :OLD_SYSUNIQUEID "
                                   "and TXT is not distinct from :OLD_TXT")
                        .arg(table);
    ds->edit();
    theyChange(QStringLiteral("TXT"), QStringLiteral("theirs"));
    ds->fieldByName(QStringLiteral("TXT")).setValue(QStringLiteral("mine"));
    EXPECT_EQ(save(), "conflict");
    EXPECT_EQ(stored(QStringLiteral("TXT")).toString(), QStringLiteral("theirs"));
}

INSTANTIATE_TEST_SUITE_P(Where, ConflictTest, ::testing::Values(Where::Embedded, Where::Server), whereName);

} // namespace
