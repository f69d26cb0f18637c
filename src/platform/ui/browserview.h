#pragma once
// An embedded web browser over Qt WebEngine: the page text the program writes
// itself (the employee locations map) or a site's own pages (the sign-in of
// an accounting service). The owner may refuse a navigation before anything
// is fetched, and may ask for the shown page's text after each load.

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

#include <functional>

#include <unistd.h>

class QWebEngineView;

namespace ui {

class TBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserView(QWidget *parent = nullptr);
    ~TBrowserView() override;

    // Shows Html as a page; relative addresses in it resolve against
    // BaseUrl (blank: none, so a page may load only absolute addresses).
    void setHtml(const QString &Html, const QUrl &BaseUrl = {});
    // The last text given to setHtml.
    QString html() const { return m_html; }
    void load(const QUrl &Url);
    QUrl url() const;

    // Called with each address the page is about to open, the first one too;
    // false stops it before it is fetched. Unset: everything opens.
    using NavigationFilter = std::function<bool(const QUrl &)>;
    void setNavigationFilter(NavigationFilter Filter) { m_filter = std::move(Filter); }

    // The text the page shows, handed to Done when the engine answers.
    void requestPageText(std::function<void(const QString &)> Done);
    // Runs Script in the page; Done (when given) gets its result.
    void runJavaScript(const QString &Script, std::function<void(const QVariant &)> Done = {});

    bool isLoading() const { return m_loading; }
    QWebEngineView *view() const { return m_view; }

    // To be called before the application object is made: the settings the
    // engine needs from the start. Inline, so that a program may call it
    // without linking the engine.
    static void prepareApplication()
    {
        // The engine shares one GL context across its views; it must be
        // asked for before the application exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Chromium refuses to start its sandbox for the superuser; a service
        // or container running as root would otherwise show no page at all.
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

Q_SIGNALS:
    void loadStarted();
    void loadFinished(bool Ok);
    void urlChanged(const QUrl &Url);

private:
    friend class BrowserPage;
    bool acceptNavigation(const QUrl &Url);

    QWebEngineView *m_view = nullptr;
    NavigationFilter m_filter;
    QString m_html;
    bool m_loading = false;
};

} // namespace ui
