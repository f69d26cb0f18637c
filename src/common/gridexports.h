#pragma once
// Grid exports: a data grid (kind 0), a scheduler (1) or a pivot grid (2)
// written as a spreadsheet, HTML, XML, comma-separated text or PDF, either
// to a file the user chooses or, with ToTemp, to the format's temporary
// file in the run's private temporary folder (FileName then names the
// file written). Any other kind writes nothing. A file that cannot be
// written throws with the platform's message, and nothing stays of it.

#include <QString>

class QObject;

namespace common {

enum GridComponentKind : int { GridKindGrid = 0, GridKindScheduler = 1, GridKindPivot = 2 };

void ExportGridToExcel(QObject *Control, bool Xlsx, bool ToTemp, int ComponentKind, const QString &ExportFile,
                       QString &FileName);
void ExportGridToHTML(QObject *Control, bool ToTemp, int ComponentKind, const QString &ExportFile, QString &FileName);
void ExportGridToXML(QObject *Control, bool ToTemp, int ComponentKind, const QString &ExportFile, QString &FileName);
void ExportGridToCSV(QObject *Control, bool ToTemp, int ComponentKind, const QString &ExportFile, QString &FileName);
// Hands every argument to the main data module's PDF export.
void ExportGridToPDF(QObject *Control, bool ToTemp, int ComponentKind, const QString &ExportFile, QString &FileName);

// The scheduler and board menus' five formats by number: 0 PDF, 1 XLS (the
// older Excel form), 2 HTML, 3 XML, 4 CSV; the file written (blank when
// cancelled, failed, or for another number).
QString ExportGridAs(QObject *Control, int Format, bool ToTemp, int ComponentKind);

// Name with its extension replaced by Extension ("out.dat", "xlsx" gives
// "out.xlsx"; a name without one gains it).
QString WithExtension(const QString &Name, const QString &Extension);

} // namespace common
