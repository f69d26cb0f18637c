#pragma once
// Answers a script's questions through the real question form while the
// script waits: each step runs once on the newest waiting row, from the
// event loop the waiting question turns.
#include "scripttest.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmscriptqa.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include <gtest/gtest.h>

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

// Types the answer over what the editor holds, then Enter.
inline void typeAnswer(QWidget *editor, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->clear();
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->clear();
    QTest::keyClicks(editor, text);
    QCoreApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A company whose scripts ask questions.
class QuestionTest : public CompanyTest {
protected:
    bool run(const QString &text)
    {
        ui::clearShownMessages();
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("Q"), text, false, status, position);
    }
    // The value a one-question script gets, answered by the steps.
    QVariant answerOf(const QString &question, std::deque<QuestionStep> steps)
    {
        QuestionDriver driver(std::move(steps));
        const bool ran = run(QStringLiteral("begin\n  API_VARIANT_OUT := ") + question + QStringLiteral(";\nend."));
        EXPECT_TRUE(ran) << question.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(driver.allRan()) << question.toStdString();
        return scripting::scripter().ApiVariantOut;
    }
};

} // namespace scripttest
