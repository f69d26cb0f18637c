#pragma once
// "Prefill Job Issues": the options an issue batch is seeded with from its
// job's planned lines (which lines, and whether purchased lines or none
// get their outstanding quantity), the job and the date of the rows.

#include "jobs/jobservices.h"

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

namespace jobs {

class TfrmJobIssuesPrefill : public QDialog {
    Q_OBJECT
public:
    TfrmJobIssuesPrefill(const QString &OrderNumber, bool ShowAllOptions, QWidget *parent = nullptr);

    void btnOKClick();
    void FormShow();
    void OrderNumberChange();
    void optionsChange();
    // False refuses the typed task (Error saying why); it comes back as
    // stored.
    bool TaskNameValidate(QString &Task, QString &Error);
    void TaskNameButtonClick();

    TJobIssuesPrefill Result;
    db::MemTable *tblPrefill_ = nullptr;
    ui::TButtonEdit *edtOrderNumber = nullptr;
    QLabel *lblDescription = nullptr;
    QRadioButton *rbAllLines = nullptr;
    QRadioButton *rbSingleTask = nullptr;
    QRadioButton *rbWithZero = nullptr;
    QRadioButton *rbAll = nullptr;
    ui::TButtonEdit *edtTaskName = nullptr;
    QDateEdit *dteLineDate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    QString m_orderNumber;
};

} // namespace jobs
