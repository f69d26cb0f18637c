#include "crm/centre/activitycompose.h"

#include "core/messagedialog.h"
#include "crm/centre/activitycontext.h"

namespace crm {

void ComposeActivityEmail(int, IActivityCentre &, const TComposeSources &)
{
    core::ShowInformationMessage(kCentreMailNotYet);
}

void CheckOutlookAvailable(bool &OutlookUsable) { OutlookUsable = false; }

} // namespace crm
