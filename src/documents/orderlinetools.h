#pragma once
// Small routines of order lines that the order screens share: the
// nearly-zero test of prices, the entry to the quantity-break display of a
// line's code and the configuration answers of a configured line.

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QObject;

namespace db {
class DataSet;
}

namespace ui {
class TGridDBTableView;
}

namespace documents {

class TDocumentScreen;
class TScreenGuards;

// An order line as the line pickers and displays are handed it.
struct TOrderLine {
    int LineNo = 0;
    QString LineType;
    QString LineCode;
    QString LineUnit;
    double OrderQty = 0;
    double UnitPrice = 0;
    QString Description;
    QString OrderNumber;
    QString Customer;
    QString TaskName;
    QString PriceLevel;
};

// A lines page's own handlers of its lines dataset, beside those set on it
// before: a new record and the posts and deletes after the earlier ones,
// the check before a post ahead of the earlier one.
struct LineEvents {
    std::function<void(db::DataSet &)> newRecord;
    std::function<void(db::DataSet &)> beforePost;
    std::function<void(db::DataSet &)> afterPost;
    std::function<void(db::DataSet &)> afterDelete;
};
void FollowLineEvents(db::DataSet &Lines, const LineEvents &Events);
// A lines page following its screen's lines, for as long as Page lives:
// FollowLineEvents, each field change handed to FieldChanged, and Shown run
// when another line becomes current while the Lines page is in front and
// the lines' controls are enabled.
void FollowLinesPage(TDocumentScreen &Screen, QObject &Page, db::DataSet &Lines, const LineEvents &Events,
                     std::function<void(const QString &Field)> FieldChanged, std::function<void()> Shown);

// The code chosen by the lookup numbered Lookup, its search seeded with
// what Edit (when there is one) holds before its cursor; blank when none.
QString LookupLineCode(int Lookup, const QLineEdit *Edit);

// Rows dragged from the drag list onto View become item code lines: a drop
// from elsewhere is ignored; BeforeDrop runs first (a blank line goes).
void DropItemCodeLines(ui::TGridDBTableView *View, QObject *Source, const std::function<void()> &BeforeDrop);

// The stock button's caption of an item line: "Stock ( " + on hand +
// " / Avail " + available + " " + unit + " )", the quantities without
// trailing zeros (a stored 12.0000 reads as 12).
QString LineStockCaption(const QString &OnHand, double OnHandQty, const QString &Available, const QString &Unit);

// The absolute value is below the tolerance.
bool IsNearlyZero(const db::Decimal &Value, const db::Decimal &Tolerance);
bool IsNearlyZero(double Value, double Tolerance);

// The "Qty Break Pricing" dialog of the line (frmqtybreakdisplay.h): a
// sales line (IsSales) for its customer, a purchase line for its supplier,
// handed over in the line's Customer.
void ShowQtyBreakPricing(const TOrderLine &OrderLine, bool IsSales, const QString &CurrencyCode);

// A custom product's rules script run for an order line: the item's
// CUSTOMPRODUCTS.RULESSCRIPT and CUSTOMNOTES (by ITEMCODE, then ignoring
// case) with the line's values, and what the script handed back.
struct CustomProductLineRun {
    // False when no script could run (another one is running, or scripts
    // are not available): the line is then left as it is.
    bool Ran = false;
    bool Accepted = false;
    db::Decimal UnitPrice;
    db::Decimal Quantity;
    QString Description;
    QString Code;
    QString CodeType;
    QString Notes;
};
// A quantity of 0 goes to the script as 1; the code type goes blank.
CustomProductLineRun RunCustomProductLineScript(bool JobOrder, const QString &OrderNumber, const QString &Customer,
                                                qint64 LineKey, const QString &Code, const QString &Description,
                                                const db::Decimal &Quantity);
// How the script's code and code type replace the line's: both when both
// came back non-blank and each differs, else the code alone when it
// differs and is not blank, else neither.
enum class CustomProductCodeChange { None, CodeOnly, CodeAndType };
CustomProductCodeChange CustomProductCodeChangeOf(const CustomProductLineRun &Run, const QString &LineCode,
                                                  const QString &LineType);
// A line stands as its custom product's rules script left it: posted (with
// the screen's Guard up) when the script accepted it, its edits dropped
// when not; nothing when no script ran. Accepted is cleared. True when the
// line was dropped.
bool SettleCustomProductLine(db::DataSet &Lines, std::optional<bool> &Accepted, TScreenGuards &Guards,
                             const QString &Guard);

// ---- Source Quantities begin
// The line-source table of a source kind: 0 JOBLINESOURCE, 1
// ASSEMBLYLINESOURCE, 2 SALESLINESOURCE, 3 JOBLINECONTENTSSOURCE; blank for
// any other kind.
QString LineSourceTable(int Kind);
// The source quantities add up to the line's quantity: what is left over
// is below 0.000001 either way (worked in decimals, as typed).
bool SourceQuantitiesTotalLine(double LineQty, const QList<double> &Quantities);
// One source row's new quantity.
struct LineSourceQty {
    qint64 SourceId = 0;
    double Qty = 0;
};
// Every row's SOURCEQTY written in one transaction: a row refused, or no
// longer there, undoes them all and the error goes on to the caller.
void WriteLineSourceQuantities(int Kind, const QList<LineSourceQty> &Rows);
// ---- Source Quantities end
// ---- Add-On Sales Popup begin
// The order an add-on line is written to, as its screen hands it over.
struct AddOnOrder {
    // 0 a job order, 1 a sales order.
    int OrderKind = 1;
    QString OrderNumber;
    QString Customer;
    // The task of the job line the add-ons are offered for (blank: the
    // task that takes new job lines).
    QString TaskName;
    // The line the add-ons are offered for; each new line links to it.
    qint64 LineSysUniqueId = 0;
    QDateTime OrderDate;
    // Blank with an exchange rate of 0 on a job order.
    QString CurrencyCode;
    db::Decimal ExchangeRate;
    // The order's tax group; blank: the customer's.
    QString TaxGroup;
};
// One ticked add-on as it becomes an order line.
struct AddOnLine {
    QString LineType;
    QString LineCode;
    QString LineUnit;
    QString LineDescription;
    double Qty = 0;
    bool SpecialPriceApplies = false;
    double SpecialPrice = 0;
    double StdSellPrice = 0;
    bool ExtraWarranty = false;
};
// The code types an add-on can be: "Item Code", "Descriptor Code",
// "Kitset Code".
const QStringList &AddOnCodeTypes();
// The place of an add-on type among them, letter case ignored; -1 for any
// other word.
int AddOnTypeIndex(const QString &AddOnType);
// The customer unit price the price engine gives the add-on today: the
// customer's own levels, the order's currency, no tax code.
db::Money AddOnStdSellPrice(const AddOnOrder &Order, const QString &LineType, const QString &Code,
                            const QString &Unit, double Qty);
// The special price as a discount off the standard one, in percent to two
// places (halves away from zero); 0 unless both prices are non-zero.
double AddOnDiscountPercent(double StdSellPrice, double SpecialPrice);
// The lines written after the order's last ones, in their order, priced by
// the engine, in one unit of work: an error leaves none of them and passes
// on. A job's lines are numbered within the task they go to.
void WriteAddOnLines(const AddOnOrder &Order, const QList<AddOnLine> &Lines);
// ---- Add-On Sales Popup end

} // namespace documents
