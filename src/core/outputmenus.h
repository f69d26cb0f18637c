#pragma once
// The output menus built from the output definitions (OUTPUTMASTER) each
// time they open: the main window's Reports, Views and Inquiries sub-menus
// of each area, filtered by the user's output rights and the company's
// overrides of system outputs, and their click handlers.

#include <QSet>
#include <QString>

class QAction;

namespace ui {
class TAction;
}

namespace core {

// The reports of a group, as the Reports menus list them; the output
// statements of the menus end with kOutputMenuOrder.
inline constexpr const char *kReportOutputsSql =
    "select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and OUTPUTTYPE=0";
inline constexpr const char *kOutputMenuOrder = " Order By MENUORDER";

// Which outputs of a group a menu lists for the current user: those he has
// the right to (administrators every one), except a "System" output that a
// "Company" output of the same name (letter case ignored) replaces. Made
// once per menu build: it reads the user's output rights, then the group's
// company names.
class OutputMenuFilter {
public:
    explicit OutputMenuFilter(const QString &Group);
    bool Admits(const QString &Level, const QString &Name, int Type) const;

private:
    bool m_administrator = false;
    // The granted entries, upper case: read once, so that a menu of many
    // outputs checks each in constant time.
    QSet<QString> m_rights;
    QSet<QString> m_companyNames;
};

// Step 6 of the dispatch: rebuilds the menu bound to a Reports, Views or
// Inquiries action. False when there is no menu to build.
bool FillOutputMenu(ui::TAction *Action);

// Click handlers of the main window's output entries: the report, or the
// view or inquiry of the entry's tag, by the entry's caption.
void ReportsClickEvent(QAction *Entry);
void AnalysisClickEvent(QAction *Entry);

} // namespace core
