/*
 * Applies the restocking rules through short reads of the company database, plus one insert. The
 * validators hand back text: an empty string lets the record through, and anything else is the
 * refusal to show. A line is first copied out of its dataset into plain values and then checked,
 * so the check itself works on values and queries the database only for the duplicate test. The
 * pick functions use the line's unique id to tie stock rows to a line, and creating picks runs in
 * its own transaction.
 */
#include "inventory/restockrules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace inventory {

void GetOnlyItemUnit(const QString &ItemCode, QString &Unit)
{
    // Cleared before the test, so an item with no unit or with several leaves the caller an empty
    // unit and not the one it passed in.
    Unit.clear();
    if (common::CheckRowCountByKey(QStringLiteral("ITEMUNITS"), QStringLiteral("ITEMCODE"), ItemCode,
                                   QStringLiteral("OnlyOne")))
        items::GetItemOnlyUnit(ItemCode, Unit);
}

QString ValidateInventoryTemplate(const QString &TemplateCode, const QString &Description)
{
    // The first failing check answers, so with both fields blank only the template message comes
    // back. Text of spaces alone counts as blank.
    if (TemplateCode.trimmed().isEmpty())
        return QStringLiteral("Please enter a Template");
    if (Description.trimmed().isEmpty())
        return QStringLiteral("Please select a Description");
    return QString();
}

QString ValidateTemplateLevel(const QString &ItemCode, const QString &Unit)
{
    // Looks for an ITEMUNITS row of this item and unit; exactOnly chooses between the exact
    // comparison and the looser one.
    const auto unitOfItem = [&](bool exactOnly) {
        return common::RecordExistsByTwoKeys(QStringLiteral("ITEMUNITS"), QStringLiteral("ITEMCODE"),
                                             QStringLiteral("TOUNIT"), ItemCode, Unit, exactOnly);
    };
    // A blank unit is refused without a query. The looser lookup runs only when the exact one
    // finds nothing, so a correctly spelled unit costs a single read.
    if (!Unit.trimmed().isEmpty() && (unitOfItem(true) || unitOfItem(false)))
        return QString();
    return QStringLiteral("The unit is not correct for this item, please select another");
}

ReStockLineValues ReStockLineValuesOf(db::DataSet &Line, int BatchNo, bool Inserting)
{
    ReStockLineValues v;
    // Trimmed here because the same value feeds the tracked lookup below and later the duplicate
    // check. The unit is taken as it stands.
    v.item = Line.fieldByName(QStringLiteral("ITEMCODE")).asString().trimmed();
    v.unit = Line.fieldByName(QStringLiteral("INVENTORYUNIT")).asString();
    v.transferQty = Line.fieldByName(QStringLiteral("TRANSFERQTY")).asDouble();
    v.onHandQty = Line.fieldByName(QStringLiteral("ONHANDQTY")).asDouble();
    // Depends on the item read above, so it has to come after it. A blank item counts as untracked
    // and is not looked up.
    v.tracked = !v.item.isEmpty() && items::IsItemTracked(v.item);
    v.inserting = Inserting;
    v.batchNo = BatchNo;
    return v;
}

QString ValidateReStockLine(const ReStockLineValues &Line)
{
    if (Line.transferQty < 0)
        return QStringLiteral("You may only enter a positive qty");
    // With 5 on hand, a transfer of 8 is refused for an untracked item and passes for a tracked
    // one. Exactly 5 passes, and 0 passes even when the quantity on hand is negative.
    if (Line.transferQty != 0 && !Line.tracked && Line.transferQty > Line.onHandQty)
        return QStringLiteral("You do not have enough stock on hand to transfer this amount");
    // Asked for new lines only: a line that is already stored would find itself and be refused as
    // its own duplicate.
    if (Line.inserting && ReStockLineExists(Line.batchNo, Line.item, Line.unit))
        return QStringLiteral("Sorry - Duplicates are not allowed");
    return QString();
}

bool ReStockLineExists(int BatchNo, const QString &ItemCode, const QString &Unit)
{
    // A blank unit is sent as null, and "is not distinct from" lets null match null, which "="
    // would not. Two lines of one item without a unit therefore count as duplicates. The selected
    // 1 only signals that a row exists.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 1 from INVENTORYBATCHLINES where INVENTORYBATCHNO = :N "
                                          "and ITEMCODE = :ITEM and INVENTORYUNIT is not distinct from :UNIT"),
                           {{QStringLiteral("N"), BatchNo},
                            {QStringLiteral("ITEM"), ItemCode},
                            {QStringLiteral("UNIT"), Unit.isEmpty() ? QVariant() : QVariant(Unit)}},
                           core::companyReadTransaction())
        .isValid();
}

bool BatchHasTransferQty(int BatchNo)
{
    // Coalesce makes a null quantity count as 0, and a negative one counts as a quantity.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 1 from INVENTORYBATCHLINES where INVENTORYBATCHNO = :N "
                                          "and coalesce(TRANSFERQTY, 0) <> 0"),
                           {{QStringLiteral("N"), BatchNo}}, core::companyReadTransaction())
        .isValid();
}

QString ReStockPickerSql(bool WithLocation, bool ItemOnly)
{
    // The source warehouse always narrows the list: a location code may be
    // used in more than one warehouse.
    const QString answer = ItemOnly
                               ? QStringLiteral("INVENTORYUNIT || ';' || WAREHOUSECODE || ';' || LOCATIONCODE")
                               : QStringLiteral("ITEMCODE || ';' || INVENTORYUNIT || ';' || WAREHOUSECODE || ';' || "
                                                "LOCATIONCODE");
    // The caller must bind :WH in every case, :LOC only with WithLocation and :ITEM only with
    // ItemOnly. With ItemOnly alone the filter reads "WAREHOUSECODE = :WH and ITEMCODE = :ITEM".
    // Grouping by item, place and unit adds up stock rows that differ only in serial or batch
    // number.
    return QStringLiteral("select %1 as PICKKEY, ITEMCODE, INVENTORYUNIT, sum(INVENTORYQTY) as QTY, WAREHOUSECODE, "
                          "LOCATIONCODE from INVENTORY where WAREHOUSECODE = :WH%2%3 "
                          "group by ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT "
                          "order by ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT")
        .arg(answer, WithLocation ? QStringLiteral(" and LOCATIONCODE = :LOC") : QString(),
             ItemOnly ? QStringLiteral(" and ITEMCODE = :ITEM") : QString());
}

double GetPickedTransferQty(const QVariant &LineId)
{
    // A sum over no rows is null in SQL; coalesce turns it into 0, so a line without picks answers
    // 0.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select coalesce(sum(TRANSFERQTY), 0) from INVENTORYBATCHLPICK "
                                          "where HEADERSYSUNIQUEID = :LINE"),
                           {{QStringLiteral("LINE"), LineId}}, core::companyReadTransaction())
        .toDouble();
}

int CreateReStockPicks(const QVariant &LineId, const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                       const QString &Location)
{
    // A transaction of its own, so the picks are committed when the function returns, whatever the
    // caller's other work does.
    db::Transaction own(&core::companyDatabase());
    own.start();
    try {
        // Picks are made once per line; the stock rows of the source
        // warehouse and location only.
        const int made = db::execSql(
            core::companyDatabase(),
            QStringLiteral("insert into INVENTORYBATCHLPICK (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                           "ONHANDQTY, TRANSFERQTY, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, "
                           "ITEMSIZE, HEADERSYSUNIQUEID) "
                           "select I.ITEMCODE, I.WAREHOUSECODE, I.LOCATIONCODE, I.INVENTORYUNIT, I.INVENTORYQTY, 0, "
                           "I.SERIALNO, nullif(I.EXPIRYDATE, date '1899-12-30'), I.BATCHNO, I.REVISIONNO, "
                           "I.ITEMGRADE, I.ITEMCOLOUR, I.ITEMSIZE, :LINE from INVENTORY I "
                           "where I.ITEMCODE = :ITEM and I.INVENTORYUNIT = :UNIT and I.WAREHOUSECODE = :WH "
                           "and I.LOCATIONCODE = :LOC "
                           "and not exists (select 1 from INVENTORYBATCHLPICK P where P.HEADERSYSUNIQUEID = :LINE) "
                           "order by I.SYSUNIQUEID"),
            {{QStringLiteral("LINE"), LineId},
             {QStringLiteral("ITEM"), ItemCode},
             {QStringLiteral("UNIT"), Unit},
             {QStringLiteral("WH"), Warehouse},
             {QStringLiteral("LOC"), Location}},
            &own);
        // A second call for the same line inserts nothing, because of the "not exists" test, and
        // returns 0. Each new pick starts with a transfer quantity of 0, and an expiry date of
        // 1899-12-30 is stored as null.
        own.commit();
        return made;
    } catch (...) {
        // Rolled back only while the transaction is still open, and then the original exception
        // goes on to the caller.
        if (own.inTransaction())
            own.rollback();
        throw;
    }
}

} // namespace inventory
