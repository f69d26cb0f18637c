#pragma once
// The two dialogs that start deliveries: "Create Deliveries" (for one order,
// a range of sales orders or a job order's task) and "Create Next Delivery"
// (the required date the next delivery reaches to).

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace sales {

struct DeliveryCriteria {
    bool single = true;
    QString fromOrder, toOrder, taskName, customer;
    QString orderClass = QStringLiteral("Sales Order");
    QDate toDate, fromDate;
};

class TfrmNewDelivery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewDelivery(QWidget *parent = nullptr);
    // The radio rules for the class and single or range.
    void updateControls();
    void btnOKClick();

    ui::TButtonEdit *edtCustomer = nullptr;
    ui::TTypedDateTimeEdit *edtFromDate = nullptr;
    ui::TTypedDateTimeEdit *edtToDate = nullptr;
    ui::TButtonEdit *edtFromOrder = nullptr;
    ui::TButtonEdit *edtToOrder = nullptr;
    ui::TButtonEdit *edtTaskName = nullptr;
    QLabel *lblFromOrder = nullptr;
    QRadioButton *rbSalesOrder = nullptr;
    QRadioButton *rbJobOrder = nullptr;
    QRadioButton *rbSingle = nullptr;
    QRadioButton *rbRange = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void refuse(const QString &Message, QWidget *Field);
};

// Shows "Create Deliveries" modally with Criteria; true when "Create" was
// pressed and the entries passed, Criteria then holding them. Preset: the
// screen was opened for Criteria.fromOrder (of Criteria.orderClass).
bool AskNewDeliveryCriteria(DeliveryCriteria &Criteria, bool Preset);

class TfrmNextDelivery : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNextDelivery(QWidget *parent = nullptr);
    ui::TTypedDateTimeEdit *edtUpToDate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// True on OK, with the date as edited.
bool AskNextDeliveryDate(QDate &UpTo);

} // namespace sales
