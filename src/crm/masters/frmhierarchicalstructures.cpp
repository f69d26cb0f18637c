/*
 * Builds a screen for a named structure and its nodes on four levels, each level a row set tied to
 * the one above by the names on the path down to it. The constructor moves the four grids into
 * tabs and wraps the row handlers, so that a new node gets a sequence number and a change on one
 * level rereads the lower ones. Focus and tab changes set m_levelsInUse, from which actionDataSet
 * decides what the commands work on. m_levelTab keeps the last accepted tab, so that a refused tab
 * change can go back to it.
 */
#include "crm/masters/frmhierarchicalstructures.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/generators.h"
#include "common/sequences.h"
#include "common/hierarchytree.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace crm {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so it cannot be left pointing at a
// closed one.
QPointer<TfrmHierarchicalStructures> frmHierarchicalStructures;

const QString kHierName = QStringLiteral("HIERARCHICALNAME");
const QString kHierLevelKey = QStringLiteral("LEVELKEY");

QString hierLevelTable(int Level)
{
    return QStringLiteral("HIERARCHYLEVEL%1").arg(Level);
}

// The nodes of one level, under the focused node of the level above (by
// the names that identify it).
common::DetailRowsDecl levelRowsDecl(int Level)
{
    // The links are the names on the path to the parent: level 1 has HIERARCHICALNAME alone, while
    // level 3 has HIERARCHICALNAME, LEVEL1NAME and LEVEL2NAME.
    QStringList links{kHierName};
    for (int i = 1; i < Level; ++i)
        links << QStringLiteral("LEVEL%1NAME").arg(i);
    ColumnDecl image{QStringLiteral("LEVEL%1IMAGE").arg(Level), QStringLiteral("Image"), 120};
    image.properties.kind = EditorKind::Image;
    image.properties.postImmediately = true;
    image.properties.fileFilter = QStringLiteral("Image files|*.jpg;*.jpeg;*.png;*.bmp;");
    // The value of follows is the zero-based place of the row set above: level 3 gives 1, the
    // place of level 2, and level 1 gives -1, as no level stands above it.
    return {.dataSet = QStringLiteral("qryLevel%1_").arg(Level),
            .table = hierLevelTable(Level),
            .linkFields = links,
            .orderBy = QStringLiteral("LEVELSEQ"),
            .columns = {{"LEVELSEQ", "Seq No", 60},
                        {QStringLiteral("LEVEL%1NAME").arg(Level), QStringLiteral("Level Name"), 160},
                        {QStringLiteral("LEVEL%1DESCRIPTION").arg(Level), QStringLiteral("Level Description"), 260},
                        image},
            .frame = QStringLiteral("gbLevel%1").arg(Level),
            .grid = QStringLiteral("cxGridLevel%1").arg(Level),
            .view = QStringLiteral("DBLevel%1View").arg(Level),
            .follows = Level - 2,
            .placedByScreen = true};
}

} // namespace

// The first call is made for its check alone, and its result is dropped. The number comes from the
// second.
int NextHierarchyNodeSeq(const QString &Table, const QString &HierarchicalName)
{
    // The check of the table's name is the common routine's.
    common::GetNextHierarchyLevelSeq(Table, HierarchicalName);
    // Only the structure's name narrows the maximum, so nodes under different parents share one
    // run of numbers: with 5 and 10 under one top node, the first node under another gets 15.
    return int(common::GetMaxSequence(Table.trimmed().toUpper(), QStringLiteral("LEVELSEQ"), QStringList{kHierName},
                                      QVariantList{HierarchicalName}, false)) + 5;
}

common::RecordScreenSpec TfrmHierarchicalStructures::structuresSpec()
{
    common::RecordScreenSpec s{.formName = "frmHierarchicalStructures", .caption = "Hierarchical Structures"};
    s.list = common::MasterList(QStringLiteral("HIERARCHICALLISTS"),
                                QStringLiteral("select * from HIERARCHICALLISTS order by HIERARCHICALNAME"),
                                {{"HIERARCHICALNAME", "Name", 160},
                                 {"HIERARCHICALDESCRIPTION", "Description", 260},
                                 {"HIERARCHICALNOTES", "Notes", 260}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpStructure", .fields = {
                {.name = "edtHierarchicalName", .field = "HIERARCHICALNAME", .caption = "Name", .maxLength = 50,
                 .required = true},
                wholeRow(editField("edtHierarchicalDescription", "HIERARCHICALDESCRIPTION", "Description", 255)),
                wholeRow(fieldOf(FieldKind::Memo, "memHierarchicalNotes", "HIERARCHICALNOTES", "Notes"))}}}}}};
    s.codeField = kHierName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("HierarchicalStructures");
    // The controls do not exist yet while the specification is put together, so the handler looks
    // the name box up each time it runs.
    s.defaults = [this](db::DataSet &, const QString &) {
        if (auto *name = component<QWidget>(QStringLiteral("edtHierarchicalName")))
            name->setFocus();
    };
    // The order matters: levelRows and levelView take level n from place n - 1 of this list.
    for (int level = 1; level <= 4; ++level)
        s.detailRows << levelRowsDecl(level);
    return s;
}

TfrmHierarchicalStructures::TfrmHierarchicalStructures(QWidget *parent) : TRecordScreen(structuresSpec(), parent)
{
    resize(900, 640);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memHierarchicalNotes")));

    // The "Levels" group under the structure's fields: one tab per level.
    grpLevels = new QGroupBox(tsEntry);
    grpLevels->setObjectName(QStringLiteral("grpLevels"));
    auto *groupLayout = new QVBoxLayout(grpLevels);
    pcLevels = new QTabWidget(grpLevels);
    pcLevels->setObjectName(QStringLiteral("pcLevels"));
    groupLayout->addWidget(pcLevels);
    for (int level = 1; level <= 4; ++level) {
        auto *tab = new QWidget(pcLevels);
        tab->setObjectName(QStringLiteral("tsLevel%1").arg(level));
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(2, 2, 2, 2);
        QWidget *frame = detailRowsFrame(level - 1);
        frame->setParent(tab);
        tabLayout->addWidget(frame);
        pcLevels->addTab(tab, QStringLiteral("Level %1").arg(level));
        db::SqlDataSet *rows = levelRows(level);
        // A new node takes its sequence in the structure's level.
        auto linkValues = rows->onNewRecord;
        // The handler already on the row set is kept and run first. Replacing it outright would
        // lose the link values that place a new node under its parent. It is captured by value
        // because the local variable ends with this pass of the loop.
        rows->onNewRecord = [this, linkValues, level](db::DataSet &row) {
            if (linkValues)
                linkValues(row);
            core::RunHandler([&] {
                row.fieldByName(QStringLiteral("LEVELSEQ"))
                    .setValue(NextHierarchyNodeSeq(hierLevelTable(level), common::EntryText(qryMasterEntry_, kHierName)));
            });
        };
        // A node stored or removed may have renamed or taken the nodes
        // below it: those levels are read again.
        const auto readLower = [this, level] {
            // Works downwards because each level depends on the one above: after a change on level
            // 2, level 3 is read again and then level 4. A level being edited is passed over, so
            // that its pending row is not disturbed.
            for (int lower = level + 1; lower <= 4; ++lower)
                if (db::SqlDataSet *r = levelRows(lower); r && r->isActive() && !r->isEditing())
                    core::RunHandler([r] { common::RefreshDataSet(*r, true, false, false); });
            updateLevelsCaption();
        };
        connect(rows, &db::DataSet::recordPosted, this, readLower);
        rows->afterDelete = [this, readLower](db::DataSet &) {
            readLower();
            updateActions();
        };
        // The title names the focused node of the level above the shown one, so it has to follow
        // every move of the focused row.
        connect(rows, &db::DataSet::currentRowChanged, this, [this] { updateLevelsCaption(); });
        // Lets eventFilter see when this grid receives the focus.
        levelView(level)->installEventFilter(this);
    }
    // The page's layout must be a QVBoxLayout, as the cast does not check it. The stretch of 1
    // gives the group the spare height of the page.
    static_cast<QVBoxLayout *>(tsEntry->layout())->addWidget(grpLevels, 1);
    // Connected after the tabs are added: the first tab put into an empty QTabWidget becomes
    // current and emits currentChanged, which would mark the levels as in use before the user has
    // touched them.
    connect(pcLevels, &QTabWidget::currentChanged, this, [this](int index) { levelTabChanged(index); });
    // Every level is linked by the structure's name, so storing a renamed structure affects all
    // four, not just the top one.
    connect(qryMasterEntry_, &db::DataSet::recordPosted, this, [this] {
        for (int level = 1; level <= 4; ++level)
            if (db::SqlDataSet *r = levelRows(level); r->isActive() && !r->isEditing())
                core::RunHandler([r] { common::RefreshDataSet(*r, true, false, false); });
        updateLevelsCaption();
    });
    for (const char *field : {"edtHierarchicalName", "edtHierarchicalDescription", "memHierarchicalNotes"})
        if (auto *w = component<QWidget>(QLatin1String(field)))
            w->installEventFilter(this);

    // The structure as a tree, read-only.
    tvHierarchy = common::AddHierarchyTreePage(pcMaster, tsHierarchyTree);
    // pageShown uses the level tabs and the tree, so it is connected once both exist.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
}

TfrmHierarchicalStructures::~TfrmHierarchicalStructures() = default;

// Leaves at once when nothing changes, so moving between the structure's own fields does not
// refresh the commands each time.
void TfrmHierarchicalStructures::setLevelsInUse(bool InUse)
{
    if (m_levelsInUse == InUse)
        return;
    m_levelsInUse = InUse;
    updateActions();
}

db::SqlDataSet *TfrmHierarchicalStructures::actionDataSet() const
{
    // Tab indexes count from 0 and levels from 1. On a page other than tsEntry the base screen's
    // choice stands, even if the flag is still set.
    if (m_levelsInUse && pcMaster && pcMaster->currentWidget() == tsEntry && pcLevels)
        return levelRows(pcLevels->currentIndex() + 1);
    return TRecordScreen::actionDataSet();
}

void TfrmHierarchicalStructures::acAddExecute()
{
    db::SqlDataSet *rows = actionDataSet();
    if (rows == qryMasterEntry_) {
        TRecordScreen::acAddExecute();
        return;
    }
    // A node needs a structure to belong to, so the structure's record and the means of saving it
    // are handed over along with the node rows.
    AppendRecordRow(*qryMasterEntry_, *rows, [this] { return saveEntry(); });
    // The focus moves only if a new row is really waiting for input. When none was started, it
    // stays where it was.
    if (rows->state() == db::DataSetState::Insert)
        levelView(pcLevels->currentIndex() + 1)->setFocus();
}

bool TfrmHierarchicalStructures::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        bool onLevels = false;
        for (int level = 1; level <= 4; ++level)
            if (watched == levelView(level))
                onLevels = true;
        // The prefix matches both edtHierarchicalName and edtHierarchicalDescription. Focus on any
        // other watched object leaves the flag as it is, so clicking elsewhere does not switch
        // what the commands work on.
        if (onLevels)
            setLevelsInUse(true);
        else if (watched->objectName().startsWith(QLatin1String("edtHierarchical"))
                 || watched->objectName() == QLatin1String("memHierarchicalNotes"))
            setLevelsInUse(false);
    }
    return TRecordScreen::eventFilter(watched, event);
}

// A lower level shows only under a node of the level above: "Level 2"
// needs a top node, "Level 3" a node under the focused top node, "Level 4"
// one under the focused second-level node.
void TfrmHierarchicalStructures::levelTabChanged(int Index)
{
    // setCurrentIndex emits currentChanged before it returns, so turnBack and pageShown would
    // otherwise re-enter this method.
    if (m_turningLevels)
        return;
    // The tab widget has already switched when the signal arrives, so the tab being left is known
    // only from m_levelTab.
    const int left = m_levelTab;
    const auto turnBack = [&] {
        m_turningLevels = true;
        pcLevels->setCurrentIndex(left);
        m_turningLevels = false;
    };
    // A pending node is stored before another level shows.
    if (db::SqlDataSet *pending = levelRows(left + 1); pending && pending->isEditing()) {
        core::RunHandler([&] { common::PostDataSetWithRetry(*pending); });
        // Still editing means that the node could not be stored, so the user stays on its tab to
        // correct it.
        if (pending->isEditing()) {
            turnBack();
            return;
        }
    }
    if (Index > 0) {
        // Index counts from 0 and levelRows from 1, so the same number gives the level above: for
        // the "Level 3" tab Index is 2, and levelRows(2) holds the second-level nodes.
        db::SqlDataSet *above = levelRows(Index);
        if (!above || !above->isActive() || above->isEmpty()) {
            turnBack();
            core::ShowInformationMessage(QStringLiteral("You must have a top level record to add lower levels"));
            return;
        }
    }
    m_levelTab = Index;
    setLevelsInUse(true);
    updateLevelsCaption();
    updateActions();
}

void TfrmHierarchicalStructures::updateLevelsCaption()
{
    if (!grpLevels || !pcLevels)
        return;
    // The first tab, or no tab at all (-1), shows the structure's name. A later tab shows the
    // LEVELKEY of the focused node one level up, so "Level 3" takes it from level 2.
    const int index = pcLevels->currentIndex();
    grpLevels->setTitle(index <= 0 ? common::EntryText(qryMasterEntry_, kHierName)
                                   : common::EntryText(levelRows(index), kHierLevelKey));
}

// Every page shows "Level 1" first, with the structure's fields in use.
void TfrmHierarchicalStructures::pageShown()
{
    // Without the guard, levelTabChanged would take this reset for a user's choice and put the
    // levels in use.
    m_turningLevels = true;
    pcLevels->setCurrentIndex(0);
    m_turningLevels = false;
    m_levelTab = 0;
    // The flag is set directly because updateActions must run below even when it was already
    // false: the page itself has changed.
    m_levelsInUse = false;
    updateLevelsCaption();
    if (pcMaster->currentWidget() == tsEntry) {
        if (auto *name = component<QWidget>(QStringLiteral("edtHierarchicalName")))
            name->setFocus();
    } else if (pcMaster->currentWidget() == tsHierarchyTree) {
        // The tree is filled again each time its page is shown, so it reflects nodes changed in
        // the meantime.
        core::RunHandler([this] { fillTree(); });
    }
    updateActions();
}

void TfrmHierarchicalStructures::recordShown()
{
    updateLevelsCaption();
}

void TfrmHierarchicalStructures::fillTree()
{
    const QString name = common::EntryText(qryMasterEntry_, kHierName);
    // Cleared before the name is checked, so a record without a name shows an empty tree instead
    // of the previous structure's.
    tvHierarchy->clear();
    if (name.trimmed().isEmpty())
        return;
    common::HierarchyTreeDecl decl;
    decl.selectSql = QStringLiteral("Select CHILDCODE,TREECAPTION,TREECAPTION2 from RETURN_HIERARCHYTREE");
    decl.childKeyField = QStringLiteral("CHILDCODE");
    decl.parentKeyField = QStringLiteral("PARENTCODE");
    decl.furtherLine = QStringLiteral("where");
    decl.hiddenFields = {QStringLiteral("CHILDCODE")};
    common::FillHierarchyTree(tvHierarchy, name, name, decl);
    tvHierarchy->expandAll();
    common::ColourTreeLevels(tvHierarchy);
}

void ShowHierarchicalStructures()
{
    common::OpenScreen(frmHierarchicalStructures);
}

} // namespace crm
