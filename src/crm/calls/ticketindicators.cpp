/*
 * Reads one action line column by column through the caller's Value function and builds a time
 * line marker from it. Two helpers turn the stored shape and colours into the widget's types, with
 * a circle and the indicator's own default colours as fallbacks.
 */
#include "crm/calls/ticketindicators.h"

#include "platform/ui/grideditors.h"

#include <QDateTime>

namespace crm {

namespace {

// Null or text that is no number converts to 0, so it gives a circle, as does any number outside 1
// to 3.
ui::TTimeLine::Shape shapeOf(const QVariant &Stored)
{
    switch (Stored.toInt()) {
    case 1:
        return ui::TTimeLine::Shape::Square;
    case 2:
        return ui::TTimeLine::Shape::Diamond;
    case 3:
        return ui::TTimeLine::Shape::Triangle;
    default:
        return ui::TTimeLine::Shape::Circle;
    }
}

// Only null picks the fallback; a stored 0 is converted like any other colour.
QColor colourOr(const QVariant &Stored, const QColor &Otherwise)
{
    return Stored.isNull() ? Otherwise : ui::storedValueToColour(Stored.toInt());
}

} // namespace

bool TicketActionIndicator(const std::function<QVariant(const char *Field)> &Value, ui::TTimeLine::Indicator &Item)
{
    const QDate day = Value("ACTIONREQUIREDDATE").toDate();
    if (!day.isValid())
        return false;
    const QTime time = Value("ACTIONREQUIREDTIME").toTime();
    ui::TTimeLine::Indicator item;
    // A date without a time is placed at midnight, the start of that day.
    item.time = QDateTime(day, time.isValid() ? time : QTime(0, 0));
    item.colour = colourOr(Value("ACTIONINDICATORCOLOUR"), item.colour);
    item.annotation = Value("ACTIONDESCRIPTION").toString();
    item.annotationColour = colourOr(Value("ACTIONCOLOUR"), item.annotationColour);
    item.textColour = colourOr(Value("ACTIONFONTCOLOUR"), item.textColour);
    item.textPosition = Value("ACTIONINDICATORPOSITION").toInt() == 1 ? ui::TTimeLine::TextPosition::Below
                                                                      : ui::TTimeLine::TextPosition::Above;
    item.image = Value("ACTIONCOMPLETED").toInt() != 0 ? ui::TTimeLine::Image::Completed : ui::TTimeLine::Image::Open;
    item.shape = shapeOf(Value("ACTIONINDICATORSHAPE"));
    item.fixed = Value("ACTIONINDICATORFIXED").toInt() != 0;
    Item = item;
    return true;
}

} // namespace crm
