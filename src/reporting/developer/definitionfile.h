#pragma once
// The output definition file (".dat"): OUTPUTMASTER rows as the older
// in-memory table's stream, the form in which definitions move between
// companies and in which "ReportData.dat" seeds every new company. Texts
// are Windows-1252; a file without signature is the oldest form (no
// presence byte before numbers, Booleans and dates).

#include "platform/db/verstream.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {
class Database;
class Transaction;
}

namespace reporting {

// The reading and writing rules of definition files.
db::VerFormat DefinitionFileFormat();

// The fields of a definition file in the order they are written: 86, and
// with stored layouts three more (LAYOUTDESCRIPTION, LAYOUTID and the
// layout's bytes LAYOUTSTORAGE).
QList<db::VerField> DefinitionFileFields(bool WithLayouts);

// The first field of the row (columns by upper-case name) whose text holds
// a character that Windows-1252 cannot carry; blank when there is none.
QString FieldWithoutCodePage(const QVariantMap &Row);

// The file of the rows (columns by upper-case name, LAYOUTSTORAGE the
// layout's bytes). Throws UsageError, and writes nothing, when a row holds
// a character the file cannot carry.
QByteArray WriteDefinitionFile(const QList<QVariantMap> &Rows, bool WithLayouts);
// The file written whole to Path; UsageError when it cannot be.
void SaveDefinitionFile(const QString &Path, const QList<QVariantMap> &Rows, bool WithLayouts);
// The same for records already in the order of DefinitionFileFields, each
// value as DefinitionFileValue gives it (a writer that reads many rows
// builds them so, without a map per row).
QVariant DefinitionFileValue(const db::VerField &Field, const QVariant &Value);
void SaveDefinitionTable(const QString &Path, db::VerTable &Table);

// The file's fields and rows, also of a file of the memory table's own
// stream that earlier builds wrote. UsageError "Invalid stream format" for
// a damaged file.
db::VerTable ReadDefinitionFile(const QByteArray &Bytes);
// The same from disk: UsageError "The definition file is too large (more
// than 256 MB)" before anything is read of a larger one, or the reason the
// file cannot be opened.
db::VerTable LoadDefinitionFile(const QString &Path);
inline constexpr qint64 kMaxDefinitionFileBytes = 256LL * 1024 * 1024;

// How the rows of a file become OUTPUTMASTER rows.
struct DefinitionImport {
    // Stored layouts: LAYOUTID is never copied; a row whose file holds its
    // layout's bytes gets a new stored layout and its id.
    bool WithLayouts = false;
    // Only reports store the layout they bring (the bulk import).
    bool LayoutsOfReportsOnly = false;
    // Every OUTPUTMASTER row is deleted first, in the same transaction.
    bool DeleteExisting = false;
    // Asked per row (file order, from 0) with the proposed layout name and
    // description, which it may change. A non-blank name also names the
    // definition and a non-blank description becomes its
    // LAYOUTDESCRIPTION. None: the proposals, the row's name and
    // description as they are.
    std::function<void(int Row, QString &LayoutName, QString &LayoutDescription)> NameLayout;
    // Told before a layout is stored, with the file row's LAYOUTID.
    std::function<void(const QString &LayoutID)> StoringLayout;
};

struct DefinitionImportResult {
    // The keys of the rows added, in file order.
    QList<qint64> Keys;
    // Some row brought its layout, and the last layout name and
    // description of the rows (blank for an empty file).
    bool BroughtLayout = false;
    // Some row is an edit view (the menus of edit views change).
    bool AddedEditView = false;
    QString LastLayoutName;
    QString LastLayoutDescription;
};

// Adds every row of the file to OUTPUTMASTER in one transaction of its
// own, with the layouts it stores: each field the table also has is
// copied (texts cut to the column's size) except RECID, SYSUNIQUEID,
// SYSDATECREATED and SYSDATEMODIFIED; OUTPUTTYPENAME follows OUTPUTTYPE.
// A row that cannot be stored undoes the whole import: UsageError "Row " +
// n + " of the file could not be imported: " + the database's message.
DefinitionImportResult ImportDefinitionRows(db::Database &Database, const db::VerTable &File,
                                            const DefinitionImport &How);

} // namespace reporting
