/*
 * Maintains dashboards on a list page, an entry page and a page for the controls of the dashboard
 * on the entry page. The constructor declares the list and entry to the base form, then adds
 * qryControls_ as a detail set that opens after its master. actionDataSet picks the set the record
 * buttons work on by the page in front, so a change of page has to refresh the actions. Which
 * property rows show depends on the type of the current control and is worked out anew whenever
 * that control or its type changes. Export and import leave the file format to ExportDashboard and
 * ImportDashboard and handle only the questions and the display.
 */
#include "setup/customisation/frmdashboards.h"

#include "common/datasetops.h"
#include "common/frmsqlbuilder.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "setup/customisation/dashboards.h"
#include "setup/customisation/datfiles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace setup {

namespace {

// Turns null by itself when the form is destroyed, which lets ShowDashboards make a new one.
QPointer<TfrmDashboards> frmDashboards;

} // namespace

TfrmDashboards::TfrmDashboards(QWidget *parent)
    : TScreenForm(QStringLiteral("frmDashboards"), QStringLiteral("Dashboards"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from DASHBOARDS order by DASHBOARDNAME");
    d.entry.selectSql = QStringLiteral("select * from DASHBOARDS where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("DASHBOARDS");
    d.listColumns = {{.field = QStringLiteral("DASHBOARDNAME"), .caption = QStringLiteral("Dashboard Name"), .width = 220,
                      .footer = ui::SummaryKind::Count},
                     {.field = QStringLiteral("DASHDESCRIPTION"), .caption = QStringLiteral("Title"), .width = 360}};
    d.entryFields = {{.field = QStringLiteral("DASHBOARDNAME"), .caption = QStringLiteral("Dashboard")},
                     {.field = QStringLiteral("DASHDESCRIPTION"), .caption = QStringLiteral("Title")},
                     {.field = QStringLiteral("PAGEWIDTH"), .caption = QStringLiteral("Width")},
                     {.field = QStringLiteral("COLUMNSPLITPERCENT"), .caption = QStringLiteral("Column Split %")}};
    d.entryPageCaption = QStringLiteral("Dashboard");
    declare(d, common::companyScreenContext());
    if (auto *help = new QLabel(QStringLiteral("Dashboards are used together with the dashboard script template, "
                                               "which is installed through the script editor."),
                                tsEntry);
        tsEntry->layout())
        tsEntry->layout()->addWidget(help);

    ui::DataSetDecl controls;
    // The parameter bears the name of a field of qryMasterEntry_, the master source set below, so
    // the controls belong to the dashboard on the entry page and not to the row marked in the
    // list.
    controls.selectSql = QStringLiteral("SELECT * FROM DASHCONTROLS WHERE DASHBOARDNAME=:DASHBOARDNAME order by CONTROLORDER");
    controls.updateTable = QStringLiteral("DASHCONTROLS");
    qryControls_ = addDataSet(QStringLiteral("qryControls_"), controls);
    qryControls_->setMasterSource(qryMasterEntry_);
    // Opens the controls with the first dashboard. A set that is already active is left alone
    // here.
    connect(qryMasterEntry_, &db::DataSet::opened, qryControls_, [this] {
        if (!qryControls_->isActive())
            core::RunHandler([this] { qryControls_->open(); });
    });
    followActionDataSet(qryControls_);
    watchPendingChanges(qryControls_);

    tsControls = new QWidget(pcMaster);
    tsControls->setObjectName(QStringLiteral("tsControls"));
    auto *controlsLayout = new QVBoxLayout(tsControls);
    auto *grid = new ui::TGrid(QStringLiteral("ControlsGrid"), tsControls);
    ControlsView = grid->addTableView(QStringLiteral("ControlsView"));
    ui::TGridColumn *type = ControlsView->addColumn(QStringLiteral("CONTROLTYPE"), QStringLiteral("Type"), 130);
    type->properties.kind = ui::EditorKind::Combo;
    // These texts are stored in CONTROLTYPE, and showPropertiesOfType compares them letter by
    // letter. A text changed here alone would hide the property rows that go with it and would no
    // longer match controls already saved.
    type->properties.items = {QStringLiteral("Line Chart"), QStringLiteral("Bar Chart"), QStringLiteral("Pie Chart"),
                              QStringLiteral("Guage"), QStringLiteral("Grid")};
    type->properties.dropDownListOnly = true;
    type->properties.postImmediately = true;
    ControlsView->addColumn(QStringLiteral("CONTROLDESCRIPTION"), QStringLiteral("Caption"), 260);
    ControlsView->addColumn(QStringLiteral("CONTROLORDER"), QStringLiteral("Display Order"), 100);
    ControlsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    ControlsView->setDataSet(qryControls_);
    controlsLayout->addWidget(grid, 1);
    ControlProperties = new ui::TDBVerticalGrid(QStringLiteral("ControlProperties"), tsControls);
    ui::TVerticalGridRow *sql = ControlProperties->addRow(QStringLiteral("CONTROLSQL"), QStringLiteral("SQL Statement"));
    sql->properties.kind = ui::EditorKind::ButtonLookup;
    for (const auto &[field, caption] : {std::pair{"CONTROLWIDTH", "Width"}, std::pair{"CONTROLHEIGHT", "Height"},
                                         std::pair{"XLABEL", "X Label"}, std::pair{"YLABEL", "Y Label"},
                                         std::pair{"CONTROLMIN", "Min"}, std::pair{"CONTROLMAX", "Max"}})
        ControlProperties->addRow(QLatin1String(field), QLatin1String(caption));
    ControlProperties->setDataSet(qryControls_);
    connect(ControlProperties->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &, int) { core::RunHandler([this] { editControlSql(); }); });
    controlsLayout->addWidget(ControlProperties, 1);
    pcMaster->addTab(tsControls, QStringLiteral("Controls"));

    qryMasterEntry_->onNewRecord = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("PAGEWIDTH")).setValue(1200);
        ds.fieldByName(QStringLiteral("COLUMNSPLITPERCENT")).setValue(50);
    };
    // The dashboard name is the link to the master: without it the select of the controls would
    // not find the new row again. It is read from the entry set, so that set must stand on a
    // dashboard, which acAddExecute makes sure of.
    qryControls_->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("DASHBOARDNAME")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("DASHBOARDNAME")).value());
        ds.fieldByName(QStringLiteral("CONTROLWIDTH")).setValue(580);
        ds.fieldByName(QStringLiteral("CONTROLHEIGHT")).setValue(330);
        ds.fieldByName(QStringLiteral("CONTROLMIN")).setValue(0);
        ds.fieldByName(QStringLiteral("CONTROLMAX")).setValue(100);
    };
    // The three ways the current type can change are a move to another control, a fresh opening
    // and an edit of the type itself. Each needs its own handler, because an edit of the field
    // moves no row.
    qryControls_->afterScroll = [this](db::DataSet &) { showPropertiesOfType(); };
    qryControls_->afterOpen = [this](db::DataSet &) { showPropertiesOfType(); };
    qryControls_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == QLatin1String("CONTROLTYPE"))
            showPropertiesOfType();
    };
    // Another page can mean another data set for the buttons, so their states are worked out
    // again.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { updateActions(); });

    auto *strip = new ui::TActionStrip(this);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    btnExport = new QPushButton(QStringLiteral("Export"), strip);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnImport = new QPushButton(QStringLiteral("Import"), strip);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    strip->addWidget(btnExport);
    strip->addWidget(btnImport);
    connect(btnExport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExportClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnImportClick(); }); });
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    // No control may be loaded yet; the call then hides the rows that depend on a type until one
    // is known.
    showPropertiesOfType();
    resize(1000, 600);
}

bool TfrmDashboards::onControls() const
{
    return pcMaster && pcMaster->currentWidget() == tsControls;
}

// The base form's record actions reach the controls through this override; on the list and entry
// pages the answer is the entry set.
db::SqlDataSet *TfrmDashboards::actionDataSet() const
{
    return onControls() ? qryControls_ : entryDataSet();
}

// The base class comes first, so that the two rules below have the last word over the states it
// sets.
void TfrmDashboards::updateActions()
{
    TScreenForm::updateActions();
    // A dashboard is deleted from the list, never from its own page.
    if (pcMaster && pcMaster->currentWidget() == tsEntry && acDelete)
        acDelete->setEnabled(false);
    // The name of a saved dashboard is its controls' key: it stays.
    if (ui::TVerticalGridRow *name = EntryGrid ? EntryGrid->rowByFieldName(QStringLiteral("DASHBOARDNAME")) : nullptr)
        name->readOnly = qryMasterEntry_->state() != db::DataSetState::Insert;
}

// On the controls page a new row is appended to qryControls_; elsewhere the base form adds a
// dashboard. The request is silently ignored while the dashboard is still being edited, since its
// name could be unsaved.
void TfrmDashboards::acAddExecute()
{
    if (onControls()) {
        // A control belongs to a saved dashboard, and is added on its own page.
        if (qryMasterEntry_->isEditing() || !qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
            return;
        runGuarded([this] { common::AppendDataSetRecord(*qryControls_); });
        updateActions();
        return;
    }
    TScreenForm::acAddExecute();
    // The new dashboard is now in Insert state, and only a refresh makes its name row writable.
    updateActions();
}

// Tests the dashboard only; a control goes straight on to the base class. A name of blanks counts
// as missing.
bool TfrmDashboards::validateEntry(db::DataSet &entry)
{
    if (&entry == qryMasterEntry_ && entry.fieldByName(QStringLiteral("DASHBOARDNAME")).asString().trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please enter a Dashboard Name"), core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    return TScreenForm::validateEntry(entry);
}

// Shows only the properties that fit the control. A "Bar Chart" gives axes true and range false:
// both label rows appear, and minimum and maximum disappear. "Pie Chart", "Grid", an empty type
// and an empty set hide all four. The rows for the statement, width and height are not touched
// here.
void TfrmDashboards::showPropertiesOfType()
{
    const QString type = qryControls_ && qryControls_->isActive() && !qryControls_->isEmpty()
                             ? qryControls_->fieldByName(QStringLiteral("CONTROLTYPE")).asString()
                             : QString();
    const bool axes = type == QLatin1String("Line Chart") || type == QLatin1String("Bar Chart");
    const bool range = type == QLatin1String("Guage");
    for (const auto &[field, shown] : {std::pair{"XLABEL", axes}, std::pair{"YLABEL", axes}, std::pair{"CONTROLMIN", range},
                                       std::pair{"CONTROLMAX", range}})
        if (ui::TVerticalGridRow *row = ControlProperties->rowByFieldName(QLatin1String(field)))
            row->setVisible(shown);
}

// The row is put into edit only after the builder was accepted, so a cancel does not leave an
// unchanged control waiting to be saved. The new statement is set in the field but not posted.
void TfrmDashboards::editControlSql()
{
    if (!qryControls_->isActive() || qryControls_->isEmpty())
        return;
    QString statement = qryControls_->fieldByName(QStringLiteral("CONTROLSQL")).asString();
    if (!common::ShowQueryBuilder(statement, nullptr, true, statement))
        return;
    common::EnsureDataSetEditing(*qryControls_);
    qryControls_->fieldByName(QStringLiteral("CONTROLSQL")).setValue(statement);
}

// The name comes from the data set the user is looking at: the entry set on the entry and controls
// pages, the list otherwise. The two can stand on different dashboards. ExportDashboard reads from
// the database, so edits not yet posted are not in the file.
void TfrmDashboards::btnExportClick()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString name = (onControls() || pcMaster->currentWidget() == tsEntry ? qryMasterEntry_ : qryMaster_)
                             ->fieldByName(QStringLiteral("DASHBOARDNAME"))
                             .asString();
    const QString path = ChooseDatFile(this, true, QStringLiteral("Dat Files (*.dat)|*.dat|All Files (*.*)|*.*"), name + QStringLiteral(".dat"));
    if (path.isEmpty())
        return;
    ExportDashboard(core::companyDatabase(), name, path);
}

// A refused row or an unreadable file leaves as an exception, which the RunHandler around the
// button's click receives.
void TfrmDashboards::btnImportClick()
{
    const QString path = ChooseDatFile(this, false, QStringLiteral("Dat Files (*.dat)|*.dat|All Files (*.*)|*.*"));
    if (path.isEmpty())
        return;
    pcMaster->setCurrentWidget(tsList);
    // Called again for each name that is taken or blank, with the last answer as the proposal. The
    // name changes only on OK; false makes ImportDashboard give up and return an empty name.
    const auto ask = [this](QString &name) {
        bool ok = false;
        const QString answer = QInputDialog::getText(this, QStringLiteral("Dashboard Name Exists"),
                                                     QStringLiteral("Please enter a New Dashboard Name"), QLineEdit::Normal,
                                                     name, &ok);
        if (!ok)
            return false;
        name = answer;
        return true;
    };
    core::ShowWaitMessage(QStringLiteral("Importing Dashboard"));
    QString stored;
    // The wait message has to go on both ways out. The exception is passed on after that, so the
    // error is not shown behind a message that stays.
    try {
        stored = ImportDashboard(core::companyDatabase(), core::dmModule()->WriteTransaction, path, ask);
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    // Empty means the name question was cancelled: nothing was stored, and the list need not be
    // read again.
    if (stored.isEmpty())
        return;
    // The new row was written past this data set, so the list shows it only after reading again.
    // The search uses the stored name, which can be shorter than the one typed.
    qryMaster_->close();
    qryMaster_->open();
    qryMaster_->locate(QStringLiteral("DASHBOARDNAME"), stored);
}

// Keeps to one screen: an existing form is brought to the front, and only without one is a new
// form made, prepared and run.
void ShowDashboards()
{
    if (common::BringFormToFront(frmDashboards.data()))
        return;
    frmDashboards = new TfrmDashboards;
    common::PrepareScreen(frmDashboards.data());
    common::RunScreenModally(frmDashboards.data());
}

} // namespace setup
