#pragma once
// "Job Values": a job's money and time position in one place. The list
// holds the job orders in the order they were made ("Closed" ones only
// with "Include Closed Status"); the Detail page shows one job's planned,
// invoiced and projected cost and price with their margins, its cost and
// hours against the plan with their completion, and its work in progress.
// The database keeps every stored figure; the screen derives the
// percentages beside them (jobvaluerules.h) and, when completion is
// estimated at job level, lets the user override the completion of cost
// and hours and projects them from that estimate. Nothing else is edited.

#include "common/recordscreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jobs {

class TfrmJobValues : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobValues(QWidget *parent = nullptr);
    static common::RecordScreenSpec jobValuesSpec();

    // The order number the screen was opened with (blank from the menu).
    void openOn(const QString &OrderNumber);
    // "Invoice Schedule": the job's invoices.
    void btnInvoiceScheduleClick();
    // The override boxes and estimated fields as the estimating level and
    // the flags allow.
    void UpdateEstimateEditing();
    // The derived values of the job shown.
    void ShowDerivedValues();
    bool IsJobLevelEstimating() const { return m_jobLevel; }

    QPushButton *btnInvoiceSchedule = nullptr;
    QLabel *lblCustomer = nullptr;
    // The derived values, read-only.
    QLineEdit *edtPlannedMarginPercent = nullptr;
    QLineEdit *edtPlannedMarginPercentInv = nullptr;
    QLineEdit *edtCostVariancePercent = nullptr;
    QLineEdit *edtPriceVariancePercent = nullptr;
    QLineEdit *edtPlannedMarginPercentProjected = nullptr;
    QLineEdit *edtPlannedMarginPercentProjInv = nullptr;
    QLineEdit *edtPriceVariancePercentProjected = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;

private:
    void buildValueGroups();
    void overrideChanged(const QString &Side);
    void estimateChanged(const QString &Side);

    QString m_orderNumber;
    bool m_jobLevel = false;
    bool m_changingOverride = false;
};

// "ShowJobValues": the open screen brought to the front (nothing else), or
// opened, on the job when it is listed.
void ShowJobValues(const QString &OrderNumber);
// The open screen, or null.
TfrmJobValues *JobValuesScreen();
void RegisterJobValuesScreen();

} // namespace jobs
