#pragma once
// What the output run in progress did, for the one who asked for it: the
// steps of the run (the printer, the preview, the mail road, the export)
// say what they did and why they failed, and RunOutputByName answers it.
// Runs nest (a layout may run another output), each scope hearing its own
// run; steps outside any scope are heard by nobody.

#include "core/messagedialog.h"
#include "core/outputhost.h"

#include <QString>

namespace reporting {

class OutputOutcomeScope {
public:
    // Quiet: a failure is only noted, not shown (a batch lists its
    // failures itself, so that one of them does not stop the rest).
    explicit OutputOutcomeScope(bool Quiet = false);
    ~OutputOutcomeScope();
    OutputOutcomeScope(const OutputOutcomeScope &) = delete;
    OutputOutcomeScope &operator=(const OutputOutcomeScope &) = delete;

    const core::OutputRunResult &result() const { return m_result; }

private:
    friend void NoteOutputOutcome(core::OutputOutcome);
    friend void NoteOutputFailure(const QString &);
    friend bool OutputFailuresQuiet();
    friend bool OutputWentOut();
    core::OutputRunResult m_result;
    bool m_quiet;
    OutputOutcomeScope *m_outer;
};

// The run did this; a document that went out stays out whatever a later
// step of the same run does.
void NoteOutputOutcome(core::OutputOutcome Outcome);
// Why the run did nothing; the first reason is kept.
void NoteOutputFailure(const QString &Text);
// The run in progress is quiet.
bool OutputFailuresQuiet();
// The run in progress has put its document out (printed or mailed).
bool OutputWentOut();
// A failure of the run: noted, and shown unless the run is quiet or
// nobody is there to see it (then it goes to the output warnings).
void TellOutputFailure(const QString &Text, core::MsgKind Kind = core::MsgKind::Error);

} // namespace reporting
