/*
 * Asks for the settings of a customer statement run, keeps them in one CUSTOMERSTATEMENTS row and
 * has the statements created from them. SelectCustomerStatementRun builds the dialog, calls
 * PrepareRun to append the row that the bound controls edit, and runs the dialog modally.
 * btnGenerateClick clears the choices not in force, posts the row, checks it and passes its values
 * and id to CreateCustomerStatementsBySite. The caller receives the id only if that call returned
 * without an exception. updateEnabling keeps the controls and the two customer fields in step with
 * the choices made.
 */
#include "crm/customers/frmstatementselection.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "crm/customers/statementruns.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace crm {

namespace {

using ui::checkField;
using ui::fieldOf;
using ui::lookupField;

QPointer<TfrmCustomerStatementSelection> frmCustomerStatementSelection;

} // namespace

// 17 May gives 1 May. An invalid date stays invalid, so an empty date does not turn into a made-up
// one.
QDate FirstOfMonth(const QDate &Date)
{
    return Date.isValid() ? QDate(Date.year(), Date.month(), 1) : QDate();
}

// Opens the dataset before making the controls that are bound to it. No row exists yet when this
// returns: PrepareRun must be called before the dialog is used.
TfrmCustomerStatementSelection::TfrmCustomerStatementSelection(QWidget *parent) : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmCustomerStatementSelection"));
    setWindowTitle(QStringLiteral("Customer Statements"));
    qryStatements_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryStatements_->setObjectName(QStringLiteral("qryStatements_"));
    // The dataset is opened for its columns, not to show stored runs; the row to edit comes from
    // PrepareRun.
    qryStatements_->setSelectSql(QStringLiteral("select * from CUSTOMERSTATEMENTS where SYSUNIQUEID = -1"));
    qryStatements_->setUpdateTable(QStringLiteral("CUSTOMERSTATEMENTS"));
    qryStatements_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // The key is generated, not entered. runId reads it to identify the run.
    qryStatements_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryStatements_->setTransaction(core::companyReadTransaction());
    qryStatements_->setUpdateTransaction(core::companyWriteTransaction());
    qryStatements_->open();

    ui::TFormBuilder builder(qryStatements_);
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // The grid has four columns, as a range needs a caption, a from field, the word "to" and a to
    // field. A single field spans the last three so that its edges line up with the ranges.
    const auto addPair = [&](const QString &Caption, const ui::FieldSpec &Spec) {
        grid->addWidget(new QLabel(Caption, this), row, 0);
        grid->addWidget(builder.makeField(Spec, this), row, 1, 1, 3);
        ++row;
    };
    const auto addRange = [&](const QString &Caption, const ui::FieldSpec &From, const ui::FieldSpec &To) {
        auto *label = new QLabel(Caption, this);
        // Drops the three-letter prefix of the control's name: "edtCustomerTypeFrom" gives the
        // label "lblCustomerTypeFrom".
        label->setObjectName(QStringLiteral("lbl") + From.name.mid(3));
        grid->addWidget(label, row, 0);
        grid->addWidget(builder.makeField(From, this), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("to"), this), row, 2);
        grid->addWidget(builder.makeField(To, this), row, 3);
        ++row;
    };
    addPair(QStringLiteral("Run Statements as at"),
            fieldOf(ui::FieldKind::Date, QStringLiteral("dteAgingAsAtDate"), QStringLiteral("AGINGASATDATE")));
    addPair(QStringLiteral("Include Fully Applied Transactions From"),
            fieldOf(ui::FieldKind::Date, QStringLiteral("dteAsAtStartDate"), QStringLiteral("ASATSTARTDATE")));
    grid->addWidget(builder.makeField(checkField(QStringLiteral("chbxIncludeZeroBalance"),
                                                 QStringLiteral("INCLUDEZEROBALANCE"),
                                                 QStringLiteral("Include Zero Balance Customers")),
                                      this),
                    row++, 1, 1, 3);
    column->addLayout(grid);

    chbxSpecificCustomer = new QCheckBox(QStringLiteral("For a Specific Customer or Billing Customer"), this);
    chbxSpecificCustomer->setObjectName(QStringLiteral("chbxSpecificCustomer"));
    column->addWidget(chbxSpecificCustomer);
    gbCustomer = new QGroupBox(this);
    gbCustomer->setObjectName(QStringLiteral("gbCustomer"));
    auto *customerGrid = new QGridLayout(gbCustomer);
    rbSpecificCustomer = new QRadioButton(QStringLiteral("Specific Customer"), gbCustomer);
    rbSpecificCustomer->setObjectName(QStringLiteral("rbSpecificCustomer"));
    rbBillingCustomer = new QRadioButton(QStringLiteral("All Customers Linked to this Billing Customer"), gbCustomer);
    rbBillingCustomer->setObjectName(QStringLiteral("rbBillingCustomer"));
    // Set before the signals are connected, so updateEnabling does not run while controls are
    // still being made.
    rbSpecificCustomer->setChecked(true);
    customerGrid->addWidget(rbSpecificCustomer, 0, 0);
    customerGrid->addWidget(builder.makeField(lookupField(QStringLiteral("edtSpecificCustomer"),
                                                          QStringLiteral("SPECIFICCUSTOMER"),
                                                          QStringLiteral("Specific Customer"), 1015),
                                              gbCustomer),
                            0, 1);
    customerGrid->addWidget(rbBillingCustomer, 1, 0);
    customerGrid->addWidget(builder.makeField(lookupField(QStringLiteral("edtBillingCustomer"),
                                                          QStringLiteral("LINKEDTOBILLINGCUSTOMER"),
                                                          QStringLiteral("All Customers Linked to this Billing Customer"),
                                                          1015),
                                              gbCustomer),
                            1, 1);
    column->addWidget(gbCustomer);

    // addRange captures grid and row by reference, so pointing grid at a new layout and setting
    // row back to 0 sends the ranges below into it. With a capture by value they would go on
    // filling the first grid.
    grid = new QGridLayout;
    row = 0;
    addRange(QStringLiteral("Customer Type"),
             lookupField(QStringLiteral("edtCustomerTypeFrom"), QStringLiteral("CUSTOMERTYPEFROM"),
                         QStringLiteral("Customer Type"), 1028),
             lookupField(QStringLiteral("edtCustomerTypeTo"), QStringLiteral("CUSTOMERTYPETO"),
                         QStringLiteral("Customer Type To"), 1028));
    addRange(QStringLiteral("Invoicing Group"),
             lookupField(QStringLiteral("edtInvoicingGroupFrom"), QStringLiteral("INVOICINGGROUPFROM"),
                         QStringLiteral("Invoicing Group"), 1094),
             lookupField(QStringLiteral("edtInvoicingGroupTo"), QStringLiteral("INVOICINGGROUPTO"),
                         QStringLiteral("Invoicing Group To"), 1094));
    addRange(QStringLiteral("Statement Cycle"),
             lookupField(QStringLiteral("edtStatementCycleFrom"), QStringLiteral("STATEMENTCYCLEFROM"),
                         QStringLiteral("Statement Cycle"), 1097),
             lookupField(QStringLiteral("edtStatementCycleTo"), QStringLiteral("STATEMENTCYCLETO"),
                         QStringLiteral("Statement Cycle To"), 1097));
    grid->addWidget(builder.makeField(checkField(QStringLiteral("chbxSpecificSite"), QStringLiteral("SPECIFICSITE"),
                                                 QStringLiteral("Specific Site")),
                                      this),
                    row, 0);
    grid->addWidget(builder.makeField(lookupField(QStringLiteral("edtSiteName"), QStringLiteral("SITENAME"),
                                                  QStringLiteral("Site"), 1018),
                                      this),
                    row, 1, 1, 3);
    column->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnGenerate = new QPushButton(QStringLiteral("Generate"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnGenerate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // The customer choice is usable only once its box is ticked.
    common::EnableNonLabelControls(gbCustomer, false);
    connect(chbxSpecificCustomer, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // choosing either one toggles this one.
    connect(rbSpecificCustomer, &QRadioButton::toggled, this, [this] { updateEnabling(); });
    // An as-at date entered later replaces a from date already typed: changing it to 20 March sets
    // the from date to 1 March. A different from date therefore has to be entered after the as-at
    // date. The field names are compared case-sensitively here.
    connect(qryStatements_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("SPECIFICSITE"))
            updateEnabling();
        // A new as-at date takes the first of its month as the from date.
        if (Field == QLatin1String("AGINGASATDATE") && qryStatements_->isEditing())
            qryStatements_->fieldByName(QStringLiteral("ASATSTARTDATE"))
                .setValue(QDateTime(FirstOfMonth(qryStatements_->fieldByName(Field).asDateTime().date()), QTime()));
    });
    // btnGenerateClick can throw an exception again after closing the dialog, and Qt does not
    // support exceptions leaving a slot, so the call goes through RunHandler.
    connect(btnGenerate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnGenerateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Must be called once after construction and before exec. It leaves the dataset inserting, which
// the bound controls and the change handler depend on. A row cancelled before Generate is clicked
// is never posted by this dialog.
void TfrmCustomerStatementSelection::PrepareRun()
{
    qryStatements_->append();
    const QDate today = QDate::currentDate();
    // A default QTime next to a valid date makes midnight in QDateTime, so both dates start
    // without a time of day.
    const QVariantMap defaults{{QStringLiteral("AGINGASATDATE"), QDateTime(today, QTime())},
                               {QStringLiteral("ASATSTARTDATE"), QDateTime(FirstOfMonth(today), QTime())},
                               {QStringLiteral("INCLUDEZEROBALANCE"), false},
                               {QStringLiteral("SPECIFICSITE"), false},
                               {QStringLiteral("SINGLECUSTOMERRUN"), false}};
    // The map is walked in key order, so AGINGASATDATE is set first. Its change handler fills
    // ASATSTARTDATE, and the default that follows sets the same first of the month again.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        qryStatements_->fieldByName(it.key()).setValue(it.value());
    // Setting the defaults changes the site choice through the dataset, but the customer controls
    // depend on the check box, so the whole state is worked out once more.
    updateEnabling();
}

qint64 TfrmCustomerStatementSelection::runId() const
{
    return qryStatements_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
}

// With the box unticked both customer lookups are off. With it ticked, exactly one is on: the
// specific customer or the billing customer, as the radio buttons say.
void TfrmCustomerStatementSelection::updateEnabling()
{
    const bool one = chbxSpecificCustomer->isChecked();
    // This call switches the whole group, so the two lookups must be set after it; the other way
    // round it would turn both on again.
    common::EnableNonLabelControls(gbCustomer, one);
    const bool specific = rbSpecificCustomer->isChecked();
    // No member holds the lookups, so they are found by the name given in their field spec. If a
    // spec is renamed without changing it here, the null test skips that control silently.
    if (auto *customer = findChild<QWidget *>(QStringLiteral("edtSpecificCustomer")))
        customer->setEnabled(one && specific);
    if (auto *billing = findChild<QWidget *>(QStringLiteral("edtBillingCustomer")))
        billing->setEnabled(one && !specific);
    // Nothing is cleared while the box is unticked, so unticking and ticking it again keeps the
    // customer chosen before. btnGenerateClick does the clearing if the box is still unticked
    // then.
    if (one && qryStatements_->isEditing()) {
        // The choice not taken keeps no customer.
        db::Field &cleared = qryStatements_->fieldByName(specific ? QStringLiteral("LINKEDTOBILLINGCUSTOMER")
                                                                  : QStringLiteral("SPECIFICCUSTOMER"));
        if (!cleared.isNull())
            cleared.clear();
    }
    // A disabled site lookup can still hold a name; btnGenerateClick empties the field when the
    // choice is off.
    if (auto *site = findChild<QWidget *>(QStringLiteral("edtSiteName")))
        site->setEnabled(qryStatements_->fieldByName(QStringLiteral("SPECIFICSITE")).asBool());
}

// Runs in a fixed order: clear the choices not in force, post, check, then create the statements.
// The checks and the settings read the row as posted, not the controls.
void TfrmCustomerStatementSelection::btnGenerateClick()
{
    btnGenerate->setEnabled(false);
    // The destructor runs on each way out, including the early returns and an exception from
    // posting. The user can then correct the entry and click Generate again.
    struct Reenable {
        QPushButton *button;
        bool keep = true;
        ~Reenable()
        {
            if (keep && button)
                button->setEnabled(true);
        }
    } reenable{btnGenerate};

    // The row is posted before the checks, so after a refused entry the dataset is no longer
    // editing. Going back to edit changes that same row and keeps its id, where appending would
    // add a second row.
    if (!qryStatements_->isEditing())
        qryStatements_->edit();
    const bool site = qryStatements_->fieldByName(QStringLiteral("SPECIFICSITE")).asBool();
    if (!site)
        qryStatements_->fieldByName(QStringLiteral("SITENAME")).clear();
    const bool one = chbxSpecificCustomer->isChecked();
    // Both customer fields may hold a value left from when the box was ticked. Without this the
    // run would be limited to a customer the user no longer asks for.
    if (!one)
        for (const char *f : {"SPECIFICCUSTOMER", "LINKEDTOBILLINGCUSTOMER"})
            qryStatements_->fieldByName(QLatin1String(f)).clear();
    common::PostDataSetWithRetry(*qryStatements_);
    // Trimming makes a value of spaces count as empty in the checks below.
    const auto text = [this](const char *f) {
        return db::variantText(qryStatements_->fieldByName(QLatin1String(f)).value()).trimmed();
    };
    const auto date = [this](const char *f) {
        return qryStatements_->fieldByName(QLatin1String(f)).asDateTime().date();
    };
    // A customer is required only while the box is ticked; unticked, both fields are empty and the
    // run is not limited to one customer.
    if (one && rbSpecificCustomer->isChecked() && text("SPECIFICCUSTOMER").isEmpty()) {
        core::ShowMessageDialog(kSelectSpecificCustomer, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (one && rbBillingCustomer->isChecked() && text("LINKEDTOBILLINGCUSTOMER").isEmpty()) {
        core::ShowMessageDialog(kSelectBillingCustomer, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Equal dates pass: from 1 March as at 1 March is accepted, from 2 March as at 1 March is
    // refused. If either date is missing, the comparison is skipped.
    if (date("ASATSTARTDATE").isValid() && date("AGINGASATDATE").isValid()
        && date("ASATSTARTDATE") > date("AGINGASATDATE")) {
        core::ShowMessageDialog(kFromDateAfterAsAt, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Past the checks the button is not turned on again, so this dialog can't start the run a
    // second time.
    reenable.keep = false;
    const qint64 id = runId();
    db::Database &database = core::companyDatabase();
    // The site name is empty here when no specific site was chosen, as it was cleared before
    // posting. The id goes along to tell this run's row from the others.
    DeleteOtherStatementSettings(database, site, text("SITENAME"), id);
    StatementRunSettings s;
    s.AsAtDate = date("AGINGASATDATE");
    s.FromDate = date("ASATSTARTDATE");
    s.SpecificCustomer = text("SPECIFICCUSTOMER");
    s.BillingCustomer = text("LINKEDTOBILLINGCUSTOMER");
    s.CustomerTypeFrom = text("CUSTOMERTYPEFROM");
    s.CustomerTypeTo = text("CUSTOMERTYPETO");
    s.InvoicingGroupFrom = text("INVOICINGGROUPFROM");
    s.InvoicingGroupTo = text("INVOICINGGROUPTO");
    s.StatementCycleFrom = text("STATEMENTCYCLEFROM");
    s.StatementCycleTo = text("STATEMENTCYCLETO");
    s.RunId = id;
    s.SiteName = site ? text("SITENAME") : QString();
    core::ShowWaitMessage(QStringLiteral("Processing..."));
    // The dialog closes whatever the procedure does; its error goes on to
    // the user.
    try {
        // The flag is set only if the call returns. The dialog is accepted on failure too, so the
        // result of exec does not tell success from failure and generated() has to be asked
        // instead.
        CreateCustomerStatementsBySite(database, s);
        m_generated = true;
    } catch (...) {
        // The progress message is taken down and the dialog accepted before the exception goes on,
        // so neither is left standing behind the error.
        core::HideProgress();
        accept();
        throw;
    }
    core::HideProgress();
    accept();
}

// Returns true only if the statements were created. Otherwise, after a cancel for instance, RunId
// keeps the value the caller gave it.
bool SelectCustomerStatementRun(qint64 &RunId)
{
    auto *dialog = new TfrmCustomerStatementSelection(core::activeForm());
    // Recorded before exec, which does not return until the dialog closes; OpenStatementSelection
    // can only find the dialog during that time.
    frmCustomerStatementSelection = dialog;
    common::PrepareScreen(dialog);
    dialog->PrepareRun();
    dialog->exec();
    const bool generated = dialog->generated();
    // The id is read before the delete, because the dataset it comes from is a child of the
    // dialog.
    if (generated)
        RunId = dialog->runId();
    // The dialog has a parent and would otherwise live on as long as that form does. Deleting it
    // also sets the guarded pointer back to null.
    delete dialog;
    return generated;
}

// The open selection dialog, if any (the printing screen's open routine
// brings it forward instead of opening another).
QWidget *OpenStatementSelection()
{
    return frmCustomerStatementSelection.data();
}

} // namespace crm
