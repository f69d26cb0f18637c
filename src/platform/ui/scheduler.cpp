/*
 * Reads resources and events from two exchangeable sources, lays them out as bars and writes a
 * user's changes back through the same sources. A change of a source or a setting ends in
 * layoutChanged(), which builds the time line's cells, then the rows, then the placed bars, and
 * for the calendar views the column, box and item rectangles; painting and hit testing work from
 * those lists. Between beginUpdate() and endUpdate() changes only set dirty flags, and the last
 * endUpdate() does the reading and layout once. Events, resources and rows refer to each other by
 * list index, and a new read makes old indices meaningless, so what must outlive a read
 * (selection, arrangement, captions) is kept by the key's text. Mouse drags gather a preview in
 * the drag members, which the release turns into a TSchedulerChange for applyChange(). The date
 * navigator at the end is a widget of its own that picks days for the views through its
 * selectionChanged signal.
 */
#include "platform/ui/scheduler.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

// Where the scheduler reads its rows and writes a user's changes back.
class TScheduler::Source {
public:
    // A source replaced says nothing more to the scheduler.
    virtual ~Source()
    {
        // The lambdas connected here call back into the scheduler, so they have to go with the
        // source: otherwise a model or dataset that lives on would still trigger reads after its
        // source was replaced.
        for (const QMetaObject::Connection &c : connections)
            QObject::disconnect(c);
    }
    // Finds the columns by name again (the structure may have changed).
    virtual void prepare() = 0;
    // Gives -1 for an empty or unknown name. The answer rests on the column map of the last
    // prepare(), which readSources() calls before it looks up its columns; applyChange() relies on
    // that same map.
    virtual int column(const QString &name) const = 0;
    // Not const: a dataset source fetches its remaining rows to be able to count them.
    virtual int rowCount() = 0;
    virtual QVariant value(int row, int column) const = 0;
    // False when the source refuses; a dataset's error passes through.
    virtual bool write(int row, const QList<QPair<int, QVariant>> &values) = 0;
    // Has changed called for whatever may alter rows, values or columns. The scheduler is the
    // receiver of the connections, so they also end when it is destroyed.
    virtual void connectTo(TScheduler *scheduler, const std::function<void()> &changed) = 0;

protected:
    // Filled by connectTo() and emptied of effect by the destructor; a connection not added here
    // would survive the source.
    QList<QMetaObject::Connection> connections;
};

namespace {

// A source over an item model: columns are found by their horizontal header text, and values are
// read and written under the edit role.
class ModelSource final : public TScheduler::Source {
public:
    explicit ModelSource(QAbstractItemModel *model) : m_model(model) {}
    void prepare() override
    {
        // Walks the columns from last to first because insert() replaces an earlier entry: when
        // two headers read the same, the leftmost column is the one that stays.
        m_columns.clear();
        if (!m_model)
            return;
        for (int c = m_model->columnCount() - 1; c >= 0; --c)
            m_columns.insert(m_model->headerData(c, Qt::Horizontal).toString().toUpper(), c);
    }
    int column(const QString &name) const override
    {
        // Names are compared in upper case, as prepare() stored them. An unmapped field has an
        // empty name and gets -1, which fieldValue() turns into an invalid value.
        return name.isEmpty() ? -1 : m_columns.value(name.toUpper(), -1);
    }
    int rowCount() override { return m_model ? m_model->rowCount() : 0; }
    QVariant value(int row, int column) const override
    {
        return m_model->index(row, column).data(Qt::EditRole);
    }
    bool write(int row, const QList<QPair<int, QVariant>> &values) override
    {
        if (!m_model)
            return false;
        // Stops at the first cell the model refuses; cells set before it keep their new values.
        // The model's dataChanged for those marks the source dirty, so writeEvent() ends by
        // reading what the model really holds.
        for (const auto &v : values)
            if (!m_model->setData(m_model->index(row, v.first), v.second, Qt::EditRole))
                return false;
        return true;
    }
    void connectTo(TScheduler *scheduler, const std::function<void()> &changed) override
    {
        if (!m_model)
            return;
        // A reset or a changed header can give the columns new places, so these signals lead to a
        // full read as well, which starts with prepare().
        connections << QObject::connect(m_model, &QAbstractItemModel::modelReset, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::layoutChanged, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::rowsInserted, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::rowsRemoved, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::rowsMoved, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::dataChanged, scheduler, changed);
        connections << QObject::connect(m_model, &QAbstractItemModel::headerDataChanged, scheduler, changed);
    }

private:
    // A guarded pointer: the model belongs to the caller and may be deleted first, after which
    // rowCount() is 0 and write() is refused.
    QPointer<QAbstractItemModel> m_model;
    QHash<QString, int> m_columns;
};

// A source over a dataset: columns are field positions, and a write goes through the dataset's own
// edit and post on the row concerned.
class DataSetSource final : public TScheduler::Source {
public:
    explicit DataSetSource(db::DataSet *dataSet) : m_dataSet(dataSet) {}
    void prepare() override
    {
        // A closed dataset leaves the map empty, so its fields are unknown until the opened signal
        // brings on a new read.
        m_columns.clear();
        if (!m_dataSet || !m_dataSet->isActive())
            return;
        const QStringList names = m_dataSet->fieldNames();
        for (int i = 0; i < names.size(); ++i)
            m_columns.insert(names.at(i).toUpper(), i);
    }
    int column(const QString &name) const override
    {
        return name.isEmpty() ? -1 : m_columns.value(name.toUpper(), -1);
    }
    int rowCount() override
    {
        if (!m_dataSet || !m_dataSet->isActive())
            return 0;
        // The count covers the fetched rows, so the rest are brought in first. Signals raised by
        // the fetch come back into sourceChanged(), where m_reading keeps them from starting a
        // read inside the read.
        m_dataSet->fetchAll();
        return m_dataSet->recordCount();
    }
    QVariant value(int row, int column) const override { return m_dataSet->valueAt(row, column); }
    bool write(int row, const QList<QPair<int, QVariant>> &values) override
    {
        if (!m_dataSet || !m_dataSet->isActive())
            return false;
        try {
            // The row has to be the current record before edit(), as field() and post() work on
            // the current record. This moves the dataset's cursor to the event's row and leaves it
            // there.
            m_dataSet->moveTo(row);
            m_dataSet->edit();
            for (const auto &v : values)
                m_dataSet->field(v.first).setValue(v.second);
            m_dataSet->post();
        } catch (...) {
            // A failed set or post may leave the record in edit state; it is cancelled so that the
            // dataset does not stay on a half-changed row. The pointer is tested again because the
            // dataset may have gone meanwhile. The error itself travels on to writeEvent().
            if (m_dataSet && m_dataSet->isEditing())
                m_dataSet->cancel();
            throw;
        }
        return true;
    }
    void connectTo(TScheduler *scheduler, const std::function<void()> &changed) override
    {
        if (!m_dataSet)
            return;
        db::DataSet *d = m_dataSet;
        connections << QObject::connect(d, &db::DataSet::opened, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::closed, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::rowsFetched, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::rowInserted, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::rowRemoved, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::rowChanged, scheduler, changed);
        connections << QObject::connect(d, &db::DataSet::dataChanged, scheduler, changed);
        // Also listened to although its name speaks of nothing changed: like the others it only
        // leads to a new read.
        connections << QObject::connect(d, &db::DataSet::rereadUnchanged, scheduler, changed);
    }

private:
    QPointer<db::DataSet> m_dataSet;
    QHash<QString, int> m_columns;
};

// Text is read as an ISO date and a plain date as the start of that day. Other types give an
// invalid time, and an event without a valid start is not placed in any view.
QDateTime toDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QString:
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    default:
        return QDateTime();
    }
}

// An invalid colour stands for none, and the painters then take their default. Text that is wholly
// a number is treated like a stored number, so "255" goes through storedValueToColour(255), while
// "#00FF00" is read as a colour name.
QColor toColour(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QColor();
    switch (v.metaType().id()) {
    case QMetaType::QColor:
        return v.value<QColor>();
    case QMetaType::QString: {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return QColor();
        bool isNumber = false;
        const int stored = text.toInt(&isNumber);
        return isNumber ? storedValueToColour(stored) : QColor::fromString(text);
    }
    default:
        return storedValueToColour(v.toInt());
    }
}

// Keys are compared as text throughout: an event carrying the number 7 finds the resource whose
// key is the string "7". Invalid and null keys both become the empty text.
QString keyText(const QVariant &key)
{
    return key.isValid() && !key.isNull() ? key.toString() : QString();
}

// The keys an event's resource field carries: one, or a list when the
// event is shared between resources.
QStringList keyTexts(const QVariant &key)
{
    // A single key gives a list of one, even when it is null; the list then holds one empty text.
    // Code that takes value(0) gets the first resource of a shared event.
    if (key.metaType().id() == QMetaType::QVariantList || key.metaType().id() == QMetaType::QStringList) {
        QStringList keys;
        for (const QVariant &k : key.toList())
            keys << keyText(k);
        return keys;
    }
    return {keyText(key)};
}

// Lets the reading code treat an unmapped column like a null value, so each field needs no test of
// its own.
QVariant fieldValue(TScheduler::Source &source, int row, int column)
{
    return column >= 0 ? source.value(row, column) : QVariant();
}

// Cells with the same key belong to one header span; neighbours are compared for equality and the
// numbers are not shown. Months count on over the year's end: December 2024 gives 2024*12+12 =
// 24300 and January 2025 gives 24301. A week has the key of its Monday.
int unitKey(SchedulerUnit unit, const QDateTime &t)
{
    const QDate d = t.date();
    switch (unit) {
    case SchedulerUnit::Hour:
        return int(d.toJulianDay() % 100000) * 24 + t.time().hour();
    case SchedulerUnit::Day:
        return int(d.toJulianDay());
    case SchedulerUnit::Week:
        return int(d.addDays(1 - d.dayOfWeek()).toJulianDay());
    case SchedulerUnit::Month:
        return d.year() * 12 + d.month();
    case SchedulerUnit::Quarter:
        return d.year() * 4 + (d.month() - 1) / 3;
    case SchedulerUnit::Year:
        return d.year();
    }
    return 0;
}

// The major header's text for the unit holding t. It depends on the unit and not on the exact
// time: 09:00 and 09:30 both read "09:00", so a header keeps its text when its first cells are
// scrolled away. May is in quarter (5-1)/3+1 = 2.
QString unitText(SchedulerUnit unit, const QDateTime &t)
{
    const QLocale locale;
    const QDate d = t.date();
    switch (unit) {
    case SchedulerUnit::Hour:
        return locale.toString(QTime(t.time().hour(), 0), QStringLiteral("HH:mm"));
    case SchedulerUnit::Day:
        return locale.toString(d, QStringLiteral("ddd d MMM yyyy"));
    case SchedulerUnit::Week: {
        const QDate monday = d.addDays(1 - d.dayOfWeek());
        return locale.toString(monday, QLocale::ShortFormat) + QStringLiteral(" - ")
            + locale.toString(monday.addDays(6), QLocale::ShortFormat);
    }
    case SchedulerUnit::Month:
        return locale.toString(d, QStringLiteral("MMMM yyyy"));
    case SchedulerUnit::Quarter:
        return QStringLiteral("Q%1 %2").arg((d.month() - 1) / 3 + 1).arg(d.year());
    case SchedulerUnit::Year:
        return QString::number(d.year());
    }
    return QString();
}

// A minor unit's header text, shorter than the major's.
QString minorText(SchedulerUnit unit, const QDateTime &t)
{
    const QLocale locale;
    switch (unit) {
    case SchedulerUnit::Day:
        return locale.toString(t.date(), QStringLiteral("ddd d"));
    case SchedulerUnit::Month:
        return locale.toString(t.date(), QStringLiteral("MMM"));
    case SchedulerUnit::Quarter:
        return QStringLiteral("Q%1").arg((t.date().month() - 1) / 3 + 1);
    default:
        return unitText(unit, t);
    }
}

// Widths in pixels of a minor unit are held between these two, both when set and when restored, so
// that a division by a width or a zero-wide line cannot arise from them.
constexpr int kMinWidth = 4;
constexpr int kMaxWidth = 2000;
// Pixels at each end of a bar that resize it instead of moving it. The hit tests ask for a bar
// longer than three of these, so 12 pixels or less leaves no resize edges and the whole bar moves.
constexpr int kEdge = 4;
// Bounds the cells of a line of hours or days. It is tested between days, so the day under way is
// still finished and the line simply ends earlier than the range.
constexpr int kMaxCells = 250000;
const QString kStreamHeader = QStringLiteral("TSchedulerLayout 1");

// Goes pairwise with kWidthUnits: the same index names the width and its unit. Storing and
// restoring walk both from 0 to 3, so a new unit needs an entry in both and a new loop bound.
const char *const kWidthNames[] = {"HourWidth", "DayWidth", "MonthWidth", "QuarterWidth"};
const SchedulerUnit kWidthUnits[] = {SchedulerUnit::Hour, SchedulerUnit::Day, SchedulerUnit::Month,
                                     SchedulerUnit::Quarter};

} // namespace

// --- construction

TScheduler::TScheduler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Scheduler"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    // Tells Qt not to clear the widget before painting, so paintEvent() has to fill its view
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QDate today = QDate::currentDate();
    m_rangeFirst = today.addDays(-7);
    m_rangeLast = today.addDays(30);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("TimeScrollBar"));
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setObjectName(QStringLiteral("RowScrollBar"));
    // The calendar views lay their bars out in sight: a scroll lays again.
    // Nothing is painted while updates are begun: the end lays out again.
    auto scrolled = [this] {
        if (isUpdating()) {
            m_dirtyLayout = true;
            return;
        }
        if (isCalendarView())
            buildCalendar();
        update();
        emit visibleRangeChanged();
    };
    connect(m_hbar, &QScrollBar::valueChanged, this, scrolled);
    connect(m_vbar, &QScrollBar::valueChanged, this, scrolled);
    m_controlBox = new QWidget(this);
    m_controlBox->setObjectName(QStringLiteral("ControlBox"));
    new QVBoxLayout(m_controlBox);
    // The scheduler paints only its view: the box paints its own back.
    m_controlBox->setAutoFillBackground(true);
    m_controlBox->hide();
    m_days = {today};
    m_navigator = new TSchedulerDateNavigator(m_controlBox);
    m_navigator->setObjectName(QStringLiteral("DateNavigator"));
    m_navigator->setSelectedDays(m_days);
    m_navigator->hide();
    // The navigator's choice is taken over here, and setSelectedDays() hands the days back to it.
    // That does not loop, as the navigator emits selectionChanged for the user's mouse and not
    // from its setter.
    connect(m_navigator, &TSchedulerDateNavigator::selectionChanged, this,
            [this] { setSelectedDays(m_navigator->selectedDays()); });
    m_hintTimer = new QTimer(this);
    m_hintTimer->setSingleShot(true);
    connect(m_hintTimer, &QTimer::timeout, this, [this] { hintTimerFired(); });
    // Comes last because laying out uses the scroll bars, the control box and the selected days
    // made above.
    layoutChanged();
}

TScheduler::~TScheduler() = default;

// --- sources

void TScheduler::installSource(std::unique_ptr<Source> &slot, std::unique_ptr<Source> source)
{
    // Replacing the slot destroys the old source, and its destructor cuts its signals. The new one
    // is connected before it is read, and sourceChanged() reads it at once or, while updates are
    // begun, at their end.
    slot = std::move(source);
    slot->connectTo(this, [this] { sourceChanged(); });
    sourceChanged();
}

void TScheduler::setResources(QAbstractItemModel *model, const TSchedulerResourceFields &fields)
{
    // The field names are set before the source is installed, since installing reads it at once
    // when no update is begun and that read looks its columns up by these names.
    m_resourceFields = fields;
    installSource(m_resourceSource, std::make_unique<ModelSource>(model));
}

void TScheduler::setResources(db::DataSet *dataSet, const TSchedulerResourceFields &fields)
{
    m_resourceFields = fields;
    installSource(m_resourceSource, std::make_unique<DataSetSource>(dataSet));
}

void TScheduler::setEvents(QAbstractItemModel *model, const TSchedulerEventFields &fields)
{
    m_eventFields = fields;
    installSource(m_eventSource, std::make_unique<ModelSource>(model));
}

void TScheduler::setEvents(db::DataSet *dataSet, const TSchedulerEventFields &fields)
{
    m_eventFields = fields;
    installSource(m_eventSource, std::make_unique<DataSetSource>(dataSet));
}

void TScheduler::refresh()
{
    // Asks for a new read even when the source gave no signal. While updates are begun the flag
    // alone is set and endUpdate() does the work.
    m_dirtySources = true;
    if (!isUpdating())
        endUpdateWork();
}

void TScheduler::sourceChanged()
{
    // Our own reads and writes make the source talk; what they change is
    // read once they are over.
    m_dirtySources = true;
    // isUpdating() covers the signals of a write, m_reading those raised while rows are fetched. A
    // signal during a read adds no second read: readSources() clears the dirty flag when it
    // finishes.
    if (!isUpdating() && !m_reading)
        endUpdateWork();
}

void TScheduler::readSources()
{
    // Rebuilds both lists from the sources. Indices do not survive this, so the selection is
    // remembered as key texts first and looked up again at the end; a key no longer there leaves
    // nothing selected.
    m_reading = true;
    const QString selectedEventKey = m_selectedEvent >= 0 ? keyText(m_events[m_selectedEvent].key) : QString();
    const QString selectedResourceKey = m_selectedResource >= 0 ? resourceKeyText(m_selectedResource) : QString();
    m_resources.clear();
    m_events.clear();
    m_eventExtras.clear();
    m_messageColumn = -1;
    m_resourceByKey.clear();
    m_eventByKey.clear();
    try {
        if (m_resourceSource) {
            Source &s = *m_resourceSource;
            s.prepare();
            const TSchedulerResourceFields &f = m_resourceFields;
            const int cKey = s.column(f.key), cName = s.column(f.name), cColour = s.column(f.colour),
                      cImage = s.column(f.image), cCaption = s.column(f.caption), cVisible = s.column(f.visible),
                      cOrder = s.column(f.order);
            const int n = s.rowCount();
            m_resources.reserve(n);
            // The row number doubles as a position for resources without an order value, which
            // keeps them in the source's order.
            for (int r = 0; r < n; ++r) {
                TSchedulerResource res;
                res.key = fieldValue(s, r, cKey);
                res.name = fieldValue(s, r, cName).toString();
                res.colour = toColour(fieldValue(s, r, cColour));
                const QVariant image = fieldValue(s, r, cImage);
                res.imageIndex = image.isNull() || !image.isValid() ? -1 : image.toInt();
                res.caption = fieldValue(s, r, cCaption).toString();
                const QString key = keyText(res.key);
                // The visible and order columns count only when a key is met for the first time.
                // After that the remembered arrangement holds, so what a user moved or hid, or
                // what a restored layout says, is not undone by the next read. A null visible
                // value means shown.
                auto arranged = m_arranged.find(key);
                if (arranged == m_arranged.end()) {
                    Arrangement a;
                    const QVariant visible = fieldValue(s, r, cVisible);
                    a.visible = visible.isNull() || !visible.isValid() || visible.toBool();
                    const QVariant order = fieldValue(s, r, cOrder);
                    a.position = order.isNull() || !order.isValid() ? r : order.toInt();
                    arranged = m_arranged.insert(key, a);
                }
                res.visible = arranged->visible;
                // A caption set through setResourceCaption() wins over the source's, again by key,
                // so that it lasts over a read.
                if (m_captions.contains(key))
                    res.caption = m_captions.value(key);
                // With a repeated key the first resource is the one that events are matched to.
                if (!m_resourceByKey.contains(key))
                    m_resourceByKey.insert(key, int(m_resources.size()));
                m_resources << std::move(res);
            }
        }
        if (m_eventSource) {
            Source &s = *m_eventSource;
            s.prepare();
            const TSchedulerEventFields &f = m_eventFields;
            const int cCaption = s.column(f.caption), cStart = s.column(f.start), cFinish = s.column(f.finish),
                      cKey = s.column(f.key), cLocation = s.column(f.location), cMessage = s.column(f.message),
                      cResource = s.column(f.resourceKey), cType = s.column(f.type), cOptions = s.column(f.options),
                      cLabel = s.column(f.labelColour), cImage = s.column(f.image),
                      cProgress = s.column(f.progress), cSummary = s.column(f.summary),
                      cLinks = s.column(f.links), cState = s.column(f.state);
            m_messageColumn = cMessage;
            QList<int> cCustom;
            // Unknown names give -1 here and so an invalid value below; the event still carries an
            // entry under each of the custom names.
            for (const QString &name : f.custom)
                cCustom << s.column(name);
            const int n = s.rowCount();
            m_events.reserve(n);
            for (int r = 0; r < n; ++r) {
                TSchedulerEvent e;
                e.row = r;
                // Without a key column the row number serves as key, so a selection is then kept
                // by position in the source and not by the event's identity.
                e.key = cKey >= 0 ? s.value(r, cKey) : QVariant(r);
                e.caption = fieldValue(s, r, cCaption).toString();
                e.start = toDateTime(fieldValue(s, r, cStart));
                e.finish = toDateTime(fieldValue(s, r, cFinish));
                e.resourceKey = splitResourceKeys(fieldValue(s, r, cResource));
                e.location = fieldValue(s, r, cLocation).toString();
                e.type = fieldValue(s, r, cType).toInt();
                e.options = fieldValue(s, r, cOptions).toInt();
                e.labelColour = toColour(fieldValue(s, r, cLabel));
                const QVariant image = fieldValue(s, r, cImage);
                e.imageIndex = image.isNull() || !image.isValid() ? -1 : image.toInt();
                // Held to 0 through 100 because the Gantt bar multiplies its width by it: 130
                // reads as 100, and a null value as 0.
                e.progress = std::clamp(fieldValue(s, r, cProgress).toInt(), 0, 100);
                e.summary = fieldValue(s, r, cSummary).toBool();
                if (cLinks >= 0)
                    e.links = linksFromText(fieldValue(s, r, cLinks).toString());
                // Without a state column the event keeps the state it was made with. With one, a
                // null value counts as 0 and numbers beyond the range are drawn in to 0 or 3.
                if (cState >= 0)
                    e.state = std::clamp(fieldValue(s, r, cState).toInt(), 0, 3);
                // Midnight to a later midnight (dates compared: no time zone).
                e.allDay = e.start.isValid() && e.finish.isValid() && e.start.time() == QTime(0, 0)
                           && e.finish.time() == QTime(0, 0) && e.start.date() < e.finish.date();
                for (int i = 0; i < cCustom.size(); ++i)
                    e.custom.insert(f.custom.at(i), fieldValue(s, r, cCustom.at(i)));
                // The index is taken before the append, when the size is still the place the event
                // is about to get. setEventExtras() reads the event back from the list and so has
                // to follow the append.
                m_eventByKey.insert(keyText(e.key), int(m_events.size()));
                m_events << std::move(e);
                setEventExtras(int(m_events.size()) - 1);
            }
        }
    } catch (...) {
        // Both flags are cleared on failure too. With m_reading left on, sourceChanged() would put
        // off work for good; with the dirty flag left on, each later endUpdate() would run into
        // the same error unasked.
        m_reading = false;
        m_dirtySources = false;
        throw;
    }
    m_reading = false;
    m_dirtySources = false;
    m_selectedEvent = m_eventByKey.value(selectedEventKey, -1);
    m_selectedResource = m_resourceByKey.value(selectedResourceKey, -1);
    // The edited event is an index into the old list, so the editor goes without writing: its text
    // might otherwise land on another event.
    if (m_editedEvent >= 0)
        closeEditor(false);
}

QString TScheduler::eventMessage(int event) const
{
    // Messages are not held with the events; the text is fetched from the source when it is asked
    // for, by the row noted at the last read.
    if (event < 0 || event >= m_events.size() || !m_eventSource || m_messageColumn < 0)
        return QString();
    return m_eventSource->value(m_events[event].row, m_messageColumn).toString();
}

void TScheduler::setEventExtras(int event)
{
    // Kept beside m_events, index for index. The list grows to reach the event, so the same method
    // serves a read, where events are appended, and a write that replaces one.
    while (m_eventExtras.size() <= event)
        m_eventExtras.append(EventExtras());
    const TSchedulerEvent &e = m_events[event];
    EventExtras &x = m_eventExtras[event];
    x.keys = keyTexts(e.resourceKey);
    x.timed = e.start.isValid();
    // Each local time looked up in the time zone once.
    x.startMs = x.timed ? e.start.toMSecsSinceEpoch() : 0;
    // A missing finish, or one before the start, shrinks to the start: start 10:00 with finish
    // 09:00 becomes an event of no length at 10:00. Placing relies on finishMs not lying before
    // startMs.
    const qint64 finishMs = e.finish.isValid() ? e.finish.toMSecsSinceEpoch() : x.startMs;
    x.finishMs = x.timed && finishMs > x.startMs ? finishMs : x.startMs;
}

int TScheduler::resourceIndexOf(const QVariant &key) const
{
    return m_resourceByKey.value(keyText(key), -1);
}

int TScheduler::eventIndexOf(const QVariant &key) const
{
    return m_eventByKey.value(keyText(key), -1);
}

// An index out of range gives the empty text, so callers may pass -1 for no resource.
QString TScheduler::resourceKeyText(int resource) const
{
    return resource >= 0 && resource < m_resources.size() ? keyText(m_resources[resource].key) : QString();
}

void TScheduler::setResourceImages(const QList<QPixmap> &images)
{
    m_resourceImages = images;
    update();
}

void TScheduler::setEventImages(const QList<QPixmap> &images)
{
    m_eventImages = images;
    update();
}

// --- updates

void TScheduler::beginUpdate()
{
    // Calls may nest; the count tells how many are open.
    ++m_updateCount;
}

void TScheduler::endUpdate()
{
    // An endUpdate() without its beginUpdate() is ignored, so the count does not fall below zero
    // and later updates still pair up.
    if (m_updateCount > 0 && --m_updateCount == 0)
        endUpdateWork();
}

void TScheduler::endUpdateWork()
{
    if (m_dirtySources) {
        // The rows read so far stay shown when the source fails.
        m_dirtyLayout = true;
        try {
            readSources();
        } catch (...) {
            // The lists have changed even though the read failed, and the placed bars hold indices
            // into them. The layout is therefore made anew before the error goes on to the caller.
            layoutChanged();
            throw;
        }
    }
    layoutChanged();
}

void TScheduler::layoutChanged()
{
    // The one way to a new layout: setters change their member and call this, so several setters
    // between beginUpdate() and endUpdate() cost a single pass.
    if (isUpdating()) {
        m_dirtyLayout = true;
        return;
    }
    m_dirtyLayout = false;
    // The order matters: placing needs the cells for the line's ends and the rows to put bars on,
    // and row heights depend on the lanes that placing counts.
    buildCells();
    buildRows();
    placeEvents();
    // A calendar view's scroll bars run along its cells: laid out first.
    if (isCalendarView())
        buildCalendar();
    syncScrollBars();
    // A scroll asked for by setView() waits for this point, as the bars clamp a value to their
    // range and the range was set just above. The blockers keep the two changes from each laying
    // out the calendar; that is done once below.
    if (m_pendingScroll) {
        m_pendingScroll = false;
        const QSignalBlocker hb(m_hbar), vb(m_vbar);
        if (isCalendarView()) {
            // The day views open at the start of work: 08:00 with the day shown from midnight and
            // a step of 30 minutes is 480/30 = 16 cells down. When only work time is shown, the
            // start is already the top and the result is 0.
            const int workFrom = m_workStart.msecsSinceStartOfDay() / 60000 - calendarFromMinute();
            m_hbar->setValue(0);
            m_vbar->setValue(isDayView() ? std::max(0, workFrom) / m_timeStep : 0);
        } else {
            m_hbar->setValue(m_lineScroll);
            m_vbar->setValue(m_lineFirstRow);
        }
    }
    // Built a second time because the bars may have moved since: their values decide which
    // resources are on the page and how far the day is shifted.
    if (isCalendarView())
        buildCalendar();
    update();
    emit visibleRangeChanged();
}

// --- resources as arranged

QList<int> TScheduler::orderedResources() const
{
    // Sorts indices, not the resources, so that indices held elsewhere stay good. Equal positions
    // keep the source's order, as the sort is stable.
    QList<int> order(m_resources.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    auto position = [this](int r) { return m_arranged.value(keyText(m_resources[r].key)).position; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return position(a) < position(b); });
    return order;
}

QList<int> TScheduler::visibleResources() const
{
    QList<int> shown;
    for (int r : orderedResources())
        if (m_resources[r].visible)
            shown << r;
    return shown;
}

void TScheduler::setResourceVisible(int resource, bool visible)
{
    if (resource < 0 || resource >= m_resources.size())
        return;
    m_resources[resource].visible = visible;
    // Noted by key as well, so that the next read, which makes the resources anew, still finds it
    // hidden or shown.
    m_arranged[resourceKeyText(resource)].visible = visible;
    layoutChanged();
}

void TScheduler::moveResource(int resource, int position)
{
    if (resource < 0 || resource >= m_resources.size())
        return;
    // The position counts among all resources, hidden ones included, after the moved one is taken
    // out. With the order A B C D, moving A to 2 gives B C A D. Everyone is then numbered from 0
    // again, which removes gaps and equal positions.
    QList<int> order = orderedResources();
    order.removeOne(resource);
    order.insert(std::clamp(position, 0, int(order.size())), resource);
    for (int i = 0; i < order.size(); ++i)
        m_arranged[resourceKeyText(order[i])].position = i;
    layoutChanged();
}

void TScheduler::setResourceCaption(int resource, const QString &caption)
{
    if (resource < 0 || resource >= m_resources.size())
        return;
    m_resources[resource].caption = caption;
    m_captions.insert(resourceKeyText(resource), caption);
    layoutChanged();
}

void TScheduler::setResourceWorkTime(int resource, const QTime &start, const QTime &finish)
{
    if (resource < 0 || resource >= m_resources.size())
        return;
    // Work hours only colour cells as they are painted, so a repaint is enough and the line is not
    // built again.
    m_resources[resource].workStart = start;
    m_resources[resource].workFinish = finish;
    update();
}

void TScheduler::setSelectedResource(int resource)
{
    m_selectedResource = resource >= 0 && resource < m_resources.size() ? resource : -1;
    update();
    emit selectionChanged();
}

void TScheduler::setSelectedEvent(int event)
{
    // An index out of range clears the selection. A valid one also moves the time selection to the
    // event's span and selects the resource of its first key; an event whose first resource is
    // unknown leaves the selected resource as it was.
    m_selectedEvent = event >= 0 && event < m_events.size() ? event : -1;
    if (m_selectedEvent >= 0) {
        const TSchedulerEvent &e = m_events[m_selectedEvent];
        const int r = resourceIndexOf(keyTexts(e.resourceKey).value(0));
        if (r >= 0)
            m_selectedResource = r;
        m_selStart = e.start;
        m_selFinish = e.finish;
    }
    update();
    emit selectionChanged();
}

// --- time scale

void TScheduler::setMajorUnit(SchedulerUnit unit)
{
    // An hour cannot head the line, as the minor units stand below the major ones; it is taken as
    // a day.
    m_major = unit == SchedulerUnit::Hour ? SchedulerUnit::Day : unit;
    layoutChanged();
}

void TScheduler::setMinorUnit(SchedulerUnit unit)
{
    // A minor unit has to be one of the four with a width of their own, so a week becomes a month
    // and a year becomes a quarter. Restoring a layout goes through here for the same reason.
    if (unit == SchedulerUnit::Week)
        unit = SchedulerUnit::Month;
    else if (unit == SchedulerUnit::Year)
        unit = SchedulerUnit::Quarter;
    m_minor = unit;
    layoutChanged();
}

int TScheduler::minorWidthOf(SchedulerUnit unit) const
{
    // The width of one whole unit, 50 pixels until set. For hours it is a full hour, which
    // buildCells() shares out among the time steps.
    return m_widths.value(int(unit), 50);
}

void TScheduler::setMinorWidth(int pixels)
{
    // Sets the width of the current minor unit; the others keep theirs and come back with their
    // unit.
    m_widths.insert(int(m_minor), std::clamp(pixels, kMinWidth, kMaxWidth));
    layoutChanged();
}

void TScheduler::setTimeStep(int minutes)
{
    // At least one minute, as the step is a divisor in the snapping and in the cell counts.
    m_timeStep = std::clamp(minutes, 1, 60);
    layoutChanged();
}

void TScheduler::setTimeRange(const QDate &first, const QDate &last)
{
    // The ends may come in either order. An invalid date leaves the range alone, as the cell loops
    // count from the first day to the last.
    if (!first.isValid() || !last.isValid())
        return;
    m_rangeFirst = std::min(first, last);
    m_rangeLast = std::max(first, last);
    layoutChanged();
}

void TScheduler::goToDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // The calendar views show picked days, so going to a date means picking it. setSelectedDays()
    // calls back here only in the other views, so the two do not call each other without end.
    if (isCalendarView()) {
        setSelectedDays({date});
        return;
    }
    // A date outside the range widens the range up to it instead of being refused; the days shown
    // before stay in it.
    if (date < m_rangeFirst || date > m_rangeLast)
        setTimeRange(std::min(date, m_rangeFirst), std::max(date, m_rangeLast));
    if (m_grouping == SchedulerGrouping::Date) {
        // Takes the first row on or after the date, since days off may have been left out: with
        // work days only, a Saturday leads to the Monday after it.
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].date >= date) {
                setFirstVisibleRow(r);
                break;
            }
    } else {
        m_hbar->setValue(lineXOfTime(date.startOfDay()));
    }
    update();
}

QDate TScheduler::lastVisibleDate() const
{
    if (isCalendarView())
        return shownDays().value(shownDays().size() - 1);
    if (m_grouping == SchedulerGrouping::Date) {
        // When the rows end above the bottom edge rowAt() finds none, and the range's last day is
        // the last one visible.
        const int last = rowAt(contentRect().bottom());
        return last >= 0 ? m_rows[last].date : m_rangeLast;
    }
    // The rightmost visible pixel lies one before the content's width, hence the 1 taken off.
    return timeOfLineX(m_hbar->value() + contentRect().width() - 1).date();
}

QDate TScheduler::firstVisibleDate() const
{
    if (isCalendarView())
        return shownDays().value(0);
    if (m_grouping == SchedulerGrouping::Date)
        return firstVisibleRow() < m_rows.size() ? m_rows[firstVisibleRow()].date : m_rangeFirst;
    return timeOfLineX(m_hbar->value()).date();
}

bool TScheduler::showGoToDateDialog(const QDate &proposed)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("GoToDateDialog"));
    dialog.setWindowTitle(QStringLiteral("Go to Date"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QDateEdit(&dialog);
    edit->setObjectName(QStringLiteral("deDate"));
    edit->setCalendarPopup(true);
    // Starts from the date proposed, else from the selected time, else from the first day in
    // sight.
    QDate start = proposed;
    if (!start.isValid())
        start = m_selStart.isValid() ? m_selStart.date() : firstVisibleDate();
    edit->setDate(start);
    layout->addWidget(new QLabel(QStringLiteral("Date:"), &dialog));
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QDate chosen = edit->date();
    goToDate(chosen);
    // The whole chosen day becomes the selected time, midnight to midnight, so a caller can go on
    // from there as after a click on that day.
    m_selStart = chosen.startOfDay();
    m_selFinish = chosen.addDays(1).startOfDay();
    update();
    emit selectionChanged();
    return true;
}

// --- work time and view

void TScheduler::setWorkDays(const QSet<int> &days)
{
    m_workDays = days;
    layoutChanged();
}

void TScheduler::setWorkTime(const QTime &start, const QTime &finish)
{
    // Either end may be left out: an invalid time keeps the old value.
    if (start.isValid())
        m_workStart = start;
    if (finish.isValid())
        m_workFinish = finish;
    layoutChanged();
}

void TScheduler::setWorkTimeOnly(bool on)
{
    m_workTimeOnly = on;
    layoutChanged();
}

void TScheduler::setWorkDaysOnly(bool on)
{
    m_workDaysOnly = on;
    layoutChanged();
}

bool TScheduler::isWorkDay(const QDate &date) const
{
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 0, so the set of work days holds
    // 0 for Sunday through 6 for Saturday.
    return m_workDays.contains(date.dayOfWeek() % 7);
}

void TScheduler::setGrouping(SchedulerGrouping grouping)
{
    m_grouping = grouping;
    // A row number means something else in the new grouping, so the rows start at the top again.
    m_vbar->setValue(0);
    layoutChanged();
}

void TScheduler::setResourcesPerPage(int count)
{
    // Zero turns paging off: rows then take their own height and scroll one at a time.
    m_perPage = std::max(0, count);
    layoutChanged();
}

int TScheduler::pageCount() const
{
    if (m_perPage <= 0 || m_rows.isEmpty())
        return 1;
    // Rounds up: 7 rows at 3 a page are (7+2)/3 = 3 pages. Without paging or rows it is one page,
    // so that clamping a page number has a valid range.
    return int((m_rows.size() + m_perPage - 1) / m_perPage);
}

int TScheduler::currentPage() const
{
    return m_perPage > 0 ? firstVisibleRow() / m_perPage : 0;
}

void TScheduler::setCurrentPage(int page)
{
    // Pages count from 0, and a page is a multiple of the page size: page 2 at 3 a page starts at
    // row 6.
    if (m_perPage > 0)
        setFirstVisibleRow(std::clamp(page, 0, pageCount() - 1) * m_perPage);
}

int TScheduler::firstVisibleRow() const
{
    return m_vbar->value();
}

void TScheduler::setFirstVisibleRow(int row)
{
    // The row scroll bar itself holds the first visible row. Its range clamps the value, and its
    // signal repaints.
    m_vbar->setValue(row);
}

void TScheduler::setBarDetail(bool on)
{
    m_barDetail = on;
    layoutChanged();
}

void TScheduler::setViewPosition(SchedulerViewPosition position)
{
    m_viewPosition = position;
    layoutChanged();
}

void TScheduler::setControlBoxVisible(bool visible)
{
    m_controlBoxVisible = visible;
    layoutChanged();
}

void TScheduler::setResourceHeaderWidth(int pixels)
{
    m_headerWidth = std::clamp(pixels, 20, 1000);
    layoutChanged();
}

void TScheduler::fitResourceHeaders()
{
    const QFontMetrics fm = fontMetrics();
    // Measures the longest line of any caption, with the name standing in for an empty one, and
    // adds room for the margins and, when there are images, for one beside the text.
    int widest = 40;
    for (const TSchedulerResource &r : m_resources)
        for (const QString &line : (r.caption.isEmpty() ? r.name : r.caption).split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
    const bool images = !m_resourceImages.isEmpty();
    setResourceHeaderWidth(widest + 12 + (images ? fm.height() + 4 : 0));
}

// --- the line

void TScheduler::buildCells()
{
    // Makes the time line as cells side by side. Their pixels follow each other without gaps, but
    // their times may jump where nights or days off are left out, so a time is turned into a pixel
    // through the cells and not by one sum.
    m_cells.clear();
    double x = 0;
    auto add = [&](const QDateTime &start, const QDateTime &finish, double width) {
        Cell c;
        c.start = start;
        c.finish = finish;
        // The exact position is carried as a fraction and rounded for each cell, so errors do not
        // add up. Quarter hours of 12.5 pixels start at 0, 13, 25 and 38, and the hour still ends
        // at 50.
        c.x = int(std::lround(x));
        x += width;
        c.width = std::max(1, int(std::lround(x)) - c.x);
        m_cells << c;
    };
    const bool hours = m_minor == SchedulerUnit::Hour;
    auto addHours = [&](const QDate &day) {
        const QDateTime dayStart = day.startOfDay();
        int from = 0, to = 24 * 60;
        // The first cell is pulled back onto the grid of steps: 07:45 with half hours starts at
        // 450 minutes, 07:30. The finish is rounded up to a whole minute, so 23:59:59 becomes
        // (86399+59)/60 = 1440, the full day.
        if (m_workTimeOnly && m_workFinish > m_workStart) {
            from = m_workStart.msecsSinceStartOfDay() / 60000;
            const int finishSecs = m_workFinish.msecsSinceStartOfDay() / 1000;
            to = (finishSecs + 59) / 60;
            from -= from % m_timeStep;
        }
        const double perMinute = minorWidthOf(SchedulerUnit::Hour) / 60.0;
        for (int m = from; m < to; m += m_timeStep) {
            // A step that does not divide the day leaves a shorter last cell: with 50 minutes it
            // runs from 1400 to 1440 and gets 40 minutes of width. No cell reaches into the next
            // day.
            const int end = std::min(m + m_timeStep, 24 * 60);
            add(dayStart.addSecs(qint64(m) * 60), dayStart.addSecs(qint64(end) * 60), (end - m) * perMinute);
        }
    };
    auto addDay = [&](const QDate &day) {
        if (hours)
            addHours(day);
        else
            add(day.startOfDay(), day.addDays(1).startOfDay(), minorWidthOf(SchedulerUnit::Day));
    };
    if (m_grouping == SchedulerGrouping::Date) {
        // One day's template; the rows are the days.
        addDay(m_rangeFirst);
    } else if (hours || m_minor == SchedulerUnit::Day) {
        // Days off are left out whole here; buildRows() applies the same test where the days are
        // the rows.
        for (QDate d = m_rangeFirst; d <= m_rangeLast && m_cells.size() < kMaxCells; d = d.addDays(1))
            if (!m_workDaysOnly || isWorkDay(d))
                addDay(d);
    } else {
        const int months = m_minor == SchedulerUnit::Quarter ? 3 : 1;
        // Starts at the first month of the unit: for quarters May gives (5-1)/3*3+1 = 4, so April.
        // The first cell may thus begin before the range does.
        QDate d(m_rangeFirst.year(), (m_rangeFirst.month() - 1) / months * months + 1, 1);
        for (; d <= m_rangeLast; d = d.addMonths(months))
            add(d.startOfDay(), d.addMonths(months).startOfDay(), minorWidthOf(m_minor));
    }
    // A second pass notes each cell's times in milliseconds and its unit keys, so that searching
    // and painting compare plain numbers without going through the time zone again.
    for (int i = 0; i < m_cells.size(); ++i) {
        Cell &c = m_cells[i];
        c.startMs = c.start.toMSecsSinceEpoch();
        c.finishMs = c.finish.toMSecsSinceEpoch();
        c.majorKey = unitKey(m_major, c.start);
        c.minorKey = unitKey(m_minor, c.start);
        // True for the cell a minor unit begins with, where painting draws the stronger line. With
        // a step of 15 minutes that is 09:00 but not 09:15.
        c.unitStart = i == 0 || c.minorKey != m_cells[i - 1].minorKey;
        // Worked out for the general work hours. Rows with hours of their own, and rows that are
        // days, are judged again while painting.
        c.working = isWorkingCell(c.start, m_workStart, m_workFinish);
    }
}

bool TScheduler::isWorkingCell(const QDateTime &start, const QTime &workStart, const QTime &workFinish) const
{
    // Judged by where a cell starts: with work until 17:00 the cell of 16:30 is work time and that
    // of 17:00 is not. The start's seconds are dropped so that a start like 08:00:30 does not lose
    // the cell of 08:00.
    if (m_minor == SchedulerUnit::Hour)
        return isWorkDay(start.date()) && start.time() >= QTime(workStart.hour(), workStart.minute())
            && start.time() < workFinish;
    // Day cells go by the day of the week; months and quarters count as working throughout.
    return m_minor != SchedulerUnit::Day || isWorkDay(start.date());
}

int TScheduler::lineWidth() const
{
    return m_cells.isEmpty() ? 0 : m_cells.last().x + m_cells.last().width;
}

int TScheduler::lineXOfTime(const QDateTime &time) const
{
    return lineXOfMs(time.toMSecsSinceEpoch());
}

int TScheduler::lineXOfMs(qint64 ms) const
{
    if (m_cells.isEmpty())
        return 0;
    // The last cell starting at or before the time.
    auto it = std::upper_bound(m_cells.begin(), m_cells.end(), ms,
                               [](qint64 t, const Cell &c) { return t < c.startMs; });
    // Times before the line land on its left edge, so a bar that began earlier is drawn from
    // there.
    if (it == m_cells.begin())
        return 0;
    const Cell &c = *(it - 1);
    if (ms >= c.finishMs)
        return c.x + c.width; // in a gap left out of the line, or past its end
    // Shares the cell's width out by time: 15 minutes into an hour cell of 50 pixels at 100 gives
    // 900000*50/3600000 = 12, so pixel 112.
    const qint64 span = c.finishMs - c.startMs;
    return c.x + int(span > 0 ? (ms - c.startMs) * c.width / span : 0);
}

int TScheduler::cellAtLineX(int x) const
{
    if (m_cells.isEmpty())
        return -1;
    // Left of the line gives the first cell and right of it the last, so only an empty line gives
    // -1.
    auto it = std::upper_bound(m_cells.begin(), m_cells.end(), x, [](int v, const Cell &c) { return v < c.x; });
    return it == m_cells.begin() ? 0 : int(it - m_cells.begin()) - 1;
}

QDateTime TScheduler::timeOfLineX(int x) const
{
    const int i = cellAtLineX(x);
    if (i < 0)
        return m_rangeFirst.startOfDay();
    const Cell &c = m_cells[i];
    // The reverse of lineXOfMs() within one cell: 25 pixels into an hour of 50 pixels is half
    // past. Beyond the last cell the clamp gives that cell's finish.
    const int into = std::clamp(x - c.x, 0, c.width);
    return c.start.addSecs(c.start.secsTo(c.finish) * into / std::max(1, c.width));
}

qint64 TScheduler::dragStepSecs() const
{
    // What a drag snaps to and the least length a resize leaves: the time step where hours are
    // shown, else a whole day.
    if (isCalendarView())
        return isDayView() ? qint64(m_timeStep) * 60 : 24 * 3600;
    return m_minor == SchedulerUnit::Hour ? qint64(m_timeStep) * 60 : 24 * 3600;
}

QDateTime TScheduler::snapped(const QDateTime &time) const
{
    // Rounds to the nearest step counted from the day's own midnight. With half hours 09:14
    // becomes 09:00 and 09:15 becomes 09:30; with whole days, noon already goes to the next
    // midnight.
    const qint64 step = dragStepSecs();
    const QDateTime midnight = time.date().startOfDay();
    const qint64 secs = midnight.secsTo(time);
    return midnight.addSecs((secs + step / 2) / step * step);
}

// --- rows and placing

void TScheduler::buildRows()
{
    m_rows.clear();
    switch (m_grouping) {
    case SchedulerGrouping::Resource:
        // Row numbers are places on the screen, not resource indices: hidden resources have no row
        // and the arrangement decides the order.
        for (int r : visibleResources()) {
            Row row;
            row.resource = r;
            m_rows << row;
        }
        break;
    case SchedulerGrouping::None:
        m_rows << Row();
        break;
    case SchedulerGrouping::Date:
        for (QDate d = m_rangeFirst; d <= m_rangeLast; d = d.addDays(1)) {
            if (m_workDaysOnly && !isWorkDay(d))
                continue;
            Row row;
            row.date = d;
            m_rows << row;
        }
        break;
    }
}

void TScheduler::placeEvents()
{
    // Fills m_placed with one entry for each bar and m_placedByRow with their indices by row. An
    // event gives several bars when it is shared between resources or runs over midnight in the
    // grouping by date.
    m_placed.clear();
    m_placedByRow.clear();
    if (m_cells.isEmpty() || m_rows.isEmpty())
        return;
    QHash<QString, int> rowOfResource;
    if (m_grouping == SchedulerGrouping::Resource)
        for (int i = 0; i < m_rows.size(); ++i)
            rowOfResource.insert(resourceKeyText(m_rows[i].resource), i);
    QHash<qint64, int> rowOfDay;
    if (m_grouping == SchedulerGrouping::Date)
        for (int i = 0; i < m_rows.size(); ++i)
            rowOfDay.insert(m_rows[i].date.toJulianDay(), i);
    // The line's span is found first, to pass over events outside it. Grouped by date the cells
    // show just the first day, so the end comes from the range instead.
    auto ms = [](const QDateTime &t) { return t.toMSecsSinceEpoch(); };
    const qint64 lineStart = m_cells.first().startMs;
    const qint64 lineFinish = m_grouping == SchedulerGrouping::Date ? ms(m_rangeLast.addDays(1).startOfDay())
                                                                      : m_cells.last().finishMs;
    for (int e = 0; e < m_events.size(); ++e) {
        const TSchedulerEvent &ev = m_events[e];
        if (!ev.start.isValid())
            continue;
        // Local times were turned into milliseconds as the event was read.
        const qint64 startMs = m_eventExtras[e].startMs;
        const qint64 finishMs = m_eventExtras[e].finishMs;
        // The extras already shrank a missing or earlier finish to the start; the matching local
        // time is taken here for the cutting by days.
        const QDateTime finish = finishMs == startMs ? ev.start : ev.finish;
        if (finishMs < lineStart || startMs > lineFinish)
            continue;
        switch (m_grouping) {
        case SchedulerGrouping::Resource: {
            bool placed = false;
            // A bar goes on the row of each of the event's resources that is shown. Keys of hidden
            // resources find no row.
            for (const QString &key : m_eventExtras[e].keys) {
                const auto row = rowOfResource.constFind(key);
                if (row != rowOfResource.constEnd()) {
                    m_placed << Placed{e, *row, 0, startMs, finishMs};
                    placed = true;
                }
            }
            // Events of no known resource are repeated on the rows shown if that is wanted. One
            // whose resource is merely hidden is known, so it stays out of sight with it.
            if (!placed && showEventsWithoutResource && !hasKnownResource(ev))
                for (int r = 0; r < m_rows.size(); ++r)
                    m_placed << Placed{e, r, 0, startMs, finishMs};
            break;
        }
        case SchedulerGrouping::None:
            m_placed << Placed{e, 0, 0, startMs, finishMs};
            break;
        case SchedulerGrouping::Date:
            // Cut at every midnight, each day on the template of the first.
            for (QDate d = ev.start.date(); d <= finish.date(); d = d.addDays(1)) {
                const auto row = rowOfDay.constFind(d.toJulianDay());
                if (row == rowOfDay.constEnd())
                    continue;
                // With a range from 1 March, an event from 10 March 22:00 to 12 March 00:00 gives
                // two bars: 22:00 to midnight on the row of the 10th and a full day on the 11th.
                // The 12th gets none, as the event ends at the midnight that begins it.
                const QDateTime dayStart = d.startOfDay(), dayEnd = d.addDays(1).startOfDay();
                if (finish == dayStart && ev.start < dayStart)
                    continue; // ends at the midnight that starts the day
                // Moving by days and not by milliseconds keeps the time of day, so a piece meets
                // the cell with the same hour even when the clocks changed in between.
                const qint64 shift = d.daysTo(m_rangeFirst);
                m_placed << Placed{e, *row, 0, ms(std::max(ev.start, dayStart).addDays(shift)),
                                   ms(std::min(finish, dayEnd).addDays(shift))};
            }
            break;
        }
    }
    // Lanes: each bar in the first lane free at its start.
    for (int i = 0; i < m_placed.size(); ++i)
        m_placedByRow[m_placed[i].row] << i;
    for (int r = 0; r < m_rows.size(); ++r) {
        QList<int> &list = m_placedByRow[r];
        // The lanes below are right only for bars taken in order of their start. Bars starting
        // together keep the order of the events.
        std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
            return m_placed[a].lineStart < m_placed[b].lineStart;
        });
        QList<qint64> laneEnds;
        for (int i : list) {
            Placed &p = m_placed[i];
            int lane = 0;
            // A lane is free when its last bar ends at or before this one's start. Bars of 9-11,
            // 10-12 and 11-13 get lanes 0, 1 and 0, and the row has two lanes.
            while (lane < laneEnds.size() && laneEnds[lane] > p.lineStart)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds << p.lineFinish;
            else
                laneEnds[lane] = p.lineFinish;
            p.lane = lane;
        }
        // An empty row still counts one lane, since heights and bar rectangles divide by the
        // number.
        m_rows[r].lanes = std::max(1, int(laneEnds.size()));
    }
}

// --- geometry

QRect TScheduler::viewRect() const
{
    QRect r = rect();
    if (m_controlBoxVisible) {
        // The control box gets what it asks for, at least 200 pixels but no more than half the
        // widget: 300 pixels in all leave it 150.
        const int w = std::min(std::max(m_controlBox->sizeHint().width(), 200), r.width() / 2);
        if (m_viewPosition == SchedulerViewPosition::Left)
            r.setRight(r.right() - w);
        else
            r.setLeft(r.left() + w);
    }
    return r;
}

int TScheduler::timeHeaderHeight() const
{
    // Two lines of text with their margins. paintFrame() works out the same height from its
    // painter's font, and the two have to agree for clicks to meet what is painted.
    return 2 * (fontMetrics().height() + 6);
}

int TScheduler::laneHeight() const
{
    const int line = fontMetrics().height();
    // Two lines of text when the bars show their times as well, else one.
    return m_barDetail ? 2 * line + 8 : line + 8;
}

QRect TScheduler::contentRect() const
{
    // A calendar view has a content area of its own, below its headers and the all-day band, as
    // buildCalendar() last set it. Until that exists the time line's area serves.
    if (isCalendarView() && m_calContent.isValid())
        return m_calContent;
    const QRect v = viewRect();
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(QPoint(v.left() + m_headerWidth, v.top() + timeHeaderHeight()),
                 QPoint(v.right() - sb, v.bottom() - sb));
}

int TScheduler::naturalRowHeight(int row) const
{
    const QFontMetrics fm = fontMetrics();
    int lines = 1;
    if (m_rows[row].resource >= 0) {
        const TSchedulerResource &r = m_resources[m_rows[row].resource];
        lines = int((r.caption.isEmpty() ? r.name : r.caption).count(QLatin1Char('\n'))) + 1;
    }
    // The taller of what the bars' lanes and the caption's lines need. Paper uses this height
    // directly, without regard to pages of resources.
    const int natural = std::max(m_rows[row].lanes * laneHeight() + 4, lines * fm.height() + 8);
    return m_multiLineHeaders ? std::max(natural, kMultiLineHeaderHeight) : natural;
}

int TScheduler::rowHeight(int row) const
{
    // Paged, the rows share the content's height evenly, with at least 16 pixels each. Ungrouped,
    // the single row fills the view.
    if (m_perPage > 0)
        return std::max(16, contentRect().height() / m_perPage);
    if (m_grouping == SchedulerGrouping::None)
        return std::max(naturalRowHeight(row), contentRect().height());
    return naturalRowHeight(row);
}

void TScheduler::syncScrollBars()
{
    const QRect c = contentRect();
    const QRect v = viewRect();
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Rectangles include their bottom and right pixels, hence the 1 added to meet the edge
    // exactly.
    m_hbar->setGeometry(c.left(), v.bottom() - sb + 1, c.width(), sb);
    m_vbar->setGeometry(v.right() - sb + 1, c.top(), sb, c.height());
    if (!isCalendarView()) {
        // The line scrolls across in pixels and down in whole rows. Narrowing a range may move a
        // bar's value, which then runs the handler set up in the constructor.
        m_hbar->setRange(0, std::max(0, lineWidth() - c.width()));
        m_hbar->setPageStep(std::max(1, c.width()));
        m_hbar->setSingleStep(std::max(1, minorWidth()));
        // Paged, the last page starts on a page's first row.
        const int last = m_perPage > 0 ? (pageCount() - 1) * m_perPage : int(m_rows.size()) - 1;
        m_vbar->setRange(0, std::max(0, last));
        m_vbar->setPageStep(m_perPage > 0 ? m_perPage : 1);
    } else {
        // Across: pages of resources; down (day views): time cells.
        const int shown = int(visibleResources().size());
        const bool paged = m_grouping != SchedulerGrouping::None && m_perPage > 0 && shown > m_perPage;
        // The across bar counts resources in the calendar views and moves by pages: 7 shown at 3 a
        // page give a last start of (7-1)/3*3 = 6.
        m_hbar->setRange(0, paged ? (shown - 1) / m_perPage * m_perPage : 0);
        m_hbar->setSingleStep(std::max(1, m_perPage));
        m_hbar->setPageStep(std::max(1, m_perPage));
        const int slotsInSight = std::max(1, c.height() / slotHeight());
        const int cellCount = isDayView() ? (calendarToMinute() - calendarFromMinute() + m_timeStep - 1) / m_timeStep : 0;
        // Scrolls until the last cell is at the bottom: a day of 48 half hours with 20 in sight
        // goes from 0 to 28. In the week and month views there is nothing to scroll down.
        m_vbar->setRange(0, std::max(0, cellCount - slotsInSight));
        m_vbar->setPageStep(slotsInSight);
    }
    if (m_controlBoxVisible) {
        const QRect r = rect();
        m_controlBox->setGeometry(m_viewPosition == SchedulerViewPosition::Left
                                      ? QRect(v.right() + 1, r.top(), r.right() - v.right(), r.height())
                                      : QRect(r.left(), r.top(), v.left() - r.left(), r.height()));
        m_controlBox->show();
    } else {
        m_controlBox->hide();
    }
}

int TScheduler::rowTop(int row) const
{
    // Gives -1 for a row scrolled out above or below. A row that is partly in sight at the bottom
    // still has its top.
    const int first = firstVisibleRow();
    if (row < first || row >= m_rows.size())
        return -1;
    const QRect c = contentRect();
    int y = c.top();
    for (int r = first; r < row; ++r) {
        y += rowHeight(r);
        if (y > c.bottom())
            return -1;
    }
    return y;
}

int TScheduler::rowAt(int y) const
{
    // Adds up the row heights from the first visible row, as heights differ; -1 means below the
    // last row or outside the content.
    const QRect c = contentRect();
    int top = c.top();
    for (int r = firstVisibleRow(); r < m_rows.size() && top <= c.bottom(); ++r) {
        const int h = rowHeight(r);
        if (y >= top && y < top + h)
            return r;
        top += h;
    }
    return -1;
}

QRect TScheduler::rowRect(int row) const
{
    const int top = rowTop(row);
    if (top < 0)
        return QRect();
    const QRect c = contentRect();
    return QRect(c.left(), top, c.width(), rowHeight(row));
}

int TScheduler::xOfTime(const QDateTime &time) const
{
    return contentRect().left() + lineXOfTime(time) - m_hbar->value();
}

QRect TScheduler::barRect(const Placed &placed, int rowY, int rowH, int lineToX) const
{
    const int x1 = lineXOfMs(placed.lineStart) + lineToX;
    // At least 3 pixels wide, so that an event of no length can still be seen and clicked.
    const int x2 = std::max(lineXOfMs(placed.lineFinish) + lineToX, x1 + 3);
    const int lanes = m_rows[placed.row].lanes;
    // Lanes get thinner when a paged row is too low for them: 64 pixels with 3 lanes leave 20 a
    // lane, if the usual height is no less. Below 4 pixels they no longer shrink and may run past
    // the row.
    const int laneH = std::max(4, std::min(laneHeight(), (rowH - 4) / lanes));
    return QRect(x1, rowY + 2 + placed.lane * laneH, x2 - x1, laneH - 2);
}

QRect TScheduler::eventRect(int event) const
{
    if (isCalendarView()) {
        for (const CalItem &item : m_calItems)
            if (item.event == event)
                return item.rect;
        return QRect();
    }
    const int lineToX = contentRect().left() - m_hbar->value();
    // The first of the event's bars whose row is in sight. Only the row is tested: the rectangle
    // may lie off to the left or right.
    for (const Placed &p : m_placed)
        if (p.event == event) {
            const int top = rowTop(p.row);
            if (top >= 0)
                return barRect(p, top, rowHeight(p.row), lineToX);
        }
    return QRect();
}

QRect TScheduler::resourceHeaderRect(int resource) const
{
    if (isCalendarView()) {
        for (const CalColumn &c : m_calColumns)
            if (c.resource == resource)
                return c.header;
        return QRect();
    }
    // The header is as high as its row; one scrolled away gives an empty rectangle.
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].resource == resource) {
            const QRect row = rowRect(r);
            if (row.isEmpty())
                return QRect();
            return QRect(viewRect().left(), row.top(), m_headerWidth, row.height());
        }
    return QRect();
}

TSchedulerHit TScheduler::hitTest(const QPoint &point) const
{
    if (isCalendarView())
        return calendarHitTest(point);
    TSchedulerHit hit;
    const QRect c = contentRect();
    const QRect v = viewRect();
    if (!v.contains(point) || point.x() > c.right() || point.y() > c.bottom())
        return hit;
    // Widget pixels become line pixels: the content's left edge is taken off and the scroll added.
    // barRect() gets the opposite shift as lineToX.
    const int lineX = point.x() - c.left() + m_hbar->value();
    if (point.y() < c.top()) {
        if (point.x() >= c.left()) {
            hit.part = TSchedulerHit::Part::TimeHeader;
            hit.time = timeOfLineX(lineX);
        }
        return hit;
    }
    const int row = rowAt(point.y());
    if (row < 0)
        return hit;
    hit.resource = m_rows[row].resource;
    hit.resourceKey = hit.resource >= 0 ? m_resources[hit.resource].key : QVariant();
    if (point.x() < c.left()) {
        hit.part = TSchedulerHit::Part::ResourceHeader;
        return hit;
    }
    // Grouped by date, the cells carry the first day's date, so times are moved on to the row's
    // day: on the row of the fifth day 4 days are added.
    const qint64 shift = m_grouping == SchedulerGrouping::Date ? m_rangeFirst.daysTo(m_rows[row].date) : 0;
    hit.part = TSchedulerHit::Part::Cell;
    hit.time = timeOfLineX(lineX).addDays(shift);
    const int cell = cellAtLineX(lineX);
    if (cell >= 0) {
        hit.cellStart = m_cells[cell].start.addDays(shift);
        hit.cellFinish = m_cells[cell].finish.addDays(shift);
    }
    // The bar painted last lies on top.
    const int top = rowTop(row);
    const int h = rowHeight(row);
    const int lineToX = c.left() - m_hbar->value();
    const QList<int> placed = m_placedByRow.value(row);
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        const QRect bar = barRect(m_placed[*it], top, h, lineToX);
        if (!bar.contains(point))
            continue;
        hit.event = m_placed[*it].event;
        hit.part = TSchedulerHit::Part::Event;
        if (bar.width() > 3 * kEdge) {
            if (point.x() < bar.left() + kEdge)
                hit.part = TSchedulerHit::Part::EventStart;
            else if (point.x() > bar.right() - kEdge)
                hit.part = TSchedulerHit::Part::EventFinish;
        }
        break;
    }
    return hit;
}

// --- changes

bool TScheduler::writeEvent(int event, const QList<QPair<int, QVariant>> &values, const TSchedulerEvent &after)
{
    // The update keeps the signals of our own write from starting a read in the middle of it. They
    // only set the dirty flag, and endUpdate() reads once, after the write is over.
    beginUpdate();
    bool written = false;
    std::exception_ptr failure;
    try {
        written = m_eventSource->write(m_events[event].row, values);
    } catch (...) {
        // The error is kept and shown after the update has ended, so that the view already holds
        // what the source holds when the user reads the message.
        failure = std::current_exception();
    }
    // A source that signalled its change is read again as a whole. One that stayed silent has the
    // changed event put in place here, together with the extras made from it.
    if (written && !m_dirtySources)
    {
        m_events[event] = after; // a source that said nothing
        setEventExtras(event);
    }
    // A refused write reads the source again: it holds what stays.
    if (failure)
        m_dirtySources = true;
    m_dirtyLayout = true;
    endUpdate();
    if (failure) {
        reportRefusal(this, failure);
        return false;
    }
    return written;
}

bool TScheduler::applyChange(const TSchedulerChange &change)
{
    // Checks before the hook, so the hook is asked only about changes that could be written. A
    // hook that says no leaves source and view alone.
    if (readOnly || change.event < 0 || change.event >= m_events.size() || !m_eventSource)
        return false;
    if (changeHook && !changeHook(change))
        return false;
    Source &s = *m_eventSource;
    const TSchedulerEventFields &f = m_eventFields;
    QList<QPair<int, QVariant>> values;
    // Fields without a column are passed over, so an events source need not have them all.
    auto put = [&](const QString &name, const QVariant &value) {
        const int c = s.column(name);
        if (c >= 0)
            values << qMakePair(c, value);
    };
    TSchedulerEvent after = m_events[change.event];
    if (change.kind == TSchedulerChange::Kind::Caption) {
        put(f.caption, change.caption);
        after.caption = change.caption;
    } else {
        put(f.start, change.start);
        put(f.finish, change.finish);
        after.start = change.start;
        after.finish = change.finish;
        // The resource is written when a move really changed it, compared as texts. Resizing or
        // moving in time alone leaves the stored key as it is, whatever form it has.
        if (change.kind == TSchedulerChange::Kind::Move && keyTexts(change.resourceKey) != keyTexts(after.resourceKey)
            && change.resourceKey.isValid()) {
            put(f.resourceKey, joinResourceKeys(change.resourceKey));
            after.resourceKey = change.resourceKey;
        }
    }
    // Kept by key since the write may have made a new read and the event another index. Listeners
    // get the new index, and no signal when the event is no longer among those read.
    const QVariant key = after.key;
    if (!writeEvent(change.event, values, after))
        return false;
    const int now = eventIndexOf(key);
    if (now >= 0)
        emit eventChanged(now);
    return true;
}

bool TScheduler::editCaption(int event)
{
    // False means no editor was opened, and the callers then report a double click instead.
    if (!inplaceEditing || readOnly || event < 0 || event >= m_events.size())
        return false;
    QRect bar = eventRect(event);
    if (bar.isEmpty())
        return false;
    // One editor at a time: an open one is dropped without writing its text.
    closeEditor(false);
    bar = bar.intersected(contentRect());
    auto *editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    editor->setFrame(false);
    editor->setText(m_events[event].caption);
    editor->selectAll();
    // A thin or short bar still gets an editor of at least 80 pixels by one line of text, starting
    // at the bar's corner.
    editor->setGeometry(bar.adjusted(1, 1, -1, -1).united(QRect(bar.topLeft(), QSize(80, fontMetrics().height() + 4))));
    editor->installEventFilter(this);
    // Return and the loss of focus both finish the edit and write it; Escape is caught in
    // eventFilter().
    connect(editor, &QLineEdit::editingFinished, this, [this] { closeEditor(true); });
    m_editor = editor;
    m_editedEvent = event;
    editor->show();
    editor->setFocus();
    return true;
}

void TScheduler::closeEditor(bool commit)
{
    QLineEdit *editor = m_editor;
    const int event = m_editedEvent;
    if (!editor)
        return;
    // The members are cleared before anything else: hiding the editor or moving the focus makes it
    // report that editing has finished, which calls this method again, and that call has to find
    // no editor.
    m_editor = nullptr;
    m_editedEvent = -1;
    editor->removeEventFilter(this);
    editor->hide();
    // Deleted later and not at once, as this may run inside one of the editor's own signals.
    editor->deleteLater();
    setFocus();
    // Text left as it was writes nothing, so opening and leaving the editor does not touch the
    // source.
    if (commit && event >= 0 && event < m_events.size() && editor->text() != m_events[event].caption) {
        TSchedulerChange change;
        change.kind = TSchedulerChange::Kind::Caption;
        change.event = event;
        change.before = m_events[event];
        change.caption = editor->text();
        applyChange(change);
    }
}

bool TScheduler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The key is swallowed, so that Escape ends the edit and does not also close a dialog
        // around the scheduler.
        closeEditor(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- mouse and keys

void TScheduler::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // The open edit is written before the hit test, because that write may read the events again
    // and change their indices.
    closeEditor(true);
    m_hintTimer->stop();
    const TSchedulerHit hit = hitTest(event->position().toPoint());
    m_pressPoint = event->position().toPoint();
    m_pressHit = hit;
    m_drag = DragMode::None;
    if (hit.part == TSchedulerHit::Part::Nothing || hit.part == TSchedulerHit::Part::TimeHeader) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (hit.resource >= 0)
        m_selectedResource = hit.resource;
    if (hit.isEvent()) {
        m_selectedEvent = hit.event;
        m_selStart = m_events[hit.event].start;
        m_selFinish = m_events[hit.event].finish;
        // The press alone moves nothing. The drag stays pending until the mouse has gone the
        // platform's drag distance, so a click with a slight tremor is still a click.
        if (event->button() == Qt::LeftButton && !readOnly)
            m_drag = DragMode::Pending;
    } else {
        // A press on an empty cell selects its span of time and no event.
        m_selectedEvent = -1;
        m_selStart = hit.cellStart;
        m_selFinish = hit.cellFinish;
    }
    update();
    emit selectionChanged();
    // Sent after the selection was set, so a menu opened from it acts on what was clicked.
    if (event->button() == Qt::RightButton)
        emit contextMenuRequested(hit, event->globalPosition().toPoint());
}

void TScheduler::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == DragMode::None) {
        const TSchedulerHit hit = hitTest(pos);
        const bool edge = !readOnly
            && (hit.part == TSchedulerHit::Part::EventStart || hit.part == TSchedulerHit::Part::EventFinish);
        // The cursor shows where a resize would start, along the direction in which time runs in
        // the view.
        setCursor(edge ? (isDayView() ? Qt::SizeVerCursor : Qt::SizeHorCursor) : Qt::ArrowCursor);
        // A hint waits for the mouse to rest on one bar.
        if (hit.event != m_hintEvent) {
            m_hintEvent = hit.event;
            m_hintTimer->stop();
            if (QToolTip::isVisible())
                QToolTip::hideText();
            if (hit.isEvent() && hintTextHook)
                m_hintTimer->start(std::max(0, hintShowDelay));
        }
        // Noted at each move so that the timer can test the place where the mouse came to rest.
        m_hintPoint = pos;
        return;
    }
    m_hintTimer->stop();
    if (m_drag == DragMode::Pending) {
        if ((pos - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // The part that was pressed decides, not where the mouse is now: the first pixels of the
        // drag may already have left the edge.
        m_drag = m_pressHit.part == TSchedulerHit::Part::EventStart    ? DragMode::ResizeStart
            : m_pressHit.part == TSchedulerHit::Part::EventFinish ? DragMode::ResizeFinish
                                                                  : DragMode::Move;
    }
    const TSchedulerEvent &e = m_events[m_pressHit.event];
    const QRect c = contentRect();
    // Past the content's edge the time of the edge counts.
    const QPoint inside(std::clamp(pos.x(), c.left(), c.right()), std::clamp(pos.y(), c.top(), c.bottom()));
    const TSchedulerHit hit = hitTest(inside);
    // A spot without a time, such as below the last row, counts as the time of the press, so the
    // bar does not jump.
    const QDateTime now = hit.time.isValid() ? hit.time : m_pressHit.time;
    const qint64 step = dragStepSecs();
    const QDateTime finish = e.finish.isValid() ? e.finish : e.start;
    switch (m_drag) {
    case DragMode::Move: {
        // In the week and month views a move is by whole days, the time of
        // day kept.
        const bool byDays = isCalendarView() && !isDayView();
        // The bar keeps its distance to the mouse. Pressed at 09:20 on an event of 09:00 and
        // dragged to 11:10, it starts at 10:50, which half hours snap to 11:00. Its length is kept
        // by adding the old duration to the new start.
        const QDateTime moved = e.start.addSecs(m_pressHit.time.secsTo(now));
        const QDateTime start = byDays ? moved : snapped(moved);
        m_dragStart = start;
        m_dragFinish = start.addSecs(e.start.secsTo(finish));
        m_dragRow = isCalendarView() ? -1 : rowAt(inside.y());
        m_dragResource = hit.resource;
        break;
    }
    case DragMode::ResizeStart:
        // One step of the event always remains: the dragged edge stops a step short of the other
        // end.
        m_dragStart = std::min(snapped(now), finish.addSecs(-step));
        m_dragFinish = finish;
        m_dragRow = -1;
        break;
    case DragMode::ResizeFinish:
        m_dragStart = e.start;
        m_dragFinish = std::max(snapped(now), e.start.addSecs(step));
        m_dragRow = -1;
        break;
    default:
        break;
    }
    update();
}

void TScheduler::mouseReleaseEvent(QMouseEvent *event)
{
    const DragMode mode = m_drag;
    m_drag = DragMode::None;
    // A plain click ends here; its selection was already made by the press.
    if (mode == DragMode::None || mode == DragMode::Pending || m_pressHit.event < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    TSchedulerChange change;
    change.kind = mode == DragMode::Move ? TSchedulerChange::Kind::Move : TSchedulerChange::Kind::Resize;
    change.event = m_pressHit.event;
    change.before = m_events[m_pressHit.event];
    change.start = m_dragStart;
    change.finish = m_dragFinish;
    // Starts from the event's own keys, so that a resize or a move in time compares equal below.
    change.resourceKey = change.before.resourceKey;
    int target = -1;
    // A new resource counts only when the bar was dropped on another row than the one it was taken
    // from. For a shared event that is the row of the bar pressed, not the event's first resource.
    if (mode == DragMode::Move && m_grouping == SchedulerGrouping::Resource && m_dragRow >= 0
        && m_rows[m_dragRow].resource != m_pressHit.resource)
        target = m_rows[m_dragRow].resource;
    if (mode == DragMode::Move && isCalendarView() && m_grouping != SchedulerGrouping::None && m_dragResource >= 0
        && m_dragResource != m_pressHit.resource)
        target = m_dragResource;
    if (target >= 0)
        change.resourceKey = movedResourceKeys(change.before.resourceKey, m_pressHit.resource, target);
    // A bar dropped where it came from is not written, so neither the hook nor the source hears of
    // it.
    const bool moved = change.start != change.before.start || change.finish != change.before.finish
        || keyTexts(change.resourceKey) != keyTexts(change.before.resourceKey);
    // The preview is already gone, so a change that is refused shows the bar at its old place
    // again.
    if (moved)
        applyChange(change);
    update();
}

void TScheduler::mouseDoubleClickEvent(QMouseEvent *event)
{
    const TSchedulerHit hit = hitTest(event->position().toPoint());
    if (!hit.isEvent()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Ends a drag the press may have prepared, so the release that follows does not write a move.
    m_drag = DragMode::None;
    if (!editCaption(hit.event))
        emit eventDoubleClicked(hit.event);
}

void TScheduler::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    // A notch of a usual wheel is 120. A finer device sends less, and its amounts count as one
    // step: 240 gives 2 and -30 gives -1.
    const int steps = amount / 120 != 0 ? amount / 120 : (amount > 0 ? 1 : amount < 0 ? -1 : 0);
    // The day views run time down: the wheel scrolls it there.
    if (bool(event->modifiers() & Qt::ShiftModifier) != isDayView())
        m_vbar->setValue(m_vbar->value() - steps);
    else
        m_hbar->setValue(m_hbar->value() - steps * m_hbar->singleStep());
    event->accept();
}

void TScheduler::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // F2 edits only; Return and Enter open the event through the double-click signal when its
        // caption cannot be edited in place.
        if (m_selectedEvent >= 0 && !editCaption(m_selectedEvent) && event->key() != Qt::Key_F2)
            emit eventDoubleClicked(m_selectedEvent);
        return;
    case Qt::Key_PageDown:
        m_vbar->setValue(m_vbar->value() + m_vbar->pageStep());
        return;
    case Qt::Key_PageUp:
        m_vbar->setValue(m_vbar->value() - m_vbar->pageStep());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- drops from outside

void TScheduler::dragEnterEvent(QDragEnterEvent *event)
{
    // The proposal is taken here for the whole widget; dragMoveEvent() then decides for each
    // place.
    if (acceptExternalDrops && !readOnly && event->source() != this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TScheduler::dragMoveEvent(QDragMoveEvent *event)
{
    const TSchedulerHit hit = hitTest(event->position().toPoint());
    const bool onContent = hit.part == TSchedulerHit::Part::Cell || hit.isEvent();
    // Without a hook a cell or bar takes what is dragged. The place under the mouse becomes the
    // selection, which shows the user where the drop would go.
    if (onContent && (!externalDropHook || externalDropHook(event->mimeData(), hit))) {
        event->acceptProposedAction();
        if (hit.resource >= 0)
            m_selectedResource = hit.resource;
        m_selStart = hit.cellStart;
        m_selFinish = hit.cellFinish;
        update();
    } else {
        event->ignore();
    }
}

void TScheduler::dropEvent(QDropEvent *event)
{
    const TSchedulerHit hit = hitTest(event->position().toPoint());
    const bool onContent = hit.part == TSchedulerHit::Part::Cell || hit.isEvent();
    // The hook is asked again for the final place, as the drop may come from a position the last
    // move did not report.
    if (!acceptExternalDrops || readOnly || !onContent
        || (externalDropHook && !externalDropHook(event->mimeData(), hit))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit externalDropped(event->mimeData(), hit);
}

void TScheduler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rows and bars of the time line are worked out from the current size as they are painted. The
    // calendar's rectangles are stored, so these have to be made again.
    syncScrollBars();
    if (isCalendarView())
        buildCalendar();
}

void TScheduler::leaveEvent(QEvent *event)
{
    m_hintTimer->stop();
    m_hintEvent = -1;
    QWidget::leaveEvent(event);
}

void TScheduler::hintTimerFired()
{
    // The events may have been read again while the timer ran, so the index is tested before it is
    // used.
    if (m_hintEvent < 0 || m_hintEvent >= m_events.size() || !hintTextHook)
        return;
    // The mouse must still be on that bar.
    if (hitTest(m_hintPoint).event != m_hintEvent)
        return;
    const QString text = hintTextHook(m_events[m_hintEvent]);
    if (text.isEmpty())
        return;
    // The bar's rectangle is handed on so that the tip goes away when the mouse leaves the bar.
    QToolTip::showText(mapToGlobal(m_hintPoint), text, this, eventRect(m_hintEvent), hintDisplayTime);
}

// --- painting

void TScheduler::paintEvent(QPaintEvent *)
{
    ++m_paintCount;
    QPainter p(this);
    const QRect v = viewRect();
    p.fillRect(v, palette().color(QPalette::Base));
    if (isCalendarView()) {
        paintCalendar(p, false);
        return;
    }
    const QRect c = contentRect();
    const QRect area(v.left(), v.top(), c.right() - v.left() + 1, c.bottom() - v.top() + 1);
    Frame frame;
    frame.area = area;
    frame.lineOffset = m_hbar->value();
    frame.firstRow = firstVisibleRow();
    // On the screen the height may depend on the page size; on paper paintPages() passes the
    // natural height instead.
    frame.rowHeight = [this](int row) { return rowHeight(row); };
    paintFrame(p, frame);
    // The bar being dragged, where it would go.
    if (m_drag != DragMode::None && m_drag != DragMode::Pending && m_pressHit.event >= 0) {
        // A move shows the bar on the row under the mouse, a resize on its own row. The horizontal
        // place comes from the dragged times in both cases.
        const int row = m_drag == DragMode::Move && m_dragRow >= 0 ? m_dragRow : -1;
        QRect target = eventRect(m_pressHit.event);
        if (row >= 0 && m_grouping != SchedulerGrouping::Date) {
            const QRect rr = rowRect(row);
            target.moveTop(rr.top() + 2);
        }
        target.setLeft(xOfTime(m_dragStart));
        target.setRight(std::max(xOfTime(m_dragFinish), target.left() + 3));
        p.setClipRect(c);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(target);
        p.setClipping(false);
    }
}

int TScheduler::paintFrame(QPainter &p, const Frame &frame) const
{
    // Shared by the screen and the printed pages: sizes come from the painter's font and the
    // frame's area, not from the widget's. Gives the first row that was not drawn, where the next
    // page goes on.
    const QFontMetrics fm(p.font());
    const int lineH = fm.height();
    const int headH = 2 * (lineH + 6);
    const QRect area = frame.area;
    const QRect content(area.left() + m_headerWidth, area.top() + headH, area.width() - m_headerWidth,
                        area.height() - headH);
    const int lineToX = content.left() - frame.lineOffset;
    const QColor gridLine(0xD0, 0xD0, 0xD0), stepLine(0xEC, 0xEC, 0xEC), offTime(0xF4, 0xF4, 0xF4);
    const QColor headerBack = palette().color(QPalette::Button);

    // Cells in sight.
    const int firstCell = std::max(0, cellAtLineX(frame.lineOffset));
    int lastCell = firstCell;
    while (lastCell + 1 < m_cells.size() && m_cells[lastCell + 1].x < frame.lineOffset + content.width())
        ++lastCell;

    // The time header: the major unit above the minor.
    p.setClipRect(QRect(content.left(), area.top(), content.width(), headH));
    p.fillRect(QRect(content.left(), area.top(), content.width(), headH), headerBack);
    p.setPen(palette().color(QPalette::ButtonText));
    auto headerSpans = [&](SchedulerUnit unit, int top, int height, bool minor) {
        int i = firstCell;
        while (i <= lastCell && !m_cells.isEmpty()) {
            auto keyOf = [minor](const Cell &c) { return minor ? c.minorKey : c.majorKey; };
            const int key = keyOf(m_cells[i]);
            // A span runs on past the sight, so that its text stays put.
            int k = i;
            while (k + 1 < m_cells.size() && keyOf(m_cells[k + 1]) == key)
                ++k;
            int back = i;
            while (back > 0 && keyOf(m_cells[back - 1]) == key)
                --back;
            const int x1 = m_cells[back].x + lineToX;
            const int x2 = m_cells[k].x + m_cells[k].width + lineToX;
            const QRect r(x1, top, x2 - x1, height);
            p.setPen(gridLine);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            // The text is kept to the visible part of its span, so a month's name stays at the
            // left edge while its days scroll by.
            const QRect textRect = r.intersected(QRect(content.left(), top, content.width(), height)).adjusted(3, 0, -3, 0);
            const QString text = minor ? minorText(unit, m_cells[i].start) : unitText(unit, m_cells[i].start);
            p.drawText(textRect, Qt::AlignVCenter | (minor ? Qt::AlignHCenter : Qt::AlignLeft),
                       fm.elidedText(text, Qt::ElideRight, textRect.width()));
            i = k + 1;
        }
    };
    const bool byDate = m_grouping == SchedulerGrouping::Date;
    if (byDate) {
        const QRect r(content.left(), area.top(), content.width(), lineH + 6);
        p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Date"));
    } else {
        headerSpans(m_major, area.top(), lineH + 6, false);
    }
    headerSpans(m_minor, area.top() + lineH + 6, lineH + 6, true);
    p.setClipping(false);
    p.fillRect(QRect(area.left(), area.top(), m_headerWidth, headH), headerBack);

    // Rows.
    int y = content.top();
    int row = frame.firstRow;
    // The time selection is shown while no event is selected; a selected event is marked by its
    // own frame. Paper shows neither.
    const bool selecting = !frame.printing && m_selectedEvent < 0 && m_selStart.isValid() && m_selFinish.isValid();
    const qint64 selStart = selecting ? m_selStart.toMSecsSinceEpoch() : 0;
    const qint64 selFinish = selecting ? m_selFinish.toMSecsSinceEpoch() : 0;
    const QColor selectedBack = palette().color(QPalette::Highlight).lighter(170);
    const bool gantt = m_view == SchedulerView::Gantt;
    QHash<int, QRect> bars; // the Gantt view's bars by event, for the links
    for (; row < m_rows.size() && y < content.bottom(); ++row) {
        const int h = frame.rowHeight(row);
        // A row that does not fit goes to the next page. The page's first row is drawn even if it
        // is cut off, as it would otherwise not appear on any page.
        if (frame.wholeRows && y + h > content.bottom() + 1 && row > frame.firstRow)
            break;
        const Row &rw = m_rows[row];
        const QRect rowArea(content.left(), y, content.width(), h);
        const TSchedulerResource *res = rw.resource >= 0 ? &m_resources[rw.resource] : nullptr;
        p.setClipRect(rowArea);
        p.fillRect(rowArea, res && res->colour.isValid() ? res->colour : palette().color(QPalette::Base));
        const qint64 shift = byDate ? m_rangeFirst.daysTo(rw.date) : 0;
        // A day row or a resource with work hours of its own works its
        // cells out; every other row takes the line's.
        const bool ownHours = res && (res->workStart.isValid() || res->workFinish.isValid());
        const QTime ws = ownHours && res->workStart.isValid() ? res->workStart : m_workStart;
        const QTime wf = ownHours && res->workFinish.isValid() ? res->workFinish : m_workFinish;
        const bool rowSelected = selecting && (rw.resource < 0 || rw.resource == m_selectedResource);
        const qint64 shiftMs = shift * 24 * 3600 * 1000;
        for (int i = firstCell; i <= lastCell && !m_cells.isEmpty(); ++i) {
            const Cell &cell = m_cells[i];
            const QRect cr(cell.x + lineToX, y, cell.width, h);
            const bool working = byDate || ownHours ? isWorkingCell(cell.start.addDays(shift), ws, wf) : cell.working;
            if (!working)
                p.fillRect(cr, offTime);
            // Marks cells that lie wholly inside the selection. Grouped by date, the cells' times
            // are shifted to the row's day first.
            if (rowSelected && cell.startMs + shiftMs >= selStart && cell.finishMs + shiftMs <= selFinish)
                p.fillRect(cr, selectedBack);
            p.setPen(cell.unitStart ? gridLine : stepLine);
            p.drawLine(cr.topLeft(), cr.bottomLeft());
        }
        p.setPen(gridLine);
        p.drawLine(rowArea.bottomLeft(), rowArea.bottomRight());
        // Bars, those out of sight passed over.
        for (int i : m_placedByRow.value(row)) {
            const Placed &pl = m_placed[i];
            const QRect bar = barRect(pl, y, h, lineToX);
            // A link may lead to a bar out of sight across: it is drawn up to the edge.
            if (gantt && !bars.contains(pl.event))
                bars.insert(pl.event, bar);
            if (bar.right() < content.left() || bar.left() > content.right())
                continue;
            paintBar(p, bar, m_events[pl.event], !frame.printing && pl.event == m_selectedEvent);
        }
        p.setClipping(false);
        // The row's header.
        const QRect head(area.left(), y, m_headerWidth, h);
        p.fillRect(head, res && res->colour.isValid() ? res->colour : headerBack);
        p.setPen(gridLine);
        p.drawRect(head.adjusted(0, 0, -1, -1));
        QRect textRect = head.adjusted(4, 2, -4, -2);
        QString caption;
        if (res) {
            caption = res->caption.isEmpty() ? res->name : res->caption;
            // An image index beyond the list draws no image, and the caption then uses the full
            // width.
            if (res->imageIndex >= 0 && res->imageIndex < m_resourceImages.size()) {
                const int side = std::min(lineH + 4, h - 4);
                p.drawPixmap(QRect(textRect.left(), textRect.top(), side, side), m_resourceImages[res->imageIndex]);
                textRect.setLeft(textRect.left() + side + 4);
            }
        } else if (byDate) {
            caption = QLocale().toString(rw.date, QStringLiteral("ddd d MMM yyyy"));
        }
        p.setPen(palette().color(QPalette::ButtonText));
        if (res && m_rotatedCaptions)
            paintResourceCaption(p, textRect, caption);
        else
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
        if (!frame.printing && res && rw.resource == m_selectedResource) {
            // Two pixels inside the header's edge.
            p.setPen(QPen(QColor(kSelectedResourceFrame), 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(head.adjusted(0, 0, -1, -1));
            p.drawRect(head.adjusted(1, 1, -2, -2));
        }
        y += h;
    }
    // Drawn after the rows so that the arrows lie on top of the bars, and clipped to the content
    // since they may lead to bars out of sight.
    if (gantt && !bars.isEmpty()) {
        p.setClipRect(content);
        paintGanttLinks(p, bars);
        p.setClipping(false);
    }
    return row;
}

int TScheduler::imageOf(const TSchedulerEvent &e) const
{
    // A hook, when set, decides on the image alone; the event's own index is not looked at.
    return eventImageIndex ? eventImageIndex(e) : e.imageIndex;
}

void TScheduler::paintBar(QPainter &p, const QRect &rect, const TSchedulerEvent &e, bool selected) const
{
    if (m_view == SchedulerView::Gantt) {
        paintGanttBar(p, rect, e, selected);
        return;
    }
    const QColor fill = e.labelColour.isValid() ? e.labelColour : QColor(kDefaultLabelColour);
    p.fillRect(rect, fill);
    QRect text = rect.adjusted(3, 1, -3, -1);
    if (e.state >= 0) {
        // How the time is shown, at the bar's left edge.
        const QRect strip = stateStripRect(rect);
        // White goes under the brush because a hatched one leaves its gaps open, and the bar's
        // colour would show through.
        p.fillRect(strip, Qt::white);
        p.fillRect(strip, eventStateBrush(e.state));
        p.setPen(fill.darker(150));
        p.drawLine(strip.topRight(), strip.bottomRight());
        text.setLeft(strip.right() + 3);
    }
    p.setPen(selected ? QPen(Qt::black, 2) : QPen(fill.darker(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    const int image = imageOf(e);
    // An index beyond the list, or too little room, leaves the image out and the text at the edge.
    if (image >= 0 && image < m_eventImages.size() && text.width() > 8) {
        const int side = std::min(text.height(), 24);
        p.drawPixmap(QRect(text.left(), text.top(), side, side), m_eventImages[image]);
        text.setLeft(text.left() + side + 2);
    }
    const QFontMetrics fm(p.font());
    // A bar too thin or short for a line of text shows none.
    if (text.width() < 4 || text.height() < fm.height() * 2 / 3)
        return;
    // White letters on dark fills, black on light ones, judged by the fill's lightness.
    p.setPen(fill.lightness() < 110 ? Qt::white : Qt::black);
    const QString &shown = e.caption;
    if (m_barDetail) {
        // The times, with their days only when the bar runs over midnight.
        const QLocale locale;
        const bool oneDay = e.start.date() == e.finish.date();
        auto when = [&](const QDateTime &t) {
            return oneDay ? locale.toString(t.time(), QStringLiteral("HH:mm")) : locale.toString(t, QLocale::ShortFormat);
        };
        QString detail = when(e.start) + QStringLiteral(" - ") + when(e.finish);
        if (!e.location.isEmpty())
            detail += QStringLiteral("  ") + e.location;
        const int half = text.height() / 2;
        p.drawText(QRect(text.left(), text.top(), text.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(shown, Qt::ElideRight, text.width()));
        p.drawText(QRect(text.left(), text.top() + half, text.width(), text.height() - half),
                   Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(detail, Qt::ElideRight, text.width()));
        return;
    }
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(shown, Qt::ElideRight, text.width()));
}

QBrush TScheduler::eventStateBrush(int state)
{
    const QColor blue(0x00, 0x40, 0xFF);
    // The states read are held to 0 through 3, so the default branch draws 2 there.
    switch (state) {
    case 0:
        return QBrush(Qt::white);
    case 1:
        return QBrush(blue, Qt::BDiagPattern);
    case 3:
        return QBrush(QColor(0x80, 0x00, 0x80));
    default:
        return QBrush(blue);
    }
}

QRect TScheduler::stateStripRect(const QRect &bar)
{
    // A quarter of the bar, from 1 to 5 pixels: a bar of 12 pixels gets 3, and from 20 pixels on
    // it stays at 5.
    return QRect(bar.left(), bar.top(), std::clamp(bar.width() / 4, 1, 5), bar.height());
}

QList<TScheduler::DrawnEvent> TScheduler::drawnEvents() const
{
    // Describes what is shown without painting it, with the same colour, strip and brush as
    // paintBar(). On the time line, events whose row is scrolled away are left out.
    QList<DrawnEvent> drawn;
    auto add = [&](int event, const QRect &rect, bool band) {
        const TSchedulerEvent &e = m_events[event];
        DrawnEvent d;
        d.event = event;
        d.rect = rect;
        d.fill = e.labelColour.isValid() ? e.labelColour : QColor(kDefaultLabelColour);
        d.inAllDayBand = band;
        if (e.state >= 0) {
            d.stateRect = stateStripRect(rect);
            d.stateBrush = eventStateBrush(e.state);
        }
        drawn << d;
    };
    if (isCalendarView()) {
        for (const CalItem &item : m_calItems)
            add(item.event, item.rect, item.band);
    } else {
        for (const Placed &placed : m_placed) {
            const QRect r = eventRect(placed.event);
            if (!r.isEmpty())
                add(placed.event, r, false);
        }
    }
    return drawn;
}

void TScheduler::paintPages(QPainter &painter, QPagedPaintDevice &device, const QString &title) const
{
    // Screen pixels on the page: a line as wide on paper as on the screen.
    const double scale = device.logicalDpiX() / 96.0;
    painter.save();
    if (isCalendarView()) {
        // The calendar as shown, shrunk to the page when wider.
        const QRect v = viewRect();
        const QFontMetrics tfm(font());
        const int titleH = title.isEmpty() ? 0 : tfm.height() + 8;
        // The smallest of three: the natural scale and what fits the page across and down. A view
        // 1200 pixels wide on a page of 2400 dots at 300 dots an inch is drawn at no more than 2.0
        // instead of 3.125.
        const double fit = std::min({scale, device.width() / double(std::max(1, v.width())),
                                     (device.height() - titleH * scale) / double(std::max(1, v.height()))});
        painter.scale(fit, fit);
        if (titleH > 0)
            painter.drawText(QRect(0, 0, v.width(), titleH), Qt::AlignLeft | Qt::AlignVCenter, title);
        // Shifts the view's own corner to the page's and leaves the title its strip, as the
        // calendar's rectangles are in widget coordinates.
        painter.translate(-v.left(), titleH - v.top());
        paintCalendar(painter, true);
        painter.restore();
        return;
    }
    painter.scale(scale, scale);
    // The font in screen pixels: a point size would be turned into the
    // device's pixels and then scaled again, the text many times too big.
    QFont paperFont = font();
    paperFont.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()));
    painter.setFont(paperFont);
    const QFontMetrics fm(painter.font());
    const QRect page(0, 0, int(device.width() / scale), int(device.height() / scale));
    const int titleH = title.isEmpty() ? 0 : fm.height() + 8;
    Frame frame;
    frame.printing = true;
    frame.wholeRows = true;
    // Paper has no pages of resources: every row as high as it needs.
    frame.rowHeight = [this](int row) { return naturalRowHeight(row); };
    frame.area = QRect(page.left(), page.top() + titleH, page.width(), page.height() - titleH);
    const int sliceWidth = std::max(50, frame.area.width() - m_headerWidth);
    const int width = std::max(1, lineWidth());
    bool firstPage = true;
    // A line wider than the paper is cut into strips, and each strip runs through the rows before
    // the next begins. A line of 2500 pixels on strips of 1000 starts strips at 0, 1000 and 2000.
    for (int offset = 0; offset < width; offset += sliceWidth) {
        int row = 0;
        // Runs at least once for each strip, so a scheduler without rows still prints its time
        // header.
        do {
            if (!firstPage)
                device.newPage();
            firstPage = false;
            if (titleH > 0)
                painter.drawText(QRect(page.left(), page.top(), page.width(), titleH), Qt::AlignLeft | Qt::AlignVCenter,
                                 title);
            frame.lineOffset = offset;
            frame.firstRow = row;
            const int next = paintFrame(painter, frame);
            // Moves on by at least one row, so a page that could take none does not repeat
            // forever.
            row = std::max(next, row + 1);
        } while (row < m_rows.size());
    }
    painter.restore();
}

// --- the resources layout editor

bool TScheduler::showResourcesLayoutEditor()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ResourcesLayoutEditor"));
    dialog.setWindowTitle(QStringLiteral("Resources Layout"));
    auto *layout = new QHBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lbResources"));
    for (int r : orderedResources()) {
        auto *item = new QListWidgetItem(m_resources[r].name, list);
        // The item carries the resource's index, since its place in the list changes as the user
        // moves it.
        item->setData(Qt::UserRole, r);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_resources[r].visible ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    auto *side = new QVBoxLayout;
    auto *up = new QPushButton(QStringLiteral("Up"), &dialog);
    up->setObjectName(QStringLiteral("btnUp"));
    auto *down = new QPushButton(QStringLiteral("Down"), &dialog);
    down->setObjectName(QStringLiteral("btnDown"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dialog);
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    side->addWidget(buttons);
    layout->addLayout(side);
    auto shift = [list](int by) {
        const int at = list->currentRow();
        const int to = at + by;
        if (at < 0 || to < 0 || to >= list->count())
            return;
        QListWidgetItem *item = list->takeItem(at);
        list->insertItem(to, item);
        // The moved item stays current, so pressing the button again carries it further.
        list->setCurrentRow(to);
    };
    connect(up, &QPushButton::clicked, &dialog, [shift] { shift(-1); });
    connect(down, &QPushButton::clicked, &dialog, [shift] { shift(1); });
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // One update around the loop lays out once for the whole list.
    beginUpdate();
    for (int i = 0; i < list->count(); ++i) {
        const int r = list->item(i)->data(Qt::UserRole).toInt();
        // The dialog runs its own event loop, in which the resources may be read again; an index
        // that no longer exists is passed over.
        if (r < 0 || r >= m_resources.size())
            continue;
        const bool visible = list->item(i)->checkState() == Qt::Checked;
        m_resources[r].visible = visible;
        Arrangement &a = m_arranged[resourceKeyText(r)];
        a.visible = visible;
        a.position = i;
    }
    m_dirtyLayout = true;
    endUpdate();
    return true;
}

// --- the layout stream

QByteArray TScheduler::storeLayoutToStream() const
{
    // The stream is text: the header line, then a name and a whole number a line, with true and
    // false as 1 and 0, then a line for each arranged resource.
    QStringList lines{kStreamHeader};
    auto put = [&lines](const char *name, int value) {
        lines << QString::fromLatin1(name) + QLatin1Char('=') + QString::number(value);
    };
    put("MajorUnit", int(m_major));
    put("MinorUnit", int(m_minor));
    // The widths of all four minor units go in, not just the current one's.
    for (int i = 0; i < 4; ++i)
        put(kWidthNames[i], minorWidthOf(kWidthUnits[i]));
    put("TimeStep", m_timeStep);
    put("Grouping", int(m_grouping));
    put("ResourcesPerPage", m_perPage);
    put("WorkTimeOnly", m_workTimeOnly);
    put("WorkDaysOnly", m_workDaysOnly);
    put("BarDetail", m_barDetail);
    put("ViewPosition", int(m_viewPosition));
    put("ResourceHeaderWidth", m_headerWidth);
    put("View", int(m_view));
    put("RotatedCaptions", m_rotatedCaptions);
    put("MultiLineHeaders", m_multiLineHeaders);
    put("DateNavigator", m_navigatorVisible);
    // Keys in a steady order, so that an unchanged layout stores the same.
    QStringList keys = m_arranged.keys();
    keys.sort();
    for (const QString &key : keys) {
        const Arrangement &a = m_arranged.value(key);
        // The key is percent-encoded so that its own separators or line ends cannot break the
        // line: the key "A;1", shown at place 0, is stored as "Resource=A%3B1;1;0".
        lines << QStringLiteral("Resource=%1;%2;%3")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(key)))
                     .arg(a.visible ? 1 : 0)
                     .arg(a.position);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

void TScheduler::restoreLayoutFromStream(const QByteArray &stream)
{
    QStringList lines = QString::fromUtf8(stream).split(QLatin1Char('\n'));
    // Trimming also takes off the carriage return of a stream whose lines end in two characters.
    for (QString &line : lines)
        line = line.trimmed();
    // Refused before a setting is touched or an update begun, so a stream of another form leaves
    // the scheduler as it was.
    if (lines.isEmpty() || lines.first() != kStreamHeader)
        throw LayoutError("The scheduler layout is not of a form this program reads");
    QHash<QString, Arrangement> arranged;
    QHash<QString, int> values;
    for (int i = 1; i < lines.size(); ++i) {
        // Lines without a name, resource lines without three parts and values that are not numbers
        // are passed over; the rest of the stream still counts.
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = lines[i].left(eq), value = lines[i].mid(eq + 1);
        if (name == QLatin1String("Resource")) {
            const QStringList parts = value.split(QLatin1Char(';'));
            if (parts.size() != 3)
                continue;
            Arrangement a;
            a.visible = parts[1] != QLatin1String("0");
            a.position = parts[2].toInt();
            arranged.insert(QUrl::fromPercentEncoding(parts[0].toLatin1()), a);
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok)
                values.insert(name, number);
        }
    }
    beginUpdate();
    auto has = [&values](const char *name) { return values.contains(QString::fromLatin1(name)); };
    auto get = [&values](const char *name) { return values.value(QString::fromLatin1(name)); };
    // A setting the stream does not name keeps its present value. Numbers are drawn into their
    // range before they become an enum, so a strange one cannot give a value the switches do not
    // know.
    if (has("MajorUnit"))
        m_major = SchedulerUnit(std::clamp(get("MajorUnit"), int(SchedulerUnit::Day), int(SchedulerUnit::Year)));
    if (has("MinorUnit"))
        setMinorUnit(SchedulerUnit(std::clamp(get("MinorUnit"), int(SchedulerUnit::Hour), int(SchedulerUnit::Year))));
    for (int i = 0; i < 4; ++i)
        if (has(kWidthNames[i]))
            m_widths.insert(int(kWidthUnits[i]), std::clamp(get(kWidthNames[i]), kMinWidth, kMaxWidth));
    if (has("TimeStep"))
        m_timeStep = std::clamp(get("TimeStep"), 1, 60);
    if (has("Grouping"))
        m_grouping = SchedulerGrouping(std::clamp(get("Grouping"), 0, 2));
    if (has("ResourcesPerPage"))
        m_perPage = std::max(0, get("ResourcesPerPage"));
    if (has("WorkTimeOnly"))
        m_workTimeOnly = get("WorkTimeOnly") != 0;
    if (has("WorkDaysOnly"))
        m_workDaysOnly = get("WorkDaysOnly") != 0;
    if (has("BarDetail"))
        m_barDetail = get("BarDetail") != 0;
    if (has("ViewPosition"))
        m_viewPosition = SchedulerViewPosition(std::clamp(get("ViewPosition"), 0, 1));
    if (has("ResourceHeaderWidth"))
        m_headerWidth = std::clamp(get("ResourceHeaderWidth"), 20, 1000);
    if (has("View")) {
        const SchedulerView view = SchedulerView(std::clamp(get("View"), 0, int(SchedulerView::Gantt)));
        // Set only when it differs, because setView() also asks for the scroll to be set anew.
        if (view != m_view)
            setView(view);
    }
    if (has("RotatedCaptions"))
        m_rotatedCaptions = get("RotatedCaptions") != 0;
    if (has("MultiLineHeaders"))
        m_multiLineHeaders = get("MultiLineHeaders") != 0;
    if (has("DateNavigator"))
        setDateNavigatorVisible(get("DateNavigator") != 0);
    // The stream's entries go over those known by the same key; resources it does not mention keep
    // their arrangement. Entries for resources not yet read wait in m_arranged until readSources()
    // meets their key.
    for (auto it = arranged.cbegin(); it != arranged.cend(); ++it)
        m_arranged.insert(it.key(), it.value());
    // Resources already read carry their own copy of the flag, which buildRows() goes by, so it is
    // brought in line.
    for (int r = 0; r < m_resources.size(); ++r)
        m_resources[r].visible = m_arranged.value(resourceKeyText(r)).visible;
    m_dirtyLayout = true;
    endUpdate();
}

// --- export

QStringList TScheduler::exportCaptions() const
{
    // The order has to match the texts and values that exportRow() fills in.
    return {QStringLiteral("Caption"), QStringLiteral("Start"),    QStringLiteral("Finish"),
            QStringLiteral("Resource"), QStringLiteral("Location"), QStringLiteral("Message")};
}

int TScheduler::prepareExportRows()
{
    // Makes the order that exportRow() looks its rows up in, so it has to run first, and again
    // after the events were read anew.
    m_exportOrder.clear();
    QSet<int> seen;
    if (isCalendarView()) {
        // Every event of the view's days and resources, in sight or not.
        const QList<QDate> days = shownDays();
        const QDateTime from = days.first().startOfDay(), to = days.last().addDays(1).startOfDay();
        const QList<int> resources = pageResources();
        for (int e = 0; e < m_events.size(); ++e) {
            const TSchedulerEvent &ev = m_events[e];
            // The end is not part of the span: an event ending just as the first day begins is
            // left out, while one of no length at that moment is in.
            const QDateTime finish = ev.finish.isValid() && ev.finish > ev.start ? ev.finish : ev.start;
            if (!ev.start.isValid() || ev.start >= to || (finish <= from && ev.start < from))
                continue;
            if (std::any_of(resources.begin(), resources.end(), [&](int r) { return eventOnResource(ev, r); }))
                m_exportOrder << e;
        }
    }
    if (!isCalendarView())
        for (const Placed &p : m_placed)
            if (!seen.contains(p.event)) {
                seen.insert(p.event);
                m_exportOrder << p.event;
            }
    std::stable_sort(m_exportOrder.begin(), m_exportOrder.end(), [this](int a, int b) {
        return m_events[a].start < m_events[b].start;
    });
    return int(m_exportOrder.size());
}

QString TScheduler::eventResourceName(const TSchedulerEvent &e) const
{
    QStringList names;
    for (const QString &key : keyTexts(e.resourceKey)) {
        // Keys without a resource are passed over, so the text names just the resources that were
        // read.
        const int r = m_resourceByKey.value(key, -1);
        if (r >= 0)
            names << m_resources[r].name;
    }
    return names.join(QStringLiteral(", "));
}

void TScheduler::exportRow(int row, TExportRow &out) const
{
    const TSchedulerEvent &e = m_events[m_exportOrder[row]];
    const QLocale locale;
    out.texts = QStringList{e.caption,
                            locale.toString(e.start, QLocale::ShortFormat),
                            locale.toString(e.finish, QLocale::ShortFormat),
                            eventResourceName(e),
                            e.location,
                            eventMessage(m_exportOrder[row])};
    // Texts are for reading in the user's locale, values keep the dates as dates. The resource
    // names and the message are taken from the texts, so they are not looked up twice.
    out.values = QVariantList{e.caption, e.start, e.finish, out.texts[3], e.location, out.texts[5]};
}

// --- the calendar views

namespace {

// Width in pixels of the hour ruler left of the day columns. The week and month views have none.
constexpr int kRulerWidth = 56;

QDate mondayOf(const QDate &d)
{
    // Qt's week runs from Monday 1 to Sunday 7, so a Sunday goes back 6 days and a Monday none.
    return d.addDays(1 - d.dayOfWeek());
}

} // namespace

void TScheduler::setView(SchedulerView view)
{
    const bool wasCalendar = isCalendarView();
    // The line's scroll is remembered on leaving it. While a scroll is still pending the bars hold
    // the values of the view before, so what was remembered earlier has to stay.
    if (!wasCalendar && !m_pendingScroll) {
        m_lineScroll = m_hbar->value();
        m_lineFirstRow = m_vbar->value();
    }
    m_view = view;
    // The scroll is set once the layout is made (at endUpdate while
    // updates are begun): a calendar view at its first page of resources
    // and, for the day views, the work start; the time line back where it was.
    m_pendingScroll = isCalendarView() || wasCalendar;
    layoutChanged();
}

void TScheduler::setSelectedDays(const QList<QDate> &days)
{
    // Keeps valid days once each, in order. An empty choice is ignored, so there remain days to
    // show.
    QList<QDate> picked;
    for (const QDate &d : days)
        if (d.isValid() && !picked.contains(d))
            picked << d;
    if (picked.isEmpty())
        return;
    std::sort(picked.begin(), picked.end());
    m_days = picked;
    m_navigator->setSelectedDays(m_days);
    if (!isCalendarView())
        goToDate(m_days.first());
    layoutChanged();
    emit selectedDaysChanged();
}

QList<QDate> TScheduler::shownDays() const
{
    const QDate first = m_days.isEmpty() ? QDate::currentDate() : m_days.first();
    QList<QDate> days;
    switch (m_view) {
    case SchedulerView::Day:
        return m_days.isEmpty() ? QList<QDate>{first} : m_days;
    case SchedulerView::WorkWeek:
        // Takes the week's work days by isWorkDay(), whichever they are. When none is set, the
        // picked day alone is shown, so the view has at least one column.
        for (int i = 0; i < 7; ++i)
            if (isWorkDay(mondayOf(first).addDays(i)))
                days << mondayOf(first).addDays(i);
        return days.isEmpty() ? QList<QDate>{first} : days;
    case SchedulerView::Week:
        for (int i = 0; i < 7; ++i)
            days << mondayOf(first).addDays(i);
        return days;
    case SchedulerView::Month: {
        // Six weeks from the Monday on or before the 1st: May 2024 begins on a Wednesday, so the
        // view starts on 29 April. At most 6 days before and 31 in the month are 37, so 42 hold
        // any month.
        const QDate start = mondayOf(QDate(first.year(), first.month(), 1));
        for (int i = 0; i < 42; ++i)
            days << start.addDays(i);
        return days;
    }
    default:
        return days;
    }
}

void TScheduler::setDateNavigatorVisible(bool visible)
{
    m_navigatorVisible = visible;
    if (visible) {
        auto *layout = qobject_cast<QVBoxLayout *>(m_controlBox->layout());
        // The navigator is put at the top of the control box the first time it is shown. Hiding it
        // later leaves the box as it is.
        if (layout && layout->indexOf(m_navigator) < 0)
            layout->insertWidget(0, m_navigator);
        m_controlBoxVisible = true;
    }
    m_navigator->setVisible(visible);
    layoutChanged();
}

void TScheduler::setRotatedResourceCaptions(bool on)
{
    m_rotatedCaptions = on;
    layoutChanged();
}

void TScheduler::setMultiLineResourceHeaders(bool on)
{
    m_multiLineHeaders = on;
    layoutChanged();
}

QList<int> TScheduler::pageResources() const
{
    // The single -1 stands for no resource, and buildCalendar() then gives its columns the events
    // of them all.
    if (m_grouping == SchedulerGrouping::None)
        return {-1};
    const QList<int> shown = visibleResources();
    if (m_perPage <= 0)
        return shown;
    // The across bar holds the index of the page's first resource, not a page number.
    return shown.mid(std::clamp(m_hbar->value(), 0, int(shown.size())), m_perPage);
}

QVariant TScheduler::splitResourceKeys(const QVariant &stored) const
{
    // Text is split only when a separator is set; a value that is already a list passes through.
    if (resourceKeySeparator.isNull() || !stored.isValid() || stored.isNull()
        || stored.metaType().id() == QMetaType::QVariantList || stored.metaType().id() == QMetaType::QStringList)
        return stored;
    const QString text = stored.toString();
    // Without the separator in it the value keeps its own type, so a number stays a number.
    if (!text.contains(resourceKeySeparator))
        return stored;
    QVariantList keys;
    for (const QString &part : text.split(resourceKeySeparator, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            keys << part.trimmed();
    // With a semicolon as separator "3; 5" gives the keys 3 and 5, "3;" the single key 3, and ";"
    // no key.
    if (keys.size() == 1)
        return keys.first();
    return keys.isEmpty() ? QVariant() : QVariant(keys);
}

QVariant TScheduler::joinResourceKeys(const QVariant &keys) const
{
    // The way back for writing: a list becomes text such as "3;5". With no separator set the
    // source gets the list itself.
    if (resourceKeySeparator.isNull()
        || (keys.metaType().id() != QMetaType::QVariantList && keys.metaType().id() != QMetaType::QStringList))
        return keys;
    return keyTexts(keys).join(resourceKeySeparator);
}

QVariant TScheduler::movedResourceKeys(const QVariant &before, int from, int to) const
{
    const QVariant toKey = m_resources[to].key;
    const QStringList keys = keyTexts(before);
    // An event of one resource, or one taken from a place without a resource, simply goes to the
    // new one.
    if (keys.size() < 2 || from < 0)
        return toKey;
    // A shared event moved off one of its resources onto another: the
    // others keep it.
    const QString fromText = resourceKeyText(from), toText = resourceKeyText(to);
    QVariantList moved;
    QStringList seen;
    // Moved from A to C, the keys A, B, C become C, B: the new key takes the old one's place and
    // is not entered twice. A single key left over is given as a plain value, not as a list.
    for (const QString &k : keys) {
        const QString now = k == fromText ? toText : k;
        if (!seen.contains(now)) {
            seen << now;
            moved << (k == fromText ? toKey : QVariant(k));
        }
    }
    return moved.size() == 1 ? moved.first() : QVariant(moved);
}

bool TScheduler::hasKnownResource(const TSchedulerEvent &e) const
{
    const QStringList keys = keyTexts(e.resourceKey);
    // Looks among the resources read, hidden ones included, so a hidden resource does not make its
    // events count as having none.
    return std::any_of(keys.begin(), keys.end(), [this](const QString &k) { return m_resourceByKey.contains(k); });
}

bool TScheduler::eventOnResource(const TSchedulerEvent &e, int resource) const
{
    if (resource < 0)
        return true;
    const QStringList keys = keyTexts(e.resourceKey);
    if (keys.contains(resourceKeyText(resource)))
        return true;
    return showEventsWithoutResource && !hasKnownResource(e);
}

int TScheduler::slotHeight() const
{
    return fontMetrics().height() + 6;
}

int TScheduler::calendarFromMinute() const
{
    // Has to round like buildCells() does, back onto the grid of time steps, so that both kinds of
    // view begin the day at the same time.
    if (!m_workTimeOnly || m_workFinish <= m_workStart)
        return 0;
    const int from = m_workStart.msecsSinceStartOfDay() / 60000;
    return from - from % m_timeStep;
}

int TScheduler::calendarToMinute() const
{
    if (!m_workTimeOnly || m_workFinish <= m_workStart)
        return 24 * 60;
    return (m_workFinish.msecsSinceStartOfDay() / 1000 + 59) / 60;
}

int TScheduler::yOfDayTime(const QDate &day, const QDateTime &time) const
{
    // With cells of 20 pixels for 30 minutes, a day shown from midnight and 16 cells scrolled
    // away, 09:30 is 570*20/30 - 16*20 = 60 pixels below the top. The result may lie outside the
    // content.
    const double minutes = day.startOfDay().secsTo(time) / 60.0 - calendarFromMinute();
    return m_calContent.top() + int(std::lround(minutes * slotHeight() / m_timeStep)) - m_vbar->value() * slotHeight();
}

void TScheduler::buildCalendar()
{
    // Makes the calendar's headers, day boxes and event rectangles in widget coordinates for the
    // present scroll, size and page. Painting and hit testing read these lists and compute no
    // places for events themselves, so whatever moves something has to come through here.
    m_calColumns.clear();
    m_calBoxes.clear();
    m_calItems.clear();
    const QFontMetrics fm = fontMetrics();
    const int lineH = fm.height();
    const QRect v = viewRect();
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QList<int> resources = pageResources();
    const QList<QDate> days = shownDays();
    const bool byResource = m_grouping == SchedulerGrouping::Resource;
    const bool grouped = m_grouping != SchedulerGrouping::None;
    int resRowH = lineH + 6;
    if (m_multiLineHeaders) {
        resRowH = kMultiLineHeaderHeight;
    } else if (m_rotatedCaptions) {
        // Rotated captions read upwards, so the longest text decides the row's height, up to 160
        // pixels.
        int widest = 20;
        for (int r : resources)
            if (r >= 0)
                widest = std::max(widest, fm.horizontalAdvance(m_resources[r].caption.isEmpty() ? m_resources[r].name
                                                                                                : m_resources[r].caption));
        resRowH = std::min(widest + 8, 160);
    }
    const int dateRowH = lineH + 6;
    const int headH = dateRowH + (grouped ? resRowH : 0);
    const bool dayView = isDayView();
    // The columns of one row of days, in grouping order.
    const QList<QDate> rowDays = dayView ? days : days.mid(0, 7);
    struct Col {
        int day, resource;
    };
    QList<Col> cols;
    // By resource, a resource's days lie side by side; by date, a day's resources do. Header spans
    // and the runs of all-day bars follow from this order.
    if (byResource) {
        for (int r : resources)
            for (int d = 0; d < rowDays.size(); ++d)
                cols << Col{d, r};
    } else {
        for (int d = 0; d < rowDays.size(); ++d)
            for (int r : resources)
                cols << Col{d, r};
    }
    // The events of each resource in the days shown, found once.
    const qint64 shownFrom = days.isEmpty() ? 0 : days.first().startOfDay().toMSecsSinceEpoch();
    const qint64 shownTo = days.isEmpty() ? 0 : days.last().addDays(1).startOfDay().toMSecsSinceEpoch();
    QHash<QString, QList<int>> byKey;
    QList<int> all, unknown;
    for (int e = 0; e < m_events.size(); ++e) {
        const EventExtras &x = m_eventExtras[e];
        // Passed over by the noted milliseconds first, so that the loops below deal with events
        // near the days shown.
        if (!x.timed || x.startMs >= shownTo || x.finishMs < shownFrom)
            continue;
        all << e;
        // A shared event is entered under each of its keys and so appears in the columns of each
        // of its resources.
        for (const QString &key : x.keys)
            byKey[key] << e;
        if (showEventsWithoutResource && !m_resourceByKey.contains(x.keys.value(0)))
            unknown << e;
    }
    auto eventsOf = [&](int resource) {
        if (resource < 0)
            return all;
        return byKey.value(resourceKeyText(resource)) + unknown;
    };
    auto finishOf = [](const TSchedulerEvent &e) { return e.finish.isValid() && e.finish > e.start ? e.finish : e.start; };
    // All-day events over a run of columns (a resource's days side by side,
    // or one date's boxes): a bar a run, in a lane it keeps along the run.
    struct Run {
        // The columns from first to last that one bar covers, and its lane, which stays the same
        // along them.
        int event, first, last, lane;
    };
    auto allDayRuns = [&](const QList<QDate> &colDates, const QList<int> &colResources, QList<int> &lanesOf) {
        QList<Run> runs;
        QHash<int, int> open; // event -> its run reaching the previous column
        lanesOf = QList<int>(colDates.size(), 0);
        for (int i = 0; i < colDates.size(); ++i) {
            const QDate day = colDates[i];
            QList<int> in;
            for (int e : eventsOf(colResources[i])) {
                const TSchedulerEvent &ev = m_events[e];
                // The finish's date is outside the event. An event can come twice for a resource,
                // so it is taken once.
                if (ev.allDay && ev.start.date() <= day && day < ev.finish.date() && !in.contains(e))
                    in << e;
            }
            // Earlier events first and, of those starting together, the longer, which puts long
            // bars in the upper lanes.
            std::stable_sort(in.begin(), in.end(), [this](int a, int b) {
                return m_events[a].start != m_events[b].start ? m_events[a].start < m_events[b].start
                                                              : m_events[a].finish > m_events[b].finish;
            });
            // A bar runs on only into the next day of the same resource. With days off left out,
            // or another resource between, the event begins a new bar.
            const bool follows = i > 0 && colResources[i - 1] == colResources[i] && colDates[i - 1].addDays(1) == day;
            QHash<int, int> now;
            QSet<int> used;
            for (int e : in)
                if (follows && open.contains(e)) {
                    // Bars that run on take their lanes before new ones are placed. If an event in
                    // lane 0 ended yesterday and another goes on in lane 1, a new one today gets
                    // lane 0.
                    Run &run = runs[open.value(e)];
                    run.last = i;
                    used.insert(run.lane);
                    now.insert(e, open.value(e));
                }
            for (int e : in) {
                if (now.contains(e))
                    continue;
                int lane = 0;
                while (used.contains(lane))
                    ++lane;
                used.insert(lane);
                now.insert(e, int(runs.size()));
                runs << Run{e, i, i, lane};
            }
            // Counts up to the highest lane used, not the number of events: one event in lane 2
            // still needs the height of three.
            for (int lane : used)
                lanesOf[i] = std::max(lanesOf[i], lane + 1);
            open = now;
        }
        return runs;
    };
    const int bandLineH = lineH + 4;
    QList<Run> bandRuns;
    int bandH = 0;
    if (dayView) {
        QList<QDate> colDates;
        QList<int> colResources, lanesOf;
        for (const Col &col : cols) {
            colDates << rowDays[col.day];
            colResources << col.resource;
        }
        bandRuns = allDayRuns(colDates, colResources, lanesOf);
        const int lanes = lanesOf.isEmpty() ? 0 : *std::max_element(lanesOf.begin(), lanesOf.end());
        // The band keeps the height of one lane even when it is empty, so there is a place to
        // click for a whole day.
        bandH = std::max(1, lanes) * bandLineH + 4;
    }
    // Has to be set before the lists are made, since yOfDayTime() and, through contentRect(), the
    // scroll bars go by it.
    m_calContent = QRect(QPoint(v.left() + (dayView ? kRulerWidth : 0), v.top() + headH + bandH),
                         QPoint(v.right() - sb, v.bottom() - sb));
    const QRect c = m_calContent;
    m_calBand = dayView ? QRect(c.left(), v.top() + headH, c.width(), bandH) : QRect();
    // With no columns or no room the lists stay empty, and nothing is divided by the column count.
    if (cols.isEmpty() || c.width() <= 0 || c.height() <= 0)
        return;
    const double colW = double(c.width()) / cols.size();
    // Edges come from the fraction, so neighbours share theirs: 100 pixels in 3 columns have edges
    // at 0, 33, 67 and 100.
    auto colX = [&](int i) { return c.left() + int(std::lround(i * colW)); };
    // Header cells: the outer group's on top, spanning its run.
    const int outerTop = v.top(), innerTop = v.top() + (grouped ? (byResource ? resRowH : dateRowH) : 0);
    for (int i = 0; i < cols.size(); ++i) {
        int first = i, last = i;
        auto sameOuter = [&](int a, int b) {
            return byResource ? cols[a].resource == cols[b].resource : cols[a].day == cols[b].day;
        };
        // Finds the run of columns under one outer header; its columns all store that same
        // rectangle, and paintCalendar() draws it once.
        while (first > 0 && sameOuter(first - 1, i))
            --first;
        while (last + 1 < cols.size() && sameOuter(last + 1, i))
            ++last;
        CalColumn col;
        col.date = rowDays[cols[i].day];
        col.resource = cols[i].resource;
        const QRect outer(colX(first), outerTop, colX(last + 1) - colX(first), byResource ? resRowH : dateRowH);
        const QRect inner(colX(i), innerTop, colX(i + 1) - colX(i), byResource ? dateRowH : resRowH);
        // The resource's cell when grouped, else the date's. Hit tests and resourceHeaderRect()
        // use it; the date row of a grouped view is worked out while painting.
        col.header = !grouped ? QRect(colX(i), v.top(), colX(i + 1) - colX(i), dateRowH) : byResource ? outer : inner;
        m_calColumns << col;
    }

    if (dayView) {
        for (const Run &run : bandRuns) {
            const int x1 = colX(run.first) + 1, x2 = colX(run.last + 1) - 2;
            CalItem item{run.event, run.first,
                         QRect(x1, m_calBand.top() + 2 + run.lane * bandLineH, std::max(3, x2 - x1), bandLineH - 2)};
            item.lastColumn = run.last;
            item.band = true;
            m_calItems << item;
        }
        const int from = calendarFromMinute(), to = calendarToMinute();
        for (int i = 0; i < cols.size(); ++i) {
            const QDate day = rowDays[cols[i].day];
            // The part of the day that is shown. Events are cut to it, so with work time only an
            // early event begins at the column's top.
            const QDateTime lo = day.startOfDay().addSecs(qint64(from) * 60);
            const QDateTime hi = day.startOfDay().addSecs(qint64(to) * 60);
            struct Seg {
                int event;
                QDateTime start, finish;
                int lane = 0;
            };
            QList<Seg> segs;
            for (int e : eventsOf(cols[i].resource)) {
                const TSchedulerEvent &ev = m_events[e];
                if (!ev.start.isValid() || ev.allDay)
                    continue;
                const QDateTime f = finishOf(ev);
                // An event that ends just as the shown part begins is left out, while one of no
                // length at that moment is kept.
                if (ev.start >= hi || f < lo || (f == lo && ev.start < lo))
                    continue;
                segs << Seg{e, std::max(ev.start, lo), std::min(f, hi)};
            }
            std::stable_sort(segs.begin(), segs.end(), [](const Seg &a, const Seg &b) { return a.start < b.start; });
            QList<QDateTime> laneEnds;
            for (Seg &sg : segs) {
                int lane = 0;
                // The same rule as for the rows of the time line: a lane is free once its last
                // event has ended, so events following each other share one.
                while (lane < laneEnds.size() && laneEnds[lane] > sg.start)
                    ++lane;
                if (lane == laneEnds.size())
                    laneEnds << sg.finish;
                else
                    laneEnds[lane] = sg.finish;
                sg.lane = lane;
            }
            const int lanes = std::max(1, int(laneEnds.size()));
            const int x0 = colX(i) + 1, w = colX(i + 1) - colX(i) - 2;
            for (const Seg &sg : segs) {
                const int y1 = yOfDayTime(day, sg.start);
                const int y2 = std::max(yOfDayTime(day, sg.finish), y1 + 4);
                // The day's lanes share the column evenly: 100 pixels in three lanes are split at
                // 33 and 66. The number of lanes holds for the whole day, also where fewer events
                // overlap.
                const int xl = x0 + sg.lane * w / lanes, xr = x0 + (sg.lane + 1) * w / lanes;
                const QRect rect(xl, y1, std::max(3, xr - xl - 1), y2 - y1);
                if (rect.bottom() < c.top() || rect.top() > c.bottom())
                    continue;
                m_calItems << CalItem{sg.event, i, rect};
            }
        }
        return;
    }
    // Week and month: boxes of days, the all-day bars across them first,
    // then a line an event.
    const int weeks = int(days.size() / 7);
    const int lineStep = lineH + 6;
    for (int w = 0; w < weeks; ++w) {
        // The height is shared out so that the last week ends exactly at the bottom, whatever the
        // remainder of the division.
        const int top = c.top() + w * c.height() / weeks, bottom = c.top() + (w + 1) * c.height() / weeks;
        const int firstBox = int(m_calBoxes.size());
        QList<QDate> boxDates;
        QList<int> boxResources;
        for (int i = 0; i < cols.size(); ++i) {
            CalBox box;
            box.date = days[w * 7 + cols[i].day];
            box.resource = cols[i].resource;
            box.rect = QRect(colX(i), top, colX(i + 1) - colX(i), bottom - top);
            m_calBoxes << box;
            boxDates << box.date;
            boxResources << box.resource;
        }
        QList<int> lanesOf;
        const QList<Run> runs = allDayRuns(boxDates, boxResources, lanesOf);
        const int firstLineY = top + lineH + 4;
        for (const Run &run : runs) {
            const int y = firstLineY + run.lane * lineStep;
            // A bar that does not fit its week's height is left out, as are the timed events that
            // find no room below.
            if (y + lineStep > bottom)
                continue;
            const int x1 = m_calBoxes[firstBox + run.first].rect.left() + 2;
            const int x2 = m_calBoxes[firstBox + run.last].rect.right() - 2;
            CalItem item{run.event, firstBox + run.first, QRect(x1, y, x2 - x1 + 1, lineStep - 2)};
            // Items of the week and month views count boxes, not columns, in their column numbers;
            // calendarHitTest() passes the box's index in the same way.
            item.lastColumn = firstBox + run.last;
            m_calItems << item;
        }
        for (int i = 0; i < cols.size(); ++i) {
            const int b = firstBox + i;
            const CalBox &box = m_calBoxes[b];
            const QDateTime lo = box.date.startOfDay(), hi = box.date.addDays(1).startOfDay();
            QList<int> in;
            for (int e : eventsOf(box.resource)) {
                const TSchedulerEvent &ev = m_events[e];
                if (ev.allDay)
                    continue;
                const QDateTime f = finishOf(ev);
                // An event belongs to each day it touches, but not to one that begins as it ends.
                // One of no length at midnight belongs to the day that starts then.
                if (ev.start < hi && (f > lo || ev.start >= lo))
                    in << e;
            }
            std::stable_sort(in.begin(), in.end(), [this](int a, int b2) { return m_events[a].start < m_events[b2].start; });
            // Timed events begin below the all-day lanes of their own day, so a day without such
            // bars uses the space from the top.
            int y = firstLineY + lanesOf[i] * lineStep;
            for (int e : in) {
                if (y + lineStep > box.rect.bottom())
                    break;
                m_calItems << CalItem{e, b, QRect(box.rect.left() + 2, y, box.rect.width() - 4, lineStep - 2)};
                y += lineStep;
            }
        }
    }
}

TSchedulerHit TScheduler::calendarHitTest(const QPoint &point) const
{
    TSchedulerHit hit;
    const QRect c = m_calContent;
    if (!viewRect().contains(point) || point.x() > c.right() || point.y() > c.bottom())
        return hit;
    auto setResource = [&](int resource) {
        hit.resource = resource;
        hit.resourceKey = resource >= 0 ? m_resources[resource].key : QVariant();
    };
    if (isDayView() && m_calBand.contains(point) && !m_calColumns.isEmpty()) {
        // The all-day band: a whole day of the column, or a bar over it.
        const double colW = double(c.width()) / m_calColumns.size();
        const int i = std::clamp(int((point.x() - c.left()) / colW), 0, int(m_calColumns.size()) - 1);
        setResource(m_calColumns[i].resource);
        hit.part = TSchedulerHit::Part::Cell;
        // The band stands for whole days: the hit gives the column's day from midnight to
        // midnight, whatever the height of the point.
        hit.time = hit.cellStart = m_calColumns[i].date.startOfDay();
        hit.cellFinish = m_calColumns[i].date.addDays(1).startOfDay();
        // Searched from the end, as later items are painted over earlier ones.
        for (auto it = m_calItems.crbegin(); it != m_calItems.crend(); ++it)
            if (it->band && it->rect.contains(point)) {
                hit.event = it->event;
                hit.part = TSchedulerHit::Part::Event;
                break;
            }
        return hit;
    }
    if (point.y() < c.top()) {
        // A resource's cell is looked for first; what remains of the header, dates included,
        // counts as time header and carries no time.
        for (const CalColumn &col : m_calColumns)
            if (col.header.contains(point) && col.resource >= 0) {
                hit.part = TSchedulerHit::Part::ResourceHeader;
                setResource(col.resource);
                return hit;
            }
        hit.part = TSchedulerHit::Part::TimeHeader;
        return hit;
    }
    if (point.x() < c.left()) {
        hit.part = TSchedulerHit::Part::TimeHeader;
        return hit;
    }
    auto itemAt = [&](int column) {
        for (auto it = m_calItems.crbegin(); it != m_calItems.crend(); ++it)
            if (!it->band && it->covers(column) && it->rect.contains(point)) {
                hit.event = it->event;
                hit.part = TSchedulerHit::Part::Event;
                const TSchedulerEvent &e = m_events[it->event];
                if (isDayView() && it->rect.height() > 3 * kEdge) {
                    // An edge resizes only where the event itself ends.
                    if (point.y() < it->rect.top() + kEdge && yOfDayTime(m_calColumns[column].date, e.start) == it->rect.top())
                        hit.part = TSchedulerHit::Part::EventStart;
                    else if (point.y() > it->rect.bottom() - kEdge && e.finish.isValid()
                             && yOfDayTime(m_calColumns[column].date, e.finish) == it->rect.bottom() + 1)
                        hit.part = TSchedulerHit::Part::EventFinish;
                }
                return;
            }
    };
    if (isDayView()) {
        const double colW = double(c.width()) / std::max<qsizetype>(1, m_calColumns.size());
        if (m_calColumns.isEmpty())
            return hit;
        const int i = std::clamp(int((point.x() - c.left()) / colW), 0, int(m_calColumns.size()) - 1);
        const CalColumn &col = m_calColumns[i];
        setResource(col.resource);
        // 50 pixels below the top, with cells of 20 pixels, 16 scrolled away and half hours from
        // midnight, is slot 18: the cell is 09:00 to 09:30, and the exact time below comes to
        // (50+320)*30/20 = 555 minutes, 09:15.
        const int slot = (point.y() - c.top()) / slotHeight() + m_vbar->value();
        const QDateTime dayStart = col.date.startOfDay();
        const int from = calendarFromMinute();
        hit.part = TSchedulerHit::Part::Cell;
        hit.cellStart = dayStart.addSecs(qint64(from + slot * m_timeStep) * 60);
        hit.cellFinish = hit.cellStart.addSecs(qint64(m_timeStep) * 60);
        const double minutes = from + (point.y() - c.top() + m_vbar->value() * slotHeight()) * double(m_timeStep) / slotHeight();
        hit.time = dayStart.addSecs(qint64(std::floor(minutes * 60)));
        itemAt(i);
        return hit;
    }
    for (int b = 0; b < m_calBoxes.size(); ++b) {
        const CalBox &box = m_calBoxes[b];
        if (!box.rect.contains(point))
            continue;
        setResource(box.resource);
        hit.part = TSchedulerHit::Part::Cell;
        // A box gives its day's midnight as the time, so the difference between press and release
        // is whole days and a moved event keeps its hour.
        hit.time = hit.cellStart = box.date.startOfDay();
        hit.cellFinish = box.date.addDays(1).startOfDay();
        itemAt(b);
        return hit;
    }
    return hit;
}

void TScheduler::paintResourceCaption(QPainter &p, const QRect &rect, const QString &caption) const
{
    if (!m_rotatedCaptions) {
        p.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, caption);
        return;
    }
    // Read from the bottom up.
    p.save();
    // The origin goes to the cell's lower left corner and the axes are turned, so width and height
    // change places in the rectangle drawn.
    p.translate(rect.left(), rect.bottom() + 1);
    p.rotate(-90);
    p.drawText(QRect(0, 0, rect.height(), rect.width()), Qt::AlignCenter | Qt::TextWordWrap, caption);
    p.restore();
}

void TScheduler::paintCalendar(QPainter &p, bool printing) const
{
    const QFontMetrics fm(p.font());
    const QRect v = viewRect();
    const QRect c = m_calContent;
    const QColor gridLine(0xD0, 0xD0, 0xD0), stepLine(0xEC, 0xEC, 0xEC), offTime(0xF4, 0xF4, 0xF4);
    const QColor headerBack = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);
    const QColor selectedBack = palette().color(QPalette::Highlight).lighter(170);
    const QLocale locale;
    const bool dayView = isDayView();
    const bool selecting = !printing && m_selectedEvent < 0 && m_selStart.isValid() && m_selFinish.isValid();
    // The header's back is filled first, the unused corner over the ruler included.
    p.fillRect(QRect(v.left(), v.top(), c.right() - v.left() + 1, c.top() - v.top()), headerBack);
    // A date's texts are made once a paint: a view of many resources
    // repeats each day in every resource's run.
    QHash<qint64, QString> dateTexts, dayTexts;
    const auto dateTextOf = [&](const QDate &date) -> const QString & {
        auto it = dateTexts.find(date.toJulianDay());
        if (it == dateTexts.end())
            it = dateTexts.insert(date.toJulianDay(), dayView || m_view == SchedulerView::Week
                                                           ? locale.toString(date, QStringLiteral("ddd d MMM"))
                                                           : locale.toString(date, QStringLiteral("dddd")));
        return *it;
    };
    const auto dayTextOf = [&](const QDate &date) -> const QString & {
        auto it = dayTexts.find(date.toJulianDay());
        if (it == dayTexts.end())
            it = dayTexts.insert(date.toJulianDay(), date.day() == 1 || m_view == SchedulerView::Week
                                                         ? locale.toString(date, QStringLiteral("d MMM"))
                                                         : QString::number(date.day()));
        return *it;
    };
    // Cells too narrow for a letter show no text.
    const int minTextWidth = fm.averageCharWidth() + 4;
    // Header cells: dates, and resources when grouped.
    const bool grouped = m_grouping != SchedulerGrouping::None;
    // Grouped by resource, the columns of one resource share a header rectangle; its corner serves
    // as the key, so each is painted once.
    QSet<QString> drawnResourceHeads;
    for (int i = 0; i < m_calColumns.size(); ++i) {
        const CalColumn &col = m_calColumns[i];
        const QRect head = col.header;
        // The date cell of the column: the header's when not grouped, else
        // the other row.
        QRect dateCell = head;
        const QString &dateText = dateTextOf(col.date);
        const double colW = double(c.width()) / std::max<qsizetype>(1, m_calColumns.size());
        const QRect cellRect(c.left() + int(std::lround(i * colW)), 0,
                             int(std::lround((i + 1) * colW)) - int(std::lround(i * colW)), 0);
        if (grouped) {
            const QString key = QString::number(head.left()) + QLatin1Char(';') + QString::number(head.top());
            if (!drawnResourceHeads.contains(key) && col.resource >= 0) {
                drawnResourceHeads.insert(key);
                const TSchedulerResource &res = m_resources[col.resource];
                p.fillRect(head, res.colour.isValid() ? res.colour : headerBack);
                p.setPen(gridLine);
                p.drawRect(head.adjusted(0, 0, -1, -1));
                p.setPen(text);
                paintResourceCaption(p, head.adjusted(2, 1, -2, -1), res.caption.isEmpty() ? res.name : res.caption);
                if (!printing && col.resource == m_selectedResource) {
                    p.setPen(QPen(QColor(kSelectedResourceFrame), 0));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(head.adjusted(0, 0, -1, -1));
                    p.drawRect(head.adjusted(1, 1, -2, -2));
                }
            }
            // The date row: above the resources by date, below them by resource.
            const int dateTop = m_grouping == SchedulerGrouping::Resource ? head.bottom() + 1 : v.top();
            dateCell = QRect(cellRect.left(), dateTop, cellRect.width(), fm.height() + 6);
            if (m_grouping == SchedulerGrouping::Date) {
                // One date cell over its run of resources.
                if (i > 0 && m_calColumns[i - 1].date == col.date)
                    continue;
                int last = i;
                while (last + 1 < m_calColumns.size() && m_calColumns[last + 1].date == col.date)
                    ++last;
                dateCell.setRight(c.left() + int(std::lround((last + 1) * colW)) - 1);
            }
        }
        p.setPen(gridLine);
        p.drawRect(dateCell.adjusted(0, 0, -1, -1));
        if (dateCell.width() < minTextWidth)
            continue;
        p.setPen(text);
        p.drawText(dateCell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   fm.elidedText(dateText, Qt::ElideRight, dateCell.width() - 4));
    }
    if (dayView && !m_calBand.isEmpty()) {
        // The all-day band under the headers, its bars over their days.
        p.fillRect(QRect(v.left(), m_calBand.top(), kRulerWidth, m_calBand.height()), headerBack);
        p.fillRect(m_calBand, palette().color(QPalette::Base).darker(104));
        p.setPen(gridLine);
        // Column edges use the same rounding as buildCalendar(), so the lines meet the items'
        // columns.
        for (int i = 0; i < m_calColumns.size(); ++i) {
            const int x = c.left() + int(std::lround(i * double(c.width()) / m_calColumns.size()));
            p.drawLine(x, m_calBand.top(), x, m_calBand.bottom());
        }
        p.drawLine(v.left(), m_calBand.bottom(), c.right(), m_calBand.bottom());
        p.save();
        p.setClipRect(m_calBand);
        for (const CalItem &item : m_calItems)
            if (item.band)
                paintBar(p, item.rect, m_events[item.event], !printing && item.event == m_selectedEvent);
        p.restore();
    }
    // Events scrolled partly under the headers are cut off here; the ruler is inside the clip
    // because its times scroll along.
    p.setClipRect(QRect(v.left(), c.top(), c.right() - v.left() + 1, c.height()));
    if (dayView) {
        const int slotH = slotHeight();
        const int from = calendarFromMinute(), to = calendarToMinute();
        const int first = m_vbar->value();
        const double colW = double(c.width()) / std::max<qsizetype>(1, m_calColumns.size());
        p.fillRect(QRect(v.left(), c.top(), kRulerWidth, c.height()), headerBack);
        // A column's back, its hours off and the selection as whole spans:
        // the day's local midnight is looked up once a column.
        const qint64 selStart = selecting ? m_selStart.toMSecsSinceEpoch() : 0;
        const qint64 selFinish = selecting ? m_selFinish.toMSecsSinceEpoch() : 0;
        auto yOfMinute = [&](double minute) {
            return c.top() + int(std::lround((minute - from) * slotH / m_timeStep)) - first * slotH;
        };
        for (int i = 0; i < m_calColumns.size(); ++i) {
            const CalColumn &col = m_calColumns[i];
            const int x1 = c.left() + int(std::lround(i * colW)), x2 = c.left() + int(std::lround((i + 1) * colW));
            const TSchedulerResource *res = col.resource >= 0 ? &m_resources[col.resource] : nullptr;
            const QRect column(x1, c.top(), x2 - x1, c.height());
            // A day off is shaded throughout; on a work day the resource's own hours, or the
            // general ones, bound the shading above and below.
            if (!isWorkDay(col.date)) {
                p.fillRect(column, offTime);
            } else {
                p.fillRect(column, res && res->colour.isValid() ? res->colour : palette().color(QPalette::Base));
                const QTime ws = res && res->workStart.isValid() ? res->workStart : m_workStart;
                const QTime wf = res && res->workFinish.isValid() ? res->workFinish : m_workFinish;
                // Held to the content, so that hours scrolled out of sight give a strip of no
                // height instead of one drawn over the header.
                const int yws = std::clamp(yOfMinute(ws.msecsSinceStartOfDay() / 60000.0), c.top(), c.bottom() + 1);
                const int ywf = std::clamp(yOfMinute(wf.msecsSinceStartOfDay() / 60000.0), c.top(), c.bottom() + 1);
                p.fillRect(QRect(x1, c.top(), x2 - x1, yws - c.top()), offTime);
                p.fillRect(QRect(x1, ywf, x2 - x1, c.bottom() + 1 - ywf), offTime);
            }
            if (selecting && (col.resource < 0 || col.resource == m_selectedResource)) {
                const qint64 dayMs = col.date.startOfDay().toMSecsSinceEpoch();
                // The selection is cut to the column's day in minutes: from 22:00 to 02:00 it
                // paints 1320 to 1440 on the first day and 0 to 120 on the next. A day outside it
                // gives an end not after the start and paints nothing.
                const double a = std::max<qint64>(selStart - dayMs, 0) / 60000.0;
                const double b = std::min<qint64>(selFinish - dayMs, qint64(24) * 3600 * 1000) / 60000.0;
                if (b > a) {
                    const int ya = yOfMinute(a), yb = yOfMinute(b);
                    p.fillRect(QRect(x1, ya, x2 - x1, yb - ya), selectedBack);
                }
            }
            p.setPen(gridLine);
            p.drawLine(x1, c.top(), x1, c.bottom());
        }
        for (int slot = first, y = c.top(); from + slot * m_timeStep < to && y <= c.bottom(); ++slot, y += slotH) {
            const int minute = from + slot * m_timeStep;
            // Full hours are labelled, and also the topmost cell, so that a time can be read at
            // the top wherever the day is scrolled to.
            if (minute % 60 == 0 || slot == first) {
                p.setPen(text);
                p.drawText(QRect(v.left(), y, kRulerWidth - 4, slotH), Qt::AlignRight | Qt::AlignVCenter,
                           locale.toString(QTime(minute / 60, minute % 60), QStringLiteral("HH:mm")));
            }
            p.setPen(minute % 60 == 0 ? gridLine : stepLine);
            p.drawLine(c.left(), y, c.right(), y);
        }
    } else {
        for (const CalBox &box : m_calBoxes) {
            const TSchedulerResource *res = box.resource >= 0 ? &m_resources[box.resource] : nullptr;
            p.fillRect(box.rect, !isWorkDay(box.date) ? offTime
                                 : res && res->colour.isValid() ? res->colour
                                                                : palette().color(QPalette::Base));
            // A box is marked when its whole day lies in the selection; a few hours of a day do
            // not mark it.
            if (selecting && (box.resource < 0 || box.resource == m_selectedResource) && box.date.startOfDay() >= m_selStart
                && box.date.addDays(1).startOfDay() <= m_selFinish)
                p.fillRect(box.rect, selectedBack);
            p.setPen(gridLine);
            p.drawRect(box.rect.adjusted(0, 0, -1, -1));
            if (box.rect.width() < minTextWidth)
                continue;
            p.setPen(text);
            // Text drawn at a point stands on its baseline there, hence the font's ascent added to
            // the top.
            p.drawText(box.rect.adjusted(3, 1, -3, 0).topLeft() + QPoint(0, fm.ascent()), dayTextOf(box.date));
        }
    }
    for (const CalItem &item : m_calItems)
        if (!item.band)
            paintBar(p, item.rect, m_events[item.event], !printing && item.event == m_selectedEvent);
    // The bar being dragged, where it would go.
    if (!printing && m_drag != DragMode::None && m_drag != DragMode::Pending && m_pressHit.event >= 0) {
        // A move that is over a resource shows its frame there, a resize stays with the resource
        // it began on.
        const int resource = m_drag == DragMode::Move && m_dragResource >= 0 ? m_dragResource : m_pressHit.resource;
        const QDate day = m_dragStart.date();
        QRect target;
        if (dayView) {
            // Shows the frame in the first column that fits. A dragged span over midnight is drawn
            // from its start and cut off by the clip.
            for (int i = 0; i < m_calColumns.size() && target.isEmpty(); ++i)
                if (m_calColumns[i].date == day && (m_grouping == SchedulerGrouping::None || m_calColumns[i].resource == resource)) {
                    const double colW = double(c.width()) / m_calColumns.size();
                    const int x1 = c.left() + int(std::lround(i * colW)), x2 = c.left() + int(std::lround((i + 1) * colW));
                    const int y1 = yOfDayTime(day, m_dragStart);
                    target = QRect(x1 + 1, y1, x2 - x1 - 3, std::max(4, yOfDayTime(day, m_dragFinish) - y1));
                }
        } else {
            for (const CalBox &box : m_calBoxes)
                if (box.date == day && (m_grouping == SchedulerGrouping::None || box.resource == resource))
                    target = box.rect.adjusted(2, 2, -3, -3);
        }
        if (!target.isEmpty()) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(target);
        }
    }
    p.setClipping(false);
}

// --- the Gantt look

void TScheduler::paintGanttBar(QPainter &p, const QRect &rect, const TSchedulerEvent &e, bool selected) const
{
    const QColor fill = e.labelColour.isValid() ? e.labelColour : QColor(kDefaultLabelColour);
    // Three fifths of the lane, centred: a rectangle 30 pixels high gives a bar of 18 with 6 above
    // and below.
    const int h = std::max(4, rect.height() * 3 / 5);
    const QRect bar(rect.left(), rect.top() + (rect.height() - h) / 2, rect.width(), h);
    if (e.summary) {
        // A bracket over the span: a black band with a point at each end.
        const int band = std::max(3, h / 3);
        const QRect top(bar.left(), bar.top(), bar.width(), band);
        p.fillRect(top, Qt::black);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Not more than half the bar, so that the two points of a short bracket do not cross.
        const int tip = std::min(band * 2, bar.width() / 2);
        p.drawPolygon(QPolygon({top.bottomLeft(), top.bottomLeft() + QPoint(tip, 0), top.bottomLeft() + QPoint(0, tip)}));
        p.drawPolygon(QPolygon({top.bottomRight(), top.bottomRight() - QPoint(tip, 0), top.bottomRight() + QPoint(0, tip)}));
    } else {
        p.fillRect(bar, fill.lighter(140));
        if (e.progress > 0)
            p.fillRect(QRect(bar.left(), bar.top(), bar.width() * e.progress / 100, bar.height()), fill.darker(130));
        p.setPen(selected ? QPen(Qt::black, 2) : QPen(fill.darker(160), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    const QFontMetrics fm(p.font());
    const QRect textRect = bar.adjusted(3, 0, -3, 0);
    // A bracket has no room for text, and a bar too small for a line of it shows none.
    if (e.summary || textRect.width() < 4 || bar.height() < fm.height() * 2 / 3)
        return;
    p.setPen(Qt::black);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(e.caption, Qt::ElideRight, textRect.width()));
}

QString TScheduler::linksToText(const QList<QVariant> &successors)
{
    QStringList parts;
    // Keys are percent-encoded, so a semicolon inside a key is not taken for the separator: the
    // keys 12 and "A;1" are stored as "FS:12;FS:A%3B1".
    for (const QVariant &key : successors)
        parts << QStringLiteral("FS:") + QString::fromLatin1(QUrl::toPercentEncoding(keyText(key)));
    return parts.join(QLatin1Char(';'));
}

QList<QVariant> TScheduler::linksFromText(const QString &text)
{
    QList<QVariant> keys;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &raw : parts) {
        const QString part = raw.trimmed();
        // Entries of another form are passed over, and so are empty keys. The keys come back as
        // text, which finds the same events, since eventIndexOf() compares texts.
        if (!part.startsWith(QStringLiteral("FS:"), Qt::CaseInsensitive))
            continue;
        const QString key = QUrl::fromPercentEncoding(part.mid(3).toUtf8());
        if (!key.isEmpty())
            keys << QVariant(key);
    }
    return keys;
}

bool TScheduler::setEventLinks(int event, const QList<QVariant> &successors)
{
    if (event < 0 || event >= m_events.size() || !m_eventSource)
        return false;
    Source &s = *m_eventSource;
    const int c = s.column(m_eventFields.links);
    if (c < 0)
        return false;
    // The write may read the events again, so success is judged by the key: true means the links
    // were written and the event is still there.
    const QVariant key = m_events[event].key;
    TSchedulerEvent after = m_events[event];
    after.links = successors;
    return writeEvent(event, {qMakePair(c, QVariant(linksToText(successors)))}, after) && eventIndexOf(key) >= 0;
}

QList<TScheduler::DrawnLink> TScheduler::linksBetween(const QHash<int, QRect> &bars) const
{
    QList<DrawnLink> out;
    for (auto it = bars.cbegin(); it != bars.cend(); ++it) {
        const TSchedulerEvent &e = m_events[it.key()];
        for (const QVariant &to : e.links) {
            const int target = eventIndexOf(to);
            // A link is drawn when both ends have a bar; a key without an event, or an event
            // linked to itself, gives none.
            if (target < 0 || target == it.key() || !bars.contains(target))
                continue;
            const QRect a = it.value(), b = bars.value(target);
            out.append({it.key(), target, QPoint(a.right() + 1, a.center().y()), QPoint(b.left(), b.center().y())});
        }
    }
    // A hash has no fixed order, so the links are sorted to give the same list at each call.
    std::sort(out.begin(), out.end(), [](const DrawnLink &x, const DrawnLink &y) {
        return x.from != y.from ? x.from < y.from : x.to < y.to;
    });
    return out;
}

QList<TScheduler::DrawnLink> TScheduler::drawnLinks() const
{
    if (m_view != SchedulerView::Gantt)
        return {};
    QHash<int, QRect> bars;
    // Goes by the rows in sight; events whose row is scrolled away have no rectangle, and so their
    // links are left out.
    for (int i = 0; i < m_events.size(); ++i) {
        const QRect r = eventRect(i);
        if (!r.isEmpty())
            bars.insert(i, r);
    }
    return linksBetween(bars);
}

void TScheduler::paintGanttLinks(QPainter &p, const QHash<int, QRect> &bars) const
{
    // Out from the finish, down (or up) to the follower's row, then into
    // its start; a follower that starts before the finish is reached by a
    // step back between the rows.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour(Qt::darkGray);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    constexpr int kOut = 6, kArrow = 4;
    for (const DrawnLink &link : linksBetween(bars)) {
        const QPoint a = link.start, b = link.end;
        QPolygon path;
        path << a << QPoint(a.x() + kOut, a.y());
        // With 6 pixels out and an arrow of 4, a finish at 100 goes straight down to a follower
        // starting at 110 or later. Nearer ones take the way back between the rows, 2 pixels clear
        // of the bar.
        if (b.x() - kArrow >= a.x() + kOut) {
            path << QPoint(a.x() + kOut, b.y());
        } else {
            const QRect from = bars.value(link.from);
            const int between = b.y() > a.y() ? from.bottom() + 2 : from.top() - 2;
            path << QPoint(a.x() + kOut, between) << QPoint(b.x() - kOut, between) << QPoint(b.x() - kOut, b.y());
        }
        // The line ends at the arrow's base, so it does not stick out beside the point.
        path << QPoint(b.x() - kArrow, b.y());
        p.drawPolyline(path);
        const QPolygon head{QPoint(b.x(), b.y()), QPoint(b.x() - kArrow, b.y() - kArrow),
                            QPoint(b.x() - kArrow, b.y() + kArrow)};
        p.drawPolygon(head);
    }
    p.restore();
}

// --- the date navigator

namespace {

// The size of one day's cell, from which the navigator's places are all reckoned.
struct NavMetrics {
    int cellW, cellH;
};

NavMetrics navMetrics(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    return {fm.horizontalAdvance(QStringLiteral("00")) + 10, fm.height() + 4};
}

} // namespace

TSchedulerDateNavigator::TSchedulerDateNavigator(QWidget *parent) : QWidget(parent)
{
    const QDate today = QDate::currentDate();
    m_first = QDate(today.year(), today.month(), 1);
    setMouseTracking(false);
}

QSize TSchedulerDateNavigator::sizeHint() const
{
    const NavMetrics m = navMetrics(this);
    // A month is eight cells high: its title, the weekday names and six weeks, with 6 pixels
    // between months.
    return QSize(7 * m.cellW + 8, kMonths * (8 * m.cellH + 6));
}

void TSchedulerDateNavigator::setFirstMonth(const QDate &date)
{
    if (!date.isValid())
        return;
    // Any day of the month will do; the 1st is stored, as the loops over a month count from it.
    m_first = QDate(date.year(), date.month(), 1);
    update();
}

void TSchedulerDateNavigator::setSelectedDays(const QList<QDate> &days)
{
    m_days = days;
    std::sort(m_days.begin(), m_days.end());
    // Turns the months only when the first day chosen is not among those shown, so a pick inside
    // them does not move the calendar under the mouse. No signal is sent, as the scheduler calls
    // this itself.
    if (!m_days.isEmpty() && dayRect(m_days.first()).isEmpty())
        setFirstMonth(m_days.first());
    update();
}

QRect TSchedulerDateNavigator::monthRect(int month) const
{
    const NavMetrics m = navMetrics(this);
    const int left = std::max(0, (width() - 7 * m.cellW) / 2);
    return QRect(left, month * (8 * m.cellH + 6), 7 * m.cellW, 8 * m.cellH);
}

QRect TSchedulerDateNavigator::dayRect(const QDate &date) const
{
    const NavMetrics m = navMetrics(this);
    for (int i = 0; i < kMonths; ++i) {
        const QDate month = m_first.addMonths(i);
        if (date.year() != month.year() || date.month() != month.month())
            continue;
        // Counts from the Monday on or before the 1st. For 15 May 2024 that is 29 April, 16 days
        // earlier: column 16%7 = 2, the Wednesday, in the third week, below the title and the
        // weekday names.
        const int at = int(mondayOf(month).daysTo(date));
        const QRect r = monthRect(i);
        return QRect(r.left() + at % 7 * m.cellW, r.top() + (2 + at / 7) * m.cellH, m.cellW, m.cellH);
    }
    return QRect();
}

QDate TSchedulerDateNavigator::dayAt(const QPoint &point) const
{
    // Tries the days of the months shown, so the grid's places are worked out in dayRect() alone;
    // an invalid date means the point is on no day.
    for (int i = 0; i < kMonths; ++i) {
        const QDate month = m_first.addMonths(i);
        for (QDate d = month; d.month() == month.month(); d = d.addDays(1))
            if (dayRect(d).contains(point))
                return d;
    }
    return QDate();
}

void TSchedulerDateNavigator::pickRange(const QDate &from, const QDate &to)
{
    // The days may be given in either order, so dragging backwards from the anchor works too.
    const QDate a = std::min(from, to), b = std::max(from, to);
    m_days.clear();
    // Six weeks at most: what a month's view holds.
    for (QDate d = a; d <= b && m_days.size() < 42; d = d.addDays(1))
        m_days << d;
    update();
}

void TSchedulerDateNavigator::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QDate day = dayAt(pos);
    if (!day.isValid()) {
        // The first month's title steps back a month, the last's on.
        const NavMetrics m = navMetrics(this);
        // A press on a title turns the months and starts no drag, so the release sends no signal
        // and the days picked stay.
        for (int i = 0; i < kMonths; ++i) {
            const QRect r = monthRect(i);
            if (QRect(r.left(), r.top(), r.width(), m.cellH).contains(pos)) {
                if (i == 0 && pos.x() < r.center().x())
                    setFirstMonth(m_first.addMonths(-1));
                else if (i == kMonths - 1 && pos.x() >= r.center().x())
                    setFirstMonth(m_first.addMonths(1));
            }
        }
        return;
    }
    // With Shift the days from the last plain press to this one are picked, and the anchor stays,
    // so another such press starts from the same day.
    if ((event->modifiers() & Qt::ShiftModifier) && m_anchor.isValid()) {
        pickRange(m_anchor, day);
    } else {
        m_anchor = day;
        pickRange(day, day);
    }
    m_dragging = true;
}

void TSchedulerDateNavigator::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QDate day = dayAt(event->position().toPoint());
    // Between the days, or outside the months, the range last picked stays.
    if (day.isValid() && m_anchor.isValid())
        pickRange(m_anchor, day);
}

void TSchedulerDateNavigator::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragging)
        return;
    // Sent once, at the end of the drag, so the scheduler lays out for the final range and not for
    // each day passed over.
    m_dragging = false;
    emit selectionChanged();
}

void TSchedulerDateNavigator::wheelEvent(QWheelEvent *event)
{
    // Turning the wheel up goes a month back, down a month on. The event is taken here so that
    // nothing around the navigator scrolls with it.
    setFirstMonth(m_first.addMonths(event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

void TSchedulerDateNavigator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const NavMetrics m = navMetrics(this);
    const QLocale locale;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kMonths; ++i) {
        const QDate month = m_first.addMonths(i);
        const QRect r = monthRect(i);
        p.setPen(palette().color(QPalette::Text));
        QString title = locale.toString(month, QStringLiteral("MMMM yyyy"));
        if (i == 0)
            title.prepend(QStringLiteral("< "));
        if (i == kMonths - 1)
            title.append(QStringLiteral(" >"));
        p.fillRect(QRect(r.left(), r.top(), r.width(), m.cellH), palette().color(QPalette::Button));
        p.drawText(QRect(r.left(), r.top(), r.width(), m.cellH), Qt::AlignCenter, title);
        // QLocale counts days from Monday as 1, as mondayOf() does, so the names stand over the
        // right columns in any locale.
        for (int d = 0; d < 7; ++d)
            p.drawText(QRect(r.left() + d * m.cellW, r.top() + m.cellH, m.cellW, m.cellH), Qt::AlignCenter,
                       locale.dayName(d + 1, QLocale::ShortFormat).left(2));
        for (QDate d = month; d.month() == month.month(); d = d.addDays(1)) {
            const QRect cell = dayRect(d);
            // The pen is set for each day, as the one before may have left the highlight's or the
            // red of today's frame.
            if (m_days.contains(d)) {
                p.fillRect(cell, palette().color(QPalette::Highlight));
                p.setPen(palette().color(QPalette::HighlightedText));
            } else {
                p.setPen(palette().color(QPalette::Text));
            }
            p.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
            if (d == today) {
                p.setPen(QPen(Qt::red, 1));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
}

} // namespace ui
