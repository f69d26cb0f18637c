/*
 * Registers the script functions and objects of a data screen or an edit view with that screen's
 * engine, each under the declaration the screen uses. One list of declarations serves both kinds.
 * For each function in it a screen rule is preferred, then the general function with defaults
 * filled in, then a placeholder that throws when called. These choices are made once and kept in
 * static lists, while binding to a context happens for each screen or view. The functions keep
 * references to their screen, so they must not be called after it is gone.
 */
#include "customscreens/screenfunctions.h"

#include "customscreens/datascreen/entrypanel.h"
#include "customscreens/editviewhost.h"
#include "customscreens/frmdatacollection.h"
#include "customscreens/screencontextfunctions.h"
#include "core/fieldlookups.h"
#include "platform/script/declarations.h"
#include "platform/script/interpreter.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/workflowroutines.h"

#include <QHash>

namespace customscreens {

namespace {

using Args = std::vector<script::Value>;

// One function that the two kinds of screen may declare differently. An empty declaration means
// that kind does not offer the function, and the loops below leave it out.
struct ScreenDeclaration {
    QString name;
    QString dataScreen;
    QString editView;
};

const QList<ScreenDeclaration> &screenDeclarations()
{
    static const QList<ScreenDeclaration> list = [] {
        QList<ScreenDeclaration> l;
// The macro turns each line of the included list into one row: the name is made a string by #Name,
// and the two declarations must be string literals because QStringLiteral wraps them.
#define TV_SCREEN_FUNCTION(Name, DataScreen, EditView)                                                                 \
    l.append({QStringLiteral(#Name), QStringLiteral(DataScreen), QStringLiteral(EditView)});
#include "customscreens/screendeclarations.inc"
#undef TV_SCREEN_FUNCTION
        return l;
    }();
    return list;
}

// Declarations of the general functions by name, objects left out. A name not found gives an empty
// text through value(), which withGeneralDefaults takes as nothing to fill in.
const QHash<QString, QString> &generalDeclarations()
{
    static const QHash<QString, QString> declarations = [] {
        QHash<QString, QString> h;
        for (const scripting::SetEntry &entry : scripting::functionSet(scripting::FunctionSet::General))
            if (!entry.IsObject)
                h.insert(entry.Name, entry.Declaration);
        return h;
    }();
    return declarations;
}

// The screen's own functions and their declarations; those of the drawing
// objects and the entry panel come with them.
struct OwnFunction {
    const char *name;
    const char *declaration;
};
// clang-format off
constexpr OwnFunction kOwnFunctions[] = {
    {"DataScreenShow", "function DataScreenShow: Boolean;"},
    {"DataScreenClose", "procedure DataScreenClose;"},
    {"DataScreenSetObjectText", "function DataScreenSetObjectText(ObjectID: Integer; ObjectText: String): Boolean"},
    {"DataScreenGetObjectText", "function DataScreenGetObjectText(ObjectID: Integer): String"},
    {"DataScreenSetObjectColour", "function DataScreenSetObjectColour(ObjectID: Integer; ObjectColour: TColor): Boolean"},
    {"DataScreenSetObjectGradientColour", "function DataScreenSetObjectGradientColour(ObjectID: Integer; BeginColour: TColor; EndColour: TColor): Boolean"},
    {"DataScreenSetObjectVisible", "function DataScreenSetObjectVisible(ObjectID: Integer; Visible: boolean): Boolean"},
    {"DataScreenSetObjectHint", "function DataScreenSetObjectHint(ObjectID: Integer; Hint: String): Boolean"},
    {"DataScreenObjectLoadPicture", "function DataScreenObjectLoadPicture(ObjectID: Integer; Filename: String): Boolean"},
    {"DataScreenSetObjectTransparency", "function DataScreenSetObjectTransparency(ObjectID: Integer; Transparency: Integer): Boolean"},
    {"DataScreenSaveGraphicalFile", "procedure DataScreenSaveGraphicalFile;"},
    {"DataScreenChangeScheme", "procedure DataScreenChangeScheme(SchemeName: String);"},
    {"DataScreenActiveScheme", "function DataScreenActiveScheme: String;"},
    {"DataScreenQuestion", "procedure DataScreenQuestion(QuestionIndex: Integer; Question: String; EditorType: String = 'TEXT'; FullExplanation: String = ''; ValueList: String = ''; DefaultValue: String = ''; LookupIndex: Integer = -1; PasswordEntry: Boolean = False)"},
    {"DataScreenSetEditText", "procedure DataScreenSetEditText(EditText: String)"},
};
// clang-format on

script::Value notAvailable(const QString &CalledName, Args &)
{
    // The error comes at the call and not at registration, so a script may name the function and
    // fails only if it reaches it.
    throw script::RuntimeError(CalledName + QStringLiteral(" is not available yet"));
}

// The edit view's stand-in, known by its type wherever it is registered.
struct EditViewStandIn {
    // The function to run, already bound to its context. The wrapper adds no behaviour; its type
    // is the mark that IsEditViewStandIn looks for.
    script::HostFunction call;
    script::Value operator()(const QString &CalledName, Args &A) const { return call(CalledName, A); }
};

// A default as a declaration writes it.
script::Value defaultValue(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return script::Value(true);
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return script::Value(false);
    if (t.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return script::Value::null();
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one. Doubled quotes become one: 'it''s' gives it's, and '' gives an empty text.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return script::Value(t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return script::Value(whole);
    const double number = t.toDouble(&ok);
    if (ok)
        return script::Value(number);
    return script::Value(t);
}

// A screen's declaration that stops short of the general one's trailing
// parameters: the general function gets their defaults, so that it acts as
// it does for a general script that leaves them out.
script::HostFunction withGeneralDefaults(const QString &ScreenDeclaration, const QString &GeneralDeclaration,
                                         script::HostFunction Function)
{
    // Without a general declaration there is nothing to compare, and the function is used
    // unchanged.
    if (GeneralDeclaration.isEmpty())
        return Function;
    const script::Declaration screen = script::parseDeclaration(ScreenDeclaration);
    const script::Declaration general = script::parseDeclaration(GeneralDeclaration);
    if (general.params.size() <= screen.params.size())
        return Function;
    std::vector<script::Value> trailing;
    // With 2 parameters on the screen and 4 in the general declaration, this collects values for
    // positions 2 and 3, counted from 0. A parameter without a default gets an empty Value, which
    // keeps the later ones in place.
    for (size_t i = screen.params.size(); i < general.params.size(); ++i)
        trailing.push_back(general.params[i].optional ? defaultValue(general.params[i].defaultText) : script::Value());
    const size_t given = screen.params.size();
    return [Function = std::move(Function), trailing, given](const QString &CalledName, Args &a) -> script::Value {
        const size_t count = a.size();
        // Bringing the list to the screen's own parameter count first puts the defaults at the
        // right positions. With 2 screen parameters, 2 trailing ones and a script that passes 1
        // argument, the list grows to 2 and then to 4.
        a.resize(given);
        a.insert(a.end(), trailing.begin(), trailing.end());
        const script::Value result = Function(CalledName, a);
        // The list belongs to the caller, so it goes back to the length it came with. Changes the
        // function made to the arguments passed in stay visible.
        a.resize(count);
        return result;
    };
}

// The data screen's copies of the general functions with its declarations,
// made once: each screen only binds them to its context.
struct GeneralCopy {
    // The declaration and the function to run, not yet tied to a screen, so that one copy can
    // serve all data screens.
    QString declaration;
    script::HostFunction function;
};

const std::vector<GeneralCopy> &dataScreenCopies()
{
    static const std::vector<GeneralCopy> copies = [] {
        std::vector<GeneralCopy> list;
        const scripting::FunctionTable &built = scripting::builtScriptFunctions();
        for (const ScreenDeclaration &d : screenDeclarations()) {
            if (d.dataScreen.isEmpty())
                continue; // the edit view's only
            // The screens' own rule wins over the general function of the same name. It is used as
            // it is, with no defaults added, so such a function has to handle arguments left out,
            // as GetSourceFieldValue does for its second one.
            const auto screenRule = screenContextFunctions().constFind(d.name);
            const auto it = built.constFind(d.name);
            list.push_back({d.dataScreen, screenRule != screenContextFunctions().constEnd() ? *screenRule
                                          : it != built.constEnd()
                                              ? withGeneralDefaults(d.dataScreen, generalDeclarations().value(d.name), *it)
                                              : script::HostFunction(notAvailable)});
        }
        // The choice is fixed at the first call: a function added to the general table afterwards
        // would not reach the data screens.
        return list;
    }();
    return copies;
}

// The drawing functions of a data screen: always on its own drawing.
script::HostFunction drawingFunction(TfrmDataCollection &Screen, QLatin1String Name)
{
    using scripting::intArg;
    using scripting::textArg;
    // The canvas pointer is copied into the functions at registration. The canvas must therefore
    // exist by then and must not be replaced while scripts can run.
    ui::TFlexCanvas *const flex = Screen.Flex;
    auto id = [](const Args &a) { return ui::FlexId(intArg(a, 0)); };
    if (Name == QLatin1String("DataScreenSetObjectText"))
        return [=](const QString &, Args &a) { return script::Value(scripting::SetFlexControlText(id(a), textArg(a, 1), flex)); };
    if (Name == QLatin1String("DataScreenGetObjectText"))
        return [=](const QString &, Args &a) { return script::Value(scripting::GetFlexControlText(id(a), flex)); };
    if (Name == QLatin1String("DataScreenSetObjectColour"))
        return [=](const QString &, Args &a) { return script::Value(scripting::SetFlexControlColour(id(a), intArg(a, 1), flex)); };
    if (Name == QLatin1String("DataScreenSetObjectGradientColour"))
        return [=](const QString &, Args &a) {
            return script::Value(scripting::SetFlexControlGradient(id(a), intArg(a, 1), intArg(a, 2), flex));
        };
    if (Name == QLatin1String("DataScreenSetObjectVisible"))
        return [=](const QString &, Args &a) {
            return script::Value(scripting::SetFlexControlVisible(id(a), scripting::boolArg(a, 1), flex));
        };
    if (Name == QLatin1String("DataScreenSetObjectHint"))
        return [=](const QString &, Args &a) { return script::Value(scripting::SetFlexControlHint(id(a), textArg(a, 1), flex)); };
    if (Name == QLatin1String("DataScreenObjectLoadPicture"))
        return [=](const QString &, Args &a) -> script::Value {
            const QString file = textArg(a, 1);
            // An unknown object, or one that is not a picture, gives false and lets the script go
            // on; only a failed load raises an error.
            const ui::FlexObject *object = scripting::GetFlexControl(id(a), flex);
            if (!object || !object->isPicture())
                return script::Value(false);
            // A picture that cannot be read fails the script.
            if (!scripting::LoadFlexControlPicture(id(a), file, flex))
                throw script::RuntimeError(QStringLiteral("Cannot load the picture \"%1\"").arg(file));
            return script::Value(true);
        };
    if (Name == QLatin1String("DataScreenSetObjectTransparency"))
        return [=](const QString &, Args &a) {
            return script::Value(scripting::SetFlexControlTransparency(id(a), int(intArg(a, 1)), flex));
        };
    if (Name == QLatin1String("DataScreenSaveGraphicalFile"))
        return [&Screen](const QString &, Args &) {
            // This one goes through the screen and not the canvas, so it holds a reference to the
            // screen.
            Screen.DataScreenSaveGraphicalFile();
            return script::Value();
        };
    if (Name == QLatin1String("DataScreenChangeScheme"))
        return [=](const QString &, Args &a) {
            scripting::SetFlexActiveScheme(textArg(a, 0), flex);
            return script::Value();
        };
    if (Name == QLatin1String("DataScreenActiveScheme"))
        return [=](const QString &, Args &) { return script::Value(scripting::GetFlexActiveSchemeName(flex)); };
    // An empty function tells the caller that the name is not a drawing function, so it can try
    // its other names.
    return {};
}

} // namespace

const QStringList &dataScreenFunctionNames()
{
    // The screen's own functions come first, then the shared ones with a data screen declaration,
    // the same order in which they are registered.
    static const QStringList names = [] {
        QStringList n;
        for (const OwnFunction &f : kOwnFunctions)
            n << QLatin1String(f.name);
        for (const ScreenDeclaration &d : screenDeclarations())
            if (!d.dataScreen.isEmpty())
                n << d.name;
        return n;
    }();
    return names;
}

QString dataScreenDeclaration(const QString &Name)
{
    for (const OwnFunction &f : kOwnFunctions)
        if (Name == QLatin1String(f.name))
            return QLatin1String(f.declaration);
    // A function that only the edit view declares is found here too but gives an empty text, the
    // same answer as an unknown name. Names are compared with case.
    for (const ScreenDeclaration &d : screenDeclarations())
        if (d.name == Name)
            return d.dataScreen;
    return QString();
}

void AssignDataScreenScriptMethods(TfrmDataCollection &Screen)
{
    script::Engine &e = Screen.CustomScripter;
    const scripting::ScriptHostContext *context = &Screen.Context;
    // Finds the code for one own function by its name. The lambda itself lives only during this
    // call, but the functions it returns hold the screen by reference.
    auto own = [&](const OwnFunction &f) -> script::HostFunction {
        const QLatin1String name(f.name);
        if (name == QLatin1String("DataScreenShow"))
            return [&Screen](const QString &, Args &) -> script::Value { return script::Value(Screen.DataScreenShow()); };
        if (name == QLatin1String("DataScreenClose"))
            return [&Screen](const QString &, Args &) -> script::Value {
                Screen.DataScreenClose();
                return script::Value();
            };
        // An empty result tests as false, so names that do not draw fall through to the entry
        // panel's functions.
        if (const script::HostFunction drawing = drawingFunction(Screen, name))
            return drawing;
        if (name == QLatin1String("DataScreenQuestion"))
            return [&Screen](const QString &, Args &a) -> script::Value {
                // The panel is looked up at each call, unlike the canvas. The eight arguments
                // follow the order in the declaration of DataScreenQuestion, so a change there has
                // to be made here as well.
                Screen.pnlEntry->DataScreenQuestion(int(scripting::intArg(a, 0)), scripting::textArg(a, 1),
                                                    scripting::textArg(a, 2), scripting::textArg(a, 3),
                                                    scripting::textArg(a, 4), scripting::textArg(a, 5),
                                                    int(scripting::intArg(a, 6)), scripting::boolArg(a, 7));
                return script::Value();
            };
        if (name == QLatin1String("DataScreenSetEditText"))
            return [&Screen](const QString &, Args &a) -> script::Value {
                Screen.pnlEntry->DataScreenSetEditText(scripting::textArg(a, 0));
                return script::Value();
            };
        // A row added to kOwnFunctions without a branch above is still registered, and throws when
        // a script calls it.
        return notAvailable;
    };
    for (const OwnFunction &f : kOwnFunctions)
        e.registerFunction(QLatin1String(f.declaration), scripting::withHostContext(context, own(f)));

    // The shared copies are only wrapped here: each screen adds its own context, by which a
    // function such as OrderScriptRun finds the transaction to use.
    for (const GeneralCopy &copy : dataScreenCopies())
        e.registerFunction(copy.declaration, scripting::withHostContext(context, copy.function));
    // The database is the one shared by the company, while ScriptTable is this screen's own table,
    // so two open screens do not see each other's rows.
    e.registerObject(QStringLiteral("TarvaneDB"), &core::companyDatabase(), QStringLiteral("TpFIBDatabase"));
    e.registerObject(QStringLiteral("ScriptTable"), Screen.tblScript_, QStringLiteral("TdxMemData"));
}

namespace {

struct EditViewFunction {
    const char *name;
    const char *declaration;
};
// clang-format off
constexpr EditViewFunction kEditViewFunctions[] = {
#define TV_EDIT_VIEW_FUNCTION(Name, Declaration) {#Name, Declaration},
#include "customscreens/editviewdeclarations.inc"
#undef TV_EDIT_VIEW_FUNCTION
};
// clang-format on

} // namespace

const QStringList &editViewRegistrations()
{
    // One name for each function that AssignEditViewScriptMethods registers, in the same order. A
    // name listed twice in the view's own list stays twice, where editViewStandIns drops the
    // repeat.
    static const QStringList names = [] {
        QStringList n;
        for (const EditViewFunction &f : kEditViewFunctions)
            n << QLatin1String(f.name);
        for (const ScreenDeclaration &d : screenDeclarations())
            if (!d.editView.isEmpty())
                n << d.name;
        return n;
    }();
    return names;
}

namespace {

// The view's copy of a general function: the screens' own rule where they
// have one, else the general function with the general defaults for the
// parameters the view's declaration leaves out; none while the general
// function is not built.
script::HostFunction editViewCopy(const ScreenDeclaration &d)
{
    const scripting::FunctionTable &screens = screenContextFunctions();
    // The order matches dataScreenCopies, so both kinds of screen prefer the same rule; only the
    // declaration that decides which defaults are filled in differs.
    if (const auto own = screens.constFind(d.name); own != screens.constEnd())
        return *own;
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    if (const auto it = built.constFind(d.name); it != built.constEnd())
        return withGeneralDefaults(d.editView, generalDeclarations().value(d.name), *it);
    return {};
}

} // namespace

QStringList editViewStandIns()
{
    QStringList names;
    for (const EditViewFunction &f : kEditViewFunctions)
        if (!names.contains(QLatin1String(f.name)))
            names << QLatin1String(f.name);
    for (const ScreenDeclaration &d : screenDeclarations())
        if (!d.editView.isEmpty() && !editViewCopy(d))
            names << d.name;
    return names;
}

bool IsEditViewStandIn(const script::FunctionInfo &Function)
{
    return Function.callback.target<EditViewStandIn>() != nullptr;
}

void AssignEditViewScriptMethods(EditViewScriptHost &Host)
{
    script::Engine &e = Host.CustomScripter;
    const scripting::ScriptHostContext *context = &Host.Context;
    // The functions that shape the view come with the view's screen.
    for (const EditViewFunction &f : kEditViewFunctions)
        e.registerFunction(QLatin1String(f.declaration),
                           EditViewStandIn{scripting::withHostContext(context, notAvailable)});

    // Every view opening registers the same copies: they are made once.
    static const std::vector<std::pair<QString, script::HostFunction>> copies = [] {
        std::vector<std::pair<QString, script::HostFunction>> made;
        for (const ScreenDeclaration &d : screenDeclarations()) {
            if (d.editView.isEmpty())
                continue; // the data screen's only
            script::HostFunction function = editViewCopy(d);
            made.emplace_back(d.editView, std::move(function));
        }
        return made;
    }();
    for (const auto &[declaration, function] : copies)
        e.registerFunction(declaration, function ? script::HostFunction(scripting::withHostContext(context, function))
                                                 : script::HostFunction(EditViewStandIn{scripting::withHostContext(context, notAvailable)}));
    // Scripts find the same two object names as on a data screen, but ScriptTable is the table of
    // this view's host.
    e.registerObject(QStringLiteral("TarvaneDB"), &core::companyDatabase(), QStringLiteral("TpFIBDatabase"));
    e.registerObject(QStringLiteral("ScriptTable"), Host.tblScript_, QStringLiteral("TdxMemData"));
}

} // namespace customscreens
