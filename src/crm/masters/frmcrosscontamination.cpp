/*
 * Edits cross contamination matrices, each a named record with two lists of item codes that are
 * kept in separate tables and shown one above the other on a Matrix page. The commands work on one
 * current list, which changes when a grid gets the focus; the other list's pending row is stored
 * at that moment. Both lists share one item code editor, which looks an item up and brings its
 * description. Leaving the Matrix page stores what is pending, and entering it requires a record
 * for the lists to belong to.
 */
#include "crm/masters/frmcrosscontamination.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmCrossContamination> frmCrossContamination;

const QString kCrossMatrixName = QStringLiteral("CROSSNAME");
const QString kCrossLineCode = QStringLiteral("CROSSLINECODE");

// List is 1 or 2 and becomes part of every name: 1 gives qryMatrix1_, CROSSCONTAMMATRIX1 and
// gbMatrix1. The rest of the class counts lists from 0, so listRows(0) is the one built with 1.
// The frames are marked as placed by the screen because the constructor moves them to the Matrix
// page.
common::DetailRowsDecl crossItemList(int List)
{
    ColumnDecl description{"CROSSLINEDESCRIPTION", "Item Description", 300};
    // Filled in from the item master when a code is picked, so it is not typed.
    description.readOnly = true;
    return {.dataSet = QStringLiteral("qryMatrix%1_").arg(List),
            .table = QStringLiteral("CROSSCONTAMMATRIX%1").arg(List),
            .linkFields = {kCrossMatrixName},
            .orderBy = kCrossLineCode,
            .columns = {{"CROSSLINECODE", "Item Code", 150}, description},
            .frame = QStringLiteral("gbMatrix%1").arg(List),
            .grid = QStringLiteral("cxGridMatrix%1").arg(List),
            .view = QStringLiteral("DBMatrix%1View").arg(List),
            .placedByScreen = true};
}

} // namespace

common::RecordScreenSpec TfrmCrossContamination::matrixSpec()
{
    common::RecordScreenSpec s{.formName = "frmCrossContamination", .caption = "Cross Contamination"};
    s.list = common::MasterList(QStringLiteral("CROSSCONTAMINATION"),
                                QStringLiteral("select * from CROSSCONTAMINATION order by CROSSNAME"),
                                {{"CROSSNAME", "Matrix Name", 160},
                                 {"CROSSSTYLE", "Style", 150},
                                 {"CROSSREFERENCE", "Reference", 220},
                                 {"CROSSSTATUS", "Status", 80}});
    // In SQL null<>'InActive' is not true, and a matrix without a status would drop out of the
    // list. coalesce turns the null into a text that differs from 'InActive', so such a matrix
    // stays listed.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("coalesce(CROSSSTATUS, '')<>'InActive'"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpMatrix", .fields = {
                {.name = "edtCrossName", .field = "CROSSNAME", .caption = "Matrix Name", .maxLength = 50,
                 .required = true},
                editField("edtCrossReference", "CROSSREFERENCE", "Reference", 100),
                comboField("cbxCrossStatus", "CROSSSTATUS", "Status", "ACTIVE_INACTIVE"),
                comboField("cbxCrossStyle", "CROSSSTYLE", "Style", "CROSSCONTAMINATION_STYLE"),
                comboField("cbxDirectionalStyle", "DIRECTIONALSTYLE", "Directional Style", "DIRECTIONAL_STYLE"),
                editField("edtFirstListCaption", "FIRSTLISTCAPTION", "First List Caption", 50),
                editField("edtSecondListCaption", "SECONDLISTCAPTION", "Second List Caption", 50)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memCrossNotes", "CROSSNOTES")}}}}}};
    s.codeField = kCrossMatrixName;
    s.reportsAction = QStringLiteral("acBTNListsReports");
    s.reportsMenu = QStringLiteral("pumnuListsReports");
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CrossContamination");
    // The rows of both lists refer to their matrix by this name, so it can be typed only while the
    // matrix is new.
    s.rules = {enabledWhileNew({"edtCrossName"})};
    s.defaults = [this](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("CROSSSTATUS")).setValue(QStringLiteral("Active"));
        // Looked up when the defaults run, because the controls do not exist yet while the spec is
        // being built.
        if (auto *name = component<QWidget>(QStringLiteral("edtCrossName")))
            name->setFocus();
    };
    // The order matters: the place in this list is the index that detailRowsFrame, listRows and
    // listView take.
    s.detailRows = {crossItemList(1), crossItemList(2)};
    return s;
}

TfrmCrossContamination::TfrmCrossContamination(QWidget *parent) : TRecordScreen(matrixSpec(), parent)
{
    resize(860, 620);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memCrossNotes")));
    // "Matrix": the two lists one above the other.
    tsMatrix = new QWidget(pcMaster);
    tsMatrix->setObjectName(QStringLiteral("tsMatrix"));
    auto *layout = new QVBoxLayout(tsMatrix);
    for (int list = 0; list < 2; ++list) {
        QWidget *frame = detailRowsFrame(list);
        // The frames were made along with the base screen; the new parent moves them to this page.
        // Equal stretch below gives both lists the same share of the height.
        frame->setParent(tsMatrix);
        layout->addWidget(frame, 1);
        // The filter lets eventFilter see which grid receives the focus.
        listView(list)->installEventFilter(this);
    }
    pcMaster->addTab(tsMatrix, QStringLiteral("Matrix"));
    buildItemCells();
    // Sets the first list as current and draws its frame, so that the commands have a list to work
    // on before any grid has been focused.
    makeCurrent(0);
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // For a stored matrix the name is locked, so the entry page starts at the reference. A new
        // one is left alone, since its defaults have already put the focus on the name.
        if (pcMaster->currentWidget() == tsMatrix)
            matrixShown();
        else if (pcMaster->currentWidget() == tsEntry && qryMasterEntry_->state() != db::DataSetState::Insert)
            if (auto *reference = component<QWidget>(QStringLiteral("edtCrossReference")))
                reference->setFocus();
        updateActions();
    });
}

TfrmCrossContamination::~TfrmCrossContamination()
{
    // Registration was made with a bare pointer. It has to be withdrawn here, because the item is
    // freed right after this body when the members are destroyed.
    if (m_itemCode)
        ui::unregisterButtonEditorItem(m_itemCode.get());
}

// The item code of either list: picked from the items (the button or F3),
// which brings the item's description, or typed, which must name an item
// and is stored as the item master holds it.
void TfrmCrossContamination::buildItemCells()
{
    m_itemCode = std::make_unique<ui::ButtonEditorItem>();
    // The object's address makes the name unique among living screens, so two of them cannot pick
    // up each other's editor.
    m_itemCode->name = QStringLiteral("CrossContaminationItem%1").arg(quintptr(this));
    m_itemCode->buttonCaptions = QStringList{QString()};
    m_itemCode->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            // One editor serves both grids, so the list is taken from the grid that holds the edit
            // and not from m_current.
            db::SqlDataSet *rows = listRows(edit.containerView() == listView(1) ? 1 : 0);
            QString typed;
            common::GetTextBeforeCursor(&edit, typed);
            const QString chosen = common::GetLookupValue(1004, typed);
            // Closing the lookup without a choice leaves the row untouched; it is not even put
            // into edit state.
            if (chosen.trimmed().isEmpty())
                return;
            // Needed before the fields are written: the row may only be browsed when the button is
            // pressed.
            common::EnsureDataSetEditing(*rows);
            rows->fieldByName(kCrossLineCode).setValue(chosen);
            rows->fieldByName(QStringLiteral("CROSSLINEDESCRIPTION"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"),
                                                   chosen, QStringLiteral("ITEMCODE"), true));
            // The open editor has a text of its own and would otherwise still show the part that
            // was typed.
            edit.setText(chosen);
        });
    };
    m_itemCode->validate = [](ui::TButtonEdit &, QString &value, QString &error) {
        bool refused = false;
        // True refuses the typed value, with the reason in error. The value goes in by reference,
        // which is how the item master's own spelling can replace what was typed.
        core::RunHandler([&] { refused = common::RefuseUnknownItemCode(value, error); });
        return refused;
    };
    // The columns below refer to the editor by its name alone, so it must be registered under
    // exactly that name.
    ui::registerButtonEditorItem(m_itemCode.get());
    for (int list = 0; list < 2; ++list)
        if (ui::TGridColumn *c = listView(list)->columnByFieldName(kCrossLineCode)) {
            c->properties.kind = ui::EditorKind::ButtonLookup;
            c->properties.repositoryName = m_itemCode->name;
            c->setTag(1004);
        }
}

// Entering a list's grid stores the other list's pending row and makes
// this list the one the commands work on.
void TfrmCrossContamination::makeCurrent(int List)
{
    // 1 - List is the other list: 0 gives 1 and 1 gives 0. If its row is refused the switch still
    // takes place; the row stays pending, and pageLeaving tries it again.
    if (db::SqlDataSet *other = listRows(1 - List); other && other->isEditing())
        core::RunHandler([&] { common::PostDataSetWithRetry(*other); });
    m_current = List;
    for (int list = 0; list < 2; ++list) {
        ui::TGridDBTableView *view = listView(list);
        // A box around the grid shows the user which list Add, Save and Delete will act on.
        view->setFrameShape(list == List ? QFrame::Box : QFrame::NoFrame);
        view->setLineWidth(list == List ? 1 : 0);
    }
    updateActions();
}

bool TfrmCrossContamination::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that returns to the current list changes nothing, hence the test against m_current.
    // The event is only watched and still goes on to the base class.
    if (event->type() == QEvent::FocusIn)
        for (int list = 0; list < 2; ++list)
            if (watched == listView(list) && m_current != list)
                makeCurrent(list);
    return TRecordScreen::eventFilter(watched, event);
}

db::SqlDataSet *TfrmCrossContamination::actionDataSet() const
{
    // On the Matrix page the commands go to the current list; on other pages the base class
    // chooses.
    if (pcMaster && pcMaster->currentWidget() == tsMatrix)
        return listRows(m_current);
    return TRecordScreen::actionDataSet();
}

// "Matrix" shows the lists of a stored matrix; leaving it stores their
// pending rows (a refused row keeps the page).
bool TfrmCrossContamination::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left == tsMatrix) {
        // The lists are stored in turn and the first refusal stops the move. With a good row in
        // list 0 and a refused one in list 1, the first is already stored while the page stays
        // open for the second.
        for (int list = 0; list < 2; ++list)
            if (db::SqlDataSet *rows = listRows(list); rows->isEditing()) {
                core::RunHandler([&] { common::PostDataSetWithRetry(*rows); });
                if (rows->isEditing())
                    return false;
            }
    }
    if (Shown == tsMatrix) {
        // A matrix still being inserted is left to the base class. Otherwise the page opens only
        // when the entry holds a record, as the rows need a matrix name to link to.
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            return TRecordScreen::pageLeaving(Left, Shown);
        if (!entryHoldsRecord())
            return false;
    }
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmCrossContamination::matrixShown()
{
    // The captions may just have been edited on the entry page, so they are read again each time
    // this page appears. recordShown covers the other case, a change of record.
    updateListCaptions();
    listView(m_current)->setFocus();
}

void TfrmCrossContamination::recordShown()
{
    updateListCaptions();
}

void TfrmCrossContamination::updateListCaptions()
{
    // Each matrix names its two lists itself, so the titles come from the record and not from the
    // spec.
    if (auto *first = qobject_cast<QGroupBox *>(detailRowsFrame(0)))
        first->setTitle(common::EntryText(qryMasterEntry_, QStringLiteral("FIRSTLISTCAPTION")));
    if (auto *second = qobject_cast<QGroupBox *>(detailRowsFrame(1)))
        second->setTitle(common::EntryText(qryMasterEntry_, QStringLiteral("SECONDLISTCAPTION")));
}

void TfrmCrossContamination::acAddExecute()
{
    if (pcMaster->currentWidget() != tsMatrix) {
        TRecordScreen::acAddExecute();
        return;
    }
    // The row goes to the current list, and saveEntry is passed along so that the matrix can be
    // stored before a row that depends on it.
    AppendRecordRow(*qryMasterEntry_, *listRows(m_current), [this] { return saveEntry(); });
    // Adding from the toolbar can take the focus away; giving it back lets the user type straight
    // into the list.
    listView(m_current)->setFocus();
}

void ShowCrossContamination()
{
    common::OpenScreen(frmCrossContamination);
}

} // namespace crm
