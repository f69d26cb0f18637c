#include "platform/ui/screenform.h"

#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/tags.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// The keys of a screen's commands (Ctrl+P prints, Ctrl+E mails, Ctrl+S shows
// on screen) reach the command from whichever field of the screen has the
// focus: a text field would take some of them for its own editing (Ctrl+E
// puts a line edit's caret at the end). The keys every text field keeps for
// itself (copy, cut, paste, undo, redo, select all) stay the field's.
class ScreenCommandKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        auto *form = qobject_cast<TScreenForm *>(static_cast<QWidget *>(watched)->window());
        if (!form)
            return false;
        for (const QKeySequence::StandardKey kept : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                     QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll})
            if (key->matches(kept))
                return false;
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *a : form->actions())
            if (a->isEnabled() && a->shortcutContext() == Qt::WindowShortcut && a->shortcuts().contains(pressed)) {
                // Not taken by the field: the screen's shortcut runs.
                event->ignore();
                return true;
            }
        return false;
    }
};

} // namespace

TScreenForm::TScreenForm(const QString &formName, const QString &caption, QWidget *parent) : QWidget(parent, Qt::Window)
{
    // One filter for every screen of the run.
    [[maybe_unused]] static const QPointer<ScreenCommandKeys> commandKeys = [] {
        auto *keys = new ScreenCommandKeys(qApp);
        qApp->installEventFilter(keys);
        return QPointer<ScreenCommandKeys>(keys);
    }();
    setObjectName(formName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

TScreenForm::~TScreenForm() = default;

db::SqlDataSet *TScreenForm::makeDataSet(const QString &name, const DataSetDecl &d)
{
    auto *ds = new db::SqlDataSet(m_context.database, this);
    ds->setObjectName(name);
    ds->setSelectSql(d.selectSql);
    if (!d.updateTable.isEmpty())
        ds->setUpdateTable(d.updateTable);
    ds->setKeyFields(d.keyFields);
    if (!d.keyGenerator.isEmpty() && !d.updateTable.isEmpty())
        ds->setKeyGenerator(d.keyGenerator);
    if (!d.readOnlyFields.isEmpty())
        ds->setReadOnlyFields(d.readOnlyFields);
    ds->description = d.description;
    ds->tag = d.tag;
    ds->fetchSize = d.fetchSize;
    ds->setTransaction(m_context.readTransaction);
    ds->setUpdateTransaction(m_context.writeTransaction);
    return ds;
}

db::SqlDataSet *TScreenForm::addDataSet(const QString &name, const DataSetDecl &declaration)
{
    return makeDataSet(name, declaration);
}

QMenu *TScreenForm::linksMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("pmnuLinks"), Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("pmnuLinks"));
    }
    return menu;
}

db::SqlDataSet *TScreenForm::entryDataSet() const
{
    return qryMasterEntry_ ? qryMasterEntry_ : qryMaster_;
}

bool TScreenForm::entryHoldsRecord() const
{
    const db::SqlDataSet *entry = entryDataSet();
    return entry && entry->isActive() && !entry->isEmpty() && entry->recNo() >= 0;
}

void TScreenForm::declare(const ScreenDeclaration &d, const ScreenDataContext &context)
{
    m_context = context;
    m_declaration = d;
    if (!d.master.selectSql.isEmpty())
        qryMaster_ = makeDataSet(QStringLiteral("qryMaster_"), d.master);
    if (qryMaster_ && !d.statusConditionName.isEmpty())
        qryMaster_->addCondition(d.statusConditionName, d.statusCondition, true);
    if (!d.entry.selectSql.isEmpty()) {
        qryMasterEntry_ = makeDataSet(QStringLiteral("qryMasterEntry_"), d.entry);
        if (qryMaster_)
            qryMasterEntry_->setMasterSource(qryMaster_);
    }

    if (d.masterActions)
        createMasterActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    layout->addWidget(pcMaster);

    if (qryMaster_ || !d.listColumns.isEmpty()) {
        tsList = new QWidget(pcMaster);
        tsList->setObjectName(QStringLiteral("tsList"));
        auto *listLayout = new QVBoxLayout(tsList);
        listLayout->setContentsMargins(0, 0, 0, 0);
        pnlList = new QWidget(tsList);
        pnlList->setObjectName(QStringLiteral("pnlList"));
        listLayout->addWidget(pnlList);
        auto *panelLayout = new QVBoxLayout(pnlList);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        auto *searchRow = new QHBoxLayout;
        searchRow->setObjectName(QStringLiteral("searchRow"));
        cbxFilter = new QCheckBox(d.filterCaption, pnlList);
        cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
        auto *lblSearch = new QLabel(QStringLiteral("Search"), pnlList);
        lblSearch->setObjectName(QStringLiteral("lblSearch"));
        GridSearch = new QLineEdit(pnlList);
        GridSearch->setObjectName(QStringLiteral("GridSearch"));
        // The box paints its whole rectangle (its frame's corners in the
        // window's colour), so that its repaints, as every search brings
        // when the focus moves to the list, do not repaint the page, the
        // tab pane and the screen behind it.
        GridSearch->setBackgroundRole(QPalette::Window);
        GridSearch->setAutoFillBackground(true);
        lblSearch->setBuddy(GridSearch);
        // Button 0 clears the text and searches again, button 1 searches.
        QAction *clear = GridSearch->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                               QLineEdit::TrailingPosition);
        clear->setObjectName(QStringLiteral("GridSearchClear"));
        QAction *search = GridSearch->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                QLineEdit::TrailingPosition);
        search->setObjectName(QStringLiteral("GridSearchSearch"));
        connect(clear, &QAction::triggered, this, [this] {
            GridSearch->clear();
            searchList();
        });
        connect(search, &QAction::triggered, this, &TScreenForm::searchList);
        connect(GridSearch, &QLineEdit::returnPressed, this, &TScreenForm::searchList);
        GridSearch->installEventFilter(this);
        chbxListStatus = new QCheckBox(d.statusCaption, pnlList);
        chbxListStatus->setObjectName(QStringLiteral("chbxListStatus"));
        chbxListStatus->setVisible(!d.statusCaption.isEmpty());
        searchRow->addWidget(cbxFilter);
        searchRow->addWidget(lblSearch);
        searchRow->addWidget(GridSearch, 1);
        searchRow->addWidget(chbxListStatus);
        panelLayout->addLayout(searchRow);
        ListGrid = new TGrid(QStringLiteral("ListGrid"), pnlList);
        panelLayout->addWidget(ListGrid, 1);
        DBView = ListGrid->addTableView(QStringLiteral("DBView"));
        DBView->setTag(d.listViewTag);
        DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The list starts in grid mode: rows in slices, no column sorting
        // or filtering until "Filtering && Sorting" is ticked.
        DBView->gridMode = true;
        DBView->columnSorting = false;
        DBView->columnFiltering = false;
        for (const ColumnDecl &c : d.listColumns) {
            TGridColumn *col = DBView->addColumn(c.field, c.caption, c.width, c.tag);
            col->setVisible(c.visible);
            col->setFooterKind(c.footer);
            col->properties = c.properties;
            col->readOnly = c.readOnly;
            col->alternateCaption = c.alternateCaption;
        }
        DBView->setDataSet(qryMaster_);
        DBView->installEventFilter(this);
        connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { showEntryPage(); });
        connect(cbxFilter, &QCheckBox::toggled, this, &TScreenForm::setFilteringAndSorting);
        connect(chbxListStatus, &QCheckBox::toggled, this, [this](bool checked) {
            if (!qryMaster_ || m_declaration.statusConditionName.isEmpty())
                return;
            if (m_declaration.statusIncludedCondition.isEmpty())
                qryMaster_->setConditionEnabled(m_declaration.statusConditionName, !checked);
            else
                qryMaster_->setConditionText(m_declaration.statusConditionName,
                                             checked ? m_declaration.statusIncludedCondition
                                                     : m_declaration.statusCondition);
            if (qryMaster_->isActive())
                searchList();
        });
        pcMaster->addTab(tsList, d.listPageCaption);
    }

    if (d.entryPage && entryDataSet() && (!d.entryFields.isEmpty() || qryMasterEntry_)) {
        tsEntry = new QWidget(pcMaster);
        tsEntry->setObjectName(QStringLiteral("tsEntry"));
        auto *entryLayout = new QVBoxLayout(tsEntry);
        entryLayout->setContentsMargins(0, 0, 0, 0);
        if (!d.entryHoldsRows) {
            EntryGrid = new TDBVerticalGrid(QStringLiteral("EntryGrid"), tsEntry);
            entryLayout->addWidget(EntryGrid);
            for (const FieldDecl &f : d.entryFields) {
                TVerticalGridRow *row = EntryGrid->addRow(f.field, f.caption, f.tag);
                row->properties = f.properties;
                row->readOnly = f.readOnly;
            }
            EntryGrid->setDataSet(entryDataSet());
        }
        pcMaster->addTab(tsEntry, d.entryPageCaption);
    }

    if (db::SqlDataSet *entry = entryDataSet()) {
        followActionStates(entry);
        connect(entry, &db::DataSet::opened, this, &TScreenForm::updateActions);
        connect(entry, &db::DataSet::closed, this, &TScreenForm::updateActions);
        connect(entry, &db::DataSet::currentRowChanged, this, &TScreenForm::updateActions);
        if (entry != qryMaster_) {
            // A record posted from insert is the one the list is positioned
            // on when it shows again.
            connect(entry, &db::DataSet::stateChanged, this, [this](db::DataSetState state) {
                if (state == db::DataSetState::Browse)
                    m_entryWasInserting = m_entryState == int(db::DataSetState::Insert);
                m_entryState = int(state);
            });
            connect(entry, &db::DataSet::recordPosted, this, [this, entry] {
                m_listStale = true;
                if (!m_entryWasInserting || m_declaration.entryHoldsRows)
                    return;
                m_newRecordKey.clear();
                for (const QString &key : entry->keyFields())
                    if (db::Field *f = entry->findField(key))
                        m_newRecordKey << f->value();
            });
        }
    }
    m_page = pcMaster->currentWidget();
    connect(pcMaster, &QTabWidget::currentChanged, this, &TScreenForm::pageChanged);
    updateActions();
}

void TScreenForm::pageChanged()
{
    if (m_turningPage)
        return;
    QWidget *left = m_page;
    QWidget *shown = pcMaster->currentWidget();
    db::SqlDataSet *entry = qryMasterEntry_;
    const auto turnBack = [this, left] {
        m_turningPage = true;
        pcMaster->setCurrentWidget(left);
        m_turningPage = false;
    };
    if (left && left != shown && !pageLeaving(left, shown)) {
        turnBack();
        return;
    }
    // Nothing to show on the entry page while the list is empty, unless a
    // new record is being added or the entry holds one stored since the
    // list was read (a company's first, saved on the way to its lines).
    if (shown == tsEntry && left && qryMaster_ && qryMaster_->isActive() && qryMaster_->isEmpty()
        && !(entry && (entry->state() == db::DataSetState::Insert || (entry != qryMaster_ && entryHoldsRecord())))) {
        turnBack();
        return;
    }
    // Leaving the entry page saves what is pending there; a save that is
    // refused keeps the user on the page with the entries.
    if (left == tsEntry && shown != tsEntry && entry && entry->isEditing() && !saveEntry()) {
        turnBack();
        return;
    }
    m_page = shown;
    // Back on the list after a save: the list shows what was saved, on the
    // new record after one was added.
    if (tsList && shown == tsList && m_listStale && m_listShown) {
        m_listStale = false;
        const QVariantList key = m_newRecordKey;
        m_newRecordKey.clear();
        runGuarded([&] {
            if (m_context.refreshList)
                m_context.refreshList(*this);
            if (!key.isEmpty() && entry && qryMaster_ && qryMaster_->isActive()) {
                QStringList fields;
                for (const QString &k : entry->keyFields())
                    if (qryMaster_->findField(k))
                        fields << k;
                if (fields.size() == key.size())
                    qryMaster_->locate(fields, key);
            }
        });
    }
    updateActions();
}

bool TScreenForm::runGuarded(const std::function<void()> &work)
{
    if (!m_context.reportError) {
        work();
        return true;
    }
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        m_context.reportError(e);
    }
    return false;
}

bool TScreenForm::saveEntry()
{
    return saveDataSet(entryDataSet());
}

bool TScreenForm::saveDataSet(db::SqlDataSet *ds)
{
    if (!editorsAllowSave(ds))
        return false;
    if (!ds || !ds->isEditing())
        return true;
    runGuarded([&] {
        if (!validateEntry(*ds))
            return;
        postWithDetails(*ds);
    });
    return !ds->isEditing();
}

bool TScreenForm::editorsAllowSave(db::DataSet *ds)
{
    // A cell being edited is written first, as leaving it would; a text it
    // refuses refuses the save.
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (!commitOpenCell(view))
                return false;
            break;
        }
    // A cell left for the Save button a moment ago refused its text: it is
    // on its way back to the user with its message.
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>())
        if (auto *cells = qobject_cast<TGridEditorDelegate *>(view->itemDelegate()); cells && cells->refusing())
            return false;
    // A code typed into the focused lookup field is checked and written
    // first, as leaving the field would.
    if (auto *lookup = qobject_cast<TButtonEdit *>(focusWidget()); lookup && lookup->isModified()
        && lookup->isDataBound() && lookup->dataSet() == ds && !lookup->validateText())
        return false;
    if (!ds)
        return true;
    // No editor of the record (nor of the rows saved with it) may hold a
    // text it refused: that text would be lost without a word.
    QList<const db::DataSet *> written{ds};
    if (ds == entryDataSet())
        for (const QPointer<db::DataSet> &watched : std::as_const(m_pendingWatch))
            if (watched && watched->isEditing())
                written << watched.data();
    return !refuseSaveOverRefusedText(this, written);
}

void TScreenForm::postWithDetails(db::DataSet &ds)
{
    // The entry's pending detail rows are written in the entry's unit of
    // work: the header and its lines stand or fall together.
    auto *entry = qobject_cast<db::SqlDataSet *>(&ds);
    QList<QPointer<db::SqlDataSet>> details;
    if (entry && entry == entryDataSet() && !entry->writeDependants)
        for (const QPointer<db::DataSet> &watched : std::as_const(m_pendingWatch)) {
            auto *detail = qobject_cast<db::SqlDataSet *>(watched.data());
            if (detail && detail != entry && detail->isEditing()
                && detail->updateTransaction() == entry->updateTransaction())
                details << detail;
        }
    if (!details.isEmpty())
        entry->writeDependants = [details](db::SqlDataSet &, bool deleting) {
            if (deleting)
                return;
            for (const QPointer<db::SqlDataSet> &detail : details)
                if (detail && detail->isEditing())
                    detail->post();
        };
    struct Restore {
        db::SqlDataSet *entry;
        bool installed;
        ~Restore()
        {
            if (installed)
                entry->writeDependants = nullptr;
        }
    } restore{entry, !details.isEmpty()};
    if (m_context.save)
        m_context.save(ds);
    else
        ds.post();
}

void TScreenForm::followActionStates(db::DataSet *dataSet)
{
    // A loop over the rows with the controls off (every line repriced, a
    // list ticked row by row) edits and posts at every row: the actions
    // take the state once, when the controls come back on.
    // Once held, a whole change of a followed dataset brings the actions
    // up to date: the flag stays, as with two datasets one may end its
    // loop while the other is still in one.
    connect(dataSet, &db::DataSet::stateChanged, this, [this, dataSet] {
        if (dataSet->controlsDisabled())
            m_actionsHeld = true;
        else
            updateActions();
    });
    connect(dataSet, &db::DataSet::dataChanged, this, [this, dataSet](int row) {
        if (row < 0 && m_actionsHeld && !dataSet->controlsDisabled())
            updateActions();
    });
}

void TScreenForm::followActionDataSet(db::DataSet *dataSet)
{
    if (!dataSet)
        return;
    followActionStates(dataSet);
    connect(dataSet, &db::DataSet::opened, this, &TScreenForm::updateActions);
    connect(dataSet, &db::DataSet::closed, this, &TScreenForm::updateActions);
    connect(dataSet, &db::DataSet::currentRowChanged, this, &TScreenForm::updateActions);
    connect(dataSet, &db::DataSet::rowRemoved, this, &TScreenForm::updateActions);
    connect(dataSet, &db::DataSet::rowsFetched, this, &TScreenForm::updateActions);
}

void TScreenForm::watchPendingChanges(db::DataSet *dataSet)
{
    if (dataSet && !m_pendingWatch.contains(dataSet))
        m_pendingWatch << dataSet;
}

void TScreenForm::updateActions()
{
    if (!MasterActions)
        return;
    db::SqlDataSet *ds = actionDataSet();
    const bool onList = !tsEntry || (pcMaster && pcMaster->currentWidget() == tsList);
    const bool onDeletePage = m_declaration.entryHoldsRows ? tsEntry && !onList : onList;
    applyRecordActionStates(MasterActions, ds, onDeletePage || ds != entryDataSet());
}

void TScreenForm::addListStatusBox(QWidget *Box)
{
    if (!Box || !chbxListStatus)
        return;
    auto *row = pnlList ? pnlList->findChild<QHBoxLayout *>(QStringLiteral("searchRow")) : nullptr;
    if (!row)
        return;
    int at = row->indexOf(chbxListStatus);
    for (const QPointer<QWidget> &added : std::as_const(m_listStatusBoxes))
        if (added)
            at = qMax(at, row->indexOf(added));
    row->insertWidget(at + 1, Box);
    m_listStatusBoxes << Box;
}

void TScreenForm::searchList()
{
    if (!qryMaster_ || !GridSearch)
        return;
    if (m_context.search)
        m_context.search(*this, GridSearch->text());
}

void TScreenForm::setFilteringAndSorting(bool on)
{
    if (!DBView)
        return;
    if (cbxFilter && cbxFilter->isChecked() != on) {
        cbxFilter->setChecked(on); // comes back here through its signal
        return;
    }
    ui::setFilteringAndSorting(DBView, on);
}

void setFilteringAndSorting(TGridView *view, bool on)
{
    if (!view)
        return;
    // Sorting and filtering are the database's, so the rows still come in
    // slices; the footer counts the list under its first visible column.
    view->gridMode = !on;
    view->columnSorting = on;
    view->columnFiltering = on;
    const QList<TGridColumn *> visible = view->visibleColumns();
    for (TGridColumn *c : view->columns())
        if (c->footerKind() == SummaryKind::Count)
            c->setFooterKind(SummaryKind::None);
    if (on && !visible.isEmpty() && visible.first()->footerKind() == SummaryKind::None)
        visible.first()->setFooterKind(SummaryKind::Count);
    // A sort the user's layout brought along applies now.
    if (on && !view->sortFieldName.isEmpty())
        view->sortInDatabase(view->columnByFieldName(view->sortFieldName), view->sortOrder);
    if (!on) {
        if (!view->sortFieldName.isEmpty())
            view->sortInDatabase(nullptr, Qt::AscendingOrder);
        if (!view->filterText.isEmpty())
            view->clearFilter();
    }
    view->optionsChanged();
}

void TScreenForm::showEntryPage()
{
    if (!tsEntry || !qryMaster_ || !qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    pcMaster->setCurrentWidget(tsEntry);
}

bool TScreenForm::validateEntry(db::DataSet &entry)
{
    for (const RequiredFieldDecl &r : std::as_const(m_declaration.requiredFields)) {
        db::Field *f = entry.findField(r.field);
        if (f && f->asString().trimmed().isEmpty()) {
            if (m_context.showWarning)
                m_context.showWarning(r.message);
            return false;
        }
    }
    return true;
}

void TScreenForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_listShown || !DBView || !qryMaster_)
        return;
    m_listShown = true;
    if (m_context.listShown)
        m_context.listShown(*this);
    // The entry page shows the list's current record from the start.
    if (qryMasterEntry_ && !qryMasterEntry_->isActive() && qryMaster_->isActive())
        qryMasterEntry_->open();
    updateActions();
}

bool TScreenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridSearch && GridSearch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            GridSearch->clear();
            searchList();
            return true;
        }
    }
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showEntryPage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TScreenForm::createMasterActions()
{
    MasterActions = new TActionList(this, QStringLiteral("MasterActions"));
    // Shortcuts come from PrepareScreen; a window shortcut context keeps
    // F5 to F8 on the screen that is active.
    acAdd = MasterActions->add(QStringLiteral("acAdd"), QString(), QStringLiteral("Add"));
    acSave = MasterActions->add(QStringLiteral("acSave"), QString(), QStringLiteral("Save"));
    acCancel = MasterActions->add(QStringLiteral("acCancel"), QString(), QStringLiteral("Cancel"));
    acDelete = MasterActions->add(QStringLiteral("acDelete"), QString(), QStringLiteral("Delete"));
    acAdd->setHandler([this] { runGuarded([this] { acAddExecute(); }); });
    // Whatever a screen's own save does, it does not run over a text an
    // editor refused.
    acSave->setHandler([this] {
        runGuarded([this] {
            if (editorsAllowSave(actionDataSet()))
                acSaveExecute();
        });
    });
    acCancel->setHandler([this] { runGuarded([this] { acCancelExecute(); }); });
    acDelete->setHandler([this] { runGuarded([this] { acDeleteExecute(); }); });
    for (TAction *a : MasterActions->actions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

namespace {

// The editor open in a grid cell, which takes Esc and Del for itself (Esc
// closes it, Del deletes text); a field of the form takes Del by itself,
// and Esc there gives the record up as everywhere on the form.
QWidget *editorHoldingKeyboard(QWidget *form)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !form->isAncestorOf(focus) || qobject_cast<QAbstractItemView *>(focus))
        return nullptr;
    // Anything focused inside a grid but the grid itself is a cell's editor.
    for (QWidget *w = focus->parentWidget(); w && w != form; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView *>(w))
            return focus;
    return nullptr;
}

} // namespace

void TScreenForm::useStandardKeys()
{
    if (m_standardKeys || !MasterActions)
        return;
    m_standardKeys = true;
    // Actions of their own, so that the function keys a preparation gives
    // the record actions leave these alone.
    const struct {
        TAction *action;
        QKeySequence key;
        bool editorFirst;
    } keys[] = {{acAdd, QKeySequence(Qt::Key_Insert), false},
                {acSave, QKeySequence(Qt::CTRL | Qt::Key_S), false},
                {acCancel, QKeySequence(Qt::Key_Escape), true},
                {acDelete, QKeySequence(Qt::Key_Delete), true}};
    for (const auto &k : keys) {
        if (!k.action)
            continue;
        auto *key = new QAction(this);
        key->setObjectName(k.action->name() + QStringLiteral("Key"));
        key->setShortcut(k.key);
        key->setShortcutContext(Qt::WindowShortcut);
        addAction(key);
        QPointer<TAction> action = k.action;
        const QKeySequence sequence = k.key;
        const bool editorFirst = k.editorFirst;
        connect(key, &QAction::triggered, this, [this, action, sequence, editorFirst] {
            if (editorFirst)
                if (QWidget *editor = editorHoldingKeyboard(this)) {
                    const auto code = Qt::Key(sequence[0].key());
                    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
                    QCoreApplication::sendEvent(editor, &press);
                    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
                    QCoreApplication::sendEvent(editor, &release);
                    return;
                }
            if (action && action->isEnabled())
                action->trigger();
        });
    }
}

void TScreenForm::acAddExecute()
{
    db::SqlDataSet *ds = actionDataSet();
    if (!ds)
        return;
    if (!ds->isActive())
        ds->open();
    if (m_context.add)
        m_context.add(*ds);
    else
        ds->append();
    if (tsEntry)
        pcMaster->setCurrentWidget(tsEntry);
}

void TScreenForm::acSaveExecute()
{
    saveDataSet(actionDataSet());
}

void TScreenForm::acCancelExecute()
{
    db::SqlDataSet *ds = actionDataSet();
    if (!ds || !ds->isEditing())
        return;
    const bool newRecord = ds == entryDataSet() && ds->state() == db::DataSetState::Insert;
    if (m_context.cancel)
        m_context.cancel(*ds);
    else
        ds->cancel();
    // A new record given up: back to the list it was added to.
    if (newRecord && !ds->isEditing() && tsList && tsEntry && !m_declaration.entryHoldsRows)
        pcMaster->setCurrentWidget(tsList);
}

void TScreenForm::acDeleteExecute()
{
    db::SqlDataSet *ds = actionDataSet();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    if (m_context.remove)
        m_context.remove(*ds);
    else
        ds->deleteRecord();
}

void TScreenForm::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // Pending changes: saved on the user's word, otherwise dropped. A
        // save that fails keeps the screen open with the changes.
        QList<db::DataSet *> pending;
        if (db::SqlDataSet *entry = entryDataSet(); entry && entry->isEditing())
            pending << entry;
        for (const QPointer<db::DataSet> &ds : std::as_const(m_pendingWatch))
            if (ds && ds->isEditing() && !pending.contains(ds.data()))
                pending << ds.data();
        if (!pending.isEmpty()) {
            try {
                if (m_context.confirmSavePending && m_context.confirmSavePending(*this)) {
                    for (db::DataSet *ds : std::as_const(pending)) {
                        if (!editorsAllowSave(ds) || (ds == entryDataSet() && !validateEntry(*ds))) {
                            event->ignore();
                            return;
                        }
                        postWithDetails(*ds);
                        if (ds->isEditing())
                            break;
                    }
                } else {
                    for (db::DataSet *ds : std::as_const(pending))
                        ds->cancel();
                }
            } catch (const std::exception &e) {
                if (m_context.reportError)
                    m_context.reportError(e);
            }
            for (db::DataSet *ds : std::as_const(pending))
                if (ds->isEditing()) {
                    event->ignore();
                    return;
                }
        }
        m_closed = true;
        if (m_context.closing)
            m_context.closing(*this);
        emit closing();
    }
    event->accept();
}

} // namespace ui
