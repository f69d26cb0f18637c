/*
 * Wraps a web engine view in a plain widget and lets the owner veto page changes. The page
 * subclass hands each main-frame request back to the widget, which asks its filter; the view's
 * load signals update the loading flag and are then passed on. Page text and script results come
 * back later through callbacks.
 */
#include "browserview.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>


namespace ui {

class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(TBrowserView *Owner, QObject *Parent) : QWebEnginePage(Parent), m_owner(Owner) {}

protected:
    // Only the main frame is put to the owner's filter; frames inside the page open unasked, so a
    // filter written for page addresses isn't called with theirs.
    bool acceptNavigationRequest(const QUrl &Url, NavigationType Type, bool IsMainFrame) override
    {
        Q_UNUSED(Type);
        if (!IsMainFrame)
            return true;
        return m_owner->acceptNavigation(Url);
    }

private:
    TBrowserView *m_owner;
};

TBrowserView::TBrowserView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setPage(new BrowserPage(this, m_view));
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        // The flag changes before the signal goes out, so a listener that asks isLoading() gets
        // the new state.
        m_loading = true;
        Q_EMIT loadStarted();
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        Q_EMIT loadFinished(ok);
    });
    connect(m_view, &QWebEngineView::urlChanged, this, &TBrowserView::urlChanged);
}

TBrowserView::~TBrowserView() = default;

void TBrowserView::setHtml(const QString &Html, const QUrl &BaseUrl)
{
    m_html = Html;
    m_view->setHtml(Html, BaseUrl);
}

void TBrowserView::load(const QUrl &Url)
{
    m_view->load(Url);
}

QUrl TBrowserView::url() const
{
    return m_view->url();
}

bool TBrowserView::acceptNavigation(const QUrl &Url)
{
    return !m_filter || m_filter(Url);
}

void TBrowserView::requestPageText(std::function<void(const QString &)> Done)
{
    m_view->page()->toPlainText([Done = std::move(Done)](const QString &text) {
        if (Done)
            Done(text);
    });
}

void TBrowserView::runJavaScript(const QString &Script, std::function<void(const QVariant &)> Done)
{
    if (Done)
        m_view->page()->runJavaScript(Script, [Done = std::move(Done)](const QVariant &result) { Done(result); });
    else
        m_view->page()->runJavaScript(Script);
}

} // namespace ui
