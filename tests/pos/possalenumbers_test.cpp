// Two stations starting sales at once on the company server: each draws
// its own sale number, and a number in use is never stored twice.
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "server/serverdb.h"

namespace {

class PosSaleNumbers : public serverdb::TwoWorkstationSuite<PosSaleNumbers> {
protected:
    static void SetUpTestSuite() { path() = serverdb::makeServerDatabase(why()); }

    static QString draw(db::Database &station, db::Transaction &t)
    {
        return db::selectValue(station, QStringLiteral("select next value for SALESPOSNO from rdb$database"), {}, &t)
            .toString();
    }
    static void startSale(db::Database &station, db::Transaction &t, const QString &number, const QString &stationId)
    {
        db::execSql(station,
                    QStringLiteral("insert into POSHEADER (SALENUMBER, STATIONID, BILLINGCUSTOMER) values (:N, :S, 'CASH')"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("S"), stationId}}, &t);
    }
};

TEST_F(PosSaleNumbers, TwoStationsGetTwoNumbersAndNoNumberIsStoredTwice)
{
    db::Database second;
    second.setDatabaseName(path());
    second.open();
    auto secondWrite = std::make_unique<db::Transaction>(&second, db::TransactionParams::write());

    // Both draw while neither has committed.
    const QString a = draw(first, *firstWrite);
    const QString b = draw(second, *secondWrite);
    EXPECT_NE(a, b);
    startSale(first, *firstWrite, a, QStringLiteral("01"));
    startSale(second, *secondWrite, b, QStringLiteral("02"));
    firstWrite->commit();
    secondWrite->commit();

    // A number the other station holds, not yet committed, is refused,
    // and stays refused once that station's sale is stored.
    firstWrite = std::make_unique<db::Transaction>(&first, waiting());
    secondWrite = std::make_unique<db::Transaction>(&second, db::TransactionParams::write());
    const QString c = draw(first, *firstWrite);
    startSale(first, *firstWrite, c, QStringLiteral("01"));
    EXPECT_THROW(startSale(second, *secondWrite, c, QStringLiteral("02")), db::DbError);
    secondWrite->rollback();
    firstWrite->commit();
    secondWrite = std::make_unique<db::Transaction>(&second, db::TransactionParams::write());
    EXPECT_THROW(startSale(second, *secondWrite, c, QStringLiteral("02")), db::DbError);
    secondWrite->rollback();

    db::Transaction read(&second, db::TransactionParams::read());
    EXPECT_EQ(db::selectValue(second,
                              QStringLiteral("select count(*) || '/' || count(distinct SALENUMBER) from POSHEADER"), {},
                              &read)
                  .toString(),
              QStringLiteral("3/3"));
    read.commit();
    secondWrite.reset();
    second.close(true);
}

} // namespace
