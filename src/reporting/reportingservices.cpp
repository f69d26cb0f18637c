#include "reportingservices.h"

#include "common/messagedialog.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace reporting {

void AddOutputWarning(const QString &Text)
{
    if (core::TdmModule *dm = core::dmModule())
        dm->WarningList.append(QStringLiteral("Warning: ") + Text);
}

QString GetWeekdayScheduleCondition()
{
    static const char *const days[] = {"and MONDAY=1", "and TUESDAY=1", "and WEDNESDAY=1", "and THURSDAY=1",
                                       "and FRIDAY=1", "and SATURDAY=1", "and SUNDAY=1"};
    return QString::fromLatin1(days[QDate::currentDate().dayOfWeek() - 1]);
}

void CreateIntervalScheduleTimers()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !core::run().QueueServiceMode)
        return;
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
}

void PrintTextLines(const QStringList &Lines)
{
    try {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw std::runtime_error("no default printer");
        QPrinter printer(info);
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error("the printer could not be opened");
        QFont font(QStringLiteral("Monospace"), 10);
        font.setStyleHint(QFont::TypeWriter);
        painter.setFont(font);
        const QRect page = painter.viewport();
        const int lineHeight = painter.fontMetrics().lineSpacing();
        int y = lineHeight;
        for (const QString &line : Lines) {
            if (y > page.height() - lineHeight) {
                if (!printer.newPage())
                    throw std::runtime_error("the printer refused a new page");
                y = lineHeight;
            }
            painter.drawText(0, y, line);
            y += lineHeight;
        }
        if (!painter.end())
            throw std::runtime_error("the print job failed");
    } catch (const std::exception &) {
        common::ShowMessageDialog(QStringLiteral("Error Printing text."), common::MsgKind::Error, ui::BtnOK);
    }
}

QString GetReportsDirectory()
{
    const core::RunState &r = core::run();
    QString folder;
    if (r.OverrideIniLoaded && !r.OverrideReportsDir.trimmed().isEmpty())
        folder = r.OverrideReportsDir.trimmed();
    else
        folder = r.AppPath + QStringLiteral("Reports");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool FieldExists(const QString &Table, const QString &FieldName)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME=:TN"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("TN"), Table.trimmed().toUpper());
    q.execute();
    while (q.next())
        if (q.value(0).toString().trimmed().compare(FieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            q.close();
            return true;
        }
    return false;
}

} // namespace reporting
