/*
 * Turns rows of the rules, type, supplier and address tables into ordered lists of columns and
 * values, which a caller then sets in an order or a line. The statements here only read, and no
 * result is kept between calls, so a changed rule or supplier is seen at the next call. Single
 * values go through readValue and yes-or-no questions through exists. The other functions are
 * plain decisions on words such as the allocation type, the code type and the deliver-to word, and
 * mostly compare them exactly, capitals included.
 */
#include "purchasing/purchaseorderrules.h"

#include "common/rowreads.h"
#include "core/maindm.h"
#include "crm/partyreads.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace purchasing {

namespace {

// Runs in the data module's shared read transaction, so callers need no transaction of their own.
QVariant readValue(const QString &Sql, const QVariantMap &Params)
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase, Sql, Params, dm->ReadTransaction);
}

// Expects a statement that selects the constant 1: a value then means a row was found, and an
// invalid or null one means there was none. A blank order number is answered with false without
// asking the database.
bool exists(const QString &Sql, const QString &OrderNumber)
{
    if (OrderNumber.trimmed().isEmpty())
        return false;
    const QVariant v = readValue(Sql, {{QStringLiteral("N"), OrderNumber}});
    return v.isValid() && !v.isNull();
}

} // namespace

// A column name cannot be bound as a parameter, so it is put into the statement's text; a new
// caller must pass a fixed column name too.
QVariant PurchaseRule(const QString &Column)
{
    // The column is one of this program's names, never the user's.
    return readValue(QStringLiteral("select first 1 %1 from PURCHASERULES").arg(Column), {});
}

// Spaces around the stored word are ignored but capitals count. A type that is not found gives
// false and so is treated as numbered by hand.
bool PurchaseTypeNumbersAutomatically(const QString &OrderType)
{
    return db::variantText(readValue(QStringLiteral("select first 1 ORDERNUMBERING from PURCHASETYPES "
                                                    "where ORDERTYPE = :T"),
                                     {{QStringLiteral("T"), OrderType}}))
               .trimmed()
           == QLatin1String("Automatic");
}

ColumnValues NewOrderValues(const NewOrderChoices &Choices, const QString &UserSite)
{
    const QVariant status = readValue(QStringLiteral("select first 1 ORDERSTATUS from PURCHASETYPES where ORDERTYPE = :T"),
                                      {{QStringLiteral("T"), Choices.OrderType}});
    ColumnValues v;
    v << std::pair{QStringLiteral("PRINTSTATUS"), QVariant(QStringLiteral("Not Printed"))}
      << std::pair{QStringLiteral("CREATIONSTYLE"), QVariant(QStringLiteral("Manual"))};
    // For an automatic type the column is left out of the list altogether, so setting the list
    // does not touch ORDERNUMBER.
    if (!PurchaseTypeNumbersAutomatically(Choices.OrderType))
        v << std::pair{QStringLiteral("ORDERNUMBER"), QVariant(Choices.OrderNumber)};
    v << std::pair{QStringLiteral("ORDERTYPE"), QVariant(Choices.OrderType)}
      << std::pair{QStringLiteral("ORDERSTATUS"), db::isNullValue(status) ? QVariant() : status}
      << std::pair{QStringLiteral("SUPPLIER"), QVariant(Choices.Supplier)}
      << std::pair{QStringLiteral("ORDERDATE"), Choices.OrderDate.isValid() ? QVariant(Choices.OrderDate) : QVariant()}
      << std::pair{QStringLiteral("REQUIREDDATE"),
                   Choices.RequiredDate.isValid() ? QVariant(Choices.RequiredDate) : QVariant()};
    for (const char *amount : {"ORIGINALORDERAMOUNT", "ORIGINALTAXAMOUNT", "ORIGINALTOTALAMOUNT",
                               "REMAININGORDERAMOUNT", "REMAININGTAXAMOUNT", "REMAININGTOTALAMOUNT"})
        v << std::pair{QLatin1String(amount), QVariant::fromValue(db::Money(0))};
    v << std::pair{QStringLiteral("DELIVERTO"), QVariant(QStringLiteral("Company"))}
      << std::pair{QStringLiteral("DELIVERYNAME"), QVariant(UserSite)}
      << std::pair{QStringLiteral("DEFAULTALLOCATIONTYPE"), QVariant(QStringLiteral("Default"))};
    return v;
}

// The lead time is in calendar days, weekends included: 28 March with a lead time of 7 offers 4
// April. The type, the number and the supplier are left empty here.
NewOrderChoices OfferedNewOrder(const QDate &Today)
{
    NewOrderChoices c;
    c.OrderDate = Today;
    c.RequiredDate = Today.addDays(int(db::variantInt64(PurchaseRule(QStringLiteral("LEADTIMEFORREQUIREDDATE")))));
    return c;
}

ColumnValues SupplierColumns(const QString &Supplier)
{
    // Each pair is the order header's column and then the supplier's column it is filled from,
    // such as ORDERCONTACT from PRIMARYCONTACT. The table drives both the select and the result,
    // so a new column needs only a new pair.
    static const std::pair<const char *, const char *> columns[] = {
        {"TAXGROUP", "TAXGROUP"},           {"CREDITTERM", "CREDITTERM"},
        {"BUYER", "BUYER"},                 {"SHIPPINGMETHOD", "SHIPPINGMETHOD"},
        {"ORDERADDRESS1", "SUPPLIERADDRESS1"}, {"ORDERADDRESS2", "SUPPLIERADDRESS2"},
        {"ORDERADDRESS3", "SUPPLIERADDRESS3"}, {"ORDERPOSTALCODE", "SUPPLIERPOSTALCODE"},
        {"ORDERSTATE", "SUPPLIERSTATE"},    {"ORDERCITY", "SUPPLIERCITY"},
        {"ORDERCOUNTRY", "SUPPLIERCOUNTRY"}, {"ORDERCONTACT", "PRIMARYCONTACT"},
        {"ORDERPHONE", "SUPPLIERPHONE"},    {"ORDERFAX", "SUPPLIERFAX"},
        {"ORDEREMAIL", "PURCHASEEMAIL"}};
    QStringList select;
    for (const auto &c : columns)
        select << QLatin1String(c.second);
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 %1 from SUPPLIERMASTER where SUPPLIER = :S").arg(select.join(QStringLiteral(", "))),
        {{QStringLiteral("S"), Supplier}});
    ColumnValues v;
    if (!row.Found)
        return v;
    // Every pair is returned once the supplier is found, also where the supplier's column is
    // empty, so setting the list replaces what an earlier supplier left in the header.
    for (const auto &c : columns)
        v << std::pair{QLatin1String(c.first), row.value(QLatin1String(c.second))};
    return v;
}

QString SupplierCurrency(const QString &Supplier)
{
    return db::variantText(readValue(QStringLiteral("select first 1 CURRENCYCODE from SUPPLIERMASTER where SUPPLIER = :S"),
                                     {{QStringLiteral("S"), Supplier}}))
        .trimmed();
}

QStringList ClearedDeliveryColumns()
{
    // The order matters: DeliveryColumns drops the first entry, the name, and fills the others by
    // position. A column added or moved here must be added or moved in its address lists as well.
    return {QStringLiteral("DELIVERYNAME"),       QStringLiteral("DELIVERYADDRESS1"), QStringLiteral("DELIVERYADDRESS2"),
            QStringLiteral("DELIVERYADDRESS3"),   QStringLiteral("DELIVERYPOSTALCODE"), QStringLiteral("DELIVERYSTATE"),
            QStringLiteral("DELIVERYCITY"),       QStringLiteral("DELIVERYCOUNTRY"),  QStringLiteral("DELIVERYPHONE"),
            QStringLiteral("DELIVERYFAX")};
}

// Each of the three sources lists its values in one order: three address lines, postal code,
// state, city, country, phone, fax. The name itself is not returned. A blank name, an unknown
// deliver-to word or a name without a row gives an empty list, which differs from a list of empty
// values.
ColumnValues DeliveryColumns(const QString &DeliverTo, const QString &Name)
{
    ColumnValues v;
    if (Name.trimmed().isEmpty())
        return v;
    const auto fill = [&v](const QStringList &values) {
        // Without the name, position 0 is DELIVERYADDRESS1 and position 3 is DELIVERYPOSTALCODE. A
        // list that is too short gives empty text for the columns left over.
        const QStringList columns = ClearedDeliveryColumns().mid(1);
        for (int i = 0; i < columns.size(); ++i)
            v << std::pair{columns.at(i), QVariant(values.value(i))};
    };
    if (DeliverTo == QLatin1String("Customer")) {
        crm::PartyAddress a;
        if (crm::GetCustomerDeliveryAddress(Name, a))
            fill({a.Address1, a.Address2, a.Address3, a.PostalCode, a.State, a.City, a.Country, a.Phone, a.Fax});
    } else if (DeliverTo == QLatin1String("Company")) {
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select first 1 DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                           "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, DELIVERYPHONE, DELIVERYFAX "
                           "from COMPANYADDRESSES where SITENAME = :S"),
            {{QStringLiteral("S"), Name}});
        if (r.Found)
            fill(r.texts());
    } else if (DeliverTo == QLatin1String("Supplier")) {
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select first 1 PHYSICALADDRESS1, PHYSICALADDRESS2, PHYSICALADDRESS3, PHYSICALPOSTALCODE, "
                           "PHYSICALSTATE, PHYSICALCITY, PHYSICALCOUNTRY, SUPPLIERPHONE, SUPPLIERFAX "
                           "from SUPPLIERMASTER where upper(SUPPLIER) = upper(:S)"),
            {{QStringLiteral("S"), Name}});
        if (r.Found)
            fill(r.texts());
    }
    return v;
}

int DeliveryNameLookup(const QString &DeliverTo)
{
    if (DeliverTo == QLatin1String("Customer"))
        return 1015;
    if (DeliverTo == QLatin1String("Supplier"))
        return 1001;
    // Any other word, a blank one included, is looked up as a company site.
    return 1018;
}

bool DeliveryAddressPickShown(const QString &DeliverTo)
{
    return DeliverTo == QLatin1String("Customer") || DeliverTo == QLatin1String("Supplier");
}

int DefaultAllocationLookup(const QString &AllocationType)
{
    if (AllocationType == QLatin1String("Job Order"))
        return 1193;
    if (AllocationType == QLatin1String("Assembly Order"))
        return 1082;
    if (AllocationType == QLatin1String("Cost Centre"))
        return 1086;
    return 0;
}

bool BatchEntryAllowed(const QString &AllocationType)
{
    // A blank or unknown allocation type allows batch entry, since just these two words forbid it.
    return AllocationType != QLatin1String("Job Order") && AllocationType != QLatin1String("Assembly Order");
}

QString DefaultLineCodeType(const QString &RuleWord)
{
    const QString word = RuleWord.trimmed();
    static const QStringList codeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                          QStringLiteral("Catalogue Code"), QStringLiteral("Kitset Code")};
    // The rule may hold the full code type or its first word, in any capitals: "kitset" matches
    // the first word of "Kitset Code" and gives "Kitset Code", while "Kits" matches neither form
    // and falls through to the first entry.
    for (const QString &type : codeTypes)
        if (word.compare(type, Qt::CaseInsensitive) == 0 || word.compare(type.section(QLatin1Char(' '), 0, 0),
                                                                         Qt::CaseInsensitive) == 0)
            return type;
    return codeTypes.first();
}

// The order of the tests decides. A blank or "Default" header is settled first, so a kitset line
// under it gets "Cost Centre"; under a header of "Job Order" the same kitset line gets no type and
// no reference. An item line under "Job Order" with reference J100 takes both from the header.
LineAllocation DefaultLineAllocation(const QString &HeaderType, const QString &HeaderReference,
                                     const QString &CodeType)
{
    LineAllocation a;
    const bool item = CodeType == QLatin1String("Item Code");
    if (HeaderType.isEmpty() || HeaderType == QLatin1String("Default")) {
        a.Type = item ? QStringLiteral("Inventory") : QStringLiteral("Cost Centre");
        a.KeepReference = true;
    } else if (CodeType == QLatin1String("Kitset Code")) {
        // both blank
    } else if (HeaderType == QLatin1String("Cost Centre") && item) {
        // The reference stays blank and KeepReference stays false, so the header's cost centre is
        // not carried to an inventory line and NewLineValues clears the line's reference.
        a.Type = QStringLiteral("Inventory");
    } else {
        a.Type = HeaderType;
        a.Reference = HeaderReference;
    }
    return a;
}

ColumnValues NewLineValues(int LineNumber, const QString &CodeType, const QVariant &RequiredDate,
                           const QString &HeaderAllocationType, const QString &HeaderAllocationReference)
{
    ColumnValues v;
    v << std::pair{QStringLiteral("LINENUMBER"), QVariant(LineNumber)}
      << std::pair{QStringLiteral("CODETYPE"), QVariant(CodeType)}
      << std::pair{QStringLiteral("REQUIREDDATE"), RequiredDate}
      << std::pair{QStringLiteral("LINESTATUS"), QVariant(QStringLiteral("Open"))}
      << std::pair{QStringLiteral("ORDERQTY"), QVariant::fromValue(db::Decimal(1))}
      << std::pair{QStringLiteral("CREATIONSTYLE"), QVariant(QStringLiteral("Manual"))};
    const LineAllocation a = DefaultLineAllocation(HeaderAllocationType, HeaderAllocationReference, CodeType);
    v << std::pair{QStringLiteral("ALLOCATIONTYPE"), a.Type.isEmpty() ? QVariant() : QVariant(a.Type)};
    // With KeepReference the column is left out of the list; otherwise it is always in it, as null
    // when the reference is blank.
    if (!a.KeepReference)
        v << std::pair{QStringLiteral("ALLOCATIONREFERENCE"), a.Reference.isEmpty() ? QVariant() : QVariant(a.Reference)};
    return v;
}

QString PurchaseLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Supplier)
{
    QString caption = QStringLiteral("Order No: ") + OrderNumber + QStringLiteral(" [") + Status
                      + QStringLiteral("]") + QStringLiteral(" Supplier:") + Supplier;
    // A single ampersand in a label marks the shortcut letter and is not shown, so "Nuts & Bolts"
    // becomes "Nuts && Bolts". The whole caption is treated, not just the supplier.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool OrderHasReceipts(const QString &OrderNumber)
{
    // The lines are asked only when no receipt row is found. The test is for any quantity other
    // than 0, so a negative received quantity counts as a receipt, and a null one does not.
    return exists(QStringLiteral("select first 1 1 from PURCHASERECEIPTS where ORDERNUMBER = :N"), OrderNumber)
           || exists(QStringLiteral("select first 1 1 from PURCHASELINES where ORDERNUMBER = :N "
                                    "and coalesce(TOTALRECEIPTQTY, 0) <> 0"),
                     OrderNumber);
}

bool OrderHasLines(const QString &OrderNumber)
{
    return exists(QStringLiteral("select first 1 1 from PURCHASELINES where ORDERNUMBER = :N"), OrderNumber);
}

QStringList OpenPurchaseStatuses()
{
    return {QStringLiteral("Planned"), QStringLiteral("Open"), QStringLiteral("Receipts"), QStringLiteral("OnHold")};
}

} // namespace purchasing
