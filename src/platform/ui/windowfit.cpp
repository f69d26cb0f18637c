#include "platform/ui/windowfit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// A title bar and thin borders, until the window system says what it adds.
const QMargins kEstimatedFrame(4, 30, 4, 4);
// The title bar's icon and its close, maximise and minimise buttons.
constexpr int kTitleBarButtons = 120;

QMargins frameOf(QWidget *window)
{
    if (QWindow *handle = window->windowHandle(); handle && handle->isVisible()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull())
            return m;
    }
    if (window->testAttribute(Qt::WA_WState_Created) && window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    }
    return (window->windowFlags() & Qt::FramelessWindowHint) ? QMargins() : kEstimatedFrame;
}

bool placeable(QWidget *window)
{
    return window && window->isWindow()
        && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QRect workArea(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void fitSizeToScreen(QWidget *window)
{
    if (!placeable(window))
        return;
    const QRect area = workArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = frameOf(window);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    // A minimum designed for a larger screen gives way to this one: a
    // window taller than a laptop's screen would hide its lowest controls.
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
}

void keepOnScreen(QWidget *window)
{
    if (!placeable(window))
        return;
    const QRect area = workArea(window);
    if (area.isEmpty())
        return;
    fitSizeToScreen(window);
    const QMargins frame = frameOf(window);
    const QSize size = window->size();
    // Where the frame's top-left corner goes: as placed, moved in as far
    // as the frame needs, never above or left of the area.
    const int width = size.width() + frame.left() + frame.right();
    const int height = size.height() + frame.top() + frame.bottom();
    const QPoint at = window->isVisible() ? window->frameGeometry().topLeft() : window->pos();
    const int left = qMax(area.left(), qMin(at.x(), area.right() + 1 - width));
    const int top = qMax(area.top(), qMin(at.y(), area.bottom() + 1 - height));
    if (QPoint(left, top) != at)
        window->move(left, top);
}

int fitToCaption(QWidget *dialog, int minimumWidth)
{
    if (!dialog)
        return minimumWidth;
    QFont title = dialog->font();
    title.setBold(true);
    const int needed = qMax(minimumWidth, QFontMetrics(title).horizontalAdvance(dialog->windowTitle()) + kTitleBarButtons);
    if (dialog->minimumWidth() < needed)
        dialog->setMinimumWidth(needed);
    return needed;
}

int widthForCaption(QAbstractButton *button)
{
    if (!button)
        return 0;
    const QStyle *style = button->style();
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int room = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                   + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return qMax(button->sizeHint().width(), button->fontMetrics().horizontalAdvance(text) + room);
}

} // namespace ui
