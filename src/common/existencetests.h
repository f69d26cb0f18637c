#pragma once
// Yes-or-no questions to the company database before a save or a delete:
// does this code exist, is this combination of keys used, is there exactly
// one row or several.
//
// Two families live side by side. The older tests compare text values, try
// the exact match first and then the match ignoring case. The newer tests
// pass their values as they are (a number compares as a number), never
// retry, and fetch at most two keys, so that "exists", "only one" and
// "several" stay cheap on large tables.
//
// Table and column names are checked identifiers (see fieldlookups.h);
// values are always statement parameters.

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace common {

// --- with the retry ignoring case (unless ExactOnly)

// False without a statement for a blank Value. IgnoreCaseOnly skips the
// exact test; with both flags no statement runs and the result is false.
bool RecordExists(const QString &Table, const QString &KeyField, const QString &Value, bool ExactOnly = false,
                  bool IgnoreCaseOnly = false);
// A typed item code of a cell: blank passes; a code that names no item is
// refused (true) with Error "Sorry - This Item Code does not exist";
// otherwise Value becomes the code as the item master holds it (found in
// any letter case).
bool RefuseUnknownItemCode(QString &Value, QString &Error);
// As RecordExists, the row also meeting Condition: a fixed condition of the
// calling code (such as "DESCRIPTORSTATUS<>'InActive'"), never built from
// input.
bool RecordExistsWhere(const QString &Table, const QString &KeyField, const QString &Value,
                       const QString &Condition, bool ExactOnly = false);
// No blank test. SelectField, when not blank, is selected instead of the key.
bool RecordExistsByTwoKeys(const QString &Table, const QString &KeyField1, const QString &KeyField2,
                           const QString &Value1, const QString &Value2, bool ExactOnly = false,
                           const QString &SelectField = QString());
// The second argument is not used (callers pass "SYSUNIQUEID").
bool RecordExistsByThreeKeys(const QString &Table, const QString &Ignored, const QString &KeyField1,
                             const QString &KeyField2, const QString &KeyField3, const QString &Value1,
                             const QString &Value2, const QString &Value3, bool ExactOnly = false);
bool RecordExistsByFourKeys(const QString &Table, const QString &Ignored, const QString &KeyField1,
                            const QString &KeyField2, const QString &KeyField3, const QString &KeyField4,
                            const QString &Value1, const QString &Value2, const QString &Value3,
                            const QString &Value4, bool ExactOnly = false);

// --- parameterised, no retry

// Counts every row (or every row with the key): use only where the number
// itself is wanted.
qint64 CountTableRows(const QString &Table);
// 0 without a statement when Table is blank.
qint64 CountRowsByKey(const QString &Table, const QString &KeyField, const QVariant &Value);

// Kind words, compared case-sensitively: "Exists" (at least one row),
// "OnlyOne" (exactly one), "Multiple" (two or more); any other word is false.
bool CheckTableRowCount(const QString &Table, const QString &Kind);
// False without a statement when Table is blank.
bool CheckRowCountByKey(const QString &Table, const QString &KeyField, const QVariant &Value, const QString &Kind);
// SecondKeyClause is " and " followed by the second key column and "="
// (for example " and ORDERNUMBER="); the value follows as a parameter.
bool CheckRowCountByTwoKeys(const QString &Table, const QString &KeyField1, const QVariant &Value1,
                            const QString &SecondKeyClause, const QVariant &Value2, const QString &Kind);
// 0, 1 or 2 (two or more); 0 when Table is blank.
int CountMatchesByKey(const QString &Table, const QString &KeyField, const QVariant &Value);
int CountMatchesByTwoKeys(const QString &Table, const QString &KeyField1, const QVariant &Value1,
                          const QString &SecondKeyClause, const QVariant &Value2);
// The column names are the lines of FieldLines, the values (as text) the
// lines of ValueLines, the nth value for the nth column; a missing value is
// null and matches nothing, a surplus value is an error. False when Table is
// blank. Asked in Transaction when given (so that rows it wrote and has not
// committed count), else in the read transaction.
bool RecordExistsByFieldList(const QString &Table, const QString &FieldLines, const QString &ValueLines,
                             db::Transaction *Transaction = nullptr);

} // namespace common
