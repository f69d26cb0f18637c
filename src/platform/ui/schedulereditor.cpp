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
#include <QVBoxLayout>

namespace ui {

namespace {

QString keyOf(const QVariant &key)
{
    return key.isValid() && !key.isNull() ? key.toString() : QString();
}

} // namespace

TSchedulerEventEditor::TSchedulerEventEditor(const TScheduler &scheduler, const TSchedulerEventValues &values,
                                             QWidget *parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("SchedulerEventEditor"));
    setWindowTitle(QStringLiteral("Event"));
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    outer->addLayout(form);
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edtSubject = new QLineEdit(values.caption, this);
    form->addRow(QStringLiteral("Subject:"), named(edtSubject, "edtSubject"));
    edtLocation = new QLineEdit(values.location, this);
    form->addRow(QStringLiteral("Location:"), named(edtLocation, "edtLocation"));
    cbxLabel = new QComboBox(this);
    int label = 0;
    for (int i = 0; i < int(eventLabels().size()); ++i) {
        QPixmap swatch(12, 12);
        swatch.fill(eventLabels().at(i).colour);
        cbxLabel->addItem(QIcon(swatch), eventLabels().at(i).caption);
        if (values.labelColour.isValid() && eventLabels().at(i).colour.rgb() == values.labelColour.rgb())
            label = i;
    }
    cbxLabel->setCurrentIndex(label);
    form->addRow(QStringLiteral("Label:"), named(cbxLabel, "cbxLabel"));
    edtStart = new QDateTimeEdit(values.start, this);
    edtStart->setCalendarPopup(true);
    edtFinish = new QDateTimeEdit(values.finish, this);
    edtFinish->setCalendarPopup(true);
    form->addRow(QStringLiteral("Start time:"), named(edtStart, "edtStart"));
    form->addRow(QStringLiteral("End time:"), named(edtFinish, "edtFinish"));
    chbxAllDay = new QCheckBox(QStringLiteral("All day event"), this);
    form->addRow(QString(), named(chbxAllDay, "chbxAllDay"));
    clbResources = new QListWidget(this);
    clbResources->setMaximumHeight(110);
    QStringList held;
    for (const QVariant &k : values.resourceKeys)
        held << keyOf(k);
    for (int r : scheduler.orderedResources()) {
        const TSchedulerResource &resource = scheduler.resources().at(r);
        auto *item = new QListWidgetItem(resource.name, clbResources);
        item->setData(Qt::UserRole, resource.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(held.contains(keyOf(resource.key)) ? Qt::Checked : Qt::Unchecked);
    }
    form->addRow(QStringLiteral("Resource(s):"), named(clbResources, "clbResources"));
    auto *reminderRow = new QHBoxLayout();
    chbxReminder = new QCheckBox(QStringLiteral("Reminder"), this);
    chbxReminder->setObjectName(QStringLiteral("chbxReminder"));
    chbxReminder->setChecked(values.reminder);
    sedtReminderMinutes = new QSpinBox(this);
    sedtReminderMinutes->setObjectName(QStringLiteral("sedtReminderMinutes"));
    sedtReminderMinutes->setRange(0, 14 * 24 * 60);
    sedtReminderMinutes->setSuffix(QStringLiteral(" minutes"));
    sedtReminderMinutes->setValue(values.reminderMinutes);
    sedtReminderMinutes->setEnabled(values.reminder);
    reminderRow->addWidget(chbxReminder);
    reminderRow->addWidget(sedtReminderMinutes);
    form->addRow(QString(), reminderRow);
    connect(chbxReminder, &QCheckBox::toggled, sedtReminderMinutes, &QWidget::setEnabled);
    cbxShowTimeAs = new QComboBox(this);
    cbxShowTimeAs->addItems(eventStateCaptions());
    cbxShowTimeAs->setCurrentIndex(qBound(0, values.state, int(eventStateCaptions().size()) - 1));
    form->addRow(QStringLiteral("Show time as:"), named(cbxShowTimeAs, "cbxShowTimeAs"));
    memMessage = new QPlainTextEdit(values.message, this);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    outer->addWidget(memMessage, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Set last: an all-day event shows its days only.
    chbxAllDay->setChecked(values.allDay);
    allDayToggled(values.allDay);
    connect(chbxAllDay, &QCheckBox::toggled, this, [this](bool on) { allDayToggled(on); });
    resize(460, 520);
}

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

TSchedulerEventValues TSchedulerEventEditor::values() const
{
    TSchedulerEventValues v = m_values;
    v.caption = edtSubject->text();
    v.location = edtLocation->text();
    v.message = memMessage->toPlainText();
    v.allDay = chbxAllDay->isChecked();
    if (v.allDay) {
        v.start = edtStart->date().startOfDay();
        v.finish = edtFinish->date().addDays(1).startOfDay();
    } else {
        v.start = edtStart->dateTime();
        v.finish = edtFinish->dateTime();
    }
    // The first label is none: the scheduler's default colour.
    const int label = cbxLabel->currentIndex();
    v.labelColour = label > 0 && label < int(eventLabels().size()) ? eventLabels().at(label).colour : QColor();
    v.resourceKeys.clear();
    for (int i = 0; i < clbResources->count(); ++i)
        if (clbResources->item(i)->checkState() == Qt::Checked)
            v.resourceKeys << clbResources->item(i)->data(Qt::UserRole);
    v.reminder = chbxReminder->isChecked();
    v.reminderMinutes = sedtReminderMinutes->value();
    v.state = cbxShowTimeAs->currentIndex();
    return v;
}

void TSchedulerEventEditor::accept()
{
    const TSchedulerEventValues v = values();
    if (v.finish < v.start) {
        messageBox(QStringLiteral("The end time you entered occurs before the start time."), MsgKind::Warning);
        return;
    }
    QDialog::accept();
}

bool TScheduler::editEventValues(TSchedulerEventValues &values)
{
    if (eventEditor)
        return eventEditor(values);
    TSchedulerEventEditor editor(*this, values, window());
    if (editor.exec() != QDialog::Accepted)
        return false;
    values = editor.values();
    return true;
}

} // namespace ui
