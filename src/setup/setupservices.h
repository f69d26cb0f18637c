#pragma once
// Services of system set-up that other subsystems call.

#include <QString>

namespace setup {

// The company by its identifier. Silent: looked up in the company list
// "multico.dat" by CompanyName (any letter case), without a dialog; the
// identifier "Default" (any letter case) is the default company, answered
// as "[DEFAULT]". The connection string is ComputerName ":" DatabasePath
// unless the workstation is single-user or the entry has no computer name.
// The company found becomes the run's CompanyID and CompanyColour. False
// when none was found; the company selection dialog (not silent) is not
// offered here, so a call that is not silent finds nothing.
bool LookupCompany(QString &DatabasePath, bool SingleWorkStation, bool Silent, const QString &CompanyID);

// Whether the company list holds companies (the delete command of the
// company list would be enabled).
bool CompanyListHasEntries();

// Registers the open routines of the set-up screens with the screen
// registry: ShowTypesEditor (type number, offer-default flag, parent key)
// and ShowEditUsers.
void RegisterSetupScreens();

} // namespace setup
