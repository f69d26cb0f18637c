/*
 * Declares the shipper labels screen and adds a button that prints labels for the focused row. The
 * click turns that row's item and quantity into a selection text and passes it to the report
 * routine, which is called by name.
 */
#include "items/subforms/frmitemshipperlabels.h"

#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/subforms/subformrules.h"
#include "platform/db/dataset.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace items {

namespace {

SubformDeclaration itemShipperLabels()
{
    // No required fields or duplicate key are declared here, so this declaration does not forbid
    // two rows with the same quantity.
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemShipperLabels");
    d.caption = QStringLiteral("Item Shipper Labels");
    // Shares its window size with the market codes.
    d.storeName = QStringLiteral("ItemMarketCodes");
    d.table = QStringLiteral("ITEMSHIPPERLABELS");
    d.columns = {SubformColumn(QStringLiteral("SHIPPERQTY"), QStringLiteral("Shipper Quantity"), 100),
                 SubformColumn(QStringLiteral("SHIPPERDESCRIPTION"), QStringLiteral("Shipper Description"), 260)};
    return d;
}

QPointer<TfrmItemShipperLabels> frmItemShipperLabels;

} // namespace

TfrmItemShipperLabels::TfrmItemShipperLabels() : TfrmItemSubform(itemShipperLabels())
{
    btnLabels = new QPushButton(QStringLiteral("Labels"), pnlButtons);
    btnLabels->setObjectName(QStringLiteral("btnLabels"));
    memberButtonsLayout()->addWidget(btnLabels);
    // The click is wrapped here because btnLabelsClick has no exception handling of its own; code
    // calling it directly must deal with failures itself.
    connect(btnLabels, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnLabelsClick(); }); });
}

void TfrmItemShipperLabels::btnLabelsClick()
{
    db::SqlDataSet &entry = *qryMasterEntry_;
    // The active test comes first, so a closed data set is never asked whether it is empty.
    if (!entry.isActive() || entry.isEmpty())
        return;
    // Both values come from the entry row, so the quantity belongs to the line in focus.
    const QString selection = ShipperLabelSelection(entry.fieldByName(QStringLiteral("ITEMCODE")).asString(),
                                                    entry.fieldByName(QStringLiteral("SHIPPERQTY")).asString());
    // The report runner's routine: the output's name, its kind (0, a
    // report), the layout and the selection the report reads its rows by.
    core::CallOpenRoutine(QStringLiteral("RunOutputByName"),
                          {QStringLiteral("Shipper Labels"), 0, QStringLiteral("Default"), selection});
}

void ShowItemShipperLabels(const QString &ItemCode)
{
    ShowItemSubform(frmItemShipperLabels, ItemCode);
}

} // namespace items
