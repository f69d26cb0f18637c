// The one message dialog: what it asks, what it answers, and the rule that
// turns a message into an error while a web request's script runs.
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace messagedialogtestdetail {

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
    EXPECT_EQ(core::ShowMessageDialog(QStringLiteral("Delete it?"), ui::MsgKind::Confirmation,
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
    EXPECT_EQ(core::ShowInformationMessage(QStringLiteral("Done")), ui::mrOk);
    core::ShowTwoPartMessage(QStringLiteral("Item"), QStringLiteral("Widget"));
    ASSERT_EQ(ui::shownMessages().size(), 2);
    EXPECT_EQ(ui::shownMessages().at(0).kind, ui::MsgKind::Information);
    EXPECT_EQ(ui::shownMessages().at(0).buttons, unsigned(ui::BtnOK));
    EXPECT_EQ(ui::shownMessages().at(1).text, QStringLiteral("Item :: Widget"));
    EXPECT_EQ(ui::shownMessages().at(1).kind, ui::MsgKind::Information);
}

// Log lines written while the object lives.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines() << text;
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// A service with no script running (its start-up, say) shows the box as
// the desktop does, in both service modes.
TEST_F(MessageDialogTest, AServiceRunWithNoScriptShowsTheBox)
{
    for (const bool webService : {true, false}) {
        SCOPED_TRACE(webService ? "web service" : "queue service");
        core::resetRun();
        ui::clearShownMessages();
        core::run().WebServiceMode = webService;
        core::run().QueueServiceMode = !webService;
        const QString text = QStringLiteral("Are you sure you wish to delete this Record?");
        EXPECT_EQ(core::ShowMessageDialog(text, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo), ui::mrNo);
        EXPECT_EQ(core::ShowInformationMessage(QStringLiteral("Script message"), true), ui::mrOk);
        ASSERT_EQ(ui::shownMessages().size(), 2);
        EXPECT_EQ(ui::shownMessages().first().text, text);
    }
}

// Off the main thread no box can be built: the message is logged and
// answered as a box closed without a choice, so nothing is agreed to unseen.
TEST_F(MessageDialogTest, OffTheMainThreadTheMessageIsLoggedAndAnsweredAsClosed)
{
    struct Case {
        ui::MsgButtons buttons;
        int answer;
    };
    const Case cases[] = {
        {ui::BtnOK, ui::mrOk},
        {ui::BtnYes | ui::BtnNo, ui::mrNo},
        {ui::BtnYes | ui::BtnNo | ui::BtnCancel, ui::mrCancel},
        {ui::BtnAbort | ui::BtnRetry | ui::BtnIgnore, ui::mrAbort},
        {ui::BtnOK | ui::BtnCancel, ui::mrCancel},
    };
    for (const Case &c : cases) {
        LogCapture log;
        const QString text = QStringLiteral("Are you sure you wish to delete this Record?");
        int answer = -1;
        std::unique_ptr<QThread> worker(QThread::create(
            [&] { answer = core::ShowMessageDialog(text, ui::MsgKind::Confirmation, c.buttons, 0, true); }));
        worker->start();
        ASSERT_TRUE(worker->wait(10000));
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(LogCapture::lines().first().contains(text)) << LogCapture::lines().first().toStdString();
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(MessageDialogTest, WhileAWebRequestsScriptRunsTheMessageBecomesAnError)
{
    core::run().WebServiceMode = true;
    const QString question = QStringLiteral("Are you sure you wish to delete this Record?");
    {
        core::WebRequestScriptScope script;
        try {
            core::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo);
            ADD_FAILURE() << "no error";
        } catch (const core::MessageDialogError &e) {
            EXPECT_EQ(e.text(), question);
            EXPECT_EQ(QString::fromUtf8(e.what()), question);
        }
        EXPECT_THROW(core::ShowInformationMessage(QStringLiteral("Saved")), core::MessageDialogError);
        // Forced too: the request's script runs off the main thread, where
        // no box can be built.
        EXPECT_THROW(core::ShowInformationMessage(QStringLiteral("Saved"), true), core::MessageDialogError);
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << "nothing shown";

    // Outside a request's script, a forced box is shown.
    EXPECT_EQ(core::ShowMessageDialog(question, ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, true),
              ui::mrNo);
    EXPECT_EQ(core::ShowInformationMessage(QStringLiteral("Saved"), true), ui::mrOk);
    EXPECT_EQ(ui::shownMessages().size(), 2);

    // A desktop run with a script running shows its messages.
    core::run().WebServiceMode = false;
    core::run().GeneralScriptRunning = true;
    EXPECT_EQ(core::ShowInformationMessage(QStringLiteral("Saved")), ui::mrOk);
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
        // Centred on the screen, not on whichever window asked: the box
        // with its frame, at its final size.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QPoint centre = screen->availableGeometry().center();
            EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 1)
                << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
                << box->frameGeometry().width() << "x" << box->frameGeometry().height();
        }
        checked = true;
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(core::ShowMessageDialog(QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?"),
                                        ui::MsgKind::Error, ui::BtnYes | ui::BtnNo),
              ui::mrYes);
    EXPECT_TRUE(checked);
}

} // namespace messagedialogtestdetail
using namespace messagedialogtestdetail;

namespace {

// A receiver whose handler fails as the event asks: a plain error, the
// silent abort, or something that is no error class at all.
class FailingReceiver : public QObject {
public:
    enum Kind { Plain = QEvent::User, Silent, Unknown, Fine };
    int handled = 0;
    bool event(QEvent *e) override
    {
        switch (int(e->type())) {
        case Plain: throw std::runtime_error("The stock file is locked");
        case Silent: throw db::Abort();
        case Unknown: throw 42;
        case Fine: ++handled; return true;
        default: return QObject::event(e);
        }
    }
};

bool deliver(FailingReceiver &receiver, FailingReceiver::Kind kind)
{
    QEvent event{static_cast<QEvent::Type>(int(kind))};
    return core::DeliverReportingErrors([&] { return QCoreApplication::sendEvent(&receiver, &event); });
}

} // namespace

TEST_F(MessageDialogTest, AnErrorThatEscapesAnEventHandlerIsShownAndTheProgramGoesOn)
{
    FailingReceiver receiver;
    EXPECT_FALSE(deliver(receiver, FailingReceiver::Plain));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("The stock file is locked"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
    EXPECT_EQ(ui::shownMessages().first().buttons, unsigned(ui::BtnOK));
    // The next event is delivered as ever.
    EXPECT_TRUE(deliver(receiver, FailingReceiver::Fine));
    EXPECT_EQ(receiver.handled, 1);

    // The silent abort was reported where it arose.
    ui::clearShownMessages();
    EXPECT_FALSE(deliver(receiver, FailingReceiver::Silent));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_FALSE(deliver(receiver, FailingReceiver::Unknown));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("An unexpected error occurred"));

    // A service writes it to its log: nobody is there to close a box.
    ui::clearShownMessages();
    core::run().QueueServiceMode = true;
    EXPECT_FALSE(deliver(receiver, FailingReceiver::Plain));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(deliver(receiver, FailingReceiver::Fine));
    EXPECT_EQ(receiver.handled, 2);
}

TEST_F(MessageDialogTest, TheRecordOfMessagesKeepsTheRecentOnes)
{
    for (int i = 0; i < ui::kShownMessagesKept + 25; ++i)
        core::ShowInformationMessage(QString::number(i));
    ASSERT_EQ(ui::shownMessages().size(), ui::kShownMessagesKept);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("25"));
    EXPECT_EQ(ui::shownMessages().last().text, QString::number(ui::kShownMessagesKept + 24));
}
