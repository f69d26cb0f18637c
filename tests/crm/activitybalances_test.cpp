// The figures the operations centre shows beside a company's activities:
// a customer's aged balances and the date its oldest open item goes back
// to, and the invoiced product history of a customer or supplier against
// the span before it. Dates are counted back from today, as the centre
// counts them.
#include "crmtest.h"

#include <QDate>

namespace {

// Each test writes its rows with the insert helpers, then reads the figures back from the
// database's RETURN_ procedures, so what is tested is the SQL and not any arithmetic in C++. The
// read helpers flatten a result into one string, so a single comparison covers captions, amounts
// and row order together.
class ActivityBalancesTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // One value is bound to :C and used twice, so each customer is its own billing customer.
        // Most tests put their figures on Harbour Marine; Quay Cafe is the other company, whose
        // rows must not show up in them.
        for (const char *name : {"Harbour Marine", "Quay Cafe"})
            exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS) "
                                "values (:C, :C, 'Trade', 'Active')"),
                 {{QStringLiteral("C"), QLatin1String(name)}});
        testsupport::setUpDone("ActivityBalancesTest");
    }

    // Positive counts into the past and negative into the future: daysAgo(45) is 45 days back,
    // daysAgo(-30) is 30 days ahead.
    static QDate daysAgo(int Days) { return QDate::currentDate().addDays(-Days); }

    // The limits stay at 30, 60 and 90, so tests differ only in Basis, the text that decides which
    // date an invoice is aged from. It inserts a row and does not replace one, so call it once in
    // a test.
    void agingPeriods(const char *Basis)
    {
        exec(QStringLiteral("insert into AGINGPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                            "values (:B, 30, 60, 90)"),
             {{QStringLiteral("B"), QLatin1String(Basis)}});
    }

    // An invoice of one line (a credit when the amount is negative); its
    // total follows from the line.
    void invoice(const char *Customer, const QString &Number, int DaysAgo, const char *Amount,
                 const char *Code = nullptr, const char *Qty = "1", int DueIn = 0)
    {
        // DueIn is counted from the invoice date, not from today: DaysAgo 40 with DueIn 30 gives a
        // due date 10 days ago. The default 0 makes an invoice due on its own date.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER) "
                            "values (:N, :D, :DD, :C)"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("DD"), daysAgo(DaysAgo).addDays(DueIn)},
              {QStringLiteral("C"), QLatin1String(Customer)}});
        // Amount is the price of the whole line, not of one unit, so Qty "4" with Amount "400"
        // means 100 each. The figures travel as text and are cast in the SQL, which keeps them
        // exact decimals. Without a Code both the line code and its description are null, which is
        // enough for the aging tests.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, "
                            "LINEDESCRIPTION, INVOICEQTY, EXTENDEDNETTPRICE) "
                            "values (:N, 1, 10, :L, :L, cast(:Q as numeric(18,4)), cast(:A as numeric(18,2)))"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("L"), Code ? QVariant(QLatin1String(Code)) : QVariant()},
              {QStringLiteral("Q"), QLatin1String(Qty)},
              {QStringLiteral("A"), QLatin1String(Amount)}});
    }

    // Only the payment is written, with no CUSTOMERPAYMENTTRANS row, and that is what leaves the
    // whole amount unapplied. Pass the amount as positive; the aging shows it as negative.
    void unappliedPayment(const char *Customer, int Number, int DaysAgo, const char *Amount)
    {
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                            "PAYMENTSTYLE) values (:P, :D, :C, cast(:A as numeric(18,2)), 'Received Payment')"),
             {{QStringLiteral("P"), Number},
              {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("A"), QLatin1String(Amount)}});
    }

    QString aging(const char *Customer) const
    {
        // There is no coalesce here on purpose of the check: in SQL one null in a || chain makes
        // the whole result null, so a single missing caption or balance turns the string empty and
        // fails the comparison.
        return committed(QStringLiteral("select TOTALBALANCECAPTION || ' ' || TOTALBALANCE || ', ' || "
                                        "UNAPPLIEDAMOUNTCAPTION || ' ' || UNAPPLIEDAMOUNT || ', ' || "
                                        "CURRENTBALANCECAPTION || ' ' || CURRENTBALANCE || ', ' || "
                                        "PERIOD1BALANCECAPTION || ' ' || PERIOD1BALANCE || ', ' || "
                                        "PERIOD2BALANCECAPTION || ' ' || PERIOD2BALANCE || ', ' || "
                                        "PERIOD3BALANCECAPTION || ' ' || PERIOD3BALANCE || ', ' || "
                                        "PERIOD4BALANCECAPTION || ' ' || PERIOD4BALANCE "
                                        "from RETURN_CUSTOMERAGING('Customer', :C)"),
                         {{QStringLiteral("C"), QLatin1String(Customer)}})
            .toString();
    }

    // The QVariant is handed back unconverted so that a test can tell a null start date, meaning
    // nothing is open, from a real one.
    QVariant startDate(const char *Customer) const
    {
        return committed(QStringLiteral("select STARTDATE from RETURN_MAXAGINGDATE('Customer', :C)"),
                         {{QStringLiteral("C"), QLatin1String(Customer)}});
    }

    // A null converts to 0 as well, so an expected 0 means the page is not offered, whether the
    // procedure returns 0 or null.
    int displayTab(const char *Type, const char *Company) const
    {
        return committed(QStringLiteral("select DISPLAYTAB from RETURN_DISPLAYHISTORYTAB(:T, :C)"),
                         {{QStringLiteral("T"), QLatin1String(Type)}, {QStringLiteral("C"), QLatin1String(Company)}})
            .toInt();
    }

    QString history(const char *Type, const char *Company) const
    {
        // The inner select sorts by ranking before list() joins the rows, so their order in the
        // string is part of the check. The growth word, percentage and average may be null and
        // show as '-'; a null elsewhere would make list() skip that row. With no rows list() gives
        // null, which toString() turns into an empty string.
        return committed(QStringLiteral("select list(PRODUCTRANKING || ' ' || PRODUCTCODE || ' ' || TOTALEXTENDEDPRICE "
                                        "|| '/' || TOTALPREVIOUSEXTENDEDPRICE || ' ' || coalesce(GROWTHDECLINE, '-') || "
                                        "' ' || coalesce(GROWTHDECLINEPERCENTAGE, '-') || ' avg ' || "
                                        "coalesce(AVERAGEUNITPRICE, '-'), '; ') "
                                        "from (select * from RETURN_COMPANYPRODUCTHISTORY(:T, :C) "
                                        "order by PRODUCTRANKING)"),
                         {{QStringLiteral("T"), QLatin1String(Type)}, {QStringLiteral("C"), QLatin1String(Company)}})
            .toString();
    }
};

// Periods of 30/60/90 days by invoice date: 115.00 ten days old is in
// "Period 1" (1 to 30 days), 130.00 of 45 days in "Period 2" (31 to 60);
// nothing is dated today, so "Current" (0 days) is empty; the unapplied
// 50.00 is negative as the aging run counts it, and the total is
// 115 + 130 - 50 = 195.
TEST_F(ActivityBalancesTest, CustomerBalancesFollowTheAgingPeriods)
{
    agingPeriods("Invoice Date");
    invoice("Harbour Marine", QStringLiteral("INV1"), 10, "115");
    invoice("Harbour Marine", QStringLiteral("INV2"), 45, "130");
    unappliedPayment("Harbour Marine", 1, 5, "50");
    // At 100 days this is past the last limit of 90, so it belongs in "Period 4 +" for Quay Cafe,
    // and it must add nothing to Harbour Marine's 195.00.
    invoice("Quay Cafe", QStringLiteral("INV3"), 100, "999");

    EXPECT_EQ(aging("Harbour Marine"),
              QStringLiteral("Total Balance 195.00, Unapplied Balance -50.00, Current Balance 0.00, Period 1 115.00, "
                             "Period 2 130.00, Period 3 0.00, Period 4 + 0.00"));
    // INV2 at 45 days is the oldest open item. Neither the payment of 5 days ago nor the other
    // customer's invoice of 100 days ago moves the date.
    EXPECT_EQ(startDate("Harbour Marine").toDate(), daysAgo(45));
    EXPECT_EQ(aging("Quay Cafe"),
              QStringLiteral("Total Balance 999.00, Unapplied Balance 0.00, Current Balance 0.00, Period 1 0.00, "
                             "Period 2 0.00, Period 3 0.00, Period 4 + 999.00"));
}

// By due date the captions are the overdue ones and an invoice not yet due
// is current: INV1 of 40 days due in 30 is 10 days overdue, INV2 of 10
// days due in 30 is not due yet.
TEST_F(ActivityBalancesTest, DueDateBasisAgesFromTheDueDate)
{
    agingPeriods("Due Date");
    invoice("Harbour Marine", QStringLiteral("INV1"), 40, "70", nullptr, "1", 30);
    invoice("Harbour Marine", QStringLiteral("INV2"), 10, "20", nullptr, "1", 30);

    // Aged by invoice date the 70.00 would be 40 days old and fall in the second period, and the
    // 20.00 would fall in the first. Both amounts land elsewhere here, so the wrong basis cannot
    // pass.
    EXPECT_EQ(aging("Harbour Marine"),
              QStringLiteral("Total Balance 90.00, Unapplied Balance 0.00, Current Balance 20.00, Overdue 1 70.00, "
                             "Overdue 2 0.00, Overdue 3 0.00, Overdue 4 + 0.00"));
}

// Nothing open: zero balances and no start date; an invoice paid in full
// is not open either.
TEST_F(ActivityBalancesTest, NothingOpenGivesZeroAndNoStartDate)
{
    // No AGINGPERIODS row is added in this test, and the captions expected are those of the
    // invoice date basis. A full row of zeros must come back even though the customer has no
    // invoices.
    EXPECT_EQ(aging("Harbour Marine"),
              QStringLiteral("Total Balance 0.00, Unapplied Balance 0.00, Current Balance 0.00, Period 1 0.00, "
                             "Period 2 0.00, Period 3 0.00, Period 4 + 0.00"));
    EXPECT_TRUE(startDate("Harbour Marine").isNull());

    invoice("Harbour Marine", QStringLiteral("INV1"), 20, "40");
    unappliedPayment("Harbour Marine", 1, 15, "40");
    // This row ties the payment to the invoice. 40 applied uses up both the invoice of 40 and the
    // payment of 40, so neither is left open; without it the invoice would still give a start
    // date.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                        "values (1, 'INV1', 40, :D)"),
         {{QStringLiteral("D"), daysAgo(15)}});
    EXPECT_TRUE(startDate("Harbour Marine").isNull());
    // Only the total is compared, and the comma after it pins the end of the amount.
    EXPECT_TRUE(aging("Harbour Marine").startsWith(QStringLiteral("Total Balance 0.00,")));
}

// History of 30 days: today back to 29 days ago against 30 to 59 days ago.
//   code    now             before          change
//   WIDGET  400 - 100 credit 200             Growth 50.00%
//           (4 - 1 units)
//   BOLT    100 (day 29)    200 (day 30)    Decline -50.00%
//   SAME     50              50             neither, 0.00%
//   NEW      40             -               Growth, no percentage
//   NUT       0              80 (day 59)    Decline -100.00%
// OLD of 60 days is outside both spans; WIDGET's average price is
// 300 / 3 = 100.00.
TEST_F(ActivityBalancesTest, ProductHistoryRanksAgainstTheSpanBefore)
{
    // This is an update, so it takes effect only if OPCENTRERULES already holds a row. The spans
    // in the table above depend on the 30.
    exec(QStringLiteral("update OPCENTRERULES set INVOICEDHISTORYDAYSBACK = 30"));
    // The rows below are filled in by position, so the order of these fields must match them.
    struct Line {
        const char *Number;
        int DaysAgo;
        const char *Code;
        const char *Qty;
        const char *Amount;
    };
    // In the numbers a 1 marks a line inside the present span and a 0 an older one. The days 29,
    // 30, 59 and 60 sit on either side of the two span limits, so a limit wrong by one day changes
    // a figure.
    const Line lines[] = {
        {"W1", 5, "WIDGET", "4", "400"}, {"W0", 40, "WIDGET", "2", "200"}, {"B1", 29, "BOLT", "4", "100"},
        {"B0", 30, "BOLT", "8", "200"},  {"S1", 1, "SAME", "1", "50"},     {"S0", 31, "SAME", "1", "50"},
        {"N1", 0, "NEW", "2", "40"},     {"U0", 59, "NUT", "8", "80"},     {"O0", 60, "OLD", "1", "500"},
    };
    for (const Line &l : lines)
        invoice("Harbour Marine", QLatin1String(l.Number), l.DaysAgo, l.Amount, l.Code, l.Qty);
    // The credit carries a negative quantity as well as a negative amount. If only the amount were
    // counted, WIDGET's average would be 300 / 4 = 75.00 instead of 100.00.
    invoice("Harbour Marine", QStringLiteral("CR1"), 2, "-100", "WIDGET", "-1");
    // The same product code for another customer: if the company were ignored, WIDGET would total
    // 1200.00.
    invoice("Quay Cafe", QStringLiteral("Q1"), 3, "900", "WIDGET", "9");

    // Ranks follow the present total downwards: 300, 100, 50, 40, 0. The change is measured
    // against the earlier total, so BOLT is (100 - 200) / 200 = -50%. NEW has no earlier amount to
    // divide by and NUT no present units, hence their dashes. OLD gets no row at all.
    EXPECT_EQ(history("Customer", "Harbour Marine"),
              QStringLiteral("1 WIDGET 300.00/200.00 Growth 50.00 avg 100.00; "
                             "2 BOLT 100.00/200.00 Decline -50.00 avg 25.00; "
                             "3 SAME 50.00/50.00 - 0.00 avg 50.00; "
                             "4 NEW 40.00/0.00 Growth - avg 20.00; "
                             "5 NUT 0.00/80.00 Decline -100.00 avg -"));
    EXPECT_EQ(displayTab("Customer", "Harbour Marine"), 1);
}

// The History page is offered only for lines within the history days
// (365 when the rules leave it unset).
TEST_F(ActivityBalancesTest, HistoryPageOnlyWithLinesInTheHistoryDays)
{
    invoice("Harbour Marine", QStringLiteral("INV1"), 364, "10", "WIDGET");
    invoice("Quay Cafe", QStringLiteral("INV2"), 365, "10", "WIDGET");
    EXPECT_EQ(displayTab("Customer", "Harbour Marine"), 1);
    EXPECT_EQ(displayTab("Customer", "Quay Cafe"), 0);
    // Harbour Marine does have a line in range, so the 0 here and for "Customer Asset" comes from
    // the company type alone.
    EXPECT_EQ(displayTab("Supplier", "Harbour Marine"), 0);
    EXPECT_EQ(displayTab("Customer Asset", "Harbour Marine"), 0);
}

// A customer at price level "Trade A": the level first, then the special
// prices in force that name the customer, its level or everybody, by
// start date. Left out: one that finished yesterday, one inactive and one
// for another customer.
TEST_F(ActivityBalancesTest, PriceRulesShowTheLevelAndTheSpecialPricesThatApply)
{
    exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, LEVELDESCRIPTION) values ('Trade A', 'Trade buyers')"));
    exec(QStringLiteral("update CUSTOMERMASTER set PRICELEVEL = 'Trade A' where CUSTOMER = 'Harbour Marine'"));
    // What Selection holds depends on For: a customer's name, a price level, or null when the
    // price is for all customers. Code is likewise null for "All Items".
    struct Special {
        const char *Reference;
        const char *For;
        const char *Selection;
        const char *CodeFor;
        const char *Code;
        double Qty;
        const char *Style;
        double Value;
        int StartedDaysAgo;
        int FinishesIn; // days from today; 0 for no end
        const char *Status;
    };
    // Each row to be left out fails on one point only: EXPIRED is active and for everybody but
    // ended yesterday, STOPPED is in date and names the customer but is inactive, and CAFE is
    // active and in date but for someone else. WIDGET DEAL is inserted before LEVEL PRICE but
    // started later, so the expected order shows sorting by start date and not by number.
    const Special specials[] = {
        {"WIDGET DEAL", "Specific Customer", "Harbour Marine", "Specific Item", "WIDGET", 5, "Discount", 10, 10, 0,
         "Active"},
        {"LEVEL PRICE", "Customers with Price Level", "Trade A", "All Items", nullptr, 0, "Fixed Price", 12.5, 20, 30,
         "Active"},
        {"EXPIRED", "All Customers", nullptr, "Specific Item", "BOLT", 0, "Discount", 5, 40, -1, "Active"},
        {"STOPPED", "Specific Customer", "Harbour Marine", "Specific Item", "NUT", 0, "Discount", 7, 5, 0, "InActive"},
        {"CAFE", "Specific Customer", "Quay Cafe", "Specific Item", "WIDGET", 0, "Discount", 15, 5, 0, "Active"},
    };
    int number = 0;
    // The finish date turns the sign round: FinishesIn 30 becomes daysAgo(-30), 30 days ahead, and
    // -1 becomes yesterday. Null texts and a FinishesIn of 0 are bound as SQL nulls.
    for (const Special &p : specials)
        exec(QStringLiteral("insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, SPECIALPRICINGREFERENCE, "
                            "SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, SPECIALPRICINGFINISHDATE, CUSTOMERPRICINGFOR, "
                            "CUSTOMERSELECTION, CODEPRICINGFOR, CODESELECTION, SPECIALPRICEQTY, DISCOUNTORPRICE, "
                            "SPECIALPRICINGVALUE) values (1, :NO, :R, :ST, :SD, :FD, :F, :S, :CF, :C, :Q, :P, :V)"),
             {{QStringLiteral("NO"), ++number},
              {QStringLiteral("R"), QLatin1String(p.Reference)},
              {QStringLiteral("ST"), QLatin1String(p.Status)},
              {QStringLiteral("SD"), daysAgo(p.StartedDaysAgo)},
              {QStringLiteral("FD"), p.FinishesIn ? QVariant(daysAgo(-p.FinishesIn)) : QVariant()},
              {QStringLiteral("F"), QLatin1String(p.For)},
              {QStringLiteral("S"), p.Selection ? QVariant(QLatin1String(p.Selection)) : QVariant()},
              {QStringLiteral("CF"), QLatin1String(p.CodeFor)},
              {QStringLiteral("C"), p.Code ? QVariant(QLatin1String(p.Code)) : QVariant()},
              {QStringLiteral("Q"), p.Qty},
              {QStringLiteral("P"), QLatin1String(p.Style)},
              {QStringLiteral("V"), p.Value}});

    // Sorting by SYSUNIQUEID inside the list makes the procedure's own numbering part of the
    // check. The cast gives each value two decimals, so 10 reads 10.00, and '-' stands for a null.
    const QString rules = committed(QStringLiteral("select list(SYSUNIQUEID || ' ' || PRICECLASS || ' | ' || "
                                                   "coalesce(PRICEDESCRIPTION, '-') || ' | ' || COMPANYLEVEL || ' | ' || "
                                                   "coalesce(PRODUCTLEVEL, '-') || ' | ' || coalesce(PRICECONDITION, '-') "
                                                   "|| ' | ' || coalesce(PRICESTYLE, '-') || ' ' || "
                                                   "coalesce(cast(PRICEVALUE as numeric(18,2)), '-') || ' ' || "
                                                   "coalesce(VALUEFORMAT, '-'), '; ') from (select * from "
                                                   "RETURN_COMPANYPRICERULES('Customer', 'Harbour Marine') "
                                                   "order by SYSUNIQUEID)"))
                              .toString();
    // The level row carries no product, condition or value, so it ends in dashes. A quantity of 0
    // gives no condition while 5 gives "Quantity from 5", and the format follows the style:
    // Currency for a fixed price, Percent for a discount.
    EXPECT_EQ(rules, QStringLiteral("1 Price Level | Trade buyers | Trade A | - | - | - - -; "
                                    "2 Special Price | LEVEL PRICE | Trade A | All Items | - | Fixed Price 12.50 Currency; "
                                    "3 Special Price | WIDGET DEAL | Harbour Marine | WIDGET | Quantity from 5 | "
                                    "Discount 10.00 Percent"));
    // The name is that of a customer, so asking for it as a supplier must give no rows.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RETURN_COMPANYPRICERULES('Supplier', 'Harbour Marine')"))
                  .toInt(),
              0);
}

// A supplier's history is its supplier invoice lines: 2 x 30.00 now
// against 2 x 20.00 in the span before is a growth of 50%.
TEST_F(ActivityBalancesTest, SupplierHistoryReadsItsInvoiceLines)
{
    exec(QStringLiteral("update OPCENTRERULES set INVOICEDHISTORYDAYSBACK = 30"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
    // Days ago and unit price of each batch: 3 days is within the present 30, and 45 falls in the
    // span of 30 to 59 days before it.
    const std::pair<int, const char *> batches[] = {{3, "30"}, {45, "20"}};
    int batch = 0;
    for (const auto &[days, unitPrice] : batches) {
        ++batch;
        exec(QStringLiteral("insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVDATE) "
                            "values (:B, 'Harbour Fasteners', :D)"),
             {{QStringLiteral("B"), batch}, {QStringLiteral("D"), daysAgo(days)}});
        // Unlike the sales lines, these hold a unit price and no line total, so the history has to
        // multiply: 2 x 30 = 60.00 and 2 x 20 = 40.00.
        exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE, INVOICEQTY, "
                            "INVOICEUNITPRICE) values (:B, 1, 'BOLT', 2, cast(:P as numeric(18,4)))"),
             {{QStringLiteral("B"), batch}, {QStringLiteral("P"), QLatin1String(unitPrice)}});
    }
    EXPECT_EQ(history("Supplier", "Harbour Fasteners"), QStringLiteral("1 BOLT 60.00/40.00 Growth 50.00 avg 30.00"));
    EXPECT_EQ(displayTab("Supplier", "Harbour Fasteners"), 1);
    // Asked for as a customer, the supplier has no history rows, and the null list reads as an
    // empty string.
    EXPECT_EQ(history("Customer", "Harbour Fasteners"), QString());
}

} // namespace
