/*
 * Builds a Qt Charts chart for one call, lays it out in a temporary scene and renders that scene
 * into the painter's rectangle. The size in millimetres decides the layout, and the target
 * rectangle only scales the result. The scene owns the chart, and the chart its series and axes,
 * so all of them go when the function returns.
 */
#include "chart.h"

#include "prepared.h"

#include <cmath>

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

namespace report {

void drawChart(QPainter &painter, const QRectF &target, const QString &type, const QString &title, const FontSpec &font,
               const QStringList &categories, const QVector<double> &values, const QSizeF &size)
{
    // The chart is a graphics widget: it needs the widgets' application.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || size.width() <= 0 || size.height() <= 0)
        return;
    // Millimetres to points, 72 to the inch of 25.4 mm: a width of 127 mm gives 360.
    const double w = size.width() * 72 / 25.4, h = size.height() * 72 / 25.4;
    // Texts sized in the drawing's own units (points), so that the drawing
    // scales with its rectangle on any device.
    QFont f = resolvedFont(font);
    // A size in pixels is not converted by the device's resolution, so one scene unit stays one
    // point. Qt refuses a pixel size of zero, hence the least of 1.
    f.setPixelSize(qMax(1, int(std::lround(font.size))));

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setTitle(title);
    chart->setTitleFont(f);
    chart->legend()->setFont(f);
    chart->legend()->setVisible(type == QLatin1String("pie"));
    if (type == QLatin1String("pie")) {
        auto *series = new QPieSeries;
        for (int i = 0; i < categories.size(); ++i) {
            // A category without a value counts as 0, and so does a negative value, which no slice
            // can show.
            QPieSlice *slice = series->append(categories[i], qMax(0.0, values.value(i)));
            slice->setLabelFont(f);
            slice->setLabelVisible(true);
        }
        chart->addSeries(series);
    } else {
        auto *axisX = new QBarCategoryAxis;
        axisX->append(categories);
        axisX->setLabelsFont(f);
        auto *axisY = new QValueAxis;
        axisY->setLabelsFont(f);
        double top = 0, bottom = 0;
        for (double v : values) {
            top = qMax(top, v);
            bottom = qMin(bottom, v);
        }
        // Both limits start at 0, so the axis always includes it. Values of 20 and 100 give 0 to
        // 105; no values, or only zeros, give 0 to 1, as an axis needs some length.
        axisY->setRange(bottom, top > bottom ? top * 1.05 : bottom + 1);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        QAbstractSeries *series = nullptr;
        // Any type other than "pie" and "line" is drawn as bars.
        if (type == QLatin1String("line")) {
            auto *line = new QLineSeries;
            for (int i = 0; i < values.size(); ++i)
                line->append(i, values[i]);
            series = line;
        } else {
            auto *set = new QBarSet(title);
            for (double v : values)
                *set << v;
            auto *bars = new QBarSeries;
            bars->append(set);
            series = bars;
        }
        // The series and axes must belong to the chart before they are attached to each other.
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, w, h));
    scene.setSceneRect(QRectF(0, 0, w, h));
    // The chart lays out its axes, labels and legend on posted layout
    // requests: delivered now (they alone), before the drawing.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The chart is stretched when the target's proportions differ from those of the size.
    scene.render(&painter, target, QRectF(0, 0, w, h), Qt::IgnoreAspectRatio);
    painter.restore();
}

} // namespace report
