#pragma once
// The rules of user-defined tables: the names an administrator may type or
// import, the column statements a definition row makes, the creation of a
// table with its columns, the definitions file and the edit view made from
// a table. Every name is checked before it reaches a statement, and is
// quoted there; a file that breaks a rule is refused before anything runs.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
class DataSet;
class MemTable;
}

namespace setup {

inline constexpr auto kUserTablePrefix = "TVNDEF_";

// The eight column types of the type drop-down, as the domain
// USERDEFINED_FIELDSTYLE allows them.
const QStringList &UserDefinedFieldStyles();
// The key, header key and audit columns every user-defined table carries;
// the definitions never list, add, change or drop them.
bool IsUserTableSystemColumn(const QString &Name);

// The keystroke rule of the name boxes: the text after one change, with
// its last character removed when it breaks "a letter first, then letters
// or digits"; upper case.
QString FilterTypedName(const QString &Text);
// Names that may reach a statement: a column [A-Z][A-Z0-9]{0,30}, the
// part of a table name after the prefix [A-Z][A-Z0-9]{0,19}.
bool IsValidUserColumnName(const QString &Name);
bool IsValidUserTableName(const QString &Name);
// "TVNDEF_" + a valid name.
bool IsUserDefinedTableName(const QString &Table);

struct FieldDefinition {
    QString FieldName;
    QString FieldType;
    int FieldSize = 0; // 0: none
    QString FieldDomain;
};

// The defaults of a row about to be saved: no type and no domain is
// "VARCHAR", a "VARCHAR" without size is 20 long, a domain row has neither
// type nor size. Returns "Please enter a Name" for a blank name, else empty.
QString NormaliseFieldDefinition(FieldDefinition &Row);
// Throws db::UsageError naming what is wrong when a row's name, type or
// domain (which must exist in the database) may not reach a statement.
void CheckFieldDefinition(db::Database &Database, const FieldDefinition &Row);
// The statement that adds (IsNew) or changes the row's column in Table;
// empty when none is made (a change to "BLOB", a system column). The row
// must have passed CheckFieldDefinition; Table must be a user table name.
QString FieldDefinitionStatement(const QString &Table, const FieldDefinition &Row, bool IsNew);
// "ALTER TABLE … DROP …", or empty for a blank or system column name.
QString DropColumnStatement(const QString &Table, const QString &Name);

// The statements of the database's creation script for "TVNDEF_" + Name.
QStringList GetCreateUserTableScript(db::Database &Database, const QString &Name);
// Creates "TVNDEF_" + Name with the rows' columns in one transaction,
// committed at the end and rolled back when a statement fails (the error
// goes on). Every row is checked first.
void CreateUserDefinedTable(db::Database &Database, const QString &Name, const QList<FieldDefinition> &Rows);
// The definitions of an existing table's user columns, in column order.
QList<FieldDefinition> ReadUserTableDefinitions(db::Database &Database, const QString &Table);

// The definitions file: the four fields in the stream of the older
// in-memory table. Reading checks every row (name, type, domain) and
// throws db::UsageError before anything is made from a bad file.
void WriteDefinitionsFile(const QString &Path, const QList<FieldDefinition> &Rows);
QList<FieldDefinition> ReadDefinitionsFile(db::Database &Database, const QString &Path);
// The definitions as the screen's in-memory table holds them, and back.
void DefineFieldDefinitions(db::MemTable &Table);
QList<FieldDefinition> FieldDefinitionsOf(db::DataSet &Table);

// One caption row of an edit view: the column and its caption.
struct EditViewCaption {
    QString FieldName;
    QString Caption;
};
// Blanks of a caption become "_".
QString EditViewCaptionText(const QString &Caption);
// "Select " + each column (with ` as "caption"` when it has one) + ", " …
// + KeyColumns + " from " + Table; a double quote in a caption doubled.
QString EditViewSelect(const QList<EditViewCaption> &Rows, const QString &KeyColumns, const QString &Table);
struct EditViewDefinition {
    QString Name, Title, Script, Table, LinesTable;
    QList<EditViewCaption> HeaderCaptions, LineCaptions;
};
// Inserts the type-5 "Edit View" output in a transaction of its own.
void InsertEditViewOutput(db::Database &Database, const EditViewDefinition &View);

} // namespace setup
