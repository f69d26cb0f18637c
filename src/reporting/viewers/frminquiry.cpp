#include "reporting/viewers/frminquiry.h"

#include "common/columnproperties.h"
#include "common/commonsettings.h"
#include "common/currencydisplay.h"
#include "common/datasetlayouts.h"
#include "common/gridexports.h"
#include "common/gridlayouts.h"
#include "common/hyperlinks.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/scripthost.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/outputs/runoutput.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace reporting {

namespace {

const QString kLinksSql =
    QStringLiteral("Select * from OUTPUTMASTERLINKS where OUTPUTNAME=:OUTPUTNAME order by SCREENNAME");
constexpr int kListBuffer = 100;
constexpr int kMinColumnWidth = 15;

db::SqlDataSet *newQuery(const QString &Name, QObject *Owner)
{
    core::TdmModule *dm = core::dmModule();
    auto *ds = new db::SqlDataSet(dm->IBDatabase, Owner);
    ds->setObjectName(Name);
    ds->setTransaction(dm->ReadTransaction);
    return ds;
}

// The statement and the parameter values of Source, as a new query reads
// them.
void copyStatement(const db::SqlDataSet &Source, db::SqlDataSet &Target)
{
    Target.setSelectSql(Source.selectSql());
    for (const QString &name : Source.paramNames())
        Target.setParam(name, Source.param(name));
}

// The editor and the look of a column for its field, as the list and the
// line grids give them.
void setUpColumn(ui::TGridColumn *Column, const db::FieldDef &Def)
{
    Column->properties = common::GetColumnPropertiesClass(Def.type, Def.name, Def.domain);
    switch (Column->properties.kind) {
    case ui::EditorKind::ColorCombo:
        common::SetupColorComboProperties(Column->properties);
        break;
    case ui::EditorKind::Image:
        Column->properties.stretchImage = true;
        break;
    default:
        break;
    }
    Column->properties.readOnly = true;
    Column->readOnly = true;
    if (Def.name == kGridUniqueIndexField) {
        Column->setVisible(false);
        Column->hiddenInCustomization = true;
    } else if (IsInquirySpecialColumn(Def.name)) {
        Column->setVisible(false);
    }
}

bool hasHyperlinkColumn(const ui::TGridView *View)
{
    for (const ui::TGridColumn *c : View->columns())
        if (c->properties.kind == ui::EditorKind::Hyperlink)
            return true;
    return false;
}

void fitColumns(ui::TGridView *View)
{
    for (ui::TGridColumn *c : View->columns())
        c->setMinWidth(kMinColumnWidth);
    View->bestFitColumns();
}

ui::TGridDBTableView *newReadOnlyView(ui::TGrid *Grid, const QString &Name)
{
    ui::TGridDBTableView *view = Grid->addTableView(Name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}

} // namespace

// --- creating the window (FormCreate)

TfrmInquiry::TfrmInquiry(const TReporterInfo &Request, db::SqlDataSet *Master, const LineSlots &Lines,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_request(Request), m_slots(Lines)
{
    setObjectName(QStringLiteral("frmInquiry"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildComponents();
    m_filtering = false;
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" [") + m_request.AnalysisTitle
                   + QLatin1Char(']'));
    m_master = Master;
    if (m_request.OutputType == otInquiry && Master) {
        BuildListColumns();
        BuildDetailCard(VGDetail);
    }
}

TfrmInquiry::~TfrmInquiry() = default;

void TfrmInquiry::buildComponents()
{
    // Room for a dozen columns in the 1366x768 work area until the user's
    // own size is restored.
    resize(1280, 660);
    auto *layout = new QVBoxLayout(this);
    pcInquiry = new QTabWidget(this);
    pcInquiry->setObjectName(QStringLiteral("pcInquiry"));
    layout->addWidget(pcInquiry);

    // List
    tsList = new QWidget;
    tsList->setObjectName(QStringLiteral("tsList"));
    auto *listLayout = new QVBoxLayout(tsList);
    InqListGrid = new ui::TGrid(QStringLiteral("InqListGrid"), tsList);
    DBView = newReadOnlyView(InqListGrid, QStringLiteral("DBView"));
    listLayout->addWidget(InqListGrid, 1);
    auto *bottom = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&Close"), tsList);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    cbxFilter = new QCheckBox(QStringLiteral("Filtering && Sorting"), tsList);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    lblSearch = new QLabel(QStringLiteral("Search"), tsList);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(tsList, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    GridSearch->setMinimumWidth(220);
    bottom->addWidget(btnOK);
    bottom->addWidget(cbxFilter);
    bottom->addStretch(1);
    bottom->addWidget(lblSearch);
    bottom->addWidget(GridSearch);
    listLayout->addLayout(bottom);
    pcInquiry->addTab(tsList, QStringLiteral("List"));

    // Detail
    tsDetail = new QWidget;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    auto *detailLayout = new QVBoxLayout(tsDetail);
    LineSplitter = new QSplitter(Qt::Vertical, tsDetail);
    LineSplitter->setObjectName(QStringLiteral("LineSplitter"));
    VGDetail = new ui::TDBVerticalGrid(QStringLiteral("VGDetail"), LineSplitter);
    VGDetail->verticalHeader()->setFixedWidth(120);
    VGDetail->horizontalHeader()->setDefaultSectionSize(262);
    VGDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pcLineGrids = new QTabWidget(LineSplitter);
    pcLineGrids->setObjectName(QStringLiteral("pcLineGrids"));
    pcLineGrids->setMinimumHeight(100);
    LineSplitter->addWidget(VGDetail);
    LineSplitter->addWidget(pcLineGrids);
    detailLayout->addWidget(LineSplitter);
    pcInquiry->addTab(tsDetail, QStringLiteral("Detail"));

    for (int n = 0; n < kInquiryLineSlots; ++n) {
        const QString number = QString::number(n + 1);
        ts[n] = new QWidget;
        ts[n]->setObjectName(QStringLiteral("ts_") + number);
        auto *l = new QVBoxLayout(ts[n]);
        Grid_D[n] = new ui::TGrid(QStringLiteral("Grid_D") + number, ts[n]);
        DBView_D[n] = newReadOnlyView(Grid_D[n], QStringLiteral("DBView_D") + number);
        DBView_D[n]->setTag(n);
        l->addWidget(Grid_D[n]);
        pcLineGrids->addTab(ts[n], QStringLiteral("ts_") + number);
        DC[n] = newQuery(QStringLiteral("DC_") + number, this);
        DBView_D[n]->setDataSet(DC[n]);
    }

    // Lines
    tsLines = new QWidget;
    tsLines->setObjectName(QStringLiteral("tsLines"));
    auto *linesLayout = new QVBoxLayout(tsLines);
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), tsLines);
    DBViewHeader = newReadOnlyView(cxGrid1, QStringLiteral("DBViewHeader"));
    DBViewHeader->columnFiltering = false;
    DBViewHeader->columnSorting = false;
    DBViewHeader->setSelectionMode(QAbstractItemView::NoSelection);
    DBViewHeader->horizontalHeader()->setSectionsMovable(false);
    cxGrid1->setMaximumHeight(90);
    LinesGrid = new ui::TGrid(QStringLiteral("LinesGrid"), tsLines);
    DBViewDetail = newReadOnlyView(LinesGrid, QStringLiteral("DBViewDetail"));
    DBViewDetail->setTag(0);
    DBViewDetail->setDataSet(DC[0]);
    linesLayout->addWidget(cxGrid1);
    linesLayout->addWidget(LinesGrid, 1);
    pcInquiry->addTab(tsLines, QStringLiteral("Lines"));

    MasterClone = newQuery(QStringLiteral("MasterClone"), this);
    qryMasterEntry_ = newQuery(QStringLiteral("qryMasterEntry_"), this);
    // The data sources by the names scripts look the datasets up by.
    new TDataSource(QStringLiteral("dsList"), MasterClone, this);
    new TDataSource(QStringLiteral("dsCard"), qryMasterEntry_, this);
    for (int n = 0; n < kInquiryLineSlots; ++n)
        new TDataSource(QStringLiteral("dsDC%1").arg(n + 1), DC[n], this);
    tblHeaderInfo_ = new db::MemTable(this);
    tblHeaderInfo_->setObjectName(QStringLiteral("tblHeaderInfo_"));
    DBViewHeader->setDataSet(tblHeaderInfo_);
    VGDetail->setDataSet(qryMasterEntry_);

    tblGoto_ = new db::MemTable(this);
    tblGoto_->setObjectName(QStringLiteral("tblGoto_"));
    tblGoto_->addField(QStringLiteral("MenuName"), db::FieldType::VarChar, 20);
    tblGoto_->addField(QStringLiteral("OutputName"), db::FieldType::VarChar, 50);
    tblGoto_->addField(QStringLiteral("ModuleName"), db::FieldType::VarChar, 20);
    tblGoto_->addField(QStringLiteral("ScreenName"), db::FieldType::VarChar, 50);
    tblGoto_->addField(QStringLiteral("KeyFieldName"), db::FieldType::VarChar, 31);
    tblGoto_->addField(QStringLiteral("TabIndex"), db::FieldType::Integer);
    tblGoto_->addField(QStringLiteral("LinkedTo"), db::FieldType::VarChar, 20);
    tblGoto_->addField(QStringLiteral("LinkedField"), db::FieldType::VarChar, 30);
    tblGoto_->addField(QStringLiteral("InquiryTo"), db::FieldType::VarChar, 10);
    tblGoto_->open();

    // The two pop-up menus.
    pumnuGoto = new QMenu(this);
    pumnuGoto->setObjectName(QStringLiteral("pumnuGoto"));
    mnuGoto = pumnuGoto->addMenu(QStringLiteral("Goto"));
    mnuGoto->setObjectName(QStringLiteral("mnuGoto"));
    mnuGoto->menuAction()->setObjectName(QStringLiteral("mnuGoto"));
    QAction *print = pumnuGoto->addAction(QStringLiteral("Print Grid"));
    print->setObjectName(QStringLiteral("Print1"));
    connect(print, &QAction::triggered, this, [this] { core::RunHandler([this] { Print1Click(); }); });
    addExportMenu(pumnuGoto, QStringLiteral("Export1"),
                  {{QStringLiteral("asPDF2"), [this](QAction *) { asPDF2Click(); }},
                   {QStringLiteral("asXLS1"), [this](QAction *a) { asXLS1Click(a); }},
                   {QStringLiteral("asXLSX1"), [this](QAction *a) { asXLS1Click(a); }},
                   {QStringLiteral("AsHTML1"), [this](QAction *) { AsHTML1Click(); }},
                   {QStringLiteral("AsXML1"), [this](QAction *) { AsXML1Click(); }},
                   {QStringLiteral("AsCSV1"), [this](QAction *) { AsCSV1Click(); }}});

    pumnuGotoLine = new QMenu(this);
    pumnuGotoLine->setObjectName(QStringLiteral("pumnuGotoLine"));
    mnuGotoLine = pumnuGotoLine->addMenu(QStringLiteral("Goto"));
    mnuGotoLine->setObjectName(QStringLiteral("mnuGotoLine"));
    mnuGotoLine->menuAction()->setObjectName(QStringLiteral("mnuGotoLine"));
    QAction *printLine = pumnuGotoLine->addAction(QStringLiteral("Print Grid"));
    printLine->setObjectName(QStringLiteral("PrintGrid1"));
    connect(printLine, &QAction::triggered, this, [this] { core::RunHandler([this] { PrintGrid1Click(); }); });
    addExportMenu(pumnuGotoLine, QStringLiteral("ExportGrid1"),
                  {{QStringLiteral("asPDF1"), [this](QAction *) { asPDF1Click(); }},
                   {QStringLiteral("AsXLS2"), [this](QAction *a) { AsXLS2Click(a); }},
                   {QStringLiteral("asXLSX2"), [this](QAction *a) { AsXLS2Click(a); }},
                   {QStringLiteral("AsHTML2"), [this](QAction *) { AsHTML2Click(); }},
                   {QStringLiteral("AsXML2"), [this](QAction *) { AsXML2Click(); }},
                   {QStringLiteral("AsCSV2"), [this](QAction *) { AsCSV2Click(); }}});
    connect(pumnuGotoLine, &QMenu::aboutToShow, this, [this] { pumnuGotoLinePopup(); });

    CloseScreenTimer = new QTimer(this);
    CloseScreenTimer->setObjectName(QStringLiteral("CloseScreenTimer"));
    CloseScreenTimer->setInterval(100);
    connect(CloseScreenTimer, &QTimer::timeout, this, [this] { CloseScreenTimerTimer(); });

    // The right click of the list and the line views opens their menus.
    for (ui::TGridDBTableView *view : {DBView, DBViewDetail}) {
        view->viewport()->installEventFilter(this);
        view->verticalHeader()->installEventFilter(this);
    }
    for (ui::TGridDBTableView *view : DBView_D) {
        view->viewport()->installEventFilter(this);
        view->verticalHeader()->installEventFilter(this);
    }
    DBView->installEventFilter(this);
    GridSearch->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cbxFilter, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { cbxFilterClick(); }); });
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this,
            [this](int index) { core::RunHandler([this, index] { GridSearchPropertiesButtonClick(index); }); });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { core::RunHandler([this] { DBViewDblClick(); }); });
    connect(pcInquiry, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pcInquiryChange(); }); });
    connect(pcLineGrids, &QTabWidget::currentChanged, this,
            [this] { core::RunHandler([this] { pcLineGridsChange(); }); });
}

QMenu *TfrmInquiry::addExportMenu(QMenu *Parent, const QString &Name, const QList<ExportEntry> &Entries)
{
    QMenu *menu = Parent->addMenu(QStringLiteral("Export Grid"));
    menu->setObjectName(Name);
    menu->menuAction()->setObjectName(Name);
    const QStringList captions{QStringLiteral("as PDF"),  QStringLiteral("as XLS"), QStringLiteral("as XLSX"),
                               QStringLiteral("as HTML"), QStringLiteral("as XML"), QStringLiteral("as CSV")};
    for (int i = 0; i < Entries.size(); ++i) {
        QAction *entry = menu->addAction(captions.at(i));
        entry->setObjectName(Entries.at(i).first);
        // The XLSX entry is told apart from the XLS one by its tag.
        entry->setProperty("tag", Entries.at(i).first.endsWith(QLatin1String("XLSX1"), Qt::CaseInsensitive)
                                          || Entries.at(i).first.endsWith(QLatin1String("XLSX2"), Qt::CaseInsensitive)
                                      ? 1
                                      : 0);
        const auto handler = Entries.at(i).second;
        connect(entry, &QAction::triggered, this, [handler, entry] { core::RunHandler([&] { handler(entry); }); });
    }
    return menu;
}

// --- the list (BuildListColumns)

void TfrmInquiry::BuildListColumns()
{
    db::SqlDataSet *master = m_master.data();
    if (!master)
        return;
    if (master->isActive())
        master->loadFieldDomains();
    // 1, 2
    m_keyField = InquiryKeyField(master->fieldNames());
    applyGridMode();

    // 3, 4
    DBView->setUpdatesEnabled(false);
    DBView->clearColumns();
    DBViewHeader->clearColumns();
    const QVector<db::FieldDef> &defs = master->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        ui::TGridColumn *column = DBView->addColumn(def.name, common::DatasetFieldCaption(def.name));
        column->setObjectName(InquiryComponentName(QStringLiteral("cxColumn_"), def.name, i));
        setUpColumn(column, def);
        // 6: the Lines page's header row shows the same columns.
        ui::TGridColumn *preview = DBViewHeader->addColumn(def.name, common::DatasetFieldCaption(def.name));
        preview->setObjectName(InquiryComponentName(QStringLiteral("cxPreviewColumn_"), def.name, i));
        setUpColumn(preview, def);
    }
    if (hasHyperlinkColumn(DBView)) {
        DBView->setSelectionBehavior(QAbstractItemView::SelectItems);
        common::InstallHyperlinkClicks(DBView);
        common::InstallHyperlinkClicks(DBViewHeader);
    }

    // 5
    DBView->setDataSet(master);
    MasterClone->description = master->selectSql();
    DBView->columnsChanged();
    DBViewHeader->columnsChanged();

    // 7
    DBView->setUpdatesEnabled(true);
    fitColumns(DBView);

    // 8: a tab for every line query; the Lines page for exactly one.
    m_shownSlots = FilledLineSlots(m_slots);
    for (int n = 0; n < kInquiryLineSlots; ++n)
        pcLineGrids->setTabVisible(n, m_shownSlots.contains(n));
    const int count = int(m_shownSlots.size());
    pcInquiry->setTabVisible(pcInquiry->indexOf(tsLines), count == 1);

    // 9
    if (count <= 1) {
        pcLineGrids->hide();
        LineSplitter->handle(1)->hide();
        if (count == 1) {
            const int slot = m_shownSlots.constFirst();
            DBViewDetail->setTag(slot);
            DBViewDetail->setDataSet(DC[slot]);
            BuildLineColumns(DBViewDetail);
        }
        return;
    }

    // 10
    const QStringList captions = GetInquiryTabCaptions(m_request.OutputName, m_request.UserReport);
    for (int n = 0; n < kInquiryLineSlots; ++n)
        pcLineGrids->setTabText(n, captions.value(n));
    for (const int slot : std::as_const(m_shownSlots))
        BuildLineColumns(DBView_D[slot]);
    pcLineGrids->setCurrentIndex(m_shownSlots.constFirst());
    LineSplitter->setSizes({qMax(100, LineSplitter->height() - 260), 260});
}

// --- a line grid (BuildLineColumns)

void TfrmInquiry::BuildLineColumns(ui::TGridDBTableView *View)
{
    const int slot = View->tag();
    if (slot < 0 || slot >= kInquiryLineSlots)
        return;
    db::SqlDataSet *source = m_slots[slot];
    auto *target = qobject_cast<db::SqlDataSet *>(View->dataSet());
    if (!source || !target)
        return;
    if (!source->isActive())
        source->open();
    target->close();
    copyStatement(*source, *target);
    target->setMasterSource(m_master.data());
    target->open();
    target->loadFieldDomains();
    if (target->findField(m_keyField))
        target->setKeyFields({m_keyField});

    View->setUpdatesEnabled(false);
    View->clearColumns();
    const QVector<db::FieldDef> &defs = target->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        ui::TGridColumn *column = View->addColumn(def.name, common::DatasetFieldCaption(def.name));
        column->setObjectName(InquiryComponentName(QStringLiteral("cxDetColumn%1").arg(slot), def.name, i));
        setUpColumn(column, def);
        // A memo's pop-up may be opened to read all of it.
        if (column->properties.kind == ui::EditorKind::Memo) {
            column->readOnly = false;
            column->properties.readOnly = true;
        }
    }
    if (hasHyperlinkColumn(View))
        common::InstallHyperlinkClicks(View);
    View->columnsChanged();
    View->setUpdatesEnabled(true);
    fitColumns(View);
}

// --- the card (BuildDetailCard)

void TfrmInquiry::BuildDetailCard(ui::TDBVerticalGrid *Grid)
{
    db::SqlDataSet *master = m_master.data();
    if (!master)
        return;
    // 1, 2. A master without its key column cannot be read again by key:
    // its card shows the list's own focused row.
    m_entryKeyed = master->findField(m_keyField) != nullptr;
    if (m_entryKeyed) {
        qryMasterEntry_->close();
        copyStatement(*master, *qryMasterEntry_);
        const QString expression = core::GetFieldSourceExpression(qryMasterEntry_->fieldsClause, m_keyField);
        qryMasterEntry_->addCondition(QStringLiteral("LOCATEKEY"), expression + QStringLiteral("=:LOCATEKEY"));
        qryMasterEntry_->setParam(QStringLiteral("LOCATEKEY"), QVariant());
        qryMasterEntry_->open();
        qryMasterEntry_->loadFieldDomains();
    } else {
        Grid->setDataSet(master);
    }

    // 3
    if (!Grid->rows().isEmpty())
        return;
    const QVector<db::FieldDef> &defs = m_entryKeyed ? qryMasterEntry_->fieldDefs() : master->fieldDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const db::FieldDef &def = defs.at(i);
        const QString name = i < master->fieldDefs().size() ? master->fieldDefs().at(i).name : def.name;
        if (IsInquirySpecialColumn(name))
            continue;
        ui::TVerticalGridRow *row = Grid->addRow(def.name, common::DatasetFieldCaption(name));
        row->setObjectName(InquiryComponentName(QStringLiteral("cxVGRow_") + Grid->objectName(), name, i));
        row->properties = common::ReadOnlyCardRowProperties(def.type, name, def.domain);
        row->properties.readOnly = true;
        row->readOnly = true;
        if (row->properties.kind == ui::EditorKind::Memo)
            Grid->verticalHeader()->resizeSection(int(Grid->rows().size()) - 1, 6 * Grid->fontMetrics().lineSpacing());
    }
    Grid->rowsChanged();
    // The captions are field names, often longer than the usual 120
    // pixels: none is cut off.
    int captions = 120;
    const QFontMetrics metrics(Grid->verticalHeader()->font());
    for (const ui::TVerticalGridRow *r : Grid->rows())
        captions = qMax(captions, metrics.horizontalAdvance(r->caption()) + 16);
    Grid->verticalHeader()->setFixedWidth(captions);
}

// --- opening (steps 3 to 6 of a run)

void TfrmInquiry::applyGridMode()
{
    DBView->gridMode = !m_filtering;
    DBView->columnFiltering = m_filtering;
    DBView->columnSorting = m_filtering;
    DBView->optionsChanged();
    MasterClone->fetchSize = m_filtering ? 0 : kListBuffer;
    if (m_filtering && MasterClone->isActive())
        MasterClone->fetchAll();
}

void TfrmInquiry::openList(db::SqlDataSet *Master)
{
    // 3
    const bool searchable = Master && InquiryAllowsSearch(Master->selectSql(), Master->fieldsClause);
    lblSearch->setVisible(searchable);
    GridSearch->setVisible(searchable);

    // 4
    if (Master) {
        copyStatement(*Master, *MasterClone);
        MasterClone->description = Master->selectSql();
    }
    MasterClone->fetchSize = kListBuffer;
    if (Master) {
        MasterClone->open();
        if (MasterClone->findField(m_keyField))
            MasterClone->setKeyFields({m_keyField});
    }

    // 5: the value always travels as a parameter.
    if (InquiryLinkActive() && MasterClone->isActive()) {
        MasterClone->addCondition(QStringLiteral("GIP_1"),
                                  CheckedInquiryLinkField(InquiryLinkField()) + QStringLiteral("=:GIPARAM"));
        MasterClone->setParam(QStringLiteral("GIPARAM"), InquiryLinkValue());
        MasterClone->applyConditions();
    }

    // 6
    DBView->setDataSet(MasterClone);
    DBViewHeader->setDataSet(tblHeaderInfo_);
    m_master = MasterClone;
    if (!m_entryKeyed)
        VGDetail->setDataSet(MasterClone);
    for (const int slot : std::as_const(m_shownSlots))
        if (DC[slot]->isActive()) {
            DC[slot]->setMasterSource(MasterClone);
            DC[slot]->reopen();
        }
    setWindowTitle(m_request.AnalysisTitle);
    BuildGotoMenus();
    common::PrepareScreen(this);
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("TarvaneInquiry\\") + windowTitle());
    show();
}

void TfrmInquiry::refreshLink()
{
    if (!MasterClone)
        return;
    if (InquiryLinkActive()) {
        if (!MasterClone->hasCondition(QStringLiteral("GIP_1")))
            MasterClone->addCondition(QStringLiteral("GIP_1"),
                                      CheckedInquiryLinkField(InquiryLinkField()) + QStringLiteral("=:GIPARAM"));
        MasterClone->setConditionEnabled(QStringLiteral("GIP_1"), true);
        MasterClone->setParam(QStringLiteral("GIPARAM"), InquiryLinkValue());
        if (MasterClone->isActive())
            MasterClone->reopen();
        else
            MasterClone->open();
    } else if (MasterClone->hasCondition(QStringLiteral("GIP_1"))) {
        MasterClone->setConditionEnabled(QStringLiteral("GIP_1"), false);
        MasterClone->applyConditions();
    }
}

// --- showing

void TfrmInquiry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { FormShow(); });
}

QString TfrmInquiry::layoutKey() const
{
    return QString(windowTitle()).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void TfrmInquiry::FormShow()
{
    const QString key = layoutKey();
    common::RestoreGridLayout(nullptr, InqListGrid, DBView, key);
    common::RestoreGridLayout(nullptr, LinesGrid, DBViewDetail, key);
    for (int n = 0; n < kInquiryLineSlots; ++n)
        common::RestoreGridLayout(nullptr, Grid_D[n], DBView_D[n], key);
    common::SetGridCurrencyFormats(DBView, true, true);
    DBView->dataModel()->setDataSet(DBView->dataSet());
    if (common::commonSettings().ViewGridWordWrap) {
        DBView->wrapHeaderCaptions();
        DBViewDetail->wrapHeaderCaptions();
        for (ui::TGridDBTableView *view : DBView_D)
            view->wrapHeaderCaptions();
    }
    DBView->setFocus();
}

// --- pages

db::DataSet *TfrmInquiry::entryRows() const
{
    return m_entryKeyed ? static_cast<db::DataSet *>(qryMasterEntry_) : MasterClone;
}

void TfrmInquiry::locateEntry()
{
    if (!m_entryKeyed)
        return;
    const QVariant key = MasterClone->isActive() && !MasterClone->isEmpty() && MasterClone->findField(m_keyField)
        ? MasterClone->fieldByName(m_keyField).value()
        : QVariant();
    qryMasterEntry_->close();
    qryMasterEntry_->setParam(QStringLiteral("LOCATEKEY"), key);
    qryMasterEntry_->open();
}

void TfrmInquiry::pcInquiryChange()
{
    QWidget *page = pcInquiry->currentWidget();
    if (page == tsLines) {
        locateEntry();
        db::DataSet *entry = entryRows();
        tblHeaderInfo_->close();
        tblHeaderInfo_->clearFieldDefs();
        for (const db::FieldDef &def : entry->fieldDefs())
            tblHeaderInfo_->addField(def);
        tblHeaderInfo_->open();
        if (entry->isActive() && !entry->isEmpty()) {
            tblHeaderInfo_->append();
            for (int i = 0; i < entry->fieldCount(); ++i) {
                db::Field &f = entry->field(i);
                if (f.name().compare(QLatin1String("RecId"), Qt::CaseInsensitive) != 0)
                    tblHeaderInfo_->field(i).setValue(f.value());
            }
            tblHeaderInfo_->post();
        }
        DBViewHeader->setDataSet(tblHeaderInfo_);
        fitColumns(DBViewHeader);
        common::SetGridCurrencyFormats(DBViewDetail, true, true);
    } else if (page == tsDetail) {
        locateEntry();
        if (!VGDetail->rows().isEmpty())
            VGDetail->setCurrentIndex(VGDetail->model()->index(0, 0));
        if (!m_shownSlots.isEmpty())
            common::SetGridCurrencyFormats(lineViewOfSlot(m_shownSlots.constFirst()), true, true);
        common::SetVerticalGridCurrencyFormats(VGDetail, true, false);
    }
}

void TfrmInquiry::pcLineGridsChange()
{
    const int index = pcLineGrids->currentIndex();
    if (index >= 0 && index < kInquiryLineSlots && m_shownSlots.contains(index))
        common::SetGridCurrencyFormats(DBView_D[index], true, true);
}

void TfrmInquiry::DBViewDblClick()
{
    pcInquiry->setCurrentWidget(tsDetail);
}

ui::TGridDBTableView *TfrmInquiry::lineViewOfSlot(int Slot) const
{
    if (m_shownSlots.size() == 1)
        return DBViewDetail;
    return Slot >= 0 && Slot < kInquiryLineSlots ? DBView_D[Slot] : nullptr;
}

ui::TGridDBTableView *TfrmInquiry::activeLineView() const
{
    if (m_shownSlots.size() <= 1)
        return DBViewDetail;
    const int index = pcLineGrids->currentIndex();
    return index >= 0 && index < kInquiryLineSlots ? DBView_D[index] : nullptr;
}

// --- filtering, sorting and searching

void TfrmInquiry::cbxFilterClick()
{
    m_filtering = cbxFilter->isChecked();
    applyGridMode();
}

void TfrmInquiry::GridSearchPropertiesButtonClick(int Index)
{
    if (Index == 0)
        GridSearch->clear();
    SearchList();
}

void TfrmInquiry::SearchList()
{
    DBView->setUpdatesEnabled(false);
    common::SetGridSearchCaptions(DBView, false);
    const bool noWhere = !MasterClone->description.toUpper().contains(QLatin1String("WHERE"));
    if (noWhere)
        common::SearchListGrid(InqListGrid, MasterClone, GridSearch->text(), DBView, QString(), true);
    else
        common::SearchListGrid(InqListGrid, MasterClone, GridSearch->text(), DBView, QStringLiteral("and"), false);
    common::SetGridSearchCaptions(DBView, true);
    DBView->setUpdatesEnabled(true);
}

// --- the Goto menus

void TfrmInquiry::BuildGotoMenus()
{
    db::Query q(core::dmModule()->IBDatabase, kLinksSql, core::dmModule()->ReadTransaction);
    q.setParam(QStringLiteral("OUTPUTNAME"), m_request.OutputName);
    q.execute();
    qDeleteAll(mnuGoto->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    mnuGoto->clear();
    mnuGotoLine->clear();
    tblGoto_->emptyTable();
    mnuGoto->menuAction()->setVisible(false);
    mnuGotoLine->menuAction()->setVisible(false);
    int number = 0;
    while (q.next()) {
        auto text = [&q](const char *column) { return db::resolveBlob(q.value(QLatin1String(column))).toString(); };
        const QString linkedTo = text("QUERYLINKEDTO");
        const QString screenName = text("SCREENNAME");
        QAction *entry = nullptr;
        if (IsHeaderLink(linkedTo)) {
            mnuGoto->menuAction()->setVisible(true);
            const GotoPlacement placement = InquiryGotoPlacement(screenName);
            QMenu *parent = mnuGoto;
            if (!placement.SubMenu.isEmpty()) {
                parent = nullptr;
                for (QMenu *sub : mnuGoto->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
                    if (sub->title() == placement.SubMenu)
                        parent = sub;
                if (!parent)
                    parent = mnuGoto->addMenu(placement.SubMenu);
            }
            entry = parent->addAction(placement.Caption);
            entry->setObjectName(QStringLiteral("gt_%1").arg(number));
        } else {
            mnuGotoLine->menuAction()->setVisible(true);
            entry = mnuGotoLine->addAction(screenName);
            entry->setObjectName(QStringLiteral("gtl_%1").arg(number));
            entry->setProperty("tag", qMax(0, InquiryLineIndex(linkedTo)));
        }
        connect(entry, &QAction::triggered, this, [this, entry] { core::RunHandler([this, entry] { mnuGotoClick(entry); }); });
        tblGoto_->append();
        tblGoto_->fieldByName(QStringLiteral("MenuName")).setValue(entry->objectName());
        tblGoto_->fieldByName(QStringLiteral("OutputName")).setValue(screenName);
        tblGoto_->fieldByName(QStringLiteral("ModuleName")).setValue(text("MODULENAME"));
        tblGoto_->fieldByName(QStringLiteral("ScreenName")).setValue(screenName);
        tblGoto_->fieldByName(QStringLiteral("KeyFieldName")).setValue(text("KEYFIELDNAME"));
        tblGoto_->fieldByName(QStringLiteral("TabIndex")).setValue(q.value(QStringLiteral("SCREENTABINDEX")).toInt());
        tblGoto_->fieldByName(QStringLiteral("LinkedTo")).setValue(linkedTo);
        tblGoto_->fieldByName(QStringLiteral("LinkedField")).setValue(text("QUERYFIELDNAME"));
        tblGoto_->fieldByName(QStringLiteral("InquiryTo")).setValue(text("INQUIRYTO"));
        tblGoto_->post();
        ++number;
    }
}

void TfrmInquiry::pumnuGotoLinePopup()
{
    const int active = pcInquiry->currentWidget() == tsLines || m_shownSlots.size() <= 1
        ? DBViewDetail->tag()
        : pcLineGrids->currentIndex();
    bool any = false;
    for (QAction *entry : mnuGotoLine->actions()) {
        const bool shown = entry->property("tag").toInt() == active;
        entry->setVisible(shown);
        any = any || shown;
    }
    mnuGotoLine->menuAction()->setVisible(any);
}

QString TfrmInquiry::GetLinkedFieldValue(const QString &LinkedTo, const QString &LinkedField) const
{
    db::DataSet *rows = nullptr;
    if (IsHeaderLink(LinkedTo)) {
        rows = MasterClone;
    } else {
        const int index = InquiryLineIndex(LinkedTo);
        if (index < 0)
            return QString();
        rows = DC[index];
    }
    if (!rows || !rows->isActive() || rows->isEmpty())
        return QString();
    db::Field *field = rows->findField(LinkedField.trimmed());
    return field ? field->asString() : QString();
}

void TfrmInquiry::mnuGotoClick(QAction *Entry)
{
    if (!Entry)
        return;
    const QString name = Entry->objectName();
    if (name == QLatin1String("mnuGoto") || name == QLatin1String("mnuGotoLine"))
        return;
    if (!tblGoto_->locate(QStringLiteral("MenuName"), name))
        return;
    auto value = [this](const char *field) { return tblGoto_->fieldByName(QLatin1String(field)).asString(); };
    const QString kind = value("InquiryTo");
    const QString screen = value("ScreenName");
    const QString keyField = value("KeyFieldName");
    const QString linked = GetLinkedFieldValue(value("LinkedTo"), value("LinkedField"));
    QWidget *active = QApplication::activeWindow();
    core::run().ScriptSourceScreen = active ? active : this;
    if (kind.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0) {
        common::GotoScreenRecord(value("ModuleName"), screen, keyField,
                                 tblGoto_->fieldByName(QStringLiteral("TabIndex")).asInt(), linked);
    } else if (kind.compare(QLatin1String("Inquiry"), Qt::CaseInsensitive) == 0) {
        // Cleared however the target's run ends.
        struct ClearLink {
            ~ClearLink()
            {
                InquiryLinkField().clear();
                InquiryLinkValue().clear();
            }
        } clear;
        InquiryLinkField() = keyField;
        InquiryLinkValue() = linked;
        RunOutputWithCriteria(otInquiry, screen, 0, QString(), QString(), QString(), QString(), true);
    } else if (kind.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0) {
        core::scriptHost().RunCustomScript(screen, false, false, false);
    }
}

// --- print and export

void TfrmInquiry::Print1Click()
{
    core::PrintGrid(InqListGrid, true);
}

void TfrmInquiry::PrintGrid1Click()
{
    if (ui::TGridDBTableView *view = activeLineView())
        core::PrintGrid(view->grid(), true);
}

ui::TGridView *TfrmInquiry::lineMenuView() const
{
    ui::TGridView *view = ui::asGridView(m_lineMenuView.data());
    return view ? view : activeLineView();
}

void TfrmInquiry::asPDF2Click()
{
    ExportView(DBView, 0);
}

void TfrmInquiry::asXLS1Click(QAction *Entry)
{
    ExportView(DBView, Entry && Entry->property("tag").toInt() == 1 ? 2 : 1);
}

void TfrmInquiry::AsHTML1Click()
{
    ExportView(DBView, 3);
}

void TfrmInquiry::AsXML1Click()
{
    ExportView(DBView, 4);
}

void TfrmInquiry::AsCSV1Click()
{
    ExportView(DBView, 5);
}

void TfrmInquiry::asPDF1Click()
{
    ExportView(lineMenuView(), 0);
}

void TfrmInquiry::AsXLS2Click(QAction *Entry)
{
    ExportView(lineMenuView(), Entry && Entry->property("tag").toInt() == 1 ? 2 : 1);
}

void TfrmInquiry::AsHTML2Click()
{
    ExportView(lineMenuView(), 3);
}

void TfrmInquiry::AsXML2Click()
{
    ExportView(lineMenuView(), 4);
}

void TfrmInquiry::AsCSV2Click()
{
    ExportView(lineMenuView(), 5);
}

void TfrmInquiry::CloseScreenTimerTimer()
{
    CloseScreenTimer->stop();
    close();
}

void TfrmInquiry::ExportView(ui::TGridView *View, int Format)
{
    if (!View)
        return;
    QObject *control = View->widget();
    QString file;
    switch (Format) {
    case 0:
        common::ExportGridToPDF(control, false, common::GridKindGrid, QString(), file);
        break;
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
    case 5:
        common::ExportGridToCSV(control, false, common::GridKindGrid, QString(), file);
        break;
    default:
        break;
    }
}

// --- events

void TfrmInquiry::popupFor(ui::TGridView *View, const QPoint &GlobalPos)
{
    if (View == DBView) {
        pumnuGoto->popup(GlobalPos);
        return;
    }
    m_lineMenuView = View ? View->widget() : nullptr;
    pumnuGotoLine->popup(GlobalPos);
}

bool TfrmInquiry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto *owner = qobject_cast<QWidget *>(watched) ? qobject_cast<QWidget *>(watched)->parentWidget() : nullptr;
        if (ui::TGridView *view = ui::asGridView(owner)) {
            popupFor(view, static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        bool handled = false;
        if (watched == GridSearch)
            core::RunHandler([&] { handled = GridSearchKeyPress(key); });
        else if (watched == DBView && enter)
            core::RunHandler([&] { handled = DBViewKeyPress(); });
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmInquiry::GridSearchKeyPress(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        SearchList();
        return true;
    }
    // Ctrl+C (character 3) clears the text.
    if (Key->text() == QString(QChar(3)) || (Key->key() == Qt::Key_C && (Key->modifiers() & Qt::ControlModifier))) {
        GridSearchPropertiesButtonClick(0);
        return true;
    }
    return false;
}

bool TfrmInquiry::DBViewKeyPress()
{
    if (!MasterClone->isActive() || MasterClone->isEmpty())
        return false;
    DBViewDblClick();
    return true;
}

void TfrmInquiry::closeEvent(QCloseEvent *event)
{
    core::RunHandler([this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TfrmInquiry::FormClose()
{
    common::SaveFormSizeToRegistry(this, QStringLiteral("TarvaneInquiry\\") + windowTitle());
    const QString key = layoutKey();
    common::SaveGridLayout(nullptr, InqListGrid, DBView, key);
    common::SaveGridLayout(nullptr, LinesGrid, DBViewDetail, key);
    for (int n = 0; n < kInquiryLineSlots; ++n)
        common::SaveGridLayout(nullptr, Grid_D[n], DBView_D[n], key);
}

// --- the open routine

int ShowInquiry(const TReporterInfo &Request, db::SqlDataSet *Master, const TfrmInquiry::LineSlots &Lines)
{
    TReporterInfo request = Request;
    // A definition without a title still gets a window of its own.
    if (request.AnalysisTitle.trimmed().isEmpty())
        request.AnalysisTitle = request.OutputName;
    auto *open = qobject_cast<TfrmInquiry *>(common::FindInquiryForm(request.AnalysisTitle));
    if (open && common::BringFormToFront(open)) {
        open->refreshLink();
        return 0;
    }
    auto form = std::make_unique<TfrmInquiry>(request, Master, Lines);
    // A window whose list could not be opened is not left behind unseen.
    form->openList(Master);
    form.release();
    return 0;
}

void RegisterInquiryViewer()
{
    core::RegisterOpenRoutine(kShowInquiry, [](const QVariantList &Args) {
        TfrmInquiry::LineSlots lines{};
        const QVariantList given = Args.value(2).toList();
        for (int n = 0; n < kInquiryLineSlots; ++n)
            lines[n] = qobject_cast<db::SqlDataSet *>(given.value(n).value<QObject *>());
        return QVariant(ShowInquiry(ReporterInfoFromArgument(Args.value(0)),
                                    qobject_cast<db::SqlDataSet *>(Args.value(1).value<QObject *>()), lines));
    });
}

} // namespace reporting
