// What a table view shows of dates and captions whatever the screen that
// made it set: dates, times and moments in the company's formats (also
// those a text column holds in the database's form), every caption whole
// on one line or, where the columns would not fit, on two, and the
// column of names taking the width the others leave.
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GridCaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setDateTimeDisplayFormats(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm"));
        table.addField(QStringLiteral("CUSTOMERNAME"), db::FieldType::VarChar, 60);
        table.addField(QStringLiteral("SENT"), db::FieldType::Timestamp);
        table.addField(QStringLiteral("DUE"), db::FieldType::Date);
        table.addField(QStringLiteral("NOTE"), db::FieldType::VarChar, 60);
        table.open();
        table.insert();
        table.fieldByName(QStringLiteral("CUSTOMERNAME")).setValue(QStringLiteral("Harbour Marine"));
        table.fieldByName(QStringLiteral("SENT")).setValue(QDateTime(QDate(2026, 12, 30), QTime(8, 14, 17, 871)));
        table.fieldByName(QStringLiteral("DUE")).setValue(QDate(2027, 1, 15));
        table.fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("2026-12-30T08:14:17.871"));
        table.post();
        view = grid.addTableView(QStringLiteral("DBView"));
    }

    void TearDown() override
    {
        view->setDataSet(nullptr);
        ui::setDateTimeDisplayFormats(QString(), QString());
    }

    QString cell(int column) const { return view->dataModel()->index(0, column).data().toString(); }

    // The caption fits its section: whole on one line, or on the lines the
    // header's height holds where it wraps.
    bool whole(int section) const
    {
        QHeaderView *header = view->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
        const QRect room(0, 0, header->sectionSize(section) - 2 * margin, header->height());
        const QRect needed = metrics.boundingRect(room, wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine),
                                                  view->column(section)->caption());
        return needed.width() <= room.width() && needed.height() <= room.height();
    }

    void show(int width)
    {
        grid.resize(width, 200);
        view->setDataSet(&table);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
    }

    db::MemTable table;
    ui::TGrid grid{QStringLiteral("ListGrid")};
    ui::TGridDBTableView *view = nullptr;
};

TEST_F(GridCaptionsTest, DatesTimesAndDateTextsShowInTheCompanysFormats)
{
    view->addColumn(QStringLiteral("SENT"), QStringLiteral("Date Sent"));
    view->addColumn(QStringLiteral("DUE"), QStringLiteral("Due"));
    view->addColumn(QStringLiteral("NOTE"), QStringLiteral("Note"));
    show(600);
    // A moment to the minute, a date alone, a text holding a moment as the
    // moment reads; a moment at midnight reads as its date.
    EXPECT_EQ(cell(0), QStringLiteral("30/12/2026 08:14"));
    EXPECT_EQ(cell(1), QStringLiteral("15/01/2027"));
    EXPECT_EQ(cell(2), QStringLiteral("30/12/2026 08:14"));
    table.edit();
    table.fieldByName(QStringLiteral("SENT")).setValue(QDateTime(QDate(2027, 1, 15), QTime(0, 0)));
    table.fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("2027-01-15"));
    table.post();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0), QStringLiteral("15/01/2027"));
    EXPECT_EQ(cell(2), QStringLiteral("15/01/2027"));
    // A text that only looks like one stays as it is.
    for (const char *text : {"2027-13-45", "2027-01-15 and more", "Batch 2027-01"}) {
        table.edit();
        table.fieldByName(QStringLiteral("NOTE")).setValue(QLatin1String(text));
        table.post();
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(2), QLatin1String(text));
    }
    // The dataset's own format still comes first.
    table.setProperty("DisplayFormatDate", QStringLiteral("d MMM yyyy"));
    view->viewport()->update();
    EXPECT_EQ(cell(1), QStringLiteral("15 Jan 2027"));
}

TEST_F(GridCaptionsTest, ACaptionIsNeverCutAndTheNamesTakeTheSpareWidth)
{
    view->addColumn(QStringLiteral("CUSTOMERNAME"), QStringLiteral("Customer"), 100);
    view->addColumn(QStringLiteral("SENT"), QStringLiteral("Annual Spread Amount"), 40);
    view->addColumn(QStringLiteral("DUE"), QStringLiteral("Due"), 60);
    show(700);
    // Room enough: the caption on one line, its column widened to it, and
    // the names column takes what the others leave.
    EXPECT_FALSE(view->horizontalHeader()->defaultAlignment() & Qt::TextWordWrap);
    EXPECT_TRUE(whole(1));
    EXPECT_GT(view->columnWidth(1), 40);
    EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
    EXPECT_EQ(view->column(0)->width(), 100) << "the spare width is not stored as the user's width";
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    // Too narrow for the captions on one line: on two, every one whole.
    grid.resize(180, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->horizontalHeader()->defaultAlignment() & Qt::TextWordWrap);
    for (int section = 0; section < 3; ++section)
        EXPECT_TRUE(whole(section)) << view->column(section)->caption().toStdString();
    // A longer caption widens its column as it is given.
    view->column(2)->setCaption(QStringLiteral("Required Delivery"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(whole(2));
}

// Captions the screen asks to wrap are measured on their lines by a best
// fit, so a grid of many figures stays as narrow as its texts let it.
TEST_F(GridCaptionsTest, ABestFitOfWrappedCaptionsMeasuresThemOnTheirLines)
{
    view->addColumn(QStringLiteral("CUSTOMERNAME"), QStringLiteral("Customer"), 100);
    view->addColumn(QStringLiteral("DUE"), QStringLiteral("Descriptor Cost Content"), 40);
    view->wrapHeaderCaptions();
    show(700);
    view->bestFitColumns();
    QCoreApplication::processEvents();
    const int oneLine = QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("Descriptor Cost Content"));
    EXPECT_LT(view->column(1)->width(), oneLine);
    EXPECT_TRUE(whole(1));
}

// A box in a cell of the selected row is ticked and cleared by a click on
// it, as on any other row.
TEST_F(GridCaptionsTest, AClickOnTheSelectedRowsBoxTicksIt)
{
    db::MemTable ticks;
    ticks.addField(QStringLiteral("ITEMCODE"), db::FieldType::VarChar, 20);
    ticks.addField(QStringLiteral("ITEMSELECTED"), db::FieldType::Integer);
    ticks.open();
    ticks.insert();
    ticks.fieldByName(QStringLiteral("ITEMCODE")).setValue(QStringLiteral("BOLTKIT-M8"));
    ticks.fieldByName(QStringLiteral("ITEMSELECTED")).setValue(0);
    ticks.post();
    view->addColumn(QStringLiteral("ITEMSELECTED"), QStringLiteral("Select"), 50)->properties.kind =
        ui::EditorKind::CheckBox;
    view->addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 100);
    // As an editable list: a click on the selected row opens its editor.
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                          | QAbstractItemView::EditKeyPressed);
    grid.resize(400, 200);
    view->setDataSet(&ticks);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    view->setCurrentIndex(view->model()->index(0, 1));
    QCoreApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(view->model()->index(0, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
    for (const int expected : {1, 0}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_EQ(ticks.fieldByName(QStringLiteral("ITEMSELECTED")).asInt(), expected);
    }
    view->setDataSet(nullptr);
}

} // namespace
