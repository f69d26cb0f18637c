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

VerField of(const QString &name, int code)
{
    return VerField{name, code, 0};
}

// Numbered fields FIRST to LAST of one kind.
void numbered(QList<VerField> &fields, const QString &stem, int first, int last, const VerField &kind)
{
    for (int n = first; n <= last; ++n) {
        VerField f = kind;
        f.name = stem + QString::number(n);
        fields << f;
    }
}

// Whether the code page has every character of the text.
bool fitsCodePage(const QString &s)
{
    return db::Windows1252Text(db::Windows1252Bytes(s)) == s;
}

bool isTextValue(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

QString fileRowText(const db::VerTable &file, const QVariantList &record, const QString &field)
{
    for (int i = 0; i < file.fields.size(); ++i)
        if (file.fields.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return record.value(i).toString();
    return QString();
}

} // namespace

db::VerFormat DefinitionFileFormat()
{
    db::VerFormat f;
    f.windows1252 = true;
    f.olderWithoutPresence = true;
    return f;
}

QList<db::VerField> DefinitionFileFields(bool WithLayouts)
{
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
    numbered(f, QStringLiteral("DETAILLINKINDEX"), 11, 20, integer);
    numbered(f, QStringLiteral("DETAILSQL"), 11, 20, memo);
    f << text(QStringLiteral("OUTPUTLEVEL"), 10) << text(QStringLiteral("OUTPUTTYPENAME"), 10)
      << text(QStringLiteral("MERGEDATAFILE"), 255) << text(QStringLiteral("MERGEDOCUMENT"), 255);
    numbered(f, QStringLiteral("DETAILCAPTION"), 1, 20, text(QString(), 25));
    f << text(QStringLiteral("EDITVIEWSTYLE"), 15) << of(QStringLiteral("EDITVIEWLAYOUT"), vt::Memo);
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

QString FieldWithoutCodePage(const QVariantMap &Row)
{
    for (const VerField &f : DefinitionFileFields(true)) {
        if (f.typeCode != vt::Text && f.typeCode != vt::Memo)
            continue;
        const QVariant v = Row.value(f.name);
        if (isTextValue(v) && !fitsCodePage(v.toString()))
            return f.name;
    }
    return QString();
}

QByteArray WriteDefinitionFile(const QList<QVariantMap> &Rows, bool WithLayouts)
{
    db::VerTable t;
    t.fields = DefinitionFileFields(WithLayouts);
    for (const QVariantMap &row : Rows) {
        const QString field = FieldWithoutCodePage(row);
        if (!field.isEmpty())
            throw db::UsageError(QStringLiteral("The output \"") + row.value(QStringLiteral("OUTPUTNAME")).toString()
                                 + QStringLiteral("\" holds characters that a definition file cannot carry (") + field
                                 + QStringLiteral(")"));
        QVariantList record;
        for (const VerField &f : std::as_const(t.fields)) {
            QVariant v = row.value(f.name);
            if (db::isNullValue(v))
                v = QVariant();
            else if (f.typeCode == vt::Double)
                v = v.toDouble();
            else if (f.typeCode == vt::Boolean)
                v = v.metaType().id() == QMetaType::Bool ? v.toBool() : v.toInt() != 0;
            record << v;
        }
        t.records << record;
    }
    return db::writeVerStream(t, DefinitionFileFormat());
}

void SaveDefinitionFile(const QString &Path, const QList<QVariantMap> &Rows, bool WithLayouts)
{
    // Built whole first: a refused row leaves no file behind.
    const QByteArray bytes = WriteDefinitionFile(Rows, WithLayouts);
    QSaveFile out(Path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw db::UsageError(QStringLiteral("Cannot write the file ") + Path + QStringLiteral(": ") + out.errorString());
}

db::VerTable ReadDefinitionFile(const QByteArray &Bytes)
{
    // Earlier builds wrote the rows as the memory table's own stream; its
    // first bytes tell it from a definition file (an empty file is neither).
    if (!Bytes.isEmpty() && db::isTableStream(Bytes)) {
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
    if (in.size() > kMaxDefinitionFileBytes)
        throw db::UsageError(QStringLiteral("The definition file is too large (more than 256 MB)"));
    return ReadDefinitionFile(in.readAll());
}

DefinitionImportResult ImportDefinitionRows(db::Database &Database, const db::VerTable &File,
                                            const DefinitionImport &How)
{
    DefinitionImportResult result;
    db::Transaction t(&Database, db::TransactionParams::write());
    QVector<db::ColumnInfo> columns;
    {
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
        const bool layoutColumn = name == QLatin1String("LAYOUTID") || name == QLatin1String("LAYOUTDESCRIPTION");
        // Without stored layouts a definition has none to name.
        if (layoutColumn ? !How.WithLayouts : !CopiedByImport(name, How.WithLayouts))
            continue;
        int at = -1;
        for (int i = 0; i < File.fields.size(); ++i)
            if (File.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        const bool derived = name == QLatin1String("OUTPUTTYPENAME") || name == QLatin1String("LAYOUTID");
        if (at < 0 && !derived)
            continue;
        names << name;
        from << at;
        targets << c;
    }
    if (names.isEmpty())
        throw db::UsageError(QStringLiteral("Invalid stream format"));
    const QString insert = QStringLiteral("insert into OUTPUTMASTER (%1) values (:%2) returning SYSUNIQUEID")
                               .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
    try {
        if (How.DeleteExisting)
            db::execSql(Database, QStringLiteral("delete from OUTPUTMASTER"), {}, &t);
        for (int r = 0; r < File.records.size(); ++r) {
            const QVariantList &record = File.records.at(r);
            try {
                const QString outputName = fileRowText(File, record, QStringLiteral("OUTPUTNAME"));
                const QString level = fileRowText(File, record, QStringLiteral("OUTPUTLEVEL"));
                QString layoutName = outputName;
                QString layoutDescription = outputName + QStringLiteral(" [") + level + QStringLiteral("]");
                if (How.WithLayouts && How.NameLayout)
                    How.NameLayout(r, layoutName, layoutDescription);
                QVariantMap params;
                for (int i = 0; i < names.size(); ++i)
                    params.insert(names.at(i), from.at(i) >= 0 ? db::verValueForColumn(record.value(from.at(i)), targets.at(i), DefinitionFileFormat())
                                                               : QVariant());
                bool typed = false;
                const int type = params.value(QStringLiteral("OUTPUTTYPE")).toInt(&typed);
                if (params.contains(QStringLiteral("OUTPUTTYPENAME")))
                    params[QStringLiteral("OUTPUTTYPENAME")] = typed ? QVariant(OutputTypeWord(type)) : QVariant();
                if (How.WithLayouts) {
                    params[QStringLiteral("LAYOUTID")] = QVariant();
                    if (How.NameLayout) {
                        if (!layoutName.isEmpty())
                            params[QStringLiteral("OUTPUTNAME")] = layoutName;
                        if (!layoutDescription.isEmpty())
                            params[QStringLiteral("LAYOUTDESCRIPTION")] = layoutDescription;
                    }
                    const QByteArray layout = storageAt >= 0 ? record.value(storageAt).toByteArray() : QByteArray();
                    if (!layout.isEmpty() && (!How.LayoutsOfReportsOnly || (typed && type == 0))) {
                        if (How.StoringLayout)
                            How.StoringLayout(fileRowText(File, record, QStringLiteral("LAYOUTID")));
                        params[QStringLiteral("LAYOUTID")] =
                            StoreReportLayout(Database, t, How.NameLayout ? layoutName : outputName,
                                              layoutDescription, layout);
                        result.BroughtLayout = true;
                    }
                }
                db::Query q(&Database, insert, &t);
                for (auto it = params.cbegin(); it != params.cend(); ++it)
                    q.setParam(it.key(), it.value());
                q.execute();
                result.Keys << q.value(0).toLongLong();
                q.close();
                result.LastLayoutName = layoutName;
                result.LastLayoutDescription = layoutDescription;
            } catch (const db::DbError &e) {
                throw db::UsageError(QStringLiteral("Row ") + QString::number(r + 1)
                                     + QStringLiteral(" of the file could not be imported: ")
                                     + e.message());
            }
        }
        t.commit();
    } catch (...) {
        if (t.inTransaction())
            t.rollback();
        throw;
    }
    return result;
}

} // namespace reporting
