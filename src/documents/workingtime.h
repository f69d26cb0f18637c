#pragma once
// Hours worked between two times of day, as time sheets and scripts count
// them.

#include <QDateTime>

namespace documents {

// The decimal hours from Now to Then on one day (a start and a finish):
// when Now is after Then the two change places and the answer is 24 less
// the hours between them (a night shift). Only the hours and minutes
// count; the full date-times decide only whether they change places. Two
// decimals, halves away from zero.
double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now);

} // namespace documents
