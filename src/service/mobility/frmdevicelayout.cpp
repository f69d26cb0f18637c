#include "frmdevicelayout.h"

namespace service {

QString ShowDeviceLayout(const QString &Layout, QWidget *Parent)
{
    Q_UNUSED(Layout);
    Q_UNUSED(Parent);
    return QString();
}

} // namespace service
