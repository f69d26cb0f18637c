/*
 * The routines decode the stored text to a list of ids, work on that list, and encode it again
 * only when it has changed.
 */
#include "common/resourceids.h"

#include <QStringList>

namespace common {

namespace {

QStringList decodedResourceIds(const QVariant &Value)
{
    QStringList ids;
    if (Value.isNull())
        return ids;
    // Blank parts are dropped and spaces trimmed: "101, ,205 " gives 101 and 205.
    for (const QString &part : Value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

QVariant encodedResourceIds(const QStringList &Ids)
{
    return Ids.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Ids.join(QLatin1Char(',')));
}

} // namespace

bool ResourceIDsContain(const QVariant &Id, const QVariant &Stored)
{
    const QStringList stored = decodedResourceIds(Stored);
    // Whole ids are compared, so 10 is not found in "101".
    for (const QString &id : decodedResourceIds(Id))
        if (stored.contains(id))
            return true;
    return false;
}

QVariant AddSchedulerResourceID(qint64 Id, const QVariant &Stored)
{
    QStringList ids = decodedResourceIds(Stored);
    const QString id = QString::number(Id);
    if (Id == 0 || ids.contains(id))
        return Stored;
    ids << id;
    return encodedResourceIds(ids);
}

QVariant RemoveSchedulerResourceID(qint64 Id, const QVariant &Stored)
{
    QStringList ids = decodedResourceIds(Stored);
    // removeAll takes repeats too: "101,205,101" without 101 gives "205".
    if (!ids.removeAll(QString::number(Id)))
        return Stored;
    return encodedResourceIds(ids);
}

} // namespace common
