#pragma once
// "Assignment": one assignment of the board with its bookings, resources,
// required capabilities, warnings and shortages. It stays open beside the
// board (not modal), one at a time; every change is committed at once and
// has the open board reload its bars (and its unassigned lists after a
// booking changed), so what the planner sees there never lags behind.

#include "platform/ui/screenform.h"
#include "service/board/assignmenticons.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
struct ButtonEditorItem;
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
class TGrid;
class TGridDBTableView;
}

namespace service {

// The pages in their order (the page index of the page control).
enum class AssignmentPage { Header = 0, Bookings, Resources, Capabilities, Warnings, Shortages };

// The rules of the dialog by the assignment's type, apart from the widgets.
// Bookings of an "Activity" or "Ticket Action" are kept by their own
// screens; an activity's resources too, while a ticket action's resources
// may be edited but not added here.
bool AssignmentPageReadOnly(AssignmentPage Page, const QString &AssignmentType);
bool AssignmentPageAllowsAdd(AssignmentPage Page, const QString &AssignmentType);
// Weight and volume mean something only for what is carried: "Delivery"
// and "Sales".
bool AssignmentShowsWeightAndVolume(const QString &AssignmentType);

// The record picker of a booking of that type: its lookup number (2015 to
// 2019), or 0 for a type that has none ("Activity").
int BookingLookupNumber(const QString &AssignmentType);

// A new resource row of the assignment Header shows: an asset, coupled,
// with the assignment's subject, location and type, and its span (the
// earliest start and latest finish of its bars) as its times.
void NewAssignmentResource(db::DataSet &Resource, db::DataSet &Header);

class TfrmAssignment : public ui::TScreenForm {
    Q_OBJECT
public:
    // The five values the dialog keeps while open: the board's profile and
    // "Include Assigned" state, the resource the bar stood on, and the
    // assignment.
    TfrmAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                   const QString &ResourceName, qint64 AssignmentId, QWidget *parent = nullptr);
    ~TfrmAssignment() override;

    qint64 assignmentId() const { return m_assignmentId; }
    QString assignmentType() const;
    AssignmentPage currentPage() const;
    void showPage(AssignmentPage Page);
    // Opens the header of the assignment (and the dataset of the page
    // shown).
    void openHeader();
    void updateActions() override;

    // The commands of the buttons, callable as the buttons run them.
    void pickBooking();            // the "Booking" pick button (F3)
    void pickResource();           // the "Resource Name" pick button
    void gotoBookingSource();      // "Goto"
    void scheduleFollowing();      // "Schedule Following Assignments"
    void undoSchedule();           // "Undo"

    // --- datasets (all linked to the header by ASSIGNMENTID)
    db::SqlDataSet *qryHeader_ = nullptr;
    db::SqlDataSet *qryBookings_ = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    db::SqlDataSet *qryCapabilities_ = nullptr;
    db::SqlDataSet *qryWarnings_ = nullptr;
    db::SqlDataSet *qryShortages_ = nullptr;

    // --- pages
    QTabWidget *pcAssignment = nullptr;
    QWidget *tsHeader = nullptr;
    QWidget *tsBookings = nullptr;
    QWidget *tsResources = nullptr;
    QWidget *tsCapabilities = nullptr;
    QWidget *tsWarnings = nullptr;
    QWidget *tsShortages = nullptr;

    // The header's own editors: the subject override, the notes; the
    // schedule buttons.
    ui::TDBCheckBox *chbxOverrideSubject = nullptr;
    ui::TDBEdit *edtOverrideSubjectCaption = nullptr;
    ui::TDBMemo *memNotes = nullptr;
    QPushButton *btnScheduleFollowing = nullptr;
    QPushButton *btnUndo = nullptr;

    ui::TGrid *cxGridBookings = nullptr;
    ui::TGridDBTableView *BookingsView = nullptr;
    ui::TGrid *cxGridResources = nullptr;
    ui::TGridDBTableView *ResourcesView = nullptr;
    ui::TGrid *cxGridCapabilities = nullptr;
    ui::TGridDBTableView *CapabilitiesView = nullptr;
    ui::TGrid *cxGridWarnings = nullptr;
    ui::TGridDBTableView *WarningsView = nullptr;
    ui::TGrid *cxGridShortages = nullptr;
    ui::TGridDBTableView *ShortagesView = nullptr;

    // The assignment's picture above each page but "Shortages", beside the
    // header's key facts.
    QList<QLabel *> imgIcons;

    // "Add", "Save", "Delete", "Cancel" act on the current page's dataset
    // (the base's acAdd ... acDelete); "Goto" shows on "Bookings" only.
    QToolButton *btnAdd = nullptr;
    QToolButton *btnSave = nullptr;
    QToolButton *btnDelete = nullptr;
    QToolButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnGoto = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;

private:
    db::SqlDataSet *assignmentDataSet(const QString &Name, const QString &Table, const QString &Order);
    void createDataSets();
    QList<db::SqlDataSet *> details() const;
    QWidget *keyFacts(QWidget *Page);
    void buildHeaderPage();
    void buildGridPages();
    db::SqlDataSet *pageDataSet(AssignmentPage Page) const;
    qint64 headerAssignmentId() const;
    void applyHeaderRules();
    void pageChanged();
    void applyPageRules();
    void refreshBoard(bool Lists);

    std::unique_ptr<ui::ButtonEditorItem> m_bookingEditor;
    std::unique_ptr<ui::ButtonEditorItem> m_resourceEditor;

    QString m_profileName;
    bool m_includeAssigned = false;
    QString m_resourceType;
    QString m_resourceName;
    qint64 m_assignmentId = 0;
};

// Opens the dialog on the assignment, or, while it is open, only brings it
// to the front and keeps the assignment it shows (the values are ignored).
// Registered as the open routine "ShowAssignment" with the arguments in
// this order; called with one argument, that is the ASSIGNMENTID.
void ShowAssignment(const QString &ProfileName, bool IncludeAssigned, const QString &ResourceType,
                    const QString &ResourceName, qint64 AssignmentId);
// The assignment alone (no profile: the pick lists show every row).
void ShowAssignment(qint64 AssignmentId);
// The open dialog, or null.
TfrmAssignment *OpenAssignmentDialog();

} // namespace service
