/*
 * Serves the lookup button edits of grids and forms: button clicks, checks of typed values and
 * type-ahead lists. The tag of the column, row or edit gives the lookup number, and that number
 * picks the branch: a plain lookup, one that needs a warehouse or an item, or one whose parent
 * value comes from a component named in the button caption. A click writes the chosen value to the
 * bound field and the editor, while a check may replace the typed text with its stored form.
 * Editors of one repository name share one item, whose tag remembers which number its type-ahead
 * list was filled for. installLookupEditors registers these items with the handlers attached, and
 * they stay owned here until uninstallLookupEditors.
 */
#include "common/commonsettings.h"
#include "common/lookupeditors.h"
#include "common/lookuppickers.h"
#include "common/gridexports.h"
#include "common/checkcombos.h"
#include "platform/ui/grideditors.h"

#include "common/pendingbuttonedit.h"
#include "common/screenreports.h"

#include "common/datasetops.h"
#include "common/frmsimpleinquiry.h"
#include "core/fieldlookups.h"
#include "common/currencydisplay.h"
#include "common/lookupstrings.h"
#include "common/lookupvalidation.h"
#include "common/lookupvalues.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/editrepository.h"
#include "core/workstation.h"
#include "core/commonhost.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "core/questiondialogs.h"
#include "common/itemhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QInputDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace common {

namespace {

// Shown when a handler meets the wrong kind of editor: the grid handlers outside a cell, the form
// handlers inside one.
const QString kOnlyGridColumns = QStringLiteral("This repositry is only for grid columns");
const QString kOnlyButtonEdits = QStringLiteral("This repositry is only for button edit objects");
const QString kFieldNotAssigned = QStringLiteral("Field is not Assigned!");

// The numbers with a branch of their own. 1003 takes a parent value although it lies below 3000,
// so it has to be tested before the range check of isParameterised.
constexpr int kLocation = 1003;
constexpr int kWarehouse = 1059;
constexpr int kSiteWarehouse = 3024;
constexpr int kLocationById = 1101;
constexpr int kSqlText = 1153;
constexpr int kContainer = 1260;

// Decides by range alone, wider than the catalogue's 3000 to 3035. 1003, 1011 to 1014 and 1112
// also take a parent but answer false here, which is why the grid handlers test for them first.
bool isParameterised(int number)
{
    return number >= 3000 && number <= 3999;
}

// The numbers whose parent is the item code in another column of the same record; Cell::itemField
// finds that column.
bool dependsOnItem(int number)
{
    return (number >= 1011 && number <= 1014) || number == 1112;
}

// The number the editors look up: a column that holds containers lists
// the containers.
int lookupNumberOf(int tag)
{
    return IsContainerTrackingColumn(tag) ? kContainer : tag;
}

// What the user has typed, as the pick list's first search.
QString searchTextOf(const ui::TButtonEdit *edit)
{
    // The cursor position matters only with type-ahead on; otherwise the whole text is the search.
    QString text = edit->text();
    GetTextBeforeCursor(edit, text);
    return text;
}

// --- the grid cell an editor sits in

struct Cell {
    // After cellOf succeeds exactly one of view and vgrid is set. showsField uses vgrid without a
    // test when view is null, so a Cell that cellOf refused must not be asked.
    ui::TGridView *view = nullptr;       // a table view,
    ui::TDBVerticalGrid *vgrid = nullptr; // or a vertical grid
    db::DataSet *dataSet = nullptr;
    int row = -1;                         // the table view's row
    QString field;                        // the field of the focused column or row
    int tag = 0;                          // the lookup number of that field

    // The field of the column (row) whose tag is Tag; blank when none.
    QString fieldOfTag(int Tag) const
    {
        // The helpers leave the name alone when no column or row has the tag, so it stays blank
        // and callers test for that.
        QString name;
        if (view)
            GetColumnFieldNameByTag(Tag, view, name);
        else
            GetRowFieldNameByTag(Tag, vgrid, name);
        return name;
    }
    bool showsField(const QString &name) const
    {
        return view ? view->columnByFieldName(name) != nullptr : vgrid->rowByFieldName(name) != nullptr;
    }
    // The edited record is the dataset's current one.
    bool onRecord() const
    {
        // An inactive or empty dataset has no record to read or write; value then answers blank
        // and setValue does nothing.
        if (!dataSet || !dataSet->isActive() || dataSet->isEmpty())
            return false;
        // A table view may be editing a row other than the dataset's current one, so the dataset
        // is moved first and reads and writes reach the edited row. This relies on recNo counting
        // like the view's row index. A vertical grid leaves row at -1 and keeps the current
        // record.
        if (view && row >= 0 && dataSet->recNo() != row)
            dataSet->moveTo(row);
        return true;
    }
    // Although const, this can move the dataset to the edited row through onRecord. Blank stands
    // for no record, an unknown field or an empty value alike.
    QString value(const QString &name) const
    {
        db::Field *f = onRecord() ? dataSet->findField(name) : nullptr;
        return f ? f->asString() : QString();
    }
    void setValue(const QString &name, const QString &value) const
    {
        // Without a record or without the field nothing is written and nobody is told.
        if (!onRecord())
            return;
        db::Field *f = dataSet->findField(name);
        if (!f)
            return;
        // The dataset has to be in edit before the field is assigned.
        EnsureDataSetEditing(*dataSet);
        f->setValue(value);
    }
    // The first item column found, or blank.
    QString itemField() const
    {
        // The order decides when several are shown: a grid with both COMPONENTCODE and ITEMCODE
        // gives COMPONENTCODE. Only the presence of the column counts, not whether it holds a
        // value.
        for (const char *name : {"LINECODE", "COMPONENTCODE", "ITEMCODE", "OUTPUTITEMCODE"})
            if (showsField(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QString();
    }
};

// Answers false without a message and leaves the cell untouched when the editor sits in no grid.
// The enter handler and the computer browser rely on that silence; gridCellOf adds the message for
// the others.
bool cellOf(ui::TButtonEdit *edit, Cell &cell)
{
    QAbstractItemView *container = edit ? edit->containerView() : nullptr;
    if (!container)
        return false;
    const QModelIndex index = edit->containerIndex();
    if (ui::TGridView *view = ui::asGridView(container)) {
        ui::TGridColumn *column = view->column(index.column());
        if (!column)
            return false;
        cell.view = view;
        cell.dataSet = view->dataSet();
        cell.row = index.row();
        cell.field = column->fieldName();
        // The tag is read from the column that the view finds for this field name, which may be
        // another one when two columns show the same field. The focused column's own tag serves
        // only when that search finds nothing.
        ui::TGridColumn *bound = view->columnByFieldName(cell.field);
        cell.tag = bound ? bound->tag() : column->tag();
        return true;
    }
    if (auto *vgrid = qobject_cast<ui::TDBVerticalGrid *>(container)) {
        // value() gives null for an index out of range, so an invalid row ends in false below.
        ui::TVerticalGridRow *row = vgrid->rows().value(index.row());
        if (!row)
            return false;
        cell.vgrid = vgrid;
        cell.dataSet = vgrid->dataSet();
        cell.field = row->fieldName();
        ui::TVerticalGridRow *bound = vgrid->rowByFieldName(cell.field);
        cell.tag = bound ? bound->tag() : row->tag();
        return true;
    }
    return false;
}

// The cell of a grid item's editor; outside a grid the user is told.
bool gridCellOf(ui::TButtonEdit *edit, Cell &cell)
{
    if (edit && cellOf(edit, cell))
        return true;
    core::ShowMessageDialog(kOnlyGridColumns, core::MsgKind::Error, ui::BtnOK);
    return false;
}

// --- the parameter source of the numbers from 3000 up

struct ParamSource {
    // Without found no list opens and no check runs. An empty value with found set is different:
    // the lookup then runs with an empty parent.
    bool found = false;   // a known prefix and an existing component
    bool noCheck = false; // "NOVAL": typed values are not checked
    QString value;
};

// The text value of an editor named as a parameter source.
QString editorText(QObject *component)
{
    // Known editor classes are asked directly; for anything else the "text" property is read,
    // which is blank when the component has none.
    if (auto *line = qobject_cast<QLineEdit *>(component))
        return line->text();
    if (auto *combo = qobject_cast<QComboBox *>(component))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(component))
        return memo->toPlainText();
    return component->property("text").toString();
}

// Reads the source from the caption of the first button, items separated by semicolons: kind,
// component name, field, option. "DS;qryOrder;CUSTOMERCODE;NOVAL" takes CUSTOMERCODE from the
// dataset qryOrder and turns the check off; "ST;edtCustomer" takes the text of that editor. Any
// other kind leaves found false.
ParamSource paramSourceOf(const ui::TButtonEdit *edit)
{
    ParamSource source;
    const QString caption = edit->buttonCaption(0);
    const QString prefix = core::GetSemicolonItem(caption, 1).trimmed();
    const QString name = core::GetSemicolonItem(caption, 2).trimmed();
    source.noCheck = core::GetSemicolonItem(caption, 4).trimmed() == QLatin1String("NOVAL");
    QWidget *form = const_cast<ui::TButtonEdit *>(edit)->window();
    // The search covers the whole window, so the source may sit on any panel of the form. An empty
    // name is ruled out first because it could match an unrelated object.
    QObject *component = name.isEmpty() || !form ? nullptr : form->findChild<QObject *>(name);
    if (!component)
        return source;
    if (prefix.startsWith(QLatin1String("DS"))) {
        auto *ds = qobject_cast<db::DataSet *>(component);
        // A closed dataset or an unknown field leaves found false, so the lookup stays shut
        // instead of running with a blank parent.
        db::Field *f = ds && ds->isActive() ? ds->findField(core::GetSemicolonItem(caption, 3).trimmed()) : nullptr;
        if (!f)
            return source;
        source.value = f->asString();
        source.found = true;
    } else if (prefix.startsWith(QLatin1String("ST"))) {
        source.value = editorText(component);
        source.found = true;
    }
    return source;
}

// The component named like a form editor's dependent partner: for an edit
// named "…Location…" the one named with "Warehouse" in its place, and the
// other way round.
ui::TButtonEdit *partnerOf(const ui::TButtonEdit *edit, const QString &own, const QString &partner)
{
    // The part of the name before the word leads to the partner: "edtFromLocation" finds
    // "edtFromWarehouse". The match is case sensitive, so renaming either edit on a form breaks
    // the link, and the result is then null.
    const QString name = edit->objectName();
    const int at = name.indexOf(own);
    QWidget *form = const_cast<ui::TButtonEdit *>(edit)->window();
    if (at < 0 || !form)
        return nullptr;
    return form->findChild<ui::TButtonEdit *>(name.left(at) + partner);
}

// For a bound partner the field counts, not the text on screen, which may hold typing that has not
// reached the record.
QString partnerValue(const ui::TButtonEdit *partner)
{
    if (!partner->isDataBound())
        return partner->text();
    db::Field *f = partner->field();
    return f ? f->asString() : QString();
}

// Writes a chosen value through to where the edit keeps it: an unbound edit has only its text, a
// bound one its field as well. A bound edit without a field gets the message and keeps its old
// text.
void setEditValue(ui::TButtonEdit *edit, const QString &value)
{
    if (!edit->isDataBound()) {
        edit->setText(value);
        return;
    }
    db::Field *f = edit->field();
    if (!f) {
        core::ShowMessageDialog(kFieldNotAssigned, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    // Put into edit before either way of writing below, since both change the record.
    EnsureDataSetEditing(*edit->dataSet());
    // A screen that sees entered values first sees a chosen one too.
    if (edit->entryHandler) {
        edit->writeChosen(value);
        return;
    }
    // Field and text now agree, and clearing the modified mark keeps the chosen value from
    // counting as typed.
    f->setValue(value);
    edit->setText(value);
    edit->setModified(false);
}

// A location chosen from the whole list: its warehouse and its code.
bool locationById(const QString &id, QString &warehouse, QString &location)
{
    // False only for an empty id, which is what a cancelled pick gives. When true, the two codes
    // are whatever LOCATIONMASTER holds for that SYSUNIQUEID.
    if (id.isEmpty())
        return false;
    const QString table = QStringLiteral("LOCATIONMASTER");
    warehouse = core::GetFieldValueByKey(table, QStringLiteral("WAREHOUSECODE"), id, QStringLiteral("SYSUNIQUEID"));
    location = core::GetFieldValueByKey(table, QStringLiteral("LOCATIONCODE"), id, QStringLiteral("SYSUNIQUEID"));
    return true;
}

// The lookup of a grid cell's button (steps of the table view and the
// vertical grid alike); the value to write into the cell's field.
QString gridLookup(ui::TButtonEdit *edit, const Cell &cell)
{
    const QString text = searchTextOf(edit);
    const int number = cell.tag;
    // Comes before the switch because a container column carries a tag other than 1260 and would
    // otherwise be looked up under that tag. A tag of 1260 itself passes on to the last line,
    // which makes the same call.
    if (lookupNumberOf(number) == kContainer && number != kContainer)
        return GetLookupValue(kContainer, text);
    switch (number) {
    case kSqlText:
        // The builder gets the complete stored statement, not the text before the cursor, because
        // it edits that statement rather than searching with it.
        return GetLookupValue(kSqlText, cell.value(cell.field));
    case kWarehouse: {
        // A new warehouse: the location of a record not yet in edit goes.
        const QString locationField = cell.fieldOfTag(kLocation);
        // The clearing happens before the pick opens, so it stands even when the pick is
        // cancelled. It also puts the dataset into edit, so a later click on the same record no
        // longer clears.
        if (!locationField.isEmpty() && !cell.value(locationField).isEmpty() && !cell.dataSet->isEditing())
            cell.setValue(locationField, QString());
        return GetLookupValue(kWarehouse, text);
    }
    case kLocation: {
        // The warehouse is found by its tag, 1059 or else 3024. A grid with neither column opens
        // no list, as there would be nowhere to put the warehouse.
        QString warehouseField = cell.fieldOfTag(kWarehouse);
        if (warehouseField.isEmpty())
            warehouseField = cell.fieldOfTag(kSiteWarehouse);
        if (warehouseField.isEmpty())
            return QString();
        const QString warehouse = cell.value(warehouseField);
        // A warehouse of blanks counts as none and leads to the list of all locations below.
        if (!warehouse.trimmed().isEmpty())
            return GetLookupValueWithParam(kLocation, warehouse, text);
        // Any location: its warehouse comes with it.
        QString chosenWarehouse, location;
        // A cancelled pick returns before anything is written, so warehouse and location both keep
        // their values.
        if (!locationById(GetLookupValue(kLocationById), chosenWarehouse, location))
            return QString();
        // The warehouse is written here and the location by the caller through writeChoice, so
        // both fields change with one choice.
        cell.setValue(warehouseField, chosenWarehouse);
        return location;
    }
    default:
        break;
    }
    if (dependsOnItem(number)) {
        const QString item = cell.itemField();
        // Without an item column nothing opens. With a column that is still blank, the pick runs
        // with an empty item.
        return item.isEmpty() ? QString() : GetLookupValueWithParam(number, cell.value(item), text);
    }
    if (isParameterised(number)) {
        const ParamSource source = paramSourceOf(edit);
        return source.found ? GetLookupValueWithParam(number, source.value, text) : QString();
    }
    return GetLookupValue(number, text);
}

// A grid button's choice into its cell's field (whatever happened on the
// way) and into the cell's editor, which stays open. Nothing chosen:
// nothing written, unless Erased (a statement erased in the builder).
void writeChoice(const Cell &cell, ui::TButtonEdit *edit, const QString &result, bool erased = false)
{
    // An empty result normally means a cancelled pick, so the old value stays. Only Erased lets an
    // empty text through to the field.
    if (result.isEmpty() && !erased)
        return;
    core::RunHandler([&] { cell.setValue(cell.field, result); });
    // The editor may have been destroyed while the pick was open; the field has its value by then,
    // so only the display is skipped.
    if (edit) {
        edit->setText(result);
        edit->setModified(false);
    }
}

// The check of a typed value with its parent where the number has one.
// Checked says whether a check ran.
bool checkTyped(int number, const QString &value, const QString &parent, bool withParent, QString &errorText,
                bool &checked)
{
    // Set so that the caller can tell a passed check from none at all. Error is false in both
    // cases, but only after a check does the error text have a meaning for isStoredForm.
    checked = true;
    return withParent ? DuplicateErrorWithParams(number, value, parent, errorText)
                      : DuplicateError(number, value, errorText);
}

// The stored form of an accepted code: the check's text when it is one.
bool isStoredForm(const QString &errorText, const QString &typed)
{
    // The check uses its error text for a second purpose: on success it may carry the code as
    // stored. Typed "abc1" with the text "ABC1" gives true, while an equal text, a blank one or
    // one containing "Invalid" gives false. Callers ask only after a check that ran and passed.
    return !errorText.trimmed().isEmpty() && !errorText.contains(QLatin1String("Invalid")) && errorText != typed;
}

// Maps a lookup number to the name of the main action that opens its maintenance screen. Several
// numbers can share an action, such as 1002 and 1103. Null means the number has no such screen,
// and a name that MainActions does not know opens nothing.
const char *maintenanceAction(int number)
{
    struct Row {
        int number;
        const char *action;
    };
    static constexpr Row rows[] = {
        {1000, "acPriceLevels"},        {1001, "acSuppliers"},
        {1002, "acItemStdUnits"},       {1103, "acItemStdUnits"},
        {1003, "acLocations"},          {1006, "acCreditTerms"},
        {1008, "acInventoryTemplates"}, {1015, "acCustomers"},
        {1017, "acTaxGroups"},          {1020, "acShippingMethods"},
        {1021, "acPurchaseWorkflowStatus"}, {1023, "acLocationGroups"},
        {1025, "acItemPricingGroups"},  {1026, "acItemCategories"},
        {1027, "acAnalysisGroups"},     {1028, "acCustomerTypes"},
        {1029, "acSalesRegion"},        {1030, "acSalesCode"},
        {1031, "acLeadSource"},         {1032, "acWarrantyDefinitions"},
        {1033, "acKnowledgeTypes"},     {1034, "acKnowledgeCategories"},
        {1035, "acSupplierTypes"},      {1036, "acSupplierRegion"},
        {1037, "acSupplierCode"},       {1039, "acDepartments"},
        {1041, "acAssetTypes"},         {1045, "acSalesShippingMethods"},
        {1054, "acProjects"},           {1055, "acCustomerAssets"},
        {1059, "acWarehouses"},         {1060, "acJobTrackingStatuses"},
        {1061, "acJobCategories"},      {1069, "acRateLevels"},
        {1077, "acCostCentres"},        {1086, "acCostCentres"},
        {1080, "acServicePlans"},       {1081, "acAssemblyTrackingStatuses"},
        {1094, "acInvoicingGroups"},    {1097, "acStatementCycles"},
        {1098, "acCallClassifications"}, {1106, "acCustomerAssetTypes"},
        {1108, "acSalesTracking"},      {1135, "acPurchaseShipmentTracking"},
        {1186, "acCallTracking"},       {3001, "acCustContacts"},
        {3002, "acSuppContacts"},       {3007, "acCallSubClassifications"},
        {3009, "acCustomerAssets"},     {3011, "acSubCategories"},
    };
    for (const Row &r : rows)
        if (r.number == number)
            return r.action;
    return nullptr;
}

// A maintenance screen that a modal form wants anew: closed first, unless
// its record is being edited (then the user is told and it stays).
bool makeRoomForScreen(const char *formName, const QString &busyMessage)
{
    // Without an active modal form nothing is closed, even when the screen is already open.
    if (!QApplication::activeModalWidget())
        return true;
    // topLevelWidgets returns a list of its own, so closing a window inside the loop does not
    // disturb the iteration.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String(formName))
            continue;
        // The state of this one dataset decides. A screen that has no child of that name, or has
        // it in browse, is closed.
        auto *entry = w->findChild<db::DataSet *>(QStringLiteral("qryMasterEntry_"));
        if (entry && entry->isEditing()) {
            core::ShowMessageDialog(busyMessage, core::MsgKind::Information, ui::BtnOK);
            return false;
        }
        w->close();
    }
    return true;
}

// Codes read from a scanned bar code, by the lookup number of the edit.
QString codeOfBarcode(int number, const QString &barcode)
{
    // The number tells which kind of code the edit holds and therefore which table is searched. A
    // number without a case gives blank, and the caller then leaves the edit as it is.
    switch (number) {
    case 1004:
    case 1180:
    case 1192: {
        // ITEMBARCODES is asked first; only when it gives nothing does the bar code on the item's
        // own record count.
        QString code = core::GetFieldValueByKey(QStringLiteral("ITEMBARCODES"), QStringLiteral("ITEMCODE"), barcode,
                                          QStringLiteral("ITEMBARCODE"), true);
        if (code.trimmed().isEmpty())
            code = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), barcode,
                                      QStringLiteral("ITEMBARCODE"), true);
        return code;
    }
    case 1010:
    case 1047:
    case 1145:
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"), barcode,
                                  QStringLiteral("DESCRIPTORBARCODE"), true);
    case 1063:
        return core::GetFieldValueByKey(QStringLiteral("LABOURMASTER"), QStringLiteral("LABOURCODE"), barcode,
                                  QStringLiteral("LABOURBARCODE"), true);
    default:
        return QString();
    }
}

bool isNewDocumentForm(const QWidget *form)
{
    // These four forms take back a customer or supplier chosen on the maintenance screen; from
    // other forms openMaintenanceFor asks for no return.
    if (!form)
        return false;
    const QString name = form->objectName();
    return name == QLatin1String("frmNewOrder") || name == QLatin1String("frmNewInvoice")
        || name == QLatin1String("frmNewJob") || name == QLatin1String("frmNewPO");
}

// The second button of a form editor: the maintenance screen of the
// looked-up table, remembering the edit so that a code chosen or created
// there comes back into it.
void openMaintenanceFor(ui::TButtonEdit *edit, int number)
{
    core::RunState &r = core::run();
    if (!isParameterised(number)) {
        // Cleared before the decision, so that an edit remembered from an earlier call cannot
        // receive this screen's result.
        r.LookupReturnEdit = nullptr;
        if ((number == 1001 || number == 1015) && isNewDocumentForm(edit->window())) {
            // Both values have to be set before the screen opens, because opening it runs the
            // action at once.
            r.LookupReturnPending = true;
            r.LookupReturnEdit = edit;
        } else {
            r.LookupReturnPending = false;
        }
        OpenLookupMaintenance(number);
        return;
    }
    // Cleared for each of the numbers from 3000 up, so a customer left from an earlier new job
    // does not linger when this call sets none.
    r.LookupReturnCustomer.clear();
    const QString caption = edit->buttonCaption(0);
    const QString prefix = core::GetSemicolonItem(caption, 1).trimmed();
    QWidget *form = edit->window();
    QObject *component = form ? form->findChild<QObject *>(core::GetSemicolonItem(caption, 2).trimmed()) : nullptr;
    // The screen opens only when the source component exists on the form, unlike the plain numbers
    // above.
    if (!component)
        return;
    if (prefix.startsWith(QLatin1String("ST"))) {
        // Only the asset lookup 3009 on the new-job form asks for a return, and it also remembers
        // the customer shown in the source editor. On another form the request is withdrawn.
        if (number == 3009 && form->objectName() == QLatin1String("frmNewJob")) {
            r.LookupReturnAssetAdded = false;
            r.LookupReturnPending = true;
            r.LookupReturnEdit = edit;
            r.LookupReturnCustomer = editorText(component);
        } else if (number == 3009) {
            r.LookupReturnPending = false;
        }
        OpenLookupMaintenance(number);
    } else if (prefix.startsWith(QLatin1String("DS"))) {
        auto *ds = qobject_cast<db::DataSet *>(component);
        // A parent record still being inserted is posted before the screen opens. One being edited
        // is left as it is, since it already exists in the table.
        if (ds && ds->state() == db::DataSetState::Insert)
            PostDataSetWithRetry(*ds);
        OpenLookupMaintenance(number);
    }
}

// Entering an editor: its type-ahead list for its number.
void fillOnEnter(ui::TButtonEdit *edit, int number, bool needsFocus, bool passEditor)
{
    // Three things leave the list alone: type-ahead switched off, an editor that must have the
    // focus but has not, and an editor that brings its own items.
    if (!commonSettings().UseEditLookupItems || (needsFocus && !edit->hasFocus()) || edit->ownLookupItems)
        return;
    ui::ButtonEditorItem *item = edit->repositoryItem();
    if (!item)
        return;
    // With the editor passed along, PopulateLookupStrings can fill a list kept by the editor
    // itself; without it only the shared item is filled.
    ui::TButtonEdit *actual = passEditor ? edit : nullptr;
    core::RunHandler([&] {
        if (!isParameterised(number)) {
            // The item is shared by all editors of its repository name, and its tag says which
            // number the list belongs to. Going from one 1015 edit to another reuses the list;
            // going on to a 1001 edit clears and refills it.
            if (number != item->tag) {
                item->lookupItems.clear();
                PopulateLookupStrings(number, item, QString(), actual);
                item->tag = number;
            }
        } else {
            // Refilled on every entry, because the parent value can change while the number stays
            // the same. An unresolved source leaves the list empty, so no entries of another
            // parent are offered.
            const ParamSource source = paramSourceOf(edit);
            item->lookupItems.clear();
            if (source.found)
                PopulateLookupStrings(number, item, source.value, actual);
            // Recorded here too, so that the next editor with a plain number sees a different tag
            // and refills the list.
            item->tag = number;
        }
    });
    // Done on each entry, also when the shared list was reused, because this editor may not have
    // received it yet.
    edit->setLookupItems(item->lookupItems);
}

} // namespace

// ------------------------------------------------------------------ grids

void GridOneButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    Q_UNUSED(AButtonIndex);
    Cell cell;
    if (!gridCellOf(Sender, cell))
        return;
    // The pick runs its own dialog, during which the grid may destroy the editor. The guarded
    // pointer turns null then, and writeChoice goes on with the field alone; the cell was resolved
    // beforehand for the same reason.
    QPointer<ui::TButtonEdit> edit(Sender);
    QString result;
    core::RunHandler([&] { result = gridLookup(Sender, cell); });
    // The builder returns a marker for an erased statement, which sets it apart from the empty
    // result of a cancelled pick. The marker becomes an empty text that writeChoice is told to
    // write all the same.
    const bool erased = cell.tag == kSqlText && result == kBlankStatement;
    writeChoice(cell, edit, erased ? QString() : result, erased);
}

void GridOneButtonLookupPropertiesValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText,
                                           bool &Error)
{
    Error = false;
    // A blank is always accepted; whether a value is required is not decided here.
    if (DisplayValue.trimmed().isEmpty())
        return;
    Cell cell;
    if (!gridCellOf(Sender, cell))
        return;
    const int number = lookupNumberOf(cell.tag);
    bool checked = false;
    core::RunHandler([&] {
        // The same order as in gridLookup: 1003 and the item numbers first, since isParameterised
        // would send them to the check without a parent. When the parent column or source cannot
        // be found no check runs, and the text is accepted.
        if (number == kLocation) {
            // A location of the row's warehouse, whichever list picks it
            // (a site's warehouses on a site transfer).
            QString warehouseField = cell.fieldOfTag(kWarehouse);
            if (warehouseField.isEmpty())
                warehouseField = cell.fieldOfTag(kSiteWarehouse);
            if (!warehouseField.isEmpty())
                Error = checkTyped(number, DisplayValue, cell.value(warehouseField), true, ErrorText, checked);
        } else if (dependsOnItem(number)) {
            const QString item = cell.itemField();
            if (!item.isEmpty())
                Error = checkTyped(number, DisplayValue, cell.value(item), true, ErrorText, checked);
        } else if (isParameterised(number)) {
            const ParamSource source = paramSourceOf(Sender);
            if (source.found && !source.noCheck)
                Error = checkTyped(number, DisplayValue, source.value, true, ErrorText, checked);
        } else {
            Error = checkTyped(number, DisplayValue, QString(), false, ErrorText, checked);
        }
    });
    // Typing "abc1" for a code stored as "ABC1" shows the stored form and writes it to the field.
    // Without checked, an error text the caller passed in could be taken for a code.
    if (!Error && checked && isStoredForm(ErrorText, DisplayValue)) {
        DisplayValue = ErrorText;
        core::RunHandler([&] { cell.setValue(cell.field, DisplayValue); });
    }
}

void ParamGridOneButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    Q_UNUSED(AButtonIndex);
    Cell cell;
    if (!gridCellOf(Sender, cell))
        return;
    QPointer<ui::TButtonEdit> edit(Sender);
    QString result;
    // Whatever the number, this is the plain pick: neither a parent value nor a search text is
    // passed.
    core::RunHandler([&] { result = GetLookupValue(lookupNumberOf(cell.tag)); });
    writeChoice(cell, edit, result);
}

// ------------------------------------------------------------------ forms

void EditTwoButtonLookupPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    if (!Sender)
        return;
    if (Sender->containerView()) {
        core::ShowMessageDialog(kOnlyButtonEdits, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    const int number = lookupNumberOf(Sender->tag());
    // Guards against the form closing while one of the dialogs below is open.
    QPointer<ui::TButtonEdit> edit(Sender);

    // Index 1 is the second button. Its meaning depends on the repository name: scanning for the
    // lookup-and-scan editor, the maintenance screen for the rest.
    if (AButtonIndex == 1) {
        core::RunHandler([&] {
            if (Sender->repositoryName.compare(core::kEditLookupAndScan, Qt::CaseInsensitive) != 0) {
                openMaintenanceFor(Sender, number);
                return;
            }
            QString barcode;
            if (!core::PromptScanBarcode(barcode, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")))
                return;
            const QString code = codeOfBarcode(number, barcode);
            // An unknown bar code leaves the present value in place, and so does an edit that
            // vanished during the prompt.
            if (!code.isEmpty() && edit)
                setEditValue(edit, code);
        });
        return;
    }

    // Stays blank when the pick is cancelled or a partner or source is missing, and nothing is
    // written to this edit then.
    QString result;
    core::RunHandler([&] {
        const QString text = searchTextOf(Sender);
        if (number == kLocation) {
            ui::TButtonEdit *partner =
                partnerOf(Sender, QStringLiteral("Location"), QStringLiteral("Warehouse"));
            // The location lookup needs its warehouse edit on the same form; without one no list
            // opens.
            if (!partner)
                return;
            const QString warehouse = partnerValue(partner);
            // With a warehouse only its own locations are listed. Without one, any location can be
            // picked and supplies the warehouse as well.
            if (!warehouse.isEmpty()) {
                result = GetLookupValueWithParam(kLocation, warehouse, text);
                return;
            }
            QString chosenWarehouse, location;
            if (!locationById(GetLookupValue(kLocationById), chosenWarehouse, location))
                return;
            // The partner is filled only after a location was really picked, so cancelling leaves
            // both edits alone.
            setEditValue(partner, chosenWarehouse);
            result = location;
        } else if (number == kWarehouse) {
            if (ui::TButtonEdit *partner = partnerOf(Sender, QStringLiteral("Warehouse"), QStringLiteral("Location"))) {
                // The location belongs to the old warehouse, so it goes before the new one is
                // picked. Testing the field keeps setEditValue from showing its "Field is not
                // Assigned!" message for a partner that is bound but has no field.
                if (partner->isDataBound() && partner->field())
                    setEditValue(partner, QString());
                else if (!partner->isDataBound())
                    partner->clear();
            }
            result = GetLookupValue(kWarehouse);
        } else if (isParameterised(number)) {
            const ParamSource source = paramSourceOf(Sender);
            if (source.found)
                result = GetLookupValueWithParam(number, source.value, text);
        } else {
            result = GetLookupValue(number, text);
        }
    });
    // A cancelled pick ends here.
    if (result.isEmpty() || !edit)
        return;
    // Must follow the test for an empty result: the marker of an erased statement passes it and
    // only then becomes the empty text that is written.
    if (number == kSqlText && result == kBlankStatement)
        result.clear();
    core::RunHandler([&] { setEditValue(edit, result); });
}

void EditTwoButtonLookupPropertiesChange(ui::TButtonEdit *Sender)
{
    if (!Sender)
        return;
    // The names behind these numbers, suppliers, customers and their contacts, are kept free of
    // apostrophes as they are typed. The raw tag is enough here because no list is opened.
    const int number = Sender->tag();
    if (number == 1001 || number == 1015 || number == 3001 || number == 3002)
        DeQuoteTextPropertiesChange(Sender);
}

void EditTwoButtonLookupPropertiesValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText,
                                           bool &Error)
{
    // Set first, so that each early return accepts the text.
    Error = false;
    if (!Sender || DisplayValue.trimmed().isEmpty())
        return;
    if (Sender->containerView()) {
        core::ShowMessageDialog(kOnlyButtonEdits, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    const int number = lookupNumberOf(Sender->tag());
    bool checked = false;
    // A master screen opened from the check to create the value hands its
    // record back to this field.
    const ValidatingButtonEdit validating(Sender);
    core::RunHandler([&] {
        if (number == kLocation) {
            ui::TButtonEdit *partner = partnerOf(Sender, QStringLiteral("Location"), QStringLiteral("Warehouse"));
            // A typed location is checked only against a warehouse edit that is bound to a field;
            // otherwise it is accepted without a check.
            if (partner && partner->isDataBound())
                Error = checkTyped(number, DisplayValue, partnerValue(partner), true, ErrorText, checked);
        } else if (!isParameterised(number)) {
            Error = checkTyped(number, DisplayValue, QString(), false, ErrorText, checked);
        } else {
            const ParamSource source = paramSourceOf(Sender);
            if (source.found && !source.noCheck)
                Error = checkTyped(number, DisplayValue, source.value, true, ErrorText, checked);
        }
    });
    // A screen can mark an edit to keep a refused text. Such an edit remembers the text in a
    // property, emptied again by the next accepted value; an edit without the mark is cleared on
    // refusal.
    const bool keeps = Sender->property(kKeepsRefusedText).toBool();
    if (!Error) {
        if (keeps)
            Sender->setProperty(kRefusedText, QString());
        // With type-ahead on, the text stays as typed. Unlike the grid check, this one hands back
        // only the display text and does not write the field itself.
        if (checked && !commonSettings().UseEditLookupItems && isStoredForm(ErrorText, DisplayValue))
            DisplayValue = ErrorText;
        return;
    }
    if (keeps)
        Sender->setProperty(kRefusedText, DisplayValue);
    // A hidden or disabled edit cannot take the focus, so it is left with its text.
    if (Sender->isEnabled() && Sender->isVisible()) {
        Sender->setFocus();
        // Selected text lets the user overwrite or correct the refused value.
        if (keeps)
            Sender->selectAll();
        else
            Sender->clear();
    }
}

void OpenLookupMaintenance(int LookupNumber)
{
    // Zero means the field carries no lookup, and the user is told. A number without a screen is
    // passed over silently.
    if (LookupNumber == 0) {
        core::ShowMessageDialog(QStringLiteral("No lookup assigned to this field"), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    const char *action = maintenanceAction(LookupNumber);
    if (!action)
        return;
    // Customers and customer assets are the two screens that may already be open behind a modal
    // form, so they are closed before the action opens them again. A record in edit stops the
    // whole call.
    if (LookupNumber == 1015
        && !makeRoomForScreen("frmCustomerMaster",
                              QStringLiteral("Sorry - You must close this screen first as a Customer is currently "
                                             "being edited")))
        return;
    if (LookupNumber == 3009
        && !makeRoomForScreen("frmCustomerAssets",
                              QStringLiteral("Sorry - You must close this screen first as a Customer Asset is "
                                             "currently being edited")))
        return;
    core::TdmModule *dm = core::dmModule();
    // A data module or action list that does not exist yet, or an action it does not know, means
    // nothing opens.
    if (ui::TAction *a = dm && dm->MainActions ? dm->MainActions->find(QString::fromLatin1(action)) : nullptr)
        a->execute();
}

void PopulateLookupStrings(int iLookupIndex, ui::ButtonEditorItem *Sender, const QString &ParamVal1,
                           ui::TButtonEdit *ActualSender)
{
    // An editor with no repository name shares no item, so its own list is filled. It starts from
    // the present items and is replaced only when FillLookupStrings answers true.
    if (ActualSender && ActualSender->repositoryName.isEmpty()) {
        // An editor with a list of its own.
        QStringList items = ActualSender->lookupItems();
        if (FillLookupStrings(iLookupIndex, ParamVal1, items))
            ActualSender->setLookupItems(items);
        return;
    }
    if (!Sender)
        return;
    // The shared item is filled first and then copied to the editor, so both hold the same list.
    FillLookupStrings(iLookupIndex, ParamVal1, Sender->lookupItems);
    if (ActualSender)
        ActualSender->setLookupItems(Sender->lookupItems);
}

void cxEditOnEnterOneButton(ui::TButtonEdit *Sender)
{
    if (Sender)
        fillOnEnter(Sender, lookupNumberOf(Sender->tag()), true, false);
}

void cxEditOnEnterTwoButton(ui::TButtonEdit *Sender)
{
    if (Sender)
        fillOnEnter(Sender, lookupNumberOf(Sender->tag()), true, false);
}

void cxEditOnEnterScan(ui::TButtonEdit *Sender)
{
    // Passes the editor itself, unlike the one-button and two-button entries, so
    // PopulateLookupStrings also sets that editor's list.
    if (Sender)
        fillOnEnter(Sender, lookupNumberOf(Sender->tag()), true, true);
}

void cxGridViewOnEditing(ui::TButtonEdit *Sender)
{
    Cell cell;
    // Needs no focus, unlike the form editors. Outside a grid cell nothing happens and no message
    // appears.
    if (Sender && cellOf(Sender, cell))
        fillOnEnter(Sender, lookupNumberOf(cell.tag), false, false);
}

QString PromptComputerName()
{
    // Stays blank unless the browser supplies a name; callers take blank as cancelled.
    QString name;
    core::BrowseForComputer(name);
    return name;
}

void ComputerBrowserPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    Q_UNUSED(AButtonIndex);
    if (!Sender)
        return;
    // The edit may be gone by the time the dialog closes.
    QPointer<ui::TButtonEdit> edit(Sender);
    const QString name = PromptComputerName();
    if (name.isEmpty() || !edit)
        return;
    Cell cell;
    // In a grid the name goes to the cell's field, on a form to the bound field or just the text.
    // The field is written before the text, and a bound edit without a field keeps its text.
    if (cellOf(edit, cell)) {
        writeChoice(cell, edit, name);
        return;
    }
    if (edit->isDataBound()) {
        db::Field *f = edit->field();
        if (!f) {
            core::ShowMessageDialog(QStringLiteral("Field is not Assigned!"), core::MsgKind::Error, ui::BtnOK);
            return;
        }
        core::RunHandler([&] {
            EnsureDataSetEditing(*edit->dataSet());
            f->setValue(name);
        });
    }
    edit->setText(name);
}

void DeQuoteTextPropertiesChange(QLineEdit *Sender)
{
    // Acts only while the edit has the focus, so a text loaded from a record is not altered.
    if (!Sender || Sender->text().trimmed().isEmpty() || !Sender->hasFocus())
        return;
    const int at = Sender->cursorPosition();
    QString text = Sender->text();
    // Only the character just before the cursor is looked at. Typing the apostrophe of "O'Neil"
    // puts the cursor at 2, position 1 holds it, and the text becomes "O`". An apostrophe further
    // left in a pasted text stays.
    if (at <= 0 || text.at(at - 1) != QLatin1Char('\''))
        return;
    text[at - 1] = QLatin1Char('`');
    // setText moves the cursor to the end and resets the modified mark. Both are put back, so
    // typing in the middle goes on where it was and the edit still counts as changed.
    const bool modified = Sender->isModified();
    Sender->setText(text);
    Sender->setCursorPosition(at);
    Sender->setModified(modified);
}

void GetTextBeforeCursor(const QLineEdit *Edit, QString &Text)
{
    // A null edit leaves Text as the caller set it.
    if (!Edit)
        return;
    if (!commonSettings().UseEditLookupItems) {
        Text = Edit->text();
        return;
    }
    // Type-ahead adds the rest of a match as selected text. With "AB" typed and completed to
    // "ABC100", the selection starts at 2 and the search text is "AB". Without a selection the
    // text up to the cursor counts.
    const int end = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
    Text = Edit->text().left(end);
}

void GetColumnFieldNameByTag(int Tag, const ui::TGridView *View, QString &FieldName)
{
    if (!View)
        return;
    // The first column with the tag wins. With none, FieldName is left as it was, so callers pass
    // in a blank name to recognise that case.
    for (const ui::TGridColumn *c : View->columns())
        if (c->tag() == Tag) {
            FieldName = c->fieldName();
            return;
        }
}

void GetRowFieldNameByTag(int Tag, const ui::TDBVerticalGrid *Grid, QString &FieldName)
{
    if (!Grid)
        return;
    // The same rule for rows: first match, and FieldName untouched when there is none.
    for (const ui::TVerticalGridRow *r : Grid->rows())
        if (r->tag() == Tag) {
            FieldName = r->fieldName();
            return;
        }
}

namespace {

// Lets core reach routines of this library through the CommonHost interface. The overrides answer
// true once they have passed the call on, whether or not the user chose anything;
// FillScreenReportsMenu hands back the routine's own answer.
class CommonRoutinesHost final : public core::CommonHost {
public:
    bool ClearLookupStringsCache() override
    {
        // The namespace has to be named: without it the call would find this member and recurse
        // without end.
        common::ClearLookupStringsCache();
        return true;
    }
    bool LoadDisplayDecimals() override
    {
        common::LoadDisplayDecimals();
        return true;
    }
    bool CompanyCurrencyFormatMask(QString &Mask) override
    {
        Mask = common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals());
        return true;
    }
    bool SelectFromSqlInquiry(const QString &SQL, const QString &Caption, const QString &ResultField, int Height,
                              int Width, const QString &ParamValue, QString &Result) override
    {
        common::SelectFromSqlInquiry(SQL, Caption, ResultField, Height, Width, false, ParamValue, false, false,
                                     Result);
        return true;
    }
    bool FillScreenReportsMenu(ui::TAction *Action) override { return common::FillScreenReportsMenu(Action); }
    bool ExportGrid(GridExport Format, QObject *Control, bool ToTemp, int ComponentKind, QString &FileName) override
    {
        // Xls and Xlsx share one routine and differ in a flag. The routines take FileName by the
        // caller's variable, while the answer here is true whatever the export did.
        switch (Format) {
        case GridExport::Xls:
        case GridExport::Xlsx:
            common::ExportGridToExcel(Control, Format == GridExport::Xlsx, ToTemp, ComponentKind, QString(), FileName);
            break;
        case GridExport::Html:
            common::ExportGridToHTML(Control, ToTemp, ComponentKind, QString(), FileName);
            break;
        case GridExport::Xml:
            common::ExportGridToXML(Control, ToTemp, ComponentKind, QString(), FileName);
            break;
        case GridExport::Csv:
            common::ExportGridToCSV(Control, ToTemp, ComponentKind, QString(), FileName);
            break;
        }
        return true;
    }
    bool CheckComboPropertiesInitPopup(bool Grid, ui::TCheckComboBox &Combo) override
    {
        // Grid and form combos each have their own set of routines; Grid chooses between them here
        // and in the two conversions below.
        Grid ? common::GridCheckComboPropertiesInitPopup(Combo) : common::StdCheckComboPropertiesInitPopup(Combo);
        return true;
    }
    bool CheckComboPropertiesStatesToEditValue(bool Grid, const ui::TCheckComboBox &Combo, QString &Value) override
    {
        Value = Grid ? common::GridCheckComboPropertiesStatesToEditValue(Combo)
                     : common::StdCheckComboPropertiesStatesToEditValue(Combo);
        return true;
    }
    bool CheckComboPropertiesEditValueToStates(bool Grid, ui::TCheckComboBox &Combo, const QVariant &Value) override
    {
        Grid ? common::GridCheckComboPropertiesEditValueToStates(Combo, Value)
             : common::StdCheckComboPropertiesEditValueToStates(Combo, Value);
        return true;
    }
    bool SelectAdditionalFieldValue(const QString &ModuleName, const QString &FieldName, QString &Value) override
    {
        common::SelectAdditionalFieldValue(ModuleName, FieldName, Value);
        return true;
    }
};

// Owns the registered items. The registry is handed bare pointers to them, so an item has to be
// unregistered before it leaves this list.
std::vector<std::unique_ptr<ui::ButtonEditorItem>> &installedLookupEditors()
{
    static std::vector<std::unique_ptr<ui::ButtonEditorItem>> items;
    return items;
}

std::unique_ptr<ui::ButtonEditorItem> buttonItem(const QString &name, int buttons)
{
    auto item = std::make_unique<ui::ButtonEditorItem>();
    item->name = name;
    item->buttons = buttons;
    // One blank caption per button. The first is also where paramSourceOf looks for a parameter
    // source, so it stays blank unless a field supplies one.
    item->buttonCaptions = QStringList(buttons, QString());
    return item;
}

using Edit = ui::TButtonEdit;
using Validator = void (*)(Edit *, QString &, QString &, bool &);

// The check of a typed text: true refuses it.
std::function<bool(Edit &, QString &, QString &)> validation(Validator handler)
{
    // Turns the handler's output flag into a return value. It starts as false, so a handler that
    // leaves early accepts the text.
    return [handler](Edit &edit, QString &displayValue, QString &errorText) {
        bool error = false;
        handler(&edit, displayValue, errorText, error);
        return error;
    };
}

} // namespace

core::CommonHost &commonHost()
{
    // Created on the first call and shared by later ones, so the reference may be kept.
    static CommonRoutinesHost host;
    return host;
}

void installLookupEditors()
{
    // Drops an earlier set first, so that a second call does not leave two items under one name.
    uninstallLookupEditors();
    const auto gridClick = [](Edit &e, int button) { GridOneButtonLookupPropertiesButtonClick(&e, button); };
    const auto formClick = [](Edit &e, int button) { EditTwoButtonLookupPropertiesButtonClick(&e, button); };
    const auto formChange = [](Edit &e) { EditTwoButtonLookupPropertiesChange(&e); };

    auto grid = buttonItem(core::kGridOneButtonLookup, 1);
    grid->buttonClick = gridClick;
    grid->validate = validation(GridOneButtonLookupPropertiesValidate);
    grid->enter = [](Edit &e) { cxGridViewOnEditing(&e); };

    // Has no enter handler and so no type-ahead list: nothing is typed here, and the value comes
    // from the button.
    auto gridReadOnly = buttonItem(core::kGridOneButtonLookupReadOnly, 1);
    gridReadOnly->readOnly = true;
    gridReadOnly->buttonClick = gridClick;
    gridReadOnly->validate = validation(GridOneButtonLookupPropertiesValidate);

    // Has neither a check nor a type-ahead list; only the button does anything.
    auto paramGrid = buttonItem(core::kParamGridOneButtonLookup, 1);
    paramGrid->buttonClick = [](Edit &e, int button) { ParamGridOneButtonLookupPropertiesButtonClick(&e, button); };

    // The form editors share one click, change and validate handler. The number of buttons
    // differs, and only an editor with a second one can send button index 1.
    auto twoButtons = buttonItem(core::kEditTwoButtonLookup, 2);
    twoButtons->validateOnEnter = false;
    twoButtons->buttonClick = formClick;
    twoButtons->change = formChange;
    twoButtons->validate = validation(EditTwoButtonLookupPropertiesValidate);
    twoButtons->enter = [](Edit &e) { cxEditOnEnterTwoButton(&e); };

    auto oneButton = buttonItem(core::kEditOneButtonLookup, 1);
    oneButton->validateOnEnter = false;
    oneButton->buttonClick = formClick;
    oneButton->change = formChange;
    oneButton->validate = validation(EditTwoButtonLookupPropertiesValidate);
    oneButton->enter = [](Edit &e) { cxEditOnEnterOneButton(&e); };

    // The repository name is what makes the shared click handler scan on the second button instead
    // of opening maintenance. No change or validate handler is set, so typed text is neither
    // altered nor checked by these routines.
    auto scan = buttonItem(core::kEditLookupAndScan, 2);
    scan->buttonCaptions = {QString(), QStringLiteral("Bar Code")};
    scan->validateOnEnter = false;
    scan->buttonClick = formClick;
    scan->enter = [](Edit &e) { cxEditOnEnterScan(&e); };

    // A plain text whose typed apostrophes become backticks.
    auto deQuote = buttonItem(core::kDeQuoteText, 0);
    deQuote->change = [](Edit &e) { DeQuoteTextPropertiesChange(&e); };

    // A computer's name, typed into the dialog its button opens.
    auto computer = buttonItem(core::kComputerBrowser, 1);
    computer->buttonClick = [](Edit &e, int button) { ComputerBrowserPropertiesButtonClick(&e, button); };

    auto &items = installedLookupEditors();
    // The loop goes over pointers because a unique_ptr cannot be copied into an initializer list.
    // After the move the local names are empty, so handlers have to be set above.
    for (auto *item : {&grid, &gridReadOnly, &paramGrid, &twoButtons, &oneButton, &scan, &deQuote, &computer})
        items.push_back(std::move(*item));
    // The registered addresses stay valid when the vector grows, because only the owning pointers
    // move and not the items.
    for (const auto &item : items)
        ui::registerButtonEditorItem(item.get());
}

void uninstallLookupEditors()
{
    auto &items = installedLookupEditors();
    // Unregistered before clear() destroys them, or the registry would be left pointing at freed
    // items. With nothing installed both steps do nothing, which lets installLookupEditors call
    // this first.
    for (const auto &item : items)
        ui::unregisterButtonEditorItem(item.get());
    items.clear();
}

} // namespace common
