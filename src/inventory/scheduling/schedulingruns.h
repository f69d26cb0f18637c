#pragma once
// The constraint schedule's runs. The placing itself is the database's
// (INITIALISE_SCHEDULE, GENERATE_SCHEDULE and the firm copies); these start
// each one as a whole: the schedule is replaced entirely or not at all, a
// cancelled run leaves the previous schedule, and only one workstation
// rebuilds the schedule at a time, because the tables are the company's.

#include <QString>

namespace inventory {

// What a second workstation is told while a run holds the schedule.
inline const QString kScheduleBusy =
    QStringLiteral("A schedule is being generated at another workstation, please try again");

// The wait messages of the runs.
inline const QString kInitialisingSchedule = QStringLiteral("Initializing Schedule");
inline const QString kSavingFirmSchedule = QStringLiteral("Saving Firm Schedule");

// The run's orders and labour lines from the definition in use
// (INITIALISE_SCHEDULE), with "n of m" orders on the wait form; Escape
// cancels and nothing changes. False with Error when it was refused,
// failed or was cancelled.
bool InitialiseConstraintSchedule(bool Reschedule, QString *Error = nullptr);

// The bookings, the order-mode steps and the loading from the run's orders
// (GENERATE_SCHEDULE), as InitialiseConstraintSchedule.
bool GenerateConstraintSchedule(bool Reschedule, QString *Error = nullptr);

// The working schedule copied over the firm one (CREATE_FIRMSCHEDULE), and
// the firm one back over the working one (OPEN_FIRMSCHEDULE); each whole or
// not at all, refused while a run holds the schedule.
bool CreateFirmSchedule(QString *Error = nullptr);
bool OpenFirmSchedule(QString *Error = nullptr);

// A copy of one booking with a key of its own (COPY_SCHEDULERESOURCELINE),
// committed at once.
bool CopyScheduleResourceLine(qint64 SysUniqueId, QString *Error = nullptr);

} // namespace inventory
