// FTP transfers against the test FTP server: each call its own connection,
// binary transfers, passive and active, and every failure carrying the
// server's reply after the session was ended with QUIT.

#include "mailtest.h"

#include "common/ftpentries.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using mailtest::errorOf;

class Ftp : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A folder of this test's own on the server.
        folder = QStringLiteral("t%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_TRUE(QDir(servers.ftpDir).mkdir(folder));
    }
    void TearDown() override
    {
        if (!folder.isEmpty())
            QDir(servers.ftpDir + QLatin1Char('/') + folder).removeRecursively();
        MailTest::TearDown();
    }

    QString remote(const QString &name) const { return servers.ftpDir + QLatin1Char('/') + folder + QLatin1Char('/') + name; }
    QString host() const { return QStringLiteral("127.0.0.1"); }

    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // What the server logged from that position on.
    QString logSince(qint64 position) const
    {
        QFile log(servers.ftpLog);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        log.seek(position);
        return QString::fromUtf8(log.readAll());
    }

    QString folder;
};

TEST_F(Ftp, TransfersListsAndDeletes)
{
    // 3 MB of every byte value, so that a text-mode transfer would show.
    QByteArray data(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    const QString big = file(QStringLiteral("big.bin"), data);

    qint64 mark = QFileInfo(servers.ftpLog).size();
    EXPECT_TRUE(dm->SendFTP(host(), servers.user, servers.password, big, folder + QStringLiteral("/big.bin"), true,
                            servers.ftp));
    QTest::qWait(200);
    EXPECT_TRUE(logSince(mark).contains(QRegularExpression(QStringLiteral("<- E?PASV|<- EPSV"))));
    EXPECT_EQ(QCryptographicHash::hash(contentOf(remote(QStringLiteral("big.bin"))), QCryptographicHash::Sha256),
              QCryptographicHash::hash(data, QCryptographicHash::Sha256));
    // Active data connections; the remote file is replaced from the start.
    const QString small = file(QStringLiteral("small.bin"), QByteArray("\r\n\x00\xff", 4));
    mark = QFileInfo(servers.ftpLog).size();
    EXPECT_TRUE(dm->SendFTP(host(), servers.user, servers.password, small, folder + QStringLiteral("/big.bin"), false,
                            servers.ftp));
    QTest::qWait(200);
    const QString active = logSince(mark);
    EXPECT_TRUE(active.contains(QRegularExpression(QStringLiteral("<- E?PORT|<- EPRT")))) << active.toStdString();
    EXPECT_TRUE(active.contains(QLatin1String("<- TYPE I")));
    EXPECT_EQ(contentOf(remote(QStringLiteral("big.bin"))), QByteArray("\r\n\x00\xff", 4));
    QFile::remove(remote(QStringLiteral("big.bin")));

    EXPECT_EQ(dm->ListFTP(host(), servers.user, servers.password, folder, true, servers.ftp), QString());
    QFile::copy(small, remote(QStringLiteral("a.csv")));
    QFile::copy(small, remote(QStringLiteral("b.csv")));
    QStringList names = dm->ListFTP(host(), servers.user, servers.password, folder, true, servers.ftp)
                            .split(QLatin1Char('\n'));
    EXPECT_EQ(names.takeLast(), QString()); // the last name ends with its line break too
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv")}));
    EXPECT_EQ(common::ListFtpFolder(host(), servers.user, servers.password, folder, false, servers.ftp).count(
                  QLatin1Char('\n')),
              2);

    EXPECT_TRUE(dm->DeleteFTP(host(), servers.user, servers.password, folder + QStringLiteral("/a.csv"), true,
                              servers.ftp));
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("a.csv"))));

    // The entry of the scripts gives the same file as ReceiveFTP.
    const QString viaCore = work + QStringLiteral("/core.csv");
    const QString viaEntry = work + QStringLiteral("/entry.csv");
    EXPECT_TRUE(dm->ReceiveFTP(host(), servers.user, servers.password, folder + QStringLiteral("/b.csv"), viaCore,
                               false, true, servers.ftp));
    common::DownloadFileByFtp(host(), servers.user, servers.password, folder + QStringLiteral("/b.csv"), viaEntry,
                              false, true, servers.ftp);
    EXPECT_EQ(contentOf(viaCore), QByteArray("\r\n\x00\xff", 4));
    EXPECT_EQ(contentOf(viaEntry), contentOf(viaCore));

    common::SendFileByFtp(host(), servers.user, servers.password, small, folder + QStringLiteral("/c.csv"), true,
                          servers.ftp);
    EXPECT_TRUE(QFileInfo::exists(remote(QStringLiteral("c.csv"))));
    common::DeleteFileByFtp(host(), servers.user, servers.password, folder + QStringLiteral("/c.csv"), true,
                            servers.ftp);
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("c.csv"))));
}

TEST_F(Ftp, FailuresCarryTheServersReplyAndEndWithQuit)
{
    QFile::copy(file(QStringLiteral("x"), "remote"), remote(QStringLiteral("b.csv")));

    // An existing local file without CanOverwrite: refused, unchanged.
    const QString local = file(QStringLiteral("local.csv"), "mine");
    QString error = errorOf([&] {
        dm->ReceiveFTP(host(), servers.user, servers.password, folder + QStringLiteral("/b.csv"), local, false, true,
                       servers.ftp);
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(local), QByteArray("mine"));
    // With it, replaced.
    EXPECT_TRUE(dm->ReceiveFTP(host(), servers.user, servers.password, folder + QStringLiteral("/b.csv"), local, true,
                               true, servers.ftp));
    EXPECT_EQ(contentOf(local), QByteArray("remote"));

    // A missing remote file: the server's reply, and an existing local file
    // left as it was.
    error = errorOf([&] {
        dm->ReceiveFTP(host(), servers.user, servers.password, folder + QStringLiteral("/none.csv"), local, true, true,
                       servers.ftp);
    });
    EXPECT_TRUE(error.contains(QLatin1String("550"))) << error.toStdString();
    EXPECT_EQ(contentOf(local), QByteArray("remote"));

    // An upload into a folder that does not exist.
    const qint64 logStart = QFileInfo(servers.ftpLog).size();
    error = errorOf([&] {
        dm->SendFTP(host(), servers.user, servers.password, local, folder + QStringLiteral("/nofolder/x.csv"), true,
                    servers.ftp);
    });
    EXPECT_TRUE(error.contains(QLatin1String("550"))) << error.toStdString();
    QTest::qWait(300); // the server writes its log line after the reply
    QFile log(servers.ftpLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logStart);
    const QString session = QString::fromUtf8(log.readAll());
    const qsizetype refused = session.indexOf(QLatin1String("nofolder"));
    ASSERT_GE(refused, 0) << session.toStdString();
    EXPECT_GE(session.indexOf(QLatin1String("<- QUIT"), refused), 0) << session.toStdString();

    // Bad log-in: the server's reply.
    error = errorOf([&] { dm->ListFTP(host(), servers.user, QStringLiteral("wrong"), folder, true, servers.ftp); });
    EXPECT_TRUE(error.contains(QLatin1String("530"))) << error.toStdString();
    // Deleting what is not there.
    error = errorOf([&] {
        dm->DeleteFTP(host(), servers.user, servers.password, folder + QStringLiteral("/gone.csv"), true, servers.ftp);
    });
    EXPECT_TRUE(error.contains(QLatin1String("550"))) << error.toStdString();
}

} // namespace
