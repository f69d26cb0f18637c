#include "platform/ui/popuppanel.h"

#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QScreen>

namespace ui {

TPopupPanel::TPopupPanel(const QString &name, QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_NoMouseReplay);
    // Its fields follow their record while it is open, and catch up when
    // it opens: nobody sees them move with the list while it is closed.
    showRecordWhenInFront(this);
}

void TPopupPanel::toggle(QWidget *Button)
{
    if (isVisible()) {
        hide();
        return;
    }
    adjustSize();
    QPoint at = Button->mapToGlobal(QPoint(0, Button->height()));
    if (const QScreen *screen = Button->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - width())));
        if (at.y() + height() > area.bottom() + 1)
            at.setY(qMax(area.top(), Button->mapToGlobal(QPoint(0, 0)).y() - height()));
    }
    move(at);
    show();
}

void TPopupPanel::hideEvent(QHideEvent *event)
{
    commitFocusedButtonEdit(this);
    QFrame::hideEvent(event);
}

} // namespace ui
