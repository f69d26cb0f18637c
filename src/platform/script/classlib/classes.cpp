// TPersistent, TComponent, TStrings and TStringList, the streams.

#include "classes.h"

#include "classlib.h"
#include "platform/ui/tags.h"
#include "platform/script/interpreter.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace script::classlib {

namespace {

using Args = std::vector<Value>;

// Throws the failure as a ValueError. Because it never returns, a lambda with a declared return
// type may end in it without a return statement, as TPersistent.Assign below does.
[[noreturn]] void fail(const QString &message) { throw ValueError(message); }

// Unchecked casts for the object a member is called on; they rely on the registry passing an
// object of the class the member was registered for. An object that arrives as an argument goes
// through argument() instead, which tests its kind.
ScriptStrings *strings(QObject *o) { return static_cast<ScriptStrings *>(o); }
ScriptStringList *stringList(QObject *o) { return static_cast<ScriptStringList *>(o); }
ScriptStream *stream(QObject *o) { return static_cast<ScriptStream *>(o); }

// An argument that must be an object of a kind: nil or another kind fails.
template <typename T> T *argument(const Value &v, const char *what)
{
    // The cast gives null for a null pointer as well as for an object of another class, so the one
    // test below covers both.
    T *t = qobject_cast<T *>(v.objectPointer());
    if (!t) {
        // A freed object leaves a box that is no longer alive, which is what tells it from nil.
        // The test has to come before the general message, or a freed stream would be reported as
        // "TStream expected".
        if (v.type() == Value::Type::Object && v.box() && !v.box()->alive())
            fail(QStringLiteral("Object has been freed"));
        fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
    }
    return t;
}

// The one comparison behind searching, name lookup and sorting, so a list's order and its lookups
// agree on case. It goes by character codes and not by locale: with case "Z" comes before "a",
// without case "B" and "b" are equal.
int compareTexts(const QString &a, const QString &b, bool caseSensitive)
{
    return QString::compare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    return f.readAll();
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in the target's place only at commit, so a
    // failure on the way leaves an existing file as it was.
    QSaveFile f(fileName);
    // The tests run in this order and stop at the first failure: commit is reached only when the
    // file opened and took every byte.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, f.errorString()));
}

// UTF-8 text, a byte-order mark at its start dropped.
QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Bytes that are not valid UTF-8 do not fail; they become replacement characters, so text in
    // another encoding loads altered and saving it does not give the first bytes back.
    return QString::fromUtf8(bytes);
}

} // namespace

// ---- TStrings -------------------------------------------------------------

void ScriptStrings::checkIndex(qint64 i, int limit)
{
    // The index is tested as 64 bits, before callers narrow it to int: 4294967296 would turn into
    // 0 if it were narrowed first. The limit itself is out of range.
    if (i < 0 || i >= limit)
        fail(QStringLiteral("List index out of bounds (%1)").arg(i));
}

// An unsorted list takes the line at its end. A sorted one is searched by halves for the first
// line greater than s, which is right only while the lines are in the order compareTexts gives for
// the current case setting; setSorted and setCaseSensitive sort to keep it so.
int ScriptStrings::add(const QString &s)
{
    int at = count();
    if (sorted()) {
        // After any equal lines, as a sorted list accepts duplicates.
        int lo = 0, hi = count();
        // With a, b, b, c and a new b: mid 2 holds b, so lo becomes 3; mid 3 holds c, so hi
        // becomes 3; the line goes in at 3, before c.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareTexts(this->at(mid), s, caseSensitive()) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    insertAt(at, s);
    return at;
}

// Walks from the start even on a sorted list, so the first of several equal lines is the one
// found, however the lines are kept.
int ScriptStrings::indexOf(const QString &s) const
{
    for (int i = 0; i < count(); ++i)
        if (compareTexts(at(i), s, caseSensitive()) == 0)
            return i;
    return -1;
}

int ScriptStrings::indexOfName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        const QString line = at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The name is what stands before the first equals sign: "a=b=c" has the name a. A line
        // without the sign has no name and never matches.
        if (eq >= 0 && compareTexts(line.left(eq), name, caseSensitive()) == 0)
            return i;
    }
    return -1;
}

QStringList ScriptStrings::lines() const
{
    // Builds a separate list, so a caller may change this object while it walks the result;
    // AddStrings and Assign below count on that.
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << at(i);
    return out;
}

void ScriptStrings::setLines(const QStringList &lines)
{
    // Emptying comes first, so the argument must not be the object's own storage. Each line then
    // goes through add, and a sorted list ends in its own order, not in the given one.
    clearAll();
    for (const QString &l : lines)
        add(l);
}

QString ScriptStrings::text() const
{
    QString out;
    // The last line gets its CR LF too, so an empty last line survives setText: "a" and "" become
    // a CR LF CR LF and read back as two lines.
    for (int i = 0; i < count(); ++i)
        out += at(i) + QLatin1String("\r\n");
    return out;
}

void ScriptStrings::setText(const QString &text)
{
    QStringList out;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out << line;
            line.clear();
            // CR LF is one line end, so its second half is skipped; without this each such pair
            // would add an empty line. A lone CR or a lone LF ends a line as well.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    // What follows the last line end counts only when it is not empty: "a", CR LF, "b" gives two
    // lines with or without a line end after b.
    if (!line.isEmpty())
        out << line;
    setLines(out);
}

QString ScriptStrings::delimitedText(QChar delim) const
{
    QStringList parts;
    for (int i = 0; i < count(); ++i) {
        QString s = at(i);
        // An empty line among others is written as two quotes. A list of one empty line is not
        // quoted and gives the same text as an empty list.
        bool quote = s.isEmpty() && count() > 1;
        // These are the characters that setDelimitedText would take as the end of an unquoted item
        // or as the start of a quoted one.
        for (QChar c : s)
            if (c == delim || c.unicode() <= ' ' || c == quoteChar)
                quote = true;
        if (quote) {
            // Inner quotes are doubled before the outer pair is put on; the other way round the
            // outer pair would be doubled too. The line say "hi" becomes "say ""hi""".
            s.replace(quoteChar, QString(2, quoteChar));
            s = quoteChar + s + quoteChar;
        }
        parts << s;
    }
    return parts.join(delim);
}

void ScriptStrings::setDelimitedText(const QString &text, QChar delim)
{
    // Unquoted items end at the delimiter or a blank; quoted ones hold
    // either, a doubled quote standing for one.
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blanks are all characters up to the space, control characters included. A delimiter that is
    // itself a blank is not skipped, so with a tab as delimiter two tabs in a row still hold an
    // empty item between them.
    auto skipBlanks = [&] {
        while (i < n && text.at(i).unicode() <= ' ' && text.at(i) != delim)
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quote opens a quoted item only as the item's first character; further on in an
        // unquoted item it is an ordinary character.
        if (text.at(i) == quoteChar) {
            ++i;
            while (i < n) {
                if (text.at(i) == quoteChar) {
                    if (i + 1 < n && text.at(i + 1) == quoteChar) {
                        item += quoteChar;
                        i += 2;
                        continue;
                    }
                    // Steps over the closing quote. When there is none, the item runs to the end
                    // of the text.
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != delim && text.at(i).unicode() > ' ')
                item += text.at(i++);
        }
        // Empty items are kept: ",b" gives an empty item and then b.
        out << item;
        skipBlanks();
        // The delimiter is optional here, since a blank has already ended the item: "a b,c" gives
        // a, b and c.
        if (i < n && text.at(i) == delim) {
            ++i;
            skipBlanks();
            if (i >= n)
                out << QString();  // a delimiter at the end leaves an empty item
        }
    }
    setLines(out);
}

QString ScriptStrings::value(const QString &name) const
{
    const int i = indexOfName(name);
    // A missing name and a line "name=" both read as an empty string; indexOfName tells them
    // apart.
    if (i < 0)
        return QString();
    const QString line = at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void ScriptStrings::setValue(const QString &name, const QString &value)
{
    const int i = indexOfName(name);
    // Setting an empty value removes the line, or does nothing when the name is not there, so this
    // method never writes a line "name=".
    if (value.isEmpty()) {
        if (i >= 0)
            removeAt(i);
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    // Only the first line with the name is replaced. It is taken out and put in again, not
    // overwritten, because setAt refuses on a sorted ScriptStringList: a sorted list finds the
    // line's new place, an unsorted one gets it back at the same index.
    if (i >= 0) {
        removeAt(i);
        if (sorted())
            add(line);
        else
            insertAt(i, line);
    } else {
        add(line);
    }
}

// ---- TStringList ----------------------------------------------------------

void ScriptStringList::setAt(int i, const QString &s)
{
    // Overwriting a line in place could break the order that the search in add depends on.
    if (m_sorted)
        fail(QStringLiteral("Operation not allowed on sorted list"));
    items[i] = s;
}

// Takes any index without regard to the sorted flag, since add comes here with the place it has
// found. Scripts are stopped in the Insert method instead.
void ScriptStringList::insertAt(int i, const QString &s) { items.insert(i, s); }

void ScriptStringList::setSorted(bool s)
{
    // Sorting is needed only when the flag goes on, as add keeps the order from then on. Turning
    // it off leaves the lines where they are.
    if (s && !m_sorted)
        sort();
    m_sorted = s;
}

void ScriptStringList::setCaseSensitive(bool s)
{
    // The flag is set before sorting because sort reads it. The lines must be sorted again, as the
    // two orders differ: B, a is in order with case and becomes a, B without.
    m_caseSensitive = s;
    if (m_sorted)
        sort();
}

void ScriptStringList::sort()
{
    const bool cs = m_caseSensitive;
    // Stable, so lines that compare equal, such as "a" and "A" without case, keep their order
    // among themselves.
    std::stable_sort(items.begin(), items.end(),
                     [cs](const QString &a, const QString &b) { return compareTexts(a, b, cs) < 0; });
}

// ---- streams --------------------------------------------------------------

void ScriptStream::checkWritable() const
{
    if (m_readOnly)
        fail(QStringLiteral("The stream is read-only"));
}

QByteArray ScriptStream::readRest()
{
    // The position is a public field and may lie outside the data, so it is brought into range
    // before it is used.
    const qint64 from = std::clamp<qint64>(position, 0, data.size());
    position = data.size();
    return data.mid(from);
}

void ScriptStream::write(const QByteArray &bytes)
{
    checkWritable();
    // Writing replaces bytes before it grows the stream: 4 bytes written at position 3 of 5
    // replace two, make the size 7 and leave the position at 7.
    const qint64 from = std::clamp<qint64>(position, 0, data.size());
    if (from + bytes.size() > data.size())
        data.resize(from + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin() + from);
    position = from + bytes.size();
}

ScriptStream *makeReadOnlyStream(const QByteArray &bytes, QObject *parent)
{
    auto *s = new ScriptMemoryStream(bytes, true);
    // A parent, when given, deletes the stream with itself; without one the caller owns it.
    s->setParent(parent);
    return s;
}

// ---- registration ---------------------------------------------------------

void registerClasses(Registry &r)
{
    ClassInfo &persistent = r.registerClass(QStringLiteral("TPersistent"), QStringLiteral("TObject"));
    persistent.addMethod(QStringLiteral("procedure Assign(Source: TPersistent)"),
                         [](QObject *, const QString &, Args &) -> Value {
                             // The answer for classes that register no Assign of their own;
                             // TStrings registers one below.
                             fail(QStringLiteral("Cannot assign this object"));
                         });

    ClassInfo &component =
        r.registerClass(QStringLiteral("TComponent"), QStringLiteral("TPersistent"), &ScriptComponent::staticMetaObject);
    component.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TComponent"),
                             [](QObject *, const QString &, Args &a) {
                                 auto *c = new ScriptComponent;
                                 // The owner becomes the Qt parent, and Qt deletes children with
                                 // their parent.
                                 c->setParent(a[0].objectPointer());
                                 return Value::hostObject(c);
                             });
    component.addProperty(
        QStringLiteral("Name"), QStringLiteral("String"), [](QObject *o) { return Value(o->objectName()); },
        [](QObject *o, const Value &v) { o->setObjectName(v.stringPart()); });
    // A component's own tag, else the one every object of the program
    // carries (datasets, widgets: ui::tagOf).
    component.addProperty(
        QStringLiteral("Tag"), QStringLiteral("Integer"),
        [](QObject *o) {
            if (auto *c = qobject_cast<ScriptComponent *>(o))
                return Value(c->tag);
            return Value(qint64(ui::tagOf(o)));
        },
        [](QObject *o, const Value &v) {
            if (auto *c = qobject_cast<ScriptComponent *>(o))
                c->tag = v.integerPart();
            else
                ui::setTag(o, int(v.integerPart()));
        });
    // Owner, ComponentCount and Components are read from Qt's tree of parents and children. Any
    // child object therefore counts, such as the list of SQL lines a query keeps as its child.
    component.addProperty(QStringLiteral("Owner"), QStringLiteral("TComponent"),
                          [](QObject *o) { return Value::hostObject(o->parent()); });
    component.addProperty(QStringLiteral("ComponentCount"), QStringLiteral("Integer"),
                          [](QObject *o) { return Value(qint64(o->children().size())); });
    IndexedPropertyInfo components;
    components.name = QStringLiteral("Components");
    components.typeName = QStringLiteral("TComponent");
    components.indexTypes = {QStringLiteral("Integer")};
    components.readOnly = true;
    components.get = [](QObject *o, const Args &i) {
        const QObjectList &kids = o->children();
        ScriptStrings::checkIndex(i[0].integerPart(), int(kids.size()));
        return Value::hostObject(kids.at(i[0].integerPart()));
    };
    component.addIndexedProperty(components);
    component.addMethod(QStringLiteral("function FindComponent(AName: String): TComponent"),
                        [](QObject *self, const QString &, Args &a) {
                            // Searches direct children only, not their children. The first name
                            // that matches without regard to case wins, and nil is the answer when
                            // none does.
                            for (QObject *kid : self->children())
                                if (kid->objectName().compare(a[0].stringPart(), Qt::CaseInsensitive) == 0)
                                    return Value::hostObject(kid);
                            return Value::nil();
                        });

    // TStrings and TStringList.
    ClassInfo &strs =
        r.registerClass(QStringLiteral("TStrings"), QStringLiteral("TPersistent"), &ScriptStrings::staticMetaObject);
    strs.addProperty(QStringLiteral("Count"), QStringLiteral("Integer"),
                     [](QObject *o) { return Value(qint64(strings(o)->count())); });
    IndexedPropertyInfo lines;
    lines.name = QStringLiteral("Strings");
    lines.typeName = QStringLiteral("String");
    lines.indexTypes = {QStringLiteral("Integer")};
    lines.isDefault = true;
    lines.get = [](QObject *o, const Args &i) {
        ScriptStrings::checkIndex(i[0].integerPart(), strings(o)->count());
        return Value(strings(o)->at(int(i[0].integerPart())));
    };
    lines.set = [](QObject *o, const Args &i, const Value &v) {
        // The check must come first, because ScriptStringList's at and setAt go straight to the
        // stored list.
        ScriptStrings::checkIndex(i[0].integerPart(), strings(o)->count());
        strings(o)->setAt(int(i[0].integerPart()), v.toText(currentFormatSettings()));
    };
    strs.addIndexedProperty(lines);
    IndexedPropertyInfo names;
    names.name = QStringLiteral("Names");
    names.typeName = QStringLiteral("String");
    names.indexTypes = {QStringLiteral("Integer")};
    names.readOnly = true;
    names.get = [](QObject *o, const Args &i) {
        ScriptStrings::checkIndex(i[0].integerPart(), strings(o)->count());
        const QString line = strings(o)->at(int(i[0].integerPart()));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without an equals sign has an empty name and raises nothing.
        return Value(eq < 0 ? QString() : line.left(eq));
    };
    strs.addIndexedProperty(names);
    IndexedPropertyInfo values;
    values.name = QStringLiteral("Values");
    values.typeName = QStringLiteral("String");
    values.indexTypes = {QStringLiteral("String")};
    values.get = [](QObject *o, const Args &i) { return Value(strings(o)->value(i[0].toText())); };
    values.set = [](QObject *o, const Args &i, const Value &v) {
        strings(o)->setValue(i[0].toText(), v.toText(currentFormatSettings()));
    };
    strs.addIndexedProperty(values);
    strs.addProperty(
        QStringLiteral("Text"), QStringLiteral("String"), [](QObject *o) { return Value(strings(o)->text()); },
        [](QObject *o, const Value &v) { strings(o)->setText(v.stringPart()); });
    // CommaText uses a comma whatever Delimiter says; DelimitedText below uses the object's own
    // delimiter.
    strs.addProperty(
        QStringLiteral("CommaText"), QStringLiteral("String"),
        [](QObject *o) { return Value(strings(o)->delimitedText(QLatin1Char(','))); },
        [](QObject *o, const Value &v) { strings(o)->setDelimitedText(v.stringPart(), QLatin1Char(',')); });
    strs.addProperty(
        QStringLiteral("Delimiter"), QStringLiteral("Char"), [](QObject *o) { return Value(QString(strings(o)->delimiter)); },
        [](QObject *o, const Value &v) {
            // Only the first character is kept, so there has to be one.
            if (v.stringPart().isEmpty())
                fail(QStringLiteral("The delimiter must be one character"));
            strings(o)->delimiter = v.stringPart().at(0);
        });
    strs.addProperty(
        QStringLiteral("DelimitedText"), QStringLiteral("String"),
        [](QObject *o) { return Value(strings(o)->delimitedText(strings(o)->delimiter)); },
        [](QObject *o, const Value &v) { strings(o)->setDelimitedText(v.stringPart(), strings(o)->delimiter); });
    strs.addMethod(QStringLiteral("function Add(S: String): Integer"), [](QObject *self, const QString &, Args &a) {
        return Value(qint64(strings(self)->add(a[0].stringPart())));
    });
    strs.addMethod(QStringLiteral("procedure Insert(Index: Integer; S: String)"),
                   [](QObject *self, const QString &, Args &a) {
                       ScriptStrings *s = strings(self);
                       if (s->sorted())
                           fail(QStringLiteral("Operation not allowed on sorted list"));
                       // The limit is one more than the count, so that Index = Count is allowed
                       // and adds at the end.
                       ScriptStrings::checkIndex(a[0].integerPart(), s->count() + 1);
                       s->insertAt(int(a[0].integerPart()), a[1].stringPart());
                       return Value();
                   });
    strs.addMethod(QStringLiteral("procedure Delete(Index: Integer)"), [](QObject *self, const QString &, Args &a) {
        ScriptStrings::checkIndex(a[0].integerPart(), strings(self)->count());
        strings(self)->removeAt(int(a[0].integerPart()));
        return Value();
    });
    strs.addMethod(QStringLiteral("procedure Clear"), [](QObject *self, const QString &, Args &) {
        strings(self)->clearAll();
        return Value();
    });
    strs.addMethod(QStringLiteral("function IndexOf(S: String): Integer"), [](QObject *self, const QString &, Args &a) {
        return Value(qint64(strings(self)->indexOf(a[0].stringPart())));
    });
    strs.addMethod(QStringLiteral("function IndexOfName(Name: String): Integer"),
                   [](QObject *self, const QString &, Args &a) {
                       return Value(qint64(strings(self)->indexOfName(a[0].stringPart())));
                   });
    strs.addMethod(QStringLiteral("procedure AddStrings(Strings: TStrings)"), [](QObject *self, const QString &, Args &a) {
        const QStringList from = argument<ScriptStrings>(a[0], "TStrings")->lines();  // itself too
        for (const QString &l : from)
            strings(self)->add(l);
        return Value();
    });
    strs.addMethod(QStringLiteral("procedure Assign(Source: TPersistent)"), [](QObject *self, const QString &, Args &a) {
        // The source's lines are copied before setLines empties the target, so a list assigned to
        // itself keeps its lines.
        strings(self)->setLines(argument<ScriptStrings>(a[0], "TStrings")->lines());
        return Value();
    });
    strs.addMethod(QStringLiteral("procedure LoadFromFile(FileName: String)"),
                   [](QObject *self, const QString &, Args &a) {
                       // The file is read and decoded before setText empties the list, so a file
                       // that cannot be opened leaves the lines as they were.
                       strings(self)->setText(decodeText(readFile(a[0].stringPart())));
                       return Value();
                   });
    strs.addMethod(QStringLiteral("procedure SaveToFile(FileName: String)"), [](QObject *self, const QString &, Args &a) {
        writeFile(a[0].stringPart(), strings(self)->text().toUtf8());
        return Value();
    });
    strs.addMethod(QStringLiteral("procedure LoadFromStream(Stream: TStream)"),
                   [](QObject *self, const QString &, Args &a) {
                       // Reads from the stream's position, not from its start. After a
                       // SaveToStream the position is behind the written bytes, so a script sets
                       // Position to 0 before it loads them back.
                       strings(self)->setText(decodeText(argument<ScriptStream>(a[0], "TStream")->readRest()));
                       return Value();
                   });
    strs.addMethod(QStringLiteral("procedure SaveToStream(Stream: TStream)"),
                   [](QObject *self, const QString &, Args &a) {
                       argument<ScriptStream>(a[0], "TStream")->write(strings(self)->text().toUtf8());
                       return Value();
                   });

    ClassInfo &list =
        r.registerClass(QStringLiteral("TStringList"), QStringLiteral("TStrings"), &ScriptStringList::staticMetaObject);
    list.addConstructor(QStringLiteral("function Create: TStringList"),
                        [](QObject *, const QString &, Args &) { return Value::hostObject(new ScriptStringList); });
    list.addProperty(
        QStringLiteral("Sorted"), QStringLiteral("Boolean"), [](QObject *o) { return Value(stringList(o)->sorted()); },
        [](QObject *o, const Value &v) { stringList(o)->setSorted(v.toBoolean()); });
    list.addProperty(
        QStringLiteral("CaseSensitive"), QStringLiteral("Boolean"),
        [](QObject *o) { return Value(stringList(o)->caseSensitive()); },
        [](QObject *o, const Value &v) { stringList(o)->setCaseSensitive(v.toBoolean()); });
    // Sorts once and leaves Sorted as it is; on an unsorted list a later Add still goes to the
    // end.
    list.addMethod(QStringLiteral("procedure Sort"), [](QObject *self, const QString &, Args &) {
        stringList(self)->sort();
        return Value();
    });

    // Streams.
    ClassInfo &st = r.registerClass(QStringLiteral("TStream"), QStringLiteral("TObject"), &ScriptStream::staticMetaObject);
    st.addProperty(
        QStringLiteral("Size"), QStringLiteral("Int64"), [](QObject *o) { return Value(qint64(stream(o)->data.size())); },
        [](QObject *o, const Value &v) {
            stream(o)->checkWritable();
            // A negative size counts as 0. The position is then pulled back, so that it does not
            // lie past the new end.
            stream(o)->data.resize(std::max<qint64>(0, v.integerPart()));
            stream(o)->position = std::min<qint64>(stream(o)->position, stream(o)->data.size());
        });
    st.addProperty(
        QStringLiteral("Position"), QStringLiteral("Int64"), [](QObject *o) { return Value(stream(o)->position); },
        [](QObject *o, const Value &v) {
            // A position out of range is moved to the nearest end and does not fail: 100 in a
            // stream of 10 bytes becomes 10.
            stream(o)->position = std::clamp<qint64>(v.integerPart(), 0, stream(o)->data.size());
        });

    ClassInfo &mem = r.registerClass(QStringLiteral("TMemoryStream"), QStringLiteral("TStream"),
                                     &ScriptMemoryStream::staticMetaObject);
    mem.addConstructor(QStringLiteral("function Create: TMemoryStream"),
                       [](QObject *, const QString &, Args &) { return Value::hostObject(new ScriptMemoryStream); });
    mem.addMethod(QStringLiteral("procedure Clear"), [](QObject *self, const QString &, Args &) {
        stream(self)->checkWritable();
        stream(self)->data.clear();
        stream(self)->position = 0;
        return Value();
    });
    mem.addMethod(QStringLiteral("procedure LoadFromFile(FileName: String)"), [](QObject *self, const QString &, Args &a) {
        stream(self)->checkWritable();
        // readFile throws before the assignment, so a file that cannot be opened leaves the old
        // bytes in place.
        stream(self)->data = readFile(a[0].stringPart());
        stream(self)->position = 0;
        return Value();
    });
    mem.addMethod(QStringLiteral("procedure SaveToFile(FileName: String)"), [](QObject *self, const QString &, Args &a) {
        // Writes all the bytes wherever the position stands, and does not move it.
        writeFile(a[0].stringPart(), stream(self)->data);
        return Value();
    });
    mem.addMethod(QStringLiteral("procedure LoadFromStream(Stream: TStream)"),
                  [](QObject *self, const QString &, Args &a) {
                      ScriptStream *from = argument<ScriptStream>(a[0], "TStream");
                      stream(self)->checkWritable();
                      // The whole source, as a memory stream loads it.
                      stream(self)->data = from->data;
                      // Only the target's position is reset; the source's is neither used nor
                      // moved.
                      stream(self)->position = 0;
                      return Value();
                  });
    mem.addMethod(QStringLiteral("procedure SaveToStream(Stream: TStream)"),
                  [](QObject *self, const QString &, Args &a) {
                      argument<ScriptStream>(a[0], "TStream")->write(stream(self)->data);
                      return Value();
                  });

    ClassInfo &str = r.registerClass(QStringLiteral("TStringStream"), QStringLiteral("TStream"),
                                     &ScriptStringStream::staticMetaObject);
    str.addConstructor(QStringLiteral("function Create(AString: String = ''): TStringStream"),
                       [](QObject *, const QString &, Args &a) {
                           // The position starts at 0, so a write to a new stream replaces the
                           // given text from its beginning and does not add to it.
                           return Value::hostObject(new ScriptStringStream(a[0].stringPart().toUtf8()));
                       });
    // Decodes all the bytes, whatever the position.
    str.addProperty(QStringLiteral("DataString"), QStringLiteral("String"),
                    [](QObject *o) { return Value(QString::fromUtf8(stream(o)->data)); });
}

} // namespace script::classlib
