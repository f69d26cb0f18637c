// Money on a screen: the display mask of a currency symbol, the company's
// decimal settings, and the decimals and masks given to the money columns
// and edits of a screen (which the screen preparation does for every
// screen).
#include "platform/ui/uitest.h"

#include "common/currencydisplay.h"
#include "common/screenprep.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QLocale>
#include <QVBoxLayout>

namespace {

// Checks how money is shown, using a company database with one priced item and a user's purchase
// limit. Each test sets the run's formats or the SYSTEMMASTER decimals, hands a small screen to
// the currency functions and reads masks, decimals and texts off its edits and grid. The formats
// and the loaded settings are shared run state, so SetUp writes them anew for each test, and a
// test that changes the decimals goes through setDecimals.
class CurrencyDisplayTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A reference into the run's own settings, so these assignments are what the mask builder
        // sees. Format 0 with negative format 0 puts the symbol in front and negatives in
        // parentheses, which makes the company's mask "€,0.00;(€,0.00)".
        core::FormatSettings &f = core::run().RunFormatSettings;
        f.currencyString = QStringLiteral("€");
        f.thousandSeparator = QLatin1Char(',');
        f.decimalSeparator = QLatin1Char('.');
        f.currencyFormat = 0;
        f.negCurrencyFormat = 0;
        // The price 1234.5 needs both a thousand separator and a padding zero, so its text shows
        // whether a mask was applied. The limit is an update, so it relies on the ADMIN row being
        // there already.
        execOn(company, {QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION, CURRENCYSYMBOL) "
                                        "values ('USD', 'US Dollar', '$')"),
                         QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, "
                                        "STDBUYPRICE) values ('BOLT-M8', 'Bolt', 'EA', 1234.5, 0.18)"),
                         QStringLiteral("update USERMASTER set PURCHASEORDERLIMIT = 2500 where USERNAME = 'ADMIN'")});
        // Both counts start at 2, so a 3 found on an edit can only come from the test's own
        // argument.
        setDecimals(2, 2);
    }

    void TearDown() override
    {
        // The default locale belongs to the whole process. Putting it back here also covers a test
        // that stopped halfway; otherwise the next one could read "1.234,5000".
        QLocale::setDefault(QLocale::c());
        UiTest::TearDown();
    }

    void setDecimals(int display, int places)
    {
        // The row has to be written before the two loads below, which bring the new numbers into
        // the run. The update has no where clause and so reaches whatever rows the table has.
        execOn(company, {QStringLiteral("update SYSTEMMASTER set DISPLAYDECIMALS = %1, NOOFDECIMALPLACES = %2")
                             .arg(display)
                             .arg(places)});
        core::LoadSystemSettings();
        common::LoadDisplayDecimals();
    }

    // A screen with an item's prices and the user's purchase limit (a
    // company-currency amount), a code, and a list of the items.
    struct Screen {
        // Parent of the datasets, edits and grid below, which are deleted with it; the plain
        // pointers must not be deleted separately. A QWidget can be neither copied nor moved,
        // which is why a Screen travels in a unique_ptr.
        QWidget form;
        db::SqlDataSet *items = nullptr;
        db::SqlDataSet *user = nullptr;
        ui::TDBEdit *sell = nullptr;
        ui::TDBEdit *buy = nullptr; // tagged -1: keeps its own format
        ui::TDBEdit *code = nullptr;
        ui::TDBEdit *limit = nullptr;
        ui::TGridDBTableView *list = nullptr;
    };
    // Each call builds separate datasets and controls, so a second screen in the same test starts
    // without masks.
    std::unique_ptr<Screen> screen()
    {
        auto s = std::make_unique<Screen>();
        s->form.setObjectName(QStringLiteral("frmPrices"));
        auto *layout = new QVBoxLayout(&s->form);
        core::TdmModule *dm = core::dmModule();
        s->items = new db::SqlDataSet(dm->IBDatabase, &s->form);
        s->items->setTransaction(dm->ReadTransaction);
        s->items->setSelectSql(
            QStringLiteral("select SYSUNIQUEID, ITEMCODE, STDSELLPRICE, STDBUYPRICE from ITEMMASTER order by ITEMCODE"));
        // Open from the start, so the fields are known when a test formats the screen. The test of
        // a late opening closes it again itself.
        s->items->open();
        s->user = new db::SqlDataSet(dm->IBDatabase, &s->form);
        s->user->setTransaction(dm->ReadTransaction);
        s->user->setSelectSql(
            QStringLiteral("select SYSUNIQUEID, PURCHASEORDERLIMIT from USERMASTER where USERNAME = 'ADMIN'"));
        s->user->open();
        // The object name matters: it is what a list of excepted names is matched against.
        auto edit = [&](const char *name, db::SqlDataSet *ds, const char *field) {
            auto *e = new ui::TDBEdit(&s->form);
            e->setObjectName(QLatin1String(name));
            e->setDataBinding(ds, QLatin1String(field));
            layout->addWidget(e);
            return e;
        };
        s->sell = edit("edtSellPrice", s->items, "STDSELLPRICE");
        s->buy = edit("edtBuyPrice", s->items, "STDBUYPRICE");
        s->buy->setTag(-1);
        s->code = edit("edtCode", s->items, "ITEMCODE");
        s->limit = edit("edtLimit", s->user, "PURCHASEORDERLIMIT");
        auto *grid = new ui::TGrid(QStringLiteral("ListGrid"), &s->form);
        layout->addWidget(grid);
        // "DBView" is the name that excepts this list's columns, not the name of the grid around
        // it.
        s->list = grid->addTableView(QStringLiteral("DBView"));
        s->list->setDataSet(s->items);
        s->list->addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"));
        ui::TGridColumn *price = s->list->addColumn(QStringLiteral("STDSELLPRICE"), QStringLiteral("Sell Price"));
        price->properties.kind = ui::EditorKind::Currency;
        s->list->columnsChanged();
        return s;
    }
};

TEST_F(CurrencyDisplayTest, MasksFollowTheRunsFormats)
{
    struct Case {
        int format, negative;
        QString symbol;
        int decimals;
        QString mask;
    };
    // The two halves follow separate settings. In the last row format 2 puts a blank after the
    // symbol, while negative format 1 writes the minus and symbol without one. With 0 decimals the
    // point stays: "$ ,0.".
    const Case cases[] = {
        {0, 0, QStringLiteral("$"), 2, QStringLiteral("$,0.00;($,0.00)")},
        {3, 8, QStringLiteral("kr"), 2, QStringLiteral(",0.00 kr;-,0.00 kr")},
        {1, 5, QString(), 3, QStringLiteral(",0.000€;-,0.000€")}, // blank: the company's symbol
        {2, 1, QStringLiteral("$"), 0, QStringLiteral("$ ,0.;-$,0.")},
    };
    for (const Case &c : cases) {
        core::run().RunFormatSettings.currencyFormat = c.format;
        core::run().RunFormatSettings.negCurrencyFormat = c.negative;
        EXPECT_EQ(common::BuildCurrencyFormatMask(c.symbol, c.decimals), c.mask) << c.format << "/" << c.negative;
    }
}

TEST_F(CurrencyDisplayTest, DecimalPlacesOutsideZeroToSixAreTwo)
{
    // Both ends of the range are kept and the first value beyond each falls back: -1 and 7 become
    // 2. The 4 and the 6 also show that the places are not taken from the display decimals, which
    // stay 2.
    const std::pair<int, int> cases[] = {{4, 4}, {0, 0}, {6, 6}, {7, 2}, {-1, 2}};
    for (const auto &[stored, used] : cases) {
        setDecimals(2, stored);
        EXPECT_EQ(common::NumberOfDecimalPlaces(), used) << stored;
    }
}

TEST_F(CurrencyDisplayTest, ADocumentsCurrencyGoesOnItsMoneyColumnsAndEdits)
{
    auto s = screen();
    s->form.show();
    // The 3 governs typing only. The masks keep the two display decimals, and the "$" comes from
    // the USD row in CURRENCYCODES.
    common::SetCurrencyDecimalPlaces(&s->form, QStringLiteral("USD"), QString(), 3);
    // Money edits show the amount by the dollar mask, and type with three
    // decimals; the code is no amount; an edit tagged -1 keeps its own.
    EXPECT_EQ(s->sell->text(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(s->sell->decimals, 3);
    EXPECT_TRUE(s->code->displayMask.isEmpty());
    EXPECT_EQ(s->code->text(), QStringLiteral("BOLT-M8"));
    EXPECT_TRUE(s->buy->displayMask.isEmpty());
    EXPECT_EQ(s->buy->decimals, -1);
    ui::TGridColumn *price = s->list->columnByFieldName(QStringLiteral("STDSELLPRICE"));
    EXPECT_EQ(price->properties.decimals, 3);
    EXPECT_EQ(price->properties.displayMask, QStringLiteral("$,0.00;($,0.00)"));

    // Typing sees the plain number; leaving shows the mask again.
    s->sell->setFocus();
    QApplication::processEvents();
    // A window gets the focus only if the platform activates it, so the plain number is checked
    // only when the edit really has it.
    if (s->sell->hasFocus()) {
        EXPECT_FALSE(s->sell->text().startsWith(QLatin1Char('$'))) << s->sell->text().toStdString();
    }
    s->code->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(s->sell->text(), QStringLiteral("$1,234.50"));

    // What ExceptNames names keeps what it had; -1 is the company's places.
    auto again = screen();
    // No currency code means the company's own symbol. The names are separated by a comma and a
    // blank, and an excepted view keeps its columns untouched.
    common::SetCurrencyDecimalPlaces(&again->form, QString(), QStringLiteral("edtSellPrice, DBView"), -1);
    EXPECT_TRUE(again->sell->displayMask.isEmpty());
    // This -1 is the column's untouched value, not the -1 passed above, which would have become 2
    // as it does on the limit.
    EXPECT_EQ(again->list->columnByFieldName(QStringLiteral("STDSELLPRICE"))->properties.decimals, -1);
    EXPECT_EQ(again->limit->displayMask, QStringLiteral("€,0.00;(€,0.00)"));
    EXPECT_EQ(again->limit->decimals, 2);
    common::SetCurrencyDecimalPlaces(nullptr, QStringLiteral("USD"), QString(), 2); // nothing to do
}

TEST_F(CurrencyDisplayTest, ACompanyAmountKeepsTheCompanysSymbol)
{
    auto s = screen();
    common::SetCurrencyDecimalPlaces(&s->form, QString(), QString(), 2);
    // The first call gave the company's format; this one swaps the symbol only on amounts that are
    // not in the company's currency.
    common::SetCurrencyDisplayFormats(&s->form, QStringLiteral("$"));
    common::SetCurrencyDisplayFormats(s->list, QStringLiteral("$")); // a grid view
    EXPECT_EQ(s->sell->displayMask, QStringLiteral("$,0.00;($,0.00)"));
    EXPECT_EQ(s->limit->displayMask, QStringLiteral("€,0.00;(€,0.00)")) << "a company amount stays in the company's";
    EXPECT_EQ(s->list->columnByFieldName(QStringLiteral("STDSELLPRICE"))->properties.displayMask,
              QStringLiteral("$,0.00;($,0.00)"));
}

TEST_F(CurrencyDisplayTest, PreparingAScreenGivesItsMoneyTheCompanysFormat)
{
    auto s = screen();
    common::PrepareScreen(&s->form);
    EXPECT_EQ(s->sell->displayMask, QStringLiteral("€,0.00;(€,0.00)"));
    EXPECT_EQ(s->sell->decimals, 2);
    // Screens are prepared before their datasets open: the money edits get
    // their format once it is known which they are.
    auto closed = screen();
    closed->items->close();
    common::PrepareScreen(&closed->form);
    EXPECT_TRUE(closed->sell->displayMask.isEmpty());
    // PrepareScreen is not called again: opening the dataset is enough to bring the pending format
    // to its edits.
    closed->items->open();
    EXPECT_EQ(closed->sell->displayMask, QStringLiteral("€,0.00;(€,0.00)"));
    EXPECT_TRUE(closed->code->displayMask.isEmpty());
}

TEST_F(CurrencyDisplayTest, FooterSumsShowFourDecimals)
{
    auto s = screen();
    ui::TGridColumn *price = s->list->columnByFieldName(QStringLiteral("STDSELLPRICE"));
    price->setFooterKind(ui::SummaryKind::Sum);
    s->list->columnsChanged();
    common::SetFooterSumFormat(s->list);
    // The list holds one price, so the sum is 1234.5 padded to four decimals.
    EXPECT_EQ(s->list->footerText(price), QStringLiteral("1,234.5000"));
    // With the user's own separators, as the cells have them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Nothing is formatted again in between: the footer takes the default locale at the time it is
    // asked.
    EXPECT_EQ(s->list->footerText(price), QStringLiteral("1.234,5000"));
    EXPECT_EQ(s->list->model()->index(0, 1).data().toString(), QStringLiteral("1.234,5000"));
}

} // namespace

// The money domains are known by name, whatever their case and the spaces
// around them; a name that only looks like one is not one.
TEST(CurrencyDomains, MoneyDomainsAreKnownByName)
{
    struct Case {
        const char *domain;
        bool currency;
        bool local;
    };
    // A local domain counts as a currency domain too. The near misses show that the whole name
    // must match: a letter before or after it, or an unlisted count such as 3DEC, is refused.
    const Case cases[] = {
        {"CURRENCY_2DEC", true, false},     {"currency_4dec", true, false},     {" CURRENCY_10DEC ", true, false},
        {"LOCALCURRENCY_2DEC", true, true}, {"LocalCurrency_4Dec ", true, true}, {"CURRENCY_3DEC", false, false},
        {"XCURRENCY_2DEC", false, false},   {"CURRENCY_2DECX", false, false},   {"", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(common::IsCurrencyFormat(QString::fromLatin1(c.domain)), c.currency) << c.domain;
        EXPECT_EQ(common::IsLocalCurrencyFormat(QString::fromLatin1(c.domain)), c.local) << c.domain;
    }
}
