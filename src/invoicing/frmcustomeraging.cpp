/*
 * Runs a customer aging from one options row in CUSTOMERAGING. ShowCustomerAging clears the user's
 * earlier runs, and the dialog then appends a fresh row that most of its widgets edit directly. On
 * "Print", btnPrintClick posts the row and passes its key to CreateCustomerAgingBySite, which
 * reads the options back from the table and calls the stored procedure. The output is started
 * last, with the same key. The row has to be posted before the run, because the procedure's date,
 * ranges and site come from the table and not from the widgets.
 */
#include "invoicing/frmcustomeraging.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

// The order matters: detail and header rows are found through the keys in CUSTOMERAGING, so
// deleting that table's rows first would leave nothing to find them by. The three deletes share
// one transaction, and the commit is reached only when all of them have succeeded.
void ClearOwnCustomerAging(db::Database &Database)
{
    db::Transaction work(&Database);
    work.start();
    // The database itself supplies the user name, so the subquery and the last delete pick the
    // same options rows.
    const QString own = QStringLiteral("(select SYSUNIQUEID from CUSTOMERAGING where SYSUSERCREATED = TVN_USERNAME())");
    db::execSql(Database, QStringLiteral("delete from CUSTOMERAGINGDETAIL where AGINGSYSUNIQUEID in ") + own, {}, &work);
    db::execSql(Database, QStringLiteral("delete from CUSTOMERAGINGHEADER where AGINGSYSUNIQUEID in ") + own, {}, &work);
    db::execSql(Database, QStringLiteral("delete from CUSTOMERAGING where SYSUSERCREATED = TVN_USERNAME()"), {}, &work);
    work.commit();
}

// Needs an options row that is already stored and visible to a new transaction, since it reads the
// row in its own. Only the mode and the customer come from the caller.
void CreateCustomerAgingBySite(db::Database &Database, qint64 AgingId, int CustomerMode, const QString &Customer)
{
    db::Transaction work(&Database);
    work.start();
    // The query lives inside this lambda, so it is gone before the procedure runs in the same
    // transaction. If no row has the key, the map stays empty and the procedure is still called,
    // without a date.
    const QVariantMap o = [&] {
        db::Query q(&Database,
                    QStringLiteral("select AGINGASATDATE, CUSTOMERTYPEFROM, CUSTOMERTYPETO, INVOICINGGROUPFROM, "
                                 "INVOICINGGROUPTO, SITENAME from CUSTOMERAGING where SYSUNIQUEID = :ID"),
                    &work);
        q.setParam(QStringLiteral("ID"), AgingId);
        q.execute();
        QVariantMap row;
        if (q.next())
            for (const char *f : {"AGINGASATDATE", "CUSTOMERTYPEFROM", "CUSTOMERTYPETO", "INVOICINGGROUPFROM",
                                  "INVOICINGGROUPTO", "SITENAME"})
                row.insert(QLatin1String(f), q.value(QLatin1String(f)));
        return row;
    }();
    // Type, group and site values are passed as trimmed text, so stray blanks around a code do not
    // reach the procedure.
    const auto text = [&o](const char *f) { return QVariant(db::variantText(o.value(QLatin1String(f))).trimmed()); };
    // The arguments go by position, so their order must match the procedure's parameters. Mode 0
    // sends an empty customer whatever the caller gave; with mode 1, a customer of " C100 " is
    // sent as "C100".
    db::executeProcedure(Database, QStringLiteral("CREATE_CUSTOMERAGINGBYSITE"),
                         {o.value(QStringLiteral("AGINGASATDATE")), AgingId, CustomerMode,
                          CustomerMode == 0 ? QString() : Customer.trimmed(), text("CUSTOMERTYPEFROM"),
                          text("CUSTOMERTYPETO"), text("INVOICINGGROUPFROM"), text("INVOICINGGROUPTO"),
                          text("SITENAME")},
                         &work);
    // Other transactions can see the results only after this commit, and btnPrintClick starts the
    // output after this call returns.
    work.commit();
}

namespace {

// Set while the dialog is open and null again once it is deleted, which is how ShowCustomerAging
// tells the two cases apart.
QPointer<TfrmCustomerAging> frmCustomerAging;

using ui::checkField;
using ui::fieldOf;
using ui::lookupField;

} // namespace

TfrmCustomerAging::TfrmCustomerAging(QWidget *parent) : QDialog(parent)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmCustomerAging"));
    setWindowTitle(QStringLiteral("Customer Aging"));
    qryAging_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryAging_->setObjectName(QStringLiteral("qryAging_"));
    // The condition serves to open the data set with the table's columns but none of the stored
    // runs; the row worked on is the one appended below.
    qryAging_->setSelectSql(QStringLiteral("select * from CUSTOMERAGING where SYSUNIQUEID = -1"));
    qryAging_->setUpdateTable(QStringLiteral("CUSTOMERAGING"));
    qryAging_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryAging_->setTransaction(core::companyReadTransaction());
    qryAging_->setUpdateTransaction(core::companyWriteTransaction());
    qryAging_->open();
    // The new row exists only in the data set until btnPrintClick posts it, so cancelling before
    // that stores nothing.
    qryAging_->append();
    // A valid date with an empty QTime gives midnight, so the aging date starts as today at 00:00.
    // These values are set before fieldChanged is connected, so they do not call updateEnabling
    // while the widgets are still missing.
    const QVariantMap defaults{{QStringLiteral("AGINGASATDATE"), QDateTime(QDate::currentDate(), QTime())},
                               {QStringLiteral("INCLUDEZEROBALANCE"), false},
                               {QStringLiteral("INCLUDEDETAILTRANS"), false},
                               {QStringLiteral("INCLUDECONTACTINFO"), false},
                               {QStringLiteral("EXCLUDEDEPOSITS"), true},
                               {QStringLiteral("SPECIFICSITE"), false}};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        qryAging_->fieldByName(it.key()).setValue(it.value());

    // The builder ties each widget it makes to a field of qryAging_. That is why btnPrintClick
    // reads the fields and copies nothing from the edit boxes.
    ui::TFormBuilder builder(qryAging_);
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // Both helpers hold grid and row by reference and move row on after each use, so the order of
    // the calls is the order on screen. The field spans three columns to line up with the from and
    // to pairs.
    const auto addPair = [&](const QString &Caption, const ui::FieldSpec &Spec) {
        auto *label = new QLabel(Caption, this);
        QWidget *w = builder.makeField(Spec, this);
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1, 1, 3);
        ++row;
        return w;
    };
    // The label names are derived by dropping the first three letters of the field name:
    // "edtCustomerTypeFrom" gives "lblCustomerTypeFrom" and "lblToCustomerTypeFrom".
    // updateEnabling looks the labels up by these names, so renaming a field means changing its
    // list too.
    const auto addRange = [&](const QString &Caption, const ui::FieldSpec &From, const ui::FieldSpec &To) {
        auto *label = new QLabel(Caption, this);
        label->setObjectName(QStringLiteral("lbl") + From.name.mid(3));
        grid->addWidget(label, row, 0);
        grid->addWidget(builder.makeField(From, this), row, 1);
        auto *to = new QLabel(QStringLiteral("to"), this);
        to->setObjectName(QStringLiteral("lblTo") + From.name.mid(3));
        grid->addWidget(to, row, 2);
        grid->addWidget(builder.makeField(To, this), row, 3);
        ++row;
    };
    addPair(QStringLiteral("Run Aging as at"),
            fieldOf(ui::FieldKind::Date, QStringLiteral("dteAgingAsAt"), QStringLiteral("AGINGASATDATE")));
    const struct {
        const char *name;
        const char *field;
        const char *caption;
    } boxes[] = {{"chbxIncludeZeroBalance", "INCLUDEZEROBALANCE", "Include Zero Balance Customers"},
                 {"chbxIncludeDetailTrans", "INCLUDEDETAILTRANS", "Include Detail Transactions"},
                 {"chbxIncludeContactInfo", "INCLUDECONTACTINFO", "Include Contact Details"},
                 {"chbxExcludeDeposits", "EXCLUDEDEPOSITS", "Exclude Customer Deposits"},
                 {"chbxExcludeUnappliedPayments", "EXCLUDEUNAPPLIEDPAYMENTS", "Exclude Customer Payments"}};
    for (const auto &b : boxes) {
        grid->addWidget(builder.makeField(checkField(QLatin1String(b.name), QLatin1String(b.field),
                                                     QLatin1String(b.caption)),
                                          this),
                        row, 1, 1, 3);
        ++row;
    }
    column->addLayout(grid);

    // This box and the two radio buttons are plain widgets with no field behind them. Their state
    // reaches the run only as the mode worked out in btnPrintClick.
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
    rbSpecificCustomer->setChecked(true);
    customerGrid->addWidget(rbSpecificCustomer, 0, 0);
    // Both customer boxes use lookup 1015 but fill different fields, so picking one does not
    // overwrite the other.
    customerGrid->addWidget(builder.makeField(lookupField(QStringLiteral("edtSpecificCustomer"),
                                                          QStringLiteral("SPECIFICCUSTOMER"),
                                                          QStringLiteral("Specific Customer"), 1015),
                                              gbCustomer),
                            0, 1);
    customerGrid->addWidget(rbBillingCustomer, 1, 0);
    customerGrid->addWidget(builder.makeField(lookupField(QStringLiteral("edtBillingCustomer"),
                                                          QStringLiteral("LINKEDTOBILLINGCUSTOMER"),
                                                          QStringLiteral("Billing Customer"), 1015),
                                              gbCustomer),
                            1, 1);
    column->addWidget(gbCustomer);

    auto *ranges = new QGridLayout;
    // Since addRange refers to these variables and not to copies, pointing grid at the new layout
    // and resetting row makes the next calls fill that layout from its top.
    grid = ranges;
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
    // Two ranges have been added, so row is 2 here and the site goes on the third line.
    ranges->addWidget(builder.makeField(checkField(QStringLiteral("chbxSpecificSite"), QStringLiteral("SPECIFICSITE"),
                                                   QStringLiteral("Specific Site")),
                                        this),
                      row, 0);
    ranges->addWidget(builder.makeField(lookupField(QStringLiteral("edtSiteName"), QStringLiteral("SITENAME"),
                                                    QStringLiteral("Site"), 1018),
                                        this),
                      row, 1, 1, 3);
    column->addLayout(ranges);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(chbxSpecificCustomer, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // this one; a second connection would only repeat the call.
    connect(rbSpecificCustomer, &QRadioButton::toggled, this, [this] { updateEnabling(); });
    // The site box is tied to a field, so its change is noticed through the data set and not
    // through the widget.
    connect(qryAging_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("SPECIFICSITE"))
            updateEnabling();
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrintClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the starting state. It must follow the creation of the widgets, because updateEnabling
    // finds most of them by name.
    updateEnabling();
}

// Can be called at any time, as it works out everything afresh from the current choices. A single
// customer and the type and group ranges exclude each other, so one side is enabled exactly when
// the other is not.
void TfrmCustomerAging::updateEnabling()
{
    const bool one = chbxSpecificCustomer->isChecked();
    gbCustomer->setEnabled(one);
    // A name that is not found is passed over without a message, so a misspelt one shows up only
    // as a widget that stays enabled.
    for (const char *name : {"edtCustomerTypeFrom", "edtCustomerTypeTo", "edtInvoicingGroupFrom",
                             "edtInvoicingGroupTo", "lblCustomerTypeFrom", "lblInvoicingGroupFrom",
                             "lblToCustomerTypeFrom", "lblToInvoicingGroupFrom"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(!one);
    // While gbCustomer is disabled both fields stay disabled in Qt, whatever is set here; these
    // settings take effect once the group is enabled.
    const bool specific = rbSpecificCustomer->isChecked();
    auto *customer = findChild<QWidget *>(QStringLiteral("edtSpecificCustomer"));
    auto *billing = findChild<QWidget *>(QStringLiteral("edtBillingCustomer"));
    if (customer)
        customer->setEnabled(specific);
    if (billing)
        billing->setEnabled(!specific);
    // After a post the row is no longer being edited, as when "Print" stopped for lack of a
    // customer, and its fields are then left alone.
    if (qryAging_->isEditing()) {
        // The choice not taken keeps no customer.
        db::Field &cleared = qryAging_->fieldByName(specific ? QStringLiteral("LINKEDTOBILLINGCUSTOMER")
                                                             : QStringLiteral("SPECIFICCUSTOMER"));
        // Clearing one of these fields does not lead back into this method, because the
        // fieldChanged handler reacts to SPECIFICSITE only.
        if (!cleared.isNull())
            cleared.clear();
    }
    if (auto *site = findChild<QWidget *>(QStringLiteral("edtSiteName")))
        site->setEnabled(qryAging_->fieldByName(QStringLiteral("SPECIFICSITE")).asBool());
}

// The row is posted before the customer is checked, so a missing customer leaves a stored row and
// an open dialog. The next "Print" puts that same row back into edit mode instead of adding
// another.
void TfrmCustomerAging::btnPrintClick()
{
    // 1. The options row, with no site unless a specific one was asked for.
    if (!qryAging_->isEditing())
        qryAging_->edit();
    // Unticking "Specific Site" disables the site box but leaves its value, so a site picked
    // earlier would still limit the run if it were not cleared here.
    if (!qryAging_->fieldByName(QStringLiteral("SPECIFICSITE")).asBool())
        qryAging_->fieldByName(QStringLiteral("SITENAME")).clear();
    // Unticking the box likewise only disables the group, so both customer fields are emptied when
    // no single customer is wanted.
    const bool one = chbxSpecificCustomer->isChecked();
    if (!one)
        for (const char *f : {"SPECIFICCUSTOMER", "LINKEDTOBILLINGCUSTOMER"})
            qryAging_->fieldByName(QLatin1String(f)).clear();
    qryAging_->post();
    const auto text = [this](const char *f) {
        return db::variantText(qryAging_->fieldByName(QLatin1String(f)).value()).trimmed();
    };
    // 2. The customer the choice needs.
    int mode = 0;
    // With the box unticked the mode stays 0 and the customer empty. Ticked, "Specific Customer"
    // gives mode 1 and the billing choice mode 2. A value of blanks only is trimmed to nothing and
    // counts as no choice, which ends the method before the run.
    QString customer;
    if (one && rbSpecificCustomer->isChecked()) {
        customer = text("SPECIFICCUSTOMER");
        if (customer.isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("Please select a Specific Customer"), core::MsgKind::Information,
                                    ui::BtnOK);
            return;
        }
        mode = 1;
    } else if (one) {
        customer = text("LINKEDTOBILLINGCUSTOMER");
        if (customer.isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("Please select a Billing Customer"), core::MsgKind::Information,
                                    ui::BtnOK);
            return;
        }
        mode = 2;
    }
    // Read after the post; the run and the output below both use this key, which keeps them on the
    // same results.
    const qint64 id = qryAging_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
    // 3 to 7. The run fills only its own results.
    core::ShowWaitMessage(QStringLiteral("Processing..."));
    // If the run fails, the wait message is removed and the exception goes on to RunHandler.
    // Neither the output nor accept is reached, so the dialog stays open.
    try {
        CreateCustomerAgingBySite(core::companyDatabase(), id, mode, customer);
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    // 8. The output reads this run's rows by their key.
    core::OutputRunArgs args = core::OutputByName(kCustomerAgingOutput, 0);
    // The quotation marks are part of the value: key 57 gives "SCREENPARAM;57" with the marks
    // around it.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(id);
    core::outputHost().RunOutputByName(args);
    accept();
}

// The test for an open dialog must come before the clearing. ClearOwnCustomerAging deletes all of
// this user's rows, which would include a row the open dialog had already posted.
void ShowCustomerAging()
{
    if (common::BringFormToFront(frmCustomerAging.data()))
        return;
    ClearOwnCustomerAging(core::companyDatabase());
    auto *dialog = new TfrmCustomerAging(core::activeForm());
    // Set before exec, so that a call arriving while the dialog is open finds it and brings it
    // forward. Deleting the dialog afterwards resets the pointer, and the next call starts with a
    // new options row.
    frmCustomerAging = dialog;
    common::PrepareScreen(dialog);
    dialog->exec();
    delete dialog;
}

} // namespace invoicing
