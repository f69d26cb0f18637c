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
};

// The device of the port "COM" + PortNumber on this computer.
QString ComPortDevice(int PortNumber);

// Sets the port up once for the run: marks the run's serial ports as set up
// (RunState::SerialPortsSetUp), creates the I/O data module, opens the port
// on that number and closes it again (a port that will not open is passed
// over without a word), and frees the module. The reporting subsystem
// offers the same routine as InitialiseComPort.
void OpenComPortByNumber(int PortNumber);

} // namespace core
