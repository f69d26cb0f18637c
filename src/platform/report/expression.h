#pragma once
// Report expressions: dataset fields (MD_.AMOUNT, DD_1."UNIT PRICE"),
// variables, Page / TotalPages / Line / Date / Time, numbers and texts,
// arithmetic, comparisons, and / or / not, the built-in functions and
// aggregates, and functions the host declares. Parsed once, evaluated per
// row against an EvalContext. Exact numbers stay db::Decimal.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace report {

struct ExprNode;

enum class AggregateKind { Sum, Count, Min, Max, Avg };

// What an expression reads while it is evaluated. Throws ExpressionError
// (or any std::exception) to fail the evaluation.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // A field of a dataset by name (any letter case); throws when the
    // dataset or field is unknown.
    virtual QVariant fieldValue(const QString &dataSet, const QString &field) = 0;
    // A name that is no field: built-in values, variables, the host's
    // answer; throws when nobody knows it.
    virtual QVariant nameValue(const QString &name) = 0;
    // The aggregate of the given slot (see Expression::aggregates).
    virtual QVariant aggregateValue(int slot) = 0;
    // A function that is not built in: the host's declared functions.
    virtual QVariant callFunction(const QString &name, const QVariantList &args) = 0;
};

class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// An aggregate inside an expression: its kind, its argument (null for
// Count()), and the slot its value is asked for by.
struct AggregateRef {
    AggregateKind kind;
    const ExprNode *argument;
    int *slot;
};

class Expression {
public:
    Expression();
    ~Expression();
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    // Throws ExpressionError with the position on bad syntax.
    static std::unique_ptr<Expression> parse(const QString &text);
    const QString &text() const { return m_text; }
    QVariant evaluate(EvalContext &context) const;
    // The aggregates, to be given slots by the engine (all -1 at first).
    QVector<AggregateRef> aggregates() const;
    // Evaluates an aggregate's argument (a node from aggregates()).
    static QVariant evaluateNode(const ExprNode *node, EvalContext &context);
    // The datasets the expression reads fields of, upper case.
    QStringList dataSets() const;
    // True when the whole expression is one field ("MD_.ORDERDATE"), with
    // its dataset and field names.
    bool isField(QString *dataSet, QString *field) const;

private:
    QString m_text;
    std::unique_ptr<ExprNode> m_root;
};

// A text with [expression] parts ("Page [Page] of [TotalPages]"). A text
// without brackets is literal; "[[" stands for a literal "[".
class TextTemplate {
public:
    static std::unique_ptr<TextTemplate> parse(const QString &text);
    bool isLiteral() const { return m_parts.size() <= 1 && (m_parts.empty() || !m_parts[0].expression); }
    // The only expression when the text is exactly "[expression]" (its
    // value keeps its type, for formats and numeric cells); nullptr otherwise.
    const Expression *single() const;
    struct Part {
        QString literal;
        std::unique_ptr<Expression> expression;
    };
    const std::vector<Part> &parts() const { return m_parts; }

private:
    std::vector<Part> m_parts;
};

// Values.
bool isNull(const QVariant &v);
// The text of a value as a report shows it with no format: a null is
// empty, exact numbers with their decimals, dates as dd/MM/yyyy.
QString valueText(const QVariant &v);
bool valueBool(const QVariant &v);
bool isNumber(const QVariant &v);
// Formats by the pattern: numbers "#,##0.00" (exactly for Decimal), dates
// and times "dd/mm/yyyy hh:nn:ss".
QString formatNumber(const QString &pattern, const QVariant &v);
QString formatDateTime(const QString &pattern, const QVariant &v);
// Equal or ordered values (numbers by value, texts by text); -1, 0, 1.
int compareValues(const QVariant &a, const QVariant &b);

// A function the host declares by its declaration text:
// "function GetSQLResult(SQLStatement: String): String",
// "procedure Terminate", defaults as "KeyField: String = ''".
struct FunctionDeclaration {
    QString declaration;
    QString category;
    QString description;
    QString name;
    bool isFunction = false;
    QString resultType;
    struct Parameter {
        QString name;
        QString type;
        QString defaultText;   // the default's source text; blank: required
        bool hasDefault = false;
    };
    QVector<Parameter> parameters;
    // Throws ExpressionError on a declaration that does not read.
    static FunctionDeclaration parse(const QString &declaration);
    // The arguments completed with defaults; throws on too few or many.
    QVariantList complete(const QVariantList &args) const;
};

} // namespace report
