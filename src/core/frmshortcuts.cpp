#include "core/frmshortcuts.h"

#include "core/frmmain.h"
#include "core/moduleservices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace core {

namespace {

QPointer<TfrmShortcuts> &switcher()
{
    static QPointer<TfrmShortcuts> instance;
    return instance;
}

struct OpenScreen {
    QString caption;
    QWidget *form;
};

// The main window's list of open screens (without the ones closed since it
// was last rebuilt), from the front: the active screen first, then the one
// used before it, so that one step goes back to the previous screen.
QList<OpenScreen> openScreens()
{
    QList<OpenScreen> listed;
    if (TfrmMain *main = frmMain())
        for (const TfrmMain::OpenWindow &w : std::as_const(main->OpenWindows))
            if (w.form && w.form->isVisible())
                listed << OpenScreen{w.caption, w.form.data()};
    QList<OpenScreen> screens;
    for (QWidget *w : ScreensFrontToBack())
        for (const OpenScreen &s : std::as_const(listed))
            if (s.form == w)
                screens << s;
    return screens;
}

void centreOnScreen(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

TfrmShortcuts::TfrmShortcuts(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lbScreens = new QListWidget(this);
    lbScreens->setObjectName(QStringLiteral("lbScreens"));
    lbScreens->setFocusPolicy(Qt::NoFocus);
    QFont font = lbScreens->font();
    font.setBold(true);
    font.setPixelSize(16);
    lbScreens->setFont(font);
    layout->addWidget(lbScreens);
}

TfrmShortcuts *ScreenSwitcher()
{
    return switcher().data();
}

void StepScreenSwitcher()
{
    const QList<OpenScreen> screens = openScreens();
    if (screens.size() < 2)
        return;
    if (TfrmShortcuts *open = switcher().data()) {
        const int next = open->lbScreens->currentRow() + 1;
        open->lbScreens->setCurrentRow(next >= open->lbScreens->count() ? 0 : next);
        return;
    }
    auto *f = new TfrmShortcuts(QApplication::activeWindow());
    for (const OpenScreen &s : screens) {
        f->lbScreens->addItem(s.caption);
        f->Screens << s.form;
    }
    f->lbScreens->setCurrentRow(1);
    const int rowHeight = f->lbScreens->sizeHintForRow(0);
    f->resize(360, qMin(600, rowHeight * int(screens.size()) + 16));
    centreOnScreen(f);
    switcher() = f;
    f->show();
}

void ShowScreenSwitcher()
{
    StepScreenSwitcher();
}

void CloseScreenSwitcher()
{
    TfrmShortcuts *f = switcher().data();
    if (!f)
        return;
    switcher() = nullptr;
    const int row = f->lbScreens->currentRow();
    QWidget *chosen = row >= 0 && row < f->Screens.size() ? f->Screens.at(row).data() : nullptr;
    f->hide();
    f->deleteLater();
    if (!chosen)
        return;
    if (chosen->isMinimized())
        chosen->showNormal();
    chosen->raise();
    chosen->activateWindow();
}

} // namespace core
