/*
 * Sets up the labour mapping screen by handing a table name and a list of columns to
 * TMappingMatrixScreen, and opens it on request.
 */
#include "invoicing/frmlabourmatrix.h"

#include "common/screenprep.h"
#include "core/editrepository.h"

namespace invoicing {

namespace {

// A QPointer turns null by itself when the screen is destroyed, so it never points at a deleted
// form.
QPointer<TfrmLabourMatrix> frmLabourMatrix;

// The lookup number travels in the column's tag, beside the one-button lookup editor.
ui::ColumnDecl labourColumn(const char *field, const char *caption, int lookup, int width = 130)
{
    ui::ColumnDecl c{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width, .tag = lookup};
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

} // namespace

// Columns may share a lookup yet fill different fields: both department columns use 1039, and the
// three cost centre columns use 1086.
TfrmLabourMatrix::TfrmLabourMatrix(QWidget *parent)
    : TMappingMatrixScreen(
          QStringLiteral("frmLabourMatrix"), QStringLiteral("Labour Mapping Matrix"),
          QStringLiteral("COSTCENTRELABOURMATRIX"),
          {labourColumn("SITENAME", "Site Name", 1018), labourColumn("CATEGORY", "Category", 1007),
           labourColumn("LABOURDEPARTMENTCODE", "Labour Code Department", 1039),
           labourColumn("EMPLOYEEDEPARTMENTCODE", "Employee Department", 1039),
           labourColumn("LABOURCODE", "Labour Code", 1063), labourColumn("JOBTYPE", "Job Type", 1049),
           labourColumn("EMPLOYEENAME", "Employee", 1040),
           labourColumn("DIRECTCOSTCENTRECODE", "Direct Labour Cost Centre", 1086, 160),
           labourColumn("FIXOHCOSTCENTRECODE", "Fixed OH Cost Centre", 1086, 150),
           labourColumn("VAROHCOSTCENTRECODE", "Variable OH Cost Centre", 1086, 160)},
          parent)
{
}

void ShowLabourMappingMatrix()
{
    common::OpenScreen(frmLabourMatrix);
}

} // namespace invoicing
