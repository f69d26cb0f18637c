/*
 * Keeps a per-thread chain of nested scopes, linked through m_outer with t_current as the
 * innermost, into which a run's steps write their result; scopes must end in reverse order of
 * creation, on the thread that made them.
 */
#include "reporting/runner/runoutcome.h"

namespace reporting {

namespace {

// The innermost run of this thread (web requests run outputs on theirs).
thread_local OutputOutcomeScope *t_current = nullptr;

} // namespace

OutputOutcomeScope::OutputOutcomeScope(bool Quiet) : m_quiet(Quiet), m_outer(t_current)
{
    t_current = this;
}

OutputOutcomeScope::~OutputOutcomeScope()
{
    t_current = m_outer;
}

void NoteOutputOutcome(core::OutputOutcome Outcome)
{
    // Until wentOut() holds, a later outcome replaces an earlier one, whereas the failure text
    // keeps its first value.
    if (!t_current || t_current->m_result.wentOut())
        return;
    t_current->m_result.Outcome = Outcome;
}

void NoteOutputFailure(const QString &Text)
{
    if (t_current && t_current->m_result.Failure.isEmpty())
        t_current->m_result.Failure = Text;
}

bool OutputFailuresQuiet()
{
    return t_current && t_current->m_quiet;
}

bool OutputWentOut()
{
    return t_current && t_current->m_result.wentOut();
}

void TellOutputFailure(const QString &Text, core::MsgKind Kind)
{
    NoteOutputFailure(Text);
    if (!OutputFailuresQuiet())
        core::ShowMessageUnlessUnattended(Text, Kind, ui::BtnOK);
}

} // namespace reporting
