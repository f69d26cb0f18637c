#pragma once
// "Job Booking": one job order booked by hand. Its start is set (the
// required date, or today once that has passed, at the requested time of
// day), its tasks are laid out through the company work times and the
// job's duration taken from them, every task nobody is allocated to gets
// the default employee of the labour rules, and the job is "Booked In";
// or its booking is cleared again. A job left "Not Booked In" keeps no
// task times.
//
// Settings: LABOURRULES.NONALLOCATEDEMPLOYEE (the employee of tasks with
// nobody allocated).

#include "common/recordscreen.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class QPushButton;

namespace jobs {

inline const QString kNoDefaultEmployeeMessage =
    QStringLiteral("Please setup the \"Default Employee for Non-Allocated Tasks\" in Labour Rules");
inline const QString kBookJobQuestion = QStringLiteral("Do you wish to book this Job now?");

// Where a job without a start begins: on its required date while Now has
// not passed it (a blank one has), otherwise today; at the time of day
// RequestedTiming reads as, otherwise Now's.
struct BookingStart {
    QDate Date;
    QTime Time;
};
BookingStart DefaultBookingStart(const QDate &RequiredDate, const QString &RequestedTiming, const QDateTime &Now);

// The time of day a requested-timing text holds ("13:30", "1:30 PM",
// "13:30:00"); invalid when it holds none.
QTime RequestedTimeOfDay(const QString &RequestedTiming);

// "Book In" of the job: each schedulable task without an allocation gets
// the default employee at the task's own times, and the header becomes
// "Booked In", all in one unit of work. With no default employee while a
// task needs one, nothing is written and the answer is the message to
// show; blank once booked.
QString BookJobIn(const QString &OrderNumber);

// The job's tasks laid out from its start (ORDERSTARTDATE at
// ORDERSTARTTIME) and its duration written from their total: "Minutes"
// under an hour, else "Hours". The total in minutes.
qint64 CalculateJobEnd(const QString &OrderNumber);

class TfrmJobBooking : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobBooking(QWidget *parent = nullptr);
    static common::RecordScreenSpec jobBookingSpec();

    // Shown for the order: the list goes to it and the Detail page shows.
    void openOn(const QString &OrderNumber);

    db::SqlDataSet *qryDetailLines_ = nullptr;
    QPushButton *btnCalculate = nullptr;
    QPushButton *btnBookIn = nullptr;
    QPushButton *btnClearBooking = nullptr;
    QPushButton *btnDisplayJobCalendar = nullptr;
    QPushButton *btnClose = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void formShow() override;
    void recordShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildButtons();
    void detailEntered();
    void calculateClick();
    void bookInClick();
    void clearBookingClick();
    QString orderNumber() const;
    void reloadTasks();

    bool m_mouseBookIn = false;
    bool m_detailLoaded = false;
    bool m_entryCheckQueued = false;
};

TfrmJobBooking *OpenJobBookingScreen();

} // namespace jobs
