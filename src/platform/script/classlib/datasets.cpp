// TDataSet, TField, TBlobField, TdxMemData, TpFIBDatabase, TpFIBTransaction,
// TpFIBQuery, TpFIBDataSet and the ADO classes scripts meet.

#include "datasets.h"

#include "classes.h"
#include "classlib.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/dberror.h"
#include "platform/db/session.h"
#include "platform/script/interpreter.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace script::classlib {

namespace {

using Args = std::vector<Value>;

// The program-wide database used where a script names none. It is atomic, so it can be set and
// read from different threads. Nothing here owns it or deletes it, so the pointer must be replaced
// before its database goes away.
std::atomic<db::Database *> g_scriptDatabase{nullptr};

[[noreturn]] void raise(const QString &message) { throw ValueError(message); }

// An unchecked cast for the object a member is called on; datasets that arrive as arguments are
// tested with qobject_cast where they are used.
db::DataSet *dataSet(QObject *o) { return static_cast<db::DataSet *>(o); }

// Picks the given database, else the program-wide one, and raises when there is neither. The
// result is the current thread's attachment, so it can be another object than the one passed in.
db::Database *databaseOrDefault(db::Database *given)
{
    db::Database *d = given ? given : scriptDatabase();
    if (!d)
        raise(QStringLiteral("No database is assigned"));
    return attachmentFor(d);
}

// What a script's value becomes in a field or parameter: a Double through
// its shortest text, so that 0.105 is stored as 0.1050 and not a hair off.
QVariant toStored(const Value &v)
{
    if (v.type() == Value::Type::Double) {
        db::Decimal dec;
        // A text that does not parse as a decimal falls through, and the value is stored as
        // toVariant gives it.
        if (db::Decimal::fromString(doubleToText(v.doublePart()), &dec))
            return QVariant::fromValue(dec);
    }
    return v.toVariant();
}

// A stored value as the script sees it: exact numbers as Doubles.
Value fromStored(const QVariant &v)
{
    if (v.isValid() && v.metaType() == QMetaType::fromType<db::Decimal>())
        return Value(v.value<db::Decimal>().toDouble());
    // Bytes are read as UTF-8 text here, which alters data that is not text. The blob methods
    // therefore take the field's raw value and do not come through this function.
    if (v.isValid() && v.metaType().id() == QMetaType::QByteArray)
        return Value(QString::fromUtf8(v.toByteArray()));
    return Value::fromVariant(v);
}

// The order is a contract: a name's place is its TFieldType ordinal, the number fieldTypeOrdinal
// returns and the index into the map in TFieldDefs.Add. The three must be changed together.
const char *const kFieldTypes[] = {"ftString", "ftSmallint", "ftInteger", "ftLargeint", "ftBoolean", "ftFloat", "ftCurrency",
                                   "ftBCD",    "ftDate",     "ftTime",    "ftDateTime", "ftMemo",    "ftBlob"};

// Gives the place in kFieldTypes. Float and Double share ftFloat (5), and every Numeric is ftBCD
// (7), so a field added as ftCurrency reads back as ftBCD. Types not listed count as ftString (0).
int fieldTypeOrdinal(const db::FieldDef &def)
{
    switch (def.type) {
    case db::FieldType::SmallInt: return 1;
    case db::FieldType::Integer: return 2;
    case db::FieldType::BigInt: return 3;
    case db::FieldType::Boolean: return 4;
    case db::FieldType::Float:
    case db::FieldType::Double: return 5;
    case db::FieldType::Numeric: return 7;
    case db::FieldType::Date: return 8;
    case db::FieldType::Time: return 9;
    case db::FieldType::Timestamp: return 10;
    case db::FieldType::BlobText: return 11;
    case db::FieldType::BlobBinary: return 12;
    default: return 0;
    }
}

bool isBlob(const db::FieldDef &def)
{
    return def.type == db::FieldType::BlobText || def.type == db::FieldType::BlobBinary;
}

// The typed accessors fields and parameters share.
void addValueMembers(ClassInfo &c, std::function<QVariant(QObject *)> read,
                     std::function<void(QObject *, const QVariant &)> write)
{
    // Makes each property's setter from its own conversion. Without a write function it returns an
    // empty one, which is how query fields register the same members with no way to write. Write
    // and convert are captured by value because the setter outlives this call.
    auto setter = [write](auto convert) -> std::function<void(QObject *, const Value &)> {
        if (!write)
            return {};
        return [write, convert](QObject *o, const Value &v) { write(o, convert(v)); };
    };
    c.addProperty(
        QStringLiteral("AsString"), QStringLiteral("String"),
        [read](QObject *o) {
            const Value v = fromStored(read(o));
            // The typed accessors turn a null into a neutral value: an empty text here, 0, 0.0,
            // False and day 0 below. A script tells a null from a real zero by IsNull, or by
            // Value.
            return Value(v.isEmptyOrNull() ? QString() : v.toText(currentFormatSettings()));
        },
        setter([](const Value &v) { return QVariant(v.toText(currentFormatSettings())); }));
    c.addProperty(
        QStringLiteral("AsInteger"), QStringLiteral("Integer"),
        [read](QObject *o) {
            const Value v = fromStored(read(o));
            return Value(v.isEmptyOrNull() ? qint64(0) : v.toInteger(currentFormatSettings()));
        },
        setter([](const Value &v) { return QVariant(v.toInteger(currentFormatSettings())); }));
    // Two names for one accessor. Writing goes through toStored, so the number is stored as an
    // exact decimal where its text parses as one.
    for (const char *name : {"AsFloat", "AsCurrency"}) {
        c.addProperty(
            QString::fromLatin1(name), QStringLiteral("Double"),
            [read](QObject *o) {
                const Value v = fromStored(read(o));
                return Value(v.isEmptyOrNull() ? 0.0 : v.toDouble(currentFormatSettings()));
            },
            setter([](const Value &v) { return toStored(Value(v.toDouble(currentFormatSettings()))); }));
    }
    c.addProperty(
        QStringLiteral("AsBoolean"), QStringLiteral("Boolean"),
        [read](QObject *o) {
            const QVariant v = read(o);
            if (!v.isValid() || v.isNull())
                return Value(false);
            // Goes by the text, trimmed and in capitals, so a text column used as a flag works
            // too: " y " reads True, while "N" and "2" read False.
            const QString t = v.toString().trimmed().toUpper();
            return Value(t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("TRUE")
                         || t == QLatin1String("1") || (v.metaType().id() == QMetaType::Bool && v.toBool()));
        },
        setter([](const Value &v) { return QVariant(v.toBoolean()); }));
    c.addProperty(
        QStringLiteral("AsDateTime"), QStringLiteral("TDateTime"),
        [read](QObject *o) {
            const Value v = fromStored(read(o));
            return v.isEmptyOrNull() ? Value::dateTime(0) : Value::dateTime(v.toDouble(currentFormatSettings()));
        },
        setter([](const Value &v) { return QVariant(daysToDateTime(v.toDouble(currentFormatSettings()))); }));
    // Two names for one accessor, which unlike the typed ones keeps a null: an invalid value reads
    // as Null, and writing an empty or null value stores an invalid QVariant.
    for (const char *name : {"AsVariant", "Value"})
        c.addProperty(QString::fromLatin1(name), QStringLiteral("Variant"),
                      [read](QObject *o) {
                          const QVariant v = read(o);
                          return v.isValid() ? fromStored(v) : Value::null();
                      },
                      setter([](const Value &v) { return v.isEmptyOrNull() ? QVariant() : toStored(v); }));
    c.addProperty(QStringLiteral("IsNull"), QStringLiteral("Boolean"), [read](QObject *o) {
        const QVariant v = read(o);
        // Tests the raw value, before any conversion could turn a null into something else.
        return Value(!v.isValid() || v.isNull());
    });
}

template <typename T> T *childNamed(QObject *parent, const QString &name)
{
    // Looks at direct children only. The name must match exactly, case included, and the object
    // must be of the class asked for.
    for (QObject *c : parent->children())
        if (auto *t = qobject_cast<T *>(c); t && c->objectName() == name)
            return t;
    return nullptr;
}

ScriptStringList *linesOf(QObject *owner, const QString &name)
{
    if (ScriptStringList *l = childNamed<ScriptStringList>(owner, name))
        return l;
    // The name and the parent are what let the next call find this list again, so a script gets
    // the same TStrings each time and its lines stay. The owner deletes it.
    auto *l = new ScriptStringList;
    l->setObjectName(name);
    l->setParent(owner);
    return l;
}

db::Transaction *transactionOf(QObject *o)
{
    // No transaction is a valid answer and passes through as null; only an object of the wrong
    // kind raises.
    if (!o)
        return nullptr;
    if (auto *t = qobject_cast<db::Transaction *>(o))
        return t;
    // Asking a script's transaction object for its db transaction creates it on first use, which
    // raises when no database can be found.
    if (auto *s = qobject_cast<ScriptFibTransaction *>(o))
        return s->transaction();
    raise(QStringLiteral("TpFIBTransaction expected"));
}

ScriptField *fieldObject(db::DataSet *ds, const QString &name)
{
    // Scripts ask for the same few fields row after row: the ones already
    // made are found without the dataset's own lookup.
    for (QObject *c : ds->children())
        if (auto *sf = qobject_cast<ScriptField *>(c); sf && sf->fieldName.compare(name, Qt::CaseInsensitive) == 0
                                                        && ds->findField(sf->fieldName))
            return sf;
    db::Field &f = ds->fieldByName(name);  // the db layer's message when missing
    // Takes the dataset's own spelling of the name, not the caller's: ScriptField::field()
    // compares it exactly, case included, before it trusts a remembered place. The constructor
    // makes the object a child of the dataset, where the loop above finds it next time.
    return new ScriptField(ds, f.name());
}

Value fieldValue(db::DataSet *ds, const QString &name, const ClassInfo *fieldCls, const ClassInfo *blobCls)
{
    ScriptField *sf = fieldObject(ds, name);
    // Plain and blob fields are the same C++ class, and TBlobField is registered without a
    // meta-object, so the script class has to be chosen here by the field's type.
    return Value::hostObject(sf, isBlob(sf->field().def()) ? blobCls : fieldCls);
}

} // namespace

void setScriptDatabase(db::Database *database) { g_scriptDatabase.store(database); }
db::Database *scriptDatabase() { return g_scriptDatabase.load(); }

db::Database *attachmentFor(db::Database *database)
{
    // A database is used as it is in the thread it belongs to. Any other thread gets the database
    // of its own session, so callers must use the result and not the pointer they passed in. Null
    // stays null.
    if (!database || QThread::currentThread() == database->thread())
        return database;
    return &db::threadSession(*database).database();
}

// The dataset must stay the parent: field() casts parent() back to a DataSet without a test, and
// fieldObject finds the object among the dataset's children.
ScriptField::ScriptField(db::DataSet *dataset, const QString &name) : fieldName(name) { setParent(dataset); }

ScriptField *scriptFieldOf(db::DataSet *dataset, const QString &name)
{
    return fieldObject(dataset, name);
}

db::Field &ScriptField::field() const
{
    // By its place while the structure keeps its name there, else by name.
    auto *ds = static_cast<db::DataSet *>(parent());
    const QVector<db::FieldDef> &defs = ds->fieldDefs();
    // The remembered place is checked on each use. If a rebuilt structure moves a field from place
    // 2 to place 4, the name at 2 no longer matches, and the search by name below finds 4 and
    // remembers it.
    if (m_index >= 0 && m_index < defs.size() && defs.at(m_index).name == fieldName)
        return ds->field(m_index);
    db::Field &f = ds->fieldByName(fieldName);
    m_index = f.index();
    return f;
}

ScriptFibTransaction::~ScriptFibTransaction() = default;

db::Transaction *ScriptFibTransaction::transaction()
{
    // Made on the first call, with the database known at that moment, and kept from then on.
    // DefaultDatabase therefore has to be assigned before the first member that needs the
    // transaction, and even reading InTransaction is one.
    if (!m_transaction)
        m_transaction = std::make_unique<db::Transaction>(databaseOrDefault(database.data()));
    return m_transaction.get();
}

QVariant ScriptQueryField::value(const db::Query &query) const
{
    const QVector<db::ColumnInfo> &columns = query.columns();
    // The remembered column is trusted only while it is in range and still has the name, compared
    // without case. After the query runs another statement, the column is looked up again.
    if (m_column < 0 || m_column >= columns.size()
        || columns.at(m_column).name.compare(fieldName, Qt::CaseInsensitive) != 0) {
        m_column = query.columnIndex(fieldName);
        if (m_column < 0)
            return query.value(fieldName);  // the db layer's message
    }
    return query.value(m_column);
}

// Made with the query and kept as its child, so the SQL property has a list to return from the
// start.
ScriptQuery::ScriptQuery() { sqlLines = linesOf(this, QStringLiteral("SQL")); }
ScriptQuery::~ScriptQuery() = default;

db::Query &ScriptQuery::running() const
{
    // The query object exists only after a first ExecQuery. Members that need a result come
    // through here and raise this message instead of following a null pointer.
    if (!query)
        raise(QStringLiteral("The query has not been executed"));
    return *query;
}

void registerDatasets(Registry &r)
{
    // Built from kFieldTypes, so the registered ordinals are the numbers that fieldTypeOrdinal
    // returns.
    const EnumInfo &types = r.registerEnum(QStringLiteral("TFieldType"), [] {
        QStringList l;
        for (const char *n : kFieldTypes)
            l << QString::fromLatin1(n);
        return l;
    }());
    const EnumInfo *typeInfo = &types;
    // The order has to be that of the dataset's own states, because the State property casts the
    // state straight to an ordinal.
    const EnumInfo *stateInfo = &r.registerEnum(
        QStringLiteral("TDataSetState"),
        {QStringLiteral("dsInactive"), QStringLiteral("dsBrowse"), QStringLiteral("dsEdit"), QStringLiteral("dsInsert")});
    // The order sets the bits of TLocateOptions: the first option is bit 0, with value 1, the
    // second bit 1, with value 2. Locate below tests for these.
    r.registerEnum(QStringLiteral("TLocateOption"), {QStringLiteral("loCaseInsensitive"), QStringLiteral("loPartialKey")});
    r.registerSetType(QStringLiteral("TLocateOptions"), QStringLiteral("TLocateOption"));

    // Fields.
    ClassInfo &field = r.registerClass(QStringLiteral("TField"), QStringLiteral("TComponent"), &ScriptField::staticMetaObject);
    ClassInfo &blob = r.registerClass(QStringLiteral("TBlobField"), QStringLiteral("TField"));
    const ClassInfo *fieldCls = &field;
    // Fields, datasets and the database come from their owners; a script
    // makes only the kinds that have a constructor of their own.
    auto refuseCreate = [](ClassInfo &c) {
        // Copied, because the lambda below keeps the name for its message after this call has
        // ended.
        const QString name = c.name;
        c.addConstructor(QStringLiteral("function Create(AOwner: TComponent): ") + name,
                         [name](QObject *, const QString &, Args &) -> Value {
                             raise(QStringLiteral("A script cannot create a %1").arg(name));
                         });
    };
    refuseCreate(field);
    const ClassInfo *blobCls = &blob;
    // The field is looked up on every access and no db::Field reference is kept between calls,
    // since the dataset's structure may be rebuilt in between.
    auto f = [](QObject *o) -> db::Field & { return static_cast<ScriptField *>(o)->field(); };
    field.addProperty(QStringLiteral("FieldName"), QStringLiteral("String"), [f](QObject *o) { return Value(f(o).name()); });
    // An empty label reads as the field's name.
    field.addProperty(
        QStringLiteral("DisplayLabel"), QStringLiteral("String"),
        [f](QObject *o) { return Value(f(o).displayLabel.isEmpty() ? f(o).name() : f(o).displayLabel); },
        [f](QObject *o, const Value &v) { f(o).displayLabel = v.stringPart(); });
    addValueMembers(
        field, [f](QObject *o) { return f(o).value(); }, [f](QObject *o, const QVariant &v) { f(o).setValue(v); });
    field.addMethod(QStringLiteral("procedure Clear"), [f](QObject *self, const QString &, Args &) {
        f(self).clear();
        return Value();
    });
    field.addProperty(QStringLiteral("Size"), QStringLiteral("Integer"), [f](QObject *o) {
        const db::FieldDef &d = f(o).def();
        // For a Numeric field the size is its number of decimals, which matches TFieldDefs.Add,
        // where Size gives the scale of an ftBCD field.
        return Value(qint64(d.type == db::FieldType::Numeric ? d.scale : d.size));
    });
    field.addProperty(
        QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), [f](QObject *o) { return Value(f(o).readOnly); },
        [f](QObject *o, const Value &v) { f(o).readOnly = v.toBoolean(); });
    field.addProperty(
        QStringLiteral("Visible"), QStringLiteral("Boolean"), [f](QObject *o) { return Value(f(o).visible); },
        [f](QObject *o, const Value &v) { f(o).visible = v.toBoolean(); });
    field.addProperty(QStringLiteral("DataType"), QStringLiteral("TFieldType"), [f, typeInfo](QObject *o) {
        return Value::enumValue(typeInfo, fieldTypeOrdinal(f(o).def()));
    });
    auto blobBytes = [f](QObject *o) {
        const QVariant v = f(o).value();
        // Bytes are taken as they are and anything else as UTF-8 text. Going through fromStored
        // would decode binary data as text and damage it.
        return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    };
    auto setBlobBytes = [f](QObject *o, const QByteArray &bytes) {
        // A text blob is stored as a string, decoded from UTF-8, and a binary one as the bytes
        // themselves.
        if (f(o).type() == db::FieldType::BlobText)
            f(o).setValue(QString::fromUtf8(bytes));
        else
            f(o).setValue(bytes);
    };
    blob.addMethod(QStringLiteral("procedure LoadFromFile(FileName: String)"),
                   [setBlobBytes](QObject *self, const QString &, Args &a) {
                       QFile file(a[0].stringPart());
                       if (!file.open(QIODevice::ReadOnly))
                           raise(QStringLiteral("Cannot open file \"%1\". %2").arg(a[0].stringPart(), file.errorString()));
                       setBlobBytes(self, file.readAll());
                       return Value();
                   });
    blob.addMethod(QStringLiteral("procedure SaveToFile(FileName: String)"), [blobBytes](QObject *self, const QString &, Args &a) {
        QFile file(a[0].stringPart());
        // The value is read before the file is opened, because opening for writing empties an
        // existing file; a field that cannot be read leaves the file alone.
        const QByteArray bytes = blobBytes(self);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            raise(QStringLiteral("Cannot create file \"%1\". %2").arg(a[0].stringPart(), file.errorString()));
        return Value();
    });
    blob.addMethod(QStringLiteral("procedure LoadFromStream(Stream: TStream)"),
                   [setBlobBytes](QObject *self, const QString &, Args &a) {
                       auto *s = qobject_cast<ScriptStream *>(a[0].objectPointer());
                       if (!s)
                           raise(QStringLiteral("TStream expected"));
                       // The whole stream is loaded wherever its position stood, unlike
                       // TStrings.LoadFromStream, which starts at the position. Afterwards the
                       // position is at the end.
                       s->position = 0;
                       setBlobBytes(self, s->readRest());
                       return Value();
                   });
    blob.addMethod(QStringLiteral("procedure SaveToStream(Stream: TStream)"),
                   [blobBytes](QObject *self, const QString &, Args &a) {
                       auto *s = qobject_cast<ScriptStream *>(a[0].objectPointer());
                       if (!s)
                           raise(QStringLiteral("TStream expected"));
                       // Writes at the stream's position and moves it; a read-only stream refuses.
                       s->write(blobBytes(self));
                       return Value();
                   });

    // TDataSet.
    ClassInfo &ds = r.registerClass(QStringLiteral("TDataSet"), QStringLiteral("TComponent"), &db::DataSet::staticMetaObject);
    refuseCreate(ds);
    ds.addProperty(
        QStringLiteral("Active"), QStringLiteral("Boolean"), [](QObject *o) { return Value(dataSet(o)->isActive()); },
        [](QObject *o, const Value &v) {
            // Setting True on an open dataset does nothing, so the rows are not read again; a
            // script that wants them fresh closes it first.
            if (v.toBoolean() && !dataSet(o)->isActive())
                dataSet(o)->open();
            else if (!v.toBoolean())
                dataSet(o)->close();
        });
    // Registers a method without arguments or result. The class is captured by reference only for
    // the calls right below; the stored lambda holds just the plain function pointer, so nothing
    // refers to this scope later.
    auto simple = [&ds](const char *decl, void (*act)(db::DataSet *)) {
        ds.addMethod(QString::fromLatin1(decl), [act](QObject *self, const QString &, Args &) {
            act(dataSet(self));
            return Value();
        });
    };
    simple("procedure Open", [](db::DataSet *d) { d->open(); });
    simple("procedure Close", [](db::DataSet *d) { d->close(); });
    simple("procedure First", [](db::DataSet *d) { d->first(); });
    simple("procedure Last", [](db::DataSet *d) { d->last(); });
    simple("procedure Next", [](db::DataSet *d) { d->next(); });
    simple("procedure Prior", [](db::DataSet *d) { d->prior(); });
    simple("procedure Append", [](db::DataSet *d) { d->append(); });
    simple("procedure Insert", [](db::DataSet *d) { d->insert(); });
    simple("procedure Edit", [](db::DataSet *d) { d->edit(); });
    simple("procedure Post", [](db::DataSet *d) { d->post(); });
    simple("procedure Cancel", [](db::DataSet *d) { d->cancel(); });
    simple("procedure Delete", [](db::DataSet *d) { d->deleteRecord(); });
    simple("procedure DisableControls", [](db::DataSet *d) { d->disableControls(); });
    simple("procedure EnableControls", [](db::DataSet *d) { d->enableControls(); });
    ds.addProperty(QStringLiteral("Eof"), QStringLiteral("Boolean"), [](QObject *o) { return Value(dataSet(o)->eof()); });
    ds.addProperty(QStringLiteral("Bof"), QStringLiteral("Boolean"), [](QObject *o) { return Value(dataSet(o)->bof()); });
    ds.addProperty(QStringLiteral("RecordCount"), QStringLiteral("Integer"), [](QObject *o) {
        // Fetching comes first so that the count covers the whole result. For a large select this
        // reads all its rows.
        dataSet(o)->fetchAll();
        return Value(qint64(dataSet(o)->recordCount()));
    });
    // Scripts number records from 1 and the dataset from 0: record 0 reads as RecNo 1, and setting
    // RecNo to 5 moves to record 4.
    ds.addProperty(
        QStringLiteral("RecNo"), QStringLiteral("Integer"), [](QObject *o) { return Value(qint64(dataSet(o)->recNo() + 1)); },
        [](QObject *o, const Value &v) { dataSet(o)->moveTo(int(v.integerPart()) - 1); });
    ds.addProperty(QStringLiteral("IsEmpty"), QStringLiteral("Boolean"), [](QObject *o) { return Value(dataSet(o)->isEmpty()); });
    ds.addProperty(QStringLiteral("State"), QStringLiteral("TDataSetState"), [stateInfo](QObject *o) {
        return Value::enumValue(stateInfo, int(dataSet(o)->state()));
    });
    ds.addProperty(QStringLiteral("FieldCount"), QStringLiteral("Integer"),
                   [](QObject *o) { return Value(qint64(dataSet(o)->fieldCount())); });
    IndexedPropertyInfo fields;
    fields.name = QStringLiteral("Fields");
    fields.typeName = QStringLiteral("TField");
    fields.indexTypes = {QStringLiteral("Integer")};
    fields.readOnly = true;
    fields.get = [fieldCls, blobCls](QObject *o, const Args &i) {
        db::DataSet *d = dataSet(o);
        // The index is tested before it is narrowed and passed to field().
        ScriptStrings::checkIndex(i[0].integerPart(), d->fieldCount());
        return fieldValue(d, d->field(int(i[0].integerPart())).name(), fieldCls, blobCls);
    };
    ds.addIndexedProperty(fields);
    ds.addMethod(QStringLiteral("function FieldByName(FieldName: String): TField"),
                 [fieldCls, blobCls](QObject *self, const QString &, Args &a) {
                     return fieldValue(dataSet(self), a[0].stringPart(), fieldCls, blobCls);
                 });
    ds.addMethod(QStringLiteral("function FindField(FieldName: String): TField"),
                 [fieldCls, blobCls](QObject *self, const QString &, Args &a) {
                     // The test comes first because fieldValue raises for a missing name, while
                     // this method answers nil.
                     if (!dataSet(self)->findField(a[0].stringPart()))
                         return Value::nil();
                     return fieldValue(dataSet(self), a[0].stringPart(), fieldCls, blobCls);
                 });
    ds.addMethod(QStringLiteral("function Locate(KeyFields: String; KeyValues: Variant; Options: TLocateOptions): Boolean"),
                 [](QObject *self, const QString &, Args &a) {
                     int options = 0;
                     // The set's bits are translated one by one and not passed on as a number:
                     // with both options the bits are 3, and each test adds its own db option.
                     if (a[2].setBits() & 1)
                         options |= db::LocateCaseInsensitive;
                     if (a[2].setBits() & 2)
                         options |= db::LocatePartialKey;
                     // The key goes through toStored, as a written value does, so a Double is
                     // compared in the exact form in which it would be stored.
                     return Value(dataSet(self)->locate(a[0].stringPart().trimmed(), toStored(a[1]), options));
                 });

    // TdxMemData.
    ClassInfo &defs = r.registerClass(QStringLiteral("TFieldDefs"), QStringLiteral("TPersistent"),
                                      &ScriptFieldDefs::staticMetaObject);
    // A TFieldDefs object works on its parent, cast without a test; the FieldDefs property below
    // makes it a child of its table.
    auto mem = [](QObject *defsObject) { return static_cast<db::MemTable *>(defsObject->parent()); };
    defs.addMethod(QStringLiteral("procedure Add(Name: String; DataType: TFieldType; Size: Integer = 0)"),
                   [mem](QObject *self, const QString &, Args &a) {
                       const qint64 t = a[1].integerPart();
                       const int size = int(a[2].integerPart());
                       // Indexed by the TFieldType ordinal, in the order of kFieldTypes. Both
                       // ftCurrency (6) and ftBCD (7) become Numeric and differ only in the scale
                       // set below.
                       static const db::FieldType map[] = {
                           db::FieldType::VarChar, db::FieldType::SmallInt, db::FieldType::Integer, db::FieldType::BigInt,
                           db::FieldType::Boolean, db::FieldType::Double,   db::FieldType::Numeric, db::FieldType::Numeric,
                           db::FieldType::Date,    db::FieldType::Time,     db::FieldType::Timestamp,
                           db::FieldType::BlobText, db::FieldType::BlobBinary};
                       // Keeps the ordinal within the map before it is used as an index.
                       if (t < 0 || t >= qint64(std::size(map)))
                           raise(QStringLiteral("Unknown field type"));
                       const db::FieldType type = map[t];
                       // ftCurrency always has 4 decimals. For ftBCD the Size argument is the
                       // number of decimals, and 4 when it is not given: Add('PRICE', ftBCD, 2)
                       // makes a Numeric with scale 2.
                       const int scale = t == 6 ? 4 : t == 7 ? (size > 0 ? size : 4) : 0;
                       // Names are stored in capitals. The length matters for texts only and is 20
                       // when Size is missing or not positive; for the other types it is passed as
                       // 0.
                       mem(self)->addField(a[0].stringPart().toUpper(), type,
                                           type == db::FieldType::VarChar ? (size > 0 ? size : 20) : 0, scale);
                       ++static_cast<ScriptFieldDefs *>(self)->count;
                       return Value();
                   });
    defs.addMethod(QStringLiteral("procedure Clear"), [mem](QObject *self, const QString &, Args &) {
        mem(self)->clearFieldDefs();
        static_cast<ScriptFieldDefs *>(self)->count = 0;
        return Value();
    });
    defs.addProperty(QStringLiteral("Count"), QStringLiteral("Integer"), [mem](QObject *o) {
        const int own = static_cast<ScriptFieldDefs *>(o)->count;
        // The table can have fields that were not added through this object, as CopyFromDataSet
        // adds them directly, so the larger of the two counts is returned.
        return Value(qint64(std::max(own, int(mem(o)->fieldDefs().size()))));
    });

    ClassInfo &memData = r.registerClass(QStringLiteral("TdxMemData"), QStringLiteral("TDataSet"), &db::MemTable::staticMetaObject);
    memData.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TdxMemData"),
                           [](QObject *, const QString &, Args &a) {
                               auto *t = new db::MemTable;
                               t->setParent(a[0].objectPointer());
                               return Value::hostObject(t);
                           });
    memData.addProperty(QStringLiteral("FieldDefs"), QStringLiteral("TFieldDefs"), [](QObject *o) {
        // Made at the first use and kept as a child of the table, so later uses reach the same
        // object and its count goes on.
        ScriptFieldDefs *d = childNamed<ScriptFieldDefs>(o, QString());
        if (!d) {
            d = new ScriptFieldDefs;
            d->setParent(o);
        }
        return Value::hostObject(d);
    });
    memData.addMethod(QStringLiteral("procedure CopyFromDataSet(Source: TDataSet)"), [](QObject *self, const QString &, Args &a) {
        auto *source = qobject_cast<db::DataSet *>(a[0].objectPointer());
        if (!source)
            raise(QStringLiteral("TDataSet expected"));
        auto *t = static_cast<db::MemTable *>(self);
        // The table is closed before its structure is thrown away, and opened again only once the
        // new fields are in place.
        t->close();
        t->clearFieldDefs();
        for (const db::FieldDef &d : source->fieldDefs())
            t->addField(d.name, d.type, d.size, d.scale);
        t->open();
        source->fetchAll();
        const int columns = int(source->fieldDefs().size());
        // Keeps attached controls from following each of the appended rows.
        t->disableControls();
        // Reads the source by row and column number, so its current record is not stepped through.
        // The columns match by number because the fields were added above in the source's order.
        for (int row = 0; row < source->recordCount(); ++row) {
            t->append();
            for (int c = 0; c < columns; ++c)
                t->field(c).setValue(source->valueAt(row, c));
            t->post();
        }
        t->enableControls();
        // Appending leaves the table on its last row; a script expects to start at the first.
        t->first();
        return Value();
    });
    memData.addMethod(QStringLiteral("procedure SaveToFile(FileName: String)"), [](QObject *self, const QString &, Args &a) {
        static_cast<db::MemTable *>(self)->saveToFile(a[0].stringPart());
        return Value();
    });
    memData.addMethod(QStringLiteral("procedure LoadFromFile(FileName: String)"), [](QObject *self, const QString &, Args &a) {
        auto *t = static_cast<db::MemTable *>(self);
        // The table is closed for loading and opened afterwards, so a script can read the rows
        // without calling Open.
        t->close();
        t->loadFromFile(a[0].stringPart());
        t->open();
        return Value();
    });

    // Database and transactions.
    ClassInfo &database =
        r.registerClass(QStringLiteral("TpFIBDatabase"), QStringLiteral("TComponent"), &db::Database::staticMetaObject);
    refuseCreate(database);
    database.addProperty(QStringLiteral("DatabaseName"), QStringLiteral("String"),
                         [](QObject *o) { return Value(static_cast<db::Database *>(o)->databaseName()); });
    database.addProperty(QStringLiteral("Connected"), QStringLiteral("Boolean"),
                         [](QObject *o) { return Value(static_cast<db::Database *>(o)->isConnected()); });

    ClassInfo &tx = r.registerClass(QStringLiteral("TpFIBTransaction"), QStringLiteral("TComponent"),
                                    &db::Transaction::staticMetaObject);
    tx.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TpFIBTransaction"),
                      [](QObject *, const QString &, Args &a) {
                          auto *t = new ScriptFibTransaction;
                          // A database given as owner is taken as the one to work on and not as Qt
                          // parent: Qt wants parent and child in one thread, and the database may
                          // belong to another. Any other owner becomes the parent.
                          t->database = qobject_cast<db::Database *>(a[0].objectPointer());
                          if (!t->database)
                              t->setParent(a[0].objectPointer());
                          return Value::hostObject(t);
                      });
    tx.addProperty(
        QStringLiteral("DefaultDatabase"), QStringLiteral("TpFIBDatabase"),
        [](QObject *o) {
            // A script's own transaction shows the database assigned to it, else the program-wide
            // one. A db transaction shows the database it was made for.
            if (auto *s = qobject_cast<ScriptFibTransaction *>(o))
                return Value::hostObject(s->database ? s->database.data() : scriptDatabase());
            return Value::hostObject(static_cast<db::Transaction *>(o)->database());
        },
        [](QObject *o, const Value &v) {
            // Only a transaction object made by a script can be given a database; a db transaction
            // has its own and refuses.
            auto *s = qobject_cast<ScriptFibTransaction *>(o);
            if (!s)
                raise(QStringLiteral("Cannot assign to 'DefaultDatabase'"));
            s->database = qobject_cast<db::Database *>(v.objectPointer());
        });
    // Two names for one question. Both kinds of transaction object are accepted, because
    // transactionOf tells them apart.
    for (const char *name : {"Active", "InTransaction"})
        tx.addProperty(QString::fromLatin1(name), QStringLiteral("Boolean"),
                       [](QObject *o) { return Value(transactionOf(o)->inTransaction()); });
    // Registers a method without arguments that acts on the db transaction behind either kind of
    // object. The first call on a script's own one also creates it.
    auto txAct = [&tx](const char *decl, void (*act)(db::Transaction *)) {
        tx.addMethod(QString::fromLatin1(decl), [act](QObject *self, const QString &, Args &) {
            act(transactionOf(self));
            return Value();
        });
    };
    txAct("procedure StartTransaction", [](db::Transaction *t) { t->start(); });
    txAct("procedure Commit", [](db::Transaction *t) { t->commit(); });
    txAct("procedure CommitRetaining", [](db::Transaction *t) { t->commitRetaining(); });
    txAct("procedure Rollback", [](db::Transaction *t) { t->rollback(); });

    // Parameters and fields of queries.
    ClassInfo &param = r.registerClass(QStringLiteral("TFIBXSQLVAR"), QStringLiteral("TObject"), &ScriptParam::staticMetaObject);
    addValueMembers(
        param,
        [](QObject *o) {
            auto *p = static_cast<ScriptParam *>(o);
            // A parameter object holds only its name; the value lives with its owner. A query
            // keeps values in its own map, so they can be set before any ExecQuery and last from
            // one run to the next.
            if (auto *q = qobject_cast<ScriptQuery *>(p->parent()))
                return q->params.value(p->paramName);
            // ParamByName is registered for queries and for TpFIBDataSet alone, so an owner that
            // is not a query is an SqlDataSet.
            return static_cast<db::SqlDataSet *>(p->parent())->param(p->paramName);
        },
        [](QObject *o, const QVariant &v) {
            auto *p = static_cast<ScriptParam *>(o);
            if (auto *q = qobject_cast<ScriptQuery *>(p->parent()))
                q->params.insert(p->paramName, v);
            else
                static_cast<db::SqlDataSet *>(p->parent())->setParam(p->paramName, v);
        });
    ClassInfo &qfield =
        r.registerClass(QStringLiteral("TFIBQueryField"), QStringLiteral("TObject"), &ScriptQueryField::staticMetaObject);
    addValueMembers(
        qfield,
        [](QObject *o) {
            auto *qf = static_cast<ScriptQueryField *>(o);
            // Each read asks the query for the value on its current row, so one field object stays
            // right while the script moves on with Next. Before the first ExecQuery it raises.
            return qf->value(static_cast<ScriptQuery *>(qf->parent())->running());
        },
        {});
    qfield.addProperty(QStringLiteral("FieldName"), QStringLiteral("String"),
                       [](QObject *o) { return Value(static_cast<ScriptQueryField *>(o)->fieldName); });
    auto paramOf = [](QObject *owner, const QString &name) {
        // One spelling for each name: " id" and "ID" give the same parameter object and the same
        // key. ExecQuery puts the statement's names in capitals to match.
        const QString key = name.trimmed().toUpper();
        for (QObject *c : owner->children())
            if (auto *p = qobject_cast<ScriptParam *>(c); p && p->paramName == key)
                return Value::hostObject(p);
        auto *p = new ScriptParam;
        p->paramName = key;
        p->setParent(owner);
        return Value::hostObject(p);
    };
    const ClassInfo *qfieldCls = &qfield;
    auto queryField = [qfieldCls](ScriptQuery *q, const QString &name) {
        // Does not test that the column exists; both callers do so first, FieldByName by reading
        // the value and Fields by checking the index.
        for (QObject *c : q->children())
            if (auto *f = qobject_cast<ScriptQueryField *>(c); f && f->fieldName.compare(name, Qt::CaseInsensitive) == 0)
                return Value::hostObject(f, qfieldCls);
        auto *f = new ScriptQueryField;
        f->fieldName = name.trimmed();
        f->setParent(q);
        return Value::hostObject(f, qfieldCls);
    };

    // TpFIBQuery.
    ClassInfo &query = r.registerClass(QStringLiteral("TpFIBQuery"), QStringLiteral("TComponent"), &ScriptQuery::staticMetaObject);
    auto sq = [](QObject *o) { return static_cast<ScriptQuery *>(o); };
    query.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TpFIBQuery"),
                         [](QObject *, const QString &, Args &a) {
                             auto *q = new ScriptQuery;
                             // As with transactions, a database given as owner is the one to run
                             // on, and only another kind of object becomes the Qt parent.
                             q->database = qobject_cast<db::Database *>(a[0].objectPointer());
                             if (!q->database)
                                 q->setParent(a[0].objectPointer());
                             return Value::hostObject(q);
                         });
    // Reads as the program-wide database when none is set. Assigning nil, or an object that is not
    // a database, goes back to that default.
    query.addProperty(
        QStringLiteral("Database"), QStringLiteral("TpFIBDatabase"),
        [sq](QObject *o) { return Value::hostObject(sq(o)->database ? sq(o)->database.data() : scriptDatabase()); },
        [sq](QObject *o, const Value &v) { sq(o)->database = qobject_cast<db::Database *>(v.objectPointer()); });
    query.addProperty(
        QStringLiteral("Transaction"), QStringLiteral("TpFIBTransaction"),
        [sq](QObject *o) { return Value::hostObject(sq(o)->transaction.data()); },
        [sq](QObject *o, const Value &v) {
            QObject *t = v.objectPointer();
            // Nil is allowed and takes the transaction away. Either kind of object is kept as it
            // is, and its db transaction is looked up only in ExecQuery.
            if (t && !qobject_cast<db::Transaction *>(t) && !qobject_cast<ScriptFibTransaction *>(t))
                raise(QStringLiteral("Incompatible types"));
            sq(o)->transaction = t;
        });
    query.addProperty(QStringLiteral("SQL"), QStringLiteral("TStrings"),
                      [sq](QObject *o) { return Value::hostObject(sq(o)->sqlLines); });
    query.addMethod(QStringLiteral("function ParamByName(Name: String): TFIBXSQLVAR"),
                    [paramOf](QObject *self, const QString &, Args &a) { return paramOf(self, a[0].stringPart()); });
    query.addMethod(QStringLiteral("procedure ExecQuery"), [sq](QObject *self, const QString &, Args &) {
        ScriptQuery *q = sq(self);
        db::Database *d = databaseOrDefault(q->database.data());
        const QString text = static_cast<ScriptStrings *>(q->sqlLines)->text();
        // The query object is kept while the database and the text stay the same, so a loop that
        // changes only parameters reuses it. A change of either needs a new one, and so does a run
        // from another thread, where databaseOrDefault gives another attachment.
        if (!q->query || q->query->database() != d || q->query->sql() != text) {
            q->query = std::make_unique<db::Query>(d);
            q->query->setSql(text);
            // The remembered field objects stand for the old statement's columns, so they go with
            // it.
            q->columnFields.clear();
        } else {
            // Ends the earlier result before the same statement is given new parameters and run
            // again.
            q->query->close();
        }
        q->query->setTransaction(transactionOf(q->transaction.data()));
        // Every parameter of the statement is set on each run, so none keeps a stale value. One
        // the script never assigned gets an invalid QVariant, and a name the statement does not
        // have is ignored.
        for (const QString &name : q->query->paramNames())
            q->query->setParam(name, q->params.value(name.toUpper()));
        q->query->execute();  // starts its transaction when idle
        // A select stands on its first row, as scripts walk it: while not Eof.
        if (q->query->isSelect())
            q->query->next();
        return Value();
    });
    query.addMethod(QStringLiteral("procedure Close"), [sq](QObject *self, const QString &, Args &) {
        // Closing keeps the query object, so the next ExecQuery with the same text can reuse it;
        // before the first run there is nothing to close.
        if (sq(self)->query)
            sq(self)->query->close();
        return Value();
    });
    // A query that was never run counts as at its end, so a loop "while not Eof" does not start.
    query.addProperty(QStringLiteral("Eof"), QStringLiteral("Boolean"),
                      [sq](QObject *o) { return Value(!sq(o)->query || sq(o)->query->eof()); });
    query.addMethod(QStringLiteral("procedure Next"), [sq](QObject *self, const QString &, Args &) {
        sq(self)->running().next();
        return Value();
    });
    // Answers 0 before the first run, while RowsAffected below raises.
    query.addProperty(QStringLiteral("FieldCount"), QStringLiteral("Integer"),
                      [sq](QObject *o) { return Value(qint64(sq(o)->query ? sq(o)->query->columnCount() : 0)); });
    query.addProperty(QStringLiteral("RowsAffected"), QStringLiteral("Integer"),
                      [sq](QObject *o) { return Value(qint64(sq(o)->running().rowsAffected())); });
    query.addMethod(QStringLiteral("function FieldByName(FieldName: String): TFIBQueryField"),
                    [sq, queryField](QObject *self, const QString &, Args &a) {
                        // The value is thrown away; reading it is the test that the query has run
                        // and has the column, made before a field object is created for a wrong
                        // name.
                        sq(self)->running().value(a[0].stringPart());  // the db layer's message when missing
                        return queryField(sq(self), a[0].stringPart());
                    });
    IndexedPropertyInfo qfields;
    qfields.name = QStringLiteral("Fields");
    qfields.typeName = QStringLiteral("TFIBQueryField");
    qfields.indexTypes = {QStringLiteral("Integer")};
    qfields.readOnly = true;
    qfields.get = [sq, queryField](QObject *o, const Args &i) {
        ScriptQuery *query = sq(o);
        db::Query &q = query->running();
        const qint64 column = i[0].integerPart();
        ScriptStrings::checkIndex(column, q.columnCount());
        // The list is filled one column at a time and starts anew when its length does not match,
        // as after ExecQuery has emptied it for a new statement.
        if (query->columnFields.size() != size_t(q.columnCount()))
            query->columnFields.assign(size_t(q.columnCount()), Value());
        // A reference into the list, so that the object made below is remembered. Later rows get
        // it by index, without the search through the query's children.
        Value &known = query->columnFields[size_t(column)];
        if (!known.objectPointer()) // not made yet, or freed by the script
            known = queryField(query, q.columns().at(int(column)).name);
        return known;
    };
    query.addIndexedProperty(qfields);

    // TpFIBDataSet.
    ClassInfo &sqlds = r.registerClass(QStringLiteral("TpFIBDataSet"), QStringLiteral("TDataSet"), &db::SqlDataSet::staticMetaObject);
    sqlds.addConstructor(QStringLiteral("function Create(AOwner: TComponent): TpFIBDataSet"),
                         [](QObject *, const QString &, Args &a) {
                             auto *owner = qobject_cast<db::Database *>(a[0].objectPointer());
                             // The dataset is tied at creation to the current thread's attachment.
                             // Its Database property has no setter, so a script chooses the
                             // database here, through the owner, or gets the program-wide one.
                             auto *d = new db::SqlDataSet(databaseOrDefault(owner));
                             if (!owner)
                                 d->setParent(a[0].objectPointer());
                             return Value::hostObject(d);
                         });
    sqlds.addProperty(QStringLiteral("Database"), QStringLiteral("TpFIBDatabase"),
                      [](QObject *o) { return Value::hostObject(static_cast<db::SqlDataSet *>(o)->database()); });
    sqlds.addProperty(
        QStringLiteral("Transaction"), QStringLiteral("TpFIBTransaction"),
        [](QObject *o) { return Value::hostObject(static_cast<db::SqlDataSet *>(o)->transaction()); },
        [](QObject *o, const Value &v) {
            // The same transaction serves for reading and for writing changes; nil sets both to
            // null.
            db::Transaction *t = transactionOf(v.objectPointer());
            static_cast<db::SqlDataSet *>(o)->setTransaction(t);
            static_cast<db::SqlDataSet *>(o)->setUpdateTransaction(t);
        });
    // Reading one of these properties creates its list. That matters to applySql below, which
    // treats a list that exists as the script's wish to set that statement.
    for (const char *name : {"SelectSQL", "InsertSQL", "UpdateSQL", "DeleteSQL", "RefreshSQL"})
        sqlds.addProperty(QString::fromLatin1(name), QStringLiteral("TStrings"), [name](QObject *o) {
            return Value::hostObject(linesOf(o, QString::fromLatin1(name)));
        });
    sqlds.addMethod(QStringLiteral("function ParamByName(Name: String): TFIBXSQLVAR"),
                    [paramOf](QObject *self, const QString &, Args &a) { return paramOf(self, a[0].stringPart()); });
    auto applySql = [](QObject *o) {
        auto *d = static_cast<db::SqlDataSet *>(o);
        auto text = [o](const char *name) {
            ScriptStringList *l = childNamed<ScriptStringList>(o, QString::fromLatin1(name));
            // Trimmed, because text() ends every line, the last one too, with CR LF.
            return l ? l->text().trimmed() : QString();
        };
        // Only lists the script has touched are copied, so a statement the host set on the dataset
        // stays when the script never asked for its property. A list that exists but is empty does
        // replace the statement, with an empty one.
        if (ScriptStringList *l = childNamed<ScriptStringList>(o, QStringLiteral("SelectSQL")))
            d->setSelectSql(l->text().trimmed());
        if (childNamed<ScriptStringList>(o, QStringLiteral("InsertSQL")))
            d->insertSql = text("InsertSQL");
        if (childNamed<ScriptStringList>(o, QStringLiteral("UpdateSQL")))
            d->updateSql = text("UpdateSQL");
        if (childNamed<ScriptStringList>(o, QStringLiteral("DeleteSQL")))
            d->deleteSql = text("DeleteSQL");
        if (childNamed<ScriptStringList>(o, QStringLiteral("RefreshSQL")))
            d->refreshSql = text("RefreshSQL");
    };
    sqlds.addMethod(QStringLiteral("procedure Open"), [applySql](QObject *self, const QString &, Args &) {
        // Lines changed by the script reach the dataset only here and in Active below, so they
        // must be copied before it opens. That is why this class registers its own Open and Active
        // beside those of TDataSet.
        applySql(self);
        dataSet(self)->open();
        return Value();
    });
    sqlds.addProperty(
        QStringLiteral("Active"), QStringLiteral("Boolean"), [](QObject *o) { return Value(dataSet(o)->isActive()); },
        [applySql](QObject *o, const Value &v) {
            // A dataset that is already open keeps its statement; new lines take effect once it
            // has been closed and opened again.
            if (v.toBoolean() && !dataSet(o)->isActive()) {
                applySql(o);
                dataSet(o)->open();
            } else if (!v.toBoolean()) {
                dataSet(o)->close();
            }
        });

    // ADO: declared, so that such scripts compile and can be checked.
    const QString noAdo = QStringLiteral("ADO connections are not available on this system");
    for (const char *name : {"TADOConnection", "TADOQuery"}) {
        ClassInfo &ado = r.registerClass(QString::fromLatin1(name), QStringLiteral("TComponent"),
                                         QLatin1String(name) == QLatin1String("TADOConnection")
                                             ? &ScriptAdoObject::staticMetaObject
                                             : nullptr);
        ado.addConstructor(QStringLiteral("function Create(AOwner: TComponent): ") + QString::fromLatin1(name),
                           [](QObject *, const QString &, Args &a) {
                               auto *o = new ScriptAdoObject;
                               o->setParent(a[0].objectPointer());
                               // Needs the object to exist first, as the list becomes its child
                               // and is deleted with it.
                               o->sqlLines = linesOf(o, QStringLiteral("SQL"));
                               return Value::hostObject(o);
                           });
        // Two names for one stored text: what is written through one is read through the other.
        for (const char *prop : {"ConnectionString", "MYOBConnectionString"})
            ado.addProperty(
                QString::fromLatin1(prop), QStringLiteral("String"),
                [](QObject *o) { return Value(static_cast<ScriptAdoObject *>(o)->connectionString); },
                [](QObject *o, const Value &v) { static_cast<ScriptAdoObject *>(o)->connectionString = v.stringPart(); });
        ado.addProperty(
            QStringLiteral("Connected"), QStringLiteral("Boolean"), [](QObject *) { return Value(false); },
            [noAdo](QObject *, const Value &v) {
                // Only an attempt to connect raises. Setting False is accepted, so a script's
                // clean-up code runs through.
                if (v.toBoolean())
                    raise(noAdo);
            });
        ado.addProperty(QStringLiteral("SQL"), QStringLiteral("TStrings"),
                        [](QObject *o) { return Value::hostObject(static_cast<ScriptAdoObject *>(o)->sqlLines); });
        for (const char *m : {"procedure Open", "procedure ExecSQL"})
            ado.addMethod(QString::fromLatin1(m), [noAdo](QObject *, const QString &, Args &) -> Value { raise(noAdo); });
        // Does nothing, since nothing can have been opened.
        ado.addMethod(QStringLiteral("procedure Close"), [](QObject *, const QString &, Args &) { return Value(); });
    }
}

} // namespace script::classlib
