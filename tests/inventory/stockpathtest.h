/*
 * Gives each test a newly created company with committed master rows, and helpers that write
 * through SQL and read the results back as short strings. The fixture makes one workstation for
 * itself, and a test can open another on the same path to compete with it. The helpers write only
 * movement, pick, order and delivery rows and never touch a stock quantity, so the figures read
 * afterwards come from what the database does on those writes. No helper commits after the setup,
 * so a test must commit before a second workstation can see its rows.
 */
#pragma once
// What the stock path's tests share: a fresh company reached through one
// attachment (a second one is a second workstation), a few items, the
// warehouse MAIN of "Head Office" with its locations, and the writes of
// movements, picks and deliveries as the screens write them.

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace stockpathtest {

// One workstation: an attachment with one transaction (read committed,
// no wait, as the screens write), rolled back unless committed.
class TestDb {
public:
    explicit TestDb(const QString &path)
    {
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        // Both defaults point at the one transaction, so reads see the workstation's own
        // uncommitted writes and a single commit or rollback covers everything it did.
        database.setDefaultTransaction(&transaction);
        database.setDefaultUpdateTransaction(&transaction);
    }
    ~TestDb()
    {
        // After a commit with no later statement there may be no transaction left to roll back,
        // hence the check.
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        return db::selectValue(database, sql, params, &transaction);
    }
    int exec(const QString &sql, const QVariantMap &params = {})
    {
        return db::execSql(database, sql, params, &transaction);
    }
    QStringList column(const QString &sql, const QVariantMap &params = {})
    {
        db::Query query(&database, sql, &transaction);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        query.execute();
        QStringList values;
        // Only the first column is kept, so callers join several fields with '|' in the SQL. Row
        // order is that of the query, so a test comparing lists needs an "order by".
        while (query.next())
            values << query.value(0).toString().trimmed();
        query.close();
        return values;
    }
    void commit() { transaction.commit(); }

    // Declared before the transaction, which is built with its address and is destroyed first.
    db::Database database;
    db::Transaction transaction{&database};
};

// The user's text of a refusal, or empty when the statement ran.
template <class F>
QString refusal(F &&write)
{
    // Only database errors count as a refusal; any other exception passes through and fails the
    // test. Nothing is rolled back here, so earlier writes of the same transaction stay and can be
    // compared after the refusal.
    try {
        write();
    } catch (const db::DbError &e) {
        return db::composedMessage(e, db::errorEventKind(e)).trimmed();
    }
    return QString();
}

// One movement row, with defaults for a plain stock take of item A at MAIN / A1. Tests name just
// the fields that differ, and designated initialisers must follow the declaration order, so moving
// a field breaks them.
struct Movement {
    QString item = QStringLiteral("A");
    QString warehouse = QStringLiteral("MAIN");
    QString location = QStringLiteral("A1");
    QString unit = QStringLiteral("EA");
    // Counted in the movement's own unit, negative for goods going out: 1 BOX of A stands for 12
    // EA.
    double qty = 0;
    // Cost per movement unit; left unset it is bound as null, not 0. A BOX at 36.0 is 3.0 per EA,
    // so on top of 12 EA at 2.0 the item's average becomes (24 + 36) / 24 = 2.5.
    QVariant cost;
    QString source = QStringLiteral("ADJUSTMENT");
    QString type = QStringLiteral("Stock Take");
    QVariant serial;
    QVariant batch;
    QVariant expiry;
};

class StockPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<TestDb>(path);
        // The tests lean on the gaps here as much as on the rows: S1 belongs to SIDE only, so
        // MAIN/S1 does not exist, and only A has a site row, so B can show one being created.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('A', 'Plain', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('SR', 'Serial', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                 "values ('B', 'Batch', 'EA', 'Active', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'BOX', 12)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SR', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B', 'EA', 1)",
                 "insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('B', 'LOT1')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('SIDE', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('SIDE', 'S1')",
                 "insert into ITEMSITEMASTER (ITEMCODE, SITENAME) values ('A', 'Head Office')"})
            d->exec(QLatin1String(sql));
        // Without this commit a second workstation would not see the master rows, and a rollback
        // would remove them.
        d->commit();
    }
    void TearDown() override
    {
        // The workstation goes first, so its open work is rolled back and its attachment closed
        // before the shared ones are.
        d.reset();
        testsupport::closeSharedAttachments();
    }

    // Writes through the fixture's own workstation unless another is given. The reference is fixed
    // as 'Test', which tests look for in the stock row's last adjustment.
    void move(const Movement &m, TestDb *on = nullptr)
    {
        (on ? on : d.get())
            ->exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                  "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                                  "LASTCOST, SERIALNO, BATCHNO, EXPIRYDATE) values (:S, :T, 'Test', current_date, :I, "
                                  ":W, :L, :U, :Q, :C, :SN, :BN, :E)"),
                   {{QStringLiteral("S"), m.source}, {QStringLiteral("T"), m.type}, {QStringLiteral("I"), m.item},
                    {QStringLiteral("W"), m.warehouse}, {QStringLiteral("L"), m.location},
                    {QStringLiteral("U"), m.unit}, {QStringLiteral("Q"), m.qty}, {QStringLiteral("C"), m.cost},
                    {QStringLiteral("SN"), m.serial}, {QStringLiteral("BN"), m.batch},
                    {QStringLiteral("E"), m.expiry}});
    }
    // "qty|allocated|free" of the item's stock rows at the place.
    QString stockAt(const QString &item, const QString &location = QStringLiteral("A1"))
    {
        // Sums over all units without converting, so 12 EA and 1 BOX read as 13. The coalesce
        // turns no rows into "0|0|0", where a null would blank the whole string. Only MAIN is
        // read.
        return d->value(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) || '|' || "
                                       "cast(coalesce(sum(ALLOCATEDQTY), 0) as integer) || '|' || "
                                       "cast(coalesce(sum(FREEQTY), 0) as integer) from INVENTORY where ITEMCODE = :I and "
                                       "WAREHOUSECODE = 'MAIN' and LOCATIONCODE = :L"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("L"), location}})
            .toString();
    }
    // "on hand|free|available" of the item, overall.
    QString itemFigures(const QString &item, const QString &table = QStringLiteral("ITEMMASTER"))
    {
        // The table name is spliced in because SQL cannot bind one as a parameter. ITEMSITEMASTER
        // is filtered by item alone, which suits items with a single site row.
        return d->value(QStringLiteral("select cast(ONHANDQTY as integer) || '|' || cast(FREEQTY as integer) || '|' || "
                                       "cast(AVAILABLEQTY as integer) from %1 "
                                       "where ITEMCODE = :I")
                            .arg(table),
                        {{QStringLiteral("I"), item}})
            .toString();
    }
    int movements(const QString &item)
    {
        // Counts history rows of every source, including movements of 0 and those posted by
        // deliveries and picks.
        return d->value(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ITEMCODE = :I"),
                        {{QStringLiteral("I"), item}})
            .toInt();
    }

    // A sales order and a delivery of it, with one line each.
    void delivery(int number, const QString &status = QStringLiteral("Planned"))
    {
        // Matching on the order number lets several deliveries share order SO310 without a
        // duplicate.
        d->exec(QStringLiteral("update or insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) "
                               "values ('SO310', 'Harbour', 'Open') matching (ORDERNUMBER)"));
        d->exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS, "
                               "DELIVERYCUSTOMER) values (:N, 'SO310', :S, 'Harbour')"),
                {{QStringLiteral("N"), number}, {QStringLiteral("S"), status}});
    }
    void pick(TestDb &on, const QVariant &deliveryNo, const QString &item, double qty, const QVariant &serial = {},
              const QString &location = QStringLiteral("A1"))
    {
        // A null delivery number makes a pick without a delivery. An empty location sends both
        // warehouse and location as null, so the pick names no place at all.
        on.exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, "
                               "PICKEDQTY, PICKWAREHOUSE, PICKLOCATION, SERIALNO) values ('SO310', :D, 'Item Code', :I, "
                               "'EA', :Q, :W, :L, :S)"),
                {{QStringLiteral("D"), deliveryNo}, {QStringLiteral("I"), item}, {QStringLiteral("Q"), qty},
                 {QStringLiteral("W"), location.isEmpty() ? QVariant() : QVariant(QStringLiteral("MAIN"))},
                 {QStringLiteral("L"), location.isEmpty() ? QVariant() : QVariant(location)},
                 {QStringLiteral("S"), serial}});
    }
    void setStatus(int deliveryNo, const QString &status)
    {
        // A number that matches no delivery updates nothing and raises no error, so create the
        // delivery first.
        d->exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS = :S where DELIVERYNO = :N"),
                {{QStringLiteral("S"), status}, {QStringLiteral("N"), deliveryNo}});
    }

    // Kept so that a test can open a second workstation on the same database.
    QString path;
    std::unique_ptr<TestDb> d;
};

} // namespace stockpathtest
