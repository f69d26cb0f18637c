#include "keyconstants.h"

#include "platform/script/library.h"

namespace scripting {

namespace {

struct KeyConstant {
    const char *name;
    int code;
};

// The virtual-key codes of the platform the scripts were first written for.
constexpr KeyConstant kFirstKeys[] = {
    {"VK_LBUTTON", 0x01},  {"VK_RBUTTON", 0x02}, {"VK_CANCEL", 0x03},    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},      {"VK_CLEAR", 0x0C},   {"VK_RETURN", 0x0D},    {"VK_CONTROL", 0x11},
    {"VK_CAPITAL", 0x14},  {"VK_ACCEPT", 0x1E},  {"VK_ESCAPE", 0x1B},    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},     {"VK_END", 0x23},     {"VK_HOME", 0x24},      {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},       {"VK_RIGHT", 0x27},   {"VK_DOWN", 0x28},      {"VK_PRINT", 0x2A},
    {"VK_SNAPSHOT", 0x2C}, {"VK_SPACE", 0x20},   {"VK_INSERT", 0x2D},    {"VK_DELETE", 0x2E},
    {"VK_MULTIPLY", 0x6A}, {"VK_ADD", 0x6B},     {"VK_SEPARATOR", 0x6C}, {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E},  {"VK_DIVIDE", 0x6F},
};
constexpr KeyConstant kOemKeys[] = {
    {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_COMMA", 0xBC}, {"VK_OEM_MINUS", 0xBD}, {"VK_OEM_PERIOD", 0xBE},
    {"VK_OEM_1", 0xBA},    {"VK_OEM_2", 0xBF},     {"VK_OEM_3", 0xC0},     {"VK_OEM_4", 0xDB},
    {"VK_OEM_5", 0xDC},    {"VK_OEM_6", 0xDD},     {"VK_OEM_7", 0xDE},
};

// Character, key code, whether Shift is held.
struct Keystroke {
    char character;
    int code;
    bool shift;
};
constexpr Keystroke kKeystrokes[] = {
    {';', 186, false}, {':', 186, true},  {'+', 187, true},  {',', 188, false}, {'<', 188, true},
    {'-', 189, false}, {'_', 189, true},  {'.', 190, false}, {'>', 190, true},  {'/', 191, false},
    {'?', 191, true},  {'`', 192, false}, {'~', 192, true},  {'[', 219, false}, {'{', 219, true},
    {'\\', 220, false}, {'|', 220, true}, {']', 221, false}, {'}', 221, true},  {'\'', 222, false},
    {'"', 222, true},  {'!', 49, true},   {'@', 50, true},   {'#', 51, true},   {'$', 52, true},
    {'%', 53, true},   {'^', 54, true},   {'&', 55, true},   {'*', 56, true},   {'(', 57, true},
    {')', 48, true},
};

} // namespace

void DeclareKeyConstants(script::Registry &Engine, QStringList &KeyList)
{
    const QString integer = QStringLiteral("Integer");
    auto add = [&](const QString &name, int code) { Engine.registerConstant(name, integer, script::Value(code)); };
    for (const KeyConstant &k : kFirstKeys)
        add(QLatin1String(k.name), k.code);
    for (int f = 1; f <= 24; ++f)
        add(QStringLiteral("VK_F") + QString::number(f), 0x6F + f);
    add(QStringLiteral("VK_NUMLOCK"), 0x90);
    for (char c = '0'; c <= '9'; ++c)
        add(QStringLiteral("VK_") + QLatin1Char(c), c);
    for (char c = 'A'; c <= 'Z'; ++c)
        add(QStringLiteral("VK_") + QLatin1Char(c), c);
    for (const KeyConstant &k : kOemKeys)
        add(QLatin1String(k.name), k.code);

    for (const Keystroke &k : kKeystrokes)
        KeyList << QString(QLatin1Char(k.character)) + QLatin1Char('=') + (k.shift ? QStringLiteral("SHIFT_") : QString())
                       + QString::number(k.code);
}

net::TlsMethod GetTlsMethodByName(const QString &Name)
{
    struct Method {
        const char *name;
        net::TlsMethod method;
    };
    static constexpr Method kMethods[] = {
        {"sslvSSLv2", net::TlsMethod::SSLv2},    {"sslvSSLv23", net::TlsMethod::SSLv23},
        {"sslvSSLv3", net::TlsMethod::SSLv3},    {"sslvTLSv1", net::TlsMethod::TLSv1},
        {"sslvTLSv1_1", net::TlsMethod::TLSv1_1}, {"sslvTLSv1_2", net::TlsMethod::TLSv1_2},
    };
    if (Name.isEmpty())
        return net::TlsMethod::TLSv1_2;
    for (const Method &m : kMethods)
        if (Name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.method;
    return net::TlsMethod::SSLv23;
}

} // namespace scripting
