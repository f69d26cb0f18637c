#pragma once
// The accounting link's script host: one TDMAccScripter for each run of a
// company's compiled ledger script, made by RunAccountingScript and always
// destroyed after it. The posting worker runs it on its own thread and
// attachment; the script editor's checks and test runs come from the main
// thread. It shows nothing of a run: every failure is written to the
// posting log JOURNALPOSTING of the run's batch, where the accounting-link
// screens and the main window's failed-batches button find it.
//
// One run at a time in the process: the run state below is shared, so a
// second run asked for meanwhile is refused (the worker's tick that meets
// an editor run leaves its posting to the next tick).

#include "platform/net/scriptrequest.h"
#include "platform/script/engine.h"
#include "scripting/host/hostcontext.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace db {
class Transaction;
}

namespace scripting {

class TDMAccScripter : public QObject {
    Q_OBJECT
public:
    TDMAccScripter();
    ~TDMAccScripter() override;

    script::Engine CustomScripter;
    // ExecuteSQL's transaction, on the calling thread's attachment: "wait",
    // "no_rec_version", "read_committed".
    db::Transaction *TempTrans = nullptr;
    // What the registered functions read of this host.
    ScriptHostContext Context;

    // Forgets any earlier program and registration.
    void ClearEngine();
    // TARVANEPATH, CURRENTUSER, BATCHFILENUMBER and POSTINGID.
    void DeclareRunValues(int BatchFileNumber, double PostingID);
    // TarvaneDB and the 42 functions, in their order.
    void AssignScriptMethods();
    // The program of Code, from its start: the engine's compiled form, or a
    // script's source (compiled here); the fault when it does not load.
    std::optional<script::CompileError> LoadCode(QIODevice &Code);
};

// The run state, process-wide: it outlives every instance.
struct AccScripterState {
    // A run is going (taken before anything of it is stored).
    std::atomic<bool> Running{false};
    std::atomic<TDMAccScripter *> Instance{nullptr};
    std::atomic<int> BatchFileNumber{0};
    std::atomic<double> PostingID{0};
    // The status of this host's last HTTP answer: 0 at program start and
    // never reset between runs; other hosts' requests leave it alone.
    std::atomic<int> LastResponseCode{0};
    // AccLinkRequestHeaders and AccLinkResponseHeaders.
    net::HeaderStore Headers;
};
AccScripterState &accScripter();
QString AccLinkRequestHeaders();
QString AccLinkResponseHeaders();

// A run refused because another accounting-link run is going.
class AccountingLinkBusyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A syntax check's fault, raised to the editor that asked.
class AccountingScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// clang-format off
inline const QString kAccountingLinkPosting = QStringLiteral("The accounting link is posting at the moment, please try again when it has finished");
// clang-format on

// Runs (SyntaxCheck: only loads) the program in Code, rewound first; Code
// stays the caller's. True when the run or the check completed. In run
// mode a load fault or the script's error is recorded for the batch and
// the answer is false; in syntax-check mode a load fault is raised as
// AccountingScriptError and a clean load shows "Syntax Check - OK". Raises
// AccountingLinkBusyError when another run is going, or when a caller
// other than the posting worker asks while the worker posts.
bool RunAccountingScript(const QString &ScriptName, QIODevice &Code, double PostingID, int BatchFileNumber,
                         bool SyntaxCheck);

// A ledger script's source compiled against this host's names: Compiled
// := the stored form LEDGERSCRIPT holds; the fault when it does not
// compile. Needs no database (the script editor's and the demo's tools).
std::optional<script::CompileError> CompileAccountingScript(const QString &Source, QByteArray &Compiled);

// One entry of the host's function table.
struct AccLinkFunction {
    QString Name;
    QString Declaration;
    // Empty for a general function that is not built.
    script::HostFunction Callback;
};
// The table, in registration order (acclinkfunctions.cpp).
const std::vector<AccLinkFunction> &AccLinkFunctionTable();

} // namespace scripting
