#include "production/bomrules.h"

#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace production {

bool BomLineMakesCycle(const QString &Assembly, const QString &Code)
{
    if (Assembly.trimmed().isEmpty() || Code.trimmed().isEmpty())
        return false;
    return db::variantInt64(common::ReadFirstRow(QStringLiteral("select REACHES from BOM_REACHES_ASSEMBLY(:C, :A)"),
                                                    {{QStringLiteral("C"), Code}, {QStringLiteral("A"), Assembly}})
                                .value(QStringLiteral("REACHES")))
           == 1;
}

QString FindBillStep(const QString &Assembly, const QString &Typed)
{
    const QString step = Typed.trimmed();
    if (Assembly.trimmed().isEmpty() || step.isEmpty())
        return QString();
    // The routing's steps are those whose bill key is the assembly, as the
    // line's first step and sequence are found.
    return db::variantText(common::ReadFirstRow(QStringLiteral("select first 1 STEPNAME from BOMSTEPS where ITEMCODE=:A "
                                                                  "and upper(STEPNAME)=upper(:S) "
                                                                  "order by iif(STEPNAME=:S, 0, 1), STEPSEQUENCE"),
                                                   {{QStringLiteral("A"), Assembly}, {QStringLiteral("S"), step}})
                               .value(QStringLiteral("STEPNAME")));
}

void CheckBillStep(db::DataSet &Line, const QString &Assembly)
{
    db::Field &name = Line.fieldByName(QStringLiteral("STEPNAME"));
    if (name.asString().trimmed().isEmpty())
        return;
    const QString step = FindBillStep(Assembly, name.asString());
    if (step.isEmpty())
        throw core::RecordRefused(QStringLiteral("Sorry - This Step does not exist"));
    if (step != name.asString())
        name.setValue(step);
    Line.fieldByName(QStringLiteral("STEPSEQUENCE"))
        .setValue(documents::GetBOMStepSequence(Assembly, step, QStringLiteral("BOMSTEPS"), 0));
}

QString BatchSizeRefusal(const QVariant &Value)
{
    bool ok = false;
    const double v = Value.isNull() ? 0 : Value.toDouble(&ok);
    return (!Value.isNull() && ok && v > 0) ? QString() : QStringLiteral("Batch Size must be greater than zero");
}

common::HierarchyTreeDecl BomTreeDecl()
{
    common::HierarchyTreeDecl d;
    d.selectSql = QStringLiteral("Select LINECODE,CODETYPE,LINEDESCRIPTION,PERBATCHQTY,LINEUNIT from BOMLINES");
    d.childKeyField = QStringLiteral("LINECODE");
    d.parentKeyField = QStringLiteral("ITEMCODE");
    d.orderBy = QStringLiteral("STEPSEQUENCE,LINENUMBER");
    // Only items have bills of their own.
    d.descends = [](const QStringList &Names, const QVariantList &Values) {
        return Values.value(int(Names.indexOf(QStringLiteral("CODETYPE")))).toString() == QLatin1String("Item Code");
    };
    return d;
}

} // namespace production
