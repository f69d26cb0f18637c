#pragma once
// The modal message dialog of the whole system. Every confirmation, warning,
// error and information message goes through ShowMessageDialog, which hands
// it to the one message routine of the platform layer.
//
// While the program serves web requests and a user script runs, a message
// is turned into an error carrying its text (nobody sits in front of the
// box), unless the caller forces the box.

#include "platform/ui/messagebox.h"

#include <QString>
#include <stdexcept>

namespace common {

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

int ShowMessageDialog(const QString &Msg, MsgKind DlgType, MsgButtons Buttons, int HelpCtx = 0,
                      bool ForceDialog = false);
// ShowMessageDialog(Msg, information, { OK }, 0, ForceDialog).
int ShowInformationMessage(const QString &Msg, bool ForceDialog = false);
// First + " :: " + Second as an information message.
void ShowTwoPartMessage(const QString &First, const QString &Second);

} // namespace common
