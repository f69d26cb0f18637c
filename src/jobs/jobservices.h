#pragma once
// What other subsystems may call of the job orders: the open routines of
// the job order screen, reached by name through core::CallOpenRoutine
// ("ShowJobOrders", "ShowJobOrdersForCall", "ShowAlterMarkups") once
// RegisterJobScreens has run.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace jobs {

// The job order screen, or the screen brought to the front; on the order
// when OrderNumber is not blank.
void ShowJobOrders(const QString &OrderNumber);
// The screen, and a job order for the call of the call centre; NewOrderNumber
// the order made (blank when none was), untouched while the open screen has
// unsaved edits.
void ShowJobOrdersForCall(const QString &Customer, const QString &Description, const QString &Notes,
                          QString &NewOrderNumber, const QString &ProjectOrAsset, int CallTicketId);
// "Change Task Name": true when a new name free in the job was accepted;
// TaskName comes in as the old name and leaves as the text typed, also
// after Cancel (when the caller ignores it).
bool ChangeTaskName(const QString &OrderNumber, QString &TaskName);
// Registers "ShowJobOrders", "ShowJobOrdersForCall" and "ShowAlterMarkups".
void RegisterJobScreens();

// The job order issue batch of one job (modeless, one at a time): opened,
// or the open one brought to the front with the job it was opened for.
void ShowJobOrderIssues(const QString &OrderNumber, const QDate &OrderDate);
// Registers "ShowJobOrderIssues".
void RegisterJobIssueScreens();

// The choices of "Prefill Job Issues".
struct TJobIssuesPrefill {
    bool Result = false; // "Create" pressed with valid choices
    QString OrderNo;
    QString Description;
    bool PrefillAllLines = true; // planned usage of all lines
    bool PrefillWithZero = false; // every non-labour line, quantity 0
    bool PrefillAll = false;      // purchased lines too
    QString TaskName;             // the single-task option: all three flags false
    QDateTime LineDate;
};
// The dialog, modal; ShowAllOptions shows the zero and purchased options.
// An order number given is fixed; Result.Result false after "Cancel".
void ShowJobIssuesPrefill(const QString &OrderNumber, bool ShowAllOptions, TJobIssuesPrefill &Result);

} // namespace jobs
