// Reading a mailbox into the e-mail log: 200 messages of about 20 KB, each
// with one attachment, put into the test mailbox and retrieved in log mode
// (a row and a saved file each, the message deleted) over IMAP and then
// over POP3, against the test servers of scripts/test-servers.sh.
//
// Needs the servers' settings (eval "$(bash scripts/test-servers.sh env)");
// empties the test mailbox, so no mail test may run beside it.

#include "benchsupport.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Both the number of messages put in and the number each retrieval must report; the log has to end
// with twice as many rows, as neither run clears EMAILLOG.
constexpr int kMessages = 200;

// Empty when the variable is not set. benchMain returns on that before emptyMailbox runs, as the
// paths built from an empty folder would start at the root ("/new", "/cur").
QString maildir()
{
    return qEnvironmentVariable("TVN_TEST_MAILDIR");
}

// Clears the two Maildir folders a server lists messages from: "new" for those not yet picked up
// and "cur" for those it has seen. Files in "tmp" are left alone.
void emptyMailbox()
{
    for (const char *sub : {"new", "cur"})
        for (const QFileInfo &fi : QDir(maildir() + QLatin1Char('/') + QLatin1String(sub)).entryInfoList(QDir::Files))
            QFile::remove(fi.absoluteFilePath());
}

// 200 messages: a text body of 5 KB and a 11 KB attachment (15 KB in
// base64), about 20 KB in all.
void fillMailbox()
{
    // 64 bytes with its line end, so 80 of them make the 5,120 bytes of the body exactly. The body
    // must end in a line end, because the "--b" that follows counts as a boundary only at the
    // start of a line.
    const QByteArray line = QByteArray("Line of the order confirmation text, as a firm would write it.\r\n");
    QByteArray body;
    while (body.size() < 5 * 1024)
        body += line;
    QByteArray payload(11 * 1024, 'x');
    // The factor 7 shares no divisor with 256, so the bytes run through all 256 values before they
    // repeat: 0, 7, 14 and so on, wrapping round. The attachment is thus binary data.
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    QByteArray encoded;
    const QByteArray b64 = payload.toBase64();
    // MIME allows at most 76 base64 characters on a line. The 11,264 bytes become 15,020
    // characters: 197 full lines and a last one of 48, which mid() cuts short by itself.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        encoded += b64.mid(i, 76) + "\r\n";
    for (int n = 1; n <= kMessages; ++n) {
        const QByteArray raw =
            "From: Supplier <sales@supplier.test>\r\nTo: buyer@example.test\r\nSubject: Order " +
            QByteArray::number(n) +
            "\r\nDate: Tue, 15 Dec 2026 09:30:00 +0000\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
            body + "--b\r\nContent-Type: application/pdf; name=\"order.pdf\"\r\n"
                   "Content-Disposition: attachment; filename=\"order.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
            encoded + "--b--\r\n";
        // The message number keeps the names of one filling apart, as many files are written
        // within the same second.
        const QString name = QStringLiteral("%1.bench%2.tarvane").arg(QDateTime::currentSecsSinceEpoch()).arg(n);
        // Written under "tmp" and renamed into "new" only once closed, as Maildir delivery asks:
        // the server never lists a message that is half written.
        QFile f(maildir() + QStringLiteral("/tmp/") + name);
        f.open(QIODevice::WriteOnly);
        f.write(raw);
        f.close();
        QFile::rename(f.fileName(), maildir() + QStringLiteral("/new/") + name);
    }
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    QFile credentials(qEnvironmentVariable("TVN_TEST_MAILCREDENTIALS_FILE"));
    // Checked before the company is made and before any message is deleted.
    if (maildir().isEmpty() || !credentials.open(QIODevice::ReadOnly)) {
        qWarning("no mail test servers: export what scripts/test-servers.sh env prints");
        return 1;
    }
    // The user name is on the first line, the password on the second. value() gives an empty
    // string for a line that is not there, and trimmed() drops a carriage return left by the
    // split.
    const QStringList lines = QString::fromUtf8(credentials.readAll()).split(QLatin1Char('\n'));
    const QString user = lines.value(0).trimmed(), password = lines.value(1).trimmed();
    // The setting has the form host:port and only the port is taken: "localhost:1143" gives 1143.
    // A setting without a port gives 0.
    const int imap = qEnvironmentVariable("TVN_TEST_IMAP").section(QLatin1Char(':'), 1).toInt();
    const int pop3 = qEnvironmentVariable("TVN_TEST_POP3").section(QLatin1Char(':'), 1).toInt();

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("mail.fdb"));
    bench::makeItemsCompany(path, 1);
    core::TdmModule module;
    bench::attachModule(module, path);

    // Each protocol is timed once, with no median. The mailbox is filled afresh before the clock
    // starts, since the retrieval before it deletes what it reads. A wrong count is only warned
    // of; the figure is reported all the same.
    auto timed = [&](const char *name, const std::function<int()> &retrieve) {
        emptyMailbox();
        fillMailbox();
        QElapsedTimer t;
        t.start();
        const int found = retrieve();
        const double seconds = double(t.elapsed()) / 1000.0;
        if (found != kMessages)
            qWarning("%s: %d messages found", name, found);
        bench::report(name, seconds, "s");
    };
    // Each protocol saves under its own subfolder, so the files of the second run do not meet
    // those of the first.
    timed("imap_retrieve_200", [&] {
        return module.RetriveIMAPEmail(QStringLiteral("127.0.0.1"), user, password, QStringLiteral("INBOX"), true,
                                       scratch.filePath(QStringLiteral("imap")), imap, false, false, true, false);
    });
    timed("pop3_retrieve_200", [&] {
        return module.RetriveEmail(QStringLiteral("127.0.0.1"), user, password, true,
                                   scratch.filePath(QStringLiteral("pop3")), pop3, false, true, false);
    });
    // 400 rows are expected, 200 from each protocol.
    const int rows = db::selectValue(*module.IBDatabase, QStringLiteral("select count(*) from EMAILLOG")).toInt();
    if (rows != 2 * kMessages)
        qWarning("%d log rows", rows);
    // Leaves no messages behind for a later mail test, even where a retrieval did not delete them
    // all.
    emptyMailbox();
    module.IBDatabase->close();
    // The module is a local object, so the shared pointer is cleared before the return destroys
    // it.
    core::setDmModule(nullptr);
    return 0;
}
