#include "platform/ui/dbgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>

namespace ui {

namespace {

const char *const kLayoutFormat = "TarvaneGridLayout";
const int kLayoutVersion = 1;

QString summaryName(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Sum: return QStringLiteral("Sum");
    case SummaryKind::Min: return QStringLiteral("Min");
    case SummaryKind::Max: return QStringLiteral("Max");
    case SummaryKind::Count: return QStringLiteral("Count");
    case SummaryKind::Average: return QStringLiteral("Average");
    case SummaryKind::None: break;
    }
    return QStringLiteral("None");
}

SummaryKind summaryFromName(const QString &name)
{
    for (SummaryKind k : {SummaryKind::Sum, SummaryKind::Min, SummaryKind::Max, SummaryKind::Count,
                          SummaryKind::Average})
        if (summaryName(k) == name)
            return k;
    return SummaryKind::None;
}

bool isNumeric(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toDouble();
    return v.toDouble();
}

} // namespace

// ---------------------------------------------------------------- column

TGridColumn::TGridColumn(TGridView *view, const QString &fieldName)
    : QObject(view->widget()), m_view(view), m_fieldName(fieldName)
{
}

void TGridColumn::setFieldName(const QString &name)
{
    m_fieldName = name;
    m_view->columnsChanged();
}

void TGridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    m_view->columnsChanged();
}

void TGridColumn::setWidth(int width)
{
    m_width = qMax(width, m_minWidth);
    if (!m_view->m_applying)
        m_view->columnsChanged();
}

void TGridColumn::setMinWidth(int width)
{
    m_minWidth = width;
    if (m_width < width)
        setWidth(width);
}

void TGridColumn::setVisible(bool visible)
{
    m_visible = visible;
    m_view->columnsChanged();
}

int TGridColumn::position() const
{
    return int(m_view->m_order.indexOf(const_cast<TGridColumn *>(this)));
}

void TGridColumn::setFooterKind(SummaryKind kind)
{
    m_footer = kind;
    m_view->columnsChanged();
}

// ---------------------------------------------------------------- model

TDataSetModel::TDataSetModel(TGridView *view, QObject *parent) : QAbstractTableModel(parent), m_view(view) {}

void TDataSetModel::setDataSet(db::DataSet *dataSet)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet, &db::DataSet::opened, this, &TDataSetModel::reset)
                      << connect(dataSet, &db::DataSet::closed, this, &TDataSetModel::reset)
                      << connect(dataSet, &db::DataSet::rowsFetched, this, &TDataSetModel::onFetched)
                      << connect(dataSet, &db::DataSet::rowInserted, this, &TDataSetModel::onInserted)
                      << connect(dataSet, &db::DataSet::rowRemoved, this, &TDataSetModel::onRemoved)
                      << connect(dataSet, &db::DataSet::rowChanged, this, &TDataSetModel::onRowChanged)
                      << connect(dataSet, &db::DataSet::stateChanged, this,
                                 [this] { if (m_dataSet && m_dataSet->recNo() >= 0) onRowChanged(m_dataSet->recNo()); })
                      << connect(dataSet, &db::DataSet::dataChanged, this, [this](int row) {
                             if (row < 0)
                                 reset();
                             else
                                 onRowChanged(row);
                         })
                      << connect(dataSet, &QObject::destroyed, this, [this] {
                             beginResetModel();
                             m_rows = 0;
                             endResetModel();
                         });
    }
    m_rows = dataSet && dataSet->isActive() ? dataSet->recordCount() : 0;
    m_fieldIndex.clear();
    endResetModel();
}

void TDataSetModel::reset()
{
    beginResetModel();
    m_rows = m_dataSet && m_dataSet->isActive() ? m_dataSet->recordCount() : 0;
    m_fieldIndex.clear();
    endResetModel();
}

void TDataSetModel::onFetched(int first, int count)
{
    if (!m_dataSet || first != m_rows || m_dataSet->recordCount() != m_rows + count) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_rows += count;
    endInsertRows();
}

void TDataSetModel::onInserted(int row)
{
    if (!m_dataSet || m_dataSet->recordCount() != m_rows + 1 || row > m_rows) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    ++m_rows;
    endInsertRows();
}

void TDataSetModel::onRemoved(int row)
{
    if (!m_dataSet || m_dataSet->recordCount() != m_rows - 1 || row >= m_rows) {
        reset();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_rows;
    endRemoveRows();
}

void TDataSetModel::onRowChanged(int row)
{
    if (row < 0 || row >= m_rows || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TDataSetModel::columnsChanged()
{
    beginResetModel();
    m_fieldIndex.clear();
    endResetModel();
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view->columnCount();
}

int TDataSetModel::fieldIndex(int column) const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return -1;
    if (m_fieldIndex.size() != m_view->columnCount()) {
        auto &cache = const_cast<QVector<int> &>(m_fieldIndex);
        cache.clear();
        const QStringList names = m_dataSet->fieldNames();
        for (TGridColumn *c : m_view->columns()) {
            int at = -1;
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).compare(c->fieldName(), Qt::CaseInsensitive) == 0) {
                    at = i;
                    break;
                }
            cache << at;
        }
    }
    return m_fieldIndex.value(column, -1);
}

QVariant TDataSetModel::value(int row, int column) const
{
    const int f = fieldIndex(column);
    if (f < 0 || row < 0 || row >= m_rows || row >= m_dataSet->recordCount())
        return QVariant();
    return m_dataSet->valueAt(row, f);
}

QString TDataSetModel::formatFor(int column, const QVariant &value) const
{
    TGridColumn *c = m_view->column(column);
    if (c && !c->displayFormat.isEmpty())
        return c->displayFormat;
    const int f = fieldIndex(column);
    if (f >= 0 && !m_dataSet->field(f).displayFormat.isEmpty())
        return m_dataSet->field(f).displayFormat;
    // The dataset's default formats (set when the screen is prepared).
    switch (value.metaType().id()) {
    case QMetaType::QDate: return m_dataSet->property("DisplayFormatDate").toString();
    case QMetaType::QTime: return m_dataSet->property("DisplayFormatTime").toString();
    case QMetaType::QDateTime: return m_dataSet->property("DateTimeDisplayFormat").toString();
    default: return QString();
    }
}

QString TDataSetModel::text(int row, int column) const
{
    const QVariant v = value(row, column);
    TGridColumn *c = m_view->column(column);
    return displayText(v, c ? c->properties : EditorProperties(), formatFor(column, v));
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    TGridColumn *c = m_view->column(index.column());
    if (!c)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (c->properties.kind == EditorKind::CheckBox)
            return QVariant();
        return text(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::CheckStateRole:
        if (c->properties.kind != EditorKind::CheckBox)
            return QVariant();
        {
            const QVariant v = value(index.row(), index.column());
            const QString s = v.toString().toUpper();
            const bool on = s == QLatin1String("T") || s == QLatin1String("Y") || s == QLatin1String("TRUE")
                            || (isNumeric(v) && toNumber(v) != 0) || (v.metaType().id() == QMetaType::Bool && v.toBool());
            return on ? Qt::Checked : Qt::Unchecked;
        }
    case Qt::ToolTipRole:
        return m_view->cellHints ? QVariant(text(index.row(), index.column())) : QVariant();
    case Qt::TextAlignmentRole:
        return isNumeric(value(index.row(), index.column())) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                             : QVariant();
    case EditorPropertiesRole:
        return QVariant::fromValue(c->properties);
    default:
        return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (TGridColumn *c = m_view->column(section))
            return c->caption();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    TGridColumn *c = m_view->column(index.column());
    if (!c || c->readOnly || c->properties.readOnly || fieldIndex(index.column()) < 0)
        return f;
    if (m_dataSet->field(fieldIndex(index.column())).readOnly)
        return f;
    if (c->properties.kind == EditorKind::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = fieldIndex(index.column());
    if (f < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    if (m_dataSet->recNo() != index.row())
        m_dataSet->moveTo(index.row());
    if (!m_dataSet->isEditing())
        m_dataSet->edit();
    m_dataSet->field(f).setValue(v);
    onRowChanged(index.row());
    return true;
}

bool TDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->isActive() && !m_dataSet->isAllFetched();
}

void TDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    int slice = fetchSlice;
    if (slice <= 0) {
        auto *sql = qobject_cast<db::SqlDataSet *>(m_dataSet.data());
        slice = sql && sql->fetchSize > 0 ? sql->fetchSize : 50;
    }
    m_dataSet->fetchMore(slice);
    // With the dataset's controls disabled no signal came: catch up here.
    if (m_dataSet->recordCount() != m_rows)
        onFetched(m_rows, m_dataSet->recordCount() - m_rows);
}

// ---------------------------------------------------------------- view

TGridView::TGridView(QObject *self) : m_self(self)
{
    m_model = new TDataSetModel(this, self);
}

TGridView::~TGridView() = default;

TGrid *TGridView::grid() const
{
    for (QWidget *w = const_cast<QWidget *>(widget())->parentWidget(); w; w = w->parentWidget())
        if (auto *g = qobject_cast<TGrid *>(w))
            return g;
    return nullptr;
}

void TGridView::setDataSet(db::DataSet *dataSet)
{
    QObject::disconnect(m_cursorConnection);
    m_model->setDataSet(dataSet);
    if (dataSet) {
        m_cursorConnection = QObject::connect(dataSet, &db::DataSet::currentRowChanged, m_self,
                                              [this](int) { followDataSet(); });
        followDataSet();
    }
    applyColumns();
}

void TGridView::followDataSet()
{
    db::DataSet *ds = dataSet();
    if (!ds || m_following)
        return;
    m_following = true;
    setFocusedRow(ds->isActive() ? ds->recNo() : -1);
    m_following = false;
}

void TGridView::focusedRowChangedByUser(int row)
{
    db::DataSet *ds = dataSet();
    if (m_following || !ds || !ds->isActive() || row < 0 || row == ds->recNo())
        return;
    m_following = true;
    try {
        ds->moveTo(row);
    } catch (...) {
        // Leaving the row failed (a pending edit that could not be
        // posted): the dataset stays where it is and so does the view. The
        // error has been reported by the database error handler.
        m_following = false;
        followDataSet();
        return;
    }
    m_following = false;
}

TGridColumn *TGridView::addColumn(const QString &fieldName, const QString &caption, int width, int tag)
{
    auto *c = new TGridColumn(this, fieldName);
    c->m_caption = caption;
    c->m_width = width;
    c->m_tag = tag;
    c->setObjectName(QStringLiteral("col") + name() + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_')));
    m_columns << c;
    m_order << c;
    columnsChanged();
    return c;
}

void TGridView::removeColumn(TGridColumn *column)
{
    if (!m_columns.removeOne(column))
        return;
    m_order.removeOne(column);
    column->deleteLater();
    columnsChanged();
}

void TGridView::clearColumns()
{
    for (TGridColumn *c : std::as_const(m_columns))
        c->deleteLater();
    m_columns.clear();
    m_order.clear();
    columnsChanged();
}

TGridColumn *TGridView::columnByFieldName(const QString &fieldName) const
{
    for (TGridColumn *c : m_columns)
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QList<TGridColumn *> TGridView::orderedColumns() const
{
    return m_order;
}

QList<TGridColumn *> TGridView::visibleColumns() const
{
    QList<TGridColumn *> out;
    for (TGridColumn *c : m_order)
        if (c->isVisible())
            out << c;
    return out;
}

void TGridView::moveColumn(TGridColumn *column, int position)
{
    if (!m_order.contains(column))
        return;
    m_order.removeOne(column);
    m_order.insert(qBound(0, position, int(m_order.size())), column);
    if (!m_applying)
        applyColumns();
}

void TGridView::bestFitColumns()
{
    const QFontMetrics fm(widget()->font());
    for (int i = 0; i < columnCount(); ++i) {
        TGridColumn *c = m_columns.at(i);
        int w = fm.horizontalAdvance(c->caption()) + 16;
        for (int row = 0; row < m_model->rowCount(); ++row)
            w = qMax(w, fm.horizontalAdvance(m_model->text(row, i)) + 12);
        c->m_width = qMax(w, c->minWidth());
    }
    applyColumns();
}

bool TGridView::trimFilterMru()
{
    if (filterMru.size() < filterMruMaxCount + 2)
        return false;
    while (filterMru.size() > filterMruMaxCount)
        filterMru.removeLast();
    return true;
}

bool TGridView::hasFooterSummaries() const
{
    for (TGridColumn *c : m_columns)
        if (c->footerKind() != SummaryKind::None)
            return true;
    return false;
}

QVariant TGridView::footerValue(const TGridColumn *column) const
{
    const int col = int(m_columns.indexOf(const_cast<TGridColumn *>(column)));
    if (col < 0 || column->footerKind() == SummaryKind::None)
        return QVariant();
    const int rows = m_model->rowCount();
    if (column->footerKind() == SummaryKind::Count)
        return rows;
    double sum = 0, lo = 0, hi = 0;
    int n = 0;
    for (int row = 0; row < rows; ++row) {
        const QVariant v = m_model->value(row, col);
        if (!isNumeric(v))
            continue;
        const double d = toNumber(v);
        lo = n == 0 ? d : qMin(lo, d);
        hi = n == 0 ? d : qMax(hi, d);
        sum += d;
        ++n;
    }
    switch (column->footerKind()) {
    case SummaryKind::Sum: return sum;
    case SummaryKind::Min: return n ? QVariant(lo) : QVariant();
    case SummaryKind::Max: return n ? QVariant(hi) : QVariant();
    case SummaryKind::Average: return n ? QVariant(sum / n) : QVariant();
    default: return QVariant();
    }
}

QString TGridView::footerText(const TGridColumn *column) const
{
    const QVariant v = footerValue(column);
    if (!v.isValid())
        return QString();
    if (column->footerKind() == SummaryKind::Count)
        return QString::number(v.toInt());
    const int decimals = column->properties.decimals >= 0 ? column->properties.decimals : 2;
    return QString::number(v.toDouble(), 'f', decimals);
}

void TGridView::columnsChanged()
{
    if (m_applying)
        return;
    m_model->columnsChanged();
    applyColumns();
}

QByteArray TGridView::storeToStream(unsigned options) const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(kLayoutFormat));
    root.insert(QStringLiteral("version"), kLayoutVersion);
    root.insert(QStringLiteral("kind"), viewKind() == Kind::Table ? QStringLiteral("table") : QStringLiteral("card"));
    QJsonArray cols;
    for (TGridColumn *c : m_order) {
        QJsonObject o;
        o.insert(QStringLiteral("field"), c->fieldName());
        o.insert(QStringLiteral("width"), c->width());
        o.insert(QStringLiteral("visible"), c->isVisible());
        o.insert(QStringLiteral("hiddenInCustomization"), c->hiddenInCustomization);
        if (options & StoreSummary)
            o.insert(QStringLiteral("footer"), summaryName(c->footerKind()));
        cols.append(o);
    }
    root.insert(QStringLiteral("columns"), cols);
    if (!sortFieldName.isEmpty()) {
        root.insert(QStringLiteral("sortField"), sortFieldName);
        root.insert(QStringLiteral("sortOrder"), sortOrder == Qt::AscendingOrder ? QStringLiteral("asc")
                                                                                 : QStringLiteral("desc"));
    }
    if (options & StoreFilter) {
        root.insert(QStringLiteral("filter"), filterText);
        root.insert(QStringLiteral("filterMru"), QJsonArray::fromStringList(filterMru));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void TGridView::restoreFromStream(const QByteArray &stream, unsigned options)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stream, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw LayoutError("the grid layout is not readable");
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kLayoutFormat)
        || root.value(QStringLiteral("version")).toInt() != kLayoutVersion)
        throw LayoutError("the grid layout is not a layout of this program");
    const QString kind = viewKind() == Kind::Table ? QStringLiteral("table") : QStringLiteral("card");
    if (root.value(QStringLiteral("kind")).toString() != kind)
        throw LayoutError("the grid layout belongs to another kind of view");
    const QJsonArray cols = root.value(QStringLiteral("columns")).toArray();
    for (const QJsonValue &v : cols)
        if (!v.isObject() || v.toObject().value(QStringLiteral("field")).toString().isEmpty())
            throw LayoutError("the grid layout has a column without a field");

    m_applying = true;
    QList<TGridColumn *> order;
    for (const QJsonValue &v : cols) {
        const QJsonObject o = v.toObject();
        const QString field = o.value(QStringLiteral("field")).toString();
        TGridColumn *c = columnByFieldName(field);
        if (!c || order.contains(c)) {
            // Children are created, never deleted: a column the layout
            // knows and the screen does not comes back without a caption.
            c = new TGridColumn(this, field);
            c->setObjectName(QStringLiteral("col") + name() + field);
            m_columns << c;
            m_order << c;
        }
        c->m_width = qMax(o.value(QStringLiteral("width")).toInt(c->width()), c->minWidth());
        c->m_visible = o.value(QStringLiteral("visible")).toBool(c->isVisible());
        c->hiddenInCustomization = o.value(QStringLiteral("hiddenInCustomization")).toBool(false);
        if (options & StoreSummary)
            c->m_footer = summaryFromName(o.value(QStringLiteral("footer")).toString());
        order << c;
    }
    for (TGridColumn *c : std::as_const(m_order))
        if (!order.contains(c))
            order << c;
    m_order = order;
    sortFieldName = root.value(QStringLiteral("sortField")).toString();
    sortOrder = root.value(QStringLiteral("sortOrder")).toString() == QLatin1String("desc") ? Qt::DescendingOrder
                                                                                            : Qt::AscendingOrder;
    if (options & StoreFilter) {
        filterText = root.value(QStringLiteral("filter")).toString();
        filterMru.clear();
        for (const QJsonValue &v : root.value(QStringLiteral("filterMru")).toArray())
            filterMru << v.toString();
    }
    m_applying = false;
    m_model->columnsChanged();
    applyColumns();
}

// ---------------------------------------------------------------- table view

// The footer row under a table view: the summary of each column, drawn
// under the column's section.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TGridDBTableView *view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        QHeaderView *header = m_view->horizontalHeader();
        const int left = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (int i = 0; i < m_view->columnCount(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = m_view->footerCellText(m_view->column(i));
            if (text.isEmpty())
                continue;
            const QRect cell(left + header->sectionViewportPosition(i) + 2, 0, header->sectionSize(i) - 6, height());
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    TGridDBTableView *m_view;
};

TGridDBTableView::TGridDBTableView(const QString &name, QWidget *parent)
    : QTableView(parent), TGridView(this), m_delegate(new TGridEditorDelegate(this)), m_footer(new TGridFooter(this))
{
    setObjectName(name);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    m_footer->hide();
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (m_applying)
            return;
        QList<TGridColumn *> order;
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual)
            if (TGridColumn *c = column(horizontalHeader()->logicalIndex(visual)))
                order << c;
        m_applying = true;
        for (int i = 0; i < order.size(); ++i)
            moveColumn(order.at(i), i);
        m_applying = false;
        updateFooter();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applying)
            return;
        if (TGridColumn *c = column(logical)) {
            m_applying = true;
            c->setWidth(size);
            m_applying = false;
            if (c->width() != size)
                setColumnWidth(logical, c->width());
        }
        updateFooter();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TGridDBTableView::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TGridDBTableView::updateFooter);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        followDataSet();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TGridDBTableView::updateFooter);
}

void TGridDBTableView::applyColumns()
{
    m_applying = true;
    QHeaderView *header = horizontalHeader();
    const QList<TGridColumn *> order = orderedColumns();
    for (int i = 0; i < order.size(); ++i) {
        const int logical = int(columns().indexOf(order.at(i)));
        if (logical < 0 || logical >= header->count())
            continue;
        const int from = header->visualIndex(logical);
        if (from != i)
            header->moveSection(from, i);
        setColumnWidth(logical, order.at(i)->width());
        setColumnHidden(logical, !order.at(i)->isVisible());
    }
    m_applying = false;
    updateFooter();
}

void TGridDBTableView::updateFooter()
{
    const bool show = hasFooterSummaries();
    const int h = show ? fontMetrics().height() + 8 : 0;
    setViewportMargins(0, 0, 0, h);
    m_footer->setVisible(show);
    if (show) {
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(vp.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                              vp.bottom() + 1, vp.width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0), h);
        m_footer->update();
    }
}

void TGridDBTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFooter();
}

void TGridDBTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx)
        m_footer->update();
}

int TGridDBTableView::focusedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TGridDBTableView::setFocusedRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        if (row < 0)
            selectionModel()->clearCurrentIndex();
        return;
    }
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, qMax(0, col)));
}

void TGridDBTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && (!previous.isValid() || current.row() != previous.row()))
        focusedRowChangedByUser(current.row());
}

// ---------------------------------------------------------------- card view

namespace {

// Paints one card: a line "caption: text" per visible column.
class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(TGridDBCardView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        const QRect r = option.rect.adjusted(3, 3, -3, -3);
        p->fillRect(r, (option.state & QStyle::State_Selected) ? option.palette.highlight() : option.palette.base());
        p->setPen(option.palette.mid().color());
        p->drawRect(r);
        p->setPen((option.state & QStyle::State_Selected) ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
        const int lh = option.fontMetrics.height() + 2;
        int y = r.top() + 4;
        for (TGridColumn *c : m_view->visibleColumns()) {
            const int col = int(m_view->columns().indexOf(c));
            const QString line = c->caption() + QStringLiteral(": ") + m_view->dataModel()->text(index.row(), col);
            p->drawText(QRect(r.left() + 6, y, r.width() - 12, lh), Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(line, Qt::ElideRight, r.width() - 12));
            y += lh;
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int lines = qMax(1, int(m_view->visibleColumns().size()));
        return QSize(m_view->cardWidth, lines * (option.fontMetrics.height() + 2) + 14);
    }

private:
    TGridDBCardView *m_view;
};

} // namespace

TGridDBCardView::TGridDBCardView(const QString &name, QWidget *parent) : QListView(parent), TGridView(this)
{
    setObjectName(name);
    setModel(m_model);
    setItemDelegate(new CardDelegate(this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followDataSet(); });
}

void TGridDBCardView::applyColumns()
{
    doItemsLayout();
    viewport()->update();
}

int TGridDBCardView::focusedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TGridDBCardView::setFocusedRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, 0));
}

void TGridDBCardView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    if (current.isValid() && (!previous.isValid() || current.row() != previous.row()))
        focusedRowChangedByUser(current.row());
}

// ---------------------------------------------------------------- grid

TGrid::TGrid(const QString &name, QWidget *parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    setObjectName(name);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

TGridDBTableView *TGrid::addTableView(const QString &name)
{
    auto *v = new TGridDBTableView(name, this);
    addView(v);
    return v;
}

TGridDBCardView *TGrid::addCardView(const QString &name)
{
    auto *v = new TGridDBCardView(name, this);
    addView(v);
    return v;
}

void TGrid::addView(TGridView *view)
{
    m_views << view;
    m_stack->addWidget(view->widget());
    if (!m_active)
        setActiveView(view);
}

TGridView *TGrid::view(const QString &name) const
{
    for (TGridView *v : m_views)
        if (v->name() == name)
            return v;
    return nullptr;
}

void TGrid::setActiveView(TGridView *view)
{
    if (!m_views.contains(view))
        return;
    m_active = view;
    m_stack->setCurrentWidget(view->widget());
}

TGridView *asGridView(QObject *object)
{
    if (auto *t = qobject_cast<TGridDBTableView *>(object))
        return t;
    if (auto *c = qobject_cast<TGridDBCardView *>(object))
        return c;
    return nullptr;
}

} // namespace ui
