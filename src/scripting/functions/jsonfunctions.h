#pragma once
// The JSON script functions that stand on their own: the mapping lines of a
// statement's columns for a web page's grid, and a web signature pad's
// strokes drawn into a bitmap file. The readers are core::ParseJSONPath;
// the rows as JSON are reporting::SQLToJSON.

#include <QString>

namespace scripting {

// One line "{ name: "COL", mapping: "COL" }," per column other than
// SYSUNIQUEID and GRIDSYSUNIQUEID, the last without its comma, each ended
// by CR LF; empty when no column is left. Raises the statement's error.
QString JSONFieldMapping(const QString &SQL);

// Draws the segments {"lx":…,"ly":…,"mx":…,"my":…} of JSONString on a white
// 24-bit bitmap of GraphicWidth × GraphicHeight and saves it as BMP to
// FileName; nothing for a blank text. Raises a conversion error for a
// coordinate that is not an integer and a file error when FileName cannot
// be written.
void JSONImageToBitmap(const QString &JSONString, const QString &FileName, qint64 PenColour, int PenWidth,
                       int GraphicHeight, int GraphicWidth);

} // namespace scripting
