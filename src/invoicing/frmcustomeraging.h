#pragma once
// "Customer Aging": the options of one aging run, the run itself in the
// database, and the output "Customer Aging" over its results. Each run has
// its own options row; its results carry that row's key, so users running
// the aging at the same time each print their own figures.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
class SqlDataSet;
}

namespace invoicing {

inline const QString kCustomerAgingOutput = QStringLiteral("Customer Aging");

// Deletes the current user's earlier options rows of the aging with their
// results (another user's are left alone), in its own committed work.
void ClearOwnCustomerAging(db::Database &Database);
// Fills the results of options row AgingId through CREATE_CUSTOMERAGINGBYSITE,
// in its own committed work. CustomerMode: 0 all, 1 one customer, 2 the
// customers billed to Customer.
void CreateCustomerAgingBySite(db::Database &Database, qint64 AgingId, int CustomerMode, const QString &Customer);

class TfrmCustomerAging : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomerAging(QWidget *parent = nullptr);
    db::SqlDataSet *qryAging_ = nullptr;
    QCheckBox *chbxSpecificCustomer = nullptr;
    QGroupBox *gbCustomer = nullptr;
    QRadioButton *rbSpecificCustomer = nullptr;
    QRadioButton *rbBillingCustomer = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void updateEnabling();
    void btnPrintClick();
};

// The open routine: this user's earlier runs emptied, the dialog shown
// modally (an open one only brought forward).
void ShowCustomerAging();

} // namespace invoicing
