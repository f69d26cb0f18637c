#pragma once
// Action references: the one-line texts ("Action=acItems", "View=stock
// ageing;1" …) that say what a user's own tile, and a workflow object, do.
// They are captured from a clicked menu entry while an assign mode is on,
// and executed when the tile or object is clicked.

#include <QColor>
#include <QString>
#include <QStringList>

class QAction;

namespace common {

// The colour of a tile type name (letter case ignored); "Standard" and any
// name not listed give 0, 124, 191.
QColor GetTileTypeColour(const QString &TypeName);
// A stored colour value (red in the low byte, blue in the high one).
QColor ColourFromValue(int Value);
int ColourToValue(const QColor &Colour);

// The references a clicked menu entry gives: one for an entry bound to an
// action (none for the area and sub-menu headers), one for a user-defined
// entry, a data-screen entry or an entry of an output sub-menu; none for
// anything else.
QStringList BuildActionReferences(const QAction *Entry);

// What a new tile made from a reference looks like.
struct ReferenceLook {
    QString colourType; // the tile type name whose colour it takes
    int image = 0;
};
ReferenceLook LookOfReference(const QString &Reference);

// The caption a reference offers: the action's caption, the script or
// screen name, the link's or output's name (before any ";"); blank for
// stored scripts and workflows.
QString CaptionOfReference(const QString &Reference);

// The value of "Name=" among the text's lines (letter case of the name
// ignored); empty when absent.
QString GetNameValueFromText(const QString &Name, const QString &Text);

// Executes a user tile's reference: "Action=" runs that action when it
// exists and is enabled; otherwise the first non-blank of "Script", "Link",
// "EditView", "CustomDataScreen", "Report", "View" and "Inquiry". False
// when nothing ran.
bool ExecuteTileReference(const QString &Reference);
// One step of the executors, by key (the workflow canvas uses it too).
bool ExecuteReferenceKey(const QString &Key, const QString &Value);

// Opens a link or file only through the shell layer: a program, a script,
// a launcher or an address of another scheme than http, https and mailto
// is refused with the layer's message. The text is opened whole, never
// split into a program and its parameters. False when nothing opened.
bool OpenTileTarget(const QString &Target);

} // namespace common
