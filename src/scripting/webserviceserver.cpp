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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace scripting {

namespace {

// Every address of the machine: the service is there to be reached.
const QString kListenAddress = QStringLiteral("0.0.0.0");
const QString kLocalAddress = QStringLiteral("127.0.0.1");
constexpr int kVerifiers = 2;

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
    void run(std::function<void()> job)
    {
        std::packaged_task<void()> task(std::move(job));
        std::future<void> done = task.get_future();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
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

// HTTP Basic credentials checked against the users of the company. Each
// check takes the password hash's memory, so at most kVerifiers run at once,
// each on an attachment of its own (never the scripts' one). A credential
// that passed is remembered for the run under a hash of the user, the
// password and the stored hash, so a changed password no longer matches.
class CredentialCheck {
public:
    explicit CredentialCheck(const db::Database &like)
    {
        for (int i = 0; i < kVerifiers; ++i) {
            m_workers.push_back(std::make_unique<AttachedWorker>(like));
            m_free.push_back(i);
        }
    }

    bool verify(const QString &user, const QString &password)
    {
        int slot;
        {
            std::unique_lock<std::mutex> guard(m_mutex);
            m_slotFree.wait(guard, [this] { return !m_free.empty(); });
            slot = m_free.back();
            m_free.pop_back();
        }
        bool passed = false;
        try {
            m_workers[size_t(slot)]->run([&] { passed = check(user, password); });
        } catch (const std::exception &e) {
            qWarning("Tarvane web service: a credential could not be checked: %s", e.what());
        }
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_free.push_back(slot);
        }
        m_slotFree.notify_one();
        return passed;
    }

private:
    // On a verifier's thread.
    bool check(const QString &user, const QString &password)
    {
        db::Database &database = db::threadSession(*core::dmModule()->IBDatabase).database();
        db::Transaction read(&database, db::TransactionParams::read());
        const QVariant stored = db::selectValue(
            database, QStringLiteral("select PWORD from USERMASTER where upper(USERNAME) = upper(:USERNAME)"),
            {{QStringLiteral("USERNAME"), user}}, &read);
        read.commit();
        // A user with no password cannot sign in from the network.
        if (!stored.isValid() || crypto::isBlankPassword(stored.toString()))
            return false;
        const QString hash = stored.toString();
        QCryptographicHash key(QCryptographicHash::Sha256);
        for (const QString &part : {user.toUpper(), password, hash}) {
            key.addData(part.toUtf8());
            key.addData(QByteArrayView("\0", 1));
        }
        const QByteArray remembered = key.result();
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_passed.contains(remembered))
                return true;
        }
        if (!crypto::verifyPassword(hash, password))
            return false;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_passed.insert(remembered);
        return true;
    }

    std::vector<std::unique_ptr<AttachedWorker>> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_slotFree;
    std::vector<int> m_free;
    QSet<QByteArray> m_passed;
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
        return credentials->verify(QString::fromUtf8(decoded.left(colon)), QString::fromUtf8(decoded.mid(colon + 1)));
    }

    void scriptRequest(const net::HttpRequest &request, const QStringList &params, net::HttpResponse &response)
    {
        // Checked before the lock, so that callers without a credential
        // never hold up the scripts.
        if (!authenticated(request)) {
            response.status = 401;
            response.headers.append(
                qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Tarvane Web Service\"")));
            response.body = "Authentication required";
            response.contentType = "text/plain";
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
                response.status = 200;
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
        d->server = std::make_unique<net::HttpServer>(
            [this](const net::HttpRequest &request, net::HttpResponse &response) {
                WebServicesCommandGet(request, response);
            });
        // Both ports are bound before either serves: the service starts whole
        // or not at all.
        d->port = d->server->bindPlain(kListenAddress, m_defaultPort);
        if (hasTls())
            d->securePort = d->server->bindSecure(kListenAddress, m_securePort, m_certificateFile, m_keyFile);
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
