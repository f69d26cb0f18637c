#include "itemservices.h"

#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/neighbours.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QRegularExpression>

namespace items {

void ExecuteStoredProcedure(const QString &procedure)
{
    // The name is spliced into the statement: only a plain identifier passes.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(procedure).hasMatch())
        throw db::UsageError(QStringLiteral("Not a stored procedure name: %1").arg(procedure));
    core::TdmModule *dm = core::dmModule();
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::Query q(dm->IBDatabase, QStringLiteral("EXECUTE PROCEDURE ") + procedure.toUpper(), &t);
        q.execute();
    });
}

void LoadCurrencySymbols()
{
    core::TdmModule *dm = core::dmModule();
    QStringList symbols;
    db::Query q(dm->IBDatabase, QStringLiteral("select CURRENCYCODE, CURRENCYSYMBOL from CURRENCYCODES"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        symbols << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    core::run().CurrencySymbols = symbols;
}

QString GetCurrencySymbol(const QString &currencyCode)
{
    const core::RunState &r = core::run();
    if (!currencyCode.trimmed().isEmpty()) {
        const QString prefix = currencyCode + QLatin1Char('=');
        for (const QString &entry : r.CurrencySymbols)
            if (entry.startsWith(prefix))
                return entry.mid(prefix.size());
    }
    return r.RunFormatSettings.currencyString;
}

bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem)
{
    core::TdmModule *dm = core::dmModule();
    const QString sql = IsItem ? QStringLiteral("select SUPPLIER from ITEMBUYPRICES where ITEMCODE=:CODE")
                               : QStringLiteral("select SUPPLIER from DESCRIPTORBUYPRICES where DESCRIPTORCODE=:CODE");
    db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
    q.setParam(QStringLiteral("CODE"), Code);
    q.execute();
    const QString wanted = Supplier.toUpper();
    bool found = false;
    while (!found && q.next())
        found = q.value(0).toString().toUpper() == wanted;
    q.close();
    return found;
}

int AskButtonChoice(const QString &Question, int Style, const QString &Caption)
{
    return core::neighbours().AskButtonQuestion(Question, Style, Caption);
}

namespace {

// The tracking flag of ITEMMASTER behind a tracking field name; null for
// any other name.
const char *trackingFlag(const QString &FieldName)
{
    struct Kind {
        const char *field;
        const char *flag;
    };
    static constexpr Kind kinds[] = {
        {"SERIALNO", "SERIALTRACKED"},   {"EXPIRYDATE", "EXPIRYTRACKED"}, {"REVISIONNO", "REVISIONTRACKED"},
        {"BATCHNO", "BATCHTRACKED"},     {"ITEMCOLOUR", "COLOURTRACKED"}, {"ITEMGRADE", "GRADETRACKED"},
        {"ITEMSIZE", "SIZETRACKED"},
    };
    const QString name = FieldName.trimmed().toUpper();
    for (const Kind &k : kinds)
        if (name == QLatin1String(k.field))
            return k.flag;
    return nullptr;
}

} // namespace

bool IsTrackingFieldName(const QString &FieldName)
{
    return trackingFlag(FieldName) != nullptr;
}

bool TrackingFieldInUse(const QString &FieldName)
{
    const char *flag = trackingFlag(FieldName);
    if (!flag)
        return false;
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 SYSUNIQUEID from ITEMMASTER where %1 = 1")
                               .arg(QString::fromLatin1(flag)),
                           {}, dm->ReadTransaction)
        .isValid();
}

bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode)
{
    const char *flag = trackingFlag(FieldName);
    if (!flag)
        return false;
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select %1 as TRKRESULT from ITEMMASTER where ITEMCODE=:ITEMCODE")
                               .arg(QString::fromLatin1(flag)),
                           {{QStringLiteral("ITEMCODE"), ItemCode}}, dm->ReadTransaction)
               .toInt()
        == 1;
}

void SetupTrackingColumns(const QString &ItemCode, ui::TGridView *View)
{
    if (!View)
        return;
    struct Pick {
        const char *field;
        int lookup;
    };
    static constexpr Pick picks[] = {
        {"BATCHNO", 1011}, {"ITEMCOLOUR", 1012}, {"ITEMGRADE", 1013}, {"ITEMSIZE", 1014}, {"REVISIONNO", 1112},
    };
    for (const Pick &p : picks) {
        const QString field = QString::fromLatin1(p.field);
        ui::TGridColumn *column = View->columnByFieldName(field);
        if (!column || !ItemTrackedForField(field, ItemCode))
            continue;
        column->setTag(p.lookup);
        column->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    }
    View->columnsChanged();
}

bool IsContainerTrackingColumn(int Tag)
{
    const QString style = core::run().ContainerTrackingStyle;
    return (Tag == 1013 && style == QLatin1String("Use Grade for Tracking"))
        || (Tag == 1012 && style == QLatin1String("Use Colour for Tracking"));
}

} // namespace items
