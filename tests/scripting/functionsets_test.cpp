// The two sets the script host registers, walked on a real host: the
// custom-product set holds exactly its functions and objects with their
// own texts where they differ, the general set everything else of the
// library and nothing of a line's bill, and the price functions are served
// in both.
#include "scripttest.h"

#include "platform/script/engine.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/host/dmscripter.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The functions a custom product's rules script is given, as the product's
// documentation lists them.
const QStringList &customProductNames()
{
    // Adjacent literals join into one string before the split on single spaces, so each piece but
    // the last must end in exactly one space. Without it two names fuse, as
    // "InsertBOMHeaderInsertBOMProperty", and a doubled space yields an empty name. The static
    // list is built on the first call and then shared, which also keeps the returned reference
    // valid.
    static const QStringList names = QStringLiteral(
        "AskQuestion AskMandatoryQuestion AskQuestionWithCheckList AskQuestionWithDBCheckList "
        "AskQuestionWithLookup AskMandatoryQuestionWithLookup AskQuestionWithUserDefinedLookup "
        "AskQuestionNumericRange FinishQuestions "
        "GetCost GetStdSellPrice GetCustomerSellPrice GetStdBuyPrice GetStringFromTable GetBooleanFromTable "
        "GetIntegerFromTable GetDoubleFromTable GetDateFromTable GetSQLResult SQLToStringListText ExecuteSQL "
        "InsertBOMStep InsertBOMResource InsertBOMLine InsertBOMHeader InsertBOMProperty SetBOMSetupDuration "
        "SetBOMRunDuration SetBOMInstructions SetBOMLeadTime InsertSOLine InsertOrderLine "
        "RoundToDecimalPrecision InsertRecord SaveValueToStore GetValueFromStore ClearValueStore "
        "SetScreenParameter GetGenerator ReplaceText DBValueExists ParseString RefreshJobCalendar "
        "RefreshAssignmentBoard GridFilteredRecords CloseScreen ShowProgress UpdateProgress "
        "UpdateProgressCaption EndProgress ShowWaiting "
        "InsertJob InsertSalesOrder InsertPurchaseOrder InsertAssembly InsertJobOrderLine InsertSalesOrderLine "
        "InsertPurchaseOrderLine InsertAssemblyLine InsertAssemblyStep InsertAssemblyOutput "
        "InsertTimesheetHeader InsertTimesheetLine "
        "RunSystemAction Run DisplayData ExportData Abort GetCompanyName CopyFile MoveFile DeleteFile RenameFile "
        "ConvertToUniversalTime GetComputerName GetCurrencyFormat FormatCurr SketchPadToFile SketchPadToDB "
        "LoadSpreadSheet SaveSpreadSheet SSGetCellText SSSetCellText SSGetColumnCount SSGetContentColumnCount "
        "SSGetRowCount SSGetContentRowCount ReceiveEmail ReceiveIMAPEmail GetEmailMessage "
        "GetEmailAttachmentCount SendEmailMessage SendEmailMessageExternal SendFileFTP DownloadFileFTP FTPList "
        "DeleteFileFTP "
        "GetWorkflowObject GetWorkflowObjectText SetWorkflowObjectText SetWorkflowObjectColour "
        "SetWorkflowObjectGradientColour SetWorkflowObjectVisible SetWorkflowObjectHint "
        "WorkflowObjectLoadPicture SetWorkflowObjectTransparency WorkflowChangeScheme WorkflowActiveScheme "
        "GetWorkflowObjectTag SetWorkflowObjectTag WorkflowSetLayerVisible WorkflowGetLayerVisible "
        "TarvaneReport TarvaneAnalysis TarvaneChart TarvanePivot AddContactsToOutlook CreateDir "
        "DirectoryExists GetFileList FileExists ExtractFileName MessageDlg ShowMessage PrinterNames")
        .split(QLatin1Char(' '));
    return names;
}

// The functions that write a line's bill. All eleven also stand in customProductNames(), and the
// general set test uses them twice: as names that must be absent there, and as the exceptions when
// it looks for the remaining rules functions.
const QStringList &billNames()
{
    static const QStringList names = QStringLiteral(
        "InsertBOMHeader InsertBOMStep InsertBOMResource InsertBOMLine InsertBOMProperty SetBOMSetupDuration "
        "SetBOMRunDuration SetBOMInstructions SetBOMLeadTime InsertOrderLine InsertSOLine")
        .split(QLatin1Char(' '));
    return names;
}

// What an engine was given: each function's declaration by name, in order.
struct Registered {
    // A list rather than a set, so that a name registered twice still counts twice and positions
    // can be compared.
    QStringList names;
    // Keyed by the exact declared name. A name registered twice keeps only its last text, and
    // value() on an unknown name gives an empty string.
    QHash<QString, QString> texts;
    // In the order the engine reports them; the tests compare this order too.
    QStringList objects;
};

class FunctionSetsTest : public scripttest::CompanyTest {
protected:
    // Registers one of the two sets, true for the custom-product one, and copies out what the
    // engine then holds. The result owns its strings, so it outlives the host, which is destroyed
    // on return.
    static Registered registered(bool customProduct)
    {
        // A new host for every call, so one set's registrations cannot show up in the other's
        // result.
        scripting::TDMScripter host;
        host.AssignScriptMethods(customProduct);
        Registered r;
        for (const script::FunctionInfo *f : host.CustomScripter.functions()) {
            r.names << f->decl.name;
            r.texts.insert(f->decl.name, f->text);
        }
        r.objects = host.CustomScripter.objectNames();
        return r;
    }
};

TEST_F(FunctionSetsTest, TheCustomProductSetHasItsFunctionsAndTwoObjects)
{
    const Registered c = registered(true);
    // Checks the expected list itself first: a lost space or an extra name in the literal stops
    // the test here instead of showing up as a puzzling difference below.
    ASSERT_EQ(customProductNames().size(), 125);
    // The sets below drop duplicates, so only this count notices a function registered twice: 126
    // registrations of 125 names would still compare equal as sets.
    EXPECT_EQ(c.names.size(), 125);
    const QSet<QString> got(c.names.begin(), c.names.end());
    const QSet<QString> want(customProductNames().begin(), customProductNames().end());
    // Subtracting in both directions names the offending functions in the failure message,
    // unexpected ones here and missing ones next. Their order in the message is arbitrary, since
    // QSet has none.
    EXPECT_EQ(QStringList((got - want).values()).join(QLatin1Char(' ')).toStdString(), "") << "not in the set";
    EXPECT_EQ(QStringList((want - got).values()).join(QLatin1Char(' ')).toStdString(), "") << "missing";
    EXPECT_EQ(c.objects, (QStringList{QStringLiteral("TarvaneDB"), QStringLiteral("ScriptTransaction")}));
}

TEST_F(FunctionSetsTest, TheGeneralSetHasTheRestOfTheLibraryAndNoLinesBill)
{
    const Registered g = registered(false);
    // Of the 125 rules functions 11 belong to the bill, so 114 are shared; the other 119 of the
    // 233 are in the general set only. Adding a function to the general set means raising this
    // number.
    EXPECT_EQ(g.names.size(), 233);
    for (const QString &name : billNames())
        EXPECT_FALSE(g.names.contains(name)) << name.toStdString();
    // Every other function of a rules script is a general one too.
    for (const QString &name : customProductNames()) {
        // Bill names were just required to be absent, so they are left out of this check.
        if (!billNames().contains(name)) {
            EXPECT_TRUE(g.names.contains(name)) << name.toStdString();
        }
    }
    // List equality covers order as well: ScriptTable is the object only the general set has, and
    // it comes last.
    EXPECT_EQ(g.objects, (QStringList{QStringLiteral("TarvaneDB"), QStringLiteral("ScriptTransaction"),
                                      QStringLiteral("ScriptTable")}));
    // The objects come between these two functions.
    EXPECT_EQ(g.names.indexOf(QStringLiteral("GetGenerator")),
              g.names.indexOf(QStringLiteral("GetSourceFieldValue")) + 1);
}

TEST_F(FunctionSetsTest, EachSetDeclaresItsFunctionsWithItsOwnTexts)
{
    const Registered g = registered(false);
    const Registered c = registered(true);
    // The five functions whose declarations differ between the sets, each with both full texts.
    // They are compared character by character, so a space or a closing semicolon matters.
    const struct {
        const char *name, *general, *customProduct;
    } own[] = {
        {"GetCustomerSellPrice",
         "function GetCustomerSellPrice(Customer: String; CodeType: String; LineCode: String; Qty: double; "
         "ExcludeDiscount: Boolean = False): Double",
         "function GetCustomerSellPrice(CodeType: String; Code: String): Double"},
        {"GetWorkflowObject", "function GetWorkflowObject(ObjectID: Integer): TFlexControl",
         "function GetWorkflowObject(ObjectID: Integer): String"},
        {"GetWorkflowObjectText", "function GetWorkflowObjectText(ObjectID: Integer): String",
         "function GetWorkflowObjectText(ObjectID: Integer): TFlexControl"},
        // The general registration ends with ";" as it always has.
        {"GetSQLResult", "function GetSQLResult(SQLStatement: String): String;",
         "function GetSQLResult(SQLStatement: String): String"},
        {"ExecuteSQL",
         "function ExecuteSQL(SQLStatement: String; Commit: Boolean = True; ReturnRowsAffected: Boolean = True): Integer;",
         "function ExecuteSQL(SQLStatement: String; Commit: Boolean = True; ReturnRowsAffected: Boolean = True): Integer"},
    };
    // Filled from the table above, so a row added there is also exempted from the comparison that
    // follows.
    QSet<QString> differing;
    for (const auto &o : own) {
        SCOPED_TRACE(o.name);
        // A function missing from the set gives an empty text here and so fails against the
        // expected declaration.
        EXPECT_EQ(g.texts.value(QLatin1String(o.name)), QLatin1String(o.general));
        EXPECT_EQ(c.texts.value(QLatin1String(o.name)), QLatin1String(o.customProduct));
        differing << QLatin1String(o.name);
    }
    // Every other function of both sets reads the same in each.
    for (const QString &name : c.names) {
        // Bill functions have no general text to compare with and are passed over. That leaves 114
        // shared names less the 5 in the table, so 109 are compared.
        if (g.texts.contains(name) && !differing.contains(name)) {
            EXPECT_EQ(c.texts.value(name), g.texts.value(name)) << name.toStdString();
        }
    }
    // A line's bill as a rules script sees it.
    EXPECT_EQ(c.texts.value(QStringLiteral("InsertBOMHeader")),
              QStringLiteral("function InsertBOMHeader(ItemDescription: String = ''): Integer"));
    // The last parameter has a default, so a rules script may call this with four arguments.
    EXPECT_EQ(c.texts.value(QStringLiteral("InsertSOLine")),
              QStringLiteral("function InsertSOLine(CodeType: String; LineCode: String; LineQty: double; "
                             "UnitPrice: double; AlternateDescription: String = ''): Integer"));
}

TEST_F(FunctionSetsTest, ThePriceFunctionsAreServedInBothSets)
{
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    const Registered g = registered(false);
    const Registered c = registered(true);
    // Seven names are looked up in the function table and the general set. The rules script gets
    // only the first four, which are checked separately below.
    for (const char *name : {"GetCost", "GetStdSellPrice", "GetStdBuyPrice", "GetCustomerSellPrice",
                             "GetSalesLinePrice", "GetJobLineCost", "GetEmployeeCost"}) {
        EXPECT_TRUE(built.contains(QLatin1String(name))) << name;
        EXPECT_TRUE(g.names.contains(QLatin1String(name))) << name;
    }
    // GetSalesLinePrice, GetJobLineCost and GetEmployeeCost are not in the custom-product list, so
    // they are not asked for here.
    for (const char *name : {"GetCost", "GetStdSellPrice", "GetStdBuyPrice", "GetCustomerSellPrice"})
        EXPECT_TRUE(c.names.contains(QLatin1String(name))) << name;

    // Called, they answer; nothing says it is not there yet.
    ui::clearShownMessages();
    // Both are filled by the run below. The shown messages are cleared beforehand so that a
    // failure prints only what this run reported.
    QString status, position;
    // GetCustomerSellPrice is called in its general form, customer first, with ExcludeDiscount
    // left at its default of False; the rules form takes just two arguments. The script drops
    // every result, so what is tested is that all seven calls compile and run to the end, not the
    // prices. The false after the text asks for a real run, where true would only check the
    // syntax.
    EXPECT_TRUE(scripting::RunGeneralScript(
        QStringLiteral("T"),
        QStringLiteral("var s, c, d, o, e, da, ut, et, t, sp: Double; si: Boolean;\n"
                       "begin\n"
                       "  GetCost('Item', 'X'); GetStdSellPrice('Item', 'X'); GetStdBuyPrice('Item', 'X');\n"
                       "  GetCustomerSellPrice('C', 'Item', 'X', 1); GetJobLineCost('Item Code', 'X', '', '');\n"
                       "  GetEmployeeCost('E', '', 'L');\n"
                       "  GetSalesLinePrice(Date, 'Item Code', 'C', 'X', '', 1, '', s, c, d, o, e, da, ut, et, t, "
                       "si, sp);\n"
                       "end."),
        false, status, position))
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
