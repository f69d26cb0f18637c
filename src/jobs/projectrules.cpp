/*
 * Supplies the decisions and SQL behind editing a project: it reads the database and changes
 * fields of the entry, but leaves the post to the caller. A typed parent is trimmed, matched to a
 * stored project and then either refused with a text or rewritten in its stored spelling. The
 * party's address is emptied when the kind of party changes and filled when a party is chosen. One
 * table of columns drives both, so clearing and filling cover the same fields. The linked-row
 * statements leave :PROJECTNAME for the caller to bind.
 */
#include "jobs/projectrules.h"

#include "common/rowreads.h"
#include "core/documenthost.h"
#include "crm/partyreads.h"
#include "documents/documentservices.h"
#include "platform/db/dataset.h"

namespace jobs {

namespace {

const QString kProjectRulesParty = QStringLiteral("CUSTOMERORCOMPANY");

// The address columns of the project that the party gives it.
struct ProjectAddressColumns {
    // A customer and a site of the firm are read into different structs, so each row carries a
    // member pointer for both. A column added to the table needs both pointers, because either
    // branch of FillProjectAddress may use the row.
    const char *column;
    QString crm::PartyAddress::*party;
    QString core::DeliveryAddress::*site;
};
const ProjectAddressColumns kProjectAddressColumns[] = {
    {"PROJECTADDRESS1", &crm::PartyAddress::Address1, &core::DeliveryAddress::Address1},
    {"PROJECTADDRESS2", &crm::PartyAddress::Address2, &core::DeliveryAddress::Address2},
    {"PROJECTADDRESS3", &crm::PartyAddress::Address3, &core::DeliveryAddress::Address3},
    {"PROJECTPOSTALCODE", &crm::PartyAddress::PostalCode, &core::DeliveryAddress::PostalCode},
    {"PROJECTSTATE", &crm::PartyAddress::State, &core::DeliveryAddress::State},
    {"PROJECTCITY", &crm::PartyAddress::City, &core::DeliveryAddress::City},
    {"PROJECTCOUNTRY", &crm::PartyAddress::Country, &core::DeliveryAddress::Country},
    {"PROJECTCONTACT", &crm::PartyAddress::Contact, &core::DeliveryAddress::Contact},
    {"PROJECTPHONE", &crm::PartyAddress::Phone, &core::DeliveryAddress::Phone},
    {"PROJECTFAX", &crm::PartyAddress::Fax, &core::DeliveryAddress::Fax},
};

void setProjectText(db::DataSet &Entry, const char *Column, const QString &Value)
{
    // A blank part is written as null, which also removes what an earlier party left in the
    // column.
    db::Field &f = Entry.fieldByName(QLatin1String(Column));
    if (Value.isEmpty())
        f.clear();
    else
        f.setValue(Value);
}

} // namespace

int ProjectNameLookup(const QString &ProjectFor)
{
    // Only the exact word "Company" selects the firm's lookup; a blank or other value counts as a
    // customer.
    return ProjectFor == kProjectForCompany ? 1018 : 1015;
}

int ProjectContactLookup(const QString &ProjectFor)
{
    return ProjectFor == kProjectForCompany ? 1040 : 3001;
}

QString StoredProjectName(const QString &Name)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QString();
    // The exact spelling is tried first because names may differ in case alone: with "Alpha" and
    // "ALPHA" both stored, typing "ALPHA" gives "ALPHA", while "alpha" gives whichever the second
    // statement returns first.
    for (const char *sql : {"select first 1 PROJECTNAME from PROJECTMASTER where PROJECTNAME = :N",
                            "select first 1 PROJECTNAME from PROJECTMASTER where upper(PROJECTNAME) = upper(:N)"}) {
        const common::FirstRow row = common::ReadFirstRow(QLatin1String(sql), {{QStringLiteral("N"), name}});
        if (row.Found)
            return row.Values.value(0).toString();
    }
    return QString();
}

QString CheckParentProject(const QString &Project, QString &Typed)
{
    const QString typed = Typed.trimmed();
    if (typed.isEmpty())
        return QString();
    // Compared before the lookup, so a project is told it is its own parent even when its name is
    // not stored yet.
    if (typed.compare(Project.trimmed(), Qt::CaseInsensitive) == 0)
        return kParentIsThisProject;
    const QString stored = StoredProjectName(typed);
    if (stored.isEmpty())
        return kNoSuchProject;
    // Typed changes only on this path; a refusal leaves the user's text as it was.
    Typed = stored;
    return QString();
}

QString ParentPickCondition()
{
    // Without coalesce a null status would compare as unknown and the project would drop out of
    // the list.
    return QStringLiteral("coalesce(PROJECTSTATUS, '') <> 'Closed' and upper(PROJECTNAME) <> upper(:PROJECTNAME)");
}

void ClearProjectParty(db::DataSet &Entry)
{
    Entry.fieldByName(kProjectRulesParty).clear();
    for (const ProjectAddressColumns &c : kProjectAddressColumns)
        Entry.fieldByName(QLatin1String(c.column)).clear();
}

void FillProjectAddress(db::DataSet &Entry)
{
    const QString party = Entry.fieldByName(kProjectRulesParty).asString().trimmed();
    if (party.isEmpty())
        return;
    if (Entry.fieldByName(QStringLiteral("PROJECTFOR")).asString() == kProjectForCompany) {
        const common::FirstRow site = common::ReadFirstRow(
            QStringLiteral("select first 1 SYSUNIQUEID from COMPANYADDRESSES where SITENAME = :S"),
            {{QStringLiteral("S"), party}});
        core::DeliveryAddress address;
        // Both reads must succeed before a column is written, so a failure leaves the old address
        // whole.
        if (!site.Found || !documents::GetDeliveryAddressByID(site.Values.value(0).toLongLong(), false, address))
            return;
        for (const ProjectAddressColumns &c : kProjectAddressColumns)
            setProjectText(Entry, c.column, address.*c.site);
        return;
    }
    crm::PartyAddress address;
    if (!crm::GetCustomerAddress(party, address))
        return;
    for (const ProjectAddressColumns &c : kProjectAddressColumns)
        setProjectText(Entry, c.column, address.*c.party);
}

QString LinkedJobOrdersSql()
{
    // The trim test stops a blank :PROJECTNAME from matching jobs whose own name is blank;
    // coalesce keeps jobs without a status.
    return QStringLiteral("select ORDERNUMBER, ORDERSTATUS, ORDERDESCRIPTION, CUSTOMER, ORIGINALORDERAMOUNT, "
                          "SYSUNIQUEID from JOBHEADER where PROJECTNAME = :PROJECTNAME and "
                          "trim(PROJECTNAME) <> '' and coalesce(ORDERSTATUS, '') <> 'Lost' order by ORDERNUMBER");
}

QString LinkedDirectInvoicesSql()
{
    return QStringLiteral("select INVOICENUMBER, INVOICESTATUS, CUSTOMER, INVOICENETTAMOUNT, SYSUNIQUEID "
                          "from SALESINVOICEHEADER where PROJECTNAME = :PROJECTNAME and "
                          "trim(PROJECTNAME) <> '' and INVOICETYPE = 'Direct Invoice' order by INVOICENUMBER");
}

} // namespace jobs
