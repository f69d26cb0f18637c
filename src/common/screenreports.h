#pragma once
// The screens' Reports buttons. Each screen with a Reports drop-down button
// binds it to an "acBTN…Reports" action of the main action list and names
// a pop-up menu; executing the action refills the pop-up with the reports
// written for that screen (OUTPUTMASTER rows of the action's group whose
// SPECIFICSCREEN is the screen's name, forms left out), filtered by the
// user's output rights and the company's overrides, each carrying the key
// of the screen's current record as its hint. Choosing one runs the report
// for that record.
//
// A screen gives its button the pop-up and the action once:
//
//     common::BindReportsButton(btnReports, pumnuItemsReports, "acBTNItemsReports");

#include <QString>

class QAction;
class QMenu;
class QToolButton;

namespace ui {
class TAction;
}

namespace common {

// One row of the table of Reports buttons.
struct ScreenReportsButton {
    const char *action;
    const char *formClass;
    const char *popup;
    const char *keyDataSet; // blank: the assignment board's current profile
    const char *keyField;
    const char *specificScreen;
};
// The row of an action (letter case ignored), or null.
const ScreenReportsButton *FindScreenReportsButton(const QString &ActionName);

// Refills the pop-up of the open screen the action belongs to. False when
// the action has no row, its screen is not open, or the screen lacks the
// pop-up or the key dataset.
bool FillScreenReportsMenu(ui::TAction *Action);
// The click of a screen report: logged when screen logging is on, then run
// with the record key of the item's hint as its screen parameter.
void ReportsStdClickEvent(QAction *Item);
// When the pop-up opens: the action of the button that opens it runs, so
// that the menu is rebuilt before it shows.
void ReportsMenuPopup(QMenu *Popup);
// Gives a screen's Reports button its pop-up and action: the pop-up drops
// down from the button, rebuilt by ReportsMenuPopup each time.
void BindReportsButton(QToolButton *Button, QMenu *Popup, const QString &ActionName);

} // namespace common
