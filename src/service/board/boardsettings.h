#pragma once
// The assignment board's view settings as text: name=value lines kept after
// the scheduler's own layout in the profile. Writing takes a plain struct
// and puts the lines in their fixed order; reading gives the values by
// name, a later line of one name winning. Plain functions, so the text is
// tested without a board.

#include <QHash>
#include <QList>
#include <QString>

namespace service {

// One resource as the settings keep it.
struct TBoardResourceSetting {
    QString Name; // the resource's name as shown; the key is made from it
    bool Visible = true;
    int Index = 0; // its position among the resources
};

// What the board writes when it closes.
struct TBoardViewSettings {
    QString StepMinutes;
    QString HourWidth, DayWidth, MonthWidth, QuarterWidth;
    bool HLTrackingCode = false, HLAssignmentStatus = false, HLOverdue = false, HLOutofSequence = false,
         HLDoubleBooked = false;
    bool AssignmentBarDetail = false, WorkTimeOnly = false, WorkDaysOnly = false;
    bool Employee = false, Asset = false;
    bool ByCustomer = false, ByProject = false, ByJobType = false, ByJob = false, ByDepartment = false;
    bool ShowActuals = false;
    QString FilterValue;
    QList<TBoardResourceSetting> Resources;
    int MajorUnit = 0; // Day, Week, Month, Quarter, Year: 0 to 4
    int MinorUnit = 0; // Hour, Day, Month, Quarter: 0 to 3
};

// The key of a resource in the settings: its name without carriage
// returns, line feeds, colons and blanks ("A B" and "A:B" both "AB").
QString BoardResourceKey(const QString &ResourceName);

// The lines in their order, joined with CR LF.
QString WriteBoardViewSettings(const TBoardViewSettings &Settings);

// The values by name; a line without "=" is skipped, the later of two
// lines of one name wins.
using TBoardSettingValues = QHash<QString, QString>;
TBoardSettingValues ParseBoardViewSettings(const QString &Text);

// "1" down; a missing name counts as not set.
bool BoardSettingDown(const TBoardSettingValues &Values, const QString &Name);
// A unit width: the stored text unless blank or "0", then "50".
QString BoardWidthSetting(const TBoardSettingValues &Values, const QString &Name);

} // namespace service
