/*
 * Shows one item's stock settings in a fixed-size modal dialog. The constructor does all the work:
 * it builds the controls first, then reads the item's ITEMMASTER row once and copies its values
 * into them, so a later change to the record doesn't show until the dialog is opened again.
 * ShowInventoryDetails creates and runs the dialog through the shared instance pointer, and
 * frmInventoryDetailsInquiry hands out that same pointer, null while no dialog exists.
 */
#include "documents/frminventorydetailsinquiry.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "documents/frmalternateitemdisplay.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// The pointer clears itself when the dialog is destroyed, so a caller gets null afterwards and not
// a dangling address.
QPointer<TfrmInventoryDetailsInquiry> inventoryDetailsInstance;

} // namespace

TfrmInventoryDetailsInquiry::TfrmInventoryDetailsInquiry(const QString &ItemCode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventoryDetailsInquiry"));
    setWindowTitle(QStringLiteral("Inventory Details Inquiry"));
    setModal(true);
    // A single border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    // The dialog keeps the size its contents ask for and the user can't stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *top = new QFormLayout;
    layout->addLayout(top);
    edtReorderLevel = AddReadOnlyField(top, "edtReorderLevel", QStringLiteral("Reorder Level"));
    edtReorderQty = AddReadOnlyField(top, "edtReorderQty", QStringLiteral("Min Reorder Qty"));
    edtLeadTime = AddReadOnlyField(top, "edtLeadTime", QStringLiteral("Lead Time (Days)"));
    // The two edit parameters are references to pointers, so each call fills the dialog's own
    // members. Passed by value, the members would stay null and setText below would run on a null
    // pointer.
    const auto place = [this, layout](const char *Name, const char *Caption, const char *Warehouse,
                                      const char *Location, QLineEdit *&WarehouseEdit, QLineEdit *&LocationEdit) {
        auto *g = new QGroupBox(QLatin1String(Caption), this);
        g->setObjectName(QLatin1String(Name));
        auto *form = new QFormLayout(g);
        WarehouseEdit = AddReadOnlyField(form, Warehouse, QStringLiteral("Default Warehouse"));
        LocationEdit = AddReadOnlyField(form, Location, QStringLiteral("Default Location"));
        layout->addWidget(g);
    };
    place("grpIssueLocation", "Issue Location", "edtIssueWarehouse", "edtIssueLocation", edtIssueWarehouse,
          edtIssueLocation);
    place("grpReceiptLocation", "Receipt Location", "edtReceiptWarehouse", "edtReceiptLocation", edtReceiptWarehouse,
          edtReceiptLocation);
    auto *bottom = new QFormLayout;
    layout->addLayout(bottom);
    edtSupplyMethod = AddReadOnlyField(bottom, "edtSupplyMethod", QStringLiteral("Default Supply Method"));
    edtSourcedBy = AddReadOnlyField(bottom, "edtSourcedBy", QStringLiteral("Sourced By"));
    edtPrimarySupplier = AddReadOnlyField(bottom, "edtPrimarySupplier", QStringLiteral("Default Supplier"));
    chbxAlternateAvailable = new QCheckBox(QStringLiteral("Alternate Item Available"), this);
    chbxAlternateAvailable->setObjectName(QStringLiteral("chbxAlternateAvailable"));
    // Shows only: the box answers no clicks.
    chbxAlternateAvailable->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse isn't enough: with keyboard focus the box could still be toggled by
    // Space.
    chbxAlternateAvailable->setFocusPolicy(Qt::NoFocus);
    edtAlternateItemCode = new QLineEdit(this);
    edtAlternateItemCode->setObjectName(QStringLiteral("edtAlternateItemCode"));
    edtAlternateItemCode->setReadOnly(true);
    // The check box stands where the row's label would be, so the flag and the alternate item's
    // code read as one line.
    bottom->addRow(chbxAlternateAvailable, edtAlternateItemCode);

    btnClose = AddInquiryCloseButton(this, layout);

    // The item code goes in as a parameter, so a quote inside a code can't break the statement.
    db::Query q(&core::companyDatabase(), QStringLiteral("select * from ITEMMASTER where ITEMCODE=:ITEMCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
    q.execute();
    // An item that isn't found gives no message: the dialog still opens, with empty fields and the
    // box unticked. Just the first row is read.
    if (q.next()) {
        // Reads from the row the query stands on, so it works only between next() and close().
        const auto text = [&q](const char *Column) { return db::variantText(q.value(QLatin1String(Column))); };
        edtReorderLevel->setText(InquiryNumberText(q.value(QStringLiteral("REORDERLEVEL"))));
        edtReorderQty->setText(InquiryNumberText(q.value(QStringLiteral("REORDERQTY"))));
        edtLeadTime->setText(InquiryNumberText(q.value(QStringLiteral("LEADTIME"))));
        edtIssueWarehouse->setText(text("DEFAULTISSUEWHOUSE"));
        edtIssueLocation->setText(text("DEFAULTISSUELOCATION"));
        edtReceiptWarehouse->setText(text("DEFAULTRECEIPTWHOUSE"));
        edtReceiptLocation->setText(text("DEFAULTRECEIPTLOCATION"));
        edtSupplyMethod->setText(text("SUPPLYMETHOD"));
        edtSourcedBy->setText(text("SOURCEDBY"));
        edtPrimarySupplier->setText(text("PRIMARYSUPPLIER"));
        // The column is read as a number and any value other than 0 ticks the box, so 1 and -1
        // both count as available.
        chbxAlternateAvailable->setChecked(db::variantInt64(q.value(QStringLiteral("ALTERNATEAVAILABLE"))) != 0);
        edtAlternateItemCode->setText(text("ALTERNATEITEMCODE"));
    }
    q.close();
    common::PlaceNewScreen(this);
}

TfrmInventoryDetailsInquiry *frmInventoryDetailsInquiry()
{
    return inventoryDetailsInstance.data();
}

void ShowInventoryDetails(const QString &ItemCode)
{
    // The dialog is made inside the lambda, when RunModalScreen asks for it. The lambda holds
    // ItemCode by reference, so it must not be kept after this call returns.
    common::RunModalScreen(
        inventoryDetailsInstance, [&] { return new TfrmInventoryDetailsInquiry(ItemCode); }, nullptr);
}

} // namespace documents
