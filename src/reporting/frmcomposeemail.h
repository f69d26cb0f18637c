#pragma once
// The program's own mail window: the message an output or a screen hands
// to the user's mail client is shown here (To, CC, BCC, subject, body and
// attachments) and sent, on Send, through the company's outgoing server
// (the queue master's defaults), never reported as sent when it was not.
// An HTML body is shown as the reader will see it and travels as HTML.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace reporting {

// A message as the client road hands it over: addresses without their
// markers, each list in its own field.
struct ComposedMail {
    QStringList To;
    QStringList CC;
    QStringList BCC;
    QString Subject;
    QString Body;
    bool Html = false;
    QStringList Attachments;
    // Blank: the company's default sender.
    QString Sender;
    QString SenderName;
    bool RequestReceipt = false;
};

// An address a message can be delivered to: one with "@" that is not the
// placeholder, once its address-type prefix ("smtp:") is taken off.
bool IsRealRecipient(const QString &Address);
// The address without the user's address-type prefix.
QString PlainAddress(const QString &Address);

// Sends the message through the company's outgoing server: refused (with
// Error saying why, nothing sent) without a real recipient, without an
// outgoing server or when the server refuses it.
bool SendComposedMail(const ComposedMail &Mail, QString *Error);

// Shows the message for editing when Show is set or when it has no real
// recipient (an unattended run refuses that and logs it), else sends it
// straight away. True only when it was sent.
bool DeliverComposedMail(ComposedMail Mail, bool Show);

class TfrmComposeEmail;
// The window opened beside the program and left for the user to finish and
// send (or close): the caller does not wait. It goes when it is closed.
TfrmComposeEmail *OpenComposedMail(const ComposedMail &Mail);

inline const QString kComposeCaption = QStringLiteral("Send Email");
inline const QString kNoRecipient = QStringLiteral("Please enter the e-mail address of a recipient");
inline const QString kNoOutgoingServer =
    QStringLiteral("No outgoing mail server is set up: enter the default host in Queue Master");
inline const QString kMailNotSent = QStringLiteral("The e-mail was not sent: ");
inline const QString kMailWindowClosed = QStringLiteral("The e-mail was not sent: the mail window was closed");
inline const QString kUnattendedNoRecipient =
    QStringLiteral("The e-mail was not sent: it has no recipient and nobody is there to add one");

class TfrmComposeEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComposeEmail(const ComposedMail &Mail, QWidget *parent = nullptr);

    QLineEdit *edtTo = nullptr;
    QLineEdit *edtCC = nullptr;
    QLineEdit *edtBCC = nullptr;
    QLineEdit *edtSubject = nullptr;
    // The body as written: the text itself, or an HTML body's source.
    QPlainTextEdit *memBody = nullptr;
    // An HTML body as the reader sees it, edited in place (shown instead of
    // memBody for an HTML message).
    QTextEdit *memHtmlBody = nullptr;
    QListWidget *lstAttachments = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnCancel = nullptr;

    // What the window holds now.
    ComposedMail mail() const;
    bool sent() const { return m_sent; }

private:
    void sendClicked();
    ComposedMail m_mail;
    bool m_sent = false;
};

} // namespace reporting
