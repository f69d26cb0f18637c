// Damaged settings files: each is reported once with its path and what was
// wrong, set aside under a ".damaged" name, and the program goes on (with
// the defaults where it can make the file again).
#include "../core/coretest.h"

#include "platform/crypto/cipher.h"

#include <random>

namespace {

using coretest::CoreTest;

QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

class SettingsFilesTest : public CoreTest {
protected:
    // The messages that name the file.
    QStringList reportsOf(const QString &path) const
    {
        QStringList found;
        for (const QString &t : messageTexts())
            if (t.contains(QDir::toNativeSeparators(path)))
                found << t;
        return found;
    }
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SettingsFilesTest, ACompDefOfRandomBytesIsSetAsideAndTheProgramStarts)
{
    const QString company = singleUserCompany();
    writeOverride(company);
    const QByteArray garbage = randomBytes(4096, 17);
    writeFile(QStringLiteral("compdef.dat"), garbage);
    const QString file = QDir(programDir).filePath(QStringLiteral("compdef.dat"));

    core::TdmModule *dm = core::TdmModule::create();

    EXPECT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QStringList reports = reportsOf(file);
    ASSERT_EQ(reports.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reports.first().contains(file + QStringLiteral(".damaged"))) << reports.first().toStdString();
    EXPECT_EQ(contentOf(file + QStringLiteral(".damaged")), garbage);
    // Made again from the defaults, and read as such from now on.
    EXPECT_TRUE(dm->SingleWorkStation());
    EXPECT_TRUE(QFileInfo::exists(file));
    ui::clearShownMessages();
    dm->SingleWorkStation();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(SettingsFilesTest, AnOverrideOfRandomBytesIsSaidOnceAndTheRegistryDefaultApplies)
{
    const QString company = singleUserCompany();
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DefaultDatabase"),
                         company);
    writeFile(QStringLiteral("override.ini"), randomBytes(2048, 23));
    const QString file = QDir(programDir).filePath(QStringLiteral("override.ini"));

    core::TdmModule::create();

    EXPECT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::run().DatabasePath, company);
    const QStringList reports = reportsOf(file);
    ASSERT_EQ(reports.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reports.first().contains(QStringLiteral("not a text file"))) << reports.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".damaged")));
}

TEST_F(SettingsFilesTest, AUserSettingsFileThatIsNoTextIsSetAsideAtStart)
{
    const QString file = settings::hiveFile(settings::Hive::CurrentUser);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(randomBytes(1024, 29));
    }
    // A company that cannot be opened ends the start early, with no dialog.
    writeOverride(programDir + QStringLiteral("/missing.fdb"));
    core::RunTarvane({executable()});
    const QStringList reports = reportsOf(file);
    ASSERT_EQ(reports.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".damaged")));
    // The user's settings start again from nothing.
    EXPECT_TRUE(settings::writeValue(settings::Hive::CurrentUser, settings::productKey() + QStringLiteral("\\Probe"), 1));
    EXPECT_TRUE(settings::hiveFileProblem(settings::Hive::CurrentUser).isEmpty());
}

// The installation's settings hold the cipher key: a damaged file is set
// aside like the others, but its key is never replaced by a new one. Read
// out of the damaged file when it can be (a stray NUL byte), refused until
// it is put back when it cannot (nothing but random bytes).
TEST_F(SettingsFilesTest, ADamagedMachineFileIsSetAsideAndItsCipherKeyIsNeverReplaced)
{
    using settings::Hive;
    const QString file = settings::hiveFile(Hive::LocalMachine);
    for (const bool keyReadable : {true, false}) {
        SCOPED_TRACE(keyReadable ? "a NUL byte in the file" : "random bytes");
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".damaged"));
        ui::clearShownMessages();
        ASSERT_TRUE(settings::writeValue(Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ConnectTimeout"), 9));
        const QString enciphered = crypto::encipher(QStringLiteral("the password"), 0);
        const QString key = settings::readString(Hive::LocalMachine, crypto::cipherKeySetting());
        ASSERT_TRUE(crypto::isUsableKey(key));
        QByteArray bytes = contentOf(file);
        if (keyReadable)
            bytes.append(QByteArray("\0\n", 2));
        else
            bytes = randomBytes(1024, 31);
        writeFile(QStringLiteral("config/tarvane-machine.ini"), bytes);
        ASSERT_FALSE(settings::hiveFileProblem(Hive::LocalMachine).isEmpty());

        // A company that cannot be opened ends the start early.
        writeOverride(programDir + QStringLiteral("/missing.fdb"));
        core::RunTarvane({executable()});

        const QStringList reports = reportsOf(file);
        ASSERT_EQ(reports.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(reports.first().contains(file + QStringLiteral(".damaged"))) << reports.first().toStdString();
        EXPECT_EQ(contentOf(file + QStringLiteral(".damaged")), bytes);
        EXPECT_TRUE(settings::hiveFileProblem(Hive::LocalMachine).isEmpty());
        if (keyReadable) {
            EXPECT_TRUE(reports.first().contains(QStringLiteral("these could not be read and are lost: an unreadable line.")))
                << reports.first().toStdString();
            EXPECT_TRUE(reports.first().contains(QStringLiteral("stay readable"))) << reports.first().toStdString();
            EXPECT_EQ(settings::readString(Hive::LocalMachine, crypto::cipherKeySetting()), key);
            EXPECT_EQ(settings::readValue(Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ConnectTimeout")).toInt(), 9);
            EXPECT_EQ(crypto::decipher(enciphered, 0), QStringLiteral("the password"));
        } else {
            EXPECT_TRUE(reports.first().contains(QStringLiteral("no new key is made"))) << reports.first().toStdString();
            EXPECT_TRUE(reports.first().contains(QStringLiteral("unreadable"))) << reports.first().toStdString();
            // Refused, and still no key: none was made behind the user's back.
            EXPECT_THROW(crypto::encipher(QStringLiteral("x"), 0), crypto::CipherError);
            EXPECT_THROW(crypto::decipher(enciphered, 0), crypto::CipherError);
            EXPECT_TRUE(settings::readString(Hive::LocalMachine, crypto::cipherKeySetting()).isEmpty());
            // The key put back: every enciphered setting reads again.
            ASSERT_TRUE(settings::writeValue(Hive::LocalMachine, crypto::cipherKeySetting(), key));
            EXPECT_EQ(crypto::decipher(enciphered, 0), QStringLiteral("the password"));
        }
    }
}

// A machine file whose key and enciphered database password are intact but
// whose other lines are garbage keeps every readable entry and names the
// ones it lost; an empty machine file is reported as damaged too. A queue
// service or a script run tells its log instead of a box and goes on.
TEST_F(SettingsFilesTest, ADamagedMachineFileKeepsItsReadableEntriesAndServicesOnlyLogIt)
{
    using settings::Hive;
    const QString file = settings::hiveFile(Hive::LocalMachine);
    const QString password = settings::productKey() + QStringLiteral("\\DBPassword");
    for (const char *mode : {"", "QUEUESERVICE", "SCRIPT=nothing"}) {
        SCOPED_TRACE(mode);
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".damaged"));
        ui::clearShownMessages();
        const QString enciphered = crypto::encipher(QStringLiteral("masterkey"), 0);
        ASSERT_TRUE(settings::writeValue(Hive::LocalMachine, password, enciphered));
        ASSERT_TRUE(settings::writeValue(Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ConnectTimeout"), 9));
        const QString key = settings::readString(Hive::LocalMachine, crypto::cipherKeySetting());
        QByteArray bytes = contentOf(file);
        bytes.replace(QByteArray("ConnectTimeout=9"), QByteArray("ConnectTimeout=\xff\xfe\0", 18));
        bytes.append("\x80\x81\xfe\xff garbage\n");
        writeFile(QStringLiteral("config/tarvane-machine.ini"), bytes);
        ASSERT_FALSE(settings::hiveFileProblem(Hive::LocalMachine).isEmpty());

        writeOverride(programDir + QStringLiteral("/missing.fdb"));
        const QStringList arguments = *mode ? QStringList{executable(), QString::fromLatin1(mode)} : QStringList{executable()};
        core::RunTarvane(arguments);

        EXPECT_EQ(settings::readString(Hive::LocalMachine, crypto::cipherKeySetting()), key);
        EXPECT_EQ(settings::readString(Hive::LocalMachine, password), enciphered);
        EXPECT_EQ(crypto::decipher(settings::readString(Hive::LocalMachine, password), 0), QStringLiteral("masterkey"));
        EXPECT_FALSE(settings::valueExists(Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ConnectTimeout")));
        EXPECT_EQ(contentOf(file + QStringLiteral(".damaged")), bytes);
        const QStringList reports = reportsOf(file);
        if (*mode) {
            EXPECT_TRUE(reports.isEmpty()) << "no box without a desktop: " << reports.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(reports.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(reports.first().contains(
                QStringLiteral("these could not be read and are lost: ConnectTimeout, an unreadable line.")))
                << reports.first().toStdString();
            EXPECT_TRUE(reports.first().contains(QStringLiteral("stay readable"))) << reports.first().toStdString();
        }
    }

    // Empty: damaged, and the key it lost is never replaced unseen.
    QFile::remove(file + QStringLiteral(".damaged"));
    ui::clearShownMessages();
    writeFile(QStringLiteral("config/tarvane-machine.ini"), QByteArray("\n"));
    EXPECT_EQ(settings::hiveFileProblem(Hive::LocalMachine), QStringLiteral("it is empty"));
    writeOverride(programDir + QStringLiteral("/missing.fdb"));
    core::RunTarvane({executable()});
    ASSERT_EQ(reportsOf(file).size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reportsOf(file).first().contains(QStringLiteral("it is empty"))) << reportsOf(file).first().toStdString();
}

} // namespace
