/*
 * Answers what a stored list's line may do on its way into a target document, working from the
 * kind number, the line's code type and, where those are not enough, a lookup in the database. The
 * functions keep no state between calls, and their order is up to the caller.
 * ApplyListLineSupersession alone changes the row it is given, so dispatch and notes asked for
 * before it answer for the old code and asked for after it for the new one.
 */
#include "documents/batchlistrules.h"

#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"

namespace documents {

namespace {

const QString kItem = QStringLiteral("Item Code");
const QString kLabour = QStringLiteral("Labour Code");
const QString kKitset = QStringLiteral("Kitset Code");
const QString kCatalogue = QStringLiteral("Catalogue Code");

} // namespace

// Code types are compared as exact text. Job orders, sales orders and any number not listed fall
// to the default and take every type: "Catalogue Code" is refused for kind 7 but passes for kind
// 1.
bool IsListLineAllowedForTarget(int Kind, const QString &CodeType)
{
    switch (Kind) {
    case btPurchaseOrder:
    case btSupplierInvoiceBatch:
    case btSalesInvoice: return CodeType != kLabour;
    case btAssemblyOrder:
    case btSalesLineBOM:
    case btJobLineBOM:
    case btItemBOM: return CodeType != kKitset;
    case btPOSSale: return CodeType != kLabour && CodeType != kCatalogue;
    default: return true;
    }
}

bool IsVariantItemListLine(const QString &CodeType, const QString &Grade, const QString &Colour, const QString &Size)
{
    // One filled value of the three is enough, and a value of spaces counts as blank. An item line
    // with colour "Red" and no grade or size is a variant; a kitset line with the same colour is
    // not.
    return CodeType == kItem
           && !(Grade.trimmed().isEmpty() && Colour.trimmed().isEmpty() && Size.trimmed().isEmpty());
}

bool IsListLineDispatchable(const QString &CodeType, const QString &Code)
{
    // The type is tested first, so the tracking lookup runs for item lines only and a code from
    // another master is never looked up as an item.
    return CodeType != kItem || !items::IsItemTracked(Code);
}

bool IsListNumberingAdded(const QString &ListCode)
{
    return core::GetFieldValueByKey(QStringLiteral("LISTMASTER"), QStringLiteral("LINENUMBERING"), ListCode,
                                    QStringLiteral("LISTCODE"), true)
           == QLatin1String("Added");
}

QString ListLineNotes(int Kind, const QString &CodeType, const QString &Code, qint64 CatalogueNo)
{
    static const QStringList types{kItem, QStringLiteral("Descriptor Code"), kLabour, kKitset, kCatalogue};
    // The position found here is also the row of the masters table below, so the two orders must
    // stay in step: "Labour Code" gives 2, which is LABOURMASTER. Position 4, the catalogue line,
    // has no row there.
    const int type = common::IndexOfText(CodeType, types);
    // An unknown code type gives a negative position and has to leave here, before it could index
    // the table.
    if (type < 0 || Kind == btSupplierInvoiceBatch)
        return QString();
    QString column;
    switch (Kind) {
    case btJobOrder: column = QStringLiteral("JOBNOTES"); break;
    case btSalesOrder:
    case btPOSSale:
    case btSalesInvoice: column = QStringLiteral("SALESNOTES"); break;
    case btPurchaseOrder: column = QStringLiteral("PURCHASENOTES"); break;
    // Kinds 3 to 6, the assembly order and the three bills, end up here; the supplier invoice
    // batch has already returned.
    default: column = QStringLiteral("ASSEMBLYNOTES"); break;
    }
    if (type == 4) {
        // catalogue lines carry job, sales (not on the point of sale) and
        // purchase notes only
        if (Kind == btPOSSale || column == QLatin1String("ASSEMBLYNOTES"))
            return QString();
        QString text;
        items::GetCatalogueLineText(Code.toUpper(), column, text, CatalogueNo);
        return text;
    }
    // Kitsets share DESCRIPTORMASTER with descriptors, hence the equal second and fourth rows.
    // Catalogue lines have returned above, so the index stays within 0 to 3.
    static const char *masters[4][2] = {{"ITEMMASTER", "ITEMCODE"},
                                        {"DESCRIPTORMASTER", "DESCRIPTORCODE"},
                                        {"LABOURMASTER", "LABOURCODE"},
                                        {"DESCRIPTORMASTER", "DESCRIPTORCODE"}};
    return core::GetFieldValueByKey(QLatin1String(masters[type][0]), column, Code, QLatin1String(masters[type][1]),
                                    true);
}

QString ListPickCondition(int Kind, bool WithHistory)
{
    // A null status counts as active. Without the coalesce the comparison with null would not be
    // true, and such lists would drop out of the offer.
    const QString active = QStringLiteral("coalesce(LISTSTATUS, '') <> 'InActive'");
    switch (Kind) {
    case btPurchaseOrder:
    case btSupplierInvoiceBatch:
        return active + QStringLiteral(" and (LISTLINKEDTO = 'All' or (LISTLINKEDTO = 'Supplier' and "
                                       "LISTLINKEDNAME = :PARTY))");
    case btAssemblyOrder:
    case btSalesLineBOM:
    case btJobLineBOM:
    case btItemBOM:
        // This text has no :PARTY in it, unlike the other two branches, so a caller binding the
        // party must allow for kinds 3 to 6. A null GENERATEDFROMHISTORY passes as 0, a list not
        // made from history.
        return active + QStringLiteral(" and LISTLINKEDTO = 'All'")
               + (WithHistory ? QStringLiteral(" and coalesce(GENERATEDFROMHISTORY, 0) = 0") : QString());
    default:
        return active + QStringLiteral(" and (LISTLINKEDTO = 'All' or (LISTLINKEDTO = 'Customer' and "
                                       "LISTLINKEDNAME = :PARTY))");
    }
}

QString ListHistoryOrderStyle(int Kind)
{
    switch (Kind) {
    case btJobOrder: return QStringLiteral("Jobs");
    case btSalesOrder:
    case btSalesInvoice: return QStringLiteral("Sales");
    case btPurchaseOrder:
    case btSupplierInvoiceBatch: return QStringLiteral("Purchases");
    case btPOSSale: return QStringLiteral("POS");
    default: return QString();
    }
}

bool IsSupersessionActive()
{
    return core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("ITEMSUPERSESSIONACTIVE"));
}

void ApplyListLineSupersession(BatchSourceRow &Row, bool SupersessionActive)
{
    if (Row.CodeType != kItem || !SupersessionActive)
        return;
    // Starts as the row's own code, so that a lookup which leaves it alone, and one which blanks
    // it, both end in the early return with the row unchanged.
    QString code = Row.Code;
    items::GetSupersedingItem(Row.Code, false, code, Row.Quantity);
    if (code.isEmpty() || code == Row.Code)
        return;
    Row.Code = code;
    QString job, sales, purchase, assembly;
    // Unit and description go straight into the row. The four note texts are there because the
    // call takes them and are dropped; the row's Notes stay as they were.
    items::GetLineCodeDefaults(QStringLiteral("ITEMMASTER"), code, Row.Unit, Row.Description, job, sales, purchase,
                               assembly);
    // Serial, batch, variant and place values were given for the replaced item and would otherwise
    // be written against the new one. With grade, colour and size blank, IsVariantItemListLine no
    // longer counts the row as a variant. Quantity and list line number are kept.
    Row.SerialNo.clear();
    Row.ExpiryDate = QDate();
    Row.BatchNo.clear();
    Row.RevisionNo.clear();
    Row.ItemGrade.clear();
    Row.ItemColour.clear();
    Row.ItemSize.clear();
    Row.WarehouseCode.clear();
    Row.LocationCode.clear();
}

} // namespace documents
