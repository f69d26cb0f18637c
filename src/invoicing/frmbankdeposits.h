#pragma once
// The bank deposits screen: a batch of received customer payments and
// customer deposits taken to the bank together. Only money banked "Using
// Bank Deposit" to the batch's account and in no batch yet is offered on
// "Payments Selection"; the database stamps what a batch takes, keeps its
// amount and refuses anything banked twice or into another account.

#include "documents/documentscreen.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace db {
class MemTable;
class Transaction;
}

namespace documents {
class TSelectionPage;
}

namespace invoicing {

class TfrmBankDeposits : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmBankDeposits(QWidget *parent = nullptr);

    // "Payments Selection" built again for the batch shown: its payments,
    // then its deposits, none ticked; nothing for a "Banked" batch.
    void fillSelection();
    // "Update Selected Payments": the ticked rows into the batch in one
    // unit of work; false when nothing was written.
    bool btnUpdateSelectedClick();
    // "Update Status to 'Banked'".
    void acUpdateBankedExecute();
    // The deposit slip of the batch (the list's row on the list page, the
    // one shown elsewhere) to Device: 1 print, 3 e-mail, 5 screen.
    void printSlip(int Device);

    db::MemTable *tblSelection_ = nullptr;
    db::SqlDataSet *qryHistory_ = nullptr;
    documents::TSelectionPage *selectionPage = nullptr;
    QLabel *lblSelectionAccount = nullptr;
    QLabel *lblSelectedTotal = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnUpdateSelected = nullptr;
    ui::TAction *acUpdateBanked = nullptr;
    ui::TAction *acPrintSlip = nullptr;
    ui::TAction *acPrintSlipDirect = nullptr;
    ui::TAction *acEmailSlip = nullptr;
    ui::TAction *acScreenSlip = nullptr;

    void updateActions() override;

protected:
    void pageChangedTo(QWidget *Page) override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static documents::DocumentScreenSpec bankSpec();
    void buildSelectionPage();
    void showSelectedTotal();
    int batchNumber() const;
    bool banked() const;
    bool m_hasRows = false;
};

// What the screen's selection does without a widget: the table's columns
// (SelectLine and the BANKDEPOSITTRANS fields); its rows for the account,
// payments then deposits, unticked, read in Read; the ticked rows written
// into the batch in Transaction, each as the database stamps and counts it.
void DefineBankDepositSelection(db::MemTable &Table);
void FillBankDepositSelection(db::MemTable &Table, const QString &Account, db::Transaction *Read);
void WriteBankDepositRows(db::Transaction &Transaction, int BankingNumber, db::MemTable &Table);

// The open routine, without arguments.
void ShowBankDeposits();
// Registers "ShowBankDeposits".
void RegisterBankDepositScreens();

inline const QString kDepositSlip = QStringLiteral("Deposit Slip");
inline const QString kUpdateBanked = QStringLiteral("Update Status to 'Banked'");

} // namespace invoicing
