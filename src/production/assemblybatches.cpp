/*
 * Fills assembly issue and receipt batches from an order and posts them into the order's issues
 * and receipts. A prefill collects its rows first and inserts them in one transaction; posting
 * gives each line a transaction of its own and marks it "Updated", which is what lets a broken-off
 * batch be posted again. Places come from the batch, then the order, then the item. The posting
 * routines do not call ValidateIssueTracking or ReceiptBatchRefusal, so a caller that wants these
 * checks runs them before posting.
 */
#include "production/assemblybatches.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/issuetargets.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "production/assemblyoutputs.h"
#include "production/productionservices.h"

#include <QHash>

namespace production {

namespace {

QString text(const QVariantMap &Row, const char *Field)
{
    return db::variantText(Row.value(QLatin1String(Field)));
}

double number(const QVariantMap &Row, const char *Field)
{
    return db::variantDouble(Row.value(QLatin1String(Field)));
}

// A row locked by another transaction is waited for up to 5 seconds rather than failing at once;
// posting and batch inserts share these settings.
db::TransactionParams postingParams()
{
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    return params;
}

// The four places count only when Override is true; SiteName is filled in either case.
struct OrderPlaces {
    bool Override = false;
    QString IssueWarehouse, IssueLocation, ReceiptWarehouse, ReceiptLocation;
    QString SiteName;
};

// An order's default places and site, read once per order.
class OrderPlaceCache {
public:
    // The reference points into the hash, and inserting another order can move the entries. Use it
    // before asking for a different order, or copy what is needed.
    const OrderPlaces &of(const QString &OrderNumber)
    {
        auto it = m_orders.constFind(OrderNumber);
        if (it != m_orders.cend())
            return *it;
        OrderPlaces p;
        p.Override = items::GetOrderDefaultLocations(QStringLiteral("Assembly"), OrderNumber, p.IssueWarehouse,
                                                     p.IssueLocation, p.ReceiptWarehouse, p.ReceiptLocation);
        p.SiteName = core::GetFieldValueByKey(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("SITENAME"), OrderNumber,
                                              QStringLiteral("ORDERNUMBER"));
        return *m_orders.insert(OrderNumber, p);
    }

private:
    QHash<QString, OrderPlaces> m_orders;
};

// The first level with Override set decides both values, even if its warehouse or location is
// blank; levels are not mixed. For example, a batch override with a warehouse and no location does
// not take the order's location.
void issuePlace(const QString &ItemCode, const QString &OrderNumber, const OrderPlaces &Order,
                const AssemblyBatchPlaces &Batch, QString &Warehouse, QString &Location)
{
    if (Batch.Override) {
        Warehouse = Batch.Warehouse;
        Location = Batch.Location;
    } else if (Order.Override) {
        Warehouse = Order.IssueWarehouse;
        Location = Order.IssueLocation;
    } else {
        QString rw, rl;
        items::GetItemSiteWarehouseLocationForOrder(ItemCode, Order.SiteName, QStringLiteral("Assembly"), OrderNumber,
                                                    Warehouse, Location, rw, rl);
    }
}

// Follows issuePlace's order of precedence with the receipt side: the item lookup's issue pair
// goes into iw and il and is dropped.
void receiptPlace(const QString &ItemCode, const OrderPlaces &Order, const AssemblyBatchPlaces &Batch,
                  QString &Warehouse, QString &Location)
{
    if (Batch.Override) {
        Warehouse = Batch.Warehouse;
        Location = Batch.Location;
    } else if (Order.Override) {
        Warehouse = Order.ReceiptWarehouse;
        Location = Order.ReceiptLocation;
    } else {
        QString iw, il;
        items::GetItemSiteWarehouseLocation(ItemCode, Order.SiteName, QStringLiteral("Assemblies"), iw, il, Warehouse,
                                            Location);
    }
}

// The description of a code from the master of its type.
QString codeDescription(const QString &CodeType, const QString &Code)
{
    if (CodeType == kAssyItemCode)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), Code,
                                        QStringLiteral("ITEMCODE"));
    if (CodeType == kAssyDescriptorCode)
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORDESCRIPTION"), Code,
                                        QStringLiteral("DESCRIPTORCODE"));
    if (CodeType == kAssyLabourCode)
        return core::GetFieldValueByKey(QStringLiteral("LABOURMASTER"), QStringLiteral("LABOURDESCRIPTION"), Code,
                                        QStringLiteral("LABOURCODE"));
    return QString();
}

// An item code gives a blank unit here; posting uses the unit on the batch line for items.
QString codeUnit(const QString &CodeType, const QString &Code)
{
    if (CodeType == kAssyDescriptorCode)
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORUNIT"), Code,
                                        QStringLiteral("DESCRIPTORCODE"));
    if (CodeType == kAssyLabourCode)
        return core::GetFieldValueByKey(QStringLiteral("LABOURMASTER"), QStringLiteral("LABOURUNIT"), Code,
                                        QStringLiteral("LABOURCODE"));
    return QString();
}

// Shared by the tracking check and the posting, so both see the lines in the same order;
// SYSUNIQUEID last settles ties. LINESTATUS and SYSUNIQUEID must stay in the list, since postLines
// reads them to skip and to mark lines.
const QString kIssueLinesOfBatch = QStringLiteral(
    "select SYSUNIQUEID, DATEISSUED, ORDERNUMBER, STEPNAME, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
    "LINEDESCRIPTION, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, "
    "ITEMCOLOUR, ITEMSIZE, RECORDEDNOTES, LINESTATUS, SOURCESYSUNIQUEID, TOCONTAINERID from ASSEMBLYISSUELINES "
    "where ISSUEBATCHNO = :B order by ORDERNUMBER, STEPNAME, LINECODE, SYSUNIQUEID");
const QString kReceiptLinesOfBatch = QStringLiteral(
    "select * from ASSEMBLYBATCHRLINES where RECEIPTBATCHNO = :B order by SYSUNIQUEID");

// The line is created with ordered and issued quantities of 0, so it adds nothing to the order's
// planned quantities.
const QString kOrderLineInsert = QStringLiteral(
    "insert into ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, LINESTATUS, LINENUMBER, CODETYPE, LINECODE, "
    "LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINENOTES, STEPNAME, STEPSEQUENCE, ORDERUNITCOST, TOTALISSUEDQTY, "
    "ACTUALUNITCOST, HEADERSYSUNIQUEID) values (:ID, :ORDERNUMBER, 'Open', :LINENUMBER, :CODETYPE, :LINECODE, "
    ":LINEDESCRIPTION, :LINEUNIT, 0, :LINENOTES, :STEPNAME, :STEPSEQUENCE, 0, 0, 0, 0)");
// HEADERSYSUNIQUEID receives the SYSUNIQUEID of the order line the issue belongs to, and
// RECEIPTNUMBER the batch number.
const QString kIssueInsert = QStringLiteral(
    "insert into ASSEMBLYLINEISSUES (ORDERNUMBER, TOCONTAINERID, COMPONENTTYPE, COMPONENTCODE, COMPONENTDESCRIPTION, "
    "COMPONENTUNIT, ISSUEQTY, ISSUEDATE, ISSUEWAREHOUSE, ISSUELOCATION, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, "
    "ITEMGRADE, ITEMCOLOUR, ITEMSIZE, ISSUEUNITCOST, RECEIPTNUMBER, ISSUESOURCE, HEADERSYSUNIQUEID) values "
    "(:ORDERNUMBER, :TOCONTAINERID, :COMPONENTTYPE, :COMPONENTCODE, :COMPONENTDESCRIPTION, :COMPONENTUNIT, :ISSUEQTY, "
    ":ISSUEDATE, :ISSUEWAREHOUSE, :ISSUELOCATION, :SERIALNO, :EXPIRYDATE, :BATCHNO, :REVISIONNO, :ITEMGRADE, "
    ":ITEMCOLOUR, :ITEMSIZE, :ISSUEUNITCOST, :RECEIPTNUMBER, 'Issues', :HEADERSYSUNIQUEID)");
const QString kReceiptInsert = QStringLiteral(
    "insert into ASSEMBLYRECEIPTS (ORDERNUMBER, TOCONTAINERID, ITEMCODE, RECEIPTUNIT, RECEIPTQTY, RECEIPTUNITCOST, "
    "RECEIPTDATE, RECEIPTWAREHOUSE, RECEIPTLOCATION, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, "
    "ITEMCOLOUR, ITEMSIZE, SCRAPQTY, SCRAPCODE) values (:ORDERNUMBER, :TOCONTAINERID, :ITEMCODE, :RECEIPTUNIT, "
    ":RECEIPTQTY, :RECEIPTUNITCOST, :RECEIPTDATE, :RECEIPTWAREHOUSE, :RECEIPTLOCATION, :SERIALNO, :EXPIRYDATE, "
    ":BATCHNO, :REVISIONNO, :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, :SCRAPQTY, :SCRAPCODE)");

// Keys must match the statement's parameter names. Queries are reused from row to row, so a map
// should carry every parameter; otherwise a value from the row before could stay in place.
void setParams(db::Query &Query, const QVariantMap &Values)
{
    for (auto it = Values.cbegin(); it != Values.cend(); ++it)
        Query.setParam(it.key(), it.value());
}

// Each line of a batch in a transaction of its own: Work writes the line's
// rows, then the line is marked "Updated" and the transaction commits; a
// failure rolls that line back and passes on.
int postLines(const QVector<QVariantMap> &Lines, const QString &LinesTable,
              const std::function<void(db::Transaction &, const QVariantMap &)> &Work)
{
    db::Database &database = core::companyDatabase();
    // One transaction object serves the whole run: it is committed after each posted line and
    // started again for the next, which lets the queries built on it be reused.
    db::Transaction transaction(&database, postingParams());
    db::Query mark(&database,
                   QStringLiteral("update %1 set LINESTATUS = 'Updated' where SYSUNIQUEID = :ID").arg(LinesTable),
                   &transaction);
    int marked = 0;
    for (const QVariantMap &line : Lines) {
        if (text(line, "LINESTATUS") == QLatin1String("Updated"))
            continue;
        transaction.ensureStarted();
        try {
            // Work and the mark share the transaction: a line can neither be posted without its
            // mark nor marked without its rows.
            Work(transaction, line);
            mark.setParam(QStringLiteral("ID"), line.value(QStringLiteral("SYSUNIQUEID")));
            mark.execute();
            transaction.commit();
        } catch (...) {
            // The failure may have left no transaction open, and then there is nothing to roll
            // back. Rethrowing ends the run; lines committed before stay posted.
            if (transaction.inTransaction())
                transaction.rollback();
            throw;
        }
        // Counts lines marked, including those for which Work chose to write nothing.
        ++marked;
    }
    return marked;
}

} // namespace

// Blank or space-only text is stored as null; other text keeps its spaces, since only the test
// trims.
QVariant BlankAsNull(const QString &Value)
{
    return Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
}

// Made for a single lookup: the cache lives for this call, and the order is read even when the
// batch overrides it. A loop over lines should share one cache, as the issue prefill does.
void AssemblyIssuePlace(const QString &ItemCode, const QString &OrderNumber, const AssemblyBatchPlaces &Batch,
                        QString &Warehouse, QString &Location)
{
    OrderPlaceCache cache;
    issuePlace(ItemCode, OrderNumber, cache.of(OrderNumber), Batch, Warehouse, Location);
}

void AssemblyReceiptPlace(const QString &ItemCode, const QString &OrderNumber, const AssemblyBatchPlaces &Batch,
                          QString &Warehouse, QString &Location)
{
    OrderPlaceCache cache;
    receiptPlace(ItemCode, cache.of(OrderNumber), Batch, Warehouse, Location);
}

QString ValidateIssueTracking(qint64 BatchNo, QVariant *LineId)
{
    return documents::FirstMissingTracking(
        common::ReadRows(*core::companyReadTransaction(), kIssueLinesOfBatch, {{QStringLiteral("B"), BatchNo}}),
        "CODETYPE", "LINECODE", LineId);
}

// An empty result means neither check objects. Tracking is checked before the order statuses, so a
// batch with both problems reports the tracking first and the other on the next try.
QString ReceiptBatchRefusal(qint64 BatchNo, QVariant *LineId)
{
    const QString refused = documents::FirstMissingTracking(
        common::ReadRows(*core::companyReadTransaction(), kReceiptLinesOfBatch, {{QStringLiteral("B"), BatchNo}}),
        nullptr, "ITEMCODE", LineId, [](const QVariantMap &line) {
            return text(line, "LINESTATUS") == QLatin1String("Updated") || number(line, "RECEIPTQTY") <= 0;
        });
    if (!refused.isEmpty())
        return refused;
    // Made goods are received only into orders still running.
    const QVector<QVariantMap> closed = common::ReadRows(
        *core::companyReadTransaction(),
        QStringLiteral("select distinct L.ORDERNUMBER from ASSEMBLYBATCHRLINES L left join ASSEMBLYHEADER H on "
                       "H.ORDERNUMBER = L.ORDERNUMBER where L.RECEIPTBATCHNO = :B and L.LINESTATUS is distinct from "
                       "'Updated' and coalesce(H.ORDERSTATUS, '') not in ('Open', 'InProgress') order by 1"),
        {{QStringLiteral("B"), BatchNo}});
    // An order without a header is in this list too: the left join leaves its status null, and
    // coalesce turns that into ''. Using "is distinct from" keeps lines with a null LINESTATUS in
    // the check, which a plain <> would drop.
    if (closed.isEmpty())
        return QString();
    QStringList message{QStringLiteral("The following orders statuses are neither Open or InProgress so posting "
                                       "cannot continue")};
    for (const QVariantMap &row : closed)
        message << QStringLiteral("Assembly Order: ") + text(row, "ORDERNUMBER");
    return message.join(QLatin1Char('\n'));
}

// Posts each line as an issue against an order line, found in this order: the source line stored
// in the batch, a search by step, code and unit, or a new unplanned line. Returns how many lines
// were marked, and passes on the first failure after rolling back that line.
int PostAssemblyIssueLines(qint64 BatchNo)
{
    db::Database &database = core::companyDatabase();
    const QVector<QVariantMap> lines =
        common::ReadRows(*core::companyReadTransaction(), kIssueLinesOfBatch, {{QStringLiteral("B"), BatchNo}});
    OrderPlaceCache orders;
    QHash<QString, QString> descriptions;
    std::unique_ptr<db::Query> orderLine, issue;
    return postLines(lines, QStringLiteral("ASSEMBLYISSUELINES"), [&](db::Transaction &t, const QVariantMap &line) {
        const double qty = number(line, "ISSUEQTY");
        // Returning here is not a failure: postLines still marks the line "Updated" and counts it,
        // but no issue is written. Negative quantities go on and are posted as such.
        if (qty == 0)
            return;
        // Built on the first line that needs them because the transaction belongs to postLines and
        // is first seen here.
        if (!issue) {
            orderLine = std::make_unique<db::Query>(&database, kOrderLineInsert, &t);
            issue = std::make_unique<db::Query>(&database, kIssueInsert, &t);
        }
        const QString order = text(line, "ORDERNUMBER");
        const QString step = text(line, "STEPNAME");
        const QString type = text(line, "CODETYPE");
        const QString code = text(line, "LINECODE");
        const QString unit = text(line, "LINEUNIT");
        // Prefilled lines bring the order line's id with them; 0 means the line has none and must
        // be matched.
        double target = db::variantDouble(line.value(QStringLiteral("SOURCESYSUNIQUEID")));
        if (target == 0)
            target = documents::FindAssemblyLineToIssue(order, step, code, type, QString(), text(line, "LINENUMBER"),
                                                        unit, &t);
        // The newline keeps type and code apart: without it "A" with "BC" and "AB" with "C" would
        // share one entry.
        const QString descriptionKey = type + QLatin1Char('\n') + code;
        if (!descriptions.contains(descriptionKey))
            descriptions.insert(descriptionKey, codeDescription(type, code));
        const QString description = descriptions.value(descriptionKey);
        if (target == documents::kNoIssueTarget) {
            // A component that was not planned gets its line, ordered 0.
            const qint64 id = db::variantInt64(
                db::selectValue(database, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t));
            // The id is drawn before the insert because the issue below has to refer to it. A
            // generator is not rolled back, so a failed line leaves a gap in the ids.
            setParams(*orderLine,
                      {{QStringLiteral("ID"), id},
                       {QStringLiteral("ORDERNUMBER"), order},
                       {QStringLiteral("LINENUMBER"), documents::GetNextAssemblyLineNumber(order, &t)},
                       {QStringLiteral("CODETYPE"), type},
                       {QStringLiteral("LINECODE"), code},
                       {QStringLiteral("LINEDESCRIPTION"), BlankAsNull(description)},
                       {QStringLiteral("LINEUNIT"), BlankAsNull(type == kAssyItemCode ? unit : codeUnit(type, code))},
                       {QStringLiteral("LINENOTES"), BlankAsNull(text(line, "RECORDEDNOTES"))},
                       {QStringLiteral("STEPNAME"), BlankAsNull(step)},
                       {QStringLiteral("STEPSEQUENCE"), documents::GetAssemblyStepSequence(order, step)}});
            orderLine->execute();
            // The issue now hangs on the new line; both are in one transaction, so a failing issue
            // takes the line away again.
            target = double(id);
        }
        db::Decimal cost = items::GetActualCostByCodeType(type, code, orders.of(order).SiteName, QString());
        // For items the cost is brought to the unit issued: a cost of 2.50 and a factor of 12 give
        // 30.00 per issue unit. Other code types take the cost as it is.
        if (type == kAssyItemCode)
            cost = cost * items::GetItemUnitConversionFactor(code, unit);
        // The cost is rounded to 4 decimals. target is a double, which holds whole ids exactly up
        // to 2^53, so the cast back loses nothing in that range.
        setParams(*issue, {{QStringLiteral("ORDERNUMBER"), order},
                           {QStringLiteral("TOCONTAINERID"), BlankAsNull(text(line, "TOCONTAINERID"))},
                           {QStringLiteral("COMPONENTTYPE"), type},
                           {QStringLiteral("COMPONENTCODE"), code},
                           {QStringLiteral("COMPONENTDESCRIPTION"), BlankAsNull(description)},
                           {QStringLiteral("COMPONENTUNIT"), BlankAsNull(unit)},
                           {QStringLiteral("ISSUEQTY"), qty},
                           {QStringLiteral("ISSUEDATE"), line.value(QStringLiteral("DATEISSUED"))},
                           {QStringLiteral("ISSUEWAREHOUSE"), BlankAsNull(text(line, "WAREHOUSECODE"))},
                           {QStringLiteral("ISSUELOCATION"), BlankAsNull(text(line, "LOCATIONCODE"))},
                           {QStringLiteral("SERIALNO"), BlankAsNull(text(line, "SERIALNO"))},
                           {QStringLiteral("EXPIRYDATE"), line.value(QStringLiteral("EXPIRYDATE"))},
                           {QStringLiteral("BATCHNO"), BlankAsNull(text(line, "BATCHNO"))},
                           {QStringLiteral("REVISIONNO"), BlankAsNull(text(line, "REVISIONNO"))},
                           {QStringLiteral("ITEMGRADE"), BlankAsNull(text(line, "ITEMGRADE"))},
                           {QStringLiteral("ITEMCOLOUR"), BlankAsNull(text(line, "ITEMCOLOUR"))},
                           {QStringLiteral("ITEMSIZE"), BlankAsNull(text(line, "ITEMSIZE"))},
                           {QStringLiteral("ISSUEUNITCOST"), QVariant::fromValue(cost.rounded(4))},
                           {QStringLiteral("RECEIPTNUMBER"), QString::number(BatchNo)},
                           {QStringLiteral("HEADERSYSUNIQUEID"), qint64(target)}});
        issue->execute();
    });
}

// Copies each line not yet "Updated" into ASSEMBLYRECEIPTS without a search for a target. There is
// no test of quantity here, unlike the issues, so a line of 0 writes a row as well.
int PostAssemblyReceiptLines(qint64 BatchNo)
{
    db::Database &database = core::companyDatabase();
    const QVector<QVariantMap> lines =
        common::ReadRows(*core::companyReadTransaction(), kReceiptLinesOfBatch, {{QStringLiteral("B"), BatchNo}});
    std::unique_ptr<db::Query> receipt;
    return postLines(lines, QStringLiteral("ASSEMBLYBATCHRLINES"), [&](db::Transaction &t, const QVariantMap &line) {
        if (!receipt)
            receipt = std::make_unique<db::Query>(&database, kReceiptInsert, &t);
        QVariantMap values;
        // Batch columns and insert parameters have the same names, so a name serves for both
        // reading and binding. A new parameter in kReceiptInsert needs its name in one of the two
        // lists: this one for text, where blank becomes null, the next for numbers and dates,
        // passed as read.
        for (const char *f : {"ORDERNUMBER", "TOCONTAINERID", "ITEMCODE", "RECEIPTUNIT", "RECEIPTWAREHOUSE",
                              "RECEIPTLOCATION", "SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR",
                              "ITEMSIZE", "SCRAPCODE"})
            values.insert(QLatin1String(f), BlankAsNull(text(line, f)));
        for (const char *f : {"RECEIPTQTY", "RECEIPTUNITCOST", "RECEIPTDATE", "EXPIRYDATE", "SCRAPQTY"})
            values.insert(QLatin1String(f), line.value(QLatin1String(f)));
        setParams(*receipt, values);
        receipt->execute();
    });
}

namespace {

const QString kIssueLineInsert = QStringLiteral(
    "insert into ASSEMBLYISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, STEPNAME, LINENUMBER, CODETYPE, "
    "LINECODE, LINEUNIT, LINEDESCRIPTION, TOTALISSUEQTYPLANNED, TOTALISSUEQTYTODATE, ISSUEQTY, WAREHOUSECODE, "
    "LOCATIONCODE, SOURCESYSUNIQUEID) values (:B, :D, :ORDERNUMBER, :STEPNAME, :LINENUMBER, :CODETYPE, :LINECODE, "
    ":LINEUNIT, :LINEDESCRIPTION, :PLANNED, :TODATE, :ISSUEQTY, :W, :L, :SOURCE)");
const QString kReceiptLineInsert = QStringLiteral(
    "insert into ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, "
    "RECEIPTUNIT, TOTALPLANNEDQTY, TOTALRECEIPTEDTODATE, RECEIPTQTY, SCRAPQTY, RECEIPTUNITCOST, RECEIPTWAREHOUSE, "
    "RECEIPTLOCATION, BATCHNO) values (:B, :D, :ORDERNUMBER, :ITEMCODE, :ITEMDESCRIPTION, :RECEIPTUNIT, :PLANNED, "
    ":TODATE, :RECEIPTQTY, 0, :COST, :W, :L, :BATCHNO)");

// Rows written in one transaction: all or none.
int insertAll(const QString &Sql, const QList<QVariantMap> &Rows)
{
    if (Rows.isEmpty())
        return 0;
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, postingParams());
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database, Sql, &transaction);
    for (const QVariantMap &row : Rows) {
        setParams(insert, row);
        insert.execute();
    }
    unit.commit();
    return int(Rows.size());
}

// Drops the time part; an invalid LineDate gives today's date by the local clock.
QVariant dateOf(const TAssyIssuesPrefill &Options)
{
    return Options.LineDate.isValid() ? QVariant(Options.LineDate.date()) : QVariant(QDate::currentDate());
}

} // namespace

// Proposes what is still to be issued on the order, at most one batch line per order line read,
// and returns how many were inserted. The step parameter is null when all lines are wanted. Rows
// are gathered before the first insert, so a failure while reading leaves the batch unchanged.
int PrefillAssemblyIssueBatch(qint64 BatchNo, const TAssyIssuesPrefill &Options, const AssemblyBatchPlaces &Batch)
{
    // The order's lines with each item's own place, read in one go.
    const QVector<QVariantMap> lines = common::ReadRows(
        *core::companyReadTransaction(),
        QStringLiteral("select STEPNAME, CODETYPE, LINENUMBER, LINEDESCRIPTION, LINECODE, LINEUNIT, ORDERQTY, "
                       "TOTALISSUEDQTY, SYSUNIQUEID, ISSUEWAREHOUSE, ISSUELOCATION, HASSOURCE from "
                       "RETURN_ASSEMBLYPREFILLLINES(:O, :S)"),
        {{QStringLiteral("O"), Options.OrderNo},
         {QStringLiteral("S"), Options.PrefillAllLines ? QVariant() : QVariant(Options.StepName)}});
    OrderPlaceCache orders;
    // Holding the reference is valid here because this cache is asked for no other order.
    const OrderPlaces &order = orders.of(Options.OrderNo);
    QList<QVariantMap> rows;
    for (const QVariantMap &line : lines) {
        const db::Decimal ordered = db::Decimal::fromDouble(number(line, "ORDERQTY"));
        const db::Decimal issued = db::Decimal::fromDouble(number(line, "TOTALISSUEDQTY"));
        // Ordered 10 and issued 4 leave 6, which is taken; issued 12 leaves -2, which is skipped.
        // For a give-back, ordered -5 and issued -2 leave -3, which is taken, and issued -5 leaves
        // 0, which is skipped.
        const db::Decimal outstanding = ordered - issued;
        // A negative order (a give-back) is outstanding while less has
        // come back than planned.
        if (ordered.isNegative() ? !outstanding.isNegative() || outstanding.isZero()
                                 : outstanding.isNegative() || outstanding.isZero())
            continue;
        const double lineId = db::variantDouble(line.value(QStringLiteral("SYSUNIQUEID")));
        // Only a line with a supply of its own can be supplied straight
        // from purchasing.
        if (db::variantInt64(line.value(QStringLiteral("HASSOURCE"))) != 0
            && documents::HasStockAllocatedSupply(QStringLiteral("ASSEMBLYLINESOURCE"), QStringLiteral("Assembly"), lineId))
            continue;
        const QString type = text(line, "CODETYPE");
        QString warehouse, location;
        // Code types other than items get no place and are stored with nulls.
        if (type == kAssyItemCode) {
            if (Batch.Override || order.Override) {
                issuePlace(text(line, "LINECODE"), Options.OrderNo, order, Batch, warehouse, location);
            } else {
                warehouse = text(line, "ISSUEWAREHOUSE");
                location = text(line, "ISSUELOCATION");
            }
        }
        rows << QVariantMap{{QStringLiteral("B"), BatchNo},
                            {QStringLiteral("D"), dateOf(Options)},
                            {QStringLiteral("ORDERNUMBER"), Options.OrderNo},
                            {QStringLiteral("STEPNAME"), line.value(QStringLiteral("STEPNAME"))},
                            {QStringLiteral("LINENUMBER"), line.value(QStringLiteral("LINENUMBER"))},
                            {QStringLiteral("CODETYPE"), type},
                            {QStringLiteral("LINECODE"), line.value(QStringLiteral("LINECODE"))},
                            {QStringLiteral("LINEUNIT"), line.value(QStringLiteral("LINEUNIT"))},
                            {QStringLiteral("LINEDESCRIPTION"), line.value(QStringLiteral("LINEDESCRIPTION"))},
                            {QStringLiteral("PLANNED"), number(line, "ORDERQTY")},
                            {QStringLiteral("TODATE"), number(line, "TOTALISSUEDQTY")},
                            {QStringLiteral("ISSUEQTY"), outstanding.toDouble()},
                            {QStringLiteral("W"), BlankAsNull(warehouse)},
                            {QStringLiteral("L"), BlankAsNull(location)},
                            {QStringLiteral("SOURCE"), qint64(lineId)}};
    }
    return insertAll(kIssueLineInsert, rows);
}

// Looks up what a receipt line takes from its order and item: description and unit from the
// outputs, the place by the usual precedence, and a batch number if the order has CUSTOMPRODUCT
// set. The receipt prefill calls it once per output.
AssemblyReceiptItemFill AssemblyReceiptItemValues(const QString &OrderNumber, const QString &ItemCode,
                                                  const AssemblyBatchPlaces &Batch)
{
    AssemblyReceiptItemFill fill;
    const AssemblyOutputQuantities output = GetAssemblyOutputQuantities(OrderNumber, ItemCode);
    fill.Description = output.Description;
    fill.Unit = output.Unit;
    OrderPlaceCache orders;
    receiptPlace(ItemCode, orders.of(OrderNumber), Batch, fill.Warehouse, fill.Location);
    fill.CustomProduct = core::GetBooleanFieldByKey(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("CUSTOMPRODUCT"),
                                                    OrderNumber, QStringLiteral("ORDERNUMBER"));
    if (fill.CustomProduct)
        fill.CustomBatchNo = core::GetFieldValueByKey(QStringLiteral("ASSEMBLYHEADER"),
                                                      QStringLiteral("CUSTOMRECEIPTBATCHNO"), OrderNumber,
                                                      QStringLiteral("ORDERNUMBER"));
    return fill;
}

int PrefillAssemblyReceiptBatch(qint64 BatchNo, const TAssyIssuesPrefill &Options, const AssemblyBatchPlaces &Batch)
{
    // A stored REMAININGQTY wins, 0 included; only a null one is worked out. Ordered 100,
    // completed 60 and scrapped 5 give 35, and completed 98 with scrapped 5 gives 0 because
    // maxvalue stops at 0.
    const common::FirstRow header = common::ReadFirstRow(
        QStringLiteral("select coalesce(REMAININGQTY, maxvalue(0, coalesce(ORDERQTY, 0) - coalesce(COMPLETEQTY, 0) - "
                       "coalesce(SCRAPEDQTY, 0))) as REMAININGQTY from ASSEMBLYHEADER where ORDERNUMBER = :O"),
        {{QStringLiteral("O"), Options.OrderNo}});
    const double remaining = db::variantDouble(header.value(QStringLiteral("REMAININGQTY")));
    // "is distinct from" keeps outputs with a null style, which <> would leave out.
    const QVector<QVariantMap> outputs = common::ReadRows(
        *core::companyReadTransaction(),
        QStringLiteral("select OUTPUTCODE, OUTPUTDESCRIPTION, OUTPUTQTY, RECEIPTEDQTY, OUTPUTUNIT, OUTPUTSTYLE from "
                       "ASSEMBLYOUTPUTS where ORDERNUMBER = :O and OUTPUTSTYLE is distinct from 'ByProduct' "
                       "order by SYSUNIQUEID"),
        {{QStringLiteral("O"), Options.OrderNo}});
    QList<QVariantMap> rows;
    for (const QVariantMap &output : outputs) {
        const QString style = text(output, "OUTPUTSTYLE").toUpper();
        const QString item = text(output, "OUTPUTCODE");
        // The main product takes the order's remaining quantity, a co-product its own open part,
        // such as 20 - 5 = 15. Any other style, a null one included, leaves qty null, so the line
        // is created with a blank quantity.
        QVariant qty;
        if (style == QLatin1String("MAINPRODUCT"))
            qty = remaining;
        else if (style == QLatin1String("COPRODUCT"))
            qty = number(output, "OUTPUTQTY") - number(output, "RECEIPTEDQTY");
        const AssemblyReceiptItemFill fill = AssemblyReceiptItemValues(Options.OrderNo, item, Batch);
        // Scrap is 0 for a new line. When no cost can be worked out the line is stored with cost
        // 0.
        const std::optional<db::Decimal> cost =
            CalculateAssemblyReceiptCost(Options.OrderNo, item, db::variantDouble(qty), 0);
        rows << QVariantMap{{QStringLiteral("B"), BatchNo},
                            {QStringLiteral("D"), dateOf(Options)},
                            {QStringLiteral("ORDERNUMBER"), Options.OrderNo},
                            {QStringLiteral("ITEMCODE"), item},
                            {QStringLiteral("ITEMDESCRIPTION"), BlankAsNull(fill.Description)},
                            {QStringLiteral("RECEIPTUNIT"), output.value(QStringLiteral("OUTPUTUNIT"))},
                            {QStringLiteral("PLANNED"), number(output, "OUTPUTQTY")},
                            {QStringLiteral("TODATE"), number(output, "RECEIPTEDQTY")},
                            {QStringLiteral("RECEIPTQTY"), qty},
                            {QStringLiteral("COST"), QVariant::fromValue(cost.value_or(db::Decimal(0)))},
                            {QStringLiteral("W"), BlankAsNull(fill.Warehouse)},
                            {QStringLiteral("L"), BlankAsNull(fill.Location)},
                            {QStringLiteral("BATCHNO"), fill.CustomProduct ? BlankAsNull(fill.CustomBatchNo) : QVariant()}};
    }
    return insertAll(kReceiptLineInsert, rows);
}

// Spreads serial numbers over lines of quantity 1: the first goes onto the given line, each
// further one onto a copy. Three serials give three lines and a result of 2, as only copies are
// counted. A result of 0 can mean no serials, an unknown line, or one serial that was applied.
int ImportAssemblyReceiptSerials(const QVariant &LineId, const QStringList &Serials)
{
    if (Serials.isEmpty())
        return 0;
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, postingParams());
    db::UnitOfWork unit(&transaction);
    const common::FirstRow line = common::ReadFirstRow(
        QStringLiteral("select ORDERNUMBER, ITEMCODE, SCRAPQTY, RECEIPTUNITCOST from ASSEMBLYBATCHRLINES "
                       "where SYSUNIQUEID = :ID"),
        {{QStringLiteral("ID"), LineId}}, &transaction);
    if (!line.Found)
        return 0;
    // Every line now receives one: its cost is worked out for 1.
    const std::optional<db::Decimal> cost =
        CalculateAssemblyReceiptCost(line.value(QStringLiteral("ORDERNUMBER")).toString(),
                                     line.value(QStringLiteral("ITEMCODE")).toString(), 1,
                                     db::variantDouble(line.value(QStringLiteral("SCRAPQTY"))));
    const QVariant unitCost = cost ? QVariant::fromValue(*cost) : line.value(QStringLiteral("RECEIPTUNITCOST"));
    // Must run before the copies: they select RECEIPTUNITCOST from this row and so take over the
    // new cost. The line's former quantity is overwritten, not shared out.
    db::execSql(database,
                QStringLiteral("update ASSEMBLYBATCHRLINES set SERIALNO = :S, RECEIPTQTY = 1, RECEIPTUNITCOST = :C "
                               "where SYSUNIQUEID = :ID"),
                {{QStringLiteral("S"), Serials.first()}, {QStringLiteral("C"), unitCost}, {QStringLiteral("ID"), LineId}},
                &transaction);
    // SYSUNIQUEID is not in the column list, so a copy does not repeat the source line's key.
    // Quantity 1 is a literal and the serial is a parameter; the other listed values come from the
    // source line, scrap quantity and status included.
    db::Query copy(&database,
                   QStringLiteral(
                       "insert into ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, ITEMCODE, "
                       "ITEMDESCRIPTION, RECEIPTUNIT, TOTALPLANNEDQTY, TOTALRECEIPTEDTODATE, TOTALSCRAPTODATE, "
                       "RECEIPTQTY, SCRAPQTY, SCRAPCODE, RECEIPTUNITCOST, RECEIPTWAREHOUSE, RECEIPTLOCATION, SERIALNO, "
                       "EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, RECORDEDNOTES, LINESTATUS, "
                       "TOCONTAINERID) select RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, "
                       "RECEIPTUNIT, TOTALPLANNEDQTY, TOTALRECEIPTEDTODATE, TOTALSCRAPTODATE, 1, SCRAPQTY, SCRAPCODE, "
                       "RECEIPTUNITCOST, RECEIPTWAREHOUSE, RECEIPTLOCATION, :S, EXPIRYDATE, BATCHNO, REVISIONNO, "
                       "ITEMGRADE, ITEMCOLOUR, ITEMSIZE, RECORDEDNOTES, LINESTATUS, TOCONTAINERID from "
                       "ASSEMBLYBATCHRLINES where SYSUNIQUEID = :ID"),
                   &transaction);
    // Set once: the parameter keeps its value over the executions, and only the serial changes.
    copy.setParam(QStringLiteral("ID"), LineId);
    for (qsizetype i = 1; i < Serials.size(); ++i) {
        copy.setParam(QStringLiteral("S"), Serials[i]);
        copy.execute();
    }
    unit.commit();
    return int(Serials.size() - 1);
}

} // namespace production
