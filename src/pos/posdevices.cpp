#include "pos/posdevices.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "documents/possessions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/os/printers.h"
#include "platform/os/serialport.h"
#include "platform/settings/settings.h"
#include "reporting/reportingservices.h"

#include <QUrl>

namespace pos {

QString PrinterPortOfDeviceUri(const QString &Uri)
{
    const QString uri = Uri.trimmed();
    const qsizetype colon = uri.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return kNoPort;
    const QString scheme = uri.left(colon).toLower();
    if (scheme != QLatin1String("serial") && scheme != QLatin1String("parallel") && scheme != QLatin1String("usb")
        && scheme != QLatin1String("file"))
        return kNoPort;
    QString path = uri.mid(colon + 1);
    if (const qsizetype query = path.indexOf(QLatin1Char('?')); query >= 0)
        path.truncate(query);
    // "file:///tmp/out" and "file:/tmp/out" name the same file.
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    path = QUrl::fromPercentEncoding(path.toUtf8());
    // A USB queue addressed by maker and model ("usb://Maker/Model") names no
    // device this program can write to.
    return path.startsWith(QLatin1Char('/')) ? path : kNoPort;
}

QString GetPrinterPortName(const QString &PrinterName)
{
    const QString printer = PrinterName.trimmed();
    if (printer.isEmpty())
        return kNoPort;
    const QString set = settings::readString(settings::Hive::LocalMachine,
                                             settings::productKey() + QStringLiteral("\\PrinterPorts\\") + printer)
                            .trimmed();
    if (!set.isEmpty())
        return set;
    const QString uri = os::printerDeviceUri(printer);
    return uri.isEmpty() ? kNoPort : PrinterPortOfDeviceUri(uri);
}

void PrepareComPort(const QString &Port)
{
    if (Port.trimmed().isEmpty() || Port == kNoPort)
        return;
    os::writeToDevice(reporting::PortDeviceName(Port), QByteArray());
}

QString CustomerDisplayPort(const documents::PosStationSettings &Station)
{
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
    if (Station.DrawerCommand.trimmed().isEmpty())
        return;
    reporting::SendEscPosCommand(Station.DrawerCommand, DrawerPort);
}

void RecordCashDrawerOpening(const QString &Operator, const QString &StationId, const QString &SiteName)
{
    documents::RecordCashDrawerOpening(Operator, StationId, SiteName);
}

void OpenCashDrawerByHand(const QString &Operator, const QString &StationId, const QString &SiteName,
                          const documents::PosStationSettings &Station)
{
    RecordCashDrawerOpening(Operator, StationId, SiteName);
    OpenCashDrawer(Station, GetPrinterPortName(Station.PrinterName));
}

} // namespace pos
