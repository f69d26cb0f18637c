/*
 * Turns what is typed or picked in one box into a customer. The lookup writes its pick into the
 * same box that takes typed text, so OK has a single text to resolve through CustomerOfMembership.
 * SelectMembership runs the dialog and copies the box's final text to the caller.
 */
#include "pos/frmselectmembership.h"

#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/ui/grideditors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {
// Shared by the box's tag and the GetLookupValue call, so that both name the same lookup.
constexpr int kMembershipCustomerLookup = 1015;
}

QString CustomerOfMembership(const QString &Text)
{
    const QString typed = Text.trimmed();
    // Without this a blank text would be searched for as a membership number.
    if (typed.isEmpty())
        return {};
    // The number is tried first and wins: if "1001" is one customer's membership number and
    // another customer's name, the holder of the number is returned.
    const QString byNumber = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"),
                                                      typed, QStringLiteral("MEMBERSHIPNUMBER"));
    if (!byNumber.isEmpty())
        return byNumber;
    // Searches CUSTOMER by itself, so it serves as a test that the name exists and gives back the
    // stored value.
    return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), typed,
                                    QStringLiteral("CUSTOMER"));
}

TfrmSelectMembership::TfrmSelectMembership(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectMembership"));
    setWindowTitle(QStringLiteral("Membership Number"));
    auto *layout = new QVBoxLayout(this);
    lblMembership = new QLabel(QStringLiteral("Please enter Membership Number"), this);
    lblMembership->setObjectName(QStringLiteral("lblMembership"));
    layout->addWidget(lblMembership);
    edtMembership = new ui::TButtonEdit(this);
    edtMembership->setObjectName(QStringLiteral("edtMembership"));
    edtMembership->setTag(kMembershipCustomerLookup);
    edtMembership->pressF3 = true;
    edtMembership->setAccessibleName(lblMembership->text());
    lblMembership->setBuddy(edtMembership);
    layout->addWidget(edtMembership);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter in the box therefore presses OK.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(edtMembership, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { lookupCustomer(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The text already in the box is passed to the lookup. A blank pick leaves that text as it was,
// and the focus returns to the box either way.
void TfrmSelectMembership::lookupCustomer()
{
    const QString picked = common::GetLookupValue(kMembershipCustomerLookup, edtMembership->text().trimmed());
    if (!picked.trimmed().isEmpty())
        edtMembership->setText(picked);
    edtMembership->setFocus();
}

void TfrmSelectMembership::btnOKClick()
{
    if (!edtMembership->text().trimmed().isEmpty()) {
        const QString customer = CustomerOfMembership(edtMembership->text());
        if (!customer.isEmpty())
            edtMembership->setText(customer);
    }
    // Reached for blank and unresolved texts too, so an accepted dialog does not prove that the
    // customer exists.
    accept();
}

// OK on a blank box returns true with Customer untouched, so a caller should set it beforehand.
bool SelectMembership(QString &Customer)
{
    TfrmSelectMembership form;
    const bool ok = form.exec() == QDialog::Accepted;
    const QString text = form.edtMembership->text().trimmed();
    if (!text.isEmpty())
        Customer = text;
    return ok;
}

} // namespace pos
