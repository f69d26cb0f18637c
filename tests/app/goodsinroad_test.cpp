// The road of the demo company's goods-in station, at 1366x768: Custom →
// Links → "Goods In" opens the custom data screen "Demo goods in" over the
// work area with its drawing; a click on the quantity box asks "Quantity",
// answered 5 and kept in the station's answers; a click on the Close box
// closes the station and the program is as before.
#include "roadtest.h"

#include "customscreens/datascreen/entrypanel.h"
#include "customscreens/datascreenhost.h"
#include "customscreens/frmdatacollection.h"
#include "platform/ui/flexcanvas.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/host/frmscriptqa.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>

namespace {

using customscreens::TfrmDataCollection;

class GoodsInRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
        // The drawing where the build puts it beside the program.
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        const QString folder = core::run().AppPath + QStringLiteral("datascreens");
        QDir().mkpath(folder);
        QFile::remove(folder + QStringLiteral("/goodsin.json"));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/datascreens/goodsin.json"),
                                folder + QStringLiteral("/goodsin.json")));
    }

    static void clickObject(TfrmDataCollection *screen, int id)
    {
        ui::FlexObject *object = screen->Flex->objectById(id);
        ASSERT_NE(object, nullptr) << "the drawing has no object " << id;
        QTest::mouseClick(screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier,
                          screen->Flex->mapFromScene(object->geometry.center()));
    }
};

TEST_F(GoodsInRoadTest, TheStationOpensFromTheCustomMenuAsksAQuantityAndCloses)
{
    ASSERT_NE(main->mnuSMCustomLinks, nullptr);
    QAction *entry = nullptr;
    for (QAction *a : main->mnuSMCustomLinks->actions())
        if (a->text() == QLatin1String("Goods In"))
            entry = a;
    ASSERT_NE(entry, nullptr) << "Custom → Links lists no \"Goods In\"";

    bool shown = false, asked = false, closed = false;
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmDataCollection *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *screen = static_cast<TfrmDataCollection *>(w);
                    shown = true;
                    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Demo goods in"));
                    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
                    EXPECT_TRUE(area.contains(screen->geometry()));
                    EXPECT_GT(screen->width(), area.width() - 40);
                    EXPECT_GT(screen->height(), area.height() - 60);
                    ASSERT_NE(screen->Flex->objectById(10), nullptr) << "the drawing was not loaded";
                    ASSERT_NE(screen->Flex->objectById(20), nullptr);
                    settle();
                    picture(screen, QStringLiteral("goodsin-station"));

                    // Box 10: "Quantity", answered 5.
                    QTimer poll;
                    poll.setInterval(10);
                    QObject::connect(&poll, &QTimer::timeout, [&] {
                        scripting::TfrmScriptQA *form = scripting::scriptQAForm();
                        if (asked || !form || !form->isVisible() || !form->AnswerEditor())
                            return;
                        asked = true;
                        picture(form, QStringLiteral("goodsin-quantity"));
                        QWidget *editor = form->AnswerEditor();
                        if (auto *edit = qobject_cast<QLineEdit *>(editor))
                            edit->clear();
                        else if (auto *spin = qobject_cast<QSpinBox *>(editor))
                            spin->clear();
                        QTest::keyClicks(editor, QStringLiteral("5"));
                        QCoreApplication::processEvents();
                        QTest::keyClick(editor, Qt::Key_Return);
                    });
                    poll.start();
                    clickObject(screen, 10);
                    (void)QTest::qWaitFor(
                        [&] {
                            return asked && (!scripting::scriptQAForm() || !scripting::scriptQAForm()->isVisible());
                        },
                        20000);
                    poll.stop();
                    EXPECT_TRUE(asked) << "the quantity was not asked";
                    EXPECT_TRUE(screen->isVisible()) << "the station closed after the answer";
                    // The station kept the answer among its own.
                    ASSERT_EQ(screen->tblQA_->recordCount(), 1);
                    EXPECT_EQ(screen->tblQA_->valueAt(0, QStringLiteral("Question")).toString(),
                              QStringLiteral("Quantity"));
                    EXPECT_EQ(screen->tblQA_->valueAt(0, QStringLiteral("Answer")).toString(), QStringLiteral("5"));

                    // The panel: the item tapped on the drawn keys, the
                    // quantity typed, then Ctrl+L lists the scan.
                    EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Scan item"));
                    for (const int key : {100002, 100015, 100012, 100020, 100111, 100013, 100108})
                        clickObject(screen, key);
                    EXPECT_EQ(screen->pnlEntry->Text_1->text(), QStringLiteral("bolt-m8"));
                    clickObject(screen, 100303);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Quantity"));
                    ASSERT_EQ(screen->pnlEntry->visibleEditor(), screen->pnlEntry->Spin_1);
                    QTest::keyClicks(screen->pnlEntry->Spin_1, QStringLiteral("5"));
                    QTest::keyClick(screen->pnlEntry->Spin_1, Qt::Key_Return);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Scan item"));
                    EXPECT_EQ(screen->Flex->objectById(11)->text, QStringLiteral("BOLT-M8"));
                    settle();
                    picture(screen, QStringLiteral("goodsin-scanned"));
                    int listed = -1;
                    whenModalUp([](QWidget *g) { return g->inherits("scripting::TfrmEntryGrid"); },
                                [&](QWidget *g) {
                                    listed = scripting::entryGridForm()->view()->model()->rowCount();
                                    picture(g, QStringLiteral("goodsin-list"));
                                    g->close();
                                });
                    QTest::keyClick(screen->pnlEntry->Text_1, Qt::Key_L, Qt::ControlModifier);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(listed, 1);

                    // Box 20: the station goes.
                    clickObject(screen, 20);
                    closed = QTest::qWaitFor([&] { return !screen->isVisible(); }, 20000);
                });
    const int mark = messageMark();
    entry->trigger();
    settle(20);
    EXPECT_TRUE(shown) << "the station did not show: " << messagesSince(mark).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(customscreens::dataCollectionForm(), nullptr);
    EXPECT_TRUE(messagesSince(mark).isEmpty()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
    // The program as before: the main window active again, nothing left.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmDataCollection *>(w) && w->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(ITEMCODE || ',' || QTY) from TVNDEF_SCANS")).toString(),
              QStringLiteral("BOLT-M8,5"));
    picture(main.get(), QStringLiteral("goodsin-after"));
}

} // namespace
