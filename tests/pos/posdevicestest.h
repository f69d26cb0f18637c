#pragma once
// Shared set-up of the point-of-sale device and printing tests: a company
// copy with the Head Office site, the cash customer and a station "01"
// whose receipt printer "Receipt Printer" and customer display (COM3) are
// pseudo-terminals mapped through the machine settings, as a workstation
// maps its real ports; the test reads what reached each device from the
// terminal's master side.

#include "../documents/documentstest.h"

#include "documents/documentservices.h"
#include "platform/os/printers.h"
#include "platform/settings/settings.h"
#include "support/pseudoterminal.h"

namespace posdevicestest {

using testsupport::Pty;

// A machine setting of this workstation (under the product's key).
inline void machine(const QString &name, const QString &value)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name, value);
}

// The drawer command of the station: ESC p 0 25 250, the usual kick.
inline const QString kDrawerCommand = QStringLiteral("27,112,0,25,250");
inline const QByteArray kDrawerBytes("\x1bp\x00\x19\xfa", 5);

class PosDevicesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        ASSERT_TRUE(drawer.isOpen() && display.isOpen()) << "no pseudo-terminal";
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERTYPE, OUTPUTFORINVOICE, "
                             "INVOICEEMAIL, CUSTOMEREMAIL, INVOICEEMAILCC) values ('CASH', 'CASH', 'Retail', 'Print Only', "
                             "null, 'till@shop.example', 'cc@shop.example')"),
              QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, RECEIPTFORMNAME, INVOICEFORMNAME, "
                             "POSPRINTERNAME, POSPRINTTO, CASHDRAWERCOMMAND, USECUSTOMERDISPLAY, CUSTOMERDISPLAYCOMPORT) "
                             "values ('01', 'Head Office', 'POS Receipt', 'POS Invoice', 'Receipt Printer', 'Printer', "
                             "'27,112,0,25,250', 1, 3)")});
        // The receipt printer is on LPT1, the display on COM3.
        machine(QStringLiteral("PrinterPorts\\Receipt Printer"), QStringLiteral("LPT1"));
        machine(QStringLiteral("SerialPorts\\LPT1"), drawer.Slave);
        machine(QStringLiteral("SerialPorts\\COM3"), display.Slave);
        // No print system answers for a queue unless a test says so.
        os::setPrinterDeviceUriSource([](const QString &) { return QString(); });
        station = documents::LoadPosStationSettings(QStringLiteral("01"), QStringLiteral("Head Office"));
        testsupport::setUpDone("PosDevicesTest");
    }
    void TearDown() override
    {
        os::setPrinterDeviceUriSource({});
        DocumentsTest::TearDown();
    }

    Pty drawer, display;
    documents::PosStationSettings station;
};

} // namespace posdevicestest
