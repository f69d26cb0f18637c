/*
 * Supplies the statements and figures behind a customer's statistics. The statement builders only
 * return SQL text, whose named parameters and archive marker the caller fills in, while the dates,
 * balances and period figures are read at once and returned as plain structures. Period figures
 * take two steps: a single moment is first turned into date ranges, and these are then handed to
 * database procedures that work out the values and margins.
 */
#include "crm/customers/customerstats.h"

#include "common/rowreads.h"


namespace crm {

namespace {

// Both words are offered to the user and compared in invoicesSql, so one constant serves both
// places and the spelling cannot drift apart.
const QString kOrderOnly = QStringLiteral("Order Customer Only");
const QString kBillingOnly = QStringLiteral("Billing Customer Only");

// More is added to the where clause of each half, ahead of the sort, so it has to be a condition
// starting with "and" or the archive marker.
QString invoicesSql(const QString &IncludeFor, const QString &More)
{
    // Both halves of the union need this same list. The sort refers to columns by position, so a
    // field put in among the first five would change the order of the rows.
    const QString fields = QStringLiteral(
        "SALESINVOICEHEADER.INVOICEDATE, SALESINVOICEHEADER.INVOICEDUEDATE, SALESINVOICEHEADER.INVOICEORCREDIT, "
        "SALESINVOICEHEADER.INVOICESTATUS, SALESINVOICEHEADER.INVOICENUMBER, SALESINVOICEHEADER.INVOICETOTALAMOUNT, "
        "SALESINVOICEHEADER.INVOICETAXAMOUNT, SALESINVOICEHEADER.INVOICENETTAMOUNT, SALESINVOICEHEADER.AMOUNTPAID, "
        "SALESINVOICEHEADER.BALANCEDUE, SALESINVOICEHEADER.CURRENCYCODE, SALESINVOICEHEADER.CUSTOMER, "
        "coalesce(SALESINVOICEHEADER.DELIVERYCUSTOMER, SALESINVOICEHEADER.CUSTOMER) as DELIVERYCUSTOMER, "
        "SALESINVOICEHEADER.SYSUNIQUEID");
    // Each side reads through its own index (the invoices by customer, the
    // groups by order customer); the union keeps each invoice once however
    // many of its groups the customer ordered.
    const QString billed = QStringLiteral("select ") + fields
        + QStringLiteral(" from SALESINVOICEHEADER where SALESINVOICEHEADER.CUSTOMER = :CUSTOMER") + More;
    // When this half is used alone there is no union to drop repeats: without the distinct, an
    // invoice with three groups for the customer would be listed three times.
    const QString ordered = QStringLiteral("select distinct ") + fields
        + QStringLiteral(" from SALESINVOICEHEADER join SALESINVOICEGROUPING G on G.INVOICENUMBER = "
                         "SALESINVOICEHEADER.INVOICENUMBER where G.GROUPCUSTOMER = :CUSTOMER")
        + More;
    // By date, then number (the first and fifth columns).
    const QString order = QStringLiteral(" order by 1, 5");
    // A word that is neither of the two constants, a blank one included, falls through to the
    // union of both halves.
    if (IncludeFor == kOrderOnly)
        return ordered + order;
    if (IncludeFor == kBillingOnly)
        return billed + order;
    return billed + QStringLiteral(" union ") + ordered + order;
}

// The statement must name its column LASTDATE. A max over no rows still returns one row holding
// null, which turns into an invalid date just as a missing row does.
QDate lastDate(const QString &Sql, const QString &Customer)
{
    const common::FirstRow row = common::ReadFirstRow(Sql, {{QStringLiteral("CUSTOMER"), Customer}});
    return row.Found ? row.value(QStringLiteral("LASTDATE")).toDate() : QDate();
}

// The first day of the month, Months later (or earlier), at midnight.
QDateTime monthStart(const QDate &Day, int Months = 0)
{
    return QDateTime(QDate(Day.year(), Day.month(), 1).addMonths(Months), QTime(0, 0));
}

// An invalid time goes to the database as an empty value, which is how an open start reaches the
// procedures.
QVariant bound(const QDateTime &Value)
{
    return Value.isValid() ? QVariant(Value) : QVariant();
}

// The two parameters that both sales history procedures share; each caller adds its own period
// bounds.
QVariantMap procedureParams(const QString &Customer, const QString &IncludeFor)
{
    return {{QStringLiteral("CUSTOMER"), Customer}, {QStringLiteral("SHOWFOR"), IncludeFor}};
}

} // namespace

const QStringList &IncludeHistoryForWords()
{
    static const QStringList words{QStringLiteral("Order or Billing Customer"), kOrderOnly, kBillingOnly};
    return words;
}

QString OutstandingInvoicesSql(const QString &IncludeFor)
{
    // The balance is tested against zero only, so an invoice with a negative balance is listed
    // too.
    return invoicesSql(IncludeFor, QStringLiteral(" and SALESINVOICEHEADER.INVOICESTATUS <> 'Fully Paid' and "
                                                  "SALESINVOICEHEADER.BALANCEDUE <> 0"));
}

QString InvoiceHistorySql(const QString &IncludeFor)
{
    // The marker is an SQL comment, so a statement in which it was not replaced still runs,
    // without the archive condition. In the union it occurs twice, and both places need replacing.
    return invoicesSql(IncludeFor, kArchiveMarker);
}

QString PaymentsAndDepositsSql()
{
    // The marker stands before the sort so that the condition put in its place extends the where
    // clause.
    return QStringLiteral("select * from CUSTPAYANDDEP_VIEW where CUSTOMER = :CUSTOMER") + kArchiveMarker
        + QStringLiteral(" order by PAYORDEPDATE, PAYRDEPNO");
}

QString OpenOrdersSql()
{
    return QStringLiteral("select * from OPENORDERSANQUOTES_VIEW where ORDERCUSTOMER = :CUSTOMER order by ORDERDATE, "
                          "ORDERNUMBER");
}

QString ItemSalesHistorySql()
{
    // Here the word is bound as a parameter and the database procedure applies it, unlike the
    // invoice statements, whose text changes with the word.
    return QStringLiteral("select * from RETURN_ITEMSALESHISTORY(:CUSTOMER, :INCLUDEFOR) order by INVOICEDATE desc, "
                          "INVOICENUMBER desc");
}

CustomerLastDates CustomerLastDatesOf(const QString &Customer)
{
    CustomerLastDates d;
    d.lastOrder = lastDate(QStringLiteral("select max(ORDERDATE) as LASTDATE from SALESHEADER "
                                          "where CUSTOMER = :CUSTOMER and ORDERSTATUS not in ('Quote', 'Lost', "
                                          "'Planned')"),
                           Customer);
    // "Is distinct from" keeps invoices whose status is null; a plain <> would drop them.
    d.lastInvoice = lastDate(QStringLiteral("select max(INVOICEDATE) as LASTDATE from "
                                            "SALESINVOICEHEADER where CUSTOMER = :CUSTOMER and INVOICESTATUS is "
                                            "distinct from 'Planned'"),
                             Customer);
    d.lastPayment = lastDate(QStringLiteral("select max(PAYMENTDATE) as LASTDATE from "
                                            "CUSTOMERPAYMENTS where CUSTOMER = :CUSTOMER"),
                             Customer);
    return d;
}

CustomerBalances CustomerBalancesOf(const QString &Customer)
{
    CustomerBalances b;
    b.figures = CustomerCreditFigures(Customer);
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select CREDITLIMITAPPLIES, CREDITLIMIT from CUSTOMERMASTER where CUSTOMER = :CUSTOMER"),
        {{QStringLiteral("CUSTOMER"), Customer}});
    // When the customer is not found the limit stays as not applying. A null flag also reads as 0
    // and so does not apply. The available credit is worked out from the limit without regard to
    // this flag.
    if (row.Found) {
        b.limitApplies = row.value(QStringLiteral("CREDITLIMITAPPLIES")).toInt() == 1;
        b.creditLimit = MoneyValue(row.value(QStringLiteral("CREDITLIMIT")));
    }
    return b;
}

// For 15 May 2024 10:00 the last 30 days start on 15 April and are compared with 16 March to 14
// April; the month to date starts on 1 May and is compared with 1 May to 15 May 10:00 of 2023.
StatisticsPeriods StatisticsPeriodsAt(const QDateTime &Now, const QString &YtdStartWord, int FinancialStartMonth)
{
    // Counts elapsed hours, not calendar days, so a start can fall an hour off the present clock
    // time across a daylight saving change.
    const auto hoursBefore = [&Now](int Hours) { return Now.addSecs(-qint64(Hours) * 3600); };
    // Qt moves a day the target month lacks to that month's last day: 29 February 2024 becomes 28
    // February 2023.
    const QDateTime yearAgo = Now.addMonths(-12);
    StatisticsPeriods p;
    // The previous period ends 31 days back, not 30.
    p.last30Days = {hoursBefore(720), Now, hoursBefore(1440), hoursBefore(744)};
    p.monthToDate = {monthStart(Now.date()), Now, monthStart(Now.date(), -12), yearAgo};
    // Both stay invalid, meaning open starts, for any other word and for a financial month outside
    // 1 to 12.
    QDateTime ytdStart, ytdPreviousStart;
    const QDate today = Now.date();
    if (YtdStartWord == QLatin1String("Calendar")) {
        ytdStart = QDateTime(QDate(today.year(), 1, 1), QTime(0, 0));
        ytdPreviousStart = QDateTime(QDate(today.year() - 1, 1, 1), QTime(0, 0));
    } else if (YtdStartWord == QLatin1String("Financial") && FinancialStartMonth >= 1 && FinancialStartMonth <= 12) {
        // With a financial year from April, February 2024 belongs to the year begun on 1 April
        // 2023 and is compared from 1 April 2022; April 2024 itself already starts the new year.
        const int year = today.month() < FinancialStartMonth ? today.year() - 1 : today.year();
        ytdStart = QDateTime(QDate(year, FinancialStartMonth, 1), QTime(0, 0));
        ytdPreviousStart = QDateTime(QDate(year - 1, FinancialStartMonth, 1), QTime(0, 0));
    }
    // The earlier year is cut off at the same point a year ago, so that equal parts of both years
    // are compared.
    p.yearToDate = {ytdStart, Now, ytdPreviousStart, yearAgo};
    // The previous twelve months end 366 days back, not 365.
    p.margin30Days = {hoursBefore(720), Now};
    p.margin12Months = {hoursBefore(8760), Now};
    p.marginPrevious12Months = {hoursBefore(17520), hoursBefore(8784)};
    return p;
}

PeriodValues CustomerPeriodValues(const QString &Customer, const QString &IncludeFor, const PeriodPair &Periods)
{
    QVariantMap params = procedureParams(Customer, IncludeFor);
    params.insert(QStringLiteral("P1START"), bound(Periods.p1Start));
    params.insert(QStringLiteral("P1END"), bound(Periods.p1End));
    params.insert(QStringLiteral("P2START"), bound(Periods.p2Start));
    params.insert(QStringLiteral("P2END"), bound(Periods.p2End));
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select PERIOD1INVOICEVALUE, PERIOD2INVOICEVALUE, PERIODVARIANCE from "
                       "SALESHISTORY_TWOPERIODS(:CUSTOMER, :SHOWFOR, :P1START, :P1END, :P2START, :P2END)"),
        params);
    PeriodValues v;
    v.period1 = MoneyValue(row.value(QStringLiteral("PERIOD1INVOICEVALUE")));
    v.period2 = MoneyValue(row.value(QStringLiteral("PERIOD2INVOICEVALUE")));
    // Kept as text because the database may answer with a word in place of a number.
    v.variance = row.value(QStringLiteral("PERIODVARIANCE")).toString().trimmed();
    return v;
}

QString CustomerPeriodMargin(const QString &Customer, const QString &IncludeFor, const MarginPeriod &Period)
{
    QVariantMap params = procedureParams(Customer, IncludeFor);
    params.insert(QStringLiteral("PSTART"), bound(Period.start));
    params.insert(QStringLiteral("PEND"), bound(Period.end));
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select PERIODMARGIN from SALESHISTORY_PERIODMARGIN(:CUSTOMER, :SHOWFOR, :PSTART, :PEND)"),
        params);
    return row.value(QStringLiteral("PERIODMARGIN")).toString().trimmed();
}

// Runs six reads one after another, one for each range. The ranges come in ready made, so all six
// figures refer to the same moment.
CustomerPeriodFigures CustomerPeriodFiguresOf(const QString &Customer, const QString &IncludeFor,
                                              const StatisticsPeriods &Periods)
{
    CustomerPeriodFigures f;
    f.last30Days = CustomerPeriodValues(Customer, IncludeFor, Periods.last30Days);
    f.monthToDate = CustomerPeriodValues(Customer, IncludeFor, Periods.monthToDate);
    f.yearToDate = CustomerPeriodValues(Customer, IncludeFor, Periods.yearToDate);
    f.margin30Days = CustomerPeriodMargin(Customer, IncludeFor, Periods.margin30Days);
    f.margin12Months = CustomerPeriodMargin(Customer, IncludeFor, Periods.margin12Months);
    f.marginPrevious12Months = CustomerPeriodMargin(Customer, IncludeFor, Periods.marginPrevious12Months);
    return f;
}

// The match is case-sensitive and looks anywhere in the class. The first row of the table that
// fits wins, so a class holding both "Sales" and "Job" opens as a sales order, and changing the
// row order would change that.
OrderTarget OrderTargetOfClass(const QString &OrderClass)
{
    static const struct {
        const char *word, *routine, *action;
    } kTargets[] = {{"Sales", "ShowSalesOrder", "acSalesOrders"},
                    {"Assembly", "ShowAssemblyOrder", "acAssemblyOrders"},
                    {"Job", "ShowJobOrders", "acJobOrders"},
                    {"Purchase", "ShowPurchaseOrder", "acPurchaseOrders"}};
    for (const auto &t : kTargets)
        if (OrderClass.contains(QLatin1String(t.word)))
            return {QLatin1String(t.routine), QLatin1String(t.action)};
    return {};
}

} // namespace crm
