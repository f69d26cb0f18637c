#include "frmcomblank.h"

namespace core {

TfrmComBlank::TfrmComBlank(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmComBlank"));
    setWindowTitle(QStringLiteral("api"));
    setFixedSize(9, 1);
}

} // namespace core
