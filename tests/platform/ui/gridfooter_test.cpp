// Footer summaries as a user reads them under the rows of a list on a real
// company table: money columns sum exactly, whether the grid sums the rows
// it holds or the database sums the whole list, and the footer is written in
// the user's locale as the cells above it are. The column header above the
// rows keeps what the user made of it when the list is read again, and
// follows the columns when they change.
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "support/testdb.h"

#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kLines = 1000;

class GridFooterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.setDatabaseName(testsupport::freshCompanyDatabase());
        database.open();
        // A thousand lines of 0.10 on a currency domain of four decimals;
        // two lines with a price that groups its thousands.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("CREATE TABLE FOOTERLINES (ID BIGINT NOT NULL PRIMARY KEY, "
                                       "AMOUNT CURRENCY_4DEC, PRICE CURRENCY_2DEC)"),
                        {}, &t);
        });
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO FOOTERLINES VALUES (:I, 0.10, "
                                       "CASE :I WHEN 1 THEN 1000.25 WHEN 2 THEN 234.25 ELSE 0 END); "
                                       "I = I + 1; END END")
                            .arg(kLines),
                        {}, &t);
        });
        read = std::make_unique<db::Transaction>(&database, db::TransactionParams::read());
        lines = std::make_unique<db::SqlDataSet>(&database);
        lines->setTransaction(read.get());
        lines->setSelectSql(QStringLiteral("select ID, AMOUNT, PRICE from FOOTERLINES order by ID"));
        window.resize(600, 400);
        grid = new ui::TGrid(QStringLiteral("ListGrid"), &window);
        grid->resize(600, 400);
        view = grid->addTableView(QStringLiteral("DBView"));
        amount = view->addColumn(QStringLiteral("AMOUNT"), QStringLiteral("Amount"));
        price = view->addColumn(QStringLiteral("PRICE"), QStringLiteral("Price"));
        amount->setFooterKind(ui::SummaryKind::Sum);
        price->setFooterKind(ui::SummaryKind::Sum);
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        view->setDataSet(nullptr);
        lines.reset();
        read.reset();
        database.close();
    }

    // Opens the list in the shown grid; in grid mode every line is read.
    void show(bool gridMode)
    {
        view->gridMode = gridMode;
        view->setDataSet(lines.get());
        lines->open();
        if (gridMode)
            lines->fetchAll();
        view->columnsChanged();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString cell(int row, ui::TGridColumn *column) const
    {
        return view->dataModel()->index(row, int(view->columns().indexOf(column))).data().toString();
    }

    db::Database database;
    std::unique_ptr<db::Transaction> read;
    std::unique_ptr<db::SqlDataSet> lines;
    QWidget window;
    ui::TGrid *grid = nullptr;
    ui::TGridDBTableView *view = nullptr;
    ui::TGridColumn *amount = nullptr;
    ui::TGridColumn *price = nullptr;
};

TEST_F(GridFooterTest, AThousandTenthsSumToExactlyOneHundred)
{
    // Summed by the grid over the rows it holds.
    show(true);
    ASSERT_EQ(view->dataModel()->rowCount(), kLines);
    EXPECT_EQ(cell(0, amount), QStringLiteral("0.1000"));
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("100.00"));
    EXPECT_EQ(view->footerValue(amount).value<db::Decimal>(), db::Decimal(100));
    amount->footerFormat = QStringLiteral("#,##0.0000;-#,##0.0000");
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("100.0000"));
    amount->setFooterKind(ui::SummaryKind::Average);
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("0.1000"));
    amount->setFooterKind(ui::SummaryKind::Count);
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("1000"));
}

TEST_F(GridFooterTest, TheDatabasesSumOfAListNotAllReadStaysExact)
{
    // Out of grid mode the database sums the whole list, however few rows
    // have been read.
    lines->fetchSize = 50;
    show(false);
    EXPECT_LT(lines->recordCount(), kLines);
    const QVariant sum = view->footerValue(amount);
    ASSERT_EQ(sum.metaType(), QMetaType::fromType<db::Decimal>());
    EXPECT_EQ(sum.value<db::Decimal>(), db::Decimal(100));
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("100.00"));
    EXPECT_EQ(view->footerCellText(price), QStringLiteral("1234.50"));
    // The average is the exact sum over the count: 1234.50 / 1000, which
    // the database's own AVG would cut to the column's two decimals.
    price->setFooterKind(ui::SummaryKind::Average);
    price->footerFormat = QStringLiteral("0.0000");
    view->columnsChanged();
    EXPECT_EQ(view->footerCellText(price), QStringLiteral("1.2345"));
}

TEST_F(GridFooterTest, TheFooterIsWrittenInTheUsersLocaleAsItsCellsAre)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    show(true);
    EXPECT_EQ(cell(0, price), QStringLiteral("1.000,25"));
    EXPECT_EQ(cell(0, amount), QStringLiteral("0,1000"));
    EXPECT_EQ(view->footerCellText(price), QStringLiteral("1.234,50"));
    EXPECT_EQ(view->footerCellText(amount), QStringLiteral("100,00"));
    // A footer mask gives the decimals; the separators are the user's.
    price->footerFormat = QStringLiteral("#,##0.0000;-#,##0.0000");
    EXPECT_EQ(view->footerCellText(price), QStringLiteral("1.234,5000"));
    price->footerFormat = QStringLiteral("#,##0.00 EUR");
    EXPECT_EQ(view->footerCellText(price), QStringLiteral("1.234,50 EUR"));
}

TEST_F(GridFooterTest, TheHeaderKeepsItsSectionsWhenTheListIsReadAgainAndFollowsNewColumns)
{
    show(true);
    QHeaderView *header = view->horizontalHeader();
    ASSERT_EQ(header->count(), 2);
    // The user widens the first column and moves the second to the front.
    header->resizeSection(0, 180);
    header->moveSection(1, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(amount->width(), 180);

    // The list read again, as a search or a refresh reads it.
    lines->close();
    lines->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(header->count(), 2);
    EXPECT_EQ(header->sectionSize(0), 180);
    EXPECT_EQ(header->visualIndex(1), 0);

    // A column added shows in the header with its caption and width, and
    // goes again when it is removed.
    ui::TGridColumn *id = view->addColumn(QStringLiteral("ID"), QStringLiteral("No."), 60);
    lines->close();
    lines->open();
    QCoreApplication::processEvents();
    ASSERT_EQ(header->count(), 3);
    const int idSection = int(view->columns().indexOf(id));
    EXPECT_EQ(header->model()->headerData(idSection, Qt::Horizontal).toString(), QStringLiteral("No."));
    EXPECT_EQ(header->sectionSize(idSection), 60);
    EXPECT_FALSE(header->isSectionHidden(idSection));
    view->removeColumn(id);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->count(), 2);
    EXPECT_EQ(header->sectionSize(0), 180);
}

} // namespace
