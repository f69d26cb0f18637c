#include "wiring.h"

#include "core/neighbours.h"
#include "documents/documentservices.h"
#include "items/itemservices.h"
#include "reporting/reportingservices.h"
#include "scripting/scriptingservices.h"

namespace app {

void installNeighbourServices()
{
    core::Neighbours &n = core::neighbours();

    n.ExecuteStoredProcedure = items::ExecuteStoredProcedure;
    n.LoadCurrencySymbols = items::LoadCurrencySymbols;
    n.GetCurrencySymbol = items::GetCurrencySymbol;

    n.LoadComputedFieldNames = documents::LoadComputedFieldNames;
    n.CheckDatabaseUserName = documents::CheckDatabaseUserName;

    n.AddOutputWarning = reporting::AddOutputWarning;
    n.CreateIntervalScheduleTimers = reporting::CreateIntervalScheduleTimers;
    n.PrintTextLines = reporting::PrintTextLines;
    n.GetReportsDirectory = reporting::GetReportsDirectory;
    n.FieldExists = reporting::FieldExists;

    n.IsAutomationServerStart = scripting::IsAutomationServerStart;
    n.RunCommandLineScript = scripting::RunCommandLineScript;
    n.RunCustomScript = scripting::RunCustomScript;
    n.AppendScriptErrorLog = scripting::AppendScriptErrorLog;
    n.ExecuteSQLStatement = scripting::ExecuteSQLStatement;
    n.LoadSystemDataScripts = scripting::LoadSystemDataScripts;
    n.CloseMainDatabase = scripting::CloseMainDatabase;
}

} // namespace app
