#pragma once
// "POS Payment Calculator": the count of one payment method's notes and
// coins for the opening float or the closing balance of an end of day.
// Each quantity is stored as it is entered; the database works out the
// value of the row, and the sum of the rows is the counted amount.

#include "platform/db/decimal.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace pos {

// The display mask of the till's amounts: the currency symbol of the
// format settings in front of the value.
QString PosCurrencyMask();

class TfrmPOSPaymentCalculator : public QDialog {
    Q_OBJECT
public:
    TfrmPOSPaymentCalculator(int EndOfDayNumber, const QString &PaymentMethod, const QString &OpeningOrClosing,
                             QWidget *parent = nullptr);

    int EndOfDayNumber = 0;
    QString PaymentMethod, OpeningOrClosing;

    db::SqlDataSet *qryPaymentCalc_ = nullptr;
    ui::TGrid *cxGridCalc = nullptr;
    ui::TGridDBTableView *DBViewCalc = nullptr;
    QLabel *lblTotalCaption = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The sum of the rows' values as shown now.
    db::Money total() const;
    // Posts a pending row and closes with the count confirmed.
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    void showTotal();
    void postPending();
};

// Counts the denominations of that end of day, method and side. True when
// the count was confirmed with OK; Total is then the sum of the rows (0
// with none). Cancel leaves Total as it was.
bool ShowPOSPaymentCalculator(db::Money &Total, int EndOfDayNumber, const QString &PaymentMethod,
                              const QString &OpeningOrClosing, QWidget *Parent = nullptr);
// The calculator while it is open (tests answer it).
TfrmPOSPaymentCalculator *frmPOSPaymentCalculator();

} // namespace pos
