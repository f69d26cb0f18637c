// The queue schedule road through the real windows at 1366x768 on a fresh
// demonstration company: File -> Queue Service -> "Queue Schedule" lists
// the demo's two schedules (the pick lists printed at 07:30 on weekdays,
// the hourly invoice mail switched off); Add, "Email Report" of "Invoice"
// (a name the report lookup knows), a recipient and the criterion
// "Invoice No=1002", every five minutes on Mondays, saved; the stored row
// is read back, and the schedule queued as the queue workstation's timer
// queues it gives one request through the queue settings' server
// (127.0.0.1:10025). The list and the Detail page are grabbed to /tmp to
// be looked at.
#include "roadtest.h"

#include "core/frmmain.h"
#include "core/outputhost.h"
#include "reporting/queue/frmoutputschedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using reporting::TfrmOutputSchedule;

class QueueScheduleRoadTest : public demotest::ScreenRoadTest {
protected:
    static void onScreen(QWidget *w, const char *picture)
    {
        fitsTheScreen(w);
        EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/road-queueschedule-%1.png").arg(QLatin1String(picture))));
    }
    static void showTab(TfrmOutputSchedule *f, const char *memo)
    {
        auto *tabs = f->component<QTabWidget>(QStringLiteral("pcOutputSettings"));
        QWidget *page = f->component<QWidget>(QLatin1String(memo));
        ASSERT_TRUE(tabs && page);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
                tabs->setCurrentIndex(i);
        settle();
    }
};

TEST_F(QueueScheduleRoadTest, AScheduleAddedOnTheScreenIsQueuedThroughTheQueueSettings)
{
    EXPECT_EQ(rows(QStringLiteral("select DEFAULTHOST, DEFAULTPORT from QUEUEMASTER")), QStringLiteral("127.0.0.1|10025"));
    auto *f = openFromMenu<TfrmOutputSchedule>(main->FileMenu, QStringLiteral("acOutputSchedule"),
                                               QStringLiteral("Queue Schedule"));
    ASSERT_TRUE(f);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    onScreen(f, "list");

    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    choose(f->component<QComboBox>(QStringLiteral("cbxQueueType")), QStringLiteral("Email Report"));
    settle();
    type(f->component<QWidget>(QStringLiteral("edtOutputName")), QStringLiteral("Invoice"));
    choose(f->component<QComboBox>(QStringLiteral("cbxScheduleType")), QStringLiteral("Interval"));
    settle();
    type(f->component<QWidget>(QStringLiteral("spnInterval")), QStringLiteral("5"));
    auto *monday = f->component<QCheckBox>(QStringLiteral("chbxMONDAY"));
    ASSERT_TRUE(monday);
    monday->setFocus();
    QTest::keyClick(monday, Qt::Key_Space);
    type(f->component<QWidget>(QStringLiteral("edtEmailSubject")), QStringLiteral("Your invoice"));
    showTab(f, "memRecipients");
    type(f->component<QWidget>(QStringLiteral("memRecipients")), QStringLiteral("accounts@harbour-marine.example"),
         false);
    showTab(f, "memSelectionCriteria");
    type(f->component<QWidget>(QStringLiteral("memSelectionCriteria")), QStringLiteral("Invoice No=1002"), false);
    showTab(f, "tsGeneral");
    onScreen(f, "detail");
    const int mark = messageMark();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(shownSince(mark), QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());

    const QString stored = rows(QStringLiteral(
        "select OUTPUTTYPE, OUTPUTNAME, SCHEDULETYPE, INTERVAL, MONDAY, ISACTIVE, EMAILHOST, EMAILPORT, EMAILFROM, "
        "EMAILSUBJECT, EMAILRECIPIENTS, SELECTIONCRITERIA from OUTPUTSCHEDULE where EMAILSUBJECT='Your invoice'"));
    EXPECT_EQ(stored, QStringLiteral("Email Report|Invoice|Interval|5|1|1|127.0.0.1|10025|office@demo-trading.example|"
                                     "Your invoice|accounts@harbour-marine.example|Invoice No=1002"));
    // Queued as the schedule's timer queues it.
    const QString id = rows(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where EMAILSUBJECT='Your invoice'"));
    EXPECT_TRUE(core::outputHost().QueueScheduledOutput(id));
    EXPECT_EQ(rows(QStringLiteral("select OUTPUTTYPE, OUTPUTNAME, SELECTIONCRITERIA, EMAILRECIPIENTS, EMAILHOST, "
                                  "EMAILPORT, IMAPMAILBOXNAME from OUTPUTQUEUE")),
              QStringLiteral("Email Report|Invoice|Invoice No=1002|accounts@harbour-marine.example|127.0.0.1|10025|INBOX"));

    // Back on the list: the new schedule after the demo's two.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    onScreen(f, "list-after");
}

} // namespace
