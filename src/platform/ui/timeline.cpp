/*
 * Draws a horizontal date axis with ticks, captions and markers, and turns moments into pixel
 * positions. The setters store their value and call changed(), which asks Qt for a repaint at once
 * or, between beginUpdate() and endUpdate(), leaves a flag for the outermost endUpdate().
 * paintEvent() works from that stored state alone: divisionTimes() gives the ticks, xOf() places
 * ticks and markers on one scale, and the free functions draw the parts of a marker. Without a
 * valid visible range only the bare axis appears.
 */
#include "platform/ui/timeline.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace ui {

namespace {
// Shared by the axis line in paintEvent() and the scale in xOf(); the two have to agree, or the
// range would no longer fit the line's ends.
constexpr int kAxisMargin = 12;
constexpr int kMarkerRadius = 6;

QDateTime StartOfDay(const QDate &Date) { return QDateTime(Date, QTime(0, 0)); }
} // namespace

TTimeLine::TTimeLine(QWidget *parent) : QWidget(parent)
{
    // Qt fills the widget with the palette's Base colour before paintEvent(), which therefore
    // draws the foreground only.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TTimeLine::~TTimeLine() = default;

void TTimeLine::beginUpdate() { ++m_updateDepth; }

void TTimeLine::endUpdate()
{
    // An endUpdate() without its beginUpdate() is ignored, so the depth cannot fall below 0.
    if (m_updateDepth == 0)
        return;
    // Pairs may nest: at depth 2 the inner call only brings the depth to 1, and the outer one
    // refreshes, provided something changed in between.
    if (--m_updateDepth == 0 && m_pending)
        changed();
}

void TTimeLine::changed()
{
    if (m_updateDepth > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    // Counts requests to repaint, not paint events: Qt may merge several update() calls into one.
    ++m_refreshCount;
    update();
}

void TTimeLine::setFullRange(const QDate &Start, const QDate &End)
{
    m_fullStart = Start;
    m_fullEnd = End;
    changed();
}

void TTimeLine::setVisibleRange(const QDate &Start, const QDate &End)
{
    m_visibleStart = Start;
    m_visibleEnd = End;
    changed();
}

void TTimeLine::setDivisionUnit(DivisionUnit Unit)
{
    m_unit = Unit;
    changed();
}

void TTimeLine::setDivisionsPerUnit(int Divisions)
{
    // At least 1, since divisionTimes() divides by this value.
    m_divisionsPerUnit = std::max(1, Divisions);
    changed();
}

void TTimeLine::setSubDivisions(int SubDivisions)
{
    m_subDivisions = std::max(0, SubDivisions);
    changed();
}

void TTimeLine::setDateCaptionFormat(const QString &Format)
{
    if (Format == m_captionFormat)
        return;
    m_captionFormat = Format;
    changed();
}

void TTimeLine::clearIndicators()
{
    m_indicators.clear();
    changed();
}

int TTimeLine::addIndicator(const Indicator &Item)
{
    m_indicators.append(Item);
    changed();
    // The index stays good until clearIndicators(), as the list is otherwise only appended to.
    return m_indicators.size() - 1;
}

QDateTime TTimeLine::visibleFrom() const { return StartOfDay(m_visibleStart); }

// The visible range includes its last day whole.
QDateTime TTimeLine::visibleTo() const { return StartOfDay(m_visibleEnd.addDays(1)); }

// A linear scale between the two margins. With 1 to 10 January visible in a widget 1024 wide, 10
// days cover 1000 pixels, so 6 January 00:00 lies at 12 + 1000 * 5 / 10 = 512.
double TTimeLine::xOf(const QDateTime &Time) const
{
    if (!m_visibleStart.isValid() || !m_visibleEnd.isValid())
        return kAxisMargin;
    const double span = double(visibleFrom().secsTo(visibleTo()));
    // At least 1, so a widget narrower than its margins keeps a positive scale. The this-> is
    // needed because the local width already hides the member function here.
    const double width = std::max(1, this->width() - 2 * kAxisMargin);
    // An end one day before the start gives a span of 0, which must not reach the division below.
    if (span <= 0)
        return kAxisMargin;
    return kAxisMargin + width * double(visibleFrom().secsTo(Time)) / span;
}

QList<QDateTime> TTimeLine::divisionTimes() const
{
    QList<QDateTime> times;
    if (!m_visibleStart.isValid() || !m_visibleEnd.isValid() || m_visibleEnd < m_visibleStart)
        return times;
    const QDateTime to = visibleTo();
    if (m_unit == DivisionUnit::Day) {
        // With 4 divisions the step is 21600 seconds, giving 00:00, 06:00, 12:00 and 18:00.
        const qint64 step = 86400 / m_divisionsPerUnit;
        for (QDateTime t = visibleFrom(); t < to; t = t.addSecs(step))
            times << t;
        return times;
    }
    // Months differ in length: each month is split evenly by its own days.
    for (QDate month(m_visibleStart.year(), m_visibleStart.month(), 1); StartOfDay(month) < to;
         month = month.addMonths(1)) {
        const QDateTime first = StartOfDay(month);
        const qint64 length = first.secsTo(StartOfDay(month.addMonths(1)));
        for (int i = 0; i < m_divisionsPerUnit; ++i) {
            // Each time is reckoned from the month's start, so rounding does not add up. In a
            // 30-day month with 2 divisions, i = 1 adds 15 days and gives the 16th at 00:00.
            const QDateTime t = first.addSecs(length * i / m_divisionsPerUnit);
            // The loop starts at the first of the month, so times before a range that opens
            // mid-month are dropped here.
            if (t >= visibleFrom() && t < to)
                times << t;
        }
    }
    return times;
}

QSize TTimeLine::sizeHint() const { return {600, 160}; }
QSize TTimeLine::minimumSizeHint() const { return {200, 100}; }

namespace {

// Circle yields an empty polygon; DrawMarker() draws that shape as an ellipse and does not call
// this for it.
QPolygonF MarkerOutline(TTimeLine::Shape Shape, const QPointF &At, double R)
{
    QPolygonF p;
    switch (Shape) {
    case TTimeLine::Shape::Square:
        p << At + QPointF(-R, -R) << At + QPointF(R, -R) << At + QPointF(R, R) << At + QPointF(-R, R);
        break;
    case TTimeLine::Shape::Diamond:
        p << At + QPointF(0, -R) << At + QPointF(R, 0) << At + QPointF(0, R) << At + QPointF(-R, 0);
        break;
    case TTimeLine::Shape::Triangle:
        p << At + QPointF(0, -R) << At + QPointF(R, R) << At + QPointF(-R, R);
        break;
    case TTimeLine::Shape::Circle:
        break;
    }
    return p;
}

void DrawMarker(QPainter &P, const TTimeLine::Indicator &Item, const QPointF &At)
{
    P.setPen(QPen(Item.colour.darker(140), 1));
    P.setBrush(Item.colour);
    if (Item.shape == TTimeLine::Shape::Circle)
        P.drawEllipse(At, kMarkerRadius, kMarkerRadius);
    else
        P.drawPolygon(MarkerOutline(Item.shape, At, kMarkerRadius));
}

// Beside the marker: a hollow ring for what is still open, a filled disc
// with a tick for what is done.
void DrawStateImage(QPainter &P, TTimeLine::Image Image, const QPointF &At)
{
    if (Image == TTimeLine::Image::None)
        return;
    const double r = 5;
    if (Image == TTimeLine::Image::Open) {
        P.setPen(QPen(QColor(90, 90, 90), 2));
        P.setBrush(Qt::NoBrush);
        P.drawEllipse(At, r, r);
        return;
    }
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(40, 150, 60));
    P.drawEllipse(At, r, r);
    QPainterPath tick;
    tick.moveTo(At + QPointF(-2.8, 0.2));
    tick.lineTo(At + QPointF(-0.8, 2.4));
    tick.lineTo(At + QPointF(3, -2.4));
    P.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Qt::NoBrush);
    P.drawPath(tick);
}

// Stands on the marker: the stem runs from 7 to 12 pixels above the centre and the head is centred
// at 13, which stays under an annotation box above the axis, whose lower edge is at 26.
void DrawPin(QPainter &P, const QPointF &At)
{
    P.setPen(QPen(QColor(60, 60, 60), 1.5));
    P.drawLine(At + QPointF(0, -kMarkerRadius - 1), At + QPointF(0, -kMarkerRadius - 6));
    P.setBrush(QColor(200, 40, 40));
    P.drawEllipse(At + QPointF(0, -kMarkerRadius - 7), 2, 2);
}

} // namespace

void TTimeLine::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double axisY = height() / 2.0;
    const QFontMetrics fm(font());
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(QPointF(kAxisMargin, axisY), QPointF(width() - kAxisMargin, axisY));
    if (!m_visibleStart.isValid() || !m_visibleEnd.isValid())
        return;

    // Divisions: labelled ticks, and the small ticks between them.
    const QList<QDateTime> ticks = divisionTimes();
    // The range's end closes the last interval, so bounds.at(i + 1) exists for every tick.
    QList<QDateTime> bounds = ticks;
    bounds << visibleTo();
    const QString format = !m_captionFormat.isEmpty()        ? m_captionFormat
                           : m_unit == DivisionUnit::Day ? QStringLiteral("d MMM")
                                                         : QStringLiteral("MMM yyyy");
    // Only a unit's first division is labelled (the others are ticks), and
    // a label that would run into the one before is left out.
    double lastLabelEnd = -1e9;
    for (int i = 0; i < ticks.size(); ++i) {
        const double x = xOf(ticks.at(i));
        p.setPen(palette().color(QPalette::Text));
        const QDate day = ticks.at(i).date();
        // By month, the first tick also counts if it falls at midnight: with 2 divisions and a
        // range from 10 April, that is the 16th, and it carries the month's caption.
        const bool unitStart = ticks.at(i).time() == QTime(0, 0)
                               && (m_unit == DivisionUnit::Day || day.day() == 1 || i == 0);
        p.drawLine(QPointF(x, axisY - (unitStart ? 6 : 4)), QPointF(x, axisY + (unitStart ? 6 : 4)));
        if (unitStart) {
            const QString label = day.toString(format);
            const int w = fm.horizontalAdvance(label);
            // The inner max keeps the upper bound from going negative when the label is wider than
            // the widget; std::clamp needs its bounds in order.
            const double left = std::clamp(x - w / 2.0, 0.0, std::max(0.0, double(width() - w)));
            if (left > lastLabelEnd + 4) {
                p.drawText(QPointF(left, axisY + 8 + fm.ascent()), label);
                lastLabelEnd = left + w;
            }
        }
        if (m_subDivisions > 0) {
            const qint64 length = ticks.at(i).secsTo(bounds.at(i + 1));
            p.setPen(palette().color(QPalette::Mid));
            for (int s = 1; s <= m_subDivisions; ++s) {
                // n small ticks make n + 1 gaps: 3 of them in a 24-hour interval from midnight
                // fall at 06:00, 12:00 and 18:00.
                const double sx = xOf(ticks.at(i).addSecs(length * s / (m_subDivisions + 1)));
                p.drawLine(QPointF(sx, axisY - 3), QPointF(sx, axisY + 3));
            }
        }
    }

    // Painted in list order, so a later indicator covers an earlier one at the same place.
    for (const Indicator &item : std::as_const(m_indicators)) {
        if (!item.time.isValid())
            continue;
        const QPointF at(xOf(item.time), axisY);
        DrawMarker(p, item, at);
        if (item.fixed)
            DrawPin(p, at);
        DrawStateImage(p, item.image, at + QPointF(kMarkerRadius + 8, 0));
        if (item.annotation.isEmpty())
            continue;
        const int w = fm.horizontalAdvance(item.annotation) + 8;
        const int h = fm.height() + 4;
        // Above, the box ends 26 pixels over the axis. Below, it starts at 26 pixels plus a line
        // of text, which leaves room for the captions that begin 8 pixels under the axis.
        const double top = item.textPosition == TextPosition::Above ? axisY - 2 * kMarkerRadius - 14 - h
                                                                   : axisY + 2 * kMarkerRadius + fm.height() + 14;
        // Kept inside the widget near its ends; the leader line still
        // starts at the marker.
        const double left = std::clamp(at.x() - w / 2.0, 0.0, std::max(0.0, double(width() - w - 1)));
        const QRectF box(left, top, w, h);
        p.setPen(QPen(item.colour, 1));
        p.drawLine(at, QPointF(at.x(), item.textPosition == TextPosition::Above ? box.bottom() : box.top()));
        p.setBrush(item.annotationColour);
        p.drawRect(box);
        p.setPen(item.textColour);
        p.drawText(box, Qt::AlignCenter, item.annotation);
    }
}

} // namespace ui
