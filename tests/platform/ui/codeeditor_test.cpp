// The script editor: what the colouring takes for reserved words, strings,
// comments (also those running over several lines) and numbers; the footer
// following the caret; an edit told only for a change of the text; and
// the gutter growing with the number of lines.
#include "platform/ui/codeeditor.h"
#include "platform/ui/spellchecker.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

using ui::TCodeEditor;
using ui::TPascalHighlighter;

// The kind coloured at each character of a line: K keyword, S string,
// C comment, N number, '.' plain.
QString kindsOf(const TCodeEditor &e, int line)
{
    const QTextBlock block = e.editor()->document()->findBlockByNumber(line);
    QString kinds(block.length() - 1, QLatin1Char('.'));
    const TPascalHighlighter *h = e.highlighter();
    const std::pair<TPascalHighlighter::Kind, char> names[] = {{TPascalHighlighter::Keyword, 'K'},
                                                              {TPascalHighlighter::String, 'S'},
                                                              {TPascalHighlighter::Comment, 'C'},
                                                              {TPascalHighlighter::Number, 'N'}};
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        for (const auto &[kind, letter] : names)
            if (r.format.foreground() == h->format(kind).foreground())
                for (int i = r.start; i < r.start + r.length && i < kinds.size(); ++i)
                    kinds[i] = QLatin1Char(letter);
    return kinds;
}

TEST(CodeEditor, ColouringTakesWordsStringsCommentsAndNumbers)
{
    TCodeEditor e;
    e.setText(QStringLiteral("begin\n"
                             "  Msg := 'it''s done' + #13;\n"
                             "  Line2 := 12.5; // note\n"
                             "  { open\n"
                             "   still } x := $1F;\n"
                             "  (* a *) Ending := End;\n"
                             "end."));
    struct Case {
        int line;
        const char *kinds;
    };
    const Case cases[] = {
        {0, "KKKKK"},
        {1, ".........SSSSSSSSSSSS...NNN."},
        {2, "...........NNNN..CCCCCCC"},
        {3, "..CCCCCC"},
        {4, "CCCCCCCCCC......NNN."},
        {5, "..CCCCCCC...........KKK."},
        {6, "KKK."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(kindsOf(e, c.line), QLatin1String(c.kinds));
    }
}

TEST(CodeEditor, TheFooterFollowsTheCaretAndOnlyTypingIsAnEdit)
{
    TCodeEditor e;
    QSignalSpy edits(&e, &TCodeEditor::edited);
    e.setText(QStringLiteral("begin\n  x := 1;\nend."));
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 0) << "loading and colouring are no edit";
    EXPECT_EQ(e.footer()->text(), QStringLiteral("Line 1, Column 1"));
    e.setCaret(2, 4);
    EXPECT_EQ(e.footer()->text(), QStringLiteral("Line 2, Column 4"));
    QTest::keyClicks(e.editor(), QStringLiteral("y"));
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(e.text(), QStringLiteral("begin\n  xy := 1;\nend."));
    EXPECT_EQ(e.footer()->text(), QStringLiteral("Line 2, Column 5"));
    e.insertText(QStringLiteral("z"));
    EXPECT_EQ(e.text(), QStringLiteral("begin\n  xyz := 1;\nend."));
}

// The spell checker's own colouring would take the place of the script's,
// and its corrections would change the program's words.
TEST(CodeEditor, IsNeverSpellCheckedWhereOtherMemosAre)
{
    ui::TSpellChecker checker;
    checker.checkAsYouType = [](const QWidget *) { return true; };
    checker.autoCorrect = [](const QWidget *) { return true; };
    TCodeEditor e;
    QPlainTextEdit memo;
    checker.attach(e.editor());
    checker.attach(&memo);
    EXPECT_EQ(e.editor()->document()->findChildren<QSyntaxHighlighter *>().size(), 1);
    EXPECT_EQ(checker.findChildren<QSyntaxHighlighter *>().size(), 1) << "the plain memo is checked";
}

TEST(CodeEditor, TheGutterWidensForMoreLinesAndBookmarksAreKeptByNumber)
{
    TCodeEditor e;
    e.setText(QStringLiteral("a"));
    const int narrow = e.gutterWidth();
    QStringList many;
    for (int i = 0; i < 1200; ++i)
        many << QStringLiteral("x");
    e.setText(many.join(QLatin1Char('\n')));
    EXPECT_GT(e.gutterWidth(), narrow);
    e.setBookmark(1, 7);
    EXPECT_EQ(e.bookmarkLine(1), 7);
    EXPECT_EQ(e.bookmarkLine(2), 0);
    e.setBookmark(1, 0);
    EXPECT_EQ(e.bookmarkLine(1), 0);
}

} // namespace
