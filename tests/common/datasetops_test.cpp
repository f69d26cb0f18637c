// Save, cancel, delete, add and refresh of screen datasets: the retry
// question on a concurrent update, the confirmations, and the place kept by
// a refresh. Two sessions meet through a second attachment to the same file.
#include "../core/coretest.h"

#include "common/commonsettings.h"
#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "core/frmdberror.h"
#include "platform/db/dataset.h"

#include <QWidget>

namespace {

using coretest::CoreTest;

// Compared word for word, both to count the questions and to tell this one from other messages
// inside an answerer.
const QString kConflict = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");

// Gives each test a fresh company database with two small tables and a connected data module.
// Datasets made by screenDataSet share the module's read and write transactions, as the screens of
// one workstation do, while an OtherSession holds rows from a second attachment to provoke
// conflicts. Tests look at both sides of a save: the dataset's state and value, and what is
// committed in the file.
class DataSetOpsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        {
            // Lives in its own block so that this attachment is closed before the module opens its
            // own.
            db::Database setup;
            setup.setDatabaseName(company);
            setup.open();
            const QStringList ddl = {
                QStringLiteral("CREATE TABLE TESTNOTES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                               "CODE VARCHAR(20) NOT NULL, NOTE VARCHAR(100))"),
                QStringLiteral("CREATE UNIQUE INDEX TESTNOTES_KEY ON TESTNOTES (CODE)"),
                QStringLiteral("CREATE TABLE TESTLINES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                               "CODE VARCHAR(20))"),
                QStringLiteral("INSERT INTO TESTNOTES VALUES (1, 'A', 'first')"),
                QStringLiteral("INSERT INTO TESTNOTES VALUES (2, 'B', 'second')"),
                QStringLiteral("INSERT INTO TESTNOTES VALUES (3, 'C', 'third')"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (1, 'A')"),
            };
            // One transaction for each statement: the server lets a new table be filled only after
            // its CREATE TABLE is committed.
            for (const QString &sql : ddl)
                db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
            setup.close();
        }
        // The cipher and the override naming this database must be in place before create(), which
        // has already connected when it returns.
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Several tests expect an exact number of messages, so whatever the start showed is
        // dropped here.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The datasets are children of the form and point at the module's database and
        // transactions, so they go before the base class takes down the rest. Without a form the
        // delete does nothing.
        delete form;
        form = nullptr;
        CoreTest::TearDown();
    }

    // A screen's dataset over TESTNOTES on the module's transactions.
    db::SqlDataSet *screenDataSet(const QString &name)
    {
        // Made on first use and shared by all datasets of a test, so that they count as the
        // datasets of one form.
        if (!form)
            form = new QWidget;
        auto *ds = new db::SqlDataSet(dm->IBDatabase, form);
        ds->setObjectName(name);
        ds->setSelectSql(QStringLiteral("select SYSUNIQUEID, CODE, NOTE from TESTNOTES order by SYSUNIQUEID"));
        ds->setUpdateTable(QStringLiteral("TESTNOTES"));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // Supplies the key of an appended row, which is why the tests set only CODE and NOTE
        // although SYSUNIQUEID may not be null.
        ds->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
        ds->setTransaction(dm->ReadTransaction);
        // Shared by all these datasets: rolling it back for one screen's conflict would take along
        // whatever another screen had waiting in it.
        ds->setUpdateTransaction(dm->WriteTransaction);
        ds->open();
        return ds;
    }

    // What is committed, as a third party sees it.
    QString committedNote(qint64 id) const
    {
        return valueFrom(company, QStringLiteral("select NOTE from TESTNOTES where SYSUNIQUEID = %1").arg(id))
            .toString();
    }
    int committedCount(const QString &code) const
    {
        // CODE has a unique index, so the answer is 0 or 1.
        return valueFrom(company, QStringLiteral("select count(*) from TESTNOTES where CODE = '%1'").arg(code)).toInt();
    }

    // Another workstation: its own attachment and a write transaction that
    // holds an uncommitted change of a row.
    struct OtherSession {
        // Declared before the transaction, so it is destroyed after it; the transaction works on
        // this attachment.
        db::Database database;
        std::unique_ptr<db::Transaction> write;
        explicit OtherSession(const QString &path)
        {
            database.setDatabaseName(path);
            database.open();
            write = std::make_unique<db::Transaction>(&database, db::TransactionParams::write());
        }
        void change(qint64 id, const QString &note)
        {
            // The changed row stays locked until write ends. Until commit() is called, another
            // session that updates or deletes it meets a conflict, while readers still see the old
            // note.
            db::execSql(database, QStringLiteral("update TESTNOTES set NOTE = :NOTE where SYSUNIQUEID = :ID"),
                        {{QStringLiteral("NOTE"), note}, {QStringLiteral("ID"), id}}, write.get());
        }
        void commit() { write->commit(); }
    };

    // Saves record 2, then meets another session's hold on record 1 and
    // answers No: the entry stays in edit, the other session still holds
    // its change (returned, to commit it).
    std::unique_ptr<OtherSession> saveOneThenMeetAConflict(db::SqlDataSet *entry)
    {
        // The checks here are EXPECT and not ASSERT because a fatal assertion can only be used in
        // a function that returns nothing.
        EXPECT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 2));
        entry->edit();
        entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("saved earlier"));
        // Whether this is committed at once depends on the caller's setup: without auto-commit, or
        // inside a unit of work, it is still pending when the conflict comes.
        common::PostDataSetWithRetry(*entry);
        EXPECT_EQ(entry->state(), db::DataSetState::Browse);

        // Holds record 1 only, so the pending save of record 2 is not part of the conflict.
        auto other = std::make_unique<OtherSession>(company);
        other->change(1, QStringLiteral("theirs"));
        EXPECT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 1));
        entry->edit();
        entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        common::PostDataSetWithRetry(*entry);
        EXPECT_EQ(countOf(kConflict), 1);
        EXPECT_EQ(entry->state(), db::DataSetState::Edit);
        return other;
    }

    static int countOf(const QString &text)
    {
        int n = 0;
        for (const ui::MessageRequest &r : ui::shownMessages())
            n += r.text == text;
        return n;
    }

    QString company;
    core::TdmModule *dm = nullptr;
    QWidget *form = nullptr;
};

// --- the retry on a concurrent update

TEST_F(DataSetOpsTest, SecondSaveOfARecordAnotherSessionHoldsAsksAndKeepsTheEditOnNo)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    // A second screen on the same write transaction, to see whether the first one's conflict costs
    // it anything.
    db::SqlDataSet *otherScreen = screenDataSet(QStringLiteral("qryOtherScreen_"));

    OtherSession other(company);
    // The row is taken before the entry is edited, so the post below is certain to meet the lock.
    other.change(1, QStringLiteral("theirs"));

    // Another screen of this workstation posts its own work meanwhile.
    otherScreen->append();
    otherScreen->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("POSTED"));
    otherScreen->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("kept"));
    common::PostDataSetWithRetry(*otherScreen);
    ASSERT_EQ(otherScreen->state(), db::DataSetState::Browse);

    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 1));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    EXPECT_NO_THROW(common::PostDataSetWithRetry(*entry));

    // Fatal on failure, since the next line takes the first message and needs one to be there.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const ui::MessageRequest &asked = ui::shownMessages().first();
    EXPECT_EQ(asked.text, kConflict);
    EXPECT_EQ(asked.kind, ui::MsgKind::Error);
    EXPECT_EQ(asked.buttons, ui::BtnYes | ui::BtnNo);
    // After a No the user is where he was: same record, still in edit, with the typed text.
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("mine"));
    EXPECT_EQ(entry->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 1);

    // Only once the holder commits can the file tell whose note won; "theirs" shows that the
    // declined save left nothing behind.
    other.commit();
    EXPECT_EQ(committedNote(1), QStringLiteral("theirs"));
    EXPECT_EQ(committedCount(QStringLiteral("POSTED")), 1) << "the other screen's posted work is gone";
}

TEST_F(DataSetOpsTest, YesAfterTheOtherSessionCommitsSavesTheRecord)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    db::SqlDataSet *otherScreen = screenDataSet(QStringLiteral("qryOtherScreen_"));
    otherScreen->append();
    otherScreen->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("POSTED"));
    otherScreen->post();

    OtherSession other(company);
    other.change(2, QStringLiteral("theirs"));

    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 2));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));

    // The user waits until the other side has saved, then says Yes.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        // The commit happens while the question is open, so the retry that follows the Yes finds
        // the row free. The text is checked so that no other message would trigger it.
        if (r.text == kConflict)
            other.commit();
        return int(ui::mrYes);
    });
    common::PostDataSetWithRetry(*entry);

    EXPECT_EQ(countOf(kConflict), 1);
    EXPECT_EQ(entry->state(), db::DataSetState::Browse);
    // The retry writes over what the other session has just committed: the last save wins, without
    // a comparison of the two notes.
    EXPECT_EQ(committedNote(2), QStringLiteral("mine"));
    EXPECT_EQ(committedCount(QStringLiteral("POSTED")), 1);
    // Nothing is left pending in the shared write transaction.
    EXPECT_FALSE(dm->WriteTransaction->inTransaction());
}

TEST_F(DataSetOpsTest, EveryFurtherConflictAsksAgainUpToTenTimesThenGivesUpWithAMessage)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    OtherSession other(company);
    other.change(3, QStringLiteral("theirs"));

    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 3));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));

    int asked = 0;
    // Counts before comparing: questions 1 to 3 get Yes and the fourth gets No, so four questions
    // stand for four failed tries.
    ui::setMessageAnswerer([&](const ui::MessageRequest &) { return ++asked < 4 ? int(ui::mrYes) : int(ui::mrNo); });
    common::PostDataSetWithRetry(*entry);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);

    // Yes every time, as a program answering for the user would, while the
    // other session never lets go: the eleventh conflict ends the save.
    ui::clearShownMessages();
    asked = 0;
    // Counts only the conflict question, so the closing message, which is answered here as well,
    // does not raise the number. Past 50 it says No, so that a save without a limit would fail the
    // test and not hang it.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked += r.text == kConflict;
        return asked > 50 ? int(ui::mrNo) : int(ui::mrYes);
    });
    // Can be called again straight away because the first save left the dataset in edit.
    common::PostDataSetWithRetry(*entry);
    EXPECT_EQ(asked, 10);
    // Ten questions, each answered with Yes, and one closing message: the first try and ten
    // retries make the 11 tries it speaks of.
    ASSERT_EQ(ui::shownMessages().size(), 11);
    const ui::MessageRequest &last = ui::shownMessages().last();
    EXPECT_EQ(last.text, QStringLiteral("The record could not be saved: it met a concurrent update on each of 11 tries. "
                                        "Your changes are still on the screen; save again later, or cancel them."));
    EXPECT_EQ(last.kind, ui::MsgKind::Error);
    EXPECT_EQ(last.buttons, ui::BtnOK);

    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("mine"));
    other.commit();
    EXPECT_EQ(committedNote(3), QStringLiteral("theirs"));
}

TEST_F(DataSetOpsTest, InAWebRequestsScriptTheQuestionBecomesTheCallersError)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    OtherSession other(company);
    other.change(1, QStringLiteral("theirs"));
    // No locate is needed: the select is ordered by SYSUNIQUEID, so a newly opened dataset stands
    // on record 1, the row the other session holds.
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));

    core::run().WebServiceMode = true;
    // Marks the code up to the end of the test as running in a request's script. There the
    // question is thrown as an error carrying its text and is not put in the list of shown
    // messages.
    core::WebRequestScriptScope script;
    try {
        common::PostDataSetWithRetry(*entry);
        ADD_FAILURE() << "no error reached the caller";
    } catch (const core::MessageDialogError &e) {
        EXPECT_EQ(e.text(), kConflict);
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    other.commit();
}

TEST_F(DataSetOpsTest, InAnUnattendedRunTheConflictIsTheCallersError)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    OtherSession other(company);
    other.change(1, QStringLiteral("theirs"));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));

    // The queue service: nobody answers the question, and nobody will save
    // the record later, so the save must not end as if it had worked.
    core::run().QueueServiceMode = true;
    try {
        common::PostDataSetWithRetry(*entry);
        ADD_FAILURE() << "the conflict was swallowed";
    } catch (const db::DbError &e) {
        // The caller gets the database error itself, not the question's text, and can tell from
        // isConflict() that trying again later may help.
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("mine"));
    other.commit();
    EXPECT_EQ(committedNote(1), QStringLiteral("theirs"));
}

TEST_F(DataSetOpsTest, AConflictKeepsTheOtherWorkOfATransactionItsOwnerCommits)
{
    // A dataset whose owner commits: an earlier save waits in its
    // transaction when the next one meets the conflict.
    db::Transaction own(dm->IBDatabase, db::TransactionParams::write());
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    // A post now leaves its work pending in the owner's transaction and does not commit it.
    entry->autoCommit = false;
    entry->setUpdateTransaction(&own);
    auto other = saveOneThenMeetAConflict(entry);
    // Still being active is the point: ending it because of record 1 would have thrown away the
    // pending save of record 2.
    ASSERT_TRUE(own.inTransaction()) << "the owner's transaction was ended";
    other->commit();
    // Commits record 2 alone. The refused change of record 1 exists only in the dataset's edit
    // buffer.
    own.commit();
    EXPECT_EQ(committedNote(2), QStringLiteral("saved earlier"));
    EXPECT_EQ(committedNote(1), QStringLiteral("theirs"));
    entry->cancel();
}

TEST_F(DataSetOpsTest, AConflictInsideAUnitOfWorkKeepsTheUnitsEarlierWork)
{
    // Posts inside a unit wait for its commit: the conflict of a later one
    // leaves the earlier ones standing, and the unit still commits them.
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    // This is the module's shared write transaction, here steered by the unit and not by the
    // single posts.
    db::Transaction *write = entry->updateTransaction();
    // Opened before the first save, so that both the good post and the refused one fall inside it.
    db::UnitOfWork unit(write);
    auto other = saveOneThenMeetAConflict(entry);
    ASSERT_TRUE(write->hasPendingWrites()) << "the unit's earlier work was rolled back";
    // Drops the unsaved entry for record 1; the work waiting in the unit is not touched by it.
    entry->cancel();
    other->commit();
    unit.commit();
    EXPECT_EQ(committedNote(2), QStringLiteral("saved earlier"));
    EXPECT_EQ(committedNote(1), QStringLiteral("theirs"));
}

TEST_F(DataSetOpsTest, OtherErrorsReachTheCallerWithoutTheQuestion)
{
    // A unique key broken by an SQL dataset.
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    entry->append();
    // Record 1 already has the code A, so the unique index refuses the new row.
    entry->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("A"));
    try {
        common::PostDataSetWithRetry(*entry);
        ADD_FAILURE() << "the unique violation was swallowed";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Unique);
    }
    // The new record is still open, so its code can be corrected and posted again.
    EXPECT_EQ(entry->state(), db::DataSetState::Insert);

    // A memory table is posted plainly: even a conflict is not asked about.
    db::MemTable memory;
    memory.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    memory.open();
    // A memory table has no server to meet a conflict on, so the hook raises one. It must come out
    // as it is: the question belongs to SQL datasets.
    memory.beforePost = [](db::DataSet &) {
        throw db::DbError(db::ErrorKind::Deadlock, QStringLiteral("deadlock"));
    };
    memory.append();
    memory.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("X"));
    EXPECT_THROW(common::PostDataSetWithRetry(memory), db::DbError);

    // A write whose transaction had ended is tolerated; the edit stays.
    auto *sql = screenDataSet(QStringLiteral("qryEnded_"));
    sql->beforePost = [](db::DataSet &) {
        // The kind is only Other; what marks this error as an ended transaction is the code in the
        // list.
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("invalid transaction handle"), {db::kGdsInvalidTransactionHandle});
    };
    sql->edit();
    EXPECT_NO_THROW(common::PostDataSetWithRetry(*sql));
    // Returning without an error does not mean the record was saved. A caller that needs to know
    // has to look at the state.
    EXPECT_EQ(sql->state(), db::DataSetState::Edit);

    EXPECT_EQ(countOf(kConflict), 0);
}

// Tried on a browsing dataset and on a closed one: neither has anything to post, and neither call
// may throw or show a message.
TEST_F(DataSetOpsTest, PostOfADataSetNotEditingDoesNothing)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    common::PostDataSetWithRetry(*entry);
    entry->close();
    common::PostDataSetWithRetry(*entry);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// --- cancel and delete

TEST_F(DataSetOpsTest, CancelAsksOnlyWhenTheCompanyOptionIsOn)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("typed"));
    common::CancelDataSetWithConfirm(*entry);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(entry->state(), db::DataSetState::Browse);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("first"));

    // The first half ran without this option and was not asked. It is read at each cancel, so
    // setting it here is enough for the next one.
    common::commonSettings().CancelConfirmation = true;

    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("typed"));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    common::CancelDataSetWithConfirm(*entry);
    // Exactly one message also confirms that the cancel before the option was set showed none.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Are you sure you wish to Cancel?"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Confirmation);
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("typed"));

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    common::CancelDataSetWithConfirm(*entry);
    EXPECT_EQ(entry->state(), db::DataSetState::Browse);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("first"));
}

TEST_F(DataSetOpsTest, DeleteAsksEveryTimeAndGoesOnOnlyOnYes)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 2));

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    common::DeleteRecordWithConfirm(*entry);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Confirmation);
    // The count is still that of the three seeded notes: a No leaves the list as it was.
    EXPECT_EQ(entry->recordCount(), 3);

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    common::DeleteRecordWithConfirm(*entry);
    EXPECT_EQ(entry->recordCount(), 2);
    // Checked in the file as well, because the shorter list alone would not show that the delete
    // was committed.
    EXPECT_EQ(committedCount(QStringLiteral("B")), 0);

    // An empty dataset: nothing asked, nothing done.
    ui::clearShownMessages();
    // A select that matches nothing gives an open but empty dataset. The new text takes effect
    // with the close and open that follow. The answerer still says Yes, so a question asked here
    // would show up in the messages.
    entry->setSelectSql(QStringLiteral("select SYSUNIQUEID, CODE, NOTE from TESTNOTES where 1 = 0"));
    entry->close();
    entry->open();
    common::DeleteRecordWithConfirm(*entry);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(DataSetOpsTest, AFailedDeleteReachesTheCallerAndTheRecordStays)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    OtherSession other(company);
    other.change(1, QStringLiteral("theirs"));
    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 1));
    // Yes, so the delete really goes to the server and fails there on the held row.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    EXPECT_THROW(common::DeleteRecordWithConfirm(*entry), db::DbError);
    EXPECT_EQ(entry->recordCount(), 3);
    other.commit();
    EXPECT_EQ(committedCount(QStringLiteral("A")), 1);

    // Nor is a delete whose transaction had ended dropped in silence.
    entry->beforeDelete = [](db::DataSet &) {
        // The same error that a post tolerates. A post leaves the typed record on the screen, but
        // a delete would leave nothing to show that it had not happened, so the error must come
        // out.
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("invalid transaction handle"), {db::kGdsInvalidTransactionHandle});
    };
    EXPECT_THROW(common::DeleteRecordWithConfirm(*entry), db::DbError);
    EXPECT_EQ(entry->recordCount(), 3);
    EXPECT_EQ(committedCount(QStringLiteral("A")), 1);
}

// --- add and edit

TEST_F(DataSetOpsTest, AppendAndInsertSaveThePendingRecordFirst)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("saved first"));
    common::AppendDataSetRecord(*entry);
    EXPECT_EQ(entry->state(), db::DataSetState::Insert);
    // recNo counts from 0: the three notes are 0 to 2 and the new record comes after them as 3.
    EXPECT_EQ(entry->recNo(), 3);
    EXPECT_EQ(committedNote(1), QStringLiteral("saved first"));

    // CODE may not be null, so the new record needs one before the next call can save it.
    entry->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("D"));
    common::InsertDataSetRecord(*entry, true);
    EXPECT_EQ(entry->state(), db::DataSetState::Insert);
    // The first new record was committed on the way to the second, which is the one cancelled
    // below.
    EXPECT_EQ(committedCount(QStringLiteral("D")), 1);
    entry->cancel();

    // A save the user declines to retry keeps the record; no new one comes.
    OtherSession other(company);
    other.change(2, QStringLiteral("theirs"));
    ASSERT_TRUE(entry->locate(QStringLiteral("SYSUNIQUEID"), 2));
    entry->edit();
    entry->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("mine"));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    // Neither an error nor a new record: after a declined save the call just returns. The caller
    // sees it by the state, which is Edit and not Insert, and must not start filling in fields as
    // if a new record had come.
    EXPECT_NO_THROW(common::AppendDataSetRecord(*entry));
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    EXPECT_EQ(entry->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("mine"));
    EXPECT_EQ(countOf(kConflict), 1);
    other.commit();

    // Nothing happens on a closed dataset.
    entry->cancel();
    entry->close();
    // All three calls are no-ops here; in particular, none of them opens the dataset.
    common::AppendDataSetRecord(*entry);
    common::InsertDataSetRecord(*entry, false);
    common::EnsureDataSetEditing(*entry);
    EXPECT_FALSE(entry->isActive());
}

TEST_F(DataSetOpsTest, EnsureEditingLeavesAnInsertAlone)
{
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    common::EnsureDataSetEditing(*entry);
    EXPECT_EQ(entry->state(), db::DataSetState::Edit);
    entry->cancel();
    entry->append();
    // An insert is already open for typing, so it stays as it is and the new record is not lost.
    common::EnsureDataSetEditing(*entry);
    EXPECT_EQ(entry->state(), db::DataSetState::Insert);
}

// --- refresh

TEST_F(DataSetOpsTest, RefreshPlacesTheUserByPositionOrDescription)
{
    db::SqlDataSet *list = screenDataSet(QStringLiteral("qryList_"));
    // Starts at the other end, so that landing on record 3 must come from the refresh.
    list->first();
    common::RefreshDataSet(*list, true, false, true);
    EXPECT_EQ(list->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 3) << "the last record";

    // "GoFirst" is found among other words of the description and turns the landing place from the
    // last record to the first.
    list->description = QStringLiteral("List GoFirst");
    list->last();
    common::RefreshDataSet(*list, true, false, true);
    EXPECT_EQ(list->recNo(), 0);

    // KeepPosition finds the same record even when rows arrived before it.
    ASSERT_TRUE(list->locate(QStringLiteral("SYSUNIQUEID"), 2));
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        // Key 0 sorts before the others, so record 2 moves from position 1 to position 2. Going
        // back to the old position number would land on record 1; only looking for the record
        // itself finds 2 again. The row is committed in its own transaction, so the refresh can
        // see it.
        db::execSql(*dm->IBDatabase, QStringLiteral("insert into TESTNOTES values (0, 'Z', 'new first')"), {}, &t);
    });
    common::RefreshDataSet(*list, true, true, true);
    EXPECT_EQ(list->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 2);
    EXPECT_EQ(list->recordCount(), 4);
    EXPECT_FALSE(list->controlsDisabled());
}

TEST_F(DataSetOpsTest, RefreshOfTheListKeepsCaptionsSetAtRunTime)
{
    db::SqlDataSet *list = screenDataSet(QStringLiteral("qryMaster_"));
    // The comma is deliberate: in a list of captions it could be taken for the end of an entry.
    list->fieldByName(QStringLiteral("NOTE")).displayLabel = QStringLiteral("Note, long");
    list->fieldByName(QStringLiteral("CODE")).displayLabel = QStringLiteral("Code");
    // The select gains a column: the fields are built anew.
    list->setSelectSql(QStringLiteral("select SYSUNIQUEID, CODE, NOTE, 1 as EXTRA from TESTNOTES"));
    // The fields are new objects after this, so the captions have to be noted by field name before
    // the reopen and put back afterwards.
    common::RefreshDataSet(*list, true, false, true);
    EXPECT_EQ(list->fieldByName(QStringLiteral("NOTE")).displayLabel, QStringLiteral("Note, long"));
    EXPECT_EQ(list->fieldByName(QStringLiteral("CODE")).displayLabel, QStringLiteral("Code"));
    // A field that was not there before has no caption to carry over and is left without one.
    EXPECT_EQ(list->fieldByName(QStringLiteral("EXTRA")).displayLabel, QString());

    const QString labels = common::GetFieldDisplayLabels(*list);
    // Name and caption are joined by a semicolon and quoted as one entry, which keeps "Note, long"
    // whole.
    EXPECT_TRUE(labels.contains(QStringLiteral("\"NOTE;Note, long\""))) << labels.toStdString();
}

TEST_F(DataSetOpsTest, AFailedReopenReachesTheCallerWithControlsEnabled)
{
    db::SqlDataSet *list = screenDataSet(QStringLiteral("qryList_"));
    list->setSelectSql(QStringLiteral("select SYSUNIQUEID from NO_SUCH_TABLE"));
    // Emptied first, so that the one error expected below can only come from the refresh.
    core::clearShownDBErrors();
    // The failure may arrive in two ways: as the database error itself, or as an Abort after the
    // module's handler has shown it. In the second case it must have been shown exactly once.
    try {
        common::RefreshDataSet(*list, true, true, true);
        ADD_FAILURE() << "no error reached the caller";
    } catch (const db::DbError &) {
    } catch (const db::Abort &) {
        // The module's handler reported it first.
        EXPECT_EQ(core::shownDBErrors().size(), 1);
    }
    // Controls are switched off during a refresh. If an error left them so, the bound controls
    // would no longer follow the dataset.
    EXPECT_FALSE(list->controlsDisabled());
    EXPECT_FALSE(list->isActive());
}

// --- questions about a form and a select

TEST_F(DataSetOpsTest, FormHasEditingDataSetLooksAtItsSqlDataSets)
{
    // No form means nothing is being edited, so callers need not check for null.
    EXPECT_FALSE(common::FormHasEditingDataSet(nullptr));
    db::SqlDataSet *entry = screenDataSet(QStringLiteral("qryMasterEntry_"));
    screenDataSet(QStringLiteral("qryDetailLines_"));
    // A child of the form and in insert state, so it would count if the search took every kind of
    // dataset.
    auto *memory = new db::MemTable(form);
    memory->addField(QStringLiteral("CODE"), db::FieldType::VarChar, 10);
    memory->open();
    memory->append();
    EXPECT_FALSE(common::FormHasEditingDataSet(form)) << "a memory table does not count";
    // One of the form's two SQL datasets in edit is enough; the detail lines stay in browse.
    entry->edit();
    EXPECT_TRUE(common::FormHasEditingDataSet(form));
    entry->cancel();
    EXPECT_FALSE(common::FormHasEditingDataSet(form));
}

TEST_F(DataSetOpsTest, DataSetHasRowsAsksTheServerWithTheSelectsParameters)
{
    db::SqlDataSet ds(dm->IBDatabase);
    ds.setSelectSql(QStringLiteral("select T.SYSUNIQUEID, T.CODE from TESTNOTES T where T.CODE = :CODE"));
    ds.setTransaction(dm->ReadTransaction);
    // The check works only in a transaction that is already active, as the last part of this test
    // shows, so it is started here by hand.
    dm->ReadTransaction->ensureStarted();
    ds.setParam(QStringLiteral("CODE"), QStringLiteral("B"));
    EXPECT_TRUE(common::DataSetHasRows(ds));
    // The check asks the server on its own: the dataset stays closed and keeps its select, ready
    // for the next parameter.
    EXPECT_FALSE(ds.isActive());
    ds.setParam(QStringLiteral("CODE"), QStringLiteral("NONE"));
    EXPECT_FALSE(common::DataSetHasRows(ds));

    // The select's own sub-selects keep their meaning: notes without lines.
    db::SqlDataSet unlined(dm->IBDatabase);
    // The only line belongs to note A, so notes B and C remain and the answer is true. The inner
    // count has to reach the server unchanged, or the condition would mean something else.
    unlined.setSelectSql(QStringLiteral("select T.SYSUNIQUEID from TESTNOTES T where "
                                        "(select count(*) from TESTLINES L where L.CODE = T.CODE) = 0"));
    unlined.setTransaction(dm->ReadTransaction);
    EXPECT_TRUE(common::DataSetHasRows(unlined));

    // A select transaction that is not active: false, and no statement.
    db::Transaction idle(dm->IBDatabase, db::TransactionParams::read());
    int statements = 0;
    // Counts whatever runs in this transaction, so the test can tell "not asked" from "asked and
    // found nothing".
    idle.beforeExecute = [&](db::Query &) { ++statements; };
    ds.setTransaction(&idle);
    // B does have a row, so the false below can only be due to the idle transaction.
    ds.setParam(QStringLiteral("CODE"), QStringLiteral("B"));
    EXPECT_FALSE(common::DataSetHasRows(ds));
    EXPECT_EQ(statements, 0);
    // Nor does the check start the transaction: that is left to whoever owns it.
    EXPECT_FALSE(idle.inTransaction());
}

} // namespace
