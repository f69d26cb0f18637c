/*
 * Asks for a new task name in a modal dialog and closes on OK only when the name passes two
 * checks. ChangeTaskName is the way in: it runs the dialog over the active window and hands the
 * typed text back through its reference parameter. The OK button leads to okClicked, which either
 * refuses with a message and keeps the dialog open or accepts, while Cancel rejects without
 * checking.
 */
#include "jobs/frmchangetaskname.h"

#include "core/messagedialog.h"
#include "documents/jobtasks.h"
#include "jobs/jobservices.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobs {

TfrmChangeTaskName::TfrmChangeTaskName(const QString &OrderNumber, const QString &OldName, QWidget *parent)
    : QDialog(parent), m_orderNumber(OrderNumber)
{
    setObjectName(QStringLiteral("frmChangeTaskName"));
    setWindowTitle(QStringLiteral("Change Task Name"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please type a new Task name for:"), this));
    lblOldName = new QLabel(OldName, this);
    lblOldName->setObjectName(QStringLiteral("lblOldName"));
    QFont bold = lblOldName->font();
    bold.setBold(true);
    lblOldName->setFont(bold);
    layout->addWidget(lblOldName);
    edtTaskName = new QLineEdit(this);
    edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
    // The width of the task key.
    edtTaskName->setMaxLength(50);
    layout->addWidget(edtTaskName);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK goes through okClicked and not straight to accept, since accept would close the dialog
    // with an unchecked name.
    connect(btnOK, &QPushButton::clicked, this, &TfrmChangeTaskName::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmChangeTaskName::okClicked()
{
    QString refusal;
    if (edtTaskName->text().trimmed().isEmpty())
        refusal = QStringLiteral("Please enter a Task Name");
    else if (documents::JobTaskNameTaken(m_orderNumber, edtTaskName->text()))
        refusal = QStringLiteral("This Task Name already exists in this Job, please type another");
    // An empty refusal means both checks passed. Otherwise the dialog stays open with the typed
    // text intact and the cursor back in the edit, ready for another try.
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
        edtTaskName->setFocus();
        return;
    }
    accept();
}

bool ChangeTaskName(const QString &OrderNumber, QString &TaskName)
{
    TfrmChangeTaskName dialog(OrderNumber, TaskName, QApplication::activeWindow());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The text is copied back on either outcome, as typed and untrimmed, so a caller must look at
    // the result before using TaskName.
    TaskName = dialog.edtTaskName->text();
    return accepted;
}

} // namespace jobs
