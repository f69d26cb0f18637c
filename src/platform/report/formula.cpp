/*
 * Evaluates spreadsheet formulas and rewrites their references between the A1 and R1C1 styles.
 * Both jobs start in tokenize, which turns the text into tokens with references already resolved
 * against the formula's cell. For evaluation, FormulaParser computes the result while it walks the
 * tokens by recursive descent, building no tree. When it needs a cell it calls
 * FormulaEvaluator::value, which may start another parser for that cell's formula, so the
 * evaluator's cache and its set of cells in progress are shared by the whole recursion. Conversion
 * uses only the tokens' positions and references, and copies the rest of the text unchanged.
 */
#include "formula.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace report {

namespace {

// Error values carry these texts. An unknown sheet, a cell off the sheet or a circular formula
// gives #REF!. Text that is no number, a wider range where one value is needed, or a wrong
// argument count gives #VALUE!. Bad syntax and unknown names or functions give #NAME?.
const QString kRef = QStringLiteral("#REF!");
const QString kValue = QStringLiteral("#VALUE!");
const QString kDiv0 = QStringLiteral("#DIV/0!");
const QString kName = QStringLiteral("#NAME?");
const QString kNum = QStringLiteral("#NUM!");

// One cell a reference names: on the formula's own sheet (Sheet -1) or a
// named one; AbsRow/AbsColumn as written ("$B$2", "R2C2").
struct Reference {
    QString sheet; // empty: the formula's sheet
    // Row and column count from 0, so "$B$2" is row 1, column 1. A relative R1C1 reference can
    // leave them negative or past the sheet's end until inSheet rejects it.
    int row = 0;
    int column = 0;
    bool absRow = false;
    bool absColumn = false;
};

// start and length are offsets into the text given to tokenize. convertReferences cuts the text by
// them, so they must cover exactly the characters of the token.
struct Token {
    // Bad marks text that forms no token. It is kept in the list rather than thrown, so evaluation
    // ends in #NAME? while conversion can still copy it through.
    enum Kind { Number, String, Ref, Name, Function, Op, Open, Close, Comma, Colon, End, Bad } kind = End;
    QString text;     // an operator, a name, a string's text
    double number = 0;
    Reference ref;
    qsizetype start = 0;
    qsizetype length = 0;
    bool r1c1 = false; // the reference was written in the R1C1 style
};

// "$" belongs to a word so that "$B$2" stays in one piece. Square brackets are not listed here
// because tokenize takes a bracketed offset as a whole.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('$') || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// A reference word ("$B$2", "R[-1]C2") as a reference relative to the
// cell (Row, Column); false when it is neither style.
bool parseReferenceWord(const QString &Word, int Row, int Column, Reference &Ref, bool &R1C1)
{
    // The A1 pattern is tried first, so a word such as "R5" is column R, row 5. Three letters and
    // seven digits at most keep the sums below within an int.
    static const QRegularExpression a1(QStringLiteral("^(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})$"));
    static const QRegularExpression rc(QStringLiteral("^[Rr](\\[-?[0-9]+\\]|[0-9]+)?[Cc](\\[-?[0-9]+\\]|[0-9]+)?$"));
    if (const QRegularExpressionMatch m = a1.match(Word); m.hasMatch()) {
        int column = 0;
        // Letters are digits from 1 to 26 with no zero: "AB" gives 1 * 26 + 2 = 28, stored as
        // column 27.
        for (QChar c : m.captured(2))
            column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
        const int row = m.captured(4).toInt();
        // A word shaped like a cell but beyond the sheet is no reference. Without a sheet prefix
        // tokenize then makes it a name, which evaluates to #NAME?.
        if (row < 1 || row > kWorkbookMaxRows || column > kWorkbookMaxColumns)
            return false;
        Ref.absColumn = !m.captured(1).isEmpty();
        Ref.absRow = !m.captured(3).isEmpty();
        Ref.column = column - 1;
        Ref.row = row - 1;
        R1C1 = false;
        return true;
    }
    if (const QRegularExpressionMatch m = rc.match(Word); m.hasMatch()) {
        // Handles one half of an R1C1 word: nothing means the formula's own row or column,
        // brackets an offset from it, a bare number a position counted from 1. From row 4, column
        // 3, "R[-1]C2" gives row 3 relative and column 1 absolute. Bounds are not checked here.
        auto part = [](const QString &Text, int Here, int &Out, bool &Absolute) {
            if (Text.isEmpty()) {
                Out = Here;
                Absolute = false;
            } else if (Text.startsWith(QLatin1Char('['))) {
                Out = Here + Text.mid(1, Text.size() - 2).toInt();
                Absolute = false;
            } else {
                Out = Text.toInt() - 1;
                Absolute = true;
            }
        };
        part(m.captured(1), Row, Ref.row, Ref.absRow);
        part(m.captured(2), Column, Ref.column, Ref.absColumn);
        R1C1 = true;
        return true;
    }
    return false;
}

// Splits the text into tokens and closes the list with End. Row and Column are the formula's cell,
// needed to resolve relative R1C1 references.
std::vector<Token> tokenize(const QString &Text, int Row, int Column)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    // The length is taken from i, so i must already stand behind the token when push is called.
    auto push = [&](Token t, qsizetype start) {
        t.start = start;
        t.length = i - start;
        tokens.push_back(std::move(t));
    };
    while (i < n) {
        const QChar c = Text.at(i);
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && Text.at(i + 1).isDigit())) {
            // Takes every digit and point in a row, so "1.2.3" is one token that fails to convert
            // and becomes Bad instead of two numbers.
            while (i < n && (Text.at(i).isDigit() || Text.at(i) == QLatin1Char('.')))
                ++i;
            if (i < n && (Text.at(i) == QLatin1Char('e') || Text.at(i) == QLatin1Char('E'))) {
                // The exponent is looked at through j and taken only when a digit follows. "2E+3"
                // is 2000, while in "2E" the number ends at 2 and "E" becomes a name.
                qsizetype j = i + 1;
                if (j < n && (Text.at(j) == QLatin1Char('+') || Text.at(j) == QLatin1Char('-')))
                    ++j;
                if (j < n && Text.at(j).isDigit()) {
                    i = j;
                    while (i < n && Text.at(i).isDigit())
                        ++i;
                }
            }
            bool ok = false;
            t.number = Text.mid(start, i - start).toDouble(&ok);
            t.kind = ok ? Token::Number : Token::Bad;
            push(t, start);
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            QString s;
            bool closed = false;
            while (i < n) {
                if (Text.at(i) == QLatin1Char('"')) {
                    // A doubled quote inside a text stands for one quote: "a""b" in a formula
                    // reads as a"b. A text still open at the end is Bad.
                    if (i + 1 < n && Text.at(i + 1) == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s += Text.at(i++);
            }
            t.kind = closed ? Token::String : Token::Bad;
            t.text = s;
            push(t, start);
            continue;
        }
        if (c == QLatin1Char('\'') || c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_')) {
            QString sheet;
            if (c == QLatin1Char('\'')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (Text.at(i) == QLatin1Char('\'')) {
                        if (i + 1 < n && Text.at(i + 1) == QLatin1Char('\'')) {
                            sheet += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    sheet += Text.at(i++);
                }
                // A quoted part can only be a sheet name, so it must be closed and followed
                // directly by "!". Otherwise the whole piece is Bad.
                if (!closed || i >= n || Text.at(i) != QLatin1Char('!')) {
                    t.kind = Token::Bad;
                    push(t, start);
                    continue;
                }
                ++i;
            }
            auto word = [&] {
                const qsizetype from = i;
                while (i < n) {
                    if (isWordChar(Text.at(i))) {
                        ++i;
                    } else if (Text.at(i) == QLatin1Char('[')) {
                        // A bracketed offset is taken up to its "]", which keeps "R[-1]C[2]" one
                        // word although "-" is no word character. An unclosed bracket ends the
                        // word in front of it.
                        const qsizetype close = Text.indexOf(QLatin1Char(']'), i);
                        if (close < 0)
                            break;
                        i = close + 1;
                    } else {
                        break;
                    }
                }
                return Text.mid(from, i - from);
            };
            QString w = word();
            // An unquoted word before "!" turns out to be the sheet name, and the reference is the
            // word after it.
            if (sheet.isEmpty() && i < n && Text.at(i) == QLatin1Char('!')) {
                sheet = w;
                ++i;
                w = word();
            }
            // Looks past spaces for "(" without moving i, so the spaces do not count into the
            // token's length.
            qsizetype j = i;
            while (j < n && Text.at(j).isSpace())
                ++j;
            bool r1c1 = false;
            // Tested before the reference patterns, because a function name can look like a cell:
            // "LOG10(" is a call, "LOG10" alone may be a reference. The parser relies on "("
            // following each Function token.
            if (sheet.isEmpty() && j < n && Text.at(j) == QLatin1Char('(')) {
                t.kind = Token::Function;
                // Function names and other names are stored in upper case, so the parser can
                // compare them exactly and "sum" works like "SUM".
                t.text = w.toUpper();
            } else if (parseReferenceWord(w, Row, Column, t.ref, r1c1)) {
                t.kind = Token::Ref;
                t.ref.sheet = sheet;
                t.r1c1 = r1c1;
            } else if (sheet.isEmpty() && !w.isEmpty()) {
                t.kind = Token::Name;
                t.text = w.toUpper();
            } else {
                t.kind = Token::Bad;
                if (w.isEmpty())
                    ++i;
            }
            push(t, start);
            continue;
        }
        ++i;
        switch (c.unicode()) {
        case '(':
            t.kind = Token::Open;
            break;
        case ')':
            t.kind = Token::Close;
            break;
        case ',':
            t.kind = Token::Comma;
            break;
        case ':':
            t.kind = Token::Colon;
            break;
        case '<':
        case '>':
            t.kind = Token::Op;
            t.text = c;
            // Joins the second character for "<=", ">=" and "<>". The parser compares whole
            // operator texts, so "<" and "=" left apart would be a syntax error.
            if (i < n && (Text.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && Text.at(i) == QLatin1Char('>'))))
                t.text += Text.at(i++);
            break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '&':
        case '=':
            t.kind = Token::Op;
            t.text = c;
            break;
        default:
            t.kind = Token::Bad;
            break;
        }
        push(t, start);
    }
    // The parser stops at this token and never steps past it, so looking at the current token is
    // valid even in an empty formula.
    Token end;
    end.kind = Token::End;
    end.start = n;
    tokens.push_back(end);
    return tokens;
}

// The text "&" joins: 1&2 gives "12", and an empty cell adds nothing. Errors are sorted out by the
// caller first, or their text would be joined like any other.
QString textOf(const CellValue &V)
{
    switch (V.type) {
    case CellValue::Empty:
        return QString();
    case CellValue::Text:
        return V.text;
    default:
        return V.displayText();
    }
}

// A number from a value; an error value when there is none.
CellValue numberOf(const CellValue &V)
{
    switch (V.type) {
    case CellValue::Empty:
        return CellValue::ofNumber(0);
    case CellValue::Number:
        return V;
    case CellValue::Boolean:
        return CellValue::ofNumber(V.number);
    case CellValue::Error:
        return V;
    case CellValue::Text: {
        bool ok = false;
        const double d = V.text.trimmed().toDouble(&ok);
        return ok ? CellValue::ofNumber(d) : CellValue::ofError(kValue);
    }
    }
    return CellValue::ofError(kValue);
}

// Keeps infinities and NaN out of cell values: an overflow or a root of a negative number, such as
// (-1)^0.5, becomes #NUM!.
CellValue finite(double D) { return std::isfinite(D) ? CellValue::ofNumber(D) : CellValue::ofError(kNum); }

// -1, 0, 1 in the spreadsheet's order: numbers, then texts (letter case
// ignored), then TRUE and FALSE; an empty cell counts as 0, "" or FALSE.
int compareValues(CellValue A, CellValue B)
{
    auto emptyLike = [](const CellValue &Other) {
        switch (Other.type) {
        case CellValue::Text:
            return CellValue::ofText(QString());
        case CellValue::Boolean:
            return CellValue::ofBoolean(false);
        default:
            return CellValue::ofNumber(0);
        }
    };
    if (A.type == CellValue::Empty)
        A = emptyLike(B);
    // A has already been replaced here, so two empty cells both become 0 and compare equal.
    if (B.type == CellValue::Empty)
        B = emptyLike(A);
    auto rank = [](const CellValue &V) { return V.type == CellValue::Number ? 0 : V.type == CellValue::Text ? 1 : 2; };
    if (rank(A) != rank(B))
        return rank(A) < rank(B) ? -1 : 1;
    if (A.type == CellValue::Text) {
        const int c = A.text.compare(B.text, Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return A.number < B.number ? -1 : A.number > B.number ? 1 : 0;
}

} // namespace

// Booleans are held in number as zero or non-zero, and errors show the code kept in text.
QString CellValue::displayText() const
{
    switch (type) {
    case Empty:
        return QString();
    case Number:
        return workbookNumberText(number);
    case Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Text:
    case Error:
        return text;
    }
    return QString();
}

QString columnLetters(int Column)
{
    QString letters;
    // The inverse of the letter sum in parseReferenceWord. There is no zero digit, hence the "- 1"
    // in both steps: column 27 starts with c = 28, gives "B", continues with c = 1 and gives "A",
    // so the result is "AB".
    for (int c = Column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// The expression grammar, from the loosest binding: comparisons, "&",
// "+" "-", "*" "/", "^", a leading sign, then a value, a reference or
// range, a function call or an expression in brackets.
class FormulaParser {
public:
    FormulaParser(FormulaEvaluator &Evaluator, std::vector<Token> Tokens, int Sheet, int Row, int Column)
        : m_eval(Evaluator), m_tokens(std::move(Tokens)), m_sheet(Sheet)
    {
    }

    // Tokens left over mean bad syntax, as in "1 2", and discard whatever was computed. A formula
    // that yields an empty cell shows 0, so "=A1" is 0 when A1 is empty.
    CellValue run()
    {
        Operand v = comparison();
        if (m_bad || peek().kind != Token::End)
            return CellValue::ofError(kName);
        CellValue result = scalar(v);
        if (result.type == CellValue::Empty)
            result = CellValue::ofNumber(0);
        return result;
    }

private:
    // Either a direct value or, when range is set, a block of cells not read yet. Keeping
    // references unread lets SUM receive a whole range, and lets IF skip a plain reference in the
    // branch it does not choose.
    struct Operand {
        CellValue value;
        bool range = false;
        int sheet = -1;
        QRect cells; // columns x, rows y
    };

    const Token &peek() const { return m_tokens[m_at]; }
    // Stays on the last token, End, when asked to go further, so error paths may call it freely.
    const Token &take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
    bool isOp(const char *Op) const { return peek().kind == Token::Op && peek().text == QLatin1String(Op); }

    static Operand of(const CellValue &V)
    {
        Operand o;
        o.value = V;
        return o;
    }

    // Turns an operand into one value, reading the cell if it is a reference. "A1:A1" is as good
    // as "A1", but a range of two or more cells has no single value.
    CellValue scalar(const Operand &O)
    {
        if (!O.range)
            return O.value;
        if (O.cells.width() != 1 || O.cells.height() != 1)
            return CellValue::ofError(kValue);
        return m_eval.value(O.sheet, O.cells.top(), O.cells.left());
    }

    // Comparisons chain from the left: 1<2<3 compares TRUE with 3, and since booleans rank above
    // numbers the result is FALSE.
    Operand comparison()
    {
        Operand left = concatenation();
        static const char *ops[] = {"=", "<>", "<", ">", "<=", ">="};
        while (peek().kind == Token::Op) {
            const QString op = peek().text;
            bool isComparison = false;
            for (const char *o : ops)
                isComparison = isComparison || op == QLatin1String(o);
            if (!isComparison)
                break;
            take();
            const CellValue a = scalar(left);
            const CellValue b = scalar(concatenation());
            // The left error wins when both sides fail. The loop goes on instead of returning, so
            // the remaining operators are still consumed and not mistaken for leftover tokens.
            if (a.isError() || b.isError()) {
                left = of(a.isError() ? a : b);
                continue;
            }
            const int c = compareValues(a, b);
            const bool r = op == QLatin1String("=")    ? c == 0
                           : op == QLatin1String("<>") ? c != 0
                           : op == QLatin1String("<")  ? c < 0
                           : op == QLatin1String(">")  ? c > 0
                           : op == QLatin1String("<=") ? c <= 0
                                                       : c >= 0;
            left = of(CellValue::ofBoolean(r));
        }
        return left;
    }

    Operand concatenation()
    {
        Operand left = additive();
        while (isOp("&")) {
            take();
            const CellValue a = scalar(left);
            const CellValue b = scalar(additive());
            left = of(a.isError() ? a : b.isError() ? b : CellValue::ofText(textOf(a) + textOf(b)));
        }
        return left;
    }

    // One left-associative level of the grammar: next parses the tighter level, Ops are the
    // operators of this one, and apply gets the operator's character and two numbers. 8-3-2 is
    // (8-3)-2 = 3. Both sides are converted first, so apply never sees an error or a text.
    template <typename Next, typename Apply>
    Operand arithmetic(Next next, std::initializer_list<const char *> Ops, Apply apply)
    {
        Operand left = (this->*next)();
        for (;;) {
            const char *matched = nullptr;
            for (const char *o : Ops)
                if (isOp(o))
                    matched = o;
            if (!matched)
                return left;
            take();
            const CellValue a = numberOf(scalar(left));
            const CellValue b = numberOf(scalar((this->*next)()));
            left = of(a.isError() ? a : b.isError() ? b : apply(*matched, a.number, b.number));
        }
    }

    Operand additive()
    {
        return arithmetic(&FormulaParser::multiplicative, {"+", "-"},
                          [](char Op, double A, double B) { return finite(Op == '+' ? A + B : A - B); });
    }

    Operand multiplicative()
    {
        return arithmetic(&FormulaParser::power, {"*", "/"}, [](char Op, double A, double B) {
            if (Op == '*')
                return finite(A * B);
            return B == 0 ? CellValue::ofError(kDiv0) : finite(A / B);
        });
    }

    // Works from the left, so 2^3^2 is 8^2 = 64. The operands come from unary, which binds
    // tighter: -2^2 is 4, and 2^-1 is 0.5.
    Operand power()
    {
        return arithmetic(&FormulaParser::unary, {"^"}, [](char, double A, double B) { return finite(std::pow(A, B)); });
    }

    Operand unary()
    {
        if (isOp("-") || isOp("+")) {
            const bool negate = take().text == QLatin1String("-");
            // Calls itself so that signs can be stacked: --2 is 2. The operand becomes a number
            // first, so -TRUE is -1.
            const CellValue v = numberOf(scalar(unary()));
            if (v.isError() || !negate)
                return of(v);
            return of(CellValue::ofNumber(-v.number));
        }
        return primary();
    }

    // The sheet a reference names; -1 with m_bad unchanged for an unknown
    // sheet (a "#REF!").
    int sheetOf(const Reference &Ref) const { return Ref.sheet.isEmpty() ? m_sheet : m_eval.m_book.sheetIndex(Ref.sheet); }

    // Needed mainly for R1C1 offsets, as A1 words are checked while reading. "R[-1]C" in the first
    // row gives row -1 and ends as #REF!.
    static bool inSheet(const Reference &Ref)
    {
        return Ref.row >= 0 && Ref.column >= 0 && Ref.row < kWorkbookMaxRows && Ref.column < kWorkbookMaxColumns;
    }

    Operand primary()
    {
        const Token t = take();
        switch (t.kind) {
        case Token::Number:
            return of(CellValue::ofNumber(t.number));
        case Token::String:
            return of(CellValue::ofText(t.text));
        case Token::Name:
            // TRUE and FALSE are the only names with a value.
            if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("FALSE"))
                return of(CellValue::ofBoolean(t.text == QLatin1String("TRUE")));
            return of(CellValue::ofError(kName));
        case Token::Ref: {
            Reference last = t.ref;
            if (peek().kind == Token::Colon) {
                take();
                const Token &end = take();
                if (end.kind != Token::Ref) {
                    m_bad = true;
                    return of(CellValue::ofError(kName));
                }
                last = end.ref;
                // The second corner takes the sheet of the first, so "Sheet2!A1:B3" lies wholly on
                // Sheet2. If it names a different sheet, the range is #REF!.
                if (last.sheet.isEmpty())
                    last.sheet = t.ref.sheet;
            }
            const int sheet = sheetOf(t.ref);
            if (sheet < 0 || sheetOf(last) != sheet || !inSheet(t.ref) || !inSheet(last))
                return of(CellValue::ofError(kRef));
            Operand o;
            o.range = true;
            o.sheet = sheet;
            // The corners may be written in any order: "B3:A1" gives the same block as "A1:B3".
            // QRect built from two points includes both, so right and bottom are the last column
            // and row themselves.
            o.cells = QRect(QPoint(qMin(t.ref.column, last.column), qMin(t.ref.row, last.row)),
                            QPoint(qMax(t.ref.column, last.column), qMax(t.ref.row, last.row)));
            return o;
        }
        case Token::Open: {
            // The inner operand is returned as it is, so a range in brackets remains a range.
            Operand inner = comparison();
            if (take().kind != Token::Close)
                m_bad = true;
            return inner;
        }
        case Token::Function:
            return call(t.text);
        default:
            m_bad = true;
            return of(CellValue::ofError(kName));
        }
    }

    Operand call(const QString &Name)
    {
        // Certain to be "(", because tokenize makes a Function token only in front of one.
        take(); // "("
        std::vector<Operand> args;
        if (peek().kind != Token::Close) {
            for (;;) {
                // Arguments stay operands here, and apply decides whether each is read as one
                // value or as a range. Computed arguments are evaluated at once, even in the IF
                // branch that is not chosen, but an error there is simply not returned.
                args.push_back(comparison());
                if (peek().kind != Token::Comma)
                    break;
                take();
            }
        }
        if (take().kind != Token::Close) {
            m_bad = true;
            return of(CellValue::ofError(kName));
        }
        return of(apply(Name, args));
    }

    // The numbers of the arguments as SUM and its kin take them: in a
    // range only number cells, a direct value converted; false with the
    // error in Error when an error is met. Counting, a value that is no
    // number is passed over rather than an error.
    bool numbersOf(const std::vector<Operand> &Args, std::vector<double> &Out, CellValue &Error, bool Counting)
    {
        for (const Operand &a : Args) {
            if (a.range) {
                const WorkbookSheet &sheet = m_eval.m_book.sheet(a.sheet);
                // Cuts the range to the rows and columns the sheet has, so "A1:A100000" on a sheet
                // with 3 rows visits 3 cells. On an empty sheet the limit is -1 and the loops do
                // not run.
                const int lastRow = qMin(a.cells.bottom(), sheet.rowCount() - 1);
                const int lastColumn = qMin(a.cells.right(), sheet.columnCount() - 1);
                for (int r = a.cells.top(); r <= lastRow; ++r)
                    for (int c = a.cells.left(); c <= lastColumn; ++c) {
                        const CellValue v = m_eval.value(a.sheet, r, c);
                        // Texts, booleans and empty cells inside a range are skipped, unlike
                        // direct arguments: SUM(TRUE) is 1, but a referenced cell holding TRUE
                        // adds nothing.
                        if (v.type == CellValue::Number)
                            Out.push_back(v.number);
                        else if (v.isError() && !Counting) {
                            Error = v;
                            return false;
                        }
                    }
                continue;
            }
            // A direct text counts if it converts: COUNT("5") is 1 and COUNT("x") is 0, while
            // SUM("x") is #VALUE!.
            const CellValue v = numberOf(a.value);
            if (v.isError()) {
                if (Counting)
                    continue;
                Error = v;
                return false;
            }
            Out.push_back(v.number);
        }
        return true;
    }

    CellValue apply(const QString &Name, const std::vector<Operand> &Args)
    {
        if (Name == QLatin1String("IF")) {
            if (Args.size() < 2 || Args.size() > 3)
                return CellValue::ofError(kValue);
            const CellValue c = scalar(Args[0]);
            bool yes;
            if (c.isError())
                return c;
            // As a condition, a text is accepted only when it spells TRUE or FALSE in any letter
            // case. "1" as a text gives #VALUE!.
            if (c.type == CellValue::Text) {
                if (c.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                    yes = true;
                else if (c.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                    yes = false;
                else
                    return CellValue::ofError(kValue);
            } else {
                yes = c.number != 0;
            }
            if (yes)
                return scalar(Args[1]);
            // Without a third argument, a false condition yields FALSE itself.
            return Args.size() == 3 ? scalar(Args[2]) : CellValue::ofBoolean(false);
        }
        if (Name == QLatin1String("ROUND")) {
            if (Args.size() != 2)
                return CellValue::ofError(kValue);
            const CellValue x = numberOf(scalar(Args[0]));
            const CellValue d = numberOf(scalar(Args[1]));
            if (x.isError() || d.isError())
                return x.isError() ? x : d;
            // Negative digits round left of the point: ROUND(1234,-2) scales by 0.01 to 12.34,
            // rounds to 12 and divides back to 1200.
            const int digits = int(std::trunc(d.number));
            const double scale = std::pow(10.0, digits);
            // Through 15 significant digits first, so that 2.675 (held as
            // 2.67499999…) rounds as written, away from zero.
            const double scaled = QString::number(x.number * scale, 'g', 15).toDouble();
            return finite(std::round(scaled) / scale);
        }
        const bool counting = Name == QLatin1String("COUNT");
        // Unknown functions are turned away before any range is read.
        if (!counting && Name != QLatin1String("SUM") && Name != QLatin1String("AVERAGE") && Name != QLatin1String("MIN")
            && Name != QLatin1String("MAX"))
            return CellValue::ofError(kName);
        std::vector<double> numbers;
        CellValue error;
        if (!numbersOf(Args, numbers, error, counting))
            return error;
        if (counting)
            return CellValue::ofNumber(double(numbers.size()));
        double sum = 0;
        for (double v : numbers)
            sum += v;
        if (Name == QLatin1String("SUM"))
            return finite(sum);
        // With no numbers there is nothing to divide by, so AVERAGE gives #DIV/0!, while SUM, MIN
        // and MAX give 0.
        if (Name == QLatin1String("AVERAGE"))
            return numbers.empty() ? CellValue::ofError(kDiv0) : finite(sum / double(numbers.size()));
        if (numbers.empty())
            return CellValue::ofNumber(0);
        double best = numbers.front();
        for (double v : numbers)
            best = Name == QLatin1String("MIN") ? qMin(best, v) : qMax(best, v);
        return CellValue::ofNumber(best);
    }

    FormulaEvaluator &m_eval;
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    int m_sheet;
    // Set on bad syntax and never cleared. Parsing carries on to unwind normally, and run then
    // replaces the result with #NAME?, so the values returned after setting it do not matter.
    bool m_bad = false;
};

// Gives a cell's value, computing a formula on first use and keeping the result in m_cache. Later
// reads return the kept value, even if the cell has changed since, for as long as the entry stays
// there. Dates come back as plain numbers.
CellValue FormulaEvaluator::value(int Sheet, int Row, int Column)
{
    if (Sheet < 0 || Sheet >= m_book.sheetCount())
        return CellValue::ofError(kRef);
    const WorkbookCell *cell = m_book.sheet(Sheet).cell(Row, Column);
    if (!cell || !cell->holds())
        return CellValue();
    switch (cell->kind) {
    case CellKind::Number:
    case CellKind::DateTime:
        return CellValue::ofNumber(cell->number);
    case CellKind::Text:
        return CellValue::ofText(cell->text);
    case CellKind::Formula:
        break;
    }
    // Packs the position into one number: column in the low 16 bits, row in the 24 bits above,
    // sheet from bit 40. Rows and columns must fit those widths, or two cells would share a key.
    const quint64 key = (quint64(Sheet) << 40) | (quint64(Row) << 16) | quint64(Column);
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return *it;
    // A cell that depends on itself has no value.
    if (m_working.contains(key))
        return CellValue::ofError(kRef);
    // Marked before evaluating, so a reference that leads back here is noticed instead of
    // recursing without end. With A1 "=B1" and B1 "=A1", asking for A1 reaches A1 again, which
    // gives #REF!, and both cells keep that value.
    m_working.insert(key);
    const CellValue v = evaluate(cell->formula, Sheet, Row, Column);
    m_working.remove(key);
    m_cache.insert(key, v);
    return v;
}

// The leading "=" is optional. Row and Column place the formula for relative R1C1 references, and
// Sheet is used for references that name none. The result is not cached here; only value does
// that.
CellValue FormulaEvaluator::evaluate(const QString &Formula, int Sheet, int Row, int Column)
{
    const QString body = Formula.startsWith(QLatin1Char('=')) ? Formula.mid(1) : Formula;
    return FormulaParser(*this, tokenize(body, Row, Column), Sheet, Row, Column).run();
}

namespace {

// Writes the sheet prefix in a form tokenize reads back: My Sheet becomes 'My Sheet'! and It's
// becomes 'It''s'!. A reference without a sheet gets no prefix.
QString quotedSheet(const QString &Sheet)
{
    if (Sheet.isEmpty())
        return QString();
    bool plain = true;
    for (QChar c : Sheet)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    return plain ? Sheet + QLatin1Char('!') : QLatin1Char('\'') + QString(Sheet).replace(QLatin1Char('\''), QLatin1String("''")) + QStringLiteral("'!");
}

// Rewrites only the references written in the other style. Spaces, texts, operators and even
// unreadable parts are copied as they stand, so the formula need not be valid. Text without a
// leading "=" is no formula and comes back unchanged.
QString convertReferences(const QString &Formula, int Row, int Column, bool ToR1C1)
{
    if (!Formula.startsWith(QLatin1Char('=')))
        return Formula;
    const QString body = Formula.mid(1);
    const std::vector<Token> tokens = tokenize(body, Row, Column);
    QString out = QStringLiteral("=");
    qsizetype at = 0;
    for (const Token &t : tokens) {
        // Skipped tokens do not move at, so their text is copied with the next piece or by the
        // final append.
        if (t.kind != Token::Ref || t.r1c1 == ToR1C1)
            continue;
        out += body.mid(at, t.start - at);
        const Reference &r = t.ref;
        QString text;
        if (ToR1C1) {
            // Absolute parts are written as positions from 1, relative ones as a distance, and no
            // distance as the bare letter. From C3, "$B$2" becomes "R2C2" and "B2" becomes
            // "R[-1]C[-1]".
            auto part = [](QChar Letter, int Value, int Here, bool Absolute) {
                if (Absolute)
                    return QString(Letter) + QString::number(Value + 1);
                if (Value == Here)
                    return QString(Letter);
                return QString(Letter) + QLatin1Char('[') + QString::number(Value - Here) + QLatin1Char(']');
            };
            text = part(QLatin1Char('R'), r.row, Row, r.absRow) + part(QLatin1Char('C'), r.column, Column, r.absColumn);
        } else {
            text = (r.absColumn ? QStringLiteral("$") : QString()) + columnLetters(qMax(0, r.column))
                   + (r.absRow ? QStringLiteral("$") : QString()) + QString::number(qMax(0, r.row) + 1);
        }
        out += quotedSheet(r.sheet) + text;
        at = t.start + t.length;
    }
    out += body.mid(at);
    return out;
}

} // namespace

// Row and Column are the formula's own cell, counted from 0. In R1C1 form, formulas that refer to
// the same relative place read alike: "=A1" in B1 and "=A2" in B2 are both "=RC[-1]".
QString formulaToR1C1(const QString &Formula, int Row, int Column) { return convertReferences(Formula, Row, Column, true); }
QString formulaToA1(const QString &Formula, int Row, int Column) { return convertReferences(Formula, Row, Column, false); }

} // namespace report
