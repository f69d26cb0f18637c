// JSON paths read and SQL results written as JSON for scripts.
#include "jsonfunctions.h"
#include "scriptfunctions.h"

#include "core/fieldlookups.h"
#include "core/jsonpath.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/htmlrendering.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace scripting {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// A reader's result as the script sees it: nothing read is Unassigned.
script::Value readerValue(const QVariant &Read)
{
    if (!Read.isValid())
        return script::Value();
    switch (Read.metaType().id()) {
    case QMetaType::LongLong: return script::Value(qint64(Read.toLongLong()));
    case QMetaType::Double: return script::Value(Read.toDouble());
    case QMetaType::Bool: return script::Value(Read.toBool());
    default: return script::Value(Read.toString());
    }
}

// The integer a signature segment gives for one of its names.
int segmentCoordinate(const QHash<QString, QString> &Pairs, const QString &Name)
{
    const QString text = Pairs.value(Name);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw script::ValueError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

QString JSONFieldMapping(const QString &SQL)
{
    // Only the columns are of use: the statement runs where it cannot write.
    db::TransactionParams readOnly = db::TransactionParams::read();
    readOnly.readOnly = true;
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, readOnly);
    db::Query query(&database, SQL, &transaction);
    query.execute();
    QStringList lines;
    for (const db::ColumnInfo &column : query.columns()) {
        if (column.name == QLatin1String("SYSUNIQUEID") || column.name == QLatin1String("GRIDSYSUNIQUEID"))
            continue;
        const QString quoted = QLatin1Char('"') + column.name + QLatin1Char('"');
        lines << QStringLiteral("{ name: ") + quoted + QStringLiteral(", mapping: ") + quoted + QStringLiteral(" },");
    }
    query.close();
    transaction.commit();
    if (lines.isEmpty())
        return QString();
    lines.last().chop(1);
    return lines.join(kLineBreak) + kLineBreak;
}

void JSONImageToBitmap(const QString &JSONString, const QString &FileName, qint64 PenColour, int PenWidth,
                       int GraphicHeight, int GraphicWidth)
{
    if (JSONString.trimmed().isEmpty())
        return;
    QString text = JSONString;
    text.remove(QLatin1Char('"'));
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char('{'));
    text.replace(QStringLiteral("},"), QStringLiteral("\n"));
    text.remove(QStringLiteral("}]"));

    if (GraphicWidth < 1 || GraphicHeight < 1)
        throw script::ValueError(
            QStringLiteral("A bitmap of %1 x %2 pixels cannot be drawn").arg(GraphicWidth).arg(GraphicHeight));
    QImage bitmap(GraphicWidth, GraphicHeight, QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        const QColor colour = PenColour >= 0 && PenColour <= 0xFFFFFF
            ? QColor(int(PenColour & 0xFF), int((PenColour >> 8) & 0xFF), int((PenColour >> 16) & 0xFF))
            : QColor(Qt::black);
        painter.setPen(QPen(colour, PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        static const QRegularExpression itemBreak(QStringLiteral("[,\\s]+"));
        for (const QString &line : text.split(lineBreak)) {
            if (line.trimmed().isEmpty())
                continue;
            // lx:20,ly:34,mx:21,my:36 read as name=value pairs.
            QHash<QString, QString> pairs;
            for (const QString &item : line.split(itemBreak, Qt::SkipEmptyParts)) {
                const qsizetype colon = item.indexOf(QLatin1Char(':'));
                if (colon > 0)
                    pairs.insert(item.left(colon).toLower(), item.mid(colon + 1));
            }
            const QPoint from(segmentCoordinate(pairs, QStringLiteral("lx")),
                              segmentCoordinate(pairs, QStringLiteral("ly")));
            const QPoint to(segmentCoordinate(pairs, QStringLiteral("mx")),
                            segmentCoordinate(pairs, QStringLiteral("my")));
            painter.drawLine(from, to);
        }
    }
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw script::ValueError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    if (!bitmap.save(&file, "BMP"))
        throw script::ValueError(QStringLiteral("Cannot write file \"%1\"").arg(FileName));
}

void AddJsonFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    const struct {
        const char *name;
        const char *type;
    } readers[] = {{"ParseJSONAsString", "string"},
                   {"ParseJSONAsInteger", "integer"},
                   {"ParseJSONAsDouble", "double"},
                   {"ParseJSONAsBoolean", "boolean"}};
    for (const auto &reader : readers) {
        const QString type = QLatin1String(reader.type);
        t.insert(QLatin1String(reader.name), [type](const QString &, Args &a) -> Value {
            return readerValue(core::ParseJSONPath(textArg(a, 0), textArg(a, 1), type, textArg(a, 2)));
        });
    }
    t.insert(QStringLiteral("SQLToJSONData"), [](const QString &, Args &a) -> Value {
        return reporting::SQLToJSON(textArg(a, 0), textArg(a, 1), false, QString(), boolArg(a, 2), boolArg(a, 3));
    });
    t.insert(QStringLiteral("SQLToJSONPData"), [](const QString &, Args &a) -> Value {
        return reporting::SQLToJSON(textArg(a, 1), textArg(a, 2), true, textArg(a, 0), boolArg(a, 3), boolArg(a, 4));
    });
    t.insert(QStringLiteral("JSONFieldMapping"),
             [](const QString &, Args &a) -> Value { return JSONFieldMapping(textArg(a, 0)); });
    t.insert(QStringLiteral("JSONImageToBitmap"), [](const QString &, Args &a) -> Value {
        JSONImageToBitmap(textArg(a, 0), textArg(a, 1), intArg(a, 2), int(intArg(a, 3)), int(intArg(a, 4)),
                          int(intArg(a, 5)));
        return Value();
    });
}

} // namespace scripting
