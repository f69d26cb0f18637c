#pragma once
// Printing and PDF export of the screens' grids, pivot grids, schedulers,
// memos and tree views, with the page set-up each user last chose for a
// grid kept in GRIDLAYOUTS.PRINTREPORTSETTINGS; the save dialog of the
// exports.

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPrinter;

namespace ui {
class TExportableTable;
class TGridView;
}

namespace core {

// What a print or export is handed: the kinds of FcxExportPDF.
enum ComponentType : int {
    ComponentGrid = 0,
    ComponentScheduler = 1,
    ComponentPivot = 2,
    ComponentMemo = 3,
    ComponentTreeView = 4,
};

// The view a grid-menu component stands for: a grid's active view, a view,
// or the view a grid site holds; null for anything else.
ui::TGridView *ResolveGridView(QObject *Component);
// The rows of a component of a kind (a memo's lines, a tree's nodes
// indented by level); null when the component is not of that kind.
std::unique_ptr<ui::TExportableTable> ExportableComponent(QObject *Component, int Type);

// The print module: a printer on A4 with margins of 12.7 mm, header and
// footer bands of 6.35 mm and grey shading, made for each print or PDF.
class TVCLPrintDm : public QObject {
    Q_OBJECT
public:
    TVCLPrintDm();
    ~TVCLPrintDm() override;
    QPrinter *Printer() const { return m_printer.get(); }
    // Previews (modally, maximised) or prints (after the print dialog).
    void Run(ui::TExportableTable &Table, const QString &Title, bool Preview);

private:
    std::unique_ptr<QPrinter> m_printer;
};

// The key of a component's print settings: form, grid and view names, with
// the inquiry's or edit view's caption, the analysis title or
// "JobCalendarUnbooked" where the screen asks for it; for a pivot grid the
// analysis title and its name; for a scheduler form and scheduler names.
QString PrintSettingsKey(QObject *Component, int Type);

void PrintGrid(QObject *Grid, bool Preview);
void PrintPivot(QObject *PivotGrid, bool Preview);
void PrintSchedule(QObject *Scheduler, bool Preview);
void PrintMemo(QObject *Memo, bool Preview);
void PrintTreeView(QObject *TreeView, bool Preview);

// Writes the component as PDF: with ExportToTemp to ExportFile, or when
// that is blank to "pdffile.pdf" in the run's private temporary folder,
// FileName naming it; otherwise to the file the user chooses (offered as
// "PDFExport.pdf"), FileName left empty. A failed write throws with the
// platform's message.
void FcxExportPDF(QObject *Component, bool ExportToTemp, QString &FileName, const QString &ExportFile,
                  int ComponentType);

// The save dialog: FileExtFilter in the "description|pattern|…" form,
// starting in the program's folder with FileName; the chosen path, or
// empty when cancelled.
QString SaveFileDlg(const QString &FileName, const QString &DefaultExt, const QString &FileExtFilter);

} // namespace core
