/*
 * Asks for a document number and won't close on OK while a record already holds it.
 * TTypedNumberDialog does the work from a set of texts that also names the table and field to
 * search; TfrmInvoiceNumber only supplies those for sales invoices. AskInvoiceNumber sets the
 * proposal, runs the dialog and then reads the box.
 */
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

TTypedNumberDialog::TTypedNumberDialog(const Texts &Texts, QWidget *parent) : QDialog(parent), m_texts(Texts)
{
    setObjectName(Texts.objectName);
    setWindowTitle(Texts.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(Texts.prompt, this);
    layout->addWidget(label);
    edtNumber = new QLineEdit(this);
    edtNumber->setObjectName(Texts.editName);
    // The limit also cuts text set by code, so a longer proposal loses its end.
    edtNumber->setMaxLength(15);
    label->setBuddy(edtNumber);
    layout->addWidget(edtNumber);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TTypedNumberDialog::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TTypedNumberDialog::startWith(const QString &Text)
{
    edtNumber->setText(Text);
    // The length comes from the box, not from Text, because the box may have cut it: a Text of 20
    // characters leaves 15 and the caret goes to 15.
    edtNumber->setCursorPosition(int(edtNumber->text().size()));
}

void TTypedNumberDialog::okClicked()
{
    // With the flag set, " 1001 " becomes "1001" in the box itself, so the caller reads the same
    // text that was checked.
    if (m_texts.trimsTyped)
        edtNumber->setText(edtNumber->text().trimmed());
    if (common::RecordExists(m_texts.table, m_texts.field, edtNumber->text().trimmed())) {
        core::ShowMessageDialog(m_texts.takenMessage, core::MsgKind::Information, ui::BtnOK);
        edtNumber->setFocus();
        edtNumber->selectAll();
        // Leaving before accept() keeps the dialog open for another try.
        return;
    }
    accept();
}

TfrmInvoiceNumber::TfrmInvoiceNumber(QWidget *parent)
    : TTypedNumberDialog({QStringLiteral("frmInvoiceNumber"), QStringLiteral("Invoice Number"),
                          QStringLiteral("Please type an Invoice Number"), QStringLiteral("edtInvoiceNo"),
                          QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("INVOICENUMBER"),
                          QStringLiteral("Sorry, this Invoice Number exists"), true},
                         parent)
{
    // A second name for the same box, not another control.
    edtInvoiceNo = edtNumber;
}

QString AskInvoiceNumber(const QString &Proposal)
{
    TfrmInvoiceNumber dialog(QApplication::activeWindow());
    dialog.startWith(Proposal);
    dialog.exec();
    return dialog.edtInvoiceNo->text();
}

} // namespace documents
