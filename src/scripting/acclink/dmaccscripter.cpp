#include "dmaccscripter.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/script/classlib/datasets.h"
#include "scripting/acclinkroutines.h"
#include "scripting/host/dmscripter.h"

#include <QBuffer>
#include <QIODevice>
#include <QThread>

namespace scripting {

namespace {

// How long the worker waits for an editor run that met its posting and is
// backing off (it does so at once).
constexpr int kBackOffWaitMs = 5000;

bool onPostingWorker()
{
    const core::TdmModule *dm = core::dmModule();
    return dm && dm->AcclinkBackgroundWorker && QThread::currentThread() == dm->AcclinkBackgroundWorker;
}

// The one run of the process. An editor run takes the run and then looks
// whether the worker posts; the worker marks itself posting and then looks
// whether an editor run is going (and skips its tick): of two that start
// together at least one sees the other, so they never run at once.
class RunClaim {
public:
    RunClaim()
    {
        AccScripterState &s = accScripter();
        core::RunState &r = core::run();
        if (onPostingWorker()) {
            // The worker gets here only when no editor run is going; one
            // that is just backing off gives the run back at once.
            for (int waited = 0; !take(s); waited += 10) {
                if (waited >= kBackOffWaitMs)
                    throw AccountingLinkBusyError(kAccountingLinkPosting.toStdString());
                QThread::msleep(10);
            }
            return;
        }
        if (!take(s))
            throw AccountingLinkBusyError(kAccountingLinkPosting.toStdString());
        m_editor = true;
        r.AccLinkEditorRunning = true;
        if (r.AccLinkPostingBusy) {
            release();
            throw AccountingLinkBusyError(kAccountingLinkPosting.toStdString());
        }
    }
    ~RunClaim() { release(); }
    RunClaim(const RunClaim &) = delete;
    RunClaim &operator=(const RunClaim &) = delete;

private:
    static bool take(AccScripterState &s)
    {
        bool idle = false;
        return s.Running.compare_exchange_strong(idle, true);
    }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (m_editor)
            core::run().AccLinkEditorRunning = false;
        accScripter().Running.store(false);
    }
    bool m_editor = false;
    bool m_released = false;
};

// Scripts' own queries and datasets default to the company database; the
// general host may have named it already (and clears it when it ends).
class ScriptDatabaseScope {
public:
    ScriptDatabaseScope()
    {
        core::TdmModule *dm = core::dmModule();
        if (dm && dm->IBDatabase && !script::classlib::scriptDatabase()) {
            script::classlib::setScriptDatabase(dm->IBDatabase);
            m_set = dm->IBDatabase;
        }
    }
    ~ScriptDatabaseScope()
    {
        if (m_set && !activeScripter() && script::classlib::scriptDatabase() == m_set)
            script::classlib::setScriptDatabase(nullptr);
    }

private:
    db::Database *m_set = nullptr;
};

// The stored text is the engine's compiled form (an XML document).
bool isCompiledForm(const QByteArray &Bytes)
{
    QByteArray head = Bytes.left(64).trimmed();
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3).trimmed();
    return head.startsWith('<');
}

void declareRunValues(script::Engine &e, int BatchFileNumber, double PostingID)
{
    const core::RunState &r = core::run();
    QString path = r.AppPath;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    e.registerConstant(QStringLiteral("TARVANEPATH"), QStringLiteral("String"), script::Value(path));
    e.registerConstant(QStringLiteral("CURRENTUSER"), QStringLiteral("String"), script::Value(r.CurrentUserName));
    e.registerConstant(QStringLiteral("BATCHFILENUMBER"), QStringLiteral("Integer"), script::Value(BatchFileNumber));
    e.registerConstant(QStringLiteral("POSTINGID"), QStringLiteral("Double"), script::Value(PostingID));
    // TdxMemData, the memory table as a TDataSet, is a class of the global
    // library every engine sees.
}

void assignScriptMethods(script::Engine &e, db::Database *Database, const ScriptHostContext *Context)
{
    e.registerObject(QStringLiteral("TarvaneDB"), Database, QStringLiteral("TpFIBDatabase"));
    for (const AccLinkFunction &f : AccLinkFunctionTable()) {
        if (f.Callback) {
            e.registerFunction(f.Declaration, withHostContext(Context, f.Callback));
            continue;
        }
        e.registerFunction(f.Declaration, [](const QString &calledName, std::vector<script::Value> &) -> script::Value {
            throw script::RuntimeError(calledName + QStringLiteral(" is not available yet"));
        });
    }
}

QString failureText(const script::RunResult &Run)
{
    if (Run.status == script::RunResult::Status::Failed)
        return Run.message;
    return QStringLiteral("Operation aborted");
}

} // namespace

AccScripterState &accScripter()
{
    static AccScripterState state;
    return state;
}

QString AccLinkRequestHeaders()
{
    return accScripter().Headers.requestHeaders();
}

QString AccLinkResponseHeaders()
{
    return accScripter().Headers.responseHeaders();
}

TDMAccScripter::TDMAccScripter()
{
    // The calling thread's own attachment: the worker's on its thread.
    TempTrans = new db::Transaction(&core::companyDatabase(), ScriptTransactionParams(), this);
    Context.Kind = ScriptHostKind::General;
    Context.Engine = &CustomScripter;
    Context.Transaction = TempTrans;
    Context.WorkbookOwner = this;
}

TDMAccScripter::~TDMAccScripter()
{
    if (TempTrans->inTransaction()) {
        try {
            TempTrans->rollback();
        } catch (const std::exception &) {
            // The connection is gone, and with it what was not committed.
        }
    }
}

void TDMAccScripter::ClearEngine()
{
    CustomScripter.clear();
    CustomScripter.setFormatSettings(ScriptEngineFormats());
}

void TDMAccScripter::DeclareRunValues(int BatchFileNumber, double PostingID)
{
    declareRunValues(CustomScripter, BatchFileNumber, PostingID);
}

void TDMAccScripter::AssignScriptMethods()
{
    assignScriptMethods(CustomScripter, &core::companyDatabase(), &Context);
}

std::optional<script::CompileError> CompileAccountingScript(const QString &Source, QByteArray &Compiled)
{
    Compiled.clear();
    // Names are bound, nothing is run: an unattached database stands for
    // the company's, and no function is called.
    db::Database unattached;
    const ScriptHostContext context;
    script::Engine engine;
    engine.setFormatSettings(ScriptEngineFormats());
    declareRunValues(engine, 0, 0);
    assignScriptMethods(engine, &unattached, &context);
    engine.setText(Source);
    if (std::optional<script::CompileError> error = engine.compile())
        return error;
    QBuffer out(&Compiled);
    out.open(QIODevice::WriteOnly);
    engine.saveCompiled(out);
    return std::nullopt;
}

std::optional<script::CompileError> TDMAccScripter::LoadCode(QIODevice &Code)
{
    if (!Code.isOpen() && !Code.open(QIODevice::ReadOnly))
        return script::CompileError(QStringLiteral("The ledger script cannot be read"), script::Position{});
    Code.seek(0);
    const QByteArray bytes = Code.readAll();
    if (isCompiledForm(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return CustomScripter.loadCompiled(buffer);
    }
    CustomScripter.setText(QString::fromUtf8(bytes));
    return CustomScripter.compile();
}

bool RunAccountingScript(const QString &ScriptName, QIODevice &Code, double PostingID, int BatchFileNumber,
                         bool SyntaxCheck)
{
    Q_UNUSED(ScriptName);
    const RunClaim claim;
    AccScripterState &s = accScripter();
    // 1.
    s.BatchFileNumber.store(BatchFileNumber);
    s.PostingID.store(PostingID);
    const ScriptDatabaseScope database;
    // 2.-8.: the instance lives for this call only, however it ends.
    auto host = std::make_unique<TDMAccScripter>();
    s.Instance.store(host.get());
    struct Destroy {
        std::unique_ptr<TDMAccScripter> &host;
        ~Destroy()
        {
            host.reset();
            accScripter().Instance.store(nullptr);
        }
    } destroy{host};
    host->ClearEngine();
    host->DeclareRunValues(BatchFileNumber, PostingID);
    host->AssignScriptMethods();

    if (const std::optional<script::CompileError> error = host->LoadCode(Code)) {
        const QString text =
            QStringLiteral("Syntax Error: ") + error->message() + QStringLiteral(" at ") + error->positionText();
        if (SyntaxCheck)
            throw AccountingScriptError(text.toStdString());
        // A program that did not load is not run: whatever the engine holds
        // is no posting.
        RecordJournalPostingError(BatchFileNumber, text);
        return false;
    }
    if (SyntaxCheck) {
        core::ShowMessageDialog(kSyntaxCheckOK, core::MsgKind::Information, ui::BtnOK);
        return true;
    }
    const script::RunResult run = host->CustomScripter.run();
    if (run.completed())
        return true;
    const QString prefix = PostingID == -1 ? QStringLiteral("Batch Terminated: ") : QStringLiteral("Script Failed: ");
    RecordJournalPostingError(BatchFileNumber, prefix + failureText(run));
    return false;
}

} // namespace scripting
