#include "jobs/jobtouchpad.h"

#include "documents/touchpadactions.h"
#include "jobs/frmjoborders.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QTabWidget>

namespace jobs {

namespace {

const QString kOrderScreen = QStringLiteral("Jobs");

// A new line as Add makes it on the "Job Line" page (on another line-entry
// page Add would add a row of that page's own).
bool addJobLine(TfrmJobOrders &Screen)
{
    if (QTabWidget *pages = Screen.lineEntryPages())
        if (QWidget *line = Screen.findChild<QWidget *>(QStringLiteral("tsJobLine")))
            pages->setCurrentWidget(line);
    Screen.acAdd->execute();
    return Screen.documentLines() && Screen.documentLines()->state() == db::DataSetState::Insert;
}

documents::TOrderTouchPad *touchPadOf(TfrmJobOrders &Screen)
{
    return Screen.findChild<documents::TOrderTouchPad *>(QStringLiteral("TouchPad") + kOrderScreen,
                                                         Qt::FindDirectChildrenOnly);
}

} // namespace

void CreateJobTouchpad(TfrmJobOrders &Screen)
{
    if (!touchPadOf(Screen))
        new documents::TOrderTouchPad(&Screen, kOrderScreen, [screen = &Screen] { return addJobLine(*screen); });
}

bool LoadJobTouchpad(TfrmJobOrders &Screen)
{
    documents::TOrderTouchPad *pad = touchPadOf(Screen);
    return pad && pad->Load();
}

} // namespace jobs
