#pragma once
// The open routines of the screens of the shared order routines (the
// kitsets and line lists that orders take lines from), registered by name
// when the program starts (core/screenregistry.h).

namespace documents {

void RegisterDocumentScreens();

} // namespace documents
