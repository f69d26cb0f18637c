#pragma once
// "Financial Cutoff Dates": the dates before which the firm's closed
// periods take no more transactions, and the check of the customer
// invoicing date that invoices and payments pass before they are written.

#include <QDate>
#include <QDialog>
#include <QPointer>

class QPushButton;

namespace db {
class SqlDataSet;
class Transaction;
}

namespace invoicing {

inline const QString kCustomerCutoffRefused =
    QStringLiteral("Sorry - The date is before the cut-off date for Customer Invoicing & Payments");

// The customer invoicing cut-off, read in Transaction (the company's read
// transaction when none); invalid when none is set.
QDate CustomerInvoicingCutoff(db::Transaction *Transaction = nullptr);
// kCustomerCutoffRefused when Date lies before that cut-off, else empty.
QString CustomerCutoffRefusal(const QDate &Date);

class TfrmCutoffDates : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCutoffDates(QWidget *parent = nullptr);
    db::SqlDataSet *qryCutoffs_ = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;

    // Escape asks as closing does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closingAllowed();
};

// The open routine: modal, an open dialog only brought forward.
void ShowCutoffDates();
// Registers "ShowAgingPeriods", "ShowStatementPeriods", "ShowCutoffDates",
// "ShowCustomerAging" and "ShowSpecificEmailText".
void RegisterAgingScreens();

} // namespace invoicing
