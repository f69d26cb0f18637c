/*
 * Carries the mail side of a report run: it finds the FTP link of the address, identifies the
 * printed document and its linked files, names the export and hands the message to the user's mail
 * client. The link and the document are kept in one static ReportMailRun, which the runner resets
 * at the start of a run and passes back to MailReport. The export path goes through
 * TemplatedExportPath and WrittenFileOf, and the file must be on disk before MailReport is called.
 * With a link the files are uploaded and the body carries their web addresses; without one they
 * travel as attachments.
 */
#include "reporting/runner/reportmail.h"
#include "reporting/runner/runoutcome.h"

#include "core/fieldlookups.h"
#include "core/mailtransfers.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/net/ftp.h"
#include "reporting/emailroutines.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace reporting {

namespace {

// Callers append a relative name directly, so the result has to end in a slash; a path set without
// one gets it here.
QString programFolder()
{
    QString p = core::run().AppPath;
    if (p.isEmpty())
        p = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Kinds of printed documents: the category their linked documents are
// filed under.
struct KindCategory {
    const char *kind;
    const char *category;
};
// Matched exactly, letter case included. A kind without an entry gets no category, and with it no
// attachments and no offer of linked documents.
const KindCategory kKinds[] = {
    {"Invoice", "Sales Invoice"},   {"Purchase Order", "Purchasing"}, {"Sales Order", "Sales"},
    {"Sales Quote", "Sales Quote"}, {"Job Order", "Job"},             {"Job Quote", "Job Quote"},
    {"Assembly Order", "Assembly"}, {"Statement", "Statement"},
};

void say(const QString &text)
{
    core::ShowMessageUnlessUnattended(text, core::MsgKind::Error, ui::BtnOK);
}

bool beginsWithHttp(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

// The FTP site of a link: its host may name a port of its own
// ("ftp.example.com:2121"); the standard port otherwise.
net::FtpServer linkServer(const EmailLinkSettings &link)
{
    net::FtpServer s;
    QString host = link.FtpHost.trimmed();
    if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        host = host.mid(6);
    // Trailing slashes go before the port is looked for: "files:2121/" becomes "files:2121", then
    // host "files" and port 2121. With the slash left on, the number would not parse.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    s.port = 21;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // A bracketed IPv6 address contains colons that do not introduce a port, so a host with "]"
    // stays whole. A colon in first place is ignored too, as it would leave no host name.
    if (colon > 0 && !host.contains(QLatin1Char(']'))) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            s.port = port;
            host = host.left(colon);
        }
    }
    s.host = host;
    s.user = link.FtpUser;
    s.passive = false;
    s.tlsWhenOffered = true;
    s.caFile = core::MailCAFile();
    return s;
}

void upload(const EmailLinkSettings &link, const QStringList &files)
{
    net::FtpServer server = linkServer(link);
    core::ShowWaitMessage(kUploadingViaFtp);
    try {
        for (const QString &file : files) {
            // The stored password is opened for one transfer and cleared after it, so it is not
            // kept readable between files.
            server.password = OpenStoredPassword(link.FtpPass);
            net::ftpUpload(server, file, QFileInfo(file).fileName());
            server.password.clear();
        }
    } catch (...) {
        // The wait message has to go on failure as well; the exception travels on so that
        // MailReport can tell it and drop the mail.
        core::HideProgress();
        throw;
    }
    core::HideProgress();
}

} // namespace

ReportMailRun &reportMailRun()
{
    static ReportMailRun run;
    return run;
}

QString EmailLinkFolder()
{
    return programFolder() + QStringLiteral("EmailFTP/");
}

EmailLinkSettings WorkOutEmailLink(const TRepInfo &Request)
{
    EmailLinkSettings link;
    try {
        link.exists = GetEmailLinkSettings(Request.EmailTo, link.FtpHost, link.FtpUser, link.FtpPass, link.HttpLink);
    } catch (const std::exception &e) {
        say(core::ExceptionText(e));
        return {};
    }
    // The folder is made before anything is exported, so a failure here can still turn the run
    // into an ordinary mail with attachments.
    if (link.exists && !QDir().mkpath(EmailLinkFolder())) {
        say(kEmailFtpFolderFailed);
        return {};
    }
    return link;
}

ReportDocument WorkOutReportDocument(const TRepInfo &Request)
{
    ReportDocument d;
    // "Customer Copy;Invoice" gives the kind "Invoice"; a name without a semicolon is the kind
    // itself.
    d.Kind = Request.OutputName.contains(QLatin1Char(';')) ? core::GetSemicolonItem(Request.OutputName, 2)
                                                           : Request.OutputName;
    for (const KindCategory &k : kKinds)
        if (d.Kind == QLatin1String(k.kind))
            d.Category = QString::fromLatin1(k.category);
    if (d.Category.isEmpty())
        return d;
    d.Key = Request.PrintWithKeyValue;
    // Statements are not looked up by the request's key value directly but by a key read through
    // CUSTOMERSTATEMENTHEADER. Without that table the key stays empty and the attachment lookup
    // below is skipped.
    if (d.Kind == QLatin1String("Statement"))
        d.Key = core::TableExists(QStringLiteral("CUSTOMERSTATEMENTHEADER"))
                    ? core::GetFieldValueByKey(QStringLiteral("CUSTOMERSTATEMENTHEADER"), QStringLiteral("CUSTOMER"),
                                               Request.PrintWithKeyValue, QStringLiteral("SYSUNIQUEID"))
                    : QString();
    if (d.Key.trimmed().isEmpty())
        return d;
    QString text;
    GetLinkedDocumentAttachments(d.Category, d.Key, text);
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        d.Attachments << line;
    return d;
}

void WorkOutQueueEmailTexts(const TRepInfo &Request, db::DataSet *Master)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return;
    core::TdmModule &q = *dm;
    GetEmailSubjectTemplate(Request.OutputName, Master, q.QueueEmailSubject);
    GetEmailBodyTemplate(Request.OutputName, Master, q.QueueEmailBody);
    // The template works on a copy, so underscores are put only into a name it has changed; a name
    // already in the queue that comes back the same keeps its spaces.
    QString name = q.QueueEmailFileName;
    GetEmailFileNameTemplate(Request.OutputName, Master, name);
    if (name != q.QueueEmailFileName)
        q.QueueEmailFileName = name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString TemplatedExportPath(const TRepInfo &Request, db::DataSet *Master, const QString &ExportPath)
{
    QString name;
    GetEmailFileNameTemplate(Request.OutputName, Master, name);
    if (name.trimmed().isEmpty())
        return ExportPath;
    const QFileInfo path(ExportPath);
    const QString suffix = path.suffix();
    // The folder is cut from the given text, which keeps its separators as written: "out/inv.pdf"
    // with the template name "INV 7" becomes "out/INV 7.pdf".
    const QString folder = ExportPath.left(ExportPath.size() - path.fileName().size());
    return folder + name + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString WrittenFileOf(const EmailLinkSettings &Link, const QString &ExportPath)
{
    // Without a link the written file and the export path are the same. With one, only the
    // returned path exists on disk, while MailReport still takes its default subject from the
    // export path.
    if (!Link.exists)
        return ExportPath;
    QString name;
    MakeUniqueUploadFileName(EmailLinkFolder(), QStringLiteral("pdf"), name);
    return EmailLinkFolder() + name;
}

QStringList AddressItems(const QString &List)
{
    QStringList items;
    if (!List.contains(QLatin1Char(';'))) {
        if (!List.trimmed().isEmpty())
            items << List.trimmed();
        return items;
    }
    QString list = List;
    if (!list.endsWith(QLatin1Char(';')))
        list += QLatin1Char(';');
    // After the added semicolon the separators equal the items: "a;b" becomes "a;b;" with count 2,
    // and the empty third part of the split is not read.
    const qsizetype count = list.count(QLatin1Char(';'));
    const QStringList parts = list.split(QLatin1Char(';'));
    for (qsizetype n = 0; n < count; ++n)
        if (!parts.at(n).trimmed().isEmpty())
            items << parts.at(n).trimmed();
    return items;
}

bool MailReport(const TRepInfo &Request, db::DataSet *Master, const QString &ExportPath, const QString &WrittenFile,
                const ReportMailRun &Run)
{
    const ReportingSettings &settings = reportingSettings();
    const QString client = settings.EmailClientType.trimmed();
    const bool outlook = client.compare(QLatin1String("Outlook"), Qt::CaseInsensitive) == 0;
    if (!outlook && !client.isEmpty() && client.compare(QLatin1String("Other"), Qt::CaseInsensitive) != 0)
        return false;

    const QString to = Request.EmailTo.trimmed().isEmpty() ? kRecipientNotAssigned : Request.EmailTo;
    // The file name is the subject to fall back on; the template call replaces it when it has one.
    QString subject = QFileInfo(ExportPath).fileName();
    GetEmailSubjectTemplate(Request.OutputName, Master, subject);
    QString body;
    GetEmailBodyTemplate(Request.OutputName, Master, body);

    QStringList attachments;
    struct WebLink {
        QString name;
        QString address;
    };
    QList<WebLink> webLinks;
    if (Run.link.exists) {
        // The first name is bare and gets HttpLink put in front when the body is built; the names
        // added in the loop are whole addresses already.
        QStringList files{WrittenFile};
        QStringList names{QFileInfo(WrittenFile).fileName()};
        for (const QString &line : Run.document.Attachments) {
            const QString file = line.section(QLatin1Char('='), 1);
            // A web address is a link already: there is nothing to upload.
            if (beginsWithHttp(file)) {
                names << file.trimmed();
                continue;
            }
            files << file;
            names << Run.link.HttpLink + QFileInfo(file).fileName();
        }
        try {
            // The upload comes before the body gets its addresses, and a failed one ends the mail,
            // so no message goes out pointing to files that are not there.
            upload(Run.link, files);
        } catch (const std::exception &e) {
            TellOutputFailure(kMailNotSent + core::ExceptionText(e));
            return false;
        }
        body += Run.link.HttpLink + names.takeFirst();
        for (const QString &n : names)
            body += n;
    } else {
        if (!ExportPath.contains(QLatin1String("http"), Qt::CaseInsensitive))
            attachments << ExportPath;
        for (const QString &line : Run.document.Attachments) {
            const QString name = line.section(QLatin1Char('='), 0, 0);
            // Only the first "=" separates: "Plan=a=b.pdf" has the name "Plan" and the file
            // "a=b.pdf".
            const QString file = line.section(QLatin1Char('='), 1);
            if (beginsWithHttp(file))
                webLinks.append({name, file});
            else
                attachments << file;
        }
    }

    ComposedMail mail;
    mail.Subject = subject;
    mail.Attachments = attachments;
    QString sender;
    GetOnBehalfSenderAddress(sender);
    mail.Sender = sender;
    if (outlook) {
        mail.To = AddressItems(to);
        mail.CC = AddressItems(Request.CCEmailTo);
        mail.BCC = AddressItems(Request.BCCEmailTo);
        QString links;
        for (const WebLink &w : webLinks)
            links += QStringLiteral("<br><a href=\"") + w.address.trimmed() + QStringLiteral("\">") + w.name
                     + QStringLiteral("</a><br>");
        // Links are written as anchors, so they force an HTML body even when the signature is
        // switched off; otherwise the text goes out plain.
        if (settings.IncludeOutlookSignature || !links.isEmpty()) {
            // The item's own HTML document, the text merged in after its
            // head as its own block.
            const QString item = QStringLiteral("<html>\n<head>\n</head>\n") + links + QStringLiteral("\n</html>");
            InsertTextIntoHtmlBody(body, item, false, mail.Body);
            mail.Html = true;
        } else {
            mail.Body = body;
        }
    } else {
        // All addresses go through AddMapiAddressPrefix in one list, so copies are tagged "CC:" or
        // "BCC:" and sorted back below. The tag must still stand first after that call, or the
        // address would land in To.
        QStringList recipients = AddressItems(to);
        for (const QString &a : AddressItems(Request.CCEmailTo))
            recipients << QStringLiteral("CC:") + a;
        for (const QString &a : AddressItems(Request.BCCEmailTo))
            recipients << QStringLiteral("BCC:") + a;
        // The web service's runs append the address without the break.
        const QString linkBreak = core::run().WebServiceMode ? QString() : QStringLiteral("\r");
        for (const WebLink &w : webLinks)
            body += linkBreak + w.address;
        AddMapiAddressPrefix(recipients);
        mail.Body = body;
        for (const QString &line : recipients) {
            if (line.startsWith(QLatin1String("CC:")))
                mail.CC << line.mid(3);
            else if (line.startsWith(QLatin1String("BCC:")))
                mail.BCC << line.mid(4);
            else
                mail.To << line;
        }
    }
    return DeliverComposedMail(mail, !Request.HidePrintDialog);
}

void OfferLinkedDocuments(const TRepInfo &Request, const ReportDocument &Document, bool Previewed)
{
    // A blank category or key means that WorkOutReportDocument found nothing to look documents up
    // by.
    if (Request.IsBatch || Document.Category.isEmpty() || Document.Key.trimmed().isEmpty())
        return;
    PrintLinkedDocuments(Document.Category, Document.Key, Request.IsBatch, Previewed);
}

} // namespace reporting
