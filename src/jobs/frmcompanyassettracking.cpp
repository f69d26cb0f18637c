/*
 * Declares and runs the screen that records where company assets have gone. assetTracking
 * describes the list, the read-only asset header and the movement grid to the shared subform, and
 * the class adds what a declaration can't say: defaults for a new movement, standing on the last
 * row, and a "Name" lookup that depends on "Where". A changed site and a newly focused row both
 * lead to followSite, which puts the matching lookup number on the column.
 */
#include "jobs/frmcompanyassettracking.h"

#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QDateTime>
#include <QGroupBox>

namespace jobs {

namespace {

const QString kSite = QStringLiteral("TRANSSITE");
const QString kSiteName = QStringLiteral("TRANSSITENAME");

// Builds the whole declaration by value for the base constructor. The asset's RESOURCENAME is the
// key throughout: it is the parent's code field, and the ASSETNAME link and the entry select's
// parameter both match against it.
common::SubformDeclaration assetTracking()
{
    using common::SubformColumn;
    common::SubformDeclaration d;
    d.parent = {.table = QStringLiteral("RESOURCEMASTER"),
                .codeField = QStringLiteral("RESOURCENAME"),
                .listName = QStringLiteral("qryAssetMaster_"),
                .header = {{QStringLiteral("RESOURCENAME"), QStringLiteral("Asset Name"), QStringLiteral("edtAssetName"), 140},
                           {QStringLiteral("RESOURCENUMBER"), QStringLiteral("Asset Number"),
                            QStringLiteral("edtAssetNumber"), 100},
                           {QStringLiteral("ASSETDESCRIPTION"), QStringLiteral("Description"),
                            QStringLiteral("edtDescription"), 220},
                           {QStringLiteral("RESOURCESTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80},
                           {QStringLiteral("ASSETTYPE"), QStringLiteral("Asset Type"), QStringLiteral("edtAssetType"), 100}}};
    d.formName = QStringLiteral("frmCompanyAssetTracking");
    d.caption = QStringLiteral("Company Asset Tracking");
    d.storeName = QStringLiteral("CustomerAssetTracking");
    d.modal = false;
    d.listCondition = QStringLiteral("RESOURCETYPE='Asset'");
    d.listOrder = QStringLiteral("RESOURCETYPE, RESOURCENAME");
    d.statusCaption = QStringLiteral("Include InActive Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // The coalesce keeps assets without a status on the list: in SQL a null compared with
    // 'InActive' is neither true nor false, so such a row would otherwise drop out.
    d.statusCondition = QStringLiteral("coalesce(RESOURCESTATUS, '')<>'InActive'");
    d.table = QStringLiteral("ASSETTRACKING");
    d.linkField = QStringLiteral("ASSETNAME");
    // The movements in the order they were made: the last is the current.
    d.entrySelect = QStringLiteral("select * from ASSETTRACKING where ASSETNAME=:RESOURCENAME "
                                   "order by SYSDATECREATED, SYSUNIQUEID");
    ui::ColumnDecl time = SubformColumn(QStringLiteral("TRANSTIME"), QStringLiteral("Time Out"), 80);
    time.properties.kind = ui::EditorKind::Time;
    ui::ColumnDecl name = SubformColumn(kSiteName, QStringLiteral("Name"), 180);
    // This is the lookup until followSite finds a known site; it is the same number siteLookup
    // gives for "Customer Site".
    name.tag = 1015;
    name.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    d.columns = {common::SubformDateColumn(QStringLiteral("TRANSDATE"), QStringLiteral("Date Out"), 90),
                 time,
                 common::SubformComboColumn(kSite, QStringLiteral("Where"), QStringLiteral("TRANS_SITE"), 110),
                 name,
                 common::SubformDateColumn(QStringLiteral("TRANSDUEIN"), QStringLiteral("Due In"), 90),
                 SubformColumn(QStringLiteral("TRANSCOMMENTS"), QStringLiteral("Comments"), 240)};
    d.requiredFields = {{kSite, QStringLiteral("Please select the \"Where\" site")}};
    d.windowSize = QSize(980, 520);
    return d;
}

// The lookup of the "Name" column for the site; 0 for one it does not know.
int siteLookup(const QString &Site)
{
    if (Site == QLatin1String("Customer Site"))
        return 1015;
    if (Site == QLatin1String("Company Site"))
        return 1018;
    if (Site == QLatin1String("Supplier Site"))
        return 1001;
    return 0;
}

// The QPointer turns null by itself when the form is destroyed, so a later
// ShowCompanyAssetTracking doesn't meet a dangling pointer.
QPointer<TfrmCompanyAssetTracking> frmCompanyAssetTracking;

} // namespace

TfrmCompanyAssetTracking::TfrmCompanyAssetTracking() : TfrmSubform(assetTracking())
{
    gbNotes->setTitle(QStringLiteral("Movements"));
    db::SqlDataSet &entry = *qryMasterEntry_;
    entry.onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == kSite)
            followSite();
    };
    // Opened for an asset, the movements stand on the last: where it is now.
    entry.description.remove(QStringLiteral("GoFirst"));
    // Runs at each opening of the movements, so moving to another asset also lands on its latest
    // row. An asset without movements has no last row to go to.
    connect(&entry, &db::DataSet::opened, this, [this] {
        if (!qryMasterEntry_->isEmpty())
            qryMasterEntry_->last();
    });
}

void TfrmCompanyAssetTracking::newRowDefaults(db::DataSet &entry)
{
    const QDateTime now = QDateTime::currentDateTime();
    entry.fieldByName(QStringLiteral("TRANSDATE")).setValue(now.date());
    const QTime time = now.time();
    // The time is rebuilt from hour, minute and second to drop the milliseconds: 14:05:09.873 is
    // stored as 14:05:09.
    entry.fieldByName(QStringLiteral("TRANSTIME")).setValue(QTime(time.hour(), time.minute(), time.second()));
    entry.fieldByName(kSite).clear();
}

void TfrmCompanyAssetTracking::entryRowFocused()
{
    followSite();
}

void TfrmCompanyAssetTracking::followSite()
{
    // A closed data set has no field to read, so it counts as a blank site, which siteLookup
    // answers with 0 and the column keeps its present lookup. With "Supplier Site" on the row the
    // tag becomes 1001.
    const int lookup = siteLookup(qryMasterEntry_->isActive() ? qryMasterEntry_->fieldByName(kSite).asString() : QString());
    if (lookup == 0)
        return;
    if (ui::TGridColumn *name = entryColumn(kSiteName))
        name->setTag(lookup);
}

void ShowCompanyAssetTracking(const QString &AssetName)
{
    common::ShowSubformWith(frmCompanyAssetTracking, AssetName, [] { return new TfrmCompanyAssetTracking; });
}

} // namespace jobs
