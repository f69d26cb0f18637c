#include "common/recordscreen.h"
#include "common/userordertabs.h"

#include "common/additionalfields.h"
#include "core/additionalfieldeditors.h"
#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/linedrecord.h"
#include "common/pendingbuttonedit.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QScopeGuard>
#include <QTimer>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace common {

namespace {

QToolButton *stripButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

ui::ScreenDeclaration MasterList(const QString &Table, const QString &ListSql, const QList<ui::ColumnDecl> &Columns)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = ListSql;
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from %1 where SYSUNIQUEID=:SYSUNIQUEID").arg(Table);
    d.entry.updateTable = Table;
    d.listColumns = Columns;
    return d;
}

void ExcludeStatusUnlessAsked(ui::ScreenDeclaration &List, const QString &Caption, const QString &Condition)
{
    List.statusCaption = Caption;
    List.statusConditionName = QStringLiteral("StatusExclude");
    List.statusCondition = Condition;
}

void ExcludeStatusUnlessAsked(ui::ScreenDeclaration &List, const QString &Caption, const QString &Condition,
                              const QString &StatusField, const QString &Status)
{
    ExcludeStatusUnlessAsked(List, Caption, Condition);
    QString term;
    BuildArchiveStatusTerm(StatusField, Status, term);
    List.statusIncludedCondition = term + QStringLiteral(" (") + Condition + QLatin1Char(')');
}

LinkAction OpenLink(const char *Action, const char *Caption, const char *Routine,
                    std::function<QVariantList(const QString &code)> Arguments)
{
    return {.action = Action, .caption = Caption, .routine = Routine, .arguments = std::move(Arguments)};
}

QWidget *PlaceDetailRowsInTab(TRecordScreen &Screen, int Index, QTabWidget *Tabs, const QString &TabName,
                              const QString &Caption)
{
    auto *tab = new QWidget(Tabs);
    tab->setObjectName(TabName);
    auto *layout = new QVBoxLayout(tab);
    QWidget *frame = Screen.detailRowsFrame(Index);
    frame->setParent(tab);
    layout->addWidget(frame, 1);
    Tabs->addTab(tab, Caption);
    db::SqlDataSet *rows = Screen.detailRows(Index);
    Screen.followActionDataSet(rows);
    Screen.watchPendingChanges(rows);
    QObject::connect(Tabs, &QTabWidget::currentChanged, &Screen, [&Screen, Tabs, tab, rows] {
        if (Tabs->currentWidget() != tab && rows->isEditing()) {
            core::RunHandler([&] { PostDataSetWithRetry(*rows); });
            if (rows->isEditing()) {
                const QSignalBlocker block(Tabs);
                Tabs->setCurrentWidget(tab);
            }
        }
        Screen.updateActions();
    });
    return tab;
}

ui::TAction *MainAction(const QString &Name)
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->MainActions ? dm->MainActions->find(Name) : nullptr;
}

bool MainActionEnabled(const QString &Name)
{
    ui::TAction *a = MainAction(Name);
    return a && a->isEnabled();
}

void RunScreenCommand(QWidget *Screen, ui::TActionList *OwnActions, const QString &ActionName)
{
    ui::TAction *main = MainAction(ActionName);
    ui::TAction *own = OwnActions ? OwnActions->find(ActionName) : nullptr;
    // A command the user has no right to stays closed either way.
    if (main && !main->isEnabled())
        return;
    // The main data module's command reaches this screen's own action only
    // while this screen is the active one.
    if (main && (!own || Screen->isActiveWindow()))
        main->execute();
    else if (own)
        own->execute();
}

ui::TAction *AddOpenCommand(ui::TActionList *Actions, const QString &ActionName, const QString &Category,
                            const QString &Caption, const QString &Routine,
                            std::function<QVariantList()> Arguments, const QString &PlaceholderCaption)
{
    ui::TAction *a = Actions->add(ActionName, Category, Caption);
    a->setHandler([Routine, Arguments = std::move(Arguments), PlaceholderCaption] {
        core::RunHandler([&] { core::CallOpenRoutine(Routine, Arguments(), PlaceholderCaption); });
    });
    return a;
}

void DropDownReports(const QString &ReportsAction, QWidget *Button, QMenu *Menu)
{
    core::RunHandler([&] {
        if (ui::TAction *a = MainAction(ReportsAction))
            a->execute();
        if (!Menu->isEmpty())
            PopupMenuBelowButton(Button, Menu);
    });
}

void InstallFormServices()
{
    ui::FormServices s;
    s.domainValues = [](const QString &domain) {
        core::TdmModule *dm = core::dmModule();
        core::RepositoryComboEditor *values = dm && dm->Repository ? dm->Repository->findCombo(domain) : nullptr;
        return values ? values->items : QStringList();
    };
    s.currencyDecimals = [](const QString &domain) { return IsCurrencyFormat(domain) ? NumberOfDecimalPlaces() : -1; };
    s.lookupEditor = core::kEditTwoButtonLookup;
    s.additionalFieldRows = [](ui::TDBVerticalGrid *grid) { core::CreateAddVGRows(grid); };
    ui::setFormServices(s);
}

bool EntryFlag(db::DataSet *Entry, const QString &Field)
{
    if (!Entry || !Entry->isActive() || Entry->recNo() < 0)
        return false;
    db::Field *f = Entry->findField(Field);
    return f && f->asBool();
}

QString EntryText(db::DataSet *Entry, const QString &Field)
{
    if (!Entry || !Entry->isActive() || Entry->recNo() < 0)
        return QString();
    db::Field *f = Entry->findField(Field);
    return f ? f->asString() : QString();
}

TRecordScreen::TRecordScreen(const RecordScreenSpec &spec, QWidget *parent)
    : TScreenForm(spec.formName, spec.caption, parent), m_spec(spec)
{
    InstallFormServices();
    ui::ScreenDataContext context = companyScreenContext();
    if (spec.adaptContext)
        spec.adaptContext(context);
    // A save that leaves its dataset in edit (refused, or its conflict
    // question answered No) was not made: the record it belongs to is read
    // again by the next Cancel.
    context.save = [this, plain = context.save](db::DataSet &ds) {
        const auto notMade = qScopeGuard([this, &ds] {
            if (ds.isActive() && ds.isEditing())
                noteSaveNotMade(ds);
        });
        if (plain)
            plain(ds);
        else
            ds.post();
    };
    declare(spec.list, context);
    m_builder = std::make_unique<ui::TFormBuilder>(qryMasterEntry_);
    buildLinks();
    buildStrip();
    buildDetail();
    m_rules = new ui::TEnablingRules(this, qryMasterEntry_);
    m_rules->add(m_spec.rules);
    qryMasterEntry_->onNewRecord = [this](db::DataSet &ds) { newRecord(ds); };
    // An open with the controls on is followed at once by its current row.
    connect(qryMasterEntry_, &db::DataSet::opened, this, [this] {
        if (qryMasterEntry_->controlsDisabled())
            recordShown();
    });
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] { recordShown(); });
    // Read again and found as it was: what the screen works out from the
    // record (and reads beside it) is worked out again.
    connect(qryMasterEntry_, &db::DataSet::rereadUnchanged, this, [this] { recordShown(); });
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, [this] { recordShown(); });
    qryMasterEntry_->onFieldChange = [this](db::DataSet &, db::Field &f) { fieldChanged(f); };
    connect(qryMasterEntry_, &db::DataSet::recordPosted, this, [this] { m_addingWithGivenCode = false; });
    // After a delete the list again from its first row; Delete stays on
    // while rows remain.
    qryMasterEntry_->afterDelete = [this](db::DataSet &) {
        RefreshDataSet(*qryMaster_, false, false, false);
        updateActions();
    };
    if (m_spec.listAfterCancelledInsert)
        followCancels();
    if (m_spec.beforeLinesPages)
        m_spec.beforeLinesPages(*this);
    buildLinesPages();
    buildDetailRows();
    // The header is re-read at every move of the list: its editors catch
    // up when their page comes to the front.
    ui::showRecordWhenInFront(tsEntry);
    for (const LinesPage &page : m_lines)
        ui::showRecordWhenInFront(page.page);
    m_pageBefore = pcMaster->currentWidget();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { detailPageTurned(); });
    detailPageTurned();
}

namespace {

// The dataset the screen already holds under Name (a document's line set).
db::SqlDataSet *heldRecordDataSet(QObject *Screen, const QString &Name)
{
    auto *rows = Screen->findChild<db::SqlDataSet *>(Name);
    if (!rows)
        throw db::UsageError(QStringLiteral("%1: no dataset '%2' for its rows").arg(Screen->objectName(), Name));
    return rows;
}

// An editable grid of the declared columns over Rows, laid into Layout.
ui::TGridDBTableView *addLinesGrid(const QString &Grid, const QString &View, const QList<ui::ColumnDecl> &Columns,
                                   db::SqlDataSet *Rows, QWidget *Parent, QBoxLayout *Layout)
{
    auto *grid = new ui::TGrid(Grid, Parent);
    ui::TGridDBTableView *view = grid->addTableView(View);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ui::ColumnDecl &c : Columns) {
        ui::TGridColumn *col = view->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
        col->readOnly = c.readOnly;
        col->setVisible(c.visible);
    }
    view->setDataSet(Rows);
    Layout->addWidget(grid);
    return view;
}

} // namespace

void TRecordScreen::buildLinesPages()
{
    for (const LinesPageDecl &d : std::as_const(m_spec.linesPages)) {
        LinesPage p;
        p.page = new QWidget(pcMaster);
        p.page->setObjectName(d.page);
        auto *pageLayout = new QVBoxLayout(p.page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        p.frame = new QGroupBox(p.page);
        p.frame->setObjectName(d.frame);
        auto *frameLayout = new QVBoxLayout(p.frame);
        pageLayout->addWidget(p.frame, 1);
        if (d.existingDataSet) {
            p.rows = heldRecordDataSet(this, d.dataSet);
        } else {
            ui::DataSetDecl rows;
            rows.selectSql = QStringLiteral("select * from %1 where %2=:%3 order by %4")
                                 .arg(d.table, d.linkField, d.ownerField.isEmpty() ? d.linkField : d.ownerField,
                                      d.orderBy.isEmpty() ? QStringLiteral("SYSUNIQUEID") : d.orderBy);
            rows.updateTable = d.table;
            rows.description = QStringLiteral("GoFirst");
            p.rows = addDataSet(d.dataSet, rows);
            p.rows->setMasterSource(d.followsLinesPage >= 0 ? m_lines.at(d.followsLinesPage).rows : qryMasterEntry_);
        }
        p.view = addLinesGrid(d.grid, d.view, d.columns, p.rows, p.frame, frameLayout);
        if (d.readOnly)
            for (ui::TGridColumn *c : p.view->columns())
                c->readOnly = true;
        if (d.entry) {
            auto *editor = new QWidget(p.page);
            editor->setObjectName(QStringLiteral("pnl") + d.entry->name.mid(3));
            ui::TFormBuilder(p.rows).fillGroup(*d.entry, editor);
            pageLayout->addWidget(editor);
        }
        if (d.subGrid)
            buildSubGrid(p, *d.subGrid, pageLayout);
        pcMaster->addTab(p.page, d.caption);
        followActionDataSet(p.rows);
        watchPendingChanges(p.rows);
        // A new line belongs to the record shown.
        const QString link = d.linkField, ownerField = d.ownerField.isEmpty() ? d.linkField : d.ownerField;
        const int index = int(m_lines.size());
        db::DataSet *owner = d.followsLinesPage >= 0 ? static_cast<db::DataSet *>(m_lines.at(d.followsLinesPage).rows)
                                                     : qryMasterEntry_;
        p.rows->onNewRecord = [this, owner, link, ownerField, index](db::DataSet &row) {
            row.fieldByName(link).setValue(EntryText(owner, ownerField));
            newLineDefaults(index, row);
        };
        p.rows->afterDelete = [this](db::DataSet &) { updateActions(); };
        m_lines << p;
    }
}

void TRecordScreen::buildDetailRows()
{
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    for (const DetailRowsDecl &d : std::as_const(m_spec.detailRows)) {
        DetailRows r;
        QStringList where;
        QStringList ownerFields = d.linkFields;
        for (int i = 0; i < d.ownerFields.size() && i < ownerFields.size(); ++i)
            ownerFields[i] = d.ownerFields.at(i);
        for (int i = 0; i < d.linkFields.size(); ++i)
            where << QStringLiteral("%1=:%2").arg(d.linkFields.at(i), ownerFields.at(i));
        if (d.existingDataSet) {
            r.rows = heldRecordDataSet(this, d.dataSet);
        } else {
            ui::DataSetDecl rows;
            rows.selectSql = QStringLiteral("select * from %1 where %2 order by %3")
                                 .arg(d.table, where.join(QStringLiteral(" and ")),
                                      d.orderBy.isEmpty() ? QStringLiteral("SYSUNIQUEID") : d.orderBy);
            rows.updateTable = d.table;
            rows.description = QStringLiteral("GoFirst");
            r.rows = addDataSet(d.dataSet, rows);
        }
        db::DataSet *owner = d.follows >= 0 ? static_cast<db::DataSet *>(m_detailRows.at(d.follows).rows)
                                            : qryMasterEntry_;
        r.rows->setMasterSource(owner);
        // Read with the owner, then following it.
        db::SqlDataSet *set = r.rows;
        connect(owner, &db::DataSet::opened, set, [set] {
            if (!set->isActive())
                core::RunHandler([set] { set->open(); });
        });
        const QStringList links = d.linkFields;
        set->onNewRecord = [owner, links, ownerFields](db::DataSet &row) {
            for (int i = 0; i < links.size(); ++i)
                row.fieldByName(links.at(i)).setValue(owner->fieldByName(ownerFields.at(i)).value());
        };
        followActionDataSet(set);
        watchPendingChanges(set);
        r.frame = new QGroupBox(d.caption, tsEntry);
        r.frame->setObjectName(d.frame);
        auto *frameLayout = new QVBoxLayout(r.frame);
        frameLayout->setContentsMargins(4, 4, 4, 4);
        r.view = addLinesGrid(d.grid, d.view, d.columns, set, r.frame, frameLayout);
        if (d.readOnly)
            for (ui::TGridColumn *c : r.view->columns())
                c->readOnly = true;
        if (!d.placedByScreen)
            page->addWidget(r.frame, 1);
        m_detailRows << r;
    }
}

void TRecordScreen::buildSubGrid(LinesPage &Page, const SubGridDecl &Sub, QVBoxLayout *PageLayout)
{
    auto *frame = new QGroupBox(Sub.caption, Page.page);
    frame->setObjectName(Sub.frame);
    auto *frameLayout = new QVBoxLayout(frame);
    PageLayout->addWidget(frame, 1);
    ui::DataSetDecl rows;
    rows.selectSql = QStringLiteral("select * from %1 where %2=:%3 order by %4")
                         .arg(Sub.table, Sub.linkField, Sub.parentField,
                              Sub.orderBy.isEmpty() ? QStringLiteral("SYSUNIQUEID") : Sub.orderBy);
    rows.updateTable = Sub.table;
    Page.subRows = addDataSet(Sub.dataSet, rows);
    Page.subRows->setMasterSource(Page.rows);
    Page.subView = addLinesGrid(Sub.grid, Sub.view, Sub.columns, Page.subRows, frame, frameLayout);
    followActionDataSet(Page.subRows);
    watchPendingChanges(Page.subRows);
    // A new row belongs to the line it is under.
    db::SqlDataSet *lines = Page.rows;
    const QString link = Sub.linkField, parent = Sub.parentField;
    Page.subRows->onNewRecord = [lines, link, parent](db::DataSet &row) {
        row.fieldByName(link).setValue(lines->fieldByName(parent).value());
    };
    Page.subRows->afterDelete = [this](db::DataSet &) { updateActions(); };
}

int TRecordScreen::linesPageShown() const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (pcMaster->currentWidget() == m_lines.at(i).page)
            return i;
    return -1;
}

void TRecordScreen::updateActions()
{
    TScreenForm::updateActions();
    const int shown = linesPageShown();
    if (shown < 0 || !MasterActions)
        return;
    const LinesPageDecl &d = m_spec.linesPages.at(shown);
    if (!d.offersAdd || d.readOnly)
        acAdd->setEnabled(false);
    if (!d.offersDelete || d.readOnly)
        acDelete->setEnabled(false);
    if (d.readOnly) {
        acSave->setEnabled(false);
        acCancel->setEnabled(false);
    }
}

db::SqlDataSet *TRecordScreen::actionDataSet() const
{
    const int shown = linesPageShown();
    if (shown < 0)
        return TScreenForm::actionDataSet();
    const LinesPage &p = m_lines.at(shown);
    return m_spec.linesPages.at(shown).commandsOnSubGrid && p.subRows ? p.subRows : p.rows;
}

bool TRecordScreen::linesPageTurned(QWidget *Left, QWidget *Shown)
{
    const auto turnBack = [&] {
        m_turningLinesBack = true;
        pcMaster->setCurrentWidget(Left);
        m_turningLinesBack = false;
        updateActions();
        return false;
    };
    // A pending line is saved before its page is left; a refused line
    // keeps the page with what was typed.
    for (const LinesPage &p : std::as_const(m_lines))
        if (p.page == Left && p.rows->isEditing()) {
            core::RunHandler([&] { PostDataSetWithRetry(*p.rows); });
            if (p.rows->isEditing())
                return turnBack();
        }
    for (int i = 0; i < m_lines.size(); ++i) {
        const LinesPage &p = m_lines.at(i);
        if (p.page != Shown)
            continue;
        // Lines belong to a saved record (leaving the Detail page has saved
        // a pending one).
        db::SqlDataSet *entry = qryMasterEntry_;
        if (!entry->isActive() || entry->recNo() < 0 || entry->isEditing())
            return turnBack();
        const LinesPageDecl &d = m_spec.linesPages.at(i);
        p.frame->setTitle(d.frameCaption ? d.frameCaption(*entry) : d.framePrefix + EntryText(entry, d.ownerField.isEmpty() ? d.linkField : d.ownerField));
        core::RunHandler([&] {
            if (!d.existingDataSet) {
                p.rows->close();
                p.rows->open();
            } else if (!p.rows->isActive()) {
                p.rows->open();
            }
            if (p.subRows && !p.subRows->isActive())
                p.subRows->open();
        });
        linesShown(i);
    }
    return true;
}

TRecordScreen::~TRecordScreen() = default;

// ----------------------------------------------------------------- building

void TRecordScreen::buildLinks()
{
    for (const LinkAction &l : std::as_const(m_spec.links)) {
        if (l.caption.isEmpty())
            continue;
        ui::TAction *a = AddOpenCommand(
            MasterActions, l.action, QStringLiteral("Links"), l.caption, l.routine,
            [this, l] {
                const QString code = currentCode();
                return l.arguments ? l.arguments(code) : QVariantList{code};
            },
            l.caption);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // Every other command of the screen saves pending edits first; a save
    // that is refused stops it.
    MasterActions->setExecuteHook([this](ui::TAction *a) {
        static const QStringList own = {QStringLiteral("acAdd"), QStringLiteral("acSave"), QStringLiteral("acCancel"),
                                        QStringLiteral("acDelete")};
        if (own.contains(a->name()) || !qryMasterEntry_->isEditing())
            return false;
        return !saveEntry();
    });
    QMenu *links = linksMenu();
    QHash<QString, QMenu *> subMenus;
    for (const LinkAction &l : std::as_const(m_spec.links)) {
        if (!l.inMenu)
            continue;
        QMenu *target = links;
        if (!l.subMenu.isEmpty()) {
            QMenu *&sub = subMenus[l.subMenu];
            if (!sub) {
                sub = links->addMenu(l.subMenu);
                sub->setObjectName(l.subMenuName);
            }
            target = sub;
        }
        ui::TAction *main = MainAction(l.action);
        QAction *item = target->addAction(!l.caption.isEmpty() ? l.caption : main ? main->text() : l.action);
        // Not the action's own name: the dispatch looks components up by it.
        item->setObjectName(QStringLiteral("mnu") + l.action.mid(2));
        const QString name = l.action;
        connect(item, &QAction::triggered, this, [this, name] { runLink(name); });
    }
}

void TRecordScreen::buildStrip()
{
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal, QStringLiteral("pnlToolBar"));
    pnlToolBar = strip;
    strip->addRecordButtons(MasterActions);
    if (m_spec.recordNavigator)
        buildNavigator(strip);
    btnRelated = stripButton(strip, QStringLiteral("btnRelated"), QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    btnRelated->setMenu(linksMenu());
    strip->addWidget(btnRelated, true);
    reportsMenu = new QMenu(this);
    reportsMenu->setObjectName(m_spec.reportsMenu.isEmpty() ? QStringLiteral("pumnuReports") : m_spec.reportsMenu);
    btnReports = stripButton(strip, QStringLiteral("btnReports"), QStringLiteral("Reports"));
    // The main data module fills the menu with the screen's report outputs
    // for the current record, then the menu drops down.
    connect(btnReports, &QToolButton::clicked, this,
            [this] { DropDownReports(m_spec.reportsAction, btnReports, reportsMenu); });
    btnReports->setVisible(!m_spec.reportsAction.isEmpty());
    strip->addWidget(btnReports, true);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, strip);
}

ui::TActionStrip *TRecordScreen::actionStrip() const
{
    return static_cast<ui::TActionStrip *>(pnlToolBar);
}

void TRecordScreen::buildNavigator(ui::TActionStrip *strip)
{
    pnlRecordNavigator = new QWidget(pnlToolBar);
    pnlRecordNavigator->setObjectName(QStringLiteral("pnlRecordNavigator"));
    auto *nav = new QHBoxLayout(pnlRecordNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        const char *tip;
        const char *text;
        RecordMove move;
    } buttons[] = {{"btnFirstRecord", "First", "|<", RecordMove::First}, {"btnPriorRecord", "Prior", "<", RecordMove::Prior},
                   {"btnNextRecord", "Next", ">", RecordMove::Next},      {"btnLastRecord", "Last", ">|", RecordMove::Last}};
    for (const auto &b : buttons) {
        QToolButton *button = stripButton(pnlRecordNavigator, QLatin1String(b.name), QLatin1String(b.text));
        button->setToolTip(QLatin1String(b.tip));
        const RecordMove move = b.move;
        connect(button, &QToolButton::clicked, this, [this, move] { moveList(move); });
        nav->addWidget(button);
    }
    strip->addWidget(pnlRecordNavigator);
}

void TRecordScreen::moveList(RecordMove move)
{
    core::RunHandler([&] {
        // The record shown is saved first; a refused save stays on it.
        if ((savesBeforeMoving() && !saveEntry()) || !qryMaster_->isActive())
            return;
        listRecordShown();
        if (qryMaster_->isEmpty())
            return;
        MoveDataSet(*qryMaster_, move);
        entryFollowsList();
    });
}

void TRecordScreen::listRecordShown()
{
    // The navigator moves from the record shown: one saved since the list
    // was read (a new one) is read into the list first.
    db::SqlDataSet *entry = qryMasterEntry_;
    if (entry->isEditing() || !entry->isActive() || entry->isEmpty())
        return;
    const QVariant key = entry->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (key.isNull() || (!qryMaster_->isEmpty() && qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value() == key))
        return;
    if (qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key))
        return;
    qryMaster_->disableControls();
    const auto enable = qScopeGuard([this] { qryMaster_->enableControls(); });
    RefreshDataSet(*qryMaster_, false, false, false);
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
}

void TRecordScreen::detailPageTurned()
{
    if (m_turningLinesBack)
        return;
    QWidget *left = m_pageBefore;
    if (!m_lines.isEmpty() && left != pcMaster->currentWidget() && !linesPageTurned(left, pcMaster->currentWidget()))
        return;
    m_pageBefore = pcMaster->currentWidget();
    const bool onDetail = pcMaster->currentWidget() == tsEntry;
    if (pnlRecordNavigator)
        pnlRecordNavigator->setVisible(onDetail);
    if (m_spec.settingsReturnToFirstTab && left == tsEntry && !onDetail && pnlDetailContent)
        for (QTabWidget *tabs : pnlDetailContent->findChildren<QTabWidget *>())
            tabs->setCurrentIndex(0);
}

void TRecordScreen::closeEvent(QCloseEvent *event)
{
    // After the pending question: a record saved on Yes is the one handed
    // back.
    TScreenForm::closeEvent(event);
    if (event->isAccepted() && !m_spec.storeName.isEmpty())
        core::RunHandler([this] { SaveFormSizeToRegistry(this, m_spec.storeName); });
    if (event->isAccepted() && m_spec.handsBackCode)
        core::RunHandler([this] { SetPendingButtonEditValue(EntryText(qryMasterEntry_, m_spec.codeField)); });
}

void TRecordScreen::buildDetail()
{
    EntryGrid->hide();
    grpDetail = new QWidget(tsEntry);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    static_cast<QVBoxLayout *>(tsEntry->layout())->addWidget(grpDetail, 1);
    auto *detailRow = new QHBoxLayout(grpDetail);
    detailRow->setContentsMargins(0, 0, 0, 0);
    sbDetail = new QScrollArea(grpDetail);
    sbDetail->setObjectName(QStringLiteral("sbDetail"));
    sbDetail->setWidgetResizable(true);
    detailRow->addWidget(sbDetail, 1);
    pnlDetailContent = new QWidget(sbDetail);
    pnlDetailContent->setObjectName(QStringLiteral("pnlDetailContent"));
    sbDetail->setWidget(pnlDetailContent);
    auto *column = new QVBoxLayout(pnlDetailContent);
    m_builder->build(m_spec.detail, column);
    column->addStretch(1);
    cvAdditionalFields = m_builder->additionalFields();
    // A dataset whose table does not name the module: the screen's own.
    if (cvAdditionalFields && cvAdditionalFields->rows().isEmpty() && !m_spec.additionalModule.isEmpty())
        ApplyAdditionalFieldsToCardView(cvAdditionalFields, m_spec.additionalModule);

    pnlRight = new QWidget(grpDetail);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto *right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    pcRightPanel = new QTabWidget(pnlRight);
    pcRightPanel->setObjectName(QStringLiteral("pcRightPanel"));
    tsAdditionalFields = new QWidget(pcRightPanel);
    tsAdditionalFields->setObjectName(QStringLiteral("tsAdditionalFields"));
    new QVBoxLayout(tsAdditionalFields);
    tsAdditionalFields->layout()->setContentsMargins(0, 0, 0, 0);
    pcRightPanel->addTab(tsAdditionalFields, QStringLiteral("Additional Fields"));
    right->addWidget(pcRightPanel);
    detailRow->addWidget(pnlRight);
    pnlRight->hide();
    grpDetail->installEventFilter(this);
}

// ------------------------------------------------------------ the layouts

bool TRecordScreen::isWideLayout() const
{
    return grpDetail && grpDetail->width() > core::ScaleToScreenDPI(m_spec.wideWidth);
}

void TRecordScreen::applyWideLayout()
{
    if (!grpDetail)
        return;
    const bool wide = isWideLayout();
    if (cvAdditionalFields) {
        // The page the form declared the fields on.
        static const char *const kHome = "additionalFieldsHome";
        auto *home = cvAdditionalFields->property(kHome).value<QWidget *>();
        if (!home) {
            home = cvAdditionalFields->parentWidget();
            cvAdditionalFields->setProperty(kHome, QVariant::fromValue(home));
        }
        QWidget *page = home;
        while (page && page->parentWidget() && !qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
            page = page->parentWidget();
        auto *tabs = page && page->parentWidget() ? qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget())
                                                   : nullptr;
        const bool any = !m_spec.additionalModule.isEmpty() && AdditionalFieldsExist(m_spec.additionalModule);
        QWidget *target = wide ? tsAdditionalFields : home;
        if (cvAdditionalFields->parentWidget() != target)
            target->layout()->addWidget(cvAdditionalFields);
        if (tabs)
            tabs->setTabVisible(tabs->indexOf(page), any && !wide);
        pcRightPanel->setTabVisible(pcRightPanel->indexOf(tsAdditionalFields), any);
    } else {
        // A form without additional fields has none to show on the right.
        pcRightPanel->setTabVisible(pcRightPanel->indexOf(tsAdditionalFields), false);
    }
    // The right-hand panel shows only with a page to show.
    bool anyPage = false;
    for (int i = 0; i < pcRightPanel->count(); ++i)
        anyPage = anyPage || pcRightPanel->isTabVisible(i);
    if (wide && anyPage) {
        pnlRight->setFixedWidth(qMax(0, grpDetail->width() - core::ScaleToScreenDPI(m_spec.mainColumnWidth)));
        pnlRight->show();
    } else {
        pnlRight->hide();
    }
    layoutChanged(wide);
    ScaleBarManagerToMonitor(this);
}

bool TRecordScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grpDetail && event->type() == QEvent::Resize)
        applyWideLayout();
    return TScreenForm::eventFilter(watched, event);
}

// ------------------------------------------------------- opening on a code

void TRecordScreen::setStartRequest(const QString &Code, bool Create)
{
    m_keptCode = Code.trimmed();
    m_createWithCode = Create;
}

void TRecordScreen::showEvent(QShowEvent *event)
{
    if (!m_shownOnce && !m_spec.storeName.isEmpty())
        core::RunHandler([this] { RestoreFormSizeFromRegistry(this, m_spec.storeName); });
    TScreenForm::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Nothing related (no links, no scripts): no button for it.
    btnRelated->setVisible(!linksMenu()->isEmpty());
    if (m_spec.standardKeys)
        useStandardKeys();
    core::RunHandler([this] {
        formShow();
        if (!m_spec.lineEntryPages.isEmpty() && !m_spec.userDefinedTabsScreen.isEmpty())
            if (auto *pages = findChild<QTabWidget *>(m_spec.lineEntryPages)) {
                CreateUserDefinedOrderTabs(this, m_spec.userDefinedTabsScreen, pages);
                connect(pages, &QTabWidget::currentChanged, this, [pages] { OpenUserDefinedOrderTab(pages); });
            }
        applyWideLayout();
        if (!m_keptCode.isEmpty()) {
            if (m_createWithCode)
                startNewWithCode(m_keptCode);
            else
                locateCode(m_keptCode);
        }
        m_createWithCode = false;
        recordShown();
    });
}

void TRecordScreen::locateCode(const QString &Code)
{
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return;
    m_keptCode = code;
    core::RunHandler([&] {
        if (!editorsAllowSave(qryMasterEntry_))
            return;
        PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing() || !qryMaster_->isActive())
            return;
        if (qryMaster_->locate(m_spec.codeField, code)) {
            entryFollowsList();
            pcMaster->setCurrentWidget(tsEntry);
        }
    });
}

void TRecordScreen::entryFollowsList()
{
    // The list's row may be the current one already (the entry then shows
    // a record started since).
    db::SqlDataSet *entry = qryMasterEntry_;
    if (entry->isEditing() || !qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QVariant listKey = qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const QVariant entryKey = entry->isActive() && !entry->isEmpty()
        ? entry->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
        : QVariant();
    if (entry->isActive() && entryKey.isValid() && entryKey.toLongLong() == listKey.toLongLong())
        return;
    entry->close();
    entry->open();
}

void TRecordScreen::startNewWithCode(const QString &Code)
{
    m_keptCode = Code.trimmed();
    m_addingWithGivenCode = true;
    pcMaster->setCurrentWidget(tsList);
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive())
            qryMasterEntry_->open();
        AppendDataSetRecord(*qryMasterEntry_);
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            qryMasterEntry_->fieldByName(m_spec.codeField).setValue(m_keptCode);
    });
}

QString TRecordScreen::currentCode() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    return EntryText(onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_, m_spec.codeField);
}

void TRecordScreen::runLink(const QString &ActionName)
{
    RunScreenCommand(this, MasterActions, ActionName);
}

// ------------------------------------------------------------- Add and save

void TRecordScreen::followCancels()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    entry->beforeCancel = [this](db::DataSet &ds) { m_cancellingInsert = ds.state() == db::DataSetState::Insert; };
    entry->afterCancel = [this](db::DataSet &ds) {
        if (!m_cancellingInsert) {
            recordShown();
            return;
        }
        // A new record that is not made: back to the list on the record
        // shown before.
        m_cancellingInsert = false;
        insertGivenUp();
        RefreshDataSet(ds, false, false, false);
        pcMaster->setCurrentWidget(tsList);
        recordShown();
    };
}

void TRecordScreen::acAddExecute()
{
    if (const int shown = linesPageShown(); shown >= 0) {
        db::SqlDataSet *rows = actionDataSet();
        const LinesPageDecl &d = m_spec.linesPages.at(shown);
        if (!d.offersAdd || d.readOnly)
            return;
        core::RunHandler([&] {
            if (d.addRefusal)
                if (const QString refusal = d.addRefusal(); !refusal.isEmpty()) {
                    core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
                    return;
                }
            // A line belongs to a stored record; a pending line is saved
            // before the next one starts.
            if (qryMasterEntry_->recNo() < 0 || qryMasterEntry_->isEditing())
                return;
            if (!rows->isActive())
                rows->open();
            if (rows->isEditing()) {
                PostDataSetWithRetry(*rows);
                if (rows->isEditing())
                    return;
            }
            AppendDataSetRecord(*rows);
        });
        return;
    }
    core::RunHandler([this] {
        db::SqlDataSet *entry = qryMasterEntry_;
        if (!entry->isActive())
            entry->open();
        if (!saveEntry())
            return;
        m_pendingCopy.reset();
        // The new record stands alone in the entry; the one shown before is
        // read again when the list moves or the insert is given up.
        entry->dropCurrentRecord();
        try {
            AppendDataSetRecord(*entry);
        } catch (const db::Abort &) {
            // The code dialog was cancelled, or the record is to be copied.
        }
        if (m_pendingCopy) {
            const NewCodeAnswer answer = *m_pendingCopy;
            m_pendingCopy.reset();
            copyRecord(answer);
        }
    });
}

void TRecordScreen::noteSaveNotMade(const db::DataSet &DataSet) noexcept
{
    // Also while the save's error is on its way to the user: nothing here
    // may throw (a record whose header has gone is simply not it).
    try {
        for (TLinedRecord *r : findChildren<TLinedRecord *>(QString(), Qt::FindDirectChildrenOnly)) {
            bool ofRecord = &DataSet == &r->header();
            for (const TLineSet *s : r->lineSets())
                ofRecord = ofRecord || &DataSet == s;
            if (ofRecord)
                r->noteSaveNotMade();
        }
    } catch (const std::exception &) {
    }
}

void TRecordScreen::acCancelExecute()
{
    TLinedRecord *record = nullptr;
    for (TLinedRecord *r : findChildren<TLinedRecord *>(QString(), Qt::FindDirectChildrenOnly))
        if (r->saveNotMade() && r->hasPendingChanges())
            record = r;
    if (!record) {
        TScreenForm::acCancelExecute();
        return;
    }
    // What the refused save left is the record's, not one dataset's: the
    // user sees what is stored now (another workstation's values), nothing
    // stays pending, and the next save compares with what is shown.
    if (!CancelConfirmed())
        return;
    const bool newRecord = qryMasterEntry_->state() == db::DataSetState::Insert;
    record->cancel();
    if (newRecord && !qryMasterEntry_->isEditing() && tsList)
        pcMaster->setCurrentWidget(tsList);
    recordShown();
    updateActions();
}

void TRecordScreen::acDeleteExecute()
{
    if (const int shown = linesPageShown();
        shown >= 0 && (!m_spec.linesPages.at(shown).offersDelete || m_spec.linesPages.at(shown).readOnly))
        return;
    if (const int shown = linesPageShown(); shown >= 0 && m_spec.linesPages.at(shown).deleteRefusal) {
        const QString refusal = m_spec.linesPages.at(shown).deleteRefusal();
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
            return;
        }
    }
    TScreenForm::acDeleteExecute();
}

void TRecordScreen::newRecord(db::DataSet &entry)
{
    QString code;
    if (m_addingWithGivenCode || !m_spec.askNewCode) {
        code = m_addingWithGivenCode ? m_keptCode : QString();
    } else {
        const NewCodeAnswer answer = m_spec.askNewCode();
        // The screen that asked takes the keys again.
        activateWindow();
        // Not accepted: the cancel of an insert (asked where the company
        // asks), back to the list.
        if (!answer.accepted) {
            CancelDataSetWithConfirm(entry);
            pcMaster->setCurrentWidget(entry.isEditing() ? tsEntry : tsList);
            return;
        }
        if (!answer.copyFrom.trimmed().isEmpty()) {
            // The database makes the copy once the new record has gone;
            // the entry is read again after it, whatever the answer.
            m_pendingCopy = std::make_unique<NewCodeAnswer>(answer);
            CancelDataSetWithConfirm(entry);
            if (entry.isEditing())
                entry.cancel();
            return;
        }
        code = answer.code;
    }
    if (!code.isEmpty() && entry.findField(m_spec.codeField))
        entry.fieldByName(m_spec.codeField).setValue(code);
    if (m_spec.defaults)
        m_spec.defaults(entry, code);
    pcMaster->setCurrentWidget(tsEntry);
    recordShown();
}

void TRecordScreen::copyRecord(const NewCodeAnswer &answer)
{
    const QString code = answer.code.trimmed();
    if (m_spec.copy)
        m_spec.copy(answer);
    GridSearch->clear();
    searchList();
    qryMasterEntry_->close();
    qryMasterEntry_->open();
    if (qryMaster_->locate(m_spec.codeField, code)) {
        entryFollowsList();
        pcMaster->setCurrentWidget(tsEntry);
    }
}

bool TRecordScreen::validateEntry(db::DataSet &entry)
{
    for (const ui::RequiredFieldDecl &r : m_builder->requiredFields()) {
        db::Field *f = entry.findField(r.field);
        if (f && f->asString().trimmed().isEmpty()) {
            if (dataContext().showWarning)
                dataContext().showWarning(r.message);
            return false;
        }
    }
    return TScreenForm::validateEntry(entry);
}

void TRecordScreen::listSavedRecordIfListEmpty()
{
    if (!qryMaster_->isActive() || !qryMaster_->isEmpty())
        return;
    QTimer::singleShot(0, this, [this] {
        core::RunHandler([this] {
            const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
            RefreshDataSet(*qryMaster_, false, false, false);
            qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        });
    });
}

} // namespace common
