// One reading of a serial device, through a pseudo-terminal whose other end
// the test writes the device's bytes into.

#include "../core/coretest.h"

#include "core/iomodule.h"
#include "reporting/reportingservices.h"

#include <QTimer>

#include <pty.h>
#include <unistd.h>

namespace {

class SerialReaderTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        device = QString::fromLocal8Bit(name);
    }
    void TearDown() override
    {
        ::close(master);
        ::close(slave);
        CoreTest::TearDown();
    }

    // The device sends bytes once the port is open and set up (the line
    // discipline would otherwise have changed them already).
    QString readWhileSending(const QByteArray &bytes, const QString &mode, int timeout = 1,
                             const QString &port = QString())
    {
        QTimer::singleShot(100, [this, bytes] { ASSERT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size()); });
        QString result = QStringLiteral("untouched");
        reporting::ReadComPortText(port.isEmpty() ? device : port, timeout, QStringLiteral("13"), result, mode, 9600);
        QCoreApplication::processEvents();
        return result;
    }

    int master = -1;
    int slave = -1;
    QString device;
};

TEST_F(SerialReaderTest, SingleAndContinuousReadings)
{
    const struct {
        const char *mode;
        QByteArray sent;
        QString expected;
    } cases[] = {
        {"Single", "012.50\r", QStringLiteral("012.50\r")},
        {"single", "012.50\r013.00\r", QStringLiteral("012.50\r")},
        {"CONTINUOUS", "50\r012.50\r", QStringLiteral("012.50\r")},
        {"Continuous", "50\r012.5", QString()},
        {"Single", "012.50", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.sent.toStdString());
        EXPECT_EQ(readWhileSending(c.sent, QLatin1String(c.mode)), c.expected);
        // Whatever the device sent that was not read goes before the next case.
        tcflush(slave, TCIFLUSH);
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SerialReaderTest, PortsByNameAndTheirFailures)
{
    // "COM" and a number through this computer's settings; COM1 is the
    // first serial device unless set otherwise.
    EXPECT_EQ(core::ComPortDeviceByName(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(core::ComPortDeviceByName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\SerialPorts\\COM7"),
                         device);
    EXPECT_EQ(readWhileSending("7.25\r", QStringLiteral("Single"), 1, QStringLiteral("com7")), QStringLiteral("7.25\r"));

    // Time-out -1 only opens and closes the port: nothing is read, and the
    // next reading finds it free.
    QString result = QStringLiteral("untouched");
    reporting::ReadComPortText(device, -1, QStringLiteral("13"), result, QStringLiteral("Single"), 9600);
    EXPECT_EQ(result, QString());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readWhileSending("1.00\r", QStringLiteral("Single")), QStringLiteral("1.00\r"));

    const struct {
        QString port;
        int timeout;
        QString message;
    } failures[] = {
        {QStringLiteral("/dev/nosuchtty"), 1, QStringLiteral("Cannot open Comm Port")},
        {device, -5, QStringLiteral("Error Setting Timeout")},
    };
    for (const auto &f : failures) {
        ui::clearShownMessages();
        result = QStringLiteral("untouched");
        reporting::ReadComPortText(f.port, f.timeout, QStringLiteral("13"), result, QStringLiteral("Single"), 9600);
        EXPECT_EQ(result, QString());
        EXPECT_EQ(messageTexts(), QStringList{f.message});
    }
}

} // namespace
