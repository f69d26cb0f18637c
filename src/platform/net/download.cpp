#include "download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace net {

bool httpGet(const QString &url, QByteArray *body, QString *error, const DownloadLimits &limits)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Could not download %1: %2").arg(url, why);
        return false;
    };
    const QUrl address(url.trimmed());
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fail(QStringLiteral("only http and https addresses are fetched"));

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(limits.timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QByteArray data;
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        data += reply->readAll();
        if (data.size() > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(limits.timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    data += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError netError = reply->error();
    const QString netText = reply->errorString();
    reply->deleteLater();
    if (tooLarge || data.size() > limits.maxBytes)
        return fail(QStringLiteral("the answer is larger than %1 bytes").arg(limits.maxBytes));
    if (timedOut || netError == QNetworkReply::OperationCanceledError)
        return fail(QStringLiteral("no answer within %1 seconds").arg(limits.timeoutMs / 1000));
    if (netError != QNetworkReply::NoError && status == 0)
        return fail(netText);
    if (status < 200 || status > 299)
        return fail(QStringLiteral("the server answered %1").arg(status));
    if (body)
        *body = data;
    return true;
}

} // namespace net
