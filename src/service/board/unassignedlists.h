#pragma once
// The lists of the assignment board's "Un-Assigned Bookings" panel: one
// tab per kind of work the profile offers (jobs, assemblies, deliveries,
// sales, tickets), each over its view with the columns and captions the
// planners know, and the tab of blocked-time kinds. The profile's
// conditions come from the database as whole condition texts (their values
// quoted there); the required-date link binds its date as a parameter.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class SqlDataSet;
}

namespace service {

struct TUnassignedColumn {
    const char *Field;
    const char *Caption;
};

struct TUnassignedTab {
    const char *Name;      // the tab page's object name
    const char *Caption;   // the tab's text
    const char *ListName;  // the list's dataset and view stem ("Jobs" -> qryJobs_, DBJobsView)
    const char *Source;    // view or table read
    const char *Fields;    // selected columns
    QList<TUnassignedColumn> Columns;
    const char *WorkType;  // passed to the creation procedure; blank: blocked times
    // The required-date condition's text while the calendar link is on;
    // blank: the list has none.
    const char *DateCondition;
    // The order of the rows: the order key alone, which the index of the
    // work's table gives without sorting every row of a busy firm.
    const char *OrderBy;
    bool Blocked() const { return !*WorkType; }
};

// In tab order: Jobs, Assemblies, Deliveries, Sales, Tickets, Blocked Times.
const QList<TUnassignedTab> &UnassignedTabs();
const TUnassignedTab *UnassignedTabByName(const QString &Name);

// The keys of a selection as the database takes them: in selection order,
// joined by "," with no trailing comma.
QString JoinSelectionKeys(const QStringList &Keys);

// Named conditions of a list.
inline constexpr const char *kViewCondition = "ViewCondition";
inline constexpr const char *kReqDateCondition = "reqdate";

// A list dataset over its source, not opened, with the "ViewCondition"
// (off until set) in place.
void PrepareUnassignedList(db::SqlDataSet &DataSet, const TUnassignedTab &Tab);
// The required-date link: on, the tab's date condition with RD = Date; off,
// that condition disabled. Nothing for a tab without one.
void ApplyReqDateLink(db::SqlDataSet &DataSet, const TUnassignedTab &Tab, bool Linked, const QDate &Date);
// A profile's condition text: non-blank sets and enables "ViewCondition",
// blank disables it.
void ApplyViewCondition(db::SqlDataSet &DataSet, const QString &Condition);

} // namespace service
