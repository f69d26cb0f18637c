/*
 * Lets the user pick one requirement of a job order for a component and returns the id that a
 * purchase is linked to. LinkPurchaseLineToJob passes the three query parameters to the shared
 * dialog runner and decides, from the focused row, which of two ids is the result. The open dialog
 * is held in one shared guarded pointer, through which frmJobAllocationLink finds it.
 */
#include "purchasing/frmjoballocationlink.h"

#include "documents/issuetargets.h"
#include "platform/db/query.h"
#include "purchasing/allocations.h"

#include <QPointer>

namespace purchasing {

namespace {
QPointer<TAllocationLinkDialog> jobLinkInstance;
}

const AllocationLinkSpec &JobAllocationLinkSpec()
{
    using db::FieldType;
    // Built once, on the first call. The seven fields follow the order of the select's columns
    // under other names, so the two lists must change together. SysID and JobSysID have no grid
    // column, yet both must stay fields because the choice of the result reads them.
    static const AllocationLinkSpec spec{
        .formName = QStringLiteral("frmJobAllocationLink"),
        .caption = QStringLiteral("Job Allocation Link"),
        .infoPrefix = QStringLiteral("Select the Job Line for this Receipt ("),
        .closeBox = false,
        .sql = QStringLiteral("select TASKNAME, LINENUMBER, COMPONENTUNIT, TOTALREQUIREDQTY, COMPONENTDESCRIPTION, "
                              "SYSUNIQUEID, HEADERSYSUNIQUEID from JOBLINEREQUIREMENTS where COMPONENTTYPE = "
                              ":COMPONENTTYPE and COMPONENTCODE = :COMPONENTCODE and ORDERNUMBER = :ORDERNUMBER "
                              "order by TASKNAME, LINENUMBER"),
        .fields = {{"Taskname", FieldType::VarChar, 50},
                   {"LineNumber", FieldType::Integer, 0},
                   {"LineUnit", FieldType::VarChar, 15},
                   {"OrderQty", FieldType::Double, 0},
                   {"LineDescription", FieldType::VarChar, 255},
                   {"SysID", FieldType::Double, 0},
                   {"JobSysID", FieldType::Double, 0}},
        .columns = {{"Taskname", "Task", 110},
                    {"LineNumber", "Line No", 60},
                    {"LineUnit", "Unit", 60},
                    {"OrderQty", "Order Qty", 80},
                    {"LineDescription", "Description", 200}}};
    return spec;
}

TfrmJobAllocationLink *frmJobAllocationLink()
{
    return qobject_cast<TfrmJobAllocationLink *>(jobLinkInstance.data());
}

double LinkPurchaseLineToJob(const QString &ComponentCode, const QString &OrderNumber, const QString &ComponentType)
{
    const QVariantMap params{{QStringLiteral("COMPONENTTYPE"), ComponentType},
                             {QStringLiteral("COMPONENTCODE"), ComponentCode},
                             {QStringLiteral("ORDERNUMBER"), OrderNumber}};
    return RunAllocationLinkDialog(jobLinkInstance, [&] { return new TfrmJobAllocationLink(ComponentCode, params); },
                                   [](TAllocationLinkDialog &d) {
                                       // The job line, unless it is a kitset or task bill: then the
                                       // requirement under it.
                                       const double jobLine = d.focusedValue(QStringLiteral("JobSysID"));
                                       // The zero test comes first, so a row without a job line
                                       // goes straight to its own id and skips the documents
                                       // check. With JobSysID 500 and SysID 720, an ordinary job
                                       // line gives 500, a kitset or task bill line gives 720, and
                                       // JobSysID 0 gives 720.
                                       if (jobLine != 0 && !documents::IsKitsetOrTaskBillJobLine(jobLine))
                                           return jobLine;
                                       return d.focusedValue(QStringLiteral("SysID"));
                                   });
}

} // namespace purchasing
