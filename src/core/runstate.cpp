/*
 * Reads the system locale into a FormatSettings and holds the process's one RunState, which
 * resetRun sets back to its defaults together with the core's and the subsystems' settings.
 */
#include "runstate.h"

#include "core/coresettings.h"
#include "core/settingsreaders.h"

namespace core {

FormatSettings FormatSettings::capture()
{
    FormatSettings f;
    f.locale = QLocale::system();
    f.currencyString = f.locale.currencySymbol();
    // at(0) needs a non-empty text, hence the fallbacks.
    f.decimalSeparator = f.locale.decimalPoint().isEmpty() ? QLatin1Char('.') : f.locale.decimalPoint().at(0);
    f.thousandSeparator = f.locale.groupSeparator().isEmpty() ? QLatin1Char(',') : f.locale.groupSeparator().at(0);
    f.shortDateFormat = f.locale.dateFormat(QLocale::ShortFormat);
    f.longTimeFormat = f.locale.timeFormat(QLocale::LongFormat);
    return f;
}

RunState &run()
{
    static RunState state;
    return state;
}

void resetRun()
{
    // Assigned in place: references obtained from run() stay valid.
    run() = RunState{};
    coreSettings() = CoreSettings{};
    ResetSubsystemSettings();
}

} // namespace core
