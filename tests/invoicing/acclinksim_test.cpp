// The package simulator as a process, on batch files written by hand as
// docs/accounting-link-files.md describes them: the answers it writes, the
// batch status, both stream encodings, and its exit codes.
#include "platform/db/dataset.h"
#include "platform/db/tablestream.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct SimRun {
    int exitCode;
    QString errors;
};

SimRun simulate(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TV_ACCLINKSIM), args);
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
    db::MemTable batch;
    batch.addField(QStringLiteral("FINANCIALCUSTPAYMENT"), db::FieldType::BlobBinary);
    batch.addField(QStringLiteral("FINANCIALSALESINVOICES"), db::FieldType::BlobBinary);
    batch.addField(QStringLiteral("CREDITTERMS"), db::FieldType::BlobBinary);
    batch.open();
    batch.append();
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
    EXPECT_TRUE(result.fieldByName(QStringLiteral("FINANCIALCUSTPAYMENT")).value().toByteArray().isEmpty());
    db::MemTable rows;
    db::loadTableStream(result.fieldByName(QStringLiteral("FINANCIALSALESINVOICES")).value().toByteArray(), rows);
    QMap<qint64, QString> out;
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
        EXPECT_FALSE(QFile::exists(base + QStringLiteral("/Pending/ACME_7.dat")));
        EXPECT_TRUE(QFile::exists(base + QStringLiteral("/Pending/History/ACME_7.dat")));
        QString batchStatus;
        const QMap<qint64, QString> got = answers(base + QStringLiteral("/Processed/ACME_7.dat"), batchStatus);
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
    ASSERT_EQ(example.size(), 256);
    const QString base = testsupport::scratchDir();
    QDir().mkpath(base + QStringLiteral("/Pending"));
    QFile file(base + QStringLiteral("/Pending/ACME_7.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(example);
    file.close();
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
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("/Pending/ACME_8.dat")));
}

} // namespace
