#include "customscreens/screenfunctions.h"

#include "customscreens/frmdatacollection.h"
#include "common/screenutils.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "platform/script/classlib/forms.h"
#include "platform/script/declarations.h"
#include "platform/script/interpreter.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/functions/textfunctions.h"

#include <QHash>

namespace customscreens {

namespace {

using Args = std::vector<script::Value>;

struct ScreenDeclaration {
    QString name;
    QString dataScreen;
    QString editView;
};

const QList<ScreenDeclaration> &screenDeclarations()
{
    static const QList<ScreenDeclaration> list = [] {
        QList<ScreenDeclaration> l;
#define TV_SCREEN_FUNCTION(Name, DataScreen, EditView)                                                                 \
    l.append({QStringLiteral(#Name), QStringLiteral(DataScreen), QStringLiteral(EditView)});
#include "customscreens/screendeclarations.inc"
#undef TV_SCREEN_FUNCTION
        return l;
    }();
    return list;
}

const QHash<QString, QString> &generalDeclarations()
{
    static const QHash<QString, QString> declarations = [] {
        QHash<QString, QString> h;
#define TV_SCRIPT_OBJECT(Name, Sets)
#define TV_SCRIPT_FUNCTION(Name, Sets, Declaration) h.insert(QStringLiteral(#Name), QStringLiteral(Declaration));
#define TV_SCRIPT_FUNCTION_BY_SET(Name, GeneralText, CustomProductText)                                               \
    h.insert(QStringLiteral(#Name), QStringLiteral(GeneralText));
#include "scripting/functions/declarations.inc"
#undef TV_SCRIPT_OBJECT
#undef TV_SCRIPT_FUNCTION
#undef TV_SCRIPT_FUNCTION_BY_SET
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
    throw script::RuntimeError(CalledName + QStringLiteral(" is not available yet"));
}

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
    if (GeneralDeclaration.isEmpty())
        return Function;
    const script::Declaration screen = script::parseDeclaration(ScreenDeclaration);
    const script::Declaration general = script::parseDeclaration(GeneralDeclaration);
    if (general.params.size() <= screen.params.size())
        return Function;
    std::vector<script::Value> trailing;
    for (size_t i = screen.params.size(); i < general.params.size(); ++i)
        trailing.push_back(general.params[i].optional ? defaultValue(general.params[i].defaultText) : script::Value());
    const size_t given = screen.params.size();
    return [Function = std::move(Function), trailing, given](const QString &CalledName, Args &a) -> script::Value {
        const size_t count = a.size();
        a.resize(given);
        a.insert(a.end(), trailing.begin(), trailing.end());
        const script::Value result = Function(CalledName, a);
        a.resize(count);
        return result;
    };
}

// The general function of that name, which every copy below narrows.
script::HostFunction general(const char *Name)
{
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    const auto it = built.constFind(QLatin1String(Name));
    return it != built.constEnd() ? *it : script::HostFunction(notAvailable);
}

// The copies that act otherwise than the general functions of their names
// on a data screen, with the screen's declarations' arguments.
QHash<QString, script::HostFunction> dataScreenOwnCopies()
{
    using scripting::boolArg;
    using scripting::intArg;
    using scripting::textArg;
    QHash<QString, script::HostFunction> own;
    // A delimiter is only ever a delimiter here.
    own.insert(QStringLiteral("ParseString"), [](const QString &, Args &a) -> script::Value {
        return scripting::ParseString(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)), false);
    });
    // The station's wait form cannot be cancelled: a stray Escape must not
    // stop a count half way.
    own.insert(QStringLiteral("ShowProgress"), [show = general("ShowProgress")](const QString &name, Args &a) {
        Args notCancellable{a.empty() ? script::Value() : a[0], a.size() > 1 ? a[1] : script::Value(),
                            script::Value(false)};
        return show(name, notCancellable);
    });
    own.insert(QStringLiteral("GetSourceFieldValue"), [](const QString &, Args &a) -> script::Value {
        return scripting::ScreenGetSourceFieldValue(textArg(a, 0),
                                                    a.size() > 1 ? textArg(a, 1) : QStringLiteral("HEADER"), false);
    });
    own.insert(QStringLiteral("OrderScriptRun"), [](const QString &, Args &a) -> script::Value {
        return scripting::ScreenOrderScriptRun(boolArg(a, 0), boolArg(a, 1), false);
    });
    own.insert(QStringLiteral("RunSystemAction"), [](const QString &, Args &a) -> script::Value {
        scripting::RunScreenSystemAction(textArg(a, 0), textArg(a, 1), 0);
        return script::Value();
    });
    // The general function with the close-previous request as it stands,
    // which leaves an open edit view where it is.
    own.insert(QStringLiteral("TarvaneEditView"), [view = general("TarvaneEditView")](const QString &name, Args &a) {
        Args asItStands{a.empty() ? script::Value() : a[0], a.size() > 1 ? a[1] : script::Value(),
                        script::Value(core::run().CloseEditViewOnOpen)};
        return view(name, asItStands);
    });
    own.insert(QStringLiteral("AddFormToScript"), [](const QString &, Args &a) -> script::Value {
        QWidget *form = common::FindFormByName(textArg(a, 0));
        if (!form)
            return false;
        script::addFormToScript(form);
        return true;
    });
    // The stop without the general host's mark: the screen ends the script
    // as it ends one that failed quietly.
    own.insert(QStringLiteral("Abort"), [](const QString &, Args &) -> script::Value { script::raiseAbort(); });
    return own;
}

// The data screen's copies of the general functions with its declarations,
// made once: each screen only binds them to its context.
struct GeneralCopy {
    QString declaration;
    script::HostFunction function;
};

const std::vector<GeneralCopy> &dataScreenCopies()
{
    static const std::vector<GeneralCopy> copies = [] {
        std::vector<GeneralCopy> list;
        const scripting::FunctionTable &built = scripting::builtScriptFunctions();
        const QHash<QString, script::HostFunction> own = dataScreenOwnCopies();
        for (const ScreenDeclaration &d : screenDeclarations()) {
            if (d.dataScreen.isEmpty())
                continue; // the edit view's only
            if (const auto mine = own.constFind(d.name); mine != own.constEnd()) {
                list.push_back({d.dataScreen, *mine});
                continue;
            }
            const auto it = built.constFind(d.name);
            list.push_back({d.dataScreen, it != built.constEnd()
                                              ? withGeneralDefaults(d.dataScreen, generalDeclarations().value(d.name), *it)
                                              : script::HostFunction(notAvailable)});
        }
        return list;
    }();
    return copies;
}

} // namespace

const QStringList &dataScreenFunctionNames()
{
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
    for (const ScreenDeclaration &d : screenDeclarations())
        if (d.name == Name)
            return d.dataScreen;
    return QString();
}

void AssignDataScreenScriptMethods(TfrmDataCollection &Screen)
{
    script::Engine &e = Screen.CustomScripter;
    const scripting::ScriptHostContext *context = &Screen.Context;
    auto own = [&](const OwnFunction &f) -> script::HostFunction {
        const QLatin1String name(f.name);
        if (name == QLatin1String("DataScreenShow"))
            return [&Screen](const QString &, Args &) -> script::Value { return script::Value(Screen.DataScreenShow()); };
        if (name == QLatin1String("DataScreenClose"))
            return [&Screen](const QString &, Args &) -> script::Value {
                Screen.DataScreenClose();
                return script::Value();
            };
        return notAvailable;
    };
    for (const OwnFunction &f : kOwnFunctions)
        e.registerFunction(QLatin1String(f.declaration), scripting::withHostContext(context, own(f)));

    for (const GeneralCopy &copy : dataScreenCopies())
        e.registerFunction(copy.declaration, scripting::withHostContext(context, copy.function));
    e.registerObject(QStringLiteral("TarvaneDB"), &core::companyDatabase(), QStringLiteral("TpFIBDatabase"));
    e.registerObject(QStringLiteral("ScriptTable"), Screen.tblScript_, QStringLiteral("TdxMemData"));
}

} // namespace customscreens
