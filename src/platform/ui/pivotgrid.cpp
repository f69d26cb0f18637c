/*
 * Groups the rows of a dataset by the texts of chosen fields and shows summarised figures in a
 * table, with totals, while the user drags fields between areas. Data flows one way: readRows
 * copies the dataset's values and texts, compute filters, groups and sorts them into row keys,
 * data columns and cells, and fillTable draws those results. The setters change a field and then
 * rerun only the later stages they affect, so regrouping does not read the dataset again.
 * Drill-down, the popup menu and the export read the results of the last compute, and the layout
 * stream saves and restores the field settings.
 */
#include "platform/ui/pivotgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

const QString kGrandTotal = QStringLiteral("Grand Total");
// Put after each part of a group key, so that the parts "ab", "c" and "a", "bc" make different
// keys.
const QChar kKeySeparator(0x1f);

// The name serves both as the area widget's object name and as its key in m_areas, so the two have
// to stay the same.
QString areaName(PivotArea area)
{
    switch (area) {
    case PivotArea::Filter:
        return QStringLiteral("FilterArea");
    case PivotArea::Column:
        return QStringLiteral("ColumnArea");
    case PivotArea::Row:
        return QStringLiteral("RowArea");
    case PivotArea::Data:
        return QStringLiteral("DataArea");
    case PivotArea::None:
        break;
    }
    return QStringLiteral("FieldList");
}

bool isDecimal(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<db::Decimal>();
}

bool isWhole(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

// Orders two values of a field: numbers by size, dates by time, the rest
// by text.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Nulls come before everything else and equal one another, which keeps the order consistent
    // for the sorts that use it.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Two decimals are compared exactly. A decimal against another kind of number goes through
    // double below.
    if (isDecimal(a) && isDecimal(b)) {
        const auto c = a.value<db::Decimal>() <=> b.value<db::Decimal>();
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const bool na = isDecimal(a) || isWhole(a) || isFloating(a);
    const bool nb = isDecimal(b) || isWhole(b) || isFloating(b);
    if (na && nb) {
        const double x = isDecimal(a) ? a.value<db::Decimal>().toDouble() : a.toDouble();
        const double y = isDecimal(b) ? b.value<db::Decimal>().toDouble() : b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    // Also the last resort for values of different kinds, such as a date against a text. Case is
    // ignored, so "abc" and "ABC" compare as equal here although they form separate groups.
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// One cell's figure while the rows are read.
struct Accumulator {
    qint64 count = 0;
    // Decimals and whole numbers are summed exactly, apart from floating values, so 0.10 and 0.20
    // give exactly 0.30. The two sums are joined only when a result is asked for.
    db::Decimal exactSum;
    double floatSum = 0;
    bool floating = false;
    bool numeric = false;
    QVariant min, max;

    // Nulls are left out of every figure, the count included. Minimum and maximum are kept for any
    // kind of value, so they work for dates and texts that add nothing to the sums.
    void add(const QVariant &v)
    {
        if (v.isNull())
            return;
        ++count;
        if (isDecimal(v)) {
            exactSum += v.value<db::Decimal>();
            numeric = true;
        } else if (isWhole(v)) {
            exactSum += db::Decimal(v.toLongLong());
            numeric = true;
        } else if (isFloating(v)) {
            floatSum += v.toDouble();
            floating = numeric = true;
        }
        if (!min.isValid() || compareValues(v, min) < 0)
            min = v;
        if (!max.isValid() || compareValues(v, max) > 0)
            max = v;
    }

    QVariant sum() const
    {
        // One floating value is enough to make the whole sum a double; without any, the sum stays
        // a Decimal.
        if (floating)
            return floatSum + exactSum.toDouble();
        return QVariant::fromValue(exactSum);
    }

    QVariant result(SummaryKind kind) const
    {
        switch (kind) {
        case SummaryKind::Count:
            return count;
        case SummaryKind::Min:
            return min;
        case SummaryKind::Max:
            return max;
        case SummaryKind::Average:
            // Without a numeric value there is no average, and the check on count also prevents a
            // division by zero.
            if (!count || !numeric)
                return QVariant();
            if (floating)
                return (floatSum + exactSum.toDouble()) / double(count);
            // The second argument is at least 4: a sum of scale 0 or 2 passes 4, one of scale 3
            // passes 5.
            return QVariant::fromValue(exactSum.dividedBy(db::Decimal(count), std::max(exactSum.scale(), 2) + 2));
        case SummaryKind::Sum:
        case SummaryKind::None:
            break;
        }
        if (!numeric)
            return count ? QVariant() : QVariant();
        return sum();
    }
};

// Reads the number of decimals off a display mask: "#,##0.00" gives 2, "0.0#" gives 2 and "0"
// gives 0. Only an empty mask takes the fallback. Counting stops at the first character after the
// point that is neither 0 nor #.
int maskDecimals(const QString &mask, int fallback)
{
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return mask.isEmpty() ? fallback : 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < mask.size() && (mask[i] == QLatin1Char('0') || mask[i] == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

QString escaped(QString text)
{
    // Backslashes are doubled first; done later, this would also double the ones that the other
    // replacements add. The characters replaced here are those that separate fields, lines and
    // excluded values in the layout stream.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QChar(0x1e), QStringLiteral("\\r"));
    return text;
}

QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it stands.
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Taking the next character here moves the loop past it, so an escaped backslash followed
        // by "t" comes back as a backslash and a "t", not as a tab.
        const QChar c = text[++i];
        out += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('r') ? QChar(0x1e) : c;
    }
    return out;
}

} // namespace

// --- field headers and areas

TPivotFieldHeader::TPivotFieldHeader(TPivotGrid *grid, const QString &fieldName, const QString &caption,
                                     bool withFilter, QWidget *parent)
    : QFrame(parent), m_grid(grid), m_fieldName(fieldName)
{
    // The object names are built from the field name, so they stay the same when the caption
    // changes.
    setObjectName(QStringLiteral("hdr") + fieldName);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::OpenHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 2, 1);
    layout->setSpacing(2);
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + fieldName);
    layout->addWidget(label);
    if (withFilter) {
        m_filter = new QToolButton(this);
        m_filter->setObjectName(QStringLiteral("btnFilter") + fieldName);
        m_filter->setArrowType(Qt::DownArrow);
        m_filter->setAutoRaise(true);
        m_filter->setToolTip(QStringLiteral("Filter"));
        // The field is passed on by name and looked up again in the grid, so the header holds no
        // pointer to a TPivotField.
        connect(m_filter, &QToolButton::clicked, this, [this] { m_grid->showFilterMenu(m_fieldName); });
    }
    if (m_filter)
        layout->addWidget(m_filter);
}

void TPivotFieldHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

// A drag starts only once the mouse has moved the platform's drag distance from the press, so a
// plain click does not start one. Only the field name travels with the drag.
void TPivotFieldHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kPivotFieldMime), m_fieldName.toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // exec waits here until the drop is over, while this header is still running its own event.
    // The header must not be deleted during that time, which is why dropEvent queues its change.
    drag->exec(Qt::MoveAction);
}

TPivotAreaWidget::TPivotAreaWidget(TPivotGrid *grid, PivotArea area, const QString &hint, QWidget *parent)
    : QFrame(parent), m_grid(grid), m_area(area)
{
    setObjectName(areaName(area));
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setToolTip(hint);
    setMinimumHeight(26);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(3);
    m_hint = new QLabel(hint, this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setEnabled(false);
    m_row->addWidget(m_hint);
    // The hint and this stretch stay in the row for good; rebuildHeaders inserts the headers in
    // front of them.
    m_row->addStretch(1);
}

// Counts the headers whose centre lies at or left of the pointer. With centres at 30 and 90, x =
// 50 gives 1 and x = 120 gives 2. The stretch and the hint are not counted, so an empty area gives
// 0.
int TPivotAreaWidget::dropIndexAt(const QPoint &pos) const
{
    int index = 0;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget *w = m_row->itemAt(i)->widget();
        if (!w || w == m_hint)
            continue;
        if (pos.x() < w->geometry().center().x())
            return index;
        ++index;
    }
    return index;
}

void TPivotAreaWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kPivotFieldMime)))
        event->acceptProposedAction();
}

void TPivotAreaWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kPivotFieldMime)))
        event->acceptProposedAction();
}

void TPivotAreaWidget::dropEvent(QDropEvent *event)
{
    const QString name = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kPivotFieldMime)));
    // Data without a name, or naming a field this grid does not have, is ignored, for example a
    // header dragged from another grid with different fields.
    if (name.isEmpty() || !m_grid->field(name))
        return;
    event->acceptProposedAction();
    const int index = dropIndexAt(event->position().toPoint());
    // Let the drag finish before the header it came from is rebuilt.
    QMetaObject::invokeMethod(
        m_grid, [grid = m_grid, name, area = m_area, index] { grid->setFieldArea(name, area, index); },
        Qt::QueuedConnection);
}

// --- the grid

TPivotGrid::TPivotGrid(const QString &name, QWidget *parent) : QWidget(parent)
{
    // All five areas have to be in m_areas before any field is added, because rebuildHeaders uses
    // each area widget without checking for null.
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_fieldList = new TPivotAreaWidget(this, PivotArea::None, QStringLiteral("Fields not shown"), this);
    m_areas.insert(areaName(PivotArea::None), m_fieldList);
    layout->addWidget(m_fieldList);
    auto *filter = new TPivotAreaWidget(this, PivotArea::Filter, QStringLiteral("Drop Filter Fields Here"), this);
    m_areas.insert(filter->objectName(), filter);
    layout->addWidget(filter);
    auto *top = new QHBoxLayout;
    auto *data = new TPivotAreaWidget(this, PivotArea::Data, QStringLiteral("Drop Data Items Here"), this);
    auto *column = new TPivotAreaWidget(this, PivotArea::Column, QStringLiteral("Drop Column Fields Here"), this);
    m_areas.insert(data->objectName(), data);
    m_areas.insert(column->objectName(), column);
    top->addWidget(data, 1);
    top->addWidget(column, 2);
    layout->addLayout(top);
    auto *row = new TPivotAreaWidget(this, PivotArea::Row, QStringLiteral("Drop Row Fields Here"), this);
    m_areas.insert(row->objectName(), row);
    layout->addWidget(row);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("PivotTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->verticalHeader()->hide();
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_table, 1);
    m_filterMenu = new QMenu(this);
    m_filterMenu->setObjectName(QStringLiteral("pumnuFieldFilter"));
    connect(m_table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_table->indexAt(pos);
        // The hit is stored before the menu opens, so that the menu's actions can ask which cell
        // they are for. A click outside the cells gives row and column -1, which hitAt accepts.
        m_lastHit = hitAt(index.row(), index.column());
        if (m_popup)
            m_popup->popup(m_table->viewport()->mapToGlobal(pos));
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &TPivotGrid::cellDoubleClicked);
}

// The fields are plain structures without a Qt parent, so the grid frees them itself; the widgets
// go with their parent.
TPivotGrid::~TPivotGrid()
{
    qDeleteAll(m_fields);
}

void TPivotGrid::setDataSet(db::DataSet *dataSet)
{
    // Without this the former dataset would go on refreshing or emptying the grid whenever it
    // opens or closes.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (!dataSet)
        return;
    connect(dataSet, &db::DataSet::opened, this, [this] { refresh(); });
    // Only the rows read are dropped; the fields keep their places, so opening the dataset again
    // shows the same arrangement. Fields may still hold their old column numbers, but with a row
    // count of 0 compute looks up no value by them.
    connect(dataSet, &db::DataSet::closed, this, [this] {
        m_texts.clear();
        m_values.clear();
        m_rowCountRead = 0;
        compute();
    });
    if (m_fields.isEmpty() && dataSet->isActive())
        for (const db::FieldDef &def : dataSet->fieldDefs())
            addField(def.name);
    refresh();
}

// Adds the field to the list and the headers only. Its dataset column is looked up in readRows, so
// a refresh is needed before it can show figures. The grid owns the field, and the pointer
// returned is good until clearFields or the grid's end.
TPivotField *TPivotGrid::addField(const QString &fieldName, const QString &caption)
{
    auto *f = new TPivotField;
    f->fieldName = fieldName;
    f->caption = caption.isEmpty() ? fieldName : caption;
    m_fields << f;
    rebuildHeaders();
    return f;
}

void TPivotGrid::clearFields()
{
    qDeleteAll(m_fields);
    m_fields.clear();
    rebuildHeaders();
    // Needed even with no fields left: m_dataColumns still points at the fields just deleted until
    // compute builds it anew.
    compute();
}

// Names match without regard to case. If two fields share a name, the first one added is found.
TPivotField *TPivotGrid::field(const QString &fieldName) const
{
    for (TPivotField *f : m_fields)
        if (f->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

QList<TPivotField *> TPivotGrid::fieldsInArea(PivotArea area) const
{
    QList<TPivotField *> list;
    for (TPivotField *f : m_fields)
        if (f->visible && f->area == area)
            list << f;
    // The stable sort lets fields with equal indexes keep the order in which they were added,
    // which can happen after a restored layout.
    std::stable_sort(list.begin(), list.end(),
                     [](const TPivotField *a, const TPivotField *b) { return a->areaIndex < b->areaIndex; });
    return list;
}

// Closes the gaps left when a field leaves an area: indexes 0 and 2 become 0 and 1.
void TPivotGrid::renumber(PivotArea area)
{
    const QList<TPivotField *> list = fieldsInArea(area);
    for (int i = 0; i < list.size(); ++i)
        list[i]->areaIndex = i;
}

// Moves a field to a place in an area and numbers that area again. With A, B, C in the area,
// moving C to index 0 gives C, A, B with indexes 0, 1, 2.
void TPivotGrid::setFieldArea(const QString &fieldName, PivotArea area, int index)
{
    TPivotField *f = field(fieldName);
    if (!f)
        return;
    const PivotArea from = f->area;
    QList<TPivotField *> target = fieldsInArea(area);
    // The field is taken out first, so that a move within its own area does not list it twice. The
    // index then counts among the other fields.
    target.removeAll(f);
    f->area = area;
    // A negative index, or one past the end, places the field last.
    if (index < 0 || index > target.size())
        index = int(target.size());
    target.insert(index, f);
    for (int i = 0; i < target.size(); ++i)
        target[i]->areaIndex = i;
    if (from != area)
        renumber(from);
    rebuildHeaders();
    compute();
}

void TPivotGrid::setFieldCaption(const QString &fieldName, const QString &caption)
{
    if (TPivotField *f = field(fieldName)) {
        f->caption = caption;
        rebuildHeaders();
        // A caption changes no figure, so drawing the table again is enough and compute is not
        // needed.
        fillTable();
    }
}

void TPivotGrid::setFieldSummary(const QString &fieldName, SummaryKind kind)
{
    if (TPivotField *f = field(fieldName); f && f->summaryType != kind) {
        f->summaryType = kind;
        compute();
    }
}

// The width is a minimum: fillTable widens the column when its caption or a value needs more room.
void TPivotGrid::setFieldWidth(const QString &fieldName, int width)
{
    if (TPivotField *f = field(fieldName)) {
        f->width = width;
        fillTable();
    }
}

void TPivotGrid::setFieldExpanded(const QString &fieldName, bool expanded)
{
    if (TPivotField *f = field(fieldName); f && f->expanded != expanded) {
        f->expanded = expanded;
        compute();
    }
}

// The values are texts as textOf writes them, not raw values. compute applies the exclusions of a
// visible field whichever area it is in.
void TPivotGrid::setFieldExcluded(const QString &fieldName, const QSet<QString> &values)
{
    if (TPivotField *f = field(fieldName)) {
        f->excluded = values;
        compute();
    }
}

// Lists the distinct texts of a field over the rows read, in the order of their raw values. Rows
// that filters leave out count too, so the filter menu can still offer an excluded value for
// ticking again.
QStringList TPivotGrid::fieldValues(const QString &fieldName) const
{
    const TPivotField *f = field(fieldName);
    if (!f || f->column < 0 || f->column >= m_texts.size())
        return {};
    QHash<QString, int> firstRow;
    // insert replaces an earlier entry, so each text ends up with the last row that shows it. That
    // row supplies the raw value for sorting, which puts 9 before 10 and orders dates by time
    // rather than by their day digits.
    for (int r = 0; r < m_rowCountRead; ++r)
        firstRow.insert(m_texts[f->column][r], r);
    QStringList values = firstRow.keys();
    const QVariantList &raw = m_values[f->column];
    std::sort(values.begin(), values.end(), [&](const QString &a, const QString &b) {
        return compareValues(raw[firstRow[a]], raw[firstRow[b]]) < 0;
    });
    return values;
}

// Sets the flags directly and computes once, where setFieldExpanded would compute for every field
// changed.
void TPivotGrid::expandAll()
{
    for (TPivotField *f : m_fields)
        if (f->visible)
            f->expanded = true;
    compute();
}

void TPivotGrid::collapseAll()
{
    for (TPivotField *f : m_fields)
        if (f->visible)
            f->expanded = false;
    compute();
}

// Replaces every header with new ones from the current field settings. The old ones are deleted at
// once, so this must not run from within an event of one of them.
void TPivotGrid::rebuildHeaders()
{
    for (TPivotFieldHeader *h : std::as_const(m_headers))
        delete h;
    m_headers.clear();
    const PivotArea areas[] = {PivotArea::None, PivotArea::Filter, PivotArea::Column, PivotArea::Row, PivotArea::Data};
    for (PivotArea area : areas) {
        TPivotAreaWidget *w = m_areas.value(areaName(area));
        int at = 0;
        bool any = false;
        for (TPivotField *f : fieldsInArea(area)) {
            if (area == PivotArea::None && f->hiddenInList)
                continue;
            auto *h = new TPivotFieldHeader(this, f->fieldName, f->caption,
                                            area != PivotArea::None && area != PivotArea::Data, w);
            // Inserting from position 0 upwards keeps the headers in areaIndex order and ahead of
            // the hint and the stretch.
            w->row()->insertWidget(at++, h);
            // Stored in upper case because header looks names up that way, in line with field,
            // which ignores case.
            m_headers.insert(f->fieldName.toUpper(), h);
            any = true;
        }
        w->hint()->setVisible(!any);
    }
}

TPivotAreaWidget *TPivotGrid::areaWidget(PivotArea area) const
{
    return m_areas.value(areaName(area));
}

TPivotFieldHeader *TPivotGrid::header(const QString &fieldName) const
{
    return m_headers.value(fieldName.toUpper());
}

void TPivotGrid::showFilterMenu(const QString &fieldName)
{
    TPivotField *f = field(fieldName);
    if (!f)
        return;
    m_filterMenu->clear();
    const QString name = f->fieldName;
    for (const QString &value : fieldValues(name)) {
        QAction *a = m_filterMenu->addAction(value.isEmpty() ? QStringLiteral("(Blank)") : value);
        a->setCheckable(true);
        // Ticked before the signal is connected, so that filling the menu does not itself change
        // the filter and compute the grid once per value.
        a->setChecked(!f->excluded.contains(value));
        connect(a, &QAction::toggled, this, [this, name, value](bool on) {
            // The field is looked up again when the entry is toggled, since it may have been
            // removed after the menu was filled.
            TPivotField *g = field(name);
            if (!g)
                return;
            QSet<QString> excluded = g->excluded;
            if (on)
                excluded.remove(value);
            else
                excluded.insert(value);
            setFieldExcluded(name, excluded);
        });
    }
    TPivotFieldHeader *h = header(name);
    m_filterMenu->popup(h ? h->mapToGlobal(QPoint(0, h->height())) : QCursor::pos());
}

// This text is more than display: rows are grouped and filtered by it. Two times within the same
// minute, such as 10:15:05 and 10:15:40, give the same text and so fall into one group.
QString TPivotGrid::textOf(const TPivotField *, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    if (isDecimal(value))
        return value.value<db::Decimal>().toString();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return value.toString();
}

QString TPivotGrid::figureText(const TPivotField *f, const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    // A count is a plain number whatever the field's format, which is meant for the field's own
    // values.
    if (f->summaryType == SummaryKind::Count)
        return QString::number(value.toLongLong());
    if (isDecimal(value)) {
        const db::Decimal d = value.value<db::Decimal>();
        // Without a format a decimal shows its own scale, up to 4 places: a scale of 6 is shown
        // with 4 and a scale of 2 with 2. The mask, when there is one, decides alone.
        const int decimals = maskDecimals(f->displayFormat, std::min(d.scale(), 4));
        return d.toLocaleString(QLocale(), decimals, !f->displayFormat.isEmpty());
    }
    if (isFloating(value))
        return QLocale().toString(value.toDouble(), 'f', maskDecimals(f->displayFormat, 2));
    return textOf(f, value);
}

// Copies the dataset into lists by column, one of raw values for figures and sorting and one of
// texts for grouping and filtering. Only columns that a field uses are filled; the others stay
// empty.
void TPivotGrid::readRows()
{
    m_texts.clear();
    m_values.clear();
    m_rowCountRead = 0;
    // Column numbers from an earlier read may not fit the dataset as it is now. A field left at -1
    // is passed over by compute.
    for (TPivotField *f : m_fields)
        f->column = -1;
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    // All records have to be fetched before they are counted, or the grid could summarise only
    // part of them.
    m_dataSet->fetchAll();
    const int rows = m_dataSet->recordCount();
    const QVector<db::FieldDef> &defs = m_dataSet->fieldDefs();
    m_texts.resize(defs.size());
    m_values.resize(defs.size());
    for (TPivotField *f : m_fields) {
        for (int c = 0; c < defs.size(); ++c)
            if (defs[c].name.compare(f->fieldName, Qt::CaseInsensitive) == 0) {
                f->column = c;
                break;
            }
    }
    for (TPivotField *f : m_fields) {
        const int c = f->column;
        // When two fields name the same column, the second finds it already filled; reading it
        // again would append each row twice.
        if (c < 0 || !m_values[c].isEmpty())
            continue;
        QVariantList &values = m_values[c];
        QStringList &texts = m_texts[c];
        values.reserve(rows);
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            const QVariant v = m_dataSet->valueAt(r, c);
            values << v;
            texts << textOf(f, v);
        }
    }
    m_rowCountRead = rows;
}

// Reads the rows and then computes; compute alone would use the rows of the previous read. A grid
// without fields first takes one for each column of the open dataset.
void TPivotGrid::refresh()
{
    if (m_dataSet && m_dataSet->isActive() && m_fields.isEmpty())
        for (const db::FieldDef &def : m_dataSet->fieldDefs())
            addField(def.name);
    readRows();
    compute();
}

// Rebuilds the row keys, data columns and cells from the rows already read, in one pass over them.
// Each row that passes the filters is added to its own cell and to the totals it belongs to; the
// keys are sorted afterwards. It ends by drawing the table and raising pivotChanged.
void TPivotGrid::compute()
{
    // Gives the fields that really group: a collapsed field is still used, but those after it are
    // not. With Year, Month, Day and Month collapsed, the result is Year, Month, and the days are
    // added together. Fields without a dataset column are skipped.
    auto depthOf = [](const QList<TPivotField *> &list) {
        QList<TPivotField *> used;
        for (TPivotField *f : list) {
            if (f->column < 0)
                continue;
            used << f;
            if (!f->expanded)
                break;
        }
        return used;
    };
    const QList<TPivotField *> rowFields = depthOf(fieldsInArea(PivotArea::Row));
    const QList<TPivotField *> colFields = depthOf(fieldsInArea(PivotArea::Column));
    QList<TPivotField *> dataFields;
    for (TPivotField *f : fieldsInArea(PivotArea::Data))
        if (f->column >= 0)
            dataFields << f;
    // Picked once before the loop, so that fields excluding nothing cost no lookup per row.
    QList<const TPivotField *> filters;
    for (const TPivotField *f : m_fields)
        if (f->visible && f->column >= 0 && !f->excluded.isEmpty())
            filters << f;

    // Keys by their joined texts; each remembers its first row for sorting.
    QHash<QString, int> rowIndex, colIndex;
    // Keys are numbered in the order they are first met; rowFirst and rowKeys are indexed by that
    // number, and so are colFirst and colKeys.
    QList<int> rowFirst, colFirst;
    QList<QStringList> rowKeys, colKeys;
    struct CellAcc {
        QVector<Accumulator> acc;
        QVector<int> rows;
    };
    // (row key, column key); -1 stands for the total.
    QHash<quint64, CellAcc> cells;
    const int nData = int(dataFields.size());
    // Packs both numbers, each raised by one, into 64 bits so that the total's -1 becomes 0. Row 0
    // in the total column gives 1 in the upper half and 0 in the lower. Use the reference before
    // the next call, since inserting into the hash can move its entries.
    auto cellOf = [&](int r, int c) -> CellAcc & {
        const quint64 key = (quint64(quint32(r + 1)) << 32) | quint32(c + 1);
        auto it = cells.find(key);
        if (it == cells.end()) {
            it = cells.insert(key, CellAcc{});
            it->acc.resize(nData);
        }
        return *it;
    };
    auto keyOf = [&](const QList<TPivotField *> &fields, int row, QStringList *parts) {
        QString key;
        for (const TPivotField *f : fields) {
            const QString &t = m_texts[f->column][row];
            key += t;
            key += kKeySeparator;
            if (parts)
                *parts << t;
        }
        return key;
    };

    for (int row = 0; row < m_rowCountRead; ++row) {
        bool pass = true;
        for (const TPivotField *f : filters)
            if (f->excluded.contains(m_texts[f->column][row])) {
                pass = false;
                break;
            }
        if (!pass)
            continue;
        const QString rk = keyOf(rowFields, row, nullptr);
        auto ri = rowIndex.find(rk);
        // The separate parts are needed only for a key not met before, so they are collected here
        // and not for every row.
        if (ri == rowIndex.end()) {
            QStringList parts;
            keyOf(rowFields, row, &parts);
            ri = rowIndex.insert(rk, int(rowKeys.size()));
            rowKeys << parts;
            rowFirst << row;
        }
        const QString ck = keyOf(colFields, row, nullptr);
        auto ci = colIndex.find(ck);
        if (ci == colIndex.end()) {
            QStringList parts;
            keyOf(colFields, row, &parts);
            ci = colIndex.insert(ck, int(colKeys.size()));
            colKeys << parts;
            colFirst << row;
        }
        const int r = *ri, c = *ci;
        // The four cells a row counts in: its own, its row's total, its column's total and the
        // grand total. Totals are thus built from the rows themselves, which an average needs: the
        // mean of 2, 4 and 9 is 5, while averaging the group means 3 and 9 would give 6.
        const int targets[4][2] = {{r, c}, {r, -1}, {-1, c}, {-1, -1}};
        const int count = colFields.isEmpty() ? 2 : 4;
        for (int t = 0; t < 4; ++t) {
            // Odd positions in the table above are the ones with column -1, so just the row total
            // and the grand total are filled.
            if (count == 2 && t % 2 == 0)
                continue; // without column fields the row total is the only column
            CellAcc &cell = cellOf(targets[t][0], targets[t][1]);
            for (int d = 0; d < nData; ++d)
                cell.acc[d].add(m_values[dataFields[d]->column][row]);
            // Row numbers are kept for drillDownRows. They are the same for every data field, so a
            // row is listed even if one of its figures is null.
            cell.rows << row;
        }
    }

    // Returns key numbers in display order without moving the keys, so the numbers used in the
    // cells stay valid. Fields are compared from the outermost inwards, on the raw values of each
    // key's first row.
    auto order = [&](const QList<TPivotField *> &fields, const QList<int> &first) {
        QList<int> idx(first.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) {
            for (const TPivotField *f : fields) {
                const int cmp = compareValues(m_values[f->column][first[a]], m_values[f->column][first[b]]);
                if (cmp)
                    return cmp < 0;
            }
            return false;
        });
        return idx;
    };
    const QList<int> rowOrder = order(rowFields, rowFirst);
    const QList<int> colOrder = order(colFields, colFirst);

    m_rowLevels = int(rowFields.size());
    m_rowKeys.clear();
    for (int i : rowOrder)
        m_rowKeys << rowKeys[i];
    // The total is the last row and has a single part, so its label stands in the first label
    // column. The other methods rely on it being last.
    m_rowKeys << QStringList{kGrandTotal};
    m_dataColumns.clear();
    // Runs alongside m_dataColumns: the column key number behind each table column, with -1 for
    // the totals.
    QList<int> colIds;
    if (!colFields.isEmpty())
        for (int i : colOrder)
            for (TPivotField *f : dataFields) {
                m_dataColumns << DataColumn{colKeys[i], f, false};
                colIds << i;
            }
    for (TPivotField *f : dataFields) {
        // Without column fields the total columns are the only ones. Their key is then empty,
        // which makes dataColumnLabel show the field's caption in place of a grand total.
        m_dataColumns << DataColumn{colFields.isEmpty() ? QStringList() : QStringList{kGrandTotal}, f, true};
        colIds << -1;
    }
    m_cells.clear();
    m_cellRows.clear();
    m_cells.resize(m_rowKeys.size());
    m_cellRows.resize(m_rowKeys.size());
    for (int tr = 0; tr < m_rowKeys.size(); ++tr) {
        // Rows past the sorted keys, that is the last one, read the cells stored under -1.
        const int r = tr < rowOrder.size() ? rowOrder[tr] : -1;
        m_cells[tr].resize(m_dataColumns.size());
        m_cellRows[tr].resize(m_dataColumns.size());
        for (int dc = 0; dc < m_dataColumns.size(); ++dc) {
            // Must pack the numbers exactly as cellOf does. find is used here so that a
            // combination without rows is not created; its cell stays a null value and shows
            // blank, not zero.
            const quint64 key = (quint64(quint32(r + 1)) << 32) | quint32(colIds[dc] + 1);
            const auto it = cells.constFind(key);
            if (it == cells.constEnd())
                continue;
            // The accumulators lie in the order of dataFields, so the column's field gives the
            // slot to read. Each accumulator holds enough for any summary kind, and the kind is
            // chosen only here.
            const int d = int(dataFields.indexOf(m_dataColumns[dc].field));
            m_cells[tr][dc] = it->acc[d].result(m_dataColumns[dc].field->summaryType);
            m_cellRows[tr][dc] = it->rows;
        }
    }
    fillTable();
    emit pivotChanged();
}

int TPivotGrid::rowCount() const
{
    return int(m_rowKeys.size());
}

// With no row fields there is still one label column, where the grand total's label goes. Code
// that turns a table column into a data column has to subtract the same number.
int TPivotGrid::columnCount() const
{
    return std::max(m_rowLevels, 1) + int(m_dataColumns.size());
}

QString TPivotGrid::dataColumnLabel(int column) const
{
    if (column < 0 || column >= m_dataColumns.size())
        return QString();
    const DataColumn &dc = m_dataColumns[column];
    QStringList parts = dc.key;
    // The field's caption is added when the key alone would not tell columns apart, as with two
    // data fields under one key. A key "2024" and a field "Amount" then read "2024 - Amount".
    if (dc.key.isEmpty() || fieldsInArea(PivotArea::Data).size() > 1 || showDataHeaders)
        parts << dc.field->caption;
    return parts.join(QStringLiteral(" - "));
}

QStringList TPivotGrid::columnCaptions() const
{
    QStringList captions;
    const QList<TPivotField *> rows = fieldsInArea(PivotArea::Row);
    for (int i = 0; i < std::max(m_rowLevels, 1); ++i)
        captions << (i < m_rowLevels && i < rows.size() ? rows[i]->caption : QString());
    for (int c = 0; c < m_dataColumns.size(); ++c)
        captions << dataColumnLabel(c);
    return captions;
}

QString TPivotGrid::rowLabel(int row) const
{
    return row >= 0 && row < m_rowKeys.size() ? m_rowKeys[row].join(QStringLiteral(" - ")) : QString();
}

// The number of rows without the grand total.
int TPivotGrid::labelRowCount() const
{
    return std::max(0, int(m_rowKeys.size()) - 1);
}

// The column here counts from the first data column, unlike in cellText and cellValue, where it
// counts from the first table column. With two row levels, table column 3 is data column 1.
QVariant TPivotGrid::dataValue(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_dataColumns.size())
        return QVariant();
    return m_cells[row][column];
}

QString TPivotGrid::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rowKeys.size())
        return QString();
    const int levels = std::max(m_rowLevels, 1);
    if (column < levels) {
        const QStringList &key = m_rowKeys[row];
        // The grand total's key has fewer parts than there are levels, so its remaining label
        // columns are blank.
        return column < key.size() ? key[column] : QString();
    }
    const int dc = column - levels;
    if (dc >= m_dataColumns.size())
        return QString();
    return figureText(m_dataColumns[dc].field, m_cells[row][dc]);
}

QVariant TPivotGrid::cellValue(int row, int column) const
{
    const int levels = std::max(m_rowLevels, 1);
    if (column < levels)
        return cellText(row, column);
    return dataValue(row, column - levels);
}

// Gives the row numbers in the dataset, as of the last read, that make up a cell. Label columns
// and places outside the table give an empty list.
QVector<int> TPivotGrid::drillDownRows(int row, int column) const
{
    const int dc = column - std::max(m_rowLevels, 1);
    if (row < 0 || row >= m_cellRows.size() || dc < 0 || dc >= m_dataColumns.size())
        return {};
    return m_cellRows[row][dc];
}

PivotHit TPivotGrid::hitAt(int row, int column) const
{
    PivotHit hit;
    hit.row = row;
    hit.column = column;
    const int dc = column - std::max(m_rowLevels, 1);
    // Only a cell holding a figure sets the data field. The grand total row and the total columns
    // count as data cells too.
    if (row >= 0 && row < m_rowKeys.size() && dc >= 0 && dc < m_dataColumns.size()) {
        hit.dataCell = true;
        hit.dataField = m_dataColumns[dc].field->fieldName;
    }
    return hit;
}

void TPivotGrid::popupAt(int row, int column)
{
    // Remembered even when there is no menu to show, so the last hit is up to date either way.
    m_lastHit = hitAt(row, column);
    if (!m_popup)
        return;
    QPoint at;
    if (QTableWidgetItem *item = m_table->item(row, column))
        at = m_table->visualItemRect(item).center();
    m_popup->popup(m_table->viewport()->mapToGlobal(at));
}

QList<QPair<int, int>> TPivotGrid::selectedCells() const
{
    QList<QPair<int, int>> cells;
    for (const QModelIndex &i : m_table->selectionModel()->selectedIndexes())
        cells << qMakePair(i.row(), i.column());
    // The selection model gives no useful order, so the cells are put in order of row and then
    // column.
    std::sort(cells.begin(), cells.end());
    return cells;
}

void TPivotGrid::fillTable()
{
    // Clearing and refilling would otherwise raise change signals from the table for the many
    // cells that are set.
    const QSignalBlocker block(m_table);
    m_table->clear();
    m_table->setColumnCount(columnCount());
    m_table->setRowCount(rowCount());
    m_table->setHorizontalHeaderLabels(columnCaptions());
    const int levels = std::max(m_rowLevels, 1);
    const QList<TPivotField *> rows = fieldsInArea(PivotArea::Row);
    // No column narrower than its caption or its widest value (the grand
    // total in bold): a label would wrap onto a second line and a figure
    // be cut short.
    const QStringList captions = columnCaptions();
    const QFontMetrics metrics(m_table->horizontalHeader()->font());
    const QFontMetrics cellMetrics(m_table->font());
    QFont boldFont = m_table->font();
    boldFont.setBold(true);
    const QFontMetrics boldMetrics(boldFont);
    for (int c = 0; c < columnCount(); ++c) {
        int width = c < levels ? (c < rows.size() ? rows[c]->width : 100) : m_dataColumns[c - levels].field->width;
        // With a set width of 100 and a caption 120 pixels wide, the column becomes 136. The
        // values below can widen it further.
        width = std::max(width, metrics.horizontalAdvance(captions.value(c)) + 16);
        for (int r = 0; r < rowCount(); ++r) {
            const QFontMetrics &m = r == rowCount() - 1 ? boldMetrics : cellMetrics;
            width = std::max(width, m.horizontalAdvance(cellText(r, c)) + 12);
        }
        m_table->setColumnWidth(c, width);
    }
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            auto *item = new QTableWidgetItem(cellText(r, c));
            if (c >= levels)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r == rowCount() - 1) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_table->setItem(r, c, item);
        }
}

// --- layout stream

QByteArray TPivotGrid::storeLayoutToStream() const
{
    // The first line has to match the one restoreLayoutFromStream checks for. After it comes one
    // line per field with nine parts separated by tabs.
    QString text = QStringLiteral("TPIVOT 1\n");
    for (const TPivotField *f : m_fields) {
        QStringList excluded(f->excluded.cbegin(), f->excluded.cend());
        // A QSet has no fixed order; sorting makes the same layout give the same bytes each time,
        // so stored layouts can be compared.
        excluded.sort();
        for (QString &e : excluded)
            e = escaped(e);
        // Area and summary are stored as the numbers of their enum values, so changing the order
        // of either enum would give stored layouts another meaning.
        text += QStringList{escaped(f->fieldName), QString::number(int(f->area)), QString::number(f->areaIndex),
                            QString::number(int(f->summaryType)), QString::number(f->width),
                            f->expanded ? QStringLiteral("1") : QStringLiteral("0"),
                            f->visible ? QStringLiteral("1") : QStringLiteral("0"), escaped(f->caption),
                            excluded.join(QChar(0x1e))}
                    .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    }
    return text.toUtf8();
}

void TPivotGrid::restoreLayoutFromStream(const QByteArray &stream)
{
    const QStringList lines = QString::fromUtf8(stream).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != QLatin1String("TPIVOT 1"))
        throw LayoutError("not a pivot layout");
    struct Entry {
        QString name;
        int area, index, summary, width;
        bool expanded, visible;
        QString caption;
        QSet<QString> excluded;
    };
    // All lines are read and checked before the first field is touched, so a damaged stream throws
    // and leaves the grid as it was.
    QList<Entry> entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Empty parts are kept here, because a blank caption or an empty exclusion list still
        // counts towards the nine.
        const QStringList p = lines[i].split(QLatin1Char('\t'));
        if (p.size() != 9)
            throw LayoutError("a pivot field line is damaged");
        Entry e;
        bool ok[4];
        e.name = unescaped(p[0]);
        e.area = p[1].toInt(&ok[0]);
        e.index = p[2].toInt(&ok[1]);
        e.summary = p[3].toInt(&ok[2]);
        e.width = p[4].toInt(&ok[3]);
        // The ranges are checked before the numbers are cast to their enums further down.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || e.area < 0 || e.area > 4 || e.summary < 0 || e.summary > 5)
            throw LayoutError("a pivot field line is damaged");
        e.expanded = p[5] == QLatin1String("1");
        e.visible = p[6] == QLatin1String("1");
        e.caption = unescaped(p[7]);
        for (const QString &x : p[8].split(QChar(0x1e), Qt::SkipEmptyParts))
            e.excluded.insert(unescaped(x));
        entries << e;
    }
    // Only fields the grid has take a stored place; the others stay.
    for (const Entry &e : entries) {
        TPivotField *f = field(e.name);
        if (!f)
            continue;
        f->area = PivotArea(e.area);
        f->areaIndex = e.index;
        f->summaryType = SummaryKind(e.summary);
        f->width = e.width;
        f->expanded = e.expanded;
        // A field the screen hides stays hidden whatever was stored.
        if (!f->hiddenInList)
            f->visible = e.visible;
        f->caption = e.caption;
        f->excluded = e.excluded;
    }
    // Headers and figures are brought up to date once, after all fields have their settings.
    rebuildHeaders();
    compute();
}

// --- export

QStringList TPivotGrid::exportCaptions() const
{
    QStringList captions = columnCaptions();
    // The captions are blanked, not removed, so they still line up with the columns that exportRow
    // writes.
    if (!showRowHeaders)
        for (int i = 0; i < std::max(m_rowLevels, 1); ++i)
            captions[i].clear();
    return captions;
}

// Must be called before exportRow, which reads the heading lines made here, and again after the
// fields or their areas change. It returns the number of lines to ask for: two heading lines and
// five table rows give 7.
int TPivotGrid::prepareExportRows()
{
    m_exportLines.clear();
    const int width = columnCount();
    // Pads a heading with blanks up to the table's width, so that heading lines have as many cells
    // as the rows below them.
    auto line = [width](const QString &first) {
        QStringList l;
        l << first;
        while (l.size() < width)
            l << QString();
        return l;
    };
    QStringList captionsOf;
    if (showFilterHeaders) {
        for (const TPivotField *f : fieldsInArea(PivotArea::Filter))
            captionsOf << f->caption;
        if (!captionsOf.isEmpty())
            m_exportLines << line(captionsOf.join(QStringLiteral(", ")));
    }
    captionsOf.clear();
    if (showColumnHeaders) {
        for (const TPivotField *f : fieldsInArea(PivotArea::Column))
            captionsOf << f->caption;
        if (!captionsOf.isEmpty())
            m_exportLines << line(captionsOf.join(QStringLiteral(", ")));
    }
    return int(m_exportLines.size()) + rowCount();
}

void TPivotGrid::exportRow(int row, TExportRow &out) const
{
    out.texts.clear();
    out.values.clear();
    if (row < m_exportLines.size()) {
        out.texts = m_exportLines[row];
        // Heading lines get null values, one per text, to keep the two lists the same length.
        for (int i = 0; i < out.texts.size(); ++i)
            out.values << QVariant();
        return;
    }
    const int r = row - int(m_exportLines.size());
    const int levels = std::max(m_rowLevels, 1);
    for (int c = 0; c < columnCount(); ++c) {
        out.texts << cellText(r, c);
        if (c < levels) {
            out.values << QVariant();
            continue;
        }
        const QVariant v = m_cells[r][c - levels];
        // Decimals go out as double, so that an export handling only ordinary types gets a number.
        // The text beside it keeps the formatted figure.
        out.values << (isDecimal(v) ? QVariant(v.value<db::Decimal>().toDouble()) : v);
    }
}

} // namespace ui
