#include "sales/deliveries.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "documents/deliveryops.h"
#include "documents/rowreads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace sales {

namespace {

const QString kLineSelect = QStringLiteral(
    "select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, SYSUNIQUEID, "
    "REQUIREDDATE, SPECIALINSTRUCTIONS from SALESLINES");

QVariant dateParam(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The rows of a statement with named conditions, each on when its value was
// given.
QList<QVariantMap> readRows(db::SqlDataSet &rows)
{
    rows.open();
    QList<QVariantMap> result;
    for (rows.first(); !rows.eof(); rows.next()) {
        QVariantMap row;
        for (int i = 0; i < rows.fieldCount(); ++i)
            row.insert(rows.field(i).name(), rows.field(i).value());
        result << row;
    }
    rows.close();
    return result;
}

} // namespace

documents::DocumentDecl DeliveryDocument()
{
    documents::DocumentDecl d;
    d.record.headerTable = QStringLiteral("SALESDELIVERYHEADER");
    d.record.lineSets = {{.name = kDeliveryLines, .table = QStringLiteral("SALESDELLINES"),
                          .linkField = QStringLiteral("DELIVERYNO"), .headerField = QStringLiteral("DELIVERYNO"),
                          .orderBy = QStringLiteral("LINENUMBER"), .deletedWithHeader = true}};
    return d;
}

void DeliveryTotals(db::DataSet &Header)
{
    if (Header.state() == db::DataSetState::Insert && Header.fieldByName(QStringLiteral("DELIVERYNO")).isNull())
        Header.fieldByName(QStringLiteral("DELIVERYNO"))
            .setValue(common::GetNextGeneratorValue(QStringLiteral("SALESDELIVERYNO"), 1));
    const db::Money net = documents::decimalValue(Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value());
    db::Money tax(0);
    if (Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool()) {
        const QVariant rate = db::selectValue(core::companyDatabase(),
                                              QStringLiteral("select TAXRATE from TAXCODES where TAXCODE=:TAXCODE"),
                                              {{QStringLiteral("TAXCODE"),
                                                Header.fieldByName(QStringLiteral("FREIGHTTAXCODE")).asString()}},
                                              core::companyReadTransaction());
        tax = net * documents::decimalValue(rate) / db::Money(100);
    }
    Header.fieldByName(QStringLiteral("FREIGHTTAXAMOUNT")).setValue(QVariant::fromValue(tax));
    Header.fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT")).setValue(QVariant::fromValue(net + tax));
}

bool DateEntered(const QDate &Date)
{
    // The editors' empty date is day -700000 of their day count (from 30
    // December 1899); day 0 the other empty form. Both switch the condition
    // off.
    const QDate dayZero(1899, 12, 30);
    return Date.isValid() && Date != dayZero && Date != dayZero.addDays(-700000);
}

QList<QVariantMap> OrderRowsForDelivery(const OrderCriteria &Criteria)
{
    db::SqlDataSet rows(&core::companyDatabase());
    rows.setTransaction(core::companyReadTransaction());
    rows.setSelectSql(QString::fromLatin1(std::string_view(
        "select SALESHEADER.ORDERNUMBER, SALESLINES.REQUIREDDATE, SHIPPINGMETHOD, CUSTOMER, CHARGEFREIGHT, "
        "FREIGHTTAXABLE, FREIGHTTAXCODE, FREIGHTNETTAMOUNT from SALESHEADER "
        "left join SALESLINES on SALESLINES.ORDERNUMBER=SALESHEADER.ORDERNUMBER "
        "where SALESHEADER.ORDERSTYLE='Delivery' and SALESHEADER.ORDERSTATUS not in ('Quote','Lost','Closed')"))
        + QLatin1String(Criteria.singleOrder.isEmpty() ? "" : " and SALESHEADER.ORDERNUMBER=:ORDERNUMBER")
        + QLatin1String(" order by SALESHEADER.ORDERNUMBER, SALESLINES.LINENUMBER"));
    if (!Criteria.singleOrder.isEmpty())
        rows.setParam(QStringLiteral("ORDERNUMBER"), Criteria.singleOrder);
    const auto condition = [&rows](const char *name, const char *text, const char *param, const QVariant &value,
                                   bool on) {
        rows.addCondition(QLatin1String(name), QLatin1String(text), on);
        if (on)
            rows.setParam(QLatin1String(param), value);
    };
    condition("OrderFrom", "SALESHEADER.ORDERNUMBER>=:OF", "OF", Criteria.orderFrom,
              !Criteria.orderFrom.trimmed().isEmpty());
    condition("OrderTo", "SALESHEADER.ORDERNUMBER<=:OT", "OT", Criteria.orderTo, !Criteria.orderTo.trimmed().isEmpty());
    condition("FromReqDate", "SALESLINES.REQUIREDDATE>=:FD", "FD", dateParam(Criteria.fromDate),
              DateEntered(Criteria.fromDate));
    condition("ToReqDate", "SALESLINES.REQUIREDDATE<=:TD", "TD", dateParam(Criteria.toDate),
              DateEntered(Criteria.toDate));
    condition("CustSelection", "CUSTOMER=:CS", "CS", Criteria.customer, !Criteria.customer.trimmed().isEmpty());
    return readRows(rows);
}

void LoadOrderLinesIntoDelivery(documents::TDocument &Delivery, const QString &OrderNumber, const QDate &FromDate,
                                const QDate &ToDate, db::Transaction &Transaction)
{
    const QString &order = OrderNumber;
    db::Database &database = core::companyDatabase();
    db::SqlDataSet lines(&database);
    lines.setTransaction(&Transaction);
    lines.setSelectSql(kLineSelect
                       + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER and LINESTATUS is distinct from 'Closed' "
                                        "order by LINENUMBER"));
    lines.setParam(QStringLiteral("ORDERNUMBER"), order);
    lines.addCondition(QStringLiteral("FromReqDate"), QStringLiteral("REQUIREDDATE>=:FD"), DateEntered(FromDate));
    lines.addCondition(QStringLiteral("ToReqDate"), QStringLiteral("REQUIREDDATE<=:TD"), DateEntered(ToDate));
    if (DateEntered(FromDate))
        lines.setParam(QStringLiteral("FD"), FromDate);
    if (DateEntered(ToDate))
        lines.setParam(QStringLiteral("TD"), ToDate);
    for (const QVariantMap &l : readRows(lines))
        Delivery.addLine(kDeliveryLines,
                         {{QStringLiteral("ORDERNUMBER"), order},
                          {QStringLiteral("REQUIREDDATE"), l.value(QStringLiteral("REQUIREDDATE"))},
                          {QStringLiteral("LINENUMBER"), l.value(QStringLiteral("LINENUMBER"))},
                          {QStringLiteral("CODETYPE"), l.value(QStringLiteral("CODETYPE"))},
                          {QStringLiteral("LINECODE"), l.value(QStringLiteral("LINECODE"))},
                          {QStringLiteral("LINEDESCRIPTION"), l.value(QStringLiteral("LINEDESCRIPTION"))},
                          {QStringLiteral("LINEUNIT"), l.value(QStringLiteral("LINEUNIT"))},
                          {QStringLiteral("REQUIREDQTY"), l.value(QStringLiteral("ORDERQTY"))},
                          {QStringLiteral("DELIVERYQTY"), l.value(QStringLiteral("TOTALPICKEDQTY"))},
                          {QStringLiteral("LINESTATUS"), QStringLiteral("Planned")},
                          {QStringLiteral("SALESLINESYSID"), l.value(QStringLiteral("SYSUNIQUEID"))},
                          {QStringLiteral("SHIPPERINSTRUCTIONS"), l.value(QStringLiteral("SPECIALINSTRUCTIONS"))}});
}

DeliveryMade CreateDeliveryFromOrderRow(const QVariantMap &OrderRow, const QDate &FromDate, const QDate &ToDate,
                                        bool TestOpen)
{
    DeliveryMade made;
    const QString order = db::variantText(OrderRow.value(QStringLiteral("ORDERNUMBER")));
    db::Database &database = core::companyDatabase();
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    db::Transaction transaction(&database, params);
    db::UnitOfWork unit(&transaction);
    bool missing = false;
    if (!documents::LockSalesOrderForDelivery(transaction, order, missing)) {
        unit.rollback();
        if (!missing)
            made.refusal = documents::kDeliveryBusyMessage;
        return made;
    }
    // Tested again under the order's lock: a delivery another workstation
    // committed meanwhile is seen here.
    if (TestOpen
        && documents::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from SALESDELIVERYHEADER "
                                                   "where ORDERNUMBER=:ORDERNUMBER and DELIVERYCLASS='Sales Order' "
                                                   "and DELIVERYSTATUS in ('InPicking','Planned')"),
                                    {{QStringLiteral("ORDERNUMBER"), order}}, &transaction)
                .Found) {
        unit.rollback();
        made.refusal = kOpenDeliveryMessage;
        made.openDelivery = true;
        return made;
    }

    documents::TDocument delivery(DeliveryDocument(), nullptr, &transaction, &transaction);
    delivery.newRecord();
    db::SqlDataSet &h = delivery.header();
    const auto set = [&h](const char *field, const QVariant &value) { h.fieldByName(QLatin1String(field)).setValue(value); };
    set("DELIVERYSTATUS", QStringLiteral("Planned"));
    set("PICKPRINTSTATUS", QStringLiteral("Not Printed"));
    set("DELIVERYPRINTSTATUS", QStringLiteral("Not Printed"));
    set("DELIVERYCLASS", QStringLiteral("Sales Order"));
    const QVariant required = OrderRow.value(QStringLiteral("REQUIREDDATE"));
    set("REQUIREDDATE", db::isNullValue(required) ? QVariant() : QVariant(db::variantDateTime(required).date()));
    documents::CopyOrderAddressToDelivery(QStringLiteral("SALESHEADER"), order, &h, nullptr);
    for (const char *freight : {"FREIGHTTAXABLE", "FREIGHTTAXCODE", "FREIGHTNETTAMOUNT"})
        set(freight, OrderRow.value(QLatin1String(freight)));
    // A new header's shipping method brings its instructions into the notes.
    const QString method = h.fieldByName(QStringLiteral("SHIPPINGMETHOD")).asString();
    if (!method.isEmpty())
        set("DELIVERYNOTES", documents::ReadFirstRow(QStringLiteral("select SHIPPINGINSTRUCTIONS from "
                                                                    "CUSTOMERSHIPPINGMETHODS where "
                                                                    "SHIPPINGMETHOD=:M"),
                                                     {{QStringLiteral("M"), method}}, &transaction)
                                 .value(QStringLiteral("SHIPPINGINSTRUCTIONS")));

    LoadOrderLinesIntoDelivery(delivery, order, FromDate, ToDate, transaction);
    DeliveryTotals(h);
    delivery.save();
    unit.commit();
    made.deliveryNo = h.fieldByName(QStringLiteral("DELIVERYNO")).asInt();
    made.sysUniqueId = db::variantInt64(h.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    return made;
}

} // namespace sales
