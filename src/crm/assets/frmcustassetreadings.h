#pragma once
// "Customer Asset Readings ": the meter readings of each customer asset,
// newest first within each reading name, as usage billing reads them. A new
// reading is dated today, goes at the top of the grid and takes its type
// from the asset's reading name as soon as the name is chosen.

#include "crm/assets/frmcustassetreadingnames.h"

namespace crm {

class TfrmCustAssetReadings : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustAssetReadings();

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void acAddExecute() override;

private:
    void takeTypeFromName(db::DataSet &entry);
};

void ShowCustAssetReadings(const QString &AssetID);

} // namespace crm
