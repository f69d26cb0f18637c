#include "reportprocessing.h"

#include "core/messagedialog.h"

namespace common {

QString &ActiveFormNameAtRun()
{
    static QString name;
    return name;
}

bool CheckReportProcessingOnClose(const QString &FormName)
{
    if (ActiveFormNameAtRun().isEmpty() || FormName != ActiveFormNameAtRun())
        return true;
    core::ShowMessageDialog(kReportStillProcessing, core::MsgKind::Information, ui::BtnOK);
    return false;
}

} // namespace common
