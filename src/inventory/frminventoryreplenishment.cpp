/*
 * Builds the replenishment dialog, which either shows the last stored run read-only or collects
 * the options of a new one. The controls are bound to the row of one dataset; a new run is a row
 * appended there and filled with defaults, read back into a map on OK and handed to the generator,
 * while the row itself is cancelled. An unattended run uses the same dialog without showing it:
 * file-level flags tell the handlers whether to ask questions and open the results. The mode is
 * chosen first, then options are written, then OK runs.
 */
#include "inventory/frminventoryreplenishment.h"

#include "common/dbradiogroup.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/timesheets.h"
#include "inventory/replenishmentrun.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

QPointer<TfrmInventoryReplenishment> frmInventoryReplenishment;

// Set by the unattended run, cleared by the interactive open routine.
bool g_unattended = false;
// Set while the dialog's show handler runs.
bool g_showing = false;

const QString kResultsRoutine = QStringLiteral("ShowReplenishmentResults");

// The run's yes/no options, where they sit in the group.
struct OptionBox {
    int row, column;
    const char *name, *field, *caption;
};
// Rows 6 to 11 are taken here; the constructor places the ranges on 3 to 5 and the site on 12, so
// a new pair of boxes means moving the rows below it.
constexpr OptionBox kOptionBoxes[] = {
    {6, 0, "chbxMultiLevelExplosion", "MULTILEVELEXPLOSION", "Multi-Level Explosion"},
    {6, 2, "chbxConvertTransfers", "CONVERTTRANSFERTOPURCHASE", "Convert Transfers to Purchases"},
    {7, 0, "chbxExcludeSalesDemand", "EXCLUDESALESDEMAND", "Exclude Sales Demand"},
    {7, 2, "chbxExcludePurchaseSupply", "EXCLUDEPURCHASESUPPLY", "Exclude Purchase  Supply"},
    {8, 0, "chbxExcludeJobDemand", "EXCLUDEJOBDEMAND", "Exclude Job Demand"},
    {8, 2, "chbxExcludeAssemblySupply", "EXCLUDEASSYSUPPLY", "Exclude Assembly  Supply"},
    {9, 0, "chbxExcludeAssemblyDemand", "EXCLUDEASSYDEMAND", "Exclude Assembly Demand"},
    {9, 2, "chbxExcludePlanned", "EXCLUDEPLANNEDSTATUS", "Exclude ‘Planned’ Order Status"},
    {10, 0, "chbxIncludePricingForecast", "INCLUDEPRICINGFORECAST", "Include Pricing Forecasts"},
    {10, 2, "chbxExcludeOnHold", "EXCLUDEONHOLDSTATUS", "Exclude ‘OnHold’ Order Status"},
    {11, 0, "chbxExpeditePurchases", "EXPEDITEPURCHASES", "Expedite Purchase Orders"},
    {11, 2, "chbxExpediteAssemblies", "EXPEDITEASSEMBLIES", "Expedite Assembly Orders"},
};

// Reads the current row's field as text, and gives an empty string when the dataset is closed or
// has no row. An appended row counts through isEditing, so a new run is read before it is stored.
QString fieldText(db::DataSet *DataSet, const char *Field)
{
    return DataSet->isActive() && (DataSet->recNo() >= 0 || DataSet->isEditing())
               ? db::variantText(DataSet->fieldByName(QLatin1String(Field)).value())
               : QString();
}

// A tick can arrive in several forms: the unattended run writes int 1 or 0, while other values may
// read as T or true. So 1, t and TRUE count as ticked; 0, an empty text and a missing row do not.
bool fieldTicked(db::DataSet *DataSet, const char *Field)
{
    const QString v = fieldText(DataSet, Field);
    return v == QLatin1String("1") || v.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrmInventoryReplenishment::TfrmInventoryReplenishment(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventoryReplenishment"));
    setWindowTitle(QStringLiteral("Inventory Replenishment"));
    common::InstallFormServices();

    qryReplenishment_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryReplenishment_->setObjectName(QStringLiteral("qryReplenishment_"));
    qryReplenishment_->setTransaction(core::companyReadTransaction());
    qryReplenishment_->setUpdateTransaction(core::companyWriteTransaction());
    // The ascending order makes the last row the newest run, which is what last() relies on here
    // and in OpenPreviousClick. SYSUNIQUEID settles runs created at the same moment.
    qryReplenishment_->setSelectSql(
        QStringLiteral("select * from INVREPLENISHMENT order by SYSDATECREATED, SYSUNIQUEID"));
    qryReplenishment_->setUpdateTable(QStringLiteral("INVREPLENISHMENT"));
    qryReplenishment_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
    // A new run starts from the requirement rules.
    qryReplenishment_->onNewRecord = [](db::DataSet &ds) {
        // The values given here are what CreateNewClick shows, and what an unattended run keeps
        // for the options it has no parameter for.
        const QVariantMap defaults = ReplenishmentRunDefaults();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            ds.fieldByName(it.key()).setValue(it.value());
    };
    qryReplenishment_->open();
    qryReplenishment_->last();

    ui::TFormBuilder builder(qryReplenishment_);
    auto *column = new QVBoxLayout(this);

    auto *choice = new QHBoxLayout;
    rbCreateNew = new QRadioButton(QStringLiteral("Create New Inventory Replenishment"), this);
    rbCreateNew->setObjectName(QStringLiteral("rbCreateNew"));
    rbOpenPrevious = new QRadioButton(QStringLiteral("Open Previous Replenishment"), this);
    rbOpenPrevious->setObjectName(QStringLiteral("rbOpenPrevious"));
    choice->addWidget(rbCreateNew);
    choice->addWidget(rbOpenPrevious);
    choice->addStretch();
    column->addLayout(choice);

    auto *info = new QGridLayout;
    const auto addInfo = [&](int Row, const ui::FieldSpec &Spec) {
        auto *label = new QLabel(Spec.caption, this);
        info->addWidget(label, Row, 0);
        info->addWidget(builder.makeField(Spec, this), Row, 1);
    };
    addInfo(0, ui::readOnlyField("edtStatus", "REPLENISHSTATUS", "Status"));
    addInfo(1, {.name = "edtReplenishDate", .field = "REPLENISHDATE", .kind = ui::FieldKind::Date,
                .caption = "Replenishment Last Run Date", .readOnly = true});
    column->addLayout(info);

    gbNewRun = new QGroupBox(QStringLiteral("New Replenishment Run"), this);
    gbNewRun->setObjectName(QStringLiteral("gbNewRun"));
    auto *grid = new QGridLayout(gbNewRun);
    // Makes a bound control inside the group and records it in m_groupControls. A control added
    // past this helper has to be recorded by hand, or setGroupEnabled would leave it editable
    // while a previous run is shown.
    const auto control = [&](const ui::FieldSpec &Spec) {
        QWidget *w = builder.makeField(Spec, gbNewRun);
        m_groupControls << w;
        return w;
    };
    const auto labelled = [&](int Row, int Col, const ui::FieldSpec &Spec) {
        auto *label = new QLabel(Spec.caption, gbNewRun);
        grid->addWidget(label, Row, Col);
        QWidget *w = control(Spec);
        grid->addWidget(w, Row, Col + 1);
        m_groupControls << label;
        return std::pair<QLabel *, QWidget *>{label, w};
    };
    const auto check = [&](int Row, int Col, const char *Name, const char *Field, const char *Caption) {
        grid->addWidget(control(ui::checkField(QLatin1String(Name), QLatin1String(Field), QString::fromUtf8(Caption))),
                        Row, Col, 1, 2);
    };

    // The horizon, its length and the bucket that counts it.
    const HorizonCaptions weeks = ReplenishmentHorizonCaptions(QString());
    // The stored values stay Fixed and LeadTime whatever the buttons say; applyDependents rewrites
    // only the captions when the bucket changes. It finds the buttons by position, 0 for fixed and
    // 1 for lead time, so the two lists must keep this order.
    rgHorizon = new common::TDBRadioGroup(QStringLiteral("rgHorizon"), QStringLiteral("Replenishment Horizon"),
                                          {weeks.fixed, weeks.leadTime},
                                          {QStringLiteral("Fixed"), QStringLiteral("LeadTime")}, gbNewRun);
    rgHorizon->setDataBinding(qryReplenishment_, QStringLiteral("REPLENISHHORIZON"));
    m_groupControls << rgHorizon->buttons().at(0) << rgHorizon->buttons().at(1);
    grid->addWidget(rgHorizon, 0, 0, 2, 2);
    seHorizonDays = qobject_cast<QSpinBox *>(
        control(ui::fieldOf(ui::FieldKind::Spin, QStringLiteral("seHorizonDays"), QStringLiteral("REPLENISHDAYS"))));
    // A negative value is typed to be refused (Days check), not blocked.
    seHorizonDays->setRange(-99999, 99999);
    grid->addWidget(seHorizonDays, 0, 2);
    cbxResultsBucket = qobject_cast<QComboBox *>(control(
        ui::comboField(QStringLiteral("cbxResultsBucket"), QStringLiteral("RESULTSBUCKET"), QString(),
                       QStringLiteral("DAILY_WEEKLY"))));
    // The list normally comes from DAILY_WEEKLY; the two fixed values step in only when that gave
    // no entries.
    if (auto *bucket = qobject_cast<ui::TDBComboBox *>(cbxResultsBucket); bucket && bucket->count() == 0)
        bucket->setValues({QStringLiteral("Daily"), QStringLiteral("Weekly")});
    grid->addWidget(cbxResultsBucket, 1, 2);
    check(2, 0, "chbxExcludeForecast", "EXCLUDEFORECAST", "Exclude any Forecasts for Items");

    // The ranges, each "From" and "To".
    const auto range = [&](int Row, const char *Caption, const char *Name, const char *FromField,
                           const char *ToField, int Lookup) {
        auto *caption = new QLabel(QLatin1String(Caption), gbNewRun);
        grid->addWidget(caption, Row, 0);
        m_groupControls << caption;
        auto *from = new QLabel(QStringLiteral("From"), gbNewRun);
        auto *to = new QLabel(QStringLiteral("To"), gbNewRun);
        m_groupControls << from << to;
        const QString name = QLatin1String(Name);
        // Lookup is both the switch and the lookup's number: a value other than 0 makes lookup
        // fields, 0 makes plain combo boxes whose list is filled below.
        QWidget *fromBox =
            Lookup ? control(ui::lookupField(name + QStringLiteral("From"), QLatin1String(FromField), QString(), Lookup))
                   : control(ui::comboField(name + QStringLiteral("From"), QLatin1String(FromField), QString(), QString()));
        QWidget *toBox =
            Lookup ? control(ui::lookupField(name + QStringLiteral("To"), QLatin1String(ToField), QString(), Lookup))
                   : control(ui::comboField(name + QStringLiteral("To"), QLatin1String(ToField), QString(), QString()));
        // The letters go to boxes that are a TDBComboBox, which the 0 case asks for: in row 5,
        // cbxABCClassFrom and cbxABCClassTo each offer A to E.
        for (QWidget *box : {fromBox, toBox})
            if (auto *combo = qobject_cast<ui::TDBComboBox *>(box))
                combo->setValues({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                  QStringLiteral("E")});
        grid->addWidget(from, Row, 1);
        grid->addWidget(fromBox, Row, 2);
        grid->addWidget(to, Row, 3);
        grid->addWidget(toBox, Row, 4);
    };
    range(3, "Item Code", "edtItemCode", "ITEMCODEFROM", "ITEMCODETO", 1004);
    range(4, "Category", "edtCategory", "ITEMCATEGORYFROM", "ITEMCATEGORYTO", 1026);
    range(5, "ABC Classification", "cbxABCClass", "ABCCLASSFROM", "ABCCLASSTO", 0);

    // What the netting leaves out, and how it explodes and sources.
    for (const OptionBox &box : kOptionBoxes)
        check(box.row, box.column, box.name, box.field, box.caption);

    // Site and supplier, each asked only when the box is ticked.
    check(12, 0, "chbxSpecificSite", "SPECIFICSITE", "Specific Site");
    // Both this box and the supplier's also sit in m_groupControls through control(). The extra
    // pointers let applyDependents switch them by their tick as well as by the group.
    m_siteBox = control(ui::lookupField(QStringLiteral("edtSiteName"), QStringLiteral("SITENAME"), QString(), 1018));
    grid->addWidget(m_siteBox, 12, 2, 1, 3);
    check(13, 0, "chbxSpecificSupplier", "SPECIFICSUPPLIER", "Specific Supplier");
    m_supplierBox = control(ui::lookupField(QStringLiteral("edtSupplier"), QStringLiteral("SUPPLIER"), QString(), 1001));
    grid->addWidget(m_supplierBox, 13, 2, 1, 3);

    // Forecasts, and the history a generated forecast is made from.
    labelled(14, 0, ui::comboField(QStringLiteral("cbxForecastStyle"), QStringLiteral("FORECASTSTYLE"),
                                   QStringLiteral("Forecast Style"), QStringLiteral("FORECAST_STYLE")));
    cbxForecastFrom = qobject_cast<QComboBox *>(
        labelled(15, 0, ui::comboField(QStringLiteral("cbxForecastFrom"), QStringLiteral("FORECASTFROM"),
                                       QStringLiteral("Forecast From"), QStringLiteral("FORECAST_FROM")))
            .second);
    for (auto [row, spec] : {std::pair{16, ui::comboField(QStringLiteral("cbxHistorySource"),
                                                          QStringLiteral("HISTORYSOURCE"),
                                                          QStringLiteral("History Source"),
                                                          QStringLiteral("FORECAST_HISTORYSOURCE"))},
                             std::pair{17, ui::editField(QStringLiteral("edtHistoryDays"), QStringLiteral("HISTORYDAYS"),
                                                         QStringLiteral("History Days"))},
                             std::pair{18, ui::editField(QStringLiteral("edtHistoryFactor"),
                                                         QStringLiteral("HISTORYFACTOR"),
                                                         QStringLiteral("History Factor %"))}}) {
        // These end up in both lists: applyDependents first enables them with the group, then its
        // history pass narrows that.
        const auto [label, box] = labelled(row, 0, spec);
        m_historyControls << label << box;
    }
    column->addWidget(gbNewRun);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // clicked is raised by the user's click and not by setChecked, so code that switches the mode
    // checks the button and calls the handler itself.
    connect(rbCreateNew, &QRadioButton::clicked, this, [this] { core::RunHandler([this] { CreateNewClick(); }); });
    connect(rbOpenPrevious, &QRadioButton::clicked, this,
            [this] { core::RunHandler([this] { OpenPreviousClick(); }); });
    connect(qryReplenishment_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        // The days are checked before the dependents are refreshed, so a refused number has been
        // set back to 0 by the time the controls are redone.
        if (Field == QLatin1String("REPLENISHDAYS"))
            core::RunHandler([this] { daysCheck(); });
        applyDependents();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    // Nothing was written before OK: closing keeps the previous run.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setGroupEnabled(false);
    applyDependents();
}

TfrmInventoryReplenishment::~TfrmInventoryReplenishment()
{
    if (qryReplenishment_->isEditing())
        qryReplenishment_->cancel();
}

// Picks the starting mode on the first show only. Later show events, such as one after the dialog
// was hidden, return early and keep what was typed.
void TfrmInventoryReplenishment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Silences the regenerate question in CreateNewClick: here the program chooses the mode, not
    // the user.
    g_showing = true;
    core::RunHandler([this] {
        if (items::IsReplenishmentInProgress()) {
            // A run in progress opens as the previous one, and both buttons stay usable so that
            // the user can still ask for a new run, this time with the question.
            rbOpenPrevious->setChecked(true);
            OpenPreviousClick();
            rbOpenPrevious->setEnabled(true);
            rbCreateNew->setEnabled(true);
        } else {
            rbOpenPrevious->setEnabled(false);
            rbCreateNew->setChecked(true);
            CreateNewClick();
            rbCreateNew->setEnabled(false);
        }
    });
    g_showing = false;
}

// Starts a new run in the dataset. The question comes only for a click on the shown dialog;
// answering anything but Yes puts the dialog back on the previous run with its radio button
// checked.
void TfrmInventoryReplenishment::CreateNewClick()
{
    if (!g_unattended && !g_showing
        && core::ShowMessageDialog(QStringLiteral("Are you sure you wish to regenerate the Replenishment results"),
                                   ui::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes) {
        rbOpenPrevious->setChecked(true);
        OpenPreviousClick();
        return;
    }
    rbCreateNew->setChecked(true);
    appendNewRun();
    rbCreateNew->setEnabled(false);
    rbOpenPrevious->setEnabled(false);
    setGroupEnabled(true);
    // setGroupEnabled has just enabled the whole group, so the dependents must follow to close the
    // site, supplier and history controls that the defaults do not call for.
    applyDependents();
}

void TfrmInventoryReplenishment::appendNewRun()
{
    // The previous run stays stored until OK replaces it.
    if (qryReplenishment_->isEditing())
        qryReplenishment_->cancel();
    qryReplenishment_->close();
    qryReplenishment_->open();
    qryReplenishment_->append();
}

void TfrmInventoryReplenishment::OpenPreviousClick()
{
    if (qryReplenishment_->isEditing())
        qryReplenishment_->cancel();
    qryReplenishment_->close();
    qryReplenishment_->open();
    qryReplenishment_->last();
    setGroupEnabled(false);
    applyDependents();
}

// The state is kept in m_groupEnabled, because applyDependents runs after field changes and has to
// know whether the group is open at all.
void TfrmInventoryReplenishment::setGroupEnabled(bool Enabled)
{
    m_groupEnabled = Enabled;
    for (QWidget *w : std::as_const(m_groupControls))
        w->setEnabled(Enabled);
}

// Recomputes captions and enabling from the row and m_groupEnabled alone, so it can be repeated
// after a change. In a new run where SPECIFICSITE is 1 and SPECIFICSUPPLIER is 0, the site box
// opens and the supplier box is closed; with a previous run both are closed whatever the ticks
// say.
void TfrmInventoryReplenishment::applyDependents()
{
    const HorizonCaptions captions = ReplenishmentHorizonCaptions(fieldText(qryReplenishment_, "RESULTSBUCKET"));
    rgHorizon->buttons().at(0)->setText(captions.fixed);
    rgHorizon->buttons().at(1)->setText(captions.leadTime);
    // The group's enabling comes first: a run shown read-only has none.
    for (QWidget *w : std::as_const(m_groupControls))
        w->setEnabled(m_groupEnabled);
    const bool history = HistoryControlsEnabled(fieldText(qryReplenishment_, "FORECASTFROM"));
    for (QWidget *w : std::as_const(m_historyControls))
        w->setEnabled(m_groupEnabled && history);
    m_siteBox->setEnabled(m_groupEnabled && fieldTicked(qryReplenishment_, "SPECIFICSITE"));
    m_supplierBox->setEnabled(m_groupEnabled && fieldTicked(qryReplenishment_, "SPECIFICSUPPLIER"));
}

// Null and values from 0 up pass. For -5 the message is shown and the field is set to 0; that
// value passes the test, so a repeated change signal ends there.
void TfrmInventoryReplenishment::daysCheck()
{
    const QVariant days = qryReplenishment_->fieldByName(QStringLiteral("REPLENISHDAYS")).value();
    if (!days.isValid() || days.isNull() || days.toInt() >= 0)
        return;
    core::ShowMessageDialog(QStringLiteral("Please enter a positive value for the Horizon Days"),
                            ui::MsgKind::Information, ui::BtnOK);
    qryReplenishment_->fieldByName(QStringLiteral("REPLENISHDAYS")).setValue(0);
}

// The row has to be in edit before a field is written. After CreateNewClick the appended row
// already is, so edit() is skipped and the values go into the new run.
void TfrmInventoryReplenishment::setRunValue(const QString &Field, const QVariant &Value)
{
    if (!qryReplenishment_->isEditing())
        qryReplenishment_->edit();
    qryReplenishment_->fieldByName(Field).setValue(Value);
}

// Collects the key, the status and the columns named by ReplenishmentRunColumns, keyed by field
// name. The generator works from this copy, so it does not need the dataset's row.
QVariantMap TfrmInventoryReplenishment::runValues() const
{
    QVariantMap run;
    QStringList fields{QStringLiteral("SYSUNIQUEID"), QStringLiteral("REPLENISHSTATUS")};
    fields += ReplenishmentRunColumns();
    for (const QString &f : std::as_const(fields))
        run.insert(f, qryReplenishment_->fieldByName(f).value());
    return run;
}

// Opening a previous run just closes the dialog and shows the results. A new run is generated
// first; on failure false is returned with the dialog still open and the appended row still in
// edit.
bool TfrmInventoryReplenishment::btnOKClick()
{
    if (rbOpenPrevious->isChecked()) {
        accept();
        if (!g_unattended)
            core::CallOpenRoutine(kResultsRoutine);
        return true;
    }
    const QVariantMap run = ReplenishmentRunToStore(runValues());
    QString error;
    bool finished = false;
    {
        // Nothing of the dialog runs again while the run is generated.
        setEnabled(false);
        // The destructor enables the dialog again on every way out of the block, an exception
        // included. It runs before the error message below, so the user returns to a usable
        // dialog.
        const struct Enable {
            QWidget *w;
            ~Enable() { w->setEnabled(true); }
        } enable{this};
        finished = GenerateReplenishmentRun(run, g_unattended, &error);
    }
    if (!finished) {
        // Everything was rolled back: the previous run is whole, and the
        // options stay as typed for another try.
        core::ShowMessageDialog(error, ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // The run is stored now; the dataset's own row is not to be posted.
    qryReplenishment_->cancel();
    accept();
    if (!g_unattended)
        core::CallOpenRoutine(kResultsRoutine);
    return true;
}

void ShowInventoryReplenishment()
{
    // Clearing the flag first matters: an earlier unattended run leaves it set, and the handlers
    // would then skip the question and the results.
    g_unattended = false;
    common::RunModalScreen(
        frmInventoryReplenishment, [] { return new TfrmInventoryReplenishment(QApplication::activeWindow()); },
        {});
}

bool RunReplenishmentWithParameters(const QString &Horizon, int HorizonDays, const QString &ItemFrom,
                                    const QString &ItemTo, const QString &CategoryFrom, const QString &CategoryTo,
                                    const QString &ABCFrom, const QString &ABCTo, bool ExcludeForecast,
                                    bool MultiLevelExplosion, bool ConvertTransferToPurchase,
                                    bool IncludePricingForecast, bool SpecificSite, const QString &SiteName)
{
    g_unattended = true;
    // On the stack and never shown, so showEvent does not run and the mode has to be chosen by the
    // direct call.
    TfrmInventoryReplenishment dialog;
    dialog.CreateNewClick();
    // Values and field names are paired by position. Index 8, for example, joins ExcludeForecast
    // with EXCLUDEFORECAST and index 13 joins SiteName with SITENAME, so an entry added to one
    // list needs its partner at the same place in the other. The flags go in as 1 or 0, a form
    // fieldTicked understands.
    const QVariantList values{Horizon,        HorizonDays,  ItemFrom,
                              ItemTo,         CategoryFrom, CategoryTo,
                              ABCFrom,        ABCTo,        int(ExcludeForecast),
                              int(MultiLevelExplosion),     int(ConvertTransferToPurchase),
                              int(IncludePricingForecast),  int(SpecificSite),
                              SiteName};
    const QStringList fields{
        QStringLiteral("REPLENISHHORIZON"),      QStringLiteral("REPLENISHDAYS"),
        QStringLiteral("ITEMCODEFROM"),          QStringLiteral("ITEMCODETO"),
        QStringLiteral("ITEMCATEGORYFROM"),      QStringLiteral("ITEMCATEGORYTO"),
        QStringLiteral("ABCCLASSFROM"),          QStringLiteral("ABCCLASSTO"),
        QStringLiteral("EXCLUDEFORECAST"),       QStringLiteral("MULTILEVELEXPLOSION"),
        QStringLiteral("CONVERTTRANSFERTOPURCHASE"), QStringLiteral("INCLUDEPRICINGFORECAST"),
        QStringLiteral("SPECIFICSITE"),          QStringLiteral("SITENAME")};
    for (int i = 0; i < fields.size(); ++i)
        dialog.setRunValue(fields.at(i), values.at(i));
    // A failure raises to the caller (the script) from here.
    return dialog.btnOKClick();
}

void RegisterInventoryReplenishment()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryReplenishment"), [](const QVariantList &) {
        ShowInventoryReplenishment();
        return QVariant();
    });
    // The arguments in the order RunReplenishmentWithParameters takes them.
    core::RegisterOpenRoutine(documents::kRunReplenishmentRoutine, [](const QVariantList &a) {
        // value() gives an invalid QVariant past the end of the list, so a short call works: a
        // missing flag reads as false, a missing number as 0 and a missing text as empty.
        return QVariant(RunReplenishmentWithParameters(
            a.value(0).toString(), a.value(1).toInt(), a.value(2).toString(), a.value(3).toString(),
            a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toString(),
            a.value(8).toBool(), a.value(9).toBool(), a.value(10).toBool(), a.value(11).toBool(),
            a.value(12).toBool(), a.value(13).toString()));
    });
}

} // namespace inventory
