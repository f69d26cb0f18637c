#include "reportingservices.h"
#include "reporting/emailroutines.h"

#include "core/fieldlookups.h"
#include "core/iomodule.h"
#include "core/messagedialog.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/providers.h"
#include "core/workstation.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/layouts/layoutstorage.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/outpututilities.h"

#include <QDate>
#include <QTimer>

namespace reporting {

void LogWebServiceCall(const QString &ScriptName, const QString &RemoteIP)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into WEBSERVICELOG (SCRIPTNAME,REMOTEIPADDRESS)"
                                   " values(:SCRIPTNAME,:REMOTEIPADDRESS)"),
                    {{QStringLiteral("SCRIPTNAME"), ScriptName}, {QStringLiteral("REMOTEIPADDRESS"), RemoteIP}}, &t);
    });
}

QString GetWeekdayScheduleCondition()
{
    static const char *const days[] = {"and MONDAY=1", "and TUESDAY=1", "and WEDNESDAY=1", "and THURSDAY=1",
                                       "and FRIDAY=1", "and SATURDAY=1", "and SUNDAY=1"};
    return QString::fromLatin1(days[QDate::currentDate().dayOfWeek() - 1]);
}

bool CreateIntervalScheduleTimers()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !core::run().QueueServiceMode)
        return true;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select SYSUNIQUEID, INTERVAL from OUTPUTSCHEDULE "
                               "where SCHEDULETYPE=:ST and ISACTIVE=1 ")
                    + GetWeekdayScheduleCondition(),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("ST"), QStringLiteral("Interval"));
    q.execute();
    while (q.next()) {
        auto *timer = new QTimer(dm);
        timer->setInterval(q.value(1).toInt() * 60000);
        timer->setProperty("tag", dm->IntervalScheduleTimers.size());
        QObject::connect(timer, &QTimer::timeout, dm, &core::TdmModule::OutputScheduleOnTimer);
        dm->IntervalScheduleTimers.append({q.value(0).toString(), timer});
        timer->start();
    }
    return true;
}

namespace {

class ReportingOutputHost final : public core::OutputHost {
public:
    bool CreateIntervalScheduleTimers() override { return reporting::CreateIntervalScheduleTimers(); }
    // The output queue and its schedules are not built: the queue service
    // logs so on each tick.
    bool RefreshIntervalScheduleTimers() override { return unavailable(); }
    bool RunDueFixedSchedules() override { return unavailable(); }
    bool ProcessOutputQueue() override { return unavailable(); }
    bool QueueScheduledOutput(const QString &) override { return unavailable(); }
    bool PrintTextLines(const QStringList &Lines) override { return reporting::PrintTextLines(Lines); }
    bool ClearOutputQueueLog() override
    {
        reporting::ClearOutputQueueLog();
        return true;
    }
    // The user's mail client is the program's own window over the company's
    // outgoing server: true only when the message was sent.
    bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                                bool ShowForEditing, bool RequestReceipt, const QStringList &Attachments,
                                const QStringList &Recipients, const QString &SenderName) override
    {
        return reporting::SendEmailThroughClient(Subject, Body, SenderAddress, SenderName, Recipients, Attachments,
                                                 RequestReceipt, ShowForEditing);
    }
    bool GetReportSingleCriterion(const QString &ReportName, QString &Criterion) override
    {
        return reporting::GetReportSingleCriterion(ReportName, Criterion);
    }
    bool GetSectionHTML(const QString &SectionName, QString &Html) override
    {
        Html = reporting::GetSectionHTML(SectionName);
        return true;
    }
    bool ComposeEmailTo(const QString &Address, bool EvenIfBlank) override
    {
        reporting::ComposeEmailTo(Address, EvenIfBlank);
        return true;
    }
    bool RunOutputByName(const core::OutputRunArgs &Args) override
    {
        reporting::RunOutputByNameFromWorker(Args);
        return true;
    }
    // Nothing to move unless the company keeps its layouts in the database.
    bool StoreReportLayoutsInDatabase() override
    {
        reporting::StoreReportLayoutsInDatabase();
        return true;
    }

private:
    static bool unavailable() { return core::ReportUnavailable(core::kReportsUnavailable); }
};

} // namespace

core::OutputHost &outputHost()
{
    static ReportingOutputHost host;
    return host;
}

void ReadComPortText(const QString &Port, int TimeoutSeconds, const QString &EndOfDataChar, QString &Result,
                     const QString &Mode, int Baudrate)
{
    core::TIOModule io;
    const int mode = Mode.compare(QLatin1String("CONTINUOUS"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    io.AReadComPort(Port, TimeoutSeconds, Result, mode, Baudrate, EndOfDataChar.trimmed().toInt());
}

} // namespace reporting
