// Tables, queries and orders written as XML documents by scripts.
#include "scriptfunctions.h"

#include "core/runstate.h"
#include "reporting/xmlexport.h"

namespace scripting {

void AddXmlExportFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    // A calling program's run exports nothing.
    t.insert(QStringLiteral("ExportTableXML"), [](const QString &, Args &a) -> Value {
        if (AutomationCallLeavesOut())
            return QString();
        return reporting::ExportTableToXML(textArg(a, 0), textArg(a, 1), textArg(a, 2), boolArg(a, 3));
    });
    const struct {
        const char *name;
        const char *orderType;
    } orders[] = {{"ExportSalesOrderXML", "Sales Order"},
                  {"ExportJobOrderXML", "Job Order"},
                  {"ExportPurchaseOrderXML", "Purchase Order"},
                  {"ExportAssemblyOrderXML", "Assembly Order"},
                  {"ExportSalesInvoiceXML", "Sales Invoice"}};
    for (const auto &order : orders) {
        const QString orderType = QLatin1String(order.orderType);
        t.insert(QLatin1String(order.name), [orderType](const QString &, Args &a) -> Value {
            if (AutomationCallLeavesOut())
                return QString();
            // The delimiter's default is a comma; a script passing '' asks
            // for none, so the numbers are cut at line breaks only.
            const QString delimiter = a.size() > 8 ? textArg(a, 8) : QStringLiteral(",");
            return reporting::ExportOrdersToXML(orderType, textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                textArg(a, 4), textArg(a, 5), boolArg(a, 6), boolArg(a, 7), delimiter);
        });
    }
}

} // namespace scripting
