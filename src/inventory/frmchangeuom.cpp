/*
 * Converts a quantity between two units of an item and lets the user do so in a modal dialog. A
 * change to the quantity or the to-unit runs recalculate, which puts the result of
 * ConvertUnitQuantity in the read-only result box. Update checks the chosen unit before it
 * confirms, and ChangeUnitOfMeasure reads the boxes once the dialog has closed. Numbers pass
 * through the boxes as text in the C locale, so writing and reading have to keep to that same
 * form.
 */
#include "inventory/frmchangeuom.h"

#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

constexpr int kItemUnitsLookup = 3000;

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
QString quantityText(double Qty)
{
    return QString::number(Qty, 'g', 15);
}

} // namespace

double ConvertUnitQuantity(const QString &ItemCode, const QString &FromUnit, const QString &FromQtyText,
                           const QString &ToUnit)
{
    bool ok = false;
    const double fromQty = QLocale::c().toDouble(FromQtyText.trimmed(), &ok);
    // Text that is not yet a number, such as a lone minus sign, gives 0 instead of an error,
    // because this also runs while the user is typing.
    if (!ok || FromQtyText.trimmed().isEmpty())
        return 0;
    const double toFactor = items::GetItemUnitConversionFactor(ItemCode, ToUnit).toDouble();
    // Tested before the division. With a from-factor of 12 and a to-factor of 6, a quantity of 5
    // becomes 5 × 12 ÷ 6 = 10.
    if (toFactor == 0)
        return 0;
    return fromQty * items::GetItemUnitConversionFactor(ItemCode, FromUnit).toDouble() / toFactor;
}

TfrmChangeUOM::TfrmChangeUOM(const QString &ItemCode, const QString &FromUnit, double FromQty, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeUOM"));
    setWindowTitle(QStringLiteral("Change Unit of Measure"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtItemCode = new QLineEdit(ItemCode, this);
    edtItemCode->setObjectName(QStringLiteral("edtItemCode"));
    edtItemCode->setVisible(false);
    edtFromUnit = new QLineEdit(FromUnit, this);
    edtFromUnit->setObjectName(QStringLiteral("edtFromUnit"));
    edtFromUnit->setReadOnly(true);
    edtFromQty = new QLineEdit(quantityText(FromQty), this);
    edtFromQty->setObjectName(QStringLiteral("edtFromQty"));
    auto *validator = new QDoubleValidator(edtFromQty);
    // Without this the validator would follow the user's locale and could accept a decimal comma
    // that the C locale conversion does not read as one.
    validator->setLocale(QLocale::c());
    edtFromQty->setValidator(validator);
    edtToUnit = new ui::TButtonEdit(this);
    edtToUnit->setObjectName(QStringLiteral("edtToUnit"));
    edtToUnit->setRepositoryItem(core::kEditOneButtonLookup);
    edtToUnit->setTag(kItemUnitsLookup);
    // Refers to the hidden item edit by its object name, so the two names have to stay the same.
    edtToUnit->buttonCaptions = {QStringLiteral("ST1;edtItemCode;")};
    edtToQty = new QLineEdit(this);
    edtToQty->setObjectName(QStringLiteral("edtToQty"));
    edtToQty->setReadOnly(true);
    form->addRow(QStringLiteral("From Unit"), edtFromUnit);
    form->addRow(QStringLiteral("From Qty"), edtFromQty);
    form->addRow(QStringLiteral("To Unit"), edtToUnit);
    form->addRow(QStringLiteral("To Qty"), edtToQty);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnUpdate = new QPushButton(QStringLiteral("Update"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // textChanged also fires when code sets the text, so a unit filled in by the lookup is
    // converted just like a typed one.
    connect(edtToUnit, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { recalculate(); }); });
    connect(edtFromQty, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { recalculate(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnUpdateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
}

void TfrmChangeUOM::recalculate()
{
    edtToQty->setText(quantityText(
        ConvertUnitQuantity(edtItemCode->text(), edtFromUnit->text(), edtFromQty->text(), edtToUnit->text())));
}

void TfrmChangeUOM::btnUpdateClick()
{
    const QString toUnit = edtToUnit->text();
    if (toUnit.trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please select the To Unit"));
        return;
    }
    if (toUnit == edtFromUnit->text()) {
        core::ShowInformationMessage(QStringLiteral("Please select a To Unit different to the From Unit"));
        return;
    }
    // An empty or zero result is worked out once more before closing; a result that is still 0
    // does not stop the update.
    if (edtToQty->text().trimmed().isEmpty() || edtToQty->text().trimmed() == QLatin1String("0"))
        recalculate();
    m_confirmed = true;
    accept();
}

bool ChangeUnitOfMeasure(const QString &ItemCode, const QString &FromUnit, QString &ToUnit, double &ToQty,
                         double &FromQty)
{
    TfrmChangeUOM dialog(ItemCode, FromUnit, FromQty, QApplication::activeWindow());
    dialog.exec();
    // The boxes are read after a cancel too, so the caller has to test the returned flag before
    // using the values. A from-quantity that cannot be read comes back as 0.
    ToUnit = dialog.edtToUnit->text();
    FromQty = QLocale::c().toDouble(dialog.edtFromQty->text().trimmed());
    if (!dialog.edtToQty->text().trimmed().isEmpty())
        ToQty = QLocale::c().toDouble(dialog.edtToQty->text().trimmed());
    return dialog.confirmed();
}

} // namespace inventory
