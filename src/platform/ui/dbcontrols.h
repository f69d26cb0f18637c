#pragma once
// Data-aware controls of the entry pages: each shows one field of the
// current record of a dataset and writes what the user enters into it,
// putting the dataset into edit first. They follow the dataset as it
// opens, closes, moves and changes, so a screen binds a control once:
//
//     auto *edit = new ui::TDBEdit(page);
//     edit->setDataBinding(qryMasterEntry_, "ITEMDESCRIPTION");
//     auto *box = new ui::TDBCheckBox(tr("Serial No"), page);
//     box->setDataBinding(qryMasterEntry_, "SERIALTRACKED");
//
// A value is written as it is entered (each key of a text, each tick of a
// box), so a save that follows at once (F6) posts what the user sees. A
// number or date that cannot be read is not written; the control is
// marked, and leaving it shows the field's value again. A refusal is told
// once for each thing the user does (leaving the field, a save it stops):
// a question or message coming up over the screen is no leaving of the
// field. A value that the field's change handler replaces while it is
// written shows in the control once the user's edit ends. Lookup fields use
// the button edit of the lookup editors (ui::TButtonEdit), which binds the
// same way.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QDateEdit>
#include <functional>

namespace db {
class DataSet;
class Field;
}

namespace ui {

// Text as a user typed or pasted it into a field, made fit for the routines
// and the database: control characters below U+0020 (NUL among them) are
// dropped; a multi-line field keeps its tabs and line breaks.
QString cleanTypedText(const QString &text, bool multiLine = false);
// The same for a value on its way into a field of that type: only texts
// change, and only memo fields keep tabs and line breaks.
QVariant cleanTypedValue(const QVariant &value, const db::Field *field);

// A page of a screen (its Detail page, a lines page) whose data controls
// show their record when the page comes to the front, not at every change
// of their dataset while another page is in front: every move of the list
// re-reads the header, and nobody sees the editors of a page behind the
// list follow it. When the page comes to the front every control in it is
// current, those on its own hidden sub-pages too. A page may be a window of
// its own (a panel dropped down from the screen): it comes to the front
// when it is shown.
void showRecordWhenInFront(QWidget *Page);
// A control that waits so: on such a page while that page is not in front
// of a shown screen. One of no shown screen follows at once, as code
// reading it expects.
bool waitsForItsPage(const QWidget *Control);

// The link of one control to one field: it asks the control to show the
// field whenever the dataset changes, and writes values for it; on a page
// that shows its record when in front, while that page is behind (see
// showRecordWhenInFront), unless it holds something the user typed.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    TFieldDataLink(QObject *control, std::function<void()> show);

    void setDataBinding(db::DataSet *dataSet, const QString &fieldName);
    db::DataSet *dataSet() const;
    QString dataField() const { return m_field; }
    // The field of the current record; null when the dataset is closed,
    // has no record or no field of that name.
    db::Field *field() const;
    // Writes the value (edit mode as needed); false when the field cannot
    // take it (no record, or a text that is no such value). Nothing is
    // written when the value is the field's already.
    bool write(const QVariant &value);
    // A change handler of the field replaced the value the last write put
    // there (a count below zero set to 0): the control is to show what the
    // field holds once the user's edit ends, not what was typed.
    bool replaced() const { return m_replaced; }
    // Shows the field when the last write was replaced, once.
    void showIfReplaced();
    // Why the field refused the last value written (a number too large for
    // it, a text that is no number); empty after a write it took.
    QString refusal() const { return m_refusal; }
    void keepRefusal(const QString &refusal) { m_refusal = refusal; }
    // The control is showing the field now: changes it makes to itself are
    // not the user's.
    bool showing() const { return m_showing; }
    void show();
    // Shows the field if a change was left for its page to come to front.
    void showIfWaiting();
    // The control holds something the user typed that is not its field's
    // value (a refused number or date): it follows the record at once even
    // while hidden, so that what it holds is judged against the record it
    // belongs to. Unset: it holds nothing of the kind.
    std::function<bool()> holdsTyping;
    // A value the control is about to write, seen first (the record is put
    // in edit for it): the handler may change it; false writes nothing and
    // the control shows the field's value again (it reports its own
    // errors). A control that writes as the user types (a text editor)
    // hands over what was typed when the user leaves it (enterTyped).
    std::function<bool(QVariant &value)> entryHandler;
    bool entersWhenLeft = false;
    // The user left a control that wrote as they typed: the handler sees
    // the field's value; refused, the field gets Before back.
    void enterTyped(const QVariant &Before);
    // The most characters the field's column holds (0: no limit): a text
    // editor takes no more, typed or pasted.
    int columnLength() const;

private:
    QPointer<db::DataSet> m_dataSet;
    QString m_field;
    std::function<void()> m_show;
    QList<QMetaObject::Connection> m_connections;
    bool m_showing = false;
    bool m_writing = false;
    bool m_replaced = false;
    // The dataset changed while the control's page was behind.
    bool m_stale = false;
    QString m_refusal;
};

// A one-line text; on numeric and date fields the text is read as such,
// under the user's locale. On a text field it takes no more characters than
// the column holds (a shorter maximum set on the editor stays). A number,
// date or time that cannot be read ("12abc", "25:61") is not written: the
// field keeps its value, the text stays, and leaving the editor says why
// (once for that text: leaving it again says nothing until the user types).
class TDBEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Why the text the editor shows was refused (a text that is no number,
    // a number past the field): it holds that text until the user mends
    // it, the record moves or its edit is cancelled. Empty when it holds
    // none.
    QString refusedTextMessage() const;
    // Decimals shown for a number (-1: as stored).
    int decimals = -1;
    // A money field's display mask ("$,0.00;($,0.00)"): the amount shows by
    // it while the editor does not have the focus; typing sees the plain
    // number.
    QString displayMask;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Escape gives a refused text up: the stored value shows again, and a
    // record that nothing else changed leaves its edit.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();
    void textWasEdited(const QString &text);
    // Marks the text as not yet a value of the field (the "invalidValue"
    // property, a red background).
    void markInvalid(bool invalid);
    TFieldDataLink m_link;
    int m_tag = 0;
    bool m_invalid = false;
    // The field's value when the user began typing, and whether they are.
    QVariant m_valueAtEntry;
    bool m_typing = false;
    // A refused number stays shown after the editor was left.
    bool m_keepRefused = false;
    int m_refusedRow = -1;
    // The record was being edited when the text was refused: a cancel of
    // that edit gives the text up.
    bool m_refusedWhileEditing = false;
    // Leaving it is to say why once the events in hand are done (a save the
    // refusal stops says it instead).
    bool m_refusalToTell = false;
    // Why the text is refused was said (by leaving it or by a save it
    // stopped): leaving it again says nothing more until the user types.
    bool m_refusalTold = false;
    friend bool refuseSaveOverRefusedText(QWidget *, const QList<const db::DataSet *> &);
};

// A yes/no field: ticked is 1 (or "T" in a text field), cleared 0 ("F").
class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }

signals:
    // The user ticked or cleared the box and the field holds the new value.
    void valueChanged(bool checked);

private:
    void showField();
    TFieldDataLink m_link;
};

// A drop-down of fixed values; editable ones also take typed text.
class TDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }
    // The values offered (a value of the field not among them still shows).
    void setValues(const QStringList &values);

signals:
    void valueChanged(const QString &value);

private:
    void showField();
    void userChose(const QString &text);
    TFieldDataLink m_link;
};

// A long text; over a text column no longer than the column holds.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    TFieldDataLink m_link;
};

// A date, a time or both, typed as text, as into any edit (the sectioned
// editing of the platform would move on at a separator, shift digits into
// the next part and mend an impossible day or hour on its own): a key
// replaces the selection (all of it when the field was entered with Tab),
// a blank text, or the digit at the caret of a complete text; otherwise it
// is put in at the caret; Backspace and Delete take out what they would in
// any edit. A date is read in the display format, or by its numbers in the
// order of that format with or without separators ("15/03/2025",
// "15032025", "15/3/25"), also where the format names the month. A text
// that is no date or time that exists (31/02/2026, 25:10) is refused with a
// message when the user leaves the field or presses Enter or a command key:
// it stays as typed, to be mended, and is never changed into a neighbouring
// value.
class TTypedDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    // Kind: QMetaType::QDate, QMetaType::QTime or QMetaType::QDateTime.
    explicit TTypedDateTimeEdit(QMetaType::Type Kind, QWidget *parent = nullptr);
    // True when the text is blank or a value that exists.
    bool typedValueExists() const;
    // The value the text stands for: null when blank or when it does not
    // exist.
    QVariant typedValue() const;
    // Shows why the text is refused and gives it back to be mended; true
    // when there was nothing to refuse.
    bool acceptTypedValue();
    // Why the text is refused.
    QString refusalMessage() const;
    // The refusal of leaving the field is said by whoever refuses next.
    void refusalSaid() { m_refusalToTell = false; }
    // The text is given up (Escape in a grid cell): leaving refuses
    // nothing any more.
    void abandonTypedText() { m_abandoned = true; }
    bool typedTextAbandoned() const { return m_abandoned; }
    // The text as typed, and a text put there as if typed. A blank text
    // stays blank until the user types, steps or picks a value: the editor
    // never fills it with a value of its own.
    QString typedText() const { return lineEdit()->text(); }
    void setTypedText(const QString &Text);
    // Shows a stored value (a QDate, QTime or QDateTime); null shows blank.
    void setTypedValue(const QVariant &Value);
    // A step from a blank text starts at the present day and time.
    void stepBy(int steps) override;
    QMetaType::Type kind() const { return m_kind; }
    // The display format made fit for typing: every number two digits (four
    // for a year), a 24-hour clock.
    static QString typingFormat(const QString &Format, QMetaType::Type Kind);
    // The date a typed text stands for under Format: invalid when none.
    static QDate readTypedDate(const QString &Text, const QString &Format);
    // The time of day a typed text stands for under Format: invalid when
    // none. The hour may be typed with one digit; a time shown with its
    // seconds may be typed without them, and one shown with AM and PM may
    // be typed on the 24-hour clock ("14:40").
    static QTime readTypedTime(const QString &Text, const QString &Format);
    // The user typed since the editor last showed or took a value.
    bool holdsTypedText() const { return m_typed; }
    // The typed text, when it is a value that exists, becomes the editor's
    // value (as Enter makes it); a blank text empties a field whose special
    // text stands for no value.
    void takeTypedValue();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void fixup(QString &input) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    QString textFromDateTime(const QDateTime &dateTime) const override;
    static bool leavesTheText(const QKeyEvent *event);
    // A key changed the text.
    virtual void textTyped() {}
    // The typed text was taken as the editor's value (null: a blank text),
    // whether or not the value changed.
    virtual void typedValueTaken(const QVariant &) {}
    // The value shown stands for no value (a blank text, or the special
    // text of the lowest value).
    bool showsNoValue() const;

private:
    // Puts the text as typed, the caret at Pos.
    void putTypedText(const QString &Text, int Pos);
    // A calendar opened over no value shows the present month.
    void calendarOnToday();
    QMetaType::Type m_kind;
    // The text is blank: the editor's value (its first one, 2000-01-01, or
    // the last shown) stands for nothing and is not shown.
    bool m_blank = false;
    bool m_refusing = false;
    bool m_abandoned = false;
    bool m_typed = false;
    // Leaving refused the text, to be said once the events in hand are done.
    bool m_refusalToTell = false;
};

// A date; an empty field shows blank, and Delete or Backspace on the whole
// date empties it. A typed date that does not exist (31/02/2026) is refused
// as TTypedDateTimeEdit says; the field keeps its stored date.
class TDBDateEdit : public TTypedDateTimeEdit {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }
    // True when the text is blank or a date that exists.
    bool typedDateExists() const { return typedValueExists(); }
    void stepBy(int steps) override;

protected:
    // Bound to a time of day instead (TDBTimeEdit).
    TDBDateEdit(QMetaType::Type Kind, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    // The record goes into edit at the first key, as with any field.
    void textTyped() override;
    void typedValueTaken(const QVariant &value) override;

private:
    void showField();
    void showNoDate();
    // Writes the value the editor took, or shows the field again when the
    // field refuses it.
    void writeTaken(const QVariant &value);
    TFieldDataLink m_link;
};

// A time of day, bound as the date editor is and typed in its display
// format (the user's short time format unless the screen sets another:
// "hh:mm AP" shows and reads "02:40 PM"). An empty field shows blank, and
// Delete or Backspace on the whole time, or a blank text, empties it. A
// typed time that does not exist (25:10) is refused as TTypedDateTimeEdit
// says; the field keeps its stored time.
class TDBTimeEdit : public TDBDateEdit {
    Q_OBJECT
public:
    explicit TDBTimeEdit(QWidget *parent = nullptr);
};

// A save of the record (DataSets: the datasets it writes) while an editor
// of it inside Root holds a text it refused is itself refused: the first
// such editor (a number or date that cannot be read, a lookup code its
// check refused) says why, takes the focus, and true is returned; nothing
// is to be stored. False when no editor holds such a text.
bool refuseSaveOverRefusedText(QWidget *Root, const QList<const db::DataSet *> &DataSets);
// Gives Editor the focus, showing the tab pages that hold it first.
void focusEditor(QWidget *Editor);

// An editor that starts out holding a prefix the user types on from (a
// number given by hand after its prefix): whenever it takes the focus, by
// Tab, a click or the program, while it holds only that prefix, nothing is
// selected and the caret stands after the prefix, so the first key extends
// it. Any other text is entered as usual (Tab selects it). An empty prefix
// gives the editor its usual behaviour back.
void setTypedPrefix(QLineEdit *Editor, const QString &Prefix);

// The message that refuses a typed date or time that does not exist.
QString notADateMessage(const QString &typed, const QString &format);
QString notATimeMessage(const QString &typed, const QString &format);

// A whole number with up and down buttons.
class TDBSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TDBSpinEdit(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }
    // A step (an arrow, Up or Down) is an edit of its own: a value its
    // field's handler replaced shows at once.
    void stepBy(int steps) override;

private:
    void showField();
    TFieldDataLink m_link;
};

// A picture held in a field (the bytes of an image file), shown scaled to
// the control; blank when the field is empty or holds no picture.
class TDBImage : public QLabel {
    Q_OBJECT
public:
    explicit TDBImage(QWidget *parent = nullptr);
    void setDataBinding(db::DataSet *dataSet, const QString &fieldName) { m_link.setDataBinding(dataSet, fieldName); }
    TFieldDataLink &dataLink() { return m_link; }
    // Writes the file's bytes into the field; false, and nothing written,
    // when the file cannot be read or holds no picture.
    bool loadFromFile(const QString &path);
    // Empties the field.
    void clearPicture();

signals:
    // A double click: the screen offers a picture file to load.
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showField();
    TFieldDataLink m_link;
    QPixmap m_picture;
};

} // namespace ui
