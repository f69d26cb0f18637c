/*
 * Replaces one component code with another in the lines of bills, kitsets, task bills, templates
 * and lists. The two tables at the top hold the SQL of each parent type and the master of each
 * replaceable code type, and the functions run over them without knowing the types.
 * RetrieveMassReplacementRows collects the lines that use a code, the caller marks rows and edits
 * their new quantity and unit, and UpdateMassReplacementRows writes the marked ones in one
 * transaction. MassReplacementCodeRefusal tells beforehand whether the new code exists.
 */
#include "items/massreplacement.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace items {

namespace {

// A further parent type needs only a new entry in kParents, provided its select returns the five
// columns in the stated order and its update takes the same six parameters, since both are used
// blindly by the functions below.
struct ParentKind {
    const char *type;
    // The parent rows using :CODE of :CODETYPE: id, parent code, parent
    // description, quantity, unit.
    const char *select;
    // Rewrites row :ID.
    const char *update;
    // What the row's description column holds.
    int descriptionLength;
};

// A bill line's per-unit quantity is derived from its quantity per batch
// by the line's trigger, so the per-batch figure is what is written.
const ParentKind kParents[] = {
    {"Bills of Material",
     "select L.SYSUNIQUEID, L.ITEMCODE, (select first 1 M.ITEMDESCRIPTION from BOMMASTER M "
     "where M.ITEMCODE = L.ITEMCODE), L.PERQTY, L.LINEUNIT from BOMLINES L "
     "where L.LINECODE = :CODE and L.CODETYPE = :CODETYPE order by L.ITEMCODE, L.LINENUMBER",
     "update BOMLINES L set L.LINECODE = :CODE, L.CODETYPE = :CODETYPE, L.LINEDESCRIPTION = :DESCRIPTION, "
     "L.LINEUNIT = :UNIT, L.PERQTY = :QTY, L.PERBATCHQTY = :QTY * coalesce((select "
     "iif(coalesce(M.BATCHQTY, 0) > 0, M.BATCHQTY, 1) from BOMMASTER M where M.SYSUNIQUEID = L.HEADERSYSUNIQUEID), "
     "(select first 1 iif(coalesce(M.BATCHQTY, 0) > 0, M.BATCHQTY, 1) from BOMMASTER M "
     "where L.HEADERSYSUNIQUEID is null and M.ITEMCODE = L.ITEMCODE), 1) where L.SYSUNIQUEID = :ID", 255},
    {"Kitsets",
     "select C.SYSUNIQUEID, C.KITSETCODE, K.KITSETDESCRIPTION, C.COMPONENTQUANTITY, C.COMPONENTUNIT "
     "from KITSETCONTENTS C left join KITSETMASTER K on K.KITSETCODE = C.KITSETCODE "
     "where C.COMPONENTCODE = :CODE and C.COMPONENTTYPE = :CODETYPE order by C.KITSETCODE, C.SYSUNIQUEID",
     "update KITSETCONTENTS set COMPONENTCODE = :CODE, COMPONENTTYPE = :CODETYPE, "
     "COMPONENTDESCRIPTION = :DESCRIPTION, COMPONENTQUANTITY = :QTY, COMPONENTUNIT = :UNIT where SYSUNIQUEID = :ID", 100},
    {"Task Bills",
     "select C.SYSUNIQUEID, C.TASKBILLCODE, T.TASKBILLDESCRIPTION, C.COMPONENTQUANTITY, C.COMPONENTUNIT "
     "from TASKBILLCONTENTS C left join TASKBILLMASTER T on T.TASKBILLCODE = C.TASKBILLCODE "
     "where C.COMPONENTCODE = :CODE and C.COMPONENTTYPE = :CODETYPE order by C.TASKBILLCODE, C.SYSUNIQUEID",
     "update TASKBILLCONTENTS set COMPONENTCODE = :CODE, COMPONENTTYPE = :CODETYPE, "
     "COMPONENTDESCRIPTION = :DESCRIPTION, COMPONENTQUANTITY = :QTY, COMPONENTUNIT = :UNIT where SYSUNIQUEID = :ID", 100},
    {"Templates",
     "select L.SYSUNIQUEID, L.TEMPLATECODE, T.TEMPLATEDESCRIPTION, L.TEMPLATEQTY, L.LINEUNIT "
     "from TEMPLATELINES L left join TEMPLATEMASTER T on T.TEMPLATECODE = L.TEMPLATECODE "
     "where L.LINECODE = :CODE and L.CODETYPE = :CODETYPE order by L.TEMPLATECODE, L.SYSUNIQUEID",
     "update TEMPLATELINES set LINECODE = :CODE, CODETYPE = :CODETYPE, LINEDESCRIPTION = :DESCRIPTION, "
     "TEMPLATEQTY = :QTY, LINEUNIT = :UNIT where SYSUNIQUEID = :ID", 255},
    {"Lists",
     "select L.SYSUNIQUEID, L.LISTCODE, M.LISTDESCRIPTION, L.LINEQTY, L.LINEUNIT "
     "from LISTLINES L left join LISTMASTER M on M.LISTCODE = L.LISTCODE "
     "where L.LINECODE = :CODE and L.CODETYPE = :CODETYPE order by L.LISTCODE, L.SYSUNIQUEID",
     "update LISTLINES set LINECODE = :CODE, CODETYPE = :CODETYPE, LINEDESCRIPTION = :DESCRIPTION, "
     "LINEQTY = :QTY, LINEUNIT = :UNIT where SYSUNIQUEID = :ID", 255},
};

// The name must match exactly, letter case included; it is the one RetrieveMassReplacementRows put
// into the row.
const ParentKind *parentKind(const QString &Type)
{
    for (const ParentKind &k : kParents)
        if (Type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

// The table, key and column names are placed into SQL text by readMaster, so they must stay
// constants of this program; missing is the message for a code without a master row.
struct Master {
    const char *codeType, *table, *key, *description, *unit, *missing;
};
const Master kMasters[] = {
    {"Item Code", "ITEMMASTER", "ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT", "Sorry - This Item Code does not exist"},
    {"Descriptor Code", "DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORDESCRIPTION", "DESCRIPTORUNIT",
     "Sorry - This Descriptor Code does not exist"},
    {"Labour Code", "LABOURMASTER", "LABOURCODE", "LABOURDESCRIPTION", "LABOURUNIT",
     "Sorry - This Labour Code does not exist"},
};

const Master *masterOf(const QString &CodeType)
{
    for (const Master &m : kMasters)
        if (CodeType == QLatin1String(m.codeType))
            return &m;
    return nullptr;
}

// The master row's description and unit, the code matched exactly and
// then ignoring case; false when there is none.
bool readMaster(const Master &M, const QString &Code, QString &Description, QString &Unit)
{
    // The exact pass comes first so that, where two codes differ only in letter case, the one
    // typed wins. Only if it finds nothing does the second pass accept "abc" for "ABC".
    for (bool ignoreCase : {false, true}) {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select first 1 %1, %2 from %3 where %4")
                        .arg(QLatin1String(M.description), QLatin1String(M.unit), QLatin1String(M.table),
                             ignoreCase ? QStringLiteral("upper(%1) = upper(:CODE)").arg(QLatin1String(M.key))
                                        : QStringLiteral("%1 = :CODE").arg(QLatin1String(M.key))),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("CODE"), Code);
        q.execute();
        if (q.next()) {
            Description = q.value(0).toString();
            Unit = q.value(1).toString();
            return true;
        }
    }
    return false;
}

} // namespace

// Database errors get the composed message for their kind; any other exception gives its own text.
QString StockToolErrorText(const std::exception &Error)
{
    if (const auto *e = dynamic_cast<const db::DbError *>(&Error))
        return db::composedMessage(*e, db::errorEventKind(*e));
    return QString::fromUtf8(Error.what());
}

QStringList MassReplacementParentTypes()
{
    QStringList types;
    for (const ParentKind &k : kParents)
        types << QLatin1String(k.type);
    return types;
}

// The rows come in the order of kParents, whatever the order of ParentTypes, and a name that is in
// no entry is ignored. Both codes are trimmed before they are compared.
QList<MassReplacementRow> RetrieveMassReplacementRows(const QStringList &ParentTypes, const QString &CodeType,
                                                      const QString &Code, const QString &NewUnit)
{
    QList<MassReplacementRow> rows;
    // One read of its own, so that the rows are those committed now.
    db::Transaction read(&core::companyDatabase(), db::TransactionParams::read());
    for (const ParentKind &k : kParents) {
        if (!ParentTypes.contains(QLatin1String(k.type)))
            continue;
        db::Query q(&core::companyDatabase(), QLatin1String(k.select), &read);
        q.setParam(QStringLiteral("CODE"), Code.trimmed());
        q.setParam(QStringLiteral("CODETYPE"), CodeType.trimmed());
        q.execute();
        while (q.next()) {
            MassReplacementRow r;
            r.SYSUNIQUEID = q.value(0).toLongLong();
            r.ParentType = QLatin1String(k.type);
            r.ParentCode = q.value(1).toString();
            r.ParentDescription = q.value(2).toString();
            r.OldQty = db::variantDouble(q.value(3));
            // The new quantity starts as the old one, so a row that is not edited keeps its
            // quantity when the code is replaced.
            r.NewQty = r.OldQty;
            r.OldUnit = q.value(4).toString();
            r.NewUnit = NewUnit;
            rows << r;
        }
    }
    read.commit();
    return rows;
}

// Both outputs are cleared first, so an unknown type, a blank code or a code without a master row
// gives two empty strings and no error.
void GetComponentDescriptionAndUnit(const QString &CodeType, const QString &Code, QString &Description,
                                    QString &Unit)
{
    Description.clear();
    Unit.clear();
    if (const Master *m = masterOf(CodeType); m && !Code.trimmed().isEmpty())
        readMaster(*m, Code.trimmed(), Description, Unit);
}

// An empty result means that the code is accepted; anything else is the message to show.
QString MassReplacementCodeRefusal(const QString &CodeType, const QString &Code)
{
    const Master *m = masterOf(CodeType);
    if (!m)
        return QStringLiteral("Please Select a Replacement Code Type");
    QString description, unit;
    return readMaster(*m, Code.trimmed(), description, unit) ? QString() : QLatin1String(m->missing);
}

int UpdateMassReplacementRows(const QList<MassReplacementRow> &Rows, const QString &CodeType, const QString &Code)
{
    QString description, unit;
    // Read once for all rows, as they take the same code. A code without a master row would give
    // every marked line an empty description, which MassReplacementCodeRefusal lets the caller
    // rule out first. The unit read here is not written; each line takes the unit of its own row.
    GetComponentDescriptionAndUnit(CodeType, Code, description, unit);
    int written = 0;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        for (const MassReplacementRow &r : Rows) {
            if (!r.SelectLine)
                continue;
            // A row whose parent type is unknown is passed over and not counted.
            const ParentKind *k = parentKind(r.ParentType);
            if (!k)
                continue;
            // For a bill the update also scales the quantity to the batch: a new quantity of 2.5
            // on a bill with a batch of 10 writes 25 per batch, and a missing or zero batch
            // quantity counts as 1, giving 2.5.
            db::execSql(core::companyDatabase(), QLatin1String(k->update),
                        {{QStringLiteral("CODE"), Code.trimmed()},
                         {QStringLiteral("CODETYPE"), CodeType.trimmed()},
                         {QStringLiteral("DESCRIPTION"), description.left(k->descriptionLength)},
                         {QStringLiteral("QTY"), r.NewQty},
                         {QStringLiteral("UNIT"), r.NewUnit},
                         {QStringLiteral("ID"), r.SYSUNIQUEID}},
                        &t);
            ++written;
        }
    });
    return written;
}

} // namespace items
