/*
 * Reads a contact into ContactDetails by one of two lookups, by key or by name, type and company,
 * and can fall back to the customer's or supplier's own master row. Values are taken by column
 * position, so each select list must keep the order of the struct's members.
 */
#include "common/contactdetails.h"

#include "common/rowreads.h"

#include <QStringList>

#include <optional>

namespace common {

namespace {

// Nothing found is told apart from a row of blank texts.
std::optional<QStringList> readContactRow(const QString &Sql, const QVariantMap &Params)
{
    const FirstRow row = ReadFirstRow(Sql, Params);
    if (!row.Found)
        return std::nullopt;
    return row.texts();
}

} // namespace

void GetContactDetails(ContactDetails &Contact, bool FallBack, qint64 ContactId)
{
    const QString columns = QStringLiteral("select CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, "
                                           "CONTACTMOBILE, CONTACTEMAIL, CONTACTFAX from CONTACTMASTER ");
    const auto row = ContactId != 0
                         ? readContactRow(columns + QStringLiteral("where SYSUNIQUEID = :SYSUNIQUEID"),
                                   {{QStringLiteral("SYSUNIQUEID"), ContactId}})
                         : readContactRow(columns + QStringLiteral("where CONTACTNAME = :CONTACTNAME and CONTACTTYPE = "
                                                            ":CONTACTTYPE and COMPANYLINKEDTO = :COMPANYLINKEDTO"),
                                   {{QStringLiteral("CONTACTNAME"), Contact.Name},
                                    {QStringLiteral("CONTACTTYPE"), Contact.Type},
                                    {QStringLiteral("COMPANYLINKEDTO"), Contact.Company}});
    // Copied before Contact is overwritten, since the fallback needs the type and company the
    // caller passed, not those read.
    const ContactDetails asked = Contact;
    const QStringList r = row.value_or(QStringList());
    // QStringList::value gives an empty string past the end, so a missing row clears every member.
    Contact = ContactDetails{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
    if (!FallBack)
        return;
    // One filled number or address is enough to keep the contact as read.
    for (const QString *v : {&Contact.Phone, &Contact.Mobile, &Contact.Email, &Contact.Fax})
        if (!v->trimmed().isEmpty())
            return;
    const QString type = asked.Type;
    QString sql;
    // Compared exactly; any other spelling or type ends without a fallback.
    if (type == QLatin1String("Customer"))
        sql = QStringLiteral("select PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERMOBILE, CUSTOMEREMAIL, CUSTOMERFAX "
                             "from CUSTOMERMASTER where CUSTOMER = :KEYVALUE");
    else if (type == QLatin1String("Supplier"))
        sql = QStringLiteral("select PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERMOBILE, SUPPLIEREMAIL, SUPPLIERFAX "
                             "from SUPPLIERMASTER where SUPPLIER = :KEYVALUE");
    else
        return;
    const QStringList p = readContactRow(sql, {{QStringLiteral("KEYVALUE"), asked.Company}}).value_or(QStringList());
    // If the party is missing too, name and numbers are blank but type and company remain as
    // asked.
    Contact = ContactDetails{p.value(0), type, asked.Company, p.value(1), p.value(2), p.value(3), p.value(4)};
}

} // namespace common
