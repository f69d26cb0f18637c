/*
 * Turns a matrix style into a text grid of quantities and the grid back into order lines, one line
 * per cell. BuildMatrixGrid lays out labels, empty cells and a total row and column; marking,
 * loading and totalling then write into that grid, so it has to be built first.
 * UpdateOrderFromMatrix parses the cells and writes their lines in a single transaction.
 * Quantities stay text in the run's number format throughout, so loading, totals and parsing must
 * agree on the separators. Whether sales or purchase tables, prices and tax parties apply is
 * decided by MatrixOrder::sales().
 */
#include "documents/matrixlines.h"

#include "common/currencydisplay.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "documents/deliveryops.h"
#include "documents/document.h"
#include "documents/numbering.h"
#include "documents/orderlines.h"
#include "items/itemservices.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QHash>
#include <QLocale>

namespace documents {

namespace {

// Compared exactly. In this code whatever is not an item is looked up in DESCRIPTORMASTER, kitsets
// included.
const QString kItemCode = QStringLiteral("Item Code");

// DIMENSIONSEQUENCE sets the order of the grid's columns and rows. A blank code gives an empty
// list, which for Z means a grid without a third dimension.
QStringList dimensionValues(const QString &DimensionCode)
{
    QStringList values;
    if (DimensionCode.trimmed().isEmpty())
        return values;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select DIMENSIONVALUE from MATRIXDIMVALUES where MATRIXDIMCODE=:MATRIXDIMCODE "
                               "order by DIMENSIONSEQUENCE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("MATRIXDIMCODE"), DimensionCode);
    q.execute();
    while (q.next())
        values << db::variantText(q.value(0));
    return values;
}

// A date as a parameter: null when the order has none.
QVariant dateParam(const QDate &Date)
{
    return Date.isValid() ? QVariant(Date) : QVariant();
}

// The engine prices at the order's required date; an order without one
// is priced today.
QDateTime pricingDate(const MatrixOrder &Order)
{
    return (Order.RequiredDate.isValid() ? Order.RequiredDate : QDate::currentDate()).startOfDay();
}

// The engine's line for a cell of a sales order: its code, the order's
// customer, currency and rate, priced at the required date.
items::PriceLine matrixPriceLine(const MatrixOrder &Order, const QString &CodeType, const QString &Code,
                                 const QString &Unit, const db::Decimal &Qty, const QString &TaxCode)
{
    items::PriceLine price = SalesPriceLine(CodeType, Code, Order.PartyCode, Qty, Unit, TaxCode, pricingDate(Order));
    price.CurrencyCode = Order.CurrencyCode;
    price.ExchangeRate = Order.ExchangeRate;
    return price;
}

bool isBlank(const QString &Text)
{
    return Text.trimmed().isEmpty();
}

} // namespace

QString MatrixOrder::headerTable() const
{
    return sales() ? QStringLiteral("SALESHEADER") : QStringLiteral("PURCHASEHEADER");
}

QString MatrixOrder::linesTable() const
{
    return sales() ? QStringLiteral("SALESLINES") : QStringLiteral("PURCHASELINES");
}

QString MatrixOrder::stylesTable() const
{
    return sales() ? QStringLiteral("SALESMATRIXSTYLES") : QStringLiteral("PURCHASEMATRIXSTYLES");
}

// The purchase name is not the sales name with another prefix, so these names are spelled out
// rather than put together.
QString MatrixOrder::propertiesTable() const
{
    return sales() ? QStringLiteral("SALESMATRIXPROPERTIES") : QStringLiteral("PURCHASEMATRIXPROP");
}

// The order of the tests matters. A "Default" header is settled first, so a kitset there goes to
// "Cost Centre", while under any other header it gets a blank allocation. An item under a "Cost
// Centre" header goes to "Inventory" without the header's reference; what remains takes the
// header's type and reference unchanged.
MatrixAllocation MatrixPurchaseAllocation(const QString &HeaderType, const QString &HeaderReference,
                                          const QString &CodeType)
{
    const bool item = CodeType == kItemCode;
    if (HeaderType == QLatin1String("Default"))
        return item ? MatrixAllocation{QStringLiteral("Inventory"), QVariant()}
                    : MatrixAllocation{QStringLiteral("Cost Centre"), QVariant()};
    if (CodeType == QLatin1String("Kitset Code"))
        return {QString(), QString()};
    if (HeaderType == QLatin1String("Cost Centre") && item)
        return {QStringLiteral("Inventory"), QString()};
    return {HeaderType, HeaderReference};
}

namespace {

// Writes the cell's line: LineId the line it already has, 0 for a new one.
void writeMatrixLine(const MatrixOrder &Order, const QString &CodeType, const QString &LineCode,
                     const QString &LineUnit, const QDate &RequiredDate, qint64 OrderMatrixID, const db::Decimal &Qty,
                     const QString &X, const QString &Y, const QString &Z, qint64 lineId, db::Transaction *Transaction)
{
    const QString table = Order.linesTable();
    const bool sales = Order.sales();
    const bool found = lineId != 0;
    // An existing line keeps its number, code, unit, description, notes, allocation and status;
    // the update touches only quantity, dimensions, tax and prices. Parameters are named after
    // their columns, so the settings further down serve both statements.
    QString sql;
    if (found) {
        sql = sales ? QStringLiteral("update SALESLINES set ORDERQTY=:ORDERQTY,MATRIXDIMENSIONX=:MATRIXDIMENSIONX,"
                                     "MATRIXDIMENSIONY=:MATRIXDIMENSIONY,MATRIXDIMENSIONZ=:MATRIXDIMENSIONZ,"
                                     "TAXCODE=:TAXCODE,STANDARDUNITPRICE=:STANDARDUNITPRICE,"
                                     "CUSTOMERUNITPRICE=:CUSTOMERUNITPRICE,CALCULATEDUNITPRICE=:CALCULATEDUNITPRICE,"
                                     "DISCOUNTPERCENT=:DISCOUNTPERCENT,ORDERUNITPRICE=:ORDERUNITPRICE,"
                                     "EXTENDEDNETTPRICE=:EXTENDEDNETTPRICE,DISCOUNTAMOUNT=:DISCOUNTAMOUNT,"
                                     "ORDERUNITTAX=:ORDERUNITTAX,EXTENDEDTAX=:EXTENDEDTAX,"
                                     "EXTENDEDTOTALPRICE=:EXTENDEDTOTALPRICE where SYSUNIQUEID=:SYSUNIQUEID")
                    : QStringLiteral("update PURCHASELINES set ORDERQTY=:ORDERQTY,MATRIXDIMENSIONX=:MATRIXDIMENSIONX,"
                                     "MATRIXDIMENSIONY=:MATRIXDIMENSIONY,MATRIXDIMENSIONZ=:MATRIXDIMENSIONZ,"
                                     "TAXCODE=:TAXCODE,ORDERUNITPRICE=:ORDERUNITPRICE,ORDERUNITTAX=:ORDERUNITTAX,"
                                     "EXTENDEDORDERTAX=:EXTENDEDORDERTAX,EXTENDEDORDERPRICE=:EXTENDEDORDERPRICE "
                                     "where SYSUNIQUEID=:SYSUNIQUEID");
    } else {
        sql = common::BuildInsertSQL(table, false, QString());
    }
    const bool item = CodeType == kItemCode;
    // The body takes its transaction as an argument so that it can run inside the caller's or in
    // one of its own.
    const auto run = [&](db::Transaction &t) {
        db::Query q(&core::companyDatabase(), sql, &t);
        if (found) {
            q.setParam(QStringLiteral("SYSUNIQUEID"), lineId);
        } else {
            q.setParam(QStringLiteral("ORDERNUMBER"), Order.OrderNumber);
            q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
            q.setParam(QStringLiteral("CODETYPE"), CodeType);
            // Numbered through the inserting transaction, which sees the lines this update has
            // already added. Read through another one, two new cells could be given the same
            // number.
            q.setParam(QStringLiteral("LINENUMBER"), sales ? GetNextSalesLineNumber(Order.OrderNumber, &t)
                                                           : GetNextPurchaseLineNumber(Order.OrderNumber, &t));
            if (!sales) {
                const QString type =
                    core::GetFieldValueByKey(QStringLiteral("PURCHASEHEADER"), QStringLiteral("DEFAULTALLOCATIONTYPE"),
                                             Order.OrderNumber, QStringLiteral("ORDERNUMBER"), true);
                const QString reference =
                    core::GetFieldValueByKey(QStringLiteral("PURCHASEHEADER"), QStringLiteral("DEFAULTALLOCATIONREF"),
                                             Order.OrderNumber, QStringLiteral("ORDERNUMBER"), true);
                // For example, an item on an order whose header defaults to "Cost Centre" is
                // stored with "Inventory" and a blank reference.
                const MatrixAllocation a = MatrixPurchaseAllocation(type, reference, CodeType);
                q.setParam(QStringLiteral("ALLOCATIONTYPE"), a.Type);
                q.setParam(QStringLiteral("ALLOCATIONREFERENCE"), a.Reference);
            }
            q.setParam(QStringLiteral("LINECODE"), LineCode);
            q.setParam(
                QStringLiteral("ANALYSISCODE"),
                core::GetFieldValueByKey(item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                         QStringLiteral("ANALYSISGROUP"), LineCode,
                                         item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"), true));
            // The call fills all six, but only the description and one of the notes are used. The
            // unit stored is the cell's LineUnit, because linesOfStyleRow matches on it at the
            // next update.
            QString unit, description, jobNotes, salesNotes, purchaseNotes, assemblyNotes;
            items::GetLineCodeDefaults(item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                       LineCode, unit, description, jobNotes, salesNotes, purchaseNotes, assemblyNotes);
            q.setParam(QStringLiteral("LINEDESCRIPTION"), description);
            q.setParam(QStringLiteral("LINEUNIT"), LineUnit);
            q.setParam(QStringLiteral("LINENOTES"), sales ? salesNotes : purchaseNotes);
            // Together with order number and required date this marks the line as belonging to the
            // style row. The next update finds it by these three and would otherwise insert it
            // again.
            q.setParam(QStringLiteral("ORDERMATRIXID"), OrderMatrixID);
            q.setParam(QStringLiteral("PRICEOVERRIDE"), 0);
            q.setParam(QStringLiteral("REQUIREDDATE"), dateParam(RequiredDate));
        }
        q.setParam(QStringLiteral("ORDERQTY"), decimalParam(Qty));
        q.setParam(QStringLiteral("MATRIXDIMENSIONX"), X);
        q.setParam(QStringLiteral("MATRIXDIMENSIONY"), Y);
        q.setParam(QStringLiteral("MATRIXDIMENSIONZ"), Z);
        // Tax code and prices are worked out again for an existing line too, as the price may
        // depend on the new quantity.
        QString taxCode;
        items::GetTaxCodeFromMatrix(Order.PartyCode, LineCode, item ? 0 : 1,
                                    sales ? items::CustomerParty : items::SupplierParty, QString(), QString(), taxCode);
        q.setParam(QStringLiteral("TAXCODE"), taxCode);
        if (sales) {
            items::PriceLine price = matrixPriceLine(Order, CodeType, LineCode, LineUnit, Qty, taxCode);
            // The pairs are column names and values. The sales update above lists its price
            // columns by hand, so a column added to SalesLinePriceColumns reaches existing lines
            // only once it is named there too.
            for (const auto &[column, value] : SalesLinePriceColumns(price, false, db::Money()))
                q.setParam(column, value);
        } else {
            const db::Money unitPrice = items::GetSupplierBuyPrice(Order.PartyCode, LineCode, LineUnit, Qty, item, 0,
                                                                   false, Order.CurrencyCode);
            // Unit tax and the extended amounts all derive from this one unit price, rate and
            // quantity, so they have to be written together.
            const PurchaseLineAmounts amounts = purchaseLineAmounts(unitPrice, taxRateOf(taxCode), Qty);
            q.setParam(QStringLiteral("ORDERUNITPRICE"), decimalParam(unitPrice));
            q.setParam(QStringLiteral("ORDERUNITTAX"), decimalParam(amounts.UnitTax));
            q.setParam(QStringLiteral("EXTENDEDORDERTAX"), decimalParam(amounts.ExtendedTax));
            q.setParam(QStringLiteral("EXTENDEDORDERPRICE"), decimalParam(amounts.ExtendedPrice));
        }
        q.execute();
    };
    // Given a transaction, the line is written but not committed; that is left to the caller,
    // which may have more cells to write.
    if (Transaction)
        run(*Transaction);
    else
        db::runInOwnTransaction(core::companyDatabase(), run);
}

// The lines a style row owns, by the cell they stand for: read once for a
// whole update instead of once per cell.
struct CellKey {
    // All six must match exactly. The code and unit are part of the key, so a line stored under
    // another code is not taken for this cell even when its dimensions are the same.
    QString codeType, code, unit, x, y, z;
    bool operator==(const CellKey &o) const = default;
};
// Has to cover the same fields as the comparison, or fewer: keys that compare equal must hash
// equal, or the map would miss them. A field added to CellKey belongs here as well.
size_t qHash(const CellKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.codeType, k.code, k.unit, k.x, k.y, k.z);
}

QHash<CellKey, qint64> linesOfStyleRow(const MatrixOrder &Order, const QDate &RequiredDate, qint64 OrderMatrixID,
                                       db::Transaction *Transaction)
{
    QHash<CellKey, qint64> lines;
    // "is not distinct from" lets an order without a required date find its lines, whose date is
    // null; a plain "=" would match none of them. The coalesce calls turn a null dimension into
    // empty text, so a line without Z matches a key with an empty Z.
    db::Query q(
        &core::companyDatabase(),
        QStringLiteral("select SYSUNIQUEID, CODETYPE, LINECODE, LINEUNIT, coalesce(MATRIXDIMENSIONX, ''), "
                       "coalesce(MATRIXDIMENSIONY, ''), coalesce(MATRIXDIMENSIONZ, '') from ")
            + Order.linesTable()
            + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER and REQUIREDDATE is not distinct from :REQUIREDDATE "
                             "and ORDERMATRIXID=:ORDERMATRIXID order by SYSUNIQUEID"),
        Transaction);
    q.setParam(QStringLiteral("ORDERNUMBER"), Order.OrderNumber);
    q.setParam(QStringLiteral("REQUIREDDATE"), dateParam(RequiredDate));
    q.setParam(QStringLiteral("ORDERMATRIXID"), OrderMatrixID);
    q.execute();
    while (q.next()) {
        const CellKey key{db::variantText(q.value(1)), db::variantText(q.value(2)), db::variantText(q.value(3)),
                          db::variantText(q.value(4)), db::variantText(q.value(5)), db::variantText(q.value(6))};
        // The first line of a cell is the one it writes, as a lookup finds.
        if (!lines.contains(key))
            lines.insert(key, db::variantInt64(q.value(0)));
    }
    return lines;
}

} // namespace

// Writes a single cell with a lookup of its own. lineId starts at 0 and stays so when no line is
// found, which makes writeMatrixLine insert. UpdateOrderFromMatrix does not come through here; it
// takes the ids from one read of the whole style row.
void WriteMatrixOrderLine(const MatrixOrder &Order, const QString &CodeType, const QString &LineCode,
                          const QString &LineUnit, const QDate &RequiredDate, qint64 OrderMatrixID,
                          const db::Decimal &Qty, const QString &X, const QString &Y, const QString &Z,
                          db::Transaction *Transaction)
{
    qint64 lineId = 0;
    FindMatrixOrderLine(Order.linesTable(), Order.OrderNumber, CodeType, LineCode, LineUnit, RequiredDate,
                        OrderMatrixID, lineId, X, Y, Z, Transaction);
    writeMatrixLine(Order, CodeType, LineCode, LineUnit, RequiredDate, OrderMatrixID, Qty, X, Y, Z, lineId,
                    Transaction);
}

// --- the grid

bool MatrixGrid::isDataCell(int Row, int Column) const
{
    // Leaves out the heading row, the label columns and the total row and column, so a total is
    // never taken for a quantity.
    return Row > 0 && Row < totalRow() && Column >= firstXColumn() && Column < totalColumn();
}

// A position outside the grid reads as empty text, so callers need no bounds check, not even on a
// grid without cells.
QString MatrixGrid::cell(int Row, int Column) const
{
    if (Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
        return QString();
    return Cells.at(Row).at(Column);
}

// A position outside the grid is ignored.
void MatrixGrid::setCell(int Row, int Column, const QString &Text)
{
    if (Row >= 0 && Row < rowCount() && Column >= 0 && Column < columnCount())
        Cells[Row][Column] = Text;
}

// True when the style defines a code for the cell, and only then are the three outputs meaningful.
// Labels, totals and cells under a blank X or Y heading give false without a lookup.
bool MatrixGrid::cellCode(int Row, int Column, QString &CodeType, QString &LineCode, QString &LineUnit) const
{
    const QString x = xOf(Column);
    const QString y = yOf(Row);
    if (!isDataCell(Row, Column) || isBlank(x) || isBlank(y))
        return false;
    return items::GetMatrixCellCode(Style, x, y, zOf(Row), isXYZ(), CodeType, LineCode, LineUnit);
}

// A blank or unknown style, or one without X values, gives a grid with no cells at all, so callers
// must allow for rowCount() being 0.
MatrixGrid BuildMatrixGrid(const QString &Style, const QString &MatrixType)
{
    MatrixGrid g;
    g.Style = Style;
    g.MatrixType = MatrixType;
    if (isBlank(Style))
        return g;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select MATRIXDIMXCODE, MATRIXDIMYCODE, MATRIXDIMZCODE from MATRIXMASTER "
                               "where MATRIXSTYLE=:MATRIXSTYLE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("MATRIXSTYLE"), Style);
    q.execute();
    if (!q.next())
        return g;
    const QString xCode = db::variantText(q.value(0));
    const QString yCode = db::variantText(q.value(1));
    const QString zCode = db::variantText(q.value(2));
    q.close();
    g.XValues = dimensionValues(xCode);
    g.YValues = dimensionValues(yCode);
    g.ZValues = dimensionValues(zCode);
    // Judged by the values found, not by the style's Z code: a Z dimension that has no values
    // gives rows by Y alone.
    g.HasZ = !g.ZValues.isEmpty();
    if (g.XValues.isEmpty())
        return g;
    // Label columns, one column per X value and one for the row totals: with X starting at column
    // 2 and three values, 2 + 3 + 1 = 6 columns.
    const int columns = g.firstXColumn() + int(g.XValues.size()) + 1;
    QStringList header(columns);
    for (int i = 0; i < g.XValues.size(); ++i)
        header[g.firstXColumn() + i] = g.XValues.at(i);
    g.Cells << header;
    // Z runs fastest under each Y, and Y is repeated on every row because the loading code finds a
    // row by its own labels. Four Y and two Z values give 8 rows, 10 with the heading and total
    // rows.
    for (const QString &y : std::as_const(g.YValues)) {
        if (g.HasZ) {
            for (const QString &z : std::as_const(g.ZValues)) {
                QStringList row(columns);
                row[0] = y;
                row[1] = z;
                g.Cells << row;
            }
        } else {
            QStringList row(columns);
            row[0] = y;
            g.Cells << row;
        }
    }
    // The total row, blank until ComputeMatrixTotals fills it.
    g.Cells << QStringList(columns);
    return g;
}

// Asks for the code of each data cell and overwrites the text of those without one. The marker
// then tells parsing, editing, cell information and the update to pass over the cell. Loading does
// not look for the marker, so in an undefined cell that has a stored line, whichever of the two
// runs last decides what it shows.
void MarkUndefinedMatrixCells(MatrixGrid &Grid)
{
    for (int r = 1; r < Grid.totalRow(); ++r)
        for (int c = Grid.firstXColumn(); c < Grid.totalColumn(); ++c) {
            QString type, code, unit;
            if (!Grid.cellCode(r, c, type, code, unit))
                Grid.setCell(r, c, kUndefinedMatrixCell);
        }
}

// Puts stored quantities into the cells by matching dimension texts, not codes. The lines are
// chosen by the same order number, required date and style row as in linesOfStyleRow, so what is
// shown is what an update would write to.
void LoadMatrixLineQuantities(MatrixGrid &Grid, const MatrixOrder &Order, const QDate &RequiredDate,
                              qint64 OrderMatrixID)
{
    if (Grid.rowCount() == 0)
        return;
    db::Query q(
        &core::companyDatabase(),
        QStringLiteral("Select ORDERQTY,MATRIXDIMENSIONX,MATRIXDIMENSIONY,MATRIXDIMENSIONZ\nfrom ") + Order.linesTable()
            + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER and REQUIREDDATE is not distinct from :REQUIREDDATE "
                             "and ORDERMATRIXID=:ORDERMATRIXID"),
        core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), Order.OrderNumber);
    q.setParam(QStringLiteral("REQUIREDDATE"), dateParam(RequiredDate));
    q.setParam(QStringLiteral("ORDERMATRIXID"), OrderMatrixID);
    q.execute();
    // The run's own format settings, because ParseMatrixQuantity reads the text back with their
    // separators.
    const QLocale locale = core::run().RunFormatSettings.locale;
    while (q.next()) {
        const QString x = db::variantText(q.value(1));
        const QString y = db::variantText(q.value(2));
        const QString z = db::variantText(q.value(3));
        int row = -1;
        // Stops at the first row that fits. Z is compared only in an XYZ grid; elsewhere column 1
        // is no Z label.
        for (int r = 1; r < Grid.totalRow() && row < 0; ++r)
            if (Grid.cell(r, 0) == y && (!Grid.isXYZ() || Grid.cell(r, 1) == z))
                row = r;
        int column = -1;
        for (int c = Grid.firstXColumn(); c < Grid.totalColumn() && column < 0; ++c)
            if (Grid.cell(0, c) == x)
                column = c;
        // A line whose dimension values are no longer part of the style has no cell and is left
        // out.
        if (row < 0 || column < 0)
            continue;
        const db::Decimal qty = decimalValue(q.value(0));
        // At most four decimals and no trailing zeros: 2.5000 shows as 2.5 and 3 as 3. An update
        // parses this text again, so the cell's text is what gets stored.
        Grid.setCell(row, column, ui::formatWithMask(qty, QStringLiteral("0.####"), locale));
    }
}

// There are three outcomes: true with Qty set; false with Ok true for a blank or undefined cell;
// false with Ok false for text that is not a number. A caller that leaves Ok out cannot tell the
// last two apart.
bool ParseMatrixQuantity(const QString &Text, db::Decimal &Qty, bool *Ok)
{
    if (Ok)
        *Ok = true;
    Qty = db::Decimal();
    const QString text = Text.trimmed();
    if (text.isEmpty() || text == kUndefinedMatrixCell)
        return false;
    const core::FormatSettings &f = core::run().RunFormatSettings;
    QString plain = text;
    // Thousand separators go first. With "." for thousands and "," for decimals, "1.234,5" becomes
    // "1234,5" and then "1234.5"; the other way round the new decimal point would be removed too.
    // When both separators are the same character nothing is removed, or "2,5" would turn into 25.
    if (!f.thousandSeparator.isNull() && f.thousandSeparator != f.decimalSeparator)
        plain.remove(f.thousandSeparator);
    if (!f.decimalSeparator.isNull())
        plain.replace(f.decimalSeparator, QLatin1Char('.'));
    if (!db::Decimal::fromString(plain, &Qty)) {
        if (Ok)
            *Ok = false;
        return false;
    }
    return true;
}

// Sums only data cells and rewrites the whole total row and column, so it can be repeated after
// each change to the grid.
void ComputeMatrixTotals(MatrixGrid &Grid)
{
    if (Grid.rowCount() < 2)
        return;
    const QLocale locale = core::run().RunFormatSettings.locale;
    const auto show = [&](const db::Decimal &Sum) {
        // A zero sum shows as blank, also when quantities such as 2 and -2 cancel out.
        return Sum.isZero() ? QString() : ui::formatWithMask(Sum, QStringLiteral("0.####"), locale);
    };
    // Indexed by grid column, so the entries of the label columns simply stay zero.
    QVector<db::Decimal> columnSums(Grid.columnCount());
    for (int r = 1; r < Grid.totalRow(); ++r) {
        db::Decimal rowSum;
        for (int c = Grid.firstXColumn(); c < Grid.totalColumn(); ++c) {
            db::Decimal qty;
            // Text that is not a number adds nothing to the totals; it is refused only when the
            // order is updated.
            if (ParseMatrixQuantity(Grid.cell(r, c), qty)) {
                rowSum = rowSum + qty;
                columnSums[c] = columnSums[c] + qty;
            }
        }
        Grid.setCell(r, Grid.totalColumn(), show(rowSum));
    }
    // Label columns and the bottom right corner are blanked, so there is no grand total.
    for (int c = 0; c < Grid.columnCount(); ++c)
        Grid.setCell(Grid.totalRow(), c,
                     c >= Grid.firstXColumn() && c < Grid.totalColumn() ? show(columnSums[c]) : QString());
    Grid.setCell(0, Grid.totalColumn(), QString());
}

bool IsMatrixCellEditable(const MatrixGrid &Grid, int Row, int Column)
{
    if (!Grid.isDataCell(Row, Column) || Grid.cell(Row, Column) == kUndefinedMatrixCell)
        return false;
    // Column 1 of an XYZ grid holds the Z labels.
    return !(Grid.isXYZ() && Column == 1);
}

// Takes its price from the same sources and inputs as writeMatrixLine: the supplier's buy price
// for a purchase, the price engine for a sale. A change to one belongs in the other too, or the
// price shown and the price stored would part.
db::Money GetMatrixCellPrice(const MatrixOrder &Order, const QString &CodeType, const QString &Code,
                             const QString &Unit, const db::Decimal &Qty)
{
    const bool item = CodeType == kItemCode;
    if (!Order.sales())
        return items::GetSupplierBuyPrice(Order.PartyCode, Code, Unit, Qty, item, 0, false, Order.CurrencyCode);
    QString taxCode;
    items::GetTaxCodeFromMatrix(Order.PartyCode, Code, item ? 0 : 1, items::CustomerParty, QString(), QString(),
                                taxCode);
    items::PriceLine line = matrixPriceLine(Order, CodeType, Code, Unit, Qty, taxCode);
    // Works on the line in place; the net price can be read only after this call.
    items::PriceLineDetails(line);
    return line.NetUnitPrice;
}

QString MatrixCellInfo(const MatrixGrid &Grid, const MatrixOrder &Order, int Row, int Column)
{
    if (Grid.cell(Row, Column) == kUndefinedMatrixCell)
        return QString();
    QString type, code, unit;
    if (!Grid.cellCode(Row, Column, type, code, unit))
        return QString();
    db::Decimal qty;
    // A blank cell, or one that is not a number, is priced as for a quantity of one, so that the
    // price can be seen before anything is entered.
    if (!ParseMatrixQuantity(Grid.cell(Row, Column), qty))
        qty = 1;
    const bool item = type == kItemCode;
    const db::Money price = GetMatrixCellPrice(Order, type, code, unit, qty);
    const QString description =
        item ? core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                        QStringLiteral("ITEMCODE"), true)
             : core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORDESCRIPTION"),
                                        code, QStringLiteral("DESCRIPTORCODE"), true);
    QString text = type + QStringLiteral(": ") + code + QStringLiteral("    ") + description
                   + QStringLiteral("    Price: ")
                   + ui::formatWithMask(price, common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals()))
                   + QStringLiteral("    UOM: ") + unit;
    // Only items have stock to show. The user's INVENTORYFORSITE setting decides whether it is
    // asked for by site, and the site is the one on the order's header.
    if (item) {
        const bool bySite =
            db::variantInt64(db::selectValue(core::companyDatabase(),
                                             QStringLiteral("select first 1 INVENTORYFORSITE from USERMASTER "
                                                            "where USERNAME = :USERNAME"),
                                             {{QStringLiteral("USERNAME"), core::run().CurrentUserName}},
                                             core::companyReadTransaction()))
            != 0;
        const QString site = core::GetFieldValueByKey(Order.headerTable(), QStringLiteral("SITENAME"),
                                                      Order.OrderNumber, QStringLiteral("ORDERNUMBER"), true);
        QString onHandText, stockUnit, availableText;
        double onHand = 0, freeQty = 0;
        items::GetItemStockQuantities(code, bySite, site, onHandText, stockUnit, onHand, availableText, freeQty);
        // Fifteen significant digits hide the rounding noise of a double: 0.30000000000000004
        // shows as 0.3.
        text += QStringLiteral("    Qty On-Hand: ") + QLocale().toString(onHand, 'g', 15);
    }
    return text;
}

void UpdateOrderFromMatrix(const MatrixGrid &Grid, const MatrixOrder &Order, const QDate &RequiredDate,
                           qint64 OrderMatrixID)
{
    // Every cell or none: a cell that is not a number or a failing line
    // leaves the order as it was.
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction *t = unit.transaction();
    // Read in the writing transaction, before the first cell is written, so the ids belong to the
    // same state of the order that is then changed.
    const QHash<CellKey, qint64> lines = linesOfStyleRow(Order, RequiredDate, OrderMatrixID, t);
    for (int r = 1; r < Grid.totalRow(); ++r)
        for (int c = Grid.firstXColumn(); c < Grid.totalColumn(); ++c) {
            const QString text = Grid.cell(r, c);
            if (text == kUndefinedMatrixCell)
                continue;
            QString type, code, lineUnit;
            // A cell for which the style gives no code is passed over even if it was never marked,
            // so its text is neither parsed nor stored.
            if (!Grid.cellCode(r, c, type, code, lineUnit))
                continue;
            // The key is built from the same six parts as in linesOfStyleRow; 0 means the cell has
            // no line yet and writeMatrixLine inserts one.
            const qint64 lineId = lines.value({type, code, lineUnit, Grid.xOf(c), Grid.yOf(r), Grid.zOf(r)}, 0);
            db::Decimal qty;
            bool ok = true;
            // A cleared cell whose line is 57 sets that line's quantity to 0 and does not delete
            // it; a blank cell without a line writes nothing. A typed 0 counts as a quantity, so
            // in a cell without a line it does insert one.
            if (!ParseMatrixQuantity(text, qty, &ok)) {
                if (!ok)
                    throw db::UsageError(ui::notANumberMessage(text));
                // A cleared cell: its line, when it has one, goes to 0.
                if (lineId == 0)
                    continue;
            }
            writeMatrixLine(Order, type, code, lineUnit, RequiredDate, OrderMatrixID, qty, Grid.xOf(c), Grid.yOf(r),
                            Grid.zOf(r), lineId, t);
        }
    // Reached only when every cell has been parsed and written; an exception before this point
    // leaves the unit of work uncommitted.
    unit.commit();
}

} // namespace documents
