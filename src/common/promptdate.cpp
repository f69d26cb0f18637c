#include "common/promptdate.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace common {

bool PromptDate(const QString &Prompt, QDate &Date)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("frmPromptDate"));
    dialog.setWindowTitle(QStringLiteral("Select Date"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(Prompt, &dialog);
    label->setObjectName(QStringLiteral("lblPrompt"));
    auto *edit = new QDateEdit(Date.isValid() ? Date : QDate::currentDate(), &dialog);
    edit->setObjectName(QStringLiteral("dtePromptDate"));
    edit->setCalendarPopup(true);
    edit->setAccessibleName(Prompt);
    label->setBuddy(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("bbPromptDate"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Date = edit->date();
    return true;
}

} // namespace common
