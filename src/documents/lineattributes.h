#pragma once
// What an order line carries beside itself, in child rows keyed by the
// line (HEADERSYSUNIQUEID): its properties, its planned variants and its
// warranties. The rules are the same for a sales line, a job line, a job
// line's kitset content and an assembly line; the owner's kind names the
// owner's fields and the child tables.
//
// - A new property or variant row takes the order, code type and code of
//   its line.
// - A variant row is stored only while the line's variants, this row at
//   its new quantity and the others as stored, stay within the line's
//   quantity (an edited row is checked with its new value too).
// - A warranty row takes the description, time unit and term of the
//   warranty code chosen.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
class SqlDataSet;
}
namespace ui {
class TGridDBTableView;
}

namespace documents {

inline constexpr const char *kVariantQtyExceedsLine = "Sorry - Total Variant Qty cannot exceed the Line Qty";

// The code types the line rules tell apart.
inline const QString kLineItemCode = QStringLiteral("Item Code");
inline const QString kLineDescriptorCode = QStringLiteral("Descriptor Code");
inline const QString kLineKitsetCode = QStringLiteral("Kitset Code");
inline const QString kLineCatalogueCode = QStringLiteral("Catalogue Code");

// A field of a line's row as trimmed text (blank when the row has no such
// field), and a value set where the row has the field.
QString LineRowText(db::DataSet &Row, const char *Field);
void SetLineRowField(db::DataSet &Row, const char *Field, const QVariant &Value);
// A grid cell's value as text: the row being edited as typed, any other as
// read.
QString LineCellText(db::DataSet &Rows, int Row, const QString &Field);

// The kinds of line whose child rows the line pages edit; the number is
// the source kind of "Source Quantities" (ShowSourceQuantities).
enum class LineOwnerKind { JobLine = 0, AssemblyLine = 1, SalesLine = 2, JobContent = 3 };

// The focused owner row and what its kind names: a content names its code
// in COMPONENTTYPE/COMPONENTCODE and its quantity in TOTALREQUIREDQTY, the
// lines in CODETYPE/LINECODE and ORDERQTY.
struct LineOwner {
    db::DataSet *Row = nullptr;
    LineOwnerKind Kind = LineOwnerKind::SalesLine;

    bool hasRow() const;
    QString codeType() const;
    QString code() const;
    QString description() const;
    // The catalogue a catalogue line was taken from (blank without one).
    QString catalogue() const;
    double qty() const;
    QVariant key() const;
    QString orderNumber() const;
};

// The variant table of the kind (blank: the kind keeps no variants).
QString LineVariantTable(LineOwnerKind Kind);
// The stored VARIANTQTY of the line's variants, without the row whose key
// is ExceptKey (null: every row).
double LineVariantTotal(LineOwnerKind Kind, const QVariant &LineKey, const QVariant &ExceptKey = QVariant());
inline double GetSalesLineVariantTotal(const QVariant &LineKey)
{
    return LineVariantTotal(LineOwnerKind::SalesLine, LineKey);
}
// Whether a variant row of quantity RowQty (key RowKey, null for a new row)
// keeps the line's variants within LineQty.
bool VariantQtyFits(LineOwnerKind Kind, const QVariant &LineKey, const QVariant &RowKey, double RowQty,
                    double LineQty);

// The planned-variant grid of an item line: its "Grade", "Colour" and
// "Size" columns shown as the item tracks them, the code column hidden.
void SetupPlannedVariantColumns(ui::TGridDBTableView *View, const QString &ItemCode);

// Leaving the grid (the focus moving out of it) stores the row Rows is
// editing, while Context lives.
void PostRowOnLeavingGrid(QObject *Context, ui::TGridDBTableView *View, db::SqlDataSet *Rows);

// Step run before what the dataset's handler Slot did already (the
// line controllers add their rules to a screen's own handlers this way).
template <class Handler, class Step> void ChainBefore(Handler &Slot, Step Before)
{
    Slot = [Before, next = Slot](auto &...Args) {
        Before(Args...);
        if (next)
            next(Args...);
    };
}

// The rules on the line's child datasets, each chained before what the
// dataset already does; a null dataset is skipped.
class TLineAttributeRules : public QObject {
    Q_OBJECT
public:
    TLineAttributeRules(LineOwner Owner, db::SqlDataSet *Properties, db::SqlDataSet *Variants,
                        db::SqlDataSet *Warranties, QObject *parent);

    // The variant row's check: kVariantQtyExceedsLine shown and the post
    // refused (the row stays as typed) when it does not fit.
    void VariantBeforePost(db::DataSet &Row);
    // The warranty code's description, time unit and term into the row.
    void WarrantyCodeChange(db::DataSet &Row);
    // Order, code type and code of the line into a new row.
    void FillFromLine(db::DataSet &Row) const;

private:
    LineOwner m_owner;
};

} // namespace documents
