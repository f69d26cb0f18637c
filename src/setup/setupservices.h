#pragma once
// Services of system set-up that other subsystems call.

#include <QString>

namespace core {
class CompanyList;
}

namespace setup {

// The company by its identifier. Silent: core::LookupCompanyByID. Not
// silent: the company selection dialog, which is not built yet, so the user
// is told so and the answer is false.
bool LookupCompany(QString &DatabasePath, bool SingleWorkStation, bool Silent, const QString &CompanyID);
// The company list as the core asks it; the program installs it
// (core::installCompanyList).
core::CompanyList &companyList();

// Registers the open routines of the set-up screens with the screen
// registry: ShowTypesEditor (type number, offer-default flag, parent key)
// and ShowEditUsers.
void RegisterSetupScreens();

} // namespace setup
