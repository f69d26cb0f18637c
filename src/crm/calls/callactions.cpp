#include "crm/calls/callactions.h"

#include "common/recordscreen.h"
#include "platform/ui/timeline.h"

#include <QTabWidget>

namespace crm {

void DeclareCallActionRows(common::RecordScreenSpec &Spec)
{
    Q_UNUSED(Spec);
}

TCallActionTabs::TCallActionTabs(common::TRecordScreen &Screen, QTabWidget &Tabs)
    : QObject(&Screen), m_screen(Screen), m_tabs(Tabs)
{
}

TCallActionTabs::~TCallActionTabs() = default;

db::SqlDataSet *TCallActionTabs::activeDataSet() const { return nullptr; }
bool TCallActionTabs::addDeleteShown() const { return true; }
bool TCallActionTabs::addDeleteAllowed() const { return true; }
bool TCallActionTabs::postPendingLines() { return true; }
bool TCallActionTabs::postPendingStep() { return true; }
bool TCallActionTabs::stepPending() const { return false; }
void TCallActionTabs::ticketShown() {}
void TCallActionTabs::setServiceTabsVisible(bool Visible) { Q_UNUSED(Visible); }
void TCallActionTabs::setActionTabVisible(bool Visible) { Q_UNUSED(Visible); }
void TCallActionTabs::showFirstTab() {}
ui::TTimeLine *TCallActionTabs::timeLine() const { return m_timeLine; }

} // namespace crm
