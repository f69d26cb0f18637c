#pragma once
// The id of the touch-pad control last clicked on any order screen, kept
// for the run of the program until the next click; scripts read it as
// LASTTOUCHEDSHAPEID.

#include <QString>

namespace core {

QString &LastTouchedShapeID();

} // namespace core
