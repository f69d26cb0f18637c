// The HTML editor: the caller's row edited in place, Save and Cancel only
// while it is edited, the stored markup untouched when nothing was typed,
// and links opened only for web and mail addresses.
#include "itemstest.h"

#include "core/maindm.h"
#include "items/descriptors/frmhtmleditor.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>

namespace {

// Markup a text editor would not write back as it is.
const QString kStored = QStringLiteral("<div class=\"spec\"><p>Steel&nbsp;<b>bolt</b></p><custom-tag>x</custom-tag></div>");

// The dataset here plays the caller's part: it stands on one descriptor row, and the editor is
// given that dataset and a field name instead of a copy of the text.
class HtmlEditorTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORNOTES) values ('WEB', :N)"),
             {{QStringLiteral("N"), kStored}});
        ds = new db::SqlDataSet(core::dmModule()->IBDatabase, &owner);
        ds->setSelectSql(QStringLiteral("select * from DESCRIPTORMASTER where DESCRIPTORCODE='WEB'"));
        ds->setTransaction(core::dmModule()->ReadTransaction);
        // Reading and writing use separate transactions. SYSUNIQUEID is the key for updates, so
        // the select must keep fetching that column.
        ds->setUpdateTransaction(core::dmModule()->WriteTransaction);
        ds->setUpdateTable(QStringLiteral("DESCRIPTORMASTER"));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        ds->open();
    }
    void TearDown() override
    {
        // A test's opener may hold a reference to a local list, so it is removed before anything
        // could call it again. A row still in edit, as the first test leaves it, is cancelled
        // before the base tears down.
        os::setDesktopOpener({});
        if (ds->isEditing())
            ds->cancel();
        ItemsTest::TearDown();
    }
    // This reads the table, while the dataset's field also shows text not yet saved; the tests
    // compare the two to tell an edit from a save.
    QString stored() const
    {
        return committed(QStringLiteral("select DESCRIPTORNOTES from DESCRIPTORMASTER where DESCRIPTORCODE='WEB'")).toString();
    }
    QWidget owner;
    db::SqlDataSet *ds = nullptr;
};

TEST_F(HtmlEditorTest, OpeningAndClosingLeavesTheMarkupAndTypingEditsTheCallersRow)
{
    {
        // The first editor lives in its own block, so the checks after it cover its closing and
        // its destruction as well.
        items::TfrmHTMLEditor f(ds, QStringLiteral("DESCRIPTORNOTES"));
        ASSERT_TRUE(activate(&f));
        EXPECT_FALSE(f.acSave->isEnabled());
        EXPECT_FALSE(f.acCancel->isEnabled());
        f.close();
    }
    EXPECT_FALSE(ds->isEditing());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("DESCRIPTORNOTES")).asString(), kStored);
    EXPECT_EQ(stored(), kStored);

    items::TfrmHTMLEditor f(ds, QStringLiteral("DESCRIPTORNOTES"));
    ASSERT_TRUE(activate(&f));
    f.edtHTML->setFocus();
    f.edtHTML->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.edtHTML, QStringLiteral(" M8"));
    EXPECT_TRUE(ds->isEditing());
    EXPECT_TRUE(f.acSave->isEnabled());
    EXPECT_TRUE(f.acCancel->isEnabled());
    // The typed text is in the caller's field before Save, so the caller sees it at once; Save is
    // what takes it to the table.
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("DESCRIPTORNOTES")).asString().contains(QStringLiteral("M8")));
    f.acSave->execute();
    EXPECT_FALSE(ds->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.acSave->isEnabled());
    EXPECT_TRUE(stored().contains(QStringLiteral("M8")));

    // No on the closing question keeps the row in edit for the caller.
    QTest::keyClicks(f.edtHTML, QStringLiteral("x"));
    // Only the closing question is answered No; any other message gets its default button.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == QLatin1String("Do you wish to save pending changes?") ? ui::mrNo : ui::modalResultOf(r.defaultButton);
    });
    f.close();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Do you wish to save pending changes?")));
    EXPECT_TRUE(ds->isEditing());
}

TEST_F(HtmlEditorTest, ShortcutsLinesAndLinks)
{
    items::TfrmHTMLEditor f(ds, QStringLiteral("DESCRIPTORNOTES"));
    ASSERT_TRUE(activate(&f));
    EXPECT_FALSE(f.pnlShortcuts->isVisible());
    f.acShortcuts->trigger();
    EXPECT_TRUE(f.pnlShortcuts->isVisible());
    EXPECT_TRUE(f.pnlShortcuts->toPlainText().contains(QStringLiteral("Keyboard shortcuts")));
    f.acShortcuts->trigger();
    EXPECT_FALSE(f.pnlShortcuts->isVisible());

    // The line goes into the field without any typing, so the row is now in edit.
    f.acLine->trigger();
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("DESCRIPTORNOTES")).asString().contains(QStringLiteral("<hr")));

    QList<QUrl> opened;
    // Catching the links here keeps the test from starting a real browser or mail program.
    // Returning true reports each one as opened.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Of the five only the https and mailto links may reach the opener; the file link, the bare
    // path and the script must be dropped without a call.
    for (const char *href : {"https://example.com/spec", "mailto:sales@example.com", "file:///etc/passwd", "/usr/bin/xterm",
                             "javascript:alert(1)"})
        f.linkClicked(QLatin1String(href));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).toString(), QStringLiteral("https://example.com/spec"));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
    // Cancelling first leaves no pending change for the editor to ask about when it closes.
    ds->cancel();
    f.close();
}

TEST_F(HtmlEditorTest, TheOpenRoutineShowsOneModalDialog)
{
    bool modal = false;
    // The callback is set before the dialog opens because the opening call returns only once the
    // dialog is closed, which the callback does itself.
    whenModal([&](QWidget *w) {
        modal = qobject_cast<items::TfrmHTMLEditor *>(w) != nullptr;
        // A second call while it is open opens no second dialog.
        items::EditHtmlField(ds, QStringLiteral("DESCRIPTORNOTES"));
        int dialogs = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            dialogs += qobject_cast<items::TfrmHTMLEditor *>(t) && t->isVisible() ? 1 : 0;
        EXPECT_EQ(dialogs, 1);
        w->close();
    });
    items::EditHtmlField(ds, QStringLiteral("DESCRIPTORNOTES"));
    // This also proves that the callback ran; otherwise its own check on the dialog count could be
    // skipped unnoticed.
    EXPECT_TRUE(modal);
}

} // namespace
