#pragma once
// Output as the core asks it of the reporting subsystem: the output
// schedules of the queue service, printing plain text, mail through the
// user's own client, outputs by name and the report layouts. Each answers
// false when it could not do what was asked; an output by name answers
// what its run did.

#include <QString>
#include <QStringList>

namespace core {

// What a run of an output by name is given, in the order the report runner
// takes it; the defaults are what most callers pass.
struct OutputRunArgs {
    QString OutputName;
    int OutputType = 0; // 0 report, 1 view, 2 chart, 3 pivot, 4 inquiry, 5 edit view
    bool EditReport = false;
    int DeviceIndex = 0; // 0: the user chooses preview, print or e-mail
    QString ConditionValues; // comma list; a screen passes "\"SCREENPARAM;" + key + "\""
    QString CustomVars;
    QString SpecificFormConditions;
    QString EmailAddress;
    QString CCAddress;
    QString BCCAddress;
    bool Preview = false;
    int Copies = 1;
    QString PrinterName = QStringLiteral("Default");
    bool RunInDesktop = false;
    int DesktopIndex = 0;
    bool AllowPreviewChoice = true;
    QString PrintOptionsMsg;
    QString QueueUser;
    bool IsBatch = false;
    QString LayoutID;
};

// The output of that name and type with everything else as most callers
// pass it.
inline OutputRunArgs OutputByName(const QString &Name, int Type)
{
    OutputRunArgs args;
    args.OutputName = Name;
    args.OutputType = Type;
    return args;
}

// What a run of an output by name did. Only Printed (a printer took the
// job) and Mailed (the mail server accepted the message) put the document
// in someone's hands; a run refused, cancelled, stopped or failed did
// Nothing.
enum class OutputOutcome { Nothing, Shown, Printed, Mailed, Exported };

struct OutputRunResult {
    OutputOutcome Outcome = OutputOutcome::Nothing;
    // Why the run did nothing, in the words the user was given (blank
    // when the user cancelled).
    QString Failure;
    bool ran() const { return Outcome != OutputOutcome::Nothing; }
    // The document went out: to a printer or through the mail server.
    bool wentOut() const { return Outcome == OutputOutcome::Printed || Outcome == OutputOutcome::Mailed; }
};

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
    // Empties the output queue's log (OUTPUTQUEUELOG) in a transaction of
    // its own that commits at once.
    virtual bool ClearOutputQueueLog() = 0;
    // Opens the message in the user's own mail client (shown for editing
    // when asked); without recipients a placeholder recipient is used.
    virtual bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                                        bool ShowForEditing, bool RequestReceipt, const QStringList &Attachments,
                                        const QStringList &Recipients, const QString &SenderName) = 0;
    // A new message to Address in the user's mail program, shown for
    // editing; nothing for a blank address unless EvenIfBlank.
    virtual bool ComposeEmailTo(const QString &Address, bool EvenIfBlank);
    // Produces a report, view, chart, pivot, inquiry or edit view by name;
    // for device 0, what the user chose to do with it.
    virtual OutputRunResult RunOutputByName(const OutputRunArgs &Args) = 0;
    // Reopens the data of the view that a desktop panel (0 to 3) holds,
    // keeping its position.
    virtual bool RefreshAnalysisData(int PanelIndex);
    // Moves the report layout files into the database when so configured
    // and not done yet.
    virtual bool StoreReportLayoutsInDatabase() = 0;
    // The one selection criterion of a report (its field): false when the
    // report has none or more than one.
    virtual bool GetReportSingleCriterion(const QString &ReportName, QString &Criterion);
    // The stored HTML of a named section, empty when there is none; false
    // when it could not be read.
    virtual bool GetSectionHTML(const QString &SectionName, QString &Html);
};

// A mail body written in HTML: it holds "<body>", "<head>" or "<html>" in
// any letter case. Anything else is plain text.
inline bool IsHtmlMailBody(const QString &Body)
{
    const QString lower = Body.toLower();
    return lower.contains(QLatin1String("<body>")) || lower.contains(QLatin1String("<head>"))
        || lower.contains(QLatin1String("<html>"));
}

inline const QString kReportsUnavailable = QStringLiteral("Reports are not available yet");

OutputHost &outputHost();
// Null restores the null provider.
void installOutputHost(OutputHost *host);
bool outputHostInstalled();

} // namespace core
