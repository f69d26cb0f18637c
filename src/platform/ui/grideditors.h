#pragma once
// Editors of grid cells, vertical-grid rows and form fields: what kind of
// editor a column uses (its "properties"), the button edit of the lookup
// editors, and the delegate that creates the editors inside the grids.
//
// A column names its editor by kind; an editor of the edit repository is
// named by repositoryName and filled by the layer that owns the repository
// (the common routines resolve the drop-down editors of database domains).

#include <QColor>
#include <QHash>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QLocale;

class QAbstractItemView;
class QAction;

namespace db {
class Decimal;
enum class FieldType;
class DataSet;
class Field;
}

namespace ui {

enum class EditorKind {
    Text,         // plain text edit (the default)
    Combo,        // drop-down list of items
    CheckBox,     // yes/no, shown as a check box
    Date,
    DateTime,
    Time,
    Currency,     // number shown with the currency display mask
    Calc,         // floating number
    ButtonLookup, // text with a lookup button (the lookup number is the tag)
    Memo,
    Hyperlink,
    Image,
    ColorCombo,
    ColorPicker,  // a colour chosen with the colour picker, kept as an integer
    CheckCombo,   // a drop-down of check boxes (the items); the ticked ones
                  // are kept joined by ";" in the items' order
};

struct EditorProperties {
    EditorKind kind = EditorKind::Text;
    QStringList items;      // Combo: the values offered
    bool dropDownListOnly = false; // Combo: only the items may be chosen
    QString repositoryName; // the edit repository item this editor is bound to
    QString displayMask;    // Currency, Calc: number format ("0.00" style decimals)
    int decimals = -1;      // Currency, Calc: decimal places (-1: as stored)
    bool readOnly = false;
    bool password = false;  // Text: shown and typed masked
    // Every change is written to the field at once, not only when the
    // editor is left (check boxes are written as they are toggled).
    bool postImmediately = false;
    // Image: the filter of the file dialog a picture is loaded through,
    // written "Description|*.a;*.b;" (blank: the picture cannot be loaded).
    QString fileFilter;
    // Image: the picture fills its cell; otherwise it keeps its shape,
    // scaled down to fit and centred.
    bool stretchImage = false;
    // Button editors: the buttons' captions (the first names the parameter
    // source of a parameterised lookup); blank takes the item's.
    QStringList buttonCaptions;
    // Button editors: a type-ahead list of the column's own (two code
    // columns of one view offer different codes, whatever the repository
    // item they share holds). Without one the item's list is offered.
    bool ownLookupItems = false;
    QStringList lookupItems;
};

// A drop-down of check boxes: ticking an item keeps the list open; the
// text shows, and checkedText answers, the ticked items joined by the
// delimiter in the items' order.
struct CheckComboItem;

class TCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCheckComboBox(QWidget *parent = nullptr);
    // The edit repository's check-combo item the combo is bound to (by
    // name): on opening it fills the items, and it turns the ticks into the
    // value and back. Unbound, the ticks are joined by the delimiter.
    QString repositoryName;
    CheckComboItem *repositoryItem() const;
    // The grid cell the combo edits; null outside a grid.
    QAbstractItemView *grid() const { return m_grid; }
    QModelIndex cell() const { return m_cell; }
    void setCell(QAbstractItemView *grid, const QModelIndex &cell);
    // The value of the ticks, and the ticks of a value, by the item's rules.
    QString editValue() const;
    void setEditValue(const QVariant &value);
    // Fills the items by the item's rules (keeping the ticks' value).
    void initPopup();
    void showPopup() override;
    void setCheckItems(const QStringList &items);
    QString delimiter = QStringLiteral(";");
    // Ticks the items the text names (and clears the others).
    void setCheckedText(const QString &text);
    QString checkedText() const;
    // Ticks or clears one item as a click on it does.
    void setItemChecked(int index, bool checked);
    bool isItemChecked(int index) const;

signals:
    void checkedChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemView> m_grid;
    QPersistentModelIndex m_cell;
};

// A check-combo item of the edit repository: the handlers every combo bound
// to it shares. The owner keeps it alive while it is registered.
struct CheckComboItem {
    QString name;
    QString delimiter = QStringLiteral(",");
    std::function<void(TCheckComboBox &combo)> initPopup;
    std::function<QString(const TCheckComboBox &combo)> statesToEditValue;
    std::function<void(TCheckComboBox &combo, const QVariant &value)> editValueToStates;
};
void registerCheckComboItem(CheckComboItem *item);
void unregisterCheckComboItem(CheckComboItem *item);
CheckComboItem *checkComboItem(const QString &name);

// A drop-down item of the edit repository whose values are read as its
// editor opens: InitPopup gets the editor and the dataset of the grid or
// vertical grid it edits a cell of (null elsewhere). The owner keeps it
// alive while it is registered.
struct ComboEditorItem {
    QString name;
    std::function<void(QComboBox &combo, db::DataSet *dataSet)> initPopup;
};
void registerComboEditorItem(ComboEditorItem *item);
void unregisterComboEditorItem(ComboEditorItem *item);
ComboEditorItem *comboEditorItem(const QString &name);

class TButtonEdit;

// An item of the edit repository that button editors bind to by name: its
// buttons, its settings and the handlers every editor bound to it shares.
// The layer that owns the repository fills and registers the items; an
// editor finds its item by name whenever it needs it.
struct ButtonEditorItem {
    QString name;
    // 0: a plain edit whose typed text the item still checks.
    int buttons = 1;
    // The buttons are glyph buttons: a caption is data, not shown. The
    // first button's caption of a parameterised lookup names where its
    // parameter comes from ("DS;dataset;field" or "ST;editor").
    QStringList buttonCaptions;
    bool readOnly = false;
    // Enter validates the text (otherwise only leaving the editor does).
    bool validateOnEnter = true;
    // The type-ahead list the item holds now, and the lookup number it
    // was filled for.
    QStringList lookupItems;
    int tag = 0;

    std::function<void(TButtonEdit &edit, int button)> buttonClick;
    std::function<void(TButtonEdit &edit)> change;
    // True refuses the value, ErrorText saying why; DisplayValue may come
    // back corrected.
    std::function<bool(TButtonEdit &edit, QString &displayValue, QString &errorText)> validate;
    // The editor was entered.
    std::function<void(TButtonEdit &edit)> enter;
};

// The items by name (compared without regard to case). The owner keeps the
// item alive while it is registered.
void registerButtonEditorItem(ButtonEditorItem *item);
void unregisterButtonEditorItem(ButtonEditorItem *item);
ButtonEditorItem *buttonEditorItem(const QString &name);

// A line edit with one or two buttons (the lookup editors). F3 presses the
// first button when pressF3 is on. An editor bound to a repository item
// takes the item's buttons and settings and runs its handlers: a button
// press, a change of text, entering, and the validation of a typed text
// when the editor is left (in a grid cell, when the cell's value is
// written). An editor may be bound to a field of a dataset: it shows the
// field of the current record and writes the text it accepts into it (no
// more characters than a text column holds); a text its check refused
// stays until it is mended, the record moves or its edit is cancelled.
class TButtonEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TButtonEdit(QWidget *parent = nullptr, int buttons = 1);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool pressF3 = false;
    QString repositoryName;
    // Binds the editor to the repository item of that name (its buttons,
    // read-only setting and F3); an unknown name binds nothing.
    void setRepositoryItem(const QString &name);
    ButtonEditorItem *repositoryItem() const;
    int buttonCount() const { return int(m_buttons.size()); }
    // The editor's own captions; where it has none, its item's.
    QStringList buttonCaptions;
    QString buttonCaption(int index) const;
    // Presses button index (0 the lookup button); a hidden button is not
    // pressed.
    void clickButton(int index = 0);
    // Shows or hides button index: what a record does not offer is neither
    // shown nor pressed (F3 included).
    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;
    // A button's handler is at work (it may show a dialog): leaving the
    // editor then neither checks nor writes its text.
    bool buttonRunning() const { return m_buttonRunning; }

    // --- data binding
    // The editor is writing its text into its field now: a change of the
    // field that a handler sees is the user's, made in this editor (it may
    // be losing the focus as it writes).
    bool writingField() const { return m_writingField; }
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName);
    db::DataSet *dataSet() const;
    QString dataField() const { return m_dataField; }
    bool isDataBound() const { return m_dataBound; }
    // The bound field of the current record, or null.
    db::Field *field() const;
    // A value about to be written into the bound field, typed and accepted
    // by the item's check or chosen, seen first (the record is put in edit
    // for it): the handler may change it (null for none); false writes
    // nothing and the editor shows the field's value again.
    std::function<bool(QVariant &value)> entryHandler;
    // Writes a chosen value as an accepted typed one is written (through
    // the entry handler) and shows what the field then holds.
    void writeChosen(const QString &value);

    // --- an editor in a grid cell: the view and the cell it edits
    void setContainer(QAbstractItemView *view, const QModelIndex &index);
    QAbstractItemView *containerView() const { return m_view.data(); }
    QModelIndex containerIndex() const { return m_index; }

    // --- type-ahead: the codes offered while typing (those that start
    // with the text typed, in any letter case)
    void setLookupItems(const QStringList &items);
    QStringList lookupItems() const;
    // The list is the editor's own (its grid column's): entering the editor
    // keeps it rather than taking the repository item's.
    bool ownLookupItems = false;

    // Shows the field if a change was left for its page to come to front
    // (see showRecordWhenInFront).
    void showIfWaiting();

    // Runs the item's validation of the text as leaving the editor does:
    // false when it is refused (its message has been shown).
    bool validateText();

signals:
    void buttonClicked(int index);
    // A value was chosen rather than typed: a button (the lookup button, or
    // F3) put a new text, or a code was picked from the type-ahead list. A
    // bound editor has written it into its field first. Handlers that follow
    // the editor's value run on this as they do when a typed text is taken.
    void valueChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setButtons(int count);
    void showField();
    void writeField(const QString &text);
    bool m_writingField = false;
    int m_tag = 0;
    QList<QAction *> m_buttons;
    QPointer<db::DataSet> m_dataSet;
    QString m_dataField;
    bool m_dataBound = false;
    QList<QMetaObject::Connection> m_dataConnections;
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    bool m_validating = false;
    bool m_buttonRunning = false;
    // A code was picked from the type-ahead list a moment ago (the key that
    // picked it, if any, is still on its way).
    bool m_keyChose = false;
    // A code its check refused stays shown, after the editor was left too,
    // until the record moves or the edit it was typed into is cancelled.
    bool m_holdsRefused = false;
    // The text refused last: leaving the field with it again says nothing
    // more (it was said, and a save still says it).
    QString m_refusedText;
    int m_refusedRow = -1;
    bool m_refusedWhileEditing = false;
    // The dataset changed while the editor's page was behind.
    bool m_stale = false;
};

// A value typed into the focused button edit of Window (a lookup field of
// a form, not a grid cell) is checked and written only when the edit is
// left; a save started from the keyboard (F6) leaves it focused. This runs
// its check and writes it now: false when the check refuses it (its
// message has been shown), true when it was accepted or there was none.
bool commitFocusedButtonEdit(QWidget *Window);

// Creates the editor of a cell from the properties that the view gives for
// the cell's column (the model answers them under EditorPropertiesRole).
// A column or row whose properties name a registered button editor item
// (or are of the button-lookup kind) is edited in a TButtonEdit bound to
// that item; F3 on such a cell opens its editor and presses its lookup
// button. A typed text that the item's validation refuses is not written:
// its message shows and the cell is edited again with the text selected.
// Numbers show and are typed under the user's locale; a typed text that is
// no number is refused the same way, and so is an amount past the money
// type in a money cell (a currency column, or an exact number), as too
// large, before anything is written.
// Enter in the view (editing a cell or not) moves on to the next cell, as
// Tab does, instead of only writing the cell: for grids typed in cell
// after cell.
void SetEnterMovesToNextCell(QAbstractItemView *View, bool On);
bool EnterMovesToNextCell(const QAbstractItemView *View);

class TGridEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // A parent that is an item view gets the F3 key of button editors.
    explicit TGridEditorDelegate(QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // An image cell shows its picture instead of the stored bytes.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // A cell's text was refused a moment ago and is on its way back to the
    // user with its message: a save that wrote the cell first is refused.
    bool refusing() const;

signals:
    // The lookup button of a cell's button edit was pressed.
    void lookupRequested(const QModelIndex &index, int button) const;

private:
    // Shows the message, then edits the cell again with the typed text.
    void refuse(const QModelIndex &index, const QString &typed, const QString &error) const;
    // A refused text, kept for the editor that opens again on its cell.
    mutable QHash<QPersistentModelIndex, QString> m_refused;
};

// Writes the cell being edited in View, as leaving it would (a save from
// the keyboard leaves it open): false when the cell's editor refused its
// text (the message shows and the editor keeps the text to be mended).
bool commitOpenCell(QAbstractItemView *View);

// Colours kept as integers in the platform-neutral order of the stored data:
// red in the low byte, then green, then blue (0x00BBGGRR).
int colourToStoredValue(const QColor &colour);
QColor storedValueToColour(int value);
// The name of the X11 colour with that stored value, else "#rrggbb".
QString storedColourName(int value);
// Asks the user for a colour, starting from the current one: the colour
// picker of a cell. An invalid colour means cancelled. Tests may put their
// own in place.
using ColourPrompt = std::function<QColor(const QColor &current, QWidget *parent)>;
ColourPrompt &colourPrompt();
// Asks the user for a file to load into an image cell, offering the filter
// ("Description|*.a;*.b;"): the file's name, empty when cancelled. Tests
// may put their own in place.
using ImageFilePrompt = std::function<QString(const QString &filter, QWidget *parent)>;
ImageFilePrompt &imageFilePrompt();
// A "Description|*.a;*.b;" filter written as the file dialog reads it.
QString dialogFilter(const QString &filter);

// The item-data role under which grid models answer a cell's EditorProperties.
constexpr int EditorPropertiesRole = Qt::UserRole + 40;

// The text a value shows with the given properties and display format
// (date and time formats, decimals). Shared by the grids' models. Without a
// format a date, a time or a moment shows in the display formats below, and
// so does a text that holds one in the database's own form
// ("2026-12-30T08:14:17.871"): no grid shows a user that form.
QString displayText(const QVariant &value, const EditorProperties &properties, const QString &displayFormat);

// The formats dates and times show in where neither a column nor its
// dataset names one: the company's short date and time, as the program sets
// them once it has read them; until then those of the user's locale.
void setDateTimeDisplayFormats(const QString &date, const QString &time);
QString dateDisplayFormat();
QString timeDisplayFormat();
// A moment in those formats: its date alone when it falls on midnight (a
// date kept in a timestamp), else its date and time.
QString dateTimeDisplayText(const QDateTime &moment);
// The date or moment that a text holds in the database's own form
// ("2026-12-30", "2026-12-30T08:14:17.871", also with a blank for the
// "T"); an invalid value for any other text.
QVariant isoDateTimeValue(const QString &text);
// A number by a display mask of a positive and an optional negative
// section ("$,0.00;($,0.00)"): the separator before the first digit mark
// groups thousands, the last one among the marks separates the decimals.
QString formatWithMask(double value, const QString &mask);
QString formatWithMask(const db::Decimal &value, const QString &mask);
// The same with the mask's separators standing for the locale's: its group
// separator where the mask groups, its decimal point before the mask's
// decimals ("#,##0.00" shows 1234.5 as "1.234,50" under German).
QString formatWithMask(const db::Decimal &value, const QString &mask, const QLocale &locale);

// A number as the user reads it, under the user's locale (its decimal
// point and group separators): an exact number to `decimals` places, or
// to its own scale (the decimals of its column's domain) when -1.
QString localNumberText(const QVariant &value, int decimals = -1);
// A number typed for a field of that type, read under the user's locale;
// an exact number never passes through binary floating point. An empty
// text is no value; false when the text is no number of the type, and for
// "nan", "inf" and a number past the type ("1e400"), which no field holds.
bool readTypedNumber(const QString &text, db::FieldType type, QVariant *out);
// What the user is told of a typed text that is no number.
QString notANumberMessage(const QString &text);
// Why a typed text is no number of a field: too large when its digits make
// a number past any the field holds ("1e400"), else no number ("nan",
// "inf", "12abc").
QString typedNumberRefusal(const QString &text);

// The decimals of the money type (NUMERIC(18,4)): an amount in an editor of
// money whose own column does not say keeps these, and so at most 18
// digits in all.
constexpr int kMoneyScale = 4;
// How a text typed into a money editor reads.
enum class TypedAmount { Empty, Read, NotANumber, TooLarge };
// An amount typed into a money editor (a currency cell or edit, whatever
// the column holding it stores), read under the user's locale as an exact
// number that must fit the money type at Scale decimals: at 4 decimals
// "99999999999999999" is too large, as is any number of more than 18
// digits. "-0" is 0.
TypedAmount readTypedAmount(const QString &text, int scale, db::Decimal *out);
// What the user is told of a typed number past what the field holds; the
// same words as the field's own refusal.
QString tooLargeMessage(const QString &text);

} // namespace ui

Q_DECLARE_METATYPE(ui::EditorProperties)
