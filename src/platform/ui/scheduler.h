#pragma once
// A time-line scheduler: resources run down the side, time runs across,
// and every event is a bar in its resource's row. It knows nothing of the
// business it shows: resources and events come from a Qt model or a
// dataset through a map of field names, and every change a user makes
// passes a hook that may refuse it before it is written back.
//
// Sources. setResources() and setEvents() take a QAbstractItemModel (its
// columns found by their horizontal header text) or a db::DataSet (its
// fields by name); names compare without regard to case, and a blank name
// in the map is not read. The scheduler reads every row at each refresh:
// when the source announces a change (model resets, inserted, removed or
// changed rows; a dataset opened, closed, fetched or posted) it reads
// again, once per change, or once at endUpdate() while updates are begun.
// Values: a start or finish is a date-time (a text in ISO form serves); a
// colour is a QColor, a colour name, or an integer in the stored order of
// the data (red in the low byte); keys are compared as text.
//
// Resources have a key, a name, a colour (the row's background), an image
// (an index into resourceImages()), a header caption (may hold line
// breaks; the name when blank), and the visibility and order the user
// arranges. Visibility and order belong to the scheduler, kept by key
// across reloads of the source, in the layout stream and in the resources
// layout editor; a source's visible and order fields give the values of a
// resource first met.
//
// Events have a caption, start, finish, key, location, message, resource
// key, type, options, label colour (the bar's colour; kDefaultLabelColour
// when none) and custom fields read by name. An event whose resource key
// matches no resource is shown in no row of the resource grouping (set
// showEventsWithoutResource to show it in every row, as the grouping
// "None" always does). Events that overlap in one row stack in lanes.
// eventImageIndex picks an index into eventImages() for a bar's picture.
//
// Time scale. The major unit (day, week, month, quarter, year) heads the
// upper header row, the minor unit (hour, day, month, quarter) the lower
// one; minorWidth() is the pixels of one minor unit. With the minor unit
// hour a time cell is timeStep() minutes (at most an hour), otherwise one
// minor unit. Work days only leaves the days that are not work days out of
// the line (hour and day scales); work time only leaves every hour
// outside the work start and finish out (hour scale). The time range is
// the days the line covers (setTimeRange); goToDate() scrolls to a day.
//
// Grouping. Resource: a row per visible resource, resourcesPerPage() rows
// at once (0: all, each as high as its lanes need), the rows scrolled a
// resource or a page at a time. None: one row holding every event. Date:
// a row per day of the range, across it the hours of one day; events of
// every resource show in the days they touch.
//
// Mouse and keys. A left press selects the bar (or the cell and resource)
// under it; dragging a bar moves it in time and between resources, its
// edges resize it, snapped to the time step; changeHook sees every change
// and may refuse it, and a refused change leaves the bar where it was. A
// right press selects what it hits before contextMenuRequested. A double
// click, F2 or Enter on a selected bar edits its caption in place when
// inplaceEditing is on (Enter keeps it, Escape drops it, and the change
// passes changeHook too); otherwise a double click or Enter sends
// eventDoubleClicked, for the user's own dialog. The wheel scrolls the
// time; with Shift held it scrolls the rows. Drops from outside (while
// acceptExternalDrops) report the time cell and resource under the mouse
// through externalDropHook and externalDropped. The selected resource's
// header is framed in a 2-pixel blue border.
//
// Everything is painted in one paintEvent from the rows read; only the
// rows and bars in sight are drawn, and times are laid out in
// milliseconds once per layout (a local time compared in a paint costs a
// look at the time zone). Begin/end update pairs nest: nothing
// is read or painted between them, and the last end reads what changed
// and repaints once.
//
// The layout stream (TLayoutStreamable) is UTF-8 text: the line
// "TSchedulerLayout 1", then name=value lines of the scale, step,
// widths, grouping, paging, work-time, work-day, bar-detail, view-position
// and header-width settings, the view, rotated captions, multi-line
// headers and the date navigator's showing (a stream without these leaves
// them as they are), then a "Resource=<key>;<visible>;<position>"
// line per resource known, the key percent-encoded. Any other first line
// raises LayoutError.
//
// Views. The time line (the default) and its Gantt look run time across;
// the calendar views run it in day columns: the day view shows the
// selected days (selectedDays(), what the date navigator picks), time
// running down in time-step cells (only the work hours with workTimeOnly);
// the working-days view the work days of the week holding the first
// selected day; the week view that week's seven days and the month view
// the six weeks from the Monday on or before the first of its month, as
// boxes that list their events a line each. All-day events (0:00 to
// 0:00) run in a band above the day views' hours, and in the week and
// month views across the boxes of their days, first in each box; a bar
// of an event with a state has a strip at its left in that state's brush
// (eventStateBrush). Grouping holds in every view:
// by resource each resource has its run of day columns (resourcesPerPage()
// of them at once, the horizontal bar paging through them), by date each
// day its run of resource columns, none one column a day. The Gantt view
// draws the bars thin, filled to their progress field (0 to 100), with a
// summary event as a black bracket over its span, and its finish-to-start
// links as arrows from the end of one bar to the start of the next.
//
// Links: an event's links name the events that may start only when it has
// finished, by key. They come from the events' links field as a text
// (linksToText: "FS:" and the percent-encoded key a link, separated by
// ";"), and setEventLinks writes that text back through the source.
//
// The date navigator (dateNavigator(), in the control box while shown)
// holds three months, one a row; a click picks a day, a drag or a
// shift-click a run of days, and its pick becomes the selected days.
//
// Resource captions may be drawn rotated; with multiLineResourceHeaders the
// headers are 40 pixels high (the calendar views' header row, the time
// line's rows at least so) and captions break at their line breaks.
// Hints: while the mouse rests on a bar hintShowDelay ms, hintTextHook's
// text for the event shows for hintDisplayTime ms (nothing without a hook
// or for an empty text).
//
// Printing and export: the scheduler is a TExportableTable, one row per
// event shown (of the visible resources, in the time range, or in the
// calendar view's days) in start order (caption, start, finish,
// resource, location, message), what the spreadsheet, HTML, XML and CSV
// exports write; printing and PDF paint its time line (TPagedPaintable),
// or a calendar view as shown on one page.

#include "platform/ui/layoutstream.h"
#include "platform/ui/tablewriters.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QLineEdit;
class QMimeData;
class QPagedPaintDevice;
class QPainter;
class QScrollBar;
class QTimer;

namespace db {
class DataSet;
}

namespace ui {

struct TSchedulerEventValues;

enum class SchedulerGrouping { None = 0, Resource = 1, Date = 2 };
enum class SchedulerUnit { Hour = 0, Day = 1, Week = 2, Month = 3, Quarter = 4, Year = 5 };
enum class SchedulerViewPosition { Left = 0, Right = 1 };
enum class SchedulerView { TimeLine = 0, Day = 1, WorkWeek = 2, Week = 3, Month = 4, Gantt = 5 };

// Field names of the event source; blank: not read.
struct TSchedulerEventFields {
    QString caption, start, finish, key, location, message, resourceKey, type, options, labelColour;
    QStringList custom;
    QString image;    // an index into eventImages()
    QString progress; // 0 to 100, the Gantt view's fill
    QString summary;  // true: a summary bar in the Gantt view
    QString links;    // finish-to-start links as linksToText writes them
    QString state;    // show time as: 0 free, 1 tentative, 2 busy, 3 out of office
};

// Field names of the resource source; blank: not read.
struct TSchedulerResourceFields {
    QString key, name, colour, image, caption, visible, order;
};

struct TSchedulerEvent {
    int row = -1; // the source's row
    QVariant key;
    QString caption;
    QDateTime start, finish;
    QVariant resourceKey;
    QString location; // the message is read when asked for: eventMessage()
    int type = 0, options = 0;
    QColor labelColour;
    QVariantMap custom; // by the names of the map's custom fields
    int imageIndex = -1; // eventImageIndex, when set, decides instead
    int progress = 0;
    bool summary = false;
    QList<QVariant> links; // keys of the events that follow it finish-to-start
    // Show time as (0 free, 1 tentative, 2 busy, 3 out of office); -1 when
    // the source has no state field: the bar draws no state strip.
    int state = -1;
    // From 0:00 of a day to 0:00 of a later one: whole days, drawn in the
    // all-day band of the day views and across the boxes of the others.
    bool allDay = false;
};

struct TSchedulerResource {
    QVariant key;
    QString name;
    QColor colour;
    int imageIndex = -1;
    QString caption; // the header text; the name when blank
    bool visible = true;
    // The resource's own work hours (the scheduler's when invalid): the
    // rest of its row is shaded.
    QTime workStart, workFinish;
};

// What a point of the scheduler shows.
struct TSchedulerHit {
    enum class Part { Nothing, TimeHeader, ResourceHeader, Cell, Event, EventStart, EventFinish };
    Part part = Part::Nothing;
    QDateTime time;                  // the time under the point (cells and bars)
    QDateTime cellStart, cellFinish; // the time cell under the point
    int resource = -1;               // index into resources(), -1 none
    QVariant resourceKey;
    int event = -1; // index into events(), -1 none
    bool isEvent() const { return event >= 0; }
};

// A change a user asks for; the hook sees the event as it is.
struct TSchedulerChange {
    enum class Kind { Move, Resize, Caption };
    Kind kind = Kind::Move;
    int event = -1;
    TSchedulerEvent before;
    QDateTime start, finish;
    QVariant resourceKey;
    QString caption;
};

// Three months, one a row, whose days are picked by click, drag or
// shift-click; the scheduler's date navigator.
class TSchedulerDateNavigator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMonths = 3;
    explicit TSchedulerDateNavigator(QWidget *parent = nullptr);
    QDate firstMonth() const { return m_first; }
    void setFirstMonth(const QDate &date); // the month holding Date
    // The picked days, ascending; setting them says nothing.
    QList<QDate> selectedDays() const { return m_days; }
    void setSelectedDays(const QList<QDate> &days);
    // A day's square (empty when not shown) and the day at a point.
    QRect dayRect(const QDate &date) const;
    QDate dayAt(const QPoint &point) const;
    QSize sizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRect monthRect(int month) const;
    void pickRange(const QDate &from, const QDate &to);
    QDate m_first, m_anchor;
    QList<QDate> m_days;
    bool m_dragging = false;
};

class TScheduler : public QWidget, public TLayoutStreamable, public TExportableTable, public TPagedPaintable {
    Q_OBJECT
    Q_PROPERTY(int hintShowDelay MEMBER hintShowDelay)
    Q_PROPERTY(int hintDisplayTime MEMBER hintDisplayTime)
    Q_PROPERTY(int resourcesPerPage READ resourcesPerPage WRITE setResourcesPerPage)
    Q_PROPERTY(int timeStep READ timeStep WRITE setTimeStep)
    Q_PROPERTY(int minorWidth READ minorWidth WRITE setMinorWidth)
    Q_PROPERTY(bool workTimeOnly READ workTimeOnly WRITE setWorkTimeOnly)
    Q_PROPERTY(bool workDaysOnly READ workDaysOnly WRITE setWorkDaysOnly)
    Q_PROPERTY(bool barDetail READ barDetail WRITE setBarDetail)
public:
    static constexpr QRgb kDefaultLabelColour = 0x849EE4; // a soft blue
    static constexpr QRgb kSelectedResourceFrame = 0x0000FF;

    explicit TScheduler(QWidget *parent = nullptr);
    ~TScheduler() override;

    // --- sources (not owned; a null source shows nothing)
    void setResources(QAbstractItemModel *model, const TSchedulerResourceFields &fields);
    void setResources(db::DataSet *dataSet, const TSchedulerResourceFields &fields);
    void setEvents(QAbstractItemModel *model, const TSchedulerEventFields &fields);
    void setEvents(db::DataSet *dataSet, const TSchedulerEventFields &fields);
    // Reads both sources again (at endUpdate while updates are begun).
    void refresh();
    const QList<TSchedulerResource> &resources() const { return m_resources; }
    const QList<TSchedulerEvent> &events() const { return m_events; }
    int resourceIndexOf(const QVariant &key) const;
    int eventIndexOf(const QVariant &key) const;
    // An event's message, read from its source when asked for (a memo the
    // bars never show is not fetched for every event at each read).
    QString eventMessage(int event) const;

    // --- pictures by index
    void setResourceImages(const QList<QPixmap> &images);
    const QList<QPixmap> &resourceImages() const { return m_resourceImages; }
    void setEventImages(const QList<QPixmap> &images);
    const QList<QPixmap> &eventImages() const { return m_eventImages; }
    std::function<int(const TSchedulerEvent &)> eventImageIndex;
    // The picture a bar shows: eventImageIndex's, else the event's field.
    int imageOf(const TSchedulerEvent &e) const;

    // --- resources as arranged (kept by key)
    void setResourceVisible(int resource, bool visible);
    // Moves a resource to a position among all resources.
    void moveResource(int resource, int position);
    // The resources in their arranged order, hidden ones included.
    QList<int> orderedResources() const;
    // The visible resources in order: the rows of the resource grouping.
    QList<int> visibleResources() const;
    void setResourceCaption(int resource, const QString &caption);
    void setResourceWorkTime(int resource, const QTime &start, const QTime &finish);
    // The selected resource (-1 none); framed in its header.
    int selectedResource() const { return m_selectedResource; }
    void setSelectedResource(int resource);

    // --- time scale
    SchedulerUnit majorUnit() const { return m_major; }
    void setMajorUnit(SchedulerUnit unit); // hour counts as day
    SchedulerUnit minorUnit() const { return m_minor; }
    void setMinorUnit(SchedulerUnit unit); // week counts as month, year as quarter
    // Pixels of one minor unit (at least 4), kept per minor unit.
    int minorWidth() const { return minorWidthOf(m_minor); }
    int minorWidthOf(SchedulerUnit unit) const;
    void setMinorWidth(int pixels);
    // Minutes of a time cell on the hour scale and of a drag's snap there
    // (1 to 60); on the other scales a cell is a minor unit and a drag
    // snaps to whole days.
    int timeStep() const { return m_timeStep; }
    void setTimeStep(int minutes);
    QDate rangeFirst() const { return m_rangeFirst; }
    QDate rangeLast() const { return m_rangeLast; }
    void setTimeRange(const QDate &first, const QDate &last);
    // Scrolls so that the day starts at the left of the content.
    void goToDate(const QDate &date);
    // The first and last days in sight (a calendar view's first and last).
    QDate firstVisibleDate() const;
    QDate lastVisibleDate() const;
    // The go-to-date dialog ("Go to Date", objectName "GoToDateDialog"),
    // proposing Proposed (the first selected day when invalid); true, and
    // the day shown, on OK.
    bool showGoToDateDialog(const QDate &proposed = QDate());

    // --- work time
    // Work days as scheduler days, 0 (Sunday) to 6 (Saturday): what
    // SchedulerWorkTimesOf gives.
    QSet<int> workDays() const { return m_workDays; }
    void setWorkDays(const QSet<int> &days);
    QTime workStart() const { return m_workStart; }
    QTime workFinish() const { return m_workFinish; }
    void setWorkTime(const QTime &start, const QTime &finish);
    bool workTimeOnly() const { return m_workTimeOnly; }
    void setWorkTimeOnly(bool on);
    bool workDaysOnly() const { return m_workDaysOnly; }
    void setWorkDaysOnly(bool on);

    // --- view
    SchedulerView view() const { return m_view; }
    void setView(SchedulerView view);
    bool isCalendarView() const { return m_view != SchedulerView::TimeLine && m_view != SchedulerView::Gantt; }
    // The days picked (today at first): the day view's columns; the other
    // calendar views take the first.
    QList<QDate> selectedDays() const { return m_days; }
    void setSelectedDays(const QList<QDate> &days);
    // The days the calendar view in force covers, ascending.
    QList<QDate> shownDays() const;
    TSchedulerDateNavigator *dateNavigator() const { return m_navigator; }
    bool dateNavigatorVisible() const { return m_navigatorVisible; }
    // Shows the navigator at the top of the control box (and the box).
    void setDateNavigatorVisible(bool visible);
    bool rotatedResourceCaptions() const { return m_rotatedCaptions; }
    void setRotatedResourceCaptions(bool on);
    static constexpr int kMultiLineHeaderHeight = 40;
    bool multiLineResourceHeaders() const { return m_multiLineHeaders; }
    void setMultiLineResourceHeaders(bool on);
    // Hints of the bars: the text for an event (empty: none), the rest
    // before it shows and how long it stays, in ms.
    std::function<QString(const TSchedulerEvent &)> hintTextHook;
    int hintShowDelay = 500;
    int hintDisplayTime = 10000;
    SchedulerGrouping grouping() const { return m_grouping; }
    void setGrouping(SchedulerGrouping grouping);
    // Resources shown at once; 0 all. Pages count in visible resources.
    int resourcesPerPage() const { return m_perPage; }
    void setResourcesPerPage(int count);
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    // The first row in sight (a resource, day or the one row).
    int firstVisibleRow() const;
    void setFirstVisibleRow(int row);
    bool barDetail() const { return m_barDetail; }
    void setBarDetail(bool on);
    SchedulerViewPosition viewPosition() const { return m_viewPosition; }
    void setViewPosition(SchedulerViewPosition position);
    // A panel beside the view, on the side away from the view position,
    // hidden until shown: where a date navigator or a list of work to
    // drop goes (objectName "ControlBox", with a vertical layout).
    QWidget *controlBox() const { return m_controlBox; }
    void setControlBoxVisible(bool visible);
    bool controlBoxVisible() const { return m_controlBoxVisible; }
    int resourceHeaderWidth() const { return m_headerWidth; }
    void setResourceHeaderWidth(int pixels);
    // Sizes the resource headers to their longest line.
    void fitResourceHeaders();
    bool showEventsWithoutResource = false;
    // Events shared by several resources: a resource field whose text
    // holds this character is read as the list of keys it separates
    // ("101,205"), the event shown with each of them, and written back in
    // that form. Moving a shared event from one of its resources to
    // another replaces that one key only. Null: one key a text.
    QChar resourceKeySeparator;

    // --- behaviour
    bool readOnly = false; // refuses every change, without a word
    bool inplaceEditing = false;
    bool acceptExternalDrops = false;
    // Sees every change before it is written; false refuses it.
    std::function<bool(const TSchedulerChange &)> changeHook;
    // Whether a drop from outside is taken at a point; none: every drop.
    std::function<bool(const QMimeData *, const TSchedulerHit &)> externalDropHook;

    // --- the event editor (platform/ui/schedulereditor.h)
    // The editor a screen installs in place of the standard one: it edits
    // the values and answers whether they are kept.
    std::function<bool(TSchedulerEventValues &)> eventEditor;
    // Opens eventEditor, or without one the standard editor; true on OK.
    bool editEventValues(TSchedulerEventValues &values);

    // --- selection
    int selectedEvent() const { return m_selectedEvent; }
    void setSelectedEvent(int event);
    QDateTime selectedStart() const { return m_selStart; }
    QDateTime selectedFinish() const { return m_selFinish; }

    // --- hit-testing and geometry (widget coordinates)
    TSchedulerHit hitTest(const QPoint &point) const;
    // The bar of an event in its first row in sight; empty when not in sight.
    QRect eventRect(int event) const;
    // The all-day band of the day views (empty in the other views).
    QRect allDayBandRect() const { return isCalendarView() && isDayView() ? m_calBand : QRect(); }
    // What a paint of a calendar view draws of each bar in sight: its
    // rectangle, fill, and state strip (empty without a state).
    struct DrawnEvent {
        int event = -1;
        QRect rect, stateRect;
        QColor fill;
        QBrush stateBrush;
        bool inAllDayBand = false;
    };
    QList<DrawnEvent> drawnEvents() const;
    // The strip's brush for a state: free white, tentative blue hatched on
    // white, busy blue, out of office purple.
    static QBrush eventStateBrush(int state);
    static QRect stateStripRect(const QRect &bar);
    // A time and a row's area; invalid when not in sight.
    int xOfTime(const QDateTime &time) const;
    QRect rowRect(int row) const;
    QRect contentRect() const;
    QRect resourceHeaderRect(int resource) const;
    // Applies a change as a user's drag would: through the hook, then to
    // the source. False when refused.
    bool applyChange(const TSchedulerChange &change);

    // --- links between events (finish-to-start)
    static QString linksToText(const QList<QVariant> &successors);
    // Unknown link kinds and empty parts are passed over.
    static QList<QVariant> linksFromText(const QString &text);
    // Writes an event's links through the source's links field; false when
    // the field is not mapped or the source refuses.
    bool setEventLinks(int event, const QList<QVariant> &successors);
    // The links in sight, as drawn: from the finish of one bar to the start
    // of the other (the Gantt view only).
    struct DrawnLink {
        int from = -1, to = -1;
        QPoint start, end;
    };
    QList<DrawnLink> drawnLinks() const;

    // --- updates
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    // Paints so far (for tests and benchmarks).
    int paintCount() const { return m_paintCount; }

    // The resources layout editor ("Resources Layout", objectName
    // "ResourcesLayoutEditor"): a ticked list of the resources in order,
    // "Up" and "Down"; visibility and order applied on OK.
    bool showResourcesLayoutEditor();
    // The in-place caption editor while it is open.
    QLineEdit *captionEditor() const { return m_editor; }
    bool editCaption(int event);

    // --- TLayoutStreamable
    QString layoutName() const override { return objectName(); }
    QByteArray storeLayoutToStream() const override;
    void restoreLayoutFromStream(const QByteArray &stream) override;

    // --- TExportableTable
    QStringList exportCaptions() const override;
    int prepareExportRows() override;
    void exportRow(int row, TExportRow &out) const override;

    // The time line on pages: the headers and every row of the visible
    // resources, as many rows a page as fit, the time range split across
    // pages by width. Painter is begun on Device.
    void paintPages(QPainter &painter, QPagedPaintDevice &device, const QString &title) const override;

signals:
    void selectionChanged();
    void selectedDaysChanged();
    // After a layout or a scroll: what is in sight may have changed.
    void visibleRangeChanged();
    void eventChanged(int event);
    void eventDoubleClicked(int event);
    void contextMenuRequested(const ui::TSchedulerHit &hit, const QPoint &globalPos);
    void externalDropped(const QMimeData *data, const ui::TSchedulerHit &hit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    class Source;
    // One time cell of the line: its times and pixels from the line's start.
    // The milliseconds and what each cell's header and shading need are
    // worked out once per layout: a paint compares no local times.
    struct Cell {
        QDateTime start, finish;
        qint64 startMs = 0, finishMs = 0;
        int x = 0, width = 0;
        int majorKey = 0, minorKey = 0;
        bool unitStart = false; // the first cell of its minor unit
        bool working = true;    // in the scheduler's work time
    };
    // What is kept of a resource by key.
    struct Arrangement {
        bool visible = true;
        int position = -1;
    };

private:
    struct Row {
        int resource = -1; // resource grouping
        QDate date;        // date grouping
        int lanes = 1;
    };
    struct Placed {
        int event;
        int row;
        int lane;
        qint64 lineStart, lineFinish; // on the line (a day's template by date), in ms
    };

    // What one paint covers: the area (time header on top, resource
    // headers at the left), the line's pixel at the content's left, the
    // first row, the rows' heights; printing leaves the selection out and
    // paints whole rows only.
    // The calendar views' layout in widget pixels, made once per layout or
    // scroll: day columns (a day and a resource, -1 none), the boxes of
    // the week and month views, and the bars.
    struct CalColumn {
        QDate date;
        int resource = -1;
        QRect header;
    };
    struct CalBox {
        QDate date;
        int resource = -1;
        QRect rect;
    };
    struct CalItem {
        int event;
        int column; // into m_calColumns (day views) or m_calBoxes
        QRect rect;
        int lastColumn = -1; // an all-day bar over several: its last (-1: column)
        bool band = false;   // in the day views' all-day band
        bool covers(int c) const { return c == column || (lastColumn >= column && c >= column && c <= lastColumn); }
    };
    struct Frame {
        QRect area;
        int lineOffset = 0;
        int firstRow = 0;
        std::function<int(int)> rowHeight;
        bool printing = false;
        bool wholeRows = false;
    };

    void installSource(std::unique_ptr<Source> &slot, std::unique_ptr<Source> source);
    void sourceChanged();
    void readSources();
    void endUpdateWork();
    void layoutChanged();
    void buildCells();
    void buildRows();
    void placeEvents();
    void syncScrollBars();
    QRect viewRect() const;
    int timeHeaderHeight() const;
    int laneHeight() const;
    int naturalRowHeight(int row) const;
    int rowHeight(int row) const;
    QString resourceKeyText(int resource) const;
    bool isWorkDay(const QDate &date) const;
    int lineWidth() const;
    int lineXOfTime(const QDateTime &time) const;
    int lineXOfMs(qint64 ms) const;
    bool isWorkingCell(const QDateTime &start, const QTime &workStart, const QTime &workFinish) const;
    QDateTime timeOfLineX(int x) const;
    int cellAtLineX(int x) const;
    // A row's top in sight, -1 when out of sight.
    int rowTop(int row) const;
    int rowAt(int y) const;
    QDateTime snapped(const QDateTime &time) const;
    QRect barRect(const Placed &placed, int rowY, int rowH, int lineToX) const;
    // Paints a frame; answers the row after the last one painted.
    int paintFrame(QPainter &p, const Frame &frame) const;
    void paintBar(QPainter &p, const QRect &rect, const TSchedulerEvent &e, bool selected) const;
    void closeEditor(bool commit);
    // Calendar views.
    void buildCalendar();
    bool isDayView() const { return m_view == SchedulerView::Day || m_view == SchedulerView::WorkWeek; }
    QList<int> pageResources() const;
    bool eventOnResource(const TSchedulerEvent &e, int resource) const;
    int slotHeight() const;
    int calendarFromMinute() const;
    int calendarToMinute() const;
    int yOfDayTime(const QDate &day, const QDateTime &time) const;
    TSchedulerHit calendarHitTest(const QPoint &point) const;
    void paintCalendar(QPainter &p, bool printing) const;
    void paintResourceCaption(QPainter &p, const QRect &rect, const QString &caption) const;
    // Links between Gantt bars, drawn over the bars of a frame whose bars
    // were placed at Bars (by event).
    void paintGanttLinks(QPainter &p, const QHash<int, QRect> &bars) const;
    // Writes values of an event's row through the event source; After is
    // the event as a source that says nothing of the write then holds.
    bool writeEvent(int event, const QList<QPair<int, QVariant>> &values, const TSchedulerEvent &after);
    QList<DrawnLink> linksBetween(const QHash<int, QRect> &bars) const;
    void paintGanttBar(QPainter &p, const QRect &rect, const TSchedulerEvent &e, bool selected) const;
    qint64 dragStepSecs() const;
    void hintTimerFired();
    QString eventResourceName(const TSchedulerEvent &e) const;
    // Whether any of the event's resource keys is a resource of the source.
    bool hasKnownResource(const TSchedulerEvent &e) const;
    QVariant splitResourceKeys(const QVariant &stored) const;
    QVariant joinResourceKeys(const QVariant &keys) const;
    QVariant movedResourceKeys(const QVariant &before, int from, int to) const;

    TSchedulerResourceFields m_resourceFields;
    TSchedulerEventFields m_eventFields;
    std::unique_ptr<Source> m_resourceSource, m_eventSource;
    QList<TSchedulerResource> m_resources;
    QList<TSchedulerEvent> m_events;
    // Of each event, worked out as it is read: its resource keys as texts
    // and its span in ms (a finish before the start taken as the start), so
    // that a layout looks at no variant lists or time zones.
    struct EventExtras {
        QStringList keys;
        qint64 startMs = 0, finishMs = 0;
        bool timed = false; // has a start
    };
    QList<EventExtras> m_eventExtras;
    int m_messageColumn = -1; // of the event source, as last read
    void setEventExtras(int event);
    QHash<QString, int> m_resourceByKey, m_eventByKey;
    QHash<QString, Arrangement> m_arranged;
    QHash<QString, QString> m_captions;
    QList<QPixmap> m_resourceImages, m_eventImages;

    SchedulerUnit m_major = SchedulerUnit::Day, m_minor = SchedulerUnit::Hour;
    QHash<int, int> m_widths;
    int m_timeStep = 30;
    QDate m_rangeFirst, m_rangeLast;
    QSet<int> m_workDays{1, 2, 3, 4, 5};
    QTime m_workStart{8, 0}, m_workFinish{17, 0};
    bool m_workTimeOnly = false, m_workDaysOnly = false;
    SchedulerGrouping m_grouping = SchedulerGrouping::Resource;
    int m_perPage = 0;
    bool m_barDetail = false;
    SchedulerViewPosition m_viewPosition = SchedulerViewPosition::Left;
    int m_headerWidth = 120;
    SchedulerView m_view = SchedulerView::TimeLine;
    QList<QDate> m_days;
    TSchedulerDateNavigator *m_navigator = nullptr;
    bool m_navigatorVisible = false;
    bool m_rotatedCaptions = false, m_multiLineHeaders = false;
    QList<CalColumn> m_calColumns;
    QList<CalBox> m_calBoxes;
    QList<CalItem> m_calItems;
    QRect m_calContent;
    QRect m_calBand;
    int m_calSlots = 0;
    QTimer *m_hintTimer = nullptr;
    QPoint m_hintPoint;
    int m_hintEvent = -1;
    int m_lineScroll = 0, m_lineFirstRow = 0; // the time line's, kept over a calendar view
    bool m_pendingScroll = false; // a view switched: its scroll set at the next layout

    QList<Cell> m_cells;
    QList<Row> m_rows;
    QList<Placed> m_placed;
    QHash<int, QList<int>> m_placedByRow; // row -> indexes into m_placed

    int m_selectedEvent = -1, m_selectedResource = -1;
    QDateTime m_selStart, m_selFinish;
    int m_updateCount = 0;
    bool m_dirtySources = false, m_dirtyLayout = false;
    int m_paintCount = 0;

    QScrollBar *m_hbar = nullptr, *m_vbar = nullptr;
    QWidget *m_controlBox = nullptr;
    bool m_controlBoxVisible = false;
    bool m_reading = false;
    QPointer<QLineEdit> m_editor;
    int m_editedEvent = -1;

    // A drag in progress.
    enum class DragMode { None, Pending, Move, ResizeStart, ResizeFinish };
    DragMode m_drag = DragMode::None;
    QPoint m_pressPoint;
    TSchedulerHit m_pressHit;
    QDateTime m_dragStart, m_dragFinish;
    int m_dragRow = -1;
    int m_dragResource = -1;
    int m_exportRowsPrepared = 0;
    QList<int> m_exportOrder;
};

} // namespace ui
