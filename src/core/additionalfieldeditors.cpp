#include "core/additionalfieldeditors.h"

#include "core/commonhost.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <optional>

namespace core {

namespace {

// The module a builder gave a column or row, for its handlers.
const char *const kModuleProperty = "additionalFieldModule";

const QString kNotInList = QStringLiteral("The value you have entered is not one in the Values List for this field");

bool isAdditionalColumn(const QString &name)
{
    return name.contains(QLatin1String("ADDITIONALFIELD_")) || name.contains(QLatin1String("ADDITIONALDATEFIELD_"));
}

bool definitionsTableExists(db::Database &database, db::Transaction *read)
{
    return db::selectValue(database,
                           QStringLiteral("select first 1 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'ADDITIONALFIELDS'"),
                           {}, read)
        .isValid();
}

// The definition of one field, or none.
std::optional<AdditionalFieldDefinition> definitionOf(const QString &FieldAssignedTo, const QString &ModuleName)
{
    for (const AdditionalFieldDefinition &d : AdditionalFieldDefinitions(ModuleName))
        if (d.field.compare(FieldAssignedTo.trimmed(), Qt::CaseInsensitive) == 0)
            return d;
    return std::nullopt;
}

QStringList valueLines(const QString &values)
{
    return values.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// The select-list entries of a dataset's fields clause (top-level commas).
int selectListCount(const QString &fieldsClause)
{
    int depth = 0, count = fieldsClause.trimmed().isEmpty() ? 0 : 1;
    for (QChar c : fieldsClause) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            ++count;
    }
    return count;
}

// Every occurrence of Anchor (any letter case) followed by Insert.
QString insertAfterEach(const QString &text, const QString &anchor, const QString &insert)
{
    QString out;
    int from = 0;
    for (int at = text.indexOf(anchor, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(anchor, from, Qt::CaseInsensitive)) {
        out += text.mid(from, at - from + anchor.size()) + insert;
        from = at + anchor.size();
    }
    return out + text.mid(from);
}

// The module of a data-bound view or grid: Module for an in-memory table,
// else the dataset's first table's, after the dataset got its columns.
QString moduleOfSource(db::DataSet *dataSet, const QString &Module, const QObject *component)
{
    if (!dataSet)
        return Module;
    if (qobject_cast<db::MemTable *>(dataSet))
        return Module;
    AddAdditionalFieldsToDataSet(dataSet);
    const QString module = AdditionalFieldModuleOfTable(GetDataSetTableName(*dataSet, true), component);
    return module.isEmpty() ? Module : module;
}

ui::EditorProperties buttonEditor()
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::ButtonLookup;
    p.repositoryName = kAdditionalButtonEdit;
    return p;
}

// The column or row an editor sits in: its field and the module its
// builder gave it.
struct EditedCell {
    db::DataSet *dataSet = nullptr;
    int row = -1;
    QString field, module;
};

bool cellOfEditor(ui::TButtonEdit *edit, EditedCell &cell)
{
    QAbstractItemView *container = edit ? edit->containerView() : nullptr;
    if (!container)
        return false;
    const QModelIndex index = edit->containerIndex();
    if (ui::TGridView *view = ui::asGridView(container)) {
        ui::TGridColumn *column = view->column(index.column());
        if (!column)
            return false;
        cell = {view->dataSet(), index.row(), column->fieldName(), column->property(kModuleProperty).toString()};
        return true;
    }
    if (auto *grid = qobject_cast<ui::TDBVerticalGrid *>(container)) {
        ui::TVerticalGridRow *row = grid->rows().value(index.row());
        if (!row)
            return false;
        cell = {grid->dataSet(), -1, row->fieldName(), row->property(kModuleProperty).toString()};
        return true;
    }
    return false;
}

void bind(QObject *target, const QString &module)
{
    target->setProperty(kModuleProperty, module);
}

} // namespace

// ------------------------------------------------------------ module table

const QList<AdditionalFieldModule> &AdditionalFieldModules()
{
    static const QList<AdditionalFieldModule> modules{
        {QStringLiteral("Assembly Orders"), QStringLiteral("ASSEMBLYHEADER"), {}},
        {QStringLiteral("Job Orders"), QStringLiteral("JOBHEADER"), {}},
        {QStringLiteral("Sales Orders"), QStringLiteral("SALESHEADER"), {}},
        {QStringLiteral("Purchase Orders"), QStringLiteral("PURCHASEHEADER"), {}},
        {QStringLiteral("Items"), QStringLiteral("ITEMMASTER"), {}},
        {QStringLiteral("Descriptors"), QStringLiteral("DESCRIPTORMASTER"), {}},
        {QStringLiteral("Labour Codes"), QStringLiteral("LABOURMASTER"), {}},
        {QStringLiteral("Customers"), QStringLiteral("CUSTOMERMASTER"), {}},
        {QStringLiteral("Suppliers"), QStringLiteral("SUPPLIERMASTER"), {}},
        {QStringLiteral("Customer Assets"), QStringLiteral("CUSTOMERASSETMASTER"), {}},
        {QStringLiteral("Call Centre"), QStringLiteral("CALLNOTES"), {}},
        {QStringLiteral("Job Lines"), QStringLiteral("JOBLINES"), {}},
        {QStringLiteral("Job Tasks"), QStringLiteral("JOBTASKS"), {}},
        {QStringLiteral("POS Lines"), QStringLiteral("POSLINES"), {}},
        {QStringLiteral("Purchase Inv Lines"), QStringLiteral("PURCHASEINVOICELINES"), {}},
        {QStringLiteral("Purchase Invoices"), QStringLiteral("PURCHASEINVOICES"), {}},
        {QStringLiteral("Purchase Lines"), QStringLiteral("PURCHASELINES"), {}},
        {QStringLiteral("Purchase Rec Lines"), QStringLiteral("PURCHASERECEIPTLINES"), {}},
        {QStringLiteral("Purchase Receipts"), QStringLiteral("PURCHASERECEIPTS"), {}},
        {QStringLiteral("Purchase Shipments"), QStringLiteral("PURCHASESHIPMENTS"), {}},
        {QStringLiteral("Sales Inv Lines"), QStringLiteral("SALESINVOICELINES"), {}},
        {QStringLiteral("Sales Invoices"), QStringLiteral("SALESINVOICEHEADER"), {}},
        {QStringLiteral("Sales Lines"), QStringLiteral("SALESLINES"), {}},
        {QStringLiteral("Timesheet Lines"), QStringLiteral("TIMESHEETLINES"), {}},
        {QStringLiteral("BOM Lines"), QStringLiteral("BOMLINES"), {}},
        {QStringLiteral("Assembly Lines"), QStringLiteral("ASSEMBLYLINES"), {}},
        {QStringLiteral("Activity Events"), QStringLiteral("ACTIVITYMASTER"), {}},
        {QStringLiteral("Employees"), QStringLiteral("RESOURCEMASTER"), {}},
        {QStringLiteral("BOM Header"), QStringLiteral("BOMMASTER"), {}},
        {QStringLiteral("Company Assets"), QStringLiteral("RESOURCEMASTER"), QStringLiteral("frmAssets")},
        {QStringLiteral("Projects"), QStringLiteral("PROJECTMASTER"), {}},
        {QStringLiteral("Job Invoices"), QStringLiteral("JOBINVOICESCHEDULE"), {}},
        {QStringLiteral("Contacts"), QStringLiteral("CONTACTMASTER"), {}},
        {QStringLiteral("Sales Deliveries"), QStringLiteral("SALESDELIVERYHEADER"), {}},
        {QStringLiteral("Assembly Steps"), QStringLiteral("ASSEMBLYSTEPS"), {}},
        {QStringLiteral("BOM Steps"), QStringLiteral("BOMSTEPS"), {}},
        {QStringLiteral("Supplier Cat Lines"), QStringLiteral("CATALOGUELINES"), {}},
    };
    return modules;
}

QString AdditionalFieldModuleTable(const QString &ModuleName)
{
    for (const AdditionalFieldModule &m : AdditionalFieldModules())
        if (m.caption.compare(ModuleName.trimmed(), Qt::CaseInsensitive) == 0)
            return m.table;
    return QString();
}

QString AdditionalFieldModuleOfTable(const QString &TableName, const QObject *Component)
{
    // The form that owns the component (a top-level widget, or the
    // component's parent chain).
    QString form;
    if (auto *w = qobject_cast<const QWidget *>(Component))
        form = w->window()->objectName();
    else if (Component && Component->parent())
        form = Component->parent()->objectName();
    QString found;
    for (const AdditionalFieldModule &m : AdditionalFieldModules()) {
        if (m.table.compare(TableName.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (!m.form.isEmpty())
            return m.form.compare(form, Qt::CaseInsensitive) == 0 ? m.caption : found;
        if (found.isEmpty())
            found = m.caption;
        // A later module of the same table may be the form's own.
    }
    return found;
}

// ------------------------------------------------------------- definitions

QList<AdditionalFieldDefinition> AdditionalFieldDefinitions(const QString &ModuleName)
{
    QList<AdditionalFieldDefinition> list;
    TdmModule *dm = dmModule();
    if (!dm || ModuleName.trimmed().isEmpty() || !definitionsTableExists(*dm->IBDatabase, dm->ReadTransaction))
        return list;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select * from ADDITIONALFIELDS where MODULENAME=:MODULENAME order by SORTSEQUENCE"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("MODULENAME"), ModuleName);
    q.execute();
    while (q.next())
        list << AdditionalFieldDefinition{q.value(QStringLiteral("FIELDASSIGNEDTO")).toString().trimmed(),
                                          q.value(QStringLiteral("ADDFIELDCAPTION")).toString(),
                                          q.value(QStringLiteral("ADDFIELDTYPE")).toString().trimmed(),
                                          db::resolveBlob(q.value(QStringLiteral("ADDFIELDVALUES"))).toString()};
    return list;
}

QString AdditionalFieldType(const QString &FieldAssignedTo, const QString &ModuleName)
{
    const auto d = definitionOf(FieldAssignedTo, ModuleName);
    return d ? d->type : QString();
}

bool AdditionalFieldHasValues(const QString &FieldAssignedTo, const QString &ModuleName)
{
    const auto d = definitionOf(FieldAssignedTo, ModuleName);
    return d && !d->values.trimmed().isEmpty();
}

bool AdditionalFieldValueInList(const QString &Value, const QString &ModuleName, const QString &FieldAssignedTo)
{
    const auto d = definitionOf(FieldAssignedTo, ModuleName);
    if (!d)
        return false;
    const QString typed = Value.trimmed();
    for (const QString &line : valueLines(d->values))
        if (line.compare(typed, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- datasets

void AddAdditionalFieldsToDataSet(db::DataSet *DataSet)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(DataSet);
    // Only a dataset that names its columns can lack some; "*" reads all.
    if (!sql || sql->fieldsClause.trimmed().isEmpty() || sql->fieldsClause.contains(QLatin1Char('*')))
        return;
    // Several tables (a list or a join): no single table's columns to add.
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\b"), QRegularExpression::CaseInsensitiveOption);
    if (sql->fromClause.contains(QLatin1Char(',')) || sql->fromClause.contains(join))
        return;
    const QString tables = GetDataSetTableName(*sql, true);
    if (tables.isEmpty())
        return;
    const QStringList columns = GetTableColumnNames(tables);
    if (selectListCount(sql->fieldsClause) >= columns.size())
        return;
    const bool wasOpen = sql->isActive();
    if (wasOpen)
        sql->close();
    struct Reopen {
        db::SqlDataSet *ds;
        bool open;
        ~Reopen()
        {
            if (open && !ds->isActive())
                ds->open();
        }
    } reopen{sql, wasOpen};

    // The columns the select names already (the last word of each entry).
    QStringList present;
    for (const QString &entry : sql->fieldsClause.split(QLatin1Char(','))) {
        QString word = entry.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), -1);
        present << word.section(QLatin1Char('.'), -1).toUpper();
    }
    QString insertColumns, insertValues, updates;
    for (const QString &column : columns) {
        if (!isAdditionalColumn(column) || present.contains(column.toUpper()))
            continue;
        sql->fieldsClause += QStringLiteral(", ") + column;
        insertColumns += QStringLiteral("    ") + column + QStringLiteral(",\n");
        insertValues += QStringLiteral("    :") + column + QStringLiteral(",\n");
        updates += QStringLiteral("    ") + column + QStringLiteral(" = :") + column + QStringLiteral(",\n");
    }
    // The step screens post through statements of their own.
    static const QStringList stepTables{QStringLiteral("JOBTASKS"), QStringLiteral("BOMSTEPS"),
                                        QStringLiteral("ASSEMBLYSTEPS")};
    if (!insertColumns.isEmpty() && stepTables.contains(tables.toUpper())) {
        if (!sql->insertSql.isEmpty()) {
            sql->insertSql = insertAfterEach(sql->insertSql, tables + QLatin1Char('('), insertColumns);
            sql->insertSql = insertAfterEach(sql->insertSql, QStringLiteral("VALUES("), insertValues);
        }
        if (!sql->updateSql.isEmpty())
            sql->updateSql = insertAfterEach(sql->updateSql, QStringLiteral("SYSUNIQUEID = :SYSUNIQUEID,"), updates);
    }
}

// ----------------------------------------------------------------- editors

ui::EditorProperties GridViewGetPropertiesForEdit(const AdditionalFieldDefinition &Definition)
{
    ui::EditorProperties p = buttonEditor();
    if (!Definition.values.trimmed().isEmpty())
        return p;
    const QString type = Definition.type.trimmed().toUpper();
    ui::EditorProperties typed;
    if (type == QLatin1String("TEXT"))
        typed.kind = ui::EditorKind::Text;
    else if (type == QLatin1String("INTEGER")) {
        typed.kind = ui::EditorKind::Calc;
        typed.decimals = 0;
    } else if (type == QLatin1String("DECIMAL"))
        typed.kind = ui::EditorKind::Calc;
    else if (type == QLatin1String("CURRENCY")) {
        TdmModule *dm = dmModule();
        typed = dm && dm->Repository ? dm->Repository->CurrencyEditor : typed;
        typed.kind = ui::EditorKind::Currency;
    } else if (type == QLatin1String("YES/NO"))
        typed.kind = ui::EditorKind::CheckBox;
    else if (type == QLatin1String("DATE"))
        typed.kind = ui::EditorKind::Date;
    else if (type == QLatin1String("TIME"))
        typed.kind = ui::EditorKind::Time;
    else
        return p;
    return typed;
}

ui::EditorProperties VGAddFieldsGetEditingProperties(const AdditionalFieldDefinition &Definition)
{
    return GridViewGetPropertiesForEdit(Definition);
}

// The editor is chosen once per column or row as it is built: the
// definitions a screen shows do not change while it is open (a new field
// needs a restart), and the grids ask for a cell's editor at every paint.

void CreateAddGridColumns(ui::TGridView *GridView, const QString &UniqueKey, bool AllowFocus, const QString &Module)
{
    if (!GridView)
        return;
    const QString module = moduleOfSource(GridView->dataSet(), Module, GridView->widget());
    if (module.trimmed().isEmpty())
        return;
    for (const AdditionalFieldDefinition &d : AdditionalFieldDefinitions(module)) {
        const QString name = (QStringLiteral("cxColumn") + UniqueKey + d.field).toUpper();
        ui::TGridColumn *column = nullptr;
        for (ui::TGridColumn *c : GridView->columns())
            if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                column = c;
        if (!column) {
            column = GridView->addColumn(d.field, d.caption);
            column->setObjectName(name);
        }
        column->setFieldName(d.field);
        column->setCaption(d.caption);
        column->properties = GridViewGetPropertiesForEdit(d);
        column->readOnly = !AllowFocus;
        bind(column, module);
        column->setVisible(true);
    }
}

void CreateAddCardColumns(ui::TGridView *CardView, const QString &Module)
{
    if (!CardView)
        return;
    const QString module = moduleOfSource(CardView->dataSet(), Module, CardView->widget());
    if (module.trimmed().isEmpty())
        return;
    for (const AdditionalFieldDefinition &d : AdditionalFieldDefinitions(module)) {
        ui::TGridColumn *row = CardView->addColumn(d.field, d.caption);
        row->properties = GridViewGetPropertiesForEdit(d);
        bind(row, module);
    }
}

void CreateAddVGRows(ui::TDBVerticalGrid *VerticalGrid, const QString &Module)
{
    if (!VerticalGrid)
        return;
    const QString module = moduleOfSource(VerticalGrid->dataSet(), Module, VerticalGrid);
    if (module.trimmed().isEmpty())
        return;
    for (const AdditionalFieldDefinition &d : AdditionalFieldDefinitions(module)) {
        ui::TVerticalGridRow *row = VerticalGrid->addRow(d.field, d.caption);
        row->properties = VGAddFieldsGetEditingProperties(d);
        bind(row, module);
    }
    VerticalGrid->rowsChanged();
}

// ---------------------------------------------------------------- handlers

bool PickAdditionalFieldValue(ui::TButtonEdit *Sender, const QString &ModuleName, QString &FieldName, QString &Value)
{
    Value.clear();
    EditedCell cell;
    if (!cellOfEditor(Sender, cell))
        return false;
    FieldName = cell.field;
    const QString module = ModuleName.trimmed().isEmpty() ? cell.module : ModuleName;
    commonHost().SelectAdditionalFieldValue(module, FieldName, Value);
    return true;
}

void ValidateAdditionalFieldValue(ui::TButtonEdit *Edit, const QString &ModuleName, const QString &DisplayValue,
                                  bool &Error, QString &ErrorText)
{
    if (DisplayValue.trimmed().isEmpty() || !Edit)
        return;
    EditedCell cell;
    if (!cellOfEditor(Edit, cell))
        return;
    // A column an order screen declared itself: the module is the screen's.
    const QString module = !ModuleName.trimmed().isEmpty() ? ModuleName
        : !cell.module.isEmpty()                          ? cell.module
                                                          : OrderScreenAdditionalFieldModule(Edit->window(), false);
    if (module.isEmpty())
        return;
    if (!AdditionalFieldValueInList(DisplayValue, module, cell.field)) {
        Error = true;
        ErrorText = kNotInList;
    }
}

void GridViewButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    Q_UNUSED(AButtonIndex);
    EditedCell cell;
    if (!cellOfEditor(Sender, cell))
        return;
    QString field, value;
    QPointer<ui::TButtonEdit> alive(Sender);
    if (!PickAdditionalFieldValue(Sender, QString(), field, value) || value.trimmed().isEmpty())
        return;
    db::DataSet *ds = cell.dataSet;
    if (!ds || !ds->isActive())
        return;
    if (cell.row >= 0 && ds->recNo() != cell.row)
        ds->moveTo(cell.row);
    if (!ds->isEditing())
        ds->edit();
    if (db::Field *f = ds->findField(field))
        f->setValue(value);
    if (alive)
        alive->setText(value);
}

void VGAddFieldsButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    GridViewButtonClick(Sender, AButtonIndex);
}

void GridViewValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText, bool &Error)
{
    ValidateAdditionalFieldValue(Sender, QString(), DisplayValue, Error, ErrorText);
}

void VGAddFieldsValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText, bool &Error)
{
    GridViewValidate(Sender, DisplayValue, ErrorText, Error);
}

// -------------------------------------------------- order screens' lines

QString OrderScreenAdditionalFieldModule(const QWidget *Form, bool ButtonClick)
{
    if (!Form)
        return QString();
    const QString form = Form->objectName();
    const auto onSecondPage = [Form] {
        const auto *pages = Form->findChild<const QTabWidget *>(QStringLiteral("pcMaster"));
        return pages && pages->currentIndex() == 1;
    };
    static const QList<std::pair<const char *, const char *>> lines = {
        {"frmJobOrders", "Job Lines"},           {"frmSalesOrders", "Sales Lines"},
        {"frmBatchInvoicing", "Sales Inv Lines"}, {"frmPurchaseOrders", "Purchase Lines"},
        {"frmSalesDeliveries", "Sales Deliveries"}};
    for (const auto &[name, module] : lines)
        if (form == QLatin1String(name))
            return QLatin1String(module);
    if (form == QLatin1String("frmAssemblyOrders"))
        return onSecondPage() ? QStringLiteral("Assembly Steps") : QStringLiteral("Assembly Lines");
    if (form == QLatin1String("frmBillsofMaterial"))
        return ButtonClick && onSecondPage() ? QStringLiteral("BOM Steps") : QStringLiteral("BOM Lines");
    return QString();
}

ui::EditorProperties GridGetPropertiesForEdit(const QWidget *Form, const QString &FieldName)
{
    const QString module = OrderScreenAdditionalFieldModule(Form, false);
    AdditionalFieldDefinition definition{.field = FieldName};
    if (!module.isEmpty())
        for (const AdditionalFieldDefinition &d : AdditionalFieldDefinitions(module))
            if (d.field.compare(FieldName, Qt::CaseInsensitive) == 0)
                definition = d;
    return GridViewGetPropertiesForEdit(definition);
}

void AdditionalButtonEditPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex)
{
    Q_UNUSED(AButtonIndex);
    EditedCell cell;
    if (!cellOfEditor(Sender, cell) || cell.field.isEmpty())
        return;
    // The screen the editor is on is the active one while its button is
    // pressed.
    QWidget *form = Sender->window();
    const QString module = OrderScreenAdditionalFieldModule(form, true);
    if (module.isEmpty())
        return;
    // A delivery's fields are its header's: its lines do not hold them.
    const QString name = module == QLatin1String("Assembly Steps") ? QStringLiteral("qrySteps_")
        : module == QLatin1String("BOM Steps")                    ? QStringLiteral("qryAssemblySteps_")
        : module == QLatin1String("Sales Deliveries")             ? QStringLiteral("qryMasterEntry_")
                                                                  : QStringLiteral("qryDetailLines_");
    db::DataSet *ds = form->findChild<db::DataSet *>(name);
    if (!ds || !ds->isActive())
        return;
    QPointer<ui::TButtonEdit> alive(Sender);
    QString value;
    commonHost().SelectAdditionalFieldValue(module, cell.field, value);
    if (value.trimmed().isEmpty())
        return;
    if (!ds->isEditing())
        ds->edit();
    if (db::Field *f = ds->findField(cell.field))
        f->setValue(value);
    if (alive)
        alive->setText(value);
}

std::unique_ptr<ui::ButtonEditorItem> MakeAdditionalButtonEditItem()
{
    auto item = std::make_unique<ui::ButtonEditorItem>();
    item->name = kAdditionalButtonEdit;
    item->buttons = 1;
    // Columns of views and rows of vertical grids alike: the editor knows
    // which it sits in.
    // A column an order screen declared itself carries no module of a
    // builder: its screen decides where the value goes.
    item->buttonClick = [](ui::TButtonEdit &edit, int button) {
        EditedCell cell;
        if (cellOfEditor(&edit, cell) && cell.module.isEmpty())
            AdditionalButtonEditPropertiesButtonClick(&edit, button);
        else
            GridViewButtonClick(&edit, button);
    };
    item->validate = [](ui::TButtonEdit &edit, QString &displayValue, QString &errorText) {
        bool error = false;
        GridViewValidate(&edit, displayValue, errorText, error);
        return error;
    };
    return item;
}

} // namespace core
