// Styles and skins: the stored choice split and applied from the skin file,
// the "Style" menu of the main window, and a missing or damaged file.

#include "coretest.h"

#include "core/coresettings.h"
#include "core/frmmain.h"
#include "core/screenimages.h"
#include "core/skins.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

using coretest::CoreTest;

class SkinsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
    }
    void TearDown() override
    {
        main.reset();
        // The platform's own look again for the cases after this one. Only
        // the case's own copy goes: the program's file beside the tests is
        // what the other cases copy.
        const QString file = core::GetSkinFilePath();
        if (!programDir.isEmpty() && file.startsWith(programDir))
            QFile::remove(file);
        core::ApplyUserSkin();
        CoreTest::TearDown();
    }

    void startRhona(int style, const QString &skin, bool withSkinFile = true)
    {
        company = testsupport::freshCompanyDatabase();
        execOn(company, {QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SYSTEMSTYLE, SKINNAME) "
                                        "values ('RHONA', 1, '', %1, '%2')")
                             .arg(style)
                             .arg(skin)});
        if (withSkinFile) {
            ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/AllSkins.skinres"),
                                    programDir + QStringLiteral("/AllSkins.skinres")));
        }
        createFor(company);
        ASSERT_EQ(core::run().CurrentUserName, QStringLiteral("RHONA"));
        // The automatic log-in applied the skin while connecting, before
        // the main window was made; the window shows the choice itself.
        main = std::make_unique<core::TfrmMain>();
    }

    QString stored() const
    {
        return valueFrom(company, QStringLiteral("select SYSTEMSTYLE || ';' || coalesce(SKINNAME, '') from USERMASTER "
                                                 "where USERNAME='RHONA'"))
            .toString();
    }

    QAction *entry(const char *name) const
    {
        return main->findChild<QAction *>(QLatin1String(name));
    }

    void choose(const char *name)
    {
        QAction *a = entry(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
        QCoreApplication::processEvents();
    }

    QString company;
    std::unique_ptr<core::TfrmMain> main;
};

TEST_F(SkinsTest, TheStoredChoiceAndTheSkinFile)
{
    for (const char *stored : {"Office2010Blue|Default", "Office2010Blue"}) {
        EXPECT_EQ(core::GetSkinNamePart(QLatin1String(stored)), QStringLiteral("Office2010Blue"));
        EXPECT_EQ(core::GetSkinPalettePart(QLatin1String(stored)), QStringLiteral("Default"));
    }
    EXPECT_EQ(core::GetSkinPalettePart(QStringLiteral("DarkSide|Ember")), QStringLiteral("Ember"));
    EXPECT_TRUE(core::IsDarkSkin(QStringLiteral("DarkSide")));
    EXPECT_FALSE(core::IsDarkSkin(QStringLiteral("Office2019White")));
    EXPECT_EQ(core::dmImages().GetBMPIndex(QStringLiteral("Sales Orders")), 83);

    QList<core::SkinDefinition> skins;
    ASSERT_TRUE(core::LoadSkinFile(QCoreApplication::applicationDirPath() + QStringLiteral("/AllSkins.skinres"), skins));
    QStringList names;
    for (const core::SkinDefinition &s : skins)
        names << s.name;
    for (const char *name : {"Office2019White", "Basic", "TheBezier", "Sharp", "Office2010Black", "Black", "Blue",
                             "DarkSide", "Office2010Blue"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

    // Damaged files count as missing.
    const QString file = programDir + QStringLiteral("/damaged.skinres");
    const QByteArray damaged[] = {
        "not json at all",
        R"({"format":"tarvane-skins","version":2,"skins":[{"name":"A","style":"Fusion","palettes":[{"name":"Default","colors":{}}]}]})",
        R"({"format":"tarvane-skins","version":1,"skins":[{"name":"A","style":"Fusion","palettes":[]}]})",
        R"({"format":"tarvane-skins","version":1,"skins":[{"name":"A","style":"Fusion","palettes":[{"name":"Default","colors":{"Nope":"#ffffff"}}]}]})",
        R"({"format":"tarvane-skins","version":1,"skins":[{"name":"A","style":"Fusion","palettes":[{"name":"Default","colors":{"Window":"blurple"}}]}]})",
        R"({"format":"tarvane-skins","version":1,"skins":[]})",
    };
    for (const QByteArray &content : damaged) {
        writeFile(QStringLiteral("damaged.skinres"), content);
        EXPECT_FALSE(core::LoadSkinFile(file, skins)) << content.toStdString();
        EXPECT_TRUE(skins.isEmpty());
    }
}

TEST_F(SkinsTest, TheStyleMenuStoresTheChoice)
{
    startRhona(5, QStringLiteral("DarkSide|Default"));
    EXPECT_EQ(core::AppliedSkinName(), QStringLiteral("DarkSide"));
    EXPECT_TRUE(core::IsDarkSkin());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#262626")));
    ASSERT_TRUE(main->mnuSystemStyle->menu());
    EXPECT_TRUE(entry("mnuSkin_DarkSide")->isChecked());
    // A click on "Style" in the information bar opens the menu.
    {
        QWidget *button = main->InfoBar->widgetForAction(main->mnuSystemStyle);
        ASSERT_TRUE(button);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QMenu *open = main->mnuSystemStyle->menu();
            shown = open->isVisible();
            open->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
    }
    QMenu *palettes = main->findChild<QMenu *>(QStringLiteral("mnuColorPalette"));
    ASSERT_TRUE(palettes);
    EXPECT_EQ(palettes->title(), QStringLiteral("Color Palette"));
    // DarkSide has two palettes, so the sub-menu shows.
    EXPECT_TRUE(palettes->menuAction()->isVisible());

    // "Native Windows": style 3, the skin kept.
    choose("mnuStyle_NativeWindows");
    EXPECT_EQ(stored(), QStringLiteral("3;DarkSide|Default"));
    EXPECT_EQ(core::AppliedSkinName(), QStringLiteral("Native"));
    EXPECT_TRUE(entry("mnuStyle_NativeWindows")->isChecked());

    // "TheBezier" from the gallery: style 5, and Enhanced pressed.
    choose("mnuSkin_TheBezier");
    EXPECT_EQ(stored(), QStringLiteral("5;TheBezier|Default"));
    EXPECT_EQ(core::AppliedSkinName(), QStringLiteral("TheBezier"));
    EXPECT_TRUE(entry("mnuStyle_Enhanced")->isChecked());
    EXPECT_FALSE(entry("mnuStyle_NativeWindows")->isChecked());

    // A palette of the skin from the list.
    auto *list = main->findChild<QListWidget *>(QStringLiteral("lstSkinColorPalette"));
    ASSERT_TRUE(list);
    emit palettes->aboutToShow();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Default"));
    emit list->itemClicked(list->item(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(), QStringLiteral("5;TheBezier|Gray"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#e6e6e6")));

    // A stored skin the file does not have leaves the look as it was.
    core::coreSettings().SkinName = QStringLiteral("NoSuchSkin");
    core::ApplyUserSkin();
    EXPECT_EQ(core::AppliedSkinName(), QStringLiteral("TheBezier"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SkinsTest, WithoutTheSkinFileTheLookIsNative)
{
    const QString nativeStyle = QApplication::style()->name();
    startRhona(5, QStringLiteral("DarkSide|Ember"), false);
    EXPECT_EQ(core::AppliedSkinName(), QStringLiteral("Native"));
    EXPECT_EQ(QApplication::style()->name(), nativeStyle);
    EXPECT_FALSE(main->mnuSystemStyle->menu());
    EXPECT_EQ(stored(), QStringLiteral("5;DarkSide|Ember"));
    EXPECT_EQ(core::run().SystemStyle, 5);
}

// Every skin draws a push button apart from a label: an edge or a face of
// its own where an empty label beside it shows only the window behind.
TEST_F(SkinsTest, EverySkinDrawsItsButtonsApartFromLabels)
{
    QList<core::SkinDefinition> skins;
    ASSERT_TRUE(core::LoadSkinFile(QCoreApplication::applicationDirPath() + QStringLiteral("/AllSkins.skinres"), skins));
    ASSERT_FALSE(skins.isEmpty());
    // The pixels of a widget that stand out from the window's colour.
    const auto standingOut = [](QWidget *w, const QColor &window) {
        const QImage image = w->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int apart = qMax(qAbs(c.red() - window.red()),
                                       qMax(qAbs(c.green() - window.green()), qAbs(c.blue() - window.blue())));
                if (apart > 12)
                    ++count;
            }
        return count;
    };
    // Put on the application as the program puts a skin on (the look the
    // case began with comes back when it ends).
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([before] {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(before);
    });
    for (const core::SkinDefinition &skin : std::as_const(skins))
        for (const core::SkinPalette &palette : skin.palettes) {
            SCOPED_TRACE((skin.name + QLatin1Char('|') + palette.name).toStdString());
            QApplication::setPalette(palette.palette);
            qApp->setStyleSheet(skin.styleSheet);
            QWidget window;
            window.setAutoFillBackground(true);
            auto *label = new QLabel(&window);
            auto *button = new QPushButton(&window);
            label->setGeometry(10, 10, 80, 24);
            button->setGeometry(100, 10, 80, 24);
            window.resize(200, 44);
            window.show();
            QCoreApplication::processEvents();
            const QColor background = palette.palette.color(QPalette::Window);
            EXPECT_EQ(standingOut(label, background), 0);
            EXPECT_GE(standingOut(button, background), button->width() + button->height());
        }
}

} // namespace
