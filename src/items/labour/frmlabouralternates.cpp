/*
 * Describes the columns and starting values of the alternates window over LABOURALTERNATES and
 * leaves its behaviour to TfrmLabourSubform, whose constructor receives the declaration.
 * ShowLabourAlternates gives the window pointer kept here and the code to ShowLabourSubform.
 */
#include "items/labour/frmlabouralternates.h"

namespace items {

namespace {

common::SubformDeclaration labourAlternates()
{
    common::SubformDeclaration d =
        LabourSubform(QStringLiteral("frmLabourAlternates"), QStringLiteral("Labour Alternates"),
                      QStringLiteral("LabourAlternateCodes"), QStringLiteral("LABOURALTERNATES"));
    ui::ColumnDecl balance = common::SubformColumn(QStringLiteral("SCHEDULELOADBALANCE"),
                                                   QStringLiteral("Load Balance for Schedule"), 140);
    balance.properties.kind = ui::EditorKind::CheckBox;
    // The alternate is itself picked through lookup 1063, and the check box column was prepared
    // above because its editor kind has to be set on the declaration before it joins the list.
    d.columns = {common::SubformLookupColumn(QStringLiteral("SCHEDULECODE"), QStringLiteral("Alternate Code"), 1063, 140),
                 common::SubformColumn(QStringLiteral("SCHEDULEFACTOR"), QStringLiteral("Speed Percent"), 100), balance};
    d.newRowValues = {{QStringLiteral("SCHEDULEFACTOR"), 100}, {QStringLiteral("SCHEDULELOADBALANCE"), 0}};
    return d;
}

// A QPointer turns null by itself when the window is destroyed, so a later call does not meet a
// stale address.
QPointer<TfrmLabourAlternates> frmLabourAlternates;

} // namespace

TfrmLabourAlternates::TfrmLabourAlternates() : TfrmLabourSubform(labourAlternates()) {}

void ShowLabourAlternates(const QString &Code)
{
    ShowLabourSubform(frmLabourAlternates, Code);
}

} // namespace items
