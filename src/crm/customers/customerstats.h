#pragma once
// The figures of "Customer Statistics", apart from its screen: the words of
// "Include History For" and the invoice conditions they choose, the last
// dates of a customer's documents, its balances (in the company's
// currency), the periods compared and their invoiced values and margins,
// and the screen an open order or quote opens in.

#include "crm/customers/customerrecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace crm {

// "Order or Billing Customer", "Order Customer Only", "Billing Customer
// Only", in that order; the first is the default.
const QStringList &IncludeHistoryForWords();

// The placeholder of the invoice-history and payments statements that the
// company's archive condition replaces when the screen opens.
inline const QString kArchiveMarker = QStringLiteral("/*ARCHIVECONDITION*/");
// The distinct invoices of the customer (:CUSTOMER) the word keeps (those
// with a group it ordered, those billed to it, or either), by date and
// number: the outstanding ones (not fully paid, with a balance), or the
// whole history (with the archive marker).
QString OutstandingInvoicesSql(const QString &IncludeFor);
QString InvoiceHistorySql(const QString &IncludeFor);
// The customer's payments and deposits (with the archive marker), its open
// orders and quotes, and its item sales history (:CUSTOMER, :INCLUDEFOR),
// newest first.
QString PaymentsAndDepositsSql();
QString OpenOrdersSql();
QString ItemSalesHistorySql();

// The dates of the customer's last order (not a quote, lost or planned),
// last invoice and last payment; invalid when there is none.
struct CustomerLastDates {
    QDate lastOrder;
    QDate lastInvoice;
    QDate lastPayment;
};
CustomerLastDates CustomerLastDatesOf(const QString &Customer);

// The balances in the company's currency, each document converted at its
// own rate (CustomerCreditFigures), so that they add up against the limit.
struct CustomerBalances {
    CreditFigures figures;
    bool limitApplies = false;
    db::Money creditLimit;
    db::Money availableCredit() const { return figures.availableCredit(creditLimit); }
};
CustomerBalances CustomerBalancesOf(const QString &Customer);

// Two periods compared (an invalid start is an open one).
struct PeriodPair {
    QDateTime p1Start, p1End, p2Start, p2End;
};
// One period of a margin.
struct MarginPeriod {
    QDateTime start, end;
};
struct StatisticsPeriods {
    PeriodPair last30Days, monthToDate, yearToDate;
    MarginPeriod margin30Days, margin12Months, marginPrevious12Months;
};
// The periods as of Now: the year to date starts by YtdStartWord
// ("Calendar": 1 January; "Financial": the first of FinancialStartMonth,
// of last year while the current month is before it; any other word:
// open starts).
StatisticsPeriods StatisticsPeriodsAt(const QDateTime &Now, const QString &YtdStartWord, int FinancialStartMonth);

// The invoiced values of two periods and the variance as the database
// gives it ("n/a" when the second is 0).
struct PeriodValues {
    db::Money period1;
    db::Money period2;
    QString variance;
};
PeriodValues CustomerPeriodValues(const QString &Customer, const QString &IncludeFor, const PeriodPair &Periods);
// The margin of a period as the database gives it ("n/a" when nothing was
// invoiced).
QString CustomerPeriodMargin(const QString &Customer, const QString &IncludeFor, const MarginPeriod &Period);

// Every invoiced value and margin of the Detail page.
struct CustomerPeriodFigures {
    PeriodValues last30Days, monthToDate, yearToDate;
    QString margin30Days, margin12Months, marginPrevious12Months;
};
CustomerPeriodFigures CustomerPeriodFiguresOf(const QString &Customer, const QString &IncludeFor,
                                              const StatisticsPeriods &Periods);

// The screen an order class opens in: the first of "Sales", "Assembly",
// "Job", "Purchase" found in the class, with the main action that must be
// enabled for the user; both blank for any other class.
struct OrderTarget {
    QString routine;
    QString action;
};
OrderTarget OrderTargetOfClass(const QString &OrderClass);

} // namespace crm
