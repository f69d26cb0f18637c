// OAuth sign-in and the authorisation browser for scripts. OAuthlogin opens
// the service's sign-in page in the user's own browser; the service sends
// the code to the companion web API, which the host polls until the code is
// there or the caller's time-out ends. The wait is an event loop the two
// timers of the host wake: the program stays usable and no core is burnt.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"
#include "scripting/host/frmauthbrowser.h"
#include "scripting/scriptingservices.h"

#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/jsonpath.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace scripting {

namespace oauth {

const QString kQuickbooksOnline = QStringLiteral("Quickbooks Online");
const QString kXero = QStringLiteral("Xero");
const QString kNoCode = QStringLiteral("Error: Unable to retrive Code at this time");

// One GET of the code endpoint over HTTPS (TLS 1.2 at least, the
// certificate verified): the body of any answer, or for an error answer
// with nothing in it the status; a failure to get any answer raises.
QString FetchOAuthCode(const QString &Url)
{
    QString address = Url.trimmed();
    if (!address.left(8).toUpper().startsWith(QLatin1String("HTTPS://"))) {
        // Forced over TLS: a plain address loses its scheme first.
        if (address.left(7).toUpper() == QLatin1String("HTTP://"))
            address.remove(0, 7);
        address.prepend(QStringLiteral("https://"));
    }
    net::HttpClientOptions options;
    options.tls12AtLeast = true;
    options.basicAuthentication = false;
    options.caFile = core::CompanionApiCAFile();
    net::HttpClient client(options);
    const net::HttpAnswer answer = client.send(QStringLiteral("GET"), address, {}, QStringLiteral("text/plain"));
    if (!answer.answered())
        throw std::runtime_error(answer.error.toStdString());
    const QString body = QString::fromUtf8(answer.body);
    if (answer.succeeded()) {
        net::SetLastResponseCode(answer.status);
        return body;
    }
    return body.trimmed().isEmpty() ? QStringLiteral("HTTP error %1").arg(answer.status) : body;
}

// The value of a top-level key of the web API's JSON answer as text;
// empty when the answer is not JSON or has no such key.
QString answerValue(const QString &Answer, const QString &Key)
{
    const QVariant value = core::ParseJSONPath(Answer, Key, QStringLiteral("string"), QStringLiteral(","));
    return value.isValid() ? value.toString() : QString();
}

TDMScripter &host()
{
    TDMScripter *h = activeScripter();
    if (!h)
        throw std::runtime_error("No script is running");
    return *h;
}

QString OAuthlogin(const QString &AccountingStyle, const QString &URL, qint64 TimeOut)
{
    TDMScripter &h = host();
    h.OAuthCodeText.clear();
    QString style;
    for (const QString &known : {kQuickbooksOnline, kXero})
        if (AccountingStyle.compare(known, Qt::CaseInsensitive) == 0)
            style = known;
    if (style.isEmpty())
        return QString();
    // The settings row is looked up with the style as the script wrote it.
    const QString id = GetLedgerOAuthUID(AccountingStyle);
    if (id.trimmed().isEmpty()) {
        core::ShowMessageDialog(style == kXero
                                    ? QStringLiteral("OAuth ID not found in General Ledger settings for Xero")
                                    : QStringLiteral("OAuth ID not found in General Ledger settings for Quickbooks Online"),
                                core::MsgKind::Information, ui::BtnOK);
        return QString();
    }
    if (core::CompanionApiAddress().isEmpty()) {
        core::ShowMessageDialog(QString::fromLatin1(core::kCompanionApiAddressMissing), core::MsgKind::Error, ui::BtnOK);
        return QString();
    }
    // The identifier is the query's value, whatever it holds.
    const QString encodedId = QString::fromLatin1(QUrl::toPercentEncoding(id));
    core::OpenFileWithShell(URL + QStringLiteral("&state=") + encodedId, QStringLiteral("OPEN"));

    h.OAuthUID = id;
    h.OAuthTimeout->setInterval(int(std::clamp<qint64>(TimeOut, 0, 24 * 3600) * 1000));
    h.OAuthTimedOut = false;
    h.OAuthTimeout->start();
    h.OAuthTimer->start();
    QEventLoop wait;
    h.OAuthWait = &wait;
    wait.exec();
    h.OAuthWait = nullptr;
    h.OAuthTimer->stop();
    h.OAuthTimeout->stop();

    const QString received = h.OAuthCodeText;
    if (received.trimmed().isEmpty())
        return kNoCode;
    const QString code = answerValue(received, QStringLiteral("AUTHCODE"));
    if (style == kQuickbooksOnline) {
        // An answer without a realm leaves the one stored before.
        const QString realm = answerValue(received, QStringLiteral("REALMID"));
        if (!realm.trimmed().isEmpty())
            SetLedgerRealmID(AccountingStyle, realm); // the row the id came from
    }
    return code;
}

bool isCredentialName(const QString &Name)
{
    static const QStringList names{QStringLiteral("QBOKey"), QStringLiteral("QBOSecret"), QStringLiteral("QBOSBKey"),
                                   QStringLiteral("QBOSBSecret")};
    return names.contains(Name);
}

} // namespace oauth

void TDMScripter::OAuthTimerTimer()
{
    using namespace oauth;
    OAuthCodeText.clear();
    OAuthTimer->stop();
    if (OAuthTimedOut)
        return;
    try {
        OAuthCodeText = FetchOAuthCode(core::CompanionApiAddress() + QStringLiteral("/getauthcode?oauthuid=")
                                       + QString::fromLatin1(QUrl::toPercentEncoding(OAuthUID)));
    } catch (const std::exception &e) {
        // Told as any error that reaches the program's loop (logged where
        // nobody watches); the poll stays off, the wait ends at the time-out.
        core::ReportEscapedError(&e);
        return;
    }
    if (OAuthCodeText.trimmed().isEmpty())
        OAuthTimer->start();
    else if (OAuthWait)
        OAuthWait->quit();
}

void TDMScripter::OAuthTimeoutTimer()
{
    OAuthTimeout->stop();
    OAuthTimedOut = true;
    if (OAuthWait)
        OAuthWait->quit();
}

QString GetCommonValue(const QString &Name, bool Decipher)
{
    QString value = db::selectValue(core::companyDatabase(),
                                    QStringLiteral("select COMMONVALUE from COMMONVALUES where COMMONNAME=:COMMONNAME"),
                                    {{QStringLiteral("COMMONNAME"), Name}}, core::companyReadTransaction())
                        .toString();
    if (Decipher && !value.trimmed().isEmpty())
        value = core::DecryptString(value.trimmed(), 0);
    if (value.trimmed().isEmpty() && oauth::isCredentialName(Name))
        value = core::InstallationSetting(QStringLiteral("Default") + Name).trimmed();
    return value;
}

void AddOAuthFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("OAuthlogin"), [](const QString &, Args &a) -> Value {
        return oauth::OAuthlogin(textArg(a, 0), textArg(a, 1), a.size() > 2 ? intArg(a, 2) : 60);
    });
    // Height and Width are taken and left: the form keeps its own size.
    t.insert(QStringLiteral("AuthBrowser"), [](const QString &, Args &a) -> Value {
        return ShowAuthBrowser(textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
    for (const char *name : {"QBOKey", "QBOSecret", "QBOSBKey", "QBOSBSecret"}) {
        const QString common = QString::fromLatin1(name);
        t.insert(common, [common](const QString &, Args &) -> Value { return GetCommonValue(common, true); });
    }
}

} // namespace scripting
