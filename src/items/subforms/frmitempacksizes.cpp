#include "items/subforms/frmitempacksizes.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "items/subforms/subformrules.h"
#include "platform/ui/dbcontrols.h"

#include <QVBoxLayout>

namespace items {

namespace {

const QString kPackSize = QStringLiteral("PACKSIZE");

SubformDeclaration itemPackSizes()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemPackSizes");
    d.caption = QStringLiteral("Item Pack Sizes");
    // Shares its window size with the item sizes.
    d.storeName = QStringLiteral("ItemSizes");
    d.listCondition = QStringLiteral("QTYDIMPACKSIZE=1");
    d.listFields = {QStringLiteral("QTYPACKSIZERESTRICTED")};
    d.listEditable = true;
    d.table = QStringLiteral("ITEMPACKSIZES");
    d.columns = {SubformColumn(kPackSize, QStringLiteral("Pack Size"), 140),
                 SubformColumn(QStringLiteral("CONVERSIONFACTOR"), QStringLiteral("Conversion Factor"), 110)};
    d.requiredFields = {{kPackSize, QStringLiteral("Please enter a Pack Size")}};
    d.duplicateKey = kPackSize;
    return d;
}

QPointer<TfrmItemPackSizes> frmItemPackSizes;

} // namespace

TfrmItemPackSizes::TfrmItemPackSizes() : TfrmItemSubform(itemPackSizes())
{
    chbxRestricts = new ui::TDBCheckBox(QStringLiteral("Restrict Pack Sizes to the List Below"), tsDetail);
    chbxRestricts->setObjectName(QStringLiteral("chbxRestricts"));
    chbxRestricts->setDataBinding(qryItemMaster_, QStringLiteral("QTYPACKSIZERESTRICTED"));
    detailLayout()->insertWidget(detailLayout()->indexOf(gbNotes), chbxRestricts);
    connect(chbxRestricts, &ui::TDBCheckBox::valueChanged, this,
            [this] { core::RunHandler([this] { restrictionChanged(); }); });
}

void TfrmItemPackSizes::restrictionChanged()
{
    // Saving the item reads its pack sizes again: a pending pack size is
    // saved first, and while it cannot be the box goes back.
    common::PostDataSetWithRetry(*qryMasterEntry_);
    if (qryMasterEntry_->isEditing()) {
        qryItemMaster_->cancel();
        return;
    }
    common::PostDataSetWithRetry(*qryItemMaster_);
}

void TfrmItemPackSizes::detailShown()
{
    // Stock was counted under the restriction as it is.
    chbxRestricts->setEnabled(!ItemHoldsStock(currentItemCode()));
}

void ShowItemPackSizes(const QString &ItemCode)
{
    ShowItemSubform(frmItemPackSizes, ItemCode);
}

} // namespace items
