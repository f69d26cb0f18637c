#include "setup/frmselectoption.h"

#include "core/messagedialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace setup {

TfrmSelectOption::TfrmSelectOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectOption"));
    setWindowTitle(QStringLiteral("Select Option"));
    auto *layout = new QVBoxLayout(this);
    rbSingle = new QRadioButton(QStringLiteral("Create Single Individual Job Orders per Service Requirement"), this);
    rbSingle->setObjectName(QStringLiteral("rbSingle"));
    rbGrouped = new QRadioButton(QStringLiteral("Create Grouped Job Orders for the same Customers and Job Types"), this);
    rbGrouped->setObjectName(QStringLiteral("rbGrouped"));
    // Neither is chosen until the user chooses.
    auto *group = new QButtonGroup(this);
    group->addButton(rbSingle);
    group->addButton(rbGrouped);
    layout->addWidget(rbSingle);
    layout->addWidget(rbGrouped);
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
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectOption::btnOKClick()
{
    if (!rbSingle->isChecked() && !rbGrouped->isChecked()) {
        core::ShowInformationMessage(kSelectAnOption);
        return;
    }
    Accepted = true;
    accept();
}

int TfrmSelectOption::Choice() const
{
    return rbSingle->isChecked() ? 0 : 1;
}

bool ShowSelectOption(int &Option)
{
    TfrmSelectOption form(QApplication::activeWindow());
    form.Accepted = false;
    form.exec();
    Option = form.Choice();
    return form.Accepted;
}

bool SelectJobCreationMode(int &Choice)
{
    return ShowSelectOption(Choice);
}

} // namespace setup
