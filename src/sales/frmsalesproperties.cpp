/*
 * Declares the sales properties screen as data for the shared order properties base class, and
 * opens it directly or through the "ShowSalesProperties" open routine. Both ways end in
 * ShowSubformWith, which gets the one form pointer kept here and a function that makes the form.
 */
#include "sales/frmsalesproperties.h"

#include "core/screenregistry.h"

namespace sales {

namespace {

documents::OrderPropertiesKind salesProperties()
{
    const auto field = [](const char *Field, const char *Caption, const char *Name, int Width) {
        return common::SubformHeaderField{QLatin1String(Field), QLatin1String(Caption), QLatin1String(Name), Width};
    };
    const QList<common::SubformHeaderField> header{field("ORDERNUMBER", "Order No", "edtOrderNumber", 100),
                                                   field("ORDERSTATUS", "Status", "edtStatus", 100),
                                                   field("ORDERDESCRIPTION", "Description", "edtDescription", 240),
                                                   field("CUSTOMER", "Customer", "edtCustomer", 160),
                                                   field("ORDERTYPE", "Sales Type", "edtOrderType", 110)};
    // The list puts the status last.
    QList<ui::ColumnDecl> list;
    // The numbers are positions in header, giving Order No, Description, Customer, Sales Type,
    // Status. Inserting or moving a header field means changing them too.
    for (const int i : {0, 2, 3, 4, 1})
        list << ui::ColumnDecl{header[i].field, header[i].caption, header[i].listWidth};
    return {.formName = QStringLiteral("frmSalesProperties"),
            .caption = QStringLiteral("Sales Properties"),
            .storeName = QStringLiteral("SalesProperties"),
            .table = QStringLiteral("SALESHEADERPROPERTIES"),
            .parentTable = QStringLiteral("SALESHEADER"),
            .keyField = QStringLiteral("ORDERNUMBER"),
            .statusField = QStringLiteral("ORDERSTATUS"),
            .sourceName = QStringLiteral("Sales"),
            .listName = QStringLiteral("qryMaster_"),
            .header = header,
            .listColumns = list};
}

// QPointer turns null when the form is destroyed, so no stale address is left for the next
// opening.
QPointer<TfrmSalesProperties> frmSalesProperties;

} // namespace

TfrmSalesProperties::TfrmSalesProperties()
    : TfrmOrderPropertiesBase(documents::OrderPropertiesDeclaration(salesProperties()))
{
}

void ShowSalesProperties(const QString &OrderNumber)
{
    common::ShowSubformWith(frmSalesProperties, OrderNumber.trimmed(), [] { return new TfrmSalesProperties(); });
}

void RegisterSalesPropertiesScreen()
{
    // value(0) on an empty argument list gives an empty variant, so a call without arguments acts
    // like one with a blank order number.
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesProperties"), [](const QVariantList &args) {
        ShowSalesProperties(args.value(0).toString());
        return QVariant();
    });
}

} // namespace sales
