// The widget bridge and AddFormToScript.

#include "forms.h"

#include "classlib.h"
#include "graphics.h"
#include "platform/script/interpreter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>

namespace script {

namespace classlib {

namespace {

using Args = std::vector<Value>;

// Unchecked, for speed and brevity: it holds because the accessors below are registered on the
// class bound to QWidget's meta-object.
QWidget *widget(QObject *o) { return static_cast<QWidget *>(o); }

// Raised when the member name is known to the bridge but this kind of control lacks it, such as
// Checked on an edit. Being noreturn, it lets callers carry on without a return of their own.
[[noreturn]] void noProperty(const QObject *o, const QString &member)
{
    throw ValueError(QStringLiteral("'%1' has no property '%2'").arg(o->objectName(), member));
}

// Also true for classes derived from T, so a check box or push button counts as a QAbstractButton.
template <typename T> bool is(const QObject *o) { return qobject_cast<const T *>(o) != nullptr; }

// The member names read and written as a Qt property, in the scripts'
// spelling.
const char *const kAliased[] = {"Caption", "Text", "Visible", "Enabled", "Hint", "Checked", "ItemIndex",
                                "ActivePageIndex", "ReadOnly"};

// The Qt property is looked up on each read from the object's actual class, because one registered
// member serves every kind of control.
Value readAliased(QObject *o, const QString &member)
{
    const QByteArray p = qtPropertyFor(o, member);
    if (p.isEmpty())
        noProperty(o, member);
    // QWidget::isVisible is false for a child as long as its form is not shown. Testing isHidden
    // instead gives True for a control that was not hidden on a form still being prepared.
    if (member.compare(QLatin1String("Visible"), Qt::CaseInsensitive) == 0)
        return Value(!widget(o)->isHidden());  // what the script set, shown or not yet
    return Value::fromVariant(o->property(p.constData()));
}

// The script value is converted to the type the Qt property declares, not to the type the value
// happens to have, so an integer written to Caption becomes text.
void writeAliased(QObject *o, const QString &member, const Value &v)
{
    const QByteArray p = qtPropertyFor(o, member);
    if (p.isEmpty())
        noProperty(o, member);
    const QMetaObject *meta = o->metaObject();
    const QMetaProperty prop = meta->property(meta->indexOfProperty(p.constData()));
    const FormatSettings &fs = currentFormatSettings();
    QVariant value;
    // Text and integers are converted with the current format settings. Types other than these
    // three are left to Qt's own conversion in write().
    switch (prop.metaType().id()) {
    case QMetaType::QString: value = v.toText(fs); break;
    case QMetaType::Bool: value = v.toBoolean(); break;
    case QMetaType::Int: value = int(v.toInteger(fs)); break;
    default: value = v.toVariant(); break;
    }
    // QMetaProperty::write returns false when the value cannot be converted or the property cannot
    // be written; the script gets an error instead of a silent no-op.
    if (!prop.write(o, value))
        throw ValueError(QStringLiteral("Incompatible types"));
}

// Searches all levels below root, but not root itself, and ignores case as the script language
// does. With several matches the first one found is returned; with none, null.
QWidget *findNamed(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Returns one wrapper per control, made on first use and kept as its child, so repeated reads of
// Lines in a loop reach the same object and it is destroyed with the control.
ScriptWidgetStrings *linesOfControl(QWidget *w, const QString &member)
{
    const bool items = is<QComboBox>(w) || is<QListWidget>(w);
    const bool lines = is<QPlainTextEdit>(w) || is<QTextEdit>(w);
    const bool wantsItems = member.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0;
    // Items needs a combo box or list, and the other name, Lines, needs a text editor. Lines of a
    // combo box therefore ends in noProperty even though the control has strings.
    if (wantsItems ? !items : !lines)
        noProperty(w, member);
    for (QObject *c : w->children())
        if (auto *s = qobject_cast<ScriptWidgetStrings *>(c))
            return s;
    return new ScriptWidgetStrings(w);
}

} // namespace

// An empty result covers both an unknown name and a known name that does not suit this object;
// readAliased and writeAliased turn it into an error. Objects that are not widgets get the empty
// result for every name.
QByteArray qtPropertyFor(const QObject *o, const QString &memberName)
{
    auto named = [&memberName](const char *n) { return memberName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const auto *w = qobject_cast<const QWidget *>(o);
    if (!w)
        return {};
    // The control's class is tested before isWindow(), so a label or group box without a parent
    // still answers with its own text or title rather than a window title.
    if (named("Caption")) {
        if (is<QLabel>(o) || is<QAbstractButton>(o))
            return "text";
        if (is<QGroupBox>(o))
            return "title";
        if (w->isWindow())
            return "windowTitle";
        return {};
    }
    // For labels, buttons and windows this is the same property as Caption; editors and combo
    // boxes have Text but no Caption unless they are windows.
    if (named("Text")) {
        if (is<QLineEdit>(o) || is<QLabel>(o) || is<QAbstractButton>(o))
            return "text";
        if (is<QPlainTextEdit>(o) || is<QTextEdit>(o))
            return "plainText";
        // On a combo box that is not editable, writing currentText selects the entry with that
        // text and changes nothing if there is none.
        if (is<QComboBox>(o))
            return "currentText";
        if (w->isWindow())
            return "windowTitle";
        return {};
    }
    if (named("Visible"))
        return "visible";
    if (named("Enabled"))
        return "enabled";
    if (named("Hint"))
        return "toolTip";
    // The name is accepted for every button, but Qt keeps the state only for checkable ones; a
    // plain push button stays unchecked.
    if (named("Checked"))
        return is<QAbstractButton>(o) ? "checked" : QByteArray();
    // Both Qt properties count from 0 and use -1 for no selection, so the number passes through
    // unchanged.
    if (named("ItemIndex")) {
        if (is<QComboBox>(o))
            return "currentIndex";
        if (is<QListWidget>(o))
            return "currentRow";
        return {};
    }
    if (named("ActivePageIndex"))
        return is<QTabWidget>(o) ? "currentIndex" : QByteArray();
    if (named("ReadOnly"))
        return is<QLineEdit>(o) || is<QPlainTextEdit>(o) || is<QTextEdit>(o) ? "readOnly" : QByteArray();
    return {};
}

// The control becomes the parent and so the owner. The guarded pointer in m_control turns null
// when the widget goes, and the methods then find no control to act on.
ScriptWidgetStrings::ScriptWidgetStrings(QWidget *control) : m_control(control) { setParent(control); }

// Splitting an empty string would give one empty line, so an empty memo is answered first and
// counts 0 lines. A final line break does count: "a\nb\n" gives "a", "b" and an empty third line.
QStringList ScriptWidgetStrings::memoLines() const
{
    QString text;
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_control.data()))
        text = p->toPlainText();
    else if (auto *t = qobject_cast<QTextEdit *>(m_control.data()))
        text = t->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

// Replaces the whole text, which also resets the editor's undo history. No line break is added
// after the last line, so memoLines() splits the text back into the same lines; a single empty
// line is the exception and reads back as none.
void ScriptWidgetStrings::setMemoLines(const QStringList &lines)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_control.data()))
        p->setPlainText(lines.join(QLatin1Char('\n')));
    else if (auto *t = qobject_cast<QTextEdit *>(m_control.data()))
        t->setPlainText(lines.join(QLatin1Char('\n')));
}

// As in the methods below, combo boxes and lists are asked directly, and whatever remains is
// treated as a memo whose lines are split anew from its text on each call.
int ScriptWidgetStrings::count() const
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->count();
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return l->count();
    return int(memoLines().size());
}

// The index must lie between 0 and count() - 1; the list and memo branches use the result without
// testing it.
QString ScriptWidgetStrings::at(int i) const
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->itemText(i);
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return l->item(i)->text();
    return memoLines().at(i);
}

// The same index range applies as for at(). A memo has no line storage of its own, so its text is
// split, changed and written back in full.
void ScriptWidgetStrings::setAt(int i, const QString &s)
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->setItemText(i, s);
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return l->item(i)->setText(s);
    QStringList lines = memoLines();
    lines[i] = s;
    setMemoLines(lines);
}

// An index equal to count() appends. Inserting "x" at 1 into a memo holding "a\nb" gives
// "a\nx\nb".
void ScriptWidgetStrings::insertAt(int i, const QString &s)
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->insertItem(i, s);
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return l->insertItem(i, s);
    QStringList lines = memoLines();
    lines.insert(i, s);
    setMemoLines(lines);
}

void ScriptWidgetStrings::removeAt(int i)
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->removeItem(i);
    // takeItem only detaches the item and hands its ownership to the caller, so it has to be
    // deleted here; for a row that does not exist it returns null, which delete accepts.
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return void(delete l->takeItem(i));
    QStringList lines = memoLines();
    lines.removeAt(i);
    setMemoLines(lines);
}

void ScriptWidgetStrings::clearAll()
{
    if (auto *c = qobject_cast<QComboBox *>(m_control.data()))
        return c->clear();
    if (auto *l = qobject_cast<QListWidget *>(m_control.data()))
        return l->clear();
    setMemoLines({});
}

// All members are registered once on TWinControl. What differs between kinds of controls is
// settled at the time of the call by qtPropertyFor, linesOfControl or a cast, so a new kind
// usually needs a change there rather than here.
void registerForms(Registry &r)
{
    ClassInfo &control =
        r.registerClass(QStringLiteral("TWinControl"), QStringLiteral("TComponent"), &QWidget::staticMetaObject);
    // Uses the same wording as noProperty, so a script sees one message whether the name is
    // unknown altogether or merely unsuited to this control.
    control.unknownMember = [](QObject *self, const QString &member) {
        return QStringLiteral("'%1' has no property '%2'").arg(self->objectName(), member);
    };
    // Declared only to refuse with a clear message: scripts work with the controls of existing
    // forms.
    control.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TWinControl"),
                           [](QObject *, const QString &, Args &) -> Value {
                               throw ValueError(QStringLiteral("A script cannot create windows or controls"));
                           });
    // The declared script type depends on the name alone and must agree with the Qt property
    // behind it. Each lambda copies the member name, since it is called long after this loop has
    // ended.
    for (const char *name : kAliased) {
        const QString member = QString::fromLatin1(name);
        const bool boolean = member == QLatin1String("Visible") || member == QLatin1String("Enabled")
                          || member == QLatin1String("Checked") || member == QLatin1String("ReadOnly");
        const bool integer = member == QLatin1String("ItemIndex") || member == QLatin1String("ActivePageIndex");
        control.addProperty(
            member, boolean ? QStringLiteral("Boolean") : integer ? QStringLiteral("Integer") : QStringLiteral("String"),
            [member](QObject *o) { return readAliased(o, member); },
            [member](QObject *o, const Value &v) { writeAliased(o, member, v); });
    }
    // The two function pointers are copied into the accessors because the parameters are gone once
    // this helper returns; the reference to control is used only while registering.
    auto geometry = [&control](const char *name, int (QWidget::*read)() const, void (*write)(QWidget *, int)) {
        control.addProperty(
            QString::fromLatin1(name), QStringLiteral("Integer"),
            [read](QObject *o) { return Value(qint64((widget(o)->*read)())); },
            [write](QObject *o, const Value &v) { write(widget(o), int(v.integerPart())); });
    };
    // Qt moves and resizes by pairs, so each writer passes the other coordinate as it is now: Left
    // := 10 on a control at (3, 7) moves it to (10, 7).
    geometry("Left", &QWidget::x, [](QWidget *w, int v) { w->move(v, w->y()); });
    geometry("Top", &QWidget::y, [](QWidget *w, int v) { w->move(w->x(), v); });
    geometry("Width", &QWidget::width, [](QWidget *w, int v) { w->resize(v, w->height()); });
    geometry("Height", &QWidget::height, [](QWidget *w, int v) { w->resize(w->width(), v); });
    control.addProperty(
        QStringLiteral("Color"), QStringLiteral("TColor"),
        [](QObject *o) { return Value(tcolorFromColor(widget(o)->palette().color(widget(o)->backgroundRole()))); },
        [](QObject *o, const Value &v) {
            // A number outside 0 to 0xFFFFFF, clNone among them, gives an invalid colour and
            // leaves the control as it is.
            const QColor c = colorFromTColor(v.integerPart());
            if (!c.isValid())
                return;
            QWidget *w = widget(o);
            QPalette p = w->palette();
            p.setColor(w->backgroundRole(), c);
            w->setPalette(p);
            // A child widget does not normally paint its own background, so without this the
            // palette would change and the screen might not.
            w->setAutoFillBackground(true);
        });
    control.addProperty(
        QStringLiteral("Font"), QStringLiteral("TFont"), [](QObject *o) { return Value::hostObject(controlFont(widget(o))); },
        [](QObject *o, const Value &v) {
            // Assigning copies the font's settings into the control's own ScriptFont; the source
            // object is neither adopted nor linked.
            auto *src = qobject_cast<ScriptFont *>(v.objectPointer());
            if (!src)
                throw ValueError(QStringLiteral("TFont expected"));
            ScriptFont *own = controlFont(widget(o));
            own->put(src->get());
            // When both colours are 0 the palette is left alone, so assigning a font with the
            // default black does not pin a colour on a black control. If the control is red (255)
            // and the source 0, it is set to black.
            if (src->color() != 0 || own->color() != 0)
                own->setColor(src->color());
        });
    for (const char *name : {"Items", "Lines"}) {
        const QString member = QString::fromLatin1(name);
        control.addProperty(
            member, QStringLiteral("TStrings"),
            [member](QObject *o) { return Value::hostObject(linesOfControl(widget(o), member)); },
            [member](QObject *o, const Value &v) {
                // Any ScriptStrings will do as the source, including the live lines of another
                // control; the strings are copied, not shared.
                auto *src = qobject_cast<ScriptStrings *>(v.objectPointer());
                if (!src)
                    throw ValueError(QStringLiteral("TStrings expected"));
                linesOfControl(widget(o), member)->setLines(src->lines());
            });
    }
    control.addProperty(
        QStringLiteral("ModalResult"), QStringLiteral("Integer"),
        [](QObject *o) {
            if (auto *d = qobject_cast<QDialog *>(o))
                return Value(qint64(d->result()));
            // Widgets other than dialogs have no result of their own, so it is kept in a dynamic
            // property; before the first write it reads as 0, which is mrNone.
            return Value(o->property("modalResult").toLongLong());
        },
        [](QObject *o, const Value &v) {
            const int result = int(v.integerPart());
            // done() ends a running exec() with this result: ModalResult := 1 in a handler makes
            // ShowModal return 1. For 0, or a dialog not on screen, the number is only stored.
            if (auto *d = qobject_cast<QDialog *>(o)) {
                // A non-zero result closes the modal form with it.
                if (result != 0 && d->isVisible())
                    d->done(result);
                else
                    d->setResult(result);
                return;
            }
            o->setProperty("modalResult", result);
            // The value is stored first, so it can still be read after closing. A button or other
            // child control only keeps it, as it is not a window.
            if (result != 0 && widget(o)->isWindow() && widget(o)->isVisible())
                widget(o)->close();
        });
    // Wraps a plain action on the widget as a script procedure without arguments or result.
    auto act = [&control](const char *decl, void (*f)(QWidget *)) {
        control.addMethod(QString::fromLatin1(decl), [f](QObject *self, const QString &, Args &) {
            f(widget(self));
            return Value();
        });
    };
    act("procedure Show", [](QWidget *w) { w->show(); });
    act("procedure Hide", [](QWidget *w) { w->hide(); });
    act("procedure Close", [](QWidget *w) { w->close(); });
    act("procedure SetFocus", [](QWidget *w) { w->setFocus(Qt::OtherFocusReason); });
    // Click is declared for every control but works on buttons only. A disabled button ignores it,
    // as it would the mouse.
    act("procedure Click", [](QWidget *w) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (!b)
            noProperty(w, QStringLiteral("Click"));
        b->click();
    });
    // exec() runs its own event loop, so the script waits here, while handlers of the form go on
    // running, until the dialog closes.
    control.addMethod(QStringLiteral("function ShowModal: Integer"), [](QObject *self, const QString &, Args &) {
        auto *d = qobject_cast<QDialog *>(self);
        if (!d)
            throw ValueError(QStringLiteral("'%1' cannot be shown modally").arg(self->objectName()));
        return Value(qint64(d->exec()));
    });
    // A name that is not found gives nil rather than an error, so scripts can test for a control.
    control.addMethod(QStringLiteral("function FindComponent(AName: String): TComponent"),
                      [](QObject *self, const QString &, Args &a) {
                          QWidget *w = findNamed(widget(self), a[0].stringPart());
                          return w ? Value::hostObject(w) : Value::nil();
                      });

    // These classes add a name and a Qt class but no members. List widgets and rich text editors
    // have no entry, yet Items and Lines work on them through TWinControl.
    const std::pair<const char *, const QMetaObject *> kinds[] = {
        {"TForm", &QDialog::staticMetaObject},          {"TEdit", &QLineEdit::staticMetaObject},
        {"TLabel", &QLabel::staticMetaObject},          {"TButton", &QPushButton::staticMetaObject},
        {"TCheckBox", &QCheckBox::staticMetaObject},    {"TComboBox", &QComboBox::staticMetaObject},
        {"TMemo", &QPlainTextEdit::staticMetaObject},   {"TPageControl", &QTabWidget::staticMetaObject}};
    for (const auto &[name, meta] : kinds)
        r.registerClass(QString::fromLatin1(name), QStringLiteral("TWinControl"), meta);
}

} // namespace classlib

void addFormToScript(QWidget *form, GlobalLibrary &library)
{
    if (!form)
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    // Checked before the library is touched, so a call from another thread, or without an
    // application object, registers nothing.
    if (!app || QThread::currentThread() != app->thread())
        throw std::logic_error("addFormToScript runs on the main thread");
    // A form without a name is skipped itself, but its named children are still added.
    if (!form->objectName().isEmpty())
        library.addRuntimeObject(form->objectName(), form);
    // Takes every QObject at any depth, not just widgets, so named actions and other helpers
    // become reachable too. Names starting with "qt_" belong to the inner parts of Qt's own
    // widgets.
    for (QObject *child : form->findChildren<QObject *>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            library.addRuntimeObject(child->objectName(), child);
}

} // namespace script
