// Two users save the same record: the second save never overwrites the
// first one's committed change unseen. It asks the concurrent-update
// question; Yes saves the second user's own changes on top of the first
// one's, No keeps the edit. Eight processes counting up together lose no
// count.
#include "../core/coretest.h"

#include "common/datasetops.h"
#include "core/frmdberror.h"
#include "platform/db/dataset.h"

#include <QProcess>
#include <QWidget>

namespace {

using coretest::CoreTest;

// The fixture tests play two users on one TESTCUSTOMER row: the first edits through the module's
// connection, the second commits through a separate one, and then the first posts through
// PostDataSetWithRetry. The edit has to begin before the other commit, or there is no stale value
// to detect. Results are judged by how often the question appeared, the state of the dataset and
// what the database holds. The last test starts real counterworker processes on its own database
// and checks their total. The question is recognised by this exact text.
const QString kConflict = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");

// Gives each statement a transaction of its own, because Firebird must have a CREATE TABLE
// committed before a following INSERT can use the table. It serves for plain inserts and deletes
// too, and their effect is committed before it returns.
void runDdl(const QString &path, const QStringList &statements)
{
    db::Database setup;
    setup.setDatabaseName(path);
    setup.open();
    for (const QString &sql : statements)
        db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
    setup.close();
}

class LostUpdateTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        runDdl(company, {
            QStringLiteral("CREATE TABLE TESTCUSTOMER (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                           "NAME VARCHAR(40), PHONE VARCHAR(20), CREDITLIMIT NUMERIC(15,2), NOTES BLOB SUB_TYPE TEXT)"),
            QStringLiteral("INSERT INTO TESTCUSTOMER VALUES (1, 'Harbour Ltd', '555-0100', 1000, 'none')"),
        });
        // The override names the company the module connects to, so it is written before the
        // module is created.
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Drops messages from the start-up, so that later counts cover just what the test itself
        // provokes.
        ui::clearShownMessages();
        form = new QWidget;
    }

    // The datasets from entry() use the module's transactions, so the form they were created with
    // goes first, before the base class cleans up. If SetUp stopped early, form is still null and
    // the delete does nothing.
    void TearDown() override
    {
        delete form;
        CoreTest::TearDown();
    }

    // Opens the first user's dataset, with reads and posts on the module's separate transactions.
    // The table has a single row, so a test can call edit() straight away without moving to a
    // record.
    db::SqlDataSet *entry()
    {
        auto *ds = new db::SqlDataSet(dm->IBDatabase, form);
        ds->setObjectName(QStringLiteral("qryMasterEntry_"));
        ds->setSelectSql(QStringLiteral("select SYSUNIQUEID, NAME, PHONE, CREDITLIMIT, NOTES from TESTCUSTOMER"));
        ds->setUpdateTable(QStringLiteral("TESTCUSTOMER"));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        ds->setTransaction(dm->ReadTransaction);
        ds->setUpdateTransaction(dm->WriteTransaction);
        ds->open();
        return ds;
    }

    // The other workstation: its own attachment; each change is committed.
    void otherUserSets(const QString &column, const QVariant &value)
    {
        db::Database other;
        other.setDatabaseName(company);
        other.open();
        // The column name is put into the SQL text because a column cannot be a parameter; the
        // value is bound as V.
        db::runInOwnTransaction(other, [&](db::Transaction &t) {
            db::execSql(other, QStringLiteral("update TESTCUSTOMER set %1 = :V where SYSUNIQUEID = 1").arg(column),
                        {{QStringLiteral("V"), value}}, &t);
        });
        other.close();
    }

    // Asks the database by its path instead of looking at the dataset, so values still pending in
    // an edit are not mistaken for saved ones.
    QVariant stored(const QString &column) const
    {
        return valueFrom(company, QStringLiteral("select %1 from TESTCUSTOMER where SYSUNIQUEID = 1").arg(column));
    }

    int asked() const
    {
        int n = 0;
        // The comparison adds 1 for an exact match and 0 for any other message.
        for (const ui::MessageRequest &r : ui::shownMessages())
            n += r.text == kConflict;
        return n;
    }

    QString company;
    core::TdmModule *dm = nullptr;
    QWidget *form = nullptr;
};

TEST_F(LostUpdateTest, ASaveOverAChangeCommittedSinceTheReadAsksAndYesKeepsBothUsersChanges)
{
    db::SqlDataSet *ds = entry();
    // From here the edit rests on the old values, phone 555-0100 and name Harbour Ltd.
    ds->edit();
    ds->fieldByName(QStringLiteral("PHONE")).setValue(QStringLiteral("555-0199"));
    // Meanwhile the other user changes the same field and another one.
    otherUserSets(QStringLiteral("PHONE"), QStringLiteral("555-0777"));
    otherUserSets(QStringLiteral("NAME"), QStringLiteral("Harbour Group"));

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    common::PostDataSetWithRetry(*ds);

    // One question means the retry after Yes went through without meeting a second conflict.
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(ui::shownMessages().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(core::shownDBErrors().isEmpty());
    EXPECT_EQ(ds->state(), db::DataSetState::Browse);
    // The user's own change wins the field the user changed; the field only
    // the other user changed keeps the other user's value.
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("555-0199"));
    EXPECT_EQ(stored(QStringLiteral("NAME")).toString(), QStringLiteral("Harbour Group"));
    // The dataset must show the merged row as well, not just the table.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("Harbour Group"));
}

TEST_F(LostUpdateTest, NoKeepsTheEditAndTheOtherUsersValue)
{
    db::SqlDataSet *ds = entry();
    ds->edit();
    ds->fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("call on Mondays"));
    ds->fieldByName(QStringLiteral("CREDITLIMIT")).setValue(2500);
    // Both users change CREDITLIMIT, which makes the conflict; NOTES is changed by the first user
    // alone.
    otherUserSets(QStringLiteral("CREDITLIMIT"), 500);

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    // Answering No is a normal return, not an error, and the typed values stay in the open edit.
    EXPECT_NO_THROW(common::PostDataSetWithRetry(*ds));

    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("call on Mondays"));
    // NUMERIC(15,2) keeps two decimals, so the 500 written reads back as 500.00.
    EXPECT_EQ(stored(QStringLiteral("CREDITLIMIT")).toString(), QStringLiteral("500.00"));
    // Nothing of the declined save is written, not even the field the other user left alone.
    EXPECT_EQ(stored(QStringLiteral("NOTES")).toString(), QStringLiteral("none"));
}

TEST_F(LostUpdateTest, AChangeOfAnotherFieldAloneIsNoConflict)
{
    db::SqlDataSet *ds = entry();
    ds->edit();
    ds->fieldByName(QStringLiteral("NOTES")).setValue(QStringLiteral("long memo"));
    otherUserSets(QStringLiteral("PHONE"), QStringLiteral("555-0777"));

    // No answer is scripted, as no question is expected. The phone check below shows that the save
    // leaves unchanged fields alone: writing back the whole row as read would restore 555-0100.
    common::PostDataSetWithRetry(*ds);

    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(stored(QStringLiteral("NOTES")).toString(), QStringLiteral("long memo"));
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("555-0777"));
}

TEST_F(LostUpdateTest, ARecordDeletedMeanwhileIsReportedNotAskedAbout)
{
    db::SqlDataSet *ds = entry();
    ds->edit();
    ds->fieldByName(QStringLiteral("PHONE")).setValue(QStringLiteral("555-0199"));
    runDdl(company, {QStringLiteral("DELETE FROM TESTCUSTOMER")});

    // With the row gone there is nothing to post on top of, so the error reaches the caller, while
    // the edit stays open with what the user typed.
    EXPECT_ANY_THROW(common::PostDataSetWithRetry(*ds));
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
}

TEST(LostUpdateProcesses, EightWorkstationsAddingOneAHundredTimesEachCountEightHundred)
{
    const QString path = testsupport::freshCompanyDatabase(QStringLiteral("counter"));
    runDdl(path, {QStringLiteral("CREATE TABLE TESTCOUNTER (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, COUNTED INTEGER)"),
                  QStringLiteral("INSERT INTO TESTCOUNTER VALUES (1, 0)")});

    std::vector<std::unique_ptr<QProcess>> workers;
    // All eight are started before any is waited for, so that their runs can overlap and collide.
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        // Keeps error text out of standard output, which is parsed as a number below.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(TV_COUNTERWORKER), {path, QStringLiteral("100")});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    int refused = 0;
    for (auto &p : workers) {
        ASSERT_TRUE(p->waitForFinished(120000)) << "a workstation hung";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        refused += p->readAllStandardOutput().trimmed().toInt();
    }
    db::Database check;
    check.setDatabaseName(path);
    check.open();
    db::Transaction read(&check, db::TransactionParams::read());
    // 8 processes times 100 additions make 800; each overwritten save would leave the total 1
    // lower.
    EXPECT_EQ(db::selectValue(check, QStringLiteral("select COUNTED from TESTCOUNTER"), {}, &read).toInt(), 800);
    read.commit();
    check.close();
    // The workstations did meet each other.
    RecordProperty("refused", refused);
}

} // namespace
