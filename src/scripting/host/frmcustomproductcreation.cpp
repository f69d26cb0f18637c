#include "scripting/host/frmcustomproductcreation.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace scripting {

namespace {

// The lookup of the items sourced "Custom".
constexpr int kCustomItemLookup = 1105;

ui::TButtonEdit *customItemBox(QWidget *Parent, const char *Name)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(kCustomItemLookup);
    e->setMaxLength(50);
    e->setMinimumWidth(260);
    return e;
}

} // namespace

TfrmCustomProductCreation::TfrmCustomProductCreation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustomProductCreation"));
    setWindowTitle(QStringLiteral("Custom Product Creation"));
    auto *column = new QVBoxLayout(this);
    rbFromScratch = new QRadioButton(QStringLiteral("Create Custom Product from scratch"), this);
    rbFromScratch->setObjectName(QStringLiteral("rbFromScratch"));
    rbFromScratch->setChecked(true);
    rbCopyDesign = new QRadioButton(QStringLiteral("Copy Custom Product Design from another Item"), this);
    rbCopyDesign->setObjectName(QStringLiteral("rbCopyDesign"));
    edtItemCode = customItemBox(this, "edtItemCode");
    edtCopyFrom = customItemBox(this, "edtCopyFrom");
    edtCopyTo = customItemBox(this, "edtCopyTo");

    column->addWidget(rbFromScratch);
    auto *scratch = new QFormLayout;
    scratch->setContentsMargins(24, 0, 0, 8);
    scratch->addRow(QStringLiteral("Item Code"), edtItemCode);
    column->addLayout(scratch);
    column->addWidget(rbCopyDesign);
    auto *copy = new QFormLayout;
    copy->setContentsMargins(24, 0, 0, 8);
    copy->addRow(QStringLiteral("Select an Item with an existing Custom Design"), edtCopyFrom);
    copy->addRow(QStringLiteral("Copy Custom Design to..."), edtCopyTo);
    column->addLayout(copy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(rbFromScratch, &QRadioButton::toggled, this, [this] { optionChanged(); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    optionChanged();
}

bool TfrmCustomProductCreation::copyDesign() const
{
    return rbCopyDesign->isChecked();
}

void TfrmCustomProductCreation::optionChanged()
{
    const bool copy = copyDesign();
    edtItemCode->setEnabled(!copy);
    edtCopyFrom->setEnabled(copy);
    edtCopyTo->setEnabled(copy);
}

void TfrmCustomProductCreation::btnCreateClick()
{
    if (!copyDesign()) {
        if (edtItemCode->text().trimmed().isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("You must select an Item"), core::MsgKind::Error, ui::BtnOK);
            edtItemCode->setFocus();
            return;
        }
    } else if (edtCopyFrom->text().trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please select an Item to copy the Design from"),
                                core::MsgKind::Information, ui::BtnOK);
        return;
    } else if (edtCopyTo->text().trimmed().isEmpty()) {
        // A copy needs the item it is for as a new design does.
        core::ShowMessageDialog(QStringLiteral("You must select an Item"), core::MsgKind::Error, ui::BtnOK);
        edtCopyTo->setFocus();
        return;
    }
    accept();
}

bool ShowCustomProductCreation(QString &ItemCode, bool &CopyDesign, QString &CopyFrom, QString &CopyTo)
{
    TfrmCustomProductCreation f;
    f.edtItemCode->setText(ItemCode);
    f.edtCopyFrom->setText(CopyFrom);
    f.edtCopyTo->setText(CopyTo);
    if (CopyDesign)
        f.rbCopyDesign->setChecked(true);
    common::PrepareScreen(&f, -1, QString());
    if (f.exec() != QDialog::Accepted)
        return false;
    CopyDesign = f.copyDesign();
    ItemCode = f.edtItemCode->text().trimmed();
    CopyFrom = f.edtCopyFrom->text().trimmed();
    CopyTo = f.edtCopyTo->text().trimmed();
    return true;
}

} // namespace scripting
