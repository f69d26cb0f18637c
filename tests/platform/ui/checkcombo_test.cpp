// The check combo's list ticks an item only for a click on it: the release
// of the click that opened the list, landing on an item the list shows
// under the pointer, leaves that item as it was.
#include "platform/ui/grideditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CheckComboTest, OnlyAClickOnAnItemTicksIt)
{
    ui::TCheckComboBox combo;
    combo.setCheckItems({QStringLiteral("CATEGORY"), QStringLiteral("CATEGORYDESCRIPTION")});
    combo.show();
    combo.showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *view = combo.view();
    QWidget *list = view->viewport();
    const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
    const QPoint second = view->visualRect(view->model()->index(1, 0)).center();

    // The opening click's release alone.
    QTest::mouseRelease(list, Qt::LeftButton, {}, first);
    EXPECT_EQ(combo.checkedText(), QString());
    // Pressed on one item, released on another: neither.
    QTest::mousePress(list, Qt::LeftButton, {}, first);
    QTest::mouseRelease(list, Qt::LeftButton, {}, second);
    EXPECT_EQ(combo.checkedText(), QString());
    // A click ticks, a second clears; the list stays open.
    QTest::mouseClick(list, Qt::LeftButton, {}, second);
    EXPECT_EQ(combo.checkedText(), QStringLiteral("CATEGORYDESCRIPTION"));
    EXPECT_TRUE(view->isVisible());
    QTest::mouseClick(list, Qt::LeftButton, {}, second);
    EXPECT_EQ(combo.checkedText(), QString());
    combo.hidePopup();
}

} // namespace
