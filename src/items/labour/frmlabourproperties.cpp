/*
 * Describes the property grid of a labour code, with its required fields and starting values, and
 * adds an editor for the value column to what TfrmLabourSubform provides. ShowLabourProperties
 * opens the window for one code.
 */
#include "items/labour/frmlabourproperties.h"

#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

// A column is a text column until its editor kind is changed; the three copy flags share this so
// that they look alike.
ui::ColumnDecl checkColumn(const QString &Field, const QString &Caption)
{
    ui::ColumnDecl c = common::SubformColumn(Field, Caption, 110);
    c.properties.kind = ui::EditorKind::CheckBox;
    return c;
}

common::SubformDeclaration labourProperties()
{
    common::SubformDeclaration d =
        LabourSubform(QStringLiteral("frmLabourProperties"), QStringLiteral("Labour Properties"),
                      QStringLiteral("LabourProperties"), QStringLiteral("LABOURPROPERTIES"), true);
    d.columns = {common::SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 160),
                 common::SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 160),
                 checkColumn(QStringLiteral("COPYPROPERTYTOJOBS"), QStringLiteral("Copy To Job Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOASSEMBLIES"), QStringLiteral("Copy To Assy Lines")),
                 checkColumn(QStringLiteral("COPYPROPERTYTOSALES"), QStringLiteral("Copy To SO Lines"))};
    // Each pair is a field and the message for leaving it empty.
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")},
                        {QStringLiteral("PROPERTYVALUE"), QStringLiteral("Please enter a Value")}};
    // The purchase order flag has no column in the grid, so the user cannot set it in this window;
    // a new row gets its 0 from here alone.
    d.newRowValues = {{QStringLiteral("COPYPROPERTYTOJOBS"), 0},
                      {QStringLiteral("COPYPROPERTYTOASSEMBLIES"), 0},
                      {QStringLiteral("COPYPROPERTYTOSALES"), 0},
                      {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), 0}};
    return d;
}

QPointer<TfrmLabourProperties> frmLabourProperties;

} // namespace

TfrmLabourProperties::TfrmLabourProperties() : TfrmLabourSubform(labourProperties())
{
    // Made in the constructor's body because the column and the entry data set it works on come
    // from the base class. The editor gets this window as its last argument, and the member is a
    // plain pointer that is not deleted here.
    m_valueEditor = new PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                            QStringLiteral("LabourPropertyValue"), true, this);
}

void ShowLabourProperties(const QString &Code)
{
    ShowLabourSubform(frmLabourProperties, Code);
}

} // namespace items
