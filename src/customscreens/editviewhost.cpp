#include "customscreens/editviewhost.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "customscreens/screenfunctions.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/interpreter.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/host/frmscriptqa.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace customscreens {

namespace {

std::function<void(script::Engine &)> &editViewClassLister()
{
    static std::function<void(script::Engine &)> lister;
    return lister;
}

} // namespace

void setEditViewClassLister(std::function<void(script::Engine &)> Lister)
{
    editViewClassLister() = std::move(Lister);
}

void InstallEditViewClassListing()
{
    // Until the edit view screen lists itself, its host does so on a form
    // of its own, with no datasets, as the screen would in class-list mode.
    scripting::setEditViewClassListing([] {
        const std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
        auto *host = new EditViewScriptHost(form.get(), nullptr, nullptr);
        host->SetUpScript(QString(), true);
    });
}

EditViewScriptHost::EditViewScriptHost(QWidget *Form, db::DataSet *Header, db::DataSet *Lines)
    : QObject(Form), Form(Form), qryMasterEntry_(Header), DC_1(Lines)
{
    setObjectName(QStringLiteral("EditViewScriptHost"));
    tblScript_ = new db::MemTable(this);
    tblScript_->setObjectName(QStringLiteral("tblScript_"));
    tblQA_ = scripting::CreateQuestionAnswerTable(this);
    ScriptTransProperties = new db::Transaction(&core::companyDatabase(), scripting::ScriptTransactionParams(), this);
    ScriptTransProperties->setObjectName(QStringLiteral("ScriptTransProperties"));
    KeyTimer = new QTimer(this);
    KeyTimer->setObjectName(QStringLiteral("KeyTimer"));
    KeyTimer->setSingleShot(true);

    Context.Kind = scripting::ScriptHostKind::EditView;
    Context.Engine = &CustomScripter;
    Context.Transaction = GetScriptTransaction();
    Context.QA = tblQA_;
    Context.NewRowValues = &NewRowValues;
    Context.WorkbookOwner = Form;
    Context.OwningForm = Form;
    Context.KeyTimer = KeyTimer;
    Context.TestTrace = false;
    Context.AutomationExceptions = false;
    Context.SetScriptVarBoolean = [this](const QString &Name, bool Value) { SetScriptVarBoolean(Name, Value); };
    GridViewRepository = scripting::GridViewRepositoryOf(&Context, true);
    TableView = GridViewRepository->TableView;
    Context.EntryGridView = TableView;
}

EditViewScriptHost::~EditViewScriptHost()
{
    KeyTimer->stop();
    scripting::ForgetQuestionHost(&Context);
    if (ScriptTransProperties->inTransaction()) {
        try {
            ScriptTransProperties->rollback();
        } catch (const std::exception &) {
            // The connection is gone, and with it what was not committed.
        }
    }
}

db::Transaction *EditViewScriptHost::GetScriptTransaction() const
{
    if (ScriptTransProperties->database())
        return ScriptTransProperties;
    return core::dmModule()->WriteTransaction;
}

void EditViewScriptHost::SetUpScript(const QString &ScriptText, bool ClassListMode)
{
    // 1. The shared global unit stays the parent; the engine starts empty.
    script::Engine &engine = CustomScripter;
    engine.clear();
    engine.setUnitSource([this](const QString &name) { return CustomScripterGetUnit(name); });
    engine.setFormatSettings(scripting::ScriptEngineFormats());
    // 2. A blank text stays empty; one neither plain nor enciphered leaves
    // the view without a script after its message.
    const bool blank = ScriptText.trimmed().isEmpty();
    const QString text = blank ? QString() : scripting::LoadScriptText(ScriptText).value_or(QString());
    engine.setText(text);
    // 3.
    ListConditionMarked = text.toUpper().contains(QLatin1String("LISTCONDITION("));
    // 4.
    scripting::RegisterHostConstants(engine);
    engine.registerVariable(QStringLiteral("REASKALLQUESTIONS"), QStringLiteral("Boolean"), script::Value(false));
    engine.registerVariable(QStringLiteral("REASKLASTQUESTION"), QStringLiteral("Boolean"), script::Value(false));
    engine.registerObject(QStringLiteral("DetailQuery"), qryMasterEntry_, QStringLiteral("TpFIBDataSet"));
    engine.registerObject(QStringLiteral("LinesQuery"), DC_1, QStringLiteral("TpFIBDataSet"));
    AssignEditViewScriptMethods(*this);
    if (RegisterViewFunctions)
        RegisterViewFunctions(engine);
    // The script's own queries work on the company's database.
    script::classlib::setScriptDatabase(&core::companyDatabase());
    // 5.
    if (ClassListMode) {
        if (editViewClassLister())
            editViewClassLister()(engine);
        else
            scripting::ScriptEditorLoadClasses(engine);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    const scripting::HostContextScope scope(&Context);
    if (const std::optional<script::CompileError> fault = engine.compile())
        throw std::runtime_error((fault->message() + QStringLiteral(" at ") + fault->positionText()).toStdString());
    const script::RunResult run = engine.run();
    if (run.status == script::RunResult::Status::Failed) {
        if (GetScriptTransaction()->inTransaction())
            GetScriptTransaction()->rollback();
        throw script::RuntimeError(run.message, run.position);
    }
    // A terminated run (a cancelled question) and an Abort end as a
    // completed one does.
    commitScriptWork();
}

void EditViewScriptHost::CallEvent(const QString &Name, const std::vector<script::Value> &Args)
{
    if (!CustomScripter.hasRoutine(Name))
        return;
    const scripting::HostContextScope scope(&Context);
    try {
        CustomScripter.callRoutine(Name, Args);
        // An Abort in the event stops the operation that raised it, quietly.
        if (!CustomScripter.running() && CustomScripter.lastCallAborted())
            throw db::Abort();
    } catch (const script::RuntimeError &error) {
        if (GetScriptTransaction()->inTransaction())
            GetScriptTransaction()->rollback();
        if (error.isAbort())
            throw db::Abort();
        throw;
    } catch (const script::TerminateSignal &) {
        // An event nested in a waiting call stopped the script (a cancelled
        // question): the waiting call stops at its next statement, as the
        // view's own run would.
        return;
    } catch (...) {
        if (GetScriptTransaction()->inTransaction())
            GetScriptTransaction()->rollback();
        throw;
    }
    commitScriptWork();
}

void EditViewScriptHost::commitScriptWork()
{
    // An event nested in a waiting script call leaves the transaction to
    // the call that waits.
    if (CustomScripter.running())
        return;
    if (GetScriptTransaction()->inTransaction())
        GetScriptTransaction()->commit();
}

QString EditViewScriptHost::CustomScripterGetUnit(const QString &UnitName)
{
    return scripting::ResolveScriptUnit(UnitName);
}

void EditViewScriptHost::SetScriptVarBoolean(const QString &Name, bool Value)
{
    if (!CustomScripter.value(Name).isUnassigned())
        CustomScripter.setValue(Name, script::Value(Value));
}

} // namespace customscreens
