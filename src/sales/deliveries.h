#pragma once
// Sales deliveries as documents: a SALESDELIVERYHEADER row with its
// SALESDELLINES, and the making of a delivery from a sales order.
//
// A delivery is written whole: its header and every line in one unit of
// work, after the order's SALESHEADER row is locked, and the test for an
// open delivery of the order is made again inside that unit. Two
// workstations making a delivery of the same order at once therefore make
// one; the second is told the order already has an open delivery, or, while
// the first is still writing, that it is being updated elsewhere.

#include "documents/document.h"
#include "documents/invoicedocument.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
class SqlDataSet;
class Transaction;
}

namespace sales {

inline const QString kDeliveryLines = QStringLiteral("qryDetailLines_");
inline const QString kOpenDeliveryMessage =
    QStringLiteral("Sorry, there is an existing un-shipped delivery for this Sales Order / Job Order number");
inline const QString kNoDeliveriesMessage = QStringLiteral("No Deliveries were created for the given criteria");

// The header and its delivery lines (by LINENUMBER).
documents::DocumentDecl DeliveryDocument();
// Before a header is posted: a new one takes its DELIVERYNO from
// SALESDELIVERYNO; the freight tax is the net amount at the rate of the
// freight tax code (0 without one, or when the freight is not taxed), the
// freight total net plus tax, worked out exactly (FreightTotals).
void DeliveryTotals(db::DataSet &Header);
using documents::FreightAmounts;
using documents::FreightTotals;

// True when the date is one the user entered (0 and the empty date -700000
// switch a date condition off).
bool DateEntered(const QDate &Date);

// The qualifying order rows ("the order statement"): ORDERNUMBER,
// REQUIREDDATE of the line, SHIPPINGMETHOD, CUSTOMER, CHARGEFREIGHT,
// FREIGHTTAXABLE, FREIGHTTAXCODE, FREIGHTNETTAMOUNT of delivery-style
// orders that are no quote, lost or closed order. Blank criteria are left
// out. SingleOrder: only that order (From only).
struct OrderCriteria {
    QString singleOrder;
    QString orderFrom, orderTo, customer;
    QDate fromDate, toDate;
};
QList<QVariantMap> OrderRowsForDelivery(const OrderCriteria &Criteria);

struct DeliveryMade {
    int deliveryNo = 0;     // 0: none made
    qint64 sysUniqueId = 0;
    QString refusal;        // why none was made (blank: nothing to say)
    bool openDelivery = false;
};
// One "Planned" delivery of the order from one order row: the header takes
// the row's required date and freight and the order's address, the lines
// the order's open lines required within the dates. TestOpen refuses an
// order with an open delivery (kOpenDeliveryMessage). The database's
// CREATE_SALESDELIVERY does the writing in one call, its line step being
// LoadOrderLinesIntoDelivery's: each order line not "Closed" and required
// within the dates (a date not entered is no bound) becomes a line asking
// its ORDERQTY and holding what it has picked, with its shipper
// instructions.
DeliveryMade CreateDeliveryFromOrderRow(const QVariantMap &OrderRow, const QDate &FromDate, const QDate &ToDate,
                                        bool TestOpen);

} // namespace sales
