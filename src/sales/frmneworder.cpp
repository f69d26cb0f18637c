/*
 * Runs the modal dialog that settles how a sales order or quote starts and hands the choices back
 * as NewOrderAnswers. AskNewSalesOrder builds the form, fills it with setStart, shows it and reads
 * answers() before the form goes out of scope. The constructor connects the signals first, so text
 * that code sets later runs the same handlers as typing, and these look up the database to fill
 * the other boxes. The type and the source order handlers both write m_autoNumbered, which
 * btnOKClick reads to decide whether a number must be typed. The dialog is accepted only when the
 * checks have passed or a revision was made.
 */
#include "sales/frmneworder.h"
#include "sales/salesparts.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/creditstatus.h"
#include "documents/deliveryops.h"
#include "documents/documentservices.h"
#include "common/rowreads.h"
#include "core/maindm.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// A maxLength of 0 keeps Qt's own limit. The read-only boxes use it because their text comes from
// code, and a QLineEdit limit cuts text set by code just as it cuts typing: with 15, a longer text
// would show only its first 15 characters.
QLineEdit *plainEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The sales type's row, by its key as typed or in any letter case.
common::FirstRow salesType(const QString &Type)
{
    // An exact match sorts before a match that differs only in letter case. With rows "Rental" and
    // "RENTAL", asking for "RENTAL" gives the first of these sort value 1 and the second 0, so
    // "first 1" takes the second. T is named several times but bound once.
    return common::ReadFirstRow(
        QStringLiteral("select first 1 RENTALORDER, ORDERNUMBERING, ORDERPREFIX, ORDERSTYLE from SALESTYPES "
                       "where ORDERTYPE=:T or upper(ORDERTYPE)=upper(:T) order by iif(ORDERTYPE=:T, 0, 1)"),
        {{QStringLiteral("T"), Type}});
}

// The comparison is exact, so a type that is not found, or whose numbering is blank or spelled in
// another letter case, counts as numbered by hand.
bool automatic(const common::FirstRow &Type)
{
    return db::variantText(Type.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic");
}

// The lists the customer may use: not inactive, of this customer or of all.
const QString kListCondition = QStringLiteral(
    "(LISTSTATUS is distinct from 'InActive') and ((LISTLINKEDTO='Customer' and LISTLINKEDNAME=:CUSTOMER) or "
    "(LISTLINKEDTO='All'))");

} // namespace

// Builds the widgets, sets the first choice and only then connects the signals. The boxes stay
// without data until setStart, which relies on these connections to load what belongs to the
// customer.
TfrmNewOrder::TfrmNewOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewOrder"));
    setWindowTitle(QStringLiteral("Sales Order Creation"));
    auto *column = new QVBoxLayout(this);
    rbScratch = new QRadioButton(QStringLiteral("Create New Sales Order"), this);
    rbScratch->setObjectName(QStringLiteral("rbScratch"));
    rbCopy = new QRadioButton(QStringLiteral("Copy Sales Order from another Order"), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    rbRevision = new QRadioButton(QStringLiteral("Create a Quote Revision from the Selected Quote"), this);
    rbRevision->setObjectName(QStringLiteral("rbRevision"));

    auto *scratch = new QGroupBox(this);
    auto *scratchForm = new QFormLayout(scratch);
    scratchForm->addRow(rbScratch);
    edtType = LookupEdit(scratch, "edtType", 1043);
    edtOrderNumber = plainEdit(scratch, "edtOrderNumber", 15);
    edtOrderStyle = plainEdit(scratch, "edtOrderStyle", 0);
    edtOrderStyle->setReadOnly(true);
    dedtRentalStart = DateEdit(scratch, "dedtRentalStart");
    dedtRentalEnd = DateEdit(scratch, "dedtRentalEnd");
    scratchForm->addRow(QStringLiteral("Sales Type"), edtType);
    scratchForm->addRow(QStringLiteral("Order Number"), edtOrderNumber);
    scratchForm->addRow(QStringLiteral("Sales Style"), edtOrderStyle);
    scratchForm->addRow(QStringLiteral("Rental Start"), dedtRentalStart);
    scratchForm->addRow(QStringLiteral("Rental End"), dedtRentalEnd);
    column->addWidget(scratch);

    auto *copy = new QGroupBox(this);
    auto *copyForm = new QFormLayout(copy);
    copyForm->addRow(rbCopy);
    edtCopyOrderNo = LookupEdit(copy, "edtCopyOrderNo", 3003);
    // The customer's own orders.
    edtCopyOrderNo->buttonCaptions = {QStringLiteral("ST;edtCustSupplier")};
    edtCopyOrderNumber = plainEdit(copy, "edtCopyOrderNumber", 15);
    cbxPricingMethod = new QComboBox(copy);
    cbxPricingMethod->setObjectName(QStringLiteral("cbxPricingMethod"));
    // answers() hands back the shown text of the chosen entry, not its index, so rewording an
    // entry changes what the caller receives. setStart selects the first one.
    cbxPricingMethod->addItems({QStringLiteral("ReCalculate Prices"), QStringLiteral("Existing Prices")});
    chbxReverseQty = new QCheckBox(QStringLiteral("Reverse Qty's"), copy);
    chbxReverseQty->setObjectName(QStringLiteral("chbxReverseQty"));
    copyForm->addRow(QStringLiteral("Select Existing Order Number for Copy"), edtCopyOrderNo);
    copyForm->addRow(QStringLiteral("Order Number"), edtCopyOrderNumber);
    copyForm->addRow(QStringLiteral("Pricing Method"), cbxPricingMethod);
    copyForm->addRow(chbxReverseQty);
    column->addWidget(copy);

    auto *revision = new QGroupBox(this);
    auto *revisionForm = new QFormLayout(revision);
    revisionForm->addRow(rbRevision);
    edtSelectedQuote = plainEdit(revision, "edtSelectedQuote", 0);
    edtSelectedQuote->setReadOnly(true);
    revisionForm->addRow(QStringLiteral("Selected Quote Number"), edtSelectedQuote);
    column->addWidget(revision);

    auto *common = new QFormLayout;
    dteOrderDate = DateEdit(this, "dteOrderDate");
    dteReqDate = DateEdit(this, "dteReqDate");
    edtCustSupplier = LookupEdit(this, "edtCustSupplier", 1015);
    edtPO = plainEdit(this, "edtPO", 30);
    edtListCode = new QComboBox(this);
    edtListCode->setObjectName(QStringLiteral("edtListCode"));
    // The box must be editable: setEditText works only on an editable combo box, and the
    // customer's default list code is shown that way even when it is not among the entries of the
    // drop-down.
    edtListCode->setEditable(true);
    btnListCode = button(this, "btnListCode", QStringLiteral("..."));
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(edtListCode, 1);
    listRow->addWidget(btnListCode);
    common->addRow(QStringLiteral("Order Date"), dteOrderDate);
    common->addRow(QStringLiteral("Required Date"), dteReqDate);
    common->addRow(QStringLiteral("Customer"), edtCustSupplier);
    common->addRow(QStringLiteral("Purchase Order "), edtPO);
    common->addRow(QStringLiteral("List Code"), listRow);
    column->addLayout(common);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = button(this, "btnOK", QStringLiteral("Create Order"));
    btnOK->setDefault(true);
    btnQuote = button(this, "btnQuote", QStringLiteral("Create Quote"));
    btnQuote->setProperty("tag", 1);
    btnCancel = button(this, "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnQuote);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    rbScratch->setChecked(true);
    // Copying an order comes with the order actions; until then only new
    // orders and revisions are made here.
    rbCopy->setEnabled(false);
    for (QRadioButton *b : {rbScratch, rbCopy, rbRevision})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateChoice();
        });
    connect(edtType, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { edtPOTypePropertiesChange(); }); });
    connect(edtCopyOrderNo, &QLineEdit::textChanged, this,
            [this] { core::RunHandler([this] { edtCopyOrderNoPropertiesChange(); }); });
    connect(edtCustSupplier, &QLineEdit::textChanged, this,
            [this] { core::RunHandler([this] { edtCustSupplierPropertiesEditValueChanged(); }); });
    connect(btnListCode, &QPushButton::clicked, this, [this] { core::RunHandler([this] { ListCodeButtonClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(false); }); });
    connect(btnQuote, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(true); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // rbScratch was checked before the toggled signals were connected, so the enabled states have
    // to be set once by hand.
    updateChoice();
}

// Call it once between construction and exec. The order date and both rental dates become today,
// and the type and customer boxes then pull in their dependent values.
void TfrmNewOrder::setStart(const QString &Customer, const QString &SelectedQuote)
{
    const QDate today = QDate::currentDate();
    dteOrderDate->setTypedValue(today);
    // The lead time counts only from a single row of rules.
    const int rules = int(db::variantInt64(
        common::ReadFirstRow(QStringLiteral("select count(*) as N from SALESRULES"), {}).value(QStringLiteral("N"))));
    // These are calendar days. With one rules row and a lead time of 14 the required date is today
    // plus 14; with no row, or with two, it is today.
    const int lead = rules == 1 ? core::GetSQLFieldAsInteger(QStringLiteral("SALESRULES"),
                                                             QStringLiteral("LEADTIMEFORREQUIREDDATE"))
                                : 0;
    dteReqDate->setTypedValue(today.addDays(lead));
    edtType->setText(documents::GetDefaultSalesType());
    // Setting the text runs this handler only if the text changes. When the default type is blank,
    // the box already holds that, no signal comes, and the numbering and rental states would stay
    // unset without this call.
    edtPOTypePropertiesChange();
    edtCustSupplier->setText(Customer);
    dedtRentalStart->setTypedValue(today);
    dedtRentalEnd->setTypedValue(today);
    cbxPricingMethod->setCurrentIndex(0);
    // Without a selected quote there is nothing to revise, so the revision choice is switched off.
    // A text of spaces counts as none.
    const bool quote = !SelectedQuote.trimmed().isEmpty();
    rbRevision->setEnabled(quote);
    edtSelectedQuote->setText(quote ? SelectedQuote.trimmed() : QString());
}

// Derives the enabled states from the radio buttons. Clearing the source order fires its change
// handler, which returns at once on blank text and so leaves m_autoNumbered alone.
void TfrmNewOrder::updateChoice()
{
    const bool scratch = rbScratch->isChecked(), copying = rbCopy->isChecked();
    edtType->setEnabled(scratch);
    edtCopyOrderNo->setEnabled(copying);
    cbxPricingMethod->setEnabled(copying);
    chbxReverseQty->setEnabled(copying);
    if (!copying)
        edtCopyOrderNo->clear();
    // A revision is made from a quote, so only the "Create Quote" button stays usable for it.
    btnOK->setEnabled(!rbRevision->isChecked());
}

// Runs on each change of the type text, so a half-typed type is looked up as well and, if no row
// matches, gives a non-rental order numbered by hand. A number typed earlier is dropped because it
// belonged to the previous type's numbering.
void TfrmNewOrder::edtPOTypePropertiesChange()
{
    edtOrderNumber->clear();
    const common::FirstRow type = salesType(edtType->text().trimmed());
    m_isRental = db::variantInt64(type.value(QStringLiteral("RENTALORDER"))) != 0;
    dedtRentalStart->setEnabled(m_isRental);
    dedtRentalEnd->setEnabled(m_isRental);
    m_autoNumbered = automatic(type);
    edtOrderNumber->setEnabled(!m_autoNumbered);
    // The prefix is a start to type on. With the prefix "SO-" the box shows "SO-" with the cursor
    // behind it, and typing 1042 gives "SO-1042". An automatic type leaves the box blank and
    // disabled.
    if (!m_autoNumbered) {
        edtOrderNumber->setText(db::variantText(type.value(QStringLiteral("ORDERPREFIX"))));
        edtOrderNumber->setCursorPosition(int(edtOrderNumber->text().size()));
    }
    edtOrderStyle->setText(db::variantText(type.value(QStringLiteral("ORDERSTYLE"))));
}

// The copy takes its numbering rule from the sales type of the source order, not from edtType. It
// overwrites m_autoNumbered, the same flag the type handler sets, so the handler that ran last
// decides. A blank source changes nothing.
void TfrmNewOrder::edtCopyOrderNoPropertiesChange()
{
    const QString source = edtCopyOrderNo->text().trimmed();
    if (source.isEmpty())
        return;
    // The first argument carries the table together with its condition, and the order number is
    // bound as N, so a quote mark typed in it stays part of the value.
    const QString type = core::GetSQLFieldAsString(QStringLiteral("SALESHEADER where ORDERNUMBER=:N"),
                                                   QStringLiteral("ORDERTYPE"), {{QStringLiteral("N"), source}});
    const common::FirstRow row = salesType(type);
    m_autoNumbered = automatic(row);
    edtCopyOrderNumber->setEnabled(!m_autoNumbered);
    if (!m_autoNumbered) {
        edtCopyOrderNumber->setText(db::variantText(row.value(QStringLiteral("ORDERPREFIX"))));
        edtCopyOrderNumber->setFocus();
        edtCopyOrderNumber->setCursorPosition(int(edtCopyOrderNumber->text().size()));
    }
}

// Runs on each change of the customer text, so the default list and the drop-down follow the
// customer even if CustomerMaster has no such row yet.
void TfrmNewOrder::edtCustSupplierPropertiesEditValueChanged()
{
    const QString list = core::GetSQLFieldAsString(QStringLiteral("CUSTOMERMASTER where CUSTOMER=:C"),
                                                   QStringLiteral("DEFAULTLISTCODE"),
                                                   {{QStringLiteral("C"), edtCustSupplier->text()}});
    edtListCode->setEditText(list);
    // The drop-down offers the lists this customer may use.
    edtListCode->clear();
    // The condition uses "is distinct from", so a list whose status is null is still offered; a
    // plain "<>" would drop it. ListCodeButtonClick uses the same condition, which keeps the
    // drop-down and the lookup window in step, and both must bind CUSTOMER.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select LISTCODE from LISTMASTER where ") + kListCondition
                    + QStringLiteral(" order by LISTCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("CUSTOMER"), edtCustSupplier->text());
    q.execute();
    while (q.next())
        edtListCode->addItem(db::variantText(q.value(0)));
    q.close();
    // Adding the first entry to an empty combo box makes it current and puts its text in the edit
    // box. With the lists EXPORT and TRADE and the default TRADE, the box would show EXPORT if the
    // default were not set again after filling.
    edtListCode->setEditText(list);
}

void TfrmNewOrder::ListCodeButtonClick()
{
    QString chosen;
    common::LookupRecord(QStringLiteral("LISTMASTER"), QStringLiteral("LISTCODE, LISTDESCRIPTION"), QStringLiteral("T,T,"),
                         QStringLiteral("List Code,Description,"), QStringLiteral("LISTCODE"), QStringLiteral("LISTCODE"),
                         QStringLiteral("Select a List"), QString(), kListCondition, QStringLiteral("LISTCODE"),
                         QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("CUSTOMER"), edtCustSupplier->text()}});
    // Leaving the lookup without a choice keeps the list code already in the box.
    if (!chosen.trimmed().isEmpty())
        edtListCode->setEditText(chosen.trimmed());
}

// Shows the message and puts the cursor where the entry has to change, with the old text selected
// so that typing replaces it. It does not close the dialog: btnOKClick returns straight after it,
// and the user can correct the entry and try again.
void TfrmNewOrder::refuse(const QString &Message, QWidget *Field, bool Error)
{
    core::ShowMessageDialog(Message, Error ? core::MsgKind::Error : core::MsgKind::Information, ui::BtnOK);
    if (Field) {
        Field->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(Field))
            e->selectAll();
    }
}

// Checks run in the order number, customer, purchase order, credit, and the first failure ends the
// click with the dialog still open. A revision skips them all: CopyQuote fills m_newQuote, which
// answers() then returns as the order number.
void TfrmNewOrder::btnOKClick(bool Quote)
{
    if (rbRevision->isChecked()) {
        // The database makes the revision at once.
        documents::CopyQuote(QStringLiteral("Sales"), edtSelectedQuote->text().trimmed(), QStringLiteral("Copy"),
                             m_newQuote);
        accept();
        return;
    }
    // The customer typed is taken as leaving it would.
    if (edtCustSupplier->hasFocus())
        btnOK->setFocus();
    const bool copying = rbCopy->isChecked() && !edtCopyOrderNo->text().trimmed().isEmpty();
    if (copying) {
        if (!m_autoNumbered && edtCopyOrderNumber->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please enter an Order Number"), edtCopyOrderNumber);
    } else {
        if (edtType->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please select a Sales Type"), edtType);
        if (!m_autoNumbered && edtOrderNumber->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please enter an Order Number"), edtOrderNumber);
    }
    if (common::RecordExists(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER"), edtOrderNumber->text().trimmed()))
        return refuse(QStringLiteral("Sorry, this SO Number exists"), edtOrderNumber);
    const QString customer = edtCustSupplier->text().trimmed();
    if (customer.isEmpty())
        return refuse(QStringLiteral("Please select a customer"), edtCustSupplier);
    if (!common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), customer))
        return refuse(QStringLiteral("Sorry - This Customer does not exist"), edtCustSupplier, true);
    // copying is false when rbCopy is on without a source order, so that case has passed through
    // the sales type checks above. It is stopped here, before answers() could report it as an
    // order made from scratch.
    if (rbCopy->isChecked() && edtCopyOrderNo->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please select an Order to copy"), edtCopyOrderNo);
    // A quote needs no purchase order. For an order, the customer's mandatory flag governs both
    // checks: only then must the reference be filled and not used before. A customer without the
    // flag may leave it blank or repeat it.
    if (!Quote) {
        const bool mandatory =
            core::GetSQLFieldAsInteger(QStringLiteral("CUSTOMERMASTER where CUSTOMER=:C"),
                                       QStringLiteral("PURCHASEORDERMANDATORY"), {{QStringLiteral("C"), customer}})
            != 0;
        const QString po = edtPO->text().trimmed();
        if (mandatory && po.isEmpty())
            return refuse(QStringLiteral("Please enter a Purchase Order"), edtPO);
        if (mandatory && documents::IsCustomerPOUsed(customer, po))
            return refuse(QStringLiteral("Sorry this Purchase Order exists"), edtPO);
    }
    m_isOrder = !Quote;
    // The credit stop holds back orders only. For a quote its result is not used and the dialog
    // goes on to close; for an order a true result keeps the dialog open at the customer box, so
    // another customer can be entered.
    if (Quote) {
        documents::CheckCustomerCreditStop(customer, QStringLiteral("Sales"), true, false);
    } else if (documents::CheckCustomerCreditStop(customer, QStringLiteral("Sales"), false, false)) {
        edtCustSupplier->setFocus();
        return;
    }
    // The warning has no say in the outcome: accept follows for orders and quotes alike.
    documents::ShowCustomerCreditWarning(customer);
    accept();
}

// Reads the widgets as they stand, whichever way the dialog was closed. The copying test must stay
// the same as in btnOKClick, or the number that was checked and the number returned could come
// from different boxes.
NewOrderAnswers TfrmNewOrder::answers() const
{
    NewOrderAnswers a;
    a.SalesType = edtType->text().trimmed();
    const bool copying = rbCopy->isChecked() && !edtCopyOrderNo->text().trimmed().isEmpty();
    // A revision comes first, then a copy, then a new order, and CopySource below follows the same
    // order. For a new order under an automatic type the number is blank, because the type handler
    // emptied the box, so callers need AutoNumbered to tell this from a typed number.
    a.OrderNumber = rbRevision->isChecked() ? m_newQuote
                    : copying               ? edtCopyOrderNumber->text().trimmed()
                                            : edtOrderNumber->text().trimmed();
    a.Customer = edtCustSupplier->text().trimmed();
    a.OrderDate = DateOf(dteOrderDate);
    a.RequiredDate = DateOf(dteReqDate);
    a.AutoNumbered = m_autoNumbered;
    a.IsOrder = m_isOrder;
    a.CopySource = rbRevision->isChecked() ? kRevisionCopy : copying ? edtCopyOrderNo->text().trimmed() : QString();
    a.PurchaseOrder = edtPO->text().trimmed();
    a.ListCode = edtListCode->currentText().trimmed();
    a.RentalStart = DateOf(dedtRentalStart);
    a.RentalEnd = DateOf(dedtRentalEnd);
    a.IsRental = m_isRental;
    a.PricingMethod = cbxPricingMethod->currentText();
    a.ReverseQty = chbxReverseQty->isChecked();
    return a;
}

bool AskNewSalesOrder(const QString &Customer, const QString &SelectedQuote, NewOrderAnswers &Answers)
{
    TfrmNewOrder f;
    f.setStart(Customer, SelectedQuote);
    common::PrepareScreen(&f, -1, QString());
    // The number box is enabled only when the type is numbered by hand, so the cursor starts there
    // when a number is needed.
    if (f.edtOrderNumber->isEnabled())
        f.edtOrderNumber->setFocus();
    const bool ok = f.exec() == QDialog::Accepted;
    // Filled before the result is returned, after Cancel too, so callers must go by the return
    // value and not by whether Answers holds anything.
    Answers = f.answers();
    return ok;
}

} // namespace sales
