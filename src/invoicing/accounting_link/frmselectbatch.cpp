/*
 * Asks for one batch number in a small modal dialog and hands it back as an integer. The dialog
 * itself only collects text; SelectBatchNumber runs it and does the conversion.
 */
#include "invoicing/accounting_link/frmselectbatch.h"

#include "core/editrepository.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

TfrmSelectBatch::TfrmSelectBatch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectBatch"));
    setWindowTitle(QStringLiteral("Select Batch"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Please select a Batch to Re-Process"), this));
    edtBatchNo = new ui::TButtonEdit(this);
    edtBatchNo->setObjectName(QStringLiteral("edtBatchNo"));
    edtBatchNo->setRepositoryItem(core::kEditOneButtonLookup);
    edtBatchNo->setTag(1125);
    column->addWidget(edtBatchNo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Declared in frmaccountinglink.h, so callers need not know the dialog class. BatchNo is written
// only on success and keeps the caller's value after Cancel or unusable input.
bool SelectBatchNumber(int &BatchNo)
{
    TfrmSelectBatch dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool ok = false;
    // Surrounding blanks are dropped, so " 42 " gives 42. Empty text, "12a" or a number too large
    // for int clears ok and ends like Cancel. Whether such a batch exists is not checked here.
    const int number = dialog.edtBatchNo->text().trimmed().toInt(&ok);
    if (!ok)
        return false;
    BatchNo = number;
    return true;
}

} // namespace invoicing
