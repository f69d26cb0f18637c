/*
 * Turns definition rows into the bytes of a definition file and back, and inserts a loaded file
 * into OUTPUTMASTER. Writing puts each row into a fixed field order, refuses text the code page
 * cannot hold, and only then produces bytes and saves them. Reading accepts two kinds of stream
 * and gives the same table form for both. The import matches table columns to file fields by name,
 * stores layouts that come along, and runs in one transaction, so a failing row undoes the whole
 * import.
 */
#include "reporting/developer/definitionfile.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/tablestream.h"
#include "platform/db/values.h"
#include "platform/db/windows1252.h"
#include "reporting/developer/creatorrules.h"
#include "reporting/layouts/layoutstorage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace reporting {

namespace {

using db::VerField;
namespace vt = db::vertype;

const QString kLayoutStorage = QStringLiteral("LAYOUTSTORAGE");

VerField text(const QString &name, int size)
{
    return VerField{name, vt::Text, size};
}

// Leaves the size at 0; DefinitionFileFields sets it from the type code once the list is complete.
VerField of(const QString &name, int code)
{
    return VerField{name, code, 0};
}

// Numbered fields FIRST to LAST of one kind.
void numbered(QList<VerField> &fields, const QString &stem, int first, int last, const VerField &kind)
{
    // Copies type and size from the template and replaces its name, so stem "DETAILSQL" with 1 to
    // 10 gives DETAILSQL1 to DETAILSQL10. Both ends are included.
    for (int n = first; n <= last; ++n) {
        VerField f = kind;
        f.name = stem + QString::number(n);
        fields << f;
    }
}

// Looks for a real QString rather than something convertible to one, so nulls and byte arrays are
// left out of the code page check.
bool isTextValue(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

// Whether the code page has every character of the text. Only the
// characters outside Latin-1 (and its control block) need the table.
bool fitsCodePage(const QString &s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        // A round trip decides: a character that does not come back unchanged cannot be carried.
        // "é" (U+00E9) has already been passed by the range test, while "€" (U+20AC) comes here
        // and passes because Windows-1252 has it.
        const QString one(c);
        if (db::Windows1252Text(db::Windows1252Bytes(one)) != one)
            return false;
    }
    return true;
}

QString fieldWithoutCodePage(const QList<VerField> &Fields, const QVariantMap &Row)
{
    for (const VerField &f : Fields) {
        if (f.typeCode != vt::Text && f.typeCode != vt::Memo)
            continue;
        // A field the row does not have gives an invalid value and counts as no problem. The
        // lookup is case-sensitive, so the row's keys must be in upper case like the field names.
        const QVariant v = Row.value(f.name);
        if (isTextValue(v) && !fitsCodePage(v.toString()))
            return f.name;
    }
    return QString();
}



} // namespace

// Writing, reading and the value conversion of the import all take their format from here; a
// change applies to all three at once.
db::VerFormat DefinitionFileFormat()
{
    db::VerFormat f;
    f.windows1252 = true;
    f.olderWithoutPresence = true;
    return f;
}

// The order of the list is the order of the values in each record, so it must not be rearranged.
// OUTPUTNAME has to stay first, because writeRecords takes the first value as the output's name in
// its message.
QList<db::VerField> DefinitionFileFields(bool WithLayouts)
{
    // Nameless templates for numbered, which fills in the names.
    const VerField memo = of(QString(), vt::Memo);
    const VerField integer = of(QString(), vt::Integer);
    QList<VerField> f{text(QStringLiteral("OUTPUTNAME"), 50), text(QStringLiteral("OUTPUTGROUP"), 30),
                      of(QStringLiteral("OUTPUTTYPE"), vt::Integer), of(QStringLiteral("MASTERSQL"), vt::Memo),
                      of(QStringLiteral("SELECTIONCRITERIA"), vt::Memo),
                      of(QStringLiteral("SELECTIONEDITTYPES"), vt::Memo)};
    numbered(f, QStringLiteral("DETAILSQL"), 1, 10, memo);
    numbered(f, QStringLiteral("DETAILLINKINDEX"), 1, 10, integer);
    f << text(QStringLiteral("OUTPUTFILENAME"), 30) << text(QStringLiteral("ANALYSISMASTERKEY"), 50)
      << text(QStringLiteral("ANALYSISDETAILKEY"), 50) << text(QStringLiteral("ANALYSISTITLE"), 50)
      << of(QStringLiteral("ARCHIVEREPORT"), vt::Boolean) << text(QStringLiteral("ARCHIVEDIRECTORY"), 30)
      << text(QStringLiteral("ARCHIVEREFERENCE"), 35) << of(QStringLiteral("INCLUDEMAIN"), vt::Boolean)
      << text(QStringLiteral("SPECIFICSCREEN"), 25) << of(QStringLiteral("MENUORDER"), vt::Integer)
      << text(QStringLiteral("REPORTORFORM"), 10) << of(QStringLiteral("SYSDATECREATED"), vt::DateTime)
      << of(QStringLiteral("SYSDATEMODIFIED"), vt::DateTime) << of(QStringLiteral("SYSUNIQUEID"), vt::Double);
    // Fields 11 to 20 stand apart from 1 to 10, and here the link indexes come before the SQL
    // texts, the reverse of the first block.
    numbered(f, QStringLiteral("DETAILLINKINDEX"), 11, 20, integer);
    numbered(f, QStringLiteral("DETAILSQL"), 11, 20, memo);
    f << text(QStringLiteral("OUTPUTLEVEL"), 10) << text(QStringLiteral("OUTPUTTYPENAME"), 10)
      << text(QStringLiteral("MERGEDATAFILE"), 255) << text(QStringLiteral("MERGEDOCUMENT"), 255);
    numbered(f, QStringLiteral("DETAILCAPTION"), 1, 20, text(QString(), 25));
    f << text(QStringLiteral("EDITVIEWSTYLE"), 15) << of(QStringLiteral("EDITVIEWLAYOUT"), vt::Memo);
    // The layout fields go at the end, so the fields before them keep the same places with or
    // without layouts.
    if (WithLayouts)
        f << text(QStringLiteral("LAYOUTDESCRIPTION"), 200) << text(QStringLiteral("LAYOUTID"), 50)
          << of(kLayoutStorage, vt::Blob);
    // Byte sizes of the fixed kinds, as a reader checks them.
    for (VerField &field : f)
        if (field.typeCode != vt::Text)
            field.size = field.typeCode == vt::Integer ? 4 : field.typeCode == vt::Boolean ? 2
                                                         : (field.typeCode == vt::Double || field.typeCode == vt::DateTime) ? 8
                                                                                                                          : 0;
    return f;
}

// Checks against the list with layouts, so LAYOUTDESCRIPTION and LAYOUTID are looked at too,
// whichever way the row is later saved. The result is the first offending field in file order, or
// a null string.
QString FieldWithoutCodePage(const QVariantMap &Row)
{
    return fieldWithoutCodePage(DefinitionFileFields(true), Row);
}

namespace {

// A value as the file's field carries it.
QVariant fileValue(const VerField &f, const QVariant &v)
{
    if (db::isNullValue(v))
        return QVariant();
    if (f.typeCode == vt::Double)
        return v.toDouble();
    // A flag that is not a bool is read as a number: 0 becomes false, and 1 or -1 becomes true.
    if (f.typeCode == vt::Boolean)
        return v.metaType().id() == QMetaType::Bool ? v.toBool() : v.toInt() != 0;
    return v;
}

// The record's first text or memo field (by its place in fields) whose
// text the code page cannot carry; -1 when there is none.
int recordWithoutCodePage(const QList<VerField> &fields, const QVariantList &record)
{
    // Values are matched to fields by position, so the record must hold at least as many values as
    // there are fields.
    for (int i = 0; i < fields.size(); ++i) {
        const int code = fields.at(i).typeCode;
        if ((code == vt::Text || code == vt::Memo) && isTextValue(record.at(i))
            && !fitsCodePage(record.at(i).toString()))
            return i;
    }
    return -1;
}

// Checks all records before any byte is produced. One unsuitable character therefore refuses the
// whole file, with the output and the field named in the error.
QByteArray writeRecords(db::VerTable &t)
{
    for (const QVariantList &record : std::as_const(t.records)) {
        const int bad = recordWithoutCodePage(t.fields, record);
        if (bad >= 0)
            throw db::UsageError(QStringLiteral("The output \"") + record.value(0).toString()
                                 + QStringLiteral("\" holds characters that a definition file cannot carry (")
                                 + t.fields.at(bad).name + QStringLiteral(")"));
    }
    return db::writeVerStream(t, DefinitionFileFormat());
}

void saveBytes(const QString &Path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit. If opening, writing or
    // committing fails, a file already at Path keeps its contents.
    QSaveFile out(Path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw db::UsageError(QStringLiteral("Cannot write the file ") + Path + QStringLiteral(": ") + out.errorString());
}

} // namespace

QByteArray WriteDefinitionFile(const QList<QVariantMap> &Rows, bool WithLayouts)
{
    db::VerTable t;
    t.fields = DefinitionFileFields(WithLayouts);
    t.records.reserve(Rows.size());
    for (const QVariantMap &row : Rows) {
        QVariantList record;
        record.reserve(t.fields.size());
        // Walking the fields rather than the row keeps each record in file order and at full
        // length; a key missing from the row becomes a null.
        for (const VerField &f : std::as_const(t.fields))
            record << fileValue(f, row.value(f.name));
        t.records << record;
    }
    return writeRecords(t);
}

void SaveDefinitionFile(const QString &Path, const QList<QVariantMap> &Rows, bool WithLayouts)
{
    // Built whole first: a refused row leaves no file behind.
    saveBytes(Path, WriteDefinitionFile(Rows, WithLayouts));
}

// Gives other callers the same conversion that WriteDefinitionFile applies to each value.
QVariant DefinitionFileValue(const db::VerField &Field, const QVariant &Value)
{
    return fileValue(Field, Value);
}

// Writes the table with its own fields and its values as they stand. Unlike WriteDefinitionFile it
// does not pass them through fileValue, but the code page check still applies.
void SaveDefinitionTable(const QString &Path, db::VerTable &Table)
{
    saveBytes(Path, writeRecords(Table));
}

db::VerTable ReadDefinitionFile(const QByteArray &Bytes)
{
    // Earlier builds wrote the rows as the memory table's own stream; its
    // first bytes tell it from a definition file (an empty file is neither).
    if (!Bytes.isEmpty() && db::isTableStream(Bytes)) {
        // The memory table is turned into the same table form that readVerStream returns, so the
        // import need not know which kind of file it came from.
        db::MemTable rows;
        db::loadTableStream(Bytes, rows);
        return db::verTableOf(rows);
    }
    return db::readVerStream(Bytes, DefinitionFileFormat());
}

db::VerTable LoadDefinitionFile(const QString &Path)
{
    QFile in(Path);
    if (!in.open(QIODevice::ReadOnly))
        throw db::UsageError(QStringLiteral("Cannot open the file ") + Path + QStringLiteral(": ") + in.errorString());
    // Tested before readAll, so an oversized file is never taken into memory. A file of exactly
    // the limit is still accepted. ReadDefinitionFile has no such limit of its own.
    if (in.size() > kMaxDefinitionFileBytes)
        throw db::UsageError(QStringLiteral("The definition file is too large (more than 256 MB)"));
    return ReadDefinitionFile(in.readAll());
}

// Works out the columns to fill, prepares one insert, then handles the records in file order,
// storing a record's layout before its row. Keys receives the new SYSUNIQUEID values in that same
// order. A file without records still commits; with DeleteExisting that leaves OUTPUTMASTER empty.
DefinitionImportResult ImportDefinitionRows(db::Database &Database, const db::VerTable &File,
                                            const DefinitionImport &How)
{
    DefinitionImportResult result;
    db::Transaction t(&Database, db::TransactionParams::write());
    QVector<db::ColumnInfo> columns;
    {
        // "first 0" fetches no rows, only the column list. The insert is built from the columns
        // this database really has, so file fields unknown to it are ignored.
        db::Query shape(&Database, QStringLiteral("select first 0 * from OUTPUTMASTER"), &t);
        shape.execute();
        columns = shape.columns();
        shape.close();
    }
    // The file's field of each copied column (-1: the file lacks it).
    QList<int> from;
    QStringList names;
    QList<db::ColumnInfo> targets;
    int storageAt = -1;
    for (int i = 0; i < File.fields.size(); ++i)
        if (File.fields.at(i).name.compare(kLayoutStorage, Qt::CaseInsensitive) == 0)
            storageAt = i;
    for (const db::ColumnInfo &c : std::as_const(columns)) {
        const QString name = c.name.toUpper();
        // These two columns depend on WithLayouts alone and bypass CopiedByImport, which would
        // refuse LAYOUTID exactly when layouts are stored. It has to stay among the parameters
        // here to receive the id of the newly stored layout.
        const bool layoutColumn = name == QLatin1String("LAYOUTID") || name == QLatin1String("LAYOUTDESCRIPTION");
        // Without stored layouts a definition has none to name.
        if (layoutColumn ? !How.WithLayouts : !CopiedByImport(name, How.WithLayouts))
            continue;
        int at = -1;
        for (int i = 0; i < File.fields.size(); ++i)
            if (File.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        // These two are kept even if the file lacks them, because the loop below works out their
        // values. Any other column without a file field is left out of the insert altogether.
        const bool derived = name == QLatin1String("OUTPUTTYPENAME") || name == QLatin1String("LAYOUTID");
        if (at < 0 && !derived)
            continue;
        // names, from and targets grow together: the same index in each means the same column.
        names << name;
        from << at;
        targets << c;
    }
    if (names.isEmpty())
        throw db::UsageError(QStringLiteral("Invalid stream format"));
    // The colon before %2 serves the first name and the join adds the rest: for columns A and B
    // the text is "insert into OUTPUTMASTER (A, B) values (:A, :B) returning SYSUNIQUEID".
    const QString insert = QStringLiteral("insert into OUTPUTMASTER (%1) values (:%2) returning SYSUNIQUEID")
                               .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
    // One statement for every row, prepared once.
    db::Query q(&Database, insert, &t);
    try {
        // Runs in the import's transaction, so the old definitions come back if a later row fails.
        if (How.DeleteExisting)
            db::execSql(Database, QStringLiteral("delete from OUTPUTMASTER"), {}, &t);
        // Where the columns the import fills itself are among the
        // parameters, and the texts it reads among the file's fields.
        const auto param = [&](const char *n) { return int(names.indexOf(QLatin1String(n))); };
        // Each of these is -1 when the column is not among the parameters, which is why every use
        // below tests it first.
        const int pType = param("OUTPUTTYPE"), pTypeName = param("OUTPUTTYPENAME"), pName = param("OUTPUTNAME"),
                  pLayoutId = param("LAYOUTID"), pLayoutDescription = param("LAYOUTDESCRIPTION");
        const auto field = [&](const char *n) {
            for (int i = 0; i < File.fields.size(); ++i)
                if (File.fields.at(i).name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        const int fName = field("OUTPUTNAME"), fLevel = field("OUTPUTLEVEL"), fLayoutId = field("LAYOUTID");
        const db::VerFormat format = DefinitionFileFormat();
        QVariantList values(names.size());
        for (int r = 0; r < File.records.size(); ++r) {
            const QVariantList &record = File.records.at(r);
            try {
                const QString outputName = fName >= 0 ? record.value(fName).toString() : QString();
                const QString level = fLevel >= 0 ? record.value(fLevel).toString() : QString();
                QString layoutName = outputName;
                // The defaults if no hook renames the layout: output "Sales" of level "Company"
                // gives the layout name "Sales" and the description "Sales [Company]".
                QString layoutDescription = outputName + QStringLiteral(" [") + level + QStringLiteral("]");
                if (How.WithLayouts && How.NameLayout)
                    How.NameLayout(r, layoutName, layoutDescription);
                // The list is reused from row to row; setting every entry here keeps values of the
                // previous record from slipping into this one.
                for (int i = 0; i < names.size(); ++i)
                    values[i] = from.at(i) >= 0 ? db::verValueForColumn(record.value(from.at(i)), targets.at(i), format)
                                                : QVariant();
                // Tells a real type 0, a report, from a type that is missing or not a number,
                // which also leaves 0 in type.
                bool typed = false;
                const int type = pType >= 0 ? values.at(pType).toInt(&typed) : 0;
                // The word follows from the type number, whatever OUTPUTTYPENAME the file holds,
                // so the two columns agree. Without a usable type it is null.
                if (pTypeName >= 0)
                    values[pTypeName] = typed ? QVariant(OutputTypeWord(type)) : QVariant();
                if (How.WithLayouts) {
                    // The id in the file is dropped first, so a row that brings no layout is
                    // stored with a null LAYOUTID instead of the file's old one.
                    if (pLayoutId >= 0)
                        values[pLayoutId] = QVariant();
                    if (How.NameLayout) {
                        // A blank name or description from the hook leaves the file's own value in
                        // the row.
                        if (!layoutName.isEmpty() && pName >= 0)
                            values[pName] = layoutName;
                        if (!layoutDescription.isEmpty() && pLayoutDescription >= 0)
                            values[pLayoutDescription] = layoutDescription;
                    }
                    const QByteArray layout = storageAt >= 0 ? record.value(storageAt).toByteArray() : QByteArray();
                    // An empty layout is never stored. With LayoutsOfReportsOnly the row must also
                    // have a readable type of 0, so a row without a type does not pass as a
                    // report.
                    if (!layout.isEmpty() && (!How.LayoutsOfReportsOnly || (typed && type == 0))) {
                        // The hook is handed the id from the file, not the new one, and is called
                        // before the layout is stored.
                        if (How.StoringLayout)
                            How.StoringLayout(fLayoutId >= 0 ? record.value(fLayoutId).toString() : QString());
                        // Comes before the insert because the returned id goes into the row's
                        // LAYOUTID. It is given the same transaction as the rows.
                        const QString id = StoreReportLayout(Database, t, How.NameLayout ? layoutName : outputName,
                                                             layoutDescription, layout);
                        if (pLayoutId >= 0)
                            values[pLayoutId] = id;
                        result.BroughtLayout = true;
                    }
                }
                for (int i = 0; i < names.size(); ++i)
                    q.setParam(names.at(i), values.at(i));
                q.execute();
                // The returned key has to be read before the query is closed, and the query is
                // closed so that it can run again for the next record.
                result.Keys << q.value(0).toLongLong();
                result.AddedEditView = result.AddedEditView || (typed && type == 5);
                q.close();
                // Overwritten by each row, so after the loop the result holds the names of the
                // last one.
                result.LastLayoutName = layoutName;
                result.LastLayoutDescription = layoutDescription;
            } catch (const db::DbError &e) {
                // Rows are counted from 1 for the user, while the NameLayout hook gets the index
                // from 0. The new error passes through the outer handler, which rolls back.
                throw db::UsageError(QStringLiteral("Row ") + QString::number(r + 1)
                                     + QStringLiteral(" of the file could not be imported: ")
                                     + e.message());
            }
        }
        t.commit();
    } catch (...) {
        // Catches everything, including exceptions thrown by the hooks, so that no part of the
        // import is kept; the same exception then goes on to the caller.
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    return result;
}

} // namespace reporting
