// The custom product road through the real windows at 1366x768, typed as
// a rules-script writer does: Assembly → "Custom Products", the demo's
// GATE opened, F2 for the class browser and a function pasted into the
// script and filled in, "Test Script" for "Harbour Marine" and its
// "Function Results", the script saved; then Custom → Scripts → "Shelf
// Count", a count typed into its data-entry grid and confirmed. Each window
// lies whole on the screen; the row stored is read back.
#include "roadtest.h"

#include "../common/lookuptest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "platform/ui/codeeditor.h"
#include "scripting/host/classbrowser.h"
#include "scripting/host/frmcustomproducts.h"
#include "scripting/host/frmentrygrid.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using scripting::TfrmCustomProducts;

class CustomProductsRoadTest : public demotest::ScreenRoadTest {
protected:
    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        ScreenRoadTest::TearDown();
    }

    static void showPage(TfrmCustomProducts *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), page);
    }

    void customProducts()
    {
        QPointer<TfrmCustomProducts> f = openFromMenu<TfrmCustomProducts>(
            main->AssemblyMenu, QStringLiteral("acCustomProducts"), QStringLiteral("Custom Products"));
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        picture(f, QStringLiteral("custom-products-list"));
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("GATE")));
        f->DBView->setFocus();
        QTest::keyClick(f->DBView, Qt::Key_Return);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
        fitsTheScreen(f);
        picture(f, QStringLiteral("custom-products-detail"));

        // The script, a function from the browser pasted on a line of its
        // own before "end." and its argument typed.
        ROAD_STEP(showPage(f, f->tsCustomScript));
        QPlainTextEdit *text = f->ScriptMemo->editor();
        const int endLine = int(f->ScriptMemo->text().split(QLatin1Char('\n')).indexOf(QStringLiteral("end."))) + 1;
        ASSERT_GT(endLine, 1);
        f->ScriptMemo->setCaret(endLine, 1);
        text->setFocus();
        settle();
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Up);
        QTest::keyClicks(text, QStringLiteral("  "));
        QTest::keyClick(text, Qt::Key_F2);
        settle();
        ASSERT_TRUE(f->ClassesGrid->isVisible());
        int leadTime = -1;
        for (int r = 0; r < f->ClassesGrid->rowCount() && leadTime < 0; ++r)
            if (f->ClassesGrid->insertTextAt(r) == QLatin1String("SetBOMLeadTime(LeadTime);"))
                leadTime = r;
        ASSERT_GE(leadTime, 0);
        f->ClassesGrid->setCurrentIndex(f->ClassesGrid->model()->index(leadTime, 0));
        f->ClassesGrid->scrollTo(f->ClassesGrid->currentIndex());
        fitsTheScreen(f);
        picture(f, QStringLiteral("custom-products-class-browser"));
        QTest::keyClick(f->ClassesGrid, Qt::Key_Return);
        settle();
        ASSERT_FALSE(f->ClassesGrid->isVisible());
        // The argument's name replaced by a value, as the writer does.
        QTest::keyClick(text, Qt::Key_Left);
        QTest::keyClick(text, Qt::Key_Left);
        QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClicks(text, QStringLiteral("5"));
        settle();
        EXPECT_TRUE(f->ScriptMemo->text().contains(QStringLiteral("\n  SetBOMLeadTime(5);\nend.")))
            << f->ScriptMemo->text().toStdString();
        EXPECT_TRUE(f->qryMasterEntry_->isEditing());
        fitsTheScreen(f);
        picture(f, QStringLiteral("custom-products-script"));

        // The test run for the demo's marine customer.
        lookuptest::onNextModal([](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            const QStringList names = lookuptest::columnTexts(l->DBView, QStringLiteral("CUSTOMER"));
            const int at = int(names.indexOf(QStringLiteral("Harbour Marine")));
            ASSERT_GE(at, 0);
            l->DBView->setFocusedRow(at);
            l->btnClose->click();
        });
        const int mark = messageMark();
        ROAD_STEP(click(f, QStringLiteral("Test Script")));
        EXPECT_EQ(messagesSince(mark), QStringList());
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsTestResults);
        // A gate one metre wide: 180.00 and 60.00 a metre.
        EXPECT_EQ(f->memTest->toPlainText().split(QLatin1Char('\n')),
                  (QStringList{"Function SetBOMLeadTime( 5 ) [Test Mode - No Action Perfomed]", "",
                               "*** Script Variable Values ***", "LINEQTY: 1", "LINEUNITPRICE: 240",
                               "CUSTOMPRODUCTDESCRIPTION: Driveway gate 1 m wide"}));
        fitsTheScreen(f);
        picture(f, QStringLiteral("custom-products-function-results"));
        // Showing the results saved the script that was run.
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_TRUE(rows(QStringLiteral("select RULESSCRIPT from CUSTOMPRODUCTS where ITEMCODE = 'GATE'"))
                        .contains(QStringLiteral("\n  SetBOMLeadTime(5);\nend.")));
        f->close();
        settle();
    }

    // Custom → Scripts → "Shelf Count": the count typed into its grid and
    // confirmed; the script says what was counted.
    void shelfCount()
    {
        ASSERT_NE(main->mnuSMCustomScripts, nullptr);
        QAction *entry = nullptr;
        for (QAction *a : main->mnuSMCustomScripts->actions())
            if (a->text() == QLatin1String("Shelf Count"))
                entry = a;
        ASSERT_NE(entry, nullptr) << "Scripts lists no \"Shelf Count\"";
        bool shown = false;
        lookuptest::onNextModal([&shown](QWidget *w) {
            auto *form = qobject_cast<scripting::TfrmEntryGrid *>(w);
            ASSERT_NE(form, nullptr) << w->objectName().toStdString();
            shown = true;
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Shelf Count"));
            fitsTheScreen(form);
            picture(form, QStringLiteral("data-entry-shelf-count"));
            QAbstractItemView *view = form->view();
            view->setFocus();
            view->setCurrentIndex(view->model()->index(0, 1));
            QCoreApplication::processEvents();
            QWidget *editor = view->indexWidget(view->currentIndex());
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            for (const char c : {'1', '2'}) {
                QTest::keyClick(QApplication::focusWidget(), c);
                QCoreApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            picture(form, QStringLiteral("data-entry-shelf-count-typed"));
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
        });
        const int mark = messageMark();
        entry->trigger();
        settle();
        EXPECT_TRUE(shown);
        const QString said = shownSince(mark);
        EXPECT_TRUE(said.contains(QStringLiteral("BOLT-M8: 12"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("NUT-M8: 0"))) << said.toStdString();
    }
};

TEST_F(CustomProductsRoadTest, AGatesRulesScriptIsWrittenWithTheClassBrowserAndTestedForACustomer)
{
    ROAD_STEP(customProducts());
    ROAD_STEP(shelfCount());
}

} // namespace
