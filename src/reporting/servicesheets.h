#pragma once
// The service sheets that come back from the mobile devices, on the desktop
// side: each processed sheet filed once as a PDF data sheet in the document
// folder of the record it was processed into, and the mobility procedures
// the settings screens ask about an employee.

#include <QDateTime>
#include <QString>

namespace reporting {

// The document-folder kind of a sheet's record kind (INVOICEORJOB): the
// folders of purchases are kept under "Purchasing"; every other kind keeps
// its word. Compared exactly.
QString GetDocumentFolderKind(const QString &Kind);

// The data sheet's file in the record's folder (Folder ends with a
// separator): "Datasheet YYYYMMDD <employee> <id>.pdf". Characters a file
// name may not hold are left out of the employee's name, so that a name
// never leads the file out of the folder.
QString ServiceSheetDatasheetFile(const QString &Folder, const QDateTime &RecordTime, const QString &Employee,
                                  int ServiceId);

// Files the data sheet of every processed service sheet recorded on or
// after MOBILITYRULES.CREATEDATASHEETSFROM that does not have one yet
// (nothing at all while that date or GENERALRULES.FOLDERPATH is blank):
// the output "Service Sheet" of the sheet exported as a PDF into its
// record's folder (made when missing), the sheet marked saved, and the
// folder brought in step with the record's documents (and its invoice's,
// when the sheet's style copies data sheets there). A sheet whose folder
// cannot be made is left for a later run. Stops at the first failure,
// raising it (a PDF that was not written is one, with the run's reason);
// the sheets filed before it stay marked.
void CreateServiceSheetDatasheets();

// DOCUMENTSAVED = 1 for the sheet, committed at once.
void MarkServiceSheetDocumentSaved(int ServiceId);

// The employee's e-mail and the API style the companion product signs the
// employee in with ("Internal", "Mobility B2B", "Mobility SubContractor"),
// from RETURN_CUSTOMERMOBILITYEMPLOYEE. The style is "Internal" before the
// procedure runs and stays so when it raises; the error goes on to the
// caller.
void GetCustomerMobilityEmployee(const QString &EmployeeName, QString &EmployeeEmail, QString &ApiStyle);

inline const QString kServiceSheetOutput = QStringLiteral("Service Sheet");

} // namespace reporting
