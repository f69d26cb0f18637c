#include "webserviceserver.h"

#include "core/coresettings.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/webfilecontenttypes.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/net/gzip.h"
#include "platform/net/httpserver.h"
#include "reporting/reportingservices.h"
#include "scripting/scriptingservices.h"

#include <QCryptographicHash>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace scripting {

namespace {

const QString kLocalAddress = QStringLiteral("127.0.0.1");
constexpr int kVerifiers = 3;
// After a wrong credential, that address's next one waits this long.
constexpr std::chrono::milliseconds kFailureDelay{250};
// How long an address counts as one that failed, and how many are kept.
constexpr std::chrono::seconds kFailureMemory{60};
constexpr int kRememberedFailures = 4096;

// One script at a time in the whole process.
std::mutex &scriptRequestLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// The server's workers: members of its private part, so not file-local.
namespace webserver {

// A thread with an attachment of its own to the company database, which runs
// the jobs handed to it one at a time; the caller waits for its job.
class AttachedWorker {
public:
    explicit AttachedWorker(const db::Database &like)
    {
        std::promise<void> opened;
        std::future<void> ready = opened.get_future();
        // The promise lives with the thread, so that nothing it touches goes
        // away while it reports.
        m_thread = std::thread([this, &like, opened = std::move(opened)]() mutable {
            try {
                db::threadSession(like);
            } catch (...) {
                opened.set_exception(std::current_exception());
                db::endThreadSession();
                return;
            }
            opened.set_value();
            serve();
            db::endThreadSession();
        });
        try {
            ready.get();
        } catch (...) {
            m_thread.join();
            throw;
        }
    }

    ~AttachedWorker()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    AttachedWorker(const AttachedWorker &) = delete;
    AttachedWorker &operator=(const AttachedWorker &) = delete;

    // Runs the job on the worker's thread; its exception comes back here.
    // An urgent job goes before those waiting.
    void run(std::function<void()> job, bool urgent = false)
    {
        std::packaged_task<void()> task(std::move(job));
        std::future<void> done = task.get_future();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (urgent)
                m_jobs.push_front(std::move(task));
            else
                m_jobs.push_back(std::move(task));
        }
        m_wake.notify_one();
        done.get();
    }

private:
    void serve()
    {
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::unique_lock<std::mutex> guard(m_mutex);
                m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                task = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            task();
        }
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_jobs;
    bool m_stop = false;
};

// HTTP Basic credentials checked against the users of the company. The
// stored hash is read on an attachment of the checks' own (never the
// scripts' one). Each verification takes the password hash's memory, so at
// most kVerifiers run at once, and one client address runs one at a time:
// a stream of wrong passwords from one place leaves the other slots free;
// addresses that failed lately leave the last one to those that did not,
// whose lookups also go first. A
// name no user has, or a user without a password, costs the same
// verification, against a hash of a password nobody knows, so the time of
// the answer does not tell a known user from an unknown one. A credential
// that passed is remembered for the run under a hash of the user, the
// password and the stored hash, so a changed password no longer matches;
// a remembered one is answered without waiting for a slot.
class CredentialCheck {
public:
    explicit CredentialCheck(const db::Database &like)
        : m_lookup(like), m_unknownUserHash(crypto::hashPassword(unguessable()))
    {
    }

    bool verify(const QString &user, const QString &password, const QString &address)
    {
        // An address that just failed waits before it tries again, on its
        // own connection's thread, before it asks anything of the lookup
        // or the verifiers that the others share.
        bool suspect = false;
        {
            std::unique_lock<std::mutex> guard(m_mutex);
            Clock::time_point failed;
            suspect = failedLately(address, &failed);
            if (suspect) {
                guard.unlock();
                std::this_thread::sleep_until(failed + kFailureDelay);
            }
        }
        QVariant stored;
        m_lookup.run([&] { stored = storedHash(user); }, !suspect);
        const bool known = stored.isValid() && !crypto::isBlankPassword(stored.toString());
        const QString hash = known ? stored.toString() : m_unknownUserHash;
        QCryptographicHash key(QCryptographicHash::Sha256);
        for (const QString &part : {user.toUpper(), password, hash}) {
            key.addData(part.toUtf8());
            key.addData(QByteArrayView("\0", 1));
        }
        const QByteArray remembered = key.result();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (known && m_passed.contains(remembered))
                return true;
        }
        bool matches = false;
        {
            const Slot slot(*this, address);
            matches = crypto::verifyPassword(hash, password);
        }
        if (!known || !matches) {
            noteFailure(address);
            return false;
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_passed.insert(remembered);
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    void noteFailure(const QString &address)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Bounded: a flood from ever new addresses forgets the oldest.
        if (m_failedAt.size() >= kRememberedFailures && !m_failedAt.contains(address))
            m_failedAt.clear();
        m_failedAt.insert(address, Clock::now());
    }

    // An address whose last credential failed a moment ago.
    bool failedLately(const QString &address, Clock::time_point *since = nullptr) const
    {
        const auto it = m_failedAt.constFind(address);
        if (it == m_failedAt.constEnd() || Clock::now() - *it > kFailureMemory)
            return false;
        if (since)
            *since = *it;
        return true;
    }

    class Slot {
    public:
        Slot(CredentialCheck &check, const QString &address) : m_check(check), m_address(address)
        {
            std::unique_lock<std::mutex> guard(m_check.m_mutex);
            // An address that failed lately never takes the last verifier,
            // which stays for addresses that have not failed, so a flood of
            // wrong passwords from many places does not hold up a first
            // right one.
            const bool suspect = m_check.failedLately(m_address);
            m_check.m_slotFree.wait(guard, [this, suspect] {
                return m_check.m_busy < (suspect ? kVerifiers - 1 : kVerifiers)
                       && !m_check.m_verifying.contains(m_address);
            });
            ++m_check.m_busy;
            m_check.m_verifying.insert(m_address);
        }
        ~Slot()
        {
            {
                std::lock_guard<std::mutex> guard(m_check.m_mutex);
                --m_check.m_busy;
                m_check.m_verifying.remove(m_address);
            }
            m_check.m_slotFree.notify_all();
        }
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;

    private:
        CredentialCheck &m_check;
        const QString m_address;
    };

    static QString unguessable()
    {
        QByteArray random(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(random.begin(), random.end());
        return QString::fromLatin1(random.toBase64());
    }

    // On the lookup's thread.
    static QVariant storedHash(const QString &user)
    {
        db::Database &database = db::threadSession(*core::dmModule()->IBDatabase).database();
        db::Transaction read(&database, db::TransactionParams::read());
        const QVariant stored = db::selectValue(
            database, QStringLiteral("select PWORD from USERMASTER where upper(USERNAME) = upper(:USERNAME)"),
            {{QStringLiteral("USERNAME"), user}}, &read);
        read.commit();
        return stored;
    }

    AttachedWorker m_lookup;
    const QString m_unknownUserHash;
    std::mutex m_mutex;
    std::condition_variable m_slotFree;
    int m_busy = 0;
    QSet<QString> m_verifying;
    QSet<QByteArray> m_passed;
    QHash<QString, Clock::time_point> m_failedAt;
};

} // namespace webserver

namespace {

QString methodWord(const QByteArray &method)
{
    static const char *const words[][2] = {{"HEAD", "HEAD"},     {"GET", "GET"},     {"POST", "POST"},
                                           {"DELETE", "DELETE"}, {"PUT", "PUT"},     {"TRACE", "TRACE"},
                                           {"OPTIONS", "OPTION"}};
    for (const auto &w : words)
        if (method == w[0])
            return QLatin1String(w[1]);
    return QStringLiteral("UNKNOWN");
}

// "a=1&b=x+y" as the lines "a=1", "b=x y", each part decoded.
QStringList decodedParams(const QByteArray &encoded)
{
    QStringList lines;
    for (QByteArray part : encoded.split('&')) {
        if (part.isEmpty())
            continue;
        part.replace('+', ' ');
        lines << QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    }
    return lines;
}

QString requestParamName(const QString &line)
{
    return line.section(QLatin1Char('='), 0, 0);
}

bool isScriptLine(const QString &line)
{
    return requestParamName(line).compare(QLatin1String("SCRIPT"), Qt::CaseInsensitive) == 0;
}

QString escapedMessage(const QString &message)
{
    return message.toHtmlEscaped();
}

QString scriptErrorPage(const QString &message)
{
    const QStringList lines{QStringLiteral("<!DOCTYPE html>"),
                            QStringLiteral("<html>"),
                            QStringLiteral("<head>"),
                            QStringLiteral("  <title>Tarvane Web Service Message</title>"),
                            QStringLiteral("</head>"),
                            QStringLiteral("<script type=\"text/javaScript\">"),
                            QStringLiteral(" function goback() { "),
                            QStringLiteral("    window.history.go(-1);"),
                            QStringLiteral("}"),
                            QStringLiteral("</script>"),
                            QStringLiteral("</head>"),
                            QStringLiteral("<body>"),
                            QStringLiteral("<p>") + escapedMessage(message) + QStringLiteral("</p>"),
                            QStringLiteral("<input type=\"button\" value=\"Back\" onclick=\"goback()\"/>"),
                            QStringLiteral("</body>"),
                            QStringLiteral("</html>")};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString fileErrorPage(const QString &message)
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>Tarvane Web Service Message</title></head><body><p>Code Section:")
           + QStringLiteral("local file translate") + QStringLiteral("</p><p>") + escapedMessage(message)
           + QStringLiteral("</p></body></html>");
}

bool acceptsGzip(const net::HttpRequest &request)
{
    return request.header("Accept-Encoding").toLower().contains("gzip");
}

void setTextAnswer(net::HttpResponse &response, const QString &body, const QByteArray &contentType)
{
    response.status = 200;
    response.body = body.toUtf8();
    response.contentType = contentType;
}

} // namespace

struct WebServiceServer::Impl {
    std::unique_ptr<webserver::AttachedWorker> scriptWorker;
    std::unique_ptr<webserver::CredentialCheck> credentials;
    std::unique_ptr<net::HttpServer> server;
    std::atomic<bool> localOnly{false};
    bool compression = false;
    QString webRoot; // canonical, without the closing "/"; blank when missing
    int port = 0;
    int securePort = 0;

    void stop()
    {
        // The connections finish first; they may be waiting on the workers.
        if (server)
            server->stop();
        server.reset();
        scriptWorker.reset();
        credentials.reset();
        port = securePort = 0;
    }

    bool authenticated(const net::HttpRequest &request)
    {
        const QByteArray authorization = request.header("Authorization").trimmed();
        if (!authorization.toLower().startsWith("basic "))
            return false;
        const QByteArray decoded = QByteArray::fromBase64(authorization.mid(6).trimmed());
        const int colon = decoded.indexOf(':');
        if (colon <= 0)
            return false;
        try {
            return credentials->verify(QString::fromUtf8(decoded.left(colon)), QString::fromUtf8(decoded.mid(colon + 1)),
                                       request.remoteAddress);
        } catch (const std::exception &e) {
            qWarning("Tarvane web service: a credential could not be checked: %s", e.what());
            return false;
        }
    }

    static void askForCredential(net::HttpResponse &response)
    {
        response.status = 401;
        response.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Tarvane Web Service\"")));
        response.body = "Authentication required";
        response.contentType = "text/plain";
    }

    // From the headers alone, before any body is read: a request that names
    // a script in its query is refused without a valid credential, and
    // nothing is read for a local-only server from another machine.
    bool headersAdmitted(const net::HttpRequest &request, net::HttpResponse &response)
    {
        if (localOnly && request.remoteAddress != kLocalAddress)
            return false;
        const QStringList params = decodedParams(request.query);
        if (std::any_of(params.cbegin(), params.cend(), isScriptLine) && !authenticated(request)) {
            askForCredential(response);
            return false;
        }
        return true;
    }

    void scriptRequest(const net::HttpRequest &request, const QStringList &params, net::HttpResponse &response)
    {
        // Checked before the lock, so that callers without a credential
        // never hold up the scripts.
        if (!authenticated(request)) {
            askForCredential(response);
            return;
        }
        std::lock_guard<std::mutex> lock(scriptRequestLock());
        WebRequestContext context;
        context.Method = methodWord(request.method);
        QString scriptName;
        for (const QString &line : params)
            if (isScriptLine(line)) {
                scriptName = line.section(QLatin1Char('='), 1);
                break;
            }
        if (scriptName.trimmed().isEmpty() && request.path.trimmed().isEmpty())
            return;
        context.RemoteIP = request.remoteAddress;
        context.Document = request.path;
        context.UserAgent = QString::fromUtf8(request.header("User-Agent"));
        context.Stream = request.body;
        for (const QString &line : params)
            if (!isScriptLine(line))
                context.RequestParams << line;
        const bool gzip = compression && acceptsGzip(request);

        scriptWorker->run([&] {
            try {
                WebResponse answer;
                QString result;
                {
                    core::WebRequestScriptScope scope;
                    ExecuteCustomScript(scriptName, result, false, false, false, true, &context, &answer);
                }
                response.status = answer.Status;
                if (answer.Status == 503)
                    response.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
                response.contentType = answer.ContentType.toUtf8();
                QByteArray encoding = answer.ContentEncoding.toUtf8();
                if (result != QLatin1String("OK")) {
                    response.body = result.toUtf8();
                } else if (gzip) {
                    if (!answer.Response.trimmed().isEmpty()) {
                        response.body = net::gzipCompress(answer.Response.toUtf8());
                        encoding = "gzip";
                    }
                } else {
                    response.body = answer.Response.toUtf8();
                }
                if (!encoding.isEmpty())
                    response.headers.append(qMakePair(QByteArray("Content-Encoding"), encoding));
            } catch (const std::exception &e) {
                response.headers.clear();
                setTextAnswer(response, scriptErrorPage(core::ExceptionText(e)), "text/html");
            }
            // Whatever happened in the script, the call is logged.
            try {
                reporting::LogWebServiceCall(scriptName, context.RemoteIP);
            } catch (const std::exception &e) {
                qWarning("Tarvane web service: the call of %s could not be logged: %s", qPrintable(scriptName),
                         qPrintable(core::ExceptionText(e)));
            }
        });
    }

    // The file of the web root the document names, or none: a document that
    // holds a NUL, resolves (links followed) outside the web root, or names a
    // folder is no file.
    QString resolveFile(const QString &document) const
    {
        if (webRoot.isEmpty() || document.contains(QChar(0)))
            return {};
        const QString candidate = QDir::cleanPath(webRoot + QLatin1Char('/') + document);
        const QFileInfo info(candidate);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !canonical.startsWith(webRoot + QLatin1Char('/')))
            return {};
        if (!QFileInfo(canonical).isFile())
            return {};
        return canonical;
    }

    void fileRequest(const net::HttpRequest &request, net::HttpResponse &response)
    {
        // The document comes decoded from the server: it is not decoded
        // again, so "%252e" stays the text "%2e".
        const QString document = request.path;
        try {
            const QString file = resolveFile(document);
            if (!file.isEmpty()) {
                auto stream = std::make_shared<QFile>(file);
                if (!stream->open(QIODevice::ReadOnly))
                    throw std::runtime_error(QStringLiteral("The file %1 cannot be read: %2")
                                                 .arg(document, stream->errorString())
                                                 .toStdString());
                response.status = 200;
                response.contentType = core::WebFileContentType(document).toUtf8();
                if (!compression || document.contains(QLatin1String(".gif")) || !acceptsGzip(request)) {
                    response.file = stream;
                    response.fileSize = stream->size();
                } else {
                    response.body = net::gzipCompress(stream->readAll());
                    response.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
                }
            }
        } catch (const std::exception &e) {
            response.file.reset();
            response.headers.clear();
            setTextAnswer(response, fileErrorPage(core::ExceptionText(e)), "text/html");
        }
        if (response.status == 0) {
            response.status = 404;
            response.reason = "Document not found";
            response.body = "The document requested is not availabe.";
            response.contentType = "text/html";
        }
    }
};

WebServiceServer::WebServiceServer() : d(std::make_unique<Impl>()) {}

WebServiceServer::~WebServiceServer()
{
    d->stop();
}

void WebServiceServer::setLocalOnly(bool on)
{
    TWebServices::setLocalOnly(on);
    d->localOnly = on;
}

int WebServiceServer::boundPort() const
{
    return d->port;
}

int WebServiceServer::boundSecurePort() const
{
    return d->securePort;
}

void WebServiceServer::setActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        d->stop();
        m_active = false;
        return;
    }
    // A certificate or key that cannot be read stops the start: there is
    // no falling back to plain HTTP alone.
    if (hasTls()) {
        for (const auto &[file, what] : {std::pair{m_certificateFile, QStringLiteral("certificate")},
                                         std::pair{m_keyFile, QStringLiteral("key")}}) {
            const QFileInfo info(file);
            if (!info.isFile() || !info.isReadable())
                throw net::HttpServerError(
                    QStringLiteral("The web service cannot read its SSL %1 file \"%2\"").arg(what, file));
        }
    }
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->IBDatabase->isConnected())
        throw std::runtime_error("The web service needs the company database");

    const core::RunState &r = core::run();
    d->compression = core::coreSettings().UseHttpCompression;
    const QString root = (r.AppPath.isEmpty() ? QFileInfo(r.ExecutablePath).absolutePath() + QLatin1Char('/') : r.AppPath)
                         + QStringLiteral("webroot");
    d->webRoot = QFileInfo(root).isDir() ? QFileInfo(root).canonicalFilePath() : QString();
    try {
        d->scriptWorker = std::make_unique<webserver::AttachedWorker>(*dm->IBDatabase);
        d->credentials = std::make_unique<webserver::CredentialCheck>(*dm->IBDatabase);
        net::HttpLimits limits;
        limits.maxBody = m_maxRequestBody;
        d->server = std::make_unique<net::HttpServer>(
            [this](const net::HttpRequest &request, net::HttpResponse &response) {
                WebServicesCommandGet(request, response);
            },
            limits,
            [this](const net::HttpRequest &request, net::HttpResponse &response) {
                return d->headersAdmitted(request, response);
            });
        // Both ports are bound before either serves: the service starts whole
        // or not at all. The secure one first, so that a certificate or key
        // that cannot be used is what the start reports, whatever became of
        // the plain port meanwhile.
        if (hasTls())
            d->securePort = d->server->bindSecure(m_listenAddress, m_securePort, m_certificateFile, m_keyFile);
        d->port = d->server->bindPlain(m_listenAddress, m_defaultPort);
        d->server->start();
    } catch (...) {
        d->stop();
        throw;
    }
    m_active = true;
}

void WebServiceServer::WebServicesCommandGet(const net::HttpRequest &RequestInfo, net::HttpResponse &ResponseInfo)
{
    if (d->localOnly && RequestInfo.remoteAddress != kLocalAddress)
        return;
    QStringList params = decodedParams(RequestInfo.query);
    if (RequestInfo.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        params << decodedParams(RequestInfo.body);
    // A script request has a parameter named SCRIPT; a name that merely ends
    // in it (DESCRIPT) does not make one.
    if (std::any_of(params.cbegin(), params.cend(), isScriptLine))
        d->scriptRequest(RequestInfo, params, ResponseInfo);
    else
        d->fileRequest(RequestInfo, ResponseInfo);
}

void WebServiceServer::WebServicesCommandOther(const net::HttpRequest &RequestInfo, net::HttpResponse &ResponseInfo)
{
    WebServicesCommandGet(RequestInfo, ResponseInfo);
}

std::unique_ptr<core::TWebServices> createWebServiceServer()
{
    return std::make_unique<WebServiceServer>();
}

} // namespace scripting
