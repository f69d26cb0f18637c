#pragma once
// Services of system set-up that other subsystems call.

#include <QString>

namespace core {
class CompanyList;
}

namespace setup {

// A company of the company file and the connection string of its
// database ("[DEFAULT]" for the default company). Silent: the company named
// CompanyID (any letter case), whose colour becomes the run's while the
// run's company stays; false when the file has no such company. Otherwise
// the "Select Company" dialog: false when cancelled, else the chosen
// company becomes the run's CompanyID and CompanyColour. Either way the
// run's colour as it was is kept in LeavingCompanyColour.
bool LookupCompany(QString &DatabasePath, bool bareFileOnly, bool Silent, const QString &CompanyID);
// The company list as the core asks it; the program installs it
// (core::installCompanyList).
core::CompanyList &companyList();

// Registers the open routines of the set-up screens with the screen
// registry: ShowTypesEditor (type number, offer-default flag, parent key)
// ShowEditUsers, ShowMultiCompanies (also as ShowMultiComp) and the other
// set-up screens.
void RegisterSetupScreens();

} // namespace setup
