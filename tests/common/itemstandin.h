#pragma once
// The items subsystem stood in for in the tests below it: a small check of
// the buy prices and of the restriction flags, and no item tracked by an
// attribute.

#include "common/itemhost.h"
#include "core/maindm.h"
#include "platform/db/query.h"

namespace coretest {

class ItemStandIn final : public common::ItemHost {
public:
    bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem, bool &Found) override
    {
        core::TdmModule *dm = core::dmModule();
        const QString sql = IsItem ? QStringLiteral("select first 1 1 from ITEMBUYPRICES where ITEMCODE=:CODE "
                                                    "and upper(SUPPLIER)=:SUPPLIER")
                                   : QStringLiteral("select first 1 1 from DESCRIPTORBUYPRICES where "
                                                    "DESCRIPTORCODE=:CODE and upper(SUPPLIER)=:SUPPLIER");
        Found = db::selectValue(*dm->IBDatabase, sql,
                                {{QStringLiteral("CODE"), Code}, {QStringLiteral("SUPPLIER"), Supplier.toUpper()}},
                                dm->ReadTransaction)
                    .isValid();
        return true;
    }
    // No item is tracked by an attribute.
    bool TrackingFieldInUse(const QString &, bool &InUse) override
    {
        InUse = false;
        return true;
    }
    bool ItemTrackedForField(const QString &, const QString &, bool &Tracked) override
    {
        Tracked = false;
        return true;
    }
    // The item's own restriction flag.
    // Item "OLD" is superseded by "NEW".
    bool GetSupersedingItem(const QString &ItemCode, QString &NewItemCode) override
    {
        NewItemCode = ItemCode == QLatin1String("OLD") ? QStringLiteral("NEW") : ItemCode;
        return true;
    }
    bool IsItemRestrictedBy(const QString &ItemCode, int Kind, bool &Restricted) override
    {
        static const char *const flags[] = {"BATCHRESTRICTED", "COLOURRESTRICTED", "GRADERESTRICTED",
                                            "SIZERESTRICTED", "QTYPACKSIZERESTRICTED"};
        Restricted = false;
        if (Kind < 0 || Kind > 4)
            return true;
        core::TdmModule *dm = core::dmModule();
        Restricted = db::selectValue(*dm->IBDatabase,
                                     QStringLiteral("select %1 from ITEMMASTER where ITEMCODE=:CODE")
                                         .arg(QLatin1String(flags[Kind])),
                                     {{QStringLiteral("CODE"), ItemCode}}, dm->ReadTransaction)
                         .toInt()
            == 1;
        return true;
    }
    // Breakdown rows are numbered in tens.
    bool GetNextTaxBreakdownSequence(const QString &TaxCode, int &Sequence) override
    {
        core::TdmModule *dm = core::dmModule();
        Sequence = db::selectValue(*dm->IBDatabase,
                                   QStringLiteral("select coalesce(max(CHILDSEQUENCE), 0) + 10 from TAXCODEBREAKDOWN "
                                                  "where TAXCODE=:CODE"),
                                   {{QStringLiteral("CODE"), TaxCode}}, dm->ReadTransaction)
                       .toInt();
        return true;
    }
    // Amounts keep their plain formats.
};

} // namespace coretest
