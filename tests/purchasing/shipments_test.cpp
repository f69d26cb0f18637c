// Inbound shipments as the database keeps them: numbering, the orders'
// lines and allocations placed on a shipment, the charges numbered 1 to 10,
// sub-charges adding up to their charge, and the spread of the charges into
// a landed unit cost that adds up to the cent, in local currency. Expected
// figures are worked out by hand. Each workstation is an attachment of its
// own to a fresh company.
#include "../inventory/stockpathtest.h"

#include "purchasing/supplierunits.h"

namespace {

using Workstation = stockpathtest::TestDb;
using stockpathtest::refusal;

// The figures are texts so that the statement can cast them to the column's type. Prices and
// quantities then arrive as exact decimals and do not pass through a binary fraction first.
struct OrderLine {
    const char *qty;
    const char *price;
    const char *weight;
    const char *duty;
};

// Each test has a fresh database and one attachment, d, on which nearly everything runs. Work on d
// stays in its open transaction until a test commits, so a second attachment sees just what was
// committed before.
class ShipmentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is kept so that a test can open another attachment to the same database.
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<Workstation>(path);
        d->exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
        d->exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Other Supplier')"));
        // Committed so that a second attachment finds the suppliers too.
        d->commit();
    }
    void TearDown() override
    {
        // The attachment goes first, before the shared ones are closed.
        d.reset();
        testsupport::closeSharedAttachments();
    }

    // Takes the statement without its select and returns the rows joined by semicolons, so an
    // unexpected second row shows up in the comparison. No rows give an empty text. A second
    // attachment can be passed to see the data as another user does.
    QString one(const QString &sql, Workstation *on = nullptr)
    {
        return (on ? on : d.get())->column(QStringLiteral("select ") + sql).join(QLatin1Char(';'));
    }
    // A purchase order of descriptor lines numbered 10, 20, …
    void order(const QString &Number, const QList<OrderLine> &Lines, const QString &Currency = QString(),
               const QString &Supplier = QStringLiteral("Harbour Fasteners"))
    {
        // An empty currency is stored as null, which the tests use for an order in local currency.
        d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, CURRENCYCODE) "
                               "values (:N, 'Open', :S, :C)"),
                {{QStringLiteral("N"), Number}, {QStringLiteral("S"), Supplier},
                 {QStringLiteral("C"), Currency.isEmpty() ? QVariant() : QVariant(Currency)}});
        int n = 10;
        for (const OrderLine &l : Lines) {
            d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                                   "ORDERUNITPRICE, LINEUNITWEIGHT) values (:N, :L, 'Descriptor', 'L' || :L, "
                                   "cast(:Q as numeric(18,4)), cast(:P as numeric(18,4)), cast(:W as double precision))"),
                    {{QStringLiteral("N"), Number}, {QStringLiteral("L"), n}, {QStringLiteral("Q"), l.qty},
                     {QStringLiteral("P"), l.price}, {QStringLiteral("W"), l.weight}});
            n += 10;
        }
    }
    // A new shipment as the screen stores it (no number sent); its number.
    int shipment(Workstation *on = nullptr)
    {
        Workstation &w = on ? *on : *d;
        w.exec(QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTREFERENCE) values ('Container 1')"));
        // The number is read back from the same attachment. It sees its own new row but not one
        // that another attachment has not committed, so the highest number is the shipment just
        // made.
        return w.value(QStringLiteral("select max(SHIPMENTNUMBER) from PURCHASESHIPMENTS")).toInt();
    }
    // Storing this row makes the database bring the order's lines and allocations onto the
    // shipment. Without a rate null is sent, which is accepted for an order in local currency and
    // refused for one in a foreign currency.
    void place(int Shipment, const QString &Order, const QVariant &Rate = QVariant())
    {
        d->exec(QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER, EXCHANGERATE) "
                               "values (:S, :O, :R)"),
                {{QStringLiteral("S"), Shipment}, {QStringLiteral("O"), Order}, {QStringLiteral("R"), Rate}});
    }
    // The three lines of the checks: 10 at 5.00 (weight 2, duty 10%), 20 at
    // 2.50 (weight 0.5), 5 at 20.00 (weight 4, duty 5%).
    int threeLineShipment()
    {
        order(QStringLiteral("PO7"), {{"10", "5", "2", "10"}, {"20", "2.5", "0.5", "0"}, {"5", "20", "4", "5"}});
        const int s = shipment();
        place(s, QStringLiteral("PO7"));
        d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set LINEDUTYPERCENT = decode(LINENUMBER, 10, 10, 30, 5, 0)"));
        return s;
    }
    // The database numbers the charge and spreads it over the lines as it is stored; no test has
    // to ask for the first spread. This means that lines, quantities and duty must be as wanted
    // before the call.
    void charge(int Shipment, const QString &Code, const QString &Method, const char *Amount,
                const QString &Currency = QString(), const QVariant &Rate = QVariant())
    {
        d->exec(QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, "
                               "CHARGEAMOUNT, CURRENCYCODE, EXCHANGERATE) values (:S, :C, :M, cast(:A as numeric(18,2)), "
                               ":CUR, :R)"),
                {{QStringLiteral("S"), Shipment}, {QStringLiteral("C"), Code}, {QStringLiteral("M"), Method},
                 {QStringLiteral("A"), Amount}, {QStringLiteral("CUR"), Currency.isEmpty() ? QVariant() : QVariant(Currency)},
                 {QStringLiteral("R"), Rate}});
    }
    // A line column over the shipment's lines, by order and line number.
    QString lines(int Shipment, const QString &Column)
    {
        // The column may be any SQL expression over the line. Casting to text keeps the decimals
        // as stored, so 4.25 in a column of four places reads 4.2500, and the values are joined by
        // slashes in line order.
        return d->column(QStringLiteral("select cast(%1 as varchar(30)) from PURCHASESHIPMENTLINES where "
                                        "SHIPMENTNUMBER = %2 order by ORDERNUMBER, LINENUMBER")
                             .arg(Column)
                             .arg(Shipment))
            .join(QLatin1Char('/'));
    }
    // Several columns are compared at once by joining them with a bar inside the expression, since
    // each row gives one value.
    QString header(int Shipment, const QString &Columns)
    {
        return one(QStringLiteral("%1 from PURCHASESHIPMENTS where SHIPMENTNUMBER = %2").arg(Columns).arg(Shipment));
    }
    // Receives and closes the shipment as the screen's action does.
    void receive(int Shipment, Workstation *on = nullptr)
    {
        (on ? on : d.get())->exec(QStringLiteral("execute procedure CREATE_PURCHASERECEIPTS %1").arg(Shipment));
    }
    // The shipment of the checks with FREIGHT by weight (100.00) and
    // INSURANCE by price (10.00): a landed cost of 310.00.
    int chargedShipment()
    {
        // The goods come to 10 × 5.00 + 20 × 2.50 + 5 × 20.00 = 200.00, and the charges add
        // 110.00.
        const int s = threeLineShipment();
        charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Weight"), "100");
        charge(s, QStringLiteral("INSURANCE"), QStringLiteral("Price"), "10");
        return s;
    }
    // A column of the receipt lines of the shipment's receipts, by line.
    QString receiptLines(int Shipment, const QString &Column)
    {
        // Receipts are found by the reference that receiving writes, the word Shipment and the
        // number. Callers put L. before their columns because both joined tables have a
        // RECEIPTNUMBER.
        return d->column(QStringLiteral("select cast(%1 as varchar(200)) from PURCHASERECEIPTLINES L join "
                                        "PURCHASERECEIPTS R on R.RECEIPTNUMBER = L.RECEIPTNUMBER where "
                                        "R.RECEIPTREFERENCE = 'Shipment %2' order by L.RECEIPTNUMBER, L.LINENUMBER")
                             .arg(Column)
                             .arg(Shipment))
            .join(QLatin1Char('/'));
    }
    // Counts the shipment's receipts unless other columns are asked for. A count of 1 after a
    // second attempt is how a test shows that nothing was received twice.
    QString receiptsOf(int Shipment, const QString &Columns = QStringLiteral("count(*)"))
    {
        return d->column(QStringLiteral("select %1 from PURCHASERECEIPTS where RECEIPTREFERENCE = 'Shipment %2'")
                             .arg(Columns)
                             .arg(Shipment))
            .join(QLatin1Char(';'));
    }

    QString path;
    std::unique_ptr<Workstation> d;
};

// The spread on the real procedure, one charge at a time over lines of
// quantities, prices, weights and duties worked out by hand.
TEST_F(ShipmentsTest, EachMethodSpreadsItsChargeToTheCent)
{
    // The shares are the line values of the first charge, joined by slashes in line order. The
    // header text holds the total of the shares, what is left of the charge and the out-of-balance
    // figure.
    struct Case {
        const char *name;
        QList<OrderLine> lines;
        const char *method;
        const char *amount;
        const char *shares;
        const char *header; // applied, diff, out of balance
    };
    // The bases are quantity times weight, value, or duty. The weights are 20, 10 and 20 of 50, so
    // 100 splits 40/20/40. The values are 50, 50 and 100 of 200, so 10 splits 2.50/2.50/5.00. Duty
    // is 10% of 50 and 5% of 100, 5 each, so 30 splits 15/0/15.
    const QList<OrderLine> three{{"10", "5", "2", "10"}, {"20", "2.5", "0.5", "0"}, {"5", "20", "4", "5"}};
    // With no weight on any line there is nothing to divide by: both shares stay 0, the whole
    // 50.00 remains as the difference and the charge counts as out of balance. In the last case
    // the second line is worth more per unit, but with quantity 0 its value is 0, so the first
    // line takes all 7.00.
    const Case cases[] = {
        {"weight", three, "Weight", "100", "40.00/20.00/40.00", "100.00|0.00|0"},
        {"price", three, "Price", "10", "2.50/2.50/5.00", "10.00|0.00|0"},
        {"duty", three, "Duty", "30", "15.00/0.00/15.00", "30.00|0.00|0"},
        // 33.333…: the cent left goes to the first of the equal bases.
        {"remainder", {{"1", "1", "0", "0"}, {"1", "1", "0", "0"}, {"1", "1", "0", "0"}}, "Quantity", "100",
         "33.34/33.33/33.33", "100.00|0.00|0"},
        // 10.00 over weights 1, 1, 4: 1.67, 1.67, 6.67 and the cent taken back from the largest.
        {"remainder taken back", {{"1", "1", "1", "0"}, {"1", "1", "1", "0"}, {"1", "1", "4", "0"}}, "Weight", "10",
         "1.67/1.67/6.66", "10.00|0.00|0"},
        {"no weight", {{"1", "1", "0", "0"}, {"2", "1", "0", "0"}}, "Weight", "50", "0.00/0.00", "0.00|50.00|1"},
        {"quantity 0 has no basis", {{"3", "1", "0", "0"}, {"9", "9", "0", "0"}}, "Price", "7", "7.00/0.00",
         "7.00|0.00|0"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own order and shipment, so its charge is the first on that shipment
        // and its shares are in CHARGEVALUE1.
        const QString po = QStringLiteral("PO-S%1").arg(++n);
        order(po, c.lines);
        const int s = shipment();
        place(s, po);
        // The order line keeps its 9 units, and just the shipment line is set to 0. This and the
        // duty below are done before the charge is stored, because storing it is what spreads it.
        if (QLatin1String(c.name) == QLatin1String("quantity 0 has no basis"))
            d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set RECEIPTQTY = 0 where SHIPMENTNUMBER = %1 and "
                                   "LINENUMBER = 20").arg(s));
        if (QLatin1String(c.method) == QLatin1String("Duty"))
            d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set LINEDUTYPERCENT = decode(LINENUMBER, 10, 10, 30, "
                                   "5, 0) where SHIPMENTNUMBER = %1").arg(s));
        charge(s, QStringLiteral("FREIGHT"), QLatin1String(c.method), c.amount);
        EXPECT_EQ(lines(s, QStringLiteral("CHARGEVALUE1")), QLatin1String(c.shares));
        // The header must agree with the lines: the shares added up, the remainder of the charge,
        // and 0 or 1 for the balance.
        EXPECT_EQ(d->column(QStringLiteral("select cast(CHARGELINEVALUE1 as varchar(20)) || '|' || "
                                           "cast(CHARGEDIFFVALUE1 as varchar(20)) || '|' || CHARGESOUTOFBALANCE "
                                           "from PURCHASESHIPMENTS where SHIPMENTNUMBER = %1").arg(s))
                      .join(QString()),
                  QLatin1String(c.header));
    }
}

TEST_F(ShipmentsTest, LandedCostAndHeaderValuesFollowTheCharges)
{
    const int s = threeLineShipment();
    charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Weight"), "100");
    charge(s, QStringLiteral("INSURANCE"), QStringLiteral("Price"), "10");
    // Both shares of a line are added and divided by its quantity: (40 + 2.50) / 10 = 4.25, (20 +
    // 2.50) / 20 = 1.125 and (40 + 5) / 5 = 9.
    EXPECT_EQ(lines(s, QStringLiteral("CHARGESUNITCOST")), QStringLiteral("4.2500/1.1250/9.0000"));
    // The unit price is added to the charges per unit: 5 + 4.25, 2.50 + 1.125 and 20 + 9.
    EXPECT_EQ(lines(s, QStringLiteral("LANDEDUNITCOST")), QStringLiteral("9.2500/3.6250/29.0000"));
    // The second charge fills CHARGEVALUE2 with its 10.00, and a charge number that is not in use
    // reads 0.00.
    EXPECT_EQ(header(s, QStringLiteral("LOCALORDERNETTVALUE || '|' || LOCALCHARGESNETTVALUE || '|' || "
                                       "LOCALSHIPMENTNETTVALUE || '|' || CHARGESOUTOFBALANCE || '|' || CHARGEVALUE2 "
                                       "|| '|' || CHARGEVALUE3")),
              QStringLiteral("200.00|110.00|310.00|0|10.00|0.00"));

    // A share typed by hand: the line and the header follow at once, the
    // spread only when asked.
    d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set CHARGEVALUE1 = 45 where LINENUMBER = 10"));
    // The shares are now 45 + 20 + 40 = 105, which is 5 more than the charge of 100, so the
    // difference is negative.
    EXPECT_EQ(header(s, QStringLiteral("CHARGELINEVALUE1 || '|' || CHARGEDIFFVALUE1 || '|' || CHARGESOUTOFBALANCE")),
              QStringLiteral("105.00|-5.00|1"));
    EXPECT_EQ(lines(s, QStringLiteral("LANDEDUNITCOST")), QStringLiteral("9.7500/3.6250/29.0000"));
    // Spreading again replaces the typed 45 with the computed 40, so a share entered by hand lasts
    // only until the next spread.
    d->exec(QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES %1").arg(s));
    EXPECT_EQ(lines(s, QStringLiteral("CHARGEVALUE1")), QStringLiteral("40.00/20.00/40.00"));
    EXPECT_EQ(header(s, QStringLiteral("CHARGELINEVALUE1 || '|' || CHARGEDIFFVALUE1 || '|' || CHARGESOUTOFBALANCE")),
              QStringLiteral("100.00|0.00|0"));

    // A new quantity: the line's values and the header by difference.
    d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set RECEIPTQTY = 8 where LINENUMBER = 20"));
    // Twelve fewer units at 2.50 take 30.00 off the goods: 200 becomes 170, and with the charges
    // of 110 the shipment is worth 280.
    EXPECT_EQ(header(s, QStringLiteral("LOCALORDERNETTVALUE || '|' || LOCALSHIPMENTNETTVALUE")),
              QStringLiteral("170.00|280.00"));
    EXPECT_EQ(lines(s, QStringLiteral("CHARGESUNITCOST")), QStringLiteral("4.2500/2.8125/9.0000"));

    // Deleting the only order takes its lines; the order values fall to 0.
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTORDERS where SHIPMENTNUMBER = %1").arg(s));
    EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASESHIPMENTLINES where SHIPMENTNUMBER = %1").arg(s)),
              QStringLiteral("0"));
    // Both charges are still on the shipment with no lines to carry them, so the out-of-balance
    // figure is 2; with one charge off it was 1 above.
    EXPECT_EQ(header(s, QStringLiteral("ORDERNETTVALUE || '|' || LOCALORDERNETTVALUE || '|' || CHARGESOUTOFBALANCE")),
              QStringLiteral("0.00|0.00|2"));
}

TEST_F(ShipmentsTest, CurrenciesConvertAtTheirOwnRates)
{
    order(QStringLiteral("PO7"), {{"10", "8", "0", "0"}}, QStringLiteral("USD"));
    const int s = shipment();
    // An order in a foreign currency without a rate is refused as a whole, and the count below
    // shows that no line was left behind.
    EXPECT_EQ(refusal([&] { place(s, QStringLiteral("PO7")); }),
              QStringLiteral("There is no exchange rate for currency USD on Purchase Order PO7"));
    EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASESHIPMENTLINES")), QStringLiteral("0"));
    // Amounts are divided by the rate: 80.00 USD at 0.8 is 100.00 in local currency, and the unit
    // price of 8 becomes 10. The rate is passed as text, so it reaches the database as the decimal
    // 0.8.
    place(s, QStringLiteral("PO7"), QStringLiteral("0.8"));
    EXPECT_EQ(header(s, QStringLiteral("ORDERNETTVALUE || '|' || LOCALORDERNETTVALUE")), QStringLiteral("80.00|100.00"));
    EXPECT_EQ(lines(s, QStringLiteral("LOCALRECEIPTUNITPRICE")), QStringLiteral("10.0000"));

    // The charge has a currency and rate of its own, separate from the order's: 50.00 EUR at 0.5
    // is 100.00. Over 10 units that adds 10 to the local price of 10, giving the landed cost of
    // 20.
    charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Price"), "50", QStringLiteral("EUR"), QStringLiteral("0.5"));
    EXPECT_EQ(one(QStringLiteral("cast(LOCALCHARGEAMOUNT as varchar(20)) from PURCHASESHIPMENTCHARGES")),
              QStringLiteral("100.00"));
    EXPECT_EQ(lines(s, QStringLiteral("LANDEDUNITCOST")), QStringLiteral("20.0000"));
    EXPECT_EQ(refusal([&] { charge(s, QStringLiteral("DUTY"), QStringLiteral("Price"), "5", QStringLiteral("AUD")); }),
              QStringLiteral("There is no exchange rate for currency AUD on Shipment Charge DUTY"));

    // Another rate for the order spreads again.
    d->exec(QStringLiteral("update PURCHASESHIPMENTORDERS set EXCHANGERATE = 0.5"));
    // At 0.5 the same 80.00 is worth 160.00 and the unit price is 16. The charge keeps its own
    // rate and its 100.00, so the total is 260.00 and the landed cost is 26.
    EXPECT_EQ(header(s, QStringLiteral("LOCALORDERNETTVALUE || '|' || LOCALSHIPMENTNETTVALUE")),
              QStringLiteral("160.00|260.00"));
    EXPECT_EQ(lines(s, QStringLiteral("LANDEDUNITCOST")), QStringLiteral("26.0000"));
}

TEST_F(ShipmentsTest, PlacingAnOrderBringsWhatIsStillToCome)
{
    d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER) "
                           "values ('PO3', 'Open', 'Harbour Fasteners')"));
    const char *rows[][3] = {{"10", "4", "0"}, {"20", "5", "5"}, {"30", "8", "2"}};
    for (const auto &r : rows)
        d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                               "TOTALRECEIPTQTY, ORDERUNITPRICE, PURCHASEUNIT, PURCHASECONVERSION) values ('PO3', %1, "
                               "'Descriptor', 'D', %2, %3, 12, 'BOX', 2)")
                    .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2])));
    const int s = shipment();
    place(s, QStringLiteral("PO3"));
    EXPECT_EQ(lines(s, QStringLiteral("LINENUMBER")), QStringLiteral("10/30"));
    EXPECT_EQ(lines(s, QStringLiteral("RECEIPTQTY")), QStringLiteral("4.0000/6.0000"));
    // A box holds two units, so 4 and 6 units become 2 and 3 boxes, and the price of 12 a unit
    // becomes 24 a box.
    EXPECT_EQ(lines(s, QStringLiteral("SUPPLIERQTY || ' ' || SUPPLIERUNIT || ' ' || SUPPLIERUNITPRICE")),
              QStringLiteral("2.0000 BOX 24.0000/3.0000 BOX 24.0000"));
    // Each line without allocations has a row of its own kind (a descriptor's
    // is a cost centre), its quantity the line's.
    EXPECT_EQ(d->column(QStringLiteral("select A.ALLOCATIONTYPE || ' ' || cast(A.RECEIPTQTY as varchar(20)) from "
                                       "PURCHASESHIPMENTLALLOC A join PURCHASESHIPMENTLINES L on L.SYSUNIQUEID = "
                                       "A.HEADERSYSUNIQUEID order by L.LINENUMBER"))
                  .join(QLatin1Char('/')),
              QStringLiteral("Cost Centre 4.0000/Cost Centre 6.0000"));
    // A single allocation row follows its line: reducing the line to 3 must bring the row from 6
    // to 3 as well. It also leaves 3 units of the order line over for the second shipment below.
    d->exec(QStringLiteral("update PURCHASESHIPMENTLINES set RECEIPTQTY = 3 where LINENUMBER = 30"));
    EXPECT_EQ(one(QStringLiteral("max(A.RECEIPTQTY) from PURCHASESHIPMENTLALLOC A join PURCHASESHIPMENTLINES L on "
                                 "L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where L.LINENUMBER = 30")),
              QStringLiteral("3.0000"));

    // The same order on a second open shipment: nothing while multiple
    // open shipments are not allowed; with them, what the first leaves.
    const int second = shipment();
    place(second, QStringLiteral("PO3"));
    EXPECT_EQ(lines(second, QStringLiteral("LINENUMBER")), QString());
    // The empty placement is removed first, because an order can be on a shipment only once and
    // has to be placed anew for the changed rule to take effect.
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTORDERS where SHIPMENTNUMBER = %1").arg(second));
    d->exec(QStringLiteral("update PURCHASERULES set ALLOWMULTIPLEOPENSHIPMENTS = 1"));
    place(second, QStringLiteral("PO3"));
    EXPECT_EQ(lines(second, QStringLiteral("RECEIPTQTY")), QStringLiteral("3.0000"));

    // With DEFAULTSHIPMENTQTYTOZERO the lines come with nothing to receive.
    d->exec(QStringLiteral("update PURCHASERULES set DEFAULTSHIPMENTQTYTOZERO = 1, ALLOWMULTIPLEOPENSHIPMENTS = 0"));
    // Takes the order off both earlier shipments. With multiple open shipments switched off again,
    // it would otherwise bring no lines to the third.
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTORDERS"));
    const int third = shipment();
    place(third, QStringLiteral("PO3"));
    EXPECT_EQ(lines(third, QStringLiteral("RECEIPTQTY")), QStringLiteral("0.0000/0.0000"));
}

TEST_F(ShipmentsTest, AllocationsTakeTheQuantityInTurnAndSerialItemsOneRowPerUnit)
{
    d->exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) "
                           "values ('SER', 'Serial pump', 'EA', 1)"));
    d->exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', 'EA')"));
    // The order overrides the receipt place, so its allocations are expected in MAIN without any
    // default on the items.
    d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, OVERRIDELOCATIONS, "
                           "DEFAULTRECEIPTWAREHOUSE, DEFAULTRECEIPTLOCATION) values ('PO4', 'Open', "
                           "'Harbour Fasteners', 1, 'MAIN', 'A1')"));
    d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                           "ORDERUNITPRICE) values ('PO4', 10, 'Item Code', 'SER', 3, 100)"));
    d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                           "ORDERUNITPRICE) values ('PO4', 20, 'Item Code', 'BOLT', 10, 1)"));
    const QString bolt = one(QStringLiteral("SYSUNIQUEID from PURCHASELINES where LINECODE = 'BOLT'"));
    // The row that the database made for the bolt line is replaced by two, 4 for a sales order and
    // 6 for inventory. They are inserted in that order because the quantity is dealt out in the
    // order of the rows.
    d->exec(QStringLiteral("delete from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = %1").arg(bolt));
    d->exec(QStringLiteral("insert into PURCHASEALLOCATIONS (HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, "
                           "ALLOCATIONTYPE, ALLOCATIONREFERENCE, ALLOCATIONQTY, RECEIPTQTYTODATE) values "
                           "(%1, 'PO4', 'Item Code', 'BOLT', 'Sales Order', 'SO1', 4, 0)").arg(bolt));
    d->exec(QStringLiteral("insert into PURCHASEALLOCATIONS (HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, "
                           "ALLOCATIONTYPE, ALLOCATIONQTY, RECEIPTQTYTODATE) values "
                           "(%1, 'PO4', 'Item Code', 'BOLT', 'Inventory', 6, 0)").arg(bolt));
    const int s = shipment();
    place(s, QStringLiteral("PO4"));
    // Missing references and warehouses are replaced by a dash, as one null would turn the whole
    // joined text into null.
    const QString rowsOf = QStringLiteral(
        "select A.ALLOCATIONTYPE || ' ' || coalesce(A.ALLOCATIONREFERENCE, '-') || ' ' || "
        "cast(A.RECEIPTQTY as varchar(20)) || ' ' || coalesce(A.RECEIPTWAREHOUSE, '-') from PURCHASESHIPMENTLALLOC A "
        "where A.LINECODE = '%1' order by A.SYSUNIQUEID");
    // Three serial-tracked units must give three rows, and the sum below shows that together they
    // still carry the quantity of 3 and not 3 each.
    EXPECT_EQ(d->column(rowsOf.arg(QStringLiteral("SER"))).size(), 3);
    EXPECT_EQ(one(QStringLiteral("sum(RECEIPTQTY) from PURCHASESHIPMENTLALLOC where LINECODE = 'SER'")),
              QStringLiteral("3.0000"));
    // The 10 bolts fill the sales order's 4 first, and the other 6 go to inventory.
    EXPECT_EQ(d->column(rowsOf.arg(QStringLiteral("BOLT"))).join(QLatin1Char('/')),
              QStringLiteral("Sales Order SO1 4.0000 MAIN/Inventory - 6.0000 MAIN"));
}

TEST_F(ShipmentsTest, NumbersAndRefusals)
{
    // Neither attachment has committed when both ask for a shipment, so neither can see the
    // other's row. The numbers must differ all the same.
    Workstation second(path);
    const int a = shipment();
    const int b = shipment(&second);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(header(a, QStringLiteral("SHIPMENTSTATUS || '|' || PRINTSTATUS")), QStringLiteral("Planned|Not Printed"));
    // Ends the second user's transaction before the first goes on writing.
    second.commit();

    EXPECT_EQ(refusal([&] {
                  // A supplier of one blank counts as none when the shipment is for a single
                  // supplier.
                  d->exec(QStringLiteral("insert into PURCHASESHIPMENTS (SINGLESUPPLIERSHIPMENT, SUPPLIER) values (1, ' ')"));
              }),
              QStringLiteral("Please enter a Supplier"));
    // From here on the shipment accepts orders of Harbour Fasteners alone; PO9 below belongs to
    // the other supplier.
    d->exec(QStringLiteral("update PURCHASESHIPMENTS set SINGLESUPPLIERSHIPMENT = 1, SUPPLIER = 'Harbour Fasteners' "
                           "where SHIPMENTNUMBER = %1").arg(a));
    order(QStringLiteral("PO8"), {{"1", "1", "0", "0"}});
    order(QStringLiteral("PO9"), {{"1", "1", "0", "0"}}, QString(), QStringLiteral("Other Supplier"));
    place(a, QStringLiteral("PO8"));
    // The lower-case number is recognised as the order already placed, and the message gives it as
    // PO8.
    EXPECT_EQ(refusal([&] { place(a, QStringLiteral("po8")); }),
              QStringLiteral("Purchase Order PO8 is already on this shipment"));
    EXPECT_EQ(refusal([&] { place(a, QStringLiteral("PO9")); }),
              QStringLiteral("This Purchase Order is not for the Supplier of this Shipment"));

    EXPECT_EQ(refusal([&] { charge(a, QStringLiteral("FREIGHT"), QStringLiteral("Price"), "0"); }),
              QStringLiteral("Please enter a Charge Value"));
    EXPECT_EQ(refusal([&] { charge(a, QStringLiteral(" "), QStringLiteral("Price"), "5"); }),
              QStringLiteral("Please select a Charge Code"));
    charge(a, QStringLiteral("CUSTOMSCLEARANCE"), QStringLiteral("Price"), "5");
    // The caption is made from the first ten characters of the code. The two refused charges
    // before it were not stored, so this one row is the whole table.
    EXPECT_EQ(one(QStringLiteral("CHARGECAPTION from PURCHASESHIPMENTCHARGES")), QStringLiteral("CUSTOMSCLE"));
    // Charges 2 to 10 fill the shipment together with the one above, so the next insert is the
    // eleventh.
    for (int n = 2; n <= 10; ++n)
        charge(a, QStringLiteral("C%1").arg(n), QStringLiteral("Quantity"), "1");
    EXPECT_EQ(refusal([&] { charge(a, QStringLiteral("C11"), QStringLiteral("Price"), "1"); }),
              QStringLiteral("A Shipment can have at most 10 Charges"));
    // A freed number is taken again, the lowest first.
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTCHARGES where CHARGENUMBER in (3, 7)"));
    // Numbers 3 and 7 are free after the deletion, and the new charge must take 3.
    charge(a, QStringLiteral("AGAIN"), QStringLiteral("Price"), "1");
    EXPECT_EQ(one(QStringLiteral("CHARGENUMBER from PURCHASESHIPMENTCHARGES where CHARGECODE = 'AGAIN'")),
              QStringLiteral("3"));
}

TEST_F(ShipmentsTest, SubChargesAddUpToTheirCharge)
{
    const int s = threeLineShipment();
    // Starts at 10, an amount that the sub-charges are to replace; they do not add to it.
    charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Weight"), "10");
    const QString id = one(QStringLiteral("SYSUNIQUEID from PURCHASESHIPMENTCHARGES"));
    const QString sub = QStringLiteral("insert into PURCHASESHIPSUBCHARGES (HEADERSYSUNIQUEID, CHARGECODE, CHARGEAMOUNT) "
                                       "values (%1, '%2', %3)");
    // Each sub-charge names just its parent's id. The first brings the charge to 60 and the second
    // to 100, and the shares below show that the charge is spread again at the new total.
    d->exec(sub.arg(id, QStringLiteral("SEA"), QStringLiteral("60")));
    d->exec(sub.arg(id, QStringLiteral("ROAD"), QStringLiteral("40")));
    EXPECT_EQ(one(QStringLiteral("CHARGEAMOUNT from PURCHASESHIPMENTCHARGES")), QStringLiteral("100.00"));
    EXPECT_EQ(lines(s, QStringLiteral("CHARGEVALUE1")), QStringLiteral("40.00/20.00/40.00"));
    // The charge code, shipment number and charge number were filled in from the parent. Both rows
    // give the same text, so the expected list holds it twice.
    EXPECT_EQ(d->column(QStringLiteral("select SHIPMENTCHARGECODE || ' ' || SHIPMENTNUMBER || ' ' || CHARGENUMBER "
                                       "from PURCHASESHIPSUBCHARGES")),
              QStringList(2, QStringLiteral("FREIGHT %1 1").arg(s)));
    // A typed amount gives way to the breakdown; a breakdown of 0 is refused.
    d->exec(QStringLiteral("update PURCHASESHIPMENTCHARGES set CHARGEAMOUNT = 5"));
    EXPECT_EQ(one(QStringLiteral("CHARGEAMOUNT from PURCHASESHIPMENTCHARGES")), QStringLiteral("100.00"));
    // With 60 and 40 in place, another -100 would bring the charge to 0, which is refused with the
    // same message as a charge entered without a value.
    EXPECT_EQ(refusal([&] { d->exec(sub.arg(id, QStringLiteral("BACK"), QStringLiteral("-100"))); }),
              QStringLiteral("Please enter a Charge Value"));
    // The last one deleted leaves the charge at its last amount.
    d->exec(QStringLiteral("delete from PURCHASESHIPSUBCHARGES where CHARGECODE = 'ROAD'"));
    // With ROAD's 40 gone the charge follows the one that is left, SEA with 60.
    EXPECT_EQ(one(QStringLiteral("CHARGEAMOUNT from PURCHASESHIPMENTCHARGES")), QStringLiteral("60.00"));
    d->exec(QStringLiteral("delete from PURCHASESHIPSUBCHARGES"));
    // Deleting the last sub-charge does not bring the charge to 0, a value that it may not have.
    EXPECT_EQ(one(QStringLiteral("CHARGEAMOUNT from PURCHASESHIPMENTCHARGES")), QStringLiteral("60.00"));

    // A deleted shipment takes everything of it.
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTS where SHIPMENTNUMBER = %1").arg(s));
    // This test has a single shipment, so the whole tables can be counted without a condition.
    for (const char *table : {"PURCHASESHIPMENTORDERS", "PURCHASESHIPMENTLINES", "PURCHASESHIPMENTLALLOC",
                              "PURCHASESHIPMENTCHARGES", "PURCHASESHIPSUBCHARGES"})
        EXPECT_EQ(one(QStringLiteral("count(*) from %1").arg(QLatin1String(table))), QStringLiteral("0")) << table;
}

// Receipt and close of the shipment of the checks: one posted receipt for
// the order at the landed unit costs 9.25, 3.625 and 29.00 (5.00 + 4.25 of
// charges, 2.50 + 1.125, 20.00 + 9.00), the order's lines received and the
// shipment closed, once.
TEST_F(ShipmentsTest, ReceiptAndCloseReceivesAtLandedCostOnce)
{
    const int s = chargedShipment();
    // The document reference is longer than the packing slip can take; the receipt is expected to
    // carry its first 20 characters and not to fail on the length.
    d->exec(QStringLiteral("update PURCHASESHIPMENTS set DOCUMENTREFERENCE = 'BILL-OF-LADING-000123456789' "
                           "where SHIPMENTNUMBER = %1").arg(s));
    receive(s);
    // Approvals are not switched on here, so the receipt counts as approved without a name, which
    // the dash stands for.
    EXPECT_EQ(receiptsOf(s, QStringLiteral("RECEIPTSTATUS || '|' || RECEIPTSTYLE || '|' || CREATEDFROM || '|' || "
                                           "ORDERNUMBER || '|' || SUPPLIER || '|' || RECEIPTPACKINGSLIP || '|' || "
                                           "APPROVALSTATUS || '|' || coalesce(APPROVALUSERNAME, '-') || '|' || "
                                           "iif(RECEIPTDATE = current_date, 'today', 'other')")),
              QStringLiteral("Updated|Receipts for Order|Shipment|PO7|Harbour Fasteners|BILL-OF-LADING-00012|"
                             "Approved|-|today"));
    EXPECT_EQ(receiptLines(s, QStringLiteral("L.LINENUMBER || ' ' || L.LINECODE || ' ' || L.RECEIPTQTY")),
              QStringLiteral("10 L10 10.0000/20 L20 20.0000/30 L30 5.0000"));
    EXPECT_EQ(receiptLines(s, QStringLiteral("L.LANDEDUNITCOST")), QStringLiteral("9.2500/3.6250/29.0000"));
    // The purchase price stays as ordered next to the landed cost; the charges do not alter it.
    EXPECT_EQ(receiptLines(s, QStringLiteral("L.RECEIPTUNITPRICE")), QStringLiteral("5.0000/2.5000/20.0000"));
    // Each line's allocation rows come across with the quantity received.
    EXPECT_EQ(receiptLines(s, QStringLiteral("(select sum(A.RECEIPTQTY) from PURCHASERECEIPTALLOCATIONS A where "
                                             "A.HEADERSYSUNIQUEID = L.SYSUNIQUEID)")),
              QStringLiteral("10.0000/20.0000/5.0000"));
    // The order lines count the goods as received, so these quantities are no longer outstanding
    // on PO7.
    EXPECT_EQ(d->column(QStringLiteral("select cast(TOTALRECEIPTQTY as integer) from PURCHASELINES where "
                                       "ORDERNUMBER = 'PO7' order by LINENUMBER")),
              QStringList({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("5")}));
    EXPECT_EQ(header(s, QStringLiteral("SHIPMENTSTATUS")), QStringLiteral("Closed"));

    // Never twice, and nothing of it changes any more; deleting it still can.
    EXPECT_EQ(refusal([&] { receive(s); }), QStringLiteral("This Shipment has already been Received and Closed"));
    // The refused second attempt must leave the one receipt and add none.
    EXPECT_EQ(receiptsOf(s), QStringLiteral("1"));
    const QString closedText = QStringLiteral("This Shipment has been Closed and cannot be changed");
    // One write for each way into a closed shipment: its header, lines, allocations, charges,
    // orders and sub-charges, and the procedure that spreads the charges. The first also shows
    // that the status cannot simply be set back to Planned.
    const QString writes[] = {
        QStringLiteral("update PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Planned' where SHIPMENTNUMBER = %1"),
        QStringLiteral("update PURCHASESHIPMENTLINES set RECEIPTQTY = 1 where SHIPMENTNUMBER = %1"),
        QStringLiteral("update PURCHASESHIPMENTLALLOC set RECEIPTQTY = 1 where SHIPMENTNUMBER = %1"),
        QStringLiteral("update PURCHASESHIPMENTCHARGES set CHARGEAMOUNT = 5 where SHIPMENTNUMBER = %1"),
        QStringLiteral("update PURCHASESHIPMENTORDERS set ORDERDESCRIPTION = 'x' where SHIPMENTNUMBER = %1"),
        QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, CHARGEAMOUNT) values (%1, "
                       "'DUTY', 5)"),
        QStringLiteral("insert into PURCHASESHIPSUBCHARGES (HEADERSYSUNIQUEID, CHARGECODE, CHARGEAMOUNT) select "
                       "SYSUNIQUEID, 'SEA', 5 from PURCHASESHIPMENTCHARGES where SHIPMENTNUMBER = %1"),
        QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES %1")};
    // The same message is expected from each statement, so the text of the statement is printed to
    // tell a failure apart.
    for (const QString &sql : writes)
        EXPECT_EQ(refusal([&] { d->exec(sql.arg(s)); }), closedText) << sql.toStdString();
    d->exec(QStringLiteral("delete from PURCHASESHIPMENTS where SHIPMENTNUMBER = %1").arg(s));
    EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASESHIPMENTLINES")), QStringLiteral("0"));
}

// With the charges as receipt lines the goods keep their own price as
// cost, and each charge becomes a line of one at its share, to its cost
// centre.
TEST_F(ShipmentsTest, ChargesBecomeReceiptLinesToTheirCostCentres)
{
    const int s = chargedShipment();
    // FREIGHT goes to LOGISTICS, and any other code, here INSURANCE, to RISK.
    d->exec(QStringLiteral("update PURCHASESHIPMENTCHARGES set CHARGECOSTCENTRE = decode(CHARGECODE, 'FREIGHT', "
                           "'LOGISTICS', 'RISK')"));
    // Both options have to be set before receiving, because the shipment is closed by it and takes
    // no changes afterwards.
    d->exec(QStringLiteral("update PURCHASESHIPMENTS set INSERTSHIPMENTCHARGELINES = 1, CREATEPURCHASEINVOICE = 1 "
                           "where SHIPMENTNUMBER = %1").arg(s));
    receive(s);
    EXPECT_EQ(receiptLines(s, QStringLiteral("L.LINENUMBER || ' ' || L.CODETYPE || ' ' || L.LINECODE || ' ' || "
                                             "L.RECEIPTQTY || ' ' || L.LANDEDUNITCOST || ' ' || L.RECEIPTUNITPRICE")),
              QStringLiteral("10 Descriptor L10 10.0000 5.0000 5.0000/20 Descriptor L20 20.0000 2.5000 2.5000/"
                             "30 Descriptor L30 5.0000 20.0000 20.0000/"
                             "40 Descriptor Code FREIGHT 1.0000 100.0000 100.0000/"
                             "50 Descriptor Code INSURANCE 1.0000 10.0000 10.0000"));
    // The condition on the code type leaves the three goods lines without a value, so they appear
    // as the empty places before the leading slashes.
    EXPECT_EQ(receiptLines(s, QStringLiteral("(select list(A.ALLOCATIONTYPE || ' ' || A.ALLOCATIONREFERENCE || ' ' || "
                                             "A.RECEIPTQTY) from PURCHASERECEIPTALLOCATIONS A where "
                                             "A.HEADERSYSUNIQUEID = L.SYSUNIQUEID and L.CODETYPE = 'Descriptor Code')")),
              QStringLiteral("///Cost Centre LOGISTICS 1.0000/Cost Centre RISK 1.0000"));
    // The supplier invoice asked for is made, waiting "InProgress".
    EXPECT_EQ(one(QStringLiteral("count(*) || '|' || min(PURCHASEINVSTATUS) from PURCHASEINVOICES where "
                                 "CREATEDFROM = 'Receipt'")),
              QStringLiteral("1|InProgress"));
    EXPECT_EQ(header(s, QStringLiteral("SHIPMENTSTATUS")), QStringLiteral("Closed"));
}

// Every refusal undoes everything: no receipt, the shipment open.
TEST_F(ShipmentsTest, ARefusedReceiptLeavesTheShipmentOpenAndNothingMade)
{
    d->exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) "
                           "values ('SER', 'Serial pump', 'EA', 1)"));
    const int s = chargedShipment();
    // A price of 0 and no charges give this shipment a landed cost of 0, the state that the second
    // case needs.
    order(QStringLiteral("PO5"), {{"1", "0", "0", "0"}});
    const int free = shipment();
    place(free, QStringLiteral("PO5"));
    // Setup brings about the cause of the refusal and undo removes it. Most cases share one
    // shipment, so a state left behind would make a later case fail for the wrong reason.
    struct Case {
        const char *name;
        int shipment;
        QString setup;
        QString undo;
        QString message;
    };
    const Case cases[] = {
        {"missing", 99999, QString(), QString(), QStringLiteral("There is no Shipment 99999")},
        {"no landed cost", free, QString(), QString(), QStringLiteral("A Shipment with no Landed Cost cannot be received")},
        {"charge out of balance", s,
         QStringLiteral("update PURCHASESHIPMENTLINES set CHARGEVALUE1 = 45 where LINENUMBER = 10"),
         QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES %1").arg(s),
         QStringLiteral("The Shipment can not be closed if there are any Charges out of balance")},
        {"allocations short by 1", s,
         QStringLiteral("update PURCHASESHIPMENTLALLOC set RECEIPTQTY = RECEIPTQTY - 1 where LINECODE = 'L20'"),
         QStringLiteral("update PURCHASESHIPMENTLALLOC set RECEIPTQTY = RECEIPTQTY + 1 where LINECODE = 'L20'"),
         QStringLiteral("The allocations of line 20 of Purchase Order PO7 do not add up to its Rec Qty")},
        {"serial missing", s,
         QStringLiteral("update PURCHASESHIPMENTLINES set CODETYPE = 'Item Code', LINECODE = 'SER' where LINENUMBER = 20"),
         QStringLiteral("update PURCHASESHIPMENTLINES set CODETYPE = 'Descriptor', LINECODE = 'L20' where LINENUMBER = 20"),
         QStringLiteral("Line 20 of Purchase Order PO7 needs a serial number for each unit")},
        {"approval not allowed", s, QStringLiteral("update PURCHASERULES set PURCHASERECEIPTAPPROVALS = 1"),
         QStringLiteral("update PURCHASERULES set PURCHASERECEIPTAPPROVALS = 0"),
         QStringLiteral("You are not allowed to approve purchase receipts")},
        {"closed by hand", s, QString(), QString(), QStringLiteral("This Shipment has been Closed and cannot be changed")},
    };
    for (const Case &c : cases) {
        if (!c.setup.isEmpty())
            d->exec(c.setup);
        // The last case writes the status directly; the others go through receiving.
        const QString got = QLatin1String(c.name) == QLatin1String("closed by hand")
            ? refusal([&] {
                  d->exec(QStringLiteral("update PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Closed' where "
                                         "SHIPMENTNUMBER = %1").arg(c.shipment));
              })
            : refusal([&] { receive(c.shipment); });
        EXPECT_EQ(got, c.message) << c.name;
        // Checked after every case and before its undo, so the refusal itself must have left no
        // receipt and no closed shipment.
        EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASERECEIPTS")), QStringLiteral("0")) << c.name;
        EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASESHIPMENTS where SHIPMENTSTATUS = 'Closed'")),
                  QStringLiteral("0")) << c.name;
        if (!c.undo.isEmpty())
            d->exec(c.undo);
    }
    // Once the cause is gone the same shipment is received, an approver's
    // receipt in the approver's name.
    d->exec(QStringLiteral("update PURCHASERULES set PURCHASERECEIPTAPPROVALS = 1"));
    // The approvals rule that caused a refusal above is switched on again, but now the user of
    // this attachment may approve. The receipt goes through and carries that name.
    d->exec(QStringLiteral("insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('SYSDBA', 1)"));
    receive(s);
    EXPECT_EQ(receiptsOf(s, QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS || '|' || APPROVALUSERNAME")),
              QStringLiteral("Updated|Approved|SYSDBA"));
}

// The stock takes the landed unit cost as the movement's cost.
TEST_F(ShipmentsTest, StockIsReceivedAtTheLandedUnitCost)
{
    // The statements run in this order because the order header names the warehouse and location,
    // and its line names the item.
    for (const char *sql : {"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', 'EA')",
                            "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                            "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                            "insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, OVERRIDELOCATIONS, "
                            "DEFAULTRECEIPTWAREHOUSE, DEFAULTRECEIPTLOCATION) values ('PO4', 'Open', "
                            "'Harbour Fasteners', 1, 'MAIN', 'A1')",
                            "insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                            "ORDERUNITPRICE) values ('PO4', 10, 'Item Code', 'BOLT', 8, 2)"})
        d->exec(QLatin1String(sql));
    const int s = shipment();
    place(s, QStringLiteral("PO4"));
    // The charge is spread over 8 bolts, so each bears 0.75 on top of its price of 2.00.
    charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Quantity"), "6");
    receive(s);
    // 2.00 + 6.00 / 8 = 2.75 a unit.
    EXPECT_EQ(one(QStringLiteral("cast(INVENTORYQTY as integer) || '|' || cast(LASTCOST as numeric(18,4)) from "
                                 "INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT'")),
              QStringLiteral("8|2.7500"));
}


// Orders made for customers' requirements (allocated "Sales Order") travel
// on one shipment and are received into each item's default receipt place
// at the orders' site: every allocation that receives into stock is placed
// when the order is placed, jobs and assemblies only while their purchases
// go to stock. A stock row left without a place is refused by order, line
// and code before a receipt (or its number) is made.
class ShipmentPlacesTest : public ShipmentsTest {
protected:
    // Adds two items whose default places differ, A1 for the cable and B2 for the nut, so that a
    // mix-up between the orders would show in the results.
    void SetUp() override
    {
        ShipmentsTest::SetUp();
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('CABLE-2.5', 'Cable', 'M')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT-M8', 'Nut', 'EA')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'B2')",
                 "insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTRECEIPTWHOUSE, "
                 "DEFAULTRECEIPTLOCATION) values ('CABLE-2.5', 'Head Office', 'Purchasing', 'MAIN', 'A1')",
                 "insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTRECEIPTWHOUSE, "
                 "DEFAULTRECEIPTLOCATION) values ('NUT-M8', 'Head Office', 'Purchasing', 'MAIN', 'B2')",
                 "insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO5', 'Acme')",
                 "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY) values "
                 "('SO5', 10, 'Item Code', 'CABLE-2.5', 'M', 30)",
                 "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY) values "
                 "('SO5', 20, 'Item Code', 'NUT-M8', 'EA', 40)"})
            d->exec(QLatin1String(sql));
        generatedOrder(QStringLiteral("PO1003"), QStringLiteral("CABLE-2.5"), 30, 10);
        generatedOrder(QStringLiteral("PO1004"), QStringLiteral("NUT-M8"), 40, 20);
        // Committed so that a second attachment can see the orders.
        d->commit();
    }
    // An order as generated for the customer's line: its one line of the
    // item allocated to that line.
    void generatedOrder(const QString &Order, const QString &Item, int Qty, int SalesLine)
    {
        // The site is stored on the order because the items' default places are kept by site; Head
        // Office is the one they are set up for.
        d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, SITENAME) "
                               "values (:O, 'Open', 'Harbour Fasteners', 'Head Office')"),
                {{QStringLiteral("O"), Order}});
        // The kind and reference on the line make the database create the allocation row, so none
        // is inserted here.
        d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                               "ORDERQTY, ORDERUNITPRICE, ALLOCATIONTYPE, ALLOCATIONREFERENCE, CREATIONSTYLE) values "
                               "(:O, 10, 'Item Code', :I, 'EA', :Q, 2, 'Sales Order', 'SO5', 'Generated')"),
                {{QStringLiteral("O"), Order}, {QStringLiteral("I"), Item}, {QStringLiteral("Q"), Qty}});
        // Ties that row to the customer's line by its id. The rows are picked by order number
        // alone, which suits an order with a single line.
        d->exec(QStringLiteral("update PURCHASEALLOCATIONS set SOURCESYSUNIQUEID = (select SYSUNIQUEID from "
                               "SALESLINES where ORDERNUMBER = 'SO5' and LINENUMBER = :L) where ORDERNUMBER = :O"),
                {{QStringLiteral("O"), Order}, {QStringLiteral("L"), SalesLine}});
    }
    // The freight of 14 over 30 + 40 units adds 0.20 to each, so both orders share one charge on
    // one shipment.
    int landedShipmentOfBoth()
    {
        const int s = shipment();
        place(s, QStringLiteral("PO1003"));
        place(s, QStringLiteral("PO1004"));
        charge(s, QStringLiteral("FREIGHT"), QStringLiteral("Quantity"), "14");
        return s;
    }
    QString receiptNumberUsed()
    {
        // A step of 0 reads the generator without moving it. Generators are not rolled back with a
        // transaction, so an unchanged value proves that no number was taken, even by a receipt
        // that was undone.
        return one(QStringLiteral("gen_id(PURCHASERECEIPTNO, 0) from RDB$DATABASE"));
    }
};

TEST_F(ShipmentPlacesTest, OrdersForCustomersAreReceivedAtTheItemsPlacesAndTheShipmentClosed)
{
    const int s = landedShipmentOfBoth();
    // The places are on the shipment's rows as soon as the orders are placed, before anything is
    // received.
    EXPECT_EQ(d->column(QStringLiteral("select trim(ORDERNUMBER) || ' ' || ALLOCATIONTYPE || ' ' || RECEIPTWAREHOUSE "
                                       "|| '/' || RECEIPTLOCATION from PURCHASESHIPMENTLALLOC order by ORDERNUMBER"))
                  .join(QLatin1Char('|')),
              QStringLiteral("PO1003 Sales Order MAIN/A1|PO1004 Sales Order MAIN/B2"));
    receive(s);
    // The second attachment below must find the shipment closed, so the receipt is committed
    // first.
    d->commit();
    // One receipt per order, each line at its item's place.
    EXPECT_EQ(d->column(QStringLiteral("select trim(R.ORDERNUMBER) || ' ' || R.RECEIPTSTATUS || ' ' || "
                                       "A.RECEIPTWAREHOUSE || '/' || A.RECEIPTLOCATION || ' ' || "
                                       "cast(A.RECEIPTQTY as integer) from PURCHASERECEIPTS R join "
                                       "PURCHASERECEIPTALLOCATIONS A on A.RECEIPTNUMBER = R.RECEIPTNUMBER "
                                       "order by R.ORDERNUMBER"))
                  .join(QLatin1Char('|')),
              QStringLiteral("PO1003 Updated MAIN/A1 30|PO1004 Updated MAIN/B2 40"));
    EXPECT_EQ(header(s, QStringLiteral("SHIPMENTSTATUS")), QStringLiteral("Closed"));
    // A second buyer's Receive & Close of the same shipment: refused, with
    // no receipt and no receipt number of its own.
    Workstation second(path);
    // Read before the attempt and compared after it, since a refusal that came too late would have
    // used up a number.
    const QString used = one(QStringLiteral("gen_id(PURCHASERECEIPTNO, 0) from RDB$DATABASE"), &second);
    EXPECT_EQ(refusal([&] { receive(s, &second); }),
              QStringLiteral("This Shipment has already been Received and Closed"));
    EXPECT_EQ(one(QStringLiteral("gen_id(PURCHASERECEIPTNO, 0) from RDB$DATABASE"), &second), used);
    // The two receipts are those of the first user, one for PO1003 and one for PO1004.
    EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASERECEIPTS"), &second), QStringLiteral("2"));
    // The stock the customer's lines are picked from, and every stock row
    // the sum of its movements.
    EXPECT_EQ(d->column(QStringLiteral("select ITEMCODE || ' ' || WAREHOUSECODE || '/' || LOCATIONCODE || ' ' || "
                                       "cast(INVENTORYQTY as integer) from INVENTORY order by ITEMCODE"))
                  .join(QLatin1Char('|')),
              QStringLiteral("CABLE-2.5 MAIN/A1 30|NUT-M8 MAIN/B2 40"));
    // Counts the stock rows that differ from the sum of their movements. The 0 for a missing sum
    // matters, because comparing with null would leave out a row that has no movements.
    EXPECT_EQ(one(QStringLiteral("count(*) from INVENTORY I where I.INVENTORYQTY <> (select coalesce(sum(T.INVENTORYQTY), "
                                 "0) from INVENTORYTRANSACTIONS T where T.ITEMCODE = I.ITEMCODE and T.WAREHOUSECODE = "
                                 "I.WAREHOUSECODE and T.LOCATIONCODE = I.LOCATIONCODE)")),
              QStringLiteral("0"));
}

TEST_F(ShipmentPlacesTest, AStockRowWithoutAPlaceIsRefusedBeforeAReceiptNumberIsTaken)
{
    // The default is removed before the order is placed, as that is when the allocation gets its
    // place. The nut keeps its own, so just one of the two orders is at fault.
    d->exec(QStringLiteral("delete from ITEMSITEDEFAULTS where ITEMCODE = 'CABLE-2.5'"));
    const int s = landedShipmentOfBoth();
    d->commit();
    // The number is noted after the commit and before the attempt.
    const QString before = receiptNumberUsed();
    EXPECT_EQ(refusal([&] { receive(s); }),
              QStringLiteral("Order PO1003 line 10 (CABLE-2.5) has no warehouse or location to receive into"));

    // The nut's order could have been received by itself, but the refusal covers the whole
    // shipment: no number used, no receipt, no stock, and the status still Planned.
    EXPECT_EQ(receiptNumberUsed(), before);
    EXPECT_EQ(one(QStringLiteral("count(*) from PURCHASERECEIPTS")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("count(*) from INVENTORY")), QStringLiteral("0"));
    EXPECT_EQ(header(s, QStringLiteral("SHIPMENTSTATUS")), QStringLiteral("Planned"));
}

// Which kinds take a place when an order is placed: those the receipt
// post needs one for.
TEST_F(ShipmentPlacesTest, KindsThatReceiveIntoStockArePlaced)
{
    // The rule is the setting for both jobs and assemblies, and a dash means that no place was
    // set.
    struct Case {
        const char *kind;
        const char *rule;
        const char *placed;
    };
    // Inventory and sales orders get a place even with the rule off. Jobs and assemblies are tried
    // both ways, and the cost centre is tried with the rule on to show that the rule does not
    // reach it.
    const Case cases[] = {{"Inventory", "0", "MAIN/A1"},      {"Sales Order", "0", "MAIN/A1"},
                          {"Job Order", "0", "-"},            {"Job Order", "1", "MAIN/A1"},
                          {"Assembly Order", "0", "-"},       {"Assembly Order", "1", "MAIN/A1"},
                          {"Cost Centre", "1", "-"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " with the rule " + c.rule);
        d->exec(QStringLiteral("update PURCHASERULES set ALLOCATEJOBPURCHASESTOSTOCK = %1, "
                               "ALLOCATEASSYPURCHASESTOSTOCK = %1").arg(QLatin1String(c.rule)));
        // The kind is changed on the order's own row before placing, because the shipment's row
        // takes its kind from there.
        d->exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONTYPE = :K where ORDERNUMBER = 'PO1003'"),
                {{QStringLiteral("K"), QLatin1String(c.kind)}});
        const int s = shipment();
        place(s, QStringLiteral("PO1003"));
        EXPECT_EQ(one(QStringLiteral("coalesce(RECEIPTWAREHOUSE || '/' || RECEIPTLOCATION, '-') from "
                                     "PURCHASESHIPMENTLALLOC where SHIPMENTNUMBER = %1").arg(s)),
                  QLatin1String(c.placed));
        // PO1003 has to leave this shipment before the next round; while it is on an open one,
        // placing it again would bring no lines.
        d->exec(QStringLiteral("delete from PURCHASESHIPMENTS where SHIPMENTNUMBER = %1").arg(s));
    }
}


// A purchase line stored without a kind gets its allocation row as
// "Inventory", the word alone; a direct supplier invoice line with a kind
// and no rows gets its one row, which follows the line's quantity while it
// is the only one.
TEST_F(ShipmentsTest, KindsAreStoredCleanAndADirectInvoiceLineGetsItsRow)
{
    d->exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Bolt', 'EA')"));
    d->exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER) values "
                           "('PO4', 'Open', 'Harbour Fasteners')"));
    d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) values "
                           "('PO4', 10, 'Item Code', 'BOLT', 3)"));
    // The brackets and the length make trailing blanks visible: Inventory has nine letters, so a
    // padded value would give a larger number.
    EXPECT_EQ(one(QStringLiteral("'[' || ALLOCATIONTYPE || ']' || char_length(ALLOCATIONTYPE) from PURCHASEALLOCATIONS")),
              QStringLiteral("[Inventory]9"));

    d->exec(QStringLiteral("insert into COSTCENTREMASTER (COSTCENTRECODE, COSTCENTRESTATUS) values ('OPS', 'Active')"));
    d->exec(QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVSTYLE) values "
                           "('Harbour Fasteners', 'Direct Invoice Entry')"));
    // The batch number is given by the database, so it is read back for the line below.
    const QString batch = one(QStringLiteral("max(INVOICEBATCHNO) from PURCHASEINVOICES"));
    // The line carries its kind and reference, and no allocation row is inserted. The row found
    // next, with the line's quantity of 3, comes from the database.
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, "
                           "INVOICEQTY, INVOICEUNITPRICE, ALLOCATIONTYPE, ALLOCATIONREFERENCE) values "
                           "(%1, 10, 'Descriptor Code', 'FREIGHT', 3, 5, 'Cost Centre', 'OPS')").arg(batch));
    const QString rowsOf = QStringLiteral("list(ALLOCATIONTYPE || ' ' || ALLOCATIONREFERENCE || ' ' || "
                                          "cast(ALLOCATIONQTY as integer), '|') from PURCHASEINVOICEALLOCATIONS");
    EXPECT_EQ(one(rowsOf), QStringLiteral("Cost Centre OPS 3"));
    d->exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 7"));
    EXPECT_EQ(one(rowsOf), QStringLiteral("Cost Centre OPS 7"));
    // A second row makes the line "Multiple": the rows are the user's.
    d->exec(QStringLiteral("update PURCHASEINVOICEALLOCATIONS set ALLOCATIONQTY = 5"));
    // The first row is cut to 5 and a second of 2 is added, so the two still make up the line's 7.
    d->exec(QStringLiteral("insert into PURCHASEINVOICEALLOCATIONS (HEADERSYSUNIQUEID, ALLOCATIONTYPE, "
                           "ALLOCATIONREFERENCE, ALLOCATIONQTY) select SYSUNIQUEID, 'Cost Centre', 'OPS', 2 from "
                           "PURCHASEINVOICELINES"));
    EXPECT_EQ(one(QStringLiteral("ALLOCATIONTYPE from PURCHASEINVOICELINES")), QStringLiteral("Multiple"));
    d->exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 8"));
    // The line went from 7 to 8, but with two rows neither is adjusted: they stay at 5 and 2.
    EXPECT_EQ(one(rowsOf), QStringLiteral("Cost Centre OPS 5|Cost Centre OPS 2"));
}

} // namespace
