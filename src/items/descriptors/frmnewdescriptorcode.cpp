/*
 * Asks how a new descriptor is to be made and hands the answer back as a plain struct. The edits
 * are bound to one row of an in-memory table, and the two new-code edits share a field of it, so
 * the radio buttons decide which controls are enabled and which values count. AskNewDescriptorCode
 * runs the dialog on the stack; Create posts the row, has it checked, and either accepts or puts
 * the focus on the refused field. The result is read from the row after exec returns and before
 * the dialog, which owns the table, goes away.
 */
#include "items/descriptors/frmnewdescriptorcode.h"

#include "common/datasetops.h"
#include "common/lookupeditors.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "items/descriptors/descriptorrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kNewCode = QStringLiteral("NewItemCode");
const QString kCopyFrom = QStringLiteral("CopiedFromItemCode");
const QString kIncCust = QStringLiteral("IncCustPricing");
const QString kIncSupp = QStringLiteral("IncSuppPricing");

// Both new-code edits come from here and are bound to the same NewItemCode field, so a code typed
// in one mode is still there after a switch to the other.
ui::TDBEdit *codeEdit(QWidget *parent, const QString &name, db::DataSet *table)
{
    auto *edit = new ui::TDBEdit(parent);
    edit->setObjectName(name);
    // The limit equals the length of the NewItemCode field added in the constructor; change the
    // two together.
    edit->setMaxLength(50);
    edit->setDataBinding(table, kNewCode);
    return edit;
}

} // namespace

TfrmNewDescriptorCode::TfrmNewDescriptorCode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDescriptorCode"));
    setWindowTitle(QStringLiteral("Descriptor Code Creation"));
    setModal(true);

    tblNewCode = new db::MemTable(this);
    tblNewCode->setObjectName(QStringLiteral("tblNewCode"));
    tblNewCode->addField(kNewCode, db::FieldType::VarChar, 50);
    tblNewCode->addField(kCopyFrom, db::FieldType::VarChar, 50);
    tblNewCode->addField(kIncCust, db::FieldType::Boolean);
    tblNewCode->addField(kIncSupp, db::FieldType::Boolean);
    tblNewCode->open();
    tblNewCode->append();
    // The flags start as false rather than null, so a box nobody touches reads as a plain no.
    for (const QString &flag : {kIncCust, kIncSupp})
        tblNewCode->fieldByName(flag).setValue(false);

    auto *layout = new QVBoxLayout(this);

    // Both radio buttons have the dialog as parent, and Qt makes sibling radio buttons exclusive:
    // checking one unchecks the other. setFromScratch relies on this.
    rbFromScratch = new QRadioButton(QStringLiteral("Create Descriptor From Scratch"), this);
    rbFromScratch->setObjectName(QStringLiteral("rbFromScratch"));
    layout->addWidget(rbFromScratch);
    auto *scratch = new QFormLayout;
    edtNewCode = codeEdit(this, QStringLiteral("edtNewCode"), tblNewCode);
    // An apostrophe typed into a new code becomes a back-quote.
    connect(edtNewCode, &QLineEdit::textEdited, this, [this] { common::DeQuoteTextPropertiesChange(edtNewCode); });
    scratch->addRow(QStringLiteral("New Descriptor Code"), edtNewCode);
    layout->addLayout(scratch);

    rbCopy = new QRadioButton(QStringLiteral("Copy Descriptor from another "), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    layout->addWidget(rbCopy);
    auto *copy = new QFormLayout;
    edtCopyFrom = new ui::TButtonEdit(this);
    edtCopyFrom->setObjectName(QStringLiteral("edtCopyFrom"));
    edtCopyFrom->setRepositoryItem(core::kEditOneButtonLookup);
    edtCopyFrom->setTag(1010);
    edtCopyFrom->setDataBinding(tblNewCode, kCopyFrom);
    copy->addRow(QStringLiteral("Descriptor Code to be Copied"), edtCopyFrom);
    edtCopyNewCode = codeEdit(this, QStringLiteral("edtCopyNewCode"), tblNewCode);
    copy->addRow(QStringLiteral("New Descriptor Code"), edtCopyNewCode);
    cbxIncCustPricing = new ui::TDBCheckBox(QStringLiteral("Include Customer Pricing"), this);
    cbxIncCustPricing->setObjectName(QStringLiteral("cbxIncCustPricing"));
    cbxIncCustPricing->setDataBinding(tblNewCode, kIncCust);
    cbxIncSuppPricing = new ui::TDBCheckBox(QStringLiteral("Include Supplier Pricing"), this);
    cbxIncSuppPricing->setObjectName(QStringLiteral("cbxIncSuppPricing"));
    cbxIncSuppPricing->setDataBinding(tblNewCode, kIncSupp);
    copy->addRow(cbxIncCustPricing);
    copy->addRow(cbxIncSuppPricing);
    layout->addLayout(copy);

    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    strip->addWidget(btnCreate);
    strip->addWidget(btnCancel);
    layout->addLayout(strip);

    // A switch toggles both buttons, one off and one on. Reacting only to the one that goes on
    // runs setFromScratch once per switch, with the new mode.
    connect(rbFromScratch, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setFromScratch(true);
    });
    connect(rbCopy, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setFromScratch(false);
    });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    rbFromScratch->setChecked(true);
    setFromScratch(true);
}

bool TfrmNewDescriptorCode::fromScratch() const
{
    return rbFromScratch->isChecked();
}

// Can be called from code as well as by the buttons. When the mode differs, setChecked emits
// toggled at once and so calls this method again; the inner call finds the button already right
// and does not recurse further, and the rest of the outer call merely repeats the same settings.
void TfrmNewDescriptorCode::setFromScratch(bool FromScratch)
{
    if (rbFromScratch->isChecked() != FromScratch)
        (FromScratch ? rbFromScratch : rbCopy)->setChecked(true);
    // A source code left over from copy mode is cleared. The row may have been posted by a refused
    // Create, so it is put back into editing before the value is set.
    if (FromScratch && !tblNewCode->fieldByName(kCopyFrom).asString().isEmpty()) {
        common::EnsureDataSetEditing(*tblNewCode);
        tblNewCode->fieldByName(kCopyFrom).setValue(QString());
    }
    edtNewCode->setEnabled(FromScratch);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCopyFrom, edtCopyNewCode, cbxIncCustPricing, cbxIncSuppPricing})
        w->setEnabled(!FromScratch);
}

void TfrmNewDescriptorCode::btnCreateClick()
{
    // The check below reads the row, not the edits, so the row is posted first.
    common::PostDataSetWithRetry(*tblNewCode);
    const bool scratch = fromScratch();
    const NewCodeRefusal refusal = CheckNewDescriptorCode(scratch, tblNewCode->fieldByName(kNewCode).asString(),
                                                          scratch ? QString() : tblNewCode->fieldByName(kCopyFrom).asString());
    if (refusal.field == NewCodeField::None) {
        accept();
        return;
    }
    core::ShowMessageDialog(refusal.message, core::MsgKind::Warning, ui::BtnOK);
    // The code edit of the other mode is disabled and could not take the focus, so a refused new
    // code leads to the edit of the mode in use.
    QLineEdit *focus = refusal.field == NewCodeField::CopyFrom ? static_cast<QLineEdit *>(edtCopyFrom)
                                                               : (scratch ? edtNewCode : edtCopyNewCode);
    focus->setFocus();
    focus->selectAll();
}

// When the dialog is not accepted, the struct comes back with its defaults: blank codes and both
// flags false.
NewDescriptorCode AskNewDescriptorCode(QWidget *Parent)
{
    TfrmNewDescriptorCode dialog(Parent);
    common::PrepareScreen(&dialog);
    NewDescriptorCode r;
    r.Accepted = dialog.exec() == QDialog::Accepted;
    if (!r.Accepted)
        return r;
    db::MemTable &t = *dialog.tblNewCode;
    r.NewCode = t.fieldByName(kNewCode).asString();
    r.CopyFromCode = dialog.fromScratch() ? QString() : t.fieldByName(kCopyFrom).asString();
    // The check boxes keep their ticks when the user goes back to scratch, so the mode is tested
    // again here: customer pricing ticked in copy mode and then left still gives false.
    r.IncludeCustomerPricing = !dialog.fromScratch() && t.fieldByName(kIncCust).asBool();
    r.IncludeSupplierPricing = !dialog.fromScratch() && t.fieldByName(kIncSupp).asBool();
    return r;
}

} // namespace items
