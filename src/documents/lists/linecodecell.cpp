/*
 * Ties the code column of a grid of lines to the master table of each row's code type. One table
 * of types says where a code is checked, where its stored spelling, unit and description are read
 * and which pick list it has; the cell's button, its validation, holdToMaster and fillFromMaster
 * all work from that table. fillFromMaster reads with the code already in the row, so the code
 * must be set first. The sales defaults stand apart, with queries of their own and no use of the
 * type table.
 */
#include "documents/lists/linecodecell.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

namespace documents {

LineCodeType LineCodeTypeOf(const QString &CodeType)
{
    // A field left out of an entry stays blank or 0 and switches its step off: no table means no
    // check, no unitField means no fill, lookup 0 means the button opens no pick list.
    static const QList<LineCodeType> types = {
        {.codeType = "Item Code", .lookup = 1004, .table = "ITEMMASTER", .keyField = "ITEMCODE",
         .message = "Sorry - This Item Code does not exist", .unitField = "ITEMUNIT", .descriptionField = "ITEMDESCRIPTION"},
        {.codeType = "Descriptor Code", .lookup = 1047, .table = "DESCRIPTORMASTER", .keyField = "DESCRIPTORCODE",
         .message = "Sorry - This Descriptor does not exist", .unitField = "DESCRIPTORUNIT",
         .descriptionField = "DESCRIPTORDESCRIPTION"},
        {.codeType = "Labour Code", .lookup = 1063, .table = "LABOURMASTER", .keyField = "LABOURCODE",
         .message = "Sorry - This Labour Code does not exist", .unitField = "LABOURUNIT",
         .descriptionField = "LABOURDESCRIPTION"},
        // A kitset is an active descriptor; its code as stored, unit and
        // description are the kitset's (none for a descriptor that is no kitset).
        {.codeType = "Kitset Code", .lookup = 1042, .table = "DESCRIPTORMASTER", .keyField = "DESCRIPTORCODE",
         .condition = "DESCRIPTORSTATUS<>'InActive'",
         .message = "This Code has not been defined as a Kitset or is InActive", .fillTable = "KITSETMASTER",
         .fillKey = "KITSETCODE", .unitField = "KITSETUNIT", .descriptionField = "KITSETDESCRIPTION"},
        {.codeType = "Catalogue Code"},
    };
    for (const LineCodeType &t : types)
        if (t.codeType.compare(CodeType, Qt::CaseInsensitive) == 0)
            return t;
    // An unknown or blank type gets an empty record, so its codes are neither checked nor filled,
    // just like those of "Catalogue Code".
    return {};
}

namespace {

// Kitsets are checked in DESCRIPTORMASTER but read from KITSETMASTER; the other types with a
// master use one table for both.
QString fillTable(const LineCodeType &t)
{
    return t.fillTable.isEmpty() ? t.table : t.fillTable;
}

// Goes with fillTable: a type sets both overrides or neither, since a key field of one table means
// nothing in the other.
QString fillKey(const LineCodeType &t)
{
    return t.fillKey.isEmpty() ? t.keyField : t.fillKey;
}

} // namespace

// The handlers below keep this cell and the raw Column and Rows pointers, so both must still exist
// whenever the editor is used.
LineCodeCell::LineCodeCell(const LineCodeCellDecl &Decl, ui::TGridColumn *Column, db::DataSet *Rows, QObject *parent)
    : QObject(parent), m_decl(Decl), m_rows(Rows), m_column(Column), m_item(std::make_unique<ui::ButtonEditorItem>())
{
    m_item->name = Decl.name;
    m_item->buttonCaptions = QStringList{QString()};
    m_item->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            db::DataSet &row = *m_rows;
            const QString type = row.fieldByName(m_decl.typeField).asString();
            QString typed;
            common::GetTextBeforeCursor(&edit, typed);
            // The type's own chooser goes first. When it returns true it has filled the row
            // itself, so neither the field nor the editor is touched here.
            if (m_decl.ownChooser && m_decl.ownChooser(row, type, typed))
                return;
            const LineCodeType t = LineCodeTypeOf(type);
            // Overrides are looked up by the type table's spelling, not the row's: a row holding
            // "item code" still finds an override declared for "Item Code".
            const int lookup = m_decl.lookups.value(t.codeType, t.lookup);
            if (lookup == 0)
                return;
            const QString chosen = common::GetLookupValue(lookup, typed);
            // Nothing was picked, so the row is left as it was and not even put into edit mode.
            if (chosen.trimmed().isEmpty())
                return;
            common::EnsureDataSetEditing(row);
            row.fieldByName(m_decl.codeField).setValue(chosen);
            // The open editor gets the code as well, so that it and the field agree.
            edit.setText(chosen);
        });
    };
    m_item->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        const QString type = m_rows->fieldByName(m_decl.typeField).asString();
        bool refused = false;
        core::RunHandler([&] {
            // The typed text is replaced only when the code is accepted; a refused text stays in
            // the editor beside its error.
            const QString stored = checkedCode(type, value, &error);
            if (!error.isEmpty())
                refused = true;
            else
                value = stored;
        });
        return refused;
    };
    // The list is refilled on each entry because the type may differ from row to row and may have
    // changed since the last visit.
    m_item->enter = [this](ui::TButtonEdit &) {
        core::RunHandler([this] {
            items::FillLineCodeColumnLookupItems(m_column, m_rows->fieldByName(m_decl.typeField).asString());
        });
    };
    ui::registerButtonEditorItem(m_item.get());
    Column->properties.kind = ui::EditorKind::ButtonLookup;
    Column->properties.repositoryName = Decl.name;
}

LineCodeCell::~LineCodeCell()
{
    // The registry was handed a raw pointer, so the item has to leave it before the unique_ptr
    // member frees the item.
    ui::unregisterButtonEditorItem(m_item.get());
}

QString CheckedLineCode(const QString &CodeType, const QString &Typed, QString *Error)
{
    Error->clear();
    const QString code = Typed.trimmed();
    const LineCodeType t = LineCodeTypeOf(CodeType);
    // Returned exactly as typed, outer spaces included; a code that is checked is trimmed first.
    if (code.isEmpty() || t.table.isEmpty())
        return Typed;
    const bool found = t.condition.isEmpty() ? common::RecordExists(t.table, t.keyField, code)
                                             : common::RecordExistsWhere(t.table, t.keyField, code, t.condition);
    // Reading the key back gives the master's own spelling. An active descriptor without a
    // KITSETMASTER row passes the test above but reads back empty, so it gets the same refusal as
    // an unknown code.
    const QString stored = found ? core::GetFieldValueByKey(fillTable(t), fillKey(t), code, fillKey(t), true) : QString();
    if (stored.isEmpty())
        *Error = t.message;
    return stored;
}

SalesLineCodeDefaults ReadSalesLineCodeDefaults(const QString &CodeType, const QString &Code, const QString &Customer,
                                                const QString &TaxGroup)
{
    SalesLineCodeDefaults d;
    d.Code = Code;
    // Compared exactly, unlike in LineCodeTypeOf: a type written "item code" gets only its Code
    // back.
    const bool item = CodeType == QLatin1String("Item Code");
    if (!item && CodeType != QLatin1String("Descriptor Code") && CodeType != QLatin1String("Kitset Code"))
        return d;
    // Done before the master is read, so that unit, description, notes and tax code belong to the
    // superseding item.
    if (item) {
        QString superseding;
        items::GetSupersedingItem(Code, false, superseding, db::Decimal(1));
        if (!superseding.isEmpty())
            d.Code = superseding;
    }
    // One read of the master row: the code as stored, else ignoring case,
    // as the single-key lookups match it.
    const QString prefix = item ? QStringLiteral("ITEM") : QStringLiteral("DESCRIPTOR");
    // The match text carries its own %1, filled with the prefix before it becomes %3: for an item
    // "%1CODE = :CODE" turns into "ITEMCODE = :CODE".
    const auto read = [&](const char *match) {
        return common::ReadFirstRow(QStringLiteral("select first 1 %1UNIT, %1DESCRIPTION, ANALYSISGROUP, SALESNOTES from %2 "
                                           "where %3")
                                .arg(prefix, item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                     QString::fromLatin1(match).arg(prefix)),
                            {{QStringLiteral("CODE"), d.Code.trimmed()}});
    };
    common::FirstRow m = read("%1CODE = :CODE");
    // The exact spelling is tried first, so codes that differ only in case each find their own
    // row.
    if (!m.Found)
        m = read("upper(%1CODE) = upper(:CODE)");
    if (m.Found) {
        const QStringList v = m.texts();
        d.Unit = v.value(0);
        d.Description = v.value(1);
        d.AnalysisGroup = v.value(2);
        d.Notes = v.value(3);
    }
    // Looked up even when no master row was found. The third argument is 0 for an item and 1 for a
    // descriptor or kitset.
    items::GetTaxCodeFromMatrix(Customer, d.Code, item ? 0 : 1, items::CustomerParty, QString(), TaxGroup, d.TaxCode);
    return d;
}

QString LineCodeCell::checkedCode(const QString &CodeType, const QString &Typed, QString *Error) const
{
    return CheckedLineCode(CodeType, Typed, Error);
}

void LineCodeCell::holdToMaster(db::DataSet &Row) const
{
    db::Field &code = Row.fieldByName(m_decl.codeField);
    QString error;
    const QString stored = checkedCode(Row.fieldByName(m_decl.typeField).asString(), code.asString(), &error);
    if (!error.isEmpty())
        throw core::RecordRefused(error);
    // The field is written only when the spelling differs, so a row already in order sees no
    // change.
    if (stored != code.asString())
        code.setValue(stored);
}

// Both fields are overwritten with what the master gives, so a unit or description entered by hand
// is lost when this runs.
void LineCodeCell::fillFromMaster(db::DataSet &Row)
{
    const LineCodeType t = LineCodeTypeOf(Row.fieldByName(m_decl.typeField).asString());
    if (t.unitField.isEmpty())
        return;
    const QString code = Row.fieldByName(m_decl.codeField).asString();
    const auto value = [&](const QString &field) {
        return core::GetFieldValueByKey(fillTable(t), field, code, fillKey(t), true);
    };
    Row.fieldByName(m_decl.unitField).setValue(value(t.unitField));
    Row.fieldByName(m_decl.descriptionField).setValue(value(t.descriptionField));
}

} // namespace documents
