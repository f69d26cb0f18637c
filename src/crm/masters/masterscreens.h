#pragma once
// The open routines of the small master screens of production, containers,
// classification and supply.

namespace crm {

void RegisterMasterScreens();

} // namespace crm
