/*
 * Copies a dashboard and its controls between a database and a file. The export reads both tables
 * with rowsOf, packs each result into a stream of its own and stores the two as blobs in a third.
 * The import unpacks in the reverse order, settles on a free name and only then inserts, with
 * insertRow matching the file's fields against the columns the database really has. The dashboard
 * name links the controls to their dashboard, so one final name goes into all the inserted rows.
 */
#include "setup/customisation/dashboards.h"

#include "common/sqlbuilders.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/verstream.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace setup {

namespace {

// Left out when rows are inserted. The export still writes them, because it selects all columns.
const char *const kSkipped[] = {"RECID", "SYSUNIQUEID", "SYSDATECREATED", "SYSDATEMODIFIED", "SYSUSERCREATED",
                                "SYSUSERMODIFIED"};

bool skipped(const QString &field)
{
    for (const char *s : kSkipped)
        if (field.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The fields are described before the first row is fetched, so a dashboard without controls still
// gives a table with its columns and no records. Blobs are resolved while the read transaction is
// open, which makes the result usable after it ends.
db::VerTable rowsOf(db::Database &database, const QString &sql, const QString &name)
{
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database, sql, &read);
    q.setParam(QStringLiteral("DASHBOARDNAME"), name);
    q.execute();
    db::VerTable t;
    for (const db::ColumnInfo &c : q.columns())
        t.fields << db::verFieldOf(c.name, c.type, c.charLength);
    while (q.next()) {
        QVariantList record;
        for (int i = 0; i < q.columnCount(); ++i)
            record << db::resolveBlob(q.value(i));
        t.records << record;
    }
    read.commit();
    return t;
}

// Tests the name as it would be stored: cut to its first 20 characters and without regard to case.
// The query selects a constant, so a valid value means that a row exists.
bool nameTaken(db::Database &database, db::Transaction *t, const QString &name)
{
    return db::selectValue(database,
                           QStringLiteral("select first 1 1 from DASHBOARDS where upper(DASHBOARDNAME)=upper(:N)"),
                           {{QStringLiteral("N"), name.left(kDashboardNameLength)}}, t)
        .isValid();
}

// Builds the statement from the fields that the file and the table share. File fields
// DASHBOARDNAME, SYSUNIQUEID and CONTROLTYPE give an insert of "DASHBOARDNAME,CONTROLTYPE", with
// the name taken from the argument and not from the record. Field names are put in capitals before
// the comparison, so the column set must hold capitals too.
void insertRow(db::Database &database, db::Transaction *t, const QString &table, const QSet<QString> &columns,
               const db::VerTable &file, const QVariantList &record, const QString &name)
{
    QStringList fields{QStringLiteral("DASHBOARDNAME")};
    QVariantMap params{{QStringLiteral("DASHBOARDNAME"), name}};
    for (int i = 0; i < file.fields.size(); ++i) {
        const QString field = file.fields.at(i).name.toUpper();
        if (field == QLatin1String("DASHBOARDNAME") || skipped(field) || !columns.contains(field))
            continue;
        fields << field;
        params.insert(field, record.value(i));
    }
    db::execSql(database, common::BuildInsertSQL(table, false, fields.join(QLatin1Char(','))), params, t);
}

} // namespace

void ExportDashboard(db::Database &Database, const QString &DashboardName, const QString &Path)
{
    const db::VerTable header =
        rowsOf(Database, QStringLiteral("select * from DASHBOARDS where DASHBOARDNAME=:DASHBOARDNAME"), DashboardName);
    // The import inserts in file order, so the controls are sorted by display order, with
    // SYSUNIQUEID settling ties.
    const db::VerTable lines = rowsOf(
        Database, QStringLiteral("select * from DASHCONTROLS where DASHBOARDNAME=:DASHBOARDNAME order by CONTROLORDER, SYSUNIQUEID"),
        DashboardName);
    db::VerTable file;
    file.fields = {{QStringLiteral("HeaderBlob"), db::vertype::Blob, 0}, {QStringLiteral("LinesBlob"), db::vertype::Blob, 0}};
    file.records << QVariantList{db::writeVerStream(header), db::writeVerStream(lines)};
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed export
    // leaves an existing file of that name as it was.
    QSaveFile out(Path);
    if (!out.open(QIODevice::WriteOnly))
        throw db::UsageError(QStringLiteral("Cannot write %1: %2").arg(Path, out.errorString()));
    out.write(db::writeVerStream(file));
    if (!out.commit())
        throw db::UsageError(QStringLiteral("Cannot write %1: %2").arg(Path, out.errorString()));
}

QString ImportDashboard(db::Database &Database, db::Transaction *WriteTransaction, const QString &Path,
                        const DashboardNameQuestion &AskName)
{
    QFile in(Path);
    if (!in.open(QIODevice::ReadOnly))
        throw db::UsageError(QStringLiteral("Cannot read %1: %2").arg(Path, in.errorString()));
    const db::VerTable file = db::readVerStream(in.readAll());
    // The two blobs are found by name, so their order in the file does not matter.
    int headerAt = -1, linesAt = -1;
    for (int i = 0; i < file.fields.size(); ++i) {
        if (file.fields.at(i).name.compare(QLatin1String("HeaderBlob"), Qt::CaseInsensitive) == 0)
            headerAt = i;
        else if (file.fields.at(i).name.compare(QLatin1String("LinesBlob"), Qt::CaseInsensitive) == 0)
            linesAt = i;
    }
    if (headerAt < 0 || linesAt < 0 || file.records.isEmpty())
        throw db::UsageError(QStringLiteral("Invalid stream format"));
    const db::VerTable header = db::readVerStream(file.records.first().value(headerAt).toByteArray());
    const db::VerTable lines = db::readVerStream(file.records.first().value(linesAt).toByteArray());
    if (header.records.isEmpty())
        throw db::UsageError(QStringLiteral("Invalid stream format"));
    int nameAt = -1;
    for (int i = 0; i < header.fields.size(); ++i)
        if (header.fields.at(i).name.compare(QLatin1String("DASHBOARDNAME"), Qt::CaseInsensitive) == 0)
            nameAt = i;
    QString name = nameAt < 0 ? QString() : header.records.first().value(nameAt).toString();
    // Repeats until the name is neither blank nor taken; AskName changes it in place. No insert
    // has been made yet, so leaving here stores nothing.
    while (name.trimmed().isEmpty() || nameTaken(Database, WriteTransaction, name))
        if (!AskName(name))
            return QString();
    // Cut only now, but nameTaken has tested the same 20 characters: "Monthly Sales By Region" was
    // looked up, and is stored, as "Monthly Sales By Reg".
    name = name.left(kDashboardNameLength);

    auto columnsOf = [&](const QString &table) {
        const QStringList names = core::GetTableColumnNames(Database, table);
        return QSet<QString>(names.begin(), names.end());
    };
    const QSet<QString> dashboardColumns = columnsOf(QStringLiteral("DASHBOARDS"));
    const QSet<QString> controlColumns = columnsOf(QStringLiteral("DASHCONTROLS"));
    db::UnitOfWork unit(WriteTransaction);
    // The dashboard row goes in before its controls, and the commit is reached only when each
    // insert went through.
    insertRow(Database, unit.transaction(), QStringLiteral("DASHBOARDS"), dashboardColumns, header, header.records.first(), name);
    for (const QVariantList &record : lines.records)
        insertRow(Database, unit.transaction(), QStringLiteral("DASHCONTROLS"), controlColumns, lines, record, name);
    unit.commit();
    return name;
}

} // namespace setup
