// A new company filled from a "BaseData.sql" of the whole schema and 5,000
// inserts, through CreateCompanyDatabase, against a plain loop that runs
// the same statements, each committed, on another empty database written
// the same way (without synchronous writes until it is whole).
// Prints BENCH basedata_5000 (seconds) and basedata_ratio (routine / loop).

#include "benchsupport.h"

#include "buildpaths.h"
#include "core/maindm.h"
#include "core/newcompany.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kInserts = 5000;

QString readText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file));
    return QString::fromUtf8(f.readAll());
}

void writeText(const QString &file, const QString &text)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(file));
}

void makeEmptyDatabase(const QString &path)
{
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.createDatabase();
    d.close();
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    // The current company, whose name and output columns the new one takes.
    const QString current = dir.path() + QStringLiteral("/current.fdb");
    bench::makeItemsCompany(current, 10);
    core::TdmModule dm;
    bench::attachModule(dm, current);

    QString script;
    for (const QString &file : db::schemaFiles(buildpaths::schemaDir()))
        script += readText(file) + QLatin1Char('\n');
    script += QStringLiteral("CREATE TABLE BENCHROWS (ID INTEGER, TXT VARCHAR(60));\n");
    for (int i = 1; i <= kInserts; ++i)
        script += QStringLiteral("INSERT INTO BENCHROWS VALUES (%1, 'row %1; with a terminator in its text');\n").arg(i);
    const QString folder = dir.path() + QLatin1Char('/');
    core::run().AppPath = folder;
    writeText(folder + QStringLiteral("BaseData.sql"), script);
    db::MemTable reports;
    reports.addField(QStringLiteral("OUTPUTNAME"), db::FieldType::VarChar, 100);
    reports.open();
    reports.saveToFile(folder + QStringLiteral("ReportData.dat"));

    // The routine.
    const QString made = folder + QStringLiteral("made.fdb");
    makeEmptyDatabase(made);
    QElapsedTimer t;
    t.start();
    const bool ok = core::CreateCompanyDatabase(made, QString(), false);
    const double routine = double(t.nsecsElapsed()) / 1e9;
    if (!ok)
        qFatal("the seeding failed");

    // The same statements, each committed, in a plain loop.
    const QString plain = folder + QStringLiteral("plain.fdb");
    makeEmptyDatabase(plain);
    db::Database d;
    d.setDatabaseName(plain);
    // Filled as the routine fills a new file: without waiting for the disk
    // at each commit, so that the ratio is the routine's own cost.
    d.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=0")});
    d.open();
    t.restart();
    for (const db::ScriptStatement &s : db::parseSqlScript(script))
        if (s.kind == db::ScriptStatement::Kind::Sql)
            db::runInOwnTransaction(d, [&](db::Transaction &tr) { db::execSql(d, s.text, {}, &tr); });
    const double loop = double(t.nsecsElapsed()) / 1e9;
    d.close();

    bench::report("basedata_5000", routine, "s");
    bench::report("basedata_ratio", routine / loop, "x");
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
