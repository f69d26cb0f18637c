/*
 * Answers questions about a call ticket from the strings passed in, with no state kept between
 * calls. Company types and relates-to words are compared exactly, letter case and blanks included,
 * so a word spelled differently gets the default answer.
 */
#include "crm/calls/callrules.h"

#include <QStringList>

namespace crm {

QString CallRequestItem(const QString &Values, int Position)
{
    // Empty parts are kept, so in "Customer;;Ann" item 2 is empty and "Ann" stays item 3. Position
    // 0 or below gives an empty string too.
    const QStringList items = Values.split(QLatin1Char(';'));
    return Position >= 1 && Position <= items.size() ? items.at(Position - 1) : QString();
}

CallRequestValues ParseCallRequestValues(const QString &Values)
{
    // Filled by position: this order has to follow the order of the struct's fields, where mobile
    // comes last.
    return {CallRequestItem(Values, 1), CallRequestItem(Values, 2), CallRequestItem(Values, 3),
            CallRequestItem(Values, 4), CallRequestItem(Values, 5), CallRequestItem(Values, 6),
            CallRequestItem(Values, 7), CallRequestItem(Values, 8), CallRequestItem(Values, 9)};
}

LinkedToLookup LinkedToLookupFor(const QString &RelatesTo)
{
    struct Row {
        const char *relatesTo;
        int lookup;
        bool byCompany;
    };
    static const Row rows[] = {{"Assembly Order", 1082, false}, {"Company Asset", 1052, false},
                               {"Customer Asset", 3009, true},  {"Item", 1004, false},
                               {"Job Order", 3010, true},       {"Sales Order", 3003, true},
                               {"Purchase Order", 3015, true},  {"Sales Invoice", 3016, true}};
    for (const Row &r : rows)
        if (RelatesTo == QLatin1String(r.relatesTo))
            return {true, r.lookup, r.byCompany};
    // An unlisted word, the empty one included, leaves the field disabled with lookup 0.
    return {};
}

bool CreateOrderAllowed(const QString &CompanyType, const QString &RelatesTo, const QString &LinkedTo)
{
    // A link of blanks alone counts as not linked.
    return CompanyType == QLatin1String("Customer")
        && (RelatesTo == QLatin1String("Job Order") || RelatesTo == QLatin1String("Sales Order"))
        && LinkedTo.trimmed().isEmpty();
}

CompanyTypeEditors EditorsForCompanyType(const QString &CompanyType)
{
    if (CompanyType == QLatin1String("Customer"))
        return {true, 1015, ContactButtons::Contacts, true};
    if (CompanyType == QLatin1String("Supplier"))
        return {true, 1001, ContactButtons::Contacts, false};
    if (CompanyType == QLatin1String("Employee"))
        return {false, 0, ContactButtons::Employees, false};
    // Other types, and an empty one, still let a company name be typed as free text.
    return {true, 0, ContactButtons::None, false};
}

bool CompanyTypeFromMaster(const QString &CompanyType)
{
    return CompanyType == QLatin1String("Customer") || CompanyType == QLatin1String("Supplier")
        || CompanyType == QLatin1String("Employee");
}

} // namespace crm
