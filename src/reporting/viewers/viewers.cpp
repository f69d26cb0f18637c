/*
 * Fulfils RegisterViewers by running the inquiry viewer's registration, then the analysis
 * viewer's.
 */
#include "reporting/viewers/viewers.h"

#include "reporting/viewers/frmanalysis.h"
#include "reporting/viewers/frminquiry.h"

namespace reporting {

void RegisterViewers()
{
    RegisterInquiryViewer();
    RegisterAnalysisViewer();
}

} // namespace reporting
