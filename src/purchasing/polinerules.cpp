/*
 * Answers what a purchase line may do and hold for its code type, from the values passed in and a
 * few single-row database reads. Nothing is kept between calls, so the line page can ask again
 * whenever the type, code or quantity changes. Code types are compared word for word, and a blank
 * or unknown type falls through to the last return of each function, which is the neutral answer:
 * no editor, no change, no check or no code.
 */
#include "purchasing/polinerules.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/document.h"
#include "platform/db/values.h"

namespace purchasing {

namespace {

bool isType(const QString &CodeType, const char *Word)
{
    return CodeType == QLatin1String(Word);
}

} // namespace

PurchaseCodeEditor PurchaseCodeEditorFor(const QString &CodeType)
{
    PurchaseCodeEditor e;
    // A catalogue line leaves with Lookup still 0 and no check, so a caller has to test Catalogue
    // before it reads a Lookup of 0 as "no lookup".
    if (isType(CodeType, "Catalogue Code")) {
        e.Catalogue = true;
        e.LookupButton = true;
        return e;
    }
    if (isType(CodeType, "Item Code"))
        e.Lookup = 1004;
    else if (isType(CodeType, "Descriptor Code"))
        e.Lookup = 1047;
    else if (isType(CodeType, "Kitset Code"))
        e.Lookup = 1042;
    else
        return e;
    e.Validated = true;
    e.LookupButton = e.BarCodeButton = e.MasterButton = true;
    e.UnitLookup = isType(CodeType, "Item Code");
    return e;
}

bool PurchaseUnitEnabled(const QString &CodeType, const db::Decimal &ReceivedQty)
{
    // Only a received quantity of exactly zero leaves the unit open; a negative one locks it as
    // well.
    return isType(CodeType, "Item Code") && ReceivedQty.isZero();
}

CodeTypeAllocationChange CodeTypeChangeAllocation(const QString &HeaderType, const QString &HeaderReference,
                                                  const QString &CodeType)
{
    CodeTypeAllocationChange c;
    if (HeaderType.isEmpty() || HeaderType == QLatin1String("Default")) {
        if (isType(CodeType, "Item Code"))
            c.Allocation.Type = QStringLiteral("Inventory");
        else if (isType(CodeType, "Descriptor Code") || isType(CodeType, "Kitset Code"))
            c.Allocation.Type = QStringLiteral("Cost Centre");
        else
            return c;
        c.Changed = true;
        // Reference stays blank here and must not be stored: the caller writes the type alone and
        // leaves the line's own reference in place.
        c.Allocation.KeepReference = true;
        return c;
    }
    c.Changed = true;
    // With a header of "Job Order" and "J100", an item line gets both values, while a kitset line
    // gets Changed with both blank, which the caller stores as NULL.
    if (!isType(CodeType, "Kitset Code")) {
        c.Allocation.Type = HeaderType;
        c.Allocation.Reference = HeaderReference;
    }
    return c;
}

db::Decimal PackQtyFromOrderQty(const db::Decimal &OrderQty, const db::Decimal &Factor)
{
    if (Factor <= db::Decimal(0))
        return OrderQty;
    // The factor is above 0 here, so the division is defined. An order quantity of 10 with a
    // factor of 3 gives 3.333333, and OrderQtyFromPackQty turns that into 9.999999, so the two are
    // not exact inverses.
    return (OrderQty / Factor).rounded(6);
}

db::Decimal OrderQtyFromPackQty(const db::Decimal &PackQty, const db::Decimal &Factor)
{
    if (Factor <= db::Decimal(0))
        return PackQty;
    return (PackQty * Factor).rounded(6);
}

db::Decimal FirstPackSizeFactor(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty())
        return db::Decimal(0);
    // The lowest SYSUNIQUEID counts as the first pack size. The 0 of an item without one makes
    // both conversions above one to one.
    return documents::decimalValue(
        common::ReadFirstRow(QStringLiteral("select first 1 CONVERSIONFACTOR from ITEMPACKSIZES where ITEMCODE = :C "
                                               "order by SYSUNIQUEID"),
                                {{QStringLiteral("C"), ItemCode}})
            .value(QStringLiteral("CONVERSIONFACTOR")));
}

bool PurchaseLineCodeExists(const QString &CodeType, QString &Code)
{
    if (isType(CodeType, "Item Code")) {
        // The ordering puts an exact match first: with "AB1" and "ab1" both stored, a typed "ab1"
        // finds "ab1" and not its upper case twin.
        const common::FirstRow row = common::ReadFirstRow(
            QStringLiteral("select first 1 ITEMCODE from ITEMMASTER where ITEMCODE = :C or upper(ITEMCODE) = upper(:C) "
                           "order by iif(ITEMCODE = :C, 0, 1)"),
            {{QStringLiteral("C"), Code}});
        if (!row.Found)
            return false;
        Code = db::variantText(row.value(QStringLiteral("ITEMCODE")));
        return true;
    }
    if (isType(CodeType, "Descriptor Code") || isType(CodeType, "Kitset Code"))
        return common::ReadFirstRow(QStringLiteral("select first 1 1 as F from DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
                                       {{QStringLiteral("C"), Code}})
            .Found;
    // True here means that nothing was looked up, so it is no proof that a catalogue code exists.
    return true;
}

QString CodeOfBarCode(const QString &CodeType, const QString &Scanned)
{
    if (Scanned.trimmed().isEmpty())
        return QString();
    if (isType(CodeType, "Item Code")) {
        // The second read runs only when ITEMBARCODES gave nothing, so a bar code held in both
        // tables takes its item from ITEMBARCODES.
        QString code = core::GetFieldValueByKey(QStringLiteral("ITEMBARCODES"), QStringLiteral("ITEMCODE"), Scanned,
                                                QStringLiteral("ITEMBARCODE"), true);
        if (code.isEmpty())
            code = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), Scanned,
                                            QStringLiteral("ITEMBARCODE"), true);
        return code;
    }
    if (isType(CodeType, "Descriptor Code") || isType(CodeType, "Kitset Code"))
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"), Scanned,
                                        QStringLiteral("DESCRIPTORBARCODE"), true);
    return QString();
}

} // namespace purchasing
