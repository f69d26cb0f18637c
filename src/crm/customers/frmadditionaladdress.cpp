/*
 * Lists and edits rows of CUSTOMERDADDRESSES, for one customer or across all of them, on top of
 * the shared record screen. addressSpec describes the list query, its columns, the detail fields
 * and a link; the constructor then binds the query's parameter and hooks the entry dataset. A post
 * passes through beforePost, which refuses incomplete or duplicate rows by throwing, and
 * afterPost, which fills an empty list and sets the fields' enabled state again. The customer
 * given at construction decides both the filter and the owner of new rows.
 */
#include "crm/customers/frmadditionaladdress.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

namespace crm {

namespace {

using namespace ui;

// Clears itself when the screen is destroyed, so it never points at a window that is gone.
QPointer<TfrmAdditionalAddress> frmAdditionalAddress;

const QString kAddressTable = QStringLiteral("CUSTOMERDADDRESSES");

const FormSpec kAddressDetail{{
    {.name = "pnlAddress", .groups = {
        {.name = "grpAddress", .columns = 1, .fields = {
            readOnlyField("edtCustomer", "CUSTOMER", "Customer"),
            {.name = "edtDeliveryName", .field = "DELIVERYNAME", .caption = "Address Name", .maxLength = 50,
             .labelName = "lblDeliveryName", .boldLabel = true},
            editField("edtDeliveryAddress1", "DELIVERYADDRESS1", "Address 1", 100),
            editField("edtDeliveryAddress2", "DELIVERYADDRESS2", "Address 2", 100),
            editField("edtDeliveryAddress3", "DELIVERYADDRESS3", "Address 3", 100),
            editField("edtDeliveryPostCode", "DELIVERYPOSTALCODE", "Code", 30),
            editField("edtDeliveryState", "DELIVERYSTATE", "State", 50),
            editField("edtDeliveryCity", "DELIVERYCITY", "City", 50),
            editField("edtDeliveryCountry", "DELIVERYCOUNTRY", "Country", 50),
            lookupField("edtDeliveryContact", "DELIVERYCONTACT", "Contact", 3001, "DS1;qryMasterEntry_;CUSTOMER;"),
            editField("edtDeliveryPhone", "DELIVERYPHONE", "Phone", 30),
            editField("edtDeliveryFax", "DELIVERYFAX", "Fax", 30)}}}},
}};

} // namespace

// Evaluated as an argument of the base constructor, before m_customer is set, so the query is
// chosen from the Customer argument. The lambdas read m_customer and the fields when they are
// called.
common::RecordScreenSpec TfrmAdditionalAddress::addressSpec(const QString &Customer)
{
    common::RecordScreenSpec s{.formName = "frmAdditionalAddress", .caption = "Additional Addresses"};
    // A blank customer means everyone: "ACME" gives the query with :CUSTOMER, while "  " gives the
    // one without a where clause.
    const bool one = !Customer.trimmed().isEmpty();
    s.list = common::MasterList(
        kAddressTable,
        one ? QStringLiteral("select * from CUSTOMERDADDRESSES where CUSTOMER=:CUSTOMER order by CUSTOMER, DELIVERYNAME")
            : QStringLiteral("select * from CUSTOMERDADDRESSES order by CUSTOMER, DELIVERYNAME"),
        {{"DELIVERYNAME", "Address Name", 140}, {"CUSTOMER", "Customer", 160, 0, !one},
         {"DELIVERYADDRESS1", "Address 1", 150}, {"DELIVERYADDRESS2", "Address 2", 120},
         {"DELIVERYADDRESS3", "Address 3", 100}, {"DELIVERYCONTACT", "Contact", 120},
         {"DELIVERYPHONE", "Phone", 100},        {"DELIVERYFAX", "Fax", 100},
         {"DELIVERYCITY", "City", 100},          {"DELIVERYSTATE", "State", 80},
         {"DELIVERYPOSTALCODE", "Post Code", 80}, {"DELIVERYCOUNTRY", "Country", 100}});
    // The search narrows the customer's addresses, never widens them.
    if (one)
        s.list.searchConnector = QStringLiteral("and");
    s.detail = kAddressDetail;
    s.codeField = QStringLiteral("DELIVERYNAME");
    s.standardKeys = true;
    // The arguments are worked out at each call, so the contacts follow the row on show. That
    // matters when the list covers every customer.
    s.links = {{.action = "acCustContacts", .caption = "Customer Contacts", .routine = "ShowContacts",
                .arguments = [this](const QString &) { return QVariantList{QStringLiteral("Customer"), rowCustomer()}; },
                .inMenu = false}};
    s.defaults = [this](db::DataSet &entry, const QString &) {
        if (!m_customer.trimmed().isEmpty())
            entry.fieldByName(QStringLiteral("CUSTOMER")).setValue(m_customer);
        // Enabled before it gets the focus, because Qt gives no keyboard focus to a disabled
        // widget.
        w("edtDeliveryName")->setEnabled(true);
        w("edtDeliveryName")->setFocus();
    };
    return s;
}

TfrmAdditionalAddress::TfrmAdditionalAddress(const QString &Customer, QWidget *parent)
    : TRecordScreen(addressSpec(Customer), parent), m_customer(Customer.trimmed())
{
    // Only the single-customer query has this parameter. The test must agree with the one in
    // addressSpec, which also treats an all-space customer as none.
    if (!m_customer.isEmpty())
        qryMaster_->setParam(QStringLiteral("CUSTOMER"), m_customer);
    resize(900, 600);
    db::SqlDataSet *entry = qryMasterEntry_;
    // The checks run in order and the first failure throws, which ends the post before the row is
    // written. The duplicate test is kept to inserts because an existing row would find itself.
    entry->beforePost = [](db::DataSet &ds) {
        const QString customer = ds.fieldByName(QStringLiteral("CUSTOMER")).asString();
        const QString name = ds.fieldByName(QStringLiteral("DELIVERYNAME")).asString();
        if (customer.trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please enter a Customer Name"));
        if (name.trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please enter an Address Name"));
        // Hazards find an address by its customer and name: one name, one
        // address.
        if (ds.state() == db::DataSetState::Insert
            && common::RecordExistsByTwoKeys(kAddressTable, QStringLiteral("CUSTOMER"), QStringLiteral("DELIVERYNAME"),
                                             customer, name))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
    };
    // The first address posted into an empty list makes the list read again, or it would go on
    // showing nothing. recordShown then sets the name field by the dataset's state after the post.
    entry->afterPost = [this](db::DataSet &) {
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, true);
        recordShown();
    };
    // A virtual call made inside the base constructor cannot reach this class's override, so the
    // fields get their first state here.
    recordShown();
}

QString TfrmAdditionalAddress::rowCustomer() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    return common::EntryText(onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_,
                             QStringLiteral("CUSTOMER"));
}

void TfrmAdditionalAddress::recordShown()
{
    // Without the detail fields there is nothing to set; the one lookup stands for both fields
    // used below.
    if (!w("edtDeliveryName"))
        return;
    // The customer is never typed; the name only while the row is new.
    w("edtCustomer")->setEnabled(false);
    w("edtDeliveryName")->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert);
}

void ShowAdditionalAddresses(const QString &Customer)
{
    common::OpenScreen<TfrmAdditionalAddress>(frmAdditionalAddress, {}, {}, Customer);
}

} // namespace crm
