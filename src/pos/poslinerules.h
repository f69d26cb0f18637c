#pragma once
// The rules of a point-of-sale sale line that need no widget: resolving a
// typed or scanned code into the line, the defaults of a new line, the
// checks before a line is saved and the second resolution of tracked lines
// once a sale becomes an invoice.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;

namespace db {
class DataSet;
}

namespace pos {

struct PosPricingState;

// The table names a resolved code may name, compared without regard to case.
inline constexpr const char *kResolvedItem = "ITEMMASTER";
inline constexpr const char *kResolvedStock = "INVENTORY";
inline constexpr const char *kResolvedDescriptor = "DESCRIPTORMASTER";

// RETURN_POSCODES through items::ResolveItemBarcode (its pick lists for
// several matches or several units); blank when nothing matched. QuoteStyle
// leaves stock records out (a quote takes no serial or batch).
QString ResolvePosCode(const QString &Code, bool QuoteStyle, QWidget *Parent);

// Fills the current line of Lines (in edit or insert) from a resolved code:
// only its first line is read, "TABLE=SYSUNIQUEID" with an optional "|qty"
// in the workstation's number format. TypedCode is what was typed or
// scanned, for the barcode's own unit and tracking values. PriceLine is
// called once the line is filled. ReapplyOnly re-applies the unit and the
// tracking values only, and PriceLine is called only where a stock
// record's or its barcode's unit changed the line's unit.
void ApplyResolvedCode(db::DataSet &Lines, const db::DataSet &Header, const QString &Resolved,
                       const QString &TypedCode, bool ReapplyOnly, const std::function<void()> &PriceLine);

// The superseding item of a line code, telling the operator
// ("Item: " + old + " was superceded with item: " + new); the code itself
// when none.
QString SupersededLineCode(const QString &Code, QWidget *Parent);

// New line defaults: LINENUMBER from GetNextPOSLineNumber, ORDERQTY 1, the
// header's DELIVERYMODE and FIRSTDATE, "--" grade or colour when containers
// are tracked by it, CODETYPE "Item Code". Header is read for SALENUMBER.
void SetNewPosLineDefaults(db::DataSet &Lines, const db::DataSet &Header);

// The checks before a line is saved, in order. An invoiced sale: the line's
// changes are cancelled and false returned. A header being inserted: a
// blank code raises "Please enter a Code", else the header is posted and
// the line takes its SALENUMBER. Then, unless the sale is a "Quote", each
// tracking value the item needs and lacks raises its message (db::UsageError)
// or, with SuppressPricing, sets ORDERQTY 0; a value the item does not
// track is cleared (never the serial number). True when the line may post.
bool CheckPosLineBeforeSave(db::DataSet &Lines, db::DataSet &Header, bool SuppressPricing);

// Whether the line may be deleted: not for an invoiced sale.
bool CanDeletePosLine(const db::DataSet &Header);

// Re-resolves every "Item Code" line whose item is tracked (SuppressPricing
// set meanwhile and restored, with the position and display, whatever
// happens); SaveLine posts the current line. Then CREATE_POSORDERISSUES.
void ReapplyTrackedItemLines(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                             const std::function<void()> &SaveLine);

// The width of each tracking box: (RowWidth - 50) / Count, at most 150;
// 84 when no box shows.
int TrackingFieldWidth(int RowWidth, int Count);
// The tracking row's geometry: x and width of Count boxes in a row RowWidth
// wide, TrackingFieldWidth each, 6 apart from the left edge at 7.
QList<QPair<int, int>> ArrangeTrackingFields(int RowWidth, int Count);

// The tracking kinds in the order of the line editor's boxes and of
// items::IsItemTrackedBy: 0 serial … 6 size.
struct TrackingKind {
    int kind;
    const char *field;
    const char *caption;
};
const QList<TrackingKind> &PosTrackingKinds();

} // namespace pos
