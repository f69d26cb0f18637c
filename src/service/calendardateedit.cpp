/*
 * Shuts off the keyboard and wheel as ways to change the date and reports the closing of the
 * calendar popup, by watching that popup's window for its hide event.
 */
#include "service/calendardateedit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace service {

TCalendarOnlyDateEdit::TCalendarOnlyDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    lineEdit()->setReadOnly(true);
    // Called here so that the popup is watched before it is first opened.
    calendarWindow();
}

QWidget *TCalendarOnlyDateEdit::calendarWindow()
{
    QWidget *window = calendarWidget() ? calendarWidget()->window() : nullptr;
    // A calendar sitting in the form's own window is not watched, or hiding the form would count
    // as closing the calendar.
    if (window && window != m_watched && window != this->window()) {
        m_watched = window;
        window->installEventFilter(this);
    }
    return m_watched;
}

void TCalendarOnlyDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Moving on, and the keys that open the calendar; no key writes a date.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_F4:
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    // Accepted though unused, so the key does not travel on to the parent widget.
    event->accept();
}

void TCalendarOnlyDateEdit::wheelEvent(QWheelEvent *event)
{
    // Ignored, so the wheel still scrolls whatever surrounds the box.
    event->ignore();
}

bool TCalendarOnlyDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Hide && Closed)
        Closed();
    return QDateEdit::eventFilter(watched, event);
}

} // namespace service
