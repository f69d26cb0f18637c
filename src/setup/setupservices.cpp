/*
 * Lets the core look up companies through its CompanyList interface: a private adapter passes the
 * call to setup::LookupCompany, and companyList() hands out its one shared instance.
 */
#include "setupservices.h"

#include "core/companychoice.h"
#include "core/companylist.h"
#include "core/providers.h"

namespace setup {

namespace {

class SetupCompanyList final : public core::CompanyList {
public:
    bool LookupCompany(QString &DatabasePath, bool SingleWorkStation, bool Silent, const QString &CompanyID) override
    {
        // The qualified name is needed: unqualified, the call would find this member first and
        // recurse without end.
        return setup::LookupCompany(DatabasePath, SingleWorkStation, Silent, CompanyID);
    }
};

} // namespace

core::CompanyList &companyList()
{
    static SetupCompanyList list;
    return list;
}

} // namespace setup
