// "HTML Viewer": one window for one text, opened through its routine, with
// nothing the text names read.

#include "crmtest.h"

#include "crm/frmhtmlviewer.h"
#include "common/frmannouncements.h"
#include "core/screenregistry.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

namespace {

// Opened through the routine the customer screens register, as the
// inquiry dialog opens it.
class HtmlViewerTest : public crmtest::CrmTest {
protected:
    void TearDown() override
    {
        if (crm::frmHTMLViewer)
            delete crm::frmHTMLViewer.data();
        CrmTest::TearDown();
    }

    static void show(const QString &text)
    {
        ASSERT_TRUE(core::IsOpenRoutineRegistered(QStringLiteral("ShowHTMLViewer")));
        core::CallOpenRoutine(QStringLiteral("ShowHTMLViewer"), {text});
        QCoreApplication::processEvents();
    }

    static QList<crm::TfrmHTMLViewer *> viewers()
    {
        QList<crm::TfrmHTMLViewer *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<crm::TfrmHTMLViewer *>(w); v && v->isVisible())
                found << v;
        return found;
    }
};

TEST_F(HtmlViewerTest, OneWindowKeepsItsFirstText)
{
    show(QStringLiteral("<p>One</p>"));
    show(QStringLiteral("<p>Two</p>"));
    const auto open = viewers();
    ASSERT_EQ(open.size(), 1);
    crm::TfrmHTMLViewer *viewer = open.first();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("HTML Viewer"));
    EXPECT_EQ(viewer->HTMLViewer->toPlainText(), QStringLiteral("One"));
    EXPECT_FALSE(viewer->isModal());

    // White, Tahoma at 17 pixels, a vertical bar only when the text needs it.
    EXPECT_EQ(viewer->HTMLViewer->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(viewer->HTMLViewer->document()->defaultFont().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(viewer->HTMLViewer->document()->defaultFont().pixelSize(), 17);
    EXPECT_EQ(viewer->HTMLViewer->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Fitted to the work area.
    EXPECT_EQ(viewer->frameGeometry().size().boundedTo(viewer->screen()->availableGeometry().size()),
              viewer->frameGeometry().size());
    EXPECT_GE(viewer->width() * 10, viewer->screen()->availableGeometry().width() * 9);
    EXPECT_GE(viewer->height() * 10, viewer->screen()->availableGeometry().height() * 8);
}

TEST_F(HtmlViewerTest, ClosingReleasesTheWindow)
{
    show(QString());
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_TRUE(viewers().first()->HTMLViewer->toPlainText().isEmpty());
    viewers().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(crm::frmHTMLViewer.isNull());

    // The next call opens a new window with its own text.
    show(QStringLiteral("<p>Two</p>"));
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().first()->HTMLViewer->toPlainText(), QStringLiteral("Two"));
}

TEST_F(HtmlViewerTest, NothingTheTextNamesIsRead)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("seen.png"));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    show(QStringLiteral("<p>Text</p><img src=\"%1\">").arg(QUrl::fromLocalFile(picture).toString()));
    ASSERT_EQ(viewers().size(), 1);
    QTextDocument *doc = viewers().first()->HTMLViewer->document();
    doc->size();
    // Neither the document nor the viewer reads the red 2 by 2 picture on
    // the disk.
    const QVariant shown = doc->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture));
    const QSize size = shown.userType() == QMetaType::QPixmap ? qvariant_cast<QPixmap>(shown).size()
                                                               : qvariant_cast<QImage>(shown).size();
    EXPECT_NE(size, QSize(2, 2));
    const QImage given = qvariant_cast<QImage>(
        viewers().first()->HTMLViewer->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)));
    EXPECT_NE(given.size(), QSize(2, 2));
    EXPECT_NE(given.pixelColor(0, 0), QColor(Qt::red));
}

} // namespace
