#pragma once
// "Credit Options": a reversal of the whole invoice, or a direct credit of
// lines picked from it (offered unless the credit is restricted to a
// reversal, and then proposed).

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace invoicing {

class TfrmCreditOptions : public QDialog {
    Q_OBJECT
public:
    // Restriction 1: the reversal only.
    explicit TfrmCreditOptions(int Restriction, QWidget *parent = nullptr);
    QRadioButton *rbReversal = nullptr;
    QRadioButton *rbDirectCredit = nullptr;
    QPushButton *btnGenerate = nullptr;
    QPushButton *btnCancel = nullptr;
    // 1 reversal, 2 direct credit.
    int chosenOption() const;
};

// Shows "Credit Options" modally; true with the option on "Generate
// Credit", false (Option untouched) on "Cancel".
bool ChooseCreditOption(int Restriction, int &Option);

} // namespace invoicing
