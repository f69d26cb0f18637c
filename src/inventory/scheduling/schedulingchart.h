#pragma once
// The loading against capacity of the scheduled labour codes as a chart:
// the rows of the chart's query summed by the data group chosen (a
// department, a week, a code, a day or a month), a "Loading" and a
// "Capacity" series, drawn as columns, bars or lines as the diagram
// selector says.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QToolButton;

namespace db {
class DataSet;
}

namespace inventory {

class TSchedulingChart : public QWidget {
public:
    explicit TSchedulingChart(QWidget *parent = nullptr);

    // The data groups, as the rows name them.
    static QStringList DataGroups();
    // Reads the rows of a dataset (fields Department, Code, Loading,
    // Capacity, ScheduleDate, YearMonth, YearWeek) and draws them.
    void setRows(db::DataSet &Rows);
    void redraw();

    // What is drawn: the group's values in order and the two sums of each.
    QStringList categories() const { return m_categories; }
    double loadingOf(const QString &Category) const;
    double capacityOf(const QString &Category) const;

    QComboBox *cbxDataGroup = nullptr;
    QComboBox *cbxDiagram = nullptr;
    QToolButton *btnCustomize = nullptr;
    QChartView *ChartView = nullptr;

private:
    struct Row {
        QVariantList groups; // by DataGroups()
        double loading = 0, capacity = 0;
    };
    QList<Row> m_rows;
    QStringList m_categories;
    QList<double> m_loading, m_capacity;
    bool m_showLoading = true, m_showCapacity = true;
};

} // namespace inventory
