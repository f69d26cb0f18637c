// The loading views of the firm and planned schedule as a planner reads
// them: the board's period captions, " %" cells and stored colours, and
// the plant drawing whose bound labels show and are filled by their
// period's loading, list the work behind them on a click, and are bound to
// another code in edit mode (the drawing file written and read back).
#include "../items/itemstest.h"

#include "common/frmsimpleinquiry.h"
#include "core/coresettings.h"
#include "core/runstate.h"
#include "inventory/inventoryscreens.h"
#include "inventory/inventorysettings.h"
#include "inventory/scheduling/frmgraphicalplantview.h"
#include "inventory/scheduling/frmloadingboard.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/flexcanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QMenu>

namespace {

using inventory::TfrmGraphicalPlantView;
using inventory::TfrmVuvoVadevirBoard;

// Period 1 of every loading row: Monday 2 March 2026.
const QDate kStart(2026, 3, 2);

// Figures of one period as they go into the insert. The three text members are spliced in as bare
// SQL numbers, so they must be valid numeric literals. The colour keeps red in its lowest byte:
// 255 is red, 65280 green, and 42495 = 165 * 256 + 255 reads as RGB 255, 165, 0. A colour of 0
// stands for no fill.
struct Period {
    int n;
    const char *percent;
    int colour;
    const char *loading;
    const char *capacity;
};

// The drawing: FITTING and WELDING labels, a label of a code that has no
// loading row, the department's label, an unbound caption and a wall.
const char *const kPlant = R"({ "format": "tarvane-workflow", "version": 1,
  "layers": [ { "name": "Building", "visible": true }, { "name": "Resources", "visible": true } ],
  "schemes": [ { "name": "Workshop", "default": true, "objects": [
    { "id": 1, "kind": "rectangle", "x": 0, "y": 200000, "width": 320000, "height": 20000, "layer": "Building",
      "userData": [] },
    { "id": 5, "kind": "text", "x": 20000, "y": 150000, "width": 100000, "height": 20000, "layer": "Building",
      "text": "Welding bay", "userData": [] },
    { "id": 10, "kind": "text", "x": 20000, "y": 20000, "width": 100000, "height": 20000, "layer": "Resources",
      "text": "FITTING", "userData": [ "RESOURCELEVEL=Resource", "RESOURCECODE=FITTING" ] },
    { "id": 11, "kind": "text", "x": 160000, "y": 20000, "width": 100000, "height": 20000, "layer": "Resources",
      "text": "WELDING", "userData": [ "RESOURCELEVEL=Resource", "RESOURCECODE=WELDING" ] },
    { "id": 12, "kind": "text", "x": 20000, "y": 80000, "width": 100000, "height": 20000, "layer": "Resources",
      "text": "PAINTING", "userData": [ "RESOURCELEVEL=Resource", "RESOURCECODE=PAINTING" ] },
    { "id": 13, "kind": "text", "x": 160000, "y": 80000, "width": 100000, "height": 20000, "layer": "Resources",
      "text": "WORKSHOP", "userData": [ "RESOURCELEVEL=Department", "RESOURCECODE=WORKSHOP" ] } ] } ] })";

// The fixture names its drawing in the replenishment rules but leaves the loading tables to the
// tests: rows go in through firmLoading() or loading() before a view opens or a combo makes it
// read again.
class LoadingBoardTest : public itemstest::ItemsTest {
protected:
    // The base set-up goes first, since the lines after it use programDir and the database. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        plantFile = QDir(programDir).filePath(QStringLiteral("plant.json"));
        QFile f(plantFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPlant);
        f.close();
        // No where clause and no insert: the statement relies on a rules row that is already
        // there.
        exec(QStringLiteral("update INVREPLENISHMENTRULES set PLANTVIEWFILENAME = :F"),
             {{QStringLiteral("F"), plantFile}});
    }
    // The settings are shared by the whole process, so the switches turned on in
    // UserOptionsHideEditingAndMenus would otherwise reach later tests. Resetting them here also
    // covers a test that stops at a failed ASSERT.
    void TearDown() override
    {
        inventory::inventorySettings() = {};
        core::coreSettings().DisableWorkflowEdit = false;
        ItemsTest::TearDown();
    }

    // A loading row of the table; the periods not given stay empty.
    void loading(const char *table, const char *level, const char *scale, const char *code, const char *department,
                 const QDateTime &created, std::initializer_list<Period> periods)
    {
        QStringList columns{QStringLiteral("RESOURCELEVEL"), QStringLiteral("TIMESCALE"),
                            QStringLiteral("RESOURCECODE"), QStringLiteral("DEPARTMENTCODE"),
                            QStringLiteral("SCHEDULESTARTDATE"), QStringLiteral("SYSDATECREATED"),
                            QStringLiteral("SYSUNIQUEID")};
        QStringList values{QStringLiteral(":L"), QStringLiteral(":T"), QStringLiteral(":C"), QStringLiteral(":D"),
                           QStringLiteral(":S"), QStringLiteral(":W"), QStringLiteral("gen_id(SYSUNIQUEID, 1)")};
        // Names and values are two lists kept in step by position. {2, "50", 0, "4", "8"} adds
        // PERIOD2PERCENT, PERIOD2COLOUR, PERIOD2LOADING and PERIOD2CAPACITY with 50, 0, 4 and 8;
        // an empty list gives a row with no period figures.
        for (const Period &p : periods) {
            columns << QStringLiteral("PERIOD%1PERCENT").arg(p.n) << QStringLiteral("PERIOD%1COLOUR").arg(p.n)
                    << QStringLiteral("PERIOD%1LOADING").arg(p.n) << QStringLiteral("PERIOD%1CAPACITY").arg(p.n);
            values << QLatin1String(p.percent) << QString::number(p.colour) << QLatin1String(p.loading)
                   << QLatin1String(p.capacity);
        }
        // The audit trigger would stamp the row with the time of the insert.
        exec(QStringLiteral("alter trigger %1_BIU inactive").arg(QLatin1String(table)));
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(QLatin1String(table), columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
             {{QStringLiteral("L"), QLatin1String(level)},
              {QStringLiteral("T"), QLatin1String(scale)},
              {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("D"), QLatin1String(department)},
              {QStringLiteral("S"), kStart},
              {QStringLiteral("W"), created}});
        exec(QStringLiteral("alter trigger %1_BIU active").arg(QLatin1String(table)));
    }

    // A booking of the firm or planned schedule.
    void booking(const char *table, const char *order, const char *code, const QDateTime &start, double hours)
    {
        // Order type, step and department are the same in every booking; order number, code and
        // start tell them apart. The end is derived from the hours: 2 hours from 13:00 is 7200
        // seconds, so 15:00.
        exec(QStringLiteral("insert into %1 (ASSEMBLYORJOB, ORDERNUMBER, STEPORTASKSEQ, STEPORTASK, LABOURCODE, "
                            "DEPARTMENTCODE, SCHEDULETIME, SCHEDULEENDTIME, SCHEDULEHOURS, SYSUNIQUEID) values "
                            "('Assembly Order', :O, 10, 'WELD', :C, 'WORKSHOP', :S, :E, :H, gen_id(SYSUNIQUEID, 1))")
                 .arg(QLatin1String(table)),
             {{QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("S"), start},
              {QStringLiteral("E"), start.addSecs(qint64(hours * 3600))},
              {QStringLiteral("H"), hours}});
    }

    // The schedule the views are shown over: FITTING full and red on the
    // Monday, WELDING three quarters and uncoloured; a week row whose last
    // period is orange.
    void firmLoading()
    {
        // Sunday 1 March at 10:00, the day before period 1. WELDING's row is dated 3600 seconds
        // earlier, at 9:00, which gives the board two different times to choose from.
        const QDateTime created(kStart.addDays(-1), QTime(10, 0));
        loading("VUVOVADEVIR", "Resource", "Days", "FITTING", "WORKSHOP", created,
                {{1, "100", 255, "8", "8"}, {2, "50", 0, "4", "8"}});
        loading("VUVOVADEVIR", "Resource", "Days", "WELDING", "WORKSHOP", created.addSecs(-3600),
                {{1, "75", 0, "6", "8"}});
        // The week figures differ from the Days row (30 against 100 in period 1), so a view that
        // reads the wrong time scale is found out. The 42.5 covers a percentage with a decimal.
        loading("VUVOVADEVIR", "Resource", "Weeks", "FITTING", "WORKSHOP", created,
                {{1, "30", 0, "12", "40"}, {30, "42.5", 42495, "17", "40"}});
        // The department's row: its members' rows carry its code too.
        loading("VUVOVADEVIR", "Department", "Days", "WORKSHOP", "WORKSHOP", created,
                {{1, "87.5", 65280, "14", "16"}});
    }

    // Runs the event loop for three short rounds, since one handled event can post another. A
    // check made straight after a click or a combo change could otherwise see the old state.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Runs the menu action as a user would, then finds the window by its class among the visible
    // top-level widgets. A hidden window of the same class is passed over; nullptr means that none
    // is showing, so callers assert on the result first.
    template <class Screen> Screen *openFromAction(const char *action)
    {
        core::dmModule()->MainActions->find(QLatin1String(action))->execute();
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<Screen *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    static QString dateText(const QDate &d) { return d.toString(core::run().RunFormatSettings.shortDateFormat); }

    // Centre of the object's box in viewport coordinates, because the clicks are sent to the
    // viewport. The point holds for the current scroll and zoom, so it is worked out anew for each
    // click. An unknown id, or an object without an item, gives the point 0, 0.
    static QPoint centreOf(TfrmGraphicalPlantView *f, int id)
    {
        ui::FlexObject *o = f->Flex->objectById(id);
        return o && o->item ? f->Flex->mapFromScene(o->item->sceneBoundingRect().center()) : QPoint();
    }

    // The id must be in the drawing, as the object is used unchecked. An item that is no rectangle
    // yields a default brush, whose style is NoBrush, the same answer as an unfilled box.
    static QBrush fillOf(TfrmGraphicalPlantView *f, int id)
    {
        auto *box = dynamic_cast<QGraphicsRectItem *>(f->Flex->objectById(id)->item);
        return box ? box->brush() : QBrush();
    }

    // Loads the drawing from disk into a document of its own, so the answer is what was saved and
    // not what the canvas holds in memory. The marker text keeps a missing object apart from one
    // whose userData is empty.
    static QStringList storedUserData(const QString &path, int id)
    {
        ui::FlexDocument document;
        QString error;
        EXPECT_TRUE(document.load(path, error)) << error.toStdString();
        ui::FlexObject *o = document.objectById(id);
        return o ? o->userData : QStringList{QStringLiteral("(no object)")};
    }

    QByteArray plantBytes() const
    {
        QFile f(plantFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString plantFile;
};

// Walks one open board through its combos: Firm by day, by week, the Department level, then the
// Planned schedule. The steps build on each other, since a combo keeps its value until it is
// changed again.
TEST_F(LoadingBoardTest, BoardCaptionsPeriodsColoursStoredCellsAndShowsEarliestUpdate)
{
    firmLoading();
    const QDateTime plannedAt(kStart, QTime(7, 15));
    loading("SCHEDULELOADING", "Resource", "Days", "PLANNEDONLY", "WORKSHOP", plannedAt, {{1, "12.5", 0, "1", "8"}});
    auto *f = openFromAction<TfrmVuvoVadevirBoard>("acVuvoVadevirBoard");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Resource Loading Board");
    EXPECT_EQ(f->cbxSchedule->currentText(), "Firm");
    const auto &formats = core::run().RunFormatSettings;
    const QString stamp = formats.shortDateFormat + QLatin1Char(' ') + formats.longTimeFormat;
    // WELDING's row is the earliest made.
    EXPECT_EQ(f->lblLastUpdated->text(),
              "Last Time Updated: " + QDateTime(kStart.addDays(-1), QTime(9, 0)).toString(stamp));

    ui::TGridDBTableView *view = f->DBView;
    auto caption = [view](int n) { return view->columnByFieldName(QStringLiteral("PERIOD%1PERCENT").arg(n))->caption(); };
    // Searches by code, so the test does not rely on the order of rows; -1 when the code is
    // absent, hence the ASSERT_GE before an index is made from it.
    auto rowOf = [view](const QString &code) {
        const int c = columnOf(view, QStringLiteral("RESOURCECODE"));
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            if (view->dataModel()->text(r, c) == code)
                return r;
        return -1;
    };
    EXPECT_EQ(view->dataModel()->rowCount(), 2); // the Days rows of level Resource
    EXPECT_EQ(caption(1), dateText(kStart));
    EXPECT_EQ(caption(3), dateText(kStart.addDays(2)));
    const int fitting = rowOf("FITTING");
    ASSERT_GE(fitting, 0);
    // The row number found in dataModel() is used in model() as well, so both must list the rows
    // in the same order. The cell is read through model() because that one carries the " %" text
    // and the background.
    const QModelIndex first = view->model()->index(fitting, columnOf(view, "PERIOD1PERCENT"));
    const QModelIndex second = view->model()->index(fitting, columnOf(view, "PERIOD2PERCENT"));
    EXPECT_EQ(view->model()->data(first).toString(), "100 %");
    EXPECT_EQ(view->model()->data(first, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(view->model()->data(second).toString(), "50 %");
    EXPECT_FALSE(view->model()->data(second, Qt::BackgroundRole).isValid()); // colour 0
    EXPECT_FALSE(view->model()->flags(first) & Qt::ItemIsEditable);

    f->cbxPeriodLength->setCurrentText("Weeks");
    settle();
    EXPECT_EQ(view->dataModel()->rowCount(), 1);
    EXPECT_EQ(caption(2), dateText(kStart.addDays(7)));
    EXPECT_EQ(caption(3), dateText(kStart.addDays(14)));
    // Captions step by the period length from the start date: period n is kStart + 7 * (n - 1)
    // days, so period 30 is 203 days on, 21 September 2026.
    EXPECT_EQ(caption(30), dateText(kStart.addDays(7 * 29)));

    f->cbxResourceLevel->setCurrentText("Department");
    f->cbxPeriodLength->setCurrentText("Days");
    settle();
    ASSERT_EQ(view->dataModel()->rowCount(), 1);
    EXPECT_EQ(view->dataModel()->text(0, columnOf(view, "RESOURCECODE")), "WORKSHOP");

    f->cbxResourceLevel->setCurrentText("Resource");
    f->cbxSchedule->setCurrentText("Planned");
    settle();
    ASSERT_EQ(view->dataModel()->rowCount(), 1);
    EXPECT_EQ(view->dataModel()->text(0, columnOf(view, "RESOURCECODE")), "PLANNEDONLY");
    EXPECT_EQ(f->lblLastUpdated->text(), "Last Time Updated: " + plannedAt.toString(stamp));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
}

// Steps one view through a table of cases and compares label text and fill in each. Entry i of the
// date list reads period i + 1 of the loading row.
TEST_F(LoadingBoardTest, PlantLabelsShowAndAreFilledByTheChosenPeriod)
{
    firmLoading();
    auto *f = openFromAction<TfrmGraphicalPlantView>("acGraphicalPlantView");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Graphical Plant View");
    EXPECT_EQ(f->cbxDateMode->currentText(), "Date");
    ASSERT_EQ(f->cbxDate->count(), 30);
    EXPECT_EQ(f->cbxDate->itemText(0), dateText(kStart));
    EXPECT_EQ(f->cbxDate->itemText(29), dateText(kStart.addDays(29)));

    // The text is built from code, percent, loading and capacity: 87.5, 14 and 16 give "WORKSHOP -
    // 87.5% (14 hrs / 16 hrs)". WELDING has a row but nothing in period 2, and there reads just
    // like PAINTING, which has no row.
    const struct {
        const char *mode;
        int dateIndex;
        int id;
        const char *text;
        QColor fill; // invalid: none
    } cases[] = {
        {"Date", 0, 10, "FITTING - 100% (8 hrs / 8 hrs)", QColor(255, 0, 0)},
        {"Date", 0, 11, "WELDING - 75% (6 hrs / 8 hrs)", QColor()},
        // No loading row: the code with empty figures, no fill.
        {"Date", 0, 12, "PAINTING - % ( hrs /  hrs)", QColor()},
        // The department's own row, not its first member's.
        {"Date", 0, 13, "WORKSHOP - 87.5% (14 hrs / 16 hrs)", QColor(0, 255, 0)},
        {"Date", 1, 10, "FITTING - 50% (4 hrs / 8 hrs)", QColor()},
        {"Date", 1, 11, "WELDING - % ( hrs /  hrs)", QColor()},
        {"Week Start", 0, 10, "FITTING - 30% (12 hrs / 40 hrs)", QColor()},
        // The 30th week reads period 30.
        {"Week Start", 29, 10, "FITTING - 42.5% (17 hrs / 40 hrs)", QColor(255, 165, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.dateIndex) + " " + std::to_string(c.id));
        // Mode before date: the entries of cbxDate depend on the mode, and an index chosen first
        // would belong to the old list. Entry 29 is 31 March by day and 21 September by week.
        f->cbxDateMode->setCurrentText(QLatin1String(c.mode));
        settle();
        ASSERT_EQ(f->cbxDate->count(), 30);
        f->cbxDate->setCurrentIndex(c.dateIndex);
        settle();
        EXPECT_EQ(f->Flex->objectById(c.id)->text, QLatin1String(c.text));
        const QBrush fill = fillOf(f, c.id);
        // An unfilled label is told by its brush style, since a default brush still has a colour,
        // black.
        if (c.fill.isValid())
            EXPECT_EQ(fill.color(), c.fill);
        else
            EXPECT_EQ(fill.style(), Qt::NoBrush);
    }
    // The last case left the view in Week Start, so the list holds weeks at this point.
    EXPECT_EQ(f->cbxDate->itemText(29), dateText(kStart.addDays(7 * 29)));
    // The unbound caption is decoration.
    EXPECT_EQ(f->Flex->objectById(5)->text, "Welding bay");
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
}

// AO3, AO4, AO5 and AO9 each miss Monday's firm FITTING work in one respect (day, code, week,
// schedule), so a condition left out of the drill-down shows as an extra order number.
TEST_F(LoadingBoardTest, ClickOnALabelListsItsCodesWorkOfTheDayOrWeek)
{
    firmLoading();
    const QDateTime monday(kStart, QTime(8, 0));
    // AO2 goes in first but starts at 13:00, after AO1 at 8:00, so the expected "AO1,AO2" cannot
    // come from the order of insertion.
    booking("FIRMRESOURCES", "AO2", "FITTING", monday.addSecs(5 * 3600), 2);
    booking("FIRMRESOURCES", "AO1", "FITTING", monday, 4);
    booking("FIRMRESOURCES", "AO3", "FITTING", monday.addDays(1), 3);  // Tuesday
    booking("FIRMRESOURCES", "AO4", "WELDING", monday, 6);             // another code
    booking("FIRMRESOURCES", "AO5", "FITTING", monday.addDays(7), 1);  // the next week
    booking("SCHEDULERESOURCES", "AO9", "FITTING", monday, 1);         // planned only
    auto *f = openFromAction<TfrmGraphicalPlantView>("acGraphicalPlantView");
    ASSERT_NE(f, nullptr);

    const struct {
        const char *schedule;
        const char *mode;
        const char *orders;
    } cases[] = {
        {"Firm", "Date", "AO1,AO2"},
        {"Firm", "Week Start", "AO1,AO2,AO3"},
        {"Planned", "Date", "AO9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.schedule) + " " + c.mode);
        // This test has put no row in the planned table until here. The row has a start date but
        // no period figures, and goes in before the combo changes so that the view finds it when
        // it switches.
        if (std::string(c.schedule) == "Planned")
            loading("SCHEDULELOADING", "Resource", "Days", "FITTING", "WORKSHOP", monday, {});
        f->cbxSchedule->setCurrentText(QLatin1String(c.schedule));
        f->cbxDateMode->setCurrentText(QLatin1String(c.mode));
        settle();
        QString title, orders;
        QSize size;
        QStringList captions;
        // Set up before the click, because the click opens the dialog and the handler has to be
        // waiting for it. The handler copies what it needs into the locals outside and closes the
        // dialog with reject(); the checks follow once it is gone.
        whenModal([&](QWidget *modal) {
            auto *inquiry = qobject_cast<common::TfrmSimpleInquiry *>(modal);
            ASSERT_NE(inquiry, nullptr);
            title = inquiry->windowTitle();
            size = inquiry->size();
            for (ui::TGridColumn *col : inquiry->DBView->columns())
                captions << col->caption();
            QStringList numbers;
            db::SqlDataSet *ds = inquiry->qrySearch_;
            for (int r = 0; r < ds->recordCount(); ++r)
                numbers << ds->valueAt(r, QStringLiteral("ORDERNUMBER")).toString();
            orders = numbers.join(QLatin1Char(','));
            inquiry->reject();
        });
        QTest::mouseClick(f->Flex->viewport(), Qt::LeftButton, {}, centreOf(f, 10));
        settle();
        EXPECT_EQ(title, "Schedule Drill Down");
        EXPECT_EQ(size, QSize(850, 550));
        EXPECT_EQ(orders, QLatin1String(c.orders));
        ASSERT_EQ(captions.size(), 20);
        EXPECT_EQ(captions.first(), "Start Time");
        EXPECT_EQ(captions[4], "Seq");
        EXPECT_EQ(captions.last(), "Order Req Indicator");
    }
}

// Edit mode from start to end on one label: right click, assign, cancel a second assignment,
// leave. Object 5 starts with empty userData, so a binding found on it afterwards was made here.
TEST_F(LoadingBoardTest, AssignedCodeRebindsTheLabelInTheFileAndACancelChangesNothing)
{
    exec("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, SYSUNIQUEID) values "
         "('WELDING', 'Welding labour', gen_id(SYSUNIQUEID, 1))");
    firmLoading();
    auto *f = openFromAction<TfrmGraphicalPlantView>("acGraphicalPlantView");
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->chkEditMode->isHidden());
    // Without edit mode a right click on a label opens nothing.
    QTest::mouseClick(f->Flex->viewport(), Qt::RightButton, {}, centreOf(f, 5));
    settle();
    EXPECT_FALSE(f->pmnuObject->isVisible());

    f->chkEditMode->setChecked(true);
    QTest::mouseClick(f->Flex->viewport(), Qt::RightButton, {}, centreOf(f, 5));
    settle();
    ASSERT_TRUE(f->pmnuObject->isVisible());
    // The right click stores the id of the object under the mouse for the menu's actions. It is
    // back at -1 once the assignment is done.
    EXPECT_EQ(f->rememberedObject(), 5);
    pickRowHolding("WELDING");
    // Actions are taken by position, 0 for the labour code and 1 for the department, so the menu's
    // order matters here. trigger() does not close a popup, which is why close() follows.
    f->pmnuObject->actions().at(0)->trigger(); // "Assign Labour Code"
    f->pmnuObject->close();
    settle();
    EXPECT_EQ(pickedListTitle, "Select a Labour Code");
    const QStringList bound{"RESOURCELEVEL=Resource", "RESOURCECODE=WELDING"};
    EXPECT_EQ(storedUserData(plantFile, 5), bound);
    EXPECT_EQ(f->Flex->objectById(5)->userData, bound);
    EXPECT_FALSE(f->Flex->moveMode());
    EXPECT_EQ(f->rememberedObject(), -1);

    // A cancelled department lookup leaves the label and the file as they are.
    const QByteArray before = plantBytes();
    QTest::mouseClick(f->Flex->viewport(), Qt::RightButton, {}, centreOf(f, 5));
    settle();
    ASSERT_TRUE(f->pmnuObject->isVisible());
    QString departmentTitle;
    whenModal([&departmentTitle](QWidget *modal) {
        departmentTitle = modal->windowTitle();
        closeModal(modal);
    });
    f->pmnuObject->actions().at(1)->trigger(); // "Assign Department Code"
    f->pmnuObject->close();
    settle();
    EXPECT_EQ(departmentTitle, "Select a Department Code");
    // Comparing whole files shows a change to any object, not just to object 5. The earlier bytes
    // were taken after the first assignment, so they already hold its binding.
    EXPECT_EQ(plantBytes(), before);
    EXPECT_EQ(f->Flex->objectById(5)->userData, bound);

    // Leaving edit mode recolours: the caption now stands for WELDING.
    f->chkEditMode->setChecked(false);
    settle();
    EXPECT_EQ(f->Flex->objectById(5)->text, "WELDING - 75% (6 hrs / 8 hrs)");
}

// The plant option hides the edit box and withholds the object menu but leaves the canvas menu;
// the workflow option leaves the box and withholds both menus.
TEST_F(LoadingBoardTest, UserOptionsHideEditingAndMenus)
{
    firmLoading();
    const struct {
        bool noPlantEdit, noWorkflowEdit;
        bool editModeShown, canvasMenu, objectMenu;
    } cases[] = {
        {false, false, true, true, true},
        {true, false, false, true, false},
        {false, true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.noPlantEdit) + std::to_string(c.noWorkflowEdit));
        inventory::inventorySettings().DisablePlantViewEdit = c.noPlantEdit;
        core::coreSettings().DisableWorkflowEdit = c.noWorkflowEdit;
        auto *f = openFromAction<TfrmGraphicalPlantView>("acGraphicalPlantView");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(!f->chkEditMode->isHidden(), c.editModeShown);
        // setChecked() works on a hidden box too, so the second case shows that the object menu
        // stays away even with the box ticked.
        f->chkEditMode->setChecked(true);
        QTest::mouseClick(f->Flex->viewport(), Qt::RightButton, {}, QPoint(2, 2)); // empty canvas
        settle();
        EXPECT_EQ(f->pmnuPlant->isVisible(), c.canvasMenu);
        f->pmnuPlant->close();
        QTest::mouseClick(f->Flex->viewport(), Qt::RightButton, {}, centreOf(f, 10));
        settle();
        EXPECT_EQ(f->pmnuObject->isVisible(), c.objectMenu);
        f->pmnuObject->close();
        // The next case needs a view built under its own options, and openFromAction() would
        // accept this one if it were still visible.
        delete f;
        settle();
    }
}

// A missing file, a folder and a null name must all end in the same single message, with no view
// created.
TEST_F(LoadingBoardTest, PlantFileThatIsNoFileOpensNothing)
{
    for (const QString &name : {QDir(programDir).filePath("absent.json"), QString(programDir), QString()}) {
        SCOPED_TRACE(name.toStdString());
        ui::clearShownMessages();
        exec(QStringLiteral("update INVREPLENISHMENTRULES set PLANTVIEWFILENAME = :F"), {{QStringLiteral("F"), name}});
        core::dmModule()->MainActions->find(QStringLiteral("acGraphicalPlantView"))->execute();
        settle();
        EXPECT_EQ(messageTexts(), QStringList{"Please set a filename in the Replenishment Rules"});
        EXPECT_EQ(inventory::GraphicalPlantView(), nullptr);
    }
    // "{AppPath}" is the program folder.
    ui::clearShownMessages();
    // No separator stands between the placeholder and the name, so what replaces the placeholder
    // has to end in one.
    exec(QStringLiteral("update INVREPLENISHMENTRULES set PLANTVIEWFILENAME = '{AppPath}plant.json'"));
    core::dmModule()->MainActions->find(QStringLiteral("acGraphicalPlantView"))->execute();
    settle();
    ASSERT_NE(inventory::GraphicalPlantView(), nullptr);
    EXPECT_EQ(QFileInfo(inventory::GraphicalPlantView()->plantFile()).canonicalFilePath(),
              QFileInfo(plantFile).canonicalFilePath());
}

} // namespace
