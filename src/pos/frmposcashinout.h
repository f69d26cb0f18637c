#pragma once
// "Cash In & Cash Out": one movement of cash into or out of a till without
// a sale (a drop to the office, change brought back, a pay-in, a petty-cash
// pay-out), entered as a new POSCASHINANDOUT row. The end of day takes the
// station's rows into its balances.

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <functional>

class QPushButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TDBEdit;
}

namespace pos {

class TfrmPOSCashInOut : public QDialog {
    Q_OBJECT
public:
    TfrmPOSCashInOut(const QString &Site, const QString &Station, const QString &Operator,
                     const QString &TransactionType, QWidget *parent = nullptr);

    QString Site, Station, Operator, TransactionType;

    db::SqlDataSet *qryCashInOut_ = nullptr;
    ui::TDBEdit *edtTransactionType = nullptr;
    ui::TDBEdit *edtCashAmount = nullptr;
    ui::TDBEdit *edtReason = nullptr;
    QAction *acAccept = nullptr;
    QAction *acBack = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnBack = nullptr;

    // The new row with its type, site, operator and station.
    void appendEntry();
    // Posts the row and closes; a refused post keeps the screen open with
    // what was typed.
    void acAcceptExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;
};

// The row's date and time are the clock's at the post, whatever they held.
void StampCashTransaction(db::DataSet &Entry, const QDateTime &Now);

// The workstation clock the entries are stamped from; a test sets its own.
// An empty function gives the system clock back.
void SetCashInOutClock(std::function<QDateTime()> Clock);

// Creates the screen for one movement of that type, shows it modally and
// frees it.
void ShowPOSCashInOut(const QString &Site, const QString &Station, const QString &Operator,
                      const QString &TransactionType);
// The screen while it is open (tests answer it).
TfrmPOSCashInOut *frmPOSCashInOut();
void RegisterPOSCashInOut();

} // namespace pos
