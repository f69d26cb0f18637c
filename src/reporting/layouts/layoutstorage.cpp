/*
 * Reads and writes report layouts as rows of OUTPUTMASTERLAYOUTS and fills that table once from
 * the layout files on disk. The small routines go through write() and readValue(), which open a
 * transaction of their own for a single statement on the company database. New rows come from
 * insertLayout(), which works in a transaction handed to it, so that the move can add many layouts
 * and their links and commit them together. A layout is found by its id, which OUTPUTMASTER,
 * USERLAYOUTS or FORMLAYOUTS holds as a link; storing a layout and linking it are separate steps.
 */
#include "reporting/layouts/layoutstorage.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/runner/repinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace reporting {

namespace {

// Callers cannot combine two of these writes into one unit: the transaction covers just this
// statement. Work that must succeed or fail as a whole has to pass its own transaction, as
// insertLayout() does.
void write(const QString &sql, const QVariantMap &params)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

// The value is copied out before the commit, so it stays usable after the read transaction has
// ended.
QVariant readValue(const QString &sql, const QVariantMap &params)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    const QVariant v = db::selectValue(database, sql, params, &read);
    read.commit();
    return v;
}

// Parameter names without the colon; they must match :ID and :KEY in the statements of this unit.
const QString kId = QStringLiteral("ID");
const QString kKey = QStringLiteral("KEY");

// An empty result stands for a path that is no regular file, a file that could not be opened, or a
// file of no bytes. The move tests isFile() before it calls this.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

bool LayoutsInDatabase()
{
    return core::run().ReportsInDatabase;
}

// Empty bytes do not prove that the row is missing, since a row may hold an empty layout;
// StoredLayoutExists() answers that question.
QByteArray LoadReportLayout(const QString &LayoutID)
{
    return readValue(QStringLiteral("select LAYOUTSTORAGE from OUTPUTMASTERLAYOUTS where LAYOUTID = :ID"),
                     {{kId, LayoutID}})
        .toByteArray();
}

bool StoredLayoutExists(const QString &LayoutID)
{
    // A blank id is answered without a query. The test trims, but the id goes to the query as
    // given.
    return !LayoutID.trimmed().isEmpty()
           && readValue(QStringLiteral("select count(*) from OUTPUTMASTERLAYOUTS where LAYOUTID = :ID"),
                        {{kId, LayoutID}})
                      .toInt()
                  > 0;
}

QString StoredLayoutDescription(const QString &LayoutID)
{
    return readValue(QStringLiteral("select LAYOUTDESCRIPTION from OUTPUTMASTERLAYOUTS where LAYOUTID = :ID"),
                     {{kId, LayoutID}})
        .toString();
}

// An update only: an id without a row changes nothing and creates nothing. New layouts go through
// StoreReportLayout().
void SaveReportLayout(const QString &LayoutID, const QByteArray &Layout)
{
    write(QStringLiteral("update OUTPUTMASTERLAYOUTS set LAYOUTSTORAGE = :L where LAYOUTID = :ID"),
          {{kId, LayoutID}, {QStringLiteral("L"), Layout}});
}

namespace {

QString insertLayout(db::Database &database, db::Transaction &t, const QString &outputName,
                     const QString &description, const QByteArray &layout)
{
    // The database makes the id, and it is fetched before the insert so that the caller can write
    // it into the row that links to the layout.
    const QString id = db::selectValue(database, QStringLiteral("select uuid_to_char(gen_uuid()) from rdb$database"),
                                       {}, &t)
                           .toString();
    db::execSql(database,
                QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME, LAYOUTDESCRIPTION, LAYOUTSTORAGE)"
                               " values (:ID, :N, :D, :L)"),
                {{kId, id}, {QStringLiteral("N"), outputName}, {QStringLiteral("D"), description},
                 {QStringLiteral("L"), layout}},
                &t);
    return id;
}

} // namespace

QString StoreReportLayout(db::Database &Database, db::Transaction &Transaction, const QString &OutputName,
                          const QString &Description, const QByteArray &Layout)
{
    return insertLayout(Database, Transaction, OutputName, Description, Layout);
}

namespace {

// Counts in a short read transaction of its own, so the move can call it before its transaction
// starts and again after it has been rolled back.
int layoutRows(db::Database &database)
{
    db::Transaction look(&database, db::TransactionParams::read());
    const int rows =
        db::selectValue(database, QStringLiteral("select count(*) from OUTPUTMASTERLAYOUTS"), {}, &look).toInt();
    look.commit();
    return rows;
}

} // namespace

QString StoreReportLayout(const QString &OutputName, const QString &Description, const QByteArray &Layout)
{
    if (!LayoutsInDatabase())
        return QString();
    db::Database &database = core::companyDatabase();
    QString id;
    // The lambda hands the new id out through the captured variable. The row is not linked to an
    // output or form yet; SetOutputLayoutID() and its neighbours do that.
    db::runInOwnTransaction(database,
                            [&](db::Transaction &t) { id = insertLayout(database, t, OutputName, Description, Layout); });
    return id;
}

// Changes the link alone. The layout row that the output pointed to before stays in
// OUTPUTMASTERLAYOUTS.
void SetOutputLayoutID(const QString &LayoutID, qint64 OutputKey)
{
    write(QStringLiteral("update OUTPUTMASTER set LAYOUTID = :ID where SYSUNIQUEID = :KEY"),
          {{kId, LayoutID}, {kKey, OutputKey}});
}

void SetOutputLayoutDescription(const QString &Description, qint64 OutputKey)
{
    write(QStringLiteral("update OUTPUTMASTER set LAYOUTDESCRIPTION = :D where SYSUNIQUEID = :KEY"),
          {{QStringLiteral("D"), Description}, {kKey, OutputKey}});
}

void SetFormLayoutReportID(const QString &LayoutID, qint64 FormLayoutKey)
{
    write(QStringLiteral("update FORMLAYOUTS set REPORTLAYOUTID = :ID where SYSUNIQUEID = :KEY"),
          {{kId, LayoutID}, {kKey, FormLayoutKey}});
}

void SetFormLayoutEmailID(const QString &LayoutID, qint64 FormLayoutKey)
{
    write(QStringLiteral("update FORMLAYOUTS set EMAILLAYOUTID = :ID where SYSUNIQUEID = :KEY"),
          {{kId, LayoutID}, {kKey, FormLayoutKey}});
}

// Several type-5 rows may carry the same name, and "first 1" has no order. SaveEditViewLayout()
// writes to all of them, so after a save it does not matter which one is picked here.
QByteArray LoadEditViewLayout(const QString &EditViewName)
{
    return readValue(QStringLiteral("select first 1 EDITVIEWLAYOUT from OUTPUTMASTER"
                                    " where OUTPUTNAME = :N and OUTPUTTYPE = 5"),
                     {{QStringLiteral("N"), EditViewName}})
        .toByteArray();
}

void SaveEditViewLayout(const QString &EditViewName, const QByteArray &Layout)
{
    write(QStringLiteral("update OUTPUTMASTER set EDITVIEWLAYOUT = :L where OUTPUTNAME = :N and OUTPUTTYPE = 5"),
          {{QStringLiteral("N"), EditViewName}, {QStringLiteral("L"), Layout}});
}

int StoreReportLayoutsInDatabase(db::Database &Database)
{
    if (!LayoutsInDatabase())
        return 0;
    // A cheap look before locking: once layouts are stored, later calls end here without touching
    // the SYSTEMMASTER lock.
    if (layoutRows(Database) > 0)
        return 0;
    db::TransactionParams params = db::TransactionParams::write();
    // Waits for a lock held elsewhere, but for five seconds at most; after that the locking select
    // below throws.
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    db::Transaction t(&Database, params);
    t.start();
    int stored = 0;
    try {
        // One workstation moves; another one starting now waits here and
        // then finds the layouts stored.
        try {
            db::selectValue(Database, QStringLiteral("select SYSUNIQUEID from SYSTEMMASTER with lock"), {}, &t);
        } catch (const std::exception &) {
            // The other workstation's move ended (a conflict once it
            // committed) or still holds the lock: what it stored counts.
            t.rollback();
            // Asked after the rollback, in a fresh transaction. Rows found mean that the move is
            // done and the error can be dropped; with none the error goes on to the outer catch.
            if (layoutRows(Database) > 0)
                return 0;
            throw;
        }
        // The first count was taken before the lock, and another move may have ended in between.
        // Only this count, made while holding the lock, decides.
        if (db::selectValue(Database, QStringLiteral("select count(*) from OUTPUTMASTERLAYOUTS"), {}, &t).toInt() > 0) {
            t.rollback();
            return 0;
        }
        struct Output {
            qint64 key;
            QString name, file, level;
        };
        // The list is read completely and the query closed before the loop below updates the same
        // table. The name is kept as read; file and level are trimmed.
        QVector<Output> outputs;
        {
            db::Query q(&Database,
                        QStringLiteral("select SYSUNIQUEID, OUTPUTNAME, OUTPUTFILENAME, OUTPUTLEVEL from OUTPUTMASTER"
                                       " where OUTPUTTYPE = 0 order by SYSUNIQUEID"),
                        &t);
            q.execute();
            while (q.next())
                outputs.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString().trimmed(),
                                q.value(3).toString().trimmed()});
        }
        QStringList users;
        {
            db::Query q(&Database, QStringLiteral("select USERNAME from USERMASTER order by USERNAME"), &t);
            q.execute();
            while (q.next())
                users << q.value(0).toString().trimmed();
        }
        const QString reports = core::GetReportsDirectory();
        for (const Output &o : outputs) {
            // Without this test an output with no file name would look for a file called just
            // ".fr3".
            if (o.file.isEmpty())
                continue;
            const QString file = o.file + QStringLiteral(".fr3");
            for (const QString &user : users) {
                // Folder and file name are joined without a separator, so the folder text has to
                // end in one. The same holds for the reports folder below.
                const QString path = UserLayoutFolder(user) + file;
                if (!QFileInfo(path).isFile())
                    continue;
                // For output "Invoice" and user "USER1" this gives "Invoice [Specific User Layout
                // - USER1]".
                const QString description = o.name + QStringLiteral(" [Specific User Layout - ") + user
                                            + QLatin1Char(']');
                const QString id = insertLayout(Database, t, o.name, description, fileBytes(path));
                // Ties the user's copy to user and output name. The output's own LAYOUTID is left
                // for the shared file.
                db::execSql(Database,
                            QStringLiteral("insert into USERLAYOUTS (USERNAME, OUTPUTNAME, LAYOUTDESCRIPTION, LAYOUTID)"
                                           " values (:U, :N, :D, :ID)"),
                            {{QStringLiteral("U"), user}, {QStringLiteral("N"), o.name},
                             {QStringLiteral("D"), description}, {kId, id}},
                            &t);
                ++stored;
            }
            const QString shared = reports + file;
            if (QFileInfo(shared).isFile()) {
                // Output "Invoice" of level "Company" becomes "Invoice [Company]". Outputs naming
                // the same file each get a layout row of their own.
                const QString description = o.name + QStringLiteral(" [") + o.level + QLatin1Char(']');
                const QString id = insertLayout(Database, t, o.name, description, fileBytes(shared));
                db::execSql(Database,
                            QStringLiteral("update OUTPUTMASTER set LAYOUTID = :ID, LAYOUTDESCRIPTION = :D"
                                           " where SYSUNIQUEID = :KEY"),
                            {{kId, id}, {QStringLiteral("D"), description}, {kKey, o.key}}, &t);
                ++stored;
            }
        }
        struct Form {
            qint64 key;
            QString printForm, condition, value, file, emailFile;
        };
        QVector<Form> forms;
        {
            db::Query q(&Database,
                        QStringLiteral("select SYSUNIQUEID, PRINTFORMNAME, CONDITIONNAME, CONDITIONVALUE, FORMFILENAME,"
                                       " EMAILFORMFILENAME from FORMLAYOUTS order by SYSUNIQUEID"),
                        &t);
            q.execute();
            while (q.next())
                forms.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
        }
        for (const Form &f : forms) {
            // The shared tail of both descriptions, closing bracket included: condition "COUNTRY"
            // with value "DE" ends up as "[Specific Form Layout - COUNTRY : DE]".
            const QString condition = f.condition + QStringLiteral(" : ") + f.value + QLatin1Char(']');
            // Unlike an output's file name, this one is used as the whole path: no folder and no
            // ".fr3" is added.
            if (!f.file.isEmpty() && QFileInfo(f.file).isFile()) {
                const QString id = insertLayout(Database, t, f.printForm,
                                                f.printForm + QStringLiteral(" [Specific Form Layout - ") + condition,
                                                fileBytes(f.file));
                db::execSql(Database, QStringLiteral("update FORMLAYOUTS set REPORTLAYOUTID = :ID where SYSUNIQUEID = :KEY"),
                            {{kId, id}, {kKey, f.key}}, &t);
                ++stored;
            }
            // Independent of the print file, so one form row can add two layouts and count twice.
            if (!f.emailFile.isEmpty() && QFileInfo(f.emailFile).isFile()) {
                const QString id = insertLayout(Database, t, f.printForm,
                                                f.printForm + QStringLiteral(" [Specific Email Layout - ") + condition,
                                                fileBytes(f.emailFile));
                db::execSql(Database, QStringLiteral("update FORMLAYOUTS set EMAILLAYOUTID = :ID where SYSUNIQUEID = :KEY"),
                            {{kId, id}, {kKey, f.key}}, &t);
                ++stored;
            }
        }
        t.commit();
    } catch (...) {
        // After a failed lock the transaction is already rolled back when the error arrives here,
        // hence the test.
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    // Zero is possible even after a full run, when no layout file was found. The table is then
    // still empty, and the next call searches again.
    return stored;
}

int StoreReportLayoutsInDatabase()
{
    // Tested here as well as in the routine below, so that no wait message appears while the
    // switch is off.
    if (!LayoutsInDatabase())
        return 0;
    core::ShowWaitMessage(kStoringReports);
    // Its destructor takes the message down on a normal return and when the move throws.
    struct Hide {
        ~Hide() { core::HideProgress(); }
    } hide;
    return StoreReportLayoutsInDatabase(core::companyDatabase());
}

} // namespace reporting
