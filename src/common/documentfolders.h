#pragma once
// The documents folder of an owner record (a job, an assembly, a customer
// ...): under the company's folder path, one folder per kind ("Customer-Docs")
// and in it one per record, named by the record's key.

#include <QString>

namespace common {

// The kinds whose records have documents folders: "Job", "Assembly",
// "Project", "Sales", "Purchasing", "Customer", "Supplier", "Call Ticket".
bool IsDocumentFolderType(const QString &Kind);
// The folder of the record under Root: Root, the kind and "-Docs", then the
// key without the characters a folder name may not hold (\ / : * ? " < > |),
// so no key reaches outside its kind's folder. Blank when the key is left
// with nothing.
QString DocumentFolderPath(const QString &Root, const QString &Kind, const QString &Key);
// The record's folder when the company keeps document folders
// (GENERALRULES.JOBANDASSEMBLYFOLDERS with a FOLDERPATH) and the kind has
// them (or Force); blank otherwise. Nothing is made.
QString RecordDocumentFolder(const QString &Kind, const QString &Key, bool Force = false);
// The record's folder as RecordDocumentFolder finds it, with a closing
// separator, when that folder already exists (a link to a folder counts);
// blank otherwise. Nothing is made.
void GetDocumentFolder(const QString &Kind, const QString &Key, bool Force, QString &Folder);
// Makes sure the record's folder exists when the company keeps document
// folders (GENERALRULES.JOBANDASSEMBLYFOLDERS with a FOLDERPATH) and the kind
// has them (or Force); true when the folder is there.
bool ForceDocumentFolder(const QString &Kind, const QString &Key, bool Force = false);

} // namespace common
