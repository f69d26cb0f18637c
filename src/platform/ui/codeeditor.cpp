/*
 * Combines a plain-text edit, a painted gutter and a footer label into one script editor, and
 * colours its text line by line. The highlighter hands an unclosed comment from one line to the
 * next through the block state, so each line can be coloured alone. The edit's signals drive the
 * rest: a change in the line count resizes the gutter, scrolling and updates repaint it, and caret
 * moves rewrite the footer. A text change is compared with the last known text before it is
 * reported as an edit. The gutter has no data of its own and paints through its owner, which holds
 * the bookmarks.
 */
#include "platform/ui/codeeditor.h"

#include "platform/ui/spellchecker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace ui {

namespace {

// Block states of the highlighter: inside a { } or a (* *) comment that
// runs on past the line.
enum BlockState { Plain = 0, InBraceComment = 1, InParenComment = 2 };

// The words are kept in lower case because the lookup lowers the word it has read; an entry with a
// capital would never match. The list is built once, at the first call.
const QStringList &pascalKeywords()
{
    static const QStringList words = {
        QStringLiteral("and"),       QStringLiteral("array"),     QStringLiteral("as"),
        QStringLiteral("begin"),     QStringLiteral("case"),      QStringLiteral("class"),
        QStringLiteral("const"),     QStringLiteral("constructor"), QStringLiteral("destructor"),
        QStringLiteral("div"),       QStringLiteral("do"),        QStringLiteral("downto"),
        QStringLiteral("else"),      QStringLiteral("end"),       QStringLiteral("except"),
        QStringLiteral("exit"),      QStringLiteral("finally"),   QStringLiteral("for"),
        QStringLiteral("function"),  QStringLiteral("goto"),      QStringLiteral("if"),
        QStringLiteral("in"),        QStringLiteral("is"),        QStringLiteral("label"),
        QStringLiteral("mod"),       QStringLiteral("nil"),       QStringLiteral("not"),
        QStringLiteral("of"),        QStringLiteral("or"),        QStringLiteral("procedure"),
        QStringLiteral("program"),   QStringLiteral("record"),    QStringLiteral("repeat"),
        QStringLiteral("set"),       QStringLiteral("shl"),       QStringLiteral("shr"),
        QStringLiteral("then"),      QStringLiteral("to"),        QStringLiteral("try"),
        QStringLiteral("type"),      QStringLiteral("until"),     QStringLiteral("uses"),
        QStringLiteral("var"),       QStringLiteral("while"),     QStringLiteral("with"),
        QStringLiteral("xor"),       QStringLiteral("true"),      QStringLiteral("false")};
    return words;
}

// Digits count as part of a word, so Line2 is read whole and its 2 is not coloured as a number.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

TPascalHighlighter::TPascalHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_formats[Keyword].setForeground(QColor(0, 0, 160));
    m_formats[Keyword].setFontWeight(QFont::Bold);
    m_formats[String].setForeground(QColor(160, 0, 160));
    m_formats[Comment].setForeground(QColor(0, 128, 0));
    m_formats[Comment].setFontItalic(true);
    m_formats[Number].setForeground(QColor(0, 110, 140));
}

// Scans the line once from left to right; each branch colours one token and moves i past it, so a
// quote inside a comment or a brace inside a string opens nothing. The state set here is what the
// next line reads as its previous state.
void TPascalHighlighter::highlightBlock(const QString &text)
{
    const int n = int(text.size());
    int i = 0;
    // Set first, so that each way out that does not set another state leaves no comment open for
    // the next line.
    setCurrentBlockState(Plain);
    // A comment carried over from the line before.
    const int carried = previousBlockState();
    // The first line has no line before it and gets -1 here, which matches neither comment state.
    if (carried == InBraceComment || carried == InParenComment) {
        const QString close = carried == InBraceComment ? QStringLiteral("}") : QStringLiteral("*)");
        const int end = int(text.indexOf(close));
        // An empty line inside a comment comes here too and passes the state on, so the comment is
        // not cut short by it.
        if (end < 0) {
            setFormat(0, n, m_formats[Comment]);
            setCurrentBlockState(carried);
            return;
        }
        // Scanning goes on after the closing mark, so code behind it on the same line is still
        // coloured.
        i = end + int(close.size());
        setFormat(0, i, m_formats[Comment]);
    }
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            setFormat(i, n - i, m_formats[Comment]);
            return;
        }
        const bool brace = c == QLatin1Char('{');
        const bool paren = c == QLatin1Char('(') && i + 1 < n && text.at(i + 1) == QLatin1Char('*');
        if (brace || paren) {
            const QString close = brace ? QStringLiteral("}") : QStringLiteral("*)");
            // The search starts after the opening mark: in "(*)" the star belongs to the opening
            // and cannot also close the comment.
            const int end = int(text.indexOf(close, i + (brace ? 1 : 2)));
            if (end < 0) {
                setFormat(i, n - i, m_formats[Comment]);
                setCurrentBlockState(brace ? InBraceComment : InParenComment);
                return;
            }
            const int stop = end + int(close.size());
            setFormat(i, stop - i, m_formats[Comment]);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside is part of the string; an unclosed one
            // runs to the line's end.
            int j = i + 1;
            while (j < n) {
                if (text.at(j) == QLatin1Char('\'')) {
                    // In 'it''s' the two middle quotes are stepped over together and the string
                    // ends at the last one.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            setFormat(i, j - i, m_formats[String]);
            i = j;
            continue;
        }
        if (c == QLatin1Char('#') || c == QLatin1Char('$') || c.isDigit()) {
            // #13 character codes, $FF hex and decimals; a digit inside a
            // word (Line2) is part of the word.
            int j = i + 1;
            const bool hex = c == QLatin1Char('$');
            while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')
                             || (hex && QStringLiteral("abcdefABCDEF").contains(text.at(j)))))
                ++j;
            // A # or $ with nothing numeric after it stays uncoloured, but i still moves on by
            // one, so the loop cannot stall.
            if (j > i + 1 || c.isDigit())
                setFormat(i, j - i, m_formats[Number]);
            i = j;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            // Begin, BEGIN and begin all match, as the word is lowered before the lookup.
            if (pascalKeywords().contains(text.mid(i, j - i).toLower()))
                setFormat(i, j - i, m_formats[Keyword]);
            i = j;
            continue;
        }
        ++i;
    }
}

// The line numbers beside the text, and the bookmarks' marks.
class TCodeEditor::Gutter : public QWidget {
public:
    explicit Gutter(TCodeEditor *owner) : QWidget(owner), m_owner(owner) {}
    // The width comes from gutterWidth, which reads both the editor and the gutter, so the owner
    // must have set both before a layout asks for it.
    QSize sizeHint() const override { return {m_owner->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_owner->paintGutter(event); }

private:
    TCodeEditor *m_owner;
};

TCodeEditor::TCodeEditor(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_gutter = new Gutter(this);
    m_gutter->setObjectName(QStringLiteral("Gutter"));
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("CodeText"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Script text is neither spell-checked nor corrected: its colouring is
    // the only highlighting it has.
    m_editor->setProperty(kNoSpellChecking, true);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_editor->setFont(mono);
    m_gutter->setFont(mono);
    m_editor->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 2);
    row->addWidget(m_gutter);
    row->addWidget(m_editor, 1);
    outer->addLayout(row, 1);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("Footer"));
    m_footer->setContentsMargins(6, 2, 6, 2);
    outer->addWidget(m_footer);
    m_highlighter = new TPascalHighlighter(m_editor->document());
    // Giving the focus to the whole control puts it in the text; the focus events then arrive at
    // the inner edit, which is why it is the one filtered.
    setFocusProxy(m_editor);
    m_editor->installEventFilter(this);

    connect(m_editor, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutterWidth(); });
    connect(m_editor, &QPlainTextEdit::updateRequest, this, [this] { m_gutter->update(); });
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_gutter->update(); });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { updateFooter(); });
    // Colouring changes the document's formats too: only a change of the
    // text is an edit.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        QString now = m_editor->toPlainText();
        if (now == m_text)
            return;
        // Remembered during setText as well; only the signal is held back then.
        m_text = std::move(now);
        if (!m_loading)
            emit edited();
    });
    // The connections report later changes only, so the width and footer for the empty text are
    // set here.
    updateGutterWidth();
    updateFooter();
}

QString TCodeEditor::text() const
{
    return m_editor->toPlainText();
}

void TCodeEditor::setText(const QString &text)
{
    // textChanged is emitted from within setPlainText, so the flag has to be up before the call.
    m_loading = true;
    m_editor->setPlainText(text);
    // Read back from the editor rather than copied from the argument: the editor may store line
    // ends differently, and later comparisons are made with what it returns.
    m_text = m_editor->toPlainText();
    m_loading = false;
    m_editor->moveCursor(QTextCursor::Start);
    // A caret that was already at the start may report no move, so the footer is refreshed
    // directly.
    updateFooter();
}

int TCodeEditor::caretLine() const
{
    return m_editor->textCursor().blockNumber() + 1;
}

// Counts characters, not width: a tab is one column however wide it is drawn.
int TCodeEditor::caretColumn() const
{
    return m_editor->textCursor().positionInBlock() + 1;
}

// A line below 1 means the first line; a line past the end leaves the caret where it was. The
// column is held within the line.
void TCodeEditor::setCaret(int line, int column)
{
    const QTextBlock block = m_editor->document()->findBlockByNumber(qMax(0, line - 1));
    if (!block.isValid())
        return;
    QTextCursor c(block);
    // The block's length includes its line separator, hence the -1: for "abc" it is 4, so column
    // 99 moves right by 3 and the caret ends in column 4, after the c.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qBound(0, column - 1, block.length() - 1));
    m_editor->setTextCursor(c);
}

// Replaces the selection if there is one. The loading flag is down here, so a change made this way
// emits edited(), unlike setText.
void TCodeEditor::insertText(const QString &text)
{
    m_editor->textCursor().insertText(text);
}

// Stops the user's typing only; setText and insertText still change the text.
void TCodeEditor::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

// A number marks one line at a time, so setting it again moves it, and a line of 0 or less removes
// it. The line is kept as a plain number, and setText leaves the bookmarks as they are.
void TCodeEditor::setBookmark(int number, int line)
{
    if (line <= 0)
        m_bookmarks.remove(number);
    else
        m_bookmarks.insert(number, line);
    m_gutter->update();
}

// Grows with the digits of the last line number: 120 lines go 120, 12, 1, which gives 3 digits and
// a width of 18 pixels plus four digit widths.
int TCodeEditor::gutterWidth() const
{
    int digits = 1;
    for (int n = qMax(1, m_editor->blockCount()); n >= 10; n /= 10)
        ++digits;
    // Room for a bookmark's number before the line's.
    return 18 + m_gutter->fontMetrics().horizontalAdvance(QLatin1Char('9')) * (digits + 1);
}

void TCodeEditor::updateGutterWidth()
{
    m_gutter->setFixedWidth(gutterWidth());
    m_gutter->update();
}

void TCodeEditor::updateFooter()
{
    m_footer->setText(QStringLiteral("Line %1, Column %2").arg(caretLine()).arg(caretColumn()));
}

void TCodeEditor::paintGutter(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(m_gutter);
    p.fillRect(m_gutter->rect(), palette().window().color().darker(104));
    p.setPen(palette().text().color().lighter(160));
    // Caret rectangles are relative to the edit's viewport, which may sit lower than the gutter's
    // top because of the frame; this offset brings the numbers level with their lines.
    const int top = m_editor->viewport()->mapTo(this, QPoint(0, 0)).y() - m_gutter->mapTo(this, QPoint(0, 0)).y();
    QTextBlock block = m_editor->cursorForPosition(QPoint(0, 0)).block();
    const int height = m_editor->viewport()->height();
    const QFontMetrics fm = m_gutter->fontMetrics();
    while (block.isValid()) {
        const QRect r = m_editor->cursorRect(QTextCursor(block));
        // Lines run downwards, so the first one below the viewport ends the loop.
        if (r.top() > height)
            break;
        const int line = block.blockNumber() + 1;
        const int y = top + r.top();
        p.drawText(0, y, m_gutter->width() - 6, fm.height(), Qt::AlignRight, QString::number(line));
        for (auto it = m_bookmarks.cbegin(); it != m_bookmarks.cend(); ++it)
            if (it.value() == line)
                p.drawText(2, y, fm.horizontalAdvance(QLatin1Char('9')) + 4, fm.height(), Qt::AlignLeft,
                           QString::number(it.key()));
        block = block.next();
    }
}

bool TCodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn)
            emit focusEntered();
        else if (event->type() == QEvent::FocusOut)
            emit focusLeft();
    }
    // The focus events are only watched: they go on to the editor, which still needs them for its
    // caret.
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
