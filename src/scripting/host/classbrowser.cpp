/*
 * Builds the lists of what a script can call and shows them in a grid. ClassInformationRows walks
 * the classes, functions and values of an engine and its global library and turns them into rows,
 * worded by the rule it is given. TClassInformation keeps such rows under a name and counts how
 * often it was filled. TClassBrowser takes a copy of the rows and compares that count to avoid a
 * needless rebuild. A chosen row leaves the grid as a signal that carries the text to paste.
 */
#include "scripting/host/classbrowser.h"

#include "core/maindm.h"
#include "platform/script/engine.h"
#include "platform/script/library.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace scripting {

namespace {

// Used when a caller gives no name, so find and obtain reach the same table for an empty name.
const QString kClassInformationTable = QStringLiteral("tblClassInfo_");

// Compared without case, since Pascal type names do not depend on it.
bool isStringParamType(const QString &Type)
{
    return Type.compare(QLatin1String("String"), Qt::CaseInsensitive) == 0;
}

// A default as a value: a string literal without its quotes.
QString defaultValueOf(const QString &Written)
{
    // Written as 'it''s', the value is it's: the outer quotes go and a doubled quote becomes one.
    // The length test keeps a lone quote from counting as both ends.
    const QString t = Written.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
}

// A member or function with parameters: its row's description and text.
void describeWithParameters(ClassInfoRow &Row, const script::Declaration &Decl, const QString &Separator,
                            const ClassRowRule &Rule)
{
    // Two texts grow side by side: one lists the parameters with their types for reading, the
    // other becomes the call to paste, its defaults marked as {Opt Default=...}.
    QStringList described, inserted;
    for (const script::DeclaredParam &p : Decl.params) {
        QString d = p.name + Separator + p.type;
        QString i = p.name;
        if (p.optional) {
            // Quotes are added when both sides agree. With the rule on, a String default 'abc'
            // gives ='abc' and an Integer default 5 gives =5. With it off, 'abc' is kept as
            // written and 5 becomes ='5'.
            const bool quoted = isStringParamType(p.type) == Rule.QuoteStringDefaults;
            const QString value = Rule.QuoteStringDefaults ? defaultValueOf(p.defaultText) : p.defaultText;
            if (quoted) {
                d += QStringLiteral("='") + value + QLatin1Char('\'');
                i += QStringLiteral("{Opt Default='") + value + QStringLiteral("'}");
            } else {
                d += QLatin1Char('=') + value;
                i += QStringLiteral("{Opt Default=") + value + QLatin1Char('}');
            }
        }
        described << d;
        inserted << i;
    }
    // The result type decides, not Decl.isFunction. Foo with an Integer A and a String result is
    // described as "Foo( A: Integer ):String;" and pasted as "Foo(A);".
    const bool function = !Decl.resultType.isEmpty();
    Row.TypeName = function ? QStringLiteral("function") : QStringLiteral("procedure");
    Row.TypeDescription = Decl.name + QStringLiteral("( ") + described.join(QStringLiteral("; "))
        + (function ? QStringLiteral(" ):") + Decl.resultType + QLatin1Char(';') : QStringLiteral(" );"));
    Row.InsertText = Decl.name + QLatin1Char('(') + inserted.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// A member without parameters: a property when it has a type, else a
// procedure; its name is what is pasted.
ClassInfoRow plainClassMember(const script::ClassInfo &Class, const QString &Name, const QString &Type)
{
    // A method without parameters but with a result type also comes through here, as does an event
    // with a type, so both are listed as a property.
    ClassInfoRow r{Class.name, QString(), QString(), Class.ancestorName, Name};
    if (!Type.trimmed().isEmpty()) {
        r.TypeName = QStringLiteral("property");
        r.TypeDescription = Name + QStringLiteral(": ") + Type;
    } else {
        r.TypeName = QStringLiteral("procedure");
        r.TypeDescription = Name;
    }
    return r;
}

void addClassRows(QList<ClassInfoRow> &Rows, const script::ClassInfo &Class, const ClassRowRule &Rule)
{
    const QString memberSeparator = QStringLiteral(": ");
    for (const script::PropertyInfo &p : Class.properties)
        Rows << plainClassMember(Class, p.name, p.typeName);
    for (const script::IndexedPropertyInfo &p : Class.indexedProperties) {
        // An indexed property reads like a function of its indexes.
        script::Declaration d;
        d.name = p.name;
        d.isFunction = true;
        d.resultType = p.typeName;
        // A single index is called Index; two are called Index1 and Index2.
        for (int i = 0; i < p.indexTypes.size(); ++i)
            d.params.push_back({QStringLiteral("Index") + (p.indexTypes.size() > 1 ? QString::number(i + 1) : QString()),
                                script::ParamMode::Value, p.indexTypes.at(i), false, QString()});
        // The type, description and insert text stay empty here, because describeWithParameters
        // fills them in.
        ClassInfoRow r{Class.name, QString(), QString(), Class.ancestorName, QString()};
        describeWithParameters(r, d, memberSeparator, Rule);
        Rows << r;
    }
    for (const script::MethodInfo &m : Class.methods) {
        if (m.decl.params.empty()) {
            Rows << plainClassMember(Class, m.decl.name, m.decl.resultType);
            continue;
        }
        ClassInfoRow r{Class.name, QString(), QString(), Class.ancestorName, QString()};
        describeWithParameters(r, m.decl, memberSeparator, Rule);
        Rows << r;
    }
    for (const script::EventInfo &e : Class.events)
        Rows << plainClassMember(Class, e.name, e.typeName);
}

void addFunctionRows(QList<ClassInfoRow> &Rows, const script::Registry &Registry, const ClassRowRule &Rule)
{
    for (const script::FunctionInfo *f : Registry.functions()) {
        const script::Declaration &d = f->decl;
        ClassInfoRow r;
        if (Rule.NameAsClassName)
            r.ClassName = d.name;
        if (d.params.empty()) {
            const bool procedure = d.resultType.isEmpty();
            r.TypeName = procedure ? QStringLiteral("procedure") : QStringLiteral("function");
            r.TypeDescription = procedure && !Rule.ColonForProcedure
                                    ? d.name + QLatin1Char(';')
                                    : d.name + QLatin1Char(':') + d.resultType + QLatin1Char(';');
            r.InsertText = d.name;
        } else {
            describeWithParameters(r, d, Rule.FunctionParamSeparator, Rule);
        }
        Rows << r;
    }
}

// Being read-only outweighs the type, so a read-only object is listed as a constant. After that a
// capital T at the start of the type name is enough for "object"; no class is looked up.
QString browserKindOfValue(bool ReadOnly, const QString &Type)
{
    if (ReadOnly)
        return QStringLiteral("constant");
    if (Type.startsWith(QLatin1Char('T')))
        return QStringLiteral("object");
    return QStringLiteral("variable");
}

} // namespace

// The rows are a snapshot: what is registered in the engine after this call is not in them, so
// call it when the registration is complete.
QList<ClassInfoRow> ClassInformationRows(const script::Engine &Engine, const ClassRowRule &Rule)
{
    QList<ClassInfoRow> rows;
    const script::GlobalLibrary &global = Engine.parent();
    for (const script::ClassInfo *c : global.classes())
        addClassRows(rows, *c, Rule);
    addFunctionRows(rows, global, Rule);
    addFunctionRows(rows, Engine, Rule);
    auto valueRow = [&](const QString &Name, bool ReadOnly, const QString &Type) {
        rows << ClassInfoRow{Rule.NameAsClassName ? Name : QString(), browserKindOfValue(ReadOnly, Type), Type,
                             QString(), Name};
    };
    for (const script::VariableInfo *v : Engine.variables())
        valueRow(v->name, v->constant || v->readOnly, v->typeName);
    // A named object is a variable of its class.
    for (const QString &name : Engine.objectNames()) {
        QString className;
        // Called for the class name that it writes to its second argument; the object itself is
        // not needed.
        Engine.object(name, &className);
        valueRow(name, false, className);
    }
    return rows;
}

TClassInformation::TClassInformation(const QString &Name, QObject *parent) : QObject(parent)
{
    // The object name is the key by which find looks the table up among the module's children.
    setObjectName(Name);
}

// Null also when there is no main data module, even for a name under which obtain has made a
// table.
TClassInformation *TClassInformation::find(const QString &Name)
{
    core::TdmModule *dm = core::dmModule();
    const QString name = Name.isEmpty() ? kClassInformationTable : Name;
    return dm ? dm->findChild<TClassInformation *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

TClassInformation &TClassInformation::obtain(const QString &Name)
{
    if (TClassInformation *t = find(Name))
        return *t;
    const QString name = Name.isEmpty() ? kClassInformationTable : Name;
    // The module becomes the parent, so it deletes the table and find can see it.
    if (core::TdmModule *dm = core::dmModule())
        return *new TClassInformation(name, dm);
    // Without a main data module (a tool run) the tables live for the
    // program.
    static QHash<QString, TClassInformation *> loose;
    // A reference into the hash: an unknown name first gets a null entry, which is filled in
    // place, so the next call with that name gets the same table.
    TClassInformation *&t = loose[name];
    if (!t)
        t = new TClassInformation(name, nullptr);
    return *t;
}

// The count goes up before the signal, so a browser that answers it with showTable sees a new
// generation and rebuilds.
void TClassInformation::fill(QList<ClassInfoRow> Rows)
{
    m_rows = std::move(Rows);
    m_open = true;
    ++m_generation;
    emit filled();
}

TClassBrowser::TClassBrowser(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("ClassesGrid"));
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Name / Class"), QStringLiteral("Type"), QStringLiteral("Content"), QStringLiteral("Ancestor Class")});
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &at) { emit chosen(insertTextAt(at.row())); });
}

void TClassBrowser::showRows(const QList<ClassInfoRow> &Rows)
{
    // Rows given directly belong to no table, so the next showTable must fill the grid again;
    // showTable sets the pointer after this call.
    m_shownTable = nullptr;
    m_rows = Rows;
    m_model->removeRows(0, m_model->rowCount());
    m_model->setRowCount(int(Rows.size()));
    for (int i = 0; i < Rows.size(); ++i) {
        const ClassInfoRow &r = Rows.at(i);
        m_model->setItem(i, 0, new QStandardItem(r.ClassName));
        m_model->setItem(i, 1, new QStandardItem(r.TypeName));
        // The whole description where the column cuts it short.
        auto *content = new QStandardItem(r.TypeDescription);
        content->setToolTip(r.TypeDescription);
        m_model->setItem(i, 2, content);
        m_model->setItem(i, 3, new QStandardItem(r.Ancestor));
    }
    goToFirstRow();
    // Fitted to what the first rows hold (thousands of rows are too many
    // to measure each); the descriptions no wider than 300, the class names
    // no wider than their cap and the ancestors than 120, so that the grid
    // does not scroll sideways.
    for (int c = 0; c < 4; ++c)
        resizeColumnToContents(c);
    if (m_nameCap > 0 && columnWidth(0) > m_nameCap)
        setColumnWidth(0, m_nameCap);
    if (columnWidth(2) > 300)
        setColumnWidth(2, 300);
    if (columnWidth(3) > 120)
        setColumnWidth(3, 120);
}

void TClassBrowser::showTable(const TClassInformation &Table)
{
    // Pointer and count must both match, since a table filled again keeps its address. The pointer
    // is only compared and not followed.
    if (m_shownTable == &Table && m_shownGeneration == Table.generation())
        return;
    showRows(Table.rows());
    m_shownTable = &Table;
    m_shownGeneration = Table.generation();
}

int TClassBrowser::rowCount() const
{
    return int(m_rows.size());
}

QString TClassBrowser::insertTextAt(int Row) const
{
    // An empty grid has an invalid current index, whose row is -1; that gives an empty text and
    // not a failed lookup.
    return Row >= 0 && Row < m_rows.size() ? m_rows.at(Row).InsertText : QString();
}

void TClassBrowser::goToFirstRow()
{
    if (m_model->rowCount() > 0) {
        setCurrentIndex(m_model->index(0, 0));
        scrollToTop();
    }
}

void TClassBrowser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in an empty grid still emits chosen, with an empty text, so the receiver has to
        // cope with that.
        emit chosen(insertTextAt(currentIndex().row()));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit dismissed();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace scripting
