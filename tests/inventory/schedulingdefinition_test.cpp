// "Constraint Scheduling" and "Scheduling Orders": the run's definition
// with its new-schedule defaults and date checks, the view-only dialog, the
// road from a new definition to the orders the database initialised, what
// the planner may change there, and the two ways out from the board's side
// (re-scheduled with the changes, or closed with nothing written).
#include "../items/itemstest.h"

#include "inventory/inventoryscreens.h"
#include "inventory/scheduling/frmconstraintschedulingdefinition.h"
#include "inventory/scheduling/frmconstraintschedulingorders.h"
#include "inventory/scheduling/schedulingruns.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

using namespace inventory;

// Common ground for the scheduling tests: two finite labour codes of 8 hours a day, one customer,
// and a stub in place of the board. Results are read back from the database rather than from the
// widgets wherever a test is about what was stored.
class SchedulingDefinitionTest : public itemstest::ItemsTest {
protected:
    // The base set-up runs first, since the stub and the inserts build on it. No jobs are created
    // here; a test adds those it needs through jobWithLabour.
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // The board is not opened in these tests. The stub records the arguments of its calls, and
        // the pointer leads to that record, so calls made later in a test show up through it.
        boardCalls = &stubRoutine(QStringLiteral("ShowConstraintScheduling"));
        for (const char *sql : {
                 "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, REQUIRESSCHEDULING, "
                 "DAILYCAPACITY, NOOFRESOURCES, CAPACITYTYPE) values ('FITTING', 'Fitting', 'WORKSHOP', 1, 8, 1, "
                 "'Finite')",
                 "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, REQUIRESSCHEDULING, "
                 "DAILYCAPACITY, NOOFRESOURCES, CAPACITYTYPE) values ('WELDING', 'Welding', 'WORKSHOP', 1, 8, 1, "
                 "'Finite')",
                 "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Joinery', 'Trade')"})
            exec(QLatin1String(sql));
    }

    // The orders screen outlives the dialog that opened it, and a test that stops at a failed
    // assertion leaves it open. It is deleted before the base tears down what the screen may still
    // be using.
    void TearDown() override
    {
        if (TfrmConstraintSchedulingOrders *orders = ConstraintSchedulingOrdersScreen())
            delete orders;
        ItemsTest::TearDown();
    }

    // An open job with one task and a labour line of Hours, Issued of them
    // already booked.
    void jobWithLabour(const QString &number, const QString &code, double hours, double issued = 0)
    {
        const QVariantMap order{{QStringLiteral("N"), number}};
        // The job is required in two days: after the proposed start of tomorrow, and inside even
        // the shortest horizon tested here, seven days.
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, JOBTYPE, ORDERDATE, "
                            "REQUIREDDATE) values (:N, 'Harbour Joinery', 'Open', 'Install', current_date, "
                            "current_date + 2)"),
             order);
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values (:N, 'Fit out', 1)"),
             order);
        // The line repeats the task's name and sequence from the insert before it, so the three
        // have to agree. The code serves as its own description. With 6 hours and 2 issued, 4
        // remain to be scheduled.
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINESTATUS, TASKNAME, TASKSEQUENCE, ORDERQTY, TOTALISSUEDQTY) values (:N, 1, "
                            "'Labour Code', :C, :C, 'Open', 'Fit out', 1, :H, :I)"),
             {{QStringLiteral("N"), number},
              {QStringLiteral("C"), code},
              {QStringLiteral("H"), hours},
              {QStringLiteral("I"), issued}});
    }

    // The definition row as committed: one field.
    QVariant definition(const char *field) const
    {
        // The column name is put into the text because SQL cannot bind an identifier as a
        // parameter. The second sort key settles which row comes first when two share a creation
        // time.
        return committed(QStringLiteral("select first 1 %1 from SCHEDULEDEFINITION order by SYSDATECREATED, "
                                        "SYSUNIQUEID")
                             .arg(QLatin1String(field)));
    }
    // Every column of the definition joined, the audit columns and the
    // style left out: what a look at the dialog must not change.
    QString definitionOptions() const
    {
        // In SQL one null would turn the whole joined string into null and hide the other columns,
        // hence the coalesce on each. A null and an empty text therefore look the same here.
        return committed(QStringLiteral(
                             "select first 1 coalesce(PRIORITYSEQUENCEONE, '') || '|' || coalesce(INCLUDEJOBS, '') || "
                             "'|' || coalesce(SPECIFICSITE, '') || '|' || coalesce(SPECIFICSITENAME, '') || '|' || "
                             "coalesce(HORIZONDATETYPE, '') || '|' || coalesce(UPTOHORIZONDATE, '') || '|' || "
                             "coalesce(SCHEDULEDATEFROM, '') || '|' || coalesce(INCLUDEFIRMSCHEDULE, '') || '|' || "
                             "coalesce(FIRMSCHEDULEFROM, '') || '|' || coalesce(FIRMSCHEDULETO, '') from "
                             "SCHEDULEDEFINITION order by SYSDATECREATED, SYSUNIQUEID"))
            .toString();
    }

    // Enters a date by keyboard, so that the editor's own parsing and leaving logic runs as it
    // does for a user. A failed assertion ends this helper but not the calling test.
    static void typeDate(QWidget *dialog, const char *name, const QDate &date)
    {
        auto *edit = dialog->findChild<ui::TDBDateEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // The old date is selected so that the typed one replaces it instead of being mixed into
        // it.
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, date.toString(QStringLiteral("dd/MM/yyyy")));
        // Tab moves the focus out of the editor, which ends the entry before the next step reads
        // or checks the date.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Brings a check box to the wanted state by a click, so its handlers run. Nothing is sent when
    // it is already there, as a click would then reverse it. Qt ignores click() on a disabled box,
    // so the box has to be enabled beforehand.
    static void tick(QWidget *dialog, const char *name, bool on)
    {
        auto *box = dialog->findChild<QCheckBox *>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        if (box->isChecked() != on)
            box->click();
        QCoreApplication::processEvents();
    }

    int rows(const char *table) const
    {
        return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    // One entry for each recorded call, holding its arguments: {false} after Continue, {true}
    // after a re-schedule. Set in SetUp and not owned by the fixture.
    QList<QVariantList> *boardCalls = nullptr;
};

// Runs the dialog twice against one definition row. A rule of 0 days falls back to a horizon of
// seven days, while 30 is taken as it is; the start is tomorrow in both cases.
TEST_F(SchedulingDefinitionTest, NewScheduleProposesTheHorizonFromTheRulesAndStartsTomorrow)
{
    const QDate today = QDate::currentDate();
    const struct {
        int horizonDays;
        QDate horizon;
    } cases[] = {{0, today.addDays(7)}, {30, today.addDays(30)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.horizonDays);
        // The rule is changed before the dialog is built, so that the proposal made on choosing a
        // new schedule already follows it.
        exec(QStringLiteral("update INVREPLENISHMENTRULES set SCHEDULEHORIZONDAYS = :D"),
             {{QStringLiteral("D"), c.horizonDays}});
        // False opens the dialog for choosing and editing; the view-only test passes true.
        TfrmConstraintSchedulingDefinition dialog(false);
        // Every opening starts on the last planned schedule, the options
        // closed.
        EXPECT_TRUE(dialog.rbPlannedSchedule->isChecked());
        EXPECT_FALSE(dialog.gbOptions->isEnabled());
        dialog.rbNewSchedule->click();
        EXPECT_TRUE(dialog.gbOptions->isEnabled());
        // Stored at once, before OK.
        EXPECT_EQ(definition("UPTOHORIZONDATE").toDate(), c.horizon);
        EXPECT_EQ(definition("SCHEDULEDATEFROM").toDate(), today.addDays(1));
        EXPECT_EQ(definition("SCHEDULESTYLE").toString(), kNewSchedule);
        // The site box follows its check box.
        auto *site = dialog.findChild<QWidget *>(QStringLiteral("edtSiteName"));
        tick(&dialog, "chbxSpecificSite", true);
        EXPECT_TRUE(site->isEnabled());
        tick(&dialog, "chbxSpecificSite", false);
        EXPECT_FALSE(site->isEnabled());
        // The options belong to a new schedule, so moving to the firm one closes them again.
        dialog.rbFirmSchedule->click();
        EXPECT_FALSE(dialog.gbOptions->isEnabled());
        dialog.btnCancel->click();
    }
    // Two openings, both cancelled, leave a single row: the dialog reuses the definition it finds,
    // and Cancel does not remove it.
    EXPECT_EQ(rows("SCHEDULEDEFINITION"), 1);
}

// Both limits allow equality. With a start on the 10th, from the 9th fails the first rule, 13th to
// 12th fails the second, and 10th to 10th passes. With the box cleared, 7th to 1st passes although
// it breaks both.
TEST_F(SchedulingDefinitionTest, TheFirmWindowIsCheckedOnlyWhileTheFirmScheduleIsIncluded)
{
    const QString fromMessage = QStringLiteral("Firm from date must be at least equal to the Scheduling start date");
    const QString toMessage = QStringLiteral("Firm to date must be at least equal to the Firm from date");
    // The start date is never typed in this test. This has to match the start the dialog proposes
    // by itself, or the cases would fall on the wrong side of the limit.
    const QDate start = QDate::currentDate().addDays(1);
    const struct {
        const char *name;
        bool include;
        QDate from, to;
        QString message; // empty: accepted
    } cases[] = {
        {"firm from before the start", true, start.addDays(-1), start.addDays(5), fromMessage},
        {"firm to before firm from", true, start.addDays(3), start.addDays(2), toMessage},
        {"firm from on the start", true, start, start, QString()},
        {"box cleared, dates reversed", false, start.addDays(-3), start.addDays(-9), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the case before would otherwise be counted in this one, and the
        // comparisons expect the exact list.
        ui::clearShownMessages();
        TfrmConstraintSchedulingDefinition dialog(false);
        // Keyboard focus takes effect only in an active window, and typeDate depends on it.
        activate(&dialog);
        dialog.rbNewSchedule->click();
        tick(&dialog, "chbxIncludeFirmSchedule", c.include);
        typeDate(&dialog, "edtFirmScheduleFrom", c.from);
        typeDate(&dialog, "edtFirmScheduleTo", c.to);
        dialog.btnOK->click();
        QCoreApplication::processEvents();
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
            // This holds for the cleared box too: the dates are left unchecked, yet the typed from
            // date is still stored.
            EXPECT_EQ(definition("FIRMSCHEDULEFROM").toDate(), c.from);
            ASSERT_NE(ConstraintSchedulingOrdersScreen(), nullptr);
            // An accepted case leaves its orders screen open. It is removed here so that it cannot
            // be mistaken for the result of a later case.
            delete ConstraintSchedulingOrdersScreen();
        } else {
            EXPECT_EQ(messageTexts(), QStringList{c.message});
            // Rejected is also the result a QDialog starts with, so this shows that OK did not
            // accept the dialog. Cancel then ends the case.
            EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
            EXPECT_EQ(ConstraintSchedulingOrdersScreen(), nullptr);
            dialog.btnCancel->click();
        }
    }
}

TEST_F(SchedulingDefinitionTest, AViewOnlyLookWritesNothingButTheStyleReset)
{
    // The row starts on the firm style so that the reset to the planned one can be seen, and the
    // compared options are all filled so that a value lost on the way would show in the joined
    // string.
    exec(QStringLiteral("insert into SCHEDULEDEFINITION (SCHEDULESTYLE, PRIORITYSEQUENCEONE, INCLUDEJOBS, SPECIFICSITE, "
                        "SPECIFICSITENAME, HORIZONDATETYPE, UPTOHORIZONDATE, SCHEDULEDATEFROM, INCLUDEFIRMSCHEDULE, "
                        "FIRMSCHEDULEFROM, FIRMSCHEDULETO) values ('Firm Schedule', 'Required Date', 1, 1, "
                        "'Head Office', 'Required Date', current_date + 10, current_date + 1, 1, current_date + 2, "
                        "current_date + 4)"));
    const QString before = definitionOptions();
    {
        // The dialog lives in its own block, so anything written while it closes or is destroyed
        // is already in the database when the checks run.
        TfrmConstraintSchedulingDefinition dialog(true);
        EXPECT_TRUE(dialog.rgScheduleStyle->isHidden());
        EXPECT_TRUE(dialog.btnOK->isHidden());
        EXPECT_TRUE(dialog.btnCancel->isHidden());
        EXPECT_FALSE(dialog.gbOptions->isEnabled());
        dialog.close();
    }
    EXPECT_EQ(definition("SCHEDULESTYLE").toString(), kPlannedSchedule);
    EXPECT_EQ(definitionOptions(), before);
    EXPECT_EQ(rows("SCHEDULEDEFINITION"), 1);
    EXPECT_EQ(rows("SCHEDULEORDERS"), 0);
    EXPECT_TRUE(boardCalls->isEmpty());
}

// Follows a single job from the definition dialog through the orders screen to the board, checking
// the figures at each stop.
TEST_F(SchedulingDefinitionTest, OkOnANewScheduleInitialisesItAndOpensItsOrders)
{
    // Of 6 hours 2 are booked, so the line should show an order quantity of 6 and 4 remaining. The
    // planner's own remaining hours start from the same 4, at a factor of 100.
    jobWithLabour(QStringLiteral("J1001"), QStringLiteral("FITTING"), 6, 2);
    {
        TfrmConstraintSchedulingDefinition dialog(false);
        dialog.rbNewSchedule->click();
        tick(&dialog, "chbxIncludeJobs", true);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    TfrmConstraintSchedulingOrders *orders = ConstraintSchedulingOrdersScreen();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->windowTitle(), QStringLiteral("Scheduling Orders"));
    // Mode 0 is the road from the definition: Continue is offered, while the two ways back to the
    // board and the fixed column stay hidden. Mode 3, used from the board, reverses this.
    EXPECT_EQ(orders->mode(), 0);
    EXPECT_FALSE(orders->btnContinue->isHidden());
    EXPECT_TRUE(orders->btnCloseNoChanges->isHidden());
    EXPECT_TRUE(orders->btnReschedule->isHidden());
    EXPECT_FALSE(orders->DBViewOrders->columnByFieldName(QStringLiteral("SCHEDULEFIXED"))->isVisible());
    ASSERT_EQ(orders->qryMasterEntry_->recordCount(), 1);
    EXPECT_EQ(orders->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("J1001"));
    // Switches to the lines page for the current order, here the single job.
    orders->ShowOrderLines();
    EXPECT_EQ(orders->pcMaster->currentWidget(), orders->tsLines);
    ASSERT_EQ(orders->qryDetailLines_->recordCount(), 1);
    // This refers to a dataset of the orders screen and must not be used after Continue, which
    // closes that screen.
    db::DataSet &line = *orders->qryDetailLines_;
    EXPECT_EQ(line.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("FITTING"));
    EXPECT_DOUBLE_EQ(line.fieldByName(QStringLiteral("ORDERQTY")).value().toDouble(), 6);
    EXPECT_DOUBLE_EQ(line.fieldByName(QStringLiteral("REMAININGQTY")).value().toDouble(), 4);
    EXPECT_DOUBLE_EQ(line.fieldByName(QStringLiteral("SCHEDULEREMAININGQTY")).value().toDouble(), 4);
    EXPECT_EQ(line.fieldByName(QStringLiteral("SCHEDULEFACTOR")).value().toInt(), 100);

    // "Continue" generates without re-scheduling and opens the board.
    orders->btnContinue->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ConstraintSchedulingOrdersScreen(), nullptr);
    ASSERT_EQ(boardCalls->size(), 1);
    EXPECT_EQ(boardCalls->at(0), (QVariantList{false}));
    // The 4 remaining hours fit into one day's capacity of 8, and one booking is expected.
    EXPECT_EQ(rows("SCHEDULERESOURCES"), 1);
}

// Fixture for the orders screen opened from the board: a schedule
// initialised and generated as the definition's road leaves it.
class SchedulingOrdersTest : public SchedulingDefinitionTest {
protected:
    // Builds the schedule by driving the real dialogs instead of inserting rows, so the tests
    // start from what those screens produce. Both jobs use the same labour code, with 6 and 4
    // hours and nothing issued.
    void SetUp() override
    {
        SchedulingDefinitionTest::SetUp();
        jobWithLabour(QStringLiteral("J1001"), QStringLiteral("FITTING"), 6);
        jobWithLabour(QStringLiteral("J1002"), QStringLiteral("FITTING"), 4);
        TfrmConstraintSchedulingDefinition dialog(false);
        dialog.rbNewSchedule->click();
        tick(&dialog, "chbxIncludeJobs", true);
        dialog.btnOK->click();
        // The next line uses the screen, so a missing one has to stop the set-up here. GoogleTest
        // then skips the test body as well.
        ASSERT_NE(ConstraintSchedulingOrdersScreen(), nullptr) << messageTexts().join(QLatin1Char('|')).toStdString();
        ConstraintSchedulingOrdersScreen()->btnContinue->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(rows("SCHEDULERESOURCES"), 2);
        // Continue has just called the board once. Clearing that lets the tests count from zero.
        boardCalls->clear();
    }

    // The stored schedule: orders and lines as the planner may change them,
    // and the booked work.
    QString stored() const
    {
        // Three parts divided by slashes: orders, lines, bookings. An order reads as number,
        // sequence, excluded, priority, so J1002:7:0:3 is J1002 at sequence 7, not excluded,
        // priority 3. The ordered inner selects keep the lists in a steady order, so two snapshots
        // can be compared as text.
        return committed(QStringLiteral(
                             "select list(ORDERNUMBER || ':' || coalesce(SCHEDULESEQ, '') || ':' || "
                             "coalesce(EXCLUDEORDER, '') || ':' || coalesce(ORDERPRIORITY, ''), ',') from "
                             "(select * from SCHEDULEORDERS order by ORDERNUMBER)"))
                   .toString()
            + QLatin1Char('/')
            + committed(QStringLiteral("select list(coalesce(SCHEDULEREMAININGQTY, '') || ':' || "
                                       "coalesce(SCHEDULEFACTOR, ''), ',') from (select * from SCHEDULELINES order by "
                                       "ORDERNUMBER)"))
                  .toString()
            + QLatin1Char('/')
            + committed(QStringLiteral("select list(ORDERNUMBER || ':' || SCHEDULEHOURS || ':' || SCHEDULETIME, ',') "
                                       "from (select * from SCHEDULERESOURCES order by ORDERNUMBER)"))
                  .toString();
    }

    TfrmConstraintSchedulingOrders *openFromBoard()
    {
        // Opened by routine name with mode 3, the way in from the board. The result may be null,
        // so callers assert on it before use.
        core::CallOpenRoutine(QStringLiteral("ShowConstraintSchedulingOrders"), {3});
        TfrmConstraintSchedulingOrders *orders = ConstraintSchedulingOrdersScreen();
        if (orders)
            activate(orders);
        return orders;
    }

    // Types into a cell's editor, whichever it is (a whole number's is a
    // spin box), and commits it with Enter.
    static void typeIntoAnyCell(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        // The cell has to be current and in editing before its editor exists, hence this order. On
        // a read-only cell no editor appears and the helper fails, so tests of such cells call
        // edit() themselves.
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QWidget *editor = view->indexWidget(at);
        ASSERT_NE(editor, nullptr) << field.toStdString();
        // Typing must replace the old value: 3 typed into a cell holding 4 should give 3, not 43
        // or 34.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            spin->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The row of an order in the orders grid.
    static int orderRow(TfrmConstraintSchedulingOrders *orders, const QString &number)
    {
        // Searches the dataset, but callers use the result as a grid row, so the grid has to show
        // the records in dataset order. An order that is not found gives -1, which callers check
        // first.
        for (int r = 0; r < orders->qryMasterEntry_->recordCount(); ++r)
            if (orders->qryMasterEntry_->valueAt(r, QStringLiteral("ORDERNUMBER")).toString() == number)
                return r;
        return -1;
    }
};

// Edits both pages of the screen. The orders are stored by the Save button, the lines by leaving
// their page.
TEST_F(SchedulingOrdersTest, OnlyThePlannersColumnsTakeTypingAndTheyAreStored)
{
    TfrmConstraintSchedulingOrders *orders = openFromBoard();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->mode(), 3);
    EXPECT_TRUE(orders->btnContinue->isHidden());
    EXPECT_FALSE(orders->btnCloseNoChanges->isHidden());
    EXPECT_FALSE(orders->btnReschedule->isHidden());
    EXPECT_TRUE(orders->DBViewOrders->columnByFieldName(QStringLiteral("SCHEDULEFIXED"))->isVisible());
    EXPECT_FALSE(orders->btnSave->isEnabled());

    ui::TGridDBTableView *view = orders->DBViewOrders;
    const int row = orderRow(orders, QStringLiteral("J1002"));
    ASSERT_GE(row, 0);
    // On the order's row first: moving there refreshes its lines.
    view->setFocusedRow(row);
    QCoreApplication::processEvents();
    typeIntoAnyCell(view, row, QStringLiteral("SCHEDULESEQ"), QStringLiteral("7"));
    // The first committed cell is enough to enable Save, which was disabled on opening.
    EXPECT_TRUE(orders->btnSave->isEnabled());
    typeIntoAnyCell(view, row, QStringLiteral("ORDERPRIORITY"), QStringLiteral("3"));
    // A read-only column opens no editor.
    const QModelIndex number = view->model()->index(row, columnOf(view, QStringLiteral("ORDERNUMBER")));
    view->setCurrentIndex(number);
    view->edit(number);
    EXPECT_EQ(view->indexWidget(number), nullptr);
    orders->btnSave->click();
    EXPECT_FALSE(orders->btnSave->isEnabled());
    EXPECT_TRUE(stored().startsWith(QStringLiteral("J1001:")));
    // The 0 between the two typed values is the exclude flag, which this edit must leave alone.
    EXPECT_TRUE(stored().contains(QStringLiteral("J1002:7:0:3"))) << stored().toStdString();

    // The lines of the current order: remaining hours and speed are the
    // planner's, the calculated remainder is not.
    orders->qryMasterEntry_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J1002"));
    orders->ShowOrderLines();
    ASSERT_EQ(orders->pcMaster->currentWidget(), orders->tsLines);
    ui::TGridDBTableView *lines = orders->DBViewLines;
    ASSERT_EQ(orders->qryDetailLines_->recordCount(), 1);
    // The line starts at 4 hours and a factor of 100, so 3 and 50 are both real changes.
    typeIntoAnyCell(lines, 0, QStringLiteral("SCHEDULEREMAININGQTY"), QStringLiteral("3"));
    typeIntoAnyCell(lines, 0, QStringLiteral("SCHEDULEFACTOR"), QStringLiteral("50"));
    const QModelIndex calc = lines->model()->index(0, columnOf(lines, QStringLiteral("REMAININGQTY")));
    lines->setCurrentIndex(calc);
    lines->edit(calc);
    EXPECT_EQ(lines->indexWidget(calc), nullptr);
    // Leaving the lines stores them.
    orders->pcMaster->setCurrentWidget(orders->tsOrders);
    QCoreApplication::processEvents();
    // Changing the page must have ended the edit as well; a line still in editing would mean that
    // the typed values were only pending.
    EXPECT_FALSE(orders->qryDetailLines_->isEditing());
    // The database may return the numbers with decimals. The expression drops a fraction made of
    // zeros alone, so 3.00:50.00 becomes 3:50, while 3.05 would stay and fail the comparison.
    EXPECT_EQ(committed(QStringLiteral("select SCHEDULEREMAININGQTY || ':' || SCHEDULEFACTOR from SCHEDULELINES "
                                       "where ORDERNUMBER = 'J1002'"))
                  .toString()
                  .remove(QRegularExpression(QStringLiteral("\\.0+\\b"))),
              QStringLiteral("3:50"));
    orders->close();
}

// Takes both exits in turn on the same schedule. The close without changes comes first, so the
// second part still starts from the schedule the fixture built.
TEST_F(SchedulingOrdersTest, ReScheduleWithChangesRegeneratesAndCloseWithNoChangesWritesNothing)
{
    // Closing with no changes: nothing runs, nothing is written.
    const QString before = stored();
    TfrmConstraintSchedulingOrders *orders = openFromBoard();
    ASSERT_NE(orders, nullptr);
    orders->btnCloseNoChanges->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ConstraintSchedulingOrdersScreen(), nullptr);
    EXPECT_TRUE(boardCalls->isEmpty());
    EXPECT_EQ(stored(), before);

    // J1001 left out of the run: the re-generated schedule books only J1002,
    // and the open board is asked to reload.
    orders = openFromBoard();
    ASSERT_NE(orders, nullptr);
    ui::TGridDBTableView *view = orders->DBViewOrders;
    const int row = orderRow(orders, QStringLiteral("J1001"));
    ASSERT_GE(row, 0);
    const QModelIndex exclude = view->model()->index(row, columnOf(view, QStringLiteral("EXCLUDEORDER")));
    view->setCurrentIndex(exclude);
    // Sets the tick through the model's check state, as a Qt view does for a clicked check box;
    // such a cell has no text editor to type into.
    view->model()->setData(exclude, Qt::Checked, Qt::CheckStateRole);
    QCoreApplication::processEvents();
    // Save is not pressed before this. Re-schedule has to carry the pending tick with it, and the
    // bookings checked below show whether it did.
    orders->btnReschedule->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ConstraintSchedulingOrdersScreen(), nullptr) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(boardCalls->size(), 1);
    // True marks a re-schedule, where Continue passes false.
    EXPECT_EQ(boardCalls->at(0), (QVariantList{true}));
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER) from SCHEDULERESOURCES")).toString(),
              QStringLiteral("J1002"));
}

// The two ways back to a schedule: the last planned one opens on the board
// as it stands; the last firm one first replaces the working schedule.
TEST_F(SchedulingOrdersTest, OpeningTheLastPlannedOrFirmScheduleGoesToTheBoard)
{
    // The firm copy is taken while both jobs are booked. Removing J1001 from the working schedule
    // afterwards makes the two differ, so it can be told which one was opened.
    ASSERT_TRUE(CreateFirmSchedule());
    exec(QStringLiteral("delete from SCHEDULERESOURCES where ORDERNUMBER = 'J1001'"));
    // Taken after the deletion, so it describes the working schedule with J1002 alone booked.
    const QString planned = stored();
    const QString options = definitionOptions();
    {
        TfrmConstraintSchedulingDefinition dialog(false);
        ASSERT_TRUE(dialog.rbPlannedSchedule->isChecked());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(boardCalls->size(), 1);
    // J1001 is still missing, so opening the planned schedule neither generated it anew nor
    // brought in the firm one.
    EXPECT_EQ(stored(), planned);
    EXPECT_EQ(definitionOptions(), options);
    EXPECT_EQ(ConstraintSchedulingOrdersScreen(), nullptr);
    {
        TfrmConstraintSchedulingDefinition dialog(false);
        dialog.rbFirmSchedule->click();
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(boardCalls->size(), 2);
    EXPECT_EQ(boardCalls->at(1), (QVariantList{false}));
    // J1001 is back, and it can only have come from the firm copy, since its working booking was
    // deleted.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER) from (select ORDERNUMBER from SCHEDULERESOURCES "
                                       "order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("J1001,J1002"));
    // Opening the firm schedule does not leave its style behind. The definition is on the planned
    // one again, which is also where the dialog starts at its next opening.
    EXPECT_EQ(definition("SCHEDULESTYLE").toString(), kPlannedSchedule);
}

} // namespace
