#pragma once
// A small handle on one test database: an attachment with one transaction
// that every helper uses, rolled back unless the test commits.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable QString values in test failure messages.
static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace schematest {

class TestDb {
public:
    explicit TestDb(const QString &path)
    {
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        database.setDefaultTransaction(&transaction);
        database.setDefaultUpdateTransaction(&transaction);
    }
    ~TestDb()
    {
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        return db::selectValue(database, sql, params, &transaction);
    }
    int exec(const QString &sql, const QVariantMap &params = {})
    {
        return db::execSql(database, sql, params, &transaction);
    }
    // The first column of every row, trimmed (catalogue names are CHARs).
    QStringList column(const QString &sql, const QVariantMap &params = {})
    {
        db::Query query(&database, sql, &transaction);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        query.execute();
        QStringList values;
        while (query.next())
            values << query.value(0).toString().trimmed();
        query.close();
        return values;
    }
    void commit() { transaction.commit(); }
    // Signs the session in as the program does after log-in.
    void setSessionUser(const QString &name)
    {
        value(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', :N) from rdb$database"),
              {{QStringLiteral("N"), name}});
    }

    db::Database database;
    db::Transaction transaction{&database};
};

} // namespace schematest
