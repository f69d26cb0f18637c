/*
 * Turns an operator's side-function bit set and a sale's figures into the captions, Ctrl digits,
 * button positions and info bar text of the sale screen. Results come from the arguments and
 * constant tables alone, with no window or database touched, so the calls need no order. The enum
 * value of a side function is at once its bit number, its index into both tables and, plus one,
 * its Ctrl digit, so enum and tables must change together.
 */
#include "pos/posoperators.h"

#include "pos/pospricing.h"

#include <QLocale>

namespace pos {

namespace {

const char *const kNames[kSideFunctionCount] = {"Inventory Availability", "Price Inquiry", "Customer Statistics",
                                                "Sales Orders",           "Images",        "Payout",
                                                "History",                "Cash Drawer",   "End of Day"};

// The button captions; the first four are the action captions the key
// prefix is put in front of when the screen opens.
const char *const kCaptions[kSideFunctionCount] = {
    "(Ctrl-1) Inventory Availability", "(Ctrl-2) Price Inquiry", "(Ctrl-3) Customer Statistics",
    "(Ctrl-4) Sales Orders",           "(Ctrl-5) Linked Images", "(Ctrl-6) Cash In && Cash Out",
    "(Ctrl-7) POS History",            "(Ctrl-8) Cash Drawer",   "(Ctrl-9) End of Day"};

const QString kGap = QStringLiteral("      ");

// The names of days and months do not follow the workstation's language.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString SideFunctionName(SideFunction Function)
{
    return QLatin1String(kNames[int(Function)]);
}

int SideFunctionKey(SideFunction Function)
{
    return int(Function) + 1;
}

QString SideFunctionCaption(SideFunction Function)
{
    return QLatin1String(kCaptions[int(Function)]);
}

QString OrderScriptCaption(const QString &ScriptName)
{
    return QStringLiteral("(Ctrl-0) ") + ScriptName;
}

bool SideFunctionAllowed(int RelatedButtons, SideFunction Function)
{
    // A set of 5 (binary 101) allows functions 0 and 2: 5 >> 2 is 1, whose low bit is set, while 5
    // >> 1 is 2, whose low bit is not.
    return (RelatedButtons >> int(Function)) & 1;
}

QList<SideFunction> AllowedSideFunctions(int RelatedButtons)
{
    QList<SideFunction> allowed;
    for (int i = 0; i < kSideFunctionCount; ++i)
        if (SideFunctionAllowed(RelatedButtons, SideFunction(i)))
            allowed << SideFunction(i);
    return allowed;
}

QList<int> StackSideButtons(const QList<int> &Heights)
{
    QList<int> tops;
    int top = kFirstSideButtonTop;
    // Heights 30 and 20 give tops 17 and 51 (17 + 30 + 4); no heights give no tops.
    for (int height : Heights) {
        tops << top;
        top += height + kSideButtonGap;
    }
    return tops;
}

QList<QPair<int, int>> ArrangeFunctionButtons(int PanelWidth)
{
    // The division drops its remainder. A panel 926 wide gives buttons of 100, the first at 5 and
    // the ninth at 821, ending at 921.
    const int width = (PanelWidth - 26) / kFunctionButtonCount;
    QList<QPair<int, int>> places;
    for (int i = 1; i <= kFunctionButtonCount; ++i)
        places << qMakePair(2 * i + (i - 1) * width + 3, width);
    return places;
}

QString PosInfoBarDate(const QDate &Day)
{
    return english().toString(Day, QStringLiteral("dddd  MMMM d  yyyy"));
}

QString PosInfoBarText(const QString &SaleNumber, const QDateTime &Now, int HeldSales, bool PricesIncludeTax,
                       bool CanChangePrice)
{
    QString text = QStringLiteral("Sale No: ") + SaleNumber + kGap
                   + english().toString(Now, QStringLiteral("dddd  MMMM d  yyyy  HH:mm:ss")) + kGap
                   + QStringLiteral("Orders on Hold (%1)").arg(HeldSales) + kGap + PriceModeCaption(PricesIncludeTax);
    if (CanChangePrice)
        text += kGap + QStringLiteral("(Ctrl-D) Order Discount");
    return text;
}

} // namespace pos
