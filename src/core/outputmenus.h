#pragma once
// The output menus built from the output definitions (OUTPUTMASTER) each
// time they open: the main window's Reports, Views and Inquiries sub-menus
// of each area, filtered by the user's output rights and the company's
// overrides of system outputs, and their click handlers.

class QAction;

namespace ui {
class TAction;
}

namespace core {

// Step 6 of the dispatch: rebuilds the menu bound to a Reports, Views or
// Inquiries action. False when there is no menu to build.
bool FillOutputMenu(ui::TAction *Action);

// Click handlers of the main window's output entries: the report, or the
// view or inquiry of the entry's tag, by the entry's caption.
void ReportsClickEvent(QAction *Entry);
void AnalysisClickEvent(QAction *Entry);

} // namespace core
