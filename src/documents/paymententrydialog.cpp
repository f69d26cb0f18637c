/*
 * Runs a payment form over a one-row memory table and copies such a row into another dataset. A
 * derived dialog gets the table ready and then calls buildFields, which binds the inputs and
 * connects the events. From there field changes go to rowFieldChanged, and Accept has to pass
 * refusal before the dialog closes. TakeDialogRow does the copying as a separate step.
 */
#include "documents/paymententrydialog.h"

#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/formspec.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

TPaymentEntryDialog::TPaymentEntryDialog(const QString &FormName, const QString &Caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(FormName);
    setWindowTitle(Caption);
    tblPayNow_ = new db::MemTable(this);
    tblPayNow_->setObjectName(QStringLiteral("tblPayNow_"));
}

void TPaymentEntryDialog::buildFields(const ui::GroupSpec &Fields)
{
    auto *column = new QVBoxLayout(this);
    auto *fields = new QWidget(this);
    ui::TFormBuilder builder(tblPayNow_);
    builder.fillGroup(Fields, fields);
    column->addWidget(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAccept = new QPushButton(QStringLiteral("Accept"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    // A field that rowFieldChanged sets itself can raise this signal again, so an override has to
    // come to rest and not keep changing the row.
    connect(tblPayNow_, &db::DataSet::fieldChanged, this,
            [this](const QString &Field) { core::RunHandler([this, Field] { rowFieldChanged(Field); }); });
    connect(btnAccept, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acceptRow(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

void TPaymentEntryDialog::acceptRow()
{
    // Post first: a value still being edited must be in the row before refusal judges it.
    if (tblPayNow_->isEditing())
        tblPayNow_->post();
    const QString why = refusal();
    if (!why.isEmpty()) {
        core::ShowMessageDialog(why, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    accept();
}

void TakeDialogRow(db::DataSet &Source, db::DataSet &Target)
{
    if (Target.isEditing())
        Target.cancel();
    if (Target.isEmpty())
        Target.append();
    else
        Target.edit();
    // Fields are matched by name, so the column order may differ, but Target needs a field for
    // each one in Source.
    for (int i = 0; i < Source.fieldCount(); ++i) {
        db::Field &f = Source.field(i);
        Target.fieldByName(f.name()).setValue(f.value());
    }
    Target.post();
}

} // namespace documents
