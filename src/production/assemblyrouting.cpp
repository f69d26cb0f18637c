/*
 * Fills in and checks the step and resource rows of an assembly order. New rows get defaults, the
 * changed functions keep dependent columns in line with the one just edited, and the check before
 * a post throws to refuse the row. A resource row holds its step's sequence beside the step's
 * name, so the functions here that set the name set the sequence as well. Nothing is kept between
 * calls.
 */
#include "production/assemblyrouting.h"

#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/sequences.h"
#include "core/messagedialog.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace production {

namespace {

QString routingText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

void NewAssemblyStep(db::DataSet &Step, const QString &OrderNumber)
{
    Step.fieldByName(QStringLiteral("STEPSEQUENCE")).setValue(documents::GetNextAssemblyStepSequence(OrderNumber, true));
    Step.fieldByName(QStringLiteral("STEPSTATUS")).setValue(QStringLiteral("Planned"));
    Step.fieldByName(QStringLiteral("STEPOVERLAP")).setValue(QStringLiteral("End of Step"));
}

void AssemblyStepNameChanged(db::DataSet &Step)
{
    // Both texts start as the row's present values and are written back afterwards, so whatever
    // the name's details leave unset goes back to the row as it was.
    QString description = routingText(Step, "STEPDESCRIPTION");
    QString department = routingText(Step, "DEPARTMENTCODE");
    common::GetStepNameDetails(routingText(Step, "STEPNAME"), description, department);
    Step.fieldByName(QStringLiteral("STEPDESCRIPTION")).setValue(description);
    Step.fieldByName(QStringLiteral("DEPARTMENTCODE")).setValue(department);
}

void NewAssemblyResource(db::DataSet &Resource, const QString &OrderNumber)
{
    const QString first = documents::GetFirstAssemblyStepName(OrderNumber);
    Resource.fieldByName(QStringLiteral("STEPNAME")).setValue(first);
    Resource.fieldByName(QStringLiteral("STEPSEQUENCE")).setValue(documents::GetAssemblyStepSequence(OrderNumber, first));
    Resource.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Asset"));
}

void AssemblyResourceTypeChanged(db::DataSet &Resource)
{
    Resource.fieldByName(QStringLiteral("RESOURCENAME")).setValue(QVariant());
}

int AssemblyResourceLookup(const QString &Type)
{
    // Whatever is not "Employee" in some casing, a blank type included, gets the asset lookup.
    return Type.compare(QLatin1String("Employee"), Qt::CaseInsensitive) == 0 ? 1040 : 1052;
}

QString FindAssemblyOrderStep(const QString &OrderNumber, const QString &Typed)
{
    const QString step = Typed.trimmed();
    if (step.isEmpty())
        return QString();
    const QVariantMap params{{QStringLiteral("N"), OrderNumber}, {QStringLiteral("S"), step}};
    // The exact spelling is tried first, so that names differing only in case stay apart. With
    // "CUT" at 10 and "Cut" at 20, typing "Cut" gives "Cut", while "cut" falls through to the
    // second query and gives "CUT", the lower sequence.
    common::FirstRow exact = common::ReadFirstRow(
        QStringLiteral("select first 1 STEPNAME from ASSEMBLYSTEPS where ORDERNUMBER=:N and STEPNAME=:S"), params);
    if (exact.Found)
        return db::variantText(exact.value(QStringLiteral("STEPNAME")));
    common::FirstRow anyCase = common::ReadFirstRow(
        QStringLiteral("select first 1 STEPNAME from ASSEMBLYSTEPS where ORDERNUMBER=:N and upper(STEPNAME)=upper(:S) "
                       "order by STEPSEQUENCE"),
        params);
    return anyCase.Found ? db::variantText(anyCase.value(QStringLiteral("STEPNAME"))) : QString();
}

QString PickAssemblyOrderStep(const QString &OrderNumber)
{
    QString chosen;
    common::LookupRecord(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION"),
                         QStringLiteral("T,T,T,"), QStringLiteral("Step Seq,Step Name,Description,"),
                         QStringLiteral("STEPNAME"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Step"),
                         QString(), QStringLiteral("ORDERNUMBER = :ORDERNUMBER"), QStringLiteral("STEPSEQUENCE, STEPNAME"),
                         QString(), QString(), QString(), -1, chosen, {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    // The list can end its choice with a separator, as in "Cut;", which is not part of the stored
    // name.
    if (chosen.endsWith(QLatin1Char(';')))
        chosen.chop(1);
    return chosen.trimmed();
}

void CheckAssemblyResourceStep(db::DataSet &Resource, const QString &OrderNumber)
{
    const QString step = FindAssemblyOrderStep(OrderNumber, routingText(Resource, "STEPNAME"));
    if (step.isEmpty())
        throw core::RecordRefused(QStringLiteral("Sorry - This Step does not exist"));
    // The comparison uses the untrimmed text, so " Cut " is also rewritten as "Cut".
    if (step != routingText(Resource, "STEPNAME"))
        Resource.fieldByName(QStringLiteral("STEPNAME")).setValue(step);
    // Written even when the name was already right, since the sequence in the row may belong to a
    // step chosen earlier.
    Resource.fieldByName(QStringLiteral("STEPSEQUENCE")).setValue(documents::GetAssemblyStepSequence(OrderNumber, step));
}

} // namespace production
