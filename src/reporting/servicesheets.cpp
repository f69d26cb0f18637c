/*
 * Turns processed service sheets into PDF files in the document folders of their records.
 * CreateServiceSheetDatasheets reads the pending rows into memory, then takes each one through
 * folder, export, mark and folder sync. The order carries the state: DOCUMENTSAVED is set only
 * once the PDF is on disk, so a sheet whose export fails is still pending for the next call. The
 * export goes through the general output runner, which shares the mail texts of the main data
 * module, so these are put aside around each run.
 */
#include "reporting/servicesheets.h"

#include "common/documentfolders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/documentfoldersync.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"
#include "reporting/runner/reportrunner.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>
#include <vector>

namespace reporting {

namespace {

// The sheets processed into a record of a kind with document folders,
// recorded on or after the rules' date, whose data sheet is not filed yet.
const QString kPendingSheetsSql =
    QStringLiteral("select * from SERVICESHEETHEADER where INVOICEORJOBCREATED = 1 and DOCUMENTSAVED = 0 and :RULESDATE <= cast(RECORDTIMESTAMP as date) and INVOICEORJOBREFERENCE is not null\n"
                   "and ( (INVOICEORJOB='Job') or (INVOICEORJOB='Assembly') or (INVOICEORJOB='Sales') or (INVOICEORJOB='Purchase') or (INVOICEORJOB='Invoice') )");

// Plain copies of the row's values, so that the filing loop needs neither the query nor its
// transaction, both gone by then.
struct PendingSheet {
    int serviceId = 0;
    QString kind;
    QString reference;
    QDateTime recorded;
    QString employee;
    QString style;
};

std::vector<PendingSheet> pendingSheets(const QDate &RulesDate)
{
    std::vector<PendingSheet> sheets;
    db::Database &database = core::companyDatabase();
    // Read whole before any sheet is filed: each filing runs a report and
    // commits of its own.
    db::runInOwnTransaction(
        database,
        [&](db::Transaction &t) {
            db::Query q(&database, kPendingSheetsSql, &t);
            // Bound as a date against the timestamp cast to a date, so a sheet recorded at any
            // time on the rules' first day is included.
            q.setParam(QStringLiteral("RULESDATE"), RulesDate);
            q.execute();
            while (q.next()) {
                PendingSheet s;
                s.serviceId = q.value(QStringLiteral("SERVICEID")).toInt();
                s.kind = q.value(QStringLiteral("INVOICEORJOB")).toString();
                s.reference = q.value(QStringLiteral("INVOICEORJOBREFERENCE")).toString();
                s.recorded = db::variantDateTime(q.value(QStringLiteral("RECORDTIMESTAMP")));
                s.employee = q.value(QStringLiteral("EMPLOYEENAME")).toString();
                s.style = q.value(QStringLiteral("STYLENAME")).toString();
                sheets.push_back(s);
            }
        },
        db::TransactionParams::read());
    return sheets;
}

// While it lives, the queue's file-name template of an earlier mail row
// does not rename the data sheet (its name is fixed), and the mail texts the
// run works out for itself do not outlive it.
class QueueTextsKept {
public:
    // All three texts are saved, but only the file name is cleared; subject and body stay visible
    // to the run. Without a main data module both constructor and destructor do nothing.
    QueueTextsKept() : m_dm(core::dmModule())
    {
        if (!m_dm)
            return;
        m_subject = m_dm->QueueEmailSubject;
        m_body = m_dm->QueueEmailBody;
        m_fileName = m_dm->QueueEmailFileName;
        m_dm->QueueEmailFileName.clear();
    }
    // Being a destructor, this also restores the texts when the run throws.
    ~QueueTextsKept()
    {
        if (!m_dm)
            return;
        m_dm->QueueEmailSubject = m_subject;
        m_dm->QueueEmailBody = m_body;
        m_dm->QueueEmailFileName = m_fileName;
    }
    QueueTextsKept(const QueueTextsKept &) = delete;
    QueueTextsKept &operator=(const QueueTextsKept &) = delete;

private:
    core::TdmModule *m_dm;
    QString m_subject, m_body, m_fileName;
};

// The sheet's report exported as a PDF of that name, without a dialog;
// raises why when no file was written.
void exportDatasheet(int ServiceId, const QString &FileName)
{
    core::OutputRunArgs args = core::OutputByName(kServiceSheetOutput, 0);
    // An export travels as a direct e-mail whose address is kExportOnly; the CC address then
    // carries the path of the file to write instead of a recipient.
    args.DeviceIndex = dcEmailDirect;
    args.EmailAddress = kExportOnly;
    args.CCAddress = FileName;
    args.Copies = 1;
    // The quotes are part of the value: sheet 57 gives "SCREENPARAM;57" with both quotation marks.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;") + QString::number(ServiceId) + QLatin1Char('"');
    args.AllowPreviewChoice = false;
    args.IsBatch = true;
    core::OutputRunResult result;
    {
        QueueTextsKept kept;
        result = RunOutputByName(args);
    }
    // Both tests are needed: a file left by an earlier run would satisfy isFile() alone, and the
    // outcome alone does not prove that the file is at this path.
    if (result.Outcome == core::OutputOutcome::Exported && QFileInfo(FileName).isFile())
        return;
    QString why = result.Failure.trimmed();
    if (why.isEmpty())
        why = QStringLiteral("The data sheet ") + FileName + QStringLiteral(" was not written");
    throw std::runtime_error(why.toStdString());
}

} // namespace

QString GetDocumentFolderKind(const QString &Kind)
{
    return Kind == QLatin1String("Purchase") ? QStringLiteral("Purchasing") : Kind;
}

QString ServiceSheetDatasheetFile(const QString &Folder, const QDateTime &RecordTime, const QString &Employee,
                                  int ServiceId)
{
    // Removes path separators as well as the other characters Windows forbids: "A/B: Smith"
    // becomes "AB Smith". The id at the end of the name keeps two sheets of one employee on the
    // same day apart.
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/:*?"<>|])"));
    QString employee = Employee;
    employee.remove(forbidden);
    return Folder + QStringLiteral("Datasheet ") + RecordTime.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ')
           + employee + QLatin1Char(' ') + QString::number(ServiceId) + QStringLiteral(".pdf");
}

void CreateServiceSheetDatasheets()
{
    const QDateTime from = core::GetSQLFieldAsDateTime(QStringLiteral("MOBILITYRULES"), QStringLiteral("CREATEDATASHEETSFROM"));
    if (!from.isValid() || from == core::ZeroDateTime())
        return;
    if (core::GetSQLFieldAsString(QStringLiteral("GENERALRULES"), QStringLiteral("FOLDERPATH")).trimmed().isEmpty())
        return;
    for (const PendingSheet &sheet : pendingSheets(from.date())) {
        const QString kind = GetDocumentFolderKind(sheet.kind);
        const QString &key = sheet.reference;
        // Skipping leaves DOCUMENTSAVED at 0, which is what makes the next call select the sheet
        // again.
        if (!common::ForceDocumentFolder(kind, key, true))
            continue;
        QString folder;
        common::GetDocumentFolder(kind, key, true, folder);
        // With an empty folder the file name would be a relative path and the PDF would land in
        // the working directory.
        if (folder.isEmpty())
            continue;
        // Throws when no PDF was written, which ends the whole loop before this sheet is marked.
        exportDatasheet(sheet.serviceId,
                        ServiceSheetDatasheetFile(folder, sheet.recorded, sheet.employee, sheet.serviceId));
        // Committed before the folder sync, so a sync that raises leaves the sheet marked and it
        // is not exported a second time.
        MarkServiceSheetDocumentSaved(sheet.serviceId);
        // The sheet's style, looked up by STYLENAME, decides whether the sync also covers the
        // invoice.
        const bool toInvoice = core::GetBooleanFieldByKey(QStringLiteral("SERVICESHEETSTYLES"),
                                                          QStringLiteral("COPYDATASHEETTOINVOICE"), sheet.style,
                                                          QStringLiteral("STYLENAME"));
        SyncDocumentFolder(kind, key, true, toInvoice);
    }
}

void MarkServiceSheetDocumentSaved(int ServiceId)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Repeating the update for a sheet already marked changes nothing, and an unknown id
        // simply matches no row.
        db::execSql(database, QStringLiteral("update SERVICESHEETHEADER set DOCUMENTSAVED=1 where SERVICEID=:SERVICEID"),
                    {{QStringLiteral("SERVICEID"), ServiceId}}, &t);
    });
}

void GetCustomerMobilityEmployee(const QString &EmployeeName, QString &EmployeeEmail, QString &ApiStyle)
{
    ApiStyle = QStringLiteral("Internal");
    db::Database &database = core::companyDatabase();
    QVariantMap out;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        out = db::executeProcedure(database, QStringLiteral("RETURN_CUSTOMERMOBILITYEMPLOYEE"), {EmployeeName}, &t);
    });
    // Reached only when the procedure succeeded; if it raises, EmployeeEmail still holds whatever
    // the caller passed in.
    EmployeeEmail = out.value(QStringLiteral("EMPLOYEEEMAIL")).toString();
    ApiStyle = out.value(QStringLiteral("APISTYLE")).toString();
}

} // namespace reporting
