#pragma once
// The open-screens switcher: held Ctrl and W steps through the open screens
// in a small list in the middle of the screen; letting Ctrl go brings the
// chosen one to the front. The list never takes the focus, so the keys keep
// going to the screen that was active.

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace core {

class TfrmShortcuts : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShortcuts(QWidget *owner);

    QListWidget *lbScreens = nullptr;
    // The screen of each entry, in the list's order.
    QList<QPointer<QWidget>> Screens;
};

// The switcher while it shows; null otherwise.
TfrmShortcuts *ScreenSwitcher();
// With fewer than two open screens (the main window's list) nothing
// happens. The first call shows the switcher, owned by the active screen,
// with the open screens from the front and the second entry (the screen
// used before the active one) chosen; each further call chooses the next entry,
// from the last back to the first.
void StepScreenSwitcher();
void ShowScreenSwitcher();
// Brings the chosen entry's screen to the front and frees the switcher;
// nothing while it is not shown.
void CloseScreenSwitcher();

} // namespace core
