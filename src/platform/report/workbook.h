#pragma once
// A workbook held in memory: sheets of cells kept as text, read from and
// written to spreadsheet files by their extension. ".xlsx" and ".csv" are
// read and written, ".xls" (the binary workbook of Excel 97 and later) is
// read only. Cells are written as text, so a text that looks like a formula
// stays that text.
//
// Rows and columns are counted from 0. A cell whose text is empty does not
// count as content; the row and column counts are the extent of the cells
// the sheet holds (the last row or column holding one, plus one).

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace report {

class WorkbookSheet {
public:
    explicit WorkbookSheet(QString Name = QString()) : m_name(std::move(Name)) {}

    const QString &name() const { return m_name; }
    void setName(const QString &Name) { m_name = Name; }

    // Empty for a cell the sheet does not hold (a negative index included).
    QString cellText(int Row, int Column) const;
    // Makes the cell when needed; an empty text empties it.
    void setCellText(int Row, int Column, const QString &Text);

    // The last row (column) holding a cell, plus one; 0 for an empty sheet.
    int rowCount() const;
    int columnCount() const;
    // The same counted over the cells whose text is not blank.
    int contentRowCount() const;
    int contentColumnCount() const;

    void clear()
    {
        m_rows.clear();
        m_counts.fill(-1);
    }

private:
    template <typename Count>
    int counted(size_t Which, Count count) const
    {
        if (m_counts[Which] < 0)
            m_counts[Which] = count();
        return m_counts[Which];
    }

    QString m_name;
    // Row by row; each row as long as its last cell.
    std::vector<std::vector<QString>> m_rows;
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
    // Back to one empty sheet.
    void clear();

    // The text given to a cell that holds a date: the date in this format
    // (QDate's), with the time after a blank when it has one.
    void setDateFormat(const QString &Format) { m_dateFormat = Format; }
    const QString &dateFormat() const { return m_dateFormat; }

    // Replaces the workbook's sheets with the file's. On failure the
    // workbook is left as it was and Error says why.
    bool load(const QString &Path, QString *Error);
    // Writes every sheet (".csv": the first, the only one the form holds),
    // replacing the file only once the whole of it is written.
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
