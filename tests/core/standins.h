#pragma once
// Stand-ins for the subsystems above the core, for tests that run the core
// (and the common routines) without them: each call a test may answer by
// setting the member of its name; an unset one succeeds and does nothing
// (answering false, blank or "no"). The fixtures install them; a test that
// wants the null providers instead uninstalls them.

#include "core/commonhost.h"
#include "core/companylist.h"
#include "core/datascreenhost.h"
#include "core/desktophost.h"
#include "core/documenthost.h"
#include "core/invoicinghost.h"
#include "core/outputhost.h"
#include "core/poshost.h"
#include "core/scripthost.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <QAction>

namespace coretest {

struct StandIns {
    std::function<void()> LoadDisplayDecimals, ClearLookupStringsCache;
    // The simple inquiry: the chosen row's result field.
    std::function<QString(const QString &sql, const QString &caption, const QString &resultField, int height,
                          int width, const QString &param)>
        SelectFromSqlInquiry;

    std::function<bool(QString &databasePath, bool singleWorkStation, bool silent, const QString &companyID)>
        LookupCompany;

    std::function<void()> CreateIntervalScheduleTimers, RefreshIntervalScheduleTimers, RunDueFixedSchedules,
        ProcessOutputQueue, StoreReportLayoutsInDatabase;
    std::function<void(const QString &scheduleId)> QueueScheduledOutput;
    std::function<void(const QStringList &lines)> PrintTextLines;
    std::function<void()> ClearOutputQueueLog;
    std::function<void(const QString &subject, const QString &body, const QString &senderAddress, bool showForEditing,
                       bool requestReceipt, const QStringList &attachments, const QStringList &recipients,
                       const QString &senderName)>
        SendEmailThroughClient;
    // Whether the mail client's message was sent; unset: sent.
    std::function<bool()> EmailClientSends;
    std::function<void(const QString &address, bool evenIfBlank)> ComposeEmailTo;
    std::function<void(const core::OutputRunArgs &args)> RunOutputByName;
    // What a run answers; unset, what a run to its device does when all
    // goes well (device 0 and a preview: shown).
    std::function<core::OutputRunResult(const core::OutputRunArgs &args)> RunOutputResult;
    std::function<void(int panelIndex)> RefreshAnalysisData;
    std::function<bool(ui::TAction *action)> FillScreenReportsMenu;
    // The grid exports: the format (core::CommonHost::GridExport), the
    // control and the temporary flag; FileName is what it answers.
    std::function<QString(int format, QObject *control, bool toTemp, int kind)> ExportGrid;

    std::function<void(const QString &parameter)> RunCommandLineScript;
    std::function<bool(const QString &nameOrFile, bool isFile, bool libraryCall, bool hotFix)> RunCustomScript;
    std::function<void(const QString &scriptText, const QString &scriptName)> RunGeneralScript;
    std::function<void(const QString &scriptText)> RunScriptText;
    std::function<void()> LoadSystemDataScripts, LoadRelatedScreenScripts;
    std::function<void(bool weekly)> CheckAccountingScriptUpdate;
    std::function<void()> UpdateFailedBatchesButton;
    std::function<QString(const QString &accLinkOutputStyle)> GetLedgerDatabasePath;
    std::function<bool(const QString &actionKey)> RunSystemActionScript;
    std::function<QString(const QString &scriptDescription)> GetCustomScriptVersion;
    std::function<bool(const QString &first, const QString &second)> IsVersionLower;
    std::function<void(const QString &name, const QString &scriptText)> RunNamedScript;
    std::function<QString()> GetUserWorkflowFiles;
    std::function<void(const QString &fileName)> AddFirstWorkflow, SetUserWorkflowFile;
    std::function<bool(int objectId, const QString &name, const QString &minutes, bool save)> SetWorkflowObjectInterval;

    std::function<QString()> GetUserPOSSiteName;
    std::function<bool(const QString &siteName, QString &computerName, QString &stationId)> FindPosStation;
    std::function<void(const QString &stationId, const QString &siteName)> LoadPosStationSettings;
    std::function<bool()> IsEndOfDayInProgress;

    std::function<bool(qint64 uniqueId, bool customerAddress, core::DeliveryAddress &address)> GetDeliveryAddressByID;
    std::function<bool(const QString &templateCode)> IsSingleScheduleTaskTemplate;
    std::function<void(const QString &invoiceNumber)> ApplyDepositToInvoice;
    std::function<QStringList()> GetPOSStationFormNames;

    // Sales invoicing: a delivery handed over, and whether the batch
    // invoicing screen is open.
    std::function<void(int deliveryNo, bool atOnce)> InvoiceSalesDelivery;
    std::function<void(const QString &orderNumber, bool isCounter, bool direct, const QDate &date, bool atOnce)>
        InvoiceCounterOrder;
    std::function<bool()> IsBatchInvoicingOpen;

    std::function<QString(const QString &name)> GetCustomDataScreenScript;
    std::function<void(const QString &scriptText, const QString &screenName)> ShowDataScreen;
};

// A desktop that writes down, in order, what is asked of it.
class RecordingDesktop final : public core::DesktopHost {
public:
    explicit RecordingDesktop(QStringList &calls) : m_calls(calls) {}
    bool SaveDesktopTiles() override { return record(QStringLiteral("SaveDesktopTiles")); }
    bool ReloadDesktopTiles() override { return record(QStringLiteral("ReloadDesktopTiles")); }
    bool LoadTiles(bool) override { return record(QStringLiteral("LoadTiles")); }
    bool RecordAssignedEntry(QAction *) override { return record(QStringLiteral("RecordAssignedEntry")); }
    bool CloseDesktopViews() override { return record(QStringLiteral("CloseDesktopViews")); }
    bool SetDesktopTabs() override { return record(QStringLiteral("SetDesktopTabs")); }
    bool GenerateWorkflowButtons() override { return record(QStringLiteral("GenerateWorkflowButtons")); }

private:
    bool record(const QString &call)
    {
        m_calls << call;
        return true;
    }
    QStringList &m_calls;
};

// The members the current test set.
StandIns &standIns();
// Installs the stand-ins as the providers of every core interface (with
// fresh members); uninstallStandIns puts the null providers back.
void installStandIns();
void uninstallStandIns();
// Only the output host replaced by its stand-in (with fresh members), the
// other providers left as they are; the host it replaced is answered, for
// the caller to put back.
core::OutputHost *installOutputStandIn();

} // namespace coretest
