#pragma once
// A panel of further fields dropped down under its button ("Additional
// Inventory Settings"). A click elsewhere closes it (and is not passed on,
// so a click on its own button closes it and nothing more); a value typed
// into a lookup field of the panel is written before the panel goes. It
// opens below its button, kept inside the screen's work area: moved left
// when it would pass the right edge, above the button when it would pass
// the bottom. Its data controls show their record when it opens, not at
// every move of their dataset while it is closed.

#include <QFrame>

namespace ui {

class TPopupPanel : public QFrame {
    Q_OBJECT
public:
    TPopupPanel(const QString &name, QWidget *owner);
    // Opens the panel below Button, or closes it when it is open.
    void toggle(QWidget *Button);

protected:
    void hideEvent(QHideEvent *event) override;
};

} // namespace ui
