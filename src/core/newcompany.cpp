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
#include "platform/db/sqlscript.h"
#include "platform/db/verstream.h"
#include "core/schemaqueries.h"

#include <QElapsedTimer>

#include <algorithm>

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

// The standard outputs of "ReportData.dat": an output definition file, or
// the table file earlier builds wrote (told apart by its first bytes). Rows
// by upper-case field name.
QList<QVariantMap> readSeedOutputs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::UsageError(path + QStringLiteral(" cannot be read: ") + file.errorString());
    if (file.size() > 256LL * 1024 * 1024)
        throw db::UsageError(QStringLiteral("The definition file is too large (more than 256 MB)"));
    const QByteArray bytes = file.readAll();
    QList<QVariantMap> rows;
    if (bytes.startsWith("TVMEMTBL")) {
        db::MemTable table;
        table.loadFromBytes(bytes);
        if (!table.isActive())
            table.open();
        const QVector<db::FieldDef> defs = table.fieldDefs();
        for (int r = 0; r < table.recordCount(); ++r) {
            QVariantMap row;
            for (int i = 0; i < defs.size(); ++i)
                row.insert(defs.at(i).name.toUpper(), table.valueAt(r, i));
            rows << row;
        }
        return rows;
    }
    db::VerFormat format;
    format.windows1252 = true;
    format.olderWithoutPresence = true;
    const db::VerTable table = db::readVerStream(bytes, format);
    for (const QVariantList &record : table.records) {
        QVariantMap row;
        for (int i = 0; i < table.fields.size(); ++i)
            row.insert(table.fields.at(i).name.toUpper(), record.value(i));
        rows << row;
    }
    return rows;
}

void showError(const QString &text)
{
    ShowMessageDialog(text, MsgKind::Error, ui::BtnOK);
}

// The text of a statement file; with upToMarker only the lines before the
// first line holding the company-data marker. lineCount is the number of
// lines read.
QString readStatementText(const QString &file, bool upToMarker, int &lineCount)
{
    lineCount = 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    QString text;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (upToMarker && line.toUpper().contains(kMarker))
            break;
        text += line;
        text += QLatin1Char('\n');
        ++lineCount;
    }
    return text;
}

// Runs the statements of the text, each in a transaction of its own, the
// progress moving to each statement's line; a failing statement is shown
// and the next one runs. False when one failed. The splitter knows string
// literals and comments, so a terminator inside them ends nothing.
bool runStatements(db::Database &database, const QString &text, int lineCount, const QString &caption)
{
    ShowProgress(caption, lineCount, false);
    bool ok = true;
    // The bar follows the statements' lines; it is drawn (and the window
    // kept alive) a few dozen times a second, not for each of thousands.
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    for (const db::ScriptStatement &statement : db::parseSqlScript(text)) {
        if (sinceDrawn.elapsed() >= 40) {
            UpdateProgress(statement.line);
            sinceDrawn.restart();
        }
        // Each statement commits on its own, so the script's own COMMIT and
        // the isql settings have nothing left to do.
        if (statement.kind != db::ScriptStatement::Kind::Sql)
            continue;
        try {
            db::runInOwnTransaction(database,
                                    [&](db::Transaction &t) { db::execSql(database, statement.text, {}, &t); });
        } catch (const db::DbError &e) {
            ok = false;
            showError(e.message());
        }
    }
    UpdateProgress(lineCount);
    HideProgress();
    return ok;
}

// Closes the seeding connection whichever way the call ends. A file that
// was filled without synchronous writes gets them back before anyone else
// may use it.
struct CloseOnExit {
    db::Database &database;
    QStringList params;
    bool asynchronous = false;
    ~CloseOnExit()
    {
        HideProgress();
        if (database.isConnected())
            database.close();
        if (!asynchronous)
            return;
        try {
            database.setParams(params + QStringList{QStringLiteral("force_write=1")});
            database.open();
            database.close();
        } catch (const db::DbError &e) {
            showError(e.message());
        }
        database.setParams(params);
    }
};

} // namespace

QStringList SplitSeedStatements(const QStringList &lines)
{
    QStringList statements;
    for (const db::ScriptStatement &statement : db::parseSqlScript(lines.join(QLatin1Char('\n'))))
        if (statement.kind == db::ScriptStatement::Kind::Sql)
            statements << statement.text;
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
    // Without the main data module (a tool run) a connection of the call's own.
    db::Database ownConnection;
    db::Database &DBBaseData = dm && dm->DBBaseData ? *dm->DBBaseData : ownConnection;
    if (DBBaseData.isConnected())
        DBBaseData.close();
    if (dm && dm->IBDatabase) {
        DBBaseData.setClientLibrary(dm->IBDatabase->clientLibrary());
        DBBaseData.setParams(dm->IBDatabase->params());
    }
    DBBaseData.setDatabaseName(
        LocalizeDatabasePath(ServerName.isEmpty() ? Path : ServerName + QLatin1Char(':') + Path));
    int lineCount = 0;
    const QString baseText = readStatementText(baseData, WithDataTemplate, lineCount);
    // Every statement commits; waiting for the disk at each commit would
    // make a new company take minutes. Nobody else uses the new file yet, and
    // one that fails is not kept, so it is filled without synchronous writes
    // where the server allows it, and gets them back when it is whole.
    const QStringList params = DBBaseData.params();
    bool asynchronous = true;
    try {
        DBBaseData.setParams(params + QStringList{QStringLiteral("force_write=0")});
        DBBaseData.open();
    } catch (const db::DbError &) {
        asynchronous = false;
        DBBaseData.setParams(params);
        try {
            DBBaseData.open();
        } catch (const db::DbError &e) {
            if (DBBaseData.isConnected())
                DBBaseData.close();
            showError(QStringLiteral("Failed to open new database:") + QLatin1Char('\n') + e.message());
            return false;
        }
    }
    CloseOnExit closing{DBBaseData, params, asynchronous};
    bool ok = runStatements(DBBaseData, baseText, lineCount, QStringLiteral("Loading Base Data..."));
    if (WithDataTemplate) {
        const QString templateFile = folder + QStringLiteral("DataTemplate.sql");
        // A data template is used once, also when it fails.
        struct Remove {
            QString file;
            ~Remove() { QFile::remove(file); }
        } remove{templateFile};
        int templateLines = 0;
        const QString templateText = readStatementText(templateFile, false, templateLines);
        ok = runStatements(DBBaseData, templateText, templateLines, QStringLiteral("Loading Data Template...")) && ok;
    }

    // The standard outputs, over the columns the new database has; it gives
    // each its own key and stamps.
    const QList<QVariantMap> reports = readSeedOutputs(folder + QStringLiteral("ReportData.dat"));
    const int rowCount = int(reports.size());
    QVector<db::ColumnInfo> columns;
    try {
        db::Transaction look(&DBBaseData, db::TransactionParams::read());
        db::Query shape(&DBBaseData, QStringLiteral("select first 0 * from OUTPUTMASTER"), &look);
        shape.execute();
        columns = shape.columns();
        shape.close();
        look.commit();
    } catch (const db::DbError &e) {
        // A base that failed has no outputs table either: one message.
        ok = false;
        showError(e.message());
    }
    QStringList inserted;
    QList<db::ColumnInfo> insertedColumns;
    for (const db::ColumnInfo &c : std::as_const(columns)) {
        const QString name = c.name.toUpper();
        if (!kOwnColumns.contains(name) && !reports.isEmpty() && reports.first().contains(name)) {
            inserted << name;
            insertedColumns << c;
        }
    }
    const QString sql = QStringLiteral("insert into OUTPUTMASTER (%1) values (:%2)")
                            .arg(inserted.join(QStringLiteral(", ")), inserted.join(QStringLiteral(", :")));
    ShowProgress(QStringLiteral("Loading Report Data..."), rowCount, false);
    int done = 0;
    for (const QVariantMap &report : reports) {
        if (inserted.isEmpty())
            break;
        QVariantMap params;
        for (int i = 0; i < inserted.size(); ++i)
            params.insert(inserted.at(i), db::verValueForColumn(report.value(inserted.at(i)), insertedColumns.at(i),
                                                                   db::VerFormat{true, true}));
        try {
            db::runInOwnTransaction(DBBaseData, [&](db::Transaction &t) { db::execSql(DBBaseData, sql, params, &t); });
        } catch (const db::DbError &e) {
            // The records share one statement: the first failure says what
            // every other one would.
            ok = false;
            showError(e.message());
            break;
        }
        UpdateProgress(++done);
    }
    HideProgress();

    // A company whose settings row could not be stamped is no whole one:
    // the caller is told so and does not keep the file.
    ShowWaitMessage(QStringLiteral("Finalizing Settings"));
    try {
        db::runInOwnTransaction(DBBaseData, [&](db::Transaction &t) {
            db::execSql(DBBaseData, QStringLiteral("update SYSTEMMASTER set COMPANYNAME=:COMPANYNAME"),
                        {{QStringLiteral("COMPANYNAME"), ReadStoredCompanyName()}}, &t);
        });
    } catch (const db::DbError &e) {
        ok = false;
        HideProgress();
        showError(e.message());
    }
    return ok;
}

} // namespace core
