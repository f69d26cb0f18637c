/*
 * Offers the members of whatever stands before a typed dot and inserts the chosen name into the
 * script. The event filter notices the dot, showForCaret cuts the dotted path out of the line, and
 * CompletionEntries turns it into a sorted list. The first part's type is found by scanning the
 * script's lines as text, the later parts through the class library. Popup rows and m_entries
 * share one order, because insertChosen uses the popup's row as an index into m_entries. The popup
 * never takes the focus, so its keys arrive through the filter on the editor.
 */
#include "scripting/editor/codecompletion.h"

#include "core/fieldlookups.h"
#include "platform/script/library.h"
#include "platform/ui/codeeditor.h"

#include <QColor>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace scripting {

namespace {

// The declared type in a line without its blanks: what follows its first
// ":", without any ";".
QString declaredTypeOf(const QString &Compact)
{
    // For "a,b:TStringList;" this gives "TStringList". A line without a colon gives an empty type.
    QString type = Compact.section(QLatin1Char(':'), 1).trimmed();
    type.remove(QLatin1Char(';'));
    return type;
}

// The whole line must be the word: "  VAR " matches "var", but "var x: Integer;" does not.
bool lineReads(const QString &Line, const char *Word)
{
    return Line.trimmed().compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

// A name is followed by a colon when it stands last in its declaration and by a comma when others
// follow. Callers strip the blanks first, so that "List : TStringList" is seen as "List:".
bool declares(const QString &Compact, const QString &Name, Qt::CaseSensitivity Cs)
{
    return Compact.contains(Name + QLatin1Char(':'), Cs) || Compact.contains(Name + QLatin1Char(','), Cs);
}

// The member of that exact name of the class or its ancestors, as the
// type it gives; empty when there is none.
QString memberType(const script::ClassInfo &Class, const QString &Name)
{
    // The class itself is searched before its ancestors, so a member it declares anew hides the
    // inherited one. A procedure has no result type and so ends the search with an empty answer,
    // as an unknown name does.
    for (const script::ClassInfo *c = &Class; c; c = c->ancestor) {
        for (const script::PropertyInfo &p : c->properties)
            if (p.name == Name)
                return p.typeName;
        for (const script::IndexedPropertyInfo &p : c->indexedProperties)
            if (p.name == Name)
                return p.typeName;
        for (const script::MethodInfo &m : c->methods)
            if (m.decl.name == Name)
                return m.decl.resultType;
        for (const script::EventInfo &e : c->events)
            if (e.name == Name)
                return e.typeName;
    }
    return QString();
}

QString indexedDeclaration(const script::IndexedPropertyInfo &P)
{
    QStringList indexes;
    // The number is added only when there are several indexes: "Items[Index: Integer]: string",
    // but "Cells[Index1: Integer; Index2: Integer]: string".
    for (int i = 0; i < P.indexTypes.size(); ++i)
        indexes << QStringLiteral("Index") + (P.indexTypes.size() > 1 ? QString::number(i + 1) : QString())
                       + QStringLiteral(": ") + P.indexTypes.at(i);
    return P.name + QLatin1Char('[') + indexes.join(QStringLiteral("; ")) + QStringLiteral("]: ") + P.typeName;
}

void addMembers(QList<CompletionEntry> &Entries, const script::ClassInfo &Class, bool Ancestor)
{
    for (const script::PropertyInfo &p : Class.properties)
        Entries.push_back({p.name + QStringLiteral(": ") + p.typeName, CompletionEntry::Property});
    for (const script::IndexedPropertyInfo &p : Class.indexedProperties)
        Entries.push_back({indexedDeclaration(p), CompletionEntry::Property});
    for (const script::MethodInfo &m : Class.methods) {
        // What only its own class has is no member of a descendant.
        if (Ancestor && m.ownClassOnly)
            continue;
        QString text = m.text.trimmed();
        const bool function = m.decl.isFunction || !m.decl.resultType.isEmpty();
        // The leading keyword is dropped so that the entry begins with the member's name, which
        // nameOfEntry relies on: "function Add(S: string): Integer" becomes "Add(S: string):
        // Integer". A text without such a keyword stays whole.
        const QString word = text.section(QLatin1Char(' '), 0, 0).toLower();
        if (word == QLatin1String("procedure") || word == QLatin1String("function")
            || word == QLatin1String("constructor"))
            text = text.section(QLatin1Char(' '), 1);
        Entries.push_back({text, function ? CompletionEntry::Function : CompletionEntry::Procedure});
    }
    // nameOfEntry strips this same "event " prefix again; the two must change together.
    for (const script::EventInfo &e : Class.events)
        Entries.push_back({QStringLiteral("event ") + e.name, CompletionEntry::Other});
}

bool isIdentifierChar(QChar C)
{
    return C.isLetterOrNumber() || C == QLatin1Char('_');
}

// What an entry puts after the dot: the member's name.
QString nameOfEntry(const CompletionEntry &Entry)
{
    QString text = Entry.Text;
    if (Entry.Kind == CompletionEntry::Other && text.startsWith(QLatin1String("event ")))
        text = text.mid(6);
    // Stops at the first character that cannot be in a name, so "Add(S: string): Integer" inserts
    // "Add" and "Items[Index: Integer]: string" inserts "Items".
    qsizetype end = 0;
    while (end < text.size() && isIdentifierChar(text.at(end)))
        ++end;
    return text.left(end);
}

} // namespace

// Returns the type name that the script's text gives for Name, from the nearest declaration found.
// CaretLine counts from 0.
QString FindNameType(const QStringList &Lines, int CaretLine, const QString &Name)
{
    if (Name.isEmpty())
        return QString();
    // 1. A class name to begin with.
    QString type;
    // Only a fallback, as any declaration found below wins. "Total" also passes this test; if it
    // is declared nowhere, the caller finds no class of that name and lists nothing.
    if (Name.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        type = Name;
    // 2. The routine around the caret, upwards to its var or the end of the
    // routine before.
    const int from = std::min<int>(CaretLine - 1, int(Lines.size()) - 1);
    for (int i = from; i >= 0; --i) {
        const QString &line = Lines.at(i);
        if (lineReads(line, "var") || lineReads(line, "end;"))
            break;
        QString compact = line;
        compact.remove(QLatin1Char(' '));
        // An assignment also holds the name and a colon. Without this test
        // "List:=TStringList.Create;" would be taken as a declaration of type
        // "=TStringList.Create".
        if (compact.contains(Name + QStringLiteral(":="), Qt::CaseInsensitive))
            continue;
        if (declares(compact, Name, Qt::CaseInsensitive))
            return declaredTypeOf(compact);
    }
    // 3. The script's globals, down to the first "begin".
    for (const QString &line : Lines) {
        if (lineReads(line, "begin"))
            break;
        QString compact = line;
        compact.remove(QLatin1Char(' '));
        // The case of the name must match here, unlike in the routine search above.
        if (declares(compact, Name, Qt::CaseSensitive))
            return declaredTypeOf(compact);
    }
    return type;
}

// Resolves a path such as "Form1.Memo" to a class and lists that class's members with the
// inherited ones. An unknown part anywhere on the path gives an empty list.
QList<CompletionEntry> CompletionEntries(const script::Registry &Library, const QStringList &Lines, int CaretLine,
                                         const QString &Identifier)
{
    const QStringList parts = Identifier.split(QLatin1Char('.'));
    // 1-2.
    const QString type = FindNameType(Lines, CaretLine, parts.first().trimmed());
    if (type.isEmpty())
        return {};
    const script::ClassInfo *cls = Library.classInfo(type);
    if (!cls)
        return {};
    // 3.
    for (int i = 1; i < parts.size(); ++i) {
        // Each step replaces the class by that of the member's type. A member whose type is no
        // class in the library ends the path with no entries.
        const QString member = memberType(*cls, parts.at(i).trimmed());
        cls = member.isEmpty() ? nullptr : Library.classInfo(member);
        if (!cls)
            return {};
    }
    // 4.
    QList<CompletionEntry> entries;
    // The flag is false only for the class itself, so members marked ownClassOnly are left out for
    // its ancestors.
    for (const script::ClassInfo *c = cls; c; c = c->ancestor)
        addMembers(entries, *c, c != cls);
    for (CompletionEntry &e : entries)
        e.Text = e.Text.trimmed();
    // The second comparison puts identical texts side by side, which std::unique needs: "add",
    // "Add", "add" sort to "Add", "add", "add" and leave "Add", "add". As the sort is stable and
    // the class was added before its ancestors, the entry kept is the one nearest the class.
    std::stable_sort(entries.begin(), entries.end(), [](const CompletionEntry &a, const CompletionEntry &b) {
        const int byCase = a.Text.compare(b.Text, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a.Text < b.Text;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const CompletionEntry &a, const CompletionEntry &b) { return a.Text == b.Text; }),
                  entries.end());
    return entries;
}

bool CodeCompletionDisabled()
{
    return core::GetSQLFieldAsBoolean(QStringLiteral("CUSTOMSCRIPTPREFERENCES"), QStringLiteral("DISABLECODECOMPLETION"));
}

TCodeCompletion::TCodeCompletion(ui::TCodeEditor *Memo) : QObject(Memo), m_memo(Memo)
{
    setObjectName(QStringLiteral("CodeCompletion"));
    QPlainTextEdit *editor = Memo->editor();
    // A child of the viewport, so that cursorRect, which is in viewport coordinates, can place it
    // directly.
    m_popup = new QListWidget(editor->viewport());
    m_popup->setObjectName(QStringLiteral("CompletionList"));
    // If the list took the focus, the editor's FocusOut would close it at once.
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_popup->hide();
    editor->installEventFilter(this);
    connect(m_popup, &QListWidget::itemDoubleClicked, this, [this] { insertChosen(); });
}

TCodeCompletion::~TCodeCompletion() = default;

bool TCodeCompletion::showForCaret()
{
    closeList();
    if (!m_memo)
        return false;
    QPlainTextEdit *editor = m_memo->editor();
    const QTextCursor caret = editor->textCursor();
    const QString line = caret.block().text();
    qsizetype end = caret.positionInBlock();
    // The test on end comes first, as there is no character before the caret at the start of a
    // line.
    if (end <= 0 || line.at(end - 1) != QLatin1Char('.'))
        return false;
    --end; // the dot just typed
    qsizetype start = end;
    // Walks back over names and dots: in "x := Form1.Memo." with the caret at 16, end is 15 and
    // start stops at 5, giving "Form1.Memo".
    while (start > 0 && (isIdentifierChar(line.at(start - 1)) || line.at(start - 1) == QLatin1Char('.')))
        --start;
    const QString identifier = line.mid(start, end - start);
    // "Items[0]." leaves nothing before the dot, and "GetList().Items." leaves ".Items". Neither
    // has a name to start from, so no list is shown.
    if (identifier.isEmpty() || identifier.startsWith(QLatin1Char('.')))
        return false;
    const QStringList lines = editor->toPlainText().split(QLatin1Char('\n'));
    // The editor's blocks are joined by "\n" in its plain text, so the block number is also the
    // caret's index in lines.
    m_entries = CompletionEntries(script::GlobalLibrary::standard(), lines, caret.blockNumber(), identifier);
    if (m_entries.isEmpty())
        return false;
    for (const CompletionEntry &e : m_entries) {
        auto *item = new QListWidgetItem(e.Text, m_popup);
        item->setData(Qt::UserRole, e.Kind);
        // Each kind in a colour of its own, named in the tip.
        static const QColor colours[] = {QColor(0x80, 0x80, 0x80), QColor(0x00, 0x60, 0x00), QColor(0x00, 0x00, 0x90),
                                         QColor(0x70, 0x00, 0x70)};
        static const char *const words[] = {"event", "property", "procedure", "function"};
        // Both arrays are indexed by the entry's kind and must follow the order of its values; the
        // clamp keeps an unexpected kind inside them.
        const int kind = std::clamp(e.Kind, 0, 3);
        item->setForeground(colours[kind]);
        item->setToolTip(QLatin1String(words[kind]));
    }
    // With the first row current, Enter right after the dot inserts it.
    m_popup->setCurrentRow(0);
    const QRect at = editor->cursorRect();
    const int width = std::max(260, m_popup->sizeHintForColumn(0) + 30);
    // Five rows of 18 pixels make 96, while twenty would make 366 and are held to 220, leaving the
    // rest to scrolling.
    const int height = std::min(220, m_popup->sizeHintForRow(0) * int(m_entries.size()) + 6);
    m_popup->setGeometry(at.left(), at.bottom() + 2, width, height);
    m_popup->show();
    m_popup->raise();
    return true;
}

bool TCodeCompletion::isListShown() const
{
    return m_popup->isVisible();
}

QStringList TCodeCompletion::shownTexts() const
{
    QStringList texts;
    if (!isListShown())
        return texts;
    for (int i = 0; i < m_popup->count(); ++i)
        texts << m_popup->item(i)->text();
    return texts;
}

bool TCodeCompletion::eventFilter(QObject *Watched, QEvent *Event)
{
    if (!m_memo || Watched != m_memo->editor())
        return QObject::eventFilter(Watched, Event);
    if (Event->type() == QEvent::FocusOut) {
        closeList();
    } else if (Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (isListShown()) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1
                                 : key->key() == Qt::Key_PageUp ? -8 : 8;
                // The row stops at the ends instead of wrapping: Page Up on row 3 asks for -5 and
                // lands on 0.
                const int row = std::clamp(m_popup->currentRow() + step, 0, m_popup->count() - 1);
                m_popup->setCurrentRow(row);
                return true;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                insertChosen();
                // Answering true keeps the key from the editor, which would otherwise also put a
                // line break or tab into the script.
                return true;
            case Qt::Key_Escape:
                closeList();
                return true;
            default:
                // Any other key closes the list and still reaches the editor, so typing on does
                // not narrow the list.
                closeList();
                break;
            }
        }
        // The dot goes into the text first; the list follows.
        if (key->text() == QLatin1String("."))
            QTimer::singleShot(0, this, [this] { showForCaret(); });
    }
    return QObject::eventFilter(Watched, Event);
}

void TCodeCompletion::insertChosen()
{
    // Read before closeList, since clearing the popup loses its current row. With no current row
    // the name stays empty and nothing is inserted.
    const int row = m_popup->currentRow();
    const QString name = row >= 0 && row < m_entries.size() ? nameOfEntry(m_entries.at(row)) : QString();
    closeList();
    if (m_memo && !name.isEmpty())
        m_memo->insertText(name);
}

// Leaves m_entries as it is; the next showForCaret that gets as far as a path replaces it.
// Clearing the popup keeps old rows from mixing with new ones.
void TCodeCompletion::closeList()
{
    m_popup->hide();
    m_popup->clear();
}

// The preference is read only here, so changing it affects editors attached afterwards. Memo is
// the parent of the returned object and deletes it.
TCodeCompletion *AttachCodeCompletion(ui::TCodeEditor *Memo)
{
    if (!Memo || CodeCompletionDisabled())
        return nullptr;
    return new TCodeCompletion(Memo);
}

} // namespace scripting
