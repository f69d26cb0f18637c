/*
 * Works out which port a till's device is on and sends text and commands there through the
 * reporting routines. The pole display's port comes from the station's display number; a drawer
 * opened by hand is reached through the receipt printer's port, looked up by printer name. No
 * state is kept here between calls, so a changed station setting takes effect on the next one.
 */
#include "pos/posdevices.h"

#include "documents/possessions.h"
#include "platform/os/printers.h"
#include "platform/os/serialport.h"
#include "platform/settings/settings.h"
#include "reporting/reportingservices.h"


namespace pos {

QString GetPrinterPortName(const QString &PrinterName)
{
    const QString printer = PrinterName.trimmed();
    if (printer.isEmpty())
        return kNoPort;
    const QString set = settings::readString(settings::Hive::LocalMachine,
                                             settings::productKey() + QStringLiteral("\\PrinterPorts\\") + printer)
                            .trimmed();
    // A port written in the settings wins over the print queue, which is asked only when the
    // setting is blank.
    if (!set.isEmpty())
        return set;
    const QString uri = os::printerDeviceUri(printer);
    return uri.isEmpty() ? kNoPort : reporting::PrinterPortOfDeviceUri(uri);
}

void PrepareComPort(const QString &Port)
{
    if (Port.trimmed().isEmpty() || Port == kNoPort)
        return;
    // The data is empty: opening the port is the whole effect, and no character is sent to the
    // device.
    os::writeToDevice(reporting::PortDeviceName(Port), QByteArray());
}

QString CustomerDisplayPort(const documents::PosStationSettings &Station)
{
    // A DisplayPort of 3 gives "COM3".
    return QStringLiteral("COM") + QString::number(Station.DisplayPort);
}

void PrepareCustomerDisplay(const documents::PosStationSettings &Station)
{
    if (Station.UseDisplay)
        PrepareComPort(CustomerDisplayPort(Station));
}

void ShowPoleDisplayTotal(const documents::PosStationSettings &Station, const QString &TotalShown)
{
    if (!Station.UseDisplay)
        return;
    const QString port = CustomerDisplayPort(Station);
    // Clearing comes first, or the new text would follow whatever the display still shows.
    reporting::SendEscPosCommand(kDisplayClear, port);
    reporting::WriteTextToPort(QStringLiteral("Total: ") + TotalShown, port);
}

void ShowAmountOnCustomerDisplay(const documents::PosStationSettings &Station, bool HasChange,
                                 const QString &ChangeShown, const QString &DueShown)
{
    if (!Station.UseDisplay)
        return;
    const QString port = CustomerDisplayPort(Station);
    reporting::SendEscPosCommand(kDisplayClear, port);
    reporting::WriteTextToPort(HasChange ? QStringLiteral("Change: ") + ChangeShown : QStringLiteral("Total: ") + DueShown,
                               port);
}

void OpenCashDrawer(const documents::PosStationSettings &Station, const QString &DrawerPort)
{
    // With a blank drawer command nothing is sent to the port.
    if (Station.DrawerCommand.trimmed().isEmpty())
        return;
    reporting::SendEscPosCommand(Station.DrawerCommand, DrawerPort);
}

void OpenCashDrawerByHand(const QString &Operator, const QString &StationId, const QString &SiteName,
                          const documents::PosStationSettings &Station)
{
    documents::RecordCashDrawerOpening(Operator, StationId, SiteName);
    OpenCashDrawer(Station, GetPrinterPortName(Station.PrinterName));
}

} // namespace pos
