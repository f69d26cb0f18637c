#include "common/frmnewoutputlayout.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace common {

bool AskNewOutputLayout(QString &LayoutName, QString &Description)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("frmNewOutputLayout"));
    dialog.setWindowTitle(QStringLiteral("New Output Layout"));
    auto *form = new QFormLayout(&dialog);
    auto *name = new QLineEdit(LayoutName, &dialog);
    name->setObjectName(QStringLiteral("edtLayoutName"));
    auto *description = new QLineEdit(Description, &dialog);
    description->setObjectName(QStringLiteral("edtDescription"));
    form->addRow(QStringLiteral("Layout Name"), name);
    form->addRow(QStringLiteral("Description"), description);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    LayoutName = name->text();
    Description = description->text();
    return true;
}

} // namespace common
