#pragma once
// A plain-text editor for Pascal-syntax scripts: line numbers in a gutter on
// the left, the caret's line and column in a footer below, keywords,
// strings, comments and numbers coloured, and numbered bookmarks on lines
// (the gutter marks them).

#include <QHash>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QWidget>

class QLabel;

namespace ui {

// Colours Pascal-syntax text: reserved words, 'strings', { } (* *) and //
// comments, and numbers ($hex and decimals).
class TPascalHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TPascalHighlighter(QTextDocument *document);

    // The formats by what they colour, for the tests and for a theme.
    enum Kind { Keyword, String, Comment, Number };
    const QTextCharFormat &format(Kind kind) const { return m_formats[kind]; }

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_formats[4];
};

class TCodeEditor : public QWidget {
    Q_OBJECT
public:
    explicit TCodeEditor(QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    QString text() const;
    // Replaces the text (undo history cleared), the caret at its start.
    void setText(const QString &text);
    // The caret's line and column, from 1.
    int caretLine() const;
    int caretColumn() const;
    void setCaret(int line, int column);
    // Inserts at the caret.
    void insertText(const QString &text);
    void setReadOnly(bool readOnly);

    // Bookmark n (0 to 9) on a line (from 1); 0 when it is not set.
    void setBookmark(int number, int line);
    int bookmarkLine(int number) const { return m_bookmarks.value(number); }

    QLabel *footer() const { return m_footer; }
    TPascalHighlighter *highlighter() const { return m_highlighter; }
    // The width of the line-number gutter for the lines there are now.
    int gutterWidth() const;

signals:
    // The user changed the text (not setText).
    void edited();
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Gutter;
    void paintGutter(QPaintEvent *event);
    void updateGutterWidth();
    void updateFooter();

    QPlainTextEdit *m_editor = nullptr;
    Gutter *m_gutter = nullptr;
    QLabel *m_footer = nullptr;
    TPascalHighlighter *m_highlighter = nullptr;
    QHash<int, int> m_bookmarks;
    QString m_text;
    bool m_loading = false;
};

} // namespace ui
