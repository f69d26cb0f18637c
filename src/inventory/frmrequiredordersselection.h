#pragma once
// "Create Required Orders Filtering": what the required-orders screen is
// to list (the kind of supply, a date, a supplier, an item, a site), with
// how many requirements of each kind there are.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class MemTable;
}

namespace inventory {

// The filter record's fields on an empty table.
void DefineRequiredOrdersFilter(db::MemTable &Table);

class TfrmRequiredOrdersSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRequiredOrdersSelection(QWidget *parent = nullptr);
    ~TfrmRequiredOrdersSelection() override;
    // The first refusal of the filter as entered, blank when it passes.
    QString refusal() const;
    // The filter as one row of Target (its fields defined here).
    void copyTo(db::MemTable &Target) const;

    QLabel *lblLatestDate = nullptr;
    QLabel *lblPurchaseCount = nullptr;
    QLabel *lblAssemblyCount = nullptr;
    QLabel *lblTransferCount = nullptr;
    QCheckBox *chbxUpToDate = nullptr;
    QDateEdit *edtUpToDate = nullptr;
    QComboBox *cbxReqFor = nullptr;
    QGroupBox *gbPurchase = nullptr;
    QCheckBox *chbxSingleSupplier = nullptr;
    QLineEdit *edtSupplier = nullptr;
    QCheckBox *chbxPOSpecificSite = nullptr;
    QLineEdit *edtPOSiteName = nullptr;
    QGroupBox *gbAssembly = nullptr;
    QCheckBox *chbxSingleItem = nullptr;
    QLineEdit *edtItemCode = nullptr;
    QCheckBox *chbxAOSpecificSite = nullptr;
    QLineEdit *edtAOSiteName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void reqForChanged();
    void updateEnabling();
    void okClicked();
};

// Shows the dialog; on OK Target holds the filter row and the answer is
// true.
bool ShowRequiredOrdersSelection(db::MemTable &Target);
// The dialog is showing.
bool RequiredOrdersSelectionOpen();

} // namespace inventory
