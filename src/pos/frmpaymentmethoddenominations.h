#pragma once
// "Payment Method Denominations": the notes and coins of each payment
// method that a till holds and the end of day counts. The list shows the
// methods (read only); the Detail page the focused method's denominations,
// edited in their grid.

#include "common/recordscreen.h"

namespace pos {

class TfrmPaymentMethodDenominations : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmPaymentMethodDenominations(QWidget *parent = nullptr);
    ~TfrmPaymentMethodDenominations() override;

    db::SqlDataSet *qryDenominations_ = nullptr;
    // The Detail page (the denominations of the method).
    QWidget *tsDetail = nullptr;

    void updateActions() override;

signals:
    void closed();

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;
};

// Opens the screen modally (brought to the front when it is open).
void ShowPaymentMethodDenominations();

} // namespace pos
