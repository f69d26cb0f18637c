// The assignment board's small dialogs as a planner answers them: the
// resource lookup choosing one or ticking several (the list's filter and
// Escape included), the profile chooser, the two date prompts and the
// legend.
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/board/boarddialogs.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

namespace {

using service::TfrmAssignResLookup;

// Gives each test two profiles and three active resources. The dialogs are modal, so a test first
// hands its answers to whenUp and then makes the call that opens the dialog; that call comes back
// once the answers have closed it.
class BoardDialogsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // Both profiles include employees and assets, so the lookup can list all three resources.
        for (const char *profile : {"SERVICE", "NIGHT"})
            exec("insert into ASSIGNMENTPROFILE (PROFILENAME, EMPLOYEESINCLUDED, ASSETSINCLUDED) values (:P, 1, 1)",
                 {{"P", QLatin1String(profile)}});
        for (const char *name : {"Alex Field", "Jo Bench"})
            exec("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, DEPARTMENTCODE) "
                 "values (:N, 'Employee', 'Active', 'FIELD')",
                 {{"N", QLatin1String(name)}});
        // The one asset, and the one resource without a department. The filter and double-click
        // tests tell it from the employees by its type.
        exec("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) values ('VAN1', 'Asset', "
             "'Active')");
        refreshReads();
    }

    // The row of the list that shows the resource.
    static int rowOf(TfrmAssignResLookup *d, const QString &name)
    {
        // Counts rows of the data set, not of the view. tick() uses the number for both, so the
        // two must be in the same order: look a row up before filtering the list.
        db::DataSet *rows = d->resources();
        for (int row = 0; row < rows->recordCount(); ++row)
            if (rows->valueAt(row, QStringLiteral("RESOURCENAME")).toString() == name)
                return row;
        // An ASSERT can't be used in a function that returns a value. The failure is recorded and
        // the caller carries on with row 0.
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }

    // Ticks a row's "Selected" with a space on its box.
    static void tick(TfrmAssignResLookup *d, const QString &name)
    {
        ui::TGridDBTableView *view = d->DBResourcesView;
        int column = 0;
        for (int c = 0; c < int(view->columns().size()); ++c)
            if (view->columns().at(c)->fieldName() == QLatin1String("Selected"))
                column = c;
        // The column is searched by field name, because its place depends on the layout; it stays
        // 0 when the view has no such field.
        const QModelIndex at = view->model()->index(rowOf(d, name), column);
        view->setFocus();
        view->setCurrentIndex(at);
        QTest::keyClick(view, Qt::Key_Space);
        QCoreApplication::processEvents();
        // Reads the data set rather than the box, so a space that never reached the cell is caught
        // here. The ASSERT leaves tick() alone; the calling test goes on.
        ASSERT_TRUE(d->resources()->valueAt(at.row(), QStringLiteral("Selected")).toBool()) << name.toStdString();
    }

    // The captions of the visible columns, in the view's order. The tests compare them to show
    // that "Selected" appears when ticking several and not when choosing one.
    static QStringList shownCaptions(ui::TGridDBTableView *view)
    {
        QStringList captions;
        for (ui::TGridColumn *c : view->visibleColumns())
            captions << c->caption();
        return captions;
    }

    // Runs fn on the dialog of the class once it is up.
    template <class Dialog> void whenUp(std::function<void(Dialog *)> fn)
    {
        // fn is copied into the callback, since it runs after whenUp has returned. If another
        // window comes up, the ASSERT ends the callback without running fn.
        whenModal([fn](QWidget *modal) {
            auto *d = qobject_cast<Dialog *>(modal);
            ASSERT_NE(d, nullptr) << "another window: " << modal->windowTitle().toStdString();
            fn(d);
        });
    }
};

TEST_F(BoardDialogsTest, TickedResourcesComeBackOnlyWhereTheListsFilterShowsThem)
{
    bool escapeKept = false;
    QStringList captions;
    // Captures the test's locals by reference. They outlive the callback because the test is still
    // inside ShowAssignmentResourceLookup while it runs.
    whenUp<TfrmAssignResLookup>([&](TfrmAssignResLookup *d) {
        EXPECT_EQ(d->windowTitle(), "Assign Resources");
        EXPECT_GE(d->width(), 680);
        EXPECT_GE(d->height(), 650);
        captions = shownCaptions(d->DBResourcesView);
        EXPECT_EQ(d->resources()->recordCount(), 3);
        tick(d, "Alex Field");
        tick(d, "VAN1");
        // Escape in the list while ticking: nothing happens.
        d->DBResourcesView->setFocus();
        QTest::keyClick(d->DBResourcesView, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Noted while the dialog is up and checked after the call, when there is no dialog left to
        // ask.
        escapeKept = d->isVisible();
        // The list filtered to the employees: the ticked asset is hidden.
        d->DBResourcesView->setColumnFilters({{QStringLiteral("RESOURCETYPE"), QStringLiteral("Employee")}});
        QCoreApplication::processEvents();
        d->btnReturn->click();
    });
    const service::AssignedResources chosen = service::ShowAssignmentResourceLookup("SERVICE", true);
    EXPECT_TRUE(escapeKept);
    EXPECT_EQ(captions, QStringList({"Selected", "Resource Type", "Resource Name", "Department", "Description"}));
    EXPECT_TRUE(chosen.Returned);
    // Two resources were ticked, but the filter hides VAN1, so one entry comes back, as name=type.
    EXPECT_EQ(chosen.Resources, "Alex Field=Employee");
}

// A search fills the list anew, so ticks last only until the next one. Return on an empty list
// counts as nothing returned, although the button was clicked.
TEST_F(BoardDialogsTest, ASearchAgainLosesTheTicksAndOneThatFindsNothingReturnsNothing)
{
    whenUp<TfrmAssignResLookup>([&](TfrmAssignResLookup *d) {
        tick(d, "Jo Bench");
        // Finds "Jo Bench", so the search takes part of a name and ignores case.
        QTest::keyClicks(d->edtValue, "bench");
        d->btnSearch->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(d->resources()->recordCount(), 1);
        // The one row left is the resource ticked above, and its tick is gone.
        EXPECT_FALSE(d->resources()->fieldByName("Selected").asBool());
        d->edtValue->clear();
        QTest::keyClicks(d->edtValue, "nobody at all");
        d->btnSearch->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(d->resources()->recordCount(), 0);
        d->btnReturn->click();
    });
    const service::AssignedResources chosen = service::ShowAssignmentResourceLookup("SERVICE", true);
    EXPECT_FALSE(chosen.Returned);
    EXPECT_TRUE(chosen.Resources.isEmpty());
}

TEST_F(BoardDialogsTest, ChoosingOneReturnsTheRowDoubleClickedAndEscapeCancels)
{
    QStringList captions;
    whenUp<TfrmAssignResLookup>([&](TfrmAssignResLookup *d) {
        captions = shownCaptions(d->DBResourcesView);
        ui::TGridDBTableView *view = d->DBResourcesView;
        const QModelIndex at = view->model()->index(rowOf(d, "VAN1"), 1);
        view->setCurrentIndex(at);
        QCoreApplication::processEvents();
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport and
        // not to the view.
        const QPoint centre = view->visualRect(at).center();
        // A double click as the mouse makes it: a click, then the second press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    });
    service::AssignedResources chosen = service::ShowAssignmentResourceLookup("SERVICE", false);
    EXPECT_EQ(captions, QStringList({"Resource Type", "Resource Name", "Department", "Description"}));
    EXPECT_TRUE(chosen.Returned);
    EXPECT_EQ(chosen.ResourceType, "Asset");
    EXPECT_EQ(chosen.ResourceName, "VAN1");

    whenUp<TfrmAssignResLookup>([&](TfrmAssignResLookup *d) {
        d->DBResourcesView->setFocus();
        // The same key that is ignored while ticking several cancels the dialog here.
        QTest::keyClick(d->DBResourcesView, Qt::Key_Escape);
    });
    // Assigned over the first answer, so the empty name below also shows that VAN1 isn't carried
    // over.
    chosen = service::ShowAssignmentResourceLookup("SERVICE", false);
    EXPECT_FALSE(chosen.Returned);
    EXPECT_TRUE(chosen.ResourceName.isEmpty());
}

TEST_F(BoardDialogsTest, TheProfileChooserGivesBackItsTextWhicheverButtonEndsIt)
{
    // ok picks the button that ends the dialog and is also the expected return value. The typed
    // text differs from the starting "SERVICE" in both cases, so the text handed back must come
    // from the field.
    struct Case {
        bool ok;
        const char *typed;
    };
    for (const Case &c : {Case{false, "NIGHT"}, Case{true, "NIGHT"}}) {
        SCOPED_TRACE(c.typed);
        QString shown;
        whenUp<service::TfrmSelectProfile>([&](service::TfrmSelectProfile *d) {
            EXPECT_EQ(d->windowTitle(), "Select Profile");
            EXPECT_EQ(d->lblPrompt->text(), "Please select a Profile Name");
            EXPECT_EQ(d->edtProfileName->tag(), 1210);
            shown = d->edtProfileName->text();
            d->edtProfileName->setFocus();
            // Selected first, so that typing replaces "SERVICE" instead of adding to it.
            d->edtProfileName->selectAll();
            QTest::keyClicks(d->edtProfileName, QLatin1String(c.typed));
            (c.ok ? d->btnOK : d->btnCancel)->click();
        });
        QString profile = QStringLiteral("SERVICE");
        EXPECT_EQ(service::SelectAssignmentProfile(profile), c.ok);

        EXPECT_EQ(shown, "SERVICE");
        // Holds for Cancel too: the variable is changed even when the call answers false, so a
        // caller has to look at the result before using it.
        EXPECT_EQ(profile, QLatin1String(c.typed));
    }
}

TEST_F(BoardDialogsTest, TheDatePromptsShowTheirPromptAndGiveBackTheirFields)
{
    const QDateTime at(QDate(2026, 3, 9), QTime(14, 30));
    whenUp<service::TfrmSelectDateTime>([&](service::TfrmSelectDateTime *d) {
        EXPECT_EQ(d->windowTitle(), "Select Date & Time");
        EXPECT_EQ(d->lblPrompt->text(), "Move the bars to");
        EXPECT_EQ(d->dtpDateTime->dateTime(), at);
        // Changed and then cancelled: the call answers false, yet chosen comes back as 10 March,
        // 14:30.
        d->dtpDateTime->setDateTime(at.addDays(1));
        d->btnCancel->click();
    });
    QDateTime chosen = at;
    EXPECT_FALSE(service::SelectDateTime("Move the bars to", chosen));
    EXPECT_EQ(chosen, at.addDays(1));

    whenUp<service::TfrmSelectDateTime>([&](service::TfrmSelectDateTime *d) {
        EXPECT_EQ(d->lblPrompt->text(), "Please select date and time");
        d->btnOK->click();
    });
    // A prompt of nothing but spaces counts as none, and the dialog shows its default text.
    EXPECT_TRUE(service::SelectDateTime("  ", chosen));

    whenUp<service::TfrmAssignmentResourceDate>([&](service::TfrmAssignmentResourceDate *d) {
        EXPECT_EQ(d->windowTitle(), "Select Dates");
        EXPECT_EQ(d->lblFrom->text(), "From");
        EXPECT_EQ(d->lblTo->text(), "To");
        EXPECT_EQ(d->dtpFrom->date(), QDate(2026, 3, 9));
        EXPECT_EQ(d->dtpTo->date(), QDate(2026, 3, 13));
        d->dtpTo->setDate(QDate(2026, 3, 20));
        d->btnOK->click();
    });
    QDate from(2026, 3, 9), to(2026, 3, 13);
    // An empty prompt leaves the label at "From". Both dates go in and out by reference: from
    // comes back as it was, to moves from 13 to 20 March.
    EXPECT_TRUE(service::SelectAssignmentResourceDate(QString(), from, to));
    EXPECT_EQ(from, QDate(2026, 3, 9));
    EXPECT_EQ(to, QDate(2026, 3, 20));

    whenUp<service::TfrmAssignmentResourceDate>([&](service::TfrmAssignmentResourceDate *d) {
        // A given prompt takes the place of "From" on the first label.
        EXPECT_EQ(d->lblFrom->text(), "Resources with Assignments From");
        d->btnCancel->click();
    });
    EXPECT_FALSE(service::SelectAssignmentResourceDate("Resources with Assignments From", from, to));
}

TEST_F(BoardDialogsTest, TheLegendShowsItsPictureAndClosesWithEscape)
{
    bool pictured = false;
    whenUp<service::TfrmLegend>([&](service::TfrmLegend *d) {
        EXPECT_EQ(d->windowTitle(), "Legend");
        pictured = !d->imgLegend->pixmap().isNull() && d->imgLegend->pixmap().width() > 300;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    service::ShowAssignmentLegend();
    EXPECT_TRUE(pictured);
    // Proves that Escape ended the dialog and left no modal window open for the next test.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
