// The database's error handler: what it is told about each error (who
// raised it, the kind, the messages), what its answer does, the places that
// bypass it, and the before-execute hook that may rewrite a statement.
#include "dbfixture.h"

#include "platform/db/dataset.h"

#include <ibase.h>
#include <iberror.h>
#include <memory>

using namespace db;
using dbtest::DbFixture;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace errorhandlertestdetail {

// Provokes real server errors over a live connection and checks both what the error handler is
// told and what the failing call then gives its caller. The fixture's handler copies every event
// into `events`, then answers from `raise` and `replacement`, so a test steers the outcome by
// setting those members before it runs a statement. Failed writes are rolled back so that the same
// transaction object can serve the next step. Two groups of checks near the end need no
// connection: finding the written table in a statement's text, and mapping an error to the
// handler's kind.
class ErrorHandlerFixture : public DbFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because `db` and `write` are used straight after it.
        DbFixture::SetUp();
        db->setObjectName(QStringLiteral("IBDatabase"));
        write->setObjectName(QStringLiteral("WriteTransaction"));
        exec({QStringLiteral("CREATE TABLE GRP (ID INTEGER NOT NULL PRIMARY KEY)"),
              QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, GRP INTEGER REFERENCES GRP, "
                             "QTY INTEGER CHECK (QTY >= 0), NAME VARCHAR(20))"),
              QStringLiteral("CREATE EXCEPTION EX_NEGATIVE 'Quantity may not be negative'"),
              QStringLiteral("CREATE PROCEDURE CHECK_QTY (Q INTEGER) AS BEGIN IF (Q < 0) THEN EXCEPTION EX_NEGATIVE; "
                             "END"),
              QStringLiteral("INSERT INTO GRP VALUES (1)"), QStringLiteral("INSERT INTO ITEM VALUES (1, 1, 5, 'One')")});
        // Installed only after the schema is built, so nothing raised while creating it can land
        // in `events`.
        db->errorHandler = [this](ErrorEvent &e) {
            // The copy is taken before the answer is written, so `events` shows what the handler
            // was told. With `replacement` set to "shorter", the recorded message is still the one
            // that came in.
            events.push_back(e);
            // The copies outlive the handler call, so they keep no pointer to an error object that
            // may be gone by the time a test looks.
            events.back().error = nullptr;
            e.raise = raise;
            if (!replacement.isEmpty())
                e.message = replacement;
        };
    }

    std::vector<ErrorEvent> events;
    // The answer given to each error: true lets it go on to the caller as a DbError, false turns
    // it into an Abort.
    bool raise = true;
    // Text that takes the place of the message; while it is empty the message is left alone.
    QString replacement;
};

} // namespace errorhandlertestdetail
using namespace errorhandlertestdetail;

TEST_F(ErrorHandlerFixture, KindsAndMessagesOfRealErrors)
{
    struct Case {
        const char *name;
        const char *sql;
        ErrorEventKind kind;
        const char *inMessage;
    };
    // Each row breaks one rule of the fixture's schema: ID 1 is already in ITEM, group 99 is not
    // in GRP, and -1 fails QTY >= 0. The exception row must stay last, because the checks after
    // the loop read the event it leaves behind.
    const Case cases[] = {
        {"unique", "INSERT INTO ITEM (ID) VALUES (1)", ErrorEventKind::Unique, "PRIMARY or UNIQUE KEY"},
        {"foreign key", "INSERT INTO ITEM (ID, GRP) VALUES (2, 99)", ErrorEventKind::ForeignKey, "FOREIGN KEY"},
        {"check", "UPDATE ITEM SET QTY = -1", ErrorEventKind::Check, "CHECK"},
        {"syntax", "SELEC 1 FROM RDB$DATABASE", ErrorEventKind::Other, "Token unknown"},
        {"exception", "EXECUTE PROCEDURE CHECK_QTY(-1)", ErrorEventKind::Exception, "EX_NEGATIVE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing at the start of a pass, not at its end, lets the size check count one case
        // alone and still leaves the last event for the checks below the loop.
        events.clear();
        Query q(db.get(), QString::fromLatin1(c.sql), write.get());
        q.name = QStringLiteral("qryTest");
        q.description = QStringLiteral("a test statement");
        EXPECT_THROW(q.execute(), DbError);
        write->rollback();
        // Has to be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_EQ(events.size(), 1u);
        const ErrorEvent &e = events.front();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.raiserName, QStringLiteral("qryTest"));
        EXPECT_EQ(e.senderDescription, QStringLiteral("a test statement"));
        EXPECT_TRUE(e.serverMessage.contains(QLatin1String(c.inMessage))) << e.serverMessage.toStdString();
        EXPECT_NE(e.sqlCode, 0);
    }
    // A procedure's exception shows its own text; the server's whole
    // message, trace included, stays at hand.
    const ErrorEvent &ex = events.back();
    // The sender type names the procedure that raised the exception, while the raiser's name,
    // checked in the loop, is still that of the query that called it.
    EXPECT_EQ(ex.senderType, ErrorSenderType::Procedure);
    EXPECT_EQ(ex.message, QStringLiteral("Quantity may not be negative"));
    EXPECT_TRUE(ex.serverMessage.contains(QLatin1String("At procedure"))) << ex.serverMessage.toStdString();
}

// Runs the same failing insert three times and changes only the handler's answer: raise on, raise
// off, then no handler at all.
TEST_F(ErrorHandlerFixture, TheAnswerDecidesWhatTheCallerGets)
{
    // Raised on: one DbError with the handler's message, the server's kept.
    replacement = QStringLiteral("shorter");
    try {
        execSql(*db, QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"), {}, write.get());
        // Reached only if the insert succeeds; it ends the test at once.
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.handled());
        // The handler replaces only the message, so callers can still branch on the kind.
        EXPECT_EQ(e.kind(), ErrorKind::Unique);
        EXPECT_EQ(e.message(), QStringLiteral("shorter"));
        EXPECT_TRUE(e.serverMessage().contains(QLatin1String("PRIMARY or UNIQUE KEY")));
    }
    write->rollback();

    // Raise cleared: the silent abort.
    raise = false;
    // The first insert has already left one event; without this the count below would be 2.
    events.clear();
    EXPECT_THROW(execSql(*db, QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"), {}, write.get()), Abort);
    write->rollback();
    EXPECT_EQ(events.size(), 1u);

    // Without a handler the error goes on as the layer made it.
    db->errorHandler = nullptr;
    try {
        execSql(*db, QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"), {}, write.get());
        FAIL();
    } catch (const DbError &e) {
        // The flag tells the two DbErrors apart: true once a handler has passed the error on,
        // false when there was none to ask.
        EXPECT_FALSE(e.handled());
    }
    write->rollback();
}

TEST_F(ErrorHandlerFixture, TheRaiserIsTheComponentAtWork)
{
    // A dataset's own statements fail on its behalf.
    SqlDataSet ds(db.get());
    ds.setObjectName(QStringLiteral("qryMaster_"));
    ds.description = QStringLiteral("the items");
    ds.setSelectSql(QStringLiteral("SELECT ID, QTY FROM ITEM"));
    ds.setUpdateTable(QStringLiteral("ITEM"));
    ds.setKeyFields({QStringLiteral("ID")});
    ds.open();
    ds.edit();
    // Setting -3 raises nothing here; the CHECK on QTY is broken only when post() sends the
    // update.
    ds.fieldByName(QStringLiteral("QTY")).setValue(-3);
    EXPECT_THROW(ds.post(), DbError);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].senderType, ErrorSenderType::DataSet);
    EXPECT_EQ(events[0].sender, &ds);
    EXPECT_EQ(events[0].raiserName, QStringLiteral("qryMaster_"));
    EXPECT_EQ(events[0].senderDescription, QStringLiteral("the items"));
    EXPECT_EQ(events[0].kind, ErrorEventKind::Check);
    // A failed post leaves the record in edit with its changes pending, so the caller may correct
    // and post again, or cancel as done here.
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.cancel();

    // A statement that routines create on the spot has no name; one inside
    // another's hook is the raiser of its own errors, once.
    events.clear();
    // A transaction of its own keeps the hook away from the fixture's other statements.
    Transaction hooked(db.get(), TransactionParams::write());
    hooked.beforeExecute = [&](Query &) {
        // Runs in `read`, which does not carry this hook, so the inner statement cannot set the
        // hook off again.
        Query inner(db.get(), QStringLiteral("SELECT * FROM MISSING_TABLE"), read.get());
        inner.execute();
    };
    EXPECT_THROW(execSql(*db, QStringLiteral("UPDATE ITEM SET QTY = 1"), {}, &hooked), DbError);
    // The inner error passes out through the outer execSql() as well, yet must be reported once
    // and not a second time for the UPDATE.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].senderType, ErrorSenderType::Query);
    EXPECT_TRUE(events[0].raiserName.isEmpty());
    EXPECT_TRUE(events[0].serverMessage.contains(QLatin1String("MISSING_TABLE")));
    hooked.beforeExecute = nullptr;
    hooked.rollback();
}

TEST_F(ErrorHandlerFixture, ConnectingAndProbingTheConnection)
{
    // A failed connection is the database's own error.
    Database other;
    other.setObjectName(QStringLiteral("IBDatabase"));
    other.setDatabaseName(testsupport::scratchDir() + QStringLiteral("/missing.fdb"));
    std::vector<ErrorEvent> seen;
    other.errorHandler = [&](ErrorEvent &e) { seen.push_back(e); };
    EXPECT_THROW(other.open(), DbError);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].senderType, ErrorSenderType::Database);
    EXPECT_EQ(seen[0].sender, &other);
    EXPECT_EQ(seen[0].raiserName, QStringLiteral("IBDatabase"));

    // Nothing the handler runs comes back to it.
    events.clear();
    // Replaces the fixture's handler with one that fails itself. If the nested error were reported
    // too, each call would start another failing select without end; instead it reaches the
    // handler as a plain DbError.
    db->errorHandler = [this](ErrorEvent &e) {
        events.push_back(e);
        EXPECT_THROW(selectValue(*db, QStringLiteral("SELECT * FROM MISSING_TABLE")), DbError);
        e.raise = false;
    };
    // The outer statement gets the Abort because the handler cleared `raise`; the nested select
    // did not affect that answer.
    EXPECT_THROW(selectValue(*db, QStringLiteral("SELECT * FROM ANOTHER_MISSING")), Abort);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ErrorHandlerFixture, HookMayRewriteTheStatement)
{
    // The hook may look at the statement; a line added to its text makes
    // the server reject it, and the values set stay.
    Transaction hooked(db.get(), TransactionParams::write());
    QString seenTable;
    StatementKind seenKind = StatementKind::Other;
    hooked.beforeExecute = [&](Query &q) {
        // Both values are read before the text is changed, so they describe the statement as the
        // caller wrote it.
        seenTable = q.modifiedTable();
        seenKind = q.statementKind();
        // Only the value "veto" triggers the rewrite. The line break keeps the added word from
        // vanishing into a `--` comment at the end of a statement.
        if (q.param(QStringLiteral("NAME")).toString() == QLatin1String("veto"))
            q.setSql(q.sql() + QStringLiteral("\nSCRIPTABORTED"));
    };
    Query q(db.get(), QStringLiteral("UPDATE ITEM SET NAME = :NAME WHERE ID = :ID"), &hooked);
    q.setParam(QStringLiteral("ID"), 1);
    q.setParam(QStringLiteral("NAME"), QStringLiteral("veto"));
    EXPECT_THROW(q.execute(), DbError);
    ASSERT_EQ(events.size(), 1u);
    // The server quotes the token it could not parse, which shows that the rewritten text was the
    // one sent.
    EXPECT_TRUE(events[0].serverMessage.toUpper().contains(QLatin1String("SCRIPTABORTED")));
    EXPECT_EQ(seenTable, QStringLiteral("ITEM"));
    EXPECT_EQ(seenKind, StatementKind::Update);
    hooked.rollback();

    // The text becomes "... WHERE ID = :ID AND 1 = 1", which works only because the condition ends
    // the statement. The parameters were set before this change, so the one updated row proves
    // that they survive setSql().
    hooked.beforeExecute = [&](Query &q) { q.setSql(q.sql() + QStringLiteral(" AND 1 = 1")); };
    Query kept(db.get(), QStringLiteral("UPDATE ITEM SET NAME = :NAME WHERE ID = :ID"), &hooked);
    kept.setParam(QStringLiteral("ID"), 1);
    kept.setParam(QStringLiteral("NAME"), QStringLiteral("Kept"));
    EXPECT_EQ(kept.executeNonQuery(), 1);
    // The check below reads outside this transaction and would not see the new name before the
    // commit.
    hooked.commit();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 1")).toString(), QStringLiteral("Kept"));
}

TEST_F(ErrorHandlerFixture, StatementKinds)
{
    struct Case {
        const char *sql;
        StatementKind kind;
    };
    // The RETURNING rows matter because Firebird may report such a write with the statement type
    // of a procedure call; the expected kind is still that of the write.
    const Case cases[] = {
        {"SELECT ID FROM ITEM", StatementKind::Select},
        {"INSERT INTO ITEM (ID) VALUES (7)", StatementKind::Insert},
        {"INSERT INTO ITEM (ID) VALUES (8) RETURNING ID", StatementKind::Insert},
        {"UPDATE ITEM SET QTY = 1 WHERE ID = 1 RETURNING QTY", StatementKind::Update},
        {"DELETE FROM ITEM WHERE ID = 9", StatementKind::Delete},
        {"EXECUTE PROCEDURE CHECK_QTY(1)", StatementKind::ExecuteProcedure},
    };
    for (const Case &c : cases) {
        // The statements are only asked for their kind and never executed, so ITEM is unchanged
        // and ID 9 need not exist.
        Query q(db.get(), QString::fromLatin1(c.sql), write.get());
        EXPECT_EQ(q.statementKind(), c.kind) << c.sql;
    }
}

TEST(ModifiedTable, TheTableAWriteGoesTo)
{
    struct Case {
        const char *sql;
        const char *table;
    };
    // Unquoted names come back in upper case, as the server stores them: salesheader gives
    // SALESHEADER. Quoted names keep their case, and a doubled quote inside becomes one. Comments
    // are skipped wherever they stand, MERGE yields its target and not its source, and whatever
    // names no written table yields an empty string.
    const Case cases[] = {
        {"INSERT INTO salesheader (A) VALUES (1)", "SALESHEADER"},
        {"  /* note */ update ITEMMASTER set A = 1", "ITEMMASTER"},
        {"DELETE FROM\n  -- lines\n  JOBHEADER WHERE ID = 1", "JOBHEADER"},
        {"UPDATE OR INSERT INTO CUSTOMERS (ID) VALUES (1) MATCHING (ID)", "CUSTOMERS"},
        {"MERGE INTO STOCK S USING ITEMS I ON S.ID = I.ID WHEN MATCHED THEN DELETE", "STOCK"},
        {"INSERT INTO \"Mixed \"\"Case\"\"\" (A) VALUES (1)", "Mixed \"Case\""},
        {"UPDATE \"ITEM\" SET \"NAME\" = ?", "ITEM"},
        {"SELECT * FROM ITEM", ""},
        {"EXECUTE PROCEDURE P", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modifiedTable(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
}

TEST(ErrorEventKinds, TheHandlersKindOfEachError)
{
    struct Case {
        const char *name;
        ErrorKind kind;
        // Needed beside the kind: the "exception" row has kind Other and is recognised only by
        // isc_except among its codes. The "lost" row carries that code too, so the lost connection
        // has to take precedence.
        QVector<qint64> codes;
        ErrorEventKind expected;
    };
    const Case cases[] = {
        // A connection lost in the middle of a procedure is still lost.
        {"lost", ErrorKind::LostConnection, {isc_network_error, isc_except}, ErrorEventKind::LostConnection},
        {"exception", ErrorKind::Other, {isc_except, isc_random}, ErrorEventKind::Exception},
        {"security", ErrorKind::Security, {isc_no_priv}, ErrorEventKind::Security},
        {"foreign key", ErrorKind::ForeignKey, {isc_foreign_key}, ErrorEventKind::ForeignKey},
        {"unique", ErrorKind::Unique, {isc_unique_key_violation}, ErrorEventKind::Unique},
        {"check", ErrorKind::Check, {isc_check_constraint}, ErrorEventKind::Check},
        // Conflicts are the handler's "other": its deadlock rule decides.
        {"deadlock", ErrorKind::Deadlock, {isc_deadlock}, ErrorEventKind::Other},
        {"update conflict", ErrorKind::UpdateConflict, {isc_deadlock, isc_update_conflict}, ErrorEventKind::Other},
        {"lock conflict", ErrorKind::LockConflict, {isc_lock_conflict}, ErrorEventKind::Other},
    };
    for (const Case &c : cases) {
        const DbError e(c.kind, QStringLiteral("message"), c.codes);
        EXPECT_EQ(errorEventKind(e), c.expected) << c.name;
    }
}
