#pragma once
// Charts of layouts drawn with Qt Charts straight onto the painter of the
// preview, the printer or the PDF export, so they stay vectors.

#include "layout.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class QPainter;
class QRectF;
class QSizeF;

namespace report {

// A bar, line or pie chart of Values by Categories laid out at Size (mm),
// texts in Font, drawn into Target (the painter's coordinates). Draws
// nothing without the widgets' application to lay the chart out in.
void drawChart(QPainter &painter, const QRectF &target, const QString &type, const QString &title, const FontSpec &font,
               const QStringList &categories, const QVector<double> &values, const QSizeF &size);

} // namespace report
