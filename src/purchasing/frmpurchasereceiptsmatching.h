#pragma once
// "Purchase Receipts": the posted receipts a supplier invoice batch may
// still match, one row per receipt with a box to tick; 'OK' (or a double
// click) hands back the ticked receipts in the list's order.

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TGridDBTableView;
}

namespace purchasing {

class TfrmPurchaseReceiptsMatching : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPurchaseReceiptsMatching(const QString &Supplier, QWidget *parent = nullptr);

    // The ticked receipts, after 'OK'.
    const QStringList &chosenReceipts() const { return m_chosen; }

    void SelectAll(bool Selected);
    void btnOKClick();

    db::MemTable *tblReceipts_ = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QString m_supplier;
    QStringList m_chosen;
    bool m_listed = false;
};

// Opens the dialog for the supplier's receipts; true after 'OK', with the
// ticked receipt numbers added to ReceiptNumbers. Any other close: false,
// nothing added.
bool SelectReceiptsForMatching(const QString &Supplier, QStringList &ReceiptNumbers);

} // namespace purchasing
