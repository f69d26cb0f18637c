#include "common/documentfolders.h"

#include "core/fieldlookups.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace common {

bool IsDocumentFolderType(const QString &Kind)
{
    static const QStringList kinds = {QStringLiteral("Job"),      QStringLiteral("Assembly"),
                                      QStringLiteral("Project"),  QStringLiteral("Sales"),
                                      QStringLiteral("Purchasing"), QStringLiteral("Customer"),
                                      QStringLiteral("Supplier"), QStringLiteral("Call Ticket")};
    return kinds.contains(Kind);
}

QString DocumentFolderPath(const QString &Root, const QString &Kind, const QString &Key)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/:*?"<>|])"));
    QString name = Key;
    name.remove(forbidden);
    name = name.trimmed();
    // "." and ".." would name the kind's folder or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir(QDir(QDir::fromNativeSeparators(Root)).filePath(Kind + QStringLiteral("-Docs"))).filePath(name);
}

QString RecordDocumentFolder(const QString &Kind, const QString &Key, bool Force)
{
    if (!core::GetSQLFieldAsBoolean(QStringLiteral("GENERALRULES"), QStringLiteral("JOBANDASSEMBLYFOLDERS")))
        return QString();
    if (!Force && !IsDocumentFolderType(Kind))
        return QString();
    const QString root = core::GetSQLFieldAsString(QStringLiteral("GENERALRULES"), QStringLiteral("FOLDERPATH")).trimmed();
    return root.isEmpty() ? QString() : DocumentFolderPath(root, Kind, Key);
}

void GetDocumentFolder(const QString &Kind, const QString &Key, bool Force, QString &Folder)
{
    Folder.clear();
    const QString folder = RecordDocumentFolder(Kind, Key, Force);
    // QFileInfo follows a link to the folder it names.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        Folder = folder + QLatin1Char('/');
}

bool ForceDocumentFolder(const QString &Kind, const QString &Key, bool Force)
{
    const QString folder = RecordDocumentFolder(Kind, Key, Force);
    return !folder.isEmpty() && QDir().mkpath(folder);
}

} // namespace common
