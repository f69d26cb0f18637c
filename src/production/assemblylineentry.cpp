/*
 * Joins the assembly order screen to two shared entry helpers, a touch pad and speed entry, by
 * handing them callbacks and the object names of the screen's controls. The touch pad adds a line
 * through addLine, which runs the screen's own add action and reports whether a row is being
 * inserted. Speed entry gets its switch and its order from assemblyOrderState through callbacks,
 * so each call sees the current setting.
 */
#include "production/assemblylineentry.h"

#include "documents/linespeedentry.h"
#include "documents/touchpadactions.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "production/frmassemblyorders.h"

#include <QTabWidget>

namespace production {

namespace {

// The line editors speed entry walks, in their tab order, with the hints it
// lists them under.
const documents::SpeedEntryField kSpeedEntryFields[] = {{"edtLineNo", "Line No"},
                                                         {"cbxLineType", "Line Type"},
                                                         {"edtCode", "Code"},
                                                         {"edtLineDescription", "Description"},
                                                         {"edtUnit", "Unit"},
                                                         {"edtLineOrderQty", "Order Qty"},
                                                         {"edtUnitCost", "Unit Cost"},
                                                         {"edtStepName", "Step"},
                                                         {"cbxLineStatus", "Line Status"},
                                                         {"cbxRunOrSetup", "Run or Setup"},
                                                         {"edtPositionReference", "Position Reference"}};

// False as well when the screen has no lines dataset.
bool inserting(const TfrmAssemblyOrders &Screen)
{
    return Screen.qryDetailLines_ && Screen.qryDetailLines_->state() == db::DataSetState::Insert;
}

} // namespace

TAssemblyLineEntry::TAssemblyLineEntry(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("AssemblyLineEntry"));
    m_touchPad = new documents::TOrderTouchPad(Screen, QStringLiteral("Assembly"), [this] { return addLine(); });
    // The order callback spells out its reference return type because a deduced one would be a
    // plain QString, a copy instead of the stored order itself.
    m_speedEntry = new documents::TLineSpeedEntry(
        Screen, {.linePage = QStringLiteral("tsAssemblyLine"),
                 .linePanel = QStringLiteral("pnlAssemblyLine"),
                 .fields = kSpeedEntryFields,
                 .rulesTable = QStringLiteral("ASSEMBLYRULES"),
                 .orderColumn = QStringLiteral("SPEEDENTRYORDERAO"),
                 .enabled = [] { return assemblyOrderState().SpeedEntry; },
                 .order = []() -> QString & { return assemblyOrderState().SpeedEntryOrder; }});
}

bool TAssemblyLineEntry::LoadTouchPad()
{
    return m_touchPad && m_touchPad->Load();
}

bool TAssemblyLineEntry::addLine()
{
    // The line page is brought forward before the add, so the new row starts with its editors'
    // page in front. Without the tab widget or the page, the add still runs.
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(QStringLiteral("tsAssemblyLine")))
            pages->setCurrentWidget(line);
    // Success is judged by the dataset's state after the action, so an add that leaves no row in
    // insert gives the touch pad false.
    m_screen->acAdd->execute();
    return inserting(*m_screen);
}

QString TAssemblyLineEntry::speedEntryOrder() const
{
    return m_speedEntry->speedEntryOrder();
}

void TAssemblyLineEntry::SetSpeedEntryOrder()
{
    m_speedEntry->SetSpeedEntryOrder();
}

} // namespace production
