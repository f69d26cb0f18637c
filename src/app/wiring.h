#pragma once
// Installs the higher subsystems' implementations of the interfaces that
// the lower levels declare (core/providers.h), and what the log-in, the
// dispatch and the action handlers ask of the main window. The program calls
// it before the start-up.

namespace app {

void installProviders();

} // namespace app
