// Amounts in the currency of their row: currency symbols, grid and vertical
// grid set-up, the smallest amount, and the exchange rates of the database.
#include "itemstest.h"

#include "common/currencydisplay.h"
#include "core/dbroutines.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

namespace {

using namespace items;
using common::CurrencyColumnGetDisplayText;
using common::SetGridCurrencyFormats;
using common::SetVerticalGridCurrencyFormats;
using common::VGCurrencyRowGetDisplayText;

// USD is given a symbol of its own, and one row of TESTAMOUNTS holds 12.5 and 7.25 in that
// currency. The display tests read this row through amounts() and compare what the grids show with
// US$ or with system(), the symbol of the running settings.
class CurrencyFormatsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
        exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('XPF', '')"));
        // The two amounts are declared with different types, CURRENCY_2DEC and LOCALCURRENCY_2DEC.
        // The currency code of the row applies to the first and not to the second.
        exec(QStringLiteral("create table TESTAMOUNTS (CURRENCYCODE varchar(3), AMOUNT CURRENCY_2DEC, "
                            "LOCALAMOUNT LOCALCURRENCY_2DEC, SYSUNIQUEID bigint)"));
        exec(QStringLiteral("insert into TESTAMOUNTS values ('USD', 12.5, 7.25, 1)"));
        // Has to follow the inserts, so that the symbols are read with the USD row in place.
        core::LoadCurrencySymbols();
    }

    // Gives a new, already opened dataset on the shared read transaction. It is created with owner
    // as its parent, so callers do not delete it.
    db::SqlDataSet *amounts(const char *select)
    {
        auto *ds = new db::SqlDataSet(core::dmModule()->IBDatabase, &owner);
        ds->setSelectSql(QString::fromLatin1(select));
        ds->setTransaction(core::dmModule()->ReadTransaction);
        ds->open();
        return ds;
    }

    // Read from the settings at each call, so that the tests do not fix a symbol of their own.
    static QString system() { return core::run().RunFormatSettings.currencyString; }

    // Parent of the datasets and grids the tests create; they go when the fixture goes.
    QWidget owner;
};

TEST_F(CurrencyFormatsTest, SymbolsAndGridsShowTheRowsCurrency)
{
    // The code is found whatever its case. ZZZ has no row at all and falls back to the system's
    // symbol instead of giving an error or an empty text.
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("usd")), QStringLiteral("US$"));
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("XPF")), system());
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("ZZZ")), system());

    // Without a currency column nothing changes, even by field type.
    ui::TGrid *grid = new ui::TGrid(QStringLiteral("Grid"), &owner);
    ui::TGridDBTableView *plain = grid->addTableView(QStringLiteral("Plain"));
    plain->setDataSet(amounts("select AMOUNT, LOCALAMOUNT from TESTAMOUNTS"));
    plain->addColumn(QStringLiteral("AMOUNT"));
    // The kind is noted before the call, because the check is that it does not change, not that it
    // has a particular value.
    const ui::EditorKind before = plain->columns().first()->properties.kind;
    SetGridCurrencyFormats(plain, true, false);
    EXPECT_EQ(plain->columns().first()->properties.kind, before);
    EXPECT_FALSE(plain->columns().first()->cellStyle);

    // With one, the amount shows the row's symbol; a local amount keeps the
    // system's.
    ui::TGridDBTableView *rows = grid->addTableView(QStringLiteral("Rows"));
    // The columns are added in this order, which the model indexes below rely on: 1 is AMOUNT and
    // 2 is LOCALAMOUNT.
    rows->setDataSet(amounts("select CURRENCYCODE, AMOUNT, LOCALAMOUNT from TESTAMOUNTS"));
    for (const char *f : {"CURRENCYCODE", "AMOUNT", "LOCALAMOUNT"})
        rows->addColumn(QString::fromLatin1(f));
    SetGridCurrencyFormats(rows, false, true);
    const QString amount = rows->dataModel()->index(0, 1).data().toString();
    const QString local = rows->dataModel()->index(0, 2).data().toString();
    // Only 12 is looked for, so the decimal separator and the number of decimals do not matter.
    EXPECT_TRUE(amount.contains(QLatin1String("US$")) && amount.contains(QLatin1String("12"))) << amount.toStdString();
    EXPECT_EQ(rows->columns().at(2)->properties.kind, ui::EditorKind::Currency);
    // Both checks are needed: a system symbol such as $ is also part of US$, so finding it alone
    // would not tell the two apart.
    EXPECT_FALSE(local.contains(QLatin1String("US$"))) << local.toStdString();
    EXPECT_TRUE(local.contains(system())) << local.toStdString();
    // Called directly for row 0, the function must give the same text as the grid's own model.
    EXPECT_EQ(CurrencyColumnGetDisplayText(rows->columns().at(1), 0, QStringLiteral("CURRENCYCODE")), amount);

    // The vertical grid of the same record.
    auto *vg = new ui::TDBVerticalGrid(QStringLiteral("AmountsGrid"), &owner);
    // Shares the dataset of the table view, so both show the same record. Here the fields are
    // rows: 0 is the code, 1 the amount, 2 the local amount, each with its value in column 0.
    vg->setDataSet(rows->dataSet());
    vg->addRow(QStringLiteral("CURRENCYCODE"));
    ui::TVerticalGridRow *amountRow = vg->addRow(QStringLiteral("AMOUNT"));
    ui::TVerticalGridRow *localRow = vg->addRow(QStringLiteral("LOCALAMOUNT"));
    localRow->readOnly = true;
    // The name is matched without regard to case and gives the very row that addRow returned; an
    // unknown name gives null.
    EXPECT_EQ(FindVerticalGridRow(vg, QStringLiteral("amount")), amountRow);
    EXPECT_EQ(FindVerticalGridRow(vg, QStringLiteral("NOSUCH")), nullptr);
    SetVerticalGridCurrencyFormats(vg, false, false);
    EXPECT_TRUE(vg->model()->index(1, 0).data().toString().contains(QLatin1String("US$")));
    EXPECT_FALSE(vg->model()->index(2, 0).data().toString().contains(QLatin1String("US$")));
    EXPECT_EQ(VGCurrencyRowGetDisplayText(vg, amountRow, QStringLiteral("CURRENCYCODE")),
              vg->model()->index(1, 0).data().toString());
    // Row 0 is not read-only, so the search ends there; the row marked read-only is the last one.
    FocusFirstEditableRow(vg);
    EXPECT_EQ(vg->currentIndex().row(), 0);

    EXPECT_TRUE(GetCurrencyDisplayFormat(QStringLiteral("USD")).contains(QLatin1String("US$")));
    EXPECT_TRUE(GetCurrencyDisplayFormat(QStringLiteral("XPF")).contains(system()));
}

TEST_F(CurrencyFormatsTest, SmallestAmountsAndExchangeRates)
{
    // The argument is a number of decimals: 2 gives 0.01 and 4 gives 0.0001. With 7 the result is
    // not seven decimals but the amount for two.
    EXPECT_EQ(GetSmallestCurrencyAmount(2), db::Decimal::parse(QStringLiteral("0.01")));
    EXPECT_EQ(GetSmallestCurrencyAmount(7), db::Decimal::parse(QStringLiteral("0.01")));
    EXPECT_EQ(GetSmallestCurrencyAmount(4), db::Decimal::parse(QStringLiteral("0.0001")));

    // The two periods meet without overlapping: 0.61 runs to the end of today, and 0.65 starts
    // tomorrow with no end date.
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM, EFFECTIVEDATETO) "
                        "values ('USD', 0.61, current_date - 30, current_date)"));
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                        "values ('USD', 0.65, current_date + 1)"));
    // Half past six on the last day of the first period. Compared as a point in time it would lie
    // after an end date taken as midnight, so the match has to be by day; one day later it gives
    // 0.65.
    const QDateTime evening(QDate::currentDate(), QTime(18, 30));
    EXPECT_EQ(GetExchangeRate(QStringLiteral("USD"), evening), db::Decimal::parse(QStringLiteral("0.61")));
    EXPECT_EQ(GetExchangeRate(QStringLiteral("USD"), evening.addDays(1)), db::Decimal::parse(QStringLiteral("0.65")));
    // No currency code stands for the base currency, with rate 1. A currency without any stored
    // rate gives 0, which a caller can tell from a real rate.
    EXPECT_EQ(GetExchangeRate(QString(), evening), db::Decimal(1));
    EXPECT_EQ(GetExchangeRate(QStringLiteral("XPF"), evening), db::Decimal(0));
    // A USD payment at 0.66 of a base-currency invoice, and of a USD one.
    EXPECT_EQ(GetTriangulatedRate(QStringLiteral("USD"), QString(), db::Decimal::parse(QStringLiteral("0.66")), evening),
              db::Decimal::parse(QStringLiteral("0.66")));
    // The codes differ only in case, so this is one currency and the rate is 1; the payment rate
    // of 2 has no effect. In the check before, the given 0.66 is used although 0.61 is stored for
    // that day.
    EXPECT_EQ(GetTriangulatedRate(QStringLiteral("USD"), QStringLiteral("usd"), db::Decimal(2), evening), db::Decimal(1));
}

} // namespace
