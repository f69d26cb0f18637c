#pragma once
// What the web-service tests share: requests over a plain socket (any
// method, any path, any source address on the loopback), a throwaway CA and
// server certificate for 127.0.0.1 made with the openssl tool, gunzip, and
// a free loopback port.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcess;

namespace webtest {

struct Answer {
    int status = 0;      // 0: no answer at all
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const;
};

// Sends the request text as it is, from the source address, and reads the
// answer to the end (the request asks the server to close).
Answer rawExchange(int port, const QByteArray &request, const QByteArray &sourceAddress = "127.0.0.1");

// A request of that method for the target, with extra header lines
// ("Name: value\r\n" each) and a body.
Answer request(int port, const QByteArray &method, const QByteArray &target, const QByteArray &headers = {},
               const QByteArray &body = {}, const QByteArray &sourceAddress = "127.0.0.1");

// A connection to the loopback port from the source address; -1 when none.
int connectFrom(int port, const QByteArray &sourceAddress = "127.0.0.1");
// Sends all of the data; the bytes that went out before the connection
// failed.
qint64 sendAll(int fd, const QByteArray &data);
// Reads what arrives within the time; `closed` tells whether the server
// ended the connection meanwhile.
QByteArray readFor(int fd, int milliseconds, bool *closed = nullptr);

// "Authorization: Basic …\r\n" for the user and password.
QByteArray basicAuthorization(const QString &user, const QString &password);

QByteArray gunzip(const QByteArray &data);

// A port nobody listens on just now.
int freeLoopbackPort();

// The program linked into the folder as "tarvane" started there with the
// arguments, headless, its settings kept in the folder; a failure to start
// is a test failure.
void startProgram(QProcess &program, const QString &folder, const QStringList &arguments);

struct TestCertificate {
    QString caFile;
    QString certificateFile;
    QString keyFile;
};
// A CA and a server certificate for 127.0.0.1 signed by it, in the folder.
TestCertificate makeTestCertificate(const QString &folder);

} // namespace webtest
