/*
 * Decides whether a customer's credit lets a document go ahead, and looks up the payment defaults
 * that money screens start from. The stop itself comes from a stored procedure; the code here
 * finds the account to test, reads the area's rules and turns the answer into a message and a yes
 * or no. CheckCustomerCreditStop and IsCustomerOnCreditStop both go through ReturnCreditStatus, so
 * they share one reading of the status. The payment routines are separate reads that fall back to
 * another source or to the customer itself when a setting is blank. No state is kept between
 * calls.
 */
#include "documents/creditstatus.h"

#include "common/rowreads.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

namespace {

// The one row of a selectable procedure with one input.
QVariantList procedureRow(const QString &Sql, const QString &Param, const QVariant &Value)
{
    // The list may be empty, so callers take columns with value(i), which gives an invalid variant
    // where at(i) would fail.
    return common::ReadFirstRow(Sql, {{Param, Value}}).Values;
}

// kCustomer serves both as the key column of CUSTOMERMASTER and as the name of the :CUSTOMER
// parameter in the statements below, so the two must stay the same word.
const QString kCustomerMaster = QStringLiteral("CUSTOMERMASTER");
const QString kCustomer = QStringLiteral("CUSTOMER");

} // namespace

CreditStatus ReturnCreditStatus(const QString &Customer)
{
    const QVariantList row = procedureRow(
        QStringLiteral("select STOPCREDIT, STOPCREDITREASON from RETURN_CREDITSTATUS(:PASSEDCUSTOMER)"),
        QStringLiteral("PASSEDCUSTOMER"), Customer);
    CreditStatus status;
    status.StopCredit = int(db::variantInt64(row.value(0)));
    status.Reason = db::variantText(row.value(1));
    return status;
}

// The result is true for "stop", so a caller goes on only when it gets false. With WarnOnly the
// result is still true after the warning: it reports the stop and leaves the decision to the
// caller.
bool CheckCustomerCreditStop(const QString &Customer, const QString &OrderKind, bool WarnOnly,
                             bool CustomerIsBilling)
{
    // The billing account as it was typed on the customer, tested under its
    // stored key.
    QString account = CustomerIsBilling
                          ? Customer
                          : core::GetFieldValueByKey(kCustomerMaster, QStringLiteral("BILLINGCUSTOMER"), Customer,
                                                     kCustomer, true);
    // A customer billed to no other account is its own: testing a blank
    // account would let a stopped customer trade.
    if (account.trimmed().isEmpty())
        account = Customer;
    // The status is asked for under the key as CUSTOMERMASTER holds it, because the billing
    // account may have been typed differently.
    account = core::GetKeyAsStored(kCustomerMaster, kCustomer, account, false);
    const CreditStatus status = ReturnCreditStatus(account);
    bool optionalBlock = false;
    // A hard stop (1) skips the rules, so optionalBlock stays false and the question further down
    // cannot be reached for it.
    if (status.StopCredit != 1) {
        const QString kind = OrderKind.toUpper();
        if (kind == QLatin1String("JOB"))
            optionalBlock = core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"),
                                                       QStringLiteral("OPTIONALCREDITBLOCKING"));
        else if (kind == QLatin1String("SALES"))
            optionalBlock = core::GetSQLFieldAsBoolean(QStringLiteral("SALESRULES"),
                                                       QStringLiteral("OPTIONALCREDITBLOCK"));
    }
    if (status.StopCredit == 0)
        return false;
    // This comes before the optional block, so a warning never turns into a question. In web
    // service mode nobody can answer a dialog, and only the result tells of the stop.
    if (WarnOnly) {
        if (!core::run().WebServiceMode)
            core::ShowMessageDialog(QStringLiteral("Warning: ") + status.Reason, core::MsgKind::Information,
                                    ui::BtnOK);
        return true;
    }
    // Only Yes lets the document go ahead: with status 2 and the option on, Yes gives false (no
    // stop) and No gives true.
    if (optionalBlock)
        return core::ShowMessageDialog(status.Reason + QStringLiteral(" Do you wish to proceed?"),
                                       core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes;
    core::ShowMessageDialog(status.Reason, core::MsgKind::Information, ui::BtnOK);
    return true;
}

// Tests exactly the account passed in. Unlike CheckCustomerCreditStop it does not move to the
// billing customer or look up the stored key, so the caller must do that first where it matters.
bool IsCustomerOnCreditStop(const QString &Customer)
{
    return ReturnCreditStatus(Customer).StopCredit > 0;
}

void ShowCustomerCreditWarning(const QString &Customer)
{
    const QString warning =
        core::GetFieldValueByKey(kCustomerMaster, QStringLiteral("CREDITWARNINGMESSAGE"), Customer, kCustomer, true);
    if (!warning.trimmed().isEmpty())
        core::ShowMessageDialog(warning, core::MsgKind::Information, ui::BtnOK);
}

void GetCustomerPaymentMethod(const QString &Customer, QString &PaymentMethod)
{
    const QString method = db::variantText(
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select DEFAULTPAYMENTMETHOD from CUSTOMERMASTER where CUSTOMER=:CUSTOMER"),
                        {{kCustomer, Customer}}, core::companyReadTransaction()));
    // Trimming is for the test only; the method is handed out as it was read.
    if (!method.trimmed().isEmpty()) {
        PaymentMethod = method;
        return;
    }
    // One rules row gives its value, blank or not; none or several leave
    // the method as it was.
    db::Query rules(&core::companyDatabase(), QStringLiteral("select first 2 DEFAULTPAYMENTMETHOD from SALESRULES"),
                    core::companyReadTransaction());
    // Two rows are enough to tell a single rules row from several, hence "first 2".
    rules.execute();
    QStringList values;
    while (rules.next())
        values << db::variantText(rules.value(0));
    if (values.size() == 1)
        PaymentMethod = values.first();
}

QString GetCustomerDefaultPayer(const QString &Customer)
{
    const QString payer = db::variantText(
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select DEFAULTPAYER from CUSTOMERMASTER where CUSTOMER=:CUSTOMER"),
                        {{kCustomer, Customer}}, core::companyReadTransaction()));
    return payer.trimmed().isEmpty() ? Customer : payer;
}

bool CustomerHasCreditTerms(const QString &Customer)
{
    const QString term =
        core::GetFieldValueByKey(kCustomerMaster, QStringLiteral("CREDITTERM"), Customer, kCustomer, true);
    const QString terms = QStringLiteral("CREDITTERMS");
    const QString key = QStringLiteral("CREDITTERM");
    const int days = core::GetIntegerFieldByKey(terms, QStringLiteral("TERMDAYS"), term, key, true);
    const QString from = core::GetFieldValueByKey(terms, QStringLiteral("TERMDAYSFROM"), term, key, true);
    // Zero days from "Invoice Date" means payment is due at once and gives false. 30 days from
    // "Invoice Date" gives true, and so do 0 days counted from another date. The text is compared
    // exactly, case included.
    return days != 0 || from != QLatin1String("Invoice Date");
}

bool IsCustomerPOUsed(const QString &Customer, const QString &Reference)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select POHASBEENUSED from CHECK_POREFUSED(:PASSEDCUSTOMER, :PASSEDPOREFERENCE)"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDCUSTOMER"), Customer);
    q.setParam(QStringLiteral("PASSEDPOREFERENCE"), Reference);
    q.execute();
    // next() must come first, as there is no value to read before a row is fetched; no row counts
    // as not used.
    const bool used = q.next() && db::variantInt64(q.value(0)) == 1;
    q.close();
    return used;
}

QString GetPaymentAccount(const QString &PaymentMethod)
{
    return db::variantText(procedureRow(QStringLiteral("select PAYMENTACCOUNT from GET_PAYMENTACCOUNT(:PAYMENTMETHOD)"),
                                        QStringLiteral("PAYMENTMETHOD"), PaymentMethod)
                               .value(0));
}

// Both outputs are overwritten, whatever they held before. The account comes from the procedure,
// the banking method from the payment method's own row, trimmed.
void GetPaymentMethodDefaults(const QString &PaymentMethod, QString &Account, QString &BankingMethod)
{
    Account = GetPaymentAccount(PaymentMethod);
    BankingMethod = db::variantText(db::selectValue(
                                        core::companyDatabase(),
                                        QStringLiteral("select first 1 DEFAULTBANKINGMETHOD from PAYMENTMETHOD "
                                                       "where METHODCODE = :M"),
                                        {{QStringLiteral("M"), PaymentMethod}}, core::companyReadTransaction()))
                        .trimmed();
}

// Returns the message to show rather than showing it, so an empty result means the row may be
// accepted. The checks stop at the first blank field, so the user is asked for one thing at a
// time.
QString PaymentChoiceRefusal(db::DataSet &Row)
{
    const auto blank = [&Row](const char *Name) {
        return db::variantText(Row.fieldByName(QLatin1String(Name)).value()).trimmed().isEmpty();
    };
    if (blank("PAYMENTMETHOD"))
        return kSelectPaymentMethod;
    if (blank("BANKINGMETHOD"))
        return kSelectBankingMethod;
    if (blank("ACCOUNTFORPAYMENT"))
        return kSelectPaymentAccount;
    return QString();
}

} // namespace documents
