#include "jobs/jobissuebatchposting.h"

#include <stdexcept>

namespace jobs {

QString JobIssueBatchTrackingRefusal(qint64, QVariant &) { return {}; }
void PostJobIssueBatchLines(qint64, bool)
{
    throw std::runtime_error("Job issue batch posting is not available yet");
}
void RecalculateBlockedJobs() {}

} // namespace jobs
