/*
 * Asks for the amount of a whole line in a small modal dialog and turns such an amount into a
 * receipt's unit price. AskExtendedLinePrice runs the dialog and reads the amount back;
 * ReceiptUnitPriceFromExtended is plain arithmetic that needs no dialog.
 */
#include "purchasing/frmextlineprice.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

TfrmExtLinePrice::TfrmExtLinePrice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExtLinePrice"));
    setWindowTitle(QStringLiteral("Extended Unit Price"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtExtendedPrice = new QLineEdit(this);
    edtExtendedPrice->setObjectName(QStringLiteral("edtExtendedPrice"));
    edtExtendedPrice->setAlignment(Qt::AlignRight);
    auto *validator = new QDoubleValidator(edtExtendedPrice);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setDecimals(4);
    edtExtendedPrice->setValidator(validator);
    form->addRow(QStringLiteral("Extended Line unit Price"), edtExtendedPrice);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

db::Decimal TfrmExtLinePrice::value() const
{
    db::Decimal amount;
    const QString text = edtExtendedPrice->text().trimmed();
    // The reading by the widget's locale comes first, so a text that both readings accept takes
    // the locale's meaning. The plain reading serves only where that one fails, and when both fail
    // the amount is 0.
    if (db::Decimal::fromLocaleString(text, locale(), &amount) || db::Decimal::fromString(text, &amount))
        return amount;
    return db::Decimal(0);
}

bool AskExtendedLinePrice(db::Decimal &Value)
{
    TfrmExtLinePrice dialog(QApplication::activeWindow());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read on Cancel too, so a caller must go by the result and not by Value to know whether the
    // amount counts.
    Value = dialog.value();
    return ok;
}

db::Decimal ReceiptUnitPriceFromExtended(const db::Decimal &Amount, const db::Decimal &ReceiptQty)
{
    // Quantity 0 is replaced by 1 before the division: 100 over 3 gives 33.3333, and 100 over 0
    // gives 100.
    return Amount.dividedBy(ReceiptQty.isZero() ? db::Decimal(1) : ReceiptQty, 4);
}

} // namespace purchasing
