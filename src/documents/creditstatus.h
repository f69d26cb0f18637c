#pragma once
// The one credit test of the system, asked before a sales order, job
// order, invoice or sale goes ahead for a customer, and the payment
// defaults of the payment screens. The database works the status out
// (RETURN_CREDITSTATUS); these routines decide what the user is shown.

#include <QString>

namespace db {
class DataSet;
}

namespace documents {

// What RETURN_CREDITSTATUS answers for an account: 0 it may trade, 1 a
// hard stop, any other value a stop the area's optional block may let the
// user override; Reason is the text the user is shown.
struct CreditStatus {
    int StopCredit = 0;
    QString Reason;
};
CreditStatus ReturnCreditStatus(const QString &Customer);

// True when the document must not go ahead. OrderKind "Sales" or "Job"
// (any case) chooses the optional block of SALESRULES or JOBRULES; any
// other kind has none. The account tested is the customer itself when
// CustomerIsBilling, else its BILLINGCUSTOMER (itself when that is blank),
// under the key as stored.
// WarnOnly: "Warning: " + the reason, and true for any stop. A hard stop
// never offers the override.
bool CheckCustomerCreditStop(const QString &Customer, const QString &OrderKind, bool WarnOnly,
                             bool CustomerIsBilling);
// True when the account is stopped in any way; no message.
bool IsCustomerOnCreditStop(const QString &Customer);
// The customer's CREDITWARNINGMESSAGE as an information message, unless
// it is blank.
void ShowCustomerCreditWarning(const QString &Customer);
// The customer's DEFAULTPAYMENTMETHOD; when blank, that of the sales
// rules; PaymentMethod unchanged when neither gives one.
void GetCustomerPaymentMethod(const QString &Customer, QString &PaymentMethod);
// The customer's DEFAULTPAYER; the customer itself when blank.
QString GetCustomerDefaultPayer(const QString &Customer);
// The customer's credit term gives time to pay: TERMDAYS not 0, or counted
// from something other than "Invoice Date".
bool CustomerHasCreditTerms(const QString &Customer);
// The customer used that purchase-order reference on an order before.
bool IsCustomerPOUsed(const QString &Customer, const QString &Reference);
// The ledger account of a payment method (GET_PAYMENTACCOUNT).
QString GetPaymentAccount(const QString &PaymentMethod);
// The account (GET_PAYMENTACCOUNT) and banking method (the method's
// DEFAULTBANKINGMETHOD) a payment method proposes.
void GetPaymentMethodDefaults(const QString &PaymentMethod, QString &Account, QString &BankingMethod);

// What a dialog that takes money on the spot refuses to accept without:
// the first blank (trimmed) of PAYMENTMETHOD, BANKINGMETHOD and
// ACCOUNTFORPAYMENT of the row's current record, in that order; blank when
// all three are given.
inline const QString kSelectPaymentMethod = QStringLiteral("Please select a Payment Method");
inline const QString kSelectBankingMethod = QStringLiteral("Please select a Banking Method");
inline const QString kSelectPaymentAccount = QStringLiteral("Please select an Account for Payment");
QString PaymentChoiceRefusal(db::DataSet &Row);

} // namespace documents
