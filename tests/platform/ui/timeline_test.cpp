// The time line widget: where its labelled divisions fall for each unit and
// count, a moment's place across the width, one refresh for a batch of
// changes, and what is drawn for an indicator: its shape in its colour, the
// open or completed image, and the annotation on its side of the axis.
#include "platform/ui/timeline.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using ui::TTimeLine;

QDateTime onDay(int month, int day, int hour = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, 0));
}

struct DivisionCase {
    const char *name;
    QDate start, end;
    TTimeLine::DivisionUnit unit;
    int perUnit;
    QList<QDateTime> expected;
};

TEST(TimeLine, LabelledDivisionsFollowTheUnitAndCount)
{
    const QList<DivisionCase> cases = {
        {"a day each", QDate(2027, 3, 1), QDate(2027, 3, 3), TTimeLine::DivisionUnit::Day, 1,
         {onDay(3, 1), onDay(3, 2), onDay(3, 3)}},
        {"two a day", QDate(2027, 3, 1), QDate(2027, 3, 3), TTimeLine::DivisionUnit::Day, 2,
         {onDay(3, 1), onDay(3, 1, 12), onDay(3, 2), onDay(3, 2, 12), onDay(3, 3), onDay(3, 3, 12)}},
        // A month's first day, whatever day the range starts on.
        {"a month each", QDate(2027, 3, 10), QDate(2027, 4, 30), TTimeLine::DivisionUnit::Month, 1,
         {onDay(4, 1)}},
        // February's 28 days halve at the 15th, March's 31 at noon on the 16th.
        {"two a month", QDate(2027, 2, 1), QDate(2027, 3, 31), TTimeLine::DivisionUnit::Month, 2,
         {onDay(2, 1), onDay(2, 15), onDay(3, 1), onDay(3, 16, 12)}},
    };
    for (const DivisionCase &c : cases) {
        TTimeLine line;
        line.setVisibleRange(c.start, c.end);
        line.setDivisionUnit(c.unit);
        line.setDivisionsPerUnit(c.perUnit);
        EXPECT_EQ(line.divisionTimes(), c.expected) << c.name;
    }
}

TEST(TimeLine, AMomentLiesAcrossTheVisibleDaysAndChangesDrawOnceAfterAnUpdate)
{
    TTimeLine line;
    line.resize(424, 160); // 400 pixels of axis between 12-pixel margins
    line.setVisibleRange(QDate(2027, 3, 1), QDate(2027, 3, 4));
    // Four whole days: the third begins half-way along.
    EXPECT_DOUBLE_EQ(line.xOf(onDay(3, 3)), 212.0);
    EXPECT_DOUBLE_EQ(line.xOf(onDay(3, 1)), 12.0);
    EXPECT_DOUBLE_EQ(line.xOf(onDay(3, 5)), 412.0);

    const int before = line.refreshCount();
    line.beginUpdate();
    line.beginUpdate();
    line.setFullRange(QDate(2027, 3, 1), QDate(2027, 3, 20));
    line.setVisibleRange(QDate(2027, 3, 1), QDate(2027, 3, 20));
    line.setDivisionUnit(TTimeLine::DivisionUnit::Day);
    line.setSubDivisions(2);
    line.addIndicator({.time = onDay(3, 5)});
    line.endUpdate();
    EXPECT_EQ(line.refreshCount(), before) << "an inner end draws nothing";
    line.endUpdate();
    EXPECT_EQ(line.refreshCount(), before + 1);
    EXPECT_EQ(line.fullEnd(), QDate(2027, 3, 20));
    EXPECT_EQ(line.subDivisions(), 2);
    EXPECT_EQ(line.indicatorCount(), 1);
    line.endUpdate(); // unbalanced: ignored
    EXPECT_EQ(line.refreshCount(), before + 1);
}

bool anyPixelOf(const QImage &Image, int Top, int Bottom, const QColor &Colour)
{
    for (int y = std::max(0, Top); y < std::min(Image.height(), Bottom); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Colour)
                return true;
    return false;
}

TEST(TimeLine, AnIndicatorIsDrawnWithItsShapeImageAndAnnotation)
{
    const QColor red(220, 0, 0), note(255, 240, 0), white(Qt::white);
    for (const TTimeLine::Image image : {TTimeLine::Image::Open, TTimeLine::Image::Completed}) {
        TTimeLine line;
        line.resize(412, 200); // 388 pixels of axis
        QPalette pal = line.palette();
        pal.setColor(QPalette::Base, white);
        line.setPalette(pal);
        line.setVisibleRange(QDate(2027, 3, 1), QDate(2027, 3, 4));
        // A day and a half in: 12 + 388 * 1.5 / 4 = 157.5.
        line.addIndicator({.time = onDay(3, 2, 12), .colour = red, .shape = TTimeLine::Shape::Square,
                           .annotation = QStringLiteral("Visit"), .annotationColour = note,
                           .textPosition = TTimeLine::TextPosition::Below, .image = image});
        const QImage shot = line.grab().toImage();
        const int axis = 100;
        EXPECT_EQ(shot.pixelColor(157, axis - 4), red) << "inside the square";
        // The image sits 14 pixels right of the marker: a ring leaves its
        // middle empty, the completed disc fills it.
        const QColor middle = shot.pixelColor(172, axis - 3);
        if (image == TTimeLine::Image::Open)
            EXPECT_EQ(middle, white);
        else
            EXPECT_EQ(middle, QColor(40, 150, 60));
        EXPECT_TRUE(anyPixelOf(shot, axis + 1, shot.height(), note)) << "the note below the axis";
        EXPECT_FALSE(anyPixelOf(shot, 0, axis, note));
    }
}

} // namespace
