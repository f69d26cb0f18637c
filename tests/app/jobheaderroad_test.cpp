// What hangs off a job's and an assembly order's header, walked through the
// real windows at 1366x768 on the demonstration company, each screen from
// its menu: the mooring lights quote J1003 converted to an order from the
// quote button's menu, its logged change offered and printed; project
// MARINA's linked jobs and "Go to Order"; J1001's hazards, properties and
// the van's movements; AO1001's properties and capabilities. The rows
// written are read back, each window lies whole on the screen, and a
// picture of each is kept (TARVANE_ROAD_SHOTS) for a look.
#include "roadtest.h"

#include "common/frmownerproperties.h"
#include "common/frmsubform.h"
#include "core/moduleservices.h"
#include "documents/quoteconversion.h"
#include "jobs/frmcompanyassettracking.h"
#include "jobs/frmjobhazards.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmprojectbudgetcomparisons.h"
#include "jobs/frmprojectbudgets.h"
#include "jobs/frmprojects.h"
#include "production/frmassemblycapabilities.h"
#include "production/frmassemblyorders.h"
#include "reporting/viewers/frmanalysis.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

class JobHeaderRoadTest : public demotest::ScreenRoadTest {
protected:
    // Runs work on the modal window of that class that open brings up,
    // whether open waits for it or not; the window is closed afterwards.
    template <class T> void onModal(const std::function<void()> &open, const std::function<void(T *)> &work)
    {
        bool done = false;
        whenModalUp([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                    [&done, work](QWidget *w) {
                        QPointer<QWidget> shown(w);
                        activate(w);
                        settle();
                        work(static_cast<T *>(w));
                        if (shown && shown->isVisible())
                            shown->close();
                        settle();
                        done = true;
                    });
        open();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000)) << "the window did not come up and go";
    }

    // "Job Orders" from the Jobs menu, on the job found by the quick search.
    TfrmJobOrders *jobOrders(const QString &number)
    {
        auto *job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"),
                                                QStringLiteral("Job Orders"));
        if (!job)
            return nullptr;
        fitsTheScreen(job);
        findAndShow(job, number);
        return job;
    }

    // The subform's grid row being edited (a new row after Add).
    static int editedRow(common::TfrmSubform *f) { return f->DBEntryView->currentIndex().row(); }

    // Save clicked on a subform: stored without a word, the row no longer
    // in edit.
    void saveRow(common::TfrmSubform *f)
    {
        const int mark = messageMark();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_FALSE(f->DBEntryView->dataSet()->isEditing());
    }

    // The tab of the page clicked as a user clicks it.
    static void clickTab(QTabWidget *tabs, QWidget *page)
    {
        ASSERT_TRUE(tabs && page);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
        settle();
        ASSERT_EQ(tabs->currentWidget(), page);
    }

    // The grid's pop-up brought up as a right click does; its visible
    // entries.
    static QStringList popupEntries(ui::TGridDBTableView *view)
    {
        const QPoint at(10, 10);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &click);
        QStringList shown;
        for (QAction *a : core::goToMenus().mnuGridOptions->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        core::goToMenus().mnuGridOptions->hide();
        return shown;
    }

    int comparisonsMark = 0;
    QStringList analysisMessages, comparedMonths;
    bool analysisShown = false;
};

// "Job Orders" → J1003 → "Quote Opt && Quote Convert" → "Convert Quote":
// "Converting to Order" (Harbour Marine gives no purchase order). The
// cable was quoted at 2.50 and lists at 2.90 now, 16 % up against the 5 %
// the rules allow: one change logged, the question asked, and Yes prints
// "Job Quote Change Log" of J1003.
TEST_F(JobHeaderRoadTest, TheMooringLightsQuoteBecomesAnOrderAndItsChangeIsPrinted)
{
    QPointer<TfrmJobOrders> job = jobOrders(QStringLiteral("J1003"));
    ASSERT_TRUE(job);
    ASSERT_FALSE(HasFatalFailure());
    fitsTheScreen(job);
    picture(job, QStringLiteral("jobheader-quote-j1003"));
    auto *options = job->findChild<QPushButton *>(QStringLiteral("btnQuoteOptions"));
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->isVisible());
    EXPECT_EQ(options->text(), QStringLiteral("Quote Opt && Quote Convert"));
    ASSERT_TRUE(options->menu());
    QStringList captions;
    for (QAction *a : options->menu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Quote Options"), QStringLiteral("Quote Changes Check"),
                                     QStringLiteral("Convert Quote")}));

    bool dialogShown = false;
    onDialog(QStringLiteral("Convert Quote"), [&dialogShown](QWidget *w) {
        auto *d = qobject_cast<documents::TfrmConvertQuote *>(w);
        ASSERT_TRUE(d);
        dialogShown = true;
        fitsTheScreen(d);
        picture(d, QStringLiteral("jobheader-convert-quote"));
        EXPECT_FALSE(d->edtPO->isVisible()) << "Harbour Marine gives no purchase order";
        QTest::mouseClick(d->rbOrder, Qt::LeftButton, {}, QPoint(8, d->rbOrder->height() / 2));
        EXPECT_TRUE(d->rbOrder->isChecked());
        EXPECT_EQ(d->rbOrder->text(), QStringLiteral("Converting to Order"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    // The button's menu, "Convert Quote" chosen with the keys.
    QTimer::singleShot(300, [options] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "the quote button showed no menu";
            return;
        }
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Convert Quote"))
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
        Q_UNUSED(options);
    });
    // Yes to the question: "Report Options" → Screen, its preview kept as
    // a PDF.
    onDialog(QStringLiteral("Report Options"), [](QWidget *w) {
        fitsTheScreen(w);
        picture(w, QStringLiteral("jobheader-change-log-options"));
        auto *toScreen = w->findChild<QPushButton *>(QStringLiteral("btnScreen"));
        ASSERT_TRUE(toScreen);
        QTest::mouseClick(toScreen, Qt::LeftButton);
    });
    const int mark = messageMark();
    const QString text = previewedPdf(QStringLiteral("job-quote-change-log.pdf"), [options] {
        QTest::mouseClick(options, Qt::LeftButton);
        settle(20);
    });
    ASSERT_TRUE(job);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(dialogSeen[QStringLiteral("Report Options")]);
    EXPECT_TRUE(messagesSince(mark).contains(
        QStringLiteral("There are 1 logged changes since this Quote was created \u2013 Do you wish to view these")))
        << shownSince(mark).toStdString();

    // An order now, on the job layout; the change logged by the conversion.
    EXPECT_EQ(rows(QStringLiteral("select ORDERSTATUS, coalesce(PURCHASEREFERENCE, '') from JOBHEADER "
                                  "where ORDERNUMBER = 'J1003'")),
              QStringLiteral("Open|"));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, CHANGETYPE, LOGTYPE from QUOTECHANGELOG where ORDERCLASS = 'Job' "
                                  "and ORDERNUMBER = 'J1003'")),
              QStringLiteral("CABLE-2.5|Sell Price|Convert"));
    EXPECT_FALSE(options->isVisible());
    QStringList statuses;
    for (int i = 0; i < job->cbxOrderStatus->count(); ++i)
        statuses << job->cbxOrderStatus->itemText(i);
    EXPECT_FALSE(statuses.contains(QStringLiteral("Quote")));
    EXPECT_FALSE(statuses.contains(QStringLiteral("Lost")));
    fitsTheScreen(job);
    picture(job, QStringLiteral("jobheader-converted-j1003"));

    // The log as previewed: the job, its customer and the cable's price
    // change from 2.50 to 2.90.
    for (const char *held : {"Quote Change Log", "J1003", "Harbour Marine", "CABLE-2.5", "Sell Price"})
        EXPECT_TRUE(text.contains(QLatin1String(held))) << held << ":\n" << text.toStdString();
    EXPECT_TRUE(lineHolds(text, {QStringLiteral("CABLE-2.5"), QStringLiteral("Sell Price"), QStringLiteral("2.5000"),
                                 QStringLiteral("2.9000")}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Changes logged: 1"))) << text.toStdString();
    job->close();
    settle();
}

// "Projects" → MARINA: its two jobs on "Linked Job Orders" and its direct
// invoice on "Linked Direct Invoices"; the grid's "Go to Order" opens the
// winch job on "Job Orders", and closing it comes back to the project;
// its budget typed and compared.
TEST_F(JobHeaderRoadTest, MarinasLinkedJobsGoToTheirOrderAndItsBudgetIsCompared)
{
    QPointer<jobs::TfrmProjects> projects =
        openFromMenu<jobs::TfrmProjects>(main->JobsMenu, QStringLiteral("acProjects"), QStringLiteral("Projects"));
    ASSERT_TRUE(projects);
    fitsTheScreen(projects);
    picture(projects, QStringLiteral("jobheader-projects-list"));
    ROAD_STEP(findAndShow(projects, QStringLiteral("MARINA")));
    fitsTheScreen(projects);
    picture(projects, QStringLiteral("jobheader-projects-marina"));
    EXPECT_EQ(fieldText(projects->qryMasterEntry_, "CUSTOMERORCOMPANY"), QStringLiteral("Harbour Marine"));
    {
        // Each figure's row holds its own costs and margin, the next
        // figure below it.
        const auto at = [&](const char *name) {
            QWidget *w = editor(projects, name);
            return w ? w->mapTo(projects, QPoint(0, 0)) : QPoint(-1, -1);
        };
        const char *figures[][3] = {{"edtBudgetIncome", "edtBudgetCosts", "edtBudgetMargin"},
                                    {"edtPlannedIncome", "edtPlannedCosts", "edtPlannedMargin"},
                                    {"edtActualIncome", "edtInvoicedCost", "edtActualMargin"},
                                    {"edtProjectedPrice", "edtProjectedCosts", "edtProjectedMargin"}};
        for (int i = 0; i < 4; ++i) {
            for (const char *beside : {figures[i][1], figures[i][2]})
                EXPECT_EQ(at(beside).y(), at(figures[i][0]).y()) << beside << " is not beside " << figures[i][0];
            if (i > 0) {
                EXPECT_EQ(at(figures[i][0]).x(), at(figures[0][0]).x()) << figures[i][0];
                EXPECT_GT(at(figures[i][0]).y(), at(figures[i - 1][0]).y()) << figures[i][0];
            }
        }
    }

    auto *details = projects->findChild<QTabWidget *>(QStringLiteral("pcDetails"));
    ASSERT_TRUE(details);
    ROAD_STEP(clickTab(details, projects->findChild<QWidget *>(QStringLiteral("tsLinkedDI"))));
    fitsTheScreen(projects);
    picture(projects, QStringLiteral("jobheader-projects-linked-invoices"));
    EXPECT_EQ(projects->qryLinkedDI_->recordCount(), 1);
    EXPECT_EQ(fieldText(projects->qryLinkedDI_, "INVOICENUMBER"), QStringLiteral("1001"));

    ROAD_STEP(clickTab(details, projects->findChild<QWidget *>(QStringLiteral("tsLinkedJobs"))));
    fitsTheScreen(projects);
    picture(projects, QStringLiteral("jobheader-projects-linked-jobs"));
    QStringList linked;
    for (int r = 0; r < projects->qryDetailLines_->recordCount(); ++r)
        linked << projects->qryDetailLines_->valueAt(r, QStringLiteral("ORDERNUMBER")).toString();
    linked.sort();
    EXPECT_EQ(linked, (QStringList{QStringLiteral("J1001"), QStringLiteral("J1002")}));

    ASSERT_TRUE(projects->qryDetailLines_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J1001")));
    settle();
    EXPECT_TRUE(popupEntries(projects->DBViewLinkedJobsSales).contains(QStringLiteral("Go to Order")));
    QAction *gotoOrder = core::goToMenus().entry(QStringLiteral("mnuGotoOrder_3"));
    ASSERT_TRUE(gotoOrder && gotoOrder->isVisible());
    gotoOrder->trigger();
    settle();
    QPointer<TfrmJobOrders> job = active<TfrmJobOrders>(QStringLiteral("Job Orders"));
    ASSERT_TRUE(job);
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1001"));
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "PROJECTNAME"), QStringLiteral("MARINA"));
    fitsTheScreen(job);
    picture(job, QStringLiteral("jobheader-goto-order"));
    job->close();
    settle();

    // Back on the project, where it was left.
    ASSERT_TRUE(projects);
    activate(projects);
    settle();
    EXPECT_EQ(fieldText(projects->qryMasterEntry_, "PROJECTNAME"), QStringLiteral("MARINA"));
    EXPECT_EQ(details->currentWidget(), projects->findChild<QWidget *>(QStringLiteral("tsLinkedJobs")));
    fitsTheScreen(projects);

    // Its Related "Project Budgets": the months named from the budget
    // start (this month), the demo's income line, and a cost line of the
    // fitting labour typed, 100.00 and 50.00 in its first two months.
    ROAD_STEP(runRelated(projects, QStringLiteral("Project Budgets")));
    QPointer<jobs::TfrmProjectBudgets> budgets = active<jobs::TfrmProjectBudgets>(QStringLiteral("Project Budgets"));
    ASSERT_TRUE(budgets);
    ASSERT_EQ(budgets->pcMaster->currentWidget(), budgets->tsDetail);
    EXPECT_EQ(budgets->currentCode(), QStringLiteral("MARINA"));
    // Three years of months do not fit across: the budget lines scroll.
    fitsTheScreen(budgets, {budgets->DBEntryView->objectName()});
    picture(budgets, QStringLiteral("jobheader-project-budgets"));
    const QDate month = QDate::currentDate();
    EXPECT_EQ(budgets->DBEntryView->columnByFieldName(QStringLiteral("PERIOD1VALUE"))->caption(),
              QLocale::c().toString(month, QStringLiteral("MMM-yyyy")));
    EXPECT_EQ(budgets->DBEntryView->columnByFieldName(QStringLiteral("PERIOD36VALUE"))->caption(),
              QLocale::c().toString(month.addMonths(35), QStringLiteral("MMM-yyyy")));
    EXPECT_EQ(budgets->DBEntryView->model()->rowCount(), 1);
    QTest::mouseClick(budgets->btnAdd, Qt::LeftButton);
    settle();
    const int row = editedRow(budgets);
    ASSERT_GE(row, 0);
    for (const auto &[field, text] : {std::pair{"BUDGETSTYLE", "Labour Code"}, std::pair{"BUDGETSTYLEVALUE", "FITTING"},
                                      std::pair{"BUDGETVALUETYPE", "Cost"}, std::pair{"PERIOD1VALUE", "100"},
                                      std::pair{"PERIOD2VALUE", "50"}})
        ROAD_STEP(typeIntoCell(budgets->DBEntryView, row, QLatin1String(field), QLatin1String(text)));
    picture(budgets, QStringLiteral("jobheader-project-budgets-typed"));
    ROAD_STEP(saveRow(budgets));
    EXPECT_EQ(rows(QStringLiteral("select BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, BUDGETVALUETYPE, BUDGETKEY, "
                                  "%1, %2, %3 from PROJECTBUDGETS where PROJECTNAME = 'MARINA' "
                                  "order by SYSDATECREATED, SYSUNIQUEID")
                       .arg(money2("PERIOD1VALUE"), money2("PERIOD2VALUE"), money2("BUDGETTOTALVALUE"))),
              QStringLiteral("Job Type|SERVICE|None|Income|Job Type|600.00|600.00|5000.00;"
                             "Labour Code|FITTING||Cost|Labour Code|100.00|50.00|150.00"));
    budgets->close();
    projects->close();
    settle();

    // Jobs → "Project Budget Comparisons": MARINA typed, its two keys
    // offered, "Labour Code" chosen, "Analysis".
    QStringList keys;
    onDialog(QStringLiteral("Project Budget Comparisons"), [&keys, this](QWidget *w) {
        auto *d = qobject_cast<jobs::TfrmProjectBudgetComparisons *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        type(d->edtProjectName, QStringLiteral("MARINA"));
        settle();
        for (int i = 0; i < d->cbxBudgetStyle->count(); ++i)
            keys << d->cbxBudgetStyle->itemText(i);
        ROAD_STEP(choose(d->cbxBudgetStyle, QStringLiteral("Labour Code")));
        picture(d, QStringLiteral("jobheader-budget-comparisons"));
        EXPECT_EQ(d->parameters().value(QStringLiteral("BUDGETKEY")).toString(), QStringLiteral("Labour Code"));
        // The analysis viewer over the comparison's rows, read while it is up.
        whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmAnalysis *>(w) != nullptr; },
                    [this](QWidget *w) {
                        auto *form = qobject_cast<reporting::TfrmAnalysis *>(w);
                        analysisShown = true;
                        EXPECT_EQ(form->property("AnalysisTitle").toString(),
                                  QStringLiteral("Project Budget Comparisons"));
                        db::DataSet *compared = form->listDataSet();
                        ASSERT_TRUE(compared);
                        for (int r = 0; r < compared->recordCount(); ++r) {
                            QStringList cells;
                            for (const char *f : {"BUDGETSTYLEVALUE", "PERIODNO", "PERIODNAME", "BUDGETVALUE",
                                                  "ACTUALVALUE", "VARIANCE"})
                                cells << compared->valueAt(r, QLatin1String(f)).toString();
                            comparedMonths << cells.join(QLatin1Char('|'));
                        }
                        picture(form, QStringLiteral("jobheader-budget-analysis"));
                        form->accept();
                    });
        QTest::mouseClick(d->btnAnalysis, Qt::LeftButton);
        settle(10);
        analysisMessages = messagesSince(comparisonsMark);
    });
    comparisonsMark = messageMark();
    QAction *entry = menuEntry(main->JobsMenu, QStringLiteral("acProjectBudgetComparisons"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle(10);
    EXPECT_TRUE(dialogSeen[QStringLiteral("Project Budget Comparisons")]);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Job Type"), QStringLiteral("Labour Code")}));
    EXPECT_EQ(analysisMessages, QStringList());
    // The analysis viewer showed the comparison's rows while the dialog was up.
    EXPECT_TRUE(analysisShown) << "Analysis showed nothing";
    // 36 months of FITTING from this month: 100.00 and 50.00 budgeted in
    // the first two; today's posted time sheet booked 9.25 hours at 40.00,
    // 370.00, to this month (a variance of 100.00 - 370.00), nothing later.
    QStringList expected;
    for (int n = 1; n <= 36; ++n) {
        const QString budget = n == 1 ? QStringLiteral("100.00") : n == 2 ? QStringLiteral("50.00") : QStringLiteral("0.00");
        const QString actual = n == 1 ? QStringLiteral("370.00") : QStringLiteral("0.00");
        const QString variance = n == 1 ? QStringLiteral("-270.00") : budget;
        expected << QStringLiteral("FITTING|%1|%2|%3|%4|%5")
                        .arg(QString::number(n), QLocale::c().toString(month.addMonths(n - 1), QStringLiteral("MMM-yyyy")),
                             budget, actual, variance);
    }
    EXPECT_EQ(comparedMonths, expected);
    settle();
}

// J1001's Related menu: "Job Hazards", ASBESTOS typed in lower case for
// the task LOAD TEST and stored as the master's code with its texts; "Job
// Order Properties" ("Job Properties"), "Colour" Red added beside nothing.
TEST_F(JobHeaderRoadTest, TheWinchJobsHazardsAndPropertiesAreTyped)
{
    QPointer<TfrmJobOrders> job = jobOrders(QStringLiteral("J1001"));
    ASSERT_TRUE(job);
    ASSERT_FALSE(HasFatalFailure());

    onModal<jobs::TfrmJobHazards>([&job] { runRelated(job, QStringLiteral("Job Hazards")); },
                                  [this](jobs::TfrmJobHazards *f) {
                                      EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Hazards"));
                                      ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
                                      EXPECT_EQ(f->currentCode(), QStringLiteral("J1001"));
                                      fitsTheScreen(f);
                                      picture(f, QStringLiteral("jobheader-hazards"));
                                      EXPECT_EQ(f->DBEntryView->model()->rowCount(), 2);
                                      QTest::mouseClick(f->btnAdd, Qt::LeftButton);
                                      settle();
                                      const int row = editedRow(f);
                                      ASSERT_GE(row, 0);
                                      ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("CODEORGROUP"),
                                                             QStringLiteral("asbestos")));
                                      ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("TASKNAME"),
                                                             QStringLiteral("LOAD TEST")));
                                      picture(f, QStringLiteral("jobheader-hazards-typed"));
                                      ROAD_STEP(saveRow(f));
                                      fitsTheScreen(f);
                                  });
    EXPECT_EQ(rows(QStringLiteral("select coalesce(TASKNAME, '-'), HAZARDSTYLE, CODEORGROUP, DESCRIPTION, "
                                  "HAZARDLOCATION, OVERRIDEHAZARD from JOBHAZARDS where ORDERNUMBER = 'J1001' "
                                  "order by SYSUNIQUEID")),
              QStringLiteral("-|Group|WHARF|Work on the wharf||0;"
                             "WORK|Code|SLIP|Wet floors|Wharf edge and wash-down bays|0;"
                             "LOAD TEST|Code|ASBESTOS|Asbestos in the old shed roof|Old boat shed|0"));

    onModal<common::TOwnerPropertiesScreen>(
        [&job] { runRelated(job, QStringLiteral("Job Order Properties")); },
        [this](common::TOwnerPropertiesScreen *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Properties"));
            ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
            EXPECT_EQ(f->currentCode(), QStringLiteral("J1001"));
            fitsTheScreen(f);
            picture(f, QStringLiteral("jobheader-job-properties"));
            QTest::mouseClick(f->btnAdd, Qt::LeftButton);
            settle();
            const int row = editedRow(f);
            ASSERT_GE(row, 0);
            ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("PROPERTYNAME"), QStringLiteral("Colour")));
            ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Red")));
            picture(f, QStringLiteral("jobheader-job-properties-typed"));
            ROAD_STEP(saveRow(f));
        });
    EXPECT_EQ(rows(QStringLiteral("select PROPERTYNAME, PROPERTYVALUE, SOURCENAME from JOBHEADERPROPERTIES "
                                  "where ORDERNUMBER = 'J1001'")),
              QStringLiteral("Colour|Red|Job"));
    job->close();
    settle();
}

// "Company Asset Tracking" on VAN1 (out at Harbour Marine since this
// morning): a movement back to the company's Head Office typed today; it
// is the van's current movement.
TEST_F(JobHeaderRoadTest, TheVanComesBackToHeadOffice)
{
    QPointer<TfrmJobOrders> job = jobOrders(QStringLiteral("J1001"));
    ASSERT_TRUE(job);
    ASSERT_FALSE(HasFatalFailure());
    // A customer's job carries no asset: its "Asset Tracking" is not shown,
    // and the company's assets are tracked from their own screen.
    auto *tracking = job->findChild<QPushButton *>(QStringLiteral("btnAssetTracking"));
    EXPECT_TRUE(!tracking || !tracking->isVisible());
    core::CallOpenRoutine(QStringLiteral("ShowCompanyAssetTracking"), {QStringLiteral("VAN1")});
    settle();
    QPointer<jobs::TfrmCompanyAssetTracking> f = active<jobs::TfrmCompanyAssetTracking>(QStringLiteral("Company Asset Tracking"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->currentCode(), QStringLiteral("VAN1"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("jobheader-asset-tracking"));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    settle();
    const int row = editedRow(f);
    ASSERT_GE(row, 0);
    ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("TRANSSITE"), QStringLiteral("Company Site")));
    ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("TRANSSITENAME"), QStringLiteral("Head Office")));
    ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("TRANSCOMMENTS"), QStringLiteral("Back from the wharf")));
    picture(f, QStringLiteral("jobheader-asset-tracking-typed"));
    ROAD_STEP(saveRow(f));
    fitsTheScreen(f);
    EXPECT_EQ(rows(QStringLiteral("select TRANSSITE, TRANSSITENAME, coalesce(TRANSCOMMENTS, ''), "
                                  "iif(TRANSDATE = current_date, 'today', cast(TRANSDATE as varchar(12))) "
                                  "from ASSETTRACKING where ASSETNAME = 'VAN1' order by SYSDATECREATED, SYSUNIQUEID")),
              QStringLiteral("Customer Site|Harbour Marine|Left on site for the winch overhaul|today;"
                             "Company Site|Head Office|Back from the wharf|today"));
    // The grid stands on the last movement, the current one.
    EXPECT_EQ(f->DBEntryView->currentIndex().row(), f->DBEntryView->model()->rowCount() - 1);
    f->close();
    job->close();
    settle();
}

// "Assembly Orders" → AO1001: "Assembly Properties" shows its Colour Blue,
// changed to Red; "Assembly Capabilities" shows the step's welding
// certificate, its quantity typed as 2.
TEST_F(JobHeaderRoadTest, TheTrailerAssemblysPropertiesAndCapabilities)
{
    QPointer<production::TfrmAssemblyOrders> assembly = openFromMenu<production::TfrmAssemblyOrders>(
        main->AssemblyMenu, QStringLiteral("acAssemblyOrders"), QStringLiteral("Assembly Orders"));
    ASSERT_TRUE(assembly);
    fitsTheScreen(assembly);
    ROAD_STEP(findAndShow(assembly, QStringLiteral("AO1001")));
    fitsTheScreen(assembly);

    const auto onTheColour = [](common::TfrmSubform *f) {
        for (int r = 0; r < f->DBEntryView->model()->rowCount(); ++r)
            if (f->DBEntryView->model()->index(r, columnOf(f->DBEntryView, QStringLiteral("PROPERTYNAME"))).data().toString()
                == QStringLiteral("Colour"))
                return r;
        return -1;
    };
    onModal<common::TOwnerPropertiesScreen>(
        [&assembly] { runRelated(assembly, QStringLiteral("Assembly Properties")); },
        [&, this](common::TOwnerPropertiesScreen *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Assembly Properties"));
            ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
            EXPECT_EQ(f->currentCode(), QStringLiteral("AO1001"));
            fitsTheScreen(f);
            picture(f, QStringLiteral("jobheader-assembly-properties"));
            const int row = onTheColour(f);
            ASSERT_GE(row, 0) << "the demo's Colour";
            ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Red")));
            ROAD_STEP(saveRow(f));
        });
    EXPECT_EQ(rows(QStringLiteral("select PROPERTYNAME, PROPERTYVALUE, SOURCENAME from ASSEMBLYHEADERPROPS "
                                  "where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("Colour|Red|Assembly"));

    ROAD_STEP(runRelated(assembly, QStringLiteral("Assembly Capabilities")));
    QPointer<production::TfrmAssemblyCapabilities> f =
        active<production::TfrmAssemblyCapabilities>(QStringLiteral("Assembly Capabilities"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->currentCode(), QStringLiteral("AO1001"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("jobheader-assembly-capabilities"));
    ASSERT_EQ(f->DBEntryView->model()->rowCount(), 1);
    ROAD_STEP(typeIntoCell(f->DBEntryView, 0, QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("2")));
    ROAD_STEP(saveRow(f));
    EXPECT_EQ(rows(QStringLiteral("select STEPNAME, CAPABILITYNAME, cast(CAPBILITYQUANTITY as integer) "
                                  "from ASSYSTEPCAPABILITIES where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("ASSEMBLE|WELDING CERT|2"));
    f->close();
    assembly->close();
    settle();
}

} // namespace
