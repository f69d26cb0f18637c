#pragma once
// The scheduler's standard event editor ("Event", objectName
// "SchedulerEventEditor"): subject, location, label, start, finish, all
// day, resources, reminder, show time as and message. It edits values, not
// the source: the screen that opens it writes what comes back. A screen
// with an editor of its own installs it in TScheduler::eventEditor, and
// TScheduler::editEvent opens that one instead.

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace ui {

class TScheduler;

struct TSchedulerEventValues {
    QString caption, location, message;
    QDateTime start, finish;
    // From 0:00 of the start's day to 0:00 of the day after the last.
    bool allDay = false;
    QColor labelColour; // one of eventLabels(); invalid: the first
    QList<QVariant> resourceKeys;
    bool reminder = false;
    int reminderMinutes = 15;
    int state = 2; // eventStateCaptions(): 0 free … 3 out of office
};

class TSchedulerEventEditor : public QDialog {
    Q_OBJECT
public:
    // Resources offered: the scheduler's, in their arranged order.
    TSchedulerEventEditor(const TScheduler &scheduler, const TSchedulerEventValues &values, QWidget *parent = nullptr);
    TSchedulerEventValues values() const;

    QLineEdit *edtSubject = nullptr, *edtLocation = nullptr;
    QComboBox *cbxLabel = nullptr, *cbxShowTimeAs = nullptr;
    QDateTimeEdit *edtStart = nullptr, *edtFinish = nullptr;
    QCheckBox *chbxAllDay = nullptr, *chbxReminder = nullptr;
    QSpinBox *sedtReminderMinutes = nullptr;
    QListWidget *clbResources = nullptr;
    QPlainTextEdit *memMessage = nullptr;

    void accept() override;

private:
    void allDayToggled(bool on);
    TSchedulerEventValues m_values;
};

} // namespace ui
