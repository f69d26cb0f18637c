// tarvane-dbupdate: brings a company database up to the version this
// program expects, by running the update script "DBUpdate.sql" that lies
// beside it.
//
//   tarvane-dbupdate DATABASE
//
// The script runs statement by statement and stops at its first error,
// which is reported with the script's line; data it changed is rolled back,
// and the database keeps the version it had. After a whole run the
// database's version is at least the one the script's last
// "{DBVERSION_n}" marker names.
//
// Exit codes: 0 updated, 1 wrong use or no update script, 2 the database
// could not be opened, 3 the script failed (the database keeps its
// version).

#include "core/dbversion.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

int fail(int code, const QString &message)
{
    QTextStream(stderr) << "tarvane-dbupdate: " << message << Qt::endl;
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return fail(1, QStringLiteral("usage: tarvane-dbupdate DATABASE"));
    const QString path = args.first();
    const QString scriptPath = QCoreApplication::applicationDirPath() + QLatin1Char('/') + core::kDatabaseUpdateScript;
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly))
        return fail(1, QStringLiteral("the update script %1 cannot be read").arg(scriptPath));
    const QString script = QString::fromUtf8(scriptFile.readAll());

    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    db::Database database;
    database.setDatabaseName(path);
    try {
        database.open();
    } catch (const std::exception &e) {
        return fail(2, QStringLiteral("%1 cannot be opened: %2").arg(path, QString::fromUtf8(e.what())));
    }
    try {
        db::runSqlScript(database, script, core::kDatabaseUpdateScript);
    } catch (const std::exception &e) {
        return fail(3, QString::fromUtf8(e.what()));
    }
    const double target = core::UpdateScriptVersion(script);
    try {
        if (target > 0)
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QStringLiteral("update DATABASEINFO set DBVERSION=:V where DBVERSION<:V"),
                            {{QStringLiteral("V"), target}}, &t);
            });
    } catch (const std::exception &e) {
        return fail(3, QString::fromUtf8(e.what()));
    }
    QTextStream(stdout) << path << " updated" << Qt::endl;
    return 0;
}
