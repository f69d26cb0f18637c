// The signed-in user's options that belong to the subsystems above the core:
// each subsystem's own reader fills its settings at log-in, as the program
// wires them.
#include "core/logintest.h"
#include "documents/ordersettings.h"
#include "core/coresettings.h"

#include "common/commonsettings.h"
#include "core/maindm.h"
#include "crm/crmsettings.h"
#include "core/systemsettings.h"
#include "inventory/inventorysettings.h"
#include "invoicing/invoicingsettings.h"
#include "items/itemsettings.h"
#include "production/productionsettings.h"
#include "purchasing/purchasingsettings.h"
#include "reporting/reportingsettings.h"
#include "sales/salessettings.h"

namespace {

using namespace logintest;

// Every flag column reaches its subsystem's option, the negated one
// negated; the texts are taken as they are.
TEST_F(LoginTest, EachSubsystemsReaderFillsItsOptionsAtLogIn)
{
    // One row of the table below: a company user's column, the option it should end up in, and
    // whether the reader turns it round.
    struct FlagCase {
        const char *column;
        // A lambda without captures converts to this plain pointer. It is called at the moment of
        // the check, so it reads the setting as the latest log-in left it and not as it stood when
        // the table was built.
        bool (*option)();
        // The expected option is "on != negated". For CANNOTCHANGEORDERPRICES, a 1 gives true !=
        // true, so CanChangeOrderPrices is false; a 0 gives false != true, so it is true. For the
        // rest the option equals the column.
        bool negated;
    };
    // DISABLEPLANTVIEWEDIT is listed twice because production and inventory each keep an option of
    // their own from it. The second insert into the maps below only replaces the value with the
    // same one.
    const QList<FlagCase> cases = {
        {"SAVELISTFILTER", [] { return common::commonSettings().SaveListFilter; }, false},
        {"AUTOACTIVATEFILTER", [] { return common::commonSettings().AutoActivateFilter; }, false},
        {"ALLOWLISTCONFIG", [] { return common::commonSettings().AllowListConfig; }, false},
        {"DISABLEGRIDOUTPUTS", [] { return common::commonSettings().DisableGridOutputs; }, false},
        {"HIDEITEMBUYPRICES", [] { return items::itemSettings().HideItemBuyPrices; }, false},
        {"HIDEDESCRIPTORBUYPRICES", [] { return items::itemSettings().HideDescriptorBuyPrices; }, false},
        {"CUSTOMERONLYPROSPECT", [] { return crm::crmSettings().CustomerOnlyProspect; }, false},
        {"ALLOWAPPROVALS", [] { return sales::salesSettings().AllowApprovals; }, false},
        {"CANNOTCHANGEORDERPRICES", [] { return documents::orderPriceSettings().CanChangeOrderPrices; }, true},
        {"ENABLEOPTIONPRICECHANGE", [] { return sales::salesSettings().EnableOptionPriceChange; }, false},
        {"ALLOWCHANGINGCUSTOMERPRICE", [] { return documents::orderPriceSettings().AllowChangingCustomerPrice; }, false},
        {"DISPLAYSALESCOSTS", [] { return sales::salesSettings().DisplaySalesCosts; }, false},
        {"ALLOWPRICINGMATRIXEXCLUSION", [] { return documents::orderPriceSettings().AllowPricingMatrixExclusion; }, false},
        {"ALLOWPURCHASEAPPROVALS", [] { return purchasing::purchasingSettings().AllowPurchaseApprovals; }, false},
        {"HIDERECEIPTCOST", [] { return purchasing::purchasingSettings().HideReceiptCost; }, false},
        {"ALLOWINVENTORYSITECHANGE", [] { return inventory::inventorySettings().AllowInventorySiteChange; }, false},
        {"INVENTORYFORSITE", [] { return inventory::inventorySettings().InventoryForSite; }, false},
        {"HIDEASSEMBLYCOSTS", [] { return production::productionSettings().HideAssemblyCosts; }, false},
        {"DISABLEPLANTVIEWEDIT", [] { return production::productionSettings().DisablePlantViewEdit; }, false},
        {"DISABLEPLANTVIEWEDIT", [] { return inventory::inventorySettings().DisablePlantViewEdit; }, false},
        {"DISABLEPREVIEWEXPORT", [] { return reporting::reportingSettings().DisablePreviewExport; }, false},
        {"INCLUDEOLSIGNATURE", [] { return reporting::reportingSettings().IncludeOutlookSignature; }, false},
    };
    // Only this user gets the three texts; the flags are added to the same map in the loop.
    QVariantMap allOn{{QStringLiteral("EMAILPREFIX"), QStringLiteral("[BOB]")},
                      {QStringLiteral("EMAILCLIENTTYPE"), QStringLiteral("SMTP")},
                      {QStringLiteral("DEFAULTOCCOMPANYTYPE"), QStringLiteral("Prospect")}};
    // Holds no text entries, which is why the checks for the second user expect empty strings.
    QVariantMap allOff;
    for (const FlagCase &c : cases) {
        allOn.insert(QString::fromLatin1(c.column), 1);
        allOff.insert(QString::fromLatin1(c.column), 0);
    }
    // Both users belong to one company, so the second log-in meets the settings the first one
    // filled.
    connectTo(companyWith({{QStringLiteral("ON"), QStringLiteral("PW"), allOn},
                           {QStringLiteral("OFF"), QStringLiteral("PW"), allOff}}));

    // ON goes first on purpose: the pass for OFF then shows that each flag and text is overwritten
    // at log-in and that nothing of the previous user stays behind.
    for (const bool on : {true, false}) {
        // Set up before LoginUser, because the callback has to fill in the form while that call is
        // still running. Each pass has a driver of its own.
        DialogDriver driver(
            [on](core::TfrmLogin &f) { logIn(f, on ? QStringLiteral("ON") : QStringLiteral("OFF"), QStringLiteral("PW")); });
        // Stops the test on a failed log-in, since the checks below would then read settings that
        // are not this user's.
        ASSERT_TRUE(core::LoginUser(QString(), QString()));
        for (const FlagCase &c : cases)
            EXPECT_EQ(c.option(), on != c.negated) << c.column << (on ? " = 1" : " = 0");
        // The texts follow the user who signed in last.
        EXPECT_EQ(reporting::reportingSettings().EmailPrefix, on ? QStringLiteral("[BOB]") : QString());
        EXPECT_EQ(reporting::reportingSettings().EmailClientType, on ? QStringLiteral("SMTP") : QString());
        EXPECT_EQ(crm::crmSettings().DefaultOCCompanyType, on ? QStringLiteral("Prospect") : QString());
    }
    // A fresh run state starts every subsystem's options afresh.
    core::resetRun();
    EXPECT_FALSE(items::itemSettings().HideItemBuyPrices);
    // The last user to sign in, OFF, left this true (a 0, negated), so false here can only come
    // from the reset.
    EXPECT_FALSE(documents::orderPriceSettings().CanChangeOrderPrices);
}

// The company's options that belong to the subsystems: their rules tables
// are read once the company is open, the company's row each time it is
// loaded.
TEST_F(LoginTest, EachSubsystemsReaderFillsItsCompanyOptions)
{
    const QString company = twoUserCompany();
    {
        // A separate connection, closed before the program connects: the rules tables are read as
        // the company opens, so both updates have to be in place by then.
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("update SALESRULES set DEACTIVATEORDERPRICINGMATRIX=1"), {}, &t);
            db::execSql(database, QStringLiteral("update ITEMRULES set CONTAINERTRACKING='Use Grade for Tracking'"), {},
                        &t);
        });
        database.close();
    }
    core::TdmModule *dm = connectTo(company);
    EXPECT_TRUE(documents::orderPriceSettings().DeactivateOrderPricingMatrix);
    EXPECT_EQ(common::commonSettings().ContainerTrackingStyle, QStringLiteral("Use Grade for Tracking"));
    // A blank search operator is "AND".
    EXPECT_EQ(core::coreSettings().MultiValueSearchOperator, QStringLiteral("AND"));
    // The starting value, so that the true found after the reload is known to come from the
    // update.
    EXPECT_FALSE(common::commonSettings().CancelConfirmation);

    // The company is open by now, so the change goes through the program's own connection.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("update SYSTEMMASTER set MULTIVALUESEARCHOPERATOR='OR', SALESINVOICENAME='Tax Invoice', "
                                   "SALESCREDITNAME='Credit Note', USEEDITLOOKUPITEMS=1, PDFEMBEDDEDFONTS=1, "
                                   "VIEWGRIDWORDWRAP=1, CANCELCONFIRMATION=1"),
                    {}, &t);
    });
    // The update changes the table alone; the settings in memory follow when the row is loaded
    // again.
    core::LoadSystemSettings();
    // Taken after the reload, so the checks made through it see the new values.
    const common::CommonSettings &c = common::commonSettings();
    EXPECT_EQ(core::coreSettings().MultiValueSearchOperator, QStringLiteral("OR"));
    EXPECT_TRUE(c.UseEditLookupItems);
    EXPECT_TRUE(c.ViewGridWordWrap);
    EXPECT_TRUE(c.CancelConfirmation);
    // The same row also feeds the invoicing and reporting options, each checked in its own
    // subsystem.
    EXPECT_EQ(invoicing::invoicingSettings().SalesInvoiceName, QStringLiteral("Tax Invoice"));
    EXPECT_EQ(invoicing::invoicingSettings().SalesCreditName, QStringLiteral("Credit Note"));
    EXPECT_TRUE(reporting::reportingSettings().PdfEmbeddedFonts);
}

} // namespace
