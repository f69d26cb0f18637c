/*
 * Matches a closing form against two names held apart, a shared static one and the run state's
 * screen.
 */
#include "reportprocessing.h"

#include "core/messagedialog.h"
#include "core/runstate.h"

namespace common {

QString &ActiveFormNameAtRun()
{
    static QString name;
    return name;
}

bool CheckReportProcessingOnClose(const QString &FormName)
{
    const QString &screen = core::run().ReportProcessingScreen;
    // Without the emptiness tests a nameless form would count as busy when nothing runs.
    const bool busy = (!ActiveFormNameAtRun().isEmpty() && FormName == ActiveFormNameAtRun())
                      || (!screen.isEmpty() && FormName == screen);
    if (!busy)
        return false;
    core::ShowMessageDialog(kReportStillProcessing, core::MsgKind::Information, ui::BtnOK);
    return true;
}

} // namespace common
