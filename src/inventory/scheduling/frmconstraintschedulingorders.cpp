/*
 * Lets the planner adjust the orders and lines of a scheduling run and then generates the schedule
 * from them. Two data sets feed two tab pages, the lines following the current order, and Save,
 * Cancel and their enabled state act on the set of the page in front. Generating posts pending
 * edits in both sets, runs the schedule and, once that has finished, opens the board and closes
 * the screen. The mode given at construction decides which buttons show and whether the run is a
 * re-schedule. ShowConstraintSchedulingOrders reuses an open screen; for a new one it shows the
 * form first and then calls FormShow to open the data.
 */
#include "inventory/scheduling/frmconstraintschedulingorders.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "inventory/planninglists.h"
#include "inventory/scheduling/frmconstraintschedulingdefinition.h"
#include "inventory/scheduling/schedulingruns.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Becomes null by itself when the form is destroyed, so the next call to open the screen builds a
// new one instead of touching a dead pointer.
QPointer<TfrmConstraintSchedulingOrders> frmConstraintSchedulingOrders;

// The constructor looks up SCHEDULEFIXED by its field name to show or hide it, so a change of that
// name has to be made there too.
const PlanningColumn kScheduleOrderColumns[] = {
    {"ASSEMBLYORJOB", "Order Style", 115},
    {"ORDERNUMBER", "Order No", 90},
    {"ORDERSTATUS", "Status", 80},
    {"ORDERDESCRIPTION", "Description", 180},
    {"PARENTORDER", "Parent Order", 90, true},
    {"PARENTDESCRIPTION", "Parent Description", 160, true},
    {"REQUIREDDATE", "Required Date", 90, false, ui::EditorKind::Date},
    {"ORDERDATE", "Order Date", 90, false, ui::EditorKind::Date},
    {"LEADTIME", "Lead Time", 60},
    {"EXCLUDEORDER", "Exclude Order", 70, true, ui::EditorKind::CheckBox},
    {"MINSTARTDATE", "Min Start Date", 90, true, ui::EditorKind::Date},
    {"GENERATEDSEQ", "Generated Seq", 70},
    {"SCHEDULESEQ", "Schedule Seq", 70, true, ui::EditorKind::Calc},
    {"SCHEDULEFIXED", "Schedule Fixed", 70, true, ui::EditorKind::CheckBox},
    {"ORDERSEQUENCENUMBER", "Product/Order Sequence", 90, true, ui::EditorKind::Calc},
    {"ORDERSTARTED", "Order Started", 70, true, ui::EditorKind::CheckBox},
    {"ORDERPRIORITY", "Order Priority", 70, true, ui::EditorKind::Calc},
    {"SCHEDULEHOURS", "Scheduled Hours", 80, false, ui::EditorKind::Calc},
    {"SCHEDULETIME", "Schedule Start", 120, false, ui::EditorKind::DateTime},
    {"SCHEDULEENDTIME", "Schedule End", 120, false, ui::EditorKind::DateTime},
    {"ORDERQTY", "Order Qty", 70, false, ui::EditorKind::Calc},
    {"COMPLETEQTY", "Complete Qty", 70, false, ui::EditorKind::Calc},
    {"SCRAPEDQTY", "Scraped Qty", 70, false, ui::EditorKind::Calc},
    {"REMAININGQTY", "Remaining Qty", 70, false, ui::EditorKind::Calc},
    {"WORKFLOWSTATUS", "Tracking Code", 90},
    {"SOURCENAME", "Source", 90},
    {"SOURCEREFERENCE", "Reference", 90},
};

// The quantity fields hold hours on these lines, as the captions say. The constructor finds
// SCHEDULECODE by field name to give it its lookup editor.
const PlanningColumn kScheduleLineColumns[] = {
    {"STEPSEQUENCE", "Step Seq", 60},
    {"STEPNAME", "Step", 120},
    {"LINESTATUS", "Status", 80},
    {"CODETYPE", "Code Type", 90},
    {"LINECODE", "Code", 100},
    {"LINEDESCRIPTION", "Description", 180},
    {"ORDERQTY", "Planned Hours", 80, false, ui::EditorKind::Calc},
    {"TOTALISSUEDQTY", "Issued Hours", 80, false, ui::EditorKind::Calc},
    {"REMAININGQTY", "Calc Remaining Hours", 90, false, ui::EditorKind::Calc},
    {"SCHEDULEREMAININGQTY", "Schedule Remaining Hours", 100, true, ui::EditorKind::Calc},
    {"SCHEDULECODE", "Override Code", 100, true, ui::EditorKind::ButtonLookup},
    {"SCHEDULEFACTOR", "Speed Percent", 80, true, ui::EditorKind::Calc},
};

} // namespace

// Builds the widgets and connections and leaves the opening of the data sets to FormShow.
TfrmConstraintSchedulingOrders::TfrmConstraintSchedulingOrders(int Mode, QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmConstraintSchedulingOrders"), QStringLiteral("Scheduling Orders"), parent),
      m_mode(Mode)
{
    // SYSUNIQUEID breaks ties, so orders sharing a schedule sequence come back in the same order
    // each time.
    qryMasterEntry_ = planningResultSet(this, "qryMasterEntry_",
                              QStringLiteral("select * from SCHEDULEORDERS order by SCHEDULESEQ, SYSUNIQUEID"),
                              QStringLiteral("SCHEDULEORDERS"));
    // Lines are matched on order style as well as number, so two orders of different styles that
    // share a number keep their lines apart.
    qryDetailLines_ = planningResultSet(this, "qryDetailLines_",
                              QStringLiteral("select * from SCHEDULELINES where ASSEMBLYORJOB = :ASSEMBLYORJOB "
                                             "and ORDERNUMBER = :ORDERNUMBER order by STEPSEQUENCE, SYSUNIQUEID"),
                              QStringLiteral("SCHEDULELINES"));
    // The orders' schedule start and end are shown with their time of day.
    qryMasterEntry_->tag = 1000;
    qryDetailLines_->setMasterSource(qryMasterEntry_);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Adds to the bar as it is called, so the order of the calls below is the order of the buttons
    // from left to right.
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    btnContinue = button("btnContinue", "Continue");
    btnCloseNoChanges = button("btnCloseNoChanges", "Close with No Changes");
    btnReschedule = button("btnReschedule", "Re-Schedule with Changes");
    btnSave = button("btnSave", "Save");
    btnCancel = button("btnCancel", "Cancel");
    pumnuConstraintSchedulingOrdersReports = new QMenu(this);
    pumnuConstraintSchedulingOrdersReports->setObjectName(QStringLiteral("pumnuConstraintSchedulingOrdersReports"));
    btnReports = new QToolButton(this);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    btnReports->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(btnReports);
    bar->addStretch(1);
    layout->addLayout(bar);

    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    tsOrders = planningPage(pcMaster, "tsOrders", "Orders");
    DBViewOrders =
        planningResultGrid(tsOrders, "gridOrders", "DBViewOrders", qryMasterEntry_, kScheduleOrderColumns, gridOrders);
    tsOrders->layout()->addWidget(gridOrders);
    tsLines = planningPage(pcMaster, "tsLines", "Order lines");
    DBViewLines =
        planningResultGrid(tsLines, "gridLines", "DBViewLines", qryDetailLines_, kScheduleLineColumns, gridLines);
    tsLines->layout()->addWidget(gridLines);
    layout->addWidget(pcMaster, 1);
    // The tab signal is connected further down, so the starting page is recorded by hand;
    // pageChanged needs it to know which page was left.
    m_lastPage = tsOrders;

    // The override code is picked among the line's own code and its
    // alternates.
    for (ui::TGridColumn *c : DBViewLines->columns())
        if (c->fieldName() == QLatin1String("SCHEDULECODE")) {
            c->setTag(3026);
            c->properties = core::RepositoryEditor(core::kGridOneButtonLookup,
                                                   QStringLiteral("DS1;qryDetailLines_;LINECODE;"));
        }
    // Continue and Re-Schedule run the same action and one of the two is visible.
    // acGenerateExecute looks at the mode again to tell the run which case it is.
    const bool fromBoard = m_mode == 3;
    btnContinue->setVisible(!fromBoard);
    btnCloseNoChanges->setVisible(fromBoard);
    btnReschedule->setVisible(fromBoard);
    for (ui::TGridColumn *c : DBViewOrders->columns())
        if (c->fieldName() == QLatin1String("SCHEDULEFIXED"))
            c->setVisible(fromBoard);

    connect(btnContinue, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acGenerateExecute(); }); });
    connect(btnReschedule, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acGenerateExecute(); }); });
    // Despite the caption this is a plain close, so closeEvent still asks about an edit that is
    // pending.
    connect(btnCloseNoChanges, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acSaveExecute(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acCancelExecute(); }); });
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNConstraintSchedulingOrdersReports"), btnReports,
                                pumnuConstraintSchedulingOrdersReports);
    });
    // Either set may change state, but updateButtons looks just at the one belonging to the page
    // in front.
    for (db::SqlDataSet *rows : {qryMasterEntry_, qryDetailLines_})
        connect(rows, &db::DataSet::stateChanged, this, [this](db::DataSetState) { updateButtons(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int) { core::RunHandler([this] { pageChanged(); }); });
    // One double click can raise both signals on some platforms; the second call then finds the
    // lines page already in front and changes nothing.
    for (ui::TGridDBTableView *view : {DBViewOrders, DBViewLines}) {
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &) { core::RunHandler([this] { ShowOrderLines(); }); });
        connect(view, &QAbstractItemView::activated, this,
                [this](const QModelIndex &) { core::RunHandler([this] { ShowOrderLines(); }); });
    }
    resize(1300, 700);
}

TfrmConstraintSchedulingOrders::~TfrmConstraintSchedulingOrders() = default;

// The orders are opened before the lines, because the line query takes its order style and number
// from the current order.
void TfrmConstraintSchedulingOrders::FormShow()
{
    qryMasterEntry_->open();
    qryDetailLines_->open();
    common::RestoreGridLayout(this, gridOrders, DBViewOrders, QString());
    common::RestoreGridLayout(this, gridLines, DBViewLines, QString());
    updateButtons();
}

db::SqlDataSet *TfrmConstraintSchedulingOrders::pageRows() const
{
    return pcMaster->currentWidget() == tsOrders ? qryMasterEntry_ : qryDetailLines_;
}

// An edit pending on the other page does not enable the buttons, since Save and Cancel would not
// reach it from here.
void TfrmConstraintSchedulingOrders::updateButtons()
{
    const bool editing = pageRows()->isEditing();
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
}

// Runs when the tab has already switched, so the page that was left is known only from m_lastPage.
void TfrmConstraintSchedulingOrders::pageChanged()
{
    QWidget *left = m_lastPage;
    m_lastPage = pcMaster->currentWidget();
    // A pending line edit is posted on leaving, because Save and Cancel act on the orders once
    // that page is in front.
    if (left == tsLines && qryDetailLines_->isEditing())
        common::PostDataSetWithRetry(*qryDetailLines_);
    // Without orders there are no lines to go to.
    if (m_lastPage == tsLines && qryDetailLines_->state() != db::DataSetState::Insert
        && (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())) {
        // Recorded before the switch back, as setCurrentWidget emits currentChanged and enters
        // this method again. The nested call then sees Orders as both the page left and the page
        // reached, and posts nothing.
        m_lastPage = tsOrders;
        pcMaster->setCurrentWidget(tsOrders);
    }
    updateButtons();
}

void TfrmConstraintSchedulingOrders::ShowOrderLines()
{
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty())
        pcMaster->setCurrentWidget(tsLines);
}

void TfrmConstraintSchedulingOrders::acSaveExecute()
{
    db::SqlDataSet *rows = pageRows();
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
}

// The planner may decline the confirmation and stay in the edit, so the buttons are not set here;
// they follow the state change of the data set.
void TfrmConstraintSchedulingOrders::acCancelExecute()
{
    db::SqlDataSet *rows = pageRows();
    if (rows->isEditing())
        common::CancelDataSetWithConfirm(*rows);
}

void TfrmConstraintSchedulingOrders::acGenerateExecute()
{
    // The run reads what is stored: the planner's pending changes first.
    for (db::SqlDataSet *rows : {qryDetailLines_, qryMasterEntry_})
        if (rows->isEditing()) {
            common::PostDataSetWithRetry(*rows);
            // Still editing after the post means the changes were not stored. The run is given up,
            // as it would otherwise work from the old rows.
            if (rows->isEditing())
                return;
        }
    const bool reschedule = m_mode == 3;
    core::ShowWaitMessage(kInitialisingSchedule);
    try {
        QString error;
        // The error text is taken by reference, so what the run writes into it is seen here
        // although both are arguments of one call. When the run did not finish, the screen stays
        // open with its orders for another try.
        if (!ScheduleRunFinished(GenerateConstraintSchedule(reschedule, &error), error)) {
            core::HideProgress();
            return;
        }
        core::HideProgress();
        // Opened by its registered name, with the flag telling whether this was a re-schedule.
        core::CallOpenRoutine(QStringLiteral("ShowConstraintScheduling"), {reschedule});
    } catch (...) {
        // Covers a failure in the run as well as in opening the board; the wait message would
        // otherwise stay up. Rethrowing skips close(), so the screen remains.
        core::HideProgress();
        throw;
    }
    close();
}

// Each set with a pending edit gets its own question, the lines first, so two pending edits mean
// two questions. Yes posts the edit; any other answer drops it.
void TfrmConstraintSchedulingOrders::closeEvent(QCloseEvent *event)
{
    for (db::SqlDataSet *rows : {qryDetailLines_, qryMasterEntry_}) {
        if (!rows->isEditing())
            continue;
        if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                    ui::BtnYes | ui::BtnNo)
            == ui::mrYes) {
            try {
                common::PostDataSetWithRetry(*rows);
            } catch (...) {
                // A close event starts out accepted, so it has to be refused before the exception
                // leaves, or the window could close over an unsaved edit.
                event->ignore();
                throw;
            }
            // A post that returns with the set still editing was not completed, so the close is
            // called off here as well.
            if (rows->isEditing()) {
                event->ignore();
                return;
            }
        } else {
            rows->cancel();
        }
    }
    // The script's answer does not keep the screen open.
    if (!m_closeScriptRun && core::scriptHostInstalled())
        core::RunHandler(
            [] { core::scriptHost().RunSystemActionScript(QStringLiteral("Requirements;Scheduling Orders - Close")); });
    // Keeps the script to one run per screen, should a further close event arrive.
    m_closeScriptRun = true;
    common::SaveGridLayout(this, gridOrders, DBViewOrders, QString());
    common::SaveGridLayout(this, gridLines, DBViewLines, QString());
    ui::TScreenForm::closeEvent(event);
}

TfrmConstraintSchedulingOrders *ConstraintSchedulingOrdersScreen()
{
    return frmConstraintSchedulingOrders.data();
}

// Mode matters for a new screen only; one that is already open keeps the mode it was built with.
void ShowConstraintSchedulingOrders(int Mode)
{
    if (common::BringFormToFront(frmConstraintSchedulingOrders.data()))
        return;
    frmConstraintSchedulingOrders = new TfrmConstraintSchedulingOrders(Mode);
    common::PrepareScreen(frmConstraintSchedulingOrders, -1, QString());
    common::PlaceNewScreen(frmConstraintSchedulingOrders);
    frmConstraintSchedulingOrders->show();
    // Called by hand after show(); the form's own constructor does not open the data sets.
    frmConstraintSchedulingOrders->FormShow();
}

} // namespace inventory
