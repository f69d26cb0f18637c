#pragma once
// The test mail and FTP servers have one mailbox and one folder for every
// test process of the run: a case that delivers, reads or clears them holds
// this lock while it does, so that a case of another executable never
// empties the mailbox under it. It is an flock(2) on a file in the temporary
// folder, so a case that crashes gives it up with its process; within one
// process the holders share it.

#include <QDir>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace testsupport {

using MailServersLock = std::shared_ptr<void>;

inline MailServersLock lockMailServers()
{
    static std::mutex guard;
    static std::weak_ptr<void> held;
    const std::lock_guard<std::mutex> lock(guard);
    if (MailServersLock shared = held.lock())
        return shared;
    const QByteArray path = (QDir::tempPath() + QStringLiteral("/tarvane-test-mailservers.lock")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    MailServersLock shared(nullptr, [fd](void *) {
        if (fd >= 0)
            ::close(fd);
    });
    held = shared;
    return shared;
}

} // namespace testsupport
