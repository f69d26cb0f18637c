/*
 * Runs the grid of a customer's hazards, where a row may name one of the customer's additional
 * addresses. customerHazards describes the table, columns and new-row values for the shared
 * sub-form, and the constructor adds the hazard row behaviour and the address editor. That editor
 * offers a lookup on its button and checks typed names through storedAddressName, and both paths
 * look only at the addresses of the row's own customer. It stays registered for as long as the
 * window lives.
 */
#include "crm/customers/frmcustomerhazards.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/hazardrows.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "crm/customers/customersubforms.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

namespace crm {

namespace {

// Columns and editors are tied together by these names alone, so the declaration and the
// constructor must share the same constants.
const QString kHazardCodeEditor = QStringLiteral("CustomerHazardCodeOrGroup");
const QString kHazardAddressEditor = QStringLiteral("CustomerHazardAddressName");
const QString kHazardAddress = QStringLiteral("DELIVERYNAME");
const QString kHazardOwner = QStringLiteral("CUSTOMER");

common::SubformDeclaration customerHazards()
{
    using common::HazardRows;
    using common::SubformColumn;
    common::SubformDeclaration d;
    d.parent = CustomerSubformParent();
    d.formName = QStringLiteral("frmCustomerHazards");
    d.caption = QStringLiteral("Customer Hazards");
    // The window's size is kept with the customer properties'.
    d.storeName = QStringLiteral("CustomerProperties");
    d.table = QStringLiteral("CUSTOMERHAZARDS");
    ui::ColumnDecl address = SubformColumn(kHazardAddress, QStringLiteral("Address Name"), 140);
    // The column refers to its editor by name only, so it can be declared here before the
    // constructor has created and registered that editor.
    address.properties.kind = ui::EditorKind::ButtonLookup;
    address.properties.repositoryName = kHazardAddressEditor;
    d.columns = {address,
                 HazardRows::styleColumn(),
                 HazardRows::codeOrGroupColumn(kHazardCodeEditor),
                 HazardRows::overrideColumn(),
                 SubformColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 200),
                 SubformColumn(QStringLiteral("HAZARDLOCATION"), QStringLiteral("location"), 160),
                 SubformColumn(QStringLiteral("HAZARDNOTES"), QStringLiteral("Notes"), 200)};
    HazardRows::setNewRowValues(d.newRowValues);
    // Seven columns, a thousand pixels: none hidden behind a sideways scroll.
    d.windowSize = QSize(1160, 520);
    return d;
}

// The customer's address of that name as it is stored (exact first, then
// in any letter case); blank when the customer has none of that name.
QString storedAddressName(const QString &Customer, const QString &Name)
{
    const char *exact = "select first 1 DELIVERYNAME from CUSTOMERDADDRESSES where CUSTOMER=:C and DELIVERYNAME=:N";
    const char *anyCase =
        "select first 1 DELIVERYNAME from CUSTOMERDADDRESSES where CUSTOMER=:C and upper(DELIVERYNAME)=upper(:N)";
    const QVariantMap params{{QStringLiteral("C"), Customer}, {QStringLiteral("N"), Name}};
    // The exact match goes first for names that differ only in case: with "Depot" and "depot" both
    // stored, typing "depot" finds "depot", where the second query alone could return either.
    for (const char *sql : {exact, anyCase}) {
        const QVariant found = db::selectValue(core::companyDatabase(), QLatin1String(sql), params,
                                               core::companyReadTransaction());
        if (!found.isNull() && found.isValid())
            return found.toString();
    }
    return QString();
}

QPointer<TfrmCustomerHazards> frmCustomerHazards;

} // namespace

// The base class is built first, from the declaration, so qryMasterEntry_ can already be handed to
// HazardRows in the initializer list.
TfrmCustomerHazards::TfrmCustomerHazards()
    : TfrmSubform(customerHazards()),
      m_hazards(std::make_unique<common::HazardRows>(*qryMasterEntry_, kHazardCodeEditor, true)),
      m_addressEditor(std::make_unique<ui::ButtonEditorItem>())
{
    m_hazards->lockCopiedTexts([this](const QString &field) { return entryColumn(field); });

    // The button picks one of the row's customer's additional addresses.
    m_addressEditor->name = kHazardAddressEditor;
    m_addressEditor->buttonCaptions = QStringList{QString()};
    m_addressEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            db::SqlDataSet &entry = *qryMasterEntry_;
            QString chosen;
            // The field, T/F and caption lists run in parallel, thirteen entries each, so a column
            // added or removed must change at the same position in all three. The condition with
            // its :CUSTOMER value keeps the choice to the row's own customer.
            common::LookupRecord(
                QStringLiteral("CUSTOMERDADDRESSES"),
                QStringLiteral("DELIVERYNAME,CUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,"
                               "DELIVERYCONTACT,DELIVERYPHONE,DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,"
                               "DELIVERYPOSTALCODE,DELIVERYCOUNTRY,SYSUNIQUEID"),
                QStringLiteral("T,F,T,T,T,T,T,T,T,T,T,T,F,"),
                QStringLiteral("Delivery Name,Customer Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,City,"
                               "State,Post Code,Country,sysuniqueid,"),
                kHazardAddress, QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Delivery Address"), QString(),
                QStringLiteral("CUSTOMER=:CUSTOMER"), kHazardAddress, QString(), QString(), QString(), -1, chosen,
                {{kHazardOwner, entry.fieldByName(kHazardOwner).asString()}});
            // Only the text before the first semicolon is the name: "Depot;12" gives "Depot". If
            // nothing was chosen, the row is left untouched and is not put into edit state.
            chosen = chosen.section(QLatin1Char(';'), 0, 0);
            if (chosen.trimmed().isEmpty())
                return;
            // The row has to be in an editing state before the field is set. The open editor holds
            // its own text, so it is given the chosen name as well.
            common::EnsureDataSetEditing(entry);
            entry.fieldByName(kHazardAddress).setValue(chosen);
            edit.setText(chosen);
        });
    };
    // A blank name is the whole customer's hazard.
    m_addressEditor->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        if (value.trimmed().isEmpty())
            return false;
        // Returning true refuses the typed text, and error then holds the message for the user.
        bool refused = false;
        core::RunHandler([&] {
            const QString stored = storedAddressName(qryMasterEntry_->fieldByName(kHazardOwner).asString(), value);
            if (stored.isEmpty()) {
                refused = true;
                error = QStringLiteral("Sorry - This Address Name does not exist for this Customer");
                return;
            }
            // The stored spelling replaces the typed one, so "DEPOT" becomes "Depot" and the
            // hazard keeps matching its address by name.
            value = stored;
        });
        return refused;
    };
    // The registry gets a plain pointer while the member keeps ownership, so the item must be
    // unregistered before it is destroyed.
    ui::registerButtonEditorItem(m_addressEditor.get());
}

// The body runs before the members are destroyed, so the editor is still alive when it is taken
// out of the registry.
TfrmCustomerHazards::~TfrmCustomerHazards()
{
    ui::unregisterButtonEditorItem(m_addressEditor.get());
}

void ShowCustomerHazards(const QString &Customer)
{
    // A function that makes the window is passed instead of a window, which leaves its creation to
    // ShowSubformWith.
    common::ShowSubformWith(frmCustomerHazards, Customer, [] { return new TfrmCustomerHazards; });
}

} // namespace crm
