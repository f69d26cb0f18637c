/*
 * Lets the user pick one assembly line of an order for a purchase and returns that line's id.
 * LinkPurchaseLineToAssembly builds the query parameters and hands RunAllocationLinkDialog one
 * function that makes the dialog and one that reads the result, while the spec supplies the texts,
 * the query and the grid. The open dialog is held in one shared guarded pointer, through which
 * frmAssyAllocationLink finds it.
 */
#include "purchasing/frmassyallocationlink.h"

#include "platform/db/query.h"
#include "purchasing/allocations.h"

#include <QPointer>

namespace purchasing {

namespace {
QPointer<TAllocationLinkDialog> assyLinkInstance;
}

const AllocationLinkSpec &AssyAllocationLinkSpec()
{
    using db::FieldType;
    // Built once, on the first call, and returned by reference from then on. The fields stand in
    // the order of the select's columns but under other names, STEPSEQUENCE as TaskSeq for one, so
    // the two lists must change together. SysID has no grid column but must stay a field, as it is
    // the result of the link.
    static const AllocationLinkSpec spec{
        .formName = QStringLiteral("frmAssyAllocationLink"),
        .caption = QStringLiteral("Assembly Allocation Link"),
        .infoPrefix = QStringLiteral("Select the Assembly Line for this Receipt ("),
        .closeBox = true,
        .sql = QStringLiteral("select STEPSEQUENCE, STEPNAME, LINENUMBER, LINEUNIT, ORDERQTY, SYSUNIQUEID from "
                              "ASSEMBLYLINES where LINECODE = :LINECODE and ORDERNUMBER = :ORDERNUMBER "
                              "order by STEPSEQUENCE, LINENUMBER"),
        .fields = {{"TaskSeq", FieldType::Integer, 0},
                   {"Taskname", FieldType::VarChar, 50},
                   {"LineNumber", FieldType::Integer, 0},
                   {"LineUnit", FieldType::VarChar, 15},
                   {"OrderQty", FieldType::Double, 0},
                   {"SysID", FieldType::Double, 0}},
        .columns = {{"TaskSeq", "Step Seq", 70},
                    {"Taskname", "Step", 110},
                    {"LineNumber", "Line No", 60},
                    {"LineUnit", "Unit", 60},
                    {"OrderQty", "Order Qty", 80}}};
    return spec;
}

TfrmAssyAllocationLink *frmAssyAllocationLink()
{
    return qobject_cast<TfrmAssyAllocationLink *>(assyLinkInstance.data());
}

double LinkPurchaseLineToAssembly(const QString &LineCode, const QString &OrderNumber)
{
    const QVariantMap params{{QStringLiteral("LINECODE"), LineCode}, {QStringLiteral("ORDERNUMBER"), OrderNumber}};
    return RunAllocationLinkDialog(assyLinkInstance, [&] { return new TfrmAssyAllocationLink(LineCode, params); },
                                   [](TAllocationLinkDialog &d) { return d.focusedValue(QStringLiteral("SysID")); });
}

} // namespace purchasing
