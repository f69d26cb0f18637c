// A job quote's life on the job order screen: the drop-down of quote
// commands beside the quote's options button, the conversion into a job or
// into a lost quote and back, the change log offered after a conversion,
// and making a revision the current one (the database then makes the other
// revisions of its family "Non Current").
#include "jobs/frmjoborders.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "documents/quoteconversion.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace jobs {

namespace {

void setField(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

QString fieldText(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

void TfrmJobOrders::buildQuoteCommands()
{
    auto *button = component<QPushButton>(QStringLiteral("btnQuoteOptions"));
    if (!button)
        return;
    pmnuQuoteOptions = new QMenu(button);
    pmnuQuoteOptions->setObjectName(QStringLiteral("pmnuQuoteOptions"));
    const struct {
        const char *name;
        const char *caption;
        std::function<void()> work;
    } items[] = {{"mnuQuoteOptions", "Quote Options", [this] { runLink(QStringLiteral("acJobQuoteOptions")); }},
                 {"mnuQuoteChangesCheck", "Quote Changes Check",
                  [this] { core::RunHandler([this] { QuoteChangesCheck(); }); }},
                 {"mnuConvertQuote", "Convert Quote", [this] { core::RunHandler([this] { mnuConvertQuoteClick(); }); }}};
    for (const auto &item : items) {
        QAction *a = pmnuQuoteOptions->addAction(QLatin1String(item.caption));
        a->setObjectName(QLatin1String(item.name));
        connect(a, &QAction::triggered, this, item.work);
    }
    button->setMenu(pmnuQuoteOptions);
}

void TfrmJobOrders::mnuConvertQuoteClick()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    const documents::QuoteConversion done = documents::ConvertQuoteHeader(h);
    if (done == documents::QuoteConversion::Nothing)
        return;
    activateWindow();
    // A failed save keeps the new values in edit and offers no log.
    if (!saveDocument())
        return;
    switch (done) {
    case documents::QuoteConversion::ToOrder:
        applyStatus();
        ApplyOrderModeLayout();
        QuoteChangesCheck();
        break;
    case documents::QuoteConversion::Lost:
        pcMaster->setCurrentWidget(tsList);
        searchList();
        if (DBView)
            DBView->setFocus();
        break;
    default:
        applyStatus();
        break;
    }
}

void TfrmJobOrders::QuoteChangesCheck()
{
    documents::OfferQuoteChangeLog(QStringLiteral("Job"), fieldText(*qryMasterEntry_, "ORDERNUMBER"),
                                   QStringLiteral("Job Quote Change Log"));
}

// The list row's quote revision becomes the current one; the database
// makes the other revisions of its family "Non Current".
void TfrmJobOrders::btnSetCurrentClick()
{
    // The row pressed on, even while the header is still to follow it.
    entryFollowsList();
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0
        || fieldText(h, "ORDERNUMBER") != fieldText(*qryMaster_, "ORDERNUMBER"))
        return;
    common::EnsureDataSetEditing(h);
    setField(h, "QUOTEREVISIONSTATUS", QStringLiteral("Current"));
    common::PostDataSetWithRetry(h);
    UpdateSetCurrentButton();
}

} // namespace jobs
