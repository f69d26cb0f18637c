#pragma once
// A script's questions answered through the real question form, as the
// user answers them: each step runs once on the newest waiting row, from
// the event loop the waiting question turns.
#include "scripting/host/frmscriptqa.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace scripttest {

using QuestionStep = std::function<void(scripting::TfrmScriptQA *form, QWidget *editor)>;

class QuestionDriver {
public:
    explicit QuestionDriver(std::deque<QuestionStep> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    bool allRan() const { return m_steps.empty(); }

private:
    void poll()
    {
        scripting::TfrmScriptQA *form = scripting::scriptQAForm();
        if (m_steps.empty() || !form || !form->isVisible() || !form->AnswerEditor())
            return;
        QWidget *editor = form->AnswerEditor();
        if (editor == m_lastEditor)
            return; // still the row a step already answered (or refused)
        m_lastEditor = editor;
        const QuestionStep step = m_steps.front();
        m_steps.pop_front();
        step(form, editor);
    }
    std::deque<QuestionStep> m_steps;
    QPointer<QWidget> m_lastEditor;
    QTimer m_timer;
};

// The editor emptied, the text typed key by key and Return pressed.
inline void typeAnswer(QWidget *editor, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->clear();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
        spin->clear();
    QTest::keyClicks(editor, text);
    QCoreApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// One step per answer, each typed into its question.
inline std::deque<QuestionStep> typedAnswers(const std::deque<QString> &answers)
{
    std::deque<QuestionStep> steps;
    for (const QString &answer : answers)
        steps.push_back([answer](scripting::TfrmScriptQA *, QWidget *editor) { typeAnswer(editor, answer); });
    return steps;
}

} // namespace scripttest
