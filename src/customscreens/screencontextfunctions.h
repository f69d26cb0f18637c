#pragma once
// The copies of the library in which the custom data screen and the edit
// view part from the general functions: reading and refreshing the screen a
// script was started from, running a command of the desktop, and making an
// open form usable by every engine. Each reads the calling screen's
// context for what the two screens differ in.

#include "scripting/functions/scriptfunctions.h"

#include <QString>

class QWidget;

namespace customscreens {

// The functions by name, with the screens' database writers of
// screenfunctions/documentfunctions.h; a screen registers these in place
// of the general function of the same name.
const scripting::FunctionTable &screenContextFunctions();

// The value of FieldName in the source screen's header ("HEADER") or
// current line ("LINE"); empty when there is none. In an edit view the
// active form first becomes the source screen.
QString SourceFieldValue(const QString &FieldName, const QString &Where);

} // namespace customscreens
