/*
 * Turns a dataset into the text of an XML data packet and rebuilds an in-memory table from such a
 * packet. On the way out, buildPacket writes the time stamp, the field definitions and the rows
 * into one string, which the save methods pass on as little-endian UTF-16. On the way in, each
 * load method puts the packet's text into the search object m_seek and then calls readPacket,
 * which finds tags by position instead of parsing XML. The two sides therefore have to agree on
 * tag spelling, attribute order and escaping. Damage found while reading is raised as ReadFailure,
 * and readPacket passes it to the caller as a UsageError.
 */
#include "xmldataset.h"

#include "dataset.h"
#include "dberror.h"
#include "seekinxml.h"
#include "values.h"
#include "windows1252.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QtEndian>
#include <array>

namespace db {

namespace {

const QLatin1String kLineEnd("\r\n");
constexpr qint64 kBlockSize = 1024 * 1024;

// ---- type words

QString typeWord(FieldType Type)
{
    // Float and Double share one word, and typeOfWord gives Double for it, so a Float column comes
    // back from a packet as Double.
    switch (Type) {
    case FieldType::SmallInt: return QStringLiteral("smallint");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::BigInt: return QStringLiteral("largeint");
    case FieldType::Numeric: return QStringLiteral("bcd");
    case FieldType::Float:
    case FieldType::Double: return QStringLiteral("float");
    case FieldType::Char: return QStringLiteral("fixedchar");
    case FieldType::VarChar: return QStringLiteral("string");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::Timestamp: return QStringLiteral("datetime");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::BlobText: return QStringLiteral("memo");
    case FieldType::BlobBinary: return QStringLiteral("blob");
    case FieldType::Unknown: break;
    }
    // typeOfWord does not know this word, so readPacket makes no field from a definition that
    // carries it.
    return QStringLiteral("unknown");
}

// The field a type word stands for; false for the words no field is made
// for (unknown types, cursors and the object types).
bool typeOfWord(const QString &Word, FieldType &Type)
{
    // More words are understood than typeWord writes: "word" and "autoinc" both become Integer,
    // for example. The lookup is exact, so a word in another letter case counts as unknown.
    static const QHash<QString, FieldType> types = {
        {QStringLiteral("string"), FieldType::VarChar},     {QStringLiteral("widestring"), FieldType::VarChar},
        {QStringLiteral("fixedchar"), FieldType::Char},     {QStringLiteral("smallint"), FieldType::SmallInt},
        {QStringLiteral("integer"), FieldType::Integer},    {QStringLiteral("word"), FieldType::Integer},
        {QStringLiteral("autoinc"), FieldType::Integer},    {QStringLiteral("largeint"), FieldType::BigInt},
        {QStringLiteral("boolean"), FieldType::Boolean},    {QStringLiteral("float"), FieldType::Double},
        {QStringLiteral("currency"), FieldType::Numeric},   {QStringLiteral("bcd"), FieldType::Numeric},
        {QStringLiteral("date"), FieldType::Date},          {QStringLiteral("time"), FieldType::Time},
        {QStringLiteral("datetime"), FieldType::Timestamp}, {QStringLiteral("memo"), FieldType::BlobText},
        {QStringLiteral("fmtmemo"), FieldType::BlobText},   {QStringLiteral("blob"), FieldType::BlobBinary},
        {QStringLiteral("graphic"), FieldType::BlobBinary}, {QStringLiteral("bytes"), FieldType::BlobBinary},
        {QStringLiteral("varbytes"), FieldType::BlobBinary}, {QStringLiteral("paradoxole"), FieldType::BlobBinary},
        {QStringLiteral("dbaseole"), FieldType::BlobBinary}, {QStringLiteral("typedbinary"), FieldType::BlobBinary},
    };
    const auto it = types.constFind(Word);
    if (it == types.constEnd())
        return false;
    // Type is set only on success; a caller's own starting value survives a false result.
    Type = it.value();
    return true;
}

// These are the types whose declared size buildPacket writes out as a length; the other types,
// apart from Numeric with its decimals, get a field size of 0.
bool isTextField(FieldType Type)
{
    return Type == FieldType::Char || Type == FieldType::VarChar || Type == FieldType::BlobText;
}

// ---- attribute values

QString escaped(const QString &Value)
{
    // The reader depends on this escaping. It ends a value at the next double quote and a tag at
    // the first ">", even one inside a value, so neither may appear raw. Working through the
    // source once keeps the "&" of an added entity from being escaped again.
    QString out;
    out.reserve(Value.size());
    for (const QChar c : Value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QString &Value)
{
    // Most values hold no entity, and these are handed back without building a new string.
    if (!Value.contains(QLatin1Char('&')))
        return Value;
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
    };
    QString out;
    out.reserve(Value.size());
    // One pass, so decoded text is never decoded again: "&amp;lt;" gives "&lt;", not "<". An "&"
    // that starts none of the four entities, such as that of a numeric one, is copied as it
    // stands.
    for (qsizetype i = 0; i < Value.size(); ++i) {
        bool replaced = false;
        if (Value.at(i) == QLatin1Char('&'))
            for (const auto &[entity, c] : entities)
                if (QStringView(Value).mid(i).startsWith(entity)) {
                    out += c;
                    // One less than the entity's length, because the loop's own step adds the last
                    // one.
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += Value.at(i);
    }
    return out;
}

// Base64 of UTF-16 text: characters outside the alphabet (line breaks,
// "=") are skipped, and a last group of two or three characters gives one or
// two bytes.
QByteArray fromBase64(QStringView Text)
{
    static const std::array<qint8, 128> values = [] {
        std::array<qint8, 128> v{};
        // -1 marks the characters outside the alphabet; 0 cannot serve, being the value of "A".
        v.fill(-1);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            v[size_t(uchar(alphabet[i]))] = qint8(i);
        return v;
    }();
    // Four characters give at most three bytes. The extra 3 covers what the integer division
    // drops, so the unchecked writes below stay inside the array.
    QByteArray out(Text.size() * 3 / 4 + 3, Qt::Uninitialized);
    char *o = out.data();
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        const int v = u < 128 ? values[u] : -1;
        if (v < 0)
            continue;
        // For "TWE=" the values are 19, 22 and 4. After two characters 12 bits are held and the
        // upper 8 give 77, "M"; after the third, 10 bits are held and give 97, "a". The last 2
        // bits are dropped. Older bits run off the top of the unsigned buffer without harm, since
        // fewer than 8 are still wanted after each step.
        buffer = (buffer << 6) | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *o++ = char((buffer >> bits) & 0xFF);
        }
    }
    // The array was made for the largest case; this cuts it to the bytes really written.
    out.truncate(o - out.constData());
    return out;
}

// The text a CDATA section's bytes hold: UTF-8 when they are valid UTF-8 of
// the stated length, else one Windows-1252 character per byte; a null
// string when neither has the stated length.
QString cdataText(const QByteArray &Bytes, qint64 Size)
{
    // Pure ASCII reads the same in UTF-8 and Windows-1252, so the decoder is needed only when a
    // byte of 0x80 or more turns up.
    bool ascii = true;
    for (const char b : Bytes)
        if (uchar(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return Bytes.size() == Size ? QString::fromLatin1(Bytes) : QString();
    // One decoder for every value of the thread, set back before each.
    thread_local QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    utf8.resetState();
    const QString text = utf8(Bytes);
    // Size counts UTF-16 units, not bytes, so the length tells the two encodings apart. The bytes
    // C3 A9 with size 1 are UTF-8 for "é"; with size 2 the decoded text is too short, and the
    // bytes are read as the two Windows-1252 characters "Ã©". A lone E9 with size 1 is not valid
    // UTF-8 and also gives "é".
    if (!utf8.hasError() && text.size() == Size)
        return text;
    if (Bytes.size() == Size)
        return Windows1252Text(Bytes);
    return QString();
}

// ---- writing

struct PacketWriter {
    QString out;

    // Writes one opening tag with its attributes in the order given, which matters to a reader
    // that goes by position. Values are escaped here, names are not. With Empty the tag ends in
    // "/>" and needs no closing call.
    void line(QLatin1String Name, std::initializer_list<std::pair<QLatin1String, QString>> Attributes,
              bool Empty = false)
    {
        out += QLatin1Char('<');
        out += Name;
        for (const auto &[name, value] : Attributes) {
            out += QLatin1Char(' ');
            out += name;
            out += QLatin1String("=\"");
            out += escaped(value);
            out += QLatin1Char('"');
        }
        out += Empty ? QLatin1String("/>") : QLatin1String(">");
        out += kLineEnd;
    }
    // The text goes out as it is, so it must be finished markup and not data.
    void text(QLatin1String Text)
    {
        out += Text;
        out += kLineEnd;
    }
    void closing(QLatin1String Name)
    {
        out += QLatin1String("</");
        out += Name;
        out += QLatin1Char('>');
        out += kLineEnd;
    }
};

QString number(qint64 N)
{
    return QString::number(N);
}

// The text of a value as the layer gives it, except that a time keeps its
// milliseconds (the layer's text stops at the second), so that a packet read
// back holds the time that was written.
QString valueText(const QVariant &V)
{
    // The format with milliseconds is used only when they are not zero: 12:30:05.250 keeps its
    // fraction, while 12:30:05 takes the layer's usual form. The type is tested first, since the
    // conversions mean something only for these two types.
    const int id = V.metaType().id();
    if (id == QMetaType::QDateTime && V.toDateTime().time().msec() != 0)
        return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (id == QMetaType::QTime && V.toTime().msec() != 0)
        return V.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    return variantText(V);
}

// ---- reading

class ReadFailure : public std::runtime_error {
public:
    // The reason is kept as UTF-8, and readPacket decodes it as UTF-8 when it builds the final
    // message.
    explicit ReadFailure(const QString &Reason) : std::runtime_error(Reason.toStdString()) {}
};

// An attribute as its own copy, with the entities of the value decoded. The rows use Span instead,
// which copies nothing.
struct Attribute {
    QString name;
    QString value;
};

// Unclosed is kept apart from No so that element can raise an error for a cut-off packet while a
// caller of locate may decide for itself.
enum class Found { No, Yes, Unclosed };

// Both are positions in the search text, counted in UTF-16 units. close is the start of the
// closing text, so to go on behind the element a caller adds that text's length.
struct Element {
    qint64 open = -1;   // where the opening text starts
    qint64 close = -1;  // where the closing text starts
};

// Finds elements and attributes by searching the text held by m_seek between two positions. It
// keeps no reading position; callers carry it from one call to the next. Spans and views point
// into that text and are good only while it stays unchanged.
class PacketReader {
public:
    explicit PacketReader(TSeekInXMLFile &Seek) : m_seek(Seek) {}

    // The opening text from From, then the closing text after it, both
    // before To. A search the search object refuses finds nothing.
    Found locate(const QString &Open, const QString &Close, qint64 From, qint64 To, Element &E)
    {
        qint64 at = -1;
        if (!find(Open, From, at, To) || at < From)
            return Found::No;
        // Takes the first closing text after the opening one and does not count nesting, which is
        // enough because no element of the packet contains another of the same name.
        qint64 end = -1;
        if (!find(Close, at, end, To) || end <= at)
            return Found::Unclosed;
        E.open = at;
        E.close = end;
        return Found::Yes;
    }
    // As locate, an opening text without its closing one being a damaged
    // packet.
    bool element(const QString &Open, const QString &Close, qint64 From, qint64 To, Element &E)
    {
        const Found f = locate(Open, Close, From, To, E);
        if (f == Found::Unclosed)
            throw ReadFailure(QStringLiteral("the packet ends before the \"%1\" after a \"%2\"").arg(Close, Open));
        // False means that the opening text was not found in the range; callers take this as the
        // end of a list or as an absent part.
        return f == Found::Yes;
    }
    // Gives the position where Text starts, not the one behind it, or -1 when it is not found
    // before To.
    qint64 after(const QString &Text, qint64 From, qint64 To)
    {
        qint64 at = -1;
        return find(Text, From, at, To) ? at : -1;
    }

    // Where the attributes of the element at Open lie, up to the position
    // End: separated by one space, the value in double quotes right after
    // "=". Stops where a space, "=" or either double quote is missing.
    struct Span {
        qint64 name, nameEnd, value, valueEnd; // [begin, end)
    };
    using Spans = QVarLengthArray<Span, 12>;
    // For <field name="A" size="3"> the result is two spans, name with A and size with 3. Only
    // positions are given, so entities are still encoded and value must be used to decode them.
    // The inline room for 12 holds the largest element buildPacket writes, a fielddef with 10
    // attributes, without a heap allocation.
    Spans spans(qint64 Open, qint64 End) const
    {
        Spans result;
        const char16_t *d = m_seek.data();
        // Looks no further than End, so a tag that breaks off cannot borrow a quote or an equals
        // sign from the text after it.
        auto next = [&](qint64 from, char16_t c) {
            for (qint64 i = from; i < End; ++i)
                if (d[i] == c)
                    return i;
            return qint64(-1);
        };
        // Starting at the first space skips the tag's name. A "/" right after the last quote is
        // skipped too, since no space follows it.
        qint64 space = next(Open, u' ');
        while (space >= 0) {
            const qint64 eq = next(space + 1, u'=');
            if (eq < 0)
                break;
            const qint64 q1 = next(eq + 1, u'"');
            if (q1 < 0)
                break;
            const qint64 q2 = next(q1 + 1, u'"');
            if (q2 < 0)
                break;
            result.append({space + 1, eq, q1 + 1, q2});
            // The search goes on behind the closing quote, so spaces and equals signs inside a
            // value are not taken for separators.
            space = next(q2 + 1, u' ');
        }
        return result;
    }
    // Copies nothing; the view must not outlive the search text, which readPacket clears when it
    // ends.
    QStringView view(qint64 Begin, qint64 End) const
    {
        return QStringView(m_seek.data() + Begin, qsizetype(End - Begin));
    }
    // An attribute's value with its entities decoded.
    QString value(const Span &S) const
    {
        const QStringView v = view(S.value, S.valueEnd);
        return v.contains(QLatin1Char('&')) ? unescaped(v.toString()) : v.toString();
    }

    // The attributes of the element at Open, up to the first End after it.
    QVector<Attribute> attributes(qint64 Open, const QString &End, qint64 To, qint64 *EndAt = nullptr)
    {
        // The first End after Open is taken even if it stands inside a quoted value, which is why
        // the writer escapes ">". EndAt lets the caller continue the search behind the tag.
        const qint64 end = after(End, Open, To);
        if (end < 0)
            throw ReadFailure(QStringLiteral("an element ends before its \"%1\"").arg(End));
        if (EndAt)
            *EndAt = end;
        QVector<Attribute> result;
        for (const Span &a : spans(Open, end))
            result.append({view(a.name, a.nameEnd).toString(), value(a)});
        return result;
    }

private:
    // The tags are made ready once and searched many times, without the
    // search object's own state.
    const TSeekInXMLFile::Pattern &pattern(const QString &Text)
    {
        // The same address and length mean the same text, so the string constants that readPacket
        // reuses for every field are recognised without comparing characters. The newest patterns
        // come first, as the row tags are made last and searched most.
        for (auto it = m_patterns.rbegin(); it != m_patterns.rend(); ++it)
            if ((*it)->substring.constData() == Text.constData() && (*it)->substring.size() == Text.size())
                return **it;
        // Equal text at another address, such as the same tag written as a literal in another
        // place, still finds its pattern here.
        for (const auto &p : m_patterns)
            if (p->substring == Text)
                return *p;
        // Each pattern lives in its own allocation, so references already handed out stay good
        // when the vector grows. Case sensitivity is fixed at the moment the pattern is made.
        m_patterns.push_back(std::make_unique<TSeekInXMLFile::Pattern>(Text, m_seek.CaseSensitive));
        return *m_patterns.back();
    }
    // At is overwritten on failure too, with the negative result, so callers must not rely on its
    // earlier value.
    bool find(const QString &Text, qint64 From, qint64 &At, qint64 To)
    {
        At = m_seek.find(pattern(Text), From, To);
        return At >= 0;
    }
    std::vector<std::unique_ptr<TSeekInXMLFile::Pattern>> m_patterns;
    TSeekInXMLFile &m_seek;
};

// The first attribute of that exact name wins. Null means it is absent, which differs from present
// but empty. The pointer leads into the vector and is good only while that is alive and unchanged.
const QString *valueOf(const QVector<Attribute> &Attributes, QLatin1String Name)
{
    for (const Attribute &a : Attributes)
        if (a.name == Name)
            return &a.value;
    return nullptr;
}

// Throws ReadFailure for anything that is not a whole number, an empty text included; Name serves
// only the message.
qint64 integerOf(QStringView Text, QLatin1String Name)
{
    // The written form, digits with a sign at most, read at once.
    if (!Text.isEmpty() && Text.size() < 18) {
        // Fewer than 18 characters cannot overflow 64 bits, so this loop needs no check. "-1" sets
        // i to 1, reads 1 and returns -1; a lone "-" has no digits and drops through to the
        // general conversion.
        qsizetype i = Text.at(0) == QLatin1Char('-') ? 1 : 0;
        qint64 v = 0;
        bool digits = i < Text.size();
        for (qsizetype j = i; j < Text.size() && digits; ++j) {
            const char16_t c = Text.at(j).unicode();
            digits = c >= u'0' && c <= u'9';
            // For a character that is no digit the result is meaningless, but digits is already
            // false, so the loop stops and v is discarded.
            v = v * 10 + (c - u'0');
        }
        if (digits)
            return i ? -v : v;
    }
    bool ok = false;
    // Handles what the quick form leaves over: longer numbers, surrounding blanks and a leading
    // "+". Values out of range fail here.
    const qint64 v = Text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ReadFailure(QStringLiteral("\"%1\" \"%2\" is not a whole number").arg(Name, Text.toString()));
    return v;
}

// The integer attribute Name, or Default when the element has none.
qint64 integerAttribute(const QVector<Attribute> &Attributes, QLatin1String Name, qint64 Default)
{
    // The default covers only a missing attribute; one that is present but empty or not a number
    // throws.
    const QString *v = valueOf(Attributes, Name);
    return v ? integerOf(*v, Name) : Default;
}

struct FieldDefinition {
    QVector<Attribute> attributes;
};

// Leaves the dataset's views quiet while it changes, as they were before.
struct QuietControls {
    DataSet &dataSet;
    explicit QuietControls(DataSet &D) : dataSet(D) { dataSet.disableControls(); }
    ~QuietControls() { dataSet.enableControls(); }
};

} // namespace

TXMLDataset::TXMLDataset(QObject *Owner) : QObject(Owner), m_seek(new TSeekInXMLFile(this))
{
}

TXMLDataset::~TXMLDataset() = default;

// Drops the raw bytes and the packet's text. The counts and flags taken from the last packet are
// not touched.
void TXMLDataset::Clear()
{
    m_buffer.clear();
    m_seek->Clear();
}

QString TXMLDataset::buildPacket()
{
    db::DataSet &ds = *m_dataSet;
    const bool wasActive = ds.isActive();
    // Made before closeAfter and therefore destroyed after it: a dataset that was opened just for
    // this is closed again before its views wake up.
    QuietControls quiet(ds);
    if (!wasActive)
        ds.open();
    // Rows are read where they lie, without moving: the dataset keeps its
    // row, its state and an edit in progress.
    struct CloseAfter {
        db::DataSet &ds;
        bool close;
        ~CloseAfter()
        {
            if (close)
                ds.close();
        }
    } closeAfter{ds, !wasActive};
    // All rows must be loaded before they are counted, because the count is written ahead of the
    // rows and readPacket compares it with the rows it finds.
    ds.fetchAll();
    const int rows = ds.recordCount();
    const int fields = ds.fieldCount();
    // Taken once, so that date and time parts cannot come from either side of a midnight or a full
    // second.
    const QDateTime now = QDateTime::currentDateTime();

    PacketWriter w;
    // A rough guess at the final length that spares repeated growth; a longer packet still fits.
    // The multiplication is done in qsizetype, as rows times fields could exceed an int.
    w.out.reserve(4096 + qsizetype(rows) * fields * 48);
    w.text(QLatin1String("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    w.line(QLatin1String("datapacket"), {{QLatin1String("version"), QString::number(double(FileVersion()), 'f', 3)},
                                         {QLatin1String("destination"), TableName()},
                                         {QLatin1String("day"), number(now.date().day())},
                                         {QLatin1String("month"), number(now.date().month())},
                                         {QLatin1String("year"), number(now.date().year())},
                                         {QLatin1String("hour"), number(now.time().hour())},
                                         {QLatin1String("min"), number(now.time().minute())},
                                         {QLatin1String("sec"), number(now.time().second())},
                                         {QLatin1String("msec"), number(now.time().msec())}});
    w.line(QLatin1String("metadata"), {{QLatin1String("fielddefs"), QStringLiteral("yes")},
                                       {QLatin1String("indexdefs"), QStringLiteral("no")},
                                       {QLatin1String("recorddata"), QStringLiteral("yes")},
                                       {QLatin1String("changes"), QStringLiteral("yes")}});
    w.line(QLatin1String("fielddefs"), {{QLatin1String("count"), number(fields)}});
    const QString no = QStringLiteral("false"), yes = QStringLiteral("true");
    for (int i = 0; i < fields; ++i) {
        const Field &f = ds.field(i);
        const FieldDef &def = f.def();
        // A decimal column's size is its number of decimals.
        const int size = def.type == FieldType::Numeric ? def.scale : (isTextField(def.type) ? def.size : 0);
        // Written as an empty element because readPacket looks for "/>" to end a definition. That
        // text cannot occur inside a name or label, as ">" is escaped there.
        w.line(QLatin1String("fielddef"),
               {{QLatin1String("name"), def.name},
                {QLatin1String("fieldkind"), QStringLiteral("data")},
                {QLatin1String("datatype"), typeWord(def.type)},
                {QLatin1String("fieldsize"), number(size)},
                {QLatin1String("displaylabel"), f.displayLabel.isEmpty() ? def.name : f.displayLabel},
                {QLatin1String("editmask"), QString()},
                {QLatin1String("displaywidth"), number(isTextField(def.type) ? def.size : 10)},
                {QLatin1String("fieldindex"), number(i)},
                {QLatin1String("required"), def.required ? yes : no},
                {QLatin1String("readonly"), f.readOnly ? yes : no}},
               true);
    }
    w.closing(QLatin1String("fielddefs"));
    w.line(QLatin1String("indexdefs"), {{QLatin1String("count"), QStringLiteral("0")}});
    w.closing(QLatin1String("indexdefs"));
    w.closing(QLatin1String("metadata"));
    w.line(QLatin1String("recorddata"), {{QLatin1String("count"), number(rows)}});

    QVector<QString> names(fields);
    QVector<FieldType> types(fields);
    for (int i = 0; i < fields; ++i) {
        // The names are escaped once here, since the row loop writes them straight into the
        // output, bypassing line and its escaping.
        names[i] = escaped(ds.fieldDefs().at(i).name);
        types[i] = ds.fieldDefs().at(i).type;
    }
    // A field takes one of three forms: a null has size -1 and no content, a number or boolean has
    // a value attribute, and everything else has a size and a Base64 CDATA section. readPacket
    // demands exactly two attributes, name first, so the form can be told from the second one.
    for (int r = 0; r < rows; ++r) {
        w.text(QLatin1String("<row>"));
        for (int c = 0; c < fields; ++c) {
            const QVariant v = ds.valueAt(r, c);
            w.out += QLatin1String("<field name=\"");
            w.out += names[c];
            if (isNullValue(v)) {
                w.out += QLatin1String("\" size=\"-1\"/>");
                w.out += kLineEnd;
                continue;
            }
            const FieldType type = types[c];
            if (isNumericType(type) || type == FieldType::Boolean) {
                w.out += QLatin1String("\" value=\"");
                w.out += escaped(variantText(v));
                w.out += QLatin1String("\"/>");
                w.out += kLineEnd;
                continue;
            }
            qint64 size = 0;
            QByteArray bytes;
            if (type == FieldType::BlobBinary) {
                bytes = v.toByteArray();
                size = bytes.size();
            } else {
                const QString text = valueText(v);
                // The size of a text is its number of UTF-16 units, not of its UTF-8 bytes: "é" is
                // written with size 1 although two bytes are encoded. cdataText relies on this
                // when reading. For binary fields the size is the byte count.
                size = text.size();
                bytes = text.toUtf8();
            }
            w.out += QLatin1String("\" size=\"");
            w.out += number(size);
            w.out += QLatin1String("\">");
            w.out += kLineEnd;
            // An empty value has size 0 and no CDATA section, which keeps it distinct from a null
            // with its -1.
            if (size > 0) {
                w.text(QLatin1String("<![CDATA["));
                // The Base64 alphabet has no "<", "]" or ">", so no data can be mistaken for a tag
                // or for the end of the section by the position search.
                w.out += QLatin1String(bytes.toBase64());
                w.out += kLineEnd;
                w.text(QLatin1String("]]>"));
            }
            w.text(QLatin1String("</field>"));
        }
        w.text(QLatin1String("</row>"));
    }
    w.closing(QLatin1String("recorddata"));
    w.closing(QLatin1String("datapacket"));
    return std::move(w.out);
}

QString TXMLDataset::packetText()
{
    if (!m_dataSet)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    return buildPacket();
}

void TXMLDataset::SaveToStream(QIODevice *Stream)
{
    if (!m_dataSet || !Stream)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    // The whole packet is built before the first byte goes out, so an error while reading the
    // dataset leaves the stream unwritten.
    const QString packet = buildPacket();
    QByteArray bytes(packet.size() * 2, Qt::Uninitialized);
    // Two bytes per unit, low byte first whatever the machine's own order. No byte order mark is
    // put in front.
    qToLittleEndian<char16_t>(packet.utf16(), packet.size(), bytes.data());
    // A short write counts as a failure just like the -1 of an error.
    if (Stream->write(bytes) != bytes.size())
        throw UsageError(QStringLiteral("The XML data packet could not be written: %1").arg(Stream->errorString()));
}

void TXMLDataset::SaveToFile(const QString &FileName)
{
    if (!m_dataSet)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    // QSaveFile writes to a temporary file and replaces the target only at commit. If SaveToStream
    // throws, commit is never reached and an existing file keeps its content.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw UsageError(QStringLiteral("The XML data packet could not be written to %1: %2")
                             .arg(FileName, file.errorString()));
    SaveToStream(&file);
    if (!file.commit())
        throw UsageError(QStringLiteral("The XML data packet could not be written to %1: %2")
                             .arg(FileName, file.errorString()));
}

void TXMLDataset::LoadFromStream(QIODevice *Stream)
{
    if (!m_dataSet || !Stream)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    m_buffer.clear();
    // A device that can seek is read from its beginning wherever it stood; a sequential one is
    // read from where it is.
    if (!Stream->isSequential())
        Stream->seek(0);
    for (;;) {
        const QByteArray block = Stream->read(kBlockSize);
        // An empty block ends the loop, be it the end of the data or a read error. Damage from a
        // read that broke off shows up later, when a closing tag is missing.
        if (block.isEmpty())
            break;
        m_buffer += block;
    }
    // An odd last byte is left out: 7 bytes give 3 units.
    const qsizetype units = m_buffer.size() / 2;
    QString text(units, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(m_buffer.constData(), units, text.data());
    m_buffer.clear();
    // The packet ends at the first null character; whatever follows it is ignored, as in setText.
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    m_seek->setText(text);
    readPacket();
}

void TXMLDataset::LoadFromFile(const QString &FileName)
{
    if (!m_dataSet)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    if (!QFileInfo(FileName).isFile())
        throw UsageError(QStringLiteral("File does not exist"));
    // How the file's bytes become text is up to the search object; the conversion in
    // LoadFromStream is not used here.
    m_seek->LoadFromFile(FileName);
    readPacket();
}

void TXMLDataset::setText(const QString &Value)
{
    if (!m_dataSet)
        throw UsageError(QStringLiteral("Dataset not assigned"));
    const qsizetype zero = Value.indexOf(QChar(0));
    m_seek->setText(zero >= 0 ? Value.left(zero) : Value);
    readPacket();
}

void TXMLDataset::readPacket()
{
    // Declared first and so destroyed last, after the reader that refers to the text. It runs on
    // every way out, the early returns and exceptions included, so the packet's text never
    // outlasts the reading.
    struct Release {
        TXMLDataset &x;
        ~Release() { x.Clear(); }
    } release{*this};
    // The fields are cleared and built anew from the packet, which takes the methods of MemTable;
    // another kind of dataset is refused before anything is changed.
    auto *table = qobject_cast<MemTable *>(m_dataSet.data());
    if (!table)
        throw UsageError(QStringLiteral("The XML data packet could not be read: the dataset's fields cannot be "
                                        "rebuilt (an in-memory table is needed)"));
    QuietControls quiet(*table);
    PacketReader reader(*m_seek);
    const qint64 length = m_seek->length();
    // Tells the handler at the end whether the table has been touched. Until it is true, a failure
    // leaves the table with its old fields and rows.
    bool rebuilt = false;
    try {
        // The packet and its stamp.
        Element packet;
        // Text without any "<datapacket" is not an error: the method returns and the table stays
        // as it was. An opening without its closing tag throws.
        if (!reader.element(QStringLiteral("<datapacket"), QStringLiteral("</datapacket>"), 0, length, packet))
            return;
        qint64 packetTagEnd = -1;
        const QVector<Attribute> head = reader.attributes(packet.open, QStringLiteral(">"), packet.close,
                                                          &packetTagEnd);
        // A packet without a version is taken to have the current one.
        float version = FileVersion();
        if (const QString *v = valueOf(head, QLatin1String("version"))) {
            bool ok = false;
            version = v->trimmed().toFloat(&ok);
            if (!ok)
                throw ReadFailure(QStringLiteral("\"version\" \"%1\" is not a number").arg(*v));
        }
        // The date is required in effect: a missing year, month or day becomes 0, which makes no
        // valid date. Missing time parts also become 0, but that is a valid time, so the hour
        // alone may be given.
        const QDate day(int(integerAttribute(head, QLatin1String("year"), 0)),
                        int(integerAttribute(head, QLatin1String("month"), 0)),
                        int(integerAttribute(head, QLatin1String("day"), 0)));
        const QTime time(int(integerAttribute(head, QLatin1String("hour"), 0)),
                         int(integerAttribute(head, QLatin1String("min"), 0)),
                         int(integerAttribute(head, QLatin1String("sec"), 0)),
                         int(integerAttribute(head, QLatin1String("msec"), 0)));
        if (!day.isValid() || !time.isValid())
            throw ReadFailure(QStringLiteral("its date and time are not valid"));
        // Set before the version is checked, so both values also describe a packet that is then
        // refused as too new.
        PacketTime = QDateTime(day, time);
        PacketVersion = version;
        if (FileVersion() < PacketVersion)
            throw ReadFailure(QStringLiteral("Incompatible file verion"));

        // What the packet says it holds.
        Element metadata;
        if (!reader.element(QStringLiteral("<metadata"), QStringLiteral("</metadata>"), packetTagEnd + 1,
                            packet.close, metadata))
            return;
        const QVector<Attribute> flags = reader.attributes(metadata.open, QStringLiteral(">"), metadata.close);
        auto flag = [&](QLatin1String name) {
            const QString *v = valueOf(flags, name);
            // Only the exact word "yes" counts; any other value and a missing attribute give
            // false.
            return v && *v == QLatin1String("yes");
        };
        m_hasFieldDefs = flag(QLatin1String("fielddefs"));
        m_hasIndexDefs = flag(QLatin1String("indexdefs"));
        m_hasRecordData = flag(QLatin1String("recorddata"));
        m_hasChanges = flag(QLatin1String("changes"));

        // The field definitions, all read before the dataset is changed.
        Element fieldDefs;
        if (!reader.element(QStringLiteral("<fielddefs"), QStringLiteral("</fielddefs>"), metadata.open,
                            metadata.close, fieldDefs))
            return;
        qint64 fieldDefsTagEnd = -1;
        const QVector<Attribute> defsHead = reader.attributes(fieldDefs.open, QStringLiteral(">"), fieldDefs.close,
                                                              &fieldDefsTagEnd);
        m_fieldDefCount = int(integerAttribute(defsHead, QLatin1String("count"), m_fieldDefCount));
        QVector<QVector<Attribute>> definitions;
        // The search has to start behind the opening tag of the list, because "<fielddef" is also
        // the beginning of "<fielddefs" and would match it.
        for (qint64 at = fieldDefsTagEnd + 1;;) {
            Element def;
            if (!reader.element(QStringLiteral("<fielddef"), QStringLiteral("/>"), at, fieldDefs.close, def))
                break;
            definitions.append(reader.attributes(def.open, QStringLiteral("/>"), fieldDefs.close));
            // Steps over the two characters of "/>".
            at = def.close + 2;
        }
        struct Made {
            // The label and the read-only mark are set on the Field and not through FieldDef, so
            // they wait here until the table is open and its fields can be found.
            QString name;
            QString label;
            bool readOnly;
        };
        QVector<FieldDef> defs;
        QVector<Made> made;
        for (const QVector<Attribute> &a : definitions) {
            const QString *name = valueOf(a, QLatin1String("name"));
            const QString *word = valueOf(a, QLatin1String("datatype"));
            FieldType type = FieldType::Unknown;
            // A definition without a type, or with a word no field is made for, is left out and
            // the reading goes on.
            if (!word || !typeOfWord(*word, type))
                continue;
            FieldDef def;
            def.name = name ? *name : QString();
            def.type = type;
            const QString *size = valueOf(a, QLatin1String("fieldsize"));
            const qint64 n = size && !size->isEmpty() ? integerOf(*size, QLatin1String("fieldsize")) : 0;
            if (type == FieldType::Numeric) {
                def.size = 18;
                // For decimals the field size is the number of decimals, kept within 0 to 18:
                // "bcd" with 2 gives size 18 and scale 2, with 25 it gives scale 18. "currency"
                // has 4 decimals whatever its field size says.
                def.scale = int(qBound(qint64(0), *word == QLatin1String("currency") ? qint64(4) : n, qint64(18)));
            } else {
                // Bounded before the cast, so a negative size becomes 0 and a huge one cannot wrap
                // around in an int.
                def.size = int(qBound(qint64(0), n, qint64(INT_MAX)));
            }
            const QString *required = valueOf(a, QLatin1String("required"));
            def.required = required && *required == QLatin1String("true");
            defs.append(def);
            const QString *label = valueOf(a, QLatin1String("displaylabel"));
            const QString *readOnly = valueOf(a, QLatin1String("readonly"));
            made.append({def.name, label ? *label : QString(), readOnly && *readOnly == QLatin1String("true")});
        }

        // Set before the first change, so that an exception from any of the next calls already
        // counts as a half-made table.
        rebuilt = true;
        table->close();
        table->clearFieldDefs();
        for (const FieldDef &def : defs)
            table->addField(def);

        Element indexDefs;
        const qint64 indexFrom = fieldDefs.close;
        // 12 is the length of "</fielddefs>", and also that of "</indexdefs>" below. The search
        // for rows starts behind whichever of the two came last.
        qint64 recordFrom = fieldDefs.close + 12;
        // The index definitions may be missing. When they are there, only their count is kept and
        // no index is made.
        if (reader.element(QStringLiteral("<indexdefs"), QStringLiteral("</indexdefs>"), indexFrom, metadata.close,
                           indexDefs)) {
            const QVector<Attribute> a = reader.attributes(indexDefs.open, QStringLiteral(">"), indexDefs.close);
            m_indexDefCount = int(integerAttribute(a, QLatin1String("count"), m_indexDefCount));
            recordFrom = indexDefs.close + 12;
        }

        // The rows.
        Element recordData;
        // Without record data the table keeps its new fields but is left closed and without rows.
        if (!reader.element(QStringLiteral("<recorddata"), QStringLiteral("</recorddata>"), recordFrom, packet.close,
                            recordData))
            return;
        qint64 recordTagEnd = -1;
        const QVector<Attribute> recordHead = reader.attributes(recordData.open, QStringLiteral(">"),
                                                                recordData.close, &recordTagEnd);
        m_recordCount = int(integerAttribute(recordHead, QLatin1String("count"), m_recordCount));
        table->open();
        for (const Made &m : made)
            if (Field *f = table->findField(m.name)) {
                f->displayLabel = m.label;
                f->readOnly = m.readOnly;
            }
        // Made once outside the loops: besides saving work, this keeps their addresses the same,
        // which lets the reader find the matching search patterns quickly.
        const QString fieldOpen = QStringLiteral("<field"), fieldEnd = QStringLiteral(">"),
                      fieldClose = QStringLiteral("</field>"), cdataOpen = QStringLiteral("<![CDATA["),
                      cdataClose = QStringLiteral("]]>");
        const QStringList fieldNames = table->fieldNames();
        const qint64 fieldCount = fieldNames.size();
        int rowsRead = 0;
        for (qint64 at = recordTagEnd + 1;;) {
            Element row;
            if (!reader.element(QStringLiteral("<row>"), QStringLiteral("</row>"), at, recordData.close, row))
                break;
            table->append();
            // 5 is the length of "<row>". column counts the field elements seen, not the table's
            // fields, and may run past the latter.
            for (qint64 f = row.open + 5, column = 0;; ++column) {
                Element field;
                // The element here is only the opening tag, up to its ">". This fits all forms,
                // since a null or a number has no separate closing tag. "</field>" is not taken
                // for a field, as "<field" does not match it.
                if (!reader.element(fieldOpen, fieldEnd, f, row.close, field))
                    break;
                const PacketReader::Spans a = reader.spans(field.open, field.close);
                f = field.close + 1;
                if (a.size() != 2)
                    throw ReadFailure(QStringLiteral("Insufficient number of parameters"));
                const QStringView second = reader.view(a[1].name, a[1].nameEnd);
                const bool isValue = second == u"value";
                if (reader.view(a[0].name, a[0].nameEnd) != u"name" || (!isValue && second != u"size"))
                    throw ReadFailure(QStringLiteral("Unexpected parameter(s)"));
                // The fields come in the table's order: the name is checked
                // in place, and looked up only when it is another.
                Field *target = nullptr;
                const QStringView name = reader.view(a[0].value, a[0].valueEnd);
                // A name with an "&" still has its entities encoded and cannot be compared as it
                // stands; it is decoded and looked up instead. So is any name out of order.
                if (column < fieldCount && !name.contains(QLatin1Char('&')) && name == fieldNames.at(column))
                    target = &table->field(int(column));
                else
                    target = table->findField(reader.value(a[0]));
                if (!target)
                    throw ReadFailure(QStringLiteral("the dataset has no field \"%1\"").arg(reader.value(a[0])));
                if (isValue) {
                    target->setValue(reader.value(a[1]));
                    continue;
                }
                const qint64 size = integerOf(reader.view(a[1].value, a[1].valueEnd), QLatin1String("size"));
                // Any negative size stands for null, not only the -1 that buildPacket writes.
                if (size < 0) {
                    target->setValue(QVariant());
                    continue;
                }
                // No CDATA is looked for. The next search starts right behind the opening tag and
                // passes over the closing one.
                if (size == 0) {
                    target->setValue(QString(QLatin1String("")));
                    continue;
                }
                // Bounds the search for the CDATA section, so that a field without one cannot take
                // that of the next field. If the closing tag or the section is missing, bytes
                // stays empty and the size checks below throw, since size is above 0 here.
                const qint64 end = reader.after(fieldClose, field.close + 1, row.close);
                QByteArray bytes;
                Element cdata;
                if (end > 0 && reader.locate(cdataOpen, cdataClose, field.close + 1, end, cdata) == Found::Yes)
                    bytes = fromBase64(reader.view(cdata.open + cdataOpen.size(), cdata.close));
                if (target->type() == FieldType::BlobBinary) {
                    if (bytes.size() != size)
                        throw ReadFailure(QStringLiteral("Unexpected CDATA Size"));
                    target->setValue(bytes);
                } else {
                    // Here size is a number of characters, which is why it is checked after
                    // decoding and not against the bytes as for a binary field.
                    const QString text = cdataText(bytes, size);
                    if (text.isNull())
                        throw ReadFailure(QStringLiteral("Unexpected CDATA Size"));
                    target->setValue(text);
                }
                // Continues behind the closing tag, so the content just read is not searched
                // again.
                if (end > 0)
                    f = end + fieldClose.size();
            }
            table->post();
            ++rowsRead;
            // 6 is the length of "</row>".
            at = row.close + 6;
        }
        table->first();
        // The count guards against lost rows: 10 announced and 9 found is a failure, and the rows
        // already posted are thrown away below. A count of 0 is not compared.
        if (m_recordCount > 0 && m_recordCount != rowsRead)
            throw ReadFailure(QStringLiteral("Insufficient Record Count Received"));
    } catch (const std::exception &e) {
        if (rebuilt) {
            // Nothing half read is handed over.
            if (table->isActive()) {
                // The rows go, but the field definitions from the packet stay: the earlier fields
                // were dropped when the rebuilding began and are not brought back.
                table->emptyTable();
                table->close();
            }
        }
        // Every standard exception from the block above ends up here, including those from the
        // table's own calls, so callers see one error type with one opening text.
        throw UsageError(QStringLiteral("The XML data packet could not be read: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace db
