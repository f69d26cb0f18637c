/*
 * Reads text from serial ports and prepares a port for use. A port name or number first becomes a
 * device path, from the machine settings or a default. A reading then opens one handle shared by
 * the whole process, waits on a timer in a local event loop, reads once and hands the bytes to the
 * function that cuts out a record. Opening a port by number goes through the module's own
 * QSerialPort instead.
 */
#include "core/iomodule.h"

#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/os/serialport.h"
#include "platform/settings/settings.h"

#include <QEventLoop>
#include <QRegularExpression>

#include <QSerialPort>
#include <QTimer>

#include <memory>

namespace core {

TIOModule::TIOModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("IOModule"));
    Comport = new QSerialPort(this);
    Comport->setObjectName(QStringLiteral("Comport"));
    Comport->setBaudRate(QSerialPort::Baud1200);
    Comport->setDataBits(QSerialPort::Data8);
    Comport->setParity(QSerialPort::NoParity);
    Comport->setStopBits(QSerialPort::OneStop);
    Comport->setFlowControl(QSerialPort::NoFlowControl);
    TimeoutTimer = new QTimer(this);
    TimeoutTimer->setObjectName(QStringLiteral("TimeoutTimer"));
    TimeoutTimer->setInterval(5000);
    ReadPortTimer = new QTimer(this);
    ReadPortTimer->setObjectName(QStringLiteral("ReadPortTimer"));
    ReadPortTimer->setInterval(300);
}

TIOModule::~TIOModule()
{
    // Comport is a child object, deleted by the QObject base destructor after this body has run,
    // so it is still valid here.
    if (Comport->isOpen())
        Comport->close();
}

void TIOModule::SetPortNumber(int PortNumber)
{
    Comport->setPortName(ComPortDevice(PortNumber));
}

namespace {

// One port handle for the process: a reading while another has the port
// open leaves that one's port alone.
os::SerialReader &processPort()
{
    // Made at first use and shared by every TIOModule, so the isOpen test in AReadComPort also
    // sees a reading begun by another module.
    static os::SerialReader port;
    return port;
}

void showPortError(const QString &text)
{
    ShowMessageDialog(text, MsgKind::Error, ui::BtnOK);
}

// Opens the port for a reading whose whole read may take totalMs; false
// (the message shown) when it cannot.
bool openForReading(os::SerialReader &port, const QString &device, int baudRate, int totalMs)
{
    switch (port.open(device, baudRate, totalMs, 300, 1)) {
    case os::SerialReader::OpenResult::Opened:
        return true;
    case os::SerialReader::OpenResult::CannotOpen:
        showPortError(QStringLiteral("Cannot open Comm Port"));
        break;
    case os::SerialReader::OpenResult::CannotSetParams:
        showPortError(QStringLiteral("Error Setting Params"));
        break;
    case os::SerialReader::OpenResult::CannotSetTimeout:
        showPortError(QStringLiteral("Error Setting Timeout"));
        break;
    }
    return false;
}

} // namespace

QString TIOModule::AReadComPort(const QString &Port, int Timeout, QString &Result, int Mode, int Baudrate,
                                int EndOfDataChar)
{
    Result.clear();
    m_done = false;
    os::SerialReader &port = processPort();
    // The wait below runs an event loop, so an event can start a second reading while the first is
    // under way. The second returns an empty Result here, before the closing guard exists, and so
    // leaves the first one's port open.
    if (port.isOpen())
        return Result;
    const QString device = ComPortDeviceByName(Port);
    // Made before the port is opened, so each return after this point closes it, a failed open
    // included.
    struct CloseOnExit {
        os::SerialReader &port;
        ~CloseOnExit() { port.close(); }
    } closing{port};
    if (Timeout == -1) {
        // Only whether the port can be opened.
        openForReading(port, device, Baudrate, 100);
        return Result;
    }
    // Timeout is in seconds and the port takes milliseconds: 5 becomes 5000. A negative value is
    // passed on unscaled.
    if (!openForReading(port, device, Baudrate, Timeout < 0 ? Timeout : Timeout * 1000))
        return Result;
    // The device is given a moment to start sending; the window stays alive.
    QEventLoop wait;
    // The timer repeats until stopped, so the handler stops it at the first tick and the wait
    // lasts one interval. The handler holds the local loop by reference, which is why the
    // connection is dropped as soon as the loop ends.
    const auto tick = connect(ReadPortTimer, &QTimer::timeout, &wait, [this, &wait] {
        ReadPortTimer->stop();
        m_done = true;
        wait.quit();
    });
    ReadPortTimer->start();
    wait.exec();
    disconnect(tick);
    QByteArray received;
    if (!port.read(512, received)) {
        showPortError(QStringLiteral("Unable to read from Comm Port"));
        return Result;
    }
    Result = TakeComPortRecord(received, Mode, QChar(EndOfDataChar));
    return Result;
}

QString TakeComPortRecord(const QByteArray &Received, int Mode, QChar EndOfDataChar)
{
    QString text;
    // With a carriage return as end character, "12<CR>345<CR>" gives "12<CR>" in Mode 1 and
    // "345<CR>" in Mode 0. A Mode other than 0 acts as single.
    bool skipping = Mode == 0;
    for (const char byte : Received) {
        // Each byte received is one character.
        const QChar c = QChar(uchar(byte));
        text += c;
        if (c != EndOfDataChar)
            continue;
        if (skipping) {
            // The first, possibly partial, record goes with its end character.
            skipping = false;
            text.clear();
            continue;
        }
        return text;
    }
    return {};
}

QString ComPortDeviceByName(const QString &Port)
{
    if (Port.startsWith(QLatin1String("/dev/")))
        return Port;
    // The pattern covers the whole trimmed name in any case: " com3 " is port 3, while "COM3A"
    // does not match and is returned as it came.
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Port.trimmed());
    if (m.hasMatch())
        return ComPortDevice(m.captured(1).toInt());
    return Port;
}

QString ComPortDevice(int PortNumber)
{
    const QString mapped = settings::readString(
        settings::Hive::LocalMachine,
        settings::productKey() + QStringLiteral("\\SerialPorts\\COM%1").arg(PortNumber));
    // A blank mapping counts as none; COM1 is then /dev/ttyS0.
    if (!mapped.trimmed().isEmpty())
        return mapped.trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(PortNumber - 1);
}

void OpenComPortByNumber(int PortNumber)
{
    // Set before the open is tried, so the flag tells that the set-up ran, not that the port
    // opened.
    run().SerialPortsSetUp = true;
    auto io = std::make_unique<TIOModule>();
    io->SetPortNumber(PortNumber);
    if (io->Comport->open(QIODevice::ReadWrite)) {
        // DTR and RTS stay low: the devices on these ports take them as
        // "data follows".
        io->Comport->setDataTerminalReady(false);
        io->Comport->setRequestToSend(false);
        io->Comport->close();
    }
}

} // namespace core
