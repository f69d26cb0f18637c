/*
 * Sends mail, reads POP3 and IMAP mailboxes into storage and hands FTP requests on to the net
 * layer. A send gathers its attachments from one text list and goes out in a single call. Both
 * mailbox readers open a session, take the message count and go through runRetrieval, which
 * fetches each message, saves its attachments to disk and then writes it either to EMAILLOG or to
 * the in-memory tblEmailMessage. A message may be removed from the server only after it was
 * stored, and the session is closed even when a fetch fails. Most failures reach the caller as
 * exceptions, not as return values.
 */
#include "core/mailtransfers.h"

#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/net/ftp.h"
#include "platform/net/mail.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

QString workstationSetting(const QString &name, const QString &defaultValue = {})
{
    return settings::readString(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name,
                                defaultValue);
}

// The host is trimmed, but user and password pass unchanged, because a space can be part of them.
// The sasl member is not set here; RetriveIMAPEmail sets it on the result.
net::MailServer mailServer(const QString &host, int port, const QString &user, const QString &password,
                           net::MailSecurity security)
{
    net::MailServer s;
    s.host = host.trimmed();
    s.port = port;
    s.user = user;
    s.password = password;
    s.security = security;
    s.caFile = MailCAFile();
    return s;
}

// The attachment list of a send: split at ";" when there is one, else at
// ",", else taken whole; line breaks separate entries too.
QStringList attachmentEntries(const QString &attachments)
{
    QStringList entries;
    if (attachments.trimmed().isEmpty())
        return entries;
    // One kind of separator is chosen for the whole text, so a comma inside a file name survives
    // when a semicolon is present: "a.pdf;b,c.pdf" gives "a.pdf" and "b,c.pdf", while
    // "a.pdf,b.pdf" gives two files.
    const QChar separator = attachments.contains(QLatin1Char(';'))   ? QLatin1Char(';')
                            : attachments.contains(QLatin1Char(',')) ? QLatin1Char(',')
                                                                     : QChar();
    const QStringList segments = separator.isNull() ? QStringList{attachments} : attachments.split(separator);
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]+"));
    // Blank pieces are dropped, so a separator at the end or a doubled one adds no entry.
    for (const QString &segment : segments)
        for (const QString &line : segment.split(lineBreak))
            if (!line.trimmed().isEmpty())
                entries << line.trimmed();
    return entries;
}

// The folder received attachments go to: AttachPath when it exists or can
// be made (one level), else the program's folder.
QString attachmentFolder(const QString &attachPath)
{
    QString folder = attachPath.trimmed();
    // The slash at the end goes because saveAttachment puts in its own; the size test keeps the
    // root folder "/" from becoming blank.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        // QDir::mkdir makes only the last level: for "/data/in/today" the folder "/data/in" must
        // already exist, else the program's folder is used. A plain file of that name leads to the
        // same fallback.
        if (info.isDir() || (!info.exists() && QDir().mkdir(folder)))
            return folder;
    }
    QString app = run().AppPath.isEmpty() ? settings::programFolder() : run().AppPath;
    while (app.size() > 1 && app.endsWith(QLatin1Char('/')))
        app.chop(1);
    return app;
}

// QFileInfo::exists follows a link and answers false when its target is gone, so the link itself
// is tested too and counts as taken.
bool pathTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Saves one received attachment inside the folder under a free name, the
// file made afresh (never through an existing file or link); the path.
QString saveAttachment(const QString &folder, const QString &name, const QByteArray &data)
{
    // The name comes from the sender of the message, so it is reduced to a bare file name before
    // it is joined to the folder.
    const QString safe = SafeAttachmentName(name);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = TdmModule::UniqueAttachmentFileName(folder + QLatin1Char('/') + safe);
        // O_EXCL makes the call fail with EEXIST when anything, even a link, already has this
        // name. The earlier check for a free name cannot ensure that alone, since another process
        // may take the name in between.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue; // taken since the name was chosen
            throw net::TransferError(
                QStringLiteral("The attachment %1 cannot be saved: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        }
        qsizetype written = 0;
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
        // Empty data skips the loop and leaves an empty file.
        while (written < data.size()) {
            const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Kept before the close, which may overwrite errno and so change the reason given
                // in the message.
                const int err = errno;
                ::close(fd);
                throw net::TransferError(
                    QStringLiteral("The attachment %1 cannot be saved: %2").arg(path, QString::fromLocal8Bit(strerror(err))));
            }
            written += n;
        }
        ::close(fd);
        return path;
    }
    // Reached only when all 1000 attempts found their name taken at the moment of creation; any
    // other open error has already thrown.
    throw net::TransferError(QStringLiteral("No free name for the attachment %1 in %2").arg(safe, folder));
}

// One message read from a mailbox as it is stored: its plain and HTML
// bodies and the paths of its saved attachments.
struct Stored {
    QString body;
    QString html;
    // In the order of the message's attachments, without those that have no file name.
    QStringList savedPaths;
};

Stored storedForm(const net::ReceivedMail &mail, const QString &folder, bool logMode)
{
    Stored s;
    for (const net::ReceivedMail::TextPart &part : mail.textParts) {
        // The text itself decides what a part is, not its declared type: a closing html tag in any
        // letter case makes it the HTML body. When a message has several parts of one kind, the
        // last one is kept.
        if (part.text.toLower().contains(QLatin1String("</html>")))
            s.html = part.text;
        else {
            s.body = part.text;
            // Mailbox files commonly put ">" before a body line that starts with "From", so that
            // it is not taken for the start of a new message; the mark is taken off again here.
            if (part.hasContentType)
                s.body.replace(QLatin1String(">From"), QLatin1String("From"), Qt::CaseInsensitive);
        }
    }
    // Pairs the name as received with the saved path. The two can differ, through cleaning or an
    // added counter, and the HTML body knows only the received name.
    QList<QPair<QString, QString>> pairs;
    for (const net::ReceivedMail::Attachment &a : mail.attachments) {
        if (a.fileName.trimmed().isEmpty())
            continue;
        const QString path = saveAttachment(folder, a.fileName, a.data);
        s.savedPaths << path;
        pairs.append({a.fileName, path});
    }
    // Only the logged form has its HTML pointed at the saved files; tblEmailMessage gets the HTML
    // as it was received.
    if (logMode && !s.html.trimmed().isEmpty()) {
        for (const auto &[name, path] : pairs) {
            const qsizetype at = s.html.indexOf(name);
            if (at < 0)
                continue;
            const qsizetype after = at + name.size();
            if (after < s.html.size() && s.html[after] == QLatin1Char('@')) {
                // A content reference ("cid:logo.png@01"): the whole
                // reference up to the closing quote points at the file.
                const qsizetype quote = s.html.indexOf(QLatin1Char('"'), after);
                // For logo.png in a reference ending in logo.png@01" the text taken is
                // logo.png@01. Replacing only the name would leave "@01" hanging on the end of the
                // path.
                const QString reference = s.html.mid(at, quote < 0 ? -1 : quote - at);
                s.html.replace(reference, path, Qt::CaseInsensitive);
            } else {
                s.html.replace(name, path, Qt::CaseInsensitive);
            }
        }
    }
    return s;
}

// The separator follows the last address as well: two addresses a and b with ";" give "a;b;", and
// an empty list gives a blank text.
QString joined(const QList<net::MailAddress> &addresses, QLatin1Char after)
{
    QString text;
    for (const net::MailAddress &a : addresses)
        text += a.address + after;
    return text;
}

enum class Protocol { Pop3, Imap };

// What the two public readers pass down to the shared loop in retrieve.
struct Retrieval {
    Protocol protocol;
    // A wish, not a promise: a message that was not stored stays on the server.
    bool deleteMessages;
    // The wanted folder; attachmentFolder decides which one is really used.
    QString attachPath;
    // True writes each message to EMAILLOG, false fills tblEmailMessage.
    bool logMode;
};

} // namespace

QString MailCAFile()
{
    return workstationSetting(QStringLiteral("MailCAFile")).trimmed();
}

// Stands in for the recipient when an IMAP message names none. A setting of nothing but spaces
// counts as unset and gives the built-in default.
QString IMAPPlaceholderRecipient()
{
    const QString v = workstationSetting(QStringLiteral("IMAPPlaceholderRecipient")).trimmed();
    return v.isEmpty() ? QString::fromLatin1(kDefaultPlaceholderRecipient) : v;
}

QString SafeAttachmentName(const QString &name)
{
    // Both kinds of slash are cut at, whatever system the sender used: "C:\docs\a.pdf" and
    // "docs/a.pdf" both give "a.pdf".
    QString last = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString clean;
    // Line breaks go with the other control characters; one left in a name would split its entry
    // in the Attachments field, where paths are joined by line breaks.
    for (const QChar c : last)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.category() != QChar::Other_Control)
            clean += c;
    // Dots are counted after the control characters are gone, so a control character in front
    // cannot hide them. "..notes.txt" becomes "notes.txt", and ".." becomes blank and so
    // "attachment".
    qsizetype dots = 0;
    while (dots < clean.size() && clean[dots] == QLatin1Char('.'))
        ++dots;
    clean = clean.mid(dots).trimmed();
    return clean.isEmpty() ? QStringLiteral("attachment") : clean;
}

// --- sending

bool TdmModule::SendEmailMessage(const QString &Host, const QString &From, const QString &Recipients,
                                 const QString &Subject, const QString &Body, const QString &Attachments,
                                 const QString &CC, const QString &BCC, const QString &User, const QString &Password,
                                 int Port, bool SSL, const QString &ContentType, bool UseTLS)
{
    // UseTLS asked for TLS 1.0 to 1.2; every secure session here is 1.2 or
    // later, so it changes nothing.
    Q_UNUSED(UseTLS);
    net::checkServerAddress(Host, Port);
    net::OutgoingMail mail;
    mail.from = From;
    mail.to = Recipients;
    mail.cc = CC;
    mail.bcc = BCC;
    mail.subject = Subject;
    mail.body = Body;
    const QString upper = Body.toUpper();
    // Calendar text is never marked as HTML, even when an html tag occurs inside it.
    mail.htmlPart = upper.contains(QLatin1String("<HTML>")) && !upper.contains(QLatin1String("BEGIN:VCALENDAR"));
    mail.contentType = ContentType.trimmed();
    if (mail.htmlPart && mail.contentType.isEmpty())
        mail.contentType = QStringLiteral("multipart/mixed");
    // Static, so that the type database object is made once and not for each send.
    static const QMimeDatabase types;
    for (const QString &entry : attachmentEntries(Attachments)) {
        const QString path = ExpandPath(entry);
        if (!QFileInfo(path).isFile())
            continue; // a missing file is left out without a word
        // Other types are judged by the extension alone; the file's content is not looked at.
        const QString type = path.toUpper().endsWith(QLatin1String(".ICS"))
                                 ? QStringLiteral("text/calendar")
                                 : types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        mail.attachments.append({path, type});
    }
    // This tests the argument, not the list built above, and replaces a content type given by the
    // caller, even when every named file was missing.
    if (!Attachments.trimmed().isEmpty())
        mail.contentType = QStringLiteral("multipart/mixed");
    // SSL here means StartTls, a plain connection that is then upgraded. The mailbox readers use
    // Implicit for the same flag, see readSecurity.
    net::sendMail(mailServer(Host, Port, User, Password, SSL ? net::MailSecurity::StartTls : net::MailSecurity::Plain),
                  mail);
    // No path answers false; a failed send can show itself only as an exception.
    return true;
}

// --- the e-mail log

bool TdmModule::LogReceivedEmail(const QString &EmailId, const QString &Attachments, const QString &FromAddress,
                                 const QString &ToAddress, const QString &Subject, const QString &Body,
                                 const QString &HtmlBody, const QString &ToAddresses, const QString &CcAddresses,
                                 const QString &BccAddresses, const QDateTime &Timestamp)
{
    // A message without a sender is not logged. The false answer makes retrieve leave it on the
    // server, even when messages are to be deleted.
    if (FromAddress.trimmed().isEmpty())
        return false;
    // Cut to the columns' widths: one stranger's overlong subject must not
    // stop every later read of the mailbox at that message.
    const QVariantMap params{
        {QStringLiteral("EMAILID"), EmailId},
        {QStringLiteral("EMAILATTACHMENTS"), Attachments},
        {QStringLiteral("EMAILFROMADDRESS"), FromAddress.left(255)},
        {QStringLiteral("EMAILTOADDRESS"), ToAddress.left(255)},
        {QStringLiteral("EMAILTOADDRESSES"), ToAddresses},
        {QStringLiteral("EMAILCCADDRESSES"), CcAddresses},
        {QStringLiteral("EMAILBCCADDRESSES"), BccAddresses},
        {QStringLiteral("EMAILSUBJECT"), Subject.left(1000)},
        {QStringLiteral("EMAILBODY"), Body},
        {QStringLiteral("EMAILHTMLBODY"), HtmlBody},
        {QStringLiteral("EMAILTIMESTAMP"), Timestamp.isValid() ? QVariant(Timestamp) : QVariant()},
    };
    // Each message has a transaction of its own, so a failure at a later message does not take
    // back the earlier rows. An exception here also skips the removal of the message from the
    // server.
    db::runInOwnTransaction(*IBDatabase, [&](db::Transaction &t) {
        db::execSql(*IBDatabase,
                    QStringLiteral("insert into EMAILLOG (EMAILID, EMAILATTACHMENTS, EMAILFROMADDRESS, EMAILTOADDRESS, "
                                   "EMAILTOADDRESSES, EMAILCCADDRESSES, EMAILBCCADDRESSES, EMAILTYPE, EMAILVALUE, "
                                   "EMAILSUBJECT, EMAILBODY, EMAILHTMLBODY, EMAILTIMESTAMP) values (:EMAILID, "
                                   ":EMAILATTACHMENTS, :EMAILFROMADDRESS, :EMAILTOADDRESS, :EMAILTOADDRESSES, "
                                   ":EMAILCCADDRESSES, :EMAILBCCADDRESSES, null, null, :EMAILSUBJECT, :EMAILBODY, "
                                   ":EMAILHTMLBODY, :EMAILTIMESTAMP)"),
                    params, &t);
    });
    return true;
}

// Only looks for a free name and does not reserve it, so a caller that creates the file must still
// expect to find it taken, as saveAttachment does.
QString TdmModule::UniqueAttachmentFileName(const QString &Path)
{
    if (!pathTaken(Path))
        return Path;
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    const QString folder = Path.left(slash + 1);
    const QString name = Path.mid(slash + 1);
    // Only the last dot starts the extension: "a.tar.gz" becomes "a.tar_1.gz". A dot in first
    // place does not count, so ".profile" becomes ".profile_1".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int counter = 1;; ++counter) {
        const QString candidate = folder + base + QLatin1Char('_') + QString::number(counter) + extension;
        if (!pathTaken(candidate))
            return candidate;
    }
}

// --- reading mailboxes

namespace {

int retrieve(TdmModule &dm, net::Mailbox &box, int count, const Retrieval &r)
{
    const QString folder = attachmentFolder(r.attachPath);
    // With no messages the table is left alone and may still hold the rows of an earlier read; the
    // returned 0 tells the caller that nothing new came in.
    if (!r.logMode && count > 0) {
        if (!dm.tblEmailMessage->isActive())
            dm.tblEmailMessage->open();
        dm.tblEmailMessage->emptyTable();
    }
    // Message numbers start at 1. The loop relies on a removed message not shifting the numbers of
    // those after it while the session lasts.
    for (int number = 1; number <= count; ++number) {
        // Keeps the screen alive through a long mailbox.
        QCoreApplication::processEvents();
        const net::ReceivedMail mail = box.fetch(number);
        const Stored s = storedForm(mail, folder, r.logMode);
        bool stored = true;
        if (r.logMode) {
            const QString id = QString::number(dm.IBDatabase->genId(QStringLiteral("SYSUNIQUEID")));
            QString first = mail.to.isEmpty() ? QString() : mail.to.first().address;
            // POP3 messages without a recipient keep a blank one; only IMAP uses the placeholder.
            if (first.isEmpty() && r.protocol == Protocol::Imap)
                first = IMAPPlaceholderRecipient();
            // EMAILLOG gets a comma after every path, the last one included, while tblEmailMessage
            // gets line breaks between the paths.
            QString attachments;
            for (const QString &p : s.savedPaths)
                attachments += p + QLatin1Char(',');
            stored = dm.LogReceivedEmail(id, attachments, mail.from.address, first, mail.subject, s.body, s.html,
                                         joined(mail.to, QLatin1Char(';')), joined(mail.cc, QLatin1Char(';')),
                                         joined(mail.bcc, QLatin1Char(';')), mail.date);
        } else {
            db::MemTable &t = *dm.tblEmailMessage;
            t.append();
            t.fieldByName(QStringLiteral("EmailFromName")).setValue(mail.from.name);
            t.fieldByName(QStringLiteral("EmailFromAddress")).setValue(mail.from.address);
            t.fieldByName(QStringLiteral("EmailSubject")).setValue(mail.subject);
            // The message's number in this session, not a lasting key: it can stand for another
            // message once the mailbox has changed.
            t.fieldByName(QStringLiteral("MsgIndex")).setValue(number);
            t.fieldByName(QStringLiteral("EmailHeader")).setValue(mail.header);
            t.fieldByName(QStringLiteral("EmailBody")).setValue(s.body);
            t.fieldByName(QStringLiteral("Attachments")).setValue(s.savedPaths.join(QLatin1Char('\n')));
            t.fieldByName(QStringLiteral("EmailBodyHTML")).setValue(s.html);
            t.post();
        }
        // Only what was stored leaves the server.
        if (r.deleteMessages && stored)
            box.remove(number);
    }
    // Counts the messages read, including those LogReceivedEmail turned down.
    return count;
}

// Runs the retrieval and ends the session in every case: the closing QUIT
// of POP3 is what removes the messages already stored.
int runRetrieval(TdmModule &dm, net::Mailbox &box, int count, const Retrieval &r)
{
    int result = 0;
    try {
        result = retrieve(dm, box, count, r);
    } catch (...) {
        // An error while closing is swallowed here, so that the caller sees the first error, the
        // one that stopped the retrieval.
        try {
            box.close();
        } catch (...) {
        }
        throw;
    }
    // Outside the try block, so a failing close after a good retrieval does reach the caller.
    box.close();
    return result;
}

// Either flag asks for a connection that is encrypted from its first byte.
net::MailSecurity readSecurity(bool SSL, bool UseTLS)
{
    return SSL || UseTLS ? net::MailSecurity::Implicit : net::MailSecurity::Plain;
}

} // namespace

int TdmModule::RetriveEmail(const QString &Host, const QString &User, const QString &Password, bool DeleteMessages,
                            const QString &AttachPath, int Port, bool SSL, bool LogMode, bool UseTLS)
{
    net::Mailbox box(net::Mailbox::Protocol::Pop3, mailServer(Host, Port, User, Password, readSecurity(SSL, UseTLS)));
    box.connect();
    // A POP3 account has a single mailbox, so failing to open it is an error, whereas
    // RetriveIMAPEmail treats an unknown folder as a warning and returns 0.
    if (!box.open(QStringLiteral("INBOX")))
        throw net::TransferError(QStringLiteral("%1:%2: the mailbox cannot be opened").arg(Host).arg(Port));
    return runRetrieval(*this, box, box.count(), {Protocol::Pop3, DeleteMessages, AttachPath, LogMode});
}

int TdmModule::RetriveIMAPEmail(const QString &Host, const QString &User, const QString &Password,
                                const QString &MailBoxName, bool DeleteMessages, const QString &AttachPath, int Port,
                                bool RequiresAuthentication, bool SSL, bool LogMode, bool UseTLS)
{
    net::MailServer server = mailServer(Host, Port, User, Password, readSecurity(SSL, UseTLS));
    server.sasl = RequiresAuthentication;
    net::Mailbox box(net::Mailbox::Protocol::Imap, server);
    box.connect();
    if (!box.open(MailBoxName)) {
        // The session ends before the message is shown, so it is not held open while the user
        // reads it.
        box.close();
        ShowMessageDialog(QStringLiteral("Unable to locate mail folder: ") + MailBoxName, MsgKind::Warning, ui::BtnOK);
        return 0;
    }
    return runRetrieval(*this, box, box.count(), {Protocol::Imap, DeleteMessages, AttachPath, LogMode});
}

// --- FTP

namespace {

net::FtpServer ftpServer(const QString &host, const QString &user, const QString &password, bool passive, int port)
{
    net::FtpServer s;
    s.host = host.trimmed();
    s.user = user;
    s.password = password;
    s.passive = passive;
    s.port = port;
    return s;
}

} // namespace

// The source is the local file and the destination the remote one; in ReceiveFTP it is the other
// way round. True is the only answer, so a failure can show itself only as an exception.
bool TdmModule::SendFTP(const QString &Host, const QString &User, const QString &Password,
                        const QString &SourceFileName, const QString &DestFileName, bool PassiveMode, int Port)
{
    net::ftpUpload(ftpServer(Host, User, Password, PassiveMode, Port), SourceFileName, DestFileName);
    return true;
}

bool TdmModule::ReceiveFTP(const QString &Host, const QString &User, const QString &Password,
                           const QString &SourceFileName, const QString &DestFileName, bool CanOverwrite,
                           bool PassiveMode, int Port)
{
    net::ftpDownload(ftpServer(Host, User, Password, PassiveMode, Port), SourceFileName, DestFileName, CanOverwrite);
    return true;
}

// Each name ends with a line break, the last one too; a folder without entries gives a blank text.
QString TdmModule::ListFTP(const QString &Host, const QString &User, const QString &Password,
                           const QString &RemoteFolder, bool PassiveMode, int Port)
{
    QString text;
    for (const QString &name : net::ftpList(ftpServer(Host, User, Password, PassiveMode, Port), RemoteFolder))
        text += name + QLatin1Char('\n');
    return text;
}

bool TdmModule::DeleteFTP(const QString &Host, const QString &User, const QString &Password, const QString &FileName,
                          bool PassiveMode, int Port)
{
    net::ftpDelete(ftpServer(Host, User, Password, PassiveMode, Port), FileName);
    return true;
}

} // namespace core
