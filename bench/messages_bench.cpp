// A program left running for weeks at a counter or as a service: 100,000
// messages through the one message routine (answered as nobody is there),
// 100,000 written to the log of an unattended run and 100,000 database
// error reports from a worker thread. Prints the resident memory before and
// after, and what the records of shown messages and reports hold then.

#include "benchsupport.h"
#include "core/frmdberror.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

constexpr int kMessages = 100000;

// VmRSS of this process, in kB.
double residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Each message differs, as the texts of a long run do.
QString messageText(int i)
{
    return QStringLiteral("Item ITM%1 could not be saved: the record was changed by another user meanwhile")
        .arg(i, 7, 10, QLatin1Char('0'));
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    // The unattended run's log would be 100,000 lines on the terminal.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    // A warm-up, so the first figure holds the libraries and the heap's
    // first pages.
    for (int i = 0; i < 1000; ++i)
        core::ShowMessageDialog(messageText(i), core::MsgKind::Error, ui::BtnOK);
    ui::clearShownMessages();
    const double before = residentKb();
    QElapsedTimer took;
    took.start();

    // At the counter: every message through the routine, answered.
    for (int i = 0; i < kMessages; ++i)
        core::ShowMessageDialog(messageText(i), core::MsgKind::Error, ui::BtnOK);
    const double afterShown = residentKb();

    // A service: each written to the log.
    core::run().QueueServiceMode = true;
    for (int i = 0; i < kMessages; ++i)
        core::ShowMessageUnlessUnattended(messageText(i), core::MsgKind::Error, ui::BtnOK);
    core::run().QueueServiceMode = false;
    const double afterLogged = residentKb();

    // Database errors of the accounting link's worker: recorded, not shown.
    QThread *worker = QThread::create([] {
        for (int i = 0; i < kMessages; ++i)
            core::ShowDBError(messageText(i), false);
    });
    worker->start();
    worker->wait();
    delete worker;
    const double after = residentKb();

    bench::note("messages_rss_before", before, "kB");
    bench::note("messages_rss_after_100k_shown", afterShown, "kB");
    bench::note("messages_rss_after_100k_logged", afterLogged, "kB");
    bench::note("messages_rss_after_100k_db_errors", after, "kB");
    bench::note("messages_rss_growth_300k", after - before, "kB");
    bench::note("messages_shown_record", ui::shownMessages().size(), "messages");
    bench::note("messages_db_error_record", core::shownDBErrors().size(), "reports");
    bench::report("messages_300k_time", took.elapsed(), "ms");
    return 0;
}
