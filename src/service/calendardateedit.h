#pragma once
// A date picked from its calendar only: nothing typed, stepped or wheeled
// changes it, so that a list is read once per date chosen and never for a
// half-typed one.

#include <QDateEdit>
#include <functional>

namespace service {

class TCalendarOnlyDateEdit : public QDateEdit {
public:
    explicit TCalendarOnlyDateEdit(QWidget *parent = nullptr);
    // Called each time the calendar closes, a date picked or not.
    std::function<void()> Closed;
    // The calendar's window (made on first use).
    QWidget *calendarWindow();
    void stepBy(int) override {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_watched = nullptr;
};

} // namespace service
