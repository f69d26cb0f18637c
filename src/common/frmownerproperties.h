#pragma once
// The user properties of one kind of record (customers, suppliers,
// employees, customer assets, contacts, warehouses, item matrices): the
// records on the "List" page and, on "Detail", the chosen one read-only
// above the grid of its properties, each a standard property's name
// (lookup 1087), its value edited as the property asks (PropertyValueEditor,
// typed values checked against the allowed ones) and, where the kind has
// them, the flags that copy the property onto new order lines.
//
// A member is a declaration (OwnerPropertiesDeclaration) and, where its
// rows follow another column than the record's code, a small subclass.
// What every member does beyond the sub-form family's rules
// (common/frmsubform.h):
// - A save is refused, in this order, with "Please enter a Property" and
//   "Please enter a Value" (both blank after trimming).
// - A new row starts with every copy flag of its table cleared, shown or
//   not; the flags a member does not show are carried as they are stored.
// - A shown column the record's table does not have (yet) is left out.

#include "common/frmsubform.h"

namespace common {

class PropertyValueEditor;

// A copy flag of the property table; Caption blank: carried, not shown
// (Hidden: a column of the grid the user does not see).
struct OwnerPropertyFlag {
    QString field;
    QString caption;
    bool hidden = false;
};

struct OwnerPropertiesDeclaration {
    QString formName;   // "frmCustomerProperties"
    QString caption;    // "Customer Properties"
    QString storeName;  // "CustomerProperties"
    // The records: table, code column, list name and the columns shown
    // (the code first).
    SubformParent owner;
    QString listOrder;          // blank: by the code
    QString listCondition;      // blank: every record
    QString listSelect;         // blank: the shown columns of the table
    // The status box of the list ("Include Closed Status") and the
    // condition it switches off while ticked; blank caption: no box.
    QString statusCaption;
    QString statusConditionName;
    QString statusCondition;
    bool locateIgnoringCase = false;
    // The property rows: their table, the column holding the record's code
    // (blank: the code column's name) or, for rows that follow another
    // column of the record, their own statement.
    QString table;
    QString linkField;
    QString entrySelect;
    QList<OwnerPropertyFlag> copyFlags;
    // What a new row starts with beside its record's code and cleared
    // flags (where it came from: SOURCENAME "Job").
    QVariantMap newRowValues;
    // The value editor's name, unique among the open screens.
    QString valueEditorName;
};

// What every member names: Kind ("Customer") gives the form
// "frmCustomerProperties", the list "qryCustomerMaster_" and the value
// editor "CustomerPropertyValue"; the records are those of OwnerTable by
// CodeField, their rows those of PropertyTable.
OwnerPropertiesDeclaration OwnerPropertiesOf(const QString &Kind, const QString &Caption, const QString &StoreName,
                                             const QString &OwnerTable, const QString &CodeField,
                                             const QString &PropertyTable);
// The sub-form declaration of a member.
SubformDeclaration OwnerPropertiesSubform(const OwnerPropertiesDeclaration &Declaration);

class TOwnerPropertiesScreen : public TfrmSubform {
    Q_OBJECT
public:
    explicit TOwnerPropertiesScreen(const OwnerPropertiesDeclaration &Declaration, QWidget *parent = nullptr);

    const OwnerPropertiesDeclaration &ownerProperties() const { return m_owner; }

private:
    OwnerPropertiesDeclaration m_owner;
    PropertyValueEditor *m_valueEditor = nullptr;
};

// The entry routine of a member: an open one is only brought to the front;
// otherwise the member is made, positioned on the code (a blank or
// unknown one leaves the list at its first record), prepared and shown
// modally.
template <class Form>
void ShowOwnerProperties(QPointer<Form> &instance, const QString &Code)
{
    ShowSubformWith(instance, Code, [] { return new Form; });
}

} // namespace common
