/*
 * Builds a small modal date dialog and runs it for a caller, who passes in a prompt and a start
 * date and gets back the date left in the editor.
 */
#include "documents/frmselectdate.h"
#include "documents/dialogeditors.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

TfrmSelectDate::TfrmSelectDate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectDate"));
    setWindowTitle(QStringLiteral("Select Date"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(kSelectInvoiceDatePrompt, this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(lblPrompt);
    edtDate = new QDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setCalendarPopup(true);
    edtDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblPrompt->setBuddy(edtDate);
    layout->addWidget(edtDate);
    AddOkCancelButtons(this, layout, btnOK, btnCancel);
}

bool AskDate(const QString &Prompt, QDate &Date)
{
    TfrmSelectDate dialog(QApplication::activeWindow());
    dialog.lblPrompt->setText(Prompt);
    // An invalid Date, such as a default-constructed one, starts the editor at today. Date
    // therefore comes back valid even when it went in invalid and the user cancelled.
    dialog.edtDate->setDate(Date.isValid() ? Date : QDate::currentDate());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Date = dialog.edtDate->date();
    return accepted;
}

} // namespace documents
