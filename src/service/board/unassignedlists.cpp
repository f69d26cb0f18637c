/*
 * Describes the un-assigned lists as rows of one fixed table and turns a row into the clauses and
 * named conditions of a dataset. UnassignedTabs holds the table and UnassignedTabByName finds a
 * row in it. PrepareUnassignedList must run before ApplyViewCondition, which sets the view
 * condition by name and does not add it; ApplyReqDateLink adds its own condition the first time
 * the link is on. What has been applied is kept in the dataset's named conditions, not here.
 */
#include "service/board/unassignedlists.h"

#include "platform/db/dataset.h"

namespace service {

const QList<TUnassignedTab> &UnassignedTabs()
{
    // The values are matched to TUnassignedTab by position, and most of them are plain strings, so
    // two swapped entries still compile. A selected column without a caption entry, such as
    // ORDERANDTASK or SYSUNIQUEID, is read but has no heading in the table. Built on the first
    // call and never changed, so pointers to its rows stay valid.
    static const QList<TUnassignedTab> tabs{
        {"tabJobs", "Jobs", "Jobs", "ASSIGNMENT_JOBS",
         "ORDERANDTASK, ORDERNUMBER, TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, ORDERSTATUS, ORDERDATE, "
         "ORDERDESCRIPTION, JOBTYPE, REQUIREDDATE, CUSTOMER, SYSUNIQUEID",
         {{"ORDERNUMBER", "Order Number"},
          {"TASKSEQUENCE", "Task Sequence"},
          {"TASKNAME", "Task Name"},
          {"TASKDESCRIPTION", "Task Description"},
          {"ORDERSTATUS", "Order Status"},
          {"ORDERDATE", "Order Date"},
          {"ORDERDESCRIPTION", "Order Description"},
          {"JOBTYPE", "Job Type"},
          {"REQUIREDDATE", "Required Date"},
          {"CUSTOMER", "Customer"}},
         "Job", "REQUIREDDATE=:RD", "ORDERNUMBER"},
        {"tabAssemblies", "Assemblies", "Assemblies", "ASSIGNMENT_ASSEMBLIES",
         "ORDERANDSTEP, ORDERNUMBER, STEPSEQUENCE, STEPNAME, STEPDESCRIPTION, ORDERSTATUS, ORDERDATE, ITEMCODE, "
         "ITEMDESCRIPTION, REQUIREDDATE, SYSUNIQUEID",
         {{"ORDERNUMBER", "Order Number"},
          {"STEPSEQUENCE", "Step Seq"},
          {"STEPNAME", "Step Name"},
          {"STEPDESCRIPTION", "Step Description"},
          {"ORDERSTATUS", "Order Status"},
          {"ORDERDATE", "Order Date"},
          {"ITEMCODE", "Item Code"},
          {"ITEMDESCRIPTION", "Item Description"},
          {"REQUIREDDATE", "Req Date"}},
         "Assembly", "REQUIREDDATE=:RD", "ORDERNUMBER"},
        {"tabDeliveries", "Deliveries", "Deliveries", "ASSIGNMENT_DELIVERIES",
         "ORDERANDDELIVERY, ORDERNUMBER, DELIVERYNO, REQUIREDDATE, DELIVERYSTATUS, DELIVERYCUSTOMER, SYSUNIQUEID",
         {{"ORDERNUMBER", "Order Number"},
          {"DELIVERYNO", "Delivery Number"},
          {"REQUIREDDATE", "Req Date"},
          {"DELIVERYSTATUS", "Delivery Status"},
          {"DELIVERYCUSTOMER", "Customer"}},
         "Delivery", "REQUIREDDATE=:RD", "ORDERNUMBER"},
        {"tabSales", "Sales", "Sales", "ASSIGNMENT_SALES",
         "ORDERANDREQDATE, ORDERNUMBER, REQUIREDDATE, ORDERSTATUS, ORDERTYPE, CUSTOMER, SYSUNIQUEID",
         {{"ORDERNUMBER", "Order Number"},
          {"REQUIREDDATE", "Req Date"},
          {"ORDERSTATUS", "Order Status"},
          {"ORDERTYPE", "Order Type"},
          {"CUSTOMER", "Customer"}},
         "Sales", "REQUIREDDATE1=:RD", "ORDERNUMBER"},
        {"tabTickets", "Tickets", "Tickets", "ASSIGNMENT_TICKETS",
         "TICKETANDACTION, TICKETID, STAGENAME, ACTIONSEQUENCE, ACTIONDESCRIPTION, ACTIONREQUIREDDATE, SYSUNIQUEID",
         {{"TICKETID", "Ticket ID"},
          {"STAGENAME", "Stage Name"},
          {"ACTIONSEQUENCE", "Action Seq"},
          {"ACTIONDESCRIPTION", "Action Description"},
          {"ACTIONREQUIREDDATE", "Req Date"}},
         "Ticket Action", "", "TICKETID"},
        {"tabBlockedTimes", "Blocked Times", "BlockedTimes", "BLOCKEDTIMEDESCRIPTIONS", "*",
         {{"BLOCKEDDESCRIPTION", "Blocked Time Description"}, {"DEFAULTHOURS", "Default Hours"}},
         "", "", "BLOCKEDDESCRIPTION"},
    };
    return tabs;
}

// Matches the page name or the list name exactly, letter case included: "tabBlockedTimes" and
// "BlockedTimes" both find the last row, the caption "Blocked Times" finds none. The result is
// null for an unknown name.
const TUnassignedTab *UnassignedTabByName(const QString &Name)
{
    for (const TUnassignedTab &tab : UnassignedTabs())
        if (Name == QLatin1String(tab.Name) || Name == QLatin1String(tab.ListName))
            return &tab;
    return nullptr;
}

QString JoinSelectionKeys(const QStringList &Keys)
{
    // Keys "12" and "15" give "12,15"; an empty selection gives an empty string.
    return Keys.join(QLatin1Char(','));
}

void PrepareUnassignedList(db::SqlDataSet &DataSet, const TUnassignedTab &Tab)
{
    DataSet.fieldsClause = QLatin1String(Tab.Fields);
    DataSet.fromClause = QLatin1String(Tab.Source);
    DataSet.orderByClause = QLatin1String(Tab.OrderBy);
    // The blocked-time list gets no view condition. For the others the test lets a dataset be
    // prepared again without a second condition of the same name.
    if (!Tab.Blocked() && !DataSet.hasCondition(QLatin1String(kViewCondition)))
        DataSet.addCondition(QLatin1String(kViewCondition), QString(), false);
}

void ApplyReqDateLink(db::SqlDataSet &DataSet, const TUnassignedTab &Tab, bool Linked, const QDate &Date)
{
    const QString name = QLatin1String(kReqDateCondition);
    // Tickets and blocked times have a blank date condition and leave here, linked or not.
    if (!*Tab.DateCondition)
        return;
    // If the link was never on, the condition was never added and there is nothing to disable.
    if (!Linked) {
        if (DataSet.hasCondition(name))
            DataSet.setConditionEnabled(name, false);
        return;
    }
    // The text is written again on a condition already there, so it is this tab's own even if the
    // dataset last served another.
    if (DataSet.hasCondition(name)) {
        DataSet.setConditionText(name, QLatin1String(Tab.DateCondition));
        DataSet.setConditionEnabled(name, true);
    } else {
        DataSet.addCondition(name, QLatin1String(Tab.DateCondition), true);
    }
    // Set once the condition carrying :RD is in place; the name must stay the one used in the
    // table's date conditions.
    DataSet.setParam(QStringLiteral("RD"), Date);
}

void ApplyViewCondition(db::SqlDataSet &DataSet, const QString &Condition)
{
    const QString name = QLatin1String(kViewCondition);
    const bool on = !Condition.trimmed().isEmpty();
    // A blank text leaves the old one in the condition, which is then merely switched off.
    if (on)
        DataSet.setConditionText(name, Condition);
    DataSet.setConditionEnabled(name, on);
}

} // namespace service
