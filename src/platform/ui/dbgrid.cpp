/*
 * Shows the records of a db::DataSet as a table or as cards and carries edits, focus moves,
 * sorting and filters back to it. The model keeps its own row count and turns dataset signals into
 * model signals, while the columns owned by the view decide what a cell shows. Focus travels both
 * ways between view and dataset, so one flag stops the echo, and a second flag keeps layout done
 * by code from being taken for a user's drag. Column changes reset the model first and lay the
 * view out afterwards. A grid stacks such views over a detail area that follows the focused row.
 */
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QContextMenuEvent>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <QJsonParseError>
#include <QJsonValue>
#include <QListView>
#include <QLocale>
#include <QPaintEvent>

#include <cmath>

namespace ui {

// Sorts a caught exception by rethrowing it, and turns it into at most one message. An Abort, a
// DbError already marked handled and anything not derived from std::exception end without a box.
// The pointer must hold an exception, since rethrowing a null one is undefined. Callers pass
// std::current_exception() from inside their catch block.
void reportRefusal(QObject *context, const std::exception_ptr &error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const db::Abort &) {
        return;
    } catch (const db::DbError &e) {
        if (e.handled())
            return;
        text = e.message();
    } catch (const db::ValueError &e) {
        // A user is told what to type, not which dataset and field refused.
        text = e.userMessage();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        return;
    }
    // The box opens from the event loop, after the failing call has returned, so no modal loop
    // runs inside a model or focus change. The text is captured by value because the local is gone
    // by then. If the context object is destroyed first, the timer is dropped and no box appears.
    QTimer::singleShot(0, context, [text] { messageBox(text, MsgKind::Error, BtnOK); });
}

namespace {

// Written into each stored layout and compared on restore. Changing this text or the version
// number below makes restoreFromStream refuse the layouts saved so far.
const char *const kLayoutFormat = "TarvaneGridLayout";
const int kLayoutVersion = 1;

// These words are what a stored layout holds for a footer, so they are a file format and not texts
// for the user. A renamed word would be read back from older layouts as None.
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

// The inverse of summaryName, found by trying each kind, so the two cannot drift apart. The
// comparison is case-sensitive, and an empty or unknown name gives None.
SummaryKind summaryFromName(const QString &name)
{
    for (SummaryKind k : {SummaryKind::Sum, SummaryKind::Min, SummaryKind::Max, SummaryKind::Count,
                          SummaryKind::Average})
        if (summaryName(k) == name)
            return k;
    return SummaryKind::None;
}

// Decides by the type a variant holds, not by its content: the text "12" is not numeric, nor is a
// bool or an invalid value. Decimal is tested apart because its type id is given at run time and
// cannot be a case label.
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

// Unpacks a Decimal by its own conversion and leaves the built-in types to QVariant. Call it after
// isNumeric: a text that is no number would come back as 0 and look like a real value.
double toNumber(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toDouble();
    return v.toDouble();
}

// A footer's summary of the values of a column. Exact decimals (NUMERIC
// and DECIMAL fields, the currency domains) and whole numbers are summed
// exactly, so that a thousand rows of 0.10 make 100.00 and not
// 99.999999999998593; a column that holds a binary floating-point value (or
// an exact sum past 18 digits) is summed in double.
class ColumnSummary {
public:
    // Keeps two tallies side by side: one in double for each numeric value, and an exact one until
    // a value does not fit it. After 0.10 and 0.20 as decimals and then 0.5 as a double, m_exact
    // drops to false and the sum is read from m_dsum, which already holds all three. Nothing has
    // to be added again.
    void add(const QVariant &v)
    {
        if (!isNumeric(v))
            return;
        const double d = toNumber(v);
        m_dsum += d;
        // The first value sets both bounds. Starting from the initial 0 would give 5 and 7 a
        // lowest value of 0.
        m_dlo = m_n == 0 ? d : qMin(m_dlo, d);
        m_dhi = m_n == 0 ? d : qMax(m_dhi, d);
        // Counted before the exact part, so that m_n == 1 marks the first value in the comparisons
        // below.
        ++m_n;
        if (!m_exact)
            return;
        db::Decimal x;
        if (!exactOf(v, &x)) {
            // From here on the exact tally is incomplete. The flag is not raised again, and
            // result() reads the double fields for the sum and both bounds.
            m_exact = false;
            return;
        }
        try {
            m_sum += x;
        } catch (const db::DecimalOverflow &) {
            m_exact = false;
            return;
        }
        if (m_n == 1 || x < m_lo)
            m_lo = x;
        if (m_n == 1 || x > m_hi)
            m_hi = x;
    }

    // The sum, lowest, highest or average of what was added; none (an
    // invalid value) for the lowest, highest and average of no values.
    QVariant result(SummaryKind kind) const
    {
        // Counts the numeric values added, which can be fewer than the rows. The footer's own
        // Count does not come through here: footerValue answers it with the number of rows.
        if (kind == SummaryKind::Count)
            return m_n;
        // Answered before the test for no values, so a column without any number shows its
        // starting sum, while Min, Max and Average stay blank.
        if (kind == SummaryKind::Sum)
            return m_exact ? QVariant::fromValue(m_sum) : QVariant(m_dsum);
        if (m_n == 0)
            return QVariant();
        switch (kind) {
        case SummaryKind::Min: return m_exact ? QVariant::fromValue(m_lo) : QVariant(m_dlo);
        case SummaryKind::Max: return m_exact ? QVariant::fromValue(m_hi) : QVariant(m_dhi);
        case SummaryKind::Average: return average(m_exact ? QVariant::fromValue(m_sum) : QVariant(m_dsum), m_n);
        default: return QVariant();
        }
    }

    // A sum divided by a count: exact for an exact sum.
    static QVariant average(const QVariant &sum, qint64 count)
    {
        // Covers the division by zero and also a sum the database returns as NULL, as SUM does
        // over no rows. The footer is then blank.
        if (count <= 0 || !isNumeric(sum))
            return QVariant();
        db::Decimal exact;
        if (exactOf(sum, &exact)) {
            try {
                // A quotient that does not fit a Decimal falls out of the empty handler to the
                // division in double below.
                return QVariant::fromValue(exact / db::Decimal(count));
            } catch (const db::DecimalOverflow &) {
            }
        }
        return toNumber(sum) / double(count);
    }

private:
    // Fills out when the value can be held exactly, and returns false for the floating types.
    // Unsigned 64-bit values are refused as well, since their upper half does not fit the signed
    // 64-bit number used here; they are summed in double.
    static bool exactOf(const QVariant &v, db::Decimal *out)
    {
        if (v.metaType() == QMetaType::fromType<db::Decimal>()) {
            *out = v.value<db::Decimal>();
            return true;
        }
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::Short: case QMetaType::UInt: case QMetaType::LongLong:
            *out = db::Decimal(v.toLongLong());
            return true;
        default:
            return false;
        }
    }

    // True as long as each value added so far went into m_sum without loss or overflow.
    bool m_exact = true;
    qint64 m_n = 0;
    // The two bounds mean something only while m_exact is true and at least one value was added.
    db::Decimal m_sum, m_lo, m_hi;
    double m_dsum = 0, m_dlo = 0, m_dhi = 0;
};

// The name under which the grid's condition is added to the dataset and later removed. Both calls
// in setColumnFilters must use the same name, or an emptied filter would stay in force.
const QString kFilterCondition = QStringLiteral("GridFilter");
// Prefix of the bound parameters. A running number follows, as in TVGF0 and TVGF1, so a statement
// of the dataset must not use such names itself.
const QString kFilterParam = QStringLiteral("TVGF");

// Reads the stored form of a filter, a JSON object of field name and typed text. Names are put in
// upper case because the lookups use upper case: {"city":"Ber"} gives CITY with Ber. An empty or
// unreadable text gives an empty map and no error.
QMap<QString, QString> parseFilterText(const QString &text)
{
    QMap<QString, QString> out;
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key().toUpper(), it.value().toString());
    return out;
}

} // namespace

// Chooses the record a list starts on: the first when the dataset's description contains GoFirst,
// otherwise the last. A null or closed dataset is left alone. reopenForQuery calls it because
// closing the dataset loses the current record.
void positionListDataSet(db::DataSet *dataSet)
{
    if (!dataSet || !dataSet->isActive())
        return;
    if (dataSet->description.contains(QLatin1String("GoFirst")))
        dataSet->first();
    else
        dataSet->last();
}

// The text boxes of a view's filter row, one per visible column, lined up
// with the header's sections.
class TGridFilterRow : public QWidget {
public:
    // Starts hidden, and optionsChanged depends on it: the boxes are built when the row goes from
    // hidden to shown.
    explicit TGridFilterRow(TGridDBTableView *view) : QWidget(view), m_view(view) { hide(); }

    // Makes the boxes anew in the order of columns(), so box i belongs to column i and to header
    // section i, wherever the user has dragged that section. place() and apply() both count on
    // this match. The old boxes are deleted at once, so this must not run from a signal of one of
    // them.
    void rebuild()
    {
        const QMap<QString, QString> filters = m_view->columnFilters();
        qDeleteAll(m_edits);
        m_edits.clear();
        for (TGridColumn *c : m_view->columns()) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("flt") + c->fieldName());
            edit->setPlaceholderText(c->caption());
            edit->setText(filters.value(c->fieldName().toUpper()));
            QObject::connect(edit, &QLineEdit::returnPressed, this, [this] { apply(); });
            m_edits << edit;
        }
        place();
    }

    // Puts each box over its header section, and hides the box of a hidden column or of one the
    // header does not have yet. The row starts at the left edge of the row header, so that width
    // is added: with a row header of 20, a section at 100 puts its box at 120. It has to run again
    // after each resize, move or sideways scroll.
    void place()
    {
        QHeaderView *header = m_view->horizontalHeader();
        const int left = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (int i = 0; i < m_edits.size(); ++i) {
            QLineEdit *e = m_edits.at(i);
            if (i >= header->count() || header->isSectionHidden(i)) {
                e->hide();
                continue;
            }
            e->setGeometry(left + header->sectionViewportPosition(i), 0, header->sectionSize(i), height());
            e->show();
        }
    }

    // Every box's text becomes the column's filter.
    void apply()
    {
        // The map is built from scratch and blank boxes are left out, so clearing a box and
        // pressing Enter removes that column's filter while the others stay.
        QMap<QString, QString> filters;
        for (int i = 0; i < m_edits.size(); ++i)
            if (TGridColumn *c = m_view->column(i))
                if (!m_edits.at(i)->text().trimmed().isEmpty())
                    filters.insert(c->fieldName().toUpper(), m_edits.at(i)->text().trimmed());
        m_view->setColumnFilters(filters);
    }

private:
    TGridDBTableView *m_view;
    QList<QLineEdit *> m_edits;
};

// ---------------------------------------------------------------- column

TGridColumn::TGridColumn(TGridView *view, const QString &fieldName)
    : QObject(view->widget()), m_view(view), m_fieldName(fieldName)
{
}

// Another field means another place in the record, so the model's cached field positions and the
// footer sums are dropped with the new layout.
void TGridColumn::setFieldName(const QString &name)
{
    m_fieldName = name;
    m_view->columnsChanged();
}

void TGridColumn::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // Only the header shows it: the rows, an open editor and the focused
    // cell stay as they are.
    m_view->dataModel()->headerChanged(int(m_view->columns().indexOf(this)));
    m_view->captionChanged();
    m_view->widget()->update();
}

// Keeps the width at or above the minimum: with a minimum of 40, asking for 25 stores 40. While
// m_applying is set the width is merely recorded, because the call then comes from the header's
// own resize and a model reset in the middle of a drag would disturb it.
void TGridColumn::setWidth(int width)
{
    m_width = qMax(width, m_minWidth);
    if (!m_view->m_applying)
        m_view->columnsChanged();
}

// Raising the minimum above the present width widens the column through setWidth. Lowering it
// leaves the width as it is.
void TGridColumn::setMinWidth(int width)
{
    m_minWidth = width;
    if (m_width < width)
        setWidth(width);
}

void TGridColumn::setVisible(bool visible)
{
    // Each change lays the whole view out again: screens that set the
    // columns for every line they show would redraw the grid for nothing.
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_view->columnsChanged();
}

// The place in the display order, hidden columns included. It is not the model's column number,
// and it is -1 for a column already taken out of the view.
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

// Moves the model to another dataset, or to none. Old connections go first, so the former dataset
// can no longer change the rows. Row count and field cache must be right before endResetModel,
// because the views ask for rows and cells as soon as it announces the reset.
void TDataSetModel::setDataSet(db::DataSet *dataSet)
{
    // Cuts just the connections made here. Others between the same two objects are not touched.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet, &db::DataSet::opened, this, &TDataSetModel::followOpenOrClose)
                      << connect(dataSet, &db::DataSet::closed, this, &TDataSetModel::followOpenOrClose)
                      << connect(dataSet, &db::DataSet::rowsFetched, this, &TDataSetModel::onFetched)
                      << connect(dataSet, &db::DataSet::rowInserted, this, &TDataSetModel::onInserted)
                      << connect(dataSet, &db::DataSet::rowRemoved, this, &TDataSetModel::onRemoved)
                      << connect(dataSet, &db::DataSet::rowChanged, this, &TDataSetModel::onRowChanged)
                      << connect(dataSet, &db::DataSet::stateChanged, this,
                                 [this] { if (m_dataSet && m_dataSet->recNo() >= 0) onRowChanged(m_dataSet->recNo()); })
                      << connect(dataSet, &db::DataSet::dataChanged, this, [this](int row) {
                             // A negative row means the dataset as a whole has changed. Anything
                             // else repaints that one row.
                             if (row < 0)
                                 reset();
                             else
                                 onRowChanged(row);
                         })
                      << connect(dataSet, &QObject::destroyed, this, [this] {
                             // The dataset is being destroyed when this arrives, so the rows are
                             // dropped without asking it anything.
                             beginResetModel();
                             m_rows = 0;
                             endResetModel();
                         });
    }
    m_rows = dataSet && dataSet->isActive() ? dataSet->recordCount() : 0;
    m_fieldIndex.clear();
    endResetModel();
}

// Takes the row count afresh from the dataset. The row handlers below fall back to it whenever a
// signal does not agree with what the model has announced, so a missed or doubled signal costs a
// repaint and not a wrong row.
void TDataSetModel::reset()
{
    beginResetModel();
    m_rows = m_dataSet && m_dataSet->isActive() ? m_dataSet->recordCount() : 0;
    m_fieldIndex.clear();
    endResetModel();
}

// A dataset opened or closed while its controls are off is being read
// again (a search, a refresh): the rows follow it once, when its controls
// come back on (the dataset then announces its change), instead of the view
// emptied and filled again in between. Until then a cell of a row the
// dataset no longer has reads blank.
void TDataSetModel::followOpenOrClose()
{
    // Dropped even when the reset is put off, since the dataset may come back with other fields or
    // another order of them.
    m_fieldIndex.clear();
    if (m_dataSet && m_dataSet->controlsDisabled())
        return;
    reset();
}

// Expects the dataset to have grown already. With 100 rows known, 50 fetched at 100 and a record
// count of 150, rows 100 to 149 are inserted. A start beyond the known rows, or a total that does
// not add up, leads to a full reset.
void TDataSetModel::onFetched(int first, int count)
{
    // Records arrive at the end, or inside the list where a gap is read.
    if (!m_dataSet || first < 0 || first > m_rows || m_dataSet->recordCount() != m_rows + count) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    // Changed between begin and end, as Qt requires: rowCount() has to give the old number before
    // the insertion and the new one after it.
    m_rows += count;
    endInsertRows();
}

// The row may equal m_rows, which is an appended record. A count that did not grow by exactly one
// resets instead.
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

// The record is already gone from the dataset, so its count must be one less than the model's. The
// row number is the one it had before, and therefore has to be below m_rows.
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

// Rows the model has not announced are ignored. Without columns there is no last cell to name, so
// nothing is sent.
void TDataSetModel::onRowChanged(int row)
{
    if (row < 0 || row >= m_rows || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The columns live in the view and have already changed when this is called, so the change is
// announced as a reset and not as inserted or removed columns. In a table the reset also brings
// back widths, focus and footer.
void TDataSetModel::columnsChanged()
{
    beginResetModel();
    m_fieldIndex.clear();
    endResetModel();
}

// Gives the announced rows, not the dataset's present count. The two differ while the dataset's
// controls are off, and a view must not see rows that no signal told it about.
int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view->columnCount();
}

// Maps a column to its field's position and caches the result for all columns. With the fields ID
// and Name, the columns NAME and CITY give 1 and -1. The cache is rebuilt when its size differs
// from the number of columns, so a change that keeps the number must clear it by hand. A result of
// 0 or more also means the dataset is there and open.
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

// The raw value of a cell, used for check marks, alignment, footers and export. A calculated
// column is answered by its own function and reads no field. The row is checked against the
// announced rows and the dataset's count, because the dataset can shrink before the model hears of
// it.
QVariant TDataSetModel::value(int row, int column) const
{
    if (TGridColumn *c = m_view->column(column); c && c->calculatedValue) {
        if (!m_dataSet || !m_dataSet->isActive() || row < 0 || row >= m_rows || row >= m_dataSet->recordCount())
            return QVariant();
        return c->calculatedValue(row);
    }
    const int f = fieldIndex(column);
    if (f < 0 || row < 0 || row >= m_rows || row >= m_dataSet->recordCount())
        return QVariant();
    return m_dataSet->valueAt(row, f);
}

// What the cell shows and the editor starts from. A column's own replacement applies when it
// returns a valid value; otherwise, and for a calculated column, the raw value is used.
QVariant TDataSetModel::shownValue(int row, int column) const
{
    if (TGridColumn *c = m_view->column(column); c && c->shownValue && !c->calculatedValue && m_dataSet && row >= 0 && row < m_rows
                                                  && row < m_dataSet->recordCount())
        if (QVariant shown = c->shownValue(row); shown.isValid())
            return shown;
    return value(row, column);
}

// Picks the format from the narrowest source: the column, then the field, then the dataset's
// default for dates, times and timestamps. Other types get an empty format.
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

// Returns a copy, so what the row's function changes holds for this row alone. It runs several
// times for each cell painted, once per role that asks, so that function should be quick and free
// of side effects.
EditorProperties TGridColumn::propertiesAt(int row) const
{
    EditorProperties p = properties;
    if (rowProperties)
        rowProperties(row, p);
    return p;
}

// A style set for the row is asked in a fixed order: hidden text wins over a replacement text, and
// that wins over a mask. An empty replacement counts as none, so a cell is blanked through
// textHidden.
QString TDataSetModel::text(int row, int column) const
{
    const QVariant v = shownValue(row, column);
    TGridColumn *c = m_view->column(column);
    EditorProperties properties = c ? c->propertiesAt(row) : EditorProperties();
    if (c && c->cellStyle) {
        TGridColumn::CellStyle style;
        c->cellStyle(row, style);
        if (style.textHidden)
            return QString();
        if (!style.shownText.isEmpty())
            return style.shownText;
        if (!style.displayMask.isEmpty())
            properties.displayMask = style.displayMask;
    }
    return displayText(v, properties, formatFor(column, v));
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
        // A check box cell has a tick and no text beside it.
        if (c->propertiesAt(index.row()).kind == EditorKind::CheckBox)
            return QVariant();
        return text(index.row(), index.column());
    case Qt::EditRole:
        return shownValue(index.row(), index.column());
    case Qt::CheckStateRole:
        // An invalid answer tells Qt that the cell has no box. An unticked cell must therefore
        // answer Unchecked.
        if (c->propertiesAt(index.row()).kind != EditorKind::CheckBox)
            return QVariant();
        {
            const QVariant v = value(index.row(), index.column());
            const QString s = v.toString().toUpper();
            // Datasets keep flags in several forms. "t", "Y", "true", a number other than 0 and a
            // true bool are ticked, while "N", 0 and an empty cell are not.
            const bool on = s == QLatin1String("T") || s == QLatin1String("Y") || s == QLatin1String("TRUE")
                            || (isNumeric(v) && toNumber(v) != 0) || (v.metaType().id() == QMetaType::Bool && v.toBool());
            return on ? Qt::Checked : Qt::Unchecked;
        }
    case Qt::ToolTipRole:
        return m_view->cellHints ? QVariant(text(index.row(), index.column())) : QVariant();
    case Qt::TextAlignmentRole: {
        // With a preview line under the row the cells keep to its top.
        const Qt::Alignment vertical = m_view->previewFieldName.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop;
        // An alignment set on the column wins. Without one, numbers go to the right and other
        // values keep the default, unless a preview line forces them to the top left.
        if (c->alignment & Qt::AlignHorizontal_Mask)
            return int((c->alignment & Qt::AlignHorizontal_Mask) | vertical);
        return isNumeric(value(index.row(), index.column())) ? QVariant(int(Qt::AlignRight | vertical))
                                                             : m_view->previewFieldName.isEmpty()
                                                                   ? QVariant()
                                                                   : QVariant(int(Qt::AlignLeft | vertical));
    }
    case EditorPropertiesRole:
        return QVariant::fromValue(c->propertiesAt(index.row()));
    case Qt::BackgroundRole:
        if (c->cellStyle) {
            TGridColumn::CellStyle style;
            c->cellStyle(index.row(), style);
            // A cell that does not apply to its row takes the button colour, even when the style
            // names a background as well.
            if (style.notApplicable)
                return QApplication::palette().brush(QPalette::Button);
            if (style.backgroundColour.isValid())
                return QBrush(style.backgroundColour);
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (c->cellStyle) {
            TGridColumn::CellStyle style;
            c->cellStyle(index.row(), style);
            if (style.textColour.isValid())
                return QBrush(style.textColour);
        }
        return QVariant();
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
    // Gives the row header its plus or minus sign. Without an expand key the row header shows Qt's
    // default text.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && !m_view->expandKeyField.isEmpty())
        return m_view->isRowExpanded(section) ? QStringLiteral("-") : QStringLiteral("+");
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Starts from Qt's flags and adds editing at the end, once nothing along the way forbids it. The
// tests run from column to field to row, so the style of the row is asked last.
Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    TGridColumn *c = m_view->column(index.column());
    if (c && !c->focusable)
        f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A missing field also covers a closed or absent dataset, so the lines below may use m_dataSet
    // without a test.
    if (!c || c->readOnly || c->properties.readOnly || c->calculatedValue || fieldIndex(index.column()) < 0)
        return f;
    if (m_dataSet->field(fieldIndex(index.column())).readOnly)
        return f;
    if (c->cellStyle) {
        TGridColumn::CellStyle style;
        c->cellStyle(index.row(), style);
        if (style.readOnly)
            return f;
    }
    // A check box is made checkable and not editable, so a click ticks it and no editor opens over
    // it. setData accepts either flag.
    if (c->propertiesAt(index.row()).kind == EditorKind::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

// Writes one cell into the dataset. The order matters: the dataset is moved to the row, put into
// edit state, and only then is the field set, since the field belongs to the current record. The
// record is not posted here.
bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = fieldIndex(index.column());
    if (f < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant v = value;
    // A tick is stored as 1 or 0, whatever form the field was read in.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    // A value the dataset refuses is not written; nothing escapes into the
    // event loop.
    try {
        if (m_dataSet->recNo() != index.row())
            m_dataSet->moveTo(index.row());
        if (!m_dataSet->isEditing())
            m_dataSet->edit();
        if (m_view->entryHandler) {
            // A check box is seen as its new state.
            QVariant entered = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : v;
            // A refusal leaves the field as it was and repaints the row, so a tick or text already
            // on the screen goes back. The value is read again after the call, so a handler that
            // changes it decides what is stored, and a bool becomes 1 or 0 again.
            if (!m_view->entryHandler(m_view->column(index.column()), entered)) {
                onRowChanged(index.row());
                return false;
            }
            v = entered.typeId() == QMetaType::Bool ? QVariant(entered.toBool() ? 1 : 0) : entered;
        }
        m_dataSet->field(f).setValue(cleanTypedValue(v, &m_dataSet->field(f)));
    } catch (...) {
        reportRefusal(this, std::current_exception());
        return false;
    }
    onRowChanged(index.row());
    return true;
}

bool TDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // With a gap the end is already there: the gap is read as the view
    // reaches it (fillGap).
    return !parent.isValid() && m_dataSet && m_dataSet->isActive() && !m_dataSet->isAllFetched()
        && m_dataSet->gapRow() < 0;
}

// Reads one slice of a gap in the records when the gap is in sight or one row from it. With the
// gap at 100, rows 40 to 80 in view read nothing and rows 70 to 99 do. When rows above the gap
// show, fetchMore is asked, otherwise fetchBeforeTail. One slice may not close the gap; the
// insertion then schedules the next look.
void TDataSetModel::fillGap(int first, int last)
{
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->isAllFetched())
        return;
    const int gap = m_dataSet->gapRow();
    if (gap < 0 || gap < first - 1 || gap > last + 1)
        return;
    // The model's own slice comes first, then the dataset's fetch size, then 50, so a read asks
    // for at least one record.
    int slice = fetchSlice;
    if (slice <= 0) {
        auto *sql = qobject_cast<db::SqlDataSet *>(m_dataSet.data());
        slice = sql && sql->fetchSize > 0 ? sql->fetchSize : 50;
    }
    if (first < gap)
        m_dataSet->fetchMore(slice);
    else
        m_dataSet->fetchBeforeTail(slice);
    // With the dataset's controls disabled no signal came.
    if (m_dataSet->recordCount() != m_rows)
        reset();
}

// Called by Qt when the view nears its end. The test is repeated because Qt's question and this
// call are separate, and the dataset may have been closed or read to its end in between.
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
    // The model becomes a child of self and is deleted with it, so the QObject part of self must
    // be constructed before this one.
    m_model = new TDataSetModel(this, self);
}

TGridView::~TGridView() = default;

// Looks up the chain of parents, so it also finds the grid for a view in the detail area. It is
// null for a view placed outside any grid, and callers test for that.
TGrid *TGridView::grid() const
{
    for (QWidget *w = const_cast<QWidget *>(widget())->parentWidget(); w; w = w->parentWidget())
        if (auto *g = qobject_cast<TGrid *>(w))
            return g;
    return nullptr;
}

// Connects the cursor after the model has taken the rows, so that the first focus finds them. A
// null dataset leaves the view empty and unconnected.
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

// Carries the dataset's current record to the view. The flag is up while the focus moves, because
// the view reports that move through focusedRowChangedByUser and would otherwise send it back to
// the dataset. A closed dataset gives -1.
void TGridView::followDataSet()
{
    db::DataSet *ds = dataSet();
    if (!ds || m_following)
        return;
    m_following = true;
    setFocusedRow(ds->isActive() ? ds->recNo() : -1);
    m_following = false;
}

// The other direction: a row focused in the view becomes the dataset's current record. Nothing is
// done while the view itself follows the dataset, or when the dataset already stands there.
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
        // posted): the dataset stays where it is and so does the view, and
        // the user learns why.
        reportRefusal(m_model, std::current_exception());
        // Lowered before the view is put back, since followDataSet returns at once while it is set
        // and would leave the focus on the refused row.
        m_following = false;
        followDataSet();
        return;
    }
    m_following = false;
}

// Sets the fields directly and not through the setters, each of which would lay the view out. The
// object name joins view and field with spaces replaced: view Grid1 and field "Unit Price" give
// colGrid1Unit_Price.
TGridColumn *TGridView::addColumn(const QString &fieldName, const QString &caption, int width, int tag)
{
    auto *c = new TGridColumn(this, fieldName);
    c->m_caption = caption;
    c->m_width = width;
    c->m_tag = tag;
    c->setObjectName(QStringLiteral("col") + name() + QString(fieldName).replace(QLatin1Char(' '), QLatin1Char('_')));
    // m_columns gives the number the model and header use for a column and is not reordered by
    // moves; m_order is the order on the screen. A column has to be in both lists.
    m_columns << c;
    m_order << c;
    columnsChanged();
    return c;
}

// Takes the column out of both lists at once but deletes it later, so a caller still working with
// the pointer can finish. A column of another view is ignored.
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

// In display order, which is what widths, cards and export go by.
QList<TGridColumn *> TGridView::visibleColumns() const
{
    QList<TGridColumn *> out;
    for (TGridColumn *c : m_order)
        if (c->isVisible())
            out << c;
    return out;
}

// The place is counted after the column has been taken out: moving A to 2 in A, B, C gives B, C,
// A, and 9 is cut down to the same end. While m_applying is set just the list changes, because the
// header has already moved the section.
void TGridView::moveColumn(TGridColumn *column, int position)
{
    if (!m_order.contains(column))
        return;
    m_order.removeOne(column);
    m_order.insert(qBound(0, position, int(m_order.size())), column);
    if (!m_applying)
        applyColumns();
}

int TGridView::bestFitCaptionWidth(const TGridColumn *column) const
{
    return QFontMetrics(widget()->font()).horizontalAdvance(column->caption()) + 16;
}

// Measures the shown text of each row read so far, so the cost grows with rows times columns, and
// records not yet fetched have no say. Widths are stored directly and the view is laid out once at
// the end.
void TGridView::bestFitColumns()
{
    const QFontMetrics fm(widget()->font());
    for (int i = 0; i < columnCount(); ++i) {
        TGridColumn *c = m_columns.at(i);
        int w = bestFitCaptionWidth(c);
        for (int row = 0; row < m_model->rowCount(); ++row)
            w = qMax(w, fm.horizontalAdvance(m_model->text(row, i)) + 12);
        c->m_width = qMax(w, c->minWidth());
    }
    applyColumns();
}

// Sorts by changing the dataset's ORDER BY and reading it again. A null column, or one whose field
// is not found, brings back the order the dataset had before the first sort.
void TGridView::sortInDatabase(TGridColumn *column, Qt::SortOrder order)
{
    auto *sql = qobject_cast<db::SqlDataSet *>(dataSet());
    if (!sql)
        return;
    db::Field *field = column ? sql->findField(column->fieldName()) : nullptr;
    if (!field && !m_orderChanged) {
        // Never sorted: the list is in its own order already.
        sortFieldName.clear();
        optionsChanged();
        return;
    }
    // Saved at the first sort only. Saving at the second would keep the first sort as the list's
    // own order and lose the real one.
    if (!m_orderChanged) {
        m_designOrderBy = sql->orderByClause;
        m_orderChanged = true;
    }
    if (!field) {
        sortFieldName.clear();
        sql->orderByClause = m_designOrderBy;
        m_orderChanged = false;
    } else {
        sortFieldName = column->fieldName();
        sortOrder = order;
        // By the field's place in the select: right whatever its alias or
        // table. The key fields follow so that equal values keep one order.
        QString orderBy = QString::number(field->index() + 1) + (order == Qt::DescendingOrder ? QStringLiteral(" DESC")
                                                                                             : QStringLiteral(" ASC"));
        for (const QString &k : sql->keyFields())
            if (db::Field *kf = sql->findField(k); kf && kf != field)
                orderBy += QStringLiteral(", ") + QString::number(kf->index() + 1);
        sql->orderByClause = orderBy;
    }
    reopenForQuery();
    optionsChanged();
}

// The name of a column's value as a WHERE clause can use it, where a select alias is not allowed.
// A column's alternate caption serves when it contains a dot, otherwise table and source column of
// the field, as in CUSTOMER.CITY. An empty result means that the column cannot be filtered in the
// database.
QString TGridView::fieldExpression(const TGridColumn *column) const
{
    if (!column)
        return QString();
    if (column->alternateCaption.contains(QLatin1Char('.')))
        return column->alternateCaption;
    db::DataSet *ds = dataSet();
    db::Field *f = ds ? ds->findField(column->fieldName()) : nullptr;
    if (f && !f->def().relation.isEmpty() && !f->def().origin.isEmpty())
        return f->def().relation + QLatin1Char('.') + f->def().origin;
    return QString();
}

QMap<QString, QString> TGridView::columnFilters() const
{
    return parseFilterText(filterText);
}

// Replaces all column filters at once. They are kept as compact JSON in filterText, which is also
// what a layout stores. An SQL dataset gets a condition and is read again; for any other the view
// hides rows through filterChanged.
void TGridView::setColumnFilters(const QMap<QString, QString> &filters)
{
    QJsonObject o;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it)
        if (!it.value().trimmed().isEmpty())
            o.insert(it.key().toUpper(), it.value().trimmed());
    const QString text = o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    // The newest filter goes to the front. One already listed keeps its place and is not entered
    // twice.
    if (!text.isEmpty() && !filterMru.contains(text))
        filterMru.prepend(text);
    filterText = text;
    auto *sql = qobject_cast<db::SqlDataSet *>(dataSet());
    if (!sql) {
        filterChanged();
        return;
    }
    // One condition of the dataset; every typed text a bound parameter.
    QStringList terms;
    // Counts the terms really made, so skipped columns leave no hole in the parameter numbers.
    // CITY with "Ber" and QTY with "3,5" give "CUSTOMER.CITY CONTAINING :TVGF0 AND ORDERS.QTY =
    // :TVGF1", the second bound as 3.5.
    int n = 0;
    for (auto it = o.begin(); it != o.end(); ++it) {
        TGridColumn *c = columnByFieldName(it.key());
        db::Field *f = c ? sql->findField(c->fieldName()) : nullptr;
        const QString expr = fieldExpression(c);
        if (!f || expr.isEmpty())
            continue;
        const QString param = kFilterParam + QString::number(n);
        const QString value = it.value().toString().trimmed();
        switch (f->type()) {
        case db::FieldType::Char:
        case db::FieldType::VarChar:
        case db::FieldType::BlobText:
            terms << expr + QStringLiteral(" CONTAINING :") + param;
            sql->setParam(param, value);
            break;
        case db::FieldType::Date:
        case db::FieldType::Timestamp: {
            // A day: the typed date in the form the column shows or ISO.
            QDate day = QDate::fromString(value, Qt::ISODate);
            if (!day.isValid() && !sql->property("DisplayFormatDate").toString().isEmpty())
                day = QDate::fromString(value, sql->property("DisplayFormatDate").toString());
            // This continue leaves the switch and goes on with the next filter, past the count at
            // the end of the loop. A text that is no date therefore adds neither a term nor a
            // number.
            if (!day.isValid())
                continue;
            // Cut to the day, so that a timestamp of 14:20 on the typed day matches. Compared
            // directly it would equal midnight alone.
            terms << QStringLiteral("CAST(") + expr + QStringLiteral(" AS DATE) = :") + param;
            sql->setParam(param, day);
            break;
        }
        case db::FieldType::Boolean:
        case db::FieldType::BlobBinary:
        case db::FieldType::Time:
        case db::FieldType::Unknown:
            continue;
        default: {
            // A number; a text that is none filters nothing.
            bool ok = false;
            // Tried on a copy with the comma as decimal point. "3,5" passes as 3.5, while
            // "1.234,5" becomes "1.234.5" and is skipped. The text itself is bound and not the
            // double, so no digits are lost.
            QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok)
                continue;
            terms << expr + QStringLiteral(" = :") + param;
            sql->setParam(param, QString(value).replace(QLatin1Char(','), QLatin1Char('.')));
            break;
        }
        }
        ++n;
    }
    // Condition and parameters must be in place before the dataset is opened again below, or it
    // would still show the former rows.
    if (terms.isEmpty())
        sql->removeCondition(kFilterCondition);
    else
        sql->addCondition(kFilterCondition, terms.join(QStringLiteral(" AND ")));
    reopenForQuery();
    optionsChanged();
}

// For datasets that are not SQL: a row passes when each filtered field contains its text, in any
// case of letters. An SQL dataset was filtered by its statement, so its rows pass. Names the
// dataset does not have are ignored.
bool TGridView::rowPassesFilter(int row) const
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || qobject_cast<db::SqlDataSet *>(ds))
        return true;
    const QMap<QString, QString> filters = columnFilters();
    for (auto f = filters.cbegin(); f != filters.cend(); ++f)
        if (!f.value().trimmed().isEmpty() && ds->findField(f.key())
            && !ds->valueAt(row, f.key()).toString().contains(f.value().trimmed(), Qt::CaseInsensitive))
            return false;
    return true;
}

// Closes and opens the dataset so that a changed order or condition takes effect. The footer sums
// are marked stale even when the dataset is closed, because they belong to the former statement.
void TGridView::reopenForQuery()
{
    db::DataSet *ds = dataSet();
    m_dbFooterValid = false;
    if (!ds || !ds->isActive())
        return;
    ds->close();
    ds->open();
    positionListDataSet(ds);
}

// Rows are remembered by key value and not by number, so they stay expanded when the list is
// sorted or read again. Rows that share a key value open and close together.
bool TGridView::isRowExpanded(int row) const
{
    db::DataSet *ds = dataSet();
    if (expandKeyField.isEmpty() || !ds || !ds->isActive())
        return false;
    const QVariant v = ds->valueAt(row, expandKeyField);
    return v.isValid() && m_expandedKeys.contains(v.toString());
}

void TGridView::setRowExpanded(int row, bool expanded)
{
    db::DataSet *ds = dataSet();
    if (expandKeyField.isEmpty() || !ds || !ds->isActive())
        return;
    const QVariant v = ds->valueAt(row, expandKeyField);
    if (!v.isValid())
        return;
    if (expanded)
        m_expandedKeys.insert(v.toString());
    else
        m_expandedKeys.remove(v.toString());
    expansionChanged();
}

void TGridView::collapseAll()
{
    m_expandedKeys.clear();
    expansionChanged();
}

// Lets the list run one over before cutting it: with a maximum of 10, 11 entries stay and 12 are
// cut to 10. New filters enter at the front, so the earliest go. Returns whether anything was
// removed.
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

// Has two sources. Outside grid mode an open SQL dataset with a database is summed by one query
// for all columns, whose result is cached; otherwise the rows loaded so far are added up here. An
// invalid result stands for no summary.
QVariant TGridView::footerValue(const TGridColumn *column) const
{
    const int col = int(m_columns.indexOf(const_cast<TGridColumn *>(column)));
    if (col < 0 || column->footerKind() == SummaryKind::None)
        return QVariant();
    // Out of grid mode the summary covers the whole list: the database
    // computes it over the dataset's statement.
    auto *sql = qobject_cast<db::SqlDataSet *>(dataSet());
    if (!gridMode && sql && sql->isActive() && sql->database()) {
        if (!m_dbFooterValid) {
            m_dbFooter.clear();
            // Set before the query runs, so that a failing one is not sent again at each repaint.
            // The footers then stay blank until the cache is marked stale.
            m_dbFooterValid = true;
            QStringList exprs;
            QList<QPair<const TGridColumn *, int>> cols; // each column and its first expression
            for (TGridColumn *c : m_columns) {
                if (c->footerKind() == SummaryKind::None || !sql->findField(c->fieldName()))
                    continue;
                // Notes where the column's result begins, since an average takes two places. Sum,
                // average and count in this order give SUM, SUM, COUNT and COUNT(*), so the
                // columns start at 0, 1 and 3.
                cols << qMakePair(c, int(exprs.size()));
                const QString f = db::SqlScanner::quoteIdentifier(sql->findField(c->fieldName())->name());
                switch (c->footerKind()) {
                case SummaryKind::Count: exprs << QStringLiteral("COUNT(*)"); break;
                case SummaryKind::Sum: exprs << QStringLiteral("SUM(") + f + QLatin1Char(')'); break;
                case SummaryKind::Min: exprs << QStringLiteral("MIN(") + f + QLatin1Char(')'); break;
                case SummaryKind::Max: exprs << QStringLiteral("MAX(") + f + QLatin1Char(')'); break;
                // The database's AVG of an exact column keeps only the
                // column's decimals (and of whole numbers none): the sum
                // and the count are read, and divided here.
                case SummaryKind::Average:
                    exprs << QStringLiteral("SUM(") + f + QLatin1Char(')') << QStringLiteral("COUNT(") + f + QLatin1Char(')');
                    break;
                case SummaryKind::None: break;
                }
            }
            if (!exprs.isEmpty()) {
                try {
                    // The list's statement becomes a derived table, so the outer select sees its
                    // output names and the fields are quoted by those. Running in the dataset's
                    // transaction keeps both on the same view of the data.
                    db::Query q(sql->database(),
                                QStringLiteral("SELECT ") + exprs.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
                                    + sql->selectSql() + QStringLiteral(") TV_FOOTER"),
                                sql->transaction());
                    // The inner statement carries its parameters along, the grid's own filter
                    // among them, so each gets the value the dataset holds.
                    for (const QString &name : q.paramNames())
                        q.setParam(name, sql->param(name));
                    q.execute();
                    // A SUM over a NUMERIC column comes back as an exact
                    // decimal of the column's scale and stays one.
                    if (q.next())
                        for (const auto &[c, at] : std::as_const(cols))
                            m_dbFooter.insert(c, c->footerKind() == SummaryKind::Average
                                                     ? ColumnSummary::average(q.value(at), q.value(at + 1).toLongLong())
                                                     : q.value(at));
                    q.close();
                } catch (const std::exception &) {
                    // No summary rather than a broken list.
                }
            }
        }
        // A column the query did not cover, such as one without a field, gives an invalid value
        // and a blank footer.
        return m_dbFooter.value(column);
    }
    const int rows = m_model->rowCount();
    if (column->footerKind() == SummaryKind::Count)
        return rows;
    ColumnSummary summary;
    for (int row = 0; row < rows; ++row)
        summary.add(m_model->value(row, col));
    return summary.result(column->footerKind());
}

// Turns the value into a Decimal first so that one formatter serves exact and floating sums. A
// double that is infinite or not a number gives a blank, and one too large for a Decimal is
// written in its shortest form.
QString TGridView::footerText(const TGridColumn *column) const
{
    const QVariant v = footerValue(column);
    if (!v.isValid())
        return QString();
    if (column->footerKind() == SummaryKind::Count)
        return QString::number(v.toLongLong());
    // Shown as the cells are: under the user's locale (its decimal point
    // and group separator), with the decimals of the footer's mask, else by
    // the column's own money mask, else to the column's decimals.
    db::Decimal value;
    if (v.metaType() == QMetaType::fromType<db::Decimal>()) {
        value = v.value<db::Decimal>();
    } else {
        const double d = toNumber(v);
        if (!std::isfinite(d))
            return QString();
        try {
            value = db::Decimal::fromDouble(d);
        } catch (const db::DecimalOverflow &) {
            return QLocale().toString(d, 'g', QLocale::FloatingPointShortest);
        }
    }
    const QLocale locale;
    const EditorProperties &p = column->properties;
    try {
        // The footer's mask comes first, then the column's mask for the two money kinds, then the
        // column's decimals. Negative decimals mean none were set, and two are used.
        if (!column->footerFormat.isEmpty())
            return formatWithMask(value, column->footerFormat, locale);
        if (!p.displayMask.isEmpty() && (p.kind == EditorKind::Currency || p.kind == EditorKind::Calc))
            return formatWithMask(value, p.displayMask);
        return value.toLocaleString(locale, p.decimals >= 0 ? p.decimals : 2);
    } catch (const db::DecimalOverflow &) {
        // More digits than the decimals leave room for.
        return value.toLocaleString(locale, -1);
    }
}

// The common end of each change to the columns. The model is reset before applyColumns, because
// the header must have its sections before they can be moved, hidden or sized. While m_applying is
// set it does nothing, and whoever set the flag does this once at the end.
void TGridView::columnsChanged()
{
    if (m_applying)
        return;
    m_dbFooterValid = false;
    m_model->columnsChanged();
    applyColumns();
}

// Writes the columns in display order, so a column's position is its place in the array and is not
// stored by itself. Footer kinds, filter and filter list are added when their option bits are set,
// and the sort when sorting is allowed.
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
    if (!sortFieldName.isEmpty() && columnSorting) {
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

// Checks the whole layout before it changes anything, so a LayoutError leaves the view as it was.
// Restoring with an option that the layout was stored without reads its parts as empty: footers
// become None and the filter is cleared.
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

    // From here until the flag is lowered, setters called along the way do not lay the view out.
    m_applying = true;
    QList<TGridColumn *> order;
    for (const QJsonValue &v : cols) {
        const QJsonObject o = v.toObject();
        const QString field = o.value(QStringLiteral("field")).toString();
        TGridColumn *c = columnByFieldName(field);
        // A field listed a second time also gets a column of its own here, because the first one
        // is already in the new order.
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
    // Columns of the screen that the layout does not name follow at the end, in their present
    // order, so none drops out of m_order.
    for (TGridColumn *c : std::as_const(m_order))
        if (!order.contains(c))
            order << c;
    m_order = order;
    const QString sortField = root.value(QStringLiteral("sortField")).toString();
    const Qt::SortOrder storedOrder = root.value(QStringLiteral("sortOrder")).toString() == QLatin1String("desc")
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    QString filter = filterText;
    if (options & StoreFilter) {
        filter = root.value(QStringLiteral("filter")).toString();
        filterMru.clear();
        for (const QJsonValue &v : root.value(QStringLiteral("filterMru")).toArray())
            filterMru << v.toString();
    }
    // Lowered before the calls below, since the header handlers react to the user again only then
    // and the sort may read the dataset anew.
    m_applying = false;
    m_model->columnsChanged();
    applyColumns();
    // The stored order and filter are the database's to apply; the order
    // only while sorting is allowed (otherwise when it is switched on).
    sortFieldName = columnByFieldName(sortField) ? sortField : QString();
    sortOrder = storedOrder;
    if (columnSorting && !sortFieldName.isEmpty())
        sortInDatabase(columnByFieldName(sortFieldName), storedOrder);
    // An unchanged filter is not set again, which saves closing and opening the dataset once more.
    if (filter != filterText)
        setColumnFilters(parseFilterText(filter));
}

// ---------------------------------------------------------------- table view

// The column header of a table view. The rows read again (every search and
// refresh) reset the model; the columns and their captions stay as they
// were, and then the header stays as it stands: a reset would measure every
// caption again for the header's height and repaint it, for nothing. A
// reset that changes the columns or a caption is a reset of the header.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table's own header starts.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    void reset() override
    {
        const QStringList captions = currentCaptions();
        // The early return needs sections that already exist and a caption list equal to that of
        // the last real reset. A header without columns gives an empty list and takes the full
        // reset.
        if (count() > 0 && !captions.isEmpty() && captions == m_captions)
            return;
        m_captions = captions;
        QHeaderView::reset();
    }

protected:
    // Without its sections highlighted a section looks the same whether
    // or not its column holds the current cell or the selected row: every
    // search sets them again, and the header need not be repainted for it.
    void currentChanged(const QModelIndex &current, const QModelIndex &old) override
    {
        if (highlightSections())
            QHeaderView::currentChanged(current, old);
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        if (highlightSections())
            QHeaderView::selectionChanged(selected, deselected);
    }

private:
    QStringList currentCaptions() const
    {
        QStringList out;
        if (QAbstractItemModel *m = model()) {
            const int columns = m->columnCount(rootIndex());
            out.reserve(columns);
            for (int i = 0; i < columns; ++i)
                out << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        return out;
    }

    // The captions of the last reset.
    QStringList m_captions;
};

// The footer row under a table view: the summary of each column, drawn
// under the column's section.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TGridDBTableView *view) : QWidget(view), m_view(view)
    {
        // It paints every pixel of itself: what lies under it is not
        // painted again each time its sums change.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Required by the opaque attribute: Qt does not clear the background first, and old sums
        // would show through.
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
            // The text ends 4 pixels inside the section: one at 100 that is 80 wide gives a cell
            // from 102, 74 wide, up to 176.
            const QRect cell(left + header->sectionViewportPosition(i) + 2, 0, header->sectionSize(i) - 6, height());
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    TGridDBTableView *m_view;
};

TGridDBTableView::TGridDBTableView(const QString &name, QWidget *parent)
    : QTableView(parent)
    , TGridView(this)
    , m_delegate(new TGridEditorDelegate(this))
    , m_footer(new TGridFooter(this))
    , m_filterRow(new TGridFilterRow(this))
{
    // Replaced before anything below connects to horizontalHeader(), because the former header
    // goes away and would take its connections along.
    setHorizontalHeader(new TGridHeader(this));
    // The row indicator offers the grid pop-up as the cells do.
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (const GridContextMenuHook &hook = gridContextMenuHook())
            hook(this, verticalHeader()->mapToGlobal(at));
    });
    setObjectName(name);
    // The grid paints its whole rectangle (its frame's corners in the
    // window's colour), so that a repaint of it, as every search or move of
    // the focus brings, does not repaint the tab pane and panels behind it.
    setAutoFillBackground(true);
    // Set before the connections to the model below. Slots run in the order they were connected,
    // so Qt's own view and header have handled a reset before the handlers here touch the
    // sections.
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Rows read again or added meet the filter of a memory table too.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyRowFilter(0, -1); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { applyRowFilter(first, last); });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    m_footer->hide();
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (m_applying)
            return;
        // The whole order is read from the header and not worked out from the one move. Under
        // m_applying, moveColumn then changes the list alone; placing the columns from left to
        // right leaves those already placed where they are.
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
            // With the flag up the width is stored without a layout. If the minimum was higher,
            // the section is set back afterwards: dragged to 25 with a minimum of 40 it becomes
            // 40, which comes through here once more and ends, as both are now equal.
            m_applying = true;
            c->setWidth(size);
            m_applying = false;
            if (c->width() != size)
                setColumnWidth(logical, c->width());
        }
        updateFooter();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // Records read into a gap above what shows: the same records stay
        // in sight.
        const int top = rowAt(0);
        if (top >= 0 && first <= top && first > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + (last - first + 1));
        m_dbFooterValid = false;
        updateFooter();
        scheduleGapFill();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_dbFooterValid = false;
        updateFooter();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_dbFooterValid = false;
        // The columns come first, so that the focus is set in a view already laid out. The detail
        // area goes last because it looks at the focused row.
        applyColumns();
        followDataSet();
        scheduleGapFill();
        if (TGrid *g = grid())
            g->updateDetail();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TGridDBTableView::updateFooter);
    // A click on a header sorts by that column while sorting is allowed:
    // ascending first, then descending, then the list's own order.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!columnSorting)
            return;
        TGridColumn *c = column(logical);
        if (!c)
            return;
        if (sortFieldName.compare(c->fieldName(), Qt::CaseInsensitive) != 0)
            sortInDatabase(c, Qt::AscendingOrder);
        else if (sortOrder == Qt::AscendingOrder)
            sortInDatabase(c, Qt::DescendingOrder);
        else
            sortInDatabase(nullptr, Qt::AscendingOrder);
    });
    // Expandable rows show their state in the row header; a click toggles.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
        if (!expandKeyField.isEmpty())
            setRowExpanded(row, !isRowExpanded(row));
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_filterRow, [this] { m_filterRow->place(); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_filterRow, [this] { m_filterRow->place(); });
    // Shown again by TGrid::updateDetail once there is a level whose rows can be opened.
    verticalHeader()->setVisible(false);
}

void TGridDBTableView::filterChanged()
{
    applyRowFilter(0, -1);
    optionsChanged();
}

// Hides the rows of a memory table that the filter does not let through. A negative last row means
// down to the end. SQL datasets are left out, since their rows are filtered in the database.
void TGridDBTableView::applyRowFilter(int First, int Last)
{
    db::DataSet *ds = dataSet();
    if (!ds || qobject_cast<db::SqlDataSet *>(ds))
        return;
    const bool filtered = !columnFilters().isEmpty();
    // Unfiltered, with nothing hidden before: nothing to show or hide (rows
    // appended one by one would otherwise each walk the whole table).
    if (!filtered && !m_rowsHidden)
        return;
    // Without a filter, rows hidden by the former one may stand anywhere, so all are gone through,
    // even when just a few were added.
    if (Last < 0 || !filtered)
        First = 0, Last = m_model->rowCount() - 1;
    for (int row = First; row <= Last; ++row) {
        const bool hide = filtered && !rowPassesFilter(row);
        if (isRowHidden(row) != hide)
            setRowHidden(row, hide);
    }
    m_rowsHidden = filtered;
}

// Brings the header's sort mark, the filter row and the footer in line with the view's options.
// The mark is set by column number and not by position on the screen.
void TGridDBTableView::optionsChanged()
{
    horizontalHeader()->setSortIndicatorShown(columnSorting && !sortFieldName.isEmpty());
    if (TGridColumn *c = columnByFieldName(sortFieldName); c && columnSorting)
        horizontalHeader()->setSortIndicator(int(columns().indexOf(c)), sortOrder);
    horizontalHeader()->setSectionsClickable(true);
    if (columnFiltering && !gridMode) {
        // Built when the row appears and not while it is open. Enter in a box leads here through
        // setColumnFilters, and a rebuild would then delete the box whose signal is still running.
        if (m_filterRow->isHidden())
            m_filterRow->rebuild();
        m_filterRow->show();
    } else {
        m_filterRow->hide();
    }
    m_dbFooterValid = false;
    updateMargins();
}

void TGridDBTableView::expansionChanged()
{
    verticalHeader()->viewport()->update();
    if (TGrid *g = grid())
        g->updateDetail();
}

// Puts the check off to the event loop, and several requests become one. Scrolling fast thus leads
// to a single read, and no rows are inserted from inside a scroll or model signal.
void TGridDBTableView::scheduleGapFill()
{
    if (m_gapFillQueued)
        return;
    db::DataSet *ds = dataSet();
    if (!ds || ds->gapRow() < 0)
        return;
    m_gapFillQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the read: the rows it inserts call this again, and the next slice can be
        // queued until the gap is filled or out of sight.
        m_gapFillQueued = false;
        const int top = rowAt(0);
        int bottom = rowAt(viewport()->height() - 1);
        // Happens when the rows do not fill the viewport; the last row is then the lowest in
        // sight.
        if (bottom < 0)
            bottom = m_model->rowCount() - 1;
        if (top >= 0)
            m_model->fillGap(top, bottom);
    });
}

// Carries order and visibility of the columns to the header, from left to right, so that a place
// once set is not disturbed by later moves. The flag keeps the header's signals from being stored
// as the user's changes. The widths follow, as they depend on which columns show.
void TGridDBTableView::applyColumns()
{
    m_applying = true;
    QHeaderView *header = horizontalHeader();
    const QList<TGridColumn *> order = orderedColumns();
    for (int i = 0; i < order.size(); ++i) {
        const int logical = int(columns().indexOf(order.at(i)));
        // The header may still have fewer sections than there are columns, until the model's reset
        // has reached it.
        if (logical < 0 || logical >= header->count())
            continue;
        const int from = header->visualIndex(logical);
        if (from != i)
            header->moveSection(from, i);
        setColumnHidden(logical, !order.at(i)->isVisible());
    }
    m_applying = false;
    applyColumnWidths();
    updateFooter();
}

int TGridDBTableView::captionWidth(const TGridColumn *column) const
{
    const bool wraps = horizontalHeader()->defaultAlignment() & Qt::TextWordWrap;
    return captionWidthOn(column, wraps ? headerLines() : 1);
}

int TGridDBTableView::bestFitCaptionWidth(const TGridColumn *column) const
{
    if (m_headerLines < 2)
        return TGridView::bestFitCaptionWidth(column);
    return captionWidthOn(column, m_headerLines);
}

// The width a caption needs on the given number of lines, with margins and the sort mark if it
// stands on this column. For two or more lines it searches for the narrowest width that does.
// Words of 40, 30 and 50 pixels with spaces of 5 need 75 on two lines: at 75 the first two share a
// line, at 74 they take three.
int TGridDBTableView::captionWidthOn(const TGridColumn *column, int lines) const
{
    const QHeaderView *header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The label stands within the margins; a pixel each side for a text
    // drawn a little wider than measured.
    int room = 2 * margin + 2;
    const int logical = int(columns().indexOf(const_cast<TGridColumn *>(column)));
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
        room += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    const QString caption = column->caption().simplified();
    const int whole = metrics.horizontalAdvance(caption);
    if (lines < 2)
        return whole + room;
    // The narrowest width at which the words, laid line by line, take no
    // more lines than the header holds.
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto linesAt = [&](int width) {
        int lines = 1;
        QString line;
        for (const QString &word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        return lines;
    };
    // The search runs between the longest word, which is not broken, and the whole caption, which
    // fits on one line. The upper end therefore fits at each step, and the loop ends on the
    // smallest width that does.
    int low = 0;
    for (const QString &word : words)
        low = std::max(low, metrics.horizontalAdvance(word));
    int high = std::max(low, whole);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (linesAt(mid) <= lines)
            high = mid;
        else
            low = mid + 1;
    }
    return high + room;
}

// Chooses the column that takes the room left over: the first shown one marked for it, else the
// first whose field name ends in NAME or DESCRIPTION. Null leaves the room empty.
TGridColumn *TGridDBTableView::spareWidthColumn() const
{
    const QList<TGridColumn *> shown = visibleColumns();
    for (TGridColumn *c : shown)
        if (c->takesSpareWidth)
            return c;
    for (TGridColumn *c : shown) {
        const QString field = c->fieldName().toUpper();
        if (field.endsWith(QLatin1String("NAME")) || field.endsWith(QLatin1String("DESCRIPTION")))
            return c;
    }
    return nullptr;
}

// Remembers the header's alignment and height before wrapping and gives them back after. The early
// return protects them: wrapping twice would save the wrapped settings as the original ones.
void TGridDBTableView::setAutoWrapped(bool wrapped)
{
    if (wrapped == m_autoWrapped)
        return;
    QHeaderView *header = horizontalHeader();
    if (wrapped) {
        m_unwrappedAlignment = header->defaultAlignment();
        m_unwrappedMinimumHeight = header->minimumHeight();
        header->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
        header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 8);
    } else {
        header->setDefaultAlignment(m_unwrappedAlignment);
        header->setMinimumHeight(m_unwrappedMinimumHeight);
    }
    m_autoWrapped = wrapped;
}

// Sets the widths on the screen from the stored ones, widened to the caption and to the viewport.
// Wrapping is decided first because captionWidth depends on it. Once wrapHeaderCaptions has asked
// for two or more lines, that choice stands.
void TGridDBTableView::applyColumnWidths()
{
    // Captions on one line where the columns so fit the rows' room, on two
    // where they don't (a grid of many figures).
    if (m_headerLines < 2) {
        int oneLine = 0;
        for (TGridColumn *c : visibleColumns())
            oneLine += std::max(c->width(), captionWidthOn(c, 1));
        setAutoWrapped(oneLine > viewport()->width());
    }
    QHash<TGridColumn *, int> widths;
    int total = 0;
    for (TGridColumn *c : visibleColumns()) {
        const int width = std::max(c->width(), captionWidth(c));
        widths.insert(c, width);
        total += width;
    }
    // With 700 used of 800, a names column of 200 is shown at 300. Its stored width stays 200, so
    // it can shrink again when the window does.
    if (TGridColumn *names = spareWidthColumn(); names && total < viewport()->width())
        widths[names] += viewport()->width() - total;
    // Without the flag the header would report these widths as drags, and the spare room would end
    // up in the stored widths and the saved layout.
    m_applying = true;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        const int logical = int(columns().indexOf(it.key()));
        if (logical >= 0 && logical < horizontalHeader()->count() && columnWidth(logical) != it.value())
            setColumnWidth(logical, it.value());
    }
    m_applying = false;
}

void TGridDBTableView::updateMargins()
{
    updateGeometries();
}

namespace {
// Holds a widget's repaints while its base lays it out; the caller repaints
// what changed. A widget whose repaints are off already stays as it is.
class RepaintHeld {
public:
    // Sets the attribute itself, because setUpdatesEnabled(true) would ask for a full repaint on
    // release, which is what is to be saved. If repaints were off already, m_widget stays null and
    // the destructor leaves them off, so holds can be nested.
    explicit RepaintHeld(QWidget *w, bool hold = true)
        : m_widget(hold && !w->testAttribute(Qt::WA_UpdatesDisabled) ? w : nullptr)
    {
        if (m_widget)
            m_widget->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    ~RepaintHeld()
    {
        if (m_widget)
            m_widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    // A copy would lift the hold when the first of the two ends.
    RepaintHeld(const RepaintHeld &) = delete;
    RepaintHeld &operator=(const RepaintHeld &) = delete;

private:
    QWidget *m_widget;
};
} // namespace

// Notes what decides where things stand in the viewport, for comparison with the next layout.
// Columns go in as pairs of number and width, with -1 for a hidden one. The lower edge of the rows
// is kept within the viewport: a total height of 500 scrolled by 420 ends at 80.
TGridDBTableView::ShownLayout TGridDBTableView::currentLayout() const
{
    ShownLayout l;
    l.viewport = viewport()->size();
    l.horizontalOffset = horizontalOffset();
    l.verticalOffset = verticalOffset();
    const QHeaderView *h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        l.columns << logical << (h->isSectionHidden(logical) ? -1 : h->sectionSize(logical));
    }
    const QHeaderView *v = verticalHeader();
    l.rowsBottom = qBound(0, v->length() - v->offset(), l.viewport.height());
    return l;
}

// Qt repaints the whole viewport at a reset; the layout that follows it
// repaints what the new rows change.
void TGridDBTableView::reset()
{
    const RepaintHeld rows(viewport());
    QTableView::reset();
}

// Reading the rows again (a search, a refresh) repaints every pixel of the
// viewport. While the columns, the size and the scroll stand as they were
// painted, only the rows shown before or now can look different: below
// them both is the same empty background, so only down to the lower of
// the two is painted again.
void TGridDBTableView::doItemsLayout()
{
    // Empty until the first paint, and then the whole viewport is repainted. Otherwise the lower
    // of both edges counts: rows that ended at 300 and now end at 180 are painted down to 300,
    // which clears the old ones.
    const std::optional<ShownLayout> shown = m_shown;
    {
        const RepaintHeld rows(viewport());
        QTableView::doItemsLayout();
    }
    const ShownLayout now = currentLayout();
    if (shown && shown->sameGeometryAs(now))
        viewport()->update(QRect(0, 0, now.viewport.width(), qMax(shown->rowsBottom, now.rowsBottom)));
    else
        viewport()->update();
}

// The table places its headers in the viewport's margins; the filter row
// goes above the header and the footer below the rows in margins of their
// own.
void TGridDBTableView::updateGeometries()
{
    // Placing the headers can come back here; the outer call lays out.
    if (m_inGeometries)
        return;
    m_inGeometries = true;
    // The base gives the viewport the headers' margins alone, and the filter
    // row and the footer take theirs back after it: the viewport resized
    // twice, each time repainted whole, for what may end where it was. Its
    // repaints and the frame's are held while it is placed and done once,
    // when it ends in another place or size.
    const QRect before = viewport()->geometry();
    {
        // The holds end with this block. An update asked for while they stand would be dropped, so
        // the repaint comes after it.
        const RepaintHeld rows(viewport()), frame(this);
        placeMarginWidgets();
    }
    if (viewport()->geometry() != before) {
        viewport()->update();
        update();
    }
    m_inGeometries = false;
}

// Stacks filter row, header, viewport and footer. The base goes first, and its header margins are
// then replaced by larger ones. With a header of 24 and a filter row of 26 the viewport starts at
// 50, the header at 26 and the filter row at 0, counted from the inner edge.
void TGridDBTableView::placeMarginWidgets()
{
    QTableView::updateGeometries();
    const int top = !m_filterRow->isHidden() ? fontMetrics().height() + 10 : 0;
    const int bottom = !m_footer->isHidden() ? fontMetrics().height() + 8 : 0;
    if (top || bottom) {
        QHeaderView *h = horizontalHeader();
        QHeaderView *v = verticalHeader();
        const int hh = h->isHidden() ? 0 : qMin(qMax(h->minimumHeight(), h->sizeHint().height()), h->maximumHeight());
        const int vw = v->isHidden() ? 0 : qMin(qMax(v->minimumWidth(), v->sizeHint().width()), v->maximumWidth());
        setViewportMargins(vw, hh + top, 0, bottom);
        const QRect vg = viewport()->geometry();
        // Placed again by hand, because the base put the headers where its own margins wanted
        // them.
        if (!h->isHidden())
            h->setGeometry(vg.left(), vg.top() - hh, vg.width(), hh);
        if (!v->isHidden())
            v->setGeometry(vg.left() - vw, vg.top(), vw, vg.height());
        if (top) {
            m_filterRow->setGeometry(vg.left() - vw, vg.top() - hh - top, vg.width() + vw, top);
            m_filterRow->place();
        }
        if (bottom) {
            // QRect::bottom() is the last row of pixels inside, so the footer begins one below it.
            m_footer->setGeometry(vg.left() - vw, vg.bottom() + 1, vg.width() + vw, bottom);
            m_footer->update();
        }
    }
}

void TGridDBTableView::updateFooter()
{
    const bool show = hasFooterSummaries();
    // True when the footer is hidden but wanted, or shown but not wanted. Its margin then appears
    // or goes, so the geometry is worked out again; otherwise a repaint of the footer is enough.
    if (show == m_footer->isHidden()) {
        m_footer->setVisible(show);
        updateGeometries();
    } else if (show) {
        m_footer->update();
    }
}

// A grid gaining or losing the focus repaints itself whole in Qt: its frame,
// its headers and every row. In the style of every skin only the selected
// rows' colours and the current cell's focus frame change with the focus
// (the frame, the headers and the other rows look the same either way), so
// only the current row, before and after, and the selected rows are
// repainted, as every search that moves the focus to the list does. Another
// style may mark the focus elsewhere: it gets the whole repaint.
namespace {
bool focusShowsOnlyOnTheCurrentCell(const QWidget *w)
{
    return w->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The selected cells and the full width of the current row. Without a current cell just the
// selection counts.
QRegion TGridDBTableView::focusMarkedRegion() const
{
    QRegion region;
    if (selectionModel())
        region = visualRegionForSelection(selectionModel()->selection());
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        const QRect cell = visualRect(current);
        region += QRect(0, cell.top(), viewport()->width(), cell.height());
    }
    return region;
}

void TGridDBTableView::focusChange(QFocusEvent *event, bool in)
{
    if (!focusShowsOnlyOnTheCurrentCell(this)) {
        in ? QTableView::focusInEvent(event) : QTableView::focusOutEvent(event);
        return;
    }
    // Taken before the base handles the event, since that may change the current cell. Both the
    // former and the new region are repainted. The holds swallow the base's own full repaint of
    // frame and rows.
    const QRegion before = focusMarkedRegion();
    {
        const RepaintHeld frame(this), rows(viewport());
        in ? QTableView::focusInEvent(event) : QTableView::focusOutEvent(event);
    }
    viewport()->update(before + focusMarkedRegion());
}

void TGridDBTableView::focusInEvent(QFocusEvent *event)
{
    focusChange(event, true);
}

void TGridDBTableView::focusOutEvent(QFocusEvent *event)
{
    focusChange(event, false);
}

// Left empty so that typing letters does not make the focus jump to a row that begins with them,
// which is what Qt does by default.
void TGridDBTableView::keyboardSearch(const QString &)
{
}

// The spare width and the wrapping of captions depend on the viewport, so both are settled again
// after the base has resized it. A taller view may also bring a gap into sight.
void TGridDBTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
    updateFooter();
    scheduleGapFill();
}

void TGridDBTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Footer and filter boxes lie outside the viewport and do not scroll with it, so they are
    // brought up to date by hand.
    if (dx) {
        m_footer->update();
        m_filterRow->place();
    }
    if (dy)
        scheduleGapFill();
}

int TGridDBTableView::focusedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// A negative row clears the focus, and a row past the end changes nothing. The current column is
// kept, so the cursor goes straight up or down.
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

bool TGridDBTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A box is ticked in place by the click itself, on the selected row too.
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked)
        && !(index.flags() & Qt::ItemIsUserCheckable))
        // Opened as by the edit key; the click itself is not passed on.
        return QTableView::edit(index, AllEditTriggers, nullptr);
    return QTableView::edit(index, trigger, event);
}

// Reacts to a change of row and not of column, so moving along a row does not trouble the dataset.
// If the dataset refuses to leave its record, the focus is set back inside this call, and the
// detail area is then worked out for the row that holds it.
void TGridDBTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && (!previous.isValid() || current.row() != previous.row())) {
        focusedRowChangedByUser(current.row());
        if (TGrid *g = grid())
            g->updateDetail();
    }
}

// ---------------------------------------------------------------- card view

namespace {

// Paints one card: a line "caption: text" per visible column.
class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(TGridDBCardView *view) : QStyledItemDelegate(view), m_view(view) {}

    // Draws the card from the row alone: the index stands for the whole record, and each column's
    // value is fetched from the model by number. The heights used here must match sizeHint, or
    // lines would run out of the card.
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
            if (c->propertiesAt(index.row()).kind == EditorKind::Image) {
                const QRect area(r.left() + 6, y, r.width() - 12, m_view->pictureHeight);
                QPixmap picture;
                const QVariant bytes = m_view->dataModel()->value(index.row(), col);
                if (bytes.isValid() && !bytes.isNull() && picture.loadFromData(bytes.toByteArray())) {
                    if (m_view->fitPictures)
                        picture = picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    p->save();
                    p->setClipRect(area);
                    // Drawn at its full size when pictures are not fitted, and cut to the area by
                    // the clip.
                    p->drawPixmap(area.topLeft(), picture);
                    p->restore();
                }
                // The space is taken even without a picture, so the lines below stand at the same
                // height on each card.
                y += m_view->pictureHeight + 2;
                continue;
            }
            const QString line = c->caption() + QStringLiteral(": ") + m_view->dataModel()->text(index.row(), col);
            p->drawText(QRect(r.left() + 6, y, r.width() - 12, lh), Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(line, Qt::ElideRight, r.width() - 12));
            y += lh;
        }
        p->restore();
    }

    // Uses the column's general properties and not those of the row, because all cards share one
    // size. Four text columns and one picture of 60, at a font height of 14, give 4 * 16 + 62 + 14
    // = 140.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        int lines = 0;
        int pictures = 0;
        for (TGridColumn *c : m_view->visibleColumns())
            (c->properties.kind == EditorKind::Image ? pictures : lines) += 1;
        return QSize(m_view->cardWidth,
                     qMax(1, lines) * (option.fontMetrics.height() + 2) + pictures * (m_view->pictureHeight + 2) + 14);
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
    // Icon mode lets items be dragged about by default, so this holds the cards in their places.
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followDataSet(); });
}

// The height of a card depends on which columns show, so the cards are laid out again and not
// merely repainted.
void TGridDBCardView::applyColumns()
{
    doItemsLayout();
    viewport()->update();
}

int TGridDBCardView::focusedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// A row outside the model, -1 included, leaves the current card as it is.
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

TGridLevel::TGridLevel(TGrid *grid, const QString &name, TGridView *view) : QObject(grid), m_grid(grid), m_view(view)
{
    setObjectName(name);
}

// The grid shows the first visible level, so hiding one can bring up another.
void TGridLevel::setVisible(bool visible)
{
    m_visible = visible;
    m_grid->updateDetail();
}

// Builds two stacks, the views above and the detail below, sharing the height three to one. The
// detail starts hidden and leaves its room to the views until a row is expanded.
TGrid::TGrid(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *views = new QWidget(this);
    // Its parent widget is later asked for as the parent of each view added, so the stack must sit
    // on a widget of its own.
    m_stack = new QStackedLayout(views);
    m_stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(views, 3);
    m_detail = new QWidget(this);
    m_detail->setObjectName(name + QStringLiteral("Detail"));
    m_detailStack = new QStackedLayout(m_detail);
    m_detailStack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detail, 1);
    m_detail->hide();
}

// The level's view goes into the detail stack and not among the grid's own views, so it cannot
// become the active one. view() finds it by name all the same.
TGridLevel *TGrid::addLevel(const QString &name, const QString &viewName)
{
    auto *v = new TGridDBTableView(viewName, m_detail);
    m_detailStack->addWidget(v);
    auto *level = new TGridLevel(this, name, v);
    m_levels << level;
    updateDetail();
    return level;
}

TGridLevel *TGrid::level(const QString &name) const
{
    for (TGridLevel *l : m_levels)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

// Brings the detail area in line with the active view. It shows when there is a visible level and
// the focused row is expanded. Focus moves, resets, expansions and level changes all end here, so
// it works everything out anew and may be called at any time.
void TGrid::updateDetail()
{
    TGridLevel *shown = nullptr;
    for (TGridLevel *l : m_levels)
        if (l->isVisible()) {
            shown = l;
            break;
        }
    // Set before isRowExpanded is asked, which goes by this field. Without a level it is emptied,
    // and no row counts as expanded.
    if (m_active)
        m_active->expandKeyField = shown ? shown->masterKeyField : QString();
    if (auto *table = qobject_cast<TGridDBTableView *>(m_active ? m_active->widget() : nullptr))
        table->verticalHeader()->setVisible(shown != nullptr);
    const int row = m_active ? m_active->focusedRow() : -1;
    const bool expanded = shown && row >= 0 && m_active->isRowExpanded(row);
    if (shown)
        m_detailStack->setCurrentWidget(shown->view()->widget());
    m_detail->setVisible(expanded);
}

TGridDBTableView *TGrid::addTableView(const QString &name)
{
    auto *v = new TGridDBTableView(name, m_stack->parentWidget());
    addView(v);
    return v;
}

TGridDBCardView *TGrid::addCardView(const QString &name)
{
    auto *v = new TGridDBCardView(name, m_stack->parentWidget());
    addView(v);
    return v;
}

void TGrid::addView(TGridView *view)
{
    m_views << view;
    m_stack->addWidget(view->widget());
    // The first view added becomes the active one, so a grid with views has something to show
    // without further calls.
    if (!m_active)
        setActiveView(view);
}

// The grid's own views are searched before those of the levels, which decides between equal names.
TGridView *TGrid::view(const QString &name) const
{
    for (TGridView *v : m_views)
        if (v->name() == name)
            return v;
    for (TGridLevel *l : m_levels)
        if (l->view()->name() == name)
            return l->view();
    return nullptr;
}

// A view that is not among the grid's own, such as that of a level, is ignored.
void TGrid::setActiveView(TGridView *view)
{
    if (!m_views.contains(view))
        return;
    m_active = view;
    m_stack->setCurrentWidget(view->widget());
}

// The cast goes through the two concrete widgets, because TGridView is not itself a QObject. A
// null or foreign object gives null.
TGridView *asGridView(QObject *object)
{
    if (auto *t = qobject_cast<TGridDBTableView *>(object))
        return t;
    if (auto *c = qobject_cast<TGridDBCardView *>(object))
        return c;
    return nullptr;
}

db::DataSet *TDataSetModel::dataSet() const
{
    return m_dataSet;
}

QStringList TGridView::exportCaptions() const
{
    QStringList captions;
    for (TGridColumn *c : visibleColumns())
        captions << c->caption();
    return captions;
}

// Must run before exportRow. It fixes the visible columns and reads the remaining records, so the
// count returned covers the whole list. The columns must not change until the export is done, or
// they would no longer match exportCaptions. A closed dataset gives 0 rows.
int TGridView::prepareExportRows()
{
    m_exportColumns.clear();
    for (TGridColumn *c : visibleColumns())
        m_exportColumns << int(m_columns.indexOf(c));
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return 0;
    ds->fetchAll();
    return m_model->rowCount();
}

// Gives each cell twice, as the text shown and as the raw value. The same out may be passed for
// row after row; it is resized and overwritten.
void TGridView::exportRow(int row, TExportRow &out) const
{
    out.texts.resize(m_exportColumns.size());
    out.values.resize(m_exportColumns.size());
    for (int i = 0; i < m_exportColumns.size(); ++i) {
        out.texts[i] = m_model->text(row, m_exportColumns[i]);
        out.values[i] = m_model->value(row, m_exportColumns[i]);
    }
}

namespace {
// Held in a function so that it is constructed at first use, whatever the order in which other
// static objects start up.
GridContextMenuHook &contextMenuHook()
{
    static GridContextMenuHook hook;
    return hook;
}
} // namespace

// One hook serves all grids. An empty one switches it off, and the views fall back to Qt's own
// handling of the event.
void setGridContextMenuHook(GridContextMenuHook hook)
{
    contextMenuHook() = std::move(hook);
}

const GridContextMenuHook &gridContextMenuHook()
{
    return contextMenuHook();
}

void TGridDBTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (const GridContextMenuHook &hook = gridContextMenuHook()) {
        hook(this, event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void TGridDBCardView::contextMenuEvent(QContextMenuEvent *event)
{
    if (const GridContextMenuHook &hook = gridContextMenuHook()) {
        hook(this, event->globalPos());
        event->accept();
        return;
    }
    QListView::contextMenuEvent(event);
}

// Wraps captions by hand and fixes the number of lines. From two lines up, the automatic choice in
// applyColumnWidths no longer applies. Three lines at a spacing of 16 make the header at least 56
// high.
void TGridDBTableView::wrapHeaderCaptions(int Lines)
{
    QHeaderView *header = horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    header->setMinimumHeight(Lines * header->fontMetrics().lineSpacing() + 8);
    m_headerLines = std::max(1, Lines);
    applyColumnWidths();
}

// Makes room for a second line in each row: at a font height of 14 a row is 20 high without a
// preview and 38 with one. The model then aligns the cells to the top, which leaves the lower half
// free.
void TGridDBTableView::setPreviewField(const QString &fieldName)
{
    previewFieldName = fieldName;
    const int line = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(fieldName.isEmpty() ? line + 2 : 2 * line + 2);
    viewport()->update();
}

// Finds the field by name for each row painted, so the field needs no column of its own. A row or
// field that is not there gives an empty text.
QString TGridDBTableView::previewText(int row) const
{
    db::DataSet *ds = dataSet();
    if (previewFieldName.isEmpty() || !ds || !ds->isActive() || row < 0 || row >= ds->recordCount())
        return QString();
    const QStringList names = ds->fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(previewFieldName, Qt::CaseInsensitive) == 0)
            return ds->valueAt(row, i).toString();
    return QString();
}

// Draws the preview lines over the finished table, in the lower half of each row in sight. The
// layout is noted before the early return, because doItemsLayout needs it with or without a
// preview.
void TGridDBTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // What is on the screen now: every part of the viewport waiting for a
    // repaint is painted in this one event.
    m_shown = currentLayout();
    if (previewFieldName.isEmpty() || !model())
        return;
    QPainter painter(viewport());
    // The colour group the cells of the row are painted in.
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QColor plain = palette().color(group, QPalette::Link);
    const QColor selected = palette().color(group, QPalette::HighlightedText);
    // Without rows this is 0 and the last one -1, so the loop does not run.
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = model()->rowCount() - 1;
    for (int row = first; row <= last; ++row) {
        const int top = rowViewportPosition(row);
        const int height = rowHeight(row);
        const QRect line(4, top + height / 2, viewport()->width() - 8, height - height / 2);
        // On the selection's fill the link colour would hardly show.
        painter.setPen(selectionModel() && selectionModel()->isRowSelected(row, rootIndex()) ? selected : plain);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(previewText(row), Qt::ElideRight, line.width()));
    }
}

} // namespace ui
