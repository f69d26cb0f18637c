/*
 * Joins the shared item subform to the shared hazard row rules. The declaration takes its first
 * columns and new-row values from HazardRows, and the form then keeps a HazardRows object over its
 * entry rows.
 */
#include "items/subforms/frmitemhazards.h"

#include "common/hazardrows.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

// One name for both the column's editor and the HazardRows object; they must agree.
const QString kCodeEditor = QStringLiteral("ItemHazardCodeOrGroup");

SubformDeclaration itemHazards()
{
    using common::HazardRows;
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemHazards");
    d.caption = QStringLiteral("Item Hazards");
    d.storeName = QStringLiteral("ItemHazards");
    // The list opens at its last item.
    d.listGoFirst = false;
    d.table = QStringLiteral("ITEMHAZARDS");
    d.columns = {HazardRows::styleColumn(), HazardRows::codeOrGroupColumn(kCodeEditor), HazardRows::overrideColumn(),
                 SubformColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 220),
                 SubformColumn(QStringLiteral("HAZARDNOTES"), QStringLiteral("Notes"), 220)};
    HazardRows::setNewRowValues(d.newRowValues);
    return d;
}

QPointer<TfrmItemHazards> frmItemHazards;

} // namespace

// The base is constructed first, so qryMasterEntry_ can be dereferenced here.
TfrmItemHazards::TfrmItemHazards()
    : TfrmItemSubform(itemHazards()), m_hazards(std::make_unique<common::HazardRows>(*qryMasterEntry_, kCodeEditor, false))
{
    m_hazards->lockCopiedTexts([this](const QString &field) { return entryColumn(field); });
}

// Defined here, where HazardRows is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TfrmItemHazards::~TfrmItemHazards() = default;

void TfrmItemHazards::FillHazardDescription(db::DataSet &entry)
{
    m_hazards->fillTexts(entry);
}

void ShowItemHazards(const QString &ItemCode)
{
    ShowItemSubform(frmItemHazards, ItemCode);
}

} // namespace items
