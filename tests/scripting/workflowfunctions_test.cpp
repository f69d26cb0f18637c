// Scripts that change the main window's workflow drawing while it shows:
// objects by id across every scheme, their kinds (texts, shapes, pictures),
// the handle a script holds, the active scheme and the layers. The drawing
// is a file written here, shown on the real main window; what scripts change
// never reaches that file, even when the drawing is saved afterwards.
#include "scripttest.h"

#include "app/demotest.h"

#include "common/desktop/desktoptiles.h"
#include "core/coresettings.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "core/systemsettings.h"
#include "platform/ui/flexcanvas.h"
#include "platform/ui/messagebox.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"
#include "scripting/workflowroutines.h"
#include "setup/users/userrules.h"

#include <QAbstractGraphicsShapeItem>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

// Describes one object in the form of a version 1 file. All share the same y and size, so x alone
// sets them apart: steps of 50000 with a width of 40000 leave a gap of 10000 between neighbours.
QJsonObject object(int id, const char *kind, double x, const char *layer, QJsonObject extra = {})
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("kind"), QLatin1String(kind)},
                  {QStringLiteral("x"), x},
                  {QStringLiteral("y"), 20000},
                  {QStringLiteral("width"), 40000},
                  {QStringLiteral("height"), 30000},
                  {QStringLiteral("layer"), QLatin1String(layer)}};
    // Insert replaces a key that exists, so the extra values win over the defaults above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Each test gets its own drawing file and main window. The helpers run a short script and hand
// back its result as text, and the tests then look at the live objects, at the painted pixels or
// at the bytes of the file.
class WorkflowFunctionsTest : public scripttest::CompanyTest {
protected:
    // The order counts: the pictures exist before the drawing that names them is loaded, the
    // settings are in place before the window is built, and the desktop host is installed before
    // it is asked for its tabs.
    void SetUp() override
    {
        CompanyTest::SetUp();
        core::installDesktopHost(&common::desktop());
        writePicture(QStringLiteral("green.png"), Qt::green);
        writePicture(QStringLiteral("blue.png"), Qt::blue);
        // Only some objects carry tags: the others read as files written
        // before objects had them.
        const QJsonArray defaultObjects{
            object(10, "text", 0, "Main",
                   {{QStringLiteral("text"), QStringLiteral("Open orders")}, {QStringLiteral("tag"), 3},
                    {QStringLiteral("userData"), QJsonArray{QStringLiteral("Action=acNoSuchAction")}}}),
            object(11, "rectangle", 50000, "Main", {{QStringLiteral("tag"), 4}, {QStringLiteral("fill"), QStringLiteral("#00ff00")}}),
            object(12, "picture", 100000, "Main",
                   {{QStringLiteral("tag"), 5}, {QStringLiteral("picture"), path(QStringLiteral("green.png"))}}),
            object(13, "ellipse", 150000, "Admin", {{QStringLiteral("userData"), QJsonArray{QStringLiteral("Action=acNoSuchAction")}}}),
        };
        // Object 13 is alone on the Admin layer, so hiding that layer must leave the others
        // showing. Object 20 is on the scheme that is not the default one, for what happens to
        // objects that are not drawn.
        const QJsonObject root{
            {QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
            {QStringLiteral("version"), 1},
            {QStringLiteral("layers"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}, {QStringLiteral("visible"), true}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("Admin")}, {QStringLiteral("visible"), true}}}},
            {QStringLiteral("schemes"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Default")},
                                    {QStringLiteral("default"), true},
                                    {QStringLiteral("objects"), defaultObjects}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("Second")},
                                    {QStringLiteral("objects"),
                                     QJsonArray{object(20, "text", 0, "Main", {{QStringLiteral("text"), QStringLiteral("Second page")}})}}}}}};
        writeFile(QStringLiteral("flow.json"), QJsonDocument(root).toJson());
        // Kept as raw bytes: the tests compare the whole file, so even a rewrite with the same
        // meaning would be noticed.
        stored = readStored();

        core::coreSettings().EnableWorkflow = true;
        // With the tiles off the canvas is expected to show without anyone opening its page, which
        // the last assertion of this SetUp checks.
        core::coreSettings().TurnOffTiles = true;
        main = std::make_unique<core::TfrmMain>();
        main->resize(1000, 760);
        core::desktopHost().SetDesktopTabs();
        main->show();
        ASSERT_TRUE(common::desktop().LoadWorkflow(path(QStringLiteral("flow.json"))));
        // Lets the pending show and layout events run, since the tests click on the canvas and
        // read its pixels.
        QApplication::processEvents();
        ASSERT_NE(flex(), nullptr);
        ASSERT_TRUE(flex()->isVisible());
    }

    // The window is closed and destroyed while the desktop host is still installed. Settings and
    // host are global to the process, so both are put back for the tests that follow.
    void TearDown() override
    {
        // Still null when SetUp stopped before the window was made.
        if (main)
            main->FormClose();
        main.reset();
        core::coreSettings() = core::CoreSettings();
        core::installDesktopHost(nullptr);
        CompanyTest::TearDown();
    }

    QString path(const QString &name) const { return programDir + QLatin1Char('/') + name; }
    QByteArray readStored() const
    {
        QFile f(path(QStringLiteral("flow.json")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writePicture(const QString &name, Qt::GlobalColor colour) const
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path(name));
    }

    static ui::TFlexCanvas *flex() { return common::desktop().Flex(); }
    // Looks the object up at each call instead of keeping a pointer, because a reload replaces the
    // objects of the drawing.
    static ui::FlexObject *obj(int id) { return flex()->objectById(id); }

    // API_STRING_OUT after the body ran, the run's failure text otherwise.
    QString out(const QString &body)
    {
        // Messages of an earlier run would otherwise turn up in this run's failure text.
        ui::clearShownMessages();
        QString status, position;
        // A failed run gives a text starting with "failed: ", so a comparison with the expected
        // value fails and prints the reason with it.
        if (!scripting::RunGeneralScript(QStringLiteral("T"), body, false, status, position))
            return QStringLiteral("failed: ") + status + QLatin1Char(' ') + messageTexts().join(QLatin1Char('|'));
        return scripting::scripter().ApiStringOut;
    }
    // The expression must be a string in the script's own terms, which is why the callers wrap
    // numbers in IntToStr.
    QString eval(const QString &expression)
    {
        return out(QStringLiteral("begin\n  API_STRING_OUT := ") + expression + QStringLiteral(";\nend."));
    }
    // The script spells the Boolean out itself. A run that fails gives neither word, so it cannot
    // pass for a False.
    QString evalBool(const QString &expression)
    {
        return out(QStringLiteral("begin\n  if ") + expression
                   + QStringLiteral(" then API_STRING_OUT := 'True' else API_STRING_OUT := 'False';\nend."));
    }
    // The statements must end with their own semicolon, as another statement follows them. 'done'
    // is assigned last, so it comes back only when everything before it ran.
    QString exec(const QString &statements)
    {
        return out(QStringLiteral("begin\n  ") + statements + QStringLiteral("\n  API_STRING_OUT := 'done';\nend."));
    }

    // Gives an invalid colour when the item has no brush, as with a picture, or when there is no
    // item because the object's scheme is not shown.
    QColor brushColour(int id) const
    {
        auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(obj(id)->item);
        return shape ? shape->brush().color() : QColor();
    }
    QColor onScreen(int id) const
    {
        // A point inside the box clear of its text.
        const QRectF g = obj(id)->geometry;
        // Object 10 spans x 0 to 40000 and y 20000 to 50000, so the scene point is (38000, 48000),
        // near its lower right corner.
        const QPoint p = flex()->mapFromScene(QPointF(g.right() - 2000, g.bottom() - 2000));
        // Grabs what the viewport really paints, so a change that reached the object but was not
        // drawn would be caught.
        return flex()->viewport()->grab().toImage().pixelColor(p);
    }

    std::unique_ptr<core::TfrmMain> main;
    QByteArray stored;
};

// Reading never fails a script: an id that is not there gives an empty text or tag 0. Objects 11
// and 12 have the tags 4 and 5 in the file and still read as 0.
TEST_F(WorkflowFunctionsTest, ObjectsAreFoundInTheWholeDrawingAndReadByTheirKind)
{
    struct Case {
        const char *expression;
        const char *expected;
    };
    const Case cases[] = {
        {"GetWorkflowObjectText(11)", ""},            // a rectangle
        {"GetWorkflowObjectText(10)", "Open orders"}, // a text
        {"GetWorkflowObjectText(20)", "Second page"}, // on a scheme not shown
        {"GetWorkflowObjectText(99)", ""},
        {"IntToStr(GetWorkflowObjectTag(10))", "3"},
        {"IntToStr(GetWorkflowObjectTag(11))", "0"}, // a shape's tag is not read
        {"IntToStr(GetWorkflowObjectTag(12))", "0"}, // nor a picture's
        {"IntToStr(GetWorkflowObjectTag(99))", "0"},
        {"WorkflowActiveScheme", "Default"},
    };
    // EXPECT rather than ASSERT, so that one wrong case does not hide the ones after it.
    for (const Case &c : cases)
        EXPECT_EQ(eval(QLatin1String(c.expression)), QLatin1String(c.expected)) << c.expression;
}

TEST_F(WorkflowFunctionsTest, SettersAnswerWhetherTheObjectIsThereAndOfTheKindTheChangeNeeds)
{
    const QString picture = path(QStringLiteral("blue.png"));
    struct Case {
        QString call;
        bool result;
    };
    // The cases run in this order on one drawing. The load of a missing file comes before the good
    // one, so the blue picture checked below is the work of the accepted call.
    const Case cases[] = {
        {QStringLiteral("SetWorkflowObjectText(12, 'On a picture')"), false},
        {QStringLiteral("SetWorkflowObjectText(11, 'On a shape')"), false},
        {QStringLiteral("SetWorkflowObjectText(99, 'Nowhere')"), false},
        {QStringLiteral("SetWorkflowObjectColour(12, clRed)"), false}, // a picture has no brush
        {QStringLiteral("SetWorkflowObjectGradientColour(12, clRed, clBlue)"), false},
        {QStringLiteral("SetWorkflowObjectColour(99, clRed)"), false},
        {QStringLiteral("SetWorkflowObjectVisible(99, False)"), false},
        {QStringLiteral("SetWorkflowObjectHint(99, 'x')"), false},
        {QStringLiteral("SetWorkflowObjectTransparency(99, 50)"), false},
        {QStringLiteral("WorkflowObjectLoadPicture(10, '%1')").arg(picture), false}, // a text
        {QStringLiteral("WorkflowObjectLoadPicture(12, '%1')").arg(path(QStringLiteral("missing.png"))), false},
        {QStringLiteral("SetWorkflowObjectHint(12, 'A picture')"), true},
        {QStringLiteral("SetWorkflowObjectTransparency(11, 30)"), true},
        {QStringLiteral("WorkflowObjectLoadPicture(12, '%1')").arg(picture), true},
    };
    // Comparing the words keeps a script that failed apart from a setter that answered False.
    for (const Case &c : cases)
        EXPECT_EQ(evalBool(c.call), c.result ? QLatin1String("True") : QLatin1String("False")) << c.call.toStdString();

    // What the refused calls would have changed is as it was.
    EXPECT_EQ(obj(12)->text, QString());
    EXPECT_EQ(obj(11)->text, QString());
    // Still the green from the file: the refused calls with a colour were aimed at the picture and
    // at an id that is not there.
    EXPECT_EQ(brushColour(11), QColor(Qt::green));
    // What the accepted ones changed shows.
    EXPECT_EQ(obj(12)->item->toolTip(), QLatin1String("A picture"));
    // Transparency is a percentage, opacity a share of one: 30 gives 1 - 0.30 = 0.7.
    EXPECT_DOUBLE_EQ(obj(11)->item->opacity(), 0.7);
    auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(obj(12)->item);
    ASSERT_NE(pixmap, nullptr);
    // The picture has a single colour, so one pixel tells blue.png from the green.png it replaced.
    EXPECT_EQ(pixmap->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    // A tag is set on any object, and read back only from a text.
    EXPECT_EQ(exec(QStringLiteral("SetWorkflowObjectTag(11, 8); SetWorkflowObjectTag(10, 9);")), QLatin1String("done"));
    // Read from the object itself, because the script function answers 0 for a shape whatever its
    // tag is.
    EXPECT_EQ(obj(11)->tag, 8);
    EXPECT_EQ(eval(QStringLiteral("IntToStr(GetWorkflowObjectTag(10))")), QLatin1String("9"));
}

// A script's changes live in the drawing on show only. The test follows them three ways: on the
// screen, in the untouched file, and in the file after a save that is made for another reason.
TEST_F(WorkflowFunctionsTest, ColoursAndTextsShowAtOnceAndAreNeverSaved)
{
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectColour(10, RGB(255, 0, 0))")), QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectText(10, 'Seven open')")), QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectGradientColour(11, RGB(255, 0, 0), RGB(0, 0, 255))")),
              QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectVisible(13, False)")), QLatin1String("True"));
    // The repaint has to happen before the pixels are read.
    QApplication::processEvents();

    EXPECT_EQ(onScreen(10), QColor(255, 0, 0));
    EXPECT_EQ(eval(QStringLiteral("GetWorkflowObjectText(10)")), QLatin1String("Seven open"));
    // The longer text stays inside its box instead of running over the
    // shape beside it.
    const QList<QGraphicsItem *> children = obj(10)->item->childItems();
    // The one child of the box is the item that draws its text.
    ASSERT_EQ(children.size(), 1);
    // One scene unit is allowed for rounding.
    EXPECT_LE(children.first()->sceneBoundingRect().right(), obj(10)->item->sceneBoundingRect().right() + 1);
    auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(obj(11)->item);
    ASSERT_NE(shape, nullptr);
    const QGradient *gradient = shape->brush().gradient();
    ASSERT_NE(gradient, nullptr);
    // The first colour of the call is the start of the gradient and the second its end.
    EXPECT_EQ(gradient->stops().first().second, QColor(255, 0, 0));
    EXPECT_EQ(gradient->stops().last().second, QColor(0, 0, 255));
    EXPECT_FALSE(obj(13)->item->isVisible());
    EXPECT_EQ(readStored(), stored);

    // The drawing saved after the user moved something keeps the file's
    // own looks: a moved object, and nothing the script changed.
    obj(11)->item->setPos(obj(11)->item->pos() + QPointF(10000, 0));
    // Unlike the script calls, this does write the file, so from here on the stored bytes no
    // longer match it.
    ASSERT_TRUE(common::desktop().SaveWorkflow());
    ui::FlexDocument saved;
    QString error;
    ASSERT_TRUE(saved.load(path(QStringLiteral("flow.json")), error)) << error.toStdString();
    // 50000 from the file plus the 10000 the item was moved: a move of the item reaches the saved
    // geometry.
    EXPECT_EQ(saved.objectById(11)->geometry.x(), 60000);
    EXPECT_EQ(saved.objectById(10)->text, QLatin1String("Open orders"));
    // The file gave object 10 no fill, so the saved one must have none, not the red that is on
    // screen.
    EXPECT_FALSE(saved.objectById(10)->fill.isValid());
    EXPECT_FALSE(saved.objectById(11)->gradientBegin.isValid());
    // Object 13 is hidden on screen at this moment, yet it is saved as visible.
    EXPECT_TRUE(saved.objectById(13)->visible);
    // On screen the script's looks stay.
    EXPECT_EQ(brushColour(10), QColor(255, 0, 0));
    EXPECT_EQ(obj(10)->text, QLatin1String("Seven open"));
}

TEST_F(WorkflowFunctionsTest, AScriptHoldsAnObjectAndChangesItThroughItsProperties)
{
    // The result is put together before the assignments, so it shows the values of the file: "Open
    // orders" and tag 3. Setting the text of the rectangle is ignored without stopping the script,
    // and the unknown id 99 compares equal to nil.
    EXPECT_EQ(out(QStringLiteral("var O: TFlexControl;\n"
                                 "begin\n"
                                 "  O := GetWorkflowObject(10);\n"
                                 "  API_STRING_OUT := O.ClassName + '|' + IntToStr(O.ID) + '|' + O.Text + '|' + IntToStr(O.Tag);\n"
                                 "  O.Text := 'Held';\n"
                                 "  O.Hint := 'Orders';\n"
                                 "  O.Transparency := 40;\n"
                                 "  O.Tag := 6;\n"
                                 "  GetWorkflowObject(11).Text := 'Not a text';\n"
                                 "  GetWorkflowObject(13).Visible := False;\n"
                                 "  if GetWorkflowObject(99) = nil then API_STRING_OUT := API_STRING_OUT + '|nil';\n"
                                 "end.")),
              QLatin1String("TFlexControl|10|Open orders|3|nil"));
    EXPECT_EQ(obj(10)->text, QLatin1String("Held"));
    EXPECT_EQ(obj(10)->item->toolTip(), QLatin1String("Orders"));
    // A transparency of 40 leaves an opacity of 0.6.
    EXPECT_DOUBLE_EQ(obj(10)->item->opacity(), 0.6);
    EXPECT_EQ(obj(10)->tag, 6);
    EXPECT_EQ(obj(11)->text, QString());
    EXPECT_FALSE(obj(13)->visible);
    EXPECT_EQ(readStored(), stored);

    // A handle kept past a reload stands for a drawing that has gone.
    QPointer<ui::TFlexControl> handle = flex()->controlOf(obj(10));
    // The QPointer turns null by itself once the control is destroyed; a plain pointer would go on
    // holding the old address.
    ASSERT_TRUE(common::desktop().LoadWorkflow(QString()));
    EXPECT_TRUE(handle.isNull());
    // The text 'Held' went with the old drawing, since it had not been written to the file. The
    // object found here belongs to the newly loaded one.
    EXPECT_EQ(obj(10)->text, QLatin1String("Open orders"));
}

TEST_F(WorkflowFunctionsTest, SchemesSwitchOnlyToOneThatExists)
{
    // A scheme name that does not exist leaves the active scheme as it was, and the script runs
    // on.
    EXPECT_EQ(out(QStringLiteral("begin\n  WorkflowChangeScheme('Nope');\n  API_STRING_OUT := WorkflowActiveScheme;\nend.")),
              QLatin1String("Default"));
    // Only objects of the scheme on show have an item; the others exist in the document with a
    // null one.
    EXPECT_NE(obj(10)->item, nullptr);
    EXPECT_EQ(obj(20)->item, nullptr);

    // 'second' finds the scheme "Second": case does not count, and the name read back is the one
    // in the file.
    EXPECT_EQ(out(QStringLiteral("begin\n  WorkflowChangeScheme('second');\n  API_STRING_OUT := WorkflowActiveScheme;\nend.")),
              QLatin1String("Second"));
    EXPECT_EQ(obj(10)->item, nullptr);
    ASSERT_NE(obj(20)->item, nullptr);
    EXPECT_TRUE(obj(20)->item->isVisible());
    // An object of the scheme no longer shown still changes, and shows so
    // when its scheme comes back.
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectColour(10, clRed)")), QLatin1String("True"));
    EXPECT_EQ(exec(QStringLiteral("WorkflowChangeScheme('Default');")), QLatin1String("done"));
    // The colour was set while object 10 had no item, so it was kept in the object and used when
    // the item was made again.
    EXPECT_EQ(brushColour(10), QColor(Qt::red));
    EXPECT_EQ(readStored(), stored);
}

TEST_F(WorkflowFunctionsTest, AHiddenLayerIsReadOnlyAndItsObjectsRunNothing)
{
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('NoSuchLayer')")), QLatin1String("False"));
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('Admin')")), QLatin1String("True"));
    // An unknown layer changes nothing and fails nothing.
    EXPECT_EQ(exec(QStringLiteral("WorkflowSetLayerVisible('NoSuchLayer', False);")), QLatin1String("done"));

    // The centre of object 13 is (170000, 35000) in the scene. It is mapped once, as the object
    // does not move during the test.
    const QPoint at13 = flex()->mapFromScene(obj(13)->geometry.center());
    // A real mouse press on the viewport, so the canvas itself decides which object is hit.
    // Messages the click brings up are cleared so they do not pile up.
    auto click = [&] {
        QTest::mouseClick(flex()->viewport(), Qt::LeftButton, {}, at13);
        QApplication::processEvents();
        ui::clearShownMessages();
    };
    EXPECT_EQ(exec(QStringLiteral("WorkflowSetLayerVisible('Admin', False);")), QLatin1String("done"));
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('Admin')")), QLatin1String("False"));
    // Hiding a layer also makes it read-only, and showing it again takes that back.
    EXPECT_TRUE(flex()->document().layer(QStringLiteral("Admin"))->readOnly);
    EXPECT_FALSE(obj(13)->item->isVisible());
    EXPECT_TRUE(obj(10)->item->isVisible());
    click();
    // Compared with 13 only: what the desktop holds before any object was clicked does not matter
    // here.
    EXPECT_NE(common::desktop().WorkflowClickedID(), 13);

    EXPECT_EQ(exec(QStringLiteral("WorkflowSetLayerVisible('Admin', True);")), QLatin1String("done"));
    EXPECT_FALSE(flex()->document().layer(QStringLiteral("Admin"))->readOnly);
    EXPECT_TRUE(obj(13)->item->isVisible());
    click();
    EXPECT_EQ(common::desktop().WorkflowClickedID(), 13);

    // A hidden object is as inert as one on a hidden layer.
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectVisible(10, False)")), QLatin1String("True"));
    QTest::mouseClick(flex()->viewport(), Qt::LeftButton, {}, flex()->mapFromScene(obj(10)->geometry.center()));
    QApplication::processEvents();
    // Still the id of the click before: the press on the hidden object 10 was not taken as a click
    // on it.
    EXPECT_EQ(common::desktop().WorkflowClickedID(), 13);
    EXPECT_EQ(readStored(), stored);
}

// Looks only at whether each name is among the built functions, so a function that drops out of
// the list is reported by its name.
TEST_F(WorkflowFunctionsTest, EveryWorkflowFunctionIsBuilt)
{
    const char *const names[] = {"GetWorkflowObject",          "GetWorkflowObjectText",        "SetWorkflowObjectText",
                                 "SetWorkflowObjectColour",    "SetWorkflowObjectGradientColour", "SetWorkflowObjectVisible",
                                 "SetWorkflowObjectHint",      "WorkflowObjectLoadPicture",    "SetWorkflowObjectTransparency",
                                 "WorkflowChangeScheme",       "WorkflowActiveScheme",         "GetWorkflowObjectTag",
                                 "SetWorkflowObjectTag",       "WorkflowSetLayerVisible",      "WorkflowGetLayerVisible"};
    for (const char *name : names)
        EXPECT_TRUE(scripting::builtScriptFunctions().contains(QLatin1String(name))) << name;
}

// --- the drawing file

void writeText(const QString &file, const QByteArray &text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is closed when f goes out of scope, so the text is on disk by the time the caller
    // loads it.
    f.write(text);
}

// Empty when the file cannot be opened.
QByteArray readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a document holds, object by object, for comparing two loads.
QStringList described(const ui::FlexDocument &document)
{
    QStringList lines;
    for (const ui::FlexScheme &s : document.schemes) {
        lines << QStringLiteral("scheme %1%2").arg(s.name, s.active ? QStringLiteral(" active") : QString());
        // Members of groups get a line too, with the id of the group they are in, so lost nesting
        // shows up. Object 7 of the version 1 test gives "7 TFlexBox in - [] Action=acItems
        // #ff0000/#000000/#000000 tag 0 shown Main 0". A colour that is not set is written as
        // #000000, and the picture is not part of the line.
        for (const ui::FlexObject *o : ui::flattenedObjects(s.objects))
            lines << QStringLiteral("%1 %2 in %3 [%4] %5 %6/%7/%8 tag %9 %10 %11 %12")
                         .arg(o->id)
                         .arg(o->className(), o->group ? QString::number(o->group->id) : QStringLiteral("-"), o->text,
                              o->userData.join(QLatin1Char(';')), o->fill.name(), o->gradientBegin.name(),
                              o->gradientEnd.name())
                         .arg(o->tag)
                         .arg(o->visible ? QStringLiteral("shown") : QStringLiteral("hidden"), o->layer)
                         .arg(o->geometry.x());
    }
    for (const ui::FlexLayer &l : document.layers)
        lines << QStringLiteral("layer %1 %2 %3").arg(l.name).arg(l.visible).arg(l.readOnly);
    return lines;
}

// A file of the first version, as the program wrote them before brushes had
// gradients, objects a visibility and a tag, and layers a read-only flag:
// it loads with the defaults, its "default" scheme active.
TEST(FlexDocumentFormat, VersionOneFilesLoadAndAreWrittenAsVersionTwo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("old.json"));
    // Neither object has a visible flag or a tag, and the default scheme is the second in the
    // file, so taking simply the first one would be noticed.
    writeText(old, R"({"format": "tarvane-workflow", "version": 1,
                   "layers": [{"name": "Main", "visible": true}],
                   "schemes": [{"name": "First", "objects": []},
                               {"name": "Second", "default": true, "objects": [
                     {"id": 7, "kind": "rectangle", "x": 0, "y": 0, "width": 100, "height": 100,
                      "layer": "Main", "transparency": 0, "text": "", "hint": "", "fill": "#ff0000",
                      "userData": ["Action=acItems"]},
                     {"id": 8, "kind": "text", "x": 200, "y": 0, "width": 100, "height": 100,
                      "layer": "Main", "text": "Orders"}]}]})");
    ui::FlexDocument document;
    QString error;
    ASSERT_TRUE(document.load(old, error)) << error.toStdString();
    EXPECT_EQ(document.activeScheme()->name, QStringLiteral("Second"));
    const ui::FlexObject *box = document.objectById(7);
    ASSERT_NE(box, nullptr);
    // The old kinds are turned into classes while loading: "rectangle" becomes TFlexBox and "text"
    // becomes TFlexText.
    EXPECT_EQ(box->className(), QStringLiteral("TFlexBox"));
    EXPECT_TRUE(box->hasProperty(QStringLiteral("Brush")));
    EXPECT_EQ(box->fill, QColor(Qt::red));
    EXPECT_TRUE(box->visible);
    EXPECT_EQ(box->tag, 0);
    EXPECT_FALSE(box->gradientBegin.isValid());
    EXPECT_EQ(document.objectById(8)->className(), QStringLiteral("TFlexText"));
    EXPECT_FALSE(document.layers.first().readOnly);

    const QString written = dir.filePath(QStringLiteral("written.json"));
    ASSERT_TRUE(document.save(written, error)) << error.toStdString();
    // Read with the plain JSON parser, since loading the drawing again would not tell which
    // version was written.
    EXPECT_EQ(QJsonDocument::fromJson(readText(written)).object().value(QStringLiteral("version")).toInt(), 2);
    ui::FlexDocument again;
    ASSERT_TRUE(again.load(written, error)) << error.toStdString();
    EXPECT_EQ(described(again), described(document));

    // The drawings the demonstration company ships are of the first
    // version; each loads, and is the same once written as the second.
    for (const char *shipped : {"demo/workflows/demo.json", "demo/datascreens/goodsin.json"}) {
        SCOPED_TRACE(shipped);
        ui::FlexDocument demo;
        // The shipped drawings are only read. What is saved goes to the temporary file, which each
        // round overwrites.
        ASSERT_TRUE(demo.load(QDir(testsupport::schemaDir()).filePath(QLatin1String(shipped)), error))
            << error.toStdString();
        // Two empty documents would compare equal below, so the drawing must hold something first.
        EXPECT_FALSE(demo.allObjects().isEmpty());
        ASSERT_TRUE(demo.save(written, error)) << error.toStdString();
        ui::FlexDocument reread;
        ASSERT_TRUE(reread.load(written, error)) << error.toStdString();
        EXPECT_EQ(described(reread), described(demo));
    }
}

// The second version: ids of the whole unsigned range, a brush with its
// gradient, groups holding objects (found anywhere by id), the active
// scheme and read-only layers, all written back as read.
TEST(FlexDocumentFormat, VersionTwoKeepsGroupsBrushesSchemesAndLayers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("v2.json"));
    // Object 10 is on the first scheme, everything else on the active second one: group 13 holds a
    // text and group 14, and group 14 holds the picture 15. That gives two levels of nesting to
    // find ids in.
    writeText(file, R"({"format": "tarvane-workflow", "version": 2,
        "layers": [{"name": "Main", "visible": true, "readOnly": false},
                   {"name": "Notes", "visible": false, "readOnly": true}],
        "schemes": [
          {"name": "Front", "objects": [
            {"id": 10, "class": "TFlexText", "x": 0, "y": 0, "width": 10, "height": 10, "layer": "Main",
             "text": "Count", "tag": 3, "brush": {"color": "#00ff00", "gradientBegin": "#ffffff", "gradientEnd": "#0000ff"}}]},
          {"name": "Back", "active": true, "objects": [
            {"id": 13, "class": "TFlexGroup", "x": 100, "y": 0, "width": 50, "height": 50, "layer": "Main",
             "visible": false, "objects": [
               {"id": 4294967295, "class": "TFlexText", "x": 110, "y": 10, "width": 10, "height": 10,
                "layer": "Notes", "text": "Member", "tag": 7},
               {"id": 14, "class": "TFlexGroup", "x": 120, "y": 20, "width": 20, "height": 20, "layer": "Main",
                "objects": [{"id": 15, "class": "TFlexPicture", "x": 125, "y": 25, "width": 5, "height": 5,
                             "layer": "Main", "picture": "p.png"}]}]}]}]})");
    ui::FlexDocument document;
    QString error;
    ASSERT_TRUE(document.load(file, error)) << error.toStdString();
    EXPECT_EQ(document.activeScheme()->name, QStringLiteral("Back"));
    // 4294967295 is the largest 32-bit unsigned number; kept as a signed int it would turn into -1
    // and not be found.
    const ui::FlexObject *member = document.objectById(4294967295u);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->text, QStringLiteral("Member"));
    ASSERT_NE(member->group, nullptr);
    EXPECT_EQ(member->group->id, 13u);
    EXPECT_FALSE(member->shown()); // its group is hidden
    const ui::FlexObject *picture = document.objectById(15);
    ASSERT_NE(picture, nullptr);
    // From the picture to group 14, and from there to group 13: each member points to the group
    // directly around it.
    EXPECT_EQ(picture->group->group->id, 13u);
    // The scheme is found for an object that lies inside groups, not directly on it.
    EXPECT_EQ(document.schemeOf(picture)->name, QStringLiteral("Back"));
    EXPECT_FALSE(picture->hasProperty(QStringLiteral("Brush")));
    EXPECT_FALSE(document.objectById(13)->hasProperty(QStringLiteral("Brush")));
    // All schemes and all levels count: 10 on the first scheme, then 13, its two members and the
    // picture within 14.
    EXPECT_EQ(document.allObjects().size(), 5);
    // Clocks and the like look at the objects placed on the scheme itself.
    EXPECT_EQ(document.activeScheme()->objects.size(), 1);
    const ui::FlexObject *text = document.objectById(10);
    EXPECT_EQ(text->gradientEnd, QColor(Qt::blue));
    EXPECT_TRUE(document.layers.at(1).readOnly);

    const QString written = dir.filePath(QStringLiteral("written.json"));
    ASSERT_TRUE(document.save(written, error)) << error.toStdString();
    ui::FlexDocument again;
    ASSERT_TRUE(again.load(written, error)) << error.toStdString();
    EXPECT_EQ(described(again), described(document));
    // Checked by itself because the described lines do not hold the picture.
    EXPECT_EQ(again.objectById(15)->picture, QStringLiteral("p.png"));
    // A copy of a group has copies of its members.
    ui::FlexObject copy = *again.objectById(13);
    ASSERT_EQ(copy.members.size(), 2);
    // Different addresses show that the members were copied and not shared with the document.
    EXPECT_NE(copy.members.first(), again.objectById(4294967295u));
    // The copied members must point to the new group. Pointing to the old one, they would depend
    // on a document that may go before the copy does.
    EXPECT_EQ(copy.members.first()->group, &copy);
}

// Files this program cannot place refuse to load, naming the file and why,
// and leave an empty document.
TEST(FlexDocumentFormat, FilesItCannotPlaceAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Puts the version and one object into an otherwise complete file, so that a refusal can come
    // only from the part under test.
    auto withObject = [](const char *version, const char *object) {
        return QByteArray(R"({"format": "tarvane-workflow", "version": )") + version
               + R"(, "schemes": [{"name": "S", "objects": [)" + object + "]}]}";
    };
    struct Case {
        QByteArray text;
        const char *reason;
    };
    // The ids are the first past the upper end (4294967296 is 2^32), one below zero and one with a
    // fraction. In the group case the reason must name object 2, the member, and not the group
    // around it.
    const Case cases[] = {
        {withObject("3", "{}"), "is of version 3"},
        {withObject("2", R"({"id": 4294967296, "class": "TFlexBox"})"), "id 4294967296 is not a whole number"},
        {withObject("2", R"({"id": -1, "class": "TFlexBox"})"), "id -1 is not a whole number"},
        {withObject("2", R"({"id": 1.5, "class": "TFlexBox"})"), "id 1.5 is not a whole number"},
        {withObject("2", R"({"id": 1, "class": "TFlexCurve"})"), "class \"TFlexCurve\", which this program does not draw"},
        {withObject("2", R"({"id": 1, "class": "TFlexGroup", "objects": [{"id": 2, "class": "TFlexNope"}]})"),
         "object 2 is of the class \"TFlexNope\""},
        {"{\"format\": \"other\"}", "is not a Tarvane workflow file"},
    };
    const QString file = dir.filePath(QStringLiteral("bad.json"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        // Every case overwrites the same file, and a fresh document below keeps the cases apart.
        writeText(file, c.text);
        ui::FlexDocument document;
        QString error;
        EXPECT_FALSE(document.load(file, error));
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // The object with the wrong class is met only after its scheme has begun, so a load that
        // fails there must also drop what it had read.
        EXPECT_TRUE(document.schemes.isEmpty());
    }
}

// A save that fails part way (here the file size the process may write
// runs out, as a full disk would) leaves the drawing there was, and no
// half-written file beside it.
TEST(FlexDocumentFormat, AFailedSaveLeavesTheDrawingThereWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("drawing.json"));
    writeText(file, R"({"format": "tarvane-workflow", "version": 1, "schemes": [{"name": "S", "objects": [
                     {"id": 1, "kind": "text", "text": "Before"}]}]})");
    const QByteArray before = readText(file);
    ui::FlexDocument document;
    QString error;
    ASSERT_TRUE(document.load(file, error)) << error.toStdString();
    // 4000 characters of text take the new file well past the 512 bytes allowed below.
    document.objectById(1)->text = QString(4000, QLatin1Char('x'));

    struct rlimit was {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit small = was;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    small.rlim_cur = 512;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write to fail with an error that save can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = document.save(file, error);
    // Limit and handler are put back before the first check, so that no check runs with the small
    // file size still in force.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The workflow file %1 could not be written").arg(file)))
        << error.toStdString();
    EXPECT_EQ(readText(file), before);
    // Hidden files are listed as well, so a temporary file whose name starts with a dot would be
    // found too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("drawing.json")});
}

// The helpers on a drawing given to them (as the data screen gives its
// own): objects found within groups and by ids past 2^31, each change true
// only when the object is there and of the class it needs, and then shown.
TEST(FlexHelpersOnADrawing, ChangesNeedTheObjectAndItsClass)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("given.json"));
    // Object 14 is in a group on the layer Main but is itself on the layer Notes, so hiding Notes
    // must reach into the group. The id of the text member, 4000000000, lies above 2147483647, the
    // largest signed 32-bit number.
    writeText(file, R"({"format": "tarvane-workflow", "version": 2,
        "layers": [{"name": "Main", "visible": true}, {"name": "Notes", "visible": true}],
        "schemes": [
          {"name": "Front", "active": true, "objects": [
            {"id": 10, "class": "TFlexText", "x": 0, "y": 0, "width": 40000, "height": 30000, "layer": "Main",
             "text": "Count", "tag": 3, "userData": ["Script=Counter", "ScriptInterval=1"]},
            {"id": 11, "class": "TFlexBox", "x": 50000, "y": 0, "width": 40000, "height": 30000, "layer": "Main",
             "text": "Box", "tag": 4, "brush": {"color": "#00ff00"}},
            {"id": 12, "class": "TFlexPicture", "x": 100000, "y": 0, "width": 40000, "height": 30000, "layer": "Main"},
            {"id": 13, "class": "TFlexGroup", "x": 150000, "y": 0, "width": 100000, "height": 60000, "layer": "Main",
             "objects": [
               {"id": 4000000000, "class": "TFlexText", "x": 150000, "y": 0, "width": 40000, "height": 30000,
                "layer": "Main", "text": "Member", "tag": 7},
               {"id": 14, "class": "TFlexEllipse", "x": 200000, "y": 30000, "width": 40000, "height": 30000,
                "layer": "Notes"}]}]},
          {"name": "Back", "objects": [
            {"id": 20, "class": "TFlexText", "x": 0, "y": 0, "width": 40000, "height": 30000, "layer": "Main",
             "text": "Back page"}]}]})");
    // A panel of its own, with no main window in this test.
    ui::TFlexPanel panel;
    panel.resize(800, 600);
    panel.show();
    QString error;
    ASSERT_TRUE(panel.loadFromFile(file, error)) << error.toStdString();
    QApplication::processEvents();
    // Passed to each helper as the drawing to work on; when it is left out they use the main
    // window's workflow, as the interval test further down does.
    ui::TFlexPanel *const d = &panel;
    using namespace scripting;
    const ui::FlexId member = 4000000000u;
    // Maps the centre of the object to the panel at each call, so it follows the object as it is
    // at that moment.
    auto at = [&](ui::FlexId id) { return panel.mapFromScene(panel.objectById(id)->geometry.center()); };
    // The press finds the member, not the group holding it.
    EXPECT_EQ(panel.objectAt(at(member)), panel.objectById(member));

    struct Case {
        const char *what;
        std::function<bool()> call;
        bool result;
    };
    // The calls run in this order on the one panel, and the checks after the loop read what all of
    // them left behind. A refused call must leave no trace in the object it named.
    const Case cases[] = {
        {"text of a box", [&] { return SetFlexControlText(11, QStringLiteral("X"), d); }, false},
        {"text of a group", [&] { return SetFlexControlText(13, QStringLiteral("X"), d); }, false},
        {"text of a member", [&] { return SetFlexControlText(member, QStringLiteral("Scanned"), d); }, true},
        {"text on the scheme not shown", [&] { return SetFlexControlText(20, QStringLiteral("Later"), d); }, true},
        {"colour of a picture", [&] { return SetFlexControlColour(12, 255, d); }, false},
        {"colour of a group", [&] { return SetFlexControlColour(13, 255, d); }, false},
        {"gradient of a picture", [&] { return SetFlexControlGradient(12, 255, 0xFF0000, d); }, false},
        {"colour of a member ellipse", [&] { return SetFlexControlColour(14, 255, d); }, true},
        {"hint of nothing", [&] { return SetFlexControlHint(99, QStringLiteral("h"), d); }, false},
        {"tag of a box", [&] { return SetFlexControlTag(11, 9, d); }, true},
        {"picture into a box", [&] { return LoadFlexControlPicture(11, file, d); }, false},
        {"interval of nothing", [&] { return SetFlexControlScriptInterval(99, QStringLiteral("5"), false, d); }, false},
        {"interval added", [&] { return SetFlexControlScriptInterval(11, QStringLiteral("5"), false, d); }, true},
        {"interval replaced", [&] { return SetFlexControlScriptInterval(10, QStringLiteral("-1"), false, d); }, true},
        {"unknown scheme", [&] { return SetFlexActiveScheme(QStringLiteral("Nope"), d); }, false},
        {"unknown layer", [&] { return SetFlexLayerVisible(QStringLiteral("Nope"), false, d); }, false},
        {"hidden layer", [&] { return SetFlexLayerVisible(QStringLiteral("notes"), false, d); }, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.call(), c.result) << c.what;

    // Found by its large id inside the group, for writing and for reading alike.
    EXPECT_EQ(GetFlexControlText(member, d), QStringLiteral("Scanned"));
    EXPECT_EQ(GetFlexControlText(11, d), QString()); // a box's own text is not read
    EXPECT_EQ(GetFlexControlText(12, d), QString());
    // The scheme "Back" is not on show, yet its object could be changed and read.
    EXPECT_EQ(GetFlexControlText(20, d), QStringLiteral("Later"));
    EXPECT_EQ(panel.objectById(11)->text, QStringLiteral("Box"));
    EXPECT_EQ(GetFlexControlTag(11, d), 0); // set, but a box's tag reads 0
    EXPECT_EQ(panel.objectById(11)->tag, 9);
    EXPECT_EQ(GetFlexControlTag(member, d), 7);
    EXPECT_EQ(panel.objectById(11)->fill, QColor(Qt::green));
    EXPECT_FALSE(panel.objectById(12)->fill.isValid());
    // The number 255 is red: the low byte of the colour value holds the red part.
    EXPECT_EQ(panel.objectById(14)->fill, QColor(Qt::red));
    // Object 11 had no user data, so the interval was added as its only line.
    EXPECT_EQ(panel.objectById(11)->userData, QStringList{QStringLiteral("ScriptInterval=5")});
    // The old interval line was replaced, not joined by a second one, and the Script line before
    // it is kept.
    EXPECT_EQ(panel.objectById(10)->userData,
              (QStringList{QStringLiteral("Script=Counter"), QStringLiteral("ScriptInterval=-1")}));
    // The call with the unknown scheme name changed nothing.
    EXPECT_EQ(GetFlexActiveSchemeName(d), QStringLiteral("Front"));
    // The hidden layer is read-only, and its member no longer shows.
    EXPECT_FALSE(GetFlexLayerVisible(QStringLiteral("Notes"), d));
    EXPECT_TRUE(panel.document().layer(QStringLiteral("Notes"))->readOnly);
    // The last case gave the layer as "notes", so layer names are matched without regard to case.
    EXPECT_FALSE(panel.objectById(14)->item->isVisible());
    EXPECT_TRUE(SetFlexLayerVisible(QStringLiteral("Notes"), true, d));
    EXPECT_FALSE(panel.document().layer(QStringLiteral("Notes"))->readOnly);
    EXPECT_TRUE(panel.objectById(14)->item->isVisible());

    // A hidden group hides its members: a press there finds nothing.
    EXPECT_TRUE(SetFlexControlVisible(13, false, d));
    // The call named only group 13; the member's item goes out of sight with it.
    EXPECT_FALSE(panel.objectById(member)->item->isVisible());
    EXPECT_EQ(panel.objectAt(at(member)), nullptr);
    // Lower case finds the scheme here as well, and the name read back is spelt as in the file.
    EXPECT_TRUE(SetFlexActiveScheme(QStringLiteral("back"), d));
    EXPECT_EQ(GetFlexActiveSchemeName(d), QStringLiteral("Back"));
}

// The demonstration company's administrator has the shipped workflow; once
// the workflow page is on, its box 10 counts the open sales orders when
// clicked.
class DemoWorkflowTest : public demotest::DemoCompanyTest {
protected:
    // This fixture's test changes the process-wide settings and installs the desktop host, so both
    // are undone before the base class tears down the company.
    void TearDown() override
    {
        core::coreSettings() = core::CoreSettings();
        core::installDesktopHost(nullptr);
        DemoCompanyTest::TearDown();
    }
};

TEST_F(DemoWorkflowTest, BoxTenCountsTheOpenOrdersAndColoursItself)
{
    const QString file = core::ExpandPath(QStringLiteral("{AppPath}demo/workflows/demo.json"));
    // Makes sure that the path expands into the test's own program folder before anything is
    // copied there.
    ASSERT_TRUE(file.startsWith(programDir)) << file.toStdString();
    // QFile::copy does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::copy(QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/workflows/demo.json")), file));
    // The user editor's "Enable Workflow", as the administrator ticks it.
    core::coreSettings().EnableWorkflow = true;
    core::installDesktopHost(&common::desktop());
    core::desktopHost().SetDesktopTabs();
    // Comes after the host is installed and the file is copied: the canvas and its box 10 are
    // looked up right below.
    ASSERT_TRUE(core::desktopHost().GenerateWorkflowButtons());
    settle();
    ui::TFlexCanvas *canvas = common::desktop().Flex();
    ASSERT_NE(canvas, nullptr);
    ui::FlexObject *box = canvas->objectById(10);
    ASSERT_NE(box, nullptr) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The expected number comes from the same database the workflow counts in, so the test does
    // not depend on how many orders the demonstration data has.
    const QString open = rows(QStringLiteral("select count(*) from SALESHEADER where ORDERSTATUS = 'Open'"));
    // With no open order a right count could not be told from one that was never made.
    ASSERT_GT(open.toInt(), 0);

    // The user opens the workflow page (the desktop starts on its tiles).
    main->resize(1366, 768);
    // The canvas has to be visible before the click, as the position is mapped through its view.
    main->pcDesktop->setCurrentWidget(main->tsWorkflow);
    settle();
    ASSERT_TRUE(canvas->isVisible());
    // The click runs the box's own action, and settle lets that finish before the text and colour
    // are read.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->mapFromScene(box->geometry.center()));
    settle();
    EXPECT_EQ(box->text, QStringLiteral("Open orders: ") + open) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box->fill, QColor(255, 191, 0));
}

// An interval set with the save option writes the main window's workflow
// drawing back to its file, even when the object was looked up in another
// drawing; without the option the file stays as it was.
TEST_F(WorkflowFunctionsTest, AnIntervalSavedWritesTheWorkflowDrawingBack)
{
    // No drawing is given, so the object of the main window's workflow changes. The false leaves
    // out the save, and the file stays as it was.
    EXPECT_TRUE(scripting::SetFlexControlScriptInterval(11, QStringLiteral("5"), false));
    EXPECT_EQ(obj(11)->value(QStringLiteral("ScriptInterval")), QStringLiteral("5"));
    EXPECT_EQ(readStored(), stored);

    // A second, independent load of the same file: changes to its objects do not reach the drawing
    // in the main window.
    ui::TFlexPanel other;
    QString error;
    ASSERT_TRUE(other.loadFromFile(path(QStringLiteral("flow.json")), error)) << error.toStdString();
    // The true asks for the save. Object 20 is changed in the other panel, but the drawing written
    // is the main window's.
    EXPECT_TRUE(scripting::SetFlexControlScriptInterval(20, QStringLiteral("-1"), true, &other));
    EXPECT_EQ(other.objectById(20)->value(QStringLiteral("ScriptInterval")), QStringLiteral("-1"));
    ui::FlexDocument saved;
    ASSERT_TRUE(saved.load(path(QStringLiteral("flow.json")), error)) << error.toStdString();
    // The interval set earlier without saving goes out with this save, because the main window's
    // drawing already held it.
    EXPECT_EQ(saved.objectById(11)->value(QStringLiteral("ScriptInterval")), QStringLiteral("5"));
    // Object 20 got its interval in the other panel only, so the saved file has no such line for
    // it.
    EXPECT_FALSE(saved.objectById(20)->hasLine(QStringLiteral("ScriptInterval")));
}

// The WORKFLOWS rows: the next sequence looks over every user's rows, and
// once the table exists the user's older single file is not read.
TEST_F(WorkflowFunctionsTest, WorkflowRowsOfTheSignedInUserAndTheNextSequence)
{
    // Gives the user an older single file, which the next check expects to be passed over.
    execOn(company, {QStringLiteral("update USERMASTER set WORKFLOWFILENAME='old.json' where USERNAME='ADMIN'")});
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QString());
    execOn(company, {QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, "
                                    "WORKFLOWSEQUENCE) values ('SOMEONE', 'Theirs', 'b.json', 30)")});
    // The new row gets the caption "WorkFlow 1" and the sequence 10, although another user's row
    // already stands at 30.
    scripting::InsertDefaultWorkflow(QStringLiteral("a.json"));
    // The highest sequence over both users is 30, and the next one is 10 more; counting the
    // signed-in user's rows alone would give 20.
    EXPECT_EQ(setup::NextWorkflowSequence(), 40);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select WORKFLOWCAPTION || '|' || WORKFLOWSEQUENCE from WORKFLOWS "
                                                "where USERNAME='ADMIN'"))
                  .toString(),
              QStringLiteral("WorkFlow 1|10"));
    // From here on the user's file is c.json in place of the a.json inserted above.
    scripting::SetUserWorkflowFile(QStringLiteral("c.json"));
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QStringLiteral("c.json"));
    setup::DeleteUserWorkflows(QStringLiteral("ADMIN"));
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QString());
    // Deleting ADMIN's rows leaves SOMEONE's row at 30, so the next sequence is still 40.
    EXPECT_EQ(setup::NextWorkflowSequence(), 40);
}

} // namespace
