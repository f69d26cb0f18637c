/*
 * Runs a custom-product rules script for one order line and hands the price, quantity, codes,
 * description and notes it settles on back to the caller. Inputs are registered in the script
 * engine under fixed names, the program is compiled and run, and the results are read back under
 * the same names. A process-wide host pointer marks the run in progress, and one static record
 * beside it holds the run's mode, trace and bill header keys, which the small query functions
 * consult. Once the script ends, trace, screen parameters, compile fault and question answers are
 * dealt with in that order, while the host still exists.
 */
#include "customproductrun.h"

#include "host/dmscripter.h"
#include "host/frmcustomproducts.h"
#include "host/frmscriptqa.h"
#include "host/keyconstants.h"

#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QSet>

#include <memory>

namespace scripting {

namespace {

// The state of the one custom-product run there can be at a time.
struct CustomProductState {
    // Chooses the answers table: JOBBOMQUESTIONS when set, SALESBOMQUESTIONS otherwise.
    bool JobOrder = false;
    // Set when the caller passes a list for test output; trace lines are kept only then, and the
    // answers are not stored.
    bool Test = false;
    // Starts true and is cleared by a compile fault or an exception. A cancelled or terminated
    // script clears only Succeeded, so its screen parameters and answers still go through.
    bool SaveAnswers = false;
    QStringList Trace;
    // The line and item of each bill header the run has written.
    QSet<QString> BillHeaders;
};

// Built at the first call and kept until the program ends, so a run has to reset the fields
// itself.
CustomProductState &customProduct()
{
    static CustomProductState state;
    return state;
}

// The rules script as the engine reads it: a plain script as written, an
// enciphered one deciphered. A text that is neither is said so and run as
// written, which fails at its first line.
QString customProductScriptText(const QString &Text)
{
    // "END." in any letter case, anywhere in the text, marks a plain script: one closing with
    // "end." is returned untouched, outer blanks included.
    if (Text.toUpper().contains(QLatin1String("END.")))
        return Text;
    // Blanks and line ends around the stored text are dropped before it is tested and deciphered.
    const QString stored = Text.trimmed();
    if (!crypto::isEnciphered(stored)) {
        core::ShowMessageDialog(kInvalidEncryptedScript, core::MsgKind::Information, ui::BtnOK);
        return Text;
    }
    return core::DecryptString(stored, kScriptTextCipherKey);
}

// The names here are a contract with the scripts and with the read-back after the run, so a rename
// must be made in both places. What the run reads back as a result is registered as a variable.
// The order number and the line id each go in under two names.
void declareCustomProductValues(TDMScripter &Host, const QString &OrderNumber, const QString &Customer,
                                const QString &CodeType, const QString &Code, const QString &Description,
                                double Quantity, double LineId, const QString &LineNotes)
{
    const core::RunState &r = core::run();
    script::Engine &e = Host.CustomScripter;
    const QString str = QStringLiteral("String");
    const QString boolean = QStringLiteral("Boolean");
    const QString integer = QStringLiteral("Integer");
    const QString real = QStringLiteral("Double");
    RegisterHostConstants(e);
    e.registerConstant(QStringLiteral("WORKFLOWCLICKEDID"), integer, script::Value(r.WorkflowObjectClicked));
    e.registerVariable(QStringLiteral("REASKALLQUESTIONS"), boolean, script::Value(false));
    e.registerVariable(QStringLiteral("REASKLASTQUESTION"), boolean, script::Value(false));
    e.registerVariable(QStringLiteral("WORKFLOWREFRESHMINUTES"), integer, script::Value(0));
    e.registerConstant(QStringLiteral("CUSTOMPRODUCTCUSTOMER"), str, script::Value(Customer));
    e.registerVariable(QStringLiteral("CUSTOMPRODUCTCODETYPE"), str, script::Value(CodeType));
    e.registerVariable(QStringLiteral("CUSTOMPRODUCTCODE"), str, script::Value(Code));
    e.registerVariable(QStringLiteral("CUSTOMLINENOTES"), str, script::Value(LineNotes));
    e.registerConstant(QStringLiteral("CUSTOMSALESORDERNUMBER"), str, script::Value(OrderNumber));
    e.registerConstant(QStringLiteral("CUSTOMSALESLINEID"), real, script::Value(LineId));
    e.registerConstant(QStringLiteral("CUSTOMSORDERNUMBER"), str, script::Value(OrderNumber));
    e.registerConstant(QStringLiteral("CUSTOMORDERLINEID"), real, script::Value(LineId));
    e.registerVariable(QStringLiteral("CUSTOMPRODUCTDESCRIPTION"), str, script::Value(Description));
    e.registerVariable(QStringLiteral("LINEQTY"), real, script::Value(Quantity));
    // A script that never sets a price therefore gives 0.
    e.registerVariable(QStringLiteral("LINEUNITPRICE"), real, script::Value(0.0));
}

// A variable that is empty or null reads as an empty string; scriptNumber likewise gives 0.
QString scriptText(const TDMScripter &Host, const char *Name)
{
    const script::Value v = Host.GetScriptVariable(QLatin1String(Name));
    return v.isEmptyOrNull() ? QString() : v.toText();
}

double scriptNumber(const TDMScripter &Host, const char *Name)
{
    const script::Value v = Host.GetScriptVariable(QLatin1String(Name));
    return v.isEmptyOrNull() ? 0.0 : v.toDouble();
}

} // namespace

bool IsJobOrderRun()
{
    return customProduct().JobOrder;
}

bool IsCustomProductTestRun()
{
    return customProduct().Test;
}

bool FirstBillHeaderOfRun(qint64 LineKey, const QString &ItemCode)
{
    const QString key = QString::number(LineKey) + QLatin1Char('\n') + ItemCode;
    QSet<QString> &written = customProduct().BillHeaders;
    if (written.contains(key))
        return false;
    written.insert(key);
    return true;
}

void AppendCustomProductTrace(const QString &Line)
{
    if (customProduct().Test)
        customProduct().Trace << Line;
}

// Name F with arguments 1 and 2 and outcome "= 3" is traced as "Function F( 1, 2 ) = 3".
void TraceCustomProductCall(const QString &Name, const QStringList &Arguments, const QString &Outcome)
{
    AppendCustomProductTrace(QStringLiteral("Function ") + Name + QStringLiteral("( ")
                             + Arguments.join(QStringLiteral(", ")) + QStringLiteral(" ) ") + Outcome);
}

// Writes one row for each question of the run, or nothing when the table is closed or empty. The
// host's variables and the job order flag must still be in place. If a row fails, those before it
// stay stored and the exception goes to the caller.
void SaveCustomProductAnswers(TDMScripter &Host)
{
    db::MemTable &qa = *Host.tblQA_;
    if (!qa.isActive() || qa.isEmpty())
        return;
    const bool job = IsJobOrderRun();
    // Both statements use the same parameter names, so the loop below serves either table.
    const QString sql = job ? QStringLiteral("insert into JOBBOMQUESTIONS (ITEMCODE, QUESTIONTEXT, ANSWERVALUE, "
                                             "JOBLINESYSUNIQUEID) values (:ITEMCODE, :QUESTION, :ANSWER, :LINE)")
                            : QStringLiteral("insert into SALESBOMQUESTIONS (ITEMCODE, QUESTIONTEXT, ANSWERVALUE, "
                                             "SALESLINESYSUNIQUEID) values (:ITEMCODE, :QUESTION, :ANSWER, :LINE)");
    // Read after the script has run: if it changed the code, the answers are filed under the new
    // one.
    const QString item = scriptText(Host, "CUSTOMPRODUCTCODE");
    const qint64 line = qint64(scriptNumber(Host, "CUSTOMSALESLINEID"));
    db::Database &database = core::companyDatabase();
    for (qa.first(); !qa.eof(); qa.next()) {
        // Each answer commits on its own.
        db::Transaction trans(&database, db::TransactionParams::write());
        db::Query st(&database, sql, &trans);
        st.setParam(QStringLiteral("ITEMCODE"), item);
        st.setParam(QStringLiteral("QUESTION"), qa.fieldByName(QStringLiteral("Question")).asString());
        st.setParam(QStringLiteral("ANSWER"), qa.fieldByName(QStringLiteral("Answer")).asString());
        st.setParam(QStringLiteral("LINE"), line);
        st.execute();
        trans.commit();
    }
}

// Returns the unit price, or 0 when the script does not compile or fails. If a run is already
// going at entry, the answer is 0 and the reference parameters stay as they came.
double RunSalesCustomProductScript(bool &Succeeded, const QString &OrderNumber, const QString &Customer,
                                   QString &CodeType, QString &Code, QString &Description, double &Quantity,
                                   double LineId, const QString &ScriptText, QString &LineNotes,
                                   QStringList *TestOutput, bool JobOrder, bool LoadClasses)
{
    ScripterState &s = scripter();
    // 1.
    if (s.Host.load())
        return 0;
    // 2. A deciphering failure other than a text that is not enciphered
    // reaches the caller before anything starts.
    const QString text = customProductScriptText(ScriptText);
    // 3.
    CustomProductState &cp = customProduct();
    cp.JobOrder = JobOrder;
    Succeeded = true;
    cp.SaveAnswers = true;
    cp.Test = TestOutput != nullptr;
    cp.Trace.clear();
    cp.BillHeaders.clear();
    auto host = std::make_unique<TDMScripter>();
    TDMScripter *expected = nullptr;
    // The load at the top is only an early way out; this exchange claims the slot, so of two
    // callers arriving together just one gets it.
    if (!s.Host.compare_exchange_strong(expected, host.get()))
        return 0;
    double price = 0;
    std::optional<script::CompileError> compileError;
    bool engineReturned = false;
    try {
        // 4-5.
        host->ClearEngine();
        host->CustomScripter.setText(text);
        declareCustomProductValues(*host, OrderNumber, Customer, CodeType, Code, Description, Quantity, LineId,
                                   LineNotes);
        DeclareKeyConstants(host->CustomScripter, host->KeyList);
        host->AssignScriptMethods(true);
        // 6.
        if (LoadClasses)
            if (TfrmCustomProducts *screen = frmCustomProducts())
                screen->LoadClasses(host->CustomScripter);
        // 7.
        s.RunCancelled = false;
        // Compiled after the registrations, since the script refers to those names. A fault is
        // returned, not thrown: it is kept and shown further down, and the caller's values stay
        // unchanged.
        compileError = host->CustomScripter.compile();
        if (compileError) {
            Succeeded = false;
            cp.SaveAnswers = false;
        } else {
            // Failed and Aborted become an exception, which skips the read-back. Terminated does
            // not: the values are still read, with Succeeded false.
            const script::RunResult run = host->CustomScripter.run();
            if (run.status == script::RunResult::Status::Failed || run.status == script::RunResult::Status::Aborted)
                throw script::RuntimeError(run.message, run.position);
            // Set ahead of the read-back, so an exception from one of the reads below makes the
            // handler roll back TempTrans if it is still open.
            engineReturned = true;
            if (s.RunCancelled || run.status == script::RunResult::Status::Terminated)
                Succeeded = false;
            // 8.
            price = scriptNumber(*host, "LINEUNITPRICE");
            Quantity = scriptNumber(*host, "LINEQTY");
            Description = scriptText(*host, "CUSTOMPRODUCTDESCRIPTION");
            CodeType = scriptText(*host, "CUSTOMPRODUCTCODETYPE");
            Code = scriptText(*host, "CUSTOMPRODUCTCODE");
            LineNotes = scriptText(*host, "CUSTOMLINENOTES");
        }
    } catch (const std::exception &e) {
        // 9.
        cp.SaveAnswers = false;
        if (engineReturned && host->TempTrans->inTransaction()) {
            try {
                host->TempTrans->rollback();
            } catch (const std::exception &) {
                // The failure said below is the one that matters.
            }
        }
        Succeeded = false;
        price = 0;
        const auto *runtime = dynamic_cast<const script::RuntimeError *>(&e);
        core::ShowMessageDialog(QStringLiteral("Script Failed: ")
                                    + (runtime ? runtime->message() : QString::fromUtf8(e.what())),
                                core::MsgKind::Error, ui::BtnOK);
    }
    // 10.
    if (TestOutput)
        *TestOutput << cp.Trace;
    // 11.
    QStringList &parameters = core::run().ScriptScreenParameters;
    if (cp.SaveAnswers && !parameters.isEmpty()) {
        if (QWidget *screen = core::activeForm()) {
            // Joined and cleared before they are applied, so the same parameters are not applied
            // twice. Without an active form they stay in the list.
            const QString joined = parameters.join(QLatin1Char('\n'));
            parameters.clear();
            common::ApplyScreenParameters(joined, screen);
        }
    }
    // 12.
    if (compileError)
        core::ShowMessageDialog(compileError->message() + QStringLiteral(" at ") + compileError->positionText(),
                                core::MsgKind::Error, ui::BtnOK);
    // The question form is finished before the answers are stored. An exception here is shown, but
    // price and Succeeded keep what the run gave them.
    try {
        if (scriptQAForm())
            FinishScriptQuestions(*host->tblQA_);
        // A test run has no order line to keep its answers with.
        if (cp.SaveAnswers && !cp.Test)
            SaveCustomProductAnswers(*host);
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QStringLiteral("Script Failed: ") + QString::fromUtf8(e.what()), core::MsgKind::Error,
                                ui::BtnOK);
    }
    cp.Test = false;
    cp.Trace.clear();
    cp.BillHeaders.clear();
    // Reset only now because SaveCustomProductAnswers still needed it to pick the table.
    cp.JobOrder = false;
    // The script saw this id as WORKFLOWCLICKEDID; clearing it keeps a click from carrying over to
    // the next run.
    core::run().WorkflowObjectClicked = -1;
    // Emptied before the host is destroyed, so the shared pointer never refers to a deleted
    // object.
    s.Host.store(nullptr);
    host.reset();
    // 13.
    return price;
}

} // namespace scripting
