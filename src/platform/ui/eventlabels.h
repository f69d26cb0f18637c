#pragma once
// The scheduler's event labels (a caption and a colour each, by index) and
// the four states of an event's time, as the activity screens offer them in
// their picture combos. The lists are data: the scheduler shows the same.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

struct EventLabel {
    QString caption;
    QColor colour;
};

// The labels in index order; index 0 is "None".
const QList<EventLabel> &eventLabels();
// "Free", "Tentative", "Busy", "Out of office", by state number.
const QStringList &eventStateCaptions();

// What the combos read of an event of the scheduler.
struct SchedulerEvent {
    QColor labelColour;
    int state = 0;
};

} // namespace ui
