#pragma once
// "Customer Hazards": the hazards met at a customer's premises, each a
// hazard code or group (common/hazardrows.h) for the whole customer or for
// one of its additional addresses ("Address Name"). A typed address name
// must be one of the customer's, in any letter case, and is kept as it is
// stored; an emptied one makes the hazard the whole customer's again.

#include "common/frmsubform.h"

#include <memory>

namespace common {
class HazardRows;
}

namespace ui {
struct ButtonEditorItem;
}

namespace crm {

class TfrmCustomerHazards : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustomerHazards();
    ~TfrmCustomerHazards() override;

private:
    std::unique_ptr<common::HazardRows> m_hazards;
    std::unique_ptr<ui::ButtonEditorItem> m_addressEditor;
};

// Modal; an open one is only brought to the front.
void ShowCustomerHazards(const QString &Customer);

} // namespace crm
