#pragma once
// The chart view: the rows of a dataset, or the cells of a pivot grid, as
// a column (the default), bar, line, area or pie diagram. A selector above
// the chart switches the diagram; the customise dialog shows and hides the
// series and chooses the data group.
//
// Over a dataset: the category field (if any) names each row's point; the
// series are numeric fields; a data group is any other field, and while one
// is active its values are the points and each series is summed per value.
// Without a category field and with no data group active, the points are the
// rows by number. Over a pivot grid: its row labels are the points, each
// data column a series.
//
// Pie slices are labelled inside their end with the value and the
// percentage.

#include "platform/ui/layoutstream.h"
#include "platform/ui/tablewriters.h"
#include "platform/ui/pivotgrid.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QToolButton;
class QDialog;

namespace ui {

enum class ChartDiagram { Column = 0, Bar = 1, Line = 2, Area = 3, Pie = 4 };

struct TChartSeriesDef {
    QString name; // "cxColumn" + field name
    QString fieldName;
    QString caption;
    // Value captions in the currency format.
    bool currency = false;
    bool visible = true;
};

struct TChartDataGroupDef {
    QString name;
    QString fieldName;
    QString caption;
};

class TChartView : public QWidget, public TLayoutStreamable, public TExportableTable {
    Q_OBJECT
public:
    explicit TChartView(const QString &name, QWidget *parent = nullptr);
    ~TChartView() override;

    // --- over a dataset
    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const { return m_dataSet; }
    QString categoryField;
    QString categoryCaption = QStringLiteral("Category");
    TChartSeriesDef *addSeries(const QString &name, const QString &fieldName, const QString &caption);
    TChartDataGroupDef *addDataGroup(const QString &name, const QString &fieldName, const QString &caption);
    void clearItems();
    const QList<TChartSeriesDef> &series() const { return m_series; }
    const QList<TChartDataGroupDef> &dataGroups() const { return m_groups; }
    // The data group whose values are the points (blank: none).
    QString activeDataGroup() const { return m_activeGroup; }
    void setActiveDataGroup(const QString &fieldName);
    void setSeriesVisible(const QString &name, bool visible);

    // --- over a pivot grid (its changes are followed)
    void setPivotSource(TPivotGrid *pivot);

    ChartDiagram diagram() const { return m_diagram; }
    void setDiagram(ChartDiagram diagram);
    QComboBox *diagramSelector() const { return m_selector; }
    QToolButton *customizeButton() const { return m_customize; }
    QChart *chart() const;
    // The customise dialog (modal).
    void customize();

    // What the chart shows now: its points' labels and each visible
    // series' caption and values.
    QStringList pointLabels() const { return m_labels; }
    QStringList seriesCaptions() const;
    QVector<double> seriesValues(int series) const;
    // The text of a pie slice's label ("value (pct%)").
    static QString pieLabel(const QString &valueText, double share);

    void rebuild();

    // --- TLayoutStreamable
    QString layoutName() const override { return objectName(); }
    QByteArray storeLayoutToStream() const override;
    void restoreLayoutFromStream(const QByteArray &stream) override;

    // --- TExportableTable: a row per point, a column per series
    QStringList exportCaptions() const override;
    int prepareExportRows() override;
    void exportRow(int row, TExportRow &out) const override;

signals:
    void diagramChanged();

private:
    void collect();
    void draw();
    QPointer<db::DataSet> m_dataSet;
    QPointer<TPivotGrid> m_pivot;
    QList<TChartSeriesDef> m_series;
    QList<TChartDataGroupDef> m_groups;
    QString m_activeGroup;
    ChartDiagram m_diagram = ChartDiagram::Column;
    QComboBox *m_selector = nullptr;
    QToolButton *m_customize = nullptr;
    QChartView *m_view = nullptr;
    // The collected points.
    QStringList m_labels;
    QStringList m_captions;
    QList<bool> m_currency;
    QVector<QVector<double>> m_values;
};

} // namespace ui
