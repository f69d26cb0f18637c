/*
 * Gives script engine tests a small host world and turns a run's outcome into text that a test can
 * compare. The class library is built on first use and shared, while engines are separate: runBody
 * makes its own, and registerStubs and corpusOut work on the one the caller passes. Stubs have to
 * be registered before the script that calls them runs, and corpusOut reads the engine after that
 * run. Both text builders put the failure in place of the values when a run does not complete.
 */
#include "scripttest.h"

#include "buildpaths.h"

#include <QFile>

namespace scripttest {

using script::Value;

// The lambda runs on the first call only, and C++ guarantees that even when threads call together.
// Later calls return the same object. It is held by pointer and not deleted here, so it stays
// valid while other statics are destroyed at exit.
script::GlobalLibrary &library()
{
    static script::GlobalLibrary *lib = [] {
        auto *l = new script::GlobalLibrary;
        script::ClassInfo &list = l->registerClass(QStringLiteral("TStringList"), QStringLiteral("TObject"),
                                                   &TestList::staticMetaObject);
        list.addConstructor(QStringLiteral("function Create: TStringList"),
                            [](QObject *, const QString &, std::vector<Value> &) {
                                return Value::hostObject(new TestList);
                            });
        list.addMethod(QStringLiteral("function Add(S: String): Integer"),
                       [](QObject *self, const QString &, std::vector<Value> &a) {
                           // The cast is unchecked, here and in the accessors below: self has to
                           // be a TestList, which is what Create returns.
                           auto *t = static_cast<TestList *>(self);
                           t->items.append(a[0].stringPart());
                           // The result is the zero-based index of the new item: 0 for the first
                           // Add to an empty list, then 1.
                           return Value(qint64(t->items.size() - 1));
                       });
        // Count is given no setter, unlike Text below.
        list.addProperty(QStringLiteral("Count"), QStringLiteral("Integer"),
                         [](QObject *self) { return Value(qint64(static_cast<TestList *>(self)->items.size())); });
        list.addProperty(
            QStringLiteral("Text"), QStringLiteral("String"),
            [](QObject *self) { return Value(static_cast<TestList *>(self)->items.join(QLatin1Char('\n'))); },
            [](QObject *self, const Value &v) {
                // Empty parts are kept, so "a", an empty line and "b" become three items, and
                // reading Text joins them into the same string.
                static_cast<TestList *>(self)->items = v.stringPart().split(QLatin1Char('\n'));
            });
        script::IndexedPropertyInfo strings;
        strings.name = QStringLiteral("Strings");
        strings.typeName = QStringLiteral("String");
        strings.indexTypes = {QStringLiteral("Integer")};
        strings.isDefault = true;
        strings.get = [](QObject *self, const std::vector<Value> &i) -> Value {
            const QStringList &items = static_cast<TestList *>(self)->items;
            const qint64 n = i[0].integerPart();
            // Checked here because QList only asserts its index in debug builds. With two items, 0
            // and 1 pass, while -1 and 2 throw.
            if (n < 0 || n >= items.size())
                throw script::ValueError(QStringLiteral("List index out of bounds (%1)").arg(n));
            return Value(items.at(n));
        };
        strings.set = [](QObject *self, const std::vector<Value> &i, const Value &v) {
            QStringList &items = static_cast<TestList *>(self)->items;
            const qint64 n = i[0].integerPart();
            if (n < 0 || n >= items.size())
                throw script::ValueError(QStringLiteral("List index out of bounds (%1)").arg(n));
            items[n] = v.toText();
        };
        list.addIndexedProperty(strings);
        script::IndexedPropertyInfo values;
        values.name = QStringLiteral("Values");
        values.typeName = QStringLiteral("String");
        values.indexTypes = {QStringLiteral("String")};
        values.get = [](QObject *self, const std::vector<Value> &i) -> Value {
            // The first line whose name matches wins, and case counts. The value is everything
            // after the first "=", so "a=b=c" read by "a" gives "b=c". An unknown name gives an
            // empty string, not an error.
            for (const QString &line : static_cast<TestList *>(self)->items)
                if (line.section(QLatin1Char('='), 0, 0) == i[0].stringPart())
                    return Value(line.section(QLatin1Char('='), 1));
            return Value(QString());
        };
        values.set = [](QObject *self, const std::vector<Value> &i, const Value &v) {
            static_cast<TestList *>(self)->items.append(i[0].stringPart() + QLatin1Char('=') + v.toText());
        };
        list.addIndexedProperty(values);
        list.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"));

        // No constructor is registered for it; the query objects come from the stubs made in
        // registerStubs.
        l->registerClass(QStringLiteral("TpFIBQuery"), QStringLiteral("TObject"), &TestQuery::staticMetaObject);
        // These three have a name and a parent but no meta object or members.
        l->registerClass(QStringLiteral("TField"), QStringLiteral("TObject"));
        l->registerClass(QStringLiteral("TDataSet"), QStringLiteral("TObject"));
        l->registerClass(QStringLiteral("TpFIBDataSet"), QStringLiteral("TDataSet"));
        l->registerEnum(QStringLiteral("TMsgDlgType"), {QStringLiteral("mtWarning"), QStringLiteral("mtError"),
                                                        QStringLiteral("mtInformation"), QStringLiteral("mtConfirmation")});
        l->registerEnum(QStringLiteral("TMsgDlgBtn"), {QStringLiteral("mbYes"), QStringLiteral("mbNo"), QStringLiteral("mbOK"),
                                                       QStringLiteral("mbCancel")});
        l->registerSetType(QStringLiteral("TMsgDlgButtons"), QStringLiteral("TMsgDlgBtn"));
        l->registerConstant(QStringLiteral("mrYes"), QStringLiteral("Integer"), Value(qint64(6)));
        l->registerConstant(QStringLiteral("mrNo"), QStringLiteral("Integer"), Value(qint64(7)));
        l->freeze();
        return l;
    }();
    return *lib;
}

void registerStubs(script::Engine &engine)
{
    QFile file(buildpaths::sourceDir() + QStringLiteral("/tests/platform/script/registrations.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Trimming also removes the "\r" of Windows line ends and empties lines of only spaces,
        // which SkipEmptyParts lets through.
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        const script::Declaration decl = script::parseDeclaration(text);
        std::vector<bool> isVar;
        for (const script::DeclaredParam &p : decl.params)
            isVar.push_back(p.mode == script::ParamMode::Var);
        const bool returnsQuery = decl.resultType.compare(QLatin1String("TpFIBQuery"), Qt::CaseInsensitive) == 0;
        // Both flags are captured by value because the stub is called after this loop's locals are
        // gone.
        engine.registerFunction(text, [isVar, returnsQuery](const QString &, std::vector<Value> &args) {
            // Positions are zero-based and count the parameters that are not var too: for (A:
            // Integer; var B: Integer), A is left alone and B becomes 1.
            for (std::size_t i = 0; i < args.size(); ++i)
                if (isVar[i])
                    args[i] = Value(qint64(i));
            if (returnsQuery)
                return Value::hostObject(new TestQuery);
            return Value();
        });
    }
}

QString corpusOut(script::Engine &engine, const script::RunResult &result)
{
    // A run that did not complete yields one failure entry and no values, even if some globals
    // were already set.
    if (!result.completed()) {
        if (result.status == script::RunResult::Status::Aborted)
            return QStringLiteral("aborted\n");
        if (result.status == script::RunResult::Status::Terminated)
            return QStringLiteral("terminated\n");
        return result.text() + QLatin1Char('\n');
    }
    QString out;
    for (const QString &name : engine.globalNames())
        out += name + QLatin1Char('=') + engine.value(name).debugText() + QLatin1Char('\n');
    // The host's variables the script may have set.
    for (const script::VariableInfo *v : engine.variables())
        if (!v->readOnly)
            out += v->name + QLatin1Char('=') + engine.value(v->name).debugText() + QLatin1Char('\n');
    return out;
}

// With globals "X: Integer;", body "X := F(2);" and names {"X"}, F adds its default 5 and X ends
// as 7. Globals and body are inserted as given, so they carry their own semicolons. F is the only
// host function registered here.
QString runBody(const QString &globals, const QString &body, const QStringList &names)
{
    script::Engine engine(library());
    engine.registerFunction(QStringLiteral("function F(A: Integer; B: Integer = 5): Integer"),
                            [](const QString &, std::vector<Value> &a) {
                                return Value(a[0].integerPart() + a[1].integerPart());
                            });
    engine.setText((globals.isEmpty() ? QString() : QStringLiteral("var ") + globals + QLatin1Char('\n'))
                   + QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
    const script::RunResult result = engine.run();
    // The failure text takes the place of the joined values, so a test can expect an error through
    // the same string.
    if (!result.completed())
        return result.text();
    QStringList parts;
    for (const QString &name : names)
        parts.append(engine.value(name).debugText());
    return parts.join(QStringLiteral(", "));
}

} // namespace scripttest
