/*
 * Runs the modal dialog that settles how a new bill of material starts: from scratch, as a copy,
 * or as a new version. The radio buttons drive OptionChanged, which opens the fields of the chosen
 * way, and btnCreateClick checks the input before it accepts. The version way is carried out in
 * the database by the click itself, while the other two only leave answers for the caller.
 * ShowNewBOM ties this together and copies the answers out after an accepted run.
 */
#include "production/frmnewbom.h"

#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "documents/bomversions.h"
#include "documents/dialogeditors.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace production {

namespace {


QLineEdit *billText(QWidget *Parent, const char *Name, int Length, bool ReadOnly = false)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(Length);
    e->setReadOnly(ReadOnly);
    return e;
}

// The message box comes first, so focus and selection land in the field after it closes. The
// result is false on every call; the callers here return by themselves.
bool refuseNewBill(const QString &Text, QLineEdit *Field)
{
    core::ShowMessageDialog(Text, ui::MsgKind::Information, ui::BtnOK);
    Field->setFocus();
    Field->selectAll();
    return false;
}

} // namespace

TfrmNewBOM::TfrmNewBOM(const QString &SelectedBill, const QString &SelectedVersion, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewBOM"));
    setWindowTitle(QStringLiteral("Bills of Material Creation"));
    // An aggregate query gives a row even for an empty table. The template counts as usable only
    // when ASSEMBLYRULES holds exactly one row and its flag is 1: with two rows N is 2 and the
    // flag is ignored.
    const common::FirstRow rules = common::ReadFirstRow(
        QStringLiteral("select count(*) as N, max(coalesce(SETUPUSED, 0)) as F from ASSEMBLYRULES"), {});
    m_setupUsed = db::variantInt64(rules.value(QStringLiteral("N"))) == 1
                  && db::variantInt64(rules.value(QStringLiteral("F"))) == 1;
    rbScratch = new QRadioButton(QStringLiteral("Create Bill of Material from scratch"), this);
    rbCopy = new QRadioButton(QStringLiteral("Copy Bill of Material from another Item"), this);
    rbVersion = new QRadioButton(QStringLiteral("Create BOM Version from Selected BOM"), this);
    edtItemCode = documents::UpperCaseLookupEdit(this, "edtItemCode", 1110, 50);
    edtTemplate = documents::UpperCaseLookupEdit(this, "edtTemplate", 1083, 50);
    edtCopyItem = documents::UpperCaseLookupEdit(this, "edtCopyItem", 1127, 50);
    edtSelectedBill = billText(this, "edtSelectedBill", 50, true);
    edtSelectedBill->setText(SelectedBill.left(50));
    edtSelectedVersion = billText(this, "edtSelectedVersion", 20, true);
    edtSelectedVersion->setText(SelectedVersion.left(20));
    edtNewVersion = billText(this, "edtNewVersion", 20);
    edtVersionDescription = billText(this, "edtVersionDescription", 100);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Item Code"), edtItemCode);
    form->addRow(rbScratch);
    form->addRow(QStringLiteral("Optional Routing Template"), edtTemplate);
    form->addRow(rbCopy);
    form->addRow(QStringLiteral("Select an Item with an existing Bill of Material"), edtCopyItem);
    form->addRow(rbVersion);
    form->addRow(QStringLiteral("Selected Bill of Material"), edtSelectedBill);
    form->addRow(QStringLiteral("Selected Version"), edtSelectedVersion);
    form->addRow(QStringLiteral("New Version"), edtNewVersion);
    form->addRow(QStringLiteral("Version Description"), edtVersionDescription);
    btnCreate = documents::CreateDialogButtons(this, form);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmNewBOM::btnCreateClick);
    for (QRadioButton *r : {rbScratch, rbCopy, rbVersion})
        connect(r, &QRadioButton::toggled, this, &TfrmNewBOM::OptionChanged);
    // Radio buttons under one parent exclude each other, so from here on exactly one option is
    // set. The last branch of answers() relies on that.
    rbScratch->setChecked(true);
    OptionChanged();
    edtItemCode->setFocus();
}

void TfrmNewBOM::OptionChanged()
{
    const bool scratch = rbScratch->isChecked();
    const bool copy = rbCopy->isChecked();
    const bool version = rbVersion->isChecked();
    edtTemplate->setEnabled(scratch && m_setupUsed);
    // A copy source is dropped as soon as another option is chosen. Template and version text stay
    // in their disabled fields, and answers() passes over them.
    if (!copy)
        edtCopyItem->clear();
    edtCopyItem->setEnabled(copy);
    edtNewVersion->setEnabled(version);
    edtVersionDescription->setEnabled(version);
}

void TfrmNewBOM::btnCreateClick()
{
    // A version belongs to the selected bill, so this branch ends before the item code check. An
    // empty message from CreateBOMVersion means success; any other text is shown and the dialog
    // stays open for another try.
    if (rbVersion->isChecked()) {
        if (edtNewVersion->text().trimmed().isEmpty()) {
            refuseNewBill(QStringLiteral("Please type a Version"), edtNewVersion);
            return;
        }
        const QString message = documents::CreateBOMVersion(edtSelectedBill->text(), edtSelectedVersion->text(),
                                                            edtNewVersion->text().trimmed(),
                                                            edtVersionDescription->text());
        if (!message.isEmpty()) {
            core::ShowMessageDialog(message, ui::MsgKind::Information, ui::BtnOK);
            return;
        }
        accept();
        return;
    }
    if (edtItemCode->text().trimmed().isEmpty()) {
        refuseNewBill(QStringLiteral("Please select an Item Code"), edtItemCode);
        return;
    }
    if (rbCopy->isChecked()) {
        const QString from = edtCopyItem->text().trimmed();
        if (from.isEmpty()) {
            refuseNewBill(QStringLiteral("Please select an Item Code to copy from"), edtCopyItem);
            return;
        }
        // The match ignores case but prefers an exact hit: with Ab-1 and AB-1 both stored, AB-1
        // finds AB-1; with Ab-1 alone it finds Ab-1. The stored spelling is written back to the
        // field, where answers() picks it up as the key.
        const common::FirstRow key = common::ReadFirstRow(
            QStringLiteral("select first 1 ITEMCODE from BOMMASTER where upper(ITEMCODE)=upper(:K) "
                           "order by iif(ITEMCODE=:K, 0, 1)"),
            {{QStringLiteral("K"), from}});
        if (!key.Found) {
            refuseNewBill(QStringLiteral("Sorry - This Item Code has no Bill of Material"), edtCopyItem);
            return;
        }
        edtCopyItem->setText(db::variantText(key.value(QStringLiteral("ITEMCODE"))));
    }
    accept();
}

NewBOMAnswers TfrmNewBOM::answers() const
{
    NewBOMAnswers a;
    a.ItemCode = edtItemCode->text().trimmed();
    if (rbScratch->isChecked())
        a.RoutingTemplate = edtTemplate->text().trimmed();
    else if (rbCopy->isChecked())
        a.CopyFromKey = edtCopyItem->text().trimmed();
    else
        a.NewVersion = edtNewVersion->text().trimmed();
    return a;
}

// Answers keeps its old content when the user cancels.
bool ShowNewBOM(const QString &SelectedBill, const QString &SelectedVersion, NewBOMAnswers &Answers, QWidget *Parent)
{
    TfrmNewBOM dialog(SelectedBill, SelectedVersion, Parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Answers = dialog.answers();
    return true;
}

} // namespace production
