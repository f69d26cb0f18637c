#pragma once
// What the screens of system set-up share: the refusal a rule raises before
// a save, and the modal run of a screen.

#include <QString>
#include <stdexcept>

class QPushButton;
class QWidget;

namespace ui {
class TAction;
}

namespace setup {

// Raised by a rule that refuses a save or an action: the text is the
// message the user is shown; the record stays as the user left it.
class RecordRefused : public std::runtime_error {
public:
    explicit RecordRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A side button of a screen that runs the action and follows its enabled
// and visible state.
QPushButton *ActionButton(QWidget *Parent, const QString &Name, ui::TAction *Action);

// Shows the (prepared) screen modally and returns once it has closed. The
// screen frees itself when it closes.
void RunScreenModally(QWidget *Form);

} // namespace setup
