// The embedded browser: a page written by the program shown and its text read
// back, a script run in it, and a navigation refused before it is fetched.
#include "platform/ui/browserview.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool waitForLoad(ui::TBrowserView &view, QSignalSpy &spy)
{
    return spy.count() > 0 || spy.wait(30000);
}

TEST(BrowserView, ShowsWrittenTextAndRunsScriptInIt)
{
    ui::TBrowserView view;
    view.resize(400, 300);
    view.show();
    QSignalSpy loaded(&view, &ui::TBrowserView::loadFinished);
    view.setHtml(QStringLiteral("<html><body><p id='p'>Approved</p><script>var n = 6 * 7;</script></body></html>"));
    ASSERT_TRUE(waitForLoad(view, loaded));
    EXPECT_TRUE(loaded.first().at(0).toBool());
    EXPECT_TRUE(view.html().contains(QLatin1String("Approved")));

    QString text;
    bool textCame = false;
    view.requestPageText([&](const QString &t) {
        text = t;
        textCame = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return textCame; }, 10000));
    EXPECT_EQ(text.trimmed(), QStringLiteral("Approved"));

    QVariant result;
    bool resultCame = false;
    view.runJavaScript(QStringLiteral("n"), [&](const QVariant &v) {
        result = v;
        resultCame = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return resultCame; }, 10000));
    EXPECT_EQ(result.toInt(), 42);
}

TEST(BrowserView, ARefusedAddressIsNeverOpened)
{
    ui::TBrowserView view;
    view.resize(400, 300);
    view.show();
    QList<QUrl> asked;
    view.setNavigationFilter([&](const QUrl &url) {
        asked << url;
        return url.scheme() != QLatin1String("http");
    });
    QSignalSpy loaded(&view, &ui::TBrowserView::loadFinished);
    // The page sends itself to an address the filter refuses: the request
    // is seen, and the page stays the one written.
    view.setHtml(QStringLiteral("<html><body>first<script>location.href='http://127.0.0.1:9/redirect?code=K';</script></body></html>"));
    ASSERT_TRUE(waitForLoad(view, loaded));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const QUrl &u : asked)
            if (u.scheme() == QLatin1String("http"))
                return true;
        return false;
    }, 10000));
    // While the refused request is still being given up, the engine may
    // answer a text request with an empty document: the text is read again
    // until it has some, for at most ten seconds.
    QString text;
    QElapsedTimer reading;
    reading.start();
    for (;;) {
        bool textCame = false;
        view.requestPageText([&](const QString &t) {
            text = t;
            textCame = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return textCame; }, 10000));
        if (!text.trimmed().isEmpty() || reading.elapsed() >= 10000)
            break;
        QTest::qWait(50);
    }
    EXPECT_EQ(text.trimmed(), QStringLiteral("first"));
}

} // namespace
