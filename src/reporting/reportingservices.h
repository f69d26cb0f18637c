#pragma once
// Services of reporting, inquiries and output that other subsystems call.

#include "reporting/outpututilities.h"
#include "reporting/printoptions.h"

#include <QString>
#include <QStringList>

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

} // namespace reporting
