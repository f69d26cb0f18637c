/*
 * Adds a line to a job, sales or purchase order and works out its texts, tax and prices. The
 * Insert functions look up the stored header, build a request from it and pass it to AddOrderLine,
 * with the caller's transaction or one made for that line. AddOrderLine depends on its order of
 * steps: the code type chooses the master, the master gives unit and catalogue number, the tax
 * code follows, and quantity, unit and tax code then feed the price. The price columns come from
 * separate functions, so that other writers of lines can share the calculation.
 */
#include "documents/orderlines.h"

#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "documents/document.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <array>

namespace documents {

namespace {

// The code types a line may carry, in the order that chooses the master.
const std::array<QString, 6> kCodeTypes = {
    QStringLiteral("Item Code"),   QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code"),
    QStringLiteral("Kitset Code"), QStringLiteral("Task Bill Code"),  QStringLiteral("Catalogue Code"),
};
// The values are positions in kCodeTypes, so both lists must keep the same order: LabourIndex is
// 2, and kCodeTypes[2] is "Labour Code".
enum CodeTypeIndex { ItemIndex = 0, DescriptorIndex, LabourIndex, KitsetIndex, TaskBillIndex, CatalogueIndex };

int codeTypeIndex(const QString &CodeType)
{
    for (int i = 0; i < int(kCodeTypes.size()); ++i)
        if (kCodeTypes[i].compare(CodeType, Qt::CaseInsensitive) == 0)
            return i;
    // AddOrderLine does not refuse a type that gives -1: the line then takes no texts from a
    // master and is taxed as an item.
    return -1;
}

// What a line takes from the master of its code.
struct MasterTexts {
    QString Description, Unit, AnalysisCode, Notes;
    // Stays 0 for any line that is not a catalogue line, and goes to the tax matrix in that form.
    qint64 CatalogueNo = 0;
    // Filled for catalogue codes only; AddOrderLine hands it to the price engine as the standard
    // price.
    db::Money CatalogueSellPrice;
    bool known = false; // the code type is one of the six
};

MasterTexts readMasterTexts(int index, const QString &Code, const QString &CatalogueName)
{
    MasterTexts m;
    if (index < 0)
        return m;
    // Set before any lookup, so it tells that the code type is one of the six, not that the code
    // itself was found.
    m.known = true;
    if (index == CatalogueIndex) {
        // The catalogue's number has to be found first, because the text reads below take it
        // together with the code.
        m.CatalogueNo = qint64(core::GetFloatFieldByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                                        CatalogueName, QStringLiteral("CATALOGUENAME")));
        items::GetCatalogueLineText(Code, QStringLiteral("CODEDESCRIPTION"), m.Description, m.CatalogueNo);
        items::GetCatalogueLineText(Code, QStringLiteral("CODEUNIT"), m.Unit, m.CatalogueNo);
        items::GetCatalogueLineText(Code, QStringLiteral("ANALYSISGROUP"), m.AnalysisCode, m.CatalogueNo);
        items::GetCatalogueLineText(Code, QStringLiteral("SALESNOTES"), m.Notes, m.CatalogueNo);
        QString price;
        items::GetCatalogueLineText(Code, QStringLiteral("STDSELLPRICE"), price, m.CatalogueNo);
        db::Decimal value;
        // The sell price arrives as text. Text that does not parse as a number leaves
        // CatalogueSellPrice at its default and raises no error.
        if (db::Decimal::fromString(price.trimmed(), &value))
            m.CatalogueSellPrice = value;
        return m;
    }
    struct Master {
        const char *table, *key, *description, *unit;
    };
    static const Master item{"ITEMMASTER", "ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT"};
    static const Master descriptor{"DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORDESCRIPTION", "DESCRIPTORUNIT"};
    static const Master labour{"LABOURMASTER", "LABOURCODE", "LABOURDESCRIPTION", "LABOURUNIT"};
    // Kitset and task bill codes have no master of their own here: they fall through to
    // DESCRIPTORMASTER, as descriptor codes do.
    const Master &master = index == ItemIndex ? item : index == LabourIndex ? labour : descriptor;
    const QString table = QString::fromLatin1(master.table);
    const QString key = QString::fromLatin1(master.key);
    m.Description = core::GetFieldValueByKey(table, QString::fromLatin1(master.description), Code, key, true);
    m.Unit = core::GetFieldValueByKey(table, QString::fromLatin1(master.unit), Code, key, true);
    m.AnalysisCode = core::GetFieldValueByKey(table, QStringLiteral("ANALYSISGROUP"), Code, key, true);
    m.Notes = core::GetFieldValueByKey(table, QStringLiteral("SALESNOTES"), Code, key, true);
    return m;
}

// The product kind the tax matrix takes: a type outside the list counts as
// an item.
int taxProductKind(int index)
{
    // The matrix numbers its kinds differently from CodeTypeIndex, so an index must not be passed
    // on directly: "Labour Code" is index 2 but kind 3, and "Catalogue Code" is index 5 but kind
    // 2.
    switch (index) {
    case DescriptorIndex:
    case KitsetIndex:
    case TaskBillIndex: return 1;
    case CatalogueIndex: return 2;
    case LabourIndex: return 3;
    default: return 0;
    }
}

int insertLine(const OrderLineRequest &line, db::Transaction *Transaction)
{
    if (Transaction)
        return AddOrderLine(line, Transaction);
    // This transaction lives for one line only. It is not started here; that is left to the
    // execution at the end of AddOrderLine.
    db::Transaction transaction(&core::companyDatabase());
    return AddOrderLine(line, &transaction);
}

OrderLineRequest scriptLine(const QString &HeaderTable, const QString &PartyColumn, const QString &OrderKind,
                            int Kind, const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                            const db::Decimal &LineQty, bool OverridePrice, const db::Money &UnitPrice,
                            const QString &Description, const QString &CatalogueName, int LineNumber,
                            const QString &LineNotes)
{
    const QString key = QStringLiteral("ORDERNUMBER");
    // The header's own number, so that a number typed in another case still
    // lands the line on its order.
    const QString number = core::GetFieldValueByKey(HeaderTable, key, OrderNumber, key, true);
    // A missing order is refused here, because AddOrderLine itself does not check that the header
    // exists.
    if (number.isEmpty())
        throw db::UsageError(OrderKind + QStringLiteral(" order ") + OrderNumber + QStringLiteral(" does not exist"));
    OrderLineRequest line;
    line.OrderNumber = number;
    // The party is read with the number as stored, found just above, and not with the one the
    // caller typed.
    line.Party = core::GetFieldValueByKey(HeaderTable, PartyColumn, number, key);
    // The given text goes in first, so that it stands if the normalising writes nothing. The
    // spelling matters later: the purchase price step compares the type with "Item Code" exactly,
    // letter case included.
    line.CodeType = CodeType;
    items::NormaliseCodeType(CodeType, line.CodeType);
    line.LineCode = LineCode;
    line.LineQty = LineQty;
    line.Kind = Kind;
    line.OverridePrice = OverridePrice;
    line.UnitPrice = UnitPrice;
    line.Description = Description;
    line.CatalogueName = CatalogueName;
    line.LineNumber = LineNumber;
    line.LineNotes = LineNotes;
    return line;
}

} // namespace

PurchaseLineAmounts purchaseLineAmounts(const db::Money &UnitPrice, const db::Decimal &TaxRate,
                                        const db::Decimal &Quantity)
{
    PurchaseLineAmounts a;
    // TaxRate is a percentage and UnitPrice is without tax. A price of 0.3333 at 15 percent gives
    // a unit tax of 0.049995; for a quantity of 100 the extended tax is 4.9995, where a unit tax
    // rounded to 0.0500 would have given 5.0000. The extended price includes the tax: 100 times
    // 0.383295 is 38.3295.
    a.UnitTax = (UnitPrice * TaxRate) / db::Decimal(100);
    // The extended figures are stored at four decimals, worked out from the
    // exact unit tax, so that what the line shows is what is kept.
    a.ExtendedTax = (a.UnitTax * Quantity).rounded(4);
    a.ExtendedPrice = (Quantity * (UnitPrice + a.UnitTax)).rounded(4);
    return a;
}

QVariant decimalParam(const db::Decimal &Value)
{
    // The variant holds the Decimal itself, so the value does not pass through a floating-point
    // number and lose digits.
    return QVariant::fromValue(Value);
}

db::Decimal taxRateOf(const QString &TaxCode)
{
    // A blank tax code means a rate of 0 and costs no query.
    if (TaxCode.trimmed().isEmpty())
        return 0;
    // The rate is read on the company's read transaction, not on the one the line is written in,
    // and the code is compared without changing its case.
    const QVariant v = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :TAXCODE"),
                                       {{QStringLiteral("TAXCODE"), TaxCode}}, core::companyReadTransaction());
    return decimalValue(v);
}

items::PriceLine SalesPriceLine(const QString &CodeType, const QString &Code, const QString &Customer,
                                const db::Decimal &Quantity, const QString &Unit, const QString &TaxCode,
                                const QDateTime &PriceDate)
{
    // Only the inputs are filled here; the prices come when SalesLinePriceColumns runs the engine.
    // A catalogue line needs its catalogue name and standard price added between the two calls.
    items::PriceLine price;
    price.CodeType = CodeType;
    price.Code = Code;
    price.Customer = Customer;
    price.Quantity = Quantity;
    price.Unit = Unit;
    price.TaxCode = TaxCode;
    price.PriceDate = PriceDate;
    return price;
}

QList<QPair<QString, QVariant>> PurchaseLinePriceColumns(const db::Money &UnitPrice, const QString &TaxCode,
                                                         const db::Decimal &Quantity)
{
    // The same quantity must be used here as is stored in ORDERQTY, or the extended figures will
    // not match the line. The column names differ from the sales ones, for example
    // EXTENDEDORDERTAX against EXTENDEDTAX, so the two lists are not interchangeable.
    const PurchaseLineAmounts amounts = purchaseLineAmounts(UnitPrice, taxRateOf(TaxCode), Quantity);
    return {{QStringLiteral("ORDERUNITPRICE"), decimalParam(UnitPrice)},
            {QStringLiteral("ORDERUNITTAX"), decimalParam(amounts.UnitTax)},
            {QStringLiteral("EXTENDEDORDERTAX"), decimalParam(amounts.ExtendedTax)},
            {QStringLiteral("EXTENDEDORDERPRICE"), decimalParam(amounts.ExtendedPrice)}};
}

QList<QPair<QString, QVariant>> SalesLinePriceColumns(items::PriceLine &Price, bool OverridePrice,
                                                      const db::Money &UnitPrice)
{
    // Price is worked on in place, so after the call the caller's object holds the results of the
    // last calculation.
    items::PriceLineDetails(Price);
    // These values are copied before an override is applied, so the second run cannot change them.
    // If the engine finds a customer price of 20 and the caller gives 18, CUSTOMERUNITPRICE and
    // CALCULATEDUNITPRICE stay at 20.
    QList<QPair<QString, QVariant>> columns{
        {QStringLiteral("STANDARDUNITPRICE"), decimalParam(Price.StandardPrice)},
        {QStringLiteral("CUSTOMERUNITPRICE"), decimalParam(Price.CustomerPrice)},
        {QStringLiteral("CALCULATEDUNITPRICE"), decimalParam(Price.CustomerPrice)},
    };
    if (OverridePrice) {
        // The engine's own prices are kept as the line's standard and
        // customer prices; the given price then drives the rest.
        Price.NetUnitPrice = UnitPrice;
        // Both the price and this mark must be set before the engine runs again, as that run works
        // out discount, tax and totals from them.
        Price.PriceEntered = true;
        items::PriceLineDetails(Price);
    }
    // Read after the optional second run, so with an override these figures belong to the given
    // price and without one to the engine's.
    columns += {
        {QStringLiteral("DISCOUNTPERCENT"), QVariant::fromValue(Price.DiscountPercent)},
        {QStringLiteral("EXTENDEDNETTPRICE"), decimalParam(Price.ExtendedPrice)},
        {QStringLiteral("DISCOUNTAMOUNT"), decimalParam(Price.DiscountAmount)},
        {QStringLiteral("ORDERUNITPRICE"), decimalParam(Price.NetUnitPrice)},
        {QStringLiteral("ORDERUNITTAX"), decimalParam(Price.UnitTax)},
        {QStringLiteral("EXTENDEDTAX"), decimalParam(Price.ExtendedTax)},
        {QStringLiteral("EXTENDEDTOTALPRICE"), decimalParam(Price.ExtendedTotal)},
    };
    return columns;
}

// Collects the values as parameters of a single insert and executes it as the last step, so an
// exception from one of the lookups leaves no line behind. The order number, party and code type
// are used as they stand in the request; the Insert functions prepare them through scriptLine, and
// a direct caller has to do the same.
int AddOrderLine(const OrderLineRequest &Line, db::Transaction *Transaction)
{
    QString table;
    switch (Line.Kind) {
    case JobOrderLine: table = QStringLiteral("JOBLINES"); break;
    case SalesOrderLine: table = QStringLiteral("SALESLINES"); break;
    case PurchaseOrderLine: table = QStringLiteral("PURCHASELINES"); break;
    // Other kinds stop here, which is why the later branches can treat whatever is neither job nor
    // sales as a purchase line.
    default: throw db::UsageError(QStringLiteral("An order line of kind %1 cannot be added").arg(Line.Kind));
    }
    if (!Transaction)
        throw db::UsageError(QStringLiteral("AddOrderLine needs a transaction"));
    db::Query q(Transaction->database(), common::BuildInsertSQL(table, false, QString()), Transaction);

    int lineNumber = Line.LineNumber;
    // Only -1 asks for the next number; any other value, 0 included, is stored as given with no
    // check for a duplicate. The numbering is handed the caller's transaction, so that lines added
    // earlier in it can be counted.
    if (lineNumber == -1) {
        switch (Line.Kind) {
        case JobOrderLine: lineNumber = GetNextJobLineNumber(Line.OrderNumber, Transaction); break;
        case SalesOrderLine: lineNumber = GetNextSalesLineNumber(Line.OrderNumber, Transaction); break;
        default: lineNumber = GetNextPurchaseLineNumber(Line.OrderNumber, Transaction); break;
        }
    }
    q.setParam(QStringLiteral("ORDERNUMBER"), Line.OrderNumber);
    q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
    q.setParam(QStringLiteral("LINENUMBER"), lineNumber);
    q.setParam(QStringLiteral("CODETYPE"), Line.CodeType);
    q.setParam(QStringLiteral("LINECODE"), Line.LineCode);

    const int index = codeTypeIndex(Line.CodeType);
    const MasterTexts master = readMasterTexts(index, Line.LineCode, Line.CatalogueName);
    if (master.known) {
        // A description or note from the caller wins unless it is blank or only spaces, while unit
        // and analysis code come from the master with no way to override them.
        q.setParam(QStringLiteral("LINEDESCRIPTION"),
                   Line.Description.trimmed().isEmpty() ? master.Description : Line.Description);
        q.setParam(QStringLiteral("LINEUNIT"), master.Unit);
        q.setParam(QStringLiteral("ANALYSISCODE"), master.AnalysisCode);
        q.setParam(QStringLiteral("LINENOTES"), Line.LineNotes.trimmed().isEmpty() ? master.Notes : Line.LineNotes);
        if (index == CatalogueIndex)
            q.setParam(QStringLiteral("LINKEDCATALOGUENAME"), Line.CatalogueName);
    }
    q.setParam(QStringLiteral("ORDERQTY"), QVariant::fromValue(Line.LineQty));

    QString taxCode;
    // The tax code depends on the party, the code, the product kind and the side of the trade, so
    // it has to come after the master is read and before any price is worked out.
    items::GetTaxCodeFromMatrix(Line.Party, Line.LineCode, taxProductKind(index),
                                Line.Kind == PurchaseOrderLine ? items::SupplierParty : items::CustomerParty,
                                QString::number(master.CatalogueNo), QString(), taxCode);
    q.setParam(QStringLiteral("TAXCODE"), taxCode);

    if (Line.Kind == PurchaseOrderLine) {
        // An overridden price skips the supplier price lookup altogether; tax and extended amounts
        // are still worked out from it below.
        const db::Money price =
            Line.OverridePrice ? Line.UnitPrice
                               : items::GetSupplierBuyPrice(Line.Party, Line.LineCode, master.Unit, Line.LineQty,
                                                            Line.CodeType == kCodeTypes[ItemIndex], 0, false, QString());
        for (const auto &column : PurchaseLinePriceColumns(price, taxCode, Line.LineQty))
            q.setParam(column.first, column.second);
    } else {
        // The price date is the header's ORDERDATE, not today, so a line added later to an
        // existing order is priced as of the day of that order. Jobs and sales orders keep that
        // date in different tables.
        items::PriceLine price = SalesPriceLine(
            Line.CodeType, Line.LineCode, Line.Party, Line.LineQty, master.Unit, taxCode,
            core::GetDateFieldByKey(Line.Kind == JobOrderLine ? QStringLiteral("JOBHEADER") : QStringLiteral("SALESHEADER"),
                                    QStringLiteral("ORDERDATE"), Line.OrderNumber, QStringLiteral("ORDERNUMBER")));
        price.CatalogueName = Line.CatalogueName;
        // Has to be set before SalesLinePriceColumns, which runs the engine on this object.
        if (index == CatalogueIndex)
            price.StandardPrice = master.CatalogueSellPrice;
        for (const auto &column : SalesLinePriceColumns(price, Line.OverridePrice, Line.UnitPrice))
            q.setParam(column.first, column.second);
    }
    q.setParam(QStringLiteral("PRICEOVERRIDE"), Line.OverridePrice ? 1 : 0);
    // A sales line works out what remains itself (a computed column).
    if (Line.Kind != SalesOrderLine)
        q.setParam(QStringLiteral("REMAININGQTY"), 0);

    if (Line.Kind == JobOrderLine) {
        // Totals start at 0 rather than null, since in SQL adding to a null gives null again.
        for (const char *zero : {"TOTALISSUEDQTY", "EXTENDEDTOTALCOST", "ACTUALUNITCOST", "PRICECHANGEDBYCOST",
                                 "COSTCALCULATEDBYCONTENTS", "TOTALINVOICEDQTY", "ADDONSALESEXTWARRANTY"})
            q.setParam(QString::fromLatin1(zero), 0);
        QString task = Line.TaskName;
        // A task named by the caller is kept; only a blank one is replaced by the task looked up
        // for the order.
        if (task.trimmed().isEmpty())
            GetTaskForNewJobLines(Line.OrderNumber, false, task);
        q.setParam(QStringLiteral("TASKNAME"), task);
    } else if (Line.Kind == SalesOrderLine) {
        // Both an invalid date and the zero date count as no date and are stored as null.
        // Otherwise only the day is kept, so a time such as 14:30 is dropped.
        const bool noDate = !Line.RequiredDate.isValid() || Line.RequiredDate == core::ZeroDateTime();
        q.setParam(QStringLiteral("REQUIREDDATE"), noDate ? QVariant() : QVariant(Line.RequiredDate.date()));
        for (const char *zero : {"TOTALPICKEDQTY", "TOTALINVOICEDQTY", "ADDONSALESEXTWARRANTY"})
            q.setParam(QString::fromLatin1(zero), 0);
    }
    return common::ExecuteAutoCommitted(*Transaction, q);
}

int InsertJobOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                       const db::Decimal &LineQty, bool OverridePrice, const db::Money &UnitPrice,
                       const QString &Description, const QString &CatalogueName, int LineNumber,
                       const QString &LineNotes, const QString &TaskName, db::Transaction *Transaction)
{
    OrderLineRequest line = scriptLine(QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"), QStringLiteral("Job"),
                                       JobOrderLine, OrderNumber, CodeType, LineCode, LineQty, OverridePrice,
                                       UnitPrice, Description, CatalogueName, LineNumber, LineNotes);
    // The task is specific to job lines, so it is added after the shared request is built; left
    // blank, AddOrderLine looks one up.
    line.TaskName = TaskName;
    return insertLine(line, Transaction);
}

int InsertSalesOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                         const db::Decimal &LineQty, bool OverridePrice, const db::Money &UnitPrice,
                         const QString &Description, const QString &CatalogueName, int LineNumber,
                         const QString &LineNotes, const QDateTime &RequiredDate, db::Transaction *Transaction)
{
    OrderLineRequest line = scriptLine(QStringLiteral("SALESHEADER"), QStringLiteral("CUSTOMER"),
                                       QStringLiteral("Sales"), SalesOrderLine, OrderNumber, CodeType, LineCode,
                                       LineQty, OverridePrice, UnitPrice, Description, CatalogueName, LineNumber,
                                       LineNotes);
    // Set for sales lines alone, as AddOrderLine writes REQUIREDDATE only for that kind.
    line.RequiredDate = RequiredDate;
    return insertLine(line, Transaction);
}

int InsertPurchaseOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                            const db::Decimal &LineQty, bool OverridePrice, const db::Money &UnitPrice,
                            const QString &Description, const QString &CatalogueName, int LineNumber,
                            const QString &LineNotes, db::Transaction *Transaction)
{
    // The party column is SUPPLIER here, which makes the tax and price lookups work from the
    // buying side. A purchase line has neither a task nor a required date to add, so the request
    // goes straight on.
    return insertLine(scriptLine(QStringLiteral("PURCHASEHEADER"), QStringLiteral("SUPPLIER"),
                                 QStringLiteral("Purchase"), PurchaseOrderLine, OrderNumber, CodeType, LineCode,
                                 LineQty, OverridePrice, UnitPrice, Description, CatalogueName, LineNumber, LineNotes),
                      Transaction);
}

int CreateItemFromCatalogue(const QString &CatalogueCode, const QString &CatalogueName)
{
    // Passes straight through to the items code; unlike the line functions above, it gives the
    // caller no way to hand over a transaction.
    return items::CreateItemFromCatalogue(CatalogueCode, CatalogueName);
}

} // namespace documents
