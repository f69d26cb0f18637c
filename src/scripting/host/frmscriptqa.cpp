/*
 * Asks the user a script's questions one at a time in a floating grid and holds the script until
 * each is answered or the form is closed. The Ask functions fill one shared state, add a row whose
 * editor suits the question, then run an event loop until a button or the close handler sets a
 * flag. The state must be complete before the row is added, because the editor choice and the
 * answer checks read it. An accepted answer is frozen as text in its row, so the last row holds
 * the waiting question. At the end the rows are copied to an answer table and the form is closed,
 * which also deletes it.
 */
#include "frmscriptqa.h"
#include "dmscripter.h"

#include "common/lookupeditors.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/calcedit.h"
#include "platform/ui/grideditors.h"
#include "platform/script/interpreter.h"
#include "platform/script/value.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <limits>

namespace scripting {

namespace {

// The grid's columns.
enum QAColumn { DBViewQuestion = 0, DBViewAnswer = 1, DBViewFullExplanation = 2 };

// One set for the program: one question form exists at a time.
struct QuestionState {
    // Goes null by itself when the form is closed, since the form deletes itself on close;
    // addQuestionRow and waitForAnswer rely on that.
    QPointer<TfrmScriptQA> Form;
    int QuestionCount = 0;
    QString QuestionType;
    QStringList ValueList;
    int DefaultIndex = 0;
    QString DefaultAnswer;
    // Zero means no lookup, so installAnswerEditor moves on to the other editors.
    int LookupNumber = 0;
    bool Mandatory = false;
    bool CheckList = false;
    bool Range = false;
    // The check-list editor's items for the current question.
    QStringList CheckListItems;
    // Read while Range is set. Both bounds are allowed values, and an Increment of 0 turns the
    // step check off.
    double Minimum = 0, Maximum = 0, Increment = 0;
    QAHostKind HostKind = QAHostKind::General;
    QPointer<QWidget> EditViewForm;
    // The host whose script asked the last question: its re-ask marks are
    // the ones the buttons set.
    const ScriptHostContext *Asker = nullptr;
    // Either flag ends the loop in waitForAnswer, and Answered is what the script gets back as the
    // result.
    bool Answered = false;
    bool Cancelled = false;
    // Set while btnReAskAllClick borrows btnAnswerClick: the row is closed with whatever it holds
    // and no check may refuse it.
    bool ReAsking = false;
    // Indexes of the answered rows as text, in the order answered. They match the grid because
    // rows are added at the end and taken off the end.
    QStringList AnsweredRows;
    QVariant Answer;
};

// Built on the first call and kept for the rest of the run, so values of the previous question
// persist until an Ask function overwrites them.
QuestionState &qa()
{
    static QuestionState state;
    return state;
}

bool isType(const char *Name)
{
    return qa().QuestionType.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// Judged by text, so 0 and false count as answers: an unticked check box satisfies a mandatory
// question, while spaces alone do not.
bool isBlankAnswer(const QVariant &Answer)
{
    return !Answer.isValid() || Answer.isNull() || Answer.toString().trimmed().isEmpty();
}

// The empty answer of the current question's type.
QVariant emptyAnswer()
{
    // Gives the script a value of the type it asked for instead of a null. NUMERIC and types not
    // listed here get an empty string.
    if (isType("INTEGER"))
        return qint64(0);
    if (isType("DOUBLE"))
        return 0.0;
    if (isType("BOOLEAN"))
        return false;
    if (isType("DATE"))
        return QDate(1899, 12, 30);
    return QString();
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. Values from 1e15 up
// come out in exponent form.
QString userNumber(double Value)
{
    QString text = QString::number(Value, 'g', 15);
    const QChar separator = core::run().RunFormatSettings.decimalSeparator;
    if (!separator.isNull())
        text.replace(QLatin1Char('.'), separator);
    return text;
}

// Reverse of userNumber: with a comma as separator both "2,5" and "2.5" give 2.5. Thousands
// separators are not accepted, and a blank text sets ok to false and returns 0.
double userToDouble(const QString &Text, bool *ok)
{
    QString text = Text.trimmed();
    const QChar separator = core::run().RunFormatSettings.decimalSeparator;
    if (!separator.isNull() && separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text.toDouble(ok);
}

// The date editor, the default answer, the frozen row and the value-list conversion share this
// format, so a date written by one can be read by another.
QString userDateFormat()
{
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    return format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format;
}

// A value-list answer as the question's type; a text that does not convert
// fails into the script.
QVariant convertListAnswer(const QVariant &Answer)
{
    // Used for value lists, whose items are plain text: for an INTEGER question "3" becomes 3,
    // while "3.5" reaches the throw at the end.
    const QString text = Answer.toString().trimmed();
    bool ok = true;
    if (isType("INTEGER")) {
        const qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
    } else if (isType("DOUBLE")) {
        const double v = userToDouble(text, &ok);
        if (ok)
            return v;
    } else if (isType("BOOLEAN")) {
        // Accepts true and false in any case, or 1 and 0. Other words, such as "yes", are refused.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        ok = false;
    } else if (isType("DATE")) {
        const QDate d = QDate::fromString(text, userDateFormat());
        if (d.isValid())
            return d;
        ok = false;
    } else {
        // Other types keep the chosen item as it is, including spaces around it.
        return Answer;
    }
    throw script::RuntimeError(QStringLiteral("'%1' is not a valid %2 value").arg(text, qa().QuestionType));
}

// The script's text of the host that asked, for the re-ask marks.
QString askingScriptText()
{
    // Without a host or engine the text is empty, which leaves both re-ask buttons hidden on a new
    // form.
    const ScriptHostContext *host = qa().Asker;
    return host && host->Engine ? host->Engine->scriptText() : QString();
}

// Written exactly so, as the script assigns the variable.
bool assignsReAskAll(const QString &Text)
{
    // The search is case-sensitive and allows at most one space before the sign:
    // "REASKALLQUESTIONS :=" is found, the same name in lower case or with two spaces is not. A
    // comparison with "=" matches as well as an assignment.
    return Text.contains(QLatin1String("REASKALLQUESTIONS=")) || Text.contains(QLatin1String("REASKALLQUESTIONS:="))
           || Text.contains(QLatin1String("REASKALLQUESTIONS =")) || Text.contains(QLatin1String("REASKALLQUESTIONS :="));
}

bool assignsReAskLast(const QString &Text)
{
    return Text.contains(QLatin1String("REASKLASTQUESTION=")) || Text.contains(QLatin1String("REASKLASTQUESTION:="))
           || Text.contains(QLatin1String("REASKLASTQUESTION =")) || Text.contains(QLatin1String("REASKLASTQUESTION :="));
}

// Tells the script which re-ask button was pressed. What is asked again is up to the script, which
// resumes once the wait ends.
void setAskingScriptFlag(const QString &Name)
{
    const ScriptHostContext *host = qa().Asker;
    if (host && host->SetScriptVarBoolean)
        host->SetScriptVarBoolean(Name, true);
}

// A question asked while a modal window is up (a data screen or an edit
// view waiting in its own loop, the data-entry form in a cell event) would
// be blocked by that window: for the question the form belongs to it.
void keepAnswerable(TfrmScriptQA *Form)
{
    // The native window exists once the form has been shown, so this must run after show().
    QWindow *window = Form->windowHandle();
    if (!window)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // With no other modal window the owner is null, which also clears the link left by an earlier
    // question whose modal window has since closed.
    QWindow *owner = modal && modal != Form ? modal->windowHandle() : nullptr;
    if (window->transientParent() != owner)
        window->setTransientParent(owner);
}

// Shows the new row: the form created on the first question, else a row
// appended to the open one.
void addQuestionRow(const QString &Question, const QString &Answer, const QString &Explanation)
{
    // Expects the question's type, lists, lookup and range to be in the state already, because
    // AppendQuestionRow picks the editor from them.
    QuestionState &s = qa();
    if (!s.Form || !common::BringFormToFront(s.Form)) {
        auto *form = new TfrmScriptQA();
        common::PrepareScreen(form);
        s.Form = form;
        s.QuestionCount = 0;
        s.AnsweredRows.clear();
        // Decided once, when the form is created, from the script that asks the first question.
        // Later questions on the same form keep the same buttons.
        const QString text = askingScriptText();
        form->btnReAskAll->setVisible(assignsReAskAll(text));
        form->btnReAskLast->setVisible(assignsReAskLast(text));
        form->show();
    }
    // Repeated for each question, as a different modal window may be up than at the previous one.
    keepAnswerable(s.Form);
    ++s.QuestionCount;
    s.Form->AppendQuestionRow(Question, Answer, Explanation);
}

// Keeps the script's call on the stack while the program goes on handling events. The flags are
// cleared first, otherwise the previous question's result would end this wait at once.
bool waitForAnswer(QVariant &Answer)
{
    QuestionState &s = qa();
    s.Answered = false;
    s.Cancelled = false;
    while (!s.Answered && !s.Cancelled) {
        // A form freed by other code without closing ends the wait as a cancel.
        if (!s.Form) {
            s.Cancelled = true;
            break;
        }
        // Sleeps until there is something to handle, so waiting does not keep the processor busy;
        // the flags are tested again after each batch of events.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    // Handed over after a cancel too: closeEvent stores what the editor held, so the caller must
    // look at the result and not just at Answer.
    Answer = s.Answer;
    return s.Answered;
}

} // namespace

TfrmScriptQA *scriptQAForm()
{
    return qa().Form.data();
}

TfrmScriptQA::TfrmScriptQA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScriptQA"));
    setWindowTitle(QStringLiteral("Custom Questions & Answers"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Closing destroys the form, so code that keeps a pointer to it across event processing needs
    // a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets the user work in other windows while a question waits.
    setModal(false);
    setMinimumSize(700, 450);
    resize(700, 450);

    DBView = new QTableWidget(0, 3, this);
    DBView->setObjectName(QStringLiteral("DBView"));
    DBView->setHorizontalHeaderLabels(
        {QStringLiteral("Question"), QStringLiteral("Answer"), QStringLiteral("Explanation")});
    // The order of the rows carries meaning: the last one is the waiting question, and
    // AnsweredRows stores positions.
    DBView->setSortingEnabled(false);
    DBView->horizontalHeader()->setSectionsMovable(false);
    DBView->setSelectionMode(QAbstractItemView::SingleSelection);
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setWordWrap(true);
    // Lets eventFilter see Enter while the grid itself has the focus, not just an answer editor.
    DBView->installEventFilter(this);

    btnAnswer = new QPushButton(QStringLiteral("&Answer"), this);
    btnAnswer->setObjectName(QStringLiteral("btnAnswer"));
    btnAnswer->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnReAskAll = new QPushButton(QStringLiteral("Answer all questions again"), this);
    btnReAskAll->setObjectName(QStringLiteral("btnReAskAll"));
    btnReAskLast = new QPushButton(QStringLiteral("Answer last question again"), this);
    btnReAskLast->setObjectName(QStringLiteral("btnReAskLast"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnReAskAll);
    buttons->addWidget(btnReAskLast);
    buttons->addStretch();
    buttons->addWidget(btnAnswer);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBView);
    layout->addLayout(buttons);

    connect(btnAnswer, &QPushButton::clicked, this, &TfrmScriptQA::btnAnswerClick);
    // Cancel takes the same path as the window's close button, so closeEvent is the one place that
    // ends the wait as cancelled.
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(btnReAskAll, &QPushButton::clicked, this, &TfrmScriptQA::btnReAskAllClick);
    connect(btnReAskLast, &QPushButton::clicked, this, &TfrmScriptQA::btnReAskLastClick);
}

// Null when the grid is empty or the last row has been locked. The other methods take that as "no
// question is waiting".
QWidget *TfrmScriptQA::AnswerEditor() const
{
    const int row = DBView->rowCount() - 1;
    return row < 0 ? nullptr : DBView->cellWidget(row, DBViewAnswer);
}

void TfrmScriptQA::AppendQuestionRow(const QString &Question, const QString &Answer, const QString &Explanation)
{
    const int row = DBView->rowCount();
    DBView->insertRow(row);
    auto readOnly = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    DBView->setItem(row, DBViewQuestion, readOnly(Question));
    // The empty item sits beneath the editor. lockRow writes the answer into it and
    // FinishScriptQuestions reads it, and both use it without a null check.
    DBView->setItem(row, DBViewAnswer, readOnly(QString()));
    DBView->setItem(row, DBViewFullExplanation, readOnly(Explanation));
    installAnswerEditor(row, Answer);
    fitColumns();
    DBView->setCurrentCell(row, DBViewAnswer);
    if (QWidget *editor = AnswerEditor())
        editor->setFocus();
}

// The order of the tests sets the priority: value list, lookup, check list, then the editor of the
// type. Range questions skip the spin box, check box and date editor, so their number is typed in
// a calculator or line edit.
void TfrmScriptQA::installAnswerEditor(int Row, const QString &Answer)
{
    const QuestionState &s = qa();
    QWidget *editor = nullptr;
    if (!s.ValueList.isEmpty()) {
        auto *combo = new QComboBox;
        combo->setEditable(false);
        combo->addItems(s.ValueList);
        // Without a default, or with one that is not in the list, nothing is selected, so the user
        // has to pick before the answer is taken.
        combo->setCurrentIndex(Answer.isEmpty() ? -1 : combo->findText(Answer));
        editor = combo;
    } else if (s.LookupNumber != 0) {
        // The pick list of the lookup number, from its button or F3; a typed
        // code is checked as every lookup field checks it, and a refused one
        // stays selected to be mended.
        auto *lookup = new ui::TButtonEdit;
        lookup->setRepositoryItem(core::kEditOneButtonLookup);
        lookup->setTag(s.LookupNumber);
        lookup->pressF3 = true;
        lookup->setProperty(common::kKeepsRefusedText, true);
        lookup->setText(Answer);
        editor = lookup;
    } else if (s.CheckList) {
        auto *check = new ui::TCheckComboBox;
        check->repositoryName = core::kStdCheckComboProperties;
        check->delimiter = QStringLiteral(",");
        check->setCheckItems(s.CheckListItems);
        // A new row starts without ticks: the answer of the row before is
        // no answer to this one.
        check->setEditValue(Answer.isEmpty() ? QVariant() : QVariant(Answer));
        editor = check;
    } else if (!s.Range && isType("INTEGER")) {
        auto *spin = new QSpinBox;
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setValue(Answer.toInt());
        // Empties the text although the value underneath is 0, so that editorValue can tell
        // "nothing entered" from an entered 0.
        if (Answer.isEmpty())
            spin->clear();
        editor = spin;
    } else if (!s.Range && isType("BOOLEAN")) {
        auto *check = new QCheckBox;
        check->setChecked(Answer.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        editor = check;
    } else if (!s.Range && isType("DATE")) {
        auto *date = new QDateEdit;
        date->setCalendarPopup(true);
        date->setDisplayFormat(userDateFormat());
        const QDate d = QDate::fromString(Answer, userDateFormat());
        // A missing or unreadable default shows today's date, and that date is the answer if the
        // user just confirms.
        date->setDate(d.isValid() ? d : QDate::currentDate());
        editor = date;
    } else if (isType("DOUBLE")) {
        auto *calc = new ui::TCalcEdit;
        // Typed and read back with the separator the answer is read with.
        const QChar separator = core::run().RunFormatSettings.decimalSeparator;
        calc->setDecimalSeparator(separator.isNull() ? QLatin1Char('.') : separator);
        calc->setText(Answer);
        editor = calc;
    } else {
        auto *edit = new QLineEdit(Answer);
        if (isType("NUMERIC") || (s.Range && isType("INTEGER")))
            edit->setValidator(new QDoubleValidator(edit));
        editor = edit;
    }
    editor->setObjectName(QStringLiteral("AnswerEditor"));
    editor->installEventFilter(this);
    // The table takes ownership of the editor, which was made without a parent, and disposes of it
    // when lockRow removes it.
    DBView->setCellWidget(Row, DBViewAnswer, editor);
}

// Returns an invalid value for an empty choice, an emptied spin box or no editor at all, which
// isBlankAnswer then treats as unanswered.
QVariant TfrmScriptQA::editorValue() const
{
    QWidget *editor = AnswerEditor();
    if (auto *check = qobject_cast<ui::TCheckComboBox *>(editor))
        return check->editValue();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentIndex() < 0 ? QVariant() : QVariant(combo->currentText());
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        return spin->cleanText().trimmed().isEmpty() ? QVariant() : QVariant(qint64(spin->value()));
    if (auto *check = qobject_cast<QCheckBox *>(editor))
        return check->isChecked();
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        return date->date();
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const QString text = edit->text();
        // A plain DOUBLE question yields a number here. With a range the text stays as typed,
        // because btnAnswerClick and AskNumericRangeQuestion parse it themselves.
        if (isType("DOUBLE") && !qa().Range && !text.trimmed().isEmpty()) {
            bool ok = false;
            const double v = userToDouble(text, &ok);
            return ok ? QVariant(v) : QVariant(text);
        }
        return text;
    }
    return QVariant();
}

// Removing the editor is what marks the row as answered, since AnswerEditor returns null from then
// on.
void TfrmScriptQA::lockRow(int Row, const QString &Text)
{
    DBView->removeCellWidget(Row, DBViewAnswer);
    DBView->item(Row, DBViewAnswer)->setText(Text);
}

void TfrmScriptQA::fitColumns()
{
    DBView->resizeColumnsToContents();
    for (int c = 0; c < DBView->columnCount(); ++c)
        DBView->setColumnWidth(c, std::max(100, DBView->columnWidth(c)));
    // Keeps the explanation between 100 and 300 pixels: a natural width of 520 becomes 300, one of
    // 40 has already become 100. The row heights come last because wrapped text depends on these
    // widths.
    DBView->setColumnWidth(DBViewFullExplanation, std::min(300, DBView->columnWidth(DBViewFullExplanation)));
    DBView->resizeRowsToContents();
}

void TfrmScriptQA::btnAnswerClick()
{
    QuestionState &s = qa();
    const int row = DBView->rowCount() - 1;
    // The button can be pressed while the script is between questions; there is nothing to take
    // then.
    if (row < 0 || !AnswerEditor())
        return;
    // Leaves Answered unset, so the wait goes on with the same row and editor after the message.
    auto refuse = [&](const QString &message) {
        core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
        DBView->setCurrentCell(row, DBViewAnswer);
        if (QWidget *editor = AnswerEditor())
            editor->setFocus();
    };
    // A typed code is checked before it is taken; one refused already (as
    // the editor was left for this button) has been told and waits.
    if (auto *lookup = qobject_cast<ui::TButtonEdit *>(AnswerEditor()); lookup && !s.ReAsking) {
        const QString refused = lookup->property(common::kRefusedText).toString();
        if (!refused.isEmpty() && refused == lookup->text()) {
            DBView->setCurrentCell(row, DBViewAnswer);
            lookup->setFocus();
            lookup->selectAll();
            return;
        }
        // A default code the user has not changed is taken without this check.
        if (lookup->isModified() && !lookup->validateText())
            return;
    }
    QVariant answer = editorValue();
    // A value list needs a pick even when the question is not mandatory.
    if (!s.ReAsking && !s.ValueList.isEmpty() && isBlankAnswer(answer))
        return refuse(kQAPickFromList);
    if (!s.ReAsking && s.Mandatory && isBlankAnswer(answer))
        return refuse(kQAMustAnswer);
    // Done before the range check, so a blank INTEGER or DOUBLE answer is tested as 0: with a
    // minimum of 1 it is refused.
    if (isBlankAnswer(answer))
        answer = emptyAnswer();
    if (!s.ReAsking && s.Range && (isType("INTEGER") || isType("DOUBLE"))) {
        bool ok = false;
        const double v = userToDouble(answer.toString(), &ok);
        if (v < s.Minimum)
            return refuse(kQAGreaterThan + userNumber(s.Minimum));
        if (v > s.Maximum)
            return refuse(kQALessThan + userNumber(s.Maximum));
        // Steps are counted from zero, not from the minimum: with minimum 1 and increment 2, 4 is
        // accepted (4 / 2 = 2) and 3 is refused (3 / 2 = 1.5).
        if (s.Increment != 0) {
            const double steps = v / s.Increment;
            // Within a hair of a whole step: 2.5 / 0.5 is exact, 0.3 / 0.1 is not quite.
            if (std::fabs(steps - std::round(steps)) > 1e-9)
                return refuse(kQAIncrements + userNumber(s.Increment));
        }
    }
    // The wait notices this when the click has been handled and control is back in its loop, so
    // the rest of this method still runs before the script does.
    s.Answered = true;
    s.Cancelled = false;
    s.AnsweredRows << QString::number(row);
    s.Answer = answer;
    QString shown = answer.toString();
    if (answer.typeId() == QMetaType::Bool)
        shown = answer.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (answer.typeId() == QMetaType::QDate)
        shown = answer.toDate().toString(userDateFormat());
    else if (answer.typeId() == QMetaType::Double)
        shown = userNumber(answer.toDouble());
    lockRow(row, shown);
    DBView->setCurrentCell(row, DBViewAnswer);
    // They may have been switched off by btnReAskLastClick; an accepted answer gives something to
    // go back to again.
    btnReAskAll->setEnabled(true);
    btnReAskLast->setEnabled(true);
}

// Ends the current question as answered, unchecked, so that the script regains control and can see
// its variable set.
void TfrmScriptQA::btnReAskAllClick()
{
    QuestionState &s = qa();
    s.ReAsking = true;
    setAskingScriptFlag(QStringLiteral("REASKALLQUESTIONS"));
    btnAnswerClick();
    s.ReAsking = false;
}

void TfrmScriptQA::btnReAskLastClick()
{
    QuestionState &s = qa();
    // Stay off until another answer is taken, so a second press cannot remove further rows before
    // the script has asked again.
    btnReAskAll->setEnabled(false);
    btnReAskLast->setEnabled(false);
    // With a single row there is no earlier question to return to, so the request is treated as
    // asking everything again.
    if (DBView->rowCount() <= 1) {
        btnReAskAllClick();
        return;
    }
    s.Answer = emptyAnswer();
    const int last = DBView->rowCount() - 1;
    // The waiting question goes first, then the one before it, so the second index is still valid:
    // of four rows, 3 and then 2 are removed, leaving 0 and 1.
    DBView->removeRow(last);
    DBView->removeRow(last - 1);
    if (!s.AnsweredRows.isEmpty())
        s.AnsweredRows.removeLast();
    // Both rows go, because the script is expected to ask both questions again and each one adds
    // its row anew.
    s.QuestionCount -= 2;
    setAskingScriptFlag(QStringLiteral("REASKLASTQUESTION"));
    // Ends the wait as answered, not cancelled, so the script carries on and can act on its
    // variable.
    s.Answered = true;
}

void TfrmScriptQA::closeEvent(QCloseEvent *event)
{
    QuestionState &s = qa();
    // A cancelled question still hands back what was entered, without the checks of
    // btnAnswerClick. If the last row is locked, the stored answer stays as it was.
    if (AnswerEditor()) {
        QVariant answer = editorValue();
        if (isBlankAnswer(answer))
            answer = emptyAnswer();
        s.Answer = answer;
    }
    s.AnsweredRows.clear();
    s.Answered = false;
    s.Cancelled = true;
    QDialog::closeEvent(event);
}

void TfrmScriptQA::keyPressEvent(QKeyEvent *event)
{
    // Escape is Cancel, as the button; the wait ends through closeEvent.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmScriptQA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving the focus first makes the editor lose it, so whatever it does on leaving
            // happens before the answer is read.
            btnAnswer->setFocus();
            btnAnswer->click();
            // The key stops here: the click may have removed the editor that was about to receive
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the question in the shared state, adds its row and returns after the user has answered or
// cancelled. True means answered; a list answer that does not fit the type throws instead of
// returning.
bool AskScriptQuestion(QAHostKind HostKind, const QString &Question, const QString &QuestionType,
                       const QString &Explanation, QVariant &Answer, const QString &ValueList, int LookupNumber,
                       bool Mandatory, const QString &DefaultValue, bool CheckList, const QString &CheckListSQL,
                       QWidget *EditViewForm)
{
    QuestionState &s = qa();
    // 1.
    s.ReAsking = false;
    s.Mandatory = Mandatory;
    s.CheckList = CheckList;
    s.HostKind = HostKind;
    s.EditViewForm = EditViewForm;
    // Recorded before the row is added, since a new form reads this host's script text to decide
    // which re-ask buttons to show.
    s.Asker = callingHostContext();
    s.ValueList.clear();
    s.DefaultAnswer.clear();
    s.DefaultIndex = 0;
    // 2. The check list's items; its value list stays blank.
    s.CheckListItems.clear();
    if (CheckList) {
        if (!CheckListSQL.trimmed().isEmpty()) {
            s.CheckListItems = core::FieldValueLines(
                core::GetFieldValueList(QString(), QString(), QString(), QString(), CheckListSQL, 0));
        } else {
            // Without a query the value list supplies the items, trimmed and without blanks: "A,
            // ,B" gives A and B.
            for (const QString &item : ValueList.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!item.trimmed().isEmpty())
                    s.CheckListItems << item.trimmed();
        }
    }
    // 3.
    if (!CheckList && !ValueList.trimmed().isEmpty()) {
        const QStringList items = ValueList.split(QLatin1Char(','));
        int marked = -1;
        for (int i = 0; i < items.size(); ++i) {
            QString item = items.at(i);
            // The first [D] marks the default, yet the mark is stripped from every item:
            // "Red,[D]Green,Blue" offers Red, Green and Blue with Green preselected.
            if (marked < 0 && item.contains(QLatin1String("[D]"), Qt::CaseInsensitive))
                marked = i;
            item.remove(QStringLiteral("[D]"), Qt::CaseInsensitive);
            s.ValueList << item;
        }
        s.DefaultIndex = std::max(0, marked);
        if (marked >= 0)
            s.DefaultAnswer = s.ValueList.at(marked);
        // An explicit default takes precedence over the marked item.
        if (!DefaultValue.trimmed().isEmpty())
            s.DefaultAnswer = DefaultValue;
    } else if (!CheckList && !DefaultValue.trimmed().isEmpty()) {
        s.DefaultAnswer = DefaultValue;
    }
    // 4.
    s.Range = false;
    s.QuestionType = QuestionType;
    s.LookupNumber = LookupNumber;
    // 5-7.
    addQuestionRow(Question, s.DefaultAnswer, Explanation);
    // After a cancel the list answer is not converted, so closing the form cannot raise a
    // conversion error in the script.
    const bool answered = waitForAnswer(Answer);
    // 8.
    if (!s.ValueList.isEmpty() && answered)
        Answer = convertListAnswer(Answer);
    return answered;
}

bool AskNumericRangeQuestion(QAHostKind HostKind, const QString &Question, const QString &QuestionType,
                             const QString &Explanation, QVariant &Answer, double Minimum, double Maximum,
                             const QVariant &DefaultValue, double Increment, QWidget *EditViewForm)
{
    QuestionState &s = qa();
    // Lists, check list and lookup are cleared because the state still holds the previous
    // question's, and installAnswerEditor would prefer them to a numeric editor.
    s.CheckList = false;
    s.CheckListItems.clear();
    s.ReAsking = false;
    s.Mandatory = false;
    s.ValueList.clear();
    s.DefaultAnswer.clear();
    s.Range = true;
    s.Minimum = Minimum;
    s.Maximum = Maximum;
    s.Increment = Increment;
    s.QuestionType = QuestionType;
    s.LookupNumber = 0;
    s.HostKind = HostKind;
    s.EditViewForm = EditViewForm;
    s.Asker = callingHostContext();
    QString shown;
    if (DefaultValue.isValid() && !DefaultValue.isNull()) {
        const double v = DefaultValue.toDouble();
        // A default outside the bounds is dropped and the editor starts empty: for 1 to 10, a
        // default of 12 is not shown.
        if (Minimum <= v && v <= Maximum)
            shown = userNumber(v);
    }
    addQuestionRow(Question, shown, Explanation);
    const bool answered = waitForAnswer(Answer);
    bool ok = false;
    if (isType("INTEGER")) {
        const double v = userToDouble(Answer.toString(), &ok);
        // The editor lets decimals through, so an INTEGER answer is rounded here, halves away from
        // zero: 2.6 becomes 3. Text that is no number becomes 0, after a cancel too.
        Answer = ok ? QVariant(qint64(std::llround(v))) : QVariant(qint64(0));
    } else if (isType("DOUBLE") || isType("NUMERIC")) {
        const double v = userToDouble(Answer.toString(), &ok);
        Answer = ok ? v : 0.0;
    }
    return answered;
}

// Asker is a plain pointer, so this has to run before the context is freed. A different host's
// question is left alone.
void ForgetQuestionHost(const ScriptHostContext *Context)
{
    if (qa().Asker == Context)
        qa().Asker = nullptr;
}

void FinishScriptQuestions(db::MemTable &AnswerTable)
{
    TfrmScriptQA *form = qa().Form;
    if (!form)
        return;
    AnswerTable.close();
    AnswerTable.open();
    // Longer texts are cut to the field sizes of the table before they are stored.
    const int questionSize = AnswerTable.fieldByName(QStringLiteral("Question")).def().size;
    const int answerSize = AnswerTable.fieldByName(QStringLiteral("Answer")).def().size;
    QTableWidget *grid = form->DBView;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QString answer = grid->item(row, DBViewAnswer)->text();
        if (grid->cellWidget(row, DBViewAnswer))
            answer.clear(); // the question still waiting has no answer yet
        // One record per row still in the grid, in the order asked; rows taken back by
        // btnReAskLastClick are gone and leave no record.
        AnswerTable.append();
        const QString question = grid->item(row, DBViewQuestion)->text();
        AnswerTable.fieldByName(QStringLiteral("Question")).setValue(question.left(questionSize));
        AnswerTable.fieldByName(QStringLiteral("Answer")).setValue(answer.left(answerSize));
        AnswerTable.post();
    }
    // Goes through closeEvent, so a question still waiting ends as cancelled, and the next
    // question starts on a new form with an empty grid.
    form->close();
}

} // namespace scripting
