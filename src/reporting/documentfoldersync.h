#pragma once
// Bringing a record's documents folder and its linked-document rows
// (DOCUMENTMASTER) in step: the files users drop into the folder become
// documents of the record, and documents linked from elsewhere may be
// copied in.

#include <QString>

namespace db {
class Transaction;
}

namespace reporting {

// The DOCUMENTTYPE the rows of a kind's folder carry: "Purchasing" for
// "Purchase", "Sales Invoice" for "Invoice" (any letter case), else Kind.
QString FolderDocumentType(const QString &Kind);
// The DOCUMENTNAME of a file: its name without folder and without every
// occurrence of its extension (any letter case); over 50 characters, its
// first 20, "..." and its last 27.
QString FolderDocumentName(const QString &FileName);

// Under the conditions of common::ForceDocumentFolder (folders on, a
// FOLDERPATH, a kind with folders or Force), with the progress form
// "Syncronizing docs folder" one step per file:
// - every visible file of the record's folder without a row of the type,
//   LINKEDTO = Key and DOCUMENTFILE = its path gets one;
// - a row whose file lay in the folder and is gone, or lies elsewhere and is
//   gone, is deleted;
// - a row whose file lies elsewhere and exists is, with
//   GENERALRULES.JOBANDASSEMBLYCOPY on, copied into the folder and pointed
//   at the copy (a file of that name already there is kept, and the row
//   with it);
// - with Force, the kind "Job" and ForInvoice, the new and re-pointed rows
//   go with the job's sales invoices (COPYPROPERTYTOSALESINVOICES).
// Files are never deleted or overwritten; hidden files, sub-folders and
// links that lead out of the folder are left alone. A record folder that is
// not there (an unreachable share among others) changes nothing, and a
// file elsewhere counts as gone only while its own folder can be seen.
// One transaction: a failure rolls every row back, removes the copies made
// and goes on to the caller.
void SyncDocumentFolder(const QString &Kind, const QString &Key, bool Force, bool ForInvoice);

// The documents (DOCUMENTMASTER) and images (IMAGEMASTER) linked to the
// template task TemplateKey ("Template Task" rows) linked again under
// NewType and NewLink: names, files and notes (images: names and files)
// copied, no header key, the files themselves shared. Within the caller's
// transaction when given (a job stored with its template tasks), else each
// row committed by itself.
void CopyTemplateTaskDocuments(const QString &NewType, const QString &NewLink, const QString &TemplateKey,
                               db::Transaction *Within = nullptr);
void CopyTemplateTaskImages(const QString &NewType, const QString &NewLink, const QString &TemplateKey,
                            db::Transaction *Within = nullptr);

inline const QString kSyncDocumentFolderCaption = QStringLiteral("Syncronizing docs folder");

} // namespace reporting
