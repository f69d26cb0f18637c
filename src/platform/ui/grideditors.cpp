/*
 * Provides the widgets that edit and show grid cells: a line edit with buttons, a combo with tick
 * boxes, and the delegate that picks an editor for a cell, fills it and writes it back. The
 * delegate reads a cell's EditorProperties from the model, creates the editor, loads it in
 * setEditorData and writes in setModelData, where a text equal to the one shown is dropped. A
 * value that fails a check goes to refuse, which keeps the typed text and reopens the cell after
 * the message. Named items in three registries supply callbacks, looked up by name at the moment
 * of use. The free functions at the end turn numbers, amounts and dates into text and typed text
 * into values, and the delegate relies on them for loading and reading.
 */
#include "platform/ui/grideditors.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QCompleter>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QScopedValueRollback>
#include <QStylePainter>
#include <QStyleOptionComboBox>
#include <QLocale>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QTimeEdit>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The table is built on the first call, so an item registered while other static objects are still
// being set up finds it ready. It holds plain pointers and deletes none of them: an item has to
// unregister before it goes away.
QHash<QString, ButtonEditorItem *> &registeredItems()
{
    static QHash<QString, ButtonEditorItem *> items;
    return items;
}

} // namespace

// Names are kept in upper case, so "Unit" and "UNIT" are one entry. A second item with the same
// name takes the place of the first, and a null or nameless item is ignored.
void registerButtonEditorItem(ButtonEditorItem *item)
{
    if (item && !item->name.isEmpty())
        registeredItems().insert(item->name.toUpper(), item);
}

void unregisterButtonEditorItem(ButtonEditorItem *item)
{
    if (!item)
        return;
    // The entry is removed only when it still points to this item. If a newer item has taken the
    // name, the older one going away must leave the newer one registered. The item's name must
    // still be the one it was registered under, or its entry is not found.
    const auto it = registeredItems().constFind(item->name.toUpper());
    if (it != registeredItems().constEnd() && it.value() == item)
        registeredItems().remove(item->name.toUpper());
}

ButtonEditorItem *buttonEditorItem(const QString &name)
{
    // Gives null for an empty or unregistered name, and callers count on that: isButtonEditor uses
    // the result as a yes or no, and createEditor falls back to one button.
    return name.isEmpty() ? nullptr : registeredItems().value(name.toUpper());
}

TButtonEdit::TButtonEdit(QWidget *parent, int buttons) : QLineEdit(parent)
{
    setButtons(buttons);
    // textEdited comes from the user's editing and not from setText, so values put in by showField
    // or by the delegate do not run the change callback. The item is looked up at each edit, so
    // one set after construction is found too.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (ButtonEditorItem *item = repositoryItem(); item && item->change)
            item->change(*this);
    });
}

void TButtonEdit::setButtons(int count)
{
    // The old actions go first, so a repeated call replaces the buttons instead of adding to them.
    // Each new action captures its own position, which is the index that the item's buttonClick
    // and the buttonClicked signal receive.
    for (QAction *a : std::as_const(m_buttons)) {
        removeAction(a);
        delete a;
    }
    m_buttons.clear();
    for (int i = 0; i < count; ++i) {
        QAction *button = addAction(style()->standardIcon(i == 0 ? QStyle::SP_FileDialogContentsView
                                                                 : QStyle::SP_FileDialogNewFolder),
                                    QLineEdit::TrailingPosition);
        connect(button, &QAction::triggered, this, [this, i] {
            // A click handler may open a dialog with its own event loop, in which F3 or the button
            // could arrive again. The flag drops such a nested press, and through buttonRunning it
            // also tells the delegate and focusOutEvent that losing the focus now does not end the
            // editing.
            if (m_buttonRunning)
                return;
            // The handler and the receivers of valueChosen may destroy this edit, for example when
            // the cell closes. The pointer is checked after each of the two calls, before any
            // member is touched again.
            QPointer<TButtonEdit> self(this);
            const QString before = text();
            m_buttonRunning = true;
            if (ButtonEditorItem *item = repositoryItem(); item && item->buttonClick)
                item->buttonClick(*this, i);
            if (!self)
                return;
            m_buttonRunning = false;
            // valueChosen is sent only when the handler left a different text, and ahead of
            // buttonClicked. A dialog that was cancelled, or in which the same code was picked,
            // gives buttonClicked alone.
            if (text() != before) {
                emit valueChosen();
                if (!self)
                    return;
            }
            emit buttonClicked(i);
        });
        m_buttons << button;
    }
}

void TButtonEdit::setRepositoryItem(const QString &name)
{
    // The name is kept even when no item is registered under it yet. An item that arrives later is
    // found by repositoryItem for its callbacks, but its button count, read-only state and the F3
    // key are applied only here.
    repositoryName = name;
    ButtonEditorItem *item = buttonEditorItem(name);
    if (!item)
        return;
    setButtons(item->buttons);
    setReadOnly(item->readOnly);
    pressF3 = true;
}

ButtonEditorItem *TButtonEdit::repositoryItem() const
{
    return buttonEditorItem(repositoryName);
}

QString TButtonEdit::buttonCaption(int index) const
{
    // Captions set on the edit replace the item's as a whole and are not mixed with them: with one
    // own caption, index 1 gives an empty text even if the item has a caption there.
    if (!buttonCaptions.isEmpty())
        return buttonCaptions.value(index);
    const ButtonEditorItem *item = repositoryItem();
    return item ? item->buttonCaptions.value(index) : QString();
}

// Triggers the action itself, so F3 and calls from code take the same path as a mouse click, with
// the nested-press guard and the valueChosen check. An index out of range or a hidden button does
// nothing.
void TButtonEdit::clickButton(int index)
{
    if (isButtonVisible(index))
        m_buttons.at(index)->trigger();
}

void TButtonEdit::setButtonVisible(int index, bool visible)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons.at(index)->setVisible(visible);
}

bool TButtonEdit::isButtonVisible(int index) const
{
    return index >= 0 && index < m_buttons.size() && m_buttons.at(index)->isVisible();
}

// Binds the edit to a field and may be called again for another dataset. The connections to the
// old dataset are cut first, or its signals would go on refreshing this edit. m_dataBound becomes
// true for a null dataset as well; field() then gives null, so the edit shows blank and writeField
// returns at once.
void TButtonEdit::setDataBinding(db::DataSet *dataSet, const QString &fieldName)
{
    for (const auto &c : std::as_const(m_dataConnections))
        disconnect(c);
    m_dataConnections.clear();
    m_dataSet = dataSet;
    m_dataField = fieldName;
    m_dataBound = true;
    if (dataSet) {
        // On a page behind it shows the record when the page comes to the
        // front, as the data controls do; a code being typed or refused is
        // judged against the record at once.
        const auto show = [this] {
            // An untouched edit on a hidden page only marks itself stale, and showIfWaiting
            // catches up later. A modified one goes to showField at once, because the choice
            // between keeping and dropping the typed text depends on the dataset's state at this
            // moment.
            if (!isModified() && waitsForItsPage(this))
                m_stale = true;
            else
                showField();
        };
        m_dataConnections << connect(dataSet, &db::DataSet::opened, this, show)
                          << connect(dataSet, &db::DataSet::closed, this, show)
                          << connect(dataSet, &db::DataSet::currentRowChanged, this, show)
                          << connect(dataSet, &db::DataSet::rowChanged, this, show)
                          << connect(dataSet, &db::DataSet::dataChanged, this, show)
                          // As the data controls: a loop with the controls
                          // off shows the record once, when they come on.
                          << connect(dataSet, &db::DataSet::stateChanged, this, [this, show] {
                                 if (!m_dataSet || !m_dataSet->controlsDisabled())
                                     show();
                             });
    }
    showField();
}

db::DataSet *TButtonEdit::dataSet() const
{
    return m_dataSet.data();
}

// The field is looked up anew at each call instead of being kept, and the result is null while the
// dataset is gone or closed, or when no field name is set. Callers have to test it.
db::Field *TButtonEdit::field() const
{
    if (!m_dataSet || !m_dataSet->isActive() || m_dataField.isEmpty())
        return nullptr;
    return m_dataSet->findField(m_dataField);
}

void TButtonEdit::showIfWaiting()
{
    if (m_stale)
        showField();
}

void TButtonEdit::showField()
{
    // Cleared before the early return below: an edit that keeps its typed text has still dealt
    // with this refresh and is not waiting any more.
    m_stale = false;
    db::Field *f = field();
    // The column size only lowers the limit. For a column of 20, the line edit's default of 32767
    // becomes 20, while a limit of 10 set elsewhere stays 10. A size of 0 sets no limit.
    if (f && (f->type() == db::FieldType::VarChar || f->type() == db::FieldType::Char) && f->def().size > 0
        && f->def().size < maxLength())
        setMaxLength(f->def().size);
    // What the user is typing stays until it is accepted, and a refused
    // code until the record it was typed for is left.
    // A code refused while the record was being edited goes with that edit
    // when it is cancelled, the focus in the field or not.
    const bool givenUp = m_holdsRefused && m_refusedWhileEditing && m_dataSet && !m_dataSet->isEditing();
    const bool keptRefused = m_holdsRefused && m_dataSet && m_dataSet->recNo() == m_refusedRow && !givenUp;
    // Typed text survives a refresh while the edit has the focus or holds a code refused on this
    // same row. Example: a code refused on row 3 during an edit stays through data changes there;
    // moving to row 4 without the focus, or cancelling the edit, replaces it with the field's
    // value.
    if (isModified() && !givenUp && (hasFocus() || keptRefused))
        return;
    m_holdsRefused = false;
    // setText also clears the line edit's modified flag, so the next refresh may replace the text
    // freely. With no current row the edit is blank.
    setText(f && m_dataSet->recNo() >= 0 ? f->asString() : QString());
}

// Puts a text into the bound field without running the item's validate, which is validateText's
// part. A text equal to the field's returns early, so leaving an unchanged edit does not put the
// record into edit mode.
void TButtonEdit::writeField(const QString &typed)
{
    const QString text = cleanTypedText(typed);
    db::Field *f = field();
    if (!f || m_dataSet->recNo() < 0 || f->asString() == text)
        return;
    if (!m_dataSet->isEditing())
        m_dataSet->edit();
    QVariant value(text);
    // The entry handler sees the value once the record is in edit mode and may change it or turn
    // it down. It can also destroy this edit or close the dataset, hence the pointer check and the
    // second call of field().
    if (entryHandler) {
        QPointer<TButtonEdit> self(this);
        const bool keep = entryHandler(value);
        if (!self)
            return;
        f = field();
        if (!keep || !f) {
            // The flag has to be cleared before showField, which would otherwise keep the modified
            // text while the edit has the focus, and the rejected entry would stay on screen.
            setModified(false);
            showField();
            return;
        }
    }
    const QScopedValueRollback<bool> writing(m_writingField, true);
    f->setValue(value);
}

// Takes a value picked elsewhere straight to the field, without the item's validate. The modified
// flag is cleared before the refresh, because showField leaves modified text alone while the edit
// has the focus.
void TButtonEdit::writeChosen(const QString &value)
{
    writeField(value);
    setModified(false);
    showField();
}

// Setting a view marks this edit as a cell editor. From then on, Enter, focus loss and a pick from
// the completer no longer validate here; the delegate does that when it writes the cell.
void TButtonEdit::setContainer(QAbstractItemView *view, const QModelIndex &index)
{
    m_view = view;
    m_index = index;
}

void TButtonEdit::setLookupItems(const QStringList &items)
{
    // The completer and its connection are made on the first call; later calls only exchange the
    // strings. Making them each time would add another connection and report one pick several
    // times.
    QCompleter *c = completer();
    if (!c) {
        c = new QCompleter(this);
        c->setModel(new QStringListModel(c));
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setFilterMode(Qt::MatchStartsWith);
        c->setCompletionMode(QCompleter::PopupCompletion);
        setCompleter(c);
        // The line edit has put the code picked by now; it counts as chosen,
        // not as typed, and is taken at once.
        connect(c, qOverload<const QString &>(&QCompleter::activated), this, [this] {
            // The list hands the key that chose on to the editor: it goes
            // no further (a dialog's default button is not pressed by it).
            m_keyChose = true;
            // The flag lives only until the event loop comes round again. A pick by mouse brings
            // no Enter with it, and without this reset the user's next real Enter would be
            // swallowed in keyPressEvent.
            QTimer::singleShot(0, this, [this] { m_keyChose = false; });
            // In a grid cell the delegate writes the pick, so nothing is announced here. A bound
            // edit validates and writes first and stays silent when the code is refused; an
            // unbound one announces the pick directly.
            if (m_view || (m_dataBound && !validateText()))
                return;
            emit valueChosen();
        });
    }
    if (auto *model = qobject_cast<QStringListModel *>(c->model()))
        model->setStringList(items);
}

QStringList TButtonEdit::lookupItems() const
{
    const QCompleter *c = completer();
    const auto *model = c ? qobject_cast<const QStringListModel *>(c->model()) : nullptr;
    return model ? model->stringList() : QStringList();
}

// Checks the text with the item's validate and, when it is accepted, writes it to the bound field.
// Returns false only for a refusal, so a caller can stop a save on it. Without an item or a
// validate callback every text is accepted.
bool TButtonEdit::validateText()
{
    // The callback or the message box can take the focus away, and focusOutEvent then calls this
    // method again. The inner call reports success and leaves the verdict to the outer one;
    // without it the same refusal could show twice.
    if (m_validating)
        return true;
    ButtonEditorItem *item = repositoryItem();
    QString value = text();
    if (item && item->validate) {
        QString error;
        QPointer<TButtonEdit> self(this);
        m_validating = true;
        const bool refused = item->validate(*this, value, error);
        if (!self)
            return !refused;
        // m_validating stays set while the message is open and is cleared only afterwards, because
        // it is the message box that moves the focus. The edit may be destroyed meanwhile, so its
        // members are touched only if it is still there.
        if (refused) {
            if (!error.isEmpty())
                messageBox(error, MsgKind::Error, BtnOK);
            if (self) {
                m_validating = false;
                if (m_dataBound && m_dataSet) {
                    // The refusal is remembered with its text, row and edit state. focusOutEvent
                    // uses the text to avoid refusing it twice, and showField uses the row and the
                    // edit state to tell when the text may be dropped.
                    m_holdsRefused = true;
                    m_refusedText = text();
                    m_refusedRow = m_dataSet->recNo();
                    m_refusedWhileEditing = m_dataSet->isEditing();
                }
            }
            return false;
        }
        m_validating = false;
        m_holdsRefused = false;
        if (value != text())
            setText(value);
    }
    // Cleared before writing, because the write sends dataset signals that run showField, and that
    // would keep modified text in a focused edit. Such a refresh may briefly restore the old field
    // text; the accepted one is held in the local value and is not lost.
    setModified(false);
    if (m_dataBound)
        writeField(value);
    return true;
}

// Lets a command take in the code still being typed before it acts. True means nothing stands in
// the way, including when there is nothing to commit; false means the code was refused and the
// command should stop. Cell editors are left out, as commitOpenCell handles those. A null Window
// accepts a focused edit in any window.
bool commitFocusedButtonEdit(QWidget *Window)
{
    auto *edit = qobject_cast<TButtonEdit *>(QApplication::focusWidget());
    if (!edit || edit->containerView() || !edit->isModified() || edit->buttonRunning()
        || (Window && edit->window() != Window->window()))
        return true;
    return edit->validateText();
}

void TButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (pressF3 && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        clickButton(0);
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The exchange reads the flag and clears it in one step, so one pick swallows at most one
    // Enter.
    if (enter && std::exchange(m_keyChose, false)) {
        event->accept();
        return;
    }
    if (enter && !m_view) {
        // An unmodified text is not validated again on Enter. Whatever the verdict, the key goes
        // on to the line edit below, so its usual Enter handling still takes place.
        if (ButtonEditorItem *item = repositoryItem(); item && item->validateOnEnter && isModified())
            validateText();
    }
    QLineEdit::keyPressEvent(event);
}

void TButtonEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (ButtonEditorItem *item = repositoryItem(); item && item->enter)
        item->enter(*this);
}

void TButtonEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A grid cell's text is checked when the cell is written; a completer's
    // pop-up is part of the editing.
    if (m_view || m_buttonRunning || event->reason() == Qt::PopupFocusReason)
        return;
    // A code refused already is not refused again for the same text: a
    // command's question coming up over the screen (Cancel's) shows alone.
    if (m_holdsRefused && text() == m_refusedText)
        return;
    if (isModified())
        validateText();
}

namespace {

// A model that supplies nothing for this role gives default properties, since a variant without
// the type converts to a default-constructed value. Callers can read the result without a test.
EditorProperties propertiesOf(const QModelIndex &index)
{
    return index.data(EditorPropertiesRole).value<EditorProperties>();
}

QIcon swatch(const QColor &colour)
{
    QPixmap p(16, 12);
    p.fill(colour);
    return QIcon(p);
}

bool isButtonEditor(const EditorProperties &p)
{
    // A registered item turns a cell of any kind into a button editor. A name that is not in the
    // button registry does not, so combo and tick-box cells can carry names from their own
    // registries.
    return p.kind == EditorKind::ButtonLookup || buttonEditorItem(p.repositoryName);
}

// The kind of number a cell holds, by its value or, for an empty cell, by
// its editor; Unknown for a cell that is no number.
db::FieldType numberTypeOf(const QModelIndex &index)
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return db::FieldType::Numeric;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return db::FieldType::Double;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: return db::FieldType::BigInt;
    default: break;
    }
    // An empty cell has no value to judge by, so the editor kind decides: Currency reads as
    // Numeric, Calc as Double. Any other empty cell counts as text here, and setModelData then
    // writes what is typed as a string.
    if (!value.isValid() || value.isNull()) {
        const EditorProperties p = index.data(EditorPropertiesRole).value<EditorProperties>();
        if (p.kind == EditorKind::Currency)
            return db::FieldType::Numeric;
        if (p.kind == EditorKind::Calc)
            return db::FieldType::Double;
    }
    return db::FieldType::Unknown;
}

// The decimals an amount typed into the cell keeps: those of its exact
// column, or the money type's in a money cell of another kind of column;
// -1 for a cell that holds no amount.
int moneyScaleOf(const QModelIndex &index)
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().scale();
    // An empty cell holds no Decimal whose scale could be asked, so here the editor kind alone
    // marks it as money. The -1 sends setModelData on to readTypedNumber instead of
    // readTypedAmount.
    return propertiesOf(index).kind == EditorKind::Currency ? kMoneyScale : -1;
}

// The most characters a text cell's column holds (0: no limit), from the
// field the cell shows: a grid's column or a vertical grid's row.
db::DataSet *dataSetOfCell(const QModelIndex &index)
{
    if (const auto *model = qobject_cast<const TDataSetModel *>(index.model()))
        return model->dataSet();
    if (const auto *record = qobject_cast<const TRecordModel *>(index.model()))
        return record->dataSet();
    return nullptr;
}

// Finds the field behind a cell: in a grid the column names it, in a vertical grid the row does.
// The result is 0 when the view does not fit the model, the dataset is closed or the field is not
// a character one, and createEditor then sets no limit.
int columnLengthOf(const QModelIndex &index, const QObject *view)
{
    const db::DataSet *ds = nullptr;
    QString name;
    if (const auto *model = qobject_cast<const TDataSetModel *>(index.model())) {
        const auto *grid = qobject_cast<const TGridDBTableView *>(view);
        const TGridColumn *column = grid ? grid->column(index.column()) : nullptr;
        ds = model->dataSet();
        name = column ? column->fieldName() : QString();
    } else if (const auto *record = qobject_cast<const TRecordModel *>(index.model())) {
        const auto *grid = qobject_cast<const TDBVerticalGrid *>(view);
        ds = record->dataSet();
        name = grid && index.row() < grid->rows().size() ? grid->rows().at(index.row())->fieldName() : QString();
    }
    if (!ds || name.isEmpty() || !ds->isActive())
        return 0;
    const db::Field *f = const_cast<db::DataSet *>(ds)->findField(name);
    if (!f || (f->type() != db::FieldType::VarChar && f->type() != db::FieldType::Char))
        return 0;
    return qMax(0, f->def().size);
}

// The one text form in which stored values and editor texts are compared. setEditorData shows text
// cells through it and setModelData compares through it; if the two differed, merely passing
// through a cell would count as a change.
QString cellText(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<db::Decimal>() ? value.value<db::Decimal>().toString()
                                                                  : value.toString();
}

} // namespace

// Red sits in the lowest byte, then green, then blue; the alpha value is not stored. Example: red
// 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
int colourToStoredValue(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The reverse of colourToStoredValue: 33023 gives red 255, green 128, blue 0. Bits above the
// lowest 24 are ignored.
QColor storedValueToColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Returned by reference so that another function can be put in place of the dialog. It must keep
// the dialog's convention that an invalid colour means cancelled, because the colour button writes
// nothing in that case. With no current colour the dialog starts at white.
ColourPrompt &colourPrompt()
{
    static ColourPrompt prompt = [](const QColor &current, QWidget *parent) {
        return QColorDialog::getColor(current.isValid() ? current : QColor(Qt::white), parent);
    };
    return prompt;
}

ImageFilePrompt &imageFilePrompt()
{
    static ImageFilePrompt prompt = [](const QString &filter, QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), dialogFilter(filter));
    };
    return prompt;
}

QString dialogFilter(const QString &filter)
{
    // Pairs of description and patterns; the patterns are separated by ';'.
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Turns "Pictures|*.png;*.jpg|All|*.*" into "Pictures (*.png *.jpg);;All (*.*)", the form Qt's
    // file dialog takes. A last description without patterns is left out, and an empty filter
    // gives an empty text.
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString storedColourName(int value)
{
    const QColor colour = storedValueToColour(value);
    // Several names can stand for one colour; the first in Qt's list is taken. A colour without a
    // name shows as hexadecimal: 33023 becomes "#ff8000".
    for (const QString &name : QColor::colorNames())
        if (QColor(name) == colour)
            return name;
    return colour.name();
}

void SetEnterMovesToNextCell(QAbstractItemView *View, bool On)
{
    // Kept as a dynamic property on the view, so any item view can have the setting without a
    // class of its own. The delegate reads it at each key press, so a change works at once.
    View->setProperty("enterMovesToNextCell", On);
}

bool EnterMovesToNextCell(const QAbstractItemView *View)
{
    return View && View->property("enterMovesToNextCell").toBool();
}

// The parent should be the view the delegate serves. Besides this filter, which handles Enter and
// F3, the parent gives createEditor the column lengths and refuse the view in which to reopen a
// cell.
TGridEditorDelegate::TGridEditorDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(parent))
        view->installEventFilter(this);
}

// Receives events from two kinds of object: the open editors, on which Qt's views install their
// delegate as a filter, and the view itself through the constructor. Returning true swallows the
// event, which is how an editor is kept open.
bool TGridEditorDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // A date or time that does not exist is refused where the user leaves
    // it: the cell stays in edit with the text as typed.
    if (auto *typed = qobject_cast<TTypedDateTimeEdit *>(watched)) {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
        const bool leaving = event->type() == QEvent::FocusOut || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        // Escape gives the text up: the cell keeps its stored value.
        if (key == Qt::Key_Escape)
            typed->abandonTypedText();
        // The event goes no further, so the base delegate neither commits nor closes the editor.
        // Escape is not among the leaving keys: it marks the text as abandoned above and then
        // travels on to the base filter, which closes the cell.
        if (leaving && !typed->typedTextAbandoned() && !typed->typedValueExists()) {
            // No second message while the first one shows.
            typed->acceptTypedValue();
            return true;
        }
    }
    const auto *ownView = qobject_cast<QAbstractItemView *>(parent());
    const auto plainEnter = [](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Enter on the number pad carries the keypad modifier, so that one is masked out. Enter
        // with Shift, Ctrl or Alt is not plain and keeps its usual meaning.
        return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    };
    if (watched != parent()) {
        // The pick list of a cell's button takes the focus for a while:
        // the cell stays in edit, to receive the choice.
        if (event->type() == QEvent::FocusOut)
            if (auto *edit = qobject_cast<TButtonEdit *>(watched); edit && edit->buttonRunning())
                return true;
        if (ownView && EnterMovesToNextCell(ownView) && plainEnter(event)) {
            // The base filter answers Tab in an editor by committing the cell and opening the next
            // one, so handing it a Tab in place of Enter gives exactly that movement.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            return QStyledItemDelegate::eventFilter(watched, &tab);
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    // The view itself: Enter moves on where the view asks for it.
    if (ownView && EnterMovesToNextCell(ownView) && plainEnter(event)) {
        // The Tab passes through this same filter on its way to the view. It is neither Enter nor
        // F3, so it falls through and cannot loop. The original Enter is swallowed.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(parent(), &tab);
        return true;
    }
    // The view itself: F3 on a cell of a button editor opens the editor
    // and presses its lookup button.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F3 || key->modifiers() != Qt::NoModifier)
        return false;
    auto *view = static_cast<QAbstractItemView *>(parent());
    const QModelIndex index = view->currentIndex();
    if (!index.isValid() || !isButtonEditor(propertiesOf(index)) || !(index.flags() & Qt::ItemIsEditable))
        return false;
    // edit() builds the editor through createEditor, and indexWidget then returns that open
    // editor. The key is swallowed afterwards, so the view does not treat it as a key of its own.
    view->edit(index);
    if (auto *edit = qobject_cast<TButtonEdit *>(view->indexWidget(index)))
        edit->clickButton(0);
    return true;
}

namespace {

// The property of a date or time editor that holds the text its cell showed.
const char *const kShownText = "shownText";

// A cell's date or time editor, typed in the user's formats.
TTypedDateTimeEdit *typedDateTimeEditor(QMetaType::Type kind, QWidget *parent)
{
    // The formats come from the default locale's short forms, adapted for typing. A date-and-time
    // editor joins the two with a space, and only a pure time has no calendar to drop down.
    auto *edit = new TTypedDateTimeEdit(kind, parent);
    const QLocale locale;
    const QString date = TTypedDateTimeEdit::typingFormat(locale.dateFormat(QLocale::ShortFormat), QMetaType::QDate);
    const QString time = TTypedDateTimeEdit::typingFormat(locale.timeFormat(QLocale::ShortFormat), QMetaType::QTime);
    edit->setDisplayFormat(kind == QMetaType::QTime ? time
                           : kind == QMetaType::QDate ? date
                                                      : date + QLatin1Char(' ') + time);
    edit->setCalendarPopup(kind != QMetaType::QTime);
    return edit;
}

} // namespace

namespace {

// The row of the open list a press was on (-1 for none), kept on the list's
// viewport.
const char *const kPressedRow = "tvPressedRow";

} // namespace

TCheckComboBox::TCheckComboBox(QWidget *parent) : QComboBox(parent)
{
    // The other methods cast model() to QStandardItemModel without a check, so this model must not
    // be exchanged for one of another class. The filter goes on the viewport because that is where
    // the list's mouse events arrive.
    setModel(new QStandardItemModel(this));
    view()->viewport()->installEventFilter(this);
    view()->viewport()->setProperty(kPressedRow, -1);
}

namespace {

// A registry apart from that of the button items, with the same rules: upper-case names, the last
// registration wins, items are not owned. The same name may stand in several registries for
// different items.
QHash<QString, CheckComboItem *> &registeredCheckCombos()
{
    static QHash<QString, CheckComboItem *> items;
    return items;
}

} // namespace

void registerCheckComboItem(CheckComboItem *item)
{
    if (item && !item->name.isEmpty())
        registeredCheckCombos().insert(item->name.toUpper(), item);
}

void unregisterCheckComboItem(CheckComboItem *item)
{
    if (!item)
        return;
    const auto it = registeredCheckCombos().constFind(item->name.toUpper());
    if (it != registeredCheckCombos().constEnd() && it.value() == item)
        registeredCheckCombos().remove(item->name.toUpper());
}

CheckComboItem *checkComboItem(const QString &name)
{
    return name.isEmpty() ? nullptr : registeredCheckCombos().value(name.toUpper());
}

namespace {

// The registry for plain combo cells. Its items are asked once, when createEditor fills the list,
// unlike the tick-box items, which are asked again each time the list opens.
QHash<QString, ComboEditorItem *> &registeredComboEditors()
{
    static QHash<QString, ComboEditorItem *> items;
    return items;
}

} // namespace

void registerComboEditorItem(ComboEditorItem *item)
{
    if (item && !item->name.isEmpty())
        registeredComboEditors().insert(item->name.toUpper(), item);
}

void unregisterComboEditorItem(ComboEditorItem *item)
{
    if (!item)
        return;
    const auto it = registeredComboEditors().constFind(item->name.toUpper());
    if (it != registeredComboEditors().constEnd() && it.value() == item)
        registeredComboEditors().remove(item->name.toUpper());
}

ComboEditorItem *comboEditorItem(const QString &name)
{
    return name.isEmpty() ? nullptr : registeredComboEditors().value(name.toUpper());
}

CheckComboItem *TCheckComboBox::repositoryItem() const
{
    return checkComboItem(repositoryName);
}

void TCheckComboBox::setCell(QAbstractItemView *grid, const QModelIndex &cell)
{
    m_grid = grid;
    m_cell = cell;
}

// The value the cell stores. An item may translate the ticks into a form of its own; without one
// it is the joined texts. An item that supplies statesToEditValue needs a matching
// editValueToStates, because initPopup and the delegate pass values through both.
QString TCheckComboBox::editValue() const
{
    if (CheckComboItem *item = repositoryItem(); item && item->statesToEditValue)
        return item->statesToEditValue(*this);
    return checkedText();
}

void TCheckComboBox::setEditValue(const QVariant &value)
{
    if (CheckComboItem *item = repositoryItem(); item && item->editValueToStates) {
        item->editValueToStates(*this, value);
        update();
        return;
    }
    setCheckedText(value.toString());
}

void TCheckComboBox::initPopup()
{
    CheckComboItem *item = repositoryItem();
    if (!item || !item->initPopup)
        return;
    // The callback may rebuild the list, and setCheckItems clears every tick. The value is
    // therefore read before and put back after. With no items yet there are no ticks to save, as
    // on the first call from createEditor.
    const QString value = count() > 0 ? editValue() : QString();
    item->initPopup(*this);
    if (!value.isEmpty())
        setEditValue(value);
}

void TCheckComboBox::showPopup()
{
    // Forgets a press left from an earlier opening. Otherwise the release of the click that opens
    // the list could match that old row and toggle it.
    view()->viewport()->setProperty(kPressedRow, -1);
    initPopup();
    QComboBox::showPopup();
}

void TCheckComboBox::setCheckItems(const QStringList &items)
{
    auto *m = static_cast<QStandardItemModel *>(model());
    m->clear();
    for (const QString &text : items) {
        auto *item = new QStandardItem(text);
        // The items are not selectable, only checkable. The check state is set explicitly because
        // a standard item without one shows no tick box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        m->appendRow(item);
    }
    update();
}

void TCheckComboBox::setItemChecked(int index, bool checked)
{
    auto *m = static_cast<QStandardItemModel *>(model());
    // An index outside the list finds no item and does nothing. The signal is sent even when the
    // state was already the same, while setCheckedText and setCheckItems change ticks without
    // sending it.
    if (QStandardItem *item = m->item(index)) {
        item->setData(checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        update();
        emit checkedChanged();
    }
}

bool TCheckComboBox::isItemChecked(int index) const
{
    auto *m = static_cast<QStandardItemModel *>(model());
    QStandardItem *item = m->item(index);
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TCheckComboBox::setCheckedText(const QString &text)
{
    QStringList wanted;
    // Makes the ticks match the text exactly: with ";" as delimiter, "A; C" ticks A and C and
    // clears B. Spaces around a part are ignored, case is not, and a part the list does not offer
    // ticks nothing.
    for (const QString &part : text.split(delimiter, Qt::SkipEmptyParts))
        wanted << part.trimmed();
    auto *m = static_cast<QStandardItemModel *>(model());
    for (int i = 0; i < m->rowCount(); ++i)
        m->item(i)->setData(wanted.contains(m->item(i)->text()) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    update();
}

QString TCheckComboBox::checkedText() const
{
    QStringList ticked;
    // The texts are joined in list order, not in the order they were ticked, so the same set of
    // ticks gives the same value each time.
    for (int i = 0; i < count(); ++i)
        if (isItemChecked(i))
            ticked << itemText(i);
    return ticked.join(delimiter);
}

void TCheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // A combo normally paints its current item, which says nothing here. The joined ticked texts
    // take its place, so each change of a tick has to call update() to show in the closed box.
    option.currentText = checkedText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // A click ticks or clears the item under it and keeps the list open. The
    // press must be on the item too: the press that opens the list is on
    // the combo, and its release lands on whatever item the list shows
    // under the pointer, which it must leave as it is.
    if (watched == view()->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const QModelIndex at = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            watched->setProperty(kPressedRow, at.isValid() ? at.row() : -1);
        } else {
            if (at.isValid() && at.row() == watched->property(kPressedRow).toInt())
                setItemChecked(at.row(), !isItemChecked(at.row()));
            watched->setProperty(kPressedRow, -1);
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

QWidget *TGridEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const EditorProperties p = propertiesOf(index);
    // Asked before the switch on the kind, because a registered item makes a button editor of a
    // cell whatever its declared kind.
    if (isButtonEditor(p)) {
        ButtonEditorItem *item = buttonEditorItem(p.repositoryName);
        auto *edit = new TButtonEdit(parent, item ? item->buttons : 1);
        if (item)
            edit->setRepositoryItem(p.repositoryName);
        edit->buttonCaptions = p.buttonCaptions;
        if (p.ownLookupItems) {
            edit->ownLookupItems = true;
            edit->setLookupItems(p.lookupItems);
        }
        // Comes after setRepositoryItem, which sets the read-only state from the item. The cell's
        // own setting can therefore only add read-only, never lift it.
        if (p.readOnly)
            edit->setReadOnly(true);
        if (const int length = columnLengthOf(index, this->parent()); length > 0)
            edit->setMaxLength(length);
        edit->setContainer(qobject_cast<QAbstractItemView *>(this->parent()), index);
        // A persistent index follows its row when others are inserted or removed while the editor
        // is open; a plain one could point to a different cell by the time a button is pressed.
        const QPersistentModelIndex at(index);
        connect(edit, &TButtonEdit::buttonClicked, this, [this, at](int button) { emit lookupRequested(at, button); });
        return edit;
    }
    switch (p.kind) {
    case EditorKind::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(!p.dropDownListOnly);
        combo->addItems(p.items);
        // Runs after the cell's own items are in, so the callback can add to them or replace them.
        // The dataset it receives is null when the cell belongs to a model of another kind.
        if (ComboEditorItem *item = comboEditorItem(p.repositoryName); item && item->initPopup)
            item->initPopup(*combo, dataSetOfCell(index));
        if (const int length = columnLengthOf(index, this->parent()); length > 0 && combo->lineEdit())
            combo->lineEdit()->setMaxLength(length);
        return combo;
    }
    case EditorKind::CheckCombo: {
        auto *combo = new TCheckComboBox(parent);
        combo->setCheckItems(p.items);
        // The name and the cell must be set before initPopup, which finds its item by the name and
        // hands the combo to a callback that may depend on the cell.
        combo->repositoryName = p.repositoryName;
        combo->setCell(qobject_cast<QAbstractItemView *>(this->parent()), index);
        combo->initPopup();
        return combo;
    }
    case EditorKind::Date:
        return typedDateTimeEditor(QMetaType::QDate, parent);
    case EditorKind::DateTime:
        return typedDateTimeEditor(QMetaType::QDateTime, parent);
    case EditorKind::Time:
        return typedDateTimeEditor(QMetaType::QTime, parent);
    case EditorKind::ColorCombo: {
        auto *combo = new QComboBox(parent);
        // Each entry carries its stored number as data beside the name. setEditorData selects by
        // that number and setModelData writes it, so the name is only for display.
        for (const QString &name : QColor::colorNames())
            combo->addItem(swatch(QColor(name)), name, colourToStoredValue(QColor(name)));
        return combo;
    }
    case EditorKind::ColorPicker: {
        // A button showing the colour; pressing it opens the picker, and a
        // colour chosen is written at once.
        auto *button = new QToolButton(parent);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setObjectName(QStringLiteral("colourPicker"));
        auto *self = const_cast<TGridEditorDelegate *>(this);
        connect(button, &QToolButton::clicked, self, [self, button] {
            const QColor chosen = colourPrompt()(button->property("colour").value<QColor>(), button);
            if (!chosen.isValid())
                return;
            // The property has to be set before commitData, because setModelData takes the colour
            // from it. A cancelled prompt returns earlier and leaves the editor open with the old
            // colour.
            button->setProperty("colour", chosen);
            emit self->commitData(button);
            emit self->closeEditor(button);
        });
        return button;
    }
    case EditorKind::CheckBox:
        return nullptr; // toggled in place through the check state
    case EditorKind::Image:
        if (!p.fileFilter.isEmpty()) {
            // A button that loads a picture from a file chosen through the
            // filter; the file's bytes are written at once.
            auto *button = new QToolButton(parent);
            button->setText(QStringLiteral("..."));
            button->setObjectName(QStringLiteral("imageLoader"));
            auto *self = const_cast<TGridEditorDelegate *>(this);
            const QString filter = p.fileFilter;
            connect(button, &QToolButton::clicked, self, [self, button, filter] {
                const QString name = imageFilePrompt()(filter, button);
                if (name.isEmpty())
                    return;
                QFile file(name);
                if (!file.open(QIODevice::ReadOnly))
                    return;
                // The property carries the bytes to setModelData, which writes only when it has
                // been set. After a cancelled prompt or a file that does not open, nothing is
                // committed and the editor stays.
                button->setProperty("picture", file.readAll());
                emit self->commitData(button);
                emit self->closeEditor(button);
            });
            return button;
        }
        [[fallthrough]];
    default: {
        // A fraction is typed as text: the spin box Qt would give a double
        // keeps two decimals only and cuts the rest off.
        const int type = index.data(Qt::EditRole).metaType().id();
        // Where the declared kind names no special editor, the type of the cell's present value
        // picks one, so a date in an undeclared column still gets the typed date editor.
        if (type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime)
            return typedDateTimeEditor(QMetaType::Type(type), parent);
        if (type == QMetaType::Double || type == QMetaType::Float) {
            auto *edit = new QLineEdit(parent);
            edit->setFrame(false);
            return edit;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && p.password)
            edit->setEchoMode(QLineEdit::Password);
        // No more characters than the column holds, typed or pasted.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            if (const int length = columnLengthOf(index, this->parent()); length > 0)
                edit->setMaxLength(length);
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && p.postImmediately) {
            auto *self = const_cast<TGridEditorDelegate *>(this);
            // Each change the user types is committed while the editor stays open, instead of once
            // on leaving the cell.
            connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
        }
        return editor;
    }
    }
}

void TGridEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // The colour kinds come before the tests on the widget class: their editors are a plain combo
    // and tool button, and the general combo branch would search for the stored number as a text.
    // A colour not in the list selects no entry.
    if (propertiesOf(index).kind == EditorKind::ColorCombo) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            bool ok = false;
            const int stored = value.toInt(&ok);
            combo->setCurrentIndex(ok ? combo->findData(stored) : -1);
            return;
        }
    }
    if (propertiesOf(index).kind == EditorKind::ColorPicker) {
        if (auto *button = qobject_cast<QToolButton *>(editor)) {
            bool ok = false;
            const int stored = value.toInt(&ok);
            const QColor colour = ok ? storedValueToColour(stored) : QColor();
            button->setProperty("colour", colour);
            button->setIcon(colour.isValid() ? swatch(colour) : QIcon());
            button->setText(ok ? storedColourName(stored) : QString());
            return;
        }
    }
    // A TCheckComboBox is also a QComboBox, so it has to be tested first; the plain branch would
    // look for the joined value as one single item. The same holds further down for TButtonEdit
    // before QLineEdit, and in setModelData.
    if (auto *checks = qobject_cast<TCheckComboBox *>(editor)) {
        checks->setEditValue(value);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // An empty cell (or a value the list does not offer) shows no item:
        // the first one would be written as if chosen.
        const int at = combo->findText(value.toString());
        combo->setCurrentIndex(at);
        if (at < 0 && combo->isEditable())
            combo->setEditText(value.toString());
        return;
    }
    if (auto *edit = qobject_cast<TTypedDateTimeEdit *>(editor)) {
        const auto refused = m_refused.constFind(QPersistentModelIndex(index));
        const bool again = refused != m_refused.constEnd();
        if (again) {
            // A text refused a moment ago comes back to be corrected.
            edit->setTypedText(refused.value());
            m_refused.remove(QPersistentModelIndex(index));
        } else {
            edit->setTypedValue(value);
        }
        // What the cell showed: a text left as it was changes nothing.
        edit->setProperty(kShownText, again ? QString() : edit->typedText());
        return;
    }
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        if (value.metaType().id() == QMetaType::QDate)
            edit->setDate(value.toDate());
        else if (value.metaType().id() == QMetaType::QTime)
            edit->setTime(value.toTime());
        else if (value.isValid())
            edit->setDateTime(value.toDateTime());
        return;
    }
    if (auto *edit = qobject_cast<TButtonEdit *>(editor)) {
        // A text refused a moment ago comes back to be corrected.
        const auto refused = m_refused.constFind(QPersistentModelIndex(index));
        // The refused text is put back in place of the stored value and used up at once. Left
        // uncorrected, it is validated again, since setModelData compares it with the cell's value
        // and not with the modified flag.
        if (refused != m_refused.constEnd()) {
            edit->setText(refused.value());
            edit->selectAll();
            m_refused.remove(QPersistentModelIndex(index));
            return;
        }
        edit->setText(cellText(value));
        edit->setModified(false);
        // Opening, what is typed replaces the code the cell held (a
        // prefilled one); a cell written again while typed in keeps the
        // cursor where the typing is.
        if (!edit->hasFocus())
            edit->selectAll();
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const auto refused = m_refused.constFind(QPersistentModelIndex(index));
        if (refused != m_refused.constEnd()) {
            edit->setText(refused.value());
            edit->selectAll();
            m_refused.remove(QPersistentModelIndex(index));
            return;
        }
        // Numbers appear with the separators of the user's locale and the cell's decimals, which
        // is the form readTypedNumber and readTypedAmount read back. Anything else is shown by
        // cellText.
        edit->setText(numberTypeOf(index) == db::FieldType::Unknown ? cellText(value)
                                                                     : localNumberText(value, propertiesOf(index).decimals));
        if (!edit->hasFocus())
            edit->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridEditorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const EditorProperties properties = propertiesOf(index);
    if (properties.kind != EditorKind::Image) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The text is emptied so that the style draws only the cell itself, with background and
    // selection. Otherwise the picture's bytes could appear as characters beneath it.
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const QVariant stored = index.data(Qt::EditRole);
    QPixmap picture;
    if (stored.metaType().id() != QMetaType::QByteArray || !picture.loadFromData(stored.toByteArray()))
        return;
    const QRect area = option.rect.adjusted(1, 1, -1, -1);
    if (area.isEmpty())
        return;
    if (properties.stretchImage) {
        painter->drawPixmap(area, picture);
        return;
    }
    QSize size = picture.size();
    // Pictures are only made smaller, never larger. Example: a cell of 102 by 42 leaves an area of
    // 100 by 40, so a picture of 200 by 100 shrinks to 80 by 40 and is centred.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter->drawPixmap(target, picture);
}

// Takes the editor's content to the model, with branches in the same class order as setEditorData.
// A cell left as it was writes nothing, since even an equal value written would put the record
// into edit mode. Failed input goes to refuse and not to the model.
void TGridEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (propertiesOf(index).kind == EditorKind::ColorCombo) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
    }
    if (propertiesOf(index).kind == EditorKind::Image) {
        if (auto *button = qobject_cast<QToolButton *>(editor)) {
            const QVariant picture = button->property("picture");
            if (picture.isValid())
                model->setData(index, picture, Qt::EditRole);
            return;
        }
    }
    if (propertiesOf(index).kind == EditorKind::ColorPicker) {
        if (auto *button = qobject_cast<QToolButton *>(editor)) {
            const QColor colour = button->property("colour").value<QColor>();
            const QVariant stored = index.data(Qt::EditRole);
            // An empty cell is tested on its own because a null value converts to 0, which is also
            // the number for black; comparing numbers alone would make black impossible to choose
            // in an empty cell.
            if (colour.isValid() && (stored.isNull() || stored.toInt() != colourToStoredValue(colour)))
                model->setData(index, colourToStoredValue(colour), Qt::EditRole);
            return;
        }
    }
    if (auto *edit = qobject_cast<TButtonEdit *>(editor)) {
        QString value = edit->text();
        const QString current = cellText(index.data(Qt::EditRole));
        if (value == current)
            return;
        ButtonEditorItem *item = edit->repositoryItem();
        if (item && item->validate) {
            QString error;
            // Kept apart because validate may change value. After a refusal the user gets back
            // what was typed and not a half-converted form.
            const QString typed = value;
            if (item->validate(*edit, value, error)) {
                refuse(index, typed, error);
                return;
            }
            // The handler may have written the value as stored already.
            if (value == cellText(index.data(Qt::EditRole)))
                return;
        }
        model->setData(index, value, Qt::EditRole);
        return;
    }
    if (auto *checks = qobject_cast<TCheckComboBox *>(editor)) {
        const QString ticked = checks->editValue();
        const QVariant stored = index.data(Qt::EditRole);
        if (ticked == cellText(stored) || (ticked.isEmpty() && (!stored.isValid() || stored.isNull())))
            return;
        // With nothing ticked a null is stored, not an empty text. The test above treats the two
        // as equal, so an already empty cell is not written.
        model->setData(index, ticked.isEmpty() ? QVariant() : QVariant(ticked), Qt::EditRole);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A cell passed through writes nothing (no choice, or the one it
        // holds); an empty text and no value are one thing.
        const QString chosen = combo->currentText();
        const QVariant stored = index.data(Qt::EditRole);
        if (chosen == cellText(stored) || (chosen.isEmpty() && (!stored.isValid() || stored.isNull())))
            return;
        model->setData(index, chosen, Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<TTypedDateTimeEdit *>(editor)) {
        const QString typed = edit->typedText();
        if (edit->typedTextAbandoned() || typed == edit->property(kShownText).toString())
            return;
        if (!edit->typedValueExists()) {
            refuse(index, typed, edit->refusalMessage());
            return;
        }
        QVariant value = edit->typedValue();
        const QVariant stored = index.data(Qt::EditRole);
        // A date typed into a date-and-time field is that day's start.
        if (value.metaType().id() == QMetaType::QDate && stored.metaType().id() == QMetaType::QDateTime)
            value = value.toDate().startOfDay();
        if (!db::sameValue(value, stored))
            model->setData(index, value, Qt::EditRole);
        return;
    }
    // QDateEdit and QTimeEdit both derive from QDateTimeEdit and must be tested before it, or a
    // date cell would receive a date with a time.
    if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        model->setData(index, edit->date(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        model->setData(index, edit->time(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        model->setData(index, edit->dateTime(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const db::FieldType type = numberTypeOf(index);
        if (type == db::FieldType::Unknown) {
            // A text cell passed through writes nothing, as the other kinds:
            // tabbing over a field neither edits the record nor has a
            // script's validation see a value nobody entered.
            const QString typed = edit->text();
            if (typed == cellText(index.data(Qt::EditRole)))
                return;
            model->setData(index, typed, Qt::EditRole);
            return;
        }
        // Stays invalid when the text is empty, so clearing a number cell writes a null and not 0.
        QVariant value;
        const int scale = moneyScaleOf(index);
        if (scale >= 0) {
            // An amount, whatever its column stores: exact, and within the
            // money type before anything is written.
            db::Decimal amount;
            switch (readTypedAmount(edit->text(), scale, &amount)) {
            case TypedAmount::NotANumber: refuse(index, edit->text(), typedNumberRefusal(edit->text())); return;
            case TypedAmount::TooLarge: refuse(index, edit->text(), tooLargeMessage(edit->text())); return;
            case TypedAmount::Empty: break;
            case TypedAmount::Read: value = QVariant::fromValue(amount); break;
            }
            if (!db::sameValue(value, index.data(Qt::EditRole)))
                model->setData(index, value, Qt::EditRole);
            return;
        }
        if (!readTypedNumber(edit->text(), type, &value)) {
            refuse(index, edit->text(), typedNumberRefusal(edit->text()));
            return;
        }
        if (!db::sameValue(value, index.data(Qt::EditRole)))
            model->setData(index, value, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Called from setModelData, often while the view is about to close the editor. The text is
// recorded at once, so refusing() and commitOpenCell know of it immediately, while the message and
// the reopening wait for the next turn of the event loop. If the delegate is destroyed first, the
// timer does not fire.
void TGridEditorDelegate::refuse(const QModelIndex &index, const QString &typed, const QString &error) const
{
    // Not written: the message shows, and the cell is edited again with the
    // refused text selected.
    const QPersistentModelIndex at(index);
    m_refused.insert(at, typed);
    QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView *>(parent());
    QTimer::singleShot(0, this, [this, view, at, error] {
        if (!error.isEmpty())
            messageBox(error, MsgKind::Error, BtnOK);
        // The view may be gone, or the row deleted, by the time the message is closed. The entry
        // is dropped then, since otherwise refusing() would stay true and block later saves.
        if (!view || !at.isValid()) {
            m_refused.remove(at);
            return;
        }
        // A cell written while its editor stays open (a save from the
        // keyboard) keeps the text in that editor.
        if (QWidget *open = view->indexWidget(at)) {
            m_refused.remove(at);
            open->setFocus();
            if (auto *line = qobject_cast<QLineEdit *>(open))
                line->selectAll();
            return;
        }
        view->setFocus();
        view->setCurrentIndex(at);
        // Opening the editor runs setEditorData, which picks up the refused text. The removal
        // after it covers the case where the view opens no editor, for instance for a cell that
        // has become read-only.
        view->edit(at);
        m_refused.remove(at);
    });
}

bool TGridEditorDelegate::refusing() const
{
    return !m_refused.isEmpty();
}

// Writes the cell being edited before a command such as a save goes on. False means a text was
// refused and the command should stop; a null view or nothing open counts as success.
bool commitOpenCell(QAbstractItemView *View)
{
    if (!View)
        return true;
    const QModelIndex at = View->currentIndex();
    auto *delegate = qobject_cast<TGridEditorDelegate *>(View->itemDelegateForIndex(at));
    QWidget *editor = at.isValid() ? View->indexWidget(at) : nullptr;
    QWidget *focus = QApplication::focusWidget();
    // With no focused editor in the current cell there is nothing to commit, but the cell may just
    // have been left with a refused text whose message is still to come. That too has to stop the
    // caller.
    if (!delegate || !editor || !(focus == editor || editor->isAncestorOf(focus)))
        return !(delegate && delegate->refusing());
    // The view handles the signal directly, so setModelData has run by the next line and a refusal
    // is already recorded there. The editor itself stays open.
    emit delegate->commitData(editor);
    return !delegate->refusing();
}

QString formatWithMask(double value, const QString &mask)
{
    // A double that is no decimal (NaN, an infinity, past 18 digits) is
    // shown as it is: showing a value never fails.
    try {
        return formatWithMask(db::Decimal::fromDouble(value), mask);
    } catch (const db::DecimalOverflow &) {
        return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
    }
}

namespace {

// A number by a display mask; with a locale, the mask's separators stand for
// the locale's own.
QString maskedNumberText(const db::Decimal &value, const QString &mask, const QLocale *locale)
{
    // A mask has a part for positive numbers and, after ";", an optional one for negative numbers.
    // Example without a locale: -1234.5 with "$,0.00;($,0.00)" uses the second part and the value
    // 1234.5; the comma before the first 0 groups, the pattern is "0.00", and the result is
    // "($1,234.50)". A blank second part falls back to the first with a minus sign.
    const QStringList sections = mask.split(QLatin1Char(';'));
    const bool negativeSection = value.isNegative() && sections.size() > 1 && !sections.at(1).isEmpty();
    const QString section = negativeSection ? sections.at(1) : sections.at(0);
    const db::Decimal v = negativeSection ? -value : value;
    auto isDigitMark = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (isDigitMark(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    // A section without digit marks is fixed text and is shown as it stands, whatever the number.
    if (first < 0)
        return section;
    auto isSeparator = [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(' ') || c == QChar(0x00A0)
            || c == QLatin1Char('\'');
    };
    // The separator just before the first digit mark groups thousands; the
    // last separator inside (or right after) the marks is the decimal one.
    QChar thousands;
    int start = first;
    if (first > 0 && isSeparator(section.at(first - 1))) {
        thousands = section.at(first - 1);
        start = first - 1;
    }
    const QString pattern = section.mid(first, last - first + 1);
    QChar decimal;
    int decimals = 0;
    int end = last + 1;
    const int sep = [&] {
        for (int i = int(pattern.size()) - 1; i >= 0; --i)
            if (!isDigitMark(pattern.at(i)))
                return i;
        return -1;
    }();
    // A comma before the last three marks of a mask without a point groups
    // thousands ("#,##0" shows whole numbers), it is no decimal comma.
    const bool groupingComma = sep >= 0 && pattern.at(sep) == QLatin1Char(',') && pattern.size() - sep - 1 == 3
        && !pattern.contains(QLatin1Char('.'));
    if (groupingComma) {
        if (thousands.isNull())
            thousands = QLatin1Char(',');
    } else if (sep >= 0) {
        // Example "#.##0,00": the last separator is the comma at position 5 of 8, so there are 2
        // decimals, and the earlier point groups thousands. 1234.5 becomes "1.234,50".
        decimal = pattern.at(sep);
        decimals = int(pattern.size()) - sep - 1;
        if (thousands.isNull())
            for (int i = 0; i < sep; ++i)
                if (!isDigitMark(pattern.at(i))) {
                    thousands = pattern.at(i);
                    break;
                }
    } else if (end < section.size() && isSeparator(section.at(end)) && section.at(end) != thousands) {
        decimal = section.at(end); // a separator with no decimals after it
        // Steps over the separator so that it does not reappear with the text after the number:
        // "0." shows 25 as "25".
        ++end;
    }
    // The locale changes only how the separators look. Whether thousands are grouped at all is
    // still decided by the mask.
    const QString groupText = thousands.isNull() ? QString() : locale ? locale->groupSeparator() : QString(thousands);
    const QString pointText = locale ? locale->decimalPoint() : decimal.isNull() ? QStringLiteral(".") : QString(decimal);
    // Past the 18 decimals a decimal holds, the rest are zeros.
    const int kept = std::min(decimals, 18);
    QString number = v.abs().rounded(kept).toString();
    QString whole = number.section(QLatin1Char('.'), 0, 0);
    QString fraction = number.section(QLatin1Char('.'), 1, 1);
    if (decimals > kept)
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    // Decimals marked "#" show only when they are not trailing zeros
    // ("0.######": 25 as "25", 33.333 as "33.333").
    for (int i = int(pattern.size()) - 1; i > sep && pattern.at(i) == QLatin1Char('#') && fraction.endsWith(QLatin1Char('0'));
         --i)
        fraction.chop(1);
    // Works from the right so that earlier positions stay valid: "1234567" gets its first
    // separator at 4 and the next at 1, giving "1,234,567".
    if (!groupText.isEmpty())
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, groupText);
    QString text = whole;
    if (!fraction.isEmpty())
        text += pointText + fraction;
    // No sign for a value that rounds to zero: -0.004 with two decimals shows "0.00", not "-0.00".
    // A negative section brings its own marks. The sign stands after the leading text, so -5 with
    // "$0.00" gives "$-5.00".
    const QString sign = v.isNegative() && !v.rounded(kept).isZero() && !negativeSection
        ? (locale ? locale->negativeSign() : QStringLiteral("-"))
        : QString();
    return section.left(start) + sign + text + section.mid(end);
}

} // namespace

QString formatWithMask(const db::Decimal &value, const QString &mask)
{
    return maskedNumberText(value, mask, nullptr);
}

QString formatWithMask(const db::Decimal &value, const QString &mask, const QLocale &locale)
{
    return maskedNumberText(value, mask, &locale);
}

namespace {
struct DateTimeDisplayFormats {
    QString date;
    QString time;
};
DateTimeDisplayFormats &dateTimeDisplayFormats()
{
    static DateTimeDisplayFormats formats;
    return formats;
}
} // namespace

void setDateTimeDisplayFormats(const QString &date, const QString &time)
{
    // Holds for the whole program and is read at each display, so texts already painted change
    // only on repainting. An empty format goes back to the locale's short one.
    dateTimeDisplayFormats() = {date, time};
}

QString dateDisplayFormat()
{
    const QString &set = dateTimeDisplayFormats().date;
    return set.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : set;
}

QString timeDisplayFormat()
{
    const QString &set = dateTimeDisplayFormats().time;
    return set.isEmpty() ? QLocale().timeFormat(QLocale::ShortFormat) : set;
}

QString dateTimeDisplayText(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    // A moment at exactly midnight shows as a date alone. This matches setModelData, which stores
    // a date typed into a date-and-time cell as the start of that day.
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(dateDisplayFormat());
    return moment.toString(dateDisplayFormat() + QLatin1Char(' ') + timeDisplayFormat());
}

QVariant isoDateTimeValue(const QString &text)
{
    // Accepts a date alone or a date with a time, as in "2024-03-05", "2024-03-05 14:30" and
    // "2024-03-05T14:30:15.250". The first gives a date, the others a date and time. Text before
    // or after the date keeps the whole thing a text.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[T ](\\d{2}:\\d{2}(?::\\d{2})?)(?:\\.\\d+)?)?$"));
    const QString t = text.trimmed();
    // Most texts are no date: they are passed at their fifth character.
    if (t.size() < 10 || t.at(4) != QLatin1Char('-'))
        return QVariant();
    const QRegularExpressionMatch m = iso.match(t);
    if (!m.hasMatch())
        return QVariant();
    // The pattern checks only the places of the digits. "2024-02-30" passes it and fails here, so
    // it goes on showing as the text it is.
    const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
    if (!date.isValid())
        return QVariant();
    if (m.captured(2).isEmpty())
        return date;
    // The fraction of a second is not shown: it is left out.
    const QTime time = QTime::fromString(m.captured(2), Qt::ISODate);
    return time.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
}

QString displayText(const QVariant &value, const EditorProperties &properties, const QString &displayFormat)
{
    // The order of the tests matters: empty values first, then passwords, so that no later branch
    // can print the characters of a password, then colours and masks, and last the plain form of
    // each type. A test that cannot convert the value lets it fall through to the next.
    if (!value.isValid() || value.isNull())
        return QString();
    if (properties.password)
        return QString(value.toString().size(), QChar(0x25CF));
    if (properties.kind == EditorKind::ColorCombo || properties.kind == EditorKind::ColorPicker) {
        bool ok = false;
        const int stored = value.toInt(&ok);
        if (ok)
            return storedColourName(stored);
    }
    // Money and numbers with a display mask ("$,0.00;($,0.00)") show by it.
    if (!properties.displayMask.isEmpty()
        && (properties.kind == EditorKind::Currency || properties.kind == EditorKind::Calc)) {
        if (value.metaType() == QMetaType::fromType<db::Decimal>())
            return formatWithMask(value.value<db::Decimal>(), properties.displayMask);
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            return formatWithMask(d, properties.displayMask);
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(displayFormat.isEmpty() ? dateDisplayFormat() : displayFormat);
    case QMetaType::QTime:
        return value.toTime().toString(displayFormat.isEmpty() ? timeDisplayFormat() : displayFormat);
    case QMetaType::QDateTime:
        return displayFormat.isEmpty() ? dateTimeDisplayText(value.toDateTime())
                                       : value.toDateTime().toString(displayFormat);
    case QMetaType::QString:
        // A text column that holds a date shows it as a date column would.
        if (const QVariant held = isoDateTimeValue(value.toString()); held.isValid())
            return displayText(held, properties, QString());
        break;
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return localNumberText(value, properties.decimals);
    // Numbers as the user reads them, with the separators of the user's
    // locale, as the exact ones above and the money of the masks.
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
        // The cell's decimals count only for money and calculator cells. Any other fraction gets
        // -1 and shows in its shortest exact form, so no digits are hidden.
        const int decimals =
            properties.kind == EditorKind::Currency || properties.kind == EditorKind::Calc ? properties.decimals : -1;
        // An amount shows as the decimal it is, never in exponent form.
        if (properties.kind == EditorKind::Currency) {
            try {
                return localNumberText(QVariant::fromValue(db::Decimal::fromDouble(value.toDouble())), decimals);
            } catch (const db::DecimalOverflow &) {
            }
        }
        return localNumberText(value, decimals);
    }
    return value.toString();
}

QString localNumberText(const QVariant &value, int decimals)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QLocale locale;
    if (value.metaType() == QMetaType::fromType<db::Decimal>()) {
        const db::Decimal d = value.value<db::Decimal>();
        // Without a given number of decimals an exact number keeps its own scale, so 12.50 stays
        // with two places, while a double below takes its shortest form. Whole numbers ignore the
        // decimals.
        return d.toLocaleString(locale, decimals >= 0 ? decimals : d.scale());
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return decimals >= 0 ? locale.toString(value.toDouble(), 'f', decimals)
                             : locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return locale.toString(value.toLongLong());
    default:
        return value.toString();
    }
}

// Reads a typed number by the user's locale into the kind of value the field type needs. An empty
// text succeeds with a null value, which clears the field. On failure out is left untouched, so
// the caller must look at the result first.
bool readTypedNumber(const QString &text, db::FieldType type, QVariant *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    const QLocale locale;
    bool ok = false;
    switch (type) {
    case db::FieldType::Numeric: {
        db::Decimal d;
        ok = db::Decimal::fromLocaleString(t, locale, &d);
        if (ok)
            *out = QVariant::fromValue(d);
        return ok;
    }
    case db::FieldType::Float:
    case db::FieldType::Double: {
        const double d = locale.toDouble(t, &ok);
        // "nan", "inf" and a number past the type ("1e400") are no value
        // the database can compare or a user can mean.
        if (!ok || !std::isfinite(d))
            return false;
        // "-0" is 0: a negative zero would be stored and shown as "-0".
        *out = d == 0 ? 0.0 : d;
        return true;
    }
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt: {
        // A fraction typed into a whole-number field fails here and is refused; it is not rounded.
        const qlonglong v = locale.toLongLong(t, &ok);
        if (ok)
            *out = v;
        return ok;
    }
    default:
        *out = text;
        return true;
    }
}

QString notANumberMessage(const QString &text)
{
    return QStringLiteral("\"%1\" is not a valid number").arg(text.trimmed());
}

QString typedNumberRefusal(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double d = QLocale().toDouble(t, &ok);
    const bool digits = std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
    // Digits that make a number past any the field holds ("1e400").
    if (digits && (std::isinf(d) || (ok && std::fabs(d) >= 1e18)))
        return tooLargeMessage(text);
    return notANumberMessage(text);
}

// Reads an amount exactly, without passing through a double, and tells apart the four outcomes
// that setModelData answers differently. out is set only for Read; the other results leave it as
// it was.
TypedAmount readTypedAmount(const QString &text, int scale, db::Decimal *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TypedAmount::Empty;
    const QLocale locale;
    db::Decimal d;
    if (!db::Decimal::fromLocaleString(t, locale, &d)) {
        // A well-formed number the exact type cannot hold at all: more
        // digits before the point than the money type has room for.
        bool number = false;
        locale.toDouble(t, &number);
        if (!number || t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return TypedAmount::NotANumber;
        QString whole;
        // Counts the digits before the decimal point, without leading zeros, so "000123" counts as
        // 3 and not 6. Group separators are no digits and drop out as well.
        for (const QChar c : t.section(locale.decimalPoint(), 0, 0))
            if (c.isDigit() && (!whole.isEmpty() || c != QLatin1Char('0')))
                whole += c;
        // The places after the point take their share of the digits. With a maximum of 18 and a
        // scale of 4 there is room for 14 before the point, so 15 digits are too large; a shorter
        // whole part failed for some other reason and is reported as no number.
        return whole.size() > db::Decimal::kMaxScale - scale ? TypedAmount::TooLarge : TypedAmount::NotANumber;
    }
    // The amount is brought to the column's number of decimals here, before anything is written.
    // An amount that parsed but does not fit at that scale throws, and the catch reports it as too
    // large.
    try {
        *out = d.rescaled(qBound(0, scale, db::Decimal::kMaxScale));
    } catch (const db::DecimalOverflow &) {
        return TypedAmount::TooLarge;
    }
    return TypedAmount::Read;
}

QString tooLargeMessage(const QString &text)
{
    // The error object is only built for its wording and is not thrown, so a refusal in a cell
    // reads the same as that error's own message.
    return db::ValueError(QString(), db::ValueError::Expected::SmallerNumber, text.trimmed()).userMessage();
}

} // namespace ui
