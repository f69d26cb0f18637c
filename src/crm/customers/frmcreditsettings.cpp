/*
 * Edits the credit fields of a customer directly in the entry dataset it is given and shows four
 * computed balances below them. The constructor binds the fields, builds the read-only figures and
 * adds rules that enable or show controls as the row's flags change. The figures are filled when
 * the dialog is first shown. ShowCreditSettings runs it modally, one at a time, and reports
 * whether OK was pressed; posting the row is left to the caller.
 */
#include "crm/customers/frmcreditsettings.h"

#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "crm/crmsettings.h"
#include "crm/customers/customerrecord.h"
#include "platform/db/dataset.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QShowEvent>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmCreditSettings> frmCreditSettings;

// The enabling rules in the constructor find these controls by their names, as text. A control
// renamed here must be renamed there too, or its rule no longer reaches it.
const GroupSpec kCredit{.name = "grpCredit", .fields = {
    wholeRow(checkField("chbxOnCreditStop", "ONCREDITSTOP", "On Stop Credit")),
    wholeRow(editField("edtStopCreditMessage", "CREDITSTOPMESSAGE", "Stop Credit Message", 255)),
    wholeRow(checkField("chbxCreditLimitApplies", "CREDITLIMITAPPLIES", "Credit Limit Applies")),
    editField("edtCreditLimit", "CREDITLIMIT", "Maximum Credit Limit"),
    onNewRow(checkField("chbxAgingDaysOverride", "AGINGDAYSOVERRIDE", "Override Debtor Days Aging")),
    fieldOf(FieldKind::Spin, "spnAgingDays", "MAXDAYSAGING", "Aging Days"),
    wholeRow(editField("edtWarningMessage", "CREDITWARNINGMESSAGE", "General Warning Message", 255)),
    comboField("cbxCustomerStyle", "CUSTOMERSTYLE", "Customer Style", "CUSTOMER_STYLE")}};

} // namespace

// Entry is borrowed, not owned. It must outlive the dialog, because the bound fields and the rules
// go on using it.
TfrmCreditSettings::TfrmCreditSettings(db::DataSet *Entry, QWidget *parent) : QDialog(parent), m_entry(Entry)
{
    common::InstallFormServices();
    setObjectName(QStringLiteral("frmCreditSettings"));
    setWindowTitle(QStringLiteral("Credit Settings"));
    auto *column = new QVBoxLayout(this);
    auto *settings = new QWidget(this);
    TFormBuilder builder(Entry);
    builder.fillGroup(kCredit, settings);
    column->addWidget(settings);

    auto *balances = new QGroupBox(QStringLiteral("Current Balances"), this);
    balances->setObjectName(QStringLiteral("grpCurrentBalances"));
    auto *grid = new QGridLayout(balances);
    // Each entry carries the address of the member that receives its edit, so one loop builds all
    // the rows. Their order here is their order on the screen.
    const struct {
        const char *caption;
        const char *name;
        QLineEdit **edit;
    } figures[] = {{"Outstanding Invoices", "edtOutstandingInvoices", &edtOutstandingInvoices},
                   {"Open Orders", "edtOpenOrders", &edtOpenOrders},
                   {"Un-Applied Payments", "edtUnappliedPayments", &edtUnappliedPayments},
                   {"Current Available Credit", "edtAvailableCredit", &edtAvailableCredit}};
    int row = 0;
    for (const auto &f : figures) {
        auto *label = new QLabel(QLatin1String(f.caption), balances);
        auto *edit = new QLineEdit(balances);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        nameFieldByCaption(label, edit);
        *f.edit = edit;
        // The member was assigned just before, so this holds for the last figure only. Its label
        // gets a name and a member because a rule below shows or hides it together with the edit.
        if (edit == edtAvailableCredit) {
            label->setObjectName(QStringLiteral("lblAvailableCredit"));
            lblAvailableCredit = label;
        }
        ++row;
    }
    column->addWidget(balances);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btnOK);
    column->addLayout(buttons);

    m_rules = new TEnablingRules(this, Entry);
    // Makes a predicate that owns a copy of the field name and reads the flag from the row afresh
    // at each evaluation.
    auto flag = [](const char *field) {
        return [f = QString::fromLatin1(field)](db::DataSet &d) { return d.fieldByName(f).asBool(); };
    };
    // With CREDITLIMITAPPLIES off, the limit cannot be edited and the available credit disappears
    // with its label; ticking it brings both back. The customer style rule lists no field because
    // it depends on a setting and not on the row.
    m_rules->add({{.targets = {QStringLiteral("edtStopCreditMessage")}, .fields = {QStringLiteral("ONCREDITSTOP")},
                   .predicate = flag("ONCREDITSTOP")},
                  {.targets = {QStringLiteral("edtCreditLimit")}, .fields = {QStringLiteral("CREDITLIMITAPPLIES")},
                   .predicate = flag("CREDITLIMITAPPLIES")},
                  {.targets = {QStringLiteral("lblAvailableCredit"), QStringLiteral("edtAvailableCredit")},
                   .effect = RuleEffect::Show, .fields = {QStringLiteral("CREDITLIMITAPPLIES")},
                   .predicate = flag("CREDITLIMITAPPLIES")},
                  {.targets = {QStringLiteral("spnAgingDays")}, .fields = {QStringLiteral("AGINGDAYSOVERRIDE")},
                   .predicate = flag("AGINGDAYSOVERRIDE")},
                  {.targets = {QStringLiteral("cbxCustomerStyle")},
                   .predicate = [](db::DataSet &) { return !crmSettings().CustomerOnlyProspect; }}});
}

// Qt can send a show event more than once in a dialog's life, for instance after it was hidden, so
// only the first one fills the balances.
void TfrmCreditSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the work, so that a show event arriving during it does not start it again.
    m_shown = true;
    showBalances();
}

void TfrmCreditSettings::showBalances()
{
    // Worked out once, for the customer as the dialog opens.
    const QString customer = common::EntryText(m_entry, QStringLiteral("CUSTOMER"));
    const CreditFigures f = CustomerCreditFigures(customer);
    // A missing entry or field counts as a limit of 0. The limit comes from the entry row, so a
    // value typed there but not yet saved is already used.
    db::Field *limitField = m_entry ? m_entry->findField(QStringLiteral("CREDITLIMIT")) : nullptr;
    const db::Money limit = limitField ? MoneyValue(limitField->value()) : db::Money(0);
    edtOutstandingInvoices->setText(MoneyText(f.outstandingInvoices));
    edtOpenOrders->setText(MoneyText(f.openOrders));
    edtUnappliedPayments->setText(MoneyText(f.unappliedPayments));
    edtAvailableCredit->setText(MoneyText(f.availableCredit(limit)));
}

// False also means that no dialog was run, because one was already open or there was no entry, so
// a caller may act on true alone.
bool ShowCreditSettings(db::DataSet *Entry)
{
    if (common::BringFormToFront(frmCreditSettings.data()))
        return false;
    if (!Entry)
        return false;
    auto *dialog = new TfrmCreditSettings(Entry, core::activeForm());
    frmCreditSettings = dialog;
    common::PrepareScreen(dialog);
    // The result is taken before the dialog is deleted. Closing it in any way other than OK gives
    // false, and what happens to the changes in the entry row is then up to the caller.
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return ok;
}

} // namespace crm
