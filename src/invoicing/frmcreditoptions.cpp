/*
 * A modal dialog asks which of two kinds of credit to make from an invoice and returns the choice
 * as a number, 1 for the reversal and 2 for the direct credit. It creates no credit itself; the
 * caller of ChooseCreditOption acts on the number.
 */
#include "invoicing/frmcreditoptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

TfrmCreditOptions::TfrmCreditOptions(int Restriction, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCreditOptions"));
    setWindowTitle(QStringLiteral("Credit Options"));
    auto *column = new QVBoxLayout(this);
    // Both radio buttons have this box as parent, which is what makes Qt treat them as mutually
    // exclusive.
    auto *box = new QGroupBox(this);
    auto *choices = new QVBoxLayout(box);
    rbReversal = new QRadioButton(QStringLiteral("Create a Reversal Financial Credit for the selected Invoice"), box);
    rbReversal->setObjectName(QStringLiteral("rbReversal"));
    rbDirectCredit = new QRadioButton(QStringLiteral("Create a Direct Credit using the Invoice as a Template"), box);
    rbDirectCredit->setObjectName(QStringLiteral("rbDirectCredit"));
    choices->addWidget(rbReversal);
    choices->addWidget(rbDirectCredit);
    column->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGenerate = new QPushButton(QStringLiteral("Generate Credit"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnGenerate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    // Restriction 1 leaves only the reversal. Any other value keeps both choices open, with the
    // direct credit preselected.
    if (Restriction == 1) {
        rbReversal->setChecked(true);
        rbDirectCredit->setEnabled(false);
    } else {
        rbDirectCredit->setChecked(true);
    }
    connect(btnGenerate, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Restriction 1 gives 1; with Restriction 0 and no click the answer is 2.
int TfrmCreditOptions::chosenOption() const
{
    return rbDirectCredit->isChecked() && rbDirectCredit->isEnabled() ? 2 : 1;
}

// Option is written only on acceptance, so after Cancel or Escape the caller's value is unchanged.
bool ChooseCreditOption(int Restriction, int &Option)
{
    TfrmCreditOptions dialog(Restriction, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Option = dialog.chosenOption();
    return true;
}

} // namespace invoicing
