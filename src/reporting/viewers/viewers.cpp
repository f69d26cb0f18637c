#include "reporting/viewers/viewers.h"

#include "reporting/viewers/frminquiry.h"

namespace reporting {

void RegisterViewers()
{
    RegisterInquiryViewer();
}

} // namespace reporting
