#include "core/touchpadstate.h"

namespace core {

QString &LastTouchedShapeID()
{
    static QString id;
    return id;
}

} // namespace core
