// The announcements screen as a user meets it: the unread ones listed, one
// marked read and saved, the main window's count following on close, and
// the HTML body shown without reaching outside.

#include "platform/ui/uitest.h"

#include "common/frmannouncements.h"
#include "core/coresettings.h"
#include "core/frmmain.h"
#include "core/screenregistry.h"
#include "platform/os/shell.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

using common::TfrmTarvaneAnnouncements;

// Opens the announcements screen from the main window's button over four rows, of which the last
// is already read. The tests move through the list and entry pages, and compare the screen's data
// set, the stored rows and the count on the button. Links are caught by an opener that records
// addresses, so no browser starts. The right to mark rows as read is a setting, and each test has
// it in place before it opens the screen.
class AnnouncementsTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Row n is dated n days after 1 January 2026, so News 1 falls on 2 January and News 4 on 5
        // January. Only News 4 is stored as read. Each body carries its own number in the text,
        // link and image, which shows later which row is on display.
        for (int n = 1; n <= 4; ++n)
            execOn(company, {QStringLiteral("insert into ANNOUNCEMENTS (SYSUNIQUEID, ANNOUCEMENTDATE, "
                                            "ANNOUCEMENTSUBJECT, ANNOUNCEMENTCATEGORY, ANNOUCEMENTBODY, ANNOUCEMENTREAD) "
                                            "values (%1, dateadd(%1 day to date '2026-01-01'), 'News %1', 'General', "
                                            "'<p>Item %1 <a href=\"https://maker.example/news%1\">more</a>"
                                            "<img src=\"https://tracker.example/pixel%1.png\"></p>', %2)")
                                 .arg(n)
                                 .arg(n == 4 ? 1 : 0)});
        core::dmModule()->ReadTransaction->commitRetaining();
        core::run().CurrentUserName = QStringLiteral("RHONA");
        core::coreSettings().AnnouncementRead = true;
        common::RegisterAnnouncements();
        // The opener captures the fixture and returns true as if the link had been opened.
        // TearDown removes it before the fixture goes, as a later call would otherwise reach a
        // dead object.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        main = std::make_unique<core::TfrmMain>();
    }
    void TearDown() override
    {
        // The screens are closed while the main window still exists, because closing one updates
        // the window's count. The window itself goes before the base class clears up.
        closeScreens(false);
        main.reset();
        os::setDesktopOpener({});
        // An empty routine takes the place of the registered one, so later tests start without
        // this screen.
        core::RegisterOpenRoutine(QStringLiteral("ShowAnnouncements"), {});
        UiTest::TearDown();
    }

    // Opened from the main window's button, as the user opens it.
    TfrmTarvaneAnnouncements *open()
    {
        // Triggers the action and then searches the visible top-level windows. Null means that the
        // screen did not open.
        main->btnAnnouncement->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmTarvaneAnnouncements *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Reads the whole data set and puts the cursor back on the first row, so a caller that needs
    // another row must locate it after this call.
    static QStringList listed(TfrmTarvaneAnnouncements *f)
    {
        QStringList subjects;
        for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
            subjects << f->qryMaster_->fieldByName(QStringLiteral("ANNOUCEMENTSUBJECT")).asString();
        f->qryMaster_->first();
        return subjects;
    }

    std::unique_ptr<core::TfrmMain> main;
    QStringList opened;
};

TEST_F(AnnouncementsTest, MarkingOneReadDropsItFromTheListAndTheCount)
{
    // The start-up timer's handler is called directly, so the test need not wait for it. Of four
    // announcements one is read, which leaves 3.
    main->StartUpTimerTimer();
    EXPECT_EQ(main->btnAnnouncement->text(), QStringLiteral("3 Unread Announcements"));
    TfrmTarvaneAnnouncements *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tarvane Announcements"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("All Announcements"));
    // Newest first, the read one left out.
    EXPECT_EQ(listed(f), (QStringList{"News 3", "News 2", "News 1"}));
    EXPECT_FALSE(f->btnEmail->isVisible());

    // The entry page shows the data set's current row, so the row is chosen before the page is
    // changed.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ANNOUCEMENTSUBJECT"), QStringLiteral("News 2")));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->btnEmail->isVisible());
    EXPECT_TRUE(f->FrameViewer->toPlainText().contains(QStringLiteral("Item 2")));
    auto *read = f->findChild<QCheckBox *>(QStringLiteral("chbxRead"));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->isEnabled());
    // The click is aimed 8 pixels from the left edge, on the box itself. The middle of a wide
    // check box may lie beyond its label, where a click does nothing.
    QTest::mouseClick(read, Qt::LeftButton, {}, QPoint(8, read->height() / 2));
    QCoreApplication::processEvents();
    QPushButton *save = f->findChild<QPushButton *>(QStringLiteral("btnSave"));
    // The button is asked for only after the tick, since there is then a change to save.
    ASSERT_TRUE(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select ANNOUCEMENTREAD from ANNOUNCEMENTS where SYSUNIQUEID=2")).toInt(), 1);

    // Back on the list the read one is gone; ticked, every one shows.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    // News 2 has left the list now that its read mark is stored and only unread rows are wanted.
    EXPECT_EQ(listed(f), (QStringList{"News 3", "News 1"}));
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton, {}, QPoint(8, f->chbxListStatus->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(f), (QStringList{"News 4", "News 3", "News 2", "News 1"}));

    f->close();
    QCoreApplication::processEvents();
    // The text changes when the screen closes: 3 unread less the one just marked gives 2.
    EXPECT_EQ(main->btnAnnouncement->text(), QStringLiteral("2 Unread Announcements"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AnnouncementsTest, ReadersWithoutTheRightAndTheBodysLinks)
{
    // Withdrawn before the screen opens, so the read box comes up disabled.
    core::coreSettings().AnnouncementRead = false;
    TfrmTarvaneAnnouncements *f = open();
    ASSERT_TRUE(f);
    // No row is located here, so the current one is the first of the list. That is News 3, the
    // newest unread, and the checks below look for its number.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QCoreApplication::processEvents();
    auto *read = f->findChild<QCheckBox *>(QStringLiteral("chbxRead"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isEnabled());

    // Nothing the body refers to is fetched; a link clicked goes to the
    // shell, and the viewer itself stays on the announcement.
    EXPECT_FALSE(f->FrameViewer->openLinks());
    // The image is requested from the viewer directly. Either no image or a single fully
    // transparent pixel will do, as both show that nothing was loaded from the address.
    const QImage pixel = qvariant_cast<QImage>(f->FrameViewer->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("https://tracker.example/pixel3.png"))));
    EXPECT_TRUE(pixel.isNull() || (pixel.size() == QSize(1, 1) && pixel.pixelColor(0, 0).alpha() == 0));
    // The signal is emitted by hand, which avoids having to find the link's position in the
    // laid-out text.
    emit f->FrameViewer->anchorClicked(QUrl(QStringLiteral("https://maker.example/news3")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://maker.example/news3")});
    EXPECT_TRUE(f->FrameViewer->toPlainText().contains(QStringLiteral("Item 3")));
}

} // namespace
