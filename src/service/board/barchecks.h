#pragma once
// The rules a bar's move or resize on the assignment board must pass
// before it is written: the profile's read-only flag, the horizon of days
// back and forward, the resource's blocked times, keys that name no
// resource, moves between orders or projects, activities kept on their
// resource, and actual times that are never edited. Every failing rule
// adds its message, so one move can give several; the board shows them in
// order and refuses the move when any rule failed.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace service {

// The move the user asks for, with what the bar was when the drag began.
struct TBarMove {
    bool ReadOnlyBoard = false;
    // The database changes more rows than this bar (a reload follows).
    bool MultipleRecords = false;
    bool ActualFlag = false;
    QString AssignmentType;
    // "Resource", "Order", "Project", ... as the board shows its bars.
    QString DisplayMode;
    qint64 BarKey = 0; // the bar row's SYSUNIQUEID
    bool HasResource = true;
    qint64 OldResourceKey = 0, NewResourceKey = 0;
    QString NewResourceName;
    QDateTime OldStart, OldFinish;
    QDateTime NewStart, NewFinish;
    QDate Today;
    int DaysBack = 0, DaysForward = 0;
};

struct TBarCheckMessage {
    QString Text;
    bool Error = false; // an error box rather than information
};

struct TBarCheckResult {
    bool Accepted = true;
    bool DelayedRefresh = false;
    QList<TBarCheckMessage> Messages;
};

// What the rules read from the database; the defaults ask the blocked-time
// procedure and RESOURCEMASTER.
struct TBarCheckLookups {
    std::function<bool(const TBarMove &)> TimeBlocked;
    std::function<bool(qint64 ResourceKey)> ResourceExists;
};
TBarCheckLookups DatabaseBarCheckLookups();

TBarCheckResult CheckBarMove(const TBarMove &Move, const TBarCheckLookups &Lookups = DatabaseBarCheckLookups());

} // namespace service
