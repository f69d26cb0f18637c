#pragma once
// "Inventory and WIP Value": stock, job work in progress or assembly work
// in progress valued by the database as at a date, then the matching
// valuation report run. Each attachment's figures are its own.

#include <QDialog>

class QDateEdit;
class QPushButton;

namespace invoicing {

// The procedure that prepares the inventory valuation for the item rules'
// valuation style: blank for a style that prepares nothing.
QString InventoryValuationProcedure(const QString &ValuationStyle);

class TfrmInventoryWIPValue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInventoryWIPValue(QWidget *parent = nullptr);

    QDateEdit *edtAsAtDate = nullptr;
    QPushButton *btnInventoryValue = nullptr;
    QPushButton *btnJobWIP = nullptr;
    QPushButton *btnAssemblyWIP = nullptr;

    // Prepares with Procedure (none when blank) as at the date shown, the
    // wait form up meanwhile, then runs Report and closes.
    void printValuation(const QString &Procedure, const QString &Report);
};

void ShowInventoryWipValue();

} // namespace invoicing
