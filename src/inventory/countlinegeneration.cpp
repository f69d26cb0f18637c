/*
 * Generates the lines of an inventory count from the criteria on its header. The header's filled
 * columns become a set of values, from which two selections are built: the stock rows themselves
 * and, for two count styles, places that hold no stock. Generation counts both selections for the
 * progress bar, reads the places already held by counts in progress, and then inserts a line for
 * each selected row whose place is not among them. The inserts share one transaction, so a failure
 * or a cancel leaves no lines behind.
 */
#include "inventory/countlinegeneration.h"

#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QSet>

namespace inventory {

namespace countgeneration {

// A criterion: the header column, its parameter, and the condition on the
// stock query (%1 the warehouse, %2 the location, %3 the item column of the
// query at hand).
struct Criterion {
    const char *column;
    const char *param;
    const char *condition;
};

// The conditions use the aliases W, L and M, so a statement given to withCriteria() has to join
// WAREHOUSEMASTER, LOCATIONMASTER and ITEMMASTER under those names. The parameter name in the
// second column must equal the placeholder in the third, since that is the name the value is bound
// by.
const Criterion kCriteria[] = {
    {"SITENAME", "SITENAME", "W.SITENAME = :SITENAME"},
    {"FROMWAREHOUSE", "WAREHOUSEFROM", "%1 >= :WAREHOUSEFROM"},
    {"TOWAREHOUSE", "WAREHOUSETO", "%1 <= :WAREHOUSETO"},
    {"FROMLOCATION", "LOCATIONFROM", "%2 >= :LOCATIONFROM"},
    {"TOLOCATION", "LOCATIONTO", "%2 <= :LOCATIONTO"},
    {"LOCATIONGROUP", "LOCATIONGROUP", "L.LOCATIONGROUP = :LOCATIONGROUP"},
    {"FROMLOCATIONSEQUENCE", "LOCSEQFROM", "L.LOCATIONSEQUENCE >= :LOCSEQFROM"},
    {"TOLOCATIONSEQUENCE", "LOCSEQTO", "L.LOCATIONSEQUENCE <= :LOCSEQTO"},
    {"FROMCATEGORY", "CATEGORYFROM", "M.ITEMCATEGORY >= :CATEGORYFROM"},
    {"TOCATEGORY", "CATEGORYTO", "M.ITEMCATEGORY <= :CATEGORYTO"},
    {"FROMSUBCATEGORY", "SUBCATEGORYFROM", "M.ITEMSUBCATEGORY >= :SUBCATEGORYFROM"},
    {"TOSUBCATEGORY", "SUBCATEGORYTO", "M.ITEMSUBCATEGORY <= :SUBCATEGORYTO"},
    {"FROMITEM", "ITEMFROM", "%3 >= :ITEMFROM"},
    {"TOITEM", "ITEMTO", "%3 <= :ITEMTO"},
    {"PRIMARYSUPPLIER", "PRIMARYSUPPLIER", "M.PRIMARYSUPPLIER = :PRIMARYSUPPLIER"},
    {"CYCLECODE", "CYCLECODE", "M.CYCLECODE = :CYCLECODE"},
    {"ABCCLASS", "ABC", "M.ABCCLASS = :ABC"},
};

// Sql must already end in a where clause, as the conditions are joined on with "and". For the
// stock query a filled FROMWAREHOUSE adds "and I.WAREHOUSECODE >= :WAREHOUSEFROM" and its
// parameter; a column without a value adds neither, so the parameters match the placeholders in
// the text.
CountQuery withCriteria(QString Sql, const CountCriteria &Criteria, const QString &Warehouse,
                        const QString &Location, const QString &Item, const QString &OrderBy)
{
    CountQuery q;
    for (const Criterion &c : kCriteria) {
        const QVariant value = Criteria.values.value(QLatin1String(c.column));
        if (!value.isValid())
            continue;
        // Each placeholder by its own number: arg() with several values
        // would give a lone %2 or %3 the first of them, the warehouse.
        QString condition = QLatin1String(c.condition);
        condition.replace(QLatin1String("%1"), Warehouse)
            .replace(QLatin1String("%2"), Location)
            .replace(QLatin1String("%3"), Item);
        Sql += QStringLiteral(" and ") + condition;
        q.params.insert(QLatin1String(c.param), value);
    }
    // The order goes on last and in this exact spelling: rowCount() looks for it to cut it off
    // again.
    q.sql = Sql + QStringLiteral(" order by ") + OrderBy;
    return q;
}

// The separator keeps the parts apart: without it item "AB" in warehouse "C" and item "A" in
// warehouse "BC" would give the same key. Trimming makes values that differ only in padding
// compare equal.
QString placeKey(const QVariant &Item, const QVariant &Warehouse, const QVariant &Location)
{
    return Item.toString().trimmed() + QChar(31) + Warehouse.toString().trimmed() + QChar(31)
           + Location.toString().trimmed();
}

// The (item, warehouse, location) of the committed lines of the counts
// still "InProgress": what keeps stock out of this count.
QSet<QString> itemsInOpenCounts()
{
    QSet<QString> keys;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select distinct L.ITEMCODE, L.WAREHOUSECODE, L.LOCATIONCODE from INVENTORYCOUNTLINES L "
                               "join INVENTORYCOUNTS H on H.COUNTNO = L.COUNTNO where H.COUNTSTATUS = 'InProgress'"),
                core::companyReadTransaction());
    q.execute();
    while (q.next())
        keys.insert(placeKey(q.value(0), q.value(1), q.value(2)));
    q.close();
    return keys;
}

int rowCount(db::Database &Db, db::Transaction &Run, const CountQuery &Query)
{
    // The same selection counted (its order does not change the count).
    const qsizetype orderAt = Query.sql.lastIndexOf(QStringLiteral(" order by "));
    return db::selectValue(Db, QStringLiteral("select count(*) from (") + Query.sql.left(orderAt) + QStringLiteral(")"),
                           Query.params, &Run)
        .toInt();
}

void bindAll(db::Query &Query, const QVariantMap &Params)
{
    for (auto it = Params.begin(); it != Params.end(); ++it)
        Query.setParam(it.key(), it.value());
}

} // namespace countgeneration

// Blank and null columns are left out of the values, which is how a criterion is switched off:
// FROMITEM filled and TOITEM blank gives a range with no upper end. The trimming is for the test
// alone; the value is kept as the field holds it.
CountCriteria CountCriteriaOf(db::DataSet &Header)
{
    CountCriteria c;
    c.countNo = Header.fieldByName(QStringLiteral("COUNTNO")).value().toInt();
    c.style = Header.fieldByName(QStringLiteral("INVENTORYCOUNTSTYLE")).asString().trimmed();
    for (const countgeneration::Criterion &k : countgeneration::kCriteria) {
        const db::Field &f = Header.fieldByName(QLatin1String(k.column));
        if (f.isNull() || f.asString().trimmed().isEmpty())
            continue;
        c.values.insert(QLatin1String(k.column), f.value());
    }
    return c;
}

// Gives one row per stock row, so two serial numbers of an item in one location become two count
// lines. The joins are inner: stock whose item, warehouse or location has no master row is not
// selected. The coalesce keeps items with a null status, which a plain comparison with 'Obsolete'
// would drop. GenerateCountLines() reads the columns by position, so their order must not change
// without it.
CountQuery CountStockQuery(const CountCriteria &Criteria)
{
    return countgeneration::withCriteria(
        QStringLiteral("select I.ITEMCODE, I.WAREHOUSECODE, I.LOCATIONCODE, I.INVENTORYUNIT, I.INVENTORYQTY, I.SERIALNO, "
                       "I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, I.ITEMCOLOUR, I.ITEMSIZE, M.ITEMCATEGORY, "
                       "M.ABCCLASS, M.CYCLECODE from INVENTORY I "
                       "join ITEMMASTER M on M.ITEMCODE = I.ITEMCODE "
                       "join WAREHOUSEMASTER W on W.WAREHOUSECODE = I.WAREHOUSECODE "
                       "join LOCATIONMASTER L on L.WAREHOUSECODE = I.WAREHOUSECODE and L.LOCATIONCODE = I.LOCATIONCODE "
                       "where coalesce(M.ITEMSTATUS, '') <> 'Obsolete'"),
        Criteria, QStringLiteral("I.WAREHOUSECODE"), QStringLiteral("I.LOCATIONCODE"), QStringLiteral("I.ITEMCODE"),
        QStringLiteral("I.LOCATIONCODE, I.ITEMCODE, I.SYSUNIQUEID"));
}

// Selects places to be counted at zero, in the column order item, warehouse, location, unit that
// GenerateCountLines() reads by position. The order "2, 3, 1" refers to those positions:
// warehouse, location, item.
CountQuery CountExtraPlacesQuery(const CountCriteria &Criteria)
{
    // Past history: places where the item has moved in a unit that is still active and where no
    // stock row in that unit remains. The distinct folds the many transactions of one place into
    // one row.
    if (Criteria.style == kCountStylePastHistory)
        return countgeneration::withCriteria(
            QStringLiteral("select distinct T.ITEMCODE, T.WAREHOUSECODE, T.LOCATIONCODE, T.INVENTORYUNIT "
                           "from INVENTORYTRANSACTIONS T "
                           "join ITEMMASTER M on M.ITEMCODE = T.ITEMCODE "
                           "join WAREHOUSEMASTER W on W.WAREHOUSECODE = T.WAREHOUSECODE "
                           "join LOCATIONMASTER L on L.WAREHOUSECODE = T.WAREHOUSECODE and L.LOCATIONCODE = T.LOCATIONCODE "
                           "join ITEMUNITS U on U.ITEMCODE = T.ITEMCODE and U.TOUNIT = T.INVENTORYUNIT "
                           "and U.ITEMUNITSTATUS = 'Active' "
                           "where coalesce(M.ITEMSTATUS, '') <> 'Obsolete' and not exists (select 1 from INVENTORY I "
                           "where I.ITEMCODE = T.ITEMCODE and I.INVENTORYUNIT = T.INVENTORYUNIT "
                           "and I.WAREHOUSECODE = T.WAREHOUSECODE and I.LOCATIONCODE = T.LOCATIONCODE)"),
            Criteria, QStringLiteral("T.WAREHOUSECODE"), QStringLiteral("T.LOCATIONCODE"), QStringLiteral("M.ITEMCODE"),
            QStringLiteral("2, 3, 1"));
    // Zero stock: one row per default place and active unit, so an item with two active units and
    // one place gives two rows. A stock row in the same unit anywhere in the warehouse rules the
    // place out, whatever its location.
    if (Criteria.style == kCountStyleZeroStock)
        // The item's site rows give its default issue places when it has
        // any (each of them), else the item's own.
        return countgeneration::withCriteria(
            QStringLiteral("select distinct P.ITEMCODE, P.WAREHOUSECODE, P.LOCATIONCODE, U.TOUNIT from ("
                           "select D.ITEMCODE, D.DEFAULTISSUEWHOUSE as WAREHOUSECODE, D.DEFAULTISSUELOCATION as LOCATIONCODE "
                           "from ITEMSITEDEFAULTS D "
                           "union all select M0.ITEMCODE, M0.DEFAULTISSUEWHOUSE, M0.DEFAULTISSUELOCATION from ITEMMASTER M0 "
                           "where not exists (select 1 from ITEMSITEDEFAULTS D0 where D0.ITEMCODE = M0.ITEMCODE)) P "
                           "join ITEMMASTER M on M.ITEMCODE = P.ITEMCODE "
                           "join ITEMUNITS U on U.ITEMCODE = P.ITEMCODE and U.ITEMUNITSTATUS = 'Active' "
                           "join WAREHOUSEMASTER W on W.WAREHOUSECODE = P.WAREHOUSECODE "
                           "join LOCATIONMASTER L on L.WAREHOUSECODE = P.WAREHOUSECODE and L.LOCATIONCODE = P.LOCATIONCODE "
                           "where coalesce(M.ITEMSTATUS, '') <> 'Obsolete' and not exists (select 1 from INVENTORY I "
                           "where I.ITEMCODE = P.ITEMCODE and I.INVENTORYUNIT = U.TOUNIT "
                           "and I.WAREHOUSECODE = P.WAREHOUSECODE)"),
            Criteria, QStringLiteral("P.WAREHOUSECODE"), QStringLiteral("P.LOCATIONCODE"), QStringLiteral("M.ITEMCODE"),
            QStringLiteral("2, 3, 1"));
    // For other styles the empty statement tells GenerateCountLines() to skip the second pass.
    return {};
}

QString ExcludedItemsMessage(int Excluded)
{
    return QString::number(Excluded) + QStringLiteral(" Items were excluded because they existed in other InProgess Counts");
}

// Works in two passes, stock rows first and then the places without stock, and returns how many
// lines were inserted and how many rows were excluded, summed over both. An error or a cancel is
// thrown on to the caller after the rollback, so a returned result means the lines are committed.
CountGenerationResult GenerateCountLines(const CountCriteria &Criteria)
{
    db::Database &database = core::companyDatabase();
    const CountQuery stock = CountStockQuery(Criteria);
    const CountQuery extra = CountExtraPlacesQuery(Criteria);
    CountGenerationResult result;
    db::Transaction run(&database);
    // Shared by both ways out. After a commit there is no transaction left to roll back and it
    // just hides the progress bar.
    const auto cleanUp = [&run] {
        if (run.inTransaction())
            run.rollback();
        core::HideProgress();
    };
    try {
        run.start();
        int total = countgeneration::rowCount(database, run, stock);
        if (!extra.sql.isEmpty())
            total += countgeneration::rowCount(database, run, extra);
        core::ShowProgress(QStringLiteral("Generating Data..."), total, true);
        // Read once, before the first insert, so the lines added below are not compared with each
        // other: a second serial number in the same place still gets its line.
        const QSet<QString> open = countgeneration::itemsInOpenCounts();

        db::Query insertStock(&database, common::BuildInsertSQL(QStringLiteral("INVENTORYCOUNTLINES"), false, QString()),
                              &run);
        insertStock.prepare();
        int position = 0;
        // The bar moves (and an Escape is seen) every few rows: letting the
        // events run after each of some 100,000 inserts would cost more
        // than the inserts.
        const auto advance = [&position, total] {
            // With a total of 150 the bar is updated at 64, 128 and 150. A false answer means the
            // user cancelled; the exception then undoes the lines inserted so far as well.
            ++position;
            if ((position % 64 == 0 || position == total) && !core::UpdateProgress(position))
                throw core::RecordRefused(QStringLiteral("Operation cancelled by user"));
        };
        db::Query rows(&database, stock.sql, &run);
        countgeneration::bindAll(rows, stock.params);
        rows.execute();
        static const char *const tracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                               "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};
        const QStringList params = insertStock.paramNames();
        while (rows.next()) {
            // The key has no unit or serial number, so one line in an open count keeps out all
            // stock rows of that item in that location.
            if (open.contains(countgeneration::placeKey(rows.value(0), rows.value(1), rows.value(2)))) {
                ++result.excluded;
                continue;
            }
            // The statement is reused from row to row. Clearing its parameters first means that
            // those not set below go in as null and do not keep an earlier value.
            for (const QString &p : params)
                insertStock.setParam(p, QVariant());
            insertStock.setParam(QStringLiteral("COUNTNO"), Criteria.countNo);
            insertStock.setParam(QStringLiteral("ITEMCODE"), rows.value(0));
            insertStock.setParam(QStringLiteral("WAREHOUSECODE"), rows.value(1));
            insertStock.setParam(QStringLiteral("LOCATIONCODE"), rows.value(2));
            insertStock.setParam(QStringLiteral("COUNTUNIT"), rows.value(3));
            insertStock.setParam(QStringLiteral("SYSTEMQTY"), rows.value(4));
            // The names stand in the order of the select: SERIALNO is column 5 and ITEMSIZE column
            // 11. A change to either list has to be made in both.
            for (int i = 0; i < 7; ++i)
                insertStock.setParam(QLatin1String(tracking[i]), rows.value(5 + i));
            insertStock.setParam(QStringLiteral("COUNTENTERED"), 0);
            insertStock.executeNonQuery();
            ++result.inserted;
            advance();
        }
        rows.close();

        if (!extra.sql.isEmpty()) {
            // The system quantity is a fixed 0, because these places were selected for having no
            // stock. The five parameters are all set again for each row, so no clearing is needed
            // here.
            db::Query insertPlace(&database,
                                  QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO,ITEMCODE,WAREHOUSECODE,LOCATIONCODE,COUNTUNIT,SYSTEMQTY,COUNTENTERED)"
                                                 " values (:COUNTNO, :ITEMCODE, :WAREHOUSECODE, :LOCATIONCODE, "
                                                 ":COUNTUNIT, 0, 0)"),
                                  &run);
            insertPlace.prepare();
            db::Query places(&database, extra.sql, &run);
            countgeneration::bindAll(places, extra.params);
            places.execute();
            while (places.next()) {
                if (open.contains(countgeneration::placeKey(places.value(0), places.value(1), places.value(2)))) {
                    ++result.excluded;
                    continue;
                }
                insertPlace.setParam(QStringLiteral("COUNTNO"), Criteria.countNo);
                insertPlace.setParam(QStringLiteral("ITEMCODE"), places.value(0));
                insertPlace.setParam(QStringLiteral("WAREHOUSECODE"), places.value(1));
                insertPlace.setParam(QStringLiteral("LOCATIONCODE"), places.value(2));
                insertPlace.setParam(QStringLiteral("COUNTUNIT"), places.value(3));
                insertPlace.executeNonQuery();
                ++result.inserted;
                advance();
            }
            places.close();
        }
        // Both passes are committed together, so a count never keeps its stock lines without its
        // zero lines.
        run.commit();
    } catch (...) {
        // The queries declared inside the try block are already destroyed here, so the rollback
        // runs with none of them open.
        cleanUp();
        throw;
    }
    cleanUp();
    return result;
}

} // namespace inventory
