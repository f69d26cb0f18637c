/*
 * Runs the actual issues tab of the assembly order screen: it fills and prices new issue rows,
 * decides which columns show and which cells can be typed in, and moves an issue to another order.
 * The tab object hooks itself into the events of the screen's issue dataset, keeping the handlers
 * already there, and reapplies its column rules when the line, its code or the issue row changes.
 * Most rules turn on the code type of the current detail line, which is read afresh each time and
 * not stored. Issued totals are kept by the database, so after a post, delete or move the tab
 * rereads them and does no sums of its own.
 */
#include "production/assemblyissues.h"
#include "production/assemblylinespage.h"
#include "production/frmassemblyorders.h"
#include "production/frmselectassemblyandstep.h"
#include "production/productionsettings.h"

#include "common/datasetops.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/inventoryselection.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDate>
#include <QTimer>

namespace production {

namespace {

// These texts are data as well as captions: the combo offers them and the rules compare them with
// the stored CODETYPE exactly, so changing a word here would stop existing lines from matching.
const QString kItemCode = QStringLiteral("Item Code");
const QString kDescriptorCode = QStringLiteral("Descriptor Code");
const QString kLabourCode = QStringLiteral("Labour Code");

// The two groups of fields that apply to items alone. AssemblyIssueCellEditable closes both on
// other lines, and the tracking group is also checked field by field against the item's settings.
const char *const kPlaceFields[] = {"ISSUEWAREHOUSE", "ISSUELOCATION"};
const char *const kTrackingFields[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                       "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// Names is taken by reference to its real array type, so the loop knows its length; as a plain
// pointer it could not be looped over. The comparison is case-sensitive.
bool isOneOf(const QString &Field, const auto &Names)
{
    for (const char *n : Names)
        if (Field == QLatin1String(n))
            return true;
    return false;
}

QString text(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

void setField(db::DataSet &Row, const char *Field, const QVariant &Value)
{
    Row.fieldByName(QLatin1String(Field)).setValue(Value);
}

void warn(const QString &Message)
{
    core::ShowMessageDialog(Message, ui::MsgKind::Warning, ui::BtnOK);
}

// The widget itself counts as within its parent, so focus on the grid is treated like focus on one
// of its editors. A null W gives false.
bool withinWidget(const QWidget *W, const QWidget *Parent)
{
    for (; W; W = W->parentWidget())
        if (W == Parent)
            return true;
    return false;
}

ui::ColumnDecl lookupColumn(const char *Field, const char *Caption, int Width, int Lookup,
                            const QString &Param = QString())
{
    ui::ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), Width, Lookup};
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, Param);
    return c;
}

} // namespace

QList<ui::ColumnDecl> AssemblyIssueColumns()
{
    ui::ColumnDecl type{QStringLiteral("COMPONENTTYPE"), QStringLiteral("Code Type"), 100};
    type.properties.kind = ui::EditorKind::Combo;
    type.properties.dropDownListOnly = true;
    type.properties.items = QStringList{kItemCode, kDescriptorCode, kLabourCode};
    ui::ColumnDecl code{QStringLiteral("COMPONENTCODE"), QStringLiteral("Code"), 110};
    code.properties.kind = ui::EditorKind::ButtonLookup;
    // This name, and the one of the quantity column below, must equal those the tab registers in
    // its constructor, since the name is what links the column to its button handler.
    code.properties.repositoryName = QStringLiteral("AssemblyIssueCode");
    ui::ColumnDecl qty{QStringLiteral("ISSUEQTY"), QStringLiteral("Qty"), 70};
    qty.properties.kind = ui::EditorKind::ButtonLookup;
    qty.properties.repositoryName = QStringLiteral("AssemblyIssueQty");
    return {{"ISSUEDATE", "Date", 80},
            type,
            code,
            qty,
            lookupColumn("COMPONENTUNIT", "Unit", 60, 3000, QStringLiteral("DS;qryActualIssues_;COMPONENTCODE")),
            {"ISSUEUNITCOST", "Unit Cost", 80},
            lookupColumn("ISSUEWAREHOUSE", "Warehouse", 90, 1059),
            lookupColumn("ISSUELOCATION", "Location", 90, 1003),
            lookupColumn("EMPLOYEENAME", "Employee", 110, 1040),
            lookupColumn("RATESCALE", "Rate Scale", 80, 1078),
            {"SERIALNO", "Serial No", 90},
            {"EXPIRYDATE", "Expiry Date", 80},
            {"BATCHNO", "Batch No", 90},
            {"REVISIONNO", "Revision No", 70},
            lookupColumn("ITEMGRADE", "Grade", 70, 1013),
            lookupColumn("ITEMCOLOUR", "Colour", 70, 1012),
            {"ITEMSIZE", "Size", 60},
            {.field = "ISSUESOURCE", .caption = "Issue Source", .width = 80, .readOnly = true},
            {.field = "RECEIPTNUMBER", .caption = "Issue No", .width = 80, .readOnly = true},
            {"RECEIPTDESCRIPTION", "Issue Description", 180},
            lookupColumn("TOCONTAINERID", "To Container ID", 100, 1261)};
}

// Gives visibility for the columns the rules touch; the grid's other columns are left as they are.
// The type, code and unit columns are hidden for every line type, as new issues take them from the
// line. A "Labour Code" line shows employee and rate scale and hides places and tracking, while a
// line of no known type still shows the places.
QList<std::pair<QString, bool>> AssemblyIssueColumnsShown(const QString &LineType, const QString &ItemCode,
                                                          bool HideCosts)
{
    const bool item = LineType == kItemCode;
    const bool labour = LineType == kLabourCode;
    QList<std::pair<QString, bool>> shown = {
        {QStringLiteral("COMPONENTTYPE"), false},   {QStringLiteral("COMPONENTCODE"), false},
        {QStringLiteral("COMPONENTUNIT"), false},   {QStringLiteral("EMPLOYEENAME"), labour},
        {QStringLiteral("RATESCALE"), labour},      {QStringLiteral("ISSUEWAREHOUSE"), !labour && LineType != kDescriptorCode},
        {QStringLiteral("ISSUELOCATION"), !labour && LineType != kDescriptorCode},
        {QStringLiteral("ISSUEUNITCOST"), !HideCosts}};
    for (const char *f : kTrackingFields) {
        const QString field = QLatin1String(f);
        // The conditions run left to right, so the item's tracking settings are not looked up for
        // other line types or while the line has no code.
        shown.append({field, item && !ItemCode.trimmed().isEmpty() && items::ItemTrackedForField(field, ItemCode)});
    }
    return shown;
}

// Cells open just while the row is being inserted; a posted issue cannot be edited in the grid. An
// item line then allows all but its unit cost, which is worked out. Other lines allow the cost but
// not places or tracking: on a labour line EMPLOYEENAME can be typed in, SERIALNO cannot.
bool AssemblyIssueCellEditable(const QString &LineType, const QString &Field, bool Inserting)
{
    if (!Inserting || Field == QLatin1String("ISSUESOURCE") || Field == QLatin1String("RECEIPTNUMBER"))
        return false;
    if (LineType == kItemCode)
        return Field != QLatin1String("ISSUEUNITCOST");
    return !isOneOf(Field, kPlaceFields) && !isOneOf(Field, kTrackingFields);
}

db::Decimal AssemblyIssueUnitCost(const QString &CodeType, const QString &Code, const QString &Unit,
                                  const QString &SiteName)
{
    // For an item this is the cost before conversion to the issue's unit. Descriptor and labour
    // costs are returned as they come, with no unit conversion.
    const db::Decimal cost = items::GetActualCostByCodeType(CodeType, Code, SiteName, QString());
    if (CodeType != kItemCode)
        return cost;
    // The base unit has no conversion row: its factor is 1, not 0.
    const db::Decimal factor = items::GetItemUnitConversionFactor(Code, Unit);
    // With a cost of 2.5 and a factor of 12 the result is 30, rounded to 4 decimals. A factor of 0
    // means no conversion was found, and the cost is left unrounded.
    return factor.signum() == 0 ? cost : (cost * factor).rounded(4);
}

qint64 MoveAssemblyIssue(const QString &OrderNumber, const QString &StepName, qint64 IssueId)
{
    db::Database &database = core::companyDatabase();
    db::Transaction write(&database, db::TransactionParams::write());
    // The procedure takes its values by position, issue first, which is not the order of this
    // function's parameters. If the call throws, the commit below is not reached.
    const QVariantMap out = db::executeProcedure(database, QStringLiteral("MOVE_ASSEMBLYISSUE"),
                                                 {IssueId, OrderNumber, StepName}, &write);
    write.commit();
    return db::variantInt64(out.value(QStringLiteral("THEHEADERID")));
}

// ------------------------------------------------------------ the tab

TAssemblyActualIssues::TAssemblyActualIssues(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("AssemblyActualIssues"));
    db::SqlDataSet *rows = Screen->qryActualIssues_;
    // The grid may be missing, in which case this stays null. The dataset handlers are still
    // installed, since posting rules and totals do not depend on the grid; the setup that needs it
    // comes after the test further down.
    DBViewActualIssues = Screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues"));
    // The handler already installed is captured and called first, so the values set here come last
    // and win.
    rows->onNewRecord = [this, next = rows->onNewRecord](db::DataSet &Issue) {
        if (next)
            next(Issue);
        qryActualIssues_NewRecord(Issue);
    };
    // The order is reversed here: this tab's check runs first, so when it aborts, the earlier
    // handler is not run for a row that will not be posted.
    rows->beforePost = [this, next = rows->beforePost](db::DataSet &Issue) {
        qryActualIssues_BeforePost(Issue);
        if (next)
            next(Issue);
    };
    // The earlier handler finishes its own work before the totals are read again.
    rows->afterPost = [this, next = rows->afterPost](db::DataSet &Issue) {
        if (next)
            next(Issue);
        qryActualIssues_AfterPost();
    };
    // A deleted issue gave its stock back: the totals shown follow too.
    rows->afterDelete = [this, next = rows->afterDelete](db::DataSet &Issue) {
        if (next)
            next(Issue);
        showIssuedTotals();
    };
    rows->onFieldChange = [this, next = rows->onFieldChange](db::DataSet &Issue, db::Field &F) {
        if (next)
            next(Issue, F);
        // Reacts while the row is being edited, so a change of type made when loading or showing
        // rows does not clear the code and unit.
        if (F.name().compare(QLatin1String("COMPONENTTYPE"), Qt::CaseInsensitive) == 0 && Issue.isEditing())
            qryActualIssues_COMPONENTTYPEChange();
    };

    // The rules follow the line shown, its code and the issue row.
    const auto rules = [this] { core::RunHandler([this] { SetIssueColumns(); }); };
    connect(Screen->qryDetailLines_, &db::DataSet::currentRowChanged, this, rules);
    // Typing another code or type into the line changes which columns apply without any change of
    // row, so the row signal above is not enough.
    connect(Screen->qryDetailLines_, &db::DataSet::fieldChanged, this, [rules](const QString &Field) {
        if (Field == QLatin1String("LINECODE") || Field == QLatin1String("CODETYPE"))
            rules();
    });
    connect(rows, &db::DataSet::currentRowChanged, this, rules);
    // Reapplies the rules when the issues page is brought to the front; the check by object name
    // leaves the other pages alone.
    if (QTabWidget *entry = Screen->lineEntryPages())
        connect(entry, &QTabWidget::currentChanged, this, [entry, rules] {
            if (entry->currentWidget() && entry->currentWidget()->objectName() == QLatin1String("tsActualIssues"))
                rules();
        });

    // The tab owns both button items, while the registry is given bare pointers to them. They have
    // to stay alive until the destructor unregisters them.
    m_codeItem = std::make_unique<ui::ButtonEditorItem>();
    m_codeItem->name = QStringLiteral("AssemblyIssueCode");
    m_codeItem->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewActualIssuesCOMPONENTCODEPropertiesButtonClick(); });
    };
    ui::registerButtonEditorItem(m_codeItem.get());
    m_qtyItem = std::make_unique<ui::ButtonEditorItem>();
    m_qtyItem->name = QStringLiteral("AssemblyIssueQty");
    m_qtyItem->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewActualIssuesISSUEQTYPropertiesButtonClick(); });
    };
    ui::registerButtonEditorItem(m_qtyItem.get());

    if (!DBViewActualIssues)
        return;
    // The grid's menu offers the move to another order.
    DBViewActualIssues->setTag(8014);
    for (ui::TGridColumn *c : DBViewActualIssues->columns()) {
        const QString field = c->fieldName();
        // Adds to a cell's read-only state and never lifts it, so a column declared read-only
        // stays that way. The line type is read at each call, so the callback needs no renewal
        // when the line changes.
        c->cellStyle = [this, field](int Row, ui::TGridColumn::CellStyle &Style) {
            Style.readOnly = Style.readOnly || !AssemblyIssueCellEditable(lineType(), field, inserting(Row));
        };
    }
    // The quantity's stock selection and the unit's lookup only on item lines.
    if (ui::TGridColumn *qty = DBViewActualIssues->columnByFieldName(QStringLiteral("ISSUEQTY")))
        qty->rowProperties = [this](int Row, ui::EditorProperties &p) {
            if (lineType() == kItemCode && inserting(Row))
                return;
            p.kind = ui::EditorKind::Calc;
            p.repositoryName.clear();
        };
    if (ui::TGridColumn *unit = DBViewActualIssues->columnByFieldName(QStringLiteral("COMPONENTUNIT")))
        unit->rowProperties = [this](int, ui::EditorProperties &p) {
            if (lineType() == kItemCode)
                return;
            p.kind = ui::EditorKind::Text;
            p.repositoryName.clear();
        };
    // Listens to the whole application, because the focus goes to a control the grid knows nothing
    // about. A change inside the grid, from cell to cell, is filtered out since both widgets are
    // within it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *Now) {
        // Focus moved to another control; an editor closing or the window
        // losing the focus is no leaving.
        if (m_screen && DBViewActualIssues && Now && withinWidget(Old, DBViewActualIssues)
            && !withinWidget(Now, DBViewActualIssues))
            core::RunHandler([this] { cxGridActualIssuesExit(); });
    });
}

// Takes the items out of the registry before their owners free them, so that no later editor finds
// a pointer to a destroyed item.
TAssemblyActualIssues::~TAssemblyActualIssues()
{
    for (ui::ButtonEditorItem *item : {m_codeItem.get(), m_qtyItem.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

db::SqlDataSet &TAssemblyActualIssues::issues() const
{
    return *m_screen->qryActualIssues_;
}

db::SqlDataSet &TAssemblyActualIssues::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TAssemblyActualIssues::header() const
{
    return *m_screen->qryMasterEntry_;
}

QString TAssemblyActualIssues::lineType() const
{
    // A negative recNo means there is no current row, but a line still being inserted counts as
    // one through isEditing. Without a line the result is empty and matches none of the three code
    // types.
    db::SqlDataSet &l = lines();
    return l.isActive() && (l.recNo() >= 0 || l.isEditing()) ? text(l, "CODETYPE") : QString();
}

bool TAssemblyActualIssues::inserting(int Row) const
{
    db::SqlDataSet &i = issues();
    // Both tests are needed: the dataset's insert state does not say which row is meant, so the
    // grid row is compared with the current record. At most one row passes.
    return i.state() == db::DataSetState::Insert && Row == i.recNo();
}

// ------------------------------------------------------------ rules

void TAssemblyActualIssues::SetIssueColumns()
{
    if (!m_screen || !DBViewActualIssues)
        return;
    db::SqlDataSet &l = lines();
    // The code is read just when a line is current; otherwise it stays empty and the tracking
    // columns are hidden.
    const QString code = l.isActive() && l.recNo() >= 0 ? text(l, "LINECODE") : QString();
    for (const auto &[field, visible] : AssemblyIssueColumnsShown(lineType(), code, productionSettings().HideAssemblyCosts))
        if (ui::TGridColumn *c = DBViewActualIssues->columnByFieldName(field))
            c->setVisible(visible);
    // Which cells are read-only depends on the line type, and that can change without any column
    // being shown or hidden, so the grid is asked to paint itself again.
    DBViewActualIssues->viewport()->update();
}

// ------------------------------------------------------------ new issues

void AssemblyOrderPlace(db::DataSet &Header, const QString &ItemCode, bool Receipt, QString &Warehouse,
                        QString &Location)
{
    // An order that overrides its places uses the header's defaults for every item, even when they
    // are blank, and the item's own settings are not looked up.
    if (common::EntryFlag(&Header, QStringLiteral("OVERRIDELOCATIONS"))) {
        Warehouse = text(Header, Receipt ? "DEFAULTRECEIPTWAREHOUSE" : "DEFAULTISSUEWAREHOUSE");
        Location = text(Header, Receipt ? "DEFAULTRECEIPTLOCATION" : "DEFAULTISSUELOCATION");
        return;
    }
    QString issueWarehouse, issueLocation, receiptWarehouse, receiptLocation;
    // One call gives the places for both directions; Receipt then picks the pair the caller wants.
    items::GetItemSiteWarehouseLocationForOrder(ItemCode, text(Header, "SITENAME"), QStringLiteral("Assembly"),
                                                text(Header, "ORDERNUMBER"), issueWarehouse, issueLocation,
                                                receiptWarehouse, receiptLocation);
    Warehouse = Receipt ? receiptWarehouse : issueWarehouse;
    Location = Receipt ? receiptLocation : issueLocation;
}

// Uses the issue side of the order's places. Blank names are stored as null, not as empty text.
void TAssemblyActualIssues::placeIssue(db::DataSet &Issue, const QString &ItemCode)
{
    QString warehouse, location;
    AssemblyOrderPlace(header(), ItemCode, false, warehouse, location);
    setField(Issue, "ISSUEWAREHOUSE", db::trimmedOrNull(warehouse));
    setField(Issue, "ISSUELOCATION", db::trimmedOrNull(location));
}

void TAssemblyActualIssues::qryActualIssues_NewRecord(db::DataSet &Issue)
{
    db::SqlDataSet &l = lines();
    // Without a current line there is nothing to take values from, and the new row is left as it
    // is.
    if (l.recNo() < 0)
        return;
    db::DataSet &h = header();
    const QString type = text(l, "CODETYPE");
    const QString code = text(l, "LINECODE");
    const QString unit = text(l, "LINEUNIT");
    // The parent of an issue is the detail line, so this is the line's key and not that of the
    // order header, despite the field's name.
    setField(Issue, "HEADERSYSUNIQUEID", l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    setField(Issue, "ORDERNUMBER", db::trimmedOrNull(text(l, "ORDERNUMBER")));
    setField(Issue, "ISSUEDATE", QDate::currentDate());
    // The type has to be set before the code and unit. Changing it can trigger the handler that
    // clears both, so the other order could blank what was just filled in.
    setField(Issue, "COMPONENTTYPE", db::trimmedOrNull(type));
    setField(Issue, "COMPONENTCODE", db::trimmedOrNull(code));
    setField(Issue, "COMPONENTUNIT", db::trimmedOrNull(unit));
    setField(Issue, "COMPONENTDESCRIPTION", db::trimmedOrNull(text(l, "LINEDESCRIPTION")));
    // Labour and descriptor lines hold no stock, so their warehouse and location stay unset.
    if (type == kItemCode)
        placeIssue(Issue, code);
    // Priced for the line's unit at the order's site. For labour this is a first figure, as
    // posting works the cost out again from the employee.
    setField(Issue, "ISSUEUNITCOST", QVariant::fromValue(AssemblyIssueUnitCost(type, code, unit, text(h, "SITENAME"))));
    setField(Issue, "RATESCALE", db::trimmedOrNull(core::GetSystemMasterValue(QStringLiteral("DEFAULTRATESCALE"))));
    setField(Issue, "ISSUESOURCE", QStringLiteral("Manual"));
    setField(Issue, "NOINVENTORYTRANS", 0);
}

void TAssemblyActualIssues::qryActualIssues_BeforePost(db::DataSet &Issue)
{
    if (text(Issue, "COMPONENTCODE").trimmed().isEmpty()) {
        warn(kAssemblyIssueEnterACode);
        // The user has already been told, so the post is stopped by Abort and not by an error with
        // a message of its own.
        throw db::Abort();
    }
    // Labour is costed at the employee's hourly cost, whatever was typed.
    if (lineType() == kLabourCode)
        setField(Issue, "ISSUEUNITCOST",
                 QVariant::fromValue(items::GetEmployeeHourlyCost(text(Issue, "EMPLOYEENAME"), text(Issue, "RATESCALE"),
                                                                  text(Issue, "COMPONENTCODE"))));
}

void TAssemblyActualIssues::qryActualIssues_AfterPost()
{
    showIssuedTotals();
}

void TAssemblyActualIssues::showIssuedTotals()
{
    // The line's issued quantity and cost, and the order's, are the
    // database's.
    db::SqlDataSet &l = lines();
    // Refreshed in Browse state alone: rereading a line that is being edited would put the user's
    // unsaved changes at risk.
    if (l.isActive() && l.state() == db::DataSetState::Browse && l.recNo() >= 0)
        l.refreshRecord();
    m_screen->rereadHeader();
    if (m_screen->Lines)
        m_screen->Lines->UpdateLineInfoBar();
}

void TAssemblyActualIssues::qryActualIssues_COMPONENTTYPEChange()
{
    db::SqlDataSet &i = issues();
    // The old code and unit belong to the former type. Fields already null are skipped, which
    // spares needless change events, for instance while a new row is being filled.
    for (const char *f : {"COMPONENTCODE", "COMPONENTUNIT"})
        if (!i.fieldByName(QLatin1String(f)).isNull())
            setField(i, f, QVariant());
    // Not while the type's own editor is still committing.
    QTimer::singleShot(0, this, [this] { core::RunHandler([this] { SetIssueColumns(); }); });
}

void TAssemblyActualIssues::cxGridActualIssuesExit()
{
    db::SqlDataSet &i = issues();
    if (!i.isEditing())
        return;
    // A row with a quantity, negative ones included, is posted on leaving the grid. A row with a
    // quantity of 0 is taken as begun by mistake and goes to the cancel with its confirmation.
    if (i.fieldByName(QStringLiteral("ISSUEQTY")).asDouble() != 0)
        common::PostDataSetWithRetry(i);
    else
        common::CancelDataSetWithConfirm(i);
}

// ------------------------------------------------------------ buttons

void TAssemblyActualIssues::DBViewActualIssuesCOMPONENTCODEPropertiesButtonClick()
{
    // One row for each code type: its lookup, and the master table with the columns for key and
    // unit. A further code type needs its row here, or the button does nothing for it.
    const struct {
        const QString &type;
        int lookup;
        const char *table, *key, *unit;
    } kinds[] = {{kItemCode, 1004, "ITEMMASTER", "ITEMCODE", "ITEMUNIT"},
                 {kDescriptorCode, 1010, "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT"},
                 {kLabourCode, 1063, "LABOURMASTER", "LABOURCODE", "LABOURUNIT"}};
    const QString type = lineType();
    for (const auto &k : kinds) {
        if (k.type != type)
            continue;
        const QString code = common::GetLookupValue(k.lookup);
        // An empty result means nothing was chosen; leaving before edit() keeps the row out of
        // edit state.
        if (code.isEmpty())
            return;
        db::SqlDataSet &i = issues();
        if (!i.isEditing())
            i.edit();
        setField(i, "COMPONENTCODE", code);
        // The unit comes from the chosen code's own master record, so the former code's unit does
        // not remain beside the new code.
        setField(i, "COMPONENTUNIT",
                 db::trimmedOrNull(core::GetFieldValueByKey(QLatin1String(k.table), QLatin1String(k.unit), code,
                                                            QLatin1String(k.key))));
        // The number is that of the item row in the table above: a new item may be kept somewhere
        // else, so its place is worked out again.
        if (k.lookup == 1004)
            placeIssue(i, code);
        return;
    }
}

void TAssemblyActualIssues::DBViewActualIssuesISSUEQTYPropertiesButtonClick()
{
    db::SqlDataSet &i = issues();
    // These checks look at the issue row and not at the line, because the selection below is
    // called with the issue's own code and unit.
    if (text(i, "COMPONENTTYPE").trimmed().isEmpty()) {
        warn(kAssemblyIssueSelectACodeType);
        return;
    }
    if (text(i, "COMPONENTCODE").trimmed().isEmpty()) {
        warn(kAssemblyIssueEnterACode);
        return;
    }
    documents::SelectInventory(text(i, "COMPONENTCODE"), text(i, "COMPONENTUNIT"), &i,
                               documents::AssemblyActualIssues);
}

// ------------------------------------------------------------ moving

void TAssemblyActualIssues::MoveActualIssue()
{
    db::SqlDataSet &i = issues();
    // A row still being inserted is not stored yet, so there is nothing the database could move.
    if (!i.isActive() || i.recNo() < 0 || i.state() == db::DataSetState::Insert)
        return;
    const qint64 id = db::variantInt64(i.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    QString order, step;
    // False means no order and step were chosen, and nothing has been changed at that point.
    if (!SelectAssemblyAndStep(order, step))
        return;
    // A refusal is the database's, told by its error handler; the issues
    // stay as they are.
    MoveAssemblyIssue(order, step, id);
    // The position is remembered because reopening loses it, and the moved row is no longer among
    // this line's issues. Positions count from 0: with the last of five rows moved, at is 4, four
    // rows remain and the cursor goes to 3. An empty set is left without a move.
    const int at = i.recNo();
    i.close();
    i.open();
    if (!i.isEmpty())
        i.moveTo(std::min(at, i.recordCount() - 1));
    // The move posts nothing through this dataset, so the handlers that normally refresh the
    // totals do not run and they are refreshed here.
    showIssuedTotals();
}

} // namespace production
