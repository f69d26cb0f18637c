/*
 * Writes a new bill for an item: a header row, then the rows that hang on it under the same
 * ITEMCODE. The item is found and checked for an existing bill first, then the header is built
 * from a source bill or from defaults. The reads and writes share one transaction, committed only
 * at the end, so a throw on the way skips the commit. A source bill takes precedence over a
 * routing template when both are given.
 */
#include "production/bomcreation.h"
#include "production/productionrows.h"

#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QStringList>

namespace production {

namespace {

using BillRow = QVariantMap;

// The columns a copied row never takes from its source.
BillRow withoutBillSystemColumns(BillRow R, const QStringList &Also)
{
    // ITEMCODE goes because it is the source bill's key, SYSUNIQUEID because it identifies the
    // source row. The row arrives by value, so the caller's map is untouched.
    for (const char *c : {"SYSUNIQUEID", "SYSDATECREATED", "SYSUSERCREATED", "SYSDATEMODIFIED", "SYSUSERMODIFIED",
                          "ITEMCODE"})
        R.remove(QLatin1String(c));
    for (const QString &c : Also)
        R.remove(c);
    return R;
}

// Every row of Table kept under the bill key From, again under To.
void copyBillRows(const QString &Table, const QString &From, const QString &To, const BillRow &Also, db::Transaction *T)
{
    // A table name cannot be a bound parameter, so it goes into the SQL text and has to be a fixed
    // name, not typed input.
    for (const BillRow &r : ReadProductionRows(QStringLiteral("select * from %1 where ITEMCODE=:K").arg(Table),
                                               {{QStringLiteral("K"), From}}, T)) {
        BillRow copy = withoutBillSystemColumns(r, Also.keys());
        copy.insert(Also);
        copy.insert(QStringLiteral("ITEMCODE"), To);
        InsertProductionRow(Table, copy, T);
    }
}

} // namespace

qint64 CreateBillOfMaterial(const NewBOMAnswers &A)
{
    db::UnitOfWork unit(core::dmModule()->WriteTransaction);
    db::Transaction *T = unit.transaction();
    // The typed code matches in any case, with an exact match sorted first. If the master holds
    // "AB-1" and "ab-1", typing "ab-1" ranks "ab-1" 0 and "AB-1" 1, so "ab-1" is taken.
    const BillRow item = ReadProductionRow(QStringLiteral("select first 1 ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, LEADTIME, "
                                                          "CUSTOMSTYLE from ITEMMASTER where upper(ITEMCODE)=upper(:C) "
                                                          "order by iif(ITEMCODE=:C, 0, 1)"),
                                           {{QStringLiteral("C"), A.ItemCode.trimmed()}}, T);
    if (item.isEmpty())
        throw core::RecordRefused(QStringLiteral("Sorry - This Item Code does not exist"));
    // From here on the stored spelling is used, not the typed one, so the bill's rows match the
    // item master.
    const QString code = item.value(QStringLiteral("ITEMCODE")).toString();
    // A bill under this assembly code stops the creation whatever its version or status, and the
    // case of the code is ignored.
    if (!ReadProductionRow(QStringLiteral("select first 1 1 as HIT from BOMMASTER where upper(ASSEMBLYCODE)=upper(:C)"),
                           {{QStringLiteral("C"), code}}, T)
             .isEmpty())
        throw core::RecordRefused(QStringLiteral("This Item already has a Bill of Material"));
    BillRow header;
    const QString from = A.CopyFromKey.trimmed();
    if (!from.isEmpty()) {
        // The columns dropped here describe the source item or the state of its version. Most are
        // set again below; ASSEMBLYSTATUS and VERSIONSTATUSCHANGEDATE are not, and stay out of the
        // insert.
        header = withoutBillSystemColumns(
            ReadProductionRow(QStringLiteral("select * from BOMMASTER where ITEMCODE=:K"), {{QStringLiteral("K"), from}}, T),
            {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("ITEMUNIT"), QStringLiteral("CREATIONMETHOD"),
             QStringLiteral("ASSEMBLYCODE"), QStringLiteral("ASSEMBLYSTATUS"), QStringLiteral("ASSEMBLYVERSION"),
             QStringLiteral("VERSIONSTATUSCHANGEDATE")});
        header.insert(QStringLiteral("CREATIONMETHOD"), QStringLiteral("Copied Components and Route"));
    } else {
        header = {{QStringLiteral("BATCHQTY"), 1},
                  {QStringLiteral("ASSEMBLYLEADTIME"), db::variantInt64(item.value(QStringLiteral("LEADTIME")))},
                  {QStringLiteral("ASSEMBLYDURATION"), 0},
                  {QStringLiteral("ASSEMBLYDURATIONSCALE"), QStringLiteral("Hours")},
                  {QStringLiteral("ASSEMBLYDURATIONPER"), 1}};
        if (!A.RoutingTemplate.trimmed().isEmpty())
            header.insert(QStringLiteral("CREATIONMETHOD"), QStringLiteral("Copied Routing Only"));
    }
    // These follow both branches because inserting replaces a key already present: a copied
    // VERSIONSTATUS, which was not dropped above, becomes "Current" here.
    header.insert(QStringLiteral("ITEMCODE"), code);
    header.insert(QStringLiteral("ASSEMBLYCODE"), code);
    header.insert(QStringLiteral("ASSEMBLYVERSION"), QStringLiteral("STD"));
    header.insert(QStringLiteral("VERSIONSTATUS"), QStringLiteral("Current"));
    header.insert(QStringLiteral("ITEMDESCRIPTION"), item.value(QStringLiteral("ITEMDESCRIPTION")));
    header.insert(QStringLiteral("ITEMUNIT"), item.value(QStringLiteral("ITEMUNIT")));
    // The header goes in first because its key is stored in HEADERSYSUNIQUEID of each copied line.
    const qint64 id = InsertProductionRow(QStringLiteral("BOMMASTER"), header, T);

    if (!from.isEmpty()) {
        copyBillRows(QStringLiteral("BOMSTEPS"), from, code, {}, T);
        // The lines' per-unit quantity is the database's to work out.
        copyBillRows(QStringLiteral("BOMLINES"), from, code,
                     {{QStringLiteral("HEADERSYSUNIQUEID"), id}, {QStringLiteral("PERQTY"), QVariant()}}, T);
        copyBillRows(QStringLiteral("BOMRESOURCES"), from, code, {}, T);
        // The new item's style decides, not the source's, and the match is case-sensitive. With
        // another style the source's features are not copied.
        if (item.value(QStringLiteral("CUSTOMSTYLE")).toString() == QLatin1String("Features"))
            for (const char *table : {"BOMFEATURES", "BOMOPTIONS", "BOMFEATUREGROUPS"})
                copyBillRows(QLatin1String(table), from, code, {}, T);
    } else if (!A.RoutingTemplate.trimmed().isEmpty()) {
        const QVariantMap key{{QStringLiteral("R"), A.RoutingTemplate.trimmed()}};
        // The template query reads no overlap, so each step is given one here, the same that a new
        // assembly step starts with.
        for (BillRow s : ReadProductionRows(QStringLiteral("select STEPNAME, STEPSEQUENCE, STEPDESCRIPTION, DEPARTMENTCODE, "
                                                           "STEPINSTRUCTIONS from ROUTINGSTEPS where ROUTINGCODE=:R "
                                                           "order by STEPSEQUENCE"),
                                            key, T)) {
            s.insert(QStringLiteral("ITEMCODE"), code);
            s.insert(QStringLiteral("STEPOVERLAP"), QStringLiteral("End of Step"));
            InsertProductionRow(QStringLiteral("BOMSTEPS"), s, T);
        }
        for (BillRow r : ReadProductionRows(QStringLiteral("select STEPNAME, STEPSEQUENCE, RESOURCETYPE, RESOURCENAME "
                                                           "from ROUTINGRESOURCES where ROUTINGCODE=:R order by "
                                                           "STEPSEQUENCE"),
                                            key, T)) {
            r.insert(QStringLiteral("ITEMCODE"), code);
            InsertProductionRow(QStringLiteral("BOMRESOURCES"), r, T);
        }
    }
    unit.commit();
    return id;
}

} // namespace production
