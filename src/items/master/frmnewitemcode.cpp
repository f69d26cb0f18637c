/*
 * Asks for the code of a new item and whether to start it blank or copy another item, and hands
 * the answers back as a plain struct. AskNewItemCode builds the dialog, runs it modally and copies
 * the result out. What the user enters lives in the single row of tblNew_, to which the edits and
 * check boxes are bound, while the radio buttons decide through setCopyMode which of them are
 * enabled. btnOKClick posts that row and checks it, then either accepts or calls refuse and leaves
 * the dialog open.
 */
#include "items/master/frmnewitemcode.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "common/lookupeditors.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "items/master/itemrecord.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace items {

namespace {

constexpr int kItemsLookup = 1004;

// The same names create, bind and read the fields, so a change here reaches all three uses
// together.
const QString kNewItemCode = QStringLiteral("NewItemCode");
const QString kCopiedFrom = QStringLiteral("CopiedFromItemCode");

} // namespace

// The order of the steps matters: the table and its row come first because the controls bind to
// them, then the controls, then the connections, and last the initial mode, since setCopyMode uses
// controls of both groups.
TfrmNewItemCode::TfrmNewItemCode(bool AutoCode, const QString &ProposedCode, QWidget *parent)
    : QDialog(parent), m_autoCode(AutoCode)
{
    setObjectName(QStringLiteral("frmNewItemCode"));
    setWindowTitle(QStringLiteral("Item Code Creation"));

    tblNew_ = new db::MemTable(this);
    tblNew_->setObjectName(QStringLiteral("tblNew_"));
    tblNew_->addField(kNewItemCode, db::FieldType::VarChar, 50);
    tblNew_->addField(kCopiedFrom, db::FieldType::VarChar, 50);
    // These four names are repeated as literals in the loop that clears them, in the check box
    // bindings and in AskNewItemCode; a renamed field has to change in each of these places.
    for (const char *flag : {"IncCustPricing", "IncSuppPricing", "IncAddOnSales", "IncForecast"})
        tblNew_->addField(QLatin1String(flag), db::FieldType::Boolean);
    tblNew_->open();
    tblNew_->append();
    // With AutoCode false a proposed code is ignored and the user starts from an empty edit.
    tblNew_->fieldByName(kNewItemCode).setValue(AutoCode ? ProposedCode : QString());
    tblNew_->fieldByName(kCopiedFrom).setValue(QString());
    for (const char *flag : {"IncCustPricing", "IncSuppPricing", "IncAddOnSales", "IncForecast"})
        tblNew_->fieldByName(QLatin1String(flag)).setValue(false);

    auto *layout = new QVBoxLayout(this);

    // Both radio buttons have the dialog as parent, not their group boxes: Qt makes radio buttons
    // exclusive among siblings, so moving one into its group would let both be checked.
    rbScratch = new QRadioButton(QStringLiteral("Create Item From Scratch"), this);
    rbScratch->setObjectName(QStringLiteral("rbScratch"));
    layout->addWidget(rbScratch);
    grpScratch = new QGroupBox(this);
    grpScratch->setObjectName(QStringLiteral("grpScratch"));
    auto *scratch = new QFormLayout(grpScratch);
    edtNewCode = new ui::TDBEdit(grpScratch);
    edtNewCode->setObjectName(QStringLiteral("edtNewCode"));
    edtNewCode->setMaxLength(50);
    edtNewCode->setDataBinding(tblNew_, kNewItemCode);
    scratch->addRow(QStringLiteral("New Item Code"), edtNewCode);
    layout->addWidget(grpScratch);

    rbCopy = new QRadioButton(QStringLiteral("Copy Item from another "), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    layout->addWidget(rbCopy);
    grpCopy = new QGroupBox(this);
    grpCopy->setObjectName(QStringLiteral("grpCopy"));
    auto *copy = new QFormLayout(grpCopy);
    edtCopyFromCode = new ui::TButtonEdit(grpCopy);
    edtCopyFromCode->setObjectName(QStringLiteral("edtCopyFromCode"));
    edtCopyFromCode->setRepositoryItem(core::kEditTwoButtonLookup);
    edtCopyFromCode->setTag(kItemsLookup);
    edtCopyFromCode->setDataBinding(tblNew_, kCopiedFrom);
    copy->addRow(QStringLiteral("Item Code to be Copied"), edtCopyFromCode);
    // Bound to the same field as edtNewCode, so the record holds one new code whichever edit it
    // was typed in.
    edtCopyNewCode = new ui::TDBEdit(grpCopy);
    edtCopyNewCode->setObjectName(QStringLiteral("edtCopyNewCode"));
    edtCopyNewCode->setMaxLength(50);
    edtCopyNewCode->setDataBinding(tblNew_, kNewItemCode);
    copy->addRow(QStringLiteral("New Item Code"), edtCopyNewCode);
    auto box = [&](ui::TDBCheckBox *&target, const char *name, const char *caption, const char *field) {
        target = new ui::TDBCheckBox(QLatin1String(caption), grpCopy);
        target->setObjectName(QLatin1String(name));
        target->setDataBinding(tblNew_, QLatin1String(field));
        copy->addRow(target);
    };
    box(chbxIncCustPricing, "chbxIncCustPricing", "Include Customer Pricing", "IncCustPricing");
    box(chbxIncSuppPricing, "chbxIncSuppPricing", "Include Supplier Pricing", "IncSuppPricing");
    box(chbxIncAddOnSales, "chbxIncAddOnSales", "Include Add-On Sales", "IncAddOnSales");
    box(chbxIncForecast, "chbxIncForecast", "Include Forecast", "IncForecast");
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

    // A typed apostrophe becomes a back-quote in the scratch code, and
    // that is what the record holds.
    connect(edtNewCode, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for the user's typing and not for text set by code, so a replacement
        // made here does not start the handler again. For the same reason the changed text is
        // written to the field by hand.
        const QString before = edtNewCode->text();
        common::DeQuoteTextPropertiesChange(edtNewCode);
        if (edtNewCode->text() != before)
            edtNewCode->dataLink().write(edtNewCode->text());
    });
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

    // Checking the button already runs setCopyMode(false) through the toggled signal connected
    // above; the direct call repeats it with the same result.
    rbScratch->setChecked(true);
    setCopyMode(false);
}

TfrmNewItemCode::~TfrmNewItemCode() = default;

bool TfrmNewItemCode::copyMode() const
{
    // The radio button is the sole record of the mode. setCopyMode adapts the other controls to it
    // and checks no button itself.
    return rbCopy->isChecked();
}

void TfrmNewItemCode::setCopyMode(bool copy)
{
    // What was typed into the code to copy from is not checked or kept
    // once it is disabled.
    if (!copy)
        edtCopyFromCode->setModified(false);
    // Disabling a widget that has the focus takes the focus away, so the modified mark has to be
    // cleared before this line.
    edtCopyFromCode->setEnabled(copy);
    // With an automatic code both new-code edits stay disabled in either mode, which keeps the
    // proposed number as it is.
    edtCopyNewCode->setEnabled(copy && !m_autoCode);
    for (QWidget *w : {static_cast<QWidget *>(chbxIncCustPricing), static_cast<QWidget *>(chbxIncSuppPricing),
                       static_cast<QWidget *>(chbxIncAddOnSales), static_cast<QWidget *>(chbxIncForecast)})
        w->setEnabled(copy);
    edtNewCode->setEnabled(!copy && !m_autoCode);
    if (!copy) {
        // From scratch nothing is copied: the code to copy from goes.
        common::EnsureDataSetEditing(*tblNew_);
        // A refused Create has already posted the row, hence the return to editing before this
        // write.
        tblNew_->fieldByName(kCopiedFrom).setValue(QString());
    }
    // The focus comes last because a disabled widget cannot take it. From scratch with an
    // automatic code there is no edit to fill in, so the focus is left alone.
    if (copy)
        edtCopyFromCode->setFocus();
    else if (edtNewCode->isEnabled())
        edtNewCode->setFocus();
}

void TfrmNewItemCode::refuse(const QString &message, QWidget *edit)
{
    core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
}

void TfrmNewItemCode::btnOKClick()
{
    // A code typed into the lookup edit and not left yet counts too.
    if (!ui::commitFocusedButtonEdit(this))
        return;
    common::PostDataSetWithRetry(*tblNew_);
    const QString newCode = tblNew_->fieldByName(kNewItemCode).asString();
    const bool copy = copyMode();
    // Picks the edit that belongs to the current mode, so that a refusal leads back to where the
    // code was entered.
    QWidget *newCodeEdit = copy ? static_cast<QWidget *>(edtCopyNewCode) : static_cast<QWidget *>(edtNewCode);
    if (common::RecordExists(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), newCode)) {
        refuse(QStringLiteral("Sorry - The Item Code already exists"), newCodeEdit);
        return;
    }
    // When both codes are blank, this test runs before the one for the new code, so the user is
    // asked for the source item first.
    if (copy && tblNew_->fieldByName(kCopiedFrom).asString().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please select the Item Code to be Copied"), edtCopyFromCode);
        return;
    }
    // The trim serves the test alone: a code of blanks counts as missing, while newCode itself
    // keeps its blanks.
    if (newCode.trimmed().isEmpty()) {
        refuse(QStringLiteral("Please enter a New Item Code"), newCodeEdit);
        return;
    }
    accept();
}

NewItemCodeAnswer AskNewItemCode()
{
    const bool autoCode = core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("AUTOITEMCODE"));
    // The next number is fetched before the dialog is shown, so also when the user then cancels.
    const QString proposed = autoCode ? GetNextItemCode() : QString();
    // Over the screen that asks, which has the focus again afterwards.
    TfrmNewItemCode dialog(autoCode, proposed, QApplication::activeWindow());
    common::PrepareScreen(&dialog);
    NewItemCodeAnswer answer;
    answer.Accepted = dialog.exec() == QDialog::Accepted;
    // The table is a child of the dialog and goes with it at the end of this function, so the
    // answers are copied out here. After Cancel they are whatever the row holds by then; Accepted
    // tells the two cases apart.
    db::MemTable &r = *dialog.tblNew_;
    answer.NewItemCode = r.fieldByName(kNewItemCode).asString();
    answer.CopiedFromItemCode = r.fieldByName(kCopiedFrom).asString();
    answer.IncCustPricing = r.fieldByName(QStringLiteral("IncCustPricing")).asBool();
    answer.IncSuppPricing = r.fieldByName(QStringLiteral("IncSuppPricing")).asBool();
    answer.IncAddOnSales = r.fieldByName(QStringLiteral("IncAddOnSales")).asBool();
    answer.IncForecast = r.fieldByName(QStringLiteral("IncForecast")).asBool();
    return answer;
}

} // namespace items
