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

// The general host asks nothing during an automation call; a data screen
// or an edit view asks its user all the same.
bool questionsMuted()
{
    return AutomationCallLeavesOut();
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
// commit; a data screen's or an edit view's script always ends, so that it
// never runs on with an empty answer. Only the general host keeps a mark
// of the cancelled run.
script::Value questionResult(bool Answered, const QVariant &Answer, bool TerminateOnCancel)
{
    const bool screen = CalledByScreen();
    if (!Answered && (TerminateOnCancel || screen)) {
        if (!screen)
            scripter().RunCancelled = true;
        if (const ScriptHostContext *host = callingHostContext(); host && host->Engine)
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

// A TEXT question answered by ticking items: those of the comma list, or
// of the first column of the SQL.
script::Value askCheckListQuestion(QuestionArgs &a, bool FromSQL)
{
    if (questionsMuted())
        return script::Value();
    const QString items = textArg(a, 2);
    QVariant answer;
    const bool answered =
        AskScriptQuestion(askingHostKind(), textArg(a, 0), QStringLiteral("TEXT"), textArg(a, 1), answer,
                          FromSQL ? QString() : items, 0, false, QString(), true, FromSQL ? items : QString(),
                          askingForm());
    return questionResult(answered, answer, terminateArg(a, 3));
}

// A question answered through the pick list of a lookup number.
script::Value askLookupQuestion(const QString &Question, const QString &Explanation, int LookupNumber,
                                const QString &DefaultValue, bool Mandatory, bool TerminateOnCancel)
{
    QVariant answer;
    const bool answered = AskScriptQuestion(askingHostKind(), Question, QString(), Explanation, answer, QString(),
                                            LookupNumber, Mandatory, DefaultValue, false, QString(), askingForm());
    return questionResult(answered, answer, TerminateOnCancel);
}

script::Value askCatalogueLookupQuestion(QuestionArgs &a, bool Mandatory)
{
    if (questionsMuted())
        return script::Value();
    return askLookupQuestion(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)), textArg(a, 3), Mandatory,
                             terminateArg(a, 4));
}

// The script's own pick list (lookup 1149): its statement, title, result
// field and size become the lookup's settings before it is asked.
constexpr int kUserDefinedLookup = 1149;

int sizeArg(const QuestionArgs &Args, size_t Index, int Default)
{
    return Index < Args.size() && !Args[Index].isEmptyOrNull() ? int(Args[Index].toInteger()) : Default;
}

script::Value askUserDefinedLookupQuestion(QuestionArgs &a)
{
    if (questionsMuted())
        return script::Value();
    core::RunState &r = core::run();
    r.ScriptLookupSQL = textArg(a, 0);
    r.ScriptLookupCaption = textArg(a, 4);
    r.ScriptLookupResultField = textArg(a, 5);
    r.ScriptLookupHeight = sizeArg(a, 6, 320);
    r.ScriptLookupWidth = sizeArg(a, 7, 440);
    return askLookupQuestion(textArg(a, 1), textArg(a, 2), kUserDefinedLookup, textArg(a, 3), false,
                             terminateArg(a, 8));
}

} // namespace

void AddQuestionFunctions(FunctionTable &t)
{
    using script::Value;
    t.insert(QStringLiteral("AskQuestion"),
             [](const QString &, QuestionArgs &a) -> Value { return askPlainQuestion(a, false); });
    t.insert(QStringLiteral("AskMandatoryQuestion"),
             [](const QString &, QuestionArgs &a) -> Value { return askPlainQuestion(a, true); });
    t.insert(QStringLiteral("AskQuestionWithCheckList"),
             [](const QString &, QuestionArgs &a) -> Value { return askCheckListQuestion(a, false); });
    t.insert(QStringLiteral("AskQuestionWithDBCheckList"),
             [](const QString &, QuestionArgs &a) -> Value { return askCheckListQuestion(a, true); });
    t.insert(QStringLiteral("AskQuestionWithLookup"),
             [](const QString &, QuestionArgs &a) -> Value { return askCatalogueLookupQuestion(a, false); });
    t.insert(QStringLiteral("AskMandatoryQuestionWithLookup"),
             [](const QString &, QuestionArgs &a) -> Value { return askCatalogueLookupQuestion(a, true); });
    t.insert(QStringLiteral("AskQuestionWithUserDefinedLookup"),
             [](const QString &, QuestionArgs &a) -> Value { return askUserDefinedLookupQuestion(a); });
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
