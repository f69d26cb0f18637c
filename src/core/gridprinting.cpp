/*
 * Turns screen components into tables of rows and prints, previews or writes them as PDF.
 * ExportableComponent picks an adapter for the component's kind, and both printWithSettings and
 * FcxExportPDF do nothing further when it returns null. Printing creates a TVCLPrintDm, and for
 * grids, schedulers and pivots loads the user's page layout before the run and stores it after.
 * Memos, trees and PDF export use the default page. Adapters for views and schedulers borrow the
 * component, which must therefore live until the output is done.
 */
#include "core/gridprinting.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/tablewriters.h"

#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QTreeView>
#include <stdexcept>

namespace core {

namespace {

// A memo's lines, one column without a header.
class MemoTable final : public ui::TExportableTable {
public:
    explicit MemoTable(QStringList lines) : m_lines(std::move(lines)) {}
    QStringList exportCaptions() const override { return {}; }
    int prepareExportRows() override { return int(m_lines.size()); }
    void exportRow(int row, ui::TExportRow &out) const override
    {
        out.texts = QStringList{m_lines[row]};
        // One null value goes with the one text, so both lists have an entry for the single
        // column.
        out.values = QVariantList{QVariant()};
    }

private:
    QStringList m_lines;
};

// Every node of a tree, indented by its depth.
QStringList treeLines(QAbstractItemModel *model, const QModelIndex &parent, int depth)
{
    QStringList lines;
    if (!model)
        return lines;
    // Walks depth first, each node ahead of its children, reading column 0. A node at depth 2 gets
    // 8 spaces. Rows the model has not loaded yet are not fetched, so they do not appear.
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex node = model->index(r, 0, parent);
        lines << QString(depth * 4, QLatin1Char(' ')) + node.data().toString();
        lines += treeLines(model, node, depth + 1);
    }
    return lines;
}

// A grid's view, not owned.
class ViewTable final : public ui::TExportableTable {
public:
    // The wrapper lets ExportableComponent hand out a unique_ptr for every kind: destroying it
    // frees the wrapper and leaves the component on the screen alone.
    explicit ViewTable(ui::TExportableTable *table) : m_table(table) {}
    QStringList exportCaptions() const override { return m_table->exportCaptions(); }
    int prepareExportRows() override { return m_table->prepareExportRows(); }
    void exportRow(int row, ui::TExportRow &out) const override { m_table->exportRow(row, out); }

private:
    ui::TExportableTable *m_table;
};

// A component that paints its own pages, passed on to the writers.
class PagedViewTable final : public ui::TExportableTable, public ui::TPagedPaintable {
public:
    // Both pointers refer to the same component, seen through its two interfaces, and neither is
    // owned.
    PagedViewTable(ui::TExportableTable *table, const ui::TPagedPaintable *pages) : m_table(table), m_pages(pages) {}
    QStringList exportCaptions() const override { return m_table->exportCaptions(); }
    int prepareExportRows() override { return m_table->prepareExportRows(); }
    void exportRow(int row, ui::TExportRow &out) const override { m_table->exportRow(row, out); }
    void paintPages(QPainter &painter, QPagedPaintDevice &device, const QString &title) const override
    {
        m_pages->paintPages(painter, device, title);
    }

private:
    ui::TExportableTable *m_table;
    const ui::TPagedPaintable *m_pages;
};

// Works on its own copy of the text: "Job Costs" gives "Job_Costs" and the caller's string stays
// as it was.
QString underscored(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Gives the top-level window around the component. A component that is not a widget gives null, so
// callers test the result or pass it to code that does.
QWidget *formOf(QObject *component)
{
    auto *w = qobject_cast<QWidget *>(component);
    return w ? w->window() : nullptr;
}

// The title of the analysis a component shows: the screen's own record of
// it, else its caption.
QString analysisTitle(QWidget *form)
{
    if (!form)
        return QString();
    // The property is invalid only when the screen never set it. A title set to an empty string is
    // valid and is returned empty, without falling back to the caption.
    const QVariant title = form->property("AnalysisTitle");
    return title.isValid() ? title.toString() : form->windowTitle();
}

QByteArray loadPrintSettings(const QString &key)
{
    db::Query q(&companyDatabase(),
                QStringLiteral("select PRINTREPORTSETTINGS from GRIDLAYOUTS where USERNAME=:UN and LAYOUTKEY=:LK"),
                companyReadTransaction());
    q.setParam(QStringLiteral("UN"), run().CurrentUserName);
    q.setParam(QStringLiteral("LK"), key);
    q.execute();
    QByteArray stream;
    // No row for this user and key leaves the array empty, and a null column gives the same
    // result.
    if (q.next())
        stream = q.value(0).toByteArray();
    q.close();
    return stream;
}

void storePrintSettings(const QString &key, const QByteArray &stream)
{
    db::Database &database = companyDatabase();
    const QVariantMap params{{QStringLiteral("UN"), run().CurrentUserName},
                             {QStringLiteral("LK"), key},
                             {QStringLiteral("PS"), stream}};
    // The look-up and the write share one transaction, so the choice between update and insert is
    // made in the same unit of work as the write itself.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const bool exists = db::selectValue(database,
                                            QStringLiteral("select FIRST 1 SYSUNIQUEID from GRIDLAYOUTS "
                                                           "where USERNAME=:UN and LAYOUTKEY=:LK"),
                                            {{QStringLiteral("UN"), params.value(QStringLiteral("UN"))},
                                             {QStringLiteral("LK"), key}},
                                            &t)
                                .isValid();
        // The update touches the settings column alone, so whatever else the user's row holds for
        // this key is kept. The insert names just the user, the key and the settings.
        db::execSql(database,
                    exists ? QStringLiteral("update GRIDLAYOUTS set PRINTREPORTSETTINGS=:PS "
                                            "where USERNAME=:UN and LAYOUTKEY=:LK")
                           : QStringLiteral("insert into GRIDLAYOUTS (USERNAME,LAYOUTKEY,PRINTREPORTSETTINGS) "
                                            "values (:UN,:LK,:PS)"),
                    params, &t);
    });
}

bool printSettingsKept()
{
    // Where the table lacks this column, printing still works, but page settings are neither read
    // nor written.
    return FieldExists(QStringLiteral("GRIDLAYOUTS"), QStringLiteral("PRINTREPORTSETTINGS"));
}

// Steps of every kept print: the user's page set-up for the key in, the
// run, the page set-up back out.
void printWithSettings(QObject *component, int type, bool preview)
{
    std::unique_ptr<ui::TExportableTable> table = ExportableComponent(component, type);
    if (!table)
        return;
    TVCLPrintDm dm;
    // The comparison relies on the order of ComponentType: grid 0, scheduler 1 and pivot 2 are
    // kept, memo 3 and tree view 4 are not. A new kind needs its number chosen with this in mind.
    const bool kept = type <= ComponentPivot && printSettingsKept();
    const QString key = kept ? PrintSettingsKey(component, type) : QString();
    if (kept) {
        QPageLayout layout = ui::defaultGridPageLayout();
        // A stream that does not load leaves the default page.
        if (ui::pageLayoutFromStream(loadPrintSettings(key), layout))
            dm.Printer()->setPageLayout(layout);
    }
    QWidget *form = formOf(component);
    dm.Run(*table, form ? form->windowTitle() : QString(), preview);
    // Run reports no result, so the layout is written back after a cancelled dialog as well. An
    // exception leaving Run skips this step.
    if (kept)
        storePrintSettings(key, ui::pageLayoutToStream(dm.Printer()->pageLayout()));
}

// "Excel File (*.xlsx)|*.xlsx|…" as Qt's filters: a description that
// already names its patterns is taken as it is.
QStringList qtFileFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs of description and pattern. A last description without a pattern is
    // ignored, because i + 1 must still be inside the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates patterns by spaces, not semicolons: "Images|*.png;*.jpg" becomes "Images
        // (*.png *.jpg)". "Acrobat File (*.pdf)|*.pdf" already contains "(*.pdf)" and is not given
        // a second one.
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filters << (parts.at(i).contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? parts.at(i)
                        : QStringLiteral("%1 (%2)").arg(parts.at(i), patterns));
    }
    return filters;
}

} // namespace

ui::TGridView *ResolveGridView(QObject *Component)
{
    if (auto *grid = qobject_cast<ui::TGrid *>(Component))
        return grid->activeView();
    if (ui::TGridView *view = ui::asGridView(Component))
        return view;
    // Looks one level up only: a widget whose direct parent is not a view falls through to null.
    if (auto *site = qobject_cast<QWidget *>(Component))
        if (auto *view = site->parentWidget() ? ui::asGridView(site->parentWidget()) : nullptr)
            return view;
    return nullptr;
}

std::unique_ptr<ui::TExportableTable> ExportableComponent(QObject *Component, int Type)
{
    switch (Type) {
    case ComponentGrid:
        if (ui::TGridView *view = ResolveGridView(Component))
            return std::make_unique<ViewTable>(view);
        // A grid-like view of its own (a chart's points) writes its rows.
        if (auto *table = dynamic_cast<ui::TExportableTable *>(Component))
            return std::make_unique<ViewTable>(table);
        return nullptr;
    case ComponentScheduler:
    case ComponentPivot:
        // The interface is found by a run-time cast on the object itself, so any component class
        // that implements it can be printed without being named here.
        if (auto *table = dynamic_cast<ui::TExportableTable *>(Component)) {
            // A scheduler prints and writes its PDF as its time line.
            if (auto *pages = dynamic_cast<const ui::TPagedPaintable *>(Component); pages && Type == ComponentScheduler)
                return std::make_unique<PagedViewTable>(table, pages);
            return std::make_unique<ViewTable>(table);
        }
        return nullptr;
    case ComponentMemo:
        // The text is copied now, so later edits do not reach the output. Empty parts are kept: an
        // empty memo gives one empty line, and "a" followed by a line break gives two lines.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(Component))
            return std::make_unique<MemoTable>(memo->toPlainText().split(QLatin1Char('\n')));
        if (auto *memo = qobject_cast<QTextEdit *>(Component))
            return std::make_unique<MemoTable>(memo->toPlainText().split(QLatin1Char('\n')));
        return nullptr;
    case ComponentTreeView:
        // Starting at the view's root index limits the output to the branch the tree shows. The
        // model is walked rather than the view, so collapsed nodes are included.
        if (auto *tree = qobject_cast<QTreeView *>(Component))
            return std::make_unique<MemoTable>(treeLines(tree->model(), tree->rootIndex(), 0));
        return nullptr;
    default:
        return nullptr;
    }
}

TVCLPrintDm::TVCLPrintDm() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("VCLPrintDm"));
    m_printer->setPageLayout(ui::defaultGridPageLayout());
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
TVCLPrintDm::~TVCLPrintDm() = default;

void TVCLPrintDm::Run(ui::TExportableTable &Table, const QString &Title, bool Preview)
{
    ui::TableWriteOptions options;
    options.title = Title;
    // Preview and printing share this painter. The preview calls it whenever it needs the pages
    // again, so painting the table must be repeatable. The captured references stay valid because
    // exec() does not return before the dialog is closed.
    auto paint = [&](QPrinter *printer) {
        QPainter painter;
        if (!painter.begin(printer))
            throw std::runtime_error("The printer cannot be started");
        ui::paintTablePages(Table, painter, *printer, options);
        painter.end();
    };
    if (Preview) {
        QPrintPreviewDialog dialog(m_printer.get(), QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("dxComponentPrinter"));
        dialog.setWindowState(Qt::WindowMaximized);
        // The preview emits paintRequested with the printer to draw on, which becomes the argument
        // of paint.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
        return;
    }
    QPrintDialog dialog(m_printer.get(), QApplication::activeWindow());
    // Cancelling the print dialog returns without a message and without painting.
    if (dialog.exec() == QDialog::Accepted)
        paint(m_printer.get());
}

QString PrintSettingsKey(QObject *Component, int Type)
{
    QWidget *form = formOf(Component);
    const QString formName = form ? form->objectName() : QString();
    // Parts are joined without a separator: title "Job Costs" and component "pvtMain" give
    // "Job_CostspvtMain". The result is what GRIDLAYOUTS is searched by, so renaming a form, grid
    // or view leaves its stored settings behind under the old key.
    if (Type == ComponentPivot)
        return underscored(analysisTitle(form)) + Component->objectName();
    if (Type == ComponentScheduler)
        return formName + Component->objectName();
    ui::TGridView *view = ResolveGridView(Component);
    // A view leads to its grid. Without a view the component may still be a grid, and otherwise
    // the grid's part of the key stays empty.
    ui::TGrid *grid = view ? view->grid() : qobject_cast<ui::TGrid *>(Component);
    QString key = formName + (grid ? grid->objectName() : QString()) + (view ? view->name() : QString());
    // The form is not tested for null in these branches, because a matching name can only have
    // come from an existing form. In "frmInquiry" with grid "grd", view "tv" and caption "Open
    // Jobs" the key is "frmInquirygrdtvOpen_Jobs".
    if (formName == QLatin1String("frmInquiry") || formName == QLatin1String("frmEditForm"))
        key += underscored(form->windowTitle());
    else if (formName == QLatin1String("frmAnalysis"))
        key += underscored(analysisTitle(form));
    else if (formName == QLatin1String("frmJobCalendar"))
        key += QStringLiteral("JobCalendarUnbooked");
    return key;
}

void PrintGrid(QObject *Grid, bool Preview)
{
    printWithSettings(Grid, ComponentGrid, Preview);
}

void PrintPivot(QObject *PivotGrid, bool Preview)
{
    printWithSettings(PivotGrid, ComponentPivot, Preview);
}

void PrintSchedule(QObject *Scheduler, bool Preview)
{
    printWithSettings(Scheduler, ComponentScheduler, Preview);
}

void PrintMemo(QObject *Memo, bool Preview)
{
    printWithSettings(Memo, ComponentMemo, Preview);
}

void PrintTreeView(QObject *TreeView, bool Preview)
{
    printWithSettings(TreeView, ComponentTreeView, Preview);
}

void FcxExportPDF(QObject *Component, bool ExportToTemp, QString &FileName, const QString &ExportFile,
                  int ComponentType)
{
    std::unique_ptr<ui::TExportableTable> table = ExportableComponent(Component, ComponentType);
    QString target;
    if (ExportToTemp) {
        // An ExportFile of blanks counts as empty, but any other is used untrimmed. The default
        // name is appended directly, so the folder has to end in a separator.
        target = !ExportFile.trimmed().isEmpty() ? ExportFile : GetPrivateTempDirectory() + QStringLiteral("pdffile.pdf");
        FileName = target;
    } else {
        FileName.clear();
        target = SaveFileDlg(QStringLiteral("PDFExport.pdf"), QStringLiteral("pdf"),
                             QStringLiteral("Acrobat File (*.pdf)|*.pdf|All Files (*.*)|*.*"));
        if (target.isEmpty())
            return;
    }
    // Tested after the target is settled, so in the temporary case FileName is filled even when
    // the component has no table and no file is written. FileName alone does not prove that a file
    // exists.
    if (!table)
        return;
    // Made here just for its default page layout; the page set-up a user keeps for printing is not
    // loaded.
    TVCLPrintDm dm;
    ui::TableWriteOptions options;
    if (QWidget *form = formOf(Component))
        options.title = form->windowTitle();
    QString error;
    if (!ui::writeTablePdf(*table, target, dm.Printer()->pageLayout(), options, &error))
        throw std::runtime_error(error.toStdString());
}

QString SaveFileDlg(const QString &FileName, const QString &DefaultExt, const QString &FileExtFilter)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The suffix is added when the typed name has none: "report" becomes "report.pdf" with the
    // extension "pdf".
    dialog.setDefaultSuffix(DefaultExt);
    dialog.setNameFilters(qtFileFilters(FileExtFilter));
    dialog.setDirectory(GetApplicationDirectory());
    // Comes after setDirectory, because a bare file name is resolved against the dialog's current
    // folder.
    dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace core
