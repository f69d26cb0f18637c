/*
 * Builds a small modal dialog that shows one item beside the item its ALTERNATEITEMCODE points to.
 * The constructor lays out two boxes of read-only fields, and readItems then fills them with two
 * queries in a row, the second using the code the first one found. Closing passes through done,
 * which stores the form's size before the dialog goes. The three free functions at the top build
 * fields, the Close row and number texts for such inquiry forms.
 */
#include "documents/frmalternateitemdisplay.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// Turns null by itself when the dialog is deleted, so frmAlternateItemDisplay gives null
// afterwards and not a dangling pointer.
QPointer<TfrmAlternateItemDisplay> alternateItemInstance;

const QString kAlternateItemStore = QStringLiteral("AltItem");

} // namespace

// The field belongs to the widget the form is laid out on, which deletes it. It is read-only and
// not disabled, so its text can still be selected and copied.
QLineEdit *AddReadOnlyField(QFormLayout *Form, const char *Name, const QString &Caption)
{
    auto *e = new QLineEdit(Form->parentWidget());
    e->setObjectName(QLatin1String(Name));
    e->setReadOnly(true);
    e->setMinimumWidth(260);
    Form->addRow(Caption, e);
    return e;
}

// The button is owned by Dialog, so the caller must not delete it. Its click goes to accept, which
// ends in the dialog's done, and any override of that runs as well.
QPushButton *AddInquiryCloseButton(QDialog *Dialog, QBoxLayout *Layout)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close"), Dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    buttons->addWidget(close);
    Layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, Dialog, &QDialog::accept);
    return close;
}

// Fifteen significant digits are what a double holds reliably, so 0.1 shows as 0.1 without
// rounding noise. The 'g' format turns to exponent notation from 1e15 upwards.
QString InquiryNumberText(const QVariant &Value)
{
    return QLocale().toString(db::isNullValue(Value) ? 0.0 : db::variantDouble(Value), 'g', 15);
}

TfrmAlternateItemDisplay::TfrmAlternateItemDisplay(const QString &ItemCode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlternateItemDisplay"));
    setWindowTitle(QStringLiteral("Alternate Item"));
    setModal(true);
    // A single border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives back the form layout, not the group box. As the layout is constructed on the box,
    // parentWidget leads back to it, which is how the two group members are set below.
    const auto box = [this, layout](const char *Name, const char *Caption) {
        auto *g = new QGroupBox(QLatin1String(Caption), this);
        g->setObjectName(QLatin1String(Name));
        layout->addWidget(g);
        return new QFormLayout(g);
    };
    QFormLayout *ordered = box("grpOrderedItem", "Ordered Item");
    grpOrderedItem = static_cast<QGroupBox *>(ordered->parentWidget());
    edtItemCode = AddReadOnlyField(ordered, "edtItemCode", QStringLiteral("Item Code"));
    edtItemDescription = AddReadOnlyField(ordered, "edtItemDescription", QStringLiteral("Description"));
    edtItemUnit = AddReadOnlyField(ordered, "edtItemUnit", QStringLiteral("Unit"));
    QFormLayout *alternate = box("grpAlternateItem", "Alternate Item");
    grpAlternateItem = static_cast<QGroupBox *>(alternate->parentWidget());
    edtAltItemCode = AddReadOnlyField(alternate, "edtAltItemCode", QStringLiteral("Item Code"));
    edtAltItemUnit = AddReadOnlyField(alternate, "edtAltItemUnit", QStringLiteral("Unit"));
    edtAltItemDescription = AddReadOnlyField(alternate, "edtAltItemDescription", QStringLiteral("Description"));
    edtAltOnhandQty = AddReadOnlyField(alternate, "edtAltOnhandQty", QStringLiteral("Onhand Qty"));

    btnClose = AddInquiryCloseButton(this, layout);
    readItems(ItemCode);
    common::RestoreFormSizeFromRegistry(this, kAlternateItemStore);
    common::PlaceNewScreen(this);
}

void TfrmAlternateItemDisplay::readItems(const QString &ItemCode)
{
    // The item, then the one its ALTERNATEITEMCODE names; a code without a
    // row leaves its box empty.
    const auto read = [](const QString &Sql, const QString &Param, const QString &Code, auto &&Show) {
        // Reads at most one row and calls Show for it; without a row Show is not called and the
        // fields keep their empty text.
        db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
        q.setParam(Param, Code);
        q.execute();
        if (q.next())
            Show(q);
        q.close();
    };
    // Set by the first read's callback. It stays empty when the item is not found or names no
    // alternate, and the second query is then skipped: for item A with alternate B the second read
    // asks for B.
    QString alternate;
    read(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ALTERNATEITEMCODE from ITEMMASTER "
                        "where ITEMCODE=:ITEMCODE"),
         QStringLiteral("ITEMCODE"), ItemCode, [&](db::Query &q) {
             edtItemCode->setText(db::variantText(q.value(QStringLiteral("ITEMCODE"))));
             edtItemDescription->setText(db::variantText(q.value(QStringLiteral("ITEMDESCRIPTION"))));
             edtItemUnit->setText(db::variantText(q.value(QStringLiteral("ITEMUNIT"))));
             alternate = db::variantText(q.value(QStringLiteral("ALTERNATEITEMCODE")));
         });
    if (alternate.trimmed().isEmpty())
        return;
    read(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ONHANDQTY from ITEMMASTER "
                        "where ITEMCODE=:ALTERNATEITEMCODE"),
         QStringLiteral("ALTERNATEITEMCODE"), alternate, [&](db::Query &q) {
             edtAltItemCode->setText(db::variantText(q.value(QStringLiteral("ITEMCODE"))));
             edtAltItemUnit->setText(db::variantText(q.value(QStringLiteral("ITEMUNIT"))));
             edtAltItemDescription->setText(db::variantText(q.value(QStringLiteral("ITEMDESCRIPTION"))));
             edtAltOnhandQty->setText(InquiryNumberText(q.value(QStringLiteral("ONHANDQTY"))));
         });
}

// Close, Escape and the window's close button all arrive here, so the size is stored whichever way
// the dialog is left. It is stored first, while the dialog is still up.
void TfrmAlternateItemDisplay::done(int Result)
{
    common::SaveFormSizeToRegistry(this, kAlternateItemStore);
    QDialog::done(Result);
}

TfrmAlternateItemDisplay *frmAlternateItemDisplay()
{
    return alternateItemInstance.data();
}

void ShowAlternateItems(const QString &ItemCode)
{
    // The dialog is passed as a function that makes it, so its queries run only if a new one is
    // really built.
    common::RunModalScreen(
        alternateItemInstance, [&] { return new TfrmAlternateItemDisplay(ItemCode); }, nullptr);
}

} // namespace documents
