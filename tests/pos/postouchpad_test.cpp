// The sale screen's touch pad: the station's layout in place of the side
// buttons, presses at a control's centre ringing up, changing and saving
// lines as the control's pairs say, a script control running its script
// with the control's id, hidden layers doing nothing, and the look under
// the mouse.
#include "../core/standins.h"
#include "posscreentest.h"

#include "buildpaths.h"
#include "core/runstate.h"
#include "core/touchpadstate.h"
#include "documents/touchpadactions.h"
#include "platform/db/dataset.h"
#include "pos/postouchpad.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QGraphicsItem>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

using pos::TfrmPOS;

struct Control {
    const char *id;
    QList<std::pair<const char *, const char *>> data;
    const char *layer = "Main";
    double opacity = 1.0;
    const char *hint = "";
};

// One control per entry, stacked down a pad 240 pixels wide; the layer
// "Spare" is hidden.
QByteArray padJson(const QList<Control> &Controls)
{
    QStringList controls;
    int y = 10000;
    for (const Control &c : Controls) {
        QStringList pairs;
        for (const auto &[name, value] : c.data)
            pairs << QStringLiteral("{\"name\": \"%1\", \"value\": \"%2\"}").arg(QLatin1String(name), QLatin1String(value));
        controls << QStringLiteral("{\"id\": \"%1\", \"layer\": \"%2\", \"x\": 10000, \"y\": %3, \"width\": 200000, "
                                   "\"height\": 30000, \"opacity\": %4, \"hint\": \"%5\", \"text\": \"%1\", "
                                   "\"data\": [%6]}")
                        .arg(QLatin1String(c.id), QLatin1String(c.layer))
                        .arg(y)
                        .arg(c.opacity)
                        .arg(QLatin1String(c.hint), pairs.join(QStringLiteral(", ")));
        y += 35000;
    }
    return QStringLiteral("{\"format\": \"tarvane-touchpad\", \"version\": 1, \"width\": 240000, \"height\": 400000, "
                          "\"layers\": [{\"name\": \"Main\"}, {\"name\": \"Spare\", \"visible\": false}], "
                          "\"controls\": [%1]}")
        .arg(controls.join(QStringLiteral(", ")))
        .toUtf8();
}

class PosTouchPadTest : public postest::PosScreenTest {
protected:
    void SetUp() override
    {
        PosScreenTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 0.45 where ITEMCODE = 'BOLT-M8'"));
    }

    void TearDown() override
    {
        coretest::standIns().RunCustomScript = {};
        core::run().WorkflowObjectClicked = -1;
        PosScreenTest::TearDown();
    }

    // The station's layout file, written as Json (none when empty).
    void useLayout(const QByteArray &Json, const QString &StoredName = QString())
    {
        const QString path = dir.filePath(QStringLiteral("pos.json"));
        if (!Json.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Json);
        }
        exec(QStringLiteral("update POSSTATIONIDS set TOUCHPADFILENAME = :F"),
             {{QStringLiteral("F"), StoredName.isEmpty() ? path : StoredName}});
    }

    // The screen closed as the operator closes it, its empty sale signed out.
    static void closeScreen()
    {
        TfrmPOS *f = pos::OpenPosScreen();
        if (!f)
            return;
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        f->close();
        delete pos::OpenPosScreen();
        QCoreApplication::processEvents();
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    static ui::TTouchPad *pad(TfrmPOS *f) { return f->pnlTouchPad; }

    // A left press at the control's centre, as a finger or the mouse gives it.
    static void press(TfrmPOS *f, const char *Id)
    {
        ui::TTouchPad *p = pad(f);
        ASSERT_TRUE(p && p->isVisible());
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->viewCentreOf(QLatin1String(Id)));
        settle();
    }

    // The stored lines of the sale, in order: number, code, quantity and
    // value before tax.
    QString storedLines(TfrmPOS *f)
    {
        return committed(QStringLiteral("select list(LINENUMBER || ':' || LINECODE || 'x' || cast(ORDERQTY as "
                                        "numeric(18,2)) || '=' || EXTENDEDNETTPRICE, ' ') from (select * from POSLINES "
                                        "where SALENUMBER = :S order by LINENUMBER)"),
                         {{QStringLiteral("S"), f->CurrentSaleNumber}})
            .toString();
    }

    QTemporaryDir dir;
};

// Each press rings up a saved line: the pairs are written in the file's
// order and the code is resolved and priced the moment it is written, so
// a quantity after it sticks and one before it is overwritten by the
// code's own 1; a name that is no column is passed over. The quantity cell
// has the focus afterwards. "UPDATELINE" changes the focused line and
// leaves it in edit; the next press saves it before its own line.
TEST_F(PosTouchPadTest, PressesRingUpAndChangeLinesInTheFilesOrder)
{
    useLayout(padJson({{"bolts", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT-M8"}, {"ORDERQTY", "2"}}},
                       {"qtyfirst", {{"Action", "INSERTLINEANDSAVE"}, {"ORDERQTY", "2"}, {"LINECODE", "BOLT-M8"}}},
                       {"colour",
                        {{"Action", "insertlineandsave"}, {"COLOUR", "Red"}, {"linecode", "BOLT-M8"}, {"ORDERQTY", "3"}}},
                       {"giftwrap", {{"Action", "UPDATELINE"}, {"LINENOTES", "Gift wrap"}}}}));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(pad(f)->isVisible());
    db::DataSet &lines = *f->qryDetailLines_;

    struct Case {
        const char *control;
        const char *stored;
    };
    const Case cases[] = {
        {"bolts", "10:BOLT-M8x2.00=0.90"},
        {"qtyfirst", "10:BOLT-M8x2.00=0.90 20:BOLT-M8x1.00=0.45"},
        {"colour", "10:BOLT-M8x2.00=0.90 20:BOLT-M8x1.00=0.45 30:BOLT-M8x3.00=1.35"},
    };
    for (const Case &c : cases) {
        press(f, c.control);
        EXPECT_EQ(storedLines(f), QLatin1String(c.stored)) << c.control;
        EXPECT_FALSE(lines.isEditing()) << c.control;
        EXPECT_EQ(f->DBViewPOSLines->currentIndex().column(), 1) << c.control;
        EXPECT_EQ(QApplication::focusWidget(), f->DBViewPOSLines) << c.control;
    }
    EXPECT_EQ(committed(QStringLiteral("select LINEDESCRIPTION from POSLINES where LINENUMBER = 30")).toString(),
              QStringLiteral("Bolt M8"));

    press(f, "giftwrap");
    EXPECT_TRUE(lines.isEditing());
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENUMBER")).asInt64(), 30);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINENOTES")).asString(), QStringLiteral("Gift wrap"));
    EXPECT_TRUE(committed(QStringLiteral("select LINENOTES from POSLINES where LINENUMBER = 30")).isNull());

    press(f, "bolts");
    EXPECT_EQ(committed(QStringLiteral("select LINENOTES from POSLINES where LINENUMBER = 30")).toString(),
              QStringLiteral("Gift wrap"));
    EXPECT_TRUE(storedLines(f).endsWith(QLatin1String(" 40:BOLT-M8x2.00=0.90"))) << storedLines(f).toStdString();
    // The header holds the sum of the lines before tax: 0.90 + 0.45 + 1.35 + 0.90.
    EXPECT_EQ(saleValue(f, QStringLiteral("SALENETTAMOUNT")).toString(), QStringLiteral("3.60"));
}

// A script control runs its stored script with the sale screen as the
// calling screen and the control's id as WORKFLOWCLICKEDID; it rings up
// nothing even with an insert action. A control of a hidden layer does
// nothing under a press and shows no hint, where a shown one does.
TEST_F(PosTouchPadTest, AScriptControlRunsItsScriptAndHiddenLayersDoNothing)
{
    useLayout(padJson({{"7", {{"Script", "PadHello"}, {"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT-M8"}}},
                       {"spare", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT-M8"}}, "Spare", 1.0, "Secret"},
                       {"shown", {{"Action", "INSERTLINE"}}, "Main", 1.0, "Shown"}}));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    QStringList ran;
    coretest::standIns().RunCustomScript = [&ran](const QString &Name, bool, bool, bool) {
        ran << QStringLiteral("%1 %2 %3 %4")
                   .arg(Name)
                   .arg(core::run().WorkflowObjectClicked)
                   .arg(core::LastTouchedShapeID(),
                        core::run().LastActiveScreen ? core::run().LastActiveScreen->objectName() : QStringLiteral("-"));
        return true;
    };
    press(f, "7");
    EXPECT_EQ(ran, QStringList{QStringLiteral("PadHello 7 7 frmPOS")});
    EXPECT_EQ(storedLines(f), QString());
    EXPECT_TRUE(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString().isEmpty());

    ui::TTouchPad *p = pad(f);
    ui::clearShownMessages();
    press(f, "spare");
    EXPECT_EQ(storedLines(f), QString());
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // The hint as the mouse resting on the control asks for it; a hint
    // still shown fades out shortly after the next ask finds none.
    const auto hintAt = [p](const char *Id) {
        const QPoint at = p->viewCentreOf(QLatin1String(Id));
        QHelpEvent help(QEvent::ToolTip, at, p->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(p->viewport(), &help);
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hintAt("spare"), QString());
    const QPoint at = p->viewCentreOf(QStringLiteral("shown"));
    QHelpEvent help(QEvent::ToolTip, at, p->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(p->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Shown"));
    EXPECT_EQ(hintAt("spare"), QString());
    QToolTip::hideText();
}

// A control whose opacity is below 1 (a transparency of 40) is drawn
// opaque under the mouse and remembered with its own opacity; the next
// move elsewhere gives it back, and so does leaving the pad. The hand
// shows over a control with pairs, the arrow over one without and over a
// hidden one.
TEST_F(PosTouchPadTest, AFadedControlIsOpaqueOnlyUnderTheMouse)
{
    useLayout(padJson({{"title", {}},
                       {"faded", {{"Action", "UPDATELINE"}, {"LINENOTES", "Gift wrap"}}, "Main", 0.6},
                       {"spare", {{"Action", "INSERTLINE"}}, "Spare", 0.6}}));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ui::TTouchPad *p = pad(f);
    QGraphicsItem *faded = p->itemOf(QStringLiteral("faded"));
    ASSERT_NE(faded, nullptr);
    const auto moveTo = [p](const QPoint &At) {
        QTest::mouseMove(p->viewport(), At);
        settle();
    };

    EXPECT_DOUBLE_EQ(faded->opacity(), 0.6);
    moveTo(p->viewCentreOf(QStringLiteral("faded")));
    EXPECT_DOUBLE_EQ(faded->opacity(), 1.0);
    ASSERT_EQ(p->highlighted().size(), 1);
    EXPECT_EQ(p->highlighted().first().first, QStringLiteral("faded"));
    EXPECT_DOUBLE_EQ(p->highlighted().first().second, 0.6);
    EXPECT_EQ(p->viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Moving on within it keeps it opaque and remembered once.
    moveTo(p->viewCentreOf(QStringLiteral("faded")) + QPoint(3, 0));
    EXPECT_DOUBLE_EQ(faded->opacity(), 1.0);
    EXPECT_EQ(p->highlighted().size(), 1);

    moveTo(p->viewCentreOf(QStringLiteral("title")));
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.6);
    EXPECT_EQ(p->viewport()->cursor().shape(), Qt::ArrowCursor);
    moveTo(p->viewCentreOf(QStringLiteral("spare")));
    EXPECT_EQ(p->viewport()->cursor().shape(), Qt::ArrowCursor);

    moveTo(p->viewCentreOf(QStringLiteral("faded")));
    ASSERT_DOUBLE_EQ(faded->opacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(p, &leave);
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.6);
}

// The pad shows when the station's file exists and reads ({AppPath}
// expanded), as wide as the layout plus 10 pixels, and the side buttons
// are hidden; no file, or one that does not read (after its message),
// leaves no pad and the side buttons shown.
TEST_F(PosTouchPadTest, ThePadTakesTheSideButtonsPlaceOnlyWhenItsFileReads)
{
    struct Case {
        const char *name;
        QByteArray json;
        bool shown;
        const char *message;
    };
    const QString file = dir.filePath(QStringLiteral("pos.json"));
    const Case cases[] = {
        {"missing", QByteArray(), false, ""},
        {"unreadable", QByteArray("{\"format\": \"something else\"}"), false, "it is not a touch pad layout"},
        {"readable", padJson({{"bolts", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT-M8"}}}}), true, ""},
    };
    const QString appPath = core::run().AppPath;
    core::run().AppPath = dir.path() + QLatin1Char('/');
    for (const Case &c : cases) {
        QFile::remove(file);
        useLayout(c.json, QStringLiteral("{AppPath}pos.json"));
        ui::clearShownMessages();
        TfrmPOS *f = openScreen();
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(pad(f)->isVisible(), c.shown) << c.name;
        EXPECT_EQ(f->pnlSideButtons->isVisible(), !c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(pad(f)->width(), int(std::lround(240 * pad(f)->logicalDpiX() / 96.0)) + 10) << c.name;
        }
        const bool told = std::any_of(ui::shownMessages().cbegin(), ui::shownMessages().cend(),
                                      [&c](const ui::MessageRequest &m) {
                                          return *c.message && m.text.startsWith(QStringLiteral("The touch pad layout "))
                                              && m.text.contains(QLatin1String(c.message));
                                      });
        EXPECT_EQ(told, *c.message != 0) << c.name;
        closeScreen();
    }
    core::run().AppPath = appPath;
}

// A code on a control that matches nothing is refused as a typed one is:
// the code cell's message, the line left being inserted with the code, and
// nothing saved, even with "INSERTLINEANDSAVE".
TEST_F(PosTouchPadTest, AnUnknownCodeIsRefusedAndNothingIsSaved)
{
    useLayout(padJson({{"nope", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "NOPE"}, {"ORDERQTY", "4"}}}}));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    press(f, "nope");
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Code entered was not found"));
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NOPE"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 0);
}

// A payment-only operator's press is refused as Add is, and rings up nothing.
TEST_F(PosTouchPadTest, APaymentOnlyOperatorsPressRingsUpNothing)
{
    useLayout(padJson({{"bolts", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT-M8"}}}}));
    pickCustomer(QStringLiteral("Quay Cafe"));
    whenModalUp([](QWidget *m) { return m->objectName() == QLatin1String("frmPOSPayment"); },
                [](QWidget *m) { closeModal(m); });
    TfrmPOS *f = openScreen(QStringLiteral("Paula Pay"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->PaymentOnlyOperator);
    ui::clearShownMessages();
    press(f, "bolts");
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry you do not have permission to create POS Lines"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 0);
}

// The demo station's pad beside the lines of a screen as wide as the
// 1366x768 screen allows: the window and the whole pad on the screen, no
// sideways scrolling; "Bolts" rings up two bolts, "Nuts x10" ten nuts and
// "Gift wrap" notes the last line.
TEST_F(PosTouchPadTest, TheDemoPadFitsTheScreenAndRingsUpItsLines)
{
    // As in the demo: the bolts sell by the each and the box, the nuts by
    // the each; the buttons carry the eaches' bar codes.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) values "
                        "('NUT-M8', 'Nut M8', 'EA', 0.12)"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 100)"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'EA', 1)"));
    exec(QStringLiteral("insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE, ITEMUNIT) values ('9400000000031', 'BOLT-M8', "
                        "'EA')"));
    exec(QStringLiteral("insert into ITEMBARCODES (ITEMBARCODE, ITEMCODE, ITEMUNIT) values ('9400000000048', 'NUT-M8', "
                        "'EA')"));
    const QString file = dir.filePath(QStringLiteral("POS.json"));
    ASSERT_TRUE(QFile::copy(buildpaths::schemaDir() + QStringLiteral("/demo/touchpads/POS.json"), file));
    exec(QStringLiteral("update POSSTATIONIDS set TOUCHPADFILENAME = :F"), {{QStringLiteral("F"), file}});
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ui::TTouchPad *p = pad(f);
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(f->pnlSideButtons->isVisible());
    const QRect area = f->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(f->frameGeometry()));
    EXPECT_TRUE(f->rect().contains(QRect(p->mapTo(f, QPoint(0, 0)), p->size())));
    EXPECT_FALSE(p->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(p->verticalScrollBar()->isVisible());
    EXPECT_FALSE(f->DBViewPOSLines->horizontalScrollBar()->isVisible());
    if (const QString shots = qEnvironmentVariable("TARVANE_ROAD_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        EXPECT_TRUE(f->grab().save(shots + QStringLiteral("/pos-touchpad.png")));
    }

    press(f, "2");
    press(f, "3");
    press(f, "4");
    EXPECT_EQ(storedLines(f), QStringLiteral("10:BOLT-M8x2.00=0.90 20:NUT-M8x10.00=1.20"));
    EXPECT_EQ(committed(QStringLiteral("select list(LINEUNIT, ' ') from (select * from POSLINES order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("EA EA"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENOTES")).asString(), QStringLiteral("Gift wrap"));
    EXPECT_TRUE(f->qryDetailLines_->isEditing());
}

// The demo's station pad: "Bolts" saves two M8 bolts and "Nuts x10" ten
// nuts, each by the bar code of the each (the quantity after the code),
// "Gift wrap" notes the current line and is drawn at 0.6, a button runs
// the stored script PadHello; every control with pairs sits on a visible
// layer but the hidden special.
TEST(PosDemoTouchPad, TheDemoLayoutReads)
{
    ui::TouchPadLayout layout;
    QString reason;
    ASSERT_TRUE(layout.load(buildpaths::schemaDir() + QStringLiteral("/demo/touchpads/POS.json"), reason))
        << reason.toStdString();
    QStringList texts;
    for (const ui::TouchPadControl &c : layout.controls) {
        if (c.data.isEmpty() || !layout.layerVisible(c.layer))
            continue;
        QStringList pairs;
        for (const auto &[name, value] : c.data)
            pairs << name + QLatin1Char('=') + value;
        texts << c.text + QLatin1Char(':') + pairs.join(QLatin1Char(',')) + QLatin1Char('@') + QString::number(c.opacity);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Bolts:Action=INSERTLINEANDSAVE,LINECODE=9400000000031,ORDERQTY=2@1"),
                                  QStringLiteral("Nuts x10:Action=INSERTLINEANDSAVE,LINECODE=9400000000048,ORDERQTY=10@1"),
                                  QStringLiteral("Gift wrap:Action=UPDATELINE,LINENOTES=Gift wrap@0.6"),
                                  QStringLiteral("Say hello:Script=PadHello@1")}));
}

} // namespace
