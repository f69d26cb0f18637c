// The end of day in the database, on a company copy: what CREATE_POSENDOFDAY
// takes in from a station's day (sales posted by the posting routine, voids,
// cash drops and pay-outs), the balances its lines and header keep as the
// counts come in, the close, REMOVE_POSENDOFDAY, and the invoiced sale that
// stays closed to everything but its end-of-day number.
#include "../app/documentprint.h"
#include "../documents/documentstest.h"

#include "core/maindm.h"
#include "documents/possessions.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "pos/pospostpaidsale.h"
#include "reporting/reportingservices.h"

#include <QScopeGuard>

namespace {

class PosEndOfDayDbTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('CASH', 'CASH')"),
              QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME = 'CASH', CASHPAYMENTMETHOD = 'CASH'"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ROUNDEDINPOS, ACCOUNTCODE, "
                             "FINANCECHARGESTYLE, POSBANKINGMETHOD, POSSEQUENCE) values "
                             "('CASH', 1, 0, 'TILL', 'None', 'Cash', 1)"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ROUNDEDINPOS, ACCOUNTCODE, "
                             "FINANCECHARGESTYLE, POSBANKINGMETHOD, POSSEQUENCE) values "
                             "('EFTPOS', 1, 0, 'BANK', 'None', 'Credit Card', 2)"),
              // offered at another site only, and not offered at all
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, RESTRICTTOPOSSITE, POSSITENAME, "
                             "POSSEQUENCE) values ('VOUCHER', 1, 1, 'Wharf Store', 3)"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS) values ('CHEQUE', 0)"),
              QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) "
                             "values ('CASH', 'Twenty', 20.00)"),
              QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) "
                             "values ('CASH', 'Fifty', 50.00)"),
              QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) "
                             "values ('CASH', 'Fifty cents', 0.50)"),
              // 02 joins 01's end of day; 03 keeps its own
              QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('01', 'Head Office')"),
              QStringLiteral("insert into POSSTATIONIDS (STATIONID, EODSTATIONID, POSSITENAME) values "
                             "('02', '01', 'Head Office')"),
              QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('03', 'Head Office')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("update or insert into COMPANYADDRESSES (SITENAME, DEFAULTPOSWAREHOUSE, "
                             "DEFAULTPOSLOCATION) values ('Head Office', 'MAIN', 'A1') matching (SITENAME)")});
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
        testsupport::setUpDone("PosEndOfDayDbTest");
    }

    static QVariant dec(const char *text) { return QVariant::fromValue(db::Decimal::parse(QLatin1String(text))); }

    // A sale row of the station, "Planned" as the sale screen starts it.
    void sale(const char *Number, const char *Station, const char *Site = "Head Office")
    {
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, SALEDATE, "
                            "COMPANYSITE, STATIONID, BILLINGCUSTOMER, DELIVERYCUSTOMER) values (:N, 'Planned', "
                            "'Retail', 'Invoice', current_date, :SITE, :ST, 'CASH', 'CASH')"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("SITE"), QLatin1String(Site)},
              {QStringLiteral("ST"), QLatin1String(Station)}});
    }
    // A service line of the sale: nett plus 15 % tax.
    void line(const char *Sale, int No, const char *Nett, const char *Tax)
    {
        exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, REMAININGQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE, ORDERUNITTAX, "
                            "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, TAXCODE, ACTUALUNITCOST) values "
                            "(:S, :L, 'Descriptor Code', 'FIT', 'Fitting', 'EA', 1, 0, :N, :N, :T, :N, :T, :N + :T, "
                            "'GST', 0)"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("L"), No},
              {QStringLiteral("N"), dec(Nett)},
              {QStringLiteral("T"), dec(Tax)}});
    }
    // A payment line as the payment screen stores it (no station of its own).
    void tender(const char *Sale, const char *Method, const char *Amount, int Posted = 0)
    {
        exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, "
                            "PAYMENTAMOUNT, CHARGEPERCENT, RECEIPTPRINTED) values (:S, current_date, :M, 'Till', :A, "
                            "0, :R)"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("M"), QLatin1String(Method)},
              {QStringLiteral("A"), dec(Amount)},
              {QStringLiteral("R"), Posted}});
    }
    // Paid and posted the way the payment screen finishes a sale: its
    // figures, its tender, the posting, then "Invoiced".
    void payAndPost(const char *Sale, const char *Method, const char *Due, const char *Received,
                    const char *Change)
    {
        exec(QStringLiteral("update POSHEADER set SALEDUEAMOUNT = :D, SALERECEIVEDAMOUNT = :R, SALECHANGEAMOUNT = :C, "
                            "SALEREMAININGAMOUNT = 0, APPLYCHANGETOACCOUNT = 0 where SALENUMBER = :S"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("D"), dec(Due)},
              {QStringLiteral("R"), dec(Received)},
              {QStringLiteral("C"), dec(Change)}});
        tender(Sale, Method, Received);
        refreshReads();
        const pos::PaidSaleResult r = pos::PostPaidSale(QLatin1String(Sale), false, false);
        ASSERT_TRUE(r.Posted) << Sale;
        ASSERT_TRUE(r.InvoiceMade) << Sale;
        exec(QStringLiteral("update POSHEADER set SALESTATUS = 'Invoiced' where SALENUMBER = :S"),
             {{QStringLiteral("S"), QLatin1String(Sale)}});
    }
    void cash(const char *Station, const char *Type, const char *Amount, const char *Site = "Head Office")
    {
        exec(QStringLiteral("insert into POSCASHINANDOUT (COMPANYSITE, OPERATORNAME, STATIONID, CASHTRANSACTIONDATE, "
                            "CASHTRANSACTIONTIME, CASHTRANSACTIONTYPE, CASHAMOUNT, CASHTRANSACTIONREASON) values "
                            "(:SITE, 'Mary', :ST, current_date, current_time, :T, :A, 'Banked')"),
             {{QStringLiteral("SITE"), QLatin1String(Site)},
              {QStringLiteral("ST"), QLatin1String(Station)},
              {QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("A"), dec(Amount)}});
    }
    void setStatus(const char *Sale, const char *Status)
    {
        exec(QStringLiteral("update POSHEADER set SALESTATUS = :T where SALENUMBER = :S"),
             {{QStringLiteral("S"), QLatin1String(Sale)}, {QStringLiteral("T"), QLatin1String(Status)}});
    }

    // The station 01 day of the check table: CASH 100.00 tendered on 95.00
    // (5.00 change) and EFTPOS 50.00 (rung up on 02, which joins 01), one
    // void, a cash drop out of 100.00 and a pay-out of 10.00 (on 02).
    // Around it what the end of day must leave alone: an unposted tender on
    // a sale still being rung up, and station 03's sale and pay-in.
    void stationDay()
    {
        sale("S1", "01");
        line("S1", 10, "50.00", "7.50");
        line("S1", 20, "32.61", "4.89");
        payAndPost("S1", "CASH", "95.00", "100.00", "5.00");
        sale("S2", "02");
        line("S2", 10, "43.48", "6.52");
        payAndPost("S2", "EFTPOS", "50.00", "50.00", "0.00");
        sale("S3", "01");
        setStatus("S3", "NoSale");
        cash("01", "Cash Drop (Out)", "100.00");
        cash("02", "Pay (Out)", "10.00");

        sale("S4", "01");
        line("S4", 10, "26.09", "3.91");
        tender("S4", "CASH", "30.00");
        sale("S5", "03");
        line("S5", 10, "34.78", "5.22");
        payAndPost("S5", "CASH", "40.00", "40.00", "0.00");
        cash("03", "Pay (In)", "7.00");
    }

    QString listOf(const QString &Columns, const QString &From)
    {
        return committed(QStringLiteral("select list(R, ', ') from (select %1 as R from %2)").arg(Columns, From))
            .toString();
    }
    // The sales, payment lines (by sale and method) and cash rows an end of
    // day holds.
    QString takenIn(int Eod)
    {
        const QString n = QString::number(Eod);
        return listOf(QStringLiteral("SALENUMBER"), QStringLiteral("POSHEADER where POSEODNUMBER = %1 order by 1").arg(n))
               + QLatin1String(" / ")
               + listOf(QStringLiteral("SALENUMBER || ':' || PAYMENTMETHOD"),
                        QStringLiteral("POSPAYMENTS where POSEODNUMBER = %1 order by 1").arg(n))
               + QLatin1String(" / ")
               + listOf(QStringLiteral("STATIONID || ':' || CASHTRANSACTIONTYPE"),
                        QStringLiteral("POSCASHINANDOUT where POSEODNUMBER = %1 order by 1").arg(n));
    }
    // method|opening|till|office|closing|variance of each line, in order.
    QString lines(int Eod)
    {
        return listOf(QStringLiteral("POSPAYMENTMETHOD || '|' || POSOPENINGBALANCE || '|' || POSTILLBALANCE || '|' || "
                                     "POSOFFICEBALANCE || '|' || POSCLOSINGBALANCE || '|' || POSCLOSINGVARIANCE"),
                      QStringLiteral("POSEODLINES where POSEODNUMBER = %1 order by SYSUNIQUEID").arg(Eod));
    }
    QString header(int Eod)
    {
        return listOf(QStringLiteral("POSEODSTATUS || '|' || POSEODOPENINGBALANCE || '|' || POSEODTILLBALANCE || '|' || "
                                     "POSEODOFFICEBALANCE || '|' || POSEODCLOSINGBALANCE || '|' || POSEODVARIANCE || "
                                     "'|' || POSTOTALPAYMENTVALUE || '|' || POSNUMBEROFSALES || '|' || "
                                     "POSTOTALSALESVALUE || '|' || POSAVGSALESVALUE || '|' || POSNUMBEROFNOSALES"),
                      QStringLiteral("POSEODHEADER where POSEODNUMBER = %1").arg(Eod));
    }
    int count(const QString &From) { return committed(QStringLiteral("select count(*) from ") + From).toInt(); }

    // The screen's count: quantities posted on the count rows, then the
    // calculator's total written on the line.
    void countSide(int Eod, const char *Method, const char *Side, const QList<QPair<const char *, int>> &Quantities)
    {
        for (const auto &q : Quantities)
            exec(QStringLiteral("update POSEODPAYMENTCALC set DENOMINATIONQTY = :Q where POSEODNUMBER = :E and "
                                "PAYMENTMETHOD = :M and OPENINGORCLOSING = :SIDE and DENOMINATIONNAME = :D"),
                 {{QStringLiteral("Q"), q.second},
                  {QStringLiteral("E"), Eod},
                  {QStringLiteral("M"), QLatin1String(Method)},
                  {QStringLiteral("SIDE"), QLatin1String(Side)},
                  {QStringLiteral("D"), QLatin1String(q.first)}});
        const QString column = QLatin1String(Side) == QLatin1String("Opening") ? QStringLiteral("POSOPENINGBALANCE")
                                                                              : QStringLiteral("POSCLOSINGBALANCE");
        exec(QStringLiteral("update POSEODLINES set %1 = (select coalesce(sum(CALCULATEDVALUE), 0) from "
                            "POSEODPAYMENTCALC where POSEODNUMBER = :E and PAYMENTMETHOD = :M and "
                            "OPENINGORCLOSING = :SIDE) where POSEODNUMBER = :E and POSPAYMENTMETHOD = :M")
                 .arg(column),
             {{QStringLiteral("E"), Eod}, {QStringLiteral("M"), QLatin1String(Method)},
              {QStringLiteral("SIDE"), QLatin1String(Side)}});
    }
    void close(int Eod)
    {
        exec(QStringLiteral("update POSEODHEADER set POSEODSTATUS = 'Closed' where POSEODNUMBER = :E"),
             {{QStringLiteral("E"), Eod}});
    }
    // The database's message of a statement refused, blank when it ran.
    QString refusal(const std::function<void()> &Run)
    {
        try {
            Run();
        } catch (const db::DbError &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

// The check table of station 01, worked by hand: CASH till 200.00 float +
// 100.00 tendered - 5.00 change - 100.00 drop - 10.00 pay-out = 185.00,
// office 100.00, counted 180.00 so -5.00; EFTPOS till 50.00 (nothing
// counted: -50.00). Sales 95.00 + 50.00 = 145.00 over 2, 72.50 each;
// payments 150.00 - 5.00 change; one void. Station 03's day and the sale
// still being rung up are not taken in.
TEST_F(PosEndOfDayDbTest, AStationsDayAddsUp)
{
    stationDay();
    const int eod = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    ASSERT_GT(eod, 0);

    EXPECT_EQ(takenIn(eod), QStringLiteral("S1, S2, S3 / S1:CASH, S2:EFTPOS / 01:Cash Drop (Out), 02:Pay (Out)"));
    EXPECT_EQ(listOf(QStringLiteral("STATIONID || '|' || COMPANYSITE || '|' || iif(POSEODTIMESTARTED is null, '-', "
                                    "'started') || '|' || trim(iif(POSEODTIMECLOSED is null, 'open', 'closed'))"),
                     QStringLiteral("POSEODHEADER where POSEODNUMBER = %1").arg(eod)),
              QStringLiteral("01|Head Office|started|open"));
    // The methods offered here, each with its denominations on both sides
    // at quantity 0; no line for the other site's or an unoffered method.
    EXPECT_EQ(lines(eod), QStringLiteral("CASH|0.00|-15.00|100.00|0.00|15.00, EFTPOS|0.00|50.00|0.00|0.00|-50.00"));
    EXPECT_EQ(listOf(QStringLiteral("PAYMENTMETHOD || '|' || OPENINGORCLOSING || '|' || DENOMINATIONNAME || '|' || "
                                    "DENOMINATIONVALUE || '|' || DENOMINATIONQTY || '|' || CALCULATEDVALUE"),
                     QStringLiteral("POSEODPAYMENTCALC where POSEODNUMBER = %1 order by OPENINGORCLOSING desc, "
                                    "DENOMINATIONVALUE")
                         .arg(eod)),
              QStringLiteral("CASH|Opening|Fifty cents|0.50|0.0000|0.00, CASH|Opening|Twenty|20.00|0.0000|0.00, "
                             "CASH|Opening|Fifty|50.00|0.0000|0.00, CASH|Closing|Fifty cents|0.50|0.0000|0.00, "
                             "CASH|Closing|Twenty|20.00|0.0000|0.00, CASH|Closing|Fifty|50.00|0.0000|0.00"));
    EXPECT_EQ(header(eod), QStringLiteral("Open|0.00|35.00|100.00|0.00|-35.00|145.00|2|145.00|72.50|1"));

    // The float counted 4 x 50.00, the close counted 3 x 50.00 + 1 x 20.00
    // + 20 x 0.50.
    countSide(eod, "CASH", "Opening", {{"Fifty", 4}});
    countSide(eod, "CASH", "Closing", {{"Fifty", 3}, {"Twenty", 1}, {"Fifty cents", 20}});
    EXPECT_EQ(lines(eod), QStringLiteral("CASH|200.00|185.00|100.00|180.00|-5.00, "
                                         "EFTPOS|0.00|50.00|0.00|0.00|-50.00"));
    EXPECT_EQ(header(eod), QStringLiteral("Open|200.00|235.00|100.00|180.00|-55.00|145.00|2|145.00|72.50|1"));
    // A comment changes no figure; a till balance written by hand is put back.
    exec(QStringLiteral("update POSEODLINES set POSEODLINECOMMENT = 'Short a fiver', POSTILLBALANCE = 999 "
                        "where POSEODNUMBER = %1 and POSPAYMENTMETHOD = 'CASH'")
             .arg(eod));
    // Balances a writer puts on the header (read before the count) are the
    // lines' sums again.
    exec(QStringLiteral("update POSEODHEADER set POSEODOPENINGBALANCE = 0, POSEODTILLBALANCE = 35, "
                        "POSEODCLOSINGBALANCE = 0, POSEODVARIANCE = -35 where POSEODNUMBER = %1")
             .arg(eod));
    EXPECT_EQ(header(eod), QStringLiteral("Open|200.00|235.00|100.00|180.00|-55.00|145.00|2|145.00|72.50|1"));
    EXPECT_EQ(lines(eod), QStringLiteral("CASH|200.00|185.00|100.00|180.00|-5.00, "
                                         "EFTPOS|0.00|50.00|0.00|0.00|-50.00"));

    // While it is open the station gets it again: no second header.
    EXPECT_EQ(documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01")), eod);
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 1);
}

// A day closed is final and the next end of day takes in only what came
// after it; station 03 has a day of its own.
TEST_F(PosEndOfDayDbTest, AClosedDayIsFinalAndTheNextTakesInOnlyWhatCameAfter)
{
    stationDay();
    const int first = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    close(first);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSEODHEADER where POSEODNUMBER = %1 and "
                                       "POSEODTIMECLOSED is not null")
                            .arg(first))
                  .toInt(),
              1);
    const QString before = header(first);

    // Nothing of a closed day changes: header, line, count; it gets no new
    // line; nor is it removed.
    const QString closedMessage = QStringLiteral("This End of Day has been closed");
    for (const QString &sql :
         {QStringLiteral("update POSEODHEADER set POSEODSTATUS = 'Open' where POSEODNUMBER = %1"),
          QStringLiteral("update POSEODLINES set POSCLOSINGBALANCE = 185 where POSEODNUMBER = %1"),
          QStringLiteral("update POSEODPAYMENTCALC set DENOMINATIONQTY = 1 where POSEODNUMBER = %1"),
          QStringLiteral("insert into POSEODLINES (POSEODNUMBER, POSPAYMENTMETHOD) values (%1, 'CHEQUE')")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(refusal([&] { exec(sql.arg(first)); }).contains(closedMessage));
    }
    EXPECT_TRUE(refusal([&] { documents::RemovePosEndOfDay(first); })
                    .contains(QStringLiteral("This End of Day has been closed and cannot be removed")));
    EXPECT_EQ(header(first), before);
    EXPECT_EQ(takenIn(first), QStringLiteral("S1, S2, S3 / S1:CASH, S2:EFTPOS / 01:Cash Drop (Out), 02:Pay (Out)"));

    // The sale still being rung up is paid now: the next day has it alone.
    exec(QStringLiteral("delete from POSPAYMENTS where SALENUMBER = 'S4'"));
    payAndPost("S4", "CASH", "30.00", "30.00", "0.00");
    cash("01", "Cash Drop (In)", "50.00");
    const int second = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    EXPECT_NE(second, first);
    EXPECT_EQ(takenIn(second), QStringLiteral("S4 / S4:CASH / 01:Cash Drop (In)"));
    // 30.00 tendered + 50.00 brought back; the office gave 50.00: -50.00.
    EXPECT_EQ(lines(second), QStringLiteral("CASH|0.00|80.00|-50.00|0.00|-80.00, EFTPOS|0.00|0.00|0.00|0.00|0.00"));
    EXPECT_EQ(header(second), QStringLiteral("Open|0.00|80.00|-50.00|0.00|-80.00|30.00|1|30.00|30.00|0"));

    // Station 03's own day: its sale and pay-in.
    const int third = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("03"));
    EXPECT_EQ(takenIn(third), QStringLiteral("S5 / S5:CASH / 03:Pay (In)"));
    EXPECT_EQ(lines(third), QStringLiteral("CASH|0.00|47.00|0.00|0.00|-47.00, EFTPOS|0.00|0.00|0.00|0.00|0.00"));
}

// Removing an open day frees every row it took in and leaves nothing of
// it; the next end of day takes the same rows in again.
TEST_F(PosEndOfDayDbTest, RemovingAnOpenDayFreesItsRows)
{
    stationDay();
    const int eod = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    countSide(eod, "CASH", "Opening", {{"Fifty", 4}});
    documents::RemovePosEndOfDay(eod);

    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 0);
    EXPECT_EQ(count(QStringLiteral("POSEODLINES")), 0);
    EXPECT_EQ(count(QStringLiteral("POSEODPAYMENTCALC")), 0);
    EXPECT_EQ(count(QStringLiteral("POSHEADER where POSEODNUMBER is not null")), 0);
    EXPECT_EQ(count(QStringLiteral("POSPAYMENTS where POSEODNUMBER is not null")), 0);
    EXPECT_EQ(count(QStringLiteral("POSCASHINANDOUT where POSEODNUMBER is not null")), 0);

    const int again = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    EXPECT_NE(again, eod);
    EXPECT_EQ(takenIn(again), QStringLiteral("S1, S2, S3 / S1:CASH, S2:EFTPOS / 01:Cash Drop (Out), 02:Pay (Out)"));
    EXPECT_EQ(header(again), QStringLiteral("Open|0.00|35.00|100.00|0.00|-35.00|145.00|2|145.00|72.50|1"));

    EXPECT_TRUE(refusal([&] { documents::RemovePosEndOfDay(again + 100); })
                    .contains(QStringLiteral("This End of Day does not exist")));
}

// A count's value is its quantity times the denomination's value, to the
// cent, whoever writes it.
TEST_F(PosEndOfDayDbTest, ACountIsQuantityTimesValue)
{
    const struct {
        const char *value, *quantity, *expected;
    } cases[] = {
        {"20.00", "3", "60.00"},
        {"50.00", "4", "200.00"},
        {"0.50", "7", "3.50"},
        {"0.50", "1.3333", "0.67"}, // 0.66665 to the cent
        {"20.00", "0", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        exec(QStringLiteral("delete from POSEODPAYMENTCALC"));
        exec(QStringLiteral("insert into POSEODPAYMENTCALC (POSEODNUMBER, PAYMENTMETHOD, OPENINGORCLOSING, "
                            "DENOMINATIONNAME, DENOMINATIONVALUE, DENOMINATIONQTY, CALCULATEDVALUE) values "
                            "(7, 'CASH', 'Opening', 'Note', :V, 0, 99)"),
             {{QStringLiteral("V"), dec(c.value)}});
        EXPECT_EQ(committed(QStringLiteral("select CALCULATEDVALUE from POSEODPAYMENTCALC")).toString(),
                  QStringLiteral("0.00"));
        exec(QStringLiteral("update POSEODPAYMENTCALC set DENOMINATIONQTY = :Q"), {{QStringLiteral("Q"), dec(c.quantity)}});
        EXPECT_EQ(committed(QStringLiteral("select CALCULATEDVALUE from POSEODPAYMENTCALC")).toString(),
                  QLatin1String(c.expected));
    }
}

// An invoiced sale takes its end-of-day number from the end of day and
// gives it back on removal; every other change of it is still refused, and
// so is its end-of-day number written by anything but the end of day.
TEST_F(PosEndOfDayDbTest, AnInvoicedSaleTakesOnlyItsEndOfDayNumber)
{
    stationDay();
    const int eod = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    EXPECT_EQ(committed(QStringLiteral("select POSEODNUMBER from POSHEADER where SALENUMBER = 'S1'")).toInt(), eod);

    const QString invoiced = QStringLiteral("Sorry this POS Order has been Invoiced");
    for (const char *sql : {"update POSHEADER set SALENOTES = 'later' where SALENUMBER = 'S1'",
                            "update POSHEADER set POSEODNUMBER = null where SALENUMBER = 'S1'",
                            "update POSHEADER set POSEODNUMBER = 999 where SALENUMBER = 'S5'"}) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(refusal([&] { exec(QLatin1String(sql)); }).contains(invoiced));
    }
    documents::RemovePosEndOfDay(eod);
    EXPECT_TRUE(committed(QStringLiteral("select POSEODNUMBER from POSHEADER where SALENUMBER = 'S1'")).isNull());
}

// A computer with no station row: the end of day of the site's rows that
// have no station, none of a station's.
TEST_F(PosEndOfDayDbTest, WithoutAStationTheSitesRowsWithoutOneAreTakenIn)
{
    stationDay();
    sale("S6", "");
    line("S6", 10, "17.39", "2.61");
    payAndPost("S6", "CASH", "20.00", "20.00", "0.00");
    sale("S7", "", "Wharf Store");
    setStatus("S7", "NoSale");
    cash("", "Pay (Out)", "4.00");
    cash("", "Pay (Out)", "6.00", "Wharf Store");

    const int eod = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QString());
    EXPECT_EQ(takenIn(eod), QStringLiteral("S6 / S6:CASH / :Pay (Out)"));
    EXPECT_EQ(lines(eod), QStringLiteral("CASH|0.00|16.00|0.00|0.00|-16.00, EFTPOS|0.00|0.00|0.00|0.00|0.00"));
    EXPECT_EQ(listOf(QStringLiteral("coalesce(STATIONID, '-')"),
                     QStringLiteral("POSEODHEADER where POSEODNUMBER = %1").arg(eod)),
              QStringLiteral("-"));
}

// The interim and the final report of a new company, printed for the
// station's day as counted: the end of day, its figures and one row per
// method.
TEST_F(PosEndOfDayDbTest, TheReportsPrintTheDaysFiguresAndItsMethods)
{
    ASSERT_NO_FATAL_FAILURE(useSeedOutput(QStringLiteral("POS X-Report"), QStringLiteral("POSXReport.fr3")));
    ASSERT_NO_FATAL_FAILURE(useSeedOutput(QStringLiteral("POS Z-Report"), QStringLiteral("POSZReport.fr3")));
    exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME = 'Fresh Start Ltd', NOOFDECIMALPLACES = 2, "
                        "DISPLAYDECIMALS = 2"));
    core::LoadSystemSettings();
    stationDay();
    const int eod = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    countSide(eod, "CASH", "Opening", {{"Fifty", 4}});
    countSide(eod, "CASH", "Closing", {{"Fifty", 3}, {"Twenty", 1}, {"Fifty cents", 20}});
    core::installOutputHost(&reporting::outputHost());
    const auto restore = qScopeGuard([] { core::installOutputHost(nullptr); });

    for (const char *output : {"POS X-Report", "POS Z-Report"}) {
        SCOPED_TRACE(output);
        if (QLatin1String(output) == QLatin1String("POS Z-Report"))
            close(eod);
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/eod.pdf");
        ASSERT_TRUE(documentprint::printToPdf(QLatin1String(output), QString::number(eod), pdf));
        const QString text = documentprint::pdfText(pdf);
        const auto holds = [&text](const QStringList &words) {
            EXPECT_TRUE(documentprint::lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << "\n"
                                                                << text.toStdString();
        };
        holds({QStringLiteral("Fresh Start Ltd"), QLatin1String(output)});
        holds({QStringLiteral("Site Name"), QStringLiteral("Head Office"), QStringLiteral("EOD No"),
               QString::number(eod)});
        holds({QStringLiteral("Station ID"), QStringLiteral("01"), QStringLiteral("Status"),
               QLatin1String(output) == QLatin1String("POS Z-Report") ? QStringLiteral("Closed")
                                                                      : QStringLiteral("Open")});
        holds({QStringLiteral("Opening Float"), QStringLiteral("200.00"), QStringLiteral("Total Value of Payments"),
               QStringLiteral("145.00")});
        holds({QStringLiteral("Till Balance"), QStringLiteral("235.00"), QStringLiteral("Number of Sales"),
               QStringLiteral("2")});
        holds({QStringLiteral("Office Balance"), QStringLiteral("100.00"), QStringLiteral("Total Value of Sales"),
               QStringLiteral("145.00")});
        holds({QStringLiteral("Closing Balance"), QStringLiteral("180.00"), QStringLiteral("Average Sale Value"),
               QStringLiteral("72.50")});
        holds({QStringLiteral("Under/Over/InBalance"), QStringLiteral("-55.00"), QStringLiteral("Number of No Sales"),
               QStringLiteral("1")});
        holds({QStringLiteral("Payment Method"), QStringLiteral("Opening Float"), QStringLiteral("Till Balance"),
               QStringLiteral("Office Balance"), QStringLiteral("Closing Balance"), QStringLiteral("Variance")});
        holds({QStringLiteral("CASH"), QStringLiteral("200.00"), QStringLiteral("185.00"), QStringLiteral("100.00"),
               QStringLiteral("180.00"), QStringLiteral("-5.00")});
        holds({QStringLiteral("EFTPOS"), QStringLiteral("0.00"), QStringLiteral("50.00"), QStringLiteral("0.00"),
               QStringLiteral("0.00"), QStringLiteral("-50.00")});
        holds({QStringLiteral("Page 1 of 1")});
    }
}

} // namespace
