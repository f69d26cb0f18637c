#pragma once
// "Job Hazards": the hazards a job's workers must know, each a hazard code
// or group (common/hazardrows.h) for the whole job or one of its tasks
// ("Task Name", the job's tasks). The jobs are listed as on the job's
// properties: in the order they were made, "Closed" ones only with
// "Include Closed Status".

#include "common/frmsubform.h"

#include <memory>

namespace common {
class HazardRows;
}

namespace jobs {

class TfrmJobHazards : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmJobHazards();
    ~TfrmJobHazards() override;

private:
    std::unique_ptr<common::HazardRows> m_hazards;
};

// Modal, on the job of that number (blank or not listed: on the list); an
// open one is only brought to the front.
void ShowJobHazards(const QString &OrderNumber);

// The jobs' list of the job's record screens: their header fields, the
// order they were made in and the box that shows the closed ones.
common::SubformDeclaration JobRecordsSubform();

} // namespace jobs
