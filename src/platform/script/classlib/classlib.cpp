#include "classlib.h"

namespace script {

void registerStandardLibrary(GlobalLibrary &library)
{
    classlib::registerSysUnit(library);
    classlib::registerDialogs(library);
    classlib::registerClasses(library);
    classlib::registerGraphics(library);
    classlib::registerDatasets(library);
    classlib::registerForms(library);
}

} // namespace script
