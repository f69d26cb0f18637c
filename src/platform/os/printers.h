#pragma once
// The printers of this computer as the print system lists them. One list
// for the whole program: the report runner's "no printer, no report" rule
// and the printing of previews read it. A test (or a platform without a
// print system) may put another list in its place.

#include <QStringList>
#include <functional>

namespace os {

// The names of the installed printers; empty when there are none.
QStringList printerNames();
// The print system's default printer; with a list put in place of the
// print system's, its first name.
QString defaultPrinterName();
// Replaces the list with Source; an empty function restores the print
// system's own.
void setPrinterNamesSource(std::function<QStringList()> Source);

// The device address of the print queue of that name as the print system
// keeps it ("serial:/dev/ttyS0?baud=9600", "usb:/dev/usb/lp0",
// "file:/tmp/out" …); empty when there is no such queue or no print system.
QString printerDeviceUri(const QString &PrinterName);
// Replaces the print system's answer with Source; an empty function
// restores it.
void setPrinterDeviceUriSource(std::function<QString(const QString &)> Source);

} // namespace os
