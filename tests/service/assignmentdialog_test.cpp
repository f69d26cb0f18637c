// The "Assignment" dialog as a planner uses it beside the board: what each
// type of assignment lets them change, the weight and volume shown only
// for carried work, a new resource row on the assignment's own times, the
// pick lists of bookings and resources, "Goto", the schedule buttons, the
// closing question and the open board told of every change.
#include "../crm/masterstest.h"

#include "core/screenregistry.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "common/frmqrylookup.h"
#include "service/board/boarddialogs.h"
#include "service/board/frmassignment.h"
#include "service/serviceservices.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using service::AssignmentPage;
using service::TfrmAssignment;

// Stands in for the open board: counts what the dialog asks of it.
class FakeBoard : public QWidget {
    Q_OBJECT
public:
    FakeBoard()
    {
        setObjectName(QStringLiteral("frmAssignmentBoard"));
        setAttribute(Qt::WA_DontShowOnScreen);
    }
    Q_INVOKABLE void RefreshMaster(bool IncludeResources)
    {
        ++refreshes;
        withResources = withResources || IncludeResources;
    }
    Q_INVOKABLE void RefreshTabGrids() { ++listRefreshes; }
    int refreshes = 0;
    int listRefreshes = 0;
    bool withResources = false;
};

constexpr qint64 kJo = 9001;
constexpr qint64 kAlex = 9002;

class AssignmentDialogTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        service::RegisterServiceScreens();
        exec("insert into ASSIGNMENTPROFILE (PROFILENAME, EMPLOYEESINCLUDED, ASSETSINCLUDED, SALESINCLUDED, "
             "JOBSINCLUDED) values ('SERVICE', 1, 1, 1, 1)");
        exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) values "
             "(9001, 'Jo Bench', 'Employee', 'Active')");
        exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) values "
             "(9002, 'Alex Field', 'Employee', 'Active')");
        refreshReads();
        board = std::make_unique<FakeBoard>();
        board->show();
    }

    void TearDown() override
    {
        board.reset();
        MastersTest::TearDown();
    }

    // Minutes after midnight tomorrow, as a timestamp expression.
    static QString tomorrowAt(int Minutes)
    {
        return QStringLiteral("dateadd(%1 minute to cast(current_date + 1 as timestamp))").arg(Minutes);
    }
    static QDateTime tomorrow(int Hour, int Minute = 0)
    {
        return QDateTime(QDate::currentDate().addDays(1), QTime(Hour, Minute));
    }

    // An assignment of the type with a header from 08:00 to 09:00, one bar
    // on Jo from StartMinutes to FinishMinutes and one booking of SOURCEORDERNUMBER Number.
    void addAssignment(qint64 Id, const QString &Type, const QString &Number, int StartMinutes = 600,
                       int FinishMinutes = 720, const QString &Icon = QStringLiteral("Single"))
    {
        exec(QStringLiteral("insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTTYPE, ASSIGNMENTICON, "
                            "ASSIGNMENTSTATUS, ASSIGNMENTSUBJECT, ASSIGNMENTSTART, ASSIGNMENTSTOP, PLANNEDWEIGHT) "
                            "values (:A, :T, :I, 'Active', :S, %1, %2, 120)")
                 .arg(tomorrowAt(480), tomorrowAt(540)),
             {{"A", Id}, {"T", Type}, {"I", Icon}, {"S", Type + QStringLiteral(" ") + Number}});
        addBar(Id, kJo, QStringLiteral("Jo Bench"), StartMinutes, FinishMinutes, Type);
        exec(QStringLiteral("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, ASSIGNMENTREFERENCE, "
                            "SOURCEORDERNUMBER, RESOURCESTARTTIME, RESOURCEFINISHTIME) values (:A, :T, :R, :N, %1, %2)")
                 .arg(tomorrowAt(StartMinutes), tomorrowAt(FinishMinutes)),
             {{"A", Id}, {"T", Type}, {"R", Number + QStringLiteral("-10")}, {"N", Number}});
    }
    void addBar(qint64 Id, qint64 Resource, const QString &Name, int StartMinutes, int FinishMinutes,
                const QString &Type = QStringLiteral("Job"))
    {
        exec(QStringLiteral("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, "
                            "CALENDARRESOURCEID, RESOURCESTARTTIME, RESOURCEFINISHTIME, ASSIGNMENTTYPE) "
                            "values (:A, 'Employee', :N, :R, %1, %2, :T)")
                 .arg(tomorrowAt(StartMinutes), tomorrowAt(FinishMinutes)),
             {{"A", Id}, {"N", Name}, {"R", Resource}, {"T", Type}});
    }

    // The dialog opened from a bar of Jo's on the SERVICE board.
    TfrmAssignment *open(qint64 Id)
    {
        service::ShowAssignment(QStringLiteral("SERVICE"), false, QStringLiteral("Employee"),
                                QStringLiteral("Jo Bench"), Id);
        TfrmAssignment *f = service::OpenAssignmentDialog();
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(activate(f));
        }
        return f;
    }

    static void showPage(TfrmAssignment *f, AssignmentPage Page)
    {
        f->pcAssignment->setCurrentIndex(int(Page));
        QCoreApplication::processEvents();
    }

    // The states of the four record buttons: shown, and Add, Save, Delete,
    // Cancel enabled.
    struct Buttons {
        bool shown, add, save, remove, cancel;
        bool operator==(const Buttons &) const = default;
    };
    static Buttons buttons(TfrmAssignment *f)
    {
        return {!f->btnAdd->isHidden(), f->acAdd->isEnabled(), f->acSave->isEnabled(), f->acDelete->isEnabled(),
                f->acCancel->isEnabled()};
    }
    static bool gridEditable(ui::TGridDBTableView *View)
    {
        return View->editTriggers() != QAbstractItemView::NoEditTriggers;
    }

    // Presses F3 in the cell of the field on the current row.
    static void pressF3In(ui::TGridDBTableView *View, const QString &Field)
    {
        const QModelIndex at = View->model()->index(qMax(0, View->focusedRow()), columnOf(View, Field));
        View->setFocus();
        View->setCurrentIndex(at);
        QTest::keyClick(View, Qt::Key_F3);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<FakeBoard> board;
};

// What each type lets the planner change on "Bookings" and "Resources".
TEST_F(AssignmentDialogTest, BookingsAndResourcesFollowTheAssignmentsType)
{
    using B = Buttons;
    const struct {
        const char *type;
        B bookings, resources;
        bool bookingsEditable, resourcesEditable;
    } cases[] = {
        // shown, add, save, delete, cancel
        {"Activity", {false, false, false, false, false}, {false, false, false, false, false}, false, false},
        {"Ticket Action", {false, false, false, false, false}, {true, false, false, true, false}, false, true},
        {"Job", {true, true, false, true, false}, {true, true, false, true, false}, true, true},
    };
    qint64 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        addAssignment(id, QLatin1String(c.type), QStringLiteral("1000%1").arg(id));
        TfrmAssignment *f = open(id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Assignment");
        EXPECT_TRUE(f->btnGoto->isHidden()) << "Goto off the Bookings page";
        showPage(f, AssignmentPage::Bookings);
        EXPECT_EQ(buttons(f), c.bookings);
        EXPECT_EQ(gridEditable(f->BookingsView), c.bookingsEditable);
        EXPECT_FALSE(f->btnGoto->isHidden());
        showPage(f, AssignmentPage::Resources);
        EXPECT_EQ(buttons(f), c.resources);
        EXPECT_EQ(gridEditable(f->ResourcesView), c.resourcesEditable);
        EXPECT_TRUE(f->btnGoto->isHidden());
        // Add from the keyboard is refused where the button is.
        QTest::keyClick(f->ResourcesView, Qt::Key_Insert);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qryResources_->isEditing(), c.resources.add);
        f->qryResources_->cancel();
        for (AssignmentPage p : {AssignmentPage::Warnings, AssignmentPage::Shortages}) {
            showPage(f, p);
            EXPECT_TRUE(f->btnAdd->isHidden());
        }
        f->close();
        QCoreApplication::processEvents();
        ++id;
    }
}

// "Ticket Action": no resource may be added, but the one there is given
// another resource through the pick button, stored with its key, and the
// board is told.
TEST_F(AssignmentDialogTest, ATicketActionsResourceIsPickedAnewAndTheBoardReloads)
{
    addAssignment(1, QStringLiteral("Ticket Action"), QStringLiteral("77"));
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    showPage(f, AssignmentPage::Resources);
    QString title;
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<service::TfrmAssignResLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        db::DataSet *rows = lookup->resources();
        ASSERT_TRUE(rows->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("Alex Field")));
        lookup->DBResourcesView->setFocusedRow(rows->recNo());
        lookup->btnReturn->click();
    });
    pressF3In(f->ResourcesView, QStringLiteral("RESOURCENAME"));
    EXPECT_EQ(title, "Assign Resources");
    ASSERT_TRUE(f->qryResources_->isEditing());
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed("select RESOURCENAME || ' ' || CALENDARRESOURCEID from ASSIGNMENTRESOURCES "
                        "where ASSIGNMENTID = 1").toString(),
              QStringLiteral("Alex Field %1").arg(kAlex));
    EXPECT_EQ(board->refreshes, 1);
    EXPECT_FALSE(board->withResources);
    EXPECT_EQ(board->listRefreshes, 0) << "a resource changes no unassigned list";
}

// "Goto" opens the source order by type; an activity's opens nothing.
TEST_F(AssignmentDialogTest, GotoOpensTheBookingsOrderByItsType)
{
    const struct {
        const char *type, *number, *routine;
        QVariantList args;
    } cases[] = {
        {"Job", "J1001", "ShowJobOrders", {QStringLiteral("J1001")}},
        {"Assembly", "A2001", "ShowAssemblyOrder", {QStringLiteral("A2001")}},
        {"Delivery", "42", "ShowSalesDeliveries", {QString(), 42, QString()}},
        {"Sales", "S3001", "ShowSalesOrder", {QStringLiteral("S3001")}},
        {"Ticket Action", "77", "ShowCallCentre", {QStringLiteral("77")}},
        {"Activity", "AC9", nullptr, {}},
    };
    qint64 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        for (const char *routine : {"ShowJobOrders", "ShowAssemblyOrder", "ShowSalesDeliveries", "ShowSalesOrder",
                                    "ShowCallCentre"})
            core::RegisterOpenRoutine(QLatin1String(routine), {});
        addAssignment(id, QLatin1String(c.type), QLatin1String(c.number));
        TfrmAssignment *f = open(id);
        ASSERT_NE(f, nullptr);
        showPage(f, AssignmentPage::Bookings);
        const int before = int(core::OpenPlaceholders().size());
        f->btnGoto->click();
        QCoreApplication::processEvents();
        if (c.routine) {
            core::TfrmPlaceholder *opened = core::FindPlaceholder(QLatin1String(c.routine), c.args);
            EXPECT_NE(opened, nullptr);
            delete opened;
        } else {
            EXPECT_EQ(int(core::OpenPlaceholders().size()), before);
        }
        f->close();
        QCoreApplication::processEvents();
        ++id;
    }
}

// Weight and volume only for what is carried, on every page that repeats
// the header's facts; the picture follows the icon name in any case.
TEST_F(AssignmentDialogTest, WeightAndVolumeShowOnlyForDeliveriesAndSales)
{
    const struct {
        const char *type, *icon;
        bool shown, picture;
    } cases[] = {{"Job", "single-warning", false, true},
                 {"Sales", "Multiple", true, true},
                 {"Delivery", "Single-InP", true, false}};
    qint64 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        addAssignment(id, QLatin1String(c.type), QStringLiteral("N%1").arg(id), 600, 720, QLatin1String(c.icon));
        TfrmAssignment *f = open(id);
        ASSERT_NE(f, nullptr);
        for (QWidget *page : {f->tsHeader, f->tsBookings, f->tsResources, f->tsCapabilities, f->tsWarnings}) {
            int tagged = 0;
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (w->property("tag").toInt() != 800)
                    continue;
                ++tagged;
                EXPECT_EQ(!w->isHidden(), c.shown) << page->objectName().toStdString();
            }
            EXPECT_GE(tagged, 2) << page->objectName().toStdString() << " shows weight and volume";
        }
        EXPECT_EQ(f->imgIcons.size(), 5);
        for (QLabel *img : std::as_const(f->imgIcons))
            EXPECT_EQ(img->pixmap().toImage().pixelColor(12, 12).alpha() > 0, c.picture);
        f->close();
        QCoreApplication::processEvents();
        ++id;
    }
}

// A new resource row starts on the span of the assignment's bars (not the
// header's own times), is stored as an asset row of the assignment, and
// the board reloads its bars only.
TEST_F(AssignmentDialogTest, ANewResourceRowTakesTheAssignmentsTimes)
{
    addAssignment(1, QStringLiteral("Job"), QStringLiteral("J1001"), 600, 720);
    addBar(1, kAlex, QStringLiteral("Alex Field"), 660, 780);
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    showPage(f, AssignmentPage::Resources);
    f->btnAdd->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryResources_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryResources_->fieldByName("RESOURCESTARTTIME").asDateTime(), tomorrow(10));
    EXPECT_EQ(f->qryResources_->fieldByName("RESOURCEFINISHTIME").asDateTime(), tomorrow(13));
    f->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryResources_->isEditing());
    EXPECT_EQ(committed("select count(*) from ASSIGNMENTRESOURCES where ASSIGNMENTID = 1 and RESOURCETYPE = 'Asset' "
                        "and RESOURCESTARTTIME = :S and RESOURCEFINISHTIME = :F and DECOUPLED = 0",
                        {{"S", tomorrow(10)}, {"F", tomorrow(13)}})
                  .toInt(),
              1);
    EXPECT_EQ(board->refreshes, 1);
    EXPECT_EQ(board->listRefreshes, 0);
}

// Reopening from the board (another bar, through the open routine) while
// the dialog is open only brings it forward, on the assignment it shows.
TEST_F(AssignmentDialogTest, OpeningAgainBringsTheOpenDialogForwardUnchanged)
{
    addAssignment(1, QStringLiteral("Job"), QStringLiteral("J1001"));
    addAssignment(2, QStringLiteral("Sales"), QStringLiteral("S3001"));
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    showPage(f, AssignmentPage::Resources);
    f->showMinimized();
    QCoreApplication::processEvents();
    core::CallOpenRoutine(QStringLiteral("ShowAssignment"),
                          {QStringLiteral("SERVICE"), true, QStringLiteral("Employee"), QStringLiteral("Alex Field"),
                           qint64(2)});
    QCoreApplication::processEvents();
    EXPECT_EQ(service::OpenAssignmentDialog(), f);
    EXPECT_FALSE(f->isMinimized());
    EXPECT_EQ(f->assignmentId(), 1);
    EXPECT_EQ(f->qryHeader_->fieldByName("ASSIGNMENTID").asInt64(), 1);
    EXPECT_EQ(f->assignmentType(), "Job");
    EXPECT_EQ(f->currentPage(), AssignmentPage::Resources);
    int dialogs = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        dialogs += qobject_cast<TfrmAssignment *>(w) && w->isVisible();
    EXPECT_EQ(dialogs, 1);
}

// Closing with notes typed asks once; Yes stores them.
TEST_F(AssignmentDialogTest, ClosingWithPendingNotesAsksAndSavesOnYes)
{
    addAssignment(1, QStringLiteral("Job"), QStringLiteral("J1001"));
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    f->memNotes->setFocus();
    QTest::keyClicks(f->memNotes, "Bring the ladder");
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->qryHeader_->isEditing());
    QStringList asked;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return ui::mrYes;
    });
    QPointer<TfrmAssignment> guard(f);
    f->btnClose->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked, QStringList{"Do you wish to save pending changes?"});
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_EQ(committed("select ASSIGNMENTMESSAGE from ASSIGNMENTHEADER where ASSIGNMENTID = 1").toString(),
              "Bring the ladder");
    EXPECT_EQ(board->refreshes, 1);
}

// The booking's pick button lists the open sales orders the profile still
// offers (those booked already are left out) and stores the picked order's
// combined key; the board then reloads its bars and its lists.
TEST_F(AssignmentDialogTest, PickingASalesOrderStoresItsOrderAndRequiredDate)
{
    for (const char *order : {"S3001", "S3002", "S3003"})
        exec("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, REQUIREDDATE) values (:O, 'Open', "
             "'Harbour Marine', '2027-05-12')",
             {{"O", QLatin1String(order)}});
    addAssignment(1, QStringLiteral("Sales"), QStringLiteral("S3001"));
    addAssignment(2, QStringLiteral("Sales"), QStringLiteral("S3002"));
    exec("update ASSIGNMENTREFERENCES R set SOURCEID = (select H.SYSUNIQUEID from SALESHEADER H where "
         "H.ORDERNUMBER = R.SOURCEORDERNUMBER)");
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    showPage(f, AssignmentPage::Bookings);
    QString title;
    QStringList captions, offered;
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        for (ui::TGridColumn *c : view->visibleColumns())
            captions << c->caption();
        const int column = columnOf(view, QStringLiteral("ORDERNUMBER"));
        int chosen = -1;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r) {
            offered << view->dataModel()->text(r, column);
            if (offered.last() == QLatin1String("S3003"))
                chosen = r;
        }
        ASSERT_GE(chosen, 0);
        view->setFocusedRow(chosen);
        lookup->btnClose->click();
    });
    // A new booking is of the assignment's type, so its pick list is the
    // sales orders'.
    f->btnAdd->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryBookings_->state(), db::DataSetState::Insert);
    pressF3In(f->BookingsView, QStringLiteral("ASSIGNMENTREFERENCE"));
    EXPECT_EQ(title, "Select a Sales Order");
    EXPECT_EQ(captions, QStringList({"Order Number", "Req Date", "Order Status", "Order Type", "Customer", "ID"}));
    offered.sort();
    EXPECT_EQ(offered, QStringList({"S3003"})) << "S3001 and S3002 are booked";
    ASSERT_TRUE(f->qryBookings_->isEditing());
    f->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed("select list(ASSIGNMENTTYPE || ' ' || ASSIGNMENTREFERENCE, '|') from (select * from "
                        "ASSIGNMENTREFERENCES where ASSIGNMENTID = 1 order by SYSUNIQUEID)")
                  .toString(),
              "Sales S3001-10|Sales S3003-2027-05-12");
    EXPECT_EQ(board->refreshes, 1);
    EXPECT_EQ(board->listRefreshes, 1);
}

// "Schedule Following Assignments" closes the gap after this assignment on
// the resource the dialog was opened from; "Undo" puts the bar back, and
// once more says there is nothing left to undo.
TEST_F(AssignmentDialogTest, SchedulingTheFollowingAssignmentsAndUndoingIt)
{
    addAssignment(1, QStringLiteral("Job"), QStringLiteral("J1001"), 600, 720);
    addAssignment(2, QStringLiteral("Job"), QStringLiteral("J1002"), 840, 900);
    const auto secondStart = [this] {
        return committed("select RESOURCESTARTTIME from ASSIGNMENTRESOURCES where ASSIGNMENTID = 2").toDateTime();
    };
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    f->btnUndo->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(messageTexts(), QStringList{"There is nothing to undo"});
    f->btnScheduleFollowing->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(secondStart(), tomorrow(12));
    ui::clearShownMessages();
    f->btnUndo->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(secondStart(), tomorrow(14));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(board->refreshes, 3);
    EXPECT_EQ(board->listRefreshes, 0);
}

// A booking deleted has the board reload its bars and its lists; a
// capability added, only its bars.
TEST_F(AssignmentDialogTest, TheBoardReloadsAfterEachWriteAndItsListsAfterABookings)
{
    addAssignment(1, QStringLiteral("Job"), QStringLiteral("J1001"));
    TfrmAssignment *f = open(1);
    ASSERT_NE(f, nullptr);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    showPage(f, AssignmentPage::Bookings);
    f->btnDelete->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed("select count(*) from ASSIGNMENTREFERENCES where ASSIGNMENTID = 1").toInt(), 0);
    EXPECT_EQ(board->refreshes, 1);
    EXPECT_EQ(board->listRefreshes, 1);

    showPage(f, AssignmentPage::Capabilities);
    f->btnAdd->click();
    QCoreApplication::processEvents();
    typeIntoCell(f->CapabilitiesView, 0, columnOf(f->CapabilitiesView, QStringLiteral("CAPBILITYQUANTITY")), "2");
    f->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed("select CAPBILITYQUANTITY from ASSIGNMENTCAPREQ where ASSIGNMENTID = 1").toInt(), 2);
    EXPECT_EQ(board->refreshes, 2);
    EXPECT_EQ(board->listRefreshes, 1);
}

} // namespace

#include "assignmentdialog_test.moc"
