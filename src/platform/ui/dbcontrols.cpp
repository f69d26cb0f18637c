#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QTextCursor>
#include <QTimer>
#include <QPixmap>
#include <QDateEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace ui {

namespace {

// The key is the one that cancels the record's edit on the editor's screen
// (its Cancel command's key): it gives a typed text up rather than acting on
// it, so no editor refuses it.
bool cancelsTheRecord(const QKeyEvent *event, const QWidget *editor)
{
    const QKeySequence pressed(event->keyCombination());
    for (const QAction *a : editor->window()->findChildren<QAction *>()) {
        const QString name = a->objectName();
        if ((name == QLatin1String("acCancel") || name == QLatin1String("acCancelKey")) && a->isEnabled()
            && a->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

// The focus left an editor because the user moved it elsewhere in the
// window, not because another window (a message, a question, a pop-up)
// came up over it.
bool leftByTheUser(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

// --------------------------------------------------------- TFieldDataLink

TFieldDataLink::TFieldDataLink(QObject *control, std::function<void()> show) : QObject(control), m_show(std::move(show))
{
}

namespace {

// The pages that show their record when in front. Asked by every link at
// every change of its dataset, so a set rather than a property looked up by
// name on each ancestor. Widgets live on the GUI thread only.
QSet<const QWidget *> &pagesShowingRecordWhenInFront()
{
    static QSet<const QWidget *> pages;
    return pages;
}

// Brings the controls of a page that waited up to date as it comes to the
// front, before it is painted.
class PageInFront : public QObject {
public:
    explicit PageInFront(QWidget *page) : QObject(page), m_page(page)
    {
        pagesShowingRecordWhenInFront().insert(page);
        page->installEventFilter(this);
    }
    ~PageInFront() override { pagesShowingRecordWhenInFront().remove(m_page); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            for (TFieldDataLink *link : parent()->findChildren<TFieldDataLink *>())
                link->showIfWaiting();
            for (TButtonEdit *edit : parent()->findChildren<TButtonEdit *>())
                edit->showIfWaiting();
        }
        return false;
    }

private:
    const QWidget *m_page;
};

} // namespace

void showRecordWhenInFront(QWidget *Page)
{
    if (!Page || pagesShowingRecordWhenInFront().contains(Page))
        return;
    new PageInFront(Page);
}

bool waitsForItsPage(const QWidget *Control)
{
    const QSet<const QWidget *> &pages = pagesShowingRecordWhenInFront();
    if (pages.isEmpty())
        return false;
    for (const QWidget *w = Control; w; w = w->parentWidget())
        if (pages.contains(w)) {
            // A page that is a window of its own waits for it while the
            // screen it drops down from is shown.
            const QWidget *screen = w->isWindow() && w->parentWidget() ? w->parentWidget()->window() : w->window();
            return !w->isVisible() && screen->isVisible();
        }
    return false;
}

void TFieldDataLink::setDataBinding(db::DataSet *dataSet, const QString &fieldName)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    m_field = fieldName;
    if (dataSet) {
        const auto refresh = [this] {
            if (m_writing)
                return;
            if (waitsForItsPage(qobject_cast<const QWidget *>(parent())) && !(holdsTyping && holdsTyping()))
                m_stale = true;
            else
                show();
        };
        // An open with the controls on is followed at once by its current
        // row, which shows it.
        const auto opened = [this, refresh] {
            if (m_dataSet && m_dataSet->controlsDisabled())
                refresh();
        };
        m_connections << connect(dataSet, &db::DataSet::opened, this, opened)
                      << connect(dataSet, &db::DataSet::closed, this, refresh)
                      << connect(dataSet, &db::DataSet::currentRowChanged, this, refresh)
                      << connect(dataSet, &db::DataSet::rowChanged, this, refresh)
                      << connect(dataSet, &db::DataSet::dataChanged, this, refresh)
                      // A loop over the rows with the controls off (a list
                      // filled or ticked row by row) changes the state at
                      // every row: the control shows once, when they come
                      // back on.
                      << connect(dataSet, &db::DataSet::stateChanged, this, [this, refresh] {
                             if (!m_dataSet || !m_dataSet->controlsDisabled())
                                 refresh();
                         });
    }
    show();
}

db::DataSet *TFieldDataLink::dataSet() const
{
    return m_dataSet.data();
}

db::Field *TFieldDataLink::field() const
{
    if (!m_dataSet || !m_dataSet->isActive() || m_field.isEmpty() || m_dataSet->recNo() < 0)
        return nullptr;
    return m_dataSet->findField(m_field);
}

QString cleanTypedText(const QString &text, bool multiLine)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 || (multiLine && (u == u'\t' || u == u'\n' || u == u'\r')))
            clean += c;
    }
    return clean;
}

QVariant cleanTypedValue(const QVariant &value, const db::Field *field)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const bool memo = field && field->type() == db::FieldType::BlobText;
    return cleanTypedText(value.toString(), memo);
}

bool TFieldDataLink::write(const QVariant &typed)
{
    db::Field *f = field();
    if (!f)
        return false;
    QVariant value = cleanTypedValue(typed, f);
    if (entryHandler && !entersWhenLeft && !m_writing) {
        const QVariant have = f->value();
        if (value != have || value.isNull() != have.isNull()) {
            if (!m_dataSet->isEditing())
                m_dataSet->edit();
            if (!entryHandler(value)) {
                show();
                return true;
            }
            f = field();
            if (!f)
                return false;
        }
    }
    // Nothing to write: the field holds it (an empty text and no value are
    // one thing to the user).
    const QVariant have = f->value();
    const bool haveEmpty = !have.isValid() || have.isNull() || (have.typeId() == QMetaType::QString && have.toString().isEmpty());
    const bool wantEmpty = !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    if (haveEmpty && wantEmpty)
        return true;
    m_writing = true;
    m_refusal.clear();
    m_replaced = false;
    // A change of the field's own that its change handlers make while the
    // value is written (after the write's own change) replaces the value.
    int changes = 0;
    const QMetaObject::Connection counting
        = connect(m_dataSet, &db::DataSet::fieldChanged, this, [this, &changes](const QString &name) {
              if (name.compare(m_field, Qt::CaseInsensitive) == 0)
                  ++changes;
          });
    struct StopCounting {
        QMetaObject::Connection connection;
        ~StopCounting() { QObject::disconnect(connection); }
    } stopCounting{counting};
    try {
        if (!m_dataSet->isEditing())
            m_dataSet->edit();
        f = field();
        if (f)
            f->setValue(value);
        m_replaced = changes > 1;
    } catch (const db::ValueError &e) {
        m_writing = false;
        m_refusal = e.userMessage();
        return false;
    } catch (const db::UsageError &) {
        m_writing = false;
        return false;
    } catch (...) {
        m_writing = false;
        // The dataset refused the edit (a before-edit rule): show the field
        // as it is, then let the refusal reach the caller.
        show();
        throw;
    }
    m_writing = false;
    return f != nullptr;
}

void TFieldDataLink::enterTyped(const QVariant &Before)
{
    db::Field *f = field();
    if (!entryHandler || !f)
        return;
    const QVariant have = f->value();
    if (have == Before && have.isNull() == Before.isNull())
        return;
    QVariant value = have;
    const bool keep = entryHandler(value);
    f = field();
    if (!f)
        return;
    m_writing = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_writing};
    if (!keep)
        f->setValue(Before);
    else if (value != have || value.isNull() != have.isNull())
        f->setValue(value);
    m_writing = false;
    show();
}

int TFieldDataLink::columnLength() const
{
    if (!m_dataSet || !m_dataSet->isActive() || m_field.isEmpty())
        return 0;
    const db::Field *f = m_dataSet->findField(m_field);
    if (!f || (f->type() != db::FieldType::VarChar && f->type() != db::FieldType::Char))
        return 0;
    return qMax(0, f->def().size);
}

void TFieldDataLink::showIfReplaced()
{
    if (!m_replaced)
        return;
    m_replaced = false;
    show();
}

void TFieldDataLink::showIfWaiting()
{
    if (m_stale)
        show();
}

void TFieldDataLink::show()
{
    m_stale = false;
    if (!m_show)
        return;
    m_showing = true;
    m_show();
    m_showing = false;
}

// ------------------------------------------------------------------ TDBEdit

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent), m_link(this, [this] { showField(); })
{
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::textWasEdited);
    // Enter or leaving ends the edit: a value the field's handler replaced
    // while it was typed shows now.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!m_invalid)
            m_link.showIfReplaced();
    });
    m_link.holdsTyping = [this] { return m_invalid; };
}

void TDBEdit::showField()
{
    if (const int column = m_link.columnLength(); column > 0 && column < maxLength())
        setMaxLength(column);
    // What the user typed stays while it cannot be written: while they
    // type, and after they left it refused, until the record moves or the
    // edit it was typed into is cancelled.
    const db::DataSet *ds = m_link.dataSet();
    const bool editGivenUp = m_refusedWhileEditing && !(ds && ds->isEditing());
    if (m_invalid && !editGivenUp
        && (hasFocus() || (m_keepRefused && ds && ds->recNo() == m_refusedRow)))
        return;
    m_keepRefused = false;
    m_refusedWhileEditing = false;
    db::Field *f = m_link.field();
    QString text;
    if (f && !f->isNull()) {
        if (!displayMask.isEmpty() && !hasFocus() && db::isNumericType(f->type()))
            text = f->value().metaType() == QMetaType::fromType<db::Decimal>()
                       ? formatWithMask(f->value().value<db::Decimal>(), displayMask)
                       : formatWithMask(f->asDouble(), displayMask);
        else if (f->type() == db::FieldType::Numeric)
            text = localNumberText(f->value(), decimals);
        else if (decimals >= 0 && db::isNumericType(f->type()))
            text = QLocale().toString(f->asDouble(), 'f', decimals);
        else if (isReadOnly() && (f->type() == db::FieldType::Date || f->type() == db::FieldType::Time
                                  || f->type() == db::FieldType::Timestamp))
            // Shown only: in the company's format, as its grids and date
            // boxes show it (a typed date is read in the database's form).
            text = ui::displayText(f->value(), EditorProperties(), f->displayFormat);
        else
            text = f->asString();
    }
    if (text != this->text()) {
        const int cursor = cursorPosition();
        setText(text);
        if (hasFocus())
            setCursorPosition(qMin(cursor, int(text.size())));
    }
    markInvalid(false);
}

void TDBEdit::markInvalid(bool invalid)
{
    // Every show of the field clears the mark; only a change touches the
    // property and the style sheet, each of which polishes the editor again.
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    setProperty("invalidValue", invalid);
    setStyleSheet(invalid ? QStringLiteral("background-color: #ffd8d8;") : QString());
}

void TDBEdit::textWasEdited(const QString &text)
{
    db::Field *f = m_link.field();
    if (!f)
        return;
    if (!m_typing) {
        m_typing = true;
        m_valueAtEntry = f->value();
    }
    m_keepRefused = false;
    m_refusalTold = false;
    QVariant value = text;
    bool read = true;
    // Why a text that is not read is refused, when more can be said than
    // that it is no number.
    QString why;
    if (!displayMask.isEmpty() && db::isNumericType(f->type()) && f->type() != db::FieldType::Numeric) {
        // An amount (the edit shows money) in a column that is no exact
        // number is held to the money type all the same.
        db::Decimal amount;
        switch (readTypedAmount(text, kMoneyScale, &amount)) {
        case TypedAmount::Read: value = QVariant::fromValue(amount); break;
        case TypedAmount::Empty: value = QVariant(); break;
        case TypedAmount::NotANumber: read = false; break;
        case TypedAmount::TooLarge:
            read = false;
            why = tooLargeMessage(text);
            break;
        }
    } else if (db::isNumericType(f->type())) {
        read = readTypedNumber(text, f->type(), &value);
    } else if (f->type() == db::FieldType::Time && !text.trimmed().isEmpty()) {
        // Read as a clock shows it: "24:00" is no time of the day either,
        // and is never written as midnight.
        QTime time;
        for (const QString &format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")})
            if (!time.isValid())
                time = QTime::fromString(text.trimmed(), format);
        read = time.isValid();
        if (read)
            value = time;
        else
            why = db::ValueError(QString(), db::ValueError::Expected::Time, text).userMessage();
    }
    if (read && m_link.write(value)) {
        markInvalid(false);
        return;
    }
    // Read under the user's locale and taken by the field, or not written
    // at all: the field goes back to what it held before the typing began,
    // so a save meanwhile stores nothing of it, and leaving the editor says
    // why (a text that is no number, a number too large for the field).
    markInvalid(true);
    const QString refusal = read ? m_link.refusal() : why;
    if (!db::sameValue(f->value(), m_valueAtEntry))
        m_link.write(m_valueAtEntry);
    // The record is in edit all the same, as with any key typed: the text
    // can be given up with Cancel or Escape, and leaving it is asked about.
    if (db::DataSet *ds = m_link.dataSet(); ds && !ds->isEditing()) {
        try {
            ds->edit();
        } catch (const db::UsageError &) {
        }
    }
    m_link.keepRefusal(refusal);
    m_refusedRow = m_link.dataSet()->recNo();
    m_refusedWhileEditing = m_link.dataSet()->isEditing();
}

QString TDBEdit::refusedTextMessage() const
{
    if (!m_invalid)
        return QString();
    return m_link.refusal().isEmpty() ? typedNumberRefusal(text()) : m_link.refusal();
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The plain number to type over, not the masked amount.
    if (!displayMask.isEmpty() && !m_invalid)
        showField();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !m_invalid || event->modifiers() != Qt::NoModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    m_refusalToTell = false;
    m_refusalTold = false;
    m_keepRefused = false;
    m_refusedWhileEditing = true;
    m_invalid = true;
    db::DataSet *ds = m_link.dataSet();
    if (ds && ds->state() == db::DataSetState::Edit && !ds->isModified())
        ds->cancel();
    // Shown again whether or not the edit was left.
    m_invalid = false;
    setProperty("invalidValue", false);
    setStyleSheet(QString());
    m_link.keepRefusal(QString());
    showField();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_typing && !m_invalid && m_link.entersWhenLeft)
        m_link.enterTyped(m_valueAtEntry);
    m_typing = false;
    if (!m_invalid) {
        if (!displayMask.isEmpty())
            showField();
        return;
    }
    db::Field *f = m_link.field();
    // A number, or a date or time the field could not read ("25:61").
    if (f && (db::isNumericType(f->type()) || !m_link.refusal().isEmpty())) {
        // The typed text stays for the user to put right.
        m_keepRefused = true;
        m_refusedRow = m_link.dataSet() ? m_link.dataSet()->recNo() : -1;
        // Said once: not again for the same text, and not because a window
        // came up over the screen (a question of the command the user
        // chose), which is no leaving of the field.
        if (m_refusalTold || !leftByTheUser(event))
            return;
        const QString refusal = refusedTextMessage();
        m_refusalToTell = true;
        QTimer::singleShot(0, this, [this, refusal] {
            // Told already by a save it refused meanwhile.
            if (!m_refusalToTell)
                return;
            m_refusalToTell = false;
            // The command the user left it for asks its own question: that
            // question alone is shown, and the save still says why.
            if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            m_refusalTold = true;
            messageBox(refusal, MsgKind::Error, BtnOK);
        });
        return;
    }
    markInvalid(false);
    showField();
}

// -------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), m_link(this, [this] { showField(); })
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        db::Field *f = m_link.field();
        if (!f) {
            showField();
            return;
        }
        const bool text = f->type() == db::FieldType::VarChar || f->type() == db::FieldType::Char;
        const QVariant value = text ? QVariant(checked ? QStringLiteral("T") : QStringLiteral("F")) : QVariant(checked ? 1 : 0);
        if (m_link.write(value)) {
            // A click is a whole edit: what a handler made of it shows.
            m_link.showIfReplaced();
            emit valueChanged(checked);
        } else
            showField();
    });
}

void TDBCheckBox::showField()
{
    db::Field *f = m_link.field();
    setChecked(f && f->asBool());
}

// -------------------------------------------------------------- TDBComboBox

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent), m_link(this, [this] { showField(); })
{
    connect(this, &QComboBox::textActivated, this, &TDBComboBox::userChose);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_link.showing() && isEditable() && hasFocus())
            userChose(text);
    });
}

void TDBComboBox::setValues(const QStringList &values)
{
    // The same list again (a screen sets it for every record it shows)
    // changes nothing.
    if (count() == values.size()) {
        bool same = true;
        for (int i = 0; same && i < count(); ++i)
            same = itemText(i) == values.at(i);
        if (same)
            return;
    }
    {
        const QSignalBlocker block(this);
        clear();
        addItems(values);
    }
    m_link.show();
}

void TDBComboBox::showField()
{
    if (const int column = m_link.columnLength(); column > 0 && lineEdit() && column < lineEdit()->maxLength())
        lineEdit()->setMaxLength(column);
    db::Field *f = m_link.field();
    const QString value = f ? f->asString() : QString();
    const QSignalBlocker block(this);
    int i = findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 && !value.isEmpty()) {
        // A stored value that the list no longer offers still shows.
        addItem(value);
        i = count() - 1;
    }
    if (isEditable())
        setEditText(value);
    setCurrentIndex(value.isEmpty() ? -1 : i);
}

void TDBComboBox::userChose(const QString &text)
{
    if (m_link.showing())
        return;
    if (m_link.write(text)) {
        // A value picked is a whole edit; a text typed ends when the box is
        // left.
        if (!isEditable() || !hasFocus())
            m_link.showIfReplaced();
        emit valueChanged(text);
    } else
        showField();
}

// ------------------------------------------------------------------ TDBMemo

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(this, [this] { showField(); })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_link.showing())
            return;
        // A memo over a text column takes no more than the column holds,
        // typed or pasted: what goes past it is taken back where it was put
        // (just before the cursor), and the shortened text is written then.
        const int column = m_link.columnLength();
        const QString text = toPlainText();
        if (column > 0 && text.size() > column) {
            QTextCursor cursor = textCursor();
            const int over = int(text.size()) - column;
            const int end = cursor.position() >= over ? cursor.position() : int(text.size());
            cursor.setPosition(end - over);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            return;
        }
        m_link.write(text);
    });
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (leftByTheUser(event))
        m_link.showIfReplaced();
}

void TDBMemo::showField()
{
    db::Field *f = m_link.field();
    const QString text = f ? f->asString() : QString();
    if (text != toPlainText())
        setPlainText(text);
}

// ------------------------------------------------------- TTypedDateTimeEdit

namespace {

QVariant firstValueOf(QMetaType::Type kind)
{
    switch (kind) {
    case QMetaType::QTime: return QTime(0, 0);
    case QMetaType::QDate: return QDate(2000, 1, 1);
    default: return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    }
}

} // namespace

TTypedDateTimeEdit::TTypedDateTimeEdit(QMetaType::Type Kind, QWidget *parent)
    : QDateTimeEdit(firstValueOf(Kind), Kind, parent), m_kind(Kind)
{
    // The typed text is read when the user leaves the field or presses
    // Enter, not at every key: half-typed values are never written.
    setKeyboardTracking(false);
    // A value picked from the calendar ends a blank text: shown at once (the
    // editor painted its text before it told of the change).
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (!m_blank)
            return;
        m_blank = false;
        setTypedText(textFromDateTime(value));
    });
}

QString TTypedDateTimeEdit::typingFormat(const QString &Format, QMetaType::Type Kind)
{
    const auto digitsOnly = [](const QString &f) {
        for (const QChar c : f)
            if (c.isLetter() && !QStringLiteral("dMyhHms").contains(c))
                return false;
        return !f.contains(QLatin1String("ddd")) && !f.contains(QLatin1String("MMM"));
    };
    QString f = Format.trimmed();
    if (f.isEmpty() || !digitsOnly(f))
        f = Kind == QMetaType::QTime ? QStringLiteral("HH:mm")
            : Kind == QMetaType::QDate ? QStringLiteral("dd/MM/yyyy")
                                       : QStringLiteral("dd/MM/yyyy HH:mm");
    // Each number as many digits as it can have, so that a digit typed
    // over the text always has its place.
    QString out;
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        int run = 1;
        while (i + run < f.size() && f.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('y'))
            out += QStringLiteral("yyyy");
        else if (QStringLiteral("dMhHms").contains(c))
            out += QString(2, c == QLatin1Char('h') ? QLatin1Char('H') : c);
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

// Enter and the function keys of the screens' commands (F6 saves) act on
// what the field holds: with a value that does not exist they are refused.
bool TTypedDateTimeEdit::leavesTheText(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

bool TTypedDateTimeEdit::event(QEvent *event)
{
    // A command's shortcut would run before the field is read: the key comes
    // here instead while the typed value does not exist.
    if (event->type() == QEvent::ShortcutOverride && leavesTheText(static_cast<QKeyEvent *>(event))
        && !cancelsTheRecord(static_cast<QKeyEvent *>(event), this)) {
        if (!typedValueExists()) {
            event->accept();
            return true;
        }
        // The command (F6 saves) acts on the value as typed.
        takeTypedValue();
    }
    return QDateTimeEdit::event(event);
}

QDate TTypedDateTimeEdit::readTypedDate(const QString &Text, const QString &Format)
{
    const QString text = Text.simplified();
    if (text.isEmpty())
        return {};
    // A format of a two-digit year would read it in the 1900s: its numbers
    // are read below instead.
    const bool twoDigitYear = !Format.contains(QLatin1String("yyyy"));
    for (const QString &format : {Format, QString(Format).replace(QLatin1String("MMMM"), QLatin1String("MMM"))}) {
        if (twoDigitYear && !format.contains(QLatin1String("MMM")))
            break;
        QDate d = QDate::fromString(text, format);
        if (!d.isValid())
            d = QLocale().toDate(text, format);
        if (d.isValid())
            return d;
    }
    // By its numbers: day, month and year in the order the format has them.
    QList<QChar> order;
    for (const QChar c : Format)
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order << c;
    if (order.size() != 3)
        order = {QLatin1Char('d'), QLatin1Char('M'), QLatin1Char('y')};
    QStringList parts;
    QString run;
    for (const QChar c : text) {
        if (c.isLetter())
            return {};
        if (c.isDigit()) {
            run += c;
            continue;
        }
        if (!run.isEmpty())
            parts << run;
        run.clear();
    }
    if (!run.isEmpty())
        parts << run;
    if (parts.size() == 1) {
        // Digits only: two for the day and the month, four or two for the
        // year.
        const QString digits = parts.first();
        if (digits.size() != 8 && digits.size() != 6)
            return {};
        const int yearDigits = digits.size() == 8 ? 4 : 2;
        parts.clear();
        int at = 0;
        for (const QChar c : std::as_const(order)) {
            const int n = c == QLatin1Char('y') ? yearDigits : 2;
            parts << digits.mid(at, n);
            at += n;
        }
    }
    if (parts.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &part = parts.at(i);
        const int value = part.toInt();
        if (order.at(i) == QLatin1Char('y')) {
            if (part.size() == 4)
                year = value;
            else if (part.size() == 2) {
                // A two-digit year is the one nearest to now, no more than
                // fifty years ahead.
                year = 2000 + value;
                if (year > QDate::currentDate().year() + 50)
                    year -= 100;
            } else
                return {};
        } else {
            if (part.size() > 2)
                return {};
            (order.at(i) == QLatin1Char('d') ? day : month) = value;
        }
    }
    const QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

QTime TTypedDateTimeEdit::readTypedTime(const QString &Text, const QString &Format)
{
    const QString text = Text.simplified();
    if (text.isEmpty())
        return {};
    QStringList formats{Format};
    // A time shown with its seconds is typed as hours and minutes.
    if (Format.contains(QLatin1String(":ss")))
        formats << QString(Format).remove(QLatin1String(":ss"));
    // The hour as one digit or two ("2:40 PM", "02:40 PM").
    for (int i = 0, n = int(formats.size()); i < n; ++i)
        if (formats.at(i).contains(QLatin1String("hh")) || formats.at(i).contains(QLatin1String("HH")))
            formats << QString(formats.at(i)).replace(QLatin1String("hh"), QLatin1String("h"))
                           .replace(QLatin1String("HH"), QLatin1String("H"));
    // Shown with AM and PM, it may still be typed on the 24-hour clock.
    if (Format.contains(QLatin1String("ap"), Qt::CaseInsensitive))
        formats << QStringLiteral("H:mm") << QStringLiteral("H:mm:ss");
    for (const QString &f : std::as_const(formats)) {
        QTime t = QTime::fromString(text, f);
        if (!t.isValid())
            t = QLocale().toTime(text, f);
        if (t.isValid())
            return t;
    }
    return {};
}

QVariant TTypedDateTimeEdit::typedValue() const
{
    const QString text = lineEdit()->text().trimmed();
    if (text.isEmpty())
        return QVariant();
    const QString format = displayFormat();
    switch (m_kind) {
    case QMetaType::QDate: {
        const QDate d = readTypedDate(text, format);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime t = readTypedTime(text, format);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    default: {
        const QDateTime dt = QDateTime::fromString(text, format);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
}

bool TTypedDateTimeEdit::typedValueExists() const
{
    return lineEdit()->text().trimmed().isEmpty() || typedValue().isValid();
}

void TTypedDateTimeEdit::setTypedText(const QString &Text)
{
    m_typed = false;
    m_blank = Text.trimmed().isEmpty();
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(Text);
}

void TTypedDateTimeEdit::setTypedValue(const QVariant &Value)
{
    m_typed = false;
    if (!Value.isValid() || Value.isNull()) {
        setTypedText(QString());
        return;
    }
    m_blank = false;
    if (m_kind == QMetaType::QTime)
        setTime(Value.toTime());
    else if (m_kind == QMetaType::QDate)
        setDate(Value.toDate());
    else
        setDateTime(Value.toDateTime());
}

void TTypedDateTimeEdit::stepBy(int steps)
{
    if (!m_blank) {
        QDateTimeEdit::stepBy(steps);
        return;
    }
    m_blank = false;
    const QDateTime now = QDateTime::currentDateTime();
    setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
}

QString TTypedDateTimeEdit::textFromDateTime(const QDateTime &dateTime) const
{
    // The editor paints its value over the text when it is shown, gets or
    // loses the focus: a blank text stays blank.
    return m_blank ? QString() : QDateTimeEdit::textFromDateTime(dateTime);
}

QString TTypedDateTimeEdit::refusalMessage() const
{
    const QString typed = lineEdit()->text().trimmed();
    return m_kind == QMetaType::QTime ? notATimeMessage(typed, displayFormat()) : notADateMessage(typed, displayFormat());
}

bool TTypedDateTimeEdit::acceptTypedValue()
{
    m_refusalToTell = false;
    if (m_refusing || m_abandoned || typedValueExists())
        return true;
    m_refusing = true;
    const QString typed = lineEdit()->text();
    messageBox(refusalMessage(), MsgKind::Warning, BtnOK);
    // The user gets back what was typed, to mend it.
    setFocus();
    if (lineEdit()->text() != typed) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(typed);
    }
    m_refusing = false;
    return false;
}

void TTypedDateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (leavesTheText(event)) {
        if (!acceptTypedValue())
            return;
        // Read here: the platform would read only its own display format.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            takeTypedValue();
        QDateTimeEdit::keyPressEvent(event);
        calendarOnToday();
        return;
    }
    QLineEdit *edit = lineEdit();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        QString typed = edit->text();
        int start = edit->cursorPosition();
        int removed = 0;
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            removed = int(edit->selectedText().size());
        } else if (key == Qt::Key_Backspace && start > 0) {
            --start;
            removed = 1;
        } else if (key == Qt::Key_Delete && start < typed.size()) {
            removed = 1;
        }
        if (removed) {
            typed.remove(start, removed);
            putTypedText(typed, start);
        }
        return;
    }
    if (plain && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)) {
        // The caret moves through the text, not from part to part.
        QCoreApplication::sendEvent(edit, event);
        return;
    }
    const QString text = event->text();
    if (plain && text.size() == 1 && text.at(0).isPrint()) {
        const QChar c = text.at(0);
        const QString format = displayFormat();
        // Letters only where the format names the month, or those of AM
        // and PM where it shows them; separators of dates and times, or of
        // the format.
        const QString amPmLetters = locale().amText() + locale().pmText() + QStringLiteral("AMP");
        const bool amPm = format.contains(QLatin1String("ap"), Qt::CaseInsensitive)
                          && amPmLetters.contains(c, Qt::CaseInsensitive);
        const bool taken = c.isDigit() || (c.isLetter() && (format.contains(QLatin1String("MMM")) || amPm))
            || (!c.isLetterOrNumber() && (QStringLiteral("/.-: ").contains(c) || format.contains(c)));
        if (!taken)
            return;
        QString typed = edit->text();
        int start = edit->cursorPosition();
        int replaced = 0;
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            replaced = int(edit->selectedText().size());
        } else if (typed.trimmed().isEmpty()) {
            start = 0;
            replaced = int(typed.size());
        } else if (start < typed.size()) {
            // A complete text is typed over, as in a masked field: a digit
            // over a digit (stepping over a separator), a separator over its
            // own.
            const QString widest = locale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), format);
            if (typed.size() >= widest.size()) {
                if (c.isDigit() && !typed.at(start).isDigit() && start + 1 < typed.size()
                    && typed.at(start + 1).isDigit())
                    ++start;
                if (c.isDigit() == typed.at(start).isDigit() && c.isLetter() == typed.at(start).isLetter())
                    replaced = 1;
            }
        }
        typed.replace(start, replaced, QString(c));
        if (typed.size() > 40)
            return;
        putTypedText(typed, start + 1);
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TTypedDateTimeEdit::putTypedText(const QString &Text, int Pos)
{
    // The editor reads the text when the user leaves or presses Enter; told
    // of each key it would paint its last value over a text that is no value
    // yet.
    {
        const QSignalBlocker quiet(lineEdit());
        m_blank = Text.trimmed().isEmpty();
        lineEdit()->setText(Text);
        lineEdit()->setCursorPosition(qBound(0, Pos, int(Text.size())));
    }
    m_typed = true;
    textTyped();
}

bool TTypedDateTimeEdit::showsNoValue() const
{
    return m_blank || (!specialValueText().isEmpty() && dateTime() == minimumDateTime());
}

void TTypedDateTimeEdit::calendarOnToday()
{
    QCalendarWidget *calendar = calendarPopup() ? calendarWidget() : nullptr;
    if (!calendar || !calendar->isVisible() || !showsNoValue())
        return;
    const QDate today = QDate::currentDate();
    calendar->setCurrentPage(today.year(), today.month());
    // The keys move from today as well. Quietly: the popup takes a changed
    // selection as a picked date, and a blank field only looked at stays
    // blank.
    const QSignalBlocker quiet(calendar);
    calendar->setSelectedDate(today);
}

void TTypedDateTimeEdit::mousePressEvent(QMouseEvent *event)
{
    QDateTimeEdit::mousePressEvent(event);
    calendarOnToday();
}

void TTypedDateTimeEdit::focusInEvent(QFocusEvent *event)
{
    // The platform paints its value over the text as the focus comes back:
    // what the user typed stays (a refused date given back to be mended).
    const QString typed = lineEdit()->text();
    QDateTimeEdit::focusInEvent(event);
    if (m_typed && lineEdit()->text() != typed) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(typed);
    }
    // Entered with Tab, the whole text is typed over, not its first part.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        lineEdit()->selectAll();
}

void TTypedDateTimeEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving with a value that does not exist would have the editor fix it
    // up into another one: refused instead, and the stored value stays. It
    // is said once the events in hand are done: a save clicked meanwhile
    // says it instead.
    if (!m_refusing && !m_abandoned && !typedValueExists()) {
        // A window that came up over the screen (the question of a command)
        // is no leaving of the field: the text stays, to be refused when the
        // user leaves it or saves.
        if (!leftByTheUser(event))
            return;
        m_refusalToTell = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_refusalToTell)
                return;
            m_refusalToTell = false;
            // Left for a command that asks its own question: that question
            // alone is shown.
            if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            acceptTypedValue();
        });
        return;
    }
    // Typed text is not read at each key: leaving takes it as Enter does.
    takeTypedValue();
    QDateTimeEdit::focusOutEvent(event);
}

bool TTypedDateTimeEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field, as it leaves any edit: the text is typed whole,
    // not walked through part by part.
    return QWidget::focusNextPrevChild(next);
}

void TTypedDateTimeEdit::takeTypedValue()
{
    if (m_abandoned || !typedValueExists())
        return;
    const QVariant value = typedValue();
    const bool typed = m_typed;
    m_typed = false;
    if (!value.isValid()) {
        if (!specialValueText().isEmpty())
            setDateTime(minimumDateTime());
        if (typed)
            typedValueTaken(QVariant());
        return;
    }
    m_blank = false;
    if (m_kind == QMetaType::QTime)
        setTime(value.toTime());
    else if (m_kind == QMetaType::QDate)
        setDate(value.toDate());
    else
        setDateTime(value.toDateTime());
    // Shown in the display format, also when the value was the editor's
    // already ("15032025" for the date it held).
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    // Only what the user typed is written: a text passed through unread
    // (a time shown to the minute) leaves the field as it is.
    if (typed)
        typedValueTaken(value);
}

void TTypedDateTimeEdit::fixup(QString &) const
{
}

QValidator::State TTypedDateTimeEdit::validate(QString &input, int &) const
{
    // The platform's own check would mend an impossible day (31/02 becomes
    // 28/02) and knows only its display format: what the user types is kept
    // as typed and read here, and refused with a message when it is no
    // value rather than silently changed into another.
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QValidator::Intermediate;
    const QString format = displayFormat();
    bool read = false;
    switch (m_kind) {
    case QMetaType::QDate: read = readTypedDate(text, format).isValid(); break;
    case QMetaType::QTime: read = readTypedTime(text, format).isValid(); break;
    default: read = QDateTime::fromString(text, format).isValid(); break;
    }
    return read ? QValidator::Acceptable : QValidator::Intermediate;
}

// -------------------------------------------------------------- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget *parent) : TDBDateEdit(QMetaType::QDate, parent)
{
}

TDBDateEdit::TDBDateEdit(QMetaType::Type Kind, QWidget *parent)
    : TTypedDateTimeEdit(Kind, parent), m_link(this, [this] { showField(); })
{
    m_link.holdsTyping = [this] { return !typedValueExists(); };
    if (Kind == QMetaType::QTime) {
        // Every time of day is a value (midnight too): none is set aside
        // for no time. What the user types or steps to is written as it is
        // taken (typedValueTaken, stepBy).
        setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
        return;
    }
    setCalendarPopup(true);
    // The lowest date stands for no date and shows blank.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    connect(this, &QDateTimeEdit::dateChanged, this, [this](const QDate &d) {
        if (m_link.showing())
            return;
        // The value arrives as the typing ends (or from the calendar).
        if (m_link.write(d == minimumDate() ? QVariant() : QVariant(d.startOfDay())))
            m_link.showIfReplaced();
        else
            showField();
    });
}

void TDBDateEdit::showField()
{
    // What the user is typing stays while the record is in edit (the edit
    // its first key began); a cancel or a save shows the field again.
    const db::DataSet *ds = m_link.dataSet();
    if (holdsTypedText() && ds && ds->isEditing())
        return;
    db::Field *f = m_link.field();
    if (kind() == QMetaType::QTime) {
        const QTime value = f && !f->isNull() ? f->value().toTime() : QTime();
        if (value.isValid())
            setTypedValue(value);
        else
            setTypedText(QString());
        return;
    }
    const QDateTime value = f && !f->isNull() ? f->asDateTime() : QDateTime();
    if (value.isValid())
        setTypedValue(value.date());
    else
        showNoDate();
}

void TDBDateEdit::writeTaken(const QVariant &value)
{
    if (m_link.showing())
        return;
    if (m_link.write(value))
        m_link.showIfReplaced();
    else
        showField();
}

void TDBDateEdit::typedValueTaken(const QVariant &value)
{
    // A date is written as the editor's date changes (typed or picked).
    if (kind() == QMetaType::QTime)
        writeTaken(value);
}

void TDBDateEdit::stepBy(int steps)
{
    TTypedDateTimeEdit::stepBy(steps);
    if (kind() == QMetaType::QTime)
        writeTaken(time());
}

void TDBDateEdit::showNoDate()
{
    if (kind() == QMetaType::QTime) {
        setTypedText(QString());
        writeTaken(QVariant());
        return;
    }
    // The lowest date stands for none (a change to it writes none); the
    // text is blank, never that date, which the platform shows in place of
    // its special text once a part of the date has been stepped.
    setDate(minimumDate());
    setTypedText(QString());
}

void TDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool erase = (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The whole date erased, or a key that erases in a field already
    // empty: no date, at once.
    if (erase && (lineEdit()->selectedText() == lineEdit()->text() || lineEdit()->text().trimmed().isEmpty())) {
        showNoDate();
        return;
    }
    TTypedDateTimeEdit::keyPressEvent(event);
}

TDBTimeEdit::TDBTimeEdit(QWidget *parent) : TDBDateEdit(QMetaType::QTime, parent)
{
}

void TDBDateEdit::textTyped()
{
    db::DataSet *ds = m_link.dataSet();
    if (!ds || !m_link.field() || ds->isEditing())
        return;
    try {
        ds->edit();
    } catch (const db::UsageError &) {
        // A dataset that takes no edit: the text is refused when read.
    }
}

// ------------------------------------------------ a prefix typed on from

namespace {

class TypedPrefixKeeper final : public QObject {
public:
    TypedPrefixKeeper(QLineEdit *Editor) : QObject(Editor), m_editor(Editor) { Editor->installEventFilter(this); }
    QString prefix;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_editor || prefix.isEmpty())
            return false;
        if (event->type() == QEvent::FocusOut)
            m_focusedByPress = false;
        const bool focusIn = event->type() == QEvent::FocusIn;
        // The press that gave the focus places the caret where it lands:
        // it is put back after the prefix once the press is done.
        const bool pressAfterFocus = event->type() == QEvent::MouseButtonPress && m_focusedByPress;
        if (!focusIn && !pressAfterFocus)
            return false;
        // The editor's own handling first (Tab selects the whole text).
        static_cast<QObject *>(m_editor)->event(event);
        m_focusedByPress = focusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        if (m_editor->text() == prefix) {
            m_editor->deselect();
            m_editor->setCursorPosition(int(prefix.size()));
        }
        return true;
    }

private:
    QLineEdit *m_editor;
    bool m_focusedByPress = false;
};

} // namespace

void setTypedPrefix(QLineEdit *Editor, const QString &Prefix)
{
    if (!Editor)
        return;
    // The keeper has no meta-object of its own: it is told from the
    // editor's other children by its type.
    TypedPrefixKeeper *keeper = nullptr;
    for (QObject *child : Editor->children())
        if (!keeper)
            keeper = dynamic_cast<TypedPrefixKeeper *>(child);
    if (!keeper)
        keeper = new TypedPrefixKeeper(Editor);
    keeper->prefix = Prefix;
}

// ------------------------------------------------ refused text at a save

void focusEditor(QWidget *Editor)
{
    if (!Editor)
        return;
    // The tab pages that hold it come to the front, outermost first. The
    // screen's own page control is left alone: a save refused as its page
    // is left turns it back itself.
    QList<QPair<QTabWidget *, QWidget *>> pages;
    for (QWidget *w = Editor; w && !w->isWindow(); w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
                tabs && tabs->objectName() != QLatin1String("pcMaster"))
                pages.prepend({tabs, w});
    for (const auto &[tabs, page] : std::as_const(pages))
        tabs->setCurrentWidget(page);
    const auto focus = [Editor] {
        Editor->setFocus(Qt::OtherFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(Editor))
            line->selectAll();
        else if (auto *typed = qobject_cast<QAbstractSpinBox *>(Editor))
            typed->selectAll();
    };
    focus();
    // Once the screen has turned back to the page that holds it.
    QTimer::singleShot(0, Editor, focus);
}

bool refuseSaveOverRefusedText(QWidget *Root, const QList<const db::DataSet *> &DataSets)
{
    if (!Root)
        return false;
    const auto ofTheRecord = [&DataSets](const db::DataSet *ds) { return ds && DataSets.contains(ds); };
    for (QWidget *w : Root->findChildren<QWidget *>()) {
        QString message;
        if (auto *edit = qobject_cast<TDBEdit *>(w)) {
            if (ofTheRecord(edit->dataLink().dataSet()))
                message = edit->refusedTextMessage();
        } else if (auto *date = qobject_cast<TDBDateEdit *>(w)) {
            if (ofTheRecord(date->dataLink().dataSet()) && !date->typedTextAbandoned()) {
                if (!date->typedValueExists()) {
                    message = date->refusalMessage();
                    date->refusalSaid();
                }
                else if (date->holdsTypedText())
                    // A date typed and saved without leaving the field is
                    // saved as typed.
                    date->takeTypedValue();
            }
        } else if (auto *lookup = qobject_cast<TButtonEdit *>(w)) {
            // Its check says why, as leaving it would; a code it accepts
            // now is written and the save goes on.
            if (lookup->isDataBound() && ofTheRecord(lookup->dataSet()) && lookup->isModified()
                && !lookup->buttonRunning() && !lookup->containerView() && !lookup->validateText()) {
                focusEditor(lookup);
                return true;
            }
        }
        if (message.isEmpty())
            continue;
        if (auto *edit = qobject_cast<TDBEdit *>(w)) {
            edit->m_refusalToTell = false;
            edit->m_refusalTold = true;
        }
        messageBox(message, qobject_cast<TDBDateEdit *>(w) ? MsgKind::Warning : MsgKind::Error, BtnOK);
        focusEditor(w);
        return true;
    }
    return false;
}

QString notADateMessage(const QString &typed, const QString &format)
{
    return QStringLiteral("%1 is not a valid date. Please enter a date that exists, as %2.").arg(typed, format.toLower());
}

QString notATimeMessage(const QString &typed, const QString &format)
{
    return QStringLiteral("%1 is not a valid time. Please enter a time that exists, as %2.").arg(typed, format.toLower());
}

// -------------------------------------------------------------- TDBSpinEdit

TDBSpinEdit::TDBSpinEdit(QWidget *parent) : QSpinBox(parent), m_link(this, [this] { showField(); })
{
    setRange(-999999999, 999999999);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_link.showing())
            return;
        if (!m_link.write(v))
            showField();
        else if (!hasFocus())
            m_link.showIfReplaced();
    });
    // Typed digits are written at each key; the edit ends with Enter or
    // leaving, and a value the field's handler replaced shows then.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { m_link.showIfReplaced(); });
}

void TDBSpinEdit::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    m_link.showIfReplaced();
}

void TDBSpinEdit::showField()
{
    db::Field *f = m_link.field();
    setValue(f ? f->asInt() : 0);
}

// ----------------------------------------------------------------- TDBImage

TDBImage::TDBImage(QWidget *parent) : QLabel(parent), m_link(this, [this] { showField(); })
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(64, 64);
    // The picture follows the control's size, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

bool TDBImage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QPixmap picture;
    if (!picture.loadFromData(bytes))
        return false;
    return m_link.write(bytes);
}

void TDBImage::clearPicture()
{
    m_link.write(QVariant());
    showField();
}

void TDBImage::showField()
{
    db::Field *f = m_link.field();
    m_picture = QPixmap();
    if (f && !f->isNull())
        m_picture.loadFromData(f->value().toByteArray());
    if (m_picture.isNull())
        clear();
    else
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDBImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void TDBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_picture.isNull())
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace ui
