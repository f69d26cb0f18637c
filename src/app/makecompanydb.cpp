// tarvane-makedb: makes a new company database from the schema files.
//
//   tarvane-makedb [--replace] [--demo] [--no-sync] [--schema DIR] PATH
//   tarvane-makedb --reindex PATH
//
// --reindex makes the search word indexes of an existing company database
// again from their tables, reporting rows and time per list; it is also how
// a company made before the indexes existed gets them filled.
//
// PATH may be host:/path (or host/port:/path) to make the database on a
// Firebird server; the server's administrator password comes from the
// environment (ISC_PASSWORD), never from the command line.
//
// Exit codes: 0 made (or reindexed), 1 wrong use, PATH exists without
// --replace, or (--reindex) PATH does not exist, 2 the database could not be
// made (nothing is left behind at PATH) or the rebuild failed (rolled
// back), 3 (--reindex) PATH is no Tarvane company database with word
// indexes (nothing changed).

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "buildpaths.h"
#include "platform/db/engine.h"
#include "platform/db/sqlscript.h"
#include "common/searchindex.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QCommandLineOption>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int fail(int code, const QString &message)
{
    err() << "tarvane-makedb: " << message << Qt::endl;
    return code;
}

// Rebuilds the word indexes of the company database at path.
int reindex(const QString &path)
{
    const bool remote = db::Database::isRemotePath(path);
    if (!remote && !QFileInfo(path).isFile())
        return fail(1, QStringLiteral("%1 does not exist").arg(path));
    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    db::Database database;
    database.setDatabaseName(path);
    try {
        database.open();
    } catch (const std::exception &) {
        return fail(3, QStringLiteral("%1 is not a Firebird database that can be opened").arg(path));
    }
    try {
        if (!common::HasSearchIndexes(database))
            return fail(3, QStringLiteral("%1 is not a Tarvane company database with search word indexes; nothing was "
                                          "changed")
                               .arg(path));
    } catch (const std::exception &) {
        return fail(3, QStringLiteral("%1 is not a Tarvane company database; nothing was changed").arg(path));
    }
    QElapsedTimer clock;
    clock.start();
    try {
        common::RebuildSearchIndexes(database, [](const common::SearchIndexRebuild &r) {
            out() << "  " << r.table << ": " << r.rows << " rows, " << r.fragments << " fragments, "
                  << QString::number(r.milliseconds / 1000.0, 'f', 1) << " s" << Qt::endl;
        });
    } catch (const db::DbError &error) {
        return fail(2, QStringLiteral("the rebuild failed (that list is left as it was): %1").arg(error.message()));
    } catch (const std::exception &error) {
        return fail(2, QStringLiteral("the rebuild failed (that list is left as it was): %1").arg(QString::fromUtf8(error.what())));
    }
    out() << "Rebuilt the search word indexes of " << path << " in "
          << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvane-makedb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a new Tarvane company database from the schema files."));
    parser.addHelpOption();
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           QStringLiteral("Overwrite PATH when it exists."));
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Add the demonstration company's data."));
    const QCommandLineOption schemaOption(QStringLiteral("schema"),
                                          QStringLiteral("Take the schema files from DIR."),
                                          QStringLiteral("DIR"), buildpaths::schemaDir());
    const QCommandLineOption noSyncOption(
        QStringLiteral("no-sync"),
        QStringLiteral("Leave synchronous writes off (a throw-away database, such as the tests' template)."));
    const QCommandLineOption reindexOption(
        QStringLiteral("reindex"),
        QStringLiteral("Rebuild the search word indexes of the existing company database PATH."));
    parser.addOption(reindexOption);
    parser.addOption(replaceOption);
    parser.addOption(noSyncOption);
    parser.addOption(demoOption);
    parser.addOption(schemaOption);
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("The database file to make."));
    if (!parser.parse(app.arguments()))
        return fail(1, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(1, QStringLiteral("give exactly one database PATH (see --help)"));

    if (parser.isSet(reindexOption)) {
        if (parser.isSet(replaceOption) || parser.isSet(demoOption))
            return fail(1, QStringLiteral("--reindex takes no --replace or --demo"));
        const QString path = db::Database::isRemotePath(positional.first())
            ? positional.first()
            : QFileInfo(positional.first()).absoluteFilePath();
        return reindex(path);
    }
    const bool remote = db::Database::isRemotePath(positional.first());
    const QString path = remote ? positional.first() : QFileInfo(positional.first()).absoluteFilePath();
    const QString schemaDir = parser.value(schemaOption);
    QStringList extraFiles;
    if (parser.isSet(demoOption))
        extraFiles << QDir(schemaDir).filePath(QStringLiteral("demo/demo.sql"));

    if (!QFileInfo(schemaDir).isDir())
        return fail(1, QStringLiteral("%1 is not a schema folder").arg(schemaDir));
    for (const QString &file : extraFiles) {
        if (!QFileInfo(file).isFile())
            return fail(1, QStringLiteral("%1 is missing").arg(file));
    }
    if (remote) {
        if (parser.isSet(replaceOption)) {
            // The server's file goes through the server: drop it when it is there.
            try {
                db::Database old;
                old.setDatabaseName(path);
                old.open();
                old.dropDatabase();
            } catch (const std::exception &) {
            }
        }
    } else if (QFileInfo::exists(path)) {
        if (!parser.isSet(replaceOption))
            return fail(1, QStringLiteral("%1 already exists; give --replace to overwrite it").arg(path));
        if (!QFile::remove(path))
            return fail(2, QStringLiteral("cannot remove the existing %1").arg(path));
    }
    if (!remote && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(2, QStringLiteral("cannot make the folder of %1").arg(path));

    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));

    try {
        db::createDatabaseFromSchema(path, schemaDir, extraFiles, [](const QString &file) {
            out() << "  " << QFileInfo(file).fileName() << Qt::endl;
        }, !parser.isSet(noSyncOption));
    } catch (const db::DbError &error) {
        if (!remote)
            QFile::remove(path);
        return fail(2, error.message());
    } catch (const std::exception &error) {
        if (!remote)
            QFile::remove(path);
        return fail(2, QString::fromUtf8(error.what()));
    }
    out() << "Made " << path << Qt::endl;
    return 0;
}
