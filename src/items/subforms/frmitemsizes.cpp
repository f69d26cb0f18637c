#include "items/subforms/frmitemsizes.h"

#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kSizeIsConvFactor = QStringLiteral("SIZEISACONVFACTOR");
const QString kSizeDefaultConvFactor = QStringLiteral("SIZEDEFAULTCONVFACTOR");
const QString kSizeUnitName = QStringLiteral("SIZEUNITNAME");

SubformDeclaration itemSizes()
{
    SubformDeclaration d = TrackingSubform(
        QStringLiteral("frmItemSizes"), QStringLiteral("Item Sizes"), QStringLiteral("ItemSizes"),
        QStringLiteral("ITEMSIZES"),
        {QStringLiteral("SIZETRACKED"), QStringLiteral("SIZERESTRICTED"),
         QStringLiteral("Restrict Sizes to the List Below"), QStringLiteral("SIZECODE"), QStringLiteral("Size"),
         QStringLiteral("Please enter a Size"), QStringLiteral("ITEMSIZE"),
         QStringLiteral("Inventory records exist for this Item Size, you cannot delete it")});
    d.listFields << kSizeIsConvFactor << kSizeDefaultConvFactor << kSizeUnitName;
    d.columns << SubformColumn(QStringLiteral("SIZEDESCRIPTION"), QStringLiteral("Description"), 250)
              << SubformColumn(QStringLiteral("SIZENOTES"), QStringLiteral("Notes"), 250);
    return d;
}

QPointer<TfrmItemSizes> frmItemSizes;

} // namespace

TfrmItemSizes::TfrmItemSizes() : TfrmItemSubform(itemSizes())
{
    auto *group = new QGroupBox(tsDetail);
    group->setObjectName(QStringLiteral("gbSizeUnits"));
    auto *form = new QFormLayout(group);
    chbxSizeIsConvFactor =
        new ui::TDBCheckBox(QStringLiteral("The Size is used as a variable Unit of Measure"), group);
    chbxSizeIsConvFactor->setObjectName(QStringLiteral("chbxSizeIsConvFactor"));
    chbxSizeIsConvFactor->setDataBinding(qryItemMaster_, kSizeIsConvFactor);
    edtSizeDefaultConvFactor = new ui::TDBEdit(group);
    edtSizeDefaultConvFactor->setObjectName(QStringLiteral("edtSizeDefaultConvFactor"));
    edtSizeDefaultConvFactor->setDataBinding(qryItemMaster_, kSizeDefaultConvFactor);
    edtSizeUnitName = new ui::TButtonEdit(group);
    edtSizeUnitName->setObjectName(QStringLiteral("edtSizeUnitName"));
    edtSizeUnitName->setRepositoryItem(core::kEditTwoButtonLookup);
    edtSizeUnitName->setTag(1002);
    edtSizeUnitName->setDataBinding(qryItemMaster_, kSizeUnitName);
    form->addRow(chbxSizeIsConvFactor);
    form->addRow(QStringLiteral("Default Conversion Factor"), edtSizeDefaultConvFactor);
    form->addRow(QStringLiteral("Size Unit"), edtSizeUnitName);
    detailLayout()->insertWidget(detailLayout()->indexOf(gbNotes), group);

    // Each of the item's size columns is saved as it changes; the change
    // is written when the control has finished writing its field. The box
    // and the unit are done with at once; a factor only when the user
    // leaves it (or presses Enter): saving after each key would write the
    // number while it is half typed.
    const auto postQueued = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                core::RunHandler([this] { postListRowNow(); });
                enableFactorFields();
            },
            Qt::QueuedConnection);
    };
    qryItemMaster_->onFieldChange = [postQueued](db::DataSet &, db::Field &f) {
        const QString name = f.name();
        if (name == kSizeIsConvFactor || name == kSizeUnitName)
            postQueued();
    };
    // Queued: a refused number is marked by the edit as it is left, and
    // keeps its text and message.
    connect(edtSizeDefaultConvFactor, &QLineEdit::editingFinished, this, postQueued);
    connect(qryItemMaster_, &db::DataSet::currentRowChanged, this, [this] { enableFactorFields(); });
    enableFactorFields();
}

void TfrmItemSizes::acSaveExecute()
{
    TfrmItemSubform::acSaveExecute();
    // A factor typed and saved without leaving its field.
    if (qryItemMaster_->isEditing())
        core::RunHandler([this] { postListRowNow(); });
}

void TfrmItemSizes::enableFactorFields()
{
    const bool variable = qryItemMaster_->isActive() && !qryItemMaster_->isEmpty()
        && qryItemMaster_->fieldByName(kSizeIsConvFactor).asBool();
    edtSizeDefaultConvFactor->setEnabled(variable);
    edtSizeUnitName->setEnabled(variable);
}

void TfrmItemSizes::detailShown()
{
    enableFactorFields();
}

void ShowItemSizes(const QString &ItemCode)
{
    ShowItemSubform(frmItemSizes, ItemCode);
}

} // namespace items
