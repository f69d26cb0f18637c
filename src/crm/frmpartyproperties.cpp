/*
 * Builds five screens that edit the user properties of customers, suppliers, employees, customer
 * assets and contacts. They share one base screen, which is fed a declaration: a builder function
 * names the owner table, its key field and the property table, then adjusts header fields, list
 * order, copy flags or the row select. Customers, suppliers, employees and assets open by one code
 * through a common helper. A contact is found by name, type and company together, so it has its
 * own lookup and opening sequence. At the end the five openers are registered by name, so that
 * they can be called with a list of variants.
 */
#include "crm/frmpartyproperties.h"

#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace crm {

namespace {

using common::OwnerPropertiesDeclaration;
using common::OwnerPropertiesOf;
using common::OwnerPropertyFlag;
using common::SubformHeaderField;

// Field names of the copy flags. They are shared because customers, suppliers and assets each list
// a different choice of them, while employees and contacts list none.
const QString kSales = QStringLiteral("COPYPROPERTYTOSALES");
const QString kJobs = QStringLiteral("COPYPROPERTYTOJOBS");
const QString kPurchases = QStringLiteral("COPYPROPERTYTOPURCHASEORDERS");
const QString kAssemblies = QStringLiteral("COPYPROPERTYTOASSEMBLIES");

// Last three arguments of OwnerPropertiesOf: the owner's table, the field that names an owner in
// it, and the table that holds the property rows. The other builders pass theirs in the same
// order, so swapping two strings still compiles but points the screen at the wrong table or field.
OwnerPropertiesDeclaration customerProperties()
{
    OwnerPropertiesDeclaration d =
        OwnerPropertiesOf(QStringLiteral("Customer"), QStringLiteral("Customer Properties"),
                          QStringLiteral("CustomerProperties"), QStringLiteral("CUSTOMERMASTER"),
                          QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMERPROPERTIES"));
    // Each entry ties a field of the owner's record to its caption and to the name of the edit
    // that shows it.
    d.owner.header = {{QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 140},
                      {QStringLiteral("CUSTOMERADDRESS1"), QStringLiteral("Address 1"), QStringLiteral("edtAddress1"), 140},
                      {QStringLiteral("CUSTOMERADDRESS2"), QStringLiteral("Address 2"), QStringLiteral("edtAddress2"), 120},
                      {QStringLiteral("CUSTOMERADDRESS3"), QStringLiteral("Address 3"), QStringLiteral("edtAddress3"), 120},
                      {QStringLiteral("PRIMARYCONTACT"), QStringLiteral("Primary Contact"), QStringLiteral("edtContact"), 120},
                      {QStringLiteral("CUSTOMERPHONE"), QStringLiteral("Phone"), QStringLiteral("edtPhone"), 100},
                      {QStringLiteral("CUSTOMERFAX"), QStringLiteral("Fax"), QStringLiteral("edtFax"), 100}};
    // The customers in the order they were made.
    d.listOrder = QStringLiteral("SYSUNIQUEID");
    // All four flags are listed for a customer, against three for a supplier and two for an asset.
    // The text beside a flag is its caption; those paired with a null string bring none of their
    // own.
    d.copyFlags = {{kJobs, QStringLiteral("Copy To Job Lines")},
                   {kSales, QStringLiteral("Copy To SO Lines")},
                   {kPurchases, QString()},
                   {kAssemblies, QString()}};
    return d;
}

OwnerPropertiesDeclaration supplierProperties()
{
    OwnerPropertiesDeclaration d =
        OwnerPropertiesOf(QStringLiteral("Supplier"), QStringLiteral("Supplier Properties"),
                          QStringLiteral("SupplierProperties"), QStringLiteral("SUPPLIERMASTER"),
                          QStringLiteral("SUPPLIER"), QStringLiteral("SUPPLIERPROPERTIES"));
    d.owner.header = {{QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), QStringLiteral("edtSupplier"), 140},
                      {QStringLiteral("SUPPLIERADDRESS1"), QStringLiteral("Address 1"), QStringLiteral("edtAddress1"), 140},
                      {QStringLiteral("SUPPLIERADDRESS2"), QStringLiteral("Address 2"), QStringLiteral("edtAddress2"), 120},
                      {QStringLiteral("SUPPLIERADDRESS3"), QStringLiteral("Address 3"), QStringLiteral("edtAddress3"), 120},
                      {QStringLiteral("PRIMARYCONTACT"), QStringLiteral("Primary Contact"), QStringLiteral("edtContact"), 120},
                      {QStringLiteral("SUPPLIERPHONE"), QStringLiteral("Phone"), QStringLiteral("edtPhone"), 100},
                      {QStringLiteral("SUPPLIERFAX"), QStringLiteral("Fax"), QStringLiteral("edtFax"), 100}};
    // Purchases come first here, where the customer's list begins with jobs. No listOrder is set,
    // so suppliers keep the order that OwnerPropertiesOf gives.
    d.copyFlags = {{kPurchases, QStringLiteral("Copy To PO Lines")}, {kSales, QString()}, {kJobs, QString()}};
    return d;
}

OwnerPropertiesDeclaration employeeProperties()
{
    OwnerPropertiesDeclaration d =
        OwnerPropertiesOf(QStringLiteral("Employee"), QStringLiteral("Employee Properties"),
                          QStringLiteral("EmployeeProperties"), QStringLiteral("RESOURCEMASTER"),
                          QStringLiteral("RESOURCENAME"), QStringLiteral("EMPLOYEEPROPERTIES"));
    d.owner.header = {{QStringLiteral("RESOURCENAME"), QStringLiteral("Employee"), QStringLiteral("edtEmployee"), 140},
                      {QStringLiteral("RESOURCENUMBER"), QStringLiteral("Number"), QStringLiteral("edtNumber"), 90},
                      {QStringLiteral("RESOURCESTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80},
                      {QStringLiteral("EMPLOYEEFIRSTNAME"), QStringLiteral("First Name"), QStringLiteral("edtFirstName"), 110},
                      {QStringLiteral("EMPLOYEELASTNAME"), QStringLiteral("Last Name"), QStringLiteral("edtLastName"), 110}};
    // The parameter is only named here, since a declaration is plain data and has no query to bind
    // it on. The screen's constructor gives it its value, so the two spellings of RESOURCETYPE
    // must stay the same.
    d.listCondition = QStringLiteral("RESOURCETYPE=:RESOURCETYPE");
    // The condition holds RESOURCETYPE to one value, so in effect the employees come out by name.
    d.listOrder = QStringLiteral("RESOURCETYPE, RESOURCENAME");
    // The property rows name their employee in EMPLOYEENAME while the master's key is
    // RESOURCENAME. The two names differ, so the link field has to be stated.
    d.linkField = QStringLiteral("EMPLOYEENAME");
    return d;
}

OwnerPropertiesDeclaration custAssetProperties()
{
    OwnerPropertiesDeclaration d =
        OwnerPropertiesOf(QStringLiteral("CustAsset"), QStringLiteral("Customer Asset Properties"),
                          QStringLiteral("CustomerAssetProperties"), QStringLiteral("CUSTOMERASSETMASTER"),
                          QStringLiteral("CUSTASSETNAME"), QStringLiteral("CUSTASSETPROPERTIES"));
    d.owner.header = {{QStringLiteral("CUSTASSETNAME"), QStringLiteral("Asset"), QStringLiteral("edtAsset"), 140},
                      {QStringLiteral("CUSTASSETDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 200},
                      {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 120},
                      {QStringLiteral("CUSTASSETTYPE"), QStringLiteral("Type"), QStringLiteral("edtType"), 100},
                      {QStringLiteral("CUSTASSETSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80}};
    // Assets run from the oldest to the newest; those with an equal creation value have no fixed
    // order among themselves.
    d.listOrder = QStringLiteral("SYSDATECREATED");
    d.copyFlags = {{kJobs, QStringLiteral("Copy To Jobs")}, {kSales, QString()}};
    return d;
}

OwnerPropertiesDeclaration contactProperties()
{
    OwnerPropertiesDeclaration d =
        OwnerPropertiesOf(QStringLiteral("Contact"), QStringLiteral("Contact Properties"),
                          QStringLiteral("ContactProperties"), QStringLiteral("CONTACTMASTER"),
                          QStringLiteral("CONTACTNAME"), QStringLiteral("CONTACTPROPERTIES"));
    // These are the same three fields that ContactKey searches by, so a user can tell apart two
    // contacts who share a name.
    d.owner.header = {{QStringLiteral("CONTACTNAME"), QStringLiteral("Contact"), QStringLiteral("edtContact"), 160},
                      {QStringLiteral("CONTACTTYPE"), QStringLiteral("Contact Type"), QStringLiteral("edtContactType"), 100},
                      {QStringLiteral("COMPANYLINKEDTO"), QStringLiteral("Company"), QStringLiteral("edtCompany"), 160}};
    // Two contacts may share a name: the rows are the contact's own.
    d.entrySelect = QStringLiteral("select * from CONTACTPROPERTIES where HEADERSYSUNIQUEID=:SYSUNIQUEID "
                                   "order by SYSUNIQUEID");
    return d;
}

// One pointer for each screen. A QPointer does not own its screen and turns null when the screen
// is destroyed, so a screen that has gone is never taken for an open one.
QPointer<TfrmCustomerProperties> frmCustomerProperties;
QPointer<TfrmSupplierProperties> frmSupplierProperties;
QPointer<TfrmEmployeeProperties> frmEmployeeProperties;
QPointer<TfrmCustAssetProperties> frmCustAssetProperties;
QPointer<TfrmContactProperties> frmContactProperties;

} // namespace

TfrmCustomerProperties::TfrmCustomerProperties() : TOwnerPropertiesScreen(customerProperties()) {}

TfrmSupplierProperties::TfrmSupplierProperties() : TOwnerPropertiesScreen(supplierProperties()) {}

TfrmEmployeeProperties::TfrmEmployeeProperties() : TOwnerPropertiesScreen(employeeProperties())
{
    // Fills the parameter named in the list condition. It can only be done in the body, once the
    // base class has been constructed and qryParent_ can be used; without it the condition would
    // have no type to compare with.
    qryParent_->setParam(QStringLiteral("RESOURCETYPE"), QStringLiteral("Employee"));
}

TfrmCustAssetProperties::TfrmCustAssetProperties() : TOwnerPropertiesScreen(custAssetProperties()) {}

TfrmContactProperties::TfrmContactProperties() : TOwnerPropertiesScreen(contactProperties()) {}

void TfrmContactProperties::newRowDefaults(db::DataSet &entry)
{
    // Ties a new row to the contact that qryParent_ stands on. The entry select finds rows by this
    // field alone: for a contact whose SYSUNIQUEID is 57 the row gets HEADERSYSUNIQUEID 57 and is
    // read back by that number. A row stored without it would not appear under its contact.
    entry.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(qryParent_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
}

// Both sides pass through upper, so "front desk" finds "Front Desk". In SQL a comparison with null
// is never true; coalesce therefore gives a null type or company a text to compare, and such
// contacts can still be found. The name has no coalesce, so a contact with a null name is not
// matched. At most one key comes back.
QVariant ContactKey(const QString &ContactName, const QString &ContactType, const QString &Company)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 SYSUNIQUEID from CONTACTMASTER where "
                                          "upper(CONTACTNAME) = upper(:N) and upper(coalesce(CONTACTTYPE, '')) = upper(:T) "
                                          "and upper(coalesce(COMPANYLINKEDTO, '')) = upper(:C) order by CONTACTNAME"),
                           {{QStringLiteral("N"), ContactName}, {QStringLiteral("T"), ContactType},
                            {QStringLiteral("C"), Company}},
                           core::companyReadTransaction());
}

// This opener and the next three differ only in the screen pointer they hand to the shared helper;
// the code is passed on unchanged.
void ShowCustomerProperties(const QString &Customer)
{
    common::ShowOwnerProperties(frmCustomerProperties, Customer);
}

void ShowSupplierProperties(const QString &Supplier)
{
    common::ShowOwnerProperties(frmSupplierProperties, Supplier);
}

void ShowEmployeeProperties(const QString &EmployeeName)
{
    common::ShowOwnerProperties(frmEmployeeProperties, EmployeeName);
}

void ShowCustAssetProperties(const QString &AssetName)
{
    common::ShowOwnerProperties(frmCustAssetProperties, AssetName);
}

void ShowContactProperties(const QString &ContactName, const QString &ContactType, const QString &Company)
{
    // Once an open screen has been brought forward the three arguments are dropped: it stays on
    // the record it was showing and does not move to the one asked for.
    if (common::BringFormToFront(frmContactProperties.data()))
        return;
    auto *form = new TfrmContactProperties();
    // Stored before the modal run starts, so a call that arrives while the screen is open finds it
    // and does not build a second one.
    frmContactProperties = form;
    // Only the name decides whether a search is made; type and company may be blank. A name of
    // nothing but spaces counts as blank, but the trimmed text is used for this test alone and the
    // lookup gets the name as it was passed.
    if (!ContactName.trimmed().isEmpty()) {
        const QVariant key = ContactKey(ContactName, ContactType, Company);
        // A contact that is not found is no error: the screen opens without a start key.
        if (key.isValid() && !key.isNull())
            form->setStartKey(key);
    }
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

void RegisterPartyPropertiesScreens()
{
    // Fits only openers that take a single code. The contact's opener takes three values and is
    // registered separately below.
    struct Member {
        const char *routine;
        void (*show)(const QString &Code);
    };
    // The first column is the text by which callers ask for a routine. The compiler does not
    // compare it with the function beside it, so a misspelt name shows only when somebody calls
    // it.
    static constexpr Member members[] = {
        {"ShowCustomerProperties", &ShowCustomerProperties},
        {"ShowSupplierProperties", &ShowSupplierProperties},
        {"ShowEmployeeProperties", &ShowEmployeeProperties},
        {"ShowCustAssetProperties", &ShowCustAssetProperties},
    };
    for (const Member &m : members) {
        // The function pointer is copied and captured by value, so the stored lambda keeps no
        // reference to the loop variable, which is gone after each pass.
        const auto show = m.show;
        core::RegisterOpenRoutine(QString::fromLatin1(m.routine), [show](const QVariantList &args) {
            // QList::value gives an invalid variant for an index beyond the end, and toString
            // makes an empty string of it. A call without arguments thus reaches the opener with
            // an empty code and does not fail on the index.
            show(args.value(0).toString());
            return QVariant();
        });
    }
    // (contact name, contact type, company), as the contacts' Related entry
    // passes them.
    core::RegisterOpenRoutine(QStringLiteral("ShowContactProperties"), [](const QVariantList &args) {
        // Missing arguments come out as empty strings: a list with only a name searches with an
        // empty type and company.
        ShowContactProperties(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        // An invalid variant stands for "no result"; the routine is called only for its effect.
        return QVariant();
    });
}

} // namespace crm
