/*
 * Turns the description of one kind of order into the declaration of its properties subform, and
 * builds the form with a value editor that suits the chosen property.
 */
#include "documents/orderproperties.h"

#include "items/itemservices.h"

#include <QGroupBox>

namespace documents {

// Only the tables, names, captions and status field vary by kind; the property columns and their
// checks are the same for all.
common::SubformDeclaration OrderPropertiesDeclaration(const OrderPropertiesKind &k)
{
    common::SubformDeclaration d;
    d.parent.table = k.parentTable;
    d.parent.codeField = k.keyField;
    d.parent.listName = k.listName;
    d.parent.header = k.header;
    d.formName = k.formName;
    d.caption = k.caption;
    d.storeName = k.storeName;
    d.listOrder = QStringLiteral("SYSDATECREATED");
    d.listFields = {k.statusField, QStringLiteral("SYSDATECREATED")};
    d.listColumns = k.listColumns;
    d.statusCaption = QStringLiteral("Include Closed Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // With "is distinct from", an order whose status is null stays in the list; a plain <> would
    // drop it.
    d.statusCondition = k.statusField + QStringLiteral(" is distinct from 'Closed'");
    d.table = k.table;
    d.columns = {common::SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 200),
                 common::SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 240)};
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")},
                        {QStringLiteral("PROPERTYVALUE"), QStringLiteral("Please enter a Value")}};
    // Stamps each new row with the kind's source name.
    d.newRowValues = {{QStringLiteral("SOURCENAME"), k.sourceName}};
    return d;
}

TfrmOrderPropertiesBase::TfrmOrderPropertiesBase(const common::SubformDeclaration &declaration)
    : TfrmSubform(declaration)
{
    gbNotes->setTitle(QStringLiteral("Properties"));
    // Made after the base form, whose entry column and dataset it needs.
    m_valueEditor = items::MakePropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                                   declaration.formName + QStringLiteral("Value"), this);
}

} // namespace documents
