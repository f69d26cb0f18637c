/*
 * Describes the screen that keeps COMPANYADDRESSES and the rules its records must pass. sitesSpec
 * tells the base screen what to list and edit, and the constructor hooks CheckSiteBeforePost to
 * the entry's dataset, so a refusal is thrown before the record is written. While a site is being
 * edited, a change of contact runs through fieldChanged into CopySiteContactNumbers, which fills
 * the site's phone and fax from RESOURCEMASTER.
 */
#include "service/frmsites.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "service/masterchecks.h"

#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmSites> frmSites;

const QString kSiteName = QStringLiteral("SITENAME");
const QString kContact = QStringLiteral("DELIVERYCONTACT");

} // namespace

// Throws at the first rule broken, so the user sees one message at a time; returning normally lets
// the post go on.
void CheckSiteBeforePost(db::DataSet &Entry)
{
    const QString name = Entry.fieldByName(kSiteName).asString();
    // Only an insert is tested, because an existing site would find its own row under that name.
    // The name cannot be changed later, so edits need no such test.
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("COMPANYADDRESSES"), kSiteName, name))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Site Names are not allowed"));
    // A name of spaces alone counts as missing.
    if (name.trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Site Name Code"));
    // Both blank or both filled passes. With a warehouse of MAIN and no location, warehouse is
    // true and location false, so the POS Location message is thrown; the reverse case asks for
    // the warehouse.
    const bool warehouse = !FieldIsBlank(Entry, QStringLiteral("DEFAULTPOSWAREHOUSE"));
    const bool location = !FieldIsBlank(Entry, QStringLiteral("DEFAULTPOSLOCATION"));
    if (warehouse && !location)
        throw core::RecordRefused(QStringLiteral("Please enter a POS Location"));
    if (!warehouse && location)
        throw core::RecordRefused(QStringLiteral("Please enter a POS Warehouse"));
}

void CopySiteContactNumbers(db::DataSet &Entry)
{
    const QString contact = Entry.fieldByName(kContact).asString();
    // Each pair names the employee's column and the site's column it fills. Both are written on
    // every call, so numbers typed by hand are replaced, even by blanks when the contact has none.
    for (const auto &[from, to] : {std::pair{"EMPLOYEEPHONE", "DELIVERYPHONE"}, std::pair{"EMPLOYEEFAX", "DELIVERYFAX"}})
        Entry.fieldByName(QLatin1String(to))
            .setValue(core::GetFieldValueByKey(QStringLiteral("RESOURCEMASTER"), QLatin1String(from), contact,
                                               QStringLiteral("RESOURCENAME"), true));
}

common::RecordScreenSpec TfrmSites::sitesSpec()
{
    common::RecordScreenSpec s{.formName = "frmSites", .caption = "Company Sites"};
    s.list = common::MasterList(QStringLiteral("COMPANYADDRESSES"),
                                QStringLiteral("select SYSUNIQUEID, SITENAME, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                                               "DELIVERYADDRESS3, DELIVERYPHONE from COMPANYADDRESSES order by SITENAME"),
                                {{"SITENAME", "Site Name", 160},
                                 {"DELIVERYADDRESS1", "Address 1", 180},
                                 {"DELIVERYADDRESS2", "Address 2", 180},
                                 {"DELIVERYADDRESS3", "Address 3", 180},
                                 {"DELIVERYPHONE", "Phone", 120}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpSite", .fields = {
                {.name = "edtSiteName", .field = "SITENAME", .caption = "Site Name", .maxLength = 50,
                 .boldLabel = true}}},
            {.name = "grpPhysical", .caption = "Physical Address", .fields = {
                wholeRow(editField("edtAddress1", "DELIVERYADDRESS1", "", 100)),
                wholeRow(editField("edtAddress2", "DELIVERYADDRESS2", "", 100)),
                wholeRow(editField("edtAddress3", "DELIVERYADDRESS3", "", 100)),
                editField("edtPostalCode", "DELIVERYPOSTALCODE", "Code", 30),
                editField("edtCity", "DELIVERYCITY", "City", 50),
                editField("edtState", "DELIVERYSTATE", "State", 50),
                editField("edtCountry", "DELIVERYCOUNTRY", "Country", 50)}},
            {.name = "grpContact", .fields = {
                editField("edtPhone", "DELIVERYPHONE", "Phone Number", 30),
                editField("edtFax", "DELIVERYFAX", "Fax Number", 30),
                lookupField("edtContact", "DELIVERYCONTACT", "Site Contact", 1040)},
             .besidePrevious = true},
            {.name = "grpPOS", .fields = {
                lookupField("edtPOSWarehouse", "DEFAULTPOSWAREHOUSE", "Default POS Warehouse", 1059),
                lookupField("edtPOSLocation", "DEFAULTPOSLOCATION", "Default POS Location", 1003),
                lookupField("edtPOSSalesType", "DEFAULTPOSSALESTYPE", "POS Sales Type", 1043),
                lookupField("edtReplenishFromSite", "REPLENISHFROMSITE", "Replenish From Site", 1018)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "DELIVERYNOTES")}}}}}};
    s.codeField = kSiteName;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("Sites");
    s.links = {common::OpenLink("acSiteQuantities", "Site Quantities", "ShowQuantities",
                                [](const QString &site) { return QVariantList{4, site}; })};
    // The name box opens only on a new site, which is what lets the duplicate test look at inserts
    // alone.
    s.rules = {enabledWhileNew({"edtSiteName"})};
    // Runs for a new record and puts the user straight into the name, the one value that cannot be
    // corrected after saving.
    s.defaults = [this](db::DataSet &, const QString &) { FocusNewKey(this, QStringLiteral("edtSiteName")); };
    return s;
}

TfrmSites::TfrmSites(QWidget *parent) : TRecordScreen(sitesSpec(), parent)
{
    resize(900, 600);
    actionStrip()->addCloseButton();
    btnReports->hide();
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckSiteBeforePost(d); };
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
}

TfrmSites::~TfrmSites() = default;

void TfrmSites::fieldChanged(db::Field &field)
{
    // The edit test keeps a record that is merely being shown from having its stored numbers
    // overwritten. The copy changes DELIVERYPHONE and DELIVERYFAX, which do not match kContact, so
    // it does not set itself off again.
    if (field.name() == kContact && qryMasterEntry_->isEditing())
        CopySiteContactNumbers(*qryMasterEntry_);
}

void ShowSites()
{
    common::OpenScreen(frmSites);
}

} // namespace service
