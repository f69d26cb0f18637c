#pragma once
// The one routine through which every message dialog of the program passes.
//
// A request names its text, its kind (which chooses icon and caption), the
// buttons offered and the default one; the answer is the button pressed as a
// modal-result number (OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6,
// No 7, All 8, NoToAll 9, YesToAll 10, Close 11), so callers compare with
// the numbers the rest of the system uses.
//
// Tests install an answerer: it receives each request and returns the
// answer without a box being shown. Every request, answered or shown, is
// recorded so that tests can assert the exact texts; the record keeps the
// most recent ones only, so a run of weeks does not grow with it.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class MsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Button set: bit 0 Yes, then No, OK, Cancel, Abort, Retry, Ignore, All,
// NoToAll, YesToAll, Help, Close.
enum MsgButton : unsigned {
    BtnYes = 1u << 0,
    BtnNo = 1u << 1,
    BtnOK = 1u << 2,
    BtnCancel = 1u << 3,
    BtnAbort = 1u << 4,
    BtnRetry = 1u << 5,
    BtnIgnore = 1u << 6,
    BtnAll = 1u << 7,
    BtnNoToAll = 1u << 8,
    BtnYesToAll = 1u << 9,
    BtnHelp = 1u << 10,
    BtnClose = 1u << 11,
};
using MsgButtons = unsigned;

// Modal results.
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11
};

struct MessageRequest {
    QString text;
    MsgKind kind = MsgKind::Information;
    MsgButtons buttons = BtnOK;
    QString caption;          // blank: the caption of the kind
    MsgButton defaultButton = MsgButton(0); // 0: the first button of the set
    int helpContext = 0;
};

// The modal result a button gives.
int modalResultOf(MsgButton button);
// The answer of a box closed without pressing a button (Escape, the title
// bar): Cancel, else No, else Abort when offered; OK for a box with OK only.
int closedResult(MsgButtons buttons);
// The caption a kind gives when the request has none ("Warning", "Error",
// "Information", "Confirm", and the application name for Custom).
QString defaultCaption(MsgKind kind);

// Shows the box (centred on the screen, above every other window) and
// returns the modal result; with an answerer installed, asks it instead.
int messageBox(const MessageRequest &request);
int messageBox(const QString &text, MsgKind kind, MsgButtons buttons = BtnOK,
               MsgButton defaultButton = MsgButton(0), const QString &caption = QString());

using MessageAnswerer = std::function<int(const MessageRequest &)>;
// Installs (or, with an empty function, removes) the answerer.
void setMessageAnswerer(MessageAnswerer answerer);
bool hasMessageAnswerer();

// The requests made since the last clear, oldest first: the last
// kShownMessagesKept of them.
inline constexpr int kShownMessagesKept = 500;
const QList<MessageRequest> &shownMessages();
void clearShownMessages();

} // namespace ui
