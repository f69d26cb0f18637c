/*
 * Tests buy price suppliers, turns tracking columns into pick lists, names the printers and gives
 * the common routines access to the item services. That access runs through itemHost(), whose
 * object keeps no state and passes each question to the function of the same name in items.
 */
#include "itemservices.h"

#include "core/editrepository.h"
#include "core/maindm.h"
#include "common/itemhost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/os/printers.h"
#include "platform/ui/dbgrid.h"

namespace items {

bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem)
{
    core::TdmModule *dm = core::dmModule();
    const QString sql = IsItem ? QStringLiteral("select SUPPLIER from ITEMBUYPRICES where ITEMCODE=:CODE")
                               : QStringLiteral("select SUPPLIER from DESCRIPTORBUYPRICES where DESCRIPTORCODE=:CODE");
    db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    const QString wanted = Supplier.toUpper();
    bool found = false;
    // Both names are compared in upper case, so "Acme" finds "ACME", and reading stops at the
    // first match. A null SUPPLIER reads as empty text and so matches only a blank Supplier.
    while (!found && q.next())
        found = q.value(0).toString().toUpper() == wanted;
    q.close();
    return found;
}

void SetupTrackingColumns(const QString &ItemCode, ui::TGridView *View)
{
    if (!View)
        return;
    struct Pick {
        const char *field;
        int lookup;
    };
    // Each tracking field with the lookup its pick list opens. Serial number and expiry date are
    // not in the list, so their columns keep their editors.
    static constexpr Pick picks[] = {
        {"BATCHNO", 1011}, {"ITEMCOLOUR", 1012}, {"ITEMGRADE", 1013}, {"ITEMSIZE", 1014}, {"REVISIONNO", 1112},
    };
    for (const Pick &p : picks) {
        const QString field = QString::fromLatin1(p.field);
        ui::TGridColumn *column = View->columnByFieldName(field);
        // The column is looked for first, so the database is not asked about a field the view does
        // not show.
        if (!column || !ItemTrackedForField(field, ItemCode))
            continue;
        column->setTag(p.lookup);
        column->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    }
    // Called once after the loop, so the view takes up the changed tags and editors together.
    View->columnsChanged();
}

namespace {

// The returned bool says that the question was answered, the reference parameter holds the answer:
// true with Found false means the supplier has no buy price there.
class ItemServicesHost final : public common::ItemHost {
public:
    bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem, bool &Found) override
    {
        // The items:: prefix is needed, because inside the class the plain name means this method.
        Found = items::IsBuyPriceSupplier(Code, Supplier, IsItem);
        return true;
    }
    bool TrackingFieldInUse(const QString &FieldName, bool &InUse) override
    {
        InUse = items::TrackingFieldInUse(FieldName);
        return true;
    }
    bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode, bool &Tracked) override
    {
        Tracked = items::ItemTrackedForField(FieldName, ItemCode);
        return true;
    }
    bool IsItemRestrictedBy(const QString &ItemCode, int Kind, bool &Restricted) override
    {
        Restricted = items::IsItemRestrictedBy(ItemCode, Kind);
        return true;
    }
    bool GetSupersedingItem(const QString &ItemCode, QString &NewItemCode) override
    {
        // The interface carries no quantity, so 1 is passed, and false keeps the change of item
        // from being announced to the user.
        items::GetSupersedingItem(ItemCode, false, NewItemCode, db::Decimal::fromDouble(1));
        return true;
    }
    bool GetNextTaxBreakdownSequence(const QString &TaxCode, int &Sequence) override
    {
        Sequence = items::GetNextTaxBreakdownSequence(TaxCode);
        return true;
    }
    bool FillLineCodeLookupItems(ui::TButtonEdit *Edit, const QString &CodeType) override
    {
        items::FillLineCodeLookupItems(Edit, CodeType);
        return true;
    }
};

} // namespace

// The host is made at the first call and lasts until the program ends, so callers may keep the
// reference but do not own the object.
common::ItemHost &itemHost()
{
    static ItemServicesHost host;
    return host;
}

// The last name gets its line break too: printers A and B give "A", CR LF, "B", CR LF.
QString GetPrinterNames()
{
    QString names;
    for (const QString &name : os::printerNames())
        names += name + QLatin1String("\r\n");
    return names;
}

} // namespace items
