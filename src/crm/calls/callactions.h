#pragma once
// The tabs of a call-centre ticket below its header: the ticket's follow-up
// actions, its service level and response steps, the fields its call style
// shows, and the time line of its actions.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace db {
class SqlDataSet;
}
namespace ui {
class TFormBuilder;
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

protected:
    // The action grid's own pop-up menu ("pmnuActions").
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *tabOf(const QString &Name, QWidget *Frame);
    void buildServiceLevel();
    void buildStyleTab();
    void buildActionMenu();
    void tabTurned();
    void readStyle();
    void applyStyle();
    void refreshTimeLine();
    void emailAction();

    common::TRecordScreen &m_screen;
    QTabWidget &m_tabs;
    std::unique_ptr<ui::TFormBuilder> m_builder;
    QWidget *tsActionInformation = nullptr;
    QWidget *tsServiceLevel = nullptr;
    QWidget *tsServiceResponse = nullptr;
    QWidget *tsStyleInformation = nullptr;
    QWidget *tsTimeLine = nullptr;
    QMenu *pmnuActions = nullptr;
    QPointer<ui::TTimeLine> m_timeLine;
    // The call style of the ticket shown, as read with it.
    struct Style {
        QString name;
        bool found = false;
        bool modifiable = false; // a style not found allows no adding or deleting
        QHash<QString, bool> flags;
    } m_style;
    struct StyleRowWidgets {
        QString flag;
        QLabel *label = nullptr;
        QWidget *editor = nullptr;
    };
    QList<StyleRowWidgets> m_styleRows;
    QPointer<QWidget> m_previous;
    bool m_turningBack = false;
};

} // namespace crm
