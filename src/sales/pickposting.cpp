/*
 * Turns the picking screen's rows into stored picks in stages: the table is copied into plain
 * rows, their tracking details are checked, a sales line is settled for each row, and the posting
 * writes them in one transaction. The stages are tied together by position: the list of lines has
 * one entry per row, and a refusal names a row by its index. Rows must therefore not be added,
 * removed or sorted between resolving and posting. A line of 0 means the posting itself has to
 * find or create the line.
 */
#include "sales/pickposting.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "documents/deliveryops.h"
#include "documents/document.h"
#include "documents/issuetargets.h"
#include "documents/issuetracking.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QSet>

namespace sales {

namespace {



// Gives an invalid date for null, unreadable and placeholder values, which the posting then stores
// as null. The test is on the year alone: 31 December 1900 counts as none, 1 January 1901 is kept.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    const QDate d = v.toDate();
    // The editors' empty date counts as none.
    return d.isValid() && d.year() > 1900 ? d : QDate();
}

// One wording for both refusals in PostPickRows: a negative pick of a code the order lacks, and
// one that would take a line's total below 0.
QString negativeRefusal(const PickRow &row)
{
    return QStringLiteral("The picked quantity of ") + row.LineCode + QStringLiteral(" cannot be negative");
}

// The column list and the parameter list must stay in step, and each parameter named here is set
// by PostPickRows for each row. HEADERSYSUNIQUEID and SALESLINESYSID both receive the sales line's
// id.
const QString kPickInsert = QStringLiteral(
    "insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, PICKEDDATE, HEADERSYSUNIQUEID, PICKWAREHOUSE, PICKLOCATION, PICKEDUNITCOST"
    ", SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, SALESLINESYSID, OVERRIDELOCATIONS)"
    " "
    "values (:ORDERNUMBER, :CODETYPE, :LINECODE, :PICKUNIT, :PICKEDQTY, :PICKEDDATE, :HEADERSYSUNIQUEID, :PICKWAREHOUSE, :PICKLOCATION, :PICKEDUNITCOST"
    ", :SERIALNO, :EXPIRYDATE, :BATCHNO, :REVISIONNO, :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, :SALESLINESYSID, :OVERRIDELOCATIONS)");

// The order's values a new line is priced with, read once per posting.
struct OrderPricing {
    QString Customer, CurrencyCode, PriceLevel;
    db::Decimal ExchangeRate;
    bool OverridePriceLevels = false;
};

// The header columns are read through the posting's transaction, and the price level comes from
// its own lookup, which fills PriceLevel and returns whether it overrides.
OrderPricing readOrderPricing(const QString &OrderNumber, db::Transaction *t)
{
    OrderPricing o;
    const common::FirstRow h = common::ReadFirstRow(
        QStringLiteral("select CUSTOMER, CURRENCYCODE, EXCHANGERATE from SALESHEADER where ORDERNUMBER=:ORDERNUMBER"),
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, t);
    o.Customer = db::variantText(h.value(QStringLiteral("CUSTOMER")));
    o.CurrencyCode = db::variantText(h.value(QStringLiteral("CURRENCYCODE")));
    o.ExchangeRate = documents::decimalValue(h.value(QStringLiteral("EXCHANGERATE")));
    o.OverridePriceLevels = items::GetSalesOrderPriceLevel(o.PriceLevel, OrderNumber);
    return o;
}

// A new sales line for a code the order lacks: ordered 0, priced for the
// order's customer at the order date. Its SYSUNIQUEID.
qint64 insertSalesLine(const PickRow &row, const QString &OrderNumber, const QDate &OrderDate,
                       const OrderPricing &order, db::Transaction *t)
{
    // The id is drawn before the insert, so it can be returned to the caller without reading the
    // new row back.
    const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    const int kind = items::GetCodeTypeKind(row.CodeType);
    qint64 catalogueNo = 0;
    db::Money catalogueSellPrice;
    // For other code types the catalogue number stays 0, and the tax lookup below receives it as
    // the text "0".
    if (row.CodeType == kCatalogueCode) {
        catalogueNo = qint64(core::GetFloatFieldByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                                      row.LinkedCatalogueName, QStringLiteral("CATALOGUENAME")));
        catalogueSellPrice = documents::decimalValue(
            common::ReadFirstRow(QStringLiteral("select STDSELLPRICE from CATALOGUELINES where "
                                                   "CATALOGUENO=:CATALOGUENO and CATALOGUECODE=:CATALOGUECODE"),
                                    {{QStringLiteral("CATALOGUENO"), catalogueNo},
                                     {QStringLiteral("CATALOGUECODE"), row.LineCode}})
                .value(QStringLiteral("STDSELLPRICE")));
    }
    QString taxCode;
    // The tax code has to be known before pricing, because the engine takes it as an input and the
    // same value is stored on the line.
    items::GetTaxCodeFromMatrix(order.Customer, row.LineCode, kind, items::CustomerParty,
                                QString::number(catalogueNo), QString(), taxCode);

    items::PriceLine price;
    price.CodeType = row.CodeType;
    price.Code = row.LineCode;
    price.Customer = order.Customer;
    price.Unit = row.PickUnit;
    // Priced for 0 because the line starts with nothing ordered; PostPickRows raises the ordered
    // quantity afterwards.
    price.Quantity = 0;
    price.TaxCode = taxCode;
    price.CatalogueName = row.LinkedCatalogueName;
    price.OverridePriceLevels = order.OverridePriceLevels;
    price.OrderPriceLevel = order.PriceLevel;
    price.CurrencyCode = order.CurrencyCode;
    price.ExchangeRate = order.ExchangeRate;
    price.PriceDate = OrderDate.startOfDay();
    // The catalogue's sell price must be in place before the engine call, which receives it as the
    // standard price. For other codes the field is left as PriceLine sets it.
    if (row.CodeType == kCatalogueCode)
        price.StandardPrice = catalogueSellPrice;
    // The engine works on the struct in place: the fields above are its input, and the price
    // fields stored below are read after it returns.
    items::PriceLineDetails(price);

    db::Query q(&core::companyDatabase(), common::BuildInsertSQL(QStringLiteral("SALESLINES"), true, QString()), t);
    // A name without a parameter in the built statement is passed over silently. A misspelt column
    // here would therefore raise no error and simply not be stored.
    const auto set = [&q](const char *name, const QVariant &value) {
        const QString column = QLatin1String(name);
        if (q.hasParam(column))
            q.setParam(column, value);
    };
    // Wraps the decimal itself in the variant, so amounts are not turned into double on their way
    // to the query.
    const auto money = [](const db::Decimal &d) { return QVariant::fromValue(d); };
    set("SYSUNIQUEID", id);
    set("ORDERNUMBER", OrderNumber);
    set("LINESTATUS", QStringLiteral("Open"));
    set("LINENUMBER", documents::GetNextSalesLineNumber(OrderNumber, t));
    set("CODETYPE", row.CodeType);
    set("LINECODE", row.LineCode);
    set("LINKEDCATALOGUENAME", row.LinkedCatalogueName);
    set("LINEDESCRIPTION", row.LineDescription);
    set("LINEUNIT", row.PickUnit);
    set("TAXCODE", taxCode);
    // With ORDERQTY at 0, a first positive pick exceeds the order and triggers the raise in
    // PostPickRows: a pick of 4 compares 0 with 4.
    for (const char *zero : {"ORDERQTY", "ORDERUNITCOST", "TOTALPICKEDQTY", "ACTUALUNITCOST", "HEADERSYSUNIQUEID"})
        set(zero, 0);
    set("LINENOTES", row.RecordedNotes);
    for (const char *no : {"COSTCALCULATEDBYCONTENTS", "ADDONSALESEXTWARRANTY", "PRICEOVERRIDE"})
        set(no, 0);
    set("STANDARDUNITPRICE", money(price.StandardPrice));
    set("CUSTOMERUNITPRICE", money(price.CustomerPrice));
    set("CALCULATEDUNITPRICE", money(price.CustomerPrice));
    set("DISCOUNTPERCENT", money(price.DiscountPercent));
    set("ORDERUNITPRICE", money(price.NetUnitPrice));
    set("EXTENDEDNETTPRICE", money(price.ExtendedPrice));
    set("DISCOUNTAMOUNT", money(price.DiscountAmount));
    set("ORDERUNITTAX", money(price.UnitTax));
    set("EXTENDEDTAX", money(price.ExtendedTax));
    set("EXTENDEDTOTALPRICE", money(price.ExtendedTotal));
    // Runs before the caller writes the pick, since that pick carries this line's id and the
    // caller reads the line's quantities back first.
    q.execute();
    return id;
}

} // namespace

// Copies the table row by row without dropping any, quantity 0 included, so an index in the list
// is also the row's place in the grid.
QList<PickRow> pickRowsOf(db::DataSet &Issues)
{
    QList<PickRow> rows;
    const auto at = [&](int r, const char *f) { return Issues.valueAt(r, QLatin1String(f)); };
    const auto textAt = [&](int r, const char *f) { return db::variantText(at(r, f)); };
    for (int r = 0; r < Issues.recordCount(); ++r) {
        PickRow p;
        p.OrderNumber = textAt(r, "OrderNumber");
        p.PickDate = dateOf(at(r, "PickDate"));
        p.LineNumber = at(r, "LineNumber").toInt();
        p.CodeType = textAt(r, "CodeType");
        p.LineCode = textAt(r, "LineCode");
        p.PickUnit = textAt(r, "PickUnit");
        p.PickedQty = documents::decimalValue(at(r, "PickedQty"));
        p.PickedUnitCost = documents::decimalValue(at(r, "PickedUnitCost"));
        p.LineDescription = textAt(r, "LineDescription");
        p.PickWarehouse = textAt(r, "PickWarehouse");
        p.PickLocation = textAt(r, "PickLocation");
        p.SerialNo = textAt(r, "SerialNo");
        p.ExpiryDate = dateOf(at(r, "ExpiryDate"));
        p.BatchNo = textAt(r, "BatchNo");
        p.RevisionNo = textAt(r, "RevisionNo");
        p.ItemGrade = textAt(r, "ItemGrade");
        p.ItemColour = textAt(r, "ItemColour");
        p.ItemSize = textAt(r, "ItemSize");
        p.RecordedNotes = textAt(r, "RecordedNotes");
        p.LinkedCatalogueName = textAt(r, "LinkedCatalogueName");
        // A null value becomes 0, which ResolvePickLines takes as no line chosen yet.
        p.LineID = at(r, "LineID").toDouble();
        rows << p;
    }
    return rows;
}

// The result is returned, not thrown, so the caller must look at its row. Rows of quantity 0 are
// passed on too, which keeps the reported index equal to the index in Rows.
PickRefused CheckPickRows(const QList<PickRow> &Rows)
{
    QList<documents::IssueTrackingRow> rows;
    for (const PickRow &p : Rows)
        rows << documents::IssueTrackingRow{p.CodeType,  p.LineCode,   p.PickedQty, p.SerialNo,
                                            p.ExpiryDate, p.BatchNo,    p.RevisionNo, p.ItemGrade,
                                            p.ItemColour, p.ItemSize};
    const documents::IssueTrackingFailure f = documents::CheckIssueRowTracking(rows, QStringLiteral("picked"), true);
    return PickRefused(f.row, f.message);
}

// Gives one entry per row, in the same order, because PostPickRows looks lines up by index. A
// skipped row still adds its 0; leaving it out would shift the lines of the rows after it.
QList<double> ResolvePickLines(const QList<PickRow> &Rows)
{
    QList<double> lines;
    for (const PickRow &row : Rows) {
        double line = 0;
        if (!row.PickedQty.isZero()) {
            // A line already known from the row wins, and no selection is made. Otherwise the
            // row's line number narrows the choice, with 0 passed as blank text.
            if (row.LineID != 0)
                line = row.LineID;
            else
                line = documents::SelectSalesLineForPicking(row.OrderNumber, row.LineCode, row.CodeType,
                                                            row.LineDescription,
                                                            row.LineNumber ? QString::number(row.LineNumber) : QString());
        }
        lines << line;
    }
    return lines;
}

// For each row with a quantity this settles the line, checks the quantity against it, raises the
// order if needed and writes the pick. A refusal at any row leaves by exception before the commit,
// so the picks and new lines of earlier rows are not kept either.
PickPostingResult PostPickRows(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                               const QList<PickRow> &Rows, const QList<double> &Lines)
{
    PickPostingResult result;
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, params);
    // Declared after the transaction, so it is destroyed first and still has a live transaction to
    // work on when an exception unwinds the function.
    db::UnitOfWork unit(&transaction);
    bool missing = false;
    // The flag tells two kinds of false apart: only a failed lock with missing unset is reported
    // as busy, with row -1 because no single row is at fault.
    if (!documents::LockSalesOrderForDelivery(transaction, OrderNumber, missing) && !missing) {
        unit.rollback();
        throw PickRefused(-1, documents::kDeliveryBusyMessage);
    }
    // Filled when the first new line is needed and reused for later ones, so a posting onto
    // existing lines does not read it at all.
    std::optional<OrderPricing> pricing;
    // The lines this posting added, by code type and code, so a second row
    // of the same code picks for the same line.
    QHash<QString, qint64> added;
    // One query serves all rows. Each parameter must be set again in each round, with an explicit
    // null where a row has no value, or a row could take over the previous row's serial number or
    // date.
    db::Query pick(&database, kPickInsert, &transaction);
    for (int r = 0; r < Rows.size(); ++r) {
        const PickRow &row = Rows[r];
        if (row.PickedQty.isZero())
            continue;
        // An index beyond the end of Lines gives 0, so such a row is treated as having no line
        // yet.
        qint64 lineId = qint64(Lines.value(r));
        if (lineId == 0) {
            // The line break keeps the two parts apart, so different pairs of type and code cannot
            // run together into the same key.
            const QString key = row.CodeType + QLatin1Char('\n') + row.LineCode;
            lineId = added.value(key);
            if (lineId == 0) {
                // Another workstation may have added the code meanwhile.
                lineId = db::variantInt64(
                    common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from SALESLINES where "
                                                           "ORDERNUMBER=:ORDERNUMBER and CODETYPE=:CODETYPE and "
                                                           "LINECODE=:LINECODE order by LINENUMBER"),
                                            {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                                             {QStringLiteral("CODETYPE"), row.CodeType},
                                             {QStringLiteral("LINECODE"), row.LineCode}},
                                            &transaction)
                        .value(QStringLiteral("SYSUNIQUEID")));
            }
            if (lineId == 0) {
                // Checked before the insert because a new line has nothing picked that a negative
                // quantity could correct.
                if (row.PickedQty.isNegative())
                    throw PickRefused(r, negativeRefusal(row));
                if (!pricing)
                    pricing = readOrderPricing(OrderNumber, &transaction);
                lineId = insertSalesLine(row, OrderNumber, OrderDate, *pricing, &transaction);
                // Counts only lines inserted here; one found in the order by the query above is
                // not counted.
                ++result.newLines;
            }
            // Lines found by the query are remembered as well as inserted ones, which saves a
            // further lookup for the next row of that code.
            added.insert(key, lineId);
        }
        // What the line asks for and holds, with this posting's earlier
        // picks (the database keeps the total as picks are written).
        const common::FirstRow line = common::ReadFirstRow(
            QStringLiteral("select ORDERQTY, TOTALPICKEDQTY from SALESLINES where SYSUNIQUEID=:SYSUNIQUEID"),
            {{QStringLiteral("SYSUNIQUEID"), lineId}}, &transaction);
        const db::Decimal ordered = documents::decimalValue(line.value(QStringLiteral("ORDERQTY")));
        const db::Decimal picked = documents::decimalValue(line.value(QStringLiteral("TOTALPICKEDQTY")));
        // With 10 ordered and 3 picked, a row of -3 leaves 0 and passes, while -4 would leave -1
        // and is refused. With -5 ordered the total is not tested.
        if (row.PickedQty.isNegative()) {
            // A return line takes negative picks; any other line only a
            // correction that leaves its picked total at 0 or above.
            if (!ordered.isNegative() && (picked + row.PickedQty).isNegative())
                throw PickRefused(r, negativeRefusal(row));
        } else if (ordered < picked + row.PickedQty) {
            // The call receives the row's whole quantity, not the shortfall: with 10 ordered, 8
            // picked and a row of 3, the test is 10 < 11 and 3 is passed. It runs before the pick
            // is written.
            documents::RaiseOrderQtyToPicked(row.PickedQty.toDouble(), lineId, &transaction);
        }
        pick.setParam(QStringLiteral("ORDERNUMBER"), row.OrderNumber);
        pick.setParam(QStringLiteral("CODETYPE"), row.CodeType);
        pick.setParam(QStringLiteral("LINECODE"), row.LineCode);
        pick.setParam(QStringLiteral("PICKUNIT"), row.PickUnit);
        pick.setParam(QStringLiteral("PICKEDQTY"), QVariant::fromValue(row.PickedQty));
        pick.setParam(QStringLiteral("PICKEDDATE"), row.PickDate.isValid() ? QVariant(row.PickDate) : QVariant());
        pick.setParam(QStringLiteral("HEADERSYSUNIQUEID"), lineId);
        pick.setParam(QStringLiteral("PICKWAREHOUSE"), row.PickWarehouse);
        pick.setParam(QStringLiteral("PICKLOCATION"), row.PickLocation);
        // Only descriptor rows store the cost held in the row; other code types store null, even
        // if the row carries a cost.
        pick.setParam(QStringLiteral("PICKEDUNITCOST"),
                      row.CodeType == kDescriptorCode ? QVariant::fromValue(row.PickedUnitCost) : QVariant());
        pick.setParam(QStringLiteral("SERIALNO"), row.SerialNo);
        pick.setParam(QStringLiteral("EXPIRYDATE"), row.ExpiryDate.isValid() ? QVariant(row.ExpiryDate) : QVariant());
        pick.setParam(QStringLiteral("BATCHNO"), row.BatchNo);
        pick.setParam(QStringLiteral("REVISIONNO"), row.RevisionNo);
        pick.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
        pick.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
        pick.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
        pick.setParam(QStringLiteral("SALESLINESYSID"), lineId);
        pick.setParam(QStringLiteral("OVERRIDELOCATIONS"), OverrideLocations ? 1 : 0);
        pick.execute();
        ++result.picks;
    }
    // The single commit stands after the loop, so it is reached only when no row was refused. If
    // all rows have quantity 0, it commits with both counts at 0.
    unit.commit();
    return result;
}

} // namespace sales
