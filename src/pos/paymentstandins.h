#pragma once
// The routines the payment screen calls, in the forms it calls them: the
// rounding, the payment option, the posted lines, the authorising script,
// the picker, the posting and the remaining sale (each over its own
// routine), and the printing of the sale, which still tells the user it is
// not available yet.

#include "documents/documentservices.h"
#include "platform/db/decimal.h"
#include "pos/frmpaymentmethod.h"
#include "pos/pospostpaidsale.h"

#include <QString>

namespace db {
class DataSet;
}

namespace pos {

// The sale amount rounded by the till's rounding rule and the difference
// (rounded − amount).
void GetRoundedAmount(const db::Money &Amount, db::Money &RoundedAmount, db::Money &RoundedDiff);
// "Cash" or "Account" for a billing customer.
QString GetCustomerPaymentOption(const QString &Customer);
// A payment line of the sale has been posted.
bool IsPOSReceiptPrinted(const QString &SaleNumber);
// The first payment line of the sale (in key order) still waiting for its
// method's authorising script: its method's SCRIPTNAME; blank when none.
QString GetPOSPaymentScript(const QString &SaleNumber);
// The sale of the lines still owed, with the change kept as its payment.
void CreateRemainingPOSSale(const QString &OldSaleNumber, qint64 CustomerPaymentNumber);
// Prints the sale's "Invoice" or "Receipt" as the station prints it,
// opening the drawer first.
void PrintPOSDocument(const QString &DocumentKind, const QString &SaleNumber, const QString &DrawerPort,
                      const documents::PosStationSettings &Station);

} // namespace pos
