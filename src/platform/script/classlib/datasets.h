#pragma once
// Datasets, fields, queries and transactions for scripts, over platform/db:
// a TDataSet is the db::DataSet itself (a screen's dataset handed in, or a
// TdxMemData a script makes); fields, the field definitions of a memory
// table, queries and their parameters are small objects owned by what they
// belong to, so that they go with it and leave "Object has been freed"
// behind. Values reach the database only as parameters.

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/script/value.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace script::classlib {

// The company database scripts' queries, transactions and datasets use when
// none is named (TarvaneDB); the host sets it. On a worker thread they use
// that thread's own attachment to it.
void setScriptDatabase(db::Database *database);
db::Database *scriptDatabase();
// The attachment of the calling thread to that database.
db::Database *attachmentFor(db::Database *database);

// A TField: the field of that name of its dataset (its parent), looked up
// on each use so that a changed structure never reaches the wrong column.
class ScriptField : public QObject {
    Q_OBJECT
public:
    ScriptField(db::DataSet *dataset, const QString &name);
    db::Field &field() const;
    QString fieldName;

private:
    mutable int m_index = -1;
};

// The TField of that field of the dataset, made once per field; the db
// layer's error when the dataset has no such field.
ScriptField *scriptFieldOf(db::DataSet *dataset, const QString &name);

// The FieldDefs of a TdxMemData (its parent).
class ScriptFieldDefs : public QObject {
    Q_OBJECT
public:
    int count = 0;
};

// TpFIBTransaction made by a script: the db::Transaction comes when its
// database is known (one handed in is the db::Transaction itself).
class ScriptFibTransaction : public QObject {
    Q_OBJECT
public:
    ~ScriptFibTransaction() override;
    db::Transaction *transaction();
    QPointer<db::Database> database;

private:
    std::unique_ptr<db::Transaction> m_transaction;
};

// TpFIBQuery: its SQL lines, parameters by name and the db::Query it runs.
class ScriptQuery : public QObject {
    Q_OBJECT
public:
    ScriptQuery();
    ~ScriptQuery() override;
    QObject *sqlLines = nullptr;      // a ScriptStringList child
    QPointer<db::Database> database;  // none: the script database
    QPointer<QObject> transaction;    // db::Transaction or ScriptFibTransaction
    QVariantMap params;               // upper-case names
    std::unique_ptr<db::Query> query;
    db::Query &running() const;
    // Fields[i] of the running statement, made once each, kept as the
    // script's value of it: a loop over rows reads them without a new box.
    std::vector<script::Value> columnFields;
};

// A parameter of a TpFIBQuery (its parent) or TpFIBDataSet.
class ScriptParam : public QObject {
    Q_OBJECT
public:
    QString paramName;
};

// A field of a TpFIBQuery's current row.
class ScriptQueryField : public QObject {
    Q_OBJECT
public:
    QString fieldName;
    // The column's value in the current row: by its place while the
    // statement has this name there, else by name.
    QVariant value(const db::Query &query) const;

private:
    mutable int m_column = -1;
};

// TADOConnection and TADOQuery: declared only.
class ScriptAdoObject : public QObject {
    Q_OBJECT
public:
    QString connectionString;
    QObject *sqlLines = nullptr;
};

} // namespace script::classlib
