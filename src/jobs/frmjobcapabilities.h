#pragma once
// "Job Capabilities": the capabilities (CAPABILITYMASTER) a job or one of
// its tasks needs, and how many (JOBTASKCAPABILITIES): the jobs on "List"
// (the "Closed" ones only with "Include Closed Status") and, on "Detail",
// the job's number and description read-only above the grid of level,
// task, capability and quantity. A task is named only at the "Task" level.

#include "common/frmsubform.h"

namespace jobs {

class TfrmJobCapabilities : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmJobCapabilities();

protected:
    void detailShown() override;
    void acAddExecute() override;
};

// Not modal, on the job of that number (blank or not listed: on the list);
// an open one is only brought to the front.
void ShowJobCapabilities(const QString &OrderNumber);

} // namespace jobs
