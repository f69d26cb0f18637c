#pragma once
// "Assembly Order Creation": how a new assembly order is made, from the
// item's bill of material (a version) or as a copy of another order,
// optionally for another item.

#include "production/assemblycreation.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace production {

class TfrmNewAssemblyOrder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewAssemblyOrder(QWidget *parent = nullptr);

    NewAssemblyAnswers answers() const;
    // Create's checks; the refusal's message is shown and its field focused.
    void btnCreateClick();
    void ItemCodeChanged();
    void VersionChanged();
    void ModeChanged();

    QLineEdit *edtOrderNumber = nullptr;
    QDateEdit *edtOrderDate = nullptr;
    QDateEdit *edtRequiredDate = nullptr;
    QLineEdit *edtItemCode = nullptr;
    QLineEdit *edtQty = nullptr;
    QLabel *lblItemDescription = nullptr;
    QLabel *lblItemUnit = nullptr;
    QLineEdit *edtVersion = nullptr;
    QLabel *lblVersionStatus = nullptr;
    QLabel *lblNoBill = nullptr;
    QRadioButton *rbFromBill = nullptr;
    QRadioButton *rbCopy = nullptr;
    QLineEdit *edtCopyOrder = nullptr;
    QLineEdit *edtCopyQty = nullptr;
    QCheckBox *chbxUseNewCode = nullptr;
    QLineEdit *edtNewItemCode = nullptr;
    QPushButton *btnCreate = nullptr;

private:
    bool m_automatic = true;
};

// Shows the dialog modally; true when Create accepted the input, the
// answers then in Answers.
bool ShowNewAssemblyOrder(NewAssemblyAnswers &Answers, QWidget *Parent = nullptr);

} // namespace production
