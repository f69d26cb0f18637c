#pragma once
// The data-aware grid: a grid control ("ListGrid" and the like) holding one
// or more views over a dataset of the data layer, a table view (rows and
// columns, footer summaries) and a card view (one card per record).
//
// Columns are bound to fields by name and carry caption, width, position,
// visibility, an integer tag (the lookup number) and a footer summary. The
// model reads the dataset's records where they already are and asks the
// dataset for the next slice only when the view scrolls to the end of what
// has been fetched (or to the unread gap of a list that was opened on its
// last record), so opening a list never reads the whole table. The view's
// current row and the dataset's cursor follow each other.
//
// With column sorting on, a click on a column's header sorts the list by
// that column; with column filtering on, a filter row above the header
// takes a text per column. Both are done by the database: the view rewrites
// the order and a named condition of its SQL dataset and reopens it, so the
// rows still arrive in slices. Footer summaries are taken over the records
// fetched so far in grid mode, and by the database over the whole list
// otherwise.
//
// A grid may have detail levels: a named level holds a view over a detail
// dataset shown under the list for the focused row while that row is
// expanded (the view's expanded rows are kept by the level's key field).
//
// A view stores its layout (column order, widths, visibility, sorting, the
// filter and the footer summaries) into a byte stream of our own format and
// restores it from one; a stream it cannot read raises LayoutError.

#include "platform/ui/grideditors.h"
#include <QColor>
#include "platform/ui/tablewriters.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QListView>
#include <QMap>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <optional>
#include <exception>
#include <stdexcept>

class QStackedLayout;

namespace db {
class DataSet;
class Field;
}

namespace ui {

class TGrid;
class TGridView;
class TGridFilterRow;

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

// Positions a list dataset as lists open: on its first record when its
// description holds "GoFirst", otherwise on its last.
void positionListDataSet(db::DataSet *dataSet);

// Tells the user why a dataset refused what a view asked of it (a rule
// before an edit or a post, a text that is no number), once the view's own
// event is over; the silent abort and database errors that their handler
// has reported already pass quietly.
void reportRefusal(QObject *context, const std::exception_ptr &error);

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a layout stream carries besides the columns.
enum LayoutStoreOption : unsigned {
    StoreNoOptions = 0,
    StoreFilter = 1u << 0,
    StoreSummary = 1u << 1,
};

class TGridColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
public:
    TGridColumn(TGridView *view, const QString &fieldName);

    TGridView *view() const { return m_view; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int width() const { return m_width; }
    void setWidth(int width);
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // Hidden from the list of columns a user may show again.
    bool hiddenInCustomization = false;
    // The column that takes the width the others leave in a table view;
    // without one so marked, the first visible column of names or
    // descriptions does (see TGridDBTableView::spareWidthColumn).
    bool takesSpareWidth = false;
    // Place among the view's columns (0 first); see TGridView::moveColumn.
    int position() const;
    SummaryKind footerKind() const { return m_footer; }
    void setFooterKind(SummaryKind kind);
    // The display mask of the footer's summary ("#,##0.0000;-#,##0.0000");
    // empty: the column's decimals.
    QString footerFormat;
    EditorProperties properties;
    bool readOnly = false;
    // Off: the column's cells never take the focus (Tab and the arrows
    // pass over them).
    bool focusable = true;
    // Overrides the dataset's date and time formats for this column.
    QString displayFormat;
    // The cells' horizontal alignment; none: numbers right, text left.
    Qt::Alignment alignment = {};
    // A second caption; one holding "." names the column's expression in
    // the select ("I.ITEMCODE" of an aliased table) for searches and
    // filters.
    QString alternateCaption;
    // A calculated column: its cells show what this answers for their row
    // (the row's values are the dataset's valueAt, an edited row's as
    // edited), and are never edited.
    std::function<QVariant(int row)> calculatedValue;
    // Where a row's stored value stands for another (a day number for the
    // date it counts to): the value its cell shows, in the column's display
    // format, and its editor opens on; invalid: the stored value. What the
    // editor takes is written to the field as it is.
    std::function<QVariant(int row)> shownValue;
    // What one row's cell of the column does differently: not editable,
    // its text not shown, another display mask, painted as not applying
    // (the button-face colour).
    struct CellStyle {
        bool readOnly = false;
        bool textHidden = false;
        QString displayMask;
        bool notApplicable = false;
        // The text drawn in this colour (invalid: the grid's own).
        QColor textColour;
        // The cell filled with this colour (invalid: the grid's own).
        QColor backgroundColour;
        // Shown instead of the cell's value (a value that is a pointer to
        // something else, not text for the user); blank: the value.
        QString shownText;
    };
    std::function<void(int row, CellStyle &style)> cellStyle;
    // The editor of one row's cell where it differs from the column's (a
    // value whose type follows another column of the row): gets the
    // column's properties to change.
    std::function<void(int row, EditorProperties &properties)> rowProperties;
    // The properties of the row's cell: the column's, as rowProperties
    // changes them.
    EditorProperties propertiesAt(int row) const;

private:
    friend class TGridView;
    TGridView *m_view;
    QString m_fieldName;
    QString m_caption;
    int m_width = 100;
    int m_minWidth = 0;
    bool m_visible = true;
    int m_tag = 0;
    SummaryKind m_footer = SummaryKind::None;
};

// The records of a view's dataset as rows, the view's columns as columns.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TGridView *view, QObject *parent = nullptr);

    db::DataSet *dataSet() const;
    void setDataSet(db::DataSet *dataSet);
    // Records asked for per slice; 0: the dataset's own slice size.
    int fetchSlice = 0;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads the unread records of a gap that the rows first..last reach:
    // from the start when the gap lies below first, else from its far side.
    void fillGap(int first, int last);

    // The raw value of a cell (the record's value of the column's field).
    QVariant value(int row, int column) const;
    // The value a cell shows and is edited as: the column's shownValue,
    // else the raw value.
    QVariant shownValue(int row, int column) const;
    // The text a cell shows.
    QString text(int row, int column) const;
    // Rebuilds after the view's columns changed.
    void columnsChanged();
    // A column's caption changed.
    void headerChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }

private:
    void reset();
    void followOpenOrClose();
    void onFetched(int first, int count);
    void onInserted(int row);
    void onRemoved(int row);
    void onRowChanged(int row);
    int fieldIndex(int column) const;
    QString formatFor(int column, const QVariant &value) const;

    TGridView *m_view;
    QPointer<db::DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    QVector<int> m_fieldIndex; // per column, -1 when the dataset has no such field
};

// What the table and the card view share: the dataset, the columns, the
// layout stream, the options the common routines set. Its visible
// columns and every row are what the table writers export and print.
class TGridView : public TExportableTable {
public:
    enum class Kind { Table, Card };
    virtual ~TGridView();

    virtual Kind viewKind() const = 0;
    virtual QWidget *widget() = 0;
    const QWidget *widget() const { return const_cast<TGridView *>(this)->widget(); }
    QString name() const { return widget()->objectName(); }
    TGrid *grid() const;
    int tag() const { return widget()->property("tag").toInt(); }

    db::DataSet *dataSet() const { return m_model->dataSet(); }
    void setDataSet(db::DataSet *dataSet);
    // The rows of the dataset as the view shows them.
    TDataSetModel *dataModel() const { return m_model; }

    // Columns in creation order; the view owns them.
    TGridColumn *addColumn(const QString &fieldName, const QString &caption = QString(), int width = 100, int tag = 0);
    void removeColumn(TGridColumn *column);
    void clearColumns();
    const QList<TGridColumn *> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    TGridColumn *column(int index) const { return m_columns.value(index); }
    // First column bound to the field (compared without regard to case).
    TGridColumn *columnByFieldName(const QString &fieldName) const;
    // Columns in the order the user sees them.
    QList<TGridColumn *> orderedColumns() const;
    QList<TGridColumn *> visibleColumns() const;
    void moveColumn(TGridColumn *column, int position);
    // Every column as wide as its widest fetched text (and its caption).
    void bestFitColumns();
    // The width the caption takes in a best fit: on one line here; a view
    // whose captions wrap measures them on its lines.
    virtual int bestFitCaptionWidth(const TGridColumn *column) const;

    // The row that has the focus (-1 none).
    virtual int focusedRow() const = 0;
    virtual void setFocusedRow(int row) = 0;

    // A value entered in a cell, before it is written (the record already
    // in edit): the handler sees it and may change it (null clears the
    // field); false leaves the field as it was. Its error is reported as
    // the dataset's refusal is, and nothing is written.
    std::function<bool(TGridColumn *column, QVariant &value)> entryHandler;

    // --- options the common routines read and set
    bool gridMode = true;         // rows come in slices from the dataset
    bool columnFiltering = true;
    bool columnSorting = true;
    bool cellHints = false;       // a cell's text is its tool tip
    int hintHidePause = 0;        // ms
    QString filterText;           // the user's filter (kept with the layout)
    QStringList filterMru;        // recently used filters, newest first
    int filterMruMaxCount = 10;
    QString sortFieldName;        // kept with the layout
    // A field whose text shows as a line of its own under each row (the
    // row's cells keep to its upper part); blank: no such line.
    QString previewFieldName;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // The filter list trimmed to its configured length; true when it was
    // long enough to trim (at least two items over the length).
    bool trimFilterMru();

    // --- sorting and filtering in the database (SQL datasets)
    // Orders the rows by the column (descending or ascending) and reopens
    // the dataset; a null column returns to the dataset's own order.
    void sortInDatabase(TGridColumn *column, Qt::SortOrder order);
    // The filter texts per field ("FIELD" -> typed text) kept in
    // filterText; applying reopens the dataset with the matching rows.
    QMap<QString, QString> columnFilters() const;
    void setColumnFilters(const QMap<QString, QString> &filters);
    void clearFilter() { setColumnFilters({}); }
    // Whether the row holds what the filter asks of every filtered column
    // (its text containing the typed text, letter case aside). The database
    // filters the rows of an SQL dataset: every row it gives passes. Those
    // of any other dataset (a memory table) that fail are hidden.
    bool rowPassesFilter(int row) const;
    // The expression a column's field has in the dataset's statement: the
    // alternate caption when it holds ".", else the field's table and
    // column, else blank.
    QString fieldExpression(const TGridColumn *column) const;

    // --- expandable rows (detail levels)
    // The field whose value marks a row as expanded; blank: rows don't expand.
    QString expandKeyField;
    bool isRowExpanded(int row) const;
    void setRowExpanded(int row, bool expanded);
    void collapseAll();

    // --- footer summaries over the records fetched so far
    QVariant footerValue(const TGridColumn *column) const;
    QString footerText(const TGridColumn *column) const;
    bool hasFooterSummaries() const;

    // --- layout
    QByteArray storeToStream(unsigned options = StoreFilter | StoreSummary) const;
    // Columns the stream names that the view lacks are created (none are
    // deleted). Throws LayoutError when the stream is not a layout of this
    // kind of view.
    void restoreFromStream(const QByteArray &stream, unsigned options = StoreFilter | StoreSummary);

    // --- export: the visible columns in the order shown, every row
    QStringList exportCaptions() const override;
    int prepareExportRows() override;
    void exportRow(int row, TExportRow &out) const override;

    // Called after columns or their properties changed.
    void columnsChanged();
    // Called when the view's options (sorting, filtering, grid mode)
    // changed, so that the widget shows them.
    virtual void optionsChanged() {}

protected:
    explicit TGridView(QObject *self);
    // Reopens the list after its order or filter changed.
    void reopenForQuery();
    // The filter of a dataset the database does not filter changed.
    virtual void filterChanged() {}
    virtual void expansionChanged() {}
    // A column's caption changed (a wider one may need more room).
    virtual void captionChanged() {}
    QSet<QString> m_expandedKeys;
    QString m_designOrderBy;
    bool m_orderChanged = false;
    // Footer values of the database (not in grid mode), per column.
    mutable QHash<const TGridColumn *, QVariant> m_dbFooter;
    mutable bool m_dbFooterValid = false;
    // Applies columns (order, widths, visibility) to the widget.
    virtual void applyColumns() = 0;
    // The dataset's cursor moved: follow it.
    void followDataSet();
    void focusedRowChangedByUser(int row);
    TDataSetModel *m_model;
    bool m_applying = false;

private:
    friend class TGridColumn;
    QList<TGridColumn *> m_columns;
    QList<TGridColumn *> m_order; // visual order
    QMetaObject::Connection m_cursorConnection;
    QVector<int> m_exportColumns; // model columns of the export under way
    bool m_following = false;
    QObject *m_self;
};

class TGridFooter;

class TGridDBTableView : public QTableView, public TGridView {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TGridDBTableView(const QString &name, QWidget *parent = nullptr);
    Kind viewKind() const override { return Kind::Table; }
    QWidget *widget() override { return this; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int focusedRow() const override;
    void setFocusedRow(int row) override;
    TGridEditorDelegate *editorDelegate() const { return m_delegate; }
    // The footer's text under a column (blank when it has no summary).
    QString footerCellText(const TGridColumn *column) const { return footerText(column); }
    // The filter row shown above the header while column filtering is on
    // (a text box per visible column, "flt" + field name).
    TGridFilterRow *filterRow() const { return m_filterRow; }
    void optionsChanged() override;
    // Shows the field's text as a preview line under each row (blank: none).
    void setPreviewField(const QString &fieldName);
    // The preview line of a row (blank without a preview field).
    QString previewText(int row) const;
    // Long captions over narrow figures take two lines (or Lines), so that
    // a grid of many columns fits the screen's width.
    void wrapHeaderCaptions(int Lines = 2);
    // Captions wrapped by wrapHeaderCaptions are measured on their lines,
    // so a best fit keeps the grid as narrow as they let it be.
    int bestFitCaptionWidth(const TGridColumn *column) const override;
    // The width a column's caption needs to show whole with the header's
    // font: on one line, or on the header's lines where it wraps them. No
    // column shows narrower than its caption needs.
    int captionWidth(const TGridColumn *column) const;
    // The column that takes the width the visible columns leave: the one
    // marked to, else the first visible one whose field holds names or
    // descriptions (its name ends in NAME or DESCRIPTION); null when none.
    TGridColumn *spareWidthColumn() const;
    using QTableView::edit;
    void doItemsLayout() override;
    void reset() override;

protected:
    // A click on a cell of the selected row opens its editor at once: Qt
    // would wait a double-click interval first and drop the keys typed
    // meanwhile, so the first letters typed after the click were lost. A
    // check box keeps the click, which ticks or clears it.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void applyColumns() override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void expansionChanged() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // A key that opens no editor does nothing: the view's own search by
    // typing would move to another record, and the next keys would change
    // it. Lists are searched in their search box.
    void keyboardSearch(const QString &search) override;

    void filterChanged() override;
    void captionChanged() override { applyColumnWidths(); }

private:
    // Hides the rows the filter leaves out (a dataset not filtered by the
    // database) and shows the others.
    void applyRowFilter(int First, int Last);
    bool m_rowsHidden = false;
    // Gives each visible column its width (at least its caption's) and the
    // width left over to the spare-width column.
    void applyColumnWidths();
    // The lines the header's captions take: those asked for by
    // wrapHeaderCaptions, else two while the columns with their captions
    // on one line are wider than the rows' room, else one.
    int headerLines() const { return m_headerLines >= 2 ? m_headerLines : m_autoWrapped ? 2 : 1; }
    void setAutoWrapped(bool wrapped);
    int captionWidthOn(const TGridColumn *column, int lines) const;
    int m_headerLines = 1;
    bool m_autoWrapped = false;
    Qt::Alignment m_unwrappedAlignment;
    int m_unwrappedMinimumHeight = 0;
    void updateFooter();
    void updateMargins();
    // The headers, the filter row and the footer in the viewport's margins.
    void placeMarginWidgets();
    // The focus moved in or out, repainting only what shows it.
    void focusChange(QFocusEvent *event, bool in);
    // The selected rows and the current row, in the viewport.
    QRegion focusMarkedRegion() const;
    void scheduleGapFill();
    int m_tag = 0;
    TGridEditorDelegate *m_delegate;
    TGridFooter *m_footer;
    TGridFilterRow *m_filterRow;
    bool m_gapFillQueued = false;
    bool m_inGeometries = false;
    // How the rows on the screen were laid out when last painted: the
    // viewport's size, the scroll, each visual column's logical index and
    // width, and where the rows end.
    struct ShownLayout {
        QSize viewport;
        int horizontalOffset = 0;
        int verticalOffset = 0;
        QList<int> columns;
        int rowsBottom = 0;
        bool sameGeometryAs(const ShownLayout &o) const
        {
            return viewport == o.viewport && horizontalOffset == o.horizontalOffset
                && verticalOffset == o.verticalOffset && columns == o.columns;
        }
    };
    ShownLayout currentLayout() const;
    std::optional<ShownLayout> m_shown; // none before the first paint
};

class TGridDBCardView : public QListView, public TGridView {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TGridDBCardView(const QString &name, QWidget *parent = nullptr);
    Kind viewKind() const override { return Kind::Card; }
    QWidget *widget() override { return this; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int focusedRow() const override;
    void setFocusedRow(int row) override;
    int cardWidth = 260;
    // A picture column (EditorKind::Image) takes this much of the card's
    // height; its picture is drawn at its own size (clipped to the card),
    // or, with fitPictures, scaled to the card keeping its shape.
    int pictureHeight = 160;
    bool fitPictures = false;

protected:
    void applyColumns() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int m_tag = 0;
};

// A detail level of a grid: a view over a detail dataset, shown under the
// list for the focused row while that row is expanded. The grid owns it.
class TGridLevel : public QObject {
    Q_OBJECT
public:
    TGridLevel(TGrid *grid, const QString &name, TGridView *view);
    TGridView *view() const { return m_view; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // The list's field and the detail's field that link a row to its details.
    QString masterKeyField;
    QString detailKeyField;

private:
    TGrid *m_grid;
    TGridView *m_view;
    bool m_visible = true;
};

// The grid control: its views (one shown at a time, the active view) and
// its detail levels.
class TGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TGrid(const QString &name, QWidget *parent = nullptr);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    TGridDBTableView *addTableView(const QString &name);
    TGridDBCardView *addCardView(const QString &name);
    const QList<TGridView *> &views() const { return m_views; }
    TGridView *view(const QString &name) const;
    TGridView *activeView() const { return m_active; }
    void setActiveView(TGridView *view);

    // --- detail levels: a new table view of the level's own, shown under
    // the active view; its rows expand by masterKeyField.
    TGridLevel *addLevel(const QString &name, const QString &viewName);
    TGridLevel *level(const QString &name) const;
    const QList<TGridLevel *> &levels() const { return m_levels; }
    // Shows the detail of the active view's focused row when a visible level
    // exists and that row is expanded.
    void updateDetail();

private:
    void addView(TGridView *view);
    int m_tag = 0;
    QStackedLayout *m_stack;
    QWidget *m_detail;
    QStackedLayout *m_detailStack;
    QList<TGridView *> m_views;
    QList<TGridLevel *> m_levels;
    TGridView *m_active = nullptr;
};

// The grid view behind a widget or object, or null.
TGridView *asGridView(QObject *object);

// What a right click on a grid view (its cells, its empty space or its row
// indicator) does: the program installs one pop-up for every grid. The
// hook gets the view and the screen position of the click.
using GridContextMenuHook = std::function<void(QObject *view, const QPoint &globalPos)>;
void setGridContextMenuHook(GridContextMenuHook hook);
const GridContextMenuHook &gridContextMenuHook();

} // namespace ui
