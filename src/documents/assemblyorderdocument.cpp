/*
 * Describes an assembly order as data: a header table and four line sets, tied together by
 * ORDERNUMBER, each with its own sort order.
 */
#include "documents/assemblyorderdocument.h"

namespace documents {

DocumentDecl AssemblyOrderDocument()
{
    DocumentDecl d;
    d.record.headerTable = QStringLiteral("ASSEMBLYHEADER");
    // The sets differ only in name, table and sorting, so the link column on both sides is fixed
    // here.
    const auto byOrder = [](const char *Name, const char *Table, const char *OrderBy) {
        common::LineSetDecl l;
        l.name = QLatin1String(Name);
        l.table = QLatin1String(Table);
        l.linkField = QStringLiteral("ORDERNUMBER");
        l.headerField = QStringLiteral("ORDERNUMBER");
        l.orderBy = QLatin1String(OrderBy);
        return l;
    };
    d.record.lineSets = {byOrder("Steps", "ASSEMBLYSTEPS", "STEPSEQUENCE, STEPNAME"),
                         byOrder("Resources", "ASSEMBLYRESOURCES", "STEPSEQUENCE, STEPNAME"),
                         byOrder("Outputs", "ASSEMBLYOUTPUTS", "SYSUNIQUEID"),
                         byOrder("Lines", "ASSEMBLYLINES", "STEPSEQUENCE, LINENUMBER")};
    return d;
}

} // namespace documents
