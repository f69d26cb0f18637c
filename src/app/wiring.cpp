#include "wiring.h"

#include "core/neighbours.h"
#include "core/systemsettings.h"
#include "documents/documentservices.h"
#include "items/itemservices.h"
#include "platform/crypto/cipher.h"
#include "reporting/reportingservices.h"
#include "sales/salesservices.h"
#include "scripting/scriptingservices.h"
#include "setup/setupservices.h"

namespace app {

void installNeighbourServices()
{
    core::Neighbours &n = core::neighbours();

    // The string cipher of stored passwords and settings.
    core::setCipher(
        [](const QString &text, int key, bool decipher) {
            return decipher ? crypto::decipher(text, key) : crypto::encipher(text, key);
        },
        crypto::isEnciphered);

    n.LookupCompany = setup::LookupCompany;
    n.CompanyListHasEntries = setup::CompanyListHasEntries;

    n.ExecuteStoredProcedure = items::ExecuteStoredProcedure;
    n.LoadCurrencySymbols = items::LoadCurrencySymbols;
    n.GetCurrencySymbol = items::GetCurrencySymbol;

    n.LoadComputedFieldNames = documents::LoadComputedFieldNames;
    n.CheckDatabaseUserName = documents::CheckDatabaseUserName;

    n.AskButtonQuestion = sales::AskButtonQuestion;
    n.PromptScanBarcode = sales::PromptScanBarcode;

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
