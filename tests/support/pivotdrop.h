#pragma once
// A field header of a pivot grid dropped on one of its areas, as a drag of
// it ends there: the drag's own loop cannot run without a window system,
// so the events the drop target sees are sent to it instead.

#include "platform/ui/pivotgrid.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace testsupport {

// Whether the area took the drag (at: where in the area; by default at its
// end, after the fields already there).
inline bool dropPivotField(ui::TPivotGrid *pivot, const QString &field, ui::PivotArea area, QPoint at = QPoint(-1, -1))
{
    ui::TPivotAreaWidget *target = pivot->areaWidget(area);
    if (!target)
        return false;
    if (at.x() < 0)
        at = QPoint(target->width() - 2, target->height() / 2);
    QMimeData mime;
    mime.setData(QString::fromLatin1(ui::kPivotFieldMime), field.toUtf8());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // The move itself is queued behind the drop.
    QApplication::processEvents();
    QApplication::processEvents();
    return true;
}

} // namespace testsupport
