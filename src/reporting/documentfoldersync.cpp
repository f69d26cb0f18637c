#include "reporting/documentfoldersync.h"

#include "common/documentfolders.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace reporting {

namespace {

// DOCUMENTFILE holds at most this many characters; a longer path cannot be
// registered, and a copy under it could not be pointed at.
constexpr qsizetype kDocumentFileLength = 500;

// The progress bar is drawn at most this often (ms).
constexpr qint64 kProgressMs = 50;

struct LinkedRow {
    qint64 id = 0;
    QString file;
};

// The entries of Folder: every name, and the visible files that may be
// registered, by path: no hidden or special files (sockets, devices, broken
// links), no sub-folders, no link that leads out of the folder.
struct FolderListing {
    QStringList names;
    QStringList files;
    // Whether the folder holds Name, compared without case (a registered
    // hidden file is not gone), made on the first question.
    bool holds(const QString &Name)
    {
        if (lowerNames.isEmpty() && !names.isEmpty())
            for (const QString &n : names)
                lowerNames.insert(n.toLower());
        return lowerNames.contains(Name.toLower());
    }

private:
    QSet<QString> lowerNames;
};

FolderListing listFolder(const QString &Folder)
{
    const QDir dir(Folder);
    const QString inside = dir.canonicalPath() + QLatin1Char('/');
    FolderListing out;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Name | QDir::IgnoreCase)) {
        out.names << fi.fileName();
        const QString path = Folder + QLatin1Char('/') + fi.fileName();
        if (core::IsSystemFile(path) || core::IsFileHidden(path) || !fi.isFile())
            continue;
        if (fi.isSymLink() && !fi.canonicalFilePath().startsWith(inside))
            continue;
        if (path.size() <= kDocumentFileLength)
            out.files << path;
    }
    return out;
}

} // namespace

QString FolderDocumentType(const QString &Kind)
{
    if (Kind.compare(QLatin1String("Purchase"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Purchasing");
    if (Kind.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Sales Invoice");
    return Kind;
}

QString FolderDocumentName(const QString &FileName)
{
    const QFileInfo fi(FileName);
    QString name = fi.fileName();
    const QString suffix = fi.suffix();
    if (!suffix.isEmpty())
        name.remove(QLatin1Char('.') + suffix, Qt::CaseInsensitive);
    if (name.size() > 50)
        name = name.left(20) + QStringLiteral("...") + name.right(27);
    return name;
}

void SyncDocumentFolder(const QString &Kind, const QString &Key, bool Force, bool ForInvoice)
{
    const QString recordFolder = common::RecordDocumentFolder(Kind, Key, Force);
    // A folder that cannot be seen (not made yet, or its share unreachable)
    // says nothing about its files: no registration is touched then.
    if (recordFolder.isEmpty() || !QFileInfo(recordFolder).isDir())
        return;
    const QString folder = QDir::cleanPath(recordFolder);
    const QString type = FolderDocumentType(Kind);
    const int forInvoice = Force && ForInvoice && Kind.compare(QLatin1String("Job"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    const bool copyIn =
        core::GetSQLFieldAsBoolean(QStringLiteral("GENERALRULES"), QStringLiteral("JOBANDASSEMBLYCOPY"));

    FolderListing listing = listFolder(folder);
    const QStringList &files = listing.files;
    core::ShowProgress(kSyncDocumentFolderCaption, int(files.size()), false);
    db::Database &database = core::companyDatabase();
    // What is to be done is worked out on a read-only transaction: a sync
    // with nothing to do then costs no write transaction and no commit
    // written to disk. The work itself is one write transaction.
    std::optional<db::Transaction> t;
    QStringList copies;
    try {
        QList<LinkedRow> rows;
        QSet<QString> registered;
        {
            db::Transaction read(&database, db::TransactionParams::read());
            db::Query q(&database,
                        QStringLiteral("select SYSUNIQUEID, DOCUMENTFILE from DOCUMENTMASTER "
                                       "where DOCUMENTTYPE=:DOCUMENTTYPE and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"),
                        &read);
            q.setParam(QStringLiteral("DOCUMENTTYPE"), type);
            q.setParam(QStringLiteral("LINKEDTO"), Key);
            q.execute();
            while (q.next()) {
                rows.append({q.value(0).toLongLong(), q.value(1).toString()});
                registered.insert(rows.constLast().file);
            }
            q.close();
            read.commit();
        }
        const auto writing = [&]() -> db::Transaction * {
            if (!t)
                t.emplace(&database, db::TransactionParams::write());
            return &*t;
        };

        std::optional<db::Query> insert;
        QElapsedTimer shown;
        shown.start();
        for (qsizetype i = 0; i < files.size(); ++i) {
            // The bar stands at each file, but is drawn at most every
            // kProgressMs: a repaint per file would cost a folder of
            // thousands more than its whole check.
            if (shown.elapsed() >= kProgressMs) {
                core::UpdateProgress(int(i + 1));
                shown.restart();
            }
            if (registered.contains(files[i]))
                continue;
            if (!insert)
                insert.emplace(&database,
                               QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, "
                                              "DOCUMENTFILE, COPYPROPERTYTOSALESINVOICES) values (:DOCUMENTTYPE, "
                                              ":LINKEDTO, :DOCUMENTNAME, :DOCUMENTFILE, :FORINVOICE)"),
                               writing());
            insert->setParam(QStringLiteral("DOCUMENTTYPE"), type);
            insert->setParam(QStringLiteral("LINKEDTO"), Key);
            insert->setParam(QStringLiteral("DOCUMENTNAME"), FolderDocumentName(files[i]));
            insert->setParam(QStringLiteral("DOCUMENTFILE"), files[i]);
            insert->setParam(QStringLiteral("FORINVOICE"), forInvoice);
            insert->executeNonQuery();
        }

        const QSet<QString> present(files.cbegin(), files.cend());
        for (const LinkedRow &row : rows) {
            const QString raw = row.file.trimmed();
            // A registered file of the folder, the common case, has nothing
            // to be done.
            if (raw.isEmpty() || present.contains(row.file))
                continue;
            const QFileInfo fi(core::ExpandPath(raw));
            const QString fileFolder = QDir::cleanPath(fi.absolutePath());
            const QVariantMap id{{QStringLiteral("ID"), row.id}};
            const bool inFolder = fileFolder == folder;
            // Gone from elsewhere only where its folder can be seen: an
            // unreachable share, or a web address, keeps its row.
            const bool gone = inFolder ? !listing.holds(fi.fileName())
                                       : !fi.exists() && QFileInfo(fileFolder).isDir();
            if (gone) {
                db::execSql(database, QStringLiteral("delete from DOCUMENTMASTER where SYSUNIQUEID=:ID"), id,
                            writing());
                continue;
            }
            if (!copyIn || inFolder || !fi.isFile())
                continue;
            const QString target = folder + QLatin1Char('/') + fi.fileName();
            // What the folder already holds under that name is the user's:
            // never overwritten.
            if (target.size() > kDocumentFileLength || listing.holds(fi.fileName()) || QFileInfo::exists(target))
                continue;
            if (!QFile::copy(fi.absoluteFilePath(), target))
                continue;
            copies << target;
            QVariantMap values = id;
            values.insert(QStringLiteral("DOCUMENTFILE"), target);
            db::execSql(database,
                        QStringLiteral("update DOCUMENTMASTER set DOCUMENTFILE=:DOCUMENTFILE")
                            + (forInvoice ? QStringLiteral(", COPYPROPERTYTOSALESINVOICES=1") : QString())
                            + QStringLiteral(" where SYSUNIQUEID=:ID"),
                        values, writing());
        }
        insert.reset();
        if (t)
            t->commit();
    } catch (...) {
        if (t && t->inTransaction())
            t->rollback();
        for (const QString &copy : copies)
            QFile::remove(copy);
        core::HideProgress();
        throw;
    }
    core::HideProgress();
}

namespace {

void copyTemplateTaskRows(const QString &Table, const QString &TypeColumn, const QStringList &Columns,
                          const QString &NewType, const QString &NewLink, const QString &TemplateKey,
                          db::Transaction *Within)
{
    db::Database &database = core::companyDatabase();
    const QString columns = Columns.join(QStringLiteral(", "));
    QList<QVariantMap> rows;
    {
        db::Query q(&database,
                    QStringLiteral("select * from %1 where %2=:%2").arg(Table, TypeColumn)
                        + QStringLiteral(" and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"),
                    Within);
        q.setParam(TypeColumn, QStringLiteral("Template Task"));
        q.setParam(QStringLiteral("LINKEDTO"), TemplateKey);
        q.execute();
        while (q.next()) {
            QVariantMap row;
            for (const QString &c : Columns)
                row.insert(c, q.value(c));
            rows.append(row);
        }
        q.close();
    }
    QStringList params;
    for (const QString &c : Columns)
        params << QLatin1Char(':') + c;
    const QString insert = QStringLiteral("insert into %1 (%2, LINKEDTO, %3) values (:NEWTYPE, :NEWLINK, %4)")
                               .arg(Table, TypeColumn, columns, params.join(QStringLiteral(", ")));
    for (QVariantMap row : std::as_const(rows)) {
        row.insert(QStringLiteral("NEWTYPE"), NewType);
        row.insert(QStringLiteral("NEWLINK"), NewLink);
        if (Within) {
            db::execSql(database, insert, row, Within);
            continue;
        }
        db::Transaction own(&database, db::TransactionParams::write());
        db::execSql(database, insert, row, &own);
        own.commit();
    }
}

} // namespace

void CopyTemplateTaskDocuments(const QString &NewType, const QString &NewLink, const QString &TemplateKey,
                               db::Transaction *Within)
{
    copyTemplateTaskRows(QStringLiteral("DOCUMENTMASTER"), QStringLiteral("DOCUMENTTYPE"),
                         {QStringLiteral("DOCUMENTNAME"), QStringLiteral("DOCUMENTFILE"), QStringLiteral("DOCUMENTNOTES")},
                         NewType, NewLink, TemplateKey, Within);
}

void CopyTemplateTaskImages(const QString &NewType, const QString &NewLink, const QString &TemplateKey,
                            db::Transaction *Within)
{
    copyTemplateTaskRows(QStringLiteral("IMAGEMASTER"), QStringLiteral("IMAGETYPE"),
                         {QStringLiteral("IMAGENAME"), QStringLiteral("IMAGEFILE")}, NewType, NewLink, TemplateKey,
                         Within);
}

} // namespace reporting
