#include "service/serviceservices.h"

namespace service {

void RegisterServiceScreens()
{
}

} // namespace service
