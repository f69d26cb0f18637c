/*
 * Supplies the parent half shared by the customer asset sub-screens: which table and code field
 * identify an asset, which fields head the detail page, and which columns the list shows. The two
 * declaration functions return fresh values, so a screen can change its copy without touching the
 * others. The refresh function works on a live form instead: it remembers that a row was posted
 * and rereads the asset list the next time the list tab comes to the front.
 */
#include "crm/assets/customerassetlist.h"

#include "core/messagedialog.h"
#include "platform/db/dataset.h"

#include <QTabWidget>

#include <memory>

namespace crm {

common::SubformParent CustomerAssetParent()
{
    return {.table = QStringLiteral("CUSTOMERASSETMASTER"),
            .codeField = QStringLiteral("CUSTASSETNAME"),
            .listName = QStringLiteral("qryCustomerAssetMaster_"),
            .header = {{QStringLiteral("CUSTASSETNAME"), QStringLiteral("Asset Name"), QStringLiteral("edtAssetName"), 150},
                       {QStringLiteral("CUSTASSETSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80},
                       {QStringLiteral("CUSTASSETDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 220},
                       {QStringLiteral("CUSTASSETNUMBER"), QStringLiteral("Asset Number"), QStringLiteral("edtAssetNumber"),
                        100},
                       {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 150},
                       {QStringLiteral("CUSTASSETTYPE"), QStringLiteral("Asset Type"), QStringLiteral("edtAssetType"), 90}}};
}

QList<ui::ColumnDecl> CustomerAssetListColumns()
{
    return {{QStringLiteral("CUSTASSETTYPE"), QStringLiteral("Asset Type"), 90},
            {QStringLiteral("CUSTASSETNAME"), QStringLiteral("Asset Name"), 150},
            {QStringLiteral("CUSTASSETNUMBER"), QStringLiteral("Asset Number"), 100},
            {QStringLiteral("CUSTASSETSTATUS"), QStringLiteral("Status"), 80},
            {QStringLiteral("CUSTASSETDESCRIPTION"), QStringLiteral("Description"), 220},
            {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 150}};
}

void RefreshAssetListAfterSaves(common::TfrmSubform &Form)
{
    // Both lambdas outlive this call, so the flag is held by shared pointer: the post handler sets
    // it and the tab handler clears it.
    auto marked = std::make_shared<bool>(false);
    QObject::connect(Form.qryMasterEntry_, &db::DataSet::recordPosted, &Form, [marked] { *marked = true; });
    QObject::connect(Form.pcMaster, &QTabWidget::currentChanged, &Form, [&Form, marked] {
        if (!*marked || Form.pcMaster->currentWidget() != Form.tsList)
            return;
        *marked = false;
        db::SqlDataSet &list = *Form.qryParent_;
        // The key is read before the close, while the list still has a current row. An empty list
        // gives an invalid key, and the locate is then skipped.
        const QString keyField = Form.subform().parent.keyField;
        const QVariant key = list.isEmpty() ? QVariant() : list.fieldByName(keyField).value();
        core::RunHandler([&list, &keyField, &key] {
            list.close();
            list.open();
            if (key.isValid())
                list.locate(keyField, key);
        });
    });
}

} // namespace crm
