#pragma once
// The database rules of customer assets that the asset screens call.

#include <QString>

namespace crm {

// Makes NewAsset (numbered AssetNumber) as a copy of CopiedFromAsset: its
// master row, equipment, reading names, warranty links and servicing rules,
// and with IncludePlannedSchedule its planned services, all or nothing in a
// transaction of its own (the database procedure CUSTASSET_COPY). A name
// that exists in any letter case, a blank name or a missing source is
// refused by the database; the error passes to the caller.
void CopyCustomerAsset(const QString &NewAsset, const QString &AssetNumber, const QString &CopiedFromAsset,
                       bool IncludePlannedSchedule);

} // namespace crm
