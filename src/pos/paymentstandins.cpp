/*
 * Passes the payment screen's calls on to the sale routines in documents, adapting argument order,
 * output parameters and number types on the way. No state is kept here, so a value returned is the
 * one the routine behind it gave.
 */
#include "pos/paymentstandins.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/creditstatus.h"
#include "documents/possessions.h"
#include "platform/db/query.h"

namespace pos {

namespace {
void notAvailableYet(const QString &What)
{
    core::ShowInformationMessage(What + QStringLiteral(" is not available yet"));
}
} // namespace

void GetRoundedAmount(const db::Money &Amount, db::Money &RoundedAmount, db::Money &RoundedDiff)
{
    // The rounded amount is the return value and the difference comes back through the first
    // argument, so the two must not be swapped.
    RoundedAmount = documents::GetRoundedAmount(RoundedDiff, Amount);
}

QString GetCustomerPaymentOption(const QString &Customer)
{
    return documents::GetCustomerPaymentOption(Customer);
}

bool IsPOSReceiptPrinted(const QString &SaleNumber)
{
    return documents::IsPOSReceiptPrinted(SaleNumber);
}

QString GetPOSPaymentScript(const QString &SaleNumber)
{
    QString script;
    documents::GetPOSPaymentScript(SaleNumber, script);
    return script;
}

void CreateRemainingPOSSale(const QString &OldSaleNumber, qint64 CustomerPaymentNumber)
{
    documents::CreateRemainingPOSSale(OldSaleNumber, int(CustomerPaymentNumber));
}

void PrintPOSDocument(const QString &DocumentKind, const QString &SaleNumber, const QString &DrawerPort,
                      const documents::PosStationSettings &Station)
{
    Q_UNUSED(SaleNumber);
    Q_UNUSED(DrawerPort);
    Q_UNUSED(Station);
    // DocumentKind falls in mid-sentence, hence the lower case: "Receipt" shows "Printing the
    // receipt is not available yet".
    notAvailableYet(QStringLiteral("Printing the ") + DocumentKind.toLower());
}

} // namespace pos
