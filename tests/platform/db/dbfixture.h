#pragma once
// A small database of its own for each test, made in a scratch folder.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace dbtest {

// Creates a fresh database file and keeps it open with the usual pair of
// transactions (read committed read-only, and a no-wait write one).
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::scratchDir() + QStringLiteral("/test.fdb");
        db = std::make_unique<db::Database>();
        db->setDatabaseName(path);
        db->setParams({QStringLiteral("user_name=SYSDBA")});
        db->createDatabase();
        read = std::make_unique<db::Transaction>(db.get(), db::TransactionParams::read());
        write = std::make_unique<db::Transaction>(db.get(), db::TransactionParams::write());
        db->setDefaultTransaction(read.get());
        db->setDefaultUpdateTransaction(write.get());
        testsupport::setUpDone("DbFixture");
    }

    void TearDown() override
    {
        read.reset();
        write.reset();
        if (db)
            db->close();
    }

    // Runs DDL or DML statements, each committed at once.
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements) {
            db::execSql(*db, sql, {}, write.get());
            write->commit();
        }
    }

    // A second attachment to the same file.
    std::unique_ptr<db::Database> secondAttachment()
    {
        auto other = std::make_unique<db::Database>();
        other->setDatabaseName(path);
        other->setParams({QStringLiteral("user_name=SYSDBA")});
        other->open();
        return other;
    }

    QString path;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Transaction> read;
    std::unique_ptr<db::Transaction> write;
};

} // namespace dbtest
