/*
 * Spreads a customer payment over the customer's open sales invoices and stores the outcome. The
 * payment record is turned into plain values, and an in-memory list is filled with the open
 * documents, converted at the payment's rates. Row rules then keep applied amount, discount and
 * balance in step as rows are ticked or edited. The page declaration ties these rules to the grid,
 * and the automatic run uses the same selection rule from the top of the list down. At the end the
 * ticked rows are collected and inserted in the caller's transaction. The list must be defined
 * before it is filled.
 */
#include "invoicing/paymentapplication.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "documents/document.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QHash>

#include <algorithm>

namespace invoicing {

namespace {

using db::Decimal;
namespace f = applyfields;

Decimal dec(db::DataSet &Row, const QString &Field)
{
    return documents::decimalValue(Row.fieldByName(Field).value());
}

// The row rules store amounts through this function, so the fields they compare and subtract hold
// two decimals.
void setDec(db::DataSet &Row, const QString &Field, const Decimal &Value)
{
    Row.fieldByName(Field).setValue(QVariant::fromValue(Value.rounded(2)));
}

Decimal hundred() { return Decimal(100); }

} // namespace

// Copies the values out, so the result stays usable when the data set moves to another record.
// Texts are trimmed because they are later compared with fixed words such as kFullyApplied.
ApplyPayment ApplyPaymentOf(db::DataSet &Payment)
{
    const auto text = [&](const char *name) { return Payment.fieldByName(QLatin1String(name)).asString().trimmed(); };
    ApplyPayment p;
    p.paymentNumber = Payment.fieldByName(QStringLiteral("PAYMENTNUMBER")).asInt();
    p.customer = text("CUSTOMER");
    p.style = text("PAYMENTSTYLE");
    p.creditNumber = text("CREDITNUMBER");
    p.status = text("PAYMENTSTATUS");
    p.currencyCode = text("CURRENCYCODE");
    const Decimal rate = dec(Payment, QStringLiteral("EXCHANGERATE"));
    // A zero rate counts as 1, so it cannot turn converted amounts into nothing.
    p.exchangeRate = rate.isZero() ? Decimal(1) : rate;
    p.paymentDate = Payment.fieldByName(QStringLiteral("PAYMENTDATE")).asDateTime().date();
    // Today stands in for a missing date, since both the rate look-up and the discount deadline
    // need a valid one.
    if (!p.paymentDate.isValid())
        p.paymentDate = QDate::currentDate();
    p.discountStyle = text("PAYMENTDISCOUNTSTYLE");
    p.fixedDiscountPercentage = dec(Payment, QStringLiteral("FIXEDDISCOUNTPERCENTAGE"));
    p.unapplied = dec(Payment, QStringLiteral("UNAPPLIEDAMOUNT"));
    return p;
}

// The function returned holds its own copy of the payment and may outlive the argument. A document
// in the payment's own currency gets 1 without a look-up, whatever exchange rate the payment
// carries.
DocumentRate PaymentRates(const ApplyPayment &Payment)
{
    return [Payment](const QString &DocumentCurrency) {
        if (DocumentCurrency.trimmed().compare(Payment.currencyCode.trimmed(), Qt::CaseInsensitive) == 0)
            return Decimal(1);
        // A valid date with an invalid time gives midnight in Qt, so the rate is asked for as of
        // the start of the payment day.
        return items::GetTriangulatedRate(Payment.currencyCode, DocumentCurrency, Payment.exchangeRate,
                                          QDateTime(Payment.paymentDate, QTime()));
    };
}

void DefineApplyList(db::MemTable &List)
{
    using FT = db::FieldType;
    // Old definitions go first, so defining the same list again does not add its fields twice.
    List.clearFieldDefs();
    List.addField(f::SelectLine, FT::Boolean);
    List.addField(f::InvoiceNumber, FT::VarChar, 15);
    List.addField(f::InvoiceDate, FT::Timestamp);
    List.addField(f::InvoiceDueDate, FT::Timestamp);
    for (const QString &money :
         {f::InvoiceOutstanding, f::RetentionHeld, f::DiscountAmount, f::AppliedAmount, f::InvoiceBalance})
        List.addField(money, FT::Numeric, 18, 2);
    List.addField(f::CurrencyCode, FT::VarChar, 3);
    List.addField(f::SiteName, FT::VarChar, 50);
    List.addField(f::DeliveryCustomer, FT::VarChar, 50);
    List.addField(f::GroupOrderNumbers, FT::VarChar, 100);
    List.addField(f::DirectPurchaseRef, FT::VarChar, 30);
    // The automatic run walks the list from the top, so this order decides which invoices are
    // covered first.
    List.setSortFields({f::InvoiceDate});
    List.open();
    // The dates show as the user's short dates, as on every other grid,
    // not as a time stamp cut off in its cell.
    for (const QString &date : {f::InvoiceDate, f::InvoiceDueDate})
        List.fieldByName(date).displayFormat = core::run().RunFormatSettings.shortDateFormat;
}

// Takes the percentage in the document's currency, rounds it, then converts and rounds again. An
// outstanding 200 at 5 percent gives 10.00 in the document and, at a rate of 1.5, a discount of
// 15.00. A style other than the two named gives 0.
Decimal ProposedDiscount(const QString &DiscountStyle, const Decimal &FixedPercentage, const Decimal &Outstanding,
                         bool DiscountApplies, const QDate &DiscountDate, const Decimal &DiscountPercent,
                         const QDate &PaymentDate, const Decimal &Rate)
{
    Decimal inDocument;
    if (DiscountStyle.compare(QLatin1String("Terms Percentage"), Qt::CaseInsensitive) == 0) {
        // The discount date itself still earns the discount; only a later payment loses it.
        if (!DiscountApplies || !DiscountDate.isValid() || PaymentDate > DiscountDate)
            return Decimal(0, 2);
        inDocument = (Outstanding * DiscountPercent / hundred()).rounded(2);
    } else if (DiscountStyle.compare(QLatin1String("Fixed Percentage"), Qt::CaseInsensitive) == 0) {
        // The fixed style looks at neither the deadline nor the invoice's own discount flag, so
        // the payment's percentage goes for every listed document.
        inDocument = (Outstanding * FixedPercentage / hundred()).rounded(2);
    } else {
        return Decimal(0, 2);
    }
    return (inDocument * Rate).rounded(2);
}

// Refills the list and returns its number of rows. Each row starts unticked with nothing applied,
// but with its discount already proposed.
int BuildApplyList(db::MemTable &List, const ApplyPayment &Payment, db::Database &Database, db::Transaction *Read,
                   const DocumentRate &Rate)
{
    List.disableControls();
    // The destructor switches the controls back on at every way out, early return and exception
    // included, so a bound grid is not left frozen.
    struct Enable {
        db::MemTable &list;
        ~Enable() { list.enableControls(); }
    } enable{List};
    // Emptied before the test below, so a fully applied payment shows an empty list and not the
    // rows of the previous one.
    List.emptyTable();
    if (Payment.status == kFullyApplied || Payment.customer.isEmpty())
        return 0;
    // What a document still owes is its balance due, which the database
    // keeps (its total less the retention held back, less what is paid)
    // and which the application rows' trigger checks every amount against:
    // the list offers what the database accepts, and shows the retention
    // beside it, owed only through the retention invoice.
    QString sql = QStringLiteral(
        "select INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, AMOUNTPAID, INVOICETOTALAMOUNT, "
        "coalesce(RETENTIONTOTALAMOUNT, 0) as RETENTIONHELD, BALANCEDUE as OUTSTANDING, PAYMENTDISCOUNTAPPLIES, "
        "PAYMENTDISCOUNTDATE, PAYMENTDISCOUNTPERCENT, CURRENCYCODE, SITENAME, DELIVERYCUSTOMER, GROUPORDERNUMBERS, "
        "DIRECTPURCHASEREF from SALESINVOICEHEADER where CUSTOMER = :CUSTOMER and INVOICESTATUS <> 'Planned' and "
        "INVOICESTATUS <> 'Fully Paid'");
    // A credit being matched is itself a document of the customer and must not be offered for
    // application to itself. The same flag guards the clause and its parameter, so that one is
    // never there without the other.
    const bool ownCredit = Payment.style == kMatchCredits && !Payment.creditNumber.isEmpty();
    if (ownCredit)
        sql += QStringLiteral(" and INVOICENUMBER <> :CREDITNUMBER");
    sql += QStringLiteral(" order by INVOICEDATE, SYSDATECREATED");
    db::Query q(&Database, sql, Read);
    q.setParam(QStringLiteral("CUSTOMER"), Payment.customer);
    if (ownCredit)
        q.setParam(QStringLiteral("CREDITNUMBER"), Payment.creditNumber);
    q.execute();
    // Keyed by the currency code in upper case, so the rate function runs once for each currency
    // and not for each row.
    QHash<QString, Decimal> rates;
    int rows = 0;
    // The list's fields, found once.
    db::Field &select = List.fieldByName(f::SelectLine);
    db::Field &number = List.fieldByName(f::InvoiceNumber);
    db::Field &date = List.fieldByName(f::InvoiceDate);
    db::Field &due = List.fieldByName(f::InvoiceDueDate);
    db::Field &outstandingField = List.fieldByName(f::InvoiceOutstanding);
    db::Field &retentionField = List.fieldByName(f::RetentionHeld);
    db::Field &discountField = List.fieldByName(f::DiscountAmount);
    db::Field &appliedField = List.fieldByName(f::AppliedAmount);
    db::Field &balanceField = List.fieldByName(f::InvoiceBalance);
    db::Field &currencyField = List.fieldByName(f::CurrencyCode);
    db::Field &site = List.fieldByName(f::SiteName);
    db::Field &delivery = List.fieldByName(f::DeliveryCustomer);
    db::Field &orders = List.fieldByName(f::GroupOrderNumbers);
    db::Field &reference = List.fieldByName(f::DirectPurchaseRef);
    const bool discounts = Payment.discountStyle.compare(QLatin1String("Terms Percentage"), Qt::CaseInsensitive) == 0
                           || Payment.discountStyle.compare(QLatin1String("Fixed Percentage"), Qt::CaseInsensitive) == 0;
    const QVariant zero = QVariant::fromValue(Decimal(0, 2));
    while (q.next()) {
        // Columns are read by their place in the select list: 5 is the retention, 6 the balance
        // due, 10 the currency. A change to the select list must be carried through to these
        // numbers.
        const QString currency = q.value(10).toString().trimmed();
        auto rate = rates.find(currency.toUpper());
        if (rate == rates.end())
            rate = rates.insert(currency.toUpper(), Rate(currency));
        const Decimal outstanding = documents::decimalValue(q.value(6));
        const Decimal listed = (outstanding * *rate).rounded(2);
        const Decimal retention = (documents::decimalValue(q.value(5)) * *rate).rounded(2);
        // Gets the unconverted outstanding amount, because ProposedDiscount applies the rate
        // itself. Passing the listed amount would convert it twice.
        const Decimal discount = discounts ? ProposedDiscount(Payment.discountStyle, Payment.fixedDiscountPercentage,
                                                              outstanding, q.value(7).toInt() == 1, q.value(8).toDate(),
                                                              documents::decimalValue(q.value(9)),
                                                              Payment.paymentDate, *rate)
                                           : Decimal(0, 2);
        List.append();
        select.setValue(false);
        number.setValue(q.value(0).toString().trimmed());
        date.setValue(q.value(1));
        due.setValue(q.value(2));
        outstandingField.setValue(QVariant::fromValue(listed));
        retentionField.setValue(QVariant::fromValue(retention));
        discountField.setValue(QVariant::fromValue(discount));
        appliedField.setValue(zero);
        // The proposed discount counts at once: 100.00 listed with a discount of 5.00 shows a
        // balance of 95.00. This is the rule of SettleRowBalance with nothing applied.
        balanceField.setValue(QVariant::fromValue((listed - discount).rounded(2)));
        currencyField.setValue(currency);
        site.setValue(q.value(11));
        delivery.setValue(q.value(12));
        // Cut to the length DefineApplyList gives this field; the two must change together.
        orders.setValue(q.value(13).toString().left(100));
        reference.setValue(q.value(14));
        List.post();
        ++rows;
    }
    q.close();
    List.first();
    return rows;
}

// An amount standing in an unticked row counts as 0, so it does not lower the New Balance.
Decimal CountedAmount(db::DataSet &Row)
{
    return Row.fieldByName(f::SelectLine).value().toBool() ? dec(Row, f::AppliedAmount) : Decimal(0, 2);
}

// Gives the smaller of the New Balance and the outstanding amount less its discount. With 80
// outstanding and a discount of 5, a New Balance of 100 gives 75 and one of 50 gives 50. When the
// New Balance is not above what is already applied, that amount stays. A credit of -30 is taken
// whole by any New Balance above the applied amount and above -30.
Decimal SelectedAmount(const Decimal &NewBalance, const Decimal &Applied, const Decimal &Outstanding,
                       const Decimal &Discount)
{
    if (!(NewBalance > Applied))
        return Applied;
    const Decimal most = Outstanding - Discount;
    return NewBalance < most ? NewBalance : most;
}

// The balance is a stored field, so this must run after each change to the discount or applied
// amount.
void SettleRowBalance(db::DataSet &Row)
{
    setDec(Row, f::InvoiceBalance, dec(Row, f::InvoiceOutstanding) - dec(Row, f::DiscountAmount) - dec(Row, f::AppliedAmount));
}

// Adjusts the other amounts to the field just changed and settles the balance last. A typed
// applied amount is left as it is here; its limits are checked by RowRefusal.
void RowFieldChanged(db::DataSet &Row, const QString &Field, const Decimal &NewBalance)
{
    if (Field == f::SelectLine) {
        if (Row.fieldByName(f::SelectLine).value().toBool()) {
            setDec(Row, f::AppliedAmount,
                   SelectedAmount(NewBalance, dec(Row, f::AppliedAmount), dec(Row, f::InvoiceOutstanding),
                                  dec(Row, f::DiscountAmount)));
        } else {
            // Unticking clears the discount as well, and ticking the row again does not propose it
            // anew.
            setDec(Row, f::AppliedAmount, Decimal(0));
            setDec(Row, f::DiscountAmount, Decimal(0));
        }
    } else if (Field == f::DiscountAmount) {
        // A discount never leaves more applied than the rest of the
        // outstanding amount, ticked or not (a credit's bound is the other
        // way round).
        const Decimal outstanding = dec(Row, f::InvoiceOutstanding);
        // With 100 outstanding and a discount of 10 the bound is 90: an applied 95 drops to 90,
        // while 60 stays. For a credit of -100 with a discount of -10, an applied -95 becomes -90.
        const Decimal most = outstanding - dec(Row, f::DiscountAmount);
        const Decimal applied = dec(Row, f::AppliedAmount);
        if (outstanding.isNegative() ? applied < most : applied > most)
            setDec(Row, f::AppliedAmount, most);
    }
    SettleRowBalance(Row);
}

// Returns the reason for refusing the row, or an empty text when it may be stored. NewBalanceAfter
// must already take this row's new amount into account.
QString RowRefusal(db::DataSet &Row, const Decimal &NewBalanceAfter)
{
    const Decimal outstanding = dec(Row, f::InvoiceOutstanding);
    const Decimal applied = dec(Row, f::AppliedAmount);
    // With 100 outstanding and a discount of 10, applying 90 passes, but 95 is refused because 105
    // exceeds 100. Zero outstanding needs its own test below: the signs multiply to 0, and a
    // discount of -5 would hide an applied 5.
    const Decimal discount = dec(Row, f::DiscountAmount);
    // Of the other sign than what is owed, or more than it with the discount.
    if (applied.signum() * outstanding.signum() < 0 || (applied + discount).abs() > outstanding.abs()
        || (outstanding.isZero() && !applied.isZero()))
        return kPastOutstanding;
    // A credit's negative amount only ever raises the New Balance.
    if (Row.fieldByName(f::SelectLine).value().toBool() && applied.signum() > 0 && NewBalanceAfter.isNegative())
        return kPastNewBalance;
    return QString();
}

// Walks the list once and stops when nothing remains. Starting from 120 with no row ticked, a row
// of 80 with a discount of 5 takes 75, and a next row of 60 takes the remaining 45. Store has to
// save the edited row, because the New Balance read for the next row depends on it.
void AutoApply(db::MemTable &List, const Decimal &Unapplied, const std::function<Decimal()> &NewBalance,
               const std::function<void()> &Store)
{
    if (Unapplied.isZero())
        return;
    Decimal remaining = Unapplied;
    List.first();
    while (!List.eof() && !remaining.isZero()) {
        const Decimal outstanding = dec(List, f::InvoiceOutstanding);
        List.edit();
        // A wholly covered row takes its outstanding less its discount
        // through the selection rule, also when what remains equals its
        // outstanding exactly: the whole outstanding would settle the
        // invoice past its balance by the discount.
        const bool wasSelected = List.fieldByName(f::SelectLine).value().toBool();
        // Read before the applied amount is overwritten. It is added back to the New Balance
        // below, so the row is measured as if it took nothing yet: a New Balance of 20 with 30
        // counted lets it take up to 50.
        const Decimal counted = wasSelected ? dec(List, f::AppliedAmount) : Decimal(0, 2);
        setDec(List, f::AppliedAmount, remaining >= outstanding ? outstanding : remaining);
        if (!wasSelected) {
            List.fieldByName(f::SelectLine).setValue(true);
            // The New Balance before this row's change.
            const Decimal before = NewBalance();
            setDec(List, f::AppliedAmount,
                   SelectedAmount(before, Decimal(0, 2), outstanding, dec(List, f::DiscountAmount)));
        } else {
            const Decimal before = NewBalance() + counted;
            setDec(List, f::AppliedAmount,
                   SelectedAmount(before, Decimal(0, 2), outstanding, dec(List, f::DiscountAmount)));
        }
        SettleRowBalance(List);
        Store();
        // Takes off what the row really received, so the part covered by a discount stays
        // available for later rows. A credit's negative amount raises what remains.
        remaining -= dec(List, f::AppliedAmount);
        List.next();
    }
}

// The callbacks keep copies of both functions and call them at each change, so they work with
// current figures and not with those at the time of declaration.
documents::SelectionPageDecl ApplyPageDecl(const std::function<Decimal()> &Unapplied,
                                          const std::function<Decimal()> &Total)
{
    documents::SelectionPageDecl d;
    d.name = QStringLiteral("tsApplyInvoices");
    d.grid = QStringLiteral("cxGridApply");
    d.view = QStringLiteral("DBViewApply");
    d.selectField = f::SelectLine;
    const auto money = [](const QString &field, const char *caption, int width = 110) {
        ui::ColumnDecl c{field, QString::fromLatin1(caption), width};
        c.properties.kind = ui::EditorKind::Currency;
        c.properties.decimals = 2;
        return c;
    };
    d.columns = {{f::SelectLine, QStringLiteral("Select"), 50},
                 {f::InvoiceNumber, QStringLiteral("Invoice Number"), 110},
                 {f::InvoiceDate, QStringLiteral("Invoice Date"), 90},
                 {f::InvoiceDueDate, QStringLiteral("Invoice Due Date"), 120},
                 money(f::InvoiceOutstanding, "Invoice Outstanding", 140),
                 money(f::RetentionHeld, "Retention"),
                 money(f::DiscountAmount, "Discount Amount"),
                 money(f::AppliedAmount, "Applied Amount"),
                 money(f::InvoiceBalance, "Balance"),
                 {f::CurrencyCode, QStringLiteral("Currency"), 60},
                 {f::SiteName, QStringLiteral("Site"), 100},
                 {f::DeliveryCustomer, QStringLiteral("Delivery Customer"), 120},
                 {f::GroupOrderNumbers, QStringLiteral("Order Numbers"), 140},
                 {f::DirectPurchaseRef, QStringLiteral("Direct Purchase Ref"), 120}};
    // The balance is not editable; it follows from these fields through RowFieldChanged.
    d.editable = {f::SelectLine, f::DiscountAmount, f::AppliedAmount};
    d.counted = [](db::DataSet &row) { return CountedAmount(row); };
    // The New Balance shown before the change: the row's own stored amount
    // still counts in the total.
    d.fieldChanged = [Unapplied, Total](db::DataSet &row, const QString &field) {
        RowFieldChanged(row, field, Unapplied() - Total());
    };
    // Here the total already counts the row as it is about to be stored, so the difference is the
    // New Balance after the change.
    d.storing = [Unapplied](db::DataSet &row, const Decimal &totalAfter) {
        return RowRefusal(row, Unapplied() - totalAfter);
    };
    return d;
}

// Puts negative amounts first and otherwise keeps the list's order. Rows of 50, 30 and -20 come
// out as -20, 50, 30, so the running total goes -20, 30, 60 and does not pass its final sum on the
// way.
QList<ApplicationRow> SelectedApplications(db::MemTable &List)
{
    QList<ApplicationRow> negative, rest;
    for (int r = 0; r < List.recordCount(); ++r) {
        if (!List.valueAt(r, f::SelectLine).toBool())
            continue;
        ApplicationRow a;
        a.invoiceNumber = List.valueAt(r, f::InvoiceNumber).toString();
        a.invoiceDate = List.valueAt(r, f::InvoiceDate).toDate();
        a.invoiceDueDate = List.valueAt(r, f::InvoiceDueDate).toDate();
        a.outstanding = documents::decimalValue(List.valueAt(r, f::InvoiceOutstanding));
        a.discount = documents::decimalValue(List.valueAt(r, f::DiscountAmount));
        a.applied = documents::decimalValue(List.valueAt(r, f::AppliedAmount));
        a.balance = documents::decimalValue(List.valueAt(r, f::InvoiceBalance));
        (a.applied.isNegative() ? negative : rest) << a;
    }
    return negative + rest;
}

// Runs one insert for each row in the order given. Nothing is committed here, so after an error
// the rows already inserted are the caller's to roll back.
void WriteApplications(db::Database &Database, db::Transaction *Transaction, int PaymentNumber,
                       const QList<ApplicationRow> &Rows)
{
    db::Query q(&Database,
                QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, INVOICEDATE, "
                               "INVOICEDUEDATE, INVOICETOTAL, DISCOUNTAMOUNT, APPLIEDAMOUNT, INVOICEBALANCE) values "
                               "(:PAYMENTNUMBER, :INVOICENUMBER, :INVOICEDATE, :INVOICEDUEDATE, :INVOICETOTAL, "
                               ":DISCOUNTAMOUNT, :APPLIEDAMOUNT, :INVOICEBALANCE)"),
                Transaction);
    // Named: a conflict with another workstation reaches the caller, which
    // writes the rows again.
    q.name = QStringLiteral("qryPaymentApplications");
    for (const ApplicationRow &a : Rows) {
        q.setParam(QStringLiteral("PAYMENTNUMBER"), PaymentNumber);
        q.setParam(QStringLiteral("INVOICENUMBER"), a.invoiceNumber);
        // An invalid date is stored as null.
        q.setParam(QStringLiteral("INVOICEDATE"), a.invoiceDate.isValid() ? QVariant(a.invoiceDate) : QVariant());
        q.setParam(QStringLiteral("INVOICEDUEDATE"), a.invoiceDueDate.isValid() ? QVariant(a.invoiceDueDate) : QVariant());
        // INVOICETOTAL takes the outstanding amount shown in the list, so that it less the
        // discount and the applied amount gives INVOICEBALANCE.
        q.setParam(QStringLiteral("INVOICETOTAL"), QVariant::fromValue(a.outstanding));
        q.setParam(QStringLiteral("DISCOUNTAMOUNT"), QVariant::fromValue(a.discount));
        q.setParam(QStringLiteral("APPLIEDAMOUNT"), QVariant::fromValue(a.applied));
        q.setParam(QStringLiteral("INVOICEBALANCE"), QVariant::fromValue(a.balance));
        q.execute();
    }
    q.close();
}

// Without the new accounting link, or for matched credits, deletion is allowed at once. Otherwise
// the link's output style decides which setting is asked: one style goes by NOEXTERNALPAYMENTS,
// the others by EXTERNALARSTYLE.
bool ApplicationDeletionAllowed(const QString &Style, QString *Message)
{
    bool allowed = true;
    if (!core::GetSystemMasterBoolean(QStringLiteral("NEWACCOUNTINGLINK")) || Style == kMatchCredits)
        allowed = true;
    else if (core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE")) == QLatin1String("Sage Evolution Live"))
        allowed = core::GetSystemMasterBoolean(QStringLiteral("NOEXTERNALPAYMENTS"));
    else
        allowed = core::GetSystemMasterValue(QStringLiteral("EXTERNALARSTYLE"))
                  != QLatin1String("Standard Invoice and Payment Posting");
    // Message may be null, and it is left untouched when deletion is allowed.
    if (!allowed && Message)
        *Message = QStringLiteral("Please delete the Payment Application from within ")
                   + core::GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE"));
    return allowed;
}

} // namespace invoicing
