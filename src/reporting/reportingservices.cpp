/*
 * Gives the core and other subsystems their way into reporting, and writes text and character
 * codes to serial and printer ports. The core's calls come in through one host object that passes
 * them to the routines of the reporting namespace. Port writes take one path: a COM set-up where
 * the port name holds "COM", then PortDeviceName for the device, then a single write of the bytes.
 * The printer routines share one remembered name, which GetPrinterPortName changes as a side
 * effect, so a later OpenCurrentPrinter answers for that printer.
 */
#include "reportingservices.h"
#include "reporting/emailroutines.h"

#include "core/fieldlookups.h"
#include "core/iomodule.h"
#include "core/messagedialog.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/providers.h"
#include "core/workstation.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "platform/os/printers.h"
#include "platform/os/serialport.h"
#include "platform/settings/settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/outpututilities.h"
#include "reporting/queue/outputqueue.h"
#include "reporting/queue/outputschedule.h"
#include "reporting/viewers/frmanalysis.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QRegularExpression>
#include <QTimer>

namespace reporting {

void LogWebServiceCall(const QString &ScriptName, const QString &RemoteIP)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into WEBSERVICELOG (SCRIPTNAME,REMOTEIPADDRESS)"
                                   " values(:SCRIPTNAME,:REMOTEIPADDRESS)"),
                    {{QStringLiteral("SCRIPTNAME"), ScriptName}, {QStringLiteral("REMOTEIPADDRESS"), RemoteIP}}, &t);
    });
}

// Qt numbers the days 1 (Monday) to 7 (Sunday), so Sunday reads index 6; an invalid date has day 0
// and no entry here, so the schedule clock must give a valid one. The text begins with "and" and
// no blank: the caller's statement must already have a condition and end in a blank.
QString GetWeekdayScheduleCondition()
{
    static const char *const days[] = {"and MONDAY=1", "and TUESDAY=1", "and WEDNESDAY=1", "and THURSDAY=1",
                                       "and FRIDAY=1", "and SATURDAY=1", "and SUNDAY=1"};
    return QString::fromLatin1(days[ScheduleNow().date().dayOfWeek() - 1]);
}

bool CreateIntervalScheduleTimers()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !core::run().QueueServiceMode)
        return true;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select SYSUNIQUEID, INTERVAL from OUTPUTSCHEDULE "
                               "where SCHEDULETYPE=:ST and ISACTIVE=1 ")
                    + GetWeekdayScheduleCondition(),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("ST"), QStringLiteral("Interval"));
    q.execute();
    while (q.next()) {
        // The data module is the parent and deletes the timer with itself. An interval of 15 gives
        // 900000 ms; NULL or 0 reads as 0 and is raised to 1, since a QTimer at zero fires on
        // every pass of the event loop.
        auto *timer = new QTimer(dm);
        // A schedule without its minutes runs each minute, never in a loop.
        timer->setInterval(std::max(1, q.value(1).toInt()) * 60000);
        // The tag is the position the timer gets in the list by the append below, so the size must
        // be read first: with two timers in the list the new one is tagged 2.
        timer->setProperty("tag", dm->IntervalScheduleTimers.size());
        QObject::connect(timer, &QTimer::timeout, dm, &core::TdmModule::OutputScheduleOnTimer);
        dm->IntervalScheduleTimers.append({q.value(0).toString(), timer});
        timer->start();
    }
    return true;
}

namespace {

// The reporting:: in front of the calls matters: inside the class the plain name would find the
// override itself and call it without end. Several overrides answer true whatever the routine did,
// so there true means only that the call came back.
class ReportingOutputHost final : public core::OutputHost {
public:
    bool CreateIntervalScheduleTimers() override { return reporting::CreateIntervalScheduleTimers(); }
    bool RefreshIntervalScheduleTimers() override { return reporting::RefreshIntervalScheduleTimers(); }
    bool RunDueFixedSchedules() override { return reporting::RunDueFixedSchedules(); }
    bool ProcessOutputQueue() override
    {
        reporting::ProcessOutputQueue();
        return true;
    }
    bool QueueScheduledOutput(const QString &ScheduleId) override
    {
        return reporting::QueueScheduledOutput(ScheduleId);
    }
    bool PrintTextLines(const QStringList &Lines) override { return reporting::PrintTextLines(Lines); }
    bool ClearOutputQueueLog() override
    {
        reporting::ClearOutputQueueLog();
        return true;
    }
    // The user's mail client is the program's own window over the company's
    // outgoing server: true only when the message was sent.
    bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                                bool ShowForEditing, bool RequestReceipt, const QStringList &Attachments,
                                const QStringList &Recipients, const QString &SenderName) override
    {
        // The argument order differs from the override's: the sender's name moves up to fourth
        // place, and recipients go before attachments. Both are string lists, so a swap would
        // still compile.
        return reporting::SendEmailThroughClient(Subject, Body, SenderAddress, SenderName, Recipients, Attachments,
                                                 RequestReceipt, ShowForEditing);
    }
    bool RefreshAnalysisData(int PanelIndex) override { return reporting::RefreshDesktopAnalysis(PanelIndex); }
    bool GetReportSingleCriterion(const QString &ReportName, QString &Criterion) override
    {
        return reporting::GetReportSingleCriterion(ReportName, Criterion);
    }
    bool GetSectionHTML(const QString &SectionName, QString &Html) override
    {
        Html = reporting::GetSectionHTML(SectionName);
        return true;
    }
    bool ComposeEmailTo(const QString &Address, bool EvenIfBlank) override
    {
        reporting::ComposeEmailTo(Address, EvenIfBlank);
        return true;
    }
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &Args) override
    {
        return reporting::RunOutputByNameFromWorker(Args);
    }
    // Nothing to move unless the company keeps its layouts in the database.
    bool StoreReportLayoutsInDatabase() override
    {
        reporting::StoreReportLayoutsInDatabase();
        return true;
    }

private:
    static bool unavailable() { return core::ReportUnavailable(core::kReportsUnavailable); }
};

} // namespace

core::OutputHost &outputHost()
{
    static ReportingOutputHost host;
    return host;
}

void ReadComPortText(const QString &Port, int TimeoutSeconds, const QString &EndOfDataChar, QString &Result,
                     const QString &Mode, int Baudrate)
{
    core::TIOModule io;
    // Only "CONTINUOUS" gives mode 0. The end character arrives as decimal text, so "13" becomes
    // 13, and text that is no number becomes 0.
    const int mode = Mode.compare(QLatin1String("CONTINUOUS"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    io.AReadComPort(Port, TimeoutSeconds, Result, mode, Baudrate, EndOfDataChar.trimmed().toInt());
}

namespace {

// The COM set-up once for the run: the text from the port name's fourth
// character on is the port number; a name where that is no number ends
// the write.
bool setUpComPortOnce(const QString &Port)
{
    if (!Port.toUpper().contains(QLatin1String("COM")) || core::run().SerialPortsSetUp)
        return true;
    bool number = false;
    // "COM3" gives 3; "COM" alone leaves an empty text, which is no number, and the caller then
    // stops without writing.
    const int portNumber = Port.mid(3).trimmed().toInt(&number);
    if (!number)
        return false;
    try {
        core::OpenComPortByNumber(portNumber);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// A drawer or display program named in place of codes. Such a text comes
// from settings and scripts, so only a program of a folder this machine
// allows is started (with its parameters as arguments, no command
// interpreter); any other is passed to the shell routine, which refuses
// programs with its message.
void runPortProgram(const QString &CommandLine)
{
    const QString expanded = core::ExpandPath(CommandLine.trimmed());
    // The program needs no quotes around it: the line is cut behind the extension that ends first.
    // In "/opt/drawer.exe 5" the extension is at 11, so end is 15, the program is
    // "/opt/drawer.exe" and the parameters are "5". Without an extension the whole text is the
    // program.
    qsizetype end = -1;
    for (const QLatin1String extension : {QLatin1String(".exe"), QLatin1String(".bat")}) {
        const qsizetype at = expanded.indexOf(extension);
        if (at >= 0 && (end < 0 || at + 4 < end))
            end = at + 4;
    }
    const QString program = end < 0 ? expanded : expanded.left(end).trimmed();
    const QString parameters = end < 0 ? QString() : expanded.mid(end).trimmed();
    QStringList folders = AllowedFoldersOfSetting(QStringLiteral("Devices\\AllowedProgramFolders"));
    const QString appFolder = QFileInfo(core::run().AppPath).canonicalFilePath();
    if (!appFolder.isEmpty())
        folders << appFolder;
    const QFileInfo info(program);
    if (info.isFile() && PathInFolders(program, folders)) {
        // The program is started by its resolved path, links followed, with its own folder as the
        // working directory; the call does not wait for it to end.
        const QString real = info.canonicalFilePath();
        QProcess::startDetached(real, QProcess::splitCommand(parameters), QFileInfo(real).absolutePath());
        return;
    }
    core::OpenFileWithShell(program, QStringLiteral("OPEN"));
}

// One byte a character, as the workstation's Western code page writes it.
QByteArray portBytes(const QString &Text)
{
    return Text.toLatin1();
}

} // namespace

QString PortDeviceName(const QString &Port)
{
    const QString name = Port.trimmed();
    static const QRegularExpression lpt(QStringLiteral("^LPT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lpt.match(name);
    if (!m.hasMatch())
        return core::ComPortDeviceByName(name);
    const QString mapped = settings::readString(settings::Hive::LocalMachine,
                                                settings::productKey() + QStringLiteral("\\SerialPorts\\LPT")
                                                    + m.captured(1));
    if (!mapped.trimmed().isEmpty())
        return mapped.trimmed();
    // LPT numbers count from 1 and the device files from 0, so LPT2 without a machine setting
    // gives /dev/usb/lp1.
    return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
}

void SendEscPosCommand(const QString &CommandLine, const QString &Port)
{
    // Tested before the port, so a program is started even when the port is "NOPORT".
    if (CommandLine.contains(QLatin1String(".exe")) || CommandLine.contains(QLatin1String(".bat"))) {
        runPortProgram(CommandLine);
        return;
    }
    if (Port == kNoPort)
        return;
    if (!setUpComPortOnce(Port))
        return;
    QStringList codes = core::ParseCommaText(CommandLine);
    if (codes.isEmpty())
        return;
    QString port = Port;
    QString &first = codes.first();
    // With "[COM2]27" the closing bracket is at 5, so the port is "COM2" and "27" stays as the
    // first code. "[COM2],27" leaves an empty first item, which is no number, and nothing is
    // written.
    if (const qsizetype open = first.indexOf(QLatin1Char('[')); open >= 0) {
        const qsizetype close = first.indexOf(QLatin1Char(']'));
        // The name from the item's second character on, as written.
        port = close > 0 ? first.mid(1, close - 1) : first.mid(1);
        first.remove(QLatin1Char('[') + port + QLatin1Char(']'), Qt::CaseInsensitive);
    }
    // All codes are read before the device is touched, so one bad item, wherever it stands, means
    // that no part of the command is sent.
    QString text;
    for (const QString &code : std::as_const(codes)) {
        bool number = false;
        const int value = code.trimmed().toInt(&number);
        if (!number)
            return;
        text += QChar(char16_t(value));
    }
    // More than ten codes: the port is opened and closed, nothing written.
    os::writeToDevice(PortDeviceName(port), codes.size() <= 10 ? portBytes(text) : QByteArray());
}

void WriteTextToPort(const QString &Text, const QString &Port)
{
    if (Port == kNoPort)
        return;
    if (!setUpComPortOnce(Port))
        return;
    os::writeToDevice(PortDeviceName(Port), portBytes(Text));
}

namespace {
// Empty means that no printer was set; CurrentPrinterName then asks the print system at each call,
// so a changed default is followed.
QString &currentPrinter()
{
    static QString name;
    return name;
}
} // namespace

QString CurrentPrinterName()
{
    return currentPrinter().isEmpty() ? os::defaultPrinterName() : currentPrinter();
}

void SetCurrentPrinter(const QString &PrinterName)
{
    currentPrinter() = PrinterName;
}

std::optional<PrinterHandle> OpenCurrentPrinter()
{
    const QString name = CurrentPrinterName();
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QString uri = os::printerDeviceUri(name);
    if (uri.trimmed().isEmpty())
        return std::nullopt;
    return PrinterHandle{name, uri.trimmed()};
}

QString PrinterPortOfDeviceUri(const QString &Uri)
{
    const QString uri = Uri.trimmed();
    const qsizetype colon = uri.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return kNoPort;
    const QString scheme = uri.left(colon).toLower();
    if (scheme != QLatin1String("serial") && scheme != QLatin1String("parallel") && scheme != QLatin1String("usb")
        && scheme != QLatin1String("file"))
        return kNoPort;
    QString path = uri.mid(colon + 1);
    if (const qsizetype query = path.indexOf(QLatin1Char('?')); query >= 0)
        path.truncate(query);
    // "file:///tmp/out" and "file:/tmp/out" name the same file.
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    // Decoded only after the query is cut off, so an encoded question mark stays part of the path:
    // "file:/tmp/a%3Fb" gives "/tmp/a?b".
    path = QUrl::fromPercentEncoding(path.toUtf8());
    // A USB queue addressed by maker and model ("usb://Maker/Model") names no
    // device this program can write to.
    return path.startsWith(QLatin1Char('/')) ? path : kNoPort;
}

QString GetPrinterPortName(const QString &PrinterName)
{
    if (PrinterName.isEmpty() || !os::printerNames().contains(PrinterName))
        return kNoPort;
    // From here on the printer stays the current one, even where the answer is "NOPORT" because
    // its queue is on the network or has no address. An empty or unknown name has already returned
    // and leaves the current printer as it was.
    SetCurrentPrinter(PrinterName);
    const std::optional<PrinterHandle> printer = OpenCurrentPrinter();
    return printer ? PrinterPortOfDeviceUri(printer->DeviceUri) : kNoPort;
}

} // namespace reporting
