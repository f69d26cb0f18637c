#pragma once
// "Hazards": the hazard codes that customers, items and jobs attach, each
// with its location, risk level, notes and how its risk is controlled. An
// "Instruction" is guidance with no risk to control: its "Risk Control"
// page is hidden. The screen keeps its own keys (Insert, Ctrl+S, Escape,
// Delete) rather than the company's screen preparation.

#include "common/recordscreen.h"

namespace crm {

class TfrmHazardMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmHazardMaster(QWidget *parent = nullptr);
    ~TfrmHazardMaster() override;

    // The "Risk Control" page is shown (for a risk level but "Instruction").
    bool riskControlShown() const;

private:
    static common::RecordScreenSpec hazardSpec();
};

void ShowHazardMaster();

} // namespace crm
