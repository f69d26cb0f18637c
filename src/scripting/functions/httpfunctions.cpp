// HTTP and HTTPS requests made by scripts, their headers and last status.
// Every request is one exchange on a fresh connection; an HTTP error answer
// is the script's result, a transport failure its error.
#include "scriptfunctions.h"

#include "core/dbversion.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/windows1252.h"
#include "platform/net/httpclient.h"
#include "platform/net/scriptrequest.h"
#include "scripting/host/hostcontext.h"
#include "scripting/host/keyconstants.h"

#include <QFile>
#include <QImage>

#include <stdexcept>

namespace scripting {

namespace {

using script::Value;
using Args = std::vector<Value>;

// The user agents of the two kinds of function: the plain ones keep the
// text they have always sent, the secure ones name a current browser.
const QString kPlainUserAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
// clang-format off
const QString kSecureUserAgent = QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/83.0.4103.97 Safari/537.36");
// clang-format on

[[noreturn]] void fail(const QString &Message)
{
    throw std::runtime_error(Message.toStdString());
}

// An argument the script may leave out, with its declared default.
bool flagArg(const Args &a, size_t Index, bool Default)
{
    return Index < a.size() && !a[Index].isEmptyOrNull() ? a[Index].toBoolean() : Default;
}
QString textArgOr(const Args &a, size_t Index, const QString &Default)
{
    return Index < a.size() && !a[Index].isEmptyOrNull() ? a[Index].toText() : Default;
}

// Where the parameters of one function stand.
struct Layout {
    const char *method;
    bool secure;
    int content;     // -1: no body
    int contentType; // -1: none sent
    int user;        // then password
    int proxy;       // host, port, user, password
    int compression;
    int custom;
    int sslPort;     // then basic authentication
    int sslVersion;
    int userAgent;
};

QString completeUrl(const QString &Url, bool Secure)
{
    const QString prefix = Secure ? QStringLiteral("HTTPS://") : QStringLiteral("HTTP://");
    if (Url.left(int(prefix.size())).toUpper() == prefix)
        return Url;
    return prefix.toLower() + Url;
}

// What the custom data screen's and the edit view's copies do otherwise:
// an error answer fails the call, the plain functions always send Basic
// authentication, the port is the address's, and a body whose type names
// "UTF-8" (in that letter case) goes out as UTF-8.
void applyScreenRules(net::ScriptRequest &r, bool Secure)
{
    const ScriptHostContext *h = currentHostContext();
    r.failOutsideSuccess = true;
    r.customLineRule = h->Kind == ScriptHostKind::EditView ? net::CustomLineRule::AcceptNamesSetFields
                                                           : net::CustomLineRule::EveryLineExtra;
    r.sslPort = 0;
    if (!Secure)
        r.basicAuthentication = true;
}

QByteArray bodyOf(const QString &Content, const QString &ContentType)
{
    if (CalledByScreen() && ContentType.contains(QLatin1String("UTF-8")))
        return Content.toUtf8();
    return db::Windows1252Bytes(Content);
}

net::ScriptRequest requestOf(const Args &a, const Layout &l)
{
    net::ScriptRequest r;
    r.method = QLatin1String(l.method);
    r.url = completeUrl(textArg(a, 0), l.secure);
    if (l.content >= 0)
        r.body = bodyOf(textArg(a, size_t(l.content)), l.contentType >= 0 ? textArg(a, size_t(l.contentType)) : QString());
    if (l.contentType >= 0)
        r.contentType = textArg(a, size_t(l.contentType));
    r.userName = textArg(a, size_t(l.user));
    r.password = textArg(a, size_t(l.user + 1));
    r.proxyHost = textArg(a, size_t(l.proxy));
    r.proxyPort = int(intArg(a, size_t(l.proxy + 1)));
    r.proxyUser = textArg(a, size_t(l.proxy + 2));
    r.proxyPass = textArg(a, size_t(l.proxy + 3));
    r.compression = boolArg(a, size_t(l.compression));
    r.customHeaders = textArg(a, size_t(l.custom));
    r.caFile = core::InstallationSetting(QStringLiteral("ScriptCAFile")).trimmed();
    if (l.secure) {
        r.sslPort = int(size_t(l.sslPort) < a.size() && !a[size_t(l.sslPort)].isEmptyOrNull()
                            ? a[size_t(l.sslPort)].toInteger()
                            : 443);
        r.basicAuthentication = flagArg(a, size_t(l.sslPort + 1), true);
        r.tls = GetTlsMethodByName(textArgOr(a, size_t(l.sslVersion), QStringLiteral("sslvSSLv23")));
        const QString agent = textArg(a, size_t(l.userAgent));
        r.userAgent = agent.trimmed().isEmpty() ? kSecureUserAgent : agent;
    } else {
        r.basicAuthentication = !r.customHeaders.contains(QLatin1String("Authorization"));
        r.userAgent = kPlainUserAgent;
    }
    if (CalledByScreen())
        applyScreenRules(r, l.secure);
    return r;
}

Value verb(const Args &a, const Layout &l)
{
    const net::ScriptAnswer answer = net::PerformScriptRequest(requestOf(a, l));
    if (!answer.error.isEmpty())
        fail(answer.error);
    net::SetLastResponseCode(answer.status);
    if (answer.status >= 400 && answer.text.trimmed().isEmpty())
        return Value(answer.statusLine);
    return Value(answer.text);
}

// The picture kind an upper-cased text names, testing the marks in this
// order; a later match wins.
struct PictureMark {
    const char *inUrl;
    const char *asType;
    const char *kind;
};
constexpr PictureMark kPictureMarks[] = {
    {".PNG", "PNG", "PNG"}, {".JPG", "JPG", "JPEG"}, {".JPEG", "JPEG", "JPEG"},
    {".BMP", "BMP", "BMP"}, {".GIF", "GIF", "GIF"},
};

QByteArray pictureKind(const QString &Text, bool InUrl)
{
    QByteArray kind;
    for (const PictureMark &m : kPictureMarks)
        if (Text.contains(QLatin1String(InUrl ? m.inUrl : m.asType)))
            kind = m.kind;
    return kind;
}

Value imageToFile(const Args &a)
{
    net::ClearLastHttpHeaders();
    const QString fileName = core::ExpandPath(textArg(a, 1));
    const QString url = textArg(a, 0);
    net::ScriptRequest r;
    r.customHeaders = textArg(a, 10);
    // The screens' copy has no secure form: always plain HTTP.
    if (url.toLower().contains(QLatin1String("https")) && !CalledByScreen()) {
        r.url = url;
        r.tls = net::TlsMethod::SSLv23;
        r.sslPort = core::GetUrlPort(url);
    } else {
        r.url = completeUrl(url, false);
    }
    r.basicAuthentication = !r.customHeaders.contains(QLatin1String("Authorization"));
    r.userName = textArg(a, 2);
    r.password = textArg(a, 3);
    r.proxyHost = textArg(a, 4);
    r.proxyPort = int(intArg(a, 5));
    r.proxyUser = textArg(a, 6);
    r.proxyPass = textArg(a, 7);
    r.compression = boolArg(a, 9);
    r.userAgent = kPlainUserAgent;
    r.caFile = core::InstallationSetting(QStringLiteral("ScriptCAFile")).trimmed();
    if (CalledByScreen())
        applyScreenRules(r, false);
    // The status of a picture is not a verb's: the last response code stays.
    const net::ScriptAnswer answer = net::PerformScriptRequest(r);
    if (!answer.error.isEmpty())
        fail(answer.error);
    if (answer.status >= 400)
        fail(answer.statusLine);

    QByteArray kind = pictureKind(url.toUpper(), true);
    if (kind.isEmpty())
        kind = pictureKind(textArgOr(a, 8, QStringLiteral("PNG")).toUpper(), false);
    if (kind.isEmpty())
        return Value(fileName);
    QImage picture;
    if (!picture.loadFromData(answer.body, kind.constData()))
        fail(QStringLiteral("The picture from %1 could not be read as %2").arg(url, QLatin1String(kind)));
    bool written = false;
    if (kind == "GIF") {
        // No GIF writer here: the file is the picture as it came, now known
        // to be one.
        QFile file(fileName);
        written = file.open(QIODevice::WriteOnly) && file.write(answer.body) == answer.body.size();
    } else {
        written = picture.save(fileName, kind.constData());
    }
    if (!written)
        fail(QStringLiteral("The picture could not be written to %1").arg(fileName));
    return Value(fileName);
}

// method, secure, content, content type, user, proxy, compression,
// custom lines, SSL port, SSL version, user agent
constexpr Layout kGet{"GET", false, -1, 9, 1, 3, 7, 8, -1, -1, -1};
constexpr Layout kSecureGet{"GET", true, -1, 11, 1, 3, 7, 8, 9, 12, 13};
constexpr Layout kPost{"POST", false, 1, 2, 3, 6, 10, 11, -1, -1, -1};
constexpr Layout kSecurePost{"POST", true, 1, 2, 3, 6, 10, 11, 12, 14, 15};
constexpr Layout kPut{"PUT", false, 1, 2, 3, 6, 10, 11, -1, -1, -1};
constexpr Layout kSecurePut{"PUT", true, 1, 2, 3, 6, 10, 11, 12, 14, 15};
constexpr Layout kSecurePatch{"PATCH", true, 1, 2, 3, 6, 10, 11, 12, 14, 15};
constexpr Layout kDelete{"DELETE", false, -1, -1, 1, 3, 7, 8, -1, -1, -1};
constexpr Layout kSecureDelete{"DELETE", true, -1, -1, 1, 3, 7, 8, 9, 11, 12};
constexpr std::pair<const char *, const Layout *> kVerbs[] = {
    {"HttpGet", &kGet},         {"HttpsGet", &kSecureGet},   {"HttpPost", &kPost},
    {"HttpsPost", &kSecurePost}, {"HttpPut", &kPut},          {"HttpsPut", &kSecurePut},
    {"HttpsPatch", &kSecurePatch}, {"HttpDelete", &kDelete}, {"HttpsDelete", &kSecureDelete},
};

} // namespace

net::ScriptRequest BuildScriptHttpRequest(const QString &Name, const std::vector<script::Value> &Args)
{
    for (const auto &[name, layout] : kVerbs)
        if (Name == QLatin1String(name))
            return requestOf(Args, *layout);
    throw std::logic_error("No HTTP function is named " + Name.toStdString());
}

void AddHttpFunctions(FunctionTable &t)
{
    for (const auto &[name, layout] : kVerbs)
        t.insert(QLatin1String(name), [layout = layout](const QString &, Args &a) -> Value { return verb(a, *layout); });
    t.insert(QStringLiteral("HttpGetImageToFile"), [](const QString &, Args &a) -> Value { return imageToFile(a); });
    t.insert(QStringLiteral("HTTP_REQUESTRAWHEADERS"),
             [](const QString &, Args &) -> Value { return Value(net::LastHttpRequestHeaders()); });
    t.insert(QStringLiteral("HTTP_RESPONSERAWHEADERS"),
             [](const QString &, Args &) -> Value { return Value(net::LastHttpResponseHeaders()); });
    t.insert(QStringLiteral("HTTP_RESPONSECODE"),
             [](const QString &, Args &) -> Value { return Value(net::LastResponseCode()); });
}

} // namespace scripting
