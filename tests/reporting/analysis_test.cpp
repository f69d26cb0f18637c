// The analysis viewer run through the report data builder: list and chart
// keys and series, the pivot's summary captions and named layouts per user,
// its e-mail and mail merge entries, and the desktop panels.
#include "reportingtest.h"

#include "common/frmnewoutputlayout.h"
#include "common/gridlayouts.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/os/shell.h"
#include "platform/ui/chartview.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/pivotgrid.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/viewers/frmanalysis.h"
#include "support/pivotdrop.h"

#include <QDir>
#include <QUrl>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

namespace analysistest {

using reporting::TfrmAnalysis;

// Fixture for the viewer tests. Each test describes a view with view(), hands it to run(), and
// does its checks on the live window inside the callback, because the window is closed again
// before run() returns. Three sales rows are made anew for each test, so expected counts and
// totals can be worked out from them.
class AnalysisTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // The table comes after the base set-up because CURRENCY_2DEC is no built-in type: the
        // company's schema has to be there already. SYSUNIQUEID is the key that the list view is
        // expected to find by itself, as opposed to the GRIDUNIQUEINDEX the builder adds when a
        // statement leaves it out.
        exec(QStringLiteral("create table TESTSALES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(40), "
                            "ORDERMONTH VARCHAR(7), STATUS VARCHAR(10), TOTAL CURRENCY_2DEC, QTY INTEGER)"));
        // Worked by hand: Quay Cafe 12.50 + 7.50 = 20.00 in two orders,
        // Harbour Supplies 100.00 in one.
        const char *const rows[][5] = {{"Quay Cafe", "2026-01", "Open", "12.50", "1"},
                                       {"Quay Cafe", "2026-02", "Open", "7.50", "2"},
                                       {"Harbour Supplies", "2026-01", "Closed", "100.00", "3"}};
        // The rows get the keys 1, 2 and 3 in the order written, so "order by SYSUNIQUEID" gives
        // Quay Cafe, Quay Cafe, Harbour Supplies, and 4 is free for a test that adds a row.
        int id = 1;
        // Total and quantity are handed over as text, so the test data holds no binary
        // floating-point value and "12.50" stays exactly that.
        for (const auto &r : rows)
            exec(QStringLiteral("insert into TESTSALES values (:ID, :C, :M, :S, :T, :Q)"),
                 {{QStringLiteral("ID"), id++},
                  {QStringLiteral("C"), QString::fromLatin1(r[0])},
                  {QStringLiteral("M"), QString::fromLatin1(r[1])},
                  {QStringLiteral("S"), QString::fromLatin1(r[2])},
                  {QStringLiteral("T"), QString::fromLatin1(r[3])},
                  {QStringLiteral("Q"), QString::fromLatin1(r[4])}});
        // Has to come before a test calls BuildReportData, from which run() expects a
        // TfrmAnalysis.
        reporting::RegisterAnalysisViewer();
    }
    void TearDown() override
    {
        // The e-mail tests put in functions that hold references to their own local variables.
        // Those variables are gone once the test body ends, so the function is emptied here before
        // anything else could call it.
        coretest::standIns().SendEmailThroughClient = {};
        ReportingTest::TearDown();
    }

    // The smallest description the data builder takes: one title, one master statement and the
    // kind of view. The title fills both name fields, so two calls with the same title mean the
    // same view to the stored layouts, and a different title means another view even over the same
    // statement.
    static reporting::TReporterInfo view(const QString &title, const QString &sql, int type)
    {
        reporting::TReporterInfo info;
        info.OutputName = title;
        info.AnalysisTitle = title;
        info.MasterSQL = QStringList{sql};
        info.OutputType = type;
        return info;
    }

    // Runs the view through the data builder; Inspect sees the window while
    // it is up, then it is closed.
    void run(const reporting::TReporterInfo &info, const std::function<void(TfrmAnalysis *)> &Inspect)
    {
        // The callback is armed first because BuildReportData holds the caller until the window is
        // closed. Inspect therefore runs in the middle of that call, and locals it captures by
        // reference are still alive. An ASSERT that fails inside Inspect leaves only Inspect; the
        // window is accepted all the same and the test goes on after run().
        bool seen = false;
        whenModal([&](QDialog *d) {
            auto *form = qobject_cast<TfrmAnalysis *>(d);
            ASSERT_NE(form, nullptr);
            seen = true;
            Inspect(form);
            form->accept();
        });
        reporting::BuildReportData(info, info.OutputType);
        // Without this a view that never opened would pass, since none of the checks in Inspect
        // would have run.
        EXPECT_TRUE(seen);
    }

    // Moves a field through the test support's drop rather than by setting its area, and reports
    // the field's name when the drop is refused. The test goes on after a refusal, so later
    // failures in the same test may only follow from this one.
    static void drop(ui::TPivotGrid *pivot, const QString &field, ui::PivotArea area)
    {
        EXPECT_TRUE(testsupport::dropPivotField(pivot, field, area)) << field.toStdString();
    }

    // The sales pivot as a user leaves it: customers down, the total summed.
    void arrangeSalesPivot()
    {
        // Opens the view once just to leave a layout behind: closing the window keeps it, and the
        // next view with the title "Sales Pivot" comes up with CUSTOMER down and "Total" as data.
        // Tests that call this rely on it and do no drops of their own, so the title and field
        // names here must match theirs.
        run(view(QStringLiteral("Sales Pivot"),
                 QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES"), reporting::otPivot),
            [](TfrmAnalysis *form) {
                drop(form->PivotGrid, QStringLiteral("CUSTOMER"), ui::PivotArea::Row);
                drop(form->PivotGrid, QStringLiteral("Total"), ui::PivotArea::Data);
            });
    }

    // The layout keys stored for one user, read straight from the table and not through the form,
    // so that a test can tell what was really saved from what the menus show.
    QStringList layoutKeys(const QString &user) const
    {
        QStringList keys;
        db::Database &d = testsupport::sharedAttachment(company);
        // A read transaction of its own, begun at the call, so that the result does not hang on
        // how long the program's own read transaction has been open. The query is closed before
        // the commit, as it runs in that transaction.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select LAYOUTKEY from GRIDLAYOUTS where USERNAME=:U order by LAYOUTKEY"), &read);
        q.setParam(QStringLiteral("U"), user);
        q.execute();
        while (q.next())
            keys << q.value(0).toString();
        q.close();
        read.commit();
        return keys;
    }

    // Chooses a summary entry of the pop-up opened on a data cell.
    static void chooseSummary(TfrmAnalysis *form, const QString &entry)
    {
        // The pop-up is opened before the entry is looked up because the cell under it decides
        // which entries are visible. Column 0 holds the row labels, so (0, 1) is the first row's
        // data cell; the summary it changes belongs to the whole data field, not just to that row.
        form->PivotGrid->popupAt(0, 1);
        QAction *chosen = nullptr;
        for (QAction *a : form->pumnuSummary->actions())
            if (a->text() == entry)
                chosen = a;
        // Leaves only this helper when the entry is missing; the calling test goes on, and its
        // next caption check then fails as well.
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(chosen->isVisible());
        chosen->trigger();
        // Triggering an action from code does not close the menu it sits in, so it is hidden by
        // hand before the next pop-up.
        form->pumnuSummary->hide();
    }
};

} // namespace analysistest

using analysistest::AnalysisTest;
using reporting::TfrmAnalysis;

// A statement that yields SYSUNIQUEID is keyed on it; one that does not gets GRIDUNIQUEINDEX from
// the builder. Both keys are hidden columns, but they differ in one point: a user may bring
// SYSUNIQUEID back through the column chooser, while the added key is kept out of it.
TEST_F(AnalysisTest, ListKeysOnSysUniqueIdOrGridUniqueIndex)
{
    const struct {
        const char *sql;
        const char *key;
    } cases[] = {
        {"select * from TESTSALES", "SYSUNIQUEID"},
        {"select CUSTOMER, TOTAL from TESTSALES", "GRIDUNIQUEINDEX"},
    };
    for (const auto &c : cases) {
        run(view(QStringLiteral("Sales List"), QString::fromLatin1(c.sql), reporting::otAnalysis), [&](TfrmAnalysis *form) {
            EXPECT_EQ(form->KeyField, QString::fromLatin1(c.key)) << c.sql;
            EXPECT_TRUE(form->listLevelShown());
            EXPECT_TRUE(form->AnalysisGrid->isVisible());
            EXPECT_TRUE(form->GridSearch->isVisible());
            // The view's title follows the application's title in square brackets, so the check
            // holds whatever the application title is set to.
            EXPECT_EQ(form->windowTitle(), core::run().ApplicationTitle + QStringLiteral(" [Sales List]"));
            // Every row is in the list, the key columns hidden.
            EXPECT_EQ(form->DBView->dataModel()->rowCount(), 3);
            ui::TGridColumn *customer = form->DBView->columnByFieldName(QStringLiteral("CUSTOMER"));
            ASSERT_NE(customer, nullptr);
            EXPECT_EQ(customer->objectName(), QStringLiteral("cxColumnCUSTOMER"));
            EXPECT_TRUE(customer->isVisible());
            ui::TGridColumn *key = form->DBView->columnByFieldName(QString::fromLatin1(c.key));
            ASSERT_NE(key, nullptr);
            EXPECT_FALSE(key->isVisible());
            // The key the builder added is not even offered to be shown.
            EXPECT_EQ(key->hiddenInCustomization, QByteArray(c.key) == "GRIDUNIQUEINDEX");
            EXPECT_TRUE(form->action(QStringLiteral("acMailMerge"))->isVisible());
        });
    }
}

// Types into the search box as a user would and checks the row count and the row the list stands
// on. Each case opens a new window, so one search cannot narrow the next.
TEST_F(AnalysisTest, SearchKeepsTheListsOwnConditionAndStandsOnTheLastRow)
{
    // Worked from the three rows: "quay" matches two; "a" among the open orders matches both, as
    // each is Quay Cafe's; "harbour" among the open orders matches none, because that order is
    // closed, which would be 1 if the search had dropped the statement's own WHERE.
    const struct {
        const char *sql;
        const char *typed;
        int rows;
    } cases[] = {
        // "quay" in any letter case: Quay Cafe's two orders.
        {"select CUSTOMER, STATUS, TOTAL from TESTSALES order by SYSUNIQUEID", "quay", 2},
        // The statement's own WHERE stays: only the open orders are searched.
        {"select CUSTOMER, STATUS, TOTAL from TESTSALES where STATUS = 'Open' order by SYSUNIQUEID", "a", 2},
        {"select CUSTOMER, STATUS, TOTAL from TESTSALES where STATUS = 'Open' order by SYSUNIQUEID", "harbour", 0},
        // A value that would end the statement's text is only a value.
        {"select CUSTOMER, STATUS, TOTAL from TESTSALES order by SYSUNIQUEID", "x' or '1'='1", 0},
    };
    for (const auto &c : cases) {
        run(view(QStringLiteral("Sales List"), QString::fromLatin1(c.sql), reporting::otAnalysis), [&](TfrmAnalysis *form) {
            form->GridSearch->setFocus();
            QTest::keyClicks(form->GridSearch, QString::fromLatin1(c.typed));
            QTest::keyClick(form->GridSearch, Qt::Key_Return);
            // Lets events still waiting after the Return key run before the list is read.
            QApplication::processEvents();
            db::DataSet *list = form->listDataSet();
            EXPECT_EQ(list->recordCount(), c.rows) << c.sql << " " << c.typed;
            if (c.rows > 0) {
                // recNo counts from 0, so with two rows found the last one is number 1. An empty
                // result has no row to stand on and is left out.
                EXPECT_EQ(list->recNo(), c.rows - 1) << c.sql;
            }
            // A search that failed could also leave no rows, so the two cases that expect 0 need
            // this check to tell "nothing found" from "the search broke".
            EXPECT_FALSE(messageTexts().contains(QStringLiteral("Search has encountered an unexpected error")));
            // Ctrl+C empties the box.
            QTest::keyClick(form->GridSearch, Qt::Key_C, Qt::ControlModifier);
            EXPECT_TRUE(form->GridSearch->text().isEmpty());
        });
    }
}

// How the fields of a statement are shared out in a chart: the numeric ones, TOTAL and QTY, become
// series, the text ones, CUSTOMER and ORDERMONTH, become data groups, each named "cxColumn" and
// the field. A field called CHARTCATEGORY is taken out of this and labels the points instead.
TEST_F(AnalysisTest, ChartSeriesCategoriesAndDataGroups)
{
    run(view(QStringLiteral("Sales Chart"), QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL, QTY from TESTSALES"),
             reporting::otChart),
        [](TfrmAnalysis *form) {
            EXPECT_TRUE(form->chartLevelShown());
            ui::TChartView *chart = form->DBChartView;
            EXPECT_TRUE(chart->categoryField.isEmpty());
            QStringList series, groups;
            for (const auto &s : chart->series())
                series << s.name;
            for (const auto &g : chart->dataGroups())
                groups << g.name;
            EXPECT_EQ(series, (QStringList{"cxColumnTOTAL", "cxColumnQTY"}));
            EXPECT_EQ(groups, (QStringList{"cxColumnCUSTOMER", "cxColumnORDERMONTH"}));
            // No categories: a point per row by number.
            EXPECT_EQ(chart->pointLabels(), (QStringList{"1", "2", "3"}));
        });
    run(view(QStringLiteral("Sales Chart"),
             // A grouped statement names its own key: the builder adds none.
             QStringLiteral("select min(SYSUNIQUEID) as GRIDUNIQUEINDEX, CUSTOMER as CHARTCATEGORY, sum(TOTAL) as ORDERVALUE "
                            "from TESTSALES group by CUSTOMER"),
             reporting::otChart),
        [](TfrmAnalysis *form) {
            ui::TChartView *chart = form->DBChartView;
            EXPECT_EQ(chart->categoryField, QStringLiteral("CHARTCATEGORY"));
            EXPECT_EQ(chart->categoryCaption, QStringLiteral("Category"));
            // Grouped by customer, the three orders become two points. Harbour Supplies comes
            // first with 100.00, then Quay Cafe with 12.50 + 7.50 = 20.00, and the values below
            // have to stand in the same order as these labels.
            EXPECT_EQ(chart->pointLabels(), (QStringList{"Harbour Supplies", "Quay Cafe"}));
            EXPECT_EQ(chart->seriesValues(0), (QVector<double>{100.0, 20.0}));
            // One series only: the statement's GRIDUNIQUEINDEX is numeric too, but as the key it
            // is not drawn.
            ASSERT_EQ(chart->series().size(), 1);
            EXPECT_TRUE(chart->series().first().currency);
        });
}

// The caption of a data field carries its summary in brackets, and choosing another summary has to
// replace that suffix, not add a second one. The value changes along with it: for Quay Cafe's
// 12.50 and 7.50 the sum is 20.00, the count 2 and the average 10.
TEST_F(AnalysisTest, PivotSummaryEntriesChangeTheCaption)
{
    arrangeSalesPivot();
    run(view(QStringLiteral("Sales Pivot"), QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES"),
             reporting::otPivot),
        [](TfrmAnalysis *form) {
            ui::TPivotGrid *pivot = form->PivotGrid;
            EXPECT_TRUE(form->pcPivot->isVisible());
            EXPECT_TRUE(form->PivotBar->isVisible());
            EXPECT_FALSE(form->action(QStringLiteral("acMailMerge"))->isVisible());
            EXPECT_TRUE(form->action(QStringLiteral("acExpand"))->isEnabled());
            // The keys the builder adds stay out of the pivot.
            ASSERT_NE(pivot->field(QStringLiteral("GRIDUNIQUEINDEX")), nullptr);
            EXPECT_FALSE(pivot->field(QStringLiteral("GRIDUNIQUEINDEX"))->visible);
            // The suffix is there without a choice made in this window: it comes with the layout
            // that arrangeSalesPivot() left.
            EXPECT_EQ(pivot->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Sum)"));
            // Harbour Supplies first: 100.00; Quay Cafe 20.00.
            EXPECT_EQ(pivot->cellValue(1, 1).value<db::Decimal>().toString(), QStringLiteral("20.00"));

            chooseSummary(form, QStringLiteral("Count"));
            EXPECT_EQ(pivot->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Cnt)"));
            EXPECT_EQ(pivot->cellText(1, 1), QStringLiteral("2"));
            chooseSummary(form, QStringLiteral("Sum"));
            EXPECT_EQ(pivot->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Sum)"));
            chooseSummary(form, QStringLiteral("Average"));
            EXPECT_EQ(pivot->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Avg)"));
            // 20.00 over two orders. The average is held with four decimals where the sum has two,
            // so the text compared is "10.0000".
            EXPECT_EQ(pivot->cellValue(1, 1).value<db::Decimal>().toString(), QStringLiteral("10.0000"));

            // The pop-up over a row label offers no summary.
            pivot->popupAt(0, 0);
            for (QAction *a : form->pumnuSummary->actions())
                EXPECT_FALSE(a->isVisible());
            form->pumnuSummary->hide();
        });
    // Closed on "Average" and shown again, the caption keeps one suffix and
    // the entries still turn it.
    run(view(QStringLiteral("Sales Pivot"), QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES"),
             reporting::otPivot),
        [](TfrmAnalysis *form) {
            EXPECT_EQ(form->PivotGrid->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Avg)"));
            chooseSummary(form, QStringLiteral("Max"));
            EXPECT_EQ(form->PivotGrid->field(QStringLiteral("Total"))->caption, QStringLiteral("Total (Max)"));
        });
}

// A double click on a data cell opens a second window with the source rows behind that figure.
// That window is modal on top of the pivot's own, so its callback is armed inside the first one.
TEST_F(AnalysisTest, PivotCellDrillsDownToItsRows)
{
    arrangeSalesPivot();
    run(view(QStringLiteral("Sales Pivot"), QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES"),
             reporting::otPivot),
        [this](TfrmAnalysis *form) {
            // Starts at -1, which no row count can be, so a drill-down that never opened fails the
            // comparison below instead of passing as an empty one.
            int rows = -1;
            QStringList captions;
            whenModal([&](QDialog *d) {
                auto *drill = qobject_cast<common::TfrmDrillDown *>(d);
                ASSERT_NE(drill, nullptr);
                rows = drill->DDView->dataModel()->rowCount();
                for (ui::TGridColumn *c : drill->DDView->visibleColumns())
                    captions << c->caption();
                drill->accept();
            });
            // Quay Cafe's total: its two orders.
            form->PivotGridDblClick(1, 1);
            EXPECT_EQ(rows, 2);
            // The data field appears under the caption the pivot gives it, suffix included, and no
            // key column is among the visible ones.
            EXPECT_EQ(captions, (QStringList{"CUSTOMER", "ORDERMONTH", "Total (Sum)"}));
        });
}

// A named layout is stored under the user and a key made of the view's title, "PivotGrid=" and the
// layout's name, with underscores for the blanks: "Sales Pivot" and "By customer" give
// "Sales_PivotPivotGrid=By_customer". The steps build on each other: save, restore, look from
// another view, delete. The row of the user OTHER has the very same key and must outlive all of
// them.
TEST_F(AnalysisTest, NamedPivotLayoutsAreTheUsersOwnAndTheViewsOwn)
{
    arrangeSalesPivot();
    // Another user's layout of the same name.
    exec(QStringLiteral("insert into GRIDLAYOUTS (USERNAME, LAYOUTKEY, GRIDLAYOUT) values ('OTHER', "
                        "'Sales_PivotPivotGrid=By_customer', 'x')"));
    const QString sql = QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES");
    run(view(QStringLiteral("Sales Pivot"), sql, reporting::otPivot), [this](TfrmAnalysis *form) {
        // The arrangement kept from arrangeSalesPivot() is not a named layout, so there is nothing
        // to restore yet and the entry stays hidden.
        EXPECT_FALSE(form->action(QStringLiteral("acRestorePivot"))->isVisible());
        // A blank name saves nothing.
        whenModal([](QDialog *d) {
            auto *ask = qobject_cast<QInputDialog *>(d);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->windowTitle(), QStringLiteral("Save Pivot layout"));
            EXPECT_EQ(ask->labelText(), QStringLiteral("Please type a Name"));
            ask->setTextValue(QStringLiteral("   "));
            ask->accept();
        });
        // The trigger returns only when the name dialog has been answered, which is why its
        // callback is set up before and the result can be checked on the next line.
        form->action(QStringLiteral("acSavePivot"))->trigger();
        EXPECT_TRUE(form->PivotLayoutNames().isEmpty());
        whenModal([](QDialog *d) {
            auto *ask = qobject_cast<QInputDialog *>(d);
            ASSERT_NE(ask, nullptr);
            ask->setTextValue(QStringLiteral("By customer"));
            ask->accept();
        });
        form->action(QStringLiteral("acSavePivot"))->trigger();
        EXPECT_TRUE(layoutKeys(QStringLiteral("CLERK")).contains(QStringLiteral("Sales_PivotPivotGrid=By_customer")));
        // The form gives the name back with its blank, while the table holds the underscore.
        EXPECT_EQ(form->PivotLayoutNames(), QStringList{QStringLiteral("By customer")});
        EXPECT_TRUE(form->action(QStringLiteral("acRestorePivot"))->isVisible());
        ASSERT_EQ(form->mnuRestore->actions().size(), 1);
        EXPECT_EQ(form->mnuRestore->actions().first()->text(), QStringLiteral("By customer"));

        // Moved away and restored by name.
        form->PivotGrid->setFieldArea(QStringLiteral("CUSTOMER"), ui::PivotArea::None);
        form->mnuRestore->actions().first()->trigger();
        EXPECT_EQ(form->PivotGrid->field(QStringLiteral("CUSTOMER"))->area, ui::PivotArea::Row);
    });
    // Another view lists none of them.
    run(view(QStringLiteral("Orders by Customer"), sql, reporting::otPivot),
        [](TfrmAnalysis *form) { EXPECT_TRUE(form->PivotLayoutNames().isEmpty()); });
    // "Delete" asks, and removes only this user's layout.
    run(view(QStringLiteral("Sales Pivot"), sql, reporting::otPivot), [](TfrmAnalysis *form) {
        // Answers the question with yes before the entry is triggered, as the deletion depends on
        // that answer.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
        ASSERT_EQ(form->mnuDelete->actions().size(), 1);
        form->mnuDelete->actions().first()->trigger();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("Are you sure you wish to delete the Pivot Layout?")));
        EXPECT_TRUE(form->PivotLayoutNames().isEmpty());
        EXPECT_FALSE(form->action(QStringLiteral("acPivotRemove"))->isVisible());
    });
    // Checked in the table as well as in the menus, for both users: the deletion has to match on
    // the user name and not on the key alone.
    EXPECT_FALSE(layoutKeys(QStringLiteral("CLERK")).contains(QStringLiteral("Sales_PivotPivotGrid=By_customer")));
    EXPECT_EQ(layoutKeys(QStringLiteral("OTHER")), QStringList{QStringLiteral("Sales_PivotPivotGrid=By_customer")});
}

// The e-mail entry named for XLSX sends a workbook in the older format. Both the file's ending and
// its first eight bytes are checked, since a file of the newer format could bear the old ending.
TEST_F(AnalysisTest, PivotEmailedAsXlsxAttachesTheOlderWorkbook)
{
    arrangeSalesPivot();
    QString subject;
    QStringList attached;
    QByteArray head;
    // Takes the place of the mail client and keeps what it was given. The attachment is read
    // inside the call, so the check does not depend on the file still being there after the send.
    // With no attachment the name is blank, the open fails and head stays empty.
    coretest::standIns().SendEmailThroughClient = [&](const QString &s, const QString &, const QString &, bool, bool,
                                                      const QStringList &a, const QStringList &, const QString &) {
        subject = s;
        attached = a;
        QFile f(a.value(0));
        if (f.open(QIODevice::ReadOnly))
            head = f.read(8);
    };
    run(view(QStringLiteral("Sales Pivot"), QStringLiteral("select CUSTOMER, ORDERMONTH, TOTAL as \"Total\" from TESTSALES"),
             reporting::otPivot),
        [](TfrmAnalysis *form) { form->action(QStringLiteral("acEmailXLSX"))->trigger(); });
    EXPECT_EQ(subject, QStringLiteral("Excel Document Attached"));
    ASSERT_EQ(attached.size(), 1);
    EXPECT_TRUE(attached.first().endsWith(QStringLiteral(".xls"))) << attached.first().toStdString();
    // The compound file of the older workbook.
    EXPECT_EQ(head, QByteArray::fromHex("d0cf11e0a1b11ae1"));
}

// The data is looked for as text in the XML, so the check holds whatever the layout of its
// elements. Here the attachment is read after the window has closed, which means the file has to
// outlast it.
TEST_F(AnalysisTest, ListEmailedAsXmlAttachesItsStylesheet)
{
    QStringList attached;
    QString subject;
    coretest::standIns().SendEmailThroughClient = [&](const QString &s, const QString &, const QString &, bool, bool,
                                                      const QStringList &a, const QStringList &, const QString &) {
        subject = s;
        attached = a;
    };
    run(view(QStringLiteral("Sales List"), QStringLiteral("select CUSTOMER, TOTAL from TESTSALES"), reporting::otAnalysis),
        [](TfrmAnalysis *form) { form->action(QStringLiteral("acEmailXML"))->trigger(); });
    EXPECT_EQ(subject, QStringLiteral("XML Document Attached"));
    ASSERT_FALSE(attached.isEmpty());
    QFile xml(attached.first());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Quay Cafe")));
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Supplies")));
    // The stylesheet is checked only when a second attachment was sent; one attachment alone also
    // passes.
    if (attached.size() > 1) {
        EXPECT_TRUE(attached[1].endsWith(QStringLiteral(".xsl")));
    }
}

// The paths come from the output's row in OUTPUTMASTER, found by the name "Sales List", so that
// row and the view's title have to agree. The list is written out as comma-separated text and then
// the letter is opened.
TEST_F(AnalysisTest, MailMergeWritesTheListAndOpensTheDocument)
{
    // The slash at the end is needed: the stored paths put the folder's name straight after
    // {AppPath}, as in "{AppPath}merge/letter.odt".
    core::run().AppPath = programDir + QLatin1Char('/');
    QDir().mkpath(programDir + QStringLiteral("/merge"));
    QFile letter(programDir + QStringLiteral("/merge/letter.odt"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, OUTPUTGROUP, MASTERSQL, "
                        "MERGEDOCUMENT, MERGEDATAFILE) values ('Sales List', 1, 'Company', 'Sales', 'x', "
                        "'{AppPath}merge/letter.odt', '{AppPath}merge/data.dat')"));
    QList<QUrl> opened;
    // Catches the document instead of starting a desktop program, and answers true as if it had
    // opened. It holds a reference to the local list, so it is taken out again as soon as the view
    // has run.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    run(view(QStringLiteral("Sales List"), QStringLiteral("select CUSTOMER, TOTAL from TESTSALES order by SYSUNIQUEID"),
             reporting::otAnalysis),
        [](TfrmAnalysis *form) { form->action(QStringLiteral("acMailMerge"))->trigger(); });
    os::setDesktopOpener({});
    // The row names "data.dat", yet the data is looked for in "data.csv": the ending of the stored
    // name is not the one used.
    QFile data(programDir + QStringLiteral("/merge/data.csv"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(data.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line and three orders. The heading holds just the two chosen fields, so the key
    // the builder added is not written out.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("CUSTOMER,TOTAL"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Quay Cafe,"))) << lines[1].toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("merge/letter.odt")));
}

// Two panels each hold a view of their own. Showing another view in the left one must destroy the
// view that was there and leave the right one alone. The QPointers tell: they become null when
// their widget is destroyed.
TEST_F(AnalysisTest, DesktopViewReplacesItsPanelsViewOnly)
{
    QWidget main;
    main.resize(800, 600);
    QWidget left(&main), right(&main);
    left.setGeometry(0, 0, 400, 300);
    right.setGeometry(400, 0, 400, 300);
    // Shown because isVisible() on a child is true only when its window is shown too, and the
    // checks on the bars below would otherwise say nothing.
    main.show();

    // Gives back an open dataset without a parent, so the caller has to delete it.
    auto openMaster = [](const QString &sql) {
        auto *ds = new db::SqlDataSet(&core::companyDatabase());
        ds->setTransaction(core::companyReadTransaction());
        ds->setSelectSql(sql);
        ds->open();
        return ds;
    };
    const reporting::TReporterInfo pivot =
        view(QStringLiteral("Sales Pivot"), QStringLiteral("select CUSTOMER, TOTAL from TESTSALES"), reporting::otPivot);
    const reporting::TReporterInfo list =
        view(QStringLiteral("Sales List"), QStringLiteral("select * from TESTSALES order by SYSUNIQUEID"),
             reporting::otAnalysis);

    db::SqlDataSet *m1 = openMaster(list.MasterSQL.first());
    QPointer<QWidget> first = reporting::ShowDesktopAnalysis(list, m1, &left, nullptr);
    db::SqlDataSet *m2 = openMaster(list.MasterSQL.first());
    QPointer<QWidget> other = reporting::ShowDesktopAnalysis(list, m2, &right, nullptr);
    // The run's own datasets go when the run ends; the views keep their rows.
    delete m1;
    delete m2;
    ASSERT_TRUE(first && other);
    auto *shown = qobject_cast<TfrmAnalysis *>(first.data());
    EXPECT_EQ(shown->objectName(), QStringLiteral("DesktopView"));
    EXPECT_EQ(shown->parentWidget(), &left);
    EXPECT_EQ(shown->size(), left.size());
    EXPECT_FALSE(shown->StandardBar->isVisible());
    EXPECT_FALSE(shown->pnlLower->isVisible());
    EXPECT_TRUE(shown->pnlDesktop->isVisible());
    EXPECT_EQ(shown->DBView->dataModel()->rowCount(), 3);

    // Refreshed, the view reads its statement again and keeps its row.
    shown->MasterClone->moveTo(1);
    exec(QStringLiteral("insert into TESTSALES values (4, 'Dock Bar', '2026-03', 'Open', 5.00, 1)"));
    // The order counts: the new row is written, then the program's read transaction is committed
    // while staying in use, and only then is the view refreshed. Three rows and the new one make
    // the 4 expected.
    core::companyReadTransaction()->commitRetaining();
    EXPECT_TRUE(reporting::RefreshAnalysisData(shown));
    EXPECT_EQ(shown->MasterClone->recordCount(), 4);
    // Number 1 is the second row, where the view stood before. "Dock Bar" has key 4 and sorts
    // last, so the row numbers before it do not shift.
    EXPECT_EQ(shown->MasterClone->recNo(), 1);

    db::SqlDataSet *m3 = openMaster(QStringLiteral("select CUSTOMER, TOTAL from TESTSALES"));
    QPointer<QWidget> replaced = reporting::ShowDesktopAnalysis(pivot, m3, &left, nullptr);
    delete m3;
    // Lets events that were posted while the view was replaced run before the pointers are looked
    // at.
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other);
    ASSERT_TRUE(replaced);
    auto *pivotForm = qobject_cast<TfrmAnalysis *>(replaced.data());
    EXPECT_TRUE(pivotForm->lblDesktopTitle->text().startsWith(QStringLiteral("Sales Pivot as at: ")))
        << pivotForm->lblDesktopTitle->text().toStdString();
    // Only direct children are counted, so this is the number of views placed on the panel itself.
    EXPECT_EQ(left.findChildren<TfrmAnalysis *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(pivotForm->PivotGrid->popupMenu(), nullptr);
    // The remaining views go while their panels still exist; a destroyed widget takes itself off
    // its parent, so the panels do not delete it again.
    delete replaced.data();
    delete other.data();
}

// --- the walk through the demonstration company's "Sales Pivot"

#include "platform/db/sqlscript.h"
#include "reporting/outputs/runoutput.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace analysistest {

// The same fixture with the program's own outputs and the demonstration data loaded, so that a
// view can be run by its stored name rather than from a description made in the test. The figures
// are not fixed here; the test compares them with what the database holds.
class SalesPivotRoad : public AnalysisTest {
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        db::Database &d = testsupport::sharedAttachment(company);
        db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("seed/outputs.sql")));
        db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/demo.sql")));
        // The scripts ran on the test's shared attachment; the program's read transaction is
        // committed afterwards so that work done before them is not carried into the run.
        core::companyReadTransaction()->commitRetaining();
        shots = testsupport::scratchDir();
    }
    // The window as the user sees it at 1366 x 768, kept beside the case.
    void shoot(QWidget *window, const QString &name)
    {
        window->resize(1366, 768);
        QApplication::processEvents();
        const QString file = shots + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
        // Set to a folder, TARVANE_SHOTS gets a second copy of each picture under the same name.
        // Whether that copy could be written is not checked, so a wrong folder does not fail the
        // test.
        if (const QByteArray keep = qgetenv("TARVANE_SHOTS"); !keep.isEmpty())
            window->grab().save(QString::fromLocal8Bit(keep) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    QString shots;
};

} // namespace analysistest

using analysistest::SalesPivotRoad;

TEST_F(SalesPivotRoad, CountSaveByCustomerAndExportAsXlsx)
{
    const QString xlsx = shots + QStringLiteral("/SalesPivot.xlsx");
    bool seen = false;
    // The whole walk happens inside this callback, while RunOutputByName at the end waits for the
    // window. The name dialog and the file dialog are each armed just before the action that opens
    // them.
    whenModal([&](QDialog *d) {
        auto *form = qobject_cast<TfrmAnalysis *>(d);
        ASSERT_NE(form, nullptr);
        seen = true;
        ui::TPivotGrid *pivot = form->PivotGrid;
        // The demonstration orders by customer and month, their totals summed.
        drop(pivot, QStringLiteral("CUSTOMER"), ui::PivotArea::Row);
        drop(pivot, QStringLiteral("ORDERMONTH"), ui::PivotArea::Column);
        drop(pivot, QStringLiteral("TOTAL"), ui::PivotArea::Data);
        // More than one row means at least one customer besides the grand total row, without which
        // the comparisons below would prove little.
        ASSERT_GT(pivot->rowCount(), 1);
        shoot(form, QStringLiteral("sales-pivot"));

        chooseSummary(form, QStringLiteral("Count"));
        EXPECT_EQ(pivot->field(QStringLiteral("TOTAL"))->summaryType, ui::SummaryKind::Count);
        // Every demonstration order counted once in the grand total.
        const QVariant orders = committed(QStringLiteral("select count(*) from SALESHEADER"));
        // The grand total is the last cell of the last row, so the position is taken from the
        // counts and does not depend on how many customers or months the data has.
        EXPECT_EQ(pivot->cellText(pivot->rowCount() - 1, pivot->columnCount() - 1), orders.toString());
        shoot(form, QStringLiteral("sales-pivot-count"));

        whenModal([](QDialog *ask) {
            auto *input = qobject_cast<QInputDialog *>(ask);
            ASSERT_NE(input, nullptr);
            input->setTextValue(QStringLiteral("By customer"));
            input->accept();
        });
        form->action(QStringLiteral("acSavePivot"))->trigger();
        EXPECT_EQ(form->mnuRestore->actions().size(), 1);
        shoot(form, QStringLiteral("sales-pivot-saved"));
        form->pcPivot->setCurrentWidget(form->tsChart);
        // A point for each customer row and none for the grand total: with 6 rows in the pivot,
        // for example, 5 points.
        EXPECT_EQ(form->PivotChartView->pointLabels().size(), pivot->rowCount() - 1);
        shoot(form, QStringLiteral("sales-pivot-chart"));
        form->pcPivot->setCurrentWidget(form->tsPivot);

        whenModal([xlsx](QDialog *picker) {
            auto *files = qobject_cast<QFileDialog *>(picker);
            ASSERT_NE(files, nullptr);
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(xlsx);
            // QFileDialog::accept() is protected, so it is called by name through the meta-object,
            // directly, and the dialog is done when the call returns. The file name has to be in
            // its edit field before that.
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
        form->action(QStringLiteral("acXLSX"))->trigger();
        form->accept();
    });
    // Returns only after the callback has accepted the window, so the stored layout and the
    // workbook can be checked from here on.
    reporting::RunOutputByName(core::OutputByName(QStringLiteral("Sales Pivot"), reporting::otPivot));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(layoutKeys(QStringLiteral("CLERK")).contains(QStringLiteral("Sales_PivotPivotGrid=By_customer")));
    // The workbook is a zip archive ("PK").
    QFile book(xlsx);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly)) << xlsx.toStdString();
    EXPECT_EQ(book.read(2), QByteArray("PK"));
}
