#pragma once
// The checks the Types editor makes before a row of a type is saved:
// required fields in their order, each empty one (blank after trimming)
// refusing the save with its message, then the duplicate test of the key.
// The rules are data keyed by type number (typevalidation_data.inc); a type
// without a row saves without a check.
//
// The duplicate test finds a row whose key equals the value exactly or,
// failing that, ignoring letter case ("retail" is refused once "RETAIL" is
// stored). New: tested only for a new row. ChangedKey: tested only when an
// existing row's key (its first field) is changed from what it was when
// editing began.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class DataSet;
}

namespace setup {

struct TypeDefinition;

enum class DuplicateTest { None, New, ChangedKey };

struct TypeValidation {
    int TypeNumber = -1;
    // Field and message, in the order they are tested.
    QList<QPair<QString, QString>> RequiredFields;
    DuplicateTest Duplicates = DuplicateTest::None;
    // One to three key columns tested together.
    QStringList DuplicateKeys;
    // The key is compared only ignoring letter case (a date as text).
    bool IgnoreCaseOnly = false;
};

// A company default that followed its row's new key: the sales (first) or
// the purchase (second) default, and the name it now holds.
using DefaultMovedHandler = std::function<void(bool Sales, const QString &NewName)>;

// The message of a required description without a message of its own.
inline const QString kEnterDescription = QStringLiteral("Please enter a Description");
inline const QString kDuplicatesNotAllowed = QStringLiteral("Sorry - Duplicates are not allowed");

const TypeValidation *FindTypeValidation(int TypeNumber);

// Checks the current record of the type's dataset (being inserted or
// edited); EditStartKey is the text of its first field when editing began.
// Throws RecordRefused with the message of the first rule that fails.
// Additional fields (type 78): the module and data type first, then a new
// definition's column (the next free name of its series, added to the
// module's table), then the caption and values of at most 100 characters.
// Some types have further rules that fill or correct fields, ask the user
// (a declined question ends the save with db::Abort) or move a company
// default (then DefaultMoved is told).
void ValidateTypeRecord(const TypeDefinition &Definition, db::DataSet &Record, const QString &EditStartKey,
                        const DefaultMovedHandler &DefaultMoved = {});

// An additional field whose definition is being deleted.
struct DeletedAdditionalField {
    bool Remembered = false;
    QString ModuleName, FieldName;
};
// Before a row is deleted: an additional field asks whether its saved
// values may go (No: false, the row stays) and is remembered.
bool ConfirmTypeRecordDelete(const TypeDefinition &Definition, db::DataSet &Record, DeletedAdditionalField &Deleted);
// After the delete: the remembered field's values are cleared.
void AfterTypeRecordDelete(DeletedAdditionalField &Deleted);

} // namespace setup
