/*
 * Turns a reporter's details into a report request, settles where the output goes and which layout
 * it uses, and starts the run. RunReportFromReporterInfo first refuses runs that cannot work, then
 * fills the one shared request, lets the device choice set the print and e-mail fields, and only
 * then picks the layout, from the database or from files. RunReport hands the result to the
 * installed entry, or to RunReportWithForm when there is none. Because the request object is
 * reused, what an earlier run left in it must be overwritten or cleared.
 */
#include "reporting/runner/repinfo.h"

#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/webservices.h"
#include "core/workstation.h"
#include "platform/db/query.h"
#include "reporting/printoptions.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/runner/runoutcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reporting {

TRepInfo &ReportRequest()
{
    static TRepInfo request;
    return request;
}

namespace {

RunReportEntry &runReportEntry()
{
    static RunReportEntry entry;
    return entry;
}

QString withSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The layout of a pair "print;e-mail" for the request: the second for
// e-mail, the first otherwise; the text itself when it is no pair.
QString layoutFor(const QString &layout, bool email)
{
    if (!layout.contains(QLatin1Char(';')))
        return layout;
    return core::GetSemicolonItem(layout, email ? 2 : 1);
}

// The attachment's name: the e-mail layout's file part with ".pdf".
QString pdfName(const QString &layout)
{
    // Only the text behind the last dot is replaced: "inv.rep;mail.v2.rep" gives "mail.v2.pdf".
    QString name = QFileInfo(layoutFor(layout, true)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(".pdf");
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool webServerOfScriptEditorActive()
{
    if (!core::run().ScriptEditorWebServerStarted)
        return false;
    core::TdmModule *dm = core::dmModule();
    return dm && dm->WebServices && dm->WebServices->isActive();
}

bool willPrint(int deviceIndex)
{
    return deviceIndex == dcPrintWithDialog || deviceIndex == dcPrint;
}

void setEmail(TRepInfo &r, const QString &layout)
{
    r.Email = true;
    r.ExportType = QStringLiteral("PDF");
    r.ExportFileName = core::GetTempDirectory() + pdfName(layout);
}

// The layout file of step "files": the pair split with an existence test,
// then the company and user folders.
QString resolveLayoutFile(QString layout, bool email, bool userReport, bool design, const QString &user)
{
    if (layout.contains(QLatin1Char(';'))) {
        const QString item = layoutFor(layout, email);
        if (!item.trimmed().isEmpty() && fileExists(item))
            layout = item;
    }
    const QString reports = core::GetReportsDirectory();
    const QString company = CompanyLayoutFolder();
    const QString userFolder = UserLayoutFolder(user);
    const bool userFolderExists = QFileInfo(userFolder).isDir();
    const bool hasFolder = layout.contains(QLatin1Char('/'));
    if (!hasFolder && userReport) {
        // Made first because QFile::copy does not create the target's folder. A design run gets
        // the company path back even when there was nothing to copy.
        QDir().mkpath(company);
        if (design) {
            // The company's own copy is what gets edited; a layout shipped
            // beside the program is where a first edit starts from.
            if (!fileExists(company + layout) && fileExists(reports + layout))
                QFile::copy(reports + layout, company + layout);
            return company + layout;
        }
        // The user's own copy goes before the company's, and that before the one in the reports
        // folder, which is returned without a test that it exists.
        if (userFolderExists && fileExists(userFolder + layout))
            return userFolder + layout;
        if (fileExists(company + layout))
            return company + layout;
        return reports + layout;
    }
    if (!hasFolder) {
        if (userFolderExists && fileExists(userFolder + layout))
            return userFolder + layout;
        return reports + layout;
    }
    // A layout given with a folder can still be replaced by the user's file of the same name: for
    // "std/inv.rep" the user folder is searched for "inv.rep".
    const QString own = userFolder + QFileInfo(layout).fileName();
    if (userFolderExists && fileExists(own))
        return own;
    return layout;
}

} // namespace

void RunReport(const TRepInfo &Request)
{
    if (runReportEntry()) {
        // Request may be the shared object of ReportRequest, as it is when
        // RunReportFromReporterInfo calls. The copy keeps the entry's values steady if another run
        // refills that object meanwhile.
        const TRepInfo copy = Request;
        runReportEntry()(copy);
        return;
    }
    RunReportWithForm(Request);
}

void setRunReportEntry(RunReportEntry Entry)
{
    runReportEntry() = std::move(Entry);
}

QString CompanyLayoutFolder()
{
    // The reports directory must end in a separator, since the company's ID is joined straight to
    // it: "/srv/reports/" and "01" give "/srv/reports/01/".
    return withSeparator(core::GetReportsDirectory() + core::run().CompanyID);
}

// A blank user name gives the company folder itself, so a search for the user's layout then looks
// there.
QString UserLayoutFolder(const QString &UserName)
{
    return withSeparator(CompanyLayoutFolder() + UserName.trimmed());
}

QString GetUserLayoutID(const QString &OutputName, const QString &UserName)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 LAYOUTID from USERLAYOUTS"
                               " where OUTPUTNAME = :OUTPUTNAME and USERNAME = :USERNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("OUTPUTNAME"), OutputName);
    q.setParam(QStringLiteral("USERNAME"), UserName);
    q.execute();
    if (!q.next())
        return QString();
    // Trimmed so that a blank ID comes out empty, which the caller takes as no layout of the
    // user's own, the same as no row.
    const QString id = q.value(0).toString().trimmed();
    q.close();
    return id;
}

void RunReportFromReporterInfo(const TReporterInfo &Info, QWidget *DataForm, db::DataSet *MasterDataSet,
                               const QString &LayoutName, bool Design, bool Archive, const QString &ArchiveFolder,
                               const QString &ArchiveRef)
{
    core::RunState &run = core::run();
    if (webServerOfScriptEditorActive()) {
        TellOutputFailure(kStopLocalWebServer, core::MsgKind::Information);
        return;
    }
    // Only a run that prints needs a printer: previews, exports and mail go
    // on without one (a server without printers works off its queue).
    if (!Design && willPrint(Info.DeviceIndex) && !core::PrinterAvailable()) {
        TellOutputFailure(kNoPrinter, core::MsgKind::Warning);
        if (core::IsServiceSession())
            core::AddOutputWarning(kNoPrinter);
        return;
    }
    const bool unattended = run.QueueServiceMode || run.WebServiceMode;
    if (!Design && Info.DeviceIndex == dcAsk && unattended) {
        const QString refused = QStringLiteral("The output \"") + Info.OutputName +
                                QStringLiteral("\" asks where to send it, which nobody can answer unattended: "
                                               "it was not run");
        NoteOutputFailure(refused);
        core::AddOutputWarning(refused);
        return;
    }

    // The checks above return before this point, so a run they refuse leaves the shared request as
    // it was. Email, the export fields and NoPreview are cleared here because the switch below
    // sets them only for some devices.
    TRepInfo &r = ReportRequest();
    r.ReportName = Info.ReportName;
    r.UserReport = Info.UserReport;
    r.OutputName = Info.OutputName;
    r.EmailTo = Info.EmailAddress;
    r.CCEmailTo = Info.CCAddress;
    r.BCCEmailTo = Info.BCCAddress;
    r.Email = false;
    r.ExportType.clear();
    r.ExportFileName.clear();
    r.NoPreview = false;
    r.PList.clear();
    r.VarList = core::BuildCommaText(Info.CustomVars);
    r.Archive = Archive;
    r.ArchiveFolder = ArchiveFolder;
    r.ArchiveRef = ArchiveRef;
    r.DeviceIndex = Info.DeviceIndex;
    r.PrintWithKeyValue = Info.PrintWithKeyValue;
    r.ScriptName = Info.ScriptName;
    r.RequestingSource = Info.RequestingSource;
    r.IsBatch = Info.IsBatch;
    if (run.ReportsInDatabase)
        r.LayoutID = Info.LayoutID;

    // An output run from the queue uses the layouts of the user named in it; the signed-in user
    // counts only when that name is blank.
    const QString user = Info.QueueUser.trimmed().isEmpty() ? run.CurrentUserName : Info.QueueUser;
    QString layout = LayoutName;

    if (!Design) {
        switch (r.DeviceIndex) {
        case dcAsk:
            // Answer 1 prints, 2 sends by e-mail, and 0 goes on with the device index still at
            // dcAsk; any other answer ends the run. Print and e-mail replace the device index, so
            // the run no longer counts as one that asks.
            switch (AskPrintOption(layout, Info.PrintOptionsMsg)) {
            case 1:
                // The printer test at the top passes over dcAsk, so it is made here once printing
                // has been chosen.
                if (!core::PrinterAvailable()) {
                    TellOutputFailure(kNoPrinter, core::MsgKind::Warning);
                    return;
                }
                r.DeviceIndex = dcPrintWithDialog;
                r.NoPreview = true;
                r.HidePrintDialog = false;
                break;
            case 2:
                r.DeviceIndex = dcEmailShown;
                r.HidePrintDialog = false;
                setEmail(r, layout);
                break;
            case 0:
                break;
            default:
                return;
            }
            break;
        case dcPrintWithDialog:
            r.NoPreview = true;
            r.HidePrintDialog = false;
            break;
        case dcPrint:
            r.NoPreview = true;
            r.HidePrintDialog = true;
            break;
        case dcEmailDirect:
            r.EmailTo = Info.EmailAddress;
            r.CCEmailTo = Info.CCAddress;
            r.BCCEmailTo = Info.BCCAddress;
            r.HidePrintDialog = true;
            setEmail(r, layout);
            break;
        case dcEmailShown:
            r.HidePrintDialog = false;
            setEmail(r, layout);
            break;
        default:
            break;
        }
    }

    r.frm = DataForm;
    r.DS = MasterDataSet;
    r.CurrentRec = false;

    // This must follow the device switch, because r.Email decides which half of a "print;e-mail"
    // pair is taken. In the database the last one found wins: the reporter's layout ID, then the
    // layout name passed in, then the user's own layout. A design run keeps the reporter's ID, so
    // the user's own layout does not take its place.
    if (run.ReportsInDatabase) {
        if (!Design) {
            if (!layout.trimmed().isEmpty())
                r.LayoutID = layoutFor(layout, r.Email);
            const QString own = GetUserLayoutID(r.OutputName, user);
            if (!own.isEmpty())
                r.LayoutID = own;
        }
    } else {
        r.FileName = resolveLayoutFile(layout, r.Email, r.UserReport, Design, user);
    }

    r.Editor = Design;
    r.DisabledDS.clear();
    r.Copies = Info.Copies;
    r.PrinterName = Info.PrinterName;
    r.Conditions = Info.Conditions.join(QLatin1Char('\n'));
    r.ParamInfo = Info.ParamInfo.join(QLatin1Char('\n'));
    RunReport(r);
}

} // namespace reporting
