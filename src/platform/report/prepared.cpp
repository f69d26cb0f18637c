/*
 * Turns filled report pages into a compressed byte format and back, and paints them. Writing runs
 * every field through Out into one uncompressed run of bytes, packs that with zlib and puts a
 * 20-byte plain head in front; reading checks the head, unpacks, then pulls the fields out through
 * In, which throws ReportError at the first value that cannot be right. The fields carry no names
 * or tags, so their order is the format. Items refer to fonts and pictures by index into the
 * report's lists, which are therefore written and read before the pages. Drawing works in
 * millimetres and multiplies by one factor derived from the resolution.
 */
#include "prepared.h"

#include "chart.h"

#include "platform/db/decimal.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace report {

namespace {

// Eight plain characters without a closing zero, so they are compared and written by sizeof, not
// as a C string.
const char kMagic[8] = {'T', 'V', 'N', 'P', 'R', 'E', 'P', '\n'};
// Far more than any real report (a thousand pages of pictures), so a
// file that claims more is refused before anything is allocated.
constexpr quint64 kMaxPayload = quint64(1) << 30;
// An upper limit for one list, whatever the number of bytes left; In::count applies it.
constexpr quint32 kMaxCount = 10'000'000;

// Appends values to a growing byte array, high byte first, so the result does not depend on the
// machine's byte order. In holds the matching reader for these methods.
class Out {
public:
    void u8(quint8 v) { m_bytes.append(char(v)); }
    void u32(quint32 v)
    {
        char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        m_bytes.append(b, 4);
    }
    // The high half goes first: 258 is written as six zero bytes, then 1, then 2.
    void i64(qint64 v)
    {
        u32(quint32(quint64(v) >> 32));
        u32(quint32(quint64(v)));
    }
    // Writes the bit pattern itself, so a double comes back exactly, without rounding through
    // text. The memcpy is the permitted way to look at those bits.
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        i64(qint64(bits));
    }
    // A length of four bytes goes in front, so an empty array still takes four bytes. The minimum
    // sizes given to In::count rest on this.
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        m_bytes.append(b);
    }
    void str(const QString &s) { bytes(s.toUtf8()); }
    // Takes five bytes even for an invalid colour, which is kept apart from a transparent one by
    // the first byte. Only 8 bits a channel are stored.
    void color(const QColor &c) { u8(c.isValid() ? 1 : 0), u32(c.isValid() ? c.rgba() : 0); }
    void rect(const QRectF &r) { f64(r.x()), f64(r.y()), f64(r.width()), f64(r.height()); }
    // Writes one byte for the kind of value, then its content in a form that fits the kind.
    // In::value switches on the same numbers, so a number once used in files must keep its
    // meaning.
    void value(const QVariant &v)
    {
        if (isNull(v)) {
            u8(0);
        } else if (v.userType() == qMetaTypeId<db::Decimal>()) {
            // A decimal travels as its scaled whole number and its scale, which keeps it exact
            // where a double would round.
            const db::Decimal d = v.value<db::Decimal>();
            u8(2), i64(d.scaledValue()), u8(quint8(d.scale()));
        } else if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
            // This must come before the isNumber branch, which stores a 64-bit integer: 2.75
            // arriving there would lose its fraction.
            u8(3), f64(v.toDouble());
        } else if (isNumber(v)) {
            u8(1), i64(v.toLongLong());
        } else if (v.userType() == QMetaType::QDate) {
            u8(5), str(v.toDate().toString(Qt::ISODate));
        } else if (v.userType() == QMetaType::QDateTime) {
            u8(6), str(v.toDateTime().toString(Qt::ISODateWithMs));
        } else if (v.userType() == QMetaType::QTime) {
            u8(7), str(v.toTime().toString(Qt::ISODateWithMs));
        } else {
            // Whatever has no kind of its own is kept as its text and comes back as a string, not
            // as its first type.
            u8(4), str(v.toString());
        }
    }
    QByteArray m_bytes;
};

// Reads what Out wrote, moving m_pos forward through the bytes. It keeps a reference to the array,
// not a copy, so the array must be a named one that lives as long as the reader.
class In {
public:
    In(const QByteArray &bytes, const QString &source) : m_bytes(bytes), m_source(source) {}
    // Does not return, which lets value() end in it without a result. The source's name goes into
    // the message so that the user learns which file is meant.
    [[noreturn]] void damaged(const QString &why = QString()) const
    {
        throw ReportError(QStringLiteral("The prepared report %1 is damaged%2").arg(m_source, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    // Must be called before any bytes are touched. Lengths come from unsigned 32-bit numbers and
    // are widened to 64 bits here, so adding one to the position cannot wrap around.
    void need(qint64 n) const
    {
        if (n < 0 || m_pos + n > m_bytes.size())
            damaged(QStringLiteral("it ends too early"));
    }
    quint8 u8()
    {
        need(1);
        return quint8(m_bytes[m_pos++]);
    }
    quint32 u32()
    {
        need(4);
        // Read as unsigned bytes: a plain char of 0x80 or more may be negative and would fill the
        // upper bits when widened.
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    }
    qint64 i64()
    {
        // The high half is read in a statement of its own, because the two sides of | may be
        // evaluated in either order and the halves could be swapped.
        const quint64 hi = u32();
        return qint64((hi << 32) | u32());
    }
    // Refuses infinities and NaN here, so the range checks further on can rely on comparisons; a
    // NaN makes both v <= 0 and v > 1000 false and would pass them.
    double f64()
    {
        const qint64 bits = i64();
        double v;
        std::memcpy(&v, &bits, 8);
        if (!std::isfinite(v))
            damaged(QStringLiteral("a number is out of range"));
        return v;
    }
    // Allows up to 100000 mm, that is 100 metres, in either direction. Negative values pass, so a
    // caller that needs a positive size checks that itself.
    double mm()
    {
        const double v = f64();
        if (std::abs(v) > 100000)
            damaged(QStringLiteral("a size is out of range"));
        return v;
    }
    // A count of things each at least MinBytes long, checked against what
    // is left before anything is reserved for them.
    quint32 count(int minBytes)
    {
        const quint32 n = u32();
        // The product is formed in 64 bits. With 100 bytes left and 20 bytes at least for an
        // entry, a count of 5 passes and 6 is refused.
        if (n > kMaxCount || qint64(n) * minBytes > m_bytes.size() - m_pos)
            damaged(QStringLiteral("a count is out of range"));
        return n;
    }
    QByteArray bytes()
    {
        const quint32 n = u32();
        need(n);
        QByteArray b = m_bytes.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    QString str() { return QString::fromUtf8(bytes()); }
    QColor color()
    {
        const bool valid = u8() != 0;
        const QRgb rgba = u32();
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    QRectF rect()
    {
        // Separate declarations fix the order of the four reads; as arguments of the constructor
        // they could run in any order and mix up the sides.
        const double x = mm(), y = mm(), w = mm(), h = mm();
        return QRectF(x, y, w, h);
    }
    QVariant value()
    {
        switch (u8()) {
        case 0: return {};
        case 1: return i64();
        case 2: {
            const qint64 scaled = i64();
            const int scale = u8();
            // The scale is checked before a Decimal is built from it, since a byte can hold up to
            // 255.
            if (scale > db::Decimal::kMaxScale)
                damaged(QStringLiteral("a number is out of range"));
            return QVariant::fromValue(db::Decimal(scaled, scale));
        }
        case 3: return f64();
        case 4: return str();
        case 5: return QDate::fromString(str(), Qt::ISODate);
        case 6: return QDateTime::fromString(str(), Qt::ISODateWithMs);
        case 7: return QTime::fromString(str(), Qt::ISODateWithMs);
        default: damaged(QStringLiteral("a value of an unknown kind"));
        }
    }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    QString m_source;
    qint64 m_pos = 0;
};

// Packs the bytes into a zlib stream. The buffer starts at compressBound, the longest result zlib
// can give for this length, and is cut down to what was really used; compress2 takes size as the
// room and hands it back as the length.
QByteArray deflate(const QByteArray &in)
{
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
                  uLong(in.size()), 6) != Z_OK)
        throw ReportError(QStringLiteral("The prepared report cannot be compressed"));
    out.resize(qsizetype(size));
    return out;
}

// Inflates at most Expected bytes, growing the buffer as data arrives, so
// a damaged size cannot make it allocate more than the data holds.
QByteArray inflate(const char *data, qint64 size, quint64 expected, const QString &source)
{
    auto damaged = [&] { return ReportError(QStringLiteral("The prepared report %1 is damaged: its pages cannot be unpacked").arg(source)); };
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw damaged();
    // zlib's input pointer is not const by default, hence the cast; inflating does not write to
    // the input.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    z.avail_in = uInt(size);
    QByteArray out;
    int rc = Z_OK;
    char chunk[65536];
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        // The leading :: picks zlib's function, as this function has the same name.
        rc = ::inflate(&z, Z_NO_FLUSH);
        // Each way out after inflateInit calls inflateEnd first, because z_stream does not free
        // its own memory.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw damaged();
        }
        const qint64 produced = qint64(sizeof chunk - z.avail_out);
        // Checked before appending, so the result does not grow past the size given in the head,
        // however far the stream would unpack.
        if (quint64(out.size() + produced) > expected) {
            inflateEnd(&z);
            throw damaged();
        }
        out.append(chunk, produced);
        // A stream cut short runs out of input without reaching its end. Without progress there is
        // nothing to wait for, and the loop must not go on.
        if (rc != Z_STREAM_END && z.avail_in == 0 && produced == 0) {
            inflateEnd(&z);
            throw damaged();
        }
    }
    inflateEnd(&z);
    // A complete stream can still hold fewer bytes than the head promised, which counts as damage
    // too.
    if (quint64(out.size()) != expected)
        throw damaged();
    return out;
}

} // namespace

// The size is in points. drawPage replaces it by a scaled one for texts, but keeps it for rich
// text, where the painter itself is scaled.
QFont resolvedFont(const FontSpec &spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

void PreparedReport::clear()
{
    fonts.clear();
    images.clear();
    pages.clear();
    outline.clear();
    // The keys must go together with the images: a key left behind would give an index into a list
    // that is now empty.
    m_imageKeys.clear();
}

// Looks through the fonts one by one and appends only when none is equal. Entries are not moved,
// so an index handed out earlier stays right.
int PreparedReport::fontIndex(const FontSpec &font)
{
    for (int i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return i;
    fonts.append(font);
    return int(fonts.size() - 1);
}

// Recognises an equal picture by a hash of its size and pixels instead of comparing it with the
// others. Only pictures that came through here have a key; one appended to images directly is not
// found.
int PreparedReport::imageIndex(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The same pixels in two formats differ in memory, so the hash is taken over one common
    // format. The list still gets the picture as it was passed in.
    const QImage img = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    // Size goes into the hash because rows alone do not tell the shape: a plain 2 by 8 picture and
    // a 4 by 4 one of the same colour have the same 64 bytes.
    hash.addData(QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height()));
    for (int y = 0; y < img.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(img.constScanLine(y)), img.width() * 4));
    const QByteArray key = hash.result();
    const auto it = m_imageKeys.constFind(key);
    if (it != m_imageKeys.constEnd())
        return it.value();
    images.append(image);
    const int index = int(images.size() - 1);
    m_imageKeys.insert(key, index);
    return index;
}

// Writes name, fonts, pictures, pages and outline in that order into one payload, then puts the
// head together. The head needs the payload's length, so it is built last although it stands
// first.
QByteArray PreparedReport::toBytes() const
{
    Out o;
    o.str(name);
    o.u32(quint32(fonts.size()));
    for (const FontSpec &f : fonts) {
        o.str(f.family);
        o.f64(f.size);
        // Three switches share a byte: bold and underline give 1 + 4 = 5, and fromBytes tests the
        // same bits.
        o.u8(quint8((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0)));
    }
    o.u32(quint32(images.size()));
    for (const QImage &image : images) {
        // PNG loses nothing, so the pixels survive repeated saving and loading.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        o.bytes(png);
    }
    o.u32(quint32(pages.size()));
    for (const PreparedPage &page : pages) {
        o.f64(page.width);
        o.f64(page.height);
        o.u32(quint32(page.items.size()));
        for (const PreparedItem &item : page.items) {
            o.u8(quint8(item.kind));
            o.rect(item.rect);
            o.u32(quint32(item.lines.size()));
            for (int i = 0; i < item.lines.size(); ++i) {
                o.str(item.lines[i]);
                // A line without a width gets 0, so that text and width stay in pairs and the
                // reader can fill both lists to the same length.
                o.f64(i < item.lineWidths.size() ? item.lineWidths[i] : 0);
            }
            o.f64(item.lineHeight);
            o.f64(item.ascent);
            o.str(item.text);
            // Shifted by one because the field is unsigned: no font, -1, becomes 0 and font 2
            // becomes 3. The picture index below is stored the same way.
            o.u32(quint32(item.font + 1));
            o.u32(quint32(item.alignment));
            o.str(item.url);
            o.str(item.name);
            o.str(item.chart);
            o.value(item.value);
            o.str(item.format);
            o.u8(quint8(item.object));
            o.color(item.color);
            o.color(item.fill);
            o.color(item.color2);
            o.u8(quint8((item.vertical ? 1 : 0) | (item.checked ? 2 : 0)));
            o.f64(item.penWidth);
            o.u8(quint8(item.frame));
            o.u32(quint32(item.image + 1));
        }
    }
    o.u32(quint32(outline.size()));
    for (const OutlineEntry &e : outline) {
        o.str(e.text);
        o.u32(quint32(e.page));
        o.f64(e.top);
        o.u32(quint32(e.level));
    }
    QByteArray file(kMagic, sizeof kMagic);
    Out head;
    head.u32(kVersion);
    // The length before compression, which the reader uses as the limit and the check for
    // unpacking.
    head.i64(o.m_bytes.size());
    file += head.m_bytes;
    file += deflate(o.m_bytes);
    return file;
}

// Checks from the outside in: first the mark, then version and size, then the unpacked content
// field by field. The report is built in a local object, so an exception leaves the caller without
// a half-read one.
PreparedReport PreparedReport::fromBytes(const QByteArray &bytes, const QString &source)
{
    if (bytes.size() < qsizetype(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        throw ReportError(QStringLiteral("The file %1 is not a Tarvane prepared report").arg(source));
    // Twelve bytes for the version (4) and the size (8). A shorter file gives a shorter array, and
    // the reads below then report it as ending too early.
    QByteArray headBytes = bytes.mid(sizeof kMagic, 12);
    In head(headBytes, source);
    const quint32 version = head.u32();
    if (version > kVersion || version == 0)
        throw ReportError(QStringLiteral("The prepared report %1 is of version %2, newer than this program reads (version %3)")
                              .arg(source).arg(version).arg(kVersion));
    const qint64 size = head.i64();
    // Refused before unpacking starts. A negative size is tested first, as it would turn into a
    // huge unsigned number.
    if (size < 0 || quint64(size) > kMaxPayload)
        throw ReportError(QStringLiteral("The prepared report %1 is damaged: its size is out of range").arg(source));
    // Lies within the file: both head fields could be read, so at least 8 + 12 = 20 bytes are
    // there.
    const qint64 start = qint64(sizeof kMagic) + 12;
    const QByteArray payload = inflate(bytes.constData() + start, bytes.size() - start, quint64(size), source);

    In in(payload, source);
    PreparedReport r;
    r.name = in.str();
    // The smallest font entry: 4 bytes for the length of the family, 8 for the size and 1 for the
    // style.
    const quint32 fontCount = in.count(13);
    for (quint32 i = 0; i < fontCount; ++i) {
        FontSpec f;
        f.family = in.str();
        f.size = in.f64();
        if (f.size <= 0 || f.size > 1000)
            in.damaged(QStringLiteral("a font size is out of range"));
        const quint8 style = in.u8();
        f.bold = style & 1;
        f.italic = style & 2;
        f.underline = style & 4;
        r.fonts.append(f);
    }
    const quint32 imageCount = in.count(4);
    for (quint32 i = 0; i < imageCount; ++i) {
        QImage image;
        if (!image.loadFromData(in.bytes(), "PNG"))
            in.damaged(QStringLiteral("a picture cannot be read"));
        r.images.append(image);
    }
    // The smallest page: width and height with 8 bytes each and 4 for the number of items.
    const quint32 pageCount = in.count(20);
    for (quint32 p = 0; p < pageCount; ++p) {
        PreparedPage page;
        page.width = in.mm();
        page.height = in.mm();
        if (page.width <= 0 || page.height <= 0)
            in.damaged(QStringLiteral("a page has no size"));
        const quint32 itemCount = in.count(60);
        page.items.reserve(int(itemCount));
        for (quint32 k = 0; k < itemCount; ++k) {
            PreparedItem item;
            const quint8 kind = in.u8();
            // The range is checked on the raw byte, before the cast, so that the switch in
            // drawPage meets known kinds only. Version 1 knew none beyond RichText.
            if (kind > quint8(version >= 2 ? ItemKind::Chart : ItemKind::RichText))
                in.damaged(QStringLiteral("an item of an unknown kind"));
            item.kind = ItemKind(kind);
            item.rect = in.rect();
            // A line is at least 4 bytes of length and 8 of width.
            const quint32 lines = in.count(12);
            for (quint32 i = 0; i < lines; ++i) {
                item.lines.append(in.str());
                item.lineWidths.append(in.mm());
            }
            item.lineHeight = in.mm();
            item.ascent = in.mm();
            item.text = in.str();
            item.font = int(in.u32()) - 1;
            // Refuses indexes outside the fonts already read, so drawPage can use the index
            // directly. A stored 0 gives -1, an item without a font.
            if (item.font < -1 || item.font >= r.fonts.size())
                in.damaged(QStringLiteral("a text names no font"));
            item.alignment = int(in.u32());
            item.url = in.str();
            // Version 1 has neither field; reading them there would take the bytes of the next
            // ones and shift everything behind.
            if (version >= 2) {
                item.name = in.str();
                item.chart = in.str();
            }
            item.value = in.value();
            if (version >= 3) {
                item.format = in.str();
                const quint8 object = in.u8();
                if (object > quint8(ObjectKind::Chart))
                    in.damaged(QStringLiteral("an item of an unknown object"));
                item.object = ObjectKind(object);
            }
            item.color = in.color();
            item.fill = in.color();
            item.color2 = in.color();
            const quint8 flags = in.u8();
            item.vertical = flags & 1;
            item.checked = flags & 2;
            item.penWidth = in.mm();
            item.frame = in.u8();
            item.image = int(in.u32()) - 1;
            if (item.image < -1 || item.image >= r.images.size())
                in.damaged(QStringLiteral("an item names no picture"));
            // Having no font is allowed in general, but a text picks its font from a list by this
            // index when drawn.
            if ((item.kind == ItemKind::Text) && item.font < 0)
                in.damaged(QStringLiteral("a text names no font"));
            if (item.kind == ItemKind::Image && item.image < 0)
                in.damaged(QStringLiteral("an item names no picture"));
            page.items.append(std::move(item));
        }
        r.pages.append(std::move(page));
    }
    const quint32 entries = in.count(20);
    for (quint32 i = 0; i < entries; ++i) {
        OutlineEntry e;
        e.text = in.str();
        e.page = int(in.u32());
        e.top = in.mm();
        e.level = int(in.u32());
        if (e.page >= r.pages.size() || e.level > 1000)
            in.damaged(QStringLiteral("an outline entry names no page"));
        r.outline.append(e);
    }
    // Bytes left over mean that the fields were not read as they were written, even if each value
    // looked possible.
    if (!in.atEnd())
        in.damaged(QStringLiteral("it carries more than its pages"));
    // Pictures read back are the ones stored, each once.
    for (int i = 0; i < r.images.size(); ++i)
        r.imageIndex(r.images[i]);
    return r;
}

PreparedReport PreparedReport::fromDevice(QIODevice &device, const QString &source)
{
    return fromBytes(device.readAll(), source);
}

PreparedReport PreparedReport::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The prepared report %1 cannot be read: %2").arg(path, file.errorString()));
    // This limits the file as stored, before it is read into memory; fromBytes limits the unpacked
    // size separately.
    if (quint64(file.size()) > kMaxPayload)
        throw ReportError(QStringLiteral("The file %1 is not a Tarvane prepared report (it is too large)").arg(path));
    return fromDevice(file, path);
}

void PreparedReport::saveToDevice(QIODevice &device) const
{
    const QByteArray bytes = toBytes();
    if (device.write(bytes) != bytes.size())
        throw ReportError(QStringLiteral("The prepared report cannot be written: %1").arg(device.errorString()));
}

// QSaveFile writes beside the target and replaces it only in commit, so when something fails an
// existing file keeps its old content.
void PreparedReport::saveToFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("The prepared report %1 cannot be written: %2").arg(path, file.errorString()));
}

void PreparedReport::drawPage(QPainter &p, int index, double dpi) const
{
    drawPage(p, index, dpi, images);
}

// Paints the items in their stored order, later ones over earlier ones. The painter's state is
// saved and given back, so the caller's pen, font and clip survive. An index without a page draws
// nothing.
void PreparedReport::drawPage(QPainter &p, int index, double dpi, const QVector<QImage> &pictures) const
{
    if (index < 0 || index >= pages.size())
        return;
    if (dpi <= 0)
        dpi = p.device()->logicalDpiX();
    // Pixels per millimetre: 96 dpi gives about 3.78, so an A4 page 210 mm wide takes about 794
    // pixels.
    const double k = dpi / 25.4;
    // Point sizes are turned into device pixels by the device's own
    // resolution; scale them to the resolution asked for.
    const double fontScale = dpi / double(p.device()->logicalDpiY());
    auto dev = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    QVector<QFont> qfonts;
    qfonts.reserve(fonts.size());
    for (const FontSpec &f : fonts) {
        QFont font = resolvedFont(f);
        font.setPointSizeF(f.size * fontScale);
        qfonts.append(font);
    }
    // Font and pen last set for a text, to spare setting them again for the next one. Code that
    // changes either on the painter must reset these, or a following text is drawn with the wrong
    // one.
    int currentFont = -1;
    QColor currentPen;
    p.save();
    for (const PreparedItem &item : pages[index].items) {
        const QRectF r = dev(item.rect);
        switch (item.kind) {
        case ItemKind::Text: {
            if (item.fill.isValid())
                p.fillRect(r, item.fill);
            if (item.frame && item.penWidth > 0) {
                p.setPen(QPen(item.color2.isValid() ? item.color2 : QColor(Qt::black), item.penWidth * k));
                if (item.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
                if (item.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
                if (item.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
                if (item.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
                // The frame's pen has another width and perhaps another colour, so the text below
                // must set its own even if its colour is unchanged.
                currentPen = QColor();
            }
            if (item.font != currentFont) {
                p.setFont(qfonts[item.font]);
                currentFont = item.font;
            }
            if (item.color != currentPen || p.pen().style() != Qt::SolidLine) {
                p.setPen(QPen(item.color));
                currentPen = item.color;
            }
            const double total = item.lines.size() * item.lineHeight;
            // A text is drawn inside its box; clipping costs, so only a
            // text that runs over it is clipped.
            bool clipped = false;
            if (item.rect.height() > 0 && item.rect.width() > 0) {
                // The hundredth of a millimetre absorbs rounding, so a text that just fits is not
                // clipped.
                bool over = total > item.rect.height() + 0.01;
                for (int i = 0; !over && i < item.lineWidths.size(); ++i)
                    over = item.lineWidths[i] > item.rect.width() + 0.01;
                if (over) {
                    p.save();
                    p.setClipRect(r, Qt::IntersectClip);
                    clipped = true;
                }
            }
            // With a box from 50 mm, 20 mm high, and two lines of 5 mm, a centred text starts at
            // 50 + (20 - 10) / 2 = 55. A text taller than its box gets a negative shift and runs
            // over equally above and below.
            double top = item.rect.top();
            if (item.alignment & Qt::AlignVCenter)
                top += (item.rect.height() - total) / 2;
            else if (item.alignment & Qt::AlignBottom)
                top += item.rect.height() - total;
            for (int i = 0; i < item.lines.size(); ++i) {
                double x = item.rect.left();
                const double w = i < item.lineWidths.size() ? item.lineWidths[i] : 0;
                if (item.alignment & Qt::AlignHCenter)
                    x += (item.rect.width() - w) / 2;
                else if (item.alignment & Qt::AlignRight)
                    x += item.rect.width() - w;
                // drawText takes the baseline, not the top, hence the ascent. Positions are worked
                // out in millimetres and turned into pixels only here.
                p.drawText(QPointF(x * k, (top + i * item.lineHeight + item.ascent) * k), item.lines[i]);
            }
            if (clipped) {
                p.restore();
                // The restore gave back the font and pen of before.
                currentFont = -1;
                currentPen = QColor();
            }
            break;
        }
        case ItemKind::Line:
            // At least one pixel wide: 0.1 mm at 96 dpi would be only 0.38 pixels.
            p.setPen(QPen(item.color, qMax(item.penWidth * k, 1.0)));
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()));
            currentPen = QColor();
            break;
        case ItemKind::Rectangle:
        case ItemKind::Ellipse:
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.penWidth > 0)
                p.setPen(QPen(item.color, item.penWidth * k));
            else
                p.setPen(Qt::NoPen);
            if (item.kind == ItemKind::Rectangle)
                p.drawRect(r);
            else
                p.drawEllipse(r);
            p.setBrush(Qt::NoBrush);
            currentPen = QColor();
            break;
        case ItemKind::Bar:
            p.fillRect(r, item.color);
            break;
        case ItemKind::Image:
            // value() gives a null picture for an index the list does not have, and nothing is
            // drawn for it.
            p.drawImage(r, pictures.value(item.image));
            break;
        case ItemKind::Gradient: {
            QLinearGradient g(r.topLeft(), item.vertical ? r.bottomLeft() : r.topRight());
            g.setColorAt(0, item.color);
            g.setColorAt(1, item.color2);
            p.fillRect(r, g);
            break;
        }
        case ItemKind::CheckBox: {
            p.setPen(QPen(item.color, qMax(0.3 * k, 1.0)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            if (item.checked) {
                // A fifth is taken off on each side, so in a box of 5 mm the cross runs from 1 mm
                // to 4 mm.
                const QRectF in = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
                p.drawLine(in.topLeft(), in.bottomRight());
                p.drawLine(in.topRight(), in.bottomLeft());
            }
            currentPen = QColor();
            break;
        }
        case ItemKind::Chart: {
            drawChart(p, r, item.chart, item.text, item.font >= 0 ? fonts[item.font] : FontSpec(), item.lines, item.lineWidths,
                      item.rect.size());
            // Handing the painter to drawChart makes its font and pen unknown here, so both are
            // set anew for the next text.
            currentFont = -1;
            currentPen = QColor();
            break;
        }
        case ItemKind::RichText: {
            // Laid out in points, as at preparation, then scaled.
            QTextDocument doc;
            doc.setDocumentMargin(0);
            if (item.font >= 0)
                doc.setDefaultFont(resolvedFont(fonts[item.font]));
            doc.setHtml(item.text);
            // From millimetres to 72 units an inch: 25.4 mm become 72, and the scale below brings
            // them to 96 pixels at 96 dpi.
            doc.setTextWidth(item.rect.width() * 72 / 25.4);
            p.save();
            p.translate(r.topLeft());
            const double s = dpi / 72.0;
            p.scale(s, s);
            // Set after the scaling, so the clip is given in the document's units and not in
            // pixels.
            p.setClipRect(QRectF(0, 0, item.rect.width() * 72 / 25.4, item.rect.height() * 72 / 25.4));
            doc.drawContents(&p);
            p.restore();
            currentFont = -1;
            currentPen = QColor();
            break;
        }
        }
    }
    p.restore();
}

QImage PreparedReport::pageImage(int index, double dpi) const
{
    if (index < 0 || index >= pages.size())
        throw ReportError(QStringLiteral("The report has no page %1").arg(index + 1));
    const PreparedPage &page = pages[index];
    const double w = std::ceil(page.width * dpi / 25.4), h = std::ceil(page.height * dpi / 25.4);
    // At most 400 million pixels, about 1.6 GB at 4 bytes each. A4 at 300 dpi is 2481 by 3508 and
    // far below. The product is formed in doubles, before the conversion to int could overflow.
    // Unlike in drawPage, a dpi of 0 has no meaning here.
    if (dpi <= 0 || w * h > 400e6)
        throw ReportError(QStringLiteral("A page picture at %1 dpi is too large").arg(dpi));
    QImage image(int(w), int(h), QImage::Format_RGB32);
    // Must be set before drawing: drawPage asks the device for its resolution to scale the fonts,
    // and for a picture that follows from these values.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPage(p, index, dpi);
    p.end();
    return image;
}

} // namespace report
