// The road of a job line's actual issues on the demonstration company at
// 1366x768: "Job Orders" from the menu, J1001's Lines page, its BOLT-M8
// line's "Actual Issues" page, Add, the stock chosen through the "Qty"
// button (its OK saves what it issued): the actual stored with the place it came from, and the
// stock there lower by what was issued. Then a task-bill line of the job,
// whose own actuals are its "Task Completions". The windows are kept as
// pictures to look at.
#include "roadtest.h"

#include "documents/inventoryselection.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

const QString kJobLinesShots = QStringLiteral("/tmp/joblinesroad");

// The fixture carries the job window and the bolt line's key from one step to the next, so the
// test body is two helpers run in order on one open screen.
class JobLinesRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kJobLinesShots.toUtf8());
    }

    void TearDown() override
    {
        // The selection is closed before the job it was opened from, and either may be missing if
        // the test stopped early. The settle that follows lets the closes take effect before the
        // base class tears down.
        if (documents::TfrmInventorySelection *s = documents::inventorySelectionScreen())
            s->close();
        if (job)
            job->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    // The line-entry page of that caption, clicked on its tab.
    void showEntryPage(const QString &Caption)
    {
        QTabWidget *entry = job->lineEntryPages();
        ASSERT_TRUE(entry);
        QTabBar *bar = entry->tabBar();
        // Hidden tabs still count, and Qt gives them an empty tabRect, so they are skipped; the
        // caption must match exactly. The index serves both the pages and the tab bar.
        for (int i = 0; i < entry->count(); ++i)
            if (entry->isTabVisible(i) && entry->tabText(i) == Caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                settle();
                ASSERT_EQ(entry->currentIndex(), i);
                return;
            }
        // FAIL and ASSERT leave only this helper, not the function that called it, so callers wrap
        // the call in ROAD_STEP.
        FAIL() << "no line page \"" << Caption.toStdString() << '"';
    }

    QString actualsOf(const QString &Key) const
    {
        // Fields come back joined by "|" and rows by ";", with an empty field where there is no
        // value. Ordering by SYSUNIQUEID keeps the text stable, and the caller expects a newly
        // added actual at its end.
        return rows(QStringLiteral("select CODETYPE, LINECODE, cast(ACTUALQTY as integer), ACTUALWAREHOUSE, "
                                   "ACTUALLOCATION, CHARGESTYLE, ISSUESOURCE from JOBLINESACTUALS where "
                                   "HEADERSYSUNIQUEID = :K order by SYSUNIQUEID"),
                    {{QStringLiteral("K"), Key.toLongLong()}});
    }

    // J1001's bolt line: four bolts chosen from the stock on hand.
    void issueBoltsThroughQty()
    {
        job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
        ASSERT_TRUE(job);
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        ASSERT_TRUE(job->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("BOLT-M8")));
        settle();
        // The key is kept because the current row can move after a save; the later queries and
        // checks are all held to this one line.
        boltLine = job->qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).asString();
        // Existing actuals and totals are recorded first, so the later checks test the change and
        // not fixed figures. A line without a total counts as 0.
        const QString before = actualsOf(boltLine);
        const int issuedBefore = rows(QStringLiteral("select cast(coalesce(TOTALACTUALQTY, 0) as integer) from "
                                                     "JOBLINES where SYSUNIQUEID = :K"),
                                      {{QStringLiteral("K"), boltLine.toLongLong()}})
                                     .toInt();
        ROAD_STEP(showEntryPage(QStringLiteral("Actual Issues")));
        auto *group = job->findChild<QGroupBox *>(QStringLiteral("grpActualIssues"));
        ASSERT_TRUE(group && group->isVisible());
        EXPECT_EQ(group->title(),
                  QStringLiteral("Line No: ") + job->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asString());
        ROAD_STEP(click(job, QStringLiteral("Add")));
        db::SqlDataSet &actuals = *job->qryActualIssues_;
        // Insert state here shows that Add went to the actuals of the line and that the next edit
        // lands in a new record.
        ASSERT_EQ(actuals.state(), db::DataSetState::Insert);
        looked(job, QStringLiteral("01-actual-issues-new"));

        auto *view = job->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues"));
        ASSERT_TRUE(view);
        // recNo is used directly as the grid row, and the column is looked up by field name, so
        // moving columns in the grid does not break this.
        const QModelIndex qty =
            view->model()->index(actuals.recNo(), columnOf(view, QStringLiteral("ACTUALQTY")));
        view->setCurrentIndex(qty);
        view->edit(qty);
        settle(2);
        // The button exists only while the cell is being edited. The cast gives null both when no
        // editor opened and when it is of another kind.
        auto *button = qobject_cast<ui::TButtonEdit *>(view->indexWidget(qty));
        ASSERT_TRUE(button) << "the Qty cell has no button";
        button->clickButton(0);
        settle();
        documents::TfrmInventorySelection *selection = documents::inventorySelectionScreen();
        ASSERT_TRUE(selection) << "no stock selection";
        activate(selection);
        ASSERT_GE(selection->tblSelection_->recordCount(), 1);
        // The place is read from the current record while the quantity is typed into row 0, so
        // both must be the same row for the stock check to hold. These are copies, still usable
        // after the window has closed.
        const QString warehouse = selection->tblSelection_->fieldByName(QStringLiteral("WAREHOUSECODE")).asString();
        const QString location = selection->tblSelection_->fieldByName(QStringLiteral("LOCATIONCODE")).asString();
        // The sum covers a place that holds the item in several INVENTORY rows.
        const QString place = QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = "
                                             "'BOLT-M8' and WAREHOUSECODE = :W and LOCATIONCODE = :L");
        const QVariantMap at{{QStringLiteral("W"), warehouse}, {QStringLiteral("L"), location}};
        const int onHand = rows(place, at).toInt();
        ROAD_STEP(typeIntoCell(selection->DBEntryView, 0, QStringLiteral("ISSUEQTY"), QStringLiteral("4")));
        looked(selection, QStringLiteral("02-stock-selection"));
        QTest::mouseClick(selection->btnClose, Qt::LeftButton);
        // Widgets passed to deleteLater go only when their DeferredDelete event is delivered, so
        // it is forced here. Do not use selection after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        activate(job);
        // The selection stored what it issued: nothing is left to save.
        EXPECT_EQ(actuals.state(), db::DataSetState::Browse);
        EXPECT_FALSE(job->acSave->isEnabled());
        const QString added = QStringLiteral("Item Code|BOLT-M8|4|%1|%2|Chargeable|Manual").arg(warehouse, location);
        // With no earlier actuals the result must be the new row alone; otherwise the old text, a
        // ";" and the new row. An earlier row that changed would fail this too.
        EXPECT_EQ(actualsOf(boltLine), before.isEmpty() ? added : before + QLatin1Char(';') + added);
        // With 100 on hand before, 96 must remain.
        EXPECT_EQ(rows(place, at).toInt(), onHand - 4);
        // The line shows what was issued to it, as the database keeps it.
        const QString issued = rows(QStringLiteral("select cast(TOTALACTUALQTY as integer) from JOBLINES where "
                                                   "SYSUNIQUEID = :K"),
                                    {{QStringLiteral("K"), boltLine.toLongLong()}});
        EXPECT_EQ(issued.toInt(), issuedBefore + 4);
        // The total below is read from the current row, so that row must still be the bolt line or
        // the comparison means nothing.
        EXPECT_EQ(job->qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).asString(), boltLine);
        EXPECT_EQ(job->qryDetailLines_->fieldByName(QStringLiteral("TOTALACTUALQTY")).asDouble(), issued.toDouble());
        looked(job, QStringLiteral("03-actual-issues-saved"));
    }

    // A task-bill line of the job: its own actuals are its completions.
    void completeATaskBillLine()
    {
        // The line is written straight to the database, behind the open screen. That is why the
        // job is then reopened from its list before the line is looked for.
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, LINESTATUS, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TAXCODE) values ('J1001', 90, 'WORK', 'Open', 'Task Bill "
                            "Code', 'SERVICE-KIT', 'Service kit fitted', 'EA', 2, 'GST')"));
        activate(job);
        job->pcMaster->setCurrentWidget(job->tsList);
        settle();
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        ASSERT_TRUE(job->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("SERVICE-KIT")));
        settle();
        const QString key = job->qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).asString();
        ROAD_STEP(showEntryPage(QStringLiteral("Task Completions")));
        ROAD_STEP(click(job, QStringLiteral("Add")));
        db::SqlDataSet &actuals = *job->qryActualIssues_;
        ASSERT_EQ(actuals.state(), db::DataSetState::Insert);
        auto *view = job->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues"));
        // The quantity is typed straight into the cell with no stock selection, so this time Save
        // has to be clicked.
        ROAD_STEP(typeIntoCell(view, actuals.recNo(), QStringLiteral("ACTUALQTY"), QStringLiteral("1")));
        ROAD_STEP(click(job, QStringLiteral("Save")));
        // The two empty fields after the 1 are the warehouse and location: a completion typed this
        // way records no place.
        EXPECT_EQ(actualsOf(key), QStringLiteral("Task Bill Code|SERVICE-KIT|1|||Chargeable|Manual"));
        looked(job, QStringLiteral("04-task-completions"));
        // The components' own page beside it.
        ROAD_STEP(showEntryPage(QStringLiteral("Actual Issues")));
        // The caption is the same as on the bolt line, but for a task-bill line the page shows a
        // different grid.
        EXPECT_TRUE(job->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewTBActualIssues"))->isVisible());
        looked(job, QStringLiteral("05-task-bill-issues"));
    }

    // A QPointer becomes null when the window is destroyed, which lets TearDown test it safely.
    QPointer<TfrmJobOrders> job;
    QString boltLine;
};

TEST_F(JobLinesRoadTest, AnActualIssuedFromStockAndATaskBillCompletedThroughTheWindows)
{
    // This must run first: it opens the job window that the second step goes on using.
    ROAD_STEP(issueBoltsThroughQty());
    ROAD_STEP(completeATaskBillLine());
}

} // namespace
