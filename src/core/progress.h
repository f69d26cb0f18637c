#pragma once
// The wait form of long operations and the main window's start-up
// indicator.
//
// A long operation on the main thread drives the one wait form itself:
//   ShowProgress (or ShowWaitMessage); for each step UpdateProgress(step),
//   stopping when it answers false; SetProgressCaption when the phase
//   changes; HideProgress at the end, on failure too.
// UpdateProgress and the show routines let every pending event run, so the
// interface repaints and other windows' handlers may run inside the
// operation; that is also where an Escape on a cancellable progress form is
// seen. The plain wait message cannot be cancelled.
//
// Main thread only. Without a widget application (a run with no screens)
// no form is made; the flags and the answers stay the same.

#include <QString>

namespace core {

class TfrmWorking;

// Shows the wait form with a bar at 0 of Max (0 to 65,535; beyond is
// clamped). The caption is two spaces and Caption, with " (ESC to Cancel)"
// when Cancellable.
void ShowProgress(const QString &Caption, int Max, bool Cancellable);
// Lets pending events run, then moves the bar to Position (clamped to the
// bar). Answers false once the user cancelled (until the next show); false
// also before any show.
bool UpdateProgress(int Position);
// Shows the wait form with "Please Wait..." and no bar; never cancellable.
void ShowWaitMessage(const QString &Caption);
// Changes the caption of the shown form (with the Escape hint while
// cancellable); nothing when no form is shown.
void SetProgressCaption(const QString &Caption);
// Closes and frees the wait form; nothing when none is shown. The answer
// of UpdateProgress is kept.
void HideProgress();

// The main window's start-up bar: text and show, text only, hide. Nothing
// while there is no main window.
void ShowStartupProgress(const QString &Text);
void SetStartupProgressText(const QString &Text);
void HideStartupProgress();

// The wait form while it exists.
TfrmWorking *WorkingForm();
// The caller's text of the wait message while that shape is shown; empty
// otherwise.
QString currentWaitMessage();

// The wait form's key handler (TfrmWorking hands its key presses here):
// Escape on a cancellable form asks the operation to stop and says so in
// the caption.
void ProgressFormKeyDown(int key);

} // namespace core
