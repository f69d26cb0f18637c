// The script functions that ask the user questions: each question is a row
// of the one question form of the run, and the answers end in the host's
// answer table when the questions finish.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"
#include "scripting/host/frmscriptqa.h"

#include "core/runstate.h"

namespace scripting {

namespace {

using QuestionArgs = std::vector<script::Value>;

// Nobody answers during an automation call (the screens' hosts ask all
// the same: their scripts never run inside one).
bool questionsMuted()
{
    const ScriptHostContext *host = callingHostContext();
    return core::run().AutomationCallActive && (!host || host->AutomationExceptions);
}

// The question form tells the hosts apart by the kind of the one asking.
QAHostKind askingHostKind()
{
    const ScriptHostContext *host = callingHostContext();
    return host ? QAHostKind(int(host->Kind)) : QAHostKind::General;
}

QWidget *askingForm()
{
    const ScriptHostContext *host = callingHostContext();
    return host ? host->OwningForm : nullptr;
}

// A question left unanswered ends the script when it asks so, without
// commit.
script::Value questionResult(bool Answered, const QVariant &Answer, bool TerminateOnCancel)
{
    if (!Answered && TerminateOnCancel) {
        scripter().RunCancelled = true;
        if (const ScriptHostContext *host = callingHostContext())
            host->Engine->requestTerminate();
    }
    if (Answer.typeId() == QMetaType::QDate)
        return script::Value::dateTime(script::dateTimeToDays(QDateTime(Answer.toDate(), QTime())));
    return script::Value::fromVariant(Answer);
}

bool terminateArg(const QuestionArgs &Args, size_t Index)
{
    return Index >= Args.size() || Args[Index].isEmptyOrNull() || Args[Index].toBoolean();
}

script::Value askPlainQuestion(QuestionArgs &a, bool Mandatory)
{
    if (questionsMuted())
        return script::Value();
    QString type = textArg(a, 1);
    if (a.size() < 2)
        type = QStringLiteral("TEXT");
    QVariant answer;
    const bool answered = AskScriptQuestion(askingHostKind(), textArg(a, 0), type, textArg(a, 2), answer,
                                            textArg(a, 3), 0, Mandatory, textArg(a, 4), false, QString(),
                                            askingForm());
    return questionResult(answered, answer, terminateArg(a, 5));
}

} // namespace

void AddQuestionFunctions(FunctionTable &t)
{
    using script::Value;
    t.insert(QStringLiteral("AskQuestion"),
             [](const QString &, QuestionArgs &a) -> Value { return askPlainQuestion(a, false); });
    t.insert(QStringLiteral("AskMandatoryQuestion"),
             [](const QString &, QuestionArgs &a) -> Value { return askPlainQuestion(a, true); });
    t.insert(QStringLiteral("AskQuestionNumericRange"), [](const QString &, QuestionArgs &a) -> Value {
        if (questionsMuted())
            return Value();
        QVariant fallback;
        if (a.size() > 6 && !a[6].isEmptyOrNull())
            fallback = a[6].toDouble();
        QVariant answer;
        const bool answered =
            AskNumericRangeQuestion(askingHostKind(), textArg(a, 0), textArg(a, 1), textArg(a, 2), answer,
                                    doubleArg(a, 3), doubleArg(a, 4), fallback, doubleArg(a, 5),
                                    askingForm());
        return questionResult(answered, answer, terminateArg(a, 7));
    });
    t.insert(QStringLiteral("FinishQuestions"), [](const QString &, QuestionArgs &) -> Value {
        const ScriptHostContext *host = callingHostContext();
        if (host && host->QA && scriptQAForm() && !questionsMuted())
            FinishScriptQuestions(*host->QA);
        return Value();
    });
}

} // namespace scripting
