#pragma once
// The formulas of a workbook's cells: a text starting "=" with numbers,
// texts in double quotes, TRUE and FALSE, the operators + - * / ^ (power),
// & (joins texts), = <> < > <= >=, references in the A1 style ("B2",
// "$B$2", "Sheet2!B2", "'My sheet'!B2") or the R1C1 style ("R2C3",
// "R[-1]C", "RC[2]"), ranges ("A1:B3") and the functions SUM, AVERAGE,
// MIN, MAX, COUNT, IF and ROUND.
//
// A value that cannot be worked out is an error value: "#REF!" (a
// reference outside the sheets, or a cell that depends on itself),
// "#VALUE!" (a text where a number is needed, a range where one value is),
// "#DIV/0!", "#NAME?" (an unknown function or name) and "#NUM!" (no finite
// result). An error reaching an operator or a function is its result.

#include "workbook.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace report {

struct CellValue {
    enum Type : quint8 { Empty, Number, Text, Boolean, Error };
    Type type = Empty;
    double number = 0; // a number's value; a Boolean's 1 or 0
    QString text;      // a text's text; an error's "#...!"

    static CellValue ofNumber(double Value) { return {Number, Value, {}}; }
    static CellValue ofText(const QString &Value) { return {Text, 0, Value}; }
    static CellValue ofBoolean(bool Value) { return {Boolean, Value ? 1.0 : 0.0, {}}; }
    static CellValue ofError(const QString &Code) { return {Error, 0, Code}; }
    bool isError() const { return type == Error; }
    // As a cell shows it: numbers with up to 15 significant digits,
    // "TRUE"/"FALSE", the error code.
    QString displayText() const;
};

// Works out cell values over a workbook, each once until invalidate().
// The workbook must outlive it; call invalidate() after any change.
class FormulaEvaluator {
public:
    explicit FormulaEvaluator(const Workbook &Book) : m_book(Book) {}

    // The value of a cell: a number, date-time (its serial) or text cell
    // as it is held, a formula's result; Empty for a cell not held.
    CellValue value(int Sheet, int Row, int Column);
    // The value of a formula as if it stood in that cell.
    CellValue evaluate(const QString &Formula, int Sheet, int Row, int Column);
    void invalidate() { m_cache.clear(); }

private:
    friend class FormulaParser;
    const Workbook &m_book;
    QHash<quint64, CellValue> m_cache;
    QSet<quint64> m_working;
};

// The formula with its references written in the other style, relative to
// the cell it stands in (Row, Column): "=B2*2" in C3 is "=R[-1]C[-1]*2";
// texts in quotes are left alone.
QString formulaToR1C1(const QString &Formula, int Row, int Column);
QString formulaToA1(const QString &Formula, int Row, int Column);

// "A".."Z", "AA".. for a column counted from 0.
QString columnLetters(int Column);

} // namespace report
