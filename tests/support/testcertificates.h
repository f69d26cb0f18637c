#pragma once
// Certificates for loopback HTTPS servers in tests.

#include <QProcess>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A certificate authority and a certificate for 127.0.0.1 it signed, made
// with openssl in a folder of their own.
struct TestCertificates {
    QTemporaryDir dir;
    bool made = false;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    bool run(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(30000) && p.exitCode() == 0;
    }

    bool makeAuthority(const char *name)
    {
        const QString key = QString::fromLatin1(name) + QStringLiteral(".key");
        const QString crt = QString::fromLatin1(name) + QStringLiteral(".crt");
        return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), crt,
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Test %1").arg(QLatin1String(name))});
    }

    // server.key and server.crt, signed by the named authority.
    bool makeServer(const char *authority)
    {
        const QString ca = QString::fromLatin1(authority);
        QFile ext(path("server.ext"));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        ext.close();
        return run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")})
            && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                    QStringLiteral("-CA"), ca + QStringLiteral(".crt"), QStringLiteral("-CAkey"), ca + QStringLiteral(".key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    }
};

} // namespace testsupport
