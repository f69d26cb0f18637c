/*
 * Resets all seven output arguments to zero or empty, shows a message that the dialog is not
 * available yet, and returns false as a cancelled dialog would.
 */
#include "reporting/developer/frmnewdataoutput.h"

#include "core/messagedialog.h"

namespace reporting {

bool ShowNewDataOutput(int &OutputType, QString &OutputName, QString &NameToCopy, double &CopyKey,
                       QString &ReportFileName, QString &CopyName, int &OutputUse)
{
    OutputType = 0;
    OutputName.clear();
    NameToCopy.clear();
    CopyKey = 0;
    ReportFileName.clear();
    CopyName.clear();
    OutputUse = 0;
    core::ShowInformationMessage(QStringLiteral("New Data Output is not available yet"));
    return false;
}

} // namespace reporting
