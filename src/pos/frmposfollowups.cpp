/*
 * Builds the deliveries, pickups and workshop screens out of plain data: the form specs, the list
 * statements and a small table of names are joined by followUpSpec into one spec, which the base
 * record screen is constructed from. Three shared guarded pointers remember the open screens for
 * the Show and frm functions. A save runs through the base's entry data set, and on the deliveries
 * screen a hook adds an update of the sale's header to the same transaction. A change of the
 * finished mark queues a save through the event loop. The registration routine at the end makes
 * the screens reachable by name.
 */
#include "pos/frmposfollowups.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace pos {

namespace {

using namespace ui;

// These pointers do not own the screens. A QPointer turns null by itself when its widget is
// destroyed, so the accessors further down return null rather than a dangling pointer.
QPointer<TfrmPOSDeliveries> deliveriesInstance;
QPointer<TfrmPOSPickups> pickupsInstance;
QPointer<TfrmPOSWorkshop> workshopInstance;

// The sale's delivery address and contact, which the deliveries screen
// writes back to the sale (its customer is shown only).
const QStringList kDeliveryAddressColumns = {
    QStringLiteral("DELIVERYADDRESS1"), QStringLiteral("DELIVERYADDRESS2"),  QStringLiteral("DELIVERYADDRESS3"),
    QStringLiteral("DELIVERYPOSTALCODE"), QStringLiteral("DELIVERYSTATE"),   QStringLiteral("DELIVERYCITY"),
    QStringLiteral("DELIVERYCOUNTRY"),  QStringLiteral("DELIVERYCONTACT"),   QStringLiteral("DELIVERYPHONE"),
    QStringLiteral("DELIVERYFAX"),      QStringLiteral("DELIVERYEMAIL")};

// A line with its sale, under the names of POSRETAIL_VIEW: the line's own
// columns are the ones written back (by the line's SYSUNIQUEID).
const QString kLineEntrySql = QStringLiteral(
    "select L.SYSUNIQUEID, L.SALENUMBER, H.SALEDATE, L.FIRSTDATE as LINEFIRSTDATE, L.SECONDDATE as LINESECONDDATE, "
    "L.THIRDDATE as LINETHIRDDATE, L.DELIVERYMODE as LINEDELIVERYMODE, L.LINEFINISHED, L.SHIPPINGREFERENCE, "
    "L.SHIPPINGNOTES, L.LINECODE, L.ORDERQTY, L.LINEUNIT, L.LINEDESCRIPTION, H.BILLINGCUSTOMER, H.BILLINGADDRESS1, "
    "H.BILLINGADDRESS2, H.BILLINGADDRESS3, H.BILLINGPOSTALCODE, H.BILLINGSTATE, H.BILLINGCITY, H.BILLINGCOUNTRY, "
    "H.BILLINGCONTACT, H.BILLINGPHONE, H.BILLINGFAX, H.BILLINGEMAIL, H.DELIVERYCUSTOMER, H.DELIVERYADDRESS1, "
    "H.DELIVERYADDRESS2, H.DELIVERYADDRESS3, H.DELIVERYPOSTALCODE, H.DELIVERYSTATE, H.DELIVERYCITY, "
    "H.DELIVERYCOUNTRY, H.DELIVERYCONTACT, H.DELIVERYPHONE, H.DELIVERYFAX, H.DELIVERYEMAIL "
    "from POSLINES L join POSHEADER H on H.SALENUMBER = L.SALENUMBER where L.SYSUNIQUEID = :SYSUNIQUEID");

// The line's columns the follow-up never changes.
const QStringList kLineShownOnly = {QStringLiteral("SALENUMBER"),       QStringLiteral("LINEFIRSTDATE"),
                                    QStringLiteral("LINEDELIVERYMODE"), QStringLiteral("LINECODE"),
                                    QStringLiteral("ORDERQTY"),         QStringLiteral("LINEUNIT"),
                                    QStringLiteral("LINEDESCRIPTION")};

// Takes the spec by value and returns the altered copy, so it can be wrapped around any of the
// field helpers, and by wholeRow in turn.
FieldSpec shownOnly(FieldSpec f)
{
    f.readOnly = true;
    return f;
}

FieldSpec dateField(const QString &name, const QString &field, const QString &caption)
{
    return fieldOf(FieldKind::Date, name, field, caption);
}

// A date the user gives, wide enough for any date beside a box that
// takes the rest of the row.
FieldSpec followUpDate(const QString &name, const QString &field, const QString &caption)
{
    FieldSpec f = dateField(name, field, caption);
    f.width = 140;
    return f;
}

// The sale and the line: what the follow-up is about.
GroupSpec saleLineGroup(const QString &RequiredCaption)
{
    // The columns carry the aliases of kLineEntrySql, so LINEFIRSTDATE here is the line's
    // FIRSTDATE. That ties this group to the two kinds that follow sale lines; the workshop form
    // builds its own sale group over the header's FIRSTDATE. RequiredCaption changes the label
    // alone, not the column.
    return {.name = "grpSaleLine", .caption = "Sale", .fields = {
        shownOnly(editField("edtSaleNumber", "SALENUMBER", "Sale No")),
        shownOnly(dateField("edtSaleDate", "SALEDATE", "Sale Date")),
        shownOnly(editField("edtLineCode", "LINECODE", "Code")),
        shownOnly(editField("edtOrderQty", "ORDERQTY", "Qty")),
        shownOnly(editField("edtLineUnit", "LINEUNIT", "Unit")),
        shownOnly(dateField("edtRequiredDate", "LINEFIRSTDATE", RequiredCaption)),
        wholeRow(shownOnly(editField("edtLineDescription", "LINEDESCRIPTION", "Description")))}};
}

// An address block of the sale: Prefix "BILLING" or "DELIVERY".
QList<FieldSpec> addressFields(const QString &Prefix, const QString &Name, bool Editable)
{
    // Joins both names from parts: Prefix "DELIVERY", Name "Delivery" and part "City" give the box
    // edtDeliveryCity bound to DELIVERYCITY. The upper-case half must match a column of the entry
    // statement, the other half only has to be unique on the form.
    const auto edit = [&](const QString &part, const QString &column, const QString &caption) {
        FieldSpec f = editField(QStringLiteral("edt") + Name + part, Prefix + column, caption);
        f.readOnly = !Editable;
        return f;
    };
    // The contact starts as a plain box like the others and becomes a lookup only in an editable
    // block; a read-only block has no use for a list to pick from.
    FieldSpec contact = edit(QStringLiteral("Contact"), QStringLiteral("CONTACT"), QStringLiteral("Contact"));
    if (Editable) {
        // The contacts of the customer delivered to.
        contact.kind = FieldKind::Lookup;
        contact.lookup = 3001;
        // The parameter names the DELIVERYCUSTOMER field outright instead of using Prefix, so an
        // editable block is tied to the delivery side of the sale.
        contact.lookupParam = QStringLiteral("DS1;qryMasterEntry_;DELIVERYCUSTOMER;");
    }
    FieldSpec customer = edit(QStringLiteral("Customer"), QStringLiteral("CUSTOMER"), QStringLiteral("Customer"));
    // The customer stays read-only even in an editable block. DELIVERYCUSTOMER is not among
    // kDeliveryAddressColumns, so a change typed here would not be carried back to the sale.
    customer.readOnly = true;
    return {wholeRow(customer),
            wholeRow(edit(QStringLiteral("Address1"), QStringLiteral("ADDRESS1"), QStringLiteral("Address"))),
            wholeRow(edit(QStringLiteral("Address2"), QStringLiteral("ADDRESS2"), QString())),
            wholeRow(edit(QStringLiteral("Address3"), QStringLiteral("ADDRESS3"), QString())),
            edit(QStringLiteral("City"), QStringLiteral("CITY"), QStringLiteral("City")),
            edit(QStringLiteral("State"), QStringLiteral("STATE"), QStringLiteral("State")),
            edit(QStringLiteral("PostalCode"), QStringLiteral("POSTALCODE"), QStringLiteral("Post Code")),
            edit(QStringLiteral("Country"), QStringLiteral("COUNTRY"), QStringLiteral("Country")),
            edit(QStringLiteral("Phone"), QStringLiteral("PHONE"), QStringLiteral("Phone")),
            edit(QStringLiteral("Fax"), QStringLiteral("FAX"), QStringLiteral("Fax")),
            wholeRow(contact),
            wholeRow(edit(QStringLiteral("Email"), QStringLiteral("EMAIL"), QStringLiteral("E-mail")))};
}

// Name feeds the group's name and the names of all its boxes, so two blocks on one form need
// different Names to stay distinguishable.
GroupSpec addressGroup(const QString &Prefix, const QString &Name, const QString &Caption, bool Editable,
                       bool BesidePrevious)
{
    return {.name = QStringLiteral("grp") + Name, .caption = Caption,
            .fields = addressFields(Prefix, Name, Editable), .besidePrevious = BesidePrevious};
}

// The pages share the tab set "pcNotes", so several calls in one form give several tabs of one
// control. The memo's name matters outside this function: "ShippingNotes" gives memShippingNotes,
// which the screen's constructor looks up to offer the common texts.
PageSpec memoPage(const QString &Name, const QString &Field, const QString &Caption, bool Editable = true)
{
    FieldSpec memo = fieldOf(FieldKind::Memo, QStringLiteral("mem") + Name, Field);
    memo.readOnly = !Editable;
    return {.name = QStringLiteral("ts") + Name, .caption = Caption, .tabs = "pcNotes", .groups = {{.fields = {memo}}}};
}

// The one form with an editable address block. It depends on the writeDependants hook set in the
// constructor: the entry's own save covers the line, while these address columns belong to
// POSHEADER.
FormSpec deliveriesForm()
{
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            saleLineGroup(QStringLiteral("Required Delivery Date")),
            {.name = "grpFollowUp", .caption = "Delivery", .fields = {
                followUpDate("edtPlannedDate", "LINESECONDDATE", "Planned Delivery Date"),
                followUpDate("edtActualDate", "LINETHIRDDATE", "Actual Delivery Date"),
                editField("edtShippingReference", "SHIPPINGREFERENCE", "Shipping Reference"),
                checkField("chbxFinished", "LINEFINISHED", "Goods Delivered")},
             .besidePrevious = true}}},
        {.name = "pnlAddresses", .groups = {
            addressGroup(QStringLiteral("BILLING"), QStringLiteral("Billing"), QStringLiteral("Billing Address"), false,
                         false),
            addressGroup(QStringLiteral("DELIVERY"), QStringLiteral("Delivery"), QStringLiteral("Delivery Address"),
                         true, true)}},
        memoPage(QStringLiteral("ShippingNotes"), QStringLiteral("SHIPPINGNOTES"), QStringLiteral("Delivery Notes"))}};
}

// Follows the deliveries form without a planned date or a shipping reference. Both address blocks
// are read-only, which is why this kind needs no hook for the header. The pickup notes live in the
// same SHIPPINGNOTES column as the delivery notes.
FormSpec pickupsForm()
{
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            saleLineGroup(QStringLiteral("Required Pickup Date")),
            {.name = "grpFollowUp", .caption = "Pickup", .fields = {
                checkField("chbxFinished", "LINEFINISHED", "Goods Picked Up"),
                followUpDate("edtActualDate", "LINETHIRDDATE", "Actual Pickup Date")},
             .besidePrevious = true}}},
        {.name = "pnlAddresses", .groups = {
            addressGroup(QStringLiteral("BILLING"), QStringLiteral("Billing"), QStringLiteral("Billing Address"), false,
                         false),
            addressGroup(QStringLiteral("DELIVERY"), QStringLiteral("Delivery"), QStringLiteral("Delivery Address"),
                         false, true)}},
        memoPage(QStringLiteral("ShippingNotes"), QStringLiteral("SHIPPINGNOTES"), QStringLiteral("Pickup Notes"))}};
}

// Here the row is the sale itself, so the fields carry the header's own column names, such as
// THIRDDATE and WORKFINISHED, and not the LINE aliases used by the other two forms. The
// instructions memo is read-only; the internal and invoice notes can be edited.
FormSpec workshopForm()
{
    // Builds a short read-only contact block. Prefix "BILLING" with name "BillingContact" gives
    // edtBillingContactPhone bound to BILLINGPHONE.
    const auto contact = [](const QString &prefix, const QString &name, const QString &caption) {
        return GroupSpec{.name = QStringLiteral("grp") + name, .caption = caption, .fields = {
            wholeRow(shownOnly(editField(QStringLiteral("edt") + name + QStringLiteral("Customer"),
                                         prefix + QStringLiteral("CUSTOMER"), QStringLiteral("Customer")))),
            wholeRow(shownOnly(editField(QStringLiteral("edt") + name + QStringLiteral("Contact"),
                                         prefix + QStringLiteral("CONTACT"), QStringLiteral("Contact")))),
            shownOnly(editField(QStringLiteral("edt") + name + QStringLiteral("Phone"), prefix + QStringLiteral("PHONE"),
                                QStringLiteral("Phone"))),
            shownOnly(editField(QStringLiteral("edt") + name + QStringLiteral("Email"), prefix + QStringLiteral("EMAIL"),
                                QStringLiteral("E-mail")))}};
    };
    GroupSpec delivery = contact(QStringLiteral("DELIVERY"), QStringLiteral("DeliveryContact"),
                                 QStringLiteral("Delivery Contact"));
    // The layout flag is set on the finished group because the lambda takes no argument for it.
    delivery.besidePrevious = true;
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpSale", .caption = "Workshop Sale", .fields = {
                shownOnly(editField("edtSaleNumber", "SALENUMBER", "Sale No")),
                shownOnly(dateField("edtSaleDate", "SALEDATE", "Sale Date")),
                shownOnly(dateField("edtRequiredDate", "FIRSTDATE", "Required Date")),
                lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1108),
                wholeRow(editField("edtReference", "POSREFERENCE", "Reference"))}},
            {.name = "grpFollowUp", .caption = "Work", .fields = {
                checkField("chbxFinished", "WORKFINISHED", "Work Finished"),
                followUpDate("edtActualDate", "THIRDDATE", "Finished Date")},
             .besidePrevious = true}}},
        {.name = "pnlContacts", .groups = {
            contact(QStringLiteral("BILLING"), QStringLiteral("BillingContact"), QStringLiteral("Billing Contact")),
            delivery}},
        memoPage(QStringLiteral("SaleNotes"), QStringLiteral("SALENOTES"), QStringLiteral("Workshop Instructions"),
                 false),
        memoPage(QStringLiteral("InternalNotes"), QStringLiteral("INTERNALNOTES"),
                 QStringLiteral("Internal Workshop Notes")),
        memoPage(QStringLiteral("InvoiceNotes"), QStringLiteral("INVOICENOTES"),
                 QStringLiteral("Customer Invoice Notes"))}};
}

// Writes the changed columns of the sale's delivery address, each only
// where it still holds what was read: another user's change is never put
// back unseen.
void writeDeliveryAddress(db::SqlDataSet &Entry)
{
    // The two lists grow together: each changed column adds one assignment and one test of its old
    // value. A city changed from A to B adds "DELIVERYCITY = :N_DELIVERYCITY" and "DELIVERYCITY is
    // not distinct from :O_DELIVERYCITY", with B and A as the parameters.
    QStringList sets, unchanged;
    QVariantMap params;
    for (const QString &column : kDeliveryAddressColumns) {
        const db::Field &f = Entry.fieldByName(column);
        // Untouched columns enter neither list, so two users who change different parts of the
        // same address do not get in each other's way.
        if (!f.isChanged())
            continue;
        sets << QStringLiteral("%1 = :N_%1").arg(column);
        // Treats two nulls as equal. With a plain "=" a column that was null when read would
        // compare as unknown, and the update would miss its row although nobody had changed it.
        unchanged << QStringLiteral("%1 is not distinct from :O_%1").arg(column);
        params.insert(QStringLiteral("N_") + column, f.value());
        params.insert(QStringLiteral("O_") + column, f.oldValue());
    }
    // Without a changed column the statement would have an empty SET list. Leaving here also keeps
    // the header untouched when only the line was edited.
    if (sets.isEmpty())
        return;
    // The sale number has no N_ or O_ prefix, so it cannot collide with the column parameters
    // collected above.
    params.insert(QStringLiteral("SALENUMBER"), Entry.fieldByName(QStringLiteral("SALENUMBER")).value());
    const QString sql = QStringLiteral("update POSHEADER set %1 where SALENUMBER = :SALENUMBER and %2")
                            .arg(sets.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(" and ")));
    // No row updated means that a tested column no longer holds its old value, or that the sale is
    // gone. Either way the conflict is raised as an error instead of passing silently. Using the
    // entry's update transaction ties the address to the line: both are committed or rolled back
    // together.
    if (db::execSql(*Entry.database(), sql, params, Entry.updateTransaction()) == 0)
        Entry.database()->raiseError(db::DbError(
            db::ErrorKind::UpdateConflict,
            QStringLiteral("deadlock\nupdate conflicts with concurrent update\nanother user changed the delivery "
                           "address of sale %1 since it was read")
                .arg(Entry.fieldByName(QStringLiteral("SALENUMBER")).asString())));
}

} // namespace

// Deliveries and pickups share one statement over the view and differ only in the mode: Deliveries
// gives LINEDELIVERYMODE = 'Deliver'. The inserted word is one of two fixed literals, so it needs
// no parameter.
QString FollowUpListSql(FollowUpKind Kind)
{
    switch (Kind) {
    case FollowUpKind::Deliveries:
    case FollowUpKind::Pickups:
        return QStringLiteral("select SYSUNIQUEID, SALENUMBER, SALEDATE, LINEFIRSTDATE, BILLINGCUSTOMER "
                              "from POSRETAIL_VIEW where LINEDELIVERYMODE = '%1' order by LINEFIRSTDATE, SALENUMBER")
            .arg(Kind == FollowUpKind::Deliveries ? QStringLiteral("Deliver") : QStringLiteral("Pickup"));
    // Leaves the switch for the return below it. With every kind named and no default branch, the
    // compiler can warn when a new kind is added without a case.
    case FollowUpKind::Workshop:
        break;
    }
    // A null SALESTATUS would make the "not in" test unknown and drop the sale from the list;
    // coalesce turns it into an empty text, which passes.
    return QStringLiteral("select SYSUNIQUEID, SALENUMBER, SALEDATE, FIRSTDATE, BILLINGCUSTOMER from POSHEADER "
                          "where SALESMODE = 'Workshop' and coalesce(SALESTATUS, '') not in "
                          "('Invoiced', 'NoSale', 'SignOut') order by FIRSTDATE, SALEDATE");
}

QString FollowUpUnfinishedCondition(FollowUpKind Kind)
{
    // A line is never unknown (the database makes it 0); a sale written
    // without the mark counts as not finished.
    return Kind == FollowUpKind::Workshop ? QStringLiteral("coalesce(WORKFINISHED, 0) = 0")
                                          : QStringLiteral("LINEFINISHED = 0");
}

namespace {

// What tells the three kinds apart, besides their rows and fields.
struct FollowUpNames {
    // These point to string literals, which live as long as the program, so the table needs no
    // ownership.
    const char *formName, *caption, *storeName, *reportsAction, *statusBox, *dateCaption;
    // A function rather than a finished form: the spec is built when a screen is made, and each
    // screen gets its own copy.
    FormSpec (*detail)();
};

// The table is built once, on the first call, and its rows stand in the order of FollowUpKind.
const FollowUpNames &namesOf(FollowUpKind Kind)
{
    static const FollowUpNames names[] = {
        {"frmPOSDeliveries", "POS Deliveries", "POSDeliveries", "acBTNPOSDeliveriesReports",
         "Include Finished Deliveries", "Delivery Date", &deliveriesForm},
        {"frmPOSPickups", "POS Pickups", "POSPickup", "acBTNPOSPickupsReports", "Include Goods Picked Up",
         "Pickup Date", &pickupsForm},
        {"frmPOSWorkshop", "POS Workshop", "POSWorkshop", "acBTNPOSWorkshopReports", "Include Work Finished",
         "Required Date", &workshopForm}};
    // The kind is used directly as the index: Deliveries 0, Pickups 1, Workshop 2. Reordering the
    // enum without the table would give a screen the wrong names and form, and a kind without a
    // row would read past the end.
    return names[int(Kind)];
}

} // namespace

// Static because its result is an argument of the base constructor: it runs before m_kind is set
// and must not touch the object.
common::RecordScreenSpec TfrmPOSFollowUps::followUpSpec(FollowUpKind Kind)
{
    const FollowUpNames &n = namesOf(Kind);
    common::RecordScreenSpec s;
    s.formName = QLatin1String(n.formName);
    s.caption = QLatin1String(n.caption);
    s.storeName = QLatin1String(n.storeName);
    // Each name in the table starts with the five characters "acBTN", which mid(5) below cuts off.
    // A name with another prefix would yield a menu name that matches nothing.
    s.reportsAction = QLatin1String(n.reportsAction);
    // acBTNPOSDeliveriesReports fills pumnuPOSDeliveriesReports.
    s.reportsMenu = QStringLiteral("pumnu") + s.reportsAction.mid(5);
    s.detail = n.detail();
    const QString dateCaption = QLatin1String(n.dateCaption);
    // Separates the two kinds that follow sale lines from the workshop, which follows whole sales;
    // it decides the table, the date column and the entry statement below.
    const bool lines = Kind != FollowUpKind::Workshop;
    // Though the line kinds read their rows from POSRETAIL_VIEW, the table named here is POSLINES,
    // the one a save writes to.
    s.list = common::MasterList(lines ? QStringLiteral("POSLINES") : QStringLiteral("POSHEADER"), FollowUpListSql(Kind),
                                {{"SALENUMBER", "Sale No", 90},
                                 {"SALEDATE", "Sale Date", 90},
                                 {lines ? "LINEFIRSTDATE" : "FIRSTDATE", dateCaption, 100},
                                 {"BILLINGCUSTOMER", "Billing Customer", 260}});
    // The list's own statement has its WHERE: the search is added to it.
    s.list.searchConnector = QStringLiteral("and");
    // Works on s.list in place, so the list has to be built first.
    common::ExcludeStatusUnlessAsked(s.list, QLatin1String(n.statusBox), FollowUpUnfinishedCondition(Kind));
    // A line's detail mixes columns of two tables and needs its own statement. The workshop edits
    // a single POSHEADER row and keeps the entry that MasterList set up.
    if (lines) {
        s.list.entry.selectSql = kLineEntrySql;
        // What remains writable of the line is the planned and actual dates, the finished mark,
        // the shipping reference and the notes, the same columns the forms leave editable. A new
        // editable line field must stay off this list.
        s.list.entry.readOnlyFields = kLineShownOnly;
    }
    s.codeField = QStringLiteral("SALENUMBER");
    s.standardKeys = true;
    return s;
}

TfrmPOSFollowUps::TfrmPOSFollowUps(FollowUpKind Kind, QWidget *parent)
    : TRecordScreen(followUpSpec(Kind), parent), m_kind(Kind)
{
    resize(1000, 660);
    btnClose = actionStrip()->addCloseButton();
    // Hiding the two actions goes with the empty overrides in the class, so a call that still
    // reaches them, by a key for instance, changes nothing.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    if (Kind == FollowUpKind::Deliveries)
        qryMasterEntry_->writeDependants = [](db::SqlDataSet &entry, bool deleting) {
            // A delete has no new address to write, so the hook acts on inserts and updates only.
            if (!deleting)
                writeDeliveryAddress(entry);
        };
    // Tries the memo names of all three kinds and skips those this form lacks; a pickup screen has
    // only memShippingNotes. The read-only memSaleNotes is left out on purpose, as texts cannot be
    // added to it.
    for (const char *memo : {"memShippingNotes", "memInternalNotes", "memInvoiceNotes"})
        if (auto *m = component<ui::TDBMemo>(QLatin1String(memo)))
            common::OfferCommonTexts(m);
    // Back on the list the user goes on from the grid.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsList && DBView)
            DBView->setFocus();
    });
}

void TfrmPOSFollowUps::fieldChanged(db::Field &field)
{
    const QString finished = m_kind == FollowUpKind::Workshop ? QStringLiteral("WORKFINISHED")
                                                              : QStringLiteral("LINEFINISHED");
    // The editing test keeps out value changes that are not the user's, such as those that come
    // with loading another row.
    if (field.name() != finished || !qryMasterEntry_->isEditing())
        return;
    // Marked done (or not) is saved at once, once the box has its click.
    QTimer::singleShot(0, this, [this] {
        // Asked again because the edit may have been saved or cancelled between the click and this
        // call. Passing "this" as the timer's context drops the call if the screen is destroyed
        // first.
        if (qryMasterEntry_->isEditing())
            saveEntry();
        updateActions();
    });
}

TfrmPOSDeliveries *frmPOSDeliveries()
{
    return deliveriesInstance.data();
}

TfrmPOSPickups *frmPOSPickups()
{
    return pickupsInstance.data();
}

TfrmPOSWorkshop *frmPOSWorkshop()
{
    return workshopInstance.data();
}

void ShowPOSDeliveries()
{
    common::OpenScreen(deliveriesInstance);
}

void ShowPOSPickups()
{
    common::OpenScreen(pickupsInstance);
}

void ShowPOSWorkshop()
{
    common::OpenScreen(workshopInstance);
}

void RegisterPosFollowUpScreens()
{
    // Pairs each routine name with its function so that the three registrations cannot drift
    // apart; a further screen needs one more pair.
    for (const auto &[routine, show] : {std::pair{"ShowPOSDeliveries", &ShowPOSDeliveries},
                                        std::pair{"ShowPOSPickups", &ShowPOSPickups},
                                        std::pair{"ShowPOSWorkshop", &ShowPOSWorkshop}})
        core::RegisterOpenRoutine(QLatin1String(routine), [show = show](const QVariantList &) {
            show();
            // The routine has no result for its caller, so an invalid QVariant is returned.
            return QVariant();
        });
}

} // namespace pos
