#pragma once
// "Batch Entry - Templates": the tasks of a job template, picked and scaled
// here, copied into an existing job order in one step by the template copy
// of job creation. A task whose name the job already has joins that task
// or is renamed on the way; a cancelled rename skips that task only.
//
//     if (jobs::ShowBatchTemplates(number, customer, orderDate))
//         reloadTheJob();

#include "jobs/jobservices.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TButtonEdit;
class TDBEdit;
class TGridDBTableView;
} // namespace ui

namespace jobs {

inline const QString kSelectAtLeastOneLine = QStringLiteral("Please select at least one line");

class TfrmBatchTemplates : public QDialog {
    Q_OBJECT
public:
    TfrmBatchTemplates(const QString &OrderNumber, const QString &Customer, const QDateTime &OrderDate,
                       QWidget *parent = nullptr);

    // True once "Create Lines from Selected Contents" passed its selection
    // check.
    bool Result = false;

    db::MemTable *tblTemplateData_ = nullptr;
    db::MemTable *tblTemplatetasks_ = nullptr;
    ui::TButtonEdit *edtTemplateCode = nullptr;
    ui::TDBEdit *edtTemplateDescription = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnClearAll = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

    void ListCodeChange();
    // "Select All Tasks" (All) and "De-Select All Tasks".
    void btnCheckAllClick(bool All);
    void btnCreateClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    QString m_orderNumber;
    QString m_customer;
    QDateTime m_orderDate;
    bool m_configuredByTask = false;
};

} // namespace jobs
