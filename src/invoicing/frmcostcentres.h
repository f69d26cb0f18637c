#pragma once
// "Cost Centres": the system's names for ledger accounts, each with the
// accounting package's ledger code. An "InActive" centre leaves the list
// unless "Include In-Active Status" is ticked, and is no longer offered
// where a cost centre is picked.

#include "common/recordscreen.h"

namespace invoicing {

// The checks before a cost centre is saved; the first that fails throws
// core::RecordRefused.
void CheckCostCentreBeforePost(db::DataSet &Entry);

class TfrmCostCentres : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCostCentres(QWidget *parent = nullptr);
    ~TfrmCostCentres() override;

private:
    common::RecordScreenSpec costCentresSpec();
};

void ShowCostCentres();

} // namespace invoicing
