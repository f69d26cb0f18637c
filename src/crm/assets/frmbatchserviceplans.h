#pragma once
// "Batch Entry - Service Plans": a service plan turned into planned
// services of one customer asset. Choosing a plan shows its lines (each a
// service due some days or months on) and counts them from today; the
// date, and the lines themselves, may be changed before "Create Lines from
// Selected Service Plan" writes one planned service (CUSTASSETSCHEDULE,
// not confirmed, no reminder sent) per line. The services of one plan are
// written together or not at all: a failure leaves none of them, shows why
// and keeps the dialog open.
//
//     if (crm::ShowBatchServicePlans(asset, customer))
//         reopenThePlannedServicing();

#include <QDate>
#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TButtonEdit;
class TDBDateEdit;
class TDBEdit;
class TGridDBTableView;
}

namespace crm {

// The planned date of a plan line: PlanDate plus AmountOfTime days when
// TimeUnit is "Days", otherwise PlanDate advanced by AmountOfTime calendar
// months, keeping the day of the month or taking the month's last day
// when it is shorter (31 January + 1 month is the last day of February).
QDate PlannedServiceDate(const QDate &PlanDate, const QString &TimeUnit, int AmountOfTime);

class TfrmBatchServicePlans : public QDialog {
    Q_OBJECT
public:
    // The customer is the asset's; the plan's services need the asset only.
    TfrmBatchServicePlans(const QString &AssetName, const QString &Customer, QWidget *parent = nullptr);
    ~TfrmBatchServicePlans() override;

    // True once the lines were created.
    bool Result = false;

    // The selection: ServicePlanCode, ServicePlanDescription, PlanDate.
    db::MemTable *tblServicePlan_ = nullptr;
    // The plan's lines: RecId, TimeUnit, AmountOfTime, JobType, TemplateCode.
    db::MemTable *tblPlanLines_ = nullptr;
    ui::TButtonEdit *edtServicePlanCode = nullptr;
    ui::TDBEdit *edtServicePlanDescription = nullptr;
    ui::TDBDateEdit *edtPlanDate = nullptr;
    QGroupBox *grpPlanSchedule = nullptr;
    ui::TGridDBTableView *DBPlanView = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

    // The lines of the plan chosen replace those shown; the plan counts
    // from today.
    void ServicePlanCodeChange();
    // Writes one planned service per line, all in one unit of work, then
    // closes; on a failure nothing is written and the dialog stays.
    void btnCreateClick();
    // Removes the grid's current line (Ctrl+Delete in the grid).
    void deleteCurrentLine();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_assetName;
    int m_nextRecId = 1;
};

// Modal; true when "Create Lines from Selected Service Plan" created the
// lines, false after "Cancel", on closing, and at once while the dialog is
// shown already.
bool ShowBatchServicePlans(const QString &AssetName, const QString &Customer);

void RegisterBatchServicePlansScreen();

} // namespace crm
