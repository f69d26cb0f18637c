// What the database keeps of a purchase order: its number, the lines'
// remaining quantities and nett prices, the order's six amounts and their
// local twins, the statuses as goods arrive, the rows a deleted order takes
// along, and the refusals that keep an order with receipts as it is.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One attachment to a company copy with one transaction that every
// statement of the case uses.
class TestDb {
public:
    // The name and the login are set before open() because they are used in opening. Registering
    // the transaction as the default for reading and updating keeps both on the one transaction.
    explicit TestDb(const QString &path)
    {
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        database.setDefaultTransaction(&transaction);
        database.setDefaultUpdateTransaction(&transaction);
    }
    ~TestDb()
    {
        // Work that was not committed is rolled back before the connection closes, so a case that
        // stops half way leaves nothing pending.
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    // The transaction holds a pointer to this object's own database, so a copy would still point
    // at the original's connection.
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        return db::selectValue(database, sql, params, &transaction);
    }
    // Trimming removes the padding of fixed-width columns, and a null value comes back as an empty
    // string, so a comparison cannot tell null from blank.
    QString text(const QString &sql, const QVariantMap &params = {}) { return value(sql, params).toString().trimmed(); }
    int exec(const QString &sql, const QVariantMap &params = {})
    {
        return db::execSql(database, sql, params, &transaction);
    }
    void commit() { transaction.commit(); }

    db::Database database;
    // This must be declared after database: it is built from that member's address, and members
    // are destroyed in reverse order, so the transaction goes first.
    db::Transaction transaction{&database};
};

// The message of the error a statement raises; blank when it runs.
QString refusal(TestDb &d, const QString &sql)
{
    // Only DbError is turned into text; another kind of exception would leave the function and
    // fail the case. The refused statement is undone by itself while the transaction stays open,
    // so a case can go on using the same connection and count what is left.
    try {
        d.exec(sql);
    } catch (const db::DbError &e) {
        return db::composedMessage(e, db::errorEventKind(e));
    }
    return QString();
}

// Each case works on its own fresh copy of the company database with two order types: STD draws
// its number from the generator, MAN expects a typed one. The checks are made in plain SQL without
// a screen, so the rules they test must hold in the database itself.
class PurchaseOrderRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<TestDb>(path);
        // These rows stay uncommitted when SetUp returns. A case that opens a second connection
        // has to commit first, or that connection will not see the types and suppliers.
        d->exec(QStringLiteral("insert into PURCHASETYPES (ORDERTYPE, ORDERSTATUS, ORDERNUMBERING, ORDERPREFIX) "
                               "values ('STD', 'Open', 'Automatic', 'PO')"));
        d->exec(QStringLiteral("insert into PURCHASETYPES (ORDERTYPE, ORDERSTATUS, ORDERNUMBERING, ORDERPREFIX) "
                               "values ('MAN', 'Open', 'Manual', 'M-')"));
        d->exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
        d->exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Coastal Supplies')"));
    }
    void TearDown() override { d.reset(); }

    // The type defaults to MAN because the number is supplied by the caller; automatic numbering
    // is tested with inserts of type STD that leave the number out.
    void order(const QString &number, const QString &status = QStringLiteral("Open"),
               const QString &type = QStringLiteral("MAN"))
    {
        d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER) "
                               "values (:N, :T, :S, 'Harbour Fasteners')"),
                {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("S"), status}});
    }
    // A line as the program stores it: price, exact unit tax and the two
    // extended figures at four decimals.
    qint64 line(const QString &number, int lineNo, const char *qty, const char *price, const char *unitTax,
                const char *extTax, const char *extPrice)
    {
        // The key is drawn from the generator before the insert, so it can be both stored and
        // returned without reading the row back.
        const qint64 id = d->value(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
        // The figures are placed in the statement as decimal text, so a value such as 0.416875
        // reaches the database without passing through a binary floating-point number.
        d->exec(QStringLiteral("insert into PURCHASELINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, "
                               "LINECODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDORDERTAX, EXTENDEDORDERPRICE) "
                               "values (:ID, :N, :L, 'Open', 'Descriptor Code', 'FIX', %1, %2, %3, %4, %5)")
                    .arg(QLatin1String(qty), QLatin1String(price), QLatin1String(unitTax), QLatin1String(extTax),
                         QLatin1String(extPrice)),
                {{QStringLiteral("ID"), id}, {QStringLiteral("N"), number}, {QStringLiteral("L"), lineNo}});
        return id;
    }
    // The first group holds the original order, tax and total amounts, the second the remaining
    // ones. Joining with || gives null as soon as one part is null, so a missing amount turns the
    // whole text blank and fails the comparison.
    QString amounts(const QString &number)
    {
        return d->text(QStringLiteral("select ORIGINALORDERAMOUNT || '/' || ORIGINALTAXAMOUNT || '/' || "
                                      "ORIGINALTOTALAMOUNT || ' ' || REMAININGORDERAMOUNT || '/' || "
                                      "REMAININGTAXAMOUNT || '/' || REMAININGTOTALAMOUNT from PURCHASEHEADER "
                                      "where ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), number}});
    }
    QString status(const QString &number)
    {
        return d->text(QStringLiteral("select ORDERSTATUS from PURCHASEHEADER where ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), number}});
    }
    QString lineStatus(qint64 id)
    {
        return d->text(QStringLiteral("select LINESTATUS from PURCHASELINES where SYSUNIQUEID = :ID"),
                       {{QStringLiteral("ID"), id}});
    }
    // The quantity is the total received so far and not an addition to it: receiving "5" and then
    // "0" takes everything back.
    void receive(qint64 id, const char *qty)
    {
        d->exec(QStringLiteral("update PURCHASELINES set TOTALRECEIPTQTY = %1 where SYSUNIQUEID = :ID")
                    .arg(QLatin1String(qty)),
                {{QStringLiteral("ID"), id}});
    }

    // The path is kept so that a case can attach a second connection to the same database file.
    QString path;
    std::unique_ptr<TestDb> d;
};

TEST_F(PurchaseOrderRecordsTest, AutomaticNumbersSkipHeldNumbersInAnyCase)
{
    // generator before, numbers held, the number given, the generator after
    struct Case {
        int generator;
        QStringList held;
        QString expected;
        int after;
    };
    // In the second case the generator stands at 1000, PO1001 is held as typed and 1002 is held as
    // po1002, so PO1003 is given. The generator ends at 1003, which means that the numbers passed
    // over are used up.
    const QList<Case> cases = {{1000, {"PO1001"}, "PO1002", 1002},
                               {1000, {"PO1001", "po1002"}, "PO1003", 1003},
                               {1000, {}, "PO1001", 1001}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Orders from the previous round are removed first, because a number still held would
        // change which one comes next.
        d->exec(QStringLiteral("delete from PURCHASEHEADER"));
        d->exec(QStringLiteral("alter sequence PURCHASEORDERNO restart with %1").arg(c.generator));
        // Firebird completes such definition changes at commit, so the restart is committed before
        // an insert draws a number.
        d->commit();
        // The held orders are of the manual type and so do not draw from the generator, which
        // stays where the case put it.
        for (const QString &n : c.held)
            order(n);
        d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERTYPE, SUPPLIER, ORDERDESCRIPTION) "
                               "values ('STD', 'Harbour Fasteners', 'new')"));
        EXPECT_EQ(d->text(QStringLiteral("select ORDERNUMBER from PURCHASEHEADER where ORDERDESCRIPTION = 'new'")),
                  c.expected);
        // A step of 0 reads the generator without moving it.
        EXPECT_EQ(d->value(QStringLiteral("select gen_id(PURCHASEORDERNO, 0) from rdb$database")).toInt(), c.after);
        d->commit();
    }
}

TEST_F(PurchaseOrderRecordsTest, TypedNumbersAreRefusedWhenHeldOrBlank)
{
    // The held number is in lower case and the new one in upper case, so the refusal shows that
    // the comparison ignores case.
    order(QStringLiteral("m-7"));
    EXPECT_EQ(refusal(*d, QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) "
                                         "values ('M-7', 'MAN', 'Harbour Fasteners')")),
              QStringLiteral("Sorry, this PO Number exists"));
    EXPECT_EQ(refusal(*d, QStringLiteral("insert into PURCHASEHEADER (ORDERTYPE, SUPPLIER) "
                                         "values ('MAN', 'Harbour Fasteners')")),
              QStringLiteral("Please enter an Order Number"));
    // Two spaces must be treated like a missing number and give the same message.
    EXPECT_EQ(refusal(*d, QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) "
                                         "values ('  ', 'MAN', 'Harbour Fasteners')")),
              QStringLiteral("Please enter an Order Number"));
    // Three refused inserts leave just the first order, so a refusal stores nothing.
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASEHEADER")).toInt(), 1);
}

TEST_F(PurchaseOrderRecordsTest, TwoWorkstationsNumberingAtOnceGetTwoNumbers)
{
    // The types and suppliers from SetUp become visible to the second connection with this commit.
    d->commit();
    TestDb other(path);
    const QString insert = QStringLiteral("insert into PURCHASEHEADER (ORDERTYPE, SUPPLIER) values ('STD', :S)");
    d->exec(insert, {{QStringLiteral("S"), QStringLiteral("Harbour Fasteners")}});
    // Both inserts run before either commit, so neither connection can see the other's new order.
    // A search for held numbers would not keep them apart; the generator does, because it works
    // outside transactions.
    other.exec(insert, {{QStringLiteral("S"), QStringLiteral("Coastal Supplies")}});
    d->commit();
    other.commit();
    EXPECT_EQ(d->value(QStringLiteral("select count(distinct ORDERNUMBER) from PURCHASEHEADER")).toInt(), 2);
    // With no orders and no earlier draws in the fresh database, numbering starts at PO1, so the
    // two inserts must give exactly PO1 and PO2.
    EXPECT_EQ(d->text(QStringLiteral("select list(ORDERNUMBER, ',') from (select ORDERNUMBER from PURCHASEHEADER "
                                     "order by ORDERNUMBER)")),
              QStringLiteral("PO1,PO2"));
}

TEST_F(PurchaseOrderRecordsTest, LinesKeepRemainingQuantitiesAndTheOrderItsAmounts)
{
    order(QStringLiteral("PO1002"));
    // 3 x 10.00 at 15 %, and 7 x 3.335 at 12.5 %: unit tax 0.416875, tax
    // 2.918125 and price with tax 26.263125 kept at four decimals.
    const qint64 first = line(QStringLiteral("PO1002"), 10, "3", "10", "1.5", "4.5", "34.5");
    const qint64 second = line(QStringLiteral("PO1002"), 20, "7", "3.335", "0.416875", "2.9181", "26.2631");
    // Nett price and remaining quantity are not part of the insert, so the database supplies them:
    // 7 x 3.335 = 23.345, and 7 remaining while nothing has arrived. The unit tax keeps ten
    // decimals, so 0.416875 is not rounded.
    EXPECT_EQ(d->text(QStringLiteral("select ORDERUNITTAX || ' ' || EXTENDEDNETTPRICE || ' ' || REMAININGQTY "
                                     "from PURCHASELINES where SYSUNIQUEID = :ID"),
                      {{QStringLiteral("ID"), second}}),
              QStringLiteral("0.4168750000 23.3450 7.0000"));
    // The sums are 30 + 23.345 = 53.345, 4.5 + 2.9181 = 7.4181 and 34.5 + 26.2631 = 60.7631.
    // Before goods arrive, the original and remaining groups are equal.
    EXPECT_EQ(amounts(QStringLiteral("PO1002")),
              QStringLiteral("53.3450/7.4181/60.7631 53.3450/7.4181/60.7631"));

    // The first line is now received in full and adds nothing to the remaining amounts, so those
    // come from the second line alone. The original amounts must not move with receipts.
    receive(first, "3");
    receive(second, "2");
    // 5 left of the second: 16.675, 2.084375 at four decimals, their sum.
    EXPECT_EQ(amounts(QStringLiteral("PO1002")),
              QStringLiteral("53.3450/7.4181/60.7631 16.6750/2.0844/18.7594"));
    EXPECT_EQ(d->text(QStringLiteral("select REMAININGQTY from PURCHASELINES where SYSUNIQUEID = :ID"),
                      {{QStringLiteral("ID"), second}}),
              QStringLiteral("5.0000"));

    // Taken back, the second line leaves the order with its own figures.
    receive(second, "0");
    d->exec(QStringLiteral("delete from PURCHASELINES where SYSUNIQUEID = :ID"), {{QStringLiteral("ID"), second}});
    EXPECT_EQ(amounts(QStringLiteral("PO1002")), QStringLiteral("30.0000/4.5000/34.5000 0.0000/0.0000/0.0000"));
}

TEST_F(PurchaseOrderRecordsTest, ALineMovedToAnotherOrderTakesItsAmounts)
{
    order(QStringLiteral("PO1"));
    order(QStringLiteral("PO2"));
    const qint64 id = line(QStringLiteral("PO1"), 10, "4", "10", "1.5", "6", "46");
    // The update names only the order number. The amounts of both orders and the line's link to
    // its header must follow: PO1 drops to zero and PO2 gains 40, 6 and 46.
    d->exec(QStringLiteral("update PURCHASELINES set ORDERNUMBER = 'PO2' where SYSUNIQUEID = :ID"),
            {{QStringLiteral("ID"), id}});
    EXPECT_EQ(amounts(QStringLiteral("PO1")), QStringLiteral("0.0000/0.0000/0.0000 0.0000/0.0000/0.0000"));
    EXPECT_EQ(amounts(QStringLiteral("PO2")), QStringLiteral("40.0000/6.0000/46.0000 40.0000/6.0000/46.0000"));
    EXPECT_EQ(d->value(QStringLiteral("select HEADERSYSUNIQUEID from PURCHASELINES where SYSUNIQUEID = :ID"),
                       {{QStringLiteral("ID"), id}}),
              d->value(QStringLiteral("select SYSUNIQUEID from PURCHASEHEADER where ORDERNUMBER = 'PO2'")));
}

TEST_F(PurchaseOrderRecordsTest, LocalAmountsFollowTheRate)
{
    order(QStringLiteral("PO1"));
    line(QStringLiteral("PO1"), 10, "4", "10", "1.5", "6", "46");
    // Local amounts are the order's amounts divided by the rate: 40 / 0.8 = 50, 6 / 0.8 = 7.5 and
    // 46 / 0.8 = 57.5. The line was stored before the rate was set, so a change to the header
    // alone must recalculate them.
    d->exec(QStringLiteral("update PURCHASEHEADER set EXCHANGERATE = 0.8 where ORDERNUMBER = 'PO1'"));
    EXPECT_EQ(d->text(QStringLiteral("select LOCALORIGINALORDERAMOUNT || '/' || LOCALORIGINALTAXAMOUNT || '/' || "
                                     "LOCALORIGINALTOTALAMOUNT || ' ' || LOCALREMAININGTOTALAMOUNT "
                                     "from PURCHASEHEADER where ORDERNUMBER = 'PO1'")),
              QStringLiteral("50.0000/7.5000/57.5000 57.5000"));
    // A rate of 3: 46 / 3 = 15.33333 at four decimals; a zero rate is 1.
    d->exec(QStringLiteral("update PURCHASEHEADER set EXCHANGERATE = 3 where ORDERNUMBER = 'PO1'"));
    EXPECT_EQ(d->text(QStringLiteral("select LOCALORIGINALTOTALAMOUNT from PURCHASEHEADER")), QStringLiteral("15.3333"));
    d->exec(QStringLiteral("update PURCHASEHEADER set EXCHANGERATE = 0 where ORDERNUMBER = 'PO1'"));
    EXPECT_EQ(d->text(QStringLiteral("select LOCALORIGINALTOTALAMOUNT from PURCHASEHEADER")), QStringLiteral("46.0000"));
    // Large orders at a rate with eight decimals keep every digit:
    // 9,000,000 / 0.61234567 = 14,697,580.86147...
    line(QStringLiteral("PO1"), 20, "1", "9000000", "0", "0", "8999954");
    d->exec(QStringLiteral("update PURCHASEHEADER set EXCHANGERATE = 0.61234567 where ORDERNUMBER = 'PO1'"));
    EXPECT_EQ(d->text(QStringLiteral("select LOCALORIGINALTOTALAMOUNT from PURCHASEHEADER")),
              QStringLiteral("14697580.8615"));
}

TEST_F(PurchaseOrderRecordsTest, StatusesMoveAsGoodsArrive)
{
    // Single line of 5: received 5 closes line and order, back to 0 opens both.
    order(QStringLiteral("PO1"));
    const qint64 only = line(QStringLiteral("PO1"), 10, "5", "1", "0", "0", "5");
    receive(only, "5");
    EXPECT_EQ(lineStatus(only), QStringLiteral("Closed"));
    EXPECT_EQ(status(QStringLiteral("PO1")), QStringLiteral("Closed"));
    receive(only, "0");
    EXPECT_EQ(lineStatus(only), QStringLiteral("Open"));
    EXPECT_EQ(status(QStringLiteral("PO1")), QStringLiteral("Open"));

    // One of two lines part received.
    order(QStringLiteral("PO2"));
    const qint64 a = line(QStringLiteral("PO2"), 10, "5", "1", "0", "0", "5");
    // This second line receives nothing and keeps the order from closing.
    line(QStringLiteral("PO2"), 20, "5", "1", "0", "0", "5");
    receive(a, "2");
    EXPECT_EQ(lineStatus(a), QStringLiteral("Open"));
    EXPECT_EQ(status(QStringLiteral("PO2")), QStringLiteral("Receipts"));

    // "OnHold" and "Planned" stay put until goods arrive.
    order(QStringLiteral("PO3"), QStringLiteral("OnHold"));
    const qint64 held = line(QStringLiteral("PO3"), 10, "5", "1", "0", "0", "5");
    // A change of notes updates the line without touching its quantities, so it must not be taken
    // as a reason to work out the order's status again.
    d->exec(QStringLiteral("update PURCHASELINES set LINENOTES = 'x' where SYSUNIQUEID = :ID"),
            {{QStringLiteral("ID"), held}});
    EXPECT_EQ(status(QStringLiteral("PO3")), QStringLiteral("OnHold"));
    receive(held, "1");
    EXPECT_EQ(status(QStringLiteral("PO3")), QStringLiteral("Receipts"));

    // A credit line (negative quantity) closes when as much came back.
    order(QStringLiteral("PO4"));
    // For a negative quantity the comparison has to run the other way. At -1 of -2 a plain test
    // for received being at least ordered would already be true, yet the line must stay open until
    // -2.
    const qint64 credit = line(QStringLiteral("PO4"), 10, "-2", "1", "0", "0", "-2");
    receive(credit, "-1");
    EXPECT_EQ(lineStatus(credit), QStringLiteral("Open"));
    receive(credit, "-2");
    EXPECT_EQ(lineStatus(credit), QStringLiteral("Closed"));
}

TEST_F(PurchaseOrderRecordsTest, ManualClosingLeavesLinesOpen)
{
    // The rule is switched on before goods arrive because it affects how the receipt moves the
    // statuses. The update relies on the fresh database already having a row of rules.
    d->exec(QStringLiteral("update PURCHASERULES set MANUALLYCLOSEPURCHASES = 1"));
    order(QStringLiteral("PO1"));
    const qint64 only = line(QStringLiteral("PO1"), 10, "5", "1", "0", "0", "5");
    // All 5 have arrived, which closes the line and the order under the default rule; here the
    // line stays Open and the order stops at Receipts.
    receive(only, "5");
    EXPECT_EQ(lineStatus(only), QStringLiteral("Open"));
    EXPECT_EQ(status(QStringLiteral("PO1")), QStringLiteral("Receipts"));
}

TEST_F(PurchaseOrderRecordsTest, ADeletedOrderTakesItsLinesPropertiesAndAllocations)
{
    order(QStringLiteral("PO1"));
    order(QStringLiteral("PO2"));
    const qint64 id = line(QStringLiteral("PO1"), 10, "5", "1", "0", "0", "5");
    const qint64 kept = line(QStringLiteral("PO2"), 10, "5", "1", "0", "0", "5");
    // Both owners' rows carry the order number PO1, although the second line belongs to PO2. The
    // rows of the kept line must survive the delete, so what goes with an order is found through
    // HEADERSYSUNIQUEID and not through the order number.
    for (qint64 owner : {id, kept}) {
        d->exec(QStringLiteral("insert into PURCHASELINEPROPERTIES (ORDERNUMBER, PROPERTYNAME, HEADERSYSUNIQUEID) "
                               "values ('PO1', 'Colour', :H)"),
                {{QStringLiteral("H"), owner}});
        d->exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, ALLOCATIONTYPE, ALLOCATIONQTY, "
                               "HEADERSYSUNIQUEID) values ('PO1', 'Inventory', 5, :H)"),
                {{QStringLiteral("H"), owner}});
    }
    d->exec(QStringLiteral("delete from PURCHASEHEADER where ORDERNUMBER = 'PO1'"));
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASELINES")).toInt(), 1);
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASELINEPROPERTIES where HEADERSYSUNIQUEID = :H"),
                       {{QStringLiteral("H"), kept}})
                  .toInt(),
              1);
    // The kept line's own allocation and the one added to it.
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H"),
                       {{QStringLiteral("H"), kept}})
                  .toInt(),
              2);
    // The totals for the whole tables equal the counts for the kept line, so no row of the deleted
    // line is left without an owner.
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASEALLOCATIONS")).toInt(), 2);
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASELINEPROPERTIES")).toInt(), 1);
}

TEST_F(PurchaseOrderRecordsTest, AnOrderWithReceiptsKeepsItsLinesAndSupplier)
{
    // A receipt row alone, and a received line alone, each hold the order.
    order(QStringLiteral("PO1"));
    line(QStringLiteral("PO1"), 10, "5", "1", "0", "0", "5");
    d->exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER) values (1, 'PO1')"));
    order(QStringLiteral("PO2"));
    const qint64 received = line(QStringLiteral("PO2"), 10, "5", "1", "0", "0", "5");
    receive(received, "1");
    // The commit makes both orders visible to the second connection below and ends this
    // transaction's hold on the rows. Without it the other connection would not find the orders,
    // and its update would run without a refusal.
    d->commit();

    for (const QString &number : {QStringLiteral("PO1"), QStringLiteral("PO2")}) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(refusal(*d, QStringLiteral("delete from PURCHASEHEADER where ORDERNUMBER = '%1'").arg(number)),
                  QStringLiteral("This Purchase Order has receipts and cannot be deleted"));
        // Another workstation's change of supplier.
        TestDb other(path);
        // The refusal must come on a connection that took no part in entering the receipts, so the
        // rule is checked against stored data.
        EXPECT_EQ(refusal(other, QStringLiteral("update PURCHASEHEADER set SUPPLIER = 'Coastal Supplies' "
                                                "where ORDERNUMBER = '%1'")
                                     .arg(number)),
                  QStringLiteral("The supplier cannot be changed once the order has receipts"));
    }
    // Deleting the line directly has its own message, separate from the one for deleting the
    // order.
    EXPECT_EQ(refusal(*d, QStringLiteral("delete from PURCHASELINES where SYSUNIQUEID = %1").arg(received)),
              QStringLiteral("This Purchase Line has receipts and cannot be deleted"));
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from PURCHASELINES")).toInt(), 2);
    // A single name in the distinct list shows that both orders still have their first supplier
    // after the refused changes.
    EXPECT_EQ(d->text(QStringLiteral("select list(distinct SUPPLIER) from PURCHASEHEADER")),
              QStringLiteral("Harbour Fasteners"));
    // Without receipts the supplier changes.
    order(QStringLiteral("PO3"));
    // A blank result means that the statement ran, so it is the receipts that block the change and
    // not the change of supplier as such.
    EXPECT_EQ(refusal(*d, QStringLiteral("update PURCHASEHEADER set SUPPLIER = 'Coastal Supplies' "
                                         "where ORDERNUMBER = 'PO3'")),
              QString());
}

} // namespace
