#pragma once
// What other subsystems may call of the job orders: the open routines of
// the job order screen, reached by name through core::CallOpenRoutine
// ("ShowJobOrders", "ShowJobOrdersForCall", "ShowAlterMarkups") once
// RegisterJobScreens has run.

#include <QString>
#include <functional>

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

// "Job Tasks" on the job (blank: none) and its task (blank: the first);
// the open screen is brought to the front and nothing else happens.
void ShowJobTasks(const QString &OrderNumber, const QString &TaskName);
// Registers "ShowJobTasks".
void RegisterJobTaskScreens();
// What the job calendar does when tasks or their resources changed
// elsewhere (its event list read again); nothing until the calendar
// installs it.
void SetJobCalendarRefresh(std::function<void()> Refresh);
void RefreshJobCalendar();

} // namespace jobs
