#pragma once
// Mail over SMTP, POP3 and IMAP (vmime). The layer knows nothing of the
// program: it sends one prepared message, and reads a mailbox message by
// message into plain values. TLS is always 1.2 or later, and the server's
// certificate and name are always checked against the system's store and
// an extra CA file; a failed check ends the session before anything is
// sent or read.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

namespace net {

// A failure of a transfer (mail or FTP), with the client's or the
// server's own message.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Refuses an empty host or a port outside 1 to 65535 before anything
// connects: the message names the field.
void checkServerAddress(const QString &host, int port);

enum class MailSecurity {
    Plain,    // no encryption
    StartTls, // plain connection switched to TLS by the client at once
    Implicit, // TLS from the first byte
};

struct MailServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    MailSecurity security = MailSecurity::Plain;
    // PEM file of further trusted CAs; blank: the system's store only.
    QString caFile;
    // IMAP: authenticate through SASL instead of LOGIN.
    bool sasl = false;
};

struct OutgoingMail {
    QString from;
    // Address lists in the usual comma-separated form.
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
    // The message's content type; blank gives plain text.
    QString contentType;
    // The body travels as a "text/html" part of a multipart message.
    bool htmlPart = false;
    struct File {
        QString path;
        QString contentType;
    };
    QList<File> attachments;
};

// Sends one message; a TransferError on any failure.
void sendMail(const MailServer &server, const OutgoingMail &mail);

struct MailAddress {
    QString name;
    QString address;
};

struct ReceivedMail {
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc;
    QString subject;
    QDateTime date; // invalid when the message has none
    QString header;
    // The text parts in order, decoded to Unicode; a message that is not
    // multipart is its own one part.
    struct TextPart {
        QString text;
        bool hasContentType = false;
    };
    QList<TextPart> textParts;
    // Parts with a file name, as named by the sender (untrusted).
    struct Attachment {
        QString fileName;
        QByteArray data;
    };
    QList<Attachment> attachments;
};

class Mailbox {
public:
    enum class Protocol { Pop3, Imap };
    Mailbox(Protocol protocol, const MailServer &server);
    ~Mailbox();
    Mailbox(const Mailbox &) = delete;
    Mailbox &operator=(const Mailbox &) = delete;

    // Connects and logs in.
    void connect();
    // Opens the folder ("INBOX" for POP3); false when it cannot be opened.
    bool open(const QString &folder);
    // Messages in the open folder.
    int count() const;
    // Message number (1 to count) of the open folder.
    ReceivedMail fetch(int number);
    // POP3: marks it deleted, removed at the closing QUIT. IMAP: deletes
    // exactly that message, by its UID, and expunges at once.
    void remove(int number);
    // Closes the folder (keeping the deletions) and logs out.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace net
