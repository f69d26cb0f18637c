#pragma once
// A workbook held in memory: sheets of cells read from and written to
// spreadsheet files by their extension (".xlsx", ".xls" — the binary
// workbook of Excel 97 and later — and ".csv").
//
// A cell is a text, a number, a date-time (a number shown as a date) or a
// formula (its text starting "=", worked out by FormulaEvaluator). A cell
// set as text stays that text however it looks, so a script's "=A1" is
// written as the text it typed; a formula is written as a formula in
// ".xlsx" and as its value in ".xls" and ".csv". Cells may carry a style
// (font, size, bold, italic, underline, strike-out, alignment) and sheets
// merged ranges; ".xlsx" keeps both.
//
// Rows and columns are counted from 0. A cell whose text is empty does not
// count as content; the row and column counts are the extent of the cells
// the sheet holds (the last row or column holding one, plus one).

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace report {

enum class CellKind : quint8 { Text, Number, DateTime, Formula };

enum class CellAlign : quint8 { General, Left, Centre, Right };

struct CellStyle {
    QString fontName; // empty: the sheet's font
    int fontSize = 0; // points; 0: the sheet's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    CellAlign align = CellAlign::General;
    bool operator==(const CellStyle &) const = default;
};

struct WorkbookCell {
    // A text cell's text, a date-time's text as shown, a formula's value
    // as last shown (as the file held it; empty for a formula typed here);
    // empty for a number.
    QString text;
    // A formula's text ("=...").
    QString formula;
    // A number's value, a date-time's serial (days since 30 December 1899).
    double number = 0;
    CellKind kind = CellKind::Text;
    // Index into the sheet's styles; 0 is the plain style.
    quint16 style = 0;
    bool holds() const { return kind == CellKind::Number || kind == CellKind::Formula || !text.isEmpty(); }
};

// A number as the workbook shows it: up to 15 significant digits.
QString workbookNumberText(double Value);
// Days since 30 December 1899 and back (times as the fraction of a day).
double dateTimeToSerial(const QDateTime &Value);
QDateTime serialToDateTime(double Serial);

// The largest sheet the written forms hold.
constexpr int kWorkbookMaxRows = 1048576;
constexpr int kWorkbookMaxColumns = 16384;

class WorkbookSheet {
public:
    explicit WorkbookSheet(QString Name = QString()) : m_name(std::move(Name)) {}

    const QString &name() const { return m_name; }
    void setName(const QString &Name) { m_name = Name; }

    // Empty for a cell the sheet does not hold (a negative index included);
    // a formula's value as last shown.
    QString cellText(int Row, int Column) const;
    // Makes the cell when needed; an empty text empties it. The cell
    // becomes a text cell with its style kept.
    void setCellText(int Row, int Column, const QString &Text);
    void setCellNumber(int Row, int Column, double Value);
    // Shown as Text (the date in the workbook's format).
    void setCellDateTime(int Row, int Column, double Serial, const QString &Text);
    // Formula starts with "="; Shown is its value as the file held it.
    void setCellFormula(int Row, int Column, const QString &Formula, const QString &Shown = QString());
    // The cell as it is held; null for a cell the sheet does not hold.
    const WorkbookCell *cell(int Row, int Column) const;
    // Replaces the cell whole (kind, value and style).
    void setCell(int Row, int Column, const WorkbookCell &Cell);
    // Empties the cell, its style too.
    void removeCell(int Row, int Column);

    // The styles its cells refer to; index 0 is the plain style.
    const CellStyle &style(int Index) const;
    // The index of the style, added when the sheet has none like it.
    quint16 styleIndex(const CellStyle &Style);
    void setCellStyle(int Row, int Column, quint16 Style);
    int styleCount() const { return int(m_styles.size()); }

    // Merged ranges (a rectangle of columns x, rows y), none overlapping.
    const QList<QRect> &merges() const { return m_merges; }
    void setMerges(const QList<QRect> &Merges) { m_merges = Merges; }

    // How the sheet is shown.
    bool showGrid = true;
    bool showHeaders = true;
    bool showFormulas = false;

    // The last row (column) holding a cell, plus one; 0 for an empty sheet.
    int rowCount() const;
    int columnCount() const;
    // The same counted over the cells whose text is not blank.
    int contentRowCount() const;
    int contentColumnCount() const;

    // Every cell, style and merge gone.
    void clear()
    {
        m_rows.clear();
        m_merges.clear();
        m_styles.resize(1);
        m_counts.fill(-1);
    }
    // Reserves room for so many rows (a long load).
    void reserveRows(int Rows) { m_rows.reserve(size_t(Rows)); }

private:
    template <typename Count>
    int counted(size_t Which, Count count) const
    {
        if (m_counts[Which] < 0)
            m_counts[Which] = count();
        return m_counts[Which];
    }

    WorkbookCell &cellAt(int Row, int Column);

    QString m_name;
    // Row by row; each row as long as its last cell.
    std::vector<std::vector<WorkbookCell>> m_rows;
    std::vector<CellStyle> m_styles{CellStyle()};
    QList<QRect> m_merges;
    // The four counts once worked out; -1 until then.
    mutable std::array<int, 4> m_counts{-1, -1, -1, -1};
};

class Workbook {
public:
    // A new workbook has one empty sheet, "Sheet1".
    Workbook();

    int sheetCount() const { return int(m_sheets.size()); }
    // Index must lie within 0 .. sheetCount() - 1.
    WorkbookSheet &sheet(int Index) { return m_sheets.at(size_t(Index)); }
    const WorkbookSheet &sheet(int Index) const { return m_sheets.at(size_t(Index)); }
    WorkbookSheet &addSheet(const QString &Name);
    // Index must lie within 0 .. sheetCount() - 1; the last sheet stays.
    void removeSheet(int Index);
    // The sheet of that name (letter case ignored), -1 when there is none.
    int sheetIndex(const QString &Name) const;
    // Back to one empty sheet.
    void clear();

    // Formulas shown in the R1C1 style.
    bool r1c1ReferenceStyle = false;

    // The text given to a cell that holds a date: the date in this format
    // (QDate's), with the time after a blank when it has one.
    void setDateFormat(const QString &Format) { m_dateFormat = Format; }
    const QString &dateFormat() const { return m_dateFormat; }

    // Replaces the workbook's sheets with the file's. On failure the
    // workbook is left as it was and Error says why.
    bool load(const QString &Path, QString *Error);
    // The same, read as the form that Extension (".xlsx", ".xls", ".csv")
    // names whatever the file's own extension is (".xlsm" is read as
    // ".xlsx").
    bool loadAs(const QString &Path, const QString &Extension, QString *Error);
    // Writes every sheet (".csv": the first, the only one the form holds),
    // replacing the file only once the whole of it is written. Formulas
    // are worked out for the forms that keep their values.
    bool save(const QString &Path, QString *Error) const;

    static bool canRead(const QString &Path);
    static bool canWrite(const QString &Path);
    // The file's extension as the messages name it (".xlsx"), lower case.
    static QString extensionOf(const QString &Path);

private:
    std::vector<WorkbookSheet> m_sheets;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
};

// The text of one CSV record's fields (comma-separated, a field quoted when
// it holds a comma, a quote, a line break or edge blanks) and the records
// of a CSV text (quoted fields may hold commas, doubled quotes and line
// breaks; a leading byte-order mark is dropped).
QString csvRecord(const QStringList &Fields);
std::vector<QStringList> parseCsv(const QString &Text);

} // namespace report
