// The road of the demo company's goods-in station, at 1366x768: Custom →
// Data Screens → "Goods In" opens the custom data screen over the work area,
// its drawing above the entry panel that asks "Scan item". The item is
// tapped on the drawn keys, the drawn Enter asks "Quantity", 5 is typed and
// entered, Ctrl+L lists the scan in the data-entry grid, OK closes it, and
// "Finish" ends the session with the scan stored. The station opened from
// its link of Custom → Links asks a quantity in the question form when its
// quantity box is clicked, and Close ends it.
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
#include <QPushButton>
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

    // The entry of a sub-menu of Custom, by the captions a user reads.
    QAction *customEntry(const QString &subMenu, const QString &caption)
    {
        EXPECT_NE(main->mnuCustom, nullptr);
        if (!main->mnuCustom)
            return nullptr;
        for (QAction *sub : main->mnuCustom->actions()) {
            if (!sub->menu() || sub->text().remove(QLatin1Char('&')) != subMenu)
                continue;
            for (QAction *a : sub->menu()->actions())
                if (a->text() == caption)
                    return a;
        }
        ADD_FAILURE() << "Custom → " << subMenu.toStdString() << " lists no \"" << caption.toStdString() << '"';
        return nullptr;
    }

    static void clickAt(TfrmDataCollection *screen, const ui::FlexObject *object)
    {
        QTest::mouseClick(screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier,
            screen->Flex->mapFromScene(object->geometry.center()));
        QCoreApplication::processEvents();
    }

    static void clickObject(TfrmDataCollection *screen, int id)
    {
        ui::FlexObject *object = screen->Flex->objectById(id);
        ASSERT_NE(object, nullptr) << "the drawing has no object " << id;
        clickAt(screen, object);
    }

    // The drawn key or box whose caption reads so (letters in either case),
    // tapped; a key of the keyboard before a box of the same caption.
    static void tapKey(TfrmDataCollection *screen, const QString &caption)
    {
        const ui::FlexObject *key = nullptr;
        for (const ui::FlexObject *object : screen->Flex->document().allObjects())
            if (object->text.compare(caption, Qt::CaseInsensitive) == 0 && (!key || key->id < 100000))
                key = object;
        ASSERT_NE(key, nullptr) << "the drawing has no key " << caption.toStdString();
        clickAt(screen, key);
    }

    // The drawing fills the window above the entry panel: the canvas from
    // the top to the panel, the whole drawing in view and fitted to it.
    static void drawingFillsTheWindow(TfrmDataCollection *screen)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(screen->frameGeometry()));
        EXPECT_GT(screen->width(), area.width() - 40);
        EXPECT_GT(screen->height(), area.height() - 60);
        EXPECT_EQ(screen->pnlEntry->height(), 87);
        EXPECT_EQ(screen->pnlEntry->geometry().bottom(), screen->rect().bottom());
        const QRect canvas = screen->Flex->geometry();
        EXPECT_EQ(canvas.top(), 0);
        EXPECT_EQ(canvas.width(), screen->width());
        EXPECT_EQ(canvas.bottom() + 1, screen->pnlEntry->geometry().top());
        EXPECT_FALSE(screen->Flex->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(screen->Flex->verticalScrollBar()->isVisible());
        QRectF drawn;
        for (const ui::FlexObject *object : screen->Flex->document().allObjects())
            drawn |= object->geometry;
        const QRect shown = screen->Flex->mapFromScene(drawn).boundingRect();
        const QRect view = screen->Flex->viewport()->rect();
        EXPECT_TRUE(view.adjusted(-1, -1, 1, 1).contains(shown))
            << "the drawing is cut off: " << shown.width() << 'x' << shown.height() << " in " << view.width() << 'x'
            << view.height();
        EXPECT_TRUE(shown.width() > view.width() * 9 / 10 || shown.height() > view.height() * 9 / 10)
            << "the drawing is not fitted: " << shown.width() << 'x' << shown.height() << " in " << view.width() << 'x'
            << view.height();
    }

    QString storedScans() const
    {
        return valueFrom(company, QStringLiteral("select list(ITEMCODE || ',' || QTY) from TVNDEF_SCANS")).toString();
    }

    // The station opened from the entry of Custom → subMenu and walked by
    // the road until it ends itself; then the main window as before, no
    // station left and nothing said.
    void walkStation(const QString &subMenu, const std::function<void(TfrmDataCollection *)> &road)
    {
        QAction *entry = customEntry(subMenu, QStringLiteral("Goods In"));
        ASSERT_NE(entry, nullptr);
        bool shown = false, ended = false;
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmDataCollection *>(w) != nullptr; },
            [&](QWidget *w) {
                auto *screen = static_cast<TfrmDataCollection *>(w);
                shown = true;
                settle();
                EXPECT_EQ(screen->windowTitle(), QStringLiteral("Goods In"));
                ASSERT_NE(screen->Flex->objectById(30), nullptr) << "the drawing was not loaded";
                road(screen);
                ended = QTest::qWaitFor([&] { return !screen->isVisible(); }, 20000);
            });
        const int mark = messageMark();
        entry->trigger();
        settle(20);
        EXPECT_TRUE(shown) << "the station did not show: " << shownSince(mark).toStdString();
        EXPECT_TRUE(ended) << "the station did not end";
        EXPECT_TRUE(messagesSince(mark).isEmpty()) << shownSince(mark).toStdString();
        EXPECT_EQ(customscreens::dataCollectionForm(), nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TfrmDataCollection *>(w) && w->isVisible());
        EXPECT_TRUE(main->isVisible());
    }
};

TEST_F(GoodsInRoadTest, AnItemTappedOnTheDrawnKeysAndItsQuantityAreStoredAndListed)
{
    walkStation(QStringLiteral("Data Screens"), [&](TfrmDataCollection *screen) {
        bool listed = false;
        drawingFillsTheWindow(screen);
        EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Scan item"));
        ASSERT_EQ(screen->pnlEntry->visibleEditor(), screen->pnlEntry->Text_1);
        picture(screen, QStringLiteral("goodsin-station"));

        for (const char *key : {"B", "O", "L", "T", "-", "M", "8"})
            ROAD_STEP(tapKey(screen, QLatin1String(key)));
        EXPECT_EQ(screen->pnlEntry->Text_1->text(), QStringLiteral("bolt-m8"));
        // The taps leave the keyboard focus where a scanner types.
        EXPECT_TRUE(screen->pnlEntry->Text_1->hasFocus());
        picture(screen, QStringLiteral("goodsin-tapped"));
        ROAD_STEP(tapKey(screen, QStringLiteral("Enter")));
        EXPECT_EQ(screen->Flex->objectById(11)->text, QStringLiteral("BOLT-M8"));
        EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Quantity"));
        ASSERT_EQ(screen->pnlEntry->visibleEditor(), screen->pnlEntry->Spin_1);
        EXPECT_TRUE(screen->pnlEntry->Spin_1->hasFocus());
        picture(screen, QStringLiteral("goodsin-quantity"));

        QSpinBox *quantity = screen->pnlEntry->Spin_1;
        // Enter before a quantity: still asked, nothing stored.
        QTest::keyClick(quantity, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Quantity"));
        EXPECT_EQ(storedScans(), QString());
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("5"));
        QCoreApplication::processEvents();
        QTest::keyClick(quantity, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(storedScans(), QStringLiteral("BOLT-M8,5"));
        EXPECT_EQ(screen->Flex->objectById(12)->text, QStringLiteral("5"));
        EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Scan item"));
        ASSERT_EQ(screen->pnlEntry->visibleEditor(), screen->pnlEntry->Text_1);
        settle();
        picture(screen, QStringLiteral("goodsin-scanned"));

        // Ctrl+L: today's scans in the data-entry grid, closed with OK.
        whenModalUp([](QWidget *g) { return qobject_cast<scripting::TfrmEntryGrid *>(g) != nullptr; },
            [&](QWidget *g) {
                auto *grid = static_cast<scripting::TfrmEntryGrid *>(g);
                settle();
                EXPECT_EQ(grid->windowTitle(), QStringLiteral("Scans today"));
                fitsTheScreen(grid);
                QAbstractItemModel *rows = grid->view()->model();
                ASSERT_EQ(rows->rowCount(), 1);
                EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("BOLT-M8"));
                EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("5"));
                picture(grid, QStringLiteral("goodsin-list"));
                ASSERT_TRUE(grid->btnOK->isVisible());
                QTest::mouseClick(grid->btnOK, Qt::LeftButton);
                listed = true;
            });
        QTest::keyClick(screen->pnlEntry->Text_1, Qt::Key_L, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(listed) << "Ctrl+L listed no scans";
        EXPECT_EQ(scripting::entryGridForm(), nullptr);
        EXPECT_TRUE(screen->isVisible());

        // A stray Escape at the station does not end the session.
        QTest::keyClick(screen->pnlEntry->Text_1, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(screen->isVisible()) << "Escape closed the station";

        // "Finish" ends the session.
        ROAD_STEP(tapKey(screen, QStringLiteral("Finish")));
    });
    EXPECT_EQ(storedScans(), QStringLiteral("BOLT-M8,5"));
    picture(main.get(), QStringLiteral("goodsin-after"));
}

TEST_F(GoodsInRoadTest, TheQuantityBoxAsksInTheQuestionFormAndCloseEndsTheStation)
{
    bool asked = false;
    walkStation(QStringLiteral("Links"), [&](TfrmDataCollection *screen) {
        // Box 10: "Quantity", answered 5 in the question form.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            scripting::TfrmScriptQA *form = scripting::scriptQAForm();
            if (asked || !form || !form->isVisible() || !form->AnswerEditor())
                return;
            asked = true;
            fitsTheScreen(form);
            picture(form, QStringLiteral("goodsin-ask-quantity"));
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
            [&] { return asked && (!scripting::scriptQAForm() || !scripting::scriptQAForm()->isVisible()); }, 20000);
        poll.stop();
        EXPECT_TRUE(asked) << "the quantity was not asked";
        EXPECT_TRUE(screen->isVisible()) << "the station closed after the answer";
        // The station kept the answer among its own.
        ASSERT_EQ(screen->tblQA_->recordCount(), 1);
        EXPECT_EQ(screen->tblQA_->valueAt(0, QStringLiteral("Question")).toString(), QStringLiteral("Quantity"));
        EXPECT_EQ(screen->tblQA_->valueAt(0, QStringLiteral("Answer")).toString(), QStringLiteral("5"));
        // The entry panel still waits for a scan.
        EXPECT_EQ(screen->lblQuestion->text(), QStringLiteral("Scan item"));

        ROAD_STEP(tapKey(screen, QStringLiteral("Close")));
    });
    EXPECT_TRUE(asked);
    // Nothing scanned, nothing stored.
    EXPECT_EQ(storedScans(), QString());
}

} // namespace
