#pragma once
// The company list ("multico.dat") as the core's change of company asks it
// of the set-up subsystem, which keeps and edits the list.

#include <QString>

namespace core {

class CompanyList {
public:
    virtual ~CompanyList() = default;
    // With Silent the company of the list by its name (core::
    // LookupCompanyByID), else the "Select Company" dialog: the connection
    // string (or "[DEFAULT]" for the default company) in DatabasePath and
    // true when one was found or chosen; the company becomes the run's
    // CompanyID and CompanyColour.
    virtual bool LookupCompany(QString &DatabasePath, bool SingleWorkStation, bool Silent, const QString &CompanyID) = 0;
};

inline const QString kCompanyListUnavailable = QStringLiteral("The company list is not available yet");

CompanyList &companyList();
// Null restores the null provider.
void installCompanyList(CompanyList *list);
bool companyListInstalled();

} // namespace core
