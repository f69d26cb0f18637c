#pragma once
// "Cost Centre Transactions": one request row of the cost-centre
// transactions report (its dates, cost centre group or cost centre and
// detail), posted by "Print" and read by the report by its REPORTID.

#include <QDialog>

class QPushButton;

namespace db {
class SqlDataSet;
}

namespace invoicing {

class TfrmCostCentreTrans : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCostCentreTrans(QWidget *parent = nullptr);

    db::SqlDataSet *qryMasterEntry_ = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCancel = nullptr;

    // Posts the request and runs the report on it, then closes.
    void btnPrintClick();
};

void ShowCostCentreTransactions();

} // namespace invoicing
