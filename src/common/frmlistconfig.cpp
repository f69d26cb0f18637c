/*
 * Loads the columns of a list's table and the user's stored choice into a field grid and two sort
 * lists, and writes the edited result back. The constructor settles the mode, the key and the
 * table name and builds the widgets before it calls fillFields, which needs them all. A drag
 * travels as the name of its source list plus a row number, and dropAt alone decides what a drop
 * changes. Saving reads the widgets back, stores one row and then sets up the calling view again.
 * The form and the view are borrowed pointers, so both must outlive the dialog.
 */
#include "common/frmlistconfig.h"

#include "common/currencydisplay.h"
#include "common/listconfiguration.h"
#include "common/textutil.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace common {

namespace {

// Drags are recognised by this format alone; acceptsDrag refuses data that lacks it.
const QString kDragFormat = QStringLiteral("application/x-tarvane-listconfig");
// One above Qt::UserRole because that role already holds the tick state a "Show Field" cell
// started with.
constexpr int kUniqueRole = Qt::UserRole + 1;

// The table's columns in the catalogue's order.
QStringList orderedTableColumns(const QString &Table)
{
    // The catalogue pads its names with blanks, hence the trim in the query: without it the names
    // would not equal the stored field names fillFields compares them with.
    QStringList columns;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                               "order by RDB$FIELD_POSITION"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("T"), Table);
    q.execute();
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

// These keys get no row in the field grid and no entry in "Available Fields"; save adds
// SYSUNIQUEID to the stored fields by itself.
bool isRecordId(const QString &Field)
{
    return Field == QLatin1String("RECID") || Field == QLatin1String("SYSUNIQUEID");
}

// The field a sort item orders by ("ORDERDATE DESC" gives ORDERDATE).
QString sortItemField(const QString &Item)
{
    // Trimming comes first because a leading blank would make the first section empty. Upper case
    // lets "orderdate" and "ORDERDATE DESC" count as the same field in addSortItem.
    return Item.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
}

void acceptDrag(TfrmListConfig *owner, QDropEvent *event)
{
    if (owner->acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void startConfigDrag(TfrmListConfig *owner, QAbstractItemView *source, int row)
{
    // currentRow is -1 when the list has no current row, and then no drag starts.
    if (row < 0)
        return;
    // Qt disposes of the drag object when the drag is over, and the drag owns its data, so neither
    // is deleted here. The result of exec is not used: the source row is not removed here, since
    // dropAt makes the change itself.
    auto *drag = new QDrag(source);
    drag->setMimeData(owner->dragData(source, row));
    drag->exec(Qt::MoveAction);
}

} // namespace

// ------------------------------------------------------------ drag lists

template <class View>
void TListConfigDragView<View>::startDrag(Qt::DropActions)
{
    // Replaces the view's own drag, which would carry the items themselves and remove them from
    // the source after a move. The "this->" is required because currentRow belongs to a base class
    // that depends on the template parameter.
    startConfigDrag(m_owner, this, this->currentRow());
}

template <class View>
void TListConfigDragView<View>::dragEnterEvent(QDragEnterEvent *event)
{
    acceptDrag(m_owner, event);
}

template <class View>
void TListConfigDragView<View>::dragMoveEvent(QDragMoveEvent *event)
{
    acceptDrag(m_owner, event);
}

template <class View>
void TListConfigDragView<View>::dropEvent(QDropEvent *event)
{
    // The base class is not called, as it would insert items of its own next to what the dialog
    // does. The drop is accepted even when dropAt ignores it, for example one from "Available
    // Fields" onto itself.
    m_owner->dropAt(this, event->mimeData(), event->position().toPoint());
    event->acceptProposedAction();
}

// The members are defined in this source file, so the two kinds of view in use have to be
// instantiated here for other units to link. A third kind needs its own line.
template class TListConfigDragView<QTableWidget>;
template class TListConfigDragView<QListWidget>;

// ---------------------------------------------------------------- dialog

TfrmListConfig::TfrmListConfig(QWidget *Form, ui::TGridView *View, QWidget *parent)
    : QDialog(parent), m_form(Form), m_view(View), m_key(ListConfigurationKey(Form, View))
{
    // View is dereferenced from here on and must not be null; CustomizeListFields checks that
    // before it builds the dialog. Form may be null as far as the name and caption below go.
    setObjectName(QStringLiteral("frmListConfig"));
    m_orderOnly = View->tag() == kConfiguredOrderOnlyListTag;
    m_formName = Form ? Form->objectName() : QString();
    m_formCaption = m_formName == QLatin1String("frmAssignmentBoard") ? QStringLiteral("Assignment Board")
                                                                      : (Form ? Form->windowTitle() : QString());
    // Only the first table of the from clause counts: "ORDERS, CUSTOMERS" gives ORDERS. With a
    // data set of another kind m_table stays empty.
    if (auto *ds = qobject_cast<db::SqlDataSet *>(View->dataSet()))
        m_table = core::GetFromClauseTable(ds->selectSql(), ds->fieldsClause).section(QLatin1Char(','), 0, 0).trimmed();
    const bool pickList = m_formName == QLatin1String("frmqryLookup");
    setWindowTitle(m_orderOnly ? QStringLiteral("Customize Sorting") : QStringLiteral("Customize Fields"));

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    grpFields = new QGroupBox(pickList ? QStringLiteral("Fields (Drag && Drop fields to change the column order for this Lookup)")
                                       : QStringLiteral("Fields"),
                              this);
    grpFields->setObjectName(QStringLiteral("grpFields"));
    auto *fieldsLayout = new QVBoxLayout(grpFields);
    grdFields = new TListConfigFieldGrid(this, grpFields);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->setColumnCount(3);
    grdFields->setHorizontalHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Caption"),
                                          QStringLiteral("Show Field")});
    // The three columns share the group's width: the grid never scrolls
    // sideways, a long field name is cut short in its cell instead.
    grdFields->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Overrides the stretch just set, so the tick column takes only the width it needs and the
    // other two share the rest.
    grdFields->horizontalHeader()->setSectionResizeMode(ColShow, QHeaderView::ResizeToContents);
    grdFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFields->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the pick list's column order follows the field grid's rows.
    grdFields->setDragEnabled(pickList);
    grdFields->setAcceptDrops(pickList);
    grdFields->setDragDropMode(pickList ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    fieldsLayout->addWidget(grdFields);
    body->addWidget(grpFields, 3);

    grpSort = new QGroupBox(QStringLiteral("Sorting"), this);
    grpSort->setObjectName(QStringLiteral("grpSort"));
    auto *sortLayout = new QVBoxLayout(grpSort);
    auto *lblAvailable = new QLabel(QStringLiteral("Available Fields"), grpSort);
    lstAvailable = new TListConfigSortList(this, grpSort);
    lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    auto *lblSortBy = new QLabel(QStringLiteral("Sort By"), grpSort);
    lstSortBy = new TListConfigSortList(this, grpSort);
    lstSortBy->setObjectName(QStringLiteral("lstSortBy"));
    for (QListWidget *list : {static_cast<QListWidget *>(lstAvailable), static_cast<QListWidget *>(lstSortBy)}) {
        list->setDragEnabled(true);
        list->setAcceptDrops(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
    }
    lstSortBy->setToolTip(QStringLiteral("Drag fields from \"Available Fields\" and drop them here\n"
                                         "Re-order the fields by dragging and dropping them within this list\n"
                                         "Remove a field by dragging it back to \"Available Fields\""));
    for (QWidget *w : {static_cast<QWidget *>(lblAvailable), static_cast<QWidget *>(lstAvailable),
                       static_cast<QWidget *>(lblSortBy), static_cast<QWidget *>(lstSortBy)})
        sortLayout->addWidget(w);
    body->addWidget(grpSort, 2);
    layout->addLayout(body, 1);
    // The sorting form: the sort area fills the dialog.
    grpFields->setVisible(!m_orderOnly);

    auto *buttons = new QHBoxLayout;
    btnDefault = new QPushButton(QStringLiteral("Set back to Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([&] { save(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QPushButton::clicked, this, [this] { core::RunHandler([&] { setBackToDefault(); }); });
    // A double click appends the field to "Sort By", with the same check for duplicates as a drop.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addSortItem(item->text()); });
    // dropAt only notes the move and starts this timer, so rows are not rearranged inside the drop
    // event, which arrives while the drag's exec is still running. A second drop within the 50 ms
    // replaces the first.
    tmrMoveField.setSingleShot(true);
    tmrMoveField.setInterval(50);
    connect(&tmrMoveField, &QTimer::timeout, this, [this] { moveFieldRow(m_moveFrom, m_moveAfter); });
    // A unique-index field keeps its "Show Field" however it is clicked.
    connect(grdFields, &QTableWidget::itemChanged, this, [](QTableWidgetItem *item) {
        if (item->column() == ColShow && item->data(kUniqueRole).toBool()
            && item->checkState() != static_cast<Qt::CheckState>(item->data(Qt::UserRole).toInt()))
            item->setCheckState(static_cast<Qt::CheckState>(item->data(Qt::UserRole).toInt()));
    });
    // Has to come after the widgets, m_table and m_orderOnly are set, since it reads them all.
    fillFields();
    resize(m_orderOnly ? 320 : 640, 440);
}

void TfrmListConfig::fillFields()
{
    const QStringList columns = orderedTableColumns(m_table);
    // The user's row: its field names in their order, its sort items.
    m_hasRow = UserListConfigExists(m_key);
    // Each stored item is a name and a caption, so "ORDERDATE;Order date" gives ORDERDATE and
    // "Order date". When a name occurs twice the first one wins, and an item without a caption
    // leaves it empty for the fallback below.
    QStringList stored;
    QHash<QString, QString> storedCaptions;
    for (const QString &item : core::ParseCommaText(GetListFieldInformation(m_key))) {
        const QString name = item.section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
        if (!stored.contains(name)) {
            stored << name;
            storedCaptions.insert(name, item.section(QLatin1Char(';'), 1, 1));
        }
    }
    // Merges the stored names with the table's columns: stored X and B with table columns A and B
    // give B and A. A stored field the table no longer has drops out, and a column never stored
    // still gets its row.
    QStringList fields;
    for (const QString &f : stored)
        if (columns.contains(f) && !isRecordId(f))
            fields << f;
    for (const QString &f : columns)
        if (!fields.contains(f) && !isRecordId(f))
            fields << f;
    // A stored row decides the sorting even if its sort part is empty; the data set's current
    // order by clause serves only a user without a row.
    QStringList sortBy;
    if (m_hasRow)
        sortBy = ParseSortItems(GetListOrderInformation(m_key));
    else if (auto *ds = qobject_cast<db::SqlDataSet *>(m_view->dataSet()))
        sortBy = ParseSortItems(ds->orderByClause);
    lstSortBy->addItems(sortBy);

    struct Row {
        QString field, caption;
        bool shown, unique;
    };
    QList<Row> rows;
    for (const QString &field : fields) {
        // A field counts as shown if it is in the stored row or if the view has it as a visible
        // column with a caption that isn't blank. In the sorting form no field is marked shown, so
        // all rows sort by name alone.
        Row r{field, storedCaptions.value(field), false, core::IsUniqueIndexField(m_table, field)};
        if (m_hasRow && !m_orderOnly)
            r.shown = stored.contains(field);
        ui::TGridColumn *column = m_view->columnByFieldName(field);
        if (column && column->isVisible()) {
            // The caption on screen wins over the stored one. If it is blank, the field name
            // stands in below.
            r.caption = column->caption();
            if (!column->caption().trimmed().isEmpty() && !m_orderOnly)
                r.shown = true;
        }
        if (r.caption.trimmed().isEmpty())
            r.caption = field;
        rows << r;
    }
    // Shown fields first, then the others, each by name.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.shown != b.shown ? a.shown : a.field < b.field;
    });
    // The itemChanged handler is already connected, so signals are held back while the cells are
    // put in place.
    const QSignalBlocker block(grdFields);
    for (const Row &r : rows) {
        const int row = grdFields->rowCount();
        grdFields->insertRow(row);
        auto *name = new QTableWidgetItem(r.field);
        // Not editable, because save reads the field name back from this cell. The caption cell
        // keeps the default flags and can be typed in.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        grdFields->setItem(row, ColField, name);
        grdFields->setItem(row, ColCaption, new QTableWidgetItem(r.caption));
        auto *show = new QTableWidgetItem;
        // Without the user-checkable flag the box of a unique-index field is drawn but doesn't
        // answer to clicks.
        show->setFlags(r.unique ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        show->setCheckState(r.shown ? Qt::Checked : Qt::Unchecked);
        show->setData(kUniqueRole, r.unique);
        // The state the itemChanged handler puts back for a unique-index field. Its setCheckState
        // raises itemChanged once more, but by then both states agree and the handler stops.
        show->setData(Qt::UserRole, static_cast<int>(show->checkState()));
        grdFields->setItem(row, ColShow, show);
    }
    // Holds every field, also those already sorted by. Nothing is taken out when a field moves to
    // "Sort By", so dragging one back only has to delete it there.
    QStringList available = fields;
    available.sort();
    lstAvailable->addItems(available);
}

QMimeData *TfrmListConfig::dragData(const QWidget *Source, int Row) const
{
    // The payload is the list's object name, a line feed and the row: row 2 of "Sort By" travels
    // as "lstSortBy", then "2". dropAt splits it the same way, so the two must change together.
    // The caller owns the result.
    auto *data = new QMimeData;
    data->setData(kDragFormat, (Source->objectName() + QLatin1Char('\n') + QString::number(Row)).toUtf8());
    return data;
}

bool TfrmListConfig::acceptsDrag(const QMimeData *Data) const
{
    return Data && Data->hasFormat(kDragFormat);
}

void TfrmListConfig::dropAt(QWidget *Target, const QMimeData *Data, const QPoint &Pos)
{
    if (!acceptsDrag(Data))
        return;
    const QStringList parts = QString::fromUtf8(Data->data(kDragFormat)).split(QLatin1Char('\n'));
    const QString source = parts.value(0);
    // Text that isn't a number leaves ok false, and the drop does nothing.
    bool ok = false;
    const int row = parts.value(1).toInt(&ok);
    if (!ok || row < 0)
        return;
    if (Target == grdFields) {
        if (source != grdFields->objectName() || row >= grdFields->rowCount())
            return;
        // Below the last row counts as dropped on the last one.
        int after = grdFields->rowAt(Pos.y());
        if (after < 0)
            after = grdFields->rowCount() - 1;
        // Both indexes refer to the rows as they stand now; moveFieldRow checks them again when
        // the timer fires.
        m_moveFrom = row;
        m_moveAfter = after;
        tmrMoveField.start();
        return;
    }
    if (Target == lstSortBy) {
        // A field from "Available Fields" is appended at the end, wherever in the list it was
        // dropped.
        if (source == lstAvailable->objectName()) {
            if (QListWidgetItem *item = lstAvailable->item(row))
                addSortItem(item->text());
        } else if (source == lstSortBy->objectName() && row < lstSortBy->count()) {
            QListWidgetItem *on = lstSortBy->itemAt(Pos);
            // The target row is taken before the dragged item is removed, so the item ends up at
            // the index it was dropped on. In A B C D, dropping A on C gives B C A D, and dropping
            // D on B gives A D B C. Below the last item means the end.
            const int to = on ? lstSortBy->row(on) : lstSortBy->count() - 1;
            if (to != row)
                lstSortBy->insertItem(to, lstSortBy->takeItem(row));
        }
        return;
    }
    // takeItem hands the item over to the caller, so it must be deleted here.
    if (Target == lstAvailable && source == lstSortBy->objectName() && row < lstSortBy->count())
        delete lstSortBy->takeItem(row);
}

void TfrmListConfig::addSortItem(const QString &Item)
{
    // Fields are compared without their direction, so ORDERDATE is not added beside "ORDERDATE
    // DESC".
    const QString field = sortItemField(Item);
    for (int i = 0; i < lstSortBy->count(); ++i)
        if (sortItemField(lstSortBy->item(i)->text()) == field)
            return;
    lstSortBy->addItem(Item);
}

void TfrmListConfig::moveFieldRow(int From, int After)
{
    // The timer may fire after a drop on the dragged row itself, which changes nothing.
    if (From < 0 || After < 0 || From >= grdFields->rowCount() || After >= grdFields->rowCount() || From == After)
        return;
    // The cells are taken out first because removeRow deletes whatever is still in the row.
    QList<QTableWidgetItem *> items;
    for (int c = 0; c < grdFields->columnCount(); ++c)
        items << grdFields->takeItem(From, c);
    grdFields->removeRow(From);
    // Just after the row dropped on, which moved up when the dragged row was above it.
    const int to = From < After ? After : After + 1;
    const QSignalBlocker block(grdFields);
    grdFields->insertRow(to);
    for (int c = 0; c < items.size(); ++c)
        grdFields->setItem(to, c, items.at(c));
    grdFields->setCurrentCell(to, ColField);
}

QStringList TfrmListConfig::sortItems() const
{
    QStringList items;
    for (int i = 0; i < lstSortBy->count(); ++i)
        items << lstSortBy->item(i)->text();
    return items;
}

void TfrmListConfig::save()
{
    // Save pressed within the 50 ms of a drop carries out the waiting move now, or the stored
    // order would lack it.
    if (tmrMoveField.isActive()) {
        tmrMoveField.stop();
        moveFieldRow(m_moveFrom, m_moveAfter);
    }
    const bool bom = m_table == QLatin1String("BOMMASTER");
    const bool pickList = m_formName == QLatin1String("frmqryLookup");
    QString fieldInformation;
    if (!m_orderOnly) {
        // Starts with SYSUNIQUEID because the grid has no row for it. The others follow the grid
        // from top to bottom.
        QStringList items{QStringLiteral("SYSUNIQUEID;SYSUNIQUEID")};
        for (int row = 0; row < grdFields->rowCount(); ++row) {
            const QString field = grdFields->item(row, ColField)->text();
            bool shown = grdFields->item(row, ColShow)->checkState() == Qt::Checked;
            // The list is positioned and edited by these, whatever was ticked.
            if (grdFields->item(row, ColShow)->data(kUniqueRole).toBool() && !(bom && field == QLatin1String("ITEMCODE")))
                shown = true;
            // These BOMMASTER fields are stored whatever their tick, while ITEMCODE, exempted
            // above, follows its tick even with a unique index.
            if (bom && isOneOf(field, {"ASSEMBLYCODE", "ASSEMBLYVERSION", "VERSIONSTATUS"}))
                shown = true;
            // Outside the pick list the currency fields are stored even if unticked.
            if (!pickList && isOneOf(field, {"CURRENCYCODE", "CURRENCY"}))
                shown = true;
            // A semicolon separates name and caption in the stored text, so it is removed from the
            // caption: "Qty; open" is stored as "Qty open".
            if (shown)
                items << field + QLatin1Char(';') + grdFields->item(row, ColCaption)->text().remove(QLatin1Char(';'));
        }
        fieldInformation = core::BuildCommaText(items);
    }
    const QStringList order = sortItems();
    // An empty sort list in the sorting form means no configuration at all: the row is deleted and
    // the open view is left as it is. In the full dialog an empty list is stored like any other.
    if (m_orderOnly && order.isEmpty()) {
        DeleteUserListConfig(m_key);
        core::ShowInformationMessage(
            QStringLiteral("The original sorting will be restored once you close and re open the screen you are in"));
        accept();
        return;
    }
    db::Database &database = core::companyDatabase();
    QVariantMap params{{QStringLiteral("UN"), core::run().CurrentUserName},
                       {QStringLiteral("GRIDKEY"), m_key},
                       {QStringLiteral("FI"), fieldInformation},
                       {QStringLiteral("OI"), BuildSortInformation(order)}};
    // Asked again rather than taken from m_hasRow, which dates from the opening of the dialog.
    const bool exists = UserListConfigExists(m_key);
    // Only the insert has an :LD parameter, so it is bound only then. An update leaves the
    // description as first stored.
    if (!exists)
        params.insert(QStringLiteral("LD"), m_formCaption.left(250));
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    exists ? QStringLiteral("update LISTCONFIGURATION set FIELDINFORMATION = :FI, ORDERINFORMATION = :OI "
                                            "where USERNAME = :UN and GRIDKEY = :GRIDKEY")
                           : QStringLiteral("insert into LISTCONFIGURATION (USERNAME, GRIDKEY, LISTDESCRIPTION, "
                                            "FIELDINFORMATION, ORDERINFORMATION) values (:UN, :GRIDKEY, :LD, :FI, :OI)"),
                    params, &t);
    });
    // In the sorting form the grid doesn't repaint while it is set up again. The condition that
    // switches updates back on must match this one, or the grid would stay frozen.
    QWidget *grid = m_view->widget();
    if (m_orderOnly && grid)
        grid->setUpdatesEnabled(false);
    // A board view is configured alone; otherwise the call gets the form without a particular
    // view.
    if (m_view->tag() == kBoardViewTag)
        ApplyListConfigurationToView(m_form, m_view, true);
    else
        ApplyListConfiguration(m_form, nullptr, true, 0);
    SetGridCurrencyFormats(m_view, false, false);
    m_view->bestFitColumns();
    if (m_orderOnly && grid)
        grid->setUpdatesEnabled(true);
    accept();
}

void TfrmListConfig::setBackToDefault()
{
    // Closes through reject and doesn't touch the open view, unlike save.
    core::ShowInformationMessage(QStringLiteral("Changes will take affect next time you run this screen"));
    DeleteUserListConfig(m_key);
    reject();
}

void CustomizeListFields(ui::TGridView *View)
{
    if (!View)
        return;
    // Clears itself when the dialog on the stack is destroyed, so it needs no reset. While exec
    // runs its own event loop a second call can get here, even for another view; it then raises
    // the dialog already open.
    static QPointer<TfrmListConfig> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget *form = View->widget()->window();
    TfrmListConfig dialog(form, View, form);
    open = &dialog;
    dialog.exec();
}

void RegisterCustomizeListFields()
{
    core::RegisterOpenRoutine(QStringLiteral("CustomizeListFields"), [](const QVariantList &a) {
        // A missing argument becomes a null object pointer, and CustomizeListFields ignores a null
        // view. The routine has no result, so an invalid QVariant is returned.
        CustomizeListFields(ui::asGridView(a.value(0).value<QObject *>()));
        return QVariant();
    });
}

} // namespace common
