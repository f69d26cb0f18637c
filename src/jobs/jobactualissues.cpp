/*
 * Runs a grid of issues recorded against the focused line of a job order, from the first default
 * values of a row to the refresh of the line's totals. The constructors find the grid and wrap it
 * in a captioned group; buildColumns then sets up the editors and bindEvents hooks the row set.
 * Row events pass through virtual methods to the named handlers, so a derived page can replace
 * single steps while sharing the rest. Editing depends on one shared state, the row set being in
 * Insert, which the cell rules, the button handlers and the post check each test. After a post or
 * a delete the order's actuals are recalculated and the line is read again.
 */
#include "jobs/jobactualissues.h"

#include "common/datasetops.h"
#include "common/itemhost.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/inventoryselection.h"
#include "documents/jobvalues.h"
#include "items/itemservices.h"
#include "jobs/frmjoborders.h"
#include "jobs/joborderlines.h"
#include "jobs/joborderlinespage.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace jobs {

namespace {

// These columns are addressed by fixed names, whereas the fields that differ between pages go
// through ActualFieldNames.
const QString kActualChargeable = QStringLiteral("Chargeable");
const QString kActualNonChargeCode = QStringLiteral("NONCHARGECODE");
const QString kActualChargeStyle = QStringLiteral("CHARGESTYLE");
const QString kActualNotes = QStringLiteral("RECORDEDNOTES");

// The columns that only show what another document wrote.
bool shownOnly(const QString &Field)
{
    return Field == QLatin1String("ISSUESOURCE") || Field == QLatin1String("RECEIPTNUMBER")
           || Field == QLatin1String("RECEIPTDESCRIPTION");
}

// The order of the table is the order of the columns on screen. A lookup of 0 means a column
// without a pick list, and 3000 gets extra parameters in buildColumns.
const QList<ActualColumn> &actualColumns()
{
    static const QList<ActualColumn> columns = {
        {"ACTUALDATE", "Date", 86},
        {"CODETYPE", "Code Type", 96},
        {"LINECODE", "Code", 96},
        {"ACTUALQTY", "Qty", 56},
        {"ACTUALUNIT", "Unit", 44, 3000},
        {"ACTUALUNITCOST", "Unit Cost", 62},
        {"EMPLOYEENAME", "Employee", 100, 1040},
        {"EMPLOYEERATESCALE", "Rate Scale", 66, 1078},
        {"CHARGESTYLE", "Charge Style", 80},
        {"NONCHARGECODE", "Non-Charge Code", 76},
        {"ACTUALWAREHOUSE", "Warehouse", 66, 1059},
        {"ACTUALLOCATION", "Location", 60, 1003},
    };
    // Joined on the first call rather than at program start, so it does not depend on the order in
    // which static objects are built. The reference returned stays valid afterwards.
    static const QList<ActualColumn> all = columns + ActualIssueTailColumns();
    return all;
}

} // namespace

const QList<ActualColumn> &ActualIssueTailColumns()
{
    static const QList<ActualColumn> columns = {
        {"SERIALNO", "Serial No", 60},
        {"EXPIRYDATE", "Expiry Date", 66},
        {"BATCHNO", "Batch No", 60, 1011},
        {"REVISIONNO", "Revision No", 60, 1112},
        {"ITEMGRADE", "Grade", 50, 1013},
        {"ITEMCOLOUR", "Colour", 50, 1012},
        {"ITEMSIZE", "Size", 44, 1014},
        {"ISSUESOURCE", "Issue Source", 56},
        {"RECEIPTNUMBER", "Issue No", 50},
        {"RECEIPTDESCRIPTION", "Issue Description", 100},
        {"RECORDEDNOTES", "Recorded Notes", 96},
        {"TOCONTAINERID", "To Container ID", 62, 1262},
    };
    return columns;
}

int NonChargeCodeLookup(const QString &ChargeStyle)
{
    if (ChargeStyle == QLatin1String("Warranty"))
        return 1070;
    if (ChargeStyle == QLatin1String("Contract"))
        return 1067;
    if (ChargeStyle == QLatin1String("Non-Charge"))
        return 1129;
    // "Chargeable", an empty style and unknown text all end here; the button handler takes 0 as
    // "open no list".
    return 0;
}

int MobilityNameLookup(const QString &TeamOrEmployee)
{
    return TeamOrEmployee == QLatin1String("Employee") ? 1040 : 1201;
}

bool ActualCellEditable(const ActualCellState &State, const ActualFieldNames &Names, const QString &Field)
{
    // What was stored moved stock as it was: nothing of it changes here.
    if (!State.Inserting || shownOnly(Field))
        return false;
    // The test is for inequality, so a row whose charge style is still empty can take a code too.
    if (Field == kActualNonChargeCode)
        return State.ChargeStyle != kActualChargeable;
    const bool item = State.CodeType == kJobItemCode;
    if (Field == Names.Warehouse || Field == Names.Location)
        return item;
    // Tracked may be unset, and calling an empty std::function throws, so it is tested first. For
    // example, BATCHNO on an item row opens only if Tracked("BATCHNO") is true; on a labour row it
    // stays closed without asking.
    if (common::IsTrackingFieldName(Field))
        return item && State.Tracked && State.Tracked(Field);
    // With the flag off, as on the ordinary page, the unit cost falls through to the final return
    // and can be typed for every code type.
    if (Field == Names.UnitCost && State.CostOnlyForDescriptors)
        return State.CodeType == kJobDescriptorCode;
    return true;
}

// The checks run in the order a row is filled in, so the user hears of the first gap only. A row
// with neither type nor code gets the code type message. Blanks count as empty.
const char *StockSelectionRefusal(const QString &CodeType, const QString &Code, const QString &ChargeStyle,
                                  const QString &NonChargeCode)
{
    if (CodeType.trimmed().isEmpty())
        return kActualSelectACodeType;
    if (Code.trimmed().isEmpty())
        return kActualEnterACode;
    // "Warranty" and "Contract" pass without a code; only "Non-Charge" insists on one.
    if (ChargeStyle == QLatin1String("Non-Charge") && NonChargeCode.trimmed().isEmpty())
        return kActualEnterANoChargeCode;
    return nullptr;
}

// ------------------------------------------------------------ the controller

TJobActualIssues::TJobActualIssues(TfrmJobOrders *Screen)
    : TJobActualIssues(Screen, Screen->qryActualIssues_, QStringLiteral("ActualIssues"),
                       {QStringLiteral("ACTUALDATE"), QStringLiteral("CODETYPE"), QStringLiteral("LINECODE"),
                        QStringLiteral("ACTUALQTY"), QStringLiteral("ACTUALUNIT"), QStringLiteral("ACTUALUNITCOST"),
                        QStringLiteral("ACTUALWAREHOUSE"), QStringLiteral("ACTUALLOCATION")},
                       documents::JobActualIssues, false)
{
    // m_view is null when there are no rows or no grid of the expected name. The controller then
    // exists but is bound to nothing, and view() returns null.
    if (!m_view)
        return;
    m_view->setTag(8002);
    // The columns take their names from m_names and their rows from m_rows, both already set by
    // the delegated constructor.
    buildColumns(actualColumns());
    bindEvents();
}

// Only finds and wraps the grid. It calls neither buildColumns nor bindEvents, so a derived class
// has to call both itself, after testing m_view.
TJobActualIssues::TJobActualIssues(TfrmJobOrders *Screen, db::SqlDataSet *Rows, const QString &PageName,
                                   const ActualFieldNames &Names, int SelectionMode, bool CostOnlyForDescriptors)
    : QObject(Screen), m_screen(Screen), m_rows(Rows), m_names(Names), m_selectionMode(SelectionMode),
      m_costOnlyForDescriptors(CostOnlyForDescriptors)
{
    // Widgets are found by object name built from PageName: "ActualIssues" gives
    // DBViewActualIssues for the view and tsActualIssues for the page, and the new group is named
    // grpActualIssues.
    m_view = Rows ? Screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView") + PageName) : nullptr;
    if (!m_view)
        return;
    // The grid sits in a group captioned with the focused line's number.
    QWidget *grid = m_view->grid();
    QWidget *page = Screen->findChild<QWidget *>(QStringLiteral("ts") + PageName);
    if (grid && page && page->layout()) {
        m_group = new QGroupBox(QStringLiteral("Line No:"), page);
        m_group->setObjectName(QStringLiteral("grp") + PageName);
        auto *inner = new QVBoxLayout(m_group);
        inner->setContentsMargins(2, 2, 2, 2);
        auto *l = qobject_cast<QBoxLayout *>(page->layout());
        // The position is read before the grid is removed, so that the group takes the same place
        // among the page's other widgets. A layout that is not a box layout, or does not hold the
        // grid directly, gets the group at its end.
        const int at = l ? l->indexOf(grid) : -1;
        if (l && at >= 0) {
            l->removeWidget(grid);
            l->insertWidget(at, m_group, 1);
        } else {
            page->layout()->addWidget(m_group);
        }
        inner->addWidget(grid);
        // Qt makes a widget invisible when its parent changes, so it has to be shown again.
        grid->show();
    }
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

// The items were registered by raw pointer, so they must leave the registry before the unique_ptr
// members free them. An item is null when its column was not on the page.
TJobActualIssues::~TJobActualIssues()
{
    for (const auto *item : {&m_codeItem, &m_qtyItem, &m_nonChargeItem})
        if (*item)
            ui::unregisterButtonEditorItem(item->get());
}

void TJobActualIssues::buildColumns(const QList<ActualColumn> &Columns)
{
    ui::TGridDBTableView *v = m_view;
    v->clearColumns();
    // Two-line captions let the page's many columns fit the screen.
    v->wrapHeaderCaptions(2);
    const QString rowsName = m_rows->objectName();
    for (const ActualColumn &c : Columns) {
        const QString field = QLatin1String(c.field);
        ui::TGridColumn *col = v->addColumn(field, QLatin1String(c.caption), c.width, c.lookup);
        // This lookup is told which row set and code field it depends on. With a row set named R
        // and the code field LINECODE the parameter text is "DS1;R;LINECODE;".
        if (c.lookup == 3000)
            col->properties = core::RepositoryEditor(core::kGridOneButtonLookup,
                                                     QStringLiteral("DS1;%1;%2;").arg(rowsName, m_names.Code));
        else if (c.lookup)
            col->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
        if (shownOnly(field))
            col->readOnly = true;
        // The editor kinds are set after the lookup branch because that branch assigns the whole
        // properties object and would wipe a kind set before it.
        if (field == kActualNotes)
            col->properties.kind = ui::EditorKind::Memo;
        if (field == m_names.Date || field == QLatin1String("EXPIRYDATE"))
            col->properties.kind = ui::EditorKind::Date;
        if (field == m_names.Qty || field == m_names.UnitCost)
            col->properties.kind = ui::EditorKind::Calc;
        // Asked for each cell, so columns open and close as the row's code type and charge style
        // change. The field name is captured by value because the loop variable is gone by the
        // time the grid asks.
        col->cellStyle = [this, field](int Row, ui::TGridColumn::CellStyle &s) {
            s.readOnly = !DBViewActualIssuesEditing(Row, field);
        };
    }
    // Creates the item, keeps it in the member passed in and registers it. The click is stored by
    // value, as it runs long after this function has returned.
    const auto buttonItem = [](std::unique_ptr<ui::ButtonEditorItem> &Item, const QString &Name,
                               std::function<void()> Click) {
        Item = std::make_unique<ui::ButtonEditorItem>();
        Item->name = Name;
        Item->buttonClick = [Click](ui::TButtonEdit &, int) { core::RunHandler(Click); };
        ui::registerButtonEditorItem(Item.get());
    };
    // The controller's address makes the item names unique; two controllers on one screen would
    // otherwise register the same names.
    const QString own = QString::number(quintptr(this));
    if (ui::TGridColumn *type = v->columnByFieldName(m_names.CodeType)) {
        type->properties.kind = ui::EditorKind::Combo;
        type->properties.dropDownListOnly = true;
        type->properties.items = {kJobItemCode, kJobDescriptorCode, kJobLabourCode, kCatalogueCode};
        // "Free Form" is offered only where the code type field is CODETYPE; a page with another
        // field name gets the four coded types.
        if (m_names.CodeType == QLatin1String("CODETYPE"))
            type->properties.items << QStringLiteral("Free Form");
    }
    if (ui::TGridColumn *style = v->columnByFieldName(kActualChargeStyle)) {
        style->properties.kind = ui::EditorKind::Combo;
        style->properties.dropDownListOnly = true;
        style->properties.items = {kActualChargeable, QStringLiteral("Warranty"), QStringLiteral("Contract"),
                                   QStringLiteral("Non-Charge")};
    }
    if (ui::TGridColumn *code = v->columnByFieldName(m_names.Code)) {
        buttonItem(m_codeItem, QStringLiteral("JobActualCode") + own, [this] { codeButtonClick(); });
        code->properties.kind = ui::EditorKind::ButtonLookup;
        code->properties.repositoryName = m_codeItem->name;
        // The row number is ignored: m_codeButton describes the focused row, and the whole column
        // follows it. Without the button the cell becomes a plain text editor, so both the kind
        // and the repository name are reset.
        code->rowProperties = [this](int, ui::EditorProperties &p) {
            if (!m_codeButton) {
                p.kind = ui::EditorKind::Text;
                p.repositoryName.clear();
            }
        };
    }
    if (ui::TGridColumn *unit = v->columnByFieldName(m_names.Unit))
        unit->rowProperties = [this](int, ui::EditorProperties &p) {
            if (!m_unitButton) {
                p.kind = ui::EditorKind::Text;
                p.repositoryName.clear();
            }
        };
    if (ui::TGridColumn *qty = v->columnByFieldName(m_names.Qty)) {
        buttonItem(m_qtyItem, QStringLiteral("JobActualQty") + own, [this] { openStockSelection(); });
        qty->properties.kind = ui::EditorKind::ButtonLookup;
        qty->properties.repositoryName = m_qtyItem->name;
        // The stock selection belongs to an item being entered; any other
        // row takes a number.
        qty->rowProperties = [this](int Row, ui::EditorProperties &p) {
            // Returning early leaves the button editor set above in place. The row must be the
            // current one, in Insert and of the item type; a labour row being entered, for
            // instance, gets the calculator instead.
            if (Row == m_rows->recNo() && inserting() && text(*m_rows, m_names.CodeType) == kJobItemCode)
                return;
            p.kind = ui::EditorKind::Calc;
            p.repositoryName.clear();
        };
    }
    if (ui::TGridColumn *nonCharge = v->columnByFieldName(kActualNonChargeCode)) {
        buttonItem(m_nonChargeItem, QStringLiteral("JobActualNonCharge") + own,
                   [this] { DBViewActualIssuesNONCHARGECODEPropertiesButtonClick(); });
        nonCharge->properties.kind = ui::EditorKind::ButtonLookup;
        nonCharge->properties.repositoryName = m_nonChargeItem->name;
    }
}

void TJobActualIssues::bindEvents()
{
    db::SqlDataSet *rows = m_rows;
    // The handler already on the row set is kept and run first, so the values written by newRecord
    // come last and win.
    rows->onNewRecord = [this, next = rows->onNewRecord](db::DataSet &Row) {
        if (next)
            next(Row);
        newRecord(Row);
    };
    // Field change, before post and after post replace any earlier handler instead of calling it,
    // unlike the new-record and after-delete hooks.
    rows->onFieldChange = [this](db::DataSet &Row, db::Field &F) { fieldChanged(Row, F.name()); };
    rows->beforePost = [this](db::DataSet &Row) { beforePost(Row); };
    rows->afterPost = [this](db::DataSet &) { afterPost(); };
    // A deleted actual takes its quantity and cost off the line as well.
    rows->afterDelete = [this, next = rows->afterDelete](db::DataSet &Row) {
        if (next)
            next(Row);
        // Calls the named handler and not the virtual afterPost, so a delete refreshes the line
        // this way even in a class that overrides afterPost.
        qryActualIssues_AfterPost();
    };
    // The buttons of the code and unit follow the focused row's type.
    const auto follow = [this] {
        // The empty field name tells fieldChanged that the row moved and no value changed, so
        // nothing is cleared.
        if (m_rows->isActive() && m_rows->recNo() >= 0)
            fieldChanged(*m_rows, QString());
    };
    connect(rows, &db::DataSet::currentRowChanged, this, follow);
    // Old or New is null when the focus enters or leaves the application, so switching to another
    // program does not end the row. Moves between cells and their editors stay inside the grid and
    // are ignored too.
    if (QWidget *grid = m_view->grid())
        connect(qApp, &QApplication::focusChanged, this, [this, grid](QWidget *Old, QWidget *New) {
            // A pick list or the stock selection over the screen is not
            // leaving the grid: the row waits for what it brings.
            if (Old && New && grid->isAncestorOf(Old) && !grid->isAncestorOf(New) && New->window() == grid->window())
                core::RunHandler([this] { gridLeft(); });
        });
    connect(m_screen->qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { UpdateLineCaption(); });
    connect(m_screen->qryDetailLines_, &db::DataSet::opened, this, [this] { UpdateLineCaption(); });
}

// ------------------------------------------------------------ reads

db::SqlDataSet &TJobActualIssues::lines() const
{
    // m_screen turns null once the screen is destroyed, and neither this method nor header() tests
    // it. Code that may run late, such as the refresh after a post, must check m_screen first.
    return *m_screen->qryDetailLines_;
}

db::DataSet &TJobActualIssues::header() const
{
    return *m_screen->qryMasterEntry_;
}

QString TJobActualIssues::orderNumber() const
{
    return common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
}

QString TJobActualIssues::text(db::DataSet &Row, const QString &Field) const
{
    // An inactive row set or a missing field gives an empty string, so callers can compare the
    // result without checking either first.
    db::Field *f = Row.isActive() ? Row.findField(Field) : nullptr;
    return f ? f->asString() : QString();
}

bool TJobActualIssues::inserting() const
{
    return m_rows && m_rows->state() == db::DataSetState::Insert;
}

void TJobActualIssues::UpdateLineCaption()
{
    if (!m_group || !m_screen)
        return;
    db::SqlDataSet &l = lines();
    const bool onLine = l.isActive() && l.recNo() >= 0;
    m_group->setTitle(QStringLiteral("Line No: ") + (onLine ? text(l, QStringLiteral("LINENUMBER")) : QString()));
}

void TJobActualIssues::setItemPlaces(db::DataSet &Row, const QString &ItemCode)
{
    db::DataSet &h = header();
    QString warehouse, location;
    // The override flag on the job's header decides alone: when it is set, the header's two places
    // are used even if they are empty, and the item's own are not consulted.
    if (h.fieldByName(QStringLiteral("OVERRIDELOCATIONS")).asBool()) {
        warehouse = text(h, QStringLiteral("DEFAULTISSUEWAREHOUSE"));
        location = text(h, QStringLiteral("DEFAULTISSUELOCATION"));
    } else {
        // The call also returns receipt places; they are needed only to complete its arguments and
        // are dropped.
        QString receiptWarehouse, receiptLocation;
        items::GetItemSiteWarehouseLocationForOrder(ItemCode, text(h, QStringLiteral("SITENAME")),
                                                    QStringLiteral("Job"), orderNumber(), warehouse, location,
                                                    receiptWarehouse, receiptLocation);
    }
    Row.fieldByName(m_names.Warehouse).setValue(warehouse);
    Row.fieldByName(m_names.Location).setValue(location);
}

void TJobActualIssues::focusCell(const QString &Field)
{
    // Deferred to the next pass of the event loop, so the row being created is complete before its
    // cell opens. The row may be cancelled in between, which is why every condition is tested
    // inside the timer and not before it.
    QTimer::singleShot(0, this, [this, Field] {
        if (!m_view || !m_view->isVisible() || !m_view->isEnabled() || !m_rows->isEditing())
            return;
        ui::TGridColumn *c = m_view->columnByFieldName(Field);
        const int column = c ? int(m_view->columns().indexOf(c)) : -1;
        if (column < 0 || m_rows->recNo() < 0)
            return;
        // The record number serves directly as the model's row, the same match that
        // DBViewActualIssuesEditing relies on.
        const QModelIndex at = m_view->model()->index(m_rows->recNo(), column);
        m_view->setFocus();
        m_view->setCurrentIndex(at);
        m_view->edit(at);
        if (auto *editor = qobject_cast<QLineEdit *>(m_view->indexWidget(at)))
            editor->selectAll();
    });
}

// ------------------------------------------------------------ handlers

void TJobActualIssues::qryActualIssues_NewRecord(db::DataSet &Actual)
{
    // Without a focused job line there is nothing to copy, and the new row keeps whatever it
    // already has.
    db::SqlDataSet &l = lines();
    if (l.recNo() < 0)
        return;
    const QString order = text(l, QStringLiteral("ORDERNUMBER"));
    // A batch posting may have left the job's figures held.
    documents::UnblockJobRecalculation(order);
    const QString type = text(l, QStringLiteral("CODETYPE"));
    const QString code = text(l, QStringLiteral("LINECODE"));
    const QString unit = text(l, QStringLiteral("LINEUNIT"));
    const QString site = text(header(), QStringLiteral("SITENAME"));
    // Writes by literal field name, so these defaults fit only rows with the ordinary page's
    // names; places and focus go through m_names.
    const auto set = [&Actual](const char *Field, const QVariant &Value) {
        Actual.fieldByName(QLatin1String(Field)).setValue(Value);
    };
    set("ORDERNUMBER", order);
    set("TASKNAME", l.fieldByName(QStringLiteral("TASKNAME")).value());
    set("ACTUALUNIT", unit);
    set("ACTUALDATE", QDate::currentDate());
    set("CODETYPE", type);
    set("LINECODE", code);
    set("CHARGESTYLE", kActualChargeable);
    set("ISSUESOURCE", QStringLiteral("Manual"));
    // Stays a default-built Decimal for types that neither branch below covers, and is stored as
    // such.
    db::Decimal cost;
    if (type == kJobItemCode) {
        setItemPlaces(Actual, code);
        // Only items are costed by the system's inventory cost method; descriptors and labour pass
        // no method.
        cost = items::GetJobLineCost(type, code, unit, site, core::GetSystemMasterValue(QStringLiteral("INVENTORYCOSTMETHOD")));
    } else if (type == kJobDescriptorCode || type == kJobLabourCode) {
        cost = items::GetJobLineCost(type, code, unit, site, QString());
    }
    set("ACTUALUNITCOST", QVariant::fromValue(cost));
    // The rate scale is one of the inputs to the hourly cost that is worked out when the row is
    // posted.
    if (type == kJobLabourCode)
        set("EMPLOYEERATESCALE", core::GetSystemMasterValue(QStringLiteral("DEFAULTRATESCALE")));
    // The quantity is the one value the line cannot supply, so typing starts there.
    focusCell(m_names.Qty);
}

void TJobActualIssues::qryActualIssues_CODETYPEChange(db::DataSet &Actual)
{
    const QString type = text(Actual, m_names.CodeType);
    // Code and unit are cleared only in Edit state. qryActualIssues_NewRecord writes the unit
    // before the type, so clearing during Insert would throw away a default it had just set.
    if (Actual.state() == db::DataSetState::Edit) {
        Actual.fieldByName(m_names.Code).setValue(QVariant());
        Actual.fieldByName(m_names.Unit).setValue(QVariant());
    }
    showCodeTypeButtons(type);
}

// For a type not listed the flags carry over from the row before: coming from an item row both
// buttons stay, coming from a labour row only the code button does.
void TJobActualIssues::showCodeTypeButtons(const QString &CodeType)
{
    // A free-form code keeps the buttons as they were.
    if (CodeType == kJobItemCode) {
        m_codeButton = m_unitButton = true;
    } else if (CodeType == kJobDescriptorCode || CodeType == kJobLabourCode || CodeType == QLatin1String("Kitset Code")
               || CodeType == kTaskBillCode || CodeType == kCatalogueCode) {
        m_codeButton = true;
        m_unitButton = false;
    }
}

void TJobActualIssues::DBViewActualIssuesLINECODEPropertiesButtonClick()
{
    db::SqlDataSet &a = *m_rows;
    // A stored actual keeps its code.
    if (!inserting())
        return;
    // Ties each code type to its pick list and to the master table that supplies the unit. A type
    // without an entry, such as a catalogue code, matches nothing in the loop and leaves the row
    // as it is.
    const struct {
        QString type;
        int lookup;
        const char *table, *key, *unit;
    } kinds[] = {{kJobItemCode, 1004, "ITEMMASTER", "ITEMCODE", "ITEMUNIT"},
                 {kJobDescriptorCode, 1010, "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT"},
                 {kJobLabourCode, 1063, "LABOURMASTER", "LABOURCODE", "LABOURUNIT"}};
    const QString type = text(a, m_names.CodeType);
    for (const auto &k : kinds) {
        if (k.type != type)
            continue;
        const QString code = common::GetLookupValue(k.lookup);
        // An empty result means nothing was picked, and the row is left untouched.
        if (code.isEmpty())
            return;
        common::EnsureDataSetEditing(a);
        a.fieldByName(m_names.Code).setValue(code);
        // 1004 is the item list, so only items get issue places; descriptors and labour skip this.
        if (k.lookup == 1004)
            setItemPlaces(a, code);
        // The unit always comes from the master of the code just picked, replacing the one copied
        // from the job line.
        a.fieldByName(m_names.Unit)
            .setValue(core::GetFieldValueByKey(QLatin1String(k.table), QLatin1String(k.unit), code,
                                               QLatin1String(k.key), true));
        return;
    }
}

void TJobActualIssues::DBViewActualIssuesNONCHARGECODEPropertiesButtonClick()
{
    if (!inserting())
        return;
    // "Chargeable" gives 0 here, so the button does nothing for it.
    const int lookup = NonChargeCodeLookup(text(*m_rows, kActualChargeStyle));
    if (!lookup)
        return;
    const QString code = common::GetLookupValue(lookup);
    if (code.isEmpty())
        return;
    common::EnsureDataSetEditing(*m_rows);
    m_rows->fieldByName(kActualNonChargeCode).setValue(code);
}

void TJobActualIssues::DBViewActualIssuesACTUALQTYPropertiesButtonClick()
{
    openStockSelection();
}

void TJobActualIssues::openStockSelection()
{
    db::SqlDataSet &a = *m_rows;
    if (!a.isActive() || !inserting())
        return;
    // The refusal is null when the row is complete enough; otherwise its text is shown and the
    // selection does not open.
    if (const char *refusal = StockSelectionRefusal(text(a, m_names.CodeType), text(a, m_names.Code),
                                                    text(a, kActualChargeStyle), text(a, kActualNonChargeCode))) {
        core::ShowMessageDialog(QLatin1String(refusal), core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    documents::SelectInventory(text(a, m_names.Code), text(a, m_names.Unit), &a, m_selectionMode);
}

bool TJobActualIssues::DBViewActualIssuesEditing(int Row, const QString &Field) const
{
    db::SqlDataSet &a = *m_rows;
    ActualCellState s;
    // The row set has one current record, so in Insert state only the grid row with that number is
    // open; every other row is read-only at once.
    s.Inserting = inserting() && Row == a.recNo();
    if (!s.Inserting)
        return false;
    s.CodeType = a.fieldByName(m_names.CodeType).asString();
    // The charge style column is optional. Where it is absent the style stays empty, and the rules
    // treat that as "not Chargeable".
    if (db::Field *style = a.findField(kActualChargeStyle))
        s.ChargeStyle = style->asString();
    const QString code = a.fieldByName(m_names.Code).asString();
    // The item is looked up only when the rules reach a tracking column, not for every cell drawn.
    // With no code entered yet, nothing counts as tracked.
    s.Tracked = [code](const QString &Tracking) { return !code.isEmpty() && items::ItemTrackedForField(Tracking, code); };
    s.CostOnlyForDescriptors = m_costOnlyForDescriptors;
    return ActualCellEditable(s, m_names, Field);
}

void TJobActualIssues::qryActualIssues_BeforePost(db::DataSet &Actual)
{
    // A stored actual is never rewritten here: its stock moved once.
    if (Actual.state() != db::DataSetState::Insert)
        throw db::Abort();
    // The message comes first, then the abort stops the post and leaves the row in entry for the
    // user to complete.
    if (text(Actual, m_names.Code).trimmed().isEmpty()) {
        core::ShowMessageDialog(QLatin1String(kActualEnterACode), core::MsgKind::Warning, ui::BtnOK);
        throw db::Abort();
    }
    // The type tested is the job line's. On a labour line the cost is taken from the employee,
    // rate scale and code as they stand now, replacing whatever cost the row held, so later
    // changes to those three still count.
    if (text(lines(), QStringLiteral("CODETYPE")) == kJobLabourCode)
        Actual.fieldByName(m_names.UnitCost)
            .setValue(QVariant::fromValue(items::GetEmployeeHourlyCost(text(Actual, QStringLiteral("EMPLOYEENAME")),
                                                                       text(Actual, QStringLiteral("EMPLOYEERATESCALE")),
                                                                       text(Actual, m_names.Code))));
}

void TJobActualIssues::qryActualIssues_AfterPost()
{
    // The line's actual quantities and costs are the database's: read once
    // they are committed, after the stock selection's unit of work when the
    // actual is one of its rows.
    const auto refresh = [this] {
        // The refresh may run from a timer, by which time the screen can be gone.
        if (!m_screen)
            return;
        // The line's totals are worked out from its actuals and issues
        // here, once they are stored, so the line shows them at once.
        if (const QString order = orderNumber(); !order.isEmpty()) {
            // The recalculation has to come before refreshRecord, which would otherwise read the
            // old totals back into the line.
            documents::RecalculateJobActuals(order);
            documents::RecalculateJobActualsValue(order);
        }
        db::SqlDataSet &l = lines();
        // The line is read again only in Browse state, so values being typed into it are not
        // overwritten.
        if (l.isActive() && l.state() == db::DataSetState::Browse && l.recNo() >= 0)
            l.refreshRecord();
        if (m_screen->Lines)
            m_screen->Lines->RefreshLineControls();
    };
    // With no transaction object, or none in a unit of work, the refresh runs at once. Otherwise
    // it waits for the event loop, and having this object as context drops it if the controller is
    // destroyed first.
    if (db::Transaction *t = m_rows->updateTransaction(); t && t->inUnitOfWork())
        QTimer::singleShot(0, this, [refresh] { core::RunHandler(refresh); });
    else
        refresh();
}

void TJobActualIssues::cxGridActualIssuesExit()
{
    db::SqlDataSet &a = *m_rows;
    if (!m_screen || !a.isEditing())
        return;
    // A row in edit that is not new is put back without asking, since beforePost would refuse it
    // anyway.
    if (!inserting()) {
        a.cancel();
        return;
    }
    // Any quantity but zero is posted, negative ones included: -2 goes to the post, 0 to the
    // confirmed cancel.
    if (a.fieldByName(m_names.Qty).asDouble() != 0)
        common::PostDataSetWithRetry(a);
    else
        common::CancelDataSetWithConfirm(a);
}

// ------------------------------------------------------------ the ordinary page's own

void TJobActualIssues::newRecord(db::DataSet &Row)
{
    // Like the other hooks below, this only forwards. Events and buttons call the hook, so an
    // override changes that one step and can still call the public handler for the shared part.
    qryActualIssues_NewRecord(Row);
}

void TJobActualIssues::fieldChanged(db::DataSet &Row, const QString &Field)
{
    // Moving to a row (no field) shows its type's buttons, clearing nothing.
    if (Field.isEmpty())
        showCodeTypeButtons(text(Row, m_names.CodeType));
    else if (Field == m_names.CodeType)
        qryActualIssues_CODETYPEChange(Row);
}

void TJobActualIssues::beforePost(db::DataSet &Row)
{
    qryActualIssues_BeforePost(Row);
}

void TJobActualIssues::afterPost()
{
    qryActualIssues_AfterPost();
}

void TJobActualIssues::codeButtonClick()
{
    // Reached from the item registered in buildColumns, so an override can offer other pick lists
    // without rebuilding the column.
    DBViewActualIssuesLINECODEPropertiesButtonClick();
}

void TJobActualIssues::gridLeft()
{
    cxGridActualIssuesExit();
}

} // namespace jobs
