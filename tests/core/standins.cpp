#include "core/standins.h"

namespace coretest {

namespace {

template <class F, class... Args>
void callIfSet(const F &f, Args &&...args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

class StandInHosts final : public core::CommonHost,
                           public core::CompanyList,
                           public core::OutputHost,
                           public core::ScriptHost,
                           public core::PosHost,
                           public core::DocumentHost,
                           public core::DataScreenHost,
                           public core::InvoicingHost {
public:
    bool InvoiceSalesDelivery(int deliveryNo, bool confirm) override
    {
        callIfSet(standIns().InvoiceSalesDelivery, deliveryNo, confirm);
        return true;
    }
    bool InvoiceCounterOrder(const QString &orderNumber, bool isCounter, bool direct, const QDate &date,
                             bool atOnce) override
    {
        callIfSet(standIns().InvoiceCounterOrder, orderNumber, isCounter, direct, date, atOnce);
        return true;
    }
    bool IsBatchInvoicingOpen(bool &open) override
    {
        open = standIns().IsBatchInvoicingOpen && standIns().IsBatchInvoicingOpen();
        return true;
    }

    bool ClearLookupStringsCache() override { return ran(standIns().ClearLookupStringsCache); }
    bool LoadDisplayDecimals() override { return ran(standIns().LoadDisplayDecimals); }
    bool CompanyCurrencyFormatMask(QString &Mask) override
    {
        Mask.clear();
        return false;
    }
    bool SelectFromSqlInquiry(const QString &sql, const QString &caption, const QString &resultField, int height,
                              int width, const QString &param, QString &Result) override
    {
        Result = standIns().SelectFromSqlInquiry
                     ? standIns().SelectFromSqlInquiry(sql, caption, resultField, height, width, param)
                     : QString();
        return bool(standIns().SelectFromSqlInquiry);
    }

    bool LookupCompany(QString &path, bool single, bool silent, const QString &id) override
    {
        return standIns().LookupCompany && standIns().LookupCompany(path, single, silent, id);
    }

    bool CreateIntervalScheduleTimers() override { return ran(standIns().CreateIntervalScheduleTimers); }
    bool RefreshIntervalScheduleTimers() override { return ran(standIns().RefreshIntervalScheduleTimers); }
    bool RunDueFixedSchedules() override { return ran(standIns().RunDueFixedSchedules); }
    bool ProcessOutputQueue() override { return ran(standIns().ProcessOutputQueue); }
    bool StoreReportLayoutsInDatabase() override { return ran(standIns().StoreReportLayoutsInDatabase); }
    bool QueueScheduledOutput(const QString &id) override
    {
        callIfSet(standIns().QueueScheduledOutput, id);
        return true;
    }
    bool ClearOutputQueueLog() override { return ran(standIns().ClearOutputQueueLog); }
    bool PrintTextLines(const QStringList &lines) override
    {
        callIfSet(standIns().PrintTextLines, lines);
        return true;
    }
    bool SendEmailThroughClient(const QString &subject, const QString &body, const QString &sender, bool show,
                                bool receipt, const QStringList &attachments, const QStringList &recipients,
                                const QString &senderName) override
    {
        callIfSet(standIns().SendEmailThroughClient, subject, body, sender, show, receipt, attachments, recipients,
                  senderName);
        return !standIns().EmailClientSends || standIns().EmailClientSends();
    }
    bool ComposeEmailTo(const QString &address, bool evenIfBlank) override
    {
        callIfSet(standIns().ComposeEmailTo, address, evenIfBlank);
        return true;
    }
    // A run answers what a real one to that device does when all goes
    // well, unless the test gives the outcome.
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &args) override
    {
        callIfSet(standIns().RunOutputByName, args);
        if (standIns().RunOutputResult)
            return standIns().RunOutputResult(args);
        if (args.Preview)
            return {core::OutputOutcome::Shown, {}};
        switch (args.DeviceIndex) {
        case 1:
        case 2: return {core::OutputOutcome::Printed, {}};
        case 3:
        case 4: return {core::OutputOutcome::Mailed, {}};
        default: return {core::OutputOutcome::Shown, {}};
        }
    }
    bool RefreshAnalysisData(int panelIndex) override
    {
        callIfSet(standIns().RefreshAnalysisData, panelIndex);
        return true;
    }

    bool FillScreenReportsMenu(ui::TAction *action) override
    {
        return standIns().FillScreenReportsMenu && standIns().FillScreenReportsMenu(action);
    }
    bool ExportGrid(GridExport format, QObject *control, bool toTemp, int kind, QString &FileName) override
    {
        FileName = standIns().ExportGrid ? standIns().ExportGrid(int(format), control, toTemp, kind) : QString();
        return bool(standIns().ExportGrid);
    }
    // The core's tests open no check combo.
    bool CheckComboPropertiesInitPopup(bool, ui::TCheckComboBox &) override { return false; }
    bool CheckComboPropertiesStatesToEditValue(bool, const ui::TCheckComboBox &, QString &Value) override
    {
        Value.clear();
        return false;
    }
    bool CheckComboPropertiesEditValueToStates(bool, ui::TCheckComboBox &, const QVariant &) override { return false; }
    bool SelectAdditionalFieldValue(const QString &, const QString &, QString &) override { return false; }

    bool RunCommandLineScript(const QString &parameter) override
    {
        callIfSet(standIns().RunCommandLineScript, parameter);
        return true;
    }
    bool RunCustomScript(const QString &name, bool isFile, bool library, bool hotFix) override
    {
        return standIns().RunCustomScript && standIns().RunCustomScript(name, isFile, library, hotFix);
    }
    // Scripts run here while a test stands in for them.
    bool ScriptsCanRun() override { return bool(standIns().RunCustomScript); }
    bool RunGeneralScript(const QString &text, const QString &name) override
    {
        callIfSet(standIns().RunGeneralScript, text, name);
        return true;
    }
    bool RunScriptText(const QString &text) override
    {
        callIfSet(standIns().RunScriptText, text);
        return true;
    }
    bool LoadSystemDataScripts() override { return ran(standIns().LoadSystemDataScripts); }
    bool LoadRelatedScreenScripts() override { return ran(standIns().LoadRelatedScreenScripts); }
    bool CheckAccountingScriptUpdate(bool weekly) override
    {
        callIfSet(standIns().CheckAccountingScriptUpdate, weekly);
        return true;
    }
    bool UpdateFailedBatchesButton() override { return ran(standIns().UpdateFailedBatchesButton); }
    bool GetLedgerDatabasePath(const QString &style, QString &path) override
    {
        path = standIns().GetLedgerDatabasePath ? standIns().GetLedgerDatabasePath(style) : QString();
        return true;
    }
    bool RunSystemActionScript(const QString &key) override
    {
        return !standIns().RunSystemActionScript || standIns().RunSystemActionScript(key);
    }
    bool GetCustomScriptVersion(const QString &name, QString &version) override
    {
        version = standIns().GetCustomScriptVersion ? standIns().GetCustomScriptVersion(name) : QString();
        return true;
    }
    bool RunNamedScript(const QString &name, const QString &text) override
    {
        callIfSet(standIns().RunNamedScript, name, text);
        return true;
    }
    bool GetUserWorkflowFiles(QString &file) override
    {
        file = standIns().GetUserWorkflowFiles ? standIns().GetUserWorkflowFiles() : QString();
        return true;
    }
    bool AddFirstWorkflow(const QString &file) override
    {
        callIfSet(standIns().AddFirstWorkflow, file);
        return true;
    }
    bool SetUserWorkflowFile(const QString &file) override
    {
        callIfSet(standIns().SetUserWorkflowFile, file);
        return true;
    }
    bool SetWorkflowObjectInterval(int id, const QString &name, const QString &minutes, bool save) override
    {
        return standIns().SetWorkflowObjectInterval && standIns().SetWorkflowObjectInterval(id, name, minutes, save);
    }
    bool IsVersionLower(const QString &first, const QString &second, bool &lower) override
    {
        lower = standIns().IsVersionLower && standIns().IsVersionLower(first, second);
        return true;
    }

    bool GetUserPOSSiteName(QString &site) override
    {
        site = standIns().GetUserPOSSiteName ? standIns().GetUserPOSSiteName() : QString();
        return true;
    }
    bool FindPosStation(const QString &site, bool &exists, QString &computer, QString &station) override
    {
        exists = standIns().FindPosStation && standIns().FindPosStation(site, computer, station);
        return true;
    }
    bool LoadPosStationSettings(const QString &station, const QString &site) override
    {
        callIfSet(standIns().LoadPosStationSettings, station, site);
        return true;
    }
    bool IsEndOfDayInProgress(bool &inProgress) override
    {
        inProgress = standIns().IsEndOfDayInProgress && standIns().IsEndOfDayInProgress();
        return true;
    }
    bool GetPOSStationFormNames(QStringList &names) override
    {
        names = standIns().GetPOSStationFormNames ? standIns().GetPOSStationFormNames() : QStringList();
        return true;
    }

    bool GetDeliveryAddressByID(qint64 id, bool customerAddress, core::DeliveryAddress &address) override
    {
        return standIns().GetDeliveryAddressByID && standIns().GetDeliveryAddressByID(id, customerAddress, address);
    }
    bool IsSingleScheduleTaskTemplate(const QString &code, bool &single) override
    {
        single = standIns().IsSingleScheduleTaskTemplate && standIns().IsSingleScheduleTaskTemplate(code);
        return true;
    }
    bool ApplyDepositToInvoice(const QString &invoice, QString &applied) override
    {
        applied.clear();
        callIfSet(standIns().ApplyDepositToInvoice, invoice);
        return true;
    }
    // The additional fields' schema work is the document routines' own: the
    // levels below see the first column of the series, there already.
    bool GetNextAdditionalFieldName(const QString &, bool Date, int &FieldNo, QString &Name) override
    {
        FieldNo = 1;
        Name = Date ? QStringLiteral("ADDITIONALDATEFIELD_1") : QStringLiteral("ADDITIONALFIELD_1");
        return true;
    }
    bool AddAdditionalFieldColumn(const QString &, const QString &, const QString &, int, bool &Added) override
    {
        Added = true;
        return true;
    }
    bool ClearAdditionalFieldValues(const QString &, const QString &) override { return true; }

    bool GetCustomDataScreenScript(const QString &name, QString &script) override
    {
        script = standIns().GetCustomDataScreenScript ? standIns().GetCustomDataScreenScript(name) : QString();
        return !script.isEmpty();
    }
    bool ShowDataScreen(const QString &text, const QString &name, bool, bool) override
    {
        callIfSet(standIns().ShowDataScreen, text, name);
        return true;
    }

private:
    static bool ran(const std::function<void()> &f)
    {
        callIfSet(f);
        return true;
    }
};

StandInHosts &hosts()
{
    static StandInHosts h;
    return h;
}

} // namespace

StandIns &standIns()
{
    static StandIns s;
    return s;
}

void installStandIns()
{
    standIns() = StandIns{};
    core::installCommonHost(&hosts());
    core::installCompanyList(&hosts());
    core::installOutputHost(&hosts());
    core::installScriptHost(&hosts());
    core::installPosHost(&hosts());
    core::installDocumentHost(&hosts());
    core::installDataScreenHost(&hosts());
    core::installInvoicingHost(&hosts());
}

core::OutputHost *installOutputStandIn()
{
    core::OutputHost *replaced = &core::outputHost();
    standIns() = StandIns{};
    core::installOutputHost(&hosts());
    return replaced;
}

void uninstallStandIns()
{
    core::installCommonHost(nullptr);
    core::installCompanyList(nullptr);
    core::installOutputHost(nullptr);
    core::installScriptHost(nullptr);
    core::installPosHost(nullptr);
    core::installDocumentHost(nullptr);
    core::installDataScreenHost(nullptr);
    core::installInvoicingHost(nullptr);
    standIns() = StandIns{};
}

} // namespace coretest
