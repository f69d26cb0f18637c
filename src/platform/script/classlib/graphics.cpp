#include "graphics.h"

#include "classlib.h"

namespace script::classlib {

QColor colorFromTColor(qint64 color)
{
    if (color < 0 || color > 0xFFFFFF)
        return QColor();
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

qint64 tcolorFromColor(const QColor &color)
{
    if (!color.isValid())
        return 536870911;  // clNone
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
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

    const EnumInfo &styles = r.registerEnum(QStringLiteral("TFontStyle"),
                                            {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                             QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")});
    r.registerSetType(QStringLiteral("TFontStyles"), QStringLiteral("TFontStyle"));
    const EnumInfo *styleInfo = &styles;

    ClassInfo &font = r.registerClass(QStringLiteral("TFont"), QStringLiteral("TPersistent"), &ScriptFont::staticMetaObject);
    auto f = [](QObject *o) { return static_cast<ScriptFont *>(o); };
    font.addConstructor(QStringLiteral("function Create: TFont"), [](QObject *, const QString &, std::vector<Value> &) {
        return Value::hostObject(new ScriptFont);
    });
    font.addProperty(
        QStringLiteral("Name"), QStringLiteral("String"), [f](QObject *o) { return Value(f(o)->font.family()); },
        [f](QObject *o, const Value &v) { f(o)->font.setFamily(v.stringPart()); });
    font.addProperty(
        QStringLiteral("Size"), QStringLiteral("Integer"), [f](QObject *o) { return Value(qint64(f(o)->font.pointSize())); },
        [f](QObject *o, const Value &v) {
            if (v.integerPart() > 0)
                f(o)->font.setPointSize(int(v.integerPart()));
        });
    font.addProperty(
        QStringLiteral("Color"), QStringLiteral("TColor"), [f](QObject *o) { return Value(f(o)->color); },
        [f](QObject *o, const Value &v) { f(o)->color = v.integerPart(); });
    font.addProperty(
        QStringLiteral("Style"), QStringLiteral("TFontStyles"),
        [f, styleInfo](QObject *o) {
            const QFont &q = f(o)->font;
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
            QFont &q = f(o)->font;
            const quint64 bits = v.setBits();
            q.setBold(bits & 1);
            q.setItalic(bits & 2);
            q.setUnderline(bits & 4);
            q.setStrikeOut(bits & 8);
        });
    font.addMethod(QStringLiteral("procedure Assign(Source: TPersistent)"),
                   [f](QObject *self, const QString &, std::vector<Value> &a) {
                       auto *src = qobject_cast<ScriptFont *>(a[0].objectPointer());
                       if (!src)
                           throw ValueError(QStringLiteral("Cannot assign this object to a TFont"));
                       f(self)->font = src->font;
                       f(self)->color = src->color;
                       return Value();
                   });
}

} // namespace script::classlib
