#pragma once
// The class library scripts meet: the standard routines, the dialog and
// colour constants, lists of texts, streams and components. Each part
// registers into a global library; app/ calls registerStandardLibrary once
// at start-up, before the first engine freezes the library.

#include "platform/script/library.h"

namespace script {

// Does nothing on a library that has it already or is frozen.
void registerStandardLibrary(GlobalLibrary &library = GlobalLibrary::standard());

namespace classlib {
void registerSysUnit(Registry &r);
void registerDialogs(Registry &r);
void registerGraphics(Registry &r);
void registerClasses(Registry &r);
void registerDatasets(Registry &r);
void registerForms(Registry &r);
void registerFlexControls(Registry &r);
} // namespace classlib

} // namespace script
