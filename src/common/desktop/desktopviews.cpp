// The pages of the main window and the "Desktop" page: up to four of the
// user's own views (analysis views, charts, pivots) in the quarters of the
// page, each refreshed by its own timer.
#include "common/desktop/desktoptiles.h"

#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/frmmain.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/providers.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/startup.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QResizeEvent>

namespace common {

namespace {

// A view panel: captioned "No Data" until a view is built into it; its
// first control always fills it.
class TViewPanel final : public QWidget {
public:
    explicit TViewPanel(QWidget *parent) : QWidget(parent) {}
    QString caption() const { return QStringLiteral("No Data"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, caption());
    }
    void resizeEvent(QResizeEvent *) override
    {
        // A resize reaches only the panel itself. The view inside is in no layout, so it has to be
        // stretched by hand here.
        if (QWidget *first = firstControl())
            first->setGeometry(rect());
    }
    void childEvent(QChildEvent *event) override
    {
        QWidget::childEvent(event);
        // Qt sends the added event while the child may still be under construction, so its
        // geometry is set one turn of the event loop later. The child is looked up again then,
        // which also covers one that has gone in the meantime, and the panel as context drops the
        // call if the panel itself is deleted.
        if (event->added())
            QTimer::singleShot(0, this, [this] {
                if (QWidget *first = firstControl())
                    first->setGeometry(rect());
            });
    }

private:
    QWidget *firstControl() const
    {
        // Children come in the order they were added. Those that are not widgets, such as timers
        // or layouts, are passed over.
        for (QObject *o : children())
            if (auto *w = qobject_cast<QWidget *>(o))
                return w;
        return nullptr;
    }
};

// Replaces the main panel over the background picture, and the visible
// views in it, whenever the page or the panel changes size.
class PlacementWatcher final : public QObject {
public:
    PlacementWatcher(QObject *parent, std::function<void()> place) : QObject(parent), m_place(std::move(place)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Show counts too, because a page that was hidden may have missed the moment its size was
        // settled.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_place();
        // False lets the event go on, so the watched widget still does its own resizing.
        return false;
    }

private:
    std::function<void()> m_place;
};

// Direct child widgets only, not their own children. A null panel gives an empty list, so callers
// can pass the result of viewPanel() without testing it first.
QList<QWidget *> controlsOf(const QWidget *panel)
{
    QList<QWidget *> list;
    if (!panel)
        return list;
    for (QObject *o : panel->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            list << w;
    return list;
}

const char *const kViewPanelNames[4] = {"pnlView_1", "pnlView_2", "pnlView_3", "pnlView_4"};

// Null without a main window and also before buildViewPanels() has made the panel, since it is
// found by its object name.
QWidget *pnlMain(core::TfrmMain *main)
{
    return main ? main->tsDesktop->findChild<QWidget *>(QStringLiteral("pnlMain")) : nullptr;
}

} // namespace

int DesktopViewTypeToOutputKind(const QString &ViewType)
{
    const QString t = ViewType.trimmed();
    auto is = [&](const char *k) { return t.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("Analysis"))
        return 1;
    if (is("Chart"))
        return 2;
    if (is("Pivot"))
        return 3;
    if (is("Script"))
        return 9;
    return -1;
}

DesktopViewSettings LoadDesktopViewSettings(const QString &UserName)
{
    // A user without a row gets these defaults: blank view types, which map to kind -1, so no view
    // is built and no timer starts.
    DesktopViewSettings s;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select VIEWTYPE_1,VIEWTYPE_2,VIEWTYPE_3,VIEWTYPE_4"
                               ",DESKTOPVIEW_1,DESKTOPVIEW_2,DESKTOPVIEW_3,DESKTOPVIEW_4"
                               ",AUTOREFRESH_1,AUTOREFRESH_2,AUTOREFRESH_3,AUTOREFRESH_4"
                               ",REFRESHINTERVAL_1,REFRESHINTERVAL_2,REFRESHINTERVAL_3,REFRESHINTERVAL_4"
                               " from USERMASTER where USERNAME=:UN"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("UN"), UserName);
    q.execute();
    if (!q.next())
        return s;
    for (int i = 0; i < 4; ++i) {
        // The select lists four groups of four columns, so view i reads columns i, 4+i, 8+i and
        // 12+i. The third view (i = 2) takes 2, 6, 10 and 14. Changing the column order in the
        // select means changing these offsets.
        s.ViewType[i] = q.value(i).toString();
        s.ViewName[i] = q.value(4 + i).toString();
        s.AutoRefresh[i] = q.value(8 + i).toInt() != 0;
        s.RefreshInterval[i] = q.value(12 + i).toInt();
    }
    return s;
}

bool HasSingleControl(const QWidget *Panel)
{
    return controlsOf(Panel).size() == 1;
}

bool DataSetHasBlobOrMemo(db::DataSet &DataSet)
{
    // Only the field definitions are looked at, so the answer does not depend on any row.
    for (const db::FieldDef &def : DataSet.fieldDefs())
        if (def.type == db::FieldType::BlobText || def.type == db::FieldType::BlobBinary)
            return true;
    return false;
}

// --- wiring

void TDesktop::wire()
{
    core::TfrmMain *main = core::frmMain();
    if (!main || m_wiredMain == main)
        return;
    // A QPointer empties itself when its window is destroyed, so a later window is wired even if
    // it lands at the same address.
    m_wiredMain = main;
    m_flex = nullptr;
    // The list is only emptied, not deleted: the timers are children of the old canvas and go with
    // it.
    m_scriptTimers.clear();
    m_workflowButtons = 0;
    buildViewPanels(main);
    buildWorkflow(main);
    QObject::connect(main->pcDesktop, &QTabWidget::currentChanged, main, [this] { pageChanged(); });
}

void TDesktop::buildViewPanels(core::TfrmMain *main)
{
    // Made before the main panel because later siblings are stacked on top; the other way round
    // the picture would cover the views.
    auto *image = new QLabel(main->tsDesktop);
    image->setObjectName(QStringLiteral("DesktopImage"));
    image->show();
    auto *panel = new QWidget(main->tsDesktop);
    panel->setObjectName(QStringLiteral("pnlMain"));
    panel->show();
    for (int i = 0; i < 4; ++i) {
        auto *view = new TViewPanel(panel);
        view->setObjectName(QLatin1String(kViewPanelNames[i]));
        view->hide();
    }
    // The background fills the page and the main panel lies exactly over it.
    auto place = [main, image, panel, this] {
        image->setGeometry(main->tsDesktop->rect());
        panel->setGeometry(image->geometry());
        placeVisibleViews();
    };
    main->tsDesktop->installEventFilter(new PlacementWatcher(main->tsDesktop, place));
    // The main panel needs its own watcher, since DesktopViewsTimer() also sets its geometry
    // without the page changing size.
    panel->installEventFilter(new PlacementWatcher(panel, [this] { placeVisibleViews(); }));
    QObject::connect(main->DesktopViews, &QTimer::timeout, main, [this] { DesktopViewsTimer(); });
    QTimer *timers[4] = {main->RefreshView1, main->RefreshView2, main->RefreshView3, main->RefreshView4};
    for (int i = 0; i < 4; ++i)
        QObject::connect(timers[i], &QTimer::timeout, main, [this, i] { refreshView(i); });
}

QWidget *TDesktop::viewPanel(int Index) const
{
    core::TfrmMain *main = core::frmMain();
    QWidget *panel = pnlMain(main);
    return panel && Index >= 0 && Index < 4 ? panel->findChild<QWidget *>(QLatin1String(kViewPanelNames[Index])) : nullptr;
}

QTimer *TDesktop::refreshTimer(int Index) const
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return nullptr;
    QTimer *timers[4] = {main->RefreshView1, main->RefreshView2, main->RefreshView3, main->RefreshView4};
    return Index >= 0 && Index < 4 ? timers[Index] : nullptr;
}

// --- pages

bool TDesktop::SetDesktopTabs()
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !main->pcDesktop)
        return true;
    // The panels and the canvas must exist before pageChanged() and the workflow loading that
    // follow a log-in.
    wire();
    const core::CoreSettings &s = core::coreSettings();
    QTabWidget *pc = main->pcDesktop;
    const int tiles = pc->indexOf(main->tsTiles);
    const int desktopPage = pc->indexOf(main->tsDesktop);
    const int workflow = pc->indexOf(main->tsWorkflow);
    pc->setTabVisible(tiles, !s.TurnOffTiles);
    pc->setTabVisible(desktopPage, s.EnableDesktopViews);
    pc->setTabVisible(workflow, s.EnableWorkflow);
    // The tab bar is of use only with a choice of pages. With tiles off and the other two on this
    // is 0 + 1 + 1 = 2 and the bar shows; with one page it is hidden.
    const int shown = int(!s.TurnOffTiles) + int(s.EnableDesktopViews) + int(s.EnableWorkflow);
    m_pagesOf = main;
    pc->tabBar()->setVisible(shown > 1);
    // The user's start-on-workflow choice does not change the opening page.
    if (!s.TurnOffTiles)
        pc->setCurrentIndex(tiles);
    else if (s.EnableWorkflow)
        pc->setCurrentIndex(workflow);
    else
        pc->setCurrentIndex(desktopPage);
    // currentChanged is not emitted when the index stays the same, so the bars are brought up to
    // date explicitly.
    pageChanged();
    return true;
}

bool TDesktop::MainWindowShown()
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !main->pcDesktop)
        return true;
    wire();
    // A log-in before the window existed (the automatic one at start) could
    // not set its pages; nor could any log-in set the pages of a newer window.
    if (m_pagesOf != main) {
        SetDesktopTabs();
        GenerateWorkflowButtons();
    }
    pageChanged();
    return true;
}

void TDesktop::pageChanged()
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    QWidget *page = main->pcDesktop->currentWidget();
    // The quick launch bar gives way to the tiles, and the workflow bar appears on its own page
    // only when there is more than one workflow to choose from.
    main->QuickLaunchBar->setVisible(page != main->tsTiles);
    main->WFBar->setVisible(page == main->tsWorkflow && showWorkflowBar());
    main->WFDock->setVisible(page == main->tsWorkflow && showWorkflowBar());
}

// --- desktop views

void TDesktop::PlaceDesktopView(int Index)
{
    QWidget *panel = viewPanel(Index);
    QWidget *mainPanel = pnlMain(core::frmMain());
    if (!panel || !mainPanel)
        return;
    // Panels 0 and 1 form the upper row, 2 and 3 the lower. In a main panel of 801 by 601 a
    // quarter is 400 by 300, and panel 3 starts at (400, 300); integer division leaves the odd
    // pixel at the right and bottom edge free.
    const int w = mainPanel->width() / 2;
    const int h = mainPanel->height() / 2;
    const int left = (Index % 2) * w;
    const int top = (Index / 2) * h;
    panel->setGeometry(left, top, w, h);
}

void TDesktop::placeVisibleViews()
{
    QWidget *mainPanel = pnlMain(core::frmMain());
    if (!mainPanel)
        return;
    // Asks isHidden() rather than isVisible(): while another page is in front no panel is visible,
    // yet those meant to show must still be placed.
    QList<int> visible;
    for (int i = 0; i < 4; ++i)
        if (QWidget *p = viewPanel(i); p && !p->isHidden())
            visible << i;
    for (int i : visible) {
        // Both tests are needed. DesktopViewsTimer() shows the panels one after another, so with
        // three views produced there is a moment when one panel is visible; it must keep its
        // quarter and not fill the page.
        if (visible.size() == 1 && m_viewsProduced == 1)
            viewPanel(i)->setGeometry(mainPanel->rect());
        else
            PlaceDesktopView(i);
    }
}

void TDesktop::DesktopViewsTimer()
{
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    // Stopping the timer makes each start of it good for a single build.
    main->DesktopViews->stop();
    if (!core::coreSettings().EnableDesktopViews)
        return;
    core::ShowWaitMessage(QStringLiteral("Generating Desktop Views"));
    // The destructor takes the wait message down on every way out, including an exception from
    // reading the settings.
    struct Hide {
        ~Hide() { core::HideProgress(); }
    } hide;
    if (QWidget *image = main->tsDesktop->findChild<QWidget *>(QStringLiteral("DesktopImage")))
        pnlMain(main)->setGeometry(image->geometry());
    const DesktopViewSettings settings = LoadDesktopViewSettings(core::run().CurrentUserName);
    m_viewsProduced = 0;
    for (int i = 0; i < 4; ++i) {
        const int kind = DesktopViewTypeToOutputKind(settings.ViewType[i]);
        // Scripts have a kind of their own but are not built into panels; -1 covers a blank or
        // unknown type.
        if (kind == -1 || kind == 9)
            continue;
        core::OutputRunArgs args = core::OutputByName(settings.ViewName[i], kind);
        args.RunInDesktop = true;
        args.DesktopIndex = i;
        try {
            core::outputHost().RunOutputByName(args);
        } catch (const std::exception &) {
            // A view that cannot be produced leaves its panel empty; the
            // others still show.
        }
        // Success is judged by what is in the panel, as a run may also end without an exception
        // and without a view.
        if (!controlsOf(viewPanel(i)).isEmpty())
            ++m_viewsProduced;
    }
    for (int i = 0; i < 4; ++i)
        PlaceDesktopView(i);
    for (int i = 0; i < 4; ++i) {
        QWidget *panel = viewPanel(i);
        if (!panel || controlsOf(panel).isEmpty())
            continue;
        // A single view gets the whole page instead of the quarter just given to it, whichever of
        // the four it is.
        if (m_viewsProduced == 1)
            panel->setGeometry(pnlMain(main)->rect());
        panel->show();
        // The stored interval is in minutes: 5 becomes 300000 ms. An interval of 0 must not start
        // the timer, because a QTimer at 0 fires on every pass of the event loop.
        if (settings.AutoRefresh[i] && settings.RefreshInterval[i] > 0) {
            refreshTimer(i)->setInterval(settings.RefreshInterval[i] * 60000);
            refreshTimer(i)->start();
        }
    }
}

void TDesktop::refreshView(int Index)
{
    // An emptied panel has nothing to refresh, and no new query should begin while the program is
    // ending.
    if (core::TerminationRequested() || controlsOf(viewPanel(Index)).isEmpty())
        return;
    try {
        core::outputHost().RefreshAnalysisData(Index);
    } catch (const std::exception &) {
        // The view keeps what it showed; the next tick tries again.
    }
}

bool TDesktop::CloseDesktopViews()
{
    for (int i = 0; i < 4; ++i) {
        // The timer stops before the controls go, so that no refresh comes for a view being
        // removed.
        if (QTimer *t = refreshTimer(i))
            t->stop();
        QWidget *panel = viewPanel(i);
        if (!panel || panel->isHidden())
            continue;
        // A copy of the list, since deleting a control also takes it out of the panel's children.
        const QList<QWidget *> controls = controlsOf(panel);
        if (controls.isEmpty())
            continue;
        panel->hide();
        qDeleteAll(controls);
    }
    m_viewsProduced = 0;
    return true;
}

} // namespace common
