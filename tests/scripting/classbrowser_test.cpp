// The script editor's class browser and code completion on a fresh company
// copy: the rows each kind of declaration gives, the general host listed
// once and shown at once afterwards, a row pasted at the caret (a lookup
// asked for first), and the members offered after a dot, typed as a user
// types them.
#include "../common/lookuptest.h"
#include "scripttest.h"
#include "waitmessagewatch.h"

#include "core/progress.h"
#include "platform/script/engine.h"
#include "platform/ui/codeeditor.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/editor/codecompletion.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using scripting::ClassInfoRow;
using scripting::CompletionEntry;

// Tests the script editor's two helpers, the class browser and the completion list, both as plain
// functions and through simulated keys in a real window. The function tests build or borrow a
// class library and compare the rows or entries it gives. The window tests call openEditor(), act
// on the browser or the text, and let settleEvents() run the pending events before they look at
// focus, visibility or text. The class tables are reached through the style or host kind, so
// several tests also check which table was filled and which stayed closed.
void settleEvents()
{
    // Several rounds are made because handling one event can post others, such as a focus change
    // that hides the browser.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

using WaitCaptions = scripttest::WaitMessageWatch;

// Gives the first row whose name matches exactly, letter case included, and whose description
// begins with Start; an empty Start accepts any description. The pointer leads into Rows, so it is
// good only while that list lives unchanged. Null means no such row.
const ClassInfoRow *rowNamed(const QList<ClassInfoRow> &Rows, const QString &ClassName, const QString &Start)
{
    for (const ClassInfoRow &r : Rows)
        if (r.ClassName == ClassName && r.TypeDescription.startsWith(Start))
            return &r;
    return nullptr;
}

// An empty body for registered functions: the tests that use it read the declarations only.
script::Value nothing(const QString &, std::vector<script::Value> &)
{
    return script::Value();
}

class ClassBrowserTest : public scripttest::CompanyTest {
protected:
    void TearDown() override
    {
        // The order matters: the modal drivers stop before the window goes, and the window goes
        // before the company it works on. Resetting form also deletes memo and browser, its Qt
        // children, so those two pointers must not be used afterwards.
        lookuptest::stopModalDrivers();
        form.reset();
        scripttest::CompanyTest::TearDown();
    }

    // An editor window: the browser above the script text.
    void openEditor(const QString &Text)
    {
        form = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(form.get());
        memo = new ui::TCodeEditor(form.get());
        browser = new scripting::TScriptClassBrowser(memo, form.get());
        layout->addWidget(browser);
        layout->addWidget(memo);
        memo->setText(Text);
        form->resize(900, 600);
        form->show();
        // QApplication::focusWidget() gives a widget only while one of the application's windows
        // is active, and the focus checks depend on it.
        QApplication::setActiveWindow(form.get());
        settleEvents();
    }

    std::unique_ptr<QWidget> form;
    ui::TCodeEditor *memo = nullptr;
    scripting::TScriptClassBrowser *browser = nullptr;
};

TEST_F(ClassBrowserTest, EachKindOfDeclarationReadsAsTheEditorDescribesIt)
{
    script::GlobalLibrary library;
    script::ClassInfo &shape = library.registerClass(QStringLiteral("TShape"), QStringLiteral("TObject"));
    shape.addMethod(QStringLiteral("function Area(Width: Double; Height: Double; Scale: Integer = 1): Double"),
                    [](QObject *, const QString &, std::vector<script::Value> &) { return script::Value(); });
    shape.addProperty(QStringLiteral("Caption"), QStringLiteral("String"), [](QObject *) { return script::Value(); });
    script::Engine engine(library);
    engine.registerFunction(QStringLiteral("procedure Note(Text: String; Kind: string = 'x'; Copies: Integer = 1)"),
                            nothing);
    engine.registerFunction(QStringLiteral("function Today: TDateTime"), nothing);
    engine.registerFunction(QStringLiteral("procedure Beep"), nothing);
    // The name has 8 + 52 = 60 characters, and 30 parameters with defaults bring the description
    // above 800 and the insert text above 1000. All three therefore exceed the sizes of 50, 300
    // and 500 that are checked further down.
    const QString longName = QStringLiteral("Function") + QString(52, QLatin1Char('X'));
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Parameter%1: String = 'default'").arg(i);
    engine.registerFunction(QStringLiteral("procedure ") + longName + QLatin1Char('(') + many.join(QStringLiteral("; "))
                                + QLatin1Char(')'),
                            nothing);
    engine.registerConstant(QStringLiteral("CURRENTUSER"), QStringLiteral("String"), script::Value(QStringLiteral("A")));
    engine.registerVariable(QStringLiteral("LINEQTY"), QStringLiteral("Double"), script::Value(1.0));
    // Registered as a variable like LINEQTY, but its type is a class, so its row has to read
    // "object" instead of "variable".
    engine.registerVariable(QStringLiteral("Names"), QStringLiteral("TStringList"), script::Value());
    QObject database;
    engine.registerObject(QStringLiteral("TarvaneDB"), &database, QStringLiteral("TpFIBDatabase"));

    const QList<ClassInfoRow> rows = scripting::EditorClassRows(engine);
    struct Case {
        const char *className, *type, *description, *insert, *ancestor;
    };
    // Spacing differs by origin: a class member keeps "Width: Double", while an engine function
    // reads "Text:String". In the insert text a parameter list ends with ");", but a name without
    // parameters stands alone. Defaults are put in braces, which is a comment in Pascal, so
    // "Scale{Opt Default=1}" names the argument and shows its default. The ancestor is filled for
    // class members only.
    const Case cases[] = {
        {"TShape", "function", "Area( Width: Double; Height: Double; Scale: Integer=1 ):Double;",
         "Area(Width, Height, Scale{Opt Default=1});", "TObject"},
        {"TShape", "property", "Caption: String", "Caption", "TObject"},
        {"Note", "procedure", "Note( Text:String; Kind:string='x'; Copies:Integer=1 );",
         "Note(Text, Kind{Opt Default='x'}, Copies{Opt Default=1});", ""},
        {"Today", "function", "Today:TDateTime;", "Today", ""},
        {"Beep", "procedure", "Beep;", "Beep", ""},
        {"CURRENTUSER", "constant", "String", "CURRENTUSER", ""},
        {"LINEQTY", "variable", "Double", "LINEQTY", ""},
        {"Names", "object", "TStringList", "Names", ""},
        {"TarvaneDB", "object", "TpFIBDatabase", "TarvaneDB", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // The name alone would not do, because TShape has one row for its function and another for
        // its property.
        const auto it = std::find_if(rows.cbegin(), rows.cend(), [&](const ClassInfoRow &r) {
            return r.ClassName == QLatin1String(c.className) && r.TypeDescription == QLatin1String(c.description);
        });
        ASSERT_NE(it, rows.cend());
        EXPECT_EQ(it->TypeName, QLatin1String(c.type));
        EXPECT_EQ(it->InsertText, QLatin1String(c.insert));
        EXPECT_EQ(it->Ancestor, QLatin1String(c.ancestor));
    }
    // Longer values are cut to the fields' sizes.
    const auto cut = std::find_if(rows.cbegin(), rows.cend(),
                                  [&](const ClassInfoRow &r) { return longName.startsWith(r.ClassName) && !r.ClassName.isEmpty(); });
    ASSERT_NE(cut, rows.cend());
    // 50 of the name's 60 characters remain. The description and insert text are built from the
    // full name and cut afterwards, which is why both still begin with all 60.
    EXPECT_EQ(cut->ClassName, longName.left(50));
    EXPECT_EQ(cut->TypeDescription.size(), 300);
    EXPECT_TRUE(cut->TypeDescription.startsWith(longName + QStringLiteral("( Parameter0:String='default'; ")));
    EXPECT_EQ(cut->InsertText.size(), 500);
    EXPECT_TRUE(cut->InsertText.startsWith(longName + QStringLiteral("(Parameter0{Opt Default='default'}, ")));
    // The engine's own rows come last, functions before values.
    EXPECT_EQ(rows.last().ClassName, QStringLiteral("TarvaneDB"));
    // The last four rows are the constant, the two variables and the object registered above, so
    // CURRENTUSER at size - 4 is the first value after the functions.
    EXPECT_EQ(rows.at(rows.size() - 4).ClassName, QStringLiteral("CURRENTUSER"));
}

TEST_F(ClassBrowserTest, TheGeneralHostListsItselfOnceAndF2ShowsTheTableAtOnceAfterwards)
{
    openEditor(QStringLiteral("begin\n\nend."));
    browser->pointAtStyle(QStringLiteral("Standard"));
    EXPECT_FALSE(scripting::EditorClassTable(scripting::ScriptHostKind::General).isOpen());
    EXPECT_FALSE(browser->isVisible());

    // Created before the toggle so that it catches the wait message. It stays alive to the end of
    // the test, and its list would grow if the classes were listed a second time.
    WaitCaptions waits;
    browser->toggle();
    settleEvents();
    EXPECT_EQ(waits.shown, QStringList{QStringLiteral("Generating Class Info")});
    ASSERT_TRUE(browser->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), browser);
    EXPECT_EQ(browser->currentIndex().row(), 0);
    // A reference and not a copy, so the later checks of rows() and generation() see the table as
    // it is at that moment.
    const scripting::TClassInformation &table = scripting::EditorClassTable(scripting::ScriptHostKind::General);
    ASSERT_TRUE(table.isOpen());
    EXPECT_EQ(browser->rowCount(), table.rows().size());
    EXPECT_EQ(table.objectName(), QStringLiteral("tblClasses_"));

    const ClassInfoRow *dataEntry = rowNamed(table.rows(), QStringLiteral("DataEntryCreate"), QString());
    ASSERT_NE(dataEntry, nullptr);
    EXPECT_EQ(dataEntry->TypeName, QStringLiteral("procedure"));
    EXPECT_EQ(dataEntry->TypeDescription,
              QStringLiteral("DataEntryCreate( Title:String='Data Entry'; FormHeight:Integer=400; "
                             "FormWidth:Integer=550; ReadOnly:Boolean=False );"));
    EXPECT_EQ(dataEntry->InsertText,
              QStringLiteral("DataEntryCreate(Title{Opt Default='Data Entry'}, FormHeight{Opt Default=400}, "
                             "FormWidth{Opt Default=550}, ReadOnly{Opt Default=False});"));
    struct Kind {
        const char *name, *type;
    };
    for (const Kind &k : {Kind{"CURRENTUSER", "constant"}, Kind{"WS_RESPONSE", "variable"},
                          Kind{"TarvaneDB", "object"}, Kind{"GetStdSellPrice", "function"}}) {
        const ClassInfoRow *r = rowNamed(table.rows(), QLatin1String(k.name), QString());
        ASSERT_NE(r, nullptr) << k.name;
        EXPECT_EQ(r->TypeName, QLatin1String(k.type)) << k.name;
    }
    // Typing searches the names, whatever their letter case.
    QTest::keyClicks(browser, QStringLiteral("dataentryc"));
    settleEvents();
    EXPECT_EQ(browser->model()->index(browser->currentIndex().row(), 0).data().toString(),
              QStringLiteral("DataEntryCreate"));
    // A plain object can be made, and the browser offers it.
    EXPECT_NE(rowNamed(table.rows(), QStringLiteral("TObject"), QStringLiteral("Create")), nullptr);

    // F2 again hides it and gives the keys back to the script.
    const int fills = table.generation();
    browser->toggle();
    settleEvents();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), memo->editor());
    // Once more: shown at once, nothing listed again.
    browser->toggle();
    settleEvents();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(waits.shown.size(), 1);
    EXPECT_EQ(table.generation(), fills);
    // Escape hides it; entering the script text does too.
    QTest::keyClick(browser, Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(browser->isVisible());
    browser->toggle();
    // The focus is moved while the browser is visible, so it is the editor gaining the focus that
    // hides it and not a key.
    memo->editor()->setFocus();
    settleEvents();
    EXPECT_FALSE(browser->isVisible());

    // Another style's host has its own table, still empty.
    browser->pointAtStyle(QStringLiteral("Custom Data Screen"));
    EXPECT_EQ(browser->rowCount(), 0);
    EXPECT_EQ(browser->table().objectName(), QStringLiteral("tblDCClasses_"));
    browser->pointAtStyle(QStringLiteral("Edit View"));
    EXPECT_EQ(browser->table().objectName(), QStringLiteral("tblEVClasses_"));
    browser->pointAtStyle(QStringLiteral("Web Service"));
    // Web Service has no table of its own here: it shows as many rows as the general table, at
    // once and without a toggle.
    EXPECT_EQ(browser->rowCount(), table.rows().size());
}

TEST_F(ClassBrowserTest, TheScreenHostsListThemselvesIntoTheirOwnTables)
{
    openEditor(QStringLiteral("begin\nend."));
    struct Case {
        const char *style, *table, *ownFunction;
    };
    for (const Case &c : {Case{"Custom Data Screen", "tblDCClasses_", "DataScreenShow"},
                          Case{"Edit View", "tblEVClasses_", "DetailLookup"}}) {
        SCOPED_TRACE(c.style);
        browser->pointAtStyle(QLatin1String(c.style));
        // A new watch for each style, so that the list holds the one caption of this pass and
        // nothing from the pass before.
        WaitCaptions waits;
        browser->toggle();
        settleEvents();
        EXPECT_EQ(waits.shown, QStringList{QStringLiteral("Generating Class Info")});
        const scripting::TClassInformation &table = browser->table();
        EXPECT_EQ(table.objectName(), QLatin1String(c.table));
        ASSERT_TRUE(table.isOpen()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(rowNamed(table.rows(), QLatin1String(c.ownFunction), QString()), nullptr);
        EXPECT_EQ(browser->rowCount(), table.rows().size());
        // The browser has to be hidden before the next pass, because toggle() would hide a visible
        // one instead of listing the next host's classes.
        browser->hideBrowser();
    }
    // Listing the screen hosts must not fill the general table as a side effect.
    EXPECT_FALSE(scripting::EditorClassTable(scripting::ScriptHostKind::General).isOpen());
}

TEST_F(ClassBrowserTest, AChosenRowIsPastedAtTheCaretAndALookupCallAsksForItsNumber)
{
    openEditor(QStringLiteral("begin\n  \nend."));
    script::Engine engine;
    engine.registerFunction(QStringLiteral("procedure Beep"), nothing);
    engine.registerFunction(QStringLiteral("function DetailLookup(FieldName: String; lookupindex: Integer): Boolean"),
                            nothing);
    // The table is filled from a small engine with two functions, so the toggles below work on
    // known rows instead of the whole host.
    browser->LoadClasses(engine);
    ASSERT_TRUE(browser->table().isOpen());
    // Finds a row by the start of the text it would paste. A result of -1 means none, and the
    // index made from it would be invalid.
    auto rowOf = [&](const QString &insertStart) {
        for (int r = 0; r < browser->rowCount(); ++r)
            if (browser->insertTextAt(r).startsWith(insertStart))
                return r;
        return -1;
    };

    // Line and column count from 1, so this is the second line, behind its two blanks.
    memo->setCaret(2, 3);
    browser->toggle();
    browser->setCurrentIndex(browser->model()->index(rowOf(QStringLiteral("Beep")), 0));
    QTest::keyClick(browser, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(memo->text(), QStringLiteral("begin\n  Beep\nend."));
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), memo->editor());
    // After a paste the browser goes back to its first row, so the next toggle does not start at
    // the row just used.
    EXPECT_EQ(browser->currentIndex().row(), 0);

    // The pick list given up: -1 in place of every LookupIndex.
    QString asked;
    // The answer has to be prepared before the key is pressed: the dialog is modal and runs inside
    // keyClick(), which returns only once it is closed. The window title is kept to show which
    // pick list was opened.
    lookuptest::onNextModal([&](QWidget *dialog) {
        asked = dialog->windowTitle();
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
    browser->toggle();
    browser->setCurrentIndex(browser->model()->index(rowOf(QStringLiteral("DetailLookup")), 0));
    QTest::keyClick(browser, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(asked, QStringLiteral("Select a Condition Type"));
    // The caret stayed behind "Beep" after the first paste, so the second text follows it
    // directly. The parameter was declared as "lookupindex", so the replacement does not depend on
    // letter case, while FieldName is left as a name to fill in.
    EXPECT_EQ(memo->text(), QStringLiteral("begin\n  BeepDetailLookup(FieldName, -1);\nend."));
    // The clipboard keeps what was pasted.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("DetailLookup(FieldName, -1);"));
}

TEST_F(ClassBrowserTest, TheNameBeforeADotFindsItsTypeInTheScript)
{
    // The numbers beside the lines count from 0, as the caret line passed to FindNameType() does,
    // unlike setCaret(), which counts from 1. Tmp2 is there to be mistaken for Tmp: if only the
    // beginning of a name were compared, Tmp would come out as TComponent.
    const QStringList script = {
        QStringLiteral("var Items: TStringList;"),      // 0
        QStringLiteral("  Count, Total: Integer;"),     // 1
        QStringLiteral("procedure Fill;"),              // 2
        QStringLiteral("var"),                          // 3
        QStringLiteral("  A, List : TStrings;"),        // 4
        QStringLiteral("  Tmp2: TComponent;"),          // 5
        QStringLiteral("begin"),                        // 6
        QStringLiteral("  Tmp := TStringList.Create;"), // 7
        QStringLiteral("  List := nil;"),               // 8
        QStringLiteral("  x"),                          // 9
        QStringLiteral("end;"),                         // 10
        QStringLiteral("begin"),                        // 11
        QStringLiteral("  y"),                          // 12
        QStringLiteral("end."),                         // 13
    };
    struct Case {
        const char *name;
        int caretLine;
        const char *type;
    } cases[] = {
        {"List", 9, "TStrings"},      // the routine's var block, an assignment passed over
        {"list", 9, "TStrings"},      // any letter case there
        {"A", 9, "TStrings"},         // declared beside another
        {"Items", 9, "TStringList"},  // not local: the globals
        {"Total", 12, "Integer"},
        {"ITEMS", 12, ""},            // the globals are read in their own letter case
        {"List", 12, "TStrings"},     // the globals are read down to the first "begin"
        {"Tmp", 9, "Tmp"},            // only assigned: taken as a class name
        {"TStringList", 12, "TStringList"},
        {"Nothing", 9, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scripting::FindNameType(script, c.caretLine, QLatin1String(c.name)), QLatin1String(c.type))
            << c.name << " at " << c.caretLine;
}

TEST_F(ClassBrowserTest, CompletionListsTheMembersOfTheClassAndItsAncestorsSortedOnce)
{
    const QStringList script = {QStringLiteral("procedure Go;"),         QStringLiteral("var"),
                                QStringLiteral("  List: TStringList;"),  QStringLiteral("  C: TComponent;"),
                                QStringLiteral("begin"),                 QStringLiteral("  x"),
                                QStringLiteral("end;")};
    const script::Registry &library = script::GlobalLibrary::standard();
    const QList<CompletionEntry> list = scripting::CompletionEntries(library, script, 5, QStringLiteral("List"));
    // Counts the entries equal in both text and kind, so an expected 1 proves that the member is
    // present and also that it is not repeated.
    auto has = [&](const QList<CompletionEntry> &entries, const QString &text, int kind) {
        return std::count(entries.cbegin(), entries.cend(), CompletionEntry{text, kind});
    };
    EXPECT_EQ(has(list, QStringLiteral("Sorted: Boolean"), CompletionEntry::Property), 1);         // TStringList
    EXPECT_EQ(has(list, QStringLiteral("Add(S: String): Integer"), CompletionEntry::Function), 1); // TStrings
    EXPECT_EQ(has(list, QStringLiteral("Clear"), CompletionEntry::Procedure), 1);
    // TStrings and TPersistent both declare it: once.
    EXPECT_EQ(has(list, QStringLiteral("Assign(Source: TPersistent)"), CompletionEntry::Procedure), 1);
    EXPECT_EQ(has(list, QStringLiteral("ClassName: String"), CompletionEntry::Function), 1); // TObject
    // Neighbours are compared without letter case for the order and exactly for repeats. The loop
    // starts at 1 because each step looks back at the entry before it.
    for (qsizetype i = 1; i < list.size(); ++i) {
        EXPECT_LE(list.at(i - 1).Text.compare(list.at(i).Text, Qt::CaseInsensitive), 0) << list.at(i).Text.toStdString();
        EXPECT_NE(list.at(i - 1).Text, list.at(i).Text);
    }
    // Through a member of a class type; none through one of another type.
    const QList<CompletionEntry> owner = scripting::CompletionEntries(library, script, 5, QStringLiteral("C.Owner"));
    EXPECT_EQ(has(owner, QStringLiteral("Owner: TComponent"), CompletionEntry::Property), 1);
    EXPECT_TRUE(scripting::CompletionEntries(library, script, 5, QStringLiteral("C.Name")).isEmpty());
    EXPECT_TRUE(scripting::CompletionEntries(library, script, 5, QStringLiteral("C.Nothing")).isEmpty());
    EXPECT_TRUE(scripting::CompletionEntries(library, script, 5, QStringLiteral("Tmp")).isEmpty());
}

TEST_F(ClassBrowserTest, TypingADotOffersTheMembersUnlessCompletionIsSwitchedOff)
{
    openEditor(QStringLiteral("var\n  List: TStringList;\nbegin\n  \nend."));
    scripting::TCodeCompletion *completion = scripting::AttachCodeCompletion(memo);
    ASSERT_NE(completion, nullptr);
    // The fourth line, behind its two blanks, so that what is typed stands inside the block below
    // the declaration of List.
    memo->setCaret(4, 3);
    memo->editor()->setFocus();
    QTest::keyClicks(memo->editor(), QStringLiteral("List."));
    settleEvents();
    ASSERT_TRUE(completion->isListShown());
    const QStringList shown = completion->shownTexts();
    const int sorted = int(shown.indexOf(QStringLiteral("Sorted: Boolean")));
    ASSERT_GE(sorted, 0);
    // The list opens on its first entry, so the entry at index n is reached with n presses of the
    // Down key. The position is looked up, because it depends on the other members of the class.
    for (int i = 0; i < sorted; ++i)
        QTest::keyClick(memo->editor(), Qt::Key_Down);
    QTest::keyClick(memo->editor(), Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(completion->isListShown());
    // Only the member's name goes into the text. The ": Boolean" shown in the list is left out.
    EXPECT_EQ(memo->text(), QStringLiteral("var\n  List: TStringList;\nbegin\n  List.Sorted\nend."));

    // A name only assigned: nothing offered; Escape and typing on close it.
    QTest::keyClick(memo->editor(), Qt::Key_Semicolon);
    QTest::keyClick(memo->editor(), Qt::Key_Return);
    QTest::keyClicks(memo->editor(), QStringLiteral("  Tmp."));
    settleEvents();
    EXPECT_FALSE(completion->isListShown());
    QTest::keyClick(memo->editor(), Qt::Key_Return);
    QTest::keyClicks(memo->editor(), QStringLiteral("  List."));
    settleEvents();
    ASSERT_TRUE(completion->isListShown());
    QTest::keyClick(memo->editor(), Qt::Key_Escape);
    EXPECT_FALSE(completion->isListShown());

    // Switched off for the company (the one preferences row), no list.
    struct Case {
        const char *sql;
        bool disabled;
    } cases[] = {
        {"update CUSTOMSCRIPTPREFERENCES set DISABLECODECOMPLETION = 1", true},
        // A value counts only while the table has exactly one row.
        {"insert into CUSTOMSCRIPTPREFERENCES (SYSUNIQUEID, DISABLECODECOMPLETION) values (gen_id(SYSUNIQUEID, 1), 1)", false},
    };
    // The statements build on each other in one table. The update sets the flag in the single row,
    // so completion is off. The insert adds a second row that has the flag as well, yet completion
    // is on again, because two rows make the setting count for nothing.
    for (const Case &c : cases) {
        execOn(company, {QLatin1String(c.sql)});
        EXPECT_EQ(scripting::CodeCompletionDisabled(), c.disabled) << c.sql;
    }
    // Goes back to one row. The row kept still carries the flag from the update, so completion is
    // off again for the rest of the test.
    execOn(company, {QStringLiteral("delete from CUSTOMSCRIPTPREFERENCES where SYSUNIQUEID <> (select min(SYSUNIQUEID) "
                                    "from CUSTOMSCRIPTPREFERENCES)")});
    ASSERT_TRUE(scripting::CodeCompletionDisabled());
    // A new editor is needed, since the first one already has completion attached. The null result
    // says that nothing was attached this time, and the typing below repeats the steps that opened
    // the list before.
    auto *other = new ui::TCodeEditor(form.get());
    EXPECT_EQ(scripting::AttachCodeCompletion(other), nullptr);
    other->setText(QStringLiteral("var\n  List: TStringList;\nbegin\n  \nend."));
    other->show();
    other->setCaret(4, 3);
    other->editor()->setFocus();
    QTest::keyClicks(other->editor(), QStringLiteral("List."));
    settleEvents();
    // Looks for the list widget itself, because there is no completion object that could be asked
    // whether a list is shown.
    EXPECT_EQ(other->findChild<QListWidget *>(), nullptr);
}

} // namespace
