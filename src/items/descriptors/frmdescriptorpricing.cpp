/*
 * Sets up the descriptor versions of the pricing and costing screens by handing the shared base
 * screens their tables, captions and header fields, then adding menu entries. Both take the same
 * master from DescriptorScreenMaster(), so a change there reaches both. The two screens and the
 * descriptor master refer to one another through routine names given as strings, which must match
 * the registered ones. The code to show is handed over only when a screen is newly created.
 */
#include "items/descriptors/frmdescriptorpricing.h"

#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace items {

namespace {

// One pointer for each screen, so both can be open side by side. Each becomes null when its screen
// is destroyed, and the next call then makes a new one.
QPointer<TfrmDescriptorPricing> frmDescriptorPricing;
QPointer<TfrmDescriptorCosting> frmDescriptorCosting;

} // namespace

// The options given to the base are where descriptors differ in behaviour: no navigator, no
// rounding amount set by a new row, and a buy page that steps through its rows. The body can then
// reach the buy grid, which the base has to create first.
TfrmDescriptorPricing::TfrmDescriptorPricing()
    : TPricingScreen({.master = DescriptorScreenMaster(),
                      .formName = QStringLiteral("frmDescriptorPricing"),
                      .caption = QStringLiteral("Descriptor Pricing"),
                      .sellTable = QStringLiteral("DESCRIPTORSELLPRICES"),
                      .buyTable = QStringLiteral("DESCRIPTORBUYPRICES"),
                      .methods = DescriptorPriceCalculationMethods(),
                      .newRowMethodRule = QStringLiteral("DESCRIPTORPRICEMETHOD"),
                      .primarySupplierLookup = 3006,
                      .defaultRoundingOnAdd = false,
                      .roundingBoxTakesSave = false,
                      .navigator = false,
                      .buyPageStepsThroughRows = true,
                      .costFields = {headerField("Last Cost", "LASTCOST"), headerField("Standard Cost", "STANDARDCOST")}})
{
    addRelatedEntry(QStringLiteral("acItemPricing"), QStringLiteral("Item Pricing"));
    addRelatedEntry(QStringLiteral("acItemCosting"), QStringLiteral("Item Costing"));
    addRelatedEntry(QStringLiteral("acPriceInquiry"), QStringLiteral("Price Inquiry"));
    addRelatedEntry(QStringLiteral("acPriceLevels"), QStringLiteral("Price Levels"));
    // The master and the costs of the descriptor shown, when those
    // commands run while this screen is in front.
    addItemCommand(QStringLiteral("acDescriptors"), QStringLiteral("Descriptors"), QStringLiteral("ShowDescriptorMaster"),
                   false, {false});
    // The routine name is resolved as text when the command runs, so a spelling mistake would not
    // show at compile time.
    addItemCommand(QStringLiteral("acDescriptorCosting"), QStringLiteral("Descriptor Costing"),
                   QStringLiteral("ShowDescriptorCosting"), false);
    setReportsAction(QStringLiteral("acBTNDescriptorPricingReports"));
    // The descriptor's third buy break is captioned so.
    if (ui::TGridColumn *third = DBViewBuy->columnByFieldName(QStringLiteral("BREAK3QTY")))
        third->setCaption(QStringLiteral("Qty 3( > )"));
    // Each screen has its own key, so the size of one does not overwrite the other's. The doubled
    // backslashes stand for single ones in the path.
    keepWindowSize(QStringLiteral("\\Software\\Tarvane\\DescriptorPricing"));
}

TfrmDescriptorCosting::TfrmDescriptorCosting()
    : TCostingScreen({.master = DescriptorScreenMaster(),
                      .formName = QStringLiteral("frmDescriptorCosting"),
                      .caption = QStringLiteral("Descriptor Costing"),
                      .historyTable = QStringLiteral("DESCRIPTORCOSTHISTORY"),
                      .moreHeaderFields = {headerField("Sourced By", "SOURCEDBY"),
                                           headerField("Last Cost", "LASTCOST", true),
                                           headerField("Standard Cost", "STANDARDCOST", true)}})
{
    // The counterpart of the pricing screen's entries: from here the user reaches the master and
    // the pricing, from there the master and the costing.
    addItemCommand(QStringLiteral("acDescriptors"), QStringLiteral("Descriptors"), QStringLiteral("ShowDescriptorMaster"),
                   true, {false});
    addItemCommand(QStringLiteral("acDescriptorPricing"), QStringLiteral("Descriptor Pricing"),
                   QStringLiteral("ShowDescriptorPricing"), true);
    setReportsAction(QStringLiteral("acBTNDescriptorCostingReports"));
    keepWindowSize(QStringLiteral("\\Software\\Tarvane\\DescriptorCosting"));
    // Called last, so that the commands added above are included when the states are worked out.
    updateActions();
}

void ShowDescriptorPricing(const QString &DescriptorCode)
{
    // An open screen is only brought to the front; the code is for a new one.
    common::OpenScreen(frmDescriptorPricing, {}, [&](TfrmDescriptorPricing &f) { f.keepItemCode(DescriptorCode); });
}

void ShowDescriptorCosting(const QString &DescriptorCode)
{
    // The empty first function means an open screen gets no new code: it goes on showing its own
    // descriptor.
    common::OpenScreen(frmDescriptorCosting, {}, [&](TfrmDescriptorCosting &f) { f.keepItemCode(DescriptorCode); });
}

} // namespace items
