#pragma once
// The spell checker of the memo editors: a dictionary in the common
// affix/word-list format with a user dictionary, read on a worker thread;
// words not in them are underlined as they are typed, the context menu
// offers the dictionary's suggestions for the word under it, and a word
// in the replacement list ("wrong=right" lines) is replaced as it ends.
//
// The checker follows the focus: a plain or rich text editor that takes
// it is attached when the owner's rules allow, and each attached editor
// asks the rules again as it checks, so a change of options applies at
// once. A checker without a dictionary (none installed, a file missing or
// unreadable) checks nothing and says nothing.

#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;
class QWidget;
class Hunspell;

namespace ui {

// An editor whose property of this name is true is never checked or
// corrected (program text, such as a script, is no prose).
inline constexpr char kNoSpellChecking[] = "tvNoSpellChecking";

class TSpellChecker : public QObject {
    Q_OBJECT
public:
    explicit TSpellChecker(QObject *parent = nullptr);
    ~TSpellChecker() override;

    // Starts reading the dictionary (AffixFile, WordFile), the user's words
    // and the replacement list on a worker thread; loaded() follows.
    void load(const QString &AffixFile, const QString &WordFile, const QString &UserWordFile,
              const QString &ReplacementFile);
    // Waits for a load under way (the end of the run, the tests).
    void waitForLoad();
    bool isLoaded() const { return m_dictionary != nullptr; }

    // Whether a word is spelt right (every word is while nothing is loaded).
    bool check(const QString &Word) const;
    QStringList suggest(const QString &Word) const;
    // The replacement of a word of the list, matched in any letter case and
    // given the word's capital; "" when the list has none.
    QString replacement(const QString &Word) const;

    // The rules of the owner, asked for an editor: whether words are
    // underlined as they are typed, and whether words are replaced.
    std::function<bool(const QWidget *Editor)> checkAsYouType;
    std::function<bool(const QWidget *Editor)> autoCorrect;

    // Takes the application's focus changes, attaching the editors that
    // take the focus.
    void watchApplication();
    // Attaches one editor (QPlainTextEdit or QTextEdit and their kind).
    void attach(QWidget *Editor);

signals:
    void loaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Loaded;
    void takeLoad();
    bool autoCorrectWordBefore(QWidget *editor);
    bool showContextMenu(QWidget *editor, const QPoint &globalPos, const QPoint &pos);

    std::unique_ptr<Hunspell> m_dictionary;
    QHash<QString, QString> m_replacements; // by lower-case word
    QThread *m_loader = nullptr;
    std::shared_ptr<Loaded> m_pending;
};

} // namespace ui
