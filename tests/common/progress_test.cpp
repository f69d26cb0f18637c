// The wait form: its two shapes, the captions, Escape on a cancellable
// progress form, and the events that keep running inside a long operation.
#include "core/frmworking.h"
#include "core/progress.h"
#include "core/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using core::WorkingForm;

// Drives the one shared wait form through its free functions: a show creates or reshapes it, an
// update moves the bar, runs waiting events and returns the continue flag, and a hide frees it.
// The tests reach the widget through WorkingForm(), which is null while no form exists. The
// continue flag is kept apart from the form, so the order of show, Escape, update and hide decides
// what an update answers. The last test covers the separate startup indicator that lives in the
// main window.
class ProgressTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so a form left open cannot leak into the next
    // test.
    void TearDown() override { core::HideProgress(); }

    // Gives an empty text when there is no form, so a comparison fails cleanly where reading the
    // label would crash.
    static QString caption() { return WorkingForm() ? WorkingForm()->pnlCaption->text() : QString(); }

    // A key press as the user makes it: queued, seen only when events run.
    static void pressEscapeLater(QWidget *target)
    {
        // The event queue takes ownership of a posted event and deletes it after delivery, so it
        // must come from new and must not be deleted here.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
};

TEST_F(ProgressTest, WithoutAFormHideAndCaptionDoNothingAndUpdateStillRunsEvents)
{
    core::HideProgress();
    core::SetProgressCaption(QStringLiteral("Nobody sees this"));
    EXPECT_EQ(WorkingForm(), nullptr);

    bool ran = false;
    // A zero timer fires only when events are processed, so ran turns true only if the update
    // below runs them without a form.
    QTimer::singleShot(0, [&] { ran = true; });
    core::UpdateProgress(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(WorkingForm(), nullptr);

    // After a show (and a hide) the answer is the continue flag: true.
    core::ShowProgress(QStringLiteral("Work"), 3, false);
    core::HideProgress();
    EXPECT_TRUE(core::UpdateProgress(1));
}

TEST_F(ProgressTest, ProgressFormShapeAndCaptions)
{
    struct Case {
        bool cancellable;
        const char *shown;
        const char *changed;
    };
    // The form adds two leading blanks and, if cancellable, the hint: "Phase 2" becomes "  Phase 2
    // (ESC to Cancel)". A later caption change must keep both.
    const Case cases[] = {
        {true, "  Processing... (ESC to Cancel)", "  Phase 2 (ESC to Cancel)"},
        {false, "  Processing...", "  Phase 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        core::ShowProgress(QStringLiteral("Processing..."), 250, c.cancellable);
        core::TfrmWorking *form = WorkingForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), QStringLiteral("frmWorking"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isModal());
        EXPECT_EQ(form->size(), QSize(303, 91));
        EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(caption(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(form->pb->isVisible());
        EXPECT_FALSE(form->lblWait->isVisible());
        EXPECT_EQ(form->pb->maximum(), 250);
        EXPECT_EQ(form->pb->value(), 0);
        EXPECT_FALSE(form->pb->isTextVisible());

        EXPECT_TRUE(core::UpdateProgress(120));
        EXPECT_EQ(form->pb->value(), 120);
        // Beyond the bar: the bar's end, not a wrapped or ignored value.
        EXPECT_TRUE(core::UpdateProgress(70000));
        EXPECT_EQ(form->pb->value(), 250);

        core::SetProgressCaption(QStringLiteral("Phase 2"));
        EXPECT_EQ(caption(), QString::fromLatin1(c.changed));
        // The form pointer taken above is dead after this call; only WorkingForm() may be asked
        // from here on.
        core::HideProgress();
        EXPECT_EQ(WorkingForm(), nullptr);
    }
}

TEST_F(ProgressTest, EscapeCancelsACancellableProgressFormAtTheNextUpdate)
{
    core::ShowProgress(QStringLiteral("Processing..."), 10, true);
    core::TfrmWorking *form = WorkingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(core::UpdateProgress(1));

    pressEscapeLater(form);
    // Not seen until events run.
    EXPECT_EQ(caption(), QStringLiteral("  Processing... (ESC to Cancel)"));
    // The queued Escape is handled inside this same call, before the answer is given, so the
    // caller learns of the cancel without waiting for another update.
    EXPECT_FALSE(core::UpdateProgress(2));
    EXPECT_EQ(caption(), QStringLiteral("  Cancelling... please wait"));
    // The bar still moves to 2 although the update answers false.
    EXPECT_EQ(form->pb->value(), 2);

    // The flag outlives the form: a late update still says stop ...
    core::HideProgress();
    EXPECT_FALSE(core::UpdateProgress(3));
    // ... until the next show.
    core::ShowProgress(QStringLiteral("Again"), 10, true);
    EXPECT_TRUE(core::UpdateProgress(0));

    // Escape on the bar goes to the same handler.
    QTest::keyClick(WorkingForm()->pb, Qt::Key_Escape);
    // The key click is delivered at once, not queued, so the flag is already down when this update
    // starts.
    EXPECT_FALSE(core::UpdateProgress(1));
}

TEST_F(ProgressTest, EscapeChangesNothingWhereTheFormIsNotCancellable)
{
    struct Case {
        const char *name;
        std::function<void()> show;
        const char *caption;
    };
    // The third case matters most: a wait message put over a cancellable progress form must also
    // take away the right to cancel, or Escape would still stop the work.
    const Case cases[] = {
        {"progress, not cancellable", [] { core::ShowProgress(QStringLiteral("Loading"), 5, false); }, "  Loading"},
        {"wait message", [] { core::ShowWaitMessage(QStringLiteral("Reconnecting")); }, "  Reconnecting"},
        {"wait message over a cancellable progress form",
         [] {
             core::ShowProgress(QStringLiteral("Loading"), 5, true);
             core::ShowWaitMessage(QStringLiteral("Reconnecting"));
         },
         "  Reconnecting"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_NE(WorkingForm(), nullptr);
        // Escape comes both ways, queued here and delivered directly on the next line; the update
        // then runs the queued one before it answers.
        pressEscapeLater(WorkingForm());
        QTest::keyClick(WorkingForm(), Qt::Key_Escape);
        EXPECT_TRUE(core::UpdateProgress(1));
        EXPECT_EQ(caption(), QString::fromLatin1(c.caption));
        core::HideProgress();
    }
}

TEST_F(ProgressTest, WaitMessageShapeAndSwitchingInPlace)
{
    core::ShowWaitMessage(QStringLiteral("Reconnecting"));
    // A QPointer turns null when its object is destroyed, which lets the end of the test prove
    // that the form was freed; a plain pointer could not tell.
    QPointer<core::TfrmWorking> form = WorkingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(caption(), QStringLiteral("  Reconnecting"));
    EXPECT_TRUE(form->lblWait->isVisible());
    EXPECT_EQ(form->lblWait->text(), QStringLiteral("Please Wait..."));
    EXPECT_FALSE(form->pb->isVisible());
    // This returns the text as the caller gave it, without the two blanks that the label adds.
    EXPECT_EQ(core::currentWaitMessage(), QStringLiteral("Reconnecting"));
    // The wait message never carries the Escape hint, even when changed.
    core::SetProgressCaption(QStringLiteral("Still reconnecting"));
    EXPECT_EQ(caption(), QStringLiteral("  Still reconnecting"));

    // A progress show turns the same window into the bar form.
    core::ShowProgress(QStringLiteral("Importing"), 4, true);
    // The window is reused, not replaced, so a pointer to it stays good across the switch.
    EXPECT_EQ(WorkingForm(), form.data());
    EXPECT_TRUE(form->pb->isVisible());
    EXPECT_FALSE(form->lblWait->isVisible());
    EXPECT_EQ(caption(), QStringLiteral("  Importing (ESC to Cancel)"));
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());

    // And back.
    core::ShowWaitMessage(QStringLiteral("Finishing"));
    EXPECT_EQ(WorkingForm(), form.data());
    EXPECT_FALSE(form->pb->isVisible());
    EXPECT_EQ(caption(), QStringLiteral("  Finishing"));

    // Hiding frees it; the next show makes a new one.
    core::HideProgress();
    // The form is already gone when HideProgress returns, so callers must not touch it afterwards.
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());
}

TEST_F(ProgressTest, UpdateProgressKeepsOtherHandlersRunning)
{
    core::ShowProgress(QStringLiteral("Recalculating"), 50, false);
    int ticks = 0;
    QTimer timer;
    // With a zero interval the timer fires whenever events run, so ticks counts whether the
    // updates let other handlers in.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // A click on another window, queued while the work runs.
    struct ClickSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                seen = true;
            // False lets the click travel on to the window; the filter only watches.
            return false;
        }
    } clickSeen;
    QWidget other;
    other.installEventFilter(&clickSeen);
    other.show();
    QCoreApplication::postEvent(&other, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Twenty steps stay below the maximum of 50, so the final value of 20 is the real step and not
    // the bar's end.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(core::UpdateProgress(i));
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(clickSeen.seen);
    EXPECT_EQ(WorkingForm()->pb->value(), 20);
}

TEST_F(ProgressTest, StartupIndicatorOfTheMainWindow)
{
    // Without a main window these do nothing.
    core::ShowStartupProgress(QStringLiteral("Applying User Settings..."));
    core::HideStartupProgress();

    // The startup functions find this window by themselves once it exists; the test never hands it
    // to them.
    core::TfrmMain main;
    QProgressBar *pbInit = main.pbInit;
    QAction *item = main.mnuProgress;
    ASSERT_TRUE(pbInit && item);
    EXPECT_FALSE(item->isVisible());

    core::ShowStartupProgress(QStringLiteral("Applying User Settings..."));
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(pbInit->format(), QStringLiteral("Applying User Settings..."));
    // Changes the text only: the toolbar item must stay visible until the hide.
    core::SetStartupProgressText(QStringLiteral("Checking for Updates..."));
    EXPECT_EQ(pbInit->format(), QStringLiteral("Checking for Updates..."));
    EXPECT_TRUE(item->isVisible());
    core::HideStartupProgress();
    EXPECT_FALSE(item->isVisible());
}

} // namespace
