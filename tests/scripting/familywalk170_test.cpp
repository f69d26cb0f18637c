// Every function of the scripts' web, page, dataset, XML and returned-form
// families, read from the declarations the host registers, called once
// through a real general-host run with plain arguments for its parameter
// types: each may refuse the arguments for its own reason, but none may
// still answer with the stand-in of a family that was never built.
#include "scriptreachtest.h"

#include "core/frmdberror.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The names scripts call in these families, as the host must register them.
const char *const kFamilyNames[] = {
    // orders and tables as XML
    "ExportSalesOrderXML", "ExportJobOrderXML", "ExportPurchaseOrderXML", "ExportAssemblyOrderXML",
    "ExportSalesInvoiceXML", "ExportTableXML", "ImportSalesOrderXML", "ImportPurchaseOrderXML",
    "ImportSalesInvoiceXML", "ImportTableXML",
    // the HTTP client
    "HttpGet", "HttpsGet", "HttpPost", "HttpsPost", "HttpPut", "HttpsPut", "HttpsPatch", "HttpDelete", "HttpsDelete",
    "HttpGetImageToFile", "HTTP_REQUESTRAWHEADERS", "HTTP_RESPONSERAWHEADERS", "HTTP_RESPONSECODE",
    // pages built from queries
    "SQLToHTML", "SQLToHTMLSelectionGrid", "SQLToDOMTable", "SQLToDOMCardTable", "DefaultWebTheme", "ResolvePath",
    // datasets, packets and what scripts read of the database
    "SQLToTpFIBQuery", "SQLToADORecordSet", "SQLToXML", "XMLToTDataSet", "GetTableNames", "GetFieldNames",
    "ClearQueryCache", "GetNonIndexedReadsCount", "TarvaneInquirySQL",
    // returned form workbooks
    "PopulateSpreadSheetData", "ProcessIncomingData",
};

struct Parameter {
    QString type;
    QString defaultText; // as declared; empty when none
    bool byReference = false;
};

struct Declared {
    QString text;
    QList<Parameter> parameters;
};

// Splits at the separator where it is outside a quoted text.
QStringList splitOutsideQuotes(const QString &text, QChar separator, int maxParts = -1)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == separator && !quoted && (maxParts < 0 || parts.size() + 1 < maxParts)) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// "function Name(A: String; B: Integer = 0): String" read into its
// parameters; the quirks of the registered texts (";;", a closing ";",
// names listed with commas) read as a script's compiler reads them.
QList<Parameter> parametersOf(const QString &declaration)
{
    QList<Parameter> parameters;
    const qsizetype open = declaration.indexOf(QLatin1Char('('));
    if (open < 0)
        return parameters;
    bool quoted = false;
    qsizetype close = -1;
    for (qsizetype i = open + 1; i < declaration.size() && close < 0; ++i) {
        if (declaration.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && declaration.at(i) == QLatin1Char(')'))
            close = i;
    }
    if (close < 0)
        return parameters;
    for (const QString &piece : splitOutsideQuotes(declaration.mid(open + 1, close - open - 1), QLatin1Char(';'))) {
        if (piece.trimmed().isEmpty())
            continue;
        const QStringList nameAndRest = splitOutsideQuotes(piece, QLatin1Char(':'), 2);
        if (nameAndRest.size() != 2)
            continue;
        QString names = nameAndRest.at(0).trimmed();
        bool byReference = false;
        for (const char *prefix : {"var ", "const ", "out "}) {
            if (names.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
                byReference = qstrcmp(prefix, "const ") != 0;
                names = names.mid(qsizetype(qstrlen(prefix))).trimmed();
            }
        }
        const QStringList typeAndDefault = splitOutsideQuotes(nameAndRest.at(1), QLatin1Char('='), 2);
        Parameter p;
        p.type = typeAndDefault.at(0).trimmed();
        p.defaultText = typeAndDefault.size() > 1 ? typeAndDefault.at(1).trimmed() : QString();
        p.byReference = byReference;
        for (qsizetype n = names.count(QLatin1Char(',')) + 1; n > 0; --n)
            parameters << p;
    }
    return parameters;
}

// The declarations of the host's general set, by the name in their text.
QMap<QString, Declared> readDeclarations(QString *error)
{
    QFile file(QStringLiteral(TV_SCRIPT_DECLARATIONS));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return {};
    }
    static const QRegularExpression entry(QStringLiteral(R"(TV_SCRIPT_FUNCTION\w*\s*\(.*?"((?:[^"\\]|\\.)*)\")"));
    static const QRegularExpression named(QStringLiteral(R"(^\s*(?:function|procedure)\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QMap<QString, Declared> declared;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        QString text = m.captured(1);
        text.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        const QRegularExpressionMatch n = named.match(text);
        if (n.hasMatch())
            declared.insert(n.captured(1), Declared{text, parametersOf(text)});
    }
    return declared;
}

// The plain value a script writes for a parameter of the type; empty for
// a type the walk does not know.
QString plainArgument(const QString &type)
{
    const QString t = type.toLower();
    static const QStringList texts{"string", "widestring", "ansistring", "char", "variant"};
    static const QStringList numbers{"integer", "int64", "longint", "cardinal", "word",  "byte",
                                     "double",  "extended", "single", "real",    "currency", "tdatetime",
                                     "tdate",   "ttime",   "tcolor"};
    if (texts.contains(t))
        return QStringLiteral("''");
    if (numbers.contains(t))
        return QStringLiteral("0");
    if (t == QLatin1String("boolean"))
        return QStringLiteral("False");
    if (t.startsWith(QLatin1Char('t')))
        return QStringLiteral("nil");
    return QString();
}

class FamilyWalkTest : public scripttest::ScriptRunTest {
};

TEST_F(FamilyWalkTest, EveryFunctionAnswersForItself)
{
    QString error;
    const QMap<QString, Declared> declared = readDeclarations(&error);
    ASSERT_FALSE(declared.isEmpty()) << error.toStdString();

    QStringList missing, standIns, notCalled;
    int called = 0;
    for (const char *raw : kFamilyNames) {
        const QString name = QLatin1String(raw);
        const auto it = declared.constFind(name);
        if (it == declared.constEnd()) {
            missing << name;
            continue;
        }
        // Every parameter up to the last that has no default: the plain
        // value of its type, or the declared default where one is given.
        const QList<Parameter> &parameters = it->parameters;
        qsizetype needed = 0;
        for (qsizetype i = 0; i < parameters.size(); ++i)
            if (parameters.at(i).defaultText.isEmpty())
                needed = i + 1;
        QStringList arguments;
        for (qsizetype i = 0; i < needed; ++i) {
            const Parameter &p = parameters.at(i);
            ASSERT_FALSE(p.byReference) << name.toStdString() << ": the walk passes no variables";
            const QString plain = p.defaultText.isEmpty() ? plainArgument(p.type) : p.defaultText;
            ASSERT_FALSE(plain.isEmpty()) << name.toStdString() << ": no plain value for type " << p.type.toStdString();
            arguments << plain;
        }
        const QString call = arguments.isEmpty() ? name : name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');

        core::clearShownDBErrors();
        scripting::scripter().ApiStringOut.clear();
        const bool ran =
            run(QStringLiteral("begin\n  API_STRING_OUT := 'called';\n  ") + call + QStringLiteral(";\nend."));
        const QString said = (messageTexts() + core::shownDBErrors()).join(QLatin1Char('|'));
        // Reached: the run ended, or it stopped on the call's own line.
        const bool reached = ran ? scripting::scripter().ApiStringOut == QLatin1String("called")
                                 : said.contains(QLatin1String("Failed at:3:"));
        if (said.contains(QLatin1String("is not available yet")))
            standIns << call;
        else if (!reached)
            notCalled << call + QStringLiteral(": ") + said;
        else
            ++called;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not declared for scripts: " << missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(standIns.isEmpty()) << "still the stand-in of a family not built:\n"
                                    << standIns.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notCalled.isEmpty()) << "the run never reached the call:\n"
                                     << notCalled.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(called, int(std::size(kFamilyNames)));
}

} // namespace
