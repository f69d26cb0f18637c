// The device layout dialog: stored texts shown and saved again, clicks and
// drags on its tiles, and what Save and Cancel answer.
#include "service/mobility/frmdevicelayout.h"
#include "platform/ui/tilecontrol.h"

#include "../common/lookuptest.h"

#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace devicelayouttest {

using service::TfrmDeviceLayout;

// Every button in its design place, all shown.
const char *const kAllShown = "1=1,1,1,1|2=2,1,1,2|3=1,2,1,3|4=2,2,1,4|7=1,4,1,7|5=1,3,1,5|6=2,3,1,6|8=2,4,1,8|"
                              "9=1,5,1,9|10=2,5,1,10";
// Solutions hidden, Find and Guides off in the last row.
const char *const kExample = "1=1,1,1,1|2=2,1,0,2|3=1,2,1,3|4=2,2,1,4|7=1,4,1,7|5=1,3,1,5|6=2,3,1,6|8=2,4,1,8|"
                             "9=1,5,0,9|10=2,5,0,10";
// Update and Guides change places: applying it once in order leaves Find
// and Solutions swapped, the second pass puts them right.
const char *const kFirstAndLastSwapped = "10=2,5,1,1|2=2,1,1,2|3=1,2,1,3|4=2,2,1,4|7=1,4,1,7|5=1,3,1,5|6=2,3,1,6|"
                                         "8=2,4,1,8|9=1,5,1,9|1=1,1,1,10";

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

TEST(DeviceLayout, CellsAndPositionsAreNumberedRowByRow)
{
    struct Case {
        int column, row, position;
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {1, 2, 3}, {2, 3, 6}, {1, 5, 9}, {2, 5, 10},
                          {3, 1, 0}, {0, 2, 0}, {1, 6, 0}, {2, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(service::CellToPosition(c.column, c.row), c.position);
        if (c.position) {
            int column = 0, row = 0;
            ASSERT_TRUE(service::PositionToCell(c.position, column, row));
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
    int column = 7, row = 7;
    EXPECT_FALSE(service::PositionToCell(0, column, row));
    EXPECT_FALSE(service::PositionToCell(11, column, row));
    EXPECT_EQ(column, 7);
}

TEST(DeviceLayout, StoredTextsAreShownAndSaved)
{
    struct Case {
        const char *stored;
        int tag;           // a button looked at
        int position;      // where it is shown
        bool shown;        // and whether it is on
        const char *saved; // the text Save gives (nullptr: not compared)
    };
    const Case cases[] = {
        // Nothing stored: all on in design places, Find and Guides too.
        {"", 9, 9, true, kAllShown},
        {"   ", 10, 10, true, kAllShown},
        {kExample, 2, 2, false, kExample},
        {kFirstAndLastSwapped, 1, 10, true, kFirstAndLastSwapped},
        {kFirstAndLastSwapped, 9, 9, true, nullptr},
        // The older form names the button before "=".
        {"3=1,2,1", 3, 3, true, kAllShown},
        {"5=2,1,0", 5, 2, false, nullptr},
        // The fourth part names the button, whatever stands before "=".
        {"1=2,5,0,6", 6, 10, false, nullptr},
        // A cell off the grid: the button stays, its state is set.
        {"4=3,1,0,4", 4, 4, false, nullptr},
        {"4=1,6,0,4", 4, 4, false, nullptr},
        // Entries that cannot be read, or name no button, change nothing.
        {"2=1,a,0,2", 2, 2, true, kAllShown},
        {"x=1,1,0", 1, 1, true, kAllShown},
        {"1=1,1,0,11|12=1,1,0|2=2,1", 1, 1, true, kAllShown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TfrmDeviceLayout d(QLatin1String(c.stored));
        EXPECT_EQ(d.windowTitle(), "Device Layout");
        EXPECT_EQ(d.TilePosition(c.tag), c.position);
        EXPECT_EQ(d.TileShown(c.tag), c.shown);
        if (c.saved) {
            EXPECT_EQ(d.BuildLayoutText(), QLatin1String(c.saved));
        }
    }
}

TEST(DeviceLayout, TenTilesWithTheirNamesInOneGroup)
{
    TfrmDeviceLayout d{QString()};
    d.show();
    settle();
    const char *const names[] = {"Update", "Solutions", "New",     "Existing", "To Do",
                                 "Notify", "Inquiry",   "Scan On", "Find",     "Guides"};
    ASSERT_EQ(d.tcLayout->groups().size(), 1);
    ASSERT_EQ(d.tcLayout->items().size(), 10);
    for (int tag = 1; tag <= 10; ++tag) {
        ui::TTileControlItem *tile = d.FindTileByTag(tag);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->caption(), QLatin1String(names[tag - 1]));
        EXPECT_FALSE(tile->texture().isNull());
    }
    // Design places on screen: 1 and 2 side by side, 3 below 1, 9 at the foot.
    auto at = [&](int tag) { return d.FindTileByTag(tag)->pos(); };
    EXPECT_EQ(at(1).y(), at(2).y());
    EXPECT_LT(at(1).x(), at(2).x());
    EXPECT_EQ(at(1).x(), at(3).x());
    EXPECT_LT(at(1).y(), at(3).y());
    EXPECT_EQ(at(9).x(), at(1).x());
    EXPECT_GT(at(9).y(), at(7).y());
    EXPECT_EQ(at(10).y(), at(9).y());
}

TEST(DeviceLayout, ClicksSwitchButtonsButNeverOnInTheLastRow)
{
    TfrmDeviceLayout d{QString()};
    d.show();
    settle();
    auto click = [&](int tag) {
        QTest::mouseClick(d.FindTileByTag(tag), Qt::LeftButton);
        settle();
    };
    click(3);
    EXPECT_FALSE(d.TileShown(3));
    click(3);
    EXPECT_TRUE(d.TileShown(3));
    click(9);
    EXPECT_FALSE(d.TileShown(9));
    click(9);
    EXPECT_FALSE(d.TileShown(9));
    click(10);
    EXPECT_FALSE(d.TileShown(10));
    // A right click or Space does not switch a button.
    QTest::mouseClick(d.FindTileByTag(4), Qt::RightButton);
    d.FindTileByTag(4)->setFocus();
    QTest::keyClick(d.FindTileByTag(4), Qt::Key_Space);
    settle();
    EXPECT_TRUE(d.TileShown(4));
    EXPECT_TRUE(d.tcLayout->checkedItems().isEmpty());
}

class DeviceLayoutDrag : public testing::Test {
protected:
    // A drag of the tile of Tag, dropped at Point of the tiles' canvas.
    static void dragTo(TfrmDeviceLayout &d, int Tag, const QPoint &Point)
    {
        ui::TTileControlItem *tile = d.FindTileByTag(Tag);
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 20));
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), tile->mapToGlobal(QPointF(60, 60)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &move);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 60));
        QMimeData data;
        data.setData(QStringLiteral("application/x-tarvane-tile"), tile->objectName().toUtf8());
        // As the window system delivers it: into the canvas, over it, dropped.
        QDragEnterEvent enter(Point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(d), &enter);
        QDragMoveEvent over(Point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(d), &over);
        QDropEvent drop(QPointF(Point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(d), &drop);
        settle();
    }
    static void dragOnto(TfrmDeviceLayout &d, int Tag, int OntoTag)
    {
        dragTo(d, Tag, d.FindTileByTag(OntoTag)->geometry().center());
    }
    static QWidget *canvas(TfrmDeviceLayout &d) { return d.tcLayout->findChild<QWidget *>("TileCanvas"); }
};

TEST_F(DeviceLayoutDrag, IntoTheLastRowSwitchesOffAndBackLeavesItOff)
{
    TfrmDeviceLayout d{QString()};
    d.show();
    settle();
    // New (position 3) onto Find (position 9): the column closes up.
    dragOnto(d, 3, 9);
    EXPECT_EQ(d.TilePosition(3), 9);
    EXPECT_FALSE(d.TileShown(3));
    EXPECT_EQ(d.TilePosition(5), 3);
    EXPECT_EQ(d.TilePosition(9), 7);
    EXPECT_TRUE(d.TileShown(9));
    // Guides did not move but stands in the last row.
    EXPECT_FALSE(d.TileShown(10));
    // Back onto To Do, now at position 3.
    dragOnto(d, 3, 5);
    EXPECT_EQ(d.TilePosition(3), 3);
    EXPECT_FALSE(d.TileShown(3));
    EXPECT_EQ(d.BuildLayoutText(), "1=1,1,1,1|2=2,1,1,2|3=1,2,0,3|4=2,2,1,4|7=1,4,1,7|5=1,3,1,5|6=2,3,1,6|"
                                   "8=2,4,1,8|9=1,5,0,9|10=2,5,0,10");
}

TEST_F(DeviceLayoutDrag, ADropBesideTheGroupIsUndoneAndStatesKept)
{
    TfrmDeviceLayout d{QLatin1String(kExample)};
    d.show();
    settle();
    QWidget *c = canvas(d);
    const QPoint beside(c->width() - 4, d.FindTileByTag(1)->geometry().center().y());
    ASSERT_GT(beside.x(), d.FindTileByTag(2)->geometry().right() + ui::TTileControl::kGroupIndent / 2);
    dragTo(d, 4, beside);
    EXPECT_EQ(d.tcLayout->groups().size(), 1);
    EXPECT_EQ(d.tgButtons->items().size(), 10);
    EXPECT_EQ(d.BuildLayoutText(), QLatin1String(kExample));
}

TEST(DeviceLayout, SaveAnswersTheTextCancelAndClosingAnswerNothing)
{
    struct Case {
        const char *button; // nullptr: the window is closed
        const char *answer;
    };
    const Case cases[] = {{"btnSave", kExample}, {"btnCancel", ""}, {nullptr, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button ? c.button : "closed");
        lookuptest::onNextModal([&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), "Device Layout");
            if (c.button)
                w->findChild<QPushButton *>(QLatin1String(c.button))->click();
            else
                w->close();
        });
        EXPECT_EQ(service::ShowDeviceLayout(QLatin1String(kExample)), QLatin1String(c.answer));
    }
    // A click then Save gives the changed text.
    lookuptest::onNextModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmDeviceLayout *>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->FindTileByTag(2), Qt::LeftButton);
        settle();
        d->btnSave->click();
    });
    EXPECT_EQ(service::ShowDeviceLayout(QLatin1String(kExample)),
              QString::fromLatin1(kExample).replace("2=2,1,0,2", "2=2,1,1,2"));
}

} // namespace devicelayouttest
