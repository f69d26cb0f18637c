#pragma once
// FTP over libcurl: one connection per call, binary transfers, passive or
// active data connections. Every call ends its connection with QUIT,
// whether the action succeeded or not, and raises a TransferError
// (platform/net/mail.h) carrying the client's message and the server's
// last reply on any failure.

#include "platform/net/mail.h"

#include <QString>
#include <QStringList>

namespace net {

struct FtpServer {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = false;
    // Asks for TLS (AUTH TLS) and uses it when the server offers it; a
    // server that does not goes on in the clear. The certificate is checked
    // against caFile when given, else against the system's CAs.
    bool tlsWhenOffered = false;
    QString caFile;
};

// Stores the local file under the remote name, replacing it from the start.
void ftpUpload(const FtpServer &server, const QString &localFile, const QString &remoteFile);
// Fetches the remote file into the local one. An existing local file is
// refused unless overwrite is set; the local file is replaced only once
// the whole file has arrived.
void ftpDownload(const FtpServer &server, const QString &remoteFile, const QString &localFile, bool overwrite);
// The bare names in the remote folder.
QStringList ftpList(const FtpServer &server, const QString &remoteFolder);
void ftpDelete(const FtpServer &server, const QString &remoteFile);

} // namespace net
