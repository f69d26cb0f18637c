// The till's operator and sale rules that need no window: side functions
// by the operator's set, where the side and function buttons stand, the
// info bar, the style buttons and the decision on closing.
#include "pos/posoperators.h"
#include "pos/possale.h"

#include <gtest/gtest.h>

namespace {

using namespace pos;

// Bit n of the set stands for the function at place n counted from 0, while the shortcuts count
// from 1: "History" is bit 6 and Ctrl-7. Moving a function in the list would therefore change what
// stored sets allow.
TEST(PosOperators, TheSetNamesTheSideFunctionsByBitInTheCheckListsOrder)
{
    // Bits 6 and 7: "History" and "Cash Drawer" only.
    const int historyAndDrawer = (1 << 6) | (1 << 7);
    // Lists are compared with their order, so History must come before CashDrawer as in the check
    // list.
    EXPECT_EQ(AllowedSideFunctions(historyAndDrawer),
              (QList<SideFunction>{SideFunction::History, SideFunction::CashDrawer}));
    EXPECT_FALSE(SideFunctionAllowed(historyAndDrawer, SideFunction::EndOfDay));
    EXPECT_TRUE(AllowedSideFunctions(0).isEmpty());
    // 0x1FF has bits 0 to 8 set, one for each of the nine functions.
    EXPECT_EQ(AllowedSideFunctions(0x1FF).size(), 9);

    // Name and caption are checked apart because Images, Payout and History carry other words on
    // their buttons. The doubled ampersand in the Payout caption shows as a single one on a
    // button, where one alone would mark a shortcut letter.
    const struct {
        SideFunction function;
        const char *name, *caption;
    } cases[] = {{SideFunction::InventoryAvailability, "Inventory Availability", "(Ctrl-1) Inventory Availability"},
                 {SideFunction::PriceInquiry, "Price Inquiry", "(Ctrl-2) Price Inquiry"},
                 {SideFunction::CustomerStatistics, "Customer Statistics", "(Ctrl-3) Customer Statistics"},
                 {SideFunction::SalesOrders, "Sales Orders", "(Ctrl-4) Sales Orders"},
                 {SideFunction::Images, "Images", "(Ctrl-5) Linked Images"},
                 {SideFunction::Payout, "Payout", "(Ctrl-6) Cash In && Cash Out"},
                 {SideFunction::History, "History", "(Ctrl-7) POS History"},
                 {SideFunction::CashDrawer, "Cash Drawer", "(Ctrl-8) Cash Drawer"},
                 {SideFunction::EndOfDay, "End of Day", "(Ctrl-9) End of Day"}};
    for (const auto &c : cases) {
        EXPECT_EQ(SideFunctionName(c.function), QLatin1String(c.name));
        EXPECT_EQ(SideFunctionCaption(c.function), QLatin1String(c.caption));
    }
    // The order script takes Ctrl-0, the digit the nine functions leave free.
    EXPECT_EQ(OrderScriptCaption(QStringLiteral("Counter Check")), QStringLiteral("(Ctrl-0) Counter Check"));
}

TEST(PosOperators, SideButtonsStackFromSeventeenFourApartAndFunctionButtonsShareThePanel)
{
    // Each top is the one before plus that button's height plus 4: 17 + 40 + 4 = 61, and in the
    // next case 17 + 30 + 4 = 51 and 51 + 50 + 4 = 105. The last height moves nothing.
    EXPECT_EQ(StackSideButtons({40, 40}), (QList<int>{17, 61}));
    EXPECT_EQ(StackSideButtons({30, 50, 20}), (QList<int>{17, 51, 105}));
    EXPECT_TRUE(StackSideButtons({}).isEmpty());

    // 1000 wide: (1000 - 26) / 9 = 108; button i at 2i + (i - 1) * 108 + 3.
    const QList<QPair<int, int>> places = ArrangeFunctionButtons(1000);
    // Asserted, because the lines below index up to places[8].
    ASSERT_EQ(places.size(), 9);
    EXPECT_EQ(places[0], qMakePair(5, 108));
    EXPECT_EQ(places[1], qMakePair(115, 108));
    // The ninth button: 2 * 9 + 8 * 108 + 3 = 885. It ends at 993, inside the 1000, because the
    // division dropped its fraction.
    EXPECT_EQ(places[8], qMakePair(885, 108));
    // The last one ends inside the panel.
    EXPECT_LE(places[8].first + places[8].second, 1000);
}

TEST(PosOperators, TheInfoBarNamesTheOrderDiscountOnlyForAnOperatorWhoMayChangePrices)
{
    // Single digits throughout show the padding: the time gets leading zeros (09:07:03), the day
    // of the month does not.
    const QDateTime at(QDate(2026, 3, 5), QTime(9, 7, 3));
    const QString gap = QStringLiteral("      ");
    EXPECT_EQ(PosInfoBarText(QStringLiteral("1042"), at, 2, true, false),
              QStringLiteral("Sale No: 1042") + gap + QStringLiteral("Thursday  March 5  2026  09:07:03") + gap
                  + QStringLiteral("Orders on Hold (2)") + gap + QStringLiteral("Price Includes Tax"));
    // With nothing on hold the count still appears, as (0). The last argument adds the discount
    // entry, the one before it chooses between the two tax texts.
    EXPECT_EQ(PosInfoBarText(QStringLiteral("1042"), at, 0, false, true),
              QStringLiteral("Sale No: 1042") + gap + QStringLiteral("Thursday  March 5  2026  09:07:03") + gap
                  + QStringLiteral("Orders on Hold (0)") + gap + QStringLiteral("Price Excludes Tax") + gap
                  + QStringLiteral("(Ctrl-D) Order Discount"));
    EXPECT_EQ(PosInfoBarDate(QDate(2026, 12, 31)), QStringLiteral("Thursday  December 31  2026"));
}

TEST(PosSaleRules, StationStylesAndModesAndTheStyleButtons)
{
    // A style other than Quote or Order falls back to Invoice, a lay-by station included.
    for (const char *style : {"Sale", "Layby", "", "Invoice"})
        EXPECT_EQ(StationOrderStyle(QLatin1String(style)), QStringLiteral("Invoice")) << style;
    EXPECT_EQ(StationOrderStyle(QStringLiteral("Quote")), QStringLiteral("Quote"));
    EXPECT_EQ(StationOrderStyle(QStringLiteral("Order")), QStringLiteral("Order"));
    // A station without a sales mode sells as Retail; a mode that is set is kept.
    EXPECT_EQ(StationSalesMode(QString()), QStringLiteral("Retail"));
    EXPECT_EQ(StationSalesMode(QStringLiteral("Workshop")), QStringLiteral("Workshop"));

    // The two buttons offer the styles other than the current one, in the order Quote, Order,
    // Invoice.
    EXPECT_EQ(StyleButtonTargets(QStringLiteral("Quote")), qMakePair(QStringLiteral("Order"), QStringLiteral("Invoice")));
    EXPECT_EQ(StyleButtonTargets(QStringLiteral("Order")), qMakePair(QStringLiteral("Quote"), QStringLiteral("Invoice")));
    EXPECT_EQ(StyleButtonTargets(QStringLiteral("Invoice")), qMakePair(QStringLiteral("Quote"), QStringLiteral("Order")));
    EXPECT_EQ(StyleShortcut(QStringLiteral("Quote")), QStringLiteral("Alt+Q"));
    EXPECT_EQ(StyleShortcut(QStringLiteral("Invoice")), QStringLiteral("Alt+I"));
}

TEST(PosSaleRules, ClosingIsDecidedInTheRulesOrder)
{
    // Starts from a planned retail sale and lets each case change what it is about. Fields not
    // named keep the defaults of CloseFacts, so changing a default there can change the outcome of
    // these cases.
    auto facts = [](auto change) {
        CloseFacts f;
        f.StoredStatus = QStringLiteral("Planned");
        f.Status = QStringLiteral("Planned");
        f.SalesMode = QStringLiteral("Retail");
        change(f);
        return DecidePosClose(f);
    };
    // An empty planned sale signs out; nothing to write once invoiced.
    EXPECT_EQ(facts([](CloseFacts &) {}), CloseDecision::SignOut);
    // Both the stored and the current status are set, as they are after invoicing.
    EXPECT_EQ(facts([](CloseFacts &f) { f.Status = f.StoredStatus = QStringLiteral("Invoiced"); }),
              CloseDecision::Close);
    // A sale with lines stays open unless it was invoiced.
    EXPECT_EQ(facts([](CloseFacts &f) {
                  f.SignOutEnabled = false;
                  f.HasLines = true;
              }),
              CloseDecision::Refuse);
    // The same facts as the case before except for the two statuses, so the invoiced status alone
    // turns Refuse into Close.
    EXPECT_EQ(facts([](CloseFacts &f) {
                  f.SignOutEnabled = false;
                  f.HasLines = true;
                  f.StoredStatus = f.Status = QStringLiteral("Invoiced");
              }),
              CloseDecision::Close);
    // The lock page and an output still running come first, then payments
    // not printed.
    EXPECT_EQ(facts([](CloseFacts &f) {
                  // Both facts are set on purpose: the plain Refuse shows that the lock page is
                  // looked at before the payments, which alone give RefuseUnprinted.
                  f.LockPageShowing = true;
                  f.UnprintedPayments = true;
              }),
              CloseDecision::Refuse);
    EXPECT_EQ(facts([](CloseFacts &f) { f.ReportProcessing = true; }), CloseDecision::Refuse);
    EXPECT_EQ(facts([](CloseFacts &f) { f.UnprintedPayments = true; }), CloseDecision::RefuseUnprinted);
    // An empty workshop sale asks; a sale refused at sign-in stays as it was.
    EXPECT_EQ(facts([](CloseFacts &f) { f.SalesMode = QStringLiteral("Workshop"); }), CloseDecision::AskHold);
    EXPECT_EQ(facts([](CloseFacts &f) { f.NewSaleRefused = true; }), CloseDecision::Close);
    // StoredStatus is still "Planned" here; the changed current status is enough to close without
    // signing out.
    EXPECT_EQ(facts([](CloseFacts &f) { f.Status = QStringLiteral("OnHold"); }), CloseDecision::Close);
}

} // namespace
