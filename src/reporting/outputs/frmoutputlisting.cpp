/*
 * Shows the output definitions of one type, grouped by category, and runs the one the user picks,
 * either normally or for editing. openList() turns the query's rows into a two-level model:
 * category rows at the top, definitions below, with the values needed for a run kept as roles on
 * the name cell. The view asks the form, through two callbacks, which rows may take the focus or
 * be selected, and so keeps the cursor off category rows. Button and double click both end in
 * btnRunClick(), which builds the run arguments from the current row.
 */
#include "frmoutputlisting.h"

#include "common/screenprep.h"
#include "core/actiondispatch.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/outputs/runoutput.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>

namespace reporting {

namespace {

// What a row of the list carries on its first cell.
constexpr int kCategoryRowRole = Qt::UserRole + 1; // true on a category row
// These roles are set on the name cell of a definition only. Code that starts from another cell
// must first go to colName in the same row.
constexpr int kTypeRole = Qt::UserRole + 2;
constexpr int kLevelRole = Qt::UserRole + 3;
constexpr int kNameRole = Qt::UserRole + 4;
constexpr int kKeyRole = Qt::UserRole + 5;

// The order by OUTPUTNAME is what sorts the definitions inside a category, as openList() appends
// them in the order read.
const QString kListSql = QStringLiteral("select * from OUTPUTMASTER WHERE OUTPUTTYPE=:OUTPUTTYPE "
                                        "ORDER BY OUTPUTTYPE, OUTPUTNAME");
// The name of the level condition: added switched off in the constructor, switched on for report
// editing.
const QString kCompanyOnly = QStringLiteral("CompanyOnly");

// The mark sits on the first cell, so the test goes there from whichever column it was given. An
// invalid index counts as no category row, so callers check validity themselves.
bool isCategoryRow(const QModelIndex &index)
{
    return index.isValid() && index.sibling(index.row(), 0).data(kCategoryRowRole).toBool();
}

} // namespace

// --- the view

TOutputListView::TOutputListView(const QString &Name, QWidget *Parent) : QTreeView(Parent)
{
    setObjectName(Name);
    setRootIsDecorated(false);
    // Together with the missing root decoration and the next setting this keeps users from
    // collapsing a category; openList() expands them all.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    // The names take the width; the level ("Company", "System") keeps to
    // its words.
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("Company")) + 24);
}

// An invalid index is refused, which lets moveCursor() treat "no next row" like a category row.
// Without a callback every valid row is accepted.
bool TOutputListView::focusable(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    return canFocusRecord ? canFocusRecord(index) : true;
}

// Walks row by row, starting with the given index itself, and returns an invalid index when it
// runs off the end of the list.
QModelIndex TOutputListView::definitionFrom(QModelIndex index, int step) const
{
    while (index.isValid() && !focusable(index))
        index = step > 0 ? indexBelow(index) : indexAbove(index);
    return index;
}

// Lets the base class choose the target and moves on if that is a category row. Take rows A, a1,
// B, b1, with A and B as categories: Down from a1 hits B and goes on to b1, and Up from b1 hits B
// and goes on to a1.
QModelIndex TOutputListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTreeView::moveCursor(cursorAction, modifiers);
    if (focusable(next))
        return next;
    const bool upwards = cursorAction == MoveUp || cursorAction == MovePageUp || cursorAction == MoveHome
        || cursorAction == MovePrevious || cursorAction == MoveLeft;
    QModelIndex found = definitionFrom(next, upwards ? -1 : 1);
    // Nothing that way (a category row at the top): the other way.
    if (!found.isValid())
        found = definitionFrom(next, upwards ? 1 : -1);
    // Up from a1 hits A with nothing above; the search downwards then finds a1 again, so the
    // cursor stays. If both directions fail, the current index is kept.
    return found.isValid() ? found : current;
}

QItemSelectionModel::SelectionFlags TOutputListView::selectionCommand(const QModelIndex &index,
                                                                      const QEvent *event) const
{
    // NoUpdate leaves the present selection as it is, so a category row neither becomes selected
    // nor clears the selected definition.
    if (index.isValid() && canSelectRecord && !canSelectRecord(index))
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void TOutputListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // The base class is not called for a category row, because it would make the pressed row
    // current.
    if (at.isValid() && !focusable(at)) {
        // The focus stays where it was, on a definition.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TOutputListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // Skipping the base class also means that doubleClicked is not emitted, so a double click on a
    // category runs nothing.
    if (at.isValid() && !focusable(at)) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// The typed text may match a category's caption. The cursor then moves down to the first
// definition below it.
void TOutputListView::keyboardSearch(const QString &search)
{
    QTreeView::keyboardSearch(search);
    const QModelIndex current = currentIndex();
    if (current.isValid() && !focusable(current)) {
        const QModelIndex found = definitionFrom(current, 1);
        if (found.isValid())
            setCurrentIndex(found);
    }
}

// --- the form

TfrmOutputListing::TfrmOutputListing(int OutputType, bool EditMode, QWidget *Parent)
    : QDialog(Parent), m_outputType(OutputType), m_editMode(EditMode)
{
    setObjectName(QStringLiteral("frmOutputListing"));
    core::TdmModule *dm = core::dmModule();
    // Without a data module the dataset is built with a null database and gets no transaction.
    qryMaster_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qryMaster_->setObjectName(QStringLiteral("qryMaster_"));
    if (dm)
        qryMaster_->setTransaction(dm->ReadTransaction);
    qryMaster_->setSelectSql(kListSql);
    qryMaster_->addCondition(kCompanyOnly, QStringLiteral("OUTPUTLEVEL='Company'"), false);
    dsList = new TDataSource(QStringLiteral("dsList"), qryMaster_, this);

    auto *layout = new QVBoxLayout(this);
    ListGrid = new QWidget(this);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    auto *gridLayout = new QVBoxLayout(ListGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBView = new TOutputListView(QStringLiteral("DBView"), ListGrid);
    gridLayout->addWidget(DBView);
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Level")});
    DBView->setModel(m_model);
    DBView->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    DBView->header()->setSectionResizeMode(colLevel, QHeaderView::ResizeToContents);
    // The view holds no rule of its own about categories; these callbacks supply it. The view is a
    // child of the form, so the captured pointer lives as long as it is needed.
    DBView->canFocusRecord = [this](const QModelIndex &index) { return DBViewCanFocusRecord(index); };
    DBView->canSelectRecord = [this](const QModelIndex &index) { return DBViewCanSelectRecord(index); };
    layout->addWidget(ListGrid, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    lblNote = new QLabel(kCompanyLayoutsOnlyNote, bottom);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    buttons->addWidget(lblNote, 1);
    btnRun = new QPushButton(QStringLiteral("Run"), bottom);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Close"), bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    layout->addWidget(bottom);

    connect(btnRun, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnRunClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Reaches btnRunClick() by way of the button, so a double click and a button click take the
    // same path.
    connect(DBView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { DBViewCellDblClick(index); });

    // 1. to 4.
    lblNote->hide();
    DBView->setColumnHidden(colLevel, false);
    // Type 0 with EditMode off lists the reports, type 0 with it on lists company reports for
    // editing, and any other type gets the analysis caption whatever EditMode says.
    if (OutputType == 0 && !EditMode) {
        setWindowTitle(core::GetActionCaption(QStringLiteral("acReportListing")));
    } else if (OutputType == 0) {
        lblNote->show();
        // The condition below leaves only rows of level "Company", so the column would repeat one
        // word.
        DBView->setColumnHidden(colLevel, true);
        qryMaster_->setConditionEnabled(kCompanyOnly, true);
        qryMaster_->applyConditions();
        setWindowTitle(core::GetActionCaption(QStringLiteral("acReportEditing")));
    } else {
        setWindowTitle(core::GetActionCaption(QStringLiteral("acAnalysisListing")));
    }
    // 5.
    openList();
    resize(460, 520);
}

// Can be called again to refresh: it reopens the query and rebuilds the model from nothing.
// Conditions must be set before the call.
void TfrmOutputListing::openList()
{
    qryMaster_->close();
    qryMaster_->setParam(QStringLiteral("OUTPUTTYPE"), m_outputType);
    qryMaster_->open();
    // All rows are fetched first because the loop below runs by recordCount().
    qryMaster_->fetchAll();

    // The category is the only grouping: its rows in order of their text,
    // the definitions under each in the list's own order.
    struct Definition {
        QString name, level;
        int type = 0;
        QVariant key;
    };
    // The map sorts its keys by character code and minds case, so "Sales" and "sales" are two
    // categories and capitals come first. Definitions without a group gather under an empty
    // caption at the top.
    QMap<QString, QList<Definition>> groups;
    for (int row = 0; row < qryMaster_->recordCount(); ++row) {
        Definition d;
        d.name = qryMaster_->valueAt(row, QStringLiteral("OUTPUTNAME")).toString().trimmed();
        d.level = qryMaster_->valueAt(row, QStringLiteral("OUTPUTLEVEL")).toString().trimmed();
        d.type = qryMaster_->valueAt(row, QStringLiteral("OUTPUTTYPE")).toInt();
        d.key = qryMaster_->valueAt(row, QStringLiteral("SYSUNIQUEID"));
        groups[qryMaster_->valueAt(row, QStringLiteral("OUTPUTGROUP")).toString().trimmed()] << d;
    }
    // Removes the rows only; clear() would take the column headings with it.
    m_model->removeRows(0, m_model->rowCount());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        auto *category = new QStandardItem(it.key());
        category->setData(true, kCategoryRowRole);
        // Enabled but not selectable, so that the row looks normal and still cannot be selected.
        category->setFlags(Qt::ItemIsEnabled);
        QFont bold = category->font();
        bold.setBold(true);
        category->setFont(bold);
        // The second cell needs an item of its own: where there is none, the model reports its
        // default flags, which include selectable.
        auto *blank = new QStandardItem;
        blank->setFlags(Qt::ItemIsEnabled);
        for (const Definition &d : it.value()) {
            auto *name = new QStandardItem(d.name);
            name->setData(d.type, kTypeRole);
            name->setData(d.level, kLevelRole);
            name->setData(d.name, kNameRole);
            name->setData(d.key, kKeyRole);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            auto *level = new QStandardItem(d.level);
            level->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            category->appendRow({name, level});
        }
        m_model->appendRow({category, blank});
    }
    // Spanning is set per row in the view, so it has to follow the filling of the model and be
    // repeated after each rebuild.
    for (int row = 0; row < m_model->rowCount(); ++row)
        DBView->setFirstColumnSpanned(row, QModelIndex(), true);
    // Groups are always expanded.
    DBView->expandAll();
    btnRun->setEnabled(!qryMaster_->isEmpty());
}

void TfrmOutputListing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can get several show events. Only the first one places the cursor, so the user's
    // row is kept later on.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmOutputListing::FormShow()
{
    // The first item that can take the focus: the first definition.
    DBView->setFocus();
    // With no definitions at all no row becomes current, and btnRunClick() then returns at once.
    for (int group = 0; group < m_model->rowCount(); ++group) {
        const QModelIndex category = m_model->index(group, 0);
        if (m_model->rowCount(category) > 0) {
            DBView->setCurrentIndex(m_model->index(0, colName, category));
            return;
        }
    }
}

// Used for cursor moves, clicks and keyboard search; the select rule below serves
// selectionCommand() alone. Both currently refuse just the category rows.
bool TfrmOutputListing::DBViewCanFocusRecord(const QModelIndex &Index) const
{
    return !isCategoryRow(Index);
}

bool TfrmOutputListing::DBViewCanSelectRecord(const QModelIndex &Index) const
{
    return !isCategoryRow(Index);
}

void TfrmOutputListing::btnRunClick()
{
    const QModelIndex current = DBView->currentIndex();
    if (!current.isValid() || isCategoryRow(current))
        return;
    // The current cell may be the level cell, which carries none of the roles.
    const QModelIndex row = current.sibling(current.row(), colName);
    // The level goes with the name, so that the definition of exactly that
    // level runs.
    core::OutputRunArgs args;
    // Level and name are joined by a semicolon, for example "Company;Invoice".
    args.OutputName = row.data(kLevelRole).toString() + QLatin1Char(';') + row.data(kNameRole).toString();
    args.OutputType = row.data(kTypeRole).toInt();
    args.EditReport = m_editMode;
    args.DeviceIndex = 0;
    args.Preview = false;
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.RunInDesktop = false;
    args.DesktopIndex = 0;
    args.AllowPreviewChoice = true;
    args.IsBatch = false;
    RunOutputByName(args);
}

void TfrmOutputListing::btnCloseClick()
{
    close();
}

void TfrmOutputListing::DBViewCellDblClick(const QModelIndex &Index)
{
    if (isCategoryRow(Index))
        return;
    // click() does nothing on a disabled button, so the double click follows the button's state.
    btnRun->click();
}

QStringList TfrmOutputListing::categories() const
{
    QStringList list;
    for (int group = 0; group < m_model->rowCount(); ++group)
        list << m_model->index(group, 0).data().toString();
    return list;
}

// Compares the caption exactly, case included; an unknown category gives an empty list. Names come
// back in the order shown.
QStringList TfrmOutputListing::namesIn(const QString &Category) const
{
    QStringList list;
    for (int group = 0; group < m_model->rowCount(); ++group) {
        const QModelIndex category = m_model->index(group, 0);
        if (category.data().toString() != Category)
            continue;
        for (int row = 0; row < m_model->rowCount(category); ++row)
            list << m_model->index(row, colName, category).data().toString();
    }
    return list;
}

// Both values must match, since a name can exist on more than one level. They are compared with
// the trimmed texts that openList() stored; an invalid index means not found.
QModelIndex TfrmOutputListing::definitionIndex(const QString &Name, const QString &Level) const
{
    for (int group = 0; group < m_model->rowCount(); ++group) {
        const QModelIndex category = m_model->index(group, 0);
        for (int row = 0; row < m_model->rowCount(category); ++row) {
            const QModelIndex at = m_model->index(row, colName, category);
            if (at.data(kNameRole).toString() == Name && at.data(kLevelRole).toString() == Level)
                return at;
        }
    }
    return QModelIndex();
}

// Modal: returns once the dialog is closed, and the result is 0 whatever was run.
int ShowOutputListing(int OutputType, bool EditMode)
{
    TfrmOutputListing form(OutputType, EditMode);
    common::PrepareScreen(&form);
    form.exec();
    return 0;
}

void RegisterOutputListing()
{
    // Missing arguments fall back to 0 and false through value(), which opens the plain report
    // listing.
    core::RegisterOpenRoutine(QStringLiteral("ShowOutputListing"), [](const QVariantList &args) {
        return QVariant(ShowOutputListing(args.value(0).toInt(), args.value(1).toBool()));
    });
}

} // namespace reporting
