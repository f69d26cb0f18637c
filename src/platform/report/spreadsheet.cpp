#include "spreadsheet.h"

#include "platform/ui/tablewriters.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

namespace report {

// Rows and columns shown past the last cell held, so that there is room
// to type.
constexpr int kSpareRows = 100;
constexpr int kSpareColumns = 26;

class SpreadSheetModel : public QAbstractTableModel {
public:
    explicit SpreadSheetModel(TSpreadSheet *Sheet) : QAbstractTableModel(Sheet), m_sheet(Sheet) {}

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override
    {
        if (Parent.isValid())
            return 0;
        return qMin(kWorkbookMaxRows, m_sheet->m_book.sheet(m_sheet->m_active).rowCount() + kSpareRows);
    }
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override
    {
        if (Parent.isValid())
            return 0;
        return qMin(kWorkbookMaxColumns, m_sheet->m_book.sheet(m_sheet->m_active).columnCount() + kSpareColumns);
    }

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        const WorkbookSheet &sheet = m_sheet->m_book.sheet(m_sheet->m_active);
        const WorkbookCell *cell = sheet.cell(Index.row(), Index.column());
        switch (Role) {
        case Qt::DisplayRole:
            return cell ? m_sheet->displayText(Index.row(), Index.column()) : QString();
        case Qt::EditRole:
            return cell ? m_sheet->editText(Index.row(), Index.column()) : QString();
        case Qt::FontRole: {
            if (!cell || cell->style == 0)
                return QVariant();
            const CellStyle &st = sheet.style(cell->style);
            QFont font = m_sheet->m_view->font();
            if (!st.fontName.isEmpty())
                font.setFamily(st.fontName);
            if (st.fontSize > 0)
                font.setPointSize(st.fontSize);
            font.setBold(st.bold);
            font.setItalic(st.italic);
            font.setUnderline(st.underline);
            font.setStrikeOut(st.strikeOut);
            return font;
        }
        case Qt::TextAlignmentRole: {
            if (!cell)
                return QVariant();
            switch (sheet.style(cell->style).align) {
            case CellAlign::Left:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            case CellAlign::Centre:
                return int(Qt::AlignCenter);
            case CellAlign::Right:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            case CellAlign::General:
                break;
            }
            // Numbers to the right, everything else to the left, as typed.
            const CellValue v = m_sheet->value(Index.row(), Index.column());
            const bool number = v.type == CellValue::Number && !(sheet.showFormulas && cell->kind == CellKind::Formula);
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override
    {
        if (Role != Qt::EditRole)
            return false;
        m_sheet->enterCell(Index.row(), Index.column(), Value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &Index) const override
    {
        return QAbstractTableModel::flags(Index) | Qt::ItemIsEditable;
    }

    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        if (Role != Qt::DisplayRole)
            return QVariant();
        if (Orientation == Qt::Horizontal && !m_sheet->m_book.r1c1ReferenceStyle)
            return columnLetters(Section);
        return QString::number(Section + 1);
    }

private:
    TSpreadSheet *m_sheet;
};

// One step of a sheet's history: the cells of a range as they were and as
// they became, and the sheet's merges when the step changed them.
class CellsCommand : public QUndoCommand {
public:
    using Cells = std::vector<std::pair<QPoint, WorkbookCell>>; // (column, row)

    CellsCommand(TSpreadSheet *Sheet, int SheetIndex, const QString &Text, Cells Before, Cells After,
                 std::optional<QList<QRect>> MergesBefore, std::optional<QList<QRect>> MergesAfter)
        : QUndoCommand(Text), m_sheet(Sheet), m_index(SheetIndex), m_before(std::move(Before)), m_after(std::move(After)),
          m_mergesBefore(std::move(MergesBefore)), m_mergesAfter(std::move(MergesAfter))
    {
    }

    void undo() override { apply(m_before, m_mergesBefore); }
    void redo() override { apply(m_after, m_mergesAfter); }

private:
    void apply(const Cells &Cells, const std::optional<QList<QRect>> &Merges)
    {
        WorkbookSheet &sheet = m_sheet->m_book.sheet(m_index);
        for (const auto &[at, cell] : Cells)
            sheet.setCell(at.y(), at.x(), cell);
        if (Merges)
            sheet.setMerges(*Merges);
        if (m_index == m_sheet->m_active)
            m_sheet->refresh();
    }

    TSpreadSheet *m_sheet;
    int m_index;
    Cells m_before;
    Cells m_after;
    std::optional<QList<QRect>> m_mergesBefore;
    std::optional<QList<QRect>> m_mergesAfter;
};

namespace {

class SheetExport : public ui::TExportableTable {
public:
    SheetExport(const TSpreadSheet &Sheet) : m_sheet(Sheet) {}
    QStringList exportCaptions() const override
    {
        QStringList captions;
        const int columns = m_sheet.workbook().sheet(m_sheet.activeSheet()).columnCount();
        for (int c = 0; c < columns; ++c)
            captions << columnLetters(c);
        return captions;
    }
    int prepareExportRows() override { return m_sheet.workbook().sheet(m_sheet.activeSheet()).rowCount(); }
    void exportRow(int Row, ui::TExportRow &Out) const override
    {
        Out.texts.clear();
        Out.values.clear();
        const int columns = m_sheet.workbook().sheet(m_sheet.activeSheet()).columnCount();
        for (int c = 0; c < columns; ++c) {
            const CellValue v = m_sheet.value(Row, c);
            Out.texts << m_sheet.displayText(Row, c);
            Out.values << (v.type == CellValue::Number ? QVariant(v.number) : QVariant(Out.texts.back()));
        }
    }

private:
    const TSpreadSheet &m_sheet;
};

} // namespace

TSpreadSheet::TSpreadSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxSpreadBook"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QHBoxLayout;
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("NameBox"));
    m_nameBox->setReadOnly(true);
    m_nameBox->setFixedWidth(80);
    m_formulaBar = new QLineEdit(this);
    m_formulaBar->setObjectName(QStringLiteral("FormulaBar"));
    bar->addWidget(m_nameBox);
    bar->addWidget(new QLabel(QStringLiteral("fx"), this));
    bar->addWidget(m_formulaBar, 1);
    layout->addLayout(bar);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("SheetView"));
    m_model = new SpreadSheetModel(this);
    m_view->setModel(m_model);
    // Rows of one height: the view then never measures a long sheet.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setDefaultSectionSize(80);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_view, 1);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("SheetTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_tabs);

    m_stacks.push_back(std::make_unique<QUndoStack>());
    rebuildTabs();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int Index) {
        if (Index >= 0 && Index != m_active)
            setActiveSheet(Index);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateFormulaBar(); });
    connect(m_formulaBar, &QLineEdit::returnPressed, this, [this] {
        const QPoint at = currentCell();
        enterCell(at.y(), at.x(), m_formulaBar->text());
        m_view->setFocus();
    });
    setFocusProxy(m_view);
    selectCell(0, 0);
}

TSpreadSheet::~TSpreadSheet() = default;

void TSpreadSheet::rebuildTabs()
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count())
        m_tabs->removeTab(0);
    for (int i = 0; i < m_book.sheetCount(); ++i)
        m_tabs->addTab(m_book.sheet(i).name());
    m_tabs->setCurrentIndex(m_active);
}

void TSpreadSheet::setActiveSheet(int Index)
{
    if (Index < 0 || Index >= m_book.sheetCount())
        return;
    m_active = Index;
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(Index);
    }
    refresh();
    applySheetOptions();
}

int TSpreadSheet::addSheet(const QString &Name)
{
    QString name = Name;
    for (int n = m_book.sheetCount() + 1; name.isEmpty() || m_book.sheetIndex(name) >= 0; ++n)
        name = QStringLiteral("Sheet%1").arg(n);
    m_book.addSheet(name);
    m_stacks.push_back(std::make_unique<QUndoStack>());
    rebuildTabs();
    return m_book.sheetCount() - 1;
}

void TSpreadSheet::deleteOtherSheets()
{
    while (m_book.sheetCount() > 1)
        m_book.removeSheet(m_book.sheetCount() - 1);
    m_stacks.resize(1);
    m_active = 0;
    rebuildTabs();
    refresh();
    applySheetOptions();
}

QUndoStack *TSpreadSheet::undoStack(int Sheet) const
{
    return Sheet >= 0 && size_t(Sheet) < m_stacks.size() ? m_stacks[size_t(Sheet)].get() : nullptr;
}

void TSpreadSheet::beginUpdate() { ++m_updates; }

void TSpreadSheet::endUpdate()
{
    if (m_updates > 0 && --m_updates == 0)
        refresh();
}

void TSpreadSheet::refresh()
{
    m_eval.invalidate();
    if (m_updates > 0)
        return;
    // A reset forgets the selection: the range the user chose stays chosen.
    const QPoint at = currentCell();
    const QRect chosen = selection();
    m_model->reset();
    m_view->clearSpans();
    for (const QRect &m : m_book.sheet(m_active).merges())
        m_view->setSpan(m.top(), m.left(), m.height(), m.width());
    m_view->selectionModel()->setCurrentIndex(m_model->index(at.y(), at.x()), QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(QItemSelection(m_model->index(chosen.top(), chosen.left()),
                                                    m_model->index(chosen.bottom(), chosen.right())),
                                     QItemSelectionModel::ClearAndSelect);
    updateFormulaBar();
}

void TSpreadSheet::applySheetOptions()
{
    const WorkbookSheet &sheet = m_book.sheet(m_active);
    m_view->setShowGrid(sheet.showGrid);
    m_view->horizontalHeader()->setVisible(sheet.showHeaders);
    m_view->verticalHeader()->setVisible(sheet.showHeaders);
}

void TSpreadSheet::setCellText(int Row, int Column, const QString &Text)
{
    activeWorksheet().setCellText(Row, Column, Text);
    refresh();
}

void TSpreadSheet::setCellNumber(int Row, int Column, double Value)
{
    activeWorksheet().setCellNumber(Row, Column, Value);
    refresh();
}

void TSpreadSheet::setCellDateTime(int Row, int Column, const QDateTime &Value)
{
    const bool timed = Value.time().msecsSinceStartOfDay() != 0;
    const QString text = Value.toString(m_book.dateFormat() + (timed ? QStringLiteral(" HH:mm:ss") : QString()));
    activeWorksheet().setCellDateTime(Row, Column, dateTimeToSerial(Value), text);
    refresh();
}

void TSpreadSheet::clearActiveSheet()
{
    activeWorksheet().clear();
    activeUndoStack()->clear();
    refresh();
}

void TSpreadSheet::fitColumnsToContents(int MaxWidth)
{
    const int columns = activeWorksheet().columnCount();
    const int least = m_view->horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < columns; ++c) {
        m_view->resizeColumnToContents(c);
        m_view->setColumnWidth(c, qBound(least, m_view->columnWidth(c), MaxWidth));
    }
}

WorkbookCell TSpreadSheet::entryCell(const QString &Entry, const WorkbookCell &Old) const
{
    WorkbookCell cell;
    cell.style = Old.style;
    if (Entry.isEmpty())
        return cell;
    if (Entry.size() > 1 && Entry.startsWith(QLatin1Char('='))) {
        cell.kind = CellKind::Formula;
        cell.formula = Entry;
        return cell;
    }
    if (Entry.startsWith(QLatin1Char('\''))) {
        cell.text = Entry.mid(1);
        return cell;
    }
    bool ok = false;
    double number = QLocale::c().toDouble(Entry.trimmed(), &ok);
    if (!ok)
        number = QLocale().toDouble(Entry.trimmed(), &ok);
    if (ok) {
        cell.kind = CellKind::Number;
        cell.number = number;
        return cell;
    }
    cell.text = Entry;
    return cell;
}

void TSpreadSheet::enterCell(int Row, int Column, const QString &Entry)
{
    changeCells(QStringLiteral("Typing"), QRect(Column, Row, 1, 1),
                [&](int, int, WorkbookCell &Cell) { Cell = entryCell(Entry, Cell); });
}

CellValue TSpreadSheet::value(int Row, int Column) const { return m_eval.value(m_active, Row, Column); }

QString TSpreadSheet::displayText(int Row, int Column) const
{
    const WorkbookSheet &sheet = m_book.sheet(m_active);
    const WorkbookCell *cell = sheet.cell(Row, Column);
    if (!cell)
        return QString();
    switch (cell->kind) {
    case CellKind::Formula:
        return sheet.showFormulas ? editText(Row, Column) : m_eval.value(m_active, Row, Column).displayText();
    case CellKind::Number:
        return workbookNumberText(cell->number);
    default:
        return cell->text;
    }
}

QString TSpreadSheet::editText(int Row, int Column) const
{
    const WorkbookCell *cell = m_book.sheet(m_active).cell(Row, Column);
    if (!cell)
        return QString();
    if (cell->kind == CellKind::Formula)
        return m_book.r1c1ReferenceStyle ? formulaToR1C1(cell->formula, Row, Column) : formulaToA1(cell->formula, Row, Column);
    return m_book.sheet(m_active).cellText(Row, Column);
}

void TSpreadSheet::selectCell(int Row, int Column) { m_view->setCurrentIndex(m_model->index(Row, Column)); }

void TSpreadSheet::selectRange(const QRect &Range)
{
    selectCell(Range.top(), Range.left());
    m_view->selectionModel()->select(QItemSelection(m_model->index(Range.top(), Range.left()),
                                                    m_model->index(Range.bottom(), Range.right())),
                                     QItemSelectionModel::ClearAndSelect);
}

QPoint TSpreadSheet::currentCell() const
{
    const QModelIndex at = m_view->currentIndex();
    return at.isValid() ? QPoint(at.column(), at.row()) : QPoint(0, 0);
}

QRect TSpreadSheet::selection() const
{
    QRect area;
    for (const QItemSelectionRange &r : m_view->selectionModel()->selection())
        area |= QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.bottom()));
    if (area.isEmpty()) {
        const QPoint at = currentCell();
        area = QRect(at, at);
    }
    return area;
}

void TSpreadSheet::updateFormulaBar()
{
    const QPoint at = currentCell();
    m_nameBox->setText(m_book.r1c1ReferenceStyle ? QStringLiteral("R%1C%2").arg(at.y() + 1).arg(at.x() + 1)
                                                 : columnLetters(at.x()) + QString::number(at.y() + 1));
    m_formulaBar->setText(editText(at.y(), at.x()));
}

void TSpreadSheet::changeCells(const QString &Text, const QRect &Area,
                               const std::function<void(int, int, WorkbookCell &)> &Change,
                               const std::optional<QList<QRect>> &Merges)
{
    WorkbookSheet &sheet = activeWorksheet();
    CellsCommand::Cells before, after;
    for (int r = Area.top(); r <= Area.bottom(); ++r)
        for (int c = Area.left(); c <= Area.right(); ++c) {
            const WorkbookCell *held = sheet.cell(r, c);
            WorkbookCell cell = held ? *held : WorkbookCell();
            before.emplace_back(QPoint(c, r), cell);
            Change(r, c, cell);
            after.emplace_back(QPoint(c, r), cell);
        }
    std::optional<QList<QRect>> mergesBefore;
    if (Merges)
        mergesBefore = sheet.merges();
    // The command applies the change as it is pushed.
    activeUndoStack()->push(new CellsCommand(this, m_active, Text, std::move(before), std::move(after), mergesBefore, Merges));
    emit editValueChanged();
}

void TSpreadSheet::changeStyle(const QString &Text, const std::function<void(CellStyle &)> &Change)
{
    WorkbookSheet &sheet = activeWorksheet();
    changeCells(Text, selection(), [&](int, int, WorkbookCell &Cell) {
        CellStyle style = sheet.style(Cell.style);
        Change(style);
        Cell.style = sheet.styleIndex(style);
    });
}

CellStyle TSpreadSheet::currentStyle() const
{
    const QPoint at = currentCell();
    const WorkbookSheet &sheet = m_book.sheet(m_active);
    const WorkbookCell *cell = sheet.cell(at.y(), at.x());
    return sheet.style(cell ? cell->style : 0);
}

void TSpreadSheet::setFontName(const QString &Name)
{
    changeStyle(QStringLiteral("Font"), [&](CellStyle &S) { S.fontName = Name; });
}

void TSpreadSheet::setFontSize(int Points)
{
    changeStyle(QStringLiteral("Font Size"), [&](CellStyle &S) { S.fontSize = Points; });
}

void TSpreadSheet::toggleBold()
{
    const bool on = !currentStyle().bold;
    changeStyle(QStringLiteral("Bold"), [&](CellStyle &S) { S.bold = on; });
}

void TSpreadSheet::toggleItalic()
{
    const bool on = !currentStyle().italic;
    changeStyle(QStringLiteral("Italic"), [&](CellStyle &S) { S.italic = on; });
}

void TSpreadSheet::toggleUnderline()
{
    const bool on = !currentStyle().underline;
    changeStyle(QStringLiteral("Underline"), [&](CellStyle &S) { S.underline = on; });
}

void TSpreadSheet::toggleStrikeOut()
{
    const bool on = !currentStyle().strikeOut;
    changeStyle(QStringLiteral("Strikeout"), [&](CellStyle &S) { S.strikeOut = on; });
}

void TSpreadSheet::setAlignment(CellAlign Align)
{
    changeStyle(QStringLiteral("Alignment"), [&](CellStyle &S) { S.align = Align; });
}

void TSpreadSheet::mergeAndCentre()
{
    const QRect area = selection();
    if (area.width() * area.height() < 2)
        return;
    // The cells under the merge keep their values: unmerged, they show again.
    QList<QRect> merges;
    for (const QRect &m : activeWorksheet().merges())
        if (!m.intersects(area))
            merges << m;
    merges << area;
    WorkbookSheet &sheet = activeWorksheet();
    changeCells(QStringLiteral("Merge and Center"), QRect(area.topLeft(), area.topLeft()),
                [&](int, int, WorkbookCell &Cell) {
                    CellStyle style = sheet.style(Cell.style);
                    style.align = CellAlign::Centre;
                    Cell.style = sheet.styleIndex(style);
                },
                merges);
}

void TSpreadSheet::unmerge()
{
    const QRect area = selection();
    QList<QRect> merges;
    for (const QRect &m : activeWorksheet().merges())
        if (!m.intersects(area))
            merges << m;
    if (merges.size() == activeWorksheet().merges().size())
        return;
    changeCells(QStringLiteral("Unmerge"), QRect(), [](int, int, WorkbookCell &) {}, merges);
}

void TSpreadSheet::copy()
{
    const QRect area = selection();
    m_clip = Clip();
    m_clip.sheet = m_active;
    m_clip.area = area;
    QStringList lines;
    for (int r = area.top(); r <= area.bottom(); ++r) {
        QStringList fields;
        for (int c = area.left(); c <= area.right(); ++c) {
            fields << displayText(r, c);
            if (const WorkbookCell *cell = activeWorksheet().cell(r, c))
                m_clip.cells.emplace_back(QPoint(c - area.left(), r - area.top()), *cell);
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    m_clip.text = lines.join(QLatin1Char('\n'));
    QApplication::clipboard()->setText(m_clip.text);
}

void TSpreadSheet::cut()
{
    copy();
    changeCells(QStringLiteral("Cut"), m_clip.area, [](int, int, WorkbookCell &Cell) { Cell = WorkbookCell(); });
}

void TSpreadSheet::paste()
{
    const QString text = QApplication::clipboard()->text();
    const QPoint at = currentCell();
    WorkbookSheet &sheet = activeWorksheet();
    if (!m_clip.text.isEmpty() && text == m_clip.text && m_clip.sheet >= 0 && m_clip.sheet < m_book.sheetCount()) {
        // Our own copy: formulas and formats as they were. A style is
        // looked up again, the sheets keeping styles of their own.
        const WorkbookSheet &from = m_book.sheet(m_clip.sheet);
        std::vector<std::pair<QPoint, WorkbookCell>> cells = m_clip.cells;
        changeCells(QStringLiteral("Paste"), QRect(at, m_clip.area.size()), [&](int R, int C, WorkbookCell &Cell) {
            Cell = WorkbookCell();
            for (const auto &[offset, clipped] : cells)
                if (offset == QPoint(C - at.x(), R - at.y())) {
                    Cell = clipped;
                    Cell.style = sheet.styleIndex(from.style(clipped.style));
                }
        });
        return;
    }
    if (text.isEmpty())
        return;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    int width = 0;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.push_back(line.split(QLatin1Char('\t')));
        width = qMax(width, int(rows.back().size()));
    }
    changeCells(QStringLiteral("Paste"), QRect(at.x(), at.y(), width, int(rows.size())), [&](int R, int C, WorkbookCell &Cell) {
        const QStringList &fields = rows[size_t(R - at.y())];
        Cell = entryCell(fields.value(C - at.x()), Cell);
    });
}

void TSpreadSheet::undo()
{
    QUndoStack *stack = activeUndoStack();
    if (!stack->canUndo())
        return;
    beginUpdate();
    stack->undo();
    endUpdate();
    emit editValueChanged();
}

void TSpreadSheet::redo()
{
    QUndoStack *stack = activeUndoStack();
    if (!stack->canRedo())
        return;
    beginUpdate();
    stack->redo();
    endUpdate();
    emit editValueChanged();
}

void TSpreadSheet::setShowGrid(bool Show)
{
    activeWorksheet().showGrid = Show;
    applySheetOptions();
}

void TSpreadSheet::setShowHeaders(bool Show)
{
    activeWorksheet().showHeaders = Show;
    applySheetOptions();
}

void TSpreadSheet::setShowFormulas(bool Show)
{
    activeWorksheet().showFormulas = Show;
    refresh();
}

void TSpreadSheet::setR1C1ReferenceStyle(bool On)
{
    m_book.r1c1ReferenceStyle = On;
    refresh();
    m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
}

bool TSpreadSheet::loadFile(const QString &Path, QString *Error)
{
    Workbook read;
    read.setDateFormat(m_book.dateFormat());
    if (!read.load(Path, Error))
        return false;
    read.r1c1ReferenceStyle = m_book.r1c1ReferenceStyle;
    m_book = std::move(read);
    m_stacks.clear();
    for (int i = 0; i < m_book.sheetCount(); ++i)
        m_stacks.push_back(std::make_unique<QUndoStack>());
    m_active = 0;
    rebuildTabs();
    refresh();
    applySheetOptions();
    return true;
}

bool TSpreadSheet::saveFile(const QString &Path, QString *Error) const { return m_book.save(Path, Error); }

QString TSpreadSheet::fileFilter()
{
    return QStringLiteral("Excel 97-2003 Workbook (*.xls);;Excel Workbook (*.xlsx);;CSV (Comma delimited) (*.csv)");
}

std::unique_ptr<ui::TExportableTable> TSpreadSheet::exportable() const { return std::make_unique<SheetExport>(*this); }

} // namespace report
