// The actual issues of a job line as a user types them on the job order
// screen's "Actual Issues" page: what a new actual takes from its line and
// job, the labour cost put on it as it is posted, the cells a stored and a
// new actual let the user edit, the non-charge code's pick lists, the stock
// selection's refusals and its issue read back with the stock it moved,
// and leaving the grid. Then the components issued to a task-bill line:
// the requirement they count against, and a refusal that writes nothing.
#include "../documents/documentstest.h"

#include "common/frmqrylookup.h"
#include "documents/inventoryselection.h"
#include "jobs/frmjoborderissues.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobactualissues.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskbillissues.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screenform.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

// Sets up one open job, J1, with four lines that behave differently: 5001 an item, 5002 labour,
// 5003 a descriptor and 5004 a batch-tracked item. A test calls openLine first, because the view,
// the dataset and the add helper all go through screen. It then types and clicks as a user would,
// and checks the row still being entered through actuals() and the saved result through stored()
// and onHand().
class JobActualIssuesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // This state is shared by the whole process, so it is reset before and after each test to
        // keep one test's job out of the next.
        jobs::jobOrderState() = {};
        // Master rows come before the job that names them. The values are chosen to tell sources
        // apart: the item issues from MAIN/A1 but the job header from VAN/SHELF, the employee
        // costs 40 an hour, and warranty 77 is there to be picked. Stock row 7001 holds 100 bolts,
        // the starting figure for onHand().
        rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, DEFAULTISSUEWHOUSE, "
              "DEFAULTISSUELOCATION, ANALYSISGROUP) values ('BOLT-M8', 'Bolt M8', 'EA', 0.45, 'MAIN', 'A1', 'FASTENERS')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, BATCHTRACKED, DEFAULTISSUEWHOUSE, "
              "DEFAULTISSUELOCATION) values ('ROPE', 'Rope', 'M', 1, 'MAIN', 'A1')",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORSTATUS) "
              "values ('FREIGHT', 'Freight', 'EA', 'Active')",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
              "DESCRIPTORSTATUS) values ('SERVICE-KIT', 'Service kit', 'EA', 'Task Bill Code', 'Active')",
              "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('FITTING', 'Fitting', 'HR')",
              "insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, EMPLOYEEHOURLYCOST) "
              "values ('Workshop Fitter', 'Employee', 'Active', 40)",
              "insert into EMPLOYEERATESCALES (RATESCALE, RATEFACTOR) values ('Standard', 1)",
              "insert into WARRANTYLIST (WARRANTYNO) values (77)",
              "insert into CUSTOMERMASTER (CUSTOMER) values ('ACME')",
              "insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, SHOWCOSTS) "
              "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open', 1)",
              "insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, SITENAME, "
              "DEFAULTISSUEWAREHOUSE, DEFAULTISSUELOCATION) values ('J1', 'SERVICE', 'Open', 'ACME', 'Customer', "
              "current_date, 'Head Office', 'VAN', 'SHELF')",
              "insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
              "values ('J1', 'MAIN', 10, 'Multiple Job Lines can be linked to this Task')",
              "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
              "values (7001, 'BOLT-M8', 'MAIN', 'A1', 'EA', 100)"});
        line(5001, 10, "Item Code", "BOLT-M8", "EA");
        line(5002, 20, "Labour Code", "FITTING", "HR");
        line(5003, 30, "Descriptor Code", "FREIGHT", "EA");
        line(5004, 40, "Item Code", "ROPE", "M");
        // The scale name must match the EMPLOYEERATESCALES row above; its factor of 1 leaves the
        // hourly cost of 40 unchanged.
        setOption(QStringLiteral("DEFAULTRATESCALE"), QStringLiteral("Standard"));
        // Drops messages raised during set-up, so that lastMessage() reports those of the test.
        ui::clearShownMessages();
    }
    void TearDown() override
    {
        // A selection screen left open by a failed test goes first, while the job screen it was
        // opened from still exists.
        if (documents::TfrmInventorySelection *s = documents::inventorySelectionScreen())
            delete s;
        if (screen)
            screen->close();
        settle();
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // Adds an open line to J1 on task MAIN with 10 ordered. The last three values are filled in by
    // one arg call, so a percent sign in one of them cannot be taken for a later placeholder.
    void line(qint64 Id, int No, const char *Type, const char *Code, const char *Unit)
    {
        rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, LINESTATUS, "
                             "CODETYPE, LINECODE, LINEUNIT, ORDERQTY) values (%1, 'J1', %2, 'MAIN', 'Open', '%3', "
                             "'%4', '%5', 10)")
                  .arg(Id)
                  .arg(No)
                  .arg(QLatin1String(Type), QLatin1String(Code), QLatin1String(Unit))});
    }

    // J1 on its Lines page, the line current and its page showing.
    bool openLine(qint64 Line, const char *Page = "tsActualIssues")
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        // The screen is looked up among the top-level windows. Testing isVisible skips one that
        // was closed earlier but not yet destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                screen = s;
        // Catches a missing window only if screen was null before, which is why tests that close
        // the screen also clear the pointer.
        if (!screen)
            return false;
        activate(screen);
        settle();
        screen->pcMaster->setCurrentWidget(screen->tsLines);
        settle();
        // A line that is not in the job returns false before the page is changed, so callers
        // assert on the result.
        if (!screen->qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), Line))
            return false;
        // Gives the data that depends on the current line time to follow before its page is shown.
        settle();
        screen->lineEntryPages()->setCurrentWidget(screen->findChild<QWidget *>(QLatin1String(Page)));
        settle();
        return true;
    }

    ui::TGridDBTableView *view() const { return screen->findChild<ui::TGridDBTableView *>("DBViewActualIssues"); }
    // The screen's own dataset, not a copy: its state and fields include a row that is not posted
    // yet.
    db::SqlDataSet &actuals() const { return *screen->qryActualIssues_; }

    // Add on the page, as its button does.
    void add()
    {
        screen->acAdd->trigger();
        settle();
    }

    // Finds the cell in the dataset's current row, using recNo directly as the model row. Take it
    // anew after moving or adding a row, since an index kept from before would point at the old
    // place.
    static QModelIndex cell(ui::TGridDBTableView *View, const char *Field)
    {
        const int column = int(View->columns().indexOf(View->columnByFieldName(QLatin1String(Field))));
        return View->model()->index(View->dataSet()->recNo(), column);
    }
    static bool editable(ui::TGridDBTableView *View, const char *Field)
    {
        // Asks the model's flags, the same test that type() makes before it opens an editor.
        return cell(View, Field).flags() & Qt::ItemIsEditable;
    }

    // Types into the current row's cell and commits it.
    static void type(ui::TGridDBTableView *View, const char *Field, const QString &Text)
    {
        const QModelIndex at = cell(View, Field);
        // A failed assertion leaves this helper but not the test that called it, so later checks
        // in the test may fail as a consequence.
        ASSERT_TRUE(at.flags() & Qt::ItemIsEditable) << Field << " is not editable";
        View->setFocus();
        View->setCurrentIndex(at);
        View->edit(at);
        // The editor is created by edit(); the pause lets it be in place before indexWidget looks
        // for it.
        settle(2);
        QWidget *editor = View->indexWidget(at);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int i = combo->findText(Text);
            ASSERT_GE(i, 0) << Text.toStdString();
            // Steps through the list with arrow keys, so the combo box reports the choice as a
            // user's and not as one set by code. Going from entry 0 to entry 2 takes two Down
            // keys. The loop relies on each key moving the selection.
            while (combo->currentIndex() != i) {
                QTest::keyClick(combo, combo->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
                QCoreApplication::processEvents();
            }
            QTest::keyClick(combo, Qt::Key_Return);
            settle(2);
            return;
        }
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(line, nullptr) << "no editor for " << Field;
        // Selecting first makes the typing replace the old value: over a 0, typing 2 gives 2 and
        // not 02.
        line->selectAll();
        QTest::keyClicks(line, Text);
        QTest::keyClick(line, Qt::Key_Return);
        settle(2);
    }

    // The button of the current row's cell, pressed.
    static void press(ui::TGridDBTableView *View, const char *Field)
    {
        const QModelIndex at = cell(View, Field);
        View->setFocus();
        View->setCurrentIndex(at);
        View->edit(at);
        settle(2);
        // The cast fails on a cell whose editor has no button, or when the cell is read-only and
        // no editor opened.
        auto *edit = qobject_cast<ui::TButtonEdit *>(View->indexWidget(at));
        ASSERT_NE(edit, nullptr) << Field << " has no button";
        // A modal dialog opened by the button runs inside this call, so a test has to arm
        // whenModal or pickRowHolding before it calls press().
        edit->clickButton(0);
        settle();
    }

    // Columns is an SQL expression, worked out for each actual of the line and joined by spaces in
    // id order. No rows give an empty text, which equals QString(). A null in a concatenated
    // expression makes that row's text null, and list() then leaves it out.
    QString stored(const QString &Columns, qint64 Line) const
    {
        return committed(QStringLiteral("select coalesce(list(%1, ' '), '') from (select * from JOBLINESACTUALS "
                                        "where HEADERSYSUNIQUEID = %2 order by SYSUNIQUEID)")
                             .arg(Columns)
                             .arg(Line))
            .toString();
    }
    double onHand() const
    {
        // Reads the one stock row of BOLT-M8, which starts at 100; the tests check what is left of
        // it.
        return committed(QStringLiteral("select INVENTORYQTY from INVENTORY where SYSUNIQUEID = 7001")).toDouble();
    }
    QString lastMessage() const
    {
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().last().text;
    }

    // Not owned here. Once a test has closed the screen it sets this to null, or openLine and
    // TearDown could go on with a stale pointer.
    TfrmJobOrders *screen = nullptr;
};

// A new item actual takes the line's code and unit and the item's issue
// places for the job, or the header's when the job overrides locations.
TEST_F(JobActualIssuesTest, ANewItemActualTakesTheItemsOrTheHeadersPlaces)
{
    for (const bool override : {false, true}) {
        SCOPED_TRACE(override ? "overriding" : "item's places");
        // The flag is stored as 0 or 1. It must be written and the reads refreshed before the
        // screen opens, so that the job is loaded with the value of this round.
        exec(QStringLiteral("update JOBHEADER set OVERRIDELOCATIONS = %1 where ORDERNUMBER = 'J1'").arg(int(override)));
        refreshReads();
        ASSERT_TRUE(openLine(5001));
        add();
        db::SqlDataSet &a = actuals();
        // The row is still being inserted, so the defaults below are read from the dataset; the
        // database has nothing to show yet.
        ASSERT_EQ(a.state(), db::DataSetState::Insert);
        EXPECT_EQ(a.fieldByName("CODETYPE").asString(), QStringLiteral("Item Code"));
        EXPECT_EQ(a.fieldByName("LINECODE").asString(), QStringLiteral("BOLT-M8"));
        EXPECT_EQ(a.fieldByName("ACTUALUNIT").asString(), QStringLiteral("EA"));
        EXPECT_EQ(a.fieldByName("CHARGESTYLE").asString(), QStringLiteral("Chargeable"));
        EXPECT_EQ(a.fieldByName("ACTUALDATE").asDateTime().date(), QDate::currentDate());
        EXPECT_EQ(a.fieldByName("ACTUALWAREHOUSE").asString(), override ? QStringLiteral("VAN") : QStringLiteral("MAIN"));
        EXPECT_EQ(a.fieldByName("ACTUALLOCATION").asString(), override ? QStringLiteral("SHELF") : QStringLiteral("A1"));
        // The "Qty" cell takes the typing at once.
        EXPECT_EQ(view()->currentIndex().column(), cell(view(), "ACTUALQTY").column());
        // Drops the unposted row before closing, so that the second round starts with no actual
        // left over from the first.
        screen->acCancel->trigger();
        settle();
        screen->close();
        settle();
        screen = nullptr;
    }
}

// A labour actual gets the company's rate scale and, as it is posted, the
// employee's hourly cost for it, whatever cost was typed.
TEST_F(JobActualIssuesTest, ALabourActualIsCostedAtTheEmployeesHourlyCost)
{
    ASSERT_TRUE(openLine(5002));
    add();
    EXPECT_EQ(actuals().fieldByName("EMPLOYEERATESCALE").asString(), QStringLiteral("Standard"));
    type(view(), "EMPLOYEENAME", QStringLiteral("Workshop Fitter"));
    // Typed on purpose to differ from 40, so the check proves that posting overwrites it.
    type(view(), "ACTUALUNITCOST", QStringLiteral("99"));
    type(view(), "ACTUALQTY", QStringLiteral("2"));
    screen->acSave->trigger();
    settle();
    // The casts give fixed texts, 2 and 40.00, whatever scale the columns have. The cost is per
    // hour: 2 hours leave it at 40.00 and do not make it 80.00.
    EXPECT_EQ(stored(QStringLiteral("EMPLOYEENAME || '/' || EMPLOYEERATESCALE || '/' || cast(ACTUALQTY as integer) || "
                                    "'/' || cast(ACTUALUNITCOST as numeric(18,2))"),
                     5002),
              QStringLiteral("Workshop Fitter/Standard/2/40.00"));
}

// While an actual is entered its cells follow its type, tracking and
// charge style; once stored, none of them (its notes neither) is edited.
TEST_F(JobActualIssuesTest, TheCellsOfAnActualFollowItsTypeAndAStoredOneIsReadOnly)
{
    const QStringList places{"ACTUALWAREHOUSE", "ACTUALLOCATION"};
    const QStringList tracking{"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};
    // Lists just the cells that should be open; each other place or tracking cell must be closed.
    // The bolt gets both places, the rope also its batch number because the item is batch tracked,
    // and the freight descriptor none of the nine.
    struct Case {
        qint64 line;
        QStringList editablePlaces;
        QStringList editableTracking;
    } cases[] = {{5001, places, {}}, {5004, places, {"BATCHNO"}}, {5003, {}, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(openLine(c.line));
        add();
        for (const QString &f : places + tracking)
            EXPECT_EQ(editable(view(), f.toLatin1().constData()),
                      c.editablePlaces.contains(f) || c.editableTracking.contains(f))
                << f.toStdString();
        EXPECT_TRUE(editable(view(), "RECORDEDNOTES"));
        EXPECT_FALSE(editable(view(), "ISSUESOURCE"));
        // The non-charge code waits for a charge style that names one.
        EXPECT_FALSE(editable(view(), "NONCHARGECODE"));
        // Changed on the same unsaved row, so the cell has to open at once and not after a post.
        type(view(), "CHARGESTYLE", QStringLiteral("Warranty"));
        EXPECT_TRUE(editable(view(), "NONCHARGECODE"));
        screen->acCancel->trigger();
        settle();
        screen->close();
        settle();
        screen = nullptr;
    }

    // Written straight to the table, with no screen involved. That the 4 bolts still leave the
    // stock, 100 to 96, shows that the database moves it.
    exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, "
                        "ACTUALQTY, CODETYPE, LINECODE, ACTUALUNIT, ACTUALWAREHOUSE, ACTUALLOCATION, CHARGESTYLE, "
                        "RECORDEDNOTES) values (9501, 5001, 'J1', current_date, 4, 'Item Code', 'BOLT-M8', 'EA', "
                        "'MAIN', 'A1', 'Warranty', 'Fitted')"));
    refreshReads();
    EXPECT_EQ(onHand(), 96);
    ASSERT_TRUE(openLine(5001));
    ASSERT_EQ(actuals().recordCount(), 1);
    // Runs over the view's own columns, so one added later is covered without a change here.
    for (ui::TGridColumn *c : view()->columns())
        EXPECT_FALSE(editable(view(), c->fieldName().toLatin1().constData())) << c->fieldName().toStdString();
    // Its buttons change nothing either.
    screen->ActualIssues->DBViewActualIssuesACTUALQTYPropertiesButtonClick();
    // Both handlers are called directly because a read-only cell opens no editor whose button
    // could be pressed.
    screen->ActualIssues->DBViewActualIssuesNONCHARGECODEPropertiesButtonClick();
    settle();
    // Neither handler may open the stock selection or put the stored row into edit state.
    EXPECT_EQ(documents::inventorySelectionScreen(), nullptr);
    EXPECT_EQ(actuals().state(), db::DataSetState::Browse);
    // Losing focus and saving are both ways to post a row; with nothing changed, neither may alter
    // the quantity, the notes or the stock.
    view()->clearFocus();
    screen->acSave->trigger();
    settle();
    EXPECT_EQ(actuals().state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("cast(ACTUALQTY as integer) || '/' || RECORDEDNOTES"), 5001), QStringLiteral("4/Fitted"));
    EXPECT_EQ(onHand(), 96);
}

// The non-charge code's button offers warranties, contracts or cost
// centres by the charge style; a chargeable actual has nothing to pick.
TEST_F(JobActualIssuesTest, TheNonChargeCodeIsPickedFromTheListOfItsChargeStyle)
{
    ASSERT_TRUE(openLine(5001));
    add();
    const struct {
        const char *style, *title;
    } cases[] = {{"Warranty", "Select a Warranty"}, {"Contract", "Select a Contract"}, {"Non-Charge", "Select a Cost Centre"}};
    // One unsaved row goes through the three styles in turn, so each list must follow the style
    // just chosen and not the one the row had before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        type(view(), "CHARGESTYLE", QLatin1String(c.style));
        QString title;
        // Armed before the press, which does not return until the dialog is closed. If no dialog
        // opens, title stays empty and the comparison below fails.
        whenModal([&title](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            title = lookup->windowTitle();
            // Leaves the list without a choice, so the row can go on to the next style.
            lookup->reject();
        });
        press(view(), "NONCHARGECODE");
        EXPECT_EQ(title, QLatin1String(c.title));
    }
    // A pick is written into the row.
    type(view(), "CHARGESTYLE", QStringLiteral("Warranty"));
    // Also armed ahead of the press. The text 77 finds the warranty row inserted in SetUp.
    pickRowHolding(QStringLiteral("77"));
    press(view(), "NONCHARGECODE");
    EXPECT_EQ(actuals().fieldByName("NONCHARGECODE").asString(), QStringLiteral("77"));
    // The pick fills the field but does not post the row.
    EXPECT_EQ(actuals().state(), db::DataSetState::Insert);
}

// The stock selection opens only for a row with a type, a code and, for a
// non-charge row, its code; each refusal says what is missing.
TEST_F(JobActualIssuesTest, TheStockSelectionWaitsForTypeCodeAndNonChargeCode)
{
    ASSERT_TRUE(openLine(5001));
    add();
    db::SqlDataSet &a = actuals();
    // Each case leaves exactly one thing missing, so the message shows which check refused it. The
    // non-charge code is empty throughout, which matters only once the style is Non-Charge.
    const struct {
        const char *type, *code, *style, *message;
    } cases[] = {{"", "BOLT-M8", "Chargeable", "Please select a Code Type"},
                 {"Item Code", "", "Chargeable", "Please enter a Code"},
                 {"Item Code", "BOLT-M8", "Non-Charge", "Please enter a No Charge Code"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Type and code are hidden on an item line's page: set as the line
        // gave them.
        a.fieldByName("CODETYPE").setValue(QLatin1String(c.type));
        a.fieldByName("LINECODE").setValue(QLatin1String(c.code));
        a.fieldByName("CHARGESTYLE").setValue(QLatin1String(c.style));
        ui::clearShownMessages();
        jobs::TJobActualIssues *page = screen->ActualIssues;
        ASSERT_NE(page, nullptr);
        // Called without going through the cell, so that the refusal comes from the handler
        // itself.
        page->DBViewActualIssuesACTUALQTYPropertiesButtonClick();
        settle();
        EXPECT_EQ(lastMessage(), QLatin1String(c.message));
        EXPECT_EQ(documents::inventorySelectionScreen(), nullptr);
    }
    // Without a code the row is not posted either.
    a.fieldByName("CHARGESTYLE").setValue(QStringLiteral("Chargeable"));
    // Spaces alone must count as no code.
    a.fieldByName("LINECODE").setValue(QStringLiteral("  "));
    // With a quantity given, the missing code is what is left to refuse.
    type(view(), "ACTUALQTY", QStringLiteral("1"));
    ui::clearShownMessages();
    screen->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Code"));
    // The refused row stays open with what was typed, so the user can correct it, and nothing has
    // reached the table.
    EXPECT_EQ(a.state(), db::DataSetState::Insert);
    EXPECT_EQ(stored(QStringLiteral("SYSUNIQUEID"), 5001), QString());
}

// Qty's button chooses the stock: the issue is stored with its place and
// the stock moves once, whatever the user does with the row afterwards.
TEST_F(JobActualIssuesTest, StockChosenThroughQtyIsIssuedOnce)
{
    ASSERT_TRUE(openLine(5001));
    add();
    press(view(), "ACTUALQTY");
    documents::TfrmInventorySelection *selection = documents::inventorySelectionScreen();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(activate(selection));
    // The one stock row of BOLT-M8, which makes row 0 below the right one to type into.
    ASSERT_EQ(selection->tblSelection_->recordCount(), 1);
    const int qty = int(selection->DBEntryView->columns().indexOf(
        selection->DBEntryView->columnByFieldName(QStringLiteral("ISSUEQTY"))));
    const QModelIndex at = selection->DBEntryView->model()->index(0, qty);
    selection->DBEntryView->setCurrentIndex(at);
    selection->DBEntryView->edit(at);
    auto *editor = qobject_cast<QLineEdit *>(selection->DBEntryView->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3"));
    // Return commits the quantity to the selection's row; closing with the editor still open would
    // leave that to the close.
    QTest::keyClick(editor, Qt::Key_Return);
    settle(3);
    selection->btnClose->click();
    // Carries out deletions queued by deleteLater now, because ordinary event processing may leave
    // them waiting. The checks then run with the closed selection screen gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_EQ(stored(QStringLiteral("cast(ACTUALQTY as integer) || '/' || ACTUALWAREHOUSE || '/' || ACTUALLOCATION || "
                                    "'/' || ISSUESOURCE"),
                     5001),
              QStringLiteral("3/MAIN/A1/Manual"));
    // Taken once: 100 less 3.
    EXPECT_EQ(onHand(), 97);
    // The line shows what the database made of it.
    EXPECT_EQ(screen->qryDetailLines_->fieldByName("TOTALISSUEDQTY").asDouble(), 3);
    // Saving, clearing the focus and moving it elsewhere are three chances to post the row again.
    // A second issue would bring the stock down to 94.
    screen->acSave->trigger();
    view()->clearFocus();
    screen->pcMaster->setFocus();
    settle();
    EXPECT_EQ(onHand(), 97);
}

// Leaving the grid posts a row with a quantity and drops one without.
TEST_F(JobActualIssuesTest, LeavingTheGridPostsAQuantityAndDropsAZero)
{
    ASSERT_TRUE(openLine(5003));
    add();
    ASSERT_EQ(actuals().state(), db::DataSetState::Insert);
    // The grid must hold the focus first, or moving it to the pages would not count as leaving the
    // grid.
    view()->setFocus();
    settle(2);
    screen->lineEntryPages()->setFocus();
    settle();
    EXPECT_EQ(actuals().state(), db::DataSetState::Browse);
    // No quantity was entered, so the row is dropped without a trace and without a message to
    // answer.
    EXPECT_EQ(stored(QStringLiteral("SYSUNIQUEID"), 5003), QString());

    add();
    // The same steps with a quantity: now the change of focus alone stores the row, without Save.
    type(view(), "ACTUALQTY", QStringLiteral("2"));
    screen->lineEntryPages()->setFocus();
    settle();
    EXPECT_EQ(actuals().state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("LINECODE || '/' || cast(ACTUALQTY as integer)"), 5003), QStringLiteral("FREIGHT/2"));
}

// The Service page's name picks employees or teams.
TEST_F(JobActualIssuesTest, TheServiceNameFollowsEmployeeOrTeam)
{
    EXPECT_EQ(jobs::MobilityNameLookup(QStringLiteral("Employee")), 1040);
    EXPECT_EQ(jobs::MobilityNameLookup(QStringLiteral("Team")), 1201);
    // Gives the job a known starting choice, so the first tag checked comes from the stored value
    // and the second from the change made on screen.
    exec(QStringLiteral("update JOBHEADER set MOBILITYTEAMOREMPLOYEE = 'Employee' where ORDERNUMBER = 'J1'"));
    refreshReads();
    ASSERT_TRUE(openLine(5001));
    screen->pcMaster->setCurrentWidget(screen->tsDetail);
    settle();
    auto *name = screen->findChild<ui::TButtonEdit *>(QStringLiteral("edtMobilityName"));
    ASSERT_NE(name, nullptr);
    // The button carries the number of its pick list as its tag, so this checks the wiring of the
    // screen against MobilityNameLookup.
    EXPECT_EQ(name->tag(), 1040);
    auto *choice = screen->findChild<QComboBox *>(QStringLiteral("cbxTeamOrEmployee"));
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(choice->findText(QStringLiteral("Team")));
    settle();
    EXPECT_EQ(name->tag(), 1201);
}

// "Issues" of the lines' batch bar opens the job's issue screen.
TEST_F(JobActualIssuesTest, TheBatchBarsIssuesOpensTheJobsIssueScreen)
{
    // SetUp registers the job screens but not these, so this test has to do it before the button
    // is used.
    jobs::RegisterJobIssueScreens();
    ASSERT_TRUE(openLine(5001, "tsJobLine"));
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("mnuBatchIssues"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Issues"));
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // Asked for after the click has settled. If no screen came up, the failure prints the last
    // message shown, which may tell why.
    QWidget *issues = jobs::jobOrderIssuesScreen();
    ASSERT_NE(issues, nullptr) << lastMessage().toStdString();
    EXPECT_TRUE(issues->isVisible());
    EXPECT_EQ(issues->windowTitle(), QStringLiteral("Job Order Issues"));
    // TearDown closes only the job screen, so this one is closed here.
    issues->close();
    settle();
}

// ------------------------------------------------------------ task bills

class JobTaskBillIssuesTest : public JobActualIssuesTest {
protected:
    void SetUp() override
    {
        JobActualIssuesTest::SetUp();
        line(5010, 50, "Task Bill Code", "SERVICE-KIT", "EA");
        // Clears requirements the line may already have received when it was inserted, leaving the
        // two below. Their totals fit the line's quantity of 10: 2 per line makes 20, 1 per line
        // makes 10.
        rows({"delete from JOBLINEREQUIREMENTS where HEADERSYSUNIQUEID = 5010",
              "insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, COMPONENTTYPE, "
              "COMPONENTCODE, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY) values "
              "(6001, 5010, 'J1', 10, 'Item Code', 'BOLT-M8', 2, 20, 0)",
              "insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, COMPONENTTYPE, "
              "COMPONENTCODE, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY) values "
              "(6002, 5010, 'J1', 20, 'Descriptor Code', 'FREIGHT', 1, 10, 0)"});
    }

    ui::TGridDBTableView *tbView() const
    {
        return screen->findChild<ui::TGridDBTableView *>("DBViewTBActualIssues");
    }
    db::SqlDataSet &issues() const { return *screen->qryTBActualIssues_; }

    // A new issue of the component typed in and saved.
    void issue(const char *Type, const char *Code, const char *Qty)
    {
        add();
        // Type and code must go into a new row; without this check they could be typed over an
        // existing issue.
        ASSERT_EQ(issues().state(), db::DataSetState::Insert);
        // The type goes first because it decides what the code refers to.
        type(tbView(), "COMPONENTTYPE", QLatin1String(Type));
        type(tbView(), "COMPONENTCODE", QLatin1String(Code));
        type(tbView(), "ISSUEQTY", QLatin1String(Qty));
        // The save may be refused. The helper does not check this, so a test looks at the state or
        // the last message afterwards.
        screen->acSave->trigger();
        settle();
    }
    // Shows each component as code:per line/required/issued in line order, so the untouched bolt
    // reads BOLT-M8:2/20/0.
    QString requirements() const
    {
        return committed(QStringLiteral("select list(COMPONENTCODE || ':' || cast(PERLINEQTY as integer) || '/' || "
                                        "cast(TOTALREQUIREDQTY as integer) || '/' || cast(TOTALISSUEDQTY as integer), "
                                        "' ') from (select * from JOBLINEREQUIREMENTS where HEADERSYSUNIQUEID = 5010 "
                                        "order by LINENUMBER)"))
            .toString();
    }
    // Shows each issue as code:quantity>requirement id, so 4 bolts counted against 6001 read
    // BOLT-M8:4>6001. An issue tied to no requirement ends in >0.
    QString issued() const
    {
        return committed(QStringLiteral("select coalesce(list(COMPONENTCODE || ':' || cast(ISSUEQTY as integer) || '>' || "
                                        "coalesce(HEADERSYSUNIQUEID, 0), ' '), '') from (select * from JOBLINEISSUES "
                                        "where JOBLINESYSUNIQUEID = 5010 order by SYSUNIQUEID)"))
            .toString();
    }
};

// A component planned once is tied to its requirement without a question;
// one the line did not plan gets a requirement with nothing planned, which
// counts the issue; 0 is refused, -1 taken.
TEST_F(JobTaskBillIssuesTest, AnIssueCountsAgainstItsRequirementOrANewOne)
{
    ASSERT_TRUE(openLine(5010, "tsTaskBillActuals"));
    ASSERT_NE(tbView(), nullptr);
    issue("Item Code", "BOLT-M8", "4");
    EXPECT_EQ(issued(), QStringLiteral("BOLT-M8:4>6001"));

    issue("Labour Code", "FITTING", "2");
    // Labour issued as a component also takes the company's rate scale, as a labour actual does.
    EXPECT_EQ(committed(QStringLiteral("select EMPLOYEERATESCALE from JOBLINEISSUES where COMPONENTCODE = 'FITTING'"))
                  .toString(),
              QStringLiteral("Standard"));
    // The new requirement reads 0/0/2: nothing per line, nothing required, 2 issued. The freight
    // row shows that other components stay untouched.
    EXPECT_EQ(requirements(), QStringLiteral("BOLT-M8:2/20/4 FREIGHT:1/10/0 FITTING:0/0/2"));
    // The id of the new requirement is generated, so it is read back before it can be compared.
    const QString made = committed(QStringLiteral("select SYSUNIQUEID from JOBLINEREQUIREMENTS where COMPONENTCODE = "
                                                  "'FITTING'"))
                             .toString();
    EXPECT_EQ(issued(), QStringLiteral("BOLT-M8:4>6001 FITTING:2>") + made);

    ui::clearShownMessages();
    add();
    type(tbView(), "COMPONENTTYPE", QStringLiteral("Descriptor Code"));
    type(tbView(), "COMPONENTCODE", QStringLiteral("FREIGHT"));
    type(tbView(), "ISSUEQTY", QStringLiteral("0"));
    screen->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Qty greater than zero"));
    EXPECT_EQ(issues().state(), db::DataSetState::Insert);
    // Typed into the row that was just refused, which is still open; no new one is added.
    type(tbView(), "ISSUEQTY", QStringLiteral("-1"));
    screen->acSave->trigger();
    settle();
    // The return is counted too, taking the issued freight from 0 to -1.
    EXPECT_EQ(requirements(), QStringLiteral("BOLT-M8:2/20/4 FREIGHT:1/10/-1 FITTING:0/0/2"));
}

// A component planned twice asks which requirement to issue to; closing
// the list without a choice stops the post and writes nothing.
TEST_F(JobTaskBillIssuesTest, ClosingTheRequirementListWritesNeitherRequirementNorIssue)
{
    exec(QStringLiteral("insert into JOBLINEREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, LINENUMBER, "
                        "COMPONENTTYPE, COMPONENTCODE, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY) values "
                        "(6003, 5010, 'J1', 30, 'Item Code', 'BOLT-M8', 1, 10, 0)"));
    refreshReads();
    // Taken after the second bolt requirement is in, so the later comparison covers all three.
    const QString before = requirements();
    ASSERT_TRUE(openLine(5010, "tsTaskBillActuals"));
    QString title;
    whenModal([&title](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        title = lookup->windowTitle();
        // Stands for the user closing the list. The post that opened it has to stop there.
        lookup->reject();
    });
    ui::clearShownMessages();
    issue("Item Code", "BOLT-M8", "3");
    EXPECT_EQ(title, QStringLiteral("Select the line you wish to issue to"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Cancelled by user"));
    // The row stays open with its type, code and quantity, which is what lets the second save
    // below go on from it.
    EXPECT_EQ(issues().state(), db::DataSetState::Insert);
    EXPECT_EQ(issued(), QString());
    EXPECT_EQ(requirements(), before);
    // No bolt has left the stock, so the refusal came before the stock was moved.
    EXPECT_EQ(onHand(), 100);

    // Chosen, the issue counts against the requirement picked.
    pickRowHolding(QStringLiteral("30"));
    // Saves the same row again. The text 30 is the line number of requirement 6003, the one to be
    // picked this time.
    screen->acSave->trigger();
    settle();
    // One issue in all: the cancelled attempt left none behind.
    EXPECT_EQ(issued(), QStringLiteral("BOLT-M8:3>6003"));
    EXPECT_EQ(onHand(), 97);
}

// Stock chosen for a component the line did not plan: every stock row
// chosen is an issue of the item, all of them counted against the one
// requirement made for it, whatever type a new issue starts with.
TEST_F(JobTaskBillIssuesTest, StockRowsOfAnUnplannedItemShareOneNewRequirement)
{
    // The default type is set to one that does not suit the item, so a row made from the stock
    // selection would stand out if it kept the default. Two stock rows at A1 and A2 let one
    // selection make two issues.
    rows({"update JOBRULES set DEFAULTORDERLINETYPE = 'Descriptor'",
          "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT-M8', 'Nut M8', 'EA')",
          "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
          "values (7101, 'NUT-M8', 'MAIN', 'A1', 'EA', 50)",
          "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
          "values (7102, 'NUT-M8', 'MAIN', 'A2', 'EA', 40)"});
    ASSERT_TRUE(openLine(5010, "tsTaskBillActuals"));
    add();
    // Confirms that the default really is in force; without it the type checks further down would
    // prove little.
    EXPECT_EQ(issues().fieldByName("COMPONENTTYPE").asString(), QStringLiteral("Descriptor Code"));
    type(tbView(), "COMPONENTTYPE", QStringLiteral("Item Code"));
    type(tbView(), "COMPONENTCODE", QStringLiteral("NUT-M8"));
    press(tbView(), "ISSUEQTY");
    documents::TfrmInventorySelection *selection = documents::inventorySelectionScreen();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(activate(selection));
    ASSERT_EQ(selection->tblSelection_->recordCount(), 2);
    ui::TGridDBTableView *grid = selection->DBEntryView;
    const int qty = int(grid->columns().indexOf(grid->columnByFieldName(QStringLiteral("ISSUEQTY"))));
    // Takes 2 from the first stock row and 3 from the second. Index and editor are fetched anew in
    // each round, because the editor belongs to the cell it was opened in.
    for (int row : {0, 1}) {
        const QModelIndex at = grid->model()->index(row, qty);
        grid->setCurrentIndex(at);
        grid->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, row == 0 ? QStringLiteral("2") : QStringLiteral("3"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle(3);
    }
    selection->btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    // One new requirement holds both issues, 2 + 3 = 5. Two separate ones would show as two NUT-M8
    // entries.
    EXPECT_EQ(requirements(), QStringLiteral("BOLT-M8:2/20/0 FREIGHT:1/10/0 NUT-M8:0/0/5"));
    const QString made =
        committed(QStringLiteral("select SYSUNIQUEID from JOBLINEREQUIREMENTS where COMPONENTCODE = 'NUT-M8'")).toString();
    // Both %1 are replaced by the same id, so the two issues must point at one requirement.
    EXPECT_EQ(issued(), QStringLiteral("NUT-M8:2>%1 NUT-M8:3>%1").arg(made));
    EXPECT_EQ(committed(QStringLiteral("select list(COMPONENTTYPE || '/' || COMPONENTDESCRIPTION || '/' || ISSUELOCATION, "
                                       "' ') from (select * from JOBLINEISSUES where JOBLINESYSUNIQUEID = 5010 order by "
                                       "SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("Item Code/Nut M8/A1 Item Code/Nut M8/A2"));
    // Each stock row loses its own quantity: 50 less 2 is 48 and 40 less 3 is 37.
    EXPECT_EQ(committed(QStringLiteral("select list(cast(INVENTORYQTY as integer), ' ') from (select * from INVENTORY "
                                       "where ITEMCODE = 'NUT-M8' order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("48 37"));
}

// A catalogue component is picked through its catalogue: the line's code,
// unit and description, at the catalogue's buy price.
TEST_F(JobTaskBillIssuesTest, ACatalogueComponentIsPickedThroughItsCatalogue)
{
    // The sell price of 6.00 differs from the buy price of 4.00, so the stored cost shows which
    // one was taken.
    rows({"insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values ('Harbour Fasteners', 71, "
          "'Active')",
          "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDSELLPRICE, STDBUYPRICE) "
          "values (71, 'HF-WASHER', 'Washer M8 stainless', 'BAG', 6.00, 4.00)"});
    ASSERT_TRUE(openLine(5010, "tsTaskBillActuals"));
    add();
    type(tbView(), "COMPONENTTYPE", QStringLiteral("Catalogue Code"));
    // Two lists follow each other. This handler answers the first, the catalogues, and arms the
    // pick for the second from inside, so that it is not used up on the first.
    whenModal([this](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no catalogue list";
        pickRowHolding(QStringLiteral("HF-WASHER"));
        // The company's only catalogue.
        ASSERT_EQ(lookup->DBView->dataModel()->rowCount(), 1);
        // The row must have the focus before the button is clicked, since that is the catalogue to
        // be chosen.
        lookup->DBView->setFocusedRow(0);
        lookup->btnClose->click();
    });
    // Returns after both lists have been answered.
    press(tbView(), "COMPONENTCODE");
    settle();
    db::SqlDataSet &i = issues();
    // Read from the unsaved row: the pick fills code, unit and description before anything is
    // posted.
    EXPECT_EQ(i.fieldByName("COMPONENTCODE").asString(), QStringLiteral("HF-WASHER"));
    EXPECT_EQ(i.fieldByName("COMPONENTUNIT").asString(), QStringLiteral("BAG"));
    EXPECT_EQ(i.fieldByName("COMPONENTDESCRIPTION").asString(), QStringLiteral("Washer M8 stainless"));
    type(tbView(), "ISSUEQTY", QStringLiteral("2"));
    screen->acSave->trigger();
    settle();
    // The cast to two decimals makes the buy price read 4.00 whatever the column's scale.
    EXPECT_EQ(committed(QStringLiteral("select COMPONENTTYPE || '/' || cast(ISSUEUNITCOST as numeric(18,2)) from "
                                       "JOBLINEISSUES where COMPONENTCODE = 'HF-WASHER'"))
                  .toString(),
              QStringLiteral("Catalogue Code/4.00"));
    // A catalogue component the line did not plan is treated like any other: a requirement with
    // nothing planned and 2 issued.
    EXPECT_EQ(requirements(), QStringLiteral("BOLT-M8:2/20/0 FREIGHT:1/10/0 HF-WASHER:0/0/2"));
}

} // namespace
