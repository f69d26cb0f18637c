#pragma once
// "Service Plans": the plans a customer asset is serviced under. A plan's
// lines say which job type, built from which job template, is due how many
// days or months after the asset is created. A plan's code is unique in
// any letter case and fixed once saved.

#include "common/recordscreen.h"

namespace service {

// The check before a plan is saved (throws core::RecordRefused): a new plan
// may not take the code of another (the same, then in any letter case).
void CheckServicePlanBeforePost(db::DataSet &Entry);
// The check before a plan line is saved: a job type and a template.
void CheckServicePlanLineBeforePost(db::DataSet &Line);

class TfrmServicePlans : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmServicePlans(QWidget *parent = nullptr);
    ~TfrmServicePlans() override;

    db::SqlDataSet *qryPlanLines_ = nullptr;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    common::RecordScreenSpec plansSpec();
};

void ShowServicePlans();

} // namespace service
