/*
 * Decides whether an item record may be saved, fills a new one with its starting values and tells
 * whether a save switches container tracking on. The functions work on the current record of the
 * dataset they are given and neither post it nor show messages: a refusal comes back as text, with
 * an empty string for success. Callers pass Inserting, because a new row and a stored one are
 * judged differently.
 */
#include "items/master/itemmasterrules.h"

#include "common/existencetests.h"
#include "core/systemsettings.h"
#include "items/master/itemrecord.h"
#include "platform/db/dataset.h"

#include <QDate>

namespace items {

namespace {

const QString kItems = QStringLiteral("ITEMMASTER");

QString text(db::DataSet &Entry, const char *field)
{
    return Entry.fieldByName(QLatin1String(field)).asString();
}

bool flag(db::DataSet &Entry, const char *field)
{
    return Entry.fieldByName(QLatin1String(field)).asBool();
}

bool blank(db::DataSet &Entry, const char *field)
{
    // Text made of blanks alone counts as empty, so a code of three spaces is refused like a
    // missing one.
    return text(Entry, field).trimmed().isEmpty();
}

} // namespace

const QStringList &TrackingFlags()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const QStringList flags = {
        QStringLiteral("SERIALTRACKED"), QStringLiteral("REVISIONTRACKED"), QStringLiteral("BATCHTRACKED"),
        QStringLiteral("GRADETRACKED"),  QStringLiteral("EXPIRYTRACKED"),   QStringLiteral("COLOURTRACKED"),
        QStringLiteral("SIZETRACKED")};
    return flags;
}

QString ItemRecordRefusal(db::DataSet &Entry, bool Inserting)
{
    if (blank(Entry, "ITEMCODE"))
        return QStringLiteral("Please enter an Item Code");
    if (blank(Entry, "ITEMUNIT"))
        return QStringLiteral("Please select a Item Unit");
    if (flag(Entry, "WARRANTYAPPLIES") && blank(Entry, "WARRANTYCODE"))
        return QStringLiteral("If you choose to apply a warranty, you must select one");
    if (flag(Entry, "REVISIONTRACKED") && flag(Entry, "ALTERNATEAVAILABLE") && blank(Entry, "ALTERNATEITEMCODE"))
        return QStringLiteral("If you choose to apply an Alternate Item, you must select one");
    // A stored item would find its own row in the duplicate checks below, so it leaves here.
    if (!Inserting)
        return QString();
    // The new row is not stored yet: any match is another item.
    if (common::RecordExists(kItems, QStringLiteral("ITEMCODE"), text(Entry, "ITEMCODE")))
        return QStringLiteral("Sorry - Duplicate Item Codes are not allowed");
    if (common::RecordExists(kItems, QStringLiteral("ITEMBARCODE"), text(Entry, "ITEMBARCODE")))
        return QStringLiteral("Sorry - Duplicate Barcodes are not allowed");
    return QString();
}

void ApplyNewItemDefaults(db::DataSet &Entry, const QString &Code)
{
    auto set = [&Entry](const char *field, const QVariant &value) {
        Entry.fieldByName(QLatin1String(field)).setValue(value);
    };
    set("ITEMCODE", Code.trimmed());
    set("TAXGROUP", core::GetSystemMasterValue(QStringLiteral("DEFAULTPURCTAXGROUP")));
    set("INTRODATE", QDate::currentDate().startOfDay());
    set("ITEMSTATUS", QStringLiteral("Active"));
    set("SOURCEDBY", QStringLiteral("Purchasing"));
    set("ABCCLASS", QStringLiteral("A"));
    set("SUPPLYMETHOD", QStringLiteral("Supply from Stock"));
    for (const char *off : {"WARRANTYAPPLIES", "EXPIRYTRACKED", "REVISIONTRACKED", "BATCHTRACKED", "COLOURTRACKED",
                            "GRADETRACKED", "SIZETRACKED"})
        set(off, 0);
    set("NEARESTAMOUNT", 0.001);
}

bool ContainerTrackingTurnedOn(db::DataSet &Entry, bool Inserting)
{
    // The flag that serves as container tracking is looked up by name, and an empty name means
    // there is nothing to turn on.
    const QString name = ContainerTrackingFlag();
    if (name.isEmpty())
        return false;
    db::Field &f = Entry.fieldByName(name);
    if (Inserting)
        return f.asBool();
    const QVariant old = f.oldValue();
    // A missing or null old value counts as off: null before and 1 now gives true, 1 before and 1
    // now gives false.
    const bool wasOn = old.isValid() && !old.isNull() && old.toInt() == 1;
    return f.asBool() && !wasOn;
}

} // namespace items
