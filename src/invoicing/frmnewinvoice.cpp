/*
 * Builds the invoice options dialog in code and, on Create, copies its controls into one row of
 * the dataset the caller passed in. The constructor makes and connects the widgets, setStart then
 * fills in the defaults and picks the starting choice, and updateEnabling greys out what the
 * current choice does not use. Create goes through btnOKClick, which runs its checks in order and
 * reaches writeOptions and accept only when none of them refuses. A refusal returns early, so the
 * dialog stays open with the dataset untouched. No invoice is made here: the outcome is the posted
 * options row and the accepted state of the dialog.
 */
#include "invoicing/frmnewinvoice.h"

#include "common/existencetests.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/creditstatus.h"
#include "invoicing/frmcutoffdates.h"
#include "invoicing/frmjobselection.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// The lookup number travels in the widget's tag and no signal is connected here, unlike in
// pickBox, so the button's behaviour rests on the repository item.
ui::TButtonEdit *lookupBox(QWidget *Parent, const char *Name, int Lookup, int MaxLength)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(Lookup);
    // A MaxLength of 0 or less leaves the box's own limit as it is.
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    return e;
}

// A box whose button picks from the lookup, its typed text taken as it is:
// what it names is judged when "Create" is pressed, not as it is left.
ui::TButtonEdit *pickBox(QWidget *Parent, const char *Name, int Lookup, int MaxLength)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setTag(Lookup);
    e->setMaxLength(MaxLength);
    e->pressF3 = true;
    // The box is also the context object of the connection, so the handler cannot run after the
    // box is gone.
    QObject::connect(e, &ui::TButtonEdit::buttonClicked, e, [e, Lookup](int) {
        core::RunHandler([e, Lookup] {
            // Only the text left of the cursor goes to the lookup: with "AB123" typed and the
            // cursor after "AB", it is given "AB".
            const QString chosen = common::GetLookupValue(Lookup, e->text().left(e->cursorPosition()));
            // An empty answer keeps what was typed; otherwise the whole text is replaced, not just
            // the part before the cursor.
            if (!chosen.isEmpty())
                e->setText(chosen);
        });
    });
    return e;
}

// A number box: digits only, so letters are never taken.
ui::TButtonEdit *numberBox(QWidget *Parent, const char *Name, int Lookup)
{
    ui::TButtonEdit *e = lookupBox(Parent, Name, Lookup, 9);
    // The nine characters allowed and the top value 999999999 agree, and both stay below the int
    // limit of 2147483647, so a number typed here converts in numberOrNull without overflow. The
    // box owns the validator and deletes it.
    e->setValidator(new QIntValidator(0, 999999999, e));
    return e;
}

QCheckBox *checkBox(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QCheckBox(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

// The box is typed as a plain date; dateOrNull adds the time part when the value is written.
ui::TTypedDateTimeEdit *dateBox(QWidget *Parent, const char *Name)
{
    auto *e = new ui::TTypedDateTimeEdit(QMetaType::QDate, Parent);
    e->setObjectName(QLatin1String(Name));
    return e;
}

// Blank or non-numeric text gives a null value and not 0, so the options row can tell an empty box
// from a typed zero: " 42 " gives 42, "" gives null, "0" gives 0.
QVariant numberOrNull(const QString &Text)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A filled box becomes that day at midnight, since QDateTime takes 00:00 when it is given a valid
// date with a null time. An empty box stays null.
QVariant dateOrNull(ui::TTypedDateTimeEdit *Edit)
{
    const QVariant v = Edit->typedValue();
    return db::isNullValue(v) ? QVariant() : QVariant(QDateTime(v.toDate(), QTime()));
}

} // namespace

// Only builds and connects; no choice is made and no default set until setStart is called. Options
// is kept as a reference, so the dataset must outlive the dialog.
TfrmNewInvoice::TfrmNewInvoice(db::DataSet &Options, bool DirectMode, QWidget *parent)
    : QDialog(parent), m_options(Options), m_directMode(DirectMode)
{
    setObjectName(QStringLiteral("frmNewInvoice"));
    setWindowTitle(QStringLiteral("Create Invoices"));
    auto *column = new QVBoxLayout(this);

    // The two single-invoice choices side by side above the run's choice,
    // so that the dialog fits a small screen.
    auto *singles = new QGridLayout;
    column->addLayout(singles);
    // The three choice buttons share the dialog itself as parent, and that makes them exclude each
    // other. Moved inside their group boxes they would no longer switch one another off.
    rbNoOrder = new QRadioButton(QStringLiteral("Create an Invoice or Credit without an Order"), this);
    rbNoOrder->setObjectName(QStringLiteral("rbNoOrder"));
    singles->addWidget(rbNoOrder, 0, 0);
    gbBillingCustomer = new QGroupBox(this);
    gbBillingCustomer->setObjectName(QStringLiteral("gbBillingCustomer"));
    auto *customerForm = new QFormLayout(gbBillingCustomer);
    edtCreditBillingCustomer = lookupBox(gbBillingCustomer, "edtCreditBillingCustomer", 1015, 50);
    // A customer refused (or not created) stays typed, to be mended.
    edtCreditBillingCustomer->setProperty(common::kKeepsRefusedText, true);
    customerForm->addRow(QStringLiteral("Billing Customer"), edtCreditBillingCustomer);
    singles->addWidget(gbBillingCustomer, 1, 0);

    // The doubled ampersand shows as a single one; a lone "&" would be taken as the mark of a
    // shortcut key.
    rbGenerate = new QRadioButton(QStringLiteral("Generate Invoices from Deliveries, Orders && Contracts"), this);
    rbGenerate->setObjectName(QStringLiteral("rbGenerate"));
    column->addWidget(rbGenerate);
    gbSelection = new QGroupBox(this);
    gbSelection->setObjectName(QStringLiteral("gbSelection"));
    auto *selection = new QVBoxLayout(gbSelection);
    auto *window = new QFormLayout;
    dteInvReqFrom = dateBox(gbSelection, "dteInvReqFrom");
    dteInvReqTo = dateBox(gbSelection, "dteInvReqTo");
    window->addRow(QStringLiteral("Select all invoice requirements from"), dteInvReqFrom);
    window->addRow(QStringLiteral("To"), dteInvReqTo);
    selection->addLayout(window);

    // Two columns of source panels keep the dialog low enough for small
    // screens.
    auto *panels = new QGridLayout;
    selection->addLayout(panels);
    int panelCount = 0;
    // Makes one source panel headed by its Include box and hands back its form, so that the caller
    // can add the rows that belong to that source.
    const auto panel = [&](QCheckBox *Include) {
        auto *box = new QGroupBox(gbSelection);
        auto *form = new QFormLayout(box);
        form->addRow(Include);
        // Panels fill downwards, three to a column: numbers 0, 1 and 2 take rows 0 to 2 of column
        // 0, numbers 3 and 4 take rows 0 and 1 of column 1.
        panels->addWidget(box, panelCount % 3, panelCount / 3);
        ++panelCount;
        return form;
    };
    chbxIncSalesDeliverys = checkBox(gbSelection, "chbxIncSalesDeliverys", QStringLiteral("Include Sales Deliveries"));
    QFormLayout *deliveries = panel(chbxIncSalesDeliverys);
    edtFromSONo = lookupBox(gbSelection, "edtFromSONo", 1100, 15);
    edtToSONo = lookupBox(gbSelection, "edtToSONo", 1100, 15);
    edtFromDelNo = numberBox(gbSelection, "edtFromDelNo", 1048);
    edtToDelNo = numberBox(gbSelection, "edtToDelNo", 1048);
    chbxRTInvoice = checkBox(gbSelection, "chbxRTInvoice", QStringLiteral("Ready to Invoice Status Only"));
    deliveries->addRow(QStringLiteral("From Order No"), edtFromSONo);
    deliveries->addRow(QStringLiteral("To Order No"), edtToSONo);
    deliveries->addRow(QStringLiteral("From Delivery No"), edtFromDelNo);
    deliveries->addRow(QStringLiteral("To Delivery No"), edtToDelNo);
    deliveries->addRow(chbxRTInvoice);

    chbxIncSOCounter = checkBox(gbSelection, "chbxIncSOCounter", QStringLiteral("Include Sales Orders (Counter Type)"));
    QFormLayout *counter = panel(chbxIncSOCounter);
    edtFromCountNo = lookupBox(gbSelection, "edtFromCountNo", 1093, 15);
    edtToCountNo = lookupBox(gbSelection, "edtToCountNo", 1093, 15);
    counter->addRow(QStringLiteral("From Order No"), edtFromCountNo);
    counter->addRow(QStringLiteral("To Order No"), edtToCountNo);

    chbxIncRecurring = checkBox(gbSelection, "chbxIncRecurring", QStringLiteral("Include Recurring Invoices"));
    QFormLayout *recurring = panel(chbxIncRecurring);
    edtFromContractNo = numberBox(gbSelection, "edtFromContractNo", 1067);
    edtToContractNo = numberBox(gbSelection, "edtToContractNo", 1067);
    edtContractCategory = lookupBox(gbSelection, "edtContractCategory", 1084, 20);
    recurring->addRow(QStringLiteral("From Contract No"), edtFromContractNo);
    recurring->addRow(QStringLiteral("To Contract No"), edtToContractNo);
    recurring->addRow(QStringLiteral("Recurring Category"), edtContractCategory);

    chbxIncJobOrders = checkBox(gbSelection, "chbxIncJobOrders", QStringLiteral("Include Job Orders by Range"));
    QFormLayout *jobs = panel(chbxIncJobOrders);
    edtFromJobOrder = lookupBox(gbSelection, "edtFromJobOrder", 1257, 15);
    edtToJobOrder = lookupBox(gbSelection, "edtToJobOrder", 1257, 15);
    edtProjectName = lookupBox(gbSelection, "edtProjectName", 1054, 30);
    chbxFromSchedule = checkBox(gbSelection, "chbxFromSchedule", QStringLiteral("From Job Schedule"));
    chbxFromActuals = checkBox(gbSelection, "chbxFromActuals", QStringLiteral("From Job Actuals"));
    chbxFinishedOnly = checkBox(gbSelection, "chbxFinishedOnly", QStringLiteral("- Finished Status only"));
    jobs->addRow(QStringLiteral("From Order No"), edtFromJobOrder);
    jobs->addRow(QStringLiteral("To Order No"), edtToJobOrder);
    jobs->addRow(QStringLiteral("Specific Project"), edtProjectName);
    jobs->addRow(chbxFromSchedule);
    jobs->addRow(chbxFromActuals);
    jobs->addRow(chbxFinishedOnly);

    chbxJobsBySelection =
        checkBox(gbSelection, "chbxJobsBySelection", QStringLiteral("Include Job Orders by Selection"));
    QFormLayout *picked = panel(chbxJobsBySelection);
    btnJobSelection = new QPushButton(QStringLiteral("Job Order Selection"), gbSelection);
    btnJobSelection->setObjectName(QStringLiteral("btnJobSelection"));
    picked->addRow(btnJobSelection);

    auto *limitsBox = new QWidget(gbSelection);
    auto *limits = new QFormLayout(limitsBox);
    limits->setContentsMargins(0, 0, 0, 0);
    // Row 2 of column 1 is the cell the five panels leave free. A sixth call of panel would land
    // on this same cell (5 % 3 = 2, 5 / 3 = 1), so adding a source means moving this box.
    panels->addWidget(limitsBox, 2, 1);
    edtBillingCustomer = lookupBox(gbSelection, "edtBillingCustomer", 1015, 50);
    edtInvoicingGroup = lookupBox(gbSelection, "edtInvoicingGroup", 1094, 20);
    chbxSpecificSite = checkBox(gbSelection, "chbxSpecificSite", QStringLiteral("Specific Site"));
    edtSiteName = lookupBox(gbSelection, "edtSiteName", 1018, 50);
    chbxOverrideConsol =
        checkBox(gbSelection, "chbxOverrideConsol", QStringLiteral("Override Customer Consolidation Default"));
    // The item texts are data as well as captions: setStart selects one by its text and
    // writeOptions stores the current text, so a reworded item must be changed in setStart too and
    // alters what is stored.
    cbxConsolLevel = new QComboBox(gbSelection);
    cbxConsolLevel->setObjectName(QStringLiteral("cbxConsolLevel"));
    // The words of the INVOICE_CONSOLIDATION list.
    cbxConsolLevel->addItems({QStringLiteral("Consolidate by Order"), QStringLiteral("Consolidate by Customer")});
    limits->addRow(QStringLiteral("Specific Billing Customer"), edtBillingCustomer);
    limits->addRow(QStringLiteral("For a specific Invoicing Group"), edtInvoicingGroup);
    limits->addRow(chbxSpecificSite, edtSiteName);
    limits->addRow(chbxOverrideConsol);
    limits->addRow(QStringLiteral("Consolidation Level"), cbxConsolLevel);
    column->addWidget(gbSelection);

    rbCredit = new QRadioButton(QStringLiteral("Create Credit by reversing an existing Invoice"), this);
    rbCredit->setObjectName(QStringLiteral("rbCredit"));
    singles->addWidget(rbCredit, 0, 1);
    gbCredit = new QGroupBox(this);
    gbCredit->setObjectName(QStringLiteral("gbCredit"));
    auto *creditForm = new QFormLayout(gbCredit);
    // Made with pickBox, so a number typed by hand is first looked at in btnOKClick.
    edtExistingInvoiceNo = pickBox(gbCredit, "edtExistingInvoiceNo", 1122, 15);
    chbxApplyAsPayment = checkBox(gbCredit, "chbxApplyAsPayment",
                                  QStringLiteral("Apply the Credit as Payment (Financial Reversals Only)"));
    creditForm->addRow(QStringLiteral("Existing Invoice Number"), edtExistingInvoiceNo);
    creditForm->addRow(chbxApplyAsPayment);
    singles->addWidget(gbCredit, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("Create"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // Changing the choice fires this twice, once for the button going off and once for the one
    // coming on. That does no harm, as updateEnabling works everything out afresh from the check
    // marks.
    for (QRadioButton *b : {rbNoOrder, rbGenerate, rbCredit})
        connect(b, &QRadioButton::toggled, this, [this] { updateEnabling(); });
    // Only boxes that other controls depend on are listed. The From Job Actuals box is among them
    // because Finished Status only hangs on it; the two job order boxes come next with a handler
    // of their own.
    for (QCheckBox *b : {chbxIncSalesDeliverys, chbxIncSOCounter, chbxIncRecurring, chbxFromActuals, chbxSpecificSite,
                         chbxOverrideConsol})
        connect(b, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // The two job order boxes go through jobBoxChanged, which keeps them from being ticked
    // together and then calls updateEnabling itself.
    connect(chbxIncJobOrders, &QCheckBox::toggled, this, [this] { jobBoxChanged(chbxIncJobOrders); });
    connect(chbxJobsBySelection, &QCheckBox::toggled, this, [this] { jobBoxChanged(chbxJobsBySelection); });
    connect(btnJobSelection, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnJobSelectionClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Must be called before the dialog is used: this is the one place where m_invoiceDate gets its
// value, and both the cutoff check and the stored INVOICEDATE rely on it.
void TfrmNewInvoice::setStart(const QString &OrderNumber, const QDate &ProposedDate, bool CounterOrder,
                              const QString &BillingCustomer, int DeliveryNo)
{
    m_invoiceDate = QDate::currentDate();
    // An invalid proposed date falls back to today. The From date below starts empty and is stored
    // as null unless it is filled in.
    dteInvReqTo->setTypedValue(ProposedDate.isValid() ? ProposedDate : QDate::currentDate());
    dteInvReqFrom->setTypedValue(QVariant());
    cbxConsolLevel->setCurrentText(QStringLiteral("Consolidate by Order"));
    chbxFromSchedule->setChecked(true);
    chbxFromActuals->setChecked(true);
    chbxFinishedOnly->setChecked(true);
    // In direct mode the generating choice is both hidden and disabled, which leaves the two
    // single-invoice choices, with the one without an order preselected.
    if (m_directMode) {
        rbGenerate->setEnabled(false);
        rbGenerate->hide();
        gbSelection->setEnabled(false);
        gbSelection->hide();
        rbNoOrder->setChecked(true);
        btnOK->setDefault(true);
        // The dialog loses the height of the hidden group.
        adjustSize();
    } else {
        rbGenerate->setChecked(true);
    }
    // An order number takes precedence over a delivery number: given order "1001" and delivery 55,
    // only the order boxes are filled. From and To get the same value, which narrows the range to
    // that one document.
    if (!OrderNumber.trimmed().isEmpty()) {
        // The flag decides which source the number belongs to, and so which Include box is ticked
        // and which pair of boxes is filled.
        if (CounterOrder) {
            chbxIncSOCounter->setChecked(true);
            edtFromCountNo->setText(OrderNumber.trimmed());
            edtToCountNo->setText(OrderNumber.trimmed());
        } else {
            chbxIncSalesDeliverys->setChecked(true);
            edtFromSONo->setText(OrderNumber.trimmed());
            edtToSONo->setText(OrderNumber.trimmed());
        }
    } else if (DeliveryNo > 0) {
        // Reached only when the order number is blank; a delivery number of 0 or less proposes
        // nothing.
        chbxIncSalesDeliverys->setChecked(true);
        edtFromDelNo->setText(QString::number(DeliveryNo));
        edtToDelNo->setText(QString::number(DeliveryNo));
    }
    if (!BillingCustomer.trimmed().isEmpty())
        edtCreditBillingCustomer->setText(BillingCustomer.trimmed());
    // Called outright because toggled fires only on a change: a box that already had its value
    // would not have brought the enabling up to date.
    updateEnabling();
    // The focus comes after updateEnabling, since a disabled box cannot take it and the customer
    // group is enabled there.
    if (m_directMode)
        edtCreditBillingCustomer->setFocus();
}

// Works out every dependency from the check marks alone and keeps no state, so it can be called at
// any time and any number of times.
void TfrmNewInvoice::updateEnabling()
{
    const bool generate = rbGenerate->isChecked() && !m_directMode;
    gbBillingCustomer->setEnabled(rbNoOrder->isChecked());
    // Disabling the group disables all that lies in it, even controls switched on below. The lines
    // for the single sources therefore need to look only at their own Include box. btnOKClick also
    // reads this state to decide whether the dates matter.
    gbSelection->setEnabled(generate);
    gbCredit->setEnabled(rbCredit->isChecked());
    const auto enable = [](bool On, std::initializer_list<QWidget *> Fields) {
        for (QWidget *w : Fields)
            w->setEnabled(On);
    };
    enable(chbxIncSalesDeliverys->isChecked(), {edtFromSONo, edtToSONo, edtFromDelNo, edtToDelNo, chbxRTInvoice});
    enable(chbxIncSOCounter->isChecked(), {edtFromCountNo, edtToCountNo});
    enable(chbxIncRecurring->isChecked(), {edtFromContractNo, edtToContractNo, edtContractCategory});
    enable(chbxIncJobOrders->isChecked(), {edtFromJobOrder, edtToJobOrder, edtProjectName, chbxFromSchedule,
                                           chbxFromActuals});
    // Needs two ticks: with job orders by range on but From Job Actuals off, the box is greyed
    // out, though its tick is kept.
    chbxFinishedOnly->setEnabled(chbxIncJobOrders->isChecked() && chbxFromActuals->isChecked());
    btnJobSelection->setEnabled(chbxJobsBySelection->isChecked());
    edtSiteName->setEnabled(chbxSpecificSite->isChecked());
    cbxConsolLevel->setEnabled(chbxOverrideConsol->isChecked());
}

// Lets at most one of the two job order boxes be ticked. Radio buttons would not do, as both may
// also be off. Unticking a box leaves the other alone and only refreshes the enabling.
void TfrmNewInvoice::jobBoxChanged(QCheckBox *Changed)
{
    // Clearing the other box must not come back here and clear this one.
    if (!m_jobBoxChanging && Changed->isChecked()) {
        m_jobBoxChanging = true;
        QCheckBox *other = Changed == chbxIncJobOrders ? chbxJobsBySelection : chbxIncJobOrders;
        // This emits toggled at once, so the method is entered a second time for the other box
        // before the flag is cleared; that inner call does no more than refresh the enabling.
        other->setChecked(false);
        m_jobBoxChanging = false;
    }
    updateEnabling();
}

void TfrmNewInvoice::btnJobSelectionClick()
{
    const QString jobs = SelectJobOrdersForInvoicing();
    // A blank answer keeps the jobs picked earlier, so opening the selection again and coming back
    // with nothing does not lose them.
    if (!jobs.trimmed().isEmpty())
        m_selectedJobs = jobs;
}

// Returns nothing, so that a check can write "return refuse(...)" and leave in one statement.
// Without a Field the focus stays where the message box leaves it.
void TfrmNewInvoice::refuse(const QString &Message, QWidget *Field, bool Error)
{
    core::ShowMessageDialog(Message, Error ? core::MsgKind::Error : core::MsgKind::Information, ui::BtnOK);
    if (Field) {
        Field->setFocus();
        // Selecting the text lets the next key typed replace the refused value. The cast gives
        // null for a widget that is not a line edit, which then just gets the focus.
        if (auto *e = qobject_cast<QLineEdit *>(Field))
            e->selectAll();
    }
}

// The checks run from the customer to the cutoff date, and the first one to refuse ends the
// attempt.
void TfrmNewInvoice::btnOKClick()
{
    // Direct mode has no generating choice, so with the credit choice off this is the invoice or
    // credit without an order, the case that takes its customer from this box.
    if (m_directMode && !rbCredit->isChecked()) {
        // The customer typed is checked as leaving the box would first.
        if (edtCreditBillingCustomer->hasFocus()) {
            // A text refused as the box was left on the way here is not
            // asked about again.
            const bool refused = edtCreditBillingCustomer->isModified()
                                 && edtCreditBillingCustomer->text()
                                        == edtCreditBillingCustomer->property(common::kRefusedText).toString();
            // Either way out leaves the focus in the box with its text selected. The remembered
            // refusal is tested first, so validateText is not called for a text already turned
            // down.
            if (refused || !edtCreditBillingCustomer->validateText()) {
                edtCreditBillingCustomer->setFocus();
                edtCreditBillingCustomer->selectAll();
                return;
            }
            btnOK->setFocus();
        }
        // Read only after validateText had its turn, so that the checks below see the text the box
        // ended up with. The blank test comes before the table is asked, which gives an empty box
        // its own message.
        const QString customer = edtCreditBillingCustomer->text().trimmed();
        if (customer.isEmpty())
            return refuse(QStringLiteral("Please enter a Billing Customer"), edtCreditBillingCustomer, true);
        if (!common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), customer))
            return refuse(QStringLiteral("Sorry - This Customer does not exist"), edtCreditBillingCustomer, true);
        // A true answer ends the attempt. No message is shown from here; the focus just returns to
        // the customer.
        if (documents::CheckCustomerCreditStop(customer, QStringLiteral("Sales"), false, true)) {
            edtCreditBillingCustomer->setFocus();
            return;
        }
        // Nothing is taken back from this call, so after the warning the creation goes on.
        documents::ShowCustomerCreditWarning(customer);
    }
    // A generating run needs at least one source. The message has no field to point to, as any of
    // the five boxes would do.
    if (rbGenerate->isChecked() && !m_directMode && !chbxIncSalesDeliverys->isChecked()
        && !chbxIncSOCounter->isChecked() && !chbxIncRecurring->isChecked() && !chbxIncJobOrders->isChecked()
        && !chbxJobsBySelection->isChecked())
        return refuse(QStringLiteral("Please select one of the Include Groups"), nullptr, false);
    if (rbCredit->isChecked()) {
        // The where clause travels in the table argument, with the number bound as a parameter and
        // not pasted into the text. Only the status word "Planned" stops the credit here.
        const QString status = core::GetSQLFieldAsString(
            QStringLiteral("SALESINVOICEHEADER where INVOICENUMBER=:N"), QStringLiteral("INVOICESTATUS"),
            {{QStringLiteral("N"), edtExistingInvoiceNo->text().trimmed()}});
        if (status == QLatin1String("Planned"))
            return refuse(QStringLiteral("Sorry - You cannot created a credit for a Planned Invoice"), nullptr,
                          false);
    }
    // A date typed that does not exist is refused before anything is
    // written.
    for (ui::TTypedDateTimeEdit *e : {dteInvReqFrom, dteInvReqTo})
        if (gbSelection->isEnabled() && !e->acceptTypedValue()) {
            // No message is shown from here. The dates are looked at only while their group is
            // enabled, so a leftover in a greyed-out box cannot block the other two choices.
            e->setFocus();
            return;
        }
    // Invoices of a closed period are refused before any is made.
    if (const QString refusal = CustomerCutoffRefusal(m_invoiceDate); !refusal.isEmpty())
        return refuse(refusal, nullptr, false);
    // The row is posted before the dialog closes; if the write throws, accept is not reached.
    writeOptions();
    accept();
}

// Writes the full set of options each time, blanks as null, so that nothing from an earlier use of
// the same row lingers.
void TfrmNewInvoice::writeOptions()
{
    db::DataSet &o = m_options;
    // A dataset already in edit or insert state is used as it stands. Otherwise the current row is
    // reused, and a row is added only when there is none.
    if (!o.isEditing()) {
        if (o.isEmpty())
            o.append();
        else
            o.edit();
    }
    const auto set = [&o](const char *Name, const QVariant &Value) {
        o.fieldByName(QLatin1String(Name)).setValue(Value);
    };
    // Stored as 2 for the credit, 1 for the invoice without an order and 0 for the generating run;
    // 0 is also the result if no button is checked.
    const int index = rbCredit->isChecked() ? 2 : (rbNoOrder->isChecked() ? 1 : 0);
    set("CREATIONINDEX", index);
    set("INVOICEDATE", QDateTime(m_invoiceDate, QTime()));
    set("INVREQFROM", dateOrNull(dteInvReqFrom));
    set("INVREQTO", dateOrNull(dteInvReqTo));
    // The Include flags count only for a generating run, while the ranges are stored as typed.
    // Tick Sales Deliveries and then switch to the credit, and CREATIONINDEX is 2 and
    // INCSALESDELIVERYS false, but FROMSONO still holds its text. Whoever reads the row has to go
    // by the flags and not by filled ranges.
    const bool generate = index == 0;
    set("INCSALESDELIVERYS", generate && chbxIncSalesDeliverys->isChecked());
    set("FROMSONO", db::trimmedOrNull(edtFromSONo->text()));
    set("TOSONO", db::trimmedOrNull(edtToSONo->text()));
    set("FROMDELNO", numberOrNull(edtFromDelNo->text()));
    set("TODELNO", numberOrNull(edtToDelNo->text()));
    set("RTINVOICE", chbxRTInvoice->isChecked());
    set("INCSOCOUNTER", generate && chbxIncSOCounter->isChecked());
    set("FROMCOUNTNO", db::trimmedOrNull(edtFromCountNo->text()));
    set("TOCOUNTNO", db::trimmedOrNull(edtToCountNo->text()));
    set("INCRECURRING", generate && chbxIncRecurring->isChecked());
    set("FROMCONTRACTNO", numberOrNull(edtFromContractNo->text()));
    set("TOCONTRACTNO", numberOrNull(edtToContractNo->text()));
    set("CONTRACTCATEGORY", db::trimmedOrNull(edtContractCategory->text()));
    set("INCJOBORDERS", generate && chbxIncJobOrders->isChecked());
    set("FROMJOBORDER", db::trimmedOrNull(edtFromJobOrder->text()));
    set("TOJOBORDER", db::trimmedOrNull(edtToJobOrder->text()));
    set("PROJECTNAME", db::trimmedOrNull(edtProjectName->text()));
    set("FROMSCHEDULE", chbxFromSchedule->isChecked());
    set("FROMACTUALS", chbxFromActuals->isChecked());
    set("FINISHEDONLY", chbxFinishedOnly->isChecked());
    set("JOBSBYSELECTION", generate && chbxJobsBySelection->isChecked());
    set("SELECTEDJOBS", m_selectedJobs.isEmpty() ? QVariant() : QVariant(m_selectedJobs));
    set("BILLINGCUSTOMER", db::trimmedOrNull(edtBillingCustomer->text()));
    set("INVOICINGGROUP", db::trimmedOrNull(edtInvoicingGroup->text()));
    set("SPECIFICSITE", chbxSpecificSite->isChecked());
    set("SITENAME", db::trimmedOrNull(edtSiteName->text()));
    set("OVERRIDECONSOL", chbxOverrideConsol->isChecked());
    set("CONSOLLEVEL", cbxConsolLevel->currentText());
    set("CREDITBILLINGCUSTOMER", db::trimmedOrNull(edtCreditBillingCustomer->text()));
    set("EXISTINGINVOICENO", db::trimmedOrNull(edtExistingInvoiceNo->text()));
    set("APPLYASPAYMENT", chbxApplyAsPayment->isChecked());
    o.post();
}

} // namespace invoicing
