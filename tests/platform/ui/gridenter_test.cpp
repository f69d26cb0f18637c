// A grid typed cell after cell: where the screen asks for it, Enter moves
// on to the next cell (the next row's first at the end of a row), also
// from an open editor, whose text is written first; elsewhere Enter keeps
// the cell.
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a grid of two rows and two columns with real key presses and compares the current cell
// afterwards. SetUp fills the MemTable, attaches it to the view and puts the focus on cell (0, 0).
// The tests then press Return through enter() and read the position back through at(). The key
// goes to whichever widget has the focus at that moment, so one helper serves both the view and an
// editor open inside it.
class GridEnterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lines.addField(QStringLiteral("SERVICE"), db::FieldType::VarChar, 40);
        lines.addField(QStringLiteral("NOTES"), db::FieldType::VarChar, 40);
        lines.open();
        for (const char *service : {"Oil change", "Tyres"}) {
            lines.append();
            lines.fieldByName(QStringLiteral("SERVICE")).setValue(QLatin1String(service));
            lines.post();
        }
        view = grid.addTableView(QStringLiteral("DBViewDetail"));
        view->addColumn(QStringLiteral("SERVICE"), QStringLiteral("Service"), 120);
        view->addColumn(QStringLiteral("NOTES"), QStringLiteral("Notes"), 120);
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        grid.resize(400, 200);
        view->setDataSet(&lines);
        grid.show();
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test types
        // into a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QCoreApplication::processEvents();
    }

    // Detaches the rows while both objects still exist.
    void TearDown() override { view->setDataSet(nullptr); }

    void enter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::pair<int, int> at() const { return {view->currentIndex().row(), view->currentIndex().column()}; }

    db::MemTable lines;
    ui::TGrid grid{QStringLiteral("LinesGrid")};
    ui::TGridDBTableView *view = nullptr;
};

TEST_F(GridEnterTest, EnterMovesToTheNextCellWhereAsked)
{
    ui::SetEnterMovesToNextCell(view, true);
    enter();
    EXPECT_EQ(at(), std::make_pair(0, 1));
    enter();
    // Column 1 is the last one, so the second Enter wraps from (0, 1) to (1, 0).
    EXPECT_EQ(at(), std::make_pair(1, 0));
}

TEST_F(GridEnterTest, EnterFromAnOpenEditorWritesTheCellAndMovesOn)
{
    ui::SetEnterMovesToNextCell(view, true);
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_F2);
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Front left worn"));
    enter();
    EXPECT_EQ(at(), std::make_pair(1, 0));
    // Row 0 is read by number because the current row is already 1.
    EXPECT_EQ(lines.valueAt(0, QStringLiteral("NOTES")).toString(), QStringLiteral("Front left worn"));
}

TEST_F(GridEnterTest, WithoutTheOptionEnterKeepsTheCell)
{
    enter();
    EXPECT_EQ(at(), std::make_pair(0, 0));
}

} // namespace
