/*
 * Translates between icon names and picture indexes through one fixed table, which also gives the
 * count.
 */
#include "service/board/assignmenticons.h"

#include <iterator>

namespace service {

namespace {

// "Multiple" is 0, "BlockedTime" 18 and "Multiple-Warning-InP" 22. Inserting or moving a name
// shifts the index of others and so their pictures; a name added at the end leaves the rest alone.
const char *const kIconNames[] = {
    "Multiple",       "Multiple-Actual",  "Multiple-Error",     "Multiple-Finished",    "Multiple-Warning",
    "Single",         "Single-Actual",    "Single-Error",       "Single-Finished",      "Single-Warning",
    "Activity",       "Activity-Warning", "Activity-Error",     "Activity-Finished",    "Ticket",
    "Ticket-Warning", "Ticket-Error",     "Ticket-Finished",    "BlockedTime",          "Single-InP",
    "Single-Warning-InP", "Multiple-InP", "Multiple-Warning-InP"};

} // namespace

int AssignmentIconIndex(const QString &IconName)
{
    const QString name = IconName.trimmed();
    for (int i = 0; i < int(std::size(kIconNames)); ++i)
        if (name.compare(QLatin1String(kIconNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString AssignmentIconName(int Index)
{
    // The -1 that AssignmentIconIndex gives for an unknown name ends here as a null string.
    if (Index < 0 || Index >= AssignmentIconCount())
        return QString();
    return QLatin1String(kIconNames[Index]);
}

int AssignmentIconCount()
{
    return int(std::size(kIconNames));
}

} // namespace service
