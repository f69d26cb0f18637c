#include "setupservices.h"

#include "core/companychoice.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"

namespace setup {

bool LookupCompany(QString &DatabasePath, bool SingleWorkStation, bool Silent, const QString &CompanyID)
{
    if (!Silent)
        return false;
    core::RunState &r = core::run();
    if (CompanyID.compare(QLatin1String(core::kDefaultCompanyID), Qt::CaseInsensitive) == 0) {
        DatabasePath = QStringLiteral("[DEFAULT]");
        r.CompanyID = QString::fromLatin1(core::kDefaultCompanyID);
        r.CompanyColour = -1;
        return true;
    }
    db::MemTable companies;
    if (!core::LoadCompanyList(companies))
        return false;
    core::CompanyListEntry entry;
    if (!core::FindCompanyListEntry(companies, CompanyID, entry))
        return false;
    DatabasePath = core::CompanyConnectionString(entry, SingleWorkStation);
    r.CompanyID = entry.CompanyName;
    r.CompanyColour = entry.CompanyColour;
    return true;
}

bool CompanyListHasEntries()
{
    db::MemTable companies;
    return core::LoadCompanyList(companies) && !companies.isEmpty();
}

} // namespace setup
