#pragma once
// "Prefill Assembly Issues": the order (and optionally one of its steps)
// whose outstanding planned quantities seed an issue batch, and the date
// of the lines. The receipt batch's dialog is the same form without the
// step (frmassyreceiptsprefill.h).

#include "production/assemblybatches.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class MemTable;
}
namespace ui {
class TButtonEdit;
}

namespace production {

class TfrmAssyIssuesPrefill : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssyIssuesPrefill(QWidget *parent = nullptr);

    void btnCreateClick();
    void OrderNumberChange();
    void optionsChange();
    // False refuses the typed step (Error saying why); it comes back as
    // stored.
    bool StepNameValidate(QString &Step, QString &Error);
    void StepNameButtonClick();

    TAssyIssuesPrefill Answer;
    db::MemTable *tblPrefill_ = nullptr;
    ui::TButtonEdit *edtOrderNumber = nullptr;
    QLabel *lblDescription = nullptr;
    QRadioButton *rbAllLines = nullptr;
    QRadioButton *rbSingleStep = nullptr;
    ui::TButtonEdit *edtStepName = nullptr;
    QDateEdit *dteLineDate = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // WithSteps false: the order and the date only.
    TfrmAssyIssuesPrefill(bool WithSteps, QWidget *parent);

private:
    QString orderNumber() const;
    bool m_withSteps = true;
};

// The dialog shown modally; Prefill's Result false when it was cancelled.
void ShowAssyIssuesPrefill(TAssyIssuesPrefill &Prefill);

} // namespace production
