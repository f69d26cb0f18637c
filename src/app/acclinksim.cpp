// tarvane-acclinksim: plays the outside accounting package, so that the
// accounting link's whole loop runs here. For each batch file in
// DIR/Pending it writes a result file of the same name into DIR/Processed
// (through a temporary name and a rename) and moves the batch file into
// DIR/Pending/History. Every row comes back "Transaction Valid" unless
// --invalid names it, or --require-cost-centres finds a blank cost centre.
//
// With --http ADDRESS:PORT it plays an online ledger instead, until it is
// stopped: a POST of a JSON transaction naming its "table" and
// "sysuniqueid" is answered 200 with the new entry's "id" and a "message",
// or, for a row --invalid names, 400 with that message; a GET answers 200
// with the ledger's status. Port 0 takes a free port; the line
// "Listening on http://ADDRESS:PORT" tells which, and every request is
// logged on a line of its own.
//
// Exit codes: 0 done; 1 wrong use; 2 a file that could not be read (named
// on standard error and left where it is); 3 the address could not be
// bound.
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/tablestream.h"
#include "platform/net/httpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace {

const char kUsage[] = "usage: tarvane-acclinksim --base DIR [--invalid TABLE:SYSUNIQUEID:MESSAGE]... "
                      "[--require-cost-centres]\n"
                      "       tarvane-acclinksim --http ADDRESS:PORT [--invalid TABLE:SYSUNIQUEID:MESSAGE]...\n";

struct Options {
    QString base;
    QString httpAddress;
    int httpPort = -1;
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
        } else if (a == QLatin1String("--http") && i + 1 < args.size()) {
            const QString where = args.at(++i);
            const int colon = where.lastIndexOf(QLatin1Char(':'));
            bool ok = false;
            const int port = colon > 0 ? where.mid(colon + 1).toInt(&ok) : -1;
            if (!ok || port < 0 || port > 65535)
                return false;
            o.httpAddress = where.left(colon);
            o.httpPort = port;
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
    // One mode at a time; the cost-centre rule belongs to the batch files.
    if (o.httpPort >= 0)
        return o.base.isEmpty() && !o.requireCostCentres;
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

// --- the online ledger

QByteArray jsonAnswer(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The online ledger's answer to one request; Entries counts the entries
// made, to number the next.
void answerOnline(const net::HttpRequest &request, net::HttpResponse &response, const Options &o, int &entries)
{
    response.contentType = QByteArrayLiteral("application/json; charset=UTF-8");
    if (request.method == "GET") {
        response.status = 200;
        response.body = jsonAnswer({{QStringLiteral("status"), QStringLiteral("ready")},
                                    {QStringLiteral("entries"), entries}});
        return;
    }
    if (request.method != "POST" && request.method != "PUT") {
        response.status = 405;
        response.body = jsonAnswer({{QStringLiteral("message"), QStringLiteral("Only GET, POST and PUT are served")}});
        return;
    }
    QJsonParseError error;
    const QJsonObject posted = QJsonDocument::fromJson(request.body, &error).object();
    const QString table = posted.value(QStringLiteral("table")).toString().toUpper();
    const QJsonValue key = posted.value(QStringLiteral("sysuniqueid"));
    const qint64 id = key.isString() ? key.toString().toLongLong() : qint64(key.toDouble());
    if (error.error != QJsonParseError::NoError || table.isEmpty() || id <= 0) {
        response.status = 400;
        response.body = jsonAnswer({{QStringLiteral("message"),
                                     QStringLiteral("The transaction could not be read: it needs a table and a sysuniqueid")}});
        return;
    }
    const QString named = table + QLatin1Char(':') + QString::number(id);
    if (o.invalid.contains(named)) {
        response.status = 400;
        response.body = jsonAnswer({{QStringLiteral("message"), o.invalid.value(named)}});
        return;
    }
    const QString entry = QStringLiteral("MW-%1").arg(1000 + ++entries);
    response.status = 200;
    response.body = jsonAnswer({{QStringLiteral("id"), entry},
                                {QStringLiteral("message"), QStringLiteral("Posted as ") + entry}});
}

int serveOnline(const Options &o)
{
    QMutex lock;
    int entries = 0;
    net::HttpServer server([&](const net::HttpRequest &request, net::HttpResponse &response) {
        QMutexLocker locked(&lock);
        answerOnline(request, response, o, entries);
        std::fprintf(stdout, "%s %s %d %s\n", request.method.constData(), qPrintable(request.path), response.status,
                     response.body.constData());
        std::fflush(stdout);
    });
    int port = 0;
    try {
        port = server.bindPlain(o.httpAddress, o.httpPort);
        server.start();
    } catch (const net::HttpServerError &e) {
        std::fprintf(stderr, "tarvane-acclinksim: %s\n", qPrintable(e.text()));
        return 3;
    }
    std::fprintf(stdout, "Listening on http://%s:%d\n", qPrintable(o.httpAddress), port);
    std::fflush(stdout);
    // Served until the process is stopped.
    QSemaphore never;
    never.acquire();
    return 0;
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
    if (o.httpPort >= 0)
        return serveOnline(o);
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
