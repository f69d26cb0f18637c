// The small routines of the document screens of other areas: the freight
// a shipping method gives a header, the deposit, receipt and outstanding
// supply procedures, tax-breakdown numbering, the point of sale's tax-code
// test, pricing-contract numbers and the style of an edit view.

#include "items/itemservices.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "items/ownprocedure.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace items {

namespace {

// Stores the decimal in the variant as its own type, so that an amount is not turned into a double
// on its way to a parameter.
QVariant decimalParam(const db::Decimal &Value)
{
    return QVariant::fromValue(Value);
}

} // namespace

// When the shipping method has no row, all four output arguments keep the values the caller passed
// in, so the caller has to set them beforehand. When it has one, all four are overwritten.
void GetShippingMethodFreight(const QString &ShippingMethod, bool &FreightTaxable, QString &FreightTaxCode,
                              db::Money &FreightAmount, bool &AmountIncludesTax)
{
    // The left join keeps the method's row even when its freight tax code is blank or not in
    // TAXCODES; the rate column is then null. An inner join would lose the freight amount along
    // with the rate.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 M.FREIGHTTAXABLE, M.FREIGHTTAXCODE, M.FREIGHTAMOUNT, "
                               "M.FREIGHTAMOUNTINCLUDETAX, T.TAXRATE from CUSTOMERSHIPPINGMETHODS M "
                               "left join TAXCODES T on T.TAXCODE=M.FREIGHTTAXCODE "
                               "where M.SHIPPINGMETHOD=:SHIPPINGMETHOD"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("SHIPPINGMETHOD"), ShippingMethod);
    q.execute();
    if (!q.next()) {
        q.close();
        return;
    }
    // A null flag converts to 0 and so counts as not taxable; the same goes for the includes-tax
    // flag below.
    FreightTaxable = q.value(0).toInt() != 0;
    FreightTaxCode = q.value(1).toString();
    db::Money amount = pricing::decimalOf(q.value(2));
    AmountIncludesTax = q.value(3).toInt() != 0;
    const db::Decimal rate = pricing::decimalOf(q.value(4));
    q.close();
    // Net of tax exactly, rounded only where a header stores it. A rate of
    // -100 or below has no net amount (it would divide by zero or turn the
    // sign): the amount stays as stored, as for an unknown code.
    if (AmountIncludesTax && rate > db::Decimal(-100))
        amount = amount * db::Decimal(100) / (rate + db::Decimal(100));
    // At a rate of 10, a stored 110 that includes tax becomes 110 * 100 / (10 + 100) = 100; a
    // stored 110 without tax is handed on as 110. AmountIncludesTax tells how the method stores
    // the amount, not what is returned here.
    FreightAmount = amount;
}

// The deposit is written in a transaction of its own, separate from the one the caller may have
// open, so a later rollback by the caller does not take it back.
void CreateCustomerDeposit(const QString &DepositFor, const QString &OrderNumber, const QString &Customer,
                           const QDateTime &DepositDate, const QString &PaymentMethod, const QString &BankingMethod,
                           const QString &PaymentReference, const QString &Account, const db::Money &DepositAmount,
                           const QString &CurrencyCode, double ExchangeRate, const QString &PayerName,
                           const QString &PayerBank, const QString &PayerBranch)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The values are bound by name: each key has to match a placeholder in the statement,
        // whereas the order of the list does not matter.
        db::execSql(database,
                    QStringLiteral("execute procedure CREATE_CUSTOMERDEPOSIT(:PASSEDDATE, :DEPOSITFOR, "
                                   ":PASSEDORDERNUMBER, :PASSEDCUSTOMER, :PASSEDPAYMENTMETHOD, :PASSEDBANKINGMETHOD, "
                                   ":PASSEDPAYREFERENCE, :PASSEDACCOUNT, :PASSEDDEPOSITAMOUNT, :PASSEDCURRENCYCODE, "
                                   ":PASSEDEXCHANGERATE, :PASSEDPAYERNAME, :PASSEDPAYERBANK, :PASSEDPAYERBRANCH)"),
                    {{QStringLiteral("PASSEDDATE"), DepositDate},
                     {QStringLiteral("DEPOSITFOR"), DepositFor},
                     {QStringLiteral("PASSEDORDERNUMBER"), OrderNumber},
                     {QStringLiteral("PASSEDCUSTOMER"), Customer},
                     {QStringLiteral("PASSEDPAYMENTMETHOD"), PaymentMethod},
                     {QStringLiteral("PASSEDBANKINGMETHOD"), BankingMethod},
                     {QStringLiteral("PASSEDPAYREFERENCE"), PaymentReference},
                     {QStringLiteral("PASSEDACCOUNT"), Account},
                     {QStringLiteral("PASSEDDEPOSITAMOUNT"), decimalParam(DepositAmount)},
                     {QStringLiteral("PASSEDCURRENCYCODE"), CurrencyCode},
                     {QStringLiteral("PASSEDEXCHANGERATE"), ExchangeRate},
                     {QStringLiteral("PASSEDPAYERNAME"), PayerName},
                     {QStringLiteral("PASSEDPAYERBANK"), PayerBank},
                     {QStringLiteral("PASSEDPAYERBRANCH"), PayerBranch}},
                    &t);
    });
}

// Asks for the deposit through the registered ShowOrderDeposit routine and writes what was
// entered. Returns true once the deposit procedure has run; an error from it goes to the caller as
// an exception.
bool CreateOrderDeposit(const OrderDepositRequest &Request)
{
    const QVariantMap deposit = core::CallOpenRoutine(QStringLiteral("ShowOrderDeposit"),
                                                      {Request.orderNumber, Request.billingCustomer,
                                                       Request.orderAmount, Request.currencyCode})
                                    .toMap();
    // A result that is not a map converts to an empty one, so anything but a filled-in answer ends
    // here with nothing written.
    if (deposit.isEmpty())
        return false;
    const auto text = [&deposit](const char *field) { return db::variantText(deposit.value(QLatin1String(field))); };
    // the procedure decides on any amount; a blank one is none
    db::Money amount;
    // Text that does not parse as an amount, a blank one included, is passed on as an empty Money
    // value; the procedure is still called.
    if (!db::Money::fromString(text("DEPOSITAMOUNT"), &amount))
        amount = db::Money();
    // Customer, currency and exchange rate come from the request, not from the answer, so the
    // deposit always carries those of the order.
    CreateCustomerDeposit(Request.depositFor, Request.orderNumber, Request.billingCustomer,
                          deposit.value(QStringLiteral("DEPOSITDATE")).toDateTime(), text("PAYMENTMETHOD"),
                          text("BANKINGMETHOD"), text("PAYMENTREFERENCE"), text("ACCOUNTFORPAYMENT"),
                          amount, Request.currencyCode, Request.exchangeRate,
                          text("PAYERNAME"), text("PAYERBANK"), text("PAYERBRANCH"));
    return true;
}

void CreatePurchaseReceiptsFromShipment(int ShipmentNo)
{
    CreatePurchaseReceiptsFromShipment(core::companyDatabase(), ShipmentNo);
}

// Runs the procedure at most twice. The second run happens only after an update conflict in the
// first; any other error, or a second conflict, reaches the caller.
void CreatePurchaseReceiptsFromShipment(db::Database &Database, int ShipmentNo)
{
    // Receiving waits for another workstation receiving the same shipment
    // (the procedure locks the shipment first). Once that one has
    // committed, the lock gives way to an update conflict: run again, the
    // procedure reads the shipment as it now is and refuses a closed one
    // with its own message.
    db::TransactionParams waiting = db::TransactionParams::write();
    // The transaction waits up to 60 seconds for a lock held by someone else instead of failing at
    // once.
    waiting.wait = true;
    waiting.lockTimeoutSeconds = 60;
    for (int attempt = 0;; ++attempt) {
        try {
            // The transaction is started inside the loop so that the second attempt gets a new
            // one. Repeating the call in the old transaction would not show it what the other
            // workstation has committed.
            db::runInOwnTransaction(
                Database,
                [&](db::Transaction &t) {
                    db::executeProcedure(Database, QStringLiteral("CREATE_PURCHASERECEIPTS"), {ShipmentNo}, &t);
                },
                waiting);
            return;
        } catch (const db::DbError &e) {
            // The attempt number is tested as well as the kind of error, which is what ends the
            // loop when conflicts go on.
            if (attempt > 0 || e.kind() != db::ErrorKind::UpdateConflict)
                throw;
        }
    }
}

// Returns the count and fills SupplyMessage from the same procedure call. The message is
// overwritten in any case; an output the procedure does not give reads as blank text or 0.
int GetOutstandingReceiptCount(const QString &OrderNumber, QString &SupplyMessage)
{
    const QVariantMap out = runOwnProcedure(QStringLiteral("CHECK_OUTSTANDINGRECEIPTS"), {OrderNumber});
    SupplyMessage = out.value(QStringLiteral("SUPPLYMESSAGE")).toString();
    return out.value(QStringLiteral("POCOUNT")).toInt();
}

// The sequence is asked for within one tax code, by filtering TAXCODEBREAKDOWN on TAXCODE. The
// result is cast to int, so the numbers have to stay in that range.
int GetNextTaxBreakdownSequence(const QString &TaxCode)
{
    return int(common::GetMaxSequence(QStringLiteral("TAXCODEBREAKDOWN"), QStringLiteral("CHILDSEQUENCE"),
                                      QStringLiteral("TAXCODE"), TaxCode, true));
}

// Only a result of exactly 1 means the same tax code; a null or absent output converts to 0 and
// gives false.
bool CompareTaxCode(const QString &CodeType, const QString &Code, const QString &TaxCode)
{
    return runOwnProcedure(QStringLiteral("GET_TAXCODECOMPARE"), {CodeType, Code, TaxCode})
               .value(QStringLiteral("TAXCODETHESAME"))
               .toInt()
        == 1;
}

// The procedure takes its arguments by position with the two dates first, unlike the parameter
// order here, so the list below must not be rearranged to match the signature. An absent contract
// number comes back as 0 and an absent status as blank.
int GetPricingContractNoStatus(const QString &PricingFor, const QString &Selection, const QString &Status,
                               const QDateTime &StartDate, const QDateTime &EndDate, QString &HeaderStatus)
{
    const QVariantMap out = runOwnProcedure(QStringLiteral("RETURN_PRICINGCONTRACTNOSTATUS"),
                                            {StartDate, EndDate, PricingFor, Selection, Status});
    HeaderStatus = out.value(QStringLiteral("HEADERRECORDSTATUS")).toString();
    return out.value(QStringLiteral("PRICINGCONTRACTNO")).toInt();
}

// Style is both default and result: it is replaced only when the query yields a valid value, so
// the caller can preset the style to fall back on.
void GetEditViewStyle(const QString &OutputName, QString &Style)
{
    const QVariant style = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 EDITVIEWSTYLE from OUTPUTMASTER where OUTPUTNAME=:OUTPUTNAME and OUTPUTTYPE=5"),
        {{QStringLiteral("OUTPUTNAME"), OutputName}}, core::companyReadTransaction());
    if (style.isValid())
        Style = style.toString();
}

} // namespace items
