#pragma once
// Code completion of the script editor: after an identifier and a dot the
// members of the identifier's class, with those of its ancestors, sorted,
// each kind marked; the chosen name is inserted after the dot.
//
// The identifier's type comes from the script text: a declaration in the
// var block of the routine around the caret, else a global one before the
// main "begin"; a name beginning with "T" is taken as a class name.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QListWidget;

namespace script {
class Registry;
}

namespace ui {
class TCodeEditor;
}

namespace scripting {

struct CompletionEntry {
    enum Kind { Other = 0, Property = 1, Procedure = 2, Function = 3 };
    QString Text;
    int Kind = Other;

    bool operator==(const CompletionEntry &o) const { return Text == o.Text && Kind == o.Kind; }
};

// The type Name is declared with in Lines (the script text), searched
// around CaretLine (from 0); empty when none is found.
QString FindNameType(const QStringList &Lines, int CaretLine, const QString &Name);

// The entries for Identifier (the text before the dot, which may itself
// hold dots), the classes looked up in Library; none when the identifier's
// type is not a registered class.
QList<CompletionEntry> CompletionEntries(const script::Registry &Library, const QStringList &Lines, int CaretLine,
                                         const QString &Identifier);

// CUSTOMSCRIPTPREFERENCES.DISABLECODECOMPLETION (false unless the table
// has exactly one row and it is true).
bool CodeCompletionDisabled();

// The completion of one script text: a typed "." lists the members of the
// identifier before it (the global library's classes); Enter, Tab or a
// double click inserts the chosen entry's name; Escape or typing on closes
// the list.
class TCodeCompletion : public QObject {
    Q_OBJECT
public:
    explicit TCodeCompletion(ui::TCodeEditor *Memo);
    ~TCodeCompletion() override;

    // The list for the identifier before the caret, shown when not empty;
    // whether it was shown.
    bool showForCaret();
    bool isListShown() const;
    // The texts of the list as shown.
    QStringList shownTexts() const;
    QListWidget *popup() const { return m_popup; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void insertChosen();
    void closeList();

    QPointer<ui::TCodeEditor> m_memo;
    QListWidget *m_popup = nullptr;
    QList<CompletionEntry> m_entries;
};

// Attaches completion to Memo unless DISABLECODECOMPLETION is set; the
// completion lives with the memo. Null when it is switched off.
TCodeCompletion *AttachCodeCompletion(ui::TCodeEditor *Memo);

} // namespace scripting
