/*
 * Attaches to a text editor as it takes the focus, underlines the words the dictionary lacks,
 * replaces listed words as they end and puts suggestions into the context menu. A worker thread
 * reads the files into a separate result object, and takeLoad moves that into the checker once the
 * thread has ended, so lookups need no lock. Attaching gives an editor a highlighter and event
 * filters; both work from the same dictionary and ask the owner's rule functions again on each
 * use. Until a load has been taken over, words count as right and the filter lets events pass.
 */
#include "spellchecker.h"

#include <hunspell/hunspell.hxx>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>

namespace ui {

namespace {

// A word: letters, with apostrophes inside ("don't").
const QRegularExpression &wordPattern()
{
    // Static, so the expression is compiled once. An apostrophe counts only between letters:
    // "don't" is one word, "dogs'" gives "dogs", and "x2y" gives "x" and "y" because digits are no
    // letters.
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}]+(?:'[\\p{L}]+)*"));
    return pattern;
}

// Also serves as the test for a supported editor: null means the widget is of neither kind, which
// is how the event filter tells an editor from its viewport.
QTextDocument *documentOf(QWidget *editor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->document();
    if (auto *rich = qobject_cast<QTextEdit *>(editor))
        return rich->document();
    return nullptr;
}

// The cast below is unchecked, here and in the next two helpers: call them only with a widget for
// which documentOf gave a document.
QTextCursor cursorOf(QWidget *editor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->textCursor();
    return static_cast<QTextEdit *>(editor)->textCursor();
}

QTextCursor cursorAt(QWidget *editor, const QPoint &pos)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->cursorForPosition(pos);
    return static_cast<QTextEdit *>(editor)->cursorForPosition(pos);
}

bool isReadOnly(const QWidget *editor)
{
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(editor))
        return plain->isReadOnly();
    return static_cast<const QTextEdit *>(editor)->isReadOnly();
}

// The word of a block that holds the cursor position (start and length),
// or an empty one.
std::pair<int, int> wordAround(const QString &text, int position)
{
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Both ends count, so a cursor just behind the last letter still finds the word. In "a teh
        // b" the word runs from 2 to 5, and each of the positions 2, 3, 4 and 5 gives {2, 3}.
        if (m.capturedStart() <= position && position <= m.capturedEnd())
            return {int(m.capturedStart()), int(m.capturedLength())};
    }
    return {-1, 0};
}

// Underlines the words of a document that the dictionary does not know.
class MisspeltWords final : public QSyntaxHighlighter {
public:
    MisspeltWords(QTextDocument *document, TSpellChecker &checker, QWidget *editor)
        : QSyntaxHighlighter(document), m_checker(checker), m_editor(editor)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Qt drops a block's earlier formats before each call, so returning here also removes old
        // underlines once the rule says no. An unset rule function counts as no; calling it empty
        // would throw.
        if (!m_checker.isLoaded() || !m_editor || !m_checker.checkAsYouType || !m_checker.checkAsYouType(m_editor))
            return;
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        underline.setUnderlineColor(Qt::red);
        QRegularExpressionMatchIterator it = wordPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m_checker.check(m.captured()))
                setFormat(int(m.capturedStart()), int(m.capturedLength()), underline);
        }
    }

private:
    TSpellChecker &m_checker;
    // Turns null when the editor is destroyed, since the highlighter lives on until its deferred
    // deletion runs.
    QPointer<QWidget> m_editor;
};

const char *const kAttached = "tvSpellChecker";

} // namespace

// What one load produces. The worker alone writes it, and the checker reads it only after waiting
// for the thread. A null dictionary means that the load failed.
struct TSpellChecker::Loaded {
    std::unique_ptr<Hunspell> dictionary;
    QHash<QString, QString> replacements;
};

TSpellChecker::TSpellChecker(QObject *parent) : QObject(parent) {}

// The wait keeps the running QThread from being left behind. The destructor also has to stand
// here, where Hunspell is a complete type, for the unique_ptr to delete it.
TSpellChecker::~TSpellChecker()
{
    waitForLoad();
}

void TSpellChecker::load(const QString &AffixFile, const QString &WordFile, const QString &UserWordFile,
                         const QString &ReplacementFile)
{
    // One load at a time: m_loader and m_pending describe a single thread, so an earlier load is
    // finished first, blocking the caller meanwhile.
    waitForLoad();
    // Without both files there is nothing to check with: quietly off.
    if (!QFile::exists(AffixFile) || !QFile::exists(WordFile)) {
        m_dictionary.reset();
        m_replacements.clear();
        return;
    }
    auto pending = std::make_shared<Loaded>();
    m_pending = pending;
    // Captures copies of the paths and a share of the result, but not the checker, so the worker
    // touches no member while the user goes on typing.
    m_loader = QThread::create([pending, AffixFile, WordFile, UserWordFile, ReplacementFile] {
        auto dictionary = std::make_unique<Hunspell>(QFile::encodeName(AffixFile).constData(),
                                                     QFile::encodeName(WordFile).constData());
        // A dictionary the library could not read knows no word at all.
        if (dictionary->get_dict_encoding().empty() || !dictionary->spell(std::string("the")))
            return;
        QFile user(UserWordFile);
        if (user.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!user.atEnd()) {
                const QString word = QString::fromUtf8(user.readLine()).trimmed();
                if (!word.isEmpty())
                    dictionary->add(word.toStdString());
            }
        QFile list(ReplacementFile);
        if (list.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!list.atEnd()) {
                const QString line = QString::fromUtf8(list.readLine()).trimmed();
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                // Lines without "=", with nothing before it, or starting with "#" are skipped. The
                // first "=" splits the line, so "a=b=c" replaces "a" with "b=c"; a later line for
                // the same word overrides an earlier one.
                if (eq > 0 && !line.startsWith(QLatin1Char('#')))
                    pending->replacements.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
            }
        // Handed over last: takeLoad takes a set dictionary as the sign that the word lists are
        // complete too.
        pending->dictionary = std::move(dictionary);
    });
    // The checker is the context object, so the call is queued to its thread. It may come after
    // waitForLoad has already taken the result; takeLoad then finds no loader and returns.
    connect(m_loader, &QThread::finished, this, [this] { takeLoad(); });
    m_loader->start(QThread::LowPriority);
}

void TSpellChecker::waitForLoad()
{
    if (!m_loader)
        return;
    m_loader->wait();
    takeLoad();
}

void TSpellChecker::takeLoad()
{
    if (!m_loader)
        return;
    // finished() is emitted shortly before the thread has really ended, and a QThread must not be
    // deleted while it runs.
    m_loader->wait();
    m_loader->deleteLater();
    m_loader = nullptr;
    const std::shared_ptr<Loaded> pending = std::exchange(m_pending, nullptr);
    if (!pending || !pending->dictionary)
        return;
    m_dictionary = std::move(pending->dictionary);
    m_replacements = std::move(pending->replacements);
    // Editors attached before the words were there are checked now.
    for (QSyntaxHighlighter *h : findChildren<QSyntaxHighlighter *>())
        h->rehighlight();
    emit loaded();
}

bool TSpellChecker::check(const QString &Word) const
{
    if (!m_dictionary || Word.isEmpty())
        return true;
    return m_dictionary->spell(Word.toStdString());
}

QStringList TSpellChecker::suggest(const QString &Word) const
{
    QStringList out;
    if (!m_dictionary || Word.isEmpty())
        return out;
    for (const std::string &s : m_dictionary->suggest(Word.toStdString()))
        out << QString::fromStdString(s);
    return out;
}

QString TSpellChecker::replacement(const QString &Word) const
{
    const QString found = m_replacements.value(Word.toLower());
    // No entry and an entry with nothing after "=" both come back empty, which callers read as no
    // replacement. With "teh=the", "Teh" and "TEH" both give "The", as only the first letter is
    // looked at.
    if (found.isEmpty() || Word.isEmpty() || !Word.at(0).isUpper())
        return found;
    return found.at(0).toUpper() + found.mid(1);
}

void TSpellChecker::watchApplication()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            // The focus of a text editor is on its viewport's owner.
            if (now && (qobject_cast<QPlainTextEdit *>(now) || qobject_cast<QTextEdit *>(now)))
                attach(now);
        });
}

void TSpellChecker::attach(QWidget *Editor)
{
    QTextDocument *document = documentOf(Editor);
    if (!document || Editor->property(kAttached).toBool() || Editor->property(kNoSpellChecking).toBool())
        return;
    // Only where some rule could apply: the rules are asked again as the
    // editor is checked.
    const bool checks = checkAsYouType && checkAsYouType(Editor);
    const bool corrects = autoCorrect && autoCorrect(Editor);
    // Not marked as attached here, so the editor is considered again the next time it takes the
    // focus.
    if (!checks && !corrects)
        return;
    Editor->setProperty(kAttached, true);
    auto *highlighter = new MisspeltWords(document, *this, Editor);
    // Owned by the checker instead of the document so that takeLoad finds it among its children.
    // The document therefore no longer deletes it, and the connection to the editor's destruction
    // does.
    highlighter->setParent(this);
    connect(Editor, &QObject::destroyed, highlighter, &QObject::deleteLater);
    connect(document, &QObject::destroyed, highlighter, [highlighter] { highlighter->setDocument(nullptr); });
    // Key presses reach the editor itself, while a right click's context menu event reaches its
    // viewport, so both are filtered.
    Editor->installEventFilter(this);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Editor))
        plain->viewport()->installEventFilter(this);
    else
        static_cast<QTextEdit *>(Editor)->viewport()->installEventFilter(this);
}

bool TSpellChecker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *editor = qobject_cast<QWidget *>(watched);
        if (!editor || !documentOf(editor) || !isLoaded() || isReadOnly(editor))
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const auto key = static_cast<QKeyEvent *>(event)->key();
        // Return, Enter and Tab are known by key, the other word ends by the one character they
        // type; keys that type nothing, such as the arrows, end no word.
        const bool endsWord = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
            || (text.size() == 1 && (text.at(0).isSpace() || QStringLiteral(".,;:!?)").contains(text.at(0))));
        if (endsWord && autoCorrect && autoCorrect(editor))
            autoCorrectWordBefore(editor);
        // The key goes on to the editor, which inserts its character after the corrected word.
        return false;
    }
    if (event->type() == QEvent::ContextMenu) {
        auto *w = qobject_cast<QWidget *>(watched);
        // An event on the viewport is traced back to the editor, its parent.
        QWidget *editor = w && documentOf(w) ? w : (w ? w->parentWidget() : nullptr);
        if (!editor || !documentOf(editor) || !isLoaded() || !checkAsYouType || !checkAsYouType(editor))
            return false;
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // Positions in the text are the viewport's.
        QWidget *viewport = qobject_cast<QPlainTextEdit *>(editor) ? static_cast<QPlainTextEdit *>(editor)->viewport()
                                                                   : static_cast<QTextEdit *>(editor)->viewport();
        return showContextMenu(editor, menuEvent->globalPos(), viewport->mapFromGlobal(menuEvent->globalPos()));
    }
    return false;
}

bool TSpellChecker::autoCorrectWordBefore(QWidget *editor)
{
    QTextCursor cursor = cursorOf(editor);
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    // Only the text left of the cursor is matched, with the pattern tied to its end. In "see teh"
    // with the cursor at 7 the match starts at 4; if the block begins at 100, the positions 104 to
    // 107 are selected and replaced.
    const QString before = block.text().left(inBlock);
    const QRegularExpressionMatch m =
        QRegularExpression(wordPattern().pattern() + QStringLiteral("$")).match(before);
    if (!m.hasMatch())
        return false;
    const QString right = replacement(m.captured());
    // Replacing a word by itself would only add an undo step.
    if (right.isEmpty() || right == m.captured())
        return false;
    cursor.setPosition(block.position() + int(m.capturedStart()));
    cursor.setPosition(block.position() + inBlock, QTextCursor::KeepAnchor);
    cursor.insertText(right);
    return true;
}

bool TSpellChecker::showContextMenu(QWidget *editor, const QPoint &globalPos, const QPoint &pos)
{
    QTextCursor at = cursorAt(editor, pos);
    const QTextBlock block = at.block();
    const auto [start, length] = wordAround(block.text(), at.position() - block.position());
    const QString word = start < 0 ? QString() : block.text().mid(start, length);
    // False lets the editor show its own menu, so this one appears only over a misspelt word.
    if (word.isEmpty() || check(word))
        return false;
    std::unique_ptr<QMenu> menu;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        menu.reset(plain->createStandardContextMenu(pos));
    else
        menu.reset(static_cast<QTextEdit *>(editor)->createStandardContextMenu(pos));
    // Suggestions go before the first standard entry. Were the menu empty, this would be null and
    // insertAction would append.
    QAction *first = menu->actions().value(0);
    const QStringList suggestions = suggest(word).mid(0, 8);
    const bool canChange = !isReadOnly(editor);
    for (const QString &s : suggestions) {
        auto *choice = new QAction(s, menu.get());
        choice->setEnabled(canChange);
        // The menu runs its own event loop, in which the editor may be destroyed; the action then
        // does nothing.
        QPointer<QWidget> target(editor);
        const int from = block.position() + start;
        // A structured binding cannot be captured by its plain name before C++20, hence "length =
        // length".
        connect(choice, &QAction::triggered, this, [target, from, length = length, s] {
            if (!target)
                return;
            QTextCursor c(documentOf(target));
            c.setPosition(from);
            c.setPosition(from + length, QTextCursor::KeepAnchor);
            c.insertText(s);
        });
        menu->insertAction(first, choice);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(tr("(no suggestions)"), menu.get());
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    menu->setObjectName(QStringLiteral("pmnuSpelling"));
    menu->exec(globalPos);
    return true;
}

} // namespace ui
