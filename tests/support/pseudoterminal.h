#pragma once
// A pseudo-terminal standing for a device port: Slave is the device the
// program writes to, read() gives what has arrived on the master side
// since the last read.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace testsupport {

class Pty {
public:
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        Slave = QString::fromLocal8Bit(::ptsname(master));
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    bool isOpen() const { return master >= 0 && !Slave.isEmpty(); }
    QByteArray read() const
    {
        QByteArray bytes;
        char chunk[256];
        for (int quiet = 0; quiet < 5;) {
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0) {
                bytes.append(chunk, n);
                quiet = 0;
            } else {
                ++quiet;
                QThread::msleep(20);
            }
        }
        return bytes;
    }
    QString Slave;

private:
    int master = -1;
};

} // namespace testsupport
