/*
 * Checks a customer before it is saved, removes the rows that belong to it alone and adds up its
 * credit position. The checks and the delete work on the entry dataset's current row, while the
 * credit figures are read by customer name in the main data module's read transaction. Amounts
 * from the database pass through MoneyValue, so a null counts as nothing.
 */
#include "crm/customers/customerrecord.h"

#include "common/existencetests.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QLocale>


namespace crm {

namespace {

QString text(db::DataSet &Entry, const char *Field)
{
    return Entry.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

// A value that already holds a Decimal is returned as it is; any other type is parsed from its
// text.
db::Money MoneyValue(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return db::Money(0);
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    return db::Decimal::parse(Value.toString());
}

namespace {

db::Money money(const QVariant &Value)
{
    return MoneyValue(Value);
}

// Sql must select a single total and take :CUSTOMER. With no matching rows SQL's sum is null,
// which becomes 0 here.
db::Money sum(const QString &Sql, const QString &Customer)
{
    core::TdmModule *dm = core::dmModule();
    return money(db::selectValue(*dm->IBDatabase, Sql, {{QStringLiteral("CUSTOMER"), Customer}}, dm->ReadTransaction));
}

// The unapplied amounts in the company's currency: each divided by its
// own rate, a rate of 0 or none being 1.
db::Money unapplied(const QString &Sql, const QString &Customer)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase, Sql, dm->ReadTransaction);
    q.setParam(QStringLiteral("CUSTOMER"), Customer);
    q.execute();
    db::Money total(0);
    while (q.next()) {
        const db::Money amount = money(q.value(0));
        db::Money rate = money(q.value(1));
        if (rate.isZero())
            rate = db::Money(1);
        // Cents are rounded only after the loop: three amounts of 10 at rate 3 add up to 9.999999
        // and give 10.00, where rounding each one first would give 9.99.
        total += amount.dividedBy(rate, 6);
    }
    return total.rounded(2);
}

} // namespace

QString CustomerRecordRefusal(db::DataSet &Entry, bool Inserting)
{
    const QString name = text(Entry, "CUSTOMER");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a Customer Name");
    if (text(Entry, "CUSTOMERTYPE").trimmed().isEmpty())
        return QStringLiteral("Please select a Customer type");
    if (Entry.fieldByName(QStringLiteral("USEBILLCUSTOMER")).asBool()
        && text(Entry, "BILLINGCUSTOMER").trimmed().isEmpty())
        return QStringLiteral("If you choose to use an alternate billing customer you must select a customer name");
    // Asked only for a new customer, since an existing one would find its own row and could not be
    // saved again.
    if (Inserting && common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), name))
        return QStringLiteral("Sorry - Duplicates are not allowed");
    return QString();
}

void DeleteCustomerOwnRows(db::SqlDataSet &Entry)
{
    // Read from the entry's current row, so the entry must still stand on the customer being
    // deleted.
    const QString customer = text(Entry, "CUSTOMER");
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list;
    // the customer is bound.
    for (const char *table : {"CUSTOMERDADDRESSES", "CUSTOMERPROPERTIES"})
        db::execSql(*Entry.database(), QStringLiteral("delete from %1 where CUSTOMER=:CUSTOMER").arg(QLatin1String(table)),
                    {{QStringLiteral("CUSTOMER"), customer}}, Entry.updateTransaction());
}

// With a limit of 1000, invoices of 300, orders of 200 and 100 unapplied, 600 is left. The result
// goes below zero once the customer is over the limit.
db::Money CreditFigures::availableCredit(const db::Money &CreditLimit) const
{
    return CreditLimit - ((outstandingInvoices + openOrders) - unappliedPayments);
}

QString MoneyText(const db::Money &Value)
{
    return Value.toLocaleString(QLocale(), 2);
}

CreditFigures CustomerCreditFigures(const QString &Customer)
{
    CreditFigures f;
    f.outstandingInvoices = sum(QStringLiteral("select sum(LOCALBALANCEDUE) from SALESINVOICEHEADER where "
                                               "INVOICESTATUS<>'Fully Paid' and CUSTOMER=:CUSTOMER"),
                                Customer);
    // Only the part not yet invoiced counts, as the rest is already among the invoices: an order
    // of 500 with 200 invoiced adds 300. One invoiced beyond its total is left out, so it cannot
    // lower the sum.
    f.openOrders =
        sum(QStringLiteral("select sum(ORIGINALTOTALAMOUNT-INVOICEDTOTALAMOUNT) from JOBHEADER where ORDERSTATUS "
                           "not in ('Closed','Quote','Lost') and INVOICEDTOTALAMOUNT<ORIGINALTOTALAMOUNT and "
                           "BILLINGCUSTOMER=:CUSTOMER"),
            Customer)
        + sum(QStringLiteral("select sum(LOCALORIGTOTALAMOUNT-LOCALINVOICEDTOTALAMOUNT) from SALESHEADER where "
                             "ORDERSTATUS not in ('Closed','Quote','Lost') and "
                             "LOCALINVOICEDTOTALAMOUNT<LOCALORIGTOTALAMOUNT and BILLINGCUSTOMER=:CUSTOMER"),
              Customer);
    f.unappliedPayments =
        unapplied(QStringLiteral("select UNAPPLIEDAMOUNT, EXCHANGERATE from CUSTOMERPAYMENTS where PAYMENTSTATUS<>"
                                 "'Fully Applied' and CUSTOMER=:CUSTOMER and PAYMENTSTYLE='Received Payment'"),
                  Customer)
        + unapplied(QStringLiteral("select UNAPPLIEDAMOUNT, EXCHANGERATE from CUSTOMERDEPOSITS where DEPOSITSTATUS<>"
                                   "'Fully Applied' and CUSTOMER=:CUSTOMER"),
                    Customer);
    return f;
}

} // namespace crm
