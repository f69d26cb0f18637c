// Accounting packages and outside libraries for scripts.
#include "accountingfunctions.h"
#include "outsidelibraryabi.h"
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>

#include <dlfcn.h>

namespace scripting {

namespace {

const QString kEvolutionStyle = QStringLiteral("Sage Evolution Live");
const QString kUnableToLoad = QStringLiteral("unable to load library ");

const char16_t *wide(const QString &Text)
{
    if (Text.isNull())
        return u"";
    return reinterpret_cast<const char16_t *>(Text.utf16());
}

QString fromWide(const char16_t *Text)
{
    return Text ? QString::fromUtf16(Text) : QString();
}

// A library's call: what it throws fails the script's call with its text,
// taken while the library is still loaded.
template <typename Call>
auto libraryCall(const QString &DllName, Call &&call) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception &e) {
        throw script::ValueError(QString::fromUtf8(e.what()));
    } catch (...) {
        throw script::ValueError(QStringLiteral("The library %1 failed").arg(DllName));
    }
}

// The connection text as the posting library reads it, in the system's
// code page.
QByteArray connectionStream(const QString &ConnectString)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(PostingConnectionText(ConnectString));
}

db::MemTable &memTableArg(const std::vector<script::Value> &Args, size_t Index, const QString &Function)
{
    auto *table = Index < Args.size() ? qobject_cast<db::MemTable *>(Args[Index].objectPointer()) : nullptr;
    if (!table)
        throw script::ValueError(QStringLiteral("%1 needs an in-memory table (TdxMemData)").arg(Function));
    return *table;
}

// The posting of a table, and of its lines with Detail, through the
// Evolution library. A library that does not load is reported in the
// result, with "ER: " in front for an order.
script::Value postToEvolution(qint64 ModuleIndex, const QString &ConnectString, const db::MemTable &Data,
                              const db::MemTable *Detail)
{
    const QByteArray connection = connectionStream(ConnectString);
    const QByteArray data = db::saveTableStream(Data, false);
    const QByteArray detail = Detail ? db::saveTableStream(*Detail, false) : QByteArray();
    const QString name = GetEvolutionLibraryName();
    OutsideLibrary library(name);
    if (!library.isLoaded())
        return (Detail ? QStringLiteral("ER: ") : QString()) + kUnableToLoad + name;
    const auto post = library.function<TvPostToEvolution>("PostToEvolution");
    if (!post)
        return script::Value();
    const TvLibraryStream connectionIn{reinterpret_cast<const unsigned char *>(connection.constData()),
                                       connection.size()};
    const TvLibraryStream dataIn{reinterpret_cast<const unsigned char *>(data.constData()), data.size()};
    const TvLibraryStream detailIn{reinterpret_cast<const unsigned char *>(detail.constData()), detail.size()};
    return libraryCall(name, [&] {
        return fromWide(post(std::int32_t(ModuleIndex), &connectionIn, &dataIn, Detail ? &detailIn : nullptr));
    });
}

} // namespace

OutsideLibrary::OutsideLibrary(const QString &DllName)
{
    QString base = DllName.trimmed();
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')))
        return;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    const QString programFolder = core::run().AppPath;
    for (const QString &candidate : {QStringLiteral("lib") + base + QStringLiteral(".so"), base + QStringLiteral(".so")}) {
        if (!programFolder.isEmpty()) {
            const QString beside = programFolder + candidate;
            if (QFileInfo::exists(beside)) {
                m_handle = dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_LOCAL);
                if (m_handle)
                    return;
            }
        }
        m_handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            return;
    }
}

OutsideLibrary::~OutsideLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void *OutsideLibrary::symbol(const char *Name) const
{
    return m_handle ? dlsym(m_handle, Name) : nullptr;
}

QString PostingConnectionText(const QString &ConnectString)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = ConnectString.split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QStringLiteral("\r\n");
    return text;
}

QString BuildMYOBConnectionString(const QString &ODBCDriver, const QString &CompanyFile, const QString &MYOBExe,
                                   const QString &UserName, const QString &Password, const QString &NetworkProtocol)
{
    return QStringLiteral("Driver={") + ODBCDriver + QStringLiteral("};") + QStringLiteral("DATABASE=") + CompanyFile
        + QStringLiteral(";") + QStringLiteral("TYPE=MYOB; UID=") + UserName + QStringLiteral("; PWD=") + Password
        + QStringLiteral(";") + QStringLiteral("ACCESS_TYPE=READ_WRITE;") + QStringLiteral("HOST_EXE_PATH=") + MYOBExe
        + QStringLiteral(";") + QStringLiteral("NETWORK_PROTOCOL=") + NetworkProtocol + QStringLiteral(";")
        + QStringLiteral("INSERT_TYPE=UPDATE_DUPLICATES;") + QStringLiteral("IDENTIFY_BY=CARD_ID;")
        + QStringLiteral("SUPPRESS_WARNINGS=True;") + QStringLiteral("DRIVER_COMPLETION=DRIVER_NOPROMPT;");
}

QString GetEvolutionLibraryName()
{
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::read());
    db::Query query(&database,
                    QStringLiteral("select DLLVERSION from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE = :STYLE"),
                    &transaction);
    query.setParam(QStringLiteral("STYLE"), kEvolutionStyle);
    query.execute();
    QString version = query.next() ? query.value(0).toString().trimmed() : QString();
    query.close();
    transaction.commit();
    if (version.isEmpty())
        return QStringLiteral("viraririve_70072.dll");
    version.remove(QLatin1Char('.'));
    return QStringLiteral("tarvaneevo_") + version + QStringLiteral(".dll");
}

db::MemTable &GetQuickBooksDataSet(const QString &CompanyFile, const QString &TableName, bool LocalConnection)
{
    const ScriptHostContext *context = callingHostContext();
    QObject *host = context ? context->WorkbookOwner : nullptr;
    if (!host)
        throw script::ValueError(QStringLiteral("No script is running"));
    // Made by the first call of a run, freed with the host.
    auto *table = host->findChild<db::MemTable *>(QStringLiteral("tblQB_"), Qt::FindDirectChildrenOnly);
    if (!table) {
        table = new db::MemTable(host);
        table->setObjectName(QStringLiteral("tblQB_"));
    }
    table->close();
    table->clearFieldDefs();
    const QString name = QStringLiteral("qbaccess.dll");
    OutsideLibrary library(name);
    const auto get = library.function<TvGetQBData>("GetQBData");
    if (!get)
        return *table;
    const QByteArray rows = libraryCall(name, [&] {
        const TvLibraryStream *stream = get(wide(CompanyFile), wide(TableName), LocalConnection);
        return stream && stream->Data ? QByteArray(reinterpret_cast<const char *>(stream->Data), stream->Size)
                                      : QByteArray();
    });
    if (!rows.isEmpty())
        db::loadTableStream(rows, *table);
    return *table;
}

QString CallExternalFunction(int FunctionIndex, const QString &Input)
{
    const QString name = QStringLiteral("extscriptfunc.dll");
    OutsideLibrary library(name);
    const auto call = library.function<TvExternalFunc>("ExternalFunc");
    if (!call)
        return QString();
    return libraryCall(name, [&] { return fromWide(call(std::int32_t(FunctionIndex), wide(Input))); });
}

void AddAccountingFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("GetMYOBConnectionString"), [](const QString &, Args &a) -> Value {
        return BuildMYOBConnectionString(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                                         textArg(a, 5));
    });
    t.insert(QStringLiteral("GetQuickbooksData"), [](const QString &, Args &a) -> Value {
        db::MemTable &table = GetQuickBooksDataSet(textArg(a, 0), textArg(a, 1), boolArg(a, 2));
        return Value::hostObject(&table,
                                 callingHostContext()->Engine->parent().classInfo(QStringLiteral("TdxMemData")));
    });
    t.insert(QStringLiteral("CreateXeroAuthorizationHeader"), [](const QString &, Args &a) -> Value {
        const QString name = QStringLiteral("xeroapi.dll");
        OutsideLibrary library(name);
        if (!library.isLoaded())
            return Value();
        const auto header = library.function<TvGetAuthHeader>("GetAuthHeader");
        if (!header)
            return QString();
        const QString key = textArg(a, 0), method = textArg(a, 1), pem = textArg(a, 2), realm = textArg(a, 3),
                      url = textArg(a, 4);
        return libraryCall(name,
                           [&] { return fromWide(header(wide(key), wide(method), wide(pem), wide(realm), wide(url))); });
    });
    t.insert(QStringLiteral("PostToEvolution"), [](const QString &, Args &a) -> Value {
        return postToEvolution(intArg(a, 0), textArg(a, 1), memTableArg(a, 2, QStringLiteral("PostToEvolution")),
                               nullptr);
    });
    t.insert(QStringLiteral("PostOrderToEvolution"), [](const QString &, Args &a) -> Value {
        const QString function = QStringLiteral("PostOrderToEvolution");
        return postToEvolution(intArg(a, 0), textArg(a, 1), memTableArg(a, 2, function), &memTableArg(a, 3, function));
    });
    t.insert(QStringLiteral("ExternalFunctions"), [](const QString &, Args &a) -> Value {
        return CallExternalFunction(int(intArg(a, 0)), textArg(a, 1));
    });
}

} // namespace scripting
