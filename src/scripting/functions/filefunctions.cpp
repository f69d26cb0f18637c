// Files, folders and the workstation for scripts: thin calls over the file
// system that answer with their result and never stop the script. Paths
// are taken as the script writes them.
#include "scriptfunctions.h"

#include "core/workstation.h"
#include "items/itemservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>

namespace scripting {

// Named apart, so the unit's helpers meet no other family's.
namespace fileaccess {

namespace fs = std::filesystem;

fs::path pathOf(const QString &Name)
{
    return fs::path(QFile::encodeName(Name).toStdString());
}

// Whether anything (a broken link too) stands at the path.
bool somethingAt(const fs::path &Path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(Path, ec));
}

// The names matched by Folder + "*." + Extension, as a search of that
// pattern finds them: the text before the last separator is the folder
// searched, the rest (the folder's own last name part when Folder does not
// end with a separator) begins the names. "*.*" matches every name.
QStringList matchingNames(const QString &Folder, const QString &Extension)
{
    const QString pattern = Folder + QStringLiteral("*.") + Extension;
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString searched = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    QString names = pattern.mid(slash + 1);
    QStringList filters{names};
    if (names.endsWith(QLatin1String(".*")))
        filters << names.chopped(2);
    QDir dir(searched);
    if (!dir.exists())
        return {};
    return dir.entryList(filters, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

bool copyFile(const QString &Source, const QString &Destination, bool FailIfExists)
{
    if (Source.isEmpty() || Destination.isEmpty())
        return false;
    const fs::path from = pathOf(Source);
    const fs::path to = pathOf(Destination);
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(from, ec)))
        return false;
    if (FailIfExists && somethingAt(to))
        return false;
    const fs::copy_options options = FailIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    return fs::copy_file(from, to, options, ec) && !ec;
}

// Renames or moves a file or a folder; never over something already there.
// A file moves to another file system by a copy and the original's removal.
bool moveFile(const QString &Source, const QString &Destination)
{
    if (Source.isEmpty() || Destination.isEmpty())
        return false;
    const fs::path from = pathOf(Source);
    const fs::path to = pathOf(Destination);
    if (!somethingAt(from))
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int why = errno;
    std::error_code ec;
    if (why == EINVAL || why == ENOSYS) {
        // A file system without the no-replace rename.
        if (somethingAt(to))
            return false;
        fs::rename(from, to, ec);
        return !ec;
    }
    if (why != EXDEV || !fs::is_regular_file(fs::symlink_status(from, ec)))
        return false;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec)
        return false;
    if (!fs::remove(from, ec) || ec) {
        fs::remove(to, ec); // the original stays, so the copy goes
        return false;
    }
    return true;
}

bool deleteFile(const QString &Name)
{
    if (Name.isEmpty())
        return false;
    const fs::path path = pathOf(Name);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status) || fs::is_directory(status))
        return false;
    return fs::remove(path, ec) && !ec;
}

QString ExtractFileName(const QString &FileName)
{
    qsizetype at = -1;
    for (QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        at = qMax(at, FileName.lastIndexOf(separator));
    return FileName.mid(at + 1);
}

QString GetFileList(const QString &Directory, const QString &FileExtension, bool IncludePath)
{
    QString list;
    for (const QString &name : matchingNames(Directory, FileExtension))
        list += (IncludePath ? Directory + name : name) + QLatin1String("\r\n");
    return list;
}

} // namespace fileaccess

void AddFileFunctions(FunctionTable &t)
{
    using namespace fileaccess;
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("CreateDir"), [](const QString &, Args &a) -> Value {
        const QString name = textArg(a, 0);
        return !name.isEmpty() && QDir().mkdir(name);
    });
    t.insert(QStringLiteral("DirectoryExists"), [](const QString &, Args &a) -> Value {
        const QString name = textArg(a, 0);
        return !name.isEmpty() && QFileInfo(name).isDir();
    });
    t.insert(QStringLiteral("FileExists"), [](const QString &, Args &a) -> Value {
        const QString name = textArg(a, 0);
        return !name.isEmpty() && QFileInfo(name).isFile();
    });
    t.insert(QStringLiteral("ExtractFileName"),
             [](const QString &, Args &a) -> Value { return ExtractFileName(textArg(a, 0)); });
    t.insert(QStringLiteral("GetFileList"), [](const QString &, Args &a) -> Value {
        return GetFileList(textArg(a, 0), a.size() > 1 ? textArg(a, 1) : QStringLiteral("*"),
                           a.size() > 2 ? boolArg(a, 2) : true);
    });
    // The third argument is the copy's fail-if-exists flag, as scripts
    // have always passed it: True keeps a file already there.
    t.insert(QStringLiteral("CopyFile"), [](const QString &, Args &a) -> Value {
        return copyFile(textArg(a, 0), textArg(a, 1), boolArg(a, 2));
    });
    auto move = [](const QString &, Args &a) -> Value { return moveFile(textArg(a, 0), textArg(a, 1)); };
    t.insert(QStringLiteral("MoveFile"), move);
    t.insert(QStringLiteral("RenameFile"), move);
    t.insert(QStringLiteral("DeleteFile"),
             [](const QString &, Args &a) -> Value { return deleteFile(textArg(a, 0)); });
    t.insert(QStringLiteral("GetComputerName"),
             [](const QString &, Args &) -> Value { return core::GetWorkstationName(false); });
    t.insert(QStringLiteral("PrinterNames"),
             [](const QString &, Args &) -> Value { return items::GetPrinterNames(); });
}

} // namespace scripting
