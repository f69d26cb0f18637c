/*
 * Decides whether a bar may stay where the user moved it, by taking the move through a row of
 * rules that collect messages instead of stopping at the first failure. Only a read-only board
 * ends the check at once, without a message. The two questions that need the database come in as
 * functions, so a caller can pass its own.
 */
#include "service/board/barchecks.h"

#include "common/existencetests.h"
#include "service/assignmentroutines.h"

namespace service {

TBarCheckLookups DatabaseBarCheckLookups()
{
    TBarCheckLookups lookups;
    lookups.TimeBlocked = [](const TBarMove &m) {
        return IsResourceTimeBlocked(m.BarKey, m.NewResourceKey, m.OldStart, m.OldFinish, m.NewStart);
    };
    lookups.ResourceExists = [](qint64 key) {
        return common::CheckRowCountByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("SYSUNIQUEID"), key,
                                          QStringLiteral("Exists"));
    };
    return lookups;
}

TBarCheckResult CheckBarMove(const TBarMove &Move, const TBarCheckLookups &Lookups)
{
    TBarCheckResult result;
    if (Move.ReadOnlyBoard) {
        result.Accepted = false;
        return result;
    }
    // Failed rules go through here; a blank text refuses the move without a message.
    auto refuse = [&](const QString &text, bool error = false) {
        result.Accepted = false;
        if (!text.isEmpty())
            result.Messages.append({text, error});
    };
    result.DelayedRefresh = Move.MultipleRecords;

    // Both limits are midnights, and both are compared with the new finish. With Today 10 March
    // and DaysForward 5 the limit is 15 March 00:00, so a finish at 08:00 on that day is refused.
    const QDateTime today(Move.Today, QTime(0, 0));
    if (Move.NewFinish > today.addDays(Move.DaysForward))
        refuse(QStringLiteral("This date is after Days Forward"));
    if (Move.NewFinish < today.addDays(-Move.DaysBack))
        refuse(QStringLiteral("This date is before Days Back"));

    if (Move.HasResource) {
        // An empty TimeBlocked skips this rule, whereas an empty ResourceExists below refuses a
        // negative key.
        if (Lookups.TimeBlocked && Lookups.TimeBlocked(Move))
            refuse(QStringLiteral("There is a Blocked time that overlaps this assignment for: ") + Move.NewResourceName,
                   true);
        // Negative keys stand for orders and projects unless a resource of
        // that key was made.
        if (Move.NewResourceKey < 0 && !(Lookups.ResourceExists && Lookups.ResourceExists(Move.NewResourceKey)))
            refuse(QString());
        const bool otherResource = Move.NewResourceKey != Move.OldResourceKey;
        if (otherResource
            && (Move.DisplayMode == QLatin1String("Order") || Move.DisplayMode == QLatin1String("Project")))
            refuse(QStringLiteral("Sorry you cannot move to another Order"));
        if (otherResource && Move.AssignmentType == QLatin1String("Activity"))
            refuse(QStringLiteral("To move an Activity to another Resource use the Activities screen"));
    }
    if (Move.ActualFlag)
        refuse(QStringLiteral("This is an Actual Assignment and is not editable"));
    return result;
}

} // namespace service
