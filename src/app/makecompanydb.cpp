// tarvane-makedb: makes a new company database from the schema files.
//
//   tarvane-makedb [--replace] [--demo] [--without-outputs] [--no-sync] [--schema DIR] PATH
//   tarvane-makedb --reindex PATH
//
// --reindex makes the search word indexes of an existing company database
// again from their tables, reporting rows and time per list; it is also how
// a company made before the indexes existed gets them filled.
//
//   tarvane-makedb --demo-settings
//
// --demo-settings writes the installation settings the demonstration needs
// into this machine's settings, each only where it is not set yet, so that
// an installation's own value is kept: the mobility password key 29573,
// the key the companion mobile product is built with.
//
//   tarvane-makedb --seed-files DIR [--schema DIR]
//
// --seed-files writes the seed files of a new company into DIR:
// "BaseData.sql" (every statement of the schema files, the company-data
// marker, then schema/seed/basedata.sql) and "ReportData.dat" (the standard
// outputs of schema/seed/outputs.sql as an output definition file, the one
// the developer screen exports). A new company starts from these alone: the demonstration
// company's rows are only ever loaded by --demo, and "DataTemplate.sql" is
// written by a data template's script when a user picks one, never shipped.
//
// --demo also stores the compiled form of each of the demonstration's
// ledger scripts (schema/demo/acclink) in its link's settings row, with
// this database's path, so that the link may post from it.
//
// A company made here gets the standard outputs too (before the demo data,
// whose Company-level rows stand beside them); --without-outputs leaves
// OUTPUTMASTER empty, for the tests' template, whose cases add the outputs
// they print.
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
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "buildpaths.h"
#include "platform/db/engine.h"
#include "platform/db/sqlscript.h"
#include "common/searchindex.h"
#include "core/login.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/script/classlib/classlib.h"
#include "reporting/developer/definitionfile.h"
#include "scripting/acclink/dmaccscripter.h"
#include "platform/settings/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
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

QString readText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + file).toStdString());
    return QString::fromUtf8(f.readAll());
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + file).toStdString());
}

QString outputsFile(const QString &schemaDir)
{
    return QDir(schemaDir).filePath(QStringLiteral("seed/outputs.sql"));
}

// A new company is made on an empty database from this file alone: every
// statement of the schema files in the order a database made here runs them
// (tables, procedures, triggers and the base rows), then the marker and the
// company's own rows. A statement holding ";" (a procedure or trigger body)
// is written under the terminator "^".
void writeSeedFiles(const QString &targetDir, const QString &schemaDir)
{
    QString base;
    for (const QString &file : db::schemaFiles(schemaDir))
        for (const db::ScriptStatement &statement : db::parseSqlScript(readText(file))) {
            // The filling commits each statement on its own.
            if (statement.kind != db::ScriptStatement::Kind::Sql)
                continue;
            const QString text = statement.text.trimmed();
            if (text.contains(QLatin1Char(';')))
                base += QStringLiteral("SET TERM ^ ;\n") + text + QStringLiteral("\n^\nSET TERM ; ^\n");
            else
                base += text + QStringLiteral(";\n");
        }
    base += QStringLiteral("/*COMPANYDATA*/\n");
    base += readText(QDir(schemaDir).filePath(QStringLiteral("seed/basedata.sql")));

    // The standard outputs over the columns of OUTPUTMASTER, as a database
    // made from the schema and the outputs file has them.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("seed.fdb"));
    QStringList outputs;
    if (QFileInfo(outputsFile(schemaDir)).isFile())
        outputs << outputsFile(schemaDir);
    db::createDatabaseFromSchema(path, schemaDir, outputs, {}, false);
    QList<QVariantMap> reports;
    {
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database, QStringLiteral("select * from OUTPUTMASTER order by OUTPUTGROUP, MENUORDER, OUTPUTNAME"),
                    &read);
        q.execute();
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.columns().size(); ++i)
                row.insert(q.columns().at(i).name.toUpper(), db::resolveBlob(q.value(i)));
            reports << row;
        }
        q.close();
        read.commit();
        database.close();
    }
    QDir().mkpath(targetDir);
    writeBytes(QDir(targetDir).filePath(QStringLiteral("BaseData.sql")), base.toUtf8());
    // Earlier builds put the demonstration data here as a data template.
    QFile::remove(QDir(targetDir).filePath(QStringLiteral("DataTemplate.sql")));
    reporting::SaveDefinitionFile(QDir(targetDir).filePath(QStringLiteral("ReportData.dat")), reports, false);
}

// The demonstration's point of sale on the computer that makes it: station
// "01" is this computer (its name as the station lookup finds it), and
// the operator Sam Counter's POS password "1234" is stored the way the
// log-in keeps passwords, hashed.
void writeDemoPointOfSale(const QString &path)
{
    db::Database database;
    database.setDatabaseName(path);
    database.open();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update POSSTATIONIDS set COMPUTERNAME=:C where STATIONID='01'"),
                    {{QStringLiteral("C"), core::GetWorkstationName()}}, &t);
        db::execSql(database,
                    QStringLiteral("update RESOURCEMASTER set POSPWORD=:P where RESOURCENAME='Sam Counter' "
                                   "and RESOURCETYPE='Employee'"),
                    {{QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("1234"))}}, &t);
    });
    database.close();
}

// The demonstration's ledger scripts: the link style and its source.
struct DemoLedgerScript {
    const char *style;
    const char *file;
};
constexpr DemoLedgerScript kDemoLedgerScripts[] = {{"MoneyWorks", "demo/acclink/moneyworks.pas"}};

// The stored form of a ledger script, compiled against the accounting
// link host's names: a script that would not load there is refused here.
QByteArray compiledLedgerScript(const QString &sourceFile)
{
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        throw db::UsageError(QStringLiteral("%1 cannot be read").arg(sourceFile));
    QByteArray compiled;
    if (const auto fault = scripting::CompileAccountingScript(QString::fromUtf8(source.readAll()), compiled))
        throw db::UsageError(QStringLiteral("%1 does not compile: %2 at %3:%4")
                                 .arg(sourceFile, fault->message())
                                 .arg(fault->position().line)
                                 .arg(fault->position().column));
    return compiled;
}

void writeDemoLedgerScripts(const QString &path, const QString &schemaDir)
{
    db::Database database;
    database.setDatabaseName(path);
    database.open();
    for (const DemoLedgerScript &demo : kDemoLedgerScripts) {
        const QByteArray form = compiledLedgerScript(QDir(schemaDir).filePath(QLatin1String(demo.file)));
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            const int rows = db::execSql(database,
                                         QStringLiteral("update GENERALLEDGERSETTINGS set LEDGERSCRIPT=:LEDGERSCRIPT, "
                                                        "DATABASEPATH=:DATABASEPATH where ACCLINKOUTPUTSTYLE=:STYLE"),
                                         {{QStringLiteral("LEDGERSCRIPT"), form},
                                          {QStringLiteral("DATABASEPATH"), core::ConnectedSiteAndFile(database)},
                                          {QStringLiteral("STYLE"), QString::fromLatin1(demo.style)}},
                                         &t);
            if (rows == 0)
                throw db::UsageError(QStringLiteral("the demonstration data has no settings row for the link \"%1\"")
                                         .arg(QLatin1String(demo.style)));
        });
    }
    database.close();
}

// The installation settings of the demonstration, each written where it is
// missing; exit code 2 when the settings cannot be written.
int writeDemoSettings()
{
    const QString key = settings::productKey() + QStringLiteral("\\MobilityPasswordKey");
    if (settings::valueExists(settings::Hive::LocalMachine, key))
        return 0;
    QString failure;
    if (!settings::writeValue(settings::Hive::LocalMachine, key, QStringLiteral("29573"), &failure))
        return fail(2, failure);
    out() << "MobilityPasswordKey set in " << QDir::toNativeSeparators(settings::hiveFile(settings::Hive::LocalMachine))
          << Qt::endl;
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
    const QCommandLineOption withoutOutputsOption(
        QStringLiteral("without-outputs"),
        QStringLiteral("Leave out the standard outputs (the tests' template, whose cases add their own)."));
    const QCommandLineOption noSyncOption(
        QStringLiteral("no-sync"),
        QStringLiteral("Leave synchronous writes off (a throw-away database, such as the tests' template)."));
    const QCommandLineOption reindexOption(
        QStringLiteral("reindex"),
        QStringLiteral("Rebuild the search word indexes of the existing company database PATH."));
    parser.addOption(reindexOption);
    const QCommandLineOption seedOption(QStringLiteral("seed-files"),
                                        QStringLiteral("Write the seed files of a new company into DIR."),
                                        QStringLiteral("DIR"));
    parser.addOption(seedOption);
    const QCommandLineOption demoSettingsOption(
        QStringLiteral("demo-settings"),
        QStringLiteral("Write the installation settings the demonstration needs where they are not set."));
    parser.addOption(demoSettingsOption);
    parser.addOption(replaceOption);
    parser.addOption(noSyncOption);
    parser.addOption(withoutOutputsOption);
    parser.addOption(demoOption);
    parser.addOption(schemaOption);
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("The database file to make."));
    if (!parser.parse(app.arguments()))
        return fail(1, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        return 0;
    }
    if (parser.isSet(demoSettingsOption))
        return writeDemoSettings();
    if (parser.isSet(seedOption)) {
        db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
        try {
            writeSeedFiles(parser.value(seedOption), parser.value(schemaOption));
        } catch (const db::DbError &error) {
            return fail(2, error.message());
        } catch (const std::exception &error) {
            return fail(2, QString::fromUtf8(error.what()));
        }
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
    // A schema folder of its own (a test's) may have no standard outputs.
    if (!parser.isSet(withoutOutputsOption) && QFileInfo(outputsFile(schemaDir)).isFile())
        extraFiles << outputsFile(schemaDir);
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
    if (parser.isSet(demoOption)) {
        try {
            writeDemoPointOfSale(path);
            // The objects scripts meet, as the program has them.
            script::registerStandardLibrary();
            script::GlobalLibrary::standard().freeze();
            writeDemoLedgerScripts(path, schemaDir);
        } catch (const db::DbError &error) {
            return fail(2, error.message());
        } catch (const std::exception &error) {
            return fail(2, QString::fromUtf8(error.what()));
        }
    }
    out() << "Made " << path << Qt::endl;
    return 0;
}
