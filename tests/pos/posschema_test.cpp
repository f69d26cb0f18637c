// The point-of-sale sale's database: its columns and the POS rules as the
// sale screen reads them.
#include "core/coretest.h"

#include "platform/db/query.h"
#include "pos/posrules.h"

namespace {

using coretest::CoreTest;

// Runs statements against a fresh company database and reads the stored rows back, so the rules
// being tested are largely those the database applies itself: defaults, refusals, running totals,
// sites and stock rows. SetUp connects the data module, and the helpers do the rest through it:
// exec writes, value reads one value, row builds on value to fetch several columns as one string,
// and refusal turns a failed exec into its message. Each write and each read has its own
// transaction, so a check sees what earlier statements have stored. Tests share nothing but the
// helpers; each inserts the sales it needs.
class PosSchemaTest : public CoreTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the data module is created. If the connection failed, the
        // ASSERT below is a fatal failure in SetUp, so googletest skips the test body and dm is
        // not used against a closed database; the collected messages are printed as the reason.
        CoreTest::SetUp();
        dm = createFor(testsupport::freshCompanyDatabase());
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    // A statement the database refuses throws out of here, which fails the test unless the call
    // goes through refusal. A bare exec in a test is therefore also a check that the statement is
    // accepted.
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(*dm->IBDatabase,
                                [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
        // The value is held in a local so that the read transaction can be ended before returning;
        // no read stays open across the next write.
        const QVariant v = db::selectValue(*dm->IBDatabase, sql, params, &read);
        read.commit();
        return v;
    }

    // The message a refused statement gives; empty when it ran.
    QString refusal(const QString &sql, const QVariantMap &params = {})
    {
        // Only database errors are turned into text; any other exception still reaches the test
        // and fails it. Each attempt has its own transaction, so a refused statement does not
        // carry over into the next one.
        try {
            exec(sql, params);
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    }
    // Both parts are pasted into the SQL as they stand, so "from" may carry a where clause or a
    // whole derived table, while values go in as params. Callers join columns with ||, and in SQL
    // one null operand makes the joined result null, which arrives here as an empty string. A
    // column that may be null needs coalesce.
    QString row(const QString &columns, const QString &from, const QVariantMap &params = {})
    {
        return value(QStringLiteral("select ") + columns + QStringLiteral(" from ") + from, params).toString();
    }

    // Null until SetUp has run; the helpers dereference it without checking.
    core::TdmModule *dm = nullptr;
};

// Looked for inside the error message and not compared whole, since the database may put text of
// its own around it. The wording must match the database's exactly.
constexpr const char *kInvoiced = "Sorry this POS Order has been Invoiced";

// The rules under the sale screen's names follow the Types editor's
// columns, and the older customer selection words read as the new ones.
TEST_F(PosSchemaTest, RulesReadUnderTheSaleScreensNames)
{
    // There is no where clause, so the rules row the fresh database already holds is changed;
    // without such a row nothing would be updated and the expectations below would fail.
    exec(QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME='CASH', BACKORDERSACTIVATED=1, "
                        "ALLOWINVOICECONFIRMATIONPRINT=1, PRICESINCLUDETAX=1, LAYBYDAYS=30, SCANNINGMODE=1, "
                        "CUSTOMERREQUIREDVALUE=250.5, CUSTOMERSELECTIONSTYLE='Select Customer'"));
    pos::PosRules rules = pos::ReadPosRules();
    EXPECT_EQ(rules.DefaultPosCustomer, QStringLiteral("CASH"));
    EXPECT_TRUE(rules.BackOrdersActive);
    EXPECT_TRUE(rules.AllowInvoiceConfirmPrint);
    EXPECT_TRUE(rules.UnitPricesIncludeTax);
    EXPECT_TRUE(rules.ScanningMode);
    // Not set by the update above, so it shows that an untouched flag reads as false.
    EXPECT_FALSE(rules.NewSaleSignIn);
    EXPECT_EQ(rules.LaybyDays, 30);
    // An unscaled value with its number of decimals: 2505 with one decimal is 250.5, compared
    // exactly and not through a double.
    EXPECT_EQ(rules.CustomerRequiredValue, db::Decimal(2505, 1));
    EXPECT_EQ(rules.CustomerSelectionStyle, QStringLiteral("Customer Lookup"));

    // One older word that must be translated, then three current words that must come through
    // unchanged. The other older word, "Select Customer", was checked above as reading "Customer
    // Lookup".
    const struct {
        const char *stored, *read;
    } styles[] = {{"Search Customer", "Membership Number"},
                  {"Membership Number", "Membership Number"},
                  {"Customer Lookup", "Customer Lookup"},
                  {"Default Customer", "Default Customer"}};
    for (const auto &s : styles) {
        exec(QStringLiteral("update POSRULES set CUSTOMERSELECTIONSTYLE=:S"), {{QStringLiteral("S"), s.stored}});
        EXPECT_EQ(pos::ReadPosRules().CustomerSelectionStyle, QLatin1String(s.read)) << s.stored;
    }

    // With no rules row at all, reading must still succeed and give empty, false and zero.
    exec(QStringLiteral("delete from POSRULES"));
    rules = pos::ReadPosRules();
    EXPECT_TRUE(rules.DefaultPosCustomer.isEmpty());
    EXPECT_FALSE(rules.UnitPricesIncludeTax);
    EXPECT_EQ(rules.LaybyDays, 0);
}

// A sale is an "Invoice" unless said otherwise and keeps its unit tax to
// ten decimals; a station keeps its own start styles.
TEST_F(PosSchemaTest, SaleDefaultsAndExactUnitTax)
{
    // Only the number and customer are named, so the four values read next come from the database.
    // They are joined with ||, so a single missing default would blank the whole string.
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER) values ('1', 'CASH')"));
    EXPECT_EQ(value(QStringLiteral("select ORDERSTYLE || '/' || SALESTATUS || '/' || DELIVERYSTYLE || '/' || "
                                   "SALETOTALAMOUNT from POSHEADER where SALENUMBER='1'"))
                  .toString(),
              QStringLiteral("Invoice/Planned/Counter Sales/0.00"));
    // A station's start styles, or none, make an "Invoice" sale; other
    // words are refused.
    const struct {
        // The style is a QVariant so that the table can hold both a null string (sale 4) and no
        // value at all (sale 5). The insert names ORDERSTYLE in each case, and a plain column
        // default applies only when the column is left out, so the database has to replace a null
        // itself.
        const char *sale;
        QVariant style;
        const char *stored;
    } styles[] = {{"2", QStringLiteral("Sale"), "Invoice"}, {"3", QStringLiteral("Layby"), "Invoice"},
                  {"4", QString(), "Invoice"},               {"5", QVariant(), "Invoice"},
                  {"6", QStringLiteral("Quote"), "Quote"},   {"7", QStringLiteral("Order"), "Order"}};
    for (const auto &s : styles) {
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, ORDERSTYLE) values (:N, :S)"),
             {{QStringLiteral("N"), QLatin1String(s.sale)}, {QStringLiteral("S"), s.style}});
        EXPECT_EQ(row(QStringLiteral("ORDERSTYLE"), QStringLiteral("POSHEADER where SALENUMBER=:N"),
                      {{QStringLiteral("N"), QLatin1String(s.sale)}}),
                  QLatin1String(s.stored))
            << s.sale;
    }
    // Just the fact of a refusal is checked here, not its wording.
    EXPECT_FALSE(refusal(QStringLiteral("insert into POSHEADER (SALENUMBER, ORDERSTYLE) values ('8', 'Layaway')")).isEmpty());
    // The translation must also work on update: sale 6 was stored as "Quote", and writing "Sale"
    // over it has to leave "Invoice".
    exec(QStringLiteral("update POSHEADER set ORDERSTYLE='Sale' where SALENUMBER='6'"));
    EXPECT_EQ(row(QStringLiteral("ORDERSTYLE"), QStringLiteral("POSHEADER where SALENUMBER='6'")), QStringLiteral("Invoice"));
    // CODETYPE is left out and must come back as "Item Code". The ten-decimal figures are read
    // back as text, so any rounding in storage would show.
    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, ORDERUNITTAX, ORDERUNITPRICEWITHTAX) "
                        "values ('1', 10, 0.1234567891, 1.1234567891)"));
    EXPECT_EQ(value(QStringLiteral("select ORDERUNITTAX || '/' || ORDERUNITPRICEWITHTAX || '/' || CODETYPE "
                                   "from POSLINES where SALENUMBER='1'"))
                  .toString(),
              QStringLiteral("0.1234567891/1.1234567891/Item Code"));
    // A station may still name its older styles and the sale's.
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, DEFAULTORDERSTYLE) values ('01', 'Invoice')"));
    // Nothing is read back; the check is that neither statement throws, since the sale's own word
    // list must not be imposed on stations.
    exec(QStringLiteral("update POSSTATIONIDS set DEFAULTORDERSTYLE='Layby'"));
}

// The sale's totals follow each line as it is added, changed, moved and
// deleted, and each line's order values count its back order, every
// product rounded half away from zero to the cent before it is added.
TEST_F(PosSchemaTest, TotalsFollowTheLines)
{
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER) values ('S1', 'CASH')"));
    // Stays without lines until one is moved to it further down.
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER) values ('S2', 'CASH')"));
    // The three order columns are not among those inserted; the database must work them out from
    // the unit price, unit tax, remaining quantity and extended amounts.
    const QString insert = QStringLiteral(
        "insert into POSLINES (SYSUNIQUEID, SALENUMBER, LINENUMBER, ORDERUNITPRICE, ORDERUNITTAX, REMAININGQTY, "
        "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, DISCOUNTAMOUNT) values (:ID, 'S1', :N, :P, :T, :R, "
        ":NETT, :TAX, :TOTAL, :DISC)");
    // Figures are kept as text so they reach the database without passing through binary floating
    // point. An order value is the extended amount plus the rounded product: for 9002, 9.99 + 5.00
    // = 14.99 nett and 1.50 + 0.75 = 2.25 tax, together 17.24. The return shows why the rounding
    // direction matters: -2.495 must become -2.50, giving -4.99 - 2.50 = -7.49.
    const struct {
        qint64 id;
        const char *price, *tax, *remaining, *nett, *extTax, *total, *discount;
        const char *orderValues; // ORDERNETTPRICE/ORDERTAX/ORDERTOTALPRICE
    } lines[] = {
        // 10.00 x 2 more, 1.00 x 2 more
        {9001, "10.00", "1.00", "2", "30.00", "3.00", "33.00", "3.00", "50.00/5.00/55.00"},
        // 3.33 x 1.5 = 4.995 -> 5.00; 0.4995 x 1.5 = 0.74925 -> 0.75
        {9002, "3.33", "0.4995", "1.5", "9.99", "1.50", "11.49", "0.01", "14.99/2.25/17.24"},
        // a return: 4.99 x -0.5 = -2.495 -> -2.50; 0.7485 x -0.5 = -0.37425 -> -0.37
        {9003, "4.99", "0.7485", "-0.5", "-4.99", "-0.75", "-5.74", "0", "-7.49/-1.12/-8.61"},
        // ten-decimal unit tax times a million: 123456.7891 -> 123456.79
        {9004, "1.5", "0.1234567891", "1000000", "0", "0", "0", "0", "1500000.00/123456.79/1623456.79"},
    };
    int number = 10;
    for (const auto &l : lines) {
        // The number is raised before it is used, so the lines are numbered 20, 30, 40 and 50.
        exec(insert, {{QStringLiteral("ID"), l.id}, {QStringLiteral("N"), number += 10},
                      {QStringLiteral("P"), QString::fromLatin1(l.price)}, {QStringLiteral("T"), QString::fromLatin1(l.tax)},
                      {QStringLiteral("R"), QString::fromLatin1(l.remaining)},
                      {QStringLiteral("NETT"), QString::fromLatin1(l.nett)},
                      {QStringLiteral("TAX"), QString::fromLatin1(l.extTax)},
                      {QStringLiteral("TOTAL"), QString::fromLatin1(l.total)},
                      {QStringLiteral("DISC"), QString::fromLatin1(l.discount)}});
        EXPECT_EQ(row(QStringLiteral("ORDERNETTPRICE || '/' || ORDERTAX || '/' || ORDERTOTALPRICE"),
                      QStringLiteral("POSLINES where SYSUNIQUEID=:ID"), {{QStringLiteral("ID"), l.id}}),
                  QLatin1String(l.orderValues))
            << l.id;
    }
    // The order of these columns is the order of the figures in the expected strings below: three
    // sale amounts, discount amount and percentage, then three order amounts.
    const QString totals = QStringLiteral("SALENETTAMOUNT || '/' || SALETAXAMOUNT || '/' || SALETOTALAMOUNT || '/' || "
                                          "LINEDISCOUNTAMOUNT || '/' || LINEDISCOUNTPERCENT || '/' || ORDERNETTAMOUNT "
                                          "|| '/' || ORDERTAXAMOUNT || '/' || ORDERTOTALAMOUNT");
    const auto of = [&](const char *sale) {
        return row(totals, QStringLiteral("POSHEADER where SALENUMBER=:S"), {{QStringLiteral("S"), QLatin1String(sale)}});
    };
    // 30 + 9.99 - 4.99; 3 + 1.50 - 0.75; 33 + 11.49 - 5.74; 3.01 off
    // 38.01 is 7.91896..%; order 50 + 14.99 - 7.49 + 1500000 ...
    EXPECT_EQ(of("S1"), QStringLiteral("35.00/3.75/38.75/3.01/7.9190/1500057.50/123462.92/1623520.42"));
    exec(QStringLiteral("delete from POSLINES where SYSUNIQUEID=9004"));
    EXPECT_EQ(of("S1"), QStringLiteral("35.00/3.75/38.75/3.01/7.9190/57.50/6.13/63.63"));

    // The second line repriced: 6.66 + 1.00 = 7.66, nothing to come.
    exec(QStringLiteral("update POSLINES set EXTENDEDNETTPRICE=6.66, EXTENDEDTAX=1.00, EXTENDEDTOTALPRICE=7.66, "
                        "DISCOUNTAMOUNT=0, REMAININGQTY=0 where SYSUNIQUEID=9002"));
    // 3.00 off 34.67 is 8.65301..%
    EXPECT_EQ(of("S1"), QStringLiteral("31.67/3.25/34.92/3.00/8.6530/49.17/4.88/54.05"));

    // A line moved to the other sale leaves this one's totals.
    exec(QStringLiteral("update POSLINES set SALENUMBER='S2' where SYSUNIQUEID=9003"));
    // Taking the return away raises the totals: 31.67 + 4.99 = 36.66 nett and 49.17 + 7.49 = 56.66
    // on order. The percentage moves too, as 3.00 is now taken off 39.66.
    EXPECT_EQ(of("S1"), QStringLiteral("36.66/4.00/40.66/3.00/7.5643/56.66/6.00/62.66"));
    // The receiving sale holds nothing but the return, so its totals are negative, with a zero
    // discount giving a zero percentage.
    EXPECT_EQ(of("S2"), QStringLiteral("-4.99/-0.75/-5.74/0.00/0.0000/-7.49/-1.12/-8.61"));

    exec(QStringLiteral("delete from POSLINES where SYSUNIQUEID=9001"));
    EXPECT_EQ(of("S1"), QStringLiteral("6.66/1.00/7.66/0.00/0.0000/6.66/1.00/7.66"));
    // One statement removes lines of both sales, and each header must be brought back to zero, not
    // null. The percentage has nothing left to divide by and must still read 0.0000.
    exec(QStringLiteral("delete from POSLINES"));
    EXPECT_EQ(of("S1"), QStringLiteral("0.00/0.00/0.00/0.00/0.0000/0.00/0.00/0.00"));
    EXPECT_EQ(of("S2"), QStringLiteral("0.00/0.00/0.00/0.00/0.0000/0.00/0.00/0.00"));
}

// An invoiced sale is closed: its lines can be neither added, changed nor
// deleted, and of the sale only the status and the payment figures may
// still change. Setting the invoice number, as the posting does, is
// allowed.
TEST_F(PosSchemaTest, AnInvoicedSaleRefusesEveryChangeButItsStatusAndPayments)
{
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER, SALENOTES) values ('S1', 'CASH', 'Note')"));
    exec(QStringLiteral("insert into POSLINES (SYSUNIQUEID, SALENUMBER, LINENUMBER, LINECODE, EXTENDEDNETTPRICE, "
                        "EXTENDEDTAX, EXTENDEDTOTALPRICE) values (9001, 'S1', 10, 'A1', 10, 1.5, 11.5)"));
    // Number, status and received amount go in together, which passes because the sale had no
    // invoice number before this statement.
    exec(QStringLiteral("update POSHEADER set INVOICENUMBER='INV1', SALESTATUS='Invoiced', SALERECEIVEDAMOUNT=20 "
                        "where SALENUMBER='S1'"));

    // Covers lines added, changed, moved away and deleted, then the header. Clearing INVOICENUMBER
    // is refused as well, otherwise a sale could be reopened that way and then edited.
    const char *refused[] = {
        "insert into POSLINES (SALENUMBER, LINENUMBER, LINECODE) values ('S1', 20, 'B1')",
        "update POSLINES set ORDERQTY=2 where SYSUNIQUEID=9001",
        "update POSLINES set SALENUMBER='S9' where SYSUNIQUEID=9001",
        "delete from POSLINES where SYSUNIQUEID=9001",
        "update POSHEADER set BILLINGCUSTOMER='Quay Cafe' where SALENUMBER='S1'",
        "update POSHEADER set SALENOTES='Changed' where SALENUMBER='S1'",
        "update POSHEADER set INVOICENUMBER=null where SALENUMBER='S1'",
        "update POSHEADER set SALETOTALAMOUNT=0 where SALENUMBER='S1'",
        "delete from POSHEADER where SALENUMBER='S1'",
    };
    for (const char *sql : refused)
        EXPECT_TRUE(refusal(QLatin1String(sql)).contains(QLatin1String(kInvoiced))) << sql;
    // Shows that the refused line statements left no trace: still one line, its quantity still
    // null (hence the coalesce), still on S1.
    EXPECT_EQ(row(QStringLiteral("count(*) || '/' || coalesce(max(ORDERQTY), '') || '/' || max(SALENUMBER)"),
                  QStringLiteral("POSLINES")),
              QStringLiteral("1//S1"));
    EXPECT_EQ(row(QStringLiteral("BILLINGCUSTOMER || '/' || SALENOTES || '/' || SALETOTALAMOUNT"),
                  QStringLiteral("POSHEADER where SALENUMBER='S1'")),
              QStringLiteral("CASH/Note/11.50"));

    // Status and payment columns are changed in one statement, so a single one wrongly closed
    // would refuse it all. The figures agree: 11.50 + 0.02 rounding = 11.52 due, and 20 - 11.52 =
    // 8.48 change.
    EXPECT_EQ(refusal(QStringLiteral("update POSHEADER set SALESTATUS='OnHold', SALEROUNDINGAMOUNT=0.02, "
                                     "SALEDUEAMOUNT=11.52, SALERECEIVEDAMOUNT=20, SALECHANGEAMOUNT=8.48, "
                                     "SALEREMAININGAMOUNT=0, CHARGEAMOUNT=0.5, APPLYCHANGETOACCOUNT=1, "
                                     "POSPAYMENTSTYLE='On Account' where SALENUMBER='S1'")),
              QString());
    EXPECT_EQ(row(QStringLiteral("SALESTATUS || '/' || SALECHANGEAMOUNT || '/' || POSPAYMENTSTYLE"),
                  QStringLiteral("POSHEADER where SALENUMBER='S1'")),
              QStringLiteral("OnHold/8.48/On Account"));
    // Another sale is not touched by this one's invoice.
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER) values ('S2', 'CASH')"));
    EXPECT_EQ(refusal(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER) values ('S2', 10)")), QString());
}

// Every column of a sale is closed by the invoice but the status, the
// payment figures and the audit pair: a column added to the sale and left
// out of the rule would stay open to change after invoicing.
TEST_F(PosSchemaTest, TheInvoicedRuleNamesEveryColumnOfTheSale)
{
    // Columns that may still change after invoicing. A new sale column must be either named in the
    // trigger or added here, or the loop below fails.
    const QStringList open{QStringLiteral("SALESTATUS"),         QStringLiteral("SALEROUNDINGAMOUNT"),
                           QStringLiteral("SALEDUEAMOUNT"),      QStringLiteral("SALERECEIVEDAMOUNT"),
                           QStringLiteral("SALECHANGEAMOUNT"),   QStringLiteral("SALEREMAININGAMOUNT"),
                           QStringLiteral("CHARGEAMOUNT"),       QStringLiteral("APPLYCHANGETOACCOUNT"),
                           QStringLiteral("POSPAYMENTSTYLE"),    QStringLiteral("SYSDATEMODIFIED"),
                           QStringLiteral("SYSUSERMODIFIED"),
                           // where goods delivered after the sale go
                           QStringLiteral("DELIVERYADDRESS1"),   QStringLiteral("DELIVERYADDRESS2"),
                           QStringLiteral("DELIVERYADDRESS3"),   QStringLiteral("DELIVERYPOSTALCODE"),
                           QStringLiteral("DELIVERYSTATE"),      QStringLiteral("DELIVERYCITY"),
                           QStringLiteral("DELIVERYCOUNTRY"),    QStringLiteral("DELIVERYCONTACT"),
                           QStringLiteral("DELIVERYPHONE"),      QStringLiteral("DELIVERYFAX"),
                           QStringLiteral("DELIVERYEMAIL")};
    // Reads the trigger's own text from the Firebird system tables, so the test follows the rule
    // as installed in the database.
    const QString rule = value(QStringLiteral("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
                                              "where RDB$TRIGGER_NAME='POSHEADER_INVOICED'"))
                             .toString();
    // Stops here if the trigger is absent or renamed, instead of reporting each closed column as a
    // separate failure.
    ASSERT_FALSE(rule.isEmpty());
    // Firebird may pad names in its system tables with blanks, hence the trim before they are
    // joined and split.
    const QStringList columns = row(QStringLiteral("list(trim(RDB$FIELD_NAME), ',')"),
                                    QStringLiteral("RDB$RELATION_FIELDS where RDB$RELATION_NAME='POSHEADER'"))
                                    .split(QLatin1Char(','));
    // Guards the loop: a failed lookup would give a single empty name, and the column checks would
    // say little.
    ASSERT_GT(columns.size(), 90);
    for (const QString &c : columns) {
        // Matches the trigger's text literally, including capitals and single spaces, so a
        // comparison written another way there would count as missing. The space after the NEW
        // name keeps a short column name from matching a longer one. IS DISTINCT FROM also notices
        // changes to or from null, which <> would not.
        const bool named = rule.contains(QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(c));
        // Checks both directions: a closed column missing from the rule fails, and so does an open
        // column the rule names.
        EXPECT_EQ(named, !open.contains(c)) << c.toStdString();
    }
}

// A new sale without a site takes its station's POS site, whatever the
// letter case of the station; without a station the signed-in user's POS
// site, else the company's default site. A site given is kept.
TEST_F(PosSchemaTest, ANewSaleTakesItsSite)
{
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('T1', 'Head Office')"));
    // Makes sure there is a company row, since the update that follows would otherwise change
    // nothing and S4 and S5 would have no default site.
    exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) select 'Test' from rdb$database "
                        "where not exists (select 1 from SYSTEMMASTER)"));
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTSITENAME='North'"));
    exec(QStringLiteral("update or insert into USERMASTER (USERNAME, DEFAULTPOSSITENAME) values ('CLERK', 'South') "
                        "matching (USERNAME)"));
    // S3 shows a given site winning over the station's, and S7 the station's winning over the
    // user's. S5 names a station that does not exist and so falls through to the company's site,
    // as S4 does without a station.
    const struct {
        const char *sale, *station, *site, *user, *expected;
    } cases[] = {
        {"S1", "T1", "", "", "Head Office"},
        {"S2", "t1", "", "", "Head Office"},
        {"S3", "T1", "Branch", "", "Branch"},
        {"S4", "", "", "", "North"},
        {"S5", "T9", "", "", "North"},
        {"S6", "", "", "CLERK", "South"},
        {"S7", "T1", "", "CLERK", "Head Office"},
    };
    for (const auto &c : cases) {
        // A USER_SESSION variable lasts as long as the connection, not just the transaction, so
        // each case writes its own user over the one before, ahead of the insert that may depend
        // on it.
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
            // The user the program hands to the database after log-in.
            db::selectValue(*dm->IBDatabase,
                            QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U) from rdb$database"),
                            {{QStringLiteral("U"), QLatin1String(c.user)}}, &t);
            db::execSql(*dm->IBDatabase,
                        QStringLiteral("insert into POSHEADER (SALENUMBER, STATIONID, COMPANYSITE) values (:S, :T, :C)"),
                        {{QStringLiteral("S"), QLatin1String(c.sale)}, {QStringLiteral("T"), QLatin1String(c.station)},
                         {QStringLiteral("C"), QLatin1String(c.site)}},
                        &t);
        });
        EXPECT_EQ(row(QStringLiteral("COMPANYSITE"), QStringLiteral("POSHEADER where SALENUMBER=:S"),
                      {{QStringLiteral("S"), QLatin1String(c.sale)}}),
                  QLatin1String(c.expected))
            << c.sale;
    }
}

// The stock a sale needs: an item line in its unit, a kitset line per
// component; a quote needs none; running it again brings the rows up to
// date without doubling them; a deleted line, or the sale's removal, takes
// them away.
TEST_F(PosSchemaTest, StockIssuesOfASale)
{
    // A1 appears in the kit twice, here with 2 and below with 1, so that the test can see them
    // added into one row of 3 per kit.
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT1', 10, 'Item Code', 'A1', 'EA', 2)"));
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT1', 20, 'Item Code', 'B1', 'M', 0.5)"));
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                        "COMPONENTUNIT, COMPONENTQUANTITY) values ('KIT1', 30, 'Item Code', 'A1', 'EA', 1)"));
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, ORDERSTYLE) values ('S1', 'Quote')"));
    const QString line = QStringLiteral("insert into POSLINES (SYSUNIQUEID, SALENUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                        "LINEUNIT, ORDERQTY, REMAININGQTY) values (:ID, 'S1', :N, :T, :C, :U, :Q, :R)");
    exec(line, {{QStringLiteral("ID"), 9001}, {QStringLiteral("N"), 10}, {QStringLiteral("T"), QStringLiteral("Item Code")},
                {QStringLiteral("C"), QStringLiteral("A1")}, {QStringLiteral("U"), QStringLiteral("BOX")},
                {QStringLiteral("Q"), 3}, {QStringLiteral("R"), 2}});
    // The remaining quantity is null here and must count as nothing: 4 kits x 3 of A1 = 12, not
    // null.
    exec(line, {{QStringLiteral("ID"), 9002}, {QStringLiteral("N"), 20}, {QStringLiteral("T"), QStringLiteral("Kitset Code")},
                {QStringLiteral("C"), QStringLiteral("KIT1")}, {QStringLiteral("U"), QStringLiteral("EA")},
                {QStringLiteral("Q"), 4}, {QStringLiteral("R"), QVariant()}});
    // A line that is neither item nor kitset; no stock row is expected for it in the lists below.
    exec(line, {{QStringLiteral("ID"), 9003}, {QStringLiteral("N"), 30},
                {QStringLiteral("T"), QStringLiteral("Descriptor Code")}, {QStringLiteral("C"), QStringLiteral("FREIGHT")},
                {QStringLiteral("U"), QStringLiteral("EA")}, {QStringLiteral("Q"), 1}, {QStringLiteral("R"), 0}});
    // The procedure name is put into the text because SQL parameters can stand only for values,
    // not names. The sale is fixed to S1.
    const auto run = [&](const char *procedure) {
        exec(QStringLiteral("execute procedure %1('S1')").arg(QLatin1String(procedure)));
    };
    // Ordered by line id and component so that the joined text can be compared whole. With no
    // rows, list gives null, which reads as an empty string.
    const auto rows = [&] {
        return row(QStringLiteral("list(R, ' ')"),
                   QStringLiteral("(select SALENUMBER || ':' || LINENUMBER || ':' || HEADERSYSUNIQUEID || ':' || "
                                  "COMPONENTTYPE || ':' || COMPONENTCODE || ':' || COMPONENTUNIT || ':' || "
                                  "TOTALREQUIREDQTY || ':' || TOTALREMAININGQTY as R from POSLINEREQUIREMENTS "
                                  "order by HEADERSYSUNIQUEID, COMPONENTCODE)"));
    };
    run("CREATE_POSORDERISSUES");
    EXPECT_EQ(rows(), QString());

    exec(QStringLiteral("update POSHEADER set ORDERSTYLE='Invoice' where SALENUMBER='S1'"));
    run("CREATE_POSORDERISSUES");
    // 3 + 2 boxes; a kit of 4 needs 4 x (2 + 1) A1 and 4 x 0.5 B1
    const QString issued = QStringLiteral("S1:10:9001:Item Code:A1:BOX:5.0000:5.0000 "
                                          "S1:20:9002:Item Code:A1:EA:12.0000:12.0000 "
                                          "S1:20:9002:Item Code:B1:M:2.0000:2.0000");
    EXPECT_EQ(rows(), issued);
    run("CREATE_POSORDERISSUES");
    EXPECT_EQ(rows(), issued);

    // A line with rows keeps them in step; a kitset component dropped
    // from the kit is dropped from the line.
    exec(QStringLiteral("update POSLINES set ORDERQTY=1, REMAININGQTY=0.5 where SYSUNIQUEID=9001"));
    // The kit's definition changes but the sale's line does not, so B1's row has to go when the
    // procedure is run again.
    exec(QStringLiteral("delete from KITSETCONTENTS where COMPONENTCODE='B1'"));
    run("CREATE_POSORDERISSUES");
    EXPECT_EQ(rows(), QStringLiteral("S1:10:9001:Item Code:A1:BOX:1.5000:1.5000 "
                                     "S1:20:9002:Item Code:A1:EA:12.0000:12.0000"));

    // The procedure is not run after this; deleting the line must remove its stock rows by itself.
    exec(QStringLiteral("delete from POSLINES where SYSUNIQUEID=9002"));
    EXPECT_EQ(rows(), QStringLiteral("S1:10:9001:Item Code:A1:BOX:1.5000:1.5000"));

    // Another sale's rows stay when this one's go.
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, ORDERSTYLE) values ('S2', 'Order')"));
    exec(QStringLiteral("insert into POSLINES (SYSUNIQUEID, SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                        "ORDERQTY) values (9004, 'S2', 10, 'Item Code', 'C1', 'EA', 7)"));
    // Called directly, as the run helper would issue S1 again.
    exec(QStringLiteral("execute procedure CREATE_POSORDERISSUES('S2')"));
    run("DELETE_POSORDERISSUES");
    EXPECT_EQ(rows(), QStringLiteral("S2:10:9004:Item Code:C1:EA:7.0000:7.0000"));
}

} // namespace
