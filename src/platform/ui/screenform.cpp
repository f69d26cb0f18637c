#include "platform/ui/screenform.h"

#include "platform/db/dataset.h"
#include "platform/ui/tags.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

TScreenForm::TScreenForm(const QString &formName, const QString &caption, QWidget *parent) : QWidget(parent, Qt::Window)
{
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

void TScreenForm::declare(const ScreenDeclaration &d, const ScreenDataContext &context)
{
    m_context = context;
    if (!d.master.selectSql.isEmpty())
        qryMaster_ = makeDataSet(QStringLiteral("qryMaster_"), d.master);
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
        GridSearch = new QLineEdit(pnlList);
        GridSearch->setObjectName(QStringLiteral("GridSearch"));
        GridSearch->setClearButtonEnabled(true);
        cbxFilter = new QCheckBox(d.filterCaption, pnlList);
        cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
        chbxListStatus = new QCheckBox(d.statusCaption, pnlList);
        chbxListStatus->setObjectName(QStringLiteral("chbxListStatus"));
        chbxListStatus->setVisible(!d.statusCaption.isEmpty());
        searchRow->addWidget(GridSearch, 1);
        searchRow->addWidget(cbxFilter);
        searchRow->addWidget(chbxListStatus);
        panelLayout->addLayout(searchRow);
        ListGrid = new TGrid(QStringLiteral("ListGrid"), pnlList);
        panelLayout->addWidget(ListGrid, 1);
        DBView = ListGrid->addTableView(QStringLiteral("DBView"));
        DBView->setTag(d.listViewTag);
        DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (const ColumnDecl &c : d.listColumns) {
            TGridColumn *col = DBView->addColumn(c.field, c.caption, c.width, c.tag);
            col->setVisible(c.visible);
            col->setFooterKind(c.footer);
            col->properties = c.properties;
            col->readOnly = c.readOnly;
        }
        DBView->setDataSet(qryMaster_);
        pcMaster->addTab(tsList, d.listPageCaption);
    }

    if (entryDataSet() && (!d.entryFields.isEmpty() || qryMasterEntry_)) {
        tsEntry = new QWidget(pcMaster);
        tsEntry->setObjectName(QStringLiteral("tsEntry"));
        auto *entryLayout = new QVBoxLayout(tsEntry);
        entryLayout->setContentsMargins(0, 0, 0, 0);
        EntryGrid = new TDBVerticalGrid(QStringLiteral("EntryGrid"), tsEntry);
        entryLayout->addWidget(EntryGrid);
        for (const FieldDecl &f : d.entryFields) {
            TVerticalGridRow *row = EntryGrid->addRow(f.field, f.caption, f.tag);
            row->properties = f.properties;
            row->readOnly = f.readOnly;
        }
        EntryGrid->setDataSet(entryDataSet());
        pcMaster->addTab(tsEntry, d.entryPageCaption);
    }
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
    acAdd->setHandler([this] { acAddExecute(); });
    acSave->setHandler([this] { acSaveExecute(); });
    acCancel->setHandler([this] { acCancelExecute(); });
    acDelete->setHandler([this] { acDeleteExecute(); });
    for (TAction *a : MasterActions->actions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void TScreenForm::acAddExecute()
{
    db::SqlDataSet *ds = entryDataSet();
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
    db::SqlDataSet *ds = entryDataSet();
    if (!ds || !ds->isEditing())
        return;
    if (m_context.save)
        m_context.save(*ds);
    else
        ds->post();
}

void TScreenForm::acCancelExecute()
{
    db::SqlDataSet *ds = entryDataSet();
    if (!ds || !ds->isEditing())
        return;
    if (m_context.cancel)
        m_context.cancel(*ds);
    else
        ds->cancel();
}

void TScreenForm::acDeleteExecute()
{
    db::SqlDataSet *ds = entryDataSet();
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
        m_closed = true;
        if (m_context.closing)
            m_context.closing(*this);
        emit closing();
    }
    event->accept();
}

} // namespace ui
