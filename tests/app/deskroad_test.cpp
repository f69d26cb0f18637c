// The road of the scripts that work the desktop, at 1366x768, on the demo
// company: Custom → Scripts → "Demo desk tools" asks for order statuses
// from a check list (Quote ticked) and an item from the item pick list
// (BOLT-M8), its progress of twenty steps is cancelled with Escape, and
// "Sales Orders" opens on the first quote holding bolts, Harbour Marine's;
// its Related "Order customer" names the customer. The administrator ticks
// "Enable Workflow" in the user editor, turns to the workflow page and
// clicks box 10, which counts the open orders and turns amber. Custom →
// Scripts → "Demo sketch": a stroke drawn on the pad, saved as a JPEG
// beside the program.
#include "roadtest.h"

#include "../common/lookuptest.h"

#include "common/desktop/desktoptiles.h"
#include "common/frmqrylookup.h"
#include "core/coresettings.h"
#include "core/frmworking.h"
#include "core/progress.h"
#include "core/scripthost.h"
#include "platform/ui/flexcanvas.h"
#include "platform/ui/grideditors.h"
#include "sales/frmsalesorders.h"
#include "scripting/host/frmdrawgraphic.h"
#include "scripting/host/frmscriptqa.h"
#include "setup/users/frmeditusers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

using sales::TfrmSalesOrders;
using scripting::TfrmDrawGraphic;
using scripting::TfrmScriptQA;

// Each question of a running script answered once, in turn, on its own
// row of the question form.
class Answers : public QObject {
public:
    using Step = std::function<void(TfrmScriptQA *, QWidget *)>;
    explicit Answers(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            TfrmScriptQA *form = scripting::scriptQAForm();
            if (m_steps.isEmpty() || !form || !form->isVisible() || !form->AnswerEditor()
                || form->AnswerEditor() == m_answered)
                return;
            m_answered = form->AnswerEditor();
            m_steps.takeFirst()(form, m_answered);
        });
        m_poll.start();
    }
    bool allGiven() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    QPointer<QWidget> m_answered;
    QTimer m_poll;
};

// The progress form, the moment it shows: its caption kept and Escape
// pressed on it as a user presses it; the caption Escape leaves.
class EscapeOnProgress : public QObject {
public:
    EscapeOnProgress() { qApp->installEventFilter(this); }
    ~EscapeOnProgress() override { qApp->removeEventFilter(this); }
    QString shown, afterEscape;
    std::function<void(QWidget *)> onShown;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *form = qobject_cast<core::TfrmWorking *>(watched);
        if (e->type() != QEvent::Show || !form || !shown.isEmpty())
            return false;
        shown = form->pnlCaption->text();
        QPointer<core::TfrmWorking> at(form);
        QTimer::singleShot(0, this, [this, at] {
            if (!at)
                return;
            if (onShown)
                onShown(at);
            QTest::keyClick(at, Qt::Key_Escape);
            afterEscape = at->pnlCaption->text();
        });
        return false;
    }
};

class DeskRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        if (HasFatalFailure())
            return;
        settingsBefore = core::coreSettings();
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        // The administrator's workflow where its row names it, as the build
        // puts it beside the program.
        const QString flow = core::run().AppPath + QStringLiteral("demo/workflows/demo.json");
        QDir().mkpath(QFileInfo(flow).path());
        QFile::remove(flow);
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/workflows/demo.json"), flow));
        QFile::remove(sketchFile());
        // The screens' Related scripts, as the log-in loads them.
        ASSERT_TRUE(core::scriptHost().LoadRelatedScreenScripts());
    }

    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        core::HideProgress();
        core::coreSettings() = settingsBefore;
        ScreenRoadTest::TearDown();
    }

    QString sketchFile() const { return core::run().AppPath + QStringLiteral("Sketches/demo.jpg"); }

    // The check list's items at those rows ticked with clicks in its
    // drop-down.
    static void tick(ui::TCheckComboBox *combo, const QList<int> &rows)
    {
        combo->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView *list = combo->view();
        for (int row : rows) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
            QCoreApplication::processEvents();
        }
        combo->hidePopup();
        QCoreApplication::processEvents();
    }

    void deskTools()
    {
        QStringList offered;
        QString title, statuses;
        const Answers answers({
            [&](TfrmScriptQA *form, QWidget *editor) {
                auto *check = qobject_cast<ui::TCheckComboBox *>(editor);
                ASSERT_NE(check, nullptr) << "the statuses are no check list";
                for (int i = 0; i < check->count(); ++i)
                    offered << check->itemText(i);
                tick(check, {0});
                fitsTheScreen(form);
                picture(form, QStringLiteral("desk-tools-statuses"));
                // Enter in the grid answers the row.
                form->DBView->setFocus();
                QTest::keyClick(form->DBView, Qt::Key_Return);
                QCoreApplication::processEvents();
                statuses = form->DBView->item(0, 1)->text();
            },
            [&](TfrmScriptQA *form, QWidget *editor) {
                ASSERT_NE(qobject_cast<ui::TButtonEdit *>(editor), nullptr) << "the item has no pick list button";
                const QList<QToolButton *> buttons = editor->findChildren<QToolButton *>();
                ASSERT_FALSE(buttons.isEmpty());
                whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                            [&title](QWidget *m) {
                                auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                                title = lookup->windowTitle();
                                ui::TGridDBTableView *view = lookup->DBView;
                                (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                                // The pick list keeps to its own width and scrolls
                                // the item's many columns.
                                fitsTheScreen(lookup, {QStringLiteral("DBView")});
                                picture(lookup, QStringLiteral("desk-tools-item-pick-list"));
                                const int row = int(lookuptest::columnTexts(view, QStringLiteral("ITEMCODE"))
                                                        .indexOf(QStringLiteral("BOLT-M8")));
                                ASSERT_GE(row, 0) << "the pick list lacks BOLT-M8";
                                view->setFocusedRow(row);
                                lookup->btnClose->click();
                            });
                QTest::mouseClick(buttons.first(), Qt::LeftButton);
                settle();
                fitsTheScreen(form);
                picture(form, QStringLiteral("desk-tools-item"));
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
            },
        });
        EscapeOnProgress escape;
        escape.onShown = [](QWidget *form) {
            fitsTheScreen(form);
            picture(form, QStringLiteral("desk-tools-progress"));
        };

        const QStringList said = runFromScriptsMenu(QStringLiteral("Demo desk tools"));
        EXPECT_TRUE(answers.allGiven());
        EXPECT_EQ(offered, (QStringList{"Quote", "Open", "Closed"}));
        EXPECT_EQ(statuses, QStringLiteral("Quote"));
        EXPECT_EQ(title, QStringLiteral("Select an Item Code"));
        EXPECT_EQ(escape.shown, QStringLiteral("  Looking through the orders (ESC to Cancel)"));
        EXPECT_EQ(escape.afterEscape, QStringLiteral("  Cancelling... please wait"));
        EXPECT_EQ(said, QStringList());
        // The script freed its progress form, and the question form is gone.
        EXPECT_EQ(core::WorkingForm(), nullptr);
        EXPECT_FALSE(scripting::scriptQAForm() && scripting::scriptQAForm()->isVisible());

        // "Sales Orders" in front, on Harbour Marine's quote of bolts.
        const QString quote = rows(QStringLiteral("select ORDERNUMBER from SALESHEADER where CUSTOMER = 'Harbour Marine' "
                                                  "and ORDERDESCRIPTION = 'Bolts, cable and installation'"));
        ASSERT_FALSE(quote.isEmpty());
        QPointer<TfrmSalesOrders> orders = active<TfrmSalesOrders>(QStringLiteral("Sales Orders"));
        ASSERT_TRUE(orders);
        EXPECT_EQ(fieldText(orders->qryMaster_, "ORDERNUMBER"), quote);
        EXPECT_EQ(fieldText(orders->qryMasterEntry_, "ORDERNUMBER"), quote);
        EXPECT_EQ(fieldText(orders->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
        fitsTheScreen(orders);
        picture(orders, QStringLiteral("desk-tools-sales-orders"));

        // Its Related script reads the customer off the screen.
        const int mark = messageMark();
        ROAD_STEP(runRelated(orders, QStringLiteral("Order customer")));
        EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("This order is for Harbour Marine")});
        orders->close();
        settle();
    }

    void workflow()
    {
        // The user editor (a window of its own until closed): ADMIN's
        // "Enable Workflow" ticked and saved.
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acUserSecurity"));
        ASSERT_NE(entry, nullptr);
        bool edited = false;
        whenModalUp([](QWidget *w) { return qobject_cast<setup::TfrmEditUsers *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *users = static_cast<setup::TfrmEditUsers *>(w);
                        settle();
                        ASSERT_TRUE(users->qryUsers_->locate(QStringLiteral("USERNAME"), QStringLiteral("ADMIN")));
                        settle();
                        EXPECT_EQ(users->windowTitle(), QStringLiteral("Users ( ADMIN )"));
                        users->pcMaster->setCurrentIndex(setup::TfrmEditUsers::WorkflowPage);
                        settle();
                        auto *enable = users->findChild<QCheckBox *>(QStringLiteral("chbxEnableWorkflow"));
                        ASSERT_NE(enable, nullptr);
                        ASSERT_FALSE(enable->isChecked());
                        enable->setFocus();
                        QTest::keyClick(enable, Qt::Key_Space);
                        settle();
                        ASSERT_TRUE(enable->isChecked());
                        fitsTheScreen(users);
                        picture(users, QStringLiteral("desk-workflow-user-editor"));
                        ROAD_STEP(saveQuietly(users));
                        edited = true;
                        // Closed, the editor puts the workflow page on the
                        // main window.
                        users->close();
                    });
        entry->trigger();
        settle();
        ASSERT_TRUE(edited);
        EXPECT_EQ(rows(QStringLiteral("select ENABLEWORKFLOW from USERMASTER where USERNAME = 'ADMIN'")),
                  QStringLiteral("1"));

        const int page = main->pcDesktop->indexOf(main->tsWorkflow);
        ASSERT_GE(page, 0);
        ASSERT_TRUE(main->pcDesktop->isTabVisible(page)) << "no workflow page";
        QTabBar *tabs = main->pcDesktop->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        settle();
        ASSERT_EQ(main->pcDesktop->currentWidget(), main->tsWorkflow);
        ui::TFlexCanvas *canvas = common::desktop().Flex();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->isVisible());
        ui::FlexObject *box = canvas->objectById(10);
        ASSERT_NE(box, nullptr) << "the demo workflow was not loaded";
        EXPECT_EQ(box->text, QStringLiteral("Open orders: click to count"));
        // The drawing fits the page: no sideways scrolling.
        EXPECT_FALSE(canvas->horizontalScrollBar()->isVisible());
        picture(main.get(), QStringLiteral("desk-workflow"));

        // Box 10 clicked: the open orders counted into it, amber.
        const QString open = rows(QStringLiteral("select count(*) from SALESHEADER where ORDERSTATUS = 'Open'"));
        ASSERT_GT(open.toInt(), 0);
        const int mark = messageMark();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->mapFromScene(box->geometry.center()));
        settle(20);
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(box->text, QStringLiteral("Open orders: ") + open);
        EXPECT_EQ(box->fill, QColor(255, 191, 0));
        // Amber as drawn, in a corner clear of the text.
        const QPoint corner = canvas->mapFromScene(QPointF(box->geometry.right() - 2000, box->geometry.bottom() - 2000));
        EXPECT_EQ(canvas->viewport()->grab().toImage().pixelColor(corner), QColor(255, 191, 0));
        picture(main.get(), QStringLiteral("desk-workflow-counted"));
        // The shipped file keeps its own looks.
        QFile flow(core::run().AppPath + QStringLiteral("demo/workflows/demo.json"));
        ASSERT_TRUE(flow.open(QIODevice::ReadOnly));
        EXPECT_TRUE(flow.readAll().contains("\"Open orders: click to count\""));
        main->pcDesktop->setCurrentWidget(main->tsTiles);
        settle();
    }

    void sketch()
    {
        bool padShown = false;
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmDrawGraphic *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *pad = static_cast<TfrmDrawGraphic *>(w);
                        padShown = true;
                        ASSERT_TRUE(QTest::qWaitFor([pad] { return !pad->ColorTimer->isActive(); }, 5000));
                        EXPECT_EQ(pad->windowTitle(), QStringLiteral("Sketch"));
                        fitsTheScreen(pad);
                        picture(pad, QStringLiteral("desk-sketch-pad"));
                        const QList<QPoint> stroke{QPoint(40, 80), QPoint(120, 80), QPoint(200, 80)};
                        QTest::mousePress(pad->PaintBox, Qt::LeftButton, {}, stroke.first());
                        for (const QPoint &p : stroke.mid(1)) {
                            QTest::mouseMove(pad->PaintBox, p);
                            QCoreApplication::processEvents();
                        }
                        QTest::mouseRelease(pad->PaintBox, Qt::LeftButton, {}, stroke.last());
                        settle();
                        picture(pad, QStringLiteral("desk-sketch-drawn"));
                        QTest::mouseClick(pad->btnSave, Qt::LeftButton);
                    });
        const QStringList said = runFromScriptsMenu(QStringLiteral("Demo sketch"));
        EXPECT_TRUE(padShown);
        EXPECT_EQ(said, QStringList{QStringLiteral("The sketch was saved as Sketches/demo.jpg beside the program.")});
        QFile file(sketchFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no " << sketchFile().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "not a JPEG picture";
        QImage drawn;
        ASSERT_TRUE(drawn.loadFromData(bytes, "jpg"));
        // The black stroke along the drag, white away from it.
        for (int x : {60, 120, 180})
            EXPECT_LT(QColor(drawn.pixel(x, 80)).lightness(), 60) << x;
        EXPECT_GT(QColor(drawn.pixel(120, 100)).lightness(), 230);
    }

    core::CoreSettings settingsBefore;
};

TEST_F(DeskRoadTest, ScriptsAskOpenAnOrderCountOnTheWorkflowAndSaveASketch)
{
    ROAD_STEP(deskTools());
    ROAD_STEP(workflow());
    ROAD_STEP(sketch());
}

} // namespace
