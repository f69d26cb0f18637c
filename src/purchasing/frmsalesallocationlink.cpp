/*
 * Offers the lines of one sales order that carry a given code and returns the SYSUNIQUEID of the
 * chosen one, with the query and grid described by a spec and the dialog run by the shared
 * allocation link code.
 */
#include "purchasing/frmsalesallocationlink.h"

#include "platform/db/query.h"
#include "purchasing/allocations.h"

#include <QPointer>

namespace purchasing {

namespace {
// Becomes null by itself when the dialog is destroyed, so no dangling pointer is left here.
QPointer<TAllocationLinkDialog> salesLinkInstance;
}

const AllocationLinkSpec &SalesAllocationLinkSpec()
{
    using db::FieldType;
    // Fields stand in the order of the select list, with SYSUNIQUEID as SysID; it has no column,
    // yet the result is read from it.
    static const AllocationLinkSpec spec{
        .formName = QStringLiteral("frmSalesAllocationLink"),
        .caption = QStringLiteral("Sales Allocation Link"),
        .infoPrefix = QStringLiteral("Select the Sales Line for this Receipt ("),
        .closeBox = false,
        .sql = QStringLiteral("select LINENUMBER, LINEUNIT, ORDERQTY, SYSUNIQUEID from SALESLINES where LINECODE = "
                              ":LINECODE and ORDERNUMBER = :ORDERNUMBER order by LINENUMBER"),
        .fields = {{"LineNumber", FieldType::Integer, 0},
                   {"LineUnit", FieldType::VarChar, 15},
                   {"OrderQty", FieldType::Double, 0},
                   {"SysID", FieldType::Double, 0}},
        .columns = {{"LineNumber", "Line No", 60}, {"LineUnit", "Unit", 60}, {"OrderQty", "Order Qty", 80}}};
    return spec;
}

TfrmSalesAllocationLink *frmSalesAllocationLink()
{
    return qobject_cast<TfrmSalesAllocationLink *>(salesLinkInstance.data());
}

double LinkPurchaseLineToSales(const QString &LineCode, const QString &OrderNumber)
{
    // The keys must match the :LINECODE and :ORDERNUMBER placeholders in the spec's SQL.
    const QVariantMap params{{QStringLiteral("LINECODE"), LineCode}, {QStringLiteral("ORDERNUMBER"), OrderNumber}};
    return RunAllocationLinkDialog(salesLinkInstance, [&] { return new TfrmSalesAllocationLink(LineCode, params); },
                                   [](TAllocationLinkDialog &d) { return d.focusedValue(QStringLiteral("SysID")); });
}

} // namespace purchasing
