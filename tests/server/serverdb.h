#pragma once
// A company database on the test Firebird server (scripts/test-servers.sh:
// TVN_TEST_FBSERVER, TVN_TEST_FBDATA, TVN_TEST_FBPASSWORD_FILE), made from
// the company schema by the program's own tool; without a server the path
// stays empty and why says so.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QUuid>

namespace serverdb {

// The server database of this run, made once (from the company schema) and
// dropped at the end; empty when there is no server.
struct ServerDatabase {
    QString path;
    QString why;
};
inline ServerDatabase &serverDatabase()
{
    static ServerDatabase s;
    return s;
}

inline QString makeServerDatabase(QString &why)
{
    const QString host = qEnvironmentVariable("TVN_TEST_FBSERVER");
    const QString folder = qEnvironmentVariable("TVN_TEST_FBDATA");
    QFile f(qEnvironmentVariable("TVN_TEST_FBPASSWORD_FILE"));
    if (host.isEmpty() || folder.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("no Firebird server set up: run scripts/test-servers.sh start and export what "
                             "scripts/test-servers.sh env prints");
        return QString();
    }
    // The password travels in the environment only.
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", f.readAll().trimmed());
    const QString path = host + QLatin1Char(':') + folder + QStringLiteral("/c")
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".fdb");
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral(TV_MAKEDB), {QStringLiteral("--no-sync"), path});
    if (!make.waitForFinished(240000) || make.exitCode() != 0) {
        why = QStringLiteral("could not make %1: %2").arg(path, QString::fromUtf8(make.readAll()));
        return QString();
    }
    return path;
}

} // namespace serverdb
