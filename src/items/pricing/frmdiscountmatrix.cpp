/*
 * Declares the discount grid's columns and hands them, with the table name and the level field
 * names, to the shared matrix screen, which does the rest of the work. What is added here is the
 * reaction to a changed level, which empties the matching code cell. The opening routine restores
 * the window size and then applies the level rules.
 */
#include "items/pricing/frmdiscountmatrix.h"

#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

namespace items {

namespace {

// QPointer turns null by itself when the window is destroyed, so no stale pointer is left for the
// next opening.
QPointer<TfrmDiscountMatrix> frmDiscountMatrix;


QList<ui::ColumnDecl> discountColumns()
{
    // The description and the total percentage are for display: both columns are read-only, while
    // the three separate percentages stay open to typing.
    ui::ColumnDecl description{"PRODUCTDESCRIPTION", "Product Level Desc", 180};
    description.readOnly = true;
    ui::ColumnDecl total{"DISCOUNTPERCENT", "Total Discount %", 100};
    total.readOnly = true;
    // Both level boxes store their choice at once, so that the other cells
    // follow it while the row is still being typed.
    return {MatrixComboColumn("DISCOUNTLEVEL", "Discount Level", 110, QString(),
                              {"All", "Customer", "Price Level", "Rate Level"}, true),
            MatrixLookupColumn("DISCOUNTLEVELCODE", "Discount Level Name", 1015, 140),
            MatrixComboColumn("PRODUCTLEVEL", "Product Level", 110, QString(), {}, true),
            MatrixLookupColumn("PRODUCTLEVELCODE", "Product Level Code", 1004, 130),
            description,
            MatrixLookupColumn("SUBCATEGORY", "Sub Category", 3011, 100, kMatrixCodeParams),
            MatrixLookupColumn("PRODUCTLEVELUNIT", "Product Level Unit", 1002, 90, kMatrixCodeParams),
            {"DISCOUNTQTY", "Qty", 70},
            {"DISCOUNTPERCENT1", "Disc1 %", 70},
            {"DISCOUNTPERCENT2", "Disc2 %", 70},
            {"DISCOUNTPERCENT3", "Disc3 %", 70},
            total,
            MatrixDateColumn("DISCOUNTSTARTDATE", "Start Date"),
            MatrixDateColumn("DISCOUNTFINISHDATE", "Finish Date"),
            {"MATRIXDESCRIPTION", "Matrix Description", 220}};
}

} // namespace

TfrmDiscountMatrix::TfrmDiscountMatrix(QWidget *parent)
    : TPricingMatrixScreen(QStringLiteral("frmDiscountMatrix"), QStringLiteral("Discount Matrix"),
                           QStringLiteral("DISCOUNTMATRIX"), QStringLiteral("DISCOUNTLEVEL"),
                           QStringLiteral("DISCOUNTLEVELCODE"), discountColumns(), parent)
{
    resize(1300, 560);
}

// Unlike the order-pricing rules, a discount row keeps no code of a level
// it no longer has.
void TfrmDiscountMatrix::levelChanged(const QString &Field)
{
    // Any name other than DISCOUNTLEVEL falls to the product side, so this must be called for the
    // two level fields alone. Changing a row's discount level from Customer to Price Level, for
    // example, empties DISCOUNTLEVELCODE and leaves PRODUCTLEVELCODE as it was.
    qryMaster_->fieldByName(Field == QLatin1String("DISCOUNTLEVEL") ? QStringLiteral("DISCOUNTLEVELCODE")
                                                                     : QStringLiteral("PRODUCTLEVELCODE"))
        .clear();
}

void ShowDiscountMatrix()
{
    common::OpenScreen(frmDiscountMatrix, {}, [](TfrmDiscountMatrix &f) {
        f.restoreSize();
        f.ApplyLevelRules();
    });
}

} // namespace items
