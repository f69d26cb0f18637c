#pragma once
// "Bills of Material Creation": how a new bill comes into being, from
// scratch (optionally from a routing template), as a copy of another
// item's bill, or as a new version of the bill selected on the screen (made
// by the database when Create is pressed).
//
// Settings: ASSEMBLYRULES.SETUPUSED (the template is offered only then).

#include "production/bomcreation.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TButtonEdit;
}

namespace production {

class TfrmNewBOM : public QDialog {
    Q_OBJECT
public:
    TfrmNewBOM(const QString &SelectedBill, const QString &SelectedVersion, QWidget *parent = nullptr);

    // What the chosen option hands back.
    NewBOMAnswers answers() const;
    // Create's checks; a refusal's message is shown and its field focused.
    void btnCreateClick();
    void OptionChanged();

    ui::TButtonEdit *edtItemCode = nullptr;
    ui::TButtonEdit *edtTemplate = nullptr;
    ui::TButtonEdit *edtCopyItem = nullptr;
    QLineEdit *edtSelectedBill = nullptr;
    QLineEdit *edtSelectedVersion = nullptr;
    QLineEdit *edtNewVersion = nullptr;
    QLineEdit *edtVersionDescription = nullptr;
    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QRadioButton *rbVersion = nullptr;
    QPushButton *btnCreate = nullptr;

private:
    bool m_setupUsed = false;
};

// Shows the dialog modally for the bill selected on the screen; true when
// Create succeeded, its answers then in Answers.
bool ShowNewBOM(const QString &SelectedBill, const QString &SelectedVersion, NewBOMAnswers &Answers,
                QWidget *Parent = nullptr);

} // namespace production
