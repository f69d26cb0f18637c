/*
 * Finds the stored grid layout that belongs to a module's additional fields, by a fixed table of
 * module names, and deletes it on request.
 */
#include "setup/typeseditor/additionalfieldlayouts.h"

#include "common/gridlayouts.h"

#include <QList>
#include <utility>

namespace setup {

QString AdditionalFieldLayoutKey(const QString &ModuleName)
{
    static const QList<std::pair<const char *, const char *>> keys = {
        {"Job Lines", "frmJobOrderscxGrid1DBViewLines"},
        {"Sales Lines", "frmSalesOrderscxGrid1DBViewLines"},
        {"Assembly Lines", "frmAssemblyOrderscxGrid1DBViewLines"},
        {"Purchase Lines", "frmPurchaseOrderscxGrid1DBViewLines"},
        {"BOM Lines", "frmBillsofMaterialcxGrid3DBViewLines"},
        {"Sales Inv Lines", "frmBatchInvoicingcxGrid1DBViewLines"},
        {"Employees", "frmEmployeeMasterVGAddFields"},
        {"BOM Header", "frmBillsofMaterialVGAddFields"},
        {"Company Assets", "frmAssetsVGAddFields"},
        {"Projects", "frmProjectsVGAddFields"},
        {"Job Invoices", "frmInvoiceSchedule"},
        {"Contacts", "frmContactMasterVGAddFields"},
        {"Supplier Cat Lines", "frmSupplierCataloguesLinesGridDBViewLines"},
    };
    // Outer spaces and letter case do not matter: " job lines " finds the key of "Job Lines".
    const QString module = ModuleName.trimmed();
    for (const auto &[name, key] : keys)
        if (module.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(key);
    return QString();
}

void ResetAdditionalFieldLayout(const QString &ModuleName)
{
    // An empty key means that the module has no such layout, so it must not be passed on as the
    // name of one.
    const QString key = AdditionalFieldLayoutKey(ModuleName);
    if (!key.isEmpty())
        common::DeleteGridLayout(key);
}

} // namespace setup
