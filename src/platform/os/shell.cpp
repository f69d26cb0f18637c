/*
 * Opens files, folders and web or mail addresses with the desktop's own program, and answers a few
 * questions about the computer: its name, its network and its screen resolution. openWithDesktop
 * sorts a target into a local path or an address; local paths go through openLocal and
 * refusalReason, addresses through the scheme check, and both end in desktopOpen. Programs and
 * scripts are refused by name, permissions, first bytes and MIME type. The opener and the internet
 * check can each be replaced for the whole program, and an empty function brings the real one
 * back.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QMimeType>
#include <QNetworkAddressEntry>
#include <QUrl>

namespace os {

namespace {

DesktopOpener &opener()
{
    static DesktopOpener current;
    return current;
}

InternetCheck &internetCheck()
{
    static InternetCheck current;
    return current;
}

bool desktopOpen(const QUrl &url)
{
    // The replacement is asked before the application is looked at, so it works in a process
    // without a graphical application.
    if (const DesktopOpener &replaced = opener())
        return replaced(url);
    // QDesktopServices needs a QGuiApplication. The cast also gives null when there is no
    // application object at all, so that case answers false as well.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

// Types the desktop would run rather than show. Checked with inheritance, so
// the more special types (a shell script is also an executable) follow.
const char *const kRunnableMimeTypes[] = {
    "application/x-executable",   "application/x-sharedlib",     "application/x-pie-executable",
    "application/x-shellscript",  "application/x-desktop",       "application/x-ms-dos-executable",
    "application/x-msdownload",   "application/x-dosexec",       "application/x-msi",
    "application/x-ms-shortcut",  "application/x-perl",          "text/x-python",
    "text/x-python3",             "application/x-ruby",          "application/x-php",
    "application/x-java-archive", "application/java-archive",    "application/x-java-jnlp-file",
    "application/vnd.appimage",   "application/x-iso9660-appimage", "application/x-csh",
    "text/x-msdos-batch",         "application/javascript",      "text/javascript",
};

QString programRefusal(const QString &target)
{
    return QStringLiteral("For safety, programs and scripts are not opened: %1").arg(target);
}


// The first bytes of programs: a script's "#!", an ELF image, a DOS/Windows
// image.
bool startsLikeProgram(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than four bytes simply gives a shorter head, and an empty one matches none of
    // the three.
    const QByteArray head = f.read(4);
    return head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ");
}

// A blank verb counts as opening. Another one, such as "print", ends as NoAssociation, but only
// after the target has passed the other checks.
bool verbOpens(const QString &verb)
{
    const QString v = verb.trimmed().toLower();
    return v.isEmpty() || v == QLatin1String("open") || v == QLatin1String("explore") ||
           v == QLatin1String("edit");
}

OpenResult result(OpenStatus status, const QString &message = QString())
{
    OpenResult r;
    r.status = status;
    r.message = message;
    return r;
}

// The order of the checks decides which answer wins: a program is Refused even with an unknown
// verb or without read permission. shownTarget serves only the message of the first refusal, so
// that a file address is shown as the caller wrote it.
OpenResult openLocal(const QString &path, const QString &shownTarget, const QString &verb)
{
    const QFileInfo info(path);
    // A name that says "program" is refused before anything else, present
    // or not, so that the answer does not depend on what the disk holds.
    if (!info.isDir() && isRunnableExtension(info.suffix()))
        return result(OpenStatus::Refused, programRefusal(shownTarget));
    if (!info.exists()) {
        // For a missing "/data/a.pdf" the answer is FileNotFound if "/data" is a folder, otherwise
        // PathNotFound.
        const bool folderThere = QFileInfo(info.absolutePath()).isDir();
        return result(folderThere ? OpenStatus::FileNotFound : OpenStatus::PathNotFound);
    }
    const QString reason = refusalReason(path);
    if (!reason.isEmpty())
        return result(OpenStatus::Refused, reason);
    if (!info.isReadable())
        return result(OpenStatus::AccessDenied);
    if (!verbOpens(verb))
        return result(OpenStatus::NoAssociation);
    // The path is made absolute because a relative one would give an address without the file
    // scheme.
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (!desktopOpen(url))
        return result(OpenStatus::NoAssociation);
    OpenResult r;
    r.url = url;
    return r;
}

} // namespace

QString schemeRefusal(const QString &target)
{
    return QStringLiteral("Only web (http, https) and e-mail (mailto) addresses can be opened: %1").arg(target);
}

// Opened and Refused both give 0, so a caller who must tell them apart has to look at status.
int OpenResult::shellCode() const
{
    switch (status) {
    case OpenStatus::FileNotFound: return 2;
    case OpenStatus::PathNotFound: return 3;
    case OpenStatus::AccessDenied: return 5;
    case OpenStatus::NoAssociation: return 31;
    case OpenStatus::Opened:
    case OpenStatus::Refused: break;
    }
    return 0;
}

bool isAllowedScheme(const QString &scheme)
{
    const QString s = scheme.toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto");
}

bool isRunnableExtension(const QString &extension)
{
    static const QStringList runnable = {
        // Windows programs, scripts and launchers
        QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"),
        QStringLiteral("vb"), QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("vbscript"),
        QStringLiteral("scr"), QStringLiteral("reg"), QStringLiteral("pif"), QStringLiteral("msi"),
        QStringLiteral("msp"), QStringLiteral("lnk"), QStringLiteral("cpl"), QStringLiteral("hta"),
        QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("wsh"),
        QStringLiteral("ws"), QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("jar"),
        QStringLiteral("jnlp"),
        // this platform's
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("ksh"), QStringLiteral("csh"), QStringLiteral("tcsh"), QStringLiteral("fish"),
        QStringLiteral("dash"), QStringLiteral("py"), QStringLiteral("pyc"), QStringLiteral("pyw"),
        QStringLiteral("pl"), QStringLiteral("pm"), QStringLiteral("rb"), QStringLiteral("php"),
        QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("out"),
        QStringLiteral("elf"), QStringLiteral("so"), QStringLiteral("ko"), QStringLiteral("command"),
    };
    // Expects the extension without its dot, as QFileInfo::suffix gives it: the part after the
    // last dot, so "report.pdf.EXE" is found as "exe".
    return runnable.contains(extension.toLower());
}

// An empty answer means that no reason was found. A missing file gives one too unless its name is
// runnable, so existence must be checked separately, as openLocal does.
QString refusalReason(const QString &path)
{
    QFileInfo info(path);
    if (isRunnableExtension(info.suffix()) && !info.isDir())
        return programRefusal(path);
    if (!info.exists())
        return QString();
    // A link is judged by what it points at.
    if (info.isSymLink()) {
        // Follows the whole chain of links. With "notes.txt" pointing at "run.sh" the link's own
        // name passes, but the target's suffix refuses it; the message still names the link. From
        // here on info describes the target, so the checks below judge that file.
        const QString target = info.canonicalFilePath();
        if (target.isEmpty())
            return QString();
        info = QFileInfo(target);
        if (!info.isDir() && isRunnableExtension(info.suffix()))
            return programRefusal(path);
    }
    // Folders leave before the permission test, because their execute bits mean that they may be
    // entered.
    if (info.isDir())
        return QString();
    const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // A single execute bit is enough, so even a document copied with mode 755 is refused.
    if (info.permissions() & exec)
        return programRefusal(path);
    const QString file = info.absoluteFilePath();
    if (startsLikeProgram(file))
        return programRefusal(path);
    // Catches what the name and the first bytes did not show, as the type is worked out from both
    // name and content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char *runnable : kRunnableMimeTypes)
        if (type.inherits(QLatin1String(runnable)))
            return programRefusal(path);
    return QString();
}

OpenResult openWithDesktop(const QString &target, const QString &verb)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return result(OpenStatus::FileNotFound);

    // A scheme is two or more characters before a ":"; one letter is a
    // drive, which makes it a path.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = schemePattern.match(text);
    // An absolute path starts with "/" and so lands here. A relative name like "notes:a.txt" does
    // not: it reads as the scheme "notes" and is refused below.
    if (!m.hasMatch())
        return openLocal(text, text, verb);

    const QString scheme = m.captured(1).toLower();
    if (scheme == QLatin1String("file")) {
        const QUrl url(text);
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return result(OpenStatus::Refused, schemeRefusal(text));
        return openLocal(url.toLocalFile(), text, verb);
    }
    if (!isAllowedScheme(scheme))
        return result(OpenStatus::Refused, schemeRefusal(text));
    const QUrl url(text, QUrl::TolerantMode);
    // A mail address has no host, so mailto is exempt. A bare "https:" has none either and is
    // answered as not found.
    if (!url.isValid() || (scheme != QLatin1String("mailto") && url.host().isEmpty()))
        return result(OpenStatus::FileNotFound);
    if (!verbOpens(verb))
        return result(OpenStatus::NoAssociation);
    if (!desktopOpen(url))
        return result(OpenStatus::NoAssociation);
    OpenResult r;
    r.url = url;
    return r;
}

void setDesktopOpener(DesktopOpener replacement)
{
    opener() = std::move(replacement);
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

// Gives an empty string when the variable is not set.
QString terminalClientName()
{
    return qEnvironmentVariable("CLIENTNAME").trimmed();
}

bool internetConnected()
{
    if (const InternetCheck &replaced = internetCheck())
        return replaced();
    // Only Online counts as connected; a reach that ends at the local network or site does not.
    // With no backend, or with Unknown, the decision falls to the interfaces below.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation *info = QNetworkInformation::instance()) {
            switch (info->reachability()) {
            case QNetworkInformation::Reachability::Online: return true;
            case QNetworkInformation::Reachability::Disconnected:
            case QNetworkInformation::Reachability::Local:
            case QNetworkInformation::Reachability::Site: return false;
            case QNetworkInformation::Reachability::Unknown: break;
            }
        }
    }
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : i.addressEntries())
            if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                return true;
    }
    return false;
}

void setInternetCheck(InternetCheck check)
{
    internetCheck() = std::move(check);
}

double logicalDpi()
{
    // Screens exist only with a graphical application, so a console process gets 96, as does one
    // without a primary screen.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 96.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace os
