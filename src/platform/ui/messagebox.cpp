/*
 * Answers a message request with a modal-result number, either from the installed answerer or from
 * a dialog that blocks until it is closed. The overload taking single values only packs them into
 * a request; the other fills in missing buttons and the default, records the request and then
 * chooses how to answer. One button table drives the default choice, the mapping from button to
 * result and the buttons put on the box. The answerer and the record are state shared by the whole
 * process.
 */
#include "messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QAbstractButton>

namespace ui {

namespace {

// A function-local static is built on the first call, so static initialisers elsewhere can use it
// in any order. An empty function means that no answerer is installed.
MessageAnswerer &answerer()
{
    static MessageAnswerer a;
    return a;
}

QList<MessageRequest> &record()
{
    static QList<MessageRequest> r;
    return r;
}

struct ButtonInfo {
    MsgButton button;
    int result;
    QMessageBox::StandardButton standard; // NoButton: added with a caption
    const char *caption;
};

// In the order the set is laid out.
const ButtonInfo kButtons[] = {
    {BtnYes, mrYes, QMessageBox::Yes, nullptr},
    {BtnNo, mrNo, QMessageBox::No, nullptr},
    {BtnOK, mrOk, QMessageBox::Ok, nullptr},
    {BtnCancel, mrCancel, QMessageBox::Cancel, nullptr},
    {BtnAbort, mrAbort, QMessageBox::Abort, nullptr},
    {BtnRetry, mrRetry, QMessageBox::Retry, nullptr},
    {BtnIgnore, mrIgnore, QMessageBox::Ignore, nullptr},
    {BtnAll, mrAll, QMessageBox::NoButton, "&All"},
    {BtnNoToAll, mrNoToAll, QMessageBox::NoToAll, nullptr},
    {BtnYesToAll, mrYesToAll, QMessageBox::YesToAll, nullptr},
    {BtnHelp, 0, QMessageBox::Help, nullptr},
    {BtnClose, mrClose, QMessageBox::Close, nullptr},
};

// Centred on the screen, not on whichever form asked. The box settles its
// final size only as it shows, and the window frame adds to it, so the
// position is worked out then, from the frame's geometry, and again once
// the window system has put the frame on.
class CentredMessageBox : public QMessageBox {
protected:
    void showEvent(QShowEvent *event) override
    {
        // The base class runs first because the box settles its size there. The zero timer fires
        // once the event loop runs again, and passing this as its context drops the call if the
        // box is gone by then.
        QMessageBox::showEvent(event);
        centre();
        QTimer::singleShot(0, this, [this] { centre(); });
    }

private:
    void centre()
    {
        QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect frame = frameGeometry();
        // With the frame centred at (400, 300) and the free screen area at (960, 520) the box
        // moves by (560, 220). A second pass that finds no offset leaves it alone.
        const QPoint offset = screen->availableGeometry().center() - frame.center();
        if (!offset.isNull())
            move(pos() + offset);
    }
};

// The table order decides, so a set of Cancel and Retry gives Cancel. A set without any known bit
// falls back to OK.
MsgButton firstButton(MsgButtons set)
{
    for (const ButtonInfo &b : kButtons)
        if (set & b.button)
            return b.button;
    return BtnOK;
}

} // namespace

// Expects a single button: a combination of bits equals no table row and gives mrNone.
int modalResultOf(MsgButton button)
{
    for (const ButtonInfo &b : kButtons)
        if (b.button == button)
            return b.result;
    return mrNone;
}

// Yes with No gives 7, as Cancel is not offered. Retry with Ignore has none of the three preferred
// buttons and gives 2, even though the box shows no Cancel.
int closedResult(MsgButtons buttons)
{
    if (buttons == 0)
        buttons = BtnOK;
    if (buttons & BtnCancel)
        return mrCancel;
    if (buttons & BtnNo)
        return mrNo;
    if (buttons & BtnAbort)
        return mrAbort;
    return buttons == BtnOK ? mrOk : mrCancel;
}

QString defaultCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Custom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

int messageBox(const MessageRequest &request)
{
    // The request is completed in a copy before it is recorded, so shownMessages reports the
    // buttons and default really used. Yes and No with a default of OK is recorded with Yes.
    MessageRequest req = request;
    if (req.buttons == 0)
        req.buttons = BtnOK;
    if (req.defaultButton == 0 || !(req.buttons & req.defaultButton))
        req.defaultButton = firstButton(req.buttons);
    record().append(req);
    // A run of weeks keeps only the recent ones.
    if (record().size() > kShownMessagesKept)
        record().removeFirst();

    if (answerer())
        return answerer()(req);

    // Without a widget application nothing can be shown: the default button
    // is the answer, as a box closed with Enter would give.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return modalResultOf(req.defaultButton);

    CentredMessageBox box;
    switch (req.kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgKind::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(req.caption.isEmpty() ? defaultCaption(req.kind) : req.caption);
    box.setText(req.text);
    // Has to come before exec, since Qt hides a visible window when its flags change.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Results are looked up by button pointer because the button added by caption has no
    // StandardButton value of its own.
    QHash<QAbstractButton *, int> results;
    for (const ButtonInfo &b : kButtons) {
        if (!(req.buttons & b.button))
            continue;
        QAbstractButton *button = nullptr;
        if (b.standard != QMessageBox::NoButton)
            button = box.addButton(b.standard);
        else
            button = box.addButton(QString::fromLatin1(b.caption), QMessageBox::AcceptRole);
        results.insert(button, b.result);
        if (b.button == req.defaultButton)
            if (auto *push = qobject_cast<QPushButton *>(button))
                box.setDefaultButton(push);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // A box closed without a known button being clicked gets the answer for closing instead.
    if (clicked && results.contains(clicked))
        return results.value(clicked);
    return closedResult(req.buttons);
}

int messageBox(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
               const QString &caption)
{
    MessageRequest req;
    req.text = text;
    req.kind = kind;
    req.buttons = buttons;
    req.defaultButton = defaultButton;
    req.caption = caption;
    return messageBox(req);
}

void setMessageAnswerer(MessageAnswerer a)
{
    answerer() = std::move(a);
}

bool hasMessageAnswerer()
{
    return static_cast<bool>(answerer());
}

// Hands out the live list: a later messageBox or clearShownMessages changes what the holder of the
// reference sees, so take a copy to compare across calls.
const QList<MessageRequest> &shownMessages()
{
    return record();
}

void clearShownMessages()
{
    record().clear();
}

} // namespace ui
