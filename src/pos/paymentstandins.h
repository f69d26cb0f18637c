#pragma once
// Routines the payment screen calls whose own homes are still being built:
// the posting of a paid sale, the method picker, the rounding and payment
// option procedures, the remaining sale and the printing of the sale. Each
// one that would change or print something tells the user it is not
// available yet and does nothing.

#include "documents/documentservices.h"
#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
}

namespace pos {

// The sale amount rounded by the till's rounding rule and the difference
// (rounded − amount). Until the rule is in the database: no rounding.
void GetRoundedAmount(const db::Money &Amount, db::Money &RoundedAmount, db::Money &RoundedDiff);
// "Cash" or "Account" for a billing customer. Until the procedure is in
// the database: "Account" for a customer whose credit term gives time to
// pay, else "Cash".
QString GetCustomerPaymentOption(const QString &Customer);
// A payment line of the sale has been posted.
bool IsPOSReceiptPrinted(const QString &SaleNumber);
// The first payment line of the sale (in key order) still waiting for its
// method's authorising script: its method's SCRIPTNAME; blank when none.
QString GetPOSPaymentScript(const QString &SaleNumber);
// The touch picker of a payment method; false when none was chosen.
bool PickPOSPaymentMethod(QString &Method, const QString &Site);

// What the posting of a paid sale hands back.
struct PaidSalePosting {
    bool InvoiceMade = false;
    QString InvoiceNumber;
    qint64 LastPaymentNumber = 0;
    qint64 ChangePaymentNumber = 0;
    int Kind = 1; // 1 account payment, 2 sales deposit, 3 job deposit; -1 invoiced
};
// Posts the finished sale; false when nothing was posted.
bool PostPaidSale(db::DataSet &Header, db::DataSet &Lines, db::DataSet &Payments, bool PayOnly, bool IsLayby,
                  PaidSalePosting &Result);
// The sale of the lines still owed, with the change kept as its payment.
void CreateRemainingPOSSale(const QString &OldSaleNumber, qint64 CustomerPaymentNumber);
// Prints the sale's "Invoice" or "Receipt" as the station prints it,
// opening the drawer first.
void PrintPOSDocument(const QString &DocumentKind, const QString &SaleNumber, const QString &DrawerPort,
                      const documents::PosStationSettings &Station);

} // namespace pos
