#pragma once
// While an output runs from a screen, that screen may not close: the run
// uses the screen's datasets and the report may still be archiving.

#include <QString>

namespace common {

// The name of the form that was active when the running output started;
// empty while no output runs.
QString &ActiveFormNameAtRun();

// Sets ActiveFormNameAtRun for its lifetime and clears it on every exit,
// errors included.
class ActiveFormNameScope {
public:
    explicit ActiveFormNameScope(const QString &FormName) { ActiveFormNameAtRun() = FormName; }
    ~ActiveFormNameScope() { ActiveFormNameAtRun().clear(); }
    ActiveFormNameScope(const ActiveFormNameScope &) = delete;
    ActiveFormNameScope &operator=(const ActiveFormNameScope &) = delete;
};

inline const QString kReportStillProcessing =
    QStringLiteral("Sorry you cannot close this screen as a report or form is still processing or archiving");

// True (the screen must stay open), with kReportStillProcessing shown, when
// FormName is the form an output runs from (ActiveFormNameAtRun) or the
// screen whose report the runner produces or archives
// (core::run().ReportProcessingScreen); false otherwise.
bool CheckReportProcessingOnClose(const QString &FormName);

} // namespace common
