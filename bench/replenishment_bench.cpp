// The replenishment run over 20,000 items x 52 weekly buckets, with 50,000
// open order lines (sales demand and purchase supply) and 100,000 daily
// forecasts. TARVANE_BENCH_REPLENISH_ITEMS scales the items (and with them
// the lines and forecasts) down for a quick run.
//   replenishment_insert_s        INSERT_INVREPLENITEMS: the netting
//   replenishment_insert_ratio    that, against the plain statements of the
//                                 same run reading the same lines and
//                                 forecasts and inserting the same item and
//                                 detail rows without netting them
//   replenishment_firstpage_ms    the results list's first page (items with
//                                 a suggestion, in code order)
//   replenishment_recalc_s        a changed suggestion in bucket 1 of 52:
//                                 the chain recomputed (RecalculateProjection)
//                                 and the 52 rows written
//   replenishment_recalc_ratio    that, against 52 plain updates of the rows
//   replenishment_selectall_ratio "Select All Items": the one update of the
//                                 listed rows with a total above 0, against
//                                 a plain update of ITEMSELECTED
//   replenishment_accept_s        CREATE_REPLENISHREQUIREMENTS for every item
//                                 selected
//   replenishment_accept_ratio    that, against the plain inserts of the same
//                                 requirements
// Each figure is the median of its rounds; the run itself is one round.

#include "benchsupport.h"

#include "core/maindm.h"
#include "inventory/replenishmentrules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// 52 weeks are 364 days, the number by which the dates in fillPlanning are wrapped. A change here
// has to be made there as well, or lines will fall outside the run or leave its last weeks empty.
constexpr int kWeeks = 52;
// The netting run is timed once and accepting takes three rounds; the other figures use this
// count.
constexpr int kRounds = 5;
// The run's first day, a Monday; every line and forecast lies within the
// 52 weeks from it.
const QDate kRunDate(2031, 3, 3);

// Qt gives 0 for a variable that is unset or not a number, so those cases, and a negative value,
// all fall back to 20,000.
int itemCount()
{
    const int fromEnv = qEnvironmentVariableIntValue("TARVANE_BENCH_REPLENISH_ITEMS");
    return fromEnv > 0 ? fromEnv : 20000;
}

// Wall-clock time of the function passed in. The callers that write open and end their transaction
// inside it, so the commit counts on both sides of each ratio.
double seconds(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Reorder settings on every item, the order lines and forecasts, and the
// run row: weekly, "Fixed" 52, forecasts from the daily rows.
void fillPlanning(db::Database &d, int Items)
{
    // The rows are stored just as written below, without the work the triggers would add for each
    // of them. For this reason the headers, and the link between a sales line and its requirement,
    // are written out in full.
    for (const char *table : {"SALESLINES", "SALESLINEREQUIREMENTS", "PURCHASELINES", "INVENTORYDAILYFORECAST",
                              "SALESHEADER", "PURCHASEHEADER"})
        bench::setTableTriggers(d, QString::fromLatin1(table), false);
    // 20,000 items give 50,000 lines and 100,000 forecasts. The multiplication comes first, so an
    // odd count loses at most half a line: 5 items give 12.
    const int lines = Items * 5 / 2;
    const int forecasts = Items * 5;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The values are spread by the item's id. Id 301 gets 1 on hand, a multiple of 10 and
        // supplier SUP1. Stock runs from 0 to 299 against a reorder level of 100, so the run meets
        // items below their level as well as above it, and a third of the ids give a multiple of
        // 0.
        db::execSql(d,
                    QStringLiteral("update ITEMMASTER set ONHANDQTY = mod(SYSUNIQUEID, 300), REORDERLEVEL = 100, "
                                   "REORDERQTY = 150, REORDERMULTIPLE = mod(SYSUNIQUEID, 3) * 10, LEADTIME = 14, "
                                   "SOURCEDBY = 'Purchasing', PRIMARYSUPPLIER = 'SUP' || mod(SYSUNIQUEID, 50), "
                                   "STDBUYPRICE = 1.25"),
                    {}, &t);
        // Three lines in five are sales, two are purchases. I = 7 leaves 2, so it is a sale of 7 +
        // 5 = 12 of ITM0000008, due 49 days after the run date. I = 8 leaves 3, so it is a
        // purchase of 18 of ITM0000009, due after 88 days. The sales line's id is set to I +
        // 900000000 so that its requirement can point to it without reading a generated id back.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                   "INSERT INTO SALESHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME) VALUES ('SO1', 'Open', 'S1'); "
                                   "INSERT INTO PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, SUPPLIER) "
                                   "VALUES ('PO1', 'Open', 'S1', 'SUP1'); "
                                   "WHILE (I <= %1) DO BEGIN "
                                   "IF (MOD(I, 5) < 3) THEN BEGIN "
                                   "INSERT INTO SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINESTATUS, REQUIREDDATE) "
                                   "VALUES (:I + 900000000, 'SO1', 'Open', DATEADD(MOD(:I * 7, 364) DAY TO DATE '%3')); "
                                   "INSERT INTO SALESLINEREQUIREMENTS (ORDERNUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, "
                                   "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) VALUES ('SO1', "
                                   ":I + 900000000, 'Item Code', 'ITM' || LPAD(MOD(:I, %2) + 1, 7, '0'), 'EA', "
                                   "MOD(:I, 40) + 5, 0); END ELSE "
                                   "INSERT INTO PURCHASELINES (ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, "
                                   "ORDERQTY, TOTALRECEIPTQTY, REQUIREDDATE) VALUES ('PO1', 'Item Code', "
                                   "'ITM' || LPAD(MOD(:I, %2) + 1, 7, '0'), 'EA', 'Open', MOD(:I, 60) + 10, 0, "
                                   "DATEADD(MOD(:I * 11, 364) DAY TO DATE '%3')); "
                                   "I = I + 1; END END")
                        .arg(lines)
                        .arg(Items)
                        .arg(kRunDate.toString(Qt::ISODate)),
                    {}, &t);
        // Five forecasts for each item, of 1 to 25 each. I = 30 gives ITM0000031 a quantity of 6
        // on day 390 - 364 = 26. The wrap at 364 keeps every date inside the 52 weeks.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO INVENTORYDAILYFORECAST (ITEMCODE, SITENAME, FORECASTDATE, FORECASTQTY) "
                                   "VALUES ('ITM' || LPAD(MOD(:I, %2) + 1, 7, '0'), 'S1', "
                                   "DATEADD(MOD(:I * 13, 364) DAY TO DATE '%3'), MOD(:I, 25) + 1); "
                                   "I = I + 1; END END")
                        .arg(forecasts)
                        .arg(Items)
                        .arg(kRunDate.toString(Qt::ISODate)),
                    {}, &t);
        // The netting procedure is called without arguments, so this row is where it has to find
        // its settings. plainRun takes the highest id in the same table as its run.
        db::execSql(d,
                    QStringLiteral("insert into INVREPLENISHMENT (REPLENISHSTATUS, REPLENISHDATE, REPLENISHHORIZON, "
                                   "REPLENISHDAYS, RESULTSBUCKET, FORECASTFROM) values ('InProgress', :D, 'Fixed', %1, "
                                   "'Weekly', 'Daily Forecast')")
                        .arg(kWeeks),
                    {{QStringLiteral("D"), kRunDate}}, &t);
    });
    // The same six tables as above, switched on after the rows are committed. A table missing from
    // this list would stay without its triggers for all the timed steps.
    for (const char *table : {"SALESLINES", "SALESLINEREQUIREMENTS", "PURCHASELINES", "INVENTORYDAILYFORECAST",
                              "SALESHEADER", "PURCHASEHEADER"})
        bench::setTableTriggers(d, QString::fromLatin1(table), true);
}

// Empties the three result tables so that the next run starts as the first did. The deletion and
// the counting are separate transactions because Firebird can remove a deleted row's old versions
// only after the deletion is committed.
void clearResults(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *table : {"INVREPLENISHMENTITEMS", "INVREPLENISHMENTDETAIL", "INVREPLENISHMENTPEGGING"})
            db::execSql(d, QStringLiteral("delete from %1").arg(QLatin1String(table)), {}, &t);
    });
    // The deleted versions are collected before the next timed run.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The counts are thrown away. Counting visits every record, and that visit is what lets
        // Firebird clear the dead versions here and not inside the next timed run.
        for (const char *table : {"INVREPLENISHMENTITEMS", "INVREPLENISHMENTDETAIL", "INVREPLENISHMENTPEGGING"})
            db::selectValue(d, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), {}, &t);
    });
}

// The same run without netting: each item's lines and forecasts read as
// the run reads them, its pegging rows, 52 detail rows and its item row
// inserted.
void plainRun(db::Database &d)
{
    // One transaction for the whole run, as the netting procedure has, so neither side gains from
    // smaller commits.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The item's id is drawn first, because the pegging and detail rows point to it before the
        // item row itself is inserted at the end. Q holds each line's quantity in the inner loop
        // and the forecast total after it, while S adds up the lines and starts from 0 for each
        // item. K runs from 0 to 51, giving dates up to 357 days after the run date. IS DISTINCT
        // FROM keeps items that have no status, which a plain <> would drop.
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE ITEM VARCHAR(50); DECLARE ID BIGINT; DECLARE K INTEGER; "
                        "DECLARE Q DOUBLE PRECISION; DECLARE S DOUBLE PRECISION; DECLARE R DATE; "
                        "DECLARE C VARCHAR(20); DECLARE N VARCHAR(15); DECLARE RUNID BIGINT; BEGIN "
                        "SELECT MAX(SYSUNIQUEID) FROM INVREPLENISHMENT INTO :RUNID; "
                        "FOR SELECT ITEMCODE FROM ITEMMASTER WHERE ITEMSTATUS IS DISTINCT FROM 'Obsolete' "
                        "ORDER BY ITEMCODE INTO :ITEM DO BEGIN "
                        "ID = GEN_ID(SYSUNIQUEID, 1); S = 0; "
                        "FOR SELECT L.REQUIREDDATE, L.ORDERCLASS, L.ORDERNUMBER, L.REMAININGQTY "
                        "FROM RETURN_DEMANDANDSUPPLYLINES(:ITEM, NULL, 0, NULL, 1) L INTO :R, :C, :N, :Q DO BEGIN "
                        "S = S + Q; INSERT INTO INVREPLENISHMENTPEGGING (ITEMCODE, ORDERTYPE, ORDERNUMBER, "
                        "REQUIREDDATE, ORDERQTY, REMAININGQTY, HEADERSYSUNIQUEID) VALUES (:ITEM, :C, :N, :R, :Q, :Q, :ID); "
                        "END "
                        "SELECT COALESCE(SUM(F.FORECASTQTY), 0) FROM INVENTORYDAILYFORECAST F WHERE F.ITEMCODE = :ITEM "
                        "AND F.FORECASTDATE >= DATE '%1' INTO :Q; "
                        "K = 0; WHILE (K < %2) DO BEGIN "
                        "INSERT INTO INVREPLENISHMENTDETAIL (HEADERSYSUNIQUEID, ITEMCODE, REQUIREMENTDATE, "
                        "SUPPLYOPENINGQTY, CALCDEMANDQTY, CALCPROJECTEDQTY, CALCSUGGESTEDQTY, CALCCLOSINGQTY) "
                        "VALUES (:ID, :ITEM, DATEADD(:K * 7 DAY TO DATE '%1'), :S, :Q, 0, 0, 0); K = K + 1; END "
                        "INSERT INTO INVREPLENISHMENTITEMS (SYSUNIQUEID, REPLENISHSYSUNIQUEID, ITEMCODE, "
                        "TOTALSUGGESTEDQTY, TOTALDEMANDQTY) VALUES (:ID, :RUNID, :ITEM, :S, :Q); "
                        "END END")
                        .arg(kRunDate.toString(Qt::ISODate))
                        .arg(kWeeks),
                    {}, &t);
    });
}

// Reads the first value of a query in a transaction of its own, so it sees what the steps before
// it committed. Some callers drop the result and use the call just to have every row visited.
QVariant valueOf(db::Database &d, const QString &Sql)
{
    QVariant v;
    db::runInOwnTransaction(d, [&](db::Transaction &t) { v = db::selectValue(d, Sql, {}, &t); });
    return v;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to precede the QApplication, whose constructor settles the Qt platform plugin.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    const int items = itemCount();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/replenishment.fdb");
    // The item count is part of the key, so a scaled-down run does not pick up the full-size
    // company. The planning rows are filled in here too and belong to what the key stands for.
    bench::cachedCompany(path, QStringLiteral("replenishment-%1").arg(items), [&](const QString &file) {
        bench::makeItemsCompany(file, items, false);
        bench::fillCompany(file, [&](db::Database &d) { fillPlanning(d, items); });
    });
    // Opened after the company file is in place. It is also declared after the temporary directory
    // and so is destroyed before the directory is removed.
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    bench::note("replenishment_items", items, "items");

    // The run against the plain statements, the plain run first.
    const double plain = seconds([&] { plainRun(d); });
    // Without this the netting run would add its rows to those of the plain run, and the later
    // steps, which join items to details by code, would mix the two.
    clearResults(d);
    // The rows this leaves are not cleared again: the list, the recalculation, the selection and
    // the accepting below all work on them.
    const double insert = seconds([&] {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("execute procedure INSERT_INVREPLENITEMS"), {}, &t);
        });
    });
    // A check on the size of the work: 52 details for each of 20,000 items would be 1,040,000
    // rows.
    bench::note("replenishment_detail_rows",
                valueOf(d, QStringLiteral("select count(*) from INVREPLENISHMENTDETAIL")).toDouble(), "rows");
    bench::note("replenishment_plain_s", plain, "s");
    bench::report("replenishment_insert_s", insert, "s");
    bench::report("replenishment_insert_ratio", insert / plain, "x");

    // The first page of the list.
    std::vector<double> page;
    // Each round opens its own read transaction and builds its query anew, so the time covers what
    // a user waits for when the list is opened, from the start of the transaction to its end.
    for (int round = 0; round < kRounds; ++round)
        page.push_back(seconds([&] {
                           db::Transaction read(&d, db::TransactionParams::read());
                           db::Query q(&d,
                                       QStringLiteral("select first 100 * from INVREPLENISHMENTITEMS "
                                                      "where TOTALSUGGESTEDQTY <> 0 order by ITEMCODE"),
                                       &read);
                           q.execute();
                           // The rows are fetched and dropped. Without the loop the time would
                           // leave out reading the page, up to 100 rows.
                           while (q.next()) {
                           }
                           q.close();
                           read.commit();
                       })
                       * 1000);
    bench::report("replenishment_firstpage_ms", bench::median(page), "ms");

    // Bucket 1 of an item changed: the chain again and its 52 rows written,
    // against 52 plain updates of the same rows.
    const QString item =
        valueOf(d, QStringLiteral("select first 1 ITEMCODE from INVREPLENISHMENTITEMS order by ITEMCODE")).toString();
    std::vector<double> recalc, updates;
    // Both sides take turns on the same item's rows within each round, so a slow spell of the
    // machine tends to touch both.
    for (int round = 0; round < kRounds; ++round) {
        recalc.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                // The two lists run side by side: ids[i] is the row that buckets[i] came from.
                // They are filled in the same loop and must keep the same order until the write.
                std::vector<inventory::ReplenishmentBucket> buckets;
                std::vector<qint64> ids;
                // The date order is needed by the calculation, since each week carries on from the
                // one before it. Rows in another order would be chained wrongly without any error.
                db::Query rows(&d,
                               QStringLiteral("select SYSUNIQUEID, SUPPLYOPENINGQTY, SUPPLYPURCHASEQTY, "
                                              "SUPPLYASSEMBLYQTY, CALCDEMANDQTY, CALCPROJECTEDQTY, CALCSUGGESTEDQTY, "
                                              "CALCCLOSINGQTY from INVREPLENISHMENTDETAIL where ITEMCODE = :I "
                                              "order by REQUIREMENTDATE"),
                               &t);
                rows.setParam(QStringLiteral("I"), item);
                rows.execute();
                while (rows.next()) {
                    ids.push_back(rows.value(0).toLongLong());
                    // Goes through text into a decimal, so the calculation does not start from
                    // binary fractions. The seven values are placed in the bucket by position, so
                    // the columns of the select and the fields of ReplenishmentBucket must stay in
                    // the same order.
                    const auto dec = [&](int i) { return db::Decimal::parse(rows.value(i).toString()); };
                    buckets.push_back({dec(1), dec(2), dec(3), dec(4), dec(5), dec(6), dec(7)});
                }
                rows.close();
                // The changed suggestion differs from round to round: 0, 10, 20, 30 and 40. It is
                // set before the recalculation, which starts from this first bucket, index 0.
                buckets[0].suggested = db::Decimal(round * 10);
                // 100 and 150 repeat the reorder level and quantity that fillPlanning gives every
                // item, and 10 is one of the multiples it hands out.
                inventory::RecalculateProjection(buckets, 0, db::Decimal(100), db::Decimal(150), db::Decimal(10));
                db::Query write(&d,
                                QStringLiteral("update INVREPLENISHMENTDETAIL set SUPPLYOPENINGQTY = :O, "
                                               "CALCPROJECTEDQTY = :P, CALCSUGGESTEDQTY = :S, CALCCLOSINGQTY = :C "
                                               "where SYSUNIQUEID = :ID"),
                                &t);
                // Writes every bucket back, changed or not, which keeps the work equal to the
                // plain side's one update for each row. Purchases, assemblies and demand are
                // inputs and are not written.
                for (std::size_t i = 0; i < buckets.size(); ++i) {
                    write.setParam(QStringLiteral("O"), buckets[i].opening.toDouble());
                    write.setParam(QStringLiteral("P"), buckets[i].projected.toDouble());
                    write.setParam(QStringLiteral("S"), buckets[i].suggested.toDouble());
                    write.setParam(QStringLiteral("C"), buckets[i].closing.toDouble());
                    write.setParam(QStringLiteral("ID"), ids[i]);
                    write.execute();
                }
            });
        }));
        // The same statement on the same rows, with the ids read in the same way, but with no
        // buckets built and nothing calculated. The ratio therefore shows what the decimals and
        // the chain add.
        updates.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                std::vector<qint64> ids;
                db::Query rows(&d,
                               QStringLiteral("select SYSUNIQUEID from INVREPLENISHMENTDETAIL where ITEMCODE = :I "
                                              "order by REQUIREMENTDATE"),
                               &t);
                rows.setParam(QStringLiteral("I"), item);
                rows.execute();
                while (rows.next())
                    ids.push_back(rows.value(0).toLongLong());
                rows.close();
                db::Query write(&d,
                                QStringLiteral("update INVREPLENISHMENTDETAIL set SUPPLYOPENINGQTY = :O, "
                                               "CALCPROJECTEDQTY = :P, CALCSUGGESTEDQTY = :S, CALCCLOSINGQTY = :C "
                                               "where SYSUNIQUEID = :ID"),
                                &t);
                for (qint64 id : ids) {
                    // The round number goes into all four columns, so the values differ from those
                    // of the round before. After the last round the item's rows hold 4 in each,
                    // and they stay so for the steps below.
                    for (const char *p : {"O", "P", "S", "C"})
                        write.setParam(QString::fromLatin1(p), double(round));
                    write.setParam(QStringLiteral("ID"), id);
                    write.execute();
                }
            });
        }));
    }
    bench::report("replenishment_recalc_s", bench::median(recalc), "s");
    bench::report("replenishment_recalc_ratio", bench::median(recalc) / bench::median(updates), "x");

    // "Select All Items" against a plain update of the same column.
    std::vector<double> selectAll, plainUpdate;
    // Puts every item back to unselected before each timed update, outside the timing. The count
    // that follows the commit visits the rows, so old versions from the last update can be cleared
    // before the next one is timed.
    const auto deselect = [&] {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 0"), {}, &t);
        });
        valueOf(d, QStringLiteral("select count(*) from INVREPLENISHMENTITEMS"));
    };
    for (int round = 0; round < kRounds; ++round) {
        deselect();
        // Has no condition and so touches every item row, whereas the other side changes the items
        // with a positive total. The ratio can therefore fall below 1.
        plainUpdate.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 1"), {}, &t);
            });
        }));
        deselect();
        selectAll.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                // The second condition is the list's own filter, the one used for the first page,
                // joined to the rule that the total be above 0. The first already implies it, but
                // the statement is timed with both.
                db::execSql(d,
                            QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 1 "
                                           "where TOTALSUGGESTEDQTY > 0 and TOTALSUGGESTEDQTY <> 0"),
                            {}, &t);
            });
        }));
    }
    bench::report("replenishment_selectall_ratio", bench::median(selectAll) / bench::median(plainUpdate), "x");

    // Accepting every item, against the plain inserts of the same rows.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The last round above left just the items with a positive total selected. This selects
        // the rest as well, so both sides of the accepting below start from the full list.
        db::execSql(d, QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 1"), {}, &t);
    });
    // Deletes the requirements that came from replenishment and leaves those of any other origin.
    // The count afterwards serves the same purpose as in deselect.
    const auto clearRequirements = [&] {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("delete from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish'"), {}, &t);
        });
        valueOf(d, QStringLiteral("select count(*) from ORDERREQUIREMENTS"));
    };
    std::vector<double> accept, inserts;
    // Three rounds here, each with the plain inserts first and the procedure second, and the table
    // cleared before both.
    for (int round = 0; round < 3; ++round) {
        clearRequirements();
        inserts.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                // One requirement for each week with a suggestion above 0. The order date is the
                // week's date less the lead time: with 14 days, the week of 2031-03-17 is ordered
                // on 2031-03-03. The join is by item code alone, which holds because the tables
                // contain the results of a single run.
                db::execSql(d,
                            QStringLiteral(
                                "insert into ORDERREQUIREMENTS (REQUIREDDATE, DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, "
                                "DEMANDCODEDESCRIPTION, DEMANDQTY, DEMANDUNIT, SUPPLYFROM, SUPPLYORDERDATE, SUPPLYNAME, "
                                "SUPPLYQTY, SUPPLYUNIT, SUPPLYUNITPRICE, LINESELECTED, HEADERSYSUNIQUEID) "
                                "select cast(D.REQUIREMENTDATE as date), 'Replenish', 'Item Code', I.ITEMCODE, "
                                "I.ITEMDESCRIPTION, D.CALCSUGGESTEDQTY, 'EA', I.SOURCEDBY, "
                                "dateadd(-I.LEADTIME day to cast(D.REQUIREMENTDATE as date)), I.SOURCESUPPLIER, "
                                "D.CALCSUGGESTEDQTY, 'EA', 1.25, 0, D.SYSUNIQUEID "
                                "from INVREPLENISHMENTITEMS I join INVREPLENISHMENTDETAIL D on D.ITEMCODE = I.ITEMCODE "
                                "where I.ITEMSELECTED = 1 and D.CALCSUGGESTEDQTY > 0"),
                            {}, &t);
            });
        }));
        // Without this the procedure would run with the plain side's requirements already in the
        // table, for the same items and weeks.
        clearRequirements();
        accept.push_back(seconds([&] {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("execute procedure CREATE_REPLENISHREQUIREMENTS"), {}, &t);
            });
        }));
    }
    // Counts what the last call of the procedure made, as the table was cleared just before it and
    // not since.
    bench::note("replenishment_requirements",
                valueOf(d, QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish'"))
                    .toDouble(),
                "rows");
    bench::report("replenishment_accept_s", bench::median(accept), "s");
    bench::report("replenishment_accept_ratio", bench::median(accept) / bench::median(inserts), "x");
    // Closes the database while its file still exists; the temporary directory is removed when the
    // function returns.
    d.close();
    return 0;
}
