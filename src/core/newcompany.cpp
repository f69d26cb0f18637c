#include "core/newcompany.h"

#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace core {

namespace {

const QString kMarker = QStringLiteral("/*COMPANYDATA*/");
// Filled by the new database itself.
const QStringList kOwnColumns = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                 QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERCREATED"),
                                 QStringLiteral("SYSUSERMODIFIED")};

void showError(const QString &text)
{
    ShowMessageDialog(text, MsgKind::Error, ui::BtnOK);
}

QStringList readLines(const QString &file, bool upToMarker)
{
    QFile f(file);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (upToMarker && line.toUpper().contains(kMarker))
            break;
        lines << line;
    }
    return lines;
}

// Runs the statements of the lines, each in a transaction of its own,
// moving the progress along; false when one failed.
bool runStatementLines(db::Database &database, const QStringList &lines, const QString &caption)
{
    const QStringList statements = SplitSeedStatements(lines);
    ShowProgress(caption, int(statements.size()), false);
    bool ok = true;
    int done = 0;
    for (const QString &sql : statements) {
        try {
            db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
        } catch (const db::DbError &e) {
            ok = false;
            showError(QString::fromStdString(e.what()));
        }
        UpdateProgress(++done);
    }
    HideProgress();
    return ok;
}

} // namespace

QStringList SplitSeedStatements(const QStringList &lines)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QStringList current;
    for (const QString &line : lines) {
        if (line.toUpper().contains(QLatin1String("SET TERM"))) {
            const int from = int(line.toUpper().indexOf(QLatin1String("TERM "))) + 5;
            const int to = int(line.indexOf(terminator, from));
            terminator = (to < 0 ? line.mid(from) : line.mid(from, to - from)).trimmed();
            continue;
        }
        if (!line.trimmed().startsWith(QLatin1Char('^')))
            current << line;
        if (!line.contains(terminator))
            continue;
        QString text = current.join(QLatin1Char('\n'));
        const int at = int(text.lastIndexOf(terminator));
        if (at >= 0)
            text.remove(at, terminator.size());
        if (!text.trimmed().isEmpty())
            statements << text.trimmed();
        current.clear();
    }
    return statements;
}

bool CreateCompanyDatabase(const QString &Path, const QString &ServerName, bool WithDataTemplate)
{
    const QString folder = run().AppPath;
    const QString baseData = folder + QStringLiteral("BaseData.sql");
    if (!QFileInfo::exists(baseData)) {
        showError(QStringLiteral("Cannot find Base Data File, Company cannot be created at this time"));
        return false;
    }
    TdmModule *dm = dmModule();
    // The seeding connection, open only while the new database is filled.
    db::Database DBBaseData;
    db::Database &seeding = DBBaseData;
    if (dm && dm->IBDatabase) {
        seeding.setClientLibrary(dm->IBDatabase->clientLibrary());
        seeding.setParams(dm->IBDatabase->params());
    }
    seeding.setDatabaseName(LocalizeDatabasePath(ServerName.isEmpty() ? Path : ServerName + QLatin1Char(':') + Path));
    const QStringList lines = readLines(baseData, WithDataTemplate);
    try {
        seeding.open();
    } catch (const db::DbError &e) {
        showError(QStringLiteral("Failed to open new database:") + QLatin1Char('\n') + QString::fromStdString(e.what()));
        return false;
    }
    bool ok = true;
    try {
        ok = runStatementLines(seeding, lines, QStringLiteral("Loading Base Data...")) && ok;
        if (WithDataTemplate) {
            const QString templateFile = folder + QStringLiteral("DataTemplate.sql");
            struct Remove {
                QString file;
                ~Remove() { QFile::remove(file); }
            } remove{templateFile};
            ok = runStatementLines(seeding, readLines(templateFile, false), QStringLiteral("Loading Data Template..."))
                 && ok;
        }

        // The standard outputs, over the columns the company database has.
        QStringList columns;
        int rowCount = 0;
        if (dm && dm->IBDatabase) {
            db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
            db::Query q(dm->IBDatabase, QStringLiteral("Select * from OUTPUTMASTER"), &read);
            q.execute();
            for (const db::ColumnInfo &c : q.columns())
                columns << c.name;
            q.close();
            rowCount = db::selectValue(*dm->IBDatabase, QStringLiteral("select count(*) from OUTPUTMASTER"), {}, &read)
                           .toInt();
            read.commit();
        }
        db::MemTable reports;
        reports.loadFromFile(folder + QStringLiteral("ReportData.dat"));
        if (!reports.isActive())
            reports.open();
        QStringList inserted;
        for (const QString &c : columns)
            if (!kOwnColumns.contains(c.toUpper()) && reports.findField(c))
                inserted << c;
        const QString sql = QStringLiteral("insert into OUTPUTMASTER (%1) values (:%2)")
                                .arg(inserted.join(QStringLiteral(", ")), inserted.join(QStringLiteral(", :")));
        ShowProgress(QStringLiteral("Loading Report Data..."), rowCount, false);
        int done = 0;
        for (reports.first(); !inserted.isEmpty() && !reports.eof(); reports.next()) {
            QVariantMap params;
            for (const QString &c : inserted)
                params.insert(c, reports.fieldByName(c).value());
            try {
                db::runInOwnTransaction(seeding, [&](db::Transaction &t) { db::execSql(seeding, sql, params, &t); });
            } catch (const db::DbError &e) {
                ok = false;
                showError(QString::fromStdString(e.what()));
            }
            UpdateProgress(++done);
        }
        HideProgress();

        ShowWaitMessage(QStringLiteral("Finalizing Settings"));
        db::runInOwnTransaction(seeding, [&](db::Transaction &t) {
            db::execSql(seeding, QStringLiteral("update SYSTEMMASTER set COMPANYNAME=:COMPANYNAME"),
                        {{QStringLiteral("COMPANYNAME"), ReadStoredCompanyName()}}, &t);
        });
    } catch (...) {
        HideProgress();
        seeding.close();
        throw;
    }
    HideProgress();
    seeding.close();
    return ok;
}

} // namespace core
