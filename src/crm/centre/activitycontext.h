#pragma once
// What the parts of the "Operations Centre" (its preview pane, its actions
// and its key-figure pages) read of the centre's selection and ask of it.
// The centre screen implements this; the parts hold a reference to it and
// never reach into the screen's controls.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace db {
class SqlDataSet;
}

namespace crm {

// The company types of the selection bar, in the order the "Type" box
// offers them.
inline const QStringList &ActivityCompanyTypes()
{
    static const QStringList types = {
        QStringLiteral("Customer"),   QStringLiteral("Supplier"),           QStringLiteral("Customer Asset"),
        QStringLiteral("Sales"),      QStringLiteral("Jobs"),               QStringLiteral("Purchasing"),
        QStringLiteral("Manufacturing"), QStringLiteral("Un-Assigned Emails"), QStringLiteral("To Do")};
    return types;
}

// The activity kinds an activity type maps to (OPCENTREACTIVITIES.SCREENORTABLENAME).
inline const QStringList &ActivityKinds()
{
    static const QStringList kinds = {
        QStringLiteral("Sales Invoice"),     QStringLiteral("Sales Order"),      QStringLiteral("Job Order"),
        QStringLiteral("Customer Payment"),  QStringLiteral("Customer Deposit"), QStringLiteral("Recurring Invoice"),
        QStringLiteral("History Note"),      QStringLiteral("Email"),            QStringLiteral("Document"),
        QStringLiteral("Purchase Order"),    QStringLiteral("Purchase Receipt"), QStringLiteral("Purchase Invoice"),
        QStringLiteral("Purchase Shipment"), QStringLiteral("POS"),              QStringLiteral("Call Ticket"),
        QStringLiteral("Sales Delivery"),    QStringLiteral("Assembly Order")};
    return kinds;
}

class IActivityCentre {
public:
    virtual ~IActivityCentre() = default;

    // The centre's window: parent of dialogs, the form screen parameters
    // and the action dispatcher see.
    virtual QWidget *centreForm() = 0;

    // --- the selection bar
    virtual QString companyType() const = 0;   // the "Type" box word
    virtual QString companyName() const = 0;   // the company box text (empty for the area types)
    virtual QString statusChoice() const = 0;  // the area types' status choice text, else empty
    virtual QDate dateFrom() const = 0;
    virtual QDate dateTo() const = 0;
    // Set a date without clearing the list (the caller refreshes next).
    virtual void setDateFrom(const QDate &Date) = 0;
    virtual void setDateTo(const QDate &Date) = 0;
    // The site name when "Site" is ticked, else empty.
    virtual QString siteName() const = 0;

    // --- the activity list
    // "qryActivityList_": open after a refresh, closed after a change of
    // the selection.
    virtual db::SqlDataSet *activityList() const = 0;
    // A column of the list's current row; null when the list is closed or
    // empty.
    virtual QVariant currentValue(const QString &Field) const = 0;
    // The activity kind of the current row (empty when its type is not in
    // OPCENTREACTIVITIES).
    virtual QString currentKind() const = 0;
    // Refresh (validates the company box and dates, then OpenActivityList).
    virtual void refreshList() = 0;
    // Remember the current row's UNIQUEID, refresh, move back to it.
    virtual void refreshKeepingRow() = 0;
    // Empty the quick search box (a deleted row's search has nothing left
    // to find).
    virtual void clearQuickSearch() {}
    // The list refreshes when the centre is next activated (an action
    // opened another screen).
    virtual void setReactivationRefresh() = 0;
    // "Show Relationship" of the Assets page: company type "Customer
    // Asset" and the asset as company, the mode unchanged.
    virtual void showAssetRelationship(const QString &AssetName) = 0;

    // --- shared bits of the pane
    // The line above the pages; empty hides it.
    virtual void showMessageLine(const QString &Text) = 0;
    // "Set Priority" of the list pop-up follows the previewed row: shown
    // for history notes, its caption by the note's PRIORITYNOTE.
    virtual void setPriorityState(bool Shown, bool IsPriority) = 0;
};

} // namespace crm
