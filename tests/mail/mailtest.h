#pragma once
// Shared set-up of the mail and FTP tests: a company copy with the main data
// module connected to it, and the test servers of scripts/test-servers.sh
// on loopback (an SMTP sink writing into a Maildir that a private dovecot
// serves over IMAP and POP3, and an FTP server). Without their settings the
// tests skip and say why; under TVN_REQUIRE_SERVERS=1 they fail instead.

#include "../core/coretest.h"

#include "core/systemsettings.h"
#include "support/mailserverslock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QUuid>

#include <functional>

namespace mailtest {

struct Servers {
    QString caFile;
    QString maildir;
    QString ftpDir;
    QString ftpLog;
    QString user;
    QString password;
    int smtp = 0, imap = 0, imaps = 0, pop3 = 0, pop3s = 0, ftp = 0;
    // Held while the settings are in use: the servers are the whole run's.
    testsupport::MailServersLock lock;
};

inline int portOf(const char *name)
{
    return qEnvironmentVariable(name).section(QLatin1Char(':'), 1).toInt();
}

// The messages of the Maildir, new and seen.
inline QStringList maildirFiles(const QString &maildir)
{
    QStringList files;
    for (const char *sub : {"new", "cur"})
        for (const QFileInfo &fi : QDir(maildir + QLatin1Char('/') + QLatin1String(sub)).entryInfoList(QDir::Files))
            files << fi.absoluteFilePath();
    return files;
}

// The servers' settings, or why there are none.
inline bool serverSettings(Servers &s, QString &why)
{
    s.caFile = qEnvironmentVariable("TVN_TEST_CAFILE");
    s.maildir = qEnvironmentVariable("TVN_TEST_MAILDIR");
    s.ftpDir = qEnvironmentVariable("TVN_TEST_FTPDIR");
    s.ftpLog = qEnvironmentVariable("TVN_TEST_FTPLOG");
    s.smtp = portOf("TVN_TEST_SMTP");
    s.imap = portOf("TVN_TEST_IMAP");
    s.imaps = portOf("TVN_TEST_IMAPS");
    s.pop3 = portOf("TVN_TEST_POP3");
    s.pop3s = portOf("TVN_TEST_POP3S");
    s.ftp = portOf("TVN_TEST_FTP");
    const QString credentials = qEnvironmentVariable("TVN_TEST_MAILCREDENTIALS_FILE");
    if (s.caFile.isEmpty() || s.maildir.isEmpty() || s.ftpDir.isEmpty() || credentials.isEmpty() || !s.smtp ||
        !s.imap || !s.pop3 || !s.ftp) {
        why = QStringLiteral("no mail and FTP test servers set up: run scripts/test-servers.sh start (or "
                             "mail-start) and export what scripts/test-servers.sh env prints");
        return false;
    }
    QFile f(credentials);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot read %1").arg(credentials);
        return false;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    s.user = lines.value(0).trimmed();
    s.password = lines.value(1).trimmed();
    s.lock = testsupport::lockMailServers();
    return true;
}

// The servers' settings for a case that needs them; without them false,
// the case skipped (failed under TVN_REQUIRE_SERVERS=1): the case returns.
inline bool requireServers(Servers &s)
{
    QString why;
    if (serverSettings(s, why))
        return true;
    if (qEnvironmentVariable("TVN_REQUIRE_SERVERS") == QLatin1String("1"))
        ADD_FAILURE() << why.toStdString();
    else
        [&why] { GTEST_SKIP() << why.toStdString(); }();
    return false;
}

// The test SMTP server made the company's outgoing server (the queue
// master's defaults, sending as From), its CA trusted; exec runs a
// statement on the company.
inline void useAsOutgoingServer(const Servers &s, const QString &from,
                                const std::function<void(const QString &, const QVariantMap &)> &exec)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MailCAFile"),
                         s.caFile);
    exec(QStringLiteral("delete from QUEUEMASTER"), {});
    exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                        "DEFAULTUSESSL) values ('127.0.0.1', :PORT, :F, :USR, :PASS, 1)"),
         {{QStringLiteral("PORT"), s.smtp},
          {QStringLiteral("F"), from},
          {QStringLiteral("USR"), s.user},
          {QStringLiteral("PASS"), core::EncryptString(s.password, 0)}});
}

class MailTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        QString why;
        if (!serverSettings(servers, why)) {
            if (qEnvironmentVariable("TVN_REQUIRE_SERVERS") == QLatin1String("1"))
                FAIL() << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        company = testsupport::freshCompanyDatabase();
        CoreTest::execOn(company, {QStringLiteral(
                                      "insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')")});
        dm = createFor(company);
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        setWorkstation(QStringLiteral("MailCAFile"), servers.caFile);
        clearMailbox();
        work = testsupport::scratchDir();
        ui::clearShownMessages();
        testsupport::setUpDone("MailTest");
    }

    void TearDown() override
    {
        if (!servers.maildir.isEmpty())
            clearMailbox();
        CoreTest::TearDown();
    }

    static void setWorkstation(const QString &name, const QString &value)
    {
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name, value);
    }

    // The files of the mailbox, new and seen.
    QStringList mailboxFiles() const { return maildirFiles(servers.maildir); }

    QStringList mailboxContents() const
    {
        QStringList texts;
        for (const QString &path : mailboxFiles()) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            texts << QString::fromUtf8(f.readAll());
        }
        return texts;
    }

    void clearMailbox() const
    {
        for (const QString &path : mailboxFiles())
            QFile::remove(path);
    }

    // A prepared message, straight into the Maildir's new/ folder.
    void deliver(const QByteArray &raw) const
    {
        const QString name = QStringLiteral("%1.test%2.tarvane")
                                 .arg(QDateTime::currentSecsSinceEpoch())
                                 .arg(QUuid::createUuid().toString(QUuid::Id128));
        const QString tmp = servers.maildir + QStringLiteral("/tmp/") + name;
        QFile f(tmp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray crlf = raw;
        crlf.replace("\r\n", "\n").replace("\n", "\r\n");
        f.write(crlf);
        f.close();
        ASSERT_TRUE(QFile::rename(tmp, servers.maildir + QStringLiteral("/new/") + name));
    }

    QString file(const QString &name, const QByteArray &content) const
    {
        const QString path = work + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    int imapRetrieve(const QString &attach, bool logMode = true, bool remove = true,
                     const QString &mailbox = QStringLiteral("INBOX"))
    {
        return dm->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, mailbox, remove,
                                    attach, servers.imap, false, false, logMode, false);
    }

    QVariant committed(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        QVariant v = db::resolveBlob(db::selectValue(d, sql, params, &read));
        read.commit();
        return v;
    }

    int logRows() const { return committed(QStringLiteral("select count(*) from EMAILLOG")).toInt(); }

    Servers servers;
    QString company;
    QString work;
    core::TdmModule *dm = nullptr;
};

// The text of the error the call raised, or "" when it raised none.
template <typename F> QString errorOf(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return core::ExceptionText(e);
    }
    return {};
}

} // namespace mailtest
