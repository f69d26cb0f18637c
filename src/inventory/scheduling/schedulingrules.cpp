/*
 * Holds the scheduling board's rules as functions without state: they take values and return
 * values, and touch neither widgets nor the database. Input that cannot be used gives an empty
 * optional, an empty list, -1 or a default word, so callers have to check the result before
 * applying it. The settings writer and parser share the key names, the unit lists and the view
 * table at the top, and a change there alters how settings already stored are read.
 */
#include "inventory/scheduling/schedulingrules.h"

#include <QHash>
#include <cmath>

namespace inventory {

namespace {

const QString kResourcePrefix = QStringLiteral("Resource_");
const QString kGanttMajor = QStringLiteral("GanttMajorUnit");
const QString kGanttMinor = QStringLiteral("GanttMinorUnit");
const QString kTimeLineMajor = QStringLiteral("TimeLineMajorUnit");
const QString kTimeLineMinor = QStringLiteral("TimeLineMinorUnit");
const QString kSelectedView = QStringLiteral("SelectedView");

struct ViewName {
    const char *name;
    ui::SchedulerView view;
};
// Searched in both directions, by name and by view, so each name and each view may stand here only
// once. The names are what the settings lines store.
constexpr ViewName kViews[] = {
    {"mnuDays", ui::SchedulerView::Day},        {"mnuWorkDays", ui::SchedulerView::WorkWeek},
    {"mnuWeek", ui::SchedulerView::Week},       {"mnuMonth", ui::SchedulerView::Month},
    {"mnuTimeLine", ui::SchedulerView::TimeLine}, {"mnuGantt", ui::SchedulerView::Gantt},
};

// The position in the list is the number that gets stored, so inserting or reordering entries
// would change the meaning of saved settings.
constexpr ui::SchedulerUnit kMajorUnits[] = {ui::SchedulerUnit::Day, ui::SchedulerUnit::Week, ui::SchedulerUnit::Month,
                                             ui::SchedulerUnit::Quarter, ui::SchedulerUnit::Year};
// Not a shifted copy of the major list: there is no Week here, so Month is 2 in both lists while
// Day is 1 here and 0 there.
constexpr ui::SchedulerUnit kMinorUnits[] = {ui::SchedulerUnit::Hour, ui::SchedulerUnit::Day, ui::SchedulerUnit::Month,
                                             ui::SchedulerUnit::Quarter};

// A unit index in range, or -1.
int unitIndex(const QString &Text, int Count)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    // Text that is not wholly a number, such as "2x" or nothing, fails the conversion. With a
    // Count of 5 the values 0 to 4 pass, and 5 gives -1.
    return ok && v >= 0 && v < Count ? v : -1;
}

std::optional<double> numberOf(const QVariant &V)
{
    if (!V.isValid() || V.isNull())
        return std::nullopt;
    bool ok = false;
    // Goes through the text form, so a number held as a string counts as well. The conversion also
    // accepts "inf" and "nan", which is why the result is tested for being finite.
    const double d = V.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

bool ScheduleDropAccepted(bool OnScheduleGrid, bool OverDataCell, int RowCount, const QVariant &DraggedKey,
                          const QVariant &TargetKey)
{
    if (!OnScheduleGrid || !OverDataCell || RowCount <= 1)
        return false;
    // A row without a key cannot be told apart from another one, so the drop is refused.
    if (!DraggedKey.isValid() || DraggedKey.isNull() || !TargetKey.isValid() || TargetKey.isNull())
        return false;
    // Compared as text, so a key held as the number 12 and one held as "12" are the same row.
    return DraggedKey.toString() != TargetKey.toString();
}

std::optional<TDroppedTimes> DroppedRowTimes(const QDateTime &TargetStart, const QVariant &ScheduleHours,
                                             const QVariant &NoOfResources)
{
    const std::optional<double> hours = numberOf(ScheduleHours);
    const std::optional<double> resources = numberOf(NoOfResources);
    // Resources of 0 or less are refused before the division below. Zero hours are accepted and
    // give an end equal to the start.
    if (!TargetStart.isValid() || !hours || !resources || *resources <= 0)
        return std::nullopt;
    // 12 hours over 4 resources make 10,800,000 ms, or 3 hours, so a target start of 08:00 ends at
    // 11:00. Rounding to whole milliseconds takes care of shares that do not divide evenly.
    const qint64 ms = std::llround(*hours * 3600.0 * 1000.0 / *resources);
    return TDroppedTimes{TargetStart, TargetStart.addMSecs(ms)};
}

// Only blank text is replaced. Other text is trimmed and passed on without being checked against
// the known words.
QString UtilizationLevel(const QString &Level)
{
    return Level.trimmed().isEmpty() ? QStringLiteral("Resource") : Level.trimmed();
}

QString UtilizationTimeScale(const QString &TimeScale)
{
    return TimeScale.trimmed().isEmpty() ? QStringLiteral("Days") : TimeScale.trimmed();
}

// Here n counts from 0, unlike LoadingPeriodStart, which counts from 1. "Weeks" gives From, From +
// 7, From + 14 days and so on; an invalid From gives an empty list.
QList<QDate> UtilizationPeriodStarts(const QDate &From, const QString &TimeScale, int Count)
{
    QList<QDate> starts;
    if (!From.isValid())
        return starts;
    const int step = UtilizationTimeScale(TimeScale) == QLatin1String("Days") ? 1 : 7;
    starts.reserve(Count);
    for (int n = 0; n < Count; ++n)
        starts << From.addDays(qint64(step) * n);
    return starts;
}

// Without a valid From there are no captions at all, so a caller must not count on getting 30.
QStringList UtilizationPeriodCaptions(const QDate &From, const QString &TimeScale, const QString &DateFormat)
{
    const QString format = DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : DateFormat;
    QStringList captions;
    const QList<QDate> starts = UtilizationPeriodStarts(From, TimeScale);
    for (const QDate &d : starts)
        captions << d.toString(format);
    return captions;
}

// A missing percentage reads "0 %", where LoadingFigure() leaves it empty. Trailing zeros are kept
// too: a stored "87.50" gives "87.50 %".
QString UtilizationCellText(const QVariant &Percent)
{
    const QString text = Percent.isValid() && !Percent.isNull() ? Percent.toString() : QStringLiteral("0");
    return text + QStringLiteral(" %");
}

QString WriteSchedulingViewSettings(const TSchedulingViewSettings &Settings)
{
    QStringList lines;
    // A visible code CUT becomes "Resource_CUT=1", a hidden one "Resource_CUT=0". Hidden codes are
    // written as well, so the reader can tell them from codes that were not listed.
    for (const auto &[code, visible] : Settings.Resources)
        lines << kResourcePrefix + code + QLatin1Char('=') + (visible ? QLatin1Char('1') : QLatin1Char('0'));
    // A unit of -1 means none is known. Leaving its line out makes it come back as -1 when the
    // text is read.
    if (Settings.GanttMajorUnit >= 0)
        lines << kGanttMajor + QLatin1Char('=') + QString::number(Settings.GanttMajorUnit);
    if (Settings.GanttMinorUnit >= 0)
        lines << kGanttMinor + QLatin1Char('=') + QString::number(Settings.GanttMinorUnit);
    // One line per view, all under the same key. Names the table does not hold are dropped, as the
    // parser would pass over them anyway.
    for (const QString &view : Settings.SelectedViews)
        if (ViewOfMenuName(view))
            lines << kSelectedView + QLatin1Char('=') + view;
    return lines.join(QStringLiteral("\r\n"));
}

TSchedulingViewSettings ParseSchedulingViewSettings(const QString &Text)
{
    TSchedulingViewSettings s;
    QHash<QString, int> resourceAt; // code -> index in s.Resources
    QString text = Text;
    // Brings the three kinds of line end down to one. The CR LF pairs go first, so that each
    // counts as a single break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // A position of 0 means there is no name in front of the "=", which is passed over like a
        // missing "=".
        if (line.isEmpty() || eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The prefix alone, with no code after it, is not a resource line and matches none of the
        // other names either.
        if (name.startsWith(kResourcePrefix) && name.size() > kResourcePrefix.size()) {
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                continue;
            const QString code = name.mid(kResourcePrefix.size());
            const bool visible = value == QLatin1String("1");
            const auto at = resourceAt.constFind(code);
            // A repeated code changes its flag but keeps its first place: A=1, B=1, A=0 gives A
            // hidden, then B visible. The hash finds that place without searching the list.
            if (at != resourceAt.cend()) {
                s.Resources[*at].second = visible;
            } else {
                resourceAt.insert(code, int(s.Resources.size()));
                s.Resources.append({code, visible});
            }
        } else if (name == kGanttMajor || name == kTimeLineMajor) {
            const int v = unitIndex(value, int(std::size(kMajorUnits)));
            // A bad number leaves the earlier value standing: GanttMajorUnit=3 followed by
            // GanttMajorUnit=9 keeps 3.
            if (v >= 0)
                (name == kGanttMajor ? s.GanttMajorUnit : s.TimeLineMajorUnit) = v;
        } else if (name == kGanttMinor || name == kTimeLineMinor) {
            const int v = unitIndex(value, int(std::size(kMinorUnits)));
            if (v >= 0)
                (name == kGanttMinor ? s.GanttMinorUnit : s.TimeLineMinorUnit) = v;
        } else if (name == kSelectedView) {
            // Unlike the units, views add up line by line. A repeated view is taken once, at its
            // first place.
            if (ViewOfMenuName(value) && !s.SelectedViews.contains(value))
                s.SelectedViews << value;
        }
    }
    return s;
}

// Takes -1, the value of a unit that was not stored, and returns nothing for it, so the caller can
// leave the scheduler's own unit alone.
std::optional<ui::SchedulerUnit> MajorUnitOfIndex(int Index)
{
    if (Index < 0 || Index >= int(std::size(kMajorUnits)))
        return std::nullopt;
    return kMajorUnits[Index];
}

std::optional<ui::SchedulerUnit> MinorUnitOfIndex(int Index)
{
    if (Index < 0 || Index >= int(std::size(kMinorUnits)))
        return std::nullopt;
    return kMinorUnits[Index];
}

int IndexOfMajorUnit(ui::SchedulerUnit Unit)
{
    for (int i = 0; i < int(std::size(kMajorUnits)); ++i)
        if (kMajorUnits[i] == Unit)
            return i;
    // Hour is not in the major list but is given index 0, which is Day, so an hour turned into an
    // index and back comes out as a day. Other units that are not listed give -1.
    return Unit == ui::SchedulerUnit::Hour ? 0 : -1;
}

// Week and Year are not in the minor list and give -1, which WriteSchedulingViewSettings() leaves
// out of the text.
int IndexOfMinorUnit(ui::SchedulerUnit Unit)
{
    for (int i = 0; i < int(std::size(kMinorUnits)); ++i)
        if (kMinorUnits[i] == Unit)
            return i;
    return -1;
}

// The match is exact, including upper and lower case. Both the writer and the parser use it to
// decide whether a view name is known.
std::optional<ui::SchedulerView> ViewOfMenuName(const QString &Name)
{
    for (const ViewName &v : kViews)
        if (Name == QLatin1String(v.name))
            return v.view;
    return std::nullopt;
}

QString MenuNameOfView(ui::SchedulerView View)
{
    for (const ViewName &v : kViews)
        if (v.view == View)
            return QLatin1String(v.name);
    // An empty name means the view has no entry in the table; ViewOfMenuName() does not accept it
    // back.
    return QString();
}

} // namespace inventory
