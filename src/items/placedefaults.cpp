// Where a line's stock comes from and goes to by default (the item's places,
// overall or per site, the order header's when it overrides them, the only
// warehouse or location when there is just one), and the reorder settings
// replenishment reads, overall or for one site.

#include "items/itemservices.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "items/ownprocedure.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <array>

namespace items {

namespace {

// The order kinds and their header tables: a fixed list, so the text of a
// kind never reaches a statement.
struct OrderHeader {
    // Compared exactly, case included, with the order kind a caller passes.
    const char *kind;
    const char *table;
    bool receipt; // the header keeps receipt places too
};
constexpr std::array<OrderHeader, 3> kOrderHeaders{{
    {"Sales", "SALESHEADER", false},
    {"Job", "JOBHEADER", false},
    {"Assembly", "ASSEMBLYHEADER", true},
}};

// Null for a kind that is not in the list, which the callers take as "no such order". The pointer
// leads into the constant array, so it stays valid and is not to be deleted.
const OrderHeader *orderHeader(const QString &OrderKind)
{
    for (const OrderHeader &h : kOrderHeaders)
        if (OrderKind == QLatin1String(h.kind))
            return &h;
    return nullptr;
}

// The four place outputs of GET_ITEMSITEWHLOC and GET_ITEMSITEWHLOCRES, run
// in a committed transaction of their own.
void runPlaceProcedure(const QString &Procedure, const QVariantList &Inputs, QString &IssueWarehouse,
                       QString &IssueLocation, QString &ReceiptWarehouse, QString &ReceiptLocation)
{
    // The outputs are picked by name from a map whose keys are case sensitive, so each text here
    // must match the procedure's output name to the letter. All four references are overwritten,
    // whatever they held.
    const QVariantMap out = runOwnProcedure(Procedure, Inputs);
    IssueWarehouse = db::variantText(out.value(QStringLiteral("THEISSUEWAREHOUSE")));
    IssueLocation = db::variantText(out.value(QStringLiteral("THEISSUELOCATION")));
    ReceiptWarehouse = db::variantText(out.value(QStringLiteral("THERECEIPTWAREHOUSE")));
    ReceiptLocation = db::variantText(out.value(QStringLiteral("THERECEIPTLOCATION")));
}

// The code of the only row of Sql (Params bound), or empty when there is
// none or more than one.
QString onlyCode(const QString &Sql, const QVariantMap &Params)
{
    // Sql should ask for "first 2" rows: the second one is what tells a single code from several,
    // and reading further would gain nothing.
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QString code;
    if (q.next()) {
        code = db::variantText(q.value(0));
        // A second row means there is a choice to make, so no code is offered. One warehouse MAIN
        // gives "MAIN"; MAIN and SPARE give an empty text.
        if (q.next())
            code.clear();
    }
    q.close();
    return code;
}

// The first row of the per-site columns: the item's row of the site when
// BySite and the site is given and the row exists, else the item's own; an
// empty list for a missing item.
QVariantList siteOrItemRow(bool BySite, const QString &ItemCode, const QString &SiteName, const QString &Columns)
{
    // The flag site has to agree with the statement: it says whether there is a :SITENAME to bind.
    // The row is copied out before the query closes, in the order of Columns.
    auto read = [&](const QString &Sql, bool site) {
        db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
        q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
        if (site)
            q.setParam(QStringLiteral("SITENAME"), SiteName);
        q.execute();
        QVariantList row;
        if (q.next())
            for (int c = 0; c < q.columnCount(); ++c)
                row << q.value(c);
        q.close();
        return row;
    };
    // A blank site name is treated like BySite = false and goes straight to the item's own row.
    if (BySite && !SiteName.trimmed().isEmpty()) {
        QVariantList row = read(QStringLiteral("select %1 from ITEMSITEMASTER where ITEMCODE = :ITEMCODE and "
                                               "SITENAME = :SITENAME")
                                    .arg(Columns),
                                true);
        // What counts is that the site has a row, not what is in it: a null column of the site's
        // row is not filled in from ITEMMASTER.
        if (!row.isEmpty())
            return row;
    }
    return read(QStringLiteral("select %1 from ITEMMASTER where ITEMCODE = :ITEMCODE").arg(Columns), false);
}

} // namespace

// The item's own default comes first, then the company's single warehouse. With several warehouses
// and no default, Warehouse comes back empty and the caller has to ask.
void GetItemDefaultWarehouse(const QString &ItemCode, bool Issue, QString &Warehouse)
{
    Warehouse = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"),
                                         Issue ? QStringLiteral("DEFAULTISSUEWHOUSE")
                                               : QStringLiteral("DEFAULTRECEIPTWHOUSE"),
                                         ItemCode, QStringLiteral("ITEMCODE"), true);
    if (Warehouse.trimmed().isEmpty())
        Warehouse = onlyCode(QStringLiteral("select first 2 WAREHOUSECODE from WAREHOUSEMASTER"), {});
}

// Warehouse narrows the fallback alone: a default location on the item is returned as it stands,
// without being compared with Warehouse. Otherwise the location is filled in when that warehouse
// has exactly one.
void GetItemDefaultLocation(const QString &ItemCode, const QString &Warehouse, bool Issue, QString &Location)
{
    Location = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"),
                                        Issue ? QStringLiteral("DEFAULTISSUELOCATION")
                                              : QStringLiteral("DEFAULTRECEIPTLOCATION"),
                                        ItemCode, QStringLiteral("ITEMCODE"), true);
    if (Location.trimmed().isEmpty())
        Location = onlyCode(QStringLiteral("select first 2 LOCATIONCODE from LOCATIONMASTER where "
                                           "WAREHOUSECODE = :WAREHOUSE"),
                            {{QStringLiteral("WAREHOUSE"), Warehouse}});
}

bool HasSingleWarehouseAndLocation()
{
    // Both tables have to pass. With more than one warehouse the answer is already no, and the
    // locations are not looked at.
    return common::CheckTableRowCount(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("OnlyOne")) &&
           common::CheckTableRowCount(QStringLiteral("LOCATIONMASTER"), QStringLiteral("OnlyOne"));
}

void GetItemSiteWarehouseLocation(const QString &ItemCode, const QString &SiteName, const QString &Context,
                                  QString &IssueWarehouse, QString &IssueLocation, QString &ReceiptWarehouse,
                                  QString &ReceiptLocation)
{
    // The inputs are bound by position, so their order here is the order of the procedure's
    // parameters; the same holds for the order variant below.
    runPlaceProcedure(QStringLiteral("GET_ITEMSITEWHLOC"), {ItemCode, SiteName, Context}, IssueWarehouse,
                      IssueLocation, ReceiptWarehouse, ReceiptLocation);
}

void GetItemSiteWarehouseLocationForOrder(const QString &ItemCode, const QString &SiteName, const QString &OrderKind,
                                          const QString &OrderNumber, QString &IssueWarehouse,
                                          QString &IssueLocation, QString &ReceiptWarehouse,
                                          QString &ReceiptLocation)
{
    // An unknown kind returns before the procedure runs and leaves the four places as the caller
    // set them, so a caller can fill in its own defaults beforehand.
    if (!orderHeader(OrderKind))
        return;
    runPlaceProcedure(QStringLiteral("GET_ITEMSITEWHLOCRES"), {ItemCode, SiteName, OrderKind, OrderNumber},
                      IssueWarehouse, IssueLocation, ReceiptWarehouse, ReceiptLocation);
}

// The result says whether the order overrides the item's places. The places are filled in from the
// header either way, so a caller must look at the result before using them. An unknown kind gives
// false and changes nothing; an order that is not found gives false and empties the places read.
bool GetOrderDefaultLocations(const QString &OrderKind, const QString &OrderNumber, QString &IssueWarehouse,
                              QString &IssueLocation, QString &ReceiptWarehouse, QString &ReceiptLocation)
{
    const OrderHeader *header = orderHeader(OrderKind);
    if (!header)
        return false;
    // The columns are read back by position below: 0 is the override flag, 1 and 2 the issue
    // places, 3 and 4 the receipt places. A new column belongs at the end, or the numbers have to
    // move with it.
    QString sql = QStringLiteral("select OVERRIDELOCATIONS, DEFAULTISSUEWAREHOUSE, DEFAULTISSUELOCATION");
    if (header->receipt)
        sql += QStringLiteral(", DEFAULTRECEIPTWAREHOUSE, DEFAULTRECEIPTLOCATION");
    sql += QStringLiteral(" from %1 where ORDERNUMBER = :ORDERNUMBER").arg(QLatin1String(header->table));
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    const bool found = q.next();
    // Reads from the open query, so each use has to come before q.close().
    auto text = [&](int column) { return found ? db::variantText(q.value(column)) : QString(); };
    const bool overrides = found && db::variantInt64(q.value(0)) == 1;
    IssueWarehouse = text(1);
    IssueLocation = text(2);
    // A sales or job header has no receipt columns in the statement, so for those kinds the two
    // receipt outputs stay as they were passed in.
    if (header->receipt) {
        ReceiptWarehouse = text(3);
        ReceiptLocation = text(4);
    }
    q.close();
    return overrides;
}

void GetItemDefaultReceiptWarehouse(const QString &ItemCode, QString &Warehouse, QString &Location)
{
    // Warehouse and location come from the same row, so they belong together. The order by
    // SYSUNIQUEID settles which row counts when the item has several.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION from ITEMSITEDEFAULTS "
                               "where ITEMCODE = :ITEMCODE order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
    q.execute();
    const bool found = q.next();
    Warehouse = found ? db::variantText(q.value(0)) : QString();
    Location = found ? db::variantText(q.value(1)) : QString();
    q.close();
}

void GetItemDefaultReceiptLocation(const QString &ItemCode, const QString &ReceiptWarehouse, QString &Location)
{
    // Looks for the location that goes with one given warehouse, again taking the row with the
    // lowest SYSUNIQUEID when there are several.
    Location = db::variantText(db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 DEFAULTRECEIPTLOCATION from ITEMSITEDEFAULTS where ITEMCODE = :ITEMCODE and "
                       "DEFAULTRECEIPTWHOUSE = :WAREHOUSE order by SYSUNIQUEID"),
        {{QStringLiteral("ITEMCODE"), ItemCode}, {QStringLiteral("WAREHOUSE"), ReceiptWarehouse}},
        core::companyReadTransaction()));
}

void GetItemReorderSettings(bool BySite, const QString &ItemCode, const QString &SiteName, double &ReorderLevel,
                            double &ReorderQty, double &ReorderMultiple)
{
    const QVariantList row =
        siteOrItemRow(BySite, ItemCode, SiteName, QStringLiteral("REORDERLEVEL, REORDERQTY, REORDERMULTIPLE"));
    // Positions 0, 1 and 2 follow the column list passed above. A missing item gives an empty
    // list, on which at() must not be called, so all three figures become 0.
    ReorderLevel = row.isEmpty() ? 0 : db::variantDouble(row.at(0));
    ReorderQty = row.isEmpty() ? 0 : db::variantDouble(row.at(1));
    ReorderMultiple = row.isEmpty() ? 0 : db::variantDouble(row.at(2));
}

int GetItemLeadTime(bool BySite, const QString &ItemCode, const QString &SiteName)
{
    const QVariantList row = siteOrItemRow(BySite, ItemCode, SiteName, QStringLiteral("LEADTIME"));
    // A missing item has a lead time of 0, which a caller cannot tell from a stored 0.
    return row.isEmpty() ? 0 : int(db::variantInt64(row.at(0)));
}

void GetItemPrimarySupplier(bool BySite, const QString &ItemCode, const QString &SiteName, QString &Supplier)
{
    // Follows the same site-then-item rule as the reorder settings; a missing item gives an empty
    // supplier.
    const QVariantList row = siteOrItemRow(BySite, ItemCode, SiteName, QStringLiteral("PRIMARYSUPPLIER"));
    Supplier = row.isEmpty() ? QString() : db::variantText(row.at(0));
}

} // namespace items
