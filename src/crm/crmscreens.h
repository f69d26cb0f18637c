#pragma once
// The open routines of the customer screens, registered by name when the
// program starts (core/screenregistry.h), so that the main data module's
// actions and the other screens reach them.

namespace crm {

void RegisterCrmScreens();

} // namespace crm
