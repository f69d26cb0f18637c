#pragma once
// The questions a script asks, one growing grid of them: each question is
// a new row, the script waits until it is answered or the form is
// cancelled, earlier rows stay visible and locked, and the user may ask for
// the last or all questions again. At the end of the run the rows become
// the host's answer table, from which custom products keep them with the
// order line.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QPushButton;
class QTableWidget;

namespace db {
class MemTable;
}

namespace scripting {

struct ScriptHostContext;

// Who asked: the general host, a custom data screen or an edit view.
enum class QAHostKind { General = 0, DataScreen = 1, EditView = 2 };

class TfrmScriptQA : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScriptQA(QWidget *parent = nullptr);

    // QAGrid's table view: Question, Answer, Explanation.
    QTableWidget *DBView = nullptr;
    QPushButton *btnAnswer = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReAskAll = nullptr;
    QPushButton *btnReAskLast = nullptr;

    // The current (last) row's answer editor; null when there is none.
    QWidget *AnswerEditor() const;

    void btnAnswerClick();
    void btnReAskAllClick();
    void btnReAskLastClick();

    // A new row for the current question, its editor focused.
    void AppendQuestionRow(const QString &Question, const QString &Answer, const QString &Explanation);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void installAnswerEditor(int Row, const QString &Answer);
    QVariant editorValue() const;
    void lockRow(int Row, const QString &Text);
    void fitColumns();
};

// The open question form, or null.
TfrmScriptQA *scriptQAForm();

// Asks one question and waits for it; true when it was answered, false
// when the form was closed. Answer takes the answer either way.
bool AskScriptQuestion(QAHostKind HostKind, const QString &Question, const QString &QuestionType,
                       const QString &Explanation, QVariant &Answer, const QString &ValueList, int LookupNumber,
                       bool Mandatory, const QString &DefaultValue, bool CheckList, const QString &CheckListSQL,
                       QWidget *EditViewForm = nullptr);
// A number within limits (the limits themselves accepted).
bool AskNumericRangeQuestion(QAHostKind HostKind, const QString &Question, const QString &QuestionType,
                             const QString &Explanation, QVariant &Answer, double Minimum, double Maximum,
                             const QVariant &DefaultValue, double Increment, QWidget *EditViewForm = nullptr);
// The form's rows into the answer table (emptied first), then the form
// closed; nothing when no form is open.
void FinishScriptQuestions(db::MemTable &AnswerTable);
// A host going away: the form's re-ask buttons no longer reach it.
void ForgetQuestionHost(const ScriptHostContext *Context);

// The form's messages.
inline const QString kQAPickFromList = QStringLiteral("A value must be selected from the drop down list");
inline const QString kQAMustAnswer = QStringLiteral("You must Answer this Question");
inline const QString kQAGreaterThan = QStringLiteral("Sorry - This value must be greater than ");
inline const QString kQALessThan = QStringLiteral("Sorry - This value must be less than ");
inline const QString kQAIncrements = QStringLiteral("Sorry - This value must be in increments of ");

} // namespace scripting
