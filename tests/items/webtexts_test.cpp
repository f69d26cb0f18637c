// Web texts of items and descriptors: the sub-pages and the actions that
// follow them, a pending text saved on a page change, features numbered in
// fives, hierarchy rows, "Showcased" saved at once, links opened only for
// web and mail addresses, and stored markup left as it is when nothing
// changed.
#include "itemstest.h"

#include "items/subforms/frmmobilityandweb.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/ui/dbcontrols.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

namespace {

using namespace items;

// Carries an attribute, a nested tag, an entity and a link, so markup written back by a rich-text
// editor would hardly match it character for character. The tests compare the stored column with
// this string to show the text was left alone.
const char *const kMarkup = "<p class=\"x\">Hand <b>made</b> &amp; <a href=\"https://example.com/a\">more</a></p>";

class WebTextsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The markup goes in as the parameter :M, so its quotes need no escaping inside the SQL
        // text.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, EXTERNALLONGDESCRIPTION) "
                            "values ('CHAIR', 'Oak chair', 'EA', 'Active', :M)"),
             {{QStringLiteral("M"), QString::fromLatin1(kMarkup)}});
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                            "values ('SERVICE', 'Service call', 'HR')"));
        // Stored in capitals; the descriptor test types it in lower case and expects this spelling
        // back.
        exec(QStringLiteral("insert into HIERARCHICALLISTS (HIERARCHICALNAME) values ('CATALOGUE')"));
    }

    void TearDown() override
    {
        // The opener a test installs holds a reference to that test's local list, so it must not
        // stay in place for the next test. Clearing it here also covers a test that ended early on
        // a failed ASSERT.
        os::setDesktopOpener({});
        ItemsTest::TearDown();
    }

    // The Show routines are called without taking a screen back from them, so the screen is looked
    // up by type among the visible top-level windows. It gives nullptr when none is showing, which
    // callers must check before going on.
    template <class Screen>
    static Screen *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }
};

TEST_F(WebTextsTest, TheSubPagesMoveTheActionsAndSaveWhatIsPending)
{
    ShowItemMobilityAndWeb(QStringLiteral("CHAIR"));
    auto *f = shown<TfrmItemMobilityandWeb>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Mobility and Web"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // An ASSERT, since the loops and page numbers below count on exactly five pages.
    ASSERT_EQ(f->pcSubTabs->count(), 5);
    QStringList pages;
    for (int i = 0; i < 5; ++i)
        pages << f->pcSubTabs->tabText(i);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Long Description"), QStringLiteral("Specifications"),
                                  QStringLiteral("Keywords"), QStringLiteral("Hierarchical Names"),
                                  QStringLiteral("Features")}));
    EXPECT_EQ(f->pcSubTabs->currentIndex(), 0);
    // The HTML box shows the text with its tags gone and "&amp;" turned into "&", while the memo
    // beside it shows the source as stored.
    EXPECT_TRUE(f->edtLongDescriptionHTML->toPlainText().contains(QStringLiteral("Hand made & more")));
    EXPECT_EQ(f->memLongDescription->toPlainText(), QString::fromLatin1(kMarkup));

    // "Editor" on the two HTML pages only; no Add or Delete of the item.
    const bool editorOn[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) {
        f->pcSubTabs->setCurrentIndex(i);
        EXPECT_EQ(f->btnHTMLEdit->isVisible(), editorOn[i]) << i;
        // Add works on rows, and only Hierarchical Names (3) and Features (4) hold rows; pages 0
        // to 2 edit texts of the item itself. So Keywords (2) has neither Editor nor Add.
        EXPECT_EQ(f->acAdd->isEnabled(), i >= 3) << i;
    }
    // The loop ended on Features, where Add was enabled, so this shows that going to the list
    // switches it off. Coming back lands on sub-page 0, not on the 4 that was left.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_FALSE(f->btnHTMLEdit->isVisible());
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_EQ(f->pcSubTabs->currentIndex(), 0);

    // A description typed and then another page: saved first.
    f->pcSubTabs->setCurrentIndex(1);
    f->edtSpecificationsHTML->setFocus();
    QTest::keyClicks(f->edtSpecificationsHTML, QStringLiteral("Seat height 45 cm"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Save is not clicked: the page change alone has to post the edit, which the return to Browse
    // and the column read back both show.
    f->pcSubTabs->setCurrentIndex(4);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_TRUE(committed(QStringLiteral("select EXTERNALSPECIFICATIONS from ITEMMASTER where ITEMCODE='CHAIR'"))
                    .toString()
                    .contains(QStringLiteral("Seat height 45 cm")));
    // The other text was not touched.
    EXPECT_EQ(committed(QStringLiteral("select EXTERNALLONGDESCRIPTION from ITEMMASTER where ITEMCODE='CHAIR'")).toString(),
              QString::fromLatin1(kMarkup));

    // Features: 5, then 10.
    ui::TGridDBTableView *v = f->DBFeaturesView;
    // F5 starts a row and F6 posts it. Only the description is typed, so the sequence numbers
    // checked below come from the screen.
    for (const char *feature : {"Solid oak", "Hand finished"}) {
        QTest::keyClick(v, Qt::Key_F5);
        ASSERT_EQ(f->qryFeatures_->state(), db::DataSetState::Insert);
        typeIntoCell(v, v->currentIndex().row(), columnOf(v, QStringLiteral("FEATUREDESCRIPTION")),
                     QString::fromLatin1(feature));
        QTest::keyClick(v, Qt::Key_F6);
        ASSERT_EQ(f->qryFeatures_->state(), db::DataSetState::Browse);
    }
    // The inner select sorts the rows before list() joins them, so both numbers and their order
    // are checked in one string.
    EXPECT_EQ(committed(QStringLiteral("select list(FEATURESEQUENCE || ':' || FEATUREDESCRIPTION, ',') from "
                                       "(select * from ITEMFEATURES where ITEMCODE='CHAIR' order by FEATURESEQUENCE)"))
                  .toString(),
              QStringLiteral("5:Solid oak,10:Hand finished"));
    EXPECT_TRUE(f->acDelete->isEnabled());
    // With Features showing, F8 has to take the feature row and not the item: two features become
    // one, and ITEMMASTER still has its single row.
    QTest::keyClick(v, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMFEATURES")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt(), 1);

    // "Showcased" is saved as it is ticked.
    auto *showcased = f->component<ui::TDBCheckBox>(QStringLiteral("chkShowcased"));
    ASSERT_TRUE(showcased->isVisible());
    ASSERT_TRUE(showcased->isEnabled());
    // Aimed 6 pixels from the left edge at half height, where the tick box sits; the middle of a
    // wide check box may lie past its text and not toggle it.
    QTest::mouseClick(showcased, Qt::LeftButton, {}, QPoint(6, showcased->height() / 2));
    EXPECT_TRUE(showcased->isChecked());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select EXTERNALSHOWCASEDFLAG from ITEMMASTER where ITEMCODE='CHAIR'")).toInt(), 1);
    f->close();
}

TEST_F(WebTextsTest, DescriptorsHaveTheSameScreenOverTheirOwnTables)
{
    ShowDescMobilityandWeb(QStringLiteral("SERVICE"));
    auto *f = shown<TfrmDescMobilityandWeb>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Desc Mobility and Web"));
    EXPECT_EQ(f->DBView->model()->columnCount(), 2);
    f->pcSubTabs->setCurrentIndex(2);
    EXPECT_FALSE(f->btnHTMLEdit->isVisible());

    f->pcSubTabs->setCurrentIndex(4);
    QTest::keyClick(f->DBFeaturesView, Qt::Key_F5);
    // Read before F6, so the number must be given when the row is started, not when it is posted.
    // This is the descriptor's first feature, hence 5.
    EXPECT_EQ(f->qryFeatures_->fieldByName(QStringLiteral("FEATURESEQUENCE")).asInt(), 5);
    QTest::keyClick(f->DBFeaturesView, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select FEATURESEQUENCE from DESCRIPTORFEATURES where DESCRIPTORCODE='SERVICE'")).toInt(), 5);

    // A place in a hierarchy; the same hierarchy twice is refused.
    f->pcSubTabs->setCurrentIndex(3);
    ui::TGridDBTableView *h = f->DBHierarchyView;
    QTest::keyClick(h, Qt::Key_F5);
    typeIntoCell(h, h->currentIndex().row(), columnOf(h, QStringLiteral("HIERARCHICALNAME")), QStringLiteral("catalogue"));
    QTest::keyClick(h, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select HIERARCHICALNAME from DESCRIPTORHIERARCHY where DESCRIPTORCODE='SERVICE'"))
                  .toString(),
              QStringLiteral("CATALOGUE"));
    // This row goes in by plain SQL, past the screen, so the refusal has to come from the
    // database. Both values differ from the stored ones in case only and must still clash.
    EXPECT_THROW(exec(QStringLiteral("insert into DESCRIPTORHIERARCHY (DESCRIPTORCODE, HIERARCHICALNAME) "
                                     "values ('service', 'Catalogue')")),
                 db::DbError);
    f->close();
}

TEST_F(WebTextsTest, LinksOpenOnlyForWebAddressesAndUnchangedMarkupStays)
{
    QList<QUrl> opened;
    // Stands in for the desktop: each address is noted instead of opened, and true reports it as
    // handled.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Run before the screen opens, so that the screen loads this text. CHAIR is the only item, so
    // no where clause is needed.
    exec(QStringLiteral("update ITEMMASTER set EXTERNALSPECIFICATIONS = '<p><a href=\"file:///etc/passwd\">local</a></p>'"));
    ShowItemMobilityAndWeb(QStringLiteral("CHAIR"));
    auto *f = shown<TfrmItemMobilityandWeb>();
    ASSERT_NE(f, nullptr);
    // A click on a link of either text.
    const auto clickLink = [](QTextEdit *html, const QString &word) {
        // find() returns a cursor with the word selected. Moving it to one past the start drops
        // the selection and puts it inside the link: "more" starts at 12 in "Hand made & more", so
        // the cursor goes to 13, between "m" and "o". cursorRect() is in viewport coordinates,
        // which is why the click goes to the viewport and not to the editor.
        QTextCursor at = html->document()->find(word);
        ASSERT_FALSE(at.isNull());
        at.setPosition(at.selectionStart() + 1);
        const QPoint p = html->cursorRect(at).center();
        QTest::mouseClick(html->viewport(), Qt::LeftButton, {}, p);
    };
    clickLink(f->edtLongDescriptionHTML, QStringLiteral("more"));
    f->pcSubTabs->setCurrentIndex(1);
    clickLink(f->edtSpecificationsHTML, QStringLiteral("local"));
    // Two links were clicked and one address arrived: the https one passed and the file one was
    // dropped. An ASSERT, because first() needs a list that is not empty.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("https://example.com/a"));

    // Shown, paged through and closed without a change: the markup as stored.
    for (int i = 0; i < 5; ++i)
        f->pcSubTabs->setCurrentIndex(i);
    // A page change saves whatever is pending, so an editor that took loading its text for a
    // change would have rewritten the column during this tour.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    f->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select EXTERNALLONGDESCRIPTION from ITEMMASTER where ITEMCODE='CHAIR'")).toString(),
              QString::fromLatin1(kMarkup));
}

} // namespace
