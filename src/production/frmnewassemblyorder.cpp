/*
 * Asks for the details of a new assembly order, built from a bill of material or copied from
 * another order, and hands them back as a NewAssemblyAnswers. ShowNewAssemblyOrder runs the dialog
 * modally; the Create button checks the fields and accepts only when they pass, after which
 * answers() reads the widgets. Two pieces of state steer this: m_automatic, read from
 * ASSEMBLYRULES at construction, and the enabled state of edtVersion, which records whether the
 * item has a bill. A change of item refreshes the version, and that in turn refreshes the status.
 */
#include "production/frmnewassemblyorder.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "documents/bomversions.h"
#include "documents/dialogeditors.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/windowfit.h"
#include "common/rowreads.h"
#include "platform/db/values.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace production {

namespace {


// The column name is pasted into the SQL because a name cannot be a bound parameter, so pass only
// literals from the code.
QVariant newOrderRule(const char *Column)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 %1 as F from ASSEMBLYRULES").arg(QLatin1String(Column)),
                                   {})
        .value(QStringLiteral("F"));
}

// Returns nothing so that btnCreateClick can leave with "return refuseNewOrder(...)", which skips
// accept() and keeps the dialog open. Focus moves after the message is closed, and a line edit's
// text is selected so that typing replaces it.
void refuseNewOrder(const QString &Text, QWidget *Field)
{
    core::ShowMessageDialog(Text, ui::MsgKind::Information, ui::BtnOK);
    Field->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(Field))
        e->selectAll();
}

} // namespace

// Builds the fields, connects the signals, sets the starting mode, and reads the numbering rule
// last, because that decides which field gets the focus.
TfrmNewAssemblyOrder::TfrmNewAssemblyOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewAssemblyOrder"));
    setWindowTitle(QStringLiteral("Assembly Order Creation"));
    auto *form = new QFormLayout;
    edtOrderNumber = new QLineEdit(this);
    edtOrderNumber->setMaxLength(15);
    edtOrderDate = new QDateEdit(QDate::currentDate(), this);
    edtRequiredDate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {edtOrderDate, edtRequiredDate})
        d->setCalendarPopup(true);
    rbFromBill = new QRadioButton(QStringLiteral("Create Assembly Order from Bill of Material"), this);
    rbCopy = new QRadioButton(QStringLiteral("Copy Assembly from another Order"), this);
    edtItemCode = documents::UpperCaseLookupEdit(this, "edtItemCode", 1004, 50);
    edtQty = new QLineEdit(QStringLiteral("1"), this);
    lblItemDescription = new QLabel(this);
    lblItemUnit = new QLabel(this);
    edtVersion = documents::UpperCaseLookupEdit(this, "edtVersion", 3029, 50);
    // The versions of the item typed.
    static_cast<ui::TButtonEdit *>(edtVersion)->buttonCaptions = {QStringLiteral("ST;edtItemCode")};
    lblVersionStatus = new QLabel(this);
    lblNoBill = new QLabel(QStringLiteral("(Warning : No Bill of Material exists for the selected Item)"), this);
    lblNoBill->hide();
    edtCopyOrder = documents::UpperCaseLookupEdit(this, "edtCopyOrder", 1082, 15);
    edtCopyQty = new QLineEdit(QStringLiteral("1"), this);
    chbxUseNewCode = new QCheckBox(QStringLiteral("Change to a new Item Code"), this);
    edtNewItemCode = documents::UpperCaseLookupEdit(this, "edtNewItemCode", 1004, 50);
    form->addRow(QStringLiteral("Order Number"), edtOrderNumber);
    form->addRow(QStringLiteral("Order Date"), edtOrderDate);
    form->addRow(QStringLiteral("Required Date"), edtRequiredDate);
    form->addRow(rbFromBill);
    form->addRow(QStringLiteral("Item Code"), edtItemCode);
    form->addRow(QString(), lblItemDescription);
    form->addRow(QStringLiteral("Quantity"), edtQty);
    form->addRow(QStringLiteral("Unit"), lblItemUnit);
    form->addRow(QStringLiteral("Version"), edtVersion);
    form->addRow(QStringLiteral("Status"), lblVersionStatus);
    form->addRow(lblNoBill);
    form->addRow(rbCopy);
    form->addRow(QStringLiteral("Copy Order"), edtCopyOrder);
    form->addRow(QStringLiteral("Copy Qty"), edtCopyQty);
    form->addRow(chbxUseNewCode);
    form->addRow(QStringLiteral("New Item Code"), edtNewItemCode);
    btnCreate = documents::CreateDialogButtons(this, form);
    // Wide enough for its caption beside a title bar's icon and buttons,
    // which on a laptop's screen take more than the fields leave.
    ui::fitToCaption(this, 440);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmNewAssemblyOrder::btnCreateClick);
    // One connection serves both radio buttons: they share a parent and so exclude each other, and
    // checking rbCopy unchecks rbFromBill, which emits toggled.
    connect(rbFromBill, &QRadioButton::toggled, this, &TfrmNewAssemblyOrder::ModeChanged);
    connect(chbxUseNewCode, &QCheckBox::toggled, this, &TfrmNewAssemblyOrder::ModeChanged);
    connect(edtItemCode, &QLineEdit::editingFinished, this, &TfrmNewAssemblyOrder::ItemCodeChanged);
    // A code chosen through a lookup button counts as typed.
    connect(static_cast<ui::TButtonEdit *>(edtItemCode), &ui::TButtonEdit::buttonClicked, this,
            &TfrmNewAssemblyOrder::ItemCodeChanged);
    // The casts to TButtonEdit are unchecked, so they rely on UpperCaseLookupEdit having made a
    // TButtonEdit.
    connect(static_cast<ui::TButtonEdit *>(edtVersion), &ui::TButtonEdit::buttonClicked, this,
            &TfrmNewAssemblyOrder::VersionChanged);
    connect(edtVersion, &QLineEdit::editingFinished, this, &TfrmNewAssemblyOrder::VersionChanged);
    rbFromBill->setChecked(true);
    ModeChanged();

    // Letter case is ignored; a rule with another text, or a blank one, means the number is typed
    // by hand.
    m_automatic = db::variantText(newOrderRule("ORDERNUMBERING")).compare(QLatin1String("Automatic"),
                                                                           Qt::CaseInsensitive) == 0;
    if (m_automatic) {
        edtOrderNumber->setEnabled(false);
        edtItemCode->setFocus();
    } else {
        edtOrderNumber->setText(db::variantText(newOrderRule("ORDERPREFIX")));
        // The dialog enters it as Tab would on showing: the prefix must stay.
        ui::setTypedPrefix(edtOrderNumber, edtOrderNumber->text());
        edtOrderNumber->setFocus();
        // The cursor goes behind the prefix so that typing continues it: with a prefix of "AB-" it
        // stands at position 3.
        edtOrderNumber->setCursorPosition(int(edtOrderNumber->text().size()));
    }
}

// Leaves edtVersion alone, since its enabled state belongs to ItemCodeChanged and tells whether
// the item has a bill.
void TfrmNewAssemblyOrder::ModeChanged()
{
    const bool fromBill = rbFromBill->isChecked();
    edtItemCode->setEnabled(fromBill);
    edtQty->setEnabled(fromBill);
    edtCopyOrder->setEnabled(!fromBill);
    edtCopyQty->setEnabled(!fromBill);
    chbxUseNewCode->setEnabled(!fromBill);
    // Needs both copy mode and the tick. Going back to the bill mode disables the field but keeps
    // the tick and the text.
    edtNewItemCode->setEnabled(!fromBill && chbxUseNewCode->isChecked());
}

void TfrmNewAssemblyOrder::ItemCodeChanged()
{
    const QString item = edtItemCode->text().trimmed();
    if (common::CheckRowCountByKey(QStringLiteral("BOMMASTER"), QStringLiteral("ASSEMBLYCODE"), item,
                                   QStringLiteral("Exists"))) {
        lblNoBill->hide();
        edtVersion->setEnabled(true);
        // Replaces whatever version was in the field, including one picked earlier.
        edtVersion->setText(documents::GetCurrentBOMVersion(item));
        // setText does not emit editingFinished, so the status has to be refreshed by a direct
        // call.
        VersionChanged();
    } else {
        lblNoBill->show();
        edtVersion->clear();
        lblVersionStatus->clear();
        // Disabling the field is more than display: btnCreateClick then asks for no version and
        // answers() returns an empty one, so an item without a bill gets a warning but can still
        // be ordered.
        edtVersion->setEnabled(false);
    }
    // Read in both cases, so an item without a bill still shows its description and unit.
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select ITEMDESCRIPTION, ITEMUNIT from ITEMMASTER where ITEMCODE=:I"), {{QStringLiteral("I"), item}});
    lblItemDescription->setText(db::variantText(row.value(QStringLiteral("ITEMDESCRIPTION"))));
    lblItemUnit->setText(db::variantText(row.value(QStringLiteral("ITEMUNIT"))));
}

// The status belongs to the pair of item and version, so a change of either field has to lead
// here.
void TfrmNewAssemblyOrder::VersionChanged()
{
    lblVersionStatus->setText(documents::GetBOMVersionStatus(edtItemCode->text().trimmed(), edtVersion->text().trimmed()));
}

void TfrmNewAssemblyOrder::btnCreateClick()
{
    // Taking the focus from a field still being edited makes it emit editingFinished, so
    // ItemCodeChanged can settle the version before the checks below read it.
    btnCreate->setFocus();
    const QString number = edtOrderNumber->text().trimmed();
    if (!m_automatic && number.isEmpty())
        return refuseNewOrder(QStringLiteral("Please enter an Order Number"), edtOrderNumber);
    // With automatic numbering the field is disabled and stays empty, so this test is passed over.
    if (!number.isEmpty()
        && common::RecordExists(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), number))
        return refuseNewOrder(QStringLiteral("Sorry, this Assembly Number exists"), edtOrderNumber);
    if (rbFromBill->isChecked()) {
        if (edtItemCode->text().trimmed().isEmpty())
            return refuseNewOrder(QStringLiteral("Please select an Item Code"), edtItemCode);
        if (edtVersion->isEnabled() && edtVersion->text().trimmed().isEmpty())
            return refuseNewOrder(QStringLiteral("Please select a Version"), edtVersion);
    } else if (edtCopyOrder->text().trimmed().isEmpty()) {
        return refuseNewOrder(QStringLiteral("Please select an Order to copy"), edtCopyOrder);
    }
    accept();
}

// Fields of the mode not chosen are copied as they stand, so UseNewCode can be true for an order
// from a bill. CopyOrder tells the modes apart: it is empty for a bill, and btnCreateClick refuses
// a blank one when copying.
NewAssemblyAnswers TfrmNewAssemblyOrder::answers() const
{
    NewAssemblyAnswers a;
    a.OrderNumber = edtOrderNumber->text().trimmed();
    a.ItemCode = edtItemCode->text().trimmed();
    // Read by the default locale's rules: "2,5" gives 2.5 where the comma is the decimal sign.
    // Text that is no number gives 0.
    a.Qty = QLocale().toDouble(edtQty->text());
    a.Version = edtVersion->isEnabled() ? edtVersion->text().trimmed() : QString();
    a.NewItemCode = edtNewItemCode->text().trimmed();
    a.UseNewCode = chbxUseNewCode->isChecked();
    a.CopyQty = QLocale().toDouble(edtCopyQty->text());
    a.CopyOrder = rbCopy->isChecked() ? edtCopyOrder->text().trimmed() : QString();
    a.AutomaticNumbering = m_automatic;
    a.RequiredDate = edtRequiredDate->date();
    a.OrderDate = edtOrderDate->date();
    return a;
}

// Returns false on cancel and leaves Answers untouched. The widgets outlive exec(), as the dialog
// is a local object, so they can still be read after it closes.
bool ShowNewAssemblyOrder(NewAssemblyAnswers &Answers, QWidget *Parent)
{
    TfrmNewAssemblyOrder dialog(Parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Answers = dialog.answers();
    return true;
}

} // namespace production
