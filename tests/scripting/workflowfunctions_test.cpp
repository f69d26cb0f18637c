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

#include <memory>

namespace {

QJsonObject object(int id, const char *kind, double x, const char *layer, QJsonObject extra = {})
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("kind"), QLatin1String(kind)},
                  {QStringLiteral("x"), x},
                  {QStringLiteral("y"), 20000},
                  {QStringLiteral("width"), 40000},
                  {QStringLiteral("height"), 30000},
                  {QStringLiteral("layer"), QLatin1String(layer)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

class WorkflowFunctionsTest : public scripttest::CompanyTest {
protected:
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
        stored = readStored();

        core::coreSettings().EnableWorkflow = true;
        core::coreSettings().TurnOffTiles = true;
        main = std::make_unique<core::TfrmMain>();
        main->resize(1000, 760);
        core::desktopHost().SetDesktopTabs();
        main->show();
        ASSERT_TRUE(common::desktop().LoadWorkflow(path(QStringLiteral("flow.json"))));
        QApplication::processEvents();
        ASSERT_NE(flex(), nullptr);
        ASSERT_TRUE(flex()->isVisible());
    }

    void TearDown() override
    {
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
    static ui::FlexObject *obj(int id) { return flex()->objectById(id); }

    // API_STRING_OUT after the body ran, the run's failure text otherwise.
    QString out(const QString &body)
    {
        ui::clearShownMessages();
        QString status, position;
        if (!scripting::RunGeneralScript(QStringLiteral("T"), body, false, status, position))
            return QStringLiteral("failed: ") + status + QLatin1Char(' ') + messageTexts().join(QLatin1Char('|'));
        return scripting::scripter().ApiStringOut;
    }
    QString eval(const QString &expression)
    {
        return out(QStringLiteral("begin\n  API_STRING_OUT := ") + expression + QStringLiteral(";\nend."));
    }
    QString evalBool(const QString &expression)
    {
        return out(QStringLiteral("begin\n  if ") + expression
                   + QStringLiteral(" then API_STRING_OUT := 'True' else API_STRING_OUT := 'False';\nend."));
    }
    QString exec(const QString &statements)
    {
        return out(QStringLiteral("begin\n  ") + statements + QStringLiteral("\n  API_STRING_OUT := 'done';\nend."));
    }

    QColor brushColour(int id) const
    {
        auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(obj(id)->item);
        return shape ? shape->brush().color() : QColor();
    }
    QColor onScreen(int id) const
    {
        // A point inside the box clear of its text.
        const QRectF g = obj(id)->geometry;
        const QPoint p = flex()->mapFromScene(QPointF(g.right() - 2000, g.bottom() - 2000));
        return flex()->viewport()->grab().toImage().pixelColor(p);
    }

    std::unique_ptr<core::TfrmMain> main;
    QByteArray stored;
};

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
    for (const Case &c : cases)
        EXPECT_EQ(evalBool(c.call), c.result ? QLatin1String("True") : QLatin1String("False")) << c.call.toStdString();

    // What the refused calls would have changed is as it was.
    EXPECT_EQ(obj(12)->text, QString());
    EXPECT_EQ(obj(11)->text, QString());
    EXPECT_EQ(brushColour(11), QColor(Qt::green));
    // What the accepted ones changed shows.
    EXPECT_EQ(obj(12)->item->toolTip(), QLatin1String("A picture"));
    EXPECT_DOUBLE_EQ(obj(11)->item->opacity(), 0.7);
    auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(obj(12)->item);
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(pixmap->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    // A tag is set on any object, and read back only from a text.
    EXPECT_EQ(exec(QStringLiteral("SetWorkflowObjectTag(11, 8); SetWorkflowObjectTag(10, 9);")), QLatin1String("done"));
    EXPECT_EQ(obj(11)->tag, 8);
    EXPECT_EQ(eval(QStringLiteral("IntToStr(GetWorkflowObjectTag(10))")), QLatin1String("9"));
}

TEST_F(WorkflowFunctionsTest, ColoursAndTextsShowAtOnceAndAreNeverSaved)
{
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectColour(10, RGB(255, 0, 0))")), QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectText(10, 'Seven open')")), QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectGradientColour(11, RGB(255, 0, 0), RGB(0, 0, 255))")),
              QLatin1String("True"));
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectVisible(13, False)")), QLatin1String("True"));
    QApplication::processEvents();

    EXPECT_EQ(onScreen(10), QColor(255, 0, 0));
    EXPECT_EQ(eval(QStringLiteral("GetWorkflowObjectText(10)")), QLatin1String("Seven open"));
    // The longer text stays inside its box instead of running over the
    // shape beside it.
    const QList<QGraphicsItem *> children = obj(10)->item->childItems();
    ASSERT_EQ(children.size(), 1);
    EXPECT_LE(children.first()->sceneBoundingRect().right(), obj(10)->item->sceneBoundingRect().right() + 1);
    auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(obj(11)->item);
    ASSERT_NE(shape, nullptr);
    const QGradient *gradient = shape->brush().gradient();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->stops().first().second, QColor(255, 0, 0));
    EXPECT_EQ(gradient->stops().last().second, QColor(0, 0, 255));
    EXPECT_FALSE(obj(13)->item->isVisible());
    EXPECT_EQ(readStored(), stored);

    // The drawing saved after the user moved something keeps the file's
    // own looks: a moved object, and nothing the script changed.
    obj(11)->item->setPos(obj(11)->item->pos() + QPointF(10000, 0));
    ASSERT_TRUE(common::desktop().SaveWorkflow());
    ui::FlexDocument saved;
    QString error;
    ASSERT_TRUE(saved.load(path(QStringLiteral("flow.json")), error)) << error.toStdString();
    EXPECT_EQ(saved.objectById(11)->geometry.x(), 60000);
    EXPECT_EQ(saved.objectById(10)->text, QLatin1String("Open orders"));
    EXPECT_FALSE(saved.objectById(10)->fill.isValid());
    EXPECT_FALSE(saved.objectById(11)->gradientBegin.isValid());
    EXPECT_TRUE(saved.objectById(13)->visible);
    // On screen the script's looks stay.
    EXPECT_EQ(brushColour(10), QColor(255, 0, 0));
    EXPECT_EQ(obj(10)->text, QLatin1String("Seven open"));
}

TEST_F(WorkflowFunctionsTest, AScriptHoldsAnObjectAndChangesItThroughItsProperties)
{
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
    EXPECT_DOUBLE_EQ(obj(10)->item->opacity(), 0.6);
    EXPECT_EQ(obj(10)->tag, 6);
    EXPECT_EQ(obj(11)->text, QString());
    EXPECT_FALSE(obj(13)->visible);
    EXPECT_EQ(readStored(), stored);

    // A handle kept past a reload stands for a drawing that has gone.
    QPointer<ui::TFlexControl> handle = flex()->controlOf(obj(10));
    ASSERT_TRUE(common::desktop().LoadWorkflow(QString()));
    EXPECT_TRUE(handle.isNull());
    EXPECT_EQ(obj(10)->text, QLatin1String("Open orders"));
}

TEST_F(WorkflowFunctionsTest, SchemesSwitchOnlyToOneThatExists)
{
    EXPECT_EQ(out(QStringLiteral("begin\n  WorkflowChangeScheme('Nope');\n  API_STRING_OUT := WorkflowActiveScheme;\nend.")),
              QLatin1String("Default"));
    EXPECT_NE(obj(10)->item, nullptr);
    EXPECT_EQ(obj(20)->item, nullptr);

    EXPECT_EQ(out(QStringLiteral("begin\n  WorkflowChangeScheme('second');\n  API_STRING_OUT := WorkflowActiveScheme;\nend.")),
              QLatin1String("Second"));
    EXPECT_EQ(obj(10)->item, nullptr);
    ASSERT_NE(obj(20)->item, nullptr);
    EXPECT_TRUE(obj(20)->item->isVisible());
    // An object of the scheme no longer shown still changes, and shows so
    // when its scheme comes back.
    EXPECT_EQ(evalBool(QStringLiteral("SetWorkflowObjectColour(10, clRed)")), QLatin1String("True"));
    EXPECT_EQ(exec(QStringLiteral("WorkflowChangeScheme('Default');")), QLatin1String("done"));
    EXPECT_EQ(brushColour(10), QColor(Qt::red));
    EXPECT_EQ(readStored(), stored);
}

TEST_F(WorkflowFunctionsTest, AHiddenLayerIsReadOnlyAndItsObjectsRunNothing)
{
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('NoSuchLayer')")), QLatin1String("False"));
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('Admin')")), QLatin1String("True"));
    // An unknown layer changes nothing and fails nothing.
    EXPECT_EQ(exec(QStringLiteral("WorkflowSetLayerVisible('NoSuchLayer', False);")), QLatin1String("done"));

    const QPoint at13 = flex()->mapFromScene(obj(13)->geometry.center());
    auto click = [&] {
        QTest::mouseClick(flex()->viewport(), Qt::LeftButton, {}, at13);
        QApplication::processEvents();
        ui::clearShownMessages();
    };
    EXPECT_EQ(exec(QStringLiteral("WorkflowSetLayerVisible('Admin', False);")), QLatin1String("done"));
    EXPECT_EQ(evalBool(QStringLiteral("WorkflowGetLayerVisible('Admin')")), QLatin1String("False"));
    EXPECT_TRUE(flex()->document().layer(QStringLiteral("Admin"))->readOnly);
    EXPECT_FALSE(obj(13)->item->isVisible());
    EXPECT_TRUE(obj(10)->item->isVisible());
    click();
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
    EXPECT_EQ(common::desktop().WorkflowClickedID(), 13);
    EXPECT_EQ(readStored(), stored);
}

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

// Files of the same format written before objects had colours of a brush,
// a visibility and a tag, and layers a read-only flag, load with the
// defaults and are written back without the new members.
TEST(FlexDocumentFormat, AFileWithoutTheNewerMembersLoadsAndIsWrittenAsBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("old.json"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "tarvane-workflow", "version": 1,
                   "layers": [{"name": "Main", "visible": true}],
                   "schemes": [{"name": "Default", "default": true, "objects": [
                     {"id": 7, "kind": "rectangle", "x": 0, "y": 0, "width": 100, "height": 100,
                      "layer": "Main", "transparency": 0, "text": "", "hint": "", "userData": []}]}]})");
    }
    ui::FlexDocument document;
    QString error;
    ASSERT_TRUE(document.load(file, error)) << error.toStdString();
    const ui::FlexObject *o = document.objectById(7);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->visible);
    EXPECT_EQ(o->tag, 0);
    EXPECT_FALSE(o->gradientBegin.isValid());
    EXPECT_FALSE(document.layers.first().readOnly);
    ASSERT_TRUE(document.save(file, error));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    for (const char *member : {"\"visible\": false", "\"tag\"", "\"gradientBegin\"", "\"readOnly\""})
        EXPECT_FALSE(written.contains(member)) << member;

    // And the newer members round-trip.
    document.objectById(7)->tag = 12;
    document.objectById(7)->visible = false;
    document.objectById(7)->gradientBegin = Qt::red;
    document.objectById(7)->gradientEnd = Qt::blue;
    document.layers.first().readOnly = true;
    ASSERT_TRUE(document.save(file, error));
    ui::FlexDocument again;
    ASSERT_TRUE(again.load(file, error));
    EXPECT_EQ(again.objectById(7)->tag, 12);
    EXPECT_FALSE(again.objectById(7)->visible);
    EXPECT_EQ(again.objectById(7)->gradientBegin, QColor(Qt::red));
    EXPECT_EQ(again.objectById(7)->gradientEnd, QColor(Qt::blue));
    EXPECT_TRUE(again.layers.first().readOnly);
}

// The demonstration company's administrator has the shipped workflow; once
// the workflow page is on, its box 10 counts the open sales orders when
// clicked.
class DemoWorkflowTest : public demotest::DemoCompanyTest {
protected:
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
    ASSERT_TRUE(file.startsWith(programDir)) << file.toStdString();
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::copy(QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/workflows/demo.json")), file));
    // The user editor's "Enable Workflow", as the administrator ticks it.
    core::coreSettings().EnableWorkflow = true;
    core::installDesktopHost(&common::desktop());
    core::desktopHost().SetDesktopTabs();
    ASSERT_TRUE(core::desktopHost().GenerateWorkflowButtons());
    settle();
    ui::TFlexCanvas *canvas = common::desktop().Flex();
    ASSERT_NE(canvas, nullptr);
    ui::FlexObject *box = canvas->objectById(10);
    ASSERT_NE(box, nullptr) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString open = rows(QStringLiteral("select count(*) from SALESHEADER where ORDERSTATUS = 'Open'"));
    ASSERT_GT(open.toInt(), 0);

    // The user opens the workflow page (the desktop starts on its tiles).
    main->resize(1366, 768);
    main->pcDesktop->setCurrentWidget(main->tsWorkflow);
    settle();
    ASSERT_TRUE(canvas->isVisible());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->mapFromScene(box->geometry.center()));
    settle();
    EXPECT_EQ(box->text, QStringLiteral("Open orders: ") + open) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(box->fill, QColor(255, 191, 0));
}

// The WORKFLOWS rows: the next sequence looks over every user's rows, and
// once the table exists the user's older single file is not read.
TEST_F(WorkflowFunctionsTest, WorkflowRowsOfTheSignedInUserAndTheNextSequence)
{
    execOn(company, {QStringLiteral("update USERMASTER set WORKFLOWFILENAME='old.json' where USERNAME='ADMIN'")});
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QString());
    execOn(company, {QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, "
                                    "WORKFLOWSEQUENCE) values ('SOMEONE', 'Theirs', 'b.json', 30)")});
    scripting::InsertDefaultWorkflow(QStringLiteral("a.json"));
    EXPECT_EQ(setup::NextWorkflowSequence(), 40);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select WORKFLOWCAPTION || '|' || WORKFLOWSEQUENCE from WORKFLOWS "
                                                "where USERNAME='ADMIN'"))
                  .toString(),
              QStringLiteral("WorkFlow 1|10"));
    scripting::SetUserWorkflowFile(QStringLiteral("c.json"));
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QStringLiteral("c.json"));
    setup::DeleteUserWorkflows(QStringLiteral("ADMIN"));
    EXPECT_EQ(scripting::GetUserWorkflowFile(), QString());
    EXPECT_EQ(setup::NextWorkflowSequence(), 40);
}

} // namespace
