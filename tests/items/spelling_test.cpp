// The memo editors' spell checker as a user meets it in an item's notes:
// a misspelt word underlined as it is typed, the dictionary's suggestions
// on the context menu, slips of the keys replaced as a word ends unless
// the company switched that off, and the query builder left alone.
#include "itemstest.h"

#include "buildpaths.h"
#include "common/frmsqlbuilder.h"
#include "core/coresettings.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "items/master/frmitemmaster.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/spellchecker.h"

#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

using items::TfrmItemMaster;

// Each test loads the real dictionary files into a spell checker, sets the two company options,
// and then types into a memo as a user would. The results are read from three places: the memo's
// text for replaced words, its layout for underlines, and the context menu for suggestions. The
// options must be set before the memo is opened.
class SpellingTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('A1', 'Bolt')"));
        // The program folder holds the spell checker's files as the build
        // puts them beside the program; the checker reads them again.
        const QString folder = core::run().AppPath;
        ASSERT_FALSE(folder.isEmpty());
        // QFile::copy does not overwrite and fails when the target exists, so the program folder
        // must not hold these files yet. A fatal failure in SetUp also keeps the test body from
        // running.
        for (const char *name : {"sc_en.aff", "sc_en.dic", "sc_en_autocorrect.txt"})
            ASSERT_TRUE(QFile::copy(buildpaths::binaryDir() + QLatin1Char('/') + QLatin1String(name),
                                    folder + QLatin1String(name)))
                << name;
        core::dmModule()->StartSpellChecker();
        ASSERT_NE(core::dmModule()->SpellChecker, nullptr);
        // Without this wait a test could type before the dictionary is ready and find no underline
        // for that reason alone.
        core::dmModule()->SpellChecker->waitForLoad();
        ASSERT_TRUE(core::dmModule()->SpellChecker->isLoaded());
    }

    void setOptions(int spellChecking, int disableAutoCorrect)
    {
        exec(QStringLiteral("update SYSTEMMASTER set SPELLCHECKING=:S, DISABLEAUTOCORRECT=:D"),
             {{QStringLiteral("S"), spellChecking}, {QStringLiteral("D"), disableAutoCorrect}});
        // The settings are read again after the update; changing the table alone would leave the
        // loaded values as they were.
        core::LoadSystemSettings();
    }

    QPlainTextEdit *itemNotes()
    {
        items::ShowItemMaster(QStringLiteral("A1"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemMaster *>(w); f && f->isVisible()) {
                activate(f);
                auto *memo = f->findChild<QPlainTextEdit *>(QStringLiteral("memItemNotes"));
                // A page of a QTabWidget sits in an inner stack, so the tab widget is the page's
                // grandparent. The walk goes up from the memo and brings each enclosing page to
                // the front, nested ones too, as a memo on a hidden page cannot take the keys. A
                // null memo skips the loop and is returned.
                for (QWidget *p = memo; p; p = p->parentWidget())
                    if (auto *pages = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                        pages->setCurrentWidget(p);
                QCoreApplication::processEvents();
                return memo;
            }
        return nullptr;
    }

    static void type(QPlainTextEdit *memo, const QString &text)
    {
        memo->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(memo, text);
        QCoreApplication::processEvents();
    }

    // The underlined stretches of the memo's first line, as "start+length".
    static QStringList underlined(QPlainTextEdit *memo)
    {
        QStringList out;
        const QTextBlock block = memo->document()->firstBlock();
        // These are formats laid over the display, not part of the document's own formatting. In
        // "recieve the bolts " the first word gives "0+7".
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
        return out;
    }

    // The entries of the context menu opened over the character at Position.
    static QStringList contextMenuAt(QPlainTextEdit *memo, int Position)
    {
        QTextCursor c(memo->document());
        c.setPosition(Position);
        // The shift of 2 pixels moves the point from the caret onto the character after it.
        const QPoint at = memo->cursorRect(c).center() + QPoint(2, 0);
        QStringList entries;
        // A menu run with exec() blocks until it is closed, so the reading is queued beforehand
        // and happens inside the menu's own event loop. Closing the menu lets sendEvent() return,
        // and only then is the list complete.
        QTimer::singleShot(0, memo, [&entries] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (!a->isSeparator())
                        entries << a->text();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
        QApplication::sendEvent(memo->viewport(), &event);
        return entries;
    }
};

// Two kinds of mistake are told apart: "recieve" is only underlined and left to the user, while
// "teh" is replaced without asking.
TEST_F(SpellingTest, AMisspeltWordInAnItemsNotesIsUnderlinedAndOffersTheRightOne)
{
    setOptions(1, 0);
    QPlainTextEdit *memo = itemNotes();
    ASSERT_NE(memo, nullptr);
    type(memo, QStringLiteral("recieve the bolts "));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("recieve the bolts "));
    EXPECT_EQ(underlined(memo), QStringList{QStringLiteral("0+7")});
    const QStringList entries = contextMenuAt(memo, 2);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("receive")) << entries.join(QLatin1Char('|')).toStdString();

    // A slip of the keys is replaced as its word ends.
    type(memo, QStringLiteral("teh"));
    // The word is still unchanged here, as it may yet go on. The space typed next ends it and
    // brings the replacement.
    EXPECT_TRUE(memo->toPlainText().endsWith(QLatin1String("teh")));
    type(memo, QStringLiteral(" "));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("recieve the bolts the "));
    EXPECT_EQ(underlined(memo), QStringList{QStringLiteral("0+7")});
}

TEST_F(SpellingTest, WithoutLiveCheckingOrAutoCorrectNothingChanges)
{
    setOptions(0, 1);
    QPlainTextEdit *memo = itemNotes();
    ASSERT_NE(memo, nullptr);
    type(memo, QStringLiteral("recieve teh "));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("recieve teh "));
    EXPECT_TRUE(underlined(memo).isEmpty());
}

// Both options are on, as in the first test, so the untouched text is due to the memo and not to
// the settings.
TEST_F(SpellingTest, TheQueryBuildersStatementIsNotChecked)
{
    setOptions(1, 0);
    auto *builder = new common::TfrmSqlBuilder;
    builder->setAttribute(Qt::WA_DeleteOnClose);
    builder->show();
    ASSERT_TRUE(activate(builder));
    auto *memo = builder->findChild<QPlainTextEdit *>(QStringLiteral("memSQL"));
    ASSERT_NE(memo, nullptr);
    type(memo, QStringLiteral("recieve teh "));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("recieve teh "));
    EXPECT_TRUE(underlined(memo).isEmpty());
    builder->close();
    // Closing only schedules the deletion of the form. Handling the deferred delete here removes
    // it before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
