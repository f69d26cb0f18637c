/*
 * Turns the requirements a user selected into purchase orders, site transfers or assembly orders.
 * GenerateRequiredOrders stores the selected keys in a table, reads the requirements back through
 * it, has one of the three Plan functions group them in memory and passes each planned order to
 * OrderWriter. Planned lines hold pointers into the list of rows read, so that list must outlive
 * the plan and stay unchanged. Each order is written in a unit of work of its own that starts by
 * deleting its requirements; orders already committed stay when a later one fails or the user
 * cancels.
 */
#include "inventory/requiredordergeneration.h"

#include "common/documentfolders.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/documentservices.h"
#include "documents/orderlines.h"
#include "documents/purchaseorderdocument.h"
#include "documents/supplyplanning.h"
#include "documents/assemblyorderdocument.h"
#include "documents/bomversions.h"
#include "documents/workingtime.h"
#include "inventory/requiredorderrules.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace inventory {

namespace {

using RowRef = const SelectedRequirement *;

// Gives the allocation type that a purchase line stores for the kind of order behind the demand.
// The comparison is exact, and an empty or unknown type falls through to "Inventory", which
// writePurchaseOrder treats as having no order behind it: no reference, and a source key of 0.
QString allocationTypeOf(const QString &DemandOrderType)
{
    if (DemandOrderType == QLatin1String("Job"))
        return QStringLiteral("Job Order");
    if (DemandOrderType == QLatin1String("Sales"))
        return QStringLiteral("Sales Order");
    if (DemandOrderType == QLatin1String("Assembly"))
        return QStringLiteral("Assembly Order");
    if (DemandOrderType == QLatin1String("POS"))
        return QStringLiteral("POS");
    return QStringLiteral("Inventory");
}

// Rows summed into lines by Key, in the order of the keys.
template <typename KeyFn>
QList<PlannedLine> sumLines(QList<RowRef> Rows, KeyFn Key, bool FixedPrice)
{
    // Rows with equal keys must be neighbours for the loop below. The sort is stable so that rows
    // of one line keep their incoming order, which settles the first row, the one the writers read
    // the line's code and unit from.
    std::stable_sort(Rows.begin(), Rows.end(), [&](RowRef a, RowRef b) { return Key(*a) < Key(*b); });
    QList<PlannedLine> lines;
    for (int i = 0; i < Rows.size(); ++i) {
        // A new line starts where the key differs from the row before. Sorted keys A, A, B with
        // quantities 2, 3 and 4 give two lines, of 5 and 4.
        if (i == 0 || Key(*Rows[i]) != Key(*Rows[i - 1])) {
            PlannedLine line;
            // The first row answers for the whole line. That holds for combined purchase orders
            // because fixedPrice is part of their key; separate ones pass FixedPrice as false, so
            // their lines are priced by look-up.
            line.fixedPrice = FixedPrice && Rows[i]->fixedPrice;
            lines << line;
        }
        lines.last().from << Rows[i];
        lines.last().qty += Rows[i]->qty;
    }
    return lines;
}

} // namespace

// Gives one id for each row, not for each line, so a line summed from three requirements yields
// three. The writers delete by this list and GenerateRequiredOrders reports by it, so a row left
// out of a line's from list would stay in ORDERREQUIREMENTS after its order is made.
QList<qint64> PlannedOrder::requirementIds() const
{
    QList<qint64> ids;
    for (const PlannedLine &l : lines)
        for (RowRef r : l.from)
            ids << r->id;
    return ids;
}

// The two modes treat sites differently. Take two rows for one supplier, alike but for their sites
// A and B: combined gives two orders, one for each site, while separate gives a single order
// headed by site A, because A comes first in the walk.
QList<PlannedOrder> PlanPurchaseOrders(const QList<SelectedRequirement> &Rows, bool Combined)
{
    QList<RowRef> walk;
    for (const SelectedRequirement &r : Rows)
        walk << &r;
    QList<PlannedOrder> orders;
    if (Combined) {
        // Groups by site, supplier, order type, demand order: an order for
        // each site and supplier, headed by its first group.
        const auto group = [](const SelectedRequirement &r) {
            return std::tie(r.site, r.supplier, r.orderType, r.demandOrderNumber, r.demandOrderType);
        };
        // Site and supplier lead the sort key, so the rows of one order lie together and the inner
        // loop can stop at the first row that differs.
        std::stable_sort(walk.begin(), walk.end(), [&](RowRef a, RowRef b) { return group(*a) < group(*b); });
        // There is no increment here because the inner loop moves i on. It takes at least the row
        // that i stands on, so the outer loop ends.
        for (int i = 0; i < walk.size();) {
            const RowRef first = walk[i];
            PlannedOrder order;
            order.site = first->site;
            order.supplier = first->supplier;
            // The whole order takes the order type of its first row, even when later groups under
            // the same site and supplier name another type.
            order.orderType = first->orderType;
            QList<RowRef> rows;
            for (; i < walk.size() && walk[i]->site == first->site && walk[i]->supplier == first->supplier; ++i) {
                const RowRef r = walk[i];
                rows << r;
                // Only rows of the first group date the header; later groups add lines and nothing
                // else. Within the group the earliest valid date wins: the 5th, none and the 3rd
                // give the 3rd. If no row has a valid date, the header date stays invalid and
                // setHeader stores it as null.
                if (group(*r) == group(*first)) {
                    if (!order.orderDate.isValid() || (r->supplyDate.isValid() && r->supplyDate < order.orderDate))
                        order.orderDate = r->supplyDate;
                    if (!order.requiredDate.isValid()
                        || (r->requiredDate.isValid() && r->requiredDate < order.requiredDate))
                        order.requiredDate = r->requiredDate;
                }
            }
            order.lines = sumLines(
                rows,
                [](const SelectedRequirement &r) {
                    // The required date leads, so lines come out in date order. The source key
                    // keeps rows from different source lines apart, which matters because the
                    // writer records only the first row's source on a line. Fixed flag and price
                    // close the key, so rows of one code at different prices are not added
                    // together.
                    return std::make_tuple(r.requiredDate, r.demandOrderType, r.demandOrderNumber, r.supplier,
                                           r.orderType, r.codeType, r.code, r.supplyUnit, r.catalogue, r.sourceKey,
                                           r.fixedPrice, r.unitPrice);
                },
                true);
            orders << order;
        }
        return orders;
    }
    // Separate: the walk goes site first, but an order belongs to its
    // supplier, order type, demand order and date whatever the site, so
    // that rows of one demand at two sites never make two orders of the
    // same lines.
    const auto group = [](const SelectedRequirement &r) {
        return std::tie(r.site, r.supplier, r.demandOrderType, r.demandOrderNumber, r.orderType, r.requiredDate);
    };
    const auto orderKey = [](const SelectedRequirement &r) {
        return std::tie(r.supplier, r.orderType, r.demandOrderType, r.demandOrderNumber, r.requiredDate);
    };
    // Sorting by site first decides which row opens an order, and with it the site the order is
    // headed by.
    std::stable_sort(walk.begin(), walk.end(), [&](RowRef a, RowRef b) { return group(*a) < group(*b); });
    // Runs parallel to orders: members[o] holds the rows of orders[o], and its first row stands
    // for the order's key. The two lists must be extended together.
    QList<QList<RowRef>> members;
    for (RowRef r : walk) {
        int at = -1;
        // All orders so far are searched, not just the last one, because the walk goes by site and
        // rows of one order need not be neighbours.
        for (int o = 0; o < orders.size() && at < 0; ++o)
            if (orderKey(*members[o].first()) == orderKey(*r))
                at = o;
        if (at < 0) {
            PlannedOrder order;
            order.site = r->site;
            order.supplier = r->supplier;
            order.orderType = r->orderType;
            // A separate order is dated today; a combined one takes its date from the supply dates
            // of its rows.
            order.orderDate = QDate::currentDate();
            order.requiredDate = r->requiredDate;
            orders << order;
            members << QList<RowRef>();
            at = int(orders.size()) - 1;
        }
        members[at] << r;
    }
    for (int o = 0; o < orders.size(); ++o)
        orders[o].lines = sumLines(
            members[o],
            [](const SelectedRequirement &r) {
                // Supplier, order type, demand order and date are the same for all members of an
                // order, so they are not needed here. The site is left out on purpose of the sum:
                // rows of one source line at two sites become one line with both quantities.
                return std::tie(r.codeType, r.code, r.supplyUnit, r.catalogue, r.sourceKey);
            },
            false);
    return orders;
}

// Makes one transfer for each receiving site and supply date. Rows are not summed, so two
// requirements for the same item give two transfer lines, each with its own quantity.
QList<PlannedOrder> PlanTransfers(const QList<SelectedRequirement> &Rows)
{
    QList<RowRef> walk;
    for (const SelectedRequirement &r : Rows)
        walk << &r;
    // Site and date come first because the loop below compares a row only with the one before it.
    // Code, unit and quantity after them settle the order of the lines within a transfer.
    std::stable_sort(walk.begin(), walk.end(), [](RowRef a, RowRef b) {
        return std::tie(a->site, a->supplyDate, a->code, a->supplyUnit, a->qty)
               < std::tie(b->site, b->supplyDate, b->code, b->supplyUnit, b->qty);
    });
    QList<PlannedOrder> transfers;
    for (int i = 0; i < walk.size(); ++i) {
        const RowRef r = walk[i];
        if (i == 0 || r->site != walk[i - 1]->site || r->supplyDate != walk[i - 1]->supplyDate) {
            PlannedOrder t;
            t.site = r->site;
            t.orderDate = r->supplyDate;
            transfers << t;
        }
        PlannedLine line;
        line.from << r;
        line.qty = r->qty;
        transfers.last().lines << line;
    }
    return transfers;
}

QList<PlannedOrder> PlanAssemblyOrders(const QList<SelectedRequirement> &Rows, bool Combined)
{
    QList<RowRef> walk;
    // Rows that are not item codes are dropped from the plan here. GenerateRequiredOrders finds
    // the same rows by the same test and lists them as madeNothing, so the two tests must stay
    // alike.
    for (const SelectedRequirement &r : Rows)
        if (r.codeType == QLatin1String("Item Code"))
            walk << &r;
    QList<PlannedOrder> orders;
    if (!Combined) {
        // Each row gets an order to itself, which is what lets writeAssemblyOrder read the
        // version, custom bill and batch number from that one row.
        for (RowRef r : walk) {
            PlannedOrder o;
            o.site = r->site;
            o.itemCode = r->code;
            o.unit = r->demandUnit;
            o.qty = r->qty;
            o.requiredDate = r->requiredDate;
            o.sourceType = r->demandOrderType;
            o.sourceReference = r->demandOrderNumber;
            PlannedLine l;
            l.from << r;
            l.qty = r->qty;
            o.lines << l;
            orders << o;
        }
        return orders;
    }
    QSet<QString> demands;
    // The control character keeps type and number from running together; without it "A" with "B1"
    // and "AB" with "1" would count as the same demand.
    for (RowRef r : walk)
        demands.insert(r->demandOrderType + QChar(31) + r->demandOrderNumber);
    // When every row serves the same demand order, its type and number can stand on each order
    // made. With two or more demands no single reference would be true, so the orders say
    // "Generated" and "Various".
    const bool single = demands.size() == 1;
    // One order per site, code and unit: the same item at two sites or in
    // two units is two orders, each of its own quantity.
    const auto group = [](const SelectedRequirement &r) { return std::tie(r.site, r.code, r.demandUnit); };
    // Equal keys must be neighbours, as an order is opened where the key changes from the row
    // before.
    std::stable_sort(walk.begin(), walk.end(), [&](RowRef a, RowRef b) { return group(*a) < group(*b); });
    for (int i = 0; i < walk.size(); ++i) {
        const RowRef r = walk[i];
        if (i == 0 || group(*r) != group(*walk[i - 1])) {
            PlannedOrder o;
            o.site = r->site;
            o.itemCode = r->code;
            o.unit = r->demandUnit;
            o.sourceType = single ? r->demandOrderType : QStringLiteral("Generated");
            o.sourceReference = single ? r->demandOrderNumber : QStringLiteral("Various");
            // A combined order has exactly one line, added here empty, so that the lines.first()
            // calls below have something to work on.
            o.lines << PlannedLine();
            orders << o;
        }
        PlannedOrder &o = orders.last();
        // The line and the order keep the same total, and each row is remembered so that it can be
        // deleted and its source marked. Rows of 4 and 6 make one order for 10.
        o.lines.first().from << r;
        o.lines.first().qty += r->qty;
        o.qty += r->qty;
        // Keeps the earliest valid date: rows due on the 10th, without a date and on the 7th give
        // the 7th.
        if (!o.requiredDate.isValid() || (r->requiredDate.isValid() && r->requiredDate < o.requiredDate))
            o.requiredDate = r->requiredDate;
    }
    return orders;
}

qint64 DrawGeneratedId()
{
    return common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
}

namespace {

// The run's keys in REQUIREMENTSELECTION, for this attachment; removed
// again when the run ends, however it ends.
class SelectionTable {
public:
    // Rows left under the same run number are cleared first, so that they cannot mix with this
    // selection. Both statements run in a transaction of their own, finished before readSelected
    // reads in another.
    SelectionTable(qint64 Run, const QList<qint64> &Ids) : m_run(Run)
    {
        db::Database &database = core::companyDatabase();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("delete from REQUIREMENTSELECTION where GENERATEDID = :RUN"),
                        {{QStringLiteral("RUN"), Run}}, &t);
            db::Query insert(&database,
                             QStringLiteral("insert into REQUIREMENTSELECTION (GENERATEDID, REQUIREMENTID) "
                                            "values (:RUN, :ID)"),
                             &t);
            // A key given twice is stored once. A duplicate would make the join in readSelected
            // return the requirement twice, which would double its quantity, and the second delete
            // in takeRequirements would then find nothing and drop the order.
            QSet<qint64> seen;
            for (qint64 id : Ids) {
                if (seen.contains(id))
                    continue;
                seen.insert(id);
                insert.setParam(QStringLiteral("RUN"), Run);
                insert.setParam(QStringLiteral("ID"), id);
                insert.execute();
            }
        });
    }
    ~SelectionTable()
    {
        // An exception must not leave a destructor: it would end the program, and this one also
        // runs while a failed order's exception is on its way up.
        try {
            db::Database &database = core::companyDatabase();
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QStringLiteral("delete from REQUIREMENTSELECTION where GENERATEDID = :RUN"),
                            {{QStringLiteral("RUN"), m_run}}, &t);
            });
        } catch (...) {
            // The rows go with the attachment anyway.
        }
    }
    // A copy would delete the run's rows when it goes out of scope, while the original still needs
    // them.
    SelectionTable(const SelectionTable &) = delete;
    SelectionTable &operator=(const SelectionTable &) = delete;

private:
    qint64 m_run;
};

// Reads the requirements by joining them to the stored keys, so one that was deleted after the
// user selected it does not come back and is not planned. Rows arrive in key order, which the
// stable sorts of the planning functions keep among equals.
QList<SelectedRequirement> readSelected(qint64 Run)
{
    QList<SelectedRequirement> rows;
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database,
                QStringLiteral("select R.SYSUNIQUEID, R.HEADERSYSUNIQUEID, coalesce(R.SITENAME, ''), R.SUPPLYNAME, "
                               "R.SUPPLYORDERTYPE, R.DEMANDORDERTYPE, R.DEMANDORDERNUMBER, R.PARENTORDERTYPE, "
                               "R.DEMANDCODETYPE, R.DEMANDCODE, R.SUPPLYUNIT, R.LINKEDCATALOGUENAME, "
                               "R.SUPPLYFIXEDPRICE, R.SUPPLYUNITPRICE, R.SUPPLYQTY, R.REQUIREDDATE, "
                               "R.SUPPLYORDERDATE, "
                               // Which line-source tables hold the source row, in the
                               // same statement instead of two reads per requirement.
                               "iif(exists(select 1 from JOBLINESOURCE X where X.SYSUNIQUEID = R.HEADERSYSUNIQUEID), 1, 0), "
                               "iif(exists(select 1 from JOBLINECONTENTSSOURCE X where X.SYSUNIQUEID = R.HEADERSYSUNIQUEID), 1, 0), "
                               "iif(exists(select 1 from SALESLINESOURCE X where X.SYSUNIQUEID = R.HEADERSYSUNIQUEID), 1, 0), "
                               "iif(exists(select 1 from SALESLINECONTENTSSOURCE X where X.SYSUNIQUEID = R.HEADERSYSUNIQUEID), 1, 0), "
                               "iif(exists(select 1 from ASSEMBLYLINESOURCE X where X.SYSUNIQUEID = R.HEADERSYSUNIQUEID), 1, 0), "
                               "R.DEMANDUNIT, R.ASSEMBLYVERSION, R.CUSTOMPRODUCT, R.CUSTOMPRODUCTBOMID, "
                               "R.CUSTOMPRODUCTBATCHNO "
                               "from ORDERREQUIREMENTS R join REQUIREMENTSELECTION S on "
                               "S.REQUIREMENTID = R.SYSUNIQUEID where S.GENERATEDID = :RUN order by R.SYSUNIQUEID"),
                &read);
    q.setParam(QStringLiteral("RUN"), Run);
    q.execute();
    while (q.next()) {
        // Values are taken by position, so these numbers must follow the select list: 0 to 16 are
        // the requirement's plain columns, 17 to 21 the tests for the source tables, 22 to 26 the
        // unit, version and custom-product columns. A column added in the middle shifts the ones
        // after it.
        SelectedRequirement r;
        r.id = db::variantInt64(q.value(0));
        r.sourceKey = db::variantInt64(q.value(1));
        r.site = db::variantText(q.value(2));
        r.supplier = db::variantText(q.value(3));
        r.orderType = db::variantText(q.value(4));
        r.demandOrderType = db::variantText(q.value(5));
        r.demandOrderNumber = db::variantText(q.value(6));
        r.parentOrderType = db::variantText(q.value(7));
        r.codeType = db::variantText(q.value(8));
        r.code = db::variantText(q.value(9));
        r.supplyUnit = db::variantText(q.value(10));
        r.catalogue = db::variantText(q.value(11));
        r.fixedPrice = db::variantInt64(q.value(12)) != 0;
        r.unitPrice = q.value(13).toDouble();
        r.qty = q.value(14).toDouble();
        r.requiredDate = q.value(15).toDate();
        r.supplyDate = q.value(16).toDate();
        r.demandUnit = db::variantText(q.value(22));
        r.assemblyVersion = db::variantText(q.value(23)).trimmed();
        r.customProduct = db::variantInt64(q.value(24)) != 0;
        r.customBomId = qint64(q.value(25).toDouble());
        r.customBatchNo = db::variantText(q.value(26));
        // As FindRequirementSourceTable decides: by the parent order's
        // type, else the demand's; the later table of a type wins.
        const auto held = [&q](int Column) { return db::variantInt64(q.value(Column)) != 0; };
        // The parent's type is tried first. A row with parent "Sales" and demand "Assembly" takes
        // a sales table if one holds its source key, and falls back to the assembly table if none
        // does. When neither type finds one, sourceTable stays empty and markSources passes the
        // row over.
        for (const QString &type : {r.parentOrderType, r.demandOrderType}) {
            if (!r.sourceTable.isEmpty())
                break;
            if (type == QLatin1String("Job"))
                r.sourceTable = held(18)   ? QStringLiteral("JOBLINECONTENTSSOURCE")
                                : held(17) ? QStringLiteral("JOBLINESOURCE")
                                           : QString();
            else if (type == QLatin1String("Sales"))
                r.sourceTable = held(20)   ? QStringLiteral("SALESLINECONTENTSSOURCE")
                                : held(19) ? QStringLiteral("SALESLINESOURCE")
                                           : QString();
            else if (type == QLatin1String("Assembly") && held(21))
                r.sourceTable = QStringLiteral("ASSEMBLYLINESOURCE");
        }
        rows << r;
    }
    read.commit();
    return rows;
}

// Columns of one row of a master table, read once per run.
using Columns = QHash<QString, QVariant>;

// Returns the first row as a hash from column name to value, or an empty hash when there is no
// row. Callers rely on that: isEmpty means "not found", and asking for a missing name gives an
// invalid QVariant.
Columns readColumns(const QString &Sql, const QVariantMap &Params)
{
    Columns c;
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database, Sql, &read);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // Blobs are resolved here, before the commit, so that the values can be kept after the
    // transaction has ended.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            c.insert(q.columns().at(i).name, db::resolveBlob(q.value(i)));
    q.close();
    read.commit();
    return c;
}

// The masters a run reads again and again: suppliers, sites, codes.
class MasterCache {
public:
    // An unknown supplier is remembered too, as an empty row, and is not queried again. The
    // reference points into the hash, and a later insert can move its entries, so finish with it
    // before asking for another supplier.
    const Columns &supplier(const QString &Name)
    {
        auto it = m_suppliers.find(Name);
        if (it == m_suppliers.end())
            it = m_suppliers.insert(
                Name, readColumns(QStringLiteral("select first 1 SUPPLIERADDRESS1, SUPPLIERADDRESS2, SUPPLIERADDRESS3, "
                                                 "SUPPLIERPOSTALCODE, SUPPLIERSTATE, SUPPLIERCITY, SUPPLIERCOUNTRY, "
                                                 "PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERFAX, SUPPLIEREMAIL, TAXGROUP, "
                                                 "BUYER, SHIPPINGMETHOD, CREDITTERM, CURRENCYCODE from SUPPLIERMASTER "
                                                 "where SUPPLIER = :S"),
                                  {{QStringLiteral("S"), Name}}));
        return *it;
    }
    // The same caching and the same limit on the reference as for suppliers. REPLENISHFROMSITE is
    // read along with the address because writeTransfer takes the sending site from it.
    const Columns &site(const QString &Name)
    {
        auto it = m_sites.find(Name);
        if (it == m_sites.end())
            it = m_sites.insert(
                Name, readColumns(QStringLiteral("select first 1 DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                                                 "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, "
                                                 "DELIVERYPHONE, DELIVERYFAX, REPLENISHFROMSITE from COMPANYADDRESSES "
                                                 "where SITENAME = :S"),
                                  {{QStringLiteral("S"), Name}}));
        return *it;
    }
    // Description, analysis code, notes and tax code of a line's code.
    struct CodeText {
        QString description, analysis, notes, taxCode, catalogueNo;
        // Set only when the item has a single pack size with a factor other than 0, since
        // writePurchaseOrder divides by packFactor whenever this is true.
        bool packSize = false;
        double packFactor = 1;
    };
    const CodeText &code(const SelectedRequirement &R, const QString &Supplier, const QString &TaxGroup)
    {
        // The tax code follows the supplier only through its tax group.
        const QString key = R.codeType + QChar(31) + R.code + QChar(31) + R.catalogue + QChar(31) + TaxGroup;
        auto it = m_codes.find(key);
        if (it != m_codes.end())
            return *it;
        CodeText t;
        if (R.codeType == QLatin1String("Item Code") || R.codeType == QLatin1String("Descriptor Code")) {
            const bool item = R.codeType == QLatin1String("Item Code");
            // The aliases D, A and N give both master tables the same column names, so one set of
            // reads below serves items and descriptors alike.
            const Columns c = readColumns(
                item ? QStringLiteral("select first 1 ITEMDESCRIPTION as D, ANALYSISGROUP as A, PURCHASENOTES as N "
                                      "from ITEMMASTER where ITEMCODE = :C")
                     : QStringLiteral("select first 1 DESCRIPTORDESCRIPTION as D, ANALYSISGROUP as A, "
                                      "PURCHASENOTES as N from DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
                {{QStringLiteral("C"), R.code}});
            t.description = db::variantText(c.value(QStringLiteral("D")));
            t.analysis = db::variantText(c.value(QStringLiteral("A")));
            t.notes = db::variantText(c.value(QStringLiteral("N")));
            if (item) {
                QString pack;
                db::Decimal factor;
                if (items::GetItemSinglePackSize(R.code, pack, factor) && factor.toDouble() != 0) {
                    t.packSize = true;
                    t.packFactor = factor.toDouble();
                }
            }
        } else if (R.codeType == QLatin1String("Catalogue Code")) {
            // The catalogue is known to the requirement by name, while the text look-ups want its
            // number. The number is also kept as text for the tax look-up below and for the
            // catalogue price in writePurchaseOrder.
            const qint64 no = db::variantInt64(readColumns(QStringLiteral("select first 1 CATALOGUENO from "
                                                                          "CATALOGUEMASTER where CATALOGUENAME = :N"),
                                                           {{QStringLiteral("N"), R.catalogue}})
                                                   .value(QStringLiteral("CATALOGUENO")));
            t.catalogueNo = QString::number(no);
            items::GetCatalogueLineText(R.code, QStringLiteral("CODEDESCRIPTION"), t.description, no);
            items::GetCatalogueLineText(R.code, QStringLiteral("ANALYSISGROUP"), t.analysis, no);
            items::GetCatalogueLineText(R.code, QStringLiteral("PURCHASENOTES"), t.notes, no);
        }
        // Stands after the branches because it needs catalogueNo, which the catalogue branch fills
        // in; for items and descriptors it goes in empty.
        items::GetTaxCodeFromMatrix(Supplier, R.code, items::GetCodeTypeKind(R.codeType), items::SupplierParty,
                                    t.catalogueNo, TaxGroup, t.taxCode);
        return *m_codes.insert(key, t);
    }
    db::Decimal taxRate(const QString &TaxCode)
    {
        auto it = m_taxRates.find(TaxCode);
        if (it == m_taxRates.end())
            it = m_taxRates.insert(TaxCode, documents::taxRateOf(TaxCode));
        return *it;
    }

private:
    QHash<QString, Columns> m_suppliers, m_sites;
    QHash<QString, CodeText> m_codes;
    QHash<QString, db::Decimal> m_taxRates;
};

// A field the header lacks is passed over without an error, so a misspelt name shows up only as a
// value that is not stored. An invalid QDate is written as null.
void setHeader(db::DataSet &Header, const QString &Field, const QVariant &Value)
{
    if (db::Field *f = Header.findField(Field))
        f->setValue(Value.typeId() == QMetaType::QDate && !Value.toDate().isValid() ? QVariant() : Value);
}

// Deletes the order's requirements in its unit; false when one of them is
// gone already (another workstation made its order): nothing is made then.
bool takeRequirements(const QList<qint64> &Ids, db::Transaction *T)
{
    db::Database &database = core::companyDatabase();
    db::Query del(&database, QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"), T);
    for (qint64 id : Ids) {
        del.setParam(QStringLiteral("ID"), id);
        // The delete is also the test: a count of 0 means that the requirement is no longer there.
        // Rows deleted earlier in this loop are not lost, because the writers return on false
        // without committing their unit.
        if (del.executeNonQuery() == 0)
            return false;
    }
    return true;
}

// The sources of the order's requirements marked as supplied by it.
void markSources(const PlannedOrder &Order, const QString &OrderText, db::Transaction *T)
{
    for (const PlannedLine &l : Order.lines)
        for (RowRef r : l.from) {
            // A row without a source key, or whose source table was not found when it was read,
            // has nothing to mark.
            if (r->sourceKey != 0 && !r->sourceTable.isEmpty())
                documents::MarkRequirementSourceGenerated(r->sourceTable, OrderText, r->sourceKey, T);
        }
}

// Declares the transfer's tables: one header and one line set, tied by TRANSFERNO. The set's name
// "Items" is the one writeTransfer passes to addLine, so the two must match.
documents::DocumentDecl transferDocument()
{
    documents::DocumentDecl d;
    d.record.headerTable = QStringLiteral("INVENTORYTRANSFERS");
    d.record.lineSets = {{.name = QStringLiteral("Items"), .table = QStringLiteral("INVENTORYTRANSITEMS"),
                          .linkField = QStringLiteral("TRANSFERNO"), .headerField = QStringLiteral("TRANSFERNO"),
                          .orderBy = QStringLiteral("SYSUNIQUEID")}};
    return d;
}

// The planned times of one assembly order. The start is a bare date, whereas the finish has a time
// of day. The "Hours" scales stand only for an item without a bill; otherwise the bill's own
// scales replace them.
struct AssemblyTiming {
    int leadTime = 0;
    double duration = 0, setup = 0;
    QString durationScale = QStringLiteral("Hours"), setupScale = QStringLiteral("Hours");
    QDate start;
    QDateTime finish;
};

// Lead time back from the required date (never before today); the run
// time forward through the working week from the start's midnight, then
// the set-up as clock time. Without a bill the item's lead time and no
// duration.
AssemblyTiming assemblyTiming(const Columns &Bom, const Columns &Item, double Qty, const QDate &Required,
                              const QDate &Today)
{
    AssemblyTiming t;
    double per = 0, runDuration = 0;
    if (!Bom.isEmpty()) {
        t.leadTime = int(db::variantInt64(Bom.value(QStringLiteral("ASSEMBLYLEADTIME"))));
        per = Bom.value(QStringLiteral("ASSEMBLYDURATIONPER")).toDouble();
        runDuration = Bom.value(QStringLiteral("ASSEMBLYDURATION")).toDouble();
        // Scales the bill's run time to the quantity: for 25 pieces, with 2 hours for every 10,
        // this gives 5 hours. A "per" of 0 would be a division by zero and is taken as no run
        // time.
        t.duration = per != 0 ? Qty / per * runDuration : 0;
        t.durationScale = db::variantText(Bom.value(QStringLiteral("ASSEMBLYDURATIONSCALE")));
        t.setup = Bom.value(QStringLiteral("SETUPDURATION")).toDouble();
        t.setupScale = db::variantText(Bom.value(QStringLiteral("SETUPDURATIONSCALE")));
    } else {
        t.leadTime = int(db::variantInt64(Item.value(QStringLiteral("LEADTIME"))));
    }
    // A missing required date counts as today, so with a lead time of 0 or more the order starts
    // today.
    const QDate required = Required.isValid() ? Required : Today;
    t.start = required.addDays(-t.leadTime);
    // With a lead time of 5 days, an order required on the 20th starts on the 15th; if today is
    // already the 17th, it starts on the 17th.
    if (t.start < Today)
        t.start = Today;
    // This stays the finish when there is no bill or its "per" is 0; set-up time is not added in
    // that case.
    t.finish = QDateTime(t.start, QTime(0, 0));
    if (!Bom.isEmpty() && per != 0) {
        // The absolute quantity keeps a negative order from giving negative minutes, although the
        // stored duration above keeps its sign.
        const qint64 run = documents::DurationToMinutes(t.durationScale, std::fabs(Qty) / per * runDuration);
        QDateTime from(t.start, QTime(0, 0));
        try {
            t.finish = documents::AddWorkingTime(documents::LoadWorkingWeek(), from, run);
        } catch (const documents::NoWorkingDay &) {
            // A company without a working day: the run as plain elapsed time.
            t.finish = from.addSecs(60 * run);
        }
        // Added on the clock, outside the working week: a run ending at 16:30 with an hour of
        // set-up finishes at 17:30 even if work stops at 17:00.
        t.finish = t.finish.addSecs(60 * documents::DurationToMinutes(t.setupScale, t.setup));
    }
    return t;
}

// Writes planned orders and keeps what a run looks up repeatedly: masters, numbering rules and the
// default step name. The run and its outcome are held by reference and must outlive it. The write
// methods share one sequence: get a number, open the unit, delete the requirements, save the
// document and commit. The number is reported in the outcome only after the commit, so the list
// names no order that was rolled back.
class OrderWriter {
public:
    OrderWriter(const GenerationRun &Run, GenerationOutcome &Out) : m_run(Run), m_out(Out) {}

    // One order whole, or nothing of it. False when a requirement of it
    // was gone.
    bool writeTransfer(const PlannedOrder &Order)
    {
        // Taken before the unit opens, so a transfer that is then dropped for a missing
        // requirement leaves its number unused.
        const qint64 number = common::GetNextGeneratorValue(QStringLiteral("INVENTORYTRANSFERNO"), 1);
        db::UnitOfWork unit(core::dmModule()->WriteTransaction);
        db::Transaction *T = unit.transaction();
        // Deleting comes before the document is built: when a colleague has already used one of
        // the rows, the method leaves with nothing saved and the unit uncommitted.
        if (!takeRequirements(Order.requirementIds(), T))
            return false;
        documents::TDocument doc(transferDocument());
        doc.newRecord();
        db::DataSet &h = doc.header();
        setHeader(h, QStringLiteral("TRANSFERNO"), number);
        setHeader(h, QStringLiteral("TRANSFERREFERENCE"), QStringLiteral("Replenishment Transfer"));
        setHeader(h, QStringLiteral("TRANSFERSTATUS"), QStringLiteral("InProgress"));
        setHeader(h, QStringLiteral("TRANSFERDATE"), Order.orderDate);
        setHeader(h, QStringLiteral("TRANSFERSTYLE"), QStringLiteral("Site Transfer"));
        setHeader(h, QStringLiteral("CREATEFROM"), QStringLiteral("Replenishment"));
        // A requirement names the receiving site only. The sending one is that site's
        // REPLENISHFROMSITE, so a site without that setting gives a transfer without a sender.
        setHeader(h, QStringLiteral("FROMSITE"), m_masters.site(Order.site).value(QStringLiteral("REPLENISHFROMSITE")));
        setHeader(h, QStringLiteral("TOSITE"), Order.site);
        // PlanTransfers puts exactly one row in each line, so the first row is the whole line.
        for (const PlannedLine &l : Order.lines)
            doc.addLine(QStringLiteral("Items"), {{QStringLiteral("ITEMCODE"), l.from.first()->code},
                                                  {QStringLiteral("UNIT"), l.from.first()->supplyUnit},
                                                  {QStringLiteral("PLANNEDQTY"), l.qty}});
        doc.save();
        unit.commit();
        m_out.orders << QString::number(number);
        return true;
    }

    bool writePurchaseOrder(const PlannedOrder &Order)
    {
        const QString number = purchaseNumber(Order.orderType);
        // Both references stay good to the end of the method because no other supplier or site is
        // looked up before then.
        const Columns &supplier = m_masters.supplier(Order.supplier);
        const Columns &site = m_masters.site(Order.site);
        const QString taxGroup = db::variantText(supplier.value(QStringLiteral("TAXGROUP")));
        const QString currency = db::variantText(supplier.value(QStringLiteral("CURRENCYCODE"))).trimmed();

        db::UnitOfWork unit(core::dmModule()->WriteTransaction);
        db::Transaction *T = unit.transaction();
        if (!takeRequirements(Order.requirementIds(), T))
            return false;
        documents::TDocument doc(documents::PurchaseOrderDocument());
        doc.newRecord();
        db::DataSet &h = doc.header();
        // Pairs of field and value, written through setHeader, so a date the plan could not work
        // out ends up as null.
        const std::pair<const char *, QVariant> fixed[] = {
            {"ORDERNUMBER", number},
            {"ORDERSTATUS", QStringLiteral("Open")},
            {"PRINTSTATUS", QStringLiteral("Not Printed")},
            {"CREATIONSTYLE", QStringLiteral("Generated")},
            {"DELIVERTO", QStringLiteral("Company")},
            {"ORDERDATE", Order.orderDate},
            {"REQUIREDDATE", Order.requiredDate},
            {"ORDERTYPE", Order.orderType},
            {"SUPPLIER", Order.supplier},
            {"SITENAME", Order.site},
            {"GENERATEDID", m_run.generatedId},
            {"DELIVERYNAME", Order.site}};
        for (const auto &[field, value] : fixed)
            setHeader(h, QLatin1String(field), value);
        // The supplier's address, contact and terms are copied into the order, so a later change
        // in SUPPLIERMASTER does not alter it. If the supplier is not found, the values are
        // invalid and the fields get no content.
        static const std::pair<const char *, const char *> fromSupplier[] = {
            {"ORDERADDRESS1", "SUPPLIERADDRESS1"}, {"ORDERADDRESS2", "SUPPLIERADDRESS2"},
            {"ORDERADDRESS3", "SUPPLIERADDRESS3"}, {"ORDERPOSTALCODE", "SUPPLIERPOSTALCODE"},
            {"ORDERSTATE", "SUPPLIERSTATE"},       {"ORDERCITY", "SUPPLIERCITY"},
            {"ORDERCOUNTRY", "SUPPLIERCOUNTRY"},   {"ORDERCONTACT", "PRIMARYCONTACT"},
            {"ORDERPHONE", "SUPPLIERPHONE"},       {"ORDERFAX", "SUPPLIERFAX"},
            {"ORDEREMAIL", "SUPPLIEREMAIL"},       {"TAXGROUP", "TAXGROUP"},
            {"BUYER", "BUYER"},                    {"SHIPPINGMETHOD", "SHIPPINGMETHOD"},
            {"CREDITTERM", "CREDITTERM"}};
        for (const auto &[to, from] : fromSupplier)
            setHeader(h, QLatin1String(to), supplier.value(QLatin1String(from)));
        for (const char *c : {"DELIVERYADDRESS1", "DELIVERYADDRESS2", "DELIVERYADDRESS3", "DELIVERYPOSTALCODE",
                              "DELIVERYSTATE", "DELIVERYCITY", "DELIVERYCOUNTRY", "DELIVERYPHONE", "DELIVERYFAX"})
            setHeader(h, QLatin1String(c), site.value(QLatin1String(c)));

        // A new order has no lines: numbered from 10 in steps of 10.
        int lineNumber = 0;
        // Remembers the key of each new line with its requirement. The database makes the
        // allocation rows when the lines are saved, so their source can be filled in only
        // afterwards, and this list says which source belongs to which line.
        QList<std::pair<qint64, RowRef>> allocations;
        for (const PlannedLine &l : Order.lines) {
            // The grouping made code, unit, catalogue, source key and demand order alike for the
            // rows of a line, so the first row can speak for all of them. Only the quantity has to
            // come from the line.
            const RowRef r = l.from.first();
            const MasterCache::CodeText &text = m_masters.code(*r, Order.supplier, taxGroup);
            const db::Decimal qty = db::Decimal::fromDouble(l.qty);
            // A fixed price from the requirement comes first. Otherwise items and descriptors get
            // the supplier's price for this unit and the summed quantity, and catalogue codes
            // their catalogue's standard price. A code of another type keeps the default value.
            db::Money price;
            if (l.fixedPrice)
                price = db::Decimal::fromDouble(r->unitPrice);
            else if (r->codeType == QLatin1String("Item Code") || r->codeType == QLatin1String("Descriptor Code"))
                price = items::GetSupplierBuyPrice(Order.supplier, r->code, r->supplyUnit, qty,
                                                   r->codeType == QLatin1String("Item Code"), db::Money(), false,
                                                   currency);
            else if (r->codeType == QLatin1String("Catalogue Code"))
                price = documents::GetCatalogueStdBuyPrice(r->code, text.catalogueNo.toLongLong());
            // Tax and extended amounts are worked out here from the same price, rate and quantity
            // that the line stores, so the figures on the line agree.
            const documents::PurchaseLineAmounts amounts =
                documents::purchaseLineAmounts(price, m_masters.taxRate(text.taxCode), qty);
            lineNumber += 10;
            QVariantMap values{{QStringLiteral("ORDERNUMBER"), number},
                               {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                               {QStringLiteral("CREATIONSTYLE"), QStringLiteral("Generated")},
                               {QStringLiteral("LINENUMBER"), lineNumber},
                               {QStringLiteral("CODETYPE"), r->codeType},
                               {QStringLiteral("LINECODE"), r->code},
                               {QStringLiteral("LINEDESCRIPTION"), text.description},
                               {QStringLiteral("LINEUNIT"), r->supplyUnit},
                               {QStringLiteral("ORDERQTY"), documents::decimalParam(qty)},
                               {QStringLiteral("LINKEDCATALOGUENAME"), r->catalogue.isEmpty() ? QVariant() : QVariant(r->catalogue)},
                               {QStringLiteral("REQUIREDDATE"), r->requiredDate},
                               {QStringLiteral("ANALYSISCODE"), text.analysis},
                               {QStringLiteral("LINENOTES"), text.notes},
                               {QStringLiteral("TAXCODE"), text.taxCode},
                               {QStringLiteral("ORDERUNITPRICE"), documents::decimalParam(price)},
                               {QStringLiteral("ORDERUNITTAX"), documents::decimalParam(amounts.UnitTax)},
                               {QStringLiteral("EXTENDEDORDERTAX"), documents::decimalParam(amounts.ExtendedTax)},
                               {QStringLiteral("EXTENDEDORDERPRICE"), documents::decimalParam(amounts.ExtendedPrice)},
                               {QStringLiteral("PRICEOVERRIDE"), l.fixedPrice ? 1 : 0},
                               // The line's own allocation row is made from these by the database.
                               {QStringLiteral("ALLOCATIONTYPE"), allocationTypeOf(r->demandOrderType)},
                               {QStringLiteral("ALLOCATIONREFERENCE"),
                                allocationTypeOf(r->demandOrderType) == QLatin1String("Inventory")
                                    ? QVariant()
                                    : QVariant(r->demandOrderNumber)}};
            // The quantity counted in packs: 24 with a factor of 12 gives 2, and 30 gives 2.5, as
            // nothing is rounded. Without a usable pack size the column is left out.
            if (text.packSize)
                values.insert(QStringLiteral("PACKSIZEQTY"), l.qty / text.packFactor);
            doc.addLine(QStringLiteral("qryDetailLines_"), values);
            // Read straight after addLine, while the new line is the current one; after the next
            // addLine this would give another line's key.
            allocations << std::pair{doc.lines(QStringLiteral("qryDetailLines_"))
                                         .fieldByName(QStringLiteral("SYSUNIQUEID"))
                                         .asInt64(),
                                     r};
        }
        doc.save();
        db::Database &database = core::companyDatabase();
        // Runs after the save, because the allocation rows it updates come into being with the
        // lines, and in the same transaction, so that it can see them before the commit.
        db::Query source(&database,
                         QStringLiteral("update PURCHASEALLOCATIONS set SOURCESYSUNIQUEID = :S where "
                                        "HEADERSYSUNIQUEID = :LINE"),
                         T);
        for (const auto &[line, r] : allocations) {
            // Demand that maps to "Inventory" has no order line behind it and gets 0, in keeping
            // with the empty reference on the order line.
            source.setParam(QStringLiteral("S"),
                            allocationTypeOf(r->demandOrderType) == QLatin1String("Inventory") ? 0 : r->sourceKey);
            source.setParam(QStringLiteral("LINE"), line);
            source.execute();
        }
        // This and the marking of sources use the order's own transaction, so if either fails the
        // order, its lines and the deleted requirements go back together.
        documents::ConsolidatePurchaseOrder(number, T);
        markSources(Order, number, T);
        unit.commit();
        // A folder on disk cannot be rolled back, so it is made only once the order is committed.
        common::ForceDocumentFolder(QStringLiteral("Purchasing"), number);
        m_out.orders << number;
        return true;
    }


    // Builds an assembly order from the item's bill. The reads, the number and the header values
    // are settled first; only then does the unit open, take the requirements, save header, steps
    // and resources, and create the component lines. Which bill applies depends on two things:
    // whether the run is combined, and whether the item is a custom product.
    bool writeAssemblyOrder(const PlannedOrder &Order)
    {
        const bool combined = m_run.combined;
        // In a combined order this is just one of possibly many rows. Version, source key, batch
        // number and custom bill are therefore used only when the run is not combined; keep to
        // that when reading more from it.
        const RowRef row = Order.lines.first().from.first();
        // The bill: combined, the item's own; per demand, the row's version
        // or the current one.
        QString version, key = Order.itemCode;
        // The requirement's own version wins; if it has none and the item has a bill, the current
        // version is used. The version is then turned into the key under which its bill is stored.
        // When no such key is found, the item code itself stays the key.
        if (!combined) {
            version = row->assemblyVersion;
            if (version.isEmpty() && documents::ItemHasBOM(Order.itemCode))
                version = documents::GetCurrentBOMVersion(Order.itemCode);
            if (!version.isEmpty()) {
                const QString bomKey = documents::GetBOMItemCode(Order.itemCode, version);
                if (!bomKey.isEmpty())
                    key = bomKey;
            }
        }
        // A custom product is made by the bill of its job or sales line.
        const bool custom = !combined && items::IsCustomSourcedItem(Order.itemCode, false);
        // Has an effect only for a custom product, where it picks the job tables; any other demand
        // type is then taken as sales.
        const bool jobBill = row->demandOrderType == QLatin1String("Job");
        const QString billColumns = QStringLiteral("ASSEMBLYLEADTIME, ASSEMBLYDURATION, ASSEMBLYDURATIONPER, "
                                                   "ASSEMBLYDURATIONSCALE, SETUPDURATION, SETUPDURATIONSCALE, "
                                                   "ASSEMBLYINSTRUCTIONS");
        // A custom bill is found by the key stored on the requirement, an ordinary one by item
        // code or version key. Both queries return the same bill columns, so the timing and notes
        // below need not know which was read.
        const Columns bom =
            custom ? readColumns(QStringLiteral("select first 1 %1, SYSUNIQUEID, %2 as LINEKEY from %3 where "
                                                "SYSUNIQUEID = :K")
                                     .arg(billColumns,
                                          jobBill ? QStringLiteral("JOBLINESYSUNIQUEID") : QStringLiteral("SALESLINESYSUNIQUEID"),
                                          jobBill ? QStringLiteral("JOBBOMMASTER") : QStringLiteral("SALESBOMMASTER")),
                                 {{QStringLiteral("K"), row->customBomId}})
                   : readColumns(QStringLiteral("select first 1 %1 from BOMMASTER where ITEMCODE = :K").arg(billColumns),
                                 {{QStringLiteral("K"), key}});
        // The job or sales line that the custom bill belongs to. Its steps, resources and
        // components are read by this key and not by the bill's own. An ordinary bill has no such
        // column, and the value is then not used.
        const qint64 lineKey = db::variantInt64(bom.value(QStringLiteral("LINEKEY")));
        // A bill that was not found gives an empty hash. From here on this flag decides the
        // timing, the notes, the steps and the component lines.
        const bool hasBom = !bom.isEmpty();
        const Columns item = readColumns(QStringLiteral("select first 1 ITEMDESCRIPTION, LEADTIME, ASSEMBLYNOTES "
                                                        "from ITEMMASTER where ITEMCODE = :C"),
                                         {{QStringLiteral("C"), Order.itemCode}});
        // Fetched before the unit opens, since it may wait for the user to type a number; no
        // requirement has been deleted or locked by this order at that point.
        const QString number = assemblyNumber();

        QVariantMap h{{QStringLiteral("ORDERNUMBER"), number},
                      {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
                      {QStringLiteral("ORDERDATE"), m_run.today},
                      {QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed")},
                      {QStringLiteral("ITEMCODE"), Order.itemCode},
                      {QStringLiteral("ITEMDESCRIPTION"), db::variantText(item.value(QStringLiteral("ITEMDESCRIPTION")))},
                      {QStringLiteral("ITEMUNIT"), Order.unit},
                      {QStringLiteral("REQUIREDDATE"), Order.requiredDate},
                      {QStringLiteral("SITENAME"), Order.site},
                      {QStringLiteral("SUBASSEMBLYEXPLOSION"), m_run.explosionPolicy},
                      {QStringLiteral("ORDERQTY"), Order.qty},
                      {QStringLiteral("SOURCETYPE"), Order.sourceType},
                      {QStringLiteral("SOURCEREFERENCE"), Order.sourceReference},
                      {QStringLiteral("SOURCESYSUNIQUEID"), combined ? 0 : row->sourceKey},
                      {QStringLiteral("SOURCENAME"), combined ? QStringLiteral("For Inventory") : QStringLiteral("For Order")},
                      {QStringLiteral("CUSTOMPRODUCT"), custom ? 1 : 0},
                      {QStringLiteral("AUTOCREATION"), 0},
                      {QStringLiteral("GENERATEDID"), m_run.generatedId}};
        // A custom product's bill comes from the job or sales tables, so a BOMMASTER version would
        // name a bill that was not used.
        if (!combined && !version.isEmpty() && !custom)
            h.insert(QStringLiteral("ASSEMBLYVERSION"), version);
        if (!combined)
            h.insert(QStringLiteral("CUSTOMRECEIPTBATCHNO"), row->customBatchNo);
        if (custom && hasBom)
            h.insert(QStringLiteral("CUSTOMPRODUCTBOMID"), bom.value(QStringLiteral("SYSUNIQUEID")));
        // Written as 0 and not left null because in SQL an amount added to a null gives null.
        for (const char *zero : {"COMPLETEQTY", "QTYPERCENTAGE", "PLANNEDCOSTS", "PLANNEDSETUPCOSTS", "PLANNEDRUNCOSTS",
                                 "PLANNEDTOTALCOSTS", "ACTUALCOSTS", "ACTUALSETUPCOSTS", "ACTUALRUNCOSTS",
                                 "ACTUALTOTALCOSTS", "SETUPCOSTPERCENT", "RUNCOSTPERCENT", "TOTALCOSTPERCENT",
                                 "RECEIPTCOSTS", "COSTPERCENTAGE", "WIPVALUE"})
            h.insert(QLatin1String(zero), 0);
        // The bill's instructions are used only for an order made for one demand, and only when
        // they are not empty. A combined order takes the item's own notes even if its bill has
        // instructions.
        const QVariant notes = !combined && hasBom && !db::variantText(bom.value(QStringLiteral("ASSEMBLYINSTRUCTIONS"))).isEmpty()
                                   ? bom.value(QStringLiteral("ASSEMBLYINSTRUCTIONS"))
                                   : item.value(QStringLiteral("ASSEMBLYNOTES"));
        h.insert(QStringLiteral("ORDERNOTES"), notes);
        const AssemblyTiming timing = assemblyTiming(hasBom ? bom : Columns(), item, Order.qty, Order.requiredDate,
                                                     m_run.today);
        h.insert(QStringLiteral("LEADTIME"), timing.leadTime);
        h.insert(QStringLiteral("ORDERDURATION"), timing.duration);
        h.insert(QStringLiteral("DURATIONSCALE"), timing.durationScale);
        h.insert(QStringLiteral("ORDERSETUPDURATION"), timing.setup);
        h.insert(QStringLiteral("SETUPDURATIONSCALE"), timing.setupScale);
        h.insert(QStringLiteral("ORDERSTARTDATE"), timing.start);
        h.insert(QStringLiteral("ORDERFINISHDATE"), timing.finish);

        db::UnitOfWork unit(core::dmModule()->WriteTransaction);
        db::Transaction *T = unit.transaction();
        if (!takeRequirements(Order.requirementIds(), T))
            return false;
        documents::TDocument doc(documents::AssemblyOrderDocument());
        doc.newRecord();
        // The map gives its keys in alphabetical order, not in the order listed above, so no
        // header field may depend on another having been set first.
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            setHeader(doc.header(), it.key(), it.value());
        // Known as soon as the record is new; the component lines and the sub-assembly procedure
        // below need it to refer to this order.
        const qint64 headerId = doc.header().fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
        if (custom && hasBom) {
            // The prefix goes into both the table and the key column: "JOB" gives JOBBOMSTEPS and
            // JOBLINESYSUNIQUEID, and "SALES" the matching pair.
            const QString prefix = jobBill ? QStringLiteral("JOB") : QStringLiteral("SALES");
            copyBillRows(doc, QStringLiteral("Steps"),
                         QStringLiteral("select STEPSEQUENCE, STEPNAME, STEPDESCRIPTION from %1BOMSTEPS where "
                                        "%1LINESYSUNIQUEID = :K order by STEPSEQUENCE")
                             .arg(prefix),
                         lineKey, number);
            copyBillRows(doc, QStringLiteral("Resources"),
                         QStringLiteral("select RESOURCETYPE, RESOURCENAME, STEPSEQUENCE, STEPNAME from %1BOMRESOURCES "
                                        "where %1LINESYSUNIQUEID = :K order by STEPSEQUENCE")
                             .arg(prefix),
                         lineKey, number);
        } else if (hasBom) {
            // The selected names are used as field names of the order's steps, so a column added
            // here must exist under the same name there. An ordinary bill also hands over
            // instructions, overlap and buffer times, which the custom query does not select.
            copyBillRows(doc, QStringLiteral("Steps"),
                         QStringLiteral("select STEPSEQUENCE, STEPNAME, STEPDESCRIPTION, STEPINSTRUCTIONS, STEPOVERLAP, "
                                        "OVERLAPMINUTES, BUFFERMINUTES from BOMSTEPS where ITEMCODE = :K order by "
                                        "STEPSEQUENCE"),
                         key, number);
            copyBillRows(doc, QStringLiteral("Resources"),
                         QStringLiteral("select RESOURCETYPE, RESOURCENAME, STEPSEQUENCE, STEPNAME from BOMRESOURCES "
                                        "where ITEMCODE = :K order by STEPSEQUENCE"),
                         key, number);
        } else {
            // One step of the company's default name for an item without a bill.
            const QString description = !combined ? QStringLiteral("Assembly Of ") + Order.itemCode
                                        : Order.itemCode.size() < 36 ? QStringLiteral("Assembly of ") + Order.itemCode
                                                                      : QStringLiteral("Assembly Step");
            doc.addLine(QStringLiteral("Steps"),
                        {{QStringLiteral("ORDERNUMBER"), number},
                         {QStringLiteral("STEPSEQUENCE"), 10},
                         {QStringLiteral("STEPNAME"), defaultStepName()},
                         {QStringLiteral("STEPDESCRIPTION"), description}});
        }
        doc.save();
        // These calls come after the save because they add lines to a header that must already be
        // there, and they work in the same transaction. Each case reads the bill the steps came
        // from. An order for one demand whose item has no bill ends up with its single step and no
        // component lines.
        if (combined)
            documents::CreateAssemblyLines(Order.itemCode, number, Order.qty, headerId, T);
        else if (custom && hasBom && jobBill)
            documents::CreateJobAssemblyLines(Order.itemCode, number, lineKey, Order.qty, headerId, T);
        else if (custom && hasBom)
            documents::CreateSalesAssemblyLines(Order.itemCode, number, lineKey, Order.qty, headerId, T);
        else if (hasBom)
            documents::CreateAssemblyLinesVersion(Order.itemCode, version, Order.qty, headerId, number, T);
        // The sub-assemblies the policy asks for, ticked for the next pass.
        db::executeProcedure(core::companyDatabase(), QStringLiteral("CREATE_ASSEMBLYSUBREQUIREMENTS"), {headerId}, T);
        // A combined order can serve many sources, so they are marked with the word "Combined" and
        // not with an order number.
        markSources(Order, combined ? QStringLiteral("Combined") : number, T);
        unit.commit();
        common::ForceDocumentFolder(QStringLiteral("Assembly"), number);
        m_out.orders << number;
        return true;
    }

private:
    QString assemblyNumber()
    {
        // Kept for the run once read. An empty hash also means "not read yet", so without a rules
        // row the query is repeated for each order.
        if (m_assemblyRules.isEmpty())
            m_assemblyRules = readColumns(QStringLiteral("select first 1 ORDERNUMBERING, ORDERNUMBERPREFIX from "
                                                         "ASSEMBLYRULES"),
                                          {});
        const QString prefix = db::variantText(m_assemblyRules.value(QStringLiteral("ORDERNUMBERPREFIX"))).trimmed();
        // Only the exact word "Automatic" takes a number from the generator; any other setting, or
        // none, leads to asking the user.
        if (db::variantText(m_assemblyRules.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic")) {
            documents::DocumentNumberingDecl numbering;
            numbering.keyField = QStringLiteral("ORDERNUMBER");
            numbering.generator = QStringLiteral("ASSEMBLYORDERNO");
            return documents::NextFreeNumber(numbering, QStringLiteral("ASSEMBLYHEADER"), prefix);
        }
        QString number;
        // Having nobody to ask counts the same as the user backing out. The exception ends the
        // whole run, not just this order, while orders committed before it remain.
        if (!m_run.askNumber || !m_run.askNumber(prefix, QStringLiteral("Assembly Orders"), number))
            throw core::RecordRefused(kGenerationCancelled);
        number = number.trimmed();
        // Taken by another workstation since the dialog looked: the
        // database's unique key would refuse it anyway, in other words.
        if (common::RecordExists(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), number))
            throw core::RecordRefused(QStringLiteral("Sorry, this Assembly Number exists"));
        return number;
    }
    QString defaultStepName()
    {
        // The optional tells "not read yet" from "read and empty", so an empty default name is not
        // queried again for each order.
        if (!m_stepName)
            m_stepName = db::variantText(
                readColumns(QStringLiteral("select first 1 DEFAULTSTEPNAME from SYSTEMMASTER"), {})
                    .value(QStringLiteral("DEFAULTSTEPNAME")));
        return *m_stepName;
    }
    // Copies a bill's rows into one of the document's line sets. Each selected column goes to the
    // field of the same name, with the order number added, so the queries passed in must select
    // only columns that the target lines have.
    static void copyBillRows(documents::TDocument &Doc, const QString &Set, const QString &Sql, const QVariant &Key,
                             const QString &Number)
    {
        db::Database &database = core::companyDatabase();
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database, Sql, &read);
        q.setParam(QStringLiteral("K"), Key);
        q.execute();
        // The rows are collected first and added after the read transaction has ended, so no query
        // is open while the document changes.
        QList<QVariantMap> rows;
        while (q.next()) {
            QVariantMap values{{QStringLiteral("ORDERNUMBER"), Number}};
            for (int i = 0; i < q.columnCount(); ++i)
                values.insert(q.columns().at(i).name, db::resolveBlob(q.value(i)));
            rows << values;
        }
        read.commit();
        for (const QVariantMap &values : rows)
            Doc.addLine(Set, values);
    }

    // An automatic type's next free number; else the one the user types,
    // asked before the order's unit starts.
    QString purchaseNumber(const QString &OrderType)
    {
        // Numbering rules are kept by order type. A type that is not found is stored as an empty
        // row, which has no "Automatic" setting and so leads to asking the user.
        auto known = m_types.find(OrderType);
        if (known == m_types.end())
            known = m_types.insert(OrderType, readColumns(QStringLiteral("select first 1 ORDERNUMBERING, ORDERPREFIX "
                                                                         "from PURCHASETYPES where ORDERTYPE = :T"),
                                                          {{QStringLiteral("T"), OrderType}}));
        const Columns &type = *known;
        const QString prefix = db::variantText(type.value(QStringLiteral("ORDERPREFIX"))).trimmed();
        if (db::variantText(type.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic")) {
            documents::DocumentNumberingDecl numbering;
            numbering.keyField = QStringLiteral("ORDERNUMBER");
            numbering.generator = QStringLiteral("PURCHASEORDERNO");
            return documents::NextFreeNumber(numbering, QStringLiteral("PURCHASEHEADER"), prefix);
        }
        QString number;
        // As with assembly numbers, no answer stops the run. No unit is open yet, so the
        // requirements of this order are still in place.
        if (!m_run.askNumber || !m_run.askNumber(prefix, QStringLiteral("Purchase Orders"), number))
            throw core::RecordRefused(kGenerationCancelled);
        return number.trimmed();
    }

    const GenerationRun &m_run;
    GenerationOutcome &m_out;
    MasterCache m_masters;
    QHash<QString, Columns> m_types;
    Columns m_assemblyRules;
    std::optional<QString> m_stepName;
};

} // namespace

// Fills Out as it goes and does not return a result, so that a caller who catches an exception can
// still see which orders were made and which requirements were used.
void GenerateRequiredOrders(const GenerationRun &Run, GenerationOutcome &Out)
{
    // Needs a name of its own: an unnamed temporary would be destroyed at the end of this
    // statement and take the keys with it before readSelected could use them.
    const SelectionTable selection(Run.generatedId, Run.selected);
    // Declared before the plan, whose lines point into it, so it is destroyed after the plan.
    const QList<SelectedRequirement> rows = readSelected(Run.generatedId);
    const bool transfers = Run.reqFor == kReqForTransfers;
    const bool assembly = Run.reqFor == kReqForAssembly;
    if (assembly && !Run.combined) {
        // Every version is checked before any order of the pass is made.
        for (const SelectedRequirement &r : rows)
            if (r.codeType == QLatin1String("Item Code") && !r.assemblyVersion.isEmpty()) {
                // A message that is not empty is a refusal. Checking up front means that a bad
                // version on the fifth row does not leave four orders already made. Combined runs
                // skip the check because they do not use the rows' versions.
                const QString message = documents::CheckBOMVersion(r.code, r.assemblyVersion);
                if (!message.isEmpty())
                    throw core::RecordRefused(message);
            }
    }
    // Anything that is neither a transfer nor an assembly request is planned as purchase orders.
    const QList<PlannedOrder> orders = transfers  ? PlanTransfers(rows)
                                       : assembly ? PlanAssemblyOrders(rows, Run.combined)
                                                  : PlanPurchaseOrders(rows, Run.combined);
    // Assembly orders can be made only for item codes. The other rows are noted here and deleted
    // at the end of the run.
    if (assembly)
        for (const SelectedRequirement &r : rows)
            if (r.codeType != QLatin1String("Item Code"))
                Out.madeNothing << r.id;
    Out.ordersPlanned = int(orders.size());
    OrderWriter writer(Run, Out);
    for (int i = 0; i < orders.size(); ++i) {
        const PlannedOrder &order = orders[i];
        // False is not a failure: a requirement was gone, so this order was skipped. Its rows are
        // reported as leftListed and the loop goes on with the next order.
        const bool made = transfers  ? writer.writeTransfer(order)
                          : assembly ? writer.writeAssemblyOrder(order)
                                     : writer.writePurchaseOrder(order);
        (made ? Out.consumed : Out.leftListed) << order.requirementIds();
        // Progress is reported after each order, so a cancel takes effect between orders and not
        // within one. With three orders, a false answer after the second throws; after the third
        // it is ignored, as nothing is left to stop.
        if (Run.progress && !Run.progress(i + 1, int(orders.size())) && i + 1 < orders.size())
            throw core::RecordRefused(kGenerationCancelled);
    }
    // Rows that make no order go once the orders are made.
    if (!Out.madeNothing.isEmpty())
        db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
            db::Query del(&core::companyDatabase(), QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"),
                          &t);
            // A cancel or an error in the loop above leaves the function before this point, so
            // these rows are then still listed. The count is not tested, because a row that
            // somebody else has deleted already needs no further work.
            for (qint64 id : Out.madeNothing) {
                del.setParam(QStringLiteral("ID"), id);
                del.execute();
            }
        });
}

} // namespace inventory
