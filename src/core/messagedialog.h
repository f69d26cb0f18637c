#pragma once
// The modal message dialog of the whole system. Every confirmation, warning,
// error and information message goes through ShowMessageDialog, which hands
// it to the one message routine of the platform layer.
//
// While a user script serves a web request, every message on its thread,
// forced or not, becomes an error carrying its text, which ends the request
// with that text. Otherwise the box shows, in a service run too (a message
// during a service's start-up, say): the work of a service that runs
// unattended does not ask (IsServiceSession), it raises or logs. No box is
// ever built off the main thread: there the message is written to the log
// and answered as a box closed without a choice would be (Cancel, No or
// Abort when offered, OK for a box with OK only).

#include "platform/ui/messagebox.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace core {

using ui::MsgKind;
using ui::MsgButtons;

// The error raised in place of a box while a web request's script runs.
class MessageDialogError : public std::runtime_error {
public:
    explicit MessageDialogError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Raised by a rule that refuses a save or an action: the text is the
// message the user is shown (the handler that ends the action shows it);
// the record stays as the user left it.
class RecordRefused : public std::runtime_error {
public:
    explicit RecordRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Marks the calling thread as running a web request's script while it lives.
class WebRequestScriptScope {
public:
    WebRequestScriptScope();
    ~WebRequestScriptScope();
    WebRequestScriptScope(const WebRequestScriptScope &) = delete;
    WebRequestScriptScope &operator=(const WebRequestScriptScope &) = delete;

private:
    bool m_outer;
};
bool WebRequestScriptRunning();

// While it lives, a message box asked for on this thread becomes a
// MessageDialogError carrying its text: the work of an unattended queue
// pass, where nobody could close a box and the text is the failure that
// the request is logged with.
class MessagesAsErrorsScope {
public:
    MessagesAsErrorsScope();
    ~MessagesAsErrorsScope();
    MessagesAsErrorsScope(const MessagesAsErrorsScope &) = delete;
    MessagesAsErrorsScope &operator=(const MessagesAsErrorsScope &) = delete;

private:
    bool m_outer;
};

int ShowMessageDialog(const QString &Msg, MsgKind DlgType, MsgButtons Buttons, int HelpCtx = 0,
                      bool ForceDialog = false);
// For work that may run unattended: in a service run with no request's
// script (nobody at the screen to close a box) the message goes to the log
// and the answer is that of a box closed without a choice; elsewhere it is
// ShowMessageDialog.
int ShowMessageUnlessUnattended(const QString &Msg, MsgKind DlgType, MsgButtons Buttons);
// ShowMessageDialog(Msg, information, { OK }, 0, ForceDialog).
int ShowInformationMessage(const QString &Msg, bool ForceDialog = false);
// First + " :: " + Second as an information message.
void ShowTwoPartMessage(const QString &First, const QString &Second);

// An error that ends an event handler of a dialog or editor (nothing may
// escape into the event loop): the silent abort passes quietly (a database
// error its handler reported already is one), anything else is shown.
void ReportHandlerError(const std::exception &Error);
template <class Work>
void RunHandler(Work work)
{
    try {
        work();
    } catch (const std::exception &e) {
        ReportHandlerError(e);
    }
}

// An error that reached the event loop out of an event handler: that
// handler ends, the program goes on. The silent abort passes quietly; any
// other error is shown with its text as an error of the message routine
// (written to the log in unattended runs). Null: an error of no known kind.
void ReportEscapedError(const std::exception *Error);
// Delivers one event (Deliver: the application's own delivery) so that no
// error escapes into the event loop; false when the handler ended with one.
template <class Deliver>
bool DeliverReportingErrors(Deliver &&deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        ReportEscapedError(&e);
    } catch (...) {
        ReportEscapedError(nullptr);
    }
    return false;
}

} // namespace core
