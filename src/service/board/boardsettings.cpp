/*
 * Turns the board's view settings into name=value lines and back again, working on plain values
 * and keeping nothing between calls. Writing gathers the lines in a list and joins them; parsing
 * splits the text at line breaks into a hash, from which the two small readers at the end fetch
 * one value by name. Resource lines are named through the key function, so a reader has to build
 * its names with the same function to find them.
 */
#include "service/board/boardsettings.h"

#include <QRegularExpression>
#include <QStringList>

namespace service {

namespace {

QString flag(bool Down)
{
    return Down ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString BoardResourceKey(const QString &ResourceName)
{
    QString key = ResourceName;
    // A line break left in the name would cut the setting's line in two when the text is parsed
    // again.
    key.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    return key;
}

QString WriteBoardViewSettings(const TBoardViewSettings &s)
{
    QStringList lines;
    const auto add = [&lines](const char *Name, const QString &Value) {
        lines << QLatin1String(Name) + QLatin1Char('=') + Value;
    };
    add("mnuStepMinutes", s.StepMinutes);
    add("mnusedtHourWidth", s.HourWidth);
    add("mnusedtDayWidth", s.DayWidth);
    add("mnusedtMonthWidth", s.MonthWidth);
    add("mnusedtQuarterWidth", s.QuarterWidth);
    add("mnuHLTrackingCode", flag(s.HLTrackingCode));
    add("mnuHLAssignmentStatus", flag(s.HLAssignmentStatus));
    add("mnuHLOverdue", flag(s.HLOverdue));
    add("mnuHLOutofSequence", flag(s.HLOutofSequence));
    add("mnuHLDoubleBooked", flag(s.HLDoubleBooked));
    add("mnuAssignmentBarDetail", flag(s.AssignmentBarDetail));
    add("mnuWorkTimeOnly", flag(s.WorkTimeOnly));
    add("mnuWorkDaysOnly", flag(s.WorkDaysOnly));
    add("mnuEmployee", flag(s.Employee));
    add("mnuAsset", flag(s.Asset));
    add("mnuByCustomer", flag(s.ByCustomer));
    add("mnuByProject", flag(s.ByProject));
    add("mnuByJobType", flag(s.ByJobType));
    add("mnuByJob", flag(s.ByJob));
    add("mnuByDepartment", flag(s.ByDepartment));
    add("mnuShowActuals", flag(s.ShowActuals));
    add("FilterValue", s.FilterValue);
    for (const TBoardResourceSetting &r : s.Resources)
        lines << QStringLiteral("Resource_") + BoardResourceKey(r.Name) + QLatin1Char('=') + flag(r.Visible);
    add("TimeLineMajorUnit", QString::number(s.MajorUnit));
    add("TimeLineMinorUnit", QString::number(s.MinorUnit));
    for (const TBoardResourceSetting &r : s.Resources)
        lines << QStringLiteral("ResourceIndex_") + BoardResourceKey(r.Name) + QLatin1Char('=') +
                     QString::number(r.Index);
    return lines.join(QStringLiteral("\r\n"));
}

TBoardSettingValues ParseBoardViewSettings(const QString &Text)
{
    TBoardSettingValues values;
    // CR LF, a lone CR and a lone LF each end a line, so text whose breaks were converted still
    // parses.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : Text.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // Skips a line without "=" (-1) and one with no name before it (0). Only the first "="
        // divides, so "FilterValue=A=B" gives the value "A=B".
        if (at <= 0)
            continue;
        values.insert(line.left(at), line.mid(at + 1));
    }
    return values;
}

bool BoardSettingDown(const TBoardSettingValues &Values, const QString &Name)
{
    return Values.value(Name) == QLatin1String("1");
}

QString BoardWidthSetting(const TBoardSettingValues &Values, const QString &Name)
{
    const QString value = Values.value(Name).trimmed();
    bool number = false;
    const int width = value.toInt(&number);
    // Text that is no whole number also falls back: "12px" gives "50", while " 75 " comes back
    // trimmed as "75".
    if (value.isEmpty() || !number || width == 0)
        return QStringLiteral("50");
    return value;
}

} // namespace service
