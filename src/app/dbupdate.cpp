// tarvane-dbupdate: brings a company database up to the version this
// program expects, by running the update script "DBUpdate.sql" that lies
// beside it.
//
//   tarvane-dbupdate DATABASE
//
// The script is a row of version steps, each starting with a line
// "-- {DBVERSION_n}", their numbers rising. Only the steps above the
// database's DATABASEINFO.DBVERSION run, one after the other; after each
// step the database takes its number, so a second run finds nothing to do.
// A step runs statement by statement and stops at its first error, which is
// reported with the script's line; the data it changed is rolled back and
// the database keeps the number of the last step that went through.
//
// Exit codes: 0 updated (or nothing to do), 1 wrong use, no update script
// or a script out of order, 2 the database could not be opened, 3 a step
// failed (the database keeps the version of the last good step).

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

    // The script is checked whole before anything runs: a statement
    // outside every step would run with no version to mark it, and steps
    // out of order (a merge gone wrong) would be skipped or run twice.
    QString preamble;
    const QVector<core::UpdateScriptBlock> blocks = core::UpdateScriptBlocks(script, &preamble);
    for (const db::ScriptStatement &statement : db::parseSqlScript(preamble))
        if (statement.kind != db::ScriptStatement::Kind::Setting)
            return fail(1, QStringLiteral("%1:%2: a statement before the first {DBVERSION_n} line belongs to no "
                                          "version step")
                               .arg(core::kDatabaseUpdateScript)
                               .arg(statement.line));
    for (int i = 1; i < blocks.size(); ++i)
        if (blocks.at(i).Version <= blocks.at(i - 1).Version)
            return fail(1, QStringLiteral("%1:%2: version step %3 does not follow step %4")
                               .arg(core::kDatabaseUpdateScript)
                               .arg(blocks.at(i).FirstLine)
                               .arg(blocks.at(i).Version)
                               .arg(blocks.at(i - 1).Version));

    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    db::Database database;
    database.setDatabaseName(path);
    try {
        database.open();
    } catch (const std::exception &e) {
        return fail(2, QStringLiteral("%1 cannot be opened: %2").arg(path, QString::fromUtf8(e.what())));
    }
    double version = 0;
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            version = db::selectValue(database, QStringLiteral("select max(DBVERSION) from DATABASEINFO"), {}, &t)
                          .toDouble();
        });
    } catch (const std::exception &e) {
        return fail(2, QStringLiteral("%1 has no version: %2").arg(path, QString::fromUtf8(e.what())));
    }
    int applied = 0;
    for (const core::UpdateScriptBlock &block : blocks) {
        if (block.Version <= version)
            continue;
        // The step's text keeps its place in the file, so an error names
        // the line of the script, not of the step.
        const QString text = QString(block.FirstLine - 1, QLatin1Char('\n')) + block.Text;
        try {
            db::runSqlScript(database, text, core::kDatabaseUpdateScript);
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QStringLiteral("update DATABASEINFO set DBVERSION=:V where DBVERSION<:V"),
                            {{QStringLiteral("V"), block.Version}}, &t);
            });
        } catch (const std::exception &e) {
            // The engine's message begins with the script's line; the step
            // and the version the database keeps follow it.
            return fail(3, QStringLiteral("%1\n(in step {DBVERSION_%2}, from line %3 of %4; the database stays at "
                                          "version %5)")
                               .arg(QString::fromUtf8(e.what()))
                               .arg(block.Version)
                               .arg(block.FirstLine)
                               .arg(core::kDatabaseUpdateScript)
                               .arg(version));
        }
        version = block.Version;
        ++applied;
        QTextStream(stdout) << path << " at version " << version << Qt::endl;
    }
    if (applied == 0)
        QTextStream(stdout) << path << " already at version " << version << Qt::endl;
    else
        QTextStream(stdout) << path << " updated" << Qt::endl;
    return 0;
}
