/*
 * Describes a date and two time columns over LABOUROVERRIDETIMES and hands them to
 * TfrmLabourSubform, which does the rest. ShowLabourOverrideTimes opens the window for one labour
 * code.
 */
#include "items/labour/frmlabouroverridetimes.h"

namespace items {

namespace {

common::SubformDeclaration labourOverrideTimes()
{
    common::SubformDeclaration d =
        LabourSubform(QStringLiteral("frmLabourOverrideTimes"), QStringLiteral("Labour Override Times"),
                      QStringLiteral("LabourOverrideTimes"), QStringLiteral("LABOUROVERRIDETIMES"));
    // Only the date has a special column type. No required fields or starting values are declared,
    // in keeping with rows being saved as entered.
    d.columns = {common::SubformDateColumn(QStringLiteral("OVERRIDEDATE"), QStringLiteral("Override Date"), 110),
                 common::SubformColumn(QStringLiteral("STARTTIME"), QStringLiteral("Start Time"), 90),
                 common::SubformColumn(QStringLiteral("ENDTIME"), QStringLiteral("End Time"), 90)};
    return d;
}

// Becomes null by itself when the window is destroyed.
QPointer<TfrmLabourOverrideTimes> frmLabourOverrideTimes;

} // namespace

TfrmLabourOverrideTimes::TfrmLabourOverrideTimes() : TfrmLabourSubform(labourOverrideTimes()) {}

void ShowLabourOverrideTimes(const QString &Code)
{
    ShowLabourSubform(frmLabourOverrideTimes, Code);
}

} // namespace items
