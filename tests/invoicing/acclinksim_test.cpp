// The package simulator as a process, on batch files written by hand as
// docs/accounting-link-files.md describes them: the answers it writes, the
// batch status, both stream encodings, and its exit codes; and the online
// ledger it plays with --http, asked over a socket as a ledger script asks.
#include "platform/db/dataset.h"
#include "platform/db/tablestream.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// The outcome of one finished run. Standard output is not kept here, so a test that needs it has
// to drive its own QProcess.
struct SimRun {
    int exitCode;
    QString errors;
};

// Blocks until the program ends, so it suits only command lines that end by themselves: a pass
// over batch files, or a refused start. A ledger that does begin listening keeps running, and the
// ledger test therefore starts that one itself.
SimRun simulate(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TV_ACCLINKSIM), args);
    // A run longer than 60 seconds fails the calling test but does not stop it. The QProcess
    // destructor then kills the program, so none is left behind.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// A batch file of two sales invoice rows, one of them without a debit cost
// centre, and an empty customer payments field.
void writeBatch(const QString &path, bool cbor)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("INVOICENUMBER"), db::FieldType::VarChar, 15);
    rows.addField(QStringLiteral("FINANCIALINCOME"), db::FieldType::Numeric, 18, 2);
    rows.addField(QStringLiteral("DEBITCOSTCENTRECODE"), db::FieldType::VarChar, 50);
    rows.addField(QStringLiteral("CREDITCOSTCENTRECODE"), db::FieldType::VarChar, 50);
    rows.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt);
    rows.addField(QStringLiteral("BATCHFILENO"), db::FieldType::Integer);
    rows.open();
    // Values stand in the order of the addField calls above, because the loop below sets them by
    // index; a column moved in one place has to move in the other. The null text in the row keyed
    // 102 is the missing debit cost centre that the --require-cost-centres case relies on.
    const QVariantList values[] = {{QStringLiteral("I1"), QStringLiteral("10.50"), QStringLiteral("DEBTORS"),
                                    QStringLiteral("INCOME"), 101, 7},
                                   {QStringLiteral("I2"), QStringLiteral("4.00"), QString(), QStringLiteral("INCOME"),
                                    102, 7}};
    for (const QVariantList &v : values) {
        rows.append();
        for (int i = 0; i < v.size(); ++i)
            rows.field(i).setValue(v.at(i));
        rows.post();
    }
    // The outer table has a single record, and each of its blob fields can hold a whole table of
    // transactions as a stream. Only the sales invoices are set; the other two fields stay unset,
    // and answers() checks that the payments come back empty too.
    db::MemTable batch;
    batch.addField(QStringLiteral("FINANCIALCUSTPAYMENT"), db::FieldType::BlobBinary);
    batch.addField(QStringLiteral("FINANCIALSALESINVOICES"), db::FieldType::BlobBinary);
    batch.addField(QStringLiteral("CREDITTERMS"), db::FieldType::BlobBinary);
    batch.open();
    batch.append();
    // The cbor flag chooses the encoding of this inner stream only; the outer file is written the
    // same way in both cases.
    batch.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).setValue(db::saveTableStream(rows, cbor));
    batch.post();
    batch.saveToFile(path);
}

// The answers of the result file: SYSUNIQUEID -> status|message.
QMap<qint64, QString> answers(const QString &path, QString &batchStatus)
{
    db::MemTable result;
    result.loadFromFile(path);
    result.open();
    result.first();
    batchStatus = result.fieldByName(QStringLiteral("BATCHSTATUS")).asString();
    // A field that went in without a stream must come back without one, not as a table of no rows.
    EXPECT_TRUE(result.fieldByName(QStringLiteral("FINANCIALCUSTPAYMENT")).value().toByteArray().isEmpty());
    db::MemTable rows;
    // No encoding is passed, so the same call reads the answers to both kinds of batch.
    db::loadTableStream(result.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).value().toByteArray(), rows);
    QMap<qint64, QString> out;
    // The bar is added even when there is no message, so an accepted row reads "Transaction
    // Valid|". A key met twice would keep only its last answer.
    for (rows.first(); !rows.eof(); rows.next())
        out.insert(rows.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(),
                   rows.fieldByName(QStringLiteral("TRANSACTIONSTATUS")).asString() + QLatin1Char('|')
                       + rows.fieldByName(QStringLiteral("TRANSACTIONMESSAGE")).asString());
    return out;
}

TEST(PackageSimulator, AnswersEveryRowInBothEncodings)
{
    struct Case {
        bool cbor;
        QStringList options;
        QString status101, status102, batchStatus;
    };
    const QString valid = QStringLiteral("Transaction Valid|");
    // One refused row is enough to fail the batch, while the other row keeps its own valid status.
    // The third case refuses 101 by its key; the fourth refuses 102 for its blank debit cost
    // centre and leaves 101, which has both codes, alone.
    const Case cases[] = {
        {false, {}, valid, valid, QStringLiteral("Batch Succeeded")},
        {true, {}, valid, valid, QStringLiteral("Batch Succeeded")},
        {false, {QStringLiteral("--invalid"), QStringLiteral("FINANCIALSALESINVOICES:101:Bad ledger code")},
         QStringLiteral("Transaction Invalid|Bad ledger code"), valid, QStringLiteral("Batch Failed")},
        {true, {QStringLiteral("--require-cost-centres")}, valid,
         QStringLiteral("Transaction Invalid|Cost centre missing"), QStringLiteral("Batch Failed")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString() + (c.cbor ? " cbor" : " binary"));
        const QString base = testsupport::scratchDir();
        QDir().mkpath(base + QStringLiteral("/Pending"));
        writeBatch(base + QStringLiteral("/Pending/ACME_7.dat"), c.cbor);
        const SimRun run = simulate(QStringList{QStringLiteral("--base"), base} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The batch is moved, not copied: it leaves Pending for Pending/History, and the answers
        // appear in Processed under the same file name.
        EXPECT_FALSE(QFile::exists(base + QStringLiteral("/Pending/ACME_7.dat")));
        EXPECT_TRUE(QFile::exists(base + QStringLiteral("/Pending/History/ACME_7.dat")));
        QString batchStatus;
        const QMap<qint64, QString> got = answers(base + QStringLiteral("/Processed/ACME_7.dat"), batchStatus);
        // value() gives an empty text for a key that is absent, so a row left unanswered fails the
        // comparison here.
        EXPECT_EQ(got.value(101), c.status101);
        EXPECT_EQ(got.value(102), c.status102);
        EXPECT_EQ(batchStatus, c.batchStatus);
    }
}

// The worked example of docs/accounting-link-files.md, byte by byte.
TEST(PackageSimulator, ReadsTheDocumentsWorkedExample)
{
    const QByteArray example = QByteArray::fromHex(
        "54564d454d54424c00000001000000020000002c00460049004e0041004e004300490041004c00530041004c00450053"
        "0049004e0056004f00490043004500530000000e00000000000000000000000016004300520045004400490054005400"
        "450052004d00530000000e00000000000000000000000001000000008254564d454d54424c0000000100000002000000"
        "160053005900530055004e00490051005500450049004400000003000000000000000000000000260044004500420049"
        "00540043004f0053005400430045004e0054005200450043004f00440045000000080000003200000000000000000100"
        "00000000000000650000000002004401");
    // fromHex skips characters that are not hex digits, so a slip in the text above would shorten
    // the array silently. The 512 digits must give exactly 256 bytes before anything is written.
    ASSERT_EQ(example.size(), 256);
    const QString base = testsupport::scratchDir();
    QDir().mkpath(base + QStringLiteral("/Pending"));
    QFile file(base + QStringLiteral("/Pending/ACME_7.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(example);
    // Closing flushes the bytes to disk; the simulator is another process and could otherwise find
    // the file short.
    file.close();
    // With this switch a blank debit cost centre gets a row refused, so the valid status expected
    // below also depends on how the cost centres are read.
    const SimRun run = simulate({QStringLiteral("--base"), base, QStringLiteral("--require-cost-centres")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    db::MemTable result;
    result.loadFromFile(base + QStringLiteral("/Processed/ACME_7.dat"));
    result.open();
    result.first();
    EXPECT_EQ(result.fieldByName(QStringLiteral("BATCHSTATUS")).asString(), QStringLiteral("Batch Succeeded"));
    db::MemTable rows;
    db::loadTableStream(result.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).value().toByteArray(), rows);
    ASSERT_EQ(rows.recordCount(), 1);
    rows.first();
    EXPECT_EQ(rows.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 101);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("TRANSACTIONSTATUS")).asString(), QStringLiteral("Transaction Valid"));
}

// Code 1 stands for a command line that cannot be used: no arguments, a switch without its value,
// or an --invalid value without its colons. Code 2 stands for a batch file that cannot be read.
// The ledger test below covers code 3.
TEST(PackageSimulator, ExitCodes)
{
    EXPECT_EQ(simulate({}).exitCode, 1);
    EXPECT_EQ(simulate({QStringLiteral("--base")}).exitCode, 1);
    EXPECT_EQ(simulate({QStringLiteral("--base"), QStringLiteral("/x"), QStringLiteral("--invalid"),
                        QStringLiteral("NOCOLONS")})
                  .exitCode,
              1);
    const QString base = testsupport::scratchDir();
    QDir().mkpath(base + QStringLiteral("/Pending"));
    QFile junk(base + QStringLiteral("/Pending/ACME_8.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a table");
    junk.close();
    const SimRun run = simulate({QStringLiteral("--base"), base});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ACME_8.dat"))) << run.errors.toStdString();
    // A batch that could not be read stays in Pending instead of moving to History, and the error
    // text names it.
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("/Pending/ACME_8.dat")));
}

// One request to the ledger on that port: "status body" of its answer.
QString ask(int port, const QByteArray &method, const QByteArray &body = {})
{
    // Each request has its own connection. "Connection: close" asks the ledger to hang up after
    // answering, and that is what ends the read loop below without waiting out its 5 seconds.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    EXPECT_TRUE(socket.waitForConnected(5000));
    socket.write(method + " / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n"
                 + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // Bytes can arrive together with the disconnect, when the loop's state test already fails;
    // this picks up that remainder.
    answer += socket.readAll();
    // From "HTTP/1.1 200 OK" the second word, "200", is taken. With no answer at all both parts
    // are empty and the result is a single space, which matches no expected text.
    const QList<QByteArray> status = answer.left(answer.indexOf("\r\n")).split(' ');
    const QByteArray content = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    return QString::fromUtf8(status.value(1) + ' ' + content);
}

TEST(PackageSimulator, TheOnlineLedgerNumbersItsEntriesAndRefusesTheRowsNamed)
{
    // Declared in the test because the ledger must stay alive across all the requests below, which
    // share its numbering and its count.
    QProcess ledger;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The --invalid
    // value is split at its first two colons only: table, key 42, then "Account 4000: closed" as
    // the message.
    ledger.start(QStringLiteral(TV_ACCLINKSIM),
                 {QStringLiteral("--http"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--invalid"),
                  QStringLiteral("FINANCIALSALESINVOICES:42:Account 4000: closed")});
    ASSERT_TRUE(ledger.waitForReadyRead(10000)) << ledger.readAllStandardError().toStdString();
    const QString listening = QString::fromUtf8(ledger.readLine()).trimmed();
    ASSERT_TRUE(listening.startsWith(QStringLiteral("Listening on http://127.0.0.1:"))) << listening.toStdString();
    const int port = listening.section(QLatin1Char(':'), -1).toInt();

    EXPECT_EQ(ask(port, "GET"), QStringLiteral("200 {\"entries\":0,\"status\":\"ready\"}"));
    // The order matters, since the ids depend on what was posted before. The refused row between
    // MW-1001 and MW-1002 uses up no number.
    const struct {
        QByteArray body;
        QString answer;
    } cases[] = {
        {R"({"table":"FINANCIALSALESINVOICES","sysuniqueid":41,"invoice":"I1"})",
         QStringLiteral(R"(200 {"id":"MW-1001","message":"Posted as MW-1001"})")},
        // The row named, in any letter case of its table; the message keeps
        // its colon.
        {R"({"table":"financialsalesinvoices","sysuniqueid":"42"})",
         QStringLiteral(R"(400 {"message":"Account 4000: closed"})")},
        // The same key in another table is not refused.
        {R"({"table":"FINANCIALSALESCOSTS","sysuniqueid":42})",
         QStringLiteral(R"(200 {"id":"MW-1002","message":"Posted as MW-1002"})")},
        {"not json", QStringLiteral(R"(400 {"message":"The transaction could not be read: it needs a table and a sysuniqueid"})")},
        {R"({"table":"FINANCIALSALESINVOICES"})",
         QStringLiteral(R"(400 {"message":"The transaction could not be read: it needs a table and a sysuniqueid"})")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ask(port, "POST", c.body), c.answer) << c.body.toStdString();
    // Of the five posts two were accepted, and only those count as entries.
    EXPECT_EQ(ask(port, "GET"), QStringLiteral("200 {\"entries\":2,\"status\":\"ready\"}"));
    // The ledger does not end by itself, so it is killed, and the wait lets the process finish
    // before the remaining runs start.
    ledger.kill();
    ledger.waitForFinished(5000);

    // Wrong use: no port, a port that is no number, the file mode's switch.
    EXPECT_EQ(simulate({QStringLiteral("--http"), QStringLiteral("127.0.0.1")}).exitCode, 1);
    EXPECT_EQ(simulate({QStringLiteral("--http"), QStringLiteral("127.0.0.1:x")}).exitCode, 1);
    EXPECT_EQ(simulate({QStringLiteral("--http"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--base"),
                        QStringLiteral("/x")})
                  .exitCode,
              1);
    // An address this computer does not have (a documentation network's).
    const SimRun elsewhere = simulate({QStringLiteral("--http"), QStringLiteral("192.0.2.1:0")});
    // The argument is well formed, so this is not code 1: listening itself fails, and 3 tells the
    // two apart. Because the start fails, the program ends and simulate() can be used here.
    EXPECT_EQ(elsewhere.exitCode, 3);
    EXPECT_TRUE(elsewhere.errors.contains(QStringLiteral("192.0.2.1"))) << elsewhere.errors.toStdString();
}

} // namespace
