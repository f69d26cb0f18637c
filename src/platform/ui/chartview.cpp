/*
 * Draws one set of cached points as a column, bar, line, area or pie chart. collect() fills the
 * labels, captions, currency flags and values from a pivot grid if one is set, otherwise from the
 * open data set; draw() builds a new chart from that cache alone. The setters for source, grouping
 * and visibility go through rebuild(), which runs both in that order, while a change of diagram
 * only redraws. The export methods reuse the cache too, so prepareExportRows() has to come before
 * the captions and rows are read. The layout text keeps the diagram, the group and the hidden
 * series.
 */
#include "platform/ui/chartview.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/pivotgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

namespace ui {

namespace {

// The order must follow the ChartDiagram values, since a selector index is cast straight to the
// enum and back.
const char *const kDiagramNames[] = {"Column", "Bar", "Line", "Area", "Pie"};

// A Decimal travels in the variant as a custom type and is unwrapped by hand; other values use
// QVariant's conversion, which gives 0 for null or for text that is no number.
double numberOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toDouble();
    return v.toDouble();
}

QString valueText(double value, bool currency)
{
    return currency ? QLocale().toCurrencyString(value) : QLocale().toString(value, 'f', 2);
}

} // namespace

TChartView::TChartView(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("Diagram"), this));
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("cbxDiagram"));
    for (const char *n : kDiagramNames)
        m_selector->addItem(QString::fromLatin1(n));
    tools->addWidget(m_selector);
    m_customize = new QToolButton(this);
    m_customize->setObjectName(QStringLiteral("btnCustomize"));
    m_customize->setText(QStringLiteral("Customize"));
    tools->addWidget(m_customize);
    tools->addStretch(1);
    layout->addLayout(tools);
    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(QStringLiteral("ChartCanvas"));
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);
    // Connected after the names are added, because filling an empty combo box selects its first
    // entry and would already call setDiagram().
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int i) { setDiagram(ChartDiagram(i)); });
    connect(m_customize, &QToolButton::clicked, this, &TChartView::customize);
}

TChartView::~TChartView() = default;

QChart *TChartView::chart() const
{
    return m_view->chart();
}

void TChartView::setDataSet(db::DataSet *dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &db::DataSet::opened, this, &TChartView::rebuild);
        connect(dataSet, &db::DataSet::closed, this, &TChartView::rebuild);
    }
    rebuild();
}

TChartSeriesDef *TChartView::addSeries(const QString &name, const QString &fieldName, const QString &caption)
{
    m_series << TChartSeriesDef{name, fieldName, caption};
    return &m_series.last();
}

TChartDataGroupDef *TChartView::addDataGroup(const QString &name, const QString &fieldName, const QString &caption)
{
    m_groups << TChartDataGroupDef{name, fieldName, caption};
    return &m_groups.last();
}

// Drops definitions and grouping but not the cached points, so the old picture stays until the
// next rebuild.
void TChartView::clearItems()
{
    m_series.clear();
    m_groups.clear();
    m_activeGroup.clear();
    categoryField.clear();
}

void TChartView::setActiveDataGroup(const QString &fieldName)
{
    m_activeGroup = fieldName;
    rebuild();
}

void TChartView::setSeriesVisible(const QString &name, bool visible)
{
    for (TChartSeriesDef &s : m_series)
        if (s.name == name)
            s.visible = visible;
    rebuild();
}

void TChartView::setPivotSource(TPivotGrid *pivot)
{
    if (m_pivot)
        disconnect(m_pivot, nullptr, this, nullptr);
    m_pivot = pivot;
    if (pivot)
        connect(pivot, &TPivotGrid::pivotChanged, this, &TChartView::rebuild);
    rebuild();
}

void TChartView::setDiagram(ChartDiagram diagram)
{
    // Both are compared: when the user picks from the list the selector has already moved but
    // m_diagram has not, and that call must go on.
    if (m_diagram == diagram && m_selector->currentIndex() == int(diagram))
        return;
    m_diagram = diagram;
    {
        const QSignalBlocker block(m_selector);
        m_selector->setCurrentIndex(int(diagram));
    }
    draw();
    emit diagramChanged();
}

QStringList TChartView::seriesCaptions() const
{
    return m_captions;
}

QVector<double> TChartView::seriesValues(int series) const
{
    return m_values.value(series);
}

// share is a fraction of 1: 0.125 is shown as 12.5 with a percent sign, using the locale's decimal
// mark.
QString TChartView::pieLabel(const QString &valueText, double share)
{
    return QStringLiteral("%1 (%2%)").arg(valueText, QLocale().toString(share * 100.0, 'f', 1));
}

// Keeps captions, currency flags and values at the same series index, with one value for each
// label; draw() indexes them together without checking. With no pivot and no open data set
// everything is left empty.
void TChartView::collect()
{
    m_labels.clear();
    m_captions.clear();
    m_currency.clear();
    m_values.clear();
    if (m_pivot) {
        const int rows = m_pivot->labelRowCount();
        // Example: 2 data fields over 3 column values make 8 columns, the last 2 being totals, so
        // the first 6 are kept. With no column fields the 2 columns equal the 2 data fields and
        // both stay.
        QList<int> columns;
        for (int c = 0; c < m_pivot->dataColumnCount(); ++c)
            columns << c;
        // With column fields the totals are left out: each column is a series.
        if (m_pivot->dataColumnCount() > int(m_pivot->fieldsInArea(PivotArea::Data).size()))
            columns = columns.mid(0, m_pivot->dataColumnCount() - int(m_pivot->fieldsInArea(PivotArea::Data).size()));
        for (int r = 0; r < rows; ++r)
            m_labels << m_pivot->rowLabel(r);
        for (int c : columns) {
            m_captions << m_pivot->dataColumnLabel(c);
            m_currency << false;
            QVector<double> values;
            for (int r = 0; r < rows; ++r)
                values << numberOf(m_pivot->dataValue(r, c));
            m_values << values;
        }
        return;
    }
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    m_dataSet->fetchAll();
    const int rows = m_dataSet->recordCount();
    QList<const TChartSeriesDef *> shown;
    for (const TChartSeriesDef &s : m_series)
        if (s.visible && m_dataSet->findField(s.fieldName))
            shown << &s;
    for (const TChartSeriesDef *s : shown) {
        m_captions << s->caption;
        m_currency << s->currency;
    }
    m_values.resize(shown.size());
    if (!m_activeGroup.isEmpty() && m_dataSet->findField(m_activeGroup)) {
        // Sums rows that share a label, in order of first appearance: A 10, B 5, A 7 gives A 17
        // and B 5. Each new label adds a zero to every series, which keeps all series as long as
        // the label list.
        QHash<QString, int> point;
        for (int r = 0; r < rows; ++r) {
            const QString label = m_dataSet->valueAt(r, m_activeGroup).toString();
            auto it = point.find(label);
            if (it == point.end()) {
                it = point.insert(label, int(m_labels.size()));
                m_labels << label;
                for (QVector<double> &v : m_values)
                    v << 0.0;
            }
            for (int s = 0; s < shown.size(); ++s)
                m_values[s][*it] += numberOf(m_dataSet->valueAt(r, shown[s]->fieldName));
        }
        return;
    }
    // Without a group each row is its own point, even if categories repeat; with no usable
    // category field rows are numbered from 1.
    const bool categories = !categoryField.isEmpty() && m_dataSet->findField(categoryField);
    for (int r = 0; r < rows; ++r) {
        m_labels << (categories ? m_dataSet->valueAt(r, categoryField).toString() : QString::number(r + 1));
        for (int s = 0; s < shown.size(); ++s)
            m_values[s] << numberOf(m_dataSet->valueAt(r, shown[s]->fieldName));
    }
}

void TChartView::draw()
{
    auto *chart = new QChart;
    chart->legend()->setVisible(true);
    if (m_diagram == ChartDiagram::Pie) {
        // A pie shows the first series.
        if (!m_values.isEmpty()) {
            auto *pie = new QPieSeries;
            pie->setName(m_captions.value(0));
            // Shares are taken of the sum: 30 and 10 give 75 and 25 percent. A sum of zero gives a
            // share of 0 instead of dividing by it.
            double total = 0;
            for (double v : m_values[0])
                total += v;
            for (int i = 0; i < m_labels.size(); ++i) {
                QPieSlice *slice = pie->append(m_labels[i], m_values[0][i]);
                slice->setLabelPosition(QPieSlice::LabelInsideNormal);
                slice->setLabel(pieLabel(valueText(m_values[0][i], m_currency.value(0)),
                                         total ? m_values[0][i] / total : 0.0));
                slice->setLabelVisible(true);
            }
            chart->addSeries(pie);
        }
    } else if (m_diagram == ChartDiagram::Column || m_diagram == ChartDiagram::Bar) {
        QAbstractBarSeries *bars = m_diagram == ChartDiagram::Column ? static_cast<QAbstractBarSeries *>(new QBarSeries)
                                                                     : new QHorizontalBarSeries;
        for (int s = 0; s < m_values.size(); ++s) {
            auto *set = new QBarSet(m_captions[s]);
            for (double v : m_values[s])
                *set << v;
            bars->append(set);
        }
        chart->addSeries(bars);
        auto *categories = new QBarCategoryAxis;
        categories->append(m_labels);
        auto *values = new QValueAxis;
        const bool columns = m_diagram == ChartDiagram::Column;
        chart->addAxis(categories, columns ? Qt::AlignBottom : Qt::AlignLeft);
        chart->addAxis(values, columns ? Qt::AlignLeft : Qt::AlignBottom);
        // An axis can be attached only once the chart holds both it and the series.
        bars->attachAxis(categories);
        bars->attachAxis(values);
    } else {
        auto *categories = new QBarCategoryAxis;
        categories->append(m_labels);
        auto *values = new QValueAxis;
        chart->addAxis(categories, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        // Both limits start at 0, so the axis includes zero: 3 and 8 give 0 to 8. If every value
        // is 0 the range becomes 0 to 1, so that it still has some height.
        double low = 0, high = 0;
        for (int s = 0; s < m_values.size(); ++s) {
            auto *line = new QLineSeries;
            for (int i = 0; i < m_values[s].size(); ++i) {
                line->append(i, m_values[s][i]);
                low = std::min(low, m_values[s][i]);
                high = std::max(high, m_values[s][i]);
            }
            QAbstractSeries *shown = line;
            if (m_diagram == ChartDiagram::Area) {
                auto *area = new QAreaSeries(line);
                // Only the area is handed to the chart, so it is made the line's parent and
                // deletes it along with itself.
                line->setParent(area);
                shown = area;
            }
            shown->setName(m_captions[s]);
            chart->addSeries(shown);
            shown->attachAxis(categories);
            shown->attachAxis(values);
        }
        values->setRange(low, high > low ? high : low + 1);
    }
    // setChart() gives the old chart back to the caller, so it is deleted here, after the view has
    // let go of it.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

void TChartView::rebuild()
{
    collect();
    draw();
}

void TChartView::customize()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmChartCustomize"));
    dialog.setWindowTitle(QStringLiteral("Customize Chart"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Series"), &dialog));
    // Box i belongs to series i; the ticks are written back by that index, and only on OK.
    QList<QCheckBox *> boxes;
    for (const TChartSeriesDef &s : std::as_const(m_series)) {
        auto *box = new QCheckBox(s.caption, &dialog);
        box->setObjectName(QStringLiteral("chk") + s.name);
        box->setChecked(s.visible);
        layout->addWidget(box);
        boxes << box;
    }
    auto *groups = new QComboBox(&dialog);
    groups->setObjectName(QStringLiteral("cbxDataGroup"));
    groups->addItem(QString(), QString());
    for (const TChartDataGroupDef &g : std::as_const(m_groups))
        groups->addItem(g.caption, g.fieldName);
    // findData() gives -1 for a group not in the list; that falls back to the blank entry, which
    // means no grouping.
    groups->setCurrentIndex(std::max(0, groups->findData(m_activeGroup)));
    if (!m_groups.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Data Group"), &dialog));
        layout->addWidget(groups);
    } else {
        groups->hide();
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < boxes.size(); ++i)
        m_series[i].visible = boxes[i]->isChecked();
    m_activeGroup = groups->currentData().toString();
    rebuild();
}

// Writes four lines: tag, diagram number, group field and hidden series. A line chart grouped by
// Region with Cost hidden gives TCHART 1, 2, Region, Cost. Commas separate the names, so a series
// name must not hold one. As only hidden names are kept, a series unknown to the stored text is
// shown.
QByteArray TChartView::storeLayoutToStream() const
{
    QStringList hidden;
    for (const TChartSeriesDef &s : m_series)
        if (!s.visible)
            hidden << s.name;
    return (QStringLiteral("TCHART 1\n%1\n%2\n%3\n").arg(int(m_diagram)).arg(m_activeGroup, hidden.join(QLatin1Char(','))))
        .toUtf8();
}

void TChartView::restoreLayoutFromStream(const QByteArray &stream)
{
    // All checks come before the first change, so a rejected text leaves the chart as it was.
    // value(1) yields an empty string for a missing line, which fails as a number.
    const QStringList lines = QString::fromUtf8(stream).split(QLatin1Char('\n'));
    bool ok = false;
    const int diagram = lines.value(1).toInt(&ok);
    if (lines.size() < 4 || lines.first() != QLatin1String("TCHART 1") || !ok || diagram < 0 || diagram > 4)
        throw LayoutError("not a chart layout");
    const QStringList hidden = lines[3].split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (TChartSeriesDef &s : m_series)
        s.visible = !hidden.contains(s.name);
    // A stored group that is no longer defined is dropped, leaving the chart ungrouped.
    m_activeGroup.clear();
    for (const TChartDataGroupDef &g : std::as_const(m_groups))
        if (g.fieldName == lines[2])
            m_activeGroup = g.fieldName;
    // Set directly rather than through setDiagram(), so there is one redraw and no diagramChanged
    // signal.
    m_diagram = ChartDiagram(diagram);
    {
        const QSignalBlocker block(m_selector);
        m_selector->setCurrentIndex(diagram);
    }
    rebuild();
}

QStringList TChartView::exportCaptions() const
{
    return QStringList{categoryCaption} + m_captions;
}

int TChartView::prepareExportRows()
{
    collect();
    return int(m_labels.size());
}

void TChartView::exportRow(int row, TExportRow &out) const
{
    out.texts = QStringList{m_labels.value(row)};
    // The empty value stands under the category, so texts and values share column positions.
    out.values = QVariantList{QVariant()};
    for (int s = 0; s < m_values.size(); ++s) {
        const double v = m_values[s].value(row);
        out.texts << valueText(v, m_currency.value(s));
        out.values << v;
    }
}

} // namespace ui
