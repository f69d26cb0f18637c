#pragma once
// "Item Hazards": the hazard codes or hazard groups of an item. A row's
// description and notes are copied from its code (HAZARDMASTER) or group
// (HAZARDGROUPS, which has no notes) unless the row overrides them; only
// an overriding row may have them typed (common/hazardrows.h).

#include "items/subforms/frmitemsubform.h"

#include <memory>

namespace common {
class HazardRows;
}

namespace items {

class TfrmItemHazards : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemHazards();
    ~TfrmItemHazards() override;

    // The row's description and notes from its code or group, unless it
    // overrides them.
    void FillHazardDescription(db::DataSet &entry);

private:
    std::unique_ptr<common::HazardRows> m_hazards;
};

// Modal; an open one is only brought to the front.
void ShowItemHazards(const QString &ItemCode);

} // namespace items
