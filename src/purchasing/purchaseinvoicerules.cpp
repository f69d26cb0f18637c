/*
 * Works out the amounts, conditions and choices of supplier invoicing. The arithmetic, caption and
 * posting test use only their arguments, while the three reads query the database afresh on each
 * call and keep nothing.
 */
#include "purchasing/purchaseinvoicerules.h"

#include "common/rowreads.h"
#include "core/runstate.h"
#include "documents/document.h"
#include "platform/db/values.h"

namespace purchasing {

// Nett 10.37 at 8.25 percent gives 0.855525, kept as tax 0.8555, and a total of 11.2255.
ChargeAmounts ChargeFromNett(const db::Decimal &Nett, const db::Decimal &Rate)
{
    const db::Decimal tax = db::roundToCurrency(Nett * Rate / db::Decimal(100), 4);
    return {tax, Nett + tax};
}

db::Decimal ChargeTotal(const db::Decimal &Nett, const db::Decimal &Tax)
{
    return Nett + Tax;
}

// Nett 100 and tax 15.50 against a batch of 115 give a difference of -0.50: negative when the
// batch is below the paper invoice.
SupplierInvoiceTotals SupplierInvoiceValues(const db::Decimal &Nett, const db::Decimal &Tax,
                                            const db::Decimal &BatchTotal)
{
    const db::Decimal total = Nett + Tax;
    return {total, BatchTotal - total};
}

// ApprovalStatus is ignored while approvals are not in use.
bool PurchaseInvoicePostable(const QString &Status, bool HasLines, bool ApprovalsInUse, const QString &ApprovalStatus)
{
    return Status != kInvoiceUpdated && HasLines && (!ApprovalsInUse || ApprovalStatus == QLatin1String("Approved"));
}

QString PurchaseInvoiceLinesCaption(const QString &BatchNo, const QString &Status)
{
    return QStringLiteral("Invoice Batch No: ") + BatchNo + QStringLiteral(" [") + Status + QStringLiteral("]");
}

// A missing row and a nett of zero both give 0.
db::Decimal GetPurchaseInvoiceBatchNett(qint64 BatchId)
{
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select BATCHNETT as INVSUM from PURCHASEINVOICES where SYSUNIQUEID=:HEADERSYSUNIQUEID"),
        {{QStringLiteral("HEADERSYSUNIQUEID"), BatchId}});
    return r.Found ? documents::decimalValue(r.value(QStringLiteral("INVSUM"))) : db::Decimal(0);
}

bool PurchaseInvoiceHasLines(qint64 BatchId)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 1 as HASLINE from PURCHASEINVOICELINES "
                                                  "where HEADERSYSUNIQUEID = :ID"),
                                   {{QStringLiteral("ID"), BatchId}})
        .Found;
}

// The name is matched without regard to case; a user without a row may not approve.
bool UserMayApproveInvoices()
{
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select first 1 ALLOWAPPROVALS from USERMASTER where upper(USERNAME) = upper(:U)"),
        {{QStringLiteral("U"), core::run().CurrentUserName}});
    return r.Found && db::variantBool(r.value(QStringLiteral("ALLOWAPPROVALS")));
}

// Kitsets get "Cost Centre" alone. Others get the three order kinds, then "Inventory" for items or
// "Cost Centre" for the rest.
QStringList SupplierInvoiceAllocationKinds(const QString &CodeType)
{
    if (CodeType == QLatin1String("Kitset Code"))
        return {QStringLiteral("Cost Centre")};
    QStringList kinds{QStringLiteral("Sales Order"), QStringLiteral("Job Order"), QStringLiteral("Assembly Order")};
    kinds << (CodeType == QLatin1String("Item Code") ? QStringLiteral("Inventory") : QStringLiteral("Cost Centre"));
    return kinds;
}

} // namespace purchasing
