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
    RoundedAmount = Amount;
    RoundedDiff = db::Money(0);
}

QString GetCustomerPaymentOption(const QString &Customer)
{
    return documents::CustomerHasCreditTerms(Customer) ? QStringLiteral("Account") : QStringLiteral("Cash");
}

bool IsPOSReceiptPrinted(const QString &SaleNumber)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 SYSUNIQUEID from POSPAYMENTS where SALENUMBER = :S and RECEIPTPRINTED = 1"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("S"), SaleNumber);
    q.execute();
    return q.next();
}

QString GetPOSPaymentScript(const QString &SaleNumber)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 M.SCRIPTNAME from POSPAYMENTS P join PAYMENTMETHOD M on M.METHODCODE = "
                               "P.PAYMENTMETHOD where P.SALENUMBER = :S and coalesce(P.PAYMENTAUTHORISED, 0) <> 1 and "
                               "coalesce(trim(M.SCRIPTNAME), '') <> '' order by P.SYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("S"), SaleNumber);
    q.execute();
    return q.next() ? q.value(QStringLiteral("SCRIPTNAME")).toString().trimmed() : QString();
}

bool PickPOSPaymentMethod(QString &Method, const QString &Site)
{
    Q_UNUSED(Site);
    Method.clear();
    notAvailableYet(QStringLiteral("Choosing the payment method"));
    return false;
}

bool PostPaidSale(db::DataSet &Header, db::DataSet &Lines, db::DataSet &Payments, bool PayOnly, bool IsLayby,
                  PaidSalePosting &Result)
{
    Q_UNUSED(Header);
    Q_UNUSED(Lines);
    Q_UNUSED(Payments);
    Q_UNUSED(PayOnly);
    Q_UNUSED(IsLayby);
    Result = PaidSalePosting{};
    notAvailableYet(QStringLiteral("Posting a paid sale"));
    return false;
}

void CreateRemainingPOSSale(const QString &OldSaleNumber, qint64 CustomerPaymentNumber)
{
    Q_UNUSED(CustomerPaymentNumber);
    // Without lines still owed there is nothing to carry over.
    if (documents::HasRemainingPOSLines(OldSaleNumber))
        notAvailableYet(QStringLiteral("The sale of the remaining lines"));
}

void PrintPOSDocument(const QString &DocumentKind, const QString &SaleNumber, const QString &DrawerPort,
                      const documents::PosStationSettings &Station)
{
    Q_UNUSED(SaleNumber);
    Q_UNUSED(DrawerPort);
    Q_UNUSED(Station);
    notAvailableYet(QStringLiteral("Printing the ") + DocumentKind.toLower());
}

} // namespace pos
