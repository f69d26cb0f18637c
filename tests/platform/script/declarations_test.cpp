// The host's declaration texts as they are written, quirks included.
#include "platform/script/declarations.h"

#include "buildpaths.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using script::ParamMode;

// What one parameter must look like after parsing. The index counts from 0 over the whole list,
// with grouped names already split, so b in "r,g,b: Integer" has index 2. The default is the
// source text, quotes included: "''" means an empty string as default, which is not the same as
// having none.
struct ParamCheck {
    int index;
    const char *name;
    ParamMode mode;
    const char *type;
    const char *defaultText;  // nullptr: not optional
};

// One declaration with what must be read from it. paramCount covers the whole list, while params
// may name just the parameters worth a closer look. An empty resultType means that no type was
// written, which can also happen for a function.
struct DeclarationCase {
    const char *text;
    const char *name;
    bool isFunction;
    const char *resultType;
    int paramCount;
    std::vector<ParamCheck> params;
};

// Kept apart from the table because it is read twice: once as a case there, and once more to check
// the mode and the optional flag of all its 28 parameters.
const char kGetSalesLinePrice[] =
    "procedure GetSalesLinePrice(PriceDate: TDateTime; CodeType: String; Customer: String;Code: String; Unit: String; "
    "Qty: double; TaxCode: string; var StdUnitPrice: double; var CustUnitPrice: double; var DiscountPercent: double; "
    "var OrderUnitPrice: double; var ExtendedNettPrice: double; var DiscountAmount: double; var OrderUnitTax: double; "
    "var ExtendedTax: double; var ExtendedTotalPrice: double; var SpecialPriceIncTax: boolean; var "
    "SpecialPriceInclTaxValue: double; PriceOverRide: boolean = False; OverRidePriceOrDiscount: String = 'Price';  "
    "LinkedCatalogueName: String = ''; POSIncTax: boolean = False; CustomPrice: boolean = False; OverridePriceLevels: "
    "boolean = False; OR_PriceLevel: String = ''; OR_RateLevel: String = ''; FXCode: String = ''; FXRate: double = 0);";

TEST(ScriptDeclarationTest, ReadsEveryQuirkOfTheRegistrationTexts)
{
    // Among the oddities accepted here are a function with no result type, a procedure with one, a
    // stray ";" before ")" or doubled between parameters, a missing space after ";", and a
    // required parameter that follows an optional one. Separators inside quotes or brackets belong
    // to the default: ',' and 'a;b)' each stay one text, and [mbYes, mbNo] stays one default. Type
    // names keep the case they are written in, so "double" and "Double" remain different strings.
    const DeclarationCase cases[] = {
        {"function SQLToStringListText(SQLStatement: String; IncludeFieldNames: Boolean = False; Delimiter: String = ',');",
         "SQLToStringListText", true, "", 3,
         {{0, "SQLStatement", ParamMode::Value, "String", nullptr},
          {1, "IncludeFieldNames", ParamMode::Value, "Boolean", "False"},
          {2, "Delimiter", ParamMode::Value, "String", "','"}}},
        {"function ImportSalesOrderXML(XML: String; FileName: String = ''; HeaderFieldMapping: String = ''; "
         "HeaderFixedFieldValues: String = ''; LineFieldMapping: String = ''; LineFixedFieldValues: String = ''; "
         "CalculatePrices: Boolean = True;): String",
         "ImportSalesOrderXML", true, "String", 7,
         {{1, "FileName", ParamMode::Value, "String", "''"}, {6, "CalculatePrices", ParamMode::Value, "Boolean", "True"}}},
        {"function TarvaneInquiry(InquiryName: String; CondValuesCommaText: String = '';): boolean", "TarvaneInquiry",
         true, "boolean", 2, {{1, "CondValuesCommaText", ParamMode::Value, "String", "''"}}},
        {"function ExportSalesInvoiceXML(OrderNumber: String; FileName: String = ''; ExportEmptyValues: Boolean = "
         "False;; MultipleOrders: Boolean = False; Delimiter: String = ','): String",
         "ExportSalesInvoiceXML", true, "String", 5,
         {{2, "ExportEmptyValues", ParamMode::Value, "Boolean", "False"},
          {3, "MultipleOrders", ParamMode::Value, "Boolean", "False"}}},
        {"function FinishQuestions", "FinishQuestions", true, "", 0, {}},
        {"function FinishQuestions;", "FinishQuestions", true, "", 0, {}},
        {"procedure WorkflowGetLayerVisible(LayerName: String): Boolean;", "WorkflowGetLayerVisible", false, "Boolean", 1,
         {{0, "LayerName", ParamMode::Value, "String", nullptr}}},
        {"function RGB(r,g,b: Integer): Integer", "RGB", true, "Integer", 3,
         {{0, "r", ParamMode::Value, "Integer", nullptr}, {2, "b", ParamMode::Value, "Integer", nullptr}}},
        {"function Abort: Boolean", "Abort", true, "Boolean", 0, {}},
        {"function AskQuestionNumericRange(Question: String; QuestionType: String; FullExplanation: String = ''; "
         "MinValue: Double; MaxValue: Double; NumberInc: double = 0; DefaultValue: Variant = null): Variant",
         "AskQuestionNumericRange", true, "Variant", 7,
         {{3, "MinValue", ParamMode::Value, "Double", nullptr},
          {5, "NumberInc", ParamMode::Value, "double", "0"},
          {6, "DefaultValue", ParamMode::Value, "Variant", "null"}}},
        {"function ReadComPort(Port: String = 'COM1';TimeoutSeconds: Integer = 5; EndOfDataChar: String = '13'; "
         "Baudrate: Integer = 9600; Mode: String = 'Single'): String",
         "ReadComPort", true, "String", 5,
         {{0, "Port", ParamMode::Value, "String", "'COM1'"},
          {1, "TimeoutSeconds", ParamMode::Value, "Integer", "5"},
          {4, "Mode", ParamMode::Value, "String", "'Single'"}}},
        {"function DecimalHoursBetween(ANow,AThen: TDateTime): double;", "DecimalHoursBetween", true, "double", 2,
         {{1, "AThen", ParamMode::Value, "TDateTime", nullptr}}},
        // Defaults of every form, and a const group.
        {"function SendStringToPort(Port: String = 'COM1'; Offset: Integer = -1; Scale: double = 2.5; Query: "
         "TpFIBQuery = nil; Buttons: TMsgDlgButtons = [mbYes, mbNo]; const Text: string = 'a;b)'): boolean",
         "SendStringToPort", true, "boolean", 6,
         {{0, "Port", ParamMode::Value, "String", "'COM1'"},
          {1, "Offset", ParamMode::Value, "Integer", "-1"},
          {2, "Scale", ParamMode::Value, "double", "2.5"},
          {3, "Query", ParamMode::Value, "TpFIBQuery", "nil"},
          {4, "Buttons", ParamMode::Value, "TMsgDlgButtons", "[mbYes, mbNo]"},
          {5, "Text", ParamMode::Const, "string", "'a;b)'"}}},
        {"function ShowWaiting(Show: Boolean =True): Boolean", "ShowWaiting", true, "Boolean", 1,
         {{0, "Show", ParamMode::Value, "Boolean", "True"}}},
        {kGetSalesLinePrice, "GetSalesLinePrice", false, "", 28,
         {{0, "PriceDate", ParamMode::Value, "TDateTime", nullptr},
          {4, "Unit", ParamMode::Value, "String", nullptr},
          {6, "TaxCode", ParamMode::Value, "string", nullptr},
          {7, "StdUnitPrice", ParamMode::Var, "double", nullptr},
          {16, "SpecialPriceIncTax", ParamMode::Var, "boolean", nullptr},
          {17, "SpecialPriceInclTaxValue", ParamMode::Var, "double", nullptr},
          {18, "PriceOverRide", ParamMode::Value, "boolean", "False"},
          {19, "OverRidePriceOrDiscount", ParamMode::Value, "String", "'Price'"},
          {27, "FXRate", ParamMode::Value, "double", "0"}}},
        // Groups parted by "," after a type, as two file functions were
        // always written.
        {"function CopyFile(SourceFile: String, DestinationFile: String, OverwriteIfExists: Boolean): Boolean",
         "CopyFile", true, "Boolean", 3,
         {{0, "SourceFile", ParamMode::Value, "String", nullptr},
          {1, "DestinationFile", ParamMode::Value, "String", nullptr},
          {2, "OverwriteIfExists", ParamMode::Value, "Boolean", nullptr}}},
        {"function F(A: Integer = 1, B: String = 'x,y')", "F", true, "", 2,
         {{0, "A", ParamMode::Value, "Integer", "1"}, {1, "B", ParamMode::Value, "String", "'x,y'"}}},
    };
    // All cases go through the same checks. The two traces, the declaration's text and then the
    // parameter's name, tell which entry a failed comparison belongs to, as the line number alone
    // would be the same for all.
    for (const DeclarationCase &c : cases) {
        SCOPED_TRACE(c.text);
        const script::Declaration d = script::parseDeclaration(QString::fromUtf8(c.text));
        EXPECT_EQ(d.name, QString::fromUtf8(c.name));
        EXPECT_EQ(d.isFunction, c.isFunction);
        EXPECT_EQ(d.resultType, QString::fromUtf8(c.resultType));
        // Fatal, because the loop below reaches parameters by index. With a shorter list, at()
        // would throw and hide the real difference, which is the count.
        ASSERT_EQ(int(d.params.size()), c.paramCount);
        for (const ParamCheck &p : c.params) {
            SCOPED_TRACE(p.name);
            const script::DeclaredParam &param = d.params.at(std::size_t(p.index));
            EXPECT_EQ(param.name, QString::fromUtf8(p.name));
            EXPECT_EQ(param.mode, p.mode);
            EXPECT_EQ(param.type, QString::fromUtf8(p.type));
            // The flag and the text are checked separately. A parameter without a default must be
            // marked as not optional and must also leave defaultText empty.
            EXPECT_EQ(param.optional, p.defaultText != nullptr);
            EXPECT_EQ(param.defaultText, p.defaultText ? QString::fromUtf8(p.defaultText) : QString());
        }
    }

    // The price routine: eleven var parameters, the 8th to the 18th, and
    // the last ten optional.
    const script::Declaration price = script::parseDeclaration(QString::fromUtf8(kGetSalesLinePrice));
    // Indexes count from 0 here, so the 8th to the 18th parameter are 7 to 17, which makes eleven,
    // and 18 to 27 are the last ten. The table above has already checked that there are 28.
    for (std::size_t i = 0; i < price.params.size(); ++i) {
        EXPECT_EQ(price.params[i].mode == ParamMode::Var, i >= 7 && i <= 17) << i;
        EXPECT_EQ(price.params[i].optional, i >= 18) << i;
    }
}

TEST(ScriptDeclarationTest, RefusesWhatItCannotRead)
{
    // Each text lacks or adds one thing: an open parenthesis or quote that is never closed, no
    // keyword, no name, no ":", no type or default where one is announced, or words after the end.
    // "A, B: String = ''" is refused because a default may stand only with a single name, although
    // a group without a default is accepted.
    const char *const texts[] = {
        "function Broken(A: String",
        "",
        "Broken(A: String)",
        "function",
        "function (A: String)",
        "function F(A String)",
        "function F(A: )",
        "function F(A: String = )",
        "function F(A, B: String = '')",
        "function F(A: String) extra",
        "function F(A: String = 'open)",
        "function F(A: String): ",
    };
    for (const char *text : texts) {
        // Written out as try and catch, because the message is compared as well as the type. It
        // must repeat the declaration exactly as it was given, and for the empty text it ends
        // right after the colon and space.
        try {
            script::parseDeclaration(QString::fromUtf8(text));
            // Does not end the test, so the remaining texts are still tried after one was wrongly
            // read.
            ADD_FAILURE() << "read: " << text;
        } catch (const script::DeclarationError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid declaration: ") + QString::fromUtf8(text));
        }
    }
}

// Every declaration the host registers is read, with the name it is
// written under and a parameter for every name before a ":".
TEST(ScriptDeclarationTest, ReadsEveryRegisteredDeclaration)
{
    QFile file(buildpaths::sourceDir() + QStringLiteral("/tests/platform/script/registrations.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards against a file that was emptied or cut short, with which the loop below would pass
    // after checking little or nothing.
    ASSERT_GT(lines.size(), 300);
    // Takes the keyword and the name straight from the line, without the parser, so that the
    // parser is compared with a second reading. Both keywords must be in lower case at the very
    // start of the line.
    static const QRegularExpression head(QStringLiteral("^(function|procedure) ([A-Za-z_0-9]+)"));
    // Matches the run of letters, digits, commas and spaces before a ":". For "r,g,b: Integer"
    // that is "r,g,b", which counts as three names. For "var Price: double" it is "var Price",
    // which counts as one, since names are split at commas and not at spaces.
    static const QRegularExpression paramNames(QStringLiteral("([A-Za-z_0-9, ]+):"));
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        const auto match = head.match(line);
        ASSERT_TRUE(match.hasMatch());
        script::Declaration d;
        // The result is assigned to a variable declared outside the macro, because the macro puts
        // its statement in a block of its own and the checks below still need d.
        ASSERT_NO_THROW(d = script::parseDeclaration(line));
        EXPECT_EQ(d.name, match.captured(2));
        EXPECT_EQ(d.isFunction, match.captured(1) == QStringLiteral("function"));
        // Names before each ":" inside the parentheses, counted from the
        // text itself (no default in these texts holds a colon).
        const qsizetype open = line.indexOf(QLatin1Char('('));
        int expected = 0;
        // A declaration without parentheses has no parameters, so expected stays 0.
        if (open >= 0) {
            // Runs from the first "(" to the last ")", so a ")" within a default does not end it
            // early. In "function RGB(r,g,b: Integer): Integer" they stand at 12 and 27, which
            // leaves 27 - 12 - 1 = 14 characters.
            const QString inside = line.mid(open + 1, line.lastIndexOf(QLatin1Char(')')) - open - 1);
            // Empty parts, as left by a doubled or a closing ";", are dropped. Only the first
            // match in a part is counted, so the count relies on parameters of different types
            // being parted by ";" in this file.
            for (const QString &part : inside.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const auto names = paramNames.match(part);
                if (names.hasMatch())
                    expected += int(names.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
            }
        }
        EXPECT_EQ(int(d.params.size()), expected);
    }
}

} // namespace
