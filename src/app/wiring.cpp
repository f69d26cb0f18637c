#include "wiring.h"

#include "common/lookupstrings.h"
#include "common/currencydisplay.h"
#include "core/actiondispatch.h"
#include "core/actionhandlers.h"
#include "core/frmmain.h"
#include "core/sessions.h"
#include "core/login.h"
#include "core/neighbours.h"
#include "core/systemsettings.h"
#include "documents/documentservices.h"
#include "items/itemscreens.h"
#include "items/itemservices.h"
#include "reporting/reportingservices.h"
#include "sales/salesservices.h"
#include "scripting/scriptingservices.h"
#include "setup/setupservices.h"

#include <QTimer>

namespace app {

void installNeighbourServices()
{
    core::Neighbours &n = core::neighbours();

    n.LookupCompany = setup::LookupCompany;
    n.CompanyListHasEntries = setup::CompanyListHasEntries;

    n.ExecuteStoredProcedure = items::ExecuteStoredProcedure;
    n.LoadCurrencySymbols = items::LoadCurrencySymbols;
    n.GetCurrencySymbol = items::GetCurrencySymbol;
    n.IsBuyPriceSupplier = items::IsBuyPriceSupplier;
    n.AskButtonChoice = items::AskButtonChoice;
    n.IsTrackingFieldName = items::IsTrackingFieldName;
    n.TrackingFieldInUse = items::TrackingFieldInUse;
    n.ItemTrackedForField = items::ItemTrackedForField;
    n.IsContainerTrackingColumn = items::IsContainerTrackingColumn;

    n.LoadComputedFieldNames = documents::LoadComputedFieldNames;
    n.CheckDatabaseUserName = documents::CheckDatabaseUserName;
    n.IsSingleScheduleTaskTemplate = documents::IsSingleScheduleTaskTemplate;
    n.GetUserPOSSiteName = documents::GetUserPOSSiteName;
    n.GetTextBeforeCursor = documents::GetTextBeforeCursor;
    n.GetColumnFieldNameByTag = documents::GetColumnFieldNameByTag;
    n.GetRowFieldNameByTag = documents::GetRowFieldNameByTag;
    n.AdditionalFieldsExist = documents::AdditionalFieldsExist;
    n.ApplyAdditionalFieldsToCardView = documents::ApplyAdditionalFieldsToCardView;
    n.BuildAdditionalFieldLists = documents::BuildAdditionalFieldLists;
    n.FindPosStation = [](const QString &site, QString &computer, QString &station) {
        bool exists = false;
        documents::FindPosStation(exists, computer, site, station);
        return exists;
    };
    n.LoadPosStationSettings = [](const QString &station, const QString &site) {
        documents::currentPosStationSettings() = documents::LoadPosStationSettings(station, site);
    };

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
    n.DeleteUserWorkflows = scripting::DeleteUserWorkflows;
    n.LoadRelatedScreenScripts = scripting::LoadRelatedScreenScripts;
    n.CheckAccountingScriptUpdate = scripting::CheckAccountingScriptUpdate;
    n.CloseMainDatabase = scripting::CloseMainDatabase;

    // A change of company empties the auto-complete lists of the lookups.
    core::actionHandlerServices().ClearDropDownCache = common::ClearLookupStringsCache;
    setup::RegisterSetupScreens();
    items::RegisterItemScreens();

    // What the log-in asks of the main window, while there is one.
    core::LoginServices &login = core::loginServices();
    login.LoadQuickLaunchLayout = [](const QByteArray &layout) {
        if (core::TfrmMain *main = core::frmMain())
            main->LoadQuickLaunchLayout(layout);
    };
    login.StartLoginScriptTimer = [] {
        if (core::TfrmMain *main = core::frmMain())
            main->LoginScriptTimer->start();
    };

    // What the dispatch and the action handlers ask of the main window and
    // the common routines.
    core::ActionDispatchServices &dispatch = core::actionDispatchServices();
    dispatch.WorkflowAssignMode = [] { return core::frmMain() && core::frmMain()->WorkflowAssignMode; };
    dispatch.TileAssignMode = [] { return core::frmMain() && core::frmMain()->TileAssignMode; };
    core::ActionHandlerServices &handlers = core::actionHandlerServices();
    handlers.LoadDisplayDecimals = common::LoadDisplayDecimals;
    handlers.CheckExclusiveDatabaseUse = core::CheckExclusiveDatabaseUse;
    handlers.SaveQuickLaunchLayout = [] {
        if (core::TfrmMain *main = core::frmMain())
            main->SaveQuickLaunchLayout();
    };
    handlers.UpdateMainInfoBar = [](bool reconnected) {
        if (core::TfrmMain *main = core::frmMain())
            main->UpdateMainInfoBar(reconnected);
    };
    handlers.StartDesktopTimers = [] {
        if (core::TfrmMain *main = core::frmMain()) {
            main->AlertTimer->start();
            main->DesktopViews->start(1500);
        }
    };
}

} // namespace app
