#pragma once
// "Item Code Creation": before the item master starts a new item it asks
// for the item's code and whether the item is made from scratch or copied
// from another item, and for a copy which of the other item's data to take
// along. The dialog only gathers and checks the answers; the item master
// makes the item. When the company numbers its items, the next number is
// proposed and cannot be changed.

#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class MemTable;
}

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBEdit;
}

namespace items {

class TfrmNewItemCode : public QDialog {
    Q_OBJECT
public:
    // AutoCode: the company numbers items; ProposedCode is the next number.
    TfrmNewItemCode(bool AutoCode, const QString &ProposedCode, QWidget *parent = nullptr);
    ~TfrmNewItemCode() override;

    // "Create": the new code must be free (any letter case) and given; a
    // copy needs the code to copy from. Accepts and closes when all is well.
    void btnOKClick();
    // Switches between "Create Item From Scratch" and "Copy Item from
    // another ".
    void setCopyMode(bool copy);
    bool copyMode() const;

    // The record of the answers: NewItemCode, CopiedFromItemCode,
    // IncCustPricing, IncSuppPricing, IncAddOnSales, IncForecast.
    db::MemTable *tblNew_ = nullptr;

    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QGroupBox *grpScratch = nullptr;
    QGroupBox *grpCopy = nullptr;
    ui::TDBEdit *edtNewCode = nullptr;
    ui::TButtonEdit *edtCopyFromCode = nullptr;
    ui::TDBEdit *edtCopyNewCode = nullptr;
    ui::TDBCheckBox *chbxIncCustPricing = nullptr;
    ui::TDBCheckBox *chbxIncSuppPricing = nullptr;
    ui::TDBCheckBox *chbxIncAddOnSales = nullptr;
    ui::TDBCheckBox *chbxIncForecast = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    // The message; the focus goes to the edit with its text selected.
    void refuse(const QString &message, QWidget *edit);
    bool m_autoCode = false;
};

// The answers of the dialog.
struct NewItemCodeAnswer {
    bool Accepted = false;
    QString NewItemCode;
    QString CopiedFromItemCode;
    bool IncCustPricing = false;
    bool IncSuppPricing = false;
    bool IncAddOnSales = false;
    bool IncForecast = false;
};

// Shows the dialog modally, proposing the next automatic code when the
// item rules number items (ITEMRULES.AUTOITEMCODE). Accepted is true when
// the user pressed "Create" and the checks passed; the other answers are
// given either way.
NewItemCodeAnswer AskNewItemCode();

} // namespace items
