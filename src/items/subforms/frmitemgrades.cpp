/*
 * Declares the grade list on top of the shared tracking form and leaves the checks on stock to
 * that form. Only the names, texts and two extra columns are particular to grades.
 */
#include "items/subforms/frmitemgrades.h"

namespace items {

namespace {

SubformDeclaration itemGrades()
{
    // The strings in braces are matched by position, so two swapped ones would still compile and
    // put a field name where a text belongs.
    SubformDeclaration d = TrackingSubform(
        QStringLiteral("frmItemGrades"), QStringLiteral("Item Grades"), QStringLiteral("ItemGrades"),
        QStringLiteral("ITEMGRADES"),
        {QStringLiteral("GRADETRACKED"), QStringLiteral("GRADERESTRICTED"),
         QStringLiteral("Restrict Grades to the List Below"), QStringLiteral("GRADENO"), QStringLiteral("Grade No"),
         QStringLiteral("Please enter a Grade No"), QStringLiteral("ITEMGRADE"),
         QStringLiteral("Inventory records exist for this Item Grade, you cannot delete it")});
    d.columns << SubformColumn(QStringLiteral("GRADEDESCRIPTION"), QStringLiteral("Description"), 250)
              << SubformColumn(QStringLiteral("GRADENOTES"), QStringLiteral("Notes"), 250);
    return d;
}

QPointer<TfrmItemGrades> frmItemGrades;

} // namespace

TfrmItemGrades::TfrmItemGrades() : TfrmItemSubform(itemGrades()) {}

void ShowItemGrades(const QString &ItemCode)
{
    ShowItemSubform(frmItemGrades, ItemCode);
}

} // namespace items
