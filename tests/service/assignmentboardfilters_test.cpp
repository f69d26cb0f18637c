// The assignment board's filters, highlights and schedule checks as a
// planner uses them: a customer typed into the filter, the resources with
// or without bars on chosen dates, the colour a highlight chooses, the
// checks that wait for their reload, and the mobile employees' changes.
#include "boardfixture.h"

#include "common/frmsimpleinquiry.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"
#include "service/board/boarddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using boardtest::BoardTest;
using service::TfrmAssignmentBoard;

class AssignmentBoardFiltersTest : public BoardTest {
protected:
    // A booking of a bar's assignment for a customer, over the same span,
    // with the further columns given.
    void addBooking(qint64 AssignmentId, const QString &Customer, const QVariantMap &Columns = {})
    {
        const QVariantMap key{{QStringLiteral("A"), AssignmentId}, {QStringLiteral("C"), Customer}};
        exec(QStringLiteral("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTSUBJECT, ASSIGNMENTTYPE, "
                            "CUSTOMER, RESOURCESTARTTIME, RESOURCEFINISHTIME, CALENDARRESOURCEID) "
                            "select first 1 R.ASSIGNMENTID, R.ASSIGNMENTSUBJECT, 'Job', :C, R.RESOURCESTARTTIME, "
                            "R.RESOURCEFINISHTIME, -1 from ASSIGNMENTRESOURCES R where R.ASSIGNMENTID = :A"),
             key);
        for (auto it = Columns.begin(); it != Columns.end(); ++it)
            exec(QStringLiteral("update ASSIGNMENTREFERENCES set %1 = :V where ASSIGNMENTID = :A").arg(it.key()),
                 {{QStringLiteral("A"), AssignmentId}, {QStringLiteral("V"), it.value()}});
        refreshReads();
    }

    // The three bars of three customers, today.
    void addCustomerBars()
    {
        addBar(1, kAlex, 0, 480, 600, QStringLiteral("Winch overhaul"));
        addBooking(1, QStringLiteral("Harbour Marine"));
        addBar(2, kJo, 0, 540, 660, QStringLiteral("Gutter repair"));
        addBooking(2, QStringLiteral("O'Brien & Sons"));
        addBar(3, kVan, 1, 480, 600, QStringLiteral("Van service"));
        addBooking(3, QStringLiteral("Other Ltd"));
    }

    static QString caption(TfrmAssignmentBoard *Board) { return Board->btnFilterBy->text(); }

    // A widget of the filtering bar as the user sees it: shown through its
    // bar's action.
    static bool shownOnBar(TfrmAssignmentBoard *Board, QWidget *Widget)
    {
        for (QAction *a : Board->barFilters->actions())
            if (Board->barFilters->widgetForAction(a) == Widget)
                return a->isVisible();
        return false;
    }

    static QString singleFilter(db::SqlDataSet *Bars)
    {
        return Bars->conditionEnabled(QStringLiteral("SingleFilter")) ? Bars->conditionText(QStringLiteral("SingleFilter"))
                                                                     : QString();
    }

    // Types a value into the lookup filter and takes it with Enter.
    static void typeFilterValue(TfrmAssignmentBoard *Board, const QString &Value)
    {
        ui::TButtonEdit *edit = Board->edtFilterLookup;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Value);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Answers the next "Select Dates" with OK (today as proposed) or Cancel.
    void answerDates(bool Ok)
    {
        whenModal([Ok](QWidget *modal) {
            auto *d = qobject_cast<service::TfrmAssignmentResourceDate *>(modal);
            ASSERT_NE(d, nullptr) << modal->windowTitle().toStdString();
            (Ok ? d->btnOK : d->btnCancel)->click();
        });
    }

    // Waits for a delayed refresh to fire.
    static void fire(QTimer *Timer)
    {
        ASSERT_TRUE(Timer->isActive());
        EXPECT_TRUE(QTest::qWaitFor([Timer] { return !Timer->isActive(); }, 5000));
        QCoreApplication::processEvents();
    }

    // The colour of a bar as an integer of the stored order (red low).
    static qint64 barColour(TfrmAssignmentBoard *Board, qint64 Key)
    {
        const int bar = barOf(Board, Key);
        if (bar < 0)
            return -1;
        const QColor c = Board->Scheduler->events().at(bar).labelColour;
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }

    int warnings(const QString &Style, qint64 AssignmentId)
    {
        return committed(QStringLiteral("select count(*) from ASSIGNMENTWARNINGS where WARNINGSTYLE = :S and "
                                        "ASSIGNMENTID = :A"),
                         {{QStringLiteral("S"), Style}, {QStringLiteral("A"), AssignmentId}})
            .toInt();
    }
};

// A customer typed into "Customer" keeps only that customer's bars through
// one condition on both bar datasets; a quote in the name is only a
// letter, and a name of nobody's bars says so in red. Released, the
// condition leaves both datasets, so the order mode shows every booking.
TEST_F(AssignmentBoardFiltersTest, CustomerFilterNarrowsBothBarDatasets)
{
    addCustomerBars();
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(caption(board), "Filter By...");
    EXPECT_FALSE(shownOnBar(board, board->edtFilterLookup));
    // Only the lookup and resource filters are offered.
    QStringList offered;
    for (QAction *a : board->mnuFilterBy->actions())
        offered << a->text();
    EXPECT_EQ(offered, (QStringList{"Customer", "Job Order", "Sales Order", "Assembly Order",
                                    "Resources without Assignments", "Resources with Assignments"}));

    // A quote typed into a customer becomes a back quote, as in every
    // customer field; a name with a quote in it comes from the pick list.
    const struct {
        const char *customer;
        bool typed;
        QStringList bars;
    } cases[] = {
        {"Harbour Marine", true, {"Winch overhaul"}},
        {"O'Brien & Sons", false, {"Gutter repair"}},
        {"x' or '1'='1", true, {}},
        {"x' or '1'='1", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        board->mnuByCustomer->trigger();
        EXPECT_EQ(caption(board), "Filter: Customer =");
        EXPECT_TRUE(shownOnBar(board, board->edtFilterLookup));
        EXPECT_EQ(board->edtFilterLookup->tag(), 1015);
        if (c.typed) {
            typeFilterValue(board, QString::fromUtf8(c.customer));
        } else {
            board->edtFilterLookup->setText(QString::fromUtf8(c.customer));
            emit board->edtFilterLookup->valueChosen();
        }
        EXPECT_EQ(barCaptions(board), c.bars);
        EXPECT_FALSE(singleFilter(board->qryMasterResourceMode_).isEmpty());
        EXPECT_EQ(singleFilter(board->qryMasterOrderMode_), singleFilter(board->qryMasterResourceMode_));
        EXPECT_EQ(shownOnBar(board, board->lblNoRecords), c.bars.isEmpty());
        EXPECT_EQ(board->lblNoRecords->text(), "No records were returned for this filter");

        board->mnuByCustomer->trigger();
        EXPECT_EQ(caption(board), "Filter By...");
        EXPECT_FALSE(shownOnBar(board, board->edtFilterLookup));
        EXPECT_FALSE(shownOnBar(board, board->lblNoRecords));
        EXPECT_TRUE(singleFilter(board->qryMasterResourceMode_).isEmpty());
        EXPECT_TRUE(singleFilter(board->qryMasterOrderMode_).isEmpty());
        EXPECT_EQ(barCaptions(board), (QStringList{"Gutter repair", "Van service", "Winch overhaul"}));
    }

    // A filter in force when the mode changes goes on filtering there.
    board->mnuByCustomer->trigger();
    typeFilterValue(board, QStringLiteral("Harbour Marine"));
    board->cmbDisplayMode->setCurrentText(QStringLiteral("Order"));
    QCoreApplication::processEvents();
    EXPECT_EQ(barCaptions(board), QStringList{"Winch overhaul"});
    board->mnuByCustomer->trigger();
    EXPECT_EQ(barCaptions(board), (QStringList{"Gutter repair", "Van service", "Winch overhaul"}));
}

// "Resources with Assignments" asks for the dates and reads the resources
// with bars then; a cancelled prompt changes nothing; "Customer" releases
// it and reads the plain resources again; the order mode releases
// "Resources without Assignments".
TEST_F(AssignmentBoardFiltersTest, ResourceFiltersFollowTheirDates)
{
    addCustomerBars(); // Alex and Jo today, the van tomorrow
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

    answerDates(true);
    board->mnuResourcesWithAssignments->trigger();
    EXPECT_EQ(caption(board), "Filter: Resources with Assignments =");
    EXPECT_TRUE(shownOnBar(board, board->edtFilterDates));
    EXPECT_EQ(board->edtFilterDates->text(), "From: " + today + " To: " + today);
    EXPECT_TRUE(board->qryEmployeeMaster_->selectSql().contains("RETURN_ASSIGNMENTRESOURCESALLOC"));
    EXPECT_EQ(board->qryEmployeeMaster_->param("NOTASSIGNEDWORK").toInt(), 0);
    EXPECT_EQ(shownResources(board), (QStringList{"Alex Field", "Jo Bench"}));

    answerDates(false);
    board->mnuResourcesWithoutAssignments->trigger();
    EXPECT_EQ(caption(board), "Filter: Resources with Assignments =");
    EXPECT_EQ(board->edtFilterDates->text(), "From: " + today + " To: " + today);
    EXPECT_EQ(board->qryEmployeeMaster_->param("NOTASSIGNEDWORK").toInt(), 0);
    EXPECT_EQ(shownResources(board), (QStringList{"Alex Field", "Jo Bench"}));

    board->mnuByCustomer->trigger();
    EXPECT_EQ(caption(board), "Filter: Customer =");
    EXPECT_FALSE(board->mnuResourcesWithAssignments->isChecked());
    EXPECT_FALSE(board->mnuResourcesWithoutAssignments->isChecked());
    EXPECT_FALSE(shownOnBar(board, board->edtFilterDates));
    EXPECT_FALSE(board->qryEmployeeMaster_->selectSql().contains("ALLOC"));
    EXPECT_TRUE(board->qryEmployeeMaster_->selectSql().contains("RETURN_ASSIGNMENTRESOURCES("));
    EXPECT_EQ(shownResources(board), (QStringList{"Alex Field", "Jo Bench", "VAN1"}));

    answerDates(true);
    board->mnuResourcesWithoutAssignments->trigger();
    EXPECT_EQ(caption(board), "Filter: Resources without Assignments =");
    EXPECT_FALSE(shownOnBar(board, board->edtFilterLookup));
    EXPECT_EQ(board->qryEmployeeMaster_->param("NOTASSIGNEDWORK").toInt(), 1);
    EXPECT_EQ(shownResources(board), QStringList{"VAN1"});

    board->cmbDisplayMode->setCurrentText(QStringLiteral("Order"));
    QCoreApplication::processEvents();
    EXPECT_EQ(caption(board), "Filter By...");
    EXPECT_FALSE(board->mnuResourcesWithoutAssignments->isChecked());
    EXPECT_FALSE(shownOnBar(board, board->edtFilterDates));
    EXPECT_EQ(board->FAllocFilter, TfrmAssignmentBoard::TAllocFilter::None);
}

// A highlight chooses the bars' colour column: none the highlight colour,
// "Tracking Code" the tracking colour, "Double Booked" the colour of the
// double-booking warning, which both overlapping bars of Jo Bench get.
TEST_F(AssignmentBoardFiltersTest, HighlightChoosesTheColourColumn)
{
    const QVariantMap colours{{QStringLiteral("HIGHLIGHTCOLOUR"), 0x111111}, {QStringLiteral("TRACKINGCOLOUR"), 0x222222}};
    const qint64 first = addBar(1, kJo, 0, 480, 600, QStringLiteral("Pump"), colours);
    const qint64 second = addBar(2, kJo, 0, 540, 660, QStringLiteral("Valve"), colours);
    const qint64 alone = addBar(3, kAlex, 0, 540, 660, QStringLiteral("Alone"), colours);
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);

    const struct {
        QAction *TfrmAssignmentBoard::*button;
        const char *field;
        qint64 overlapping, other;
    } cases[] = {
        {nullptr, "HIGHLIGHTCOLOUR", 0x111111, 0x111111},
        {&TfrmAssignmentBoard::mnuHLTrackingCode, "TRACKINGCOLOUR", 0x222222, 0x222222},
        {&TfrmAssignmentBoard::mnuHLDoubleBooked, "DOUBLEBOOKEDCOLOUR", 0xFF00FF, 0x111111},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        if (c.button) {
            (board->*c.button)->trigger();
            fire(board->DelayRefresh);
        }
        EXPECT_EQ(board->HighlightColourField(), c.field);
        EXPECT_EQ(barColour(board, first), c.overlapping);
        EXPECT_EQ(barColour(board, second), c.overlapping);
        EXPECT_EQ(barColour(board, alone), c.other);
    }
    EXPECT_EQ(warnings("Double Booked", 1), 1);
    EXPECT_EQ(warnings("Double Booked", 2), 1);
    EXPECT_EQ(warnings("Double Booked", 3), 0);

    // Released, "Double Booked" checks again: the warnings follow the bars.
    exec(QStringLiteral("delete from ASSIGNMENTWARNINGS"));
    board->mnuHLDoubleBooked->trigger();
    EXPECT_FALSE(board->mnuHLDoubleBooked->isChecked());
    EXPECT_EQ(warnings("Double Booked", 1), 1);
    fire(board->DelayRefresh);
    EXPECT_EQ(board->HighlightColourField(), "HIGHLIGHTCOLOUR");
}

// "Overdue" released still checks for warnings.
TEST_F(AssignmentBoardFiltersTest, ReleasingOverdueChecksAgain)
{
    addBar(1, kAlex, 1, 480, 600, QStringLiteral("Late"));
    addBooking(1, QStringLiteral("Harbour Marine"), {{QStringLiteral("REQUIREDDATE"), QDate::currentDate()}});
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    board->mnuHLOverdue->trigger();
    EXPECT_EQ(warnings("Overdue", 1), 1);
    exec(QStringLiteral("delete from ASSIGNMENTWARNINGS"));
    board->mnuHLOverdue->trigger();
    EXPECT_FALSE(board->mnuHLOverdue->isChecked());
    EXPECT_EQ(warnings("Overdue", 1), 1);
}

// "Shortages" asks from when; cancelled, it stays down and nothing is
// checked or reloaded. On OK the check replaces the shortages left from
// before.
TEST_F(AssignmentBoardFiltersTest, ShortagesPromptCancelledChecksNothing)
{
    addBar(1, kAlex, 1, 480, 600, QStringLiteral("Fit"));
    exec(QStringLiteral("insert into ASSIGNMENTSHORTAGES (ASSIGNMENTID, ITEMCODE, SYSUNIQUEID) values (1, 'OLD', 77)"));
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    const auto answer = [this](bool Ok) {
        whenModal([Ok](QWidget *modal) {
            auto *d = qobject_cast<service::TfrmSelectDateTime *>(modal);
            ASSERT_NE(d, nullptr) << modal->windowTitle().toStdString();
            EXPECT_EQ(d->lblPrompt->text(), "Start Shortages Check from:");
            (Ok ? d->btnOK : d->btnCancel)->click();
        });
    };
    const auto stale = [this] { return committed(QStringLiteral("select count(*) from ASSIGNMENTSHORTAGES")).toInt(); };

    answer(false);
    board->mnuHLShortages->trigger();
    EXPECT_TRUE(board->mnuHLShortages->isChecked());
    EXPECT_EQ(stale(), 1);
    EXPECT_FALSE(board->DelayRefresh->isActive());

    board->mnuHLShortages->trigger(); // up: no prompt, a reload
    EXPECT_EQ(stale(), 1);
    fire(board->DelayRefresh);
    answer(true);
    board->mnuHLShortages->trigger();
    EXPECT_EQ(stale(), 0);
    fire(board->DelayRefresh);
    EXPECT_EQ(board->HighlightColourField(), "SHORTAGECOLOUR");
}

// Each schedule check runs its own procedure and waits, disabled, for its
// own reload; the others stay free. A cancelled shortages prompt gives
// its command back at once.
TEST_F(AssignmentBoardFiltersTest, ScheduleChecksWaitForTheirOwnReload)
{
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J1', 'Open', 'Harbour Marine')"));
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values ('J1', 10, 'Fit', 7800)"));
    exec(QStringLiteral("update ASSIGNMENTRULES set TRANSITIONMINUTES = 30"));
    addBar(1, kAlex, 1, 540, 600, QStringLiteral("First"));
    const qint64 close = addBar(2, kAlex, 1, 610, 660, QStringLiteral("Close after"));
    addBooking(2, QStringLiteral("Harbour Marine"),
               {{QStringLiteral("SOURCEID"), 7800}, {QStringLiteral("SOURCEORDERNUMBER"), QStringLiteral("J1")},
                {QStringLiteral("SOURCESEQUENCE"), 10}, {QStringLiteral("REQUIREDDATE"), QDate::currentDate()}});
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    QList<QAction *> checks{board->btnCheckWarnings, board->btnCheckShortages, board->btnUpdateOrders,
                            board->btnApplyTransitionTime};
    EXPECT_EQ(board->btnCheckWarnings->text(), "Check for Warnings");
    EXPECT_EQ(board->btnUpdateOrders->text(), "Update Orders");
    EXPECT_TRUE(board->barFilters->actions().contains(board->btnCheckWarnings));
    EXPECT_TRUE(board->barGenerate->actions().contains(board->btnUpdateOrders));
    const auto barStart = [this, close] {
        return committed(QStringLiteral("select datediff(minute from cast(current_date + 1 as timestamp) to "
                                        "RESOURCESTARTTIME) from ASSIGNMENTRESOURCES where SYSUNIQUEID = :K"),
                         {{QStringLiteral("K"), close}})
            .toInt();
    };
    const auto taskStart = [this] {
        return committed(QStringLiteral("select datediff(minute from cast(current_date + 1 as timestamp) to TASKSTART) "
                                        "from JOBTASKS where SYSUNIQUEID = 7800"));
    };

    const struct {
        QAction *command;
        QTimer *reload;
    } cases[] = {
        {board->btnCheckWarnings, board->DelayRefreshWarnings},
        {board->btnUpdateOrders, board->DelayRefreshOrders},
        {board->btnApplyTransitionTime, board->DelayRefreshTransitions},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command->text().toStdString());
        c.command->trigger();
        for (QAction *other : checks)
            EXPECT_EQ(other->isEnabled(), other != c.command) << other->text().toStdString();
        if (c.command == board->btnCheckWarnings) {
            EXPECT_EQ(warnings("Overdue", 2), 1);
            EXPECT_TRUE(taskStart().isNull());
        } else if (c.command == board->btnUpdateOrders) {
            EXPECT_EQ(taskStart().toInt(), 610);
            EXPECT_EQ(barStart(), 610);
        } else {
            EXPECT_EQ(barStart(), 630);
        }
        fire(c.reload);
        EXPECT_TRUE(c.command->isEnabled());
    }

    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<service::TfrmSelectDateTime *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dtpDateTime->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        d->btnCancel->click();
    });
    board->btnCheckShortages->trigger();
    EXPECT_TRUE(board->btnCheckShortages->isEnabled());
    EXPECT_FALSE(board->DelayRefreshShortages->isActive());
}

// The "Changes" menu lists the profile's employees changed since their
// last fetch; an item shows that employee's changes, a quote in the name
// included.
TEST_F(AssignmentBoardFiltersTest, ChangesMenuListsTheChangedEmployees)
{
    TfrmAssignmentBoard *board = openBoard();
    ASSERT_NE(board, nullptr);
    const auto changesShown = [board] {
        for (QAction *a : board->barFilters->actions())
            if (board->barFilters->widgetForAction(a) == board->btnChanges)
                return a->isVisible();
        return false;
    };
    EXPECT_FALSE(changesShown());

    addResource(9004, QStringLiteral("Pat O'Neil"), QStringLiteral("Employee"));
    addBar(1, 9004, 0, 480, 600, QStringLiteral("Boiler service"));
    addBar(2, kAlex, 0, 480, 600, QStringLiteral("Fetched already"));
    exec(QStringLiteral("insert into ASSIGNMENTSYNCTIMES (EMPLOYEENAME, LASTSYNCTIME, SYSUNIQUEID) values "
                        "('Alex Field', dateadd(1 day to current_timestamp), 88)"));
    board->RefreshMaster(true);
    EXPECT_TRUE(changesShown());
    ASSERT_EQ(board->mnuChanges->actions().size(), 1);
    EXPECT_EQ(board->mnuChanges->actions().first()->text(), "Pat O'Neil (Last Sync: )");

    QString title;
    QSize size;
    int rows = -1;
    QString subject;
    whenModal([&](QWidget *modal) {
        auto *inquiry = qobject_cast<common::TfrmSimpleInquiry *>(modal);
        ASSERT_NE(inquiry, nullptr) << modal->windowTitle().toStdString();
        title = inquiry->windowTitle();
        size = inquiry->size();
        rows = inquiry->qrySearch_->recordCount();
        subject = inquiry->qrySearch_->fieldByName(QStringLiteral("Assignment Subject")).asString();
        inquiry->reject();
    });
    board->mnuChanges->actions().first()->trigger();
    EXPECT_EQ(title, "Assignment Changes for Pat O'Neil");
    EXPECT_EQ(size, QSize(860, 400));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(subject, "Boiler service");
}

// "Job Type" and "Department" come back only from the saved settings,
// with their ticks, and filter nothing; while "Department" is down the
// resource commands that would undo its choice are off.
TEST_F(AssignmentBoardFiltersTest, CheckListFiltersComeBackFromSavedSettingsOnly)
{
    for (const char *type : {"Install", "Repair"})
        exec(QStringLiteral("update or insert into JOBTYPES (ORDERTYPE, SYSUNIQUEID) values (:T, gen_id(SYSUNIQUEID, 1)) "
                            "matching (ORDERTYPE)"),
             {{QStringLiteral("T"), QLatin1String(type)}});
    for (const char *department : {"FIELD", "SHOP"})
        exec(QStringLiteral("update or insert into DEPARTMENTS (DEPARTMENTCODE, SYSUNIQUEID) values (:D, "
                            "gen_id(SYSUNIQUEID, 1)) matching (DEPARTMENTCODE)"),
             {{QStringLiteral("D"), QLatin1String(department)}});
    addCustomerBars();

    const struct {
        QAction *TfrmAssignmentBoard::*button;
        const char *caption;
        const char *ticks;
    } cases[] = {
        {&TfrmAssignmentBoard::mnuByJobType, "Filter: Job Type =", "Install;Repair"},
        {&TfrmAssignmentBoard::mnuByDepartment, "Filter: Resource in Department:", "SHOP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        TfrmAssignmentBoard *board = openBoard();
        ASSERT_NE(board, nullptr);
        QAction *button = board->*c.button;
        EXPECT_FALSE(board->mnuFilterBy->actions().contains(button));
        button->setChecked(true);
        board->RunFilterCommand(button);
        board->SetFilterValueText(QString::fromLatin1(c.ticks));
        EXPECT_EQ(board->FilterValueText(), c.ticks);
        closeBoard(board);

        board = openBoard();
        ASSERT_NE(board, nullptr);
        button = board->*c.button;
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(caption(board), c.caption);
        EXPECT_TRUE(shownOnBar(board, board->cmbFilterCheckList));
        EXPECT_EQ(board->cmbFilterCheckList->checkedText(), c.ticks);
        EXPECT_EQ(barCaptions(board), (QStringList{"Gutter repair", "Van service", "Winch overhaul"}));
        EXPECT_EQ(shownResources(board), (QStringList{"Alex Field", "Jo Bench", "VAN1"}));
        const bool department = c.button == &TfrmAssignmentBoard::mnuByDepartment;
        EXPECT_EQ(board->mnuEmployee->isEnabled(), !department);
        EXPECT_EQ(board->mnuAsset->isEnabled(), !department);

        button->trigger();
        EXPECT_EQ(caption(board), "Filter By...");
        EXPECT_FALSE(shownOnBar(board, board->cmbFilterCheckList));
        EXPECT_TRUE(board->mnuEmployee->isEnabled());
        closeBoard(board);
    }
}

} // namespace
