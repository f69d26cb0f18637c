// The database error handler of the main data module, its report dialog and
// the data-trigger hook of the write transaction, on a real company
// database.
#include "coretest.h"

#include "core/coresettings.h"
#include "core/dberrorhandler.h"
#include "core/messagedialog.h"
#include "core/frmdberror.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

using coretest::CoreTest;

using coretest::kConnectionFailure;

// Fixture that replaces the person at the keyboard. Each report dialog the handler opens goes to
// the answerer set in SetUp(), which writes down its text, while message boxes are read through
// ui::shownMessages(). A test can therefore tell the three outcomes apart: a report, a plain
// message, or an exception that reaches the caller with nothing shown.
class DbErrorHandlerTest : public CoreTest {
protected:
    // The list of shown errors and the trigger context live behind accessors and outlast a test,
    // so both are emptied here as well as in TearDown(). Otherwise a leftover refresh flag or form
    // pointer could decide the outcome of the next test.
    void SetUp() override
    {
        CoreTest::SetUp();
        core::clearShownDBErrors();
        core::dataTrigger() = core::DataTriggerContext{};
        // Runs instead of waiting for a click, and its Rejected result stands for closing the
        // report. isHidden() is asked rather than isVisible(), because a button that nobody hid
        // still counts as not visible while the form around it is not on screen.
        core::setDBErrorAnswerer([this](core::TfrmDBError &form) {
            reports << form.memError->toPlainText();
            mailShown << !form.btnEmail->isHidden();
            return int(QDialog::Rejected);
        });
    }

    // Undoes the test in dependency order: the screen goes first, then the answerer, which
    // captured this fixture and must not be called after it is gone.
    void TearDown() override
    {
        // Override cursors form a stack in Qt and one restore removes one entry, so the loop runs
        // until the stack is empty, even after a test that failed halfway.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        screen.reset();
        core::setDBErrorAnswerer({});
        core::clearShownDBErrors();
        // The context may still hold a raw pointer to the screen in Form. Replacing it after
        // screen.reset() keeps that pointer from reaching the next test.
        core::dataTrigger() = core::DataTriggerContext{};
        CoreTest::TearDown();
    }

    // Opens a fresh company database and returns the module. The cipher and the database override
    // must be set before create(), since the connection is made inside it. The expectation is not
    // fatal, so the module is returned even when the connection failed. Messages from start-up are
    // dropped at the end, so that tests can count their own from zero.
    core::TdmModule *connectCompany()
    {
        core::setCipher(coretest::testCipher);
        writeOverride(testsupport::freshCompanyDatabase());
        core::TdmModule *dm = core::TdmModule::create();
        EXPECT_TRUE(core::run().DatabaseConnected);
        ui::clearShownMessages();
        return dm;
    }

    // A screen in front of the others, as the user would have it.
    QWidget *showScreen(const QString &formName, const QString &caption)
    {
        // Assigning a new widget destroys the screen shown before, so a pointer from an earlier
        // call is no longer valid.
        screen = std::make_unique<QWidget>();
        screen->setObjectName(formName);
        screen->setWindowTitle(caption);
        screen->show();
        // Activated explicitly, since show() alone does not promise that the window becomes the
        // active one. The expectation below catches a platform where this fails, which would
        // otherwise surface as a puzzling failure in a rule that depends on the screen in front.
        QApplication::setActiveWindow(screen.get());
        EXPECT_EQ(QApplication::activeWindow(), screen.get());
        return screen.get();
    }

    // The screen dataset of the currency codes, on the module's transactions.
    std::unique_ptr<db::SqlDataSet> currencies(core::TdmModule *dm, const QString &name = QStringLiteral("qryMaster_"))
    {
        // The name matters to the handler: a conflict raised by a named dataset goes on to the
        // caller, while one without a name is reported. The default gives a named one. Reading and
        // writing use separate transactions, so a post goes through the write transaction and its
        // triggers while the open rows belong to the read transaction.
        auto ds = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        ds->setObjectName(name);
        ds->setTransaction(dm->ReadTransaction);
        ds->setUpdateTransaction(dm->WriteTransaction);
        ds->setSelectSql(QStringLiteral("SELECT SYSUNIQUEID, CURRENCYCODE, CODEDESCRIPTION FROM CURRENCYCODES"));
        ds->setUpdateTable(QStringLiteral("CURRENCYCODES"));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // addCurrency() fills in only the code and the description, so the key of a new row has to
        // come from this generator.
        ds->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
        ds->open();
        return ds;
    }

    // Posts one row, so that "QQQ" gets the description "Test QQQ". When the post throws, the
    // dataset is left in Insert with the values still in it, and the caller decides whether to
    // post again or cancel.
    static void addCurrency(db::SqlDataSet &ds, const QString &code)
    {
        ds.append();
        ds.fieldByName(QStringLiteral("CURRENCYCODE")).setValue(code);
        ds.fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("Test ") + code);
        ds.post();
    }

    // Counts the rows with a code as the database has them, not as the screen dataset shows them.
    // This is how the tests prove that a refused write left nothing behind.
    static int currencyCount(core::TdmModule *dm, const QString &code)
    {
        // Renews the read transaction before counting, so that the count does not rest on a view
        // older than the latest committed write. The retaining form keeps the transaction usable
        // for datasets that are open on it.
        dm->ReadTransaction->commitRetaining();
        return db::selectValue(*dm->IBDatabase, QStringLiteral("SELECT COUNT(*) FROM CURRENCYCODES WHERE CURRENCYCODE = :C"),
                               {{QStringLiteral("C"), code}})
            .toInt();
    }

    // Filled together with mailShown, one entry in each per report dialog, so the same index in
    // both lists describes the same dialog. Tests that install their own answerer leave both
    // untouched.
    QStringList reports;
    QList<bool> mailShown;
    std::unique_ptr<QWidget> screen;
};

// --- real errors through the module's connection

TEST_F(DbErrorHandlerTest, UniqueViolationWhilePostingReachesTheCaller)
{
    core::TdmModule *dm = connectCompany();
    showScreen(QStringLiteral("frmCurrencyCodes"), QStringLiteral("Currency Codes"));
    auto ds = currencies(dm);
    addCurrency(*ds, QStringLiteral("QQQ"));
    try {
        // The second row with the same code breaks the unique key. A try block is used instead of
        // EXPECT_THROW because the fields of the caught error are checked as well.
        addCurrency(*ds, QStringLiteral("QQQ"));
        FAIL() << "the duplicate was posted";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Unique);
        EXPECT_TRUE(e.message().contains(QLatin1String("CURRENCYCODES_KEY"))) << e.message().toStdString();
        // Equal texts show that the handler passed the error on without rewording it.
        EXPECT_EQ(e.message(), e.serverMessage());
    }
    // A failed post keeps the new record open for correction. The count of 1 further down is the
    // first QQQ alone.
    EXPECT_EQ(ds->state(), db::DataSetState::Insert);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(currencyCount(dm, QStringLiteral("QQQ")), 1);
}

// The same lock conflict is met twice, once by a dataset called qryMaster_ and once by a bare
// statement. The first arrives as a DbError for the caller to deal with. The second is shown in a
// report and then turned into db::Abort, which tells the caller to stop without a further message.
TEST_F(DbErrorHandlerTest, DeadlockGoesToANamedCallerAndIsReportedForAnUnnamedOne)
{
    core::TdmModule *dm = connectCompany();
    auto ds = currencies(dm);
    addCurrency(*ds, QStringLiteral("DLK"));

    // Another workstation holds the row.
    db::Database other;
    other.setDatabaseName(dm->IBDatabase->databaseName());
    other.open();
    // Left uncommitted on a second connection, so the row stays locked until the rollback at the
    // end. It is declared after its database and is therefore destroyed before it if an assertion
    // leaves the test early.
    db::Transaction holding(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("UPDATE CURRENCYCODES SET CODEDESCRIPTION = 'held' WHERE CURRENCYCODE = 'DLK'"),
                {}, &holding);

    // The screen's dataset: its retry question is the caller's.
    ASSERT_TRUE(ds->locate(QStringLiteral("CURRENCYCODE"), QStringLiteral("DLK")));
    ds->edit();
    ds->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("mine"));
    try {
        ds->post();
        FAIL() << "the held row was written";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.isConflict());
        EXPECT_TRUE(e.message().toUpper().contains(QLatin1String("DEADLOCK"))) << e.message().toStdString();
    }
    // The edit survives the conflict, as a caller needs in order to offer a retry. It is cancelled
    // here so that the next statement starts with no pending change in the dataset.
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    EXPECT_TRUE(reports.isEmpty());
    ds->cancel();

    // A statement made on the spot has no name: the report, then the abort.
    EXPECT_THROW(db::execSql(*dm->IBDatabase,
                             QStringLiteral("UPDATE CURRENCYCODES SET CODEDESCRIPTION = 'x' WHERE CURRENCYCODE = 'DLK'"),
                             {}, dm->WriteTransaction),
                 db::Abort);
    // The statement was given the write transaction explicitly and failed inside it, so the test
    // ends that transaction itself.
    dm->WriteTransaction->rollback();
    ASSERT_EQ(reports.size(), 1);
    // A report is the raiser's name, a line break and the server's text. With an empty name it
    // begins with the line break, which proves that the statement was treated as unnamed.
    EXPECT_TRUE(reports[0].startsWith(QLatin1Char('\n'))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].toUpper().contains(QLatin1String("DEADLOCK")));
    EXPECT_EQ(mailShown, QList<bool>{true});
    holding.rollback();
}

// A conflict that reaches the end of a handler (a post that does not ask
// the retry question) is told in plain words, never in the engine's.
TEST_F(DbErrorHandlerTest, AConflictAtTheEndOfAHandlerIsToldPlainly)
{
    core::TdmModule *dm = connectCompany();
    auto ds = currencies(dm);
    addCurrency(*ds, QStringLiteral("DLP"));
    db::Database other;
    other.setDatabaseName(dm->IBDatabase->databaseName());
    other.open();
    db::Transaction holding(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("UPDATE CURRENCYCODES SET CODEDESCRIPTION = 'held' WHERE CURRENCYCODE = 'DLP'"),
                {}, &holding);
    ASSERT_TRUE(ds->locate(QStringLiteral("CURRENCYCODE"), QStringLiteral("DLP")));
    ds->edit();
    ds->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("mine"));
    // Emptied right before the call, so the single message counted below can only come from
    // RunHandler().
    ui::clearShownMessages();
    // RunHandler() stands for the outermost layer of a screen action: it catches what the post
    // throws and shows it. The exception does not get past it, so the result is read from the
    // message list.
    core::RunHandler([&] { ds->post(); });
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const QString shown = ui::shownMessages().first().text;
    EXPECT_TRUE(shown.startsWith(QLatin1String("Another workstation has changed this record"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)) << shown.toStdString();
    // Telling the user does not discard the input; the record is still in edit until the test
    // cancels it.
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    ds->cancel();
    holding.rollback();
}

TEST_F(DbErrorHandlerTest, NoCurrentRecordShowsTheShortMessage)
{
    core::TdmModule *dm = connectCompany();
    showScreen(QStringLiteral("frmCurrencyCodes"), QStringLiteral("Currency Codes"));
    // The cursor is opened but no row is fetched, so WHERE CURRENT OF has no row to act on and the
    // server raises the error under test. A block is used because the whole sequence then runs as
    // one statement.
    const QString block = QStringLiteral(
        "EXECUTE BLOCK AS DECLARE C CURSOR FOR (SELECT SYSUNIQUEID FROM CURRENCYCODES); "
        "BEGIN OPEN C; UPDATE CURRENCYCODES SET CODEDESCRIPTION = 'x' WHERE CURRENT OF C; CLOSE C; END");
    // db::Abort means the handler has already told the user. The message is a plain error box with
    // an OK button instead of the report dialog, so reports stays empty.
    EXPECT_THROW(db::execSql(*dm->IBDatabase, block, {}, dm->WriteTransaction), db::Abort);
    dm->WriteTransaction->rollback();
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const ui::MessageRequest &m = ui::shownMessages().first();
    EXPECT_EQ(m.kind, ui::MsgKind::Error);
    EXPECT_EQ(m.buttons, ui::BtnOK);
    // The server's opening sentence is cut off, but something must be left to show. The rule table
    // has the exact split: "No current record for fetch operation." is dropped and "At block line:
    // 1, col: 73" is shown.
    EXPECT_FALSE(m.text.contains(QLatin1String("no current record"), Qt::CaseInsensitive)) << m.text.toStdString();
    EXPECT_FALSE(m.text.isEmpty());
}

// One failing query is run twice, first with the marker in its description and then without it.
// The marker has to switch off everything the handler does, including its removal of the wait
// cursor.
TEST_F(DbErrorHandlerTest, NodberrorStatementRaisesUnchanged)
{
    core::TdmModule *dm = connectCompany();
    // Set by hand to play the part of a running statement's wait cursor, so the test can see
    // whether the handler touches it.
    QGuiApplication::setOverrideCursor(QCursor(core::kSqlWaitCursor));
    db::Query q(dm->IBDatabase, QStringLiteral("SELECT NOSUCHCOLUMN FROM CURRENCYCODES"), dm->ReadTransaction);
    // The marker is found inside a longer description, so other words may stand around it.
    q.description = QStringLiteral("probe NODBERROR");
    try {
        q.execute();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NOSUCHCOLUMN")));
    }
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), core::kSqlWaitCursor);

    // The same error unmarked: the wait cursor goes, the report comes.
    q.description.clear();
    // With the description empty the handler steps in: it clears the override cursor, shows the
    // report and changes the error into db::Abort. The cursor must go first in the user's eyes,
    // since a report under a wait cursor looks like a program that is still busy.
    EXPECT_THROW(q.execute(), db::Abort);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QLatin1String("NOSUCHCOLUMN")));
}

// With nobody at the screen a dialog would block the run for good, so in these modes the error
// itself must reach the caller. Each mode is tried with a failing statement and with a connection
// lost while connecting.
TEST_F(DbErrorHandlerTest, UnattendedRunsNeverShowADialog)
{
    struct Mode {
        const char *name;
        // A pointer to a member lets one loop switch each flag on and off in the shared run state.
        bool core::RunState::*flag;
    };
    const Mode modes[] = {
        {"web service", &core::RunState::WebServiceMode},
        {"queue", &core::RunState::QueueServiceMode},
        {"automation call", &core::RunState::AutomationCallActive},
    };
    core::TdmModule *dm = connectCompany();
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.name);
        core::run().*mode.flag = true;
        // DbError is expected here, not Abort: the same statement in an attended run would be
        // reported and then aborted, and the caller would lose the server's text.
        EXPECT_THROW(db::selectValue(*dm->IBDatabase, QStringLiteral("SELECT NOSUCHCOLUMN FROM CURRENCYCODES")),
                     db::DbError);
        // A connection lost while connecting is raised on as well.
        db::DbError lost(db::ErrorKind::LostConnection, QStringLiteral("connection lost to database"));
        db::ErrorEvent e;
        // The event only points at the error, so lost has to live until the handler has returned.
        e.error = &lost;
        e.kind = db::ErrorEventKind::LostConnection;
        e.serverMessage = lost.message();
        // The handler tells connecting from working by this flag. In an attended run the false
        // value leads to a report, which makes it the case worth checking here. It is set back at
        // once because the next round queries the database again.
        core::run().DatabaseConnected = false;
        core::ErrorHandlerFIBErrorEvent(e);
        core::run().DatabaseConnected = true;
        EXPECT_TRUE(e.raise);
        // Cleared before the next round, so that each mode is proved by its own flag and not by
        // one left on.
        core::run().*mode.flag = false;
    }
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// A failed start shows two things: the report with the server's text, and then a message that
// quotes the same text. LastConnectionError carries the text from one to the other, and
// TerminateFlag asks the program to end.
TEST_F(DbErrorHandlerTest, FailedFirstConnectionIsReportedAndQuoted)
{
    core::setCipher(coretest::testCipher);
    writeOverride(QStringLiteral("127.0.0.1/1:/x.fdb"));
    // The returned module is not needed, since everything checked here is in the run state and the
    // recorded dialogs.
    core::TdmModule::create();
    EXPECT_FALSE(core::run().DatabaseConnected);
    EXPECT_TRUE(core::run().TerminateFlag);
    ASSERT_EQ(reports.size(), 1);
    // The wording depends on the client library and the system, so it is taken from the report and
    // compared with the other places instead of being spelled out.
    const QString server = reports[0];
    EXPECT_FALSE(server.isEmpty());
    EXPECT_EQ(core::run().LastConnectionError, server);
    ASSERT_EQ(ui::shownMessages().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString text = ui::shownMessages().first().text;
    EXPECT_TRUE(text.startsWith(kConnectionFailure)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n') + server)) << text.toStdString();
}

// --- the rules, one error at a time

struct RuleCase {
    // Also becomes the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    db::ErrorEventKind kind;
    const char *serverMessage;
    int sqlCode = 0;
    // Goes in front of the report. An empty or blank name counts as unnamed where the rules ask
    // for a name, yet it is printed as it is: two spaces give a report starting with two spaces.
    const char *raiser = "";
    const char *description = "";
    const char *activeForm = nullptr; // form name of the screen in front
    bool scriptMode = false;
    // False stands for an error that arrives while the connection is still being made, which
    // changes what happens to a lost connection.
    bool connected = true;
    // expected
    bool raise = true;
    // Null means that no report may appear, which differs from an empty text. The same holds for
    // message.
    const char *report = nullptr;
    const char *message = nullptr;
    // Decides how the NODBERROR marker is matched: any case for a query, lower case only for a
    // dataset.
    db::ErrorSenderType sender = db::ErrorSenderType::Query;
    // What the server's status codes made of it.
    db::ErrorKind errorKind = db::ErrorKind::Other;
};

// Calls the handler directly with hand-made events, so no database is opened and errors that are
// hard to provoke on a server can be tried as well.
class HandlerRuleTest : public DbErrorHandlerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(HandlerRuleTest, Decides)
{
    const RuleCase &c = GetParam();
    if (c.activeForm)
        showScreen(QString::fromLatin1(c.activeForm), QStringLiteral("A screen"));
    core::run().ScriptMode = c.scriptMode;
    core::run().DatabaseConnected = c.connected;
    // A value that neither outcome leaves in place. A lost connection must either empty it, when
    // it happens while working, or replace it with the server's text, when it happens while
    // connecting.
    core::run().LastConnectionError = QStringLiteral("left from before");
    db::DbError error(c.errorKind, QString::fromUtf8(c.serverMessage), {}, c.sqlCode);
    db::ErrorEvent e;
    e.error = &error;
    e.kind = c.kind;
    // Both texts start out the same. The handler may change message, while serverMessage keeps
    // what the server said.
    e.serverMessage = e.message = error.message();
    e.sqlCode = c.sqlCode;
    e.raiserName = QString::fromLatin1(c.raiser);
    e.senderDescription = QString::fromLatin1(c.description);
    e.senderType = c.sender;
    // The handler answers through the event: raise set to true lets the error go on to the caller,
    // false means the handler has dealt with it.
    core::ErrorHandlerFIBErrorEvent(e);

    EXPECT_EQ(e.raise, c.raise);
    // The whole list is compared, so a second report or an unexpected one fails the case too.
    EXPECT_EQ(reports, c.report ? QStringList{QString::fromUtf8(c.report)} : QStringList());
    if (c.message) {
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text, QString::fromUtf8(c.message));
    } else {
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    if (c.kind == db::ErrorEventKind::LostConnection) {
        EXPECT_EQ(core::run().LastConnectionError, c.connected ? QString() : QString::fromUtf8(c.serverMessage));
    }
}

using K = db::ErrorEventKind;

// The values are positional, in the order of the fields of RuleCase, and trailing ones fall back
// to their defaults. In the first case the raiser "qryLookup" and the text "Table unknown\nFOO"
// must give the report "qryLookup\nTable unknown\nFOO", and the false before it says that the
// error is not raised on. A new field belongs at the end of the struct, or each row that fills
// later fields would shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandlerRuleTest,
    ::testing::Values(
        RuleCase{"OtherIsReported", K::Other, "Table unknown\nFOO", 0, "qryLookup", "", nullptr, false, true, false,
                 "qryLookup\nTable unknown\nFOO"},
        RuleCase{"BlankRaiserStillReported", K::Other, "Table unknown", 0, "", "", "frmItems", false, true, false,
                 "\nTable unknown"},
        RuleCase{"NamedDeadlockGoesOn", K::Other, "lock conflict\ndeadlock", 0, "qryMaster_", "", nullptr, false, true,
                 true, nullptr, nullptr, db::ErrorSenderType::Query, db::ErrorKind::Deadlock},
        // Known by its status codes, not by the words of its message.
        RuleCase{"NamedDeadlockWordsAloneAreReported", K::Other, "lock conflict\ndeadlock", 0, "qryMaster_", "",
                 nullptr, false, true, false, "qryMaster_\nlock conflict\ndeadlock"},
        RuleCase{"BlankDeadlockIsReported", K::Other, "lock conflict\ndeadlock", 0, "  ", "", nullptr, false, true,
                 false, "  \nlock conflict\ndeadlock", nullptr, db::ErrorSenderType::Query, db::ErrorKind::Deadlock},
        RuleCase{"NoCurrentRecord", K::Other, "No current record for fetch operation.\nAt block line: 1, col: 73", -508,
                 "", "", nullptr, false, true, false, nullptr, "At block line: 1, col: 73"},
        RuleCase{"ScriptVeto", K::Other, "Dynamic SQL Error\nToken unknown - line 3, column 1\nScriptAborted", -104,
                 "qryMaster_", "", nullptr, false, true, false},
        RuleCase{"ScriptModeIsSilent", K::Other, "Table unknown", 0, "", "", nullptr, true, true, false},
        RuleCase{"UserDefinedTablesHandleTheirOwn", K::Other, "unsuccessful metadata update", 0, "", "",
                 "frmUserDefTables", false, true, true},
        RuleCase{"NodberrorInAnyCase", K::Other, "Table unknown", 0, "", "check NoDbError", nullptr, false, true, true},
        RuleCase{"NodberrorOnAProcedureCall", K::Other, "Table unknown", 0, "", "NODBERROR", nullptr, false, true, true,
                 nullptr, nullptr, db::ErrorSenderType::Procedure},
        // A dataset is marked in lower case only.
        RuleCase{"NodberrorOnADataSet", K::Other, "Table unknown", 0, "qryCheck", "nodberror", nullptr, false, true,
                 true, nullptr, nullptr, db::ErrorSenderType::DataSet},
        RuleCase{"DataSetMarkedInCapitalsIsReported", K::Other, "Table unknown", 0, "qryCheck", "NODBERROR", nullptr,
                 false, true, false, "qryCheck\nTable unknown", nullptr, db::ErrorSenderType::DataSet},
        RuleCase{"UniqueGoesOn", K::Unique, "violation of PRIMARY or UNIQUE KEY", 0, "", "", nullptr, false, true, true},
        RuleCase{"ForeignKeyGoesOn", K::ForeignKey, "violation of FOREIGN KEY", 0, "", "", nullptr, false, true, true},
        RuleCase{"CheckGoesOn", K::Check, "Operation violates CHECK constraint", 0, "", "", nullptr, false, true, true},
        RuleCase{"SecurityGoesOn", K::Security, "no permission", 0, "", "", nullptr, false, true, true},
        RuleCase{"LostWhileWorkingIsSilent", K::LostConnection, "connection lost to database", 0, "", "", nullptr, false,
                 true, false},
        RuleCase{"LostWhileConnectingIsReported", K::LostConnection, "Unable to complete network request", 0, "", "",
                 nullptr, false, false, false, "Unable to complete network request"}),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

TEST_F(DbErrorHandlerTest, ExceptionShowsTheServerTextOnlyWithTheTrace)
{
    // The event is built anew in each round because the handler writes into it. With the trace off
    // the user reads "No stock"; with it on, the message becomes the full server text with the
    // exception name and the procedure. The error is raised on in both rounds.
    for (const bool trace : {false, true}) {
        core::coreSettings().EnableMessageTrace = trace;
        db::DbError error(db::ErrorKind::Other, QStringLiteral("exception 1\nEX_NEGATIVE\nNo stock\nAt procedure 'P'"));
        db::ErrorEvent e;
        e.error = &error;
        e.kind = db::ErrorEventKind::Exception;
        e.message = QStringLiteral("No stock");
        e.serverMessage = error.message();
        core::ErrorHandlerFIBErrorEvent(e);
        EXPECT_TRUE(e.raise);
        EXPECT_EQ(e.message, trace ? error.message() : QStringLiteral("No stock"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

// --- data triggers

class DataTriggerTest : public DbErrorHandlerTest {
protected:
    // The window title must be the screen name used in the ScreenDataScripts entries, since the
    // hook picks its scripts by it. The connection comes first because the dataset is built on the
    // module's transactions.
    void SetUp() override
    {
        DbErrorHandlerTest::SetUp();
        dm = connectCompany();
        showScreen(QStringLiteral("frmCurrencyCodes"), QStringLiteral("Currency Codes"));
        ds = currencies(dm);
        // Plays the script engine. It records which script was called and what the pending
        // statement holds, then gives the answer the test has chosen. It reads the Query of the
        // trigger context, which is set only while a script runs.
        coretest::standIns().RunCustomScript = [this](const QString &name, bool, bool, bool) {
            ran << name;
            db::Query *q = core::dataTrigger().Query;
            EXPECT_NE(q, nullptr);
            // In the dataset's insert, F1 carries the currency code. Statements without such a
            // parameter are skipped, so seenCodes can be shorter than ran.
            if (q && q->hasParam(QStringLiteral("F1")))
                seenCodes << q->param(QStringLiteral("F1")).toString();
            if (q && addMarker)
                q->setSql(q->sql() + QStringLiteral("\nSCRIPTABORTED"));
            // Set whatever the answer is, so a test can see that a veto throws the refresh request
            // away while an agreed write keeps it.
            core::dataTrigger().RefreshActiveScreenHeader = true;
            return answer;
        };
    }

    void TearDown() override
    {
        // The dataset works on the module's connection and transactions, so it is closed before
        // the base class takes the rest down.
        ds.reset();
        DbErrorHandlerTest::TearDown();
    }

    core::TdmModule *dm = nullptr;
    std::unique_ptr<db::SqlDataSet> ds;
    QStringList ran;
    QStringList seenCodes;
    // What the script returns: false stops the write before it reaches the server.
    bool answer = true;
    // Makes the script refuse in the other way, by adding a line to the statement that the server
    // cannot parse while still answering true.
    bool addMarker = false;
};

// Follows one record through insert, update and delete, with a veto at each step. A veto raises
// db::Abort with no report and no message, and leaves the dataset as the user had it.
TEST_F(DataTriggerTest, FalseStopsTheWriteSilentlyAndKeepsTheEdit)
{
    // An entry reads screen;table;operation=script. The spaces around CheckChange are there on
    // purpose: the script must be called by its trimmed name, as the list in ran shows later.
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Insert=CheckNewCurrency"),
                             QStringLiteral("Currency Codes;CURRENCYCODES;Update= CheckChange "),
                             QStringLiteral("Currency Codes;CURRENCYCODES;Delete=CheckDelete")};
    answer = false;
    ds->append();
    ds->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(QStringLiteral("VET"));
    EXPECT_THROW(ds->post(), db::Abort);
    EXPECT_EQ(ds->state(), db::DataSetState::Insert);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("CURRENCYCODE")).asString(), QStringLiteral("VET"));
    EXPECT_EQ(ran, QStringList{QStringLiteral("CheckNewCurrency")});
    EXPECT_EQ(seenCodes, QStringList{QStringLiteral("VET")});
    // Form still names the screen after the veto, but Query is null again, because it points at a
    // statement that is valid only while the script runs.
    EXPECT_EQ(core::dataTrigger().Form, screen.get());
    EXPECT_FALSE(core::dataTrigger().RefreshActiveScreenHeader);
    EXPECT_EQ(core::dataTrigger().Query, nullptr);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 0);

    // A script that agrees lets the same post through.
    answer = true;
    // No new append is needed: the vetoed record is still in Insert with VET in it, so posting
    // again is enough.
    ds->post();
    EXPECT_EQ(ds->state(), db::DataSetState::Browse);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 1);
    EXPECT_TRUE(core::dataTrigger().RefreshActiveScreenHeader);

    // Updates and deletes have their own scripts.
    answer = false;
    ran.clear();
    ds->edit();
    ds->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("changed"));
    EXPECT_THROW(ds->post(), db::Abort);
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    ds->cancel();
    // The change was cancelled first, so this deletes the stored row. The script refuses it and
    // the count below is still 1.
    EXPECT_THROW(ds->deleteRecord(), db::Abort);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("CheckChange"), QStringLiteral("CheckDelete")}));
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 1);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// A script that asks for the screen's header (or lines) to be read again:
// 200 ms later the screen's entry (lines) dataset shows what the database
// now holds, on the record it showed.
TEST_F(DataTriggerTest, AScriptThatAsksForARefreshHasTheScreenReadItsDataAgain)
{
    // Three rows with the tested one in the middle, so that a re-read which lost its place and
    // landed on the first or last of them would be noticed.
    addCurrency(*ds, QStringLiteral("AAA"));
    addCurrency(*ds, QStringLiteral("BBB"));
    addCurrency(*ds, QStringLiteral("CCC"));
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Update=Refresh")};
    // Both passes change the same row. The second starts from "Header changed" and writes "Lines
    // changed", so the old and new texts differ each time.
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "lines");
        coretest::standIns().RunCustomScript = [header](const QString &, bool, bool, bool) {
            (header ? core::dataTrigger().RefreshActiveScreenHeader : core::dataTrigger().RefreshActiveScreenLine) = true;
            return true;
        };
        db::SqlDataSet *shown =
            currencies(dm, header ? QStringLiteral("qryMasterEntry_") : QStringLiteral("qryDetailLines_")).release();
        // The screen becomes the owner, which is why the pointer was released above. It also makes
        // this the screen's own dataset, separate from ds, which does the writing.
        shown->setParent(screen.get());
        ASSERT_TRUE(shown->locate(QStringLiteral("CURRENCYCODE"), QStringLiteral("BBB")));
        const QString before = shown->fieldByName(QStringLiteral("CODEDESCRIPTION")).asString();
        const QString after = header ? QStringLiteral("Header changed") : QStringLiteral("Lines changed");

        ASSERT_TRUE(ds->locate(QStringLiteral("CURRENCYCODE"), QStringLiteral("BBB")));
        ds->edit();
        ds->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(after);
        ds->post();
        QTimer *timer = header ? dm->RefreshHeader : dm->RefreshLine;
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 200);
        // Still the old text: the post only starts the timer, and the re-read waits for the event
        // loop.
        EXPECT_EQ(shown->fieldByName(QStringLiteral("CODEDESCRIPTION")).asString(), before);
        // Waits by running the event loop, without which the timer could not fire. The limit of
        // 3000 ms leaves ample room over the 200 ms interval on a slow machine.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shown->fieldByName(QStringLiteral("CODEDESCRIPTION")).asString() == after; }, 3000));
        EXPECT_EQ(shown->fieldByName(QStringLiteral("CURRENCYCODE")).asString(), QStringLiteral("BBB"));
        // The timer must not repeat and both requests must be cleared, or the screen would go on
        // reading its data after one change.
        EXPECT_FALSE(timer->isActive());
        EXPECT_FALSE(core::dataTrigger().RefreshActiveScreenHeader || core::dataTrigger().RefreshActiveScreenLine);
        // Removed before the next pass, so the screen then holds only the lines dataset. If an
        // assertion ends the test earlier, the screen deletes it as its parent.
        delete shown;
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// Without a script engine the write a script must check is stopped, and the
// user is told why; nothing is written and the record stays in edit.
TEST_F(DataTriggerTest, AScriptThatCannotRunStopsTheWriteWithAMessage)
{
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Insert=CheckNewCurrency")};
    // An empty function stands for an engine that is not there. The hook must refuse the write
    // then, as it cannot know what the script would have answered.
    coretest::standIns().RunCustomScript = {};
    ds->append();
    ds->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(QStringLiteral("VET"));
    try {
        // Unlike a veto, this refusal carries a text, so the user learns which script was missing.
        ds->post();
        ADD_FAILURE() << "the write went through";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("The record was not saved: the script \"CheckNewCurrency\" that checks it "
                                           "could not run. Scripts are not available yet."));
    }
    EXPECT_EQ(ds->state(), db::DataSetState::Insert);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 0);
    // A save that ends in the handler of a screen's action shows it.
    ui::clearShownMessages();
    // The record is still in Insert, so the same post fails again, this time inside the layer that
    // shows the message.
    core::RunHandler([&] { ds->post(); });
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_TRUE(ui::shownMessages().first().text.startsWith(QStringLiteral("The record was not saved")));
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 0);

    // A screen with no script for the table saves as ever.
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;PRICELEVELS;Insert=CheckNewLevel")};
    // The engine is still absent, but the only entry is for another table. The pending VET record
    // can be saved at last, which shows that a missing engine stops only writes that have a
    // script.
    ds->post();
    EXPECT_EQ(currencyCount(dm, QStringLiteral("VET")), 1);
}

TEST_F(DataTriggerTest, TheMarkerLineMakesTheServerRefuseSilently)
{
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Insert=Veto")};
    addMarker = true;
    ds->append();
    ds->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(QStringLiteral("MRK"));
    // The script answered true, so the statement does go to the server, which rejects the added
    // line as a syntax error. The handler recognises the marker in the server's text and turns the
    // error into a silent abort.
    EXPECT_THROW(ds->post(), db::Abort);
    EXPECT_EQ(ds->state(), db::DataSetState::Insert);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("MRK")), 0);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // The same statement run again after a veto loses the line it kept.
    int runs = 0;
    coretest::standIns().RunCustomScript = [&](const QString &, bool, bool, bool) {
        db::Query *q = core::dataTrigger().Query;
        // Only the first run adds the marker, so the second shows whether the statement was
        // restored before it was executed.
        if (++runs == 1)
            q->setSql(q->sql() + QStringLiteral("\nSCRIPTABORTED"));
        return true;
    };
    db::Query q(dm->IBDatabase, QStringLiteral("INSERT INTO CURRENCYCODES (CURRENCYCODE) VALUES (:CODE)"),
                dm->WriteTransaction);
    // Set once for both runs; the row found under MR2 at the end shows that the value outlives the
    // change of the statement's text.
    q.setParam(QStringLiteral("CODE"), QStringLiteral("MR2"));
    EXPECT_THROW(q.execute(), db::Abort);
    // The added line stays on the query after the failure. It is taken off at the start of the
    // next execute, not at the veto.
    EXPECT_TRUE(q.sql().endsWith(QLatin1String("\nSCRIPTABORTED")));
    // Ends the transaction of the refused statement, so the second run starts in a new one.
    dm->WriteTransaction->rollback();
    q.execute();
    dm->WriteTransaction->commit();
    EXPECT_EQ(q.sql(), QStringLiteral("INSERT INTO CURRENCYCODES (CURRENCYCODE) VALUES (:CODE)"));
    EXPECT_EQ(currencyCount(dm, QStringLiteral("MR2")), 1);
    EXPECT_TRUE(reports.isEmpty());
}

// Posting NS4 calls AddCurrencyLog, which writes twice itself. Its insert of NS3 matches the entry
// that is already running and calls nothing, which stops an endless recursion. Its insert into
// SCREENLOGGING matches another entry and calls CheckLog. The order is therefore AddCurrencyLog,
// CheckLog, with no third call.
TEST_F(DataTriggerTest, AScriptsOwnWritesRunOtherTriggersButNotItsOwnAgain)
{
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Insert=AddCurrencyLog"),
                             QStringLiteral("Currency Codes;SCREENLOGGING;Insert=CheckLog")};
    QStringList order;
    QStringList innerTables;
    // Lets the script write on its first run only. The later post of NS5 calls it again, and a
    // second insert of NS3 would break the unique key.
    bool wroteOnce = false;
    coretest::standIns().RunCustomScript = [&](const QString &name, bool, bool, bool) {
        order << name;
        db::Query *outer = core::dataTrigger().Query;
        if (name == QLatin1String("AddCurrencyLog") && !wroteOnce) {
            wroteOnce = true;
            // Its own table again: no second run of itself.
            db::Query again(dm->IBDatabase, QStringLiteral("INSERT INTO CURRENCYCODES (CURRENCYCODE) VALUES ('NS3')"),
                            dm->WriteTransaction);
            again.execute();
            db::Query log(dm->IBDatabase,
                          QStringLiteral("INSERT INTO SCREENLOGGING (SYSUNIQUEID, SCREENNAME) "
                                         "VALUES (GEN_ID(SYSUNIQUEID, 1), 'from a trigger')"),
                          dm->WriteTransaction);
            log.execute();
            // The outer script still reads its own statement.
            EXPECT_EQ(core::dataTrigger().Query, outer);
        } else if (core::dataTrigger().Query) {
            // Records which statement the nested script saw: the insert into the log table, not
            // the outer insert.
            innerTables << core::dataTrigger().Query->modifiedTable();
        }
        return true;
    };
    addCurrency(*ds, QStringLiteral("NS4"));
    // The script's statements shared the write transaction, so it may still be open after the
    // post. It is committed here so that the counts can find both rows.
    if (dm->WriteTransaction->inTransaction())
        dm->WriteTransaction->commit();
    EXPECT_EQ(order, (QStringList{QStringLiteral("AddCurrencyLog"), QStringLiteral("CheckLog")}));
    EXPECT_EQ(innerTables, QStringList{QStringLiteral("SCREENLOGGING")});
    EXPECT_EQ(core::dataTrigger().Query, nullptr);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("NS3")), 1);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("NS4")), 1);

    // Once it is over, the same entry runs its script again.
    order.clear();
    // The block on a running entry must be lifted when its script ends, or the trigger would work
    // only once per session.
    addCurrency(*ds, QStringLiteral("NS5"));
    EXPECT_EQ(order, QStringList{QStringLiteral("AddCurrencyLog")});
}

TEST_F(DataTriggerTest, NoScriptWithoutAScreenOrAMatchingEntry)
{
    // Two entries that must not lead to a call: one for another screen, and one that fits but has
    // only blanks as its script name.
    dm->ScreenDataScripts = {QStringLiteral("Other Screen;CURRENCYCODES;Insert=Nope"),
                             QStringLiteral("Currency Codes;CURRENCYCODES;Insert=   ")};
    addCurrency(*ds, QStringLiteral("NS1"));
    // Takes away the active screen altogether. The entry set next would fit by name, so only the
    // missing screen can keep it from running.
    screen->hide();
    QApplication::setActiveWindow(nullptr);
    dm->ScreenDataScripts = {QStringLiteral("Currency Codes;CURRENCYCODES;Insert=Veto")};
    // A script that did run would now veto the write, so the stored NS2 row is further proof that
    // none was called.
    answer = false;
    addCurrency(*ds, QStringLiteral("NS2"));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(currencyCount(dm, QStringLiteral("NS1")), 1);
    EXPECT_EQ(currencyCount(dm, QStringLiteral("NS2")), 1);
}

// The caption of a window is not the name used in the script entries in each case, and the table
// and operation can matter too. An insert into JOBHEADER from "Job Order Creation" counts as "Job
// Orders", while an update from the same window keeps the caption.
TEST_F(DataTriggerTest, ScreenNames)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Job Order Creation"));
    EXPECT_EQ(core::dataTriggerScreenName(&form, QStringLiteral("JOBHEADER"), QStringLiteral("Insert")),
              QStringLiteral("Job Orders"));
    EXPECT_EQ(core::dataTriggerScreenName(&form, QStringLiteral("JOBHEADER"), QStringLiteral("Update")),
              QStringLiteral("Job Order Creation"));
    form.setWindowTitle(QStringLiteral("Point of Sale 3"));
    // The number at the end of the caption is dropped, so that a numbered window finds the entries
    // written for "Point of Sale".
    EXPECT_EQ(core::dataTriggerScreenName(&form, QStringLiteral("POSHEADER"), QStringLiteral("Insert")),
              QStringLiteral("Point of Sale"));
    // The progress form stands for the screen that started the work.
    form.setObjectName(QStringLiteral("frmWorking"));
    form.setWindowTitle(QStringLiteral("  Recalculating"));
    // With no working caption set, the form's own title is returned as it is, with its leading
    // spaces. Once WorkingScreenCaption has a value, that value wins.
    EXPECT_EQ(core::dataTriggerScreenName(&form, QString(), QString()), QStringLiteral("  Recalculating"));
    core::dataTrigger().WorkingScreenCaption = QStringLiteral("Sales Orders");
    EXPECT_EQ(core::dataTriggerScreenName(&form, QString(), QString()), QStringLiteral("Sales Orders"));
}

// --- the report dialog

TEST_F(DbErrorHandlerTest, ReportDialog)
{
    // Appears in brackets in the subject of the support mail.
    core::run().CompanyName = QStringLiteral("Acme Ltd");
    // The recipient is read from this setting when the button is clicked, so it has to be written
    // before the dialog is used.
    settings::writeValue(settings::Hive::LocalMachine,
                         settings::productKey() + QStringLiteral("\\SupportEmailAddress"), QStringLiteral("help@example.com"));
    QStringList printed;
    coretest::standIns().PrintTextLines = [&](const QStringList &lines) { printed = lines; };
    struct Mail {
        QString subject, body;
        QStringList recipients;
        bool shown = false;
    };
    QList<Mail> mails;
    coretest::standIns().SendEmailThroughClient = [&](const QString &subject, const QString &body, const QString &, bool show,
                                                     bool, const QStringList &, const QStringList &recipients,
                                                     const QString &) { mails << Mail{subject, body, recipients, show}; };

    int asked = 0;
    // Works the real buttons while the dialog exists, replacing the recording answerer of the
    // fixture. The expectations in here count only if it is called, which is what asked proves
    // afterwards.
    core::setDBErrorAnswerer([&](core::TfrmDBError &form) {
        ++asked;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Database Error"));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form.Label1->text(), QStringLiteral("A Database or connection error has occured !"));
        EXPECT_EQ(form.memError->toPlainText(), QStringLiteral("qryLookup\nTable unknown"));
        EXPECT_TRUE(form.memError->isReadOnly());
        EXPECT_TRUE(form.memInfo->isReadOnly());
        EXPECT_EQ(form.btnGetInfo->text(), QStringLiteral("Get additional information from Varnholt-Tech Web Site"));
        EXPECT_EQ(form.btnPrint->toolTip(), QStringLiteral("Print Job Sheet"));
        EXPECT_FALSE(form.btnEmail->isHidden());
        EXPECT_EQ(form.btnEmail->text(), QStringLiteral("Email to VH-Tech Support"));

        // No maker's page here: the look-up says so.
        form.memInfo->setPlainText(QStringLiteral("stale"));
        // The stale text shows that the look-up replaces the contents of the field and does not
        // add to them.
        QTest::mouseClick(form.btnGetInfo, Qt::LeftButton);
        EXPECT_EQ(form.memInfo->toPlainText(),
                  QStringLiteral("Sorry no additional information was found for this error"));

        QTest::mouseClick(form.btnPrint, Qt::LeftButton);
        // The print-out is the error split into lines, an empty line, and then the contents of the
        // information field, which is why the look-up was clicked first.
        EXPECT_EQ(printed, (QStringList{QStringLiteral("qryLookup"), QStringLiteral("Table unknown"), QString(),
                                        QStringLiteral("Sorry no additional information was found for this error")}));

        QTest::mouseClick(form.btnEmail, Qt::LeftButton);
        EXPECT_EQ(mails.size(), 1);

        // Closes the form the way a user would, and the result that this leaves is handed back as
        // the answer.
        QTest::mouseClick(form.btnClose, Qt::LeftButton);
        return form.result();
    });
    EXPECT_FALSE(core::ShowDBError(QStringLiteral("qryLookup\nTable unknown"), true));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].subject, QStringLiteral("Tarvane database error - (Acme Ltd)"));
    EXPECT_FALSE(core::GetFileVersionText(QString()).isEmpty());
    // The body is the error text followed by the version on a line of its own. The version is
    // asked for rather than written out, so a new build does not break the test; the check above
    // makes sure it is not empty.
    EXPECT_EQ(mails[0].body,
              QStringLiteral("qryLookup\nTable unknown\nTarvane Version: ") + core::GetFileVersionText(QString()));
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("help@example.com")});
    EXPECT_TRUE(mails[0].shown);
    EXPECT_EQ(core::shownDBErrors(), QStringList{QStringLiteral("qryLookup\nTable unknown")});

    // Without the e-mail button.
    core::setDBErrorAnswerer([&](core::TfrmDBError &form) {
        EXPECT_TRUE(form.btnEmail->isHidden());
        // Escape must close the report as the Close button does, with ShowDBError() returning
        // false in both cases.
        QTest::keyClick(&form, Qt::Key_Escape);
        return form.result();
    });
    EXPECT_FALSE(core::ShowDBError(QStringLiteral("Unable to complete network request"), false));

    // Nobody in front of the program (the message answerer stands in): the
    // report closes at once instead of waiting for a click.
    core::setDBErrorAnswerer({});
    // A precondition: without a message answerer the next call would open a real dialog and wait
    // for a click.
    ASSERT_TRUE(ui::hasMessageAnswerer());
    EXPECT_FALSE(core::ShowDBError(QStringLiteral("closed at once"), true));
    // A report that closed by itself is still entered in the record of shown errors.
    EXPECT_EQ(core::shownDBErrors().last(), QStringLiteral("closed at once"));
}

} // namespace

namespace {

TEST_F(DbErrorHandlerTest, TheRecordOfDatabaseErrorReportsKeepsTheRecentOnes)
{
    // Replaces the fixture's answerer, as the texts are not needed here; only the record kept by
    // the core is looked at.
    core::setDBErrorAnswerer([](core::TfrmDBError &) { return int(QDialog::Rejected); });
    // Goes 25 past the limit with a different text each time. With a limit of 100, for example,
    // errors 0 to 124 are shown, the oldest 25 drop out, and the record runs from "error 25" to
    // "error 124".
    for (int i = 0; i < core::kShownDBErrorsKept + 25; ++i)
        core::ShowDBError(QStringLiteral("error %1").arg(i), false);
    const QStringList kept = core::shownDBErrors();
    ASSERT_EQ(kept.size(), core::kShownDBErrorsKept);
    EXPECT_EQ(kept.first(), QStringLiteral("error 25"));
    EXPECT_EQ(kept.last(), QStringLiteral("error %1").arg(core::kShownDBErrorsKept + 24));
}

} // namespace
