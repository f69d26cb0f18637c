// The string cipher: round trips, the bound key number, refused input and
// the installation's key; the cost that password hashes record.
#include "platform/crypto/cipher.h"
#include "platform/crypto/passwordhash.h"
#include "platform/settings/settings.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <QFile>
#include <QIODevice>

namespace {

using settings::Hive;

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machineFile = testsupport::scratchDir() + QStringLiteral("/machine.ini");
        settings::setHiveFile(Hive::LocalMachine, machineFile);
    }
    void TearDown() override { settings::setHiveFile(Hive::LocalMachine, QString()); }

    static QString storedKey() { return settings::readString(Hive::LocalMachine, crypto::cipherKeySetting()); }

    static void expectRefused(const QString &text, int key, const QString &message = crypto::CipherError::defaultMessage())
    {
        try {
            const QString clear = crypto::decipher(text, key);
            ADD_FAILURE() << "deciphered to " << clear.toStdString();
        } catch (const crypto::CipherError &e) {
            EXPECT_EQ(e.message(), message);
            // A refused value is the value's fault; anything else means the
            // cipher cannot work here at all.
            EXPECT_EQ(e.reason(), message == crypto::CipherError::defaultMessage()
                                      ? crypto::CipherError::Reason::BadValue
                                      : crypto::CipherError::Reason::Unavailable);
        }
    }

    QString machineFile;
};

TEST_F(CipherTest, RoundTripsForEveryKeyNumber)
{
    const QString texts[] = {QString(), QStringLiteral("Acme Ltd|X"), QStringLiteral("pässwörd € 日本"),
                             QString(200, QLatin1Char('z')), QStringLiteral(" leading and trailing ")};
    static const QRegularExpression printable(QStringLiteral("^TVC1:[A-Za-z0-9+/=]+$"));
    for (int key : {0, 1, 42}) {
        for (const QString &text : texts) {
            SCOPED_TRACE(QStringLiteral("key %1, text '%2'").arg(key).arg(text).toStdString());
            const QString stored = crypto::encipher(text, key);
            EXPECT_TRUE(printable.match(stored).hasMatch()) << stored.toStdString();
            EXPECT_TRUE(crypto::isEnciphered(stored));
            if (text.size() > 3) {
                EXPECT_FALSE(stored.contains(text));
            }
            EXPECT_EQ(crypto::decipher(stored, key), text);
            // A fresh nonce each time: the same text never looks the same.
            EXPECT_NE(crypto::encipher(text, key), stored);
        }
    }
    // A company name of the longest kind still fits its column, and a
    // database password fits the text field of "compdef.dat".
    EXPECT_LE(crypto::encipher(QString(50, QChar(0x00e9)), 0).size(), 500);
    EXPECT_LE(crypto::encipher(QString(40, QLatin1Char('p')), 0).size(), 100);
}

// The width a column needs: prefix 5, then base64 of 12 + n + 16 bytes.
TEST_F(CipherTest, EncipheredLengthIsWhatEncipherGives)
{
    const struct {
        QString text;
        int length;
    } cases[] = {{QString(14, QLatin1Char('t')), 61},  // 42 bytes: 56 + 5
                 {QString(40, QLatin1Char('t')), 97},  // 68 bytes: 92 + 5
                 {QString(1, QLatin1Char('t')), 45},   // 29 bytes: 40 + 5
                 {QString(2, QLatin1Char('t')), 45},   // 30 bytes: 40 + 5
                 {QString(100, QChar(0x00e9)), 309}}; // 228 bytes: 304 + 5
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        const int bytes = int(c.text.toUtf8().size());
        EXPECT_EQ(crypto::encipheredLength(bytes), c.length);
        EXPECT_EQ(crypto::encipher(c.text, 0).size(), c.length);
    }
    // 255 characters of four bytes each: 1020 bytes, 1048 with nonce and tag: 1400 + 5.
    QString wide;
    for (int i = 0; i < 255; ++i)
        wide += QString::fromUcs4(U"\U0001F600", 1);
    ASSERT_EQ(wide.toUtf8().size(), 1020);
    EXPECT_EQ(crypto::encipheredLength(1020), 1405);
    EXPECT_EQ(crypto::encipher(wide, 0).size(), 1405);
}

TEST_F(CipherTest, RefusesAnythingItDidNotMakeWithThatKeyNumber)
{
    const QString stored = crypto::encipher(QStringLiteral("secret"), 0);
    const QString body = stored.mid(5);
    QString flipped = stored;
    const int at = stored.size() / 2;
    flipped[at] = flipped[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    struct Case {
        const char *name;
        QString text;
        int key;
    };
    const Case cases[] = {
        {"another key number", stored, 1},
        {"one character changed", flipped, 0},
        {"cut short", stored.left(stored.size() - 4), 0},
        {"tag only", QStringLiteral("TVC1:") + QString::fromLatin1(QByteArray(20, 'x').toBase64()), 0},
        {"prefix only", QStringLiteral("TVC1:"), 0},
        {"not base64", QStringLiteral("TVC1:@@@@") + body, 0},
        {"clear text", QStringLiteral("Demo Trading Ltd"), 0},
        {"without the prefix", body, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.text, c.key);
    }
    EXPECT_FALSE(crypto::isEnciphered(QStringLiteral("Demo Trading Ltd")));
    EXPECT_FALSE(crypto::isEnciphered(QStringLiteral("TVC1:short")));
    EXPECT_FALSE(crypto::isEnciphered(QString()));
    // Nothing stored reads as nothing.
    EXPECT_EQ(crypto::decipher(QString(), 0), QString());
}

TEST_F(CipherTest, KeyIsMadeOnceAndKeptInTheMachineStore)
{
    ASSERT_TRUE(storedKey().isEmpty());
    const QString stored = crypto::encipher(QStringLiteral("pw"), 0);
    const QString key = storedKey();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32);
    EXPECT_EQ(crypto::decipher(stored, 0), QStringLiteral("pw"));
    EXPECT_EQ(storedKey(), key);

    // Another installation's key cannot read it.
    const QString other = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());
    settings::writeValue(Hive::LocalMachine, crypto::cipherKeySetting(), other);
    expectRefused(stored, 0);

    // Copying the key over is what lets a second workstation read it.
    settings::writeValue(Hive::LocalMachine, crypto::cipherKeySetting(), key);
    EXPECT_EQ(crypto::decipher(stored, 0), QStringLiteral("pw"));
}

TEST_F(CipherTest, UnusableKeySettingIsReportedAndLeftAlone)
{
    const QString notValid = QStringLiteral("c2hvcnQ=");
    for (const QString &setting : {notValid, QStringLiteral("not base64 at all!")}) {
        SCOPED_TRACE(setting.toStdString());
        settings::writeValue(Hive::LocalMachine, crypto::cipherKeySetting(), setting);
        try {
            crypto::encipher(QStringLiteral("pw"), 0);
            ADD_FAILURE() << "enciphered with a bad key";
        } catch (const crypto::CipherError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The cipher key of this installation is not valid"));
        }
        expectRefused(QStringLiteral("TVC1:") + QString::fromLatin1(QByteArray(40, 'x').toBase64()), 0,
                      QStringLiteral("The cipher key of this installation is not valid"));
        // A bad key is never silently replaced: values made with the right
        // one would be lost.
        EXPECT_EQ(storedKey(), setting);
    }
}

QStringList g_logged;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}

TEST_F(CipherTest, NothingIsLoggedAndErrorsDoNotCarryTheValue)
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    const QString secret = QStringLiteral("TopSecret-4711");
    const QString stored = crypto::encipher(secret, 0);
    EXPECT_EQ(crypto::decipher(stored, 0), secret);
    QString errors;
    for (const QString &bad : {stored.left(stored.size() - 2), secret}) {
        try {
            crypto::decipher(bad, 1);
        } catch (const crypto::CipherError &e) {
            errors += e.message();
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_logged.isEmpty()) << g_logged.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(errors.contains(secret));
    EXPECT_FALSE(errors.contains(stored.mid(5, 10)));
    QFile machine(machineFile);
    ASSERT_TRUE(machine.open(QIODevice::ReadOnly));
    EXPECT_FALSE(machine.readAll().contains(secret.toUtf8()));
}

// The test main hashes at the least cost; the program's cost is libsodium's
// interactive one (two passes over 64 MiB). Each hash names its own cost, so
// a hash of either cost verifies whatever the cost set now.
TEST(PasswordHashCost, EachHashRecordsItsCostAndVerifiesUnderEither)
{
    const QString cheap = crypto::hashPassword(QStringLiteral("SECRET"));
    crypto::setPasswordHashCost(crypto::PasswordHashCost::Interactive);
    const QString program = crypto::hashPassword(QStringLiteral("SECRET"));
    EXPECT_TRUE(crypto::verifyPassword(cheap, QStringLiteral("SECRET")));
    EXPECT_FALSE(crypto::verifyPassword(cheap, QStringLiteral("secret")));
    crypto::setPasswordHashCost(crypto::PasswordHashCost::Minimum);
    EXPECT_TRUE(crypto::verifyPassword(program, QStringLiteral("SECRET")));
    EXPECT_FALSE(crypto::verifyPassword(program, QStringLiteral("SECRET ")));

    EXPECT_TRUE(cheap.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$"))) << cheap.toStdString();
    EXPECT_TRUE(program.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << program.toStdString();
}

} // namespace
