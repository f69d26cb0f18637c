#pragma once
// The I/O data module: the serial port of the receipt printers, pole
// displays and readers, created when a port is used and freed after. Ports
// are named as the rest of the system names them, "COM" and a number; the
// machine settings map each to a device (value "SerialPorts\COM<n>" under
// the product key), by default /dev/ttyS followed by the number less one.

#include <QObject>
#include <QString>

class QSerialPort;
class QTimer;

namespace core {

class TIOModule : public QObject {
    Q_OBJECT
public:
    explicit TIOModule(QObject *parent = nullptr);
    ~TIOModule() override;

    // Flow control off, DTR and RTS off, 1200 baud, 8 data bits, no parity,
    // 1 stop bit until set otherwise.
    QSerialPort *Comport = nullptr;
    QTimer *TimeoutTimer = nullptr; // 5,000 ms
    QTimer *ReadPortTimer = nullptr; // 300 ms

    // Points Comport at the device of "COM" + PortNumber.
    void SetPortNumber(int PortNumber);

    // Reads one piece of text from the device of Port (8 data bits, no
    // parity, one stop bit at Baudrate): waits for ReadPortTimer to let the
    // device start sending, reads up to 512 bytes within Timeout seconds and
    // gives the text up to and including the first EndOfDataChar (Mode 1,
    // single), or the first whole record after it (Mode 0, continuous).
    // Empty when no end character came. Timeout -1 only opens and closes the
    // port. The port is closed in every case; a failure shows its message.
    QString AReadComPort(const QString &Port, int Timeout, QString &Result, int Mode, int Baudrate,
                         int EndOfDataChar);

private:
    bool m_done = false;
};

// The text of one reading as the two modes take it from the bytes received:
// single mode ends at the first end character, continuous mode throws away
// what came before the first one and ends at the next. Empty when the
// wanted end character did not come.
QString TakeComPortRecord(const QByteArray &Received, int Mode, QChar EndOfDataChar);

// The device of a port as scripts name it: "COM" + number through the
// machine settings; a name starting with "/dev/" as it is.
QString ComPortDeviceByName(const QString &Port);

// The device of the port "COM" + PortNumber on this computer.
QString ComPortDevice(int PortNumber);

// Sets the port up once for the run: marks the run's serial ports as set up
// (RunState::SerialPortsSetUp), creates the I/O data module, opens the port
// on that number and closes it again (a port that will not open is passed
// over without a word), and frees the module. The reporting subsystem
// offers the same routine as InitialiseComPort.
void OpenComPortByNumber(int PortNumber);

} // namespace core
