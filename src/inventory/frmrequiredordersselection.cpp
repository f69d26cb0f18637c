/*
 * Asks what the required-orders screen should list and hands the answer back as a one-row filter
 * table. ShowRequiredOrdersSelection runs the dialog modally; a change of supply kind shows the
 * matching settings group, and each tick box enables the entry beside it. OK goes through
 * refusal(), which keeps the dialog open until its checks pass, and then copyTo() writes the
 * widgets' values into the caller's table. A file-wide flag, raised by the constructor and lowered
 * by the destructor, lets other code ask whether the dialog exists.
 */
#include "inventory/frmrequiredordersselection.h"

#include "core/messagedialog.h"
#include "documents/supplyplanning.h"
#include "inventory/requiredorderrules.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// One flag for the whole program, not a count: it relies on there being one dialog at a time,
// since the first of two to be destroyed would clear it.
bool g_selectionOpen = false;

} // namespace

// copyTo() looks these fields up by name, so a new filter value needs an entry in both places. The
// old definitions are cleared first, so that a table passed in a second time does not collect the
// same fields twice.
void DefineRequiredOrdersFilter(db::MemTable &Table)
{
    Table.clearFieldDefs();
    Table.addField(QStringLiteral("UPTODATE"), db::FieldType::Date);
    Table.addField(QStringLiteral("SUPPLIER"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("ITEMCODE"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("SINGLESUPPLIER"), db::FieldType::Boolean);
    Table.addField(QStringLiteral("SINGLEITEM"), db::FieldType::Boolean);
    Table.addField(QStringLiteral("REQFOR"), db::FieldType::VarChar, 15);
    Table.addField(QStringLiteral("POSPECIFICSITE"), db::FieldType::Boolean);
    Table.addField(QStringLiteral("POSITENAME"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("AOSPECIFICSITE"), db::FieldType::Boolean);
    Table.addField(QStringLiteral("AOSITENAME"), db::FieldType::VarChar, 50);
}

TfrmRequiredOrdersSelection::TfrmRequiredOrdersSelection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequiredOrdersSelection"));
    setWindowTitle(QStringLiteral("Create Required Orders Filtering"));
    auto *layout = new QVBoxLayout(this);

    auto *info = new QGroupBox(this);
    auto *infoForm = new QFormLayout(info);
    // An invalid date gives a blank label. This date and the counts below are read once, while the
    // dialog is built, and do not follow later changes in the database.
    const QDate latest = documents::GetMaxRequirementDate();
    lblLatestDate = new QLabel(latest.isValid() ? QLocale().toString(latest, QLocale::ShortFormat) : QString(), info);
    lblLatestDate->setObjectName(QStringLiteral("lblLatestDate"));
    infoForm->addRow(QStringLiteral("There are requirements out to"), lblLatestDate);
    const auto count = [&](const char *Name, const QString &Caption, const QString &SupplyFrom) {
        auto *l = new QLabel(QString::number(documents::CountRequirementsBySupplyFrom(SupplyFrom)), info);
        l->setObjectName(QLatin1String(Name));
        infoForm->addRow(Caption, l);
        return l;
    };
    lblPurchaseCount = count("lblPurchaseCount", QStringLiteral("Purchase Requirements"), QStringLiteral("Purchasing"));
    lblAssemblyCount = count("lblAssemblyCount", QStringLiteral("Assembly Requirements"), QStringLiteral("Assembly"));
    lblTransferCount = count("lblTransferCount", QStringLiteral("Transfer Requirements"), QStringLiteral("Transfer"));
    layout->addWidget(info);

    auto *form = new QFormLayout;
    auto *dateRow = new QHBoxLayout;
    chbxUpToDate = new QCheckBox(this);
    chbxUpToDate->setObjectName(QStringLiteral("chbxUpToDate"));
    // Today is only a starting value: until the box is ticked the entry is disabled and copyTo()
    // writes a null date, so the date on show does not limit the list.
    edtUpToDate = new QDateEdit(QDate::currentDate(), this);
    edtUpToDate->setObjectName(QStringLiteral("edtUpToDate"));
    edtUpToDate->setCalendarPopup(true);
    dateRow->addWidget(chbxUpToDate);
    dateRow->addWidget(edtUpToDate, 1);
    form->addRow(QStringLiteral("Display Requirements up to Date"), dateRow);
    cbxReqFor = new QComboBox(this);
    cbxReqFor->setObjectName(QStringLiteral("cbxReqFor"));
    cbxReqFor->addItems({kReqForPurchases, kReqForAssembly, kReqForTransfers});
    form->addRow(QStringLiteral("Display Requirements for"), cbxReqFor);
    layout->addLayout(form);

    // Check and Edit are references to the member pointers, so the call itself fills in members
    // such as chbxSingleSupplier. updateEnabling() reads all five boxes and entries; it is safe to
    // connect here because nothing toggles a box before the constructor has made them all.
    const auto filterRow = [this](QFormLayout *Form, const char *CheckName, const QString &Caption,
                                  const char *EditName, QCheckBox *&Check, QLineEdit *&Edit) {
        Check = new QCheckBox(Caption, this);
        Check->setObjectName(QLatin1String(CheckName));
        Edit = new QLineEdit(this);
        Edit->setObjectName(QLatin1String(EditName));
        // The same length as the text fields in DefineRequiredOrdersFilter, so an entry always
        // fits its field; change the two together.
        Edit->setMaxLength(50);
        Form->addRow(Check, Edit);
        connect(Check, &QCheckBox::toggled, this, &TfrmRequiredOrdersSelection::updateEnabling);
    };
    gbPurchase = new QGroupBox(QStringLiteral("Purchase Settings"), this);
    gbPurchase->setObjectName(QStringLiteral("gbPurchase"));
    auto *purchase = new QFormLayout(gbPurchase);
    filterRow(purchase, "chbxSingleSupplier", QStringLiteral("Filter for a single Supplier"), "edtSupplier",
              chbxSingleSupplier, edtSupplier);
    edtSupplier->setProperty("tag", 1001);
    filterRow(purchase, "chbxPOSpecificSite", QStringLiteral("Filter for a specific Site"), "edtPOSiteName",
              chbxPOSpecificSite, edtPOSiteName);
    edtPOSiteName->setProperty("tag", 1018);
    layout->addWidget(gbPurchase);
    gbAssembly = new QGroupBox(QStringLiteral("Assembly Settings"), this);
    gbAssembly->setObjectName(QStringLiteral("gbAssembly"));
    auto *assembly = new QFormLayout(gbAssembly);
    filterRow(assembly, "chbxSingleItem", QStringLiteral("Filter for a single Item Code"), "edtItemCode",
              chbxSingleItem, edtItemCode);
    edtItemCode->setProperty("tag", 1004);
    filterRow(assembly, "chbxAOSpecificSite", QStringLiteral("Filter for a specific Site"), "edtAOSiteName",
              chbxAOSpecificSite, edtAOSiteName);
    edtAOSiteName->setProperty("tag", 1018);
    layout->addWidget(gbAssembly);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    // OK leads to okClicked() and not straight to accept(), which is what lets a refused filter
    // keep the dialog open.
    connect(btnOK, &QPushButton::clicked, this, &TfrmRequiredOrdersSelection::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxReqFor, &QComboBox::currentTextChanged, this, &TfrmRequiredOrdersSelection::reqForChanged);
    connect(chbxUpToDate, &QCheckBox::toggled, this, &TfrmRequiredOrdersSelection::updateEnabling);
    // The combo box took its first entry, purchases, before its signal was connected, so the
    // groups and entries are brought into line by hand once here.
    reqForChanged();
    g_selectionOpen = true;
}

TfrmRequiredOrdersSelection::~TfrmRequiredOrdersSelection()
{
    g_selectionOpen = false;
}

// Transfers have no group of their own: they borrow the purchase group under another title, with
// the supplier row hidden so that the site row remains. Hiding a row does not clear it, so its
// tick and text are still there when the user switches back.
void TfrmRequiredOrdersSelection::reqForChanged()
{
    const QString mode = cbxReqFor->currentText();
    gbPurchase->setVisible(mode != kReqForAssembly);
    gbPurchase->setTitle(mode == kReqForTransfers ? QStringLiteral("Transfer Settings")
                                                  : QStringLiteral("Purchase Settings"));
    chbxSingleSupplier->setVisible(mode == kReqForPurchases);
    edtSupplier->setVisible(mode == kReqForPurchases);
    gbAssembly->setVisible(mode == kReqForAssembly);
    updateEnabling();
}

// Depends on the ticks alone. Clearing a tick disables the entry but keeps its text, and copyTo()
// still writes that text, so a reader of the filter row must look at the flag field before using
// the value beside it.
void TfrmRequiredOrdersSelection::updateEnabling()
{
    edtUpToDate->setEnabled(chbxUpToDate->isChecked());
    edtSupplier->setEnabled(chbxSingleSupplier->isChecked());
    edtPOSiteName->setEnabled(chbxPOSpecificSite->isChecked());
    edtItemCode->setEnabled(chbxSingleItem->isChecked());
    edtAOSiteName->setEnabled(chbxAOSpecificSite->isChecked());
}

// Text is trimmed before the test, so an entry of three spaces counts as blank, just as copyTo()
// would store it. For purchases only the supplier and site rows are looked at: an item box left
// ticked and blank under assembly does not hold up OK.
QString TfrmRequiredOrdersSelection::refusal() const
{
    if (cbxReqFor->currentText() == kReqForPurchases) {
        if (chbxSingleSupplier->isChecked() && edtSupplier->text().trimmed().isEmpty())
            return QStringLiteral("Please Select a Supplier");
        if (chbxPOSpecificSite->isChecked() && edtPOSiteName->text().trimmed().isEmpty())
            return QStringLiteral("Please Select a Site");
        return QString();
    }
    if (chbxSingleItem->isChecked() && edtItemCode->text().trimmed().isEmpty())
        return QStringLiteral("Please Select an Item Code");
    if (chbxAOSpecificSite->isChecked() && edtAOSiteName->text().trimmed().isEmpty())
        return QStringLiteral("Please Select a Site");
    return QString();
}

void TfrmRequiredOrdersSelection::okClicked()
{
    const QString message = refusal();
    if (!message.isEmpty()) {
        core::ShowMessageDialog(message, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    accept();
}

// Reads the widgets directly, so it must run while the dialog object still exists, though it may
// already be hidden. It does no checking of its own and relies on okClicked() having passed the
// filter.
void TfrmRequiredOrdersSelection::copyTo(db::MemTable &Target) const
{
    // The fields are about to be defined anew, so a table still open from an earlier selection is
    // closed first.
    if (Target.isActive())
        Target.close();
    DefineRequiredOrdersFilter(Target);
    Target.open();
    Target.append();
    // Writes into the row just appended, so it may be used only between append() and post().
    const auto set = [&](const char *Field, const QVariant &Value) {
        Target.fieldByName(QLatin1String(Field)).setValue(Value);
    };
    set("UPTODATE", chbxUpToDate->isChecked() ? QVariant(edtUpToDate->date()) : QVariant());
    set("REQFOR", cbxReqFor->currentText());
    set("SINGLESUPPLIER", chbxSingleSupplier->isChecked() && cbxReqFor->currentText() == kReqForPurchases);
    set("SUPPLIER", edtSupplier->text().trimmed());
    set("POSPECIFICSITE", chbxPOSpecificSite->isChecked());
    set("POSITENAME", edtPOSiteName->text().trimmed());
    set("SINGLEITEM", chbxSingleItem->isChecked());
    set("ITEMCODE", edtItemCode->text().trimmed());
    set("AOSPECIFICSITE", chbxAOSpecificSite->isChecked());
    set("AOSITENAME", edtAOSiteName->text().trimmed());
    Target.post();
}

// On Cancel the function returns before copyTo(), so Target keeps whatever it held. The dialog is
// a local object: the open flag stays up while the filter is copied and is down again by the time
// the caller gets its answer.
bool ShowRequiredOrdersSelection(db::MemTable &Target)
{
    TfrmRequiredOrdersSelection dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.copyTo(Target);
    return true;
}

bool RequiredOrdersSelectionOpen()
{
    return g_selectionOpen;
}

} // namespace inventory
