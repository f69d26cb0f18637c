// The drawer and the customer display of a station, on pseudo-terminals:
// which port the receipt printer is reached through, the drawer opened by
// hand (each opening recorded), and what the display is sent.
#include "posdevicestest.h"

#include "pos/posdevices.h"

namespace {

using posdevicestest::kDrawerBytes;
using posdevicestest::PosDevicesTest;

// The installation's setting names the port; without it the print queue's
// device does; a queue on the network, or none, gives no port.
TEST_F(PosDevicesTest, ThePrinterPortComesFromTheSettingElseTheQueueDeviceElseNoPort)
{
    EXPECT_EQ(pos::GetPrinterPortName(QStringLiteral("Receipt Printer")), QStringLiteral("LPT1"));
    EXPECT_EQ(pos::GetPrinterPortName(QString()), QStringLiteral("NOPORT"));

    struct Case {
        const char *uri, *port;
    } cases[] = {
        {"serial:/dev/ttyS0?baud=9600+bits=8", "/dev/ttyS0"},
        {"parallel:/dev/lp0", "/dev/lp0"},
        {"usb:/dev/usb/lp1", "/dev/usb/lp1"},
        {"file:///var/spool/receipts.prn", "/var/spool/receipts.prn"},
        {"file:/tmp/till%20one.prn", "/tmp/till one.prn"},
        {"usb://Maker/Model?serial=123", "NOPORT"},
        {"ipp://print-host/printers/receipts", "NOPORT"},
        {"socket://10.0.0.9:9100", "NOPORT"},
        {"", "NOPORT"},
    };
    for (const Case &c : cases) {
        QStringList asked;
        os::setPrinterDeviceUriSource([&](const QString &name) {
            asked << name;
            return QString::fromUtf8(c.uri);
        });
        EXPECT_EQ(pos::GetPrinterPortName(QStringLiteral("Back Printer")), QLatin1String(c.port)) << c.uri;
        EXPECT_EQ(asked, QStringList{QStringLiteral("Back Printer")}) << c.uri;
        // The setting wins over the queue.
        EXPECT_EQ(pos::GetPrinterPortName(QStringLiteral("Receipt Printer")), QStringLiteral("LPT1")) << c.uri;
    }
}

// Every opening by hand adds its row, committed where the other stations
// see it, and kicks the drawer on the receipt printer's port; a station
// whose printer is not installed still records the opening, sends nothing
// and says nothing.
TEST_F(PosDevicesTest, EachOpeningByHandIsRecordedAndKicksTheDrawer)
{
    const QString openings = QStringLiteral(
        "select count(*) from POSDRAWEROPENING where OPERATORNAME = 'Sam Counter' and STATIONID = '01' "
        "and POSSITENAME = 'Head Office'");
    for (int n = 1; n <= 2; ++n) {
        pos::OpenCashDrawerByHand(QStringLiteral("Sam Counter"), QStringLiteral("01"), QStringLiteral("Head Office"),
                                  station);
        EXPECT_EQ(committed(openings).toInt(), n);
        EXPECT_EQ(drawer.read(), kDrawerBytes) << n;
    }
    EXPECT_TRUE(display.read().isEmpty());

    documents::PosStationSettings elsewhere = station;
    elsewhere.PrinterName = QStringLiteral("Not Installed");
    EXPECT_EQ(pos::GetPrinterPortName(elsewhere.PrinterName), QStringLiteral("NOPORT"));
    pos::OpenCashDrawerByHand(QStringLiteral("Sam Counter"), QStringLiteral("01"), QStringLiteral("Head Office"),
                              elsewhere);
    EXPECT_EQ(committed(openings).toInt(), 3);
    EXPECT_TRUE(drawer.read().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// The display is cleared (byte 12) before each text: the sale's total as the
// screen shows it, and while tendering the change when there is some, else
// the amount due. Switched off, no port is written at all.
TEST_F(PosDevicesTest, TheDisplayIsClearedThenShowsTheTotalOrTheChange)
{
    pos::PrepareCustomerDisplay(station);
    EXPECT_TRUE(display.read().isEmpty());

    pos::ShowPoleDisplayTotal(station, QStringLiteral("95.00"));
    EXPECT_EQ(display.read(), QByteArray("\x0cTotal: 95.00"));
    pos::ShowAmountOnCustomerDisplay(station, true, QStringLiteral("5.00"), QStringLiteral("95.00"));
    EXPECT_EQ(display.read(), QByteArray("\x0c" "Change: 5.00"));
    pos::ShowAmountOnCustomerDisplay(station, false, QStringLiteral("0.00"), QStringLiteral("102.00"));
    EXPECT_EQ(display.read(), QByteArray("\x0cTotal: 102.00"));

    documents::PosStationSettings off = station;
    off.UseDisplay = false;
    pos::PrepareCustomerDisplay(off);
    pos::ShowPoleDisplayTotal(off, QStringLiteral("95.00"));
    pos::ShowAmountOnCustomerDisplay(off, true, QStringLiteral("5.00"), QStringLiteral("95.00"));
    EXPECT_TRUE(display.read().isEmpty());
    EXPECT_TRUE(drawer.read().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
