// The buttons of a screen's filter bar and Related toolbar, on a list screen
// given bars of the names the screen preparation uses.
#include "listscreen.h"

#include "common/screenfilters.h"
#include "common/screenmenus.h"
#include "common/frmqrylookup.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/screenregistry.h"
#include "core/standins.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QToolBar>

namespace {

using listtest::TfrmTestItems;

// Two ways to a live screen. open() takes the one ShowTestItems gives, on which a test hangs a
// toolbar it fills itself. prepared() runs PrepareScreen on a new screen, so the bars checked
// there are the ones that call built from the links menu, the stored filters and the settings.
// Whatever should shape those bars must therefore be in place before prepared() is called.
class ScreenMenusTest : public listtest::ListScreenTest {
protected:
    TfrmTestItems *open()
    {
        TfrmTestItems *f = listtest::ShowTestItems();
        activate(f);
        return f;
    }

    // A new test screen, its links menu filled before it is prepared.
    TfrmTestItems *prepared(const std::function<void(TfrmTestItems *)> &before, const QString &caption = QString())
    {
        auto *f = new TfrmTestItems;
        // The caption has to be set before PrepareScreen, because stored filters and related
        // scripts are found by it: the same class gets the bar of "Items" under that caption and
        // none under its own "Test Items". The object name stays frmTestItems either way, so docks
        // and stored toolbar choices go by that name.
        if (!caption.isEmpty())
            f->setWindowTitle(caption);
        before(f);
        common::PrepareScreen(f);
        // Lets a test drop the screen with close() alone before it prepares another one.
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        activate(f);
        return f;
    }

    // Reads a bar as the user sees it. Hidden actions are skipped and a visible separator becomes
    // "|", so one list checks order, grouping and visibility together. The text is the raw action
    // text: a caption shown as "Stock & Prices" is listed as "Stock && Prices".
    static QStringList shownCaptions(QToolBar *bar)
    {
        QStringList out;
        for (QAction *a : bar->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }

    // Makes a button the way FilterClickEvent expects it: the action's "description" property
    // carries the SQL condition, and an empty one stands for no filter. The action is also the
    // connection's context object, so the handler goes when the action does.
    static QAction *filterButton(QToolBar *bar, const QString &caption, const QString &condition)
    {
        QAction *a = bar->addAction(caption);
        a->setProperty("description", condition);
        QObject::connect(a, &QAction::triggered, a, [a] { common::FilterClickEvent(a); });
        return a;
    }
};

TEST_F(ScreenMenusTest, FilterBarButtonsSwapTheListsConditionAndAllLiftsThem)
{
    TfrmTestItems *f = open();
    auto *bar = new QToolBar(f);
    bar->setObjectName(QStringLiteral("ScreenFilterBar"));
    QAction *all = filterButton(bar, QStringLiteral("All"), QString());
    QAction *boxes = filterButton(bar, QStringLiteral("Boxes"), QStringLiteral("ITEMUNIT='BOX'"));
    QAction *crates = filterButton(bar, QStringLiteral("Crates"), QStringLiteral("ITEMUNIT='CRATE'"));
    // Both this count and the one after "All" are taken after last(), so they compare like with
    // like even where rows are only fetched as the cursor moves.
    f->qryMaster_->last();
    const int everything = f->qryMaster_->recordCount();
    f->qryMaster_->first();
    ui::TDataSetModel *model = f->DBView->dataModel();
    const QString unitCaption = model->headerData(2, Qt::Horizontal).toString();
    ASSERT_EQ(unitCaption, QStringLiteral("Unit"));

    // Crates goes first because a single item, WAL1, matches it. That makes a condition left
    // behind by this click easy to notice in the next step.
    QTest::mouseClick(bar->widgetForAction(crates), Qt::LeftButton);
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    // Another filter replaces the first rather than narrowing it.
    QTest::mouseClick(bar->widgetForAction(boxes), Qt::LeftButton);
    // The dataset keeps each filter's condition under the button's caption, which is the name
    // asked for here and below.
    EXPECT_TRUE(f->qryMaster_->conditionEnabled(QStringLiteral("Boxes")));
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Crates")));
    const QStringList units = cells(f, 2);
    // With both conditions on, a row would need the unit CRATE and BOX at once and the list would
    // be empty. The comparison below would then pass as 0 equal to 0, so an empty list is ruled
    // out first.
    ASSERT_FALSE(units.isEmpty());
    EXPECT_EQ(units.count(QStringLiteral("BOX")), units.size());

    QTest::mouseClick(bar->widgetForAction(all), Qt::LeftButton);
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Boxes")));
    EXPECT_FALSE(f->qryMaster_->conditionEnabled(QStringLiteral("Crates")));
    f->qryMaster_->last();
    EXPECT_EQ(f->qryMaster_->recordCount(), everything);
    // An EA item fits neither Boxes nor Crates, so its return shows that both conditions have
    // really left the query and not just changed their flags.
    EXPECT_TRUE(cells(f, 2).contains(QStringLiteral("EA")));
    // The captions the screen gave its columns stay.
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Unit"));
}

// The bar here is made by hand and its buttons hold no pointer to a menu entry. RelatedClickEvent
// has to find the entry by caption, so "Pricing" must reach "&Pricing", and "Notes && Memos |"
// must lose its pipe suffix and be found inside the History sub-menu.
TEST_F(ScreenMenusTest, RelatedButtonsClickTheirLinksEntry)
{
    TfrmTestItems *f = open();
    QMenu *links = f->linksMenu();
    int pricing = 0, notes = 0;
    QObject::connect(links->addAction(QStringLiteral("&Pricing")), &QAction::triggered, [&] { ++pricing; });
    QMenu *history = links->addMenu(QStringLiteral("History"));
    QObject::connect(history->addAction(QStringLiteral("Notes && Memos")), &QAction::triggered, [&] { ++notes; });

    auto *bar = new QToolBar(f);
    bar->setObjectName(QStringLiteral("RelatedBar"));
    // The buttons show their captions without accelerators ("&&" for "&").
    for (const char *caption : {"Pricing", "Notes && Memos |", "Customise"}) {
        QAction *a = bar->addAction(QLatin1String(caption));
        QObject::connect(a, &QAction::triggered, a, [a] { common::RelatedClickEvent(a); });
    }
    EXPECT_EQ(common::FindBarLinkByCaption(bar, QStringLiteral("Customise")), bar->actions().last());
    // The search respects case, and a caption that is not on the bar gives null.
    EXPECT_EQ(common::FindBarLinkByCaption(bar, QStringLiteral("customise")), nullptr);

    QTest::mouseClick(bar->widgetForAction(bar->actions().at(0)), Qt::LeftButton);
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(1)), Qt::LeftButton);
    EXPECT_EQ(pricing, 1);
    EXPECT_EQ(notes, 1);

    // Customising with nothing chosen (the customise screen is a stand-in
    // here) changes nothing and stores nothing.
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(2)), Qt::LeftButton);
    // No routine is registered for ShowCustomize at this point, so the click opens a placeholder
    // form that records the routine's name. It is deleted by hand so that it does not stay open
    // for the rest of the test.
    const QList<core::TfrmPlaceholder *> standIns = core::OpenPlaceholders();
    ASSERT_EQ(standIns.size(), 1);
    EXPECT_EQ(standIns.first()->routine(), QStringLiteral("ShowCustomize"));
    delete standIns.first();
    EXPECT_TRUE(bar->actions().at(0)->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RELATEDBARS")).toInt(), 0);

    // A choice is kept for the user and screen, and the bar follows it.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), [](const QVariantList &) {
        return QVariant(QStringLiteral("Notes & Memos\nCustomise"));
    });
    // The routine's answer lists captions one to a line, written with a single "&". The click
    // stores that text unchanged and rearranges the bar: "Notes && Memos |" moves from index 1 to
    // 0, and Pricing, which was not chosen, is hidden but stays on the bar, so it can still be
    // found by caption.
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(2)), Qt::LeftButton);
    // An empty routine takes the registered answer away again, so that later clicks on Customise
    // do not receive it.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), {});
    EXPECT_EQ(common::LoadRelatedToolbarInfo(QStringLiteral("frmTestItems")), QStringLiteral("Notes & Memos\nCustomise"));
    EXPECT_EQ(bar->actions().at(0)->text(), QStringLiteral("Notes && Memos |"));
    EXPECT_FALSE(common::FindBarLinkByCaption(bar, QStringLiteral("Pricing"))->isVisible());
    common::SaveRelatedToolbarInfo(QStringLiteral("frmTestItems"), QStringLiteral("Pricing"));
    // Saving again for the same user and screen replaces the stored row, so the count stays at 1
    // instead of growing to 2.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RELATEDBARS")).toInt(), 1);
}

// The Related toolbar mirrors the links menu: the shown entries in order,
// each clicking its entry, with the picture its caption calls for.
TEST_F(ScreenMenusTest, TheRelatedToolbarMirrorsTheLinksMenu)
{
    // The menu handlers write into this list by reference, so it has to outlive every click made
    // below.
    QStringList clicked;
    TfrmTestItems *f = prepared([&](TfrmTestItems *s) {
        QMenu *links = s->linksMenu();
        for (const char *caption : {"Item Pricing", "Customer Types", "Sales Orders", "Frobnicate"})
            QObject::connect(links->addAction(QLatin1String(caption)), &QAction::triggered,
                             [&clicked, caption] { clicked << QLatin1String(caption); });
        links->addSeparator();
        // This entry is visible and enabled, yet the captions expected below do not include it.
        // The menu's own separator leaves no trace either: the bar sets its separators itself, one
        // between each pair of buttons.
        links->addAction(QStringLiteral("Item Traceability"));
        links->addAction(QStringLiteral("Hidden"))->setVisible(false);
        QAction *off = links->addAction(QStringLiteral("Withheld"));
        // Disabling an entry does not drop it from the bar as hiding does: "Withheld" is expected
        // among the buttons and "Hidden" is not.
        off->setEnabled(false);
        QAction *script = links->addAction(QStringLiteral("Label Run"));
        // The status tip sets this entry apart from Frobnicate, whose caption also calls for no
        // picture of its own. With the tip the button gets the AAAScript picture, without it none.
        script->setStatusTip(QStringLiteral("Label Run"));
        QMenu *history = links->addMenu(QStringLiteral("History"));
        QObject::connect(history->addAction(QStringLiteral("Notes")), &QAction::triggered,
                         [&clicked] { clicked << QStringLiteral("Notes"); });
    });
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    // Docked at the top of the list panel.
    QWidget *dock = f->findChild<QWidget *>(QStringLiteral("frmTestItemsRelatedDock"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->parentWidget(), f->pnlList);
    EXPECT_EQ(f->pnlList->layout()->indexOf(dock), 0);
    // Every button after the first in a group of its own; no Customise on an
    // ordinary screen.
    EXPECT_EQ(shownCaptions(bar),
              (QStringList{"Item Pricing", "|", "Customer Types", "|", "Sales Orders", "|", "Frobnicate", "|",
                           "Withheld", "|", "Label Run", "|", "History"}));
    // The picture name expected for each caption. An empty name means no picture, which of these
    // six applies to Frobnicate only. History gets AAAScript without any status tip, as a
    // sub-menu.
    const struct {
        const char *caption;
        const char *glyph;
    } glyphs[] = {{"Item Pricing", "AAAPricing"}, {"Customer Types", "AAATypes"}, {"Sales Orders", "Sales Orders"},
                  {"Frobnicate", ""},             {"Label Run", "AAAScript"},     {"History", "AAAScript"}};
    for (const auto &g : glyphs) {
        QAction *a = common::FindBarLinkByCaption(bar, QLatin1String(g.caption));
        ASSERT_NE(a, nullptr) << g.caption;
        EXPECT_EQ(a->property("glyph").toString(), QLatin1String(g.glyph)) << g.caption;
        // !*g.glyph is true just for the empty name, so the icon must be null there and must exist
        // everywhere else. A glyph name that loads no picture fails here even though the property
        // matched.
        EXPECT_EQ(a->icon().isNull(), !*g.glyph) << g.caption;
    }

    QTest::mouseClick(bar->widgetForAction(common::FindBarLinkByCaption(bar, QStringLiteral("Sales Orders"))),
                      Qt::LeftButton);
    QAction *history = common::FindBarLinkByCaption(bar, QStringLiteral("History"));
    ASSERT_NE(history->menu(), nullptr);
    ASSERT_EQ(history->menu()->actions().size(), 1);
    // An InstantPopup button opens its menu on a click and waits inside it, which would hold up
    // the test. The mode is checked instead and the entry triggered directly.
    EXPECT_EQ(qobject_cast<QToolButton *>(bar->widgetForAction(history))->popupMode(), QToolButton::InstantPopup);
    history->menu()->actions().first()->trigger();
    EXPECT_EQ(clicked, (QStringList{"Sales Orders", "Notes"}));
    EXPECT_TRUE(common::BarHasCaption(bar, QStringLiteral("Withheld")));
    EXPECT_FALSE(common::BarHasCaption(bar, QStringLiteral("Customise")));
}

// The stored choice is read while the screen is prepared, so it is saved before prepared() runs.
// It decides both order and visibility: Images comes before Pricing although the menu has them the
// other way round, and Costing, not being chosen, stays on the bar hidden.
TEST_F(ScreenMenusTest, TheUsersStoredChoiceOrdersTheRelatedToolbar)
{
    const auto fill = [](TfrmTestItems *s) {
        for (const char *caption : {"Pricing", "Costing", "Documents", "Images"})
            s->linksMenu()->addAction(QLatin1String(caption));
    };
    // A caption that no longer exists still takes its place.
    common::SaveRelatedToolbarInfo(QStringLiteral("frmTestItems"), QStringLiteral("Images\nGone\nPricing"));
    TfrmTestItems *f = prepared(fill);
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    // "Gone" matches no entry, and it leaves neither a button nor a doubled separator between the
    // two that remain.
    EXPECT_EQ(shownCaptions(bar), (QStringList{"Images", "|", "Pricing"}));
    EXPECT_FALSE(common::FindBarLinkByCaption(bar, QStringLiteral("Costing"))->isVisible());
    f->close();

    // Switched off for the company: no bar at all.
    core::SetSystemMasterValue(QStringLiteral("DEACTIVATERELATEDTOOLBAR"), QStringLiteral("1"));
    f = prepared(fill);
    EXPECT_EQ(f->findChild<QToolBar *>(QStringLiteral("RelatedBar")), nullptr);
    // The setting is put back so that it does not switch the toolbar off for whatever is prepared
    // next.
    core::SetSystemMasterValue(QStringLiteral("DEACTIVATERELATEDTOOLBAR"), QStringLiteral("0"));
}

// Only the Operations Centre offers Customise, and only with more than one
// usable entry; its hint lists every button's caption.
TEST_F(ScreenMenusTest, TheOperationsCentreCanCustomiseItsRelatedBar)
{
    // Both rounds also get a disabled "Off" entry. With 1 the menu holds two entries but only one
    // usable, so Customise is not offered; with 3 there are three usable ones and it is.
    for (int entries : {1, 3}) {
        // A plain widget is enough here: the screen is recognised by its object name and caption,
        // and its links menu by the name pmnuLinks, not by a class.
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmOperationsCentre"));
        form->setWindowTitle(QStringLiteral("Operations Centre"));
        auto *links = new QMenu(form.get());
        links->setObjectName(QStringLiteral("pmnuLinks"));
        for (int i = 0; i < entries; ++i)
            links->addAction(QStringLiteral("Area %1").arg(i + 1));
        links->addAction(QStringLiteral("Off"))->setEnabled(false);
        common::PrepareScreen(form.get());
        auto *bar = form->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
        ASSERT_NE(bar, nullptr) << entries;
        EXPECT_EQ(bar->windowTitle(), QStringLiteral("Related"));
        QAction *customise = common::FindBarLinkByCaption(bar, QStringLiteral("Customise"));
        if (entries == 1) {
            EXPECT_EQ(customise, nullptr);
            continue;
        }
        ASSERT_NE(customise, nullptr);
        // The hint counts differently from the offer: "Off" does not help to earn the Customise
        // button, but its caption is listed all the same.
        EXPECT_EQ(customise->statusTip(), QStringLiteral("Area 1\nArea 2\nArea 3\nOff"));
        EXPECT_EQ(bar->actions().last(), customise);
    }
}

// The filter bar of a screen that may have one: "All" pressed, then the
// filters for everybody and the user's own, one pressed at a time.
TEST_F(ScreenMenusTest, TheFilterBarOffersTheScreensFilters)
{
    const QString user = core::run().CurrentUserName;
    // Stores one filter row. A specific value of 0 offers the filter to everybody, 1 only to the
    // user named as owner.
    const auto filter = [&](int id, const char *name, const char *screen, const char *condition, int specific,
                            const QString &owner) {
        exec(QStringLiteral("insert into FILTERSCREENCONDITIONS (SYSUNIQUEID, FILTERNAME, SCREENNAME, "
                            "FILTERCONDITION, SPECIFICUSER, USERNAME) values (:ID, :N, :S, :C, :SP, :U)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("S"), QLatin1String(screen)},
              {QStringLiteral("C"), QLatin1String(condition)},
              {QStringLiteral("SP"), specific},
              {QStringLiteral("U"), owner}});
    };
    // Of these four rows two may reach the bar of "Items": Crates, which is for everybody, and
    // Mine, which belongs to the current user. Theirs has another owner, and Elsewhere names
    // another screen.
    filter(1, "Crates", "Items", "ITEMUNIT='CRATE'", 0, QString());
    filter(2, "Mine", "Items", "ITEMCODE='OB1'", 1, user);
    filter(3, "Theirs", "Items", "ITEMCODE='OLD1'", 1, QStringLiteral("SOMEONEELSE"));
    filter(4, "Elsewhere", "Test Items", "ITEMUNIT='BOX'", 0, QString());

    // "Test Items" may have no filter bar, whatever is stored for it.
    TfrmTestItems *plain = prepared([](TfrmTestItems *) {});
    EXPECT_EQ(plain->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar")), nullptr);
    plain->close();

    TfrmTestItems *f = prepared([](TfrmTestItems *s) { s->linksMenu(); }, QStringLiteral("Items"));
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Filter"));
    EXPECT_NE(f->findChild<QWidget *>(QStringLiteral("frmTestItemsFilterDock")), nullptr);
    EXPECT_EQ(shownCaptions(bar), (QStringList{"All", "Crates", "Mine"}));
    // This bar has no separators between its buttons, so All, Crates and Mine sit at 0, 1 and 2
    // and can be taken by position.
    QAction *all = bar->actions().at(0);
    QAction *crates = bar->actions().at(1);
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(crates->property("description").toString(), QStringLiteral("ITEMUNIT='CRATE'"));

    QTest::mouseClick(bar->widgetForAction(crates), Qt::LeftButton);
    EXPECT_TRUE(crates->isChecked());
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    QTest::mouseClick(bar->widgetForAction(bar->actions().at(2)), Qt::LeftButton);
    // Mine shows OB1 only if the Crates condition was lifted too, because the only crate item is
    // WAL1.
    EXPECT_FALSE(crates->isChecked());
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});
    QTest::mouseClick(bar->widgetForAction(all), Qt::LeftButton);
    EXPECT_TRUE(all->isChecked());
    EXPECT_GT(cells(f, 0).size(), 2);
    EXPECT_EQ(cells(f, 0).value(0), QStringLiteral("ITM00001"));
}

// The user's standing conditions of a screen are added to its list, one
// condition per stored line.
TEST_F(ScreenMenusTest, StandingConditionsNarrowTheScreensList)
{
    const QString user = core::run().CurrentUserName;
    const QString insert = QStringLiteral("insert into SYSTEMSCREENCONDITIONS (SYSUNIQUEID, USERNAME, SCREENNAME, "
                                          "FILTERCONDITION) values (:ID, :U, :S, :C)");
    // One stored row holds three lines, which become the conditions User_0, User_1 and User_2.
    // They apply together, leaving OB1 alone. The row must exist before the screen opens, since
    // the list already carries the conditions then.
    exec(insert, {{QStringLiteral("ID"), 1},
                  {QStringLiteral("U"), user},
                  {QStringLiteral("S"), QStringLiteral("Test Items")},
                  {QStringLiteral("C"), QStringLiteral("ITEMUNIT='EA'\nITEMCODE starting 'O'\nITEMSTATUS='Active'")}});
    TfrmTestItems *f = open();
    for (const char *name : {"User_0", "User_1", "User_2"})
        EXPECT_TRUE(f->qryMaster_->conditionEnabled(QLatin1String(name))) << name;
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});
    // Searching again keeps them.
    search(f, QStringLiteral("fitting"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});

    // A caption over 50 characters never has standing conditions.
    QWidget wide;
    wide.setWindowTitle(QString(51, QLatin1Char('x')));
    // 51 characters is the first length past the limit. The call reports false, meaning that it
    // applied nothing.
    EXPECT_FALSE(common::ApplyScreenFilterConditions(&wide, *f->qryMaster_));

    // A pick list's name: its lookup number when the user keeps conditions
    // under it, else "Lookup-" and its table.
    QWidget pick;
    pick.setObjectName(QStringLiteral("frmqryLookup"));
    pick.setProperty("tag", 1015);
    common::lookupState().LookupTableName = QStringLiteral("ITEMMASTER,ITEMSITEMASTER");
    // Nothing is stored under 1015 yet, so the name falls back to the table, and of the two names
    // in the comma-separated list only the first is used.
    EXPECT_EQ(common::ScreenConditionName(&pick), QStringLiteral("Lookup-ITEMMASTER"));
    exec(insert, {{QStringLiteral("ID"), 2},
                  {QStringLiteral("U"), user},
                  {QStringLiteral("S"), QStringLiteral("1015")},
                  {QStringLiteral("C"), QStringLiteral("ITEMUNIT='BOX'")}});
    // The same widget now gets another name, because the row just stored makes its number count.
    // The answer is thus worked out on each call and not remembered from the first.
    EXPECT_EQ(common::ScreenConditionName(&pick), QStringLiteral("1015"));
    QWidget stats;
    stats.setObjectName(QStringLiteral("frmCustomerStats"));
    // This widget has no caption at all; its object name alone leads to "Customers".
    EXPECT_EQ(common::ScreenConditionName(&stats), QStringLiteral("Customers"));
}

// The Operations Centre reads the filters of its seven areas into one
// hidden bar; each button's tag tells its area.
TEST_F(ScreenMenusTest, TheOperationsCentreKeepsItsAreasFiltersOnAHiddenBar)
{
    // The rows get the ids 1 to 4 in the order of the list. The tags expected at the end are 5, 1
    // and 7, so a tag names the area and has nothing to do with the row's id.
    int id = 0;
    for (const char *screen : {"OC Sales", "Items", "OC Customer", "OC Purchasing"})
        exec(QStringLiteral("insert into FILTERSCREENCONDITIONS (SYSUNIQUEID, FILTERNAME, SCREENNAME, "
                            "FILTERCONDITION, SPECIFICUSER) values (:ID, :S, :S, '1=1', 0)"),
             {{QStringLiteral("ID"), ++id}, {QStringLiteral("S"), QLatin1String(screen)}});
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("frmOperationsCentre"));
    form->setWindowTitle(QStringLiteral("Operations Centre"));
    // The dock is placed in the child named tsList, so the bare form needs one, with a layout to
    // take it.
    auto *tsList = new QWidget(form.get());
    tsList->setObjectName(QStringLiteral("tsList"));
    new QVBoxLayout(tsList);
    common::PrepareScreen(form.get());
    auto *bar = form->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    ASSERT_NE(bar, nullptr);
    QWidget *dock = form->findChild<QWidget *>(QStringLiteral("frmOperationsCentreFilterDock"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->parentWidget(), tsList);
    // The form is never shown, so isVisible() would be false for any dock. isHidden() is true only
    // because the dock itself was hidden.
    EXPECT_TRUE(dock->isHidden());
    QStringList tagged;
    for (QAction *a : bar->actions())
        tagged << a->text() + QLatin1Char('=') + a->property("tag").toString();
    // "Items" is not one of the areas and its filter is left out. The others keep the order in
    // which they were stored, not that of their tags, and "All" carries an empty tag.
    EXPECT_EQ(tagged, (QStringList{"All=", "OC Sales=5", "OC Customer=1", "OC Purchasing=7"}));
}

TEST_F(ScreenMenusTest, CaptionNormalisations)
{
    // A single "&" marks an accelerator and is dropped, while a doubled one stands for a real
    // ampersand and becomes one.
    EXPECT_EQ(common::StripCaptionAmpersands(QStringLiteral("&Notes && Memos")), QStringLiteral("Notes & Memos"));
    // The blank before the pipe goes with it, and a caption without the suffix comes back
    // unchanged.
    EXPECT_EQ(common::StripPipeSuffix(QStringLiteral("Pricing |")), QStringLiteral("Pricing"));
    EXPECT_EQ(common::StripPipeSuffix(QStringLiteral("Pricing")), QStringLiteral("Pricing"));
}

} // namespace

namespace {

// Captions with "&" as a user writes them: a related script "Stock &
// Prices" shows as written in the links menu and on its button, and the
// button runs it; a stored layout keeps the sub-menu buttons dropping their
// menus at once.
TEST_F(ScreenMenusTest, RelatedCaptionsWithAmpersandsRunTheirEntryAndStoredLayoutsKeepInstantMenus)
{
    int notes = 0, prices = 0;
    // The layout is stored with a single "&", but the menu entry below is written "Stock &&
    // Prices". The two must be matched across that difference, or the button would be missing from
    // the order checked below.
    common::SaveRelatedToolbarInfo(QStringLiteral("frmTestItems"),
                                   QStringLiteral("History\nStock & Prices\nCosting"));
    TfrmTestItems *f = prepared([&](TfrmTestItems *s) {
        QMenu *links = s->linksMenu();
        links->addAction(QStringLiteral("Costing"));
        QObject::connect(links->addAction(QStringLiteral("Stock && Prices")), &QAction::triggered, [&] { ++prices; });
        QMenu *history = links->addMenu(QStringLiteral("History"));
        QObject::connect(history->addAction(QStringLiteral("&Notes")), &QAction::triggered, [&] { ++notes; });
    });
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(shownCaptions(bar), (QStringList{"History", "|", "Stock && Prices", "|", "Costing"}));
    QAction *stock = common::FindBarLinkByCaption(bar, QStringLiteral("Stock && Prices"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(qobject_cast<QToolButton *>(bar->widgetForAction(stock))->text(), QStringLiteral("Stock && Prices"));
    QTest::mouseClick(bar->widgetForAction(stock), Qt::LeftButton);
    EXPECT_EQ(prices, 1);

    QAction *history = common::FindBarLinkByCaption(bar, QStringLiteral("History"));
    ASSERT_NE(history, nullptr);
    // The popup mode belongs to the tool button, not to the action, and a QToolBar makes a new
    // button when an action is inserted again. Putting the buttons in the stored order must
    // therefore not lose the mode.
    EXPECT_EQ(qobject_cast<QToolButton *>(bar->widgetForAction(history))->popupMode(), QToolButton::InstantPopup);
    ASSERT_EQ(history->menu()->actions().size(), 1);
    EXPECT_EQ(history->menu()->actions().first()->text(), QStringLiteral("Notes"));
    history->menu()->actions().first()->trigger();
    EXPECT_EQ(notes, 1);
}

} // namespace

namespace {

// A related script of the screen whose description holds "&": its entry and
// its button show the description as written, and the button runs it.
TEST_F(ScreenMenusTest, ARelatedScriptWithAnAmpersandRunsFromItsButton)
{
    QStringList ran;
    // Records the name of each script that is run instead of running it. The function holds a
    // reference to the local list, so it has to be taken out again before the test returns.
    coretest::standIns().RunCustomScript = [&](const QString &name, bool, bool, bool) {
        ran << name;
        return true;
    };
    // Each item reads caption=description, and the part before "=" has to match the window caption
    // given to prepared(). The list is shared state and is cleared as soon as the screen is built;
    // the button must still work after that.
    core::run().RelatedScreenScripts = {QStringLiteral("Items=Stock & Prices")};
    TfrmTestItems *f = prepared([](TfrmTestItems *s) { s->linksMenu(); }, QStringLiteral("Items"));
    core::run().RelatedScreenScripts.clear();
    auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(bar, nullptr);
    QAction *button = common::FindBarLinkByCaption(bar, QStringLiteral("Stock && Prices"));
    ASSERT_NE(button, nullptr) << shownCaptions(bar).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(button->property("glyph").toString(), QStringLiteral("AAAScript"));
    QTest::mouseClick(bar->widgetForAction(button), Qt::LeftButton);
    coretest::standIns().RunCustomScript = {};
    // The script is run under its description with the single "&", not under the doubled form that
    // the button's text needs.
    EXPECT_EQ(ran, QStringList{QStringLiteral("Stock & Prices")});
}

} // namespace
