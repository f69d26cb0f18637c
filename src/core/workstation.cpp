/*
 * Gathers the helpers with which the program reaches the workstation around it: shell and files,
 * services, time and screen scaling, web pages, small dialogs, short database queries and the
 * address map. Most are free functions that keep no state of their own and ask the data module,
 * the run state, the settings or the platform layer at each call. Database helpers go through
 * database(), which throws while no company database is open, and mostly read in the shared read
 * transaction. Several routines behave differently in a service session, where an exception or a
 * quiet result takes the place of a dialog.
 */
#include "workstation.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/poshost.h"
#include "core/valuelists.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/os/printers.h"
#include "platform/os/services.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "platform/ui/windowfit.h"
#include "core/questiondialogs.h"
#include "core/poshost.h"
#include "core/documenthost.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimeZone>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QListWidgetItem>
#include <memory>

namespace core {

namespace {

// Names are read below the product key of the machine-wide hive, so a value found here holds for
// all users of the workstation. The default is handed on to the settings reader.
QString settingValue(const QString &name, const QString &defaultValue = QString())
{
    return settings::readString(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name,
                                defaultValue);
}

// An error of these routines: a dialog, or raised where nobody sits in
// front of the program.
void reportError(const QString &text)
{
    // The two ways out differ for the caller: in a service session nothing after the call runs,
    // while otherwise control comes back after the dialog. A caller that has to stop therefore
    // needs its own return after this call.
    if (IsServiceSession())
        throw WorkstationError(text);
    core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
}

// Turns the failure codes that have a text into a message. Any other code gives an empty string,
// and OpenFileWithShell then shows nothing.
QString shellMessage(int code)
{
    switch (code) {
    case 2: return QStringLiteral("File not found, make sure the file path is correct.");
    case 3: return QStringLiteral("The system cannot find the path specified");
    case 5: return QStringLiteral("The operating system denied access to the specified file");
    case 31: return QStringLiteral("There is no application associated with the given filename extension.");
    default: break;
    }
    return QString();
}

// Strips all trailing slashes of either kind, so "/data//" becomes "/data".
QString withoutTrailingSeparator(const QString &folder)
{
    QString f = folder;
    // The size test keeps the last remaining character, so the root folder "/" stays "/" instead
    // of becoming an empty path.
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return f;
}

// The reference belongs to the data module and should be fetched anew for each piece of work
// rather than stored. The exception spares the query routines below a null check of their own.
db::Database &database()
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        throw db::UsageError(QStringLiteral("The company database is not open"));
    return *dm->IBDatabase;
}

// Null when there is no data module. The routines below call database() for the same query, and
// that throws in this case.
db::Transaction *readTransaction()
{
    TdmModule *dm = dmModule();
    return dm ? dm->ReadTransaction : nullptr;
}

// The page as text; ok false for any failure. Blocks like the program's
// other web requests: user input waits until the answer is in.
QString httpGetText(const QUrl &url, bool &ok)
{
    // Set before the first return, so that each early exit counts as a failure without touching ok
    // again.
    ok = false;
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed unless they would lead from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Measured in milliseconds and counted while no data moves, so a slow page that keeps arriving
    // is not cut off after 20 seconds. A timeout ends the request with an error, which also ends
    // the wait below.
    request.setTransferTimeout(20000);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is left by the finished signal. If the reply were already finished, that signal
    // would have passed and the loop would wait for good, hence the test.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A reply without an HTTP status gives an invalid attribute, which converts to 0 and fails the
    // 200 to 299 test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString text;
    // Both tests are needed for ok: no network error and a success status. An empty page that
    // passes them is still a success, which is why ok exists beside the text.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        text = QString::fromUtf8(reply->readAll());
        ok = true;
    }
    reply->deleteLater();
    return text;
}

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else. The -1 also
// serves DecodeURLText as the mark for a digit that lies past the end of the text.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Bytes decoded from escapes: UTF-8 where they form it, Latin-1 otherwise.
QString decodeBytes(const QByteArray &bytes)
{
    QString out;
    int i = 0;
    const int n = bytes.size();
    while (i < n) {
        // The lead byte tells how long a UTF-8 sequence would be. 0xC0 and 0xC1 are left out
        // because they could only begin overlong forms, and bytes above 0xF4 because they would
        // pass the last Unicode code point; len then stays 0.
        const uchar b = uchar(bytes.at(i));
        int len = 0;
        if (b >= 0xC2 && b <= 0xDF)
            len = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            len = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            len = 4;
        // The length test keeps a sequence that is cut off at the end of the bytes from being read
        // past it.
        if (len > 0 && i + len <= n) {
            bool continuation = true;
            // Each following byte of a sequence must have the bit pattern 10xxxxxx. The pair C3 A9
            // passes and becomes one "é"; C3 41 fails, and C3 is then taken alone.
            for (int k = 1; k < len; ++k)
                if ((uchar(bytes.at(i + k)) & 0xC0) != 0x80)
                    continuation = false;
            if (continuation) {
                const QString decoded = QString::fromUtf8(bytes.mid(i, len));
                // Some sequences have the right bit pattern and are still invalid, such as E0 80
                // 80. The Qt decoder marks those with the replacement character, and they go to
                // the single-byte path instead.
                if (!decoded.contains(QChar::ReplacementCharacter)) {
                    out += decoded;
                    i += len;
                    continue;
                }
            }
        }
        // A byte's value is its Latin-1 code point, so a lone E9 becomes "é". Moving on by one
        // byte only lets the next byte begin a sequence of its own.
        out += QChar(b);
        ++i;
    }
    return out;
}

// Gives the main form as a plain widget, for use as a dialog parent. The window routines below
// allow for it being null.
QWidget *mainWindow()
{
    return frmMain();
}

} // namespace

// --- shell and files

ShellCommand SplitShellCommand(const QString &Text, bool QuoteParameters)
{
    ShellCommand command;
    command.Program = Text;
    // Only the first dot is looked at. For "notepad.exe readme.txt" it stands at 7, the character
    // at 11 is a space and ".exe" is executable, so the program is "notepad.exe" and the
    // parameters are "readme.txt". In other cases the whole text stays in Program and Parameters
    // is empty.
    const int dot = Text.indexOf(QLatin1Char('.'));
    // The size test must come first: it makes reading the character at dot + 4 valid.
    if (dot >= 0 && dot + 4 < Text.size() && Text.at(dot + 4) == QLatin1Char(' ') &&
        IsExecutableExtension(Text.mid(dot, 4))) {
        command.Program = Text.left(dot + 4);
        command.Parameters = Text.mid(dot + 5);
    }
    // Quotes are added where the parameters look like one file name with spaces: "my file.txt" is
    // quoted, while "readme.txt" has no space and "/p" has no suffix, so both stay as they are.
    // Text that already begins with a quote is left alone.
    if (QuoteParameters && !command.Parameters.isEmpty() && !QFileInfo(command.Parameters).suffix().isEmpty() &&
        command.Parameters.contains(QLatin1Char(' ')) && !command.Parameters.startsWith(QLatin1Char('"')))
        command.Parameters = QLatin1Char('"') + command.Parameters + QLatin1Char('"');
    return command;
}

// Expands the path, splits the text and passes the program or document to the desktop. Blank text
// is ignored. Failures go through reportError, so a service session gets a WorkstationError and a
// user a dialog.
void OpenFileWithShell(const QString &Text, const QString &Verb, bool QuoteParameters, bool RunAs)
{
    if (Text.trimmed().isEmpty())
        return;
    // The expansion comes before the split, so that the split sees the final text, including any
    // dots or spaces the expansion brings in.
    const ShellCommand command = SplitShellCommand(ExpandPath(Text), QuoteParameters);
    // This branch does not go through reportError: a false answer raises WorkstationError in front
    // of a user as well. RunAsAdministrator answers false here, so callers that pass RunAs must be
    // ready for the exception.
    if (RunAs) {
        if (!RunAsAdministrator(mainWindow(), command.Program, command.Parameters))
            throw WorkstationError(
                QStringLiteral("Programs cannot be run as administrator from here: %1").arg(command.Program));
        return;
    }
    // Only the program (or document) goes to the desktop: a text with
    // parameters names a program, which the desktop layer refuses.
    const os::OpenResult result = os::openWithDesktop(command.Program, Verb);
    if (result.opened())
        return;
    // A refusal brings its own message from the desktop layer. Other failures are known only by
    // their code, and a code without a text in shellMessage passes silently.
    if (result.status == os::OpenStatus::Refused) {
        reportError(result.message);
        return;
    }
    const QString message = shellMessage(result.shellCode());
    if (!message.isEmpty())
        reportError(message);
}

bool RunAsAdministrator(QWidget *Window, const QString &FileName, const QString &Parameters)
{
    Q_UNUSED(Window);
    Q_UNUSED(FileName);
    Q_UNUSED(Parameters);
    return false;
}

// Judges by the leading dot of the last path part. The file need not exist, and a file inside a
// dotted folder, such as "/home/.cfg/a.txt", is not hidden by this test.
bool IsFileHidden(const QString &FileName)
{
    return QFileInfo(FileName).fileName().startsWith(QLatin1Char('.'));
}

// Counts whatever exists and is not a regular file, folders and devices alike. A name that does
// not exist gives false.
bool IsSystemFile(const QString &FileName)
{
    const QFileInfo info(FileName);
    // QFileInfo's other tests follow a link to its target, so links are sorted out first and do
    // not count, whatever they point at.
    if (info.isSymLink())
        return false;
    return info.exists() && !info.isFile();
}

// One name per line. Without an installed POS host the list stays empty and so does the result.
QString GetPOSFormNames()
{
    QStringList names;
    if (posHostInstalled())
        posHost().GetPOSStationFormNames(names);
    return names.join(QLatin1Char('\n'));
}

// Expects the extension with its dot and in any case: ".exe" is found, "exe" is not.
bool IsExecutableExtension(const QString &Extension)
{
    static const QStringList extensions = {
        QStringLiteral(".EXE"), QStringLiteral(".BAT"), QStringLiteral(".CMD"), QStringLiteral(".COM"),
        QStringLiteral(".VB"),  QStringLiteral(".VBS"), QStringLiteral(".VBE"), QStringLiteral(".VBSCRIPT"),
        QStringLiteral(".SCR"), QStringLiteral(".REG"),
    };
    return extensions.contains(Extension.toUpper());
}

// Copies the files one after the other and stops at the first failure or when the user cancels.
// Files copied before that point stay in the target folder, so false does not mean that nothing
// was copied. True means that each named file is in the folder.
bool CopyFilesWithShell(const QStringList &Files, const QString &TargetFolder)
{
    QStringList files;
    for (const QString &f : Files)
        if (!f.trimmed().isEmpty())
            files << f.trimmed();
    // Nothing to copy, or no folder to copy to, gives false without a message, even in front of a
    // user.
    if (files.isEmpty() || TargetFolder.trimmed().isEmpty())
        return false;

    // Widgets need a QApplication; a process that runs on a plain QCoreApplication must not create
    // the progress or message dialogs, whatever its session.
    const bool quiet = IsServiceSession() || !qobject_cast<QApplication *>(QCoreApplication::instance());
    // Returns false in each case, so that a failing step can report and leave in one statement.
    auto fail = [quiet](const QString &text) {
        if (!quiet)
            core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
        return false;
    };

    const QString folder = withoutTrailingSeparator(TargetFolder.trimmed());
    // mkpath creates missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create the folder %1").arg(folder));

    std::unique_ptr<QProgressDialog> progress;
    if (!quiet) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Copying files..."), QStringLiteral("Cancel"), 0,
                                                     int(files.size()), mainWindow());
        progress->setWindowTitle(QStringLiteral("Copying"));
        progress->setWindowModality(Qt::WindowModal);
        // The dialog appears only if the copying is expected to take longer than half a second, so
        // short copies do not flicker.
        progress->setMinimumDuration(500);
        progress->setValue(0);
    }

    for (int i = 0; i < files.size(); ++i) {
        if (progress) {
            // For a window-modal progress dialog setValue also processes pending events, which is
            // how a click on Cancel gets through while this loop runs. Cancelling is therefore
            // noticed between files, not in the middle of one.
            progress->setValue(i);
            if (progress->wasCanceled())
                return false;
        }
        const QFileInfo source(files.at(i));
        // A folder in the list fails here as well as a missing file, since only regular files are
        // copied.
        if (!source.isFile())
            return fail(QStringLiteral("Cannot copy %1: the file does not exist").arg(files.at(i)));
        const QString target = QDir(folder).filePath(source.fileName());
        // A file that already lies in the target folder is skipped, as the steps below would
        // otherwise delete it as the old target. Canonical paths see through links and "..". A
        // target that does not exist has an empty canonical path and cannot match the existing
        // source.
        if (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath())
            continue;
        // Copy beside the target first, so that a failed copy never leaves
        // the target half written or gone.
        const QString part = target + QStringLiteral(".tvcopy");
        // QFile::copy does not overwrite, so a part file left by an interrupted run would make
        // this copy fail.
        QFile::remove(part);
        QFile in(source.absoluteFilePath());
        if (!in.copy(part))
            return fail(QStringLiteral("Cannot copy %1: %2").arg(files.at(i), in.errorString()));
        // QFile::rename does not overwrite either, so the old target has to go before the part
        // file can take its name. By then the complete copy lies beside it.
        if (QFile::exists(target) && !QFile::remove(target)) {
            QFile::remove(part);
            return fail(QStringLiteral("Cannot replace %1").arg(target));
        }
        if (!QFile::rename(part, target)) {
            QFile::remove(part);
            return fail(QStringLiteral("Cannot copy %1 to %2").arg(files.at(i), target));
        }
    }
    // Reaching the maximum makes the progress dialog reset and close itself.
    if (progress)
        progress->setValue(int(files.size()));
    return true;
}

// A missing folder counts as 0. QDir matches name filters without regard to case unless told
// otherwise, so "A.DAT" is counted too.
int CountDatFilesInFolder(const QString &Folder)
{
    return int(ListFilesInFolder(Folder, QStringLiteral("dat"), false).size());
}

// Lists one folder without descending into it, sorted by name with case ignored. The extension
// comes without its dot, and "*" stands for files of all names. An empty or missing folder gives
// an empty list, the same as a folder without matches.
QStringList ListFilesInFolder(const QString &Folder, const QString &Extension, bool WithPath)
{
    const QString folder = withoutTrailingSeparator(Folder);
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList filters;
    // With "*" the filter list stays empty, which QDir takes as no restriction on names.
    if (Extension != QLatin1String("*"))
        filters << QStringLiteral("*.") + Extension;
    dir.setNameFilters(filters);
    // Hidden and system entries have to be asked for; QDir would otherwise leave them out.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    if (!WithPath)
        return names;
    // The paths are built from the folder as the caller wrote it, not from the stripped form, so
    // its style of separator survives. "/data" and "/data/" both give "/data/a.dat".
    QString prefix = Folder;
    if (!prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    QStringList paths;
    for (const QString &name : names)
        paths << prefix + name;
    return paths;
}

// --- services

int GetWindowsServiceState(const QString &MachineName, const QString &ServiceName)
{
    return os::serviceState(MachineName, ServiceName);
}

// Compares with the running state alone, so a service that is still starting, stopping or paused
// counts as not running.
bool IsWindowsServiceRunning(const QString &MachineName, const QString &ServiceName)
{
    return GetWindowsServiceState(MachineName, ServiceName) == os::ServiceRunning;
}

bool IsWindowsServiceInstalled(const QString &MachineName, const QString &ServiceName)
{
    return os::serviceInstalled(MachineName, ServiceName);
}

// A state outside 1 to 7 leaves Text as it was, so the caller should put its own wording there
// beforehand.
void GetWindowsServiceStatusText(int State, QString &Text)
{
    // The order follows the state numbers, shifted by one: state 1 is "Stopped" and state 4 is
    // names[3], "Started".
    static const char *const names[] = {"Stopped",          "Start Pending", "Stop Pending", "Started",
                                        "Continue Pending", "Pause Pending", "Paused"};
    if (State >= 1 && State <= 7)
        Text = QString::fromLatin1(names[State - 1]);
}

namespace {
// Shared ending of starting and stopping. Without RaiseOnError the caller learns only that it
// failed; the message is dropped.
bool serviceAnswer(const os::ServiceAnswer &answer, bool RaiseOnError)
{
    if (!answer.ok && RaiseOnError)
        throw WorkstationError(answer.message);
    return answer.ok;
}
} // namespace

// The result is what the services layer answered to the request. Whether the service is running
// afterwards is a separate question, for IsWindowsServiceRunning.
bool StartWindowsService(const QString &MachineName, const QString &ServiceName, bool RaiseOnError)
{
    return serviceAnswer(os::startService(MachineName, ServiceName), RaiseOnError);
}

bool StopWindowsService(const QString &MachineName, const QString &ServiceName, bool RaiseOnError)
{
    return serviceAnswer(os::stopService(MachineName, ServiceName), RaiseOnError);
}

// --- version, screen and time

bool IsWindowsVersion(const QString &Name)
{
    Q_UNUSED(Name);
    return false;
}

// Scales up from the 96 dpi base and does not scale down: 10 becomes 15 at 144 dpi and stays 10 at
// 72. The result is rounded, so 5 at 120 dpi is 6.25 and becomes 6.
int ScaleToDPI(int Value, double DotsPerInch)
{
    if (DotsPerInch > 96.0)
        return qRound(Value * DotsPerInch / 96.0);
    return Value;
}

int ScaleToScreenDPI(int Value)
{
    return ScaleToDPI(Value, os::logicalDpi());
}

QDateTime LocalTimeToUTC(const QDateTime &LocalTime)
{
    // The zone's own rules supply the offset for the given date, daylight saving included. In a
    // zone one hour ahead of UTC in winter and two in summer, 12:00 on a July day becomes 10:00,
    // whatever the season in which this is called.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        throw WorkstationError(QStringLiteral("Error converting to UTC Time. Time zone could not be determined."));
    // The wall-clock value is the workstation's local time, whatever zone
    // the value itself carries.
    return QDateTime(LocalTime.date(), LocalTime.time(), zone).toUTC();
}

// Differs from LocalTimeToUTC in the offset: this one applies the offset in force at the moment of
// the call to whichever date is passed. In a zone one hour ahead in winter and two in summer,
// 12:00 on a July day becomes 11:00 when converted in January. Exchanging the two routines shifts
// such times by an hour.
QDateTime LocalToUniversalTime(const QDateTime &LocalTime)
{
    if (!QTimeZone::systemTimeZone().isValid())
        throw WorkstationError(QStringLiteral("Error converting to UTC Time. Time zone could not be determined."));
    const int offsetNow = QDateTime::currentDateTime().offsetFromUtc();
    // The clock reading is first labelled as UTC and then moved by the offset: with 3600 seconds,
    // 12:00 becomes 11:00 UTC.
    return QDateTime(LocalTime.date(), LocalTime.time(), Qt::UTC).addSecs(-offsetNow);
}

// --- internet and the maker's pages

bool IsInternetConnected()
{
    return os::internetConnected();
}

// Drops trailing slashes, so that a path beginning with a slash can be appended directly. Empty
// when no address is set, which the callers check before they build a URL.
QString MakerWebAddress()
{
    QString address = settingValue(QStringLiteral("MakerWebAddress")).trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// Path is appended as it stands and has to begin with a slash. The result is empty when there is
// no connection, no address is set or the request fails; of these only the missing connection is
// shown to the user, and not in a service session.
QString FetchMakerWebPage(const QString &Path)
{
    if (!IsInternetConnected()) {
        if (!IsServiceSession())
            core::ShowMessageDialog(QStringLiteral("You must have an active Internet connection to use this feature"),
                                      core::MsgKind::Information, ui::BtnOK);
        return QString();
    }
    const QString base = MakerWebAddress();
    if (base.isEmpty())
        return QString();
    bool ok = false;
    const QString text = httpGetText(QUrl(base + Path), ok);
    return ok ? text : QString();
}

// Looks the error up in a page of "fragment=help" lines. A line applies when its fragment occurs
// anywhere in the error, case ignored: "deadlock=Try again" fits "Deadlock on update". The help of
// each matching line is collected, one below the other. An empty error gives an empty string;
// whenever nothing can be found or fetched, the fixed sentence comes back.
QString GetErrorHelpText(const QString &ErrorText)
{
    if (ErrorText.trimmed().isEmpty())
        return QString();
    const QString none = QStringLiteral("Sorry no additional information was found for this error");
    const QString base = MakerWebAddress();
    // Unlike FetchMakerWebPage this shows no dialog when offline, since it is called to explain an
    // error that already exists.
    if (!IsInternetConnected() || base.isEmpty())
        return none;
    bool ok = false;
    const QString page = httpGetText(QUrl(base + QStringLiteral("/Update/Tarvane/ErrorInfo.htm")), ok);
    if (!ok)
        return none;
    const QString error = ErrorText.toUpper();
    QString help;
    const QStringList lines = page.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines that begin with one, which have no fragment
        // to look for.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).toUpper();
        // A blank name would be found in every error.
        if (name.trimmed().isEmpty())
            continue;
        // The help runs from the first equals sign to the end of the line, so further equals signs
        // remain in it. The fragment is compared with its spaces, since only the blank test trims
        // it.
        if (error.contains(name))
            help += line.mid(eq + 1) + QLatin1Char('\n');
    }
    return help.isEmpty() ? none : help;
}

// Kinds 1 and 2 open the same configured address. Other kinds, or an unset address, do nothing.
void OpenMakerWebSite(int Kind)
{
    if (Kind != 1 && Kind != 2)
        return;
    const QString address = MakerWebAddress();
    if (!address.isEmpty())
        OpenFileWithShell(address, QStringLiteral("Open"));
}

int GetUrlPort(const QString &Address)
{
    const QUrl url(Address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return 0;
    static const QList<QPair<QString, int>> defaults = {
        {QStringLiteral("http"), 80},   {QStringLiteral("https"), 443}, {QStringLiteral("ftp"), 21},
        {QStringLiteral("ftps"), 990},  {QStringLiteral("ws"), 80},     {QStringLiteral("wss"), 443},
        {QStringLiteral("smtp"), 25},   {QStringLiteral("pop3"), 110},  {QStringLiteral("imap"), 143},
        {QStringLiteral("telnet"), 23}, {QStringLiteral("gopher"), 70}, {QStringLiteral("ldap"), 389},
    };
    int fallback = 0;
    for (const auto &d : defaults)
        if (d.first == url.scheme().toLower())
            fallback = d.second;
    return url.port(fallback);
}

// Decodes percent escapes only; a "+" stays a plus sign. Runs of escapes are gathered as bytes and
// turned into text together, by decodeBytes.
QString DecodeURLText(const QString &Text, bool ReverseSlash)
{
    QString out;
    // One character may be spread over several escapes: "%C3%A9" has to reach the decoder as two
    // bytes to become "é". Decoding each escape by itself would give two wrong characters.
    QByteArray pending;
    auto flush = [&] {
        if (!pending.isEmpty()) {
            out += decodeBytes(pending);
            pending.clear();
        }
    };
    const int n = Text.size();
    int i = 0;
    while (i < n) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('%')) {
            const int hi = i + 1 < n ? hexDigit(Text.at(i + 1)) : -1;
            const int lo = i + 2 < n ? hexDigit(Text.at(i + 2)) : -1;
            if (hi >= 0 && lo >= 0)
                pending.append(char(hi * 16 + lo));
            // The percent sign and the two places after it are passed over whether they gave a
            // byte or not, so an escape without two hex digits vanishes: "a%zzb" gives "ab".
            i += 3;
            continue;
        }
        // Bytes still waiting belong before this character, so they have to be written out first
        // to keep the order.
        flush();
        out += c;
        ++i;
    }
    // Text that ends in an escape still has bytes waiting here, and they would be lost without
    // this call.
    flush();
    // Slashes that were escaped turn as well.
    if (ReverseSlash)
        out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return out;
}

// --- windows and dialogs

void BringToFrontAndDisableMain(QWidget *Form)
{
    if (!Form)
        return;
    Form->show();
    Form->raise();
    Form->activateWindow();
    QWidget *main = mainWindow();
    if (!main || main == Form)
        return;
    // The main window is still disabled when this routine returns. Nothing here enables it again,
    // so that is left to whoever closes the form.
    main->setEnabled(false);
    // Disabling a window disables the windows it owns as well; the form
    // brought forward must stay usable.
    for (QWidget *w = Form->parentWidget(); w; w = w->parentWidget())
        if (w == main) {
            // Qt lets a window be enabled while its parent is disabled, but not an ordinary child
            // widget, so the call is made for windows alone.
            if (Form->isWindow())
                Form->setEnabled(true);
            break;
        }
}

// Centres the form in the area the main window has left between its menu, bars, docked panels and
// status bar. In a window of 1000 x 800 with a menu of 30 and a status bar of 20, a form of 400 x
// 300 lands at left (994 - 400) / 2 = 297 and top 30 + (746 - 300) / 2 = 253.
void CentreFormOnMainWindow(QWidget *Form)
{
    auto *main = qobject_cast<QMainWindow *>(mainWindow());
    if (!main || !Form)
        return;
    int width = main->width();
    int height = main->height();
    int offsetLeft = 0;
    int offsetTop = 0;
    // Takes one strip off the free area. A strip along the horizontal costs height, the other kind
    // costs width; a leading one, at the top or left, also pushes the origin of the area inwards.
    auto dockedAt = [&](Qt::Orientation along, bool leading, int size) {
        if (along == Qt::Horizontal) {
            height -= size;
            if (leading)
                offsetTop += size;
        } else {
            width -= size;
            if (leading)
                offsetLeft += size;
        }
    };
    if (QWidget *menu = main->menuWidget(); menu && menu->isVisible())
        dockedAt(Qt::Horizontal, true, menu->height());
    for (QToolBar *bar : main->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden and floating bars take no room inside the window and must not shrink the area.
        // The docked panels below follow the same rule.
        if (!bar->isVisible() || bar->isFloating())
            continue;
        switch (main->toolBarArea(bar)) {
        case Qt::TopToolBarArea: dockedAt(Qt::Horizontal, true, bar->height()); break;
        case Qt::BottomToolBarArea: dockedAt(Qt::Horizontal, false, bar->height()); break;
        case Qt::LeftToolBarArea: dockedAt(Qt::Vertical, true, bar->width()); break;
        case Qt::RightToolBarArea: dockedAt(Qt::Vertical, false, bar->width()); break;
        default: break;
        }
    }
    for (QDockWidget *dock : main->findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dock->isVisible() || dock->isFloating())
            continue;
        switch (main->dockWidgetArea(dock)) {
        case Qt::TopDockWidgetArea: dockedAt(Qt::Horizontal, true, dock->height()); break;
        case Qt::BottomDockWidgetArea: dockedAt(Qt::Horizontal, false, dock->height()); break;
        case Qt::LeftDockWidgetArea: dockedAt(Qt::Vertical, true, dock->width()); break;
        case Qt::RightDockWidgetArea: dockedAt(Qt::Vertical, false, dock->width()); break;
        default: break;
        }
    }
    if (QStatusBar *status = main->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        status && status->isVisible())
        dockedAt(Qt::Horizontal, false, status->height());
    width -= 6;
    height -= 4;
    // A form larger than the free area would get a negative offset; it is held at 0, so its title
    // and left edge stay within the main window.
    const int left = qMax(0, offsetLeft + (width - Form->width()) / 2);
    const int top = qMax(0, offsetTop + (height - Form->height()) / 2);
    // A window is moved in screen coordinates, so the point has to be mapped from the main window;
    // an embedded form takes the point as it is.
    if (Form->isWindow())
        Form->move(main->mapToGlobal(QPoint(left, top)));
    else
        Form->move(left, top);
}

// The limit is three quarters of the form height in whole-number steps: for 600 it is 450, so a
// control of 451 is set to Value and one of 450 is left alone. The width does not change.
void LimitPageControlHeight(QWidget *Control, int FormHeight, int Value)
{
    if (Control && Control->height() > (FormHeight / 4) * 3)
        Control->resize(Control->width(), Value);
}

// A modal choice from a comma-separated list. The widgets have the dialog as their parent, which
// deletes them along with itself.
TfrmGridList::TfrmGridList(const QString &Caption, const QString &CommaList, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGridList"));
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    lbValues = new QListWidget(this);
    lbValues->setObjectName(QStringLiteral("lbValues"));
    lbValues->addItems(core::ParseCommaText(CommaList));
    layout->addWidget(lbValues);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    // With the first row selected, OK straight away returns a value. An empty list has no current
    // row, and SelectedValue then gives an empty string.
    if (lbValues->count() > 0)
        lbValues->setCurrentRow(0);
    lbValues->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The click that begins a double click already makes its row the current one, so accepting
    // here returns the row that was clicked.
    connect(lbValues, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString TfrmGridList::SelectedValue() const
{
    const QListWidgetItem *item = lbValues->currentItem();
    return item ? item->text() : QString();
}

QString PickFromValueList(const QString &Caption, const QString &CommaList)
{
    TfrmGridList form(Caption, CommaList, mainWindow());
    // Closing the dialog is not a choice: the caller gets nothing rather
    // than the preselected first value.
    if (form.exec() != QDialog::Accepted)
        return QString();
    return form.SelectedValue();
}

// --- small database routines

bool TableExists(const QString &Name)
{
    // Views and system tables do not count. A name without a match yields no row and so an invalid
    // value. Names in the system table are padded, hence the trim, and both sides are upper-cased
    // so that the caller's spelling does not matter. The cast gives the parameter a type that trim
    // and upper can work on.
    return db::selectValue(database(),
                           QStringLiteral("select first 1 1 from RDB$RELATIONS where RDB$VIEW_BLR is null and "
                                          "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                                          "upper(trim(RDB$RELATION_NAME)) = "
                                          "upper(trim(cast(:NAME as varchar(1000))))"),
                           {{QStringLiteral("NAME"), Name}}, readTransaction())
        .isValid();
}

// Lists the same kind of relations that TableExists accepts, without views and system tables,
// ordered by name.
QStringList CompanyTableNames()
{
    db::Query q(&database(),
                QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$VIEW_BLR is null and "
                               "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by RDB$RELATION_NAME"),
                readTransaction());
    q.execute();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void RemoveSystemTablesFromList(QStringList &List)
{
    // Goes from the end to the start, because removing an entry shifts the ones after it; a
    // forward loop would skip the entry that moves up. The comparison is case-sensitive:
    // "USERMASTER" must match in full, while "RDB$" may stand anywhere in the name.
    for (int i = List.size() - 1; i >= 0; --i)
        if (List.at(i) == QLatin1String("USERMASTER") || List.at(i).contains(QLatin1String("RDB$")))
            List.removeAt(i);
}

// Table and field names cannot be bound as query parameters, so each one is looked up in the
// system tables before it is joined into the text. Fields A and B of table T give "SELECT A,B from
// T". An unknown name raises WorkstationError and no statement is returned.
QString BuildSelectStatement(const QStringList &Fields, const QString &Table)
{
    db::Database &d = database();
    const QString table = Table.trimmed();
    // Unlike TableExists this accepts views and system tables too, since a select can read from
    // them.
    const bool relationThere =
        db::selectValue(d,
                        QStringLiteral("select first 1 1 from RDB$RELATIONS where "
                                       "upper(trim(RDB$RELATION_NAME)) = "
                                       "upper(trim(cast(:NAME as varchar(1000))))"),
                        {{QStringLiteral("NAME"), table}}, readTransaction())
            .isValid();
    if (table.isEmpty() || !relationThere)
        throw WorkstationError(QStringLiteral("There is no table %1 in the database").arg(Table));
    // Costs one query per field. The check runs on the trimmed name, while the message and the
    // statement use the name as it was passed.
    for (const QString &field : Fields) {
        const bool columnThere =
            db::selectValue(d,
                            QStringLiteral("select first 1 1 from RDB$RELATION_FIELDS where "
                                           "upper(trim(RDB$RELATION_NAME)) = "
                                           "upper(trim(cast(:TABLENAME as varchar(1000)))) and "
                                           "upper(trim(RDB$FIELD_NAME)) = "
                                           "upper(trim(cast(:FIELDNAME as varchar(1000))))"),
                            {{QStringLiteral("TABLENAME"), table}, {QStringLiteral("FIELDNAME"), field.trimmed()}},
                            readTransaction())
                .isValid();
        if (!columnThere)
            throw WorkstationError(QStringLiteral("There is no field %1 in the table %2").arg(field, Table));
    }
    return QStringLiteral("SELECT ") + Fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + Table;
}

// Only a DISPLAYTAB of 1 means yes; a null converts to 0 and means no. The value is read right
// after execute, without the next() that the selects here use, because the procedure is executed
// rather than selected from.
bool GetDisplayHistoryTab(const QString &CompanyType, const QString &CompanyName)
{
    db::Query q(&database(),
                QStringLiteral("execute procedure RETURN_DISPLAYHISTORYTAB(:PASSEDCOMPANYTYPE, :PASSEDCOMPANYNAME)"),
                readTransaction());
    q.setParam(QStringLiteral("PASSEDCOMPANYTYPE"), CompanyType);
    q.setParam(QStringLiteral("PASSEDCOMPANYNAME"), CompanyName);
    q.execute();
    return q.value(QStringLiteral("DISPLAYTAB")).toInt() == 1;
}

void ResetScheduleMapping(const QString &OrderNumber, int SequenceNo, const QVariant &UniqueId)
{
    db::Database &d = database();
    // The procedure runs in a transaction of its own, handed in as t and passed on with the
    // statement, and not in the shared read transaction that the lookups use.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("execute procedure RESET_SCHEDULEMAPPING(:ORDERNUMBER, :SEQUENCENO, :UNIQUEID)"),
                    {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                     {QStringLiteral("SEQUENCENO"), SequenceNo},
                     {QStringLiteral("UNIQUEID"), UniqueId}},
                    &t);
    });
}

bool HasMultipleReportLayouts(const QString &OutputName)
{
    // One layout gives false, as there is nothing to choose from. count skips rows whose
    // REPORTNAME is null.
    return db::selectValue(database(),
                           QStringLiteral("select count(REPORTNAME) as cnt from GET_REPORTLAYOUTS(:OUTPUTNAME)"),
                           {{QStringLiteral("OUTPUTNAME"), OutputName}}, readTransaction())
               .toInt() > 1;
}

// --- text routines

QString PrepareScriptUnitText(const QString &Text)
{
    // Text that contains "END." in any case comes back unchanged. Other text loses its last two
    // characters, whatever they are.
    if (Text.toUpper().contains(QLatin1String("END.")))
        return Text;
    // For a text shorter than two characters the length would be negative, and QString::left
    // returns the whole string for a negative count; qMax turns that into an empty result.
    return Text.left(qMax(0, Text.size() - 2));
}

// Splits the list at its commas and each entry again into fields. The first entry whose last field
// equals Value, case ignored, answers with its first field. Without a match Value itself comes
// back, so the caller cannot tell a miss from an entry that maps to the same text.
QString FindEntryByLastField(const QString &CommaList, const QString &Value)
{
    const QStringList entries = CommaList.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        const QStringList fields = core::ParseCommaText(entry);
        if (!fields.isEmpty() && fields.last().compare(Value, Qt::CaseInsensitive) == 0)
            return fields.first();
    }
    return Value;
}

bool IsScriptRequestPending()
{
    // Both conditions have to hold: a running script without screen parameters is not a pending
    // request.
    const RunState &r = run();
    return r.GeneralScriptRunning && !r.ScriptScreenParameters.isEmpty();
}

// --- print-option dialogs

TfrmProforma::TfrmProforma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProforma"));
    setWindowTitle(QStringLiteral("Invoice / Proforma"));
    auto *layout = new QVBoxLayout(this);
    rbInvoice = new QRadioButton(QStringLiteral("Invoice"), this);
    rbInvoice->setObjectName(QStringLiteral("rbInvoice"));
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // begin with a valid choice, and choosing the other clears it.
    rbInvoice->setChecked(true);
    rbProforma = new QRadioButton(QStringLiteral("Proforma"), this);
    rbProforma->setObjectName(QStringLiteral("rbProforma"));
    chbxPreview = new QCheckBox(QStringLiteral("Preview"), this);
    chbxPreview->setObjectName(QStringLiteral("chbxPreview"));
    chbxPreview->setChecked(true);
    layout->addWidget(rbInvoice);
    layout->addWidget(rbProforma);
    layout->addWidget(chbxPreview);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Its choices are narrow: the title shows whole all the same.
    ui::fitToCaption(this);
}

// Proforma and Preview are written even when the user cancels, so the caller has to look at the
// result before using them.
bool ShowProformaOptions(bool PreviewAllowed, bool &Proforma, bool &Preview)
{
    TfrmProforma form(mainWindow());
    // The box is cleared as well as disabled. Disabling alone would leave its initial tick, and
    // Preview would come back true although it is not allowed.
    if (!PreviewAllowed) {
        form.chbxPreview->setChecked(false);
        form.chbxPreview->setEnabled(false);
    }
    const bool ok = form.exec() == QDialog::Accepted;
    Proforma = form.rbProforma->isChecked();
    Preview = form.chbxPreview->isChecked();
    return ok;
}

TfrmPrintOption::TfrmPrintOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintOption"));
    setWindowTitle(QStringLiteral("Report Options"));
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    // Without mouse tracking a widget receives move events only while a button is held down, and
    // mouseMoveEvent could not reset the label as the pointer passes.
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);

    auto *choices = new QHBoxLayout;
    // Each choice button carries its word as a tool tip, which eventFilter copies into the large
    // label. A new choice button needs both the tool tip and the event filter for that to work.
    auto makeButton = [this, choices](const char *name, const QString &word) {
        auto *b = new QPushButton(word, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(word);
        b->setFixedSize(64, 64);
        b->installEventFilter(this);
        choices->addWidget(b);
        return b;
    };
    btnScreen = makeButton("btnScreen", QStringLiteral("Screen"));
    btnPrint = makeButton("btnPrint", QStringLiteral("Print"));
    btnEmail = makeButton("btnEmail", QStringLiteral("Email"));
    // Enter chooses Screen, and the label begins with the same word to match.
    btnScreen->setDefault(true);
    lblOption = new QLabel(QStringLiteral("Screen"), this);
    lblOption->setObjectName(QStringLiteral("lblOption"));
    QFont big = lblOption->font();
    big.setPointSize(16);
    big.setBold(true);
    lblOption->setFont(big);
    choices->addWidget(lblOption, 1);
    layout->addLayout(choices);

    auto *caption = new QLabel(QStringLiteral("Report Layout file to be used"), this);
    caption->setObjectName(QStringLiteral("lblReport"));
    layout->addWidget(caption);
    auto *reportRow = new QHBoxLayout;
    edtReport = new QLineEdit(this);
    edtReport->setObjectName(QStringLiteral("edtReport"));
    // The field shows the bare file name and its tool tip holds the full path. ShowPrintOptions
    // reads the path from the tool tip, so the two have to be set together.
    edtReport->setReadOnly(true);
    btnReport = new QPushButton(QStringLiteral("..."), this);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    // Push buttons in a dialog may become the default button when they get the focus; this one is
    // kept out of that, so that Enter does not open the file dialog.
    btnReport->setAutoDefault(false);
    reportRow->addWidget(edtReport, 1);
    reportRow->addWidget(btnReport);
    layout->addLayout(reportRow);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    layout->addWidget(lblMessage);

    // The numbers are the result codes of ShowPrintOptions and also the positions in the word list
    // of choose(): 0 screen, 1 print, 2 email.
    connect(btnScreen, &QPushButton::clicked, this, [this] { choose(0); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { choose(1); });
    connect(btnEmail, &QPushButton::clicked, this, [this] { choose(2); });
    connect(btnReport, &QPushButton::clicked, this, &TfrmPrintOption::pickFile);
}

// The code indexes the word list without a range check, so it must be 0, 1 or 2. It is stored
// before accept() because ShowPrintOptions reads it once exec() has returned.
void TfrmPrintOption::choose(int code)
{
    static const char *const words[] = {"Screen", "Print", "Email"};
    ChoiceCode = code;
    lblOption->setText(QString::fromLatin1(words[code]));
    accept();
}

bool TfrmPrintOption::eventFilter(QObject *watched, QEvent *event)
{
    // Focus counts as well as the pointer, so the label also follows the Tab key. The event is
    // passed on to the base class, and the button still reacts to it as usual.
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
        if (auto *b = qobject_cast<QPushButton *>(watched))
            lblOption->setText(b->toolTip());
    return QDialog::eventFilter(watched, event);
}

void TfrmPrintOption::mouseMoveEvent(QMouseEvent *event)
{
    // Moves reach this handler when the pointer is on the dialog's own surface and no longer on a
    // choice button, so the label returns to the default choice.
    lblOption->setText(QStringLiteral("Screen"));
    QDialog::mouseMoveEvent(event);
}

void TfrmPrintOption::pickFile()
{
    // In the other mode the layouts are stored in the database and there is no file to pick.
    if (!FileMode)
        return;
    // Begins at the current file, but in the reports folder if one is set: "/old/inv.fr3" with the
    // folder "/reports" starts at "/reports/inv.fr3". Without a current file it begins at the
    // folder itself.
    QString start = edtReport->toolTip();
    if (start.isEmpty())
        start = ReportsFolder;
    else if (!ReportsFolder.isEmpty())
        start = QDir(ReportsFolder).filePath(QFileInfo(start).fileName());
    // The filter is written as "caption|patterns|caption|patterns"; the
    // file dialog takes "caption (patterns);;...", which the captions are.
    QStringList filters;
    const QStringList parts = kLayoutFileFilter.split(QLatin1Char('|'));
    // Takes the captions at the even places and skips the patterns between them: "A|a|B|b" gives
    // the filters "A" and "B". The i + 1 test ignores a last caption that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    QFileDialog dialog(this, QString(), start);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("fr3"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A folder as the starting point has no file to preselect.
    if (!start.isEmpty() && !QFileInfo(start).isDir())
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Both are changed only after a file was really chosen; cancelling leaves the earlier layout
    // in place.
    edtReport->setText(QFileInfo(chosen).fileName());
    edtReport->setToolTip(chosen);
}

// ReportFile goes in as one layout or as two parted by a semicolon, and comes out as the single
// layout to use. The result is the code of the choice made in the dialog.
int ShowPrintOptions(QString &ReportFile, const QString &Message,
                     const std::function<void(TfrmPrintOption &)> &Prepare)
{
    // Over the screen that asked (the window in front as the run began),
    // which is in front again when the options close: not left behind the
    // main window, nor minimised.
    const QPointer<QWidget> asking = QApplication::activeWindow() ? QApplication::activeWindow() : mainWindow();
    TfrmPrintOption form(asking);
    form.lblMessage->setText(Message);
    // With "inv.fr3;mail.fr3" the first item is the one shown and the second stands ready for
    // Email. Without a semicolon the same layout serves all choices.
    const bool two = ReportFile.contains(QLatin1Char(';'));
    const QString first = two ? GetSemicolonItem(ReportFile, 1) : ReportFile;
    const QString second = two ? GetSemicolonItem(ReportFile, 2) : QString();
    // Decides what a layout is: an ID in the database, whose description is shown, or a file,
    // shown by its name with the path in the tool tip.
    if (run().ReportsInDatabase) {
        form.FileMode = false;
        form.PrintLayoutID = first;
        // Choosing another stored layout goes through the layout lookup,
        // which only a caller above the lookups can connect.
        form.btnReport->setEnabled(false);
        form.edtReport->setText(
            core::GetFieldValueByKey(QStringLiteral("OUTPUTMASTERLAYOUTS"), QStringLiteral("LAYOUTDESCRIPTION"),
                                       first, QStringLiteral("LAYOUTID")));
    } else {
        form.ReportsFolder = GetReportsDirectory();
        form.edtReport->setText(QFileInfo(first).fileName());
        form.edtReport->setToolTip(first);
    }
    // Runs after the fields are filled and before the dialog opens, so a caller can still change
    // them or connect the layout button. What it changes is read back after exec().
    if (Prepare)
        Prepare(form);
    form.exec();
    // The guarded pointer turns null if the asking window was deleted while the options were open.
    if (asking && asking->isVisible()) {
        // Clears only the minimised bit, so a maximised window stays maximised.
        if (asking->isMinimized())
            asking->setWindowState(asking->windowState() & ~Qt::WindowMinimized);
        asking->raise();
        asking->activateWindow();
    }
    const int code = form.ChoiceCode;
    // For Email the second layout of a pair wins, even over a layout picked in the dialog, which
    // replaces only the first. ReportFile is written however the dialog was closed, and a pair is
    // then reduced to one item.
    if (!form.FileMode)
        ReportFile = code == 2 && two ? second : form.PrintLayoutID;
    else
        ReportFile = code == 2 && two ? second : form.edtReport->toolTip();
    return code;
}

bool PrinterAvailable()
{
    return !os::printerNames().isEmpty();
}

// --- the address map

QString JoinAddressParts(const QStringList &Parts)
{
    // Blank parts are dropped so that no empty places arise between commas: "1 High St", "" and
    // "Leeds" give "1 High St,Leeds". Parts that are kept are not trimmed.
    QStringList kept;
    for (const QString &p : Parts)
        if (!p.trimmed().isEmpty())
            kept << p;
    return kept.join(QLatin1Char(','));
}

// Chooses table and columns for a kind of record, case ignored. An unknown kind gives an empty
// string, on which ShowLocationMap does nothing. The key is left as the parameter KEYVALUE, which
// the caller has to bind.
QString LocationMapStatement(const QString &Kind)
{
    // All four column sets have the same order, from the address lines through postal code, state
    // and city to the country. The address is joined in that order, and the starting address of
    // the directions uses it too.
    const QString order = QStringLiteral("ORDERADDRESS1, ORDERADDRESS2, ORDERADDRESS3, ORDERPOSTALCODE, ORDERSTATE, "
                                         "ORDERCITY, ORDERCOUNTRY");
    const QString delivery = QStringLiteral("DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                                            "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY");
    const QString physical = QStringLiteral("PHYSICALADDRESS1, PHYSICALADDRESS2, PHYSICALADDRESS3, "
                                            "PHYSICALPOSTALCODE, PHYSICALSTATE, PHYSICALCITY, PHYSICALCOUNTRY");
    const QString call = QStringLiteral("CALLADDRESS1, CALLADDRESS2, CALLADDRESS3, CALLPOSTALCODE, CALLSTATE, "
                                        "CALLCITY, CALLCOUNTRY");
    const QString kind = Kind.toLower();
    QString columns;
    QString from;
    if (kind == QLatin1String("job")) {
        columns = order;
        from = QStringLiteral("from JOBHEADER where ORDERNUMBER=:KEYVALUE");
    } else if (kind == QLatin1String("sales")) {
        columns = order;
        from = QStringLiteral("from SALESHEADER where ORDERNUMBER=:KEYVALUE");
    } else if (kind == QLatin1String("delivery")) {
        columns = delivery;
        from = QStringLiteral("from SALESDELIVERYHEADER where DELIVERYNO=:KEYVALUE");
    } else if (kind == QLatin1String("purchase")) {
        columns = order;
        from = QStringLiteral("from PURCHASEHEADER where ORDERNUMBER=:KEYVALUE");
    } else if (kind == QLatin1String("customer")) {
        // A customer is shown at the delivery address, with the same columns as a delivery note
        // but from CUSTOMERMASTER.
        columns = delivery;
        from = QStringLiteral("from CUSTOMERMASTER where CUSTOMER=:KEYVALUE");
    } else if (kind == QLatin1String("supplier")) {
        columns = physical;
        from = QStringLiteral("from SUPPLIERMASTER where SUPPLIER=:KEYVALUE");
    } else if (kind == QLatin1String("call ticket")) {
        columns = call;
        from = QStringLiteral("from CALLNOTES where TICKETID=:KEYVALUE");
    } else {
        return QString();
    }
    return QStringLiteral("select ") + columns + QLatin1Char(' ') + from;
}

// "saddr=" is appended directly to this address, so a configured value has to end where a query
// parameter can begin, as the default does with its question mark.
QString MapDirectionsAddress()
{
    return settingValue(QStringLiteral("MapDirectionsAddress"), QStringLiteral("https://maps.google.com/maps?"));
}

// Reads the address of the record, finds the map link of the company and opens the two together in
// the browser. An unknown kind, a missing record, a blank address or an unset link each end it
// without a message.
void ShowLocationMap(const QString &KeyValue, const QString &Kind)
{
    const QString sql = LocationMapStatement(Kind);
    if (sql.isEmpty())
        return;
    db::Database &d = database();
    QString address;
    {
        // The block ends the query before the question dialog and the browser come into play, so
        // it is not held open while the user thinks.
        db::Query q(&d, sql, readTransaction());
        q.setParam(QStringLiteral("KEYVALUE"), KeyValue);
        q.execute();
        if (q.next()) {
            QStringList parts;
            for (int i = 0; i < q.columnCount(); ++i)
                parts << q.value(i).toString();
            address = JoinAddressParts(parts);
        }
        q.close();
    }
    if (address.trimmed().isEmpty())
        return;

    QString link;
    TdmModule *dm = dmModule();
    // Prefers the setup record that is already loaded. If that dataset is missing, closed or
    // empty, or lacks the field, the link is read from SYSTEMMASTER instead.
    db::Field *field = (dm && dm->SetupInformation && dm->SetupInformation->isActive() &&
                        !dm->SetupInformation->isEmpty())
                           ? dm->SetupInformation->findField(QStringLiteral("LOCATIONMAPLINK"))
                           : nullptr;
    if (field)
        link = field->asString();
    else
        link = db::selectValue(d, QStringLiteral("select first 1 LOCATIONMAPLINK from SYSTEMMASTER"), {},
                               readTransaction())
                   .toString();
    if (link.trimmed().isEmpty())
        return;

    // The address goes into the address as a query value: a "&" or "#" in
    // it must not cut the address short.
    const QString encodedAddress = QString::fromLatin1(QUrl::toPercentEncoding(address, ","));
    // The link is a prefix and the encoded address goes to its end: "1 High St,Leeds" is added as
    // "1%20High%20St,Leeds", with commas left readable. Only a link that contains "GOOGLE", in any
    // case, leads to the question about directions; other links open the map at once.
    if (!link.toUpper().contains(QLatin1String("GOOGLE"))) {
        OpenFileWithShell(link + encodedAddress, QStringLiteral("OPEN"));
        return;
    }
    const int answer =
        AskButtonQuestion(QStringLiteral("Would you like a Map or Directions?"), 5, QString());
    // 1 is the map and 2 the directions; any other answer opens nothing.
    if (answer == 1) {
        OpenFileWithShell(link + encodedAddress, QStringLiteral("OPEN"));
    } else if (answer == 2) {
        const QString site = UserPOSSiteName();
        // The key is 64-bit: read as text and converted exactly.
        const qint64 siteId = core::GetFieldValueByKey(QStringLiteral("COMPANYADDRESSES"),
                                                       QStringLiteral("SYSUNIQUEID"), site,
                                                       QStringLiteral("SITENAME"))
                                  .toLongLong();
        // A user whose site has no address starts the directions wherever
        // the map provider starts them.
        QString start;
        // An unknown site, or a value that is not a number, converts to 0, and the start stays
        // empty. If there is an ID but its address cannot be had, nothing is opened.
        if (siteId != 0) {
            DeliveryAddress from;
            if (!documentHost().GetDeliveryAddressByID(siteId, false, from))
                return;
            start = QStringList{from.Address1, from.Address2, from.Address3, from.PostalCode, from.State, from.City,
                                from.Country}
                        .join(QLatin1Char(','));
        }
        // saddr is the start and daddr the destination. Both are encoded separately, so that only
        // the "&" written here divides them.
        OpenFileWithShell(MapDirectionsAddress() + QStringLiteral("saddr=") +
                              QString::fromLatin1(QUrl::toPercentEncoding(start, ",")) + QStringLiteral("&daddr=") +
                              encodedAddress,
                          QStringLiteral("OPEN"));
    }
}

// --- the workstation

QString GetRemoteClientName(int InfoClass)
{
    // "UNKNOWN" is also what GetWorkstationName compares with to see that there is no client name,
    // so the two have to change together.
    static const QString unknown = QStringLiteral("UNKNOWN");
    if (InfoClass != kClientNameInfoClass)
        return unknown;
    // The name is upper-cased and trimmed, and a blank one counts as unknown.
    const QString client = os::terminalClientName().trimmed().toUpper();
    return client.isEmpty() ? unknown : client;
}

// Asked for the terminal client, it gives that name if there is one and otherwise falls back to
// this computer's own name, cut to 256 characters.
QString GetWorkstationName(bool UseTerminalClient)
{
    if (UseTerminalClient) {
        const QString client = GetRemoteClientName(kClientNameInfoClass);
        if (client != QLatin1String("UNKNOWN"))
            return client;
    }
    return os::computerName().left(256);
}

void BrowseForComputer(QString &ComputerName)
{
    // The longest display name the shell's browser hands back.
    constexpr int kMaxComputerName = 260;
    // Cleared before the dialog opens, so cancelling leaves the caller with an empty name and not
    // with the one it passed in.
    ComputerName.clear();
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Browse for Computer"));
    dialog.setLabelText(QStringLiteral("Computer"));
    dialog.setInputMode(QInputDialog::TextInput);
    // Offers this computer's own name, not that of a terminal client, as the starting value.
    dialog.setTextValue(GetWorkstationName(false));
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(kMaxComputerName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The length is cut again here, since the limit on the input field applies only if the
    // dialog's line edit was found.
    ComputerName = dialog.textValue().trimmed().left(kMaxComputerName);
}

} // namespace core
