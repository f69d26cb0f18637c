/*
 * Builds the columns of the list grid or the rows of the vertical grid for one type, pairing
 * dataset fields with captions and editor notations by position. Both builders walk
 * forEachShownField, have listEditor or rowEditor decide a FieldEditor, and pass it to
 * applyEditor, which stores it on the column or row. A button's action and caption are kept there
 * as dynamic properties, read back through ButtonActionOf and ButtonCaptionOf. A grid that already
 * has columns or rows is left as it is, so it has to be emptied before another type is built into
 * it.
 */
#include "setup/typeseditor/typecolumns.h"

#include "common/columnproperties.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QHash>
#include <QSet>

namespace setup {

namespace {

// Property names shared by applyEditor, which sets them, and the two functions that read them. A
// name that differed on one side would still compile and simply read as unset.
const char *const kButtonAction = "ButtonAction";
const char *const kButtonCaption = "ButtonCaption";

// The button and colour widths are minimums applied after fitting, while the blob width replaces
// the fitted one.
constexpr int kButtonWidth = 200;
constexpr int kColourWidth = 250;
constexpr int kBlobWidth = 250;
constexpr int kMinimumWidth = 15;
constexpr int kLinkedAssetsMinimumWidth = 300;
constexpr int kLinkedAssetsType = 154;
constexpr int kItemChangeoverType = 166;

// Captions that give a list-grid column a button editor by themselves.
const QSet<QString> &listButtonCaptions()
{
    // Written in capitals because captions are upper-cased before the search.
    static const QSet<QString> captions = {
        QStringLiteral("FILENAME"),           QStringLiteral("RTF FILENAME"),
        QStringLiteral("ABOUT FILENAME"),     QStringLiteral("TOUCH PAD FILENAME"),
        QStringLiteral("COMPUTER NAME"),      QStringLiteral("SSL CERTIFICATE FILE"),
        QStringLiteral("SSL KEY FILE"),       QStringLiteral("SPREADSHEET FILENAME"),
        QStringLiteral("DEFAULT VALUE"),      QStringLiteral("LAYOUT"),
        QStringLiteral("RESOURCE NAME"),      QStringLiteral("GRAPHICAL PLANT VIEW FILENAME")};
    return captions;
}

// The same for the rows of the vertical grid.
const QSet<QString> &rowButtonCaptions()
{
    // SPREADSHEET FILENAME, DEFAULT VALUE, LAYOUT and RESOURCE NAME are absent, so in the vertical
    // grid these captions give no button by themselves.
    static const QSet<QString> captions = {
        QStringLiteral("FILENAME"),       QStringLiteral("RTF FILENAME"),         QStringLiteral("ABOUT FILENAME"),
        QStringLiteral("TOUCH PAD FILENAME"), QStringLiteral("COMPUTER NAME"), QStringLiteral("SSL CERTIFICATE FILE"),
        QStringLiteral("SSL KEY FILE"),   QStringLiteral("GRAPHICAL PLANT VIEW FILENAME")};
    return captions;
}

bool isColourCaption(const QString &upperCaption)
{
    return upperCaption == QLatin1String("TRACKING COLOUR") || upperCaption == QLatin1String("INDICATOR COLOUR")
        || upperCaption == QLatin1String("BACKGROUND COLOUR") || upperCaption == QLatin1String("STAGE COLOUR");
}

// The field whose value is the parameter of a type's lookups.
QString lookupParameterField(int typeNumber)
{
    // An empty result means that the type's lookups take no parameter from the row.
    switch (typeNumber) {
    case 83: return QStringLiteral("SERVICEAGREEMENT");
    case 111: return QStringLiteral("FROMSITE");
    case 148: return QStringLiteral("CALLCLASSIFICATION");
    default: return QString();
    }
}

bool isSystemUserField(const QString &upperName)
{
    return upperName == QLatin1String("SYSUSERCREATED") || upperName == QLatin1String("SYSUSERMODIFIED");
}

// The domain of every field that comes straight from a table column.
QHash<QString, QString> fieldDomains(db::DataSet &dataSet)
{
    QHash<QString, QString> domains;
    // Another class of dataset, or one without a database, gives an empty map, and the editors are
    // then chosen with an empty domain.
    auto *sql = qobject_cast<db::SqlDataSet *>(&dataSet);
    if (!sql || !sql->database())
        return domains;
    QHash<QString, QHash<QString, QString>> byRelation;
    for (const db::FieldDef &f : dataSet.fieldDefs()) {
        // A computed column has no source table or column, hence no domain to look up.
        if (f.relation.isEmpty() || f.origin.isEmpty())
            continue;
        // One query reads all the columns of a table, however many fields come from it.
        if (!byRelation.contains(f.relation)) {
            QHash<QString, QString> columns;
            // In Firebird's RDB$RELATION_FIELDS, RDB$FIELD_SOURCE names the domain of a column.
            // System names are padded with blanks, and without trim the keys would not match the
            // field's origin.
            db::Query q(sql->database(),
                        QStringLiteral("select trim(RDB$FIELD_NAME), trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS "
                                       "where RDB$RELATION_NAME = :REL"),
                        sql->transaction());
            q.setParam(QStringLiteral("REL"), f.relation);
            q.execute();
            while (q.next())
                columns.insert(q.value(0).toString(), q.value(1).toString());
            byRelation.insert(f.relation, columns);
        }
        domains.insert(f.name, byRelation.value(f.relation).value(f.origin));
    }
    return domains;
}

// Both a combo without items and an unknown name return an empty list; found tells them apart. It
// must not be null, since it is written first of all.
QStringList repositoryItems(const QString &name, bool *found)
{
    *found = false;
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return {};
    if (core::RepositoryComboEditor *combo = dm->Repository->findCombo(name)) {
        *found = true;
        return combo->items;
    }
    return {};
}

QStringList tableValues(const EditorSpec &spec)
{
    const QString list =
        core::GetFieldValueList(spec.item, spec.valueColumn, spec.valueColumn, spec.condition, QString(), 0);
    QStringList values = list.split(QStringLiteral("\r\n"));
    // "A", CR LF, "B", CR LF splits into A, B and an empty text, and an empty result into one
    // empty text. Dropping that last one keeps a blank entry off the end of the drop-down; an
    // empty value in the middle stays.
    if (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    return values;
}

// repositoryName is empty for a list that comes from a table.
ui::EditorProperties dropDown(const QString &repositoryName, const QStringList &items, bool listOnly)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Combo;
    p.repositoryName = repositoryName;
    p.items = items;
    p.dropDownListOnly = listOnly;
    return p;
}

ui::EditorProperties button()
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::ButtonLookup;
    return p;
}

ui::EditorProperties colourCombo()
{
    ui::EditorProperties p;
    common::SetupColorComboProperties(p);
    return p;
}

// "cxColumn_" + owner + field, blanks replaced; the field's index when
// that name is taken.
QString componentName(const QObject *owner, const QString &ownerName, const QString &field, int index)
{
    // For an owner "grid" and the field "JOB TYPE" the name is "cxColumn_gridJOB_TYPE". If the
    // owner already has a child of that name, the field at position 4 becomes "cxColumn_4".
    QString name = QStringLiteral("cxColumn_") + ownerName + QString(field).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (owner->findChild<QObject *>(name))
        name = QStringLiteral("cxColumn_") + QString::number(index);
    return name;
}

// What one field gets: the decision of the rules shared by both grids.
struct FieldEditor {
    ui::EditorProperties properties;
    bool readOnly = false;
    // The lookup number of a lookup button; 0 for the other editors.
    int tag = 0;
    int width = 0; // 0: fitted
    ButtonAction action = ButtonAction::None;
    QString buttonCaption;
};

} // namespace

// Splits one editor notation into its kind and parts. NONE and READONLY are recognised in either
// case, an empty text returns the spec as constructed, and other texts are read as parts separated
// by semicolons.
EditorSpec ParseEditorSpec(const QString &Spec)
{
    EditorSpec s;
    const QString text = Spec.trimmed();
    if (text.isEmpty())
        return s;
    if (text.toUpper() == QLatin1String("NONE")) {
        s.kind = EditorSpec::Kind::None;
        return s;
    }
    if (text.toUpper() == QLatin1String("READONLY")) {
        s.kind = EditorSpec::Kind::ReadOnly;
        return s;
    }
    const QStringList items = text.split(QLatin1Char(';'));
    // Compared with exactly this spelling and case; any other first part is read as the name of a
    // table.
    if (items.value(0) == QLatin1String("Repositry")) {
        s.item = items.value(1);
        const QString kind = items.value(2).trimmed();
        if (kind == QLatin1String("0")) {
            s.kind = EditorSpec::Kind::RepositoryDropDown;
        } else if (kind == QLatin1String("1")) {
            s.kind = EditorSpec::Kind::RepositoryLookup;
            // "Repositry;Staff;1;1040" gives item Staff and lookup 1040. A missing or unreadable
            // number gives 0.
            s.lookupNumber = items.value(3).trimmed().toInt();
        } else if (kind == QLatin1String("2")) {
            s.kind = EditorSpec::Kind::RepositoryImages;
        } else {
            s.kind = EditorSpec::Kind::RepositoryOther;
        }
        return s;
    }
    // "SITES;NAME;ACTIVE = 1" offers the NAME values of SITES that meet the condition. The
    // condition ends at the next semicolon; what follows is dropped.
    s.kind = EditorSpec::Kind::TableValues;
    s.item = items.value(0);
    s.valueColumn = items.value(1);
    s.condition = items.value(2);
    return s;
}

ButtonAction ButtonActionOf(const QObject *ColumnOrRow)
{
    // An object that never had the property yields an invalid variant, which toInt reads as 0.
    return ColumnOrRow ? ButtonAction(ColumnOrRow->property(kButtonAction).toInt()) : ButtonAction::None;
}

QString ButtonCaptionOf(const QObject *ColumnOrRow)
{
    return ColumnOrRow ? ColumnOrRow->property(kButtonCaption).toString() : QString();
}

namespace {

void applyRepositoryLookup(FieldEditor &e, const EditorSpec &spec, int typeNumber)
{
    // Replaces the properties as a whole, so the repository name and the button captions have to
    // be set after it.
    e.properties = button();
    e.properties.repositoryName = spec.item;
    e.tag = spec.lookupNumber;
    e.action = ButtonAction::Lookup;
    // Type 111 gives "DS1;qryTypes_;FROMSITE;", the form from which LookupButtonClick takes the
    // field name in section 2.
    const QString param = lookupParameterField(typeNumber);
    if (!param.isEmpty())
        e.buttonCaption = QStringLiteral("DS1;qryTypes_;") + param + QLatin1Char(';');
    // The cell's editor reads its parameter from there too: its list and
    // its check of a typed value follow the row.
    if (!e.buttonCaption.isEmpty())
        e.properties.buttonCaptions = {e.buttonCaption};
}

FieldEditor listEditor(const TypeColumnsSpec &spec, int i, const db::FieldDef &def, const QString &caption,
                       const QString &domain)
{
    const QString upper = caption.toUpper();
    const QString field = def.name.toUpper();
    FieldEditor e;
    // The default by data type, field name and domain; it stands wherever no rule below replaces
    // it.
    e.properties = common::GetColumnPropertiesClass(def.type, def.name, domain);

    // Checked before the notation, so a column matched here gets its button even if the notation
    // says READONLY. CAPTIONFIELDNAME and the two item codes of type 166 are matched by field
    // name, whatever their captions; TypeButtonClick has branches for these names.
    if (listButtonCaptions().contains(upper) || field == QLatin1String("CAPTIONFIELDNAME")
        || (spec.TypeNumber == kItemChangeoverType
            && (field == QLatin1String("FROMITEMCODE") || field == QLatin1String("TOITEMCODE")))) {
        e.properties = button();
        e.width = kButtonWidth;
        e.action = upper == QLatin1String("COMPUTER NAME") ? ButtonAction::ComputerBrowser : ButtonAction::TypeButton;
        return e;
    }
    // With no notations at all, only a colour caption changes the default editor. TILE COLOUR and
    // the blocked times need an explicit NONE to get theirs.
    if (spec.ColumnEditors.isEmpty()) {
        if (isColourCaption(upper)) {
            e.properties = colourCombo();
            e.width = kColourWidth;
        }
        return e;
    }
    // The notations may be fewer than the captions; fields beyond them keep the default editor.
    if (i >= spec.ColumnEditors.size())
        return e;
    const EditorSpec s = ParseEditorSpec(spec.ColumnEditors.at(i));
    switch (s.kind) {
    case EditorSpec::Kind::Missing:
    case EditorSpec::Kind::RepositoryOther:
        break;
    case EditorSpec::Kind::ReadOnly:
        e.readOnly = true;
        break;
    case EditorSpec::Kind::None:
        if (isColourCaption(upper)) {
            e.properties = colourCombo();
            e.width = kColourWidth;
        } else if (upper == QLatin1String("TILE COLOUR")) {
            // Starts from fresh properties so that nothing chosen for the data type carries over
            // into the colour picker.
            e.properties = ui::EditorProperties{};
            e.properties.kind = ui::EditorKind::ColorPicker;
            e.width = kColourWidth;
        } else if (field == QLatin1String("BLOCKEDSTARTTIME") || field == QLatin1String("BLOCKEDENDTIME")) {
            // Only the kind changes here. BuildListGridColumns tests for this kind before it sets
            // the date and time format.
            e.properties.kind = ui::EditorKind::DateTime;
        }
        break;
    case EditorSpec::Kind::RepositoryDropDown: {
        bool found = false;
        // A name that the repository lacks still gives a drop-down, with no items. The image case
        // below keeps the default editor then.
        e.properties = dropDown(s.item, repositoryItems(s.item, &found), true);
        break;
    }
    case EditorSpec::Kind::RepositoryLookup:
        applyRepositoryLookup(e, s, spec.TypeNumber);
        break;
    case EditorSpec::Kind::RepositoryImages: {
        // The image list's values, offered as a drop-down.
        bool found = false;
        const QStringList items = repositoryItems(s.item, &found);
        if (found)
            e.properties = dropDown(s.item, items, true);
        break;
    }
    case EditorSpec::Kind::TableValues:
        // The values are read while the grid is being built, so later changes in that table show
        // only after the columns are built again. Unlike the repository lists, this one is not
        // restricted to its items.
        e.properties = dropDown(QString(), tableValues(s), false);
        break;
    }
    return e;
}

// Honours fewer notations than listEditor: READONLY, repository drop-downs and repository lookups.
// With NONE, images or table values the row keeps its default editor, and no width is decided
// because BuildVerticalGridRows uses none.
FieldEditor rowEditor(const TypeColumnsSpec &spec, int i, const db::FieldDef &def, const QString &caption,
                      const QString &domain)
{
    const QString upper = caption.toUpper();
    FieldEditor e;
    e.properties = common::GetColumnPropertiesClass(def.type, def.name, domain);
    if (rowButtonCaptions().contains(upper)) {
        e.properties = button();
        e.action = upper == QLatin1String("COMPUTER NAME") ? ButtonAction::ComputerBrowser : ButtonAction::TypeButton;
        return e;
    }
    // Matched by field name, as type 1013 writes the chosen folder to FOLDERPATH.
    if (def.name.toUpper() == QLatin1String("FOLDERPATH")) {
        e.properties = button();
        e.action = ButtonAction::TypeButton;
        return e;
    }
    if (i >= spec.ColumnEditors.size())
        return e;
    const EditorSpec s = ParseEditorSpec(spec.ColumnEditors.at(i));
    if (s.kind == EditorSpec::Kind::ReadOnly) {
        e.readOnly = true;
    } else if (s.kind == EditorSpec::Kind::RepositoryDropDown) {
        bool found = false;
        e.properties = dropDown(s.item, repositoryItems(s.item, &found), true);
    } else if (s.kind == EditorSpec::Kind::RepositoryLookup) {
        applyRepositoryLookup(e, s, spec.TypeNumber);
    }
    return e;
}

// Gives a column or row the editor decided for its field.
template <class Item>
void applyEditor(Item *item, const QObject *owner, const QString &ownerName, const db::FieldDef &def, int index,
                 const FieldEditor &e)
{
    item->setObjectName(componentName(owner, ownerName, def.name, index));
    // Comes before the adjustments below, which change the item's own copy; a later assignment
    // would undo the mask, the immediate posting and the file filter.
    item->properties = e.properties;
    // A stored password is shown masked.
    if (def.name.toUpper() == QLatin1String("FTPPASS"))
        item->properties.password = true;
    // Texts and check boxes write each change at once; a picture is
    // loaded from an image file.
    switch (item->properties.kind) {
    case ui::EditorKind::Memo:
    case ui::EditorKind::CheckBox:
        item->properties.postImmediately = true;
        break;
    case ui::EditorKind::Image:
        item->properties.postImmediately = true;
        item->properties.fileFilter = QStringLiteral("Image files|*.jpg;*.jpeg;*.png;*.bmp;");
        break;
    default:
        break;
    }
    item->readOnly = e.readOnly;
    // Stored as an int because ButtonActionOf reads it back with toInt.
    item->setProperty(kButtonAction, int(e.action));
    item->setProperty(kButtonCaption, e.buttonCaption);
}

// Every field that gets a column or row: those with a caption, less the
// audit users; fn(index, field, upper-case name, caption, domain).
template <class Fn>
void forEachShownField(db::DataSet &dataSet, const TypeColumnsSpec &spec, Fn fn)
{
    // Read once before the loop, since it queries the database.
    const QHash<QString, QString> domains = fieldDomains(dataSet);
    const QVector<db::FieldDef> &defs = dataSet.fieldDefs();
    // Stops at the shorter list, so fields past the last caption are not shown. The index also
    // counts the audit users that are skipped, which keeps captions and notations aligned: with
    // SYSUSERCREATED at position 2, the next field still takes caption 3.
    for (int i = 0; i < defs.size() && i < spec.ColumnCaptions.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        const QString field = def.name.toUpper();
        if (!isSystemUserField(field))
            fn(i, def, field, spec.ColumnCaptions.at(i), domains.value(def.name));
    }
}

bool hiddenField(const QString &upperField)
{
    return upperField == QLatin1String("ID") || upperField == QLatin1String("IID");
}

} // namespace

// Adds the columns, sizes them and returns the width the visible ones need plus a margin of 20. A
// result of 0 means that the view already had columns and nothing was changed.
int BuildListGridColumns(ui::TGridDBTableView &View, db::DataSet &DataSet, const TypeColumnsSpec &Spec)
{
    if (View.columnCount() > 0)
        return 0;
    const QString dateTimeFormat = core::run().RunFormatSettings.shortDateFormat + QLatin1Char(' ')
        + core::run().RunFormatSettings.locale.timeFormat(QLocale::LongFormat);
    // Collected during the loop and applied after bestFitColumns, which sets widths of its own.
    QList<QPair<ui::TGridColumn *, int>> setWidths;
    forEachShownField(DataSet, Spec, [&](int i, const db::FieldDef &def, const QString &field, const QString &caption,
                                         const QString &domain) {
        const FieldEditor e = listEditor(Spec, i, def, caption, domain);
        ui::TGridColumn *column = View.addColumn(def.name, caption, 100, e.tag);
        applyEditor(column, &View, View.objectName(), def, i, e);
        if (e.properties.kind == ui::EditorKind::DateTime && (field == QLatin1String("BLOCKEDSTARTTIME")
                                                               || field == QLatin1String("BLOCKEDENDTIME")))
            column->displayFormat = dateTimeFormat;
        if (hiddenField(field)) {
            column->setVisible(false);
            // Keeps the two key fields out of the column customisation as well. A column hidden by
            // the caption "notvisible" does not get this mark.
            column->hiddenInCustomization = true;
        } else {
            column->setVisible(caption.toUpper() != QLatin1String("NOTVISIBLE"));
        }
        // Type 154 has a lower limit of 300 for its columns, the other types 15.
        column->setMinWidth(Spec.TypeNumber == kLinkedAssetsType ? kLinkedAssetsMinimumWidth : kMinimumWidth);
        if (e.width > 0)
            setWidths << qMakePair(column, e.width);
    });
    View.columnFiltering = Spec.ColumnFilteringAndSorting;
    View.columnSorting = Spec.ColumnFilteringAndSorting;
    // Fitting comes first, then the fixed width for memos and pictures, then the minimums. In
    // another order the fitting would override the widths set for particular columns.
    View.bestFitColumns();
    for (ui::TGridColumn *c : View.columns())
        if (c->properties.kind == ui::EditorKind::Memo || c->properties.kind == ui::EditorKind::Image)
            c->setWidth(kBlobWidth);
    for (const auto &w : setWidths)
        w.first->setWidth(qMax(w.first->width(), w.second));
    int total = 0;
    // Visible columns of 80 and 200 give 280, so 300 is returned; hidden columns do not count.
    for (ui::TGridColumn *c : View.visibleColumns())
        total += c->width();
    return total + 20;
}

// Adds one row per shown field and leaves a grid that already has rows untouched. Unlike the list
// grid, it applies no widths, display format or filtering.
void BuildVerticalGridRows(ui::TDBVerticalGrid &Grid, db::DataSet &DataSet, const TypeColumnsSpec &Spec)
{
    if (!Grid.rows().isEmpty())
        return;
    forEachShownField(DataSet, Spec, [&](int i, const db::FieldDef &def, const QString &field, const QString &caption,
                                         const QString &domain) {
        const FieldEditor e = rowEditor(Spec, i, def, caption, domain);
        ui::TVerticalGridRow *row = Grid.addRow(def.name, caption, e.tag);
        applyEditor(row, &Grid, Grid.objectName(), def, i, e);
        // A row needs both conditions to show: a field other than ID or IID, and a caption other
        // than "notvisible". Hidden rows are still added to the grid with their editor.
        row->setVisible(!hiddenField(field) && caption.toUpper() != QLatin1String("NOTVISIBLE"));
    });
    // Called once after the last row, when names, editors and visibility are all set.
    Grid.rowsChanged();
}

} // namespace setup
