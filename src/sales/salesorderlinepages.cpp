/*
 * Builds the pages that follow the sales line on the order screen and keeps their rows in step
 * with the focused line. The constructor makes the child data sets with the order lines as master,
 * then the grids, then the signal connections. Turning a page first posts the page being left and
 * turns back if that is refused, then opens or rereads the rows of the new page. A change of line
 * retitles the pages, decides which tabs show and resets the columns. Tabs are addressed by fixed
 * index, so the order in which the pages are added has to match those constants.
 */
#include "sales/salesorderlinepages.h"

#include "common/currencydisplay.h"
#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/lookupvalues.h"
#include "common/propertyvalueeditor.h"
#include "common/recordscreen.h"
#include "common/userordertabs.h"
#include "core/additionalfieldeditors.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/additionalfields.h"
#include "documents/frmsourcequantities.h"
#include "documents/inventoryselection.h"
#include "documents/lineattributes.h"
#include "documents/linesources.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace sales {

namespace {

// A nonzero Lookup becomes the column's tag, and gridPage then gives the column a lookup button.
// Zero leaves a plain column.
ui::ColumnDecl pageColumn(const char *Field, const char *Caption, int Width, int Lookup = 0, bool ReadOnly = false)
{
    ui::ColumnDecl c;
    c.field = QLatin1String(Field);
    c.caption = QLatin1String(Caption);
    c.width = Width;
    c.tag = Lookup;
    c.readOnly = ReadOnly;
    return c;
}

// Whether the widget is Parent or lies inside it.
bool withinWidget(const QWidget *W, const QWidget *Parent)
{
    // A null widget is inside nothing, so focus that goes nowhere counts as outside a grid.
    for (; W; W = W->parentWidget())
        if (W == Parent)
            return true;
    return false;
}

} // namespace

TSalesOrderLinePages::TSalesOrderLinePages(TfrmSalesOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    m_pages = Screen->lineEntryPages();
    // Without the page control or the lines nothing is built. updatePageVisibility, LineChanged,
    // pageDataSet and addAllowed test m_pages for this case.
    if (!m_pages || !Screen->qryDetailLines_)
        return;
    // Tells the shared line rules which row they work for and that it is a sales line.
    const documents::LineOwner owner{.Row = Screen->qryDetailLines_, .Kind = documents::LineOwnerKind::SalesLine};

    qryLineSource_ = childRows("qryLineSource_", "SALESLINESOURCE", "HEADERSYSUNIQUEID", "SYSUNIQUEID");
    qryLineProperties_ = childRows("qryLineProperties_", "SALESLINEPROPERTIES", "HEADERSYSUNIQUEID", "PROPERTYNAME");
    qryPlannedVariants_ = childRows("qryPlannedVariants_", "SALESLINEVARIANTS", "HEADERSYSUNIQUEID", "SYSUNIQUEID");
    // Picks hang on the line by SALESLINESYSID, where the other child tables use
    // HEADERSYSUNIQUEID. A new pick therefore needs that column filled to be found again.
    qryActualIssues_ = childRows("qryActualIssues_", "SALESDELLINESPICKED", "SALESLINESYSID", "SYSUNIQUEID");
    qryKitsetComponents_ =
        childRows("qryKitsetComponents_", "SALESLINEREQUIREMENTS", "HEADERSYSUNIQUEID", "SYSUNIQUEID");
    qryWarrantyContents_ =
        childRows("qryWarrantyContents_", "SALESLINEWARRANTIES", "HEADERSYSUNIQUEID", "SYSUNIQUEID");
    {
        // The same code on the customer's other orders and quotes, newest
        // first.
        ui::DataSetDecl h;
        // LINECODE and ORDERNUMBER come from the focused line. The customer is looked up through
        // the order number, and the order itself is left out of its own history.
        h.selectSql = QStringLiteral(
            "select H.ORDERDATE as Order_Date, H.ORDERSTATUS as Status, H.ORDERNUMBER as Order_Number, "
            "L.ORDERQTY as Qty, L.LINEUNIT as Unit, cast(L.ORDERUNITPRICE as decimal(13,6)) as Unit_Price, "
            "H.CURRENCYCODE, L.SYSUNIQUEID as GRIDUNIQUEINDEX from SALESLINES L "
            "join SALESHEADER H on H.ORDERNUMBER = L.ORDERNUMBER "
            "where L.LINECODE = :LINECODE and H.ORDERNUMBER <> :ORDERNUMBER and H.CUSTOMER = "
            "(select first 1 CUSTOMER from SALESHEADER where ORDERNUMBER = :ORDERNUMBER) "
            "order by H.ORDERDATE desc");
        // The other order's line key identifies the row. No key is generated, as these rows are
        // only looked at.
        h.keyFields = {QStringLiteral("GRIDUNIQUEINDEX")};
        h.keyGenerator.clear();
        // Made without childRows, so it does not open along with the lines. pcLineEntryChange
        // opens it when its page is turned to and closes it at the next turn.
        qryHistory_ = Screen->addDataSet(QStringLiteral("qryHistory_"), h);
        qryHistory_->setMasterSource(Screen->qryDetailLines_);
    }

    // Both rule objects have to exist before the signals are connected, since LineChanged and the
    // page change use the source rules without testing for them.
    m_sourceRules = new documents::TLineSourceRules(owner, qryLineSource_, this);
    m_attributeRules =
        new documents::TLineAttributeRules(owner, qryLineProperties_, qryPlannedVariants_, qryWarrantyContents_, this);

    // childRows has already put a handler here that fills the link and the order number. It is
    // kept in next and runs first; a plain assignment would lose it, and new picks would go
    // without those values.
    qryActualIssues_->onNewRecord = [this, next = qryActualIssues_->onNewRecord](db::DataSet &Pick) {
        if (next)
            next(Pick);
        qryActualIssues_NewRecord(Pick);
    };
    // This handler can refuse the post by throwing db::Abort, and the one below runs only for a
    // pick that was stored.
    qryActualIssues_->beforePost = [this](db::DataSet &Pick) { qryActualIssues_BeforePost(Pick); };
    qryActualIssues_->afterPost = [this](db::DataSet &) { qryActualIssues_AfterPost(); };
    // Chained like the pick's handler, so the component is tied to its line before its own
    // defaults are set.
    qryKitsetComponents_->onNewRecord = [this, next = qryKitsetComponents_->onNewRecord](db::DataSet &Component) {
        if (next)
            next(Component);
        qryKitsetComponents_NewRecord(Component);
    };
    // The code handler writes the unit and description and the quantity handler writes the total.
    // None of those fields is tested here, so their writes start no further round.
    qryKitsetComponents_->onFieldChange = [this](db::DataSet &Component, db::Field &F) {
        if (F.name() == QLatin1String("COMPONENTCODE"))
            qryKitsetComponents_COMPONENTCODEChange(Component);
        else if (F.name() == QLatin1String("PERLINEQTY"))
            qryKitsetComponents_PERLINEQTYChange(Component);
        else if (F.name() == QLatin1String("COMPONENTTYPE"))
            DBViewLineAllocationsCOMPONENTTYPEPropertiesChange(Component);
    };

    // --- the pages, in their index order after "Sales Line"
    DBViewSource = gridPage("tsLineSource", QStringLiteral("Line Source"), qryLineSource_,
                            {pageColumn("SUPPLYMETHOD", "Supply Method", 120), pageColumn("SOURCEDBY", "Sourced By", 100),
                             pageColumn("SOURCEQTY", "Source Qty", 80), pageColumn("SUPPLIER", "Supplier", 120, 1001),
                             pageColumn("PURCHASEORDERNUMBER", "Supply Order Number", 120)});
    m_sourceRules->BindView(DBViewSource);
    // Finds the page just added by its fixed index, so a page inserted before it would put the
    // panel in the wrong place.
    if (QWidget *page = m_pages->widget(LineSource)) {
        pnlSourceQuantities = new QWidget(page);
        pnlSourceQuantities->setObjectName(QStringLiteral("pnlSourceQuantities"));
        auto *row = new QHBoxLayout(pnlSourceQuantities);
        row->setContentsMargins(0, 0, 0, 0);
        auto *button = new QPushButton(QStringLiteral("Edit Source Quantities"), pnlSourceQuantities);
        button->setObjectName(QStringLiteral("btnSourceQuantities"));
        row->addWidget(button);
        row->addStretch();
        page->layout()->addWidget(pnlSourceQuantities);
        // Hidden until the source rules ask for it through qryLineSource_EndScroll.
        pnlSourceQuantities->hide();
        connect(button, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSourceQuantitiesClick(); }); });
        // Whether the panel shows depends on the rows and on the current one, so the question is
        // asked again on opening, closing, inserting, removing, fetching, moving and changes of
        // state.
        const auto follow = [this] { qryLineSource_EndScroll(); };
        connect(qryLineSource_, &db::DataSet::opened, this, follow);
        connect(qryLineSource_, &db::DataSet::closed, this, follow);
        connect(qryLineSource_, &db::DataSet::rowInserted, this, follow);
        connect(qryLineSource_, &db::DataSet::rowRemoved, this, follow);
        connect(qryLineSource_, &db::DataSet::rowsFetched, this, follow);
        connect(qryLineSource_, &db::DataSet::currentRowChanged, this, follow);
        connect(qryLineSource_, &db::DataSet::stateChanged, this, follow);
    }
    DBViewLineProperties = gridPage("tsLineProperties", QStringLiteral("Line Properties"), qryLineProperties_,
                                    {pageColumn("PROPERTYNAME", "Property", 160, 1087),
                                     pageColumn("PROPERTYVALUE", "Value", 220)});
    if (ui::TGridColumn *value = DBViewLineProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE")))
        m_propertyEditor = std::make_unique<common::PropertyValueEditor>(
            value, qryLineProperties_, QStringLiteral("SalesLinePropertyValue"), false, nullptr);
    DBViewPlannedVariants = gridPage("tsPlannedVariants", QStringLiteral("Planned Variants"), qryPlannedVariants_,
                                     {pageColumn("LINECODE", "Code", 110), pageColumn("ITEMGRADE", "Grade", 90, 1013),
                                      pageColumn("ITEMCOLOUR", "Colour", 90, 1012), pageColumn("ITEMSIZE", "Size", 90, 1014),
                                      pageColumn("VARIANTQTY", "Qty", 70)});
    DBViewActualIssues = gridPage(
        "tsActualIssues", QStringLiteral("Picked Lines"), qryActualIssues_,
        {pageColumn("PICKEDDATE", "Date", 100), pageColumn("CODETYPE", "Code Type", 100), pageColumn("LINECODE", "Code", 110),
         pageColumn("PICKEDQTY", "Qty", 70), pageColumn("PICKUNIT", "Unit", 60, 3000), pageColumn("PICKWAREHOUSE", "Warehouse", 90, 1059),
         pageColumn("PICKLOCATION", "Location", 90, 1003), pageColumn("SERIALNO", "Serial No", 90),
         pageColumn("EXPIRYDATE", "Expiry Date", 80), pageColumn("BATCHNO", "Batch No", 80, 1011),
         pageColumn("REVISIONNO", "Revision No", 70, 1112), pageColumn("ITEMGRADE", "Grade", 70, 1013),
         pageColumn("ITEMCOLOUR", "Colour", 70, 1012), pageColumn("ITEMSIZE", "Size", 70, 1014),
         pageColumn("TOCONTAINERID", "To Container ID", 90, 1260)});
    // Picks already made are the stock's history: only a new pick is typed.
    for (int i = 0; i < DBViewActualIssues->columnCount(); ++i)
        DBViewActualIssues->column(i)->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &s) {
            // While a new pick stands at row 3, rows 0 to 2 stay locked. Once it is posted the
            // state is no longer Insert and row 3 locks as well.
            s.readOnly = !(qryActualIssues_->state() == db::DataSetState::Insert && Row == qryActualIssues_->recNo());
        };
    if (ui::TGridColumn *qty = DBViewActualIssues->columnByFieldName(QStringLiteral("PICKEDQTY"))) {
        // The column refers to this editor item by name, and the registration takes a plain
        // pointer. The object stays owned here and is unregistered in the destructor before it is
        // freed.
        m_pickQtyItem = std::make_unique<ui::ButtonEditorItem>();
        m_pickQtyItem->name = QStringLiteral("SalesOrderPickedQty");
        m_pickQtyItem->buttonClick = [this](ui::TButtonEdit &, int) {
            core::RunHandler([this] { DBViewActualIssuesPICKEDQTYPropertiesButtonClick(); });
        };
        ui::registerButtonEditorItem(m_pickQtyItem.get());
        qty->properties.kind = ui::EditorKind::ButtonLookup;
        qty->properties.repositoryName = m_pickQtyItem->name;
        // The button only on a new item pick; any other takes a number.
        qty->rowProperties = [this](int Row, ui::EditorProperties &p) {
            // Returning early keeps the column's own button editor. For other rows the repository
            // name is cleared along with the kind, as it would still name the button item.
            if (Row == qryActualIssues_->recNo() && qryActualIssues_->state() == db::DataSetState::Insert
                && documents::LineRowText(*qryActualIssues_, "CODETYPE") == documents::kLineItemCode)
                return;
            p.kind = ui::EditorKind::Calc;
            p.repositoryName.clear();
        };
    }
    if (ui::TGridColumn *code = DBViewActualIssues->columnByFieldName(QStringLiteral("LINECODE"))) {
        // Registered and owned like the quantity item. Its button is offered on each row, and the
        // click handler turns away rows that are not new.
        m_pickCodeItem = std::make_unique<ui::ButtonEditorItem>();
        m_pickCodeItem->name = QStringLiteral("SalesOrderPickedCode");
        m_pickCodeItem->buttonClick = [this](ui::TButtonEdit &, int) {
            core::RunHandler([this] { DBViewActualIssuesLINECODEPropertiesButtonClick(); });
        };
        ui::registerButtonEditorItem(m_pickCodeItem.get());
        code->properties.kind = ui::EditorKind::ButtonLookup;
        code->properties.repositoryName = m_pickCodeItem->name;
    }
    DBViewLineAllocations = gridPage(
        "tsKitsetContents", QStringLiteral("Kitset Contents"), qryKitsetComponents_,
        {pageColumn("COMPONENTTYPE", "Type", 110), pageColumn("COMPONENTCODE", "Code", 110, 1004),
         pageColumn("COMPONENTDESCRIPTION", "Description", 200), pageColumn("COMPONENTUNIT", "Unit", 60, 3000),
         pageColumn("PERLINEQTY", "Qty Per Kitset", 90), pageColumn("TOTALREQUIREDQTY", "Qty Required", 90, 0, true),
         pageColumn("TOTALISSUEDQTY", "Qty Issued", 90, 0, true)});
    if (ui::TGridColumn *type = DBViewLineAllocations->columnByFieldName(QStringLiteral("COMPONENTTYPE"))) {
        // The list is closed to these two kinds because the type decides which master table the
        // component's code is looked up in.
        type->properties.kind = ui::EditorKind::Combo;
        type->properties.dropDownListOnly = true;
        type->properties.items = QStringList{documents::kLineItemCode, documents::kLineDescriptorCode};
    }
    if (ui::TGridColumn *unit = DBViewLineAllocations->columnByFieldName(QStringLiteral("COMPONENTUNIT")))
        unit->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &s) {
            // For a descriptor the unit comes from its master and is not typed. The type is read
            // for the row being drawn, not for the current one.
            s.readOnly = documents::LineCellText(*qryKitsetComponents_, Row, QStringLiteral("COMPONENTTYPE"))
                         != documents::kLineItemCode;
        };
    connect(qryKitsetComponents_, &db::DataSet::currentRowChanged, this, [this] { qryKitsetComponents_EndScroll(); });
    DBViewWarranty = gridPage("tsWarranty", QStringLiteral("Warranty"), qryWarrantyContents_,
                              {pageColumn("WARRANTYCODE", "Warranty Code", 110, 1032),
                               pageColumn("WARRANTYDESCRIPTION", "Description", 220, 0, true),
                               pageColumn("WARRANTYTIMEUNIT", "Time Unit", 80, 0, true),
                               pageColumn("WARRANTYTERM", "Term", 60, 0, true)});
    {
        // These fields belong to the line row itself, so the page has no child data set and
        // dataSetOfPage gives null for it. An edit made here is posted by pcLineEntryChange.
        ui::GroupSpec rental{.name = QStringLiteral("grpRentalCode"),
                             .fields = {ui::lookupField("edtRentalItemCode", "RENTALITEMCODE", "Rental Item Code", 1004),
                                        ui::readOnlyField("edtRentalDescription", "RENTALDESCRIPTION", "Description"),
                                        ui::editField("edtRentalQty", "RENTALQTY", "Rental Qty")}};
        formPage("tsRentalCode", QStringLiteral("Rental Code"), rental);
    }
    DBViewHistory = gridPage("tsOrderHistory", QStringLiteral("Order History"), qryHistory_,
                             {pageColumn("ORDER_DATE", "Order Date", 90, 0, true), pageColumn("STATUS", "Status", 80, 0, true),
                              pageColumn("ORDER_NUMBER", "Order No", 90, 0, true), pageColumn("QTY", "Qty", 70, 0, true),
                              pageColumn("UNIT", "Unit", 60, 0, true), pageColumn("UNIT_PRICE", "Unit Price", 90, 0, true),
                              pageColumn("CURRENCYCODE", "Currency Code", 80, 0, true)});
    {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("tsLineAdditionalFields"));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        auto *grid = new ui::TDBVerticalGrid(QStringLiteral("cvLineAdditionalFields"), page);
        // Bound to the order lines, as is the grid that buildLineAdditionalFields puts on the
        // sales line page, so both edit the same row.
        grid->setDataSet(Screen->qryDetailLines_);
        core::CreateAddVGRows(grid, QStringLiteral("Sales Lines"));
        l->addWidget(grid);
        m_pages->addTab(page, QStringLiteral("Additional Fields"));
    }
    buildLineAdditionalFields();

    // --- switching
    m_shownIndex = m_pages->currentIndex();
    // The signal comes after the tab has already turned, so a refusal has to turn it back. That
    // raises the signal again, and m_turningBack makes the nested call return at once.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (m_turningBack)
            return;
        core::RunHandler([this, Index] {
            // m_shownIndex is still the page being left. If a pick on PickedLines is refused while
            // turning to Warranty, the control goes back to PickedLines and m_shownIndex keeps its
            // value.
            if (!pcLineEntryPageChanging(m_shownIndex)) {
                m_turningBack = true;
                m_pages->setCurrentIndex(m_shownIndex);
                m_turningBack = false;
                return;
            }
            // Recorded before the new page is prepared, so it matches the visible tab even if the
            // preparation throws.
            m_shownIndex = Index;
            pcLineEntryChange();
        });
    });
    // Opening is listened to as well as moving, so that titles, tabs and columns are set for the
    // first line too.
    connect(Screen->qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { LineChanged(); });
    connect(Screen->qryDetailLines_, &db::DataSet::opened, this, [this] { LineChanged(); });
    // Leaving a child grid stores (or gives up) its row.
    const QList<QPointer<QWidget>> grids{DBViewLineProperties, DBViewActualIssues, DBViewLineAllocations};
    // The signal covers the whole application. A grid counts as left when the old focus was inside
    // it and the new one is not, so moving into a cell editor within the grid changes nothing.
    // Losing focus altogether, with Now null, does count as leaving.
    connect(qApp, &QApplication::focusChanged, this, [this, grids](QWidget *Old, QWidget *Now) {
        if (!m_screen)
            return;
        // The pointers turn null when a grid is destroyed, so a focus change while the screen is
        // closing does not reach a dead widget.
        for (const QPointer<QWidget> &grid : grids)
            if (grid && withinWidget(Old, grid) && !withinWidget(Now, grid))
                core::RunHandler([this, grid] {
                    if (grid)
                        gridLeft(grid);
                });
    });
    // The header's issue places are chosen only while it overrides them.
    if (auto *box = Screen->findChild<QWidget *>(QStringLiteral("chkOverrideLocations")))
        if (auto *check = qobject_cast<QAbstractButton *>(box))
            connect(check, &QAbstractButton::toggled, this, [this](bool Ticked) { enableIssuePlaces(Ticked); });
    // Another header row brings its own override flag, so the issue places are enabled or disabled
    // anew for it.
    connect(Screen->qryMasterEntry_, &db::DataSet::currentRowChanged, this,
            [this] { chbxOverridelocationsPropertiesChange(); });
    connect(Screen->qryMasterEntry_, &db::DataSet::opened, this, [this] { chbxOverridelocationsPropertiesChange(); });
    // Comes last because it addresses the tabs by index, and they must all have been added.
    updatePageVisibility();
}

// The editor items are registered by plain pointer, so they have to leave the register before the
// members that own them are destroyed. They are null when the constructor returned early.
TSalesOrderLinePages::~TSalesOrderLinePages()
{
    for (ui::ButtonEditorItem *item : {m_pickQtyItem.get(), m_pickCodeItem.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

db::SqlDataSet &TSalesOrderLinePages::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TSalesOrderLinePages::header() const
{
    return *m_screen->qryMasterEntry_;
}

// Decides whether picks may be added on the picked lines page. addAllowed and pcLineEntryChange
// both go by it, so the action and its button agree.
bool TSalesOrderLinePages::counterOrder() const
{
    return documents::LineRowText(header(), "ORDERSTYLE") == QLatin1String("Counter");
}

// ------------------------------------------------------------ building

db::SqlDataSet *TSalesOrderLinePages::childRows(const char *Name, const char *Table, const char *Link,
                                                const char *OrderBy)
{
    ui::DataSetDecl d;
    // For the line source this reads: select * from SALESLINESOURCE where HEADERSYSUNIQUEID =
    // :SYSUNIQUEID order by SYSUNIQUEID. The parameter is the focused line's key, so the rows are
    // those of that line. The names are put in as text and must stay fixed names from the code.
    d.selectSql = QStringLiteral("select * from %1 where %2 = :SYSUNIQUEID order by %3")
                      .arg(QLatin1String(Table), QLatin1String(Link), QLatin1String(OrderBy));
    d.updateTable = QLatin1String(Table);
    db::SqlDataSet *rows = m_screen->addDataSet(QLatin1String(Name), d);
    db::SqlDataSet *master = m_screen->qryDetailLines_;
    rows->setMasterSource(master);
    // A new row belongs to the focused line and its order.
    const QString link = QLatin1String(Link);
    // Without a focused line the link stays unset. Handlers added later must call this one first.
    rows->onNewRecord = [this, master, link](db::DataSet &Row) {
        if (master->recNo() >= 0)
            Row.fieldByName(link).setValue(master->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        documents::SetLineRowField(Row, "ORDERNUMBER", common::EntryText(m_screen->qryMasterEntry_, QStringLiteral("ORDERNUMBER")));
    };
    // Rows that are already open are left as they are. If the lines were opened before this
    // connection was made, pcLineEntryChange opens the rows when their page is turned to.
    connect(master, &db::DataSet::opened, rows, [rows] {
        if (!rows->isActive())
            core::RunHandler([rows] { rows->open(); });
    });
    m_screen->watchPendingChanges(rows);
    return rows;
}

// The names of the inner parts come from the page's name without its first two letters:
// tsLineSource gives grpLineSource, cxGridLineSource and DBViewLineSource. LineChanged finds the
// group boxes by these names, so a renamed page has to be renamed there as well.
ui::TGridDBTableView *TSalesOrderLinePages::gridPage(const char *Name, const QString &Caption, db::SqlDataSet *Rows,
                                                     const QList<ui::ColumnDecl> &Columns)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QLatin1String(Name));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    auto *group = new QGroupBox(QStringLiteral("Line No: "), page);
    group->setObjectName(QStringLiteral("grp") + QLatin1String(Name + 2));
    auto *inner = new QVBoxLayout(group);
    inner->setContentsMargins(2, 2, 2, 2);
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + QLatin1String(Name + 2), group);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView") + QLatin1String(Name + 2));
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ui::ColumnDecl &c : Columns) {
        ui::TGridColumn *col = view->addColumn(c.field, c.caption, c.width, c.tag);
        col->readOnly = c.readOnly;
        // Sets the default editor for lookup columns; the constructor replaces it afterwards where
        // a column needs another.
        if (c.tag)
            col->properties.kind = ui::EditorKind::ButtonLookup;
    }
    view->setDataSet(Rows);
    inner->addWidget(grid);
    l->addWidget(group);
    m_pages->addTab(page, Caption);
    return view;
}

// Unlike gridPage this edits the focused order line itself, so its fields share the line's edit
// state.
QWidget *TSalesOrderLinePages::formPage(const char *Name, const QString &Caption, const ui::GroupSpec &Form)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QLatin1String(Name));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    auto *body = new QWidget(page);
    ui::TFormBuilder builder(m_screen->qryDetailLines_);
    builder.fillGroup(Form, body);
    l->addWidget(body);
    l->addStretch();
    m_pages->addTab(page, Caption);
    return page;
}

// ------------------------------------------------------------ switching pages

db::SqlDataSet *TSalesOrderLinePages::dataSetOfPage(int Index) const
{
    // Gives the rows that page switching may open and post. Order History is left out although it
    // has a data set, because it is opened and closed by its own rules.
    switch (Index) {
    case SalesLine: return m_screen->qryDetailLines_;
    case LineSource: return qryLineSource_;
    case LineProperties: return qryLineProperties_;
    case PlannedVariants: return qryPlannedVariants_;
    case PickedLines: return qryActualIssues_;
    case KitsetContents: return qryKitsetComponents_;
    case Warranty: return qryWarrantyContents_;
    // Pages without rows of their own get null, and callers have to test for it.
    default: return nullptr;
    }
}

db::SqlDataSet *TSalesOrderLinePages::pageDataSet() const
{
    if (!m_pages || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return nullptr;
    const int index = m_pages->currentIndex();
    // The range test relies on the page constants running without a gap from LineSource to
    // Warranty. The sales line page gives null, as its rows are not child rows.
    return index >= LineSource && index <= Warranty ? dataSetOfPage(index) : nullptr;
}

bool TSalesOrderLinePages::addAllowed() const
{
    // Away from the lines tab the pages have no say, so adding is not held back here.
    if (!m_pages || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return true;
    const int index = m_pages->currentIndex();
    if (index == PickedLines)
        return counterOrder();
    // Lets through the sales line, the child row pages and the additional fields. Rental Code,
    // Order History and pages added after the fixed ones refuse.
    return index <= Warranty || index == AdditionalFields;
}

// Index is the page being left, not the one turned to. Moving the focus away first makes a price
// or discount editor give up its text, which may itself put the line into editing, so the state is
// tested afterwards.
bool TSalesOrderLinePages::pcLineEntryPageChanging(int Index)
{
    // A price being typed is taken before its line is posted.
    if (QWidget *focused = QApplication::focusWidget())
        for (const char *name : {"edtUnitPrice", "edtDiscount"})
            if (auto *edit = m_screen->findChild<QWidget *>(QLatin1String(name)); edit && withinWidget(focused, edit))
                m_screen->pcMaster->setFocus();
    db::SqlDataSet *rows = dataSetOfPage(Index);
    if (!rows || !rows->isEditing())
        return true;
    // A refusal has been shown; the page and what was typed stay.
    try {
        // Only the abort is swallowed, as its message has been seen. Other errors pass on to the
        // caller.
        common::PostDataSetWithRetry(*rows);
    } catch (const db::Abort &) {
    }
    // The state of the row decides, not the exception, so a post that ended quietly with the row
    // still in editing also keeps the page.
    return !rows->isEditing();
}

// These actions belong to the screen and are shared by its pages, so a page that hides them relies
// on the next page change to show them again.
void TSalesOrderLinePages::showButtonPanel(bool Shown)
{
    for (ui::TAction *a : {m_screen->acAdd, m_screen->acSave, m_screen->acCancel, m_screen->acDelete})
        if (a)
            a->setVisible(Shown);
}

void TSalesOrderLinePages::pcLineEntryChange()
{
    // The line goes first because the others are its child rows. This also catches edits made on
    // pages for which dataSetOfPage gives null, such as the rental fields, which the check on
    // leaving does not see.
    for (db::SqlDataSet *rows : {m_screen->qryDetailLines_, qryLineProperties_, qryPlannedVariants_, qryActualIssues_,
                                 qryKitsetComponents_})
        if (rows && rows->isEditing())
            common::PostDataSetWithRetry(*rows);
    showButtonPanel(true);
    // Closed at each turn, so the next visit runs the query afresh for the line then focused.
    if (qryHistory_->isActive())
        qryHistory_->close();
    const int index = m_pages->currentIndex();
    db::SqlDataSet *rows = dataSetOfPage(index);
    // The order lines are not opened here, since the child rows follow them and not the other way
    // round.
    if (rows && !rows->isActive() && index != SalesLine)
        rows->open();
    switch (index) {
    case LineSource:
        // Read again: the database may have made or changed the rows.
        if (qryLineSource_->isActive() && !qryLineSource_->isEditing())
            qryLineSource_->refresh();
        // The supplier lookup depends on the current source row, so it is set after the reread.
        m_sourceRules->SetSourceSupplierLookup();
        qryLineSource_EndScroll();
        break;
    case LineProperties:
    case Warranty:
        // Both pages have a data set, so rows is not null here. A row still being edited is not
        // reread, which would lose what was typed.
        if (!rows->isEditing())
            rows->refresh();
        break;
    case PlannedVariants: SetPlannedVariantColumns(); break;
    case PickedLines:
        // Replaces the visible state set above: the buttons stay only on a counter order, the same
        // rule as in addAllowed.
        showButtonPanel(counterOrder());
        SetPickedLineColumns();
        break;
    case KitsetContents:
        if (!rows->isEditing())
            rows->refresh();
        break;
    case OrderHistory:
        showButtonPanel(false);
        // Opened after the close above, so the rows belong to the focused line. The currency
        // formats are applied once they are there.
        qryHistory_->open();
        if (DBViewHistory)
            common::SetGridCurrencyFormats(DBViewHistory, false, true);
        break;
    case SalesLine:
    case AdditionalFields: break;
    default:
        // Reached by any index without a case of its own, Rental Code among them. Hiding the
        // buttons agrees with addAllowed, which refuses these pages too.
        showButtonPanel(false);
        common::OpenUserDefinedOrderTab(m_pages);
        break;
    }
    // Last, when the page's rows are open and edits are posted, so the actions are set for the
    // data set now in use.
    m_screen->followActionDataSet(m_screen->actionDataSet());
    m_screen->updateActions();
}

void TSalesOrderLinePages::qryLineSource_EndScroll()
{
    // The panel is missing if its page was not found while building.
    if (pnlSourceQuantities)
        pnlSourceQuantities->setVisible(m_sourceRules->QuantitiesPanelShown());
}

void TSalesOrderLinePages::updatePageVisibility()
{
    if (!m_pages || !lines().isActive())
        return;
    const QString type = documents::LineRowText(lines(), "CODETYPE");
    const QString code = documents::LineRowText(lines(), "LINECODE");
    // The variant lookup runs only for an item with a code. Hiding a tab does not shift the
    // indexes of the others, so the page constants stay valid. Hiding the current tab makes the
    // control choose another one, which runs the page change handler.
    m_pages->setTabVisible(PlannedVariants, type == documents::kLineItemCode && !code.isEmpty() && items::IsItemVariantTracked(code));
    m_pages->setTabVisible(KitsetContents, type == documents::kLineKitsetCode);
    // The line page object may not be there yet, and then the tab stays hidden.
    m_pages->setTabVisible(RentalCode, m_screen->Lines && m_screen->Lines->IsRentalLine());
    m_pages->setTabVisible(AdditionalFields, salesOrderState().LineAdditionalFields);
    applyLineAdditionalFields();
}

void TSalesOrderLinePages::buildLineAdditionalFields()
{
    QWidget *salesLine = m_pages->widget(SalesLine);
    // The box is added to the sales line page's own layout, so without one there is nowhere to put
    // it.
    if (!salesLine || !salesLine->layout())
        return;
    grpLineAdditionalFields = new QGroupBox(QStringLiteral("Additional Fields"), salesLine);
    grpLineAdditionalFields->setObjectName(QStringLiteral("grpLineAdditionalFields"));
    auto *l = new QVBoxLayout(grpLineAdditionalFields);
    l->setContentsMargins(2, 2, 2, 2);
    auto *grid = new ui::TDBVerticalGrid(QStringLiteral("cvSalesLineAdditional"), grpLineAdditionalFields);
    grid->setDataSet(m_screen->qryDetailLines_);
    core::CreateAddVGRows(grid, QStringLiteral("Sales Lines"));
    l->addWidget(grid);
    salesLine->layout()->addWidget(grpLineAdditionalFields);
}

void TSalesOrderLinePages::applyLineAdditionalFields()
{
    // The company's own line fields, when it defines any, are typed in the
    // lines grid and the line's group box; otherwise neither shows them.
    const bool defined = salesOrderState().LineAdditionalFields;
    if (grpLineAdditionalFields)
        grpLineAdditionalFields->setVisible(defined);
    ui::TGridDBTableView *view = m_screen->documentLinesView();
    if (!view)
        return;
    if (defined) {
        // This runs at each change of line, so the flag keeps the columns from being applied to
        // the grid again.
        if (!m_lineAdditionalColumns)
            documents::ApplyAdditionalFieldsToTableView(view, QStringLiteral("Sales Lines"), QStringLiteral("Lines"), true);
        m_lineAdditionalColumns = true;
        return;
    }
    // Both names are tested, as either may carry the field. The second pattern is needed because
    // ADDITIONALDATEFIELD_1 does not contain ADDITIONALFIELD_.
    for (ui::TGridColumn *column : view->columns())
        for (const QString &name : {column->objectName(), column->fieldName()})
            if (name.contains(QLatin1String("ADDITIONALFIELD_"), Qt::CaseInsensitive)
                || name.contains(QLatin1String("ADDITIONALDATEFIELD_"), Qt::CaseInsensitive))
                column->setVisible(false);
}

void TSalesOrderLinePages::LineChanged()
{
    if (!m_pages || !lines().isActive())
        return;
    // A line numbered 3 gives the title "Line No: 3" on each grid page.
    const QString caption = QStringLiteral("Line No: ") + documents::LineRowText(lines(), "LINENUMBER");
    // These are the names gridPage builds. The rental and additional field pages have no such box.
    for (const char *name : {"grpLineSource", "grpLineProperties", "grpPlannedVariants", "grpActualIssues",
                             "grpKitsetContents", "grpWarranty", "grpOrderHistory"})
        if (auto *box = m_pages->findChild<QGroupBox *>(QLatin1String(name)))
            box->setTitle(caption);
    updatePageVisibility();
    m_sourceRules->SetSourceSupplierLookup();
    // Only the page in view is adjusted; the others get their columns when they are turned to.
    if (m_pages->currentIndex() == PickedLines)
        SetPickedLineColumns();
    if (m_pages->currentIndex() == PlannedVariants)
        SetPlannedVariantColumns();
}

void TSalesOrderLinePages::gridLeft(QWidget *Grid)
{
    // Properties and kitset components are posted on leaving, while a pick without a quantity may
    // be given up instead.
    if (DBViewActualIssues && Grid == DBViewActualIssues->widget())
        cxGrid5Exit();
    else if (DBViewLineProperties && Grid == DBViewLineProperties->widget())
        cxGrid3Exit();
    else if (DBViewLineAllocations && Grid == DBViewLineAllocations->widget())
        cxGrid2Exit();
}

void TSalesOrderLinePages::cxGrid3Exit()
{
    if (qryLineProperties_->isEditing())
        common::PostDataSetWithRetry(*qryLineProperties_);
}

void TSalesOrderLinePages::cxGrid2Exit()
{
    if (qryKitsetComponents_->isEditing())
        common::PostDataSetWithRetry(*qryKitsetComponents_);
}

// ------------------------------------------------------------ line source

void TSalesOrderLinePages::btnSourceQuantitiesClick()
{
    // The quantities screen works from the line's key, so a source row still being typed is stored
    // first. If the row is still in editing after the post, the screen is not opened.
    if (qryLineSource_->isEditing()) {
        common::PostDataSetWithRetry(*qryLineSource_);
        if (qryLineSource_->isEditing())
            return;
    }
    db::SqlDataSet &l = lines();
    if (l.recNo() < 0)
        return;
    documents::ShowSourceQuantities(documents::LineRowText(l, "LINECODE"), documents::LineRowText(l, "LINEDESCRIPTION"),
                                    int(documents::LineOwnerKind::SalesLine),
                                    l.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong(),
                                    l.fieldByName(QStringLiteral("ORDERQTY")).asDouble());
    // The quantities may have been changed in the database, outside this data set.
    qryLineSource_->refresh();
}

// ------------------------------------------------------------ planned variants

void TSalesOrderLinePages::SetPlannedVariantColumns()
{
    // The columns depend on the focused line's code, so this runs on turning to the page and again
    // when the line changes.
    documents::SetupPlannedVariantColumns(DBViewPlannedVariants, documents::LineRowText(lines(), "LINECODE"));
}

// ------------------------------------------------------------ picked lines

void TSalesOrderLinePages::SetPickedLineColumns()
{
    if (!DBViewActualIssues)
        return;
    const QString type = documents::LineRowText(lines(), "CODETYPE");
    const QString code = documents::LineRowText(lines(), "LINECODE");
    // Guards the tracking lookups below, which are skipped for other code types and for a line
    // without a code.
    const bool item = type == documents::kLineItemCode && !code.isEmpty();
    // Type, code and unit stay hidden, although new picks get them from the line. An item tracked
    // by batch alone shows its warehouse, location and batch number; a descriptor line shows none
    // of the listed columns. Date, quantity and container are not listed and are left as they are.
    const struct {
        const char *field;
        bool shown;
    } columns[] = {{"CODETYPE", false},
                   {"LINECODE", false},
                   {"PICKUNIT", false},
                   {"PICKWAREHOUSE", type == documents::kLineItemCode},
                   {"PICKLOCATION", type == documents::kLineItemCode},
                   {"SERIALNO", item && items::IsItemSerialTracked(code)},
                   {"EXPIRYDATE", item && items::IsItemExpiryTracked(code)},
                   {"BATCHNO", item && items::IsItemBatchTracked(code)},
                   {"REVISIONNO", item && items::IsItemRevisionTracked(code)},
                   {"ITEMGRADE", item && items::IsItemGradeTracked(code)},
                   {"ITEMCOLOUR", item && items::IsItemColourTracked(code)},
                   {"ITEMSIZE", item && items::IsItemSizeTracked(code)}};
    for (const auto &c : columns)
        if (ui::TGridColumn *col = DBViewActualIssues->columnByFieldName(QLatin1String(c.field)))
            col->setVisible(c.shown);
}

// Fills a new pick from its line, after the handler from childRows has run. The order number and
// the links are then in place before the stock details are added.
void TSalesOrderLinePages::qryActualIssues_NewRecord(db::DataSet &Pick)
{
    db::SqlDataSet &l = lines();
    if (l.recNo() < 0)
        return;
    db::DataSet &h = header();
    // The one key goes into both link columns. The page selects by SALESLINESYSID, so a pick
    // without it would not be read back for this line.
    const QVariant key = l.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    documents::SetLineRowField(Pick, "HEADERSYSUNIQUEID", key);
    documents::SetLineRowField(Pick, "SALESLINESYSID", key);
    documents::SetLineRowField(Pick, "ORDERNUMBER", documents::LineRowText(l, "ORDERNUMBER"));
    documents::SetLineRowField(Pick, "PICKEDDATE", QDate::currentDate());
    documents::SetLineRowField(Pick, "PICKUNIT", documents::LineRowText(l, "LINEUNIT"));
    const QString type = documents::LineRowText(l, "CODETYPE");
    const QString code = documents::LineRowText(l, "LINECODE");
    documents::SetLineRowField(Pick, "CODETYPE", type);
    documents::SetLineRowField(Pick, "LINECODE", code);
    // A warehouse and location are proposed for items alone; a pick of another type ends here
    // without them.
    if (type != documents::kLineItemCode)
        return;
    const bool override = h.fieldByName(QStringLiteral("OVERRIDELOCATIONS")).asBool();
    // The stock path takes the pick's own place when the header overrides.
    documents::SetLineRowField(Pick, "OVERRIDELOCATIONS", override ? 1 : 0);
    // With the override on, the header's places are used and the item's own places are not looked
    // up.
    if (override) {
        documents::SetLineRowField(Pick, "PICKWAREHOUSE", documents::LineRowText(h, "DEFAULTISSUEWAREHOUSE"));
        documents::SetLineRowField(Pick, "PICKLOCATION", documents::LineRowText(h, "DEFAULTISSUELOCATION"));
        return;
    }
    // The call also returns receipt places, which a pick does not use.
    QString warehouse, location, receiptWarehouse, receiptLocation;
    items::GetItemSiteWarehouseLocationForOrder(code, documents::LineRowText(h, "SITENAME"), QStringLiteral("Sales"),
                                                documents::LineRowText(l, "ORDERNUMBER"), warehouse, location, receiptWarehouse,
                                                receiptLocation);
    documents::SetLineRowField(Pick, "PICKWAREHOUSE", warehouse);
    documents::SetLineRowField(Pick, "PICKLOCATION", location);
}

// Refuses a pick without a code. The exception stops the post after the message, and
// pcLineEntryPageChanging catches it and stays on the page.
void TSalesOrderLinePages::qryActualIssues_BeforePost(db::DataSet &Pick)
{
    if (!documents::LineRowText(Pick, "LINECODE").isEmpty())
        return;
    core::ShowMessageDialog(QLatin1String(kPickEnterACode), ui::MsgKind::Warning, ui::BtnOK);
    throw db::Abort();
}

void TSalesOrderLinePages::qryActualIssues_AfterPost()
{
    // The line's picked quantity is the database's.
    db::SqlDataSet &l = lines();
    // A line in the middle of an edit is not reread, so typed values are kept.
    if (l.isActive() && l.state() == db::DataSetState::Browse && l.recNo() >= 0)
        l.refreshRecord();
    if (m_screen->Lines)
        m_screen->Lines->RefreshLineControls();
}

void TSalesOrderLinePages::cxGrid5Exit()
{
    if (!qryActualIssues_->isEditing())
        return;
    // A zero quantity is taken as a pick begun and given up, so the row is cancelled rather than
    // stored. Any other quantity, a negative one included, is posted.
    if (qryActualIssues_->fieldByName(QStringLiteral("PICKEDQTY")).asDouble() != 0)
        common::PostDataSetWithRetry(*qryActualIssues_);
    else
        common::CancelDataSetWithConfirm(*qryActualIssues_);
}

void TSalesOrderLinePages::DBViewActualIssuesPICKEDQTYPropertiesButtonClick()
{
    db::SqlDataSet &p = *qryActualIssues_;
    // The type is tested before the code, so a row missing both is asked for its type first.
    const char *refusal = documents::LineRowText(p, "CODETYPE").isEmpty()   ? kPickSelectACodeType
                          : documents::LineRowText(p, "LINECODE").isEmpty() ? kPickEnterACode
                                                              : nullptr;
    if (refusal) {
        core::ShowMessageDialog(QLatin1String(refusal), ui::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // The pick row itself is handed over with its code and unit.
    documents::SelectInventory(documents::LineRowText(p, "LINECODE"), documents::LineRowText(p, "PICKUNIT"), &p,
                               documents::SalesOrderPickedIssues);
}

void TSalesOrderLinePages::DBViewActualIssuesLINECODEPropertiesButtonClick()
{
    db::SqlDataSet &p = *qryActualIssues_;
    // Picks already made are not changed here.
    if (p.state() != db::DataSetState::Insert)
        return;
    // Ties each code type to its lookup and to the master table, key and unit column its values
    // are read from. A type not listed here matches nothing, and the click has no effect.
    const struct {
        QString type;
        int lookup;
        const char *table, *key, *unit;
    } kinds[] = {{documents::kLineItemCode, 1004, "ITEMMASTER", "ITEMCODE", "ITEMUNIT"},
                 {documents::kLineDescriptorCode, 1010, "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT"},
                 {QStringLiteral("Labour Code"), 1063, "LABOURMASTER", "LABOURCODE", "LABOURUNIT"}};
    const QString type = documents::LineRowText(p, "CODETYPE");
    for (const auto &k : kinds) {
        if (k.type != type)
            continue;
        // No choice made leaves the row as it was.
        const QString code = common::GetLookupValue(k.lookup);
        if (code.isEmpty())
            return;
        if (!p.isEditing())
            p.edit();
        // Reads one column of the chosen code's master row, using the table and key of the
        // matching kind.
        const auto master = [&](const char *Field) {
            return core::GetFieldValueByKey(QLatin1String(k.table), QLatin1String(Field), code, QLatin1String(k.key), true);
        };
        documents::SetLineRowField(p, "LINECODE", code);
        documents::SetLineRowField(p, "PICKUNIT", master(k.unit));
        // This is the item's lookup in the table above. Its default issue places replace those put
        // in when the row was made.
        if (k.lookup == 1004) {
            documents::SetLineRowField(p, "PICKWAREHOUSE", master("DEFAULTISSUEWHOUSE"));
            documents::SetLineRowField(p, "PICKLOCATION", master("DEFAULTISSUELOCATION"));
        }
        return;
    }
}

void TSalesOrderLinePages::chbxOverridelocationsPropertiesChange()
{
    // A closed header has no flag to read, so the places are disabled.
    enableIssuePlaces(header().isActive() && header().fieldByName(QStringLiteral("OVERRIDELOCATIONS")).asBool());
}

void TSalesOrderLinePages::enableIssuePlaces(bool Override)
{
    // An order whose header is locked (by its status) keeps its places
    // locked with the box.
    auto *box = m_screen->findChild<QWidget *>(QStringLiteral("chkOverrideLocations"));
    // With the flag set but the box disabled by a locked header, the result is false and both
    // fields stay locked. Without a box on the form the flag alone decides.
    const bool editable = Override && (!box || box->isEnabled());
    for (const char *name : {"edtIssueWarehouse", "edtIssueLocation"})
        if (auto *w = m_screen->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(editable);
}

// ------------------------------------------------------------ kitset contents

void TSalesOrderLinePages::qryKitsetComponents_NewRecord(db::DataSet &Component)
{
    db::SqlDataSet &l = lines();
    const QString order = documents::LineRowText(l, "ORDERNUMBER");
    // Component lines are numbered across the whole order, so the number is asked for by order and
    // not by line.
    documents::SetLineRowField(Component, "LINENUMBER", documents::GetNextSalesRequirementLineNumber(order));
    documents::SetLineRowField(Component, "CODETYPE", documents::LineRowText(l, "CODETYPE"));
    documents::SetLineRowField(Component, "LINECODE", documents::LineRowText(l, "LINECODE"));
    // Starting as an item matches the item lookup that the code column has for any type but a
    // descriptor.
    documents::SetLineRowField(Component, "COMPONENTTYPE", documents::kLineItemCode);
    documents::SetLineRowField(Component, "PERLINEQTY", 1);
    // Fills the total straight away: one per kitset on a line for 5 starts at 5.
    qryKitsetComponents_PERLINEQTYChange(Component);
    // The new component's code is typed at once; the grid shows the row
    // only once it is appended.
    if (m_pages->currentIndex() == KitsetContents && DBViewLineAllocations)
        QTimer::singleShot(0, this, [this] { editComponentCode(); });
}

void TSalesOrderLinePages::editComponentCode()
{
    ui::TGridDBTableView *view = DBViewLineAllocations;
    // This runs from a timer, by when the row may have been posted or cancelled or the page
    // turned. Then there is no new code to type.
    if (!view || qryKitsetComponents_->state() != db::DataSetState::Insert || !view->isVisible())
        return;
    const int row = qryKitsetComponents_->recNo();
    // A missing column gives -1 here and ends the method below.
    const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("COMPONENTCODE"))));
    if (row < 0 || column < 0)
        return;
    const QModelIndex at = view->model()->index(row, column);
    // The view takes the focus before its cell editor opens, so that the editor ends up with it.
    view->setFocus();
    view->setCurrentIndex(at);
    view->edit(at);
}

void TSalesOrderLinePages::qryKitsetComponents_COMPONENTCODEChange(db::DataSet &Component)
{
    const QString code = documents::LineRowText(Component, "COMPONENTCODE");
    // Any type other than a descriptor is looked up as an item.
    const bool descriptor = documents::LineRowText(Component, "COMPONENTTYPE") == documents::kLineDescriptorCode;
    const QString table = descriptor ? QStringLiteral("DESCRIPTORMASTER") : QStringLiteral("ITEMMASTER");
    const QString key = descriptor ? QStringLiteral("DESCRIPTORCODE") : QStringLiteral("ITEMCODE");
    // The unit and description are overwritten from the master each time the code changes, so what
    // was typed for the old code does not stay with the new one.
    documents::SetLineRowField(Component, "COMPONENTUNIT",
             core::GetFieldValueByKey(table, descriptor ? QStringLiteral("DESCRIPTORUNIT") : QStringLiteral("ITEMUNIT"),
                                      code, key, true));
    documents::SetLineRowField(Component, "COMPONENTDESCRIPTION",
             core::GetFieldValueByKey(table,
                                      descriptor ? QStringLiteral("DESCRIPTORDESCRIPTION")
                                                 : QStringLiteral("ITEMDESCRIPTION"),
                                      code, key, true));
}

void TSalesOrderLinePages::qryKitsetComponents_PERLINEQTYChange(db::DataSet &Component)
{
    // Three per kitset on a line for 4 kitsets gives 12 required. The ordered quantity is that of
    // the focused line.
    const double perKitset = Component.fieldByName(QStringLiteral("PERLINEQTY")).asDouble();
    documents::SetLineRowField(Component, "TOTALREQUIREDQTY", perKitset * lines().fieldByName(QStringLiteral("ORDERQTY")).asDouble());
}

void TSalesOrderLinePages::qryKitsetComponents_EndScroll()
{
    // The lookup is held by the column and not by the row, so it has to be switched as the current
    // row or its type changes: 1010 for a descriptor, 1004 otherwise.
    if (ui::TGridColumn *code =
            DBViewLineAllocations ? DBViewLineAllocations->columnByFieldName(QStringLiteral("COMPONENTCODE")) : nullptr)
        code->setTag(documents::LineRowText(*qryKitsetComponents_, "COMPONENTTYPE") == documents::kLineDescriptorCode ? 1010 : 1004);
}

// Only a stored row being edited has its old code, description and unit cleared. A row being
// inserted is left alone, so setting its first type wipes nothing.
void TSalesOrderLinePages::DBViewLineAllocationsCOMPONENTTYPEPropertiesChange(db::DataSet &Component)
{
    // Another kind of component: what named the old one goes.
    if (Component.state() == db::DataSetState::Edit)
        for (const char *name : {"COMPONENTCODE", "COMPONENTDESCRIPTION", "COMPONENTUNIT"})
            documents::SetLineRowField(Component, name, QVariant());
    // Needed in both states, because a changed type does not move the current row and so would not
    // switch the code lookup by itself.
    qryKitsetComponents_EndScroll();
}

} // namespace sales
