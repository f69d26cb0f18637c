#include "classlib.h"

namespace script {

void registerStandardLibrary(GlobalLibrary &library)
{
    // Once: the program's start-up may run again (its tests do), and a
    // class registered again would leave its descendants' ancestors behind.
    if (library.frozen() || library.classInfo(QStringLiteral("TWinControl")))
        return;
    classlib::registerSysUnit(library);
    classlib::registerDialogs(library);
    classlib::registerClasses(library);
    classlib::registerGraphics(library);
    classlib::registerDatasets(library);
    classlib::registerForms(library);
    classlib::registerFlexControls(library);
}

} // namespace script
