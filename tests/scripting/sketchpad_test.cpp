// The sketch pad through real scripts: a drag on the pad, saved into a file
// of the program folder or into a blob field of the script's own memory
// table; cancelled; opened on the earlier picture; and the eraser.
#include "scripttest.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmdrawgraphic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using scripting::TfrmDrawGraphic;

// A test first registers what to do on the pad with whenPadShown(), then calls run(), which stays
// inside the script until the modal pad closes. The step must therefore end by saving or
// cancelling, and what it stores in the test's locals can be checked only after run() returns.
class SketchPadTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The slash belongs to the value, since the scripts write '{AppPath}Sketches/a.jpg' with
        // none of their own; this makes that name and sketchFile() the same file.
        core::run().AppPath = programDir + QLatin1Char('/');
    }

    // Runs the script; what it puts in API_STRING_OUT comes back.
    QString run(const QString &text)
    {
        QString status, position;
        const bool ran = scripting::RunGeneralScript(QStringLiteral("Sketch"), text, false, status, position);
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns a QString.
        EXPECT_TRUE(ran) << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }

    // Step runs on the pad once it is up and has loaded its picture.
    void whenPadShown(std::function<void(TfrmDrawGraphic *)> step)
    {
        // The step is captured by copy because it runs after this method has returned. The locals
        // that a step itself holds by reference live on, since the test calls run() in the same
        // scope.
        whenModal([step](QWidget *modal) {
            auto *pad = qobject_cast<TfrmDrawGraphic *>(modal);
            ASSERT_NE(pad, nullptr) << modal->objectName().toStdString();
            // A failed ASSERT leaves only this lambda, so the step is then skipped and the test's
            // locals keep their starting values.
            ASSERT_TRUE(QTest::qWaitFor([pad] { return !pad->ColorTimer->isActive(); }, 5000));
            QCoreApplication::processEvents();
            step(pad);
        });
    }

    // A drag with the left button through the points.
    static void drag(TfrmDrawGraphic *pad, const QList<QPoint> &points)
    {
        // The points are in the coordinates of PaintBox, and the list must not be empty.
        QTest::mousePress(pad->PaintBox, Qt::LeftButton, {}, points.first());
        for (const QPoint &p : points.mid(1)) {
            QTest::mouseMove(pad->PaintBox, p);
            QCoreApplication::processEvents();
        }
        // Released where the last move ended, so the stroke gets no further stretch.
        QTest::mouseRelease(pad->PaintBox, Qt::LeftButton, {}, points.last());
    }

    // The limits leave room for the small changes that JPEG makes to pure black and white. A
    // lightness from 60 to 230 is neither white nor dark, so one test is not the opposite of the
    // other.
    static bool isWhite(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)).lightness() > 230; }
    static bool isDark(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)).lightness() < 60; }

    QString sketchFile() const { return programDir + QStringLiteral("/Sketches/a.jpg"); }
};

TEST_F(SketchPadTest, ADragSavedIntoANewFileOfTheProgramFolder)
{
    ASSERT_FALSE(QFile::exists(sketchFile()));
    // Starts as false so that the check after the run fails if the step never ran.
    bool padWasWhite = false;
    QString caption;
    whenPadShown([&](TfrmDrawGraphic *pad) {
        caption = pad->windowTitle();
        // Taken before the drag, so it shows the pad as it opened.
        const QImage before = pad->Picture();
        padWasWhite = isWhite(before, 10, 10) && isWhite(before, before.width() / 2, before.height() / 2);
        drag(pad, {QPoint(20, 60), QPoint(60, 60), QPoint(120, 60)});
        QTest::mouseClick(pad->btnSave, Qt::LeftButton);
    });
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  if SketchPadToFile('{AppPath}Sketches/a.jpg') then API_STRING_OUT := 'saved'\n"
                                 "  else API_STRING_OUT := 'not saved';\n"
                                 "end.")),
              QStringLiteral("saved"));
    EXPECT_EQ(caption, QStringLiteral("Sketch"));
    EXPECT_TRUE(padWasWhite);

    QFile file(sketchFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A JPEG stream begins with FF D8. Looking at the raw bytes proves the format without relying
    // on the file's name or on the decoder.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "a JPEG picture";
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(bytes, "jpg"));
    // The black stroke, 3 pixels wide, along the drag; white beside it.
    for (int x : {30, 60, 100})
        EXPECT_TRUE(isDark(picture, x, 60)) << x;
    // The stroke covers about y 59 to 61 and ends near x 120. Both points lie outside the 8-pixel
    // JPEG blocks it touches, so compression cannot darken them: y 66 is in the block of rows 64
    // to 71.
    EXPECT_TRUE(isWhite(picture, 60, 66));
    EXPECT_TRUE(isWhite(picture, 150, 60));
}

TEST_F(SketchPadTest, CancelReturnsFalseAndLeavesTheFileAsItWas)
{
    // No file: cancelled, none is made.
    whenPadShown([](TfrmDrawGraphic *pad) {
        // Something is drawn first, so that Cancel has a change to throw away.
        drag(pad, {QPoint(20, 20), QPoint(80, 20)});
        QTest::mouseClick(pad->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  if SketchPadToFile('{AppPath}Sketches/a.jpg', 'Site plan') then API_STRING_OUT := 'saved'\n"
                                 "  else API_STRING_OUT := 'not saved';\n"
                                 "end.")),
              QStringLiteral("not saved"));
    EXPECT_FALSE(QFile::exists(sketchFile()));

    // A picture there opens on the pad; Escape leaves the file untouched.
    QImage earlier(300, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    earlier.fill(Qt::white);
    for (int x = 10; x < 200; ++x)
        for (int y = 40; y < 50; ++y)
            earlier.setPixel(x, y, qRgb(0, 0, 0));
    // QImage::save does not make missing folders.
    QDir().mkpath(programDir + QStringLiteral("/Sketches"));
    ASSERT_TRUE(earlier.save(sketchFile(), "jpg"));
    QFile saved(sketchFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The bytes are kept rather than the pixels, so that even writing the same picture again would
    // show if it encoded differently.
    const QByteArray before = saved.readAll();
    saved.close();

    bool showsEarlier = false;
    QString caption;
    whenPadShown([&](TfrmDrawGraphic *pad) {
        caption = pad->windowTitle();
        // Read before the new drag: (100, 45) lies inside the bar of rows 40 to 49, (100, 100)
        // well below it.
        const QImage shown = pad->Picture();
        showsEarlier = isDark(shown, 100, 45) && isWhite(shown, 100, 100);
        drag(pad, {QPoint(20, 120), QPoint(120, 120)});
        QTest::keyClick(pad, Qt::Key_Escape);
    });
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  if SketchPadToFile('{AppPath}Sketches/a.jpg', 'Site plan') then API_STRING_OUT := 'saved'\n"
                                 "  else API_STRING_OUT := 'not saved';\n"
                                 "end.")),
              QStringLiteral("not saved"));
    EXPECT_EQ(caption, QStringLiteral("Site plan"));
    EXPECT_TRUE(showsEarlier);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
}

TEST_F(SketchPadTest, SavedIntoTheEmptyBlobOfAMemoryTableInInsert)
{
    bool padWasWhite = false;
    whenPadShown([&](TfrmDrawGraphic *pad) {
        padWasWhite = isWhite(pad->Picture(), 50, 50);
        drag(pad, {QPoint(40, 30), QPoint(40, 90)});
        // F6 saves as the button does.
        QTest::keyClick(pad, Qt::Key_F6);
    });
    // The table stays in insert: the script posts it itself.
    EXPECT_EQ(run(QStringLiteral("var M: TdxMemData; B: TBlobField;\n"
                                 "begin\n"
                                 "  M := TdxMemData.Create(nil);\n"
                                 "  M.FieldDefs.Add('PIC', ftBlob);\n"
                                 "  M.Open;\n"
                                 "  M.Append;\n"
                                 "  if SketchPadToDB(M.FieldByName('PIC'), 'Signature', 300, 400) then\n"
                                 "    API_STRING_OUT := 'saved' else API_STRING_OUT := 'not saved';\n"
                                 "  if M.State = dsInsert then API_STRING_OUT := API_STRING_OUT + ' in insert';\n"
                                 "  M.Post;\n"
                                 "  B := M.FieldByName('PIC');\n"
                                 "  B.SaveToFile('%1/blob.jpg');\n"
                                 "  M.Free;\n"
                                 "end.")
                      .arg(programDir)),
              QStringLiteral("saved in insert"));
    EXPECT_TRUE(padWasWhite);
    QImage picture;
    ASSERT_TRUE(picture.load(programDir + QStringLiteral("/blob.jpg"), "jpg"));
    // The drag ran down x 40 from y 30 to 90, so this is its middle, and the next point is 20
    // pixels to the right of it.
    EXPECT_TRUE(isDark(picture, 40, 60));
    EXPECT_TRUE(isWhite(picture, 60, 60));
}

TEST_F(SketchPadTest, EraseDrawsAWhiteLineFivePixelsWide)
{
    QString modeAfterToggle, modeAfterSecond;
    // A value that the check for 1 cannot mistake for a result if the step never ran.
    int imageAfterToggle = -1;
    QImage erased;
    whenPadShown([&](TfrmDrawGraphic *pad) {
        // A black block of close strokes, then one erase stroke across it.
        for (int y = 40; y <= 80; y += 2)
            drag(pad, {QPoint(20, y), QPoint(200, y)});
        QTest::mouseClick(pad->btnDrawErase, Qt::LeftButton);
        // The button's text names the mode now in force, not the one a click would bring.
        modeAfterToggle = pad->btnDrawErase->text();
        imageAfterToggle = pad->btnDrawErase->property("ImageIndex").toInt();
        // Starts and ends inside the block, which spans x 20 to 200, so that black remains past
        // both ends.
        drag(pad, {QPoint(40, 60), QPoint(180, 60)});
        // Taken straight from the pad before it is cancelled; without a pass through JPEG the
        // band's edges stay sharp enough to count rows.
        erased = pad->Picture();
        QTest::mouseClick(pad->btnDrawErase, Qt::LeftButton);
        modeAfterSecond = pad->btnDrawErase->text();
        QTest::mouseClick(pad->btnCancel, Qt::LeftButton);
    });
    run(QStringLiteral("begin SketchPadToFile('{AppPath}b.jpg'); end."));
    EXPECT_EQ(modeAfterToggle, QStringLiteral("Erase"));
    EXPECT_EQ(imageAfterToggle, 1);
    EXPECT_EQ(modeAfterSecond, QStringLiteral("Draw"));
    // Stops here if the step never ran, since the pixels of a null image cannot be read.
    ASSERT_FALSE(erased.isNull());
    // Down the middle of the erase stroke, the white band is 5 pixels high
    // inside the black block; beyond its end the block is untouched.
    for (int x : {60, 110, 160}) {
        int white = 0;
        // Strokes 3 pixels wide at every second row overlap and blacken rows 39 to 81, so white
        // found in 45 to 75 comes from the eraser alone: rows 58 to 62 around y 60, which makes 5.
        for (int y = 45; y <= 75; ++y)
            white += isWhite(erased, x, y) ? 1 : 0;
        EXPECT_EQ(white, 5) << x;
    }
    // The erase stroke ends at x 180, and half its width reaches only about 2 pixels further.
    EXPECT_TRUE(isDark(erased, 195, 60));
}

} // namespace
