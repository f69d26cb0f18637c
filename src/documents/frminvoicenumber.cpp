#include "documents/frminvoicenumber.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

TfrmInvoiceNumber::TfrmInvoiceNumber(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInvoiceNumber"));
    setWindowTitle(QStringLiteral("Invoice Number"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Please type an Invoice Number"), this);
    layout->addWidget(label);
    edtInvoiceNo = new QLineEdit(this);
    edtInvoiceNo->setObjectName(QStringLiteral("edtInvoiceNo"));
    edtInvoiceNo->setMaxLength(15);
    label->setBuddy(edtInvoiceNo);
    layout->addWidget(edtInvoiceNo);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmInvoiceNumber::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmInvoiceNumber::okClicked()
{
    edtInvoiceNo->setText(edtInvoiceNo->text().trimmed());
    if (common::RecordExists(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER"),
                             edtInvoiceNo->text())) {
        core::ShowMessageDialog(QStringLiteral("Sorry, this Invoice Number exists"), core::MsgKind::Information,
                                ui::BtnOK);
        edtInvoiceNo->setFocus();
        edtInvoiceNo->selectAll();
        return;
    }
    accept();
}

QString AskInvoiceNumber(const QString &Proposal)
{
    TfrmInvoiceNumber dialog(QApplication::activeWindow());
    dialog.edtInvoiceNo->setText(Proposal);
    dialog.edtInvoiceNo->setCursorPosition(int(Proposal.size()));
    dialog.exec();
    return dialog.edtInvoiceNo->text();
}

} // namespace documents
