/*
 * Builds one edit view window and runs it together with its script. ShowEditView fills an
 * EditViewState and constructs the form, whose widgets, datasets and grids are built in that order
 * because each stage uses the one before. It then attaches the script host, lets the script set
 * the view up, and only after that shows the window. What the script asked for too early waits in
 * State until FormShow carries it out. Afterwards datasets, grids and editors report to the script
 * through the raise methods, which do nothing while Host is unset, and UpdateActions keeps the
 * buttons in step with the dataset being worked on.
 */
#include "customscreens/editview/frmeditform.h"

#include "common/columnproperties.h"
#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/gridexports.h"
#include "common/gridlayouts.h"
#include "common/hyperlinks.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/fieldlookups.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "customscreens/editview/customentry.h"
#include "customscreens/editviewhost.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/classlib/graphics.h"
#include "platform/script/engine.h"
#include "platform/script/interpreter.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/reportdata.h"
#include "scripting/functions/scriptfunctions.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace customscreens {

namespace {

// Styles are compared exactly, case included. Text that matches neither this name nor kDetailGrid
// gives the tabbed view with list, vertical grid and lines.
const QString kCustomEntry = QStringLiteral("Custom Entry");
const QString kDetailGrid = QStringLiteral("Detail Grid");
// The view has a single list condition under this fixed name, so a second ListCondition call
// replaces the first one instead of adding to it.
const QString kListCondition = QStringLiteral("List_Condition_1");
// fitColumns gives each column this minimum before it asks for the best fit.
constexpr int kMinColumnWidth = 15;

// The names must stay in upper case: isSystemField raises the name it is given to upper case and
// then looks for an exact match.
const QStringList &systemFields()
{
    static const QStringList fields{QStringLiteral("SYSUNIQUEID"),     QStringLiteral("GRIDUNIQUEINDEX"),
                                    QStringLiteral("HEADERSYSUNIQUEID"), QStringLiteral("SYSUSERCREATED"),
                                    QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("SYSDATECREATED"),
                                    QStringLiteral("SYSDATEMODIFIED")};
    return fields;
}

bool isSystemField(const QString &Name)
{
    return systemFields().contains(Name.toUpper());
}

// Works on a copy, since replace changes the string in place: "ORDER_DATE" is shown as "ORDER
// DATE" while the field name itself stays usable for lookups.
QString plainCaption(const QString &FieldName)
{
    return QString(FieldName).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The caption of the list, the vertical grid, the strip and the layout:
// the prefixes of picture and colour fields left out.
QString shortCaption(const QString &FieldName)
{
    QString name = FieldName;
    // The prefixes go before the underscores do, because they contain underscores themselves:
    // "IMAGEPATH_FRONT_VIEW" becomes "FRONT_VIEW" here and "FRONT VIEW" on return.
    for (const QString &prefix :
         {QStringLiteral("DISPLAYCOLOR_"), QStringLiteral("IMAGEPATH_"), QStringLiteral("DBIMAGE_")})
        name.remove(prefix, Qt::CaseInsensitive);
    return plainCaption(name);
}

// Chooses a field's editor for the list, the lines and the vertical grid alike. CurrencyRule is
// passed as false for the list and its strip and as true where values are typed.
void setUpEditor(ui::EditorProperties &Properties, const db::FieldDef &Def, bool CurrencyRule)
{
    Properties = common::GetColumnPropertiesClass(Def.type, Def.name, Def.domain);
    // Runs before the switch, so a currency domain overrides whatever kind the type and name
    // suggested, and the colour and image adjustments then no longer apply to that field.
    if (CurrencyRule && IsCurrencyDomain(Def.domain))
        Properties.kind = ui::EditorKind::Currency;
    switch (Properties.kind) {
    case ui::EditorKind::ColorCombo:
        common::SetupColorComboProperties(Properties);
        break;
    case ui::EditorKind::Image:
        Properties.stretchImage = true;
        break;
    default:
        break;
    }
}

// System columns are created and then hidden, not left out, so the grid still has a column for
// them. GRIDUNIQUEINDEX is in addition marked as hidden in the customization.
void hideSystemColumn(ui::TGridColumn *Column)
{
    if (!isSystemField(Column->fieldName()))
        return;
    Column->setVisible(false);
    if (Column->fieldName().compare(QLatin1String("GRIDUNIQUEINDEX"), Qt::CaseInsensitive) == 0)
        Column->hiddenInCustomization = true;
}

void fitColumns(ui::TGridView *View)
{
    for (ui::TGridColumn *c : View->columns())
        c->setMinWidth(kMinColumnWidth);
    View->bestFitColumns();
}

// A QPointer turns null by itself when the form is destroyed, so a caller of lastOpenedEditView
// gets null for a view that has gone, not a dangling pointer.
QPointer<TfrmEditForm> &lastView()
{
    static QPointer<TfrmEditForm> view;
    return view;
}

// Keeps booleans and integers typed for the script, with 32-bit integers widened to 64. Everything
// else travels as text, so a null argument arrives as an empty string.
script::Value toScript(const QVariant &Value)
{
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return script::Value(Value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return script::Value(Value.toLongLong());
    default:
        return script::Value(Value.toString());
    }
}

} // namespace

// Names and parameter order have to agree with the calls that raise the events. DetailButtonClick,
// for instance, is raised with the button's tag and then its text, which the script receives as
// ButtonIndex and ButtonCaption.
const QStringList &editViewEventDeclarations()
{
    static const QStringList declarations{
        QStringLiteral("procedure DetailNewRecord(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure DetailBeforePost(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure DetailBeforeDelete(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure LinesNewRecord(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure LinesBeforePost(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure LinesBeforeDelete(DataSet: TpFIBDataSet);"),
        QStringLiteral("procedure DetailValidate(DisplayValue: Variant; AField: TField);"),
        QStringLiteral("procedure LinesValidate(DisplayValue: Variant; AField: TField);"),
        QStringLiteral("procedure DetailCustomLookupButtonClick(DisplayValue: Variant; AField: TField);"),
        QStringLiteral("procedure LinesCustomLookupButtonClick(DisplayValue: Variant; AField: TField);"),
        QStringLiteral("procedure DetailFocusedItemChanged(FocusedFieldName: String; PrevFocusedFieldName: String);"),
        QStringLiteral("procedure LinesFocusedItemChanged(FocusedFieldName: String; PrevFocusedFieldName: String);"),
        QStringLiteral("procedure TabChange(TabIndex: Integer);"),
        QStringLiteral("procedure ListConditionClick(Checked: Boolean);"),
        QStringLiteral("procedure ReportMenuItemClicked(MenuIndex: Integer);"),
        QStringLiteral("procedure RelatedMenuItemClicked(MenuIndex: Integer);"),
        QStringLiteral("procedure DetailButtonClick(ButtonIndex: Integer; ButtonCaption: String);")};
    return declarations;
}

// The layout's editors write here as they gain and lose focus. The vertical grid and the lines
// grids don't use it: they take the previous field from their selection model.
EditViewFocusMemory &editViewFocusMemory()
{
    static EditViewFocusMemory memory;
    return memory;
}

TfrmEditForm *lastOpenedEditView()
{
    return lastView().data();
}

// --- creating the form

TfrmEditForm::TfrmEditForm(EditViewState InitialState, const reporting::TReporterInfo &Request)
    : QWidget(nullptr, Qt::Window), FrmRepInfo(Request), State(std::move(InitialState))
{
    setObjectName(QStringLiteral("frmEditForm"));
    // Closing the window also deletes it. Code that may run after a close therefore has to hold
    // the form in a QPointer or leave it alone.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order is fixed. buildDataSets wraps tblHeaderInfo_ and hides a tab, both made by
    // buildComponents, and buildGrids needs the field definitions of the opened datasets as well
    // as the tooltip from which style() reads the name.
    buildComponents();
    buildDataSets();
    buildGrids();
}

TfrmEditForm::~TfrmEditForm()
{
    // The lookup items are taken out of the registry while they still exist; the members holding
    // them are destroyed only after this body, and the registry would otherwise keep pointers to
    // freed items.
    for (const auto *item : {m_detailCustomLookup.get(), m_linesCustomLookup.get()})
        if (item)
            ui::unregisterButtonEditorItem(const_cast<ui::ButtonEditorItem *>(item));
    // The script's queries and workbook go with the form; the private list
    // copy is the view's own.
    State.CaptionFonts.clear();
    // Only the Custom Entry copy is freed here. In the other styles List is the caller's dataset
    // and must survive the view. The pointer test covers a copy that has already been destroyed.
    if (State.OwnsList && State.List) {
        try {
            delete State.List.data();
        } catch (...) {
            // Freeing the copy must not stop the form going.
        }
    }
}

// The tooltip carries the report name that the style is looked up by, so changing the form's
// tooltip would change its style. Each call looks the style up again, which is why buildGrids
// keeps the result in a local variable.
QString TfrmEditForm::style() const
{
    QString stored;
    items::GetEditViewStyle(toolTip(), stored);
    return stored;
}

bool TfrmEditForm::isCustomEntry() const
{
    return style() == kCustomEntry;
}

bool TfrmEditForm::isDetailGrid() const
{
    return style() == kDetailGrid;
}

// Derived from the window title, which ShowEditView sets only after construction, so the key is
// meaningful from FormShow onwards. A title "Sales Orders" gives "Sales_Orders". Renaming a view
// makes it look under a new key.
QString TfrmEditForm::layoutKey() const
{
    return QString(windowTitle()).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Uses the title with its blanks, unlike layoutKey. ShowEditView restores the size under this key
// and FormClose saves it there, so both must go through this method.
QString TfrmEditForm::sizeKey() const
{
    return QStringLiteral("TarvaneEditView\\") + windowTitle();
}

// Prefers GRIDUNIQUEINDEX when the list's dataset has such a field and falls back to SYSUNIQUEID
// otherwise, also when there is no list at all.
QString TfrmEditForm::listKeyField() const
{
    if (State.List && State.List->findField(QStringLiteral("GRIDUNIQUEINDEX")))
        return QStringLiteral("GRIDUNIQUEINDEX");
    return QStringLiteral("SYSUNIQUEID");
}

// Creates widgets, actions and menus only. Many of the handlers connected here use qryMasterEntry_
// and DC_1, which don't exist until buildDataSets has run, so nothing in this method may set one
// of them off.
void TfrmEditForm::buildComponents()
{
    resize(1100, 640);
    auto *outer = new QHBoxLayout(this);
    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    outer->addWidget(pcMaster, 1);

    // List
    tsList = new QWidget;
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *listLayout = new QVBoxLayout(tsList);
    EditListGrid = new ui::TGrid(QStringLiteral("EditListGrid"), tsList);
    DBView = EditListGrid->addTableView(QStringLiteral("DBView"));
    // The list is for choosing a record, not for editing it; a double click or Enter leads to the
    // Detail tab instead.
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid filters and sorts by itself, which is why buildGrids later loads all rows of the
    // list.
    DBView->gridMode = false;
    listLayout->addWidget(EditListGrid, 1);
    pnlLower = new QWidget(tsList);
    pnlLower->setObjectName(QStringLiteral("pnlLower"));
    auto *lower = new QHBoxLayout(pnlLower);
    lower->setContentsMargins(0, 0, 0, 0);
    cbxFilter = new QCheckBox(pnlLower);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    // Stays hidden until FormShow finds that the script uses list conditions.
    cbxFilter->hide();
    lblCheck = new QLabel(pnlLower);
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    // ApplyListCondition uses this label to measure how wide the check box has to be for its
    // caption.
    lblCheck->hide();
    lblSearch = new QLabel(QStringLiteral("Search"), pnlLower);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    // The first of the two buttons clears the text before searching, the second searches for what
    // is typed; see the buttonClicked handler below.
    GridSearch = new ui::TButtonEdit(pnlLower, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    GridSearch->setMinimumWidth(220);
    lower->addWidget(cbxFilter);
    lower->addWidget(lblCheck);
    lower->addStretch(1);
    lower->addWidget(lblSearch);
    lower->addWidget(GridSearch);
    listLayout->addWidget(pnlLower);
    pcMaster->addTab(tsList, QStringLiteral("List"));

    // Detail
    tsDetail = new QWidget;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    auto *detailLayout = new QVBoxLayout(tsDetail);
    VGDetail = new ui::TDBVerticalGrid(QStringLiteral("VGDetail"), tsDetail);
    VGDetail->verticalHeader()->setFixedWidth(120);
    VGDetail->horizontalHeader()->setDefaultSectionSize(262);
    VGDetail->horizontalHeader()->setStretchLastSection(true);
    // The header is typed field after field: Enter and Tab go to the next row.
    ui::SetEnterMovesToNextCell(VGDetail, true);
    detailLayout->addWidget(VGDetail);
    LayoutControl = new ui::TLayoutControl(tsDetail);
    LayoutControl->setObjectName(QStringLiteral("LayoutControl"));
    // Only the Custom Entry style shows the layout; buildCustomEntry then hides the vertical grid
    // that shares this page.
    LayoutControl->hide();
    detailLayout->addWidget(LayoutControl);
    pcMaster->addTab(tsDetail, QStringLiteral("Detail"));

    // Lines
    tsLines = new QWidget;
    tsLines->setObjectName(QStringLiteral("tsLines"));
    auto *linesLayout = new QVBoxLayout(tsLines);
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), tsLines);
    DBViewHeader = cxGrid1->addTableView(QStringLiteral("DBViewHeader"));
    DBViewHeader->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The strip shows just the current header record, so filtering and sorting would have nothing
    // to work on.
    DBViewHeader->columnFiltering = false;
    DBViewHeader->columnSorting = false;
    DBViewHeader->horizontalHeader()->setSectionsMovable(false);
    cxGrid1->setFixedHeight(61);
    LinesGrid = new ui::TGrid(QStringLiteral("LinesGrid"), tsLines);
    DBViewDetail = LinesGrid->addTableView(QStringLiteral("DBViewDetail"));
    DBViewDetail->gridMode = false;
    // The lines are typed cell after cell: Enter goes to the next one.
    ui::SetEnterMovesToNextCell(DBViewDetail, true);
    linesLayout->addWidget(cxGrid1);
    linesLayout->addWidget(LinesGrid, 1);
    pcMaster->addTab(tsLines, QStringLiteral("Lines"));

    // Sits beside the tabs, not on one of them. FormShow hides pcMaster and shows this grid for
    // the Detail Grid style; in the other styles it remains hidden.
    DetailOnlyGrid = new ui::TGrid(QStringLiteral("DetailOnlyGrid"), this);
    DBViewDetailOnly = DetailOnlyGrid->addTableView(QStringLiteral("DBViewDetailOnly"));
    DBViewDetailOnly->gridMode = false;
    DetailOnlyGrid->hide();
    outer->insertWidget(0, DetailOnlyGrid, 1);

    // The button panel
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedWidth(88);
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    // Each call appends to the panel's layout, so the order of the calls below is the order of the
    // buttons from top to bottom.
    auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, pnlButtons);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("Close"));
    buttons->addSpacing(12);
    btnDBAdd = button(QStringLiteral("btnDBAdd"), QStringLiteral("Add"));
    btnDBSave = button(QStringLiteral("btnDBSave"), QStringLiteral("Save"));
    btnDBCancel = button(QStringLiteral("btnDBCancel"), QStringLiteral("Cancel"));
    btnDBDelete = button(QStringLiteral("btnDBDelete"), QStringLiteral("Delete"));
    buttons->addSpacing(12);
    btnRelated = button(QStringLiteral("btnRelated"), QStringLiteral("Related"));
    btnReports = button(QStringLiteral("btnReports"), QStringLiteral("Reports"));
    btnDesigner = button(QStringLiteral("btnDesigner"), QStringLiteral("Designer"));
    // ShowEditView makes the button visible when the request is for editing the report.
    btnDesigner->hide();
    buttons->addStretch(1);
    outer->addWidget(pnlButtons);

    MasterActions = new QObject(this);
    MasterActions->setObjectName(QStringLiteral("MasterActions"));
    // Gives an action its name and wiring from a member function pointer. Every run goes through
    // RunHandler, and the action is added to the window itself so that a shortcut set on it works
    // wherever the focus is in this window.
    auto action = [this](const QString &name, const QString &caption, void (TfrmEditForm::*run)()) {
        auto *a = new QAction(caption, MasterActions);
        a->setObjectName(name);
        addAction(a);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, run] { core::RunHandler([&] { (this->*run)(); }); });
        return a;
    };
    acAdd = action(QStringLiteral("acAdd"), QStringLiteral("Add"), &TfrmEditForm::acAddExecute);
    acSave = action(QStringLiteral("acSave"), QStringLiteral("Save"), &TfrmEditForm::acSaveExecute);
    acCancel = action(QStringLiteral("acCancel"), QStringLiteral("Cancel"), &TfrmEditForm::acCancelExecute);
    acDelete = action(QStringLiteral("acDelete"), QStringLiteral("Delete"), &TfrmEditForm::acDeleteExecute);
    // Buttons trigger the actions and don't call the methods directly. An action that
    // UpdateActions has disabled ignores the trigger, so the rules for when Save or Delete may run
    // hold for both ways in.
    for (auto [b, a] : {std::pair{btnDBAdd, acAdd}, std::pair{btnDBSave, acSave}, std::pair{btnDBCancel, acCancel},
                        std::pair{btnDBDelete, acDelete}})
        connect(b, &QPushButton::clicked, a, &QAction::trigger);

    pmnuLinks = new QMenu(this);
    pmnuLinks->setObjectName(QStringLiteral("pmnuLinks"));
    pumnuReports = new QMenu(this);
    pumnuReports->setObjectName(QStringLiteral("pumnuReports"));
    pumnuLayout = new QMenu(this);
    pumnuLayout->setObjectName(QStringLiteral("pumnuLayout"));
    QAction *designer = pumnuLayout->addAction(QStringLiteral("Designer"));
    designer->setObjectName(QStringLiteral("Designer1"));
    QAction *load = pumnuLayout->addAction(QStringLiteral("Load"));
    load->setObjectName(QStringLiteral("Load1"));
    load->setVisible(false);
    QAction *save = pumnuLayout->addAction(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Save1"));
    save->setVisible(false);
    connect(designer, &QAction::triggered, this, [this] { LayoutControl->setCustomizing(true); });
    connect(load, &QAction::triggered, this, [this] { core::RunHandler([this] { LoadCustomEntryLayout(); }); });
    connect(save, &QAction::triggered, this, [this] { core::RunHandler([this] { SaveCustomEntryLayout(); }); });

    // The print and export menus
    for (QMenu **menu : {&pumnuGoto, &pumnuGotoLine}) {
        // The loop runs over the addresses of the two members so that it can assign them;
        // comparing the address tells which menu is being built.
        const bool lines = menu == &pumnuGotoLine;
        *menu = new QMenu(this);
        (*menu)->setObjectName(lines ? QStringLiteral("pumnuGotoLine") : QStringLiteral("pumnuGoto"));
        QMenu *go = (*menu)->addMenu(QStringLiteral("Goto"));
        go->menuAction()->setObjectName(lines ? QStringLiteral("mnuGotoLine") : QStringLiteral("mnuGoto"));
        QAction *print = (*menu)->addAction(QStringLiteral("Print Grid"));
        connect(print, &QAction::triggered, this, [this, lines] {
            core::RunHandler([&] {
                // The line menu serves both DBViewDetail and DBViewDetailOnly, so it prints the
                // grid that was right-clicked last. The list's menu, or a line menu without a
                // noted grid, prints DBView.
                ui::TGridView *view = lines && m_menuView ? m_menuView : DBView;
                core::PrintGrid(view->grid(), true);
            });
        });
        QMenu *exportMenu = (*menu)->addMenu(QStringLiteral("Export Grid"));
        // The numbers are the format codes that exportView switches on, so the two must be changed
        // together.
        const QList<QPair<QString, int>> formats{{QStringLiteral("as PDF"), 0},  {QStringLiteral("as XLS"), 1},
                                                 {QStringLiteral("as XLSX"), 2}, {QStringLiteral("as HTML"), 3},
                                                 {QStringLiteral("as XML"), 4},  {QStringLiteral("as CSV"), 5}};
        for (const auto &[caption, format] : formats) {
            QAction *entry = exportMenu->addAction(caption);
            entry->setProperty("tag", format == 2 ? 1 : 0);
            // The init-capture copies the structured binding, which a plain capture is not allowed
            // to do before C++20. The export goes by this copy and not by the entry's tag.
            connect(entry, &QAction::triggered, this, [this, lines, format = format] {
                core::RunHandler([&] { exportView(lines && m_menuView ? m_menuView : DBView, format); });
            });
        }
    }

    // Starts with RecId as its only field. FillHeaderInfo recognises that state by the field count
    // and adds the header's own fields on its first run.
    tblHeaderInfo_ = new db::MemTable(this);
    tblHeaderInfo_->setObjectName(QStringLiteral("tblHeaderInfo_"));
    tblHeaderInfo_->addField(QStringLiteral("RecId"), db::FieldType::Integer);
    tblHeaderInfo_->open();
    DBViewHeader->setDataSet(tblHeaderInfo_);

    CloseScreenTimer = new QTimer(this);
    CloseScreenTimer->setObjectName(QStringLiteral("CloseScreenTimer"));
    CloseScreenTimer->setInterval(100);
    connect(CloseScreenTimer, &QTimer::timeout, this, [this] {
        // Stopped before closing, so the repeating timer cannot ask for the close a second time.
        CloseScreenTimer->stop();
        close();
    });
    BMTimer = new QTimer(this);
    BMTimer->setObjectName(QStringLiteral("BMTimer"));
    BMTimer->setInterval(60);
    connect(BMTimer, &QTimer::timeout, this, [this] { BMTimer->stop(); });

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnRelated, &QPushButton::clicked, this, [this] { common::PopupMenuBelowButton(btnRelated, pmnuLinks); });
    connect(btnReports, &QPushButton::clicked, this,
            [this] { common::PopupMenuBelowButton(btnReports, pumnuReports); });
    connect(btnDesigner, &QPushButton::clicked, this, [this] {
        // The layout is on the Detail page, so that page has to be in front before customizing
        // starts.
        pcMaster->setCurrentWidget(tsDetail);
        LayoutControl->setCustomizing(true);
    });
    connect(LayoutControl, &ui::TLayoutControl::customizationChanged, this,
            [this](bool on) { core::RunHandler([&] { layoutCustomizationChanged(on); }); });
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this, [this](int index) {
        core::RunHandler([&] {
            // After a clear the search still runs, now with empty text, so the list is searched
            // afresh and doesn't stay on the old result.
            if (index == 0)
                GridSearch->clear();
            SearchList();
        });
    });
    // The signal is clicked and not toggled: ApplyListCondition calls setChecked itself, and with
    // toggled that call would lead straight back into this handler.
    connect(cbxFilter, &QCheckBox::clicked, this, [this](bool checked) {
        core::RunHandler([&] {
            // The condition exists only once the script has defined it. The list is reopened with
            // the new setting first, so the script's ListConditionClick already sees the changed
            // rows.
            if (qryMasterEntry_->hasCondition(kListCondition))
                ApplyListCondition(cbxFilter->text(), qryMasterEntry_->conditionText(kListCondition), checked);
            RaiseEvent(QStringLiteral("ListConditionClick"), {checked});
        });
    });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { pcMaster->setCurrentWidget(tsDetail); });
    // The tab is refused before it changes: a click on the bar is weighed
    // first.
    pcMaster->tabBar()->installEventFilter(this);
    // Connected only now that the tabs are in place. Adding the first tab to a QTabWidget already
    // emits currentChanged, and pcMasterChanging ends in UpdateActions, which needs datasets that
    // don't exist at that point.
    connect(pcMaster, &QTabWidget::currentChanged, this,
            [this](int index) { core::RunHandler([&] { pcMasterChanging(index); }); });
    GridSearch->installEventFilter(this);
    DBView->installEventFilter(this);
    for (ui::TGridDBTableView *view : {DBView, DBViewDetail, DBViewDetailOnly}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            // Noted before the menu opens, because the print and export entries ask for this view
            // when they are chosen.
            m_menuView = view;
            (view == DBView ? pumnuGoto : pumnuGotoLine)->popup(view->viewport()->mapToGlobal(at));
        });
    }
    // Lets eventFilter notice when the lines grid gets the focus, which matters once the grid is
    // part of the layout.
    DBViewDetail->installEventFilter(this);
}

// Opens the header and lines datasets and ties their events to the script. Host is still null
// while this runs, so whatever the datasets raise during opening doesn't reach the script.
void TfrmEditForm::buildDataSets()
{
    qryMasterEntry_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryMasterEntry_->setObjectName(QStringLiteral("qryMasterEntry_"));
    DC_1 = new db::SqlDataSet(&core::companyDatabase(), this);
    DC_1->setObjectName(QStringLiteral("DC_1"));
    // Keys, transactions and the actions on opening are set before the Prepare calls below, since
    // those open the datasets.
    SetupEditViewDataSet(*qryMasterEntry_);
    SetupEditViewDataSet(*DC_1);
    // dsEntry and dsCard are two names for the same header dataset.
    new reporting::TDataSource(QStringLiteral("dsEntry"), qryMasterEntry_, this);
    new reporting::TDataSource(QStringLiteral("dsCard"), qryMasterEntry_, this);
    new reporting::TDataSource(QStringLiteral("dsDetailEntry"), DC_1, this);
    new reporting::TDataSource(QStringLiteral("dsHeaderInfo"), tblHeaderInfo_, this);
    // style() looks up the view's style by this tooltip, so it is set before buildGrids runs and
    // also when there is no list.
    setToolTip(FrmRepInfo.OutputName);
    // Without a list both datasets stay closed and buildGrids does nothing. The script can still
    // be set up on such a form, but ShowEditView deletes it instead of showing it.
    if (!State.List)
        return;
    // SavedSelection is filled for Custom Entry only, whose private copy starts from the base
    // select without the master's conditions. For the other styles it is empty and the list brings
    // its own.
    PrepareEditViewHeader(*qryMasterEntry_, *State.List, State.SavedSelection);
    if (State.Lines) {
        // Passed on as the new-line event. Host is tested when the event comes, not here, because
        // ShowEditView creates it only after the constructor has finished.
        PrepareEditViewLines(*DC_1, State.Lines->selectSql(), *qryMasterEntry_, [this](db::DataSet &) {
            if (Host)
                Host->CallEvent(QStringLiteral("LinesNewRecord"),
                                {script::Value::hostObject(DC_1, Host->CustomScripter.parent().classInfo(
                                                                     QStringLiteral("TpFIBDataSet")))});
        });
    }
    pcMaster->setTabVisible(pcMaster->indexOf(tsLines), State.Lines != nullptr);
    // The script sees each record started, posted and deleted; its error
    // (or Abort) stops the post or the delete, the record staying as it is.
    qryMasterEntry_->onNewRecord = [this](db::DataSet &d) { raiseDataSetEvent(QStringLiteral("DetailNewRecord"), &d); };
    qryMasterEntry_->beforePost = [this](db::DataSet &d) { raiseDataSetEvent(QStringLiteral("DetailBeforePost"), &d); };
    qryMasterEntry_->beforeDelete
        = [this](db::DataSet &d) { raiseDataSetEvent(QStringLiteral("DetailBeforeDelete"), &d); };
    // The state has to be noted before the cancel: by the time afterCancel runs the dataset has
    // left Insert, and a dropped new record would look the same as a cancelled change.
    qryMasterEntry_->beforeCancel
        = [this](db::DataSet &d) { State.CancelledInsert = d.state() == db::DataSetState::Insert; };
    qryMasterEntry_->afterCancel = [this](db::DataSet &) {
        State.AddingMaster = false;
        // After a cancelled insert there is no new record left to show, so the view goes back to
        // the list. A cancelled change to an existing record leaves the user on the current page.
        if (State.CancelledInsert)
            pcMaster->setCurrentWidget(tsList);
    };
    qryMasterEntry_->afterPost = [this](db::DataSet &) { State.AddingMaster = false; };
    DC_1->beforePost = [this](db::DataSet &d) { raiseDataSetEvent(QStringLiteral("LinesBeforePost"), &d); };
    DC_1->beforeDelete = [this](db::DataSet &d) { raiseDataSetEvent(QStringLiteral("LinesBeforeDelete"), &d); };
    // Posting a line may change the header's row in the database, so the strip is filled again
    // while it can be seen. When the lines are part of the layout, acSaveExecute does this
    // instead.
    DC_1->afterPost = [this](db::DataSet &) {
        if (pcMaster->currentWidget() == tsLines)
            FillHeaderInfo();
    };
}

// Builds the columns, rows and editors from the fields of the open datasets. The buttons are
// connected to the datasets last, so loading all the rows doesn't update them again and again.
void TfrmEditForm::buildGrids()
{
    if (!State.List)
        return;
    const QString currentStyle = style();
    const QVector<db::FieldDef> &defs = qryMasterEntry_->fieldDefs();
    // 1. The list and its strip.
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        // The list and the strip get the same fields in the same order. The object names carry the
        // field's index, so the third field is cxColumn_2 in one and cxPreviewColumn_2 in the
        // other.
        for (ui::TGridDBTableView *view : {DBView, DBViewHeader}) {
            ui::TGridColumn *column = view->addColumn(def.name, shortCaption(def.name));
            column->setObjectName((view == DBView ? QStringLiteral("cxColumn_") : QStringLiteral("cxPreviewColumn_"))
                                  + QString::number(i));
            setUpEditor(column->properties, def, false);
            // Memo fields are plain text in the list and the strip; the vertical grid keeps the
            // memo editor and gives it a taller row.
            if (column->properties.kind == ui::EditorKind::Memo)
                column->properties.kind = ui::EditorKind::Text;
            column->readOnly = true;
            hideSystemColumn(column);
        }
    }
    DBView->setDataSet(qryMasterEntry_);
    DBView->columnsChanged();
    DBViewHeader->columnsChanged();
    common::InstallHyperlinkClicks(DBView);
    // 2. The lines.
    if (currentStyle != kDetailGrid && State.Lines)
        setUpLinesColumns(DBViewDetail, DC_1, QStringLiteral("cxDetColumn"));
    // 3. The columns fit the rows of the first screen; then the list takes
    // every row, which its grid filters and sorts itself.
    fitColumns(DBView);
    if (State.Lines)
        fitColumns(DBViewDetail);
    // While the controls are disabled the connected grids don't follow the cursor through each row
    // that is fetched.
    qryMasterEntry_->disableControls();
    qryMasterEntry_->fetchAll();
    qryMasterEntry_->enableControls();
    // 4.
    if (currentStyle == kDetailGrid)
        setUpLinesColumns(DBViewDetailOnly, qryMasterEntry_, QStringLiteral("cxDetColumn"));
    // 5.
    if (currentStyle == kCustomEntry)
        buildCustomEntry();
    // 6.
    if (currentStyle != kDetailGrid)
        buildVerticalGrid();
    connectFocusEvents();
    // The first call sets the buttons for the records as opened; from then on each change of state
    // or row in either dataset does it.
    UpdateActions();
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, [this] { UpdateActions(); });
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] { UpdateActions(); });
    connect(DC_1, &db::DataSet::stateChanged, this, [this] { UpdateActions(); });
    connect(DC_1, &db::DataSet::currentRowChanged, this, [this] { UpdateActions(); });
}

// Serves DC_1 as well as the header dataset of a Detail Grid view. The dataset must already have
// its derived statements, because these decide which fields are marked read-only and so which
// columns refuse typing.
void TfrmEditForm::setUpLinesColumns(ui::TGridDBTableView *View, db::DataSet *DataSet, const QString &Prefix)
{
    const QVector<db::FieldDef> &defs = DataSet->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        // Captions keep the prefixes of picture and colour fields here, unlike those of the list:
        // "DBIMAGE_FRONT" is shown as "DBIMAGE FRONT".
        ui::TGridColumn *column = View->addColumn(def.name, plainCaption(def.name));
        column->setObjectName(Prefix + QString::number(i));
        setUpEditor(column->properties, def, true);
        if (column->properties.kind == ui::EditorKind::Currency)
            column->properties.displayMask = common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals());
        if (DataSet->findField(def.name) && DataSet->fieldByName(def.name).readOnly)
            column->readOnly = true;
        hideSystemColumn(column);
    }
    View->setDataSet(DataSet);
    View->columnsChanged();
    common::InstallHyperlinkClicks(View);
}

// Fills the layout with one editor for each field that isn't a system field. The resulting
// arrangement is only the starting point, as FormShow loads the stored layout over it.
void TfrmEditForm::buildCustomEntry()
{
    VGDetail->hide();
    LayoutControl->show();
    // Only the maker company gets the context menu with the Designer entry.
    if (core::IsMakerCompany()) {
        LayoutControl->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(LayoutControl, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { pumnuLayout->popup(LayoutControl->mapToGlobal(at)); });
    }
    const QVector<db::FieldDef> &defs = qryMasterEntry_->fieldDefs();
    LayoutControl->beginUpdate();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        // The index goes on counting over skipped fields. With SYSUNIQUEID first and NAME second,
        // the first editor is cxDBEditor_1. Reordering the fields of the select therefore renames
        // editors and layout items.
        if (isSystemField(def.name))
            continue;
        QWidget *editor = CreateCustomEntryEditor(def, qryMasterEntry_, LayoutControl);
        // A field for which no editor is created simply has no item in the layout.
        if (!editor)
            continue;
        editor->setObjectName(QStringLiteral("cxDBEditor_") + QString::number(i));
        // A field that the derived statements don't write is shown but cannot be entered.
        if (qryMasterEntry_->fieldByName(def.name).readOnly)
            editor->setEnabled(false);
        wireCustomEntryEditor(editor, def.name);
        ui::TLayoutItem *item = LayoutControl->root()->addItem(editor, shortCaption(def.name),
                                                                 QStringLiteral("cxLayoutCtrl_") + QString::number(i));
        item->setDefaultCaption(shortCaption(def.name));
    }
    LayoutControl->endUpdate();
}

// Connects a layout editor to the hints, to the focus events and to the script's validation. The
// editor has to exist with its data link, or be a lookup button editor, by the time this is
// called.
void TfrmEditForm::wireCustomEntryEditor(QWidget *Editor, const QString &FieldName)
{
    // With hints on, the tooltip shows the field name, which is the name scripts refer to the
    // field by.
    Editor->setToolTip(State.ShowHints ? FieldName : QString());
    Editor->installEventFilter(this);
    const bool boolean = Editor->property("className").toString() == QLatin1String("TcxDBCheckBox");
    auto enter = [this, FieldName, boolean](QVariant &value) {
        try {
            // The editor calls this from inside its own input handling, so an error from the
            // script is reported here and doesn't travel on through the editor. The value then
            // counts as refused.
            return VGRowValidate(FieldName, value, boolean);
        } catch (const std::exception &e) {
            core::ReportHandlerError(e);
            return false;
        }
    };
    // Lookup editors take the handler themselves, so the search for a data link is left out for
    // them.
    if (auto *lookup = qobject_cast<ui::TButtonEdit *>(Editor)) {
        lookup->entryHandler = enter;
        return;
    }
    // Only direct children are searched, so a link that belongs to a control nested inside the
    // editor is not taken by mistake.
    if (auto *link = Editor->findChild<ui::TFieldDataLink *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A text typed is seen once, when the editor is left; a choice or
        // a tick as it is made.
        auto *combo = qobject_cast<QComboBox *>(Editor);
        link->entersWhenLeft = qobject_cast<ui::TDBEdit *>(Editor) != nullptr || (combo && combo->isEditable());
        link->entryHandler = enter;
    }
}

void TfrmEditForm::buildVerticalGrid()
{
    VGDetail->setDataSet(qryMasterEntry_);
    // The rows are built once; with rows present, a further call only attaches the dataset again.
    if (!VGDetail->rows().isEmpty())
        return;
    const QVector<db::FieldDef> &defs = qryMasterEntry_->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        if (isSystemField(def.name))
            continue;
        ui::TVerticalGridRow *row = VGDetail->addRow(def.name, shortCaption(def.name));
        row->setObjectName(QStringLiteral("cxVGRow_") + QString::number(i));
        setUpEditor(row->properties, def, true);
        if (row->properties.kind == ui::EditorKind::Currency)
            row->properties.displayMask = common::BuildCurrencyFormatMask(QString(), common::DisplayDecimals());
        // A tick is entered as soon as it is made and doesn't wait for the row to be left.
        if (row->properties.kind == ui::EditorKind::CheckBox)
            row->properties.postImmediately = true;
        row->readOnly = qryMasterEntry_->fieldByName(def.name).readOnly;
        if (row->properties.kind == ui::EditorKind::CheckBox)
            row->setProperty("boolean", true);
        // A memo row gets the height of six text lines. The row just added is the last one, hence
        // size minus one: after the third row, section 2 is resized.
        if (row->properties.kind == ui::EditorKind::Memo)
            VGDetail->verticalHeader()->resizeSection(int(VGDetail->rows().size()) - 1,
                                                       6 * VGDetail->fontMetrics().lineSpacing());
    }
    VGDetail->rowsChanged();
    VGDetail->entryHandler = [this](ui::TVerticalGridRow *Row, QVariant &Value) {
        // A list the script gave the row afterwards sees no event.
        if (Row->property("unvalidated").toBool()) {
            // A blank text is written as null in these rows too, as in validated ones. A boolean
            // is kept, since false is a value and not a blank.
            if (Value.typeId() != QMetaType::Bool && Value.toString().trimmed().isEmpty())
                Value = QVariant();
            return true;
        }
        // Whether the field is treated as boolean follows from the type of the value entered, not
        // from the row's editor.
        return VGRowValidate(Row->fieldName(), Value, Value.typeId() == QMetaType::Bool);
    };
}

// --- showing

void TfrmEditForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window appears again, for example after being hidden;
    // the stored layouts and queued requests must be applied on the first one only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { FormShow(); });
}

// Restores what FormClose stored and then carries out what the script asked for before the window
// existed. The script's requests come second, so they win over the stored layout.
void TfrmEditForm::FormShow()
{
    // A header scrolled row by row has its lines read once it rests.
    DC_1->masterDelayMs = kEditViewLinesDelayMs;
    const QString key = layoutKey();
    if (isDetailGrid()) {
        common::RestoreGridLayout(this, DetailOnlyGrid, DBViewDetailOnly, key);
        pcMaster->hide();
        DetailOnlyGrid->show();
        DBViewDetailOnly->setFocus();
    } else {
        const QString widths = common::LoadTextLayout(QStringLiteral("EditViewVerticalGrid") + key);
        // The text is written by FormClose as two widths: "150;300" means a caption column of 150
        // and a value column of 300. A missing or blank part leaves the width from buildComponents
        // as it is.
        const QStringList parts = widths.split(QLatin1Char(';'));
        if (!parts.value(0).trimmed().isEmpty())
            VGDetail->verticalHeader()->setFixedWidth(parts.value(0).toInt());
        if (!parts.value(1).trimmed().isEmpty())
            VGDetail->horizontalHeader()->resizeSection(0, parts.value(1).toInt());
        common::RestoreGridLayout(this, EditListGrid, DBView, key);
        common::RestoreGridLayout(this, LinesGrid, DBViewDetail, key);
        common::SetGridCurrencyFormats(DBView, true, true);
        cbxFilter->setVisible(State.UsesListConditions);
        DBView->setFocus();
    }
    // Done after the layouts are restored; in the other order a stored layout could bring back a
    // column the script has just hidden.
    for (const EditViewFieldVisibility &request : std::as_const(State.FieldVisibility))
        ApplyHeaderFieldVisible(request.FieldName, request.Visible);
    State.FieldVisibility.clear();
    if (State.AddRequested) {
        // Taken back before the record is started, so the request cannot be carried out twice.
        State.AddRequested = false;
        acAddExecute();
    }
    // Waits for an active window to apply the parameters to. If there is none yet they stay in
    // place, and the same test at the end of ShowEditView gets another chance.
    if (!core::run().ScriptScreenParameters.isEmpty() && QApplication::activeWindow()) {
        const QString parameters = core::run().ScriptScreenParameters.join(QLatin1Char('\n'));
        // Cleared before they are applied, so ShowEditView doesn't apply the same parameters
        // again.
        core::run().ScriptScreenParameters.clear();
        common::ApplyScreenParameters(parameters, QApplication::activeWindow());
    }
    if (isCustomEntry()) {
        try {
            LoadCustomEntryLayout();
        } catch (const std::exception &e) {
            // A layout that fails to load doesn't stop the view from opening. The message is kept,
            // and the steps below work on the items as they are.
            LayoutLoadError = QString::fromUtf8(e.what());
        }
        // Comes after the load because it tidies up the arrangement that is really going to be
        // shown, as do the caption fonts that follow.
        RemoveEmptyLayoutItems(LayoutControl);
        for (const EditViewCaptionFont &queued : std::as_const(State.CaptionFonts))
            ApplyCaptionFont(queued.FieldName, queued.Font);
        State.CaptionFonts.clear();
    }
    // Cleared last, so that focus moves caused by restoring and by an early Add don't reach the
    // script as moves of the user.
    State.Building = false;
}

// --- closing

void TfrmEditForm::closeEvent(QCloseEvent *event)
{
    // A close can be requested more than once before the form is gone; the layouts are saved on
    // the first request only.
    if (!m_closing) {
        m_closing = true;
        core::RunHandler([this] { FormClose(); });
    }
    QWidget::closeEvent(event);
}

void TfrmEditForm::FormClose()
{
    common::SaveFormSizeToRegistry(this, sizeKey());
    State.CaptionFonts.clear();
    // Makes hidden columns visible again before saving, so hiding a column for one session, as a
    // script can, doesn't end up in the stored layout.
    ShowNonSystemColumns();
    const QString key = layoutKey();
    // This style has only the one grid to store; the others were never shown.
    if (isDetailGrid()) {
        common::SaveGridLayout(this, DetailOnlyGrid, DBViewDetailOnly, key);
        return;
    }
    // FormShow reads the two widths back in this order.
    common::SaveTextLayout(QStringLiteral("EditViewVerticalGrid") + key,
                           QString::number(VGDetail->verticalHeader()->width()) + QLatin1Char(';')
                               + QString::number(VGDetail->horizontalHeader()->sectionSize(0)));
    common::SaveGridLayout(this, EditListGrid, DBView, key);
    common::SaveGridLayout(this, LinesGrid, DBViewDetail, key);
}

// --- tabs

bool TfrmEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the click and so keeps the current tab. QTabWidget itself only
    // reports a change after it has happened, which would be too late to refuse it.
    if (watched == pcMaster->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        const int index = pcMaster->tabBar()->tabAt(press->position().toPoint());
        QWidget *page = pcMaster->widget(index);
        // A click beside the tabs gives index -1 and a null page, which matches neither of the
        // tests below and is passed on.
        const bool empty = !qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty();
        // With no records the Detail page is refused, unless a new header is being entered or is
        // about to be.
        if (page == tsDetail && empty && qryMasterEntry_->state() != db::DataSetState::Insert
            && !State.AddingMaster)
            return true;
        // Lines belong to a header record, so without one there is nothing to show or add.
        if (page == tsLines && empty)
            return true;
        return false;
    }
    if (watched == GridSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            core::RunHandler([this] { SearchList(); });
            return true;
        }
        // Character 3 is what Ctrl+C delivers as key text. In the search field it clears the text
        // and brings up the unsearched list.
        if (key->text() == QString(QChar(3))) {
            GridSearch->clear();
            core::RunHandler([this] { SearchList(); });
            return true;
        }
    }
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // This way to the Detail page doesn't pass the tab bar, so it needs its own test for an
        // empty list.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !qryMasterEntry_->isEmpty()) {
            pcMaster->setCurrentWidget(tsDetail);
            return true;
        }
    }
    // The event is not consumed: the grid still has to take the focus itself.
    if (watched == DBViewDetail && event->type() == QEvent::FocusIn && State.LinesInLayout)
        linesGridEntered();
    if (auto *editor = qobject_cast<QWidget *>(watched); editor && editor->property("className").isValid()) {
        if (event->type() == QEvent::FocusIn) {
            // The value on entry is noted before the script hears of the focus change, since its
            // event may alter the field.
            enteredWhenLeft(editor, true);
            core::RunHandler([&] { CustomEntryEditorEnter(editor); });
        } else if (event->type() == QEvent::FocusOut) {
            // What was typed goes to the script before this field is remembered as the one last
            // left.
            enteredWhenLeft(editor, false);
            CustomEntryEditorExit(editor);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Called for every editor that gains or loses the focus, but acts only on combo boxes one may type
// into and whose link enters values on leaving.
void TfrmEditForm::enteredWhenLeft(QWidget *Editor, bool Entering)
{
    // A list one may type into writes as it is typed; what was typed is
    // the script's to see when the list is left, as a text editor's is.
    auto *combo = qobject_cast<ui::TDBComboBox *>(Editor);
    if (!combo || !combo->isEditable() || !combo->dataLink().entersWhenLeft)
        return;
    const db::Field *field = combo->dataLink().field();
    if (Entering) {
        // Remembers the field's value before typing starts; without a field it is null. The typed
        // text is written to the field at once, so the old value would be lost otherwise.
        combo->setProperty("valueAtEntry", field ? field->value() : QVariant());
        return;
    }
    // The focus may have moved to a part of the combo itself. That is not leaving it, so nothing
    // is entered yet.
    if (QApplication::focusWidget() && combo->isAncestorOf(QApplication::focusWidget()))
        return;
    combo->dataLink().enterTyped(combo->property("valueAtEntry"));
    // The field is fetched again because the script may have acted on the dataset during
    // enterTyped, and the earlier pointer need not hold any more.
    field = combo->dataLink().field();
    // The value now in the field becomes the new starting point, so leaving the combo again
    // doesn't hand over the old one.
    combo->setProperty("valueAtEntry", field ? field->value() : QVariant());
}

// Runs after the page has changed; refusing a change is the job of eventFilter. Its main task is
// to post what was being edited on the other page before this one is used.
void TfrmEditForm::pcMasterChanging(int index)
{
    if (m_changingPage)
        return;
    // The script hears of the change first, while the record being edited has not been posted yet.
    RaiseEvent(QStringLiteral("TabChange"), {index});
    QWidget *page = pcMaster->widget(index);
    if (page == tsLines) {
        // The header is saved before its lines are shown, so that lines refer to a stored header.
        if (qryMasterEntry_->isEditing())
            common::PostDataSetWithRetry(*qryMasterEntry_);
        FillHeaderInfo();
        fitColumns(DBViewHeader);
        common::SetGridCurrencyFormats(DBViewDetail, true, true);
        // The lines of this header now, whatever wait their following has.
        if (DC_1->isActive() && qryMasterEntry_->isActive()) {
            // With no header record the key is null. An equality test against null holds for no
            // row in SQL, so the lines come up empty and don't show those of an earlier header.
            DC_1->setParam(QStringLiteral("SYSUNIQUEID"),
                           qryMasterEntry_->isEmpty() ? QVariant()
                                                      : qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
            DC_1->reopen();
        }
    } else if (page == tsDetail) {
        // A line still being edited is posted before the user goes on with the header.
        if (DC_1->isActive() && DC_1->isEditing())
            common::PostDataSetWithRetry(*DC_1);
        if (!isDetailGrid() && !VGDetail->rows().isEmpty()) {
            focusFirstEditableRow();
            common::SetVerticalGridCurrencyFormats(VGDetail, true, false);
        }
    }
    m_lastPage = index;
    UpdateActions();
}

// --- actions

db::DataSet *TfrmEditForm::followedDataSet() const
{
    if (pcMaster->currentWidget() == tsLines || (State.LinesInLayout && State.LinesFocused))
        return DC_1;
    return qryMasterEntry_;
}

// Nothing is hidden until DisplayEditButtons has been called. Names are compared in upper case,
// which is how that method stores them.
bool TfrmEditForm::actionHidden(const QString &Name) const
{
    return State.ActionsRestricted && !State.ShownActions.contains(Name.toUpper());
}

// An example: on an open but empty list only Add is enabled. Once a record is being edited Save
// and Cancel come on, and Delete goes off until the edit is posted or cancelled.
void TfrmEditForm::UpdateActions()
{
    db::DataSet *d = followedDataSet();
    const bool editing = d->isActive() && d->isEditing();
    const bool hasRecords = d->isActive() && !d->isEmpty();
    const bool open = d->isActive();
    acAdd->setEnabled(open && !actionHidden(QStringLiteral("ADD")));
    acSave->setEnabled(editing && !actionHidden(QStringLiteral("SAVE")));
    acCancel->setEnabled(editing && !actionHidden(QStringLiteral("CANCEL")));
    acDelete->setEnabled(!editing && hasRecords && !actionHidden(QStringLiteral("DELETE")));
    // The push buttons are plain widgets that trigger the actions, so they don't follow an
    // action's enabled state unless it is copied to them.
    btnDBAdd->setEnabled(acAdd->isEnabled());
    btnDBSave->setEnabled(acSave->isEnabled());
    btnDBCancel->setEnabled(acCancel->isEnabled());
    btnDBDelete->setEnabled(acDelete->isEnabled());
}

void TfrmEditForm::acAddExecute()
{
    // On the Detail page of a view with lines in its layout, Add starts a new line. A new header
    // is then started from the List page.
    if (pcMaster->currentWidget() == tsLines || (pcMaster->currentWidget() == tsDetail && State.LinesInLayout)) {
        common::AppendDataSetRecord(*DC_1);
        return;
    }
    // Lets eventFilter accept the Detail tab for an empty list before the dataset is in Insert.
    // The header's afterPost and afterCancel clear the mark.
    State.AddingMaster = true;
    // Changing the page first lets pcMasterChanging post an unfinished line before the header
    // moves off its record.
    pcMaster->setCurrentWidget(tsDetail);
    common::AppendDataSetRecord(*qryMasterEntry_);
    // In the Custom Entry style the vertical grid is hidden and the focus is left alone.
    if (VGDetail->isVisible() && VGDetail->isEnabled()) {
        VGDetail->setFocus();
        focusFirstEditableRow();
    }
    UpdateActions();
}

void TfrmEditForm::focusFirstEditableRow()
{
    // While this is set, the handler in connectFocusEvents stays silent, because the move is made
    // by the program and not by the user.
    m_focusingFirstRow = true;
    // The destructor drops the flag on every way out, also when an exception passes through. A
    // flag left standing would silence the script's focus events for good.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_focusingFirstRow};
    // Read-only and hidden rows are passed over. If no row is left, the current cell stays where
    // it was.
    for (int r = 0; r < VGDetail->rows().size(); ++r)
        if (!VGDetail->rows().at(r)->readOnly && VGDetail->rows().at(r)->isVisible()) {
            VGDetail->setCurrentIndex(VGDetail->model()->index(r, 0));
            break;
        }
}

void TfrmEditForm::acSaveExecute()
{
    if (pcMaster->currentWidget() == tsLines || State.LinesFocused) {
        // The header preview follows a line posted on the Lines tab itself.
        common::PostDataSetWithRetry(*DC_1);
        // A dataset that is still editing after the post has not saved the line, and then the
        // strip is left alone. On the Lines tab afterPost has already filled it.
        if (!DC_1->isEditing() && pcMaster->currentWidget() != tsLines)
            FillHeaderInfo();
        return;
    }
    common::PostDataSetWithRetry(*qryMasterEntry_);
}

void TfrmEditForm::acCancelExecute()
{
    // The header's cancel clears the Add mark and, for a new header, shows
    // the list (its dataset's handlers).
    common::CancelDataSetWithConfirm(pcMaster->currentWidget() == tsLines || State.LinesFocused ? *DC_1
                                                                                                : *qryMasterEntry_);
}

void TfrmEditForm::acDeleteExecute()
{
    if (pcMaster->currentWidget() == tsLines || State.LinesInLayout) {
        common::DeleteRecordWithConfirm(*DC_1);
        return;
    }
    common::DeleteRecordWithConfirm(*qryMasterEntry_);
}

// --- search

void TfrmEditForm::SearchList()
{
    // Keeps the list from being redrawn until the search is complete and the captions are back.
    DBView->setUpdatesEnabled(false);
    common::SetGridSearchCaptions(DBView, false);
    // Tells the search how to join its own condition to the select. "select * from ITEMS" has no
    // WHERE, so it gets an empty joining word and true; with a WHERE present it gets "and" and
    // false.
    const bool noWhere = !qryMasterEntry_->selectSql().toUpper().contains(QLatin1String("WHERE"));
    common::SearchListGrid(EditListGrid, qryMasterEntry_, GridSearch->text(), DBView,
                           noWhere ? QString() : QStringLiteral("and"), noWhere);
    common::SetGridSearchCaptions(DBView, true);
    DBView->setUpdatesEnabled(true);
}

// --- the Designer and the stored layout

void TfrmEditForm::layoutCustomizationChanged(bool on)
{
    State.Customizing = on;
    if (on)
        return;
    if (core::ShowMessageDialog(QStringLiteral("Do you wish to save changes made to layout"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        == ui::mrYes)
        SaveCustomEntryLayout();
}

void TfrmEditForm::LoadCustomEntryLayout()
{
    const QByteArray stored = reporting::LoadEditViewLayout(FrmRepInfo.OutputName);
    // Sets LayoutRestored when the method is left, whether the layout loads or throws. It is
    // created after the stored bytes were read, so a failure to read them leaves the flag as it
    // was.
    struct Mark {
        bool &flag;
        ~Mark() { flag = true; }
    } mark{State.LayoutRestored};
    LayoutControl->loadFromJson(stored);
}

void TfrmEditForm::SaveCustomEntryLayout()
{
    // Stored under the report's output name, the same key LoadCustomEntryLayout reads with, and
    // not under the window title that the grid layouts use.
    reporting::SaveEditViewLayout(FrmRepInfo.OutputName, LayoutControl->saveToJson());
}

// --- the layout's editors and lines

void TfrmEditForm::CustomEntryEditorEnter(QWidget *Editor)
{
    // Focus in a header editor means the buttons act on the header again; linesGridEntered does
    // the opposite.
    if (State.LinesInLayout) {
        State.LinesFocused = false;
        UpdateActions();
    }
    // Qt tells the old editor that it lost the focus before it tells the new one, so LastLeft
    // already names the field just left when the event is raised.
    EditViewFocusMemory &memory = editViewFocusMemory();
    memory.Focused = GetEditorDataField(Editor);
    RaiseEvent(QStringLiteral("DetailFocusedItemChanged"), {memory.Focused, memory.LastLeft});
}

void TfrmEditForm::CustomEntryEditorExit(QWidget *Editor)
{
    editViewFocusMemory().LastLeft = GetEditorDataField(Editor);
}

void TfrmEditForm::linesGridEntered()
{
    State.LinesFocused = true;
    UpdateActions();
}

// Moves the lines grid from its own tab into the layout. A view that was opened without lines
// ignores the call.
void TfrmEditForm::AddLinesGridToCustomEntry()
{
    if (!State.Lines)
        return;
    pcMaster->setTabVisible(pcMaster->indexOf(tsLines), false);
    // From here on the Detail page holds header and lines together, and Add, Delete and the button
    // states take that into account.
    State.LinesInLayout = true;
    ui::TLayoutItem *item =
        LayoutControl->root()->addItem(LinesGrid, QStringLiteral("Lines"), QStringLiteral("cxLayoutCtrl_LinesGrid"));
    item->setDefaultCaption(QStringLiteral("Lines"));
}

QPushButton *TfrmEditForm::DetailButton(const QString &Caption)
{
    // Finds the first free number: with Button_1 and Button_2 present the new one is Button_3. The
    // number is also the tag, so the script's ButtonIndex starts at 1, whereas menu indexes start
    // at 0.
    int number = 1;
    while (findChild<QObject *>(QStringLiteral("Button_") + QString::number(number)))
        ++number;
    // Being below the form in the object tree, the button is found by the findChild search when
    // the next one is added.
    auto *button = new QPushButton(Caption, LayoutControl);
    button->setObjectName(QStringLiteral("Button_") + QString::number(number));
    button->setProperty("tag", number);
    // Scripts and stored layouts know it by its class; it edits no field.
    button->setProperty("className", QStringLiteral("TcxButton"));
    connect(button, &QPushButton::clicked, this, [this, button] { core::RunHandler([&] { DetailStaticButtonClick(button); }); });
    // The item's own caption is switched off because the button already shows its text.
    LayoutControl->root()->addItem(button, QString(), QStringLiteral("cxLayoutCtrl_") + button->objectName())
        ->setCaptionVisible(false);
    return button;
}

void TfrmEditForm::DetailStaticButtonClick(QObject *Sender)
{
    auto *button = qobject_cast<QPushButton *>(Sender);
    if (button)
        RaiseEvent(QStringLiteral("DetailButtonClick"), {button->property("tag").toInt(), button->text()});
}

void TfrmEditForm::ReportMenuItemClick(QObject *Sender)
{
    // The tag was set when the entry was added and is the MenuIndex that the script receives.
    RaiseEvent(QStringLiteral("ReportMenuItemClicked"), {Sender->property("tag").toInt()});
}

void TfrmEditForm::RelatedMenuItemClick(QObject *Sender)
{
    RaiseEvent(QStringLiteral("RelatedMenuItemClicked"), {Sender->property("tag").toInt()});
}

namespace {

// An item's tag is its place in the menu when it was added.
QAction *addScriptMenuItem(TfrmEditForm *Form, QMenu *Menu, const QString &Caption,
                           void (TfrmEditForm::*Click)(QObject *))
{
    // Read before the entry is added, so the first one gets 0, the second 1. A separator or fixed
    // entry put into the menu earlier would count too and shift the numbers.
    const int tag = int(Menu->actions().size());
    QAction *item = Menu->addAction(Caption);
    item->setProperty("tag", tag);
    // The form is the connection's context object, so the connection ends when the form is
    // destroyed.
    QObject::connect(item, &QAction::triggered, Form,
                     [Form, item, Click] { core::RunHandler([&] { (Form->*Click)(item); }); });
    return item;
}

} // namespace

QAction *TfrmEditForm::AddReportMenuItem(const QString &Caption)
{
    return addScriptMenuItem(this, pumnuReports, Caption, &TfrmEditForm::ReportMenuItemClick);
}

QAction *TfrmEditForm::AddRelatedMenuItem(const QString &Caption)
{
    return addScriptMenuItem(this, pmnuLinks, Caption, &TfrmEditForm::RelatedMenuItemClick);
}

// "add, Save" leaves those two buttons and hides Cancel and Delete. An empty text splits into one
// blank name that matches nothing, so all four are hidden.
void TfrmEditForm::DisplayEditButtons(const QString &Buttons)
{
    State.ActionsRestricted = true;
    State.ShownActions.clear();
    for (const QString &b : Buttons.split(QLatin1Char(',')))
        State.ShownActions << b.trimmed().toUpper();
    for (auto [name, button] : {std::pair{QStringLiteral("ADD"), btnDBAdd}, std::pair{QStringLiteral("SAVE"), btnDBSave},
                                std::pair{QStringLiteral("CANCEL"), btnDBCancel},
                                std::pair{QStringLiteral("DELETE"), btnDBDelete}})
        button->setVisible(State.ShownActions.contains(name));
    // Hiding the buttons is not enough, as the actions could still be triggered by other means;
    // this call disables those that are not listed.
    UpdateActions();
}

// --- script services

void TfrmEditForm::ListCondition(const QString &Caption, const QString &Condition, bool Enabled)
{
    if (isDetailGrid())
        return;
    ApplyListCondition(Caption, Condition, Enabled);
}

// Shared by the script's ListCondition and by the check box. The condition stays registered when
// it is switched off, which is how the check box handler can fetch its text again later.
void TfrmEditForm::ApplyListCondition(const QString &Caption, const QString &Condition, bool Enabled)
{
    if (isDetailGrid() || !State.List)
        return;
    lblCheck->setText(Caption);
    lblCheck->adjustSize();
    cbxFilter->setText(Caption);
    // The label gives the width of the caption and 26 pixels are added to it: a caption of 80
    // makes the check box 106 wide.
    cbxFilter->setFixedWidth(lblCheck->sizeHint().width() + 26);
    cbxFilter->setChecked(Enabled);
    if (qryMasterEntry_->hasCondition(kListCondition)) {
        qryMasterEntry_->setConditionText(kListCondition, Condition);
        qryMasterEntry_->setConditionEnabled(kListCondition, Enabled);
    } else {
        qryMasterEntry_->addCondition(kListCondition, Condition, Enabled);
    }
    // The condition becomes part of the select, so the dataset has to be run again before the rows
    // reflect it.
    qryMasterEntry_->close();
    qryMasterEntry_->open();
}

QString TfrmEditForm::GridFilteredRecords(const QString &ListOrLines, const QString &FieldName) const
{
    // A Detail Grid view has only one grid and ignores ListOrLines. Elsewhere "LIST" in any case
    // means the list, and every other text means the lines.
    const ui::TGridView *view = isDetailGrid()                                  ? DBViewDetailOnly
                                : ListOrLines.toUpper() == QLatin1String("LIST") ? static_cast<ui::TGridView *>(DBView)
                                                                                 : DBViewDetail;
    QString values;
    common::GetGridColumnValues(view, FieldName, values);
    return values;
}

// Ends the script and closes the view without pulling the form away from under the running call:
// the close is queued for the event loop and happens after the script's call has returned.
void TfrmEditForm::ScriptClose()
{
    if (Host)
        Host->CustomScripter.requestTerminate();
    // The window is about to be closed anyway, so the timer must not ask for it again.
    CloseScreenTimer->stop();
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmEditForm::SetScriptVarBoolean(const QString &Name, bool Value)
{
    if (Host)
        Host->SetScriptVarBoolean(Name, Value);
}

// System columns are left as they are, so the ones that hideSystemColumn hid don't appear.
void TfrmEditForm::ShowNonSystemColumns()
{
    auto showColumns = [](ui::TGridView *View) {
        for (ui::TGridColumn *c : View->columns())
            if (!isSystemField(c->fieldName()))
                c->setVisible(true);
    };
    if (isDetailGrid()) {
        showColumns(DBViewDetailOnly);
        return;
    }
    showColumns(DBView);
    for (ui::TVerticalGridRow *r : VGDetail->rows())
        if (!isSystemField(r->fieldName()))
            r->setVisible(true);
    showColumns(DBViewDetail);
}

// Refills the one-record strip above the lines from the current header record.
void TfrmEditForm::FillHeaderInfo()
{
    // Fewer than two fields means the table still has only RecId, so this is the first filling. It
    // is then rebuilt with copies of the header's field definitions.
    if (tblHeaderInfo_->fieldCount() < 2) {
        tblHeaderInfo_->close();
        tblHeaderInfo_->clearFieldDefs();
        tblHeaderInfo_->addField(QStringLiteral("RecId"), db::FieldType::Integer);
        for (const db::FieldDef &def : qryMasterEntry_->fieldDefs())
            tblHeaderInfo_->addField(def);
        tblHeaderInfo_->open();
        // The fields exist only once the table is open, so the display formats are carried over
        // after that.
        for (int i = 0; i < qryMasterEntry_->fieldCount(); ++i)
            if (db::Field *target = tblHeaderInfo_->findField(qryMasterEntry_->field(i).name()))
                target->displayFormat = qryMasterEntry_->field(i).displayFormat;
    } else {
        tblHeaderInfo_->close();
        tblHeaderInfo_->open();
        // Re-reads the header so that values the database changed, for example after a line was
        // posted, show up. A record being edited is not re-read, so its unsaved entries stay.
        if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty() && !qryMasterEntry_->isEditing())
            qryMasterEntry_->refreshRecord();
    }
    // Tested after the refresh because re-reading drops a record that has been deleted in the
    // meantime, and the dataset may be empty by now.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    tblHeaderInfo_->append();
    for (int i = 0; i < qryMasterEntry_->fieldCount(); ++i) {
        db::Field &f = qryMasterEntry_->field(i);
        // Fields are matched by name and not by position, since RecId puts the strip's fields one
        // place further on.
        if (db::Field *target = tblHeaderInfo_->findField(f.name()))
            target->setValue(f.value());
    }
    tblHeaderInfo_->post();
    DBViewHeader->setDataSet(tblHeaderInfo_);
}

// Without a host, as during construction, the event is dropped. Arguments keep their order and go
// through toScript, so only booleans and integers keep their type.
void TfrmEditForm::RaiseEvent(const QString &Name, const std::vector<QVariant> &Args)
{
    if (!Host)
        return;
    std::vector<script::Value> values;
    for (const QVariant &a : Args)
        values.push_back(toScript(a));
    Host->CallEvent(Name, values);
}

// --- the script's editing events

namespace {

// What an entered value writes: null for a text that is blank once trimmed.
QVariant writtenValue(const QVariant &Value)
{
    if (Value.typeId() == QMetaType::Bool)
        return Value;
    if (Value.isNull() || Value.toString().trimmed().isEmpty())
        return QVariant();
    return Value;
}

// The index before the very first cell is invalid; the script then gets an empty name as the
// previous field.
QString columnField(const ui::TGridView *View, const QModelIndex &Index)
{
    const ui::TGridColumn *column = Index.isValid() ? View->column(Index.column()) : nullptr;
    return column ? column->fieldName() : QString();
}

} // namespace

// Passes the dataset itself to the script, so a handler can read and set its fields. An error from
// the call is not caught here, which is what lets a script stop a post or a delete.
void TfrmEditForm::raiseDataSetEvent(const QString &Name, db::DataSet *DataSet)
{
    if (!Host || !Host->CustomScripter.hasRoutine(Name))
        return;
    Host->CallEvent(Name, {script::Value::hostObject(
                              DataSet, Host->CustomScripter.parent().classInfo(QStringLiteral("TpFIBDataSet")))});
}

// For the validate and lookup events, which take a value and a field. A field name that the
// dataset doesn't have drops the event quietly.
void TfrmEditForm::raiseValueEvent(const QString &Name, const QVariant &Value, db::DataSet *DataSet,
                                   const QString &FieldName)
{
    if (!Host || !Host->CustomScripter.hasRoutine(Name) || !DataSet->findField(FieldName))
        return;
    QObject *field = script::classlib::scriptFieldOf(DataSet, FieldName);
    Host->CallEvent(Name, {script::Value::fromVariant(Value),
                           script::Value::hostObject(field, Host->CustomScripter.parent().classInfo(
                                                                QStringLiteral("TField")))});
}

// Validation for the two grids where lines are typed. The script sees the value as entered, with
// blanks not yet turned into null; only what is written afterwards goes through writtenValue.
bool TfrmEditForm::GridValidate(ui::TGridView *View, ui::TGridColumn *Column, QVariant &Value)
{
    if (!Column)
        return true;
    // Columns marked as unvalidated skip the event but still have blank text turned into null.
    if (!Column->property("unvalidated").toBool())
        raiseValueEvent(View == DBViewDetail ? QStringLiteral("LinesValidate") : QStringLiteral("DetailValidate"), Value,
                    View->dataSet(), Column->fieldName());
    Value = writtenValue(Value);
    return true;
}

// Validation shared by the vertical grid and the layout's editors. Returning false means that the
// value must not be written.
bool TfrmEditForm::VGRowValidate(const QString &FieldName, QVariant &Value, bool Boolean)
{
    QVariant seen = Value;
    // The script is given a real boolean: "t" and "TRUE" give true, "1" gives true as a number
    // other than zero, and "F" gives false. Only this copy is converted; Value is left as entered.
    if (Boolean && seen.typeId() != QMetaType::Bool) {
        const QString text = seen.toString().trimmed().toUpper();
        seen = text == QLatin1String("T") || text == QLatin1String("TRUE") || (seen.toInt() != 0);
    }
    raiseValueEvent(QStringLiteral("DetailValidate"), seen, qryMasterEntry_, FieldName);
    // The script's handler may have posted or cancelled the record. The value then has no open
    // edit to go into and is refused.
    if (!qryMasterEntry_->isEditing())
        return false;
    if (!Boolean)
        Value = writtenValue(Value);
    return true;
}

void TfrmEditForm::connectFocusEvents()
{
    auto follow = [this](ui::TGridDBTableView *View, const QString &Event) {
        connect(View->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, View, Event](const QModelIndex &now, const QModelIndex &before) {
                    // Moving to another row within the same column is no change of field. The
                    // first cell taken after none is reported, with an empty previous name.
                    if (now.column() == before.column() && before.isValid())
                        return;
                    core::RunHandler([&] {
                        RaiseEvent(Event, {columnField(View, now), columnField(View, before)});
                    });
                });
    };
    follow(DBViewDetail, QStringLiteral("LinesFocusedItemChanged"));
    follow(DBViewDetailOnly, QStringLiteral("DetailFocusedItemChanged"));
    // An index outside the rows yields a null row and thus an empty name.
    auto rowField = [this](const QModelIndex &Index) {
        const ui::TVerticalGridRow *row = Index.isValid() ? VGDetail->rows().value(Index.row()) : nullptr;
        return row ? row->fieldName() : QString();
    };
    connect(VGDetail->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, rowField](const QModelIndex &now, const QModelIndex &before) {
                // The grid taking its first row is no move of the user's.
                if (!before.isValid() || now.row() == before.row() || State.Building || m_focusingFirstRow)
                    return;
                core::RunHandler([&] {
                    RaiseEvent(QStringLiteral("DetailFocusedItemChanged"), {rowField(now), rowField(before)});
                });
            });
    for (ui::TGridDBTableView *view : {DBViewDetail, DBViewDetailOnly})
        view->entryHandler = [this, view](ui::TGridColumn *Column, QVariant &Value) {
            return GridValidate(view, Column, Value);
        };
}

void TfrmEditForm::exportView(ui::TGridView *View, int Format)
{
    QObject *control = View->widget();
    QString file;
    switch (Format) {
    case 0:
        common::ExportGridToPDF(control, false, common::GridKindGrid, QString(), file);
        break;
    // XLS and XLSX share one export routine and differ only in the flag computed from the format
    // code.
    case 1:
    case 2:
        common::ExportGridToExcel(control, Format == 2, false, common::GridKindGrid, QString(), file);
        break;
    case 3:
        common::ExportGridToHTML(control, false, common::GridKindGrid, QString(), file);
        break;
    case 4:
        common::ExportGridToXML(control, false, common::GridKindGrid, QString(), file);
        break;
    // Code 5 from the menu, and any code not listed above, gives CSV.
    default:
        common::ExportGridToCSV(control, false, common::GridKindGrid, QString(), file);
        break;
    }
}

// --- opening

namespace {

// Makes the view's own functions known to the script engine. Each small helper below covers one
// parameter pattern and takes the method to call as a member pointer.
void registerViewFunctions(TfrmEditForm *Form, script::Engine &Engine)
{
    using Args = std::vector<script::Value>;
    // The address of the host's context is handed to each function, so Host must be set before
    // this runs and must live as long as the engine uses the functions.
    const scripting::ScriptHostContext *context = &Form->Host->Context;
    auto reg = [&](const char *declaration, script::HostFunction f) {
        Engine.registerFunction(QLatin1String(declaration), scripting::withHostContext(context, std::move(f)));
    };
    // A script may still call a function after its view has gone. The pointer is then null and the
    // call does nothing, which is why each function tests it first.
    QPointer<TfrmEditForm> form(Form);
    auto text = [](Args &a, size_t i) { return scripting::textArg(a, i); };
    reg("procedure ListCondition(Caption: String; Condition: String; Enabled: Boolean);",
        [form, text](const QString &, Args &a) -> script::Value {
            if (form)
                form->ListCondition(text(a, 0), text(a, 1), scripting::boolArg(a, 2));
            return script::Value();
        });
    reg("function GridFilteredRecords(ListOrLines: String; FieldName: String): String;",
        [form, text](const QString &, Args &a) -> script::Value {
            return script::Value(form ? form->GridFilteredRecords(text(a, 0), text(a, 1)) : QString());
        });
    reg("procedure Close;", [form](const QString &, Args &) -> script::Value {
        if (form)
            form->ScriptClose();
        return script::Value();
    });
    reg("procedure AddLinesGridToCustomEntry;", [form](const QString &, Args &) -> script::Value {
        if (form)
            form->AddLinesGridToCustomEntry();
        return script::Value();
    });
    reg("procedure DetailButton(Caption: String);", [form, text](const QString &, Args &a) -> script::Value {
        if (form)
            form->DetailButton(text(a, 0));
        return script::Value();
    });
    reg("procedure AddReportMenuItem(Caption: String);", [form, text](const QString &, Args &a) -> script::Value {
        if (form)
            form->AddReportMenuItem(text(a, 0));
        return script::Value();
    });
    reg("procedure AddRelatedMenuItem(Caption: String);", [form, text](const QString &, Args &a) -> script::Value {
        if (form)
            form->AddRelatedMenuItem(text(a, 0));
        return script::Value();
    });
    reg("procedure DisplayEditButtons(Buttons: String = 'ADD,SAVE,CANCEL,DELETE');",
        [form, text](const QString &, Args &a) -> script::Value {
            // Called without an argument it shows all four buttons, in line with the default in
            // the declaration.
            if (form)
                form->DisplayEditButtons(a.empty() ? QStringLiteral("ADD,SAVE,CANCEL,DELETE") : text(a, 0));
            return script::Value();
        });
    auto fieldShape = [&](const char *declaration, void (TfrmEditForm::*shape)(const QString &, bool)) {
        reg(declaration, [form, text, shape](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*shape)(text(a, 0), scripting::boolArg(a, 1));
            return script::Value();
        });
    };
    fieldShape("procedure DetailReadOnly(FieldName: String; ReadOnly: Boolean);", &TfrmEditForm::DetailReadOnly);
    fieldShape("procedure LinesReadOnly(FieldName: String; ReadOnly: Boolean);", &TfrmEditForm::LinesReadOnly);
    auto listShape = [&](const char *declaration,
                         void (TfrmEditForm::*shape)(const QString &, const QString &, bool)) {
        reg(declaration, [form, text, shape](const QString &, Args &a) -> script::Value {
            // A third argument that was left out counts as False, matching the default in the
            // declarations that use this helper.
            if (form)
                (form->*shape)(text(a, 0), text(a, 1), a.size() > 2 && scripting::boolArg(a, 2));
            return script::Value();
        });
    };
    listShape("procedure DetailValuesCombo(FieldName: String; CommaDelVaules: String; FixedList: Boolean = False);",
              &TfrmEditForm::DetailValuesCombo);
    listShape("procedure LinesValuesCombo(FieldName: String; CommaDelVaules: String; FixedList: Boolean = False);",
              &TfrmEditForm::LinesValuesCombo);
    auto textShape = [&](const char *declaration, void (TfrmEditForm::*shape)(const QString &, const QString &)) {
        reg(declaration, [form, text, shape](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*shape)(text(a, 0), text(a, 1));
            return script::Value();
        });
    };
    textShape("procedure DetailDomainCombo(FieldName: String; DomainName: String);", &TfrmEditForm::DetailDomainCombo);
    textShape("procedure LinesDomainCombo(FieldName: String; DomainName: String);", &TfrmEditForm::LinesDomainCombo);
    textShape("procedure DetailCheckCombo(FieldName: String; CommaDelVaules: String);",
              &TfrmEditForm::DetailCheckCombo);
    reg("procedure DetailCheckList(FieldName: String; CommaDelVaules: String; ColumnCount: Integer = 0);",
        [form, text](const QString &, Args &a) -> script::Value {
            // A ColumnCount that was left out is passed as 0, as declared.
            if (form)
                form->DetailCheckList(text(a, 0), text(a, 1), a.size() > 2 ? int(scripting::intArg(a, 2)) : 0);
            return script::Value();
        });
    reg("procedure FieldVisible(FieldName: String; Visible: Boolean; HeaderLine: String = 'HEADER');",
        [form, text](const QString &, Args &a) -> script::Value {
            if (form)
                form->FieldVisible(text(a, 0), scripting::boolArg(a, 1),
                                   a.size() > 2 ? text(a, 2) : QStringLiteral("HEADER"));
            return script::Value();
        });
    auto fontOf = [](const Args &a, size_t i) {
        // A missing argument, or an object that isn't a font, gives a default QFont and no error.
        auto *font = i < a.size() ? qobject_cast<script::classlib::ScriptFont *>(a[i].objectPointer()) : nullptr;
        return font ? font->get() : QFont();
    };
    auto fieldFont = [&](const char *declaration, void (TfrmEditForm::*apply)(const QString &, const QFont &)) {
        reg(declaration, [form, text, fontOf, apply](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*apply)(text(a, 0), fontOf(a, 1));
            return script::Value();
        });
    };
    fieldFont("procedure CustomEntryAssignFontByFieldName(FieldName: String; Font: TFont);",
              &TfrmEditForm::CustomEntryAssignFontByFieldName);
    fieldFont("procedure CustomEntryAssignFontByCaption(Caption: String; Font: TFont);",
              &TfrmEditForm::CustomEntryAssignFontByCaption);
    auto wholeFont = [&](const char *declaration, void (TfrmEditForm::*apply)(const QFont &)) {
        reg(declaration, [form, fontOf, apply](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*apply)(fontOf(a, 0));
            return script::Value();
        });
    };
    wholeFont("procedure CustomEntryAssignLayoutFont(Font: TFont);", &TfrmEditForm::CustomEntryAssignLayoutFont);
    wholeFont("procedure EditViewTabFont(Font: TFont);", &TfrmEditForm::EditViewTabFont);
    auto lookupShape = [&](const char *declaration, void (TfrmEditForm::*shape)(const QString &, int)) {
        reg(declaration, [form, text, shape](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*shape)(text(a, 0), int(scripting::intArg(a, 1)));
            return script::Value();
        });
    };
    lookupShape("procedure DetailLookup(FieldName: String; LookupIndex: Integer);", &TfrmEditForm::DetailLookup);
    lookupShape("procedure LinesLookup(FieldName: String; LookupIndex: Integer);", &TfrmEditForm::LinesLookup);
    auto nameShape = [&](const char *declaration, void (TfrmEditForm::*shape)(const QString &)) {
        reg(declaration, [form, text, shape](const QString &, Args &a) -> script::Value {
            if (form)
                (form->*shape)(text(a, 0));
            return script::Value();
        });
    };
    nameShape("procedure DetailCustomLookup(FieldName: String);", &TfrmEditForm::DetailCustomLookup);
    nameShape("procedure LinesCustomLookup(FieldName: String);", &TfrmEditForm::LinesCustomLookup);
    reg("procedure DetailImage(FileName: String; Stretch: Boolean = False; Transparent: Boolean = True);",
        [form, text](const QString &, Args &a) -> script::Value {
            // The two optional flags have opposite defaults. With the file name alone, the first
            // test yields false for Stretch and the second yields true for Transparent.
            if (form)
                form->DetailImage(text(a, 0), a.size() > 1 && scripting::boolArg(a, 1),
                                  a.size() <= 2 || scripting::boolArg(a, 2));
            return script::Value();
        });
    reg("procedure HideReportButton;", [form](const QString &, Args &) -> script::Value {
        if (form)
            form->btnReports->hide();
        return script::Value();
    });
    reg("procedure HideRelatedButton;", [form](const QString &, Args &) -> script::Value {
        if (form)
            form->btnRelated->hide();
        return script::Value();
    });
    reg("procedure Add;", [form](const QString &, Args &) -> script::Value {
        if (form)
            form->ScriptAdd();
        return script::Value();
    });
    const scripting::FunctionTable &general = scripting::builtScriptFunctions();
    // Replaces the general function for this view by a wrapper. If the table doesn't have the
    // function, nothing is registered.
    if (const auto it = general.constFind(QStringLiteral("SQLToTpFIBQuery")); it != general.constEnd()) {
        script::HostFunction toQuery = *it;
        reg("function SQLToTpFIBQuery(SQL: String): TpFIBQuery;",
            [toQuery](const QString &Name, Args &a) -> script::Value {
                script::Value query = toQuery(Name, a);
                // The query becomes a child of the view opened last and is freed with it, so the
                // script need not free it. This relies on ShowEditView setting lastView before the
                // script runs.
                if (QObject *made = query.objectPointer(); made && lastOpenedEditView())
                    made->setParent(lastOpenedEditView());
                return query;
            });
    }
}

// A blank report name returns at once without asking the database. The name is passed as a
// parameter and not built into the SQL, so quotes in it do no harm.
QString scriptTextOf(const QString &ReportName)
{
    if (ReportName.trimmed().isEmpty())
        return QString();
    return db::variantText(db::resolveBlob(db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION=:NAME"),
        {{QStringLiteral("NAME"), ReportName}}, core::companyReadTransaction())));
}

} // namespace

// Opens an edit view. For Custom Entry it returns while the window is still open, for the other
// styles only after the window was closed. With ClassListOnly, or without a Master, the script is
// set up but no window is shown.
void ShowEditView(const reporting::TReporterInfo &Request, db::SqlDataSet *Master, db::SqlDataSet *Lines,
                  bool ClassListOnly)
{
    // 1.
    if (core::run().CloseEditViewOnOpen) {
        // Cleared before closing, so the request holds for this one opening.
        core::run().CloseEditViewOnOpen = false;
        common::CloseEditViewForm();
    }
    QString style = Request.EditViewStyle;
    // The style given with the request takes precedence; the lookup by report name is only for
    // requests that leave it blank.
    if (style.isEmpty() && !Request.OutputName.isEmpty())
        items::GetEditViewStyle(Request.OutputName, style);
    // 2.
    EditViewState state;
    state.ShowHints = Request.EditReport;
    // 3.
    if (style == kCustomEntry && common::IsEditViewFormOpen()) {
        core::ShowMessageDialog(QStringLiteral("Sorry you cannot run more than one Custom Entry style Edit View"),
                                core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // 5.
    if (style == kCustomEntry && Master) {
        // The Custom Entry window stays open after this function has returned, so it works on its
        // own dataset and doesn't depend on the caller's. The form's destructor frees the copy, as
        // OwnsList tells it to.
        auto *copy = new db::SqlDataSet(&core::companyDatabase());
        copy->setObjectName(QStringLiteral("EditViewList"));
        // The base select comes without the master's conditions; these go into SavedSelection, and
        // PrepareEditViewHeader applies them from there.
        copy->setSelectSql(Master->baseSelectSql());
        for (const QString &name : Master->paramNames())
            copy->setParam(name, Master->param(name));
        state.SavedSelection = SaveEditViewSelection(*Master);
        state.List = copy;
        state.OwnsList = true;
    } else {
        state.List = Master;
    }
    // 6.
    state.Lines = Lines;
    state.Building = true;
    // 7.
    auto *form = new TfrmEditForm(std::move(state), Request);
    QPointer<TfrmEditForm> guard(form);
    try {
        // 8.
        form->ScriptText = scriptTextOf(Request.ReportName);
        // 9.
        if (style != kCustomEntry)
            form->setObjectName(QStringLiteral("frmEditForm_") + QString::number(common::CountEditViewForms() + 1));
        // 10.
        form->DetailOnly = style == kDetailGrid;
        form->setWindowTitle(Request.AnalysisTitle);
        // 11.
        form->Host = new EditViewScriptHost(form, form->qryMasterEntry_, form->DC_1);
        // The question form's re-ask buttons reach the view's script through the view.
        form->Host->Context.SetScriptVarBoolean = [form](const QString &Name, bool Value) {
            form->SetScriptVarBoolean(Name, Value);
        };
        // Handed over before SetUpScript, so the view's functions can be registered while the
        // script is being set up.
        form->Host->RegisterViewFunctions = [form](script::Engine &engine) { registerViewFunctions(form, engine); };
        form->btnDesigner->setVisible(Request.EditReport);
        // Set before the script runs, because a query the script makes during set-up is attached
        // to the view found here.
        lastView() = form;
        // 12. and 13.
        form->Host->SetUpScript(form->ScriptText, ClassListOnly);
        form->State.UsesListConditions = form->Host->ListConditionMarked;
    } catch (...) {
        // The form has not been shown, so no close will ever delete it; it has to be deleted here
        // before the error goes on to the caller.
        delete guard.data();
        throw;
    }
    if (ClassListOnly || !guard) {
        // Deleting a null pointer does nothing, so this also suits the case where the form has
        // already gone.
        delete guard.data();
        return;
    }
    // 14.
    common::PrepareScreen(form);
    // 15.
    if (!form->windowTitle().isEmpty())
        common::RestoreFormSizeFromRegistry(form, form->sizeKey());
    // 16.
    if (!Master) {
        delete form;
        return;
    }
    // The form deletes itself when it is closed, so it must not be touched after either branch.
    if (style == kCustomEntry) {
        common::PlaceNewScreen(form);
        form->show();
    } else {
        common::RunScreenModally(form);
    }
    // Catches parameters that FormShow could not apply for lack of an active window, or that were
    // set while the view was open. After a modal view they go to whichever window is active then.
    if (!core::run().ScriptScreenParameters.isEmpty() && QApplication::activeWindow()) {
        const QString parameters = core::run().ScriptScreenParameters.join(QLatin1Char('\n'));
        core::run().ScriptScreenParameters.clear();
        common::ApplyScreenParameters(parameters, QApplication::activeWindow());
    }
}

void RegisterEditView()
{
    // The arguments go by position: request, master, lines, ClassListOnly. QVariantList::value
    // yields an empty variant for a missing one, so absent datasets become null and an absent flag
    // false.
    core::RegisterOpenRoutine(reporting::kShowEditView, [](const QVariantList &Args) {
        ShowEditView(reporting::ReporterInfoFromArgument(Args.value(0)),
                     qobject_cast<db::SqlDataSet *>(Args.value(1).value<QObject *>()),
                     qobject_cast<db::SqlDataSet *>(Args.value(2).value<QObject *>()), Args.value(3).toBool());
        return QVariant();
    });
}

} // namespace customscreens
