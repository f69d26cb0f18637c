// The quote's life on the sales order screen: its drop-down of quote
// commands (options, changes check, conversion), the conversion to an order
// or to a lost quote and back, the change log offered after a conversion,
// and making a revision the current one.
#include "sales/frmsalesorders.h"
#include "documents/quoteconversion.h"

#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "documents/deliveryops.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QMenu>
#include <QPushButton>

namespace sales {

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

// Fills the button's menu from a table of captions and member functions, then points the screen's
// acSalesQuoteOptions action at the handler the menu's "Quote Options" entry runs, so both routes
// do the same thing.
void TfrmSalesOrders::buildQuoteCommands()
{
    pmnuQuoteOptions = new QMenu(btnQuoteOptions);
    pmnuQuoteOptions->setObjectName(QStringLiteral("pmnuQuoteOptions"));
    const struct {
        const char *name;
        const char *caption;
        void (TfrmSalesOrders::*handler)();
    } items[] = {{"mnuQuoteOptions", "Quote Options", &TfrmSalesOrders::acSalesQuoteOptionsExecute},
                 {"mnuQuoteChangesCheck", "Quote Changes Check", &TfrmSalesOrders::QuoteChangesCheck},
                 {"mnuConvertQuote", "Convert Quote", &TfrmSalesOrders::mnuConvertQuoteClick}};
    for (const auto &item : items) {
        QAction *a = pmnuQuoteOptions->addAction(QLatin1String(item.caption));
        a->setObjectName(QLatin1String(item.name));
        // The member pointer is copied out because the table is local: the lambda runs long after
        // this function has returned and must not refer back to the loop's item.
        const auto handler = item.handler;
        connect(a, &QAction::triggered, this, [this, handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
    }
    btnQuoteOptions->setMenu(pmnuQuoteOptions);
    // The screen's own "Quote Options" (the main command of that name runs
    // it while this screen is active).
    ui::TAction *options = MasterActions->find(QStringLiteral("acSalesQuoteOptions"));
    // An action already in the list is kept and only given its handler; a new one borrows the main
    // command's caption when there is one.
    if (!options) {
        ui::TAction *main = common::MainAction(QStringLiteral("acSalesQuoteOptions"));
        options = MasterActions->add(QStringLiteral("acSalesQuoteOptions"), QStringLiteral("Sales Orders"),
                                     main ? main->text() : QStringLiteral("Quote Options"));
    }
    options->setHandler([this] { core::RunHandler([this] { acSalesQuoteOptionsExecute(); }); });
    connect(btnSetCurrent, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSetCurrentClick(); }); });
}

void TfrmSalesOrders::acSalesQuoteOptionsExecute()
{
    const QString number = currentOrderNumber().trimmed();
    if (!number.isEmpty())
        documents::ShowQuoteOptions(false, number);
}

// Converts the header, saves the document and then does what the outcome calls for. An inactive
// header, a negative record number or the result Nothing ends the command before any save.
void TfrmSalesOrders::mnuConvertQuoteClick()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    const documents::QuoteConversion done = documents::ConvertQuoteHeader(h);
    if (done == documents::QuoteConversion::Nothing)
        return;
    if (done != documents::QuoteConversion::BackToQuote)
        activateWindow();
    // Saving comes first because the steps below present the conversion as done: when it fails,
    // the change log is not offered and the screen does not move to the list.
    if (!saveDocument())
        return;
    switch (done) {
    case documents::QuoteConversion::ToOrder:
        applyStatus();
        QuoteChangesCheck();
        break;
    // A lost quote leaves the lines behind: the screen turns to its list page and searches again.
    case documents::QuoteConversion::Lost:
        pcMaster->setCurrentWidget(tsList);
        searchList();
        break;
    // A return to quote lands here; it refreshes the status like a new order but offers no change
    // log.
    default:
        applyStatus();
        break;
    }
}

void TfrmSalesOrders::QuoteChangesCheck()
{
    documents::OfferQuoteChangeLog(QStringLiteral("Sales"), fieldText(*qryMasterEntry_, "ORDERNUMBER"),
                                   QStringLiteral("Sales Quote Change Log"));
}

void TfrmSalesOrders::btnSetCurrentClick()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    // The header has to be in edit state before the field is assigned. StatusControlsFor shows the
    // set-current control only for "Non Current", so the controls are updated once the new word is
    // saved.
    common::EnsureDataSetEditing(h);
    setField(h, "QUOTEREVISIONSTATUS", QStringLiteral("Current"));
    if (saveDocument())
        UpdateStatusControls();
}

} // namespace sales
