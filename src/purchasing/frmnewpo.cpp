/*
 * Gathers and checks the choices that start a purchase order: a new one under a purchase type, or
 * a copy of another order. ShowNewPurchaseOrder sets the starting values, runs the dialog and
 * copies its answers back. Inside the dialog the purchase type decides whether the order number is
 * typed or automatic, the copied order decides the purchase type, and the two radio buttons decide
 * which fields can be edited. Create runs its checks in a fixed order and closes the dialog only
 * when none refuses.
 */
#include "purchasing/frmnewpo.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "documents/dialogeditors.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "purchasing/purchaseorderrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace purchasing {

namespace {

// The rules' lead time, 0 when the rules row cannot be read.
int leadTimeDays()
{
    const common::FirstRow r =
        common::ReadFirstRow(QStringLiteral("select first 1 LEADTIMEFORREQUIREDDATE from PURCHASERULES"), {});
    return r.Found ? int(db::variantInt64(r.value(QStringLiteral("LEADTIMEFORREQUIREDDATE")))) : 0;
}

// True when the number is already in use, whatever the case of its letters: with "PO-12" stored,
// "po-12" is held too. The caller tests for a blank number first.
bool orderNumberHeld(const QString &Number)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 1 as F from PURCHASEHEADER where ORDERNUMBER = :N "
                                                  "or upper(ORDERNUMBER) = upper(:N)"),
                                   {{QStringLiteral("N"), Number}})
        .Found;
}

} // namespace

TfrmNewPO::TfrmNewPO(const QString &PurchaseType, const QDate &OrderDate, const QDate &RequiredDate,
                     const QString &Supplier, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewPO"));
    setWindowTitle(QStringLiteral("Purchase Order Creation"));
    auto *column = new QVBoxLayout(this);
    auto *common = new QFormLayout;
    edtSupplier = documents::LookupEdit(this, "edtSupplier", 1001);
    dteOrderDate = documents::DateEdit(this, "dteOrderDate");
    dteRequiredDate = documents::DateEdit(this, "dteRequiredDate");
    common->addRow(QStringLiteral("Supplier"), edtSupplier);
    common->addRow(QStringLiteral("Order Date"), dteOrderDate);
    common->addRow(QStringLiteral("Required Date"), dteRequiredDate);
    column->addLayout(common);

    auto *fresh = new QGroupBox(this);
    auto *freshForm = new QFormLayout(fresh);
    rbNewOrder = new QRadioButton(QStringLiteral("Create New Purchase Order"), fresh);
    rbNewOrder->setObjectName(QStringLiteral("rbNewOrder"));
    freshForm->addRow(rbNewOrder);
    edtPurchaseType = documents::LookupEdit(fresh, "edtPurchaseType", 1019);
    edtOrderNumber = new QLineEdit(fresh);
    edtOrderNumber->setObjectName(QStringLiteral("edtOrderNumber"));
    edtOrderNumber->setMaxLength(15);
    freshForm->addRow(QStringLiteral("Purchase Type"), edtPurchaseType);
    freshForm->addRow(QStringLiteral("Order Number"), edtOrderNumber);
    column->addWidget(fresh);

    auto *copy = new QGroupBox(this);
    auto *copyForm = new QFormLayout(copy);
    rbCopyOrder = new QRadioButton(QStringLiteral("Copy Purchase Order from another Order"), copy);
    rbCopyOrder->setObjectName(QStringLiteral("rbCopyOrder"));
    copyForm->addRow(rbCopyOrder);
    edtCopyOrder = documents::LookupEdit(copy, "edtCopyOrder", 1085);
    cbxPricingMethod = new QComboBox(copy);
    cbxPricingMethod->setObjectName(QStringLiteral("cbxPricingMethod"));
    cbxPricingMethod->addItems({QStringLiteral("ReCalculate Prices"), kExistingPrices});
    chbxReverseQty = new QCheckBox(QStringLiteral("Reverse Qty's"), copy);
    chbxReverseQty->setObjectName(QStringLiteral("chbxReverseQty"));
    copyForm->addRow(QStringLiteral("Select Existing Order Number for Copy"), edtCopyOrder);
    copyForm->addRow(QStringLiteral("Pricing Method"), cbxPricingMethod);
    copyForm->addRow(chbxReverseQty);
    column->addWidget(copy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    dteOrderDate->setTypedValue(OrderDate);
    dteRequiredDate->setTypedValue(RequiredDate);
    cbxPricingMethod->setCurrentIndex(0);
    edtSupplier->setText(Supplier);
    edtPurchaseType->setText(PurchaseType);
    // Called by hand, since the change signals are connected only further down. Without this call
    // the numbering mode and the prefix of the type passed in would not be applied until the user
    // changed the type.
    edtPurchaseTypePropertiesChange();
    // The two choices sit in their own boxes: one group makes them one choice.
    auto *choice = new QButtonGroup(this);
    choice->addButton(rbNewOrder);
    choice->addButton(rbCopyOrder);
    rbNewOrder->setChecked(true);
    rgChoiceClick();
    for (QRadioButton *b : {rbNewOrder, rbCopyOrder})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles both buttons, one off and one on. Acting only on the one
            // going on runs the handler once, when the new choice is set.
            if (on)
                core::RunHandler([this] { rgChoiceClick(); });
        });
    connect(edtPurchaseType, &QLineEdit::textChanged, this,
            [this] { core::RunHandler([this] { edtPurchaseTypePropertiesChange(); }); });
    connect(edtCopyOrder, &QLineEdit::textChanged, this,
            [this] { core::RunHandler([this] { edtCopyOrderPropertiesChange(); }); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNewPO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set from the event loop, after the show event has been handled, because a
    // widget that is not yet visible would fail the test. Under automatic numbering the field is
    // disabled and the focus stays where it is.
    QTimer::singleShot(0, this, [this] {
        if (edtOrderNumber->isEnabled() && edtOrderNumber->isVisible())
            edtOrderNumber->setFocus();
    });
}

// Runs on a change of the type's text and starts the order number afresh, so a number typed before
// the type was changed is dropped. Only the exact text "Automatic" turns typing off; otherwise the
// type's prefix is filled in with the cursor behind it, so with "PO-" the user goes on at position
// 3.
void TfrmNewPO::edtPurchaseTypePropertiesChange()
{
    edtOrderNumber->clear();
    const common::FirstRow type = common::ReadFirstRow(
        QStringLiteral("select first 1 ORDERNUMBERING, ORDERPREFIX from PURCHASETYPES where ORDERTYPE = :T"),
        {{QStringLiteral("T"), edtPurchaseType->text().trimmed()}});
    m_autoNumbered = db::variantText(type.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic");
    edtOrderNumber->setEnabled(!m_autoNumbered);
    if (!m_autoNumbered) {
        edtOrderNumber->setText(db::variantText(type.value(QStringLiteral("ORDERPREFIX"))));
        edtOrderNumber->setCursorPosition(int(edtOrderNumber->text().size()));
    }
}

void TfrmNewPO::edtCopyOrderPropertiesChange()
{
    const QString source = edtCopyOrder->text().trimmed();
    if (source.isEmpty())
        return;
    const common::FirstRow order = common::ReadFirstRow(
        QStringLiteral("select first 1 ORDERTYPE from PURCHASEHEADER where ORDERNUMBER = :N"),
        {{QStringLiteral("N"), source}});
    // Setting the type fires its own change handler, which reads the numbering and prefix for the
    // copied order's type. This works although the type field is disabled while copying. When the
    // type is the same as before, no change is signalled and a number already typed stays.
    if (order.Found)
        edtPurchaseType->setText(db::variantText(order.value(QStringLiteral("ORDERTYPE"))));
}

// Opens the fields of the chosen half and closes those of the other. The order number is left out
// on purpose of both lists, since it is needed for a copy too and its state follows the purchase
// type's numbering.
void TfrmNewPO::rgChoiceClick()
{
    const bool fresh = rbNewOrder->isChecked();
    edtPurchaseType->setEnabled(fresh);
    edtSupplier->setEnabled(fresh);
    edtCopyOrder->setEnabled(!fresh);
    cbxPricingMethod->setEnabled(!fresh);
    chbxReverseQty->setEnabled(!fresh);
}

// Shows the message first and moves the focus after it, so the user comes back to the field at
// fault. In a line edit the old text is selected and the next key replaces it.
void TfrmNewPO::refuse(const QString &Message, QWidget *Field)
{
    core::ShowMessageDialog(Message, core::MsgKind::Error, ui::BtnOK);
    if (Field) {
        Field->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(Field))
            e->selectAll();
    }
}

void TfrmNewPO::btnCreateClick()
{
    // The supplier typed is taken as leaving it would.
    if (edtSupplier->hasFocus())
        btnCreate->setFocus();
    // The checks go from type to number, date, duplicate number, supplier and copied order, and
    // the first refusal returns with the dialog still open. The type and supplier are asked for
    // only in a new order, the source order only in a copy.
    const bool fresh = rbNewOrder->isChecked();
    if (fresh && edtPurchaseType->text().trimmed().isEmpty())
        return refuse(kSelectPurchaseType, edtPurchaseType);
    const QString number = edtOrderNumber->text().trimmed();
    if (!m_autoNumbered && number.isEmpty())
        return refuse(kEnterOrderNumber, edtOrderNumber);
    if (!documents::DateOf(dteOrderDate).isValid())
        return refuse(kSelectOrderDate, dteOrderDate);
    // An automatic number leaves the field cleared and disabled, so the blank test skips the
    // database query in that case.
    if (!number.isEmpty() && orderNumberHeld(number))
        return refuse(kPONumberExists, edtOrderNumber);
    if (fresh && edtSupplier->text().trimmed().isEmpty())
        return refuse(kSelectSupplier, edtSupplier);
    if (!fresh && edtCopyOrder->text().trimmed().isEmpty())
        return refuse(kSelectOrderToCopy, edtCopyOrder);
    accept();
}

// CopyOrder is filled only when copying, even if a source was typed before the choice was changed
// back, so a caller can tell a copy by it. ReverseQty is held back in the same way, while
// PricingMethod is passed on for both choices.
NewPurchaseOrderAnswers TfrmNewPO::answers() const
{
    NewPurchaseOrderAnswers a;
    a.PurchaseType = edtPurchaseType->text().trimmed();
    a.OrderNumber = edtOrderNumber->text().trimmed();
    a.Supplier = edtSupplier->text().trimmed();
    a.ReverseQty = rbCopyOrder->isChecked() && chbxReverseQty->isChecked();
    a.PricingMethod = cbxPricingMethod->currentText();
    a.CopyOrder = rbCopyOrder->isChecked() ? edtCopyOrder->text().trimmed() : QString();
    a.AutoNumbered = m_autoNumbered;
    a.RequiredDate = documents::DateOf(dteRequiredDate);
    a.OrderDate = documents::DateOf(dteOrderDate);
    return a;
}

bool ShowNewPurchaseOrder(NewPurchaseOrderAnswers &Answers)
{
    // The number and source order of an earlier run are cleared, while the type and supplier
    // passed in start the dialog.
    Answers.OrderNumber.clear();
    Answers.CopyOrder.clear();
    const QDate today = QDate::currentDate();
    Answers.OrderDate = today;
    // With a lead time of 7 days, an order made on 3 March starts with 10 March as its required
    // date.
    Answers.RequiredDate = today.addDays(leadTimeDays());
    TfrmNewPO f(Answers.PurchaseType, Answers.OrderDate, Answers.RequiredDate, Answers.Supplier);
    common::PrepareScreen(&f, -1, QString());
    const bool ok = f.exec() == QDialog::Accepted;
    // Copied back on Cancel as well, so only the result tells whether the choices passed the
    // checks.
    Answers = f.answers();
    return ok;
}

} // namespace purchasing
