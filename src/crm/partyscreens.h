#pragma once
// The open routines of the supplier, employee and contact screens, under
// the names the actions and other screens call.

namespace crm {

void RegisterPartyScreens();

} // namespace crm
