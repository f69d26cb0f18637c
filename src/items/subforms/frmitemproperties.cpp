/*
 * Builds the property screens of items and descriptors from one declaration, so that both have the
 * same columns, required field and new-row values. PropertiesSubform fills in everything but the
 * names and the table; the descriptor screen then replaces the parent. Each constructor lets its
 * base form build the entry grid first and then attaches a PropertyValueEditor to the value
 * column. The Show functions each keep their form in a QPointer.
 */
#include "items/subforms/frmitemproperties.h"

#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

// Starts from an ordinary column and changes just the editor kind, so the field binding and
// caption are set as for a text column.
ui::ColumnDecl checkColumn(const QString &Field, const QString &Caption)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, 110);
    c.properties.kind = ui::EditorKind::CheckBox;
    return c;
}

} // namespace

SubformDeclaration PropertiesSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                     const QString &Table)
{
    SubformDeclaration d;
    d.formName = FormName;
    d.caption = Caption;
    d.storeName = StoreName;
    d.table = Table;
    d.columns = {SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 160),
                 SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 160),
                 checkColumn(QStringLiteral("COPYPROPERTYTOSALES"), QStringLiteral("Copy To SO Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOJOBS"), QStringLiteral("Copy To Job Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), QStringLiteral("Copy To PO Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOASSEMBLIES"), QStringLiteral("Copy To Assy Lines"))};
    // No duplicateKey is set, which is what lets a property be entered more than once.
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")}};
    // The four copy flags start at 0, so a new row holds a definite "no" even if no box is
    // touched.
    d.newRowValues = {{QStringLiteral("COPYPROPERTYTOSALES"), 0},
                      {QStringLiteral("COPYPROPERTYTOJOBS"), 0},
                      {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), 0},
                      {QStringLiteral("COPYPROPERTYTOASSEMBLIES"), 0}};
    return d;
}

namespace {

// A QPointer turns null when its form is deleted, so a later call cannot reach a dead form.
QPointer<TfrmItemProperties> frmItemProperties;
QPointer<TfrmDescriptorProperties> frmDescriptorProperties;

SubformDeclaration descriptorProperties()
{
    // Shares its window size with the descriptor markups.
    SubformDeclaration d = PropertiesSubform(QStringLiteral("frmDescriptorProperties"), QStringLiteral("Descriptor Properties"),
                                             QStringLiteral("DescriptorProperties"), QStringLiteral("DESCRIPTORPROPERTIES"));
    // PropertiesSubform leaves the parent at its default, which the item screen uses; a descriptor
    // screen must replace it before the base form is built.
    d.parent = DescriptorSubformParent();
    return d;
}

} // namespace

TfrmItemProperties::TfrmItemProperties()
    : TfrmItemSubform(PropertiesSubform(QStringLiteral("frmItemProperties"), QStringLiteral("Item Properties"),
                                        QStringLiteral("ItemProperties"), QStringLiteral("ITEMPROPERTIES")))
{
    // Needs the column and the data set made by the base constructor, so it belongs in the body
    // and not in the initialiser list.
    m_valueEditor = new PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                            QStringLiteral("ItemPropertyValue"), true, this);
}

TfrmDescriptorProperties::TfrmDescriptorProperties() : TfrmSubform(descriptorProperties())
{
    m_valueEditor = new PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                            QStringLiteral("DescriptorPropertyValue"), true, this);
}

void ShowItemProperties(const QString &ItemCode)
{
    ShowItemSubform(frmItemProperties, ItemCode);
}

void ShowDescriptorProperties(const QString &DescriptorCode)
{
    common::ShowSubformWith(frmDescriptorProperties, DescriptorCode, [] { return new TfrmDescriptorProperties; });
}

} // namespace items
