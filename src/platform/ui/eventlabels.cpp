/*
 * Holds two fixed lists, each built on the first call and handed out by reference from then on, so
 * callers share one copy and may keep the reference.
 */
#include "eventlabels.h"

namespace ui {

const QList<EventLabel> &eventLabels()
{
    // The position is the label's index, so Business is 2; a new label goes at the end or the
    // later ones shift.
    static const QList<EventLabel> labels{
        {QStringLiteral("None"), QColor(QStringLiteral("#ffffff"))},
        {QStringLiteral("Important"), QColor(QStringLiteral("#f08080"))},
        {QStringLiteral("Business"), QColor(QStringLiteral("#7b9fd4"))},
        {QStringLiteral("Personal"), QColor(QStringLiteral("#9acd6e"))},
        {QStringLiteral("Vacation"), QColor(QStringLiteral("#e8e8a0"))},
        {QStringLiteral("Must Attend"), QColor(QStringLiteral("#f4b26b"))},
        {QStringLiteral("Travel Required"), QColor(QStringLiteral("#7fd3d3"))},
        {QStringLiteral("Needs Preparation"), QColor(QStringLiteral("#c6b4e0"))},
        {QStringLiteral("Birthday"), QColor(QStringLiteral("#e4a6cf"))},
        {QStringLiteral("Anniversary"), QColor(QStringLiteral("#b8d8a8"))},
        {QStringLiteral("Phone Call"), QColor(QStringLiteral("#f5d98b"))},
    };
    return labels;
}

const QStringList &eventStateCaptions()
{
    // Likewise by position: state 2 is Busy.
    static const QStringList states{QStringLiteral("Free"), QStringLiteral("Tentative"), QStringLiteral("Busy"),
                                    QStringLiteral("Out of office")};
    return states;
}

} // namespace ui
