#pragma once
// Pictures for the mail tests: a small PNG of one colour, and a web server
// on the loopback that serves fixed pictures and counts what it is asked for
// (a remote picture must not be fetched before the user asks).

#include <httplib.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

inline QByteArray pngBytes(const QColor &Colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureServer {
public:
    // Each path served as the given bytes, typed "image/png".
    explicit PictureServer(const std::vector<std::pair<std::string, QByteArray>> &Pictures)
    {
        for (const auto &[path, bytes] : Pictures) {
            std::atomic<int> &count = m_requests[path];
            const std::string body = bytes.toStdString();
            m_server.Get(path, [&count, body](const httplib::Request &, httplib::Response &res) {
                ++count;
                res.set_content(body, "image/png");
            });
        }
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~PictureServer()
    {
        m_server.stop();
        m_thread.join();
    }
    PictureServer(const PictureServer &) = delete;
    PictureServer &operator=(const PictureServer &) = delete;

    QString url(const char *Path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(Path); }
    // How often Path was asked for.
    int requests(const char *Path) const { return m_requests.at(Path).load(); }

private:
    httplib::Server m_server;
    std::map<std::string, std::atomic<int>> m_requests;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace testsupport
