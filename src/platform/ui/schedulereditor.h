#pragma once
// The scheduler's standard event editor ("Event", objectName
// "SchedulerEventEditor"): subject, location, label, start, finish, all
// day, resources, reminder, show time as and message. It edits values, not
// the source: the screen that opens it writes what comes back. A screen
// with an editor of its own installs it in TScheduler::eventEditor, and
// TScheduler::editEvent opens that one instead.
//
// The program may install an editor class of its own, derived from the
// standard one, for every scheduler (setSchedulerEventEditorClass). Its two
// steps are virtual: loadEventValues puts the values into the controls
// (after construction, changes then marking nothing), saveEventValues puts
// the controls back into the values on OK (false keeps the editor open).
// Every change of a control marks the editor modified, the label's through
// labelChanged; the values are kept only when the editor closes with OK
// modified, and closing it otherwise with changes asks whether to keep them.

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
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
    // The event's custom fields by name, as its storage maps them; a name
    // the storage has no field for is absent.
    QVariantMap custom;
};

// A custom field of the values; a name the storage has no field for
// throws std::runtime_error naming it.
QVariant customFieldValue(const TSchedulerEventValues &values, const QString &name);
void setCustomFieldValue(TSchedulerEventValues &values, const QString &name, const QVariant &value);

class TSchedulerEventEditor : public QDialog {
    Q_OBJECT
public:
    // Resources offered: the scheduler's, in their arranged order. The
    // controls are empty until loadEvent.
    TSchedulerEventEditor(const TScheduler &scheduler, const TSchedulerEventValues &values, QWidget *parent = nullptr);
    // The values as loaded, and after OK as saved.
    TSchedulerEventValues values() const { return m_values; }
    // Runs the load step; nothing it changes marks the editor modified.
    void loadEvent();
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }
    bool isLoading() const { return m_loading; }

    QLineEdit *edtSubject = nullptr, *edtLocation = nullptr;
    QComboBox *cbxLabel = nullptr, *cbxShowTimeAs = nullptr;
    QDateTimeEdit *edtStart = nullptr, *edtFinish = nullptr;
    QCheckBox *chbxAllDay = nullptr, *chbxReminder = nullptr;
    QSpinBox *sedtReminderMinutes = nullptr;
    QListWidget *clbResources = nullptr;
    QPlainTextEdit *memMessage = nullptr;

    void accept() override;
    // Closing without OK: with changes, asks whether to keep them.
    void reject() override;

protected:
    virtual void loadEventValues();
    virtual bool saveEventValues();
    // A control changed: marks the editor modified (not while loading).
    void markModified();
    virtual void labelChanged();
    TSchedulerEventValues &eventValues() { return m_values; }
    // The form rows, and the row of the end time (its widgets side by
    // side), where a derived editor adds its own.
    QFormLayout *layFields = nullptr;
    QHBoxLayout *layFinishRow = nullptr;

private:
    void allDayToggled(bool on);
    TSchedulerEventValues m_values;
    bool m_modified = false, m_loading = false;
};

// The editor class every scheduler opens without an editor of its own in
// its slot: it makes the editor (not yet loaded) for the values. Empty:
// the standard one.
using SchedulerEventEditorClass =
    std::function<TSchedulerEventEditor *(const TScheduler &, const TSchedulerEventValues &, QWidget *)>;
void setSchedulerEventEditorClass(SchedulerEventEditorClass editorClass);
bool hasSchedulerEventEditorClass();

} // namespace ui
