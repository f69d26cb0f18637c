#pragma once
// Output as the core asks it of the reporting subsystem: the output
// schedules of the queue service, printing plain text, mail through the
// user's own client, outputs by name, the report layouts and the output
// menus. Each answers
// false when it could not do what was asked.

#include <QString>
#include <QStringList>

namespace ui {
class TAction;
}

namespace core {

class OutputHost {
public:
    virtual ~OutputHost() = default;
    // In queue mode: one timer per active "Interval" output schedule.
    virtual bool CreateIntervalScheduleTimers() = 0;
    // The report timer's three jobs, in this order.
    virtual bool RefreshIntervalScheduleTimers() = 0;
    virtual bool RunDueFixedSchedules() = 0;
    virtual bool ProcessOutputQueue() = 0;
    // Queues (or runs) one output schedule by its key.
    virtual bool QueueScheduledOutput(const QString &ScheduleId) = 0;
    // Prints the lines as plain text on the default printer.
    virtual bool PrintTextLines(const QStringList &Lines) = 0;
    // Opens the message in the user's own mail client (shown for editing
    // when asked); without recipients a placeholder recipient is used.
    virtual bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                                        bool ShowForEditing, bool RequestReceipt, const QStringList &Attachments,
                                        const QStringList &Recipients, const QString &SenderName) = 0;
    // Runs an output by its name, kind (5: edit view) and level.
    virtual bool RunOutputByName(const QString &OutputName, int OutputKind, const QString &Level) = 0;
    // Moves the report layout files into the database when so configured
    // and not done yet.
    virtual bool StoreReportLayoutsInDatabase() = 0;
    // Rebuilds the output menu bound to a Reports, Views or Inquiries
    // action: the screen's Reports pop-up for a "BTN" action, else the main
    // window's sub-menu of the category. False when the menu (or screen,
    // pop-up, key dataset) is not there.
    virtual bool FillOutputMenu(ui::TAction *Action) = 0;
};

inline const QString kReportsUnavailable = QStringLiteral("Reports are not available yet");

OutputHost &outputHost();
// Null restores the null provider.
void installOutputHost(OutputHost *host);
bool outputHostInstalled();

} // namespace core
