// The output schedules of the queue workstation on a clock the tests move:
// fixed times and dates queued once a day, interval timers that follow
// their schedules, the queue rows a schedule makes, the automatic ticket
// e-mails, and the "Queue Schedule" screen typed into.
#include "reportingtest.h"

#include "core/dbroutines.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "reporting/queue/frmoutputschedule.h"
#include "reporting/queue/outputschedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Monday 2 March 2026.
const QDate kMonday(2026, 3, 2);

// No test here waits for real time. The scheduling code asks the installed function what time it
// is, so a test sets now and runs the scheduling passes itself through tick(). Schedules go in as
// plain SQL rows, and the results are read back from the tables.
class ScheduleTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        core::useProgramCipher();
        core::run().QueueServiceMode = true;
        // The lambda reads the member at each call, so assigning now is enough to move the clock;
        // it need not be installed again.
        reporting::SetScheduleClock([this] { return now; });
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's this pointer, so it is replaced by an empty
        // function before the fixture is destroyed. A later clock call would otherwise read a dead
        // object.
        reporting::SetScheduleClock({});
        ReportingTest::TearDown();
    }

    // A schedule of queue type "Script" named Name; Columns and Values add
    // to it (SQL literals).
    qint64 schedule(const QString &Name, const QString &Columns, const QString &Values)
    {
        // Columns and Values are pasted into the statement text, so they must list the same number
        // of items and come from the test itself. Name is bound as a parameter and may hold any
        // characters.
        exec(QStringLiteral("insert into OUTPUTSCHEDULE (OUTPUTNAME, OUTPUTTYPE, ISACTIVE, %1) "
                            "values (:N, 'Script', 1, %2)")
                 .arg(Columns, Values),
             {{QStringLiteral("N"), Name}});
        // The key is looked up by name, so a test must not keep two schedules with the same name
        // at once.
        return committed(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where OUTPUTNAME=:N"),
                         {{QStringLiteral("N"), Name}})
            .toLongLong();
    }
    // Counts every row queued under the name so far, not those of the last tick, so expected
    // values are running totals.
    int queued(const QString &Name) const
    {
        return committed(QStringLiteral("select count(*) from OUTPUTQUEUE where OUTPUTNAME=:N"),
                         {{QStringLiteral("N"), Name}})
            .toInt();
    }
    // The time is set first because both passes work against it. Timers are refreshed before the
    // fixed schedules run, so a throw from the fixed pass comes after the timers have been brought
    // up to date.
    void tick(const QDateTime &At)
    {
        now = At;
        reporting::RefreshIntervalScheduleTimers();
        reporting::RunDueFixedSchedules();
    }
    // Timer entries carry the schedule's key as text, hence the conversion. Null means no timer
    // was ever made for the schedule; a stopped timer is still returned, so callers must ask
    // isActive() as well.
    QTimer *timerOf(qint64 Id) const
    {
        for (const auto &t : core::dmModule()->IntervalScheduleTimers)
            if (t.scheduleId == QString::number(Id))
                return t.timer;
        return nullptr;
    }

    // A starting value gives tests that queue directly, without a tick, a defined time: Monday
    // 08:00.
    QDateTime now{kMonday, QTime(8, 0)};
};

TEST_F(ScheduleTest, FixedSchedulesAreQueuedOnceOnTheirDayFromTheirTimeOfDay)
{
    // Each case: the schedule, then ticks with the rows queued so far.
    struct Tick {
        QDateTime at;
        // The total expected after this tick, including rows from earlier ticks of the same case.
        int queued;
    };
    struct Case {
        const char *name;
        const char *columns;
        const char *values;
        QList<Tick> ticks;
        bool active = true;
    };
    // In the first case 08:44:59 still gives 0 and 08:45:03 gives 1. The total stays 1 for the
    // rest of Monday and on Tuesday, which is not ticked, and becomes 2 on the next Monday at
    // 09:00. The fixed date case stays at 1 the next day at the same hour, because its date has
    // passed.
    const QList<Case> cases = {
        {"Monday 08:45", "SCHEDULETYPE, FIXEDHOUR, FIXEDMINUTE, MONDAY", "'Fixed', 8, 45, 1",
         {{{kMonday, QTime(8, 40)}, 0},
          {{kMonday, QTime(8, 44, 59)}, 0},
          {{kMonday, QTime(8, 45, 3)}, 1},
          {{kMonday, QTime(8, 50)}, 1},
          {{kMonday, QTime(23, 59)}, 1},
          {{kMonday.addDays(1), QTime(8, 45)}, 1},
          {{kMonday.addDays(7), QTime(9, 0)}, 2}}},
        // Started late: due at once, not only from 09:45.
        {"Started 09:10", "SCHEDULETYPE, FIXEDHOUR, FIXEDMINUTE, MONDAY", "'Fixed', 8, 45, 1",
         {{{kMonday, QTime(9, 10)}, 1}, {{kMonday, QTime(9, 45)}, 1}, {{kMonday, QTime(10, 50)}, 1}}},
        {"Fixed date", "SCHEDULETYPE, FIXEDHOUR, FIXEDMINUTE, FIXEDDATE", "'Fixed Date', 23, 30, '2026-03-02'",
         {{{kMonday, QTime(23, 29)}, 0}, {{kMonday, QTime(23, 30)}, 1}, {{kMonday, QTime(23, 59)}, 1},
          {{kMonday.addDays(1), QTime(23, 30)}, 1}}},
        {"Inactive", "SCHEDULETYPE, FIXEDHOUR, FIXEDMINUTE, MONDAY", "'Fixed', 0, 0, 1",
         {{{kMonday, QTime(12, 0)}, 0}}, false},
    };
    for (const Case &c : cases) {
        // The same expectation serves all cases, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        // Only the schedule is removed; queue rows of earlier cases stay. Counting still starts at
        // 0 because each case has a name of its own.
        exec(QStringLiteral("delete from OUTPUTSCHEDULE"));
        const QString name = QLatin1String(c.name);
        schedule(name, QLatin1String(c.columns), QLatin1String(c.values));
        // schedule() always inserts an active row, so the inactive case is switched off
        // afterwards. Its time is 00:00 and its tick is at noon, so being inactive is the only
        // thing that keeps it from being queued.
        if (!c.active)
            exec(QStringLiteral("update OUTPUTSCHEDULE set ISACTIVE=0"));
        for (const Tick &t : c.ticks) {
            tick(t.at);
            EXPECT_EQ(queued(name), t.queued) << t.at.toString(Qt::ISODate).toStdString();
        }
    }
}

// The mark in LASTRUNDATE and the queue row must stand or fall together. The first half lets
// another attachment hold the mark, the second makes the queue insert fail, and both times the two
// tables are compared afterwards.
TEST_F(ScheduleTest, AFixedScheduleIsMarkedAndQueuedTogetherAndOnlyByOneInstance)
{
    const qint64 id = schedule(QStringLiteral("Shared"), QStringLiteral("SCHEDULETYPE, FIXEDHOUR, FIXEDMINUTE, MONDAY"),
                               QStringLiteral("'Fixed', 7, 30, 1"));
    // Another queue workstation is marking it at this moment: it is left
    // to that one, and nothing fails here.
    db::Database &other = testsupport::sharedAttachment(company);
    {
        // This transaction stays open across the tick below, so its update of the row is
        // uncommitted while the scheduler tries to mark the same row from its own side.
        db::Transaction theirs(&other, db::TransactionParams::write());
        db::execSql(other, QStringLiteral("update OUTPUTSCHEDULE set LASTRUNDATE=:D where SYSUNIQUEID=:ID"),
                    {{QStringLiteral("D"), QDateTime(kMonday, QTime(0, 0))}, {QStringLiteral("ID"), id}}, &theirs);
        // 07:31 is past the due time of 07:30 and no committed mark exists yet, so the schedule is
        // due. The conflict with the open transaction alone keeps the count at 0, and it must not
        // surface as an exception.
        EXPECT_NO_THROW(tick(QDateTime(kMonday, QTime(7, 31))));
        EXPECT_EQ(queued(QStringLiteral("Shared")), 0);
        // That one marked it and committed: nothing left to queue here.
        theirs.commit();
    }
    // The count is 0 again but for another reason: the lock is gone, and the committed mark now
    // says the schedule has already run today.
    tick(QDateTime(kMonday, QTime(7, 32)));
    EXPECT_EQ(queued(QStringLiteral("Shared")), 0);

    // A request that cannot be written leaves the schedule unmarked: it is
    // due again at the next tick.
    exec(QStringLiteral("create trigger TEST_REFUSE_QUEUE for OUTPUTQUEUE before insert as "
                        "begin if (new.OUTPUTNAME = 'Refused') then new.EMAILPORT = 1 / 0; end"));
    // Clearing the mark makes the schedule due again, and the new name is the one the trigger
    // reacts to. Its 1 / 0 raises an error for 'Refused' alone, so renaming the schedule later is
    // enough to let the insert through.
    exec(QStringLiteral("update OUTPUTSCHEDULE set LASTRUNDATE=null, OUTPUTNAME='Refused'"));
    // Unlike the lock conflict, a failed insert does reach the caller.
    EXPECT_ANY_THROW(tick(QDateTime(kMonday, QTime(7, 33))));
    // An invalid value means the column is still null: the mark was not committed without its
    // queue row.
    EXPECT_FALSE(committed(QStringLiteral("select LASTRUNDATE from OUTPUTSCHEDULE")).isValid());
    exec(QStringLiteral("update OUTPUTSCHEDULE set OUTPUTNAME='Shared'"));
    tick(QDateTime(kMonday, QTime(7, 34)));
    EXPECT_EQ(queued(QStringLiteral("Shared")), 1);
    // The mark holds the day at midnight, not the tick's 07:34. It records on which day the
    // schedule ran, which is what the once-a-day rule needs.
    EXPECT_EQ(committed(QStringLiteral("select LASTRUNDATE from OUTPUTSCHEDULE")).toDateTime(),
              QDateTime(kMonday, QTime(0, 0)));
}

// The timers' timeouts are not waited for. What is checked is how each refresh starts, retimes or
// stops the timer after the row or the day has changed.
TEST_F(ScheduleTest, IntervalTimersRunWhileTheirScheduleIsActiveAndTickedForToday)
{
    const qint64 id = schedule(QStringLiteral("Every 15"), QStringLiteral("SCHEDULETYPE, INTERVAL, MONDAY"),
                               QStringLiteral("'Interval', 15, 1"));
    tick(QDateTime(kMonday, QTime(10, 0)));
    // This pointer is used through all later ticks, so the refresh has to keep working on the same
    // timer object and not replace it.
    QTimer *timer = timerOf(id);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // INTERVAL is in minutes and a QTimer counts milliseconds, so 15 becomes 900000.
    EXPECT_EQ(timer->interval(), 15 * 60000);
    // Later ticks leave a running timer running: it is not started again
    // (it would never come due).
    const int running = timer->timerId();
    tick(QDateTime(kMonday, QTime(10, 0, 5)));
    // Starting a QTimer again registers it anew, so an unchanged id shows that the second tick
    // left it alone.
    EXPECT_EQ(timer->timerId(), running);
    // The second tick found the existing entry and did not add another for the same schedule.
    EXPECT_EQ(core::dmModule()->IntervalScheduleTimers.size(), 1);

    // A changed interval has to reach the running timer at the next refresh: 20 minutes become
    // 1200000 milliseconds, and the timer must still be active afterwards.
    exec(QStringLiteral("update OUTPUTSCHEDULE set INTERVAL=20"));
    tick(QDateTime(kMonday, QTime(10, 0, 10)));
    EXPECT_EQ(timer->interval(), 20 * 60000);
    EXPECT_TRUE(timer->isActive());
    exec(QStringLiteral("update OUTPUTSCHEDULE set ISACTIVE=0"));
    tick(QDateTime(kMonday, QTime(10, 0, 15)));
    EXPECT_FALSE(timer->isActive());
    exec(QStringLiteral("update OUTPUTSCHEDULE set ISACTIVE=1"));
    tick(QDateTime(kMonday, QTime(10, 0, 20)));
    EXPECT_TRUE(timer->isActive());
    // Past midnight: not ticked for Tuesday.
    tick(QDateTime(kMonday.addDays(1), QTime(0, 0, 4)));
    EXPECT_FALSE(timer->isActive());
    // Back on a Monday it runs again; a schedule whose type changed stops.
    tick(QDateTime(kMonday.addDays(7), QTime(0, 0, 1)));
    EXPECT_TRUE(timer->isActive());
    // The row is still active and ticked for Monday, so the type alone is the reason for stopping.
    exec(QStringLiteral("update OUTPUTSCHEDULE set SCHEDULETYPE='Fixed'"));
    tick(QDateTime(kMonday.addDays(7), QTime(0, 0, 6)));
    EXPECT_FALSE(timer->isActive());
    // Stopped timers keep their entry. Through all the stops and restarts above the list has held
    // one entry for this schedule.
    EXPECT_EQ(core::dmModule()->IntervalScheduleTimers.size(), 1);
}

TEST_F(ScheduleTest, AScheduleQueuesOneRowWithTheMailColumnsOfItsType)
{
    // One statement makes three schedules that differ only in type, with the name equal to the
    // type. Sending and receiving settings hold different values, so a column filled from the
    // wrong set shows up. The varchar(30) cast leaves room for the longer type names.
    exec(QStringLiteral(
        "insert into OUTPUTSCHEDULE (OUTPUTNAME, OUTPUTTYPE, ISACTIVE, SCHEDULETYPE, SELECTIONCRITERIA, "
        "EMAILRECIPIENTS, EMAILCC, EMAILBCC, EMAILFROM, EMAILSUBJECT, EMAILBODY, EMAILATTACHMENTS, EMAILHOST, "
        "EMAILUSER, EMAILPASS, EMAILPORT, EMAILUSESSL, EMAILUSETLS, EMAILRECHOST, EMAILRECUSER, EMAILRECPASS, "
        "EMAILRECPORT, EMAILRECUSESSL, EMAILRECUSETLS, EMAILRECFOLDER, IMAPMAILBOXNAME, IMAPUSESASLAUTH, "
        "ACCLINKMODE, FILENAME, FILEPARAMS) "
        "select T.N, T.N, 1, 'Interval', 'Invoice No=1002', 'to@x.test', 'cc@x.test', 'bcc@x.test', "
        "'from@x.test', 'Subject', 'Body', '/tmp/a.pdf', 'smtp.x.test', 'sender', 'pw', 587, 1, 0, "
        "'pop.x.test', 'reader', 'rpw', 995, 0, 1, 'Orders', 'Sales', 1, 'Export', 'run.sh', '-q' from "
        "(select cast('Email Report' as varchar(30)) from RDB$DATABASE union all "
        "select 'Receive Email POP3' from RDB$DATABASE union all select 'Receive Email IMAP' from RDB$DATABASE) "
        "T (N)"));
    struct Case {
        const char *type;
        const char *host, *subject, *user, *pass;
        int port, ssl, tls;
        const char *mailbox;
        int sasl;
    };
    // The sending type takes the EMAIL columns; both receiving types take the EMAILREC ones, with
    // the folder 'Orders' as the subject. Each row holds the mailbox 'Sales' and SASL 1, but only
    // IMAP passes them on: the other two are queued with INBOX and 0.
    const Case cases[] = {
        {"Email Report", "smtp.x.test", "Subject", "sender", "pw", 587, 1, 0, "INBOX", 0},
        {"Receive Email POP3", "pop.x.test", "Orders", "reader", "rpw", 995, 0, 1, "INBOX", 0},
        {"Receive Email IMAP", "pop.x.test", "Orders", "reader", "rpw", 995, 0, 1, "Sales", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QVariantMap type{{QStringLiteral("T"), QLatin1String(c.type)}};
        const QString id = committed(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where OUTPUTTYPE=:T"), type)
                               .toString();
        // Called directly, so neither the clock nor a timer decides here whether the schedule is
        // due.
        ASSERT_TRUE(reporting::QueueScheduledOutput(id));
        // Joining with || gives null as soon as one column is null, so a single missing value
        // fails the comparison. SPECIFICPARAMS may be null and is therefore wrapped; it accounts
        // for the empty end after the last bar.
        EXPECT_EQ(committed(QStringLiteral(
                                "select OUTPUTNAME || '|' || SELECTIONCRITERIA || '|' || EMAILRECIPIENTS || '|' || "
                                "EMAILCC || '|' || EMAILBCC || '|' || EMAILFROM || '|' || EMAILBODY || '|' || "
                                "EMAILATTACHMENTS || '|' || ACCLINKMODE || '|' || FILENAME || '|' || FILEPARAMS || '|' "
                                "|| coalesce(SPECIFICPARAMS, '') from OUTPUTQUEUE where OUTPUTTYPE=:T"),
                            type)
                      .toString(),
                  QLatin1String(c.type)
                      + QStringLiteral("|Invoice No=1002|to@x.test|cc@x.test|bcc@x.test|from@x.test|Body|/tmp/a.pdf|"
                                       "Export|run.sh|-q|"));
        // These are the columns that depend on the queue type, joined in the order of the
        // placeholders %1 to %8.
        EXPECT_EQ(committed(QStringLiteral("select EMAILHOST || '|' || EMAILSUBJECT || '|' || EMAILUSER || '|' || "
                                           "EMAILPORT || '|' || EMAILUSESSL || '|' || EMAILUSETLS || '|' || "
                                           "IMAPMAILBOXNAME || '|' || IMAPUSESASLAUTH from OUTPUTQUEUE where "
                                           "OUTPUTTYPE=:T"),
                            type)
                      .toString(),
                  QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                      .arg(QLatin1String(c.host), QLatin1String(c.subject), QLatin1String(c.user))
                      .arg(c.port)
                      .arg(c.ssl)
                      .arg(c.tls)
                      .arg(QLatin1String(c.mailbox))
                      .arg(c.sasl));
        // The password the schedule held in the clear goes to the queue
        // protected, and the schedule keeps it protected from now on.
        const QString queuedPass =
            committed(QStringLiteral("select EMAILPASS from OUTPUTQUEUE where OUTPUTTYPE=:T"), type).toString();
        EXPECT_TRUE(queuedPass.startsWith(QLatin1String("TVC1:"))) << queuedPass.toStdString();
        // The prefix only shows that the text was protected; decrypting shows that it is the
        // password of the right set, 'pw' for sending and 'rpw' for receiving.
        EXPECT_EQ(core::DecryptString(queuedPass, 0), QLatin1String(c.pass));
        // A receiving schedule keeps its password in EMAILRECPASS and the others in EMAILPASS, so
        // the column to check is chosen by the start of the type.
        const QString kept = committed(QStringLiteral("select iif(OUTPUTTYPE starting 'Receive', EMAILRECPASS, "
                                                      "EMAILPASS) from OUTPUTSCHEDULE where OUTPUTTYPE=:T"),
                                       type)
                                 .toString();
        EXPECT_TRUE(crypto::isEnciphered(kept));
        EXPECT_EQ(core::DecryptString(kept, 0), QLatin1String(c.pass));
    }
    // Queued again: the protected password is passed on as it is (the
    // clear one was enciphered once, for the queue and the schedule).
    const QString id = committed(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where OUTPUTTYPE='Email Report'"))
                           .toString();
    // The schedule now holds the protected text. Enciphering that once more would put a different
    // text into the second queue row, and the distinct count below would become 2.
    reporting::QueueScheduledOutput(id);
    EXPECT_EQ(committed(QStringLiteral("select count(distinct EMAILPASS) from OUTPUTQUEUE where OUTPUTTYPE='Email Report'"))
                  .toInt(),
              1);
    // A schedule switched off, or gone, queues nothing.
    exec(QStringLiteral("update OUTPUTSCHEDULE set ISACTIVE=0"));
    // Counted after the schedules were switched off and before both calls. The first id belongs to
    // an inactive row, the second to no row; neither call may throw or add to the queue.
    const int before = committed(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt();
    reporting::QueueScheduledOutput(id);
    reporting::QueueScheduledOutput(QStringLiteral("987654"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt(), before);
}

// Here the database procedure GENERATE_AUTOEMAILS does the work: it compares tickets and their
// actions with the rules in AUTOEMAILING and writes queue rows of type 'Email'. The tests insert
// rules and tickets, run the procedure and read the result with mails().
class AutoEmailTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        // This has to come first: it sets the program cipher that EncryptString needs for the
        // password below.
        ScheduleTest::SetUp();
        // The port is stored as 0 on purpose: the queued mail is later expected to carry port 25.
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                            "DEFAULTUSESSL, DEFAULTUSETLS) values ('127.0.0.1', 0, 'desk@x.test', 'desk', :P, 0, 1)"),
             {{QStringLiteral("P"), core::EncryptString(QStringLiteral("qpw"), 0)}});
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, EMPLOYEEEMAIL) values ('Sam', 'sam@x.test')"));
        // Kim has no address, which is the case where mail falls back to the rule's address for
        // unassigned tickets.
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME) values ('Kim')"));
    }
    void rule(const QString &Action, int Override = 0, const QString &OverrideAddress = QString())
    {
        exec(QStringLiteral("insert into AUTOEMAILING (EMAILACTION, OVERRIDEEMAIL, OVERRIDEEMAILADDRESS, "
                            "NONASSIGNEDEMAILADDRESS, BCCEMAILADDRESS, STATUS) values (:A, :O, :OA, "
                            "'desk@x.test', 'boss@x.test', 'Active')"),
             {{QStringLiteral("A"), Action}, {QStringLiteral("O"), Override}, {QStringLiteral("OA"), OverrideAddress}});
    }
    // Subject and recipient of every queued mail, oldest first.
    QStringList mails() const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A new read transaction for each call, so rows committed by the procedure since the last
        // call are seen.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select EMAILSUBJECT || ' -> ' || EMAILRECIPIENTS from OUTPUTQUEUE "
                                   "where OUTPUTTYPE='Email' order by SYSUNIQUEID"),
                    &read);
        q.execute();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(AutoEmailTest, AnAutoEmailScheduleRunsTheProcedureAndQueuesNothingItself)
{
    rule(QStringLiteral("Ticket Created"));
    exec(QStringLiteral("insert into CALLNOTES (TICKETID, CALLBRIEFDESCRIPTION, ACTIONASSIGNEDTO) "
                        "values (7, 'Pump leaks', 'Sam')"));
    exec(QStringLiteral("insert into OUTPUTSCHEDULE (OUTPUTNAME, OUTPUTTYPE, ISACTIVE, SCHEDULETYPE, INTERVAL, "
                        "MONDAY) values ('Tickets', 'Auto Email', 1, 'Interval', 5, 1)"));
    // The call reports success although no row of the schedule's own type is queued; running the
    // procedure counts as its output. The table holds a single schedule, so its key is read
    // without a condition.
    ASSERT_TRUE(reporting::QueueScheduledOutput(committed(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE")).toString()));
    // The subject is built from the ticket number and the action of the rule, and the address
    // comes from Sam's employee row.
    EXPECT_EQ(mails(), QStringList{QStringLiteral("Ticket 7: Ticket Created -> sam@x.test")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTQUEUE where OUTPUTTYPE<>'Email'")).toInt(), 0);
    // The mail goes through the queue settings' server, with the rule's
    // blind copy and the settings' password as they keep it.
    EXPECT_EQ(committed(QStringLiteral("select EMAILHOST || '|' || EMAILPORT || '|' || EMAILFROM || '|' || EMAILUSER "
                                       "|| '|' || EMAILUSETLS || '|' || EMAILBCC from OUTPUTQUEUE"))
                  .toString(),
              QStringLiteral("127.0.0.1|25|desk@x.test|desk|1|boss@x.test"));
    // Compared after decrypting, which shows that the protected password from the settings was
    // copied in a usable form.
    EXPECT_EQ(core::DecryptString(committed(QStringLiteral("select EMAILPASS from OUTPUTQUEUE")).toString(), 0),
              QStringLiteral("qpw"));
}

TEST_F(AutoEmailTest, EachTicketEventIsMailedOnceToTheRightAddress)
{
    // There is no rule for 'Ticket Created', so inserting ticket 8 below brings no mail of its own
    // and the totals count only what these four rules cause.
    rule(QStringLiteral("Ticket Action Created"));
    rule(QStringLiteral("Ticket Action Changed"));
    rule(QStringLiteral("Ticket Action Deleted"));
    rule(QStringLiteral("Ticket Closed"), 1, QStringLiteral("closed@x.test"));
    exec(QStringLiteral("insert into CALLNOTES (TICKETID, CALLBRIEFDESCRIPTION) values (8, 'Door jams')"));
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONASSIGNEDTO) "
                        "values (8, 'Visit', 'Sam')"));
    // Assigned to an employee without an address: the unassigned address.
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONASSIGNEDTO) "
                        "values (8, 'Quote', 'Kim')"));
    // The procedure is run directly, without a schedule, so each call stands for one interval.
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
    EXPECT_EQ(mails(), (QStringList{QStringLiteral("Ticket 8: Ticket Action Created -> sam@x.test"),
                                    QStringLiteral("Ticket 8: Ticket Action Created -> desk@x.test")}));
    // Nothing new: nothing more.
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
    EXPECT_EQ(mails().size(), 2);

    // A change is mailed once for each time it was changed; a deletion
    // once; a close to the override address.
    exec(QStringLiteral("update CALLNOTEACTIONS set ACTIONSTATUS='Started' where ACTIONDESCRIPTION='Visit'"));
    // This run lies between the two updates of the same action, so each change is picked up by a
    // run of its own and two mails are expected.
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
    exec(QStringLiteral("update CALLNOTEACTIONS set ACTIONSTATUS='Done' where ACTIONDESCRIPTION='Visit'"));
    exec(QStringLiteral("delete from CALLNOTEACTIONS where ACTIONDESCRIPTION='Quote'"));
    exec(QStringLiteral("update CALLNOTES set CALLSTATUS='Closed', CLOSEDDATE=current_date, CLOSEDTIME=current_time"));
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
    // A second run straight after the first must find the change, the deletion and the close
    // already dealt with.
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
    // The first two mails were checked above and are skipped. One 'Changed' mail comes from the
    // run between the updates, and the other three from the run after them. The deleted action was
    // Kim's, so its mail goes to the unassigned address.
    EXPECT_EQ(mails().mid(2), (QStringList{QStringLiteral("Ticket 8: Ticket Action Changed -> sam@x.test"),
                                           QStringLiteral("Ticket 8: Ticket Action Changed -> sam@x.test"),
                                           QStringLiteral("Ticket 8: Ticket Action Deleted -> desk@x.test"),
                                           QStringLiteral("Ticket 8: Ticket Closed -> closed@x.test")}));
    // What was kept of the deleted action is gone once it was mailed.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTEACTIONDELETIONS")).toInt(), 0);
}

// Drives the real form with key presses and mouse clicks, so its window must be active and the
// target focused before anything is typed. The helpers take care of that and let pending events
// run between keys, so the form reacts as it would to a user.
class ScheduleScreenTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        // Puts the screen's open routine in place; open() calls it by name.
        reporting::RegisterOutputSchedule();
        // The drop-downs' word lists, as the desktop loads them once
        // connected.
        core::dmModule()->AfterConnection();
        // These are the values a new entry on the screen starts with. The IMAP port is 0, so the
        // screen has to derive the port from the SSL flag.
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                            "DEFAULTUSESSL, DEFAULTUSETLS, DEFAULTRECIMAPHOST, DEFAULTRECIMAPPORT, "
                            "DEFAULTRECIMAPUSESSL, DEFAULTRECPATH) values ('127.0.0.1', 10025, 'desk@x.test', 'desk', "
                            ":P, 0, 0, 'imap.x.test', 0, 0, '/srv/in')"),
             {{QStringLiteral("P"), core::EncryptString(QStringLiteral("qpw"), 0)}});
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL) values ('Invoice', 0, 'Company')"));
    }
    // Waits until the window is really active and returns false when that does not happen in time;
    // shortcuts sent before that could be lost.
    static bool activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        w->raise();
        return QTest::qWaitForWindowActive(w);
    }
    // The open routine hands nothing back, so the form is looked up among the top-level widgets.
    // Hidden ones are passed over, and null means that no visible form was found or that it could
    // not be activated.
    reporting::TfrmOutputSchedule *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowOutputSchedule"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<reporting::TfrmOutputSchedule *>(w); f && f->isVisible())
                return activate(f) ? f : nullptr;
        return nullptr;
    }
    // Picks a word of a drop-down as the keyboard does.
    static void choose(QComboBox *Box, const QString &Text)
    {
        // Home goes to the first word and Down moves on until the text matches, so the fourth word
        // takes three steps. The form sees each word passed on the way. The number of items limits
        // the loop, so an unknown text ends in a failed assertion and not in an endless loop.
        Box->setFocus();
        QTest::keyClick(Box, Qt::Key_Home);
        for (int i = 0; i < Box->count() && Box->currentText() != Text; ++i) {
            QTest::keyClick(Box, Qt::Key_Down);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(Box->currentText(), Text);
    }
    static void type(QWidget *Edit, const QString &Text)
    {
        Edit->setFocus();
        // Entering a box by Tab selects its text: what is typed replaces it.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(Edit))
            spin->selectAll();
        // One key at a time with events run in between, so handlers that react to each change do
        // so before the next character arrives. Only spin boxes are selected first; in other
        // editors the text goes in at the cursor.
        for (const QChar c : Text) {
            QTest::keyClicks(Edit, QString(c));
            QCoreApplication::processEvents();
        }
    }
    template <class T> static T *widget(reporting::TfrmOutputSchedule *f, const char *name)
    {
        T *w = f->component<T>(QLatin1String(name));
        // Records the missing name as a failure, but still returns null to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Finds the page by a control on it: the tab whose widget is the control itself or contains
    // it. This needs no tab captions or fixed positions; -1 means not found.
    static int tabOf(QTabWidget *Tabs, reporting::TfrmOutputSchedule *f, const char *Page)
    {
        QWidget *page = f->component<QWidget>(QLatin1String(Page));
        for (int i = 0; page && i < Tabs->count(); ++i)
            if (Tabs->widget(i) == page || Tabs->widget(i)->isAncestorOf(page))
                return i;
        return -1;
    }
    // isVisibleTo looks at the control and its parents below the form, so a control on a tab page
    // that is not in front counts as not shown. An unknown name counts as not shown too.
    static bool shown(reporting::TfrmOutputSchedule *f, const char *name)
    {
        QWidget *w = f->component<QWidget>(QLatin1String(name));
        return w && w->isVisibleTo(f);
    }
};

// One form is used throughout and the steps build on each other: the entry opened with Insert
// stays in edit through the type checks and the refused save, and is finally stored as the 'Email
// Report'.
TEST_F(ScheduleScreenTest, TheScreenShowsWhatTheQueueTypeNeedsAndStoresWhatWasTyped)
{
    reporting::TfrmOutputSchedule *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Queue Schedule"));
    // The routine must lead to the real screen, with no placeholder under that name.
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowOutputSchedule")), nullptr);
    // One screen, brought forward when opened again.
    core::CallOpenRoutine(QStringLiteral("ShowOutputSchedule"));
    int screens = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        screens += qobject_cast<reporting::TfrmOutputSchedule *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(screens, 1);
    QStringList captions;
    for (const ui::TGridColumn *c : f->DBView->columns())
        captions << c->caption();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Queue Name"), QStringLiteral("Queue Type"), QStringLiteral("Schedule Type"),
                           QStringLiteral("Active")}));

    // Add: active, the queue settings' server, the Detail page.
    QTest::keyClick(f, Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(widget<QCheckBox>(f, "chbxActive")->isChecked());
    EXPECT_EQ(widget<QLineEdit>(f, "edtEmailHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(widget<QSpinBox>(f, "spnEmailPort")->value(), 10025);
    EXPECT_EQ(widget<QLineEdit>(f, "edtEmailPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget<QLabel>(f, "lblAttachmentPath")->text(), QStringLiteral("Attachment Path /srv/in"));

    // What each queue type shows.
    struct Shown {
        const char *type;
        bool mail, receive, mailbox, linkMode, file, name;
        const char *nameCaption;
        // Compared with the tag of the name box; it is 0 for the types whose name is a free
        // description.
        int lookup;
    };
    const Shown types[] = {
        {"Email Report", true, false, false, false, false, true, "Report Name", 1264},
        {"Script", false, false, false, false, false, true, "Script Name", 1162},
        {"Accounting Link", false, false, false, true, false, true, "Description", 0},
        {"Run", false, false, false, false, true, true, "Description", 0},
        {"Receive Email POP3", false, true, false, false, false, true, "Description", 0},
        {"Receive Email IMAP", false, true, true, false, false, true, "Description", 0},
        {"Datasheet", false, false, false, false, false, false, "", 0},
    };
    auto *queueType = widget<QComboBox>(f, "cbxQueueType");
    auto *tabs = widget<QTabWidget>(f, "pcOutputSettings");
    // All types are chosen in the same entry, so each one must also hide what the one before it
    // showed. The mailbox box appears for IMAP, for example, and must be gone again for
    // 'Datasheet'.
    for (const Shown &s : types) {
        SCOPED_TRACE(s.type);
        choose(queueType, QLatin1String(s.type));
        EXPECT_EQ(shown(f, "grpEmail"), s.mail);
        // The recipients have a tab page of their own. Controls on a page behind the current one
        // are not visible anyway, so the tab itself is checked.
        EXPECT_EQ(tabs->isTabVisible(tabOf(tabs, f, "memRecipients")), s.mail);
        EXPECT_EQ(shown(f, "grpReceive"), s.receive);
        EXPECT_EQ(shown(f, "edtMailboxName"), s.mailbox);
        EXPECT_EQ(shown(f, "chbxUseSaslAuth"), s.mailbox);
        EXPECT_EQ(shown(f, "cbxLinkMode"), s.linkMode);
        EXPECT_EQ(shown(f, "grpFile"), s.file);
        EXPECT_EQ(shown(f, "edtOutputName"), s.name);
        if (s.name) {
            EXPECT_EQ(widget<QLabel>(f, "lblOutputName")->text(), QLatin1String(s.nameCaption));
            EXPECT_EQ(widget<ui::TButtonEdit>(f, "edtOutputName")->tag(), s.lookup);
        }
    }

    // A new IMAP schedule: port 143 without SSL, 993 with it.
    for (const auto &[ssl, port] : {std::pair{0, 143}, std::pair{1, 993}}) {
        // The stored port stays 0 while the SSL flag changes, so the flag alone decides between
        // 143 and 993. Going to 'Script' and back makes the type change again, and the form fills
        // in the settings as they are now.
        exec(QStringLiteral("update QUEUEMASTER set DEFAULTRECIMAPUSESSL=:S"), {{QStringLiteral("S"), ssl}});
        choose(queueType, QStringLiteral("Script"));
        choose(queueType, QStringLiteral("Receive Email IMAP"));
        EXPECT_EQ(widget<QSpinBox>(f, "spnEmailRecPort")->value(), port) << ssl;
        EXPECT_EQ(widget<QLineEdit>(f, "edtMailboxName")->text(), QStringLiteral("INBOX"));
    }

    // The schedule type shows its own settings.
    auto *scheduleType = widget<QComboBox>(f, "cbxScheduleType");
    choose(scheduleType, QStringLiteral("Fixed Date"));
    EXPECT_FALSE(shown(f, "grpDays"));
    EXPECT_TRUE(shown(f, "dteFixedDate"));
    EXPECT_TRUE(shown(f, "spnFixedHour"));
    EXPECT_FALSE(shown(f, "spnInterval"));
    // Follows 'Fixed Date' in the same entry, so the date and the hour shown a moment ago must
    // disappear.
    choose(scheduleType, QStringLiteral("Interval"));
    EXPECT_TRUE(shown(f, "grpDays"));
    EXPECT_TRUE(shown(f, "spnInterval"));
    EXPECT_FALSE(shown(f, "spnFixedHour"));
    EXPECT_FALSE(shown(f, "dteFixedDate"));

    // "Script" without a name is refused and stays in edit.
    choose(queueType, QStringLiteral("Script"));
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter a Script Name")});
    // The refused entry remains open, so the rest of the test carries on with it and no new Insert
    // is needed.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTSCHEDULE")).toInt(), 0);

    // "Email Report" typed in full: stored with its password protected.
    ui::clearShownMessages();
    choose(queueType, QStringLiteral("Email Report"));
    choose(scheduleType, QStringLiteral("Fixed"));
    type(widget<QSpinBox>(f, "spnFixedHour"), QStringLiteral("7"));
    // A space pressed on a focused check box toggles it; this one starts unticked and is stored as
    // 1.
    type(widget<QCheckBox>(f, "chbxMONDAY"), QStringLiteral(" "));
    type(widget<QLineEdit>(f, "edtOutputName"), QStringLiteral("Invoice"));
    auto *pass = widget<QLineEdit>(f, "edtEmailPass");
    pass->setFocus();
    // type() does not select the text of a line edit, so this is done here to replace what the box
    // already holds.
    pass->selectAll();
    type(pass, QStringLiteral("pw"));
    // A control on a page behind the current one cannot take the focus, so its page is brought to
    // the front before typing.
    tabs->setCurrentIndex(tabOf(tabs, f, "memSelectionCriteria"));
    EXPECT_EQ(widget<QWidget>(f, "memSelectionCriteria")->toolTip(), QStringLiteral("Type each entry on new line"));
    type(widget<QWidget>(f, "memSelectionCriteria"), QStringLiteral("Invoice No=1002"));
    tabs->setCurrentIndex(tabOf(tabs, f, "memRecipients"));
    type(widget<QWidget>(f, "memRecipients"), QStringLiteral("ann@x.test"));
    // "Add Attachment" appends the chosen file as a line of its own.
    const QString attachment = testsupport::scratchDir() + QStringLiteral("/terms.pdf");
    // Creates an empty file, so that the dialog's answer names one that exists.
    QFile(attachment).open(QIODevice::WriteOnly);
    // The same file is added twice: both lines must be kept, joined by one line break with none at
    // the end.
    for (int i = 0; i < 2; ++i) {
        // Lives for one pass of the loop, so each click gets its own answer from the file dialog.
        coretest::FileDialogAnswer answer{attachment};
        QTest::mouseClick(widget<QPushButton>(f, "btnAddAttachment"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The clicks and dialogs may have moved the focus, so the form is made active again before the
    // save shortcut is sent.
    ASSERT_TRUE(activate(f));
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select EMAILATTACHMENTS from OUTPUTSCHEDULE")).toString(),
              attachment + QLatin1Char('\n') + attachment);
    // The host and port were never typed; they come from the queue settings when the entry is
    // opened. Only one schedule is stored so far, so no condition is needed.
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTNAME || '|' || OUTPUTTYPE || '|' || SCHEDULETYPE || '|' || "
                                       "FIXEDHOUR || '|' || MONDAY || '|' || ISACTIVE || '|' || EMAILHOST || '|' || "
                                       "EMAILPORT || '|' || SELECTIONCRITERIA || '|' || EMAILRECIPIENTS from "
                                       "OUTPUTSCHEDULE"))
                  .toString(),
              QStringLiteral("Invoice|Email Report|Fixed|7|1|1|127.0.0.1|10025|Invoice No=1002|ann@x.test"));
    const QString stored = committed(QStringLiteral("select EMAILPASS from OUTPUTSCHEDULE")).toString();
    EXPECT_TRUE(crypto::isEnciphered(stored)) << stored.toStdString();
    EXPECT_EQ(core::DecryptString(stored, 0), QStringLiteral("pw"));

    // A "Datasheet" schedule saved without a name is named "Datasheet".
    QTest::keyClick(f, Qt::Key_Insert);
    QCoreApplication::processEvents();
    choose(queueType, QStringLiteral("Datasheet"));
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The name box is hidden for this type, so the user has no way to enter a name and the save
    // must fill it in.
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTNAME from OUTPUTSCHEDULE where OUTPUTTYPE='Datasheet'")).toString(),
              QStringLiteral("Datasheet"));
    f->close();
}

} // namespace
