/*
 * Lists the order rows a delivery can be made from and turns one such row into a stored delivery.
 * OrderRowsForDelivery returns each row as a map from column name to value, and
 * CreateDeliveryFromOrderRow takes such a map, works out its freight and hands everything to one
 * database procedure in a write transaction of its own. The list is read in the company's read
 * transaction, so an order may have changed since; the procedure's outcome decides, not the list.
 * DateEntered is the one test of whether a date bound counts, used for the list and for the
 * creation alike.
 */
#include "sales/deliveries.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "documents/deliveryops.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace sales {

namespace {

// Tests validity only: 30 December 1899 passes through as a real date, so a caller must pair this
// with DateEntered to switch a condition off.
QVariant dateParam(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The rows of a statement with named conditions, each on when its value was
// given.
QList<QVariantMap> readRows(db::SqlDataSet &rows)
{
    // The values are copied into maps before the data set is closed, so the result does not depend
    // on it. Maps are keyed by column name: were two columns of a statement to share a name, only
    // the later one would remain.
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

// Header and lines are tied by DELIVERYNO on both sides, the number that DeliveryTotals gives a
// new header.
documents::DocumentDecl DeliveryDocument()
{
    documents::DocumentDecl d;
    d.record.headerTable = QStringLiteral("SALESDELIVERYHEADER");
    d.record.lineSets = {{.name = kDeliveryLines, .table = QStringLiteral("SALESDELLINES"),
                          .linkField = QStringLiteral("DELIVERYNO"), .headerField = QStringLiteral("DELIVERYNO"),
                          .orderBy = QStringLiteral("LINENUMBER"), .deletedWithHeader = true}};
    return d;
}

// A number is drawn only for a header being inserted that has none yet, so a second call on the
// same new header keeps the first number. Freight tax and total are worked out again on every call
// and overwrite what the header held.
void DeliveryTotals(db::DataSet &Header)
{
    if (Header.state() == db::DataSetState::Insert && Header.fieldByName(QStringLiteral("DELIVERYNO")).isNull())
        Header.fieldByName(QStringLiteral("DELIVERYNO"))
            .setValue(common::GetNextGeneratorValue(QStringLiteral("SALESDELIVERYNO"), 1));
    const FreightAmounts freight =
        FreightTotals(Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value(),
                      Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool(),
                      Header.fieldByName(QStringLiteral("FREIGHTTAXCODE")).asString());
    Header.fieldByName(QStringLiteral("FREIGHTTAXAMOUNT")).setValue(QVariant::fromValue(freight.tax));
    Header.fieldByName(QStringLiteral("FREIGHTTOTALAMOUNT")).setValue(QVariant::fromValue(freight.total));
}

// Only those two exact days are excluded: 31 December 1899 (day 1) counts as entered, and so does
// any other valid date before or after.
bool DateEntered(const QDate &Date)
{
    // The editors' empty date is day -700000 of their day count (from 30
    // December 1899); day 0 the other empty form. Both switch the condition
    // off.
    const QDate dayZero(1899, 12, 30);
    return Date.isValid() && Date != dayZero && Date != dayZero.addDays(-700000);
}

// Gives one row per order line, not per order: an order with three lines comes back three times,
// and one without lines once, with a null REQUIREDDATE. An order whose ORDERSTATUS is null is left
// out, because "not in" is not true for null.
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
    // The parameter is set only when its condition is on, under the same flag, so text and
    // parameters stay in step. The param argument must match the name after the colon in the text.
    const auto condition = [&rows](const char *name, const char *text, const char *param, const QVariant &value,
                                   bool on) {
        rows.addCondition(QLatin1String(name), QLatin1String(text), on);
        if (on)
            rows.setParam(QLatin1String(param), value);
    };
    condition("OrderFrom", "SALESHEADER.ORDERNUMBER>=:OF", "OF", Criteria.orderFrom,
              !Criteria.orderFrom.trimmed().isEmpty());
    condition("OrderTo", "SALESHEADER.ORDERNUMBER<=:OT", "OT", Criteria.orderTo, !Criteria.orderTo.trimmed().isEmpty());
    // Both date bounds are inclusive and judge single lines: from 1 March, an order with lines due
    // 28 February and 5 March gives only the second row. Either bound also drops rows with a null
    // REQUIREDDATE.
    condition("FromReqDate", "SALESLINES.REQUIREDDATE>=:FD", "FD", dateParam(Criteria.fromDate),
              DateEntered(Criteria.fromDate));
    condition("ToReqDate", "SALESLINES.REQUIREDDATE<=:TD", "TD", dateParam(Criteria.toDate),
              DateEntered(Criteria.toDate));
    condition("CustSelection", "CUSTOMER=:CS", "CS", Criteria.customer, !Criteria.customer.trimmed().isEmpty());
    return readRows(rows);
}

// Returns the new number and id, or a refusal text. An outcome other than "Made" or "Open", or no
// row at all, gives a result with no refusal set here, so a caller can't take a missing refusal as
// success.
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
    // Declared after the transaction it points to, so it is destroyed first.
    db::UnitOfWork unit(&transaction);
    const QVariant net = OrderRow.value(QStringLiteral("FREIGHTNETTAMOUNT"));
    const QVariant taxable = OrderRow.value(QStringLiteral("FREIGHTTAXABLE"));
    const QVariant taxCode = OrderRow.value(QStringLiteral("FREIGHTTAXCODE"));
    const FreightAmounts freight = FreightTotals(net, db::variantBool(taxable), db::variantText(taxCode));
    const QVariant required = OrderRow.value(QStringLiteral("REQUIREDDATE"));
    // One call locks the order, tests for an open delivery under that lock
    // and writes the header and its lines: a delivery costs one statement
    // and one commit, however many lines it has.
    db::Query create(&database,
                     QStringLiteral("select OUTCOME, THEDELIVERYNO, THEDELIVERYSYSID from CREATE_SALESDELIVERY("
                                    ":ORDERNUMBER, :REQUIREDDATE, :FREIGHTTAXABLE, :FREIGHTTAXCODE, "
                                    ":FREIGHTNETTAMOUNT, :FREIGHTTAXAMOUNT, :FREIGHTTOTALAMOUNT, :FROMDATE, :TODATE, "
                                    ":TESTOPEN)"),
                     &transaction);
    // Named, so that a held order comes back here as a conflict, the
    // answer below, while any other error is reported as before.
    create.name = QStringLiteral("CreateSalesDelivery");
    create.setParam(QStringLiteral("ORDERNUMBER"), order);
    // Only the day is passed: 5 March 14:30 becomes 5 March, and null stays null.
    create.setParam(QStringLiteral("REQUIREDDATE"),
                    db::isNullValue(required) ? QVariant() : QVariant(db::variantDateTime(required).date()));
    create.setParam(QStringLiteral("FREIGHTTAXABLE"), taxable);
    create.setParam(QStringLiteral("FREIGHTTAXCODE"), taxCode);
    create.setParam(QStringLiteral("FREIGHTNETTAMOUNT"), net);
    create.setParam(QStringLiteral("FREIGHTTAXAMOUNT"), QVariant::fromValue(freight.tax));
    create.setParam(QStringLiteral("FREIGHTTOTALAMOUNT"), QVariant::fromValue(freight.total));
    // A bound that DateEntered ignores goes in as null, matching the list, where it added no
    // condition.
    create.setParam(QStringLiteral("FROMDATE"), DateEntered(FromDate) ? QVariant(FromDate) : QVariant());
    create.setParam(QStringLiteral("TODATE"), DateEntered(ToDate) ? QVariant(ToDate) : QVariant());
    create.setParam(QStringLiteral("TESTOPEN"), TestOpen ? 1 : 0);
    QString outcome;
    try {
        create.execute();
        // Columns are read by position, so their order in the select above must stay. Without a
        // row, outcome stays empty and is handled as not made.
        if (create.next()) {
            outcome = db::variantText(create.value(0));
            made.deliveryNo = int(db::variantInt64(create.value(1)));
            made.sysUniqueId = db::variantInt64(create.value(2));
        }
        create.close();
    } catch (const db::DbError &e) {
        // Another workstation holds the order (the only row the call
        // waits for): it is making a delivery of it, or changing it.
        if (!e.isConflict())
            throw;
        unit.rollback();
        made.refusal = documents::kDeliveryBusyMessage;
        return made;
    }
    if (outcome != QLatin1String("Made")) {
        unit.rollback();
        // Drops any number and id read from the row, so that a delivery that was rolled back is
        // not reported as made.
        made = DeliveryMade();
        // Tested under the order's lock: a delivery another workstation
        // committed meanwhile is seen there.
        if (outcome == QLatin1String("Open")) {
            made.refusal = kOpenDeliveryMessage;
            made.openDelivery = true;
        }
        return made;
    }
    // Outside the try block: an error raised by the commit reaches the caller as it is and is not
    // turned into the busy message.
    unit.commit();
    return made;
}

} // namespace sales
