#pragma once
// One line added to a job, sales or purchase order in one call: numbered,
// described, taxed and priced from the master of its code, with the
// running quantities of a new line set to 0. It writes exactly that line:
// kitsets and task bills are not expanded and no bill of material is
// copied. The script functions InsertJobOrderLine, InsertSalesOrderLine
// and InsertPurchaseOrderLine are its bodies.

#include "items/pricing/priceengine.h"
#include "platform/db/decimal.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace documents {

// The kinds of order AddOrderLine writes to.
enum OrderLineKind { JobOrderLine = 0, SalesOrderLine = 1, PurchaseOrderLine = 2 };

// The arguments of one line. Party is the order's customer (job and sales
// orders) or supplier (purchase orders); UnitPrice counts only with
// OverridePrice; LineNumber -1 takes the order's next number; TaskName
// counts on job lines only, RequiredDate on sales lines only (invalid or
// the zero date: none).
struct OrderLineRequest {
    QString OrderNumber;
    QString Party;
    QString CodeType;
    QString LineCode;
    db::Decimal LineQty;
    int Kind = SalesOrderLine;
    bool OverridePrice = false;
    db::Money UnitPrice;
    QString Description;
    QString CatalogueName;
    int LineNumber = -1;
    QString LineNotes;
    QString TaskName;
    QDateTime RequiredDate;
};

// Inserts the line in Transaction: started when it is not active and
// committed right after the insert, unless a unit of work is open on it,
// which the insert then joins (an error goes to the caller either way, and
// outside a unit the insert is rolled back). The order and the code are
// not checked: a code missing from its master gives empty texts and the
// engine's price. A kind other than 0, 1 or 2 throws db::UsageError.
// Returns the rows inserted (1).
int AddOrderLine(const OrderLineRequest &Line, db::Transaction *Transaction);

// The script functions' bodies: the order read from its header (its number
// exact, then without regard to case) with its party, the code-type word
// made canonical (NormaliseCodeType), then AddOrderLine on the header's own
// order number, in Transaction (a transaction of their own when none is
// given). An order that does not exist throws db::UsageError "Sales order
// X does not exist" ("Job order", "Purchase order") before anything is
// written: the line would stand without its order.
int InsertJobOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                       const db::Decimal &LineQty, bool OverridePrice = false, const db::Money &UnitPrice = 0,
                       const QString &Description = QString(), const QString &CatalogueName = QString(),
                       int LineNumber = -1, const QString &LineNotes = QString(),
                       const QString &TaskName = QString(), db::Transaction *Transaction = nullptr);
int InsertSalesOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                         const db::Decimal &LineQty, bool OverridePrice = false, const db::Money &UnitPrice = 0,
                         const QString &Description = QString(), const QString &CatalogueName = QString(),
                         int LineNumber = -1, const QString &LineNotes = QString(),
                         const QDateTime &RequiredDate = QDateTime(), db::Transaction *Transaction = nullptr);
int InsertPurchaseOrderLine(const QString &OrderNumber, const QString &CodeType, const QString &LineCode,
                            const db::Decimal &LineQty, bool OverridePrice = false, const db::Money &UnitPrice = 0,
                            const QString &Description = QString(), const QString &CatalogueName = QString(),
                            int LineNumber = -1, const QString &LineNotes = QString(),
                            db::Transaction *Transaction = nullptr);

// Makes an item master record of a catalogue line (items::
// CreateItemFromCatalogue); always 0.
int CreateItemFromCatalogue(const QString &CatalogueCode, const QString &CatalogueName);

// --- shared with the batch line entry

// The purchase figures of a line: unit tax = price x rate / 100, exact;
// extended tax = unit tax x quantity and extended price = quantity x (price
// + unit tax), the extended price including tax, each worked out from the
// exact unit tax and rounded half away from zero to four decimals (not to
// the currency), as the line stores them.
struct PurchaseLineAmounts {
    db::Money UnitTax;
    db::Money ExtendedTax;
    db::Money ExtendedPrice;
};
PurchaseLineAmounts purchaseLineAmounts(const db::Money &UnitPrice, const db::Decimal &TaxRate,
                                        const db::Decimal &Quantity);
// The engine's line for a code of a sales or job order's customer.
items::PriceLine SalesPriceLine(const QString &CodeType, const QString &Code, const QString &Customer,
                                const db::Decimal &Quantity, const QString &Unit, const QString &TaxCode,
                                const QDateTime &PriceDate);
// The price columns of a purchase line at that unit price: the unit price
// with its unit tax and extended figures (purchaseLineAmounts).
QList<QPair<QString, QVariant>> PurchaseLinePriceColumns(const db::Money &UnitPrice, const QString &TaxCode,
                                                         const db::Decimal &Quantity);
// The price columns of a sales or job line from the engine (Price filled
// in and out): the standard and customer prices as the engine finds them;
// with OverridePrice, UnitPrice then drives discount, tax and the extended
// amounts. Column name and value, in the order the line lists them.
QList<QPair<QString, QVariant>> SalesLinePriceColumns(items::PriceLine &Price, bool OverridePrice,
                                                      const db::Money &UnitPrice);
// A decimal as a statement parameter.
QVariant decimalParam(const db::Decimal &Value);
// TAXCODES.TAXRATE of the code; 0 when it has no row.
db::Decimal taxRateOf(const QString &TaxCode);

} // namespace documents
