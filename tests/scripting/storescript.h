#pragma once
// A stored script of style "Standard" for all users, written into a
// company copy through the test's own attachment, as a program run of the
// test then finds it.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

namespace scripttest {

inline void storeScriptOn(const QString &company, const QString &name, const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString sql = QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, "
                                       "USERNAME) values ('%1', '%2', 'Standard', 'ALL_USERS')")
                            .arg(name, quoted);
    db::Database &database = testsupport::sharedAttachment(company);
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
}

} // namespace scripttest
