// The tests' wait for a modal window: one that never comes fails the case
// and whatever comes later is closed, so a window's own run never waits
// for ever; one the test answered but left open is closed too.
#include "coretest.h"

#include <gtest/gtest-spi.h>

namespace {

class ModalWait : public coretest::CoreTest {
protected:
    // Shows a modal dialog of that name after delayMs and returns how its
    // run ended, Rejected when something closed it.
    static int runDialogAfter(const QString &name, int delayMs)
    {
        QTest::qWait(delayMs);
        QDialog dialog;
        dialog.setObjectName(name);
        dialog.setWindowTitle(name);
        QTimer backstop;
        // Only so that this test itself cannot hang when the helper fails.
        backstop.setSingleShot(true);
        QObject::connect(&backstop, &QTimer::timeout, &dialog, [&dialog] { dialog.done(42); });
        backstop.start(10000);
        return dialog.exec();
    }

    static QStringList failureTexts(const testing::TestPartResultArray &results)
    {
        QStringList texts;
        for (int i = 0; i < results.size(); ++i)
            texts << QString::fromStdString(results.GetTestPartResult(i).message());
        return texts;
    }
};

TEST_F(ModalWait, AWaitThatGivesUpFailsAndClosesTheWindowThatComesLate)
{
    modalWaitMs = 200;
    testing::TestPartResultArray results;
    int ended = -1;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        bool shown = false;
        whenModalUp([](QWidget *w) { return w->objectName() == QLatin1String("dlgLate"); },
                    [&shown](QWidget *) { shown = true; });
        // Another modal window that is not the one waited for is up when
        // the wait gives up: it is closed as well.
        const int other = runDialogAfter(QStringLiteral("dlgOther"), 0);
        EXPECT_EQ(other, QDialog::Rejected);
        ended = runDialogAfter(QStringLiteral("dlgLate"), 50);
        EXPECT_FALSE(shown);
    }
    EXPECT_EQ(ended, QDialog::Rejected);
    const QStringList texts = failureTexts(results);
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("did not come up within 200 ms"))) << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("\"dlgLate\" came up after the wait for it gave up")))
        << texts.at(1).toStdString();
}

TEST_F(ModalWait, AWindowAnsweredButLeftOpenIsClosedAndFails)
{
    modalWaitMs = 200;
    testing::TestPartResultArray results;
    int ended = -1;
    bool shown = false;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        whenModalUp([](QWidget *w) { return w->objectName() == QLatin1String("dlgKept"); },
                    [&shown](QWidget *) { shown = true; });
        ended = runDialogAfter(QStringLiteral("dlgKept"), 0);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(ended, QDialog::Rejected);
    const QStringList texts = failureTexts(results);
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral("\"dlgKept\" was left open; closed")));
}

TEST_F(ModalWait, AWaitWhereNoneIsRightEndsQuietly)
{
    modalWaitMs = 100;
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        whenModalUp([](QWidget *) { return true; }, [](QWidget *) { ADD_FAILURE() << "a window came up"; }, [] {});
        QTest::qWait(300);
    }
    EXPECT_EQ(results.size(), 0);
}

} // namespace
