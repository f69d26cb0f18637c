/*
 * Turns a report layout into XML and back. Loading runs from fromFile() to fromBytes(), where
 * Reader builds the whole Layout from the XML stream and validate() then parses its expressions
 * and checks its names; a failure at either step leaves as a ReportError. Saving runs from
 * saveToFile() to toBytes(), where Writer walks the same tree. Both sides share the name tables
 * and leave out attributes that hold their default, so an element, attribute or default changed in
 * Writer must change in Reader too. The forEachBand() walkers serve the lookups and the checks
 * that need every band.
 */
#include "layout.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {

namespace {

// Name of the root element: toBytes() writes it and Reader::read() refuses a document that starts
// with anything else, so changing it makes layouts already saved unreadable.
const QString kRoot = QStringLiteral("tarvane-report");
// Deeper nesting than any real report, so a hostile file cannot recurse
// the reader without end.
constexpr int kMaxDepth = 32;
// Default bound of Reader::number() in both directions: a size or position beyond 10000 or below
// -10000 is refused unless the call gives its own limits.
constexpr double kMaxMillimetres = 10000;

// Pairs an object kind with its element name. Writer::object() searches by kind and
// Reader::bandChild() by name, so one entry serves both directions.
struct ObjectKindName {
    ObjectKind kind;
    const char *name;
};
// A new ObjectKind needs an entry here: without one the writer finds no element name for it, and
// the reader passes over its element as unknown.
const ObjectKindName kObjectKinds[] = {
    {ObjectKind::Text, "text"},         {ObjectKind::Picture, "picture"},   {ObjectKind::Barcode, "barcode"},
    {ObjectKind::QrCode, "qrcode"},     {ObjectKind::Line, "line"},         {ObjectKind::Rectangle, "rectangle"},
    {ObjectKind::Ellipse, "ellipse"},   {ObjectKind::CheckBox, "checkbox"}, {ObjectKind::Gradient, "gradient"},
    {ObjectKind::RichText, "richtext"}, {ObjectKind::SubReport, "subreport"},
    {ObjectKind::CrossTab, "crosstab"},    {ObjectKind::Chart, "chart"},
};

// Indexed by the number of the FormatKind, both when writing and in Reader::choice(), so the order
// must follow the enum. Entry 0 is empty, which equals the default of attr(), so that format is
// not written at all.
const char *const kFormats[] = {"", "number", "currency", "date", "time", "text"};
// Indexed by the number of the PictureSource in the same way. The first entry, "file", is also the
// default on both sides.
const char *const kSources[] = {"file", "field", "host"};

QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Opaque colours take the short form and others carry their alpha first: red is "#ff0000", and
// with alpha 128 it is "#80ff0000". Reader::color() takes both. An invalid colour must not come
// here; attr() writes "none" for it.
QString colorText(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Looks only at the horizontal flags, so a combined value such as Qt::AlignCenter works. With none
// of the three flags set the result is "left", which Writer::object() then leaves out as the
// default.
QString hAlignText(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// The vertical half of the same value; without a centre or bottom flag it is "top", again the
// default that is not written.
QString vAlignText(Qt::Alignment a)
{
    if (a & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// ---- writing

class Writer {
public:
    // Writes straight into the caller's byte array, which must outlive the Writer. Each nesting
    // level is indented by one space.
    explicit Writer(QByteArray *out) : w(out) { w.setAutoFormatting(true); w.setAutoFormattingIndent(1); }

    // The attr() overloads write nothing when the value equals the default, so the default given
    // here has to be the one Reader uses for a missing attribute; if they differ, a saved value
    // changes on reading. They must be called before any text or child of the element is written,
    // since attributes belong to the start tag.
    void attr(const char *name, const QString &value, const QString &def = QString())
    {
        if (value != def)
            w.writeAttribute(QLatin1String(name), value);
    }
    void attr(const char *name, double value, double def)
    {
        if (value != def)
            w.writeAttribute(QLatin1String(name), num(value));
    }
    void attr(const char *name, bool value, bool def = false)
    {
        if (value != def)
            w.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // An invalid colour means "no colour" and is written as "none". Leaving it out would not do:
    // Reader would put the default in its place, and that may be a real colour.
    void attr(const char *name, const QColor &value, const QColor &def)
    {
        if (value != def)
            w.writeAttribute(QLatin1String(name), value.isValid() ? colorText(value) : QStringLiteral("none"));
    }

    // Text as it is: a carriage return would be read back as a line feed,
    // so it goes as a character reference.
    void characters(const QString &text)
    {
        // Each gap between two parts stands for one carriage return: "a\r\nb" splits into "a" and
        // "\nb" and is written as a, the reference, then the line feed and b.
        const QStringList parts = text.split(QLatin1Char('\r'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                w.writeEntityReference(QStringLiteral("#13"));
            // Empty parts come from a return at either end, from two in a row or from an empty
            // text. An empty text therefore writes nothing, and the element stays without content.
            if (!parts[i].isEmpty())
                w.writeCharacters(parts[i]);
        }
    }
    // Goes through characters() rather than the stream writer's own text element call, so that
    // carriage returns in scripts and before-print calls survive.
    void textElement(const QString &name, const QString &text)
    {
        w.writeStartElement(name);
        characters(text);
        w.writeEndElement();
    }

    // Writes the attributes common to all objects, then those of the object's kind. Whatever the
    // case for a kind leaves out is not saved, and Reader gives it the default, so a property
    // newly used by a kind must be added to its case here.
    void object(const ReportObject &o)
    {
        const ReportObject d; // the defaults
        QString element;
        for (const auto &k : kObjectKinds)
            if (k.kind == o.kind)
                element = QLatin1String(k.name);
        w.writeStartElement(element);
        attr("name", o.name);
        attr("left", o.left, 0);
        attr("top", o.top, 0);
        attr("width", o.width, 0);
        attr("height", o.height, 0);
        attr("print-when", o.printWhen);
        // The sides become one attribute of words parted by spaces: FrameLeft and FrameTop
        // together give frame="left top". Without a frame the attribute is missing, which reads
        // back as 0.
        if (o.frame != 0) {
            QStringList sides;
            if (o.frame & FrameLeft) sides << QStringLiteral("left");
            if (o.frame & FrameTop) sides << QStringLiteral("top");
            if (o.frame & FrameRight) sides << QStringLiteral("right");
            if (o.frame & FrameBottom) sides << QStringLiteral("bottom");
            attr("frame", sides.join(QLatin1Char(' ')));
        }
        attr("frame-width", o.frameWidth, d.frameWidth);
        attr("frame-color", o.frameColor, d.frameColor);
        attr("fill", o.fill, d.fill);
        switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::RichText:
            attr("format", QLatin1String(kFormats[int(o.format)]));
            attr("pattern", o.pattern);
            fontAttrs(o.font);
            attr("color", o.color, d.color);
            attr("align", hAlignText(o.align), QStringLiteral("left"));
            attr("valign", vAlignText(o.align), QStringLiteral("top"));
            attr("word-wrap", o.wordWrap);
            attr("can-grow", o.canGrow);
            attr("can-shrink", o.canShrink);
            attr("url", o.url);
            // Text has to follow the last attribute, because it closes the start tag. The kinds
            // that write text here must be the ones whose text Reader::object() collects.
            characters(o.text);
            break;
        case ObjectKind::Picture:
            attr("source", QLatin1String(kSources[int(o.pictureSource)]), QStringLiteral("file"));
            attr("expression", o.expression);
            attr("keep-aspect", o.keepAspect, true);
            break;
        case ObjectKind::Barcode:
            attr("symbology", o.symbology, d.symbology);
            attr("expression", o.expression);
            attr("show-text", o.showText, true);
            fontAttrs(o.font);
            break;
        case ObjectKind::QrCode:
            attr("expression", o.expression);
            attr("error-level", QString(o.errorLevel), QStringLiteral("L"));
            // The casts choose the double overload of attr(): two ints would convert equally well
            // to double and to bool, and the call would be ambiguous.
            attr("quiet-zone", double(o.quietZone), double(d.quietZone));
            break;
        case ObjectKind::CheckBox:
            attr("expression", o.expression);
            attr("color", o.color, d.color);
            break;
        case ObjectKind::Line:
        case ObjectKind::Rectangle:
        case ObjectKind::Ellipse:
            attr("color", o.color, d.color);
            attr("line-width", o.lineWidth, d.lineWidth);
            break;
        case ObjectKind::Gradient:
            attr("color", o.color, d.color);
            attr("end-color", o.color2, d.color2);
            attr("vertical", o.vertical);
            break;
        case ObjectKind::SubReport:
            attr("page", o.subReportPage);
            break;
        case ObjectKind::CrossTab:
            attr("dataset", o.dataSet);
            attr("rows", o.rowExpression);
            attr("columns", o.columnExpression);
            attr("expression", o.expression);
            attr("format", QLatin1String(kFormats[int(o.format)]));
            attr("pattern", o.pattern);
            fontAttrs(o.font);
            attr("color", o.color, d.color);
            characters(o.text);
            break;
        case ObjectKind::Chart:
            attr("chart-type", o.chartType, d.chartType);
            attr("dataset", o.dataSet);
            attr("rows", o.rowExpression);
            attr("expression", o.expression);
            fontAttrs(o.font);
            characters(o.text);
            break;
        }
        w.writeEndElement();
    }

    // Compares with a default FontSpec, the same starting point Reader::font() uses, so an
    // unchanged font adds no attribute.
    void fontAttrs(const FontSpec &f)
    {
        const FontSpec d;
        attr("font", f.family, d.family);
        attr("font-size", f.size, d.size);
        attr("bold", f.bold);
        attr("italic", f.italic);
        attr("underline", f.underline);
    }

    // A band for which isEmpty() holds and which has neither a before-print call nor a print-when
    // is left out, and reads back as a default Band. With always set it is written regardless.
    void band(const char *element, const Band &b, bool always = false)
    {
        if (!always && b.isEmpty() && b.beforePrint.isEmpty() && b.printWhen.isEmpty())
            return;
        w.writeStartElement(QLatin1String(element));
        bandAttrs(b);
        bandBody(b);
        w.writeEndElement();
    }
    void bandAttrs(const Band &b)
    {
        attr("name", b.name);
        attr("height", b.height, 0);
        attr("can-grow", b.canGrow);
        attr("can-shrink", b.canShrink);
        attr("start-new-page", b.startNewPage);
        attr("reprint", b.reprintOnNewPage);
        attr("print-when", b.printWhen);
        attr("outline", b.outline);
    }
    // Called only after the band's attributes are complete, since it writes child elements. Calls
    // and objects keep their list order, which reading restores by appending.
    void bandBody(const Band &b)
    {
        for (const QString &call : b.beforePrint)
            textElement(QStringLiteral("before-print"), call);
        for (const ReportObject &o : b.objects)
            object(o);
    }

    // Writes a data band and, by recursion, the bands nested in it. Its own attributes and those
    // of the band inside it share one element, so all of them come before the first child. Groups
    // are written in list order, each with its condition as an attribute and its two bands as
    // children.
    void data(const DataBand &d)
    {
        w.writeStartElement(QStringLiteral("data"));
        bandAttrs(d.band);
        attr("dataset", d.dataSet);
        // Only the current-record range is written. The other gives a null text, which equals the
        // default and is dropped; Reader takes a missing range to mean the same.
        attr("range", d.range == DataRange::CurrentRecord ? QStringLiteral("current") : QString());
        attr("master-fields", d.masterFields);
        attr("detail-fields", d.detailFields);
        band("data-header", d.header);
        for (const GroupBand &g : d.groups) {
            w.writeStartElement(QStringLiteral("group"));
            attr("condition", g.condition);
            band("group-header", g.header);
            band("group-footer", g.footer);
            w.writeEndElement();
        }
        bandBody(d.band);
        for (const DataBand &child : d.details)
            data(child);
        band("data-footer", d.footer);
        w.writeEndElement();
    }

    void page(const ReportPage &p)
    {
        const ReportPage d;
        w.writeStartElement(QStringLiteral("page"));
        attr("name", p.name);
        attr("paper", p.paper, d.paper);
        // A named paper has its size in kPapers, so only "Custom" carries its own. The default of
        // -1 is no real size, so a real one is always written, even if it matches the size of a
        // new page.
        if (p.paper == QLatin1String("Custom")) {
            attr("width", p.paperWidth, -1);
            attr("height", p.paperHeight, -1);
        }
        attr("orientation", p.landscape ? QStringLiteral("landscape") : QString());
        attr("margin-left", p.marginLeft, d.marginLeft);
        attr("margin-top", p.marginTop, d.marginTop);
        attr("margin-right", p.marginRight, d.marginRight);
        attr("margin-bottom", p.marginBottom, d.marginBottom);
        attr("subreport", p.subReport);
        band("title", p.title);
        band("page-header", p.pageHeader);
        for (const DataBand &b : p.dataBands)
            data(b);
        band("summary", p.summary);
        band("page-footer", p.pageFooter);
        w.writeEndElement();
    }

    QXmlStreamWriter w;
};

// ---- reading

struct PaperSize {
    // A paper name with its size in millimetres, upright: the width is the shorter side. Landscape
    // is a separate flag of the page.
    const char *name;
    double width, height;
};
const PaperSize kPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// Walks the XML forward only. Each method starts on the start tag of its element, takes the
// attributes first and leaves the stream at the end tag. Attributes read after the stream has
// moved on would be those of another tag, so the order of reading and descending matters in each
// method.
class Reader {
public:
    Reader(const QByteArray &bytes, const QString &source) : r(bytes), m_source(source) {}

    Layout read()
    {
        Layout layout;
        if (!r.readNextStartElement() || r.name() != kRoot)
            throw ReportError(QStringLiteral("The file %1 is not a Tarvane report layout").arg(m_source));
        // A missing version gives an empty text, which fails toInt() just as "1.5" does, so both
        // end in the message about the missing version. A version above kVersion is refused rather
        // than read in part.
        const QString versionText = r.attributes().value(QLatin1String("version")).toString();
        bool ok = false;
        const int version = versionText.toInt(&ok);
        if (!ok || version < 1)
            throw ReportError(QStringLiteral("The file %1 is not a Tarvane report layout (it has no layout version)").arg(m_source));
        if (version > Layout::kVersion)
            throw ReportError(QStringLiteral("The report layout %1 is of version %2, newer than this program reads (version %3)")
                                  .arg(m_source).arg(version).arg(Layout::kVersion));
        layout.name = text("name");
        layout.twoPass = flag("two-pass", false);
        layout.printerName = text("printer", QStringLiteral("Default"));
        while (next()) {
            // The name is a view into the reader, good only until the stream moves. It is compared
            // before any branch reads on and must not be used after that.
            const auto name = r.name();
            if (name == QLatin1String("script")) {
                // A child element inside the script is an error to this call. The error stays in
                // the stream, and the next call of next() throws it as damage.
                layout.script = r.readElementText();
            } else if (name == QLatin1String("variables")) {
                while (next()) {
                    if (r.name() != QLatin1String("category")) {
                        r.skipCurrentElement();
                        continue;
                    }
                    VariableCategory c;
                    c.name = text("name");
                    while (next()) {
                        if (r.name() == QLatin1String("variable"))
                            c.variables.append({text("name"), text("value")});
                        // Runs for variables and for unknown elements alike: the variable's
                        // attributes are taken above, and the element itself must still be passed
                        // before next() can find its sibling.
                        r.skipCurrentElement();
                    }
                    layout.categories.append(c);
                }
            } else if (name == QLatin1String("page")) {
                layout.pages.append(page());
            } else {
                unknown();
            }
        }
        if (r.hasError())
            damaged();
        return layout;
    }

private:
    // For errors of the XML itself, with the stream's own description; bad() is for well-formed
    // XML whose values a layout cannot hold. Both never return, which is why flag() and choice()
    // may end without a return statement.
    [[noreturn]] void damaged()
    {
        throw ReportError(QStringLiteral("The report layout %1 is damaged: %2 (line %3)")
                              .arg(m_source, r.errorString()).arg(r.lineNumber()));
    }
    [[noreturn]] void bad(const QString &what)
    {
        throw ReportError(QStringLiteral("The report layout %1 is damaged: %2 (line %3)").arg(m_source, what).arg(r.lineNumber()));
    }
    // The next child element of the current one; false at its end.
    bool next()
    {
        // False from the stream means either the end of the parent or an error, so the error is
        // told apart here and thrown; a cut-off file would otherwise pass for a short layout.
        // After true, the caller must consume the child to its end tag, or the next call goes down
        // into the child instead of on to its sibling.
        const bool more = r.readNextStartElement();
        if (!more && r.hasError())
            damaged();
        return more;
    }
    void unknown()
    {
        // Elements of a later revision of version 1 are passed over.
        r.skipCurrentElement();
    }
    // The default applies only to a missing attribute; one that is present but empty gives an
    // empty text. flag(), color() and choice() build on this and treat empty as missing.
    QString text(const char *name, const QString &def = QString())
    {
        const auto a = r.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : def;
    }
    // A missing attribute returns the default without the range check, and page() relies on that
    // to detect a missing size with -1. A value that is present must be a number from low to high,
    // both included; an empty one is refused.
    double number(const char *name, double def, double low = -kMaxMillimetres, double high = kMaxMillimetres)
    {
        const auto a = r.attributes();
        if (!a.hasAttribute(QLatin1String(name)))
            return def;
        bool ok = false;
        const double v = a.value(QLatin1String(name)).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < low || v > high)
            bad(QStringLiteral("%1=\"%2\" is not a size this layout can have").arg(QLatin1String(name), a.value(QLatin1String(name)).toString()));
        return v;
    }
    // Accepts exactly "true" and "false", the words Writer puts out; "1" or "True" is refused
    // rather than taken as false.
    bool flag(const char *name, bool def)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        bad(QStringLiteral("%1=\"%2\" is neither true nor false").arg(QLatin1String(name), v));
    }
    QColor color(const char *name, const QColor &def)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        if (v == QLatin1String("none"))
            return QColor();
        QColor c = QColor::fromString(v);
        // QColor also knows names such as "red", so the leading # is asked for as well; only
        // hexadecimal colours and "none" are accepted.
        if (!c.isValid() || !v.startsWith(QLatin1Char('#')))
            bad(QStringLiteral("%1=\"%2\" is not a colour").arg(QLatin1String(name), v));
        return c;
    }
    // Gives the index of the word in the table, which callers cast to the enum: "date" in kFormats
    // gives 3. The table's length is deduced, so a longer table needs no change here.
    template <size_t N>
    int choice(const char *name, const char *const (&names)[N], int def)
    {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        for (size_t i = 0; i < N; ++i)
            if (v == QLatin1String(names[i]))
                return int(i);
        bad(QStringLiteral("%1=\"%2\" is not known").arg(QLatin1String(name), v));
    }

    FontSpec font()
    {
        FontSpec f;
        f.family = text("font", f.family);
        f.size = number("font-size", f.size, 1, 500);
        f.bold = flag("bold", false);
        f.italic = flag("italic", false);
        f.underline = flag("underline", false);
        return f;
    }

    // Counterpart of Writer::bandAttrs(), used for plain bands and for the band inside a data
    // band. The height may not be negative, while positions of objects may.
    void bandAttrs(Band &b)
    {
        b.name = text("name");
        b.height = number("height", 0, 0);
        b.canGrow = flag("can-grow", false);
        b.canShrink = flag("can-shrink", false);
        b.startNewPage = flag("start-new-page", false);
        b.reprintOnNewPage = flag("reprint", false);
        b.printWhen = text("print-when");
        b.outline = text("outline");
    }

    // A band's own child: an object or a before-print call; false when
    // the element is neither.
    bool bandChild(Band &b)
    {
        // True means the element has been consumed to its end tag. On false the stream has not
        // moved, and the caller still has to skip the element.
        const auto name = r.name();
        if (name == QLatin1String("before-print")) {
            b.beforePrint.append(r.readElementText());
            return true;
        }
        for (const auto &k : kObjectKinds) {
            if (name == QLatin1String(k.name)) {
                b.objects.append(object(k.kind));
                return true;
            }
        }
        return false;
    }

    Band band()
    {
        Band b;
        bandAttrs(b);
        while (next())
            if (!bandChild(b))
                unknown();
        return b;
    }

    // Reads every attribute whatever the kind, so those foreign to the kind get defaults, and a
    // malformed value is refused even where the kind has no use for it. All of this must happen
    // before the text or the skip at the end, which leaves the start tag.
    ReportObject object(ObjectKind kind)
    {
        ReportObject o;
        const ReportObject d;
        o.kind = kind;
        o.name = text("name");
        o.left = number("left", 0);
        o.top = number("top", 0);
        o.width = number("width", 0, 0);
        o.height = number("height", 0, 0);
        o.printWhen = text("print-when");
        const QString frame = text("frame");
        // Sides may come in any order, and extra spaces or a repeated side change nothing, since
        // each only sets its bit. One unknown word refuses the whole attribute.
        for (const QString &side : frame.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (side == QLatin1String("left")) o.frame |= FrameLeft;
            else if (side == QLatin1String("top")) o.frame |= FrameTop;
            else if (side == QLatin1String("right")) o.frame |= FrameRight;
            else if (side == QLatin1String("bottom")) o.frame |= FrameBottom;
            else bad(QStringLiteral("frame=\"%1\" is not known").arg(frame));
        }
        o.frameWidth = number("frame-width", d.frameWidth, 0, 100);
        o.frameColor = color("frame-color", d.frameColor);
        o.fill = color("fill", d.fill);
        o.format = FormatKind(choice("format", kFormats, 0));
        o.pattern = text("pattern");
        o.font = font();
        o.color = color("color", d.color);
        // Each of the two words sets one flag, so the result holds exactly one horizontal and one
        // vertical flag. A present but empty align or valign matches no word and is refused, while
        // a missing one means left or top.
        const QString h = text("align", QStringLiteral("left")), v = text("valign", QStringLiteral("top"));
        Qt::Alignment a;
        if (h == QLatin1String("left")) a |= Qt::AlignLeft;
        else if (h == QLatin1String("center")) a |= Qt::AlignHCenter;
        else if (h == QLatin1String("right")) a |= Qt::AlignRight;
        else if (h == QLatin1String("justify")) a |= Qt::AlignJustify;
        else bad(QStringLiteral("align=\"%1\" is not known").arg(h));
        if (v == QLatin1String("top")) a |= Qt::AlignTop;
        else if (v == QLatin1String("center")) a |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom")) a |= Qt::AlignBottom;
        else bad(QStringLiteral("valign=\"%1\" is not known").arg(v));
        o.align = a;
        o.wordWrap = flag("word-wrap", false);
        o.canGrow = flag("can-grow", false);
        o.canShrink = flag("can-shrink", false);
        o.url = text("url");
        o.expression = text("expression");
        o.pictureSource = PictureSource(choice("source", kSources, 0));
        o.keepAspect = flag("keep-aspect", true);
        o.symbology = text("symbology", d.symbology);
        o.showText = flag("show-text", true);
        const QString level = text("error-level", QStringLiteral("L"));
        // The length is tested first because contains() looks for a substring: "LM" and the empty
        // text are both found in "LMQH".
        if (level.size() != 1 || !QStringLiteral("LMQH").contains(level))
            bad(QStringLiteral("error-level=\"%1\" is not L, M, Q or H").arg(level));
        o.errorLevel = level[0];
        // Read as a number and cut to a whole one: "4.7" gives 4.
        o.quietZone = int(number("quiet-zone", d.quietZone, 0, 100));
        o.color2 = color("end-color", d.color2);
        o.vertical = flag("vertical", false);
        o.lineWidth = number("line-width", d.lineWidth, 0, 100);
        o.subReportPage = text("page");
        o.dataSet = text("dataset");
        o.rowExpression = text("rows");
        o.columnExpression = text("columns");
        // Checked for objects of every kind, so the default in ReportObject has to be one of the
        // three words as well, or objects without this attribute would be refused.
        o.chartType = text("chart-type", d.chartType);
        if (o.chartType != QLatin1String("bar") && o.chartType != QLatin1String("line") && o.chartType != QLatin1String("pie"))
            bad(QStringLiteral("chart-type=\"%1\" is not bar, line or pie").arg(o.chartType));
        // These are the kinds for which Writer::object() writes characters. Child elements inside
        // the text are passed over without their content. Either branch ends at the object's end
        // tag, where next() expects the stream.
        if (kind == ObjectKind::Text || kind == ObjectKind::RichText || kind == ObjectKind::CrossTab
            || kind == ObjectKind::Chart)
            o.text = r.readElementText(QXmlStreamReader::SkipChildElements);
        else
            r.skipCurrentElement();
        if (r.hasError())
            damaged();
        return o;
    }

    DataBand data(int depth)
    {
        // page() starts at 1 and each nested data element adds one, so 32 levels are read and the
        // 33rd is refused. The recursive walks over a layout that was read, such as forEachBand()
        // and checkGroups(), are bounded by the same limit.
        if (depth > kMaxDepth)
            bad(QStringLiteral("data bands nested deeper than %1").arg(kMaxDepth));
        DataBand d;
        bandAttrs(d.band);
        d.dataSet = text("dataset");
        const QString range = text("range");
        if (range == QLatin1String("current"))
            d.range = DataRange::CurrentRecord;
        else if (!range.isEmpty() && range != QLatin1String("all"))
            bad(QStringLiteral("range=\"%1\" is not known").arg(range));
        d.masterFields = text("master-fields");
        d.detailFields = text("detail-fields");
        while (next()) {
            const auto name = r.name();
            // The children may come in any order. A second data-header or data-footer replaces the
            // first, while groups, nested data bands and objects are added up in the order they
            // appear.
            if (name == QLatin1String("data-header")) {
                d.header = band();
            } else if (name == QLatin1String("data-footer")) {
                d.footer = band();
            } else if (name == QLatin1String("group")) {
                GroupBand g;
                // Taken before the loop, because the first next() leaves the start tag of the
                // group and its attributes with it.
                g.condition = text("condition");
                while (next()) {
                    if (r.name() == QLatin1String("group-header"))
                        g.header = band();
                    else if (r.name() == QLatin1String("group-footer"))
                        g.footer = band();
                    else
                        unknown();
                }
                d.groups.append(std::move(g));
            } else if (name == QLatin1String("data")) {
                // The band's own names are tried before bandChild(), and an element neither knows
                // is skipped.
                d.details.append(data(depth + 1));
            } else if (!bandChild(d.band)) {
                unknown();
            }
        }
        return d;
    }

    ReportPage page()
    {
        ReportPage p;
        p.name = text("name");
        p.paper = text("paper", p.paper);
        bool known = false;
        // For a paper in the table the size comes from there, and width or height attributes on
        // the page are ignored.
        for (const auto &paper : kPapers) {
            if (p.paper == QLatin1String(paper.name)) {
                p.paperWidth = paper.width;
                p.paperHeight = paper.height;
                known = true;
            }
        }
        if (!known && p.paper != QLatin1String("Custom"))
            bad(QStringLiteral("paper=\"%1\" is not known").arg(p.paper));
        if (!known) {
            // The default of -1 lies outside the range on purpose: it comes back only when the
            // attribute is missing, and the test below turns that into its own message. A size
            // that is given must be at least 1.
            p.paperWidth = number("width", -1, 1);
            p.paperHeight = number("height", -1, 1);
            if (p.paperWidth < 0 || p.paperHeight < 0)
                bad(QStringLiteral("a custom paper without its width and height"));
        }
        const QString orientation = text("orientation");
        if (orientation == QLatin1String("landscape"))
            p.landscape = true;
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            bad(QStringLiteral("orientation=\"%1\" is not known").arg(orientation));
        p.marginLeft = number("margin-left", p.marginLeft, 0);
        p.marginTop = number("margin-top", p.marginTop, 0);
        p.marginRight = number("margin-right", p.marginRight, 0);
        p.marginBottom = number("margin-bottom", p.marginBottom, 0);
        // Needs the paper, the orientation and all four margins, so it stands after them. Margins
        // that add up to exactly the width or height are refused too, as nothing would be left to
        // print on.
        if (p.marginLeft + p.marginRight >= p.width() || p.marginTop + p.marginBottom >= p.height())
            bad(QStringLiteral("the margins of page %1 leave no room").arg(p.name));
        p.subReport = flag("subreport", false);
        while (next()) {
            const auto name = r.name();
            if (name == QLatin1String("title")) p.title = band();
            else if (name == QLatin1String("summary")) p.summary = band();
            else if (name == QLatin1String("page-header")) p.pageHeader = band();
            else if (name == QLatin1String("page-footer")) p.pageFooter = band();
            else if (name == QLatin1String("data")) p.dataBands.append(data(1));
            else unknown();
        }
        return p;
    }

    QXmlStreamReader r;
    QString m_source;
};

// Calls f for the band, its header and footer, the bands of its groups and then, by recursion,
// those of its details. Bands without content are visited as well. A band added to DataBand or
// GroupBand must be visited here, or lookups and checks will miss it.
template <typename F>
void forEachBand(const DataBand &d, F &&f)
{
    f(d.band);
    f(d.header);
    f(d.footer);
    for (const GroupBand &g : d.groups) {
        f(g.header);
        f(g.footer);
    }
    // Passed on as a plain name, not forwarded, because the same f is called again for each
    // further child.
    for (const DataBand &child : d.details)
        forEachBand(child, f);
}

// The order is fixed but is not that of the page: the summary and page footer come before the data
// bands. Layout::findObject() depends on it when it takes the first match.
template <typename F>
void forEachBand(const ReportPage &p, F &&f)
{
    f(p.title);
    f(p.summary);
    f(p.pageHeader);
    f(p.pageFooter);
    for (const DataBand &d : p.dataBands)
        forEachBand(d, f);
}

// Parses the text only to see whether it reads; the result is dropped. Blank text passes, since
// most expressions are optional, so a required one needs its own test in validate(). With
// isTemplate the text is parsed as a template, otherwise as one expression. The parser's error is
// rethrown as a ReportError that says where the text stands.
void checkExpression(const QString &source, const QString &where, const QString &text, bool isTemplate)
{
    if (text.trimmed().isEmpty())
        return;
    try {
        if (isTemplate)
            TextTemplate::parse(text);
        else
            Expression::parse(text);
    } catch (const ExpressionError &e) {
        throw ReportError(QStringLiteral("The report layout %1: %2: the expression \"%3\" does not read: %4")
                              .arg(source, where, text, e.message()));
    }
}

void checkGroups(const QString &source, const DataBand &d)
{
    for (const GroupBand &g : d.groups) {
        // A condition may be written in square brackets, and the outer pair is taken off before
        // parsing: "[City]" is checked as "City".
        QString condition = g.condition.trimmed();
        if (condition.startsWith(QLatin1Char('[')) && condition.endsWith(QLatin1Char(']')))
            condition = condition.mid(1, condition.size() - 2);
        checkExpression(source, QStringLiteral("the group of %1").arg(d.band.name), condition, false);
    }
    for (const DataBand &child : d.details)
        checkGroups(source, child);
}

} // namespace

ReportObject *Layout::findObject(const QString &name)
{
    // as_const picks the const overload; without it this method would call itself without end.
    return const_cast<ReportObject *>(std::as_const(*this).findObject(name));
}

const ReportObject *Layout::findObject(const QString &name) const
{
    // Names are compared without regard to case, as validate() does when it refuses duplicates.
    // The walk cannot stop early, so the test for found keeps the first match. The result is null
    // without a match; otherwise it points into the layout's lists and does not outlast a change
    // to them.
    const ReportObject *found = nullptr;
    for (const ReportPage &p : pages) {
        forEachBand(p, [&](const Band &b) {
            for (const ReportObject &o : b.objects)
                if (!found && o.name.compare(name, Qt::CaseInsensitive) == 0)
                    found = &o;
        });
    }
    return found;
}

// Ignores case and returns the first page of that name, or null. validate() uses it to check the
// targets of sub-reports. The pointer goes into the list of pages and holds only while that list
// is unchanged.
const ReportPage *Layout::findPage(const QString &name) const
{
    for (const ReportPage &p : pages)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Adds to the first category of exactly this name, case included, and creates the category at the
// end if there is none. A variable of the same name is not replaced; a second one is added. The
// value is an expression, but it is parsed only in validate().
void Layout::addVariable(const QString &category, const QString &name, const QString &value)
{
    for (VariableCategory &c : categories) {
        if (c.name == category) {
            c.variables.append({name, value});
            return;
        }
    }
    categories.append({category, {{name, value}}});
}

// Gives the script lines that contain the text anywhere, ignoring case, without spaces at either
// end. It is a plain search: "Print" also finds a line with "PrintAll".
QStringList Layout::scriptLinesCalling(const QString &procedure) const
{
    QStringList out;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        if (line.contains(procedure, Qt::CaseInsensitive))
            out.append(line.trimmed());
    }
    return out;
}

// Reading checks the structure and the single values; validate() checks what needs the finished
// layout, such as a sub-report that names a later page. The source serves only the error messages.
Layout Layout::fromBytes(const QByteArray &bytes, const QString &source)
{
    Reader reader(bytes, source);
    Layout layout = reader.read();
    layout.validate(source);
    return layout;
}

Layout Layout::fromFile(const QString &path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report layout %1 cannot be read: %2").arg(path, file.errorString()));
    // Layouts are small; a file of many megabytes is not one of ours.
    constexpr qint64 kMaxLayoutBytes = 64 * 1024 * 1024;
    // Asked before readAll(), so that an oversized file is refused without being loaded into
    // memory.
    if (file.size() > kMaxLayoutBytes)
        throw ReportError(QStringLiteral("The file %1 is not a Tarvane report layout (it is too large)").arg(path));
    return fromBytes(file.readAll(), path);
}

// Counterpart of Reader::read(), with the same elements and defaults, such as "Default" for the
// printer. The version is written directly and not through attr(), because a layout without it is
// refused on reading.
QByteArray Layout::toBytes() const
{
    QByteArray out;
    Writer writer(&out);
    QXmlStreamWriter &w = writer.w;
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    writer.attr("name", name);
    writer.attr("two-pass", twoPass);
    writer.attr("printer", printerName, QStringLiteral("Default"));
    if (!script.isEmpty())
        writer.textElement(QStringLiteral("script"), script);
    if (!categories.isEmpty()) {
        w.writeStartElement(QStringLiteral("variables"));
        for (const VariableCategory &c : categories) {
            w.writeStartElement(QStringLiteral("category"));
            w.writeAttribute(QStringLiteral("name"), c.name);
            for (const Variable &v : c.variables) {
                // An empty element takes the attributes written right after it and has no end tag
                // to write, unlike the category around it.
                w.writeEmptyElement(QStringLiteral("variable"));
                w.writeAttribute(QStringLiteral("name"), v.name);
                writer.attr("value", v.value);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const ReportPage &p : pages)
        writer.page(p);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void Layout::saveToFile(const QString &path) const
{
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit().
    // If opening, writing or committing fails, the earlier layout stays as it was. The three steps
    // run in this order, and the first failure stops the rest.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("The report layout %1 cannot be written: %2").arg(path, file.errorString()));
}

// Throws a ReportError at the first problem found and changes nothing. It runs on layouts that are
// read; one built or altered in code is checked only when this is called.
void Layout::validate(const QString &source) const
{
    // One set for all pages, so object names must be unique in the whole layout. Keys are in upper
    // case, which makes "Total" and "TOTAL" the same name. Objects without a name are not
    // compared.
    QSet<QString> names;
    for (const ReportPage &p : pages) {
        forEachBand(p, [&](const Band &b) {
            const QString where = QStringLiteral("band %1").arg(b.name);
            checkExpression(source, where, b.printWhen, false);
            checkExpression(source, where, b.outline, true);
            for (const QString &call : b.beforePrint)
                checkExpression(source, where, call, false);
            for (const ReportObject &o : b.objects) {
                if (!o.name.isEmpty()) {
                    const QString key = o.name.toUpper();
                    if (names.contains(key))
                        throw ReportError(QStringLiteral("The report layout %1 names two objects %2").arg(source, o.name));
                    names.insert(key);
                }
                const QString what = QStringLiteral("object %1").arg(o.name);
                checkExpression(source, what, o.printWhen, false);
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText) {
                    checkExpression(source, what, o.text, true);
                    checkExpression(source, what, o.url, true);
                } else if (o.pictureSource != PictureSource::Host || o.kind != ObjectKind::Picture) {
                    checkExpression(source, what, o.expression, false);
                }
                if (o.kind == ObjectKind::CrossTab) {
                    checkExpression(source, what, o.rowExpression, false);
                    checkExpression(source, what, o.columnExpression, false);
                    // checkExpression() lets blank text pass, so the parts a cross-tab cannot do
                    // without are tested here. The chart below does the same with three parts,
                    // having no column expression.
                    if (o.dataSet.trimmed().isEmpty() || o.rowExpression.trimmed().isEmpty()
                        || o.columnExpression.trimmed().isEmpty() || o.expression.trimmed().isEmpty())
                        throw ReportError(QStringLiteral("The report layout %1: the cross-tab %2 needs a dataset, rows, "
                                                         "columns and a value")
                                              .arg(source, o.name));
                }
                if (o.kind == ObjectKind::Chart) {
                    checkExpression(source, what, o.rowExpression, false);
                    if (o.dataSet.trimmed().isEmpty() || o.rowExpression.trimmed().isEmpty() || o.expression.trimmed().isEmpty())
                        throw ReportError(QStringLiteral("The report layout %1: the chart %2 needs a dataset, a category "
                                                         "and a value")
                                              .arg(source, o.name));
                }
                if (o.kind == ObjectKind::SubReport && !findPage(o.subReportPage))
                    throw ReportError(QStringLiteral("The report layout %1: the sub-report %2 names no page %3")
                                          .arg(source, o.name, o.subReportPage));
            }
        });
        // Group conditions belong to the group and not to a Band, so the walk above does not see
        // them and they need a pass of their own.
        for (const DataBand &d : p.dataBands)
            checkGroups(source, d);
    }
    for (const VariableCategory &c : categories)
        for (const Variable &v : c.variables)
            checkExpression(source, QStringLiteral("variable %1").arg(v.name), v.value, false);
}

} // namespace report
