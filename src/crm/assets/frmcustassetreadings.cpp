/*
 * Describes the screen for the dated readings in CUSTASSETREADINGS and adds the behaviour its
 * declaration cannot carry. It starts from the shape shared with the reading names screen. A new
 * row is dated by newRowDefaults; choosing its name then raises a field change, and
 * takeTypeFromName copies the type stored for that name under the same asset. Adding is overridden
 * as a whole, because the place of the new row matters here.
 */
#include "crm/assets/frmcustassetreadings.h"

#include "common/datasetops.h"
#include "crm/assets/customerassetlist.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QGroupBox>

namespace crm {

namespace {

const QString kReadingNameField = QStringLiteral("READINGNAME");
const QString kReadingTypeField = QStringLiteral("READINGTYPE");

// The select is written out because the order has three parts. Of two readings with the same name
// and date, the higher row id comes first: ids 40 and 41 on one day are listed as 41, then 40.
common::SubformDeclaration readings()
{
    using common::SubformColumn;
    common::SubformDeclaration d = CustomerAssetReadingShape();
    d.formName = QStringLiteral("frmCustAssetReadings");
    d.caption = QStringLiteral("Customer Asset Readings ");
    d.storeName = QStringLiteral("CustAssetReadings");
    d.table = QStringLiteral("CUSTASSETREADINGS");
    // Within a name the latest reading comes first: the one billing starts from.
    d.entrySelect = QStringLiteral("select * from CUSTASSETREADINGS where CUSTASSETNAME=:CUSTASSETNAME "
                                   "order by READINGNAME, READINGDATE desc, SYSUNIQUEID desc");
    ui::ColumnDecl name = SubformColumn(kReadingNameField, QStringLiteral("Reading Name"), 140);
    name.tag = 3027;
    // The text names the entry dataset and the field in it that holds the asset, so it has to
    // change along with either of them.
    name.properties = core::RepositoryEditor(core::kGridOneButtonLookup,
                                             QStringLiteral("DS1;qryMasterEntry_;CUSTASSETNAME;"));
    ui::ColumnDecl value = SubformColumn(QStringLiteral("READINGVALUE"), QStringLiteral("Reading Value"), 100);
    value.properties.kind = ui::EditorKind::Calc;
    ui::ColumnDecl notes = SubformColumn(QStringLiteral("READINGNOTES"), QStringLiteral("Notes"), 260);
    notes.properties.kind = ui::EditorKind::Memo;
    d.columns = {name,
                 SubformColumn(kReadingTypeField, QStringLiteral("Reading Type"), 100),
                 value,
                 common::SubformDateColumn(QStringLiteral("READINGDATE"), QStringLiteral("Reading Date"), 90),
                 SubformColumn(QStringLiteral("INVOICENUMBER"), QStringLiteral("Invoice No"), 90),
                 notes};
    d.requiredFields = {{kReadingTypeField, QStringLiteral("Please enter a Reading Type")},
                        {QStringLiteral("READINGVALUE"), QStringLiteral("Please select a Reading Value")}};
    d.windowSize = QSize(1000, 520);
    return d;
}

QPointer<TfrmCustAssetReadings> frmCustAssetReadings;

} // namespace

TfrmCustAssetReadings::TfrmCustAssetReadings() : TfrmSubform(readings())
{
    gbNotes->setTitle(QStringLiteral("Readings"));
    RefreshAssetListAfterSaves(*this);
    // Only a change of the name counts. The type that takeTypeFromName sets is a field of another
    // name, so it cannot start the lookup again.
    qryMasterEntry_->onFieldChange = [this](db::DataSet &ds, db::Field &f) {
        if (f.name() == kReadingNameField)
            takeTypeFromName(ds);
    };
}

void TfrmCustAssetReadings::newRowDefaults(db::DataSet &entry)
{
    entry.fieldByName(QStringLiteral("READINGDATE")).setValue(QDate::currentDate());
}

void TfrmCustAssetReadings::takeTypeFromName(db::DataSet &entry)
{
    const QString name = entry.fieldByName(kReadingNameField).asString();
    // A cleared name leaves the type as it stands.
    if (name.trimmed().isEmpty())
        return;
    // Two keys are needed because different assets may use the same reading name with different
    // types.
    const QVariant type = core::GetFieldVariantByTwoKeys(QStringLiteral("CUSTASSETREADINGNAMES"), kReadingTypeField,
                                                         QStringLiteral("CUSTASSETNAME"), kReadingNameField,
                                                         entry.fieldByName(QStringLiteral("CUSTASSETNAME")).asString(),
                                                         name);
    // Written without a test, so the looked-up value replaces a type entered earlier.
    entry.fieldByName(kReadingTypeField).setValue(type);
}

void TfrmCustAssetReadings::acAddExecute()
{
    // The newest reading goes at the top, where the latest ones are listed
    // (the grid puts a new row just under the one it is on).
    core::RunHandler([this] {
        // Without a current asset a reading would have nothing to belong to, so nothing is added.
        if (currentCode().isEmpty())
            return;
        db::SqlDataSet &entry = *qryMasterEntry_;
        // The rows may not have been read yet, and a record can be inserted only into an open
        // dataset.
        if (!entry.isActive())
            entry.open();
        common::InsertDataSetRecord(entry, true);
    });
}

void ShowCustAssetReadings(const QString &AssetID)
{
    ShowCustAssetReadingScreen(frmCustAssetReadings, AssetID, [] { return new TfrmCustAssetReadings; });
}

} // namespace crm
