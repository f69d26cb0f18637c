#pragma once
// The spreadsheet control: a workbook shown as sheets of cells with a
// formula bar above them and the sheets' tabs below. What the user types
// into a cell (or the formula bar) is taken as a formula when it starts
// with "=", as a number when it reads as one, as a text otherwise (a
// leading apostrophe keeps a number-like entry a text); an empty entry
// empties the cell. Cells take fonts, sizes, bold, italic, underline,
// strike-out and alignment; ranges are merged and centred or unmerged;
// cut, copy and paste go through the clipboard as tab-separated text (and
// keep formulas and formats within the control). Every change the user
// makes is one step of its sheet's own history (one QUndoStack a sheet).
//
// The program fills the control through setCellText / setCellNumber /
// setCellDateTime, best inside beginUpdate() / endUpdate(): the view is
// brought up to date once, at the end. Such writes are no steps of a
// history.

#include "formula.h"
#include "workbook.h"

#include <QDateTime>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QTabBar;
class QTableView;
class QUndoStack;

namespace ui {
class TExportableTable;
}

namespace report {

class SpreadSheetModel;

class TSpreadSheet : public QWidget {
    Q_OBJECT
public:
    explicit TSpreadSheet(QWidget *parent = nullptr);
    ~TSpreadSheet() override;

    const Workbook &workbook() const { return m_book; }
    int sheetCount() const { return m_book.sheetCount(); }
    int activeSheet() const { return m_active; }
    void setActiveSheet(int Index);
    WorkbookSheet &activeWorksheet() { return m_book.sheet(m_active); }
    // Adds a sheet ("Sheet" + its number when no name is given) and
    // answers its index.
    int addSheet(const QString &Name = QString());
    // Every sheet but the first.
    void deleteOtherSheets();
    QUndoStack *undoStack(int Sheet) const;
    QUndoStack *activeUndoStack() const { return undoStack(m_active); }

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updates > 0; }

    // Cells of the active sheet, written by the program.
    void setCellText(int Row, int Column, const QString &Text);
    void setCellNumber(int Row, int Column, double Value);
    void setCellDateTime(int Row, int Column, const QDateTime &Value);
    // Every cell, merge and step of history of the active sheet gone.
    void clearActiveSheet();
    // The active sheet's columns as wide as their texts (the first rows'),
    // none wider than MaxWidth pixels.
    void fitColumnsToContents(int MaxWidth = 300);

    // What the user typed into a cell of the active sheet, as one step.
    void enterCell(int Row, int Column, const QString &Entry);
    // The cell of the active sheet as shown, and as it is edited.
    QString displayText(int Row, int Column) const;
    QString editText(int Row, int Column) const;
    CellValue value(int Row, int Column) const;

    // The current cell and the selected range (columns x, rows y).
    void selectCell(int Row, int Column);
    void selectRange(const QRect &Range);
    QPoint currentCell() const;
    QRect selection() const;

    // The commands of the tool bar and the menus, on the selection.
    void cut();
    void copy();
    void paste();
    void undo();
    void redo();
    void setFontName(const QString &Name);
    void setFontSize(int Points);
    // Bold, italic, underline and strike-out go on for the selection
    // unless its current cell has them already; then they go off.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void toggleStrikeOut();
    void setAlignment(CellAlign Align);
    void mergeAndCentre();
    void unmerge();
    // The style of the current cell.
    CellStyle currentStyle() const;

    // How the active sheet (the workbook for the reference style) is shown.
    void setShowGrid(bool Show);
    void setShowHeaders(bool Show);
    void setShowFormulas(bool Show);
    void setR1C1ReferenceStyle(bool On);

    // Replaces the workbook by the file's; false with Error set (the
    // workbook left as it was).
    bool loadFile(const QString &Path, QString *Error);
    bool saveFile(const QString &Path, QString *Error) const;
    // The save and open dialogs' filter of the forms the control writes.
    static QString fileFilter();

    // The active sheet's cells as rows, for printing.
    std::unique_ptr<ui::TExportableTable> exportable() const;

    QTableView *view() const { return m_view; }
    QLineEdit *formulaBar() const { return m_formulaBar; }
    QLineEdit *nameBox() const { return m_nameBox; }
    QTabBar *sheetTabs() const { return m_tabs; }

signals:
    // The user changed a cell (an entry, a paste, a cut, a format, a
    // merge, an undo or redo).
    void editValueChanged();

private:
    friend class SpreadSheetModel;
    friend class CellsCommand;
    // One step over a range of the active sheet: each cell changed by
    // Change, the merges replaced by Merges when given.
    void changeCells(const QString &Text, const QRect &Area, const std::function<void(int, int, WorkbookCell &)> &Change,
                     const std::optional<QList<QRect>> &Merges = std::nullopt);
    void changeStyle(const QString &Text, const std::function<void(CellStyle &)> &Change);
    WorkbookCell entryCell(const QString &Entry, const WorkbookCell &Old) const;
    // After any change of cells: values worked out again, the view told.
    void refresh();
    void applySheetOptions();
    void updateFormulaBar();
    void rebuildTabs();

    Workbook m_book;
    mutable FormulaEvaluator m_eval{m_book};
    int m_active = 0;
    int m_updates = 0;
    std::vector<std::unique_ptr<QUndoStack>> m_stacks;
    SpreadSheetModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_formulaBar = nullptr;
    QTabBar *m_tabs = nullptr;
    // What copy put on the clipboard, to paste with formulas and formats.
    struct Clip {
        QString text;
        int sheet = -1;
        QRect area;
        std::vector<std::pair<QPoint, WorkbookCell>> cells;
    } m_clip;
};

} // namespace report
