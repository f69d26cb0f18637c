#include "core/iomodule.h"

#include "core/runstate.h"
#include "platform/settings/settings.h"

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
    if (Comport->isOpen())
        Comport->close();
}

void TIOModule::SetPortNumber(int PortNumber)
{
    Comport->setPortName(ComPortDevice(PortNumber));
}

QString ComPortDevice(int PortNumber)
{
    const QString mapped = settings::readString(
        settings::Hive::LocalMachine,
        settings::productKey() + QStringLiteral("\\SerialPorts\\COM%1").arg(PortNumber));
    if (!mapped.trimmed().isEmpty())
        return mapped.trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(PortNumber - 1);
}

void OpenComPortByNumber(int PortNumber)
{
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
