// The tests of an item's tracking and restriction flags. Each is one
// statement on the item's row, asked afresh every time: screens call them
// per focused line, and a flag changed on another workstation counts at
// once.

#include "items/itemservices.h"

#include "common/itemhost.h"
#include "core/fieldlookups.h"
#include "platform/db/query.h"

#include <QHash>
#include <iterator>

namespace items {

namespace {

// The position is the Kind that IsItemRestrictedBy takes, from 0 for BATCHRESTRICTED to 4 for
// QTYPACKSIZERESTRICTED. The named tests at the end of the file pass these numbers, so a new flag
// belongs at the end.
const char *const kRestrictionFlags[] = {"BATCHRESTRICTED", "COLOURRESTRICTED", "GRADERESTRICTED", "SIZERESTRICTED",
                                         "QTYPACKSIZERESTRICTED"};

// The statement of each flag column, made once: screens ask per line.
const QString &flagStatement(const char *Flag)
{
    // The key is the pointer, not the text it points to: the same name at another address would
    // only get an entry of its own with an equal statement. A column name cannot be a bound
    // parameter, so it is built into the text.
    static QHash<const char *, QString> statements;
    auto it = statements.find(Flag);
    if (it == statements.end())
        it = statements.insert(Flag, QStringLiteral("select %1 as TRKRESULT from ITEMMASTER where ITEMCODE=:ITEMCODE")
                                         .arg(QLatin1String(Flag)));
    // The reference points into the hash, and a later insert may move its entries, so it has to be
    // used before another flag is asked for, as itemFlag does.
    return *it;
}

// The item's flag column as TRKRESULT; false for an unknown item.
bool itemFlag(const char *Flag, const QString &ItemCode)
{
    // A null flag is answered without a query, so a kind that has no flag name counts as not set.
    if (!Flag)
        return false;
    static const QString key = QStringLiteral("ITEMCODE");
    db::Query q(&core::companyDatabase(), flagStatement(Flag), core::companyReadTransaction());
    q.setParam(key, ItemCode);
    q.execute();
    // The value is read only when a row came back. Only 1 counts as set; a null column reads as 0
    // and gives false.
    const bool set = q.next() && q.value(0).toInt() == 1;
    q.close();
    return set;
}

} // namespace

bool IsItemTrackedBy(const QString &ItemCode, int Kind)
{
    return itemFlag(common::TrackingFlagOfKind(Kind), ItemCode);
}

// These numbers have to agree with common::TrackingFlagOfKind, and they are also the bit positions
// in the result of ItemTrackingKinds.
bool IsItemSerialTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 0); }
bool IsItemExpiryTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 1); }
bool IsItemRevisionTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 2); }
bool IsItemBatchTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 3); }
bool IsItemColourTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 4); }
bool IsItemGradeTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 5); }
bool IsItemSizeTracked(const QString &ItemCode) { return IsItemTrackedBy(ItemCode, 6); }

// Gives a bit mask with bit n set when the item is tracked by kind n. An item with flags 0
// (serial) and 3 (batch) gives 1 + 8 = 9; an unknown item gives 0, the same as an untracked one.
int ItemTrackingKinds(const QString &ItemCode)
{
    // One row read for the seven flags: a line's save checks every kind.
    static const QString statement = [] {
        QStringList flags;
        // The columns are selected in kind order, which lets the loop below use the kind as the
        // column index.
        for (int kind = 0; kind <= 6; ++kind)
            flags << QLatin1String(common::TrackingFlagOfKind(kind));
        return QStringLiteral("select %1 from ITEMMASTER where ITEMCODE=:ITEMCODE").arg(flags.join(QLatin1Char(',')));
    }();
    db::Query q(&core::companyDatabase(), statement, core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), ItemCode);
    q.execute();
    int kinds = 0;
    if (q.next())
        for (int kind = 0; kind <= 6; ++kind)
            if (q.value(kind).toInt() == 1)
                kinds |= 1 << kind;
    q.close();
    return kinds;
}

bool IsItemTracked(const QString &ItemCode)
{
    return ItemTrackingKinds(ItemCode) != 0;
}

// Asks one flag at a time and stops at the first one set, so an item without any of the three
// costs three queries.
bool IsItemVariantTracked(const QString &ItemCode)
{
    for (int kind = 4; kind <= 6; ++kind)
        if (IsItemTrackedBy(ItemCode, kind))
            return true;
    return false;
}

bool AnyItemTrackedBy(int Kind)
{
    const char *flag = common::TrackingFlagOfKind(Kind);
    if (!flag)
        return false;
    // Only whether a row came back matters, not its id; "first 1" ends the search at the first
    // item that has the flag.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 SYSUNIQUEID from ITEMMASTER where %1 = :FLAG")
                               .arg(QLatin1String(flag)),
                           {{QStringLiteral("FLAG"), 1}}, core::companyReadTransaction())
        .isValid();
}

bool TrackingFieldInUse(const QString &FieldName)
{
    // A negative kind means that the field belongs to no tracking kind, which answers false
    // without reading the database.
    const int kind = common::TrackingKindOfField(FieldName);
    return kind >= 0 && AnyItemTrackedBy(kind);
}

bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode)
{
    const int kind = common::TrackingKindOfField(FieldName);
    return kind >= 0 && IsItemTrackedBy(ItemCode, kind);
}

bool IsItemRestrictedBy(const QString &ItemCode, int Kind)
{
    // With five flags, kinds 0 to 4 pass and 5 gives false. These are not the tracking kinds:
    // batch is 0 here but 3 in IsItemTrackedBy.
    if (Kind < 0 || Kind >= int(std::size(kRestrictionFlags)))
        return false;
    return itemFlag(kRestrictionFlags[Kind], ItemCode);
}

bool IsItemBatchRestricted(const QString &ItemCode) { return IsItemRestrictedBy(ItemCode, 0); }
bool IsItemColourRestricted(const QString &ItemCode) { return IsItemRestrictedBy(ItemCode, 1); }
bool IsItemGradeRestricted(const QString &ItemCode) { return IsItemRestrictedBy(ItemCode, 2); }
bool IsItemSizeRestricted(const QString &ItemCode) { return IsItemRestrictedBy(ItemCode, 3); }
bool IsItemPackSizeRestricted(const QString &ItemCode) { return IsItemRestrictedBy(ItemCode, 4); }

} // namespace items
