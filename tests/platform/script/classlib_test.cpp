// The class library scripts meet: standard routines, constants, lists of
// texts, streams, components and fonts, run by scripts on an engine whose
// library holds the standard library.

#include "platform/script/classlib/classes.h"
#include "platform/script/classlib/classlib.h"
#include "platform/script/classlib/graphics.h"
#include "platform/script/engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using script::Value;

namespace {

// Built on first use and shared by the tests of this file; it is a separate object from the forms
// tests' library, so forms added there are unknown here. Whatever a single test needs beyond the
// standard library goes on its engine, as GetNull does, and leaves this object unchanged.
script::GlobalLibrary &classLibrary()
{
    static script::GlobalLibrary *lib = [] {
        auto *l = new script::GlobalLibrary;
        script::registerStandardLibrary(*l);
        l->freeze();
        return l;
    }();
    return *lib;
}

// "var <globals> begin <body> end." on a fresh engine: the asked names'
// values joined by ", ", or the failure text.
QString run(const QString &globals, const QString &body, const QStringList &names,
            const std::function<void(script::Engine &)> &setUp = {})
{
    script::Engine engine(classLibrary());
    // Gives scripts a null Variant to pass around, which the VarIsNull case needs.
    engine.registerFunction(QStringLiteral("function GetNull: Variant"),
                            [](const QString &, std::vector<Value> &) { return Value::null(); });
    // Runs before the text is set, so objects the host registers here are known by the time the
    // script runs.
    if (setUp)
        setUp(engine);
    engine.setText(QStringLiteral("var ") + globals + QStringLiteral(";\nbegin\n") + body + QStringLiteral("\nend."));
    const script::RunResult r = engine.run();
    // A failure replaces the values altogether, so a case that expects an error gets its text
    // whatever names it lists.
    if (!r.completed())
        return r.text();
    QStringList parts;
    // debugText writes texts as script literals: quotes are doubled and control characters appear
    // as codes, so a line break shows up as #13#10 in the expected strings.
    for (const QString &n : names)
        parts << engine.value(n).debugText();
    return parts.join(QStringLiteral(", "));
}

struct Case {
    const char *globals;
    const char *body;
    // Split at the comma without trimming, so the names must be written without spaces; an empty
    // string asks for none.
    const char *names;  // comma-separated
    const char *expected;
};

// A mismatch does not stop the loop, and the script body is printed with it to tell which case
// failed.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const QString got = run(QString::fromUtf8(c.globals), QString::fromUtf8(c.body),
                                QString::fromUtf8(c.names).split(QLatin1Char(','), Qt::SkipEmptyParts));
        EXPECT_EQ(got.toStdString(), c.expected) << c.body;
    }
}

} // namespace

TEST(ScriptClassLibTest, StandardRoutinesGiveTheirResults)
{
    // Round takes halves away from zero (2.5 to 3, -2.5 to -3), while Trunc and Int cut toward
    // zero (-2.7 to -2). FormatFloat must give 2.68 for 2.675 although the nearest double lies
    // slightly below it, so rounding the raw binary value would break that case. The Inc and Dec
    // case runs 5, 6, 9, 7. Null and Unassigned are distinct: VarIsEmpty is true for the second
    // only, yet VarToStr gives an empty text for both.
    runCases({
        {"s: String; p, q: Integer", "s := Copy('Tarvane', 2, 3); p := Pos('v', 'Tarvane'); q := Pos('z', 'Tarvane');",
         "s,p,q", "'arv', 4, 0"},
        {"s, t: String", "s := FormatFloat('#,##0.00', 1234.5); t := FormatFloat('0.00', 2.675);", "s,t",
         "'1,234.50', '2.68'"},
        {"a, b, c: Integer", "a := Round(2.5); b := Round(-2.5); c := Trunc(-2.7);", "a,b,c", "3, -3, -2"},
        {"d: TDateTime; w: Integer; s: String",
         "d := EncodeDate(2026, 3, 1); w := DayOfWeek(d); s := FormatDateTime('yyyy-mm-dd hh:nn', d + 0.5);", "w,s",
         "1, '2026-03-01 12:00'"},
        {"i: Integer", "i := StrToInt('12x');", "i", "'12x' is not a valid integer value at 3:1"},
        {"f: Double", "f := StrToFloat('1.2.3');", "f", "'1.2.3' is not a valid floating point value at 3:1"},
        {"v: Variant; b: Boolean; s: String", "v := GetNull; b := VarIsNull(v); s := VarToStr(v);", "b,s", "True, ''"},
        {"b, c: Boolean; s: String", "b := VarIsEmpty(Unassigned); c := VarIsEmpty(Null); s := VarToStr(Unassigned) + VarToStr(1.5);",
         "b,c,s", "True, False, '1.5'"},
        {"a, b, c, d: String", "a := TrimLeft('  x '); b := TrimRight(' x  '); c := QuotedStr('It''s'); d := Chr(65) + IntToStr(Ord('a'));",
         "a,b,c,d", "'x ', ' x', '''It''''s''', 'A97'"},
        {"x, y: Double", "x := Int(-2.7); y := Frac(2.75);", "x,y", "-2, 0.75"},
        {"y, m, d: Integer; s: String",
         "DecodeDate(EncodeDate(2024, 2, 29), y, m, d); s := DateToStr(EncodeDate(2026, 12, 31));", "y,m,d,s",
         "2024, 2, 29, '2026-12-31'"},
        {"d: TDateTime", "d := EncodeDate(2026, 2, 30);", "d", "Invalid argument to date encode at 3:1"},
        {"s: String; i: Integer", "s := FormatDateTime('hh:nn:ss', EncodeTime(12, 0, 0, 0) + EncodeTime(0, 30, 15, 0)); "
         "i := Round(EncodeTime(0, 0, 0, 500) * 86400000);", "s,i", "'12:30:15', 500"},
        {"d: TDateTime", "d := EncodeTime(24, 0, 0, 0);", "d", "Invalid argument to time encode at 3:1"},
        {"s, t: String",
         "s := FormatDateTime('dddd d mmmm yy \"at\" h:mm am/pm', StrToDateTime('2026-03-01 15:07:00')); "
         "t := FormatDateTime('ddd dd-mmm-yyyy hh:nn:ss', StrToDate('2026-03-02') + 0.25);",
         "s,t", "'Sunday 1 March 26 at 3:07 pm', 'Mon 02-Mar-2026 06:00:00'"},
        {"d: TDateTime", "d := StrToDate('31/12/2026');", "d", "'31/12/2026' is not a valid date at 3:1"},
        {"i: Integer", "i := 5; Inc(i); Inc(i, 3); Dec(i, 2);", "i", "7"},
        {"a, b, c: Integer; k: TMsgDlgType", "a := mrYesToAll; b := clNone; c := clTeal; k := mtConfirmation;", "a,b,c",
         "10, 536870911, 8421376"},
    });
}

// Error columns point at the start of the failing statement, not at the index: in the L[5] case,
// the creation and the Add take up 37 columns with their spaces, so "s := L[5]" is reported at
// 3:38. Changing a body therefore moves the expected column.
TEST(ScriptClassLibTest, StringListsKeepTheirLines)
{
    // Text ends each line with CR LF, the last one included. Assigning an empty text through
    // Values removes the line, which leaves only B=2. DelimitedText also splits at blanks, so 'x;y
    // z;"p;q"' gives four items and L[3] is the quoted one; quotes come back only where an item
    // holds the delimiter. Searches and sorting ignore case until CaseSensitive is set. A line
    // without "=" has an empty name, and a sorted list takes Add but refuses Insert.
    runCases({
        {"L: TStringList; s: String", "L := TStringList.Create; L.Add('b'); L.Add('a'); L.Sort; s := L.Text; L.Free;",
         "s", "'a'#13#10'b'#13#10"},
        {"L: TStringList; n: Integer; t, u: String",
         "L := TStringList.Create; L.CommaText := 'a,\"b c\",d'; n := L.Count; t := L[1]; u := L.CommaText;", "n,t,u",
         "3, 'b c', 'a,\"b c\",d'"},
        {"L: TStringList; v, s: String",
         "L := TStringList.Create; L.Add('A=1'); L.Values['B'] := '2'; v := L.Values['A']; L.Values['A'] := ''; s := L.Text;",
         "v,s", "'1', 'B=2'#13#10"},
        {"L: TStringList; s: String", "L := TStringList.Create; L.Add('x'); s := L[5];", "s",
         "List index out of bounds (5) at 3:38"},
        {"L: TStringList; s: String", "L := TStringList.Create; L.Delete(-1);", "s",
         "List index out of bounds (-1) at 3:26"},
        // Reading text splits at CR LF, LF and a lone CR; a last line without a break counts.
        {"L: TStringList; n: Integer; s: String",
         "L := TStringList.Create; L.Text := 'a'#13#10'b'#10'c'#13'd'; n := L.Count; s := L[2] + L[3];", "n,s",
         "4, 'cd'"},
        {"L: TStringList; s, t: String; i, j: Integer",
         "L := TStringList.Create; L.Delimiter := ';'; L.DelimitedText := 'x;y z;\"p;q\"'; s := L[3]; "
         "t := L.DelimitedText; i := L.IndexOf('Y'); L.CaseSensitive := True; j := L.IndexOf('Y');",
         "s,t,i,j", "'p;q', 'x;y;z;\"p;q\"', 1, -1"},
        {"L, M: TStringList; s: String; n, i: Integer",
         "L := TStringList.Create; M := TStringList.Create; L.Add('k=v'); L.Add('plain'); M.Add('z'); M.AddStrings(L); "
         "s := M.Names[1] + '|' + M.Names[2] + '|' + M.ClassName; n := M.IndexOfName('K'); M.Insert(0, 'first'); i := M.Count;",
         "s,n,i", "'k||TStringList', 1, 4"},
        {"L: TStringList; s: String",
         "L := TStringList.Create; L.Sorted := True; L.Add('c'); L.Add('A'); L.Add('b'); s := L.CommaText; L.Insert(0, 'x');",
         "s", "Operation not allowed on sorted list at 3:98"},
        {"L: TStringList; s: String",
         "L := TStringList.Create; L.Sorted := True; L.Add('c'); L.Add('A'); L.Add('b'); s := L.CommaText;", "s",
         "'A,b,c'"},
    });
}

TEST(ScriptClassLibTest, TheImportedHtmlScriptAnswersItsLines)
{
    // The script "Import HTML" builds, as it spells the class.
    const QString text = QStringLiteral(
        "var\r\n  HTML: TStringlist;\r\nbegin\r\n  HTML := TStringlist.Create;\r\n  try\r\n"
        "    HTML.Add('<p class=''x''>');\r\n    HTML.Add('</p>');\r\n    WS_RESPONSE := HTML.Text;\r\n"
        "  finally\r\n    HTML.Free;\r\n  end;\r\nend.");
    script::Engine engine(classLibrary());
    // The script assigns this variable without declaring it, so the host has to register it before
    // the run; afterwards the answer is read from the same name.
    engine.registerVariable(QStringLiteral("WS_RESPONSE"), QStringLiteral("String"), Value(QString()));
    engine.setText(text);
    ASSERT_TRUE(engine.run().completed());
    // The doubled quotes in the script's literals stand for single ones, and the last line also
    // gets its CR LF.
    EXPECT_EQ(engine.value(QStringLiteral("WS_RESPONSE")).stringPart(), QStringLiteral("<p class='x'>\r\n</p>\r\n"));
}

TEST(ScriptClassLibTest, FilesAndStreamsCarryUtf8Lines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    // The path is wrapped in quotes here so that the scripts below receive it as a text literal.
    const QString quoted = QLatin1Char('\'') + path + QLatin1Char('\'');
    EXPECT_EQ(run(QStringLiteral("L: TStringList"),
                  QStringLiteral("L := TStringList.Create; L.Add('Grüße'); L.Add('b'); L.SaveToFile(%1);").arg(quoted), {})
                  .toStdString(),
              "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it; unsplit, \x9F would swallow the letter. Comparing the whole content also shows
    // that no byte-order mark is written.
    EXPECT_EQ(f.readAll(), QByteArray("Gr\xC3\xBC\xC3\x9F" "e\r\nb\r\n"));
    // The same QFile is opened again for writing below, which requires it to be closed first.
    f.close();

    // A byte-order mark is read and dropped.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second line has no break and still has to count, hence the expected 2. A mark left in
    // the text would show up at the front of L[0].
    f.write("\xEF\xBB\xBFx=1\ny=2");
    f.close();
    EXPECT_EQ(run(QStringLiteral("L: TStringList; s: String; n: Integer"),
                  QStringLiteral("L := TStringList.Create; L.LoadFromFile(%1); s := L[0]; n := L.Count;").arg(quoted),
                  {QStringLiteral("s"), QStringLiteral("n")})
                  .toStdString(),
              "'x=1', 2");

    // A stream the host hands in, read-only as the web request's body is.
    std::unique_ptr<QObject> body(script::classlib::makeReadOnlyStream("a=1"));
    // Each run gets a new engine but the same stream. The test keeps ownership through the
    // unique_ptr, so the engine is given a plain pointer and a script must not be able to free it.
    auto hand = [&body](script::Engine &e) { e.registerObject(QStringLiteral("S"), body.get(), QStringLiteral("TMemoryStream")); };
    // Loading reads the three bytes of "a=1" to the end, so Size and Position are both 3.
    EXPECT_EQ(run(QStringLiteral("L: TStringList; v: String; n, p: Integer"),
                  QStringLiteral("L := TStringList.Create; L.LoadFromStream(S); v := L.Values['a']; n := S.Size; p := S.Position;"),
                  {QStringLiteral("v"), QStringLiteral("n"), QStringLiteral("p")}, hand)
                  .toStdString(),
              "'1', 3, 3");
    EXPECT_EQ(run(QStringLiteral("x: Integer"), QStringLiteral("S.Clear;"), {}, hand).toStdString(),
              "The stream is read-only at 3:1");
    EXPECT_EQ(run(QStringLiteral("x: Integer"), QStringLiteral("S.Free;"), {}, hand).toStdString(), "Cannot free 'S' at 3:1");

    // The saved list is p, q and r, each one byte plus CR LF, which makes 9 bytes. M is cleared
    // before the save so that its earlier content does not add to that size, and T still holds its
    // own text since M only took a copy.
    runCases({
        {"T: TStringStream; M: TMemoryStream; L: TStringList; s, d: String; n: Integer",
         "T := TStringStream.Create('p'#13#10'q'); M := TMemoryStream.Create; T.Position := 0; M.LoadFromStream(T); "
         "L := TStringList.Create; L.LoadFromStream(M); L.Add('r'); M.Clear; L.SaveToStream(M); n := M.Size; "
         "d := T.DataString; s := L.CommaText;",
         "s,n,d", "'p,q,r', 9, 'p'#13#10'q'"},
    });
}

// The owner rule is checked through a dangling reference: freeing O frees C with it, and the later
// use of C.Name has to end in an error instead of a read of dead memory. That error points at the
// start of its statement, column 187.
TEST(ScriptClassLibTest, ComponentsGoWithTheirOwnerAndFontsKeepTheirStyle)
{
    // FindComponent ignores case, and for an unknown name it gives a value that Assigned reports
    // as False. A font's Assign copies size, colour and the style set, so G matches F without
    // being the same object.
    runCases({
        {"O, C: TComponent; n: Integer; s: String",
         "O := TComponent.Create(nil); C := TComponent.Create(O); C.Name := 'Child'; C.Tag := 7; n := O.ComponentCount; "
         "s := O.FindComponent('child').Name + IntToStr(O.Components[0].Tag); O.Free; s := s + C.Name;",
         "s", "Object has been freed at 3:187"},
        {"O, C: TComponent; n: Integer; b: Boolean",
         "O := TComponent.Create(nil); C := TComponent.Create(O); n := O.ComponentCount; b := Assigned(O.FindComponent('x')); "
         "b := b or (C.Owner.ComponentCount <> 1);",
         "n,b", "1, False"},
        {"F, G: TFont; n, c: Integer; b: Boolean",
         "F := TFont.Create; F.Size := 14; F.Style := [fsBold, fsUnderline]; F.Color := clRed; G := TFont.Create; G.Assign(F); "
         "n := G.Size; c := G.Color; b := (fsBold in G.Style) and not (fsItalic in G.Style) and (fsUnderline in G.Style);",
         "n,c,b", "14, 255, True"},
    });
    // A colour number holds red in its lowest byte, then green, then blue: 8421376 is 128 * 65536
    // + 128 * 256, so blue and green are 128 and red is 0. The pair of conversions has to return
    // the same number.
    EXPECT_EQ(script::classlib::tcolorFromColor(script::classlib::colorFromTColor(8421376)), 8421376);
    EXPECT_EQ(script::classlib::colorFromTColor(255), QColor(255, 0, 0));
    // This is the value scripts know as clNone; it stands for no colour, so it converts to an
    // invalid QColor and not to some visible one.
    EXPECT_FALSE(script::classlib::colorFromTColor(536870911).isValid());
}

// Only presence is checked, so new routines and classes can be added without touching these lists,
// while a removed or renamed one fails here by name.
TEST(ScriptClassLibTest, EveryRoutineAndClassIsInIntrospection)
{
    const script::GlobalLibrary &lib = classLibrary();
    QStringList functions;
    for (const script::FunctionInfo *f : lib.functions())
        functions << f->decl.name;
    // The comparison is case-sensitive, so the registered spelling has to match the one written
    // here even though scripts may use any case.
    for (const char *name :
         {"IntToStr", "StrToInt", "StrToIntDef", "FloatToStr", "StrToFloat", "FormatFloat", "Length", "Copy", "Pos",
          "Trim", "TrimLeft", "TrimRight", "UpperCase", "LowerCase", "QuotedStr", "Chr", "Ord", "Round", "Trunc", "Int",
          "Frac", "Abs", "Inc", "Dec", "Now", "Date", "Time", "EncodeDate", "EncodeTime", "DecodeDate", "DayOfWeek", "DateToStr",
          "TimeToStr", "DateTimeToStr", "StrToDate", "StrToDateTime", "FormatDateTime", "VarIsNull", "VarIsEmpty",
          "VarToStr", "Assigned"})
        EXPECT_TRUE(functions.contains(QString::fromLatin1(name))) << name;
    for (const char *name : {"TObject", "TPersistent", "TComponent", "TStrings", "TStringList", "TStream",
                             "TMemoryStream", "TStringStream", "TFont", "TDataSet", "TField", "TBlobField", "TdxMemData",
                             "TFieldDefs", "TpFIBDatabase", "TpFIBTransaction", "TpFIBQuery", "TpFIBDataSet",
                             "TADOConnection", "TADOQuery", "TWinControl", "TForm", "TEdit", "TLabel", "TButton",
                             "TCheckBox", "TComboBox", "TMemo", "TPageControl"})
        EXPECT_NE(lib.classInfo(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"TMsgDlgType", "TMsgDlgBtn", "TFontStyle", "TFieldType", "TDataSetState", "TLocateOption"})
        EXPECT_NE(lib.enumInfo(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(lib.setType(QStringLiteral("TMsgDlgButtons")), nullptr);
    EXPECT_NE(lib.setType(QStringLiteral("TFontStyles")), nullptr);
    EXPECT_NE(lib.setType(QStringLiteral("TLocateOptions")), nullptr);
    // Members carry their declarations for the class browser.
    const script::MethodInfo *locate = lib.classInfo(QStringLiteral("TdxMemData"))->findMethod(QStringLiteral("Locate"), false);
    // Stops the test before the pointer is used on the next line.
    ASSERT_NE(locate, nullptr);
    EXPECT_EQ(locate->decl.params.size(), 3u);
}

// Halves go away from zero in masks as well: 1234.5 becomes 1,235. A negative number uses the part
// after the semicolon, which supplies its own minus sign, so -1234.5 gives -1,235 with one sign
// only.
TEST(ScriptClassLibTest, NumberMasksAndTextEdges)
{
    // Searching for an empty text gives 0, the same answer as not found. Trim removes control
    // characters such as #0 and #9 along with blanks, but only at the ends: the blank between x
    // and y stays.
    runCases({
        // A comma without a point groups thousands: whole numbers.
        {"a, b, c: String", "a := FormatFloat('#,##0', 1234567); b := FormatFloat('#,##0', 1234.5); "
                            "c := FormatFloat('#,##0;-#,##0', -1234.5);",
         "a,b,c", "'1,234,567', '1,235', '-1,235'"},
        // No mask: the number as it is; more decimals than a decimal keeps.
        {"a, b: String", "a := FormatFloat('', 1.5); b := FormatFloat('0.00000000000000000000', 0.5);", "a,b",
         "'1.5', '0.50000000000000000000'"},
        {"a, b: Integer", "a := Pos('', 'abc'); b := Pos('c', 'abc');", "a,b", "0, 3"},
        {"s: String", "s := Trim(#0 + ' x y ' + #9#0);", "s", "'x y'"},
    });
}
