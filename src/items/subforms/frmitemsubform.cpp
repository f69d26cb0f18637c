#include "items/subforms/frmitemsubform.h"

#include "core/editrepository.h"
#include "items/subforms/subformrules.h"
#include "platform/ui/dbcontrols.h"

namespace items {

common::SubformParent ItemSubformParent()
{
    common::SubformParent p;
    p.table = QStringLiteral("ITEMMASTER");
    p.codeField = QStringLiteral("ITEMCODE");
    p.listName = QStringLiteral("qryItemMaster_");
    p.header = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), QStringLiteral("edtItemCode"), 120},
                {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtItemDescription"), 300},
                {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), QStringLiteral("edtItemUnit"), 70}};
    return p;
}

common::SubformParent DescriptorSubformParent()
{
    common::SubformParent p;
    p.table = QStringLiteral("DESCRIPTORMASTER");
    p.codeField = QStringLiteral("DESCRIPTORCODE");
    p.listName = QStringLiteral("qryDescriptorMaster_");
    p.header = {{QStringLiteral("DESCRIPTORCODE"), QStringLiteral("Descriptor Code"), QStringLiteral("edtDescriptorCode"), 120},
                {QStringLiteral("DESCRIPTORDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescriptorDescription"), 300},
                {QStringLiteral("DESCRIPTORUNIT"), QStringLiteral("Unit"), QStringLiteral("edtDescriptorUnit"), 70}};
    return p;
}

namespace {

SubformDeclaration withItemParent(SubformDeclaration d)
{
    if (d.parent.table.isEmpty())
        d.parent = ItemSubformParent();
    return d;
}

} // namespace

ui::ColumnDecl SubformItemLookupColumn(const QString &Field, const QString &Caption, int LookupNumber, int Width)
{
    ui::ColumnDecl c = SubformColumn(Field, Caption, Width);
    c.tag = LookupNumber;
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryMasterEntry_;ITEMCODE;"));
    return c;
}

SubformDeclaration TrackingSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                   const QString &Table, const TrackingKind &Kind)
{
    SubformDeclaration d;
    d.formName = FormName;
    d.caption = Caption;
    d.storeName = StoreName;
    d.listCondition = Kind.trackedFlag + QStringLiteral("=1");
    if (!Kind.restrictionField.isEmpty()) {
        d.listFields = {Kind.restrictionField};
        d.listEditable = true;
        d.restrictionField = Kind.restrictionField;
        d.restrictionCaption = Kind.restrictionCaption;
    }
    d.table = Table;
    d.columns = {SubformColumn(Kind.keyField, Kind.keyCaption, 120)};
    d.requiredFields = {{Kind.keyField, Kind.keyRequired}};
    d.duplicateKey = Kind.keyField;
    d.stockColumn = Kind.stockColumn;
    d.stockInUseMessage = Kind.stockInUse;
    return d;
}

TfrmItemSubform::TfrmItemSubform(const SubformDeclaration &declaration, QWidget *parent)
    : TfrmSubform(withItemParent(declaration), parent)
{
    qryItemMaster_ = qryParent_;
    edtItemCode = findChild<ui::TDBEdit *>(QStringLiteral("edtItemCode"));
    edtItemDescription = findChild<ui::TDBEdit *>(QStringLiteral("edtItemDescription"));
    edtItemUnit = findChild<ui::TDBEdit *>(QStringLiteral("edtItemUnit"));
}

TfrmItemSubform::~TfrmItemSubform() = default;

bool TfrmItemSubform::parentHoldsStock(const QString &Code) const
{
    return ItemHoldsStock(Code);
}

bool TfrmItemSubform::valueHoldsStock(const QString &Code, const QString &StockColumn, const QString &Value) const
{
    return ValueHoldsStock(Code, StockColumn, Value);
}

} // namespace items
