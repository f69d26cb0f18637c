/*
 * Turns the short declaration of a properties screen into the full one that TfrmSubform runs on.
 * OwnerPropertiesOf derives the fixed names from Kind, a caller may still change the result, and
 * OwnerPropertiesSubform translates it. The screen's constructor hands that translation to its
 * base and then attaches the value editor to the PROPERTYVALUE column.
 */
#include "common/frmownerproperties.h"

#include "common/propertyvalueeditor.h"
#include "core/schemaqueries.h"

namespace common {

namespace {

ui::ColumnDecl flagColumn(const OwnerPropertyFlag &Flag)
{
    ui::ColumnDecl c = SubformColumn(Flag.field, Flag.caption, 110);
    c.properties.kind = ui::EditorKind::CheckBox;
    c.visible = !Flag.hidden;
    return c;
}

} // namespace

OwnerPropertiesDeclaration OwnerPropertiesOf(const QString &Kind, const QString &Caption, const QString &StoreName,
                                             const QString &OwnerTable, const QString &CodeField,
                                             const QString &PropertyTable)
{
    OwnerPropertiesDeclaration d;
    d.formName = QStringLiteral("frm") + Kind + QStringLiteral("Properties");
    d.caption = Caption;
    d.storeName = StoreName;
    d.owner.table = OwnerTable;
    d.owner.codeField = CodeField;
    d.owner.listName = QStringLiteral("qry") + Kind + QStringLiteral("Master_");
    d.table = PropertyTable;
    d.valueEditorName = Kind + QStringLiteral("PropertyValue");
    return d;
}

SubformDeclaration OwnerPropertiesSubform(const OwnerPropertiesDeclaration &Declaration)
{
    SubformDeclaration d;
    d.parent = Declaration.owner;
    // A column that comes with the record's own screen may not be there yet
    // in an older company; the code always is.
    d.parent.header.clear();
    // The first field passes while the new header is still empty, without a FieldExists check, so
    // the code column has to stand first in the owner's header.
    for (const SubformHeaderField &h : Declaration.owner.header)
        if (d.parent.header.isEmpty() || core::FieldExists(Declaration.owner.table, h.field))
            d.parent.header << h;
    d.formName = Declaration.formName;
    d.caption = Declaration.caption;
    d.storeName = Declaration.storeName;
    d.listOrder = Declaration.listOrder;
    d.listCondition = Declaration.listCondition;
    d.listSelect = Declaration.listSelect;
    d.statusCaption = Declaration.statusCaption;
    d.statusConditionName = Declaration.statusConditionName;
    d.statusCondition = Declaration.statusCondition;
    // A list with its own statement gets its columns named here, from the header already filtered
    // above; otherwise listColumns stays empty.
    if (!d.listSelect.isEmpty())
        for (const SubformHeaderField &h : std::as_const(d.parent.header))
            d.listColumns << ui::ColumnDecl{h.field, h.caption, h.listWidth};
    d.locateIgnoringCase = Declaration.locateIgnoringCase;
    d.table = Declaration.table;
    d.linkField = Declaration.linkField;
    d.entrySelect = Declaration.entrySelect;
    d.newRowValues = Declaration.newRowValues;
    d.columns = {SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 180),
                 SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 200)};
    for (const OwnerPropertyFlag &f : Declaration.copyFlags) {
        // insert replaces a value of the same name, so a flag starts at 0 even if the
        // declaration's newRowValues names it too.
        d.newRowValues.insert(f.field, 0);
        if (!f.caption.isEmpty())
            d.columns << flagColumn(f);
    }
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")},
                        {QStringLiteral("PROPERTYVALUE"), QStringLiteral("Please enter a Value")}};
    return d;
}

TOwnerPropertiesScreen::TOwnerPropertiesScreen(const OwnerPropertiesDeclaration &Declaration, QWidget *parent)
    : TfrmSubform(OwnerPropertiesSubform(Declaration), parent), m_owner(Declaration)
{
    // The base constructor must have run before this: the PROPERTYVALUE column and qryMasterEntry_
    // both come from it.
    m_valueEditor = new PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                            Declaration.valueEditorName, true, this);
}

} // namespace common
