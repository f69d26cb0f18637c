/*
 * Builds the dialog that either starts a new order availability run or goes back to the stored
 * one, and then shows the results screen. The run's settings are one row of ORDERAVAILABILITY,
 * held in a dataset that the dialog owns and shares with the settings panel, whose controls are
 * bound to its fields. A new run deletes the stored row, appends a prefilled one for editing, and
 * on OK posts it before the generating procedure is started. A previous run is shown with its
 * settings disabled, and OK goes straight to the results. The flag m_newRun carries that choice
 * from the radio buttons to OK.
 */
#include "inventory/availability/frmorderavailability.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "documents/planningrun.h"
#include "inventory/availability/frmorderavailabilityresults.h"
#include "inventory/availability/orderavailabilityrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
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

namespace {

// The choices of the combo boxes are read from the domain's check values when the panel is built,
// so no second list of the words is kept here.
QStringList domainValues(const char *Domain)
{
    return core::ParseCommaText(core::GetDomainCheckValues(QLatin1String(Domain)));
}

// The edits that depend on a check box. The order must match the array of ticks in followChecks(),
// which pairs the two by position.
const char *const kDatedEdits[] = {"edtSiteName", "edtReceiptNumber", "edtSupplyDate"};

} // namespace

// Settings must already exist, as each control is bound to it while being built, but it need not
// be open yet. The panel is a child of Parent, and the caller still has to put it into a layout.
TOrderAvailabilitySettings::TOrderAvailabilitySettings(QWidget *Parent, db::DataSet *Settings)
    : QObject(Parent), m_parent(Parent), m_settings(Settings)
{
    panel = new QWidget(Parent);
    panel->setObjectName(QStringLiteral("pnlSettings"));
    // Two rows of four columns: low enough that the results screen keeps
    // room for its orders on a 768-high screen.
    auto *grid = new QGridLayout(panel);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    // Places a titled box in the grid. The span lets the second row fill four columns with three
    // boxes: demand in column 0, restrictions in columns 1 and 2, supply in column 3.
    const auto group = [&](const char *name, const char *caption, int row, int column, int columns = 1) {
        auto *g = new QGroupBox(QLatin1String(caption), panel);
        g->setObjectName(QLatin1String(name));
        grid->addWidget(g, row, column, 1, columns);
        return g;
    };
    // Returns the bound check box so that a caller can also connect its toggled signal; only the
    // three boxes that control an edit need that.
    const auto check = [&](QGroupBox *g, QLayout *l, const char *name, const char *caption, const char *field) {
        auto *c = new ui::TDBCheckBox(QLatin1String(caption), g);
        c->setObjectName(QLatin1String(name));
        c->setDataBinding(m_settings, QLatin1String(field));
        l->addWidget(c);
        return c;
    };

    auto *priority = group("gbPriority", "Priority Sequencing", 0, 0);
    auto *priorityLayout = new QVBoxLayout(priority);
    const QStringList words = domainValues("PRIORITY_SEQUENCE");
    const char *const priorityFields[] = {"PRIORITYSEQUENCEONE", "PRIORITYSEQUENCETWO", "PRIORITYSEQUENCETHREE"};
    // The object name counts from 1 and the field array from 0: i = 0 gives cbxPriority1, bound to
    // PRIORITYSEQUENCEONE.
    for (int i = 0; i < 3; ++i) {
        auto *c = new ui::TDBComboBox(priority);
        c->setObjectName(QStringLiteral("cbxPriority%1").arg(i + 1));
        c->addItems(words);
        c->setDataBinding(m_settings, QLatin1String(priorityFields[i]));
        priorityLayout->addWidget(c);
    }
    auto *policy = group("gbPolicy", "How Stock is Allocated by Order", 0, 1);
    auto *policyLayout = new QVBoxLayout(policy);
    auto *cbxPolicy = new ui::TDBComboBox(policy);
    cbxPolicy->setObjectName(QStringLiteral("cbxFulfilmentPolicy"));
    cbxPolicy->addItems(domainValues("ORDERFULFILMENT_TYPE"));
    cbxPolicy->setDataBinding(m_settings, QStringLiteral("ORDERFULFILMENTPOLICY"));
    policyLayout->addWidget(cbxPolicy);

    auto *classes = group("gbOrderClasses", "Order Classes", 0, 2);
    auto *classLayout = new QVBoxLayout(classes);
    check(classes, classLayout, "chbxIncludeSales", "Sales Orders", "INCLUDESALES");
    check(classes, classLayout, "chbxIncludeJobs", "Job Orders", "INCLUDEJOBS");
    check(classes, classLayout, "chbxIncludeAssemblies", "Assembly Orders", "INCLUDEASSEMBLIES");
    auto *statuses = group("gbIncludeStatus", "Include Status", 0, 3);
    auto *statusLayout = new QVBoxLayout(statuses);
    check(statuses, statusLayout, "chbxIncludePlanned", "Planned", "INCLUDEPLANNED");
    check(statuses, statusLayout, "chbxIncludeOnHold", "OnHold", "INCLUDEONHOLD");
    check(statuses, statusLayout, "chbxIncludeQuote", "Quote", "INCLUDEQUOTE");

    auto *demand = group("gbDemand", "Demand up to Required Date", 1, 0);
    auto *demandLayout = new QVBoxLayout(demand);
    auto *required = new ui::TDBDateEdit(demand);
    required->setObjectName(QStringLiteral("edtRequiredDate"));
    required->setDataBinding(m_settings, QStringLiteral("UPTOREQUIREDDATE"));
    demandLayout->addWidget(required);
    auto *restrict = group("gbRestrict", "Restrictions", 1, 1, 2);
    auto *restrictLayout = new QVBoxLayout(restrict);
    const auto lookup = [&](const char *name, const char *field, int number) {
        auto *e = new ui::TButtonEdit(restrict);
        e->setObjectName(QLatin1String(name));
        e->setRepositoryItem(ui::formServices().lookupEditor);
        e->setTag(number);
        e->setDataBinding(m_settings, QLatin1String(field));
        restrictLayout->addWidget(e);
        return e;
    };
    connect(check(restrict, restrictLayout, "chbxSpecificSite", "Restrict to Site", "SPECIFICSITE"),
            &QCheckBox::toggled, this, [this] { followChecks(); });
    lookup("edtSiteName", "SPECIFICSITENAME", 1018);
    connect(check(restrict, restrictLayout, "chbxSpecificReceipt", "Restrict to Purchase Receipt", "SPECIFICRECEIPT"),
            &QCheckBox::toggled, this, [this] { followChecks(); });
    lookup("edtReceiptNumber", "RECEIPTNUMBER", 1154);
    auto *supply = group("gbSupply", "Future Supply Order Settings", 1, 3);
    auto *supplyLayout = new QHBoxLayout(supply);
    connect(check(supply, supplyLayout, "chbxIncludeSupply", "Include in Shortages", "INCLUDESUPPLY"),
            &QCheckBox::toggled, this, [this] { followChecks(); });
    auto *upTo = new QLabel(QStringLiteral("up to"), supply);
    upTo->setObjectName(QStringLiteral("lblSupplyUpTo"));
    supplyLayout->addWidget(upTo);
    auto *supplyDate = new ui::TDBDateEdit(supply);
    supplyDate->setObjectName(QStringLiteral("edtSupplyDate"));
    supplyDate->setDataBinding(m_settings, QStringLiteral("UPTOSUPPLYDATE"));
    // The date stays readable beside its check box and label.
    supplyDate->setMinimumWidth(110);
    supplyLayout->addWidget(supplyDate);
    // The toggled signal fires only when a tick changes. Following the dataset as well sets the
    // edits right when it is opened or its data changes while the ticks stay as they were.
    connect(m_settings, &db::DataSet::dataChanged, this, [this](int) { followChecks(); });
    connect(m_settings, &db::DataSet::opened, this, [this] { followChecks(); });
}

// Enables or disables the whole panel and remembers the state in m_enabled, so that a later tick
// or data change cannot enable an edit on a disabled panel.
void TOrderAvailabilitySettings::EnableNonLabelControls(bool Enabled)
{
    m_enabled = Enabled;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // Group boxes are skipped because Qt disables the children of a disabled widget with it,
        // which would grey the labels too.
        if (qobject_cast<QLabel *>(w) || qobject_cast<QGroupBox *>(w))
            continue;
        w->setEnabled(Enabled);
    }
    // The loop has treated the three dependent edits like the rest, so they are set again from
    // their ticks.
    followChecks();
}

// Lets each dependent edit accept input only while the panel is enabled and its own box is ticked.
// With an enabled panel and ticks of site yes, receipt no and supply yes, the site and date edits
// are enabled and the receipt edit is not.
void TOrderAvailabilitySettings::followChecks()
{
    const auto ticked = [this](const char *box) {
        auto *c = panel->findChild<QCheckBox *>(QLatin1String(box));
        return c && c->isChecked();
    };
    const bool on[] = {ticked("chbxSpecificSite"), ticked("chbxSpecificReceipt"), ticked("chbxIncludeSupply")};
    int i = 0;
    for (const char *edit : kDatedEdits)
        if (auto *w = panel->findChild<QWidget *>(QLatin1String(edit)))
            w->setEnabled(m_enabled && on[i++]);
}

// A receipt number is trimmed first, so one made up of blanks counts as none. The dataset is
// created before the settings panel, which binds to it.
TfrmOrderAvailability::TfrmOrderAvailability(bool NewRun, const QString &ReceiptNumber, QWidget *parent)
    : QDialog(parent), m_receipt(ReceiptNumber.trimmed()), m_newRun(NewRun)
{
    setObjectName(QStringLiteral("frmOrderAvailability"));
    setWindowTitle(QStringLiteral("Order Inventory Availability"));
    qryOrderAvailability_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryOrderAvailability_->setObjectName(QStringLiteral("qryOrderAvailability_"));
    // Reads at most one row, the newest; the unique id decides between rows created at the same
    // moment.
    qryOrderAvailability_->setSelectSql(
        QStringLiteral("select first 1 * from ORDERAVAILABILITY order by SYSDATECREATED desc, SYSUNIQUEID desc"));
    qryOrderAvailability_->setUpdateTable(QStringLiteral("ORDERAVAILABILITY"));
    qryOrderAvailability_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryOrderAvailability_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));

    auto *layout = new QVBoxLayout(this);
    auto *choice = new QHBoxLayout;
    rbCreateNewRun = new QRadioButton(QStringLiteral("Create New Run"), this);
    rbCreateNewRun->setObjectName(QStringLiteral("rbCreateNewRun"));
    rbOpenPreviousRun = new QRadioButton(QStringLiteral("Open Previous Run"), this);
    rbOpenPreviousRun->setObjectName(QStringLiteral("rbOpenPreviousRun"));
    choice->addWidget(rbCreateNewRun);
    choice->addWidget(rbOpenPreviousRun);
    choice->addStretch(1);
    layout->addLayout(choice);
    settings = new TOrderAvailabilitySettings(this, qryOrderAvailability_);
    layout->addWidget(settings->panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(rbCreateNewRun, &QRadioButton::clicked, this, [this] { core::RunHandler([this] { CreateNewRun(); }); });
    connect(rbOpenPreviousRun, &QRadioButton::clicked, this,
            [this] { core::RunHandler([this] { OpenPreviousRun(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acOKExecute(); }); });
    // Drops a row still being edited before closing, so the appended settings are not stored. The
    // run that was deleted when the new one began does not come back.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (qryOrderAvailability_->isEditing())
            qryOrderAvailability_->cancel();
        reject();
    });

    // No row gives an invalid value, which means there is no previous run to open.
    const bool noRun = !db::selectValue(core::companyDatabase(),
                                        QStringLiteral("select first 1 1 from ORDERAVAILABILITY"), {},
                                        core::companyReadTransaction())
                            .isValid();
    // A given receipt forces a new run even if NewRun is false, since the receipt is used only
    // when a new row is filled.
    if (m_newRun || !m_receipt.isEmpty() || noRun) {
        rbCreateNewRun->setChecked(true);
        // Calling setChecked() does not emit clicked, so the handler connected above would not
        // run; the same work is started here directly.
        core::RunHandler([this] { CreateNewRun(); });
    } else {
        rbOpenPreviousRun->setChecked(true);
        core::RunHandler([this] { OpenPreviousRun(); });
    }
}

// Replaces the stored run with a fresh row in edit mode. It can be reached from the constructor or
// from the radio button, and on success it locks both radio buttons, so the choice cannot be
// changed in this dialog again.
void TfrmOrderAvailability::CreateNewRun()
{
    settings->EnableNonLabelControls(true);
    // The run's settings are one row for the company: a new run replaces
    // the last one at once, whoever looks at it.
    try {
        db::runInOwnTransaction(core::companyDatabase(), [](db::Transaction &t) {
            db::execSql(core::companyDatabase(), QStringLiteral("delete from ORDERAVAILABILITY"), {}, &t);
        });
    } catch (const db::DbError &e) {
        // Only a conflict with another workstation is handled here, by leaving Cancel as the one
        // button that still works. Other database errors go on to the caller.
        if (!e.isConflict())
            throw;
        core::ShowMessageDialog(
            QStringLiteral("An availability run is being generated at another workstation, please try again"),
            core::MsgKind::Information, ui::BtnOK);
        rbCreateNewRun->setEnabled(false);
        rbOpenPreviousRun->setEnabled(false);
        btnOK->setEnabled(false);
        settings->EnableNonLabelControls(false);
        return;
    }
    // Reopening after the delete keeps the dataset from holding on to the row that is gone.
    qryOrderAvailability_->close();
    qryOrderAvailability_->open();
    qryOrderAvailability_->append();
    FillNewAvailabilityRun(*qryOrderAvailability_, m_receipt, QDate::currentDate());
    // The constructor may have been given false and still have come here, for a receipt or for
    // lack of a stored run. Without this, OK would neither post nor generate.
    m_newRun = true;
    rbCreateNewRun->setChecked(true);
    rbCreateNewRun->setEnabled(false);
    rbOpenPreviousRun->setEnabled(false);
    settings->EnableNonLabelControls(true);
}

// Reads the stored row again and shows it disabled. Clearing m_newRun makes OK skip posting and
// generating.
void TfrmOrderAvailability::OpenPreviousRun()
{
    m_newRun = false;
    settings->EnableNonLabelControls(false);
    qryOrderAvailability_->close();
    qryOrderAvailability_->open();
}

// Returns true only when the procedure has succeeded. A failure with a text is shown to the user;
// one without a text returns false silently.
bool GenerateOrderAvailabilityResults()
{
    documents::PlanningRun run;
    run.Procedure = QStringLiteral("ORDERAVAILABILITY_GENERATE");
    run.Caption = QStringLiteral("Generating Results");
    QString error;
    if (documents::RunPlanningProcedure(run, &error))
        return true;
    if (!error.isEmpty())
        core::ShowMessageDialog(error, core::MsgKind::Information, ui::BtnOK);
    return false;
}

// For a new run the row is posted first, because the procedure is started without being handed any
// settings. If generating fails, the dialog stays open and OK can be pressed again; the row is
// then no longer being edited, so posting is skipped and only the procedure runs again.
void TfrmOrderAvailability::acOKExecute()
{
    if (m_newRun) {
        if (qryOrderAvailability_->isEditing())
            qryOrderAvailability_->post();
        if (!GenerateOrderAvailabilityResults())
            return;
    }
    accept();
    ShowOrderAvailabilityResults();
}

// Closes an open results screen before the dialog can delete the run behind it. The dialog is
// modal, so this returns only after OK or Cancel has ended it.
void ShowOrderAvailability(bool NewRun, const QString &ReceiptNumber)
{
    CloseOrderAvailabilityResults();
    TfrmOrderAvailability dialog(NewRun, ReceiptNumber, QApplication::activeWindow());
    dialog.exec();
}

} // namespace inventory
