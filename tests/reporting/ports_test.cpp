// Raw output to small devices: receipt-printer command lines and texts
// written to pseudo-terminals and files standing for LPT and COM ports, the
// drawer programs a command line may name, and the port of an installed
// printer read from a stand-in print system.
#include "reportingtest.h"

#include "core/runstate.h"
#include "platform/os/printers.h"
#include "platform/settings/settings.h"
#include "reporting/reportingservices.h"
#include "support/pseudoterminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

using testsupport::Pty;

void machine(const QString &name, const QString &value)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name, value);
}

const QByteArray kDrawerBytes("\x1bp\x00\x19\xfa", 5);

class PortsTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        ASSERT_TRUE(lpt1.isOpen() && com2.isOpen()) << "no pseudo-terminal";
        machine(QStringLiteral("SerialPorts\\LPT1"), lpt1.Slave);
        machine(QStringLiteral("SerialPorts\\COM2"), com2.Slave);
        // The COM ports of this run count as set up: the set-up itself is
        // the serial layer's business.
        core::run().SerialPortsSetUp = true;
        core::run().AppPath = programDir + QLatin1Char('/');
        os::setPrinterDeviceUriSource([this](const QString &name) { return uris.value(name); });
    }
    void TearDown() override
    {
        os::setPrinterDeviceUriSource({});
        reporting::SetCurrentPrinter(QString());
        ReportingTest::TearDown();
    }

    // An executable script in Folder that leaves its arguments in the file
    // Marker when it runs.
    static QString script(const QString &Folder, const QString &Name, const QString &Marker)
    {
        const QString path = Folder + QLatin1Char('/') + Name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(Marker).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QByteArray waitForFile(const QString &Path)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QFile f(Path);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray content = f.readAll();
                if (content.endsWith('\n'))
                    return content;
            }
            QThread::msleep(20);
        }
        return {};
    }

    Pty lpt1, com2;
    QHash<QString, QString> uris;
};

// Command lines of codes: the drawer kick as five bytes, a port named in
// brackets in place of the argument (any case of the brackets' text removed
// from the first code), and lines that send nothing: eleven codes, a code
// that is no number, no codes at all.
TEST_F(PortsTest, CommandLinesOfCodesReachTheirPortWholeOrNotAtAll)
{
    struct Case {
        const char *line, *port;
        QByteArray lpt, com;
    } cases[] = {
        {"27,112,0,25,250", "LPT1", kDrawerBytes, {}},
        {"[COM2]7", "LPT1", {}, QByteArray("\x07", 1)},
        {"[com2]27,112", "LPT1", {}, QByteArray("\x1bp", 2)},
        {"\"27\" 112", "LPT1", QByteArray("\x1bp", 2)},
        {"1,2,3,4,5,6,7,8,9,10", "LPT1", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10), {}},
        {"1,2,3,4,5,6,7,8,9,10,11", "LPT1", {}, {}},
        {"27,p,0", "LPT1", {}, {}},
        {"27,112", "NOPORT", {}, {}},
    };
    for (const Case &c : cases) {
        reporting::SendEscPosCommand(QString::fromLatin1(c.line), QString::fromLatin1(c.port));
        EXPECT_EQ(lpt1.read(), c.lpt) << c.line;
        EXPECT_EQ(com2.read(), c.com) << c.line;
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A text goes to the port as it is (no line break added); "NOPORT" opens
// nothing, while "noport" is a device or file name like any other, and a
// device that is not there is passed over in silence.
TEST_F(PortsTest, TextsGoToThePortUnchangedAndNoPortOpensNothing)
{
    reporting::WriteTextToPort(QStringLiteral("Total: 12.50"), QStringLiteral("LPT1"));
    EXPECT_EQ(lpt1.read(), QByteArray("Total: 12.50"));

    const QString folder = testsupport::scratchDir();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    reporting::WriteTextToPort(QStringLiteral("A"), QStringLiteral("NOPORT"));
    reporting::SendEscPosCommand(QStringLiteral("65"), QStringLiteral("NOPORT"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/NOPORT")));
    reporting::SendEscPosCommand(QStringLiteral("65,66"), QStringLiteral("noport"));
    QFile written(folder + QStringLiteral("/noport"));
    EXPECT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("AB"));
    QDir::setCurrent(before);

    reporting::WriteTextToPort(QStringLiteral("lost"), QStringLiteral("/dev/no-such-port"));
    reporting::SendEscPosCommand(QStringLiteral("27,112"), QStringLiteral("/dev/no-such-port"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A command line naming a program runs it only from the program folder or
// a folder the machine allows, with the text after its extension as its
// arguments; any other program is refused with the shell's message. The
// port is written neither way.
TEST_F(PortsTest, DrawerProgramsRunOnlyFromAllowedFolders)
{
    const QString marker = testsupport::scratchDir() + QStringLiteral("/ran.txt");
    ASSERT_FALSE(script(programDir, QStringLiteral("drawer.bat"), marker).isEmpty());
    reporting::SendEscPosCommand(QStringLiteral("{AppPath}drawer.bat"), QStringLiteral("LPT1"));
    EXPECT_EQ(waitForFile(marker), QByteArray("\n"));
    EXPECT_TRUE(lpt1.read().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    const QString tools = testsupport::scratchDir();
    const QString kick = script(tools, QStringLiteral("kick.exe"), marker);
    QFile::remove(marker);
    reporting::SendEscPosCommand(kick + QStringLiteral(" --port LPT1"), QStringLiteral("LPT1"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("For safety, programs and scripts are not opened: ") + kick))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(marker));

    ui::clearShownMessages();
    machine(QStringLiteral("Devices\\AllowedProgramFolders"), QStringLiteral("/nowhere;") + tools);
    reporting::SendEscPosCommand(kick + QStringLiteral(" --port LPT1"), QStringLiteral("LPT1"));
    EXPECT_EQ(waitForFile(marker), QByteArray("--port LPT1\n"));
    EXPECT_TRUE(lpt1.read().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    reporting::SendEscPosCommand(QStringLiteral("/opt/tools/x.exe"), QStringLiteral("LPT1"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("For safety, programs and scripts are not opened: /opt/tools/x.exe")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lpt1.read().isEmpty());
}

// Only a printer of the printer list, by its exact name, has a port: the
// device of its queue, which it becomes the current printer for; a queue
// the print system does not know or one on the network gives "NOPORT".
TEST_F(PortsTest, AnInstalledPrintersPortIsItsQueueDevice)
{
    printers = {QStringLiteral("Receipts"), QStringLiteral("Office"), QStringLiteral("Gone")};
    uris = {{QStringLiteral("Receipts"), QStringLiteral("serial:/dev/ttyS1?baud=9600")},
            {QStringLiteral("Office"), QStringLiteral("ipp://print-host/printers/office")},
            {QStringLiteral("Unlisted"), QStringLiteral("parallel:/dev/lp0")}};
    struct Case {
        const char *printer, *port;
    } cases[] = {
        {"Receipts", "/dev/ttyS1"}, {"receipts", "NOPORT"}, {"Office", "NOPORT"},
        {"Gone", "NOPORT"},         {"Unlisted", "NOPORT"}, {"", "NOPORT"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reporting::GetPrinterPortName(QString::fromLatin1(c.printer)), QLatin1String(c.port)) << c.printer;

    EXPECT_EQ(reporting::GetPrinterPortName(QStringLiteral("Receipts")), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(reporting::CurrentPrinterName(), QStringLiteral("Receipts"));
    const std::optional<reporting::PrinterHandle> handle = reporting::OpenCurrentPrinter();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->DeviceUri, QStringLiteral("serial:/dev/ttyS1?baud=9600"));
    reporting::SetCurrentPrinter(QStringLiteral("Gone"));
    EXPECT_FALSE(reporting::OpenCurrentPrinter());
    // With none set, the first of the list stands for the default.
    reporting::SetCurrentPrinter(QString());
    EXPECT_EQ(reporting::CurrentPrinterName(), QStringLiteral("Receipts"));
}

} // namespace
