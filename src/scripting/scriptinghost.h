#pragma once
// The script routines as the scripting subsystem answers them for the core
// (core::ScriptHost). The program installs the one of scripting::scriptHost();
// a test may derive from it to stand in for a host that is not built.

#include "acclink/dmaccscripter.h"
#include "customproductrun.h"
#include "customscripts.h"
#include "host/dmscripter.h"
#include "scriptingservices.h"
#include "tscript.h"

#include "core/providers.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"

#include <QBuffer>

namespace scripting {

class ScriptingHost : public core::ScriptHost {
public:
    bool RunCommandLineScript(const QString &Parameter) override
    {
        return scripting::RunCommandLineScript(Parameter);
    }
    bool RunCustomScript(const QString &NameOrFile, bool IsFile, bool LibraryCall, bool HotFix) override
    {
        return scripting::RunCustomScript(NameOrFile, IsFile, LibraryCall, HotFix);
    }
    bool RunGeneralScript(const QString &ScriptText, const QString &ScriptName) override
    {
        return scripting::RunNamedScript(ScriptName, ScriptText);
    }
    bool RunScriptText(const QString &ScriptText) override { return scripting::RunScriptText(ScriptText); }
    bool RunSalesCustomProductScript(core::CustomProductRun &Run) override
    {
        if (scripter().Host.load())
            return false; // another script is running: the line stays as it is
        Run.UnitPrice = scripting::RunSalesCustomProductScript(
            Run.Succeeded, Run.OrderNumber, Run.Customer, Run.CodeType, Run.Code, Run.Description, Run.Quantity,
            double(Run.LineKey), Run.ScriptText, Run.Notes, nullptr, Run.JobOrder, false);
        return true;
    }
    bool ScriptsCanRun() override { return true; }
    bool AutomationReturnString(const QString &ScriptName, const QString &Parameters, QString &Status,
                                const QString &CompanyID, QString &Result) override
    {
        return TScript().ReturnString(ScriptName, Parameters, Status, CompanyID, Result);
    }
    bool AutomationReturnVariant(const QString &ScriptName, const QString &Parameters, QString &Status,
                                 const QString &CompanyID, QVariant &Result) override
    {
        return TScript().ReturnVariant(ScriptName, Parameters, Status, CompanyID, Result);
    }
    bool CreateOrderScriptButtons(QWidget *Screen, const QString &BarCaption, const QString &ScreenName,
                                  QMenu *Popup) override
    {
        return scripting::CreateOrderScriptButtons(Screen, BarCaption, ScreenName, Popup);
    }
    bool LoadSystemDataScripts() override
    {
        scripting::LoadSystemDataScripts();
        return true;
    }
    bool LoadRelatedScreenScripts() override
    {
        scripting::LoadRelatedScreenScripts();
        return true;
    }
    bool CheckAccountingScriptUpdate(bool Weekly) override
    {
        scripting::CheckAccountingScriptUpdate(Weekly);
        return true;
    }
    bool IsJournalPostingReady(bool &Ready) override
    {
        Ready = scripting::IsJournalPostingReady();
        return true;
    }
    bool RunJournalPostingCheck(int OldBatchNo, int PostNow, double &PostingId, int &BatchFileNo) override
    {
        PostingId = scripting::RunJournalPostingCheck(BatchFileNo, OldBatchNo, PostNow);
        return true;
    }
    bool GetLedgerScript(const QString &AccLinkOutputStyle, QByteArray &Script) override
    {
        Script = scripting::GetLedgerScript(AccLinkOutputStyle);
        return true;
    }
    bool RunAccountingScript(const QByteArray &Script, double PostingId, int BatchFileNo, bool SyntaxCheck) override
    {
        QBuffer code;
        code.setData(Script);
        code.open(QIODevice::ReadOnly);
        return scripting::RunAccountingScript(QString(), code, PostingId, BatchFileNo, SyntaxCheck);
    }
    bool SetScriptValue(const QString &Name, const QVariant &Value) override
    {
        return scripting::SetScriptValue(Name, Value);
    }
    bool UpdateFailedBatchesButton() override
    {
        scripting::UpdateFailedBatchesButton();
        return true;
    }
    bool GetLedgerDatabasePath(const QString &AccLinkOutputStyle, QString &DatabasePath) override
    {
        DatabasePath = core::ReadLedgerDatabasePath(AccLinkOutputStyle);
        return true;
    }
    bool RunSystemActionScript(const QString &ActionKey) override
    {
        return scripting::RunSystemActionScript(ActionKey);
    }
    bool HasSystemActionScript(const QString &ActionKey) override
    {
        return scripting::HasSystemActionScript(ActionKey);
    }
    bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Text) override
    {
        return scripting::CheckMandatoryOrderScripts(ScreenName, Text);
    }
    bool GetCustomScriptVersion(const QString &ScriptDescription, QString &Version) override
    {
        Version = scripting::GetCustomScriptVersion(ScriptDescription);
        return true;
    }
    bool IsVersionLower(const QString &First, const QString &Second, bool &Lower) override
    {
        Lower = scripting::IsVersionLower(First, Second);
        return true;
    }
    bool RunNamedScript(const QString &Name, const QString &ScriptText) override
    {
        return scripting::RunNamedScript(Name, ScriptText);
    }
    bool InsertCustomScript(const QString &Description, const QString &ScriptText, const QString &Style) override
    {
        scripting::InsertCustomScript(Description, ScriptText, Style, QString(), QString());
        return true;
    }
    bool GetUserWorkflowFiles(QString &FileName) override
    {
        FileName = scripting::GetUserWorkflowFiles();
        return true;
    }
    bool AddFirstWorkflow(const QString &FileName) override
    {
        scripting::AddFirstWorkflow(FileName);
        return true;
    }
    bool SetUserWorkflowFile(const QString &FileName) override
    {
        scripting::SetUserWorkflowFile(FileName);
        return true;
    }
    bool SetWorkflowObjectInterval(int ObjectId, const QString &Name, const QString &Minutes, bool Save) override
    {
        return scripting::SetWorkflowObjectInterval(ObjectId, Name, Minutes, Save);
    }
};


} // namespace scripting
