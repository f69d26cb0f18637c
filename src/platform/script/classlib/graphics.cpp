/*
 * Converts between the scripts' integer colours and QColor, and gives scripts a TFont object. Such
 * a font is either detached, keeping its own font and colour, or live, reading and writing those
 * of a control on each use. The script properties go through get, put, color and setColor and so
 * need not know which kind they have. Live fonts come from controlFont, which keeps one per
 * control as its child.
 */
#include "graphics.h"

#include "classlib.h"

namespace script::classlib {

// Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB: 255 is red
// and 16711680 (0xFF0000) is blue. Other numbers give an invalid QColor, which setters take as
// "leave unchanged".
QColor colorFromTColor(qint64 color)
{
    if (color < 0 || color > 0xFFFFFF)
        return QColor();
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The inverse of colorFromTColor, with alpha dropped: red 0, green 128, blue 128 gives 32768 +
// 8388608 = 8421376, clTeal. An invalid colour becomes clNone, which converts back to an invalid
// one.
qint64 tcolorFromColor(const QColor &color)
{
    if (!color.isValid())
        return 536870911;  // clNone
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

ScriptFont::ScriptFont(QWidget *control) : m_control(control), m_live(true) { setParent(control); }

// Returns a copy, so changing it has no effect until it goes back through put(). A live font whose
// control is gone gives the default QFont.
QFont ScriptFont::get() const
{
    if (m_live)
        return m_control ? m_control->font() : QFont();
    return m_font;
}

// A live font never falls back to m_font: once its control is gone, writes are dropped.
void ScriptFont::put(const QFont &f)
{
    if (!m_live)
        m_font = f;
    else if (m_control)
        m_control->setFont(f);
}

qint64 ScriptFont::color() const
{
    if (m_live)
        return m_control ? tcolorFromColor(m_control->palette().color(m_control->foregroundRole())) : 0;
    return m_color;
}

void ScriptFont::setColor(qint64 c)
{
    // A detached font keeps any number as given, clNone included; a live one below ignores what is
    // not a real colour.
    if (!m_live) {
        m_color = c;
        return;
    }
    const QColor q = colorFromTColor(c);
    if (!m_control || !q.isValid())
        return;
    QPalette p = m_control->palette();
    // Uses the same foreground role that color() reads, so a colour written is the one read back.
    p.setColor(m_control->foregroundRole(), q);
    m_control->setPalette(p);
}

// Looks for an existing font first, so a control gets at most one through here; the control owns
// it.
ScriptFont *controlFont(QWidget *control)
{
    for (QObject *c : control->children())
        if (auto *f = qobject_cast<ScriptFont *>(c))
            return f;
    return new ScriptFont(control);
}

void registerGraphics(Registry &r)
{
    static const std::pair<const char *, qint64> colours[] = {
        {"clBlack", 0},           {"clMaroon", 128},       {"clGreen", 32768},      {"clOlive", 32896},
        {"clNavy", 8388608},      {"clPurple", 8388736},   {"clTeal", 8421376},     {"clGray", 8421504},
        {"clSilver", 12632256},   {"clRed", 255},          {"clLime", 65280},       {"clYellow", 65535},
        {"clBlue", 16711680},     {"clFuchsia", 16711935}, {"clAqua", 16776960},    {"clWhite", 16777215},
        {"clNone", 536870911}};
    for (const auto &[name, value] : colours)
        r.registerConstant(QString::fromLatin1(name), QStringLiteral("TColor"), Value(value));

    // A style's place in this list is its bit in the set, so the order must match the masks 1, 2,
    // 4 and 8 in the Style accessors.
    const EnumInfo &styles = r.registerEnum(QStringLiteral("TFontStyle"),
                                            {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                             QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")});
    r.registerSetType(QStringLiteral("TFontStyles"), QStringLiteral("TFontStyle"));
    // The Style reader keeps this address after registration ends, so the EnumInfo must stay in
    // place while the class is in use.
    const EnumInfo *styleInfo = &styles;

    ClassInfo &font = r.registerClass(QStringLiteral("TFont"), QStringLiteral("TPersistent"), &ScriptFont::staticMetaObject);
    auto f = [](QObject *o) { return static_cast<ScriptFont *>(o); };
    font.addConstructor(QStringLiteral("function Create: TFont"), [](QObject *, const QString &, std::vector<Value> &) {
        return Value::hostObject(new ScriptFont);
    });
    font.addProperty(
        QStringLiteral("Name"), QStringLiteral("String"), [f](QObject *o) { return Value(f(o)->get().family()); },
        [f](QObject *o, const Value &v) {
            // The font is read, changed in one respect and put back whole, so that size and style
            // survive a change of name.
            QFont q = f(o)->get();
            q.setFamily(v.stringPart());
            f(o)->put(q);
        });
    font.addProperty(
        QStringLiteral("Size"), QStringLiteral("Integer"), [f](QObject *o) { return Value(qint64(f(o)->get().pointSize())); },
        [f](QObject *o, const Value &v) {
            // Qt accepts only point sizes above 0, so others are ignored without an error. Reading
            // gives -1 for a font whose size was set in pixels.
            if (v.integerPart() > 0) {
                QFont q = f(o)->get();
                q.setPointSize(int(v.integerPart()));
                f(o)->put(q);
            }
        });
    font.addProperty(
        QStringLiteral("Color"), QStringLiteral("TColor"), [f](QObject *o) { return Value(f(o)->color()); },
        [f](QObject *o, const Value &v) { f(o)->setColor(v.integerPart()); });
    font.addProperty(
        QStringLiteral("Style"), QStringLiteral("TFontStyles"),
        [f, styleInfo](QObject *o) {
            const QFont q = f(o)->get();
            // Bold and underlined text gives 1 + 4 = 5, the set [fsBold, fsUnderline].
            quint64 bits = 0;
            if (q.bold())
                bits |= 1;
            if (q.italic())
                bits |= 2;
            if (q.underline())
                bits |= 4;
            if (q.strikeOut())
                bits |= 8;
            return Value::set(styleInfo, bits);
        },
        [f](QObject *o, const Value &v) {
            QFont q = f(o)->get();
            const quint64 bits = v.setBits();
            // All four flags are written, so a style missing from the set is switched off.
            q.setBold(bits & 1);
            q.setItalic(bits & 2);
            q.setUnderline(bits & 4);
            q.setStrikeOut(bits & 8);
            f(o)->put(q);
        });
    font.addMethod(QStringLiteral("procedure Assign(Source: TPersistent)"),
                   [f](QObject *self, const QString &, std::vector<Value> &a) {
                       // Nil or an object that is not a font ends in the error below before
                       // anything is changed.
                       auto *src = qobject_cast<ScriptFont *>(a[0].objectPointer());
                       if (!src)
                           throw ValueError(QStringLiteral("Cannot assign this object to a TFont"));
                       f(self)->put(src->get());
                       f(self)->setColor(src->color());
                       return Value();
                   });
}

} // namespace script::classlib
