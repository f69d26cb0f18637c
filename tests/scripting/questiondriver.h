#pragma once
// Answers a script's questions through the real question form as they come:
// each step runs once on the newest waiting row, from the event loop the
// waiting question turns.

#include "scripting/host/frmscriptqa.h"

#include <QPointer>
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

} // namespace scripttest
