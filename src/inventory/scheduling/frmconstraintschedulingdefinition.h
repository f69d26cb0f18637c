#pragma once
// "Constraint Scheduling": the definition of the scheduling run (one row of
// SCHEDULEDEFINITION for the company) and the way into a schedule: a new
// one is initialised and its orders reviewed, the last planned one opened
// on the board, or the last firm one brought back as the working schedule
// first.

#include <QDate>
#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class SqlDataSet;
}

namespace inventory {

// The stored words of the schedule style.
inline const QString kNewSchedule = QStringLiteral("New Schedule");
inline const QString kPlannedSchedule = QStringLiteral("Planned Schedule");
inline const QString kFirmSchedule = QStringLiteral("Firm Schedule");

// The horizon a new schedule proposes: Today plus HorizonDays days, a
// week when the setting is 0 or missing.
QDate NewScheduleHorizon(const QDate &Today, int HorizonDays);
// Why OK may not go on with these dates ("" when it may). The firm window
// is only looked at while the firm schedule is included; a missing firm
// date counts as one too early.
QString CheckScheduleDefinitionDates(bool IncludeFirm, const QDate &ScheduleFrom, const QDate &FirmFrom,
                                     const QDate &FirmTo);

// Ran as a schedule run answered; when it did not finish, the wait message
// is hidden and the reason the run gave (refused, failed or cancelled) shown.
bool ScheduleRunFinished(bool Ran, const QString &Error);

class TfrmConstraintSchedulingDefinition : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConstraintSchedulingDefinition(bool ViewOnly, QWidget *parent = nullptr);

    db::SqlDataSet *qryScheduleDefinition_ = nullptr;
    QGroupBox *rgScheduleStyle = nullptr;
    QRadioButton *rbNewSchedule = nullptr;
    QRadioButton *rbPlannedSchedule = nullptr;
    QRadioButton *rbFirmSchedule = nullptr;
    QGroupBox *gbOptions = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The definition reopened, its style reset to "Planned Schedule" and
    // stored at once (a new row appended when there is none).
    void FormShow();
    // The style chosen in the group.
    void ScheduleStyleChanged(const QString &Style);
    void acOKExecute();

private:
    void followSiteCheck();
    void showStyle(const QString &Style);
    QString chosenStyle() const;
    bool m_viewOnly = false;
    bool m_showing = false;
};

// Shows the dialog modally; with ViewOnly the definition in use is only
// looked at.
void ShowConstraintSchedulingDefinition(bool ViewOnly);
// The registry entries of the definition and the orders screen.
void RegisterConstraintSchedulingDefinition();

} // namespace inventory
