/*
 * Drives one shared TfrmWorking form, and a separate start-up bar that is looked up by name in the
 * main window. The state of the form lives in file-level variables, which both show routines set
 * before they try to make the form, so the answers hold without widgets. An Escape arrives in
 * ProgressFormKeyDown while UpdateProgress lets events run; it clears g_continue, and that same
 * call then answers false.
 */
#include "core/progress.h"

#include "core/frmworking.h"
#include "core/frmmain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QEventLoop>

namespace core {

namespace {

// A QPointer turns null when the form is deleted elsewhere, so it can be tested again after events
// have run.
QPointer<TfrmWorking> g_form;
// False at program start; true after every show; false after a cancel.
bool g_continue = false;
bool g_cancellable = false;
// The wait-message shape is up, with the caller's text.
bool g_waitShape = false;
QString g_waitText;

constexpr int kMaxCount = 65535;

// The cast fails for a plain core or GUI application, where creating a widget would abort the
// program.
bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TfrmWorking *ensureForm()
{
    if (!g_form && haveWidgets())
        g_form = new TfrmWorking;
    return g_form;
}

QString captionText(const QString &caption, bool withHint)
{
    QString text = QStringLiteral("  ") + caption;
    if (withHint)
        text += QStringLiteral(" (ESC to Cancel)");
    return text;
}

void showForm(TfrmWorking *form)
{
    form->setFixedSize(303, 91);
    if (const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
        QRect r = form->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        form->move(r.topLeft());
    }
    form->show();
    form->raise();
    form->activateWindow();
    // Paints at once instead of waiting for the event loop, which the long operation may be
    // holding up.
    form->repaint();
}

void applyWaitShape(TfrmWorking *form, const QString &caption)
{
    form->pnlCaption->setText(captionText(caption, false));
    form->pb->hide();
    form->pb->setRange(0, 100);
    form->pb->setValue(0);
    form->pb->setTextVisible(false);
    form->lblWait->setText(QStringLiteral("Please Wait..."));
    form->lblWait->show();
}

} // namespace

void ShowProgress(const QString &Caption, int Max, bool Cancellable)
{
    g_continue = true;
    g_cancellable = Cancellable;
    g_waitShape = false;
    g_waitText.clear();
    TfrmWorking *form = ensureForm();
    if (!form)
        return;
    form->pnlCaption->setText(captionText(Caption, g_cancellable));
    // A bar from 0 to 0 would turn into a busy (marquee) bar: an empty
    // count shows an empty solid bar instead.
    const int max = qBound(0, Max, kMaxCount);
    // Max 70000 gives a bar of 0 to 65535; Max 0 or -5 gives 0 to 1, with the value at 0.
    form->pb->setRange(0, max > 0 ? max : 1);
    form->pb->setValue(0);
    form->pb->setTextVisible(false);
    form->pb->show();
    form->lblWait->hide();
    showForm(form);
}

bool UpdateProgress(int Position)
{
    // Events run before the flag and the form are read: an Escape already waiting counts in this
    // answer, and a form closed by a handler is not touched.
    letEventsRun();
    const bool carryOn = g_continue;
    if (TfrmWorking *form = g_form) {
        // On a bar of 0 to 10, position 25 shows as 10 and position -3 as 0.
        form->pb->setValue(qBound(form->pb->minimum(), qBound(0, Position, kMaxCount), form->pb->maximum()));
        form->pb->repaint();
    }
    return carryOn;
}

void ShowWaitMessage(const QString &Caption)
{
    g_continue = true;
    g_cancellable = false;
    g_waitShape = true;
    g_waitText = Caption;
    if (!ensureForm())
        return;
    applyWaitShape(g_form, Caption);
    letEventsRun();
    // A handler that ran meanwhile may have closed the form.
    if (!g_form) {
        if (!ensureForm())
            return;
        applyWaitShape(g_form, Caption);
    }
    showForm(g_form);
}

void SetProgressCaption(const QString &Caption)
{
    if (!g_form)
        return;
    g_form->pnlCaption->setText(captionText(Caption, g_cancellable));
    if (g_waitShape)
        g_waitText = Caption;
    g_form->repaint();
}

void HideProgress()
{
    g_waitShape = false;
    g_waitText.clear();
    if (!g_form)
        return;
    // The shared pointer is emptied before the delete, so code that runs during the destruction
    // finds no form through WorkingForm().
    TfrmWorking *form = g_form;
    g_form = nullptr;
    delete form;
}

void ProgressFormKeyDown(int key)
{
    if (key != Qt::Key_Escape || !g_cancellable)
        return;
    // Only the flag changes here. The form stays up until the operation sees false from
    // UpdateProgress and calls HideProgress.
    g_continue = false;
    if (g_form)
        g_form->pnlCaption->setText(QStringLiteral("  Cancelling... please wait"));
}

TfrmWorking *WorkingForm()
{
    return g_form;
}

QString currentWaitMessage()
{
    return g_waitText;
}

// --- the main window's start-up bar

namespace {
QProgressBar *startupBar()
{
    core::TfrmMain *main = core::frmMain();
    return main ? main->findChild<QProgressBar *>(QStringLiteral("pbInit")) : nullptr;
}

void setStartupItemVisible(bool visible)
{
    core::TfrmMain *main = core::frmMain();
    // The bar item may be a widget or an action of a bar: both have the
    // property.
    if (QObject *item = main ? main->findChild<QObject *>(QStringLiteral("mnuProgress")) : nullptr)
        item->setProperty("visible", visible);
}
} // namespace

void ShowStartupProgress(const QString &Text)
{
    // The text is set first, so that the item does not appear with the previous one.
    SetStartupProgressText(Text);
    setStartupItemVisible(true);
}

void SetStartupProgressText(const QString &Text)
{
    if (QProgressBar *bar = startupBar()) {
        // QProgressBar replaces %p, %v and %m in a format, so those sequences in Text do not show
        // literally.
        bar->setFormat(Text);
        bar->setTextVisible(true);
    }
}

void HideStartupProgress()
{
    setStartupItemVisible(false);
}

} // namespace core
