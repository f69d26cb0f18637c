#pragma once
// Services of reporting, inquiries and output that other subsystems call.

#include "reporting/outpututilities.h"
#include "reporting/printoptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class OutputHost;
}

namespace reporting {

// The output routines as the core asks them; the program installs it
// (core::installOutputHost).
core::OutputHost &outputHost();

// In queue mode: one timer per active "Interval" output schedule ticked
// for today, with the schedule's INTERVAL in minutes.
bool CreateIntervalScheduleTimers();
// The condition on today's weekday column ("and MONDAY=1" ...).
QString GetWeekdayScheduleCondition();
// Adds one WEBSERVICELOG row for a script request of the web service, in a
// transaction of its own that commits at once, on the calling thread's
// attachment.
void LogWebServiceCall(const QString &ScriptName, const QString &RemoteIP);

// One reading of a serial device (a scale, a reader) for the script function
// ReadComPort: Mode "CONTINUOUS" (any case) takes the first whole record of
// a stream, any other text the first record; EndOfDataChar is the end
// character's code as decimal text ("13", carriage return). Result is empty
// when nothing whole was read.
void ReadComPortText(const QString &Port, int TimeoutSeconds, const QString &EndOfDataChar, QString &Result,
                     const QString &Mode, int Baudrate);

// The device a port name stands for: COMn and LPTn through the machine
// settings SerialPorts\COMn and SerialPorts\LPTn (COMn else /dev/ttyS(n-1),
// LPTn else /dev/usb/lp(n-1)); anything else is a device or file named as
// it is.
QString PortDeviceName(const QString &Port);
// A receipt printer's command line to a port: a CommandLine naming a
// program (".exe" or ".bat", as written) runs that program instead, the
// text after its extension as its arguments, and only when the program
// lies in the program folder or a folder of the machine setting
// Devices\AllowedProgramFolders; any other program is refused as the shell
// refuses programs. Nothing goes to the port either way; otherwise a comma list of one to ten decimal character
// codes, the first item perhaps beginning with "[port]" in place of Port,
// written in one write. Port "NOPORT" does nothing. A port name holding
// "COM" has its serial port set up once for the run first. Nothing is ever
// reported: a missing device, a busy port, a code that is no number or
// more than ten codes leave the device untouched.
void SendEscPosCommand(const QString &CommandLine, const QString &Port);
// Text to a port unchanged (one byte a character, no line break added),
// with the COM set-up above; "NOPORT" does nothing; errors are silent.
void WriteTextToPort(const QString &Text, const QString &Port);

// The printer the program prints to when none is named: the one set last
// (GetPrinterPortName sets it), else the print system's default.
QString CurrentPrinterName();
void SetCurrentPrinter(const QString &PrinterName);
// The current printer opened for its print queue: its name and the
// device address the print system keeps for it; none when there is no such
// queue.
struct PrinterHandle {
    QString Name;
    QString DeviceUri;
};
std::optional<PrinterHandle> OpenCurrentPrinter();
// The device part of a print queue's device address that a port write can
// reach ("serial:/dev/ttyS0?baud=9600" -> "/dev/ttyS0", "parallel:",
// "usb:" and "file:" alike); "NOPORT" for a network or unknown queue.
QString PrinterPortOfDeviceUri(const QString &Uri);
// The port of an installed printer (the exact name of the printer list):
// it becomes the current printer and its queue's device is the port;
// "NOPORT" for a printer not installed, a queue that cannot be opened or
// one on the network.
QString GetPrinterPortName(const QString &PrinterName);

inline const QString kNoPort = QStringLiteral("NOPORT");

} // namespace reporting
