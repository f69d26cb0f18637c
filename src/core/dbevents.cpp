#include "dbevents.h"

#include "core/alerts.h"
#include "core/dbroutines.h"
#include "core/frmmain.h"
#include "core/incomingcalls.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/events.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace core {

namespace {

bool noAlertsParameter()
{
    const QStringList &params = run().CommandLineParams;
    for (int i = 0; i < 10 && i < params.size(); ++i) {
        if (params.at(i).isEmpty())
            break;
        if (params.at(i).toUpper() == QLatin1String("NOALERTS"))
            return true;
    }
    return false;
}

// The open screen of that form name, or null.
QWidget *openFormNamed(const QString &formName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == formName)
            return w;
    return nullptr;
}

} // namespace

QStringList DatabaseEventNames()
{
    const RunState &r = run();
    if (r.ScriptMode || noAlertsParameter())
        return {};
    QString folder = r.AppPath;
    if (!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("DISABLE_FIREBIRD_EVENTS.dxf")))
        return {};
    // A web service answers GETUSERS, and also REMOVEUSER: without it an
    // administrator who marks the service's connection could never end it.
    if (r.WebServiceMode)
        return {QStringLiteral("GETUSERS"), QStringLiteral("REMOVEUSER")};
    QStringList names;
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("select ALERTNAME from ALERTSMASTER order by ALERTNAME"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        names << QStringLiteral("ALERT_") + q.value(0).toString().trimmed();
    for (const char *name : {"WARNING_Low", "WARNING_Medium", "WARNING_High", "REMINDER_Low", "REMINDER_Medium",
                             "REMINDER_High", "ALERT_DELETED", "JOBORDERNOTBOOKED", "JOBORDERBOOKED",
                             "JOBCALREFRESHREQUIRED", "GETUSERS", "REMOVEUSER", "INCOMINGCALL", "ALERTSAVAILABLE"})
        names << QString::fromLatin1(name);
    return names;
}

void TdmModule::RegisterDatabaseEvents()
{
    // A run that cannot listen goes on without events, silently.
    try {
        const QStringList names = DatabaseEventNames();
        if (names.isEmpty())
            return;
        if (!m_eventsConnected) {
            m_eventsConnected = true;
            connect(DBEvents, &db::EventAlerter::eventAlert, this, &TdmModule::DBEventsEventAlert);
        }
        DBEvents->unregisterEvents();
        DBEvents->setEvents(names);
        DBEvents->registerEvents();
    } catch (const std::exception &e) {
        qWarning("Tarvane: database events not registered: %s", e.what());
    }
}

void TdmModule::DBEventsEventAlert(const QString &EventName, int EventCount)
{
    Q_UNUSED(EventCount);
    // One event at a time: one that arrives while a dialog of another is
    // open waits its turn.
    m_pendingEvents << EventName;
    if (m_inEvent)
        return;
    m_inEvent = true;
    while (!m_pendingEvents.isEmpty())
        dispatchDatabaseEvent(m_pendingEvents.takeFirst());
    m_inEvent = false;
}

void TdmModule::dispatchDatabaseEvent(const QString &EventName)
{
    AlertState &alerts = alertState();
    alerts.InsideEvent = true;
    QString stage;
    try {
        if (EventName.contains(QLatin1String("ALERT_"))) {
            const QString alertName = EventName.mid(6);
            stage = QStringLiteral("General  Alert");
            QVariant assigned = db::selectValue(*IBDatabase,
                                                QStringLiteral("select ALERTASSIGNEDTO from ALERTSMASTER where ALERTNAME=:ALERTNAME"),
                                                {{QStringLiteral("ALERTNAME"), alertName}}, ReadTransaction);
            if (!assigned.isValid())
                assigned = db::selectValue(*IBDatabase,
                                           QStringLiteral("select first 1 ALERTASSIGNEDTO from ALERTSMASTER "
                                                          "where upper(ALERTNAME)=upper(:ALERTNAME)"),
                                           {{QStringLiteral("ALERTNAME"), alertName}}, ReadTransaction);
            if (assigned.isValid() && IsCurrentUserInAssignList(assigned.toString())) {
                QString severity;
                QString message;
                GetAlertLogEntry(alertName, severity, message);
                stage = QStringLiteral("General ") + severity + QStringLiteral(" Alert");
                ShowAlertBadge(GetAlertSeverityIndex(severity),
                               QStringLiteral("New Alert of ") + severity + QStringLiteral(" severity"));
            }
            if (alertName.toUpper() == QLatin1String("DELETED")) {
                stage = QStringLiteral("Delete  Alert");
                RefreshAlertIndicators(alerts.InsideEvent);
            }
        } else if (EventName.contains(QLatin1String("WARNING_"))) {
            stage = QStringLiteral("Warning Alert");
            const QString severity = EventName.mid(8);
            ShowAlertBadge(GetAlertSeverityIndex(severity),
                           QStringLiteral("New Alert of ") + severity + QStringLiteral(" severity"));
        }
        if (EventName.contains(QLatin1String("REMINDER_"))) {
            const QString severity = EventName.mid(9);
            stage = QStringLiteral("Reminder ") + severity + QStringLiteral(" Alert");
            ShowAlertBadge(GetAlertSeverityIndex(severity),
                           QStringLiteral("New Reminder of ") + severity + QStringLiteral(" severity"));
        }
        if (EventName == QLatin1String("JOBORDERNOTBOOKED") || EventName == QLatin1String("JOBORDERBOOKED")) {
            stage = QStringLiteral("Job Calendar Alert:");
            JobCalRefresh(false);
            stage = QStringLiteral("Job Calendar Sync Alert");
        }
        if (EventName == QLatin1String("JOBCALREFRESHREQUIRED")) {
            stage = QStringLiteral("Job Calendar Refresh Required:");
            JobCalRefresh(true);
            stage = QStringLiteral("Job Calendar Refresh Required End");
        }
        if (EventName == QLatin1String("GETUSERS")) {
            stage = QStringLiteral("User Info:");
            AddUserConnection();
        }
        if (EventName == QLatin1String("REMOVEUSER")) {
            stage = QStringLiteral("Remove User:");
            CheckUserRemovalRequested();
        }
        if (EventName == QLatin1String("INCOMINGCALL")) {
            stage = QStringLiteral("Incoming Call:");
            HandleIncomingCall();
        }
        if (EventName == QLatin1String("ALERTSAVAILABLE")) {
            stage = QStringLiteral("Alerts Available:");
            alerts.AlertsAvailable = true;
        }
    } catch (const db::Abort &) {
        // Already put to the user by the database error handler.
    } catch (const std::exception &e) {
        const QString message = ExceptionText(e);
        if (!message.contains(QLatin1String("Access Violation")))
            AddOutputWarning(QStringLiteral("An alerts error occured in the following area ") + stage
                             + QLatin1Char('\n') + message + QStringLiteral("\nplease forward this information to support"));
        else
            AddOutputWarning(QStringLiteral("An alerts error occured in the following area ") + stage
                             + QStringLiteral(" please forward this information to support"));
    }
}

void TdmModule::JobCalRefresh(bool RequiredOnly)
{
    QWidget *calendar = openFormNamed(QStringLiteral("frmJobCalendar"));
    if (!calendar)
        return;
    if (RequiredOnly) {
        QMetaObject::invokeMethod(calendar, "RequireRefresh");
        return;
    }
    // Another workstation booked or unbooked a job: its allocations and the
    // list follow. A failed reload keeps the rows shown; the next event or
    // refresh tries again.
    try {
        QMetaObject::invokeMethod(calendar, "ReopenAllocations");
    } catch (const std::exception &e) {
        qWarning("Tarvane: job calendar refresh: %s", e.what());
    }
    try {
        QMetaObject::invokeMethod(calendar, "SyncUnBooked");
    } catch (const std::exception &e) {
        qWarning("Tarvane: job calendar refresh: %s", e.what());
    }
}

void TdmModule::AssignmentBoardRefresh()
{
    if (QWidget *board = openFormNamed(QStringLiteral("frmAssignmentBoard")))
        QMetaObject::invokeMethod(board, "RefreshMaster");
}

} // namespace core
