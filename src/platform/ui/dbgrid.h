#pragma once
// The data-aware grid: a grid control ("ListGrid" and the like) holding one
// or more views over a dataset of the data layer, a table view (rows and
// columns, footer summaries) and a card view (one card per record).
//
// Columns are bound to fields by name and carry caption, width, position,
// visibility, an integer tag (the lookup number) and a footer summary. The
// model reads the dataset's records where they already are and asks the
// dataset for the next slice only when the view scrolls to the end of what
// has been fetched, so opening a list never reads the whole table. The
// view's current row and the dataset's cursor follow each other.
//
// A view stores its layout (column order, widths, visibility, sorting, the
// filter and the footer summaries) into a byte stream of our own format and
// restores it from one; a stream it cannot read raises LayoutError.

#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QAbstractTableModel>
#include <QListView>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <stdexcept>

class QStackedLayout;

namespace ui {

class TGrid;
class TGridView;

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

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
    // Place among the view's columns (0 first); see TGridView::moveColumn.
    int position() const;
    SummaryKind footerKind() const { return m_footer; }
    void setFooterKind(SummaryKind kind);
    EditorProperties properties;
    bool readOnly = false;
    // Overrides the dataset's date and time formats for this column.
    QString displayFormat;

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

    db::DataSet *dataSet() const { return m_dataSet; }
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

    // The raw value of a cell (the record's value of the column's field).
    QVariant value(int row, int column) const;
    // The text a cell shows.
    QString text(int row, int column) const;
    // Rebuilds after the view's columns changed.
    void columnsChanged();

private:
    void reset();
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
// layout stream, the options the common routines set.
class TGridView {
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

    // The row that has the focus (-1 none).
    virtual int focusedRow() const = 0;
    virtual void setFocusedRow(int row) = 0;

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
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // The filter list trimmed to its configured length; true when it was
    // long enough to trim (at least two items over the length).
    bool trimFilterMru();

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

    // Called after columns or their properties changed.
    void columnsChanged();

protected:
    explicit TGridView(QObject *self);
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

protected:
    void applyColumns() override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateFooter();
    int m_tag = 0;
    TGridEditorDelegate *m_delegate;
    TGridFooter *m_footer;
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

protected:
    void applyColumns() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int m_tag = 0;
};

// The grid control: its views (one shown at a time, the active view).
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

private:
    void addView(TGridView *view);
    int m_tag = 0;
    QStackedLayout *m_stack;
    QList<TGridView *> m_views;
    TGridView *m_active = nullptr;
};

// The grid view behind a widget or object, or null.
TGridView *asGridView(QObject *object);

} // namespace ui
