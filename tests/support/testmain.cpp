// The main of every test executable: a QApplication on the offscreen
// platform, so screens can be created and driven without a display.
#include "platform/db/engine.h"
#include "buildpaths.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    db::prepareEmbeddedEngine(buildpaths::binaryDir() + QStringLiteral("/firebird"));
    QApplication app(argc, argv);
    // Numbers read and show the same on every machine; a test of another
    // locale sets its own.
    QLocale::setDefault(QLocale::c());
    // Settings written by a test never reach the real configuration folder.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
