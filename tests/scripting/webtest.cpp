#include "webtest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace webtest {

// The first header of that name wins when it is repeated. A missing header and one with an empty
// value both give an empty array.
QByteArray Answer::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// Reads until recv reports the end, so a request that leaves the connection open costs the whole
// receive timeout before what arrived is parsed.
Answer rawExchange(int port, const QByteArray &request, const QByteArray &sourceAddress)
{
    Answer answer;
    const int fd = connectFrom(port, sourceAddress);
    if (fd < 0)
        return answer;
    // Thirty seconds for each recv, not for the whole answer.
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sendAll(fd, request);
    QByteArray all;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        all.append(buffer, n);
    }
    ::close(fd);
    // Without the blank line after the headers the status stays 0, even if some bytes came.
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    const QList<QByteArray> lines = all.left(end).split('\n');
    const QByteArray statusLine = lines.value(0).trimmed();
    answer.status = statusLine.split(' ').value(1).toInt();
    // For "HTTP/1.1 404 Not Found" the first space is at 8 and the second at 12, so the reason is
    // the text from 13 on, "Not Found". A status line without a reason leaves it empty.
    const qsizetype code = statusLine.indexOf(' ');
    const qsizetype reason = code < 0 ? -1 : statusLine.indexOf(' ', code + 1);
    if (reason > 0)
        answer.reason = statusLine.mid(reason + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            answer.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // The body is kept as it came over the wire: chunked coding is not undone, and compressed
    // bytes need gunzip.
    answer.body = all.mid(end + 4);
    return answer;
}

Answer request(int port, const QByteArray &method, const QByteArray &target, const QByteArray &headers,
               const QByteArray &body, const QByteArray &sourceAddress)
{
    QByteArray text = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
    // An empty body sends no Content-Length at all, whatever the method.
    if (!body.isEmpty())
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    text += "\r\n" + body;
    return rawExchange(port, text, sourceAddress);
}

int connectFrom(int port, const QByteArray &sourceAddress)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress.constData(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    // Binding before connecting fixes the address the server sees as its client. The source port
    // stays 0, so the system picks one.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

qint64 sendAll(int fd, const QByteArray &data)
{
    qint64 sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the test process.
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    return sent;
}

QByteArray readFor(int fd, int milliseconds, bool *closed)
{
    QByteArray all;
    if (closed)
        *closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Worked out anew each round, so data that trickles in cannot stretch the total time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return all;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            return all;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A receive error counts as closed just as an orderly end does.
        if (n <= 0) {
            if (closed)
                *closed = true;
            return all;
        }
        all.append(buffer, n);
    }
}

QByteArray basicAuthorization(const QString &user, const QString &password)
{
    // "A" with "B" encodes "A:B" as "QTpC". The line end is included so that the result can be
    // passed as the extra headers of a request.
    return "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64() + "\r\n";
}

QByteArray gunzip(const QByteArray &data)
{
    z_stream stream{};
    // 31 is 15 for the largest window plus 16 for a gzip wrapper, so a bare zlib stream is
    // refused.
    if (inflateInit2(&stream, 31) != Z_OK)
        throw std::runtime_error("inflateInit2");
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    char buffer[65536];
    int result = Z_OK;
    // Each round yields up to 64 KB. Input that is cut short ends the loop with an error code
    // instead of Z_STREAM_END, and the check below throws.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("not a complete gzip stream");
    return out;
}

// Binding to port 0 makes the system choose a port, which getsockname reads back. The socket is
// closed before returning, so the port is not reserved for the caller.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void startProgram(QProcess &program, const QString &folder, const QStringList &arguments)
{
    program.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    program.setProcessEnvironment(env);
    program.start(folder + QStringLiteral("/tarvane"), arguments);
    // Thrown, not asserted: the benchmarks start the program through this too.
    if (!program.waitForStarted(10000))
        throw std::runtime_error("the program did not start: " + program.errorString().toStdString());
}

namespace {
void openssl(const QString &folder, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when the tool could not be started.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        throw std::runtime_error(("openssl " + arguments.join(QLatin1Char(' ')) + ": "
                                  + QString::fromLocal8Bit(tool.readAllStandardError()))
                                     .toStdString());
}
} // namespace

// Makes a self-signed CA, then a server key with its signing request, then the certificate the CA
// signs from it. The address goes into subjectAltName because clients check an IP address there.
// The keys carry no passphrase, so nothing stops to ask for one.
TestCertificate makeTestCertificate(const QString &folder)
{
    const QDir dir(folder);
    QFile extensions(dir.filePath(QStringLiteral("server.ext")));
    extensions.open(QIODevice::WriteOnly);
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    extensions.close();
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    openssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                      QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                                      QStringLiteral("-subj"), QStringLiteral("/CN=Tarvane Test CA")});
    openssl(folder, QStringList{QStringLiteral("req")} + ec
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                      QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                      QStringLiteral("/CN=127.0.0.1")});
    openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                     QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                     QStringLiteral("server.ext")});
    return {dir.filePath(QStringLiteral("ca.crt")), dir.filePath(QStringLiteral("server.crt")),
            dir.filePath(QStringLiteral("server.key"))};
}

} // namespace webtest
