// The one message dialog: what it asks, what it answers, and the rule that
// turns a message into an error while a web request's script runs.
#include "common/messagedialog.h"
#include "core/runstate.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetRun();
        ui::clearShownMessages();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return r.buttons & ui::BtnNo ? int(ui::mrNo) : int(ui::mrOk);
        });
    }
    void TearDown() override
    {
        ui::setMessageAnswerer({});
        core::resetRun();
    }
};

TEST_F(MessageDialogTest, AsksWithTheGivenKindButtonsAndHelpContext)
{
    EXPECT_EQ(common::ShowMessageDialog(QStringLiteral("Delete it?"), ui::MsgKind::Confirmation,
                                        ui::BtnYes | ui::BtnNo, 42, false),
              ui::mrNo);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const ui::MessageRequest &r = ui::shownMessages().first();
    EXPECT_EQ(r.text, QStringLiteral("Delete it?"));
    EXPECT_EQ(r.kind, ui::MsgKind::Confirmation);
    EXPECT_EQ(r.buttons, ui::BtnYes | ui::BtnNo);
    EXPECT_EQ(r.helpContext, 42);
}

TEST_F(MessageDialogTest, InformationAndTwoPartMessages)
{
    EXPECT_EQ(common::ShowInformationMessage(QStringLiteral("Done")), ui::mrOk);
    common::ShowTwoPartMessage(QStringLiteral("Item"), QStringLiteral("Widget"));
    ASSERT_EQ(ui::shownMessages().size(), 2);
    EXPECT_EQ(ui::shownMessages().at(0).kind, ui::MsgKind::Information);
    EXPECT_EQ(ui::shownMessages().at(0).buttons, unsigned(ui::BtnOK));
    EXPECT_EQ(ui::shownMessages().at(1).text, QStringLiteral("Item :: Widget"));
    EXPECT_EQ(ui::shownMessages().at(1).kind, ui::MsgKind::Information);
}

TEST_F(MessageDialogTest, WhileAWebRequestsScriptRunsTheMessageBecomesAnError)
{
    core::run().WebServiceMode = true;
    // No script running (start-up): shown as usual.
    EXPECT_EQ(common::ShowMessageDialog(QStringLiteral("Starting"), ui::MsgKind::Warning, ui::BtnOK), ui::mrOk);
    EXPECT_EQ(ui::shownMessages().size(), 1);

    core::run().GeneralScriptRunning = true;
    const QString question = QStringLiteral("Are you sure you wish to delete this Record?");
    try {
        common::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo);
        ADD_FAILURE() << "no error";
    } catch (const common::MessageDialogError &e) {
        EXPECT_EQ(e.text(), question);
        EXPECT_EQ(QString::fromUtf8(e.what()), question);
    }
    EXPECT_THROW(common::ShowInformationMessage(QStringLiteral("Saved")), common::MessageDialogError);
    EXPECT_EQ(ui::shownMessages().size(), 1) << "nothing shown";

    // Forced, the box is shown even there.
    EXPECT_EQ(common::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, true),
              ui::mrNo);
    EXPECT_EQ(common::ShowInformationMessage(QStringLiteral("Saved"), true), ui::mrOk);
    EXPECT_EQ(ui::shownMessages().size(), 3);

    // A desktop run with a script running shows its messages.
    core::run().WebServiceMode = false;
    EXPECT_EQ(common::ShowInformationMessage(QStringLiteral("Saved")), ui::mrOk);
}

TEST_F(MessageDialogTest, TheRealBoxIsCentredOnTheScreenAndStaysOnTop)
{
    ui::setMessageAnswerer({});
    // A window of the program away from the centre of the screen.
    QWidget other;
    other.setGeometry(0, 0, 200, 150);
    other.show();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(box->text(), QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?"));
        // Centred on the screen, not on whichever window asked (the box
        // settles its final size as it shows, so allow a few pixels).
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QPoint centre = screen->availableGeometry().center();
            EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 24)
                << box->frameGeometry().x() << "," << box->frameGeometry().y();
        }
        checked = true;
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(common::ShowMessageDialog(QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?"),
                                        ui::MsgKind::Error, ui::BtnYes | ui::BtnNo),
              ui::mrYes);
    EXPECT_TRUE(checked);
}

} // namespace
