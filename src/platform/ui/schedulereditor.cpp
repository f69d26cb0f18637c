/*
 * Shows the values of a scheduler event in a modal dialog and gives them back to the caller only
 * when the user accepts a change. TScheduler::editEventValues is the entry: it picks an editor,
 * has it load, runs it and copies the result out. The editor works on its own copy, m_values,
 * which loadEvent spreads over the controls and accept gathers up again through saveEventValues.
 * Two flags steer this: m_loading keeps the load's own signals from counting as edits, and
 * m_modified decides both the question asked on closing and whether the result is used.
 */
#include "platform/ui/schedulereditor.h"

#include "platform/ui/eventlabels.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/scheduler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace ui {

namespace {

// Turns a resource key into text so that keys of different variant types compare equal: the
// integer 5 and the string "5" both give "5". An invalid or null key gives an empty string.
QString keyOf(const QVariant &key)
{
    return key.isValid() && !key.isNull() ? key.toString() : QString();
}

} // namespace

QVariant customFieldValue(const TSchedulerEventValues &values, const QString &name)
{
    const auto it = values.custom.constFind(name);
    if (it == values.custom.constEnd())
        throw std::runtime_error(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    return *it;
}

// Overwrites an existing entry and never inserts one, so the set of names in the map stays as the
// caller built it.
void setCustomFieldValue(TSchedulerEventValues &values, const QString &name, const QVariant &value)
{
    const auto it = values.custom.find(name);
    if (it == values.custom.end())
        throw std::runtime_error(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    *it = value;
}

namespace {

// The one slot shared by all schedulers. Being a function-local static it is built on first use,
// so it can be filled even while other static objects are still being initialised.
SchedulerEventEditorClass &editorClass()
{
    static SchedulerEventEditorClass installed;
    return installed;
}

} // namespace

// Replaces whatever was installed before; an empty function brings the standard editor back. It
// affects editors opened later, not one already on screen.
void setSchedulerEventEditorClass(SchedulerEventEditorClass cls)
{
    editorClass() = std::move(cls);
}

bool hasSchedulerEventEditorClass()
{
    return bool(editorClass());
}

// Builds the controls and their connections but loads no values. Loading is a separate call
// because it goes through the virtual loadEventValues, and a virtual call made from this
// constructor would not reach a derived class's override.
TSchedulerEventEditor::TSchedulerEventEditor(const TScheduler &scheduler, const TSchedulerEventValues &values,
                                             QWidget *parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("SchedulerEventEditor"));
    setWindowTitle(QStringLiteral("Event"));
    auto *outer = new QVBoxLayout(this);
    layFields = new QFormLayout();
    QFormLayout *form = layFields;
    outer->addLayout(form);
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edtSubject = new QLineEdit(this);
    form->addRow(QStringLiteral("Subject:"), named(edtSubject, "edtSubject"));
    edtLocation = new QLineEdit(this);
    form->addRow(QStringLiteral("Location:"), named(edtLocation, "edtLocation"));
    cbxLabel = new QComboBox(this);
    // The row of an entry equals its index in eventLabels(); loading and saving the label both
    // rely on this, so no other entry may be put before or between them.
    for (int i = 0; i < int(eventLabels().size()); ++i) {
        QPixmap swatch(12, 12);
        swatch.fill(eventLabels().at(i).colour);
        cbxLabel->addItem(QIcon(swatch), eventLabels().at(i).caption);
    }
    form->addRow(QStringLiteral("Label:"), named(cbxLabel, "cbxLabel"));
    edtStart = new QDateTimeEdit(this);
    edtStart->setCalendarPopup(true);
    edtFinish = new QDateTimeEdit(this);
    edtFinish->setCalendarPopup(true);
    form->addRow(QStringLiteral("Start time:"), named(edtStart, "edtStart"));
    layFinishRow = new QHBoxLayout();
    layFinishRow->addWidget(named(edtFinish, "edtFinish"), 1);
    form->addRow(QStringLiteral("End time:"), layFinishRow);
    chbxAllDay = new QCheckBox(QStringLiteral("All day event"), this);
    form->addRow(QString(), named(chbxAllDay, "chbxAllDay"));
    clbResources = new QListWidget(this);
    clbResources->setMaximumHeight(110);
    // orderedResources() yields indexes into resources(), not resources. Each item carries its
    // resource's key under Qt::UserRole, from which loading finds the items to tick and saving
    // collects the keys.
    for (int r : scheduler.orderedResources()) {
        const TSchedulerResource &resource = scheduler.resources().at(r);
        auto *item = new QListWidgetItem(resource.name, clbResources);
        item->setData(Qt::UserRole, resource.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the unticked state has to
        // be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    form->addRow(QStringLiteral("Resource(s):"), named(clbResources, "clbResources"));
    auto *reminderRow = new QHBoxLayout();
    chbxReminder = new QCheckBox(QStringLiteral("Reminder"), this);
    chbxReminder->setObjectName(QStringLiteral("chbxReminder"));
    sedtReminderMinutes = new QSpinBox(this);
    sedtReminderMinutes->setObjectName(QStringLiteral("sedtReminderMinutes"));
    // From 0 up to 14 days, that is 20160 minutes. The spin box clamps what it is given, so a
    // loaded value of 30000 would show as 20160.
    sedtReminderMinutes->setRange(0, 14 * 24 * 60);
    sedtReminderMinutes->setSuffix(QStringLiteral(" minutes"));
    reminderRow->addWidget(chbxReminder);
    reminderRow->addWidget(sedtReminderMinutes);
    form->addRow(QString(), reminderRow);
    connect(chbxReminder, &QCheckBox::toggled, sedtReminderMinutes, &QWidget::setEnabled);
    cbxShowTimeAs = new QComboBox(this);
    cbxShowTimeAs->addItems(eventStateCaptions());
    form->addRow(QStringLiteral("Show time as:"), named(cbxShowTimeAs, "cbxShowTimeAs"));
    memMessage = new QPlainTextEdit(this);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    outer->addWidget(memMessage, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chbxAllDay, &QCheckBox::toggled, this, [this](bool on) { allDayToggled(on); });
    // Every change of the user's marks the editor; the label's as the
    // editor class decides.
    const auto changed = [this] { markModified(); };
    // The change signals are connected after the lists are filled, so adding the entries above
    // does not reach these handlers.
    connect(edtSubject, &QLineEdit::textChanged, this, changed);
    connect(edtLocation, &QLineEdit::textChanged, this, changed);
    // Tests m_loading itself because labelChanged is virtual: an override is thus called only for
    // changes made outside loading, even if it does more than mark the editor.
    connect(cbxLabel, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            labelChanged();
    });
    connect(edtStart, &QDateTimeEdit::dateTimeChanged, this, changed);
    connect(edtFinish, &QDateTimeEdit::dateTimeChanged, this, changed);
    connect(chbxAllDay, &QCheckBox::toggled, this, changed);
    connect(clbResources, &QListWidget::itemChanged, this, changed);
    connect(chbxReminder, &QCheckBox::toggled, this, changed);
    connect(sedtReminderMinutes, &QSpinBox::valueChanged, this, changed);
    connect(cbxShowTimeAs, &QComboBox::currentIndexChanged, this, changed);
    connect(memMessage, &QPlainTextEdit::textChanged, this, changed);
    resize(460, 520);
}

void TSchedulerEventEditor::loadEvent()
{
    m_loading = true;
    // The guard clears the flag on every way out, including an exception from an override, for
    // instance one thrown by customFieldValue. Otherwise later edits would go unnoticed by
    // markModified.
    const auto done = qScopeGuard([this] { m_loading = false; });
    loadEventValues();
    m_modified = false;
}

void TSchedulerEventEditor::loadEventValues()
{
    const TSchedulerEventValues &values = m_values;
    edtSubject->setText(values.caption);
    edtLocation->setText(values.location);
    int label = 0;
    // Compares rgb(), which leaves out alpha. A colour that matches no label falls back to row 0,
    // and if two labels share a colour the later one wins. The isValid() test matters because an
    // invalid QColor reads as black and could match a black label.
    for (int i = 0; i < int(eventLabels().size()); ++i)
        if (values.labelColour.isValid() && eventLabels().at(i).colour.rgb() == values.labelColour.rgb())
            label = i;
    cbxLabel->setCurrentIndex(label);
    edtStart->setDateTime(values.start);
    edtFinish->setDateTime(values.finish);
    QStringList held;
    for (const QVariant &k : values.resourceKeys)
        held << keyOf(k);
    for (int i = 0; i < clbResources->count(); ++i) {
        QListWidgetItem *item = clbResources->item(i);
        // Matches by key text rather than by variant, so the event's keys and the scheduler's may
        // differ in type.
        item->setCheckState(held.contains(keyOf(item->data(Qt::UserRole))) ? Qt::Checked : Qt::Unchecked);
    }
    chbxReminder->setChecked(values.reminder);
    sedtReminderMinutes->setValue(values.reminderMinutes);
    // Needed besides the toggled connection: the box starts unticked, so setChecked(false) emits
    // nothing and the minutes would stay enabled.
    sedtReminderMinutes->setEnabled(values.reminder);
    // Keeps an out-of-range state on a real row: with four captions, 7 becomes 3 and -1 becomes 0.
    cbxShowTimeAs->setCurrentIndex(qBound(0, values.state, int(eventStateCaptions().size()) - 1));
    memMessage->setPlainText(values.message);
    // Set last: an all-day event shows its days only.
    chbxAllDay->setChecked(values.allDay);
    allDayToggled(values.allDay);
}

void TSchedulerEventEditor::markModified()
{
    if (!m_loading)
        m_modified = true;
}

void TSchedulerEventEditor::labelChanged()
{
    markModified();
}

// Switches both fields between date only and date with time. The times it sets emit
// dateTimeChanged, which marks the editor modified unless it is loading.
void TSchedulerEventEditor::allDayToggled(bool on)
{
    const QString format = on ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm AP");
    edtStart->setDisplayFormat(format);
    edtFinish->setDisplayFormat(format);
    if (on) {
        // The days shown are the days the event covers: the last is the
        // day before its finish at 0:00.
        edtStart->setTime(QTime(0, 0));
        if (edtFinish->time() == QTime(0, 0) && edtFinish->date() > edtStart->date())
            edtFinish->setDate(edtFinish->date().addDays(-1));
        edtFinish->setTime(QTime(0, 0));
    }
}

// Writes straight into m_values, field by field. This version always succeeds; an override can
// return false, and accept then puts the earlier values back.
bool TSchedulerEventEditor::saveEventValues()
{
    TSchedulerEventValues &v = m_values;
    v.caption = edtSubject->text();
    v.location = edtLocation->text();
    v.message = memMessage->toPlainText();
    v.allDay = chbxAllDay->isChecked();
    if (v.allDay) {
        v.start = edtStart->date().startOfDay();
        // The field holds the last day covered, while the stored finish is exclusive: 1 May to 3
        // May is saved as 1 May 0:00 to 4 May 0:00. startOfDay() gives the first moment that
        // exists on a day, even where a clock change skips midnight.
        v.finish = edtFinish->date().addDays(1).startOfDay();
    } else {
        v.start = edtStart->dateTime();
        v.finish = edtFinish->dateTime();
    }
    // The first label is none: the scheduler's default colour.
    const int label = cbxLabel->currentIndex();
    // Row 2 stores the colour of eventLabels().at(2); row 0, or no row at all (-1), stores an
    // invalid colour.
    v.labelColour = label > 0 && label < int(eventLabels().size()) ? eventLabels().at(label).colour : QColor();
    v.resourceKeys.clear();
    // Stores the keys as the scheduler supplied them, with their variant type, not the text used
    // for matching.
    for (int i = 0; i < clbResources->count(); ++i)
        if (clbResources->item(i)->checkState() == Qt::Checked)
            v.resourceKeys << clbResources->item(i)->data(Qt::UserRole);
    v.reminder = chbxReminder->isChecked();
    v.reminderMinutes = sedtReminderMinutes->value();
    v.state = cbxShowTimeAs->currentIndex();
    return true;
}

void TSchedulerEventEditor::accept()
{
    // Works out both ends the same way saveEventValues does, but before anything is written, so a
    // refused range leaves m_values untouched. Equal start and finish times are accepted.
    const QDateTime start = chbxAllDay->isChecked() ? edtStart->date().startOfDay() : edtStart->dateTime();
    const QDateTime finish = chbxAllDay->isChecked() ? edtFinish->date().addDays(1).startOfDay() : edtFinish->dateTime();
    if (finish < start) {
        messageBox(QStringLiteral("The end time you entered occurs before the start time."), MsgKind::Warning);
        return;
    }
    // A step that could not save keeps the editor, and the values it had.
    const TSchedulerEventValues before = m_values;
    // An override may have written some fields before it returned false, hence the full copy taken
    // first.
    if (!saveEventValues()) {
        m_values = before;
        return;
    }
    // The label alone may have changed: OK keeps it too.
    if (before.labelColour != m_values.labelColour)
        m_modified = true;
    QDialog::accept();
}

// Qt also comes here for Esc and for the window's close button, so the question covers those as
// well as Cancel.
void TSchedulerEventEditor::reject()
{
    if (m_modified) {
        const int answer = messageBox(QStringLiteral("Do you wish to save pending changes?"), MsgKind::Confirmation,
                                      BtnYes | BtnNo | BtnCancel);
        if (answer == mrYes) {
            // Takes the same path as OK, so the range check or a failed save can still keep the
            // dialog open.
            accept();
            return;
        }
        // Only No goes on to discard the changes; Cancel returns to the dialog with the edits
        // intact.
        if (answer != mrNo)
            return;
    }
    QDialog::reject();
}

bool TScheduler::editEventValues(TSchedulerEventValues &values)
{
    // The scheduler's own slot comes first and its answer is passed on as it is; the modified test
    // below does not apply to it.
    if (eventEditor)
        return eventEditor(values);
    // The installed class comes next, then the standard editor. The unique_ptr deletes the dialog
    // on return, well before the parent window would, and Qt then removes it from the parent's
    // children.
    std::unique_ptr<TSchedulerEventEditor> editor(editorClass() ? editorClass()(*this, values, window())
                                                                : new TSchedulerEventEditor(*this, values, window()));
    editor->loadEvent();
    // Kept only when closed with OK and something changed.
    if (editor->exec() != QDialog::Accepted || !editor->isModified())
        return false;
    // The only write to the caller's values on this path: closing without OK, or OK with nothing
    // modified, leaves them as they were and returns false.
    values = editor->values();
    return true;
}

} // namespace ui
