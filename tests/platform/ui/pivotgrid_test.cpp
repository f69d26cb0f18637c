// The pivot grid fed by dragging fields into its areas, its summaries,
// filters, expansion, drill-down rows, layout stream and export; the chart
// view over a pivot and over a dataset.
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/chartview.h"
#include "platform/ui/pivotgrid.h"
#include "support/pivotdrop.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QChart>
#include <gtest/gtest.h>

using ui::PivotArea;
using ui::SummaryKind;

namespace pivottest {

struct Sale {
    const char *customer, *region;
    int month;
    const char *total;
    int qty;
};

// Worked by hand: Acme 10.00 + 20.50 + 5.25 = 35.75 (month 1: 15.25, month
// 2: 20.50); Bolt 100.00 + 0.75 = 100.75 (month 1); Cask 40.00 (month 2);
// all 176.50.
const Sale kSales[] = {
    {"Acme", "North", 1, "10.00", 1}, {"Acme", "North", 2, "20.50", 2}, {"Acme", "South", 1, "5.25", 3},
    {"Bolt", "North", 1, "100.00", 4}, {"Bolt", "North", 1, "0.75", 5}, {"Cask", "South", 2, "40.00", 6},
};

class PivotGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        sales.addField(QStringLiteral("CUSTOMER"), db::FieldType::VarChar, 40);
        sales.addField(QStringLiteral("REGION"), db::FieldType::VarChar, 20);
        sales.addField(QStringLiteral("MONTH"), db::FieldType::Integer);
        sales.addField(QStringLiteral("TOTAL"), db::FieldType::Numeric, 15, 2);
        sales.addField(QStringLiteral("QTY"), db::FieldType::Integer);
        sales.open();
        for (const Sale &s : kSales) {
            sales.append();
            sales.fieldByName(QStringLiteral("CUSTOMER")).setValue(QString::fromLatin1(s.customer));
            sales.fieldByName(QStringLiteral("REGION")).setValue(QString::fromLatin1(s.region));
            sales.fieldByName(QStringLiteral("MONTH")).setValue(s.month);
            sales.fieldByName(QStringLiteral("TOTAL")).setValue(QString::fromLatin1(s.total));
            sales.fieldByName(QStringLiteral("QTY")).setValue(s.qty);
            sales.post();
        }
        pivot = std::make_unique<ui::TPivotGrid>(QStringLiteral("PivotGrid"));
        pivot->resize(900, 500);
        pivot->setDataSet(&sales);
        pivot->show();
        QApplication::processEvents();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Drops a field on an area as a drag from its header ends there.
    void drop(const QString &field, PivotArea area, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(testsupport::dropPivotField(pivot.get(), field, area, at)) << field.toStdString();
    }

    void customerByMonth()
    {
        drop(QStringLiteral("CUSTOMER"), PivotArea::Row);
        drop(QStringLiteral("MONTH"), PivotArea::Column);
        drop(QStringLiteral("TOTAL"), PivotArea::Data);
    }

    // Every cell's text, row by row.
    QList<QStringList> cells() const
    {
        QList<QStringList> all;
        for (int r = 0; r < pivot->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < pivot->columnCount(); ++c)
                row << pivot->cellText(r, c);
            all << row;
        }
        return all;
    }

    QString decimalAt(int row, int column) const
    {
        return pivot->cellValue(row, column).value<db::Decimal>().toString();
    }

    db::MemTable sales;
    std::unique_ptr<ui::TPivotGrid> pivot;
};

} // namespace pivottest

using pivottest::PivotGridTest;

TEST_F(PivotGridTest, DraggedFieldsMakeRowsColumnsAndSums)
{
    // Every field starts in the field list.
    EXPECT_EQ(pivot->fieldsInArea(PivotArea::None).size(), 5);
    customerByMonth();
    EXPECT_EQ(pivot->field(QStringLiteral("CUSTOMER"))->area, PivotArea::Row);
    EXPECT_NE(pivot->header(QStringLiteral("CUSTOMER")), nullptr);
    EXPECT_EQ(pivot->header(QStringLiteral("CUSTOMER"))->parentWidget(), pivot->areaWidget(PivotArea::Row));
    EXPECT_EQ(pivot->columnCaptions(),
              (QStringList{"CUSTOMER", "1 - TOTAL", "2 - TOTAL", "Grand Total - TOTAL"}));
    const QList<QStringList> expected = {
        {"Acme", "15.25", "20.50", "35.75"},
        {"Bolt", "100.75", "", "100.75"},
        {"Cask", "", "40.00", "40.00"},
        {"Grand Total", "116.00", "60.50", "176.50"},
    };
    EXPECT_EQ(cells(), expected);
    // The table the user sees holds the same.
    EXPECT_EQ(pivot->table()->item(3, 3)->text(), QStringLiteral("176.50"));

    // Dropped at the left end of the data area, QTY comes before TOTAL.
    drop(QStringLiteral("QTY"), PivotArea::Data, QPoint(1, 5));
    const QList<ui::TPivotField *> data = pivot->fieldsInArea(PivotArea::Data);
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0]->fieldName, QStringLiteral("QTY"));
    EXPECT_EQ(pivot->columnCaptions().value(1), QStringLiteral("1 - QTY"));
    // Acme's quantities in month 1: 1 + 3.
    EXPECT_EQ(pivot->cellText(0, 1), QStringLiteral("4"));

    // Dragged back to the field list, the field leaves the data area.
    drop(QStringLiteral("QTY"), PivotArea::None);
    EXPECT_EQ(pivot->fieldsInArea(PivotArea::Data).size(), 1);
    EXPECT_EQ(pivot->columnCount(), 4);
}

TEST_F(PivotGridTest, SummaryTypesOfADataField)
{
    drop(QStringLiteral("CUSTOMER"), PivotArea::Row);
    drop(QStringLiteral("TOTAL"), PivotArea::Data);
    // Acme's totals 10.00, 20.50 and 5.25.
    const struct {
        SummaryKind kind;
        QString text;
    } cases[] = {
        {SummaryKind::Count, "3"},   {SummaryKind::Sum, "35.75"},   {SummaryKind::Min, "5.25"},
        {SummaryKind::Max, "20.50"}, {SummaryKind::Average, "11.9167"},
    };
    for (const auto &c : cases) {
        pivot->setFieldSummary(QStringLiteral("TOTAL"), c.kind);
        EXPECT_EQ(pivot->cellText(0, 1), c.text) << int(c.kind);
    }
    // The average is kept exact to four places: 35.75 / 3.
    EXPECT_EQ(decimalAt(0, 1), QStringLiteral("11.9167"));
    // The grand total counts every row.
    pivot->setFieldSummary(QStringLiteral("TOTAL"), SummaryKind::Count);
    EXPECT_EQ(pivot->cellText(3, 1), QStringLiteral("6"));
}

TEST_F(PivotGridTest, HeaderFilterLeavesOutTheClearedValues)
{
    customerByMonth();
    drop(QStringLiteral("REGION"), PivotArea::Filter);
    ui::TPivotFieldHeader *region = pivot->header(QStringLiteral("REGION"));
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->filterButton(), nullptr);
    QTest::mouseClick(region->filterButton(), Qt::LeftButton);
    QMenu *menu = pivot->filterMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("South"));
    menu->actions()[1]->trigger(); // clears "South"
    menu->hide();
    // Without South: Acme 10.00 + 20.50, Cask gone, all 131.25.
    const QList<QStringList> expected = {
        {"Acme", "10.00", "20.50", "30.50"},
        {"Bolt", "100.75", "", "100.75"},
        {"Grand Total", "110.75", "20.50", "131.25"},
    };
    EXPECT_EQ(cells(), expected);
    pivot->setFieldExcluded(QStringLiteral("REGION"), {});
    EXPECT_EQ(pivot->cellText(pivot->rowCount() - 1, 3), QStringLiteral("176.50"));
}

TEST_F(PivotGridTest, CollapsedFieldGathersItsDeeperRows)
{
    drop(QStringLiteral("CUSTOMER"), PivotArea::Row);
    drop(QStringLiteral("REGION"), PivotArea::Row);
    drop(QStringLiteral("TOTAL"), PivotArea::Data);
    // Acme North, Acme South, Bolt North, Cask South, then the total.
    EXPECT_EQ(pivot->rowCount(), 5);
    EXPECT_EQ(pivot->cellText(1, 1), QStringLiteral("South"));
    EXPECT_EQ(pivot->cellText(1, 2), QStringLiteral("5.25"));
    pivot->setFieldExpanded(QStringLiteral("CUSTOMER"), false);
    EXPECT_EQ(pivot->rowCount(), 4);
    EXPECT_EQ(pivot->cellText(0, 1), QStringLiteral("35.75"));
    pivot->expandAll();
    EXPECT_EQ(pivot->rowCount(), 5);
    pivot->collapseAll();
    EXPECT_EQ(pivot->rowCount(), 4);
}

TEST_F(PivotGridTest, CellDrillDownRowsAndHits)
{
    customerByMonth();
    // Acme in month 1: the first and the third row.
    EXPECT_EQ(pivot->drillDownRows(0, 1), (QVector<int>{0, 2}));
    // Acme's row total: its three rows.
    EXPECT_EQ(pivot->drillDownRows(0, 3), (QVector<int>{0, 1, 2}));
    EXPECT_TRUE(pivot->drillDownRows(0, 0).isEmpty());
    EXPECT_TRUE(pivot->hitAt(0, 1).dataCell);
    EXPECT_EQ(pivot->hitAt(0, 1).dataField, QStringLiteral("TOTAL"));
    EXPECT_FALSE(pivot->hitAt(0, 0).dataCell);

    // A right click on a data cell opens the grid's pop-up and tells where.
    QMenu popup;
    popup.addAction(QStringLiteral("Count"));
    pivot->setPopupMenu(&popup);
    pivot->popupAt(1, 1);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(pivot->lastHit().dataCell);
    popup.hide();

    // Several cells are selected with Ctrl.
    QTableWidget *table = pivot->table();
    table->setCurrentCell(0, 1, QItemSelectionModel::ClearAndSelect);
    table->setCurrentCell(1, 1, QItemSelectionModel::Select);
    EXPECT_EQ(pivot->selectedCells().size(), 2);
}

TEST_F(PivotGridTest, LayoutStreamRestoresAreasAndRefusesDamage)
{
    customerByMonth();
    pivot->setFieldSummary(QStringLiteral("TOTAL"), SummaryKind::Max);
    pivot->setFieldCaption(QStringLiteral("TOTAL"), QStringLiteral("Total (Max)"));
    pivot->setFieldExcluded(QStringLiteral("CUSTOMER"), {QStringLiteral("Cask")});
    const QByteArray stream = pivot->storeLayoutToStream();

    ui::TPivotGrid other(QStringLiteral("PivotGrid"));
    other.setDataSet(&sales);
    other.restoreLayoutFromStream(stream);
    EXPECT_EQ(other.field(QStringLiteral("MONTH"))->area, PivotArea::Column);
    EXPECT_EQ(other.field(QStringLiteral("TOTAL"))->caption, QStringLiteral("Total (Max)"));
    EXPECT_EQ(other.rowCount(), 3); // Acme, Bolt, total
    // Bolt's largest sale in month 1.
    EXPECT_EQ(other.cellText(1, 1), QStringLiteral("100.00"));

    EXPECT_THROW(other.restoreLayoutFromStream("not a layout"), ui::LayoutError);
    EXPECT_THROW(other.restoreLayoutFromStream("TPIVOT 1\nTOTAL\t9\t0\t1\t100\t1\t1\tTotal\t\n"), ui::LayoutError);
    EXPECT_THROW(other.restoreLayoutFromStream("TPIVOT 1\nTOTAL\t4\n"), ui::LayoutError);
    // What was there stays after a refused stream.
    EXPECT_EQ(other.field(QStringLiteral("TOTAL"))->caption, QStringLiteral("Total (Max)"));
}

TEST_F(PivotGridTest, ExportWritesRowsAndTheHeadersAsked)
{
    customerByMonth();
    drop(QStringLiteral("REGION"), PivotArea::Filter);
    ui::TExportableTable &table = *pivot;
    EXPECT_EQ(table.prepareExportRows(), 2 + 4); // filter and column headers, 3 customers, total
    ui::TExportRow row;
    table.exportRow(0, row);
    EXPECT_EQ(row.texts.value(0), QStringLiteral("REGION"));
    table.exportRow(1, row);
    EXPECT_EQ(row.texts.value(0), QStringLiteral("MONTH"));
    table.exportRow(2, row);
    EXPECT_EQ(row.texts, (QStringList{"Acme", "15.25", "20.50", "35.75"}));
    EXPECT_DOUBLE_EQ(row.values.value(3).toDouble(), 35.75);

    pivot->showFilterHeaders = false;
    pivot->showColumnHeaders = false;
    pivot->showRowHeaders = false;
    EXPECT_EQ(table.prepareExportRows(), 4);
    EXPECT_EQ(table.exportCaptions().value(0), QString());
    table.exportRow(0, row);
    EXPECT_EQ(row.texts.value(0), QStringLiteral("Acme"));
}

TEST_F(PivotGridTest, ChartFollowsThePivot)
{
    customerByMonth();
    ui::TChartView chart(QStringLiteral("PivotChartView"));
    chart.setPivotSource(pivot.get());
    EXPECT_EQ(chart.diagram(), ui::ChartDiagram::Column);
    EXPECT_EQ(chart.pointLabels(), (QStringList{"Acme", "Bolt", "Cask"}));
    EXPECT_EQ(chart.seriesCaptions(), (QStringList{"1 - TOTAL", "2 - TOTAL"}));
    EXPECT_EQ(chart.seriesValues(0), (QVector<double>{15.25, 100.75, 0}));
    // A filter on the pivot reaches the chart.
    pivot->setFieldExcluded(QStringLiteral("CUSTOMER"), {QStringLiteral("Bolt")});
    EXPECT_EQ(chart.pointLabels(), (QStringList{"Acme", "Cask"}));

    // Every diagram from the selector draws its series.
    for (int d = 0; d < 5; ++d) {
        chart.diagramSelector()->setCurrentIndex(d);
        EXPECT_EQ(int(chart.diagram()), d);
        EXPECT_FALSE(chart.chart()->series().isEmpty()) << d;
    }
    // Pie slices: value and share; Acme 35.75 of 75.75 is 47.2 %.
    EXPECT_EQ(ui::TChartView::pieLabel(QStringLiteral("35.75"), 35.75 / 75.75), QStringLiteral("35.75 (47.2%)"));
}

TEST_F(PivotGridTest, ChartOverRowsWithAndWithoutADataGroup)
{
    ui::TChartView chart(QStringLiteral("DBChartView"));
    chart.addSeries(QStringLiteral("cxColumnTOTAL"), QStringLiteral("TOTAL"), QStringLiteral("TOTAL"));
    chart.addDataGroup(QStringLiteral("cxColumnREGION"), QStringLiteral("REGION"), QStringLiteral("REGION"));
    chart.setDataSet(&sales);
    // No category field: the points are the rows by number.
    EXPECT_EQ(chart.pointLabels(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(chart.seriesValues(0).value(3), 100.0);
    // Grouped by region: North 10.00 + 20.50 + 100.00 + 0.75, South 5.25 + 40.00.
    chart.setActiveDataGroup(QStringLiteral("REGION"));
    EXPECT_EQ(chart.pointLabels(), (QStringList{"North", "South"}));
    EXPECT_EQ(chart.seriesValues(0), (QVector<double>{131.25, 45.25}));
    // The layout keeps the diagram, the group and the hidden series.
    chart.setDiagram(ui::ChartDiagram::Line);
    chart.setSeriesVisible(QStringLiteral("cxColumnTOTAL"), false);
    const QByteArray stream = chart.storeLayoutToStream();
    ui::TChartView again(QStringLiteral("DBChartView"));
    again.addSeries(QStringLiteral("cxColumnTOTAL"), QStringLiteral("TOTAL"), QStringLiteral("TOTAL"));
    again.addDataGroup(QStringLiteral("cxColumnREGION"), QStringLiteral("REGION"), QStringLiteral("REGION"));
    again.setDataSet(&sales);
    again.restoreLayoutFromStream(stream);
    EXPECT_EQ(again.diagram(), ui::ChartDiagram::Line);
    EXPECT_EQ(again.activeDataGroup(), QStringLiteral("REGION"));
    EXPECT_TRUE(again.seriesCaptions().isEmpty());
    EXPECT_THROW(again.restoreLayoutFromStream("TCHART 1\n7\n\n\n"), ui::LayoutError);
}
