/*
 * Sums schedule rows by a chosen group and draws the loading and capacity totals as columns, bars
 * or lines. setRows() copies the figures out of the dataset, and redraw() does the rest from that
 * copy, so a change of group, diagram or visible series needs no new query. redraw() first
 * rebuilds three parallel lists (categories, loading, capacity), then replaces the chart's series
 * and axes. loadingOf() and capacityOf() read the same lists, so they report the totals of the
 * last redraw.
 */
#include "inventory/scheduling/schedulingchart.h"

#include "platform/db/dataset.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace inventory {

namespace {

// Each word is at once the dataset's field name, the entry in the "Customize" menu and the name of
// the series. Changing one for display would also change the field that setRows() reads.
const QString kLoading = QStringLiteral("Loading");
const QString kCapacity = QStringLiteral("Capacity");

// Dates become year-month-day text without the time, so rows at 08:00 and 14:00 of one day fall
// into one category. Other values group by their plain text, and a null gives the empty category.
QString groupText(const QVariant &V)
{
    if (V.metaType().id() == QMetaType::QDate || V.metaType().id() == QMetaType::QDateTime)
        return V.toDate().toString(Qt::ISODate);
    return V.toString();
}

} // namespace

// The order matters: a position here is both the index in the drop-down and the index into
// Row::groups. The words are also the field names read from the dataset.
QStringList TSchedulingChart::DataGroups()
{
    return {QStringLiteral("Department"), QStringLiteral("YearWeek"), QStringLiteral("Code"),
            QStringLiteral("ScheduleDate"), QStringLiteral("YearMonth")};
}

TSchedulingChart::TSchedulingChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtLoadingCapacity"));
    auto *column = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Data Group"), this));
    cbxDataGroup = new QComboBox(this);
    cbxDataGroup->setObjectName(QStringLiteral("cbxDataGroup"));
    cbxDataGroup->addItems(DataGroups());
    // Chosen before the signals are connected, as redraw() uses ChartView, which does not exist
    // yet at this point.
    cbxDataGroup->setCurrentText(QStringLiteral("ScheduleDate"));
    bar->addWidget(cbxDataGroup);
    bar->addWidget(new QLabel(QStringLiteral("Diagram"), this));
    cbxDiagram = new QComboBox(this);
    cbxDiagram->setObjectName(QStringLiteral("cbxDiagram"));
    cbxDiagram->addItems({QStringLiteral("Column"), QStringLiteral("Bar"), QStringLiteral("Line")});
    bar->addWidget(cbxDiagram);
    btnCustomize = new QToolButton(this);
    btnCustomize->setObjectName(QStringLiteral("btnCustomize"));
    btnCustomize->setText(QStringLiteral("Customize"));
    btnCustomize->setPopupMode(QToolButton::InstantPopup);
    auto *series = new QMenu(btnCustomize);
    for (const QString &name : {kLoading, kCapacity}) {
        QAction *shown = series->addAction(name);
        shown->setCheckable(true);
        // Checked before toggled is connected, for the same reason: a redraw here would find no
        // ChartView.
        shown->setChecked(true);
        connect(shown, &QAction::toggled, this, [this, name](bool On) {
            (name == kLoading ? m_showLoading : m_showCapacity) = On;
            redraw();
        });
    }
    btnCustomize->setMenu(series);
    bar->addWidget(btnCustomize);
    bar->addStretch(1);
    column->addLayout(bar);
    // The view takes ownership of the chart passed to it.
    ChartView = new QChartView(new QChart, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    column->addWidget(ChartView, 1);
    connect(cbxDataGroup, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(cbxDiagram, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
}

// Copies what the chart needs, so the dataset may move, close or go away afterwards. An inactive
// dataset leaves no rows and so clears the chart.
void TSchedulingChart::setRows(db::DataSet &Rows)
{
    m_rows.clear();
    if (Rows.isActive()) {
        // Comes before the count is taken, since the loop below addresses rows by number up to
        // that count.
        Rows.fetchAll();
        const QStringList groups = DataGroups();
        const int n = Rows.recordCount();
        m_rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            Row row;
            // Values of all the groups are kept, in DataGroups() order, so switching the group
            // only sums again.
            for (const QString &g : groups)
                row.groups << Rows.valueAt(r, g);
            // A null or non-numeric figure converts to 0 and adds nothing to its group.
            row.loading = Rows.valueAt(r, kLoading).toDouble();
            row.capacity = Rows.valueAt(r, kCapacity).toDouble();
            m_rows << row;
        }
    }
    redraw();
}

// The category must be spelled as groupText() writes it, so a day is asked for in year-month-day
// form. A category that is not drawn gives 0, the same as one whose total is 0.
double TSchedulingChart::loadingOf(const QString &Category) const
{
    const qsizetype at = m_categories.indexOf(Category);
    return at < 0 ? 0 : m_loading.at(at);
}

double TSchedulingChart::capacityOf(const QString &Category) const
{
    const qsizetype at = m_categories.indexOf(Category);
    return at < 0 ? 0 : m_capacity.at(at);
}

void TSchedulingChart::redraw()
{
    // With nothing selected the index is -1, which is read as the first group, Department.
    const int group = std::max(0, cbxDataGroup->currentIndex());
    m_categories.clear();
    m_loading.clear();
    m_capacity.clear();
    // Maps a category to its position in the three lists. The lists themselves keep the order in
    // which categories first appear, so the order of the rows decides the order on the chart.
    QHash<QString, int> at;
    for (const Row &r : std::as_const(m_rows)) {
        const QString key = groupText(r.groups.value(group));
        auto it = at.find(key);
        // Rows A 5/8, B 3/8, A 2/8 (loading/capacity) give the categories A, B with loading 7, 3
        // and capacity 16, 8. All three lists grow together here, which keeps one index valid for
        // each of them.
        if (it == at.end()) {
            it = at.insert(key, int(m_categories.size()));
            m_categories << key;
            m_loading << 0;
            m_capacity << 0;
        }
        m_loading[*it] += r.loading;
        m_capacity[*it] += r.capacity;
    }

    QChart *chart = ChartView->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const QString diagram = cbxDiagram->currentText();
    auto *categories = new QBarCategoryAxis;
    categories->append(m_categories);
    auto *values = new QValueAxis;
    // In the "Bar" diagram the bars lie flat, so the categories go up the left side and the
    // figures along the bottom; the other two diagrams have them the other way round.
    const bool horizontal = diagram == QLatin1String("Bar");
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    const auto shown = [this](const QString &Name) { return Name == kLoading ? m_showLoading : m_showCapacity; };
    if (diagram == QLatin1String("Line")) {
        for (const QString &name : {kLoading, kCapacity}) {
            if (!shown(name))
                continue;
            auto *line = new QLineSeries;
            line->setName(name);
            const QList<double> &figures = name == kLoading ? m_loading : m_capacity;
            // A point's x is the position of its category, so the points follow the order of
            // m_categories.
            for (int i = 0; i < figures.size(); ++i)
                line->append(i, figures.at(i));
            chart->addSeries(line);
            line->attachAxis(values);
        }
    } else {
        // Both kinds of bar share this base class, so the sets are filled by one piece of code.
        // The casts give the two branches a common type.
        QAbstractBarSeries *bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                              : static_cast<QAbstractBarSeries *>(new QBarSeries);
        for (const QString &name : {kLoading, kCapacity}) {
            if (!shown(name))
                continue;
            auto *set = new QBarSet(name);
            for (double v : name == kLoading ? m_loading : m_capacity)
                *set << v;
            bars->append(set);
        }
        // The series has to be in the chart before an axis can be attached to it.
        chart->addSeries(bars);
        bars->attachAxis(categories);
        bars->attachAxis(values);
    }
    // Hidden series count here too, so the scale stays put when one is switched off and the other
    // can still be compared with its earlier picture.
    double top = 0;
    for (double v : std::as_const(m_loading))
        top = std::max(top, v);
    for (double v : std::as_const(m_capacity))
        top = std::max(top, v);
    // Leaves a tenth of headroom: a highest total of 50 gives an axis to 55. With no figures above
    // 0 the axis runs from 0 to 1, so that its range is not empty.
    values->setRange(0, top > 0 ? top * 1.1 : 1);
}

} // namespace inventory
