#include "workingtime.h"

#include "common/currencydisplay.h"

namespace documents {

double GetHoursBetweenTimes(const QDateTime &Then, const QDateTime &Now)
{
    QTime a = Then.time();
    QTime b = Now.time();
    const bool swapped = Now > Then;
    if (swapped)
        std::swap(a, b);
    int hours = a.hour() - b.hour();
    if (b.hour() < a.hour())
        hours -= 1;
    const int minutes = a.hour() == b.hour() ? a.minute() - b.minute() : a.minute() + 60 - b.minute();
    const double value = common::RoundToDecimals(2, hours + minutes / 60.0);
    return swapped ? 24 - value : value;
}

} // namespace documents
