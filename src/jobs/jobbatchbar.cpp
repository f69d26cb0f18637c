// The "Batch" bar of the job order's Lines page: the shared batch screens
// called for the job shown, and what the page does once they wrote lines.
#include "jobs/joborderlinespage.h"

#include "common/datasetops.h"
#include "core/runstate.h"
#include "documents/batchlines.h"
#include "documents/pickers.h"
#include "jobs/frmjoborders.h"
#include "platform/db/dataset.h"

#include <QBoxLayout>
#include <QPushButton>

namespace jobs {

namespace {

// The job document kind of the batch screens (the catalogue screen numbers
// it 0 as well).
constexpr int kJobDocumentKind = documents::btJobOrder;

QString headerText(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

// The buttons come from one table, so a new batch action needs only an entry and a handler. Each
// click goes through core::RunHandler instead of calling the handler directly.
void TJobOrderLines::buildBatchBar(QBoxLayout *Bar)
{
    // The name becomes the button's object name, by which findChild can reach it, and the last
    // member points to the method that a click runs.
    struct Entry {
        const char *name, *caption, *hint;
        void (TJobOrderLines::*handler)();
    };
    static const Entry kEntries[] = {
        {"mnuLists", "Lists", "Batch Entry from Lists", &TJobOrderLines::mnuListsClick},
        {"mnuItems", "Items", "Batch Entry of Items", &TJobOrderLines::mnuItemsClick},
        {"mnuDescriptors", "Descriptors", "Batch Entry of Descriptors", &TJobOrderLines::mnuDescriptorsClick},
        {"mnuBatchKitSets", "Kitsets", "Batch Entry of Kitsets", &TJobOrderLines::mnuBatchKitSetsClick},
        {"mnuCatalogue", "Catalogue Items", "Batch Entry from a Catalogue", &TJobOrderLines::mnuCatalogueClick},
        {"mnuBatchIssues", "Issues", "Batch Issues", &TJobOrderLines::mnuBatchIssuesClick},
    };
    for (const Entry &e : kEntries) {
        auto *b = new QPushButton(QLatin1String(e.caption), tsJobLine);
        b->setObjectName(QLatin1String(e.name));
        b->setToolTip(QLatin1String(e.hint));
        Bar->addWidget(b);
        // The handler pointer is copied into the lambda, because the click comes long after the
        // loop variable is gone.
        connect(b, &QPushButton::clicked, this,
                [this, handler = e.handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
    }
}

void TJobOrderLines::mnuListsClick()
{
    runBatchEntry(0);
}

void TJobOrderLines::mnuItemsClick()
{
    runBatchEntry(1);
}

void TJobOrderLines::mnuDescriptorsClick()
{
    runBatchEntry(2);
}

void TJobOrderLines::mnuBatchKitSetsClick()
{
    runBatchEntry(3);
}

void TJobOrderLines::mnuCatalogueClick()
{
    runBatchEntry(4);
}

// Unlike its neighbours this one bypasses runBatchEntry: the screen handles batch issues itself.
void TJobOrderLines::mnuBatchIssuesClick()
{
    m_screen->mnuBatchIssuesClick();
}

// Which selects the batch screen: 0 lists, 1 items, 2 descriptors, 3 kitsets, 4 catalogue. The
// refresh and the pricing run only when that screen reports added lines.
void TJobOrderLines::runBatchEntry(int Which)
{
    db::SqlDataSet &l = lines();
    // A line still being edited is posted first. If it is still in edit mode afterwards, the post
    // did not go through, and the batch does not start over unsaved input.
    if (l.isEditing()) {
        common::PostDataSetWithRetry(l);
        if (l.isEditing())
            return;
    }
    db::DataSet &h = header();
    const QString order = headerText(h, "ORDERNUMBER");
    if (!documents::JobCanTakeBatchLines(order))
        return;
    const QString customer = headerText(h, "CUSTOMER");
    const QDateTime date = h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime();
    // A job's lines are in the company's currency.
    const db::Decimal noRate(0);
    bool added = false;
    switch (Which) {
    case 0:
        added = documents::ShowBatchLists(order, customer, kJobDocumentKind, date, QString(), QString(), noRate, 0,
                                          QString());
        break;
    case 1:
        added = documents::ShowBatchItems(order, customer, kJobDocumentKind, date, QString(), noRate, 0, QString());
        break;
    // Descriptors and kitsets share one screen; its last argument is false for 2 and true for 3.
    case 2:
    case 3:
        added = documents::ShowBatchDescriptors(order, customer, kJobDocumentKind, date, QString(), noRate, 0,
                                                Which == 3);
        break;
    case 4: {
        // A catalogue of 0 means none was picked, and the method ends without a refresh.
        const int catalogue = documents::PickCatalogue(QString(), QString());
        if (catalogue == 0)
            return;
        added = documents::ShowBatchCatalogue(order, customer, kJobDocumentKind, date, catalogue, QString(), noRate);
        break;
    }
    default:
        return;
    }
    if (!added)
        return;
    // The page shows the new lines before pricing starts.
    RefreshAfterBatchEntry();
    RunJobOrderPricing();
}

void TJobOrderLines::RefreshAfterBatchEntry()
{
    db::SqlDataSet &h = *m_screen->qryMasterEntry_;
    // The key is read before any refresh, since a refresh can move the current row. With no
    // current row it stays invalid and the locate is skipped.
    const QVariant key = h.isActive() && h.recNo() >= 0 ? h.fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                                         : QVariant();
    // This is a reference to the shared state, so clearing AddingOrder below holds beyond this
    // call, and later batches reread just the header unless the flag is set again.
    JobOrderScreenState &st = jobOrderState();
    db::SqlDataSet *list = m_screen->qryMaster_;
    if (st.AddingOrder && list && list->isActive()) {
        // The order just added is not the list's row yet: the list read
        // again where it was and put on it, the header following.
        st.AddingOrder = false;
        common::RefreshDataSet(*list, false, true, false);
        if (key.isValid() && !key.isNull())
            list->locate(QStringLiteral("SYSUNIQUEID"), key);
    } else {
        m_screen->rereadHeader();
    }
    // Once the lines are reopened, the cursor goes to the last one; an empty or closed set is left
    // alone.
    m_screen->reopenLines();
    db::SqlDataSet &l = lines();
    if (l.isActive() && !l.isEmpty())
        l.last();
}

} // namespace jobs
