#pragma once
// "Hazard Groups": named bundles of hazard codes, so that one row attaches
// a whole group. A group's name is unique in any letter case; each line
// names a hazard code and shows the hazard's description.

#include "common/recordscreen.h"

namespace crm {

// The check before a group is saved: a new group may not take the name of
// another in any letter case (throws core::RecordRefused).
void CheckHazardGroupBeforePost(db::DataSet &Entry);

class TfrmHazardGroups : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmHazardGroups(QWidget *parent = nullptr);
    ~TfrmHazardGroups() override;

private:
    static common::RecordScreenSpec groupSpec();
};

void ShowHazardGroups();

} // namespace crm
