#pragma once
// The back office's follow-up of what the till sold but did not hand over:
// "POS Deliveries" (sale lines to deliver later), "POS Pickups" (sale lines
// the customer collects later) and "POS Workshop" (work done on the
// customer's goods). One list-and-detail screen, TfrmPOSFollowUps, made in
// three kinds that differ in the rows listed, the fields the user may edit
// and the tables written:
//
// - deliveries and pickups list the lines of POSRETAIL_VIEW of their
//   delivery mode ("Deliver", "Pickup"); a save writes the line by its
//   SYSUNIQUEID and, on the deliveries screen, the sale's delivery address
//   and contact in the same unit of work;
// - the workshop lists and edits the workshop sales (POSHEADER) that are
//   still open: never an invoiced, voided or signed-out one.
//
// Finished rows are hidden (the list condition "StatusExclude") until the
// box above the list is ticked. Ticking the finished box of a row
// ("Goods Delivered", "Goods Picked Up", "Work Finished") saves the row at
// once.

#include "common/recordscreen.h"

class QPushButton;

namespace pos {

enum class FollowUpKind { Deliveries, Pickups, Workshop };

class TfrmPOSFollowUps : public common::TRecordScreen {
    Q_OBJECT
public:
    FollowUpKind kind() const { return m_kind; }
    QPushButton *btnClose = nullptr;

protected:
    TfrmPOSFollowUps(FollowUpKind Kind, QWidget *parent);
    void fieldChanged(db::Field &field) override;
    // The rows come from the till: none is added or deleted here.
    void acAddExecute() override {}
    void acDeleteExecute() override {}

private:
    static common::RecordScreenSpec followUpSpec(FollowUpKind Kind);
    FollowUpKind m_kind;
};

class TfrmPOSDeliveries : public TfrmPOSFollowUps {
    Q_OBJECT
public:
    explicit TfrmPOSDeliveries(QWidget *parent = nullptr) : TfrmPOSFollowUps(FollowUpKind::Deliveries, parent) {}
};

class TfrmPOSPickups : public TfrmPOSFollowUps {
    Q_OBJECT
public:
    explicit TfrmPOSPickups(QWidget *parent = nullptr) : TfrmPOSFollowUps(FollowUpKind::Pickups, parent) {}
};

class TfrmPOSWorkshop : public TfrmPOSFollowUps {
    Q_OBJECT
public:
    explicit TfrmPOSWorkshop(QWidget *parent = nullptr) : TfrmPOSFollowUps(FollowUpKind::Workshop, parent) {}
};

// Open the screen, or bring the open one to the front.
void ShowPOSDeliveries();
void ShowPOSPickups();
void ShowPOSWorkshop();
// The open screens (null when closed).
TfrmPOSDeliveries *frmPOSDeliveries();
TfrmPOSPickups *frmPOSPickups();
TfrmPOSWorkshop *frmPOSWorkshop();

// The statement of a kind's list, its condition on finished rows aside.
QString FollowUpListSql(FollowUpKind Kind);
// The condition "StatusExclude" of a kind's list: unfinished rows only.
QString FollowUpUnfinishedCondition(FollowUpKind Kind);

void RegisterPosFollowUpScreens();

} // namespace pos
