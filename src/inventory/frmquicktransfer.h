#pragma once
// "Quick Transfer": stock moved between places in a few steps. The user
// names where stock comes from and where it goes and, optionally, a code
// to look for; the database fills a work list of the matching stock rows
// (CREATE_QUICKTRANSFER), the user enters the quantities, and the
// database turns the list into transfers (GENERATE_TRANSFERFROMQUICK).

#include "platform/ui/screenform.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class TButtonEdit;
}

namespace inventory {

inline constexpr char kNoTransferCreated[] = "No Transfer Created";

class TfrmQuickTransfer : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmQuickTransfer(QWidget *parent = nullptr);

    ui::TButtonEdit *edtFromWarehouse = nullptr;
    ui::TButtonEdit *edtFromLocation = nullptr;
    ui::TButtonEdit *edtToWarehouse = nullptr;
    ui::TButtonEdit *edtToLocation = nullptr;
    QLineEdit *edtSearchCode = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnPrefill = nullptr;
    QPushButton *btnTransfer = nullptr;
    QToolButton *btnRelated = nullptr;
    QPushButton *btnClose = nullptr;
    db::SqlDataSet *qryQuickTransfer_ = nullptr;
    ui::TGrid *cxGridLines = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;

    // The work list shown (0 until the first prefill).
    qint64 quickTransferId() const { return m_listId; }

    // "Prefill Transfer List" (and Enter in "Search Code").
    void Prefill();
    // "Transfer Items".
    void TransferItems();
    // "Close": the work list goes, then the window.
    void CloseScreen();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLines();
    qint64 m_listId = 0;
};

// The open routine: the one window, brought to the front when open.
void ShowQuickTransfer();

} // namespace inventory
