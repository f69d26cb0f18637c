/*
 * Builds a modal editing screen of three tab pages whose grids share one dataset, qryMaster_, over
 * OUTPUTMASTERLINKS. The tab index ties the parts together: it picks the entry of kPageKinds whose
 * condition filters the dataset and whose kind is written into a new row. Switching tabs turns
 * that one condition on and the other two off, then reopens the dataset unless a row is being
 * edited. On the first page the Module and Screen lists are drawn from the program's main actions,
 * and the Screen list is rebuilt when a cell of that column becomes current.
 */
#include "reporting/frminquirydrilldown.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace reporting {

namespace {

// A QPointer turns null by itself when the form is destroyed, so a later opening cannot reach a
// deleted form through it.
QPointer<TfrmInquiryDrillDown> frmInquiryDrillDown;

const QString kStoreName = QStringLiteral("ItemUnits");
const QString kInquiryTo = QStringLiteral("INQUIRYTO");
const QString kModule = QStringLiteral("MODULENAME");
const QString kScreen = QStringLiteral("SCREENNAME");
const QString kLinkedTo = QStringLiteral("QUERYLINKEDTO");
// Typed in upper case: the inquiry viewer matches them so.
const QStringList kUpperCaseFields{QStringLiteral("QUERYFIELDNAME"), QStringLiteral("KEYFIELDNAME")};

// The kinds by page, with the condition that lists each.
struct PageKind {
    // The name under which the constructor adds the condition and pcMasterChange switches it on or
    // off.
    const char *condition;
    // Written to INQUIRYTO in a new row. It has to equal the value tested in text, or a row added
    // on a page would not be listed there once the rows are read again.
    const char *kind;
    const char *text;
};
// The order is that of the tabs: 0 for the list page, 1 and 2 for the pages in the order the
// constructor adds them. Moving a tab without its entry here would list and create rows of the
// wrong kind.
constexpr PageKind kPageKinds[] = {{"ToScreen", "Screen", "INQUIRYTO='Screen'"},
                                   {"ToInquiry", "Inquiry", "INQUIRYTO='Inquiry'"},
                                   {"ToScript", "Script", "INQUIRYTO='Script'"}};

ui::EditorProperties fixedList(const QStringList &Items)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Combo;
    p.items = Items;
    p.dropDownListOnly = true;
    p.postImmediately = true;
    return p;
}

ui::EditorProperties lookup()
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::ButtonLookup;
    p.repositoryName = core::kGridOneButtonLookup;
    return p;
}

ui::EditorProperties spin()
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Calc;
    p.decimals = 0;
    return p;
}

// Without a data module or its action list the result is empty, so the lists built from it come
// out empty instead of failing.
QList<ui::TAction *> mainActions()
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->MainActions ? dm->MainActions->actions() : QList<ui::TAction *>();
}

} // namespace

// Several actions can share a category, so each is looked up in the result before it is added:
// "Sales", "File", "Sales", "Stock" gives "Sales", "Stock".
QStringList DrillDownModules()
{
    static const QStringList left{QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("System Configuration"),
                                  QStringLiteral("Reporting")};
    QStringList modules;
    for (const ui::TAction *a : mainActions()) {
        const QString category = a->category();
        if (!category.isEmpty() && !left.contains(category) && !modules.contains(category))
            modules << category;
    }
    return modules;
}

QStringList DrillDownScreens(const QString &Module)
{
    static const QStringList left{QStringLiteral("Views"), QStringLiteral("Reports"), QStringLiteral("Settings"),
                                  QStringLiteral("Inquiries")};
    QStringList screens;
    // Without this return an empty Module would match the actions that have no category and offer
    // their captions as screens.
    if (Module.isEmpty())
        return screens;
    for (const ui::TAction *a : mainActions()) {
        const QString caption = a->text();
        if (a->category() == Module && caption != Module && !left.contains(caption))
            screens << caption;
    }
    return screens;
}

QStringList DrillDownLinkedTo()
{
    QStringList grids{QStringLiteral("Header")};
    for (int n = 1; n <= 12; ++n)
        grids << QStringLiteral("Lines %1").arg(n);
    return grids;
}

TfrmInquiryDrillDown::TfrmInquiryDrillDown(QWidget *parent)
    : TScreenForm(QStringLiteral("frmInquiryDrillDown"), QStringLiteral("Inquiry Drill-Down"), parent)
{
    const QStringList linkedTo = DrillDownLinkedTo();
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from OUTPUTMASTERLINKS\norder by OUTPUTNAME");
    d.master.updateTable = QStringLiteral("OUTPUTMASTERLINKS");
    d.entryPage = false;
    d.listPageCaption = QStringLiteral("To Screen");
    // The Module and Screen lists start empty: LoadModuleCombo fills the first when the form is
    // first shown, DBViewFocusedItemChanged the second when its column gets the focus.
    d.listColumns = {
        {.field = QStringLiteral("OUTPUTNAME"), .caption = QStringLiteral("Inquiry"), .width = 160, .tag = 1157,
         .properties = lookup()},
        {.field = kModule, .caption = QStringLiteral("Module"), .width = 110, .properties = fixedList({})},
        {.field = kScreen, .caption = QStringLiteral("Screen"), .width = 160, .properties = fixedList({})},
        {.field = kLinkedTo, .caption = QStringLiteral("linked To"), .width = 80, .properties = fixedList(linkedTo)},
        {.field = QStringLiteral("KEYFIELDNAME"), .caption = QStringLiteral("Screen Field"), .width = 110},
        {.field = QStringLiteral("SCREENTABINDEX"), .caption = QStringLiteral("Tab Index"), .width = 60,
         .properties = spin()},
        {.field = QStringLiteral("QUERYFIELDNAME"), .caption = QStringLiteral("Inquiry Field"), .width = 110},
    };
    declare(d, common::companyScreenContext());
    // The list page that the base form supplies serves as the first of the three pages, under a
    // name of its own.
    tsLinktoScreen = tsList;
    tsLinktoScreen->setObjectName(QStringLiteral("tsLinktoScreen"));
    // The grids search as the user types; the list page's search row and
    // status box have no place here.
    const QList<QWidget *> searchRow{GridSearch, cbxFilter, chbxListStatus};
    for (QWidget *w : searchRow)
        if (w)
            w->hide();
    if (tsList)
        if (QWidget *label = tsList->findChild<QWidget *>(QStringLiteral("lblSearch")))
            label->hide();

    // The string_view makes this a comparison of text, not of pointers. It is true for "ToScreen"
    // alone, the condition of the first page.
    for (const PageKind &k : kPageKinds)
        qryMaster_->addCondition(QString::fromLatin1(k.condition), QString::fromLatin1(k.text),
                                 std::string_view(k.condition) == "ToScreen");
    if (ui::TGridColumn *screen = DBView->columnByFieldName(kScreen))
        screen->setObjectName(QStringLiteral("DBViewSCREENNAME"));

    DBView2 = addPage(tsLinktoInquiry, QStringLiteral("tsLinktoInquiry"), QStringLiteral("To Inquiry"), LinkGrid,
                      QStringLiteral("LinkGrid"), QStringLiteral("DBView2"));
    DBView2->addColumn(QStringLiteral("OUTPUTNAME"), QStringLiteral("Inquiry From"), 160, 1157)->properties = lookup();
    DBView2->addColumn(QStringLiteral("QUERYFIELDNAME"), QStringLiteral("From Field"), 110);
    // The added empty entry lets the user choose no grid, so this list has 14 entries where the
    // other two pages have 13.
    DBView2->addColumn(kLinkedTo, QStringLiteral("Linked To"), 80)->properties =
        fixedList(linkedTo + QStringList{QString()});
    DBView2->addColumn(kScreen, QStringLiteral("Inquiry To"), 160, 1157)->properties = lookup();
    DBView2->addColumn(QStringLiteral("KEYFIELDNAME"), QStringLiteral("To Field"), 110);

    DBView3 = addPage(tsLinktoScript, QStringLiteral("tsLinktoScript"), QStringLiteral("To Script"), ScriptLinkGrid,
                      QStringLiteral("ScriptLinkGrid"), QStringLiteral("DBView3"));
    DBView3->addColumn(QStringLiteral("OUTPUTNAME"), QStringLiteral("Inquiry From"), 160, 1157)->properties = lookup();
    DBView3->addColumn(kLinkedTo, QStringLiteral("Linked To"), 80)->properties = fixedList(linkedTo);
    DBView3->addColumn(kScreen, QStringLiteral("Script"), 200, 1162)->properties = lookup();

    for (ui::TGridDBTableView *view : {DBView, DBView2, DBView3}) {
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view] { DBViewFocusedItemChanged(view); });
    }

    // The handler already in place is kept and runs first, so the kind is set last and that
    // handler cannot overwrite it.
    auto previousNewRecord = qryMaster_->onNewRecord;
    qryMaster_->onNewRecord = [this, previousNewRecord](db::DataSet &ds) {
        if (previousNewRecord)
            previousNewRecord(ds);
        qryMaster_NewRecord(ds);
    };
    // Changes signalled outside an edit are left alone. Writing the upper-case text changes the
    // field once more, and the comparison with its own upper case is what ends the chain: "CustNo"
    // becomes "CUSTNO", which then needs no further write.
    connect(qryMaster_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (!qryMaster_->isEditing())
            return;
        for (const QString &upper : kUpperCaseFields)
            if (field.compare(upper, Qt::CaseInsensitive) == 0) {
                db::Field &f = qryMaster_->fieldByName(upper);
                const QString text = f.asString();
                if (text != text.toUpper())
                    f.setValue(text.toUpper());
            }
        // Another module offers other screens.
        if (field.compare(kModule, Qt::CaseInsensitive) == 0)
            DBViewFocusedItemChanged(DBView);
    });
    // Connected only after both pages have been added, so building the tabs does not run
    // pcMasterChange.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pcMasterChange(); });

    // The buttons in one row under the grids, as a dialog has them.
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addCloseButton();
    strip->addActionButton(acAdd, QStringLiteral("btnAdd"));
    strip->addActionButton(acSave, QStringLiteral("btnSave"));
    strip->addActionButton(acCancel, QStringLiteral("btnCancel"));
    strip->addActionButton(acDelete, QStringLiteral("btnDelete"));
    strip->followDataSet(qryMaster_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    useStandardKeys();
    setMinimumSize(550, 368);
    resize(900, 420);
}

// Page and Grid refer to members of the form and are filled in here. The new view shows qryMaster_
// like the others, so which rows it lists depends on the enabled condition and not on the view
// itself.
ui::TGridDBTableView *TfrmInquiryDrillDown::addPage(QWidget *&Page, const QString &PageName, const QString &Caption,
                                                   ui::TGrid *&Grid, const QString &GridName, const QString &ViewName)
{
    Page = new QWidget(pcMaster);
    Page->setObjectName(PageName);
    auto *box = new QVBoxLayout(Page);
    box->setContentsMargins(0, 0, 0, 0);
    Grid = new ui::TGrid(GridName, Page);
    box->addWidget(Grid);
    ui::TGridDBTableView *view = Grid->addTableView(ViewName);
    view->columnSorting = false;
    view->columnFiltering = false;
    view->setDataSet(qryMaster_);
    pcMaster->addTab(Page, Caption);
    return view;
}

void TfrmInquiryDrillDown::qryMaster_NewRecord(db::DataSet &DataSet)
{
    // currentIndex is -1 for a tab widget without a current page; the bounds turn that into page 0
    // and keep the index inside kPageKinds.
    const int page = qBound(0, pcMaster->currentIndex(), 2);
    DataSet.fieldByName(kInquiryTo).setValue(QString::fromLatin1(kPageKinds[page].kind));
}

void TfrmInquiryDrillDown::LoadModuleCombo()
{
    if (ui::TGridColumn *c = DBView->columnByFieldName(kModule))
        c->properties.items = DrillDownModules();
}

void TfrmInquiryDrillDown::pcMasterChange()
{
    const int page = qBound(0, pcMaster->currentIndex(), 2);
    // The conditions are switched before the editing test below, so even when the reopening is
    // skipped the next opening reads the rows of the page now shown.
    for (int i = 0; i < 3; ++i)
        qryMaster_->setConditionEnabled(QString::fromLatin1(kPageKinds[i].condition), i == page);
    // Closing the dataset in the middle of an edit would take the unfinished row away from the
    // user, so the rows stay as they are.
    if (qryMaster_->isEditing())
        return;
    qryMaster_->close();
    qryMaster_->open();
    updateActions();
}

// Called for all three views and also when a row's Module changes, but only the first page has a
// Screen list that depends on the Module. If another column is current nothing is done, as the
// list is rebuilt on reaching the Screen column.
void TfrmInquiryDrillDown::DBViewFocusedItemChanged(ui::TGridDBTableView *View)
{
    if (View != DBView)
        return;
    const QModelIndex at = View->currentIndex();
    ui::TGridColumn *focused = at.isValid() ? View->column(at.column()) : nullptr;
    if (!focused || focused->fieldName() != kScreen)
        return;
    // A first row being added to an empty table counts as a row because the dataset is then
    // editing. With no row at all the Module is taken as blank, which gives an empty list.
    const bool row = qryMaster_->isActive() && (!qryMaster_->isEmpty() || qryMaster_->isEditing());
    focused->properties.items = DrillDownScreens(row ? qryMaster_->fieldByName(kModule).asString() : QString());
}

void TfrmInquiryDrillDown::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // A window gets a show event each time it reappears. The stored size is applied only at the
    // first, so a size the user has chosen since is kept.
    if (m_shown)
        return;
    m_shown = true;
    common::RestoreFormSizeFromRegistry(this, kStoreName);
    LoadModuleCombo();
}

void TfrmInquiryDrillDown::closeEvent(QCloseEvent *event)
{
    // The base class decides first, since it may refuse the close. The size is stored only for an
    // accepted close, under the same key that showEvent reads.
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        common::SaveFormSizeToRegistry(this, kStoreName);
}

void ShowInquiryDrillDown()
{
    common::OpenScreen(frmInquiryDrillDown, {},
                       [](TfrmInquiryDrillDown &form) { form.setWindowModality(Qt::ApplicationModal); });
}

// Makes the screen reachable by the routine's name. The routine takes no notice of its arguments
// and answers with an invalid QVariant, as there is no result to hand back.
void RegisterInquiryDrillDown()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowInquiryDrillDown"), [](const QVariantList &) {
        ShowInquiryDrillDown();
        return QVariant();
    });
}

} // namespace reporting
