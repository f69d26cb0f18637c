/*
 * Runs the grid of contents under a job line by attaching handlers to the screen's datasets. The
 * constructor builds the columns and connects the events; from then on edits, posts, row changes
 * and focus changes drive the methods. Data goes both ways: a new content takes its keys and its
 * required quantity from the current job line, and a posted content causes that line to be read
 * again. A code is filled through the code cell, except where pickComponent handles the choice
 * itself. The state is held in the screen's datasets, reached through m_screen.
 */
#include "jobs/jobcontents.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/frmsimpleinquiry.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "core/runstate.h"
#include "documents/cataloguelinepick.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "jobs/frmjoborders.h"
#include "jobs/joborderlines.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

const QString kContentTypeField = QStringLiteral("COMPONENTTYPE");
const QString kContentCodeField = QStringLiteral("COMPONENTCODE");
// These texts are the values compared with stored COMPONENTTYPE as well as the entries of the
// combo box, so rewording one would cut it off from the rows that already hold it.
const QString kContentItem = QStringLiteral("Item Code");
const QString kContentDescriptor = QStringLiteral("Descriptor Code");
const QString kContentCatalogue = QStringLiteral("Catalogue Code");

QString contentText(db::DataSet &Row, const char *Name)
{
    return Row.fieldByName(QLatin1String(Name)).asString();
}

void setContentValue(db::DataSet &Row, const char *Name, const QVariant &Value)
{
    Row.fieldByName(QLatin1String(Name)).setValue(Value);
}

// A content the issues have reached keeps what it is.
bool hasIssues(const db::DataSet &Contents, int Row)
{
    // A null quantity converts to 0 and leaves the content open to change; any other value, a
    // negative one included, locks it.
    return Contents.valueAt(Row, QStringLiteral("TOTALISSUEDQTY")).toDouble() != 0;
}

} // namespace

// "Descriptor Code" gives 1047 on a task bill and 1010 otherwise. A type that is neither item nor
// descriptor, an empty one included, falls through to 1063.
int ContentCodeLookup(const QString &ComponentType, bool TaskBill)
{
    if (ComponentType == kContentItem)
        return 1004;
    if (ComponentType == kContentDescriptor)
        return TaskBill ? 1047 : 1010;
    return 1063;
}

QString MaxKitsetQtyCaption(int Available)
{
    return QStringLiteral("Max Kitset Qty(") + QString::number(Available) + QLatin1Char(')');
}

// The screen is the QObject parent and so deletes this object. If the dataset or the grid view is
// missing, the constructor returns early: no handler is attached, and the code cell and the button
// stay null.
TJobContents::TJobContents(TfrmJobOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    db::SqlDataSet *rows = Screen->qryKitsetComponents_;
    DBViewKitsets = Screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewKitsetLines"));
    if (!rows || !DBViewKitsets)
        return;
    // Has to come before the handlers are attached, because it creates m_codeCell, which
    // beforePost and the code change use without a null check.
    buildColumns();

    // The handler already on the dataset is kept and runs first, so where both set a field, the
    // defaults given here win.
    rows->onNewRecord = [this, next = rows->onNewRecord](db::DataSet &Content) {
        if (next)
            next(Content);
        qryKitsetComponents_NewRecord(Content);
    };
    // Only three fields matter here. A changed type does not touch the code; it only switches the
    // pick list that the code column offers.
    rows->onFieldChange = [this](db::DataSet &Content, db::Field &F) {
        if (F.name() == kContentCodeField)
            qryKitsetComponents_COMPONENTCODEChange(Content);
        else if (F.name() == QLatin1String("PERLINEQTY"))
            qryKitsetComponents_PERLINEQTYChange(Content);
        else if (F.name() == kContentTypeField)
            qryKitsetComponents_EndScroll();
    };
    rows->beforePost = [this](db::DataSet &Content) { m_codeCell->holdToMaster(Content); };
    rows->afterPost = [this](db::DataSet &) { qryKitsetComponents_AfterPost(); };
    // The code column has one tag for the whole grid, not one per row, so it has to be worked out
    // again on a row change and on opening.
    connect(rows, &db::DataSet::currentRowChanged, this, [this] { qryKitsetComponents_EndScroll(); });
    connect(rows, &db::DataSet::opened, this, [this] { qryKitsetComponents_EndScroll(); });
    common::AcceptDragListDrops(DBViewKitsets, [this](QObject *Source) { DBViewKitsetsDragDrop(Source); });
    DBViewKitsets->installEventFilter(this);
    if (auto *grid = qobject_cast<QWidget *>(DBViewKitsets->parent()))
        connect(qApp, &QApplication::focusChanged, this, [this, grid](QWidget *Old, QWidget *New) {
            // Fires only when focus leaves the grid altogether. Going from one cell editor to
            // another keeps both widgets inside and posts nothing; a null New, as when the
            // application loses focus, counts as leaving.
            if (Old && grid->isAncestorOf(Old) && (!New || !grid->isAncestorOf(New)))
                core::RunHandler([this] { cxGrid2Exit(); });
        });

    // "Max Kitset Qty" above the contents' pages.
    if (QWidget *page = Screen->findChild<QWidget *>(QStringLiteral("tsKitsetContents"))) {
        // The 0 is only a starting caption: the button is hidden below until UpdateKitsetQtyButton
        // finds a kitset line.
        mnuKitsetQty = new QPushButton(MaxKitsetQtyCaption(0), page);
        mnuKitsetQty->setObjectName(QStringLiteral("mnuKitsetQty"));
        if (auto *l = qobject_cast<QVBoxLayout *>(page->layout()))
            l->insertWidget(0, mnuKitsetQty, 0, Qt::AlignLeft);
        mnuKitsetQty->hide();
        connect(mnuKitsetQty, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuKitsetQtyClick(); }); });
    }
    db::SqlDataSet *l = Screen->qryDetailLines_;
    connect(l, &db::DataSet::currentRowChanged, this, [this] { UpdateKitsetQtyButton(); });
    // Contents in edit mode are not refreshed, so that a post of the line does not disturb input
    // not yet saved.
    connect(l, &db::DataSet::recordPosted, this, [this] {
        // The database gave a new or recoded kitset its contents.
        if (m_screen && m_screen->qryKitsetComponents_->isActive() && !m_screen->qryKitsetComponents_->isEditing())
            common::RefreshDataSet(*m_screen->qryKitsetComponents_, true, false, false);
        UpdateKitsetQtyButton();
    });
}

TJobContents::~TJobContents() = default;

// Dereferences m_screen unchecked. It is a QPointer that turns null once the screen is destroyed,
// so a handler that may run late has to test it first, as cxGrid2Exit does.
db::DataSet &TJobContents::contents() const
{
    return *m_screen->qryKitsetComponents_;
}

db::DataSet &TJobContents::lines() const
{
    return *m_screen->qryDetailLines_;
}

bool TJobContents::taskBillLine() const
{
    return contentText(lines(), "CODETYPE") == kTaskBillCode;
}

// Existing columns are cleared first, so a second call would not double them. The order of the
// table below is the order in which the columns are added.
void TJobContents::buildColumns()
{
    ui::TGridDBTableView *v = DBViewKitsets;
    v->clearColumns();
    struct Col {
        const char *field, *caption;
        int width;
        bool readOnly;
    };
    const Col cols[] = {{"LINENUMBER", "Line No", 60, true},
                        {"COMPONENTTYPE", "Component Type", 110, false},
                        {"COMPONENTCODE", "Component Code", 120, false},
                        {"COMPONENTDESCRIPTION", "Description", 200, false},
                        {"COMPONENTUNIT", "Unit", 60, false},
                        {"PERLINEQTY", "Qty Per", 70, false},
                        {"TOTALREQUIREDQTY", "Qty Required", 80, false},
                        {"TOTALISSUEDQTY", "Qty Issued", 80, true},
                        {"PERLINECOST", "Planned Unit Cost", 90, false},
                        {"ACTUALLINECOST", "Actual Unit Cost", 90, true},
                        {"PERLINESTDPRICE", "Per Line Std Price", 90, false},
                        {"EXTREQUIREDSTDPRICE", "Ext Req Std Price", 90, true},
                        {"EXTISSUEDSTDPRICE", "Ext Issued Std Price", 90, true}};
    for (const Col &c : cols) {
        ui::TGridColumn *column = v->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->properties.readOnly = c.readOnly;
    }
    ui::TGridColumn *type = v->columnByFieldName(kContentTypeField);
    type->properties.kind = ui::EditorKind::Combo;
    type->properties.dropDownListOnly = true;
    type->properties.items = {kContentItem, kContentDescriptor, QStringLiteral("Labour Code"), kContentCatalogue};
    // The style is asked for by row, so one grid can show locked and open contents together. Type
    // and code share the lambda and therefore lock together.
    const auto locked = [this](int Row, ui::TGridColumn::CellStyle &s) { s.readOnly = hasIssues(contents(), Row); };
    type->cellStyle = locked;
    v->columnByFieldName(kContentCodeField)->cellStyle = locked;
    // The unit can be edited on item rows only; on other types it is read-only.
    v->columnByFieldName(QStringLiteral("COMPONENTUNIT"))->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &s) {
        s.readOnly = contents().valueAt(Row, kContentTypeField).toString() != kContentItem;
    };
    // The cell takes its code types from the combo's items, so those have to be filled in before
    // this point.
    m_codeCell = new documents::LineCodeCell(
        {.name = QStringLiteral("JobContentComponentCode"), .typeField = kContentTypeField, .codeField = kContentCodeField,
         .unitField = QStringLiteral("COMPONENTUNIT"), .descriptionField = QStringLiteral("COMPONENTDESCRIPTION"),
         .codeTypes = type->properties.items,
         .ownChooser = [this](db::DataSet &Row, const QString &Type, const QString &Typed) {
             return pickComponent(Row, Type, Typed);
         }},
        v->columnByFieldName(kContentCodeField), m_screen->qryKitsetComponents_, this);
}

// The code button's own roads: a kitset's descriptors from every
// descriptor, and a catalogue line through its catalogue.
bool TJobContents::pickComponent(db::DataSet &Content, const QString &Type, const QString &Typed)
{
    // The result tells the cell whether the choice was dealt with here. True also covers a
    // cancelled pick, which leaves the row unchanged; false hands over to the cell's usual
    // chooser, as for items, labour and the descriptors of a task bill.
    if (Type == kContentDescriptor && !taskBillLine()) {
        const QString chosen = common::GetLookupValue(1010, Typed);
        if (!chosen.isEmpty()) {
            common::EnsureDataSetEditing(Content);
            setContentValue(Content, "COMPONENTCODE", chosen);
        }
        return true;
    }
    if (Type != kContentCatalogue)
        return false;
    const documents::TCatalogueLineChoice c =
        documents::PickCatalogueLine(common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("SITENAME")), Typed);
    if (!c.Chosen)
        return true;
    common::EnsureDataSetEditing(Content);
    // A catalogue line tied to an item is entered as that item. Type and catalogue name are set
    // before the code, so that whatever reacts to the code change already reads the new type.
    if (c.UseLinkedItem) {
        setContentValue(Content, "COMPONENTTYPE", kContentItem);
        setContentValue(Content, "LINKEDCATALOGUENAME", QVariant());
        setContentValue(Content, "COMPONENTCODE", c.LinkedItem);
        return true;
    }
    // The catalogue name goes in ahead of the code for the same reason. Description and unit
    // follow it, so the picked line's own values are the ones that remain.
    setContentValue(Content, "LINKEDCATALOGUENAME", c.CatalogueName);
    setContentValue(Content, "COMPONENTCODE", c.Code);
    setContentValue(Content, "COMPONENTDESCRIPTION", c.Description);
    setContentValue(Content, "COMPONENTUNIT", c.Unit);
    return true;
}

// Order, task, code type and line code tie the content to its job line. They are copied from the
// current line, so that line has to be the right one when the insert starts.
void TJobContents::qryKitsetComponents_NewRecord(db::DataSet &Content)
{
    db::DataSet &l = lines();
    const QString order = common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    setContentValue(Content, "ORDERNUMBER", order);
    setContentValue(Content, "TASKNAME", l.fieldByName(QStringLiteral("TASKNAME")).value());
    setContentValue(Content, "CODETYPE", l.fieldByName(QStringLiteral("CODETYPE")).value());
    setContentValue(Content, "LINECODE", l.fieldByName(QStringLiteral("LINECODE")).value());
    setContentValue(Content, "LINENUMBER", documents::GetNextJobRequirementLineNumber(order));
    setContentValue(Content, "PERLINEQTY", 1);
    // An empty DEFAULTLINETYPE falls back to "Item Code", so a new content has a type from the
    // start.
    const QString type = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 DEFAULTLINETYPE as T from JOBRULES"), {})
            .value(QStringLiteral("T")));
    setContentValue(Content, "COMPONENTTYPE", type.isEmpty() ? kContentItem : type);
    if (DBViewKitsets->isVisible())
        DBViewKitsets->setFocus();
}

// A cleared code returns early, which leaves the description and unit as they were.
void TJobContents::qryKitsetComponents_COMPONENTCODEChange(db::DataSet &Content)
{
    if (contentText(Content, "COMPONENTCODE").trimmed().isEmpty())
        return;
    m_codeCell->fillFromMaster(Content);
}

void TJobContents::qryKitsetComponents_PERLINEQTYChange(db::DataSet &Content)
{
    // With 2.5 per line and an ORDERQTY of 4, the required quantity becomes 10. It replaces any
    // TOTALREQUIREDQTY typed before.
    const double per = Content.fieldByName(QStringLiteral("PERLINEQTY")).asDouble();
    setContentValue(Content, "TOTALREQUIREDQTY", per * lines().fieldByName(QStringLiteral("ORDERQTY")).asDouble());
}

void TJobContents::qryKitsetComponents_AfterPost()
{
    // The content's own rows follow the posted content.
    for (db::SqlDataSet *child :
         {m_screen->qryContentSource_, m_screen->qryContentProperties_, m_screen->qryContentWarranty_})
        if (child && child->isActive())
            common::RefreshDataSet(*child, false, false, false);
    // What the database rolled up shows on the line.
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    // Only the current line is read again, not the whole set, and not while it is being edited, so
    // unsaved input on it stays.
    if (l.isActive() && !l.isEditing())
        l.refreshRecord();
}

void TJobContents::qryKitsetComponents_EndScroll()
{
    if (!m_screen || !DBViewKitsets)
        return;
    // The tag carries the number of the pick list for the code column.
    if (ui::TGridColumn *code = DBViewKitsets->columnByFieldName(kContentCodeField))
        code->setTag(ContentCodeLookup(contentText(contents(), "COMPONENTTYPE"), taskBillLine()));
}

void TJobContents::DBViewKitsetsDragDrop(QObject *Source)
{
    db::DataSet &c = contents();
    // A freshly inserted row without a code is dropped before the items arrive, so no blank
    // content is left among them. An inserted row that already has a code is kept.
    if (c.isEditing() && c.state() == db::DataSetState::Insert && contentText(c, "COMPONENTCODE").trimmed().isEmpty())
        c.cancel();
    common::DropDragListRows(DBViewKitsets, Source, kContentCodeField, QStringLiteral("COMPONENTTYPE=Item Code"), true);
}

// Leaving the grid posts the content being edited, so a half-finished row does not stay open while
// the user works elsewhere.
void TJobContents::cxGrid2Exit()
{
    if (m_screen && contents().isEditing())
        common::PostDataSetWithRetry(contents());
}

void TJobContents::UpdateKitsetQtyButton()
{
    if (!mnuKitsetQty || !m_screen)
        return;
    db::DataSet &l = lines();
    // The availability is worked out only for a current kitset line. A result of 7 shows as "Max
    // Kitset Qty(7)"; on other lines the button is hidden and its old caption stays.
    const bool kitset = l.isActive() && l.recNo() >= 0 && contentText(l, "CODETYPE") == QLatin1String("Kitset Code");
    mnuKitsetQty->setVisible(kitset);
    if (kitset)
        mnuKitsetQty->setText(MaxKitsetQtyCaption(items::GetKitsetAvailableQty(contentText(l, "LINECODE"))));
}

void TJobContents::mnuKitsetQtyClick()
{
    // The captions match the selected columns by position, eight of each, so a change to one list
    // needs the same change in the other.
    common::ShowSqlInquiry(
        QStringLiteral("select THECODETYPE, THECODE, THEUNIT, THEDESC, THEQTYPER, THEONHANDQTY, THEMAXKITSETQTY, "
                       "SYSUNIQUEID from KITSETS_AVAILABLELISTING(:PASSEDKITSETCODE)"),
        {{QStringLiteral("PASSEDKITSETCODE"), contentText(lines(), "LINECODE")}},
        QStringLiteral("Line Type,Item Code,Unit,Decription,Qty Per,On Hand Qty,Max Kitset Qty,SYSUNIQUEID"),
        QStringLiteral("Kitsets Available Listing"), 600, 320);
}

} // namespace jobs
