#pragma once
// One workstation's own attachment to a test company, with its own
// transaction: what it writes stays its own until it commits, so two of
// them stand for two workstations.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace invoicingtest {

class Attachment {
public:
    explicit Attachment(const QString &path)
    {
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        database.setDefaultTransaction(&transaction);
        database.setDefaultUpdateTransaction(&transaction);
    }
    ~Attachment()
    {
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    QVariant value(const QString &sql) { return db::selectValue(database, sql, {}, &transaction); }
    void exec(const QString &sql) { db::execSql(database, sql, {}, &transaction); }
    // The statement's refusal text (blank when it was not refused).
    QString refusal(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    }
    void commit()
    {
        if (transaction.inTransaction())
            transaction.commit();
    }

    db::Database database;
    db::Transaction transaction{&database};
};

} // namespace invoicingtest
