#pragma once
// One HTTP GET into memory: http and https only, certificates verified,
// a time limit and a size cap. Runs a local event loop until done.

#include <QByteArray>
#include <QString>

namespace net {

struct DownloadLimits {
    int timeoutMs = 10000;
    qint64 maxBytes = 5 * 1024 * 1024;
};

// The body of a 2xx answer; false with Error set (naming the address) on a
// refused scheme, a network or TLS error, a time-out, an answer over the cap
// or a status outside 2xx.
bool httpGet(const QString &url, QByteArray *body, QString *error, const DownloadLimits &limits = {});

} // namespace net
