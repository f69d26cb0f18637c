#pragma once
// "Labour Mapping Matrix": which cost centres labour goes to, chosen by the
// site, category, departments, labour code, job type and employee.

#include "invoicing/frmsalesmapping.h"

namespace invoicing {

class TfrmLabourMatrix : public TMappingMatrixScreen {
    Q_OBJECT
public:
    explicit TfrmLabourMatrix(QWidget *parent = nullptr);
};

void ShowLabourMappingMatrix();

} // namespace invoicing
