#include "reporting/queue/outputschedule.h"

#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "reporting/queue/outputqueue.h"
#include "reporting/reportingservices.h"

#include <QSet>
#include <QTimer>

namespace reporting {

namespace {

std::function<QDateTime()> &scheduleClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

const QString kFixed = QStringLiteral("Fixed");
const QString kFixedDate = QStringLiteral("Fixed Date");
const QString kInterval = QStringLiteral("Interval");

// The due schedules of one kind: the time of day compared as one minute of
// the day, so that 08:45 is due at 09:10 as well and not only from 09:45.
QStringList dueSchedules(const QString &Kind, const QString &DayCondition, const QDateTime &Now)
{
    db::Database &database = core::companyDatabase();
    core::TdmModule *dm = core::dmModule();
    db::Query q(&database,
                QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where SCHEDULETYPE=:ST and ISACTIVE=1 "
                               "and (LASTRUNDATE is null or cast(LASTRUNDATE as date)<>:TODAY) "
                               "and coalesce(FIXEDHOUR,0)*60+coalesce(FIXEDMINUTE,0)<=:MINUTEOFDAY ")
                    + DayCondition + QStringLiteral(" order by SYSUNIQUEID"),
                dm ? dm->ReadTransaction : nullptr);
    q.setParam(QStringLiteral("ST"), Kind);
    q.setParam(QStringLiteral("TODAY"), Now.date());
    q.setParam(QStringLiteral("MINUTEOFDAY"), Now.time().hour() * 60 + Now.time().minute());
    q.execute();
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// Marks one schedule run today and queues it, together: the mark comes
// first and only the instance whose mark changed the row queues it.
void markAndQueue(const QString &Id, const QDate &Today)
{
    db::Database &database = core::companyDatabase();
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            const int marked = db::execSql(
                database,
                QStringLiteral("update OUTPUTSCHEDULE set LASTRUNDATE=:TODAY where SYSUNIQUEID=:ID "
                               "and (LASTRUNDATE is null or cast(LASTRUNDATE as date)<>:DAY)"),
                {{QStringLiteral("TODAY"), QDateTime(Today, QTime(0, 0))},
                 {QStringLiteral("DAY"), Today},
                 {QStringLiteral("ID"), Id.toLongLong()}},
                &t);
            if (marked == 1)
                QueueScheduledOutput(Id, &t);
        });
    } catch (const db::DbError &e) {
        // Another queue workstation is marking it at this moment: it is
        // that one's to queue.
        if (!e.isConflict())
            throw;
    }
}

// A password the schedule keeps: the protected form as it is. A value an
// older release left in the clear is used as it is this once: the queue
// and the schedule get it protected.
QString protectedPassword(const QString &Stored)
{
    return Stored.isEmpty() || IsProtectedPassword(Stored) ? Stored : core::EncryptString(Stored, 0);
}

void keepPasswordProtected(const QString &Id, const QString &Column, const QString &Stored,
                           const QString &Protected, db::Transaction *t)
{
    if (Stored == Protected)
        return;
    db::Database &database = core::companyDatabase();
    const QString sql = QStringLiteral("update OUTPUTSCHEDULE set %1=:PASS where SYSUNIQUEID=:ID").arg(Column);
    const QVariantMap params{{QStringLiteral("PASS"), Protected}, {QStringLiteral("ID"), Id.toLongLong()}};
    if (t)
        db::execSql(database, sql, params, t);
    else
        db::runInOwnTransaction(database, [&](db::Transaction &own) { db::execSql(database, sql, params, &own); });
}

} // namespace

bool IsProtectedPassword(const QString &Stored)
{
    if (Stored.isEmpty())
        return false;
    if (crypto::isEnciphered(Stored))
        return true;
    try {
        core::DecryptString(Stored, 0);
        return true;
    } catch (const core::CipherUnavailable &) {
        throw;
    } catch (const std::exception &) {
        return false;
    }
}

QDateTime ScheduleNow()
{
    return scheduleClock() ? scheduleClock()() : QDateTime::currentDateTime();
}

void SetScheduleClock(std::function<QDateTime()> Clock)
{
    scheduleClock() = std::move(Clock);
}

bool RunDueFixedSchedules()
{
    const QDateTime now = ScheduleNow();
    for (const QString &id : dueSchedules(kFixed, GetWeekdayScheduleCondition(), now))
        markAndQueue(id, now.date());
    // A fixed date runs on its day whatever weekdays are ticked.
    for (const QString &id : dueSchedules(kFixedDate, QStringLiteral("and FIXEDDATE=:TODAY"), now))
        markAndQueue(id, now.date());
    return true;
}

bool RefreshIntervalScheduleTimers()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return true;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select SYSUNIQUEID, INTERVAL, ISACTIVE from OUTPUTSCHEDULE where SCHEDULETYPE=:ST ")
                    + GetWeekdayScheduleCondition(),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("ST"), kInterval);
    q.execute();
    QSet<QString> found;
    while (q.next()) {
        const QString id = q.value(0).toString();
        const int interval = std::max(1, q.value(1).toInt()) * 60000;
        const bool active = q.value(2).toInt() == 1;
        found.insert(id);
        QTimer *timer = nullptr;
        for (const core::TdmModule::IntervalScheduleTimer &t : std::as_const(dm->IntervalScheduleTimers))
            if (t.scheduleId == id)
                timer = t.timer;
        if (!timer) {
            timer = new QTimer(dm);
            timer->setProperty("tag", dm->IntervalScheduleTimers.size());
            QObject::connect(timer, &QTimer::timeout, dm, &core::TdmModule::OutputScheduleOnTimer);
            dm->IntervalScheduleTimers.append({id, timer});
        }
        // Setting the interval of a running timer starts it again: only a
        // changed one is set, or a timer set every five seconds would
        // never come due.
        if (timer->interval() != interval)
            timer->setInterval(interval);
        if (active && !timer->isActive())
            timer->start();
        else if (!active)
            timer->stop();
    }
    for (const core::TdmModule::IntervalScheduleTimer &t : std::as_const(dm->IntervalScheduleTimers))
        if (!found.contains(t.scheduleId) && t.timer)
            t.timer->stop();
    return true;
}

bool QueueScheduledOutput(const QString &ScheduleId, db::Transaction *InTransaction)
{
    db::Database &database = core::companyDatabase();
    core::TdmModule *dm = core::dmModule();
    db::Query q(&database, QStringLiteral("select * from OUTPUTSCHEDULE where SYSUNIQUEID=:ID and ISACTIVE=1"),
                InTransaction ? InTransaction : dm ? dm->ReadTransaction : nullptr);
    q.setParam(QStringLiteral("ID"), ScheduleId.toLongLong());
    q.execute();
    if (!q.next())
        return true;
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    const auto flag = [&q](const char *column) { return q.value(QLatin1String(column)).toInt() == 1; };
    const QString type = text("OUTPUTTYPE");
    if (type == QLatin1String("Auto Email")) {
        q.close();
        core::ExecuteStoredProcedure(QStringLiteral("GENERATE_AUTOEMAILS"));
        return true;
    }
    const bool receiving = type == QLatin1String("Receive Email POP3") || type == QLatin1String("Receive Email IMAP");
    const bool imap = type == QLatin1String("Receive Email IMAP");
    const QString passColumn = receiving ? QStringLiteral("EMAILRECPASS") : QStringLiteral("EMAILPASS");
    const QString storedPass = q.value(passColumn).toString();
    const QString pass = protectedPassword(storedPass);
    const QString name = text("OUTPUTNAME");
    const QString criteria = text("SELECTIONCRITERIA");
    const QString recipients = text("EMAILRECIPIENTS");
    const QString bcc = text("EMAILBCC");
    const QString host = receiving ? text("EMAILRECHOST") : text("EMAILHOST");
    const QString from = text("EMAILFROM");
    const QString subject = receiving ? text("EMAILRECFOLDER") : text("EMAILSUBJECT");
    const QString body = text("EMAILBODY");
    const QString attachments = text("EMAILATTACHMENTS");
    const QString cc = text("EMAILCC");
    const QString user = receiving ? text("EMAILRECUSER") : text("EMAILUSER");
    const int port = q.value(receiving ? QStringLiteral("EMAILRECPORT") : QStringLiteral("EMAILPORT")).toInt();
    const bool ssl = receiving ? flag("EMAILRECUSESSL") : flag("EMAILUSESSL");
    const bool tls = receiving ? flag("EMAILRECUSETLS") : flag("EMAILUSETLS");
    const QString accLinkMode = text("ACCLINKMODE");
    const QString fileName = text("FILENAME");
    const QString fileParams = text("FILEPARAMS");
    const QString mailbox = imap ? text("IMAPMAILBOXNAME") : QStringLiteral("INBOX");
    const bool sasl = imap && flag("IMAPUSESASLAUTH");
    q.close();
    AddOutputQueueEntry(name, type, criteria, recipients, bcc, host, from, subject, body, attachments, cc, user, pass,
                        port, ssl, accLinkMode, fileName, fileParams, QString(), sasl, mailbox, tls, InTransaction);
    keepPasswordProtected(ScheduleId, passColumn, storedPass, pass, InTransaction);
    return true;
}

} // namespace reporting
