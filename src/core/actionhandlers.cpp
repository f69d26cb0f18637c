/*
 * Binds the desktop's commands to the code they run. Rows of three tables and a hash of special
 * cases become closures, many ending in CallOpenRoutine with a routine name, arguments and a
 * caption; installation finds each action by name and wraps its closure in the shared error
 * display. The longer commands work on the process-wide RunState: switching user or company
 * removes the user session before a new login, and a company change closes one database, opens
 * another and falls back to the previous or the default company on failure. The main window takes
 * part through callbacks in actionHandlerServices.
 */
#include "core/actionhandlers.h"

#include "core/dbversion.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/companychoice.h"
#include "core/desktophost.h"
#include "core/editrepository.h"
#include "core/frmmain.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/sessions.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "core/scripthost.h"
#include "core/poshost.h"
#include "core/dbroutines.h"
#include "core/commonhost.h"
#include "core/companylist.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <memory>

namespace core {

namespace {

// A row opens one routine with fixed arguments. The caption is not stored here: it is read from
// the action when the handler is installed.
struct ScreenActionDef {
    const char *action;
    const char *routine;
    // When set, the display decimals are loaded again on each run of the command, just before the
    // routine opens.
    bool loadDisplayDecimals;
    QVariantList args;
};

// These rows share one routine, ShowTypesEditor, and differ in the type number and in the flag,
// which is passed on as 1 or 0.
struct TypesActionDef {
    const char *action;
    int typeNumber;
    bool showDefault;
};

// The owner kind becomes the routine's first argument and an empty string the second; the
// routine's name decides whether two zeros follow.
struct AttachmentActionDef {
    const char *action;
    const char *routine;
    const char *ownerKind;
};

#include "core/actionhandlers_data.inc"

// The answer to a company change that is refused while AccLinkPostingBusy is set.
const QString kAccLinkBusy =
    QStringLiteral("Accounting Link Script is still running in background please wait for it to complete");


void information(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Information, ui::BtnOK);
}

// Runs an optional callback. An empty one is skipped, so callers can pass a service member that no
// owner has filled.
void call(const std::function<void()> &f)
{
    if (f)
        f();
}

void loadDisplayDecimals()
{
    commonHost().LoadDisplayDecimals();
}

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" as the file dialog writes it.
QString qtFilter(const QString &filter)
{
    // Names and patterns alternate between the bars. The filter above splits into four parts and
    // comes out as "Text Files (*.txt);;All Files (*)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps by pairs; a last name without a pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces, not semicolons, and as a wildcard "*.*" would miss
        // names without a dot, so it is widened to "*".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString name = parts[i];
        // Qt reads the patterns from the parentheses, so those already in the name are cut before
        // the converted ones are added: "Text Files (*.txt)" becomes "Text Files" first.
        const int paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0)
            name = name.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

// Asks for one existing file in a modal dialog. An empty result means the user cancelled, and
// callers must test for it.
QString promptOpenFile(const QString &title, const QString &filter, const QString &defaultExt, const QString &folder)
{
    QFileDialog dialog(nullptr, title, folder, qtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Every transaction of the company database is committed, then the
// connection closes.
void closeCompanyDatabase(TdmModule *dm)
{
    if (dm && dm->IBDatabase) {
        // Pending work is kept, not rolled back. An exception from a commit leaves the function
        // before the closing steps below.
        for (db::Transaction *t : dm->IBDatabase->transactions())
            if (t->inTransaction())
                t->commit();
    }
    CloseMainDatabase(false, false);
    if (dm && dm->IBDatabase && dm->IBDatabase->isConnected())
        dm->IBDatabase->close(false);
}

// Opens the company database; false when it cannot be opened. Errors of
// the steps that follow the connection are raised.
bool openCompanyDatabase(TdmModule *dm, const QString &path)
{
    if (!dm || !dm->IBDatabase)
        return false;
    // Both the run state and the database object take the new path before the attempt and keep it
    // when opening fails. A caller that falls back must therefore open the old path through this
    // function, which sets both again.
    run().DatabasePath = path;
    dm->IBDatabase->setDatabaseName(path);
    try {
        dm->IBDatabase->open();
    } catch (const db::DbError &) {
        // Without a connection the error turns into a plain false, which a company change answers
        // by returning to the previous company. With a connection the error travels on and reaches
        // that command's catch blocks instead.
        if (!dm->IBDatabase->isConnected())
            return false;
        throw;
    }
    return dm->IBDatabase->isConnected();
}

// The log-in that follows a new connection, when the company asks for one.
bool loginAfterConnect()
{
    // No login required counts as success, so the caller does not take its fallback.
    if (!run().LoginRequired)
        return true;
    return LoginUser(QString(), QString());
}

// Reloads what depends on the connected company. The flag goes to the info bar alone: true after a
// return to the previous company, false for a newly chosen one and for the fallback to the
// default. The desktop timers start last, after scripts, shortcuts and tiles have been reloaded.
void refreshAfterCompanyChange(bool reconnected)
{
    ActionHandlerServices &s = actionHandlerServices();
    if (s.UpdateMainInfoBar)
        s.UpdateMainInfoBar(reconnected);
    if (scriptHostInstalled())
        scriptHost().LoadSystemDataScripts();
    call(loginServices().LoadUserShortcuts);
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->ReloadDesktopTiles();
    call(s.StartDesktopTimers);
}

} // namespace

// One instance for the whole process, built on first use. An unset callback is skipped by the
// commands here, except for the exclusive-use check, whose absence stops the database
// optimisation.
ActionHandlerServices &actionHandlerServices()
{
    static ActionHandlerServices services;
    return services;
}

// --- help

void OpenHelpFile(const QString &FileName)
{
    OpenFileWithShell(GetLocalHelpFilePath(FileName, false), QStringLiteral("OPEN"));
}

void acHelpContentsExecute()
{
    // The reference opens at its introduction in the help viewer of the
    // desktop: the file itself is handed to the desktop's handler, as no
    // program may be started through the shell.
    OpenHelpFile(QStringLiteral("Tarvane_Reference_Help.chm"));
}

// Shared by the commands that open a document on that site; it is shown instead of opening
// anything.
const char *const kNoMakerWebAddress = "The address of the maker's web site is not set";

void acAPIDocExecute()
{
    const QString site = MakerWebAddress();
    if (site.isEmpty()) {
        information(QString::fromLatin1(kNoMakerWebAddress));
        return;
    }
    OpenFileWithShell(site + QStringLiteral("/downloads/tarvane/TarvaneAPIService.pdf"), QStringLiteral("OPEN"));
}

// Builds the address from the version set on QCoreApplication: version 1.2.3 ends it in
// "/releasenotes_1.2.3.pdf". An empty result means that no site is set, and the caller has to
// check for it.
QString ReleaseNotesAddress()
{
    // The address is kept without its closing slash.
    const QString site = MakerWebAddress();
    if (site.isEmpty())
        return QString();
    return site + QStringLiteral("/releasenotes_") + QCoreApplication::applicationVersion() + QStringLiteral(".pdf");
}

void OpenReleaseNotes()
{
    const QString address = ReleaseNotesAddress();
    if (address.isEmpty()) {
        information(QString::fromLatin1(kNoMakerWebAddress));
        return;
    }
    OpenFileWithShell(address, QStringLiteral("OPEN"));
}

// --- file menu

void acArchiveViewExecute()
{
    // The folder is joined to AppPath without a separator, so AppPath has to end in one.
    const QString file = promptOpenFile(QStringLiteral("Archive Viewer"),
                                        QStringLiteral("Archived Reports (*.fp3)|*.fp3|All Files (*.*)|*.*"),
                                        QStringLiteral("frp"), run().AppPath + QStringLiteral("ArchiveFiles/"));
    if (file.isEmpty())
        return;
    // A report request with only the archive to view and one copy: no
    // conditions, parameters or custom variables.
    QVariantMap request;
    request.insert(QStringLiteral("ArchiveFileName"), file);
    request.insert(QStringLiteral("Copies"), 1);
    // The whole map travels as a single argument, not as one argument per entry.
    CallOpenRoutine(QStringLiteral("PrepareAndRunReport"), {request}, QStringLiteral("Archive Viewer"));
}

void acSwitchUserExecute()
{
    RunState &r = run();
    // Taken as a copy, because a login can change CurrentUserName and the old name is needed
    // afterwards for the session log and the comparison.
    const QString previousUser = r.CurrentUserName;
    // The quick-launch layout and the tiles are saved before the login, while the previous user is
    // still the current one.
    call(actionHandlerServices().SaveQuickLaunchLayout);
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->SaveDesktopTiles();
    RemoveUserSession(previousUser);
    if (!LoginUser(QString(), QString())) {
        // The login did not go through, so the session entry removed above is written again and
        // the previous user carries on.
        LogUserSession(previousUser, false);
        return;
    }
    // Signing in again as the same user starts no warning.
    if (r.CurrentUserName != previousUser)
        if (TdmModule *dm = dmModule())
            dm->StartChangeUserWarning();
}

void acChangeCompanyExecute()
{
    RunState &r = run();
    // The posting run works on the company database from its own thread, and this command would
    // change the company beneath it. The mark is tested before anything is saved or closed, so a
    // refusal needs no undoing.
    if (r.AccLinkPostingBusy) {
        information(kAccLinkBusy);
        return;
    }
    TdmModule *dm = dmModule();

    // Holds ChangingCompany up for the rest of the command. The destructor takes it down on every
    // way out: a cancelled lookup, the normal end or an exception.
    struct ChangeMark {
        ChangeMark() { run().ChangingCompany = true; }
        ~ChangeMark() { run().ChangingCompany = false; }
    } mark;

    // Saved while the old company is still connected.
    call(actionHandlerServices().SaveQuickLaunchLayout);
    // Copies of the old state, since the steps below overwrite it. ID and path serve the way back,
    // and the ID also tells at the end whether the company really changed.
    const QString previousCompany = r.CompanyID;
    const QString previousPath = r.DatabasePath;
    const QString userName = r.CurrentUserName;

    QString chosen;
    const bool singleWorkStation = dm && dm->SingleWorkStation();
    // The last point at which the user can back out: session, views and connection are still
    // untouched.
    if (!companyList().LookupCompany(chosen, singleWorkStation, false, QString()))
        return;

    // The session is removed and the desktop views are closed while the old database is still
    // open; the connection goes after them.
    RemoveUserSession(userName);
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->CloseDesktopViews();
    closeCompanyDatabase(dm);

    QString newPath = chosen;
    // The lookup can answer this marker instead of a path. It is then replaced by the default
    // database's path and the company ID is set to match; for another choice the ID is not set
    // here.
    if (chosen == QLatin1String("[DEFAULT]")) {
        r.CompanyID = QString::fromLatin1(kDefaultCompanyID);
        newPath = GetDefaultDatabasePath(true);
    }

    try {
        bool reconnected = false;
        // The login is tried only once the database is open. A failure of either leads to the same
        // way back.
        if (!openCompanyDatabase(dm, newPath) || !loginAfterConnect()) {
            information(QStringLiteral("You will be reconnected to the previous company"));
            // A refused login leaves the new database connected, so it has to be closed before the
            // previous one opens on the same database object.
            closeCompanyDatabase(dm);
            // ID and colour are put back before the old database opens. With the ID restored, the
            // comparison at the end finds no change and skips the cache clearing and the warning.
            r.CompanyID = previousCompany;
            r.CompanyColour = r.LeavingCompanyColour;
            openCompanyDatabase(dm, previousPath);
            // Writes the removed session again under the old user name, without asking for a new
            // login.
            LogUserSession(userName, false);
            reconnected = true;
        }
        // Runs after a successful change and after a return to the previous company alike; an
        // error raised in it also ends in the catch blocks below.
        refreshAfterCompanyChange(reconnected);
    } catch (const db::Abort &) {
        // Handlers are tried in order, so this one has to stand before the general one. An abort
        // leaves the command without the move to the default company, and the change mark is still
        // cleared on the way.
        throw;
    } catch (const std::exception &) {
        // Reached by other standard exceptions from the block above, including one raised while
        // going back to the previous company. From here the way leads to the default company, and
        // an error in these steps goes on to the caller.
        information(QStringLiteral("You will be reconnected to the default company."));
        closeCompanyDatabase(dm);
        r.CompanyID = QString::fromLatin1(kDefaultCompanyID);
        openCompanyDatabase(dm, GetDefaultDatabasePath(true));
        LogUserSession(userName, false);
        refreshAfterCompanyChange(false);
    }

    // Not entered when the user ends up where they started, for example after a failed change or
    // after choosing the same company again. Otherwise lookup strings and editor tags kept from
    // the old company are dropped.
    if (r.CompanyID != previousCompany) {
        commonHost().ClearLookupStringsCache();
        if (dm && dm->Repository)
            dm->Repository->ResetLookupEditorTags();
        if (dm)
            dm->StartChangeCompanyWarning();
        if (scriptHostInstalled())
            scriptHost().UpdateFailedBatchesButton();
    }
}

void acChangePasswordExecute()
{
    // The name is read when the command runs, so a user switch since installation is respected.
    SetUserPassword(run().CurrentUserName);
}

// --- commands with a dialog first

void acRequiredOrdersExecute()
{
    // The selection fills an in-memory table that the screen is loaded
    // from; the table lives only for this command.
    auto table = std::make_unique<db::MemTable>();
    // The table is passed as a bare QObject pointer and stays owned by this function, so the
    // routines must neither delete it nor keep the pointer after the command ends.
    const QVariant confirmed =
        CallOpenRoutine(QStringLiteral("ShowRequiredOrdersSelection"), {QVariant::fromValue<QObject *>(table.get())},
                        QStringLiteral("Create Required Orders"));
    // An invalid QVariant converts to false, so a selection that returns nothing counts as not
    // confirmed.
    if (confirmed.toBool())
        CallOpenRoutine(QStringLiteral("ShowRequiredOrdersFromSelection"),
                        {QVariant::fromValue<QObject *>(table.get())}, QStringLiteral("Create Required Orders"));
}

void acMassRentalAvailabilityExecute()
{
    // The selection answers the category and the period chosen, nothing
    // when the user does not confirm.
    const QVariantMap chosen = CallOpenRoutine(QStringLiteral("ShowMassRentalSelection"), {},
                                               QStringLiteral("Mass Rental Availability"))
                                   .toMap();
    if (chosen.isEmpty())
        return;
    // The keys have to match those the selection fills in; a missing one would pass an invalid
    // QVariant in its place.
    CallOpenRoutine(QStringLiteral("ShowMassRentalAvailability"),
                    {chosen.value(QStringLiteral("Category")), chosen.value(QStringLiteral("FromDate")),
                     chosen.value(QStringLiteral("ToDate"))},
                    QStringLiteral("Mass Rental Availability"));
}

void acPOSExecute()
{
    bool endOfDay = false;
    // The return value and the flag are separate answers: false ends the command without a
    // message, and endOfDay is looked at only after true.
    if (!posHost().IsEndOfDayInProgress(endOfDay))
        return;
    if (endOfDay) {
        information(QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You can either finish "
                                   "it or remove it to continue Sales"));
        return;
    }
    CallOpenRoutine(QStringLiteral("ShowPOS"), {}, QStringLiteral("Point of Sale"));
}

// --- system configuration

void acOptimiseDatabaseExecute()
{
    const auto &check = actionHandlerServices().CheckExclusiveDatabaseUse;
    // With no check installed the command does nothing, as exclusive use of the database has not
    // been established.
    if (!check || !check(true))
        return;
    core::ShowWaitMessage(QStringLiteral("Optimizing Database..."));
    // The wait message has to go on both paths. On an error it is hidden first and the exception
    // is passed on, so that the error display does not appear with the message still up.
    try {
        ExecuteStoredProcedure(QStringLiteral("UPDATE_STATISTICS"));
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
}

void acTarvaneHotFixExecute()
{
    const QString file = promptOpenFile(QString(), QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                                        QStringLiteral("txt"), QString());
    if (file.isEmpty())
        return;
    // Asked after the file is chosen, so cancelling the file dialog shows no warning. Any answer
    // but Yes, including closing the box, ends the command before the script is touched.
    if (core::ShowMessageDialog(
            QStringLiteral("You are about to run a script that will modify your data, do you wish to continue?"),
            core::MsgKind::Warning, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    RunCommandFile(file);
}

// --- installing

namespace {

using Handler = std::function<void()>;

// Nothing opens here: the returned closure does it on each run. Capture by value is needed, since
// the parameters are references that end before the action is used.
Handler openRoutine(const QString &routine, const QVariantList &args, const QString &caption)
{
    return [=] { CallOpenRoutine(routine, args, caption); };
}

// Builds the handlers that do not fit the tables, keyed by action name. Inserting a name twice
// would keep only the later handler.
QHash<QString, Handler> ownHandlers()
{
    QHash<QString, Handler> h;
    // The main window is looked up when the command runs, not when the handler is built, and may
    // be absent.
    h.insert(QStringLiteral("acFileExit"), [] {
        if (TfrmMain *main = frmMain())
            main->close();
    });
    h.insert(QStringLiteral("acHelpContents"), acHelpContentsExecute);
    struct HelpFile {
        const char *action;
        const char *file;
    };
    static const HelpFile kHelpFiles[] = {
        {"acReportingHelp", "Tarvane_Reporting_Help.chm"}, {"acFunctionalityHelp", "Tarvane_Functionality_Help.chm"},
        {"acScriptingHelp", "Tarvane_Scripting_Help.chm"}, {"acAccounting", "Tarvane_Accounting_Help.chm"},
        {"acFAQ", "Tarvane_FAQ_Help.chm"},                 {"acTraining", "Tarvane_Training_Help.chm"},
        {"acTutorials", "Tarvane_Tutorials_Help.chm"},     {"acGlossary", "Tarvane_Glossary_Help.chm"},
    };
    for (const HelpFile &f : kHelpFiles) {
        // Each closure keeps its own copy of the file name, independent of the loop variable.
        const QString file = QString::fromLatin1(f.file);
        h.insert(QString::fromLatin1(f.action), [file] { OpenHelpFile(file); });
    }
    h.insert(QStringLiteral("acAbout"), openRoutine(QStringLiteral("ShowAboutBox"), {}, QStringLiteral("About")));
    h.insert(QStringLiteral("acAPIDoc"), acAPIDocExecute);
    h.insert(QStringLiteral("acArchiveView"), acArchiveViewExecute);
    h.insert(QStringLiteral("acSwitchUser"), acSwitchUserExecute);
    h.insert(QStringLiteral("acChangeCompany"), acChangeCompanyExecute);
    h.insert(QStringLiteral("acChangePassword"), acChangePasswordExecute);
    h.insert(QStringLiteral("acSetDBPass"), [] { SetAlternateDatabaseUser(); });
    h.insert(QStringLiteral("acUserInformation"),
             openRoutine(QStringLiteral("ShowUserInfo"), {false, 0}, QStringLiteral("Active Connections")));
    // The wizards start with nothing preset: no table or dataset, -1 for
    // the numeric presets, then their mode flags.
    h.insert(QStringLiteral("acDataImporting"),
             openRoutine(QStringLiteral("ShowImportWizard"), {QString(), QVariant(), -1, 0, 1, 1},
                         QStringLiteral("Data Importing")));
    // No dataset, the table page shown, yes, the file type chosen on the
    // wizard's first page, no file name, -1, -1.
    h.insert(QStringLiteral("acDataExporting"),
             openRoutine(QStringLiteral("ShowExportWizard"), {QVariant(), true, true, -1, QString(), -1, -1},
                         QStringLiteral("Data Exporting")));
    // The three listing commands share a routine. The first argument is 0 for reports and 1 for
    // views; the second is 1 for the layout editor and 0 for running.
    h.insert(QStringLiteral("acReportListing"),
             openRoutine(QStringLiteral("ShowOutputListing"), {0, 0}, QStringLiteral("Run Any Report")));
    h.insert(QStringLiteral("acAnalysisListing"),
             openRoutine(QStringLiteral("ShowOutputListing"), {1, 0}, QStringLiteral("Run Any View")));
    h.insert(QStringLiteral("acReportEditing"),
             openRoutine(QStringLiteral("ShowOutputListing"), {0, 1}, QStringLiteral("Report Layout Editor")));
    h.insert(QStringLiteral("acAccountingLink"),
             openRoutine(QStringLiteral("RunAccountingLink"), {0, QString()}, QStringLiteral("Accounting Link")));
    // Batch and direct invoicing open the same routine, told apart by the first argument, 0 or 1.
    // They are written out because openRoutine has no step for loading the display decimals before
    // each opening.
    h.insert(QStringLiteral("acInvoicing"), [] {
        loadDisplayDecimals();
        CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {0, QString()}, QStringLiteral("Batch Invoicing"));
    });
    h.insert(QStringLiteral("acDirectInvoicing"), [] {
        loadDisplayDecimals();
        CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {1, QString()}, QStringLiteral("Direct Invoicing"));
    });
    // The argument tells the two swaps apart: 1 for items, 0 for descriptors.
    h.insert(QStringLiteral("acItemBaseUnitSwap"),
             openRoutine(QStringLiteral("ShowBaseUnitSwap"), {1}, QStringLiteral("Item Base Unit Swap")));
    h.insert(QStringLiteral("acDescriptorBaseUnitSwap"),
             openRoutine(QStringLiteral("ShowBaseUnitSwap"), {0}, QStringLiteral("Descriptor Base Unit Swap")));
    h.insert(QStringLiteral("acCustomerStatements"),
             openRoutine(QStringLiteral("ShowBatchStatementPrinting"), {-1}, QStringLiteral("Customer Statements")));
    h.insert(QStringLiteral("acRequiredOrders"), acRequiredOrdersExecute);
    h.insert(QStringLiteral("acMassRentalAvailability"), acMassRentalAvailabilityExecute);
    // The arguments in the order of the routines they open.
    h.insert(QStringLiteral("acDragDropItems"),
             openRoutine(QStringLiteral("ShowDragList"),
                         {QStringLiteral("ITEMMASTER"), QStringLiteral("SYSUNIQUEID,ITEMCODE,ITEMDESCRIPTION,ITEMUNIT"),
                          QStringLiteral("F,T,T,T,"), QStringLiteral("SYSID,Code,Decription,Unit,"),
                          QStringLiteral("SYSUNIQUEID"), QStringLiteral("Drag & Drop Items"),
                          QStringLiteral("ITEMSTATUS<>'Obsolete'"), QStringLiteral("ITEMCODE"), true, 1004},
                         QStringLiteral("Drag & Drop Items")));
    // The signed-in stations, from the point of sale's sessions.
    h.insert(QStringLiteral("acPOSSessions"),
             openRoutine(QStringLiteral("ShowTableInquiry"),
                         {QStringLiteral("POSSESSIONS"), QStringLiteral("SYSUNIQUEID,POSSITENAME,STATIONID,EMPLOYEENAME,TIMELOGGEDIN"),
                          QStringLiteral("F,T,T,T,T,"), QStringLiteral("SYSID,Site Name,Station ID,Employee Name,Time Signed In,"),
                          QStringLiteral("SYSUNIQUEID"), QStringLiteral("POS Sessions"), QString(),
                          QStringLiteral("TIMELOGGEDIN"), true},
                         QStringLiteral("POS Sessions")));
    h.insert(QStringLiteral("acQueueLog"),
             openRoutine(QStringLiteral("SelectFromSqlInquiry"),
                         {QStringLiteral("select OUTPUTNAME as \"Name\", OUTPUTTYPE as \"Type\",STATUSMESSAGE as "
                                         "\"Status\", SYSDATECREATED as \"Date Time\", SYSUNIQUEID from "
                                         "OUTPUTQUEUELOG order by SYSDATECREATED desc"),
                          QStringLiteral("Queue Log"), QString(), 320, 600, false, QString(), false, false},
                         QStringLiteral("Queue Log")));
    h.insert(QStringLiteral("acPOS"), acPOSExecute);
    h.insert(QStringLiteral("acPOSImages"),
             openRoutine(QStringLiteral("ShowImageView"), {QString(), QString(), 0, 0}, QStringLiteral("Images")));
    h.insert(QStringLiteral("acInventoryLabels"),
             openRoutine(QStringLiteral("ShowInventoryLabels"), {0, QString()}, QStringLiteral("Inventory Labels")));
    h.insert(QStringLiteral("acDocuments"), openRoutine(QStringLiteral("ShowDocumentManagement"),
                                                        {QString(), QString()}, QStringLiteral("Document Management")));
    h.insert(QStringLiteral("acImages"), openRoutine(QStringLiteral("ShowImageManagement"),
                                                     {QString(), QString(), 0, 0}, QStringLiteral("Image Management")));
    h.insert(QStringLiteral("acOptimiseDatabase"), acOptimiseDatabaseExecute);
    h.insert(QStringLiteral("acTarvaneHotFix"), acTarvaneHotFixExecute);
    h.insert(QStringLiteral("acSupport"),
             openRoutine(QStringLiteral("ShowTarvaneSupport"), {}, QStringLiteral("Tarvane Support")));
    return h;
}

// The platform's default error display for what a handler raises.
Handler guarded(Handler handler)
{
    // Handlers may therefore throw: what they raise arrives in RunHandler when the action runs.
    // The handler is moved into the closure, which then owns it.
    return [handler = std::move(handler)] { core::RunHandler(handler); };
}

} // namespace

// Gives code outside this unit the same prompt; an empty result again means that the user
// cancelled.
QString PromptOpenFile(const QString &Title, const QString &Filter, const QString &DefaultExt, const QString &Folder)
{
    return promptOpenFile(Title, Filter, DefaultExt, Folder);
}

// Expects a list that already holds its actions. The tables go first and the individual handlers
// last, so for a name found in both the individual one is set last.
void InstallActionHandlers(ui::TActionList &list)
{
    auto install = [&list](const QString &name, Handler handler) {
        // A name the list does not contain is passed over silently, so a table row may exist
        // without its action.
        if (ui::TAction *action = list.find(name))
            action->setHandler(guarded(std::move(handler)));
    };

    for (const ScreenActionDef &d : kScreenActions) {
        const QString routine = QString::fromLatin1(d.routine);
        const QVariantList args = d.args;
        const bool decimals = d.loadDisplayDecimals;
        ui::TAction *action = list.find(QString::fromLatin1(d.action));
        // The caption is read once, here. A later change of the action's text does not reach the
        // caption passed to the routine.
        const QString caption = action ? action->text() : QString();
        // The closure holds copies of the row's values and does not refer back to the table.
        install(QString::fromLatin1(d.action), [routine, args, decimals, caption] {
            if (decimals)
                loadDisplayDecimals();
            CallOpenRoutine(routine, args, caption);
        });
    }
    for (const TypesActionDef &d : kTypesActions) {
        ui::TAction *action = list.find(QString::fromLatin1(d.action));
        install(QString::fromLatin1(d.action),
                openRoutine(QStringLiteral("ShowTypesEditor"), {d.typeNumber, d.showDefault ? 1 : 0},
                            action ? action->text() : QString()));
    }
    for (const AttachmentActionDef &d : kAttachmentActions) {
        const QString routine = QString::fromLatin1(d.routine);
        QVariantList args{QString::fromUtf8(d.ownerKind), QString()};
        // Image management takes four arguments, as for acImages above: owner kind, empty string,
        // 0, 0. Other routines in this table get the first two.
        if (routine == QLatin1String("ShowImageManagement"))
            args << 0 << 0;
        ui::TAction *action = list.find(QString::fromLatin1(d.action));
        install(QString::fromLatin1(d.action), openRoutine(routine, args, action ? action->text() : QString()));
    }
    const QHash<QString, Handler> own = ownHandlers();
    // The hash yields its entries in no fixed order, which does not matter because each action
    // name occurs once in it.
    for (auto it = own.constBegin(); it != own.constEnd(); ++it)
        install(it.key(), it.value());
}

} // namespace core
