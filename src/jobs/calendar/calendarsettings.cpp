/*
 * Turns the calendar's view settings into name=value lines and back. Resources are spread over two
 * groups of lines, visibility and position, which the reader joins again by resource name. Reading
 * first sorts the lines into resources and a name-to-value table and then checks each plain value
 * as it fills the struct, so their order in the text does not matter.
 */
#include "jobs/calendar/calendarsettings.h"

#include <QHash>
#include <QRegularExpression>

namespace jobs {

namespace {

QString flag(bool Down)
{
    return Down ? QStringLiteral("1") : QStringLiteral("0");
}

// The rest of the name after either prefix is the resource's own name, taken exactly as it stands.
const QString kResource = QStringLiteral("Resource_");
const QString kResourceIndex = QStringLiteral("ResourceIndex_");

// A whole non-negative number within Last, else -1.
int unitIndex(const QString &Value, int Last)
{
    bool number = false;
    const int index = Value.trimmed().toInt(&number);
    // Blank text fails the conversion, so a missing line also gives -1. With Last 4, "4" gives 4,
    // while "5", "-1" and "x" give -1.
    return number && index >= 0 && index <= Last ? index : -1;
}

QString width(const QString &Value)
{
    const QString value = Value.trimmed();
    // Only blank and the exact text "0" are replaced: " 80 " gives "80", and text that is no
    // number is returned as it is.
    return value.isEmpty() || value == QLatin1String("0") ? QStringLiteral("50") : value;
}

TCalendarResourceSetting &resourceNamed(QList<TCalendarResourceSetting> &Resources, const QString &Name)
{
    // Both line groups of one resource must land on one entry, whichever comes first; a new entry
    // starts with both values unset. The returned reference points into the list and holds only
    // until the next append.
    for (TCalendarResourceSetting &r : Resources)
        if (r.Name == Name)
            return r;
    Resources.append({Name, std::nullopt, std::nullopt});
    return Resources.last();
}

} // namespace

QStringList CalendarTimeSteps()
{
    return {QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("10"),
            QStringLiteral("6"),  QStringLiteral("5"),  QStringLiteral("1")};
}

QString WriteCalendarSettings(const TCalendarViewSettings &s)
{
    QStringList lines;
    const auto add = [&lines](const char *Name, const QString &Value) {
        lines << QLatin1String(Name) + QLatin1Char('=') + Value;
    };
    add("mnuEmployee", flag(s.Employee));
    add("mnuWorkTimeOnly", flag(s.WorkTimeOnly));
    add("mnuWorkDaysOnly", flag(s.WorkDaysOnly));
    add("mnuAsset", flag(s.Asset));
    add("mnuByCustomer", flag(s.ByCustomer));
    add("mnuByProject", flag(s.ByProject));
    add("mnuByJobType", flag(s.ByJobType));
    add("mnuByJob", flag(s.ByJob));
    add("mnuByDepartment", flag(s.ByDepartment));
    add("FilterValue", s.FilterValue);
    // A resource with no known visibility is written as visible.
    for (const TCalendarResourceSetting &r : s.Resources)
        lines << kResource + r.Name + QLatin1Char('=') + flag(r.Visible.value_or(true));
    // A negative unit means none is known. Its line is left out, and the reader turns the missing
    // line back into -1.
    if (s.MajorUnit >= 0)
        add("TimeLineMajorUnit", QString::number(s.MajorUnit));
    if (s.MinorUnit >= 0)
        add("TimeLineMinorUnit", QString::number(s.MinorUnit));
    add("mnuStepMinutes", s.StepMinutes);
    add("mnusedtHourWidth", s.HourWidth);
    add("mnusedtDayWidth", s.DayWidth);
    add("mnusedtMonthWidth", s.MonthWidth);
    add("mnusedtQuarterWidth", s.QuarterWidth);
    // Written only when on; a missing line reads back as off.
    if (s.GanttViewActive)
        add("GanttViewActive", QStringLiteral("1"));
    // An unset index is written as the resource's place in this list, so the third resource gets
    // 2.
    for (qsizetype i = 0; i < s.Resources.size(); ++i)
        lines << kResourceIndex + s.Resources.at(i).Name + QLatin1Char('=')
                + QString::number(s.Resources.at(i).Index.value_or(int(i)));
    return lines.join(QStringLiteral("\r\n"));
}

TCalendarViewSettings ReadCalendarSettings(const QString &Text)
{
    QHash<QString, QString> values;
    TCalendarViewSettings s;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : Text.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it. Only the first "=" divides, so
        // "FilterValue=A=B" gives the value "A=B".
        if (at <= 0)
            continue;
        const QString name = line.left(at);
        const QString value = line.mid(at + 1);
        // "ResourceIndex_" starts with "Resource", not with "Resource_".
        if (name.startsWith(kResourceIndex)) {
            bool number = false;
            const int index = value.trimmed().toInt(&number);
            // An unusable position is dropped without creating an entry: "ResourceIndex_X=-2"
            // alone adds no resource.
            if (number && index >= 0)
                resourceNamed(s.Resources, name.mid(kResourceIndex.size())).Index = index;
        } else if (name.startsWith(kResource)) {
            // Only the exact text "1" means visible; anything else hides the resource, whereas a
            // missing line leaves the value unset.
            resourceNamed(s.Resources, name.mid(kResource.size())).Visible = value == QLatin1String("1");
        } else {
            values.insert(name, value);
        }
    }
    const auto down = [&values](const char *Name) { return values.value(QLatin1String(Name)) == QLatin1String("1"); };
    s.Employee = down("mnuEmployee");
    s.WorkTimeOnly = down("mnuWorkTimeOnly");
    s.WorkDaysOnly = down("mnuWorkDaysOnly");
    s.Asset = down("mnuAsset");
    s.ByCustomer = down("mnuByCustomer");
    s.ByProject = down("mnuByProject");
    s.ByJobType = down("mnuByJobType");
    s.ByJob = down("mnuByJob");
    s.ByDepartment = down("mnuByDepartment");
    s.FilterValue = values.value(QStringLiteral("FilterValue"));
    // The limits are the last indexes of the five major and four minor units, and must grow with
    // those lists.
    s.MajorUnit = unitIndex(values.value(QStringLiteral("TimeLineMajorUnit")), 4);
    s.MinorUnit = unitIndex(values.value(QStringLiteral("TimeLineMinorUnit")), 3);
    const QString step = values.value(QStringLiteral("mnuStepMinutes")).trimmed();
    // A step that is not offered becomes blank: "15" stays, "7" does not.
    s.StepMinutes = CalendarTimeSteps().contains(step) ? step : QString();
    s.HourWidth = width(values.value(QStringLiteral("mnusedtHourWidth")));
    s.DayWidth = width(values.value(QStringLiteral("mnusedtDayWidth")));
    s.MonthWidth = width(values.value(QStringLiteral("mnusedtMonthWidth")));
    s.QuarterWidth = width(values.value(QStringLiteral("mnusedtQuarterWidth")));
    s.GanttViewActive = down("GanttViewActive");
    return s;
}

int CalendarResourcePosition(int Index, int Count)
{
    if (Count <= 0)
        return 0;
    // With 5 resources a stored 7 gives 4 and a stored 2 stays 2; a negative index goes to the
    // front. An empty list gives 0, which is then no valid index.
    return Index < 0 ? 0 : std::min(Index, Count - 1);
}

} // namespace jobs
