#include "production/assemblylineentry.h"

#include "common/sqlbuilders.h"
#include "core/messagedialog.h"
#include "documents/pickers.h"
#include "documents/speedentry.h"
#include "documents/touchpadactions.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "production/frmassemblyorders.h"

#include <QAction>
#include <QKeyEvent>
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

bool inserting(const TfrmAssemblyOrders &Screen)
{
    return Screen.qryDetailLines_ && Screen.qryDetailLines_->state() == db::DataSetState::Insert;
}

} // namespace

TAssemblyLineEntry::TAssemblyLineEntry(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("AssemblyLineEntry"));
    // Enter in the last editor stores the line typed before the next one
    // starts; a refused save keeps it on screen with its message.
    m_addAfterLast = new QAction(this);
    connect(m_addAfterLast, &QAction::triggered, this, [this] {
        db::SqlDataSet *lines = m_screen ? m_screen->qryDetailLines_ : nullptr;
        if (!lines)
            return;
        if (lines->isEditing()) {
            m_screen->acSave->execute();
            if (lines->isEditing())
                return;
        }
        addLine();
    });
    m_touchPad = new documents::TOrderTouchPad(Screen, QStringLiteral("Assembly"), [this] { return addLine(); });
    documents::SetSpeedEntryFields(linePanel(), kSpeedEntryFields, this);
    if (Screen->qryDetailLines_)
        Screen->qryDetailLines_->afterInsert = [this, earlier = Screen->qryDetailLines_->afterInsert](db::DataSet &ds) {
            if (earlier)
                earlier(ds);
            focusFirstEditor();
        };
    connect(Screen->pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (m_screen && m_screen->pcMaster->currentWidget() == m_screen->tsLines)
            focusFirstEditor();
    });
    ui::TAction *order = Screen->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder"));
    if (order)
        order->setHandler([this] { core::RunHandler([this] { SetSpeedEntryOrder(); }); });
}

QWidget *TAssemblyLineEntry::linePanel() const
{
    return m_screen ? m_screen->findChild<QWidget *>(QStringLiteral("pnlAssemblyLine")) : nullptr;
}

bool TAssemblyLineEntry::LoadTouchPad()
{
    return m_touchPad && m_touchPad->Load();
}

bool TAssemblyLineEntry::addLine()
{
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(QStringLiteral("tsAssemblyLine")))
            pages->setCurrentWidget(line);
    m_screen->acAdd->execute();
    return inserting(*m_screen);
}

QString TAssemblyLineEntry::speedEntryOrder() const
{
    const QString stored = assemblyOrderState().SpeedEntryOrder;
    if (!stored.trimmed().isEmpty())
        return stored;
    QString order;
    documents::GetSpeedEntryOrderText(linePanel(), true, order);
    return order;
}

void TAssemblyLineEntry::focusFirstEditor()
{
    if (!assemblyOrderState().SpeedEntry || !m_screen || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return;
    documents::FocusNamedControl(linePanel(), speedEntryOrder());
}

bool TAssemblyLineEntry::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && m_screen && assemblyOrderState().SpeedEntry && inserting(*m_screen)) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *current = qobject_cast<QWidget *>(Watched);
            const QString order = speedEntryOrder();
            core::RunHandler([this, current, order] {
                documents::FocusNextSpeedEntryControl(current, linePanel(), m_addAfterLast, order);
            });
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TAssemblyLineEntry::SetSpeedEntryOrder()
{
    if (!assemblyOrderState().SpeedEntry)
        return;
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *line = m_screen->findChild<QWidget *>(QStringLiteral("tsAssemblyLine"))) {
            pages->setCurrentWidget(line);
            line->setFocus();
        }
    QString all;
    documents::GetSpeedEntryOrderText(linePanel(), true, all);
    const QString chosen = documents::ChooseListOrder(all, speedEntryOrder(), QStringLiteral("Set Speed Entry Order"));
    if (chosen.trimmed().isEmpty())
        return;
    assemblyOrderState().SpeedEntryOrder = chosen;
    // SPEEDENTRYORDER is the computed view of the stored SPEEDENTRYORDERAO.
    common::UpdateColumnForAllRows(QStringLiteral("ASSEMBLYRULES"), QStringLiteral("SPEEDENTRYORDERAO"), chosen);
}

} // namespace production
