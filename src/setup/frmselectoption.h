#pragma once
// "Select Option": before job orders are made from service requirements the
// user chooses one job order per requirement or one per customer and job
// type.

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace setup {

class TfrmSelectOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectOption(QWidget *parent = nullptr);

    // "OK" with a choice made; "Please select an option" without one.
    void btnOKClick();
    // Set by "OK" with a choice.
    bool Accepted = false;
    // 0 when the single-order choice is ticked, 1 otherwise.
    int Choice() const;

    QRadioButton *rbSingle = nullptr;
    QRadioButton *rbGrouped = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

inline const QString kSelectAnOption = QStringLiteral("Please select an option");

// Shows the choice modally: true when accepted; Choice is 0 for single job
// orders and 1 for grouped ones (also when cancelled without the single
// choice ticked).
bool SelectJobCreationMode(int &Choice);
// The same dialog by the name the service orders call it by.
bool ShowSelectOption(int &Option);

} // namespace setup
