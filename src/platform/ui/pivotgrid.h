#pragma once
// The pivot grid: the rows of a dataset summarised by the values of the
// fields a user drags into its areas. Fields in the row area give the
// rows, fields in the column area the columns, fields in the data area the
// figures of each cell (a count, sum, minimum, maximum or average of the
// field's values); fields in the filter area only filter. A field not in
// any area waits in the field list. Every field header in an area carries a
// filter button whose list of values leaves out the rows of the values
// cleared.
//
// A row or column field that is collapsed gathers the rows of its deeper
// fields into one (its own value's total). The cells are computed once per
// change over every row of the dataset (it is read whole); each cell keeps
// the rows behind it for the drill-down.
//
// The layout (each field's area, place, summary, caption, width, expansion
// and filter) is a text stream of our own: the first line "TPIVOT 1", then
// one line per field with its values separated by tabs.

#include "platform/ui/layoutstream.h"
#include "platform/ui/tablewriters.h"
#include "platform/db/dataset.h"

#include <QFrame>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QTableWidget;
class QHBoxLayout;
class QToolButton;

namespace ui {

class TPivotGrid;

enum class PivotArea { None = 0, Filter = 1, Column = 2, Row = 3, Data = 4 };

class TPivotField {
public:
    QString fieldName;
    QString caption;
    PivotArea area = PivotArea::None;
    int areaIndex = 0;
    // An invisible field is in no area and not in the field list either
    // when hiddenInList is set.
    bool visible = true;
    bool hiddenInList = false;
    SummaryKind summaryType = SummaryKind::Sum;
    int width = 100;
    bool expanded = true;
    // A display mask for the figures ("#,##0.00"); blank: as the value's type.
    QString displayFormat;
    // Values (as shown) whose rows the header filter leaves out.
    QSet<QString> excluded;
    // The dataset column behind the field.
    int column = -1;
};

// Where a point of the table lies.
struct PivotHit {
    bool dataCell = false;
    int row = -1;
    int column = -1;
    QString dataField; // the data field of a data cell
};

// A field header in an area or the field list: dragged to move the field,
// its button opens the filter.
class TPivotFieldHeader : public QFrame {
    Q_OBJECT
public:
    TPivotFieldHeader(TPivotGrid *grid, const QString &fieldName, const QString &caption, bool withFilter,
                      QWidget *parent);
    QString fieldName() const { return m_fieldName; }
    QToolButton *filterButton() const { return m_filter; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TPivotGrid *m_grid;
    QString m_fieldName;
    QToolButton *m_filter = nullptr;
    QPoint m_pressAt;
};

// A drop zone: one area of the grid or the field list.
class TPivotAreaWidget : public QFrame {
    Q_OBJECT
public:
    TPivotAreaWidget(TPivotGrid *grid, PivotArea area, const QString &hint, QWidget *parent);
    PivotArea area() const { return m_area; }
    QHBoxLayout *row() const { return m_row; }
    // The hint shown while no field is there.
    QLabel *hint() const { return m_hint; }
    // The place a drop at Pos takes among the headers.
    int dropIndexAt(const QPoint &pos) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TPivotGrid *m_grid;
    PivotArea m_area;
    QHBoxLayout *m_row;
    QLabel *m_hint;
};

inline const char *const kPivotFieldMime = "application/x-tarvane-pivot-field";

class TPivotGrid : public QWidget, public TLayoutStreamable, public TExportableTable {
    Q_OBJECT
public:
    explicit TPivotGrid(const QString &name, QWidget *parent = nullptr);
    ~TPivotGrid() override;

    db::DataSet *dataSet() const { return m_dataSet; }
    // Takes the dataset's fields as pivot fields (in the field list) when
    // it has none yet, and reads its rows whenever it opens.
    void setDataSet(db::DataSet *dataSet);

    // --- fields
    TPivotField *addField(const QString &fieldName, const QString &caption = QString());
    void clearFields();
    const QList<TPivotField *> &fields() const { return m_fields; }
    TPivotField *field(const QString &fieldName) const;
    QList<TPivotField *> fieldsInArea(PivotArea area) const;
    // Puts the field in an area at a place (appended for -1 or beyond).
    void setFieldArea(const QString &fieldName, PivotArea area, int index = -1);
    void setFieldCaption(const QString &fieldName, const QString &caption);
    void setFieldSummary(const QString &fieldName, SummaryKind kind);
    void setFieldWidth(const QString &fieldName, int width);
    void setFieldExpanded(const QString &fieldName, bool expanded);
    void setFieldExcluded(const QString &fieldName, const QSet<QString> &values);
    // The values (as shown) of the field over every row, sorted.
    QStringList fieldValues(const QString &fieldName) const;
    void expandAll();
    void collapseAll();

    // --- the computed table
    // Reads the dataset's rows again and computes the cells.
    void refresh();
    int rowCount() const;
    int columnCount() const;
    // The header texts of the table's columns (the row fields' captions,
    // then one per data column).
    QStringList columnCaptions() const;
    // The text of a cell (the row fields' values in the first columns).
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, int column) const;
    // The dataset rows behind a data cell (all filtered rows of its row
    // and column); empty elsewhere.
    QVector<int> drillDownRows(int row, int column) const;
    PivotHit hitAt(int row, int column) const;
    QTableWidget *table() const { return m_table; }
    // Rows of the table (the row labels without the grand total) and the
    // data columns: what a chart shows.
    int labelRowCount() const;
    int dataColumnCount() const { return int(m_dataColumns.size()); }
    QString rowLabel(int row) const;
    QString dataColumnLabel(int column) const;
    QVariant dataValue(int row, int column) const;

    // --- pop-up and selection
    // Opened on a right click (non-blocking); hit() tells where.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    QMenu *popupMenu() const { return m_popup; }
    const PivotHit &lastHit() const { return m_lastHit; }
    // Opens the pop-up on a cell as a right click there does.
    void popupAt(int row, int column);
    // The cells selected (several with Ctrl and Shift).
    QList<QPair<int, int>> selectedCells() const;

    // --- which field headers an export writes (all by default)
    bool showFilterHeaders = true;
    bool showDataHeaders = true;
    bool showColumnHeaders = true;
    bool showRowHeaders = true;

    // --- TLayoutStreamable
    QString layoutName() const override { return objectName(); }
    QByteArray storeLayoutToStream() const override;
    void restoreLayoutFromStream(const QByteArray &stream) override;

    // --- TExportableTable
    QStringList exportCaptions() const override;
    int prepareExportRows() override;
    void exportRow(int row, TExportRow &out) const override;

    // The area widgets (for the drop test and the screen's own layout).
    TPivotAreaWidget *areaWidget(PivotArea area) const;
    TPivotFieldHeader *header(const QString &fieldName) const;
    // Opens the filter list of a field's header.
    void showFilterMenu(const QString &fieldName);
    QMenu *filterMenu() const { return m_filterMenu; }

signals:
    // The cells were computed again (a field moved, a summary or filter
    // changed, the data was read).
    void pivotChanged();
    void cellDoubleClicked(int row, int column);

private:
    struct Cell;
    void rebuildHeaders();
    void compute();
    void fillTable();
    QString textOf(const TPivotField *f, const QVariant &value) const;
    QString figureText(const TPivotField *f, const QVariant &value) const;
    void readRows();
    void renumber(PivotArea area);

    QPointer<db::DataSet> m_dataSet;
    QList<TPivotField *> m_fields;
    QHash<QString, TPivotAreaWidget *> m_areas;
    QHash<QString, TPivotFieldHeader *> m_headers;
    TPivotAreaWidget *m_fieldList = nullptr;
    QTableWidget *m_table = nullptr;
    QPointer<QMenu> m_popup;
    QMenu *m_filterMenu = nullptr;
    PivotHit m_lastHit;
    bool m_updating = false;

    // The rows read from the dataset: per field column, the shown text and
    // the value.
    QVector<QStringList> m_texts;
    QVector<QVariantList> m_values;
    int m_rowCountRead = 0;

    // The computed table.
    int m_rowLevels = 0;
    QList<QStringList> m_rowKeys;                  // per table row (grand total last)
    struct DataColumn {
        QStringList key;
        TPivotField *field = nullptr;
        bool total = false;
    };
    QList<DataColumn> m_dataColumns;
    QVector<QVector<QVariant>> m_cells;            // [row][data column]
    QVector<QVector<QVector<int>>> m_cellRows;     // rows behind each cell
    QList<QStringList> m_exportLines;
};

} // namespace ui
