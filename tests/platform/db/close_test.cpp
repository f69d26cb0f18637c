// Closing a database never hangs the program: the detach is waited for a
// limited time, and an engine that cannot let go of the file (a damaged
// one, or one still at work) is left to it while the close goes on.
#include "dbfixture.h"
#include "platform/db/fbapi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <firebird/Interface.h>
#include <thread>

namespace {

using dbtest::DbFixture;

class CloseTest : public DbFixture {};

TEST_F(CloseTest, ADamagedCopyOfAFileClosesWithinTheLimit)
{
    exec({QStringLiteral("create table NOTES (ID integer not null primary key, BODY varchar(400))")});
    exec({QStringLiteral("execute block as declare i integer = 0; begin while (i < 20000) do begin "
                         "insert into NOTES values (:i, lpad('', 400, 'x')); i = i + 1; end end")});
    read.reset();
    write.reset();
    db->close();

    // The copy with a run of bytes in the middle overwritten: the header is
    // whole, so it opens, but the pages of the rows are not.
    const QString damaged = path + QStringLiteral(".damaged.fdb");
    ASSERT_TRUE(QFile::copy(path, damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray noise(256 * 1024, '\0');
        QRandomGenerator random(3);
        for (char &c : noise)
            c = char(random.bounded(256));
        ASSERT_TRUE(f.seek(f.size() / 2));
        f.write(noise);
    }

    db::Database copy;
    copy.setDatabaseName(damaged);
    copy.closeTimeLimitMs = 3000;
    copy.open();
    db::Transaction work(&copy, db::TransactionParams::write());
    // What the damage does to the reads and writes does not matter here.
    for (const char *sql : {"select count(*), max(char_length(BODY)) from NOTES",
                            "update NOTES set BODY = 'y' where ID between 9000 and 11000"}) {
        try {
            db::execSql(copy, QString::fromLatin1(sql), {}, &work);
        } catch (const std::exception &) {
        }
    }

    QElapsedTimer clock;
    clock.start();
    try {
        copy.close(true);
    } catch (const std::exception &) {
    }
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_FALSE(copy.isConnected());
}

TEST_F(CloseTest, ADetachTheEngineCannotFinishIsLeftAtTheLimit)
{
    // Another thread keeps the engine busy on the attachment, so that its
    // detach waits for as long as that work goes on.
    Firebird::IAttachment *attachment = db->attachment();
    std::thread busy([attachment] {
        try {
            fb::Status st;
            Firebird::ITransaction *t = attachment->startTransaction(&st, 0, nullptr);
            attachment->execute(&st, t, 0,
                                "execute block as declare i bigint = 0; begin while (i < 2000000000) do i = i + 1; end",
                                3, nullptr, nullptr, nullptr, nullptr);
        } catch (const Firebird::FbException &) {
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    db->closeTimeLimitMs = 700;
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(db->close(true), db::DetachAbandoned);
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(db->isConnected());
    EXPECT_TRUE(db::Database::detachAbandoned());

    // The work is stopped so the test ends; the abandoned detach then runs
    // its course on its own thread.
    try {
        fb::Status st;
        attachment->cancelOperation(&st, fb_cancel_raise);
    } catch (const Firebird::FbException &) {
    }
    busy.join();
}

} // namespace
