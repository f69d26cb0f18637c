#pragma once
// The HTTP/HTTPS server of the web-service mode, as the main data module
// drives it: a default port, an optional TLS handler with a secure port, a
// list of bindings, and on/off. The server that answers requests (methods,
// the SCRIPT parameter, files of the web root, the request log) is
// installed through setWebServicesFactory; until then the stand-in below
// keeps the settings and serves nothing.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace core {

class TWebServices {
public:
    virtual ~TWebServices() = default;

    // The port of the plain binding; 80 until set.
    virtual void setDefaultPort(int port) { m_defaultPort = port; }
    int defaultPort() const { return m_defaultPort; }
    // Certificate and key files of the TLS handler; a connection counts as
    // secure exactly when its port is the secure port.
    virtual void setTls(const QString &certificateFile, const QString &keyFile, int securePort)
    {
        m_certificateFile = certificateFile;
        m_keyFile = keyFile;
        m_securePort = securePort;
    }
    bool hasTls() const { return !m_certificateFile.isEmpty(); }
    int securePort() const { return m_securePort; }
    QString certificateFile() const { return m_certificateFile; }
    QString keyFile() const { return m_keyFile; }
    // The address the service listens on: every address of the machine
    // ("0.0.0.0") until set, since the service is there for other machines.
    void setListenAddress(const QString &address) { m_listenAddress = address; }
    QString listenAddress() const { return m_listenAddress; }
    // A request body above this many bytes is refused (413) unread.
    void setMaxRequestBody(qint64 bytes) { m_maxRequestBody = bytes; }
    qint64 maxRequestBody() const { return m_maxRequestBody; }
    virtual void addBinding(int port) { m_bindings << port; }
    QList<int> bindings() const { return m_bindings; }
    // Throws when the server cannot start (a port taken, a certificate or
    // key file that cannot be read); nothing listens then.
    virtual void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    // While on, only requests from "127.0.0.1" are served (the script
    // editor's local test server); others get the empty answer.
    virtual void setLocalOnly(bool on) { m_localOnly = on; }
    bool localOnly() const { return m_localOnly; }

protected:
    int m_defaultPort = 80;
    int m_securePort = 0;
    QString m_certificateFile;
    QString m_keyFile;
    QList<int> m_bindings;
    QString m_listenAddress = QStringLiteral("0.0.0.0");
    qint64 m_maxRequestBody = 8 * 1024 * 1024;
    bool m_active = false;
    bool m_localOnly = false;
};

using WebServicesFactory = std::function<std::unique_ptr<TWebServices>()>;
void setWebServicesFactory(WebServicesFactory factory);
std::unique_ptr<TWebServices> createWebServices();

} // namespace core
