// Measures the paint of the time-line scheduler with 2,000 bars over 50
// resources, all rows on one page of a 1366 by 768 window, as a planner's
// week shows: the median of repeated paints into an image, and the read of
// the bars from their model with the layout built once per read; then the
// same bars painted in the day view of their five days.

#include "benchsupport.h"

#include "platform/ui/scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardItemModel>

#include <functional>

namespace {

constexpr int kResources = 50;
constexpr int kBars = 2000;
constexpr int kRepeats = 21;

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QDate monday(2026, 3, 2);

    QStandardItemModel resources(0, 2);
    resources.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
    for (int r = 0; r < kResources; ++r) {
        auto *key = new QStandardItem;
        key->setData(r + 1, Qt::EditRole);
        resources.appendRow({key, new QStandardItem(QStringLiteral("Resource %1").arg(r + 1))});
    }
    QStandardItemModel bars(0, 5);
    bars.setHorizontalHeaderLabels({QStringLiteral("KEY"), QStringLiteral("SUBJECT"), QStringLiteral("START"),
                                    QStringLiteral("FINISH"), QStringLiteral("RES")});
    for (int i = 0; i < kBars; ++i) {
        // Forty bars a resource over five days, eight a day of two hours
        // each, every one overlapping the next by an hour.
        const int nth = i / kResources;
        const QDateTime start(monday.addDays(nth % 5), QTime(7 + nth / 5, 0));
        QList<QStandardItem *> row;
        for (const QVariant &v : {QVariant(i + 1), QVariant(QStringLiteral("Job %1").arg(i + 1)), QVariant(start),
                                  QVariant(start.addSecs(2 * 3600)), QVariant(i % kResources + 1)}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            row << item;
        }
        bars.appendRow(row);
    }

    ui::TScheduler s;
    s.resize(1366, 768);
    s.beginUpdate();
    s.setTimeRange(monday, monday.addDays(6));
    s.setMinorUnit(ui::SchedulerUnit::Day);
    s.setMinorWidth(200);
    s.setResourcesPerPage(kResources);
    s.setResources(&resources, {.key = QStringLiteral("ID"), .name = QStringLiteral("NAME")});
    s.setEvents(&bars, {.caption = QStringLiteral("SUBJECT"),
                        .start = QStringLiteral("START"),
                        .finish = QStringLiteral("FINISH"),
                        .key = QStringLiteral("KEY"),
                        .resourceKey = QStringLiteral("RES")});
    s.endUpdate();
    if (s.events().size() != kBars)
        throw std::runtime_error("the bars were not all read");

    QImage image(s.size(), QImage::Format_ARGB32_Premultiplied);
    // The median of repeated runs, in ms.
    auto timed = [](const std::function<void()> &run) {
        std::vector<double> times;
        for (int i = 0; i < kRepeats; ++i) {
            QElapsedTimer t;
            t.start();
            run();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        return bench::median(times);
    };
    bench::report("scheduler_paint_2000_bars_50_resources", timed([&] { s.render(&image); }), "ms");
    bench::report("scheduler_read_2000_bars_50_resources", timed([&] { s.refresh(); }), "ms");

    // The day view of the five days the bars cover: a column a resource
    // and day, all 2,000 bars in sight.
    s.beginUpdate();
    s.setView(ui::SchedulerView::Day);
    s.setResourcesPerPage(0);
    s.setSelectedDays({monday, monday.addDays(1), monday.addDays(2), monday.addDays(3), monday.addDays(4)});
    s.setWorkTimeOnly(true);
    s.endUpdate();
    if (s.eventRect(s.eventIndexOf(kBars)).isEmpty())
        throw std::runtime_error("the day view does not show the last bar");
    bench::report("scheduler_dayview_paint", timed([&] { s.render(&image); }), "ms");
    return 0;
}
