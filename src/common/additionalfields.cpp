#include "common/additionalfields.h"

#include "core/additionalfieldeditors.h"
#include "core/maindm.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/verticalgrid.h"

#include <QHash>
#include <QList>

namespace common {

namespace {

bool additionalFieldsTableExists()
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'ADDITIONALFIELDS'"),
                           {}, dm->ReadTransaction)
        .isValid();
}

struct ModuleField {
    QString column, caption;
};

// The module's fields in their sort sequence; none where the company has no
// such table.
QList<ModuleField> moduleFields(const QString &ModuleName)
{
    QList<ModuleField> fields;
    if (!additionalFieldsTableExists())
        return fields;
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select FIELDASSIGNEDTO, ADDFIELDCAPTION from ADDITIONALFIELDS "
                               "where MODULENAME=:MODULENAME order by SORTSEQUENCE"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("MODULENAME"), ModuleName);
    q.execute();
    while (q.next())
        fields << ModuleField{q.value(0).toString().trimmed(), q.value(1).toString()};
    return fields;
}

} // namespace

bool AdditionalFieldsExist(const QString &ModuleName)
{
    if (!additionalFieldsTableExists())
        return false;
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 SYSUNIQUEID from ADDITIONALFIELDS where MODULENAME=:MODULENAME"),
                           {{QStringLiteral("MODULENAME"), ModuleName}}, dm->ReadTransaction)
        .isValid();
}

void GetAdditionalFieldNames(const QString &Table, QString &Names)
{
    for (const QString &column : core::GetTableColumnNames(Table))
        if (column.contains(QLatin1String("ADDITIONALFIELD_")) || column.contains(QLatin1String("ADDITIONALDATEFIELD_")))
            Names += QLatin1Char(',') + column;
}

bool BuildAdditionalFieldLists(const QString &ModuleName, QString &Fields, QString &Captions, const QString &Alias,
                               int &Count, QString &Flags)
{
    Count = 0;
    for (const ModuleField &f : moduleFields(ModuleName)) {
        Fields += QLatin1Char(',') + (Alias.trimmed().isEmpty() ? f.column : Alias + QLatin1Char('.') + f.column);
        Captions += (Count ? QStringLiteral(",") : QString()) + f.caption;
        Flags += Count ? QStringLiteral(",T") : QStringLiteral("T");
        ++Count;
    }
    // The lists the pick-list dialog takes end with a comma, also when the
    // module has no fields.
    Captions += QLatin1Char(',');
    Flags += QLatin1Char(',');
    return true;
}

void ApplyAdditionalFieldsToCardView(ui::TDBVerticalGrid *View, const QString &ModuleName)
{
    core::CreateAddVGRows(View, ModuleName);
}

void ApplyAdditionalFieldsToCardView(ui::TGridView *View, const QString &ModuleName)
{
    core::CreateAddCardColumns(View, ModuleName);
}

} // namespace common
