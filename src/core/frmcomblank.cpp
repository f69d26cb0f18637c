#include "frmcomblank.h"

#include <QGuiApplication>
#include <QScreen>

namespace core {

TfrmComBlank::TfrmComBlank(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmComBlank"));
    setWindowTitle(QStringLiteral("api"));
    setFixedSize(9, 1);
}

void ShowComBlankForm()
{
    TfrmComBlank blank;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        blank.move(screen->availableGeometry().center() - QPoint(4, 0));
    blank.show();
    blank.close();
}

} // namespace core
