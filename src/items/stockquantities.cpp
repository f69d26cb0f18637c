// How much of an item is on hand, available and free, in one place or under
// one serial number, and where a serial number is. The running totals are
// the database's (item and item-site rows, stock rows, procedures); each
// routine is one statement or one procedure call, asked afresh every time,
// because another workstation's movement may change them at once.

#include "items/itemservices.h"

#include "core/fieldlookups.h"
#include "items/ownprocedure.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace items {

namespace {

// The statement joins the shared read transaction, so callers close their query but neither commit
// nor roll back.
db::Query companyQuery(const QString &Sql)
{
    return db::Query(&core::companyDatabase(), Sql, core::companyReadTransaction());
}

// The condition on the stock rows' places that are given (not blank after
// trimming); the values go to Params, never into the text.
QString placeCondition(const QString &Warehouse, const QString &Location, QVariantMap &Params)
{
    // The text begins with " and", so it can only follow an existing where condition. With both
    // places blank it stays empty and the statement covers the item's stock everywhere. Trimming
    // serves the test alone; the value is bound as given.
    QString condition;
    if (!Warehouse.trimmed().isEmpty()) {
        condition += QStringLiteral(" and WAREHOUSECODE = :WAREHOUSE");
        Params.insert(QStringLiteral("WAREHOUSE"), Warehouse);
    }
    if (!Location.trimmed().isEmpty()) {
        condition += QStringLiteral(" and LOCATIONCODE = :LOCATION");
        Params.insert(QStringLiteral("LOCATION"), Location);
    }
    return condition;
}

// A sum over no rows is one row holding null, not an empty result, so variantDouble settles what
// the callers get for an item without stock.
double sumOf(const QString &Sql, const QVariantMap &Params)
{
    return db::variantDouble(
        db::selectValue(core::companyDatabase(), Sql, Params, core::companyReadTransaction()));
}

} // namespace

// Returns false, with every output left as it was, when the item (or the item at that site) has no
// row; callers must not read the outputs then.
bool GetItemStockQuantities(const QString &ItemCode, bool BySite, const QString &SiteName, QString &OnHandText,
                            QString &StockUnit, double &OnHand, QString &AvailableText, double &Free)
{
    // Asking by site with a blank site name falls back to the totals on the item's own row.
    const bool site = BySite && !SiteName.trimmed().isEmpty();
    // The site row and its item's unit in one statement; the unit is read
    // again ignoring case only when the item's code is kept in another case.
    db::Query q = companyQuery(
        site ? QStringLiteral("select S.ONHANDQTY, I.ITEMUNIT, S.AVAILABLEQTY, S.FREEQTY from ITEMSITEMASTER S "
                              "left join ITEMMASTER I on I.ITEMCODE = S.ITEMCODE "
                              "where S.ITEMCODE = :ITEMCODE and S.SITENAME = :SITENAME")
             : QStringLiteral("select ONHANDQTY, ITEMUNIT, AVAILABLEQTY, FREEQTY from ITEMMASTER "
                              "where ITEMCODE = :ITEMCODE"));
    q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
    // SITENAME is bound only for the site statement, since the other one has no such parameter.
    if (site)
        q.setParam(QStringLiteral("SITENAME"), SiteName);
    q.execute();
    if (!q.next()) {
        q.close();
        return false;
    }
    // The values are copied out before the query is closed, because the unit may need a second
    // read and the row is gone by then.
    const QVariant onHand = q.value(0);
    QVariant unit = q.value(1);
    const QVariant available = q.value(2);
    const QVariant free = q.value(3);
    q.close();
    if (site && db::isNullValue(unit))
        unit = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), ItemCode,
                                        QStringLiteral("ITEMCODE"), true);
    OnHandText = db::variantText(onHand);
    OnHand = db::variantDouble(onHand);
    Free = db::variantDouble(free);
    AvailableText = db::variantText(available);
    StockUnit = db::variantText(unit);
    return true;
}

// All four values must match exactly. A blank warehouse or location does not mean any place here,
// as it does in placeCondition, and a stock row whose place is null never matches.
double GetLocationInventoryQty(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                               const QString &Location)
{
    return sumOf(QStringLiteral("select sum(INVENTORYQTY) from INVENTORY where ITEMCODE = :ITEMCODE and "
                                "INVENTORYUNIT = :UNIT and WAREHOUSECODE = :WAREHOUSE and LOCATIONCODE = :LOCATION"),
                 {{QStringLiteral("ITEMCODE"), ItemCode},
                  {QStringLiteral("UNIT"), Unit},
                  {QStringLiteral("WAREHOUSE"), Warehouse},
                  {QStringLiteral("LOCATION"), Location}});
}

// Adds up the serial number's stock in every warehouse and location, whatever unit each row is
// kept in.
double GetSerialInventoryQty(const QString &ItemCode, const QString &SerialNo)
{
    return sumOf(QStringLiteral("select sum(INVENTORYQTY) from INVENTORY where ITEMCODE = :ITEMCODE and "
                                "SERIALNO = :SERIALNO"),
                 {{QStringLiteral("ITEMCODE"), ItemCode}, {QStringLiteral("SERIALNO"), SerialNo}});
}

bool GetSerialLocation(const QString &ItemCode, const QString &SerialNo, QString &Warehouse, QString &Location)
{
    const QVariantMap out = runOwnProcedure(QStringLiteral("RETURN_SERIALLOCATION"), {ItemCode, SerialNo});
    // Anything but 1 means the serial number was not found; Warehouse and Location then keep what
    // the caller had in them.
    if (db::variantInt64(out.value(QStringLiteral("SERIALNUMBEREXISTS"))) != 1)
        return false;
    Warehouse = db::variantText(out.value(QStringLiteral("WAREHOUSECODE")));
    Location = db::variantText(out.value(QStringLiteral("LOCATIONCODE")));
    return true;
}

// Looks the serial numbers up in order and stops at the first one not held. Missing receives its
// index counted from zero, or -1 when all are held. For A, B, C with B not held, Missing is 1 and
// the list has A's place alone, so on a stop the list's size equals Missing.
QList<SerialPlace> GetSerialLocations(const QString &ItemCode, const QStringList &Serials, qsizetype &Missing)
{
    Missing = -1;
    QList<SerialPlace> places;
    places.reserve(Serials.size());
    // One query serves all the serial numbers, given new parameters on each turn. Its results are
    // read by position (flag, warehouse, location), so the order of the procedure's output
    // parameters matters here, while GetSerialLocation reads them by name.
    db::Query q = companyQuery(QStringLiteral("execute procedure RETURN_SERIALLOCATION(:ITEMCODE, :SERIALNO)"));
    for (qsizetype k = 0; k < Serials.size(); ++k) {
        q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
        q.setParam(QStringLiteral("SERIALNO"), Serials.at(k));
        q.execute();
        const bool held = db::variantInt64(q.value(0)) == 1;
        SerialPlace place{db::variantText(q.value(1)), db::variantText(q.value(2))};
        // Closed before the check, so that neither the early exit nor the next execute meets an
        // open result.
        q.close();
        if (!held) {
            Missing = k;
            break;
        }
        places << place;
    }
    return places;
}

// Answers 0, 1 or 2, where 2 stands for two or more: an item with 40 matching rows gives 2. That
// is enough to tell a single record from several without reading them all; it is not a true count.
int CountInventoryRecords(const QString &ItemCode, const QString &Warehouse, const QString &Location)
{
    QVariantMap params{{QStringLiteral("ITEMCODE"), ItemCode}};
    const QString condition = placeCondition(Warehouse, Location, params);
    db::Query q =
        companyQuery(QStringLiteral("select first 2 1 from INVENTORY where ITEMCODE = :ITEMCODE") + condition);
    // The map holds just the parameters named in the text, because placeCondition adds each
    // condition together with its value.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    int rows = 0;
    while (rows < 2 && q.next())
        ++rows;
    q.close();
    return rows;
}

// Gives the unit and id of the matching stock row with the lowest SYSUNIQUEID; the ordering keeps
// the choice the same from call to call when several rows match. Without a match the id is 0 and
// Unit is emptied.
qint64 GetInventoryUnit(const QString &ItemCode, const QString &Warehouse, const QString &Location, QString &Unit)
{
    QVariantMap params{{QStringLiteral("ITEMCODE"), ItemCode}};
    const QString condition = placeCondition(Warehouse, Location, params);
    db::Query q = companyQuery(QStringLiteral("select first 1 SYSUNIQUEID, INVENTORYUNIT from INVENTORY "
                                              "where ITEMCODE = :ITEMCODE") +
                               condition + QStringLiteral(" order by SYSUNIQUEID"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    qint64 id = 0;
    Unit.clear();
    if (q.next()) {
        id = db::variantInt64(q.value(0));
        Unit = db::variantText(q.value(1));
    }
    q.close();
    return id;
}

double GetFreeStockQty(const QString &OrderKind, const QString &ItemCode, bool InventoryForSite,
                       const QString &SiteName, double LineId, const QDate &OrderDate, const QDate &RequiredDate)
{
    // The arguments go by position in the procedure's order: LineId and the two dates come before
    // the site flag, and the site name is last. The name is sent even when the flag is 0.
    const QVariantMap out =
        runOwnProcedure(QStringLiteral("RETURN_FREESTOCKQTY"),
                     {OrderKind, ItemCode, LineId, OrderDate, RequiredDate, InventoryForSite ? 1 : 0, SiteName});
    return db::variantDouble(out.value(QStringLiteral("THEFREEQTY")));
}

bool IsFreeStockDateBased()
{
    const QString word =
        core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("FREESTOCKDATETYPE"));
    // The comparison is exact, case included; another word, or no word, means the free stock does
    // not depend on dates.
    return word == QLatin1String("By Order Date") || word == QLatin1String("By Required Date");
}

int GetKitsetAvailableQty(const QString &KitsetCode)
{
    // Kitsets are counted in whole numbers, so the answer is read as an integer, unlike the other
    // quantities here.
    return int(db::variantInt64(
        runOwnProcedure(QStringLiteral("KITSETS_AVAILABLE"), {KitsetCode})
            .value(QStringLiteral("THEAVAILABLEQTY"))));
}

double GetQtyOnHandForMRPBySite(const QString &ItemCode, const QString &SiteName, bool BySite)
{
    // The procedure takes no flag for the site: when BySite is false an empty name is sent,
    // whatever SiteName holds.
    const QVariantMap out = runOwnProcedure(QStringLiteral("GET_QTYONHANDFORMRPBYSITE"),
                                         {ItemCode, BySite ? SiteName : QString()});
    return db::variantDouble(out.value(QStringLiteral("THEQTYONHAND")));
}

double GetOnHandQtyForPackSize(const QString &ItemCode)
{
    return db::variantDouble(
        runOwnProcedure(QStringLiteral("GET_ONHANDQTYFORPACKSIZE"), {ItemCode})
            .value(QStringLiteral("BATCHONHANDQTY")));
}

void GetRentalSummary(const QString &ItemCode, bool SpecificSite, const QString &SiteName, const QDateTime &Start,
                      const QDateTime &End, QString &OpeningBalance, QString &OutQty, QString &InQty,
                      QString &ClosingBalance)
{
    // One call yields all four figures, so balances and movements share the same period and choice
    // of site. The procedure expects the dates before the site flag and name.
    const QVariantMap out =
        runOwnProcedure(QStringLiteral("RETURN_RENTALSUMMARY"),
                              {ItemCode, Start, End, SpecificSite ? 1 : 0, SiteName});
    OpeningBalance = db::variantText(out.value(QStringLiteral("OPENINGBALANCE")));
    OutQty = db::variantText(out.value(QStringLiteral("OUTQTY")));
    InQty = db::variantText(out.value(QStringLiteral("INQTY")));
    ClosingBalance = db::variantText(out.value(QStringLiteral("CLOSINGBALANCE")));
}

void GenerateOrderAvailability()
{
    runOwnProcedure(QStringLiteral("ORDERAVAILABILITY_GENERATE"), {});
}

} // namespace items

namespace items {

// The newest replenishment alone decides: latest creation date first, undated rows last, the
// higher SYSUNIQUEID on a tie. An older one still marked InProgress beneath a newer finished one
// does not count, and an empty table gives false.
bool IsReplenishmentInProgress()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 REPLENISHSTATUS from INVREPLENISHMENT "
                                          "order by SYSDATECREATED desc nulls last, SYSUNIQUEID desc"),
                           {}, core::companyReadTransaction())
               .toString()
           == QLatin1String("InProgress");
}

QDateTime GetReplenishmentRequirementDate(const QString &Which)
{
    // Only the exact word asks for the earliest date.
    const QVariant v = db::selectValue(
        core::companyDatabase(),
        Which == QLatin1String("Min") ? QStringLiteral("select min(REQUIREMENTDATE) from INVREPLENISHMENTDETAIL")
                                      : QStringLiteral("select max(REQUIREMENTDATE) from INVREPLENISHMENTDETAIL"),
        {}, core::companyReadTransaction());
    // The minimum or maximum of an empty table is null, which becomes an invalid QDateTime;
    // callers must check isValid before using it.
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// The day after the item's last forecast, or today when it has none: a last forecast on 30 June
// gives 1 July. The result may lie in the past when the forecasts ended long ago.
QDate GetNextForecastDate(const QString &ItemCode)
{
    const QVariant last = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select max(FORECASTDATE) from INVENTORYDAILYFORECAST where ITEMCODE = :ITEMCODE"),
        {{QStringLiteral("ITEMCODE"), ItemCode}}, core::companyReadTransaction());
    if (last.isNull() || !last.toDate().isValid())
        return QDate::currentDate();
    return last.toDate().addDays(1);
}

void RecalculateItemLevelCodes()
{
    // This changes data, so it runs in a transaction of its own instead of the shared read
    // transaction; passing &t is what ties the statement to it.
    db::runInOwnTransaction(core::companyDatabase(), [](db::Transaction &t) {
        db::execSql(core::companyDatabase(), QStringLiteral("execute procedure CALCULATE_LEVELCODEALL"), {}, &t);
    });
}

// The highest level code is enough to decide: one item above 0 gives true, and items that are all
// at 0 give false.
bool ItemLevelCodesExist()
{
    return db::variantDouble(db::selectValue(core::companyDatabase(),
                                             QStringLiteral("select max(LEVELCODE) from ITEMMASTER"), {},
                                             core::companyReadTransaction()))
           > 0;
}

} // namespace items
