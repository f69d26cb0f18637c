/*
 * Supplies defaults, dependent values, checks and pick lists for the feature groups, features and
 * options of a bill. The functions work on the row or codes passed in and keep no state. The
 * checks throw to refuse a row, with the message to show. The pick functions return the chosen
 * text and leave storing it to the caller.
 */
#include "production/bomfeatures.h"

#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "reporting/outpututilities.h"

namespace production {

namespace {

QString featureText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

// The value chosen in a pick list, without the separator it hands back.
QString pickedValue(QString Chosen)
{
    // Only one separator is removed, from the end: "Colour;" gives "Colour", and a semicolon
    // inside the text stays.
    if (Chosen.endsWith(QLatin1Char(';')))
        Chosen.chop(1);
    return Chosen.trimmed();
}

} // namespace

int FeatureGroupSequence(const QString &AssemblyCode, const QString &FeatureGroup)
{
    return reporting::VariantToInteger(
        common::ReadFirstRow(QStringLiteral("select first 1 GROUPSEQUENCE from BOMFEATUREGROUPS "
                                            "where ITEMCODE=:A and FEATUREGROUP=:G"),
                             {{QStringLiteral("A"), AssemblyCode}, {QStringLiteral("G"), FeatureGroup}})
            .value(QStringLiteral("GROUPSEQUENCE")));
}

void NewFeatureGroupDefaults(db::DataSet &Group, const QString &AssemblyCode)
{
    Group.fieldByName(QStringLiteral("GROUPSEQUENCE")).setValue(documents::GetNextFeatureGroupSequence(AssemblyCode));
}

void NewFeatureDefaults(db::DataSet &Feature, const QString &AssemblyCode)
{
    Feature.fieldByName(QStringLiteral("SEQUENCENUMBER")).setValue(documents::GetNextBOMFeatureSequence(AssemblyCode, true));
    const QString step = documents::GetFirstBOMStepName(AssemblyCode, QStringLiteral("BOMSTEPS"), 0);
    // A missing step is stored as null rather than as empty text; CheckFeature then refuses the
    // row until one is entered.
    Feature.fieldByName(QStringLiteral("STEPNAME")).setValue(step.isEmpty() ? QVariant() : QVariant(step));
    Feature.fieldByName(QStringLiteral("FEASTURESTYLE")).setValue(QStringLiteral("Options"));
}

void FeatureGroupChanged(db::DataSet &Feature, const QString &AssemblyCode)
{
    // The feature keeps its own copy of the group's number, so it has to be looked up again when
    // FEATUREGROUP changes.
    Feature.fieldByName(QStringLiteral("GROUPSEQUENCE"))
        .setValue(FeatureGroupSequence(AssemblyCode, featureText(Feature, "FEATUREGROUP")));
}

void CheckFeature(db::DataSet &Feature)
{
    // A name of blanks counts as missing. With both columns empty, the feature name is the one
    // reported.
    if (featureText(Feature, "FEATURENAME").trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Feature Name"));
    if (featureText(Feature, "STEPNAME").trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Step Name"));
}

void OptionCodeTypeChanged(db::DataSet &Option)
{
    // The code was entered under the former type and may mean nothing under the new one. Outside
    // an edit the row is left alone.
    if (Option.isEditing())
        Option.fieldByName(QStringLiteral("OPTIONITEMCODE")).clear();
}

void CheckOptionCode(db::DataSet &Option)
{
    QString error;
    const QString typed = featureText(Option, "OPTIONITEMCODE");
    // The type decides how the typed code is checked, and the result is the form to store. An
    // error is thrown before the write below, so a refused row keeps what was typed.
    const QString stored = documents::CheckedLineCode(featureText(Option, "OPTIONCODETYPE"), typed, &error);
    if (!error.isEmpty())
        throw core::RecordRefused(error);
    if (stored != typed)
        Option.fieldByName(QStringLiteral("OPTIONITEMCODE")).setValue(stored);
}

QString PickFeatureName()
{
    QString chosen;
    // The names come from the features of every bill, each listed once. No table is named because
    // the query is given in full.
    common::LookupRecord(QString(), QStringLiteral("FEATURENAME"), QStringLiteral("T,"), QStringLiteral("Feature,"),
                         QStringLiteral("FEATURENAME"), QStringLiteral("FEATURENAME"),
                         QStringLiteral("Select a Feature Name"), QString(), QString(), QString(),
                         QStringLiteral("select distinct FEATURENAME from BOMFEATURES where FEATURENAME is not null "
                                        "order by FEATURENAME"),
                         QString(), QString(), -1, chosen);
    return pickedValue(chosen);
}

QString PickOptionName(const QString &FeatureName)
{
    QString chosen;
    // Options are narrowed by feature name alone, not by assembly, so those under the same feature
    // on other bills are offered too.
    common::LookupRecord(QString(), QStringLiteral("OPTIONNAME"), QStringLiteral("T,"), QStringLiteral("Option Name,"),
                         QStringLiteral("OPTIONNAME"), QStringLiteral("OPTIONNAME"),
                         QStringLiteral("Select an Option Name"), QString(), QString(), QString(),
                         QStringLiteral("select distinct OPTIONNAME from BOMOPTIONS where FEATURENAME=:FEATURENAME "
                                        "order by OPTIONNAME"),
                         QString(), QString(), -1, chosen, {{QStringLiteral("FEATURENAME"), FeatureName}});
    return pickedValue(chosen);
}

QString PickFeatureStep(const QString &AssemblyCode)
{
    QString chosen;
    // Unlike the two lists above, this one is confined to the assembly's own steps, in sequence
    // order.
    common::LookupRecord(QStringLiteral("BOMSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION"),
                         QStringLiteral("T,T,T,"), QStringLiteral("Step Seq,Step Name,Description,"),
                         QStringLiteral("STEPNAME"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Step"),
                         QString(), QStringLiteral("ITEMCODE = :ITEMCODE"), QStringLiteral("STEPSEQUENCE, STEPNAME"),
                         QString(), QString(), QString(), -1, chosen, {{QStringLiteral("ITEMCODE"), AssemblyCode}});
    return pickedValue(chosen);
}

} // namespace production
