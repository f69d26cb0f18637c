#pragma once
// The tabs of a call-centre ticket below its header: the ticket's follow-up
// actions, its service level and response steps, the fields its call style
// shows, and the time line of its actions.

#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

namespace db {
class SqlDataSet;
}
namespace ui {
class TTimeLine;
}
namespace common {
class TRecordScreen;
struct RecordScreenSpec;
}

namespace crm {

// The ticket's action lines and service steps as rows of the Detail page, declared on the call
// centre's spec: detailRows index 0 = action lines (dataSet "qryDetailLines_", table CALLNOTEACTIONS,
// link TICKETID), index 1 = steps (dataSet "qryServiceResponse_", table CALLNOTESTEPS, link TICKETID),
// both placedByScreen. The call centre calls this while building its RecordScreenSpec.
void DeclareCallActionRows(common::RecordScreenSpec &Spec);

// The tabs below the ticket header. The call centre makes the QTabWidget "pcNotes" with its own
// pages "Call Notes", "Call Resolution Information", "Additional Fields" (names tsCallNotes,
// tsResolution, tsAdditionalFields), then constructs this, which inserts "Action Information",
// "Service Level", "Service Response", "Style Information", "Time Line" in their order among them.
class TCallActionTabs : public QObject {
    Q_OBJECT
public:
    TCallActionTabs(common::TRecordScreen &Screen, QTabWidget &Tabs);
    ~TCallActionTabs() override;
    // The dataset the strip's Add/Save/Cancel/Delete act on for the tab shown (actions on
    // "Action Information", steps on "Service Response"), or null: the ticket.
    db::SqlDataSet *activeDataSet() const;
    // Add and Delete shown / enabled for the tab shown (hidden on the service tabs; disabled on the
    // action tab for a style that is not modifiable).
    bool addDeleteShown() const;
    bool addDeleteAllowed() const;
    // Posts pending action line, then step (the screen posts the ticket between by calling
    // postPendingLines() before its own post and postPendingStep() after).
    bool postPendingLines();
    bool postPendingStep();
    bool stepPending() const;
    // The shown ticket changed (scroll, post, open): style rows, time line, tab captions.
    void ticketShown();
    // The service tabs shown or hidden (CRMRULES.SERVICELEVELTRACKING); the action tab shown or hidden
    // (ACTIONREQUIRED).
    void setServiceTabsVisible(bool Visible);
    void setActionTabVisible(bool Visible);
    // Back to "Call Notes" (returning to the List page).
    void showFirstTab();
    // The time line, for tests and the road.
    ui::TTimeLine *timeLine() const;
signals:
    // The tab changed: the screen re-evaluates its action states (updateActions()).
    void tabChanged();

private:
    common::TRecordScreen &m_screen;
    QTabWidget &m_tabs;
    QPointer<ui::TTimeLine> m_timeLine;
};

} // namespace crm
