/*
 * Lets a script build an in-memory grid, show it in a modal form and read back what the user
 * typed. The script's text goes through SetCellText into a typed cell of the memory table, and
 * CellText turns it back into text; the view edits the same table, and its signals tell the
 * repository which column is being edited, so that the script's own procedures can be called with
 * row and column. The repository owns the table and the view and outlives the form, which borrows
 * the view between AttachView and DetachView. The calls go in order: create the grid, fill it,
 * show it; one form at a time is held in theForm(). EventGuard is shared by the repository's
 * handlers and the OK button to tell the script's own changes from the user's.
 */
#include "frmentrygrid.h"
#include "dmscripter.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/script/interpreter.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace scripting {

// Named, so that no other unit built with this one meets these helpers.
namespace entrygrid {
namespace {

// The one form of the create, show and release functions. The QPointer turns null by itself when
// the form is destroyed in another way, for instance along with its parent window, so callers test
// it instead of keeping a raw pointer.
QPointer<TfrmEntryGrid> &theForm()
{
    static QPointer<TfrmEntryGrid> form;
    return form;
}

// The field name of a grid column, by its index from 0: column 2 is COLUMN2. AddColumn uses it for
// both the table field and the grid column, which is what ties the two together.
QString columnFieldName(int Column)
{
    return QStringLiteral("COLUMN%1").arg(Column);
}

// The formats a script reads and writes text with.
script::FormatSettings scriptFormats(const script::Engine *Engine)
{
    return Engine ? Engine->formatSettings() : script::FormatSettings();
}

// Ok must not be null. It tells a text that means false from one that means nothing: " yes " gives
// true, "n" gives false, and "maybe" returns false with *Ok false.
bool textToBoolean(const QString &Text, bool *Ok)
{
    const QString t = Text.trimmed().toUpper();
    *Ok = true;
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("YES")
        || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N") || t == QLatin1String("NO")
        || t == QLatin1String("0"))
        return false;
    *Ok = false;
    return false;
}

// A script's text as a value of the column's type; false when it is none.
// A blank text is no value in a column that is not text.
bool cellValueFromText(db::FieldType Type, const QString &Text, const script::FormatSettings &Formats,
                       QVariant *Out)
{
    // The trimmed copy serves the typed columns; a text column stores Text itself, so its leading
    // and trailing blanks survive.
    const QString text = Text.trimmed();
    if (Type == db::FieldType::VarChar) {
        *Out = Text;
        return true;
    }
    if (text.isEmpty()) {
        *Out = QVariant();
        return true;
    }
    switch (Type) {
    case db::FieldType::Integer: {
        // Parsed as a number first and then checked for being whole, so that "3.0" is taken as 3
        // while "3.5" is refused.
        script::Value number;
        if (!script::textToNumber(text, Formats.decimalSeparator, number))
            return false;
        if (number.type() == script::Value::Type::Integer) {
            *Out = number.integerPart();
            return true;
        }
        // A whole number written with decimals ("3.0") is still that number.
        const double d = number.doublePart();
        if (d != std::floor(d) || std::fabs(d) > double(std::numeric_limits<qint64>::max()))
            return false;
        *Out = qint64(d);
        return true;
    }
    case db::FieldType::Double: {
        script::Value number;
        if (!script::textToNumber(text, Formats.decimalSeparator, number))
            return false;
        *Out = number.toDouble(Formats);
        return std::isfinite(Out->toDouble());
    }
    case db::FieldType::Numeric: {
        // Decimal is given a point whatever the script's separator is. With a comma as separator
        // "12,5" becomes "12.5", and the amount is then rounded to the scale AddColumn gives a
        // CURRENCY column.
        QString plain = text;
        if (Formats.decimalSeparator != QLatin1Char('.'))
            plain.replace(Formats.decimalSeparator, QLatin1Char('.'));
        db::Decimal amount;
        if (!db::Decimal::fromString(plain, &amount))
            return false;
        *Out = QVariant::fromValue(amount.rounded(ui::kMoneyScale));
        return true;
    }
    case db::FieldType::Boolean: {
        bool ok = false;
        *Out = textToBoolean(text, &ok);
        return ok;
    }
    case db::FieldType::Date: {
        // Three readings in turn: the script's date format, ISO, then date and time together. With
        // "dd/MM/yyyy" and "HH:mm" the text "05/03/2024 14:30" fails the first two and the third
        // gives 5 March 2024, its time dropped.
        QDate date = QDate::fromString(text, Formats.dateFormat);
        if (!date.isValid())
            date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            // A moment written as the script writes one: its day.
            const QDateTime moment = QDateTime::fromString(text, Formats.dateFormat + QLatin1Char(' ') + Formats.timeFormat);
            date = moment.date();
        }
        *Out = date;
        return date.isValid();
    }
    case db::FieldType::Time: {
        QTime time = QTime::fromString(text, Formats.timeFormat);
        if (!time.isValid() && Formats.timeFormat.contains(QLatin1Char('t'))) {
            // A time written with its zone's name ("12:00:00 UTC"): a time
            // of day has no zone to read back.
            QString format = Formats.timeFormat;
            // Takes the zone out of both sides: "HH:mm:ss t" becomes "HH:mm:ss", and "12:00:00
            // UTC" loses its last word. A text without a space, such as "12:00:00", leaves bare
            // empty and is parsed whole.
            format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
            const QString bare = text.section(QLatin1Char(' '), 0, -2);
            time = QTime::fromString(bare.isEmpty() ? text : bare, format);
        }
        // Plain clock formats are tried last, each one only while nothing before it matched, so
        // the script's own format wins over them.
        for (const char *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"})
            if (!time.isValid())
                time = QTime::fromString(text, QLatin1String(format));
        *Out = time;
        return time.isValid();
    }
    default:
        *Out = Text;
        return true;
    }
}

// A cell's value as a script reads it: dates, times and numbers in the
// script's formats, check boxes "True" or "False", nothing as ''.
QString cellValueText(const QVariant &Value, const script::FormatSettings &Formats)
{
    if (!Value.isValid() || Value.isNull())
        return QString();
    // Tested ahead of the switch because a registered type's id is known at run time only and
    // cannot be a case label.
    if (Value.metaType() == QMetaType::fromType<db::Decimal>()) {
        // As a number reads: 12.5, not the 12.5000 the column keeps.
        QString text = Value.value<db::Decimal>().toString();
        // The test for a point protects whole amounts: "100.0000" loses its zeros and then its
        // point and reads "100", while a plain "100" must not be cut down to "1". The script's
        // separator goes in last, since the trimming looks for a point.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        if (Formats.decimalSeparator != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), Formats.decimalSeparator);
        return text;
    }
    switch (Value.metaType().id()) {
    case QMetaType::Bool:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return Value.toDate().toString(Formats.dateFormat);
    case QMetaType::QTime:
        return Value.toTime().toString(Formats.timeFormat);
    case QMetaType::QDateTime:
        return Value.toDateTime().toString(Formats.dateFormat + QLatin1Char(' ') + Formats.timeFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        return script::doubleToText(Value.toDouble(), Formats.decimalSeparator);
    default:
        return Value.toString();
    }
}

// The wording for SetCellText's error message, as in 'abc' is not a valid whole number.
QString typeWord(db::FieldType Type)
{
    switch (Type) {
    case db::FieldType::Integer: return QStringLiteral("whole number");
    case db::FieldType::Double:
    case db::FieldType::Numeric: return QStringLiteral("number");
    case db::FieldType::Boolean: return QStringLiteral("True or False");
    case db::FieldType::Date: return QStringLiteral("date");
    case db::FieldType::Time: return QStringLiteral("time");
    default: return QStringLiteral("text");
    }
}

// A whole-number cell edited in a spin box, which a cell without a value
// opens empty and leaves without one.
class SpinCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *spin = new QSpinBox(parent);
        spin->setFrame(false);
        // A spin box runs from 0 to 99 unless told otherwise and would clamp a stored value
        // outside that range as it is loaded.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return spin;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *spin = static_cast<QSpinBox *>(editor);
        const QVariant value = index.data(Qt::EditRole);
        // The order matters: clear() empties just the shown text, so it has to follow setValue,
        // which would write a 0 back into the box.
        spin->setValue(value.toInt());
        if (!value.isValid() || value.isNull())
            spin->clear();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *spin = static_cast<QSpinBox *>(editor);
        // Has the box parse what was typed, so that value() and the text below agree even when the
        // user leaves without pressing Enter.
        spin->interpretText();
        const QVariant stored = index.data(Qt::EditRole);
        const QVariant typed = spin->cleanText().trimmed().isEmpty() ? QVariant() : QVariant(qint64(spin->value()));
        // An unchanged value is not sent to the model, so leaving the cell does not count as an
        // edit of its row.
        if (db::sameValue(typed, stored))
            return;
        model->setData(index, typed, Qt::EditRole);
    }
};

} // namespace
} // namespace entrygrid


// ---------------------------------------------------------------- rows

TEntryGridData::TEntryGridData(QObject *parent) : db::MemTable(parent)
{
    setObjectName(QStringLiteral("TableViewData"));
}

// Adds a field, also to a table that is open and already holds rows. The repository opens its
// table before the first column exists, so its columns take the longer way below.
void TEntryGridData::appendColumnField(const QString &Name, db::FieldType Type, int Size, int Scale)
{
    if (!isActive()) {
        addField(Name, Type, Size, Scale);
        return;
    }
    db::FieldDef def;
    def.name = Name;
    def.type = Type;
    def.size = Size;
    def.scale = Scale;
    QVector<db::FieldDef> defs = fieldDefs();
    defs << def;
    // Each row, and the edit buffer if there is one, gets an empty slot before the new definitions
    // are set. Values are found by field position, so a row shorter than the definitions would be
    // read past its end.
    for (Record &r : records()) {
        r.values.append(QVariant());
        r.original.append(QVariant());
    }
    if (isEditing()) {
        editBuffer().values.append(QVariant());
        editBuffer().original.append(QVariant());
    }
    setDefs(defs);
}

// Makes sure there are at least Count rows; it never removes any. Count is a number of rows, not
// an index: with 2 rows and Count 5 it appends rows 2, 3 and 4 and reports 3 new rows from row 2
// on. The rows are put straight into the record list, without an insert and a post for each.
void TEntryGridData::growTo(int Count)
{
    const int first = recordCount();
    if (Count <= first)
        return;
    for (int i = first; i < Count; ++i) {
        Record r;
        r.values = QVariantList(fieldCount());
        // The original values equal the current ones, so a row added here starts out unchanged.
        r.original = r.values;
        records().append(r);
    }
    notifyFetched(first, Count - first);
    // A table that was empty has no current record, so it is placed on the first row. While a row
    // is being edited the position is left alone.
    if (recNo() < 0 && !isEditing()) {
        scrollTo(0);
        m_bof = true;
        m_eof = false;
    }
}

// Row and Column must exist; SetCellText checks the column and grows the table first. A row being
// edited is written through its field, so the value joins the pending edit and the change is
// announced as the user's would be. Another row is written directly, without moving the current
// record.
void TEntryGridData::setCell(int Row, int Column, const QVariant &Value)
{
    if (isEditing() && Row == recNo()) {
        field(Column).setValue(Value);
        return;
    }
    Record &r = records()[Row];
    r.values[Column] = coerceToField(Column, Value);
    // The original is set along with the value, so the script's value counts as stored and not as
    // a pending change.
    r.original[Column] = r.values[Column];
    if (signalsAllowed())
        emit rowChanged(Row);
}

// ---------------------------------------------------------------- view

TEntryTableView::TEntryTableView(const QString &Name, QWidget *Parent) : ui::TGridDBTableView(Name, Parent)
{
    // The rows stay in the order the script and the user made them.
    gridMode = false;
    columnFiltering = false;
    columnSorting = false;
    optionsChanged();
    setTabKeyNavigation(true);
    setEntryReadOnly(false);
}

void TEntryTableView::setEntryReadOnly(bool ReadOnly)
{
    // Set before the editor is closed: closing hands the focus back to the view, whose
    // focusInEvent would open a new editor if the view did not yet count as read-only.
    m_readOnly = ReadOnly;
    if (ReadOnly) {
        abandonCellEditor();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        // The focused cell's editor is always open.
        setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AllEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Closes the focused cell's editor without writing it. The base method is called by its qualified
// name, which passes by this class's closeEditor and so sends no cellEditorChanged; callers that
// need the buttons brought up to date call SetDataSetState themselves.
void TEntryTableView::abandonCellEditor()
{
    const QModelIndex at = currentIndex();
    if (QWidget *editor = at.isValid() ? indexWidget(at) : nullptr)
        QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_cellModified = false;
}

// Turns the focused row's index in the model into its place on the screen; -1 when no row has the
// focus.
int TEntryTableView::focusedRowPosition() const
{
    const int row = focusedRow();
    return row < 0 ? -1 : verticalHeader()->visualIndex(row);
}

bool TEntryTableView::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    if (m_readOnly)
        return false;
    // The base opens and fills the editor before the signals below are connected, so loading the
    // stored value does not mark the cell as modified.
    const bool opened = ui::TGridDBTableView::edit(Index, Trigger, Event);
    QWidget *editor = opened ? indexWidget(Index) : nullptr;
    // The property marks an editor that is already connected. edit can be called again for a cell
    // whose editor is open, and a second pass would connect everything twice and forget that the
    // user had typed something.
    if (editor && !editor->property("entryWatched").toBool()) {
        editor->setProperty("entryWatched", true);
        m_cellModified = false;
        editor->installEventFilter(this);
        // Whatever way the user changes the value: typed, pasted, picked
        // from a calendar or a pick list, stepped.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            connect(line, &QLineEdit::textEdited, this, [this] { markModified(); });
        // textEdited reports typing but not a text set by code, so a value chosen through the
        // button needs this signal of its own.
        if (auto *button = qobject_cast<ui::TButtonEdit *>(editor))
            connect(button, &ui::TButtonEdit::valueChosen, this, [this] { markModified(); });
        if (auto *moment = qobject_cast<QDateTimeEdit *>(editor))
            connect(moment, &QDateTimeEdit::dateTimeChanged, this, [this] { markModified(); });
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            connect(spin, &QSpinBox::valueChanged, this, [this] { markModified(); });
        emit editorInitialised(Index.column());
    }
    return opened;
}

// The delegate asks for commitData before it asks for the close, so by now the cell is written and
// the flag can be dropped. The signal comes last, when the form can judge its buttons without this
// editor.
void TEntryTableView::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    m_cellModified = false;
    ui::TGridDBTableView::closeEditor(Editor, Hint);
    emit cellEditorChanged();
}

void TEntryTableView::currentChanged(const QModelIndex &Current, const QModelIndex &Previous)
{
    ui::TGridDBTableView::currentChanged(Current, Previous);
    // A check box has no editor of its own: its cell is edited in place.
    if (Current.isValid() && (Current.flags() & Qt::ItemIsUserCheckable))
        emit editorInitialised(Current.column());
    // A column of -1 stands for no cell. Moving from row 2 to row 3 within one column sends
    // nothing; entering the grid at column 0 sends (-1, 0).
    const int before = Previous.isValid() ? Previous.column() : -1;
    const int now = Current.isValid() ? Current.column() : -1;
    if (before != now)
        emit focusedColumnChanged(before, now);
}

void TEntryTableView::rowsAboutToBeRemoved(const QModelIndex &Parent, int Start, int End)
{
    // The open editor of a row going would hand its focus on as it is
    // hidden, moving the focused cell to the next one on the way: the
    // script would hear of a column the user never went to.
    const QModelIndex at = currentIndex();
    if (at.isValid() && at.row() >= Start && at.row() <= End && indexWidget(at)) {
        // The flag keeps openCurrentEditor from opening a new editor in the row that is going,
        // when the closing editor gives the focus back to the view.
        m_removingRows = true;
        abandonCellEditor();
        m_removingRows = false;
    }
    ui::TGridDBTableView::rowsAboutToBeRemoved(Parent, Start, End);
}

void TEntryTableView::commitData(QWidget *Editor)
{
    // A cell passed through writes nothing: no change, and no call of the
    // script's cell procedure.
    if (!m_cellModified)
        return;
    ui::TGridDBTableView::commitData(Editor);
}

void TEntryTableView::focusInEvent(QFocusEvent *Event)
{
    ui::TGridDBTableView::focusInEvent(Event);
    openCurrentEditor();
}

// Opens the focused cell's editor if it may have one and has none yet. It runs whenever the view
// gains focus, which is how the editor comes back after a button has closed it and focusGrid has
// been called.
void TEntryTableView::openCurrentEditor()
{
    const QModelIndex at = currentIndex();
    if (m_readOnly || m_removingRows || !at.isValid() || indexWidget(at) || !(at.flags() & Qt::ItemIsEditable))
        return;
    edit(at, QAbstractItemView::CurrentChanged, nullptr);
}

void TEntryTableView::keyPressEvent(QKeyEvent *Event)
{
    // Enter goes on to the next cell, as Tab does.
    if (!m_readOnly && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        && Event->modifiers() == Qt::NoModifier) {
        // Works because the constructor turns on Tab navigation, so the base view moves on to the
        // next cell by itself.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        ui::TGridDBTableView::keyPressEvent(&tab);
        return;
    }
    // Space toggles a check box without opening an editor, so the column is announced first: the
    // repository needs it when the changed field arrives.
    if (!m_readOnly && Event->key() == Qt::Key_Space && (currentIndex().flags() & Qt::ItemIsUserCheckable))
        emit editorInitialised(currentIndex().column());
    ui::TGridDBTableView::keyPressEvent(Event);
}

// Sees the editor's keys before the item delegate does, because the filter installed last runs
// first and edit installs this one after the editor has been opened.
bool TEntryTableView::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && Watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // The editor's own way on to the next cell: it writes the cell
            // (or refuses its text) as Tab does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this filter again, matches neither Enter nor Escape, and goes
            // on to the delegate, which writes the cell and moves on.
            QCoreApplication::sendEvent(Watched, &tab);
            return true;
        }
        // With something typed this branch is skipped and the first Escape gives up the text; a
        // second one, with nothing typed, gets here and is passed to the form.
        if (key->key() == Qt::Key_Escape && !m_cellModified) {
            // Nothing typed to give up: Escape is the form's, which closes.
            abandonCellEditor();
            if (QWidget *form = window()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(form, &escape);
            }
            return true;
        }
        // Cursor keys carry no text and so do not count, except Up and Down in a spin box, which
        // step the value. Tab, Backtab and Escape are ruled out below by name, since a key can
        // carry a control character as its text.
        const bool changes = !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                             || (qobject_cast<QAbstractSpinBox *>(Watched)
                                 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down));
        if (changes && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape)
            markModified();
    }
    return ui::TGridDBTableView::eventFilter(Watched, Event);
}

// Sends the signal on the first change only. The data set may still be browsing at that point, so
// this is what enables Save and Cancel while the user is typing.
void TEntryTableView::markModified()
{
    if (m_cellModified)
        return;
    m_cellModified = true;
    emit cellEditorChanged();
}

// ---------------------------------------------------------------- host's view

TGridViewRepository::TGridViewRepository(QObject *Owner, script::Engine *Engine) : QObject(Owner), m_engine(Engine)
{
    setObjectName(QStringLiteral("GridViewRepository"));
    Data = new TEntryGridData(this);
    // Opened without fields; AddColumn extends the open table afterwards.
    Data->open();
    TableView = new TEntryTableView(QStringLiteral("TableView"));
    TableView->hide();
    TableView->setDataSet(Data);

    Data->afterInsert = [this](db::DataSet &) { TableViewDataControllerAfterInsert(); };
    Data->afterCancel = [this](db::DataSet &) { TableViewDataControllerAfterCancel(); };
    Data->afterDelete = [this](db::DataSet &) { TableViewDataControllerAfterDelete(); };
    Data->afterPost = [this](db::DataSet &) { TableViewDataControllerAfterPost(); };
    Data->onNewRecord = [this](db::DataSet &) { TableViewDataControllerNewRecord(); };
    Data->beforeEdit = [this](db::DataSet &) { TableViewEditing(); };
    // The name of the changed field is dropped here; the handler goes by EditedColumn, which the
    // view's editorInitialised has set.
    connect(Data, &db::DataSet::fieldChanged, this, [this](const QString &) { TableViewDataControllerDataChanged(); });
    connect(Data, &db::DataSet::stateChanged, this, [this](db::DataSetState) { setFormState(); });
    // Rows the script adds or writes, as much as the user's.
    connect(Data, &db::DataSet::rowsFetched, this, [this](int, int) { setFormState(); });
    connect(Data, &db::DataSet::rowChanged, this, [this](int) { setFormState(); });
    connect(Data, &db::DataSet::rowRemoved, this, [this](int) { setFormState(); });
    connect(TableView, &TEntryTableView::editorInitialised, this, &TGridViewRepository::TableViewInitEdit);
    connect(TableView, &TEntryTableView::cellEditorChanged, this, [this] { setFormState(); });
    connect(TableView, &TEntryTableView::focusedColumnChanged, this, &TGridViewRepository::TableViewFocusedItemChanged);
}

TGridViewRepository::~TGridViewRepository()
{
    // A form still showing the view lets go of it first.
    if (TfrmEntryGrid *form = entryGridForm(); form && form->view() == TableView)
        ReleaseDataEntryGrid();
    // The view was created without a parent and is deleted by hand. This happens before the
    // QObject base deletes Data, a child of this object, so the view never outlives its table.
    delete TableView;
}

// Finds the repository of the script's owner object. It returns null without a context or an
// owner, and also when none exists and Create is false.
TGridViewRepository *GridViewRepositoryOf(const ScriptHostContext *Context, bool Create)
{
    if (!Context || !Context->WorkbookOwner)
        return nullptr;
    QObject *owner = Context->WorkbookOwner;
    // Every data-entry call of a script asks again; a loop filling a grid
    // would spend as long searching the owner's children as setting cells.
    thread_local QPointer<QObject> lastOwner;
    thread_local QPointer<TGridViewRepository> lastFound;
    // The remembered pair is used only if the repository is still alive and still a child of this
    // same owner. Both pointers clear themselves on destruction, so a new owner at an old address
    // is not taken for the old one.
    if (lastFound && lastOwner == owner && lastFound->parent() == owner)
        return lastFound;
    auto *found = owner->findChild<TGridViewRepository *>(QStringLiteral("GridViewRepository"), Qt::FindDirectChildrenOnly);
    if (!found && Create) {
        found = new TGridViewRepository(owner, Context->Engine);
        // The engine and the new-row values are taken over when the repository is created; a later
        // call with another context does not change them.
        if (Context->NewRowValues)
            found->NewRecordValues = *Context->NewRowValues;
    }
    lastOwner = owner;
    lastFound = found;
    return found;
}

// Adds a column and returns its index. The table field and the grid column are added in step, so
// one index serves for both in the cell methods. As the third column, "Spin" gives index 2, an
// Integer field COLUMN2 and the spin box delegate. An editor type not listed here makes a plain
// text column.
int TGridViewRepository::AddColumn(const QString &Caption, int Width, const QString &EditorType, int LookupIndex)
{
    const int index = TableView->columnCount();
    const QString type = EditorType.trimmed().toUpper();
    db::FieldType fieldType = db::FieldType::VarChar;
    int scale = 0;
    ui::EditorProperties properties;
    int tag = 0;
    bool spin = false;
    if (type == QLatin1String("DATE")) {
        fieldType = db::FieldType::Date;
        properties.kind = ui::EditorKind::Date;
    } else if (type == QLatin1String("CHECKBOX")) {
        fieldType = db::FieldType::Boolean;
        properties.kind = ui::EditorKind::CheckBox;
    } else if (type == QLatin1String("CALC")) {
        fieldType = db::FieldType::Double;
        properties.kind = ui::EditorKind::Calc;
    } else if (type == QLatin1String("CURRENCY")) {
        fieldType = db::FieldType::Numeric;
        scale = ui::kMoneyScale;
        core::TdmModule *dm = core::dmModule();
        // Starts from the shared currency settings when the data module has them and from defaults
        // otherwise; the kind is set afterwards so that either way the column is a currency one.
        properties = dm && dm->Repository ? dm->Repository->CurrencyEditor : ui::EditorProperties();
        properties.kind = ui::EditorKind::Currency;
    } else if (type == QLatin1String("SPIN")) {
        fieldType = db::FieldType::Integer;
        spin = true;
    } else if (type == QLatin1String("TIME")) {
        fieldType = db::FieldType::Time;
        properties.kind = ui::EditorKind::Time;
    } else if (type == QLatin1String("LOOKUP")) {
        // The button opens the pick list of the column's lookup number.
        properties = core::RepositoryEditor(core::kGridOneButtonLookup);
        tag = LookupIndex;
    }
    Data->appendColumnField(entrygrid::columnFieldName(index), fieldType, 0, scale);
    ui::TGridColumn *column = TableView->addColumn(entrygrid::columnFieldName(index), Caption, Width > 0 ? Width : 100, tag);
    column->properties = properties;
    // A view does not own the delegates given to it, so this one gets the view as parent and is
    // destroyed with it.
    if (spin)
        TableView->setItemDelegateForColumn(index, new entrygrid::SpinCellDelegate(TableView));
    TableView->columnsChanged();
    return index;
}

int TGridViewRepository::ColumnCount() const
{
    return TableView->columnCount();
}

int TGridViewRepository::RecordCount() const
{
    return Data->recordCount();
}

// Writes one cell from the script's text. A row past the end is created along with those before
// it: with 2 rows, writing row 4 adds rows 2, 3 and 4. A bad column, a negative row or an
// unreadable text raises an error.
void TGridViewRepository::SetCellText(int RecordIndex, int ColumnIndex, const QString &Text)
{
    if (ColumnIndex < 0 || ColumnIndex >= ColumnCount())
        throw script::RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(ColumnIndex));
    if (RecordIndex < 0)
        throw script::RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(RecordIndex));
    const db::FieldType type = Data->field(ColumnIndex).type();
    QVariant value;
    // Converted before the table grows, so a refused text leaves no empty rows behind.
    if (!entrygrid::cellValueFromText(type, Text, entrygrid::scriptFormats(m_engine), &value))
        throw script::RuntimeError(QStringLiteral("'%1' is not a valid %2 for column %3 (%4)")
                                       .arg(Text, entrygrid::typeWord(type))
                                       .arg(ColumnIndex)
                                       .arg(TableView->column(ColumnIndex)->caption()));
    Data->growTo(RecordIndex + 1);
    Data->setCell(RecordIndex, ColumnIndex, value);
}

// The stored value in the script's formats. An index out of range reads as '' here, whereas
// SetCellText raises an error for a bad column.
QString TGridViewRepository::CellText(int RecordIndex, int ColumnIndex) const
{
    if (RecordIndex < 0 || RecordIndex >= RecordCount() || ColumnIndex < 0 || ColumnIndex >= ColumnCount())
        return QString();
    return entrygrid::cellValueText(Data->valueAt(RecordIndex, ColumnIndex), entrygrid::scriptFormats(m_engine));
}

// The text as the grid shows it, which may be formatted differently from CellText. A check box
// that was never set reads "False" here and '' in CellText.
QString TGridViewRepository::CellDisplayText(int RecordIndex, int ColumnIndex) const
{
    if (RecordIndex < 0 || RecordIndex >= RecordCount() || ColumnIndex < 0 || ColumnIndex >= ColumnCount())
        return QString();
    if (TableView->column(ColumnIndex)->properties.kind == ui::EditorKind::CheckBox) {
        const QVariant v = Data->valueAt(RecordIndex, ColumnIndex);
        return v.isValid() && !v.isNull() && v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return TableView->dataModel()->text(RecordIndex, ColumnIndex);
}

int TGridViewRepository::FocusedRecordIndex() const
{
    const int row = TableView->focusedRow();
    return row >= 0 && row < RecordCount() ? row : -1;
}

// The place of the focused row on the screen, as opposed to FocusedRecordIndex, which is its index
// in the table and the one the cell methods take.
int TGridViewRepository::FocusedRowPosition() const
{
    return FocusedRecordIndex() < 0 ? -1 : TableView->focusedRowPosition();
}

int TGridViewRepository::FocusedColumnIndex() const
{
    const QModelIndex at = TableView->currentIndex();
    return at.isValid() && at.column() < ColumnCount() ? at.column() : -1;
}

// Passes a change on to the form, but only while the form shows this repository's view; a form
// opened on another screen's view is left alone.
void TGridViewRepository::setFormState()
{
    if (TfrmEntryGrid *form = entryGridForm(); form && form->view() == TableView)
        form->SetDataSetState();
}

void TGridViewRepository::TableViewDataControllerAfterInsert()
{
    setFormState();
}

void TGridViewRepository::TableViewDataControllerAfterCancel()
{
    setFormState();
}

void TGridViewRepository::TableViewDataControllerAfterDelete()
{
    setFormState();
}

void TGridViewRepository::TableViewDataControllerAfterPost()
{
    setFormState();
}

void TGridViewRepository::TableViewDataControllerDataChanged()
{
    setFormState();
    // The script hears of a change to a row in edit, in a column the view has announced.
    // EventGuard stops the circle: a procedure that writes another cell of the same row changes a
    // field and would otherwise call itself again.
    if (RecordCount() == 0 || !Data->isEditing() || EditedColumn < 0 || EventGuard)
        return;
    const int row = Data->recNo();
    callScript(QStringLiteral("DataEntryOnCellValueChanged"),
               {script::Value(row), script::Value(EditedColumn), script::Value(CellDisplayText(row, EditedColumn))});
}

// Fills a new row from a comma-separated list, by position. "5,,X" puts 5 in column 0, nothing
// typed in column 1 and X in column 2; items beyond the last field are ignored. Blanks after a
// comma are kept in a text column.
void TGridViewRepository::TableViewDataControllerNewRecord()
{
    if (NewRecordValues.trimmed().isEmpty())
        return;
    // Set while the defaults are written, so that they do not call the script's cell procedure;
    // the scope guard clears it on every way out.
    EventGuard = true;
    const auto clearGuard = qScopeGuard([this] { EventGuard = false; });
    const QStringList items =
        NewRecordValues.contains(QLatin1Char(',')) ? NewRecordValues.split(QLatin1Char(',')) : QStringList{NewRecordValues};
    const script::FormatSettings formats = entrygrid::scriptFormats(m_engine);
    for (int i = 0; i < items.size() && i < Data->fieldCount(); ++i) {
        // A value its column cannot hold leaves that cell empty: the row is
        // still added.
        QVariant value;
        if (entrygrid::cellValueFromText(Data->field(i).type(), items.at(i), formats, &value))
            Data->field(i).setValue(value);
    }
}

void TGridViewRepository::TableViewEditing()
{
    // Editing is always allowed.
}

void TGridViewRepository::TableViewFocusedItemChanged(int Previous, int Current)
{
    // Only while the user can move the focus: not as the script fills rows.
    TfrmEntryGrid *form = entryGridForm();
    // The guard also covers a focus move made by the script's own procedure, which would otherwise
    // call back into the script.
    if (!form || !form->isVisible() || form->view() != TableView || EventGuard)
        return;
    callScript(QStringLiteral("DataEntryFocusedItemChanged"), {script::Value(Previous), script::Value(Current)});
}

// Remembers the column for TableViewDataControllerDataChanged. It has to arrive before the field
// changes, which is why the view also sends it for check boxes.
void TGridViewRepository::TableViewInitEdit(int Column)
{
    EditedColumn = Column;
}

// Calls a procedure of the script if the script has one; each of these procedures is optional.
// Errors end here as messages, because the caller is a Qt signal or a data set hook and not the
// script.
void TGridViewRepository::callScript(const QString &Name, const std::vector<script::Value> &Args)
{
    if (!m_engine || !m_engine->hasRoutine(Name))
        return;
    EventGuard = true;
    // Declared outside the try block, so the guard is still set while a handler below shows its
    // message, and no further procedure starts from behind that dialog.
    const auto clearGuard = qScopeGuard([this] { EventGuard = false; });
    try {
        m_engine->callRoutine(Name, Args);
    } catch (const script::RuntimeError &e) {
        // An abort is the script's quiet way to stop and shows no message.
        if (!e.isAbort())
            core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    } catch (const script::TerminateSignal &) {
        // The script was told to stop (a cancelled question) while its main
        // block waits in the form: the form closes, and the script stops
        // where it waits instead of the signal crossing the event loop.
        if (TfrmEntryGrid *form = entryGridForm(); form && form->view() == TableView && form->isVisible())
            form->reject();
    }
}

// ---------------------------------------------------------------- form

TfrmEntryGrid::TfrmEntryGrid(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEntryGrid"));
    setWindowTitle(QStringLiteral("Data Entry"));
    // A dialog with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(275, 200);
    resize(542, 366);

    MasterActions = new ui::TActionList(this, QStringLiteral("MasterActions"));
    acAdd = MasterActions->add(QStringLiteral("acAdd"), QString(), QStringLiteral("Add"), QKeySequence(Qt::Key_F5));
    acSave = MasterActions->add(QStringLiteral("acSave"), QString(), QStringLiteral("Save"), QKeySequence(Qt::Key_F6));
    acCancel =
        MasterActions->add(QStringLiteral("acCancel"), QString(), QStringLiteral("Cancel"), QKeySequence(Qt::Key_F7));
    acDelete =
        MasterActions->add(QStringLiteral("acDelete"), QString(), QStringLiteral("Delete"), QKeySequence(Qt::Key_F8));
    acAdd->setHandler([this] { core::RunHandler([this] { acAddExecute(); }); });
    acSave->setHandler([this] { core::RunHandler([this] { acSaveExecute(); }); });
    acCancel->setHandler([this] { core::RunHandler([this] { acCancelExecute(); }); });
    acDelete->setHandler([this] { core::RunHandler([this] { acDeleteExecute(); }); });

    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setFrameShape(QFrame::StyledPanel);
    pnlCaption->setWordWrap(true);
    pnlCaption->setMargin(6);
    pnlCaption->hide();

    ListGrid = new QWidget(this);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    auto *gridLayout = new QVBoxLayout(ListGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    ListLevel = new QObject(ListGrid);
    ListLevel->setObjectName(QStringLiteral("ListLevel"));
    ListLevel->setProperty("caption", QStringLiteral("List"));

    pnlDBButtons = new QWidget(this);
    pnlDBButtons->setObjectName(QStringLiteral("pnlDBButtons"));
    auto *buttons = new QVBoxLayout(pnlDBButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        // The actions belong to the form and listen in the whole window, so F5 to F8 work while
        // the focus is inside a cell editor.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        auto *button = new QToolButton(pnlDBButtons);
        button->setObjectName(QStringLiteral("btn") + a->name().mid(2));
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Without this a click would take the focus out of the open cell before the action runs.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Push buttons in a dialog become the default by themselves, and Enter would then press OK
    // instead of going on to the next cell.
    btnOK->setAutoDefault(false);
    btnOK->setDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });

    auto *right = new QVBoxLayout;
    right->addWidget(pnlDBButtons, 1);
    right->addWidget(btnOK);
    auto *body = new QHBoxLayout;
    body->addWidget(ListGrid, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addLayout(body, 1);
}

TfrmEntryGrid::~TfrmEntryGrid()
{
    // The view is a child of ListGrid while attached, and Qt would delete it with the form;
    // detaching hands it back to its owner first.
    DetachView();
}

void TfrmEntryGrid::AttachView(ui::TGridDBTableView *View)
{
    DetachView();
    m_view = View;
    if (!View)
        return;
    // Read before the layout takes the view, since that changes its parent; DetachView gives the
    // view back to this one.
    m_viewParent = View->parentWidget();
    ListLevel->setProperty("view", QVariant::fromValue(static_cast<QObject *>(View)));
    ListGrid->layout()->addWidget(View);
    View->show();
    if (db::DataSet *data = View->dataSet())
        connect(data, &db::DataSet::stateChanged, this, [this](db::DataSetState) { SetDataSetState(); });
    SetDataSetState();
}

// Returns the borrowed view: editor closed unwritten, connections cut, hidden, old parent
// restored. A second call does nothing.
void TfrmEntryGrid::DetachView()
{
    if (!m_view)
        return;
    ui::TGridDBTableView *view = m_view;
    // Cleared first, so that a signal sent while the editor closes finds a form without a view and
    // leaves it alone.
    m_view.clear();
    if (auto *entry = qobject_cast<TEntryTableView *>(view))
        entry->abandonCellEditor();
    if (db::DataSet *data = view->dataSet())
        disconnect(data, nullptr, this, nullptr);
    view->hide();
    ListGrid->layout()->removeWidget(view);
    view->setParent(m_viewParent);
    ListLevel->setProperty("view", QVariant());
}

void TfrmEntryGrid::SetLabelCaption(const QString &Caption)
{
    pnlCaption->setText(Caption);
    pnlCaption->setVisible(!Caption.trimmed().isEmpty());
}

db::DataSet *TfrmEntryGrid::rows() const
{
    return m_view ? m_view->dataSet() : nullptr;
}

// A row counts as being edited from the first key typed in a cell, although the data set enters
// edit only when the cell is written.
bool TfrmEntryGrid::rowBeingEdited() const
{
    db::DataSet *data = rows();
    if (data && data->isEditing())
        return true;
    auto *entry = qobject_cast<TEntryTableView *>(m_view.data());
    return entry && entry->cellEditorModified();
}

// Save and Cancel go together, and Delete is their opposite: with 3 rows and nothing being edited
// Delete alone of the three is enabled, and the first typed character turns that round.
void TfrmEntryGrid::SetDataSetState()
{
    db::DataSet *data = rows();
    const bool editing = rowBeingEdited();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(data && data->isActive() && data->recordCount() > 0 && !editing);
}

// Writes the open cell; false means its text was refused, and the callers then stop with the
// user's text still in place.
bool TfrmEntryGrid::commitCell()
{
    // The host's view writes only a cell the user changed.
    if (auto *entry = qobject_cast<TEntryTableView *>(m_view.data()); entry && !entry->cellEditorModified())
        return true;
    return ui::commitOpenCell(m_view);
}

void TfrmEntryGrid::focusGrid()
{
    if (m_view && m_view->isVisible())
        m_view->setFocus();
}

void TfrmEntryGrid::acAddExecute()
{
    db::DataSet *data = rows();
    if (!data)
        return;
    // What is typed in the open cell belongs to the row it was typed in.
    if (!commitCell())
        return;
    common::AppendDataSetRecord(*data);
    focusGrid();
    // The first visible column is turned into its index among all columns, which is what the model
    // counts by: with column 0 hidden, the new row's focus goes to column 1.
    const QList<ui::TGridColumn *> visible = m_view->visibleColumns();
    if (!visible.isEmpty() && data->recNo() >= 0)
        m_view->setCurrentIndex(
            m_view->model()->index(data->recNo(), int(m_view->columns().indexOf(visible.first()))));
    SetDataSetState();
}

void TfrmEntryGrid::acSaveExecute()
{
    db::DataSet *data = rows();
    if (!data)
        return;
    if (!commitCell())
        return;
    // Asked after the cell has been written, because writing it can be what puts the row into
    // edit.
    if (data->isEditing())
        common::PostDataSetWithRetry(*data);
    if (auto *entry = qobject_cast<TEntryTableView *>(m_view.data()))
        entry->abandonCellEditor();
    focusGrid();
    SetDataSetState();
}

void TfrmEntryGrid::acCancelExecute()
{
    db::DataSet *data = rows();
    if (!data)
        return;
    // The editor goes before the row is cancelled, so its text cannot be written into a row that
    // has just been given up.
    if (auto *entry = qobject_cast<TEntryTableView *>(m_view.data()))
        entry->abandonCellEditor();
    data->cancel();
    focusGrid();
    SetDataSetState();
}

void TfrmEntryGrid::acDeleteExecute()
{
    db::DataSet *data = rows();
    if (!data || data->recordCount() == 0)
        return;
    const int row = m_view->focusedRow();
    // deleteRecord works on the current record, so the data set is first moved to the row the user
    // sees focused.
    if (row >= 0 && row != data->recNo())
        data->moveTo(row);
    if (core::ShowMessageDialog(kEntryGridDeleteQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    data->deleteRecord();
    focusGrid();
    SetDataSetState();
}

void TfrmEntryGrid::btnOKClick()
{
    // From the keyboard or the mouse the open cell is written first (a text
    // it refuses keeps the form open); from the script's own procedure the
    // cell is being written already.
    db::DataSet *data = rows();
    // The table's parent is a repository only for the script's own grid. For another screen's data
    // set this is null, and the cell is always written first.
    auto *repository = data ? qobject_cast<TGridViewRepository *>(data->parent()) : nullptr;
    const bool fromScript = repository && repository->EventGuard;
    if (!fromScript && !commitCell())
        return;
    // Closes the form without posting the row; ShowDataEntryGrid does that after exec returns.
    accept();
}

TfrmEntryGrid *entryGridForm()
{
    return entrygrid::theForm().data();
}

void CreateDataEntryGrid(int HostKind, const QString &Title, int Height, int Width, bool ReadOnly,
                         ui::TGridDBTableView *HostView)
{
    // 1. A custom data screen keeps the form it has open.
    if (HostKind != EntryGridGeneralHost && entrygrid::theForm())
        return;
    // For the general host a form still open is replaced, and its view is back with the repository
    // before it is attached again.
    ReleaseDataEntryGrid();
    ui::TGridDBTableView *view = HostView;
    if (HostKind == EntryGridGeneralHost) {
        // The general host always shows the calling script's own view; HostView is used for the
        // other hosts.
        TGridViewRepository *repository = GridViewRepositoryOf(callingHostContext());
        view = repository ? repository->TableView : nullptr;
    }
    // 2.
    auto *form = new TfrmEntryGrid(QApplication::activeWindow());
    form->HostKind = HostKind;
    entrygrid::theForm() = form;
    // 3. The view with its own editors set up, then the screen's pass.
    if (auto *entry = qobject_cast<TEntryTableView *>(view))
        entry->setEntryReadOnly(ReadOnly);
    form->AttachView(view);
    common::PrepareScreen(form);
    // 4.
    if (ReadOnly) {
        if (view && !qobject_cast<TEntryTableView *>(view)) {
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
        }
        form->pnlDBButtons->hide();
        for (ui::TAction *a : {form->acAdd, form->acSave, form->acCancel, form->acDelete})
            a->setEnabled(false);
    }
    // 5.
    form->setWindowTitle(Title);
    // A width or height of zero or less keeps the form's present size in that direction.
    form->resize(Width > 0 ? Width : form->width(), Height > 0 ? Height : form->height());
}

bool ShowDataEntryGrid()
{
    // A local pointer of its own: a script procedure running inside exec may release this form and
    // open another, after which theForm() is no longer this one.
    QPointer<TfrmEntryGrid> form = entrygrid::theForm();
    if (!form)
        return false;
    common::PlaceNewScreen(form);
    if (ui::TGridDBTableView *view = form->view()) {
        view->setFocus();
        // With no cell focused yet the first one is chosen, which in an editable grid also opens
        // its editor.
        if (!view->currentIndex().isValid() && view->model()->rowCount() > 0 && view->model()->columnCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
    }
    form->SetDataSetState();
    const bool confirmed = form->exec() == QDialog::Accepted;
    // The form may be gone, or be there without its view if it was released while waiting; in both
    // cases there is no row left to settle here.
    if (form) {
        // The row being edited is kept with OK and given up otherwise.
        if (ui::TGridDBTableView *view = form->view())
            if (db::DataSet *data = view->dataSet(); data && data->isEditing())
                core::RunHandler([&] {
                    if (confirmed)
                        common::PostDataSetWithRetry(*data);
                    else
                        data->cancel();
                });
    }
    ReleaseDataEntryGrid();
    return confirmed;
}

void ConfirmDataEntryGrid()
{
    // Goes through the button, so the script's confirmation takes the same way as a click,
    // including the check for a call from within a cell procedure.
    if (TfrmEntryGrid *form = entrygrid::theForm())
        form->btnOK->click();
}

void CancelDataEntryGrid()
{
    if (TfrmEntryGrid *form = entrygrid::theForm())
        form->reject();
}

void SetLabelCaption(const QString &Caption)
{
    if (TfrmEntryGrid *form = entrygrid::theForm())
        form->SetLabelCaption(Caption);
}

void ReleaseDataEntryGrid()
{
    QPointer<TfrmEntryGrid> &form = entrygrid::theForm();
    if (!form)
        return;
    TfrmEntryGrid *old = form;
    // Cleared before the form is taken down, so code that runs as it closes no longer finds it.
    form.clear();
    if (old->isVisible()) {
        // Still waiting in its own loop (a new grid asked for from the
        // script's procedure): it ends that loop, then goes.
        old->DetachView();
        // The view is handed back at once so that the new form can take it, but the form itself is
        // still on the call stack in exec and must not be deleted directly.
        old->reject();
        old->deleteLater();
        return;
    }
    delete old;
}

} // namespace scripting
