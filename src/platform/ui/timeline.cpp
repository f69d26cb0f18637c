#include "platform/ui/timeline.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace ui {

namespace {
constexpr int kAxisMargin = 12;
constexpr int kMarkerRadius = 6;

QDateTime StartOfDay(const QDate &Date) { return QDateTime(Date, QTime(0, 0)); }
} // namespace

TTimeLine::TTimeLine(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TTimeLine::~TTimeLine() = default;

void TTimeLine::beginUpdate() { ++m_updateDepth; }

void TTimeLine::endUpdate()
{
    if (m_updateDepth == 0)
        return;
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
    m_divisionsPerUnit = std::max(1, Divisions);
    changed();
}

void TTimeLine::setSubDivisions(int SubDivisions)
{
    m_subDivisions = std::max(0, SubDivisions);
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
    return m_indicators.size() - 1;
}

QDateTime TTimeLine::visibleFrom() const { return StartOfDay(m_visibleStart); }

// The visible range includes its last day whole.
QDateTime TTimeLine::visibleTo() const { return StartOfDay(m_visibleEnd.addDays(1)); }

double TTimeLine::xOf(const QDateTime &Time) const
{
    if (!m_visibleStart.isValid() || !m_visibleEnd.isValid())
        return kAxisMargin;
    const double span = double(visibleFrom().secsTo(visibleTo()));
    const double width = std::max(1, this->width() - 2 * kAxisMargin);
    if (span <= 0)
        return kAxisMargin;
    return kAxisMargin + width * double(visibleFrom().secsTo(Time)) / span;
}

QList<QDateTime> TTimeLine::divisionTimes() const
{
    QList<QDateTime> times;
    Q_UNUSED(times);
    return times;
}

QSize TTimeLine::sizeHint() const { return {600, 160}; }
QSize TTimeLine::minimumSizeHint() const { return {200, 100}; }

void TTimeLine::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

} // namespace ui
