/*
 * Asks for the name of a new customer asset, entered on its own or together with an existing asset
 * to copy, and returns the answers without writing to the asset table. The one row of the
 * in-memory tblNew_ holds the answers: the edits are bound to it, setCopyMode clears the part that
 * does not apply, and btnOKClick posts and checks it. ShowNewCustomerAsset runs the dialog modally
 * and reads the row back while the form still exists. The registered open routine wraps the same
 * call for callers that go by name.
 */
#include "crm/assets/frmnewcustomerasset.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace crm {

namespace {

// Every customer asset, whatever its customer or status.
constexpr int kAllCustomerAssetsLookup = 1055;

// Field names of the in-memory row only, not columns of the asset table. The bindings, the checks
// and ShowNewCustomerAsset all use them.
const QString kNewAsset = QStringLiteral("NewAsset");
const QString kAssetNumber = QStringLiteral("AssetNumber");
const QString kCopiedFrom = QStringLiteral("CopiedFromAsset");
const QString kIncSchedule = QStringLiteral("IncPlannedSchedule");

QPointer<TfrmNewCustomerAsset> frmNewCustomerAsset;

} // namespace

TfrmNewCustomerAsset::TfrmNewCustomerAsset(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewCustomerAsset"));
    setWindowTitle(QStringLiteral("Customer Asset Creation"));

    // The lengths are those of the asset master's columns.
    tblNew_ = new db::MemTable(this);
    tblNew_->setObjectName(QStringLiteral("tblNew_"));
    tblNew_->addField(kNewAsset, db::FieldType::VarChar, 90);
    tblNew_->addField(kAssetNumber, db::FieldType::VarChar, 30);
    tblNew_->addField(kCopiedFrom, db::FieldType::VarChar, 90);
    tblNew_->addField(kIncSchedule, db::FieldType::Boolean);
    tblNew_->open();
    tblNew_->append();
    // Every field starts with a value, so an answer the user never touches reads as an empty
    // string, or false for the check box, and not as null.
    for (const QString &f : {kNewAsset, kAssetNumber, kCopiedFrom})
        tblNew_->fieldByName(f).setValue(QString());
    tblNew_->fieldByName(kIncSchedule).setValue(false);

    auto *layout = new QVBoxLayout(this);

    // Both radio buttons are children of the dialog itself, not of the group boxes, so Qt treats
    // them as one exclusive pair. Moving one into its group box would let both be checked
    // together.
    rbScratch = new QRadioButton(QStringLiteral("Create Asset From Scratch"), this);
    rbScratch->setObjectName(QStringLiteral("rbScratch"));
    layout->addWidget(rbScratch);
    grpScratch = new QGroupBox(this);
    grpScratch->setObjectName(QStringLiteral("grpScratch"));
    auto *scratch = new QFormLayout(grpScratch);
    edtNewAsset = new ui::TDBEdit(grpScratch);
    edtNewAsset->setObjectName(QStringLiteral("edtNewAsset"));
    // edtCopyNewAsset is bound to this same field, so there is one new name whichever half is in
    // use. A name such as "Pump 7" entered from scratch is still the new name after switching to
    // copying.
    edtNewAsset->setDataBinding(tblNew_, kNewAsset);
    scratch->addRow(QStringLiteral("New Customer Asset"), edtNewAsset);
    layout->addWidget(grpScratch);

    rbCopy = new QRadioButton(QStringLiteral("Copy Asset from another "), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    layout->addWidget(rbCopy);
    grpCopy = new QGroupBox(this);
    grpCopy->setObjectName(QStringLiteral("grpCopy"));
    auto *copy = new QFormLayout(grpCopy);
    edtCopyFromAsset = new ui::TButtonEdit(grpCopy);
    edtCopyFromAsset->setObjectName(QStringLiteral("edtCopyFromAsset"));
    edtCopyFromAsset->setRepositoryItem(core::kEditTwoButtonLookup);
    edtCopyFromAsset->setTag(kAllCustomerAssetsLookup);
    edtCopyFromAsset->setDataBinding(tblNew_, kCopiedFrom);
    copy->addRow(QStringLiteral("Customer Asset to be Copied"), edtCopyFromAsset);
    edtCopyNewAsset = new ui::TDBEdit(grpCopy);
    edtCopyNewAsset->setObjectName(QStringLiteral("edtCopyNewAsset"));
    edtCopyNewAsset->setDataBinding(tblNew_, kNewAsset);
    copy->addRow(QStringLiteral("New Customer Asset"), edtCopyNewAsset);
    edtAssetNumber = new ui::TDBEdit(grpCopy);
    edtAssetNumber->setObjectName(QStringLiteral("edtAssetNumber"));
    edtAssetNumber->setDataBinding(tblNew_, kAssetNumber);
    copy->addRow(QStringLiteral("Asset Number"), edtAssetNumber);
    chbxIncPlannedSchedule = new ui::TDBCheckBox(QStringLiteral("Copy Planned Schedule"), grpCopy);
    chbxIncPlannedSchedule->setObjectName(QStringLiteral("chbxIncPlannedSchedule"));
    chbxIncPlannedSchedule->setDataBinding(tblNew_, kIncSchedule);
    copy->addRow(chbxIncPlannedSchedule);
    layout->addWidget(grpCopy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Create"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // A switch makes both buttons emit toggled, one with false and one with true. Acting only on
    // true runs setCopyMode once, for the mode just chosen.
    connect(rbScratch, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setCopyMode(false);
    });
    connect(rbCopy, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setCopyMode(true);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the connections and after all edits are built, because checking the button emits
    // toggled and setCopyMode touches the edits of both halves.
    rbScratch->setChecked(true);
    setCopyMode(false);
}

TfrmNewCustomerAsset::~TfrmNewCustomerAsset() = default;

bool TfrmNewCustomerAsset::copyMode() const
{
    return rbCopy->isChecked();
}

// Enables the edits of one half and disables those of the other; the radio buttons stay usable.
// Going to scratch blanks the source asset, the asset number and the schedule choice, while the
// new name is kept. Going to copy changes no values.
void TfrmNewCustomerAsset::setCopyMode(bool copy)
{
    // What was typed into the asset to copy is neither checked nor kept
    // once it is disabled.
    if (!copy)
        edtCopyFromAsset->setModified(false);
    for (QWidget *w : {static_cast<QWidget *>(edtCopyFromAsset), static_cast<QWidget *>(edtCopyNewAsset),
                       static_cast<QWidget *>(edtAssetNumber), static_cast<QWidget *>(chbxIncPlannedSchedule)})
        w->setEnabled(copy);
    edtNewAsset->setEnabled(!copy);
    // A refused "Create" has already posted the row, so it must be put back into editing before
    // its fields can be set.
    if (!copy) {
        // From scratch nothing is copied.
        common::EnsureDataSetEditing(*tblNew_);
        tblNew_->fieldByName(kCopiedFrom).setValue(QString());
        tblNew_->fieldByName(kAssetNumber).setValue(QString());
        tblNew_->fieldByName(kIncSchedule).setValue(false);
        edtNewAsset->setFocus();
    } else {
        edtCopyFromAsset->setFocus();
    }
}

// Shows the message and returns to the edit at fault; the dialog stays open because the caller
// returns without accept. The text is selected, where the edit is a QLineEdit, so that typing
// replaces it.
void TfrmNewCustomerAsset::refuse(const QString &message, QWidget *edit)
{
    core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
}

// Checks the answers in a fixed order and stops at the first that fails: the name already in use,
// then, when copying, the asset to copy, then a blank name. Only a run through all of them reaches
// accept.
void TfrmNewCustomerAsset::btnOKClick()
{
    // An asset typed into the lookup edit and not left yet counts too.
    if (!ui::commitFocusedButtonEdit(this))
        return;
    // Posted before anything is read, so the checks and the caller see the same finished row.
    common::PostDataSetWithRetry(*tblNew_);
    const QString newAsset = tblNew_->fieldByName(kNewAsset).asString();
    const bool copy = copyMode();
    // Both name edits show the same field, but only the one of the current mode is enabled and can
    // take the focus after a refusal.
    QWidget *nameEdit = copy ? static_cast<QWidget *>(edtCopyNewAsset) : static_cast<QWidget *>(edtNewAsset);
    if (common::RecordExists(QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("CUSTASSETNAME"), newAsset)) {
        refuse(QStringLiteral("Sorry - The Customer Asset already exists"), nameEdit);
        return;
    }
    if (!copy) {
        // Trimming serves the blank test only: a name of three spaces is refused, while an
        // accepted name is returned as typed.
        if (newAsset.trimmed().isEmpty()) {
            refuse(QStringLiteral("Please enter a New Customer Asset"), nameEdit);
            return;
        }
    } else {
        if (tblNew_->fieldByName(kCopiedFrom).asString().trimmed().isEmpty()) {
            refuse(QStringLiteral("Please select the Customer Asset to be Copied"), edtCopyFromAsset);
            return;
        }
        if (newAsset.trimmed().isEmpty()) {
            refuse(QStringLiteral("Please enter a New Customer Asset name"), nameEdit);
            return;
        }
    }
    accept();
}

// Returns true only when the dialog was accepted. The four outputs are overwritten after a cancel
// as well, so callers must look at the result before using them.
bool ShowNewCustomerAsset(QString &NewAsset, QString &AssetNumber, QString &CopiedFromAsset,
                          bool &IncludePlannedSchedule)
{
    // Stays false if the callback below is never run.
    bool ok = false;
    common::RunModalScreen<TfrmNewCustomerAsset>(
        frmNewCustomerAsset, [] { return new TfrmNewCustomerAsset(QApplication::activeWindow()); },
        [&](TfrmNewCustomerAsset &Form) {
            ok = Form.result() == QDialog::Accepted;
            db::MemTable &r = *Form.tblNew_;
            NewAsset = r.fieldByName(kNewAsset).asString();
            AssetNumber = r.fieldByName(kAssetNumber).asString();
            CopiedFromAsset = r.fieldByName(kCopiedFrom).asString();
            IncludePlannedSchedule = r.fieldByName(kIncSchedule).asBool();
        });
    return ok;
}

void RegisterNewCustomerAssetScreen()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), [](const QVariantList &) {
        QString newAsset, assetNumber, copyFrom;
        bool includeSchedule = false;
        const bool ok = ShowNewCustomerAsset(newAsset, assetNumber, copyFrom, includeSchedule);
        // The order differs from the parameters of ShowNewCustomerAsset: 0 is the result, 1 the
        // new name, 2 the asset copied from, 3 the schedule choice and 4 the asset number. Callers
        // read by position, so a new value belongs at the end.
        return QVariant(QVariantList{ok, newAsset, copyFrom, includeSchedule, assetNumber});
    });
}

} // namespace crm
