/*
 * Gives each host interface of the core a default answer while no provider is installed, and
 * defines the accessors through which callers reach the current provider. The Null classes
 * override a part of each interface; several other methods have bodies here on the interface
 * itself, so an installed provider that does not override them gives the same answer. Most methods
 * end in ReportUnavailable, which tells the user or the log and returns false, and many empty
 * their outputs first. The macro near the end ties the accessors of an interface to one
 * ProviderSlot.
 */
#include "core/providers.h"

#include "core/commonhost.h"
#include "core/companylist.h"
#include "core/datascreenhost.h"
#include "core/desktophost.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "core/invoicinghost.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/poshost.h"
#include "core/scripthost.h"

#include <QCoreApplication>
#include <QThread>
#include <QAction>
#include <QMenu>

namespace core {

// Every path returns false, so a method can report and fail in a single return statement. Without
// an application object there is no main thread to compare with, and the text goes on to
// ShowMessageUnlessUnattended.
bool ReportUnavailable(const QString &text)
{
    // A background thread has no screen to show it on: the log says it.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // The text is passed as an argument and not as the format, so a percent sign in it stays
        // literal.
        qWarning("Tarvane: %s", qPrintable(text));
        return false;
    }
    // Unattended work tells the log: nobody sits in front of a service to
    // close a box.
    ShowMessageUnlessUnattended(text, MsgKind::Information, ui::BtnOK);
    return false;
}

namespace {

// Screen reports and grid exports name their own feature in the message; the other methods share
// kLookupsUnavailable. The private overrides can still be reached, because a virtual call is
// checked against the access in the class it is made through.
class NullCommonHost final : public CommonHost {
public:
    bool ClearLookupStringsCache() override { return unavailable(); }
    bool LoadDisplayDecimals() override { return unavailable(); }
    bool CompanyCurrencyFormatMask(QString &Mask) override
    {
        // Emptied before the report, so a caller that goes on after false finds a blank mask and
        // not what the string held before.
        Mask.clear();
        return unavailable();
    }
    bool SelectFromSqlInquiry(const QString &, const QString &, const QString &, int, int, const QString &,
                              QString &Result) override
    {
        Result.clear();
        return unavailable();
    }
    // FillOutputMenu sends actions with "BTN" in their object name here. With this provider the
    // menu is left as it was.
    bool FillScreenReportsMenu(ui::TAction *) override { return ReportUnavailable(kReportsUnavailable); }
    bool ExportGrid(GridExport, QObject *, bool, int, QString &FileName) override
    {
        FileName.clear();
        return ReportUnavailable(kGridExportsUnavailable);
    }

private:
    bool CheckComboPropertiesInitPopup(bool, ui::TCheckComboBox &) override { return unavailable(); }
    bool CheckComboPropertiesStatesToEditValue(bool, const ui::TCheckComboBox &, QString &Value) override
    {
        Value.clear();
        return unavailable();
    }
    bool CheckComboPropertiesEditValueToStates(bool, ui::TCheckComboBox &, const QVariant &) override
    {
        return unavailable();
    }
    bool SelectAdditionalFieldValue(const QString &, const QString &, QString &) override { return unavailable(); }
    static bool unavailable() { return ReportUnavailable(kLookupsUnavailable); }
};

// The string passed by reference is not written, so a failed lookup keeps what the caller had in
// it.
class NullCompanyList final : public CompanyList {
public:
    bool LookupCompany(QString &, bool, bool, const QString &) override
    {
        return ReportUnavailable(kCompanyListUnavailable);
    }
};

// Overrides just the pure methods of OutputHost. ComposeEmailTo, RefreshAnalysisData,
// GetReportSingleCriterion and GetSectionHTML come from the base bodies further down, which report
// the same text.
class NullOutputHost final : public OutputHost {
public:
    bool CreateIntervalScheduleTimers() override { return unavailable(); }
    bool RefreshIntervalScheduleTimers() override { return unavailable(); }
    bool RunDueFixedSchedules() override { return unavailable(); }
    bool ProcessOutputQueue() override { return unavailable(); }
    bool QueueScheduledOutput(const QString &) override { return unavailable(); }
    bool PrintTextLines(const QStringList &) override { return unavailable(); }
    bool ClearOutputQueueLog() override { return unavailable(); }
    bool SendEmailThroughClient(const QString &, const QString &, const QString &, bool, bool, const QStringList &,
                                const QStringList &, const QString &) override
    {
        return unavailable();
    }
    OutputRunResult RunOutputByName(const OutputRunArgs &) override
    {
        // The bool is dropped because the result carries the failure itself: with Nothing as
        // outcome, ran() and wentOut() both answer false, and Failure repeats the text that was
        // reported.
        unavailable();
        return {OutputOutcome::Nothing, kReportsUnavailable};
    }
    bool StoreReportLayoutsInDatabase() override { return unavailable(); }

private:
    static bool unavailable() { return ReportUnavailable(kReportsUnavailable); }
};

} // namespace

// Both outcomes return false and differ only in whether something is said. A screen without a
// matching ORDERSCRIPTS row ends quietly; one with a row, or a lookup that throws, leads to the
// message.
bool ScriptHost::CreateOrderScriptButtons(QWidget *, const QString &, const QString &ScreenName, QMenu *)
{
    // A screen the company keeps no order scripts for has no buttons to
    // add: that is said only where scripts wait to be offered, not on every
    // opening of every order screen.
    bool scripts = true;
    // Only exceptions derived from std::exception are turned into the message; another type would
    // leave the method.
    try {
        scripts = !GetFieldValueList(QStringLiteral("ORDERSCRIPTS"), QStringLiteral("SCRIPTNAME"), QString(),
                                     QStringLiteral("SCREENNAME=:SCREENNAME"), QString(), 1,
                                     {{QStringLiteral("SCREENNAME"), ScreenName}})
                       .isEmpty();
    } catch (const std::exception &) {
        scripts = true; // no company to ask: say what cannot be done
    }
    if (!scripts)
        return false;
    return ReportUnavailable(kScriptsUnavailable);
}

// Gives no message: false is the answer to the question here, not the report of a failure.
bool ScriptHost::HasSystemActionScript(const QString &)
{
    return false;
}

// Quiet as well. Text is emptied so that no earlier wording is left beside the false answer.
bool ScriptHost::CheckMandatoryOrderScripts(const QString &, QString &Text)
{
    Text.clear();
    return false;
}

bool ScriptHost::RunNamedScript(const QString &, const QString &)
{
    return ReportUnavailable(kScriptsUnavailable);
}

bool ScriptHost::InsertCustomScript(const QString &, const QString &, const QString &)
{
    return ReportUnavailable(kScriptsUnavailable);
}

// The explanation travels in Status and not through ReportUnavailable, so no box appears and
// nothing is logged here. A caller that wants the user to know has to show Status itself.
bool ScriptHost::AutomationReturnString(const QString &, const QString &, QString &Status, const QString &,
                                        QString &Result)
{
    Status = kScriptsUnavailable;
    Result.clear();
    return false;
}

bool ScriptHost::AutomationReturnVariant(const QString &, const QString &, QString &Status, const QString &,
                                         QVariant &Result)
{
    Status = kScriptsUnavailable;
    // Assigning a QString gives the variant a string type: isValid() is true and toString() is
    // empty, whereas a cleared QVariant would be invalid.
    Result = QString();
    return false;
}

bool ScriptHost::RunSalesCustomProductScript(CustomProductRun &)
{
    return ReportUnavailable(QStringLiteral("Custom product scripts are not available yet"));
}

// An empty FileName goes with the false answer, so a path from an earlier call cannot be taken for
// the result.
bool ScriptHost::GetUserWorkflowFiles(QString &FileName)
{
    FileName.clear();
    return ReportUnavailable(kScriptsUnavailable);
}

bool ScriptHost::AddFirstWorkflow(const QString &)
{
    return ReportUnavailable(kScriptsUnavailable);
}

bool ScriptHost::SetUserWorkflowFile(const QString &)
{
    return ReportUnavailable(kScriptsUnavailable);
}

bool ScriptHost::SetWorkflowObjectInterval(int, const QString &, const QString &, bool)
{
    return ReportUnavailable(kScriptsUnavailable);
}

// The return value and Ready say different things: whether the question could be answered, and the
// answer. Both are false here, so a caller that looks at Ready alone also holds back.
bool ScriptHost::IsJournalPostingReady(bool &Ready)
{
    Ready = false;
    return ReportUnavailable(kAccountingLinksUnavailable);
}

bool ScriptHost::RunJournalPostingCheck(int, int, double &PostingId, int &BatchFileNo)
{
    // Both numbers are zeroed before the message, so values left from an earlier run do not
    // outlive the failed check.
    PostingId = 0;
    BatchFileNo = 0;
    return ReportUnavailable(kAccountingLinksUnavailable);
}

bool ScriptHost::GetLedgerScript(const QString &, QByteArray &Script)
{
    Script.clear();
    return ReportUnavailable(kAccountingLinksUnavailable);
}

bool ScriptHost::RunAccountingScript(const QByteArray &, double, int, bool)
{
    return ReportUnavailable(kAccountingLinksUnavailable);
}

bool ScriptHost::UpdateFailedBatchesButton()
{
    return ReportUnavailable(kAccountingLinksUnavailable);
}

bool ScriptHost::SetScriptValue(const QString &, const QVariant &)
{
    return ReportUnavailable(kScriptsUnavailable);
}

// NullDesktopHost does not override this method or EditFlexObject, so both bodies serve it as well
// as an installed provider without its own version.
bool DesktopHost::LoadWorkflow(const QString &)
{
    return ReportUnavailable(kDesktopUnavailable);
}

bool DesktopHost::EditFlexObject(const QString &)
{
    return ReportUnavailable(kDesktopUnavailable);
}

bool OutputHost::ComposeEmailTo(const QString &, bool)
{
    return ReportUnavailable(kReportsUnavailable);
}

bool OutputHost::RefreshAnalysisData(int)
{
    return ReportUnavailable(kReportsUnavailable);
}

// The criterion string is not written and keeps its earlier content. The false is the same one
// that a report with no criterion or several gets; the message is the only difference.
bool OutputHost::GetReportSingleCriterion(const QString &, QString &)
{
    return ReportUnavailable(kReportsUnavailable);
}

// Answers false and not true with an empty text, because an empty text with true means that the
// section has no stored HTML.
bool OutputHost::GetSectionHTML(const QString &, QString &)
{
    return ReportUnavailable(kReportsUnavailable);
}

namespace {

// The ScriptHost methods with bodies above are not repeated here but inherited. A change to one of
// those bodies therefore changes this provider and also an installed one that relies on it.
class NullScriptHost final : public ScriptHost {
public:
    bool RunCommandLineScript(const QString &) override { return unavailable(); }
    bool RunCustomScript(const QString &, bool, bool, bool) override { return unavailable(); }
    bool RunGeneralScript(const QString &, const QString &) override { return unavailable(); }
    bool RunScriptText(const QString &) override { return unavailable(); }
    bool LoadSystemDataScripts() override { return unavailable(); }
    bool LoadRelatedScreenScripts() override { return unavailable(); }
    bool CheckAccountingScriptUpdate(bool) override { return unavailable(); }
    bool GetLedgerDatabasePath(const QString &, QString &path) override
    {
        path.clear();
        return unavailable();
    }
    bool RunSystemActionScript(const QString &) override { return unavailable(); }
    bool GetCustomScriptVersion(const QString &, QString &Version) override
    {
        Version.clear();
        return unavailable();
    }
    bool IsVersionLower(const QString &, const QString &, bool &Lower) override
    {
        // Set even though the call fails: a caller that tests only Lower takes the version as not
        // lower.
        Lower = false;
        return unavailable();
    }

private:
    static bool unavailable() { return ReportUnavailable(kScriptsUnavailable); }
};

class NullPosHost final : public PosHost {
public:
    bool GetUserPOSSiteName(QString &site) override
    {
        site.clear();
        return unavailable();
    }
    // Only exists is written. The other two strings stay as the caller passed them, so after a
    // false answer they tell nothing about the station.
    bool FindPosStation(const QString &, bool &exists, QString &, QString &) override
    {
        exists = false;
        return unavailable();
    }
    bool LoadPosStationSettings(const QString &, const QString &) override { return unavailable(); }
    bool IsEndOfDayInProgress(bool &inProgress) override
    {
        inProgress = false;
        return unavailable();
    }
    bool GetPOSStationFormNames(QStringList &names) override
    {
        names.clear();
        return unavailable();
    }

private:
    static bool unavailable() { return ReportUnavailable(kPosUnavailable); }
};

// Flags and strings that are reset get their "nothing" value before the report: false for single
// and Added, empty for applied and Name.
class NullDocumentHost final : public DocumentHost {
public:
    // The address record is left untouched, so its fields are whatever the caller set before the
    // call.
    bool GetDeliveryAddressByID(qint64, bool, DeliveryAddress &) override { return unavailable(); }
    bool IsSingleScheduleTaskTemplate(const QString &, bool &single) override
    {
        single = false;
        return unavailable();
    }
    bool ApplyDepositToInvoice(const QString &, QString &applied) override
    {
        applied.clear();
        return unavailable();
    }
    // The int passed by reference is not changed; only Name is emptied.
    bool GetNextAdditionalFieldName(const QString &, bool, int &, QString &Name) override
    {
        Name.clear();
        return unavailable();
    }
    bool AddAdditionalFieldColumn(const QString &, const QString &, const QString &, int, bool &Added) override
    {
        Added = false;
        return unavailable();
    }
    bool ClearAdditionalFieldValues(const QString &, const QString &) override { return unavailable(); }

private:
    static bool unavailable() { return ReportUnavailable(kDocumentsUnavailable); }
};

class NullInvoicingHost final : public InvoicingHost {
public:
    bool InvoiceSalesDelivery(int, bool) override { return ReportUnavailable(kInvoicingUnavailable); }
    bool InvoiceCounterOrder(const QString &, bool, bool, const QDate &, bool) override
    {
        return ReportUnavailable(kInvoicingUnavailable);
    }
    bool IsBatchInvoicingOpen(bool &open) override
    {
        // Reads as no batch invoicing open, also for a caller that ignores the return value.
        open = false;
        return ReportUnavailable(kInvoicingUnavailable);
    }
};

class NullDataScreenHost final : public DataScreenHost {
public:
    bool GetCustomDataScreenScript(const QString &, QString &script) override
    {
        script.clear();
        return ReportUnavailable(kDataScreensUnavailable);
    }
    bool ShowDataScreen(const QString &, const QString &, bool, bool) override
    {
        return ReportUnavailable(kDataScreensUnavailable);
    }
};

// Its methods report a message when called. Code that wants to do nothing while there is no
// desktop can ask installedDesktopHost() and skip the call.
class NullDesktopHost final : public DesktopHost {
public:
    bool SaveDesktopTiles() override { return unavailable(); }
    bool ReloadDesktopTiles() override { return unavailable(); }
    bool LoadTiles(bool) override { return unavailable(); }
    bool RecordAssignedEntry(QAction *) override { return unavailable(); }
    bool CloseDesktopViews() override { return unavailable(); }
    bool SetDesktopTabs() override { return unavailable(); }
    bool GenerateWorkflowButtons() override { return unavailable(); }

private:
    static bool unavailable() { return ReportUnavailable(kDesktopUnavailable); }
};

} // namespace

// The three routines of each interface's header: the provider, its
// installation and whether it is installed.
#define TV_PROVIDER(Interface, Null, getName, installName, installedName)                                             \
    Interface &getName() { return ProviderSlot<Interface, Null>::get(); }                                              \
    void installName(Interface *host) { ProviderSlot<Interface, Null>::install(host); }                                \
    bool installedName() { return ProviderSlot<Interface, Null>::installed(); }

// For OutputHost the macro defines outputHost(), installOutputHost() and outputHostInstalled(),
// all on ProviderSlot<OutputHost, NullOutputHost>, so the three work on the same slot. The names
// passed must match the declarations in the interface's header, or callers fail to link. The lines
// stand after the Null classes because those live in unnamed namespaces of this source and must be
// declared first.
TV_PROVIDER(CommonHost, NullCommonHost, commonHost, installCommonHost, commonHostInstalled)
TV_PROVIDER(CompanyList, NullCompanyList, companyList, installCompanyList, companyListInstalled)
TV_PROVIDER(OutputHost, NullOutputHost, outputHost, installOutputHost, outputHostInstalled)
TV_PROVIDER(ScriptHost, NullScriptHost, scriptHost, installScriptHost, scriptHostInstalled)
TV_PROVIDER(PosHost, NullPosHost, posHost, installPosHost, posHostInstalled)
TV_PROVIDER(DocumentHost, NullDocumentHost, documentHost, installDocumentHost, documentHostInstalled)
TV_PROVIDER(InvoicingHost, NullInvoicingHost, invoicingHost, installInvoicingHost, invoicingHostInstalled)
TV_PROVIDER(DataScreenHost, NullDataScreenHost, dataScreenHost, installDataScreenHost, dataScreenHostInstalled)
TV_PROVIDER(DesktopHost, NullDesktopHost, desktopHost, installDesktopHost, desktopHostInstalled)

#undef TV_PROVIDER

DesktopHost *installedDesktopHost()
{
    // Null stands for "only the default provider is there", which lets a caller tell that case
    // apart without setting off a message.
    return desktopHostInstalled() ? &desktopHost() : nullptr;
}

QString UserPOSSiteName()
{
    QString site;
    // The bool is not needed: site starts empty and NullPosHost clears it as well, so a failure
    // there comes out as a blank name. With that provider the call also reports kPosUnavailable.
    posHost().GetUserPOSSiteName(site);
    return site;
}

} // namespace core
