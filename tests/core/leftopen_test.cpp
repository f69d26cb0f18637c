// The check the test main makes after every case: what a case leaves open
// is named and closed, and the event loops of the next case run again.
#include "core/screenregistry.h"
#include "support/testapp.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(LeftOpenCheck, NamesAndClosesWhatACaseLeaves)
{
    QPointer<QWidget> window = new QWidget;
    window->setObjectName(QStringLiteral("frmLeft"));
    window->setWindowTitle(QStringLiteral("Left open"));
    window->show();
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"),
                                                QStringLiteral("Still asking"), QMessageBox::Ok);
    box->show();
    // A hidden placeholder counts: the registry would still hand it out.
    core::CallOpenRoutine(QStringLiteral("ShowLeftOpenCheck"), {}, QStringLiteral("Left Check"));
    ASSERT_NE(core::FindPlaceholder(QStringLiteral("ShowLeftOpenCheck")), nullptr);
    core::FindPlaceholder(QStringLiteral("ShowLeftOpenCheck"))->hide();
    // A hidden window of no placeholder is nothing open.
    auto hidden = std::make_unique<QWidget>();
    QCoreApplication::exit(0);

    QStringList left = testsupport::closeLeftOpen();
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("a request to quit the application"),
                                 QStringLiteral("message box \"Still asking\""),
                                 QStringLiteral("placeholder screen \"Left Check\" (frmPlaceholder)"),
                                 QStringLiteral("window QWidget \"Left open\" (frmLeft)")}));
    EXPECT_FALSE(window);
    EXPECT_FALSE(box);
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    // The quit request is taken back: a new loop runs until it is ended.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
    EXPECT_TRUE(testsupport::closeLeftOpen().isEmpty());
}

} // namespace
