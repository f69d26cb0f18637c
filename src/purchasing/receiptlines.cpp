/*
 * Fills in a receipt line from its typed code, prices a line received without an order, and keeps
 * our quantity and price in step with the supplier's. The code type chooses the table that is
 * read, through the same two type tests for the fill and for the unit's editability. The functions
 * that take a line set its fields or read them but do not post it, so the caller decides when it
 * is written.
 */
#include "purchasing/receiptlines.h"

#include "common/rowreads.h"
#include "core/maindm.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "purchasing/polinepricing.h"
#include "purchasing/supplierunits.h"

namespace purchasing {

namespace {

bool isItemType(const QString &CodeType)
{
    return CodeType.trimmed().compare(QLatin1String("Item Code"), Qt::CaseInsensitive) == 0;
}

// Kitsets count as descriptors here, because both are read from the descriptor tables.
bool isDescriptorType(const QString &CodeType)
{
    const QString t = CodeType.trimmed();
    return t.compare(QLatin1String("Descriptor Code"), Qt::CaseInsensitive) == 0
           || t.compare(QLatin1String("Kitset Code"), Qt::CaseInsensitive) == 0;
}

} // namespace

int TypedLineCodeLookup(const QString &CodeType)
{
    if (CodeType == QLatin1String("Item Code"))
        return 1004;
    if (CodeType == QLatin1String("Descriptor Code"))
        return 1047;
    if (CodeType == QLatin1String("Kitset Code"))
        return 1042;
    return 0;
}

ReceiptCodeFill ReadReceiptCodeFill(const QString &Supplier, const QString &CodeType, const QString &Code)
{
    ReceiptCodeFill fill;
    const QString sql = isItemType(CodeType)
                            ? QStringLiteral("select ITEMUNIT, ITEMDESCRIPTION from ITEMMASTER where ITEMCODE = :C")
                        : isDescriptorType(CodeType)
                            ? QStringLiteral("select DESCRIPTORUNIT, DESCRIPTORDESCRIPTION from DESCRIPTORMASTER "
                                             "where DESCRIPTORCODE = :C")
                            : QString();
    // Another code type has no statement, so it comes back as not found, just as a blank code
    // does.
    if (sql.isEmpty() || Code.trimmed().isEmpty())
        return fill;
    const common::FirstRow row = common::ReadFirstRow(sql, {{QStringLiteral("C"), Code.trimmed()}});
    if (!row.Found)
        return fill;
    fill.Found = true;
    // Taken by position, so both statements above must select the unit first and the description
    // second.
    fill.Unit = db::variantText(row.Values.value(0));
    fill.Description = db::variantText(row.Values.value(1));
    fill.TaxCode = PurchaseLineTaxCode(Supplier, QString(), CodeType, Code.trimmed(), QString());
    return fill;
}

// False means only that the code is blank, and the line is then untouched. An unknown code still
// returns true and replaces the unit, description and tax code with the empty fill, so nothing of
// an earlier code stays on the line.
bool FillLineFromCode(db::DataSet &Line, const QString &Supplier)
{
    const QString code = Line.fieldByName(QStringLiteral("LINECODE")).asString().trimmed();
    if (code.isEmpty())
        return false;
    const ReceiptCodeFill fill =
        ReadReceiptCodeFill(Supplier, Line.fieldByName(QStringLiteral("CODETYPE")).asString(), code);
    Line.fieldByName(QStringLiteral("LINEUNIT")).setValue(fill.Unit);
    Line.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(fill.Description);
    Line.fieldByName(QStringLiteral("TAXCODE")).setValue(fill.TaxCode);
    return true;
}

bool ReceiptUnitEditable(const QString &CodeType, const QString &Code)
{
    const QString sql =
        isItemType(CodeType)         ? QStringLiteral("select first 1 1 from ITEMBUYPRICES where ITEMCODE = :C")
        : isDescriptorType(CodeType) ? QStringLiteral("select first 1 1 from DESCRIPTORBUYPRICES where DESCRIPTORCODE = :C")
                                     : QString();
    if (sql.isEmpty())
        return false;
    core::TdmModule *dm = core::dmModule();
    // The unit may be edited only when no buy price row exists for the code; a row gives the value
    // 1, which is not null.
    return db::selectValue(*dm->IBDatabase, sql, {{QStringLiteral("C"), Code.trimmed()}}, dm->ReadTransaction).isNull();
}

db::Money ReceiptNoOrderPrice(db::DataSet &Line, const QString &Supplier, const QString &CurrencyCode)
{
    PurchaseLinePriceInput in = LinePriceInput(Line, Supplier, CurrencyCode);
    // The received quantity replaces the one LinePriceInput took from the line, so a
    // quantity-dependent price follows what was received.
    in.Quantity = documents::decimalValue(Line.fieldByName(QStringLiteral("RECEIPTQTY")).value());
    in.UnitPrice = documents::decimalValue(Line.fieldByName(QStringLiteral("ORDERUNITPRICE")).value());
    // Switched off for this calculation only; the line's own field is not changed.
    in.PriceOverride = false;
    return CalculatePurchaseLinePrice(in).UnitPrice;
}

// True means that the field is one of the four in the table, even if no value had to change; any
// other field gives false and leaves the line alone.
bool ApplyReceiptSupplierUnits(db::DataSet &Line, const QString &ChangedField)
{
    static const struct {
        const char *field;
        SupplierUnitChange change;
    } kChanges[] = {{"RECEIPTQTY", SupplierUnitChange::OurQty},
                    {"SUPPLIERQTY", SupplierUnitChange::SupplierQty},
                    {"RECEIPTUNITPRICE", SupplierUnitChange::OurPrice},
                    {"SUPPLIERUNITPRICE", SupplierUnitChange::SupplierPrice}};
    const auto value = [&Line](const char *Field) {
        return documents::decimalValue(Line.fieldByName(QLatin1String(Field)).value());
    };
    for (const auto &c : kChanges) {
        if (ChangedField != QLatin1String(c.field))
            continue;
        // All four values are read before any is written, so the calculation does not see a
        // half-changed line.
        const SupplierUnitValues before{value("RECEIPTQTY"), value("SUPPLIERQTY"), value("RECEIPTUNITPRICE"),
                                        value("SUPPLIERUNITPRICE")};
        // The stored factor is a double; it is brought to 8 decimal places before it is used, so
        // 0.3333333333 counts as 0.33333333.
        const db::Decimal conversion =
            db::Decimal::fromDouble(db::variantDouble(Line.fieldByName(QStringLiteral("SUPPLIERCONVERSION")).value()), 8)
                .normalized();
        const SupplierUnitValues after = ApplySupplierUnitChange(before, conversion, c.change);
        const auto write = [&Line](const char *Field, const db::Decimal &Old, const db::Decimal &New) {
            // Writing only real differences avoids setting off another round of change handling
            // for a field that already holds its value.
            if (Old != New)
                Line.fieldByName(QLatin1String(Field)).setValue(QVariant::fromValue(New));
        };
        write("RECEIPTQTY", before.OurQty, after.OurQty);
        write("SUPPLIERQTY", before.SupplierQty, after.SupplierQty);
        write("RECEIPTUNITPRICE", before.OurPrice, after.OurPrice);
        write("SUPPLIERUNITPRICE", before.SupplierPrice, after.SupplierPrice);
        return true;
    }
    return false;
}

} // namespace purchasing
