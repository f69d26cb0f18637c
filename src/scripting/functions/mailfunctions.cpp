// E-mail, FTP and Outlook contacts for scripts: thin entries over the main
// data module's mail and FTP routines and the message table its last
// mailbox read filled. Every failure of a transfer is the script's error.
#include "scriptfunctions.h"

#include "common/ftpentries.h"
#include "common/outlookcontacts.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "reporting/emailroutines.h"

#include <QRegularExpression>
#include <stdexcept>

namespace scripting {

namespace {

core::TdmModule &mailDataModule()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        throw std::runtime_error("The main data module is not created");
    return *dm;
}

// A text as lines the way scripts have always split one: at CR LF, CR or
// LF, with no empty line after a final line break.
QStringList mailTextLines(const QString &Text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines that say something: a blank recipient or file names nobody.
QStringList mailNonBlankLines(const QString &Text)
{
    QStringList lines = mailTextLines(Text);
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    return lines;
}

// The row of the message table with that index, or -1 (also while the
// table is closed: nothing has been fetched).
int messageRow(const db::MemTable &Messages, qint64 MsgIndex)
{
    if (!Messages.isActive())
        return -1;
    for (int row = 0; row < Messages.recordCount(); ++row)
        if (Messages.valueAt(row, QStringLiteral("MsgIndex")).toLongLong() == MsgIndex)
            return row;
    return -1;
}

QString messageText(const db::MemTable &Messages, int Row, const QString &Field)
{
    return db::resolveBlob(Messages.valueAt(Row, Field)).toString();
}

// The mailbox is read into the message table, not the e-mail log, and
// not as a run of the output queue.
int ReceiveEmailMessages(const QString &Host, const QString &User, const QString &Password, bool DeleteMessages,
                         const QString &AttachPath, int Port, bool SSL)
{
    return mailDataModule().RetriveEmail(Host, User, Password, DeleteMessages, AttachPath, Port, SSL, false, false);
}

int ReceiveIMAPEmailMessages(const QString &Host, const QString &User, const QString &Password,
                        const QString &MailBoxName, bool DeleteMessages, const QString &AttachPath, int Port,
                        bool RequiresAuthentication, bool SSL)
{
    return mailDataModule().RetriveIMAPEmail(Host, User, Password, MailBoxName, DeleteMessages, AttachPath, Port,
                                     RequiresAuthentication, SSL, false, false);
}

// One part of a fetched message by its name in any letter case; empty for
// an unknown part, message or attachment.
QString GetEmailMessagePart(const QString &MsgPart, qint64 MsgIndex, qint64 AttachIndex)
{
    const db::MemTable &messages = *mailDataModule().tblEmailMessage;
    const int row = messageRow(messages, MsgIndex);
    if (row < 0)
        return QString();
    const QString part = MsgPart.trimmed().toUpper();
    if (part == QLatin1String("ATTACHMENT")) {
        const QStringList files = mailTextLines(messageText(messages, row, QStringLiteral("Attachments")));
        return AttachIndex >= 1 && AttachIndex <= files.size() ? files.at(int(AttachIndex - 1)) : QString();
    }
    static const QList<QPair<QLatin1String, QLatin1String>> fields{
        {QLatin1String("FROMNAME"), QLatin1String("EmailFromName")},
        {QLatin1String("SUBJECT"), QLatin1String("EmailSubject")},
        {QLatin1String("BODY"), QLatin1String("EmailBody")},
        {QLatin1String("BODYHTML"), QLatin1String("EmailBodyHTML")},
        {QLatin1String("FROMADDRESS"), QLatin1String("EmailFromAddress")},
        {QLatin1String("HEADER"), QLatin1String("EmailHeader")},
    };
    for (const auto &[name, field] : fields)
        if (part == name)
            return messageText(messages, row, field);
    return QString();
}

int CountEmailAttachments(qint64 MsgIndex)
{
    const db::MemTable &messages = *mailDataModule().tblEmailMessage;
    const int row = messageRow(messages, MsgIndex);
    return row < 0 ? 0 : int(mailTextLines(messageText(messages, row, QStringLiteral("Attachments"))).size());
}

} // namespace

void AddMailFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    auto port = [](const Args &a, size_t index) { return int(intArg(a, index)); };

    t.insert(QStringLiteral("ReceiveEmail"), [port](const QString &, Args &a) -> Value {
        return ReceiveEmailMessages(textArg(a, 0), textArg(a, 1), textArg(a, 2), boolArg(a, 3), textArg(a, 4),
                                    port(a, 5), boolArg(a, 6));
    });
    t.insert(QStringLiteral("ReceiveIMAPEmail"), [port](const QString &, Args &a) -> Value {
        return ReceiveIMAPEmailMessages(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), boolArg(a, 4),
                                   textArg(a, 5), port(a, 6), boolArg(a, 7), boolArg(a, 8));
    });
    t.insert(QStringLiteral("GetEmailMessage"), [](const QString &, Args &a) -> Value {
        return GetEmailMessagePart(textArg(a, 0), intArg(a, 1), intArg(a, 2));
    });
    t.insert(QStringLiteral("GetEmailAttachmentCount"), [](const QString &, Args &a) -> Value {
        return CountEmailAttachments(intArg(a, 0));
    });
    t.insert(QStringLiteral("SendEmailMessage"), [port](const QString &, Args &a) -> Value {
        return reporting::SendEmailViaSmtp(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                                           textArg(a, 5), textArg(a, 6), textArg(a, 7), textArg(a, 8), textArg(a, 9),
                                           port(a, 10), boolArg(a, 11), textArg(a, 12), boolArg(a, 13));
    });
    // One recipient (a copy marked "CC:" or "BCC:") and one file a line.
    t.insert(QStringLiteral("SendEmailMessageExternal"), [](const QString &, Args &a) -> Value {
        return reporting::SendEmailThroughClient(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                 mailNonBlankLines(textArg(a, 4)), mailNonBlankLines(textArg(a, 5)),
                                                 boolArg(a, 6), boolArg(a, 7));
    });
    t.insert(QStringLiteral("SendFileFTP"), [port](const QString &, Args &a) -> Value {
        common::SendFileByFtp(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                              boolArg(a, 5), port(a, 6));
        return true;
    });
    t.insert(QStringLiteral("DownloadFileFTP"), [port](const QString &, Args &a) -> Value {
        common::DownloadFileByFtp(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                                  boolArg(a, 5), boolArg(a, 6), port(a, 7));
        return true;
    });
    t.insert(QStringLiteral("FTPList"), [port](const QString &, Args &a) -> Value {
        return common::ListFtpFolder(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), boolArg(a, 4),
                                     port(a, 5));
    });
    t.insert(QStringLiteral("DeleteFileFTP"), [port](const QString &, Args &a) -> Value {
        common::DeleteFileByFtp(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), boolArg(a, 4),
                                port(a, 5));
        return true;
    });
    // True whether or not the mail program's contacts library ("tvnol.dll"
    // on the desktops that have it) took them: a workstation without it
    // simply adds nothing.
    t.insert(QStringLiteral("AddContactsToOutlook"), [](const QString &, Args &a) -> Value {
        common::ExportContactsToOutlook(textArg(a, 0), 0, QString());
        return true;
    });
}

} // namespace scripting
