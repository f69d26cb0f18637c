#pragma once
// "Change Task Name": a name for a task that is free within its job. A blank
// name or one the job already has (whatever its letter case, as the task
// key compares) is refused inside the dialog.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jobs {

class TfrmChangeTaskName : public QDialog {
    Q_OBJECT
public:
    TfrmChangeTaskName(const QString &OrderNumber, const QString &OldName, QWidget *parent = nullptr);
    QLabel *lblOldName = nullptr;
    QLineEdit *edtTaskName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void okClicked();
    QString m_orderNumber;
};

} // namespace jobs
