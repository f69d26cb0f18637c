/*
 * Starts an invoice header that has no order behind it. The screen method first runs the standard
 * insert, then has the header filled from the customer's address, terms and currency, and last
 * turns to the entry page. Nothing is posted after the filling, so the user can still change or
 * drop the header.
 */
#include "invoicing/directinvoiceheader.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "crm/partyreads.h"
#include "invoicing/frmbatchinvoicing.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

#include <QDateTime>

namespace invoicing {

void FillHeaderWithoutOrder(db::DataSet &Header, const QString &Customer, bool SpecificSite, const QString &Site)
{
    const auto set = [&Header](const char *Name, const QVariant &Value) {
        Header.fieldByName(QLatin1String(Name)).setValue(Value);
    };
    // A blank site is stored as null; without SpecificSite the field keeps what the insert gave
    // it.
    if (SpecificSite)
        set("SITENAME", Site.trimmed().isEmpty() ? QVariant() : QVariant(Site.trimmed()));
    set("INVOICETYPE", QStringLiteral("Direct Invoice"));
    crm::PartyAddress a;
    const bool found = crm::GetCustomerAddress(Customer.trimmed(), a);
    // The customer as stored, whatever case was typed.
    set("CUSTOMER", found ? a.Party : Customer.trimmed());
    // For an unknown customer the address fields stay untouched and the typed name is kept.
    if (found) {
        set("BILLINGADDRESS1", a.Address1);
        set("BILLINGADDRESS2", a.Address2);
        set("BILLINGADDRESS3", a.Address3);
        set("BILLINGPOSTALCODE", a.PostalCode);
        set("BILLINGSTATE", a.State);
        set("BILLINGCITY", a.City);
        set("BILLINGCOUNTRY", a.Country);
        set("BILLINGPHONE", a.Phone);
        set("BILLINGFAX", a.Fax);
        set("BILLINGEMAIL", a.Email);
    }
    set("TAXGROUP", core::GetSQLFieldAsString(QStringLiteral("SYSTEMMASTER"), QStringLiteral("DEFAULTSALESTAXGROUP")));
    // Compared in upper case, like the stored-name rule above, so "acme" finds "ACME".
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 CREDITTERM, CURRENCYCODE from CUSTOMERMASTER where upper(CUSTOMER)=upper(:C)"),
        {{QStringLiteral("C"), Customer.trimmed()}});
    const QString currency = db::variantText(c.value(QStringLiteral("CURRENCYCODE")));
    set("CREDITTERM", c.value(QStringLiteral("CREDITTERM")));
    set("CURRENCYCODE", currency.isEmpty() ? QVariant() : QVariant(currency));
    set("EXCHANGERATE",
        QVariant::fromValue(items::GetExchangeRate(currency, QDateTime(QDate::currentDate(), QTime()))));
}

void TfrmBatchInvoicing::startInvoiceWithoutOrder(const QString &Customer, bool SpecificSite, const QString &Site)
{
    // The standard insert of a header (a pending edit is saved first).
    TDocumentScreen::acAddExecute();
    // The insert may not have come about. Going on would then write the new customer and address
    // over the header that is already open.
    if (qryMasterEntry_->state() != db::DataSetState::Insert)
        return;
    FillHeaderWithoutOrder(*qryMasterEntry_, Customer, SpecificSite, Site);
    if (tsEntry)
        pcMaster->setCurrentWidget(tsEntry);
}

} // namespace invoicing
