#pragma once
// A time line: a horizontal axis of dates with its divisions, and markers
// (indicators) at points in time, each with a shape and colour, an optional
// annotation in a coloured box above or below the axis, and an image that
// tells an open item from a completed one (a hollow ring or a ticked disc).
//
// The full range is the span the line stands for, the visible range the
// part of it drawn across the widget's width (the two are the same unless a
// caller shows a part only). The axis is divided by a unit (day or
// month): divisionsPerUnit() labelled ticks to a unit, and subDivisions()
// small ticks between two labelled ones. Changes made between
// beginUpdate() and endUpdate() are drawn once, at the last endUpdate().
//
// The widget knows nothing of what the indicators stand for: a caller maps
// its rows to Indicator values.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

namespace ui {

class TTimeLine : public QWidget {
    Q_OBJECT
public:
    enum class DivisionUnit { Day, Month };
    enum class Shape { Circle, Square, Diamond, Triangle };
    enum class TextPosition { Above, Below };
    enum class Image { None, Open, Completed };

    struct Indicator {
        QDateTime time;
        QColor colour = Qt::blue;
        Shape shape = Shape::Circle;
        QString annotation;
        QColor annotationColour = QColor(255, 255, 225); // the box behind the text
        QColor textColour = Qt::black;
        TextPosition textPosition = TextPosition::Above;
        Image image = Image::None;
        // A fixed indicator is not moved by the user (drawn with a pin).
        bool fixed = false;
    };

    explicit TTimeLine(QWidget *parent = nullptr);
    ~TTimeLine() override;

    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    void setFullRange(const QDate &Start, const QDate &End);
    void setVisibleRange(const QDate &Start, const QDate &End);
    QDate fullStart() const { return m_fullStart; }
    QDate fullEnd() const { return m_fullEnd; }
    QDate visibleStart() const { return m_visibleStart; }
    QDate visibleEnd() const { return m_visibleEnd; }

    void setDivisionUnit(DivisionUnit Unit);
    DivisionUnit divisionUnit() const { return m_unit; }
    // Labelled divisions within one unit (at least 1).
    void setDivisionsPerUnit(int Divisions);
    int divisionsPerUnit() const { return m_divisionsPerUnit; }
    // Small ticks between two labelled divisions (0: none).
    void setSubDivisions(int SubDivisions);
    int subDivisions() const { return m_subDivisions; }

    // The format of the division captions (QDate's); blank: "d MMM" by
    // day, "MMM yyyy" by month.
    void setDateCaptionFormat(const QString &Format);
    QString dateCaptionFormat() const { return m_captionFormat; }
    void clearIndicators();
    int addIndicator(const Indicator &Item);
    const QList<Indicator> &indicators() const { return m_indicators; }
    int indicatorCount() const { return m_indicators.size(); }

    // The horizontal position of a moment within the widget, by the visible
    // range (may lie outside the widget).
    double xOf(const QDateTime &Time) const;
    // The dates of the labelled divisions in the visible range.
    QList<QDateTime> divisionTimes() const;
    // How many times the line was drawn afresh after changes (for tests of
    // beginUpdate/endUpdate).
    int refreshCount() const { return m_refreshCount; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();
    QDateTime visibleFrom() const;
    QDateTime visibleTo() const;

    QDate m_fullStart, m_fullEnd, m_visibleStart, m_visibleEnd;
    DivisionUnit m_unit = DivisionUnit::Day;
    int m_divisionsPerUnit = 1;
    int m_subDivisions = 0;
    QString m_captionFormat;
    QList<Indicator> m_indicators;
    int m_updateDepth = 0;
    bool m_pending = false;
    int m_refreshCount = 0;
};

} // namespace ui
