#pragma once
// The size-and-colour matrix of a sales or purchase order: a style attached
// to the order (one row of SALESMATRIXSTYLES or PURCHASEMATRIXSTYLES per
// style and required date) is shown as a grid of its dimension values, and
// every filled cell is one order line that the row owns (ORDERMATRIXID).
//
// A cell's line is the row's line with the cell's code, unit and required
// date and the cell's own X, Y and Z: two cells that name the same item and
// unit keep two lines. The grid rules are plain functions over MatrixGrid
// so that they run without the screen.

#include "platform/db/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Transaction;
}

namespace documents {

// The order the matrix writes into: kind 1 a sales order, 2 a purchase
// order.
struct MatrixOrder {
    QString OrderNumber;
    QString PartyCode;
    int OrderKind = 1;
    QDate RequiredDate;
    QString CurrencyCode;
    db::Decimal ExchangeRate;

    bool sales() const { return OrderKind != 2; }
    QString headerTable() const;
    QString linesTable() const;
    QString stylesTable() const;
    QString propertiesTable() const;
};

// The marker of a combination the style does not define.
inline const QString kUndefinedMatrixCell = QStringLiteral("----");

// The allocation of a new purchase line from the header's default type and
// reference; an invalid reference is written as null.
struct MatrixAllocation {
    QVariant Type;
    QVariant Reference;
};
MatrixAllocation MatrixPurchaseAllocation(const QString &HeaderType, const QString &HeaderReference,
                                          const QString &CodeType);

// Finds the cell's line and rewrites its quantity, dimensions, tax code and
// prices, or inserts it with the code's defaults. With a Transaction the
// statement joins it (not committed); without, it runs in a transaction of
// its own that it commits.
void WriteMatrixOrderLine(const MatrixOrder &Order, const QString &CodeType, const QString &LineCode,
                          const QString &LineUnit, const QDate &RequiredDate, qint64 OrderMatrixID,
                          const db::Decimal &Qty, const QString &X, const QString &Y, const QString &Z,
                          db::Transaction *Transaction = nullptr);

// The grid of one style: row 0 the X values, then one row per Y value (or
// per Y and Z pair), then the totals row; column 0 the Y label, column 1
// the Z label when the style has Z values, then the X columns and the
// totals column.
struct MatrixGrid {
    QString Style;
    QString MatrixType;
    bool HasZ = false;
    QStringList XValues, YValues, ZValues;
    QVector<QStringList> Cells;

    bool isXYZ() const { return MatrixType == QLatin1String("XYZ"); }
    int rowCount() const { return int(Cells.size()); }
    int columnCount() const { return Cells.isEmpty() ? 0 : int(Cells.first().size()); }
    int firstXColumn() const { return HasZ ? 2 : 1; }
    int totalColumn() const { return columnCount() - 1; }
    int totalRow() const { return rowCount() - 1; }
    bool isDataCell(int Row, int Column) const;
    QString cell(int Row, int Column) const;
    void setCell(int Row, int Column, const QString &Text);
    // The cell's dimension values (Z blank unless the style is "XYZ").
    QString xOf(int Column) const { return cell(0, Column); }
    QString yOf(int Row) const { return cell(Row, 0); }
    QString zOf(int Row) const { return isXYZ() ? cell(Row, 1) : QString(); }
    bool cellCode(int Row, int Column, QString &CodeType, QString &LineCode, QString &LineUnit) const;
};

// Builds the grid from the style's axes (empty when the style is blank,
// unknown or has no X values), marks the undefined cells and loads the
// row's line quantities.
MatrixGrid BuildMatrixGrid(const QString &Style, const QString &MatrixType);
void MarkUndefinedMatrixCells(MatrixGrid &Grid);
void LoadMatrixLineQuantities(MatrixGrid &Grid, const MatrixOrder &Order, const QDate &RequiredDate,
                              qint64 OrderMatrixID);
// Row and column sums of the data cells, blank for 0; the corner blank.
void ComputeMatrixTotals(MatrixGrid &Grid);
// Only a data cell that does not hold the undefined marker; never the Z
// column of an "XYZ" style.
bool IsMatrixCellEditable(const MatrixGrid &Grid, int Row, int Column);
// A cell's text as a quantity in the user's number format; blank is no
// quantity (false, Ok true); other text is not a number (Ok false).
bool ParseMatrixQuantity(const QString &Text, db::Decimal &Qty, bool *Ok = nullptr);
// The price a cell's information shows: for a sales order the engine's
// order unit price as the line would get it, for a purchase order the
// supplier's buy price.
db::Money GetMatrixCellPrice(const MatrixOrder &Order, const QString &CodeType, const QString &Code,
                             const QString &Unit, const db::Decimal &Qty);
// The information bar's text for a cell (blank when it names no code).
QString MatrixCellInfo(const MatrixGrid &Grid, const MatrixOrder &Order, int Row, int Column);
// Writes every defined cell of the grid into the order in one unit of
// work: a filled cell writes its quantity, a blank cell whose line exists
// sets it to 0. Throws (nothing written) on a cell that is not a number or
// a database error.
void UpdateOrderFromMatrix(const MatrixGrid &Grid, const MatrixOrder &Order, const QDate &RequiredDate,
                           qint64 OrderMatrixID);

} // namespace documents
