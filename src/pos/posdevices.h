#pragma once
// The devices of a point-of-sale station: the cash drawer behind the
// receipt printer's port and the customer's pole display on a COM port.
// Both are written through the reporting port routines, so a device that is
// missing, busy or switched off never stops the sale: nothing is reported.

#include "documents/documentservices.h"

#include <QString>

namespace pos {

// The port the receipt printer of that name is reached through: the
// installation setting PrinterPorts\<printer> (a device, COMn or LPTn) when
// set, else the device of that printer's print queue (a serial, parallel,
// USB or file device), else "NOPORT".
QString GetPrinterPortName(const QString &PrinterName);

// Opens the port once and closes it again, so that the device is ready for
// the first text; a port that will not open is passed over.
void PrepareComPort(const QString &Port);

// "COM" + the station's display port number.
QString CustomerDisplayPort(const documents::PosStationSettings &Station);
// The display's port prepared once, when the station uses a display.
void PrepareCustomerDisplay(const documents::PosStationSettings &Station);
// The sale's total on the display (cleared first), exactly as the sale
// screen shows it; nothing when the station uses no display.
void ShowPoleDisplayTotal(const documents::PosStationSettings &Station, const QString &TotalShown);
// While tendering: the change when there is some, else the amount due, each
// as the payment screen shows it; nothing when the station uses no display.
void ShowAmountOnCustomerDisplay(const documents::PosStationSettings &Station, bool HasChange,
                                 const QString &ChangeShown, const QString &DueShown);

// The station's drawer command to the drawer port (nothing to "NOPORT").
void OpenCashDrawer(const documents::PosStationSettings &Station, const QString &DrawerPort);
// The operator opens the drawer by hand: the opening is recorded first (also
// when the drawer then does not open), then the command goes to the port of
// the station's receipt printer.
void OpenCashDrawerByHand(const QString &Operator, const QString &StationId, const QString &SiteName,
                          const documents::PosStationSettings &Station);

inline const QString kNoPort = QStringLiteral("NOPORT");
// The display's clear-screen command: the byte 12.
inline const QString kDisplayClear = QStringLiteral("12");

} // namespace pos
