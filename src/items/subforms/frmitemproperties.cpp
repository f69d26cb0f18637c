#include "items/subforms/frmitemproperties.h"

#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

ui::ColumnDecl checkColumn(const QString &Field, const QString &Caption)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, 110);
    c.properties.kind = ui::EditorKind::CheckBox;
    return c;
}

SubformDeclaration itemProperties()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemProperties");
    d.caption = QStringLiteral("Item Properties");
    d.storeName = QStringLiteral("ItemProperties");
    d.table = QStringLiteral("ITEMPROPERTIES");
    d.columns = {SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 160),
                 SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 160),
                 checkColumn(QStringLiteral("COPYPROPERTYTOSALES"), QStringLiteral("Copy To SO Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOJOBS"), QStringLiteral("Copy To Job Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), QStringLiteral("Copy To PO Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOASSEMBLIES"), QStringLiteral("Copy To Assy Lines"))};
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")}};
    d.newRowValues = {{QStringLiteral("COPYPROPERTYTOSALES"), 0},
                      {QStringLiteral("COPYPROPERTYTOJOBS"), 0},
                      {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), 0},
                      {QStringLiteral("COPYPROPERTYTOASSEMBLIES"), 0}};
    return d;
}

QPointer<TfrmItemProperties> frmItemProperties;

} // namespace

TfrmItemProperties::TfrmItemProperties() : TfrmItemSubform(itemProperties())
{
    m_valueEditor = new PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                            QStringLiteral("ItemPropertyValue"), true, this);
}

void ShowItemProperties(const QString &ItemCode)
{
    ShowItemSubform(frmItemProperties, ItemCode);
}

} // namespace items
