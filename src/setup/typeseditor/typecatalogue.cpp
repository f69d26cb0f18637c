/*
 * Turns the text of the type catalogue into TypeDefinition values and serves them by type number.
 * ParseTypeCatalogue goes line by line: an unindented "type" line opens a block, and indented
 * header lines followed by column lines fill it. When the next block starts or the text ends,
 * finish checks the block and derives its query, captions and editors. The first fault throws, so
 * a caller gets the whole list or nothing. TypeDefinitions parses the resource once, and
 * FindTypeDefinition answers from an index into that list.
 */
#include "setup/typeseditor/typecatalogue.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace setup {

namespace {

const QString kCatalogueResource = QStringLiteral(":/setup/typecatalogue.txt");

[[noreturn]] void fail(int line, const QString &why)
{
    throw TypeCatalogueError(QStringLiteral("typecatalogue.txt line %1: %2").arg(line).arg(why).toStdString());
}

// The words of a line: blanks separate them, a double-quoted text is one
// word (without its quotes).
QStringList wordsOf(const QString &line, int number)
{
    QStringList words;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        // A quote counts only at the start of a word and there is no escape, so a quoted text
        // cannot contain a double quote. An empty pair of quotes is an empty word, which lets a
        // line skip one position and fill the next.
        if (line.at(i) == QLatin1Char('"')) {
            const int end = int(line.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0)
                fail(number, QStringLiteral("a quoted text is not closed"));
            words << line.mid(i + 1, end - i - 1);
            i = end + 1;
            if (i < n && !line.at(i).isSpace())
                fail(number, QStringLiteral("a quoted text runs into the next word"));
        } else {
            int end = i;
            while (end < n && !line.at(end).isSpace())
                ++end;
            words << line.mid(i, end - i);
            i = end;
        }
    }
    return words;
}

// "-" for none, else positions separated by commas, each locking its
// column or, after "+", opening it.
QList<ColumnLock> locksOf(const QString &word, int number)
{
    // "0,+2" locks column 0 and opens column 2. "-" returns an empty list, which replaces the
    // default locks with none.
    QList<ColumnLock> locks;
    if (word == QLatin1String("-"))
        return locks;
    for (QString item : word.split(QLatin1Char(','))) {
        ColumnLock lock;
        lock.Open = item.startsWith(QLatin1Char('+'));
        if (lock.Open)
            item.remove(0, 1);
        bool ok = false;
        lock.Position = item.toInt(&ok);
        if (!ok || lock.Position < 0)
            fail(number, QStringLiteral("\"%1\" is not a column position").arg(word));
        locks << lock;
    }
    return locks;
}

bool isIdentifier(const QString &s)
{
    // Identifiers are in capitals and the header words in lower case, so a column line cannot be
    // taken for a header line. The table name and the order columns go into the list query as they
    // stand, without quoting.
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return re.match(s).hasMatch();
}

struct Block {
    // The three lists below run parallel to ColumnNames, one entry per column line. They reach the
    // definition only in finish, once all the columns are known.
    TypeDefinition definition;
    QString order;
    bool hasOrder = false;
    int line = 0;
    // Per column: whether it has a caption, the caption and the editor.
    QList<bool> captioned;
    QList<QString> captions;
    QList<QString> editors;
};

void finish(Block &b, QList<TypeDefinition> &out, QHash<int, int> &seen)
{
    TypeDefinition &d = b.definition;
    if (d.TableName.isEmpty())
        fail(b.line, QStringLiteral("type %1 names no table").arg(d.TypeNumber));
    if (b.captions.isEmpty())
        fail(b.line, QStringLiteral("type %1 has no columns").arg(d.TypeNumber));
    if (seen.contains(d.TypeNumber))
        fail(b.line, QStringLiteral("type %1 is defined twice (first on line %2)")
                         .arg(d.TypeNumber)
                         .arg(seen.value(d.TypeNumber)));
    seen.insert(d.TypeNumber, b.line);
    // A block without a query lists its whole table: table SITES with order NAME gives "select *
    // from SITES Order By NAME".
    if (d.ListQuery.isEmpty()) {
        d.ListQuery = QStringLiteral("select * from ") + d.TableName;
        if (b.hasOrder)
            d.ListQuery += QStringLiteral(" Order By ") + b.order;
    }
    // If no column names an editor, ColumnEditors stays empty, which listEditor treats differently
    // from a list of NONE entries. If at least one does, the others get NONE so that captions and
    // editors match by position.
    bool anyEditor = false;
    for (const QString &e : b.editors)
        anyEditor = anyEditor || !e.isEmpty();
    for (int i = 0; i < b.captions.size(); ++i) {
        // Captions end at the first column without one; the parser has already refused a caption
        // after it. The remaining columns stay in ColumnNames only.
        if (!b.captioned.at(i))
            break;
        d.ColumnCaptions << b.captions.at(i);
        if (anyEditor)
            d.ColumnEditors << (b.editors.at(i).isEmpty() ? QStringLiteral("NONE") : b.editors.at(i));
    }
    out << d;
}

} // namespace

QList<TypeDefinition> ParseTypeCatalogue(const QString &Text)
{
    QList<TypeDefinition> out;
    QHash<int, int> seen;
    std::optional<Block> block;
    const QStringList lines = Text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = lines.at(i);
        // Text with CR LF line ends still has the CR after the split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The line is not blank here, so there is at least one word for first().
        const QStringList w = wordsOf(line, number);
        const QString word = w.first();
        if (!line.at(0).isSpace()) {
            if (word != QLatin1String("type"))
                fail(number, QStringLiteral("a block starts with \"type\", not \"%1\"").arg(word));
            // The previous block has to be finished before emplace replaces it.
            if (block)
                finish(*block, out, seen);
            bool ok = false;
            // value(1) is empty when the word is missing, so a short line ends in the error below
            // and not in an out-of-range access.
            const int typeNumber = w.value(1).toInt(&ok);
            if (w.size() != 3 || !ok || typeNumber < 0)
                fail(number, QStringLiteral("expected: type NUMBER \"Title\""));
            block.emplace();
            block->line = number;
            block->definition.TypeNumber = typeNumber;
            block->definition.Title = w.at(2);
            continue;
        }
        if (!block)
            fail(number, QStringLiteral("a line outside a block"));
        Block &b = *block;
        TypeDefinition &d = b.definition;
        // Header lines count only before the first column line; a "key" line after a column
        // matches no branch and is reported as not understood.
        const bool header = b.captions.isEmpty();
        if (header && word == QLatin1String("table") && w.size() == 2 && isIdentifier(w.at(1))) {
            d.TableName = w.at(1);
        } else if (header && word == QLatin1String("order") && w.size() == 2) {
            for (const QString &c : w.at(1).split(QLatin1Char(',')))
                if (!isIdentifier(c))
                    fail(number, QStringLiteral("\"%1\" is not a column name").arg(c));
            b.order = w.at(1);
            b.hasOrder = true;
        } else if (header && word == QLatin1String("query") && w.size() == 2) {
            d.ListQuery = w.at(1);
        } else if (header && word == QLatin1String("key") && w.size() == 2 && isIdentifier(w.at(1))) {
            d.KeyColumn = w.at(1);
        } else if (header && word == QLatin1String("param") && w.size() == 4) {
            const QString source = w.at(1);
            if (source == QLatin1String("user"))
                d.Parameter = TypeParameter::CurrentUser;
            else if (source == QLatin1String("text"))
                d.Parameter = TypeParameter::ParentKeyText;
            else if (source == QLatin1String("number"))
                d.Parameter = TypeParameter::ParentKeyNumber;
            else
                fail(number, QStringLiteral("the parameter source is user, text or number, not \"%1\"").arg(source));
            d.ParameterName = w.at(2);
            d.ParameterField = w.at(3);
        } else if (header && word == QLatin1String("default") && (w.size() == 3 || w.size() == 4)) {
            d.DefaultColumn = w.at(1);
            d.DefaultSourceColumn = w.at(2);
            d.SecondDefaultColumn = w.value(3);
        } else if (header && word == QLatin1String("locked") && w.size() == 5) {
            // The words follow the order of KeyColumnLocks: at build, on a new record, after a
            // save, after a cancel.
            d.KeyLocks = {locksOf(w.at(1), number), locksOf(w.at(2), number), locksOf(w.at(3), number),
                          locksOf(w.at(4), number)};
        } else if (header && word == QLatin1String("filtering") && w.size() == 1) {
            d.ColumnFilteringAndSorting = true;
        } else if (isIdentifier(word) && (w.size() <= 3 || (w.size() == 4 && w.at(3) == QLatin1String("secret")))) {
            // The order serves only to build the default query and would have no effect beside a
            // query of the block's own.
            if (b.hasOrder && !d.ListQuery.isEmpty())
                fail(number, QStringLiteral("type %1 has both an order and a query").arg(d.TypeNumber));
            if (d.ColumnNames.contains(word))
                fail(number, QStringLiteral("column %1 is listed twice").arg(word));
            // A quoted empty caption still counts as a caption; only a line with the bare name has
            // none.
            const bool hasCaption = w.size() >= 2;
            if (hasCaption && !b.captioned.isEmpty() && !b.captioned.last())
                fail(number, QStringLiteral("a captioned column follows a column without a caption"));
            d.ColumnNames << word;
            b.captioned << hasCaption;
            b.captions << w.value(1);
            b.editors << w.value(2);
            if (w.size() == 4)
                d.SecretColumns << word;
        } else {
            fail(number, QStringLiteral("not understood: %1").arg(trimmed));
        }
    }
    // No "type" line follows the last block to close it.
    if (block)
        finish(*block, out, seen);
    return out;
}

const QList<TypeDefinition> &TypeDefinitions()
{
    // If reading or parsing throws, the static stays uninitialised and the next call tries again.
    static const QList<TypeDefinition> list = [] {
        QFile file(kCatalogueResource);
        if (!file.open(QIODevice::ReadOnly))
            throw TypeCatalogueError("the type catalogue is missing from the program");
        return ParseTypeCatalogue(QString::fromUtf8(file.readAll()));
    }();
    return list;
}

const TypeDefinition *FindTypeDefinition(int TypeNumber)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        // Positions are unique per number, as finish refuses a type defined twice.
        for (int i = 0; i < TypeDefinitions().size(); ++i)
            h.insert(TypeDefinitions().at(i).TypeNumber, i);
        return h;
    }();
    const auto it = index.constFind(TypeNumber);
    // Points into the static list, which does not change once built, so the pointer stays valid
    // and the caller does not own it.
    return it == index.constEnd() ? nullptr : &TypeDefinitions().at(*it);
}

} // namespace setup
