#pragma once
// A serial device opened for one reading: opened exclusively as an existing
// device, set to a baud rate with 8 data bits, no parity and one stop bit,
// read in one request that ends when the buffer is full, when no character
// has come for the gap between characters, or when the total time is up.

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace os {

class SerialReader {
public:
    enum class OpenResult { Opened, CannotOpen, CannotSetParams, CannotSetTimeout };

    SerialReader();
    ~SerialReader(); // closes the device
    SerialReader(const SerialReader &) = delete;
    SerialReader &operator=(const SerialReader &) = delete;

    // totalMs is the longest one read may wait, characterGapMs the longest
    // pause between two characters once some have come, perCharacterMs the
    // time added to the total for each byte asked for. A second open while
    // the device is open does nothing and answers Opened.
    OpenResult open(const QString &device, int baudRate, int totalMs, int characterGapMs = 300,
                    int perCharacterMs = 1);
    bool isOpen() const;
    // Up to maxBytes; false when the device cannot be read.
    bool read(int maxBytes, QByteArray &out);
    void close();

private:
    std::unique_ptr<QSerialPort> m_port;
    int m_totalMs = 0;
    int m_gapMs = 300;
    int m_perCharacterMs = 1;
};

} // namespace os

namespace os {

// Writes Bytes to a device or file in one write and closes it again. A
// terminal device (a serial port, a pseudo-terminal) is written raw through
// the serial layer at 9600 baud, 8 data bits, no parity, one stop bit, so
// that no byte is translated on the way (a line feed stays a line feed);
// anything else (a printer device, a file) is opened for writing as it is.
// Nothing is made under /dev for a wrong name. False when it could not be
// written.
bool writeToDevice(const QString &device, const QByteArray &bytes);

} // namespace os
