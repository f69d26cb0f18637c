/*
 * Puts the movements of customer assets, rows of CUSTOMERASSETTRACKING, on a shared
 * list-and-detail form. customerAssetTracking builds the declaration that the constructor hands to
 * TfrmSubform, and the constructor then adds its own handlers to the entry query. A new movement
 * passes through beforePost, afterPost and a queued re-read, which share m_insertPosted and
 * m_postedKey. The opened handler reads the same key to decide whether it may move the grid.
 */
#include "crm/assets/frmcustomerassettracking.h"

#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "crm/assets/customerassetlist.h"
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QGroupBox>
#include <QTabWidget>
#include <QTimer>

namespace crm {

namespace {

// Finds a movement again after the rows are re-read, when its position may have changed. It also
// ends the entry query's order, so rows equal in date and time keep a fixed sequence.
const QString kMovementKey = QStringLiteral("SYSUNIQUEID");

common::SubformDeclaration customerAssetTracking()
{
    using common::SubformColumn;
    common::SubformDeclaration d;
    d.parent = CustomerAssetParent();
    d.listColumns = CustomerAssetListColumns();
    d.formName = QStringLiteral("frmCustomerAssetTracking");
    d.caption = QStringLiteral("Customer Asset Tracking");
    d.storeName = QStringLiteral("CustomerAssetTracking");
    d.modal = false;
    d.listOrder = QStringLiteral("SYSDATECREATED");
    d.statusCaption = QStringLiteral("Include InActive Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // An asset with no status is not an inactive one.
    d.statusCondition = QStringLiteral("coalesce(CUSTASSETSTATUS, '')<>'InActive'");
    d.table = QStringLiteral("CUSTOMERASSETTRACKING");
    d.entrySelect = QStringLiteral("select * from CUSTOMERASSETTRACKING where CUSTASSETNAME=:CUSTASSETNAME "
                                   "order by TRANSDATE, TRANSTIME desc, SYSUNIQUEID");
    ui::ColumnDecl time = SubformColumn(QStringLiteral("TRANSTIME"), QStringLiteral("Time"), 80);
    time.properties.kind = ui::EditorKind::Time;
    d.columns = {common::SubformDateColumn(QStringLiteral("TRANSDATE"), QStringLiteral("Date"), 90),
                 time,
                 common::SubformComboColumn(QStringLiteral("TRANSSITE"), QStringLiteral("Where"),
                                            QStringLiteral("AssetTransSiteCombo"), 120),
                 SubformColumn(QStringLiteral("TRANSCOMMENTS"), QStringLiteral("Comments"), 300)};
    d.requiredFields = {{QStringLiteral("TRANSSITE"), QStringLiteral("Please select the \"Where\" site")}};
    d.windowSize = QSize(900, 520);
    return d;
}

QPointer<TfrmCustomerAssetTracking> frmCustomerAssetTracking;

} // namespace

TfrmCustomerAssetTracking::TfrmCustomerAssetTracking() : TfrmSubform(customerAssetTracking())
{
    gbNotes->setTitle(QStringLiteral("Movements"));
    db::SqlDataSet &entry = *qryMasterEntry_;
    entry.description.remove(QStringLiteral("GoFirst"));
    // The handler already set on the query runs first; if it throws, the flag below is left as it
    // was.
    entry.beforePost = [this, previous = entry.beforePost](db::DataSet &ds) {
        if (previous)
            previous(ds);
        // The state has to be taken here, because a finished post has left Insert. Each post sets
        // the flag anew, so one left over from a failed insert does not survive into the next
        // edit.
        m_insertPosted = ds.state() == db::DataSetState::Insert;
    };
    // Read again once the post is committed, so the new movement comes back
    // from the database in its place.
    entry.afterPost = [this](db::DataSet &ds) {
        if (!m_insertPosted)
            return;
        m_insertPosted = false;
        m_postedKey = ds.fieldByName(kMovementKey).value();
        // The zero timer runs from the event loop, after the post and its callers have returned;
        // closing the query inside its own afterPost would pull the rows from under them.
        QTimer::singleShot(0, this, [this] {
            const QVariant key = m_postedKey;
            core::RunHandler([this, key] {
                // A user who has already started another edit keeps it: the re-read is skipped,
                // not postponed.
                if (qryMasterEntry_->isEditing())
                    return;
                qryMasterEntry_->close();
                qryMasterEntry_->open();
                qryMasterEntry_->locate(kMovementKey, key);
            });
            // Cleared only after the re-read, since a valid key keeps the opened handler from
            // moving to the last row; later openings go there again.
            m_postedKey = QVariant();
        });
    };
    // The movements are changed on "Detail": the buttons are shown there only.
    const auto showButtons = [this] { pnlDBButtons->setVisible(onDetailPage()); };
    connect(pcMaster, &QTabWidget::currentChanged, this, showButtons);
    showButtons();
    connect(&entry, &db::DataSet::opened, this, [this] {
        if (!m_postedKey.isValid() && !qryMasterEntry_->isEmpty())
            qryMasterEntry_->last();
    });
}

void TfrmCustomerAssetTracking::newRowDefaults(db::DataSet &entry)
{
    const QDateTime now = QDateTime::currentDateTime();
    entry.fieldByName(QStringLiteral("TRANSDATE")).setValue(now.date());
    const QTime time = now.time();
    // Date and time come from one reading of the clock, so they cannot fall on either side of
    // midnight. Milliseconds are dropped: 14:05:09.731 is stored as 14:05:09.
    entry.fieldByName(QStringLiteral("TRANSTIME")).setValue(QTime(time.hour(), time.minute(), time.second()));
    // Left empty on purpose, so that the required-field message for "Where" makes the user choose
    // a site.
    entry.fieldByName(QStringLiteral("TRANSSITE")).clear();
}

void ShowCustomerAssetTracking(const QString &AssetName)
{
    common::ShowSubformWith(frmCustomerAssetTracking, AssetName, [] { return new TfrmCustomerAssetTracking; });
}

void RegisterCustomerAssetTracking()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerAssetTracking"), [](const QVariantList &args) {
        // value(0) yields an invalid QVariant for an empty list, so a call without arguments
        // passes a blank name.
        ShowCustomerAssetTracking(args.value(0).toString());
        return QVariant();
    });
}

} // namespace crm
