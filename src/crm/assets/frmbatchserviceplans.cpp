/*
 * Lets the user pick a service plan, adjust its lines in memory and write them as planned services
 * of one asset. Two memory tables carry the data: a single-row one behind the edits at the top and
 * one behind the grid. A change of plan code refills the lines, the description and the date. The
 * create button posts both tables, then inserts one row per line inside one unit of work. The
 * outcome travels back through the form's Result, which the opening function copies once the modal
 * run is over.
 */
#include "crm/assets/frmbatchserviceplans.h"

#include "common/datasetops.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/gridlayouts.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace crm {

namespace {

constexpr int kServicePlansLookup = 1080;
constexpr int kJobTypesLookup = 1049;
constexpr int kActiveTemplatesLookup = 1058;

const QString kPlanCode = QStringLiteral("ServicePlanCode");
const QString kPlanDescription = QStringLiteral("ServicePlanDescription");
const QString kPlanDate = QStringLiteral("PlanDate");
const QString kRecId = QStringLiteral("RecId");
const QString kTimeUnit = QStringLiteral("TimeUnit");
const QString kAmountOfTime = QStringLiteral("AmountOfTime");
const QString kJobType = QStringLiteral("JobType");
const QString kTemplateCode = QStringLiteral("TemplateCode");

// A QPointer turns null by itself when the dialog is destroyed, so it never keeps pointing at a
// dead form.
QPointer<TfrmBatchServicePlans> frmBatchServicePlans;

ui::ColumnDecl lookupColumn(const QString &Field, const QString &Caption, int Lookup, int Width)
{
    return common::SubformLookupColumn(Field, Caption, Lookup, Width);
}

} // namespace

// The comparison is exact, so a blank unit or "days" in lower case counts as months. From 25
// January, 10 with "Days" gives 4 February, while 10 with "Months" gives 25 November.
QDate PlannedServiceDate(const QDate &PlanDate, const QString &TimeUnit, int AmountOfTime)
{
    if (TimeUnit == QLatin1String("Days"))
        return PlanDate.addDays(AmountOfTime);
    // QDate keeps the day of the month, or takes the last day of a shorter
    // month.
    return PlanDate.addMonths(AmountOfTime);
}

// Builds the tables before the controls, because the edits and the grid bind to them. The field
// handlers come last, so the row added to the selection table here does not set them off.
TfrmBatchServicePlans::TfrmBatchServicePlans(const QString &AssetName, const QString &Customer, QWidget *parent)
    : QDialog(parent), m_assetName(AssetName)
{
    setObjectName(QStringLiteral("frmBatchServicePlans"));
    setWindowTitle(QStringLiteral("Batch Entry - Service Plans"));

    tblServicePlan_ = new db::MemTable(this);
    tblServicePlan_->setObjectName(QStringLiteral("tblServicePlan_"));
    tblServicePlan_->addField(kPlanCode, db::FieldType::VarChar, 50);
    tblServicePlan_->addField(kPlanDescription, db::FieldType::VarChar, 255);
    tblServicePlan_->addField(kPlanDate, db::FieldType::Date);
    tblServicePlan_->open();
    // The edits need a row to write to, so the table gets its one blank row at once; the rest of
    // the form relies on that row being there.
    tblServicePlan_->append();
    tblServicePlan_->post();

    // The lengths are those of the plan's lines.
    tblPlanLines_ = new db::MemTable(this);
    tblPlanLines_->setObjectName(QStringLiteral("tblPlanLines_"));
    tblPlanLines_->addField(kRecId, db::FieldType::Integer);
    tblPlanLines_->addField(kTimeUnit, db::FieldType::VarChar, 10);
    tblPlanLines_->addField(kAmountOfTime, db::FieldType::Integer);
    tblPlanLines_->addField(kJobType, db::FieldType::VarChar, 50);
    tblPlanLines_->addField(kTemplateCode, db::FieldType::VarChar, 50);
    tblPlanLines_->open();

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtServicePlanCode = new ui::TButtonEdit(this);
    edtServicePlanCode->setObjectName(QStringLiteral("edtServicePlanCode"));
    edtServicePlanCode->setRepositoryItem(core::kEditTwoButtonLookup);
    edtServicePlanCode->setTag(kServicePlansLookup);
    // Binding the edit to the plan code is what links it to the lines: a new code reaches the
    // table, and the table's field handler loads the plan.
    edtServicePlanCode->setDataBinding(tblServicePlan_, kPlanCode);
    edtServicePlanDescription = new ui::TDBEdit(this);
    edtServicePlanDescription->setObjectName(QStringLiteral("edtServicePlanDescription"));
    edtServicePlanDescription->setDataBinding(tblServicePlan_, kPlanDescription);
    // The description belongs to the plan and is filled in by code when the plan changes; it is
    // not written to the planned services.
    edtServicePlanDescription->setReadOnly(true);
    edtPlanDate = new ui::TDBDateEdit(this);
    edtPlanDate->setObjectName(QStringLiteral("edtPlanDate"));
    edtPlanDate->setDataBinding(tblServicePlan_, kPlanDate);
    form->addRow(QStringLiteral("Service Plan"), edtServicePlanCode);
    form->addRow(QStringLiteral("Description"), edtServicePlanDescription);
    form->addRow(QStringLiteral("Calculate Plan Date From"), edtPlanDate);
    layout->addLayout(form);

    grpPlanSchedule = new QGroupBox(QStringLiteral("Plan Schedule"), this);
    grpPlanSchedule->setObjectName(QStringLiteral("grpPlanSchedule"));
    auto *schedule = new QVBoxLayout(grpPlanSchedule);
    DBPlanView = new ui::TGridDBTableView(QStringLiteral("DBPlanView"), grpPlanSchedule);
    DBPlanView->setDataSet(tblPlanLines_);
    // The lines are the user's to change before they are created.
    DBPlanView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ui::ColumnDecl &c :
         {common::SubformComboColumn(kTimeUnit, QStringLiteral("Period"), QStringLiteral("SERVICEPLAN_TIMEUNIT"), 90),
          common::SubformColumn(kAmountOfTime, QStringLiteral("Days (or) Months "), 120),
          lookupColumn(kJobType, QStringLiteral("Job Type"), kJobTypesLookup, 160),
          lookupColumn(kTemplateCode, QStringLiteral("Template"), kActiveTemplatesLookup, 160)}) {
        // The tag carries the lookup number of the job type and template columns. The editor
        // settings are not part of addColumn and are copied over separately, or the column would
        // lack its declared combo or lookup.
        ui::TGridColumn *col = DBPlanView->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
    }
    // Key presses on the grid go to the grid, not to the dialog, so the filter is what lets the
    // dialog see Ctrl+Delete.
    DBPlanView->installEventFilter(this);
    schedule->addWidget(DBPlanView);
    layout->addWidget(grpPlanSchedule, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCreate = new QPushButton(QStringLiteral("Create Lines from Selected Service Plan"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could
    // then press one. Both buttons have this turned off, so Enter does not create the lines or
    // cancel by accident.
    btnCreate->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(640, 420);

    // Only the plan code is acted on. The handler itself sets the description and the date in this
    // same table, and without the test those changes would start the load again.
    tblServicePlan_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == kPlanCode)
            core::RunHandler([this] { ServicePlanCodeChange(); });
    };
    // The counter runs on for the life of the dialog and is not reset when another plan is loaded,
    // so a RecId is not reused. It only tells the lines apart in memory and is not written to the
    // database.
    tblPlanLines_->onNewRecord = [this](db::DataSet &row) { row.fieldByName(kRecId).setValue(m_nextRecId++); };
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBatchServicePlans::~TfrmBatchServicePlans() = default;

void TfrmBatchServicePlans::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer puts this off until control is back in the event loop, after the show event
    // has been dealt with. With the dialog as context object, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        core::RunHandler([this] { common::RestoreGridLayout(this, nullptr, DBPlanView, QString()); });
        edtServicePlanCode->setFocus();
    });
}

// Both accept and reject end here, so the grid layout is kept whether lines were created or the
// dialog was cancelled. The parameter is Qt's dialog code and hides the bool member Result inside
// this method.
void TfrmBatchServicePlans::done(int Result)
{
    core::RunHandler([this] { common::SaveGridLayout(this, nullptr, DBPlanView, QString()); });
    QDialog::done(Result);
}

bool TfrmBatchServicePlans::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBPlanView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            core::RunHandler([this] { deleteCurrentLine(); });
            // Returning true ends the handling here, so the grid does not act on the same key
            // press as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// What is removed depends on the state of the current line. A line still being inserted is only
// cancelled, and the method must stop there: going on would delete the stored line that becomes
// current afterwards. A line being edited drops its pending changes first and is then deleted. On
// an empty table nothing happens.
void TfrmBatchServicePlans::deleteCurrentLine()
{
    db::MemTable &lines = *tblPlanLines_;
    if (lines.state() == db::DataSetState::Insert) {
        lines.cancel();
        return;
    }
    if (lines.isEditing())
        lines.cancel();
    if (!lines.isEmpty())
        lines.deleteRecord();
}

void TfrmBatchServicePlans::ServicePlanCodeChange()
{
    db::MemTable &plan = *tblServicePlan_;
    const QString code = plan.fieldByName(kPlanCode).asString().trimmed();
    // Clearing the code leaves the lines, description and date of the plan chosen before as they
    // are.
    if (code.isEmpty())
        return;
    db::MemTable &lines = *tblPlanLines_;
    // The grid is held still while the table is emptied and refilled, so it does not follow each
    // append. Changes the user made to the earlier lines are lost with them.
    lines.disableControls();
    lines.close();
    lines.open();
    for (const QVariantMap &row :
         common::ReadRows(*core::companyReadTransaction(),
                          QStringLiteral("select TIMEUNIT, AMOUNTOFTIME, JOBTYPE, TEMPLATECODE from SERVICEPLANLINES "
                                         "where SERVICEPLANCODE = :CODE order by TIMEUNIT, AMOUNTOFTIME, JOBTYPE, "
                                         "TEMPLATECODE"),
                          {{QStringLiteral("CODE"), code}})) {
        // The new-record handler gives the line its RecId, so only the four plan fields are copied
        // here.
        lines.append();
        lines.fieldByName(kTimeUnit).setValue(row.value(QStringLiteral("TIMEUNIT")));
        lines.fieldByName(kAmountOfTime).setValue(row.value(QStringLiteral("AMOUNTOFTIME")));
        lines.fieldByName(kJobType).setValue(row.value(QStringLiteral("JOBTYPE")));
        lines.fieldByName(kTemplateCode).setValue(row.value(QStringLiteral("TEMPLATECODE")));
        lines.post();
    }
    // After the appends the last line is current; this puts the user at the top of the plan.
    lines.first();
    lines.enableControls();
    // When the code field's own change leads here, the row is normally in edit already and must
    // stay so, since the user's edit is still under way. Only an edit opened by this method is
    // posted by it.
    const bool editing = plan.isEditing();
    if (!editing)
        plan.edit();
    plan.fieldByName(kPlanDescription)
        .setValue(core::GetFieldValueByKey(QStringLiteral("SERVICEPLANS"), QStringLiteral("PLANDESCRIPTION"), code,
                                           QStringLiteral("SERVICEPLANCODE")));
    // Choosing a plan overwrites the date each time, so a date the user typed earlier has to be
    // entered again after a change of plan.
    plan.fieldByName(kPlanDate).setValue(QDate::currentDate());
    if (!editing)
        plan.post();
}

// Works in a fixed order: commit what is still being typed, post both tables, check the date, then
// write. The values are read from the tables, so anything left in an editor would otherwise be
// missing from the planned services. If an open editor cannot be committed, the method stops and
// the dialog stays open.
void TfrmBatchServicePlans::btnCreateClick()
{
    // A cell or a plan code typed and not left yet counts too.
    if (!ui::commitFocusedButtonEdit(this) || !ui::commitOpenCell(DBPlanView))
        return;
    common::PostDataSetWithRetry(*tblPlanLines_);
    common::PostDataSetWithRetry(*tblServicePlan_);
    db::MemTable &lines = *tblPlanLines_;
    const QDate planDate = tblServicePlan_->fieldByName(kPlanDate).value().toDate();
    // Every planned date is worked out from this one, so it must be valid once there is a line to
    // write. Without lines it is not used and not asked for.
    if (!lines.isEmpty() && !planDate.isValid()) {
        core::ShowMessageDialog(QStringLiteral("Please enter the date to Calculate Plan Date From"),
                                core::MsgKind::Information, ui::BtnOK);
        edtPlanDate->setFocus();
        return;
    }
    try {
        // All inserts run in the unit's transaction and are committed once after the loop, so an
        // error at the third of five lines also takes back the first two.
        db::UnitOfWork unit(core::companyWriteTransaction());
        for (int row = 0; row < lines.recordCount(); ++row) {
            const QString unitOfTime = lines.valueAt(row, kTimeUnit).toString();
            // A blank amount reads as 0, which puts the service on the plan date itself.
            const int amount = lines.valueAt(row, kAmountOfTime).toInt();
            // Each line takes an id of its own from the generator. The asset name is the one given
            // to the constructor, and status and reminder start with the same fixed values for
            // every line.
            db::execSql(core::companyDatabase(),
                        QStringLiteral("insert into CUSTASSETSCHEDULE (SYSUNIQUEID, CUSTASSETNAME, PLANNEDDATE, JOBTYPE, "
                                       "TEMPLATECODE, CONFIRMATIONSTATUS, REMINDERSENT) values (:ID, :ASSET, :PLANNED, "
                                       ":JOBTYPE, :TEMPLATECODE, 'NotConfirmed', 0)"),
                        {{QStringLiteral("ID"), common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1)},
                         {QStringLiteral("ASSET"), m_assetName},
                         {QStringLiteral("PLANNED"), PlannedServiceDate(planDate, unitOfTime, amount)},
                         {QStringLiteral("JOBTYPE"), lines.valueAt(row, kJobType)},
                         {QStringLiteral("TEMPLATECODE"), lines.valueAt(row, kTemplateCode)}},
                        unit.transaction());
        }
        unit.commit();
    } catch (const std::exception &error) {
        // Nothing of the plan was written: the user sees why and may mend
        // the lines.
        core::ReportHandlerError(error);
        return;
    }
    // Set only after the commit and before the dialog closes, because the opening function reads
    // it once the modal run ends. Cancel and a failed write leave it false.
    Result = true;
    accept();
}

bool ShowBatchServicePlans(const QString &AssetName, const QString &Customer)
{
    bool result = false;
    // The factory lambda is handed over instead of a finished form, so the helper decides whether
    // a dialog is built. When it reports that none was run, the answer is false.
    if (!common::RunModalScreen<TfrmBatchServicePlans>(
            frmBatchServicePlans,
            [&] { return new TfrmBatchServicePlans(AssetName, Customer, QApplication::activeWindow()); },
            [&](TfrmBatchServicePlans &Form) { result = Form.Result; }))
        return false;
    return result;
}

void RegisterBatchServicePlansScreen()
{
    // Arguments are the asset name, then the customer; a missing one arrives as an empty string.
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchServicePlans"), [](const QVariantList &args) {
        return QVariant(ShowBatchServicePlans(args.value(0).toString(), args.value(1).toString()));
    });
}

} // namespace crm
