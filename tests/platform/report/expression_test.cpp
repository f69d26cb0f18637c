// Expressions: operators, built-in functions, formats, exact decimals,
// host functions with defaults and host values.
#include "platform/db/decimal.h"
#include "platform/report/engine.h"
#include "platform/report/expression.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace report;

namespace {

// Field lookups compare the set and field names exactly in upper case, so the case "md_.amount *
// 3" passes only if names reach this class already upper-cased. Whatever is not listed throws, so
// a mistyped name fails its case instead of passing as null.
class Context : public EvalContext {
public:
    QVariant fieldValue(const QString &set, const QString &field) override
    {
        // The unscaled number comes first, then its count of decimals: 125 with 2 is 1.25, which
        // is why "-MD_.AMOUNT" expects "-1.25".
        if (set == QLatin1String("MD_") && field == QLatin1String("AMOUNT"))
            return QVariant::fromValue(db::Decimal(125, 2));
        if (set == QLatin1String("MD_") && field == QLatin1String("UNIT PRICE"))
            return QVariant::fromValue(db::Decimal(10, 1));
        // An invalid QVariant plays the null field: it prints as empty text and adds nothing when
        // joined, so NOTE + 'x' gives "x".
        if (set == QLatin1String("MD_") && field == QLatin1String("NOTE"))
            return QVariant();
        if (set == QLatin1String("MD_") && field == QLatin1String("DAY"))
            return QDate(2026, 3, 7);
        throw ExpressionError(QStringLiteral("no field %1").arg(field));
    }
    QVariant nameValue(const QString &name) override
    {
        // Page is 3, so IIF(Page > 2, 'late', 'early') takes its first branch.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return 3;
        throw ExpressionError(QStringLiteral("unknown name %1").arg(name));
    }
    QVariant aggregateValue(int) override { return {}; }
    // Reached for a function the evaluator has no answer for itself, such as NoSuch(1); the name
    // is repeated as given because the error case looks for it in the message.
    QVariant callFunction(const QString &name, const QVariantList &) override
    {
        throw ExpressionError(QStringLiteral("unknown function %1").arg(name));
    }
};

// Parsing and evaluation can both throw ExpressionError, and neither is caught here, so the error
// test sees both kinds through this one helper.
QString evalText(const QString &text)
{
    Context c;
    return valueText(Expression::parse(text)->evaluate(c));
}

} // namespace

TEST(ExpressionTest, OperatorsFunctionsAndFormats)
{
    db::Decimal::registerMetaType();
    // Several cases pin down arithmetic that binary doubles get wrong: there 0.1 + 0.2 is not
    // equal to 0.3, and 1.005 lies just below its written value and would round to 1.00. Halves
    // round away from zero (2.5 to 3, -2.5 to -3). Copy counts from 1, so 2, 3 takes the second to
    // fourth letters of 'Tarvane', "arv".
    const QList<std::pair<const char *, const char *>> cases = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2.5"},
        {"7 div 2", "3"},
        {"7 mod 2", "1"},
        {"-MD_.AMOUNT", "-1.25"},
        {"md_.amount * 3", "3.75"},
        {"MD_.\"UNIT PRICE\" + 0.05", "1.05"},
        {"0.1 + 0.2 = 0.3", "True"},
        {"'a' + 'b' + 1", "ab1"},
        {"MD_.NOTE + 'x'", "x"},
        {"MD_.NOTE", ""},
        {"not (1 > 2) and (2 >= 2) or False", "True"},
        {"'abc' < 'abd'", "True"},
        {"1 <> 1", "False"},
        {"IIF(Page > 2, 'late', 'early')", "late"},
        {"Trim('  x  ')", "x"},
        {"UpperCase('ab') + LowerCase('CD')", "ABcd"},
        {"Copy('Tarvane', 2, 3)", "arv"},
        {"Length('four')", "4"},
        {"Round(2.5)", "3"},
        {"Round(-2.5)", "-3"},
        {"Round(1.005, 2)", "1.01"},
        {"FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89"},
        {"FormatFloat('0.000', 2)", "2.000"},
        {"FormatFloat('#,##0.##', 1000.5)", "1,000.5"},
        {"FormatFloat('$#,##0.00', -1234.5)", "-$1,234.50"},
        {"FormatDateTime('dd/mm/yyyy', MD_.DAY)", "07/03/2026"},
        {"FormatDateTime('d mmm yy', MD_.DAY)", "7 Mar 26"},
        {"DateToStr(MD_.DAY)", "07/03/2026"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(evalText(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

TEST(ExpressionTest, ErrorsSaySo)
{
    // The second text is a fragment the message must contain, not the whole message, so wording
    // around it may change.
    const QList<std::pair<const char *, const char *>> cases = {
        {"1 +", "missing"},
        {"'open", "closing quote"},
        {"(1", "\")\" missing"},
        {"1 / 0", "division by zero"},
        {"Nothing", "unknown name Nothing"},
        {"NoSuch(1)", "unknown function NoSuch"},
        {"Copy('a')", "Copy takes 3 values"},
    };
    for (const auto &[text, expected] : cases) {
        // An expression that evaluates without an error is itself the failure; ADD_FAILURE records
        // it and lets the remaining cases run.
        try {
            evalText(QString::fromLatin1(text));
            ADD_FAILURE() << text << " did not fail";
        } catch (const ExpressionError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(expected))) << text << ": " << e.message().toStdString();
        }
    }
    // The opening bracket is never closed, and parse itself must refuse that, before any value is
    // asked for.
    EXPECT_THROW(TextTemplate::parse(QStringLiteral("Total [Sum(MD_.AMOUNT)")), ExpressionError);
    // A doubled "[[" stands for one literal "[", and a "]" outside an expression is ordinary text.
    // The first part therefore runs up to the real expression: "[literal] and ".
    const auto t = TextTemplate::parse(QStringLiteral("[[literal] and [Page]"));
    Context c;
    EXPECT_EQ(t->parts()[0].literal, QStringLiteral("[literal] and "));
}

// The host's declarations as the designer shows them; missing arguments
// take their defaults; the host answers names the engine does not know,
// before a variable's own value; a declared function without a handler
// says it is not available.
TEST(ExpressionTest, HostFunctionsAndValues)
{
    const auto f = FunctionDeclaration::parse(QStringLiteral(
        "function RunSystemAction(Category: String; SystemAction: String; KeyField: String = ''; KeyValue: String = ''; "
        "TabIndex: Integer = 0): Boolean"));
    EXPECT_TRUE(f.isFunction);
    EXPECT_EQ(f.name, QStringLiteral("RunSystemAction"));
    EXPECT_EQ(f.resultType, QStringLiteral("Boolean"));
    ASSERT_EQ(f.parameters.size(), 5);
    // Two arguments are given and three are filled in from the defaults: '' twice as an empty
    // string and 0 as an integer, not as the text "0".
    EXPECT_EQ(f.complete({QStringLiteral("Sales"), QStringLiteral("Orders")}),
              (QVariantList{QStringLiteral("Sales"), QStringLiteral("Orders"), QString(), QString(), qint64(0)}));
    // SystemAction has no default, so one argument is too few and must throw rather than be filled
    // with null.
    EXPECT_THROW(f.complete({QStringLiteral("Sales")}), ExpressionError);
    // The semicolon at the end is accepted, and the default is kept as the text "4" in the
    // declaration.
    const auto qr = FunctionDeclaration::parse(
        QStringLiteral("procedure GenerateQRCode(Text: String; PictureViewName: String; BorderWidth: Integer = 4);"));
    EXPECT_FALSE(qr.isFunction);
    EXPECT_EQ(qr.parameters[2].defaultText, QStringLiteral("4"));
    EXPECT_FALSE(FunctionDeclaration::parse(QStringLiteral("procedure Terminate")).isFunction);
    EXPECT_THROW(FunctionDeclaration::parse(QStringLiteral("function Broken(")), ExpressionError);

    Layout layout;
    ReportPage page;
    page.title.height = 10;
    // Four expressions take different routes: a host function, a host value, a variable's own
    // expression and a second host function. The bars between them show in the result which one
    // went wrong.
    page.title.objects.append(reporttest::text(QStringLiteral("T1"), 0, 0, 100, 5,
                                               QStringLiteral("[GetSQLResult('select 1')]|[REGION]|[DOUBLED]|[URLEncode('a b')]")));
    layout.pages.append(page);
    // The variable's own value is True, so "North" in the final text proves that the host was
    // asked first.
    layout.addVariable(QStringLiteral(" Custom"), QStringLiteral("REGION"), QStringLiteral("True"));
    layout.addVariable(QStringLiteral("Sums"), QStringLiteral("DOUBLED"), QStringLiteral("21 * 2"));
    ReportEngine engine(layout);
    engine.declareFunction(QStringLiteral("function GetSQLResult(SQLStatement: String): String"), QStringLiteral("Advanced"));
    engine.declareFunction(QStringLiteral("function URLEncode(ASrc: string): string;"), QStringLiteral("Advanced"));
    QString error;
    // No handler is set yet, so this run must fail at the first function of the text. The same
    // engine is used again below, so a failed run must leave it usable.
    EXPECT_FALSE(engine.prepare(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("GetSQLResult is not available yet"))) << error.toStdString();
    QStringList calls;
    // Names arrive here upper-cased whatever the declaration's spelling, as the recorded calls
    // show; a handler comparing names must allow for that.
    engine.setFunctionHandler([&](const QString &name, const QVariantList &args) {
        calls << name + QLatin1Char(':') + args.value(0).toString();
        return QVariant(QStringLiteral("R"));
    });
    // Returning false declines the name and leaves the value alone: DOUBLED then falls back to its
    // expression, 21 * 2, and prints 42.
    engine.setValueHandler([](const QString &name, QVariant *value) {
        if (name != QLatin1String("REGION"))
            return false;
        *value = QStringLiteral("North");
        return true;
    });
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    EXPECT_EQ(engine.prepared().pages[0].items[0].lines.join(QString()), QStringLiteral("R|North|42|R"));
    // Exact equality also proves that each function was called once, in the order of the text.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("GETSQLRESULT:select 1"), QStringLiteral("URLENCODE:a b")}));
    EXPECT_EQ(engine.declaredFunctions()[0].category, QStringLiteral("Advanced"));
}
