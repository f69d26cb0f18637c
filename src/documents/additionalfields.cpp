#include "documents/additionalfields.h"

#include "core/additionalfieldeditors.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/sessions.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QRegularExpression>
#include <QSet>

namespace documents {

namespace {

const QString kGeneralPrefix = QStringLiteral("ADDITIONALFIELD_");
const QString kDatePrefix = QStringLiteral("ADDITIONALDATEFIELD_");

db::Database &companyDatabase()
{
    return *core::dmModule()->IBDatabase;
}

// The lowest number of the series that no definition of the module uses.
void nextFieldName(const QString &ModuleName, bool DateSeries, int &FieldNo, QString &FieldName)
{
    const QString prefix = DateSeries ? kDatePrefix : kGeneralPrefix;
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                DateSeries ? QStringLiteral("select FIELDASSIGNEDTO from ADDITIONALFIELDS "
                                            "where MODULENAME=:MODULENAME and ADDFIELDTYPE=:ADDFIELDTYPE")
                           : QStringLiteral("select FIELDASSIGNEDTO from ADDITIONALFIELDS "
                                            "where MODULENAME=:MODULENAME and coalesce(ADDFIELDTYPE, '')<>:ADDFIELDTYPE"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("MODULENAME"), ModuleName);
    q.setParam(QStringLiteral("ADDFIELDTYPE"), QStringLiteral("Date"));
    q.execute();
    QSet<QString> used;
    while (q.next())
        used.insert(q.value(0).toString().trimmed().toUpper());
    FieldName.clear();
    for (int n = 1; n <= kMaxAdditionalFields; ++n)
        if (!used.contains(prefix + QString::number(n))) {
            FieldNo = n;
            FieldName = prefix + QString::number(n);
            return;
        }
}

// A column of one of the two series, numbered 1 to 200 without leading
// zeros: the only names these routines write into a statement.
bool isSeriesColumn(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^ADDITIONAL(DATE)?FIELD_([1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() && m.captured(2).toInt() <= kMaxAdditionalFields;
}

QString checkedSeriesColumn(const QString &name)
{
    const QString column = name.trimmed().toUpper();
    if (!isSeriesColumn(column))
        throw db::UsageError(QStringLiteral("Invalid identifier: ") + name);
    return column;
}

void runTriggerProcedure(db::Database &database, db::Transaction &t, const QString &table, const QString &type,
                         int number)
{
    db::executeProcedure(database, QStringLiteral("CREATE_ADDITIONALFIELDTRIGGERS"), {table, type, number}, &t);
}

bool isAdditionalColumnName(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.contains(kGeneralPrefix) || upper.contains(kDatePrefix);
}

} // namespace

// ------------------------------------------------------------ module table

void GetTableOfModuleName(const QString &ModuleName, QString &TableName)
{
    const QString table = core::AdditionalFieldModuleTable(ModuleName);
    if (!table.isEmpty())
        TableName = table;
}

void GetModuleNameOfTable(const QString &TableName, const QObject *Component, QString &ModuleName)
{
    ModuleName = core::AdditionalFieldModuleOfTable(TableName, Component);
}

// -------------------------------------------------------- defining a field

void GetNextAdditionalFieldName(const QString &ModuleName, int &FieldNo, QString &FieldName)
{
    nextFieldName(ModuleName, false, FieldNo, FieldName);
}

void GetNextAdditionalDateFieldName(const QString &ModuleName, int &FieldNo, QString &FieldName)
{
    nextFieldName(ModuleName, true, FieldNo, FieldName);
}

bool AddAdditionalFieldColumn(const QString &ModuleName, const QString &FieldName, const QString &SqlType, int FieldNo)
{
    QString table;
    GetTableOfModuleName(ModuleName, table);
    table = table.trimmed();
    if (table.isEmpty())
        return false;
    // Only the two series' names and types are ever spliced into the DDL.
    const QString column = checkedSeriesColumn(FieldName);
    const bool dateColumn = column.startsWith(kDatePrefix);
    const QString type = SqlType.trimmed().toUpper();
    if (type != (dateColumn ? QStringLiteral("DATE") : QStringLiteral("VARCHAR(100)")))
        throw db::UsageError(QStringLiteral("Invalid column type: ") + SqlType);
    db::Database &database = companyDatabase();
    table = core::CheckIdentifier(database, core::IdentifierKind::Relation, table);
    for (const QString &existing : core::GetTableColumnNames(database, table))
        if (existing.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    // Changing a table others have open would fail them, or half-apply.
    if (!core::CheckExclusiveDatabaseUse(false))
        throw core::RecordRefused(
            QStringLiteral("You need exclusive access to database to add this field, please log out other users from Tarvane"));
    // The column and its triggers commit together: a failed trigger
    // procedure takes the new column back with it.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + column +
                                  QLatin1Char(' ') + type,
                    {}, &t);
        runTriggerProcedure(database, t, table, dateColumn ? QStringLiteral("DATE") : QStringLiteral("TEXT"), FieldNo);
    });
    core::ShowMessageDialog(QStringLiteral("A new field was added to the database, please re-start Tarvane"),
                            core::MsgKind::Information, ui::BtnOK);
    return true;
}

void CreateAdditionalFieldTriggers(const QString &TableName, const QString &FieldType, int FieldNo)
{
    db::Database &database = companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        runTriggerProcedure(database, t, TableName.trimmed().toUpper(), FieldType, FieldNo);
    });
}

void ClearAdditionalFieldValues(const QString &ModuleName, const QString &FieldName)
{
    QString table;
    GetTableOfModuleName(ModuleName, table);
    if (table.trimmed().isEmpty())
        return;
    db::Database &database = companyDatabase();
    // Both names are checked before any statement runs.
    const QString column = checkedSeriesColumn(FieldName);
    table = core::CheckIdentifier(database, core::IdentifierKind::Relation, table);
    core::CheckColumnName(database, table, column);

    // Rows without a value are left alone: the same result, without
    // writing (and versioning) every row of a large table.
    QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral(" = null where ")
        + column + QStringLiteral(" is not null");
    QVariantMap params;
    if (ModuleName.trimmed().compare(QLatin1String("Employees"), Qt::CaseInsensitive) == 0
        || ModuleName.trimmed().compare(QLatin1String("Company Assets"), Qt::CaseInsensitive) == 0) {
        sql += QStringLiteral(" and RESOURCETYPE = :RESOURCETYPE");
        params.insert(QStringLiteral("RESOURCETYPE"),
                      ModuleName.trimmed().compare(QLatin1String("Employees"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("Employee")
                          : QStringLiteral("Asset"));
    }
    // The rule triggers are skipped through a variable of this transaction
    // only: other connections keep theirs, and the skip ends with the
    // transaction whether it commits or not.
    db::Transaction transaction(&database, db::TransactionParams::write());
    db::UnitOfWork unit(&transaction);
    db::executeProcedure(database, QStringLiteral("SPECIFIC_TRIGGERS_OFF"), {table}, &transaction);
    db::execSql(database, sql, params, &transaction);
    db::executeProcedure(database, QStringLiteral("SPECIFIC_TRIGGERS_ON"), {table}, &transaction);
    unit.commit();
}

// ----------------------------------------------------------------- lookups

void GetAdditionalFieldType(const QString &FieldAssignedTo, const QString &ModuleName, QString &FieldType)
{
    FieldType = core::AdditionalFieldType(FieldAssignedTo, ModuleName);
}

bool AdditionalFieldHasValues(const QString &FieldAssignedTo, const QString &ModuleName)
{
    return core::AdditionalFieldHasValues(FieldAssignedTo, ModuleName);
}

bool IsAdditionalFieldValueInList(const QString &Value, const QString &ModuleName, const QString &FieldAssignedTo)
{
    return core::AdditionalFieldValueInList(Value, ModuleName, FieldAssignedTo);
}

// ------------------------------------------------------- datasets and views

void AddAdditionalFieldsToDataSet(db::DataSet *DataSet)
{
    core::AddAdditionalFieldsToDataSet(DataSet);
}

void ApplyAdditionalFieldsToTableView(ui::TGridView *TableView, const QString &ModuleName, const QString &ColumnKey,
                                      bool AllowFocus)
{
    core::CreateAddGridColumns(TableView, ColumnKey, AllowFocus, ModuleName);
}

void ApplyAdditionalFieldsToVerticalGrid(ui::TDBVerticalGrid *VerticalGrid, const QString &ModuleName)
{
    Q_UNUSED(ModuleName);
    core::CreateAddVGRows(VerticalGrid);
}

void HideAdditionalFieldColumns(ui::TGridView *TableView)
{
    if (!TableView)
        return;
    for (ui::TGridColumn *column : TableView->columns())
        if (isAdditionalColumnName(column->objectName()))
            column->setVisible(false);
}

void RemoveAdditionalFieldColumns(ui::TGridView *TableView)
{
    if (!TableView)
        return;
    const auto columns = TableView->columns();
    for (auto i = columns.size() - 1; i >= 0; --i)
        if (isAdditionalColumnName(columns.at(i)->objectName()))
            TableView->removeColumn(columns.at(i));
}

void PickAdditionalFieldValue(ui::TButtonEdit *Sender, const QString &ModuleName, QString &FieldName, QString &Value)
{
    core::PickAdditionalFieldValue(Sender, ModuleName, FieldName, Value);
}

void ValidateAdditionalFieldValue(ui::TButtonEdit *Edit, const QString &ModuleName, const QString &DisplayValue,
                                  bool &Error, QString &ErrorText)
{
    core::ValidateAdditionalFieldValue(Edit, ModuleName, DisplayValue, Error, ErrorText);
}

} // namespace documents
