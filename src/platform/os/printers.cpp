/*
 * Answers which printers there are and where a queue sends its output, asking Qt for the names and
 * the lpstat program for the device address. Two replaceable functions, one for each question, are
 * looked up anew on every call, so a replacement takes effect at once and no answer is cached.
 * They are independent: replacing the names leaves printerDeviceUri still asking lpstat.
 */
#include "platform/os/printers.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace os {

namespace {
std::function<QStringList()> &source()
{
    static std::function<QStringList()> s;
    return s;
}
std::function<QString(const QString &)> &deviceSource()
{
    static std::function<QString(const QString &)> s;
    return s;
}
} // namespace

QStringList printerNames()
{
    if (source())
        return source()();
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    if (source()) {
        const QStringList names = source()();
        return names.isEmpty() ? QString() : names.first();
    }
    return QPrinterInfo::defaultPrinterName();
}

void setPrinterNamesSource(std::function<QStringList()> Source)
{
    source() = std::move(Source);
}

QString printerDeviceUri(const QString &PrinterName)
{
    if (deviceSource())
        return deviceSource()(PrinterName);
    if (PrinterName.trimmed().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        return {};
    // The print system's own listing, the queue's name as one argument.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), PrinterName});
    if (!lpstat.waitForFinished(5000) || lpstat.exitCode() != 0)
        return {};
    // For the queue "lp1" the line "device for lp1: usb:/dev/usb/lp0" yields "usb:/dev/usb/lp0".
    // The colon in the prefix keeps the line of a queue "lp10" from matching.
    const QString prefix = QStringLiteral("device for ") + PrinterName + QLatin1Char(':');
    for (const QString &line : QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

void setPrinterDeviceUriSource(std::function<QString(const QString &)> Source)
{
    deviceSource() = std::move(Source);
}

} // namespace os
