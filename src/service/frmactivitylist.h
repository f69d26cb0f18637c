#pragma once
// "Activity Events": the events of the activity calendar (ACTIVITYMASTER)
// as a plain list and a Detail page: what the event is (type, status,
// description, place), when (start, finish, all day), with whom (a
// customer's, supplier's or employee's contact, or a prospect or other
// typed freely, with phone, mobile and e-mail), the resources taking part,
// the message, completion and the additional fields. Ticking resources
// keeps the event's resource keys, and after each save the reminder rows of
// its resources (crm/calendar/activityreminders.h), in step.

#include "common/recordscreen.h"

#include <QColor>
#include <QDateTime>
#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
}

namespace service {

// The colour as the scheduler stores it (red in the low byte, then green,
// then blue), and back.
int SchedulerColourNumber(const QColor &Colour);
QColor SchedulerColour(int Number);
// The event type shown for a stored colour: the first label of that
// colour, the first label when none has it.
int EventLabelOfColour(const QVariant &Stored);

// A new event's values at Now: from Now for 30 minutes, busy, type 0, not
// complete.
void ActivityEventDefaults(db::DataSet &Entry, const QDateTime &Now);
// An all-day event: from 0:00 of its start date to 0:00 of the next day.
void MakeAllDayEvent(db::DataSet &Entry);
// The contact types that pick their contact (and so take its company).
bool ContactTypePicksContact(const QString &ContactType);

class TfrmActivityList : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmActivityList(QWidget *parent = nullptr);
    ~TfrmActivityList() override;

    // --- components
    QComboBox *cbxEventType = nullptr;
    QComboBox *cbxEventStatus = nullptr;
    QCheckBox *chbxAllDay = nullptr;
    QListWidget *clbResources = nullptr;
    ui::TButtonEdit *edtContactName = nullptr;
    QWidget *edtCompany = nullptr;

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool validateEntry(db::DataSet &entry) override;
    void acCancelExecute() override;

private:
    common::RecordScreenSpec activitySpec();
    void buildEventCombos();
    void buildResources();
    void buildContactName();
    void fillResources();
    void resourcesChanged();
    void allDayClicked();
    void showAllDay();
    void showContactType(bool userChange);
    void pickContact();
    void showEventCombos();

    std::unique_ptr<ui::ButtonEditorItem> m_contactItem;
    bool m_showing = false;
    bool m_inserted = false;
    bool m_applyingResources = false;
};

// The screen, or the open one brought to the front.
void ShowActivityList();

} // namespace service
