// The activity calendar on the real screen: the reminder rows kept in step
// with an event's resources, the layout with its resource lines, the
// overdue list, the defaults of a new event, the resource types and the
// mailed exports.
#include "crmtest.h"

#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/standins.h"
#include "crm/calendar/frmactivities.h"
#include "platform/db/dataset.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/schedulereditor.h"
#include "platform/ui/verticalgrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using crm::TfrmActivities;

// Resource keys of the fixture.
constexpr qint64 kSam = 9101, kAna = 9102, kLee = 9103, kMo = 9104, kKim = 9105, kBagger = 9106, kRoom = 9107,
                 kOld = 9108;

// Every test below gets a fresh set of resources, a known user and a mail hook before a calendar
// opens. The helpers write rows through SQL, drive the real screen and read back what was
// committed, so a test compares stored rows with what the screen shows. A test may end with its
// calendar still open, because TearDown closes it.
class CalendarTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first and the base TearDown last, so the fixture's own rows, mail
        // hook and window live entirely inside the base's lifetime.
        CrmTest::SetUp();
        const QString user = core::run().CurrentUserName;
        // The user row is added only when it does not exist yet. The layout is stored on that row,
        // so without it the updates of SCHEDULELAYOUT would match nothing and the layout test
        // would read back an empty text.
        if (committed(QStringLiteral("select count(*) from USERMASTER where USERNAME = :U"), {{QStringLiteral("U"), user}})
                .toInt()
            == 0)
            exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL) values (:U, 1)"), {{QStringLiteral("U"), user}});
        // Closing the calendar saves a layout for this user, and an opened one takes its order and
        // visibility from it. Clearing it lets each test start from the default arrangement.
        exec(QStringLiteral("update USERMASTER set SCHEDULELAYOUT = null where USERNAME = :U"), {{QStringLiteral("U"), user}});
        // The rows cover the cases the type filter must tell apart: Mo Driver has no status and
        // still counts as active, Room 1 is active without a type, and Old Hand is an inactive
        // employee who appears in none of the expected lists. A nullptr here stands for a null
        // column.
        const struct {
            qint64 id;
            const char *name, *type, *status;
        } resources[] = {
            {kSam, "Sam Fitter", "Employee", "Active"}, {kAna, "Ana Desk", "Employee", "Active"},
            {kLee, "Lee Clerk", "Employee", "Active"},  {kMo, "Mo Driver", "Employee", nullptr},
            {kKim, "Kim Sales", "Employee", "Active"},  {kBagger, "BAGGER", "Asset", "Active"},
            {kRoom, "Room 1", nullptr, "Active"},        {kOld, "Old Hand", "Employee", "InActive"},
        };
        for (const auto &r : resources)
            exec(QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                                "values (:ID, :N, :T, :S)"),
                 {{QStringLiteral("ID"), r.id},
                  {QStringLiteral("N"), QLatin1String(r.name)},
                  {QStringLiteral("T"), r.type ? QVariant(QLatin1String(r.type)) : QVariant()},
                  {QStringLiteral("S"), r.status ? QVariant(QLatin1String(r.status)) : QVariant()}});
        // Mails are recorded instead of sent, keeping only the subject and the attachment paths.
        // The lambda holds this fixture's pointer, so it must be taken out again before the
        // fixture goes.
        coretest::standIns().SendEmailThroughClient = [this](const QString &subject, const QString &, const QString &,
                                                             bool, bool, const QStringList &attachments,
                                                             const QStringList &, const QString &) {
            mails << std::pair{subject, attachments};
        };
        refreshReads();
    }

    void TearDown() override
    {
        // The calendar is closed while the mail hook and the base fixture are still in place,
        // since closing writes the layout to the database. With no calendar open the call gives
        // null and the step is skipped.
        if (TfrmActivities *c = crm::OpenActivityCalendar())
            closeCalendar(c);
        // An empty function replaces the lambda, which would otherwise keep pointing to a
        // destroyed fixture.
        coretest::standIns().SendEmailThroughClient = {};
        CrmTest::TearDown();
    }

    // Writes one event straight to the table, past the screen and the defaults it applies on save,
    // so state and label stay as given. The ids are comma-separated resource keys; an empty text
    // is stored as null, which makes the event nobody's. The caption follows from the id: 701
    // becomes "Event 701".
    void event(qint64 id, const QDateTime &start, const QDateTime &finish, int state, int complete,
               const QString &ids = QString())
    {
        exec(QStringLiteral("insert into ACTIVITYMASTER (SYSUNIQUEID, ACTIVITYCAPTION, ACTIVITYSTART, ACTIVITYFINISH, "
                            "ACTIVITYSTATE, ACTIVITYCOMPLETE, ACTIVITYRESOURCEIDS) values (:ID, :C, :S, :F, :ST, :X, :R)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("C"), QStringLiteral("Event %1").arg(id)},
              {QStringLiteral("S"), start},
              {QStringLiteral("F"), finish},
              {QStringLiteral("ST"), state},
              {QStringLiteral("X"), complete},
              {QStringLiteral("R"), ids.isEmpty() ? QVariant() : QVariant(ids)}});
        refreshReads();
    }

    // Returns null when no window came up, so callers assert on the result before using it. Rows a
    // test wants to see on first display are written before this call.
    TfrmActivities *openCalendar()
    {
        refreshReads();
        crm::ShowActivityCalendar();
        TfrmActivities *c = crm::OpenActivityCalendar();
        if (!c)
            return nullptr;
        // A fixed size gives the tests that click or compare rectangles the same geometry on every
        // run.
        c->resize(1366, 768);
        QTest::qWait(150); // the extra lines' timer
        return c;
    }

    // The pointer must not be used after this call, as the window may be gone by then.
    void closeCalendar(TfrmActivities *c)
    {
        c->close();
        // Deletions asked for with deleteLater wait for an event loop, and processEvents alone
        // does not carry them out here. Sending the DeferredDelete events by hand finishes them,
        // so that a following openCalendar does not meet the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        refreshReads();
    }

    // Gives the names with exactly one reminder row for the event, in the fixed alphabetical order
    // of the probe list and not in the order of the event's keys. Duplicates and unexpected names
    // show up through the total: two rows for Sam alone leave him out and yield "(2 rows)", and a
    // single row for Lee yields "(1 rows)".
    QStringList reminders(qint64 activity) const
    {
        QStringList names;
        const QVariant count = committed(QStringLiteral("select count(*) from ACTIVITYREMINDERS where ACTIVITYID = :A"),
                                         {{QStringLiteral("A"), activity}});
        for (const char *name : {"Ana Desk", "BAGGER", "Sam Fitter"})
            if (committed(QStringLiteral("select count(*) from ACTIVITYREMINDERS where ACTIVITYID = :A and "
                                         "RESOURCENAME = :N"),
                          {{QStringLiteral("A"), activity}, {QStringLiteral("N"), QLatin1String(name)}})
                    .toInt()
                == 1)
                names << QLatin1String(name);
        // The total is compared before anything is appended, while the list still holds nothing
        // but names with one row each.
        if (count.toInt() != names.size())
            names << QStringLiteral("(%1 rows)").arg(count.toInt());
        return names;
    }

    // Reads the names in display order: orderedResources gives indexes into resources(), whose own
    // order may differ. Hidden resources are included; visibleResources is the list without them.
    static QStringList listed(TfrmActivities *c)
    {
        QStringList names;
        for (int r : c->Scheduler->orderedResources())
            names << c->Scheduler->resources().at(r).name;
        return names;
    }

    // Walks the calendar's own overdue dataset and leaves its cursor at the end, so a test that
    // needs a current row must locate it afterwards. The captions are sorted because only the
    // membership is of interest.
    static QStringList overdue(TfrmActivities *c)
    {
        QStringList captions;
        db::SqlDataSet *q = c->qryOverdue_;
        for (q->first(); !q->eof(); q->next())
            captions << q->fieldByName(QStringLiteral("ACTIVITYCAPTION")).asString();
        captions.sort();
        return captions;
    }

    QString storedLayout() const
    {
        const QVariant v = committed(QStringLiteral("select SCHEDULELAYOUT from USERMASTER where USERNAME = :U"),
                                     {{QStringLiteral("U"), core::run().CurrentUserName}});
        // The column may arrive as text or as bytes. Both are brought to UTF-8 bytes first, so one
        // decoding serves for either; a null layout gives an empty text.
        return QString::fromUtf8(v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray());
    }

    // Looks a menu item up by object name, in the menu's own level only, and gives null when there
    // is none. The text would not do as a key: the mail and export menus carry the same captions,
    // such as "as XML".
    static QAction *item(QMenu *menu, const char *name)
    {
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }

    // One entry per mail, in the order of sending: the subject and its attachments. A test that
    // checks a second action clears the list first.
    QList<std::pair<QString, QStringList>> mails;
};

// Follows one event through three saves on the calendar's own dataset: two resources, one
// resource, and an unrelated change. Each save is followed by a wait, because the reminders are
// brought in line after the post and not within it.
TEST_F(CalendarTest, RemindersFollowTheEventsResources)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    db::SqlDataSet *events = c->qryMaster_;
    events->append();
    const QDateTime start(QDate::currentDate().addDays(1), QTime(9, 0));
    events->fieldByName(QStringLiteral("ACTIVITYCAPTION")).setValue(QStringLiteral("Site visit"));
    events->fieldByName(QStringLiteral("ACTIVITYSTART")).setValue(start);
    events->fieldByName(QStringLiteral("ACTIVITYFINISH")).setValue(start.addSecs(3600));
    events->fieldByName(QStringLiteral("ACTIVITYRESOURCEIDS")).setValue(QStringLiteral("9101,9102"));
    events->post();
    // The key was not set by the test, so a value other than 0 shows that it was assigned on the
    // way through append and post.
    const qint64 id = events->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
    ASSERT_NE(id, 0);
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYRESOURCEIDS from ACTIVITYMASTER where SYSUNIQUEID = :ID"),
                        {{QStringLiteral("ID"), id}})
                  .toString(),
              QStringLiteral("9101,9102"));
    // The upkeep runs once its timer fires after the save.
    QTest::qWait(450);
    EXPECT_EQ(reminders(id), (QStringList{QStringLiteral("Ana Desk"), QStringLiteral("Sam Fitter")}));
    // The event is both resources'.
    const int shown = c->Scheduler->eventIndexOf(id);
    ASSERT_GE(shown, 0);
    // The stored text "9101,9102" reaches the scheduler as a list of two keys, which lets a single
    // event stand with both resources.
    EXPECT_EQ(c->Scheduler->events().at(shown).resourceKey.toList().size(), 2);

    // Ana taken off: her reminder goes, Sam's stays.
    ASSERT_TRUE(events->locate(QStringLiteral("SYSUNIQUEID"), id));
    // An edit acts on whichever row is current, so each one is preceded by a locate on the event's
    // key.
    events->edit();
    // A single resource is given as a plain number here, not as text; the upkeep must read 9101
    // alone just as it reads a comma-separated list.
    events->fieldByName(QStringLiteral("ACTIVITYRESOURCEIDS")).setValue(QVariant(kSam));
    events->post();
    QTest::qWait(450);
    EXPECT_EQ(reminders(id), QStringList{QStringLiteral("Sam Fitter")});

    // Saved again unchanged: nothing added.
    ASSERT_TRUE(events->locate(QStringLiteral("SYSUNIQUEID"), id));
    // Changing only the location gives the post something to write while the resources stay the
    // same. Had the upkeep inserted Sam a second time, the helper would answer "(2 rows)" in place
    // of his name.
    events->edit();
    events->fieldByName(QStringLiteral("ACTIVITYLOCATION")).setValue(QStringLiteral("Quay 3"));
    events->post();
    QTest::qWait(450);
    EXPECT_EQ(reminders(id), QStringList{QStringLiteral("Sam Fitter")});
}

// Works in two rounds: the first close shows the format in which the layout is saved, the second
// opening shows how an edited layout is read. The stored text is the only thing passed between
// them.
TEST_F(CalendarTest, LayoutKeepsTheResourceLinesAndAFarPositionGoesLast)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    // Employees only at first, in the order they were made.
    EXPECT_EQ(listed(c), (QStringList{QStringLiteral("Sam Fitter"), QStringLiteral("Ana Desk"),
                                      QStringLiteral("Lee Clerk"), QStringLiteral("Mo Driver"),
                                      QStringLiteral("Kim Sales")}));
    closeCalendar(c);
    const QString layout = storedLayout();
    // The lines are parted by a bare carriage return. The checks below compare whole lines, so a
    // line feed left at the start of a line would make them fail.
    const QStringList lines = layout.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.contains(QStringLiteral("[ADDINFO]"))) << layout.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Resource_Sam Fitter=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ResourceIndex_Sam Fitter=0")));
    // Positions count from 0, so the last of five employees is at 4.
    EXPECT_TRUE(lines.contains(QStringLiteral("ResourceIndex_Kim Sales=4")));
    // Every visibility line comes before the first position line.
    const int lastShown = int(lines.lastIndexOf(QRegularExpression(QStringLiteral("Resource_.*"))));
    // The two patterns cannot catch each other's lines, since "Resource_" needs the underscore
    // where "ResourceIndex_" has an "I". If no position line existed, this would be -1 and the
    // comparison below would fail too.
    const int firstPosition = int(lines.indexOf(QRegularExpression(QStringLiteral("ResourceIndex_.*"))));
    EXPECT_GE(lastShown, 0);
    EXPECT_LT(lastShown, firstPosition);

    // Sam stored at 7 (last when more were listed), the others before him,
    // and Lee hidden: with five listed now, Sam goes last.
    QString changed = layout;
    // After these replacements the stored positions are Ana 0, Lee 1, Mo 2, Kim 3 and Sam 7. Five
    // resources fill places 0 to 4, so 7 lies beyond the end and must settle at 4.
    const char *positions[][2] = {{"Sam Fitter=0", "Sam Fitter=7"}, {"Ana Desk=1", "Ana Desk=0"},
                                  {"Lee Clerk=2", "Lee Clerk=1"},   {"Mo Driver=3", "Mo Driver=2"},
                                  {"Kim Sales=4", "Kim Sales=3"}};
    for (const auto &p : positions)
        changed.replace(QStringLiteral("ResourceIndex_") + QLatin1String(p[0]),
                        QStringLiteral("ResourceIndex_") + QLatin1String(p[1]));
    // This touches the visibility line only. The position line now also reads "Lee Clerk=1", but
    // it begins with "ResourceIndex_" and so does not match.
    changed.replace(QStringLiteral("Resource_Lee Clerk=1"), QStringLiteral("Resource_Lee Clerk=0"));
    // The changed layout is written while no calendar is open, because closing one saves its own
    // arrangement over this column.
    exec(QStringLiteral("update USERMASTER set SCHEDULELAYOUT = :L where USERNAME = :U"),
         {{QStringLiteral("L"), changed.toUtf8()}, {QStringLiteral("U"), core::run().CurrentUserName}});
    c = openCalendar();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(listed(c), (QStringList{QStringLiteral("Ana Desk"), QStringLiteral("Lee Clerk"),
                                      QStringLiteral("Mo Driver"), QStringLiteral("Kim Sales"),
                                      QStringLiteral("Sam Fitter")}));
    QStringList visible;
    for (int r : c->Scheduler->visibleResources())
        visible << c->Scheduler->resources().at(r).name;
    // Hiding Lee takes him out of the visible rows but not out of the order: five are listed above
    // and four are visible.
    EXPECT_FALSE(visible.contains(QStringLiteral("Lee Clerk")));
    EXPECT_EQ(visible.size(), 4);
}

// Of the four events just one fulfils all conditions: finished in the past, busy (state 2) and not
// complete. Each of the others misses a single condition, so a failure points to the one that was
// not applied.
TEST_F(CalendarTest, OverdueListsPastBusyEventsOnly)
{
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(10, 0));
    event(701, yesterday, yesterday.addSecs(3600), 2, 0, QString::number(kSam)); // busy: overdue
    event(702, yesterday, yesterday.addSecs(3600), 0, 0, QString::number(kSam)); // free
    event(703, yesterday, yesterday.addSecs(3600), 2, 1, QString::number(kSam)); // complete
    const QDateTime tomorrow = yesterday.addDays(2);
    event(704, tomorrow, tomorrow.addSecs(3600), 2, 0, QString::number(kSam)); // not finished yet
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(overdue(c), QStringList{QStringLiteral("Event 701")});
    // The complete event is not on the calendar at all.
    EXPECT_LT(c->Scheduler->eventIndexOf(703), 0);
    // The free event of yesterday is still drawn on the calendar; its state only keeps it out of
    // the overdue list.
    EXPECT_GE(c->Scheduler->eventIndexOf(702), 0);

    // Clicking it moves the two selected days to start on its day.
    const QDate today = QDate::currentDate();
    // The selection starts away from the event, on two days, so that both the move and the kept
    // length can be seen: today+3 and today+4 become yesterday and today.
    c->Scheduler->setSelectedDays({today.addDays(3), today.addDays(4)});
    // The click handler works on the current row of the overdue dataset, and the overdue helper
    // above has left that at its end.
    ASSERT_TRUE(c->qryOverdue_->locate(QStringLiteral("SYSUNIQUEID"), 701));
    c->OverdueRowClicked();
    EXPECT_EQ(c->Scheduler->selectedDays(), (QList<QDate>{yesterday.date(), yesterday.date().addDays(1)}));
    EXPECT_EQ(c->Scheduler->selectedEvent(), c->Scheduler->eventIndexOf(701));
}

// Posts events directly to the dataset, without the editor, so the defaults checked here are those
// applied when the row is saved.
TEST_F(CalendarTest, NewEventDefaults)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const QDate day = QDate::currentDate().addDays(2);
    // Colours are stored as one number with red in the lowest byte, then green, then blue: 132 +
    // 40448 + 14942208 = 14982788.
    const int defaultColour = 132 + 158 * 256 + 228 * 65536;
    // The label is what goes in; state, colour and complete are what must be stored. A null label
    // means that the user chose none.
    struct Case {
        const char *caption;
        QDateTime start, finish;
        QVariant label;
        int state, colour, complete;
    };
    const Case cases[] = {
        // A whole day is busy; no label takes the calendar's colour.
        {"All day", day.startOfDay(), day.addDays(1).startOfDay(), QVariant(), 2, defaultColour, 0},
        // A timed event keeps its state; a label of its own stays.
        {"Timed", QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)), 255, 0, 255, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.caption);
        c->qryMaster_->append();
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYCAPTION")).setValue(QLatin1String(k.caption));
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYSTART")).setValue(k.start);
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYFINISH")).setValue(k.finish);
        // Both cases go in as state 0, so the 2 expected for the whole day can only come from the
        // save. It runs from midnight to the next midnight, while the timed one lasts from 9 to 10
        // and keeps its 0.
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYSTATE")).setValue(0);
        c->qryMaster_->fieldByName(QStringLiteral("ACTIVITYLABELCOLOR")).setValue(k.label);
        c->qryMaster_->post();
        refreshReads();
        // The rows are found by caption, which differs between the cases; the loop needs no key
        // from the dataset.
        const QVariantMap key{{QStringLiteral("C"), QLatin1String(k.caption)}};
        EXPECT_EQ(committed(QStringLiteral("select ACTIVITYSTATE from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key)
                      .toInt(),
                  k.state);
        EXPECT_EQ(committed(QStringLiteral("select ACTIVITYLABELCOLOR from ACTIVITYMASTER where ACTIVITYCAPTION = :C"),
                            key)
                      .toInt(),
                  k.colour);
        EXPECT_EQ(committed(QStringLiteral("select ACTIVITYCOMPLETE from ACTIVITYMASTER where ACTIVITYCAPTION = :C"),
                            key)
                      .toInt(),
                  k.complete);
    }
}

// The cases run one after the other on the same calendar, so each filter run must replace the list
// left by the one before.
TEST_F(CalendarTest, ResourceTypesAndBothReleased)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const QStringList employees{QStringLiteral("Sam Fitter"), QStringLiteral("Ana Desk"), QStringLiteral("Lee Clerk"),
                                QStringLiteral("Mo Driver"), QStringLiteral("Kim Sales")};
    struct Case {
        const char *name;
        bool employee, asset;
        QStringList names;
    };
    // "neither" has to stay the last case, because the checks after the loop rely on the button
    // state it leaves. Old Hand is expected in none of them, being inactive, and Room 1 only where
    // the type does not matter.
    const Case cases[] = {
        {"assets only", false, true, {QStringLiteral("BAGGER")}},
        {"both", true, true, employees + QStringList{QStringLiteral("BAGGER")}},
        // Neither: both pressed and every active resource, of a type or none.
        {"neither", false, false, employees + QStringList{QStringLiteral("BAGGER"), QStringLiteral("Room 1")}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        c->mnuEmployee->setChecked(k.employee);
        c->mnuAsset->setChecked(k.asset);
        // The filter is run once both buttons have their new state, so it does not work from a
        // half-changed pair.
        c->RunResourceFilter();
        // Which resources are listed; their order is the user's arrangement.
        QStringList names = listed(c), expected = k.names;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    // The last case released both buttons, so finding them pressed shows that the filter itself
    // set them back.
    EXPECT_TRUE(c->mnuEmployee->isChecked());
    EXPECT_TRUE(c->mnuAsset->isChecked());
}

// Covers both ways out of the calendar: the mail menu, which hands its files to the recorded mail
// call, and the export menu, which asks for a file name and sends no mail.
TEST_F(CalendarTest, MailedXmlTravelsWithItsStyleSheetAndACancelledExportSendsNothing)
{
    const QDateTime start(QDate::currentDate(), QTime(10, 0));
    event(711, start, start.addSecs(3600), 2, 0, QString::number(kSam));
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    QAction *xml = item(c->mnuEmail, "mnuEmailXML");
    ASSERT_NE(xml, nullptr);
    xml->trigger();
    // The mail is recorded before trigger returns, so no wait is needed. The sizes are asserted,
    // not just expected, because the lines that follow index into the lists.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].first, QStringLiteral("XML Document Attached"));
    ASSERT_EQ(mails[0].second.size(), 2) << mails[0].second.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(mails[0].second[0].endsWith(QLatin1String(".xml")));
    // The document comes first and its style sheet second, under the same base name in a different
    // extension.
    EXPECT_EQ(QFileInfo(mails[0].second[1]).completeBaseName(), QFileInfo(mails[0].second[0]).completeBaseName());
    EXPECT_TRUE(mails[0].second[1].endsWith(QLatin1String(".xsl")));
    QFile sheet(mails[0].second[1]);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sheet.readAll().contains("xsl:stylesheet"));

    mails.clear();
    QAction *csv = item(c->mnuExport, "mnuExportCSV");
    ASSERT_NE(csv, nullptr);
    {
        // An empty file name is the answer of a cancelled dialog. The answer object is held in a
        // block of its own so that it ends before the next one is set up.
        coretest::FileDialogAnswer cancel{QString()};
        csv->trigger();
    }
    EXPECT_TRUE(mails.isEmpty());
    const QString file = QDir(testsupport::scratchDir()).filePath(QStringLiteral("activities.csv"));
    {
        coretest::FileDialogAnswer choose{file};
        csv->trigger();
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The caption in the file shows that the export wrote the event's data and not merely an empty
    // file.
    EXPECT_TRUE(written.readAll().contains("Event 711"));
    EXPECT_TRUE(mails.isEmpty());
}

// Opens the screen through the registered routine names instead of openCalendar, which is why the
// wait for the timer is repeated here and the window keeps the size it chose itself.
TEST_F(CalendarTest, OneWindowAndItsMenus)
{
    const QDateTime start(QDate::currentDate(), QTime(11, 0));
    event(731, start, start.addSecs(3600), 2, 0);                         // nobody's
    event(732, start, start.addSecs(3600), 2, 0, QString::number(kSam)); // Sam's
    // The main module's action calls "ShowActivities".
    crm::RegisterActivityCalendarScreen();
    refreshReads();
    core::CallOpenRoutine(QStringLiteral("ShowActivities"), {});
    TfrmActivities *c = crm::OpenActivityCalendar();
    ASSERT_NE(c, nullptr);
    QTest::qWait(150);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Activity Calendar"));
    // The second routine name must bring back the window already open; the pointer is compared and
    // then the top-level windows are counted, so a second one beside it would also be noticed.
    core::CallOpenRoutine(QStringLiteral("ShowActivityCalendar"), {});
    EXPECT_EQ(crm::OpenActivityCalendar(), c);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget *w) { return qobject_cast<TfrmActivities *>(w) != nullptr; }),
              1);
    // An event of no resource shows in every row with the first picture.
    EXPECT_EQ(c->Scheduler->imageOf(c->Scheduler->events().at(c->Scheduler->eventIndexOf(731))), 0);
    // Sam's event has a resource and therefore no picture, which is -1; index 0 above is the only
    // picture in the list.
    EXPECT_EQ(c->Scheduler->imageOf(c->Scheduler->events().at(c->Scheduler->eventIndexOf(732))), -1);
    EXPECT_EQ(c->Scheduler->eventImages().size(), 1);
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::Day);
    EXPECT_EQ(c->mnuGoToDate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    // Separators and entries without text are skipped, leaving the captions in menu order for the
    // comparisons below.
    const auto texts = [](QMenu *m) {
        QStringList t;
        for (QAction *a : m->actions())
            if (!a->isSeparator() && !a->text().isEmpty())
                t << a->text();
        return t;
    };
    EXPECT_EQ(texts(c->mnuPrint), (QStringList{QStringLiteral("Preview"), QStringLiteral("Printer")}));
    const QStringList formats{QStringLiteral("as PDF"), QStringLiteral("as XLS"), QStringLiteral("as HTML"),
                              QStringLiteral("as XML"), QStringLiteral("as CSV")};
    EXPECT_EQ(texts(c->mnuEmail), formats);
    EXPECT_EQ(texts(c->mnuExport), formats);
    EXPECT_EQ(texts(c->mnuView), (QStringList{QStringLiteral("Day"), QStringLiteral("Working Days"),
                                              QStringLiteral("Week"), QStringLiteral("Month"),
                                              QStringLiteral("Time Line"), QStringLiteral("Goto Date"),
                                              QStringLiteral("View Position")}));
    // "Week" then "Day" comes back to the day first selected.
    const QDate day = QDate::currentDate().addDays(10);
    // A day ten days ahead is used, so falling back to today, or to the first day of that week,
    // would not pass for the selected day except where the two coincide.
    c->Scheduler->setSelectedDays({day});
    c->mnuWeek->trigger();
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::Week);
    c->mnuDay->trigger();
    EXPECT_EQ(c->Scheduler->view(), ui::SchedulerView::Day);
    EXPECT_EQ(c->Scheduler->selectedDays(), QList<QDate>{day});
    // These limits test the window's own choice of size, as nothing in this test resizes it.
    EXPECT_LE(c->width(), 1366);
    EXPECT_LE(c->height(), 768);
}

} // namespace

namespace {

// Runs Work on the event editor once it is shown (modal), then closes it
// with OK or Cancel.
void onEventEditor(const std::function<void(ui::TSchedulerEventEditor &)> &Work, bool Ok)
{
    // The timer has to be started before the editor is opened, since that call does not return
    // until the editor closes. It lives on the heap because this function returns first, and it
    // fires inside the editor's own event loop.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // Work is captured by copy: the function passed in is usually a temporary that is gone when
    // the timer first fires.
    QObject::connect(poll, &QTimer::timeout, [poll, Work, Ok] {
        auto *editor = qobject_cast<ui::TSchedulerEventEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        // The timer is stopped before Work runs. Work may process events itself, as tick does, and
        // a timer still running would then start the same work again inside the first.
        poll->stop();
        poll->deleteLater();
        Work(*editor);
        // Pending events are handled before the editor closes, so what Work typed and clicked has
        // taken effect. OK goes through the real button; the other way is reject, on which the
        // editor may still ask about unsaved changes.
        QCoreApplication::processEvents();
        if (Ok)
            editor->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        else
            editor->reject();
    });
    poll->start();
}

// Toggles the named entry's box: a click on a ticked one clears it, so the caller has to know its
// state. A failed assertion leaves this function only, not the calling test.
void tick(QListWidget *List, const QString &Name)
{
    const QList<QListWidgetItem *> items = List->findItems(Name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << Name.toStdString();
    // The item's rectangle is in viewport coordinates, so the click is sent to the viewport and
    // not to the list widget.
    const QRect r = List->visualItemRect(items[0]);
    // The box at the item's left edge.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    QCoreApplication::processEvents();
}

// One event goes through the editor three times: created for two employees, edited down to one,
// and changed but cancelled. The editor's work is prepared before each NewEvent or EditEvent,
// because both calls block until it has closed.
TEST_F(CalendarTest, AnEventTypedIntoTheEditorForTwoEmployeesGivesTwoReminders)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    c->mnuWeek->trigger();
    // The selected resource is ticked in a new event from the start. Only Ana is ticked by hand,
    // yet "9101,9102" is expected.
    c->Scheduler->setSelectedResource(c->Scheduler->resourceIndexOf(kSam));
    onEventEditor(
        [](ui::TSchedulerEventEditor &e) {
            e.edtSubject->setFocus();
            QTest::keyClicks(e.edtSubject, QStringLiteral("Pump survey"));
            QTest::keyClicks(e.edtLocation, QStringLiteral("Quay 3"));
            tick(e.clbResources, QStringLiteral("Ana Desk"));
        },
        true);
    // True means that the editor was left with OK and the event was saved; the cancelled edit
    // further down expects false.
    ASSERT_TRUE(c->NewEvent());
    refreshReads();
    const QVariantMap key{{QStringLiteral("C"), QStringLiteral("Pump survey")}};
    const qint64 id =
        committed(QStringLiteral("select SYSUNIQUEID from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key).toLongLong();
    ASSERT_NE(id, 0);
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYRESOURCEIDS from ACTIVITYMASTER where SYSUNIQUEID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("9101,9102"));
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYLOCATION from ACTIVITYMASTER where SYSUNIQUEID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Quay 3"));
    QTest::qWait(450);
    EXPECT_EQ(reminders(id), (QStringList{QStringLiteral("Ana Desk"), QStringLiteral("Sam Fitter")}));
    // Shown in both employees' columns of the week.
    const int shown = c->Scheduler->eventIndexOf(id);
    ASSERT_GE(shown, 0);

    // Opened again and Ana taken off: her reminder goes; the contact the
    // editor does not show travels unchanged.
    exec(QStringLiteral("update ACTIVITYMASTER set ACTIVITYCONTACTNAME = 'Harbour Marine desk' where SYSUNIQUEID = :I"),
         {{QStringLiteral("I"), id}});
    // The contact was written past the dataset, so it is opened again to hold that value when the
    // event is edited.
    c->qryMaster_->reopen();
    // Ana's box is ticked when the editor opens, so the same click that added her before now takes
    // her off.
    onEventEditor([](ui::TSchedulerEventEditor &e) { tick(e.clbResources, QStringLiteral("Ana Desk")); }, true);
    // The index is looked up by key once more, as reopening the dataset may have changed the order
    // of the events.
    ASSERT_TRUE(c->EditEvent(c->Scheduler->eventIndexOf(id)));
    QTest::qWait(450);
    EXPECT_EQ(reminders(id), QStringList{QStringLiteral("Sam Fitter")});
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYCONTACTNAME from ACTIVITYMASTER where SYSUNIQUEID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Harbour Marine desk"));

    // Cancelled, the changes not kept: nothing written.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        // Only the question about pending changes is answered with No; other messages get OK, so
        // that none of them holds up the test.
        return r.text == QStringLiteral("Do you wish to save pending changes?") ? int(ui::mrNo) : int(ui::mrOk);
    });
    onEventEditor([](ui::TSchedulerEventEditor &e) { QTest::keyClicks(e.edtSubject, QStringLiteral(" changed")); },
                  false);
    EXPECT_FALSE(c->EditEvent(c->Scheduler->eventIndexOf(id)));
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYCAPTION from ACTIVITYMASTER where SYSUNIQUEID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Pump survey"));
}

// The same defaults as for a directly posted event, this time reached through the editor's
// controls.
TEST_F(CalendarTest, AnAllDayEventFromTheEditorIsBusyAndTakesTheCalendarsColour)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const QDate day = QDate::currentDate().addDays(3);
    // The new event starts on the selected day, which is why the expected times can be worked out
    // from it without typing a date.
    c->Scheduler->setSelectedDays({day});
    onEventEditor(
        [](ui::TSchedulerEventEditor &e) {
            QTest::keyClicks(e.edtSubject, QStringLiteral("Stocktake"));
            // Free is chosen on purpose: the stored state 2 then shows that the all-day rule
            // overrides the choice made in the editor.
            e.cbxShowTimeAs->setCurrentIndex(0); // free, as typed
            e.chbxAllDay->click();
        },
        true);
    ASSERT_TRUE(c->NewEvent());
    refreshReads();
    const QVariantMap key{{QStringLiteral("C"), QStringLiteral("Stocktake")}};
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYSTART from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key)
                  .toDateTime(),
              day.startOfDay());
    // The finish is exclusive: a single whole day ends at midnight of the following day, not at
    // the end of its own.
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYFINISH from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key)
                  .toDateTime(),
              day.addDays(1).startOfDay());
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYSTATE from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key)
                  .toInt(),
              2);
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYLABELCOLOR from ACTIVITYMASTER where ACTIVITYCAPTION = :C"), key)
                  .toInt(),
              132 + 158 * 256 + 228 * 65536);
}

// The bars as the calendar draws them: a stored all-day event in the day
// view's band, each event's state as stored, its label colour as stored.
TEST_F(CalendarTest, StoredEventsAreDrawnWithTheirStateAllDayAndLabel)
{
    // Both events lie on today, the day the calendar shows when opened, so the day view draws them
    // without any navigation.
    const QDate today = QDate::currentDate();
    event(731, today.startOfDay(), today.addDays(1).startOfDay(), 3, 0, QString::number(kSam));
    event(732, QDateTime(today, QTime(10, 0)), QDateTime(today, QTime(11, 0)), 1, 0, QString::number(kSam));
    // Red is in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210, which must be drawn as
    // QColor(10, 20, 30).
    exec(QStringLiteral("update ACTIVITYMASTER set ACTIVITYLABELCOLOR = :L where SYSUNIQUEID = 732"),
         {{QStringLiteral("L"), 10 | (20 << 8) | (30 << 16)}});
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    c->mnuDay->trigger();
    ui::TScheduler::DrawnEvent allDay, timed;
    // Picks the two bars out by event index. Should an event be drawn in several pieces, the last
    // piece is the one kept.
    for (const ui::TScheduler::DrawnEvent &d : c->Scheduler->drawnEvents()) {
        if (d.event == c->Scheduler->eventIndexOf(731))
            allDay = d;
        if (d.event == c->Scheduler->eventIndexOf(732))
            timed = d;
    }
    // Checked first, because the other values mean something only once a drawn bar has been
    // copied.
    ASSERT_GE(allDay.event, 0);
    ASSERT_GE(timed.event, 0);
    EXPECT_TRUE(allDay.inAllDayBand);
    EXPECT_TRUE(c->Scheduler->allDayBandRect().contains(allDay.rect));
    EXPECT_EQ(allDay.stateBrush.color(), QColor(0x80, 0x00, 0x80)); // out of office
    EXPECT_FALSE(timed.inAllDayBand);
    EXPECT_EQ(timed.stateBrush.style(), Qt::BDiagPattern); // tentative
    EXPECT_EQ(timed.fill, QColor(10, 20, 30));
}

} // namespace

namespace {

// The panel edits one row through its own dataset, which is open only while an event is selected.
// The steps depend on each other: select, edit the cell, leave the panel to post, then deselect.
TEST_F(CalendarTest, TheAdditionalFieldsPanelEditsTheSelectedEventsRow)
{
    // Without fields for the module there is no panel.
    {
        // This calendar is closed before the field is defined, so that the next one is built with
        // the definition already in the table.
        TfrmActivities *c = openCalendar();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->cvAdditionalFields->isHidden());
        closeCalendar(c);
    }
    // The definition ties the caption "Vessel" to the column ADDITIONALFIELD_1 for this module,
    // and the panel's row is then found by that column name, not by its caption.
    exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                        "ADDFIELDCAPTION, SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Activity Events', "
                        "'ADDITIONALFIELD_1', 'Text', 'Vessel', 1)"));
    const QDateTime start(QDate::currentDate(), QTime(10, 0));
    event(721, start, start.addSecs(3600), 2, 0, QString::number(kSam));
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->cvAdditionalFields->isHidden());
    ui::TVerticalGridRow *vessel = c->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_1"));
    ASSERT_NE(vessel, nullptr);
    EXPECT_FALSE(c->cvAdditionalFields->isEnabled());

    // Selecting the event is what enables the panel and opens its dataset on that row.
    c->Scheduler->setSelectedEvent(c->Scheduler->eventIndexOf(721));
    ASSERT_TRUE(c->cvAdditionalFields->isEnabled());
    ASSERT_TRUE(c->qryAdditional_->isActive());
    // Meanwhile another workstation renames the event: the panel writes
    // only what it changed.
    exec(QStringLiteral("update ACTIVITYMASTER set ACTIVITYCAPTION = 'Renamed elsewhere' where SYSUNIQUEID = 721"));
    // The grid's model is addressed by position, so the row object is turned into its place in
    // rows() first.
    const int row = int(c->cvAdditionalFields->rows().indexOf(vessel));
    const QModelIndex at = c->cvAdditionalFields->model()->index(row, 0);
    c->cvAdditionalFields->setFocus();
    c->cvAdditionalFields->setCurrentIndex(at);
    c->cvAdditionalFields->edit(at);
    // The cell's editor has to take the focus before it can be found through focusWidget.
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Sea Sprite"));
    // Return puts the typed text into the field; the row itself is posted when the focus leaves
    // the panel.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Leaving the panel posts it.
    c->Scheduler->setFocus();
    QCoreApplication::processEvents();
    refreshReads();
    EXPECT_EQ(committed(QStringLiteral("select ADDITIONALFIELD_1 from ACTIVITYMASTER where SYSUNIQUEID = 721")).toString(),
              QStringLiteral("Sea Sprite"));
    // The panel's copy of the row was read before the renaming. Had the post written every column,
    // the old caption "Event 711" or its like would be back; the new one survives because only the
    // changed column is updated.
    EXPECT_EQ(committed(QStringLiteral("select ACTIVITYCAPTION from ACTIVITYMASTER where SYSUNIQUEID = 721")).toString(),
              QStringLiteral("Renamed elsewhere"));

    // Nothing selected: the row closed, the panel disabled.
    c->Scheduler->setSelectedEvent(-1);
    EXPECT_FALSE(c->cvAdditionalFields->isEnabled());
    EXPECT_FALSE(c->qryAdditional_->isActive());
    // Opening, editing and closing the row neither added an event nor removed one.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ACTIVITYMASTER")).toInt(), 1);
}

} // namespace
