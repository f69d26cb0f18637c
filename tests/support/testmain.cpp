// The main of every test executable: a QApplication on the offscreen
// platform, so screens can be created and driven without a display, and a
// check after every case that it left nothing open for the next one.
#include "platform/crypto/passwordhash.h"
#include "platform/db/engine.h"
#include "platform/ui/browserview.h"
#include "platform/ui/messagebox.h"
#include "buildpaths.h"
#include "testapp.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// What is still queued (deferred deletes, posted events, zero timers) is
// delivered, as the program's event loop would deliver it after a step.
void settleEvents()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QString describe(QWidget *w)
{
    QString what;
    if (auto *box = qobject_cast<QMessageBox *>(w))
        what = QStringLiteral("message box \"%1\"").arg(box->text());
    else if (w->inherits("core::TfrmPlaceholder"))
        what = QStringLiteral("placeholder screen \"%1\"").arg(w->windowTitle());
    else
        what = QStringLiteral("window %1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                     w->windowTitle());
    if (!w->objectName().isEmpty())
        what += QStringLiteral(" (%1)").arg(w->objectName());
    return what;
}

// After QCoreApplication::exit every event loop started ends at once (a
// modal dialog returns before it shows) until the application's own loop
// runs again.
bool quitRequested()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() == -1;
}

// A case passes only when it closed what it opened (closeLeftOpen); what
// is left is named in the failure and closed, so that the next case starts
// clean. The message answerer a case installed is removed, the record of
// shown messages starts empty, the case's shared attachments close and its
// database copies and folders are removed.
class LeftBehindCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        testsupport::beginCase();
        ui::clearShownMessages();
    }

    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        const QStringList left = testsupport::closeLeftOpen();
        if (!left.isEmpty())
            ADD_FAILURE() << "The case left open: " << left.join(QStringLiteral("; ")).toStdString();
        ui::setMessageAnswerer({});
        testsupport::closeSharedAttachments();
        settleEvents();
        ui::clearShownMessages();
        testsupport::endCase();
        testsupport::writeCaseTime(QStringLiteral("%1.%2").arg(QString::fromUtf8(info.test_suite_name()),
                                                                QString::fromUtf8(info.name())));
    }
};

// Every screen is tried on the smallest screen it must fit, a laptop's
// 1366 x 768: the offscreen platform reads its screens from a file of the
// run's own, removed when the run ends.
class LaptopScreen {
public:
    LaptopScreen()
        : m_path(QDir::tempPath() + QStringLiteral("/tarvane-test-screen-%1.json").arg(QCoreApplication::applicationPid()))
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(m_path));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    ~LaptopScreen() { QFile::remove(m_path); }

private:
    QString m_path;
};

} // namespace

QStringList testsupport::closeLeftOpen()
{
    settleEvents();
    QStringList left;
    QList<QPointer<QWidget>> toClose;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const bool placeholder = w->inherits("core::TfrmPlaceholder");
        if (!w->isVisible() && !placeholder && !qobject_cast<QMessageBox *>(w))
            continue;
        toClose << w;
        // A tool tip closes by itself after a while; it is nothing a case
        // opened.
        if (w->windowType() != Qt::ToolTip)
            left << describe(w);
    }
    if (takeQuitRequest())
        left << QStringLiteral("a request to quit the application");
    for (const QPointer<QWidget> &w : toClose)
        if (w) {
            w->close();
            delete w.data();
        }
    return left;
}

bool testsupport::takeQuitRequest()
{
    if (!quitRequested())
        return false;
    // The application's loop clears the request when it ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return true;
}

int main(int argc, char **argv)
{
    const LaptopScreen screen;
    db::prepareEmbeddedEngine(buildpaths::binaryDir() + QStringLiteral("/firebird"));
    ui::TBrowserView::prepareApplication();
    QApplication app(argc, argv);
    // Numbers read and show the same on every machine; a test of another
    // locale sets its own.
    QLocale::setDefault(QLocale::c());
    // Settings written by a test never reach the real configuration folder.
    QStandardPaths::setTestModeEnabled(true);
    // Password hashes of the least cost: a test hashes and checks many, and
    // what it checks is how they are kept, not how slow they are to guess.
    crypto::setPasswordHashCost(crypto::PasswordHashCost::Minimum);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftBehindCheck);
    return RUN_ALL_TESTS();
}
