#pragma once
// The mail steps of a report run: the e-mail link of the address (an FTP
// site whose web links replace the attachments), the printed document's
// kind and the documents that travel with it, the queue's mail texts, the
// mail itself through the user's client, and the offer to open or print
// the linked documents after a preview or a print.

#include "reporting/runner/repinfo.h"

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace reporting {

struct EmailLinkSettings {
    bool exists = false;
    QString FtpHost;
    QString FtpUser;
    // As stored (protected): opened for the log-in only.
    QString FtpPass;
    QString HttpLink;
};

// What a run prints: the kind (the second ";"-item of the output's name),
// the category and key its linked documents are found by, and their
// "name=file" lines.
struct ReportDocument {
    QString Kind;
    QString Category;
    QString Key;
    QStringList Attachments;
};

// The run's mail state, set at its start.
struct ReportMailRun {
    EmailLinkSettings link;
    ReportDocument document;
};
ReportMailRun &reportMailRun();

// "EmailFTP/" under the program folder.
QString EmailLinkFolder();
// The link of the request's address, with its folder made; a lookup error
// or a folder that cannot be made is said and counts as no link.
EmailLinkSettings WorkOutEmailLink(const TRepInfo &Request);
// The kind, category, key and attachment list of the request.
ReportDocument WorkOutReportDocument(const TRepInfo &Request);
// In queue mode: the queue's subject, body and file name from the output's
// templates over the master's current row (spaces in the name made "_");
// each keeps its value when its template gives nothing.
void WorkOutQueueEmailTexts(const TRepInfo &Request, db::DataSet *Master);

// The export path renamed by the output's file-name template (its folder
// and extension kept); unchanged without one.
QString TemplatedExportPath(const TRepInfo &Request, db::DataSet *Master, const QString &ExportPath);
// The file actually written: with a link, a fresh unguessable name in the
// link folder (always ".pdf"), else the export path.
QString WrittenFileOf(const EmailLinkSettings &Link, const QString &ExportPath);

// Mails the exported report by the user's mail client setting ("Other",
// blank counting as "Other", or "Outlook"; any other sends nothing): with a
// link the written file and the documents are uploaded and linked, else
// attached. True only when the message was sent.
bool MailReport(const TRepInfo &Request, db::DataSet *Master, const QString &ExportPath, const QString &WrittenFile,
                const ReportMailRun &Run);

// After a preview (open) or a print: the linked documents of the printed
// document's kind, after their question (none for a batch).
void OfferLinkedDocuments(const TRepInfo &Request, const ReportDocument &Document, bool Previewed);

// The address lists of a request: "a;b" two items, "a;" one, ";;" none.
QStringList AddressItems(const QString &List);

inline const QString kEmailFtpFolderFailed =
    QStringLiteral("Failed to create temp directory for email-ftp, std email attatchment will be used");
inline const QString kUploadingViaFtp = QStringLiteral("Uploading file via FTP...");

} // namespace reporting
