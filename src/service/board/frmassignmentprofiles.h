#pragma once
// "Assignment Profiles": the named configurations the assignment board runs
// under: which bookings and resources it offers, how far back and forward
// it looks, its three time-scale buttons, its warnings and displays, and
// the include/exclude conditions that narrow the work it offers. A
// profile's name is unique in any letter case and fixed once saved. The
// notes area holds the profile's notes and its "Conditions"; while
// "Conditions" shows, the strip's commands work on the conditions.

#include "common/recordscreen.h"

#include <memory>

class QTabWidget;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
}

namespace service {

// The check before a profile is saved (throws core::RecordRefused): a
// name must be entered, and a new profile may not take the name of another
// in any letter case.
void CheckAssignmentProfileBeforePost(db::DataSet &Entry);
// A new profile's values: every inclusion, warning and display on, a week
// back and a month forward, the three scale buttons and "1" the default.
void AssignmentProfileDefaults(db::DataSet &Entry);
// The lookup the value of a condition of that type is picked from (the
// type in any letter case); 0 for a type without one.
int ConditionValueLookup(const QString &ConditionType);

class TfrmAssignmentProfiles : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmAssignmentProfiles(QWidget *parent = nullptr);
    ~TfrmAssignmentProfiles() override;

    db::SqlDataSet *conditions() const { return detailRows(0); }
    ui::TGridDBTableView *conditionsView() const { return detailRowsView(0); }
    bool conditionsShown() const;

    QTabWidget *pcNotes = nullptr;
    QWidget *tsNotes = nullptr;
    QWidget *tsConditions = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void acAddExecute() override;

private:
    common::RecordScreenSpec profileSpec();
    void buildConditionValueCell();
    void pickConditionValue(ui::TButtonEdit &Edit);
    std::unique_ptr<ui::ButtonEditorItem> m_conditionValue;
};

// The screen, or the open one brought to the front.
void ShowAssignmentProfiles();

} // namespace service
