#pragma once
// "Style Template Matrix": the rules the mobile product chooses a data
// sheet's style template by (kind of sheet, job type, customer, supplier,
// employee), kept in one editable grid.

#include "platform/ui/screenform.h"

#include <QPointer>

namespace ui {
class TGridDBTableView;
}

namespace service {

class TfrmServiceSheetMatrix : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmServiceSheetMatrix(QWidget *parent = nullptr);
    ~TfrmServiceSheetMatrix() override;

    db::SqlDataSet *qryMatrix_ = nullptr;
    ui::TGridDBTableView *DBMatrixView = nullptr;

    void updateActions() override;
};

void ShowServiceSheetMatrix();

} // namespace service
