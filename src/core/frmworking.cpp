/*
 * Builds a small frameless window that stays on top, with a caption strip above a panel holding a
 * progress bar and a wait label, and passes its key presses to the progress routines. Keys arrive
 * by two paths, keyPressEvent for the form and eventFilter for the bar, and meet in FormKeyDown.
 */
#include "core/frmworking.h"

#include "core/progress.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace core {

TfrmWorking::TfrmWorking(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWorking"));
    setFixedSize(303, 91);
    // Without a focus policy the form itself could not take the keyboard focus by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    QFont base(QStringLiteral("Arial"), 8);
    setFont(base);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    setPalette(black);

    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setGeometry(0, 0, 303, 23);
    pnlCaption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = base;
    bold.setBold(true);
    pnlCaption->setFont(bold);

    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    // The panel starts where the caption ends, and 23 + 68 gives the fixed height of 91.
    pnlMain->setGeometry(0, 23, 303, 68);
    pnlMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    pb = new QProgressBar(pnlMain);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(12, 23, 273, 17);
    pb->setTextVisible(false);
    pb->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(40, 211, 0); }"));
    pb->installEventFilter(this);

    lblWait = new QLabel(QStringLiteral("Please Wait..."), pnlMain);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setGeometry(13, 21, 272, 23);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setAttribute(Qt::WA_TranslucentBackground);
    lblWait->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    // The label lies over the bar, so it starts hidden and the bar shows.
    lblWait->hide();
}

void TfrmWorking::FormKeyDown(int key)
{
    ProgressFormKeyDown(key);
}

void TfrmWorking::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event->key());
    QWidget::keyPressEvent(event);
}

bool TfrmWorking::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pb && event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent *>(event)->key());
        // Returning true ends the event here. Passed on, an unhandled key would travel from the
        // bar up to the form, and FormKeyDown would run twice for one press.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace core
