#pragma once
// The operator's side of the sale screen without the window: which side
// functions an operator's set offers, their captions, where the visible
// side buttons stand, where the nine function buttons stand, and the info
// bar's text.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace pos {

// The side functions in the order of the employee screen's check list; bit
// N of POSREALTEDBUTTONSSEC is function N.
enum class SideFunction {
    InventoryAvailability = 0,
    PriceInquiry,
    CustomerStatistics,
    SalesOrders,
    Images,
    Payout,
    History,
    CashDrawer,
    EndOfDay
};
inline constexpr int kSideFunctionCount = 9;

// The function's name in the check list ("Inventory Availability" …).
QString SideFunctionName(SideFunction Function);
// Its Ctrl key's digit: 1 "Inventory Availability" … 9 "End of Day".
int SideFunctionKey(SideFunction Function);
// Its button's caption: "(Ctrl-1) Inventory Availability", "(Ctrl-5) Linked
// Images", "(Ctrl-6) Cash In && Cash Out", "(Ctrl-7) POS History",
// "(Ctrl-8) Cash Drawer", "(Ctrl-9) End of Day".
QString SideFunctionCaption(SideFunction Function);
// The order script's caption: "(Ctrl-0) " + the script's name.
QString OrderScriptCaption(const QString &ScriptName);
// Whether the operator's set allows the function.
bool SideFunctionAllowed(int RelatedButtons, SideFunction Function);
// The functions the set allows, in the list's order.
QList<SideFunction> AllowedSideFunctions(int RelatedButtons);

// The tops of the visible side buttons stacked from the top of their panel:
// the first at 17 pixels, each next one 4 pixels below the one before.
QList<int> StackSideButtons(const QList<int> &Heights);
inline constexpr int kFirstSideButtonTop = 17;
inline constexpr int kSideButtonGap = 4;

// The nine function buttons across a bottom panel PanelWidth wide: (left,
// width) of each; the width (PanelWidth - 26) / 9, button i (from 1) at
// 2i + (i - 1) * width + 3.
QList<QPair<int, int>> ArrangeFunctionButtons(int PanelWidth);
inline constexpr int kFunctionButtonCount = 9;

// The info bar above the lines: "Sale No: " + the number, the date and time,
// the held sales, the price mode and, for an operator who may change
// prices, the order discount, each part 6 spaces apart.
QString PosInfoBarText(const QString &SaleNumber, const QDateTime &Now, int HeldSales, bool PricesIncludeTax,
                       bool CanChangePrice);
// The date as the info bar shows it before the clock takes over:
// "dddd  mmmm d  yyyy" (English day and month names).
QString PosInfoBarDate(const QDate &Day);

} // namespace pos
