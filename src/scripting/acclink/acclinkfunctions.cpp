// The accounting link host's 42 script functions: most are the general
// library's own, and a few behave as a ledger script posting unattended
// needs: no message is shown, the HTTP status and headers are this host's
// alone, an error answer is a result the script tests (except for the two
// Deletes), the JSON lookups read any text, and the Evolution posting
// library is loaded by the names this host gives it.
#include "dmaccscripter.h"

#include "core/jsonpath.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"
#include "platform/db/windows1252.h"
#include "platform/script/interpreter.h"
#include "scripting/functions/accountingfunctions.h"
#include "scripting/functions/outsidelibraryabi.h"
#include "scripting/functions/scriptfunctions.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

namespace scripting {

namespace {

using script::Value;
using Args = std::vector<Value>;

[[noreturn]] void fail(const QString &Message)
{
    throw script::ValueError(Message);
}

db::Transaction &hostTransaction()
{
    const ScriptHostContext *h = currentHostContext();
    if (!h || !h->Transaction)
        fail(QStringLiteral("No accounting link script is running"));
    return *h->Transaction;
}

// --- HTTP

Value request(const QString &Name, const Args &a)
{
    AccScripterState &s = accScripter();
    net::ScriptRequest r = BuildScriptHttpRequest(Name, a);
    const bool deletes = r.method == QLatin1String("DELETE");
    // A body whose type names "UTF-8" (in that letter case) goes out as
    // UTF-8, any other in the code page.
    if (!deletes && r.method != QLatin1String("GET") && r.contentType.contains(QLatin1String("UTF-8")))
        r.body = textArg(a, 1).toUtf8();
    r.customLineRule = net::CustomLineRule::AcceptNamesSetFields;
    r.sslPort = 0; // the address's own port, else the scheme's
    r.headerStore = &s.Headers;
    r.failOutsideSuccess = deletes;
    const net::ScriptAnswer answer = net::PerformScriptRequest(r);
    // A transport failure, and a Delete's error answer, reach the script as
    // errors and leave the last status as it was.
    if (!answer.error.isEmpty())
        fail(answer.error);
    if (deletes)
        return Value(answer.text);
    s.LastResponseCode.store(answer.status);
    if (answer.status >= 400 && answer.text.trimmed().isEmpty())
        return Value(answer.statusLine);
    return Value(answer.text);
}

// --- JSON

Value jsonLookup(const Args &a, const QString &TypeName)
{
    const QVariant read = core::ParseJSONPath(textArg(a, 0), textArg(a, 1), TypeName, textArg(a, 2), false);
    if (!read.isValid())
        return Value();
    switch (read.metaType().id()) {
    case QMetaType::LongLong: return Value(qint64(read.toLongLong()));
    case QMetaType::Double: return Value(read.toDouble());
    case QMetaType::Bool: return Value(read.toBool());
    default: return Value(read.toString());
    }
}

// --- ExecuteSQL

// The posting thread has no screen: the statement's error goes to the
// script as it is, never to a dialog.
const QString kLeaveErrorsToScript = QStringLiteral("nodberror");

Value executeSQL(const Args &a)
{
    const bool wantRows = boolArg(a, 2);
    db::Transaction &temp = hostTransaction();
    db::Database &database = *temp.database();
    const bool commit = boolArg(a, 1);
    // Without Commit only the count is of use: what the statement did is
    // undone in a transaction of its own.
    db::Transaction own(&database);
    db::Transaction &transaction = commit ? temp : own;
    transaction.ensureStarted();
    int rows = 0;
    try {
        db::Query q(&database, textArg(a, 0), &transaction);
        q.description = kLeaveErrorsToScript;
        q.execute();
        rows = wantRows ? q.rowsAffected() : 0;
    } catch (...) {
        if (transaction.inTransaction())
            transaction.rollback();
        throw;
    }
    if (commit)
        transaction.commit();
    else
        transaction.rollback();
    return rows;
}

// --- the Evolution posting library

db::MemTable &memTable(const Args &a, size_t Index, const QString &Function)
{
    auto *table = Index < a.size() ? qobject_cast<db::MemTable *>(a[Index].objectPointer()) : nullptr;
    if (!table)
        fail(QStringLiteral("%1 needs an in-memory table (TdxMemData)").arg(Function));
    return *table;
}

Value postToEvolution(const Args &a, const QString &Library, const QString &NotLoaded, bool WithDetail)
{
    const QString function = WithDetail ? QStringLiteral("PostOrderToEvolution") : QStringLiteral("PostToEvolution");
    // The connection lines in Windows-1252.
    const QByteArray connection = db::Windows1252Bytes(PostingConnectionText(textArg(a, 1)));
    const QByteArray data = db::saveTableStream(memTable(a, 2, function), false);
    const QByteArray detail = WithDetail ? db::saveTableStream(memTable(a, 3, function), false) : QByteArray();
    // Unloaded when it goes out of scope, also when the call raises.
    OutsideLibrary library(Library);
    if (!library.isLoaded())
        return NotLoaded + Library;
    const auto post = library.function<TvPostToEvolution>("PostToEvolution");
    if (!post)
        return Value();
    auto stream = [](const QByteArray &Bytes) {
        return TvLibraryStream{reinterpret_cast<const unsigned char *>(Bytes.constData()), Bytes.size()};
    };
    const TvLibraryStream connectionIn = stream(connection), dataIn = stream(data), detailIn = stream(detail);
    try {
        const char16_t *answer = post(std::int32_t(intArg(a, 0)), &connectionIn, &dataIn, WithDetail ? &detailIn : nullptr);
        return answer ? QString::fromUtf16(answer) : QString();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("The library %1 failed").arg(Library));
    }
}

// The functions of this host's own.
QHash<QString, script::HostFunction> ownFunctions()
{
    QHash<QString, script::HostFunction> t;
    t.insert(QStringLiteral("Abort"), [](const QString &, Args &) -> Value { script::raiseAbort(); });
    // Nobody watches a posting run.
    t.insert(QStringLiteral("ShowMessage"), [](const QString &, Args &) -> Value { return Value(); });
    t.insert(QStringLiteral("HTTP_RESPONSECODE"),
             [](const QString &, Args &) -> Value { return Value(accScripter().LastResponseCode.load()); });
    t.insert(QStringLiteral("HTTP_REQUESTRAWHEADERS"),
             [](const QString &, Args &) -> Value { return Value(AccLinkRequestHeaders()); });
    t.insert(QStringLiteral("HTTP_RESPONSERAWHEADERS"),
             [](const QString &, Args &) -> Value { return Value(AccLinkResponseHeaders()); });
    for (const char *name : {"HttpPut", "HttpPost", "HttpGet", "HttpDelete", "HttpsPost", "HttpsPatch", "HttpsPut",
                             "HttpsGet", "HttpsDelete"})
        t.insert(QLatin1String(name), [](const QString &Name, Args &a) -> Value { return request(Name, a); });
    t.insert(QStringLiteral("ExecuteSQL"), [](const QString &, Args &a) -> Value { return executeSQL(a); });
    const std::pair<const char *, const char *> readers[] = {{"ParseJSONAsString", "string"},
                                                             {"ParseJSONAsDouble", "double"},
                                                             {"ParseJSONAsInteger", "integer"},
                                                             {"ParseJSONAsBoolean", "boolean"}};
    for (const auto &[name, type] : readers) {
        const QString typeName = QLatin1String(type);
        t.insert(QLatin1String(name), [typeName](const QString &, Args &a) -> Value { return jsonLookup(a, typeName); });
    }
    // The versioned library of the installed service, whatever DllName says.
    t.insert(QStringLiteral("PostToEvolution"), [](const QString &, Args &a) -> Value {
        return postToEvolution(a, GetEvolutionLibraryName(), QStringLiteral("ER: unable to load library "), false);
    });
    t.insert(QStringLiteral("PostOrderToEvolution"), [](const QString &, Args &a) -> Value {
        return postToEvolution(a, textArg(a, 4), QStringLiteral("unable to load library "), true);
    });
    return t;
}

// A general function that must show a window: it cannot from the posting
// thread, where no window can be made.
script::HostFunction onScreenOnly(script::HostFunction Function)
{
    return [Function = std::move(Function)](const QString &Name, Args &a) -> Value {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            fail(Name + QStringLiteral(" cannot show its window while the accounting link posts in the background"));
        return Function(Name, a);
    };
}

std::vector<AccLinkFunction> buildTable()
{
    const QHash<QString, script::HostFunction> own = ownFunctions();
    const FunctionTable &general = builtScriptFunctions();
    std::vector<AccLinkFunction> table;
    auto add = [&](const char *name, const char *declaration) {
        const QString n = QLatin1String(name);
        script::HostFunction callback = own.value(n);
        if (!callback)
            callback = general.value(n);
        if (callback && n == QLatin1String("AuthBrowser"))
            callback = onScreenOnly(std::move(callback));
        table.push_back({n, QString::fromUtf8(declaration), std::move(callback)});
    };
#define TV_ACCLINK_FUNCTION(Name, Declaration) add(#Name, Declaration);
#include "acclinkdeclarations.inc"
#undef TV_ACCLINK_FUNCTION
    return table;
}

} // namespace

const std::vector<AccLinkFunction> &AccLinkFunctionTable()
{
    static const std::vector<AccLinkFunction> table = buildTable();
    return table;
}

} // namespace scripting
