/*
 * Reads from a serial device through a port held between open and close, and, separately, writes a
 * block of bytes to a device or file in one go. The reader's open stores the time limits from
 * which each later read works out its deadline. The writer shares nothing with the reader: it
 * finds out whether the path is a terminal and then uses either a port of its own or a plain file.
 */
#include "platform/os/serialport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <fcntl.h>
#include <unistd.h>

namespace os {

SerialReader::SerialReader() = default;

SerialReader::~SerialReader()
{
    close();
}

SerialReader::OpenResult SerialReader::open(const QString &device, int baudRate, int totalMs, int characterGapMs,
                                            int perCharacterMs)
{
    if (isOpen())
        return OpenResult::Opened;
    // An existing device only: nothing is made under /dev for a wrong name.
    if (!QFileInfo::exists(device))
        return OpenResult::CannotOpen;
    // The port stays local until every check has passed, so a failed open leaves m_port and the
    // stored time limits as they were.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadOnly))
        return OpenResult::CannotOpen;
    if (!port->setBaudRate(baudRate) || !port->setDataBits(QSerialPort::Data8)
        || !port->setParity(QSerialPort::NoParity) || !port->setStopBits(QSerialPort::OneStop)) {
        port->close();
        return OpenResult::CannotSetParams;
    }
    if (totalMs < 0 || characterGapMs < 0 || perCharacterMs < 0) {
        port->close();
        return OpenResult::CannotSetTimeout;
    }
    m_totalMs = totalMs;
    m_gapMs = characterGapMs;
    m_perCharacterMs = perCharacterMs;
    m_port = std::move(port);
    return OpenResult::Opened;
}

bool SerialReader::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool SerialReader::read(int maxBytes, QByteArray &out)
{
    out.clear();
    if (!isOpen())
        return false;
    // With 1000 ms in total, 1 ms per character and 64 bytes asked for, the deadline is 1064 ms
    // away. The sum is made in 64 bits so that a large maxBytes cannot overflow an int.
    QDeadlineTimer total(qint64(m_totalMs) + qint64(m_perCharacterMs) * maxBytes);
    while (out.size() < maxBytes) {
        if (m_port->bytesAvailable() == 0) {
            // Before the first character only the total time counts; after
            // it, a pause longer than the gap ends the read.
            const qint64 left = total.remainingTime();
            if (left <= 0)
                break;
            const int wait = int(out.isEmpty() ? left : std::min<qint64>(left, m_gapMs));
            // Running out of time is not a failure: the read ends and answers true with whatever
            // has come, perhaps nothing, so the caller must look at the size of out.
            if (!m_port->waitForReadyRead(wait)) {
                if (m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError)
                    return false;
                break;
            }
        }
        const QByteArray chunk = m_port->read(maxBytes - out.size());
        if (chunk.isEmpty() && m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError)
            return false;
        out += chunk;
    }
    return true;
}

void SerialReader::close()
{
    if (m_port) {
        if (m_port->isOpen())
            m_port->close();
        m_port.reset();
    }
}

namespace {

// Whether the device is a terminal: opened without becoming the process's
// controlling terminal and without waiting for a modem line.
bool isTerminalDevice(const QString &device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

bool writeToTerminal(const QString &device, const QByteArray &bytes)
{
    QSerialPort port;
    port.setPortName(device);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::WriteOnly))
        return false;
    // An empty block skips the wait, because waitForBytesWritten answers false when nothing is
    // pending.
    const bool written = port.write(bytes) == bytes.size() && (bytes.isEmpty() || port.waitForBytesWritten(2000));
    port.close();
    return written;
}

} // namespace

bool writeToDevice(const QString &device, const QByteArray &bytes)
{
    const QFileInfo info(device);
    // Opening a missing path for writing would create a plain file, which is wanted elsewhere but
    // not here. An existing regular file is emptied by the open below.
    if (device.startsWith(QLatin1String("/dev/")) && !info.exists())
        return false;
    if (info.exists() && !info.isFile() && isTerminalDevice(device))
        return writeToTerminal(device, bytes);
    QFile file(device);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

} // namespace os
