// tarvane-acclinksim: plays the outside accounting package, so that the
// accounting link's whole loop runs here. For each batch file in
// DIR/Pending it writes a result file of the same name into DIR/Processed
// (through a temporary name and a rename) and moves the batch file into
// DIR/Pending/History. Every row comes back "Transaction Valid" unless
// --invalid names it, or --require-cost-centres finds a blank cost centre.
//
// Exit codes: 0 done; 1 wrong use; 2 a file that could not be read (named
// on standard error and left where it is).
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/tablestream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace {

const char kUsage[] = "usage: tarvane-acclinksim --base DIR [--invalid TABLE:SYSUNIQUEID:MESSAGE]... "
                      "[--require-cost-centres]\n";

struct Options {
    QString base;
    // TABLE:SYSUNIQUEID -> message
    QHash<QString, QString> invalid;
    bool requireCostCentres = false;
};

bool parseOptions(const QStringList &args, Options &o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--base") && i + 1 < args.size()) {
            o.base = args.at(++i);
        } else if (a == QLatin1String("--invalid") && i + 1 < args.size()) {
            const QString spec = args.at(++i);
            const int first = spec.indexOf(QLatin1Char(':'));
            const int second = first < 0 ? -1 : spec.indexOf(QLatin1Char(':'), first + 1);
            if (second < 0)
                return false;
            bool ok = false;
            spec.mid(first + 1, second - first - 1).toLongLong(&ok);
            if (!ok)
                return false;
            o.invalid.insert(spec.left(second).toUpper(), spec.mid(second + 1));
        } else if (a == QLatin1String("--require-cost-centres")) {
            o.requireCostCentres = true;
        } else {
            return false;
        }
    }
    return !o.base.isEmpty();
}

// The answer for one table's stream: SYSUNIQUEID, TRANSACTIONSTATUS,
// TRANSACTIONMESSAGE of every row; true in failed when a row was refused.
QByteArray answerTable(const QString &table, const QByteArray &stream, const Options &o, bool &failed)
{
    db::MemTable rows;
    db::loadTableStream(stream, rows);
    db::MemTable answer;
    answer.addField(QStringLiteral("BATCHFILENO"), db::FieldType::Integer);
    answer.addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::BigInt);
    answer.addField(QStringLiteral("TRANSACTIONSTATUS"), db::FieldType::VarChar, 20);
    answer.addField(QStringLiteral("TRANSACTIONMESSAGE"), db::FieldType::VarChar, 300);
    answer.open();
    db::Field *id = rows.findField(QStringLiteral("SYSUNIQUEID"));
    if (!id)
        return answer.saveToBytes();
    db::Field *batch = rows.findField(QStringLiteral("BATCHFILENO"));
    db::Field *debit = rows.findField(QStringLiteral("DEBITCOSTCENTRECODE"));
    db::Field *credit = rows.findField(QStringLiteral("CREDITCOSTCENTRECODE"));
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 key = id->asInt64();
        QString status = QStringLiteral("Transaction Valid");
        QString message;
        const QString named = table + QLatin1Char(':') + QString::number(key);
        if (o.invalid.contains(named)) {
            status = QStringLiteral("Transaction Invalid");
            message = o.invalid.value(named);
        } else if (o.requireCostCentres && debit && credit
                   && (debit->asString().trimmed().isEmpty() || credit->asString().trimmed().isEmpty())) {
            status = QStringLiteral("Transaction Invalid");
            message = QStringLiteral("Cost centre missing");
        }
        if (status != QLatin1String("Transaction Valid"))
            failed = true;
        answer.append();
        answer.fieldByName(QStringLiteral("BATCHFILENO")).setValue(batch ? batch->value() : QVariant());
        answer.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(key);
        answer.fieldByName(QStringLiteral("TRANSACTIONSTATUS")).setValue(status);
        answer.fieldByName(QStringLiteral("TRANSACTIONMESSAGE")).setValue(message);
        answer.post();
    }
    return answer.saveToBytes();
}

// The result file's bytes for one batch file.
QByteArray answerBatch(const QString &path, const Options &o)
{
    db::MemTable batch;
    batch.loadFromFile(path);
    batch.open();
    if (batch.isEmpty())
        throw db::UsageError(QStringLiteral("%1 holds no batch record").arg(path));
    batch.first();
    db::MemTable result;
    QStringList tables;
    for (int i = 0; i < batch.fieldCount(); ++i) {
        const QString name = batch.field(i).def().name;
        if (name.startsWith(QLatin1String("FINANCIAL"))) {
            tables << name;
            result.addField(name, db::FieldType::BlobBinary);
        }
    }
    result.addField(QStringLiteral("BATCHSTATUS"), db::FieldType::VarChar, 20);
    result.open();
    result.append();
    bool failed = false;
    for (const QString &table : tables) {
        const QByteArray stream = batch.fieldByName(table).value().toByteArray();
        if (!stream.isEmpty())
            result.fieldByName(table).setValue(answerTable(table, stream, o, failed));
    }
    result.fieldByName(QStringLiteral("BATCHSTATUS"))
        .setValue(failed ? QStringLiteral("Batch Failed") : QStringLiteral("Batch Succeeded"));
    result.post();
    return result.saveToBytes();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parseOptions(app.arguments(), o)) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const QString pending = o.base + QStringLiteral("/Pending");
    const QString processed = o.base + QStringLiteral("/Processed");
    const QString history = pending + QStringLiteral("/History");
    if (!QFileInfo(pending).isDir()) {
        std::fprintf(stderr, "tarvane-acclinksim: %s is not a folder\n", qPrintable(pending));
        return 1;
    }
    QDir().mkpath(processed);
    QDir().mkpath(history);
    int exitCode = 0;
    const QStringList files = QDir(pending).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = pending + QLatin1Char('/') + name;
        QByteArray bytes;
        try {
            bytes = answerBatch(path, o);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "tarvane-acclinksim: %s could not be read: %s\n", qPrintable(path), e.what());
            exitCode = 2;
            continue;
        }
        QSaveFile out(processed + QLatin1Char('/') + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            std::fprintf(stderr, "tarvane-acclinksim: %s could not be written\n", qPrintable(out.fileName()));
            exitCode = 2;
            continue;
        }
        const QString target = history + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::rename(path, target)) {
            std::fprintf(stderr, "tarvane-acclinksim: %s could not be moved to %s\n", qPrintable(path),
                         qPrintable(target));
            exitCode = 2;
        }
    }
    return exitCode;
}
