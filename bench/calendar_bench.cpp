// The activity calendar "Activity Calendar" on an embedded company of
// 10,000 events over 200 employees (each event shared by one to three of
// them), beside the statements behind it run plainly (the "x" ratio): the
// screen opened and turned to the week view until it is drawn; and an
// event shared by 20 employees saved with its reminder upkeep (every
// resource's reminder row brought in step in one unit of work). Each
// figure is the median of several runs.
//
//     calendar_bench     embedded

#include "benchsupport.h"

#include "core/maindm.h"
#include "crm/calendar/frmactivities.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/scheduler.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// The first two sizes go into the fill's SQL and the cached company's name, and kEvents is also
// the exact number of events the opened calendar must hold.
constexpr int kEvents = 10000;
constexpr int kResources = 200;
// The saves switch between two groups of this size, employees 1-20 and 21-40, so kResources must
// be at least twice kShared.
constexpr int kShared = 20;
constexpr int kRuns = 7;

// Each call is a transaction of its own, so the employees are stored before the events that name
// them are inserted.
void exec(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// Stops the benchmark by exception when a result is wrong, so that no figure is reported for work
// that was not done. The calls stand outside the timed spans, except for the one that finds the
// meeting again.
void check(bool Holds, const std::string &What)
{
    if (!Holds)
        throw std::runtime_error(What);
}

// Employees 1 … 200 (keys 500001 …); events spread over 100 days around
// today, an hour each, of one to three employees, every fourth busy.
void fill(db::Database &d)
{
    exec(d, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                           "values (500000 + :i, 'Employee ' || lpad(:i, 3, '0'), 'Employee', 'Active'); "
                           "i = i + 1; end end")
                .arg(kResources));
    // Event 7 starts at 15:00 (8 + 7) 43 days before today (7 - 50), is not busy, and has two
    // employees, '500008,500009'. The second argument is kResources - 3, which keeps the first
    // employee at 500197 or lower, so the third one, two keys further, is still an existing
    // employee.
    exec(d, QStringLiteral("execute block as declare i integer = 1; declare r integer; declare s timestamp; begin "
                           "while (i <= %1) do begin "
                           "  r = 500001 + mod(:i, %2); "
                           "  s = dateadd(mod(:i, 100) - 50 day to current_date) + "
                           "      cast(lpad(8 + mod(:i, 9), 2, '0') || ':00:00' as time); "
                           "  insert into ACTIVITYMASTER (ACTIVITYCAPTION, ACTIVITYSTART, ACTIVITYFINISH, ACTIVITYSTATE, "
                           "    ACTIVITYRESOURCEIDS, ACTIVITYCOMPLETE) values ('Event ' || :i, :s, dateadd(1 hour to :s), "
                           "    iif(mod(:i, 4) = 0, 2, 0), decode(mod(:i, 3), 0, :r, 1, :r || ',' || (:r + 1), "
                           "    :r || ',' || (:r + 1) || ',' || (:r + 2)), 0); "
                           "  i = i + 1; end end")
                .arg(kEvents)
                .arg(kResources - 3));
}

// Runs the statements in turn and returns the total time; *Rows is the sum of the rows over all of
// them.
double timeSelects(db::Database &d, db::Transaction *Read, const QStringList &Statements, int *Rows)
{
    *Rows = 0;
    QElapsedTimer t;
    t.start();
    for (const QString &sql : Statements) {
        db::Query q(&d, sql, Read);
        // The statements come from different datasets, so a parameter is bound just where the
        // statement has it.
        if (q.hasParam(QStringLiteral("EN1")))
            q.setParam(QStringLiteral("EN1"), QStringLiteral("Employee"));
        if (q.hasParam(QStringLiteral("CURDATE")))
            q.setParam(QStringLiteral("CURDATE"), QDateTime::currentDateTime());
        q.execute();
        while (q.next()) {
            // Each column is read and thrown away, so the time includes converting the values and
            // not just moving from row to row.
            for (int c = 0; c < q.columnCount(); ++c)
                (void)q.value(c);
            ++*Rows;
        }
        q.close();
    }
    return bench::msSince(t);
}

// Showing the calendar returns nothing, so the form is fetched in a second call; null there means
// that it did not open.
crm::TfrmActivities *openCalendar()
{
    crm::ShowActivityCalendar();
    crm::TfrmActivities *c = crm::OpenActivityCalendar();
    if (!c)
        throw std::runtime_error("the calendar did not open");
    return c;
}

void closeCalendar(crm::TfrmActivities *c)
{
    c->close();
    // processEvents() does not carry out deletions posted with deleteLater(), so they are sent by
    // hand; otherwise closed screens could stay alive and burden the runs that follow. The pointer
    // must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Reports three figures under one stem: 300 ms for the screen against 200 ms for the statements
// gives a "_ratio" of 1.5.
void reportBeside(const char *Name, double Screen, double Statements)
{
    const std::string name(Name);
    bench::report(Name, Screen, "ms");
    bench::report((name + "_statements").c_str(), Statements, "ms");
    bench::report((name + "_ratio").c_str(), Screen / Statements, "x");
}

void benchOn(const QString &Folder)
{
    const QString path = Folder + QStringLiteral("/calendar.fdb");
    bench::cachedCompany(path, QStringLiteral("calendar-%1-%2").arg(kEvents).arg(kResources), [](const QString &File) {
        bench::makeItemsCompany(File, 0, false);
        bench::fillCompany(File, fill);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;
    db::Transaction *read = dm.ReadTransaction;

    // --- (1) opened and turned to the week view, until drawn
    std::vector<double> opens;
    QStringList statements;
    int events = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        crm::TfrmActivities *c = openCalendar();
        const double opened = bench::msSince(t);
        c->mnuWeek->trigger();
        // The readings are cumulative on one clock, so the printout subtracts them: 200, 260 and
        // 300 ms mean 200 to open, 60 to turn and 40 to draw.
        const double turned = bench::msSince(t);
        // repaint() draws at once, where update() would merely queue the drawing; the events
        // handled next are still part of the sample.
        c->Scheduler->repaint();
        QCoreApplication::processEvents();
        opens.push_back(bench::msSince(t));
        std::printf("# run %d: opened and shown %.1f ms, week view %.1f ms, drawn %.1f ms\n", i, opened,
                    turned - opened, opens.back() - turned);
        events = int(c->Scheduler->events().size());
        // The calendar is expected to hold all the events and not just those of the week shown.
        check(events == kEvents, "the calendar read " + std::to_string(events) + " events");
        check(c->Scheduler->view() == ui::SchedulerView::Week, "the week view is not shown");
        // The SQL is copied from the live datasets in the first run, because the form is gone by
        // the time the statements are timed alone.
        if (i == 0)
            statements = {c->qryMaster_->selectSql(), c->qryResources_->selectSql(), c->qryOverdue_->selectSql()};
        closeCalendar(c);
    }
    std::vector<double> plain;
    int rows = 0;
    for (int i = 0; i < kRuns; ++i)
        plain.push_back(timeSelects(d, read, statements, &rows));
    std::printf("# the plain statements read %d rows\n", rows);
    reportBeside("calendar_week_view_open", bench::median(opens), bench::median(plain));

    // --- (2) an event shared by 20 employees saved with its reminders;
    // each run moves it to the other half of the employees (every reminder
    // row changes)
    crm::TfrmActivities *c = openCalendar();
    QCoreApplication::processEvents();
    std::vector<double> saves;
    // Zero means that the meeting does not exist yet: the first run inserts it, and the later ones
    // edit the same row.
    qint64 id = 0;
    for (int i = 0; i < kRuns; ++i) {
        QStringList ids;
        // Even runs take employees 500001 to 500020, odd runs 500021 to 500040, so no employee
        // stays on from one save to the next.
        for (int k = 0; k < kShared; ++k)
            ids << QString::number(500001 + (i % 2) * kShared + k);
        QElapsedTimer t;
        t.start();
        if (id == 0) {
            c->qryMaster_->append();
            c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYCAPTION")).setValue(QStringLiteral("Staff meeting"));
            c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYSTART"))
                .setValue(QDateTime(QDate::currentDate(), QTime(8, 0)));
            c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYFINISH"))
                .setValue(QDateTime(QDate::currentDate(), QTime(9, 0)));
        } else {
            // The dataset may stand on another row by now, so the meeting is found by its key
            // before it is edited.
            check(c->qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), id), "the meeting is gone");
            c->qryMaster_->edit();
        }
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYRESOURCEIDS")).setValue(ids.join(QLatin1Char(',')));
        c->qryMaster_->post();
        id = c->FSavedEvent;
        // With the timer stopped and the upkeep called directly, the reminder work falls inside
        // the timed span instead of waiting for a later turn of the event loop.
        c->tmrReminders->stop();
        c->RunReminderUpkeep();
        saves.push_back(bench::msSince(t));
        int held = 0;
        // Counted in a separate transaction after the clock is read, so it sees what was
        // committed. Exactly 20 also shows that the previous group's rows are gone; had they
        // stayed, there would be 40.
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            held = db::selectValue(d, QStringLiteral("select count(*) from ACTIVITYREMINDERS where ACTIVITYID = :A"),
                                   {{QStringLiteral("A"), id}}, &tr)
                       .toInt();
        });
        check(held == kShared, "the meeting has " + std::to_string(held) + " reminders");
    }
    bench::report("calendar_shared_event_save", bench::median(saves), "ms");
    closeCalendar(c);
    read->commit();
    d.close();
    // The module is a local of this function, so the global pointer is cleared before the module
    // is destroyed; the calendar, the read transaction and the database are closed ahead of it.
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
