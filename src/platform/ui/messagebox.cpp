#include "messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace ui {

namespace {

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

MsgButton firstButton(MsgButtons set)
{
    for (const ButtonInfo &b : kButtons)
        if (set & b.button)
            return b.button;
    return BtnOK;
}

} // namespace

int modalResultOf(MsgButton button)
{
    for (const ButtonInfo &b : kButtons)
        if (b.button == button)
            return b.result;
    return mrNone;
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
    MessageRequest req = request;
    if (req.buttons == 0)
        req.buttons = BtnOK;
    if (req.defaultButton == 0 || !(req.buttons & req.defaultButton))
        req.defaultButton = firstButton(req.buttons);
    record().append(req);

    if (answerer())
        return answerer()(req);

    // Without a widget application nothing can be shown: the default button
    // is the answer, as a box closed with Enter would give.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return modalResultOf(req.defaultButton);

    QMessageBox box;
    switch (req.kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgKind::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(req.caption.isEmpty() ? defaultCaption(req.kind) : req.caption);
    box.setText(req.text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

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
    // Centred on the screen, not on whichever form asked.
    box.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && results.contains(clicked))
        return results.value(clicked);
    // Closed with Escape or the title bar: the cancel-like answer when offered.
    if (req.buttons & BtnCancel)
        return mrCancel;
    if (req.buttons & BtnNo)
        return mrNo;
    if (req.buttons & BtnAbort)
        return mrAbort;
    return req.buttons == BtnOK ? mrOk : mrCancel;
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

const QList<MessageRequest> &shownMessages()
{
    return record();
}

void clearShownMessages()
{
    record().clear();
}

} // namespace ui
