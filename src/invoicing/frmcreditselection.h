#pragma once
// "Credit Lines Selection": the lines of an invoice's credit template that
// a direct credit may take (never catalogue lines), ticked one by one or
// all at once; each tick is stored at once. "Accept Selected Lines" has the
// database make the credit of the ticked lines.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTableWidget;

namespace invoicing {

class TfrmCreditSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCreditSelection(const QString &InvoiceNumber, QWidget *parent = nullptr);
    QGroupBox *gbLines = nullptr;
    QTableWidget *grdLines = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;
    // The credit made, blank when none.
    QString creditNumber() const { return m_creditNumber; }

private:
    void loadLines();
    void storeSelected(int Row);
    void selectAll(bool Selected);
    void acceptSelected();
    QString m_invoiceNumber;
    QString m_creditNumber;
    bool m_loading = false;
};

// Shows "Credit Lines Selection" modally; the new credit's number, blank
// when none was made.
QString SelectCreditLines(const QString &InvoiceNumber);

} // namespace invoicing
