#include "inventory/scheduling/frmconstraintschedulingdefinition.h"

#include "common/datasetops.h"
#include "core/maindm.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "inventory/scheduling/frmconstraintschedulingorders.h"
#include "inventory/scheduling/schedulingruns.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace inventory {

QDate NewScheduleHorizon(const QDate &Today, int HorizonDays)
{
    return Today.addDays(HorizonDays > 0 ? HorizonDays : 7);
}

QString CheckScheduleDefinitionDates(bool IncludeFirm, const QDate &ScheduleFrom, const QDate &FirmFrom,
                                     const QDate &FirmTo)
{
    if (!IncludeFirm)
        return QString();
    if (!FirmFrom.isValid() || (ScheduleFrom.isValid() && FirmFrom < ScheduleFrom))
        return QStringLiteral("Firm from date must be at least equal to the Scheduling start date");
    if (!FirmTo.isValid() || FirmTo < FirmFrom)
        return QStringLiteral("Firm to date must be at least equal to the Firm from date");
    return QString();
}

bool ScheduleRunFinished(bool Ran, const QString &Error)
{
    if (Ran)
        return true;
    // The reason is read with the wait message gone.
    core::HideProgress();
    if (!Error.isEmpty())
        core::ShowMessageDialog(Error, core::MsgKind::Information, ui::BtnOK);
    return false;
}

namespace {

QStringList repositoryWords(const char *Name)
{
    core::TdmModule *dm = core::dmModule();
    if (core::RepositoryComboEditor *words = dm && dm->Repository ? dm->Repository->findCombo(QLatin1String(Name))
                                                                  : nullptr)
        return words->items;
    return {};
}

int scheduleHorizonDays()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 SCHEDULEHORIZONDAYS from INVREPLENISHMENTRULES "
                                          "order by SYSUNIQUEID"),
                           {}, core::companyReadTransaction())
        .toInt();
}

} // namespace

TfrmConstraintSchedulingDefinition::TfrmConstraintSchedulingDefinition(bool ViewOnly, QWidget *parent)
    : QDialog(parent), m_viewOnly(ViewOnly)
{
    setObjectName(QStringLiteral("frmConstraintSchedulingDefinition"));
    setWindowTitle(QStringLiteral("Constraint Scheduling"));
    qryScheduleDefinition_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryScheduleDefinition_->setObjectName(QStringLiteral("qryScheduleDefinition_"));
    // The first row made is the one in use.
    qryScheduleDefinition_->setSelectSql(
        QStringLiteral("select first 1 * from SCHEDULEDEFINITION order by SYSDATECREATED, SYSUNIQUEID"));
    qryScheduleDefinition_->setUpdateTable(QStringLiteral("SCHEDULEDEFINITION"));
    qryScheduleDefinition_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryScheduleDefinition_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    db::SqlDataSet *rows = qryScheduleDefinition_;

    auto *layout = new QVBoxLayout(this);
    rgScheduleStyle = new QGroupBox(QStringLiteral("Schedule"), this);
    rgScheduleStyle->setObjectName(QStringLiteral("rgScheduleStyle"));
    auto *styles = new QGridLayout(rgScheduleStyle);
    const auto radio = [&](const char *name, const char *caption, int row) {
        auto *r = new QRadioButton(QLatin1String(caption), rgScheduleStyle);
        r->setObjectName(QLatin1String(name));
        styles->addWidget(r, row, 0);
        return r;
    };
    rbNewSchedule = radio("rbNewSchedule", "Create New Schedule", 0);
    rbPlannedSchedule = radio("rbPlannedSchedule", "Open Last Planned Schedule", 1);
    rbFirmSchedule = radio("rbFirmSchedule", "Open last Firm Schedule", 2);
    // The last run's date, read only, beside both ways back to it.
    for (const auto &[name, row] : {std::pair{"edtPlannedDate", 1}, std::pair{"edtFirmDate", 2}}) {
        auto *date = new ui::TDBEdit(rgScheduleStyle);
        date->setObjectName(QLatin1String(name));
        date->setReadOnly(true);
        date->setFocusPolicy(Qt::NoFocus);
        date->setDataBinding(rows, QStringLiteral("REPLENISHDATE"));
        styles->addWidget(date, row, 1);
    }
    layout->addWidget(rgScheduleStyle);

    gbOptions = new QGroupBox(QStringLiteral("Options"), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    auto *options = new QGridLayout(gbOptions);
    const auto group = [&](const char *name, const char *caption, int row, int column) {
        auto *g = new QGroupBox(QLatin1String(caption), gbOptions);
        g->setObjectName(QLatin1String(name));
        options->addWidget(g, row, column);
        return g;
    };
    const auto check = [&](QWidget *owner, QLayout *l, const char *name, const char *caption, const char *field) {
        auto *c = new ui::TDBCheckBox(QLatin1String(caption), owner);
        c->setObjectName(QLatin1String(name));
        c->setDataBinding(rows, QLatin1String(field));
        l->addWidget(c);
        return c;
    };
    const auto combo = [&](QWidget *owner, const char *name, const char *field, const QStringList &words) {
        auto *c = new ui::TDBComboBox(owner);
        c->setObjectName(QLatin1String(name));
        c->setValues(words);
        c->setDataBinding(rows, QLatin1String(field));
        return c;
    };
    const auto date = [&](QWidget *owner, const char *name, const char *field) {
        auto *d = new ui::TDBDateEdit(owner);
        d->setObjectName(QLatin1String(name));
        d->setDataBinding(rows, QLatin1String(field));
        d->setMinimumWidth(110);
        return d;
    };
    const auto edit = [&](QWidget *owner, const char *name, const char *field) {
        auto *e = new ui::TDBEdit(owner);
        e->setObjectName(QLatin1String(name));
        e->setDataBinding(rows, QLatin1String(field));
        return e;
    };

    auto *priority = group("gbPriority", "Priority Sequencing", 0, 0);
    auto *priorityLayout = new QVBoxLayout(priority);
    const QStringList priorities = repositoryWords("SCHEDULE_PRIORITYSEQ");
    const char *const priorityFields[] = {"PRIORITYSEQUENCEONE", "PRIORITYSEQUENCETWO", "PRIORITYSEQUENCETHREE"};
    const char *const priorityNames[] = {"cbxPriorityOne", "cbxPriorityTwo", "cbxPriorityThree"};
    for (int i = 0; i < 3; ++i)
        priorityLayout->addWidget(combo(priority, priorityNames[i], priorityFields[i], priorities));

    auto *classes = group("gbOrderClasses", "Order Classes", 0, 1);
    auto *classLayout = new QVBoxLayout(classes);
    check(classes, classLayout, "chbxIncludeJobs", "Job Orders", "INCLUDEJOBS");
    check(classes, classLayout, "chbxIncludeAssemblies", "Assembly Orders", "INCLUDEASSEMBLIES");
    auto *statuses = group("gbIncludeStatus", "Include Status", 0, 2);
    auto *statusLayout = new QVBoxLayout(statuses);
    check(statuses, statusLayout, "chbxIncludePlanned", "Planned", "INCLUDEPLANNED");
    check(statuses, statusLayout, "chbxIncludeOnHold", "OnHold", "INCLUDEONHOLD");
    check(statuses, statusLayout, "chbxIncludeQuote", "Quote", "INCLUDEQUOTE");

    auto *restrict = group("gbRestrictions", "Restrictions", 1, 0);
    auto *restrictLayout = new QVBoxLayout(restrict);
    connect(check(restrict, restrictLayout, "chbxSpecificSite", "Restrict to Site", "SPECIFICSITE"),
            &QCheckBox::toggled, this, [this] { followSiteCheck(); });
    auto *site = new ui::TButtonEdit(restrict);
    site->setObjectName(QStringLiteral("edtSiteName"));
    site->setRepositoryItem(ui::formServices().lookupEditor);
    site->setTag(1018);
    site->setDataBinding(rows, QStringLiteral("SPECIFICSITENAME"));
    restrictLayout->addWidget(site);
    check(restrict, restrictLayout, "chbxSpecificOrderSequence", "Restrict Order Sequence",
          "SPECIFICORDERSEQUENCERANGE");
    auto *range = new QFormLayout;
    range->addRow(QStringLiteral("From"), edit(restrict, "edtOrderSequenceFrom", "ORDERSEQUENCEFROM"));
    range->addRow(QStringLiteral("To"), edit(restrict, "edtOrderSequenceTo", "ORDERSEQUENCETO"));
    // Added as a layout, so that its "From" and "To" labels join the group.
    restrictLayout->addLayout(range);

    auto *horizon = group("gbHorizon", "Horizon", 1, 1);
    auto *horizonLayout = new QFormLayout(horizon);
    horizonLayout->addRow(QStringLiteral("Horizon Type"),
                          combo(horizon, "cbxHorizonDateType", "HORIZONDATETYPE", repositoryWords("HORIZON_DATETYPE")));
    horizonLayout->addRow(QStringLiteral("Up to"), date(horizon, "edtUpToHorizonDate", "UPTOHORIZONDATE"));
    horizonLayout->addRow(QStringLiteral("Start Scheduling from"),
                          date(horizon, "edtScheduleDateFrom", "SCHEDULEDATEFROM"));

    auto *stock = group("gbInventory", "Inventory", 1, 2);
    auto *stockLayout = new QVBoxLayout(stock);
    check(stock, stockLayout, "chbxIncludeInventory", "Include Inventory Availability", "INCLUDEINVENTORY");
    auto *supply = new QGroupBox(QStringLiteral("Future Supply Order Settings"), stock);
    supply->setObjectName(QStringLiteral("gbSupply"));
    auto *supplyLayout = new QHBoxLayout(supply);
    check(supply, supplyLayout, "chbxIncludeSupply", "Include in Shortages", "INCLUDESUPPLY");
    supplyLayout->addWidget(new QLabel(QStringLiteral("up to"), supply));
    supplyLayout->addWidget(date(supply, "edtUpToSupplyDate", "UPTOSUPPLYDATE"));
    stockLayout->addWidget(supply);

    auto *firm = group("gbFirmSchedule", "Firm Schedule", 2, 0);
    options->addWidget(firm, 2, 0, 1, 3);
    auto *firmLayout = new QHBoxLayout(firm);
    check(firm, firmLayout, "chbxIncludeFirmSchedule", "Include Firm Scheduled Orders", "INCLUDEFIRMSCHEDULE");
    firmLayout->addWidget(new QLabel(QStringLiteral("From Date"), firm));
    firmLayout->addWidget(date(firm, "edtFirmScheduleFrom", "FIRMSCHEDULEFROM"));
    firmLayout->addWidget(new QLabel(QStringLiteral("To Date"), firm));
    firmLayout->addWidget(date(firm, "edtFirmScheduleTo", "FIRMSCHEDULETO"));
    firmLayout->addStretch(1);
    layout->addWidget(gbOptions);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    for (auto [button, style] : {std::pair{rbNewSchedule, kNewSchedule}, std::pair{rbPlannedSchedule, kPlannedSchedule},
                                 std::pair{rbFirmSchedule, kFirmSchedule}})
        connect(button, &QRadioButton::clicked, this,
                [this, style = style] { core::RunHandler([this, style] { ScheduleStyleChanged(style); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acOKExecute(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (qryScheduleDefinition_->isEditing())
            qryScheduleDefinition_->cancel();
        reject();
    });

    if (m_viewOnly) {
        rgScheduleStyle->hide();
        btnOK->hide();
        btnCancel->hide();
    }
    core::RunHandler([this] { FormShow(); });
}

void TfrmConstraintSchedulingDefinition::FormShow()
{
    m_showing = true;
    db::SqlDataSet &rows = *qryScheduleDefinition_;
    rows.close();
    rows.open();
    // Every opening starts from the last planned schedule: a new one is
    // made only by choosing it.
    if (rows.isEmpty()) {
        rows.append();
        rows.fieldByName(QStringLiteral("SCHEDULESTYLE")).setValue(kPlannedSchedule);
    } else {
        rows.edit();
        rows.fieldByName(QStringLiteral("SCHEDULESTYLE")).setValue(kPlannedSchedule);
        common::PostDataSetWithRetry(rows);
    }
    showStyle(kPlannedSchedule);
    m_showing = false;
}

void TfrmConstraintSchedulingDefinition::showStyle(const QString &Style)
{
    rbNewSchedule->setChecked(Style == kNewSchedule);
    rbPlannedSchedule->setChecked(Style == kPlannedSchedule);
    rbFirmSchedule->setChecked(Style == kFirmSchedule);
    gbOptions->setEnabled(!m_viewOnly && Style == kNewSchedule);
    followSiteCheck();
}

QString TfrmConstraintSchedulingDefinition::chosenStyle() const
{
    if (rbNewSchedule->isChecked())
        return kNewSchedule;
    if (rbFirmSchedule->isChecked())
        return kFirmSchedule;
    return kPlannedSchedule;
}

void TfrmConstraintSchedulingDefinition::followSiteCheck()
{
    auto *site = findChild<QWidget *>(QStringLiteral("edtSiteName"));
    auto *restrict = findChild<QCheckBox *>(QStringLiteral("chbxSpecificSite"));
    if (site && restrict)
        site->setEnabled(restrict->isChecked());
}

void TfrmConstraintSchedulingDefinition::ScheduleStyleChanged(const QString &Style)
{
    db::SqlDataSet &rows = *qryScheduleDefinition_;
    if (!rows.isEditing())
        rows.edit();
    rows.fieldByName(QStringLiteral("SCHEDULESTYLE")).setValue(Style);
    if (Style == kNewSchedule) {
        const QDate today = QDate::currentDate();
        rows.fieldByName(QStringLiteral("UPTOHORIZONDATE")).setValue(NewScheduleHorizon(today, scheduleHorizonDays()));
        rows.fieldByName(QStringLiteral("SCHEDULEDATEFROM")).setValue(today.addDays(1));
        if (!m_showing)
            common::PostDataSetWithRetry(rows);
    }
    showStyle(Style);
}

void TfrmConstraintSchedulingDefinition::acOKExecute()
{
    db::SqlDataSet &rows = *qryScheduleDefinition_;
    const auto date = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field)).value().toDate(); };
    const QString refused =
        CheckScheduleDefinitionDates(rows.fieldByName(QStringLiteral("INCLUDEFIRMSCHEDULE")).value().toInt() != 0,
                                     date("SCHEDULEDATEFROM"), date("FIRMSCHEDULEFROM"), date("FIRMSCHEDULETO"));
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const QString style = chosenStyle();
    core::ShowWaitMessage(kInitialisingSchedule);
    bool done = false;
    QString error;
    try {
        if (style == kNewSchedule) {
            if (rows.isEditing())
                common::PostDataSetWithRetry(rows);
            // A refused post leaves the row in edit: nothing runs on it.
            if (!rows.isEditing() && ScheduleRunFinished(InitialiseConstraintSchedule(false, &error), error)) {
                core::HideProgress();
                ShowConstraintSchedulingOrders(0);
                done = true;
            }
        } else {
            // Only a new schedule keeps what was chosen in the dialog.
            if (rows.isEditing())
                rows.cancel();
            if (style == kPlannedSchedule || ScheduleRunFinished(OpenFirmSchedule(&error), error)) {
                core::HideProgress();
                core::CallOpenRoutine(QStringLiteral("ShowConstraintScheduling"), {false});
                done = true;
            }
        }
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    if (done)
        accept();
}

void ShowConstraintSchedulingDefinition(bool ViewOnly)
{
    TfrmConstraintSchedulingDefinition dialog(ViewOnly, QApplication::activeWindow());
    dialog.exec();
}

void RegisterConstraintSchedulingDefinition()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowConstraintSchedulingDefinition"), [](const QVariantList &args) {
        ShowConstraintSchedulingDefinition(args.value(0).toBool());
        return QVariant();
    });
    // (mode): 0 after a new definition, 3 from the board.
    core::RegisterOpenRoutine(QStringLiteral("ShowConstraintSchedulingOrders"), [](const QVariantList &args) {
        ShowConstraintSchedulingOrders(args.value(0).toInt());
        return QVariant();
    });
}

} // namespace inventory
